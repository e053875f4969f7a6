// The primitives and a control part drawn by the OpenGL scene graph into a window (a private X
// server, see the toolkit's run_with_xvfb.sh), then checked at a few pixels: fill, border band,
// halo, background, and the look a part selects for its control's state.
#include "ZkSketchQuick.h"
#include "primitives/SketchPrimitives.h"
#include "primitives/SketchShadowRectanglePrimitive.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickcontrol_p.h>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Colour wants the probe's own colour, Background wants kBackground, and Between wants a dimmed
// form of the probe's colour.
enum class Expect { Colour, Background, Between };

struct Probe
{
    // A pixel of the grabbed image. It matches item coordinates as long as the device pixel ratio
    // is 1.
    QPoint pixel;
    Expect expect;
    // Not read for Background, which is why those probes pass {}.
    QColor colour;
};

const QColor kBackground(0, 0, 0);

// Twelve steps per channel leave room for rounding and blending: half of 255 may come out as 127
// or 128.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12
           && std::abs(a.blue() - b.blue()) <= 12;
}

// Visibly lit but clearly darker than the colour on its strongest channel.
bool between(const QColor& seen, const QColor& colour)
{
    const int s = std::max({seen.red(), seen.green(), seen.blue()});
    const int c = std::max({colour.red(), colour.green(), colour.blue()});
    // For white the strongest channel is 255, so 11 to 244 pass. Full colour and bare background
    // both fail.
    return s > 10 && s < c - 10;
}

// The item is handed its parent on creation and the caller gets a plain pointer just for setting
// properties; check() disposes of the tree by deleting its root.
template <typename T>
T* place(QQuickItem* parent, double x, double y, double w, double h)
{
    auto* item = new T(parent);
    item->setPosition(QPointF(x, y));
    item->setSize(QSizeF(w, h));
    return item;
}

} // namespace

class SketchRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here also keeps the test body from running, so the bodies can use window
        // without a null check. A failed ASSERT further down has the same effect.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "pixel tests need an X server: run them through run_with_xvfb.sh";
        window = std::make_unique<QQuickWindow>();
        window->setColor(kBackground);
        window->resize(200, 160);
        window->show();
        // Grabbing needs a window that is really on screen, so wait until it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Draws one case: make() fills a fresh root item, the window is grabbed, and each probe is
    // compared. A failing probe does not stop the others, and the message gives the colour seen.
    void check(const char* name, const std::function<void(QQuickItem*)>& make, const QList<Probe>& probes)
    {
        auto* root = new QQuickItem(window->contentItem());
        make(root);
        const QImage image = window->grabWindow();
        for (const Probe& p : probes) {
            const QColor seen = image.pixelColor(p.pixel);
            const bool ok = p.expect == Expect::Colour ? near(seen, p.colour)
                            : p.expect == Expect::Between ? between(seen, p.colour)
                                                          : near(seen, kBackground);
            EXPECT_TRUE(ok) << name << " at (" << p.pixel.x() << ", " << p.pixel.y() << "): (" << seen.red()
                            << ", " << seen.green() << ", " << seen.blue() << ")";
        }
        // Removes the case's items, so the next check() on the same window starts from bare
        // background.
        delete root;
    }

    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SketchRender, PrimitivesDrawTheirPixels)
{
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), white(255, 255, 255);
    // The item covers y 20 to 80. A 6 wide inside border takes y 20 to 26, so 22 and 24 are blue,
    // 17 lies above the item, and 50 is fill.
    check("rectangle, inside border",
          [&](QQuickItem* p) {
              auto* r = place<SketchRectanglePrimitive>(p, 20, 20, 100, 60);
              r->setfillColor(red);
              r->setborderColor(blue);
              r->setborderWidth(6);
              r->setborderPosition(SketchBorderPosition::Inside);
          },
          {{{70, 50}, Expect::Colour, red},
           {{70, 22}, Expect::Colour, blue},
           {{70, 24}, Expect::Colour, blue},
           {{70, 17}, Expect::Background, {}},
           {{10, 10}, Expect::Background, {}}});
    // Outside, the 6 wide border takes y 14 to 20: 16 is green and 22 is already fill. White at
    // opacity 0.5 over black gives 128. The pixel (15, 15) is in the border's bounding box but
    // beyond its rounded corner.
    check("rectangle, outside border and half opacity fill",
          [&](QQuickItem* p) {
              auto* r = place<SketchRectanglePrimitive>(p, 20, 20, 100, 60);
              r->setfillColor(white);
              r->setfillOpacity(0.5);
              r->setborderColor(green);
              r->setborderWidth(6);
              r->setborderPosition(SketchBorderPosition::Outside);
              r->setradius(10);
          },
          {{{70, 50}, Expect::Colour, QColor(128, 128, 128)},
           {{70, 16}, Expect::Colour, green},
           {{70, 22}, Expect::Colour, QColor(128, 128, 128)},
           {{15, 15}, Expect::Background, {}}});
    // Centre (80, 60), radii 60 and 40. For (24, 24) the ellipse sum is about 0.87 + 0.81, above 1
    // and so outside; for (22, 60) it is about 0.93, just inside.
    check("oval",
          [&](QQuickItem* p) {
              auto* o = place<SketchOvalPrimitive>(p, 20, 20, 120, 80);
              o->setfillColor(green);
              o->setborderWidth(0);
          },
          {{{80, 60}, Expect::Colour, green}, {{24, 24}, Expect::Background, {}}, {{22, 60}, Expect::Colour, green}});
    // The relative 0.5 puts the line at y 40 + 0.5 * 20 = 50, and width 4 makes it cover 48 to 52.
    // Dashes lie at x 20 to 30 and 40 to 50 with a gap between, so x 35 shows background.
    check("dashed line",
          [&](QQuickItem* p) {
              auto* l = place<SketchLinePrimitive>(p, 20, 40, 100, 20);
              l->setstartY(0.5);
              l->setendY(0.5);
              l->setborderColor(white);
              l->setborderWidth(4);
              l->setborderDashPattern(QStringLiteral("10 10"));
          },
          {{{25, 50}, Expect::Colour, white},
           {{35, 50}, Expect::Background, {}},
           {{45, 50}, Expect::Colour, white},
           {{25, 45}, Expect::Background, {}}});
    // The item's top edge is y 50 and the halo reaches 16 outwards: 49 is nearly full, 42 is half
    // way, 30 is beyond it. The pixel (40, 40) is about 14 from the corner, so still faintly lit.
    check("shadow halo",
          [&](QQuickItem* p) {
              auto* s = place<SketchShadowRectanglePrimitive>(p, 50, 50, 80, 50);
              s->setfuzzyColor(white);
              s->setfuzzyRadius(16);
          },
          {{{90, 75}, Expect::Background, {}}, // the halo leaves the inside alone
           {{90, 49}, Expect::Colour, white},
           {{90, 42}, Expect::Between, white},
           {{90, 30}, Expect::Background, {}},
           {{40, 40}, Expect::Between, white}});
}

