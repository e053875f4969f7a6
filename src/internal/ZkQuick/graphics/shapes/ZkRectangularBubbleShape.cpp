/*
 * Builds and paints a rounded rectangle with a triangular tail that sticks out of the item on one
 * edge. The setters clamp their input and request a recompute; _computeVertices then fits the
 * corner radii, places the tail in the straight part of its edge and walks the outline clockwise
 * from the end of the top-left corner. The walk fills _contour and _path in step, and the fuzzy
 * and antialiasing bands are offset from the finished contour. The two concrete types differ just
 * in how they colour the result.
 */
#include "ZkRectangularBubbleShape.h"

#include "ZkRectangle.h"
#include "graphics/ZkGraphicsHelpers.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {


// Scale factor that makes two radii fit a side.
inline double fitFactor(double side, double sum)
{
    if (sum <= side)
        return 1.0;
    return std::abs(sum) <= zkGeometryEpsilon ? 0.0 : side / sum;
}

} // namespace

ZkAbstractRectangularBubbleShape::ZkAbstractRectangularBubbleShape(QQuickItem* parent)
    : ZkAbstractRectangle(parent)
{
}

void ZkAbstractRectangularBubbleShape::settailEdge(Qt::Edge edge)
{
    if (_tailEdge == edge)
        return;
    _tailEdge = edge;
    needToComputeVertices();
    Q_EMIT tailEdgeChanged();
}

// Negative input becomes 0, so setting -5 on a length of 0 counts as no change. The result tells
// the calling setter whether to emit its own signal.
bool ZkAbstractRectangularBubbleShape::_setLength(double& stored, double value)
{
    value = std::max(value, 0.0);
    if (qFuzzyCompare(stored, value))
        return false;
    stored = value;
    needToComputeVertices();
    return true;
}

void ZkAbstractRectangularBubbleShape::settailBase(double value)
{
    if (_setLength(_tailBase, value))
        Q_EMIT tailBaseChanged();
}

void ZkAbstractRectangularBubbleShape::settailLength(double value)
{
    if (_setLength(_tailLength, value))
        Q_EMIT tailLengthChanged();
}

void ZkAbstractRectangularBubbleShape::settailOffset(double value)
{
    if (_setLength(_tailOffset, value))
        Q_EMIT tailOffsetChanged();
}

