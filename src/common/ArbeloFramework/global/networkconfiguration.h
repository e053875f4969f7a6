#pragma once

#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "ruvidevi.h"

class QJSEngine;
class QQmlEngine;

// The process-wide network configuration of the editor's agent (the library's default agent):
// the network device and port it joins on, the addresses that follow from that device, gossip
// brokers instead of beacons, and network security with certificates. Choices are loaded from
// the editor's settings at construction and written back by every setter. It starts and stops
// the agent and watches the chosen device while connected.
//
// Threads: everything runs on the GUI thread, except the device monitor's callback, which runs
// on the library's monitor thread and only logs and emits deviceNoMoreAvailable (queued to the
// GUI thread).
class NetworkConfiguration : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList availableNetworkDevices READ availableNetworkDevices NOTIFY availableNetworkDevicesChanged)
    Q_PROPERTY(QString currentNetworkDevice READ currentNetworkDevice WRITE setcurrentNetworkDevice NOTIFY
                   currentNetworkDeviceChanged)
    Q_PROPERTY(QString currentIpAddress READ currentIpAddress WRITE setcurrentIpAddress NOTIFY currentIpAddressChanged)
    Q_PROPERTY(uint currentPort READ currentPort WRITE setcurrentPort NOTIFY currentPortChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(QString defaultSecurityDirPath READ defaultSecurityDirPath NOTIFY defaultSecurityDirPathChanged)
    Q_PROPERTY(bool isRuvideviSecurityActivated READ isRuvideviSecurityActivated WRITE setisRuvideviSecurityActivated
                   NOTIFY isRuvideviSecurityActivatedChanged)
    Q_PROPERTY(QString privateCertificateFilePath READ privateCertificateFilePath WRITE setprivateCertificateFilePath
                   NOTIFY privateCertificateFilePathChanged)
    Q_PROPERTY(QString publicCertificatesDirPath READ publicCertificatesDirPath WRITE setpublicCertificatesDirPath
                   NOTIFY publicCertificatesDirPathChanged)
    Q_PROPERTY(bool isRuvideviSecurityConfigured READ isRuvideviSecurityConfigured NOTIFY
                   isRuvideviSecurityConfiguredChanged)
    Q_PROPERTY(bool isBrokerActivated READ isBrokerActivated WRITE setisBrokerActivated NOTIFY isBrokerActivatedChanged)
    Q_PROPERTY(QString brokerEndpoint READ brokerEndpoint NOTIFY brokerEndpointChanged)
    Q_PROPERTY(QString brokerAddress READ brokerAddress WRITE setbrokerAddress NOTIFY brokerAddressChanged)
    Q_PROPERTY(QString brokerPublicCertificate READ brokerPublicCertificate WRITE setbrokerPublicCertificate NOTIFY
                   brokerPublicCertificateChanged)
    Q_PROPERTY(bool serveAsBroker READ serveAsBroker WRITE setserveAsBroker NOTIFY serveAsBrokerChanged)
    Q_PROPERTY(QString arbeloHostname READ arbeloHostname NOTIFY arbeloHostnameChanged)
    Q_PROPERTY(QString arbeloIpAddress READ arbeloIpAddress NOTIFY arbeloIpAddressChanged)
    Q_PROPERTY(QString arbeloMacAddress READ arbeloMacAddress NOTIFY arbeloMacAddressChanged)

public:
    static const QString NETWORK_CONFIGURATION_DEFAULT_IP;
    static const QRegularExpression TCP_URL_REGEXP;
    static constexpr unsigned int MONITOR_PERIOD_MS = 500;

    static NetworkConfiguration* instance();
    static NetworkConfiguration* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);
    // The device the editor is started on (its command line): when it is there (one of the
    // library's devices, or the machine's loopback device while it is up, which the library does
    // not list) it becomes the current device and the answer is true; otherwise nothing changes,
    // without a word.
    bool takeStartDevice(const QString& device);

    QStringList availableNetworkDevices() const { return _availableNetworkDevices; }
    QString currentNetworkDevice() const { return _currentNetworkDevice; }
    QString currentIpAddress() const { return _currentIpAddress; }
    uint currentPort() const { return _currentPort; }
    bool isConnected() const { return _isConnected; }
    QString defaultSecurityDirPath() const { return _defaultSecurityDirPath; }
    bool isRuvideviSecurityActivated() const { return _isRuvideviSecurityActivated; }
    // Whether the editor's agent is on the network with security on (CURVE: what peers whisper to
    // each other is encrypted); the setting above changes only the next connection.
    bool isConnectionSecured() const { return _isConnected && _connectionSecured; }
    QString privateCertificateFilePath() const { return _privateCertificateFilePath; }
    QString publicCertificatesDirPath() const { return _publicCertificatesDirPath; }
    bool isRuvideviSecurityConfigured() const;
    bool isBrokerActivated() const { return _isBrokerActivated; }
    QString brokerEndpoint() const { return _brokerEndpoint; }
    QString brokerAddress() const { return _brokerAddress; }
    QString brokerPublicCertificate() const { return _brokerPublicCertificate; }
    bool serveAsBroker() const { return _serveAsBroker; }
    QString arbeloHostname() const { return _arbeloHostname; }
    QString arbeloIpAddress() const { return _arbeloIpAddress; }
    QString arbeloMacAddress() const { return _arbeloMacAddress; }
    // Whether the current device is the machine's loopback device.
    bool joinsOnLoopbackDevice() const;

    void setcurrentNetworkDevice(const QString& device);
    void setcurrentIpAddress(const QString& ipAddress);
    void setcurrentPort(uint port);
    void setisRuvideviSecurityActivated(bool value);
    void setprivateCertificateFilePath(const QString& value);
    void setpublicCertificatesDirPath(const QString& value);
    void setisBrokerActivated(bool value);
    void setbrokerAddress(const QString& value);
    void setbrokerPublicCertificate(const QString& value);
    void setserveAsBroker(bool value);
    // Set by the forced-stop reaction of the editor's agent; emits isConnectedChanged on change.
    void setisConnected(bool value);

