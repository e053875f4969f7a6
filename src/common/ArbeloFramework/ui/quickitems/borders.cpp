/*
 * Builds border shapes as flat-coloured triangle lists for the Qt Quick scene graph. Border works
 * out its bands anew in each updatePaintNode, while BorderOutlineShape keeps them in _vertices and
 * copies them to the node only when a flag asks for it. Its _computeVertices limits thickness and
 * radius, then calls _appendOutline, where Corner and Bracket assemble straight arms and quarter
 * rings. Coordinates are the item's own, with y growing downwards.
 */
#include "ui/quickitems/borders.h"

#include <QQmlInfo>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

bool isNullValue(double value, double epsilon = 1e-12)
{
    return std::abs(value) <= epsilon;
}

double nonNegative(double value)
{
    // NaN needs its own test, because "value < 0" is false for it and would let it through.
    return std::isnan(value) || value < 0 ? 0 : value;
}

QSGGeometryNode* newFlatNode()
{
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0, 0, QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setMaterial(new QSGFlatColorMaterial);
    // The node deletes its geometry and material with itself; without these flags both would leak.
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

void writeVertices(QSGGeometryNode* node, const QList<QPointF>& vertices)
{
    QSGGeometry* geometry = node->geometry();
    // Must be read before allocate(), which changes the count.
    const bool wasEmpty = geometry->vertexCount() == 0;
    // An equal count reuses the buffer and only overwrites the points.
    if (geometry->vertexCount() != vertices.size())
        geometry->allocate(int(vertices.size()));
    QSGGeometry::Point2D* points = geometry->vertexDataAsPoint2D();
    for (qsizetype i = 0; i < vertices.size(); ++i)
        points[i].set(float(vertices[i].x()), float(vertices[i].y()));
    if (!vertices.isEmpty() && wasEmpty)
        node->markDirty(QSGNode::DirtyMaterial);
    node->markDirty(QSGNode::DirtyGeometry);
}

} // namespace

// Border

Border::Border(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

// A changed edge needs only update(): the bands are derived from the flags at the next
// updatePaintNode, so there is no vertex cache to invalidate.
#define BORDER_BOOL_SETTER(name, member, signal) \
    void Border::name(bool value)                \
    {                                            \
        if (value == member)                     \
            return;                              \
        member = value;                          \
        update();                                \
        emit signal();                           \
    }
BORDER_BOOL_SETTER(setleftEdge, _leftEdge, leftEdgeChanged)
BORDER_BOOL_SETTER(setrightEdge, _rightEdge, rightEdgeChanged)
BORDER_BOOL_SETTER(settopEdge, _topEdge, topEdgeChanged)
BORDER_BOOL_SETTER(setbottomEdge, _bottomEdge, bottomEdgeChanged)
#undef BORDER_BOOL_SETTER

void Border::setcolor(const QColor& value)
{
    if (value == _color)
        return;
    _color = value;
    // The material belongs to the scene graph and is touched only in updatePaintNode; the setter
    // just leaves a note for it.
    _colorChanged = true;
    update();
    emit colorChanged();
}

void Border::setborderWidth(double value)
{
    value = nonNegative(value);
    // Against zero, qFuzzyCompare holds only for another zero, so going from 0 to a tiny width
    // still counts as a change.
    if (qFuzzyCompare(value, _borderWidth))
        return;
    _borderWidth = value;
    update();
    emit borderWidthChanged();
}

// Top and bottom bands take the full width, and the side bands fit between them, so no corner is
// painted twice, which would show with a translucent colour. For 100 by 50 with width 10 and all
// edges on, the sides run from y 10 to 40; without the top edge they start at 0.
QList<QPointF> Border::bandTriangles(double width, double height, double borderWidth, bool left, bool right, bool top,
                                     bool bottom)
{
    const float w = float(width);
    const float h = float(height);
    // Half the smaller side is the limit at which opposite bands touch but don't overlap: 30 on a
    // 100 by 50 item becomes 25.
    const float d = std::min({float(borderWidth), w / 2, h / 2});
    QList<QPointF> result;
    // A negative item size makes d negative and ends here too; the empty list then leaves a node
    // that draws nothing.
    if (isNullValue(w, 1e-5) || isNullValue(h, 1e-5) || !(left || right || top || bottom) || isNullValue(d, 1e-5)
        || d < 0)
        return result;
    const float m = top ? d : 0;
    const float e = bottom ? h - d : h;
    // Each band is two triangles sharing the diagonal from (x1, y0) to (x0, y1), six points in
    // all.
    const auto band = [&result](float x0, float x1, float y0, float y1) {
        result.append({QPointF(x0, y0), QPointF(x1, y0), QPointF(x0, y1), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)});
    };
    if (top)
        band(0, w, 0, d);
    if (right)
        band(w - d, w, m, e);
    if (bottom)
        band(0, w, h - d, h);
    if (left)
        band(0, d, m, e);
    return result;
}

