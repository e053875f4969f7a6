/*
 * Checks the helpers that parse path, number, point and dash strings and those that resize,
 * flatten, cut, widen and measure painter paths, plus angle and colour arithmetic. Most tests are
 * tables: a row holds an input and its expected result, and a loop runs the rows with the input in
 * the failure message. Parsed paths are turned into plain element lists, so that type and
 * coordinates can be compared one by one. Paths with huge coordinates are measured in a bounded
 * child and compared with small copies after dividing both by their scale.
 */
#include <gtest/gtest.h>

#include <QPainterPath>

#include "ZkBoundedChild.h"
#include "ZkQuickTestSupport.h"
#include "graphics/ZkGraphicsHelpers.h"
#include "graphics/svg/ZkSvgUtils.h"

namespace {

struct PathElement
{
    QPainterPath::ElementType type;
    double x;
    double y;
};

// Flattens a path into comparable entries, in drawing order. A cubic curve takes three of them: a
// CurveToElement with the first control point, then two CurveToDataElement entries with the second
// control point and the end point. Expected lists must count curves that way.
QList<PathElement> pathElements(const QPainterPath& path)
{
    QList<PathElement> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out.append({path.elementAt(i).type, path.elementAt(i).x, path.elementAt(i).y});
    return out;
}

constexpr auto ElementMove = QPainterPath::MoveToElement;
constexpr auto ElementLine = QPainterPath::LineToElement;
constexpr auto ElementCurve = QPainterPath::CurveToElement;
constexpr auto ElementData = QPainterPath::CurveToDataElement;

} // namespace

