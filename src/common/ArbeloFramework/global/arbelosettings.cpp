/*
 * Keeps the application's persistent settings on top of QSettings, as one process-wide object.
 * Loading first gathers the "general" keys under one spelling and makes sure a valid installation
 * uuid is stored. Getters read the stored value or a default at each call; most setters go through
 * _store(), which writes and syncs only a real change and reports it, so that change signals are
 * sent only then. Keys of the "general" group must be read with s_generalValue(), which knows both
 * spellings. checkValues() drops paths that no longer exist, and clearSettings() resets all but
 * the version and the uuid.
 */
#include "global/arbelosettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>
#include <QtDebug>

namespace {
// Accepts the hyphenated form without braces, which is what newInstallationUuid() produces, so a
// generated uuid passes the check at the next start.
const QRegularExpression REGEXP_UUID(
    QStringLiteral("^[a-fA-F0-9]{8}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{12}$"));
const QString KEY_LAST_VANDV_SCRIPTS_DIR_PATH_USED = QStringLiteral("lastVandVScriptsDirPathUsed");

QString newInstallationUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The INI files of QSettings (Linux) write the group "general" as "%General" and read it back as
// "General": a key of that group is also looked up under the other spelling, so that what a run
// stored is what the next one reads. Both spellings would be written as sections "[%General]" of
// their own, so the keys read back are gathered under "general" when the settings are loaded.
const QString GENERAL_GROUP_PREFIX = QStringLiteral("general/");
// "general/theme" gives "General/theme"; a key outside the group, such as "undoLimit", gives an
// empty string, which callers take as "no second spelling".
QString s_generalKeyAsReadBack(const QString& key)
{
    return key.startsWith(GENERAL_GROUP_PREFIX) ? QStringLiteral("General/") + key.mid(GENERAL_GROUP_PREFIX.size())
                                                : QString();
}

// Moves the keys read back as "General/..." to "general/..." (a key stored under both keeps the
// value of "general/..."): the file then holds one "[%General]" section.
void s_gatherGeneralGroup(QSettings& settings)
{
    // The bare prefix "general/" becomes "General/", and chopping the slash leaves the group name
    // "General".
    const QString readBackGroup = s_generalKeyAsReadBack(GENERAL_GROUP_PREFIX).chopped(1);
    settings.beginGroup(readBackGroup);
    // Inside the group the keys come without its name ("theme", not "General/theme"). The list is
    // complete before the loop below starts changing the settings.
    const QStringList keys = settings.allKeys();
    settings.endGroup();
    if (keys.isEmpty())
        return;
    for (const QString& key : keys) {
        const QString readBack = readBackGroup + QLatin1Char('/') + key;
        const QString stored = GENERAL_GROUP_PREFIX + key;
        if (!settings.contains(stored))
            settings.setValue(stored, settings.value(readBack));
        // Removed in both cases, whether its value was just moved or lost to the one already
        // stored.
        settings.remove(readBack);
    }
    settings.sync();
}

QVariant s_generalValue(const QSettings& settings, const QString& key, const QVariant& fallback = QVariant())
{
    const QString readBack = s_generalKeyAsReadBack(key);
    // The key's own spelling wins when both exist. The fallback is returned only if neither is
    // stored.
    if (settings.contains(key) || readBack.isEmpty())
        return settings.value(key, fallback);
    return settings.value(readBack, fallback);
}
} // namespace

