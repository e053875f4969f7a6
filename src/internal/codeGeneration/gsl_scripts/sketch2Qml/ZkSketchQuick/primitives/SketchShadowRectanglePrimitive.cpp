/*
 * Turns the corner radii, the halo width and the colour into a triangle list and hands it to the
 * scene graph. The work has two stages, each with a dirty flag: updatePolish() computes positions
 * into `_vertices`, and updatePaintNode() copies them with their colours into the node. Radii and
 * size restart the first stage, while a colour change normally needs only the second. A hidden
 * item just records what is stale and catches up in itemChange() when it is shown.
 */
#include "SketchShadowRectanglePrimitive.h"

#include "graphics/ZkTriangulationHelpers.h"
#include "styles/SketchStyleChain.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <algorithm>
#include <cmath>

namespace {

// Corner radius along one side: scaled down in proportion when the two radii exceed the side.
double fitted(double side, double radius, double sum)
{
    // With a side of 100 and radii of 80 and 40, the first becomes 100 * 80 / 120 = 66.7 and the
    // second 33.3, which together fill the side exactly. The null test keeps the division from a
    // zero sum.
    if (side >= sum)
        return radius;
    return SketchStyleChain::isNull(sum) ? 0.0 : side * radius / sum;
}

// Corner segments, capped so that a runaway radius cannot allocate millions of vertices.
int segments(double arcRadius)
{
    // A quarter circle gets about one segment per four units of arc, with 0.5 added for rounding:
    // a radius of 20 gives 31.4 * 0.25 + 0.5 = 8.35. At least one segment remains for tiny radii.
    const qint64 wanted = ZkTriangulationHelpers::boundedCount(arcRadius * (M_PI / 2.0) * 0.25 + 0.5);
    return std::max(1, ZkTriangulationHelpers::capSegmentCount(wanted, "SketchShadowRectanglePrimitive corner"));
}

// Since y grows downwards, angles increase clockwise on screen: 0 points right and pi / 2 points
// down.
QPointF polar(const QPointF& centre, double r, double a)
{
    return QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
}

} // namespace

SketchShadowRectanglePrimitive::SketchShadowRectanglePrimitive(QQuickItem* parent) : QQuickItem(parent)
{
    // Qt Quick does not call updatePaintNode() for an item without this flag.
    setFlag(QQuickItem::ItemHasContents, true);
}

void SketchShadowRectanglePrimitive::_setRadius(double& stored, double value,
                                                void (SketchShadowRectanglePrimitive::*changed)())
{
    if (SketchStyleChain::fuzzyEqual(value, stored))
        return;
    stored = value;
    needToComputeVertices();
    emit(this->*changed)();
}

void SketchShadowRectanglePrimitive::settopLeftRadius(double value)
{
    _setRadius(_topLeftRadius, std::max(value, 0.0), &SketchShadowRectanglePrimitive::topLeftRadiusChanged);
}

void SketchShadowRectanglePrimitive::settopRightRadius(double value)
{
    _setRadius(_topRightRadius, std::max(value, 0.0), &SketchShadowRectanglePrimitive::topRightRadiusChanged);
}

void SketchShadowRectanglePrimitive::setbottomLeftRadius(double value)
{
    _setRadius(_bottomLeftRadius, std::max(value, 0.0), &SketchShadowRectanglePrimitive::bottomLeftRadiusChanged);
}

void SketchShadowRectanglePrimitive::setbottomRightRadius(double value)
{
    _setRadius(_bottomRightRadius, std::max(value, 0.0), &SketchShadowRectanglePrimitive::bottomRightRadiusChanged);
}

void SketchShadowRectanglePrimitive::setfuzzyRadius(double value)
{
    // Not clamped, unlike the corner radii: _computeVertices() makes no triangles for a width that
    // is zero, negative or NaN.
    _setRadius(_fuzzyRadius, value, &SketchShadowRectanglePrimitive::fuzzyRadiusChanged);
}

void SketchShadowRectanglePrimitive::setfuzzyColor(const QColor& value)
{
    if (value == _fuzzyColor)
        return;
    // _computeVertices() leaves the list empty for a fully transparent colour, so leaving that
    // state requires new positions and not just new colours.
    const bool hadNoVertices = _fuzzyColor.alpha() == 0;
    _fuzzyColor = value;
    if (hadNoVertices)
        needToComputeVertices();
    updateGeometryNodes();
    emit fuzzyColorChanged();
}

