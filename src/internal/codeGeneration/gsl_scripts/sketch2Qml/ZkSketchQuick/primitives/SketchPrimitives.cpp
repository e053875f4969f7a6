/*
 * Builds the outlines of a line, an ellipse and a rounded rectangle into `_fillPath`, in item
 * coordinates. A setter stores its value, calls updateFillPath() to mark the outline stale, and
 * then emits its change signal; the base class calls _updateFillPath() later, when it polishes. A
 * change of size goes the same way, while a mere move rebuilds nothing because the outlines do not
 * depend on the item's position.
 */
#include "SketchPrimitives.h"

#include "styles/SketchStyleChain.h"

#include <algorithm>
#include <cmath>

namespace {

bool sizeChanged(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    return !SketchStyleChain::fuzzyEqual(newGeometry.width(), oldGeometry.width())
           || !SketchStyleChain::fuzzyEqual(newGeometry.height(), oldGeometry.height());
}

} // namespace

// ---- Line ----

SketchLinePrimitive::SketchLinePrimitive(QQuickItem* parent) : SketchShapePrimitive(parent) {}

// Shared by the four coordinate setters; `changed` is the signal to emit. The value is stored and
// the outline marked before the signal goes out, so a handler that reads the property sees the new
// value.
void SketchLinePrimitive::_setCoordinate(double& stored, double value, void (SketchLinePrimitive::*changed)())
{
    if (_fuzzyEqual(value, stored))
        return;
    stored = value;
    updateFillPath();
    emit(this->*changed)();
}

void SketchLinePrimitive::setstartX(double value)
{
    _setCoordinate(_startX, value, &SketchLinePrimitive::startXChanged);
}

void SketchLinePrimitive::setstartY(double value)
{
    _setCoordinate(_startY, value, &SketchLinePrimitive::startYChanged);
}

void SketchLinePrimitive::setendX(double value)
{
    _setCoordinate(_endX, value, &SketchLinePrimitive::endXChanged);
}

void SketchLinePrimitive::setendY(double value)
{
    _setCoordinate(_endY, value, &SketchLinePrimitive::endYChanged);
}

void SketchLinePrimitive::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (sizeChanged(newGeometry, oldGeometry))
        updateFillPath();
    SketchShapePrimitive::geometryChange(newGeometry, oldGeometry);
}

void SketchLinePrimitive::_updateFillPath()
{
    _fillPath.clear();
    // Fractions become item units here: on an item 200 wide, a startX of 0.25 gives x = 50. This
    // is why a resize needs a new path.
    _fillPath.moveTo(_startX * width(), _startY * height());
    _fillPath.lineTo(_endX * width(), _endY * height());
}

// ---- Oval ----

SketchOvalPrimitive::SketchOvalPrimitive(QQuickItem* parent) : SketchFillableShapePrimitive(parent) {}

void SketchOvalPrimitive::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (sizeChanged(newGeometry, oldGeometry))
        updateFillPath();
    SketchFillableShapePrimitive::geometryChange(newGeometry, oldGeometry);
}

void SketchOvalPrimitive::_updateFillPath()
{
    _fillPath.clear();
    // The bottom centre is where arcTo() begins at -90 degrees, so no joining line is added before
    // the full turn.
    _fillPath.moveTo(width() / 2.0, height());
    _fillPath.arcTo(QRectF(0.0, 0.0, width(), height()), -90.0, 360.0);
    _fillPath.closeSubpath();
}

// ---- Rectangle ----

SketchRectanglePrimitive::SketchRectanglePrimitive(QQuickItem* parent) : SketchFillableShapePrimitive(parent) {}

void SketchRectanglePrimitive::_emitCornerChanged(Corner corner)
{
    switch (corner) {
    case TopLeft: emit topLeftRadiusChanged(); break;
    case TopRight: emit topRightRadiusChanged(); break;
    case BottomLeft: emit bottomLeftRadiusChanged(); break;
    case BottomRight: emit bottomRightRadiusChanged(); break;
    case CornerCount: break;
    }
}

