// Overlay items paired with the attached queries of items in a real window: which overlay shows
// over which item, the nesting rule, grace periods, insets and following the target.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "graphics/misc/ZkOverlayItem.h"
#include "window_scene.h"

namespace {

struct OverlayScene : ZkWindowScene
{
    explicit OverlayScene(const QByteArray& body) : ZkWindowScene("overlays.qml", 400, 300, body) {}
    ZkOverlayItem* overlay(const char* name) { return window->findChild<ZkOverlayItem*>(QString::fromLatin1(name)); }
    QString targetOf(const char* name)
    {
        QQuickItem* target = overlay(name)->target();
        return target ? target->objectName() : QStringLiteral("-");
    }
};

const char* kNested = R"(
    Item { id: holder; x: 10; y: 10; width: 300; height: 200
        Rectangle { id: outer; objectName: "outer"; x: 20; y: 20; width: 200; height: 150
            ZkOverlayItem.group: "hover"; ZkOverlayItem.tag: "outer"
            Rectangle { id: inner; objectName: "inner"; x: 30; y: 30; width: 50; height: 40
                ZkOverlayItem.group: "hover"; ZkOverlayItem.tag: "inner" } }
        Rectangle { id: other; objectName: "other"; x: 240; y: 20; width: 40; height: 40
            ZkOverlayItem.group: "hover"; ZkOverlayItem.tag: "nothing" } }
    ZkOverlayItem { id: outerOverlay; objectName: "outerOverlay"; group: "hover"; tag: "outer"; inset: 2 }
    ZkOverlayItem { id: innerOverlay; objectName: "innerOverlay"; group: "hover"; tag: "inner" }
)";

} // namespace

TEST(OverlayItems, NestingRuleAndDisplacement)
{
    OverlayScene scene(kNested);
    ASSERT_TRUE(scene.window);
    EXPECT_FALSE(scene.overlay("outerOverlay")->isVisible());

    // the outer first, then the inner: the inner displaces the outer's overlay
    scene.eval("outer.ZkOverlayItem.visible = true");
    EXPECT_EQ(scene.targetOf("outerOverlay"), QStringLiteral("outer"));
    scene.eval("inner.ZkOverlayItem.visible = true");
    EXPECT_EQ(scene.targetOf("innerOverlay"), QStringLiteral("inner"));
    EXPECT_EQ(scene.targetOf("outerOverlay"), QStringLiteral("-"));
    // hiding the inner pairs the remaining deepest shown query again
    scene.eval("inner.ZkOverlayItem.visible = false");
    EXPECT_EQ(scene.targetOf("outerOverlay"), QStringLiteral("outer"));
    EXPECT_EQ(scene.targetOf("innerOverlay"), QStringLiteral("-"));
    scene.eval("outer.ZkOverlayItem.visible = false");

    // the inner first, then the outer: the inner keeps its pairing
    scene.eval("inner.ZkOverlayItem.visible = true; outer.ZkOverlayItem.visible = true");
    EXPECT_EQ(scene.targetOf("innerOverlay"), QStringLiteral("inner"));
    EXPECT_EQ(scene.targetOf("outerOverlay"), QStringLiteral("-"));
    scene.eval("inner.ZkOverlayItem.visible = false; outer.ZkOverlayItem.visible = false");

    // a shown query whose tag no overlay has still unpairs the others of its group
    scene.eval("outer.ZkOverlayItem.visible = true; other.ZkOverlayItem.visible = true");
    EXPECT_EQ(scene.targetOf("outerOverlay"), QStringLiteral("-"));
    EXPECT_TRUE(scene.eval("other.ZkOverlayItem.item === null").toBool());
}

TEST(OverlayItems, GeometryFollowsTheTargetWithInsets)
{
    OverlayScene scene(kNested);
    ASSERT_TRUE(scene.window);
    scene.eval("outer.ZkOverlayItem.visible = true");
    ZkOverlayItem* overlay = scene.overlay("outerOverlay");
    QTRY_VERIFY(overlay->isVisible());
    // outer at (30, 30) in the window, 200 x 150, inset 2 on every side
    EXPECT_EQ(QRectF(overlay->position(), overlay->size()), QRectF(28, 28, 204, 154));
    EXPECT_TRUE(overlay->isEnabled());

    // moving an ancestor moves the overlay after the next event-loop pass
    scene.eval("holder.x = 50");
    QTRY_COMPARE(overlay->x(), 68.0);
    // resizing an ancestor alone does not trigger an update, resizing the target does
    scene.eval("outer.width = 100");
    QTRY_COMPARE(overlay->width(), 104.0);

    // inset 4 then topInset 10 then inset 6: top stays 10; resetting top makes it 6
    overlay->setinset(4);
    overlay->settopInset(10);
    overlay->setinset(6);
    EXPECT_EQ(overlay->topInset(), 10);
    EXPECT_EQ(overlay->leftInset(), 6);
    overlay->resettopInset();
    EXPECT_EQ(overlay->topInset(), 6);
    overlay->setbottomInset(-3);
    EXPECT_EQ(overlay->bottomInset(), 0);

    // reparented into the target: it fills the target, beyond it by the insets
    overlay->setinset(0);
    overlay->setbottomInset(0);
    overlay->setreparent(true);
    QTRY_COMPARE(overlay->parentItem()->objectName(), QStringLiteral("outer"));
    QTRY_COMPARE(QRectF(overlay->position(), overlay->size()), QRectF(0, 0, 100, 150));

    // the target goes away: the overlay hides
    scene.eval("outer.ZkOverlayItem.visible = false");
    QTRY_VERIFY(!overlay->isVisible());
    EXPECT_EQ(overlay->size(), QSizeF(0, 0));
}

TEST(OverlayItems, GracePeriodAndLastRegisteredOverlay)
{
    OverlayScene scene(R"(
        Rectangle { id: target; objectName: "target"; x: 10; y: 10; width: 40; height: 40
            ZkOverlayItem.group: "g"; ZkOverlayItem.hideGracePeriod: 150 }
        ZkOverlayItem { id: first; objectName: "first"; group: "g" }
        ZkOverlayItem { id: second; objectName: "second"; group: "g" })");
    ASSERT_TRUE(scene.window);
    scene.eval("target.ZkOverlayItem.visible = true");
    EXPECT_EQ(scene.targetOf("second"), QStringLiteral("target")); // registered last
    EXPECT_EQ(scene.targetOf("first"), QStringLiteral("-"));
    scene.eval("target.ZkOverlayItem.visible = false");
    QTest::qWait(50);
    scene.eval("target.ZkOverlayItem.visible = true"); // within the grace period: never dropped
    EXPECT_EQ(scene.targetOf("second"), QStringLiteral("target"));
    scene.eval("target.ZkOverlayItem.visible = false");
    QTRY_COMPARE(scene.targetOf("second"), QStringLiteral("-"));
    scene.eval("target.ZkOverlayItem.hideGracePeriod = -5");
    EXPECT_EQ(scene.eval("target.ZkOverlayItem.hideGracePeriod").toInt(), 0);

    scene.eval("target.ZkOverlayItem.visible = true");
    delete scene.overlay("second");
    EXPECT_EQ(scene.targetOf("first"), QStringLiteral("target"));
}
