// The theme singleton of system views as QML reads it (its constants, shared colours and colour
// functions in both themes), the colours of selected links and instances and the marks at the ends
// of links drawn in front, in a real window; the fallback view of unsupported instances; the
// manager's refusals to start or stop all agents; the plane taking over a programmatic move.
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/arbeloenums.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewlinkgeometry.h"
#include "systemview/workspaceplane.h"
#include "global/networkconfiguration.h"
#include "systemview_test_support.h"
#include "xtest_input.h"
#include "ui/misc/uisettings.h"

namespace SystemViewThemeTest {

// The singleton as QML code sees it.
QObject* theme()
{
    // The singleton cannot be created from C++ here, so a small wrapper object reads it through
    // the import and hands out the pointer. The wrapper dies on return while the singleton stays
    // with the engine, so the pointer remains good for the whole test. If the wrapper cannot be
    // created, the failure is noted and null comes back; callers assert on the result before using
    // it.
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData("import QtQml\nimport Arbelo.SystemView\nQtObject { property var theme: SystemViewTheme }",
                      QUrl(QStringLiteral("qrc:/systemview-theme-test/Theme.qml")));
    std::unique_ptr<QObject> holder(component.create());
    EXPECT_TRUE(holder) << component.errorString().toStdString();
    return holder ? holder->property("theme").value<QObject*>() : nullptr;
}

// The value of one QML expression that may use the singleton.
QVariant evaluate(const QString& expression)
{
    // The expression is pasted into the source text, so it has to be a single expression that can
    // stand on the right of a property binding. Each call compiles and creates a new object, so
    // the value is the one for the theme set at that moment; nothing is kept from an earlier call.
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData(QStringLiteral("import QtQml\nimport Arbelo.SystemView\nQtObject { property var value: %1 }")
                          .arg(expression)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/systemview-theme-test/Expression.qml")));
    std::unique_ptr<QObject> holder(component.create());
    EXPECT_TRUE(holder) << expression.toStdString() << ": " << component.errorString().toStdString();
    // The value is copied out before the holder is destroyed. A broken expression gives an invalid
    // variant besides the noted failure, so the caller's comparison goes on with a value that
    // converts to an invalid colour, zero or an empty string.
    return holder ? holder->property("value") : QVariant();
}

// Compares channel by channel, alpha included. The default tolerance of 1 covers rounding of
// opacities: 0.5 may come out as 127 or 128. Checks on grabbed pixels pass a wider tolerance. The
// validity test is needed because an invalid QColor reports red, green and blue 0 and alpha 255,
// and would otherwise pass for opaque black.
bool sameColor(const QColor& a, const QColor& b, int tolerance = 1)
{
    return a.isValid() == b.isValid() && std::abs(a.red() - b.red()) <= tolerance
           && std::abs(a.green() - b.green()) <= tolerance && std::abs(a.blue() - b.blue()) <= tolerance
           && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Builds an expected translucent colour from an opaque name. The opacity is a fraction: 0.15 gives
// an alpha of 38 out of 255, which sameColor then compares with its tolerance.
QColor withAlpha(const char* name, double alpha)
{
    QColor color = QColor::fromString(QLatin1String(name));
    color.setAlphaF(float(alpha));
    return color;
}

// The first item of the visual tree under root with that object name.
QQuickItem* findNamed(QQuickItem* root, const QString& name)
{
    // Accepting null lets searches be nested, as in looking for a button inside an instance's
    // item: if the outer item is not there yet, the inner search gives null too, and a polling
    // wait can simply try again.
    if (!root)
        return nullptr;
    // Walks the visual children rather than the QObject children, depth first, so a match deep
    // under the first child wins over a direct match in a later one. The root itself is not
    // tested. Where the same name occurs in several instances or links, start from the item of the
    // one that is meant.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

void findAllNamed(QQuickItem* root, const QString& name, QList<QQuickItem*>& result)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            result << child;
        findAllNamed(child, name, result);
    }
}

// Switches the application's theme for one test, and back to dark at its end.
class ThemeSwitch
{
public:
    void set(ApplicationTheme::Value value)
    {
        // The theme is changed on the shared settings object, so it holds for the whole process
        // and not just for the test's window. Handling the pending events right away lets queued
        // reactions to the change run before the caller reads colours.
        UISettings::instance()->settheme(value);
        QCoreApplication::processEvents();
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so a test
    // that stops in the light theme does not pass it on to the next one. As a local of the test
    // body it goes before the fixture's TearDown, while the window is still open.
    ~ThemeSwitch() { set(ApplicationTheme::DARK); }
};

} // namespace SystemViewThemeTest

using namespace SystemViewThemeTest;

// The singleton's constants and shared colours, its palette following the application's theme,
// and its colour functions forwarding to the palette of the theme, as a table of QML expressions.
TEST(SystemViewThemeSingleton, ConstantsColoursAndFunctionsInBothThemes)
{
    ThemeSwitch themeSwitch;
    // The same object is kept across the theme switches below, so the checks on it show that its
    // own properties follow the setting, not just that a freshly made one starts out right.
    QObject* singleton = theme();
    ASSERT_TRUE(singleton);
    // The enum values go into the expressions as decimal text and follow the enums if those are
    // renumbered. The value types passed to ioColor and linkColor in the table are written as
    // plain numbers instead and have to be kept in step by hand.
    const QString red = QString::number(SystemDocumentColor::RED);
    const QString none = QString::number(SystemDocumentColor::NONE);
    const QString grey = QString::number(SystemDocumentColor::GREY);
    const QString darkGrey = QString::number(SystemDocumentColor::DARK_GREY);
    const QString shadow = QString::number(SystemDocumentColorUsage::INSTANCE_AGENT_ON_SHADOW);
    const QString containsOn = QString::number(SystemDocumentColorUsage::INSTANCE_UNZOOMED_CONTAINS_ON_AGENTS_FEEDBACK);
    const QString fill = QString::number(SystemDocumentColorUsage::INSTANCE_DEFAULT_FILL);
    // One row per expression with its expected value in each theme. The type of the expected value
    // matters, as it chooses the comparison in the loop: a measure has to be written as a double
    // (64.0, not 64) to be compared as a number with a small margin.
    const struct
    {
        QString expression;
        QVariant dark;
        QVariant light;
    } cases[] = {
        {"SystemViewTheme.theme", int(ApplicationTheme::DARK), int(ApplicationTheme::LIGHT)},
        {"SystemViewTheme.isDark", true, false},
        {"SystemViewTheme.palette === SystemViewTheme.darkPalette", true, false},
        {"SystemViewTheme.groupInstanceMaximumZoom", 64.0, 64.0},
        {"SystemViewTheme.headerMinimumZoom", 0.49, 0.49},
        {"SystemViewTheme.contentMinimumZoom", 0.49, 0.49},
        {"SystemViewTheme.ioLabelMinimumZoom", 0.49, 0.49},
        {"SystemViewTheme.ioLabelMaximumZoom", 4.0, 4.0},
        {"SystemViewTheme.triggerVisualWidth", 14.0, 14.0},
        {"SystemViewTheme.triggerVisualHeigth", 16.0, 16.0},
        {"SystemViewTheme.ioItemHeight", 22.0, 22.0},
        {"SystemViewTheme.ioVisualRadius", 6.0, 6.0},
        {"SystemViewTheme.ioVisualFeedbackRadius", 8.0, 8.0},
        {"SystemViewTheme.ioVisualWidth", 12.0, 12.0},
        {"SystemViewTheme.ioVisualHeight", 12.0, 12.0},
        {"SystemViewTheme.white", QColor("#ffffff"), QColor("#ffffff")},
        {"SystemViewTheme.black", QColor("#000000"), QColor("#000000")},
        {"SystemViewTheme.grey0", QColor("#f8f8f8"), QColor("#f8f8f8")},
        {"SystemViewTheme.grey1", QColor("#e4e4e4"), QColor("#e4e4e4")},
        {"SystemViewTheme.grey2", QColor("#d8d8d8"), QColor("#d8d8d8")},
        {"SystemViewTheme.grey3", QColor("#c7c7c8"), QColor("#c7c7c8")},
        {"SystemViewTheme.grey4", QColor("#9f9f9f"), QColor("#9f9f9f")},
        {"SystemViewTheme.grey5", QColor("#787d86"), QColor("#787d86")},
        {"SystemViewTheme.grey6", QColor("#4e5156"), QColor("#4e5156")},
        {"SystemViewTheme.grey7", QColor("#373940"), QColor("#373940")},
        {"SystemViewTheme.grey8", QColor("#212431"), QColor("#212431")},
        {"SystemViewTheme.grey9", QColor("#1c1d26"), QColor("#1c1d26")},
        {"SystemViewTheme.ioNumeric", QColor("#f39200"), QColor("#f39200")},
        {"SystemViewTheme.ioString", QColor("#00ae8b"), QColor("#00ae8b")},
        {"SystemViewTheme.ioImpulsion", QColor("#f7de42"), QColor("#f7de42")},
        {"SystemViewTheme.ioData", QColor("#e33e36"), QColor("#e33e36")},
        {"SystemViewTheme.ioUnknown", QColor("#787d86"), QColor("#787d86")},
        {"SystemViewTheme.ioTrigger", QColor("#ffffff"), QColor("#373940")},
        // IO colours by value type (IOValueType numbers), the wildcards as unknown.
        {"SystemViewTheme.ioColor(1)", QColor("#f39200"), QColor("#f39200")},
        {"SystemViewTheme.ioColor(2)", QColor("#f39200"), QColor("#f39200")},
        {"SystemViewTheme.ioColor(4)", QColor("#f39200"), QColor("#f39200")},
        {"SystemViewTheme.ioColor(3)", QColor("#00ae8b"), QColor("#00ae8b")},
        {"SystemViewTheme.ioColor(5)", QColor("#f7de42"), QColor("#f7de42")},
        {"SystemViewTheme.ioColor(6, SystemViewTheme.palette)", QColor("#e33e36"), QColor("#e33e36")},
        {"SystemViewTheme.ioColor(-3)", QColor("#ffffff"), QColor("#373940")},
        {"SystemViewTheme.ioColor(-2)", QColor("#787d86"), QColor("#787d86")},
        {"SystemViewTheme.ioColor(-1)", QColor("#787d86"), QColor("#787d86")},
        {"SystemViewTheme.ioColor(0)", QColor("#787d86"), QColor("#787d86")},
        // Link colours by value type, plain and highlighted.
        {"SystemViewTheme.linkColor(2, false)", QColor("#bb680c"), QColor("#bb680c")},
        {"SystemViewTheme.linkColor(2, true)", QColor("#ffbd00"), QColor("#ffbd00")},
        {"SystemViewTheme.linkColor(3, true, SystemViewTheme.palette)", QColor("#00e1b4"), QColor("#00e1b4")},
        {"SystemViewTheme.linkColor(5, false)", QColor("#c1ad30"), QColor("#c1ad30")},
        {"SystemViewTheme.linkColor(6, true)", QColor("#ff1e13"), QColor("#ff1e13")},
        {"SystemViewTheme.linkColor(-3, false)", QColor("#909295"), QColor("#c7c7c8")},
        {"SystemViewTheme.linkColor(-3, true)", QColor("#ffffff"), QColor("#373940")},
        {"SystemViewTheme.linkColor(-2, false)", QColor("#4e5156"), QColor("#4e5156")},
        {"SystemViewTheme.linkColor(0, true)", QColor("#1c1d26"), QColor("#1c1d26")},
        // Document colours: raw colours from the dark palette whatever the theme, the others from
        // the palette of the theme.
        {"SystemViewTheme.rawColor(" + red + ")", QColor("#ff7c76"), QColor("#ff7c76")},
        {"SystemViewTheme.colorWithOpacity(" + red + ", 0.5)", withAlpha("#ff7c76", 0.5), withAlpha("#dd0026", 0.5)},
        {"SystemViewTheme.colorWithOpacity(" + none + ", 0.5)", QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)},
        {"SystemViewTheme.alphaCompositingWithBackground(" + none + ", 1.0)", QColor("#e4e4e4"), QColor("#1c1d26")},
        {"SystemViewTheme.instanceColorFor(true, " + darkGrey + ", " + shadow + ")", withAlpha("#e4e4e4", 0.5),
         withAlpha("#1c1d26", 0.5)},
        {"SystemViewTheme.instanceColorFor(true, " + grey + ", " + containsOn + ", SystemViewTheme.palette)",
         QColor("#c7c7c8"), QColor("#787d86")},
        {"SystemViewTheme.instanceColorFor(false, " + red + ", " + fill + ")", withAlpha("#ff7c76", 0.15),
         withAlpha("#dd0026", 0.1)},
    };
    // A stored theme that is neither dark nor light: the light palette.
    themeSwitch.set(ApplicationTheme::Value(7));
    EXPECT_FALSE(singleton->property("isDark").toBool());
    // Compares the object pointers, so the palette in use has to be the light palette itself and
    // not another object with equal colours.
    EXPECT_EQ(singleton->property("palette").value<QObject*>(), singleton->property("lightPalette").value<QObject*>());
    // Going from dark to light within one test makes the second pass depend on a live change of
    // theme, not on the state the singleton was created in.
    for (const bool dark : {true, false}) {
        themeSwitch.set(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
        EXPECT_EQ(singleton->property("isDark").toBool(), dark);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.expression.toStdString() + (dark ? " (dark)" : " (light)"));
            const QVariant expected = dark ? c.dark : c.light;
            const QVariant value = evaluate(c.expression);
            // The expected value's type decides, not the evaluated one's. Colours need the
            // tolerance of sameColor and doubles a margin of 1e-9. What remains, integers and
            // booleans, is compared as text, so a number matches whether QML hands it over as an
            // int or a double: both 1 and 1.0 read "1".
            if (expected.metaType().id() == QMetaType::QColor) {
                const QColor color = value.value<QColor>();
                EXPECT_TRUE(sameColor(color, expected.value<QColor>()))
                    << color.name(QColor::HexArgb).toStdString() << " instead of "
                    << expected.value<QColor>().name(QColor::HexArgb).toStdString();
            } else if (expected.metaType().id() == QMetaType::Double) {
                EXPECT_NEAR(value.toDouble(), expected.toDouble(), 1e-9);
            } else {
                EXPECT_EQ(value.toString(), expected.toString());
            }
        }
    }
}

