/*
 * Turns sizes, corner radii and border settings into vertex lists for four framed shapes. In the
 * first three, setters store a value and ask for recomputation, and _computeVertices then rebuilds
 * the lists for border, fill contour, shadow and fringe in item coordinates; the hexagon also
 * passes its lists to a shared paint routine. The lozenge stands apart: its setters raise dirty
 * flags, and updatePaintNode rebuilds just the flagged parts of its own node. Outlines are walked
 * clockwise from the top left or top corner.
 */
#include "ui/quickitems/frames.h"

#include "graphics/shapes/ZkShapeNodes.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Absolute tolerance for lengths, also used to keep near-zero values out of divisions.
bool isNullLength(double value)
{
    return std::abs(value) <= 1e-12;
}

// Radius of a corner sharing a side of length `side` with a neighbour of radius `other`: both
// shrink in proportion when they do not fit.
double sideLimit(double r, double other, double side)
{
    if (side >= r + other)
        return r;
    if (isNullLength(r + other))
        return 0;
    // With radii 30 and 20 on a side of 40, the first becomes 40 * 30 / 50 = 24 and its neighbour
    // 16, which together fill the side exactly.
    return side * r / (r + other);
}

// Since y grows downward, increasing angles turn clockwise on screen: 0 is right, pi / 2 is down.
// The fast functions use a lookup table, so results are approximate and exact end points are
// supplied separately where edges must meet.
QPointF unit(double angle)
{
    return {qFastCos(angle), qFastSin(angle)};
}

// Stores a length of a frame: negative and NaN values count as 0; true when it changed.
bool storeLength(double& stored, double value)
{
    return zkStore(stored, std::isnan(value) ? 0.0 : value, 0.0);
}

} // namespace

BracketFrame::BracketFrame(QQuickItem* parent)
    : ZkRectangle(parent)
{
}

void BracketFrame::sethorizontalSegmentsLength(double value)
{
    if (storeLength(_horizontalSegmentsLength, value)) {
        needToComputeVertices();
        emit horizontalSegmentsLengthChanged();
    }
}

// Draws the border as full-height left and right sides, with horizontal stubs running inward from
// the corners along the top and bottom. All pieces are independent triangles, so they can be
// appended in any order.
void BracketFrame::_computeVertices()
{
    // The fill contour, the hit-test path, the fringe and the shadow are the rectangle's; only
    // the border differs.
    ZkAbstractRectangle::_computeVertices();
    // The base call may have filled these lists with a full rectangular border. They are emptied
    // before the early return, so a frame without a border keeps none of it.
    _borderVertices.clear();
    _borderAntialiasingVertices.clear();

    const double W = width();
    const double H = height();
    const double b = _effectiveBorderWidth(W, H);
    // The negated comparison also stops on a NaN border width.
    if (isNullLength(W) || isNullLength(H) || !(b > 0))
        return;

    const double TL = topLeftRadius(), TR = topRightRadius(), BL = bottomLeftRadius(), BR = bottomRightRadius();
    // Each corner shares two sides, so it takes the smaller of the two limits.
    const double tl = std::min(sideLimit(TL, TR, W), sideLimit(TL, BL, H));
    const double tr = std::min(sideLimit(TR, TL, W), sideLimit(TR, BR, H));
    const double br = std::min(sideLimit(BR, BL, W), sideLimit(BR, TR, H));
    const double bl = std::min(sideLimit(BL, BR, W), sideLimit(BL, TL, H));
    // Half the width is the most a stub can take, so left and right stubs can meet in the middle
    // but not overlap.
    const double hs = std::min(_horizontalSegmentsLength, W / 2);
    const bool hasSegments = !isNullLength(hs);

    // The false flag marks a vertex that keeps the full colour instead of fading out.
    const auto point = [this](const QPointF& p) { _borderVertices.append(ZkBandVertex{p, false}); };
    const auto quad = [&point](double x0, double x1, double y0, double y1) {
        // Two triangles that share the diagonal from the upper right to the lower left point.
        for (const QPointF& p : {QPointF(x0, y0), QPointF(x1, y0), QPointF(x0, y1), QPointF(x0, y1), QPointF(x1, y0),
                                 QPointF(x1, y1)})
            point(p);
    };

    if (isNullLength(tl) && isNullLength(tr) && isNullLength(br) && isNullLength(bl)) {
        quad(0, b, 0, H);
        quad(W - b, W, 0, H);
        if (hasSegments) {
            // The vertical bands already cover the first and last b pixels, so the stubs start
            // after them. With W = 100, b = 10 and a requested length of 60, hs is 50 and L is 40:
            // the stubs span 10 to 50 and 50 to 90.
            const double L = std::max(0.0, std::min(hs, W / 2 - b));
            if (!isNullLength(L)) {
                quad(b, b + L, 0, b);
                quad(W - b - L, W - b, 0, b);
                quad(b, b + L, H - b, H);
                quad(W - b - L, W - b, H - b, H);
            }
        }
        return;
    }

    // Segments of a horizontal edge of straight length S between corners of radii r0 (left) and
    // r1 (right), in the band [y0, y0 + b].
    const auto segments = [&](double S, double r0, double r1, double y0) {
        if (!hasSegments)
            return;
        double L = S / 2 - (isNullLength(r0) ? b : 0) - (isNullLength(r1) ? b : 0);
        L = std::max(0.0, std::min(hs, L));
        if (isNullLength(L))
            return;
        // Beside a square corner the stub starts after the vertical band; beside a rounded one it
        // starts where the arc ends.
        const double x0 = isNullLength(r0) ? b : r0;
        const double x1 = isNullLength(r1) ? W - b : W - r1;
        quad(x0, x0 + L, y0, y0 + b);
        quad(x1 - L, x1, y0, y0 + b);
    };
    // A rounded corner's border arc, from the end of the preceding edge.
    const auto arc = [&](double r, QPointF c, double a0, QPointF c0) {
        if (isNullLength(r))
            return;
        // The segment count follows the length of the quarter arc, and the step divides the
        // quarter turn evenly among them.
        const int n = arcSegments(r * M_PI / 2);
        const double step = M_PI / (2 * n);
        const double ri = r - b; // a border wider than the radius mirrors the inner points
        QPointF previousOuter = c0;
        // The start angle is a multiple of pi / 2, so rounding its cosine and sine gives exactly
        // 0, 1 or -1. The first inner point therefore lies exactly on the edge of the adjoining
        // band.
        QPointF previousInner = c + ri * QPointF(std::round(std::cos(a0)), std::round(std::sin(a0)));
        double a = a0;
        for (int k = 1; k <= n; ++k) {
            a += step;
            const QPointF u = unit(a);
            const QPointF outer = c + r * u;
            const QPointF inner = c + ri * u;
            // Each segment is a four-sided piece between the outer and inner arcs, split into two
            // triangles. Its last two points become the start of the next piece, which leaves no
            // gap.
            for (const QPointF& p : {previousOuter, previousInner, outer, outer, previousInner, inner})
                point(p);
            previousOuter = outer;
            previousInner = inner;
        }
    };

    if (!isNullLength(W - tl - tr))
        segments(W - tl - tr, tl, tr, 0);
    // The start angle 3 * pi / 2 points up, so this arc begins at the top edge and ends on the
    // right side. The other three corners each start a quarter turn further on.
    arc(tr, {W - tr, tr}, 3 * M_PI / 2, {W - tr, 0});
    if (!isNullLength(H - tr - br)) {
        const double y0 = tr, y1 = H - br;
        // The right side fills only the straight part between the two arcs; the left side below
        // does the same.
        for (const QPointF& p : {QPointF(W, y0), QPointF(W, y1), QPointF(W - b, y1), QPointF(W - b, y1), QPointF(W, y0),
                                 QPointF(W - b, y0)})
            point(p);
    }
    arc(br, {W - br, H - br}, 0, {W, H - br});
    if (!isNullLength(W - br - bl))
        segments(W - br - bl, bl, br, H - b);
    arc(bl, {bl, H - bl}, M_PI / 2, {bl, H});
    if (!isNullLength(H - bl - tl)) {
        const double y1 = H - bl, y0 = tl;
        for (const QPointF& p : {QPointF(0, y1), QPointF(0, y0), QPointF(b, y0), QPointF(b, y0), QPointF(0, y1),
                                 QPointF(b, y1)})
            point(p);
    }
    arc(tl, {tl, tl}, M_PI, {0, tl});
}

