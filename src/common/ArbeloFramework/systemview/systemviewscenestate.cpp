#include "systemview/systemviewscenestate.h"

#include <QQmlEngine>
#include <algorithm>
#include <cmath>

#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewbaseio.h"

SystemViewSceneState* SystemViewSceneState::instance()
{
    static SystemViewSceneState state;
    return &state;
}

SystemViewSceneState* SystemViewSceneState::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    SystemViewSceneState* state = instance();
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    return state;
}

void SystemViewSceneState::setzoom(double zoom)
{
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
    if (!(viewport.width() > 0) || !(viewport.height() > 0) || !std::isfinite(viewport.x())
        || !std::isfinite(viewport.y()) || !std::isfinite(viewport.width()) || !std::isfinite(viewport.height()))
        return {};
    auto step = [](double extent) {
        const double c = 0.1 * extent;
        return std::max({std::pow(2.0, std::floor(std::log2(c))), std::pow(10.0, std::floor(std::log10(c))), 1.0});
    };
    const QRectF grown = viewport.adjusted(-viewport.width() / 2, -viewport.height() / 2, viewport.width() / 2,
                                           viewport.height() / 2);
    const double sx = step(grown.width()), sy = step(grown.height());
    const double left = std::floor(grown.left() / sx) * sx, top = std::floor(grown.top() / sy) * sy;
    const double right = std::ceil(grown.right() / sx) * sx, bottom = std::ceil(grown.bottom() / sy) * sy;
    return {QPointF(left, top), QPointF(right, bottom)};
}

QPointF SystemViewSceneState::ioPosition(SystemViewBaseInstance* instance, SystemViewBaseIO* io) const
{
    if (!instance || !io)
        return {};
    return instance->getPaintPositionOfTriggerOrIO(io);
}

QPointF SystemViewSceneState::contentOrigin(SystemViewBaseGroupInstance* group) const
{
    if (!group)
        return {};
    return group->mapFromContentToParentContent(QPointF(0, 0)) - group->position();
}
