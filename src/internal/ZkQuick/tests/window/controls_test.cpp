// The styled controls of "ZkQuick.Controls" in a real window: every control loads, state
// properties follow one another, the state in force picks the look, and the text, switch and
// scrolling controls behave as their users expect.
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "window_scene.h"

namespace {

struct ControlsScene : ZkWindowScene
{
    explicit ControlsScene(const QByteArray& body)
        : ZkWindowScene("controls.qml", 400, 300, body, "import ZkQuick.Controls\n")
    {
    }
    QString color(const char* js) { return eval(js).value<QColor>().name(QColor::HexArgb); }
};

} // namespace

TEST(Controls, EveryControlLoads)
{
    const char* names[] = {"ZkBaseButton", "ZkRasterBaseButton", "ZkRasterIconButton", "ZkRasterTextButton", "ZkTextButton",
                           "ZkRasterCheckBox", "ZkRasterRadioButton", "ZkRasterTextField", "ZkTextField", "ZkScrollableTextField",
                           "ZkScrollableTextArea", "ZkTextArea", "ZkRasterBaseToggleButton", "ZkRasterIconToggleButton",
                           "ZkRasterTextToggleButton", "ZkBaseToggleButton", "ZkTextToggleButton", "ZkScrollView", "ZkScrollBar",
                           "ZkSwitch"};
    QQmlEngine engine;
    for (const char* name : names) {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport ZkQuick.Controls 1.0\n") + name + " {}", QUrl(QStringLiteral("file:///one.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << name << ": " << component.errorString().toStdString();
    }
}