// These strings are the names in the settings file: changing one makes values already stored under
// the old name unreachable. The part before a slash is the group.
const QString ArbeloSettings::KEY_APPLICATION_VERSION = QStringLiteral("applicationVersion");
const QString ArbeloSettings::KEY_ARBELO_UUID = QStringLiteral("arbeloUuid");
const QString ArbeloSettings::KEY_RECENT_FILES = QStringLiteral("recentFiles");
const QString ArbeloSettings::KEY_UNDO_LIMIT = QStringLiteral("undoLimit");
const QString ArbeloSettings::KEY_NETWORK_PORT = QStringLiteral("networkPort");
const QString ArbeloSettings::KEY_NETWORK_DEVICE = QStringLiteral("networkDevice");
const QString ArbeloSettings::KEY_RUVIDEVI_SECURITY_ACTIVATED = QStringLiteral("isRuvideviSecurityActivated");
const QString ArbeloSettings::KEY_PRIVATE_CERTIFICATE_FILE_PATH = QStringLiteral("arbeloPrivateCertificateFilePath");
const QString ArbeloSettings::KEY_PUBLIC_CERTIFICATES_DIR_PATH = QStringLiteral("publicCertificatesDirPath");
const QString ArbeloSettings::KEY_BROKER_ACTIVATED = QStringLiteral("isBrokerActivated");
const QString ArbeloSettings::KEY_BROKER_ADDRESS = QStringLiteral("brokerAddress");
const QString ArbeloSettings::KEY_BROKER_PUBLIC_CERTIFICATE = QStringLiteral("brokerPublicCertificate");
const QString ArbeloSettings::KEY_SERVE_AS_BROKER = QStringLiteral("serveAsBroker");
const QString ArbeloSettings::KEY_STARTBEHAVIOR = QStringLiteral("general/startBehavior");
const QString ArbeloSettings::KEY_LASTSESSION_FILE = QStringLiteral("general/lastSessionFile");
const QString ArbeloSettings::KEY_LASTSESSION_SYSTEMVIEW_NAME = QStringLiteral("general/lastSessionSystemView");
const QString ArbeloSettings::KEY_THEME = QStringLiteral("general/theme");
const QString ArbeloSettings::KEY_SCREENSHOT_MULTIPLICATION_FACTOR = QStringLiteral("screenshot/multiplicationFactor");
const QString ArbeloSettings::KEY_ANTIALIASING_SAMPLES = QStringLiteral("graphics/antialiasingSamples");
const QString ArbeloSettings::KEY_TEXT_RENDERER = QStringLiteral("graphics/textRendering");
const QString ArbeloSettings::KEY_LAST_SYSTEMS_DIR_PATH_USED = QStringLiteral("lastSystemsDirPathUsed");
const QString ArbeloSettings::KEY_LAST_LOGS_DIR_PATH_USED = QStringLiteral("lastLogsDirPathUsed");
const QString ArbeloSettings::KEY_LAST_IMAGES_DIR_PATH_USED = QStringLiteral("lastImagesDirPathUsed");
const QString ArbeloSettings::KEY_LAST_EXPORT_DIR_PATH_USED = QStringLiteral("lastExportDirPathUsed");

ArbeloSettings* ArbeloSettings::instance()
{
    static ArbeloSettings s_instance;
    return &s_instance;
}

// The default QSettings constructor takes the organization and application names from
// QCoreApplication, so these must be set before the first call of instance().
ArbeloSettings::ArbeloSettings()
    : QSettings()
{
    // The QML engine must never delete this object, which is a function-local static.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    qInfo() << "Loading settings from" << fileName();
    // Done before any setting is read through the getters, so they find the "general" keys under
    // their usual name.
    s_gatherGeneralGroup(*this);

    if (contains(KEY_ARBELO_UUID)) {
        const QString stored = value(KEY_ARBELO_UUID).toString();
        if (!REGEXP_UUID.match(stored).hasMatch()) {
            qWarning().noquote() << "Invalid arbeloUuid '" + stored + "'. We will generate a new one";
            // Stored at once, so later starts keep the same uuid instead of generating another.
            setarbeloUuid(newInstallationUuid());
        }
    } else {
        setarbeloUuid(newInstallationUuid());
    }
}

