#include "ZkTriangles.h"

#include "ZkRectangle.h"
#include "ZkShapeNodes.h"

#include <algorithm>
#include <cmath>

ZkAbstractTriangleBase::ZkAbstractTriangleBase(QQuickItem* parent)
    : ZkAbstractShape(parent)
{
}

void ZkAbstractTriangleBase::_computeTriangle(const QList<QPointF>& corners)
{
    _vertices = corners;
    _path.moveTo(corners[0]);
    _path.lineTo(corners[1]);
    _path.lineTo(corners[2]);
    _path.closeSubpath();
    const QList<QPointF> closed = {corners[0], corners[1], corners[2], corners[0]};
    if (antialiasing()) {
        _fillAntialiasingVertices =
            ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(closed, ANTIALIASING_RADIUS, true);
    }
    const double F = _fuzzyRadiusValue;
    const bool hasArea = std::abs(width()) > zkGeometryEpsilon && std::abs(height()) > zkGeometryEpsilon;
    if (std::abs(F) > zkGeometryEpsilon) {
        if (F >= 0)
            _fuzzyVertices = ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(closed, F, true);
        else if (hasArea)
            _fuzzyVertices = ZkTriangulationHelpers::computeVerticesForInteriorOffsetContour(closed, -F, true);
    }
}

void ZkAbstractTriangleBase::setfuzzyColor(const QColor& color)
{
    if (zkSetVertexColour(this, _fuzzyColor, color))
        Q_EMIT fuzzyColorChanged();
}

void ZkAbstractTriangleBase::setfuzzyRadius(double radius)
{
    if (zkStore(_fuzzyRadiusValue, radius)) {
        needToComputeVertices();
        Q_EMIT fuzzyRadiusChanged();
    }
}

QSGNode* ZkAbstractTriangleBase::_paintFlat(QSGNode* oldNode, const QColor& color, const QColor& fuzzyColor,
                                            double fuzzyRadius)
{
    ZkFlatShapePaint paint;
    paint.color = color;
    paint.antialiasing = antialiasing();
    paint.fuzzyRadius = fuzzyRadius;
    paint.fuzzyColor = fuzzyColor;
    paint.fillTriangles = &_vertices;
    paint.fillBand = &_fillAntialiasingVertices;
    paint.fuzzy = &_fuzzyVertices;
    return zkPaintFlatShape(oldNode, _needToUpdateMaterials, _needToUpdateGeometryNodes, paint);
}

// Clears the lists; false when nothing is to be drawn (no area and no outer fuzzy band).
static bool startTriangle(ZkAbstractTriangleBase*, QList<QPointF>& vertices, ZkBandVertices& band,
                          ZkBandVertices& fuzzy, QPainterPath& path, double w, double h, double fuzzyRadius)
{
    vertices.clear();
    band.clear();
    fuzzy.clear();
    path = QPainterPath();
    const bool hasArea = std::abs(w) > zkGeometryEpsilon && std::abs(h) > zkGeometryEpsilon;
    return hasArea || fuzzyRadius > 0;
}

ZkAbstractIsoscelesTriangle::ZkAbstractIsoscelesTriangle(QQuickItem* parent)
    : ZkAbstractTriangleBase(parent)
{
}

void ZkAbstractIsoscelesTriangle::settipPosition(Qt::Edge edge)
{
    if (_tipPosition == edge)
        return;
    _tipPosition = edge;
    needToComputeVertices();
    Q_EMIT tipPositionChanged();
}

void ZkAbstractIsoscelesTriangle::_computeVertices()
{
    const double w = width(), h = height();
    if (!startTriangle(this, _vertices, _fillAntialiasingVertices, _fuzzyVertices, _path, w, h, _fuzzyRadiusValue))
        return;
    switch (_tipPosition) {
    case Qt::TopEdge: _computeTriangle({{0, h}, {w, h}, {w / 2, 0}}); break;
    case Qt::LeftEdge: _computeTriangle({{w, 0}, {w, h}, {0, h / 2}}); break;
    case Qt::BottomEdge: _computeTriangle({{0, 0}, {w, 0}, {w / 2, h}}); break;
    default: _computeTriangle({{0, 0}, {0, h}, {w, h / 2}}); break;
    }
}

ZkAbstractRightTriangle::ZkAbstractRightTriangle(QQuickItem* parent)
    : ZkAbstractTriangleBase(parent)
{
}

void ZkAbstractRightTriangle::setrightAnglePosition(ZkCornerPosition::Value position)
{
    if (_rightAnglePosition == position)
        return;
    _rightAnglePosition = position;
    needToComputeVertices();
    Q_EMIT rightAnglePositionChanged();
}

