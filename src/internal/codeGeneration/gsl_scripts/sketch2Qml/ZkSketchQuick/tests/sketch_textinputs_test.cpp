// Text field and text area conventions: focus selection and cursor reset, Return leaving the
// field, Escape cancelling (flags seen by handlers during the focus loss), Tab moving focus,
// the plain-text paste as one undo step, the document's indent width and the cursor refresh.
#include "controls/SketchTextInputs.h"
#include "sketch_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TextScene
{
public:
    TextScene()
    {
        // The types must be registered before the scene's import of the module is resolved.
        registerSketchOnce();
        QQmlComponent component(&engine);
        // The two handlers record the flags at the moment the events happen, because the flags may
        // already be cleared again when C++ looks. The field keeps the value from its last focus
        // loss, while the area collects one entry per end of editing.
        component.setData(R"(import QtQuick
import QtQuick.Window
import ZkSketchQuick
Window {
    width: 300; height: 300; visible: true
    SketchTextField {
        objectName: "field"; width: 100; height: 30; text: "hello"
        property bool canceledSeenOnFocusLoss: false
        onActiveFocusChanged: if (!activeFocus) canceledSeenOnFocusLoss = isCanceled
    }
    SketchTextArea {
        objectName: "area"; y: 40; width: 200; height: 100; text: "hello world"; indentWidth: 20
        activeFocusOnTab: true
        property var cancelingSeen: []
        onEditingFinished: cancelingSeen.push(isCanceling)
        cursorDelegate: Rectangle { width: 2; color: "black" }
    }
    Rectangle { objectName: "other"; y: 200; width: 20; height: 20; activeFocusOnTab: true }
})",
                          QUrl(QStringLiteral("file:///text_scene.qml")));
        // If the scene fails to load, the window stays null and so do the three item pointers. A
        // constructor cannot end the test, so the tests assert the pointers they need before using
        // them.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (window) {
            field = window->findChild<SketchTextField*>(QStringLiteral("field"));
            area = window->findChild<SketchTextArea*>(QStringLiteral("area"));
            other = window->findChild<QQuickItem*>(QStringLiteral("other"));
            window->requestActivate();
            // Active focus and key events depend on the window being active, so the scene is not
            // ready for use before this wait is over.
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
    }

    // Members are destroyed in reverse order, so with the engine declared first the window and its
    // items go while their engine still exists.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    // The window owns the items; these pointers are valid as long as it lives.
    SketchTextField* field = nullptr;
    SketchTextArea* area = nullptr;
    QQuickItem* other = nullptr;
};

} // namespace

TEST(SketchTextField, FocusSelectsAllAndLosingItShowsTheStart)
{
    TextScene scene;
    ASSERT_TRUE(scene.field && scene.other);
    scene.field->forceActiveFocus();
    EXPECT_EQ(scene.field->selectedText(), QStringLiteral("hello"));
    scene.other->forceActiveFocus();
    EXPECT_EQ(scene.field->cursorPosition(), 0);
    // Setting a longer text without focus must not move the cursor to the end, or the field would
    // show the tail of the text.
    scene.field->setText(QStringLiteral("a longer text"));
    EXPECT_EQ(scene.field->cursorPosition(), 0);

    scene.field->setselectAllOnActiveFocus(false);
    // With select-all switched off, gaining focus must leave the cursor where it was put, here at
    // 4, and select nothing.
    scene.field->setCursorPosition(4);
    scene.field->forceActiveFocus();
    EXPECT_TRUE(scene.field->selectedText().isEmpty());
    EXPECT_EQ(scene.field->cursorPosition(), 4);
}

TEST(SketchTextField, ReturnLeavesAndEscapeCancels)
{
    // Return must emit accepted once in both modes; the setting decides only whether the field
    // then gives up focus. Each round uses a new scene, so no focus state carries over.
    for (bool leave : {true, false}) {
        TextScene scene;
        ASSERT_TRUE(scene.field);
        scene.field->setloseFocusOnCanceledOrAccepted(leave);
        scene.field->forceActiveFocus();
        QSignalSpy accepted(scene.field, &QQuickTextInput::accepted);
        QTest::keyClick(scene.window.get(), Qt::Key_Return);
        EXPECT_EQ(accepted.count(), 1) << leave;
        EXPECT_EQ(scene.field->hasActiveFocus(), !leave);
    }

    TextScene scene;
    ASSERT_TRUE(scene.field);
    scene.field->forceActiveFocus();
    QSignalSpy canceled(scene.field, &SketchTextField::isCanceledChanged);
    QTest::keyClick(scene.window.get(), Qt::Key_Escape);
    // The flag rises and falls within the one key press, which makes two signals. It reads false
    // afterwards, and the value stored by the QML handler is the evidence that it was true during
    // the focus loss.
    EXPECT_EQ(canceled.count(), 2);
    EXPECT_FALSE(scene.field->isCanceled());
    EXPECT_FALSE(scene.field->hasActiveFocus());
    EXPECT_TRUE(scene.field->property("canceledSeenOnFocusLoss").toBool());

    scene.field->setescapeToCancel(false);
    scene.field->forceActiveFocus();
    QTest::keyClick(scene.window.get(), Qt::Key_Escape);
    // The spy still holds the two signals from the first Escape, so an unchanged count means that
    // this key press did not touch the flag.
    EXPECT_EQ(canceled.count(), 2);
    EXPECT_TRUE(scene.field->hasActiveFocus());
}

