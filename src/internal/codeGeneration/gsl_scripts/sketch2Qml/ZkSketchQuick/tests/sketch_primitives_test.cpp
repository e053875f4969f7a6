// Shape primitives without a window: outlines, border placement, dash patterns, hit tests, the
// property rules (clamps, fuzzy no-ops, pinned rectangle corners) and the shadow's triangles.
#include "primitives/SketchPrimitives.h"
#include "primitives/SketchShadowRectanglePrimitive.h"

#include "ZkBoundedChild.h"
#include "graphics/ZkTriangulationHelpers.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Gives the tests the polish step that a window would run.
template <class T>
struct Polished : T
{
    void polishNow() { T::updatePolish(); }
};

using Line = Polished<SketchLinePrimitive>;
using Oval = Polished<SketchOvalPrimitive>;
using Rect = Polished<SketchRectanglePrimitive>;
using Shadow = Polished<SketchShadowRectanglePrimitive>;

template <class T>
void sized(T& item, double w, double h)
{
    item.setSize(QSizeF(w, h));
    item.polishNow();
}

} // namespace

TEST(SketchShapePrimitive, NumberListsFollowTheSvgSyntax)
{
    const struct
    {
        const char* text;
        QList<double> numbers;
    } cases[] = {
        {"", {}},
        {"3", {3}},
        {"4 2 1", {4, 2, 1}},
        {"  4,2 ,\t1.25", {4, 2, 1.25}},
        {"5,,3", {5}},
        {"abc", {}},
        {"1e1,.5", {10, 0.5}},
        {"-", {0}},
        {"+7 -2.5", {7, -2.5}},
        {"1234567890.5", {1234567890.5}},
        {"2E-1 x 9", {0.2}},
    };
    for (const auto& c : cases) {
        const QList<double> got = SketchShapePrimitive::_parseNumbersList(QString::fromLatin1(c.text));
        ASSERT_EQ(got.size(), c.numbers.size()) << c.text;
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i], c.numbers[i]) << c.text << " #" << i;
    }
    // A run of 300 digits is read 255 characters at a time.
    EXPECT_EQ(SketchShapePrimitive::_parseNumbersList(QString(300, QLatin1Char('1'))).size(), 2);
}

TEST(SketchShapePrimitive, SettersClampAndIgnoreUnchangedValues)
{
    Rect r;
    QSignalSpy scale(&r, &SketchShapePrimitive::borderTriangulationScaleFactorChanged);
    QSignalSpy opacity(&r, &SketchShapePrimitive::borderOpacityChanged);
    QSignalSpy margin(&r, &SketchShapePrimitive::hitTestAreaMarginChanged);
    QSignalSpy offset(&r, &SketchShapePrimitive::borderDashOffsetChanged);
    QSignalSpy fillOpacity(&r, &SketchFillableShapePrimitive::fillOpacityChanged);

    r.setborderTriangulationScaleFactor(0.05);
    EXPECT_DOUBLE_EQ(r.borderTriangulationScaleFactor(), 0.1);
    r.setborderOpacity(1.7); // already 1
    EXPECT_DOUBLE_EQ(r.borderOpacity(), 1.0);
    r.sethitTestAreaMargin(-3); // already 0
    r.setborderDashOffset(-3);
    EXPECT_DOUBLE_EQ(r.borderDashOffset(), -3.0);
    r.setborderDashOffset(-3.0 * (1 + 1e-14));
    r.setfillOpacity(-1);
    EXPECT_DOUBLE_EQ(r.fillOpacity(), 0.0);
    r.setborderWidth(-2);
    EXPECT_DOUBLE_EQ(r.borderWidth(), 0.0);

    EXPECT_EQ(scale.count(), 1);
    EXPECT_EQ(opacity.count(), 0);
    EXPECT_EQ(margin.count(), 0);
    EXPECT_EQ(offset.count(), 1);
    EXPECT_EQ(fillOpacity.count(), 1);
}

// A border dash offset that is not finite (a binding's NaN) starts the dashes at the start, as 0
// does: Qt's stroker never ends on it, hence the bounded child.
TEST(SketchShapePrimitive, NonFiniteDashOffsetsStartTheDashes)
{
    const auto border = [](double offset) {
        Rect r;
        r.setborderWidth(2);
        r.setborderColor(Qt::black);
        r.setborderDashPattern(QStringLiteral("4 2"));
        r.setborderDashOffset(offset);
        sized(r, 40, 40);
        return r.strokePath();
    };
    const QPainterPath start = border(0);
    for (const double offset : {qInf(), -qInf(), qQNaN()}) {
        const ZkBoundedChildResult drawn = zkRunBounded(
            [&] { return border(offset) == start && !start.isEmpty() ? 0 : 2; }, qint64(1) << 30, 20);
        EXPECT_TRUE(drawn.ok()) << offset << ": exit code " << drawn.code << ", signal " << drawn.signal;
    }
}