QSGNode* Border::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (node == nullptr) {
        node = newFlatNode();
        // A fresh material doesn't have the item's colour yet, even if the colour never changed.
        _colorChanged = true;
    }
    if (_colorChanged) {
        static_cast<QSGFlatColorMaterial*>(node->material())->setColor(_color);
        node->markDirty(QSGNode::DirtyMaterial);
        _colorChanged = false;
    }
    writeVertices(node, bandTriangles(width(), height(), _borderWidth, _leftEdge, _rightEdge, _topEdge, _bottomEdge));
    return node;
}

// BorderOutlineShape

BorderOutlineShape::BorderOutlineShape(QQuickItem* parent)
    : ZkAbstractShape(parent)
{
}

void BorderOutlineShape::setradius(double value)
{
    if (zkStore(_radius, nonNegative(value))) {
        needToComputeVertices();
        emit radiusChanged();
    }
}

void BorderOutlineShape::setborderWidth(double value)
{
    if (zkStore(_borderWidth, nonNegative(value))) {
        needToComputeVertices();
        emit borderWidthChanged();
    }
}

void BorderOutlineShape::setborderColor(const QColor& value)
{
    if (zkSetFlatColour(this, _borderColor, value))
        emit borderColorChanged();
}

bool BorderOutlineShape::contains(const QPointF& point) const
{
    if (_useAdvancedContains)
        qmlWarning(this) << "RoundedCorner: advancedContains is not implemented";
    return QQuickItem::contains(point);
}

void BorderOutlineShape::_computeVertices()
{
    // Cleared first, so the early returns below leave an empty outline and not the previous one.
    _vertices.clear();
    const double w = width();
    const double h = height();
    if (isNullValue(w) || isNullValue(h))
        return;
    // At most half the smaller side, so that the two parallel legs of a Bracket can't cross: 15 on
    // a 40 by 20 item becomes 10.
    const double thickness = std::max(0.0, std::min({_borderWidth, w / 2, h / 2}));
    if (thickness <= 1e-12)
        return;
    // The radius may reach the whole smaller side because a Corner has a single arc; Bracket
    // halves the limit itself. On a 40 by 20 item a radius of 30 becomes 20 for a Corner and 10
    // for a Bracket.
    _appendOutline(thickness, std::min({_radius, w, h}), w, h);
}

// Appends a quarter ring around centre, from angle a0 through growing angles, which is clockwise
// on screen. The caller passes the first outer and inner points, so the ring starts exactly on the
// arm's end. Each of the n steps covers (π/2)/n and adds two triangles between the previous pair
// of points and the new one; 4 steps give 24 vertices.
void BorderOutlineShape::_appendArc(QPointF centre, double a0, QPointF outer0, QPointF inner0, double r, double ri)
{
    const int n = arcSegments(r * M_PI / 2);
    const double step = M_PI / (2 * n);
    QPointF previousOuter = outer0;
    QPointF previousInner = inner0;
    double a = a0;
    for (int i = 0; i < n; ++i) {
        a += step;
        const double co = qFastCos(a);
        const double si = qFastSin(a);
        const QPointF outer(centre.x() + r * co, centre.y() + r * si);
        const QPointF inner(centre.x() + ri * co, centre.y() + ri * si);
        _vertices.append({previousOuter, previousInner, outer, outer, previousInner, inner});
        previousOuter = outer;
        previousInner = inner;
    }
}

// The points must follow the perimeter, since the quad is cut along a to c. Both branches give the
// same two triangles with the same winding; fanFromA changes only the order in which their
// vertices are listed.
void BorderOutlineShape::_appendQuad(QPointF a, QPointF b, QPointF c, QPointF d, bool fanFromA)
{
    if (fanFromA)
        _vertices.append({a, b, c, a, c, d});
    else
        _vertices.append({a, b, c, c, d, a});
}

