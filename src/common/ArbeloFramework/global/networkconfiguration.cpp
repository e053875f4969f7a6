#include "global/networkconfiguration.h"

#include <QCollator>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QJSEngine>
#include <QNetworkInterface>
#include <QUrl>

#include <algorithm>

#include "global/arbelosettings.h"

const QString NetworkConfiguration::NETWORK_CONFIGURATION_DEFAULT_IP = QStringLiteral("127.0.0.1");

// [tcp://]host:port, the host four numbers 0-255 or a name, the port 1-65535 without a leading 0.
const QRegularExpression NetworkConfiguration::TCP_URL_REGEXP(QStringLiteral(
    "^(tcp://)?"
    "((25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9])(\\.(25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9])){3}"
    "|([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\\.?)*[A-Za-z][A-Za-z-]*)"
    ":([1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])$"));

NetworkConfiguration::NetworkConfiguration(QObject* parent)
    : QObject(parent)
    , _currentIpAddress(NETWORK_CONFIGURATION_DEFAULT_IP)
    , _currentPort(ArbeloSettings::DEFAULT_NETWORK_PORT)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    ArbeloSettings* settings = ArbeloSettings::instance();
    _defaultSecurityDirPath = settings->ruvideviSubdirectoryPath(QStringLiteral("security"), false);
    _updateBrokerEndpoint();

    setcurrentNetworkDevice(settings->networkDevice());
    setcurrentPort(static_cast<uint>(settings->networkPort()));
    setisRuvideviSecurityActivated(settings->isRuvideviSecurityActivated());
    setprivateCertificateFilePath(settings->arbeloPrivateCertificateFilePath());
    setpublicCertificatesDirPath(settings->publicCertificatesDirPath());
    setisBrokerActivated(settings->isBrokerActivated());
    setbrokerAddress(settings->brokerAddress());
    setbrokerPublicCertificate(settings->brokerPublicCertificate());
    setserveAsBroker(settings->serveAsBroker());

    _chooseDefaultDevice();

    omb_monitor_set_start_stop(false);
    omb_observe_monitor(&NetworkConfiguration::_monitorCallback, this);

    connect(this, &NetworkConfiguration::deviceNoMoreAvailable, this, &NetworkConfiguration::_onDeviceNoMoreAvailable);
    connect(this, &NetworkConfiguration::isRuvideviSecurityActivatedChanged, this,
            &NetworkConfiguration::isRuvideviSecurityConfiguredChanged);
    connect(this, &NetworkConfiguration::privateCertificateFilePathChanged, this,
            &NetworkConfiguration::isRuvideviSecurityConfiguredChanged);
    connect(this, &NetworkConfiguration::publicCertificatesDirPathChanged, this,
            &NetworkConfiguration::isRuvideviSecurityConfiguredChanged);

    updateAvailableNetworkDevices();
}

NetworkConfiguration* NetworkConfiguration::instance()
{
    static NetworkConfiguration configuration;
    return &configuration;
}

NetworkConfiguration* NetworkConfiguration::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

bool NetworkConfiguration::takeStartDevice(const QString& device)
{
    if (device.isEmpty())
        return false;
    QStringList devices;
    QStringList addresses;
    _devicesAndAddresses(&devices, &addresses);
    bool present = devices.contains(device, Qt::CaseSensitive);
    if (!present) {
        const QNetworkInterface interface = QNetworkInterface::interfaceFromName(device);
        present = interface.isValid() && interface.flags().testFlag(QNetworkInterface::IsLoopBack)
                  && interface.flags().testFlag(QNetworkInterface::IsUp);
    }
    if (present)
        setcurrentNetworkDevice(device);
    return present;
}