TEST(SketchLinePrimitive, OutlineFollowsPointsAndSize)
{
    Line line;
    sized(line, 40, 30);
    EXPECT_DOUBLE_EQ(line.length(), 50.0); // the diagonal
    QSignalSpy length(&line, &SketchShapePrimitive::lengthChanged);
    line.setstartY(0.5);
    line.setendY(0.5);
    line.polishNow();
    EXPECT_DOUBLE_EQ(line.length(), 40.0);
    EXPECT_EQ(length.count(), 1);

    // Moving rebuilds nothing; resizing does, even to the same length.
    line.setPosition(QPointF(10, 10));
    line.polishNow();
    EXPECT_EQ(length.count(), 1);
    line.setHeight(60);
    line.polishNow();
    EXPECT_EQ(length.count(), 2);
    EXPECT_DOUBLE_EQ(line.length(), 40.0);

    // An open outline ignores the border position.
    line.setborderWidth(4);
    line.polishNow();
    const QRectF centred = line.strokePath().boundingRect();
    line.setborderPosition(SketchBorderPosition::Inside);
    line.polishNow();
    EXPECT_EQ(line.strokePath().boundingRect(), centred);
    EXPECT_NEAR(centred.height(), 4.0, 1e-9);

    // An item that never received a size has no outline.
    Line empty;
    EXPECT_DOUBLE_EQ(empty.length(), 0.0);
    EXPECT_TRUE(empty.fillPath().isEmpty());
}

TEST(SketchRectanglePrimitive, BorderPositionsCoverTheirBand)
{
    const struct
    {
        SketchBorderPosition::Value position;
        double inner, outer; // distances from the outline covered by the border (inside < 0)
    } cases[] = {
        {SketchBorderPosition::Inside, -4, 0},
        {SketchBorderPosition::Outside, 0, 4},
        {SketchBorderPosition::Center, -2, 2},
    };
    for (const auto& c : cases) {
        Rect r;
        r.setborderWidth(4);
        r.setborderPosition(c.position);
        sized(r, 100, 50);
        const QPainterPath& stroke = r.strokePath();
        // Probe across the top edge (y = 0) at x = 50: d is the distance outside the outline.
        for (double d = -5.5; d <= 5.5; d += 1.0) {
            const bool expected = d > c.inner && d < c.outer;
            EXPECT_EQ(stroke.contains(QPointF(50, -d)), expected) << int(c.position) << " d=" << d;
        }
    }
}

TEST(SketchRectanglePrimitive, DashPatternsAreInItemUnits)
{
    Rect r;
    r.setborderWidth(2);
    r.setborderPosition(SketchBorderPosition::Inside);
    r.setborderDashPattern(QStringLiteral("4 2"));
    sized(r, 100, 50);
    // The outline starts at the top-left corner: dashes over [0, 4), gaps over [4, 6), ...
    const QPainterPath& stroke = r.strokePath();
    EXPECT_TRUE(stroke.contains(QPointF(1, 1)));
    EXPECT_FALSE(stroke.contains(QPointF(5, 1)));
    EXPECT_TRUE(stroke.contains(QPointF(7, 1)));
    EXPECT_FALSE(stroke.contains(QPointF(11, 1)));

    // Letters draw a solid border.
    r.setborderDashPattern(QStringLiteral("dashed"));
    r.polishNow();
    EXPECT_TRUE(r.strokePath().contains(QPointF(5, 1)));
}

TEST(SketchRectanglePrimitive, InvisibleBorderKeepsNoStrokeUntilRestored)
{
    const std::function<void(Rect&, bool)> hide[] = {
        [](Rect& r, bool on) { r.setborderWidth(on ? 0 : 3); },
        [](Rect& r, bool on) { r.setborderOpacity(on ? 0 : 1); },
        [](Rect& r, bool on) { r.setborderColor(on ? QColor(Qt::transparent) : QColor(Qt::blue)); },
        [](Rect& r, bool on) { r.setborderColor(on ? QColor() : QColor(Qt::blue)); },
    };
    for (const auto& h : hide) {
        Rect r;
        r.setborderWidth(3);
        h(r, true);
        sized(r, 60, 60);
        EXPECT_TRUE(r.strokePath().isEmpty());
        h(r, false);
        r.polishNow();
        EXPECT_FALSE(r.strokePath().isEmpty());
    }
}

