// The SVG provider, the raster item and the vector item drawn by the OpenGL scene graph, each
// compared at a few pixels with the same file drawn by Qt SVG.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QtTest/QTest>
#include <memory>

#include "ZkQuick.h"
#include "graphics/svg/ZkSvgItem.h"
#include "graphics/svg/ZkSvgVectorItem.h"

namespace {

// The window, the reference image and both C++ items take this size, so one probe pixel names the
// same point in each picture. The QML text of the provider test repeats 200 and 160 as literals
// and has to change with it.
const QSize kSvgSize(200, 160);

struct SvgProbe
{
    const char* what;
    QPoint pixel;
};

// Inside every kind of element of compare.svg, and the background between them.
const SvgProbe kSvgProbes[] = {
    {"rectangle", {35, 25}},        {"outside the rectangle", {5, 5}}, {"circle fill", {100, 25}},
    {"circle stroke", {100, 7}},    {"ellipse", {160, 25}},            {"polygon", {35, 70}},
    {"half-opaque path", {120, 70}}, {"half-opaque scaled group", {170, 80}}, {"line", {50, 130}},
    {"element of the definitions through a use", {125, 130}}, {"rectangle in inches and millimetres", {170, 140}},
    {"background", {145, 150}},
};

// Allows each channel to differ by 12, since two renderers round and smooth differently: 243
// passes against 255, 242 does not. Alpha is not compared.
bool svgClose(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12
           && std::abs(a.blue() - b.blue()) <= 12;
}

QString svgDescribe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// compare.svg drawn by Qt SVG over the window's black background.
QImage svgReference()
{
    QImage image(kSvgSize, QImage::Format_RGB32);
    // The same black as the window's colour, so that half-opaque elements blend over an equal
    // background in both pictures.
    image.fill(Qt::black);
    QSvgRenderer renderer(QStringLiteral(":/zktest/compare.svg"));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), kSvgSize));
    return image;
}

} // namespace

class SvgRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here returns from SetUp and keeps the test body from running, so no test sees the
        // null window.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "pixel tests need an X server: run them through run_with_xvfb.sh";
        // SetUp runs for each test, but the static's initializer runs once per process, so the
        // types are registered a single time. The engine is new for each test and is initialized
        // each time.
        static const bool registered = [] {
            ZkQuick::registerTypes();
            return true;
        }();
        (void)registered;
        ZkQuick::initializeEngine(&engine);
        window = std::make_unique<QQuickWindow>();
        window->setColor(Qt::black);
        window->resize(kSvgSize);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QImage grab(QQuickItem* item)
    {
        // This sets the visual parent only. Ownership stays with the caller, which is why the
        // tests delete their items or hold them in a unique_ptr.
        item->setParentItem(window->contentItem());
        // Runs the event loop for a moment, so that pending polish and update work can happen
        // before the window is read back.
        QTest::qWait(50);
        return window->grabWindow();
    }

    void compare(const QImage& seen, const char* drawnBy)
    {
        const QImage expected = svgReference();
        for (const SvgProbe& p : kSvgProbes) {
            const QColor want = expected.pixelColor(p.pixel);
            const QColor got = seen.pixelColor(p.pixel);
            // EXPECT rather than ASSERT: one run reports every probe that differs, by name and
            // with both colours.
            EXPECT_TRUE(svgClose(got, want)) << drawnBy << ", " << p.what << ": " << svgDescribe(got).toStdString()
                                          << " where Qt SVG draws " << svgDescribe(want).toStdString();
        }
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SvgRender, VectorItemMatchesQtSvg)
{
    ZkSvgVectorFileCache cache;
    cache.setsvgFile(QUrl(QStringLiteral("qrc:/zktest/compare.svg")));
    auto* item = new ZkSvgVectorItem();
    item->setsvgVectorFileCache(&cache);
    item->setdisplayWholeSvgFile(true);
    item->setSize(kSvgSize);
    const QImage seen = grab(item);
    compare(seen, "vector item");
    // The item was given a pointer to the cache, a local of this test, so it goes first.
    delete item;
}

TEST_F(SvgRender, RasterItemMatchesQtSvg)
{
    auto* item = new ZkSvgItem();
    item->setsvgFile(QUrl(QStringLiteral("qrc:/zktest/compare.svg")));
    item->setdisplayWholeSvgFile(true);
    item->setSize(kSvgSize);
    compare(grab(item), "raster item");
    delete item;
}

TEST_F(SvgRender, ProviderImagesMatchQtSvg)
{
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import ZkQuick 1.0
        Item {
            width: 200; height: 160
            Image { source: "image://zksvg/zktest/compare.svg"; width: 200; height: 160 }
            ZkSvgImage { objectName: "element"; svgFile: "qrc:/zktest/compare.svg"; svgElementId: "box"
                         x: 10; y: 10; useReplacementColor: true; replacementColor: "#00ff00"; visible: false }
        }
    )", QUrl(QStringLiteral("file:///svg_render.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(object.get());
    compare(grab(root), "zksvg image");

    // one element, recoloured: the provider's image in place of the rectangle
    auto* element = root->findChild<QQuickItem*>(QStringLiteral("element"));
    ASSERT_TRUE(element);
    // The QML sets no width or height on this item, so 50 by 30 comes from the item itself.
    EXPECT_EQ(QSizeF(element->width(), element->height()), QSizeF(50, 30));
    // The first child is the full Image. Once it is hidden, only the recoloured element can colour
    // the window.
    root->childItems().first()->setVisible(false);
    element->setVisible(true);
    const QImage seen = grab(root);
    // The element covers x 10 to 60 and y 10 to 40, so (35, 25) is its centre. The next probe, on
    // the circle of the full picture, must now be background.
    EXPECT_TRUE(svgClose(seen.pixelColor(35, 25), Qt::green)) << svgDescribe(seen.pixelColor(35, 25)).toStdString();
    EXPECT_TRUE(svgClose(seen.pixelColor(100, 25), Qt::black));
    root->setParentItem(nullptr);
}
