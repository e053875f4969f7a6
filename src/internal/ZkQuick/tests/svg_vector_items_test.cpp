// The vector shape items, their primitives, path and polyline items, and the group items,
// driven without a window: polish is run by hand.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ZkBoundedChild.h"
#include "ZkQuickTestSupport.h"
#include "enums/ZkFillRule.h"
#include "enums/ZkLineCap.h"
#include "enums/ZkLineJoin.h"
#include "graphics/svg/ZkSvgVectorGroupItem.h"
#include "graphics/svg/ZkSvgVectorPathItems.h"
#include "graphics/svg/ZkSvgVectorPrimitiveItems.h"

namespace {

// Runs the polish step of any vector item now.
template <typename Base>
class Polished : public Base
{
public:
    using Base::Base;
    // With no window there is no render loop to call updatePolish(), so a test calls this after
    // its setters and before it reads paths. The this-> is required, because a name inherited from
    // a template parameter base is not found otherwise.
    void polishNow() { this->updatePolish(); }
};

using Rect = Polished<ZkSvgVectorRectangleItem>;
using Line = Polished<ZkSvgVectorLineItem>;
using Path = Polished<ZkSvgVectorPathItem>;
using Polyline = Polished<ZkSvgVectorPolylineItem>;
using Circle = Polished<ZkSvgVectorCircleItem>;
using Ellipse = Polished<ZkSvgVectorEllipseItem>;

// A horizontal line path from (0, 0) to (length, 0), in SVG geometry.
std::unique_ptr<Path> horizontal(double length)
{
    // The returned item is already polished once, without a stroke. A caller that then sets
    // stroke, width or dashes has to polish again before strokePath() reflects them. With length
    // 20 the text becomes "M0 0 L20 0".
    auto path = std::make_unique<Path>();
    path->setuseSvgGeometry(true);
    path->setpath(QStringLiteral("M0 0 L%1 0").arg(length));
    path->polishNow();
    return path;
}

} // namespace

// An outline is built only while the stroke can be seen, so colour, width and opacity are each
// switched in turn and the emptiness of strokePath() is the witness.
TEST(SvgVectorShape, DefaultsAndStrokeVisibility)
{
    Rect rect;
    rect.setSize(QSizeF(10, 10));
    rect.polishNow();
    EXPECT_TRUE(rect.isFilled());
    EXPECT_FALSE(rect.isStroked()); // a transparent stroke by default
    EXPECT_TRUE(rect.strokePath().isEmpty());
    rect.setstroke(Qt::red);
    rect.polishNow();
    EXPECT_FALSE(rect.strokePath().isEmpty());
    rect.setstrokeWidth(0);
    rect.polishNow();
    EXPECT_TRUE(rect.strokePath().isEmpty());
    // Negative widths are clamped to 0 in the setter, so the getter shows it without a polish.
    rect.setstrokeWidth(-2);
    EXPECT_EQ(rect.strokeWidth(), 0);
    rect.setstrokeWidth(2);
    // Opacity is held in the range 0 to 1: 1.5 is stored as 1 and -1 as 0.
    rect.setstrokeOpacity(1.5);
    EXPECT_EQ(rect.strokeOpacity(), 1);
    rect.setstrokeOpacity(-1);
    EXPECT_EQ(rect.strokeOpacity(), 0);
    // The colour is red and the width 2 here, so opacity 0 alone is enough to make the item count
    // as unstroked.
    EXPECT_FALSE(rect.isStroked());
    rect.setstrokeOpacity(0.3); // visible again: the outline is rebuilt
    rect.polishNow();
    EXPECT_FALSE(rect.strokePath().isEmpty());
    // Both factors have a floor of 0.1. The checks come after the loop, so they see the result of
    // the last value, 0.0.
    for (double factor : {0.01, 0.0})
        rect.setstrokeTriangulationScaleFactor(factor), rect.setfillTriangulationScaleFactor(factor);
    EXPECT_EQ(rect.strokeTriangulationScaleFactor(), 0.1);
    EXPECT_EQ(rect.fillTriangulationScaleFactor(), 0.1);
    rect.setstrokeMiterLimit(-1);
    rect.sethitTestAreaMargin(-1);
    EXPECT_EQ(rect.strokeMiterLimit(), 0);
    EXPECT_EQ(rect.hitTestAreaMargin(), 0);

    Line line;
    line.setuseSvgGeometry(true);
    line.setx2(10);
    line.polishNow();
    EXPECT_TRUE(line.strokePath().isEmpty()); // a stroke-only item draws nothing until stroked
    line.setstroke(Qt::black);
    line.polishNow();
    EXPECT_FALSE(line.strokePath().isEmpty());
}