QSGNode* BorderOutlineShape::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (node == nullptr) {
        node = newFlatNode();
        // A new node has neither points nor colour, so both are written whatever the flags said.
        _needToUpdateGeometryNodes = true;
        _needToUpdateMaterials = true;
    } else if (!_needToUpdateGeometryNodes && !_needToUpdateMaterials) {
        return node;
    }
    if (_needToUpdateMaterials) {
        // An invalid border colour is drawn as black.
        static_cast<QSGFlatColorMaterial*>(node->material())->setColor(_borderColor.isValid() ? _borderColor : QColor(Qt::black));
        node->markDirty(QSGNode::DirtyMaterial);
        _needToUpdateMaterials = false;
    }
    if (_needToUpdateGeometryNodes) {
        writeVertices(node, _vertices);
        _needToUpdateGeometryNodes = false;
    }
    return node;
}

// Corner

Corner::Corner(QQuickItem* parent)
    : BorderOutlineShape(parent)
{
}

void Corner::setcorner(Qt::Corner value)
{
    if (value == _corner)
        return;
    _corner = value;
    needToComputeVertices();
    emit cornerChanged();
}

// Appends an L of thickness t along the two sides that meet at _corner; the default case is the
// bottom left. A zero radius gives a sharp corner, otherwise two arms are joined by one quarter
// ring.
void Corner::_appendOutline(double t, double r, double W, double H)
{
    if (isNullValue(r)) {
        // u1 to u3 trace the outer edge and v1 to v3 the inner one. At the top left of a 40 by 20
        // item with t 2, the outer points are (0,20), (0,0), (40,0) and the inner ones (2,20),
        // (2,2), (40,2).
        QPointF u1, u2, u3, v1, v2, v3;
        switch (_corner) {
        case Qt::TopLeftCorner:
            u1 = {0, H}, u2 = {0, 0}, u3 = {W, 0}, v1 = {t, H}, v2 = {t, t}, v3 = {W, t};
            break;
        case Qt::TopRightCorner:
            u1 = {0, 0}, u2 = {W, 0}, u3 = {W, H}, v1 = {0, t}, v2 = {W - t, t}, v3 = {W - t, H};
            break;
        case Qt::BottomRightCorner:
            u1 = {W, 0}, u2 = {W, H}, u3 = {0, H}, v1 = {W - t, 0}, v2 = {W - t, H - t}, v3 = {0, H - t};
            break;
        default:
            u1 = {W, H}, u2 = {0, H}, u3 = {0, 0}, v1 = {W, H - t}, v2 = {t, H - t}, v3 = {t, 0};
            break;
        }
        // The two sides are split along u2 to v2, so the corner area is covered once.
        _vertices = {u1, u2, v2, v2, v1, u1, u2, u3, v2, v2, u3, v3};
        return;
    }
    // The inner radius makes the ring end flush with the arms: with r 10 and t 3 it is 7, so the
    // ring's inner start is at x 10 - 7 = 3, which is t.
    const double ri = r - t;
    // An arm vanishes when the radius takes up the whole side, as with r 20 on a height of 20.
    const auto arm = [this](double length, QPointF a, QPointF b, QPointF c, QPointF d) {
        if (!isNullValue(length))
            _appendQuad(a, b, c, d, true);
    };
    // Start angles follow from y growing downwards: π points left, 3π/2 up, 0 right and π/2 down.
    // The top left ring thus runs from the left side to the top.
    switch (_corner) {
    case Qt::TopLeftCorner:
        arm(H - r, {0, H}, {0, r}, {t, r}, {t, H});
        _appendArc({r, r}, M_PI, {0, r}, {t, r}, r, ri);
        arm(W - r, {r, 0}, {W, 0}, {W, t}, {r, t});
        break;
    case Qt::TopRightCorner:
        arm(W - r, {0, 0}, {W - r, 0}, {W - r, t}, {0, t});
        _appendArc({W - r, r}, 3 * M_PI / 2, {W - r, 0}, {W - r, t}, r, ri);
        arm(H - r, {W, r}, {W, H}, {W - t, H}, {W - t, r});
        break;
    case Qt::BottomRightCorner:
        arm(H - r, {W, 0}, {W, H - r}, {W - t, H - r}, {W - t, 0});
        _appendArc({W - r, H - r}, 0, {W, H - r}, {W - t, H - r}, r, ri);
        arm(W - r, {W - r, H}, {0, H}, {0, H - t}, {W - r, H - t});
        break;
    default:
        arm(W - r, {W, H}, {r, H}, {r, H - t}, {W, H - t});
        _appendArc({r, H - r}, M_PI / 2, {r, H}, {r, H - t}, r, ri);
        arm(H - r, {0, H - r}, {0, 0}, {t, 0}, {t, H - r});
        break;
    }
}

// Bracket

Bracket::Bracket(QQuickItem* parent)
    : BorderOutlineShape(parent)
{
}