// CurlyBracketFrame

namespace {

bool sameCoordinate(double a, double b)
{
    // qFuzzyCompare is relative, so it rejects a tiny value such as 1e-14 against 0. The absolute
    // test covers coordinates at or near zero.
    return qFuzzyCompare(a, b) || isNullLength(a - b);
}

QPointF onCircle(const QPointF& c, double r, double a)
{
    return c + r * unit(a);
}

// The fading bands around a closed contour: the shadow outside at f (fuzzy radius >= 0) or, for a
// sized shape, inside at -f; and the antialiasing fringe outside.
void contourBands(const QList<QPointF>& contour, double fuzzy, double f, bool hasSize, ZkBandVertices& fuzzyVertices,
                  ZkBandVertices& antialiasingVertices)
{
    if (std::abs(fuzzy) > 1e-12) {
        // The sign comes from the requested radius, while the distance is the caller's limited f.
        // A zero radius leaves the shadow list as the caller passed it.
        if (fuzzy >= 0)
            fuzzyVertices = ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(contour, f, true);
        else if (hasSize)
            fuzzyVertices = ZkTriangulationHelpers::computeVerticesForInteriorOffsetContour(contour, -f, true);
    }
    antialiasingVertices = ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(
        contour, ZkAbstractShape::ANTIALIASING_RADIUS, true);
}

// Segments of a quarter arc of radius r: one per 4 pixels, at least `minimum`, within the
// toolkit's segment limit.
int quarterSegments(double r, int minimum)
{
    // A radius of 20 gives pi / 2 * 20 / 4 = 7.85, which rounds to 8, and the extra one makes 9
    // segments.
    const qint64 n = ZkTriangulationHelpers::boundedCount(std::floor(M_PI / 2 * r / 4 + 0.5)) + 1;
    return ZkTriangulationHelpers::capSegmentCount(std::max<qint64>(minimum, n), "curly bracket arc");
}

} // namespace

CurlyBracketFrame::CurlyBracketFrame(QQuickItem* parent)
    : ZkRectangle(parent)
{
}

void CurlyBracketFrame::settipLength(double value)
{
    if (storeLength(_tipLength, value)) {
        needToComputeVertices();
        emit tipLengthChanged();
    }
}

