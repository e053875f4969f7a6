/*
 * Both constructors end in _init(), which takes over the engine and then listens to the view's
 * status. From there signals drive the view: Ready leads to _onSourceLoaded(), quit or exit to
 * close(), and a reload to unloading the source and setting it again.
 */
#include "ZkQuickView.h"

#include <QEvent>
#include <QQmlEngine>

#include "ZkQuick.h"
#include "utils/ZkQmlHotReloader.h"

ZkQuickView::ZkQuickView(QWindow* parent, bool hotReload)
    : QQuickView(parent)
    , _hotReload(hotReload)
{
    // Keeps the QML garbage collector from deleting the view once script gets hold of it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _init();
}

ZkQuickView::ZkQuickView(QQmlEngine* engine, QWindow* parent, bool hotReload)
    : QQuickView(engine, parent)
    , _hotReload(hotReload)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _init();
}

ZkQuickView::~ZkQuickView()
{
    disconnect(_statusConnection);
    if (_hotReload)
        disconnect(_hotReloadConnection);
}

void ZkQuickView::_init()
{
    if (QQmlEngine* qmlEngine = engine()) {
        qmlEngine->setParent(this);
        disconnect(qmlEngine, &QQmlEngine::quit, nullptr, nullptr);
        disconnect(qmlEngine, &QQmlEngine::exit, nullptr, nullptr);
        connect(qmlEngine, &QQmlEngine::quit, this, &ZkQuickView::_onQtQuitOrExit);
        connect(qmlEngine, &QQmlEngine::exit, this, &ZkQuickView::_onQtQuitOrExit);
        ZkQuick::initializeEngine(qmlEngine);
        if (_hotReload) {
            ZkQmlHotReloader* reloader = ZkQmlHotReloader::instance();
            _hotReloadConnection = connect(reloader, &ZkQmlHotReloader::reloaded, this, &ZkQuickView::_onHotReloadReloaded);
            qmlEngine->addUrlInterceptor(reloader);
        }
    }
    _statusConnection = connect(this, &QQuickView::statusChanged, this, &ZkQuickView::_onStatusChanged);
}

void ZkQuickView::loadSource(const QUrl& url)
{
    setSource(url);
}

void ZkQuickView::_onSourceLoaded()
{
}

bool ZkQuickView::event(QEvent* event)
{
    // The base class goes first, since a closing handler in QML can still refuse the event.
    // Deletion is deferred because the event is still being delivered to this object.
    const bool result = QQuickView::event(event);
    if (event->type() == QEvent::Close && event->isAccepted())
        deleteLater();
    return result;
}

void ZkQuickView::_onStatusChanged(QQuickView::Status status)
{
    if (status == QQuickView::Ready)
        _onSourceLoaded();
}

void ZkQuickView::_onQtQuitOrExit()
{
    close();
}

void ZkQuickView::_onHotReloadClearingQml()
{
    QQmlEngine* qmlEngine = engine();
    if (!qmlEngine)
        return;
    // The root object goes first, since trimming spares component types still in use. The second
    // collection takes what the caches were still holding.
    setSource(QUrl());
    qmlEngine->collectGarbage();
    qmlEngine->trimComponentCache();
    qmlEngine->clearComponentCache();
    qmlEngine->collectGarbage();
}

void ZkQuickView::_onHotReloadReloaded()
{
    if (!engine())
        return;
    // Copied before the unload, which leaves source() empty.
    const QUrl current = source();
    _onHotReloadClearingQml();
    setSource(current);
}
