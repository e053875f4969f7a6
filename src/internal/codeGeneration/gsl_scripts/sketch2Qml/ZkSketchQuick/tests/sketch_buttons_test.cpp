// Buttons: Return/Enter act as Space, focus on press, revisioned base members reachable.
#include "ZkSketchQuick.h"
#include "controls/SketchQuickButtons.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Delivers the key straight to the item, whether or not it has focus, and tells whether the item
// took it.
bool sendSketchKey(QQuickItem* item, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent event(type, key, modifiers);
    // Events start out accepted; clearing the flag makes a true result come from the handler.
    event.setAccepted(false);
    QCoreApplication::sendEvent(item, &event);
    return event.isAccepted();
}

} // namespace

TEST(SketchQuickButtons, ReturnAndEnterActAsSpace)
{
    QQuickWindow window;
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // Declared after the window, so it is destroyed first. A new button for each key also
        // means no state is left from the key before.
        SketchQuickButton button(window.contentItem());
        QList<QByteArray> order;
        QObject::connect(&button, &QQuickAbstractButton::pressed, [&] { order << "pressed"; });
        QObject::connect(&button, &QQuickAbstractButton::released, [&] { order << "released"; });
        QObject::connect(&button, &QQuickAbstractButton::clicked, [&] { order << "clicked"; });
        EXPECT_TRUE(sendSketchKey(&button, QEvent::KeyPress, key)) << key;
        EXPECT_TRUE(sendSketchKey(&button, QEvent::KeyRelease, key)) << key;
        // Compares the whole list, so a missing, repeated or misplaced signal fails, for Space as
        // the reference key too.
        EXPECT_EQ(order, (QList<QByteArray>{"pressed", "released", "clicked"})) << key;
    }

    SketchQuickCheckBox box(window.contentItem());
    sendSketchKey(&box, QEvent::KeyPress, Qt::Key_Return);
    sendSketchKey(&box, QEvent::KeyRelease, Qt::Key_Return);
    // The box starts unchecked; one press and release of Return must toggle it once.
    EXPECT_TRUE(box.isChecked());

    SketchQuickButton other(window.contentItem());
    QSignalSpy pressed(&other, &QQuickAbstractButton::pressed);
    // Control case: a key that is not mapped must be left unaccepted and press nothing.
    EXPECT_FALSE(sendSketchKey(&other, QEvent::KeyPress, Qt::Key_A));
    EXPECT_EQ(pressed.count(), 0);
}

TEST(SketchQuickButtons, FocusOnPressIsSwitchable)
{
    QQuickWindow window;
    window.resize(200, 200);
    SketchQuickRadioButton first(window.contentItem());
    SketchQuickTabButton second(window.contentItem());
    // Gives the focus a known holder, so that a later press on the second button either visibly
    // takes it or leaves it.
    first.forceActiveFocus();
    ASSERT_TRUE(first.hasActiveFocus());

    QSignalSpy changed(&second, &SketchQuickTabButton::activeFocusOnPressChanged);
    second.setactiveFocusOnPress(true); // already true
    EXPECT_EQ(changed.count(), 0);
    second.setactiveFocusOnPress(false);
    EXPECT_EQ(changed.count(), 1);
    sendSketchKey(&second, QEvent::KeyPress, Qt::Key_Space);
    sendSketchKey(&second, QEvent::KeyRelease, Qt::Key_Space);
    // With the option off, a complete press and release leaves the focus where it was.
    EXPECT_TRUE(first.hasActiveFocus());

    second.setactiveFocusOnPress(true);
    bool focusedWhenPressed = false;
    // Samples the focus inside the handler: the button must already have it when pressed is
    // emitted, which a check after the event could not show.
    QObject::connect(&second, &QQuickAbstractButton::pressed, [&] { focusedWhenPressed = second.hasActiveFocus(); });
    sendSketchKey(&second, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(focusedWhenPressed);
}

TEST(SketchQuickButtons, BaseMembersReachableFromQml)
{
    // A static initialiser runs once per process, so repeating the test does not register the
    // types again.
    static const bool registered = [] {
        ZkSketchQuick::registerTypes(true);
        return true;
    }();
    (void)registered;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // implicitIndicatorWidth (Control 2.5), containmentMask (Item 2.11), pressX (AbstractButton 2.5).
    component.setData("import ZkSketchQuick 1.0\nSketchQuickButton { property real a: implicitIndicatorWidth + pressX;"
                      " property var m: containmentMask }\n",
                      QUrl(QStringLiteral("file:///sketch_buttons_test.qml")));
    // An unknown name in the bindings would leave a property without value or stop creation; the
    // check here is that the component can be built at all.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
}
