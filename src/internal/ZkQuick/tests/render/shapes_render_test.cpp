// Every shape item drawn by the OpenGL scene graph into a window, then checked at a few pixels:
// inside colour, border colour, background outside, and an antialiased edge in between.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "graphics/shapes/ZkCubicBezierCurves.h"
#include "graphics/shapes/ZkLine.h"
#include "graphics/shapes/ZkPieSlice.h"
#include "graphics/shapes/ZkRectangle.h"
#include "graphics/shapes/ZkRectangularBubbleShape.h"
#include "graphics/shapes/ZkTriangles.h"

namespace {

// Colour and Background allow a small tolerance, while Between demands a clear mixture, as on an
// antialiased edge or inside a gradient.
enum class Expect { Colour, Background, Between };

struct Probe
{
    // In window coordinates; the test multiplies by the image's pixel ratio before reading.
    QPoint pixel;
    Expect expect;
    QColor colour; // for Colour and Between
};

struct Case
{
    const char* name;
    // Returns a newly allocated item that the caller must delete. The test passes a null parent
    // and attaches the item to the window later.
    std::function<QQuickItem*(QQuickItem* parent)> make;
    QList<Probe> probes;
};

// between() depends on black: a colour blended over it is just that colour made darker, so one
// channel is enough to measure the mixture.
const QColor kBackground(0, 0, 0);

// Compares each channel by itself and ignores alpha. With the default tolerance, a red of 245
// still passes for 255.
bool close(const QColor& a, const QColor& b, int tolerance = 10)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Strictly between the background and the colour on the colour's strongest channel.
bool between(const QColor& seen, const QColor& colour)
{
    // Pairs of seen and wanted values, one per channel, so the strongest wanted channel can be
    // picked by index.
    const int channels[3][2] = {{seen.red(), colour.red()}, {seen.green(), colour.green()},
                                {seen.blue(), colour.blue()}};
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (channels[i][1] > channels[best][1])
            best = i;
    // The margin of 10 on both sides keeps rounding from passing as a blend: for a full channel of
    // 255, values from 11 to 244 count. On a tie, as with white, the first channel, red, is used.
    return channels[best][0] > 10 && channels[best][0] < channels[best][1] - 10;
}

// Returns the concrete type, so that a case can go on calling the shape's own setters.
template <typename T>
T* place(QQuickItem* parent, double x, double y, double w, double h)
{
    auto* item = new T(parent);
    item->setPosition(QPointF(x, y));
    item->setSize(QSizeF(w, h));
    return item;
}

QString describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

class ShapesRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp() also skips the test body, so on other platforms no test touches the
        // null window.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "pixel tests need an X server: run them through run_with_xvfb.sh";
        window = std::make_unique<QQuickWindow>();
        window->setColor(kBackground);
        window->resize(200, 160);
        window->show();
        // Grabbing needs a window that is really shown, so the fixture waits for exposure and
        // gives up on the test if it never comes.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // setParentItem() sets the visual parent only and does not pass on ownership, so each test
    // deletes its item. grabWindow() renders a frame before it returns, so changes made just
    // before are in the image.
    QImage render(QQuickItem* item)
    {
        item->setParentItem(window->contentItem());
        return window->grabWindow();
    }

    std::unique_ptr<QQuickWindow> window;
};

