/*
 * Turns an elliptical slice, a full ellipse or a ring (whole or partial) into triangle lists for
 * the fill, its antialiasing edge and its glow, plus a painter path of the outline. Geometry
 * setters request new vertices, and _computeVertices rebuilds all lists from the current size,
 * angles and radii, then publishes the middle point and bounding box. ZkPieSlice adds a colour and
 * passes the lists to zkPaintFlatShape. Angles are in degrees in the properties and in radians
 * inside the point helpers.
 */
#include "ZkPieSlice.h"

#include "ZkRectangle.h"
#include "ZkShapeNodes.h"

#include <QVector2D>
#include <QtMath>
#include <algorithm>
#include <cmath>

using TH = ZkTriangulationHelpers;

ZkAbstractPieSlice::ZkAbstractPieSlice(QQuickItem* parent)
    : ZkAbstractShape(parent)
{
}

// Stores both angles before any signal is emitted, so a handler of endAngleChanged already sees
// the new pair. The end angle is the plain sum and is not folded: 300 + 120 gives 420.
void ZkAbstractPieSlice::_setAngles(double start, double sweep)
{
    _startAngle = start;
    _sweepAngle = sweep;
    const double end = start + sweep;
    if (!qFuzzyCompare(end, _endAngle)) {
        _endAngle = end;
        Q_EMIT endAngleChanged();
    }
    needToComputeVertices();
}

void ZkAbstractPieSlice::setstartAngle(double angle)
{
    if (qFuzzyCompare(_startAngle, angle))
        return;
    _setAngles(angle, _sweepAngle);
    Q_EMIT startAngleChanged();
}

void ZkAbstractPieSlice::setsweepAngle(double angle)
{
    if (qFuzzyCompare(_sweepAngle, angle))
        return;
    _setAngles(_startAngle, angle);
    Q_EMIT sweepAngleChanged();
}

void ZkAbstractPieSlice::setinnerRadiusX(double r)
{
    // Clamping comes before the comparison, so setting -5 on a radius of 0 changes nothing and
    // emits nothing. There is no upper limit here: _computeVertices caps the radius at half the
    // item's size, and the stored value takes effect again when the item grows.
    r = std::max(r, 0.0);
    if (qFuzzyCompare(_innerRadiusX, r))
        return;
    _innerRadiusX = r;
    needToComputeVertices();
    Q_EMIT innerRadiusXChanged();
}

void ZkAbstractPieSlice::setinnerRadiusY(double r)
{
    r = std::max(r, 0.0);
    if (qFuzzyCompare(_innerRadiusY, r))
        return;
    _innerRadiusY = r;
    needToComputeVertices();
    Q_EMIT innerRadiusYChanged();
}

void ZkAbstractPieSlice::setfuzzyColor(const QColor& color)
{
    if (zkSetVertexColour(this, _fuzzyColor, color))
        Q_EMIT fuzzyColorChanged();
}

void ZkAbstractPieSlice::setfuzzyRadius(double r)
{
    // The sign is kept: a positive radius glows outwards from the shape, a negative one inwards.
    if (qFuzzyCompare(_fuzzyRadius, r))
        return;
    _fuzzyRadius = r;
    needToComputeVertices();
    Q_EMIT fuzzyRadiusChanged();
}

void ZkAbstractPieSlice::_setMiddlePoint(double x, double y, bool exact)
{
    // The exact mode is used to reset to zero; otherwise differences of about one part in 10^12
    // are ignored, so rounding in a recomputation does not wake up bindings.
    auto differs = [exact](double a, double b) { return exact ? a != b : !qFuzzyCompare(a, b); };
    if (differs(_middlePointX, x)) {
        _middlePointX = x;
        Q_EMIT middlePointXChanged();
    }
    if (differs(_middlePointY, y)) {
        _middlePointY = y;
        Q_EMIT middlePointYChanged();
    }
}

void ZkAbstractPieSlice::_setBoundingBox(const QRectF& box, bool exact)
{
    const double values[4] = {box.x(), box.y(), box.width(), box.height()};
    // The notifiers must stay in the same order as the values above, as one index selects both.
    // Each value is stored just before its own signal, so while the x signal is handled the new
    // width is not stored yet.
    void (ZkAbstractPieSlice::*notifiers[4])() = {&ZkAbstractPieSlice::boundingBoxXChanged,
                                                &ZkAbstractPieSlice::boundingBoxYChanged,
                                                &ZkAbstractPieSlice::boundingBoxWidthChanged,
                                                &ZkAbstractPieSlice::boundingBoxHeightChanged};
    for (int i = 0; i < 4; ++i) {
        const bool differs = exact ? _boundingBox[i] != values[i] : !qFuzzyCompare(_boundingBox[i], values[i]);
        if (differs) {
            _boundingBox[i] = values[i];
            Q_EMIT(this->*notifiers[i])();
        }
    }
}

