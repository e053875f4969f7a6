/*
 * Tests the SVG item models on their own, with values set by hand instead of parsed from a
 * document. They cover derived geometry and path text, the copying of settings between models,
 * gradient stops and the enum lists. The shapes' bounds include the stroke, while centres and
 * paths follow the bare outline. Path and polyline models keep results computed from their source
 * text, so several checks set a value, read, set again and read once more; their order matters.
 */
#include <gtest/gtest.h>

#include "graphics/svg/ZkSimpleSvgModels.h"
#include "graphics/svg/ZkSimpleSvgParser.h"

TEST(SvgModel, ShapeGeometry)
{
    ZkSimpleSvgRectangleModel rect(QStringLiteral("r"));
    rect.setx(10);
    rect.sety(20);
    rect.setwidth(30);
    rect.setheight(40);
    rect.setstrokeWidth(2);
    // The centre is 10 + 30 / 2 and 20 + 40 / 2. Half the stroke width, 1, is added on each side
    // of the bounds: x is 10 - 1 = 9, the width 30 + 2 = 32.
    EXPECT_EQ(rect.center(), QPointF(25, 40));
    EXPECT_EQ(rect.bounds(), QRectF(9, 19, 32, 42));
    EXPECT_EQ(rect.toSVGPath(), QStringLiteral("M10 20 L40 20 L40 60 L10 60 Z"));
    // a rounded outline needs both radii above the tolerance
    for (const auto& [rx, ry, rounded] : {std::tuple{5.0, 0.0, false}, {5.0, 5.0, true}, {1e-13, 5.0, false}}) {
        // A radius of 0 or 1e-13 counts as none and leaves four straight sides; with 5 and 5 the
        // corners appear as curves, the C commands.
        rect.setradiusX(rx);
        rect.setradiusY(ry);
        EXPECT_EQ(rect.toSVGPath().contains(QLatin1Char('C')), rounded) << rx << " " << ry;
    }

    ZkSimpleSvgCircleModel circle(QStringLiteral("c"));
    circle.setcenterX(10);
    circle.setcenterY(10);
    // The bounds take the radius as 3: 10 - 3 - 1 = 6, and 2 * 3 + 2 = 8 for the size.
    circle.setradius(-3);
    circle.setstrokeWidth(2);
    EXPECT_EQ(circle.bounds(), QRectF(6, 6, 8, 8));

    ZkSimpleSvgEllipseModel ellipse(QStringLiteral("e"));
    ellipse.setcenterX(50);
    ellipse.setcenterY(40);
    ellipse.setradiusX(10);
    ellipse.setradiusY(5);
    ellipse.setstrokeWidth(0);
    EXPECT_EQ(ellipse.bounds(), QRectF(40, 35, 20, 10));

    ZkSimpleSvgLineModel line(QStringLiteral("l"));
    // Only one end is set, so the line runs from (0, 0) to (10, 0). With the initial cap the
    // stroke widens the box across the line only; round and square caps also add half the stroke
    // width, 1, at each end.
    line.setx2(10);
    line.setstrokeWidth(2);
    EXPECT_EQ(line.bounds(), QRectF(0, -1, 10, 2));
    line.setstrokeLineCap(Qt::RoundCap);
    EXPECT_EQ(line.bounds(), QRectF(-1, -1, 12, 2));
    line.setstrokeLineCap(Qt::SquareCap);
    EXPECT_EQ(line.bounds(), QRectF(-1, -1, 12, 2));
    line.setx1(1);
    line.sety1(2);
    line.setx2(3.5);
    line.sety2(4);
    EXPECT_EQ(line.toSVGPath(), QStringLiteral("M1, 2 L3.5, 4"));
    // The path text keeps six significant digits, but the centre below is computed from the full
    // value.
    line.sety2(1.0 / 3);
    EXPECT_EQ(line.toSVGPath(), QStringLiteral("M1, 2 L3.5, 0.333333"));
    EXPECT_EQ(line.center(), QPointF(2.25, (2 + 1.0 / 3) / 2));
}

TEST(SvgModel, PathAndPolylineCaches)
{
    ZkSimpleSvgPathModel path(QStringLiteral("p"));
    path.setpath(QStringLiteral("M0 0 L10 0 M20 0 L30 10"));
    path.setstrokeWidth(2);
    EXPECT_EQ(path.firstPoint(), QPointF(0, 0));
    EXPECT_EQ(path.lastPoint(), QPointF(30, 10));
    EXPECT_EQ(path.bounds(), QRectF(-1, -1, 32, 12));
    EXPECT_EQ(path.center(), QPointF(15, 5));
    // Each M command starts a sub-path, so this path has two pairs of extremities.
    EXPECT_EQ(path.subPathsExtremities().size(), 2);
    // the stroke width is added at each call, the cache only holds the path's own box
    path.setstrokeWidth(4);
    EXPECT_EQ(path.bounds(), QRectF(-2, -2, 34, 14));
    // New path text must replace the cached points and box; otherwise firstPoint would still be
    // (0, 0).
    path.setpath(QStringLiteral("M5 5 L6 6"));
    EXPECT_EQ(path.firstPoint(), QPointF(5, 5));
    EXPECT_EQ(path.subPathsExtremities().size(), 1);
    // One move and one line.
    EXPECT_EQ(path.toQPainterPath().elementCount(), 2);

    ZkSimpleSvgPolylineModel polygon(QStringLiteral("q"));
    polygon.setclosed(true);
    polygon.setpoints(QStringLiteral("0,0 10,0 10,10"));
    EXPECT_EQ(polygon.toSVGPath(), QStringLiteral("M0, 0L10, 0L10, 10Z"));
    EXPECT_EQ(polygon.firstPoint(), QPointF(0, 0));
    EXPECT_EQ(polygon.lastPoint(), QPointF(10, 10));
    // The middle of the bounding box; the mean of the three points would be about (6.67, 3.33).
    EXPECT_EQ(polygon.center(), QPointF(5, 5));
    // The closing Z is in the path text only, no fourth point is added here.
    EXPECT_EQ(polygon.toQPolygonF().size(), 3);
    polygon.setpoints(QString());
    EXPECT_EQ(polygon.toSVGPath(), QString());
    EXPECT_EQ(polygon.lastPoint(), QPointF(10, 10)); // an empty list keeps the previous values
}

