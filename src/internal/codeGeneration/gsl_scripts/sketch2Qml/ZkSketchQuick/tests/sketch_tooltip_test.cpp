// The shared tooltip: one popup per engine re-targeted between items, anchored placement,
// forced text, engines kept apart, the current item's destruction and the mouse-following
// placement kept inside the window. Headless windows (offscreen platform).
#include "ZkSketchQuick.h"
#include "sketch_test_support.h"
#include "tooltip/SketchSharedTooltip.h"

#include <QCursor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window with two items carrying tooltips (delay 0), in an engine of its own.
class TooltipScene
{
public:
    TooltipScene()
    {
        registerSketchOnce();
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import QtQuick.Window
import ZkSketchQuick
Window {
    width: 300; height: 200; visible: true
    Item { objectName: "first"; x: 100; y: 100; width: 40; height: 20
           SketchSharedTooltip.text: "first tip"; SketchSharedTooltip.delay: 0 }
    Item { objectName: "second"; x: 10; y: 150; width: 60; height: 20
           SketchSharedTooltip.text: "second tip"; SketchSharedTooltip.delay: 0 }
})",
                          QUrl(QStringLiteral("file:///tooltip_scene.qml")));
        // A failed load leaves the window null. The item helpers below search in it, so each test
        // asserts the window before calling them.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
    }
    // The style object is shared by all scenes and outlives this one, so its current item is
    // cleared first. The window then goes before its engine.
    ~TooltipScene()
    {
        SketchSharedTooltipStyle::instance()->setcurrentItem(nullptr);
        window.reset();
    }

    QQuickItem* item(const char* name) const { return window->findChild<QQuickItem*>(QLatin1String(name)); }
    // The attached object is the one the scene's QML already created for the item, so changes made
    // here act on the same tooltip.
    SketchSharedTooltipAttachedProperty* tip(const char* name) const
    {
        return qobject_cast<SketchSharedTooltipAttachedProperty*>(
            qmlAttachedPropertiesObject<SketchSharedTooltipAttachedProperty>(item(name)));
    }
    // The popup is kept in a property of the engine, which is why there is one per engine. Before
    // the first tooltip is shown the property is not set, and the result is null.
    QQuickPopup* popup() const
    {
        return qobject_cast<QQuickPopup*>(
            engine.property(SketchSharedTooltipStyle::SKETCHSHAREDTOOPTIP_QMLENGINE_HIDDEN_PROPERTY).value<QObject*>());
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST(SketchSharedTooltip, AnchoredPopupFollowsTheCurrentItem)
{
    TooltipScene scene;
    ASSERT_TRUE(scene.window);
    SketchSharedTooltipStyle* style = SketchSharedTooltipStyle::instance();
    SketchSharedTooltipAttachedProperty* first = scene.tip("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(scene.popup(), nullptr); // created on first show

    first->setvisible(true);
    EXPECT_EQ(style->currentItem(), first);
    EXPECT_TRUE(style->displayTooltipAfterDelay());
    QQuickPopup* popup = scene.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parentItem(), scene.item("first"));
    // Showing goes through a delay even when that is 0, so the popup's visibility is waited for,
    // while the style's state above is checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    // Centred above the item.
    EXPECT_NEAR(popup->x(), (40 - popup->width()) / 2, 0.5);
    // Positions are relative to the item, so a popup above it has y equal to minus its own height.
    // A popup 60 wide over the item of 40 would get x = (40 - 60) / 2 = -10.
    EXPECT_NEAR(popup->y(), -popup->height(), 0.5);
    EXPECT_GT(popup->width(), 10);

    // Bottom-right: the popup's corner at the item's bottom-right corner plus the offsets.
    first->setverticalAlignment(Qt::AlignBottom);
    first->sethorizontalAlignment(Qt::AlignRight);
    first->sethorizontalAlignmentOffset(3);
    first->setverticalAlignmentOffset(4);
    // The item is 40 by 20, so the corner plus the offsets is 40 + 3 = 43 and 20 + 4 = 24. The
    // popup is already open and has to move as the alignment changes.
    EXPECT_NEAR(popup->x(), 43, 0.5);
    EXPECT_NEAR(popup->y(), 24, 0.5);

    // A second item takes the one popup over; hiding the first afterwards changes nothing.
    SketchSharedTooltipAttachedProperty* second = scene.tip("second");
    second->setvisible(true);
    EXPECT_EQ(style->currentItem(), second);
    // The same pointer as before shows that the popup was moved to the second item and not created
    // again.
    EXPECT_EQ(scene.popup(), popup);
    EXPECT_EQ(popup->parentItem(), scene.item("second"));
    // The first tip is no longer the current one, so hiding it must not close what the second is
    // showing.
    first->setvisible(false);
    EXPECT_TRUE(style->displayTooltipAfterDelay());
    second->setvisible(false);
    EXPECT_FALSE(style->displayTooltipAfterDelay());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }));
}

