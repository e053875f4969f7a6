/*
 * Loads an SVG file into a QSvgRenderer, publishes its view box and answers questions about its
 * elements. _setSvgFile drops the previous renderer and runs _loadSvgFile either directly or on
 * the thread pool; _postLoadSvgFile then turns the outcome into properties and signals. The
 * element queries resolve IDs through _tryToFindElement and test _svgFileLoaded as well as the
 * pointer, because _svgRenderer is already set while a pool thread is still filling it.
 */
#include "ZkSvgFileCache.h"

#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include "ZkQuickGeneral.h"
#include "graphics/svg/ZkSvgRendererLookup.h"
#include "graphics/svg/ZkSvgUtils.h"

namespace {

// Renderers may lose their last reference on a pool thread: they are then deleted on their own.
void deleteRenderer(QSvgRenderer* renderer)
{
    // A QObject has to be destroyed in the thread it lives in, so from elsewhere the deletion is
    // posted to that thread's event loop.
    if (renderer->thread() == QThread::currentThread())
        delete renderer;
    else
        renderer->deleteLater();
}

} // namespace

ZkSvgFileCache::ZkSvgFileCache(QQuickItem* parent)
    : QQuickItem(parent)
{
}

ZkSvgFileCache::~ZkSvgFileCache()
{
    // The watcher is a child and goes with the cache; a task still running keeps its renderer
    // through the pointer it captured.
    if (_watcher)
        disconnect(_watcher, nullptr, this, nullptr);
}

// Each value is stored and signalled on its own, so a handler of viewboxXChanged can still read
// the old width. Going from 0 0 1 1 to 0 0 24 24 emits only the width and height signals.
void ZkSvgFileCache::_setViewbox(int x, int y, int width, int height)
{
    if (_viewboxX != x) {
        _viewboxX = x;
        Q_EMIT viewboxXChanged();
    }
    if (_viewboxY != y) {
        _viewboxY = y;
        Q_EMIT viewboxYChanged();
    }
    if (_viewboxWidth != width) {
        _viewboxWidth = width;
        Q_EMIT viewboxWidthChanged();
    }
    if (_viewboxHeight != height) {
        _viewboxHeight = height;
        Q_EMIT viewboxHeightChanged();
    }
}

void ZkSvgFileCache::_setsvgFileLoaded(bool loaded)
{
    if (_svgFileLoaded == loaded)
        return;
    _svgFileLoaded = loaded;
    Q_EMIT svgFileLoadedChanged();
}

void ZkSvgFileCache::_setSvgFile(const QUrl& url, bool async)
{
    // Setting the same URL again does nothing, even after a failed load; to reread a file, another
    // URL has to be set in between.
    if (url == _svgFile)
        return;
    // A running load keeps its own reference to the renderer; its result is dropped.
    if (_watcher) {
        disconnect(_watcher, nullptr, this, nullptr);
        _watcher->deleteLater();
        _watcher = nullptr;
    }
    _svgRenderer.reset();
    _svgFile = url;
    _setsvgFileLoaded(false);

    if (url.isValid()) {
        std::shared_ptr<QSvgRenderer> renderer(new QSvgRenderer, &deleteRenderer);
        _svgRenderer = renderer;
        if (!async) {
            _postLoadSvgFile(_loadSvgFile(renderer.get(), url));
            return;
        }
        // No animation timer: it would be started from the pool thread.
        renderer->setFramesPerSecond(0);
        auto* watcher = new QFutureWatcher<bool>(this);
        _watcher = watcher;
        QSvgRenderer* expected = renderer.get();
        // Connected before setFuture, so that a load that ends at once is still noticed.
        // `expected` is only compared, never dereferenced.
        connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, expected] {
            const bool ok = watcher->future().result();
            disconnect(watcher, nullptr, this, nullptr);
            watcher->deleteLater();
            if (_watcher != watcher)
                return;
            _watcher = nullptr;
            if (_svgRenderer.get() == expected)
                _postLoadSvgFile(ok);
        });
        watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                             [renderer, url] { return _loadSvgFile(renderer.get(), url); }));
        return;
    }
    _setViewbox(0, 0, 1, 1);
    if (!url.isEmpty())
        qCWarning(ZkQuickGeneral) << "ZkSvgFileCache warning: invalid URL" << url.toString();
    Q_EMIT svgFileChanged();
}