TEST(SvgVectorShape, DashesFollowTheStrokeWidth)
{
    // The on and off lists hold x positions on the line y = 0 that must lie inside a dash or
    // inside a gap.
    struct Case {
        const char* dashes;
        double width;
        double offset;
        QList<double> on;
        QList<double> off;
    };
    const Case cases[] = {
        {"4 2", 2, 0, {2, 8}, {5, 11}},    // pattern (2, 1) in widths: 4 on, 2 off
        {"5", 1, 0, {2, 12}, {7, 17}},     // an odd list repeats: 5 on, 5 off
        {"4 2", 2, 3, {0.5, 5}, {2, 8.5}}, // offset 3: the first dash has 1 left, then 2 off
        {"", 2, 0, {5, 11}, {}},
        {"x y", 2, 0, {5, 11}, {}},        // no numbers: solid
    };
    // A new path for each case keeps the dashes and offset of one row from reaching the next.
    for (const Case& c : cases) {
        auto path = horizontal(20);
        path->setstroke(Qt::black);
        path->setstrokeWidth(c.width);
        path->setstrokeDashArray(QString::fromUtf8(c.dashes));
        path->setstrokeDashOffset(c.offset);
        // Traced for "4 2" at width 2: dashes cover 0 to 4, 6 to 10 and 12 to 16, so 2 and 8 are
        // on while 5 and 11 fall in gaps. With offset 3 the dashes cover 0 to 1 and 3 to 7, so 0.5
        // and 5 are on, 2 and 8.5 off.
        path->polishNow();
        for (double x : c.on)
            EXPECT_TRUE(path->strokePath().contains(QPointF(x, 0))) << c.dashes << " at " << x;
        for (double x : c.off)
            EXPECT_FALSE(path->strokePath().contains(QPointF(x, 0))) << c.dashes << " at " << x;
    }
    // an offset that is not finite starts the dashes at the start (Qt's stroker never ends on it,
    // hence the bounded child)
    for (const double offset : {qInf(), -qInf(), qQNaN()}) {
        const ZkBoundedChildResult dashed = zkRunBounded(
            [offset] {
                // Building and polishing happen inside the lambda, so that the stroking is what
                // runs under the bounds.
                auto path = horizontal(20);
                path->setstroke(Qt::black);
                path->setstrokeWidth(2);
                path->setstrokeDashArray(QStringLiteral("4 2"));
                path->setstrokeDashOffset(offset);
                path->polishNow();
                const QPainterPath s = path->strokePath();
                // Offset 0 gives dashes 0 to 4 and 6 to 10, which is what these three points test.
                // Code 2 reports a wrong pattern and shows up in the failure message.
                return s.contains(QPointF(2, 0)) && s.contains(QPointF(8, 0)) && !s.contains(QPointF(5, 0)) ? 0 : 2;
            },
            qint64(1) << 30, 20);
        EXPECT_TRUE(dashed.ok()) << offset << ": exit code " << dashed.code << ", signal " << dashed.signal;
    }
}