TEST(SketchSharedTooltip, ForcedTextAndDelays)
{
    TooltipScene scene;
    ASSERT_TRUE(scene.window);
    SketchSharedTooltipStyle* style = SketchSharedTooltipStyle::instance();
    SketchSharedTooltipAttachedProperty* first = scene.tip("first");

    // Showing a text by call overrides the one declared in QML and, without further arguments,
    // uses a delay of 0.
    first->show(QStringLiteral("abc"));
    EXPECT_TRUE(style->useForcedValues());
    EXPECT_EQ(style->forcedValueText(), QStringLiteral("abc"));
    EXPECT_EQ(style->forcedValueDelay(), 0);
    QQuickPopup* popup = scene.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    auto* label = qobject_cast<QQuickItem*>(popup->contentItem());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("abc"));

    // A negative delay is raised to 0.
    first->show(QStringLiteral("abc"), -20);
    EXPECT_EQ(style->forcedValueDelay(), 0);
    first->hide();
    EXPECT_EQ(style->forcedValueTimeout(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }));
    EXPECT_TRUE(style->useForcedValues()); // until an item shows its own tip

    // An item showing its own tip ends the forced state, and the label that was kept from before
    // has to change from "abc" to that item's text.
    scene.tip("second")->setvisible(true);
    EXPECT_FALSE(style->useForcedValues());
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("second tip"));
}

TEST(SketchSharedTooltip, EnginesAreKeptApartAndDestructionForgetsTheItem)
{
    TooltipScene a;
    TooltipScene b;
    ASSERT_TRUE(a.window && b.window);
    SketchSharedTooltipStyle* style = SketchSharedTooltipStyle::instance();
    a.tip("first")->setvisible(true);
    b.tip("first")->setvisible(true);
    // Scene b took over as the current one in between, so the tip in a is lowered and raised again
    // to win the place back.
    a.tip("first")->setvisible(false);
    a.tip("first")->setvisible(true); // current again: b's popup must close
    ASSERT_TRUE(a.popup() && b.popup());
    // The popup's own property gives the wanted state at once; the real visibility follows through
    // the event loop and is waited for below.
    EXPECT_TRUE(a.popup()->property("tooltipVisible").toBool());
    EXPECT_FALSE(b.popup()->property("tooltipVisible").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.popup()->isVisible() && !b.popup()->isVisible(); }));
    EXPECT_FALSE(style->currentItemQmlEngineId().isEmpty());

    QSignalSpy current(style, &SketchSharedTooltipStyle::currentItemChanged);
    // Deleting the item takes its attached tooltip with it while that is current. The style must
    // forget it with one signal, clear the engine id and tell the popup in a to close.
    delete a.item("first");
    EXPECT_EQ(style->currentItem(), nullptr);
    EXPECT_TRUE(style->currentItemQmlEngineId().isEmpty());
    EXPECT_EQ(current.count(), 1);
    EXPECT_FALSE(a.popup()->property("tooltipVisible").toBool());
}

TEST(SketchSharedTooltip, FollowingPopupStaysInsideTheWindow)
{
    TooltipScene scene;
    ASSERT_TRUE(scene.window);
    SketchSharedTooltipStyle* style = SketchSharedTooltipStyle::instance();
    SketchSharedTooltipAttachedProperty* first = scene.tip("first");
    first->setverticalAlignment(Qt::AlignBottom);
    first->sethorizontalAlignment(Qt::AlignRight);
    first->setfollowMouse(true);
    first->setvisible(true);
    // The event filter exists only while a tip that follows the mouse is shown; the end of the
    // test checks that hiding the tip removes it.
    EXPECT_TRUE(style->isEventFilterInstalled());
    QQuickPopup* popup = scene.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));

    // Cursor near the right edge: the popup is mirrored to the left of the cursor and clamped.
    QCursor::setPos(scene.window->mapToGlobal(QPoint(290, 60)));
    // Some platforms ignore requests to move the cursor, and the positions below would then mean
    // nothing.
    if (scene.window->mapFromGlobal(QCursor::pos()) != QPoint(290, 60))
        GTEST_SKIP() << "this platform does not move the cursor";
    // The position is updated by a direct call, so the test does not depend on a mouse event being
    // delivered.
    style->repositionTooltip();
    // The popup's position is relative to its item at (100, 100), so it is mapped to the scene
    // before being compared with the cursor and the window's width of 300.
    const QPointF scenePos = scene.item("first")->mapToScene(popup->position());
    EXPECT_LE(scenePos.x() + popup->width(), 300.5);
    EXPECT_LT(scenePos.x(), 290);
    EXPECT_NEAR(scenePos.y(), 60, 0.5);

    first->setvisible(false);
    EXPECT_FALSE(style->isEventFilterInstalled());
}

TEST(SketchSharedTooltip, AttachedToNonItemWarns)
{
    registerSketchOnce();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport ZkSketchQuick\nQtObject { SketchSharedTooltip.text: 'x' }",
                      QUrl(QStringLiteral("file:///tooltip_nonitem.qml")));
    QStringList warnings;
    // The warning is raised while the object is being created, so the connection has to exist
    // before create() runs.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            warnings << e.description();
    });
    std::unique_ptr<QObject> object(component.create());
    // The attachment is refused with a warning, but the object itself must still be created.
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_TRUE(warnings.join(QLatin1Char('\n')).contains(QStringLiteral("SketchSharedTooltip must be attached to an Item")))
        << warnings.join(QLatin1Char('\n')).toStdString();
}
