#pragma once

#include <QByteArray>

class QQuickWindow;

// Private side of QQuickWindow (Qt 6.4). The scene-graph visualisation mode ("batches", "clip",
// "changes", "overdraw" or empty) lives in QQuickWindowPrivate::visualizationMode; the batch
// renderer reads it only when it is created, so a new mode needs the scene graph rebuilt
// (QQuickWindow's private slot cleanupSceneGraph). Newer Qt keeps the same field and slot; 6.4
// has no public setter for either.
namespace ZkQuickWindowShim {

QByteArray visualizationMode(const QQuickWindow* window);
void setVisualizationMode(QQuickWindow* window, const QByteArray& mode);
// Releases the window's scene graph and renderer now (to be called on the render thread as the
// window starts to synchronise, when no frame uses them and the GUI thread waits); the
// synchronisation builds them again.
void cleanupSceneGraph(QQuickWindow* window);

} // namespace ZkQuickWindowShim
