// The frame shapes drawn in a real window (OpenGL under Xvfb): their vertices and their pixels.
#include <QLineF>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

#include "ZkQuickTestSupport.h"
#include "ui/quickitems/borders.h"
#include "ui/quickitems/frames.h"
#include "ui/quickitems/linkcurve.h"
#include "graphics/ZkTriangulationHelpers.h"
#include "ui_window_test_support.h"

namespace {

struct ShapeScene
{
    explicit ShapeScene(const QByteArray& body)
    {
        UiTest::registeredEngine();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nWindow { width: 400; height: 300; visible: true; color: "
                          "\"white\"\n" + body + "\n}",
                          QUrl("file:///shapes.qml"));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
    }
    template <typename T>
    T* item(const char* name)
    {
        return window->findChild<T*>(name);
    }
    QImage grab()
    {
        QTest::qWait(20);
        return window->grabWindow();
    }
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

bool isInk(QColor pixel)
{
    return pixel.red() < 100 && pixel.green() < 100;
}

// What a pixel of a grabbed frame scene shows: white background, ink (border) or the frames'
// grey fill.
enum class Pixel { White, Ink, Fill };
struct PixelCase
{
    QPoint point;
    Pixel kind;
};
void expectPixels(const QImage& image, std::initializer_list<PixelCase> cases)
{
    for (const PixelCase& p : cases) {
        const QColor c = image.pixelColor(p.point);
        const bool fill = std::abs(c.red() - 0xc0) < 12 && std::abs(c.green() - 0xc0) < 12;
        const int kind = isInk(c) ? int(Pixel::Ink) : fill ? int(Pixel::Fill) : c == Qt::white ? int(Pixel::White) : -1;
        EXPECT_EQ(kind, int(p.kind)) << p.point.x() << "," << p.point.y() << " " << c.name().toStdString();
    }
}

} // namespace

TEST(Border, BandsOfEachEdge)
{
    const struct
    {
        double w, h, d;
        bool left, right, top, bottom;
        QList<QPointF> expected;
    } cases[] = {
        {10, 8, 1, false, false, false, false, {}},
        {0, 8, 1, true, true, true, true, {}},
        {10, 8, 0, true, true, true, true, {}},
        {10, 8, 2, true, false, false, true,
         {{0, 6}, {10, 6}, {0, 8}, {10, 6}, {10, 8}, {0, 8}, {0, 0}, {2, 0}, {0, 6}, {2, 0}, {2, 6}, {0, 6}}},
        {10, 8, 100, false, false, true, false, {{0, 0}, {10, 0}, {0, 4}, {10, 0}, {10, 4}, {0, 4}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Border::bandTriangles(c.w, c.h, c.d, c.left, c.right, c.top, c.bottom), c.expected);
    EXPECT_EQ(Border::bandTriangles(10, 8, 1, true, true, true, true).size(), 24);
}

TEST(CornerAndBracket, VerticesAndPixels)
{
    ShapeScene scene(R"(
    Border { objectName: "border"; x: 10; y: 10; width: 80; height: 60; borderWidth: 4; color: "black"; rightEdge: false }
    Corner { objectName: "corner"; x: 110; y: 10; width: 80; height: 60; borderWidth: 4; radius: 6; borderColor: "black" }
    Bracket { objectName: "bracket"; x: 210; y: 10; width: 80; height: 60; borderWidth: 4; borderColor: "black" }
    Bracket { objectName: "thick"; x: 10; y: 110; width: 100; height: 100; borderWidth: 40; radius: 30; edge: Qt.LeftEdge; borderColor: "black" }
    Bracket { objectName: "huge"; x: 210; y: 110; width: 60; height: 100; borderWidth: 3; radius: 500; edge: Qt.LeftEdge; borderColor: "black" }
    Corner { objectName: "plain" }
    Corner { objectName: "round"; x: 310; y: 10; width: 40; height: 40; borderWidth: 4; radius: 40; borderColor: "black" }
)");
    ASSERT_TRUE(scene.window);
    auto* corner = scene.item<Corner>("corner");
    auto* bracket = scene.item<Bracket>("bracket");
    auto* thick = scene.item<Bracket>("thick");
    auto* huge = scene.item<Bracket>("huge");
    auto* plain = scene.item<Corner>("plain");
    auto* round = scene.item<Corner>("round");
    ASSERT_TRUE(corner && bracket && thick && huge && plain && round);
    EXPECT_TRUE(plain->vertices().isEmpty()); // width 0 by default
    EXPECT_EQ(corner->vertices().size(), 6 + 3 * 6 + 6); // radius 6: 3 segments
    EXPECT_EQ(bracket->vertices().size(), 18);           // square: six triangles

    // No vertex of a shape leaves its item, whatever its radius and thickness.
    for (BorderOutlineShape* shape : {static_cast<BorderOutlineShape*>(corner), static_cast<BorderOutlineShape*>(bracket),
                                      static_cast<BorderOutlineShape*>(thick), static_cast<BorderOutlineShape*>(huge),
                                      static_cast<BorderOutlineShape*>(round)}) {
        for (const QPointF& p : shape->vertices()) {
            EXPECT_GE(p.x(), -1e-4) << shape->objectName().toStdString();
            EXPECT_LE(p.x(), shape->width() + 1e-4) << shape->objectName().toStdString();
            EXPECT_GE(p.y(), -1e-4) << shape->objectName().toStdString();
            EXPECT_LE(p.y(), shape->height() + 1e-4) << shape->objectName().toStdString();
        }
    }
    // Where the thickness (40) exceeds the radius (30), the inner arcs (radius -10) mirror through
    // their centres (30, 70) and (30, 30): they end at (40, 70) and (30, 40), none at a centre.
    const auto hasVertexNear = [](const BorderOutlineShape* shape, QPointF point) {
        return std::any_of(shape->vertices().begin(), shape->vertices().end(),
                           [point](QPointF p) { return QLineF(p, point).length() < 0.01; });
    };
    EXPECT_TRUE(hasVertexNear(thick, {40, 70}));
    EXPECT_TRUE(hasVertexNear(thick, {30, 40}));
    EXPECT_FALSE(hasVertexNear(thick, {30, 70}));
    EXPECT_FALSE(hasVertexNear(thick, {30, 30}));
    // A corner's radius is limited by the whole width and height: 40 on a 40 x 40 corner is one
    // arc of 17 segments (qRound(40 * pi / 2 / 4) + 1) without arms.
    EXPECT_EQ(round->vertices().size(), 17 * 6);
    // A radius beyond half the item is half the item (30 here): arms, middle side and arcs.
    EXPECT_EQ(huge->vertices().size(), 2 * 6 + 6 + 2 * 6 * ZkAbstractShape::arcSegments(30 * M_PI / 2));

    const QImage image = scene.grab();
    UiTest::saveScreenshot(image, "ui_frame_shapes");
    const struct
    {
        QPoint point;
        bool ink;
    } pixels[] = {
        {{12, 40}, true},   // border: left band
        {{50, 12}, true},   // top band
        {{88, 40}, false},  // no right band
        {{50, 40}, false},  // inside
        {{112, 40}, true},  // corner: vertical arm
        {{150, 12}, true},  // horizontal arm
        {{150, 66}, false}, // open sides
        {{188, 40}, false},
        {{212, 40}, true},  // bracket open on the right
        {{250, 12}, true},
        {{250, 67}, true},
        {{288, 40}, false},
        {{70, 160}, false}, // thick bracket: between its arms
        {{70, 130}, true},  // its upper arm
        {{15, 160}, true},  // its middle side
        {{316, 16}, false}, // round corner: outside its arc of radius 40
        {{323, 23}, true},  // on its arc
    };
    for (const auto& p : pixels)
        EXPECT_EQ(isInk(image.pixelColor(p.point)), p.ink) << p.point.x() << "," << p.point.y();

    // useAdvancedContains warns at every hit test, which stays the rectangle's.
    ZkLogCapture log;
    corner->setuseAdvancedContains(true);
    EXPECT_TRUE(corner->contains({5, 5}));
    EXPECT_FALSE(corner->contains({500, 5}));
    EXPECT_EQ(log.count("advancedContains is not implemented"), 2);
}

namespace {

QList<QPointF> points(const ZkBandVertices& vertices)
{
    QList<QPointF> result;
    for (const ZkBandVertex& v : vertices)
        result.append(v.first);
    return result;
}

// The x ranges of the border's quads lying in the band [y0, y0 + b] (the horizontal segments).
QList<QPair<double, double>> segmentsAt(const BracketFrame* frame, double y0, double b)
{
    QList<QPair<double, double>> result;
    const QList<QPointF> p = points(frame->borderVertices());
    for (qsizetype i = 0; i + 5 < p.size(); i += 6) {
        double x0 = p[i].x(), x1 = p[i].x(), ya = p[i].y(), yb = p[i].y();
        for (qsizetype j = i; j < i + 6; ++j) {
            x0 = std::min(x0, p[j].x()), x1 = std::max(x1, p[j].x());
            ya = std::min(ya, p[j].y()), yb = std::max(yb, p[j].y());
        }
        if (std::abs(ya - y0) < 1e-9 && std::abs(yb - (y0 + b)) < 1e-9)
            result.append({x0, x1});
    }
    return result;
}

} // namespace

TEST(BracketFrame, VerticesAndPixels)
{
    ShapeScene scene(R"(
    BracketFrame { objectName: "square"; x: 10; y: 10; width: 100; height: 60; color: "#c0c0c0"; border.width: 2; border.color: "black"; horizontalSegmentsLength: 60 }
    BracketFrame { objectName: "rounded"; x: 130; y: 10; width: 100; height: 60; radius: 6; color: "#c0c0c0"; border.width: 2; border.color: "black"; horizontalSegmentsLength: 3; antialiasing: true }
    BracketFrame { objectName: "shadow"; x: 250; y: 10; width: 100; height: 60; radius: 6; fuzzyRadius: 4; antialiasing: true }
    BracketFrame { objectName: "inner"; x: 250; y: 90; width: 100; height: 60; radius: 6; fuzzyRadius: -4 }
    BracketFrame { objectName: "uneven"; x: 10; y: 90; width: 100; height: 60; topLeftRadius: 50; topRightRadius: 70; bottomLeftRadius: 0; bottomRightRadius: 0 }
    BracketFrame { objectName: "thick"; x: 10; y: 170; width: 100; height: 100; radius: 6; color: "#c0c0c0"; border.width: 20; border.color: "black"; horizontalSegmentsLength: 10 }
    BracketFrame { objectName: "wide"; x: 130; y: 90; width: 120; height: 60; color: "#c0c0c0"; border.width: 4; border.color: "black"; horizontalSegmentsLength: 20 }
    BracketFrame { objectName: "bare"; x: 130; y: 170; width: 100; height: 60; border.width: 0; horizontalSegmentsLength: 20 }
    BracketFrame { objectName: "dot"; x: 300; y: 250; fuzzyRadius: 4 }
)");
    ASSERT_TRUE(scene.window);
    auto* square = scene.item<BracketFrame>("square");
    auto* rounded = scene.item<BracketFrame>("rounded");
    auto* shadow = scene.item<BracketFrame>("shadow");
    auto* inner = scene.item<BracketFrame>("inner");
    auto* uneven = scene.item<BracketFrame>("uneven");
    auto* thick = scene.item<BracketFrame>("thick");
    auto* wide = scene.item<BracketFrame>("wide");
    auto* bare = scene.item<BracketFrame>("bare");
    auto* dot = scene.item<BracketFrame>("dot");
    ASSERT_TRUE(square && rounded && shadow && inner && uneven && thick && wide && bare && dot);

    // Square corners: two side bands and segments meeting in the middle of the edges.
    using Range = QList<QPair<double, double>>;
    EXPECT_EQ(segmentsAt(square, 0, 2), (Range{{2, 50}, {50, 98}}));
    EXPECT_EQ(segmentsAt(square, 58, 2), (Range{{2, 50}, {50, 98}}));
    EXPECT_EQ(square->borderVertices().size(), 6 * 6);
    EXPECT_TRUE(square->fillAntialiasingVertices().isEmpty()); // no fringe on a square outline
    EXPECT_TRUE(bare->borderVertices().isEmpty());

    // Rounded corners of radius 6: segments from where the arcs end, arcs of 3 steps.
    EXPECT_EQ(segmentsAt(rounded, 0, 2), (Range{{6, 9}, {91, 94}}));
    EXPECT_EQ(rounded->fillContour().size(), 17);
    EXPECT_EQ(rounded->fillContour().first(), QPointF(6, 0));
    EXPECT_EQ(rounded->fillContour().last(), QPointF(6, 0));
    EXPECT_EQ(rounded->borderVertices().size(), 108);
    EXPECT_EQ(rounded->fillAntialiasingVertices().size(), 96);
    EXPECT_EQ(shadow->fuzzyVertices().size(), 96);
    EXPECT_EQ(inner->fuzzyVertices().size(), 102);
    // A zero-size frame has only the shadow of a point: a disc of radius 4 of four fans.
    EXPECT_TRUE(dot->fillContour().isEmpty());
    EXPECT_EQ(dot->fuzzyVertices().size(), 4 * 6 + 4 * 3 * 3);

    // Radii that do not fit shrink in proportion along their edge.
    EXPECT_NEAR(uneven->fillContour().first().x(), 100 * 50.0 / 120, 1e-9);

    // A border (20) wider than the corner radius (6): the inner points of its arcs mirror through
    // the arcs' centres, so the top-left arc ends at (6, 20) and the top-right one at (80, 6), and
    // no vertex leaves the item.
    const QList<QPointF> thickBorder = points(thick->borderVertices());
    for (const QPointF& p : thickBorder) {
        EXPECT_GE(p.x(), -1e-4);
        EXPECT_LE(p.x(), 100 + 1e-4);
        EXPECT_GE(p.y(), -1e-4);
        EXPECT_LE(p.y(), 100 + 1e-4);
    }
    const auto near = [&thickBorder](QPointF point) {
        return std::any_of(thickBorder.begin(), thickBorder.end(), [point](QPointF p) { return QLineF(p, point).length() < 0.01; });
    };
    EXPECT_TRUE(near({6, 20}));
    EXPECT_TRUE(near({80, 6}));
    EXPECT_FALSE(near({6, 6}));

    // The hit test follows the frame's rectangle.
    square->setuseAdvancedContains(true);
    EXPECT_TRUE(square->contains({50, 30}));
    EXPECT_FALSE(square->contains({150, 30}));

    const QImage image = scene.grab();
    UiTest::saveScreenshot(image, "ui_bracket_frames");
    expectPixels(image, {
        {{11, 40}, Pixel::Ink},   // square: left side
        {{108, 40}, Pixel::Ink},  // right side
        {{30, 11}, Pixel::Ink},   // top-left segment
        {{60, 40}, Pixel::Fill},   // inside
        {{138, 11}, Pixel::Ink},  // rounded: top-left segment [6, 9]
        {{180, 11}, Pixel::Fill},  // no border in the middle of the top edge
        {{180, 68}, Pixel::Fill},  // nor of the bottom edge
        {{131, 40}, Pixel::Ink},  // left side
        {{140, 91}, Pixel::Ink},  // wide: top-left segment [4, 24]
        {{190, 91}, Pixel::Fill},  // the gap between the segments
        {{245, 91}, Pixel::Ink},  // top-right segment [96, 116]
        {{190, 40}, Pixel::Fill},  // fill
        {{380, 40}, Pixel::White},  // outside every frame
    });
}

TEST(CurlyBracketFrame, VerticesHitTestAndPixels)
{
    ShapeScene scene(R"(
    CurlyBracketFrame { objectName: "square"; x: 20; y: 10; width: 100; height: 60; color: "#c0c0c0"; border.width: 2; border.color: "black" }
    CurlyBracketFrame { objectName: "tipped"; x: 160; y: 10; width: 100; height: 60; radius: 6; tipLength: 8; tipOffset: 30; color: "#c0c0c0"; border.width: 2; border.color: "black"; horizontalSegmentsLength: 10; antialiasing: true }
    CurlyBracketFrame { objectName: "low"; x: 20; y: 100; width: 100; height: 60; radius: 6; tipLength: 8; tipOffset: 1000; fuzzyRadius: 4 }
    CurlyBracketFrame { objectName: "flat"; x: 160; y: 100; width: 100; height: 60; radius: 6; tipLength: 0; border.width: 2; horizontalSegmentsLength: 10 }
    CurlyBracketFrame { objectName: "inner"; x: 300; y: 100; width: 80; height: 60; tipLength: 6; fuzzyRadius: -8 }
    CurlyBracketFrame { objectName: "dot"; x: 300; y: 200; height: 40; fuzzyRadius: 4; border.width: 2 }
    CurlyBracketFrame { objectName: "none"; x: 300; y: 250 }
    CurlyBracketFrame { objectName: "huge"; x: 0; y: 400; width: 10; height: 1000000; tipLength: 1000000 }
)");
    ASSERT_TRUE(scene.window);
    auto* square = scene.item<CurlyBracketFrame>("square");
    auto* tipped = scene.item<CurlyBracketFrame>("tipped");
    auto* low = scene.item<CurlyBracketFrame>("low");
    auto* flat = scene.item<CurlyBracketFrame>("flat");
    auto* inner = scene.item<CurlyBracketFrame>("inner");
    auto* dot = scene.item<CurlyBracketFrame>("dot");
    auto* none = scene.item<CurlyBracketFrame>("none");
    auto* huge = scene.item<CurlyBracketFrame>("huge");
    ASSERT_TRUE(square && tipped && low && flat && inner && dot && none && huge);

    // Square corners, default tip 5 as high as possible (cusps at y 5): the cusps themselves are
    // not in the contour; each stroke runs one unit past its cusp and back, and without
    // segments its end segments are 1 unit long.
    const QList<QPointF> squareContour = square->fillContour();
    EXPECT_EQ(squareContour.size(), 17);
    EXPECT_EQ(squareContour.first(), QPointF(0, 0));
    EXPECT_FALSE(squareContour.contains(QPointF(105, 5)));
    EXPECT_FALSE(squareContour.contains(QPointF(-5, 5)));
    EXPECT_EQ(square->fillCenter(), QPointF(50, 5));
    const QList<QPointF> right = square->rightStroke();
    ASSERT_EQ(right.size(), 12);
    EXPECT_EQ(right.mid(0, 2), (QList<QPointF>{{99, 0}, {100, 0}}));
    EXPECT_EQ(right.mid(5, 2), (QList<QPointF>{{106, 5}, {105, 5}}));
    EXPECT_EQ(right.mid(10, 2), (QList<QPointF>{{100, 60}, {99, 60}}));
    const QList<QPointF> left = square->leftStroke();
    ASSERT_EQ(left.size(), 12);
    EXPECT_EQ(left.first(), QPointF(1, 60));
    EXPECT_EQ(left.mid(6, 2), (QList<QPointF>{{-6, 5}, {-5, 5}}));
    EXPECT_EQ(left.last(), QPointF(1, 0));
    EXPECT_FALSE(square->borderVertices().isEmpty());
    EXPECT_EQ(square->borderVertices().size() % 3, 0);

    // Rounded corners: the contour passes through both cusps at the requested ordinate, closed,
    // and the fill fans out from the cusps' height; the end segments are 10 long.
    const QList<QPointF> tippedContour = tipped->fillContour();
    EXPECT_TRUE(tippedContour.contains(QPointF(108, 30)));
    EXPECT_TRUE(tippedContour.contains(QPointF(-8, 30)));
    EXPECT_EQ(tippedContour.first(), tippedContour.last());
    EXPECT_EQ(tipped->fillCenter(), QPointF(50, 30));
    EXPECT_EQ(tipped->rightStroke().first(), QPointF(84, 0));
    EXPECT_EQ(tipped->leftStroke().last(), QPointF(16, 0));
    EXPECT_FALSE(tipped->fillAntialiasingVertices().isEmpty());
    for (const QPointF& p : points(tipped->borderVertices())) {
        EXPECT_GE(p.x(), -8 - 1 - 2 - 1e-6);
        EXPECT_LE(p.x(), 100 + 8 + 1 + 2 + 1e-6);
        EXPECT_GE(p.y(), -1 - 1e-6);
        EXPECT_LE(p.y(), 61 + 1e-6);
    }
    // A tip offset past the bottom puts the cusps as low as the corners allow: 60 - 6 - 8.
    EXPECT_TRUE(low->fillContour().contains(QPointF(108, 46)));
    EXPECT_FALSE(low->fuzzyVertices().isEmpty());
    EXPECT_TRUE(low->borderVertices().isEmpty()); // the default border has width 1 but no object
    // No tip: a rounded rectangle, fill centre in the middle, the strokes straight down the sides.
    EXPECT_EQ(flat->fillCenter(), QPointF(50, 30));
    for (const QPointF& p : flat->fillContour()) {
        EXPECT_GE(p.x(), 0);
        EXPECT_LE(p.x(), 100);
    }
    for (const QPointF& p : flat->rightStroke()) {
        EXPECT_GE(p.x(), 100 - 6 - 10);
        if (p.y() >= 6 && p.y() <= 54) {
            EXPECT_EQ(p.x(), 100);
        }
    }
    // An inner shadow; zero width draws only the shadow of the flat outline (no border), zero
    // size without a shadow nothing.
    EXPECT_FALSE(inner->fuzzyVertices().isEmpty());
    EXPECT_FALSE(dot->fuzzyVertices().isEmpty());
    EXPECT_TRUE(dot->borderVertices().isEmpty());
    EXPECT_TRUE(none->fillContour().isEmpty());
    EXPECT_TRUE(none->fuzzyVertices().isEmpty());
    // A tip of half a million pixels stays within the toolkit's segment limit.
    EXPECT_LE(huge->fillContour().size(), 4 * ZkTriangulationHelpers::maximumSegmentsPerArc() + 16);

    // Setters: negative and NaN become 0, equal values are not stored again.
    QSignalSpy tipChanges(none, &CurlyBracketFrame::tipLengthChanged);
    for (double value : {-3.0, std::nan(""), 0.0})
        none->settipLength(value);
    EXPECT_EQ(none->tipLength(), 0);
    EXPECT_EQ(tipChanges.count(), 1);
    none->settipOffset(std::nan(""));
    none->sethorizontalSegmentsLength(-1);
    EXPECT_EQ(none->tipOffset(), 0);
    EXPECT_EQ(none->horizontalSegmentsLength(), 0);

    // A point in a cusp outside the item is inside only with the advanced hit test.
    EXPECT_FALSE(tipped->contains({104, 30}));
    tipped->setuseAdvancedContains(true);
    EXPECT_TRUE(tipped->contains({104, 30}));
    EXPECT_TRUE(tipped->contains({50, 30}));
    EXPECT_FALSE(tipped->contains({104, 8}));
    EXPECT_FALSE(tipped->contains({120, 30}));

    const QImage image = scene.grab();
    UiTest::saveScreenshot(image, "ui_curly_bracket_frames");
    expectPixels(image, {
        {{261, 40}, Pixel::Fill},  // tipped: fill in the right cusp, outside the item
        {{158, 40}, Pixel::Fill},  // and in the left one
        {{267, 40}, Pixel::Ink},  // the border at the right cusp
        {{153, 40}, Pixel::Ink},  // and at the left one
        {{264, 15}, Pixel::White},  // beside the item above the cusp
        {{210, 11}, Pixel::Fill},  // no border in the middle of the top edge
        {{170, 10}, Pixel::Ink},  // an end segment
        {{160, 25}, Pixel::Ink},  // the left side above the cusp
        {{210, 40}, Pixel::Fill},  // inside
        {{20, 40}, Pixel::Ink},   // square: left side
        {{70, 40}, Pixel::Fill},   // inside
        {{70, 10}, Pixel::Fill},   // no border along the top edge but the 1-unit ends
    });
}

TEST(HexagonalFrame, VerticesAndPixels)
{
    ShapeScene scene(R"(
    HexagonalFrame { objectName: "sharp"; x: 10; y: 10; width: 100; height: 60; radius: 0; color: "#c0c0c0"; border.width: 2; border.color: "black" }
    HexagonalFrame { objectName: "lozenge"; x: 130; y: 10; width: 60; height: 80; radius: 0; color: "#c0c0c0" }
    HexagonalFrame { objectName: "rounded"; x: 210; y: 10; width: 100; height: 60; color: "#c0c0c0"; border.width: 100; border.color: "black"; antialiasing: true }
    HexagonalFrame { objectName: "big"; x: 10; y: 110; width: 100; height: 60; radius: 1000; color: "#c0c0c0"; fuzzyRadius: 6 }
    HexagonalFrame { objectName: "inner"; x: 130; y: 110; width: 100; height: 60; radius: 0; fuzzyRadius: -100 }
    HexagonalFrame { objectName: "dot"; x: 300; y: 250; fuzzyRadius: 4; border.width: 2 }
    HexagonalFrame { objectName: "none"; x: 300; y: 250 }
)");
    ASSERT_TRUE(scene.window);
    auto* sharp = scene.item<HexagonalFrame>("sharp");
    auto* lozenge = scene.item<HexagonalFrame>("lozenge");
    auto* rounded = scene.item<HexagonalFrame>("rounded");
    auto* big = scene.item<HexagonalFrame>("big");
    auto* inner = scene.item<HexagonalFrame>("inner");
    auto* dot = scene.item<HexagonalFrame>("dot");
    auto* none = scene.item<HexagonalFrame>("none");
    ASSERT_TRUE(sharp && lozenge && rounded && big && inner && dot && none);

    // Radius 0: the exact polygon closed by its first point; slanted edges at 45 degrees, or a
    // lozenge touching the middle of each side when the item is not wider than tall.
    EXPECT_EQ(sharp->contour(),
              (QList<QPointF>{{30, 0}, {70, 0}, {100, 30}, {70, 60}, {30, 60}, {0, 30}, {30, 0}}));
    EXPECT_EQ(lozenge->contour(), (QList<QPointF>{{30, 0}, {60, 40}, {30, 80}, {0, 40}, {30, 0}}));
    // The default radius cuts every corner; a border wider than half the height is limited and
    // stays inside the outline.
    EXPECT_EQ(rounded->radius(), 5);
    EXPECT_FALSE(rounded->contour().contains(QPointF(100, 30)));
    EXPECT_EQ(rounded->contour().first(), rounded->contour().last());
    EXPECT_FALSE(rounded->borderVertices().isEmpty());
    const QRectF box(-1e-6, -1e-6, 100 + 2e-6, 60 + 2e-6);
    for (const ZkBandVertex& v : rounded->borderVertices())
        EXPECT_TRUE(box.contains(v.first)) << v.first.x() << "," << v.first.y();
    // A radius larger than half an edge cuts at the edges' middles at most.
    for (const QPointF& p : big->contour())
        EXPECT_TRUE(box.contains(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(big->contour().contains(QPointF(50, 0)));
    // An outer shadow is the band outside the contour; an inner one (-100, limited to -30, drawn
    // above the fill) is the band inside followed by the fill's fringe, drawn in the shadow's colour.
    EXPECT_EQ(big->fuzzyVertices(), ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(big->contour(), 6, true));
    const ZkBandVertices innerBand =
        ZkTriangulationHelpers::computeVerticesForInteriorOffsetContour(inner->contour(), 30, true);
    ASSERT_FALSE(innerBand.isEmpty());
    ASSERT_FALSE(inner->fillAntialiasingVertices().isEmpty());
    EXPECT_EQ(inner->fuzzyVertices(), innerBand + inner->fillAntialiasingVertices());
    // Zero size: a point shadow around a 0.01 square and no border, or nothing.
    EXPECT_EQ(dot->contour().size(), 5);
    EXPECT_FALSE(dot->fuzzyVertices().isEmpty());
    EXPECT_TRUE(dot->borderVertices().isEmpty());
    EXPECT_TRUE(none->contour().isEmpty());
    // A negative radius counts as 0.
    none->setradius(-2);
    EXPECT_EQ(none->radius(), 0);
    // One radius for every corner (no corner radii of a rectangle): each change cuts the corners again.
    for (const char* name : {"topLeftRadius", "topRightRadius", "bottomLeftRadius", "bottomRightRadius"})
        EXPECT_EQ(sharp->metaObject()->indexOfProperty(name), -1) << name;
    QSignalSpy radiusChanged(sharp, &HexagonalFrame::radiusChanged);
    sharp->setradius(8);
    EXPECT_EQ(radiusChanged.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sharp->contour().contains(QPointF(100, 30)); }, 2000));
    sharp->setradius(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sharp->contour().contains(QPointF(100, 30)); }, 2000));

    sharp->setuseAdvancedContains(true);
    EXPECT_TRUE(sharp->contains({50, 30}));
    EXPECT_FALSE(sharp->contains({3, 3}));

    const QImage image = scene.grab();
    UiTest::saveScreenshot(image, "ui_hexagonal_frames");
    expectPixels(image, {
        {{60, 40}, Pixel::Fill},   // sharp: inside
        {{60, 11}, Pixel::Ink},    // the border inside the top edge
        {{13, 13}, Pixel::White},  // beyond the slanted edge
        {{160, 50}, Pixel::Fill},  // lozenge: inside
        {{135, 15}, Pixel::White}, // outside its edge
        {{260, 40}, Pixel::Ink},   // rounded: the limited border fills it
        {{60, 140}, Pixel::Fill},  // big: inside
    });
}

TEST(Lozenge, ShadowAndPixels)
{
    EXPECT_TRUE(Lozenge::shadowVertices(80, 60, 0, false).isEmpty());
    EXPECT_TRUE(Lozenge::shadowVertices(80, 60, 1e-6f, true).isEmpty());
    EXPECT_EQ(Lozenge::shadowVertices(0, 0, 4, false).size(), 9); // a point: a small four-sided shadow
    EXPECT_EQ(Lozenge::shadowVertices(80, 60, 8, false).size(), 24);
    EXPECT_EQ(Lozenge::shadowVertices(80, 60, 8, false)[1], qMakePair(QPointF(40, -8), true));
    EXPECT_FALSE(Lozenge::shadowVertices(80, 60, 8, true).isEmpty());

    ShapeScene scene(R"(
    Lozenge { objectName: "lozenge"; x: 10; y: 10; width: 80; height: 60; color: "red"; fuzzyRadius: 8; fuzzyColor: "black" }
    Lozenge { objectName: "exact"; x: 110; y: 10; width: 80; height: 60; color: "red"; fuzzyRadius: -3; fuzzyHighRenderingQuality: true }
)");
    ASSERT_TRUE(scene.window);
    auto* exact = scene.item<Lozenge>("exact");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->fuzzyRadius(), 0.0); // negative radii are 0
    const QImage image = scene.grab();
    UiTest::saveScreenshot(image, "ui_lozenges");
    const auto isRed = [](QColor c) { return c.red() > 200 && c.green() < 60; };
    EXPECT_TRUE(isRed(image.pixelColor(50, 40)));
    EXPECT_TRUE(isRed(image.pixelColor(150, 40)));
    EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::white)); // outside the rhombus and its shadow
    EXPECT_NE(image.pixelColor(50, 7), QColor(Qt::white));  // the shadow above the top corner
    EXPECT_EQ(image.pixelColor(150, 7), QColor(Qt::white)); // no shadow
}

