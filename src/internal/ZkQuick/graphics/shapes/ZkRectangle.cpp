#include "ZkRectangle.h"

#include "graphics/ZkGraphicsHelpers.h"

#include <cmath>

bool zkSetVertexColour(ZkAbstractShape* shape, QColor& stored, const QColor& value)
{
    if (stored == value)
        return false;
    stored = value;
    shape->updateGeometryNodes();
    return true;
}

bool zkSetFlatColour(ZkAbstractShape* shape, QColor& stored, const QColor& value)
{
    if (stored == value)
        return false;
    const bool visibilityChanges = (stored.alpha() == 0) != (value.alpha() == 0);
    stored = value;
    if (visibilityChanges)
        shape->updateMaterialsAndGeometryNodes();
    else
        shape->updateMaterials();
    return true;
}

ZkRectangle::ZkRectangle(QQuickItem* parent)
    : ZkAbstractRectangle(parent)
{
}

void ZkRectangle::setcolor(const QColor& color)
{
    if (zkSetFlatColour(this, _color, color))
        Q_EMIT colorChanged();
}

void ZkRectangle::updateMaterials()
{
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

void ZkSmoothShadingRectangle::settopLeftColor(const QColor& c)
{
    if (zkSetVertexColour(this, _topLeftColor, c))
        Q_EMIT topLeftColorChanged();
}

void ZkSmoothShadingRectangle::settopRightColor(const QColor& c)
{
    if (zkSetVertexColour(this, _topRightColor, c))
        Q_EMIT topRightColorChanged();
}

void ZkSmoothShadingRectangle::setbottomRightColor(const QColor& c)
{
    if (zkSetVertexColour(this, _bottomRightColor, c))
        Q_EMIT bottomRightColorChanged();
}

void ZkSmoothShadingRectangle::setbottomLeftColor(const QColor& c)
{
    if (zkSetVertexColour(this, _bottomLeftColor, c))
        Q_EMIT bottomLeftColorChanged();
}

QColor ZkSmoothShadingRectangle::_computeColorAtUV(double u, double v) const
{
    return ZkGraphicsHelpers::smoothQuadInterpolation(u, v, _topLeftColor, _topRightColor, _bottomRightColor,
                                                      _bottomLeftColor);
}

QColor ZkSmoothShadingRectangle::_computeColorAtXY(const QPointF& p) const
{
    const double u = std::abs(width()) <= 1e-12 ? 0.0 : p.x() / width();
    const double v = std::abs(height()) <= 1e-12 ? 0.0 : p.y() / height();
    return _computeColorAtUV(u, v);
}

QSGNode* ZkSmoothShadingRectangle::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return _paintSmooth(oldNode, _computeColorAtUV(0.5, 0.5),
                        [this](const QPointF& p) { return _computeColorAtXY(p); });
}