void CurlyBracketFrame::settipOffset(double value)
{
    if (storeLength(_tipOffset, value)) {
        needToComputeVertices();
        emit tipOffsetChanged();
    }
}

void CurlyBracketFrame::sethorizontalSegmentsLength(double value)
{
    if (storeLength(_horizontalSegmentsLength, value)) {
        needToComputeVertices();
        emit horizontalSegmentsLengthChanged();
    }
}

bool CurlyBracketFrame::contains(const QPointF& point) const
{
    if (!clip() && !_useAdvancedContains)
        return QQuickItem::contains(point);
    // The tips stick out sideways by at most the tip length, so this margin cheaply rejects
    // distant points before the costlier path test. Writing the range test negated also rejects
    // NaN coordinates.
    const double t = _tipLength;
    if (!(point.x() >= -t && point.x() <= width() + t && point.y() >= -t && point.y() <= height() + t))
        return false;
    return !_path.isEmpty() && _path.contains(point);
}

// Builds three things in one clockwise walk: _contour, a polygon for the fill and its bands;
// _path, with true arcs for hit testing; and the left and right strokes, two open polylines that
// become the border. A point left out of one of them is usually a corner or tip treated
// differently there, so edits to the walk must consider all three.
void CurlyBracketFrame::_computeVertices()
{
    _clearLists();
    _leftStroke.clear();
    _rightStroke.clear();

    const double W = width();
    const double H = height();
    const double fuzzy = fuzzyRadius();
    const bool hasSize = !isNullLength(W) && !isNullLength(H);
    // Without a size there is nothing to draw except an outer shadow, so only a positive fuzzy
    // radius continues.
    if (!hasSize && !(fuzzy > 0))
        return;

    const double TL = topLeftRadius(), TR = topRightRadius(), BL = bottomLeftRadius(), BR = bottomRightRadius();
    const double tl = std::min(sideLimit(TL, TR, W), sideLimit(TL, BL, H));
    const double tr = std::min(sideLimit(TR, TL, W), sideLimit(TR, BR, H));
    const double br = std::min(sideLimit(BR, BL, W), sideLimit(BR, TR, H));
    const double bl = std::min(sideLimit(BL, BR, W), sideLimit(BL, TL, H));

    // A tip is two quarter arcs of radius R stacked vertically, so it needs 2 * R of straight
    // side. Both sides use the same R, hence the shorter one decides: with H = 100, left radii of
    // 10 and right radii of 20, the limit is 60 / 2 = 30, and a tip length of 12 is kept.
    const double R = std::max(0.0, std::min(std::min(H - tl - bl, H - tr - br) / 2, _tipLength));
    // Keeps both arcs of each tip clear of the rounded corners. With H = 100, R = 12, upper radii
    // of 20 and lower radii of 10, the tip may lie between 32 and 78, so an offset of 5 becomes
    // 32. Nesting min around max gives a defined result even if the bounds cross, which std::clamp
    // would not.
    const double tipY = std::min(H - std::max(br, bl) - R, std::max(std::max(tl, tr) + R, _tipOffset));
    // Without a tip the arc loops do not run, and this value only keeps the step finite.
    int n = 4;
    if (!isNullLength(R)) {
        _center = QPointF(W / 2, tipY);
        n = quarterSegments(R, ZkAbstractShape::NUMBER_OF_PIXELS_PER_SEGMENT_FOR_ARC);
    }
    const double step = M_PI / (2 * n);

    // An inner shadow reaches no further than half the smaller side: for 100 x 40 and a radius of
    // -30, f is -20.
    const double f = fuzzy < 0 ? std::max({fuzzy, -W / 2, -H / 2}) : fuzzy;
    const double bw = _effectiveBorderWidth(W, H);
    double hs = std::min(_horizontalSegmentsLength, W / 2);
    const bool hasBorder = hasSize && bw > 0;
    const bool hasSegments = hasBorder && !isNullLength(hs);

    // Arc points go only to the contour and a stroke, because the path receives the same arc
    // through arcTo. Straight ends use line, which feeds all three.
    const auto both = [this](const QPointF& p, QList<QPointF>& stroke) {
        _contour.append(p);
        stroke.append(p);
    };
    const auto line = [this, &both](const QPointF& p, QList<QPointF>& stroke) {
        _path.lineTo(p);
        both(p, stroke);
    };
    // Centres of the four tip circles. They lie outside the item, so the arcs curve inward: each
    // touches a side at tipY - R or tipY + R, and each pair meets at the tip.
    const QPointF upperRight(W + R, tipY - R), lowerRight(W + R, tipY + R);
    const QPointF lowerLeft(-R, tipY + R), upperLeft(-R, tipY - R);

    if (isNullLength(tl) && isNullLength(tr) && isNullLength(br) && isNullLength(bl)) {
        // With no requested segments the strokes still run one pixel along the top and bottom
        // edges before turning into the sides.
        if (!hasSegments)
            hs = 1;
        _path.moveTo(0, 0);
        _contour.append({0, 0});
        _path.lineTo(W, 0);
        _contour.append({W, 0});
        // The right stroke starts inside the top edge, so it is not the same as the contour, which
        // runs along the whole edge.
        _rightStroke << QPointF(W - hs, 0) << QPointF(W, 0);
        // When the tip begins right at the corner, this point would repeat the previous one.
        if (!sameCoordinate(tipY - R, 0))
            line({W, tipY - R}, _rightStroke);
        if (!isNullLength(R)) {
            for (int k = 1; k < n; ++k)
                both(onCircle(upperRight, R, M_PI - k * step), _rightStroke);
            // The stroke runs one pixel past the tip and returns to it, since the border has to
            // make a sharp turn there. The contour and path do not get the extra point.
            _rightStroke << QPointF(W + R + 1, tipY) << QPointF(W + R, tipY);
            // QPainterPath angles are degrees counted counterclockwise, unlike those given to
            // unit. Starting at 180 and sweeping 90 goes from the side to the tip, the same arc
            // that the loop above samples from pi down to pi / 2.
            _path.arcTo(QRectF(W, tipY - 2 * R, 2 * R, 2 * R), 180, 90);
            for (int k = 1; k < n; ++k)
                both(onCircle(lowerRight, R, 3 * M_PI / 2 - k * step), _rightStroke);
        }
        _path.arcTo(QRectF(W, tipY, 2 * R, 2 * R), 90, 90);
        if (!sameCoordinate(tipY + R, H))
            line({W, H}, _rightStroke);
        _rightStroke.append({W - hs, H});
        _path.lineTo(0, H);
        _contour.append({0, H});
        // The left stroke starts on the bottom edge and runs up the left side, so the two strokes
        // form facing brackets.
        _leftStroke << QPointF(hs, H) << QPointF(0, H);
        if (!sameCoordinate(tipY + R, H))
            line({0, tipY + R}, _leftStroke);
        if (!isNullLength(R)) {
            for (int k = 1; k < n; ++k)
                both(onCircle(lowerLeft, R, -k * step), _leftStroke);
            _leftStroke << QPointF(-R - 1, tipY) << QPointF(-R, tipY);
            // On the left the lower arc comes first because the walk now goes upward: from the
            // side at tipY + R to the tip, then back to the side at tipY - R.
            _path.arcTo(QRectF(-2 * R, tipY, 2 * R, 2 * R), 0, 90);
            for (int k = 1; k < n; ++k)
                both(onCircle(upperLeft, R, M_PI / 2 - k * step), _leftStroke);
        }
        _path.arcTo(QRectF(-2 * R, tipY - 2 * R, 2 * R, 2 * R), 270, 90);
        if (!sameCoordinate(tipY - R, 0))
            line({0, 0}, _leftStroke);
        _leftStroke.append({hs, 0});
        _path.closeSubpath();
    } else {
        // Straight parts left between the corners. The radius limits above keep them from going
        // negative beyond rounding, and a null one is skipped below.
        const double topLen = W - tl - tr, rightLen = H - tr - br, bottomLen = W - br - bl, leftLen = H - tl - bl;
        // Stub length: at most half the straight edge, but at least 1. For an edge of 60, a
        // requested 50 gives 30, and a requested 0 gives 1.
        const auto s = [hs](double L) { return std::max(1.0, std::min(hs, L / 2)); };
        // A corner's inner points and its end point, added to the contour and a stroke.
        const auto corner = [&](double r, const QPointF& c, double a0, int minimum, const QPointF& end,
                                QList<QPointF>& stroke) {
            const int m = quarterSegments(r, minimum);
            const double cstep = M_PI / (2 * m);
            for (int k = 1; k < m; ++k)
                both(onCircle(c, r, a0 + k * cstep), stroke);
            // The end point is passed in instead of computed, so the next straight edge starts
            // exactly where the arc stops.
            both(end, stroke);
        };
        const int minimumArc = ZkAbstractShape::MINIMUM_NUMBER_OF_SEGMENTS_FOR_ARC;

        // Starts just after the upper left arc, which is therefore the last piece of the walk.
        _path.moveTo(tl, 0);
        _contour.append({tl, 0});
        // With no straight top edge, the two upper arcs meet at one point that the contour already
        // holds, so only the stroke needs it, and there is no stub.
        if (isNullLength(topLen)) {
            _rightStroke.append({W - tr, 0});
        } else {
            _path.lineTo(W - tr, 0);
            _contour.append({W - tr, 0});
            _rightStroke << QPointF(W - tr - s(topLen), 0) << QPointF(W - tr, 0);
        }
        if (!isNullLength(tr)) {
            corner(tr, {W - tr, tr}, 3 * M_PI / 2, 4, {W, tr}, _rightStroke);
            // The negative sweep follows the outward corner clockwise, whereas the tips, which
            // curve the other way, use positive sweeps.
            _path.arcTo(QRectF(W - 2 * tr, 0, 2 * tr, 2 * tr), 90, -90);
        }
        // A null side also means R is null, since R is at most half of it, so no tip is lost by
        // skipping this block.
        if (!isNullLength(rightLen)) {
            if (isNullLength(R)) {
                line({W, H - br}, _rightStroke);
            } else {
                if (!isNullLength(tipY - R) && !sameCoordinate(tipY - R, tr))
                    line({W, tipY - R}, _rightStroke);
                // These loops include k = n, so the first ends on the tip itself and the second,
                // starting at k = 1, does not repeat it but ends on the side at tipY + R.
                for (int k = 1; k <= n; ++k)
                    both(onCircle(upperRight, R, M_PI - k * step), _rightStroke);
                _rightStroke << QPointF(W + R + 1, tipY) << QPointF(W + R, tipY);
                _path.arcTo(QRectF(W, tipY - 2 * R, 2 * R, 2 * R), 180, 90);
                for (int k = 1; k <= n; ++k)
                    both(onCircle(lowerRight, R, 3 * M_PI / 2 - k * step), _rightStroke);
                _path.arcTo(QRectF(W, tipY, 2 * R, 2 * R), 90, 90);
                if (!sameCoordinate(tipY + R, H - br))
                    line({W, H - br}, _rightStroke);
            }
        }
        if (isNullLength(br)) {
            _rightStroke.append({W - br, H});
        } else {
            corner(br, {W - br, H - br}, 0, minimumArc, {W - br, H}, _rightStroke);
            _path.arcTo(QRectF(W - 2 * br, H - 2 * br, 2 * br, 2 * br), 0, -90);
        }
        // The two lower arcs touch here, so the left stroke starts at their common point without a
        // stub.
        if (isNullLength(bottomLen)) {
            _leftStroke.append({bl, H});
        } else {
            _path.lineTo(bl, H);
            _contour.append({bl, H});
            // The bottom edge is shared: the right stroke ends with its stub at one end, and the
            // left stroke begins with its own at the other.
            _rightStroke.append({W - br - s(bottomLen), H});
            _leftStroke << QPointF(bl + s(bottomLen), H) << QPointF(bl, H);
        }
        if (!isNullLength(bl)) {
            corner(bl, {bl, H - bl}, M_PI / 2, minimumArc, {0, H - bl}, _leftStroke);
            // A start of -90 is the bottom of the circle, where the bottom edge ended; the sweep
            // carries the path to the left side.
            _path.arcTo(QRectF(0, H - 2 * bl, 2 * bl, 2 * bl), -90, -90);
        }
        if (!isNullLength(leftLen)) {
            if (isNullLength(R)) {
                line({0, tl}, _leftStroke);
            } else {
                if (!sameCoordinate(tipY + R, H - bl))
                    line({0, tipY + R}, _leftStroke);
                for (int k = 1; k <= n; ++k)
                    both(onCircle(lowerLeft, R, -k * step), _leftStroke);
                _leftStroke << QPointF(-R - 1, tipY) << QPointF(-R, tipY);
                _path.arcTo(QRectF(-2 * R, tipY, 2 * R, 2 * R), 0, 90);
                for (int k = 1; k <= n; ++k)
                    both(onCircle(upperLeft, R, M_PI / 2 - k * step), _leftStroke);
                _path.arcTo(QRectF(-2 * R, tipY - 2 * R, 2 * R, 2 * R), 270, 90);
                if (!sameCoordinate(tipY - R, tl))
                    line({0, tl}, _leftStroke);
            }
        }
        if (isNullLength(tl)) {
            _leftStroke.append({tl, 0});
        } else {
            corner(tl, {tl, tl}, M_PI, minimumArc, {tl, 0}, _leftStroke);
            _path.arcTo(QRectF(0, 0, 2 * tl, 2 * tl), 180, -90);
        }
        if (!isNullLength(topLen))
            _leftStroke.append({tl + s(topLen), 0});
        // Repeats the first point to close the polygon, unless the last arc or line has already
        // ended on it.
        if (!_contour.isEmpty() && _contour.last() != _contour.first())
            _contour.append(_contour.first());
        _path.closeSubpath();
    }

    // The bands are derived from the finished contour, so this must follow the whole walk.
    if (!_contour.isEmpty())
        contourBands(_contour, fuzzy, f, hasSize, _fuzzyVertices, _fillAntialiasingVertices);

    if (hasBorder) {
        // The strokes are tessellated separately and with flat caps, so the border ends exactly at
        // the stubs and the space between them stays open.
        for (const QList<QPointF>* stroke : {&_leftStroke, &_rightStroke})
            for (const QPointF& p : ZkTriangulationHelpers::computeVerticesForPolyline(*stroke, bw, Qt::FlatCap,
                                                                                         QSGGeometry::DrawTriangles))
                _borderVertices.append(ZkBandVertex{p, false});
    }
}