TEST(SketchRectanglePrimitive, CornersFollowRadiusUnlessPinned)
{
    Rect r;
    QSignalSpy topLeft(&r, &SketchRectanglePrimitive::topLeftRadiusChanged);
    QSignalSpy radius(&r, &SketchRectanglePrimitive::radiusChanged);
    r.setradius(8);
    EXPECT_DOUBLE_EQ(r.bottomRightRadius(), 8.0);
    r.settopLeftRadius(0);
    r.setradius(12);
    EXPECT_DOUBLE_EQ(r.topLeftRadius(), 0.0);
    EXPECT_DOUBLE_EQ(r.topRightRadius(), 12.0);
    EXPECT_EQ(topLeft.count(), 2); // 8, then 0
    r.resettopLeftRadius();
    EXPECT_DOUBLE_EQ(r.topLeftRadius(), 12.0);
    EXPECT_EQ(topLeft.count(), 3);

    // Setting the value it follows emits nothing but pins the corner.
    r.settopRightRadius(12);
    r.setradius(20);
    EXPECT_DOUBLE_EQ(r.topRightRadius(), 12.0);

    // All pinned: a radius change only emits radiusChanged and rebuilds nothing.
    r.settopLeftRadius(1);
    r.setbottomLeftRadius(2);
    r.setbottomRightRadius(3);
    sized(r, 40, 40);
    QSignalSpy length(&r, &SketchShapePrimitive::lengthChanged);
    radius.clear();
    r.setradius(-5);
    EXPECT_DOUBLE_EQ(r.radius(), 0.0);
    r.polishNow();
    EXPECT_EQ(radius.count(), 1);
    EXPECT_EQ(length.count(), 0);
}

TEST(SketchRectanglePrimitive, OutlinesOfSharpAndRoundRectangles)
{
    Rect sharp;
    sized(sharp, 30, 20);
    const QPainterPath& p = sharp.fillPath();
    const QList<QPointF> expected = {{0, 0}, {30, 0}, {30, 20}, {0, 20}, {0, 0}};
    ASSERT_EQ(p.elementCount(), expected.size());
    for (int i = 0; i < p.elementCount(); ++i)
        EXPECT_EQ(QPointF(p.elementAt(i)), expected[i]) << i;

    // Radius 50 on 40 x 20: every corner limited to 10, so the ends are half discs.
    Rect pill;
    pill.setradius(50);
    sized(pill, 40, 20);
    EXPECT_FALSE(pill.fillPath().contains(QPointF(1, 1)));
    EXPECT_TRUE(pill.fillPath().contains(QPointF(1, 10)));
    EXPECT_NEAR(pill.length(), 2 * 20 + M_PI * 20, 0.2); // arcs are cubic approximations

    Oval oval;
    sized(oval, 40, 20);
    EXPECT_NEAR(oval.fillPath().boundingRect().width(), 40, 1e-6);
    EXPECT_FALSE(oval.fillPath().contains(QPointF(2, 2)));
    EXPECT_TRUE(oval.fillPath().contains(QPointF(20, 10)));
}

TEST(SketchRectanglePrimitive, HitTests)
{
    Rect r;
    r.setborderWidth(2);
    r.sethitTestAreaMargin(5);
    sized(r, 100, 100);
    // Off: the item rectangle.
    EXPECT_TRUE(r.contains(QPointF(50, 50)));
    EXPECT_FALSE(r.contains(QPointF(-3, 50)));

    r.setuseAdvancedContains(true);
    r.sethitTestAreaMargin(0);
    r.sethitTestAreaMargin(5); // rebuilds the hit-test paths with the flag on
    r.polishNow();
    EXPECT_TRUE(r.contains(QPointF(50, 50)));
    EXPECT_TRUE(r.contains(QPointF(-5.5, 50)));   // within 6 of the outline
    EXPECT_FALSE(r.contains(QPointF(-6.5, 50)));  // outside the grown rectangle
    EXPECT_TRUE(r.advancedContains(QPointF(105.5, 105.5)) == r.contains(QPointF(105.5, 105.5)));

    // A transparent fill: only the border band hits (margin 0: exactly the drawn border).
    r.setfillColor(Qt::transparent);
    r.sethitTestAreaMargin(0);
    r.polishNow();
    EXPECT_FALSE(r.contains(QPointF(50, 50)));
    EXPECT_TRUE(r.contains(QPointF(0.5, 50)));
    EXPECT_FALSE(r.contains(QPointF(-1.5, 50)));

    // Line: the border band, grown by the margin on both sides.
    Line line;
    line.setuseAdvancedContains(true);
    line.setborderWidth(2);
    line.sethitTestAreaMargin(3);
    line.setstartY(0.5);
    line.setendY(0.5);
    sized(line, 100, 20);
    EXPECT_TRUE(line.contains(QPointF(50, 13.5)));
    EXPECT_FALSE(line.contains(QPointF(50, 14.5)));
    EXPECT_FALSE(line.contains(QPointF(50, 17)));
    EXPECT_FALSE(line.contains(QPointF(50, 3)));
}