TEST(SvgVectorShape, HitTesting)
{
    Rect rect;
    rect.setSize(QSizeF(20, 20));
    // The margin is set from the start, yet it must not count while advanced hit testing is off: x
    // = -3 is still a miss below.
    rect.sethitTestAreaMargin(5);
    rect.polishNow();
    // plain test: the rectangle
    EXPECT_TRUE(rect.contains(QPointF(1, 1)));
    EXPECT_FALSE(rect.contains(QPointF(-3, 10)));
    // fine-grained hit testing switched on after the paths were built rebuilds them
    rect.setuseAdvancedContains(true);
    rect.polishNow();
    EXPECT_TRUE(rect.contains(QPointF(-3, 10)));  // within the margin around the fill
    EXPECT_FALSE(rect.contains(QPointF(-6, 10)));
    // Switching back has to drop the margin again, otherwise (-3, 10) would remain a hit.
    rect.setuseAdvancedContains(false);
    rect.polishNow();
    EXPECT_FALSE(rect.contains(QPointF(-3, 10)));

    // stroke width 4, margin 1: the extended box reaches 3 units out
    auto path = horizontal(20);
    path->setfill(Qt::transparent);
    path->setstroke(Qt::black);
    path->setstrokeWidth(4);
    // The round cap matters for the points beyond the end: half the width plus the margin, 2 + 1 =
    // 3, is reached past x = 0, so -2.9 hits and -3.1 misses.
    path->setstrokeLineCap(Qt::RoundCap);
    path->sethitTestAreaMargin(1);
    path->setuseAdvancedContains(true);
    path->polishNow();
    EXPECT_TRUE(path->contains(QPointF(10, 2.9)));
    EXPECT_FALSE(path->contains(QPointF(10, 3.5)));
    EXPECT_TRUE(path->contains(QPointF(-2.9, 0)));
    EXPECT_FALSE(path->contains(QPointF(-3.1, 0)));
    // a transparent fill is not hit: only the stroke band counts
    auto square = std::make_unique<Path>();
    square->setuseSvgGeometry(true);
    square->setpath(QStringLiteral("M0 0 H20 V20 H0 Z"));
    square->setfill(Qt::transparent);
    square->setstroke(Qt::black);
    square->setstrokeWidth(2);
    square->setuseAdvancedContains(true);
    square->polishNow();
    // The centre lies inside the outline but 10 units from the nearest edge, whereas (0.5, 10) is
    // within half the stroke width, 1, of the left edge.
    EXPECT_FALSE(square->contains(QPointF(10, 10)));
    EXPECT_TRUE(square->contains(QPointF(0.5, 10)));

    // a self-intersecting outline follows its fill rule once it changes
    auto star = std::make_unique<Path>();
    star->setuseSvgGeometry(true);
    star->setpath(QStringLiteral("M50 0 L79 90 L2 35 L98 35 L21 90 Z"));
    star->setuseAdvancedContains(true);
    star->polishNow();
    // contains() takes item coordinates, and in SVG geometry the item is placed at the top left of
    // the path's bounds. The star spans from x = 2 and y = 0, so (50, 50) becomes (48, 50).
    const QPointF centre = QPointF(50, 50) - star->position();
    EXPECT_TRUE(star->contains(centre)); // non-zero by default
    // The outline winds twice around the centre. Non-zero filling therefore includes it and
    // even-odd filling leaves it out, which makes this one point enough to tell the rules apart.
    star->setfillRule(Qt::OddEvenFill);
    star->polishNow();
    EXPECT_FALSE(star->contains(centre));
    EXPECT_EQ(star->fillPath().fillRule(), Qt::OddEvenFill);
}