// Writes a value only if it differs from `current`, and returns whether it did. Callers pass their
// getter's result as `current`, so a default counts as the present value: setting the port to
// DEFAULT_NETWORK_PORT while none is stored writes nothing and returns false. Enum callers convert
// both sides to int so that like is compared with like.
bool ArbeloSettings::_store(const QString& key, const QVariant& current, const QVariant& value)
{
    if (current == value)
        return false;
    // (Its spelling read back from the file goes: both would be written to the same line.)
    if (const QString readBack = s_generalKeyAsReadBack(key); !readBack.isEmpty())
        remove(readBack);
    setValue(key, value);
    // Writes to permanent storage now rather than when QSettings next does so by itself.
    sync();
    return true;
}

QString ArbeloSettings::arbeloUuid() const
{
    return value(KEY_ARBELO_UUID).toString();
}

bool ArbeloSettings::setarbeloUuid(const QString& value)
{
    return _store(KEY_ARBELO_UUID, arbeloUuid(), value);
}

QString ArbeloSettings::applicationVersion() const
{
    return value(KEY_APPLICATION_VERSION).toString();
}

bool ArbeloSettings::setapplicationVersion(const QString& value)
{
    return _store(KEY_APPLICATION_VERSION, applicationVersion(), value);
}

QStringList ArbeloSettings::recentFiles() const
{
    return value(KEY_RECENT_FILES).toStringList();
}

// The comparison includes the order, so moving a file to the front counts as a change and is
// signalled.
void ArbeloSettings::setrecentFiles(const QStringList& value)
{
    if (value == recentFiles())
        return;
    setValue(KEY_RECENT_FILES, value);
    sync();
    Q_EMIT recentFilesChanged();
}

void ArbeloSettings::addRecentFile(const QString& path)
{
    // An empty path or a missing file leaves the list as it is.
    if (path.isEmpty() || !QFile::exists(path)) {
        qWarning().noquote() << "void ArbeloSettings::addRecentFile(const QString &)"
                             << "warning: file '" + path + "' does not exist";
        return;
    }
    // (The entries of that very path go; another path of the same file stays.)
    QStringList files = recentFiles();
    // Removing before prepending moves a known file to the front instead of listing it twice:
    // adding C to A, B, C gives C, A, B.
    files.removeAll(path);
    files.prepend(path);
    // A call lengthens the list by at most one entry, so dropping the last, least recent one is
    // enough to keep a list that was within the limit there.
    if (files.size() > MAXIMUM_NUMBER_OF_RECENT_FILES)
        files.removeLast();
    setrecentFiles(files);
}

// The remaining files keep their order. If none is missing, the list is unchanged and
// setrecentFiles() neither writes nor signals.
void ArbeloSettings::removeInvalidRecentFiles()
{
    const QStringList files = recentFiles();
    if (files.isEmpty())
        return;
    QStringList kept;
    for (const QString& file : files) {
        if (!file.isEmpty() && QFile::exists(file))
            kept.append(file);
    }
    setrecentFiles(kept);
}

int ArbeloSettings::networkPort() const
{
    // The default applies only while no port is stored; a stored text that is not a number reads
    // as 0. The range is not checked here.
    return value(KEY_NETWORK_PORT, DEFAULT_NETWORK_PORT).toInt();
}

void ArbeloSettings::setnetworkPort(int value)
{
    // The signal follows the write, so a listener that calls networkPort() gets the new value. The
    // setters below work the same way.
    if (_store(KEY_NETWORK_PORT, networkPort(), value))
        Q_EMIT networkPortChanged();
}

QString ArbeloSettings::networkDevice() const
{
    return value(KEY_NETWORK_DEVICE).toString();
}

void ArbeloSettings::setnetworkDevice(const QString& value)
{
    if (_store(KEY_NETWORK_DEVICE, networkDevice(), value))
        Q_EMIT networkDeviceChanged();
}

bool ArbeloSettings::isRuvideviSecurityActivated() const
{
    // Off until a value has been stored.
    return value(KEY_RUVIDEVI_SECURITY_ACTIVATED, false).toBool();
}

void ArbeloSettings::setisRuvideviSecurityActivated(bool value)
{
    if (_store(KEY_RUVIDEVI_SECURITY_ACTIVATED, isRuvideviSecurityActivated(), value))
        Q_EMIT isRuvideviSecurityActivatedChanged();
}