TEST(SketchTextArea, TabMovesFocusUnlessSwitchedOff)
{
    TextScene scene;
    ASSERT_TRUE(scene.area && scene.other);
    scene.area->forceActiveFocus();
    scene.area->setCursorPosition(0);
    QTest::keyClick(scene.window.get(), Qt::Key_Tab);
    // With the default setting Tab must leave the text alone and move on to the other item, which
    // takes part in the tab order through activeFocusOnTab.
    EXPECT_EQ(scene.area->text(), QStringLiteral("hello world"));
    EXPECT_TRUE(scene.other->hasActiveFocus());

    scene.area->settabChangesFocus(false);
    scene.area->forceActiveFocus();
    // The cursor goes to the start so that the inserted tab character has a known place in the
    // expected text.
    scene.area->setCursorPosition(0);
    QTest::keyClick(scene.window.get(), Qt::Key_Tab);
    EXPECT_EQ(scene.area->text(), QStringLiteral("\thello world"));
}

TEST(SketchTextArea, PlainPasteReplacesTheSelectionInOneStep)
{
    TextScene scene;
    ASSERT_TRUE(scene.area);
    // The clipboard takes ownership of the data. It offers both an HTML and a plain form, so the
    // paste has a formatted version that it must pass over.
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>bold</b>"));
    mime->setText(QStringLiteral("bold"));
    QGuiApplication::clipboard()->setMimeData(mime);
    if (!QGuiApplication::clipboard()->mimeData()->hasText())
        GTEST_SKIP() << "no clipboard on this platform";
    scene.area->forceActiveFocus();
    // In "hello world" the range 6 to 11 is the word "world", so the paste has to remove a
    // selection as well as insert text.
    scene.area->select(6, 11);
    QTest::keyClick(scene.window.get(), Qt::Key_V, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(scene.area->text(), QStringLiteral("hello bold"));
    QTextDocument* doc = scene.area->textDocument()->textDocument();
    QTextCursor c(doc);
    // charFormat() describes the character before the cursor, so position 8 reads the second
    // letter of the pasted word, which starts at 6.
    c.setPosition(8);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    // One undo must bring back the old word. If removal and insertion were separate steps, it
    // would stop halfway at "hello ".
    doc->undo();
    EXPECT_EQ(scene.area->text(), QStringLiteral("hello world"));
}

TEST(SketchTextArea, EscapeCancelsTheEdit)
{
    TextScene scene;
    ASSERT_TRUE(scene.area && scene.other);
    QStringList order;
    QObject::connect(scene.area, &SketchTextArea::isCancelingChanged,
                     [&] { order << QStringLiteral("canceling=%1").arg(scene.area->isCanceling()); });
    QObject::connect(scene.area, &SketchTextArea::canceled, [&] { order << QStringLiteral("canceled"); });
    scene.area->forceActiveFocus();
    QTest::keyClick(scene.window.get(), Qt::Key_Escape);
    // The flag goes up, comes down as editing ends, and the canceled signal follows last, so a
    // handler of that signal already reads the flag as false.
    EXPECT_EQ(order, (QStringList{QStringLiteral("canceling=1"), QStringLiteral("canceling=0"), QStringLiteral("canceled")}));
    // A normal focus loss afterwards is no cancellation.
    scene.area->forceActiveFocus();
    scene.other->forceActiveFocus();
    // The first entry comes from the Escape above and the second from the ordinary focus loss, so
    // they must be true and false in that order.
    const QVariantList seen = scene.area->property("cancelingSeen").toList();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].toBool());
    EXPECT_FALSE(seen[1].toBool());

    // Without losing focus the flag stays until the next end of editing.
    scene.area->setloseFocusOnCanceledOrAccepted(false);
    scene.area->forceActiveFocus();
    // Escape now keeps the focus, so editing does not end and nothing clears the flag until the
    // other item takes the focus.
    QTest::keyClick(scene.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(scene.area->isCanceling());
    scene.other->forceActiveFocus();
    EXPECT_FALSE(scene.area->isCanceling());
}

TEST(SketchTextArea, IndentWidthAndCursorRefresh)
{
    TextScene scene;
    ASSERT_TRUE(scene.area);
    QTextDocument* doc = scene.area->textDocument()->textDocument();
    EXPECT_DOUBLE_EQ(doc->indentWidth(), 20.0); // set before completion, pushed at completion
    QSignalSpy indent(scene.area, &SketchTextArea::indentWidthChanged);
    // The difference of 1e-12 counts as equal, so no signal is sent. The step to 12 afterwards
    // must send one and reach the document.
    scene.area->setindentWidth(20.000000000001);
    EXPECT_EQ(indent.count(), 0);
    scene.area->setindentWidth(12);
    EXPECT_EQ(indent.count(), 1);
    EXPECT_DOUBLE_EQ(doc->indentWidth(), 12.0);

    scene.area->forceActiveFocus();
    scene.area->setCursorPosition(5);
    QSignalSpy rect(scene.area, &QQuickTextEdit::cursorRectangleChanged);
    // Without an argument the refresh announces the cursor rectangle even though it has not
    // changed. With false it stays silent, so the count remains 1.
    scene.area->refreshCursor();
    EXPECT_EQ(rect.count(), 1);
    scene.area->refreshCursor(false);
    EXPECT_EQ(rect.count(), 1);
    QQuickItem* cursor = nullptr;
    // The cursor made by the delegate has no object name, so it is recognised by the width of 2
    // set in the scene.
    for (QQuickItem* child : scene.area->childItems())
        if (child->width() == 2)
            cursor = child;
    ASSERT_NE(cursor, nullptr);
    // Moving the cursor item away by hand shows that even the silent refresh puts it back: its x
    // and height must match the cursor rectangle again.
    cursor->setX(-50);
    scene.area->refreshCursor(false);
    EXPECT_DOUBLE_EQ(cursor->x(), scene.area->cursorRectangle().x());
    EXPECT_DOUBLE_EQ(cursor->height(), scene.area->cursorRectangle().height());
}