TEST(Controls, ButtonStatesPickTheLook)
{
    ControlsScene scene(R"(
        ZkBaseButton { id: button; x: 10; y: 10; width: 80; height: 30 }
        ZkTextToggleButton { id: toggle; x: 100; y: 10; width: 80; height: 30 }
        ZkBaseToggleButton { id: plain; uncheckedDefaultBackgroundColor: "#123456" }
        ZkBaseToggleButton { id: hovered; checkedHoveredBackgroundColor: "#ff0000"; uncheckedHoveredBackgroundColor: "#00ff00" }
        ZkRasterCheckBox { id: box; tristate: true; uncheckedDefaultIndicatorSource: "qrc:/u.png"; partiallyDefaultIndicatorSource: "qrc:/p.png" }
        ZkRasterBaseButton { id: raster })");
    ASSERT_TRUE(scene.window);
    EXPECT_EQ(scene.eval("button.stateName").toString(), QStringLiteral("default"));
    QTest::mouseMove(scene.window.get(), QPoint(40, 25));
    QTRY_COMPARE(scene.eval("button.stateName").toString(), QStringLiteral("hovered"));
    EXPECT_EQ(scene.color("button.backgroundColor"), QStringLiteral("#ff9f9f9f"));
    scene.eval("button.forceActiveFocus(Qt.TabFocusReason)");
    EXPECT_EQ(scene.eval("button.stateName").toString(), QStringLiteral("focused")); // focus wins over hover
    EXPECT_EQ(scene.eval("button.borderWidth").toReal(), 1);
    QTest::mousePress(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 25));
    EXPECT_EQ(scene.color("button.backgroundColor"), QStringLiteral("#ff212431"));
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 25));
    scene.eval("button.enabled = false");
    EXPECT_EQ(scene.eval("button.stateName").toString(), QStringLiteral("disabled"));

    EXPECT_EQ(scene.eval("toggle.text").toString(), QStringLiteral("off"));
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(140, 25));
    EXPECT_EQ(scene.eval("toggle.text").toString(), QStringLiteral("on"));

    // one colour set: both states and all sub-states alike, borders included
    for (const char* js : {"plain.checkedPressedBackgroundColor", "plain.uncheckedHoveredBorderColor", "plain.checkedDisabledBorderColor",
                           "plain.checkedDefaultBorderColor"})
        EXPECT_EQ(scene.color(js), QStringLiteral("#ff123456")) << js;
    // a hovered, pressed or disabled border follows the background of its own state; an unchecked
    // toggle's follow its default border
    EXPECT_EQ(scene.color("hovered.checkedHoveredBorderColor"), QStringLiteral("#ffff0000"));
    EXPECT_EQ(scene.color("hovered.uncheckedHoveredBorderColor"), QStringLiteral("#ffe4e4e4"));
    scene.eval("hovered.checkedPressedBackgroundColor = '#0000ff'; hovered.checkedDisabledBackgroundColor = '#00ffff'");
    EXPECT_EQ(scene.color("hovered.checkedPressedBorderColor"), QStringLiteral("#ff0000ff"));
    EXPECT_EQ(scene.color("hovered.checkedDisabledBorderColor"), QStringLiteral("#ff00ffff"));
    EXPECT_EQ(scene.color("button.hoveredBorderColor"), QStringLiteral("#ff9f9f9f"));
    EXPECT_EQ(scene.color("button.pressedBorderColor"), QStringLiteral("#ff212431"));
    scene.eval("button.disabledBackgroundColor = '#445566'");
    EXPECT_EQ(scene.color("button.borderColor"), QStringLiteral("#ff445566")); // the button is disabled
    EXPECT_EQ(scene.color("button.focusedBorderColor"), QStringLiteral("#ff000000"));

    // a partially checked box uses the partially properties
    scene.eval("box.checkState = Qt.PartiallyChecked");
    EXPECT_EQ(scene.eval("box.indicatorSource").toUrl(), QUrl(QStringLiteral("qrc:/p.png")));
    scene.eval("box.partiallyDefaultIndicatorSource = box.uncheckedDefaultIndicatorSource");
    EXPECT_EQ(scene.eval("box.text").toString(), QStringLiteral("CheckBox"));
    // its text, colour and alignments are the default or the disabled ones: hovering and pressing
    // change only the indicator; its label is elided at the right on one line
    for (const char* js : {"box.partiallyHoveredText", "box.partiallyPressedTextColor", "box.checkedHoveredTextHorizontalAlignment",
                           "box.uncheckedPressedTextVerticalAlignment"})
        EXPECT_TRUE(scene.eval(QByteArray(js) + " === undefined").toBool()) << js;
    EXPECT_EQ(scene.eval("box.contentItem.elide").toInt(), int(Qt::ElideRight));
    EXPECT_EQ(scene.eval("box.contentItem.wrapMode").toInt(), 0); // Text.NoWrap
    scene.eval("box.partiallyDefaultTextColor = '#00ff00'; box.partiallyPressedIndicatorSource = 'qrc:/down.png'");
    scene.eval("box.x = 200; box.y = 100; box.width = 120; box.height = 30");
    QTest::mouseMove(scene.window.get(), QPoint(260, 115));
    QTRY_VERIFY(scene.eval("box.hovered").toBool());
    QTest::mousePress(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(260, 115));
    EXPECT_EQ(scene.eval("box.indicatorSource").toUrl(), QUrl(QStringLiteral("qrc:/down.png")));
    EXPECT_EQ(scene.color("box.textColor"), QStringLiteral("#ff00ff00"));
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(260, 115));
    QTest::mouseMove(scene.window.get(), QPoint(390, 290));
    scene.eval("box.checkState = Qt.Checked; box.checkedDisabledText = 'unavailable'; box.enabled = false");
    EXPECT_EQ(scene.eval("box.text").toString(), QStringLiteral("unavailable"));
    // raster push buttons have no focused state
    scene.eval("raster.forceActiveFocus(Qt.TabFocusReason)");
    EXPECT_EQ(scene.eval("raster.stateName").toString(), QStringLiteral("default"));
}