// Shares the steps of the tests that look at a rendered view. SetUp fetches the singleton but
// opens no window: each test calls openWindow() itself, before or after preparing its instances
// and links. The view, the instances A and B, the manager and the undo stack come from the base
// fixture.
class SystemViewThemeWindow : public SystemViewTest::ViewFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since it makes the document that the tests and
        // the window work on. A failed ASSERT here keeps the test body from running.
        SystemViewTest::ViewFixture::SetUp();
        singleton = theme();
        ASSERT_TRUE(singleton);
    }

    void openWindow()
    {
        QQmlComponent component(&SystemViewTest::registeredEngine());
        component.setData(SystemViewTest::VIEW_WINDOW_QML, QUrl(QStringLiteral("qrc:/systemview-theme-test/Window.qml")));
        // The component gives the created object to its caller, so the window is owned by the
        // unique_ptr from here on. A root that is not a window casts to null and is reported with
        // the component's errors on the next line.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        // Rendering and item geometry can be relied on once the window is exposed, so the grabs
        // and the searches for items come after this.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        viewItem = findNamed(window->contentItem(), QStringLiteral("view"));
        ASSERT_TRUE(viewItem);
    }

    void TearDown() override
    {
        // The order matters: the window shows the document, so it goes before the base fixture
        // takes that down. Objects released with deleteLater would wait for an event loop that may
        // not run again before the next test; sending the deferred deletions now destroys them
        // while the document still exists.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SystemViewTest::ViewFixture::TearDown();
    }

    // Reads the property anew on each call because the palette is a different object in each
    // theme. A pointer kept over a theme switch would go on giving the colours of the former
    // theme.
    SystemViewThemePalette* palette() const { return singleton->property("palette").value<SystemViewThemePalette*>(); }

    QImage grab(const QString& name)
    {
        // The wait runs the event loop, so changes made just before the call reach the items and
        // are painted before the picture is taken. The picture is in device pixels, which is why
        // callers multiply window positions by its pixel ratio.
        QTest::qWait(100);
        const QImage image = window->grabWindow();
        SystemViewTest::saveScreenshot(image, name);
        return image;
    }

    // The pixels of that colour in a square around a point of the window.
    static int pixelsOfColor(const QImage& image, QPoint centre, int half, const QColor& color)
    {
        // The square is 2 * half + 1 pixels wide, so half = 2 looks at 25 pixels and half = 3 at
        // 49. Positions outside the picture are skipped, which means a point near the border has
        // fewer pixels to find the colour in. The centre is expected in device pixels, and 8 per
        // channel is allowed for blending.
        int count = 0;
        for (int dx = -half; dx <= half; ++dx) {
            for (int dy = -half; dy <= half; ++dy) {
                const QPoint p = centre + QPoint(dx, dy);
                if (image.rect().contains(p) && sameColor(image.pixelColor(p), color, 8))
                    ++count;
            }
        }
        return count;
    }

    // The geometry of the drawn link of that link object.
    SystemViewLinkGeometry* geometryOf(SystemViewBaseLink* link) const
    {
        // Collects the geometry items by type over the whole view, then takes the first that
        // belongs to the link and already has a curve. Null means "not drawn yet", so tests poll
        // this after opening the window. The recursion goes through a std::function because a
        // lambda cannot call itself by name.
        QList<SystemViewLinkGeometry*> all;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                if (auto* geometry = qobject_cast<SystemViewLinkGeometry*>(child))
                    all << geometry;
                collect(child);
            }
        };
        collect(viewItem);
        for (SystemViewLinkGeometry* geometry : all) {
            if (geometry->link() == link && geometry->hasGeometry())
                return geometry;
        }
        return nullptr;
    }

    // Not owned here: the singleton stays with the engine. The view item belongs to the window, so
    // it is valid from openWindow() until TearDown resets the window.
    QObject* singleton = nullptr;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* viewItem = nullptr;
};