TEST(GraphicsHelpers, PathDataCommandsAndNumbers)
{
    struct Case {
        const char* data;
        // The parser's return value. False does not imply an empty path: the row with the unknown
        // letter X fails but keeps the move that came before it.
        bool ok;
        QList<PathElement> expected;
    };
    // Extra pairs after a move become lines, relative ones after "m": 10+30, 20+40 gives 40,60. A
    // lone coordinate is dropped without failing. Quadratics are stored as cubics whose control
    // points lie two thirds of the way to the quadratic one: from 0,0 to 10,10 with control 10,0
    // they are 20/3,0 and 10,10/3. The following T mirrors 10,0 about 10,10 to 10,20, hence
    // 10,50/3 and 40/3,20. After a line there is nothing to mirror, so T takes the current point
    // as its control.
    const Case cases[] = {
        {"M 10 20 30 40", true, {{ElementMove, 10, 20}, {ElementLine, 30, 40}}},
        {"m 10 20 30 40", true, {{ElementMove, 10, 20}, {ElementLine, 40, 60}}},
        {"M1.5.5", true, {{ElementMove, 1.5, 0.5}}},
        {"M1e2-3", true, {{ElementMove, 100, -3}}},
        {"M0 0 L10", true, {{ElementMove, 0, 0}}},
        {"M0 0 X 5 5 L 1 1", false, {{ElementMove, 0, 0}}},
        {"10 20", false, {}},
        {"   ", true, {}},
        {"M0,0 H 5 V 7 h 1 v -2", true, {{ElementMove, 0, 0}, {ElementLine, 5, 0}, {ElementLine, 5, 7}, {ElementLine, 6, 7}, {ElementLine, 6, 5}}},
        // a close without numbers runs once and returns to the subpath start
        {"M 1 1 L 5 1 z l 2 0", true, {{ElementMove, 1, 1}, {ElementLine, 5, 1}, {ElementLine, 1, 1}, {ElementMove, 1, 1}, {ElementLine, 3, 1}}},
        {"M 0 0 Q 10 0 10 10 T 20 20", true,
         {{ElementMove, 0, 0}, {ElementCurve, 20.0 / 3, 0}, {ElementData, 10, 10.0 / 3}, {ElementData, 10, 10},
          {ElementCurve, 10, 50.0 / 3}, {ElementData, 40.0 / 3, 20}, {ElementData, 20, 20}}},
        {"M 0 0 L 10 10 T 20 20", true,
         {{ElementMove, 0, 0}, {ElementLine, 10, 10}, {ElementCurve, 10, 10}, {ElementData, 40.0 / 3, 40.0 / 3}, {ElementData, 20, 20}}},
        // after "M" with extra pairs the previous command is "L": "S" does not reflect
        {"M 0 0 10 10 S 20 20 30 30", true,
         {{ElementMove, 0, 0}, {ElementLine, 10, 10}, {ElementCurve, 10, 10}, {ElementData, 20, 20}, {ElementData, 30, 30}}},
        {"M 0 0 C 0 10 10 10 10 0 s 10 -10 10 0", true,
         {{ElementMove, 0, 0}, {ElementCurve, 0, 10}, {ElementData, 10, 10}, {ElementData, 10, 0},
          {ElementCurve, 10, -10}, {ElementData, 20, -10}, {ElementData, 20, 0}}},
        {"M-.5-.5", true, {{ElementMove, -0.5, -0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        QPainterPath path;
        EXPECT_EQ(ZkGraphicsHelpers::parsePathDataFast(QString::fromLatin1(c.data), path), c.ok);
        const QList<PathElement> got = pathElements(path);
        // An assertion rather than an expectation, because the loop below indexes both lists and
        // would run past the end of the shorter one.
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.expected[i].type) << i;
            // Compared with a tolerance, since thirds such as 20/3 have no exact binary form and
            // depend on the order of the arithmetic.
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9) << i;
        }
        // convertSVGPath reports no failure, so for refused data it must still hand back the part
        // parsed so far, with the same number of elements.
        EXPECT_EQ(pathElements(ZkGraphicsHelpers::convertSVGPath(QString::fromLatin1(c.data))).size(), got.size());
    }
    // Arcs end on their end point, relative arcs offset only that point.
    const QPainterPath arc = ZkGraphicsHelpers::convertSVGPath(QStringLiteral("M 10 0 a 10 10 0 0 1 -10 10"));
    // The arc starts at 10,0 and its relative end is -10,10, which gives 0,10. Had the radii been
    // offset too, the shape would differ.
    EXPECT_NEAR(arc.currentPosition().x(), 0, 1e-9);
    EXPECT_NEAR(arc.currentPosition().y(), 10, 1e-9);
    // A move and a single straight line would make two elements; more than two shows that the arc
    // was drawn as curves.
    EXPECT_GT(arc.elementCount(), 2);
    // Flags beyond the range of an int are taken at its ends: the arc drawn is that of those ends.
    const struct {
        const char* data;
        const char* same;
    } flags[] = {
        {"M 0 0 A 10 10 0 1e300 1 20 0", "M 0 0 A 10 10 0 2147483647 1 20 0"},
        {"M 0 0 A 10 10 0 1 -1e300 20 0", "M 0 0 A 10 10 0 1 -2147483648 20 0"},
        {"M 0 0 A 10 10 0 0.9 1.5 20 0", "M 0 0 A 10 10 0 0 1 20 0"},
    };
    for (const auto& f : flags) {
        SCOPED_TRACE(f.data);
        QPainterPath path;
        EXPECT_TRUE(ZkGraphicsHelpers::parsePathDataFast(QString::fromLatin1(f.data), path));
        EXPECT_EQ(path, ZkGraphicsHelpers::convertSVGPath(QString::fromLatin1(f.same)));
    }
}

