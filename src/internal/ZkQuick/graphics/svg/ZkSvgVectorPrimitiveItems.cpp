/*
 * Builds the outlines of four simple shapes and keeps their properties in step with what is drawn.
 * Setters store a number and, where it is an input, mark the outline stale; the base class later
 * calls _updateFillPath, which rebuilds _fillPath in item coordinates. With useSvgGeometry on,
 * that rebuild also moves the item and sets its implicit size. With it off, the rebuild reads the
 * item's size and writes the resulting numbers back, signalling those that changed. geometryChange
 * starts a rebuild only when the size is an input, which keeps an item that sizes itself from
 * marking itself again.
 */
#include "ZkSvgVectorPrimitiveItems.h"

#include <cmath>

namespace {

// qFuzzyCompare is relative, so against 0 it accepts nothing but 0. An absolute limit takes over
// there: 0 and 1e-13 count as the same, and so do 100 and 100 + 1e-11 through the relative test.
bool sameSide(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return qFuzzyCompare(a, b);
}

// Stores a geometry value; marks the path when the item follows its SVG geometry.
template <typename Item>
bool storeGeometry(Item* item, double& stored, double value, bool svgGeometry)
{
    // A nearly equal value is dropped and the old one stays, so a binding that returns the same
    // number causes neither a rebuild nor a signal.
    if (qFuzzyCompare(stored, value))
        return false;
    stored = value;
    // In fitted mode the value is stored and signalled without a rebuild, because the outline does
    // not depend on it. The next rebuild overwrites it with the fitted number.
    if (svgGeometry)
        item->updateFillPath();
    return true;
}

// Stores a value written back after a rebuild; true when it changed.
bool fuzzySet(double& stored, double value)
{
    // Lets a rebuild that reaches the same numbers stay silent, so bindings on these properties
    // are not run again for nothing.
    if (qFuzzyCompare(stored, value))
        return false;
    stored = value;
    return true;
}

} // namespace

bool zkSvgSizeChanged(const QSizeF& a, const QSizeF& b)
{
    return !sameSide(a.width(), b.width()) || !sameSide(a.height(), b.height());
}

double zkSvgImplicitSide(double value, double minimum)
{
    // Infinity also fails isfinite and becomes the minimum. With a minimum of 10, a value of 5
    // gives 10, 25 gives 25 and infinity gives 10.
    return std::isfinite(value) ? std::max(value, minimum) : minimum;
}

// Circle ------------------------------------------------------------------------------------------

ZkSvgVectorCircleItem::ZkSvgVectorCircleItem(QQuickItem* parent)
    : ZkSvgVectorFillableShapeItem(parent)
{
}

void ZkSvgVectorCircleItem::setcenterX(double value)
{
    if (storeGeometry(this, _centerX, value, _useSvgGeometry))
        Q_EMIT centerXChanged();
}

void ZkSvgVectorCircleItem::setcenterY(double value)
{
    if (storeGeometry(this, _centerY, value, _useSvgGeometry))
        Q_EMIT centerYChanged();
}

void ZkSvgVectorCircleItem::setradius(double value)
{
    // The clamp comes before the comparison, so -3 on a circle of radius 0 counts as no change.
    if (storeGeometry(this, _radius, std::max(value, 0.0), _useSvgGeometry))
        Q_EMIT radiusChanged();
}

void ZkSvgVectorCircleItem::setuseSvgGeometry(bool value)
{
    if (value == _useSvgGeometry)
        return;
    _useSvgGeometry = value;
    // Needed in both directions: switching on makes the stored numbers the input, and switching
    // off replaces them with numbers fitted to the item's rectangle. Only a mark is set here, so
    // the signal below goes out before the rebuild.
    updateFillPath();
    Q_EMIT useSvgGeometryChanged();
}

void ZkSvgVectorCircleItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    // With SVG geometry the rebuild itself sets position and implicit size, which can lead back
    // here; reacting to that would mark the path stale again. In fitted mode a pure move changes
    // nothing in item coordinates, so only the size is compared.
    if (!_useSvgGeometry && zkSvgSizeChanged(newGeometry.size(), oldGeometry.size()))
        updateFillPath();
    ZkSvgVectorFillableShapeItem::geometryChange(newGeometry, oldGeometry);
}

