// The popup layer, popups and the tooltip component in a real window: dimming, outside taps,
// following the former parent, flipping and clamping, and the tooltip's delays.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "window_scene.h"

namespace {

// Opens and closes popups through QML expressions and checks where they are placed, which one the
// layer treats as current and what happens to clicks. An opened popup moves from its anchor into
// the layer, takes its position from the anchor's place there, and returns to the anchor when
// closed. The layer shows the colour of the current modal popup and keeps clicks from the items
// below while one is open. Animation durations are 0, so most results can be read straight after
// the call; only the tooltip test has to wait for timers.
struct PopupScene : ZkWindowScene
{
    // The layer is appended after the body, which stacks it above the items declared there, and
    // its id lets the expressions in the tests name it.
    explicit PopupScene(const QByteArray& body)
        : ZkWindowScene("popups.qml", 300, 200, body + "\nZkLayer { id: layer; anchors.fill: parent; animationDuration: 0 }")
    {
    }
};

} // namespace

TEST(PopupLayer, ModalPopupsDimAndCloseOnOutsideTaps)
{
    // The colours are written alpha first, so 80 is about half opaque. In the layer the popups
    // cover x 20 to 70 and x 120 to 170, both from y 20 to 50, which leaves (250, 180) outside
    // both.
    PopupScene scene(R"(
        MouseArea { id: below; anchors.fill: parent; property int clicks: 0; onClicked: clicks++ }
        Item { id: anchor; x: 20; y: 20; width: 10; height: 10
            ZkPopupBase { id: first; width: 50; height: 30; animationDuration: 0; layerColor: "#80ff0000" }
            ZkPopupBase { id: second; x: 100; width: 50; height: 30; animationDuration: 0; layerColor: "#800000ff" } })");
    ASSERT_TRUE(scene.window);
    EXPECT_EQ(scene.eval("layer.color").value<QColor>().alpha(), 0);
    scene.eval("first.open(); second.open()");
    EXPECT_TRUE(scene.eval("first.parent === layer && second.parent === layer && layer.currentLayerContent === second").toBool());
    // The layer takes the colour of the popup opened last as it is, without mixing in that of the
    // first.
    EXPECT_EQ(scene.eval("layer.color").value<QColor>(), QColor(QStringLiteral("#800000ff")));
    EXPECT_TRUE(scene.eval("second.activeFocus").toBool()); // modal: takes the focus

    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 180)); // outside both
    // One outside tap closes just the current popup. The one beneath stays open and becomes
    // current again, bringing back its colour.
    EXPECT_FALSE(scene.eval("second.isOpened").toBool());
    EXPECT_TRUE(scene.eval("first.isOpened").toBool());
    EXPECT_TRUE(scene.eval("second.parent === anchor").toBool());
    EXPECT_EQ(scene.eval("layer.color").value<QColor>(), QColor(QStringLiteral("#80ff0000")));
    EXPECT_EQ(scene.eval("below.clicks").toInt(), 0); // the layer swallowed the click

    scene.eval("first.dismissOnOutsideTap = false");
    // This click neither closes the popup nor reaches the area below: the count of exactly 1
    // further down would be 2 if it had got through.
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 180));
    EXPECT_TRUE(scene.eval("first.isOpened").toBool());
    scene.eval("first.close()");
    EXPECT_EQ(scene.eval("layer.color").value<QColor>().alpha(), 0);
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 180));
    EXPECT_EQ(scene.eval("below.clicks").toInt(), 1); // nothing modal: clicks reach the window again

    // Disabling the layer closes what is open, including the first popup, whose
    // dismissOnOutsideTap is still false.
    scene.eval("first.open(); second.open(); layer.enabled = false");
    EXPECT_FALSE(scene.eval("first.isOpened || second.isOpened").toBool());
    EXPECT_TRUE(scene.eval("layer.currentLayerContent === null").toBool());
}