// HexagonalFrame

HexagonalFrame::HexagonalFrame(QQuickItem* parent)
    : ZkAbstractShape(parent)
{
}

HexagonalFrame::~HexagonalFrame()
{
    // The border is a QObject child and is destroyed only later, by the base destructor. Its
    // signals must be cut off first, since their handlers use this object.
    for (const QMetaObject::Connection& c : std::as_const(_borderConnections))
        disconnect(c);
    _border = nullptr;
}

void HexagonalFrame::setradius(double value)
{
    value = std::isnan(value) ? 0.0 : std::max(value, 0.0);
    if (qFuzzyCompare(_radius, value))
        return;
    _radius = value;
    needToComputeVertices();
    Q_EMIT radiusChanged();
}

void HexagonalFrame::setfuzzyColor(const QColor& value)
{
    if (value == _fuzzyColor)
        return;
    _fuzzyColor = value;
    updateGeometryNodes();
    Q_EMIT fuzzyColorChanged();
}

void HexagonalFrame::setfuzzyRadius(double value)
{
    if (qFuzzyCompare(_fuzzyRadius, value))
        return;
    // A negative radius is stored as it is, because the sign selects an inner shadow.
    _fuzzyRadius = value;
    needToComputeVertices();
    Q_EMIT fuzzyRadiusChanged();
}

