/*
 * Builds a branch line as a painter path from a start point, an end point, a horizontal offset and
 * a corner radius. Each setter skips a value that is fuzzily equal, stores the new one, asks for a
 * new path and only then emits its signal. createPath is static and depends on its arguments
 * alone.
 */
#include "branchitem.h"

#include <cmath>

BranchItem::BranchItem(QQuickItem* parent)
    : SketchShapePrimitive(parent)
{
}

void BranchItem::setstartPoint(const QPointF& point)
{
    if (_fuzzyEqual(point.x(), _startPoint.x()) && _fuzzyEqual(point.y(), _startPoint.y()))
        return;
    _startPoint = point;
    updateFillPath();
    Q_EMIT startPointChanged();
}

void BranchItem::setendPoint(const QPointF& point)
{
    if (_fuzzyEqual(point.x(), _endPoint.x()) && _fuzzyEqual(point.y(), _endPoint.y()))
        return;
    _endPoint = point;
    updateFillPath();
    Q_EMIT endPointChanged();
}

void BranchItem::setoffset(double value)
{
    value = std::max(value, 0.0);
    if (_fuzzyEqual(value, _offset))
        return;
    _offset = value;
    updateFillPath();
    Q_EMIT offsetChanged();
}

void BranchItem::setradius(double value)
{
    value = std::max(value, 0.0);
    if (_fuzzyEqual(value, _radius))
        return;
    _radius = value;
    updateFillPath();
    Q_EMIT radiusChanged();
}

QPainterPath BranchItem::createPath(const QPointF& S, const QPointF& E, double o, double r)
{
    QPainterPath path(S);
    // qFuzzyCompare is relative, so against a y of 0 only an exact 0 matches; a tiny gap goes on
    // to the square-corner case below.
    if (qFuzzyCompare(S.y(), E.y())) {
        path.lineTo(E);
        return path;
    }
    // The two turns share the height, so each gets at most half of it: for a gap of 10 and r = 8,
    // rr is 5 and the vertical run has no length.
    const double rr = std::min(r, std::abs(S.y() - E.y()) / 2);
    if (qFuzzyIsNull(rr)) {
        path.lineTo(S.x() + o, S.y());
        path.lineTo(S.x() + o, E.y());
        path.lineTo(E);
        return path;
    }
    QPointF c = S;
    // With o <= rr the first turn starts at S itself, which puts the vertical run at S.x + rr
    // instead of S.x + o.
    if (o - rr > 0) {
        c = QPointF(S.x() + o - rr, S.y());
        path.lineTo(c);
    }
    const double d = 2 * rr;
    if (S.y() > E.y()) {
        path.arcTo(QRectF(c.x() - rr, c.y() - d, d, d), 270, 90);
        path.lineTo(c.x() + rr, E.y() + rr);
        path.arcTo(QRectF(c.x() + rr, E.y(), d, d), 180, -90);
    } else {
        // From (0, 0) to (100, 40) with o = 20 and r = 8, c is (12, 0), this arc ends at (20, 8),
        // the line at (20, 32) and the next arc at (28, 40).
        path.arcTo(QRectF(c.x() - rr, c.y(), d, d), 90, -90);
        path.lineTo(c.x() + rr, E.y() - rr);
        path.arcTo(QRectF(c.x() + rr, E.y() - d, d, d), 180, 90);
    }
    path.lineTo(E);
    return path;
}

void BranchItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    SketchShapePrimitive::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        updateFillPath();
}

void BranchItem::_updateFillPath()
{
    _fillPath = createPath(_startPoint, _endPoint, _offset, _radius);
}