void SketchShadowRectanglePrimitive::needToComputeVertices()
{
    // The flag is set even when the item is hidden; only the polish and repaint requests are held
    // back.
    _verticesDirty = true;
    if (isVisible()) {
        polish();
        update();
    }
}

void SketchShadowRectanglePrimitive::updateGeometryNodes()
{
    _geometryDirty = true;
    if (isVisible())
        update();
}

void SketchShadowRectanglePrimitive::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue) {
        // Requests made while the item was hidden were dropped, so the positions are computed
        // afresh on showing.
        _verticesDirty = true;
        polish();
        update();
    } else if (change == ItemAntialiasingHasChanged && isVisible()) {
        update();
    }
}

void SketchShadowRectanglePrimitive::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (!SketchStyleChain::fuzzyEqual(newGeometry.width(), oldGeometry.width())
        || !SketchStyleChain::fuzzyEqual(newGeometry.height(), oldGeometry.height())) {
        needToComputeVertices();
    }
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

void SketchShadowRectanglePrimitive::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void SketchShadowRectanglePrimitive::updatePolish()
{
    QQuickItem::updatePolish();
    if (_verticesDirty) {
        _verticesDirty = false;
        _computeVertices();
        // New positions must also reach the node, so the second stage is marked stale as well.
        _geometryDirty = true;
    }
}

// Straight piece of the halo: o1 and o2 lie on the rectangle's edge, t1 and t2 on the outer edge
// opposite them. The two triangles share the diagonal from o1 to t2.
void SketchShadowRectanglePrimitive::_quad(const QPointF& o1, const QPointF& o2, const QPointF& t2, const QPointF& t1)
{
    _vertices.append({{o1, false}, {o2, false}, {t2, true}, {t2, true}, {o1, false}, {t1, true}});
}

// Quarter ring around a rounded corner, from `radius` to `radius + f`, starting at angle `from`.
// It has m + 1 steps, so m = 1 gives two steps of 45 degrees.
void SketchShadowRectanglePrimitive::_ring(const QPointF& centre, double radius, double from, double f, int m)
{
    const int steps = m + 1;
    const double s = M_PI / (2.0 * m + 2.0);
    for (int i = 0; i < steps; ++i) {
        const double a = from + i * s;
        // The last step ends on the exact quarter turn rather than on a sum of rounded steps, so
        // that it meets the next straight piece.
        const double b = (i + 1 == steps) ? from + M_PI / 2.0 : a + s;
        const QPointF innerA = polar(centre, radius, a), outerA = polar(centre, radius + f, a);
        const QPointF innerB = polar(centre, radius, b), outerB = polar(centre, radius + f, b);
        _vertices.append({{innerA, false}, {outerA, true}, {innerB, false}, {innerB, false}, {outerA, true}, {outerB, true}});
    }
}

// Quarter disc for a sharp corner: the coloured inner edge shrinks to the corner point, so one
// triangle per step is enough instead of two.
void SketchShadowRectanglePrimitive::_fan(const QPointF& centre, double from, double f, int n)
{
    const int triangles = n + 1;
    const double s = M_PI / (2.0 * n + 2.0);
    for (int i = 0; i < triangles; ++i) {
        const double a = from + i * s;
        const double b = (i + 1 == triangles) ? from + M_PI / 2.0 : a + s;
        _vertices.append({{centre, false}, {polar(centre, f, a), true}, {polar(centre, f, b), true}});
    }
}