TEST(CollapsibleColumn, FoldsItsChildren)
{
    ShapeScene scene(R"(
    CollapsibleColumn {
        objectName: "column"; spacing: 5
        Rectangle { objectName: "a"; width: 50; height: 10; color: "red" }
        Rectangle { objectName: "hidden"; y: 33; width: 50; height: 100; visible: false }
        Rectangle { objectName: "b"; width: 50; height: 20; color: "green" }
        Rectangle { objectName: "c"; width: 50; height: 30; color: "blue" }
    })");
    ASSERT_TRUE(scene.window);
    auto* column = scene.item<QQuickItem>("column");
    ASSERT_TRUE(column);
    const auto y = [&](const char* name) { return scene.item<QQuickItem>(name)->y(); };
    const struct
    {
        double value;
        double stored;
        QList<double> ys; // a, b, c, hidden
        double implicitHeight;
    } cases[] = {
        {1, 1, {0, 15, 40, 33}, 70},
        {0.5, 0.5, {0, 7.5, 20, 33}, 50},
        {-3, 0, {0, 0, 0, 0}, 100},
        {7, 1, {0, 15, 40, 0}, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        column->setProperty("value", c.value);
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return y("c") == c.ys[2]; }, 2000));
        EXPECT_EQ(column->property("value").toDouble(), c.stored);
        EXPECT_EQ(QList<double>({y("a"), y("b"), y("c"), y("hidden")}), c.ys);
        EXPECT_EQ(column->implicitHeight(), c.implicitHeight);
    }
    column->setProperty("spacing", -4);
    EXPECT_EQ(column->property("spacing").toDouble(), 0);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return y("c") == 30; }, 2000));
}

