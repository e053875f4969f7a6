/*
 * Pins down the results of ZkSvgUtils, mostly through tables: each row holds an input and the
 * exact text, point or colour expected, and a loop reports the failing row by its name or input.
 * The helpers are called directly, with no item or window. Where a helper also logs, a
 * ZkLogCapture object counts the messages, so both the value and the number of warnings are part
 * of the contract. Path strings are compared character by character, so a change of spacing,
 * separator or number format fails here even if the drawn shape stays the same.
 */
#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"
#include "graphics/svg/ZkSvgUtils.h"

TEST(SvgUtils, ShapePathData)
{
    // The path is computed while the table is built; the loop below only compares it and prints
    // the row's name on failure.
    struct Case {
        const char* name;
        QString got;
        const char* expected;
    };
    // A negative width is kept as a direction: x 10 with width -5 runs from 10 to 5. In the
    // rounded row the control points lie about 0.55228 of the radius beyond the straight edge, so
    // 90 + 5.5228 gives 95.5228. Numbers carry six significant digits, which turns 1000000 into
    // 1e+06. A radius that is zero or negative, or a width of zero, falls back to the plain
    // rectangle form.
    const Case cases[] = {
        {"rectangle", ZkSvgUtils::pathForRectangle(10, 20, 30, 40), "M10 20 L40 20 L40 60 L10 60 Z"},
        {"negative width", ZkSvgUtils::pathForRectangle(10, 0, -5, 1), "M10 0 L5 0 L5 1 L10 1 Z"},
        {"rounded", ZkSvgUtils::pathForRoundedRectangle(0, 0, 100, 50, 10, 10),
         "M10 0 L90 0 C95.5228 0 100 4.47715 100 10 L100 40 C100 45.5228 95.5228 50 90 50 L10 50 C4.47715 50 0 "
         "45.5228 0 40 L0 10 C0 4.47715 4.47715 0 10 0 Z"},
        {"zero radius is a rectangle", ZkSvgUtils::pathForRoundedRectangle(1, 2, 3, 4, 0, 5), "M1 2 L4 2 L4 6 L1 6 Z"},
        {"negative radius is a rectangle", ZkSvgUtils::pathForRoundedRectangle(1, 2, 3, 4, -1, 5), "M1 2 L4 2 L4 6 L1 6 Z"},
        {"zero width is a rectangle", ZkSvgUtils::pathForRoundedRectangle(1, 2, 0, 4, 1, 1), "M1 2 L1 2 L1 6 L1 6 Z"},
        {"circle", ZkSvgUtils::pathForCircle(50, 50, 10), "M40, 50 a 10, 10 0 1,1 20, 0 a 10, 10 0 1,1 -20, 0"},
        {"ellipse", ZkSvgUtils::pathForEllipse(50, 40, 10, 5), "M40, 40 a 10, 5 0 1,1 20, 0 a 10, 5 0 1,1 -20, 0"},
        {"line", ZkSvgUtils::pathForLine(1, 2, 3.5, 1.0 / 3), "M1, 2 L3.5, 0.333333"},
        {"six significant digits", ZkSvgUtils::pathForLine(95.52284749830794, 1000000, 0.5, 0), "M95.5228, 1e+06 L0.5, 0"},
        {"polyline", ZkSvgUtils::pathForPolyline(QStringLiteral("10,20 30,40 50,60")), "M10, 20L30, 40L50, 60"},
        {"polygon", ZkSvgUtils::pathForPolygon(QStringLiteral("10,20 30,40")), "M10, 20L30, 40Z"},
        {"polyline of no text", ZkSvgUtils::pathForPolyline(QString()), ""},
        {"polyline without numbers", ZkSvgUtils::pathForPolyline(QStringLiteral("abc")), ""},
        {"points list", ZkSvgUtils::pathForPolylinePointsList({QPointF(1, 2), QPointF(3, 4)}), "M1, 2L3, 4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.expected)) << c.name;
}

TEST(SvgUtils, RoundedRectangleRadiiAreClampedAndMirrored)
{
    // Each radius is limited to half its side: 80 becomes 100 / 2 = 50 and 40 becomes 50 / 2 = 25.
    // With 50 on both corners the top edge shrinks to nothing, hence the line from M50 0 to L50 0.
    const QString clamped = ZkSvgUtils::pathForRoundedRectangle(0, 0, 100, 50, 80, 40);
    EXPECT_EQ(clamped, ZkSvgUtils::pathForRoundedRectangle(0, 0, 100, 50, 50, 25));
    EXPECT_TRUE(clamped.startsWith(QStringLiteral("M50 0 L50 0 C"))) << clamped.toStdString();

    // From x 100 a width of -100 is drawn right to left, so the top edge starts at 100 - 10 = 90
    // and ends at 0 + 10 = 10.
    const QString path = ZkSvgUtils::pathForRoundedRectangle(100, 0, -100, 50, 10, 10);
    EXPECT_TRUE(path.startsWith(QStringLiteral("M90 0 L10 0 C")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(" Z")));
}

TEST(SvgUtils, OddPointCountsGiveNothing)
{
    // Three numbers leave an x without its y. The whole list is then refused; the complete pair 1
    // 2 is not kept.
    ZkLogCapture log;
    EXPECT_EQ(ZkSvgUtils::pathForPolyline(QStringLiteral("1 2 3")), QString());
    EXPECT_EQ(log.count("warning: invalid value for point'", "zkquick.general"), 1);
    // Forgets the first warning, so that the count below covers just the three calls in between.
    log.clear();
    EXPECT_EQ(ZkSvgUtils::pathForPolygon(QStringLiteral("1 2 3")), QString());
    EXPECT_TRUE(ZkSvgUtils::qpolygonForPolyline(QStringLiteral("1 2 3")).isEmpty());
    EXPECT_TRUE(ZkSvgUtils::pointsListForPolyline(QStringLiteral("1 2 3")).isEmpty());
    EXPECT_EQ(log.count("warning: invalid value for point'"), 1); // only pathForPolygon's own call
    EXPECT_EQ(ZkSvgUtils::pointsListForPolyline(QStringLiteral("1,2 3,4")), (QList<QPointF>{{1, 2}, {3, 4}}));
}

TEST(SvgUtils, QuestionsAboutPathData)
{
    using Pairs = QList<QPair<QPointF, QPointF>>;
    // Each pair holds the first and last point of one subpath, and an empty path has no pairs. A
    // lone move gives the same point twice.
    EXPECT_EQ(ZkSvgUtils::getSubPathsExtremitiesOfPath(QString()), Pairs());
    EXPECT_EQ(ZkSvgUtils::getSubPathsExtremitiesOfPath(QStringLiteral("M5 5")), (Pairs{{{5, 5}, {5, 5}}}));
    // Closing returns to the start, so the end is (0, 0) and not the last drawn corner (10, 0).
    EXPECT_EQ(ZkSvgUtils::getSubPathsExtremitiesOfPath(QStringLiteral("M0 0 L10 0 Z")), (Pairs{{{0, 0}, {0, 0}}}));
    EXPECT_EQ(ZkSvgUtils::getSubPathsExtremitiesOfPath(QStringLiteral("M0 0 L10 0 M20 0 L30 0 L30 5")),
              (Pairs{{{0, 0}, {10, 0}}, {{20, 0}, {30, 5}}}));
    // A curve counts with its end point; the control points never show up as extremities.
    EXPECT_EQ(ZkSvgUtils::getSubPathsExtremitiesOfPath(QStringLiteral("M0 0 C 1 1 2 2 3 0")), (Pairs{{{0, 0}, {3, 0}}}));

    EXPECT_EQ(ZkSvgUtils::getFirstPointOfPath(QStringLiteral("M3 4 L5 6")), QPointF(3, 4));
    EXPECT_EQ(ZkSvgUtils::getLastPointOfPath(QStringLiteral("M3 4 L5 6")), QPointF(5, 6));
    // An empty path answers (0, 0), which a caller can't tell from a path that really starts at
    // the origin.
    EXPECT_EQ(ZkSvgUtils::getFirstPointOfPath(QString()), QPointF());
    EXPECT_EQ(ZkSvgUtils::getFirstAndLastPointsOfPath(QStringLiteral("M1 1 L2 2 L3 3")),
              (QPair<QPointF, QPointF>{{1, 1}, {3, 3}}));

    // Fractions outside 0 to 1 are clamped to the ends, and a path without length answers its
    // single point. For the two-segment path below, the length is 10 + 30 = 40, so 0.5 lies 20
    // units along: 10 on the first segment and 10 up the second.
    const QString line = QStringLiteral("M0 0 L100 0");
    EXPECT_EQ(ZkSvgUtils::getPointAt(line, 0.25), QPointF(25, 0));
    EXPECT_EQ(ZkSvgUtils::getPointAt(line, -1), QPointF(0, 0));
    EXPECT_EQ(ZkSvgUtils::getPointAt(line, 2), QPointF(100, 0));
    EXPECT_EQ(ZkSvgUtils::getPointAt(QStringLiteral("M5 5"), 0.5), QPointF(5, 5));
    // a fraction of the arc length, not Qt's curve parameter: the middle of a two-segment path
    EXPECT_EQ(ZkSvgUtils::getPointAt(QStringLiteral("M0 0 L10 0 L10 30"), 0.5), QPointF(10, 10));
}

TEST(SvgUtils, IllustratorIdsBothWays)
{
    struct Case {
        const char* svg;
        const char* illustrator;
        const char* back;
    };
    // A special character becomes _xHH_ with its hexadecimal code, and so does a digit in first
    // place: 12 gives _x31_2, with the 2 untouched. An underscore is escaped as _x5F_ because a
    // plain underscore stands for a blank. That makes blanks lossy: Layer 2 comes back as Layer_2.
    const Case cases[] = {
        {"layer_1", "layer_x5F_1", "layer_1"},
        {"1 layer", "_x31__layer", "1_layer"},
        {"-top", "_x2D_top", "-top"},
        {"a$b(c)/d<e>f", "a_x24_b_x28_c_x29__x2F_d_x3C_e_x3E_f", "a$b(c)/d<e>f"},
        {"Layer 2", "Layer_2", "Layer_2"},
        {"12", "_x31_2", "12"},
        {"a b c", "a_b_c", "a_b_c"},
        {"", "", ""},
        // the tilde is written with code 0x7F, which converts back to that character
        {"a~b", "a_x7F_b", "a\x7F" "b"},
    };
    for (const Case& c : cases) {
        const QString svg = QString::fromUtf8(c.svg);
        const QString illustrator = ZkSvgUtils::convertSvgIdToAdobeIllustratorId(svg);
        EXPECT_EQ(illustrator, QString::fromUtf8(c.illustrator)) << c.svg;
        EXPECT_EQ(ZkSvgUtils::convertAdobeIllustratorIdToSvgId(illustrator), QString::fromUtf8(c.back)) << c.svg;
    }
    struct Back {
        const char* id;
        bool removeSuffix;
        const char* expected;
    };
    // The suffix is a number between underscores at the very end, as in rect_2_. In _x31_2_x33_
    // the tail is an escaped 3 and must survive as a digit, giving 123. Lower-case hexadecimal
    // digits are accepted too.
    const Back backs[] = {
        {"rect_2_", true, "rect"},        {"rect_2_", false, "rect_2_"},      {"layer_1_", true, "layer"},
        {"_x31_23_x5F_ab_3_", true, "123_ab"}, {"_x31_2_x33_", true, "123"}, {"a_x2d_b", true, "a-b"},
        {"_x2D__x2D_", true, "--"},       {"a_x7E_b", true, "a~b"},
    };
    for (const Back& b : backs)
        EXPECT_EQ(ZkSvgUtils::convertAdobeIllustratorIdToSvgId(QString::fromUtf8(b.id), b.removeSuffix),
                  QString::fromUtf8(b.expected))
            << b.id;
}

TEST(SvgUtils, TransformAttribute)
{
    struct Case {
        const char* text;
        QPointF in;
        QPointF out;
        int warnings;
    };
    // The rightmost function acts on the point first: rotate(90) takes (1, 0) to (0, 1), then the
    // translation gives (10, 21). The matrix row computes x = 1 + 3 + 5 = 9 and y = 2 + 4 + 6 =
    // 12. An unknown function or a wrong number of arguments costs one warning and is skipped,
    // while the valid functions around it still apply.
    const Case cases[] = {
        {"translate(10,20) rotate(90)", {1, 0}, {10, 21}, 0},
        {"translate(5)", {0, 0}, {5, 0}, 0},
        {"scale(2);translate(5)", {0, 0}, {10, 0}, 0},
        {"rotate(90 10 10)", {10, 0}, {20, 10}, 0},
        {"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}, 0},
        {"SKEWX(45)", {0, 1}, {1, 1}, 0},
        {"skewY(45)", {1, 0}, {1, 1}, 0},
        {"rotate(45", {1, 0}, {std::cos(M_PI / 4), std::sin(M_PI / 4)}, 0},
        {"translate(1,2) foo", {0, 0}, {1, 2}, 1},
        {"translate(10 20 30)", {0, 0}, {0, 0}, 1},
        {"spin(3) translate(1)", {0, 0}, {1, 0}, 1},
        {"translate(10px, 5)", {0, 0}, {10, 0}, 0},
        {"", {3, 4}, {3, 4}, 0},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps one row's warnings out of the next row's count.
        ZkLogCapture log;
        const QPointF out = ZkSvgUtils::parseSvgTransform(QString::fromUtf8(c.text)).map(c.in);
        // The rotations go through sine and cosine, so the results are compared with a tolerance.
        EXPECT_NEAR(out.x(), c.out.x(), 1e-9) << c.text;
        EXPECT_NEAR(out.y(), c.out.y(), 1e-9) << c.text;
        // Messages are recognised by the function signature in their text; changing that signature
        // means changing this string as well.
        EXPECT_EQ(log.count("QTransform ZkSvgUtils::parseSvgTransform(const QString &)", "zkquick.general"), c.warnings)
            << c.text;
    }
    EXPECT_EQ(ZkSvgUtils::convertQTransformToSvgTransform(ZkSvgUtils::parseSvgTransform(QStringLiteral("matrix(1 2 3 4 5 6)"))),
              QStringLiteral("matrix(1 2 3 4 5 6)"));
    EXPECT_EQ(ZkSvgUtils::convertQTransformToSvgTransform(QTransform()), QStringLiteral("matrix(1 0 0 1 0 0)"));
}

TEST(SvgUtils, Colours)
{
    struct Case {
        const char* text;
        QColor expected; // invalid: no paint
    };
    // A component of 300 is clamped to 255, yet 1000 makes the whole colour invalid. Percentages
    // are rounded: 50% of 255 is 127.5 and gives 128. The name green is the SVG colour with 128,
    // not Qt::green with 255.
    const Case cases[] = {
        {"", QColor()},
        {"none", QColor()},
        {"rgb(255, 128, 0)", QColor(255, 128, 0)},
        {" rgb( 1 , 2 , 3 ) ", QColor(1, 2, 3)},
        {"rgb(300,0,0)", QColor(255, 0, 0)},
        {"rgb(50%, 0%, 100%)", QColor(128, 0, 255)},
        {"rgb(100%,100%,100%)", QColor(255, 255, 255)},
        {"rgb(0,0,0)", QColor(0, 0, 0)},
        {"#00ff00", QColor(0, 255, 0)},
        {"green", QColor(0, 128, 0)},
        {"rgb(1000,0,0)", QColor()},
        {"not a colour", QColor()},
    };
    for (const Case& c : cases) {
        const QColor got = ZkSvgUtils::parseColor(QString::fromUtf8(c.text));
        EXPECT_EQ(got.isValid(), c.expected.isValid()) << c.text;
        // For a row without paint only the invalid state matters, so the components are not
        // compared.
        if (c.expected.isValid()) {
            EXPECT_EQ(got, c.expected) << c.text;
        }
    }
}

TEST(SvgUtils, DefaultsOfThePresentationAttributes)
{
    EXPECT_EQ(ZkSvgUtils::DEFAULT_FILL, QColor(Qt::black));
    EXPECT_EQ(ZkSvgUtils::DEFAULT_STROKE.alpha(), 0);
    EXPECT_EQ(ZkSvgUtils::DEFAULT_FILL_RULE, Qt::WindingFill);
    EXPECT_EQ(ZkSvgUtils::DEFAULT_STROKE_LINEJOIN, Qt::SvgMiterJoin);
    EXPECT_EQ(ZkSvgUtils::DEFAULT_STROKE_MITERLIMIT, 4.0);
    EXPECT_TRUE(ZkSvgUtils::DEFAULT_STROKE_DASHARRAY.isNull());
    // C++ code and the QML engine must share one object; the factory is called here with null
    // engines.
    EXPECT_EQ(ZkSvgUtils::instance(), ZkSvgUtils::qmlSingleton(nullptr, nullptr));
}