QString ArbeloSettings::arbeloPrivateCertificateFilePath() const
{
    // Only the path is kept in the settings, not the certificate's content; it is empty when never
    // set.
    return value(KEY_PRIVATE_CERTIFICATE_FILE_PATH).toString();
}

void ArbeloSettings::setarbeloPrivateCertificateFilePath(const QString& value)
{
    if (_store(KEY_PRIVATE_CERTIFICATE_FILE_PATH, arbeloPrivateCertificateFilePath(), value))
        Q_EMIT arbeloPrivateCertificateFilePathChanged();
}

QString ArbeloSettings::publicCertificatesDirPath() const
{
    return value(KEY_PUBLIC_CERTIFICATES_DIR_PATH).toString();
}

void ArbeloSettings::setpublicCertificatesDirPath(const QString& value)
{
    if (_store(KEY_PUBLIC_CERTIFICATES_DIR_PATH, publicCertificatesDirPath(), value))
        Q_EMIT publicCertificatesDirPathChanged();
}

bool ArbeloSettings::isBrokerActivated() const
{
    return value(KEY_BROKER_ACTIVATED, false).toBool();
}

void ArbeloSettings::setisBrokerActivated(bool value)
{
    if (_store(KEY_BROKER_ACTIVATED, isBrokerActivated(), value))
        Q_EMIT isBrokerActivatedChanged();
}

QString ArbeloSettings::brokerAddress() const
{
    return value(KEY_BROKER_ADDRESS).toString();
}

void ArbeloSettings::setbrokerAddress(const QString& value)
{
    if (_store(KEY_BROKER_ADDRESS, brokerAddress(), value))
        Q_EMIT brokerAddressChanged();
}

QString ArbeloSettings::brokerPublicCertificate() const
{
    return value(KEY_BROKER_PUBLIC_CERTIFICATE).toString();
}

void ArbeloSettings::setbrokerPublicCertificate(const QString& value)
{
    if (_store(KEY_BROKER_PUBLIC_CERTIFICATE, brokerPublicCertificate(), value))
        Q_EMIT brokerPublicCertificateChanged();
}

bool ArbeloSettings::serveAsBroker() const
{
    return value(KEY_SERVE_AS_BROKER, false).toBool();
}

void ArbeloSettings::setserveAsBroker(bool value)
{
    if (_store(KEY_SERVE_AS_BROKER, serveAsBroker(), value))
        Q_EMIT serveAsBrokerChanged();
}

ApplicationStartBehavior::Value ArbeloSettings::startBehavior() const
{
    // The number is cast without a check, so one outside the enum comes through as it is. Text
    // that is not a number reads as 0, which is CONTINUE_LAST_SESSION.
    return static_cast<ApplicationStartBehavior::Value>(
        s_generalValue(*this, KEY_STARTBEHAVIOR, int(ApplicationStartBehavior::CONTINUE_LAST_SESSION)).toInt());
}

bool ArbeloSettings::setstartBehavior(ApplicationStartBehavior::Value value)
{
    if (!_store(KEY_STARTBEHAVIOR, int(startBehavior()), int(value)))
        return false;
    Q_EMIT startBehaviorChanged(value);
    return true;
}

bool ArbeloSettings::continueLastSessionOnStart() const
{
    // Compares with this one value, so an unknown stored number such as 5 counts as "do not
    // continue".
    return startBehavior() == ApplicationStartBehavior::CONTINUE_LAST_SESSION;
}

QString ArbeloSettings::lastSessionFile() const
{
    return s_generalValue(*this, KEY_LASTSESSION_FILE).toString();
}

void ArbeloSettings::setlastSessionFile(const QString& value)
{
    // The result is ignored because this setting has no change signal; the last-used directories
    // below do the same.
    _store(KEY_LASTSESSION_FILE, lastSessionFile(), value);
}