// A selected link and a selected instance are drawn in the selection colour of the theme's palette
// (white on the dark theme, dark grey on the light one), and the theme switches while shown.
TEST_F(SystemViewThemeWindow, SelectedLinkAndInstanceTakeThePalettesSelectionColour)
{
    ThemeSwitch themeSwitch;
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, a, io(a, "out"), b, io(b, "in")));
    SystemViewBaseLink* link = view->links().value(0);
    ASSERT_TRUE(link);
    openWindow();
    SystemViewLinkGeometry* geometry = nullptr;
    // The link exists in the document before the window opens, but its curve appears once the view
    // has laid out its items, so this polls and keeps the item it found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (geometry = geometryOf(link)) != nullptr; }));
    manager->switchLinkSelection(link, false);
    // The second argument adds A to the selection in place of starting a new one. The assert that
    // follows needs both selected together, since one picture per theme is used to check the curve
    // and the frame.
    manager->selectInstance(a, true);
    ASSERT_TRUE(link->isSelected() && a->selected());
    QQuickItem* frame = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        frame = findNamed(findNamed(viewItem, QStringLiteral("instance_A")), QStringLiteral("selectionFrame"));
        return frame && frame->isVisible();
    }));
    // The middle of the curve, and the middle of the frame's top border.
    const QPointF middle = (geometry->sourcePoint() + 3 * geometry->sourceControlPoint()
                            + 3 * geometry->destinationControlPoint() + geometry->destinationPoint())
                           / 8;
    // The middle computed above is the cubic curve at half its length of parameter, where the four
    // points weigh 1, 3, 3 and 1 eighths. With x at 0, 40, 60 and 100 that is (0 + 120 + 180 +
    // 100) / 8 = 50. It is in the geometry item's own coordinates and has to be mapped to the
    // window before pixels are read.
    const QPoint onCurve = geometry->mapToScene(middle).toPoint();
    const QPoint onFrame = frame->mapToScene(QPointF(frame->width() / 2, 1)).toPoint();
    const struct
    {
        ApplicationTheme::Value theme;
        QColor selection;
        const char* screenshot;
    } cases[] = {{ApplicationTheme::DARK, QColor("#ffffff"), "systemview_selection_dark"},
                 {ApplicationTheme::LIGHT, QColor("#373940"), "systemview_selection_light"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenshot);
        themeSwitch.set(c.theme);
        // The palette is checked against the literal colours before the picture is, so a wrong
        // palette value is told apart from a link or a frame that does not use the palette.
        ASSERT_TRUE(sameColor(palette()->linkSelectionColor(), c.selection));
        ASSERT_TRUE(sameColor(palette()->selectionColor(), c.selection));
        const QImage image = grab(QLatin1String(c.screenshot));
        const int scale = int(image.devicePixelRatio());
        // Three of the 25 pixels are enough because the line is thin, its edges are blended with
        // the background and the point was rounded to whole pixels. The check for the accent
        // colour further down looks at a wider square, so a trace of it beside the line is caught
        // too.
        EXPECT_GE(pixelsOfColor(image, onCurve * scale, 2, c.selection), 3) << "the selected curve";
        EXPECT_GE(pixelsOfColor(image, onFrame * scale, 2, c.selection), 3) << "the selection frame";
        // The old fixed accent is gone from both.
        EXPECT_EQ(pixelsOfColor(image, onCurve * scale, 3, QColor("#f39200")), 0);
        EXPECT_EQ(pixelsOfColor(image, onFrame * scale, 3, QColor("#f39200")), 0);
        // One of two diagonal neighbours is enough, so a horizontal or vertical line one pixel
        // wide through one of the points does not fail the check.
        EXPECT_TRUE(sameColor(image.pixelColor(QPoint(450, 40) * scale), palette()->windowColor(), 8)
                    || sameColor(image.pixelColor(QPoint(451, 41) * scale), palette()->windowColor(), 8))
            << "the background of the theme";
    }
}

