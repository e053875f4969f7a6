// Text controls in a real window: click series (single, double, triple), the text area's indent
// width, Tab passed on to focus navigation and plain-text paste; and the click counter itself.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

#include "graphics/widgets/ZkQuickClick.h"
#include "graphics/widgets/ZkQuickTextControls.h"
#include "window_scene.h"

namespace {

// Builds a release with a timestamp of the caller's choice, so a series depends on given numbers
// and not on how quickly the test runs. No button is held any more, so the buttons argument is
// empty while the button is the left one.
std::unique_ptr<QMouseEvent> release(QPointF local, QPointF scene, quint64 timestamp)
{
    auto event = std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, local, scene, scene, Qt::LeftButton, Qt::NoButton,
                                               Qt::NoModifier);
    event->setTimestamp(timestamp);
    return event;
}

// Sends clicks straight to the window with chosen timestamps, so single, double and triple clicks
// are told apart by the numbers given.
struct TextScene : ZkWindowScene
{
    explicit TextScene(const QByteArray& body) : ZkWindowScene("text.qml", 300, 200, kNotes + body) {}
    void click(QPoint at, quint64 timestamp)
    {
        // The press carries the left button as held, the release does not, and the release comes 5
        // ms after the press.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, at, window->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            event.setTimestamp(timestamp + (type == QEvent::MouseButtonPress ? 0 : 5));
            QCoreApplication::sendEvent(window.get(), &event);
        }
    }
};

} // namespace

TEST(ClickCounter, SeriesFollowTimeDistanceAndBounds)
{
    QQuickItem item;
    item.setSize(QSizeF(100, 100));
    ZkQuickClick click;
    const quint64 interval = quint64(ZkQuickClick::clickInterval());
    // The limit is given squared, while the steps below need a length: 25 would become 5.
    const int distance = int(std::sqrt(double(ZkQuickClick::clickDistanceSquared())));
    // The last steps are 10 ms apart. An interval above 20 keeps them quick enough to belong
    // together, so only distance or bounds can end their series.
    ASSERT_GT(interval, 20u);
    struct Step {
        const char* name;
        QPointF at;
        quint64 timestamp;
        int expected;
    };
    // With an interval of 400 the first four come at 1000, 1100, 1200 and 1300 and count up; 2200
    // is 900 later and starts at 1. With a distance of 5, x = 18 is 7 away from 11 and starts
    // anew. The click outside gives 0 and ends the series: the last one hits x = 18 again 20 ms
    // after the far one, yet gives 1 and not 2.
    const Step steps[] = {
        {"first", {10, 10}, 1000, 1},
        {"quick second", {10, 10}, 1000 + interval / 4, 2},
        {"quick third", {11, 10}, 1000 + interval / 2, 3},
        {"quick fourth", {11, 10}, 1000 + interval * 3 / 4, 4},
        {"after a pause", {11, 10}, 1000 + interval * 3, 1},
        {"quick but far", {11 + double(distance) + 2, 10}, 1000 + interval * 3 + 10, 1},
        {"outside the item", {500, 10}, 1000 + interval * 3 + 20, 0},
        {"back inside, quick", {13 + double(distance), 10}, 1000 + interval * 3 + 30, 1},
    };
    for (const Step& s : steps) {
        // One counter takes all steps in turn and remembers the last click, so a step can't be
        // moved or left out without changing the results after it.
        const auto event = release(s.at, s.at, s.timestamp);
        EXPECT_EQ(click.clickNumber(event.get(), &item), s.expected) << s.name;
    }
}

TEST(TextControls, ClickSignals)
{
    TextScene scene(R"(
        ZkQuickTextField { id: field; width: 200; height: 30; text: "one two three"
            onClicked: (e) => win.note("clicked " + e.x)
            onDoubleClicked: (e) => win.note("double")
            onTripleClicked: (e) => win.note("triple") })");
    ASSERT_TRUE(scene.window);
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    quint64 t = 100000;
    // With an interval of 400 the four clicks come 50 ms apart, all in one series. The fourth adds
    // no entry to the log, since there is no signal beyond the triple click.
    for (int i = 0; i < 4; ++i, t += interval / 8)
        scene.click(QPoint(40, 15), t);
    // Far enough behind the fourth click to start a new series, so it is reported as a single
    // click again.
    scene.click(QPoint(40, 15), t + interval * 4);
    EXPECT_EQ(scene.takeLog(), (QStringList{"clicked 40", "double", "triple", "clicked 40"}));
}

TEST(TextControls, TextAreaIndentTabAndPlainPaste)
{
    TextScene scene(R"(
        ZkQuickTextArea { id: area; objectName: "area"; width: 200; height: 100; indentWidth: 17; focus: true }
        ZkQuickTextField { id: next; objectName: "next"; y: 120; width: 200; height: 30 })");
    ASSERT_TRUE(scene.window);
    auto* area = scene.window->findChild<ZkQuickTextArea*>(QStringLiteral("area"));
    auto* next = scene.window->findChild<QQuickItem*>(QStringLiteral("next"));
    ASSERT_TRUE(area && next);
    EXPECT_EQ(area->textDocument()->textDocument()->indentWidth(), 17); // set before completion
    area->setindentWidth(30);
    EXPECT_EQ(area->textDocument()->textDocument()->indentWidth(), 30);

    area->forceActiveFocus();
    QTest::keyClick(scene.window.get(), Qt::Key_Tab);
    EXPECT_EQ(area->text(), QStringLiteral("\t")); // base behaviour
    area->settabChangesFocus(true);
    QTest::keyClick(scene.window.get(), Qt::Key_Tab);
    // Still the one tab from before: the second key press moved the focus and did not reach the
    // text.
    EXPECT_EQ(area->text(), QStringLiteral("\t"));
    EXPECT_TRUE(next->hasActiveFocus());

    // The Tab above left the focus in the other field, and the paste shortcut goes to the item
    // that has it.
    area->forceActiveFocus();
    // The data offers HTML and plain text together, so the paste has a choice. The clipboard takes
    // ownership of the object, which is why it is not deleted here.
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>bold</b> words"));
    mime->setText(QStringLiteral("bold words"));
    QGuiApplication::clipboard()->setMimeData(mime);
    // The paste then replaces the tab character, so the text can be compared as a whole.
    area->selectAll();
    QTest::keyClick(scene.window.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area->text(), QStringLiteral("bold words"));
    QTextCursor cursor(area->textDocument()->textDocument());
    // charFormat() describes the character before the cursor, so position 2 asks about the "o" of
    // "bold", which the HTML makes bold.
    cursor.setPosition(2);
    EXPECT_LT(cursor.charFormat().fontWeight(), int(QFont::DemiBold)); // the bold of the HTML is not pasted
}