QString ArbeloSettings::lastSessionSystemView() const
{
    return s_generalValue(*this, KEY_LASTSESSION_SYSTEMVIEW_NAME).toString();
}

void ArbeloSettings::setlastSessionSystemView(const QString& value)
{
    _store(KEY_LASTSESSION_SYSTEMVIEW_NAME, lastSessionSystemView(), value);
}

ApplicationTheme::Value ArbeloSettings::theme() const
{
    return static_cast<ApplicationTheme::Value>(s_generalValue(*this, KEY_THEME, int(ApplicationTheme::DARK)).toInt());
}

bool ArbeloSettings::settheme(ApplicationTheme::Value value)
{
    if (!_store(KEY_THEME, int(theme()), int(value)))
        return false;
    Q_EMIT themeChanged(value);
    return true;
}

int ArbeloSettings::screenshotMultiplicationFactor() const
{
    const int factor = value(KEY_SCREENSHOT_MULTIPLICATION_FACTOR, 1).toInt();
    // Never returns less than 1: a stored 0, a negative number or unreadable text gives 1, while 3
    // stays 3.
    return factor < 2 ? 1 : factor;
}

bool ArbeloSettings::setscreenshotMultiplicationFactor(int value)
{
    // Clamped before the comparison, so setting 0 while the factor is 1 is no change and returns
    // false.
    return _store(KEY_SCREENSHOT_MULTIPLICATION_FACTOR, screenshotMultiplicationFactor(), value < 2 ? 1 : value);
}

AntialiasingSetting::Value ArbeloSettings::antialiasingSamples() const
{
    // The default is worked out at each call and is not stored, so while the user has chosen
    // nothing it follows the graphics API in use.
    return static_cast<AntialiasingSetting::Value>(value(KEY_ANTIALIASING_SAMPLES, int(defaultAntialiasingSamples())).toInt());
}

bool ArbeloSettings::setantialiasingSamples(AntialiasingSetting::Value value)
{
    return _store(KEY_ANTIALIASING_SAMPLES, int(antialiasingSamples()), int(value));
}

AntialiasingSetting::Value ArbeloSettings::defaultAntialiasingSamples() const
{
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    // Vulkan and Metal start with four samples per pixel, any other API with two.
    if (api == QSGRendererInterface::Vulkan || api == QSGRendererInterface::Metal)
        return AntialiasingSetting::MSAA_4X;
    return AntialiasingSetting::MSAA_2X;
}

TextRendererSetting::Value ArbeloSettings::textRenderer() const
{
    return static_cast<TextRendererSetting::Value>(value(KEY_TEXT_RENDERER, int(defaultTextRenderer())).toInt());
}

bool ArbeloSettings::settextRenderer(TextRendererSetting::Value value)
{
    return _store(KEY_TEXT_RENDERER, int(textRenderer()), int(value));
}

TextRendererSetting::Value ArbeloSettings::defaultTextRenderer() const
{
    return TextRendererSetting::QT;
}

QQuickWindow::TextRenderType ArbeloSettings::quickTextRenderType() const
{
    switch (textRenderer()) {
    case TextRendererSetting::NATIVE:
        return QQuickWindow::NativeTextRendering;
    // Curve rendering falls back to Qt's own. The stored choice is left alone, so textRenderer()
    // still returns CURVE.
    case TextRendererSetting::CURVE: {
        // Static, so the message is logged once per process however often the render type is asked
        // for.
        static bool s_said = false;
        if (!s_said) {
            s_said = true;
            qInfo() << "Curve text rendering is not available with this version of Qt: Qt's own text rendering is used";
        }
        return QQuickWindow::QtTextRendering;
    }
    // Covers QT as well as stored numbers that name no renderer.
    default:
        return QQuickWindow::QtTextRendering;
    }
}

int ArbeloSettings::undoLimit() const
{
    return value(KEY_UNDO_LIMIT, DEFAULT_UNDO_LIMIT).toInt();
}