TEST(PopupLayer, PopupFollowsItsFormerParentAndStaysInside)
{
    // The other two popups both start 25 to the right of their anchor, too far right for a layer
    // 300 wide, and only one of them may flip.
    PopupScene scene(R"(
        Item { id: holder; x: 0; y: 0; width: 300; height: 200
            Item { id: anchor; x: 50; y: 40; width: 20; height: 20
                ZkPopupBase { id: popup; x: 10; y: 5; width: 60; height: 30; isModal: false; animationDuration: 0 } } }
        Item { id: edge; x: 260; y: 100; width: 20; height: 20
            ZkPopupBase { id: flipping; x: 25; y: 0; width: 60; height: 30; isModal: false; animationDuration: 0
                          keepPopupInsideParentLayer: true; allowHorizontalFlip: true; margins: 4 } }
        Item { id: clamped; x: 280; y: 100; width: 20; height: 20
            ZkPopupBase { id: clamping; x: 25; y: 0; width: 60; height: 30; isModal: false; animationDuration: 0
                          keepPopupInsideParentLayer: true; margins: 4 } })");
    ASSERT_TRUE(scene.window);
    scene.eval("popup.open()");
    // The position is now in the layer's coordinates: anchor 50 + own 10 = 60 across, 40 + 5 = 45
    // down.
    EXPECT_EQ(scene.eval("popup.x").toDouble(), 60);
    EXPECT_EQ(scene.eval("popup.y").toDouble(), 45);
    scene.eval("holder.x = 15; anchor.y = 50");
    // 15 for the holder + 50 for the anchor + 10 = 75 across, and 50 + 5 = 55 down.
    EXPECT_EQ(scene.eval("popup.x").toDouble(), 75); // follows an ancestor and the anchor
    EXPECT_EQ(scene.eval("popup.y").toDouble(), 55);
    // Replaces the offset from the anchor, not the place in the layer: 15 + 50 + 0 = 65.
    scene.eval("popup.updatePreviousPosition(0, 0)");
    EXPECT_EQ(scene.eval("popup.x").toDouble(), 65);
    scene.eval("popup.close()");
    EXPECT_TRUE(scene.eval("popup.parent === anchor").toBool());
    EXPECT_EQ(scene.eval("popup.x").toDouble(), 0); // the saved place (the last updated one)

    // at 285 the popup would stick out on the right; flipped to the other side of its anchor:
    // anchor width 20 - 25 - 60 = -65 in the anchor, 195 in the layer
    scene.eval("flipping.open()");
    EXPECT_EQ(scene.eval("flipping.x").toDouble(), 195);
    // without flipping it is clamped to the margins: 300 - 4 - 60
    scene.eval("clamping.open()");
    // Unclamped it would start at 280 + 25 = 305, already past the layer's right edge.
    EXPECT_EQ(scene.eval("clamping.x").toDouble(), 236);
}

TEST(PopupLayer, WithoutLayerTheParentIsNull)
{
    // Uses an engine and a component of its own, because PopupScene adds a layer to its window.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport ZkQuick\nItem { id: holder\n"
                      "ZkPopupBase { id: popup; objectName: \"popup\"; animationDuration: 0 } }",
                      QUrl(QStringLiteral("file:///nolayer.qml")));
    std::unique_ptr<QQuickItem> holder(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(holder) << component.errorString().toStdString();
    // Looked up before opening and kept, as the popup has no parent item while it is open.
    auto* popup = holder->findChild<QQuickItem*>(QStringLiteral("popup"));
    QMetaObject::invokeMethod(popup, "open");
    EXPECT_EQ(popup->parentItem(), nullptr);
    EXPECT_TRUE(popup->property("isOpened").toBool());
    QMetaObject::invokeMethod(popup, "close");
    // Closing works without a layer too and hands the popup back to the item it came from.
    EXPECT_EQ(popup->parentItem(), holder.get());
}

TEST(PopupLayer, TooltipDelays)
{
    PopupScene scene(R"(
        Item { id: anchor; x: 20; y: 20; width: 10; height: 10
            ZkTooltip { id: tip; text: "hello"; delay: 80; timeout: 80; animationDuration: 0 } })");
    ASSERT_TRUE(scene.window);
    EXPECT_FALSE(scene.eval("tip.enabled || tip.isModal || tip.visible").toBool());
    // a request that ends before the delay never opens
    scene.eval("tip.tooltipVisible = true");
    // 20 ms is well below the delay of 80, and the 200 ms wait after the request ends is long
    // enough for a forgotten timer to show itself.
    QTest::qWait(20);
    scene.eval("tip.tooltipVisible = false");
    QTest::qWait(200);
    EXPECT_FALSE(scene.eval("tip.isOpened").toBool());
    // opened after the delay, inside the layer, and kept open by a request renewed in time
    scene.eval("tip.tooltipVisible = true");
    QTRY_VERIFY(scene.eval("tip.isOpened").toBool());
    EXPECT_TRUE(scene.eval("tip.visible && tip.parent === layer").toBool());
    scene.eval("tip.tooltipVisible = false");
    // The renewed request comes 20 ms into the timeout of 80. The 200 ms that follow would see the
    // tooltip closed if the pending close had not been dropped.
    QTest::qWait(20);
    scene.eval("tip.tooltipVisible = true");
    QTest::qWait(200);
    EXPECT_TRUE(scene.eval("tip.isOpened").toBool());
    // tooltipVisible is still true here, yet forceClose closes at once, without the timeout. The
    // duration checked last is still the 0 that the scene set.
    scene.eval("tip.forceClose()");
    EXPECT_FALSE(scene.eval("tip.isOpened || tip.visible").toBool());
    EXPECT_EQ(scene.eval("tip.animationDuration").toInt(), 0);
}