void ZkSvgVectorCircleItem::_updateFillPath()
{
    _fillPath = QPainterPath();
    if (_useSvgGeometry) {
        const double d = 2.0 * _radius;
        // The outline starts at (0, 0) and the item is moved instead. A centre of (50, 40) with
        // radius 10 gives a 20 by 20 ellipse, position (40, 30) and implicit size 20 by 20.
        _fillPath.addEllipse(QRectF(0, 0, d, d));
        setPosition(QPointF(_centerX - _radius, _centerY - _radius));
        setImplicitSize(d, d);
        return;
    }
    const double hx = width() * 0.5;
    const double hy = height() * 0.5;
    // The smaller half side wins, so the circle is centred and touches the nearer edges. A 100 by
    // 60 item gives r = 30, drawn in the rectangle at (20, 0) with sides of 60.
    const double r = std::min(hx, hy);
    _fillPath.addEllipse(QRectF(hx - r, hy - r, 2 * r, 2 * r));
    // The values are written back one at a time, so a handler of centerXChanged still reads the
    // previous centerY and radius.
    if (fuzzySet(_centerX, hx))
        Q_EMIT centerXChanged();
    if (fuzzySet(_centerY, hy))
        Q_EMIT centerYChanged();
    if (fuzzySet(_radius, std::max(r, 0.0)))
        Q_EMIT radiusChanged();
}

// Ellipse -----------------------------------------------------------------------------------------

ZkSvgVectorEllipseItem::ZkSvgVectorEllipseItem(QQuickItem* parent)
    : ZkSvgVectorFillableShapeItem(parent)
{
}

void ZkSvgVectorEllipseItem::setcenterX(double value)
{
    if (storeGeometry(this, _centerX, value, _useSvgGeometry))
        Q_EMIT centerXChanged();
}

void ZkSvgVectorEllipseItem::setcenterY(double value)
{
    if (storeGeometry(this, _centerY, value, _useSvgGeometry))
        Q_EMIT centerYChanged();
}

void ZkSvgVectorEllipseItem::setradiusX(double value)
{
    if (storeGeometry(this, _radiusX, std::max(value, 0.0), _useSvgGeometry))
        Q_EMIT radiusXChanged();
}

void ZkSvgVectorEllipseItem::setradiusY(double value)
{
    if (storeGeometry(this, _radiusY, std::max(value, 0.0), _useSvgGeometry))
        Q_EMIT radiusYChanged();
}

void ZkSvgVectorEllipseItem::setuseSvgGeometry(bool value)
{
    if (value == _useSvgGeometry)
        return;
    _useSvgGeometry = value;
    updateFillPath();
    Q_EMIT useSvgGeometryChanged();
}

void ZkSvgVectorEllipseItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (!_useSvgGeometry && zkSvgSizeChanged(newGeometry.size(), oldGeometry.size()))
        updateFillPath();
    ZkSvgVectorFillableShapeItem::geometryChange(newGeometry, oldGeometry);
}

void ZkSvgVectorEllipseItem::_updateFillPath()
{
    _fillPath = QPainterPath();
    if (_useSvgGeometry) {
        // A centre of (50, 40) with radii 30 and 10 gives a 60 by 20 outline, with the item at
        // (20, 30).
        _fillPath.addEllipse(QRectF(0, 0, 2 * _radiusX, 2 * _radiusY));
        setPosition(QPointF(_centerX - _radiusX, _centerY - _radiusY));
        setImplicitSize(2 * _radiusX, 2 * _radiusY);
        return;
    }
    const double w = width();
    const double h = height();
    // Both dimensions are filled, so a 100 by 60 item writes back centre (50, 30) and radii 50 and
    // 30.
    _fillPath.addEllipse(QRectF(0, 0, w, h));
    if (fuzzySet(_centerX, w * 0.5))
        Q_EMIT centerXChanged();
    if (fuzzySet(_centerY, h * 0.5))
        Q_EMIT centerYChanged();
    if (fuzzySet(_radiusX, std::max(w * 0.5, 0.0)))
        Q_EMIT radiusXChanged();
    if (fuzzySet(_radiusY, std::max(h * 0.5, 0.0)))
        Q_EMIT radiusYChanged();
}

// Line --------------------------------------------------------------------------------------------

ZkSvgVectorLineItem::ZkSvgVectorLineItem(QQuickItem* parent)
    : ZkSvgVectorShapeItem(parent)
{
}

void ZkSvgVectorLineItem::setx1(double value)
{
    if (storeGeometry(this, _x1, value, _useSvgGeometry))
        Q_EMIT x1Changed();
}