// Goes clockwise from the top edge, alternating a straight piece and a corner.
void SketchShadowRectanglePrimitive::_computeVertices()
{
    _vertices.clear();
    const double f = _fuzzyRadius;
    // Written as a negation so that NaN is rejected too.
    if (!(f > 0.0) || _fuzzyColor.alpha() == 0)
        return;
    const double w = width(), h = height();
    const double tl = _topLeftRadius, tr = _topRightRadius, bl = _bottomLeftRadius, br = _bottomRightRadius;
    // Each corner lies on two sides and takes the smaller of the two fitted radii. On a 100 x 40
    // item with all radii at 30, the width allows 30 but the height 40 * 30 / 60 = 20, so 20 is
    // used.
    const double TL = std::min(fitted(w, tl, tl + tr), fitted(h, tl, tl + bl));
    const double TR = std::min(fitted(w, tr, tl + tr), fitted(h, tr, tr + br));
    const double BR = std::min(fitted(w, br, br + bl), fitted(h, br, tr + br));
    const double BL = std::min(fitted(w, bl, br + bl), fitted(h, bl, tl + bl));

    const int sharpSegments = segments(f);
    const bool allSharp = SketchStyleChain::isNull(TL) && SketchStyleChain::isNull(TR) && SketchStyleChain::isNull(BR) && SketchStyleChain::isNull(BL);
    // Leaves out a straight piece of no length: with a width of 100 and two radii of 50 the
    // corners meet. When all corners are sharp the pieces are emitted without this test.
    auto band = [&](double side, double r1, double r2) { return allSharp || !SketchStyleChain::isNull(side - r1 - r2); };
    // A rounded corner turns about the centre of its arc, a sharp one about the rectangle's corner
    // itself, hence the two centres.
    auto corner = [&](double r, const QPointF& roundCentre, const QPointF& sharpCentre, double from) {
        if (!SketchStyleChain::isNull(r))
            _ring(roundCentre, r, from, f, segments(r));
        else
            _fan(sharpCentre, from, f, sharpSegments);
    };

    if (band(w, TL, TR))
        _quad({TL, 0}, {w - TR, 0}, {w - TR, -f}, {TL, -f});
    // From 3 * pi / 2, which points up, the quarter turn ends pointing right; each later corner
    // starts where the one before it ended.
    corner(TR, {w - TR, TR}, {w, 0}, 3.0 * M_PI / 2.0);
    if (band(h, TR, BR))
        _quad({w, TR}, {w, h - BR}, {w + f, h - BR}, {w + f, TR});
    corner(BR, {w - BR, h - BR}, {w, h}, 0.0);
    if (band(w, BR, BL))
        _quad({w - BR, h}, {BL, h}, {BL, h + f}, {w - BR, h + f});
    corner(BL, {BL, h - BL}, {0, h}, M_PI / 2.0);
    if (band(h, BL, TL))
        _quad({0, h - BL}, {0, TL}, {-f, TL}, {-f, h - BL});
    corner(TL, {TL, TL}, {0, 0}, M_PI);
}

QSGNode* SketchShadowRectanglePrimitive::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (node == nullptr) {
        node = new QSGGeometryNode();
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0,
                                         QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        // The ownership flags make the node delete its geometry and materials with itself.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial());
        node->setFlag(QSGNode::OwnsMaterial);
        node->setOpaqueMaterial(new QSGVertexColorMaterial());
        node->setFlag(QSGNode::OwnsOpaqueMaterial);
        _geometryDirty = true;
    } else if (!_geometryDirty) {
        return node;
    }
    QSGGeometry* geometry = node->geometry();
    const int previousCount = geometry->vertexCount();
    // The list may still hold triangles after the colour became transparent; they are kept but
    // none are drawn.
    const int count = _fuzzyColor.alpha() != 0 ? int(_vertices.size()) : 0;
    if (count != previousCount)
        geometry->allocate(count, 0);
    if (count > 0) {
        const float alpha = float(_fuzzyColor.alphaF());
        // The vertex colour material expects colour channels multiplied by alpha: a full channel
        // at alpha 55 is stored as 55.
        auto channel = [alpha](float c) { return uchar(std::lround(c * 255.0f * alpha)); };
        const uchar r = channel(float(_fuzzyColor.redF())), g = channel(float(_fuzzyColor.greenF())),
                    b = channel(float(_fuzzyColor.blueF())), a = uchar(_fuzzyColor.alpha());
        QSGGeometry::ColoredPoint2D* v = geometry->vertexDataAsColoredPoint2D();
        for (int i = 0; i < count; ++i) {
            const Vertex& vertex = _vertices.at(i);
            // Outer vertices are zero in every channel, and interpolation across the triangle
            // produces the fade.
            if (vertex.transparent)
                v[i].set(float(vertex.point.x()), float(vertex.point.y()), 0, 0, 0, 0);
            else
                v[i].set(float(vertex.point.x()), float(vertex.point.y()), r, g, b, a);
        }
        if (previousCount == 0)
            node->markDirty(QSGNode::DirtyMaterial);
    }
    node->markDirty(QSGNode::DirtyGeometry);
    _geometryDirty = false;
    return node;
}