// Links to or from a trigger that cross a group's border are drawn in front of the instances:
// each end shows the IO's point again over the curve (a dot for an IO, a lozenge for a trigger),
// at the size of the IOs of the group content that end lies in.
TEST_F(SystemViewThemeWindow, FrontLinksMarkTheirEndsAtTheScaleOfTheirGroups)
{
    // Set on the class before the links are made: both B, which already exists, and the inner
    // instance created below need a trigger to link to, and the assert after the creation confirms
    // that they have one.
    systemClass->setinstanceHasTriggers(true);
    a->setheight(200);
    a->setwidth(260);
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(30, 20), a);
    ASSERT_TRUE(inner && inner->triggerIn() && b->triggerIn());
    const double groupScale = a->contentScale();
    // If the group's content were drawn at scale 1, the marks inside and outside the group would
    // have the same size and the scale checks below could not tell them apart.
    ASSERT_GT(std::abs(groupScale - 1), 0.05) << "the group's content is drawn scaled";
    // Two links in opposite directions give the four ends the table needs: an output and a trigger
    // inside the group, and an output and a trigger at the root. The links are taken from the view
    // by index afterwards, so the order in which they are made counts.
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, inner, io(inner, "out"), b, b->triggerIn()));
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, b, io(b, "out"), inner, inner->triggerIn()));
    ASSERT_EQ(view->links().size(), 2);
    SystemViewBaseLink* intoRoot = view->links().at(0);
    SystemViewBaseLink* intoGroup = view->links().at(1);
    ASSERT_TRUE(intoRoot->onFront() && intoGroup->onFront()) << "trigger links leaving a group's content are in front";
    openWindow();
    SystemViewLinkGeometry* intoRootGeometry = nullptr;
    SystemViewLinkGeometry* intoGroupGeometry = nullptr;
    // Waiting for the geometries alone is not enough. The ends inside the group also have to
    // report the group's scale, or the marks could be measured before that scale has reached them.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        intoRootGeometry = geometryOf(intoRoot);
        intoGroupGeometry = geometryOf(intoGroup);
        return intoRootGeometry && intoGroupGeometry
               && std::abs(intoRootGeometry->sourceCumulativeScale() - groupScale) < 1e-9
               && std::abs(intoGroupGeometry->destinationCumulativeScale() - groupScale) < 1e-9;
    }));
    auto* plane = qobject_cast<WorkspacePlane*>(findNamed(viewItem, QStringLiteral("workspacePlane")));
    ASSERT_TRUE(plane);
    const QImage image = grab(QStringLiteral("systemview_front_link_marks"));
    const int pixelRatio = int(image.devicePixelRatio());
    const QColor trigger = palette()->ioTrigger();
    const struct
    {
        const char* name;
        SystemViewLinkGeometry* geometry;
        bool source;
        const char* shape;
        double scale;
        QColor color;
    } ends[] = {
        {"IO source, in the group", intoRootGeometry, true, "markDot", groupScale,
         SystemViewBaseInstance::paintIOColor(*palette(), io(inner, "out"))},
        {"trigger destination, at the root", intoRootGeometry, false, "markLozenge", 1.0, trigger},
        {"IO source, at the root", intoGroupGeometry, true, "markDot", 1.0,
         SystemViewBaseInstance::paintIOColor(*palette(), io(b, "out"))},
        {"trigger destination, in the group", intoGroupGeometry, false, "markLozenge", groupScale, trigger},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        // Both marks lie under the same parent as the link's geometry. Searching from there finds
        // the marks of this link; a search from the view would return those of whichever link
        // comes first.
        QQuickItem* linkItem = end.geometry->parentItem();
        ASSERT_TRUE(linkItem);
        QQuickItem* mark = findNamed(linkItem, QLatin1String(end.source ? "sourceMark" : "destinationMark"));
        ASSERT_TRUE(mark && mark->isVisible());
        EXPECT_NEAR(mark->scale(), end.scale, 1e-9);
        QQuickItem* shape = findNamed(mark, QLatin1String(end.shape));
        ASSERT_TRUE(shape && shape->isVisible());
        // The point of the end is covered by the mark, not by the curve, and the mark is as wide
        // as the IO points of its group content on screen.
        const QPointF point = end.source ? end.geometry->sourcePoint() : end.geometry->destinationPoint();
        // The end is rounded to a whole window position first and scaled to device pixels
        // afterwards. Its colour has to be that of the mark, which for an output is the colour of
        // its value type and for a trigger the palette's trigger colour.
        const QPoint centre = end.geometry->mapToScene(point).toPoint() * pixelRatio;
        EXPECT_TRUE(sameColor(image.pixelColor(centre), end.color, 8))
            << image.pixelColor(centre).name().toStdString() << " at the end instead of " << end.color.name().toStdString();
        // Mapping the rectangle to the scene applies every scale on the way, while the expected
        // width multiplies the known ones: the shape's width, the scale of the end and the zoom of
        // the plane. Any further scale applied to the mark would make the two differ.
        const QRectF box = shape->mapRectToScene(QRectF(0, 0, shape->width(), shape->height()));
        const double expectedWidth = shape->width() * end.scale * plane->zoom();
        EXPECT_NEAR(box.width(), expectedWidth, 0.01);
        int run = 0;
        // Goes along the row through the centre, where a dot and a lozenge are widest, for one
        // full width to each side, so a mark that is too large is noticed as well. For a mark 12
        // pixels wide at pixel ratio 1 it reads 25 pixels and accepts 9 to 15 of the colour; the
        // margin is for blended edges.
        for (int x = centre.x() - int(box.width() * pixelRatio); x <= centre.x() + int(box.width() * pixelRatio); ++x)
            run += sameColor(image.pixelColor(x, centre.y()), end.color, 8) ? 1 : 0;
        EXPECT_NEAR(run, box.width() * pixelRatio, 3 * pixelRatio) << "pixels of the mark's colour across its centre";
    }

    // A muted output shows the mute cross over its mark too, at the mark's scale.
    SystemViewIO* out = io(inner, "out");
    ASSERT_TRUE(out && out->io());
    QQuickItem* sourceMark = findNamed(intoRootGeometry->parentItem(), QStringLiteral("sourceMark"));
    ASSERT_TRUE(sourceMark);
    // The cross is expected not to exist at all while the output is not muted, rather than to be
    // hidden. The wait at the end of the test relies on the same rule when the output is heard
    // again.
    EXPECT_EQ(findNamed(sourceMark, QStringLiteral("markMuteFeedback")), nullptr);
    out->io()->setisMuted(true);
    QQuickItem* cross = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (cross = findNamed(sourceMark, QStringLiteral("markMuteFeedback"))); }));
    const QImage muted = grab(QStringLiteral("systemview_front_link_muted_mark"));
    // The area is widened to whole pixels, so its width can be a little more than the scaled width
    // of the cross; the tolerance of 1.5 allows for that.
    const QRect area = cross->mapRectToScene(QRectF(0, 0, cross->width(), cross->height())).toAlignedRect();
    EXPECT_NEAR(area.width(), cross->width() * groupScale * plane->zoom(), 1.5);
    EXPECT_NE(muted.copy(area), image.copy(area)) << "the cross is drawn over the mark";
    out->io()->setisMuted(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return findNamed(sourceMark, QStringLiteral("markMuteFeedback")) == nullptr; }));
}