TEST(Controls, SwitchGeometry)
{
    ControlsScene scene(R"(ZkSwitch { id: toggle; height: 24; checked: true })");
    ASSERT_TRUE(scene.window);
    auto* indicator = scene.window->findChild<QQuickItem*>(QStringLiteral("indicator"));
    auto* track = scene.window->findChild<QQuickItem*>(QStringLiteral("track"));
    auto* knob = scene.window->findChild<QQuickItem*>(QStringLiteral("knob"));
    ASSERT_TRUE(indicator && track && knob);
    EXPECT_EQ(indicator->width(), 40);
    EXPECT_EQ(track->y(), 5);
    EXPECT_EQ(track->height(), 14);
    EXPECT_EQ(track->x(), 3 + 7);
    EXPECT_EQ(knob->width(), 18);
    auto* left = scene.window->findChild<QQuickItem*>(QStringLiteral("leftPart"));
    EXPECT_EQ(left->property("color").value<QColor>(), QColor(QStringLiteral("#F9BA31")));
}

// A checked switch in a mirrored layout: its knob at the left, amber from the knob to the right
// edge, and its label (Qt Quick Controls' check label) on the left of the indicator, in the colour
// of its state. It has no cursor property of its own and leaves hovering as its parents set it.
TEST(Controls, MirroredSwitchAndItsLabel)
{
    ControlsScene scene(R"(
        color: "white"
        ZkSwitch { id: toggle; x: 20; y: 20; width: 140; height: 24; checked: true; text: "Wrap lines"
            LayoutMirroring.enabled: true; defaultTextColor: "black"; pressedTextColor: "blue"; disabledTextColor: "grey" }
        ZkScrollView { hoverEnabled: false; y: 100; width: 100; height: 40; ZkSwitch { id: inner } })");
    ASSERT_TRUE(scene.window);
    QTest::qWait(300); // the knob's first move
    EXPECT_EQ(scene.eval("toggle.visualPosition").toReal(), 0);
    EXPECT_TRUE(scene.eval("toggle.contentItem.toString()").toString().startsWith(QLatin1String("QQuickCheckLabel")));
    EXPECT_EQ(scene.eval("toggle.contentItem.rightPadding").toReal(), 40 + 6);
    EXPECT_EQ(scene.eval("toggle.contentItem.leftPadding").toReal(), 0);
    EXPECT_EQ(scene.color("toggle.contentItem.color"), QStringLiteral("#ff000000"));
    EXPECT_TRUE(scene.eval("toggle.cursorShape === undefined").toBool());
    EXPECT_FALSE(scene.eval("inner.hoverEnabled").toBool());
    scene.eval("toggle.enabled = false");
    EXPECT_EQ(scene.color("toggle.contentItem.color"), QStringLiteral("#ff808080"));
    scene.eval("toggle.enabled = true");
    QTest::mousePress(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 32));
    EXPECT_EQ(scene.color("toggle.contentItem.color"), QStringLiteral("#ff0000ff"));
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 32));
    QTRY_VERIFY(!scene.eval("toggle.checked").toBool());
    scene.eval("toggle.checked = true");
    QTest::qWait(300);

    // The indicator lies at the right padding: x 120 to 160, its track from 130 to 150, y 25 to 39.
    const QImage image = scene.window->grabWindow();
    image.save(QDir::temp().filePath(QStringLiteral("zkquick_mirrored_switch.png")));
    const auto amber = [&image](int x) {
        const QColor c = image.pixelColor(x, 32);
        return c.red() > 200 && c.green() > 150 && c.green() < 210 && c.blue() < 100;
    };
    EXPECT_TRUE(amber(146)) << "between the knob and the right edge";
    // The knob (18 px, white) is centred at the track's start.
    for (const int x : {124, 130, 136})
        EXPECT_GT(qGray(image.pixel(x, 32)), 230) << x;
    // The label's text is drawn left of the indicator.
    int dark = 0;
    for (int x = 20; x < 114; ++x)
        for (int y = 20; y < 44; ++y)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);
}