void ZkAbstractRectangularBubbleShape::_computeVertices()
{
    // Clearing comes before the early return, so an item that loses its area does not keep its old
    // outline.
    _clearLists();
    const double w = width();
    const double h = height();
    // An item without area still goes on when the fuzzy radius is positive, because that band lies
    // outside the contour.
    const bool hasArea = std::abs(w) > zkGeometryEpsilon && std::abs(h) > zkGeometryEpsilon;
    if (!hasArea && !(fuzzyRadius() > 0))
        return;

    // Radii scaled so that the two corners of each side fit it.
    const double TL = topLeftRadius(), TR = topRightRadius(), BR = bottomRightRadius(), BL = bottomLeftRadius();
    const double top = fitFactor(w, TL + TR), bottom = fitFactor(w, BL + BR);
    const double left = fitFactor(h, TL + BL), right = fitFactor(h, TR + BR);
    // A corner touches two sides and takes the smaller of their factors. With radii of 30 in a 100
    // x 40 item, the width allows 30 but the height gives 40 / 60, so the radius becomes 20.
    const double tl = std::min(TL * top, TL * left);
    const double tr = std::min(TR * top, TR * right);
    const double br = std::min(BR * bottom, BR * right);
    const double bl = std::min(BL * bottom, BL * left);

    // A value other than top, left or right is handled as the bottom edge.
    const Qt::Edge edge = _tailEdge == Qt::TopEdge || _tailEdge == Qt::LeftEdge || _tailEdge == Qt::RightEdge
                              ? _tailEdge
                              : Qt::BottomEdge;
    // s and e are the corner radii at the low and high end of the tail edge, counted left to right
    // or top to bottom; len is the length of that edge.
    double s = 0, e = 0, len = 0;
    switch (edge) {
    case Qt::TopEdge: s = tl; e = tr; len = w; break;
    case Qt::RightEdge: s = tr; e = br; len = h; break;
    case Qt::LeftEdge: s = tl; e = bl; len = h; break;
    default: s = bl; e = br; len = w; break;
    }
    const double L = _tailLength;
    // The tail base may not run into the corners: an edge of 100 with radii of 20 leaves 60, even
    // if 80 was asked for.
    const double base = std::min(len - s - e, _tailBase);
    // Without room for a base, or without a length, there is no tail and the plain rounded
    // rectangle is built instead.
    if (std::abs(base) <= zkGeometryEpsilon || std::abs(L) <= zkGeometryEpsilon) {
        ZkAbstractRectangle::_computeVertices();
        return;
    }
    const double half = base / 2;
    // The offset is the tail's centre along the edge, clamped so that the whole base stays between
    // the corners. With len 100, radii of 10 and a half base of 10, an offset of 5 becomes 20 and
    // one of 95 becomes 80.
    const double c = std::min(len - e - half, std::max(s + half, _tailOffset));
    const double b0 = c - half;
    const double b1 = c + half;
    // Lines the centre up with the tail tip, so that a segment between them passes through the
    // middle of the tail base.
    if (edge == Qt::TopEdge || edge == Qt::BottomEdge)
        _center.setX(c);
    else
        _center.setY(c);

    const double F = fuzzyRadius();
    // A negative radius puts the band inside, where it can go no deeper than half the shorter
    // side: -30 in a 100 x 40 item is limited to -20. Positive values pass unchanged.
    const double rc = F < 0 ? std::max({F, -w / 2, -h / 2}) : F;
    const bool rounded = tl > zkGeometryEpsilon || tr > zkGeometryEpsilon || br > zkGeometryEpsilon || bl > zkGeometryEpsilon;

    auto point = [this](const QPointF& p) {
        _contour.append(p);
        _path.lineTo(p);
    };
    // Adds a quarter turn to both outlines: sampled points for _contour, a real arc for _path. The
    // arc's start point must already be there from the previous step. Angles from a0 grow
    // clockwise because y points down, whereas arcTo measures counter-clockwise, hence the -90
    // sweep.
    auto cornerArc = [this](double r, const QPointF& centre, double a0, const QPointF& end, const QRectF& rect,
                            double startAngle) {
        if (r <= zkGeometryEpsilon)
            return;
        const int n = arcSegments(M_PI * r / 2);
        for (int k = 1; k < n; ++k) {
            const double a = a0 + k * (M_PI / 2) / n;
            _contour.append(centre + r * QPointF(qFastCos(a), qFastSin(a)));
        }
        // The end point is appended as given, not computed with the approximate qFastCos and
        // qFastSin, so the next edge starts exactly on it.
        _contour.append(end);
        _path.arcTo(rect, startAngle, -90);
    };
    // An edge step is taken when the edge has a straight part, and always for square corners.
    auto straight = [&](double length, double r1, double r2) {
        return !rounded || std::abs(length - (r1 + r2)) > zkGeometryEpsilon;
    };

    _contour.append(QPointF(tl, 0));
    _path.moveTo(tl, 0);
    if (straight(w, tl, tr)) {
        if (edge == Qt::TopEdge) {
            // When the tail starts right at the corner, b0 equals the point already added, and
            // repeating it would make a zero-length segment. With tl = 20, a base of 30 and an
            // offset of 0, c becomes 35 and b0 is 20.
            if (!qFuzzyCompare(b0, tl))
                point({b0, 0});
            point({c, -L});
            point({b1, 0});
            if (!qFuzzyCompare(b1, w - tr))
                point({w - tr, 0});
        } else {
            point({w - tr, 0});
        }
    }
    cornerArc(tr, {w - tr, tr}, 3 * M_PI / 2, {w, tr}, QRectF(w - 2 * tr, 0, 2 * tr, 2 * tr), 90);
    if (straight(h, tr, br)) {
        if (edge == Qt::RightEdge) {
            if (!qFuzzyCompare(b0, tr))
                point({w, b0});
            point({w + L, c});
            point({w, b1});
            if (!qFuzzyCompare(b1, h - br))
                point({w, h - br});
        } else {
            point({w, h - br});
        }
    }
    cornerArc(br, {w - br, h - br}, 0, {w - br, h}, QRectF(w - 2 * br, h - 2 * br, 2 * br, 2 * br), 0);
    if (straight(w, br, bl)) {
        if (edge == Qt::BottomEdge) {
            // The bottom and left edges are walked towards lower coordinates, so b1 comes before
            // b0 here.
            if (!qFuzzyCompare(b1, w - br))
                point({b1, h});
            point({c, h + L});
            point({b0, h});
            if (!qFuzzyCompare(b0, bl))
                point({bl, h});
        } else {
            point({bl, h});
        }
    }
    cornerArc(bl, {bl, h - bl}, M_PI / 2, {0, h - bl}, QRectF(0, h - 2 * bl, 2 * bl, 2 * bl), -90);
    if (straight(h, bl, tl)) {
        if (edge == Qt::LeftEdge) {
            if (!qFuzzyCompare(b1, h - bl))
                point({0, b1});
            point({-L, c});
            point({0, b0});
            if (!qFuzzyCompare(b0, tl))
                point({0, tl});
        } else {
            point({0, tl});
        }
    }
    cornerArc(tl, {tl, tl}, M_PI, {tl, 0}, QRectF(0, 0, 2 * tl, 2 * tl), 180);
    // A rounded top-left corner already ends on the first point, so the closing point is added
    // just when the walk finished elsewhere.
    if (!_contour.isEmpty() && !(_contour.last() == _contour.first()))
        _contour.append(_contour.first());
    _path.closeSubpath();

    if (!_contour.isEmpty()) {
        // The sign picks the side: positive grows the band outwards, negative inwards, and the
        // inward one also needs an item with area.
        if (std::abs(F) > zkGeometryEpsilon) {
            if (F >= 0)
                _fuzzyVertices.append(ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(_contour, rc, true));
            else if (hasArea)
                _fuzzyVertices.append(ZkTriangulationHelpers::computeVerticesForInteriorOffsetContour(_contour, -rc, true));
        }
        if (antialiasing()) {
            _fillAntialiasingVertices.append(
                ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(_contour, ANTIALIASING_RADIUS, true));
        }
    }
    const double bw = _effectiveBorderWidth(w, h);
    if (bw > 0 && hasArea)
        _computeBorderBands(bw);
}