bool NetworkConfiguration::_devicesAndAddresses(QStringList* devices, QStringList* addresses)
{
    int deviceCount = 0;
    int addressCount = 0;
    char** deviceList = omb_net_devices_list(&deviceCount);
    char** addressList = omb_net_addresses_list(&addressCount);
    for (int i = 0; i < deviceCount; ++i)
        devices->append(QString::fromLocal8Bit(deviceList[i]));
    for (int i = 0; i < addressCount; ++i)
        addresses->append(QString::fromLocal8Bit(addressList[i]));
    omb_free_net_devices_list(deviceList, deviceCount);
    omb_free_net_addresses_list(addressList, addressCount);
    return deviceCount == addressCount;
}

void NetworkConfiguration::_chooseDefaultDevice()
{
    QStringList devices;
    QStringList addresses;
    const bool sameLength = _devicesAndAddresses(&devices, &addresses);
    Q_ASSERT(sameLength);
    if (!sameLength)
        addresses = devices; // never read as addresses below: only the loopback test uses them

    if (!_currentNetworkDevice.isEmpty() && devices.contains(_currentNetworkDevice)) {
        qInfo() << "using last used network device (" << _currentNetworkDevice << ")";
        return;
    }
    if (devices.size() == 2 && sameLength) {
        int chosen = -1;
        if (addresses.at(0) == NETWORK_CONFIGURATION_DEFAULT_IP)
            chosen = 1;
        else if (addresses.at(1) == NETWORK_CONFIGURATION_DEFAULT_IP)
            chosen = 0;
        if (chosen >= 0) {
            setcurrentNetworkDevice(devices.at(chosen));
            qInfo() << "using" << devices.at(chosen)
                    << "as default network device (this is the only one available that is not the loopback)";
            return;
        }
    } else if (devices.size() == 1) {
        setcurrentNetworkDevice(devices.first());
        qInfo() << "using" << devices.first() << "as default network device (this is the only one available)";
        return;
    }
    setcurrentNetworkDevice(QString());
    if (devices.isEmpty())
        qWarning() << "No network device found.";
    else
        qWarning() << "Several network devices available. None will be selected by default.";
}

bool NetworkConfiguration::joinsOnLoopbackDevice() const
{
    if (_currentNetworkDevice.isEmpty())
        return false;
    const QNetworkInterface interface = QNetworkInterface::interfaceFromName(_currentNetworkDevice);
    return interface.isValid() && interface.flags().testFlag(QNetworkInterface::IsLoopBack);
}

bool NetworkConfiguration::isRuvideviSecurityConfigured() const
{
    return _isRuvideviSecurityActivated && !_privateCertificateFilePath.isEmpty()
        && !_publicCertificatesDirPath.isEmpty();
}

void NetworkConfiguration::setcurrentNetworkDevice(const QString& device)
{
    if (device == _currentNetworkDevice)
        return;
    _currentNetworkDevice = device;
    ArbeloSettings::instance()->setnetworkDevice(device);

    QStringList devices;
    QStringList addresses;
    if (!_devicesAndAddresses(&devices, &addresses)) {
        qWarning() << "omb_net_addresses_list and omb_net_devices_list have not return the same number of items. IP "
                      "address can not be set";
        setcurrentIpAddress(NETWORK_CONFIGURATION_DEFAULT_IP);
    } else {
        const QByteArray wanted = device.toLocal8Bit();
        for (int i = 0; i < devices.size(); ++i) {
            if (devices.at(i).toLocal8Bit() == wanted) {
                setcurrentIpAddress(addresses.at(i));
                break;
            }
        }
    }

    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack) || interface.name() != device)
            continue;
        bool changed = false;
        const QString hostName = QHostInfo::localHostName();
        if (hostName != _arbeloHostname) {
            qDebug() << "Arbelo hostname updated" << hostName;
            _arbeloHostname = hostName;
            changed = true;
            Q_EMIT arbeloHostnameChanged();
        }
        if (_arbeloIpAddress != _currentIpAddress) {
            qDebug() << "Arbelo ip address updated" << _currentIpAddress;
            _arbeloIpAddress = _currentIpAddress;
            changed = true;
            Q_EMIT arbeloIpAddressChanged();
        }
        if (_arbeloMacAddress != interface.hardwareAddress()) {
            qDebug() << "Arbelo mac address updated" << interface.hardwareAddress();
            _arbeloMacAddress = interface.hardwareAddress();
            changed = true;
            Q_EMIT arbeloMacAddressChanged();
        }
        if (changed) {
            Q_EMIT arbeloNetworkInformationChanged();
            break;
        }
    }
    Q_EMIT currentNetworkDeviceChanged(device);
}