TEST(Controls, TextInputs)
{
    ControlsScene scene(R"(
        ZkTextField { id: field; objectName: "field"; text: "select me"; selectAllOnActiveFocus: true }
        ZkTextArea { id: area; y: 40; width: 200; height: 60; maximumLength: 5 }
        ZkTextArea { id: closed; y: 110; maximumLength: 0 }
        ZkScrollableTextField { id: scrolling; y: 200; hoveredBackgroundColor: "#336699" })");
    ASSERT_TRUE(scene.window);
    // each state's border follows the background of that state
    scene.eval("field.hoveredBackgroundColor = '#112233'; area.disabledBackgroundColor = '#445566'");
    const std::pair<const char*, const char*> borders[] = {
        {"field.focusedBorderColor", "#ffffffff"},     {"field.hoveredBorderColor", "#ff112233"},
        {"scrolling.hoveredBorderColor", "#ff336699"}, {"area.disabledBorderColor", "#ff445566"},
        {"area.focusedBorderColor", "#ffffffff"},
    };
    for (const auto& [js, expected] : borders)
        EXPECT_EQ(scene.color(js), QString::fromLatin1(expected)) << js;
    scene.eval("field.forceActiveFocus(Qt.TabFocusReason)");
    EXPECT_EQ(scene.eval("field.selectedText").toString(), QStringLiteral("select me"));
    EXPECT_FALSE(scene.eval("field.edited").toBool());
    QTest::keyClick(scene.window.get(), Qt::Key_A);
    EXPECT_TRUE(scene.eval("field.edited").toBool());
    QTest::keyClick(scene.window.get(), Qt::Key_Return);
    EXPECT_FALSE(scene.eval("field.activeFocus").toBool());

    scene.eval("area.text = 'eleven char'");
    EXPECT_EQ(scene.eval("area.text").toString(), QStringLiteral("eleve"));
    EXPECT_FALSE(scene.eval("closed.enabled").toBool());
}

// Without wrapping, a scrollable area keeps the area's own width rule: as wide as its placeholder
// while empty, which is drawn whole and can be scrolled to its end, and as its text once written;
// wrapping, it is as wide as the view.
TEST(Controls, ScrollableTextAreaWidthHoldsItsPlaceholderAndText)
{
    ControlsScene scene(R"(
        color: "white"
        ZkScrollableTextArea { id: notes; width: 200; height: 60; wrapMode: TextEdit.NoWrap
            placeholderText: "Notes about this agent, what it does and who runs it"; placeholderTextColor: "black" }
        Text { id: reference; visible: false; text: notes.placeholderText; font: notes.placeholderTextFont }
        ZkScrollableTextArea { id: wrapping; y: 100; width: 300; height: 60 })");
    ASSERT_TRUE(scene.window);
    const double placeholderWidth = scene.eval("reference.implicitWidth").toReal();
    const double paddings = scene.eval("notes.leftPaddingText + notes.rightPaddingText").toReal();
    ASSERT_GT(placeholderWidth, 250);
    EXPECT_GE(scene.eval("notes.textArea.width").toReal(), placeholderWidth + paddings - 0.5);
    EXPECT_GE(scene.eval("notes.contentWidth").toReal(), placeholderWidth + paddings - 0.5);
    // Scrolled to its end, the view shows the placeholder's last word ("it", dark pixels just
    // left of its right padding), not an ellipsis at the view's edge followed by nothing.
    scene.eval("notes.contentItem.contentX = notes.contentWidth - notes.availableWidth");
    QTest::qWait(50);
    const QImage image = scene.window->grabWindow();
    const int right = int(200 - scene.eval("notes.rightPaddingText").toReal());
    int dark = 0;
    for (int x = right - 12; x < right; ++x)
        for (int y = 0; y < 40; ++y)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10) << "the end of the placeholder is not drawn";
    image.save(QDir::temp().filePath(QStringLiteral("zkquick_scrollable_text_area_placeholder.png")));
    scene.eval("notes.text = 'a much longer line of notes than its placeholder holds, written by its user'");
    EXPECT_GT(scene.eval("notes.textArea.width").toReal(), placeholderWidth + paddings);
    EXPECT_EQ(scene.eval("wrapping.textArea.width").toReal(), 300);
}

