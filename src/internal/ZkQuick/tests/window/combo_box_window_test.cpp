// The combo box as a person uses it in a real window: an editable box confirms typed text with
// Return (an activation of the current row, the popup's highlighted row left unapplied) unless the
// user moved through the list with the arrows; leaving the field activates a changed row; QML moves
// the open popup's highlight.
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "graphics/widgets/ZkQuickComboBox.h"
#include "window_scene.h"

namespace {

const char* kCombo = R"(
    ZkQuickComboBox { id: combo; objectName: "combo"; x: 10; y: 10; width: 160; height: 30; editable: true
        model: ["alpha", "beta", "gamma", "delta"]
        onActivated: (index) => win.note("activated " + index)
        contentItem: TextInput { text: combo.editText; font: combo.font; verticalAlignment: Text.AlignVCenter }
        delegate: T.ItemDelegate { width: 160; height: 24; text: modelData; highlighted: combo.highlightedIndex === index
            contentItem: Text { text: modelData }
            background: Rectangle { color: parent.highlighted ? "#3060c0" : "white" } }
        popup: T.Popup { y: combo.height; width: combo.width; implicitHeight: 100
            contentItem: ListView { clip: true; model: combo.delegateModel; currentIndex: combo.highlightedIndex } } }
    TextInput { id: other; objectName: "other"; x: 10; y: 200; width: 100; height: 20 }
)";

struct ComboScene : ZkWindowScene
{
    ComboScene() : ZkWindowScene("combo.qml", 300, 260, QByteArray(kNotes) + kCombo, "import QtQuick.Templates as T\n") {}
};

} // namespace

TEST(ComboBoxWindow, ReturnAfterTypingActivatesTheCurrentRow)
{
    ComboScene scene;
    ASSERT_TRUE(scene.window);
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 25));
    QTRY_VERIFY(scene.eval("combo.activeFocus").toBool());
    scene.takeLog();

    // QML moves the open popup's highlight (drawn on the row), and not that of a closed one
    scene.eval("combo.forceHighlightedIndex(2)");
    EXPECT_EQ(scene.eval("combo.highlightedIndex").toInt(), -1);
    scene.eval("combo.popup.open()");
    QTRY_VERIFY(scene.eval("combo.popup.opened").toBool());
    scene.eval("combo.forceHighlightedIndex(2)");
    EXPECT_EQ(scene.eval("combo.highlightedIndex").toInt(), 2);
    QTest::qWait(50);
    const QImage image = scene.window->grabWindow();
    image.save(QDir::temp().filePath(QStringLiteral("zkquick_combo_box_highlight.png")));
    EXPECT_EQ(image.pixelColor(140, 100), QColor(QStringLiteral("#3060c0"))) << "row 2 is drawn highlighted";
    EXPECT_EQ(image.pixelColor(140, 52), QColor(Qt::white)) << "row 0 is not";

    // typed text confirmed with Return: the current row (the typed one) is activated, the
    // highlighted row is not taken, and the popup closes
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(scene.window.get(), Qt::Key_Backspace);
    for (char c : {'b', 'e', 't', 'a'})
        QTest::keyClick(scene.window.get(), c);
    QTest::keyClick(scene.window.get(), Qt::Key_Return);
    EXPECT_EQ(scene.takeLog(), QStringList{QStringLiteral("activated 1")});
    EXPECT_EQ(scene.eval("combo.currentIndex").toInt(), 1);
    QTRY_VERIFY(!scene.eval("combo.popup.visible").toBool());

    // after moving with Down, Return takes the highlighted row as the base box does
    scene.eval("combo.popup.open()");
    QTRY_VERIFY(scene.eval("combo.popup.opened").toBool());
    QTest::keyClick(scene.window.get(), Qt::Key_Down);
    QTest::keyClick(scene.window.get(), Qt::Key_Return);
    EXPECT_EQ(scene.eval("combo.currentIndex").toInt(), 2);
    EXPECT_EQ(scene.takeLog(), QStringList{QStringLiteral("activated 2")});

    // typing again ends the arrows' navigation; leaving the field for another one activates the
    // row of the typed text
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(scene.window.get(), Qt::Key_Backspace);
    for (char c : {'d', 'e', 'l', 't', 'a'})
        QTest::keyClick(scene.window.get(), c);
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 210));
    QTRY_VERIFY(scene.eval("other.activeFocus").toBool());
    EXPECT_EQ(scene.eval("combo.currentIndex").toInt(), 3);
    EXPECT_EQ(scene.takeLog(), QStringList{QStringLiteral("activated 3")});
}