// Builds the glow of a slice without sweep: a capsule of radius rc around the segment from a to b,
// made of two rectangles and two half discs. The flag of a band vertex is true on the rim and
// false on the segment. The radius must be positive, which the caller checks.
void ZkAbstractPieSlice::_computeZeroSweep(const QPointF& a, const QPointF& b, double rc)
{
    // The segment count is for half a circle, so the full disc below uses twice as many.
    const int m = arcSegments(M_PI * rc);
    const double step = M_PI / m;
    auto rim = [rc](const QPointF& centre, double angle) {
        return centre + rc * QPointF(qFastCos(angle), qFastSin(angle));
    };
    auto fan = [&](const QPointF& centre, QPointF previous, double angle, int count) {
        for (int k = 0; k < count; ++k) {
            angle += step;
            const QPointF next = rim(centre, angle);
            _fuzzyVertices << ZkBandVertex{previous, true} << ZkBandVertex{centre, false} << ZkBandVertex{next, true};
            previous = next;
        }
    };
    // Coinciding ends give no direction to build a normal from, so the capsule becomes a plain
    // disc.
    if (a == b) {
        fan(a, rim(a, 0), 0, 2 * m);
        return;
    }
    const QVector2D d = QVector2D(b - a).normalized();
    // The normal is the direction turned by -90 degrees, so a half turn of increasing angle from
    // it passes through the direction itself. For d = (1, 0) the normal is (0, -1), and the fan at
    // b runs from -90 over 0 to 90 degrees, bulging away from a. The fan at a starts opposite and
    // covers the other end.
    const QPointF normal(double(d.y()), double(-d.x()));
    const double theta = std::atan2(normal.y(), normal.x());
    const QPointF off = rc * normal;
    _fuzzyVertices << ZkBandVertex{a, false} << ZkBandVertex{b, false} << ZkBandVertex{a + off, true}
                   << ZkBandVertex{a + off, true} << ZkBandVertex{b, false} << ZkBandVertex{b + off, true};
    fan(b, b + off, theta, m);
    _fuzzyVertices << ZkBandVertex{b, false} << ZkBandVertex{a, false} << ZkBandVertex{b - off, true}
                   << ZkBandVertex{b - off, true} << ZkBandVertex{a, false} << ZkBandVertex{a - off, true};
    fan(a, a - off, theta + M_PI, m);
}