ZkBorder* HexagonalFrame::border()
{
    // The border is created on first access, so merely reading it creates one. Until then the
    // pointer is null, and both geometry and painting treat the frame as borderless.
    if (!_border) {
        _border = new ZkBorder(this);
        // A width change alters the geometry and needs new vertices; the other two signals only
        // raise repaint flags.
        _borderConnections << connect(_border, &ZkBorder::widthChanged, this, &ZkAbstractShape::needToComputeVertices)
                           << connect(_border, &ZkBorder::updateMaterials, this, [this] { updateMaterials(); })
                           << connect(_border, &ZkBorder::updateMaterialsAndGeometryNodes, this,
                                      [this] { updateMaterialsAndGeometryNodes(); });
    }
    return _border;
}

void HexagonalFrame::updateMaterials()
{
    // The flag is raised even before completion, so a change made during setup is not lost; only
    // the repaint request waits.
    _needToUpdateMaterials = true;
    if (isComponentComplete())
        update();
}

void HexagonalFrame::updateMaterialsAndGeometryNodes()
{
    _needToUpdateMaterials = true;
    _needToUpdateGeometryNodes = true;
    if (isComponentComplete())
        update();
}

void HexagonalFrame::_computeVertices()
{
    _contour.clear();
    _fillAntialiasingVertices.clear();
    _borderVertices.clear();
    _borderAntialiasingVertices.clear();
    _fuzzyVertices.clear();
    _path = QPainterPath();
    const double W = width();
    const double H = height();
    const double fuzzy = _fuzzyRadius;
    const bool hasSize = !isNullLength(W) && !isNullLength(H);
    if (!hasSize && !(fuzzy > 0))
        return;
    // Limits an inward shadow to half the smaller side, while an outward one keeps its full
    // radius.
    const double f = fuzzy < 0 ? std::max({fuzzy, -W / 2, -H / 2}) : fuzzy;
    // Horizontal inset of the slanted edges. For 100 x 40 it is 20, giving corners at (20, 0),
    // (80, 0), (100, 20), (80, 40), (20, 40) and (0, 20). For 30 x 40 it is 15, so the flat edges
    // vanish and four corners remain.
    const double d = std::min(W / 2, H / 2);

    if (hasSize) {
        const double flat = std::max(W - 2 * d, 0.0);
        // A corner is cut back by at most half a slanted edge, so the curves at its two ends can
        // meet but not cross. At 100 x 40 the limit is about 14.1.
        const double K = std::max(0.0, std::min(_radius, std::sqrt(d * d + H * H / 4) / 2));
        QList<QPointF> corners{{d, 0}};
        if (!isNullLength(flat))
            corners.append({W - d, 0});
        corners.append({W, H / 2});
        if (!isNullLength(flat))
            corners.append({W - d, H});
        corners << QPointF(d, H) << QPointF(0, H / 2);
        const qsizetype count = corners.size();
        if (isNullLength(K)) {
            _path.moveTo(corners.first());
            for (qsizetype i = 1; i < count; ++i)
                _path.lineTo(corners[i]);
            _contour = corners;
        } else {
            // The cuts of the edge leaving corner i: its start and end.
            const auto cut = [&](qsizetype i, bool start) {
                const QPointF S = corners[i], E = corners[(i + 1) % count];
                const double L = std::hypot(E.x() - S.x(), E.y() - S.y());
                // Flat edges may be shorter than the slanted ones, so the fraction is limited
                // again per edge. With K = 12 an edge of 60 is cut at 12 and 48; an edge of 20 is
                // cut once, at its middle.
                const double t = isNullLength(L) ? 0.0 : std::min(K / L, 0.5);
                return start ? (1 - t) * S + t * E : t * S + (1 - t) * E;
            };
            // Begins after the first corner, whose curve is added last. Each curve uses the sharp
            // corner as its control point, which keeps the rounding inside the hexagon.
            _path.moveTo(cut(0, true));
            _path.lineTo(cut(0, false));
            for (qsizetype i = 1; i < count; ++i) {
                _path.quadTo(corners[i], cut(i, true));
                _path.lineTo(cut(i, false));
            }
            _path.quadTo(corners.first(), cut(0, true));
            // The contour is flattened from the path, so the fill and the hit test follow the same
            // curves.
            _contour = _path.toFillPolygon(QTransform());
        }
        _path.closeSubpath();
        if (!_contour.isEmpty() && _contour.last() != _contour.first())
            _contour.append(_contour.first());
    } else {
        // A tiny square gives the outer shadow something to surround when the item has no size.
        // The path stays empty, so nothing can be hit.
        _contour = {{0, 0}, {0.01, 0}, {0.01, 0.01}, {0, 0.01}, {0, 0}};
    }

    contourBands(_contour, fuzzy, f, hasSize, _fuzzyVertices, _fillAntialiasingVertices);
    // An inner shadow, drawn above the fill, carries the fill's fringe too, in the shadow's colour.
    if (antialiasing() && fuzzy < 0 && !_fuzzyVertices.isEmpty())
        _fuzzyVertices += _fillAntialiasingVertices;

    // At half the smaller side the border has nowhere further to grow inward.
    const double bw = _border ? std::max(0.0, std::min(_border->width(), d)) : 0.0;
    if (bw > 0 && hasSize) {
        // The border lies inside the outline, its fringes on both of its edges.
        const ZkOffsetContourResult inner =
            ZkTriangulationHelpers::computeContourAndVerticesForInteriorOffsetContour(_contour, bw, false);
        _borderVertices.append(inner.vertices);
        _borderAntialiasingVertices.append(
            ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(_contour, ANTIALIASING_RADIUS, true));
        _borderAntialiasingVertices.append(
            ZkTriangulationHelpers::computeVerticesForInteriorOffsetContour(inner.interiorContour, ANTIALIASING_RADIUS, true));
    }
}

