#pragma once

#include <QQuickWindow>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "global/arbeloenums.h"

// The editor's persistent user settings: the platform's native store of the current user, named
// by the application's organisation and application names. One typed getter and setter per
// setting; a getter gives the setting's default when its key is absent; a setter does nothing
// for an unchanged value, otherwise stores it, writes the store to disk and then signals.
// GUI thread only.
class ArbeloSettings : public QSettings
{
    Q_OBJECT
    Q_PROPERTY(QStringList recentFiles READ recentFiles NOTIFY recentFilesChanged)
    Q_PROPERTY(QString networkDevice READ networkDevice NOTIFY networkDeviceChanged)
    Q_PROPERTY(int networkPort READ networkPort NOTIFY networkPortChanged)
    Q_PROPERTY(bool isRuvideviSecurityActivated READ isRuvideviSecurityActivated NOTIFY isRuvideviSecurityActivatedChanged)
    Q_PROPERTY(QString arbeloPrivateCertificateFilePath READ arbeloPrivateCertificateFilePath NOTIFY
                   arbeloPrivateCertificateFilePathChanged)
    Q_PROPERTY(QString publicCertificatesDirPath READ publicCertificatesDirPath NOTIFY publicCertificatesDirPathChanged)
    Q_PROPERTY(bool isBrokerActivated READ isBrokerActivated NOTIFY isBrokerActivatedChanged)
    Q_PROPERTY(QString brokerAddress READ brokerAddress NOTIFY brokerAddressChanged)
    Q_PROPERTY(QString brokerPublicCertificate READ brokerPublicCertificate NOTIFY brokerPublicCertificateChanged)
    Q_PROPERTY(bool serveAsBroker READ serveAsBroker NOTIFY serveAsBrokerChanged)

public:
    static constexpr int MAXIMUM_NUMBER_OF_RECENT_FILES = 10;
    static constexpr int DEFAULT_UNDO_LIMIT = 100;
    static constexpr bool DEFAULT_USE_VERTEX_ANTIALIASING = false;
    static constexpr int DEFAULT_NETWORK_PORT = 5670;

    static const QString KEY_APPLICATION_VERSION;
    static const QString KEY_ARBELO_UUID;
    static const QString KEY_RECENT_FILES;
    static const QString KEY_UNDO_LIMIT;
    static const QString KEY_NETWORK_PORT;
    static const QString KEY_NETWORK_DEVICE;
    static const QString KEY_RUVIDEVI_SECURITY_ACTIVATED;
    static const QString KEY_PRIVATE_CERTIFICATE_FILE_PATH;
    static const QString KEY_PUBLIC_CERTIFICATES_DIR_PATH;
    static const QString KEY_BROKER_ACTIVATED;
    static const QString KEY_BROKER_ADDRESS;
    static const QString KEY_BROKER_PUBLIC_CERTIFICATE;
    static const QString KEY_SERVE_AS_BROKER;
    static const QString KEY_STARTBEHAVIOR;
    static const QString KEY_LASTSESSION_FILE;
    static const QString KEY_LASTSESSION_SYSTEMVIEW_NAME;
    static const QString KEY_THEME;
    static const QString KEY_SCREENSHOT_MULTIPLICATION_FACTOR;
    static const QString KEY_ANTIALIASING_SAMPLES;
    static const QString KEY_TEXT_RENDERER;
    static const QString KEY_LAST_SYSTEMS_DIR_PATH_USED;
    static const QString KEY_LAST_LOGS_DIR_PATH_USED;
    static const QString KEY_LAST_IMAGES_DIR_PATH_USED;
    static const QString KEY_LAST_EXPORT_DIR_PATH_USED;

    static ArbeloSettings* instance();

    QString arbeloUuid() const;
    bool setarbeloUuid(const QString& value);
    QString applicationVersion() const;
    bool setapplicationVersion(const QString& value);

