#include "ZkUtils.h"

#include "ZkQuickGeneral.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJSEngine>
#include <QPromise>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringConverter>
#include <QStringDecoder>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <utility>

#include <QApplication>
#include <QFileDialog>

namespace {

// Tried in this order on data without a byte-order mark. Latin-1 accepts every byte, so the
// locale's encoding only matters should the list ever change.
const QList<QStringConverter::Encoding> ENCODINGS_BY_ORDER_OF_LIKEHOOD = {
    QStringConverter::Utf8,
    QStringConverter::Latin1,
    QStringConverter::System,
};

const QRegularExpression& forbiddenChars()
{
    static const QRegularExpression regexp(QStringLiteral("[<>:\"/\\\\|?*\\x{0000}-\\x{001F}]"));
    return regexp;
}

const QSet<QString>& windowsReservedNames()
{
    static const QSet<QString> names = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
    };
    return names;
}

// Decodes data and tells whether it held no invalid sequence. Qt's UTF-16 and UTF-32 decoders
// do not report a truncated last unit nor an unpaired surrogate, so those are checked here.
bool decodeCleanly(QStringConverter::Encoding encoding, const QByteArray& data, QString* text)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        return false;
    }
    *text = decoder.decode(data);
    if (decoder.hasError()) {
        return false;
    }
    qsizetype unitSize = 1;
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        unitSize = 2;
        break;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        unitSize = 4;
        break;
    default:
        return true;
    }
    return data.size() % unitSize == 0 && QStringView(*text).isValidUtf16();
}

QString _rootDirectoryPathInDocuments;
QString _rootDirectoryPathInApplicationFolder;

// Steps shared by file and folder names; no length limit applied.
QString sanitizeName(const QString& name, const QString& replacement)
{
    QString result = name.normalized(QString::NormalizationForm_C);
    result.replace(forbiddenChars(), replacement);
    result = result.trimmed();
    while (result.endsWith(QLatin1Char('.'))) {
        result.chop(1);
    }
    result = result.trimmed();
    if (result.isEmpty() || result == QLatin1String(".") || result == QLatin1String("..")) {
        result = QStringLiteral("untitled");
    }
    if (windowsReservedNames().contains(result.toUpper())) {
        result = QStringLiteral("%1_").arg(result);
    }
    return result;
}

constexpr QFileDevice::Permissions READ_WRITE_USER_AND_GROUP =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;

// Qt Widgets' dialogs need the application object of Qt Widgets; a program with a plain
// QGuiApplication gets none, as if the user cancelled.
bool widgetsDialogsAvailable()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    qCWarning(ZkQuickGeneral) << "ZkUtils warning: no file dialog without a QApplication";
    return false;
}
QString widgetsOpenFileDialog(const QString& caption, const QString& directory, const QString& nameFilter)
{
    return widgetsDialogsAvailable() ? QFileDialog::getOpenFileName(nullptr, caption, directory, nameFilter) : QString();
}
QString widgetsSaveFileDialog(const QString& caption, const QString& directory, const QString& nameFilter)
{
    return widgetsDialogsAvailable() ? QFileDialog::getSaveFileName(nullptr, caption, directory, nameFilter) : QString();
}

ZkUtils::FileDialogFunction& openFileDialog()
{
    static ZkUtils::FileDialogFunction dialog = widgetsOpenFileDialog;
    return dialog;
}

ZkUtils::FileDialogFunction& saveFileDialog()
{
    static ZkUtils::FileDialogFunction dialog = widgetsSaveFileDialog;
    return dialog;
}

} // namespace