// A front link ending on a tool drawn collapsed marks that end with the collapsed mark instead of
// the IO's colour, and with the IO's colour again once the tool is expanded.
TEST_F(SystemViewThemeWindow, AFrontLinkEndingOnACollapsedToolShowsTheCollapsedMark)
{
    systemClass->setinstanceHasTriggers(true);
    PluginManager* plugins = PluginManager::instance();
    BaseArbeloSystemViewToolPlugin* containerPlugin = plugins->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::CONTAINER);
    BaseArbeloSystemViewToolPlugin* splitterPlugin = plugins->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::SPLITTER);
    ASSERT_TRUE(containerPlugin && splitterPlugin);
    // Creating from a plug-in gives back an identifier, which the view resolves to the instance.
    // The cast and the assert make sure the container really is a group that can hold the
    // splitter.
    auto* box = qobject_cast<SystemViewBaseGroupInstance*>(view->getInstanceByUuid(handler->createInstanceFromPlugin(
        view, view->rootInstance(), QPointF(60, 360), false, containerPlugin, false, QJsonObject())));
    ASSERT_TRUE(box);
    // The splitter goes into the container while B stays at the root, so the link between them
    // leaves the group's content and ends on a trigger, which is what puts it in front.
    auto* splitter = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(
        handler->createInstanceFromPlugin(view, box, QPointF(30, 40), false, splitterPlugin, false, QJsonObject())));
    ASSERT_TRUE(splitter && b->triggerIn());
    auto* output = qobject_cast<SystemViewIO*>(splitter->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("output"), false));
    ASSERT_TRUE(output);
    // (made in the document: by hand, a splitter's output goes to agents' inputs only)
    handler->createLink(splitter, output, b, b->triggerIn());
    SystemViewBaseLink* link = view->links().value(0);
    ASSERT_TRUE(link && link->onFront());
    openWindow();
    SystemViewLinkGeometry* geometry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (geometry = geometryOf(link)) != nullptr; }));
    // The dot is looked up once and used through all the steps, so the test expects this same item
    // to change its colour and not to be replaced when the tool collapses or expands.
    QQuickItem* dot = findNamed(findNamed(geometry->parentItem(), QStringLiteral("sourceMark")), QStringLiteral("markDot"));
    ASSERT_TRUE(dot && dot->isVisible());
    const QColor ioColor = SystemViewBaseInstance::paintIOColor(*palette(), output);
    const QColor collapsed = palette()->collapsedIOsFeedbackColor();
    // With two similar colours each step would pass whatever the tool's state, so they have to
    // differ by more than the tolerance used on the pixels.
    ASSERT_FALSE(sameColor(ioColor, collapsed, 8)) << "the two marks differ";
    const struct
    {
        bool expanded;
        QColor color;
        const char* screenshot;
    } steps[] = {{true, ioColor, "systemview_front_link_expanded_tool"},
                 {false, collapsed, "systemview_front_link_collapsed_tool"},
                 {true, ioColor, "systemview_front_link_expanded_again_tool"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.screenshot);
        splitter->setisExpanded(step.expanded, true);
        // The colour is awaited first, then the geometry and the visibility of the dot. The end of
        // the link is read again in every step, because a change of the tool's shape may move it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sameColor(dot->property("color").value<QColor>(), step.color); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return geometry->hasGeometry() && dot->isVisible(); }));
        const QImage image = grab(QLatin1String(step.screenshot));
        const QPoint centre = geometry->mapToScene(geometry->sourcePoint()).toPoint() * int(image.devicePixelRatio());
        EXPECT_TRUE(sameColor(image.pixelColor(centre), step.color, 8))
            << image.pixelColor(centre).name().toStdString() << " at the end instead of " << step.color.name().toStdString();
    }
}

