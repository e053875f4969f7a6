/*
 * Turns painter paths, stroked polylines and offset contours into vertex lists, with indices where
 * needed, for Qt scene graph geometry. Polylines and contours share one scheme: the line is split
 * at the midpoints of its segments, and each corner is emitted on its own with its two half
 * segments, its offsets turned to the outer side of the bend. Round caps and joins take their
 * segment count from one process-wide limit, which logs a single warning when it cuts a count
 * down. Dashed lines take another route: Qt's stroker builds the outline, triangulatePath fills
 * it, and the index width is settled once the vertex count is known.
 */
#include "ZkTriangulationHelpers.h"

#include "ZkGraphicsHelpers.h"
#include "ZkQuickGeneral.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSGGeometry>
#include <QTransform>
#include <QtGui/private/qtriangulator_p.h>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// The signatures that begin their messages.
constexpr const char* kPolylineSignature = "static QList<QPointF> ZkTriangulationHelpers::computeVerticesForPolyline("
                                           "const QList<QPointF> &, qreal, Qt::PenCapStyle, unsigned int)";
constexpr const char* kRoundLinecapSignature =
    "static QList<QPointF> ZkTriangulationHelpers::computeRoundLinecap(const QPointF &, const QPointF &, qreal, "
    "const QPointF &, const QPointF &, unsigned int)";
constexpr const char* kShiftSignature =
    "static QList<QPointF> ZkTriangulationHelpers::_shiftPolylineCoordinates(const QList<QPointF> &, qreal)";

// The two supported drawing modes, held as the unsigned int that the drawingMode parameters carry.
constexpr unsigned int kTriangles = QSGGeometry::DrawTriangles;
constexpr unsigned int kStrip = QSGGeometry::DrawTriangleStrip;

// Upper limit for one round cap or join. Change it through setMaximumSegmentsPerArc, which keeps
// it at 4 or more.
std::atomic<int> s_maximumSegments{1024};
// Set by the first arc that is cut down and cleared when a limit is set, so there is one warning
// per setting.
std::atomic<bool> s_capReported{false};

inline double length(const QPointF& p)
{
    // hypot does not overflow while squaring large coordinates, as a plain square root of a sum
    // could.
    return std::hypot(p.x(), p.y());
}

// Twice the signed area of the triangle a, b, c. Positive when the path turns from +x towards +y,
// which is clockwise on a screen with y pointing down; zero when the points are collinear.
inline double cross(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// Unit normal (-dy, dx) of the segment from a to b; (1, 0) for a zero-length segment.
inline QPointF unitNormal(const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double l = length(d);
    // Keeps a repeated point from causing a division by zero, which would spread NaN through the
    // vertices.
    if (l <= zkGeometryEpsilon)
        return QPointF(1, 0);
    return QPointF(-d.y(), d.x()) / l;
}

// Round halves up of a non-negative value.
inline qint64 roundHalfUp(double v)
{
    // boundedCount turns NaN into 0 and holds huge values at the int maximum, so the cast to an
    // integer stays defined.
    return ZkTriangulationHelpers::boundedCount(std::floor(v + 0.5));
}

// Twice the signed area enclosed by the points. The modulo links the last point back to the first;
// when the list already repeats its first point, that extra term is zero.
double shoelace(const QList<QPointF>& points)
{
    double sum = 0;
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[(i + 1) % n];
        sum += a.x() * b.y() - a.y() * b.x();
    }
    return sum;
}

// Junctions of a polyline of n >= 3 points: first point, midpoints of the inner segments,
// last point. Corner k (1 .. n-2) lies between junctions k-1 and k.
QList<QPointF> junctions(const QList<QPointF>& p)
{
    const qsizetype n = p.size();
    QList<QPointF> j;
    j.reserve(n - 1);
    j.append(p.first());
    // With n = 3 the loop does not run and the junctions are just the two end points. In general n
    // points give n - 1 junctions, which is why corner k can read j[k - 1] and j[k].
    for (qsizetype k = 1; k <= n - 3; ++k)
        j.append((p[k] + p[k + 1]) / 2.0);
    j.append(p.last());
    return j;
}

// Anything but the two known modes becomes a strip and is logged. A mode that has passed through
// here once passes again unlogged, so nested calls do not repeat the message.
unsigned int checkedMode(unsigned int mode, const char* signature)
{
    if (mode == kTriangles || mode == kStrip)
        return mode;
    qCDebug(ZkQuickGeneral) << signature << "invalid drawing mode" << mode
                            << ", automatic switch to QSGGeometry::DrawTriangleStrip";
    return kStrip;
}

