// The frame shapes drawn in a real window (OpenGL under Xvfb): their vertices and their pixels.
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include "ZkQuickTestSupport.h"
#include "ui/quickitems/borders.h"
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
)");
    ASSERT_TRUE(scene.window);
    auto* corner = scene.item<Corner>("corner");
    auto* bracket = scene.item<Bracket>("bracket");
    auto* thick = scene.item<Bracket>("thick");
    auto* huge = scene.item<Bracket>("huge");
    auto* plain = scene.item<Corner>("plain");
    ASSERT_TRUE(corner && bracket && thick && huge && plain);
    EXPECT_TRUE(plain->vertices().isEmpty()); // width 0 by default
    EXPECT_EQ(corner->vertices().size(), 6 + 3 * 6 + 6); // radius 6: 3 segments
    EXPECT_EQ(bracket->vertices().size(), 18);           // square: six triangles

    // No vertex of a shape leaves its item, whatever its radius and thickness.
    for (BorderOutlineShape* shape : {static_cast<BorderOutlineShape*>(corner), static_cast<BorderOutlineShape*>(bracket),
                                      static_cast<BorderOutlineShape*>(thick), static_cast<BorderOutlineShape*>(huge)}) {
        for (const QPointF& p : shape->vertices()) {
            EXPECT_GE(p.x(), -1e-4) << shape->objectName().toStdString();
            EXPECT_LE(p.x(), shape->width() + 1e-4) << shape->objectName().toStdString();
            EXPECT_GE(p.y(), -1e-4) << shape->objectName().toStdString();
            EXPECT_LE(p.y(), shape->height() + 1e-4) << shape->objectName().toStdString();
        }
    }
    // Where the thickness exceeds the radius, the inner arc collapses onto its centre.
    EXPECT_TRUE(thick->vertices().contains(QPointF(30, 30)));
    EXPECT_TRUE(thick->vertices().contains(QPointF(30, 70)));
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
    };
    for (const auto& p : pixels)
        EXPECT_EQ(isInk(image.pixelColor(p.point)), p.ink) << p.point.x() << "," << p.point.y();

    // useAdvancedContains warns once per item.
    ZkLogCapture log;
    corner->setuseAdvancedContains(true);
    EXPECT_TRUE(corner->contains({5, 5}));
    EXPECT_FALSE(corner->contains({500, 5}));
    EXPECT_EQ(log.count("advancedContains is not implemented"), 1);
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