TEST(GraphicsHelpers, NumberListsPointsAndDashArrays)
{
    using L = QList<double>;
    // One comma, with or without spaces, may separate two numbers; a second comma or a foreign
    // character ends the list and keeps what was read, so "1,,2" gives just 1. A sign can start a
    // new number without a separator, as in "10-5". An exponent without digits spoils its number:
    // "1e" reads as 0, not 1.
    const std::pair<const char*, L> numbers[] = {
        {"", L{}}, {"1 2,3 , 4", L{1, 2, 3, 4}}, {"1,,2", L{1}}, {"  -5e1x7", L{-50}},
        {"1e", L{0}}, {"-", L{-0.0}}, {".", L{0}}, {"10-5", L{10, -5}},
        {"123456789012", L{123456789012.0}}, {"0.125", L{0.125}},
    };
    for (const auto& [text, expected] : numbers) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ZkGraphicsHelpers::parseNumbersList(QString::fromLatin1(text)), expected);
    }
    // -0.0 equals 0.0, so the table row for "-" cannot see the sign. value(0) yields a positive 0
    // for an empty list, which would fail here instead of indexing out of range.
    EXPECT_TRUE(std::signbit(ZkGraphicsHelpers::parseNumbersList(QStringLiteral("-")).value(0)));
    // 300 digits: 255 are one number, the rest the next one
    EXPECT_EQ(ZkGraphicsHelpers::parseNumbersList(QString(300, QLatin1Char('1'))).size(), 2);

    // Five numbers make two points, a move and a line; the unpaired last 10 is dropped. By the
    // same rule a single number gives no path at all.
    EXPECT_EQ(pathElements(ZkGraphicsHelpers::convertSVGPoints(QStringLiteral("0,0 10,0 10"))).size(), 2);
    EXPECT_TRUE(ZkGraphicsHelpers::convertSVGPoints(QStringLiteral("5")).isEmpty());
    EXPECT_TRUE(ZkGraphicsHelpers::convertSVGPoints(QString()).isEmpty());

    // A list of odd length is repeated to make it even, so "5" becomes "5 5" and three numbers
    // become six. Pairs in which both dash and gap are 0 disappear, while "1 0" stays because only
    // its gap is 0. Text without numbers gives an empty string.
    const std::pair<const char*, const char*> dashes[] = {
        {"5", "5 5"}, {"0 0 4 2", "4 2"}, {"0,0", ""}, {"1 2 3", "1 2 3 1 2 3"}, {" ", ""},
        {"abc", ""}, {"0.1234567 2", "0.123457 2"}, {"0 0 0 0 1 0", "1 0"},
    };
    for (const auto& [in, out] : dashes) {
        SCOPED_TRACE(in);
        EXPECT_EQ(ZkGraphicsHelpers::cleanStrokeDasharray(QString::fromLatin1(in)), QString::fromLatin1(out));
    }
}

TEST(GraphicsHelpers, PathTransformsAndSubpaths)
{
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(10, 0);
    // The width of 10 is stretched to 100 and shifted by 5, so the end lands on 105. The line has
    // no height to scale by, yet its y must still come out as the target's 5.
    const QPainterPath resized = ZkGraphicsHelpers::resizeQPainterPath(line, 5, 5, 100, 50, false);
    EXPECT_EQ(resized.elementAt(0).x, 5);
    EXPECT_EQ(resized.elementAt(1).x, 105);
    EXPECT_EQ(resized.elementAt(1).y, 5);

    QPainterPath box;
    box.addRect(0, 0, 10, 20);
    // With the aspect ratio kept, the smaller factor wins: 100/10 is 10, 100/20 is 5, so the box
    // becomes 50 by 100. The 50 units left over in width are split evenly, which puts the left
    // edge at 25.
    const QRectF kept = ZkGraphicsHelpers::resizeQPainterPath(box, 0, 0, 100, 100, true).boundingRect();
    EXPECT_EQ(kept, QRectF(25, 0, 50, 100));
    QPainterPath curve;
    curve.moveTo(0, 0);
    curve.cubicTo(0, 10, 10, 10, 10, 0);
    // A move plus the three entries of one cubic: resizing keeps curves as curves instead of
    // flattening them.
    EXPECT_EQ(ZkGraphicsHelpers::resizeQPainterPath(curve, 0, 0, 20, 20, false).elementCount(), 4);
    EXPECT_TRUE(ZkGraphicsHelpers::resizeQPainterPath(QPainterPath(), 0, 0, 1, 1, true).isEmpty());

    const QPainterPath flat = ZkGraphicsHelpers::optimizePath(curve);
    // Only element types are checked, so the number of points used for flattening is free to
    // change.
    for (int i = 0; i < flat.elementCount(); ++i)
        EXPECT_NE(flat.elementAt(i).type, ElementCurve);

    QPainterPath hundred;
    hundred.moveTo(0, 0);
    hundred.lineTo(100, 0);
    // A cut is sampled rather than copied: the 50 units between 25 and 75 come back as several
    // points even on a straight line.
    const QPainterPath middle = ZkGraphicsHelpers::subpathBasedOnPercents(hundred, 0.25, 0.75);
    EXPECT_EQ(middle.elementCount(), 6); // a move and 5 segments
    EXPECT_NEAR(middle.elementAt(0).x, 25, 1e-9);
    EXPECT_NEAR(middle.elementAt(5).x, 75, 1e-9);
    // The full range, in contrast, keeps the two original elements and is not resampled.
    EXPECT_EQ(pathElements(ZkGraphicsHelpers::subpathBasedOnPercents(hundred, 0, 1)).size(), 2);
    EXPECT_NEAR(ZkGraphicsHelpers::subpathBasedOnLengths(hundred, 10, 30).elementAt(0).x, 10, 1e-9);
    {
        // The capture has to exist before the calls whose messages it counts. Both messages are
        // counted after both calls, so each helper must log its own text once; a length cut that
        // also logged the percent message would raise the first count to 2.
        ZkLogCapture log;
        EXPECT_TRUE(ZkGraphicsHelpers::subpathBasedOnPercents(hundred, 0.8, 0.2).isEmpty());
        EXPECT_TRUE(ZkGraphicsHelpers::subpathBasedOnLengths(hundred, 80, 20).isEmpty());
        EXPECT_EQ(log.count("startPercent should be less than or equal to endPercent"), 1);
        EXPECT_EQ(log.count("startLength should be less than or equal to endLength"), 1);
    }

    // The amount is added on each side: -2 on the left and top, and 10+2+2 by 20+2+2 for the size.
    // A negative amount returns the path unchanged.
    const QPainterPath expanded = ZkGraphicsHelpers::expandPath(box, 2, Qt::FlatCap, Qt::MiterJoin);
    EXPECT_EQ(expanded.boundingRect(), QRectF(-2, -2, 14, 24));
    EXPECT_EQ(ZkGraphicsHelpers::expandPath(box, -1, Qt::FlatCap, Qt::MiterJoin), box);
}