    QStringList recentFiles() const;
    void setrecentFiles(const QStringList& value);
    void addRecentFile(const QString& path);
    void removeInvalidRecentFiles();

    int networkPort() const;
    void setnetworkPort(int value);
    QString networkDevice() const;
    void setnetworkDevice(const QString& value);
    bool isRuvideviSecurityActivated() const;
    void setisRuvideviSecurityActivated(bool value);
    QString arbeloPrivateCertificateFilePath() const;
    void setarbeloPrivateCertificateFilePath(const QString& value);
    QString publicCertificatesDirPath() const;
    void setpublicCertificatesDirPath(const QString& value);
    bool isBrokerActivated() const;
    void setisBrokerActivated(bool value);
    QString brokerAddress() const;
    void setbrokerAddress(const QString& value);
    QString brokerPublicCertificate() const;
    void setbrokerPublicCertificate(const QString& value);
    bool serveAsBroker() const;
    void setserveAsBroker(bool value);

    ApplicationStartBehavior::Value startBehavior() const;
    bool setstartBehavior(ApplicationStartBehavior::Value value);
    bool continueLastSessionOnStart() const;
    QString lastSessionFile() const;
    void setlastSessionFile(const QString& value);
    QString lastSessionSystemView() const;
    void setlastSessionSystemView(const QString& value);
    ApplicationTheme::Value theme() const;
    bool settheme(ApplicationTheme::Value value);

    int screenshotMultiplicationFactor() const;
    bool setscreenshotMultiplicationFactor(int value);
    AntialiasingSetting::Value antialiasingSamples() const;
    bool setantialiasingSamples(AntialiasingSetting::Value value);
    AntialiasingSetting::Value defaultAntialiasingSamples() const;
    TextRendererSetting::Value textRenderer() const;
    bool settextRenderer(TextRendererSetting::Value value);
    TextRendererSetting::Value defaultTextRenderer() const;
    // The Qt Quick text render type for textRenderer(). Qt 6.4 has no curve text rendering:
    // CURVE falls back to Qt's own rendering, said in the log once per process.
    QQuickWindow::TextRenderType quickTextRenderType() const;

    int undoLimit() const;
    bool setundoLimit(int value);

    QString lastSystemsDirPathUsed() const;
    void setlastSystemsDirPathUsed(const QString& value);
    QString lastLogsDirPathUsed() const;
    void setlastLogsDirPathUsed(const QString& value);
    QString lastVandVScriptsDirPathUsed() const;
    void setlastVandVScriptsDirPathUsed(const QString& value);
    QString lastImagesDirPathUsed() const;
    void setlastImagesDirPathUsed(const QString& value);
    QString lastExportDirPathUsed() const;
    void setlastExportDirPathUsed(const QString& value);

    // The product folder in the user's documents, and one of its sub-folders (created with its
    // parents when asked and missing).
    QString ruvideviDirectoryPath() const;
    QString ruvideviSubdirectoryPath(const QString& name, bool create);

    // Repairs stored values at start-up: drops recent files that are gone, forgets a last
    // systems folder that no longer exists.
    void checkValues();
    // Empties the store but keeps the application version and the installation identifier.
    void clearSettings();

Q_SIGNALS:
    void recentFilesChanged();
    void networkDeviceChanged();
    void networkPortChanged();
    void isRuvideviSecurityActivatedChanged();
    void arbeloPrivateCertificateFilePathChanged();
    void publicCertificatesDirPathChanged();
    void isBrokerActivatedChanged();
    void brokerAddressChanged();
    void brokerPublicCertificateChanged();
    void serveAsBrokerChanged();
    void startBehaviorChanged(ApplicationStartBehavior::Value value);
    void themeChanged(ApplicationTheme::Value value);

protected:
    ArbeloSettings();

private:
    // Stores a changed value and writes the store; true when something was stored.
    bool _store(const QString& key, const QVariant& current, const QVariant& value);

    mutable QString _ruvideviDirectoryPath;
};