TEST(SvgVectorShape, PointsAlongTheOutline)
{
    auto path = horizontal(100);
    // The spy is attached after the first polish done by horizontal(), so it counts just the
    // rebuild caused by the new path below.
    QSignalSpy update(path.get(), &ZkSvgVectorShapeItem::updatePointAtChanged);
    EXPECT_EQ(path->pointAt(0.5), QPointF(50, 0));
    // Fractions above 1 are clamped to the end of the outline, here x = 100.
    EXPECT_EQ(path->pointAt(2), QPointF(100, 0));
    EXPECT_EQ(path->length(), 100);
    path->setpath(QStringLiteral("M0 0 L10 0"));
    path->polishNow();
    EXPECT_EQ(update.count(), 1);
    // An item with no path gives the null point instead of failing.
    Path empty;
    EXPECT_EQ(empty.pointAt(0.5), QPointF());
    // a curve through 1e30, on which Qt's own measure never ends, in a bounded child
    auto curveTo = [](double corner) {
        // The quadratic curve has its control point at (corner, 0) and its end at (corner,
        // corner). Its shape scales linearly, so length and points divided by corner should be the
        // same for any size.
        auto curve = std::make_unique<Path>();
        curve->setuseSvgGeometry(true);
        curve->setpath(QStringLiteral("M0 0 Q%1 0 %1 %1").arg(corner));
        curve->polishNow();
        return curve;
    };
    // The moderate curve is the reference. Scaled down, its length is about 1.623 and, as the
    // curve is symmetric, its middle is about (0.75, 0.25).
    const auto near = curveTo(1e5);
    const double nearLength = near->length() / 1e5;
    const QPointF nearMiddle = near->pointAt(0.5) / 1e5;
    const ZkBoundedChildResult far = zkRunBounded(
        [&] {
            // The number enters the path text as 1e+30, so the parser has to accept exponents as
            // well.
            const auto curve = curveTo(1e30);
            const double length = curve->length() / 1e30;
            const QPointF middle = curve->pointAt(0.5) / 1e30;
            // Both results were already divided by 1e30, so the tolerance of 1e-4 is relative to
            // the size of the curve.
            return std::abs(length - nearLength) < 1e-4 && QLineF(middle, nearMiddle).length() < 1e-4 ? 0 : 2;
        },
        qint64(1) << 30, 20);
    EXPECT_TRUE(far.ok()) << "exit code " << far.code << ", signal " << far.signal;
    // Comparing whole lists fixes the order of the values too, not just which ones exist.
    EXPECT_EQ(ZkFillRule::allValues(), (QList<ZkFillRule::Value>{ZkFillRule::EVENODD, ZkFillRule::NONZERO}));
    EXPECT_EQ(ZkLineCap::allValues(), (QList<ZkLineCap::Value>{ZkLineCap::BUTT, ZkLineCap::SQUARE, ZkLineCap::ROUND}));
    EXPECT_EQ(ZkLineJoin::allValues(), (QList<ZkLineJoin::Value>{ZkLineJoin::MITER, ZkLineJoin::BEVEL, ZkLineJoin::ROUND}));
    // Equal numbers let the QML value be converted to the Qt enum by a plain cast.
    EXPECT_EQ(int(ZkLineJoin::MITER), int(Qt::SvgMiterJoin));
}