// A link: its sampling (at least 5 segments, at most the given maximum, never beyond the toolkit's
// limit), the hit-test path around both bands, and the stroke drawn over the outer band.
TEST(TwoStrokesCubicBezierCurve, SamplingHitTestAndPixels)
{
    ShapeScene scene(R"(
    TwoStrokesCubicBezierCurve {
        objectName: "link"; firstPoint: Qt.point(20, 150); firstControlPoint: Qt.point(120, 150)
        secondControlPoint: Qt.point(220, 50); secondPoint: Qt.point(320, 50)
        stroke: "#f39200"; strokeWidth: 6; outerStroke: "#14A2B8"; outerStrokeWidth: 4
        triangulationNumberOfPixelsPerSegment: 10; triangulationMaximumNumberOfSegments: 64; useAdvancedContains: true
    }
    TwoStrokesCubicBezierCurve { objectName: "point"; firstPoint: Qt.point(5, 5); firstControlPoint: Qt.point(5, 5); secondControlPoint: Qt.point(5, 5); secondPoint: Qt.point(5, 5) }
    TwoStrokesCubicBezierCurve { objectName: "long"; firstPoint: Qt.point(0, 290); firstControlPoint: Qt.point(1e6, 290); secondControlPoint: Qt.point(-1e6, 290); secondPoint: Qt.point(390, 290); triangulationNumberOfPixelsPerSegment: -1 }
)");
    ASSERT_TRUE(scene.window);
    auto* link = scene.item<TwoStrokesCubicBezierCurve>("link");
    auto* point = scene.item<TwoStrokesCubicBezierCurve>("point");
    auto* longLink = scene.item<TwoStrokesCubicBezierCurve>("long");
    ASSERT_TRUE(link && point && longLink);
    const QImage image = scene.grab();
    UiTest::saveScreenshot(image, "ui_link_curve");
    // About 360 pixels long at 10 per segment: 36 segments, within the 64 allowed.
    EXPECT_GE(link->segments(), 30);
    EXPECT_LE(link->segments(), 64);
    EXPECT_EQ(point->segments(), 0);
    EXPECT_TRUE(point->hitTestPath().isEmpty());
    EXPECT_DOUBLE_EQ(longLink->triangulationNumberOfPixelsPerSegment(), 0.1);
    EXPECT_EQ(longLink->segments(), ZkTriangulationHelpers::maximumSegmentsPerArc());
    // The middle of the curve (170, 100) is in the stroke; 5 pixels across the curve (its tangent
    // there is (300, -150)) lies in the outer band; far off it is neither drawn nor hit.
    const QPointF middle = link->mapFromScene(QPointF(170, 100));
    EXPECT_TRUE(link->contains(middle));
    EXPECT_FALSE(link->contains(link->mapFromScene(QPointF(170, 140))));
    const QColor centre = image.pixelColor(170, 100);
    EXPECT_TRUE(centre.red() > 200 && centre.blue() < 80) << centre.name().toStdString();
    const QPointF across = QPointF(0.4472, 0.8944) * 5;
    const QColor band = image.pixelColor((QPointF(170, 100) + across).toPoint());
    EXPECT_TRUE(band.blue() > 150 && band.red() < 80) << band.name().toStdString();
    EXPECT_EQ(image.pixelColor(170, 140), QColor(Qt::white));
    EXPECT_TRUE(link->intersects(QRectF(link->mapFromScene(QPointF(165, 95)), QSizeF(10, 10))));
    EXPECT_FALSE(link->intersects(QRectF(link->mapFromScene(QPointF(20, 40)), QSizeF(10, 10))));
}