// The source holds 16-bit or 32-bit indices depending on its type, so the data pointer must be
// cast to match. Narrowing to a 16-bit target wraps silently, hence the caller settles the index
// type from the vertex count first.
template <typename Index>
void copyIndices(const QVertexIndexVector& source, QList<Index>& target)
{
    target.resize(source.size());
    if (source.type() == QVertexIndexVector::UnsignedInt) {
        const auto* s = static_cast<const quint32*>(source.data());
        for (int i = 0; i < source.size(); ++i)
            target[i] = Index(s[i]);
    } else {
        const auto* s = static_cast<const quint16*>(source.data());
        for (int i = 0; i < source.size(); ++i)
            target[i] = Index(s[i]);
    }
}

// Segments of a round cap of the given radius: about one per 5 units of arc, at least 4.
int roundCapSegments(double radius)
{
    // Integer division by 5 after rounding. A radius of 10 gives an arc of 31.4, rounded to 31,
    // then 6, plus 1 makes 7 segments; a radius of 1 gives 3 / 5 = 0, raised to 3, so 4 segments.
    const qint64 q = roundHalfUp(std::abs(M_PI * radius)) / 5;
    return ZkTriangulationHelpers::capSegmentCount(std::max<qint64>(q, 3) + 1, "round line cap");
}

// Vertices of a round cap in the drawing mode.
qsizetype roundCapSize(double radius, unsigned int mode)
{
    // Must equal what computeRoundLinecap returns for the same radius and mode, because
    // computeVerticesForPolyline leaves exactly this much room at the front. Seven segments take
    // 16 strip vertices or 21 triangle vertices.
    const qsizetype count = roundCapSegments(radius);
    return mode == kStrip ? 2 * count + 2 : 3 * count;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Segment limit

int ZkTriangulationHelpers::maximumSegmentsPerArc()
{
    // Relaxed order is enough: the limit is a lone number and publishes no other data.
    return s_maximumSegments.load(std::memory_order_relaxed);
}

void ZkTriangulationHelpers::setMaximumSegmentsPerArc(int maximum)
{
    // Never below 4, the smallest count that the caps and joins ask for.
    s_maximumSegments.store(std::max(maximum, 4), std::memory_order_relaxed);
    s_capReported.store(false);
}

qint64 ZkTriangulationHelpers::boundedCount(double count)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // up as 0.
    if (!(count > 0))
        return 0;
    constexpr double limit = double(std::numeric_limits<int>::max());
    // The limit is tested before the cast, since converting a double beyond the integer's range is
    // undefined. Fractions are cut off, so rounding is up to the caller.
    return count >= limit ? qint64(limit) : qint64(count);
}

int ZkTriangulationHelpers::capSegmentCount(qint64 count, const char* what)
{
    const int maximum = maximumSegmentsPerArc();
    if (count <= maximum)
        return int(std::max<qint64>(count, 0));
    // exchange sets the flag and returns its old value in one step, so two threads hitting the
    // limit together still log once.
    if (!s_capReported.exchange(true)) {
        qCWarning(ZkQuickGeneral).nospace() << what << ": " << count << " segments asked for, limited to "
                                            << maximum << " (reported once)";
    }
    return maximum;
}

// ---------------------------------------------------------------------------------------------
// Painter paths

QTriangleSet ZkTriangulationHelpers::triangulatePath(const QPainterPath& path, qreal scale, qreal levelOfDetail,
                                                     bool allowUintIndices)
{
    // Half the extent at which a ring already runs away, and coordinates far inside the range of
    // the grid's ints (32 steps to the unit).
    constexpr double safeExtent = maximumTriangulatedExtent();
    // At 32 steps to the unit, 2^24 units reach 2^29 grid steps, which leaves room below the int
    // limit of 2^31.
    constexpr double safeReach = 1 << 24;
    const QRectF box = path.controlPointRect();
    // A single NaN or infinite coordinate gives an empty set here, before the triangulator has to
    // convert it to its integer grid.
    if (!std::isfinite(box.left()) || !std::isfinite(box.top()) || !std::isfinite(box.right())
        || !std::isfinite(box.bottom()))
        return QTriangleSet();
    const double extent = std::max(box.width(), box.height());
    const double reach =
        std::max({std::abs(box.left()), std::abs(box.right()), std::abs(box.top()), std::abs(box.bottom())});
    // Both conditions matter: a small path far from the origin passes the extent test but fails
    // the reach test. Either route returns vertices in path coordinates multiplied by scale.
    if (extent * scale <= safeExtent && reach * scale <= safeReach)
        return qTriangulate(path, QTransform::fromScale(scale, scale), levelOfDetail, allowUintIndices);
    // Shrinks only a path that is too large. One that merely lies far away keeps its scale and is
    // just moved, because the transform below puts its centre on the origin.
    const double s = extent * scale > safeExtent ? safeExtent / extent : scale;
    const QPointF c = box.center();
    QTriangleSet set =
        qTriangulate(path, QTransform(s, 0, 0, s, -c.x() * s, -c.y() * s), levelOfDetail, allowUintIndices);
    // The vertices are a flat x, y list. Each is taken back to path coordinates by undoing s and
    // the centring, then given the scale the caller asked for.
    for (qsizetype i = 0; i + 1 < set.vertices.size(); i += 2) {
        set.vertices[i] = (set.vertices[i] / s + c.x()) * scale;
        set.vertices[i + 1] = (set.vertices[i + 1] / s + c.y()) * scale;
    }
    return set;
}