void NetworkConfiguration::_updateBrokerEndpoint()
{
    const QString endpoint = QStringLiteral("tcp://%1:%2").arg(_currentIpAddress).arg(_currentPort);
    if (endpoint != _brokerEndpoint) {
        _brokerEndpoint = endpoint;
        Q_EMIT brokerEndpointChanged();
    }
}

void NetworkConfiguration::setcurrentIpAddress(const QString& ipAddress)
{
    if (ipAddress == _currentIpAddress)
        return;
    _currentIpAddress = ipAddress;
    _updateBrokerEndpoint();
    Q_EMIT currentIpAddressChanged(ipAddress);
}

void NetworkConfiguration::setcurrentPort(uint port)
{
    if (port == _currentPort)
        return;
    _currentPort = port;
    ArbeloSettings::instance()->setnetworkPort(static_cast<int>(port));
    _updateBrokerEndpoint();
    Q_EMIT currentPortChanged(port);
}

void NetworkConfiguration::setisRuvideviSecurityActivated(bool value)
{
    if (value == _isRuvideviSecurityActivated)
        return;
    _isRuvideviSecurityActivated = value;
    ArbeloSettings::instance()->setisRuvideviSecurityActivated(value);
    Q_EMIT isRuvideviSecurityActivatedChanged();
}

void NetworkConfiguration::setprivateCertificateFilePath(const QString& value)
{
    if (value == _privateCertificateFilePath)
        return;
    _privateCertificateFilePath = value;
    ArbeloSettings::instance()->setarbeloPrivateCertificateFilePath(value);
    Q_EMIT privateCertificateFilePathChanged();
}

void NetworkConfiguration::setpublicCertificatesDirPath(const QString& value)
{
    if (value == _publicCertificatesDirPath)
        return;
    _publicCertificatesDirPath = value;
    ArbeloSettings::instance()->setpublicCertificatesDirPath(value);
    Q_EMIT publicCertificatesDirPathChanged();
}

void NetworkConfiguration::setisBrokerActivated(bool value)
{
    if (value == _isBrokerActivated)
        return;
    _isBrokerActivated = value;
    ArbeloSettings::instance()->setisBrokerActivated(value);
    Q_EMIT isBrokerActivatedChanged();
}

void NetworkConfiguration::setbrokerAddress(const QString& value)
{
    const QString previous = _brokerAddress;
    parseURLEndpoint(value);
    if (_brokerAddress == previous)
        return;
    ArbeloSettings::instance()->setbrokerAddress(_brokerAddress);
    Q_EMIT brokerAddressChanged();
}

void NetworkConfiguration::setbrokerPublicCertificate(const QString& value)
{
    if (value == _brokerPublicCertificate)
        return;
    _brokerPublicCertificate = value;
    ArbeloSettings::instance()->setbrokerPublicCertificate(value);
    Q_EMIT brokerPublicCertificateChanged();
}

void NetworkConfiguration::setserveAsBroker(bool value)
{
    if (value == _serveAsBroker)
        return;
    _serveAsBroker = value;
    ArbeloSettings::instance()->setserveAsBroker(value);
    Q_EMIT serveAsBrokerChanged();
}

void NetworkConfiguration::setisConnected(bool value)
{
    if (value == _isConnected)
        return;
    _isConnected = value;
    if (!value)
        _connectionSecured = false;
    Q_EMIT isConnectedChanged(value);
}