void ZkAbstractRightTriangle::_computeVertices()
{
    const double w = width(), h = height();
    if (!startTriangle(this, _vertices, _fillAntialiasingVertices, _fuzzyVertices, _path, w, h, _fuzzyRadiusValue))
        return;
    switch (_rightAnglePosition) {
    case ZkCornerPosition::TopLeftCorner: _computeTriangle({{0, 0}, {w, 0}, {0, h}}); break;
    case ZkCornerPosition::TopRightCorner: _computeTriangle({{0, 0}, {w, 0}, {w, h}}); break;
    case ZkCornerPosition::BottomRightCorner: _computeTriangle({{w, 0}, {w, h}, {0, h}}); break;
    default: _computeTriangle({{0, 0}, {w, h}, {0, h}}); break;
    }
}

ZkIsoscelesTriangle::ZkIsoscelesTriangle(QQuickItem* parent)
    : ZkAbstractIsoscelesTriangle(parent)
{
}

QSGNode* ZkIsoscelesTriangle::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return _paintFlat(oldNode, _color, _fuzzyColor, _fuzzyRadiusValue);
}

ZkRightTriangle::ZkRightTriangle(QQuickItem* parent)
    : ZkAbstractRightTriangle(parent)
{
}

QSGNode* ZkRightTriangle::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return _paintFlat(oldNode, _color, _fuzzyColor, _fuzzyRadiusValue);
}

ZkSmoothShadingRightTriangle::ZkSmoothShadingRightTriangle(QQuickItem* parent)
    : ZkAbstractRightTriangle(parent)
{
}






QColor ZkSmoothShadingRightTriangle::_computeColorAtXY(const QPointF& p) const
{
    const double w = width(), h = height();
    QPointF p0, p1, p2;
    QColor c0, c1, c2;
    switch (_rightAnglePosition) {
    case ZkCornerPosition::TopLeftCorner:
        p0 = {0, 0}, c0 = _topLeftColor, p1 = {0, h}, c1 = _bottomLeftColor, p2 = {w, 0}, c2 = _topRightColor;
        break;
    case ZkCornerPosition::TopRightCorner:
        p0 = {0, 0}, c0 = _topLeftColor, p1 = {w, h}, c1 = _bottomRightColor, p2 = {w, 0}, c2 = _topRightColor;
        break;
    case ZkCornerPosition::BottomRightCorner:
        p0 = {w, 0}, c0 = _topRightColor, p1 = {0, h}, c1 = _bottomLeftColor, p2 = {w, h}, c2 = _bottomRightColor;
        break;
    default:
        p0 = {0, 0}, c0 = _topLeftColor, p1 = {0, h}, c1 = _bottomLeftColor, p2 = {w, h}, c2 = _bottomRightColor;
        break;
    }
    const float e1x = float(p1.x() - p0.x()), e1y = float(p1.y() - p0.y());
    const float e2x = float(p2.x() - p0.x()), e2y = float(p2.y() - p0.y());
    const float qx = float(p.x() - p0.x()), qy = float(p.y() - p0.y());
    const double d11 = e1x * e1x + e1y * e1y, d12 = e1x * e2x + e1y * e2y, d22 = e2x * e2x + e2y * e2y;
    const double dq1 = qx * e1x + qy * e1y, dq2 = qx * e2x + qy * e2y;
    const double denom = d11 * d22 - d12 * d12;
    double w1 = 0, w2 = 0;
    if (std::abs(denom) > 1e-12) {
        w1 = (d22 * dq1 - d12 * dq2) / denom;
        w2 = (d11 * dq2 - d12 * dq1) / denom;
    }
    const double w0 = 1 - w1 - w2;
    auto channel = [&](int (QColor::*component)() const) {
        return std::min(255, qRound(w0 * (c0.*component)() + w1 * (c1.*component)() + w2 * (c2.*component)()));
    };
    const int r = channel(&QColor::red), g = channel(&QColor::green), b = channel(&QColor::blue),
              a = channel(&QColor::alpha);
    if (r < 0 || g < 0 || b < 0 || a < 0)
        return QColor(); // outside the triangle: reads as fully transparent when drawn
    return QColor(r, g, b, a);
}

QSGNode* ZkSmoothShadingRightTriangle::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    ZkSmoothShapePaint paint;
    paint.antialiasing = antialiasing();
    paint.fuzzyRadius = _fuzzyRadiusValue;
    paint.fuzzyColor = _fuzzyColor;
    paint.fillTriangles = &_vertices;
    paint.fillBand = &_fillAntialiasingVertices;
    paint.fuzzy = &_fuzzyVertices;
    paint.colorAt = [this](const QPointF& p) { return _computeColorAtXY(p); };
    return zkPaintSmoothShape(oldNode, _needToUpdateGeometryNodes, paint);
}
