#pragma once

#include <QFileSelector>
#include <QFileSystemWatcher>
#include <QObject>
#include <QQmlAbstractUrlInterceptor>
#include <QSet>
#include <QStringList>
#include <QUrl>

class QJSEngine;
class QQmlEngine;

// Hot reloading of QML files, images and fonts while developing. While running it is a URL
// interceptor of its engine: a resource URL ("qrc:") with a counterpart file in one of the
// local source roots is redirected to that file. It watches the given folders recursively; a
// changed file, or a changed set of files, clears the engine's caches and announces a reload
// (`clearingQml`, then `reloaded`), so that views drop their content and load it again.
//
// Only files inside the configured roots are ever read in place of a resource: a resource path
// that would lead out of a root (through "..") keeps its resource URL. Only the configured
// folders (and what lies below them) are watched.
class ZkQmlHotReloader : public QObject, public QQmlAbstractUrlInterceptor
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)

public:
    static const QStringList _WATCHED_EXTENSIONS;

    explicit ZkQmlHotReloader(QObject* parent = nullptr);
    ~ZkQmlHotReloader() override;

    static ZkQmlHotReloader* instance();
    static ZkQmlHotReloader* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QUrl url() const { return _url; }
    bool isRunning() const { return _isRunning; }
    QQmlEngine* engine() const { return _engine; }
    QStringList rootDirPaths() const { return _rootDirPaths; }
    QStringList watchedDirPaths() const { return _watchedDirPaths; }
    QStringList qrcQmlModulePrefixes() const { return _qrcQmlModulePrefixes; }
    // Files and folders watched now.
    QStringList watchedPaths() const;

    void setengine(QQmlEngine* engine);
    void seturl(const QUrl& url);
    void addRootDirPath(const QString& path);
    void watchDirPath(const QString& path);
    void addQrcQmlModulePrefix(const QString& prefix);
    void setExtraSelectors(const QStringList& selectors);
    void excludeUrl(const QUrl& url);

    QUrl intercept(const QUrl& url, QQmlAbstractUrlInterceptor::DataType type) override;

public Q_SLOTS:
    void start();
    void stop();
    void reload();

Q_SIGNALS:
    void urlChanged();
    void isRunningChanged();
    void clearingQml();
    void reloaded();

protected Q_SLOTS:
    void _onFileChanged();
    void _onDirectoryChanged(const QString& path);
    void _onEngineDestroyed();

private:
    QUrl _localCounterpart(const QString& resourcePath) const;
    bool _rebuildWatchList();
    void _watchFolder(const QString& path);

    QUrl _url;
    bool _isRunning = false;
    QFileSystemWatcher _fileWatcher;
    QStringList _rootDirPaths;
    QStringList _watchedDirPaths;
    QStringList _qrcQmlModulePrefixes;
    QSet<QUrl> _excludedUrls;
    QFileSelector _fileSelector;
    QQmlEngine* _engine = nullptr;
    QMetaObject::Connection _engineConnection;
};
