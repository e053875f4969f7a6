/*
 * Binds a QML engine to the window's lifetime and routes its quit and exit signals to close().
 * Both constructors share _init(), which needs the engine that the base class has set up. Every
 * accepted close ends in deleteLater(), so the window must be created with new.
 */
#include "ui/misc/arbeloapplicationwindow.h"

#include <QCloseEvent>
#include <QQmlEngine>

#include "ZkQuick.h"
#include "arbeloframework.h"

ArbeloApplicationWindow::ArbeloApplicationWindow(QWindow* parent)
    : DynamicApplicationWindow(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _init();
}

ArbeloApplicationWindow::ArbeloApplicationWindow(QQmlEngine* engine, QWindow* parent)
    : DynamicApplicationWindow(engine, parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _init();
}

ArbeloApplicationWindow::~ArbeloApplicationWindow()
{
    disconnect(_statusConnection);
}

void ArbeloApplicationWindow::_init()
{
    if (QQmlEngine* qmlEngine = engine()) {
        qmlEngine->setParent(this);
        // Drops receivers that an engine handed in already had; the queued connections below let
        // the calling script finish before the window closes.
        disconnect(qmlEngine, &QQmlEngine::quit, nullptr, nullptr);
        disconnect(qmlEngine, &QQmlEngine::exit, nullptr, nullptr);
        connect(qmlEngine, &QQmlEngine::quit, this, &ArbeloApplicationWindow::_onQtQuitOrExit, Qt::QueuedConnection);
        connect(qmlEngine, &QQmlEngine::exit, this, &ArbeloApplicationWindow::_onQtQuitOrExit, Qt::QueuedConnection);
        ZkQuick::initializeEngine(qmlEngine);
        ArbeloFramework::instance()->extendQmlEngine(qmlEngine);
    }
    _statusConnection = connect(this, &DynamicApplicationWindow::statusChanged, this, &ArbeloApplicationWindow::_onStatusChanged);
}

void ArbeloApplicationWindow::loadSource(const QUrl& url)
{
    setSource(url);
}

void ArbeloApplicationWindow::closeEvent(QCloseEvent* event)
{
    // The Quick window emits closing() first; QML may refuse the close there.
    DynamicApplicationWindow::closeEvent(event);
    if (event->isAccepted())
        deleteLater();
}

void ArbeloApplicationWindow::_onSourceLoaded()
{
}

void ArbeloApplicationWindow::_onStatusChanged(QQuickView::Status status)
{
    if (status == QQuickView::Ready)
        _onSourceLoaded();
}

void ArbeloApplicationWindow::_onQtQuitOrExit()
{
    // Set before close(), so closing() handlers can read it; it stays set if they refuse.
    _qtQuitOrExitRequested = true;
    close();
}

void ArbeloApplicationWindow::_onHotReloadClearingQml()
{
    QQmlEngine* qmlEngine = engine();
    if (qmlEngine == nullptr)
        return;
    setHeader(nullptr);
    setFooter(nullptr);
    setMenuBar(nullptr);
    // The root item and component must go before the caches are trimmed, since trimming drops only
    // types no longer in use.
    setSource(QUrl());
    qmlEngine->collectGarbage();
    qmlEngine->trimComponentCache();
    qmlEngine->clearComponentCache();
    qmlEngine->collectGarbage();
}

void ArbeloApplicationWindow::_onHotReloadReloaded()
{
    if (engine() == nullptr)
        return;
    // Kept in a copy because clearing empties source().
    const QUrl current = source();
    _onHotReloadClearingQml();
    setSource(current);
}

void ArbeloApplicationWindow::_onSystemWake()
{
}