// ---------------------------------------------------------------------------------------------
// Polylines

bool ZkTriangulationHelpers::_computeIntersection(const QPointF& p1, const QPointF& p2, const QPointF& p3,
                                                  const QPointF& p4, QPointF& result)
{
    // Each line is written as a * x + b * y = c and the pair is solved by Cramer's rule. The lines
    // are endless, so the point may lie outside both segments. For (0, -2)-(10, -2) and (12,
    // 10)-(12, 0), d is -100 and the result is (12, -2).
    const double a1 = p2.y() - p1.y();
    const double b1 = p1.x() - p2.x();
    const double c1 = a1 * p1.x() + b1 * p1.y();
    const double a2 = p4.y() - p3.y();
    const double b2 = p3.x() - p4.x();
    const double c2 = a2 * p3.x() + b2 * p3.y();
    const double d = a1 * b2 - a2 * b1;
    // d is the cross product of the two directions, so it nears zero for parallel lines and also
    // for very short segments. The result is then left untouched.
    if (std::abs(d) <= zkGeometryEpsilon)
        return false;
    result = QPointF((b2 * c1 - b1 * c2) / d, (a1 * c2 - a2 * c1) / d);
    return true;
}

QList<QPointF> ZkTriangulationHelpers::computeVerticesForPolyline(const QList<QPointF>& points, qreal width,
                                                                  Qt::PenCapStyle cap, unsigned int drawingMode)
{
    QList<QPointF> p = points;
    // A repeated point at either end is dropped, because the caps take their direction from the
    // first and last segments. Two equal points are kept and drawn as a dot.
    if (p.size() >= 3 && p[0] == p[1])
        p.removeFirst();
    if (p.size() >= 3 && p.last() == p[p.size() - 2])
        p.removeLast();
    if (p.size() < 2)
        return {};
    const unsigned int mode = checkedMode(drawingMode, kPolylineSignature);
    const bool strip = mode == kStrip;
    const double h = width * 0.5;
    QList<QPointF> v;

    if (p.size() == 2) {
        QPointF p0 = p[0];
        QPointF p1 = p[1];
        QPointF d = p1 - p0;
        QPointF u;
        if (length(d) <= zkGeometryEpsilon) {
            // A tiny step to the right gives each end a neighbour on its other side, so that the
            // round caps have a direction to turn away from.
            p1.rx() += 0.001;
            u = QPointF(1, 0);
        } else {
            u = d / length(d);
        }
        const QPointF e = h * u;
        const QPointF s(-e.y(), e.x());
        if (cap == Qt::SquareCap) {
            p0 -= e;
            p1 += e;
        }
        if (strip)
            v = {p0 + s, p0 - s, p1 + s, p1 - s};
        else
            v = {p0 + s, p0 - s, p1 + s, p0 - s, p1 - s, p1 + s};
        if (cap == Qt::RoundCap) {
            QList<QPointF> result = computeRoundLinecap(p0, p1, h, v[1], v[0], mode);
            result.append(v);
            result.append(computeRoundLinecap(p1, p0, h, v.last(), v[v.size() - 2], mode));
            return result;
        }
        return v;
    }

    // Each corner owns the halves of its two segments. Neighbouring corners therefore meet at a
    // junction and can be built independently of each other.
    const QList<QPointF> j = junctions(p);
    const qsizetype n = p.size();
    // The start cap is written last into room left at the front, so that the corner vertices
    // are never moved into a new list.
    const qsizetype front = cap == Qt::RoundCap ? roundCapSize(h, mode)
                            : cap == Qt::SquareCap ? (strip ? 2 : 6)
                                                   : 0;
    v.reserve(front + (n - 2) * (strip ? 9 : 15) + front);
    // These leading vertices stay at (0, 0) until the cap is copied over them below.
    v.resize(front);
    for (qsizetype k = 1; k <= n - 2; ++k) {
        const QPointF& a = j[k - 1];
        const QPointF& b = p[k];
        const QPointF& c = j[k];
        QPointF n1 = unitNormal(a, b);
        QPointF n2 = unitNormal(b, c);
        // Turns both normals to the outer side of the bend. For a (0, 0), b (10, 0), c (10, 10)
        // the cross product is 100, so the normals become (0, -1) and (1, 0).
        if (cross(a, b, c) > 0) {
            n1 = -n1;
            n2 = -n2;
        }
        const QPointF o1 = h * n1;
        const QPointF o2 = h * n2;
        QPointF x;
        const bool meet = _computeIntersection(a + o1, b + o1, c + o2, b + o2, x);
        // b + m is the outer mitre point and b - m the inner one. Without an intersection x is
        // still (0, 0) and m means nothing, which is why the next line tests meet first.
        const QPointF m = x - b;
        // The inner mitre point may be used only if it fits within both half segments. In the
        // example above with h = 2, m is (2, -2), its length 2.83 is below 10, and the inner point
        // is (8, 2). The outer side is bevelled from b + o1 to b + o2 in both cases.
        const bool mitred = meet && length(m) <= length(b - a) && length(m) <= length(c - b);
        if (mitred) {
            // In a strip the next corner starts again on the line across the same junction,
            // whatever side it calls outer, so the triangles linking two corners have no area.
            if (strip)
                v << a + o1 << a - o1 << b + o1 << b - m << b + o2 << c - o2 << c + o2;
            else
                v << a + o1 << a - o1 << b - m << a + o1 << b - m << b + o1 << b + o1 << b + o2 << b - m << c + o2
                  << b - m << b + o2 << b - m << c + o2 << c - o2;
        } else {
            if (strip)
                v << a + o1 << a - o1 << b + o1 << b - o1 << b + o1 << b + o2 << b - o2 << c + o2 << c - o2;
            else
                v << a + o1 << a - o1 << b + o1 << a - o1 << b + o1 << b - o1 << b << b + o1 << b + o2 << c + o2
                  << b - o2 << b + o2 << b - o2 << c + o2 << c - o2;
        }
    }

    if (cap == Qt::SquareCap) {
        auto direction = [h](const QPointF& from, const QPointF& to) {
            const QPointF d = to - from;
            double l = length(d);
            // A zero-length end segment yields a zero extension instead of a division by zero.
            if (l <= zkGeometryEpsilon)
                l = 1;
            return h * d / l;
        };
        const QPointF e0 = direction(p[0], p[1]);
        const QPointF e1 = direction(p[n - 2], p[n - 1]);
        // The first two and last two vertices of the body are its corners at the line's ends in
        // both modes, so the square caps can grow from them.
        const QPointF v0 = v[front], v1 = v[front + 1];
        const QPointF w0 = v[v.size() - 2], w1 = v.last();
        const QList<QPointF> start = strip ? QList<QPointF>{v0 - e0, v1 - e0}
                                           : QList<QPointF>{v1 - e0, v1, v0, v0, v0 - e0, v1 - e0};
        std::copy(start.begin(), start.end(), v.begin());
        if (strip)
            v << w0 + e1 << w1 + e1;
        else
            v << w0 + e1 << w1 + e1 << w1 << w1 << w0 << w0 + e1;
    } else if (cap == Qt::RoundCap) {
        // A strip cap has to end on the first vertex of the body, so that the link between the two
        // has no area; the order of the two corners is therefore swapped for strips.
        const QPointF first = strip ? v[front + 1] : v[front];
        const QPointF second = strip ? v[front] : v[front + 1];
        const QPointF other = strip ? v[v.size() - 2] : v[v.size() - 3];
        const QList<QPointF> start = computeRoundLinecap(p[0], p[1], h, first, second, mode);
        std::copy(start.begin(), start.end(), v.begin());
        v.append(computeRoundLinecap(p[n - 1], p[n - 2], h, v.last(), other, mode));
    }
    return v;
}

