#pragma once

#include <QFutureWatcher>
#include <QQuickItem>
#include <QRectF>
#include <QTransform>
#include <QUrl>
#include <memory>

class QSvgRenderer;

// One SVG file loaded once into Qt's SVG renderer, shared by raster SVG items and images:
// publishes the file's view box and answers questions about single elements (found leniently,
// see zkFindSvgRendererElement). The QML property svgFile loads on the calling thread;
// asyncSetSvgFile loads on Qt's global thread pool.
//
// A load in progress owns a reference to the renderer it fills: changing the file or destroying
// the cache meanwhile never frees that renderer under it, and the superseded result is dropped.
class ZkSvgFileCache : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl svgFile READ svgFile WRITE setsvgFile NOTIFY svgFileChanged)
    Q_PROPERTY(int viewboxX READ viewboxX NOTIFY viewboxXChanged)
    Q_PROPERTY(int viewboxY READ viewboxY NOTIFY viewboxYChanged)
    Q_PROPERTY(int viewboxWidth READ viewboxWidth NOTIFY viewboxWidthChanged)
    Q_PROPERTY(int viewboxHeight READ viewboxHeight NOTIFY viewboxHeightChanged)
    Q_PROPERTY(bool svgFileLoaded READ svgFileLoaded NOTIFY svgFileLoadedChanged)

public:
    explicit ZkSvgFileCache(QQuickItem* parent = nullptr);
    ~ZkSvgFileCache() override;

    QUrl svgFile() const { return _svgFile; }
    int viewboxX() const { return _viewboxX; }
    int viewboxY() const { return _viewboxY; }
    int viewboxWidth() const { return _viewboxWidth; }
    int viewboxHeight() const { return _viewboxHeight; }
    bool svgFileLoaded() const { return _svgFileLoaded; }

    // The current renderer or null; draw with it only while svgFileLoaded is true.
    QSvgRenderer* svgRenderer() const { return _svgRenderer.get(); }

    void setsvgFile(const QUrl& url) { _setSvgFile(url, false); }
    void blockingSetSvgFile(const QUrl& url) { _setSvgFile(url, false); }
    void asyncSetSvgFile(const QUrl& url) { _setSvgFile(url, true); }

public Q_SLOTS:
    // The second argument is ignored: a QML binding passes a value there to be evaluated again
    // whenever that value changes.
    bool elementExists(const QString& svgElementID, bool extraQMLargumentsForUpdates = false);
    QRectF boundsOnElement(const QString& svgElementID, bool extraQMLargumentsForUpdates = false);
    QTransform transformForElement(const QString& svgElementID, bool extraQMLargumentsForUpdates = false);
    // transformForElement re-expressed about the top-left corner of the element's bounds.
    QTransform qmlTransformForElement(const QString& svgElementID, bool extraQMLargumentsForUpdates = false);

Q_SIGNALS:
    void svgFileChanged();
    void viewboxXChanged();
    void viewboxYChanged();
    void viewboxWidthChanged();
    void viewboxHeightChanged();
    void svgFileLoadedChanged();

protected:
    void _setSvgFile(const QUrl& url, bool async);
    // Fills `renderer` from the file of `url` (on the calling thread); false on failure.
    static bool _loadSvgFile(QSvgRenderer* renderer, const QUrl& url);
    void _postLoadSvgFile(bool ok);
    QString _tryToFindElement(const QString& id);

private:
    void _setViewbox(int x, int y, int width, int height);
    void _setsvgFileLoaded(bool loaded);

    QUrl _svgFile;
    int _viewboxX = 0;
    int _viewboxY = 0;
    int _viewboxWidth = 1;
    int _viewboxHeight = 1;
    bool _svgFileLoaded = false;
    std::shared_ptr<QSvgRenderer> _svgRenderer;
    QFutureWatcher<bool>* _watcher = nullptr;
};
