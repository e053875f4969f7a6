/*
 * Redirects resource URLs to local source files and reloads when watched files change. Setup calls
 * fill the root, prefix and folder lists; start() then adds the interceptor to the engine held at
 * that moment, so setengine() has to come first. From then on the engine passes its URLs through
 * intercept(), while the file watcher's signals lead to reload(), directly for a file and through
 * a comparison of the watch list for a folder. stop() undoes what start() did and keeps the
 * configuration for another start.
 */
#include "ZkQmlHotReloader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuick/private/qquickpixmapcache_p.h>

// Entries are lower case and without a dot, because isWatchedFile() lowers a suffix before looking
// it up here.
const QStringList ZkQmlHotReloader::_WATCHED_EXTENSIONS = {
    QStringLiteral("qml"), QStringLiteral("svg"),  QStringLiteral("png"), QStringLiteral("gif"),
    QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("ttf"), QStringLiteral("otf"),
};

namespace {

// Gives each path one spelling, so that duplicates are found and roots can be compared as text:
// "/a/b/../c/" becomes "/a/c". A lone "/" keeps its slash.
QString cleanedPath(const QString& path)
{
    QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(path));
    while (cleaned.size() > 1 && cleaned.endsWith(QLatin1Char('/')))
        cleaned.chop(1);
    return cleaned;
}

void appendOnce(QStringList& list, const QString& value)
{
    if (!list.contains(value))
        list.append(value);
}

bool isWatchedFile(const QFileInfo& info)
{
    return info.fileName() == QLatin1String("qmldir")
        || ZkQmlHotReloader::_WATCHED_EXTENSIONS.contains(info.completeSuffix().toLower());
}

} // namespace