ZkUtils::ZkUtils(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ZkUtils* ZkUtils::instance()
{
    static ZkUtils _instance;
    return &_instance;
}

ZkUtils* ZkUtils::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

bool ZkUtils::applyBugFixes(const QQmlApplicationEngine&) const
{
    return true;
}

QStringList ZkUtils::getStandardDesktopLocations()
{
    return QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
}

QStringList ZkUtils::getStandardDocumentsLocations()
{
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
}

QString ZkUtils::urlToLocalFile(const QUrl& url)
{
    return url.toLocalFile();
}

void ZkUtils::createDirectoryIfNotExist(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    QDir dir(path);
    if (dir.exists()) {
        return;
    }
    if (!dir.mkpath(QStringLiteral("."))) {
        qCCritical(ZkQuickGeneral) << "static void ZkUtils::createDirectoryIfNotExist(const QString &)"
                                   << "error: could not create directory at '" << path << "' !";
    }
}

QString ZkUtils::sanitizeFilenameForCrossPlatform(const QString& name, const QString& replacement, bool truncate)
{
    QString result = sanitizeName(name, replacement);
    constexpr qsizetype MAX_LENGTH = 255;
    constexpr qsizetype MAX_EXTENSION_LENGTH = 10;
    if (truncate && result.size() > MAX_LENGTH) {
        const qsizetype dot = result.lastIndexOf(QLatin1Char('.'));
        const qsizetype extensionLength = (dot > 0) ? result.size() - dot : -1;
        if (dot > 0 && extensionLength <= MAX_EXTENSION_LENGTH) {
            result = result.left(MAX_LENGTH - extensionLength) + result.mid(dot);
        } else {
            result.truncate(MAX_LENGTH);
        }
    }
    return result;
}

QString ZkUtils::sanitizeDirectoryNameForCrossPlatform(const QString& name, const QString& replacement, bool truncate)
{
    QString result = sanitizeName(name, replacement);
    if (truncate && result.size() > 255) {
        result.truncate(255);
    }
    return result;
}

QString ZkUtils::getRootPathInDocuments(const QString& rootDirName)
{
    if (_rootDirectoryPathInDocuments.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        _rootDirectoryPathInDocuments = QDir(documents).filePath(rootDirName);
        createDirectoryIfNotExist(_rootDirectoryPathInDocuments);
    }
    return _rootDirectoryPathInDocuments;
}

QString ZkUtils::getSubDirectoryPathInDocuments(const QString& subDirName)
{
    const QString path = QDir(getRootPathInDocuments(QStringLiteral("App"))).filePath(subDirName);
    createDirectoryIfNotExist(path);
    return path;
}

QString ZkUtils::getRootPathInApplicationFolder(const QString& rootDirName)
{
    if (_rootDirectoryPathInApplicationFolder.isEmpty()) {
        _rootDirectoryPathInApplicationFolder = QDir(QCoreApplication::applicationDirPath()).filePath(rootDirName);
        createDirectoryIfNotExist(_rootDirectoryPathInApplicationFolder);
    }
    return _rootDirectoryPathInApplicationFolder;
}

QString ZkUtils::getSubDirectoryPathInApplicationFolder(const QString& subDirName)
{
    const QString path = QDir(getRootPathInApplicationFolder(QStringLiteral("App"))).filePath(subDirName);
    createDirectoryIfNotExist(path);
    return path;
}

QByteArray ZkUtils::getContentOfUnsafeDataAsUTF8(const QByteArray& data, bool* ok, QString* errorMessage)
{
    auto setOk = [ok](bool value) {
        if (ok) {
            *ok = value;
        }
    };
    if (data.isEmpty()) {
        setOk(true);
        return {};
    }

    // A byte-order mark names the encoding (the decoder drops the mark itself).
    QString text;
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(data)) {
        if (decodeCleanly(*marked, data, &text)) {
            setOk(true);
            return text.toUtf8();
        }
    }

    for (const QStringConverter::Encoding encoding : ENCODINGS_BY_ORDER_OF_LIKEHOOD) {
        if (!decodeCleanly(encoding, data, &text)) {
            continue;
        }
        setOk(true);
        return (encoding == QStringConverter::Utf8) ? data : text.toUtf8();
    }

    setOk(false);
    if (errorMessage) {
        *errorMessage = QObject::tr("Data encoding is not UTF-8 and can not be determined");
    }
    return {};
}