void ZkAbstractPieSlice::_computeVertices()
{
    // Everything is emptied first, so the early return and the cases that skip a list leave
    // nothing of the previous shape behind.
    _fillVertices.clear();
    _fillAntialiasingVertices.clear();
    _fuzzyVertices.clear();
    _path = QPainterPath();
    const double w = width(), h = height();
    const QPointF c(w / 2, h / 2);
    const bool hasArea = std::abs(w) > zkGeometryEpsilon && std::abs(h) > zkGeometryEpsilon;
    const double F = _fuzzyRadius;
    // An inward glow may reach no further than the nearer half extent: for 100 x 40 and a radius
    // of -30, rc is max(-30, -50, -20) = -20. An outward glow is not limited.
    const double rc = F < 0 ? std::max({F, -w / 2, -h / 2}) : F;

    // An item without area still goes on when it has an outward glow, since that glow lies outside
    // the shape.
    if (!hasArea && F <= 0) {
        _setMiddlePoint(0, 0, true);
        _setBoundingBox(QRectF(), true);
        return;
    }

    // Sweep folded into [-360, 360], keeping its sign; whole turns give +-360.
    double s = 0;
    if (_sweepAngle >= 0) {
        // Whole turns are removed: 750 gives k = 2 and s = 30. A sweep of 720 would leave 0 and
        // vanish, so it is turned into 360, whereas a sweep that really is 0 stays 0. The negative
        // branch mirrors this, with -450 giving -90.
        const double k = std::floor(std::floor(_sweepAngle) / 360);
        s = _sweepAngle - 360 * k;
        if (std::abs(s) <= zkGeometryEpsilon && std::abs(_sweepAngle) > zkGeometryEpsilon)
            s = 360;
    } else {
        const double k = std::floor(std::floor(-_sweepAngle) / 360);
        s = _sweepAngle + 360 * k;
        if (_sweepAngle < -zkGeometryEpsilon && std::abs(s) <= zkGeometryEpsilon)
            s = -360;
    }
    const bool full = qFuzzyCompare(std::abs(s), 360.0);
    const QPointF r(std::min(_innerRadiusX, w / 2), std::min(_innerRadiusY, h / 2));
    // Both radii must be above zero for a hole; with only one of them set, the shape is filled to
    // its centre.
    const bool ring = r.x() > zkGeometryEpsilon && r.y() > zkGeometryEpsilon;
    const double a = ANTIALIASING_RADIUS;

    auto outer = [&](double angle) {
        return QPointF(c.x() + w / 2 * qFastCos(angle), c.y() + h / 2 * qFastSin(angle));
    };
    auto inner = [&](double angle) {
        return QPointF(c.x() + r.x() * qFastCos(angle), c.y() + r.y() * qFastSin(angle));
    };
    const double start = _startAngle * M_PI / 180;

    // Without sweep there is nothing to fill, so only an outward glow is drawn, around the radius
    // at the start angle.
    if (std::abs(s) <= zkGeometryEpsilon) {
        if (F > zkGeometryEpsilon)
            _computeZeroSweep(outer(start), inner(start), rc);
    } else {
        // The count comes from the arc length along the larger half axis: 90 degrees of a 100 x 60
        // item gives about 78.5.
        const int n = arcSegments(std::abs(s) * M_PI / 180 * std::max(w / 2, h / 2));
        auto angleAt = [&](int k) { return (_startAngle + k * s / n) * M_PI / 180; };
        const QRectF outerRect(0, 0, w, h);
        if (!ring) {
            QList<QPointF> contour;
            if (!full) {
                // The contour of a partial slice starts at the centre and gets the centre again at
                // the end, which closes it along both straight edges. A full ellipse has only rim
                // points.
                contour.append(c);
                _path.moveTo(c);
                // QPainterPath counts angles counter-clockwise, while the points here turn
                // clockwise on screen because y grows downwards, hence the negated angles.
                _path.arcTo(outerRect, -_startAngle, -s);
                _path.closeSubpath();
            } else {
                _path.addEllipse(outerRect);
            }
            QPointF previous = outer(angleAt(0));
            const QPointF first = previous;
            contour.append(first);
            _fillVertices.reserve(3 * (n + 1));
            for (int k = 1; k <= n; ++k) {
                const QPointF o = outer(angleAt(k));
                _fillVertices << previous << c << o;
                contour.append(o);
                previous = o;
            }
            if (full)
                _fillVertices << previous << c << first;
            else
                contour.append(c);
            if (std::abs(F) > zkGeometryEpsilon) {
                if (F >= 0)
                    _fuzzyVertices = TH::computeVerticesForExteriorOffsetContour(contour, rc, true);
                else
                    _fuzzyVertices = TH::computeVerticesForInteriorOffsetContour(contour, full ? -rc : -rc / 2, true);
            }
            if (antialiasing())
                _fillAntialiasingVertices = TH::computeVerticesForExteriorOffsetContour(contour, a, true);
        } else {
            // When the inner radii equal the outer ones the ring has no width: there is no fill
            // and no path, and C is just the rim line that the glow and antialiasing follow.
            const bool thick = !(qFuzzyCompare(w / 2, r.x()) && qFuzzyCompare(h / 2, r.y()));
            const QRectF innerRect(w / 2 - r.x(), h / 2 - r.y(), 2 * r.x(), 2 * r.y());
            // For a partial ring C is the whole outline and D stays empty. For a full ring C is
            // the outer rim and D the rim of the hole, so that each can be offset to its own side.
            QList<QPointF> C, D;
            const QPointF o0 = outer(angleAt(0)), i0 = inner(angleAt(0));
            const QPointF on = outer(angleAt(n)), in = inner(angleAt(n));
            if (thick) {
                if (!full) {
                    _path.moveTo(o0);
                    _path.arcTo(outerRect, -_startAngle, -s);
                    _path.lineTo(in);
                    // The inner arc runs back from the end angle to the start angle, so the
                    // outline continues without crossing itself.
                    _path.arcTo(innerRect, -(_startAngle + s), s);
                    _path.closeSubpath();
                    C.append(i0);
                } else {
                    _path.addEllipse(outerRect);
                    // With the path's default odd-even filling, the second ellipse cuts the hole
                    // out of the first.
                    _path.addEllipse(innerRect);
                    D.append(i0);
                }
            }
            C.append(o0);
            QPointF previousOuter = o0, previousInner = i0;
            for (int k = 1; k <= n; ++k) {
                const QPointF o = outer(angleAt(k));
                if (!thick) {
                    C.append(o);
                    continue;
                }
                const QPointF i = inner(angleAt(k));
                _fillVertices << previousOuter << o << previousInner << previousInner << o << i;
                C.append(o);
                if (full)
                    D.append(i);
                else
                    C.prepend(i);
                previousOuter = o;
                previousInner = i;
            }
            if (!full && thick)
                C.append(in);
            if (full && thick) {
                _fillVertices << on << o0 << in << in << o0 << i0;
                D.append(i0);
            }
            if (full)
                C.append(o0);
            if (std::abs(F) > zkGeometryEpsilon) {
                if (F >= 0) {
                    _fuzzyVertices = TH::computeVerticesForExteriorOffsetContour(C, rc, true);
                    if (full && !D.isEmpty()) {
                        // The glow inside the hole stops 0.1 short of the hole's radii so that it
                        // does not reach past the centre: with radii 10 and 8 and rc = 20, it is
                        // 7.9.
                        const double glow = std::min({rc, std::abs(r.x() - 0.1), std::abs(r.y() - 0.1)});
                        _fuzzyVertices.append(TH::computeVerticesForInteriorOffsetContour(D, glow, true));
                    }
                } else if (thick) {
                    // Glows from the outer and inner edge meet halfway through the ring, so each
                    // gets at most half the thickness less 0.1. A 100 x 100 item with inner radii
                    // of 30 and a glow of -15 uses 20 / 2 - 0.1 = 9.9.
                    const double d =
                        std::min({(w / 2 - r.x()) / 2 - 0.1, (h / 2 - r.y()) / 2 - 0.1, std::abs(rc)});
                    if (std::abs(d) > zkGeometryEpsilon) {
                        _fuzzyVertices = TH::computeVerticesForInteriorOffsetContour(C, d, true);
                        if (full)
                            _fuzzyVertices.append(TH::computeVerticesForExteriorOffsetContour(D, d, true));
                    }
                }
            }
            if (antialiasing()) {
                _fillAntialiasingVertices = TH::computeVerticesForExteriorOffsetContour(C, a, true);
                // The hole's edge is softened towards the hole, so here the inside of D is the
                // outside of the shape.
                if (full)
                    _fillAntialiasingVertices.append(TH::computeVerticesForInteriorOffsetContour(D, a, true));
            }
        }
    }

    if (!full) {
        // The point lies at the middle angle, halfway between the inner and outer radius: for 100
        // x 100, inner radii of 20 and a sweep from 0 to 90, that is 35 from the centre at 45
        // degrees, about (74.7, 74.7).
        const double m = (_startAngle + _sweepAngle / 2) * M_PI / 180;
        _setMiddlePoint(w / 2 + std::cos(m) * (w / 2 + r.x()) / 2, h / 2 + std::sin(m) * (h / 2 + r.y()) / 2, false);
    } else if (!ring) {
        _setMiddlePoint(w / 2, h / 2, false);
    } else {
        // The centre of a full ring lies in its hole, so a point straight above it within the ring
        // is taken: with a height of 100 and an inner radius of 20, y is 50 - 35 = 15.
        _setMiddlePoint(w / 2, h / 2 - (h / 2 + r.y()) / 2, false);
    }
    // The path stays empty for a slice without sweep and for a ring without width, even if a glow
    // is drawn; the box covers the outline and never the glow.
    if (_path.isEmpty())
        _setBoundingBox(QRectF(), true);
    else
        _setBoundingBox(_path.boundingRect(), false);
}

ZkPieSlice::ZkPieSlice(QQuickItem* parent)
    : ZkAbstractPieSlice(parent)
{
}

void ZkPieSlice::setcolor(const QColor& color)
{
    if (_color == color)
        return;
    _color = color;
    // The colour is not part of the vertices, so only the material is refreshed.
    updateMaterials();
    Q_EMIT colorChanged();
}

QSGNode* ZkPieSlice::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    ZkFlatShapePaint paint;
    paint.color = _color;
    paint.antialiasing = antialiasing();
    paint.fuzzyRadius = fuzzyRadius();
    paint.fuzzyColor = fuzzyColor();
    // The paint description points at the member lists, which therefore must not change until the
    // call below returns.
    paint.fillTriangles = &_fillVertices;
    paint.fillBand = &_fillAntialiasingVertices;
    paint.fuzzy = &_fuzzyVertices;
    paint.drawTransparent = true;
    return zkPaintFlatShape(oldNode, _needToUpdateMaterials, _needToUpdateGeometryNodes, paint);
}