// In SVG geometry the shape's own numbers set the position and implicit size; in item geometry the
// size of the item sets the shape's numbers. Each primitive is checked in one or both directions.
TEST(SvgVectorPrimitives, SvgAndItemGeometry)
{
    Circle circle;
    circle.setuseSvgGeometry(true);
    circle.setcenterX(50);
    circle.setcenterY(40);
    circle.setradius(10);
    circle.computeGeometry();
    // The position is centre minus radius, (50 - 10, 40 - 10), and the implicit size is twice the
    // radius. The path itself starts at (0, 0), relative to the item.
    EXPECT_EQ(circle.position(), QPointF(40, 30));
    EXPECT_EQ(QSizeF(circle.implicitWidth(), circle.implicitHeight()), QSizeF(20, 20));
    EXPECT_EQ(circle.fillPath().boundingRect(), QRectF(0, 0, 20, 20));
    circle.setradius(-5);
    circle.computeGeometry();
    EXPECT_EQ(circle.radius(), 0);
    EXPECT_EQ(circle.implicitWidth(), 0);

    Circle fitted;
    fitted.setSize(QSizeF(100, 60));
    fitted.computeGeometry();
    // The smaller side gives the diameter, 60, and the circle is centred in the rest: (100 - 60) /
    // 2 = 20 on the left.
    EXPECT_EQ(fitted.fillPath().boundingRect(), QRectF(20, 0, 60, 60));
    EXPECT_EQ(QPointF(fitted.centerX(), fitted.centerY()), QPointF(50, 30));
    EXPECT_EQ(fitted.radius(), 30);
    fitted.setcenterX(7); // stored, then overwritten by the next rebuild
    EXPECT_EQ(fitted.centerX(), 7);
    // The height changes by 1 to make the next computeGeometry() rebuild; the centre is then half
    // the width again, 100 / 2 = 50.
    fitted.setSize(QSizeF(100, 61));
    fitted.computeGeometry();
    EXPECT_EQ(fitted.centerX(), 50);

    Ellipse ellipse;
    ellipse.setSize(QSizeF(100, 60));
    ellipse.computeGeometry();
    // Unlike the circle, an ellipse fills the item: each radius is half of its own side.
    EXPECT_EQ(QPointF(ellipse.radiusX(), ellipse.radiusY()), QPointF(50, 30));

    // svg holds the end points that are set; the other fields are what is expected for the item's
    // position, the line in item coordinates and the implicit size.
    struct LineCase {
        QLineF svg;
        QPointF position;
        QLineF path;
        QSizeF implicit;
    };
    // The level line has no height, and its implicit height comes out as 0.0001 rather than 0. The
    // second line runs up and to the left: the position is the smaller corner, (10, 20), but the
    // line keeps its direction from (30, 30) to (0, 0).
    const LineCase lines[] = {
        {{10, 20, 40, 20}, {10, 20}, {0, 0, 30, 0}, {30, 0.0001}},
        {{40, 50, 10, 20}, {10, 20}, {30, 30, 0, 0}, {30, 30}},
    };
    for (const LineCase& c : lines) {
        Line line;
        line.setuseSvgGeometry(true);
        line.setx1(c.svg.x1());
        line.sety1(c.svg.y1());
        line.setx2(c.svg.x2());
        line.sety2(c.svg.y2());
        line.computeGeometry();
        EXPECT_EQ(line.position(), c.position);
        EXPECT_EQ(QPointF(line.fillPath().elementAt(0)), c.path.p1());
        EXPECT_EQ(QPointF(line.fillPath().elementAt(1)), c.path.p2());
        EXPECT_EQ(QSizeF(line.implicitWidth(), line.implicitHeight()), c.implicit);
    }
    Line fittedLine;
    fittedLine.setSize(QSizeF(80, 10));
    fittedLine.computeGeometry();
    // In item geometry the line crosses the full width at half the height, 10 / 2 = 5.
    EXPECT_EQ(QLineF(fittedLine.x1(), fittedLine.y1(), fittedLine.x2(), fittedLine.y2()), QLineF(0, 5, 80, 5));

    Rect rect;
    rect.setSize(QSizeF(100, 50));
    // A radius of 80 is more than half of the width 100. The rectangle must still contain its top
    // middle and have its corners rounded.
    rect.setradiusX(80);
    rect.setradiusY(10);
    rect.computeGeometry();
    EXPECT_TRUE(rect.fillPath().contains(QPointF(50, 1)));
    EXPECT_FALSE(rect.fillPath().contains(QPointF(1, 1))); // the corner is cut
    // One radius of 0 is enough for square corners, even with the other still at 80.
    rect.setradiusY(0);
    rect.computeGeometry();
    EXPECT_TRUE(rect.fillPath().contains(QPointF(0.5, 0.5))); // square corners
    rect.setradiusX(-1);
    EXPECT_EQ(rect.radiusX(), 0);

    // a move alone never rebuilds; a resize in item geometry does
    Ellipse moved;
    moved.setSize(QSizeF(10, 10));
    moved.computeGeometry();
    // lengthChanged serves as the sign of a rebuild. The spy starts after the first
    // computeGeometry(), whose own change must not be counted.
    QSignalSpy length(&moved, &ZkSvgVectorShapeItem::lengthChanged);
    moved.setPosition(QPointF(5, 5));
    moved.computeGeometry();
    EXPECT_EQ(length.count(), 0);
    moved.setSize(QSizeF(20, 10));
    moved.computeGeometry();
    EXPECT_EQ(length.count(), 1);
}