QList<QPointF> ZkTriangulationHelpers::computeRoundLinecap(const QPointF& centre, const QPointF& neighbour,
                                                           qreal radius, const QPointF& startVertex,
                                                           const QPointF& endVertex, unsigned int drawingMode)
{
    const unsigned int mode = checkedMode(drawingMode, kRoundLinecapSignature);
    const double a0 = std::atan2(startVertex.y() - centre.y(), startVertex.x() - centre.x());
    const QPointF tangent(std::cos(a0 + M_PI_2), std::sin(a0 + M_PI_2));
    const QPointF toNeighbour = neighbour - centre;
    // The tangent points along growing angles at the start vertex. If that leads towards the
    // neighbour, the arc is swept the other way so the cap bulges outwards. With centre (0, 0),
    // neighbour (10, 0) and start (0, 2), the tangent is (-1, 0), the product -10, and the sweep
    // is +180 degrees through the left side.
    const double sweep = (tangent.x() * toNeighbour.x() + tangent.y() * toNeighbour.y()) > 0 ? -M_PI : M_PI;
    const int count = roundCapSegments(radius);
    const double step = sweep / count;
    auto at = [&](double a) { return centre + radius * QPointF(std::cos(a), std::sin(a)); };

    QList<QPointF> v;
    double a = a0;
    if (mode == kStrip) {
        v.reserve(2 * count + 2);
        // The strip alternates rim points with the centre to imitate a fan. The last rim point is
        // the given end vertex rather than a computed one, so it matches the body exactly.
        v.append(startVertex);
        for (int k = 0; k < count; ++k) {
            v << at(a) << centre;
            a += step;
        }
        v.append(endVertex);
    } else {
        v.reserve(3 * count);
        for (int k = 0; k < count; ++k) {
            v << centre << at(a) << at(a + step);
            a += step;
        }
    }
    return v;
}