QByteArray ZkUtils::readBounded(QIODevice& device, qint64 bound, bool* overBound)
{
    if (overBound) {
        *overBound = false;
    }
    const auto refuse = [overBound]() {
        if (overBound) {
            *overBound = true;
        }
        return QByteArray();
    };
    // One byte more than the bound tells a content over it from one that fills it exactly.
    const qint64 limit = std::max<qint64>(bound, 0) + 1;
    constexpr qint64 firstChunk = 64 * 1024;
    qint64 size = std::min(firstChunk, limit);
    if (!device.isSequential()) {
        const qint64 left = device.size() - device.pos();
        if (left >= limit) {
            return refuse();
        }
        // The size is a hint only: a file that grows is read on, one that shrinks ends early.
        if (left > 0) {
            size = left + 1;
        }
    }
    // reserve() allocates what it is asked for; resize() alone would allocate more.
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    bytes.resize(qsizetype(size));
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= limit) {
                return refuse();
            }
            size = std::min(limit, filled * 2);
            bytes.reserve(qsizetype(size));
            bytes.resize(qsizetype(size));
        }
        const qint64 got = device.read(bytes.data() + filled, bytes.size() - filled);
        if (got <= 0) {
            break;
        }
        filled += got;
    }
    bytes.resize(qsizetype(filled));
    return bytes;
}

QByteArray ZkUtils::getContentOfUnsafeFileAsUTF8(QFile& file, bool* ok, QString* errorMessage)
{
    if (file.isOpen()) {
        return getContentOfUnsafeDataAsUTF8(file.readAll(), ok, errorMessage);
    }

    // Read the bytes as they are and translate line ends after decoding: in text mode QIODevice
    // drops every 0x0D byte, which would break UTF-16 and UTF-32 text (U+010D is 0D 01).
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok) {
            *ok = false;
        }
        if (errorMessage) {
            *errorMessage = file.errorString();
        }
        return {};
    }
    const QByteArray data = file.readAll();
    file.close();
    QByteArray result = getContentOfUnsafeDataAsUTF8(data, ok, errorMessage);
    // 0x0D is never part of a multi-byte UTF-8 sequence: this is text mode's line-end rule.
    result.replace('\r', QByteArray());
    return result;
}

QByteArray ZkUtils::getContentOfUnsafeFileAsUTF8(const QString& filePath, bool* ok, QString* errorMessage)
{
    QFile file(filePath);
    return getContentOfUnsafeFileAsUTF8(file, ok, errorMessage);
}

void ZkUtils::loadFileContent(const QString& nameFilter, const LoadFileCallback& callback, const QString& caption, const QString& directory)
{
    const QString filePath = openFileDialog()(caption, directory, nameFilter);
    if (filePath.isEmpty()) {
        if (callback) {
            callback(false, QByteArray(), QString());
        }
        return;
    }

    using Result = std::pair<bool, QByteArray>;
    auto* watcher = new QFutureWatcher<Result>();
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, watcher, [watcher, callback, filePath]() {
        const Result result = watcher->future().result();
        watcher->disconnect();
        watcher->deleteLater();
        if (callback) {
            callback(result.first, result.second, filePath);
        }
    });

    // QThreadPool takes copyable tasks, a promise is move-only.
    auto promise = std::make_shared<QPromise<Result>>();
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, filePath]() {
        Result result{false, QByteArray()};
        QFile file(filePath);
        if (file.exists() && file.open(QIODevice::ReadOnly)) {
            result = {true, file.readAll()};
            file.close();
        }
        promise->addResult(result);
        promise->finish();
    });
}

void ZkUtils::saveContentToFile(const QByteArray& content, const QString& proposedPath, const QString& caption, const QString& directory, const QString& nameFilter)
{
    const QString filePath = saveFileDialog()(caption, directory.isEmpty() ? proposedPath : directory, nameFilter);
    if (filePath.isEmpty()) {
        return;
    }

    auto* watcher = new QFutureWatcher<void>();
    QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher, [watcher]() {
        watcher->disconnect();
        watcher->deleteLater();
    });

    auto promise = std::make_shared<QPromise<void>>();
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, filePath, content]() {
        QFile file(filePath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(content);
            file.close();
        }
        promise->finish();
    });
}

