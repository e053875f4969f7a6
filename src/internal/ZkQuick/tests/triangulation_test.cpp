/*
 * Checks the static triangulation helpers on plain point lists, with no scene or window. Simple
 * shapes are compared with exact vertex tables; for harder ones the triangles are probed with
 * points that must or must not be covered, and each vertex is measured against the source line.
 * Dashed lines and painter paths are tested through their index and vertex lists. The cap on
 * segments per arc is static state shared by the tests, so a test that lowers it has to put it
 * back.
 */
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSGGeometry>
#include <QtMath>

#include "ZkBoundedChild.h"
#include "ZkGeometryTestSupport.h"
#include "ZkQuickTestSupport.h"
#include "graphics/ZkTriangulationHelpers.h"

#include <QtGui/private/qtriangulator_p.h>

using namespace zkgeom;
using P = QList<QPointF>;
using TH = ZkTriangulationHelpers;

namespace {

// The helpers take the drawing mode as an unsigned int, which also lets a test pass a number that
// is no valid mode.
constexpr unsigned kModeTriangles = QSGGeometry::DrawTriangles;
constexpr unsigned kModeStrip = QSGGeometry::DrawTriangleStrip;

// Projects p onto the line through a and b and clamps the parameter to the segment. For a = (0,
// 0), b = (10, 0): p = (5, 3) gives t = 0.5 and distance 3, while p = (13, 4) gives t = 1.3,
// clamped to 1, and distance 5. A segment of length zero uses t = 0, so the distance to a is
// returned.
double pointSegmentDistance(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double l2 = d.x() * d.x() + d.y() * d.y();
    double t = l2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

// Smallest distance to any segment. A line of fewer than two points has no segment and gives the
// start value 1e300, which fails every upper bound.
double pointPolylineDistance(const QPointF& p, const P& line)
{
    double best = 1e300;
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, pointSegmentDistance(p, line[i], line[i + 1]));
    return best;
}

// The corners run clockwise as seen with y pointing down. A closed contour repeats its first
// point, giving five points instead of four.
P squareContour(bool closed = true)
{
    P s = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    if (closed)
        s.append(QPointF(0, 0));
    return s;
}

} // namespace