ZkTriangulationResult ZkTriangulationHelpers::computeGeometryForDashedPolyline(
    const QList<QPointF>& points, qreal width, const QString& dashArray, qreal dashOffset, Qt::PenCapStyle cap,
    qreal triangulationScale, qreal levelOfDetail, bool useUnsignedIntIndices)
{
    ZkTriangulationResult result;
    result.indexType = useUnsignedIntIndices ? QSGGeometry::UnsignedIntType : QSGGeometry::UnsignedShortType;
    result.drawingMode = QSGGeometry::DrawTriangles;
    const double w = std::abs(width);
    // Also keeps the dash lengths below from being divided by zero.
    if (points.size() < 2 || w == 0.0)
        return result;

    QList<double> dashes;
    if (!dashArray.isEmpty()) {
        dashes = ZkGraphicsHelpers::parseNumbersList(dashArray);
        for (double& d : dashes)
            d /= w;
        // An odd list is repeated once so that dashes and gaps pair up, as in SVG: 5 3 1 becomes 5
        // 3 1 5 3 1.
        if (dashes.size() % 2 == 1)
            dashes.append(QList<double>(dashes));
    }
    // 16-bit indices can address 65,536 vertices: beyond that the result switches to 32-bit
    // indices instead of letting them wrap around.
    auto settleIndexType = [&result](qsizetype vertexCount) {
        // With 65,536 vertices the highest index is 65,535, which still fits in 16 bits. Callers
        // must read indexType from the result, as it can differ from the one they asked for.
        if (vertexCount > 65536)
            result.indexType = QSGGeometry::UnsignedIntType;
    };

    // Also reached when the dash text holds no readable number: the line is then drawn solid.
    // Vertices are not shared here, so the indices simply count upwards.
    if (dashes.isEmpty()) {
        result.vertices = computeVerticesForPolyline(points, w, cap, kTriangles);
        settleIndexType(result.vertices.size());
        const qsizetype count = result.vertices.size();
        if (result.indexType == QSGGeometry::UnsignedIntType) {
            result.uintIndices.resize(count);
            for (qsizetype i = 0; i < count; ++i)
                result.uintIndices[i] = quint32(i);
        } else {
            result.ushortIndices.resize(count);
            for (qsizetype i = 0; i < count; ++i)
                result.ushortIndices[i] = quint16(i);
        }
        return result;
    }

    QPainterPath path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::BevelJoin);
    stroker.setDashPattern(dashes);
    stroker.setDashOffset(dashOffset);
    const QPainterPath stroke = stroker.createStroke(path);

    // The scale affects how finely curves such as round caps are flattened; it is divided out of
    // the vertices again below. Zero or a negative value counts as 1.
    double s = std::max(triangulationScale, 0.0);
    if (s <= zkGeometryEpsilon)
        s = 1.0;
    // 32-bit indices are allowed whatever the caller wants, because the vertex count is known only
    // afterwards; copyIndices then converts them to the settled width.
    const QTriangleSet set = triangulatePath(stroke, s, levelOfDetail, true);
    const qsizetype vertexCount = set.vertices.size() / 2;
    const bool unscaled = qFuzzyCompare(s, 1.0);
    result.vertices.reserve(vertexCount);
    for (qsizetype i = 0; i < vertexCount; ++i) {
        const QPointF v(set.vertices[2 * i], set.vertices[2 * i + 1]);
        result.vertices.append(unscaled ? v : v / s);
    }
    settleIndexType(vertexCount);
    if (result.indexType == QSGGeometry::UnsignedIntType)
        copyIndices(set.indices, result.uintIndices);
    else
        copyIndices(set.indices, result.ushortIndices);
    return result;
}

ZkBandVertices ZkTriangulationHelpers::convertVerticesListToVerticesPairList(const QList<QPointF>& vertices)
{
    // Marks every vertex false, the same mark that the offset bands give to points on the contour
    // itself.
    ZkBandVertices pairs;
    pairs.reserve(vertices.size());
    for (const QPointF& v : vertices)
        pairs.append({v, false});
    return pairs;
}

// ---------------------------------------------------------------------------------------------
// Offset contours

ZkBandVertices ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(const QList<QPointF>& contour,
                                                                               qreal offset, bool flag)
{
    // Asks for the band's triangles only, so the two contour lists stay empty.
    return _computeContourAndVerticesForOffsetContour(contour, offset, false, true, false, flag).vertices;
}

ZkBandVertices ZkTriangulationHelpers::computeVerticesForInteriorOffsetContour(const QList<QPointF>& contour,
                                                                               qreal offset, bool flag)
{
    return _computeContourAndVerticesForOffsetContour(contour, offset, false, false, true, flag).vertices;
}