// A tool lying over an instance hides it in both themes: its body is the theme's tool fill laid
// on the window's colour (the light theme's fill is a faint tint of its own), so the instance's
// name does not show through.
TEST_F(SystemViewThemeWindow, AToolsBodyHidesTheInstanceUnderItInBothThemes)
{
    ThemeSwitch themeSwitch;
    BaseArbeloSystemViewToolPlugin* splitterPlugin =
        PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::SPLITTER);
    ASSERT_TRUE(splitterPlugin);
    // Over A's name, in front of it.
    auto* splitter = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(handler->createInstanceFromPlugin(
        view, view->rootInstance(), a->position() + QPointF(4, 0), false, splitterPlugin, false, QJsonObject())));
    ASSERT_TRUE(splitter);
    // Stacked one above A, so the tool is painted over A's name; below A there would be nothing to
    // hide.
    splitter->setz(a->z() + 1);
    openWindow();
    QQuickItem* item = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (item = findNamed(viewItem, QStringLiteral("instance_") + splitter->name())) != nullptr; }));
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        themeSwitch.set(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
        const QImage image = grab(QLatin1String(dark ? "systemview_tool_over_instance_dark" : "systemview_tool_over_instance_light"));
        // Works out the colour the body should have on screen by laying the fill over the window's
        // colour. The result must be opaque: a translucent body would let the instance under it
        // take part in the pixel.
        const QColor body = SystemViewThemePalette::alphaCompositing(palette()->windowColor(), palette()->toolDefaultFillColor());
        ASSERT_EQ(body.alpha(), 255);
        // The ring of the disc between its glyph and its edge.
        const double scale = image.devicePixelRatio();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) * scale;
        const double radius = item->width() / 2 * scale;
        // Distances are given as a fraction of the radius. Pixels under 0.62 may belong to the
        // glyph and those over 0.88 to the blended edge, so both are left out. The band between
        // covers about 1.23 times the square of the radius, so more than 200 pixels means a radius
        // of about 13 device pixels or more.
        int ring = 0, unlike = 0;
        for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); ++y) {
            for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); ++x) {
                const double d = std::hypot(x - centre.x(), y - centre.y()) / radius;
                if (d < 0.62 || d > 0.88)
                    continue;
                ++ring;
                unlike += sameColor(image.pixelColor(x, y), body, 6) ? 0 : 1;
            }
        }
        EXPECT_GT(ring, 200);
        // About two percent may differ, by integer division: out of 1100 ring pixels the limit is
        // 22, so 21 pass and 22 fail. Letters showing through would have to stay below that to go
        // unnoticed.
        EXPECT_LT(unlike, ring / 50) << "what lies under the tool shows through";
    }
}

// The buttons over a selected class instance and a selected tool read on the workspace of both
// themes: a disc of the window's colour around a glyph in the overlay icon colour (dark on the
// light theme, white on the dark one), not a dark disc whatever the theme.
TEST_F(SystemViewThemeWindow, TheButtonsOverSelectedInstancesReadInBothThemes)
{
    ThemeSwitch themeSwitch;
    BaseArbeloSystemViewToolPlugin* splitterPlugin =
        PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::SPLITTER);
    ASSERT_TRUE(splitterPlugin);
    auto* splitter = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(handler->createInstanceFromPlugin(
        view, view->rootInstance(), QPointF(120, 380), false, splitterPlugin, false, QJsonObject())));
    ASSERT_TRUE(splitter);
    openWindow();
    // The first call selects A alone and the second adds the splitter, so the buttons of both show
    // at the same time and one picture per theme serves for all of them.
    manager->selectInstance(a);
    manager->selectInstance(splitter, true);
    ASSERT_TRUE(a->selected() && splitter->selected());
    const struct
    {
        QString instance;
        const char* button;
    } buttons[] = {{QStringLiteral("A"), "deleteButton"}, {QStringLiteral("A"), "paletteButton"},
                   {splitter->name(), "lockButton"}, {splitter->name(), "deleteButton"}};
    QList<QQuickItem*> items;
    // Both instances have a button called "deleteButton", so each is searched within its own
    // instance's item. The items are kept in the order of the table, which the index in the checks
    // below depends on, and they have to survive the theme switches.
    for (const auto& b : buttons) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            item = findNamed(findNamed(viewItem, QStringLiteral("instance_") + b.instance), QLatin1String(b.button));
            return item && item->isVisible();
        })) << b.button << " of " << b.instance.toStdString();
        items << item;
    }
    QTest::mouseMove(window.get(), QPoint(890, 590)); // (no button lit by the pointer)
    for (const bool dark : {true, false}) {
        themeSwitch.set(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
        const QImage image = grab(QLatin1String(dark ? "systemview_instance_buttons_dark" : "systemview_instance_buttons_light"));
        // Adds up the differences of red, green and blue. It is used to decide which of two
        // colours a blended pixel is closer to, so the soft edges of a thin glyph still count.
        // With a white glyph on a black disc, a pixel of (200, 200, 200) is 165 from the glyph and
        // 600 from the disc: it counts as glyph.
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        const QColor disc = palette()->windowColor();
        const QColor glyph = palette()->overlayIconColor();
        const double scale = image.devicePixelRatio();
        for (int i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(std::string(dark ? "dark: " : "light: ") + buttons[i].button + " of " + buttons[i].instance.toStdString());
            QQuickItem* item = items.at(i);
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) * scale;
            const double radius = item->height() / 2 * scale;
            // Two zones are counted, as fractions of the radius: under 0.5 for the glyph and
            // between 0.72 and 0.84 for the plain disc. What lies between them or further out is
            // ignored, since the glyph's outer parts or the disc's rim may be there.
            int ring = 0, ringOfDisc = 0, inner = 0, innerOfGlyph = 0;
            for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); ++y) {
                for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); ++x) {
                    const double d = std::hypot(x - centre.x(), y - centre.y()) / radius;
                    const QColor pixel = image.pixelColor(x, y);
                    if (d < 0.5) {
                        ++inner;
                        innerOfGlyph += distance(pixel, glyph) < distance(pixel, disc) ? 1 : 0;
                    } else if (d > 0.72 && d < 0.84) {
                        ++ring;
                        ringOfDisc += sameColor(pixel, disc, 8) ? 1 : 0;
                    }
                }
            }
            // More than two thirds of the ring has to match: of 100 pixels, at least 67. A disc
            // that stayed dark in the light theme would fail here.
            EXPECT_GT(ringOfDisc, ring * 2 / 3) << "the disc takes the window's colour";
            EXPECT_GE(innerOfGlyph, 8) << "the glyph is drawn in the overlay icon colour";
            // Together with the minimum above this asks for a glyph that is there but leaves part
            // of the disc visible; a button filled with the icon colour would have every inner
            // pixel counted.
            EXPECT_LT(innerOfGlyph, inner) << "around a glyph, not a filled disc";
        }
    }
}