// The building calls are checked on two sides: the SVG text they append and the painter path in
// source coordinates. Later expectations depend on the current point left by the calls before, so
// their order matters.
TEST(SvgVectorPaths, BuildingCalls)
{
    Path path;
    path.setuseSvgGeometry(true);
    QSignalSpy changed(&path, &ZkSvgVectorPathItem::pathChanged);
    {
        ZkLogCapture log;
        // A path has to start with a move: the line is refused with a warning and the text stays
        // empty, which is also why closePath() warns next.
        path.lineTo(1, 2);
        EXPECT_EQ(log.count("warning: Path can not can not start with a lineTo command", "zkquick.general"), 1);
        EXPECT_TRUE(path.path().isEmpty());
        path.closePath();
        EXPECT_EQ(log.count("warning: can not close an empty path"), 1);
    }
    path.moveTo(10, 20);
    path.lineTo(30, 40);
    EXPECT_EQ(path.path(), QStringLiteral(" M10,20 L30,40"));
    path.computeGeometry();
    EXPECT_EQ(path.position(), QPointF(10, 20));
    EXPECT_EQ(QSizeF(path.implicitWidth(), path.implicitHeight()), QSizeF(20, 20));
    // fillPath() is relative to the item, (30 - 10, 40 - 20), while sourcePath() keeps the
    // coordinates as given.
    EXPECT_EQ(QPointF(path.fillPath().elementAt(1)), QPointF(20, 20));
    // The last argument false makes the command relative and its letter lower case: (30 + 5, 40 +
    // 0) is the new point.
    path.lineTo(5, 0, false);
    EXPECT_EQ(QPointF(path.sourcePath().elementAt(2)), QPointF(35, 40));
    EXPECT_TRUE(path.path().endsWith(QStringLiteral(" l5,0")));
    path.horizontalLineTo(50);
    EXPECT_TRUE(path.path().endsWith(QStringLiteral(" H50")));
    EXPECT_EQ(path.sourcePath().currentPosition(), QPointF(50, 40));
    // Relative again, 40 - 5 = 35, with x left at 50.
    path.verticalLineTo(-5, false);
    EXPECT_EQ(path.sourcePath().currentPosition(), QPointF(50, 35));
    // The same number is passed as the first and the fourth argument because they are written
    // differently: the first keeps its ten digits, the fourth is cut to six.
    path.bezierCurveTo(0.1234567891, 1, 2, 0.1234567891, 3, 4);
    EXPECT_TRUE(path.path().endsWith(QStringLiteral(" C0.1234567891,1 2,0.123457 3,4")));
    // Relative to (3, 4), the end (2, 2) lands on (5, 6).
    path.quadraticCurveTo(1, 1, 2, 2, false);
    EXPECT_EQ(path.sourcePath().currentPosition(), QPointF(5, 6));
    path.smoothBezierCurveTo(1, 1, 9, 9);
    EXPECT_EQ(path.sourcePath().currentPosition(), QPointF(9, 9));
    path.smoothQuadraticCurveTo(1, 1, false);
    EXPECT_EQ(path.sourcePath().currentPosition(), QPointF(10, 10));
    path.closePath();
    // Z is appended without the leading space that the other commands get.
    EXPECT_TRUE(path.path().endsWith(QStringLiteral("1,1Z")));
    // Taken after the edits above, so that the two checks below count only what happens from the
    // freeze on.
    const qsizetype before = changed.count();

    // Between freeze and unfreeze, four edits emit nothing; the unfreeze then reports them with a
    // single signal. Adding an empty path leaves no trace in the text.
    path.freezePath();
    path.clearPath();
    path.moveTo(0, 0);
    path.arcTo(10, 10, 0, false, true, 20, 0);
    path.addPath(QString());
    EXPECT_EQ(changed.count(), before);
    path.unfreezePath();
    EXPECT_EQ(changed.count(), before + 1);
    EXPECT_EQ(path.path(), QStringLiteral(" M0,0 A10,10 0 0,1 20,0"));
    // The end of an arc comes from trigonometry, so it is compared with a tolerance.
    EXPECT_NEAR(path.sourcePath().currentPosition().x(), 20, 1e-9);
    {
        ZkLogCapture log;
        path.addPath(QStringLiteral("no commands"));
        EXPECT_EQ(log.count("warning: invalid SVG path '"), 1);
    }
    Path relative;
    // A relative move on an empty path counts from the origin, so (1, 1) is reached although the
    // text keeps the lower-case m.
    relative.moveTo(1, 1, false);
    EXPECT_EQ(relative.path(), QStringLiteral(" m1,1"));
    EXPECT_EQ(relative.sourcePath().currentPosition(), QPointF(1, 1));

    // item geometry: stretched into the item, or uniformly and centred
    Path stretched;
    stretched.setkeepAspectRatio(false);
    stretched.setpath(QStringLiteral("M0 0 L10 20"));
    stretched.setSize(QSizeF(100, 50));
    stretched.computeGeometry();
    // The bounds of 10 by 20 are scaled by 10 across and 2.5 down to fill the item.
    EXPECT_EQ(stretched.fillPath().boundingRect(), QRectF(0, 0, 100, 50));
}