ZkOffsetContourResult ZkTriangulationHelpers::computeContourAndVerticesForInteriorOffsetContour(
    const QList<QPointF>& contour, qreal offset, bool flag)
{
    return _computeContourAndVerticesForOffsetContour(contour, offset, true, false, true, flag);
}

ZkOffsetContourResult ZkTriangulationHelpers::_computeContourAndVerticesForOffsetContour(
    const QList<QPointF>& contour, qreal offset, bool withContours, bool exterior, bool interior, bool flag)
{
    ZkOffsetContourResult result;
    // The sign of the offset is ignored: the side is chosen by the exterior and interior
    // arguments.
    const double o = std::abs(offset);
    if (o <= zkGeometryEpsilon || contour.isEmpty())
        return result;
    // Exactly one side is meant to be asked for; an interior request wins over an exterior one.
    const bool exteriorBand = exterior && !interior;
    QList<QPointF> c = _cleanPolyline(contour);
    if (c.size() < 3)
        return result;
    // One orientation is needed below, where a positive cross product means a convex corner and
    // unflipped normals point into the shape.
    if (!_checkPolylineIsClockwise(c))
        std::reverse(c.begin(), c.end());
    // A closed contour is cut open in the middle of its first segment, so that each original point
    // becomes an inner corner. A closed square of 5 points becomes 6 points with 4 inner corners.
    // An open contour keeps its end points merely as ends of the band.
    if (c.first() == c.last()) {
        const QPointF m = (c[0] + c[1]) / 2.0;
        c.removeFirst();
        c.prepend(m);
        c.append(m);
    }

    const QList<QPointF> j = junctions(c);
    ZkBandVertices& out = result.vertices;
    // bandSide receives the shifted outline and otherSide the contour's own points. For an
    // interior band the shifted outline is thus interiorContour, for an exterior band
    // exteriorContour.
    QList<QPointF>& bandSide = exteriorBand ? result.exteriorContour : result.interiorContour;
    QList<QPointF>& otherSide = exteriorBand ? result.interiorContour : result.exteriorContour;
    const qsizetype n = c.size();
    out.reserve((n - 2) * 24); // an outer corner with a 4-segment join

    for (qsizetype k = 1; k <= n - 2; ++k) {
        const QPointF& a = j[k - 1];
        const QPointF& b = c[k];
        const QPointF& cc = j[k];
        QPointF u = unitNormal(a, b);
        QPointF t = unitNormal(b, cc);
        const double z = cross(a, b, cc);
        const bool convex = z > 0;
        // As in the polyline code, both normals now point to the outer side of the bend, whichever
        // way it turns.
        if (convex) {
            u = -u;
            t = -t;
        }
        const QPointF up = o * u;
        const QPointF tp = o * t;
        // An exterior band lies outside the bend at convex corners, an interior band at concave
        // ones; only there does a gap open that needs a round join. A straight interior corner
        // also comes this way, while a straight exterior one falls through to the two plain quads
        // at the end.
        const bool outerSide = (exteriorBand && convex) || (!exteriorBand && z <= 0);

        QPointF x;
        const bool meet = _computeIntersection(a + up, b + up, cc + tp, b + tp, x);
        const QPointF m = x - b;
        const bool mitred = meet && length(m) <= length(b - a) && length(m) <= length(cc - b);

        if (outerSide) {
            out << ZkBandVertex{a, false} << ZkBandVertex{a + up, flag} << ZkBandVertex{b, false}
                << ZkBandVertex{b, false} << ZkBandVertex{b + up, flag} << ZkBandVertex{a + up, flag};
            const ZkBandVertices join = _computeSmoothRoundLineJoin(b, b + up, b + tp, mitred ? b - m : cc, flag);
            out.append(join);
            out << ZkBandVertex{b, false} << ZkBandVertex{b + tp, flag} << ZkBandVertex{cc, false}
                << ZkBandVertex{cc, false} << ZkBandVertex{cc + tp, flag} << ZkBandVertex{b + tp, flag};
            if (withContours) {
                bandSide << a + up << b + up;
                for (const ZkBandVertex& v : join)
                    bandSide << v.first;
                bandSide << b + tp << cc + tp;
                otherSide << a << b << cc;
            }
            continue;
        }

        if (mitred) {
            // On the inner side of the bend the two offset lines meet at b - m. All four triangles
            // share that point, so the half segments neither overlap nor leave a gap.
            const QPointF bm = b - m;
            out << ZkBandVertex{a, false} << ZkBandVertex{bm, flag} << ZkBandVertex{a - up, flag}
                << ZkBandVertex{a, false} << ZkBandVertex{b, false} << ZkBandVertex{bm, flag}
                << ZkBandVertex{b, false} << ZkBandVertex{cc, false} << ZkBandVertex{bm, flag}
                << ZkBandVertex{cc, false} << ZkBandVertex{cc - tp, flag} << ZkBandVertex{bm, flag};
            if (withContours) {
                bandSide << a - up << bm << cc - tp;
                otherSide << a << b << cc;
            }
            continue;
        }

        // The mitre is too long for a half segment, but the shifted segments may still cross. With
        // a right angle, half segments of 2.5 and an offset of 2, the mitre measures 2.83, yet the
        // shifted lines cross 2 units back from the corner, within both.
        const QPointF l1a = a - up, l1b = b - up;
        const QPointF l2a = cc - tp, l2b = b - tp;
        auto crossing = [](const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4, QPointF& r) {
            return _computeIntersection(p1, p2, p3, p4, r) && _pointIsInSegment(r, p1, p2)
                   && _pointIsInSegment(r, p3, p4);
        };
        QPointF xi;
        if (crossing(l1a, l1b, l2a, l2b, xi)) {
            out << ZkBandVertex{a, false} << ZkBandVertex{b, false} << ZkBandVertex{xi, flag}
                << ZkBandVertex{xi, flag} << ZkBandVertex{a, false} << ZkBandVertex{a - up, flag}
                << ZkBandVertex{cc, false} << ZkBandVertex{b, false} << ZkBandVertex{xi, flag}
                << ZkBandVertex{xi, flag} << ZkBandVertex{cc, false} << ZkBandVertex{cc - tp, flag};
        } else if (crossing(l1a, l1b, l2a, cc, xi)) {
            // The first shifted segment leaves through the end edge of the second half segment, so
            // the second one keeps a single triangle up to the crossing.
            out << ZkBandVertex{a, false} << ZkBandVertex{b, false} << ZkBandVertex{xi, flag}
                << ZkBandVertex{xi, flag} << ZkBandVertex{a, false} << ZkBandVertex{a - up, flag}
                << ZkBandVertex{cc, false} << ZkBandVertex{b, false} << ZkBandVertex{xi, flag};
        } else if (crossing(l1a, a, l2a, l2b, xi)) {
            // The mirrored case: the second shifted segment crosses the end edge of the first half
            // segment.
            out << ZkBandVertex{a, false} << ZkBandVertex{b, false} << ZkBandVertex{xi, flag}
                << ZkBandVertex{cc, false} << ZkBandVertex{b, false} << ZkBandVertex{xi, flag}
                << ZkBandVertex{xi, flag} << ZkBandVertex{cc, false} << ZkBandVertex{cc - tp, flag};
        } else {
            // No usable crossing: each half segment gets its full quad, and the shifted outline
            // lists all four ends since there is no common point to share.
            out << ZkBandVertex{a, false} << ZkBandVertex{b, false} << ZkBandVertex{a - up, flag}
                << ZkBandVertex{a - up, flag} << ZkBandVertex{b, false} << ZkBandVertex{b - up, flag}
                << ZkBandVertex{b, false} << ZkBandVertex{cc, false} << ZkBandVertex{b - tp, flag}
                << ZkBandVertex{b - tp, flag} << ZkBandVertex{cc, false} << ZkBandVertex{cc - tp, flag};
            if (withContours) {
                bandSide << a - up << b - up << b - tp << cc - tp;
                otherSide << a << b << cc;
            }
            continue;
        }
        if (withContours) {
            bandSide << a - up << xi << cc - tp;
            otherSide << a << b << cc;
        }
    }
    return result;
}

