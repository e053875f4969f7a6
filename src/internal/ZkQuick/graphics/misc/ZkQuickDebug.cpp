/*
 * Carries a mode change from the GUI thread to the render thread and back. The setter stores the
 * value and arms the connection, the slot on the render thread compares the modes and switches,
 * and a queued call returns to the GUI thread. Each step looks the window up through parent()
 * again, so an object attached to something else merely stores its mode.
 */
#include "ZkQuickDebug.h"

#include <QDebug>
#include <QMutexLocker>
#include <QQuickWindow>
#include <QtQml/qqmlinfo.h>

#include "qtprivate/ZkQuickWindowShim.h"

ZkQuickDebug::ZkQuickDebug(QObject* parent)
    : QObject(parent)
{
    _updateVisualizationMode();
}

ZkQuickDebug::~ZkQuickDebug()
{
    // Waits for a slot still running on the render thread. The locker is released at the end of
    // this body, before the mutex member is destroyed.
    QMutexLocker locker(&_mutex);
    disconnect(_pendingConnection);
}

ZkQuickDebug* ZkQuickDebug::qmlAttachedProperties(QObject* object)
{
    if (!qobject_cast<QQuickWindow*>(object))
        qmlWarning(object) << "warning: ZkQuickInspector must be attached to a Window";
    return new ZkQuickDebug(object);
}

QByteArray ZkQuickDebug::_visualizationModeToByteArray(ZkQuickDebugVisualizationMode::Value value)
{
    switch (value) {
    case ZkQuickDebugVisualizationMode::Batches:
        return QByteArrayLiteral("batches");
    case ZkQuickDebugVisualizationMode::Clipping:
        return QByteArrayLiteral("clip");
    case ZkQuickDebugVisualizationMode::Changes:
        return QByteArrayLiteral("changes");
    case ZkQuickDebugVisualizationMode::Overdraw:
        return QByteArrayLiteral("overdraw");
    case ZkQuickDebugVisualizationMode::Normal:
        break;
    }
    return {};
}

void ZkQuickDebug::setvisualizationMode(ZkQuickDebugVisualizationMode::Value value)
{
    {
        QMutexLocker locker(&_mutex); // the render thread reads the mode
        if (value == _visualizationMode)
            return;
        _visualizationMode = value;
    }
    // Called outside the block above: it locks the same mutex, and QMutex is not recursive, so
    // holding the lock here would deadlock.
    _updateVisualizationMode();
    Q_EMIT visualizationModeChanged();
}

void ZkQuickDebug::_updateVisualizationMode()
{
    QMutexLocker locker(&_mutex);
    auto* window = qobject_cast<QQuickWindow*>(parent());
    if (!window)
        return;
    // Two changes before one synchronisation leave a single connection, so the slot runs once and
    // reads the latest mode.
    if (_pendingConnection)
        disconnect(_pendingConnection);
    // At the start of the next synchronisation: the previous frame is over (the scene graph cannot
    // go while a frame still uses it) and the GUI thread waits until it ends.
    _pendingConnection =
        connect(window, &QQuickWindow::beforeSynchronizing, this, &ZkQuickDebug::_applyVisualizationMode, Qt::DirectConnection);
    // An idle window renders no frame by itself, so without this request the synchronisation might
    // not come.
    QMetaObject::invokeMethod(window, "update", Qt::QueuedConnection);
}

void ZkQuickDebug::_applyVisualizationMode()
{
    QMutexLocker locker(&_mutex);
    // Dropped before the checks, so that the early returns also end the one-shot connection.
    disconnect(_pendingConnection);
    auto* window = qobject_cast<QQuickWindow*>(parent());
    if (!window)
        return;
    const QByteArray mode = _visualizationModeToByteArray(_visualizationMode);
    if (mode == ZkQuickWindowShim::visualizationMode(window))
        return;
    ZkQuickWindowShim::cleanupSceneGraph(window);
    qDebug() << "Set rendering mode" << mode;
    ZkQuickWindowShim::setVisualizationMode(window, mode);
    QMetaObject::invokeMethod(this, &ZkQuickDebug::_applyVisualizationModeFinished, Qt::QueuedConnection);
}

void ZkQuickDebug::_applyVisualizationModeFinished()
{
    QMutexLocker locker(&_mutex);
    if (auto* window = qobject_cast<QQuickWindow*>(parent()))
        window->update();
}