void NetworkConfiguration::updateAvailableNetworkDevices()
{
    QStringList devices;
    QStringList addresses;
    _devicesAndAddresses(&devices, &addresses);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(devices.begin(), devices.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    if (devices == _availableNetworkDevices)
        return;
    _availableNetworkDevices = devices;
    updateNetworkDevicesFriendlyNamesCache();
    Q_EMIT availableNetworkDevicesChanged();
}

bool NetworkConfiguration::networkDeviceIsAvailable(const QString& deviceName) const
{
    return _availableNetworkDevices.contains(deviceName, Qt::CaseSensitive);
}

// Linux has no localized interface names: the display name is the one the system gives the
// interface (its device name, unless the platform offers another).
void NetworkConfiguration::updateNetworkDevicesFriendlyNamesCache()
{
    _friendlyNames.clear();
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        if (!interface.name().isEmpty() && !interface.humanReadableName().isEmpty())
            _friendlyNames.insert(interface.name(), interface.humanReadableName());
    }
}

QString NetworkConfiguration::getNetworkDeviceFriendlyName(const QString& deviceName, bool updateCacheIfNeeded)
{
    auto found = _friendlyNames.constFind(deviceName);
    if (found != _friendlyNames.constEnd())
        return found.value();
    if (!updateCacheIfNeeded)
        return QString();
    updateNetworkDevicesFriendlyNamesCache();
    return _friendlyNames.value(deviceName);
}

int NetworkConfiguration::_connectionFailed(int result)
{
    Q_EMIT ombConnectionFailed();
    return result;
}

int NetworkConfiguration::connectToRuvidevi()
{
    // The port comes from the settings or the command line: a corrupt one is refused, not asserted.
    if (_currentPort == 0 || _currentPort > 65535) {
        qWarning() << "Cannot connect: the port" << _currentPort << "is not a number from 1 to 65535";
        return _connectionFailed(OMB_FAILURE);
    }
    // Brokers need no device: the agent binds on brokerEndpoint. Without brokers, a missing
    // device is a connection failure rather than a crash.
    if (_currentNetworkDevice.isEmpty() && !_isBrokerActivated) {
        qWarning() << "Cannot connect: no network device is selected";
        return _connectionFailed(OMB_FAILURE);
    }
    if (omb_is_started())
        return OMB_SUCCESS;

    omb_unbind_pipe();
    if (_isRuvideviSecurityActivated) {
        const QByteArray privatePath = _privateCertificateFilePath.toUtf8();
        const QByteArray publicPath = _publicCertificatesDirPath.toUtf8();
        const omb_result_t result = omb_enable_security(privatePath.isEmpty() ? nullptr : privatePath.constData(),
                                                        publicPath.isEmpty() ? nullptr : publicPath.constData());
        if (result != OMB_SUCCESS) {
            // The library may keep what it loaded before refusing: without this, a later
            // connection with security off would still be refused for the missing folder.
            omb_disable_security();
            if (result == OMB_FAILURE) {
                if (!_privateCertificateFilePath.isEmpty() && !QFileInfo::exists(_privateCertificateFilePath))
                    setprivateCertificateFilePath(QString());
                if (!_publicCertificatesDirPath.isEmpty() && !QDir(_publicCertificatesDirPath).exists())
                    setpublicCertificatesDirPath(QString());
            }
            return _connectionFailed(result);
        }
    }

    // A start refused after security was turned on leaves it off again: the library would keep
    // it for the next start, secured whatever the network panel then says.
    const auto startFailed = [this](int result) {
        if (_isRuvideviSecurityActivated)
            omb_disable_security();
        return _connectionFailed(result);
    };
    omb_result_t started = OMB_FAILURE;
    if (_isBrokerActivated) {
        omb_clear_brokers();
        const QByteArray address = _brokerAddress.toUtf8();
        if (_serveAsBroker) {
            omb_broker_enable_with_endpoint(address.constData());
        } else if (_isRuvideviSecurityActivated) {
            const omb_result_t added =
                omb_broker_add_secure(address.constData(), _brokerPublicCertificate.toUtf8().constData());
            if (added != OMB_SUCCESS)
                return startFailed(added);
        } else {
            omb_broker_add(address.constData());
        }
        if (_brokerEndpoint.isEmpty())
            return startFailed(OMB_FAILURE);
        started = omb_start_with_brokers(_brokerEndpoint.toUtf8().constData());
    } else {
        started = omb_start_with_device(_currentNetworkDevice.toLocal8Bit().constData(), _currentPort);
    }
    if (started != OMB_SUCCESS)
        return startFailed(started);

    _stopMonitoring();
    if (!_isBrokerActivated)
        _startMonitoring(_currentNetworkDevice, _currentPort);
    _connectionSecured = _isRuvideviSecurityActivated;
    setisConnected(true);
    return OMB_SUCCESS;
}