bool ArbeloSettings::setundoLimit(int value)
{
    // A negative limit is stored as 0: setundoLimit(-5) has the same effect as setundoLimit(0).
    return _store(KEY_UNDO_LIMIT, undoLimit(), value < 0 ? 0 : value);
}

QString ArbeloSettings::lastSystemsDirPathUsed() const
{
    return value(KEY_LAST_SYSTEMS_DIR_PATH_USED).toString();
}

void ArbeloSettings::setlastSystemsDirPathUsed(const QString& value)
{
    _store(KEY_LAST_SYSTEMS_DIR_PATH_USED, lastSystemsDirPathUsed(), value);
}

QString ArbeloSettings::lastLogsDirPathUsed() const
{
    return value(KEY_LAST_LOGS_DIR_PATH_USED).toString();
}

void ArbeloSettings::setlastLogsDirPathUsed(const QString& value)
{
    _store(KEY_LAST_LOGS_DIR_PATH_USED, lastLogsDirPathUsed(), value);
}

QString ArbeloSettings::lastVandVScriptsDirPathUsed() const
{
    return value(KEY_LAST_VANDV_SCRIPTS_DIR_PATH_USED).toString();
}

void ArbeloSettings::setlastVandVScriptsDirPathUsed(const QString& value)
{
    _store(KEY_LAST_VANDV_SCRIPTS_DIR_PATH_USED, lastVandVScriptsDirPathUsed(), value);
}

QString ArbeloSettings::lastImagesDirPathUsed() const
{
    // The Pictures folder stands in only while the key is absent. Once an empty path has been
    // stored, that empty path is returned.
    return value(KEY_LAST_IMAGES_DIR_PATH_USED, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).toString();
}

void ArbeloSettings::setlastImagesDirPathUsed(const QString& value)
{
    _store(KEY_LAST_IMAGES_DIR_PATH_USED, lastImagesDirPathUsed(), value);
}

QString ArbeloSettings::lastExportDirPathUsed() const
{
    // Same rule as for images, with the Documents folder as the default.
    return value(KEY_LAST_EXPORT_DIR_PATH_USED, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .toString();
}

void ArbeloSettings::setlastExportDirPathUsed(const QString& value)
{
    _store(KEY_LAST_EXPORT_DIR_PATH_USED, lastExportDirPathUsed(), value);
}

QString ArbeloSettings::ruvideviDirectoryPath() const
{
    // Worked out at the first call and then kept in memory for this object's lifetime; it is not a
    // stored setting.
    if (_ruvideviDirectoryPath.isEmpty()) {
        _ruvideviDirectoryPath =
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Ruvidevi"));
    }
    return _ruvideviDirectoryPath;
}

QString ArbeloSettings::ruvideviSubdirectoryPath(const QString& name, bool create)
{
    // A relative name is placed below the directory; QDir::filePath() returns an absolute one
    // unchanged.
    const QString path = QDir(ruvideviDirectoryPath()).filePath(name);
    // mkpath() also creates missing parent directories. The path is returned whether or not a
    // directory exists there, so callers that need one must check.
    if (create && !QFileInfo::exists(path))
        QDir().mkpath(path);
    return path;
}

// Looks at the disk for each recent file and for the last systems directory. An empty directory
// path means none is remembered and is left alone.
void ArbeloSettings::checkValues()
{
    removeInvalidRecentFiles();
    const QString systemsDir = lastSystemsDirPathUsed();
    if (!systemsDir.isEmpty() && !QFileInfo(systemsDir).isDir())
        setlastSystemsDirPathUsed(QString());
}

void ArbeloSettings::clearSettings()
{
    // Both values must be read before clear(), which erases them with everything else. Keeping the
    // uuid also keeps the visitor ID that Analytics derives from it.
    const QString version = applicationVersion();
    const QString uuid = arbeloUuid();
    // Goes past the setters, so none of the change signals is sent, although the getters return
    // defaults from here on.
    clear();
    setapplicationVersion(version);
    setarbeloUuid(uuid);
}