void ZkSvgVectorLineItem::sety1(double value)
{
    if (storeGeometry(this, _y1, value, _useSvgGeometry))
        Q_EMIT y1Changed();
}

void ZkSvgVectorLineItem::setx2(double value)
{
    if (storeGeometry(this, _x2, value, _useSvgGeometry))
        Q_EMIT x2Changed();
}

void ZkSvgVectorLineItem::sety2(double value)
{
    if (storeGeometry(this, _y2, value, _useSvgGeometry))
        Q_EMIT y2Changed();
}

void ZkSvgVectorLineItem::setuseSvgGeometry(bool value)
{
    if (value == _useSvgGeometry)
        return;
    _useSvgGeometry = value;
    updateFillPath();
    Q_EMIT useSvgGeometryChanged();
}

void ZkSvgVectorLineItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (!_useSvgGeometry && zkSvgSizeChanged(newGeometry.size(), oldGeometry.size()))
        updateFillPath();
    ZkSvgVectorShapeItem::geometryChange(newGeometry, oldGeometry);
}

void ZkSvgVectorLineItem::_updateFillPath()
{
    _fillPath = QPainterPath();
    if (_useSvgGeometry) {
        const double left = std::min(_x1, _x2);
        const double top = std::min(_y1, _y2);
        const double dx = std::abs(_x2 - _x1);
        const double dy = std::abs(_y2 - _y1);
        // Subtracting the top left corner keeps the slope and the drawing direction. From (30, 10)
        // to (10, 50) the corner is (10, 10), so the path runs from (20, 0) to (0, 40) and the
        // item sits at (10, 10).
        _fillPath.moveTo(_x1 - left, _y1 - top);
        _fillPath.lineTo(_x2 - left, _y2 - top);
        setPosition(QPointF(left, top));
        // A horizontal or vertical line has an extent of 0 in one dimension; the minimum replaces
        // it there. The path itself is not stretched.
        setImplicitSize(dx > VECTOR_SHAPE_MINIMUM_IMPLICIT_WIDTH ? dx : VECTOR_SHAPE_MINIMUM_IMPLICIT_WIDTH,
                        dy > VECTOR_SHAPE_MINIMUM_IMPLICIT_HEIGHT ? dy : VECTOR_SHAPE_MINIMUM_IMPLICIT_HEIGHT);
        return;
    }
    const double w = width();
    const double hy = height() * 0.5;
    // The fitted line is horizontal at half height, whatever ends were set before. In a 100 by 20
    // item it runs from (0, 10) to (100, 10), and both y values become 10.
    _fillPath.moveTo(0, hy);
    _fillPath.lineTo(w, hy);
    if (fuzzySet(_x1, 0))
        Q_EMIT x1Changed();
    if (fuzzySet(_y1, hy))
        Q_EMIT y1Changed();
    if (fuzzySet(_x2, w))
        Q_EMIT x2Changed();
    if (fuzzySet(_y2, hy))
        Q_EMIT y2Changed();
}

// Rectangle ---------------------------------------------------------------------------------------

ZkSvgVectorRectangleItem::ZkSvgVectorRectangleItem(QQuickItem* parent)
    : ZkSvgVectorFillableShapeItem(parent)
{
}

void ZkSvgVectorRectangleItem::setradiusX(double value)
{
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _radiusX))
        return;
    _radiusX = value;
    // Marked without a mode test, because the radii are an input to the rectangle at all times.
    updateFillPath();
    Q_EMIT radiusXChanged();
}

void ZkSvgVectorRectangleItem::setradiusY(double value)
{
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _radiusY))
        return;
    _radiusY = value;
    updateFillPath();
    Q_EMIT radiusYChanged();
}

void ZkSvgVectorRectangleItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (zkSvgSizeChanged(newGeometry.size(), oldGeometry.size()))
        updateFillPath();
    ZkSvgVectorFillableShapeItem::geometryChange(newGeometry, oldGeometry);
}

void ZkSvgVectorRectangleItem::_updateFillPath()
{
    _fillPath = QPainterPath();
    // AbsoluteSize means the radii are lengths and not percentages. Qt limits each to half its
    // side, and a radius of 0 in either direction gives square corners.
    _fillPath.addRoundedRect(QRectF(0, 0, width(), height()), _radiusX, _radiusY, Qt::AbsoluteSize);
}