void SketchRectanglePrimitive::_setCorner(Corner corner, double value)
{
    CornerState& c = _corners[corner];
    // Set before the comparison, so that assigning the value a corner already has still detaches
    // it from `radius`.
    c.setExplicitly = true;
    value = std::max(value, 0.0);
    if (_fuzzyEqual(value, c.radius))
        return;
    c.radius = value;
    updateFillPath();
    _emitCornerChanged(corner);
}

// Puts the corner back under `radius`: it takes the common value now and follows later changes in
// setradius().
void SketchRectanglePrimitive::_resetCorner(Corner corner)
{
    CornerState& c = _corners[corner];
    c.setExplicitly = false;
    if (_fuzzyEqual(c.radius, _radius))
        return;
    c.radius = _radius;
    updateFillPath();
    _emitCornerChanged(corner);
}

void SketchRectanglePrimitive::setradius(double value)
{
    value = std::max(value, 0.0);
    if (_fuzzyEqual(value, _radius))
        return;
    _radius = value;
    bool changed = false;
    for (int i = 0; i < CornerCount; ++i) {
        CornerState& c = _corners[i];
        // With radius going from 4 to 8 and the top left corner set to 2 by hand, the other three
        // corners move to 8 and the top left one stays at 2.
        if (c.setExplicitly || _fuzzyEqual(c.radius, value))
            continue;
        c.radius = value;
        changed = true;
        _emitCornerChanged(Corner(i));
    }
    // No rebuild when no corner moved, for instance when all four were set explicitly;
    // radiusChanged() is still emitted.
    if (changed)
        updateFillPath();
    emit radiusChanged();
}

void SketchRectanglePrimitive::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (sizeChanged(newGeometry, oldGeometry))
        updateFillPath();
    SketchFillableShapePrimitive::geometryChange(newGeometry, oldGeometry);
}

void SketchRectanglePrimitive::_updateFillPath()
{
    const double w = width();
    const double h = height();
    _fillPath.clear();
    // Half the shorter side is the largest radius at which two neighbouring arcs do not overlap.
    // On a 100 x 40 item a radius of 30 is drawn as 20.
    const double m = std::min(w / 2.0, h / 2.0);
    const double tl = std::min(_corners[TopLeft].radius, m);
    const double tr = std::min(_corners[TopRight].radius, m);
    const double br = std::min(_corners[BottomRight].radius, m);
    const double bl = std::min(_corners[BottomLeft].radius, m);
    // A corner without a radius needs no arc, since the line before it already ends on the corner
    // point.
    auto rounded = [](double r) { return std::abs(r) > 1e-12; };
    _fillPath.moveTo(tl, 0.0);
    _fillPath.lineTo(w - tr, 0.0);
    // The box has a side of twice the radius, and the negative sweep runs clockwise on screen.
    // With w = 100 and tr = 10 it spans x from 80 to 100, and the arc leads from (90, 0) to (100,
    // 10).
    if (rounded(tr))
        _fillPath.arcTo(QRectF(w - 2.0 * tr, 0.0, 2.0 * tr, 2.0 * tr), 90.0, -90.0);
    _fillPath.lineTo(w, h - br);
    if (rounded(br))
        _fillPath.arcTo(QRectF(w - 2.0 * br, h - 2.0 * br, 2.0 * br, 2.0 * br), 0.0, -90.0);
    _fillPath.lineTo(bl, h);
    if (rounded(bl))
        _fillPath.arcTo(QRectF(0.0, h - 2.0 * bl, 2.0 * bl, 2.0 * bl), -90.0, -90.0);
    _fillPath.lineTo(0.0, tl);
    if (rounded(tl))
        _fillPath.arcTo(QRectF(0.0, 0.0, 2.0 * tl, 2.0 * tl), -180.0, -90.0);
    // The outline ends where it began, which _canApplyBorderPosition() needs to recognise it as
    // closed.
    _fillPath.closeSubpath();
}