void Bracket::setedge(Qt::Edge value)
{
    if (value == _edge)
        return;
    _edge = value;
    needToComputeVertices();
    emit edgeChanged();
}

// Appends three sides of the rectangle: the one named by _edge and the two next to it, leaving the
// opposite side open. The default case is the bottom edge.
void Bracket::_appendOutline(double t, double r, double W, double H)
{
    // Two arcs share the edge, so each may use at most half of it; the limit applies to the height
    // as well.
    r = std::min({r, W / 2, H / 2});
    if (isNullValue(r)) {
        QPointF u1, u2, u3, u4, v1, v2, v3, v4;
        switch (_edge) {
        case Qt::TopEdge:
            u1 = {0, H}, u2 = {0, 0}, u3 = {W, 0}, u4 = {W, H};
            v1 = {t, H}, v2 = {t, t}, v3 = {W - t, t}, v4 = {W - t, H};
            break;
        case Qt::RightEdge:
            u1 = {0, 0}, u2 = {W, 0}, u3 = {W, H}, u4 = {0, H};
            v1 = {0, t}, v2 = {W - t, t}, v3 = {W - t, H - t}, v4 = {0, H - t};
            break;
        case Qt::LeftEdge:
            u1 = {W, H}, u2 = {0, H}, u3 = {0, 0}, u4 = {W, 0};
            v1 = {W, H - t}, v2 = {t, H - t}, v3 = {t, t}, v4 = {W, t};
            break;
        default:
            u1 = {W, 0}, u2 = {W, H}, u3 = {0, H}, u4 = {0, 0};
            v1 = {W - t, 0}, v2 = {W - t, H - t}, v3 = {t, H - t}, v4 = {t, 0};
            break;
        }
        // Two triangles for each of the three sides, 18 vertices, split along u2 to v2 and u3 to
        // v3 so that the corners don't overlap.
        _vertices = {v1, u1, u2, u2, v2, v1, u2, u3, v2, u3, v3, v2, u3, u4, v3, u4, v4, v3};
        return;
    }
    const double ri = r - t;
    const auto quad = [this](double length, QPointF a, QPointF b, QPointF c, QPointF d) {
        if (!isNullValue(length))
            _appendQuad(a, b, c, d, false);
    };
    switch (_edge) {
    case Qt::TopEdge:
        quad(H - r, {0, r}, {0, H}, {t, H}, {t, r});
        quad(H - r, {W, r}, {W, H}, {W - t, H}, {W - t, r});
        // The middle piece is what the two arcs leave of the edge. With W 20 and r 10 its length
        // is 0, the quad is skipped and the arcs meet.
        quad(W - 2 * r, {r, 0}, {r, t}, {W - r, t}, {W - r, 0});
        _appendArc({r, r}, M_PI, {0, r}, {t, r}, r, ri);
        _appendArc({W - r, r}, 3 * M_PI / 2, {W - r, 0}, {W - r, t}, r, ri);
        break;
    case Qt::RightEdge:
        quad(W - r, {0, 0}, {W - r, 0}, {W - r, t}, {0, t});
        quad(W - r, {0, H}, {W - r, H}, {W - r, H - t}, {0, H - t});
        quad(H - 2 * r, {W - t, r}, {W - t, H - r}, {W, H - r}, {W, r});
        _appendArc({W - r, r}, 3 * M_PI / 2, {W - r, 0}, {W - r, t}, r, ri);
        _appendArc({W - r, H - r}, 0, {W, H - r}, {W - t, H - r}, r, ri);
        break;
    case Qt::LeftEdge:
        quad(W - r, {r, 0}, {W, 0}, {W, t}, {r, t});
        quad(W - r, {r, H}, {W, H}, {W, H - t}, {r, H - t});
        quad(H - 2 * r, {0, r}, {0, H - r}, {t, H - r}, {t, r});
        _appendArc({r, H - r}, M_PI / 2, {r, H}, {r, H - t}, r, ri);
        _appendArc({r, r}, M_PI, {0, r}, {t, r}, r, ri);
        break;
    default:
        quad(H - r, {0, 0}, {0, H - r}, {t, H - r}, {t, 0});
        quad(H - r, {W, 0}, {W, H - r}, {W - t, H - r}, {W - t, 0});
        quad(W - 2 * r, {r, H - t}, {r, H}, {W - r, H}, {W - r, H - t});
        _appendArc({W - r, H - r}, 0, {W, H - r}, {W - t, H - r}, r, ri);
        _appendArc({r, H - r}, M_PI / 2, {r, H}, {r, H - t}, r, ri);
        break;
    }
}