TEST(Controls, ScrollBarsAndViews)
{
    ControlsScene scene(R"(
        ZkScrollView { id: view; width: 200; height: 240; padding: 0
            Rectangle { id: content; width: 100; height: 100 } })");
    ASSERT_TRUE(scene.window);
    EXPECT_NEAR(scene.eval("view.verticalScrollBar.minimumSize").toReal(), 0.1, 1e-9);
    // content that fits: the handle stays hidden on a desktop platform
    EXPECT_EQ(scene.eval("view.verticalScrollBar.contentItem.opacity").toReal(), 0);
    scene.eval("content.height = 480; view.contentHeight = 480");
    QTRY_COMPARE(scene.eval("view.verticalScrollBar.contentItem.opacity").toReal(), 0.6);
}

// A one-line scrollable field holding three wrapped lines, typed into and walked with the arrow
// keys as its user does: the line of the cursor stays in the view, Up and Down move a line, Shift
// with Down extends the selection by a line; the release of a click on it is passed on.
TEST(Controls, ScrollableTextFieldKeepsTheCursorInSight)
{
    ControlsScene scene(QByteArray(ZkWindowScene::kNotes) + R"(
        color: "white"
        // two words a line: wide enough for "aaaa bbbb" beside its paddings and scroll bar, not for a third word
        TextMetrics { id: twoWords; font: field.textField.font; text: "aaaa bbbb" }
        ZkScrollableTextField { id: field; x: 10; y: 10; width: Math.ceil(twoWords.advanceWidth * 1.2) + 17; height: 25
            defaultTextColor: "black"
            onReleased: (event) => win.note("released " + event.button) })");
    ASSERT_TRUE(scene.window);
    const auto contentY = [&scene]() { return scene.eval("field.contentItem.contentY").toReal(); };
    // The cursor rectangle lies inside the view, paddings included.
    const auto cursorInSight = [&scene, &contentY]() {
        const QRectF cursor = scene.eval("field.textField.cursorRectangle").toRectF();
        const double top = contentY() + scene.eval("field.textField.topPadding").toReal();
        const double bottom = contentY() + scene.eval("field.availableHeight").toReal()
            - scene.eval("field.textField.bottomPadding").toReal();
        return cursor.top() >= top - 0.5 && cursor.bottom() <= bottom + 0.5;
    };

    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    EXPECT_EQ(scene.takeLog(), QStringList{QStringLiteral("released 1")});
    ASSERT_TRUE(scene.eval("field.textField.activeFocus").toBool());
    for (const char c : QByteArray("aaaa bbbb cccc dddd eeee ffff"))
        QTest::keyClick(scene.window.get(), c);
    ASSERT_EQ(scene.eval("field.text").toString(), QStringLiteral("aaaa bbbb cccc dddd eeee ffff"));
    const double lineHeight = scene.eval("field.textField.cursorRectangle.height").toReal();
    ASSERT_EQ(qRound(scene.eval("field.textField.contentHeight").toReal() / lineHeight), 3);
    EXPECT_GT(contentY(), lineHeight); // scrolled down to the third line
    EXPECT_TRUE(cursorInSight());

    // What the field shows on the screen: its text, dark on the light field.
    const QRect fieldArea(10, 10, scene.eval("field.width").toInt(), 25);
    const auto grabField = [&scene, &fieldArea](const char* name) {
        const QImage image = scene.window->grabWindow();
        image.save(QDir::temp().filePath(QString::fromLatin1(name)));
        return image.copy(fieldArea);
    };
    const auto darkPixels = [](const QImage& image) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    const QImage lastLine = grabField("zkquick_scrollable_text_field_last_line.png");
    EXPECT_GT(darkPixels(lastLine), 20) << "no text drawn in the field";

    const int end = scene.eval("field.cursorPosition").toInt();
    QTest::keyClick(scene.window.get(), Qt::Key_Up);
    const int middle = scene.eval("field.cursorPosition").toInt();
    EXPECT_LT(middle, end);
    EXPECT_EQ(scene.eval("field.selectedText").toString(), QString());
    EXPECT_TRUE(cursorInSight());
    QTest::keyClick(scene.window.get(), Qt::Key_Up);
    const int first = scene.eval("field.cursorPosition").toInt();
    EXPECT_LT(first, middle);
    EXPECT_NEAR(contentY(), 0, 0.5); // back at the first line
    EXPECT_TRUE(cursorInSight());
    // The screen shows another line than before.
    const QImage firstLine = grabField("zkquick_scrollable_text_field_first_line.png");
    EXPECT_GT(darkPixels(firstLine), 20) << "no text drawn in the field";
    EXPECT_NE(firstLine, lastLine);
    QTest::keyClick(scene.window.get(), Qt::Key_Down);
    EXPECT_EQ(scene.eval("field.cursorPosition").toInt(), middle);
    EXPECT_TRUE(cursorInSight());

    // Shift+Down from the first line: the selection runs from there to the line below.
    QTest::keyClick(scene.window.get(), Qt::Key_Up);
    QTest::keyClick(scene.window.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(scene.eval("field.selectionStart").toInt(), first);
    EXPECT_EQ(scene.eval("field.selectionEnd").toInt(), middle);
    QTest::keyClick(scene.window.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(scene.eval("field.selectionStart").toInt(), first);
    EXPECT_EQ(scene.eval("field.selectionEnd").toInt(), end);
    EXPECT_EQ(scene.eval("field.text").toString(), QStringLiteral("aaaa bbbb cccc dddd eeee ffff"));
}

// A bar told to show only while active: hidden over content that does not fit until the wheel
// scrolls the view, at 0.6 while it moves, then kept 450 ms after the move before fading out.
TEST(Controls, ScrollBarShownOnlyWhileActive)
{
    ControlsScene scene(QByteArray(ZkWindowScene::kNotes) + R"(
        ZkScrollView { id: view; width: 200; height: 240; padding: 0; contentHeight: 480
            verticalScrollBar.onlyShowWhenActive: true
            Rectangle { width: 100; height: 480; color: "steelblue" } }
        Connections { target: view.verticalScrollBar
            function onActiveChanged() { if (!view.verticalScrollBar.active) win.note("inactive " + Date.now()) } }
        Connections { target: view.verticalScrollBar.contentItem
            function onOpacityChanged() { if (view.verticalScrollBar.contentItem.opacity < 0.6) win.note("fading " + Date.now()) } })");
    ASSERT_TRUE(scene.window);
    const auto opacity = [&scene]() { return scene.eval("view.verticalScrollBar.contentItem.opacity").toReal(); };
    ASSERT_NEAR(scene.eval("view.verticalScrollBar.size").toReal(), 0.5, 1e-9);
    QTest::qWait(100);
    EXPECT_EQ(opacity(), 0);

    const QPointF at(100, 120);
    QWheelEvent wheel(at, scene.window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scene.window.get(), &wheel);
    QTRY_COMPARE(opacity(), 0.6);
    QTRY_VERIFY(scene.eval("view.contentItem.contentY").toReal() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(opacity(), 0.0, 5000);

    // The fade began no earlier than 450 ms after the bar last went inactive before it.
    qint64 inactive = -1;
    qint64 fading = -1;
    for (const QString& note : scene.takeLog()) {
        const qint64 time = note.section(QLatin1Char(' '), 1).toLongLong();
        if (note.startsWith(QLatin1String("inactive")) && fading < 0)
            inactive = time;
        else if (note.startsWith(QLatin1String("fading")) && fading < 0)
            fading = time;
    }
    ASSERT_GE(inactive, 0);
    ASSERT_GE(fading, 0);
    EXPECT_GE(fading - inactive, 440);
}