QSGNode* HexagonalFrame::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    ZkFlatShapePaint paint;
    paint.color = _color;
    paint.antialiasing = antialiasing();
    paint.fuzzyRadius = _fuzzyRadius;
    paint.fuzzyColor = _fuzzyColor;
    paint.fanContour = &_contour;
    // The outline is convex and symmetric about this centre, so a triangle fan from it covers the
    // whole fill.
    paint.fanCentre = QPointF(width() / 2, height() / 2);
    paint.fillBand = &_fillAntialiasingVertices;
    paint.fuzzy = &_fuzzyVertices;
    paint.hasBorder = _border != nullptr;
    paint.borderColor = _border ? _border->color() : QColor();
    paint.border = &_borderVertices;
    paint.borderBand = &_borderAntialiasingVertices;
    return zkPaintFlatShape(oldNode, _needToUpdateMaterials, _needToUpdateGeometryNodes, paint);
}

// Lozenge

namespace {

// Holds the lozenge's two geometry nodes as members, each owning its geometry and material. The
// shadow starts without vertices and is sized at each rebuild, while the fill has four for good.
class LozengeNode : public QSGNode
{
public:
    LozengeNode()
    {
        auto* shadowGeometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        shadow.setGeometry(shadowGeometry);
        shadow.setMaterial(new QSGVertexColorMaterial);
        shadow.setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
        auto* fillGeometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 4);
        fill.setGeometry(fillGeometry);
        fill.setMaterial(new QSGFlatColorMaterial);
        fill.setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
        // The shadow is added first, so it is painted beneath the fill.
        appendChildNode(&shadow);
        appendChildNode(&fill);
    }
    ~LozengeNode() override
    {
        // The children are members, not heap objects, so they are taken out of the tree before
        // they are destroyed along with this node.
        removeChildNode(&fill);
        removeChildNode(&shadow);
    }
    QSGGeometryNode shadow;
    QSGGeometryNode fill;
};

} // namespace