// An instance the workspace has no view for says so in its body.
TEST(SystemViewFallbacks, AnUnsupportedInstanceSaysSo)
{
    // Needs no document: the fallback is loaded with a null instance, and what counts is that it
    // still shows its message.
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData(R"(
import QtQuick
import QtQuick.Window
Window {
    width: 320; height: 160; visible: true; color: "#1c1d26"
    Loader {
        property var instance: null
        x: 10; y: 10; width: 300; height: 140
        source: "qrc:/qml/Arbelo/SystemView/SystemViewItemFallback_UnsupportedType.qml"
    }
}
)",
                      QUrl(QStringLiteral("qrc:/systemview-theme-test/Fallback.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QQuickItem* text = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (text = findNamed(window->contentItem(), QStringLiteral("unsupportedTypeText"))); }));
    // Compared letter by letter, so a change to the wording in the QML file has to be made here as
    // well.
    EXPECT_EQ(text->property("text").toString(),
              QStringLiteral("Instance has an unsupported type (neither a class instrance nor a tool instance)"));
    EXPECT_TRUE(text->isVisible());
    QTest::qWait(100);
    const QImage image = window->grabWindow();
    SystemViewTest::saveScreenshot(image, QStringLiteral("systemview_unsupported_fallback"));
    const QRect area = text->mapRectToScene(QRectF(0, 0, text->width(), text->height())).toRect();
    // The background has a lightness of 33, halfway between its largest channel 38 and its
    // smallest 28, so a pixel above 150 can only come from the text. One device pixel is read for
    // each window position, whatever the pixel ratio.
    int light = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            light += image.pixelColor(QPoint(x, y) * image.devicePixelRatio()).lightness() > 150 ? 1 : 0;
    }
    EXPECT_GT(light, 100) << "the text is drawn";
}

// Takes the base fixture as it is and opens no window: the refusals concern the manager and the
// document alone.
class SystemViewAgentsRefusals : public SystemViewTest::ViewFixture
{
};

// Starting or stopping all agents while not connected, or without a current view, does nothing
// and says why in the log.
TEST_F(SystemViewAgentsRefusals, StartAndStopAllAgentsSayWhyTheyRefuse)
{
    ASSERT_FALSE(manager->isConnected()) << "the tests run without a network";
    // Qt takes a plain function pointer as message handler, so the lambda may not capture
    // anything, and a static list is the way to get the texts out of it. While it is installed,
    // other messages are dropped rather than passed on; the filter keeps unrelated warnings out of
    // the exact comparison below.
    static QStringList warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && text.contains(QLatin1String("all agents")))
            warnings << text;
    });
    // The rows with neither a view nor a connection expect the message about the connection, so
    // that condition has to be tested before the view. Connected with a view is left out, because
    // that is the one combination in which agents would really be started or stopped.
    const struct
    {
        bool start;
        bool withView;
        bool connected;
        const char* log;
    } cases[] = {
        {true, false, true, "Can't start all agents: no current system view"},
        {true, false, false, "Can't start all agents: Arbelo is not connected"},
        {true, true, false, "Can't start all agents: Arbelo is not connected"},
        {false, false, true, "Can't stop all agents: no current system view"},
        {false, false, false, "Can't stop all agents: Arbelo is not connected"},
        {false, true, false, "Can't stop all agents: Arbelo is not connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        handler->document()->setcurrentSystemView(c.withView ? view : nullptr);
        ASSERT_EQ(handler->currentSystemView() != nullptr, c.withView);
        // The connection is only pretended by setting the flag, and it is taken back straight
        // after the call, before anything is checked.
        NetworkConfiguration::instance()->setisConnected(c.connected);
        // Emptied after the view and the connection have been set, so what those changes may log
        // is not counted as an answer of the manager.
        warnings.clear();
        if (c.start)
            manager->startAllAgents();
        else
            manager->stopAllAgents();
        NetworkConfiguration::instance()->setisConnected(false);
        // The whole list is compared, so a refusal that is logged twice, or with a second reason
        // added, fails too.
        EXPECT_EQ(warnings, QStringList{QLatin1String(c.log)});
        EXPECT_FALSE(a->agentIsRunning());
    }
    // The former handler and the current view are put back before the fixture is taken down, so
    // later tests log as usual again.
    qInstallMessageHandler(previous);
    handler->document()->setcurrentSystemView(view);
}