ZkQmlHotReloader::ZkQmlHotReloader(QObject* parent)
    : QObject(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

ZkQmlHotReloader::~ZkQmlHotReloader()
{
    stop();
    disconnect(_engineConnection);
    _engine = nullptr;
}

ZkQmlHotReloader* ZkQmlHotReloader::instance()
{
    static ZkQmlHotReloader _instance;
    return &_instance;
}

ZkQmlHotReloader* ZkQmlHotReloader::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

QStringList ZkQmlHotReloader::watchedPaths() const
{
    // Asks the watcher itself, so the result also shows files that Qt has dropped because they
    // were deleted.
    return _fileWatcher.directories() + _fileWatcher.files();
}

void ZkQmlHotReloader::setengine(QQmlEngine* engine)
{
    if (engine == _engine)
        return;
    disconnect(_engineConnection);
    _engine = engine;
    if (_engine)
        _engineConnection = connect(_engine, &QObject::destroyed, this, &ZkQmlHotReloader::_onEngineDestroyed, Qt::UniqueConnection);
}

void ZkQmlHotReloader::seturl(const QUrl& url)
{
    if (url == _url)
        return;
    _url = url;
    Q_EMIT urlChanged();
}

void ZkQmlHotReloader::addRootDirPath(const QString& path)
{
    appendOnce(_rootDirPaths, cleanedPath(path));
}

void ZkQmlHotReloader::watchDirPath(const QString& path)
{
    const QString cleaned = cleanedPath(path);
    if (_watchedDirPaths.contains(cleaned))
        return;
    _watchedDirPaths.append(cleaned);
    // Before start() the folder is only recorded; start() walks the recorded ones.
    if (_isRunning)
        _watchFolder(cleaned);
}

void ZkQmlHotReloader::addQrcQmlModulePrefix(const QString& prefix)
{
    // Brings the prefix into the form intercept() compares with: "qrc:/qt/qml/" is stored as
    // "/qt/qml". A bare "/" ends up empty and is ignored.
    QString value = prefix;
    if (value.startsWith(QLatin1String("qrc:")))
        value.remove(0, 4);
    if (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    if (!value.isEmpty())
        appendOnce(_qrcQmlModulePrefixes, value);
}

void ZkQmlHotReloader::setExtraSelectors(const QStringList& selectors)
{
    _fileSelector.setExtraSelectors(selectors);
}

void ZkQmlHotReloader::excludeUrl(const QUrl& url)
{
    _excludedUrls.insert(url);
}

QUrl ZkQmlHotReloader::_localCounterpart(const QString& resourcePath) const
{
    for (const QString& root : _rootDirPaths) {
        // A resource path never leads out of its root.
        const QString path = QDir::cleanPath(root + resourcePath);
        // The slash after the root matters: with root "/src", the path "/src/../etc/a" is cleaned
        // to "/etc/a" and skipped, and "/src2/a" is skipped too. Root "/" needs its own case,
        // since no cleaned path starts with "//". Roots are tried in the order they were added,
        // and the first with a matching file wins.
        if (!path.startsWith(root + QLatin1Char('/')) && !(root == QLatin1String("/") && path.startsWith(root)))
            continue;
        if (QFileInfo(path).isFile())
            return QUrl::fromLocalFile(path);
    }
    return {};
}

QUrl ZkQmlHotReloader::intercept(const QUrl& url, QQmlAbstractUrlInterceptor::DataType type)
{
    if (type == QQmlAbstractUrlInterceptor::QmldirFile)
        return url;
    // File selectors apply even while stopped. The checks below, the exclusion included, look at
    // the selected URL, not the one passed in.
    const QUrl selected = _fileSelector.select(url);
    if (!_isRunning || _rootDirPaths.isEmpty() || selected.scheme() != QLatin1String("qrc") || _excludedUrls.contains(selected))
        return selected;
    const QString text = selected.toString();
    if (text.startsWith(QLatin1String("qrc:/qt-project.org")))
        return selected;
    const QString resourcePath = text.mid(4);
    QUrl local = _localCounterpart(resourcePath);
    if (!local.isEmpty())
        return local;
    // Reached only when the full path has no local file. With prefix "/qt/qml",
    // "/qt/qml/App/Main.qml" is looked up again as "/App/Main.qml" below each root.
    for (const QString& prefix : _qrcQmlModulePrefixes) {
        if (!resourcePath.startsWith(prefix))
            continue;
        local = _localCounterpart(resourcePath.mid(prefix.size()));
        if (!local.isEmpty())
            return local;
    }
    return selected;
}

void ZkQmlHotReloader::start()
{
    if (_isRunning)
        return;
    _isRunning = true;
    if (_engine)
        _engine->addUrlInterceptor(this);
    connect(&_fileWatcher, &QFileSystemWatcher::fileChanged, this, &ZkQmlHotReloader::_onFileChanged, Qt::UniqueConnection);
    connect(&_fileWatcher, &QFileSystemWatcher::directoryChanged, this, &ZkQmlHotReloader::_onDirectoryChanged,
            Qt::UniqueConnection);
    _rebuildWatchList();
    Q_EMIT isRunningChanged();
}

void ZkQmlHotReloader::stop()
{
    if (!_isRunning)
        return;
    _isRunning = false;
    if (_engine)
        _engine->removeUrlInterceptor(this);
    disconnect(&_fileWatcher, &QFileSystemWatcher::fileChanged, this, &ZkQmlHotReloader::_onFileChanged);
    disconnect(&_fileWatcher, &QFileSystemWatcher::directoryChanged, this, &ZkQmlHotReloader::_onDirectoryChanged);
    // Qt warns when it is asked to remove an empty list of paths.
    if (!_fileWatcher.files().isEmpty())
        _fileWatcher.removePaths(_fileWatcher.files());
    if (!_fileWatcher.directories().isEmpty())
        _fileWatcher.removePaths(_fileWatcher.directories());
    Q_EMIT isRunningChanged();
}

void ZkQmlHotReloader::reload()
{
    // The URL is blanked first, so that views bound to it let go of their content before the
    // caches are cleared, and set again afterwards, so that they load afresh. An empty URL causes
    // neither urlChanged.
    const QUrl remembered = _url;
    if (!_url.isEmpty()) {
        _url = QUrl();
        Q_EMIT urlChanged();
    }
    Q_EMIT clearingQml();
    if (_engine) {
        // Collected before trimming, because objects that are only waiting for collection would
        // still keep their types in use.
        _engine->collectGarbage();
        _engine->trimComponentCache();
        _engine->clearComponentCache();
        _engine->collectGarbage();
        const QWindowList windows = QGuiApplication::allWindows();
        for (QWindow* window : windows) {
            if (auto* quickWindow = qobject_cast<QQuickWindow*>(window))
                quickWindow->releaseResources();
        }
        // Images are cached by URL, so a changed picture under the same URL would otherwise come
        // from memory.
        QQuickPixmap::purgeCache();
        QPixmapCache::clear();
    }
    if (_url != remembered) {
        _url = remembered;
        Q_EMIT urlChanged();
    }
    Q_EMIT reloaded();
}

void ZkQmlHotReloader::_onFileChanged()
{
    reload();
}

void ZkQmlHotReloader::_onDirectoryChanged(const QString&)
{
    // A folder also changes for files that are not watched: adding "notes.txt" leaves the list
    // equal and causes no reload.
    if (_rebuildWatchList())
        reload();
}

void ZkQmlHotReloader::_onEngineDestroyed()
{
    // Reset before stop(), which would otherwise call removeUrlInterceptor() on an engine being
    // destroyed.
    _engine = nullptr;
    stop();
}

void ZkQmlHotReloader::_watchFolder(const QString& path)
{
    // A missing folder is skipped but stays configured, so a later rebuild tries it again.
    const QFileInfo folder(path);
    if (!folder.isDir())
        return;
    QStringList paths{path};
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Folders are watched as well, since a new file is noticed only through the folder that
        // holds it.
        if (info.isDir() || isWatchedFile(info))
            paths.append(info.filePath());
    }
    _fileWatcher.addPaths(paths);
}

bool ZkQmlHotReloader::_rebuildWatchList()
{
    // Starting from nothing picks up new files and those deleted and written again, which the
    // watcher no longer follows. Both lists are sorted because only their content counts, not the
    // order.
    QStringList before = watchedPaths();
    if (!before.isEmpty())
        _fileWatcher.removePaths(before);
    for (const QString& path : std::as_const(_watchedDirPaths))
        _watchFolder(path);
    QStringList after = watchedPaths();
    before.sort();
    after.sort();
    return before != after;
}
