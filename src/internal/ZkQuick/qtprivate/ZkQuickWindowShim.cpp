/*
 * Reads and stores a window's visualisation mode and tears down its scene graph, each a no-op or
 * empty for a null window.
 */
#include "ZkQuickWindowShim.h"

#include <QMetaObject>
#include <QQuickWindow>
#include <QtQuick/private/qquickwindow_p.h>

namespace ZkQuickWindowShim {

QByteArray visualizationMode(const QQuickWindow* window)
{
    return window ? QQuickWindowPrivate::get(window)->visualizationMode : QByteArray();
}

void setVisualizationMode(QQuickWindow* window, const QByteArray& mode)
{
    // Only stores the mode; cleanupSceneGraph is a separate call.
    if (window)
        QQuickWindowPrivate::get(window)->visualizationMode = mode;
}

void cleanupSceneGraph(QQuickWindow* window)
{
    // Invoked by name because the slot is private; the direct connection runs it on the calling
    // thread before returning.
    if (window)
        QMetaObject::invokeMethod(window, "cleanupSceneGraph", Qt::DirectConnection);
}

} // namespace ZkQuickWindowShim