ZkRectangularBubbleShape::ZkRectangularBubbleShape(QQuickItem* parent)
    : ZkAbstractRectangularBubbleShape(parent)
{
}

QSGNode* ZkRectangularBubbleShape::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    return _paintFlat(oldNode, _color);
}

ZkSmoothShadingRectangularBubbleShape::ZkSmoothShadingRectangularBubbleShape(QQuickItem* parent)
    : ZkAbstractRectangularBubbleShape(parent)
{
}





QColor ZkSmoothShadingRectangularBubbleShape::_computeColorAtUV(double u, double v) const
{
    return ZkGraphicsHelpers::smoothQuadInterpolation(u, v, _topLeftColor, _topRightColor, _bottomRightColor,
                                                      _bottomLeftColor);
}

QColor ZkSmoothShadingRectangularBubbleShape::_computeColorAtXY(const QPointF& p) const
{
    // The colours span the item plus its tail, not the item alone. For a 100 x 60 item with a top
    // tail of 20, y0 is -20 and bh is 80: the tip gets v = 0, the item's top edge 0.25 and its
    // bottom edge 1.
    const double L = tailLength();
    double x0 = 0, y0 = 0, bw = width(), bh = height();
    switch (tailEdge()) {
    case Qt::TopEdge: y0 = -L; bh += L; break;
    case Qt::LeftEdge: x0 = -L; bw += L; break;
    case Qt::RightEdge: bw += L; break;
    case Qt::BottomEdge: bh += L; break;
    default: break;
    }
    const double u = std::abs(bw) <= 1e-12 ? 0.0 : (p.x() - x0) / bw;
    const double v = std::abs(bh) <= 1e-12 ? 0.0 : (p.y() - y0) / bh;
    return _computeColorAtUV(u, v);
}

QSGNode* ZkSmoothShadingRectangularBubbleShape::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // The centre colour is sampled at _center and not at a fixed 0.5, 0.5, because
    // _computeVertices moves that point along with the tail.
    return _paintSmooth(oldNode, _computeColorAtXY(_center), [this](const QPointF& p) { return _computeColorAtXY(p); });
}
