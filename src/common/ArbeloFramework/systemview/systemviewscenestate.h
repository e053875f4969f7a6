#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QQuickItem;
class SystemViewBaseGroupInstance;

// What the workspace's own items (the instance frames, their parts and the group contents) follow
// of the shown system view, beside the manager: the zoom of its workspace and whether a pan or
// zoom animation of it runs (both followed from the workspace of the manager's sceneItem), the
// area whose first-level instances are kept on screen (worked out from the manager's
// sceneViewport) and the group a drag moving over the view would drop into (given by its drop
// area). One object per process, for the framework's C++ only: QML reads what it needs through
// the frames and the view's drop area.
class SystemViewSceneState : public QObject
{
    Q_OBJECT
    // The zoom of the workspace (the items draw simpler looks when zoomed far out).
    Q_PROPERTY(double zoom READ zoom WRITE setzoom NOTIFY zoomChanged)
    // While a pan or zoom animation of the workspace runs: the instances make no new items then
    // (they show as blocks), and make them once it is over.
    Q_PROPERTY(bool animating READ animating WRITE setanimating NOTIFY animatingChanged)
    // The area whose first-level instances the workspace keeps on screen (s_cullAreaFor).
    Q_PROPERTY(QRectF cullArea READ cullArea NOTIFY cullAreaChanged)
    // The group that a drag moving over the workspace would drop into (null: the view's root or no
    // drag); its item is highlighted.
    Q_PROPERTY(SystemViewBaseGroupInstance* dropTargetGroup READ dropTargetGroup NOTIFY dropTargetGroupChanged)

public:
    static SystemViewSceneState* instance();

    double zoom() const { return _zoom; }
    // (a value that is not a positive number is ignored)
    void setzoom(double zoom);
    bool animating() const { return _animating; }
    void setanimating(bool animating);
    // Follows the workspace that holds the given scene item (its parent item): its zoom, and the
    // animations declared in it (any of them running). Null follows nothing and keeps the values.
    void followWorkspaceOf(QQuickItem* sceneItem);
    QRectF cullArea() const { return _cullArea; }
    // Follows the visible part of the scene (the manager's sceneViewport).
    void followViewport(const QRectF& viewport);
    SystemViewBaseGroupInstance* dropTargetGroup() const { return _dropTargetGroup.data(); }
    void setdropTargetGroup(SystemViewBaseGroupInstance* group);

    // The visible scene grown by half its size on each side and rounded out to a coarse grid
    // (steps of the largest power of 2 or 10 below a tenth of its extent), so that panning changes
    // it rarely; empty for an empty or infinite viewport.
    static QRectF s_cullAreaFor(const QRectF& viewport);

Q_SIGNALS:
    void zoomChanged();
    void animatingChanged();
    void cullAreaChanged();
    void dropTargetGroupChanged();

private Q_SLOTS:
    void _onWorkspaceZoomChanged();
    void _onWorkspaceAnimationChanged();

private:
    SystemViewSceneState() = default;

    QPointer<QObject> _workspace;
    QList<QMetaObject::Connection> _workspaceConnections;
    QList<QPointer<QObject>> _animations;

    double _zoom = 1.0;
    bool _animating = false;
    QRectF _cullArea;
    QPointer<SystemViewBaseGroupInstance> _dropTargetGroup;
};