TEST(SvgModel, ClampingSettersAndConfiguration)
{
    ZkSimpleSvgGroupModel group(QStringLiteral("g"));
    // Out of range values are moved to the nearest limit and not refused: opacities lie between 0
    // and 1, a stroke width is at least 0.
    group.setopacity(2);
    group.setfillOpacity(-1);
    group.setstrokeWidth(-1);
    EXPECT_EQ(group.opacity(), 1);
    EXPECT_EQ(group.fillOpacity(), 0);
    EXPECT_EQ(group.strokeWidth(), 0);
    group.setfill(Qt::red);
    group.setstrokeDashArray(QStringLiteral("1 2"));
    group.settransform(QTransform::fromTranslate(1, 2));

    ZkSimpleSvgTextModel text(QStringLiteral("t"));
    text.settext(QStringLiteral("keep"));
    // Null is a valid argument and leaves the text with the black fill.
    text.configureWith(nullptr);
    EXPECT_EQ(text.fill(), QColor(Qt::black));
    text.configureWith(&group);
    EXPECT_EQ(text.fill(), QColor(Qt::red));
    EXPECT_EQ(text.transform(), QTransform::fromTranslate(1, 2));
    EXPECT_EQ(text.strokeDashArray(), QString()); // the dash array is not copied
    EXPECT_EQ(text.text(), QStringLiteral("keep")); // a non-text model gives only the base values
    EXPECT_EQ(text.id(), QStringLiteral("t"));

    ZkSimpleSvgTextModel span{QString()};
    span.settext(QStringLiteral("  a \n b "));
    span.setx(4);
    span.simplified();
    // Between two text models the text, position and font are copied as well.
    text.configureWith(&span);
    EXPECT_EQ(text.text(), QStringLiteral("a b"));
    EXPECT_EQ(text.x(), 4);
    EXPECT_EQ(text.font().family(), ZkSimpleSvgParser::DEFAULT_FONT.family());

    // A trailing number between underscores marks a duplicate: svgId drops it, id keeps it.
    ZkSimpleSvgRectangleModel duplicate(QStringLiteral("logo_2_"));
    EXPECT_EQ(duplicate.svgId(), QStringLiteral("logo"));
    EXPECT_EQ(duplicate.id(), QStringLiteral("logo_2_"));
    ZkSimpleSvgGroupModel parent(QStringLiteral("p"));
    // The parent model owns the child and deletes it at the end of the test.
    auto* child = new ZkSimpleSvgCircleModel(QStringLiteral("c"), &parent);
    EXPECT_EQ(child->parentItemModel(), &parent);
    EXPECT_EQ(parent.parentItemModel(), nullptr);
    EXPECT_FALSE(parent.isRoot());
    EXPECT_TRUE(ZkSimpleSvgRootModel().isRoot());
}

TEST(SvgModel, GradientStops)
{
    ZkSimpleSvgLinearGradientModel gradient(QStringLiteral("g"));
    EXPECT_EQ(gradient.x2(), 1);
    // Offset and opacity are clamped to 0..1, here to 1 and 0. Stops keep the order of insertion
    // and are not sorted by offset: 1, 0.5, 0.2.
    gradient.addStop(1.5, Qt::red, -2);
    gradient.addStop(0.5, QColor(0, 0, 255), 0.5);
    gradient.addStop(0.2, QColor(0, 255, 0, 128), 1.0);
    ASSERT_EQ(gradient.numberOfStops(), 3);
    EXPECT_EQ(gradient.stopAt(0)->offset(), 1);
    EXPECT_EQ(gradient.stopAt(0)->opacity(), 0);
    EXPECT_EQ(gradient.stopAt(-1), nullptr);
    EXPECT_EQ(gradient.stopAt(gradient.numberOfStops()), nullptr);
    // Compared with a tolerance because QColor stores alpha as a 16-bit integer, which can not
    // hold 0.5 exactly.
    EXPECT_NEAR(gradient.stopAt(1)->colorWithOpacity().alphaF(), 0.5, 1e-4);
    EXPECT_EQ(gradient.stopAt(1)->colorWithOpacity().blue(), 255);
    EXPECT_EQ(gradient.stopAt(2)->colorWithOpacity(), QColor(0, 255, 0, 128)); // opacity 1: unchanged
}

TEST(SvgModel, EnumValuesInDeclarationOrder)
{
    const QList<ZkSimpleSvgShapeType::Value> shapes = ZkSimpleSvgShapeType::allValues();
    // The sizes here are fixed on purpose: adding an enum value means changing them as well.
    ASSERT_EQ(shapes.size(), 7);
    EXPECT_EQ(shapes.first(), ZkSimpleSvgShapeType::Unknown);
    EXPECT_EQ(shapes.last(), ZkSimpleSvgShapeType::SvgPolyline);
    EXPECT_EQ(ZkSimpleSvgItemType::allValues().size(), 9);
    EXPECT_EQ(ZkSimpleSvgGradientType::allValues().size(), 3);
    ZkSimpleSvgItemType type;
    EXPECT_EQ(type.enumToString(ZkSimpleSvgItemType::SvgUse), QStringLiteral("SvgUse"));
}