void NetworkConfiguration::disconnectFromRuvidevi(bool forceStop)
{
    _stopMonitoring();
    const bool started = omb_is_started();
    if (!forceStop && !started)
        return;
    if (started) {
        omb_disable_security();
        setisConnected(false);
    }
    omb_stop();
}

void NetworkConfiguration::disconnectFromRuvideviWithoutStop()
{
    if (!omb_is_started())
        return;
    omb_disable_security();
    setisConnected(false);
}

void NetworkConfiguration::updateBrokerAddress(const QString& value)
{
    setbrokerAddress(value.trimmed());
}

void NetworkConfiguration::parseURLEndpoint(const QString& value)
{
    QString text = value.trimmed();
    if (text.isEmpty()) {
        _brokerAddress.clear();
        return;
    }
    if (!text.startsWith(QStringLiteral("tcp://")))
        text.prepend(QStringLiteral("tcp://"));
    _brokerAddress = QUrl(text, QUrl::TolerantMode).toString();
}

bool NetworkConfiguration::isValidTCPURL(const QString& value) const
{
    return TCP_URL_REGEXP.match(value).hasMatch();
}

void NetworkConfiguration::_startMonitoring(const QString& device, uint port)
{
    if (!omb_monitor_is_running())
        omb_monitor_start_with_network(MONITOR_PERIOD_MS, device.toLocal8Bit().constData(), port);
}

void NetworkConfiguration::_stopMonitoring()
{
    if (omb_monitor_is_running())
        omb_monitor_stop();
}

void NetworkConfiguration::_monitorCallback(omb_monitor_event_t event, const char* device, const char*, void* user)
{
    auto* self = static_cast<NetworkConfiguration*>(user);
    Q_ASSERT(self == instance());
    const QString name = QString::fromLocal8Bit(device ? device : "");
    switch (event) {
    case OMB_NETWORK_DEVICE_AVAILABLE:
        qInfo() << "Network device" << name << "is available again";
        break;
    case OMB_NETWORK_DEVICE_NOT_AVAILABLE:
        qInfo() << "Network device" << name << "became unavailable";
        Q_EMIT self->deviceNoMoreAvailable(name);
        break;
    case OMB_NETWORK_ADDRESS_CHANGED:
        qInfo() << "Network device" << name << "IP address changed";
        Q_EMIT self->deviceNoMoreAvailable(name);
        break;
    case OMB_NETWORK_DEVICE_AVAILABLE_AFTER_RESTART:
        qInfo() << "Network device" << name << "is available again (after manual restart)";
        break;
    }
}

void NetworkConfiguration::_onDeviceNoMoreAvailable(const QString& device)
{
    if (device != _currentNetworkDevice)
        return;
    _stopMonitoring();
    if (omb_is_started()) {
        omb_disable_security();
        setisConnected(false);
        omb_stop();
    }
    setcurrentNetworkDevice(QString());
    Q_EMIT openNetworkConfiguration();
}