TEST_F(ShapesRender, EveryShapeDrawsItsPixels)
{
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), white(255, 255, 255);
    const Case cases[] = {
        {"rectangle with border",
         [&](QQuickItem* p) {
             // The body covers x 20 to 120 and y 20 to 80, with the border drawn inside it: (70,
             // 21) is blue. The pixel at y 19 lies just outside and is still partly coloured, so
             // the antialiased fringe reaches beyond the item's edge.
             auto* r = place<ZkRectangle>(p, 20.0, 20.0, 100.0, 60.0);
             r->setcolor(red);
             r->setradius(8);
             r->border()->setwidth(4);
             r->border()->setcolor(blue);
             return r;
         },
         {{{70, 50}, Expect::Colour, red},
          {{70, 21}, Expect::Colour, blue},
          {{10, 10}, Expect::Background, {}},
          {{21, 21}, Expect::Background, {}}, // outside the rounded corner
          {{70, 19}, Expect::Between, blue}}},
        {"rounded rectangle edge",
         [&](QQuickItem* p) {
             // The left edge is at x 20: pixel 19 holds the fringe and pixel 17 is already clear,
             // so the fringe may not spread that far.
             auto* r = place<ZkRectangle>(p, 20.0, 20.0, 100.0, 60.0);
             r->setcolor(white);
             r->setradius(6);
             return r;
         },
         {{{70, 50}, Expect::Colour, white}, {{19, 50}, Expect::Between, white}, {{17, 50}, Expect::Background, {}}}},
        {"rectangle with a glow",
         [&](QQuickItem* p) {
             // The glow starts at the top edge, y 40, and its radius of 12 ends at y 28. Pixel y
             // 34 is halfway and therefore mixed, and y 20 is beyond it.
             auto* r = place<ZkRectangle>(p, 40.0, 40.0, 60.0, 40.0);
             r->setcolor(red);
             r->setfuzzyRadius(12);
             r->setfuzzyColor(white);
             return r;
         },
         {{{70, 60}, Expect::Colour, red}, {{70, 34}, Expect::Between, white}, {{70, 20}, Expect::Background, {}}}},
        {"smooth-shading rectangle",
         [&](QQuickItem* p) {
             // In the centre the four corners weigh the same. Each channel is full in two of them,
             // red in red and white for instance, so it becomes 510 / 4, about 128.
             auto* r = place<ZkSmoothShadingRectangle>(p, 20.0, 20.0, 100.0, 100.0);
             r->settopLeftColor(red);
             r->settopRightColor(green);
             r->setbottomRightColor(blue);
             r->setbottomLeftColor(white);
             return r;
         },
         {{{22, 22}, Expect::Colour, red},
          {{117, 22}, Expect::Colour, green},
          {{117, 117}, Expect::Colour, blue},
          {{70, 70}, Expect::Colour, QColor(128, 128, 128)},
          {{150, 70}, Expect::Background, {}}}},
        {"bubble with its tail",
         [&](QQuickItem* p) {
             // Without a tail edge set, the tail sticks out on the left. Both pixels at x 32 are 8
             // left of the body, but only the one at the tail's height is filled.
             auto* b = place<ZkRectangularBubbleShape>(p, 40.0, 20.0, 100.0, 60.0);
             b->setcolor(green);
             b->settailOffset(30);
             return b;
         },
         {{{90, 50}, Expect::Colour, green},
          {{32, 50}, Expect::Colour, green}, // inside the tail, left of the body
          {{32, 25}, Expect::Background, {}}}},
        {"smooth-shading bubble",
         [&](QQuickItem* p) {
             // The top corners are red and the bottom ones blue, so colour changes with height
             // only. In the tail, y 30 is about a sixth of the way down, which leaves red near
             // 210: a Between caused by the gradient, not by an edge.
             auto* b = place<ZkSmoothShadingRectangularBubbleShape>(p, 40.0, 20.0, 100.0, 60.0);
             b->settopLeftColor(red);
             b->settopRightColor(red);
             b->setbottomLeftColor(blue);
             b->setbottomRightColor(blue);
             b->settailEdge(Qt::RightEdge);
             return b;
         },
         {{{90, 20}, Expect::Colour, red},
          {{90, 79}, Expect::Colour, blue},
          {{143, 30}, Expect::Between, red}, // the tail (offset 0: against the top corner)
          {{20, 50}, Expect::Background, {}}}},
        {"right triangle",
         [&](QQuickItem* p) {
             // The right angle is at the bottom right, so the long side runs from bottom left to
             // top right and the top left half stays empty.
             auto* t = place<ZkRightTriangle>(p, 20.0, 20.0, 100.0, 100.0);
             t->setcolor(blue);
             t->setrightAnglePosition(ZkCornerPosition::BottomRightCorner);
             return t;
         },
         {{{110, 110}, Expect::Colour, blue}, {{30, 30}, Expect::Background, {}}}},
        {"isosceles triangle",
         [&](QQuickItem* p) {
             // No tip position is set. The filled top and the two empty lower corners show that
             // the default tip points down.
             auto* t = place<ZkIsoscelesTriangle>(p, 20.0, 20.0, 100.0, 80.0);
             t->setcolor(red);
             return t;
         },
         {{{70, 25}, Expect::Colour, red}, {{25, 95}, Expect::Background, {}}, {{115, 95}, Expect::Background, {}}}},
        {"right triangles",
         [&](QQuickItem* p) {
             // The default right angle is at the top left. The long side runs from (120, 20) to
             // (20, 120), and (100, 100) lies beyond it, so three corner colours suffice.
             auto* t = place<ZkSmoothShadingRightTriangle>(p, 20.0, 20.0, 100.0, 100.0);
             t->settopLeftColor(red);
             t->settopRightColor(green);
             t->setbottomLeftColor(blue);
             return t;
         },
         {{{20, 20}, Expect::Colour, red}, {{118, 20}, Expect::Colour, green}, {{100, 100}, Expect::Background, {}}}},
        {"pie quarter",
         [&](QQuickItem* p) {
             // The centre is (70, 70). A sweep of 90 from the default start fills the lower right
             // quarter, while the opposite and the lower left quarters stay empty.
             auto* s = place<ZkPieSlice>(p, 20.0, 20.0, 100.0, 100.0);
             s->setcolor(blue);
             s->setsweepAngle(90);
             return s;
         },
         {{{95, 95}, Expect::Colour, blue}, {{45, 45}, Expect::Background, {}}, {{45, 95}, Expect::Background, {}}}},
        {"ring",
         [&](QQuickItem* p) {
             // (110, 70) is 40 from the centre, between the inner radius of 30 and the outer one
             // of 50. The centre itself falls in the hole.
             auto* s = place<ZkPieSlice>(p, 20.0, 20.0, 100.0, 100.0);
             s->setcolor(white);
             s->setinnerRadiusX(30);
             s->setinnerRadiusY(30);
             return s;
         },
         {{{110, 70}, Expect::Colour, white}, {{70, 70}, Expect::Background, {}}}},
        {"Bezier curve",
         [&](QQuickItem* p) {
             // Built without place(), because a curve takes its geometry from its points. All four
             // have y 60, so it is a straight band from y 57 to 63, and pixel row 63 holds only
             // the fringe.
             auto* c = new ZkCubicBezierCurve(p);
             c->setstrokeWidth(6);
             c->setstroke(green);
             c->setfirstPoint({20, 60});
             c->setfirstControlPoint({60, 60});
             c->setsecondControlPoint({100, 60});
             c->setsecondPoint({140, 60});
             return c;
         },
         {{{80, 60}, Expect::Colour, green}, {{80, 70}, Expect::Background, {}}, {{80, 63}, Expect::Between, green}}},
        {"two-strokes curve",
         [&](QQuickItem* p) {
             // The inner stroke covers y 57 to 63 and the outer one adds 4 on each side, down to y
             // 67. So y 65 is red and y 75 is clear.
             auto* c = new ZkTwoStrokesCubicBezierCurve(p);
             c->setstrokeWidth(6);
             c->setouterStrokeWidth(4);
             c->setstroke(white);
             c->setouterStroke(red);
             c->setfirstPoint({20, 60});
             c->setfirstControlPoint({60, 60});
             c->setsecondControlPoint({100, 60});
             c->setsecondPoint({140, 60});
             return c;
         },
         {{{80, 60}, Expect::Colour, white}, {{80, 65}, Expect::Colour, red}, {{80, 75}, Expect::Background, {}}}},
        {"line",
         [&](QQuickItem* p) {
             // x2 reaches far past the 10 x 10 size given to place(), and the line must still be
             // drawn there. Its 6 pixels lie around y 50.
             auto* l = place<ZkLine>(p, 20.0, 50.0, 10.0, 10.0);
             l->setx2(120);
             l->setstrokeWidth(6);
             l->setstroke(blue);
             return l;
         },
         {{{70, 50}, Expect::Colour, blue}, {{70, 60}, Expect::Background, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* item = c.make(nullptr);
        const QImage image = render(item);
        ASSERT_FALSE(image.isNull());
        // The grabbed image is measured in device pixels: at a ratio of 2, the probe (70, 50) is
        // read at (140, 100).
        const qreal ratio = image.devicePixelRatio();
        for (const Probe& probe : c.probes) {
            const QColor seen = image.pixelColor(probe.pixel * ratio);
            switch (probe.expect) {
            case Expect::Colour:
                EXPECT_TRUE(close(seen, probe.colour))
                    << "at " << probe.pixel.x() << "," << probe.pixel.y() << " saw " << describe(seen).toStdString()
                    << " wanted " << describe(probe.colour).toStdString();
                break;
            case Expect::Background:
                EXPECT_TRUE(close(seen, kBackground, 6))
                    << "at " << probe.pixel.x() << "," << probe.pixel.y() << " saw " << describe(seen).toStdString();
                break;
            case Expect::Between:
                EXPECT_TRUE(between(seen, probe.colour))
                    << "at " << probe.pixel.x() << "," << probe.pixel.y() << " saw " << describe(seen).toStdString();
                break;
            }
        }
        // The window is shared by all the cases, so an item left behind would show up in the next
        // image.
        delete item;
    }
}

// A link seen from far out, drawn as one band, leaves no column of pixels out along it at any zoom
// its view samples it at: the view's zoom lies at most a step (the square root of 2) below the scale
// the curve is sampled at. Without multisampling (this window has none), a band under a pixel
// across misses the centres of whole runs of pixels: a dashed line.
TEST_F(ShapesRender, FarOutCurveLeavesNoGap)
{
    for (const double sampled : {0.125, 0.0625}) {
        SCOPED_TRACE(sampled);
        // The factor 1.02 stays just inside the full step. For 0.125 the zoom is about 0.090, so
        // the band of 3 + 2 x 1 units is only about 0.45 pixels across.
        const double zoom = sampled / std::sqrt(2.0) * 1.02;
        auto* view = new QQuickItem;
        // Scaling from the top left maps a point p to p times zoom with no offset, which the
        // division by zoom further down relies on.
        view->setTransformOrigin(QQuickItem::TopLeft);
        view->setScale(zoom);
        auto* c = new ZkTwoStrokesCubicBezierCurve(view);
        c->setstrokeWidth(3);
        c->setouterStrokeWidth(1);
        c->setstroke(QColor(255, 255, 255));
        c->setouterStroke(QColor(255, 0, 0));
        // The curve is told the sampling scale, not the smaller zoom it is really shown at; that
        // mismatch is what the test is about.
        c->settriangulationScale(sampled);
        // Gently rising on screen, from (20, 70) to (180, 50).
        const QPointF from(20 / zoom, 70 / zoom), to(180 / zoom, 50 / zoom);
        c->setfirstPoint(from);
        c->setfirstControlPoint(from + (to - from) / 3);
        // Control points at one and two thirds of the way make the curve a straight line, so its
        // height at every column is known.
        c->setsecondControlPoint(from + (to - from) * 2 / 3);
        c->setsecondPoint(to);
        const QImage image = render(view);
        int gaps = 0;
        // The line runs from x 20 to 180. Leaving out 4 columns at each end keeps its end caps out
        // of the count.
        for (int x = 24; x <= 176; ++x) {
            bool drawn = false;
            // The line stays between y 50 and 70, so this range has 10 rows to spare on both
            // sides. Any pixel that differs from the background counts as drawn, however faint.
            for (int y = 40; y <= 80 && !drawn; ++y)
                drawn = image.pixelColor(x, y) != kBackground;
            gaps += drawn ? 0 : 1;
        }
        EXPECT_EQ(gaps, 0) << "columns the line leaves out";
        // Deletes the curve too, since the view is its QObject parent.
        delete view;
    }
}

TEST_F(ShapesRender, ColourChangesRepaintWithoutNewOutline)
{
    auto* r = place<ZkRectangle>(nullptr, 20.0, 20.0, 80.0, 60.0);
    r->setcolor(QColor(255, 0, 0));
    QImage image = render(r);
    EXPECT_TRUE(close(image.pixelColor(QPoint(60, 50) * image.devicePixelRatio()), QColor(255, 0, 0)));
    // The item stays visible and in the scene but must draw nothing. Turning it blue afterwards
    // shows that it comes back from that state.
    r->setcolor(Qt::transparent);
    // The rectangle already hangs in the window, so a new grab is enough and render() is not
    // needed again.
    image = window->grabWindow();
    EXPECT_TRUE(close(image.pixelColor(QPoint(60, 50) * image.devicePixelRatio()), kBackground, 6));
    r->setcolor(QColor(0, 0, 255));
    image = window->grabWindow();
    EXPECT_TRUE(close(image.pixelColor(QPoint(60, 50) * image.devicePixelRatio()), QColor(0, 0, 255)));
    // The width changes while the item is hidden and must take effect once it is shown. The right
    // edge moves from x 100 to 60, so the pixel at x 80, inside before, now shows the background.
    r->setVisible(false);
    r->setWidth(40);
    r->setVisible(true);
    image = window->grabWindow();
    EXPECT_TRUE(close(image.pixelColor(QPoint(80, 50) * image.devicePixelRatio()), kBackground, 6));
    delete r;
}