TEST(Triangulation, PolylineVertexTables)
{
    // expected lists the vertices in the exact order the helper emits them, since in a strip the
    // order defines the triangles.
    struct Case {
        const char* name;
        P points;
        double width;
        Qt::PenCapStyle cap;
        unsigned mode;
        P expected;
    };
    // Without corners the strip has one pair per end, half the width to each side: width 2 at y =
    // 0 gives (0, 1) and (0, -1). The triangle mode spells the same four corners out as six
    // vertices. Two equal points still draw something, as the second is taken 0.001 further along
    // x. For the corner at (10, 0), half the width is 2 in the mitred row and 12 in the bevelled
    // one, against half segments of 5.
    const Case cases[] = {
        {"no point", {}, 2, Qt::FlatCap, kModeStrip, {}},
        {"one point", {{1, 1}}, 2, Qt::FlatCap, kModeStrip, {}},
        {"flat strip", {{0, 0}, {10, 0}}, 2, Qt::FlatCap, kModeStrip, {{0, 1}, {0, -1}, {10, 1}, {10, -1}}},
        {"flat triangles", {{0, 0}, {10, 0}}, 2, Qt::FlatCap, kModeTriangles,
         {{0, 1}, {0, -1}, {10, 1}, {0, -1}, {10, -1}, {10, 1}}},
        {"squareContour strip", {{0, 0}, {10, 0}}, 2, Qt::SquareCap, kModeStrip, {{-1, 1}, {-1, -1}, {11, 1}, {11, -1}}},
        {"unknown cap is flat", {{0, 0}, {10, 0}}, 2, Qt::PenCapStyle(0x40), kModeStrip,
         {{0, 1}, {0, -1}, {10, 1}, {10, -1}}},
        {"coincident points", {{3, 3}, {3, 3}}, 2, Qt::FlatCap, kModeStrip, {{3, 4}, {3, 2}, {3.001, 4}, {3.001, 2}}},
        {"first two equal", {{0, 0}, {0, 0}, {10, 0}}, 2, Qt::FlatCap, kModeStrip, {{0, 1}, {0, -1}, {10, 1}, {10, -1}}},
        {"last two equal", {{0, 0}, {10, 0}, {10, 0}}, 2, Qt::FlatCap, kModeStrip, {{0, 1}, {0, -1}, {10, 1}, {10, -1}}},
        // right angle, miter 2 within both half segments: the inner side closes at B - m
        {"mitred corner", {{0, 0}, {10, 0}, {10, 10}}, 4, Qt::FlatCap, kModeStrip,
         {{0, -2}, {0, 2}, {10, -2}, {8, 2}, {12, 0}, {8, 10}, {12, 10}}},
        // the same with wide strokes: the miter exceeds the half segments, bevelled
        {"bevelled corner", {{0, 0}, {10, 0}, {10, 10}}, 24, Qt::FlatCap, kModeStrip,
         {{0, -12}, {0, 12}, {10, -12}, {10, 12}, {10, -12}, {22, 0}, {-2, 0}, {22, 10}, {-2, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P got = TH::computeVerticesForPolyline(c.points, c.width, c.cap, c.mode);
        // The sizes must match before the loop, which indexes both lists.
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_TRUE(near(got[i], c.expected[i], 1e-9)) << i << ": " << got[i].x() << ", " << got[i].y();
    }
    // four points a, a, a, b keep three points: a zero-length first segment, normal (1, 0)
    EXPECT_FALSE(TH::computeVerticesForPolyline({{0, 0}, {0, 0}, {0, 0}, {5, 0}}, 2, Qt::FlatCap, kModeStrip).isEmpty());

    ZkLogCapture log;
    // Filter rules apply to the whole process, not just to this test. The capture is created first
    // and counts the messages further down.
    QLoggingCategory::setFilterRules(QStringLiteral("zkquick.general.debug=true"));
    // 7 is neither of the two modes. The helper falls back to a strip, so the result has to equal
    // that of a valid strip call.
    const P invalid = TH::computeVerticesForPolyline({{0, 0}, {10, 0}}, 2, Qt::FlatCap, 7);
    EXPECT_EQ(invalid, TH::computeVerticesForPolyline({{0, 0}, {10, 0}}, 2, Qt::FlatCap, kModeStrip));
    EXPECT_EQ(TH::computeRoundLinecap({0, 0}, {10, 0}, 5, {0, -5}, {0, 5}, 9),
              TH::computeRoundLinecap({0, 0}, {10, 0}, 5, {0, -5}, {0, 5}, kModeStrip));
    // The messages carry the full function signature, so changing a parameter type of either
    // helper means changing these texts too. A count of 1 also shows that the calls with valid
    // modes stay silent.
    for (const char* signature :
         {"static QList<QPointF> ZkTriangulationHelpers::computeVerticesForPolyline(const QList<QPointF> &, qreal, "
          "Qt::PenCapStyle, unsigned int) invalid drawing mode 7 , automatic switch to QSGGeometry::DrawTriangleStrip",
          "static QList<QPointF> ZkTriangulationHelpers::computeRoundLinecap(const QPointF &, const QPointF &, qreal, "
          "const QPointF &, const QPointF &, unsigned int) invalid drawing mode 9 , automatic switch to "
          "QSGGeometry::DrawTriangleStrip"})
        EXPECT_EQ(log.count({signature}, "zkquick.general"), 1) << signature;
}

// The cap is a half disc made of segments. A strip needs two vertices per segment plus two, 2 + 2
// x 4 = 10, separate triangles three per segment. Radius 0.1 gets 4 segments like radius 5, while
// radius 20 gets 13.
TEST(Triangulation, RoundCapsLieAwayFromTheNeighbour)
{
    const std::tuple<double, unsigned, qsizetype> cases[] = {
        {5, kModeStrip, 2 + 2 * 4}, {5, kModeTriangles, 3 * 4}, {20, kModeTriangles, 3 * 13}, {0.1, kModeTriangles, 3 * 4},
    };
    for (const auto& [radius, mode, count] : cases) {
        // The neighbour lies at x = 10 and the two end points sit on the circle above and below
        // the centre, so the cap must stay on the side x <= 0 and within the radius.
        const P cap = TH::computeRoundLinecap({0, 0}, {10, 0}, radius, {0, -radius}, {0, radius}, mode);
        EXPECT_EQ(cap.size(), count) << radius;
        for (const QPointF& p : cap) {
            EXPECT_LE(p.x(), 1e-9);
            EXPECT_LE(std::hypot(p.x(), p.y()), radius + 1e-9);
        }
    }
    // the neighbour on the other side turns the half disc around
    for (const QPointF& p : TH::computeRoundLinecap({0, 0}, {-10, 0}, 5, {0, 5}, {0, -5}, kModeTriangles))
        EXPECT_GE(p.x(), -1e-9);
}

// Exact tables would be unwieldy for these lines, so two properties are checked for each cap and
// mode: the stroke beside every segment is covered, and no vertex strays from the line.
TEST(Triangulation, ThickPolylinesCoverTheirStrokeAndNothingFar)
{
    const std::pair<const char*, P> lines[] = {
        {"convex turn", {{0, 0}, {20, 0}, {20, 20}}},
        {"zigzag", {{0, 0}, {20, 0}, {10, 12}, {30, 20}, {30, 40}}},
        {"self-crossing", {{0, 0}, {30, 0}, {30, 20}, {10, -10}}},
        {"collinear", {{0, 0}, {10, 0}, {20, 0}}},
        {"hairpin", {{0, 0}, {10, 0}, {0, 0}}},
        {"acute spike", {{0, 0}, {40, 0}, {0, 6}}},
    };
    // h is half the width. The farthest vertex allowed is at h x sqrt 2, about 2.83, which is the
    // distance of a square cap's corner from the end of its line.
    const double width = 4, h = 2;
    for (const auto& [name, line] : lines) {
        for (Qt::PenCapStyle cap : {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap}) {
            for (unsigned mode : {kModeTriangles, kModeStrip}) {
                SCOPED_TRACE(testing::Message() << name << " cap " << int(cap) << " mode " << mode);
                P vertices = TH::computeVerticesForPolyline(line, width, cap, mode);
                if (mode == kModeTriangles) {
                    ASSERT_EQ(vertices.size() % 3, 0);
                }
                // A strip is unrolled first, so that both modes can be probed with the same
                // coverage test.
                const P triangles = mode == kModeTriangles ? vertices : stripToTriangles(vertices);
                // inside: points beside every segment, away from its ends
                for (qsizetype i = 0; i + 1 < line.size(); ++i) {
                    const QPointF a = line[i], b = line[i + 1];
                    const QPointF d = b - a;
                    // Unit normal of the segment. It divides by the length, so a line added to the
                    // table must not contain two equal neighbouring points.
                    const QPointF n = QPointF(-d.y(), d.x()) / std::hypot(d.x(), d.y());
                    // The points stay between 20% and 80% of the segment, and at most 1.2 of the 2
                    // units to each side, clear of joins, caps and stroke edges.
                    for (double t : {0.2, 0.5, 0.8}) {
                        for (double s : {-0.6 * h, 0.0, 0.6 * h}) {
                            const QPointF p = a + t * d + s * n;
                            EXPECT_TRUE(covers(triangles, p)) << "segment " << i << " t " << t << " s " << s;
                        }
                    }
                }
                // outside: every vertex stays within the stroke, its caps and joins
                for (const QPointF& v : vertices)
                    EXPECT_LE(pointPolylineDistance(v, line), h * std::sqrt(2.0) + 1e-6);
            }
        }
    }
}

TEST(Triangulation, DashedPolylinesAreIndexedTriangles)
{
    const P line = {{0, 0}, {20, 0}};
    struct Case {
        const char* dashes;
        QList<double> covered;
        QList<double> gaps;
    };
    // "4 2" repeats every 6 units: dashes at 0 to 4, 6 to 10 and 12 to 16, gaps around 5, 11 and
    // 17. The single "3" is used for dash and gap alike, so 4.5 is off and 7.5 on. Empty text and
    // text without numbers give a solid line.
    const Case cases[] = {
        {"4 2", {2, 8, 14}, {5, 11, 17}},
        {"3", {1.5, 7.5}, {4.5, 10.5}},
        {"", {1, 5, 11, 19}, {}},
        {"abc", {1, 5, 11, 19}, {}},
    };
    for (const Case& c : cases) {
        // The last argument asks for 32-bit indices even where 16 bits would do; both forms must
        // describe the same coverage.
        for (bool wide : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.dashes << " wide " << wide);
            const ZkTriangulationResult r =
                TH::computeGeometryForDashedPolyline(line, 2, QString::fromLatin1(c.dashes), 0, Qt::FlatCap, 2, 1, wide);
            EXPECT_EQ(r.drawingMode, int(QSGGeometry::DrawTriangles));
            EXPECT_EQ(r.indexType, wide ? int(QSGGeometry::UnsignedIntType) : int(QSGGeometry::UnsignedShortType));
            // The indices are resolved into plain points for covers(). value() returns a default
            // point for an index out of range, so a bad index distorts the coverage instead of
            // aborting the test.
            P triangles;
            if (wide) {
                EXPECT_TRUE(r.ushortIndices.isEmpty());
                for (quint32 i : r.uintIndices)
                    triangles.append(r.vertices.value(i));
            } else {
                EXPECT_TRUE(r.uintIndices.isEmpty());
                for (quint16 i : r.ushortIndices)
                    triangles.append(r.vertices.value(i));
            }
            ASSERT_FALSE(triangles.isEmpty());
            // A trailing partial triangle would mean that indices were lost.
            ASSERT_EQ(triangles.size() % 3, 0);
            for (double x : c.covered)
                EXPECT_TRUE(covers(triangles, {x, 0.5})) << x;
            for (double x : c.gaps)
                EXPECT_FALSE(covers(triangles, {x, 0})) << x;
        }
    }
    // Nothing can be drawn with zero width or with a single point, and both give an empty result.
    EXPECT_TRUE(TH::computeGeometryForDashedPolyline(line, 0, "4 2", 0, Qt::FlatCap, 2, 1, false).vertices.isEmpty());
    EXPECT_TRUE(TH::computeGeometryForDashedPolyline({{0, 0}}, 2, "", 0, Qt::FlatCap, 2, 1, false).vertices.isEmpty());
}

TEST(Triangulation, SixteenBitIndicesNeverWrapAround)
{
    // A long zigzag gives more vertices than 16-bit indices can address.
    P zigzag;
    // Alternates between y = 0 and y = 10 every 10 units, so nearly every point is a real corner
    // that needs vertices of its own.
    for (int i = 0; i < 8000; ++i)
        zigzag.append(QPointF(i * 10.0, (i % 2) * 10.0));
    // Wide indices are not requested here. The helper has to choose them itself once the vertices
    // outnumber what 16 bits can address.
    const ZkTriangulationResult solid =
        TH::computeGeometryForDashedPolyline(zigzag, 2, QString(), 0, Qt::FlatCap, 1, 1, false);
    // Guards the premise of the test: indices 0 to 65535 cover 65536 vertices, so only a larger
    // count forces the wide type.
    ASSERT_GT(solid.vertices.size(), 65536);
    EXPECT_EQ(solid.indexType, int(QSGGeometry::UnsignedIntType));
    // For a solid line there is one index per vertex and the last one is n - 1, which a 16-bit
    // value could not hold.
    ASSERT_EQ(solid.uintIndices.size(), solid.vertices.size());
    EXPECT_EQ(solid.uintIndices.last(), quint32(solid.vertices.size() - 1));

    // the dashed form copies the triangulator's indices: all in range, every vertex used
    const ZkTriangulationResult dashed = TH::computeGeometryForDashedPolyline(zigzag.mid(0, 300), 2,
                                                                              QStringLiteral("3 2"), 0, Qt::FlatCap,
                                                                              1, 1, false);
    ASSERT_FALSE(dashed.vertices.isEmpty());
    const qsizetype n = dashed.vertices.size();
    // The number of vertices depends on how the dashes are triangulated, so the expected index
    // type is derived from the count instead of being fixed.
    if (n > 65536) {
        EXPECT_EQ(dashed.indexType, int(QSGGeometry::UnsignedIntType));
        EXPECT_LT(*std::max_element(dashed.uintIndices.begin(), dashed.uintIndices.end()), quint32(n));
    } else {
        EXPECT_EQ(dashed.indexType, int(QSGGeometry::UnsignedShortType));
    }
    // every vertex is used: no index was truncated onto a low one
    QList<bool> used(n, false);
    // Both lists are walked, whichever one holds the indices.
    for (quint32 i : dashed.uintIndices)
        used[i] = true;
    for (quint16 i : dashed.ushortIndices)
        used[i] = true;
    // A truncated index would show here: 65536 cut to 16 bits becomes 0, so vertex 65536 would
    // never be marked.
    EXPECT_EQ(std::count(used.begin(), used.end(), true), n);
}

// Painter paths are triangulated in scaled units whatever their size and place: a ring spanning
// 40,000 units at scale 2 (on which Qt's triangulator runs away, hence the bounded child) and a
// square far from the origin (whose grid coordinates overflowed) both come out whole.
TEST(Triangulation, PathsOfAnySizeAndPlace)
{
    // With a stroke the square's outline is what gets triangulated, a thin ring; without one it is
    // the filled square.
    struct Case
    {
        QRectF square;
        double stroke; // 0: the square filled
        double scale;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, 0, 2},      {{0, 0, 40000, 40000}, 1, 2}, {{-30000, -5, 60000, 10}, 1, 1},
        {{1e8, 1e8, 10, 10}, 0, 1},   {{-1e9, 5, 1, 1}, 0, 4},
    };
    for (const Case& c : cases) {
        QPainterPath path;
        // The path is prepared outside the child, so only the triangulation and the check of its
        // result run under the bounds.
        path.addRect(c.square);
        if (c.stroke > 0) {
            QPainterPathStroker stroker;
            stroker.setWidth(c.stroke);
            path = stroker.createStroke(path);
        }
        const ZkBoundedChildResult result = zkRunBounded(
            [&] {
                const QTriangleSet set = TH::triangulatePath(path, c.scale, 1.0, true);
                // Even a plain square takes two triangles, six indices. Too few, or a count that
                // is no multiple of three, is reported as code 1 to tell it from wrong bounds.
                if (set.indices.size() < 6 || set.indices.size() % 3 != 0)
                    return 1;
                // The vertices are a flat list of x and y in scaled units, so each is divided by
                // the scale. The tiny extent of 1e-9 is needed because uniting with a null
                // rectangle leaves a QRectF unchanged, and a bare point would be skipped.
                QRectF box;
                for (qsizetype i = 0; i + 1 < set.vertices.size(); i += 2)
                    box |= QRectF(set.vertices[i] / c.scale, set.vertices[i + 1] / c.scale, 1e-9, 1e-9);
                // A stroke reaches half its width beyond the square on each side: width 1 around 0
                // to 40000 gives -0.5 to 40000.5.
                const QRectF expected = c.square.adjusted(-c.stroke / 2, -c.stroke / 2, c.stroke / 2, c.stroke / 2);
                // The tolerance grows with the shape: 0.1 for the small squares, about 4 for the
                // ring of 40001 units.
                const double tolerance = std::max(0.1, std::max(expected.width(), expected.height()) * 1e-4);
                const bool whole = std::abs(box.left() - expected.left()) < tolerance
                                   && std::abs(box.top() - expected.top()) < tolerance
                                   && std::abs(box.right() - expected.right()) < tolerance
                                   && std::abs(box.bottom() - expected.bottom()) < tolerance;
                // Code 2 says that triangles came back but do not span the expected bounds.
                return whole ? 0 : 2;
            },
            qint64(1) << 30, 60);
        EXPECT_TRUE(result.ok()) << c.square.width() << " at " << c.square.x() << ": exit code " << result.code
                                 << ", signal " << result.signal;
    }
}

// A band is built corner by corner, each corner owning the halves of its two segments up to their
// midpoints. The tables follow the first corner, (10, 0), between the midpoints (5, 0) and (10,
// 5).
TEST(Triangulation, OffsetContourTablesOfTheSquare)
{
    using B = ZkBandVertices;
    // interior band 2: four mitred convex corners, 12 pairs each around (8, 2), (8, 8), (2, 8), (2, 2)
    const ZkOffsetContourResult inner = TH::computeContourAndVerticesForInteriorOffsetContour(squareContour(), 2, true);
    ASSERT_EQ(inner.vertices.size(), 48);
    // Four triangles for one corner. The flag is true on the offset side, at (5, 2), (8, 2) and
    // (8, 5), and false on the contour itself.
    const B firstCorner = {{{5, 0}, false}, {{8, 2}, true},   {{5, 2}, true},   {{5, 0}, false},
                           {{10, 0}, false}, {{8, 2}, true},  {{10, 0}, false}, {{10, 5}, false},
                           {{8, 2}, true},  {{10, 5}, false}, {{8, 5}, true},   {{8, 2}, true}};
    for (qsizetype i = 0; i < 12; ++i) {
        EXPECT_TRUE(near(inner.vertices[i].first, firstCorner[i].first)) << i;
        EXPECT_EQ(inner.vertices[i].second, firstCorner[i].second) << i;
    }
    // Entry 1 of each block of 12 is the corner's mitre point, so stepping by 12 visits the four
    // corners in turn.
    const P miterPoints = {{8, 2}, {8, 8}, {2, 8}, {2, 2}};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(near(inner.vertices[12 * k + 1].first, miterPoints[k])) << k;
    ASSERT_GE(inner.interiorContour.size(), 3);
    // The inner contour runs midpoint, corner, midpoint, each moved in by 2; the outer one keeps
    // the matching points on the square.
    EXPECT_TRUE(near(inner.interiorContour[0], {5, 2}));
    EXPECT_TRUE(near(inner.interiorContour[1], {8, 2}));
    EXPECT_TRUE(near(inner.interiorContour[2], {8, 5}));
    EXPECT_TRUE(near(inner.exteriorContour[0], {5, 0}));
    EXPECT_TRUE(near(inner.exteriorContour[1], {10, 0}));
    EXPECT_TRUE(near(inner.exteriorContour[2], {10, 5}));

    // interior band 4: miter 4 x sqrt 2 > 5, bevelled; the inner offset lines meet at (6, 4)
    const ZkOffsetContourResult deep = TH::computeContourAndVerticesForInteriorOffsetContour(squareContour(), 4, false);
    ASSERT_EQ(deep.vertices.size(), 4 * 12);
    // The offset lines y = 4 and x = 6 cross there. The bevelled case still uses 12 vertices per
    // corner, like the mitred one.
    EXPECT_TRUE(near(deep.vertices[2].first, {6, 4}));
    EXPECT_TRUE(near(deep.interiorContour[1], {6, 4}));

    // exterior band 2: outer side of every corner, joins of 4 segments
    const B outer = TH::computeVerticesForExteriorOffsetContour(squareContour(), 2, true);
    // Each corner has two half-segment quads of 6 vertices and, between them, a round join of 4
    // triangles, 12 vertices: 96 in all.
    EXPECT_EQ(outer.size(), 4 * (6 + 12 + 6));

    // orientation, open contours, offsets and degenerate input
    P reversed = squareContour();
    // The closed contour begins and ends at (0, 0), so reversing it changes the direction alone.
    // The vertices must come out identical, order included.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(TH::computeVerticesForExteriorOffsetContour(reversed, 2, true), outer);
    // An open contour has no corner at its two ends. Of four points just the middle two count, 2 x
    // 12 = 24.
    EXPECT_EQ(TH::computeVerticesForInteriorOffsetContour(squareContour(false), 2, true).size(), 24);
    // The sign of the offset is ignored, as the function called already decides the side. Zero,
    // positive or negative, gives no band.
    EXPECT_EQ(TH::computeVerticesForInteriorOffsetContour(squareContour(), -2, true), inner.vertices);
    EXPECT_TRUE(TH::computeVerticesForInteriorOffsetContour(squareContour(), 0, true).isEmpty());
    EXPECT_TRUE(TH::computeVerticesForInteriorOffsetContour(squareContour(), -0.0, true).isEmpty());
    // Dropping the repeated point leaves two points, too few for a contour.
    EXPECT_TRUE(TH::computeVerticesForInteriorOffsetContour({{0, 0}, {5, 5}, {5, 5}}, 2, true).isEmpty());
    EXPECT_TRUE(TH::computeVerticesForInteriorOffsetContour({}, 2, true).isEmpty());
}

TEST(Triangulation, OffsetBandsLieOnTheirSideWithFlaggedFarVertices)
{
    // covered and notCovered are points to probe. The exterior flag selects which of the two
    // helpers builds the band.
    struct Case {
        const char* name;
        P contour;
        bool exterior;
        P covered;
        P notCovered;
    };
    // The notch at (10, 8) is the concave corner. There the interior band lies above the notch and
    // the exterior band below it, which the points with x = 10 tell apart.
    const P concave = {{0, 0}, {20, 0}, {20, 20}, {10, 8}, {0, 20}, {0, 0}};
    const P eight = {{0, 0}, {20, 20}, {20, 0}, {0, 20}, {0, 0}};
    // Every band is 2 wide. (11, -1) is about 1.41 from the corner (10, 0), so it tests the round
    // join, while (5, -3) lies beyond the band.
    const Case cases[] = {
        {"squareContour exterior", squareContour(), true, {{5, -1}, {11, 5}, {5, 11}, {-1, 5}, {11, -1}}, {{5, 1}, {5, -3}}},
        {"squareContour interior", squareContour(), false, {{5, 1}, {9, 5}, {5, 9}, {1, 5}}, {{5, -1}, {5, 3}, {5, 5}}},
        {"concave exterior", concave, true, {{10, -1}, {21, 10}, {10, 9.5}}, {{10, 1}, {10, 4}}},
        {"concave interior", concave, false, {{10, 1}, {19, 10}, {10, 6.5}}, {{10, -1}, {10, 5}, {10, 9.5}}},
        // a figure of eight is not detected: each corner is handled on its own
        {"self-crossing exterior", eight, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZkBandVertices band = c.exterior ? TH::computeVerticesForExteriorOffsetContour(c.contour, 2, true)
                                               : TH::computeVerticesForInteriorOffsetContour(c.contour, 2, true);
        ASSERT_FALSE(band.isEmpty());
        ASSERT_EQ(band.size() % 3, 0);
        // Drops the flags and keeps the points, as covers() works on plain triangles.
        const P triangles = positions(band);
        for (const QPointF& p : c.covered)
            EXPECT_TRUE(covers(triangles, p)) << p.x() << ", " << p.y();
        for (const QPointF& p : c.notCovered)
            EXPECT_FALSE(covers(triangles, p)) << p.x() << ", " << p.y();
        // The flag has to agree with the geometry: unflagged vertices lie on the contour up to
        // rounding, flagged ones clearly away from it. The limit is 1 rather than 2 to leave room
        // at corners.
        for (const auto& [p, far] : band) {
            if (c.contour == eight)
                break; // the bands of crossing parts overlap the other parts' edges
            const double d = pointPolylineDistance(p, c.contour);
            if (far) {
                EXPECT_GT(d, 1.0) << p.x() << ", " << p.y();
            } else {
                EXPECT_LT(d, 1e-6) << p.x() << ", " << p.y();
            }
        }
        // without the flag every vertex is marked as lying on the contour
        const ZkBandVertices plain = c.exterior ? TH::computeVerticesForExteriorOffsetContour(c.contour, 2, false)
                                                : TH::computeVerticesForInteriorOffsetContour(c.contour, 2, false);
        // The last argument controls the flags, so none may be set when it is false.
        EXPECT_TRUE(std::none_of(plain.begin(), plain.end(), [](const ZkBandVertex& v) { return v.second; }));
    }
}

TEST(Triangulation, RunawayOffsetsAreCappedAndReportedOnce)
{
    ZkLogCapture log;
    // The limit is static. It is lowered to 64 so that an offset of 1e9 hits it quickly and yields
    // a count that can be worked out.
    TH::setMaximumSegmentsPerArc(64);
    const ZkBandVertices huge = TH::computeVerticesForExteriorOffsetContour(squareContour(), 1e9, true);
    // Each corner has its two quads and a join of 64 triangles: 6 + 192 + 6 = 204, times four
    // corners.
    EXPECT_EQ(huge.size(), 4 * (6 + 3 * 64 + 6));
    TH::computeRoundLinecap({0, 0}, {1, 0}, 1e9, {0, -1e9}, {0, 1e9}, kModeTriangles);
    // Restores the higher limit before the checks, since later arcs in the same process would
    // otherwise be cut at 64.
    TH::setMaximumSegmentsPerArc(1024);
    // The round cap exceeds the limit as well, yet the message appears once for both calls.
    EXPECT_EQ(log.count("limited to 64", "zkquick.general"), 1);
    // 100 is below the restored limit of 1024 and passes unchanged.
    EXPECT_EQ(TH::capSegmentCount(100, "test"), 100);
    // Converting a double that does not fit into an int is undefined in C++, so huge values are
    // clamped to the largest int and NaN becomes 0.
    EXPECT_EQ(TH::boundedCount(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(TH::boundedCount(std::nan("")), 0);
}

TEST(Triangulation, ShiftedPolylinesAndSmallHelpers)
{
    // A positive offset moves the edges outward. Each corner moves by 1 on both axes, so (10, 0)
    // becomes (11, -1), and the closing point moves with the first.
    const P shifted = TH::_shiftPolylineCoordinates(squareContour(), 1);
    const P expected = {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}};
    ASSERT_EQ(shifted.size(), expected.size());
    for (qsizetype i = 0; i < shifted.size(); ++i)
        EXPECT_TRUE(near(shifted[i], expected[i], 1e-9)) << i;
    const P inward = TH::_shiftPolylineCoordinates(squareContour(), -1);
    EXPECT_TRUE(near(inward[0], {1, 1}, 1e-9));
    // Offset 0 returns the points unchanged, so exact equality is expected.
    EXPECT_EQ(TH::_shiftPolylineCoordinates(squareContour(), 0), squareContour());
    {
        ZkLogCapture log;
        // A shift needs at least three points. Two points and one point each give an empty list
        // and a message of their own.
        EXPECT_TRUE(TH::_shiftPolylineCoordinates({{0, 0}, {1, 0}}, 1).isEmpty());
        EXPECT_TRUE(TH::_shiftPolylineCoordinates({{0, 0}}, 1).isEmpty());
        for (const char* message : {": two points algo is not yet implemented", ": point algo is not yet implemented"}) {
            const QByteArray text = QByteArray("static QList<QPointF> ZkTriangulationHelpers::_shiftPolylineCoordinates("
                                               "const QList<QPointF> &, qreal)")
                                    + message;
            EXPECT_EQ(log.count({text.constData()}, "zkquick.general"), 1) << message;
        }
    }

    EXPECT_TRUE(TH::_pointIsInSegment({5, 0}, {0, 0}, {10, 0}));
    // The end points belong to the segment. There is no tolerance across the line: being 1e-9 off
    // it is already a miss.
    EXPECT_TRUE(TH::_pointIsInSegment({10, 0}, {0, 0}, {10, 0}));
    EXPECT_FALSE(TH::_pointIsInSegment({11, 0}, {0, 0}, {10, 0}));
    EXPECT_FALSE(TH::_pointIsInSegment({5, 1e-9}, {0, 0}, {10, 0}));
    // The arms from the vertex at the origin point along 0 and 90 degrees, so the first angle is 0
    // and the bisector 45 degrees, both in radians.
    const auto [a1, bisector] = TH::_vertexAngleAndAngleBisector({1, 0}, {0, 0}, {0, 1});
    EXPECT_DOUBLE_EQ(a1, 0);
    EXPECT_DOUBLE_EQ(bisector, M_PI / 4);
    // The value (7, 7) is a marker: for parallel lines the function returns false and must leave
    // the output untouched.
    QPointF x(7, 7);
    EXPECT_FALSE(TH::_computeIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, x));
    EXPECT_EQ(x, QPointF(7, 7));
    EXPECT_TRUE(TH::_computeIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, x));
    EXPECT_TRUE(near(x, {1, 1}));
    // Clockwise is meant with y pointing down. The second contour visits the same corners the
    // other way round and is left open.
    EXPECT_TRUE(TH::_checkPolylineIsClockwise(squareContour()));
    EXPECT_FALSE(TH::_checkPolylineIsClockwise({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    // Only neighbouring repeats are removed. The last point equals the first but stays, so a
    // closed line remains closed.
    EXPECT_EQ(TH::_cleanPolyline({{0, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 0}}), P({{0, 0}, {1, 0}, {0, 0}}));
    // The points are paired with the flag false, the same form as band vertices that lie on the
    // contour.
    EXPECT_EQ(TH::convertVerticesListToVerticesPairList({{1, 2}}), ZkBandVertices({{{1, 2}, false}}));
}