TEST(SvgVectorPaths, PolylineCalls)
{
    Polyline polyline;
    polyline.addPoint(1, 2);
    polyline.addPoint(3, 4);
    EXPECT_EQ(polyline.points(), QStringLiteral(" 1,2 3,4"));
    // The index counts from 0. Replacing a point writes the whole list anew, which is why the
    // leading space left by addPoint() is gone.
    polyline.setPointAt(1, 5, 6);
    EXPECT_EQ(polyline.points(), QStringLiteral("1,2 5,6"));
    {
        ZkLogCapture log;
        polyline.setPointAt(2, 0, 0);
        EXPECT_EQ(log.count("warning: index ( 2 ) is out of bounds"), 1);
        polyline.addPoints(QStringLiteral("x"));
        EXPECT_EQ(log.count("warning: invalid SVG points value '"), 1);
    }
    polyline.addPoints(QStringLiteral("7,8 9,10"));
    // Two points were there and two are added. A total of 4 also shows that the two refused calls
    // above changed nothing.
    EXPECT_EQ(polyline.sourcePath().elementCount(), 4);
    polyline.clearPoints();
    EXPECT_TRUE(polyline.points().isEmpty());

    Polyline closed;
    closed.setisClosed(true);
    closed.setpoints(QStringLiteral("0,0 10,0 10,20"));
    closed.setSize(QSizeF(100, 100));
    closed.computeGeometry();
    // The aspect ratio is kept: 10 by 20 fits into 100 by 100 at scale 5, giving 50 by 100 with
    // (100 - 50) / 2 = 25 free on each side.
    EXPECT_EQ(closed.fillPath().boundingRect(), QRectF(25, 0, 50, 100));
    const QPainterPath& p = closed.fillPath();
    EXPECT_EQ(QPointF(p.elementAt(p.elementCount() - 1)), QPointF(p.elementAt(0))); // closed outline
}

