/*
 * Supplies colours to the painting inherited from ZkAbstractRectangle: one type hands over a
 * single colour, the other a centre colour plus a callback that colours a point by its position in
 * the item.
 */
#include "ZkRectangle.h"

#include "graphics/ZkGraphicsHelpers.h"

#include <cmath>

ZkRectangle::ZkRectangle(QQuickItem* parent)
    : ZkAbstractRectangle(parent)
{
}

void ZkRectangle::updateMaterials()
{
    // The flag is set even before the component is complete; just the repaint request is held
    // back.
    _needToUpdateMaterials = true;
    if (isComponentComplete())
        update();
}

void ZkRectangle::updateMaterialsAndGeometryNodes()
{
    _needToUpdateMaterials = true;
    _needToUpdateGeometryNodes = true;
    if (isComponentComplete())
        update();
}

QSGNode* ZkRectangle::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return _paintFlat(oldNode, _color);
}

ZkSmoothShadingRectangle::ZkSmoothShadingRectangle(QQuickItem* parent)
    : ZkAbstractRectangle(parent)
{
}





QColor ZkSmoothShadingRectangle::_computeColorAtUV(double u, double v) const
{
    return ZkGraphicsHelpers::smoothQuadInterpolation(u, v, _topLeftColor, _topRightColor, _bottomRightColor,
                                                      _bottomLeftColor);
}

QColor ZkSmoothShadingRectangle::_computeColorAtXY(const QPointF& p) const
{
    // A zero-sized side maps to 0 instead of dividing by zero. Points outside the item give values
    // outside 0 to 1: x = -2 at width 100 gives -0.02.
    const double u = std::abs(width()) <= 1e-12 ? 0.0 : p.x() / width();
    const double v = std::abs(height()) <= 1e-12 ? 0.0 : p.y() / height();
    return _computeColorAtUV(u, v);
}

QSGNode* ZkSmoothShadingRectangle::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return _paintSmooth(oldNode, _computeColorAtUV(0.5, 0.5),
                        [this](const QPointF& p) { return _computeColorAtXY(p); });
}