Lozenge::Lozenge(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode.
    setFlag(ItemHasContents);
}

void Lozenge::_requestUpdate()
{
    // While the item is hidden or incomplete, the dirty flags simply accumulate; becoming visible
    // requests the update again.
    if (isComponentComplete() && isVisible())
        update();
}

void Lozenge::_updateMaterials()
{
    _materialsDirty = true;
    _requestUpdate();
}

void Lozenge::_updateShadow()
{
    _shadowDirty = true;
    _requestUpdate();
}

void Lozenge::_updateGeometryNodes()
{
    _geometryDirty = true;
    _requestUpdate();
}

void Lozenge::setcolor(const QColor& value)
{
    if (value == _color)
        return;
    _color = value;
    _updateMaterials();
    emit colorChanged();
}

void Lozenge::setfuzzyColor(const QColor& value)
{
    if (value == _fuzzyColor)
        return;
    _fuzzyColor = value;
    // The shadow colour is stored in its vertices, so a change rebuilds them. Without a shadow
    // nothing needs redoing, since setting a radius later picks up the current colour.
    if (_hasFuzzy())
        _updateShadow();
    emit fuzzyColorChanged();
}

void Lozenge::setfuzzyRadius(double value)
{
    if (zkStore(_fuzzyRadius, std::isnan(value) ? 0.0 : value, 0.0)) {
        // A radius of 0 must pass through here too: the rebuild then yields no vertices and
        // removes the old shadow.
        _updateShadow();
        emit fuzzyRadiusChanged();
    }
}

void Lozenge::setfuzzyHighRenderingQuality(bool value)
{
    if (value == _fuzzyHighRenderingQuality)
        return;
    _fuzzyHighRenderingQuality = value;
    if (_hasFuzzy())
        _updateShadow();
    emit fuzzyHighRenderingQualityChanged();
}

void Lozenge::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Picks up changes made while hidden, when no update was requested.
    if (change == ItemVisibleHasChanged && value.boolValue)
        _updateGeometryNodes();
}

void Lozenge::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-12 || qFuzzyCompare(a, b); };
    // Vertices are relative to the item, so a pure move needs no rebuild.
    if (!same(newGeometry.width(), oldGeometry.width()) || !same(newGeometry.height(), oldGeometry.height()))
        _updateGeometryNodes();
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