TEST(SvgVectorGroups, ContentAndSettings)
{
    ZkSvgVectorGroupItem group;
    auto* rect = new Rect(&group);
    rect->setPosition(QPointF(10, 20));
    rect->setSize(QSizeF(30, 40));
    auto* nested = new ZkSvgVectorGroupItem(&group);
    auto* nestedShape = new Rect(nested);
    nestedShape->setSize(QSizeF(1, 1));
    // A shape created with the group as parent is moved under the content item visually, while the
    // group stays its QObject parent and so its owner.
    EXPECT_EQ(rect->parentItem(), group.contentItem());
    EXPECT_EQ(rect->parent(), &group);
    EXPECT_EQ(group.childItems(), QList<QQuickItem*>{group.contentItem()});

    // The setting travels down through the content item and the nested group to the innermost
    // shape, all without a polish.
    group.sethitTestAreaMargin(2);
    for (double margin : {group.contentItem()->hitTestAreaMargin(), rect->hitTestAreaMargin(), nested->hitTestAreaMargin(),
                          nested->contentItem()->hitTestAreaMargin(), nestedShape->hitTestAreaMargin()})
        EXPECT_EQ(margin, 2);
    group.sethitTestAreaMargin(-1);
    EXPECT_EQ(nestedShape->hitTestAreaMargin(), 0);
    group.setuseAdvancedContains(true);
    EXPECT_TRUE(nestedShape->useAdvancedContains());

    rect->setAntialiasing(false);
    nestedShape->setAntialiasing(false);
    group.setAntialiasing(true);
    EXPECT_TRUE(rect->antialiasing());
    EXPECT_FALSE(nestedShape->antialiasing()); // nested groups are not reached

    ZkSvgVectorGroupItem fitted;
    auto* child = new Rect(&fitted);
    child->setPosition(QPointF(10, 20));
    child->setSize(QSizeF(30, 40));
    // With true the group shrinks to its content: it moves to (10, 20) and shifts the content item
    // by (-10, -20). The child keeps its own position, and 10 - 10 + 10 leaves it where it was in
    // the group's parent.
    fitted._completeInit(0, true);
    EXPECT_EQ(fitted.position(), QPointF(10, 20));
    EXPECT_EQ(QSizeF(fitted.implicitWidth(), fitted.implicitHeight()), QSizeF(30, 40));
    EXPECT_EQ(fitted.contentItem()->position(), QPointF(-10, -20));
    EXPECT_EQ(child->position(), QPointF(10, 20));

    ZkSvgVectorGroupItem top;
    auto* topChild = new Rect(&top);
    topChild->setPosition(QPointF(10, 20));
    topChild->setSize(QSizeF(30, 40));
    // With false the group stays at the origin and its implicit size reaches from there to the far
    // corner: 10 + 30 and 20 + 40.
    top._completeInit(0, false);
    EXPECT_EQ(top.position(), QPointF(0, 0));
    EXPECT_EQ(QSizeF(top.implicitWidth(), top.implicitHeight()), QSizeF(40, 60));
}

TEST(SvgVectorGroups, ContentHitTest)
{
    ZkSvgVectorGroupItem group;
    group.setSize(QSizeF(100, 100));
    auto* rect = new Rect(&group);
    rect->setPosition(QPointF(10, 10));
    rect->setSize(QSizeF(20, 20));
    rect->setstroke(Qt::black);
    rect->setstrokeWidth(4);
    // The first argument matches the stroke width of the rectangle; half of it goes into the
    // margin e of the box test.
    group._completeInit(4, false);
    group.sethitTestAreaMargin(1);
    group.setuseAdvancedContains(true);
    // Polishing comes after the margin and the advanced mode are set, as the paths used for hit
    // testing are built then.
    rect->polishNow();
    // e = 4 / 2 + 1 = 3: (8, 15) passes the box test and the stroke decides; (6, 15) and (15, 34) do not
    EXPECT_TRUE(group.contains(QPointF(8, 15)));
    // The box around the rectangle, 10 to 30 on both axes, grows by 3 to 7 to 33. So x = 6 and, in
    // the next check, y = 34 are already outside it.
    EXPECT_FALSE(group.contains(QPointF(6, 15)));
    EXPECT_FALSE(group.contains(QPointF(15, 34)));
    EXPECT_TRUE(group.contains(QPointF(20, 20)));

    ZkSvgVectorGroupItem empty;
    empty._completeInit(0, false);
    empty.setuseAdvancedContains(true);
    // A group without content is hit nowhere, not even at its origin.
    EXPECT_FALSE(empty.contains(QPointF(0, 0)));
}
