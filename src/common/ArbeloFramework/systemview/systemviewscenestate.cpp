/*
 * Mirrors the state of the shown workspace into one shared object and signals only real changes.
 * Following a workspace connects its zoom and the running flags of its animations to two private
 * slots, which read the current values back and pass them to the setters. The viewport and the
 * drop target are pushed in by callers instead.
 */
#include "systemview/systemviewscenestate.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickItem>
#include <algorithm>
#include <cmath>

#include "document/system/systemviewbasegroupinstance.h"

SystemViewSceneState* SystemViewSceneState::instance()
{
    static SystemViewSceneState state;
    return &state;
}

namespace {

// Whether the object is a Qt Quick animation (its class or one of its bases is QML's abstract
// animation).
bool isAnimation(const QObject* object)
{
    // Matches by class name along the whole inheritance chain, since the animation base class is
    // not part of Qt's public API.
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), "QQuickAbstractAnimation") == 0)
            return true;
    }
    return false;
}

} // namespace

// The animations are collected once, when the workspace changes; a repeated call with the same
// workspace returns early and does not search again.
void SystemViewSceneState::followWorkspaceOf(QQuickItem* sceneItem)
{
    QObject* workspace = sceneItem ? sceneItem->parentItem() : nullptr;
    if (workspace == _workspace)
        return;
    // Without this the previous workspace would go on driving the zoom and the animation flag.
    for (const QMetaObject::Connection& connection : std::as_const(_workspaceConnections))
        QObject::disconnect(connection);
    _workspaceConnections.clear();
    _animations.clear();
    _workspace = workspace;
    if (!workspace)
        return;
    const QMetaObject* meta = workspace->metaObject();
    // A missing property gives index -1 and an invalid QMetaProperty, so nothing is connected.
    const QMetaProperty zoom = meta->property(meta->indexOfProperty("zoom"));
    // The slot is looked up by its signature text, so renaming it means changing this string too.
    const QMetaMethod onZoom = staticMetaObject.method(staticMetaObject.indexOfSlot("_onWorkspaceZoomChanged()"));
    if (zoom.isValid() && zoom.hasNotifySignal())
        _workspaceConnections << QObject::connect(workspace, zoom.notifySignal(), this, onZoom);
    // (The workspace animates the moves of its content with behaviours declared in it.)
    const QMetaMethod onAnimation =
        staticMetaObject.method(staticMetaObject.indexOfSlot("_onWorkspaceAnimationChanged()"));
    const QList<QObject*> objects = workspace->findChildren<QObject*>();
    for (QObject* object : objects) {
        if (!isAnimation(object))
            continue;
        const QMetaProperty running = object->metaObject()->property(object->metaObject()->indexOfProperty("running"));
        if (!running.isValid() || !running.hasNotifySignal())
            continue;
        _animations << object;
        _workspaceConnections << QObject::connect(object, running.notifySignal(), this, onAnimation);
    }
    // Notify signals report later changes only, so the current values are read once here.
    _onWorkspaceZoomChanged();
    _onWorkspaceAnimationChanged();
}

void SystemViewSceneState::_onWorkspaceZoomChanged()
{
    if (_workspace)
        setzoom(_workspace->property("zoom").toDouble());
}

void SystemViewSceneState::_onWorkspaceAnimationChanged()
{
    // Recomputed over all animations: when one stops while another still runs, the flag stays
    // true.
    bool running = false;
    for (const QPointer<QObject>& animation : std::as_const(_animations)) {
        if (animation && animation->property("running").toBool())
            running = true;
    }
    setanimating(running);
}

void SystemViewSceneState::setzoom(double zoom)
{
    // A workspace without a zoom reads as 0 and is dropped here. Excluding zero also matters to
    // qFuzzyCompare, whose tolerance is relative.
    if (!std::isfinite(zoom) || zoom <= 0 || qFuzzyCompare(zoom, _zoom))
        return;
    _zoom = zoom;
    Q_EMIT zoomChanged();
}

void SystemViewSceneState::setanimating(bool animating)
{
    if (animating == _animating)
        return;
    _animating = animating;
    Q_EMIT animatingChanged();
}

void SystemViewSceneState::followViewport(const QRectF& viewport)
{
    // Small pans usually round to the same area and end at the comparison below without a signal.
    const QRectF cull = s_cullAreaFor(viewport);
    if (cull == _cullArea)
        return;
    _cullArea = cull;
    Q_EMIT cullAreaChanged();
}

void SystemViewSceneState::setdropTargetGroup(SystemViewBaseGroupInstance* group)
{
    if (group == _dropTargetGroup)
        return;
    _dropTargetGroup = group;
    Q_EMIT dropTargetGroupChanged();
}

QRectF SystemViewSceneState::s_cullAreaFor(const QRectF& viewport)
{
    // The negated comparisons also reject NaN sizes, which would pass a plain "<= 0" test.
    if (!(viewport.width() > 0) || !(viewport.height() > 0) || !std::isfinite(viewport.x())
        || !std::isfinite(viewport.y()) || !std::isfinite(viewport.width()) || !std::isfinite(viewport.height()))
        return {};
    // An extent of 1800 gives c = 180 and the step max(128, 100, 1) = 128; 1200 gives max(64, 100,
    // 1) = 100. The floor of 1 keeps tiny extents from getting fractional steps.
    auto step = [](double extent) {
        const double c = 0.1 * extent;
        return std::max({std::pow(2.0, std::floor(std::log2(c))), std::pow(10.0, std::floor(std::log10(c))), 1.0});
    };
    const QRectF grown = viewport.adjusted(-viewport.width() / 2, -viewport.height() / 2, viewport.width() / 2,
                                           viewport.height() / 2);
    const double sx = step(grown.width()), sy = step(grown.height());
    // Rounds outwards, so the result never cuts into the grown area. A 900 by 600 viewport at the
    // origin grows to (-450, -300)–(1350, 900) and becomes (-512, -300)–(1408, 900).
    const double left = std::floor(grown.left() / sx) * sx, top = std::floor(grown.top() / sy) * sy;
    const double right = std::ceil(grown.right() / sx) * sx, bottom = std::ceil(grown.bottom() / sy) * sy;
    return {QPointF(left, top), QPointF(right, bottom)};
}