// A material part inside a button draws the look of the button's state, inside the look's
// paddings.
TEST_F(SketchRender, ControlPartDrawsTheLookOfTheState)
{
    // The QML below imports these modules, so they must be registered before the component is
    // created.
    ZkSketchQuick::registerTypes(true);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import ZkSketchQuick.Controls 1.0 as C
import ZkSketchQuick.Controls.impl 1.0 as I
C.SketchButton {
    id: button
    x: 20; y: 20; width: 120; height: 60
    background: I.SketchButtonMaterialBackground {
        control: button
        defaultBackground: C.RectangleData { fillColor: "red"; borderWidth: 0; leftPadding: 20 }
        hoveredBackground: C.RectangleData { fillColor: "lime"; borderWidth: 0 }
    }
})",
                      QUrl(QStringLiteral("file:///sketch_render_part.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* button = qobject_cast<QQuickItem*>(object.get());
    ASSERT_NE(button, nullptr);
    // Sets the visual parent only, which makes the button part of the scene. Ownership stays with
    // object, which is destroyed before the fixture's window.
    button->setParentItem(window->contentItem());

    const QColor red(255, 0, 0), lime(0, 255, 0);
    QImage image = window->grabWindow();
    // The button covers x 20 to 140. The default look's left padding of 20 leaves x 20 to 40
    // unpainted, so x 30 shows background, while 150 is right of the button.
    EXPECT_TRUE(near(image.pixelColor(80, 50), red));
    EXPECT_TRUE(near(image.pixelColor(30, 50), kBackground)); // inside the look's left padding
    EXPECT_TRUE(near(image.pixelColor(150, 50), kBackground));

    auto* control = qobject_cast<QQuickControl*>(button);
    ASSERT_NE(control, nullptr);
    // Sets the state directly, so the test does not depend on where the mouse pointer is.
    control->setHovered(true);
    image = window->grabWindow();
    EXPECT_TRUE(near(image.pixelColor(80, 50), lime));
    // The hovered look has no padding, so the pixel that was background before is now painted: the
    // paddings change with the look, not just the colour.
    EXPECT_TRUE(near(image.pixelColor(30, 50), lime));
}