void ZkUtils::saveTextToFile(const QString& text, const QString& proposedPath, const QString& caption, const QString& directory, const QString& nameFilter)
{
    saveContentToFile(text.toUtf8(), proposedPath, caption, directory, nameFilter);
}

bool ZkUtils::dumpAppResourcesDirIfNeeded(const QString& sourceDir, const QString& targetDir)
{
    static const char* const FUNCTION = "static bool ZkUtils::dumpAppResourcesDirIfNeeded(const QString &, const QString &)";
    if (targetDir.isEmpty()) {
        return true;
    }
    QDir target(targetDir);
    if (!target.exists() && !target.mkpath(QStringLiteral("."))) {
        qCCritical(ZkQuickGeneral) << FUNCTION << "error: the target directory" << targetDir << "can not be created";
        return false;
    }
    QDir source(sourceDir);
    if (!source.exists()) {
        return true;
    }

    bool result = true;
    const QStringList names = source.entryList(QDir::Files);
    for (const QString& name : names) {
        const QString targetPath = targetDir + QLatin1Char('/') + name;
        if (QFileInfo::exists(targetPath)) {
            continue;
        }
        if (QFile::copy(sourceDir + QLatin1Char('/') + name, targetPath)) {
            if (!QFile::setPermissions(targetPath, READ_WRITE_USER_AND_GROUP)) {
                qCWarning(ZkQuickGeneral) << FUNCTION << "warning: failed to set read-write permissions of" << targetPath;
                result = false;
            }
        } else {
            qCCritical(ZkQuickGeneral) << FUNCTION << "error: failed to copy embedded file" << name << "into" << targetDir;
            result = false;
        }
    }
    return result;
}

bool ZkUtils::dumpEmbeddedResourceFileIfNeeded(const QString& sourceFile, const QString& targetFile)
{
    static const char* const FUNCTION = "static bool ZkUtils::dumpEmbeddedResourceFileIfNeeded(const QString &, const QString &)";
    if (sourceFile.isEmpty() || targetFile.isEmpty()) {
        return false;
    }
    if (!QFileInfo::exists(sourceFile)) {
        qCWarning(ZkQuickGeneral) << FUNCTION << "warning: embedded file " << sourceFile << "does not exist";
        return false;
    }
    if (QFileInfo::exists(targetFile)) {
        return true;
    }
    QDir parent = QFileInfo(targetFile).absoluteDir();
    if (!parent.exists() && !parent.mkpath(QStringLiteral("."))) {
        qCCritical(ZkQuickGeneral) << FUNCTION << "error: the target directory" << parent.absolutePath() << "can not be created";
    }
    if (!parent.exists()) {
        qCCritical(ZkQuickGeneral) << FUNCTION << "error: failed to copy embedded file" << sourceFile << "to" << targetFile
                                   << "because the parent directory can not be created";
        return false;
    }
    if (!QFile::copy(sourceFile, targetFile)) {
        qCCritical(ZkQuickGeneral) << FUNCTION << "error: failed to copy embedded file" << sourceFile << "to" << targetFile;
        return false;
    }
    if (!QFile::setPermissions(targetFile, READ_WRITE_USER_AND_GROUP)) {
        qCWarning(ZkQuickGeneral) << FUNCTION << "warning: failed to set read-write permissions of" << targetFile;
        return false;
    }
    return true;
}

void ZkUtils::setOpenFileDialog(const FileDialogFunction& dialog)
{
    openFileDialog() = dialog ? dialog : widgetsOpenFileDialog;
}

void ZkUtils::setSaveFileDialog(const FileDialogFunction& dialog)
{
    saveFileDialog() = dialog ? dialog : widgetsSaveFileDialog;
}