public Q_SLOTS:
    void updateAvailableNetworkDevices();
    bool networkDeviceIsAvailable(const QString& deviceName) const;
    void updateNetworkDevicesFriendlyNamesCache();
    QString getNetworkDeviceFriendlyName(const QString& deviceName, bool updateCacheIfNeeded = true);
    int connectToRuvidevi();
    void disconnectFromRuvidevi(bool forceStop = false);
    void disconnectFromRuvideviWithoutStop();
    void updateBrokerAddress(const QString& value);
    void parseURLEndpoint(const QString& value);
    bool isValidTCPURL(const QString& value) const;

Q_SIGNALS:
    void availableNetworkDevicesChanged();
    void currentNetworkDeviceChanged(QString value);
    void currentIpAddressChanged(QString value);
    void currentPortChanged(uint value);
    void isConnectedChanged(bool value);
    void defaultSecurityDirPathChanged();
    void isRuvideviSecurityActivatedChanged();
    void privateCertificateFilePathChanged();
    void publicCertificatesDirPathChanged();
    void isRuvideviSecurityConfiguredChanged();
    void isBrokerActivatedChanged();
    void brokerEndpointChanged();
    void brokerAddressChanged();
    void brokerPublicCertificateChanged();
    void serveAsBrokerChanged();
    void arbeloHostnameChanged();
    void arbeloIpAddressChanged();
    void arbeloMacAddressChanged();

    void deviceNoMoreAvailable(QString device);
    void ombConnectionFailed();
    void openNetworkConfiguration();
    void arbeloNetworkInformationChanged();

private Q_SLOTS:
    void _startMonitoring(const QString& device, uint port);
    void _stopMonitoring();
    void _onDeviceNoMoreAvailable(const QString& device);

private:
    explicit NetworkConfiguration(QObject* parent = nullptr);
    // The device and address lists of the library, in the same order; false when their lengths
    // differ.
    static bool _devicesAndAddresses(QStringList* devices, QStringList* addresses);
    void _chooseDefaultDevice();
    // The start device, when it is there: chosen, and logged.
    void _updateBrokerEndpoint();
    int _connectionFailed(int result);
    static void _monitorCallback(omb_monitor_event_t event, const char* device, const char* ipAddress, void* user);

    QStringList _availableNetworkDevices;
    QString _currentNetworkDevice;
    QString _currentIpAddress;
    uint _currentPort;
    bool _isConnected = false;
    QString _defaultSecurityDirPath;
    bool _isRuvideviSecurityActivated = false;
    bool _connectionSecured = false;
    QString _privateCertificateFilePath;
    QString _publicCertificatesDirPath;
    bool _isBrokerActivated = false;
    QString _brokerEndpoint;
    QString _brokerAddress;
    QString _brokerPublicCertificate;
    bool _serveAsBroker = false;
    QString _arbeloHostname;
    QString _arbeloIpAddress;
    QString _arbeloMacAddress;
    QHash<QString, QString> _friendlyNames;
};