// Qt measures curves to a hundredth of a unit, which it never reaches far from the origin: a
// curve, a quadratic and an arc through 1e30 and 1e120 (near the largest coordinates Qt keeps) are
// measured as their copies near the origin (in a bounded child: Qt alone never ends on them).
TEST(GraphicsHelpers, PathsFarFromTheOriginAreMeasured)
{
    const char* shapes[] = {"M0 0 C%1 0 0 %1 %1 %1", "M0 0 Q%1 0 %1 %1", "M0 0 A%1 %1 0 0 1 %1 0"};
    // Scale of the reference copy, still small enough for Qt to measure directly. The shapes grow
    // linearly with %1, so lengths and points divided by their own scale must agree whatever that
    // scale is.
    const double near = 1e5;
    for (const char* shape : shapes) {
        const QString reference = QString::fromLatin1(shape).arg(near);
        const QPainterPath nearPath = ZkGraphicsHelpers::convertSVGPath(reference);
        const QPointF nearMiddle = ZkSvgUtils::getPointAt(reference, 0.5) / near;
        const double nearLength = nearPath.length() / near;
        for (const double far : {1e30, 1e120}) {
            const QString data = QString::fromLatin1(shape).arg(far);
            // The checks are folded into one exit code, 0 for agreement and 2 for a wrong measure,
            // because an expectation failing inside a child process would not be recorded in the
            // parent's test result.
            const ZkBoundedChildResult measured = zkRunBounded(
                [&] {
                    const QPainterPath path = ZkGraphicsHelpers::convertSVGPath(data);
                    const double length = ZkMeasurablePath(path).length() / far;
                    const QPointF middle = ZkSvgUtils::getPointAt(data, 0.5) / far;
                    // nearLength is the length at scale 1, so far * nearLength / 2 is half of the
                    // large path and must land on the same middle as the percent lookup.
                    const QPointF placed =
                        ZkGraphicsHelpers::positionAndAngleInDegreesAtLength(path, far * nearLength / 2,
                                                                            ZkItemOrientation::NONE)
                            .first
                        / far;
                    const QPainterPath half = ZkGraphicsHelpers::subpathBasedOnPercents(path, 0, 0.5);
                    const QPointF end = half.currentPosition() / far;
                    auto close = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 1e-4; };
                    // 151 elements are a move and 150 segments. The count is the same at 1e30 and
                    // 1e120, so sampling must not grow with the length of the path.
                    const bool ok = std::abs(length - nearLength) < 1e-4 * nearLength && close(middle, nearMiddle)
                                    && close(placed, nearMiddle) && half.elementCount() == 151;
                    return ok && close(end, nearPath.pointAtPercent(0.5) / near) ? 0 : 2;
                },
                qint64(1) << 30, 20);
            EXPECT_TRUE(measured.ok()) << qPrintable(data) << ": exit code " << measured.code << ", signal "
                                       << measured.signal;
        }
    }
}