// Returns each shadow point with a flag that is true on the outer rim, where the colour has faded
// out, and false on the lozenge's own outline. The result is a triangle list for high quality with
// a real size, and a triangle strip otherwise.
QList<QPair<QPointF, bool>> Lozenge::shadowVertices(float w, float h, float f, bool highQuality)
{
    QList<QPair<QPointF, bool>> result;
    if (std::abs(f) <= 1e-5f)
        return result;
    const float hw = w * 0.5f, hh = h * 0.5f;
    if (std::abs(w) <= 1e-5f && std::abs(h) <= 1e-5f) {
        // For an item without size the shadow is a diamond of radius f around the origin. Repeated
        // points produce triangles without area, which let the strip turn around the centre.
        result = {{{0, -f}, true}, {{0, 0}, false}, {{f, 0}, true}, {{0, 0}, false}, {{0, f}, true},
                  {{-f, 0}, true}, {{-f, 0}, true}, {{0, 0}, false}, {{0, -f}, true}};
        return result;
    }
    if (highQuality) {
        // The top corner is repeated at the end to close the outline.
        const QList<QPointF> outline = {{hw, 0}, {w, hh}, {hw, h}, {0, hh}, {hw, 0}};
        for (const ZkBandVertex& v : ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(outline, f, true))
            result.append({v.first, v.second});
        return result;
    }
    // The angle gives the outward normal of the slanted edges. For an 80 x 60 item the half sizes
    // are 40 and 30, so the cosine is 0.6 and the sine 0.8; with f = 10 an edge moves out by ox =
    // 6 and oy = 8.
    const float theta = std::atan2(hw, hh);
    const float ox = f * std::abs(std::cos(theta));
    const float oy = f * std::abs(std::sin(theta));
    // Each edge gets a band moved out along its normal, and each corner an extra rim point
    // straight out at distance f, which fills the wedge between two bands. Doubled points restart
    // the strip without a visible triangle.
    result = {{{hw - ox, -oy}, true},      {{hw, -f}, true},          {{hw, 0}, false},          {{hw + ox, -oy}, true},
              {{w, hh}, false},            {{w + ox, hh - oy}, true}, {{w + ox, hh - oy}, true}, {{w + f, hh}, true},
              {{w, hh}, false},            {{w + ox, hh + oy}, true}, {{hw, h}, false},          {{hw + ox, h + oy}, true},
              {{hw, h + f}, true},         {{hw, h + f}, true},       {{hw, h}, false},          {{hw - ox, h + oy}, true},
              {{0, hh}, false},            {{-ox, hh + oy}, true},    {{-f, hh}, true},          {{-f, hh}, true},
              {{0, hh}, false},            {{-ox, hh - oy}, true},    {{hw, 0}, false},          {{hw - ox, -oy}, true}};
    return result;
}

QSGNode* Lozenge::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<LozengeNode*>(oldNode);
    if (node == nullptr) {
        node = new LozengeNode;
        _materialsDirty = _geometryDirty = true;
        // A new shadow node is already empty, so it needs building only when there is a shadow.
        _shadowDirty = _hasFuzzy();
    } else if (!_materialsDirty && !_geometryDirty && !_shadowDirty) {
        return node;
    }
    const float w = float(width()), h = float(height());
    if (_materialsDirty) {
        static_cast<QSGFlatColorMaterial*>(node->fill.material())->setColor(_color);
        node->fill.markDirty(QSGNode::DirtyMaterial);
        _materialsDirty = false;
    }
    if (_geometryDirty) {
        QSGGeometry::Point2D* p = node->fill.geometry()->vertexDataAsPoint2D();
        // The order top, right, left, bottom suits a triangle strip, the default drawing mode: the
        // first three points form the upper half and the last three the lower half.
        p[0].set(w * 0.5f, 0);
        p[1].set(w, h * 0.5f);
        p[2].set(0, h * 0.5f);
        p[3].set(w * 0.5f, h);
        node->fill.markDirty(QSGNode::DirtyGeometry);
        _geometryDirty = false;
        // The shadow follows the outline, so a resize rebuilds it as well. This must stay ahead of
        // the shadow step to take effect in the same pass.
        if (_hasFuzzy())
            _shadowDirty = true;
    }
    if (_shadowDirty) {
        const bool point = std::abs(w) <= 1e-5f && std::abs(h) <= 1e-5f;
        // shadowVertices returns a strip for a sizeless item even in high quality. The drawing
        // mode must match that choice, or the points would be joined into the wrong triangles.
        const bool highQuality = _fuzzyHighRenderingQuality && !point;
        const auto vertices = shadowVertices(w, h, float(_fuzzyRadius), _fuzzyHighRenderingQuality);
        QSGGeometry* geometry = node->shadow.geometry();
        geometry->allocate(int(vertices.size()));
        geometry->setDrawingMode(highQuality ? QSGGeometry::DrawTriangles : QSGGeometry::DrawTriangleStrip);
        const float a = float(_fuzzyColor.alphaF());
        // The material expects premultiplied colours, so each channel is scaled by alpha: a full
        // channel at alpha 128 becomes 128.
        const auto channel = [a](float c) { return uchar(std::lround(c * 255 * a)); };
        const uchar r = channel(float(_fuzzyColor.redF())), g = channel(float(_fuzzyColor.greenF())),
                    b = channel(float(_fuzzyColor.blueF())), alpha = uchar(_fuzzyColor.alpha());
        // Fetched only after allocate, which replaces the vertex storage.
        QSGGeometry::ColoredPoint2D* out = geometry->vertexDataAsColoredPoint2D();
        for (qsizetype i = 0; i < vertices.size(); ++i) {
            const QPointF& pt = vertices[i].first;
            if (vertices[i].second)
                out[i].set(float(pt.x()), float(pt.y()), 0, 0, 0, 0);
            else
                out[i].set(float(pt.x()), float(pt.y()), r, g, b, alpha);
        }
        node->shadow.markDirty(QSGNode::DirtyGeometry);
        _shadowDirty = false;
    }
    return node;
}
