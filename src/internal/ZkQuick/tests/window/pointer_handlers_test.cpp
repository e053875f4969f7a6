// Pointer handlers and the inner pointer events area in a real window, driven by QTest mouse,
// touch and wheel events.
#include <QPointingDevice>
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

// Drives pointer areas and handlers with synthetic mouse, wheel and touch events and checks which
// of them reacted, and in which order. The QML handlers write short lines with win.note, and the
// tests fetch them with takeLog, which also empties the log. A test therefore takes the log
// between steps, even where it ignores the content, so that the next check sees only its own
// events. Where order matters the whole list is compared, elsewhere only whether a line is
// present.
struct PointerScene : ZkWindowScene
{
    // The notes snippet goes in front of the body, whose handlers call win.note.
    explicit PointerScene(const QByteArray& body) : ZkWindowScene("pointer.qml", 200, 200, kNotes + body) {}
};

} // namespace

TEST(InnerPointerEventsArea, SeesPressesAimedAtDescendants)
{
    // The "below" area is declared first and so lies under the tested area. Inside that one,
    // "inner" covers "outer" completely and refuses its press, so that the press travels on to
    // "outer".
    PointerScene scene(R"(
        MouseArea { objectName: "below"; anchors.fill: parent; onPressed: win.note("below pressed") }
        ZkInnerPointerEventsArea {
            id: area; anchors.fill: parent
            onInnerPressStarted: (buttons, modfiers) => win.note("press started " + buttons + " " + (firstEventTarget ? firstEventTarget.objectName : "-")
                                                                + " " + scenePosition.x + " " + initialActiveFocusItemIsTextInput + " " + initialActiveFocusItemContainsPointer)
            onInnerPressEnded: (buttons, modifiers) => win.note("press ended " + buttons)
            onInnerReleaseStarted: (buttons, modfiers) => win.note("release started")
            onInnerReleaseEnded: (buttons, modifiers) => win.note("release ended")
            MouseArea { objectName: "outer"; x: 0; y: 0; width: 100; height: 100; onPressed: win.note("outer pressed")
                MouseArea { objectName: "inner"; anchors.fill: parent; onPressed: (mouse) => { win.note("inner pressed"); mouse.accepted = false } } }
            TextInput { id: input; objectName: "input"; x: 120; y: 0; width: 80; height: 30; text: "hello" }
        })");
    ASSERT_TRUE(scene.window);
    QTest::mousePress(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // the press is filtered for both mouse areas but handled once; the inner area refuses it
    EXPECT_EQ(scene.takeLog(), (QStringList{"press started 1 inner 20 false false", "inner pressed", "outer pressed", "press ended 1"}));
    // The position is valid only while the press is being handled: it is back at -1 here although
    // the button is still down.
    EXPECT_EQ(scene.eval("area.scenePosition.x").toDouble(), -1);
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(scene.takeLog(), (QStringList{"release started", "release ended"}));

    // With the focus set beforehand and the press at (130, 10) inside the input (x 120 to 200, y 0
    // to 30), both flags about the initial focus item turn true.
    scene.eval("input.forceActiveFocus()");
    QTest::mousePress(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(130, 10));
    // Only the first line matters here, and value(0) gives an empty string rather than asserting
    // if nothing was logged.
    EXPECT_EQ(scene.takeLog().value(0), QStringLiteral("press started 1 input 130 true true"));
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(130, 10));
    scene.takeLog();

    // an empty part of the area: both signals at once, the press is consumed...
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    // With no descendant under the pointer there is no target, the position stays at -1 and both
    // flags stay false, even though the input was focused earlier.
    EXPECT_EQ(scene.takeLog(), (QStringList{"press started 1 - -1 false false", "press ended 1", "release started", "release ended"}));
    // ...unless the area propagates events
    scene.eval("area.propagateEvents = true");
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_TRUE(scene.takeLog().contains(QStringLiteral("below pressed")));
}

TEST(PointerHandlers, WheelOnEitherAxis)
{
    // Both handlers sit on the same item with the same orientation, so a difference in the log
    // comes from the handler type alone.
    PointerScene scene(R"(
        Item { anchors.fill: parent
            ZkWheelHandler { orientation: Qt.Vertical; onWheel: (event) => win.note("zk wheel") }
            WheelHandler { orientation: Qt.Vertical; onWheel: (event) => win.note("qt wheel") } })");
    ASSERT_TRUE(scene.window);
    const QPointF at(50, 50);
    // no delta on either axis: not wanted by an inactive handler
    QWheelEvent none(at, scene.window->mapToGlobal(at), QPoint(), QPoint(), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the log is complete when it returns.
    QCoreApplication::sendEvent(scene.window.get(), &none);
    EXPECT_FALSE(scene.takeLog().contains(QStringLiteral("zk wheel")));
    // The angle delta of 120 on x is one notch of a usual wheel, sideways, with nothing on the
    // vertical axis that both handlers are set to.
    QWheelEvent horizontal(at, scene.window->mapToGlobal(at), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                           false);
    QCoreApplication::sendEvent(scene.window.get(), &horizontal);
    // Kept in a variable because a second takeLog would find the log already emptied.
    const QStringList log = scene.takeLog();
    EXPECT_TRUE(log.contains(QStringLiteral("zk wheel")));
    EXPECT_FALSE(log.contains(QStringLiteral("qt wheel"))); // Qt's handler wants its own axis
}

TEST(PointerHandlers, TapHandlerRecoversFromAVanishedTouchPoint)
{
    // The handlers cover the left and right half of the upper window and differ in autofix, which
    // the second one turns off.
    PointerScene scene(R"(
        Item { x: 0; y: 0; width: 100; height: 100
            ZkTapHandler { objectName: "fixing"; onTapped: win.note("fixing tapped") } }
        Item { x: 100; y: 0; width: 100; height: 100
            ZkTapHandler { objectName: "stuck"; autofix: false; onTapped: win.note("stuck tapped") } })");
    ASSERT_TRUE(scene.window);
    // Two devices are needed: the points of the first stay pressed while the second delivers
    // complete taps of its own.
    QPointingDevice* lost = QTest::createTouchDevice();
    QPointingDevice* fresh = QTest::createTouchDevice();
    // a touch point on each handler whose release never comes
    QTest::touchEvent(scene.window.get(), lost).press(1, QPoint(50, 50)).press(2, QPoint(150, 50));
    QCoreApplication::processEvents();
    scene.takeLog();
    // The sequence is sent when the temporary it returns is destroyed at the end of the statement.
    // Press and release are therefore separate statements, giving two events, while the two lost
    // points above share one.
    QTest::touchEvent(scene.window.get(), fresh).press(7, QPoint(50, 50));
    QTest::touchEvent(scene.window.get(), fresh).release(7, QPoint(50, 50));
    QTest::touchEvent(scene.window.get(), fresh).press(8, QPoint(150, 50));
    QTest::touchEvent(scene.window.get(), fresh).release(8, QPoint(150, 50));
    const QStringList log = scene.takeLog();
    EXPECT_TRUE(log.contains(QStringLiteral("fixing tapped"))) << log.join(',').toStdString();
    // The same tap has no effect on this handler, so the recovery seen on the other one is due to
    // autofix.
    EXPECT_FALSE(log.contains(QStringLiteral("stuck tapped"))) << log.join(',').toStdString();
}