QList<QPointF> ZkTriangulationHelpers::_cleanPolyline(const QList<QPointF>& points)
{
    // Only neighbours are compared, and QPointF's == tolerates tiny differences. A last point
    // equal to the first survives, which the offset code relies on to recognise a closed contour.
    QList<QPointF> cleaned;
    cleaned.reserve(points.size());
    for (const QPointF& p : points) {
        if (cleaned.isEmpty() || !(p == cleaned.last()))
            cleaned.append(p);
    }
    return cleaned;
}

bool ZkTriangulationHelpers::_checkPolylineIsClockwise(const QList<QPointF>& points)
{
    if (points.size() < 2)
        return true;
    // Clockwise as seen with y pointing down: (0, 0), (1, 0), (1, 1) gives 1. Contours without
    // area count as clockwise and are not reversed.
    return shoelace(points) >= 0;
}

ZkBandVertices ZkTriangulationHelpers::_computeSmoothRoundLineJoin(const QPointF& centre, const QPointF& first,
                                                                   const QPointF& second, const QPointF& reference,
                                                                   bool flag)
{
    // The fan runs from second back to first. One angle is moved by a full turn where needed, so
    // that the sweep takes the shorter way: with second at 170 degrees and first at -170, start
    // becomes -190 and the sweep 20.
    const double a = std::atan2(second.y() - centre.y(), second.x() - centre.x());
    double b = std::atan2(first.y() - centre.y(), first.x() - centre.x());
    double start = a;
    if (a < b && b - a >= M_PI)
        b -= 2 * M_PI;
    else if (a >= b && a - b >= M_PI)
        start = a - 2 * M_PI;
    double sweep = b - start;
    // For a half turn both ways are equally long, so the side on which the reference point lies
    // decides the sign.
    if (qFuzzyCompare(std::abs(sweep), M_PI)) {
        const double d = centre.x() - reference.x();
        if ((std::abs(d) > zkGeometryEpsilon && d > 0) || (std::abs(d) <= zkGeometryEpsilon && centre.y() > reference.y()))
            sweep = -sweep;
    }
    const double r = length(first - centre);
    // The same density as the round caps: a radius of 40 and a quarter turn give an arc of 62.8,
    // rounded to 63, then 12, plus 1 makes 13 segments.
    const qint64 k = roundHalfUp(std::abs(r * sweep)) / 5;
    const int count = capSegmentCount(std::max<qint64>(k, 3) + 1, "round line join");
    const double step = sweep / count;
    // qFastCos and qFastSin work from a table, so the rim points can differ slightly from the
    // exactly computed first and second.
    auto at = [&](double angle) { return centre + r * QPointF(qFastCos(angle), qFastSin(angle)); };

    ZkBandVertices v;
    v.reserve(3 * count);
    // Starts at a even when start was moved by a full turn, since both angles name the same point.
    double alpha = a;
    QPointF previous = at(alpha);
    for (int i = 0; i < count; ++i) {
        alpha += step;
        const QPointF next = at(alpha);
        v << ZkBandVertex{previous, flag} << ZkBandVertex{centre, false} << ZkBandVertex{next, flag};
        previous = next;
    }
    return v;
}

