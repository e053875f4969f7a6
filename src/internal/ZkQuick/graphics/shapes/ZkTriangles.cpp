/*
 * Computes and paints triangle items. The setters store a new tip edge or right-angle corner and
 * ask for new vertices, and _computeVertices turns the item's width and height into three corners.
 * From three such corners zkComputeTriangle derives the fill, the antialiasing band, the soft band
 * and the path. Painting reads the stored lists: the flat triangles go through
 * zkPaintFlatTriangle, the smooth one through zkPaintSmoothShape with a colour worked out from
 * each vertex position.
 */
#include "ZkTriangles.h"

#include "ZkRectangle.h"
#include "ZkShapeNodes.h"

#include <algorithm>
#include <cmath>

void zkComputeTriangle(const ZkAbstractShape* shape, const QList<QPointF>& corners, double fuzzyRadius,
                       QList<QPointF>& vertices, ZkBandVertices& fillAntialiasingVertices,
                       ZkBandVertices& fuzzyVertices, QPainterPath& path)
{
    // Cleared before the early return, so a shape that shrinks to nothing doesn't keep its old
    // geometry.
    vertices.clear();
    fillAntialiasingVertices.clear();
    fuzzyVertices.clear();
    path = QPainterPath();
    const bool hasArea =
        std::abs(shape->width()) > zkGeometryEpsilon && std::abs(shape->height()) > zkGeometryEpsilon;
    // A triangle without area is kept when the radius is positive, because a band outside it still
    // has something to show. A 0 by 50 item with radius 8 goes on; with radius -8 or 0 it ends
    // here with empty lists.
    if (!hasArea && !(fuzzyRadius > 0))
        return;
    vertices = corners;
    path.moveTo(corners[0]);
    path.lineTo(corners[1]);
    path.lineTo(corners[2]);
    path.closeSubpath();
    const QList<QPointF> closed = {corners[0], corners[1], corners[2], corners[0]};
    if (shape->antialiasing()) {
        fillAntialiasingVertices = ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(
            closed, ZkAbstractShape::ANTIALIASING_RADIUS, true);
    }
    if (std::abs(fuzzyRadius) > zkGeometryEpsilon) {
        // The sign picks the side and the helper gets a positive distance: -4 becomes an inner
        // band with distance 4.
        if (fuzzyRadius >= 0)
            fuzzyVertices = ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(closed, fuzzyRadius, true);
        else if (hasArea)
            fuzzyVertices = ZkTriangulationHelpers::computeVerticesForInteriorOffsetContour(closed, -fuzzyRadius, true);
    }
}

QSGNode* zkPaintFlatTriangle(QSGNode* oldNode, bool& needToUpdateMaterials, bool& needToUpdateGeometryNodes,
                             bool antialiasing, const QColor& color, const QColor& fuzzyColor, double fuzzyRadius,
                             const QList<QPointF>& vertices, const ZkBandVertices& fillAntialiasingVertices,
                             const ZkBandVertices& fuzzyVertices)
{
    // paint points at the caller's lists only for the length of this call. Its border fields keep
    // their defaults, so the border nodes stay empty.
    ZkFlatShapePaint paint;
    paint.color = color;
    paint.antialiasing = antialiasing;
    paint.fuzzyRadius = fuzzyRadius;
    paint.fuzzyColor = fuzzyColor;
    paint.fillTriangles = &vertices;
    paint.fillBand = &fillAntialiasingVertices;
    paint.fuzzy = &fuzzyVertices;
    return zkPaintFlatShape(oldNode, needToUpdateMaterials, needToUpdateGeometryNodes, paint);
}

ZkAbstractIsoscelesTriangle::ZkAbstractIsoscelesTriangle(QQuickItem* parent)
    : ZkAbstractShape(parent)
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
    // Two corners span the edge opposite the tip, and the tip is the middle of its own edge. With
    // y growing downwards, a 100 by 40 item with TopEdge gives (0, 40), (100, 40) and (50, 0). The
    // default case is the right edge.
    switch (_tipPosition) {
    case Qt::TopEdge: _computeTriangle({{0, h}, {w, h}, {w / 2, 0}}); break;
    case Qt::LeftEdge: _computeTriangle({{w, 0}, {w, h}, {0, h / 2}}); break;
    case Qt::BottomEdge: _computeTriangle({{0, 0}, {w, 0}, {w / 2, h}}); break;
    default: _computeTriangle({{0, 0}, {0, h}, {w, h / 2}}); break;
    }
}

ZkAbstractRightTriangle::ZkAbstractRightTriangle(QQuickItem* parent)
    : ZkAbstractShape(parent)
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
    // Each case leaves out the box corner opposite the right angle, such as the bottom right one
    // for TopLeftCorner. _computeColorAtXY has to name the same three corners.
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
    return zkPaintFlatTriangle(oldNode, _needToUpdateMaterials, _needToUpdateGeometryNodes, antialiasing(), _color,
                               _fuzzyColor, _fuzzyRadiusValue, _vertices, _fillAntialiasingVertices, _fuzzyVertices);
}

ZkRightTriangle::ZkRightTriangle(QQuickItem* parent)
    : ZkAbstractRightTriangle(parent)
{
}

QSGNode* ZkRightTriangle::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return zkPaintFlatTriangle(oldNode, _needToUpdateMaterials, _needToUpdateGeometryNodes, antialiasing(), _color,
                               _fuzzyColor, _fuzzyRadiusValue, _vertices, _fillAntialiasingVertices, _fuzzyVertices);
}

ZkSmoothShadingRightTriangle::ZkSmoothShadingRightTriangle(QQuickItem* parent)
    : ZkAbstractRightTriangle(parent)
{
}






// Finds the weights of p against the three corners (barycentric coordinates) from dot products and
// mixes the corner colours with them. For a 100 by 50 triangle with TopLeftCorner and p = (25,
// 10), w1 = 0.2, w2 = 0.25 and w0 = 0.55, so reds of 200, 100 and 0 give 130.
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
    // Zero width or height makes the divisor 0. Both weights then stay 0 and the result is c0.
    if (std::abs(denom) > 1e-12) {
        w1 = (d22 * dq1 - d12 * dq2) / denom;
        w2 = (d11 * dq2 - d12 * dq1) / denom;
    }
    const double w0 = 1 - w1 - w2;
    // Only the upper end is capped here. A negative result is left as it is, since it shows that p
    // is outside.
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
    // Only the geometry flag is passed on, as the colours live in the vertices: a colour change
    // must raise that flag to show.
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