TEST(GraphicsHelpers, AnglesAlongPathsAndColourBlend)
{
    // y grows downwards and Qt counts angles counter-clockwise from the positive x axis, so a line
    // going down has an angle of 270.
    QPainterPath down;
    down.moveTo(0, 0);
    down.lineTo(0, 10); // angleAtPercent: 270
    // The results are not brought into 0 to 360: TOP_FIRST stays at -180 and LEFT_FIRST at -90. A
    // value outside the enumeration behaves like NONE.
    const std::pair<ZkItemOrientation::Value, double> orientations[] = {
        {ZkItemOrientation::NONE, 0}, {ZkItemOrientation::TOP_FIRST, 90 - 270},
        {ZkItemOrientation::RIGHT_FIRST, -270}, {ZkItemOrientation::BOTTOM_FIRST, 270},
        {ZkItemOrientation::LEFT_FIRST, 180 - 270}, {ZkItemOrientation::Value(9), 0},
    };
    for (const auto& [orientation, angle] : orientations) {
        // A percent above 1 is clamped, so 1.5 gives the end point and the angle there.
        const auto [position, a] = ZkGraphicsHelpers::positionAndAngleInDegreesAtPercent(down, 1.5, orientation);
        EXPECT_EQ(position, QPointF(0, 10));
        EXPECT_DOUBLE_EQ(a, angle) << orientation;
    }
    EXPECT_EQ(ZkGraphicsHelpers::positionAndAngleInDegreesAtLength(down, 5, ZkItemOrientation::NONE).first,
              QPointF(0, 5));

    // The result is the target angle shifted by whole turns until it lies nearest to the start.
    // From 350 to 10 the plain difference is -340; one turn more makes it 20, hence 370. An exact
    // half turn goes downwards: 0 to 180 gives -180.
    const std::tuple<double, double, double> rotations[] = {
        {350, 10, 370}, {10, 350, -10}, {0, 180, -180}, {720, 0, 720}, {5, 5, 5}, {90, -270, 90},
    };
    for (const auto& [from, to, expected] : rotations)
        EXPECT_DOUBLE_EQ(ZkGraphicsHelpers::shortestRotationInDegrees(from, to), expected) << from << " " << to;
    EXPECT_DOUBLE_EQ(ZkGraphicsHelpers::normalizeAngleInDegrees(-90), 270);
    EXPECT_DOUBLE_EQ(ZkGraphicsHelpers::normalizeAngleInDegrees(720), 0);

    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), clear(0, 0, 0, 0);
    // At the centre each corner weighs a quarter: 255/4 rounds to 64 per channel, and three opaque
    // corners give 765/4, or 191, for alpha. The next two checks place the second colour at 1,0
    // and the fourth at 0,1, so swapping arguments changes the picture.
    EXPECT_EQ(ZkGraphicsHelpers::smoothQuadInterpolation(0.5, 0.5, red, green, blue, clear), QColor(64, 64, 64, 191));
    EXPECT_EQ(ZkGraphicsHelpers::smoothQuadInterpolation(1, 0, red, green, blue, clear), green);
    EXPECT_EQ(ZkGraphicsHelpers::smoothQuadInterpolation(0, 1, red, green, blue, clear), clear);
    // Coordinates outside the square give an invalid colour instead of an extrapolated one.
    EXPECT_FALSE(ZkGraphicsHelpers::smoothQuadInterpolation(-1, 0, red, green, blue, clear).isValid());
}