// Touches nothing but its arguments, which is what lets it run on a pool thread while the cache
// lives on.
bool ZkSvgFileCache::_loadSvgFile(QSvgRenderer* renderer, const QUrl& url)
{
    if (!renderer || !url.isValid())
        return false;
    const QString path = zkSvgUrlToPath(url);
    const QString tooLarge = ZkSvgUtils::checkFileSize(path);
    if (!tooLarge.isEmpty()) {
        qCWarning(ZkQuickGeneral) << "ZkSvgFileCache warning: can not read" << url.toString() << "-" << tooLarge;
        return false;
    }
    return renderer->load(path);
}

// The view box is set before the loaded flag, and svgFileChanged comes last, so handlers of either
// signal read the new box. On failure the flag needs no reset: _setSvgFile has already cleared it.
void ZkSvgFileCache::_postLoadSvgFile(bool ok)
{
    if (ok && _svgRenderer) {
        const QRect box = _svgRenderer->viewBox();
        _setViewbox(box.x(), box.y(), box.width(), box.height());
        _setsvgFileLoaded(true);
    } else {
        _svgRenderer.reset();
        _setViewbox(0, 0, 1, 1);
        qCWarning(ZkQuickGeneral) << "ZkSvgFileCache warning: failed to parse file" << _svgFile.toString();
    }
    Q_EMIT svgFileChanged();
}

// Returns the ID under which the renderer knows the element, which can differ from the one asked
// for, so callers must pass on this result and not their own argument. Empty means not found or
// not loaded.
QString ZkSvgFileCache::_tryToFindElement(const QString& id)
{
    if (id.isEmpty() || !_svgFileLoaded || !_svgRenderer)
        return QString();
    bool viaIllustratorForm = false;
    const QString found = zkFindSvgRendererElement(_svgRenderer.get(), id, true, &viaIllustratorForm);
    if (viaIllustratorForm)
        qCWarning(ZkQuickGeneral) << "QString ZkSvgFileCache::_tryToFindElement(const QString &)" << "warning: ID (" << id
                                  << ") is an invalid SVG ID. Please rename this element in your Illustrator file to "
                                     "avoid useless computation";
    return found;
}

bool ZkSvgFileCache::elementExists(const QString& svgElementID, bool)
{
    return !_tryToFindElement(svgElementID).isEmpty();
}

QRectF ZkSvgFileCache::boundsOnElement(const QString& svgElementID, bool)
{
    // Without a loaded file the answer is an empty rectangle and no warning, so bindings evaluated
    // during a load stay quiet.
    if (svgElementID.isEmpty() || !_svgFileLoaded || !_svgRenderer)
        return QRectF();
    const QString found = _tryToFindElement(svgElementID);
    if (found.isEmpty()) {
        qCWarning(ZkQuickGeneral) << "ZkSvgFileCache::boundsOnElement warning: element" << svgElementID
                                  << "does not exist in SVG" << _svgFile.toString();
        return QRectF();
    }
    return _svgRenderer->boundsOnElement(found);
}

QTransform ZkSvgFileCache::transformForElement(const QString& svgElementID, bool)
{
    if (svgElementID.isEmpty() || !_svgFileLoaded || !_svgRenderer)
        return QTransform();
    const QString found = _tryToFindElement(svgElementID);
    if (found.isEmpty()) {
        qCWarning(ZkQuickGeneral) << "ZkSvgFileCache::transformForElement warning: element" << svgElementID
                                  << "does not exist in SVG" << _svgFile.toString();
        return QTransform();
    }
    return _svgRenderer->transformForElement(found);
}

QTransform ZkSvgFileCache::qmlTransformForElement(const QString& svgElementID, bool)
{
    if (!_svgFileLoaded || !_svgRenderer)
        return QTransform();
    const QString found = _tryToFindElement(svgElementID);
    if (found.isEmpty()) {
        qCWarning(ZkQuickGeneral) << "ZkSvgFileCache::qmlTransformForElement warning: element" << svgElementID
                                  << "does not exist in SVG" << _svgFile.toString();
        return QTransform();
    }
    const QTransform t = _svgRenderer->transformForElement(found);
    const QPointF corner = _svgRenderer->boundsOnElement(found).topLeft();
    if (std::abs(corner.x()) <= 1e-12 && std::abs(corner.y()) <= 1e-12)
        return t;
    // QTransform products apply from left to right: a point relative to the corner is moved to
    // document coordinates, transformed and moved back. With the corner at (10, 20) and t scaling
    // by 2, (0, 0) becomes (10, 20), then (20, 40), then (10, 20). For a corner at the origin both
    // shifts are identities, hence the shortcut above.
    return QTransform::fromTranslate(corner.x(), corner.y()) * t * QTransform::fromTranslate(-corner.x(), -corner.y());
}