bool ZkTriangulationHelpers::_pointIsInSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    // The cross product is the distance from the line times the segment's length, so the tolerance
    // gets tighter as segments grow longer.
    const double z = (p.y() - a.y()) * (b.x() - a.x()) - (b.y() - a.y()) * (p.x() - a.x());
    if (std::abs(z) > zkGeometryEpsilon)
        return false;
    const double dot = (p.x() - a.x()) * (b.x() - a.x()) + (p.y() - a.y()) * (b.y() - a.y());
    const double squared = (b.x() - a.x()) * (b.x() - a.x()) + (b.y() - a.y()) * (b.y() - a.y());
    // The projection must fall between the ends, which count as inside. On (0, 0)-(10, 0) the
    // point (4, 0) gives 40, within 0 to 100, while (12, 0) gives 120 and is rejected.
    return dot >= 0 && dot <= squared;
}

std::pair<double, double> ZkTriangulationHelpers::_vertexAngleAndAngleBisector(const QPointF& p1, const QPointF& v,
                                                                               const QPointF& p3)
{
    double a1 = std::atan2(p1.y() - v.y(), p1.x() - v.x());
    double a3 = std::atan2(p3.y() - v.y(), p3.x() - v.x());
    if (a1 < 0)
        a1 += 2 * M_PI;
    if (a3 < 0)
        a3 += 2 * M_PI;
    // Folded into half a turn either way, so that the bisector halves the smaller angle. For 350
    // and 10 degrees the difference -340 becomes 20 and the bisector is 360; the result is not
    // folded back below a full turn.
    double d = a3 - a1;
    if (d > M_PI)
        d -= 2 * M_PI;
    else if (d < -M_PI)
        d += 2 * M_PI;
    return {a1, a1 + d / 2};
}

QList<QPointF> ZkTriangulationHelpers::_shiftPolylineCoordinates(const QList<QPointF>& points, qreal offset)
{
    if (std::abs(offset) <= zkGeometryEpsilon || points.isEmpty())
        return points;
    if (points.size() <= 2) {
        qCWarning(ZkQuickGeneral).nospace() << kShiftSignature
                                            << (points.size() == 2 ? ": two points algo is not yet implemented"
                                                                   : ": point algo is not yet implemented");
        return {};
    }
    QList<QPointF> p = points;
    const bool closed = p.first() == p.last();
    // The repeated end point is left out so that the first point sees its true predecessor, and it
    // is added again after the loop to keep the result closed.
    if (closed)
        p.removeLast();
    const qsizetype n = p.size();
    QList<QPointF> shifted;
    shifted.reserve(n + 1);
    for (qsizetype i = 0; i < n; ++i) {
        QPointF before;
        QPointF after;
        if (i > 0)
            before = p[i - 1];
        else
            before = closed ? p[n - 1] : 2.0 * p[0] - p[1];
        if (i < n - 1)
            after = p[i + 1];
        else
            after = closed ? p[0] : 2.0 * p[n - 1] - p[n - 2];
        const double beta = _vertexAngleAndAngleBisector(before, p[i], after).second;
        const double s = std::sin(beta);
        const double distance = std::abs(s) <= zkGeometryEpsilon ? std::abs(offset) : std::abs(offset / s);
        const double gamma = offset >= 0 ? beta + M_PI : beta;
        shifted.append(p[i] + distance * QPointF(std::cos(gamma), std::sin(gamma)));
    }
    if (closed && !shifted.isEmpty())
        shifted.append(shifted.first());
    return shifted;
}