// Once a gesture or an animation has moved the content itself, the plane takes its place and scale
// as the target: the next move starts from there.
TEST(WorkspacePlaneInteraction, FinishedInteractionBecomesTheTarget)
{
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 400; height: 300; visible: true
    WorkspacePlane {
        objectName: "plane"
        anchors.fill: parent
        Rectangle { width: 50; height: 50; color: "red" }
    }
}
)",
                      QUrl(QStringLiteral("qrc:/systemview-theme-test/Plane.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* plane = window->findChild<WorkspacePlane*>(QStringLiteral("plane"));
    ASSERT_TRUE(plane && plane->contentItem());
    // The spies are attached once the window is exposed, so changes of the targets while it was
    // being set up are not in the counts.
    QSignalSpy x(plane, &WorkspacePlane::targetOriginXChanged);
    QSignalSpy y(plane, &WorkspacePlane::targetOriginYChanged);
    QSignalSpy zoom(plane, &WorkspacePlane::targetZoomChanged);
    // The counts are running totals, as the spies are not cleared between steps. The third step
    // changes y alone, from 45 to 80, and raises just the second count; the last one changes x and
    // the scale while y stays at 80, so the second count remains 2.
    const struct
    {
        QPointF position;
        double scale;
        int xSignals, ySignals, zoomSignals;
    } steps[] = {
        {{-120, 45}, 1.5, 1, 1, 1},
        {{-120, 45}, 1.5, 1, 1, 1}, // nothing changed: no signal
        {{-120, 80}, 1.5, 1, 2, 1},
        {{30, 80}, 0.5, 2, 2, 2},
    };
    for (const auto& step : steps) {
        // Sets the content item directly, as a gesture would, which leaves the plane's targets
        // behind until it is told that the interaction is over.
        plane->contentItem()->setPosition(step.position);
        plane->contentItem()->setScale(step.scale);
        // Called by name through the meta-object system, so renaming the method is not noticed
        // when compiling: the call would do nothing and the checks on the targets would fail
        // instead.
        QMetaObject::invokeMethod(plane, "interactionFinished");
        EXPECT_DOUBLE_EQ(plane->targetOriginX(), step.position.x());
        EXPECT_DOUBLE_EQ(plane->targetOriginY(), step.position.y());
        EXPECT_DOUBLE_EQ(plane->targetZoom(), step.scale);
        EXPECT_EQ(x.count(), step.xSignals);
        EXPECT_EQ(y.count(), step.ySignals);
        EXPECT_EQ(zoom.count(), step.zoomSignals);
    }
    // The move starts from the last place taken over: 30 + 10 = 40 and 80 + 5 = 85. The distance
    // is not multiplied by the scale of 0.5, and the content is there at once, with no wait.
    plane->translate(10, 5);
    EXPECT_DOUBLE_EQ(plane->contentItem()->x(), 40);
    EXPECT_DOUBLE_EQ(plane->contentItem()->y(), 85);
    EXPECT_DOUBLE_EQ(plane->contentItem()->scale(), 0.5);
}

// Far out, instances are plain blocks in the body colour of the theme, painted again when the theme
// switches; a drag moves a block (one undo step, which the undo takes back) and leaves it
// unselected, a tap on it selects it and a tap on it, selected alone, unselects it.
TEST_F(SystemViewThemeWindow, FarOutBlocksTakeTheThemeAndTheMouseSelectsAndMovesThem)
{
    // The taps and the drag go through XTestInput rather than through QTest, so it has to be
    // available, and the window is made active before any input is sent.
    ASSERT_TRUE(XTestInput::available());
    ThemeSwitch themeSwitch;
    openWindow();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QQuickItem* itemA = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (itemA = findNamed(viewItem, QStringLiteral("instance_A"))) != nullptr; }));
    auto* plane = qobject_cast<WorkspacePlane*>(findNamed(window->contentItem(), QStringLiteral("workspacePlane")));
    ASSERT_TRUE(plane);
    // Below the 0.49 that the singleton gives as the minimum zoom for headers and contents, so the
    // instances are drawn without either. The wait that follows is for the actual zoom to reach
    // the target.
    constexpr double ZOOM = 0.3;
    plane->settargetZoom(ZOOM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(plane->zoom() - ZOOM) < 1e-6; }));
    // Worked out on each call because the block moves during the test; a place needed for a later
    // comparison has to be stored.
    const auto blockOf = [&] { return itemA->mapRectToScene(QRectF(0, 0, itemA->width(), itemA->height())).toAlignedRect(); };
    const auto isBlockAt = [](const QImage& image, QPoint point, const QColor& body) {
        return sameColor(image.pixelColor(point), body, 8);
    };

    for (const bool dark : {true, false}) {
        themeSwitch.set(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
        const QImage image = grab(dark ? QStringLiteral("systemview_far_out_dark") : QStringLiteral("systemview_far_out_light"));
        const QRect block = blockOf();
        SCOPED_TRACE(dark ? "dark" : "light");
        EXPECT_TRUE(isBlockAt(image, block.center(), palette()->toolBodyColor()))
            << image.pixelColor(block.center()).name().toStdString() << " instead of "
            << palette()->toolBodyColor().name().toStdString();
        // Without this, a body colour close to the window's would let the pixel check pass on an
        // empty workspace.
        EXPECT_FALSE(sameColor(palette()->toolBodyColor(), palette()->windowColor(), 8)) << "a block shows";
    }

    // Dragged by the mouse (in the light theme), A moves by the drag measured in the content.
    // (above B: the drag raises nothing)
    a->setz(b->z() + 1);
    // Taken after A has been raised, so the comparison after the undo is about the move alone. The
    // single step expected on the stack also means that raising A adds none.
    const QJsonObject before = json();
    const QColor body = palette()->toolBodyColor();
    // Keeps the place before the drag, which the checks after the move and after the undo refer
    // to.
    const QRect block = blockOf();
    const QPoint by(30, 21);
    XTestInput::drag(window.get(), block.center(), block.center() + by);
    EXPECT_FALSE(a->selected());
    // A distance on screen is divided by the zoom to get one in the content: 30 / 0.3 = 100 and 21
    // / 0.3 = 70, so A goes from (100, 100) to about (200, 170). One screen pixel is some 3.3
    // units here, so the tolerance of 2 is less than a pixel.
    EXPECT_NEAR(a->x(), 100 + by.x() / ZOOM, 2);
    EXPECT_NEAR(a->y(), 100 + by.y() / ZOOM, 2);
    EXPECT_EQ(stack->count(), 1) << "one undo step";
    const QImage moved = grab(QStringLiteral("systemview_far_out_moved"));
    EXPECT_TRUE(isBlockAt(moved, block.center() + by, body)) << "the block is drawn where it went";
    EXPECT_TRUE(isBlockAt(moved, block.topLeft() + QPoint(block.width() - 3, 3) + by, body));
    // Looks at the old top left corner and not at the old centre: the moved block starts 30 pixels
    // further right and 21 further down, so it cannot cover this corner but may still cover the
    // centre.
    EXPECT_FALSE(isBlockAt(moved, block.topLeft() + QPoint(3, 3), body)) << "and no more where it was";
    XTestInput::moveTo(window.get(), blockOf().center());
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return a->selected(); })) << "a tap selects it";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* selectionFrame = findNamed(itemA, QStringLiteral("selectionFrame"));
        return selectionFrame && selectionFrame->isVisible();
    })) << "selected far out, A shows its frame";

    // A tap on the selected block unselects it.
    QTest::qWait(600);
    // The pause before this tap keeps the two apart: closer together they could be taken for a
    // double click, for which Qt's default interval is 400 ms.
    XTestInput::moveTo(window.get(), blockOf().center());
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a->selected(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !findNamed(itemA, QStringLiteral("selectionFrame")); }));
    // Selecting and unselecting leave nothing on the undo stack, so the undo below reaches the
    // move directly.
    EXPECT_EQ(stack->count(), 1);

    stack->undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return json() == before; })) << "the undo takes the move back";
    const QImage back = grab(QStringLiteral("systemview_far_out_moved_back"));
    EXPECT_TRUE(isBlockAt(back, block.center(), body));
    // This point lay 3 pixels inside the right edge of the moved block. That is 27 pixels to the
    // right of the block's original edge, so it shows the body colour only if the block was not
    // drawn back in its place.
    EXPECT_FALSE(isBlockAt(back, block.center() + by + QPoint(block.width() / 2 - 3, 0), body));
}