TEST(SketchRectanglePrimitive, FillRuleAppliesToTheOutline)
{
    Rect r;
    sized(r, 10, 10);
    EXPECT_EQ(r.fillPath().fillRule(), Qt::OddEvenFill);
    r.setfillRule(Qt::WindingFill);
    r.polishNow();
    EXPECT_EQ(r.fillPath().fillRule(), Qt::WindingFill);
}

TEST(SketchShadowRectanglePrimitive, TrianglesOfTheHalo)
{
    const struct
    {
        const char* name;
        double w, h, radius, fuzzy;
        qsizetype vertices;
    } cases[] = {
        // Sharp corners: n = trunc(10 * pi / 8 + 0.5) = 4, five triangles per corner fan.
        {"sharp", 100, 40, 0, 10, 4 * 6 + 4 * 5 * 3},
        // Radii 30 on a 40-high item become 20: no side bands, rings of round(20 pi / 8) + 1 = 9 steps.
        {"round", 100, 40, 30, 5, 2 * 6 + 4 * 9 * 6},
        // Defaults: n = 2, quarter discs of three triangles.
        {"defaults", 50, 50, 0, 5, 4 * 6 + 4 * 3 * 3},
        {"no halo", 50, 50, 0, 0, 0},
        {"negative halo", 50, 50, 0, -4, 0},
    };
    for (const auto& c : cases) {
        Shadow s;
        s.setfuzzyRadius(c.fuzzy);
        for (auto set : {&SketchShadowRectanglePrimitive::settopLeftRadius, &SketchShadowRectanglePrimitive::settopRightRadius,
                         &SketchShadowRectanglePrimitive::setbottomLeftRadius, &SketchShadowRectanglePrimitive::setbottomRightRadius})
            (s.*set)(c.radius);
        sized(s, c.w, c.h);
        EXPECT_EQ(s.vertices().size(), c.vertices) << c.name;
        for (const auto& v : s.vertices()) {
            // Opaque vertices lie on the rectangle's edge, transparent ones outside it.
            if (!v.transparent) {
                EXPECT_TRUE(QRectF(-1e-9, -1e-9, c.w + 2e-9, c.h + 2e-9).contains(v.point)) << c.name;
            }
        }
    }

    // The round case: top band from x = 20 to 80.
    Shadow round;
    for (auto set : {&SketchShadowRectanglePrimitive::settopLeftRadius, &SketchShadowRectanglePrimitive::settopRightRadius,
                     &SketchShadowRectanglePrimitive::setbottomLeftRadius, &SketchShadowRectanglePrimitive::setbottomRightRadius})
        (round.*set)(30);
    sized(round, 100, 40);
    EXPECT_EQ(round.vertices().at(0).point, QPointF(20, 0));
    EXPECT_EQ(round.vertices().at(1).point, QPointF(80, 0));

    // Only the bottom-right corner rounded (50 on 200 x 200): 21 ring steps, three sharp fans.
    Shadow one;
    one.setbottomRightRadius(50);
    sized(one, 200, 200);
    EXPECT_EQ(one.vertices().size(), 4 * 6 + 21 * 6 + 3 * 3 * 3);
}

TEST(SketchShadowRectanglePrimitive, RunawayHaloIsCapped)
{
    const int cap = ZkTriangulationHelpers::maximumSegmentsPerArc();
    Shadow s;
    s.setfuzzyRadius(1e9);
    sized(s, 10, 10);
    EXPECT_EQ(s.vertices().size(), 4 * 6 + 4 * (cap + 1) * 3);

    Shadow r;
    r.setfuzzyRadius(1);
    r.setbottomRightRadius(1e12);
    sized(r, 1e12, 1e12);
    EXPECT_LE(r.vertices().size(), 4 * 6 + (cap + 1) * 6 + 3 * 2 * 3);
}

TEST(SketchShadowRectanglePrimitive, ColourChangesAndMoves)
{
    Shadow s;
    sized(s, 50, 50);
    const QList<SketchShadowRectanglePrimitive::Vertex> before = s.vertices();
    QSignalSpy colour(&s, &SketchShadowRectanglePrimitive::fuzzyColorChanged);
    s.setfuzzyColor(Qt::transparent);
    s.polishNow();
    EXPECT_EQ(s.vertices().size(), before.size()); // positions kept, not recomputed
    s.setfuzzyColor(Qt::red);
    s.polishNow();
    EXPECT_EQ(s.vertices().size(), before.size());
    EXPECT_EQ(colour.count(), 2);
    s.setfuzzyColor(Qt::red);
    EXPECT_EQ(colour.count(), 2);
    // Radius clamp, fuzzy no-op.
    s.settopLeftRadius(-1);
    EXPECT_DOUBLE_EQ(s.topLeftRadius(), 0.0);
}

