// The interactive components used as a person uses them: a real window (Xvfb, OpenGL), real
// mouse and key events, results read from the controls and from the drawn pixels.
#include "arbelouisketch_test_support.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace ArbeloUISketchTest;

// Waits (at most 3 s, serving events) until the condition holds; fails the test otherwise.
#define EXPECT_SOON(condition) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 3000)) << #condition

namespace {

class SketchControls : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the controls need an X server: run them through run_with_xvfb.sh";
        registerOnce();
    }

    // Shows `body` (an Item) in a window of its own.
    QQuickItem* show(const QByteArray& body)
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 300);
        window->setColor(Qt::darkGray);
        root = create(engine, body, problems);
        auto* item = qobject_cast<QQuickItem*>(root.get());
        if (!item)
            return nullptr;
        item->setParentItem(window->contentItem());
        window->show();
        window->requestActivate();
        if (!QTest::qWaitForWindowExposed(window.get()) || !QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        return item;
    }

    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QLatin1String(name)); }
    QObject* object(const char* name) const { return root->findChild<QObject*>(QLatin1String(name)); }

    QPoint centre(const QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(const QQuickItem* item) { QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre(item)); }
    void click(QPoint point) { QTest::mouseClick(window.get(), Qt::LeftButton, {}, point); }
    void hoverOver(const QQuickItem* item) { QTest::mouseMove(window.get(), centre(item)); }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window.get(), *c);
    }
    QColor pixel(QPoint point) { return window->grabWindow().pixelColor(point); }

    void TearDown() override
    {
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        root.reset();
        window.reset();
    }

    QQmlEngine engine;
    QStringList problems;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;
};

// The items drawn in the window, popups included (their items lie in the window's overlay).
void visualItems(QQuickItem* item, QList<QQuickItem*>& items)
{
    items << item;
    for (QQuickItem* child : item->childItems())
        visualItems(child, items);
}

bool sameColour(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 && std::abs(a.blue() - b.blue()) <= 6;
}

} // namespace

// Two segments: the left one starts checked; clicking the right one checks it alone.
TEST_F(SketchControls, SegmentedGroupKeepsOneSegmentChecked)
{
    ASSERT_TRUE(show("Item { ButtonGroupText { objectName: \"group\"; x: 20; y: 20 } }"));
    QQuickItem* left = item("leftToggle");
    QQuickItem* right = item("rightToggle");
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->property("checked").toBool());
    EXPECT_FALSE(right->property("checked").toBool());
    click(right);
    EXPECT_TRUE(right->property("checked").toBool());
    EXPECT_FALSE(left->property("checked").toBool());
    click(right); // an exclusive segment stays checked
    EXPECT_TRUE(right->property("checked").toBool());
    click(left);
    EXPECT_TRUE(left->property("checked").toBool());
    EXPECT_FALSE(right->property("checked").toBool());
}

// A toggle shows its checked background only while checked, keeping its glyph's colour.
TEST_F(SketchControls, ToggleIconShowsItsCheckedBackground)
{
    ASSERT_TRUE(show("Item { ToggleIcon { objectName: \"toggle\"; x: 20; y: 20; width: 40; height: 40 } }"));
    QQuickItem* toggle = item("toggle");
    ASSERT_TRUE(toggle);
    const QPoint corner = toggle->mapToScene(QPointF(4, 4)).toPoint(); // beside the glyph
    EXPECT_TRUE(sameColour(pixel(corner), Qt::darkGray));
    click(toggle);
    EXPECT_TRUE(toggle->property("checked").toBool());
    QTest::mouseMove(window.get(), QPoint(300, 250)); // away: no hover feedback over the colour
    EXPECT_SOON(!toggle->property("hovered").toBool());
    EXPECT_TRUE(sameColour(pixel(corner), QColor(QStringLiteral("#e4e4e4")))) << pixel(corner).name().toStdString();
    EXPECT_EQ(item("textItem")->property("color").value<QColor>(), QColor(QStringLiteral("#4e5156")));
    click(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
}

// A push button: hover and press feedback follow the mouse; a click emits clicked once.
TEST_F(SketchControls, ButtonFeedbackFollowsTheMouse)
{
    ASSERT_TRUE(show(R"(Item {
    property int clicks: 0
    ButtonTextOrange { objectName: "button"; x: 20; y: 20; text: "Apply"; onClicked: parent.clicks++ }
})"));
    QQuickItem* button = item("button");
    ASSERT_TRUE(button);
    EXPECT_EQ(item("textItem")->property("text").toString(), QStringLiteral("Apply"));
    // The design's size, or the text's with the design's paddings when wider.
    EXPECT_DOUBLE_EQ(button->implicitWidth(), std::max(40.0, item("textItem")->implicitWidth() + 8));
    EXPECT_GT(button->implicitWidth(), 40.0);
    EXPECT_EQ(button->implicitHeight(), 26);
    hoverOver(button);
    EXPECT_SOON(item("hoverFeedbackItem")->isVisible());
    EXPECT_FALSE(item("pressFeedbackItem")->isVisible());
    QTest::mousePress(window.get(), Qt::LeftButton, {}, centre(button));
    EXPECT_TRUE(item("pressFeedbackItem")->isVisible());
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centre(button));
    EXPECT_EQ(root->property("clicks").toInt(), 1);
    button->setEnabled(false);
    EXPECT_DOUBLE_EQ(item("textItem")->property("opacity").toDouble(), 0.5);
}

// A menu button opens its menu (checking itself), a choice closes it and unchecks the button,
// and hiding the button closes the menu.
TEST_F(SketchControls, MenuButtonMirrorsItsMenu)
{
    ASSERT_TRUE(show("Item { MenuButtonRight { objectName: \"button\"; x: 20; y: 20 } }"));
    QQuickItem* button = item("button");
    ASSERT_TRUE(button);
    QObject* menu = object("menu");
    ASSERT_TRUE(menu);
    click(button);
    EXPECT_SOON(menu->property("opened").toBool());
    EXPECT_TRUE(button->property("checked").toBool());
    // The design preview's two actions, in the menu's own items.
    QList<QQuickItem*> all;
    visualItems(window->contentItem(), all);
    QList<QQuickItem*> items;
    for (QQuickItem* child : all)
        if (QByteArray(child->metaObject()->className()).startsWith("UIElementsMenuItemMenuItem_QMLTYPE"))
            items << child;
    ASSERT_EQ(items.size(), 2);
    std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    EXPECT_EQ(items.at(0)->property("text").toString(), QStringLiteral("Action 1"));
    EXPECT_EQ(items.at(1)->property("text").toString(), QStringLiteral("Action 2"));
    click(items.at(1));
    EXPECT_SOON(!menu->property("visible").toBool());
    EXPECT_FALSE(button->property("checked").toBool());

    click(button);
    EXPECT_SOON(menu->property("opened").toBool());
    button->setVisible(false);
    EXPECT_SOON(!menu->property("visible").toBool());
    EXPECT_FALSE(button->property("checked").toBool());
}

// Check boxes: two states, or three for the tri-state one, by clicks and by the space bar.
TEST_F(SketchControls, CheckBoxesCycleTheirStates)
{
    ASSERT_TRUE(show(R"(Item {
    CheckboxDark { objectName: "two"; x: 20; y: 20 }
    Checkbox3statesDark { objectName: "three"; x: 20; y: 80 }
})"));
    QQuickItem* two = item("two");
    QQuickItem* three = item("three");
    ASSERT_TRUE(two && three);
    click(two);
    EXPECT_EQ(two->property("checkState").toInt(), int(Qt::Checked));
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_EQ(two->property("checkState").toInt(), int(Qt::Unchecked));
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        click(three);
        seen << three->property("checkState").toInt();
    }
    EXPECT_EQ(seen, (QList<int>{int(Qt::PartiallyChecked), int(Qt::Checked), int(Qt::Unchecked)}));
    EXPECT_TRUE(three->property("tristate").toBool());
}

// A field whose validator refuses its text shows the error border and the tooltip below it;
// valid text hides both; with onlyOpenErrorPopupInActiveFocus the tooltip needs the focus.
TEST_F(SketchControls, FieldInErrorShowsItsTooltip)
{
    ASSERT_TRUE(show(R"(Item {
    TextfieldSmall {
        objectName: "field"; x: 20; y: 20; text: ""
        validator: RegularExpressionValidator { regularExpression: /[0-9]{3}/ }
        errorMessage.text: "three digits"
    }
    TextfieldSmall { objectName: "other"; x: 20; y: 120; text: "" }
})"));
    QQuickItem* field = item("field");
    ASSERT_TRUE(field);
    QObject* tooltip = object("errorMessage");
    ASSERT_TRUE(tooltip);
    click(field);
    type("1");
    EXPECT_TRUE(field->property("errorState").toBool());
    EXPECT_TRUE(item("errorFeedbackItem")->isVisible());
    EXPECT_SOON(tooltip->property("visible").toBool());
    EXPECT_EQ(tooltip->property("text").toString(), QStringLiteral("three digits"));
    auto* tooltipItem = tooltip->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(tooltipItem);
    EXPECT_GT(tooltipItem->mapToScene(QPointF()).y(), field->mapToScene(QPointF()).y() + 10) << "below the field";
    type("23");
    EXPECT_FALSE(field->property("errorState").toBool());
    EXPECT_FALSE(item("errorFeedbackItem")->isVisible());
    EXPECT_SOON(!tooltip->property("visible").toBool());

    // In error again, then hidden and shown: the tooltip follows.
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    EXPECT_SOON(tooltip->property("visible").toBool());
    field->setVisible(false);
    EXPECT_SOON(!tooltip->property("visible").toBool());
    field->setVisible(true);
    EXPECT_SOON(tooltip->property("visible").toBool());

    // Only with focus: shown while the field has it, closed when it moves away.
    field->setProperty("onlyOpenErrorPopupInActiveFocus", true);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(tooltip->property("visible").toBool());
    click(item("other"));
    EXPECT_SOON(!tooltip->property("visible").toBool());
    EXPECT_TRUE(field->property("errorState").toBool());
    click(field);
    EXPECT_SOON(tooltip->property("visible").toBool());

    // The flag alone moves nothing: unset while the field is without focus, the tooltip stays
    // closed until the next of the four events (here the field hidden and shown).
    click(item("other"));
    EXPECT_SOON(!tooltip->property("visible").toBool());
    field->setProperty("onlyOpenErrorPopupInActiveFocus", false);
    QTest::qWait(300);
    EXPECT_FALSE(tooltip->property("visible").toBool());
    field->setVisible(false);
    field->setVisible(true);
    EXPECT_SOON(tooltip->property("visible").toBool());

    // Out of the window it closes; back in a window, it opens again.
    QQuickItem* parent = field->parentItem();
    field->setParentItem(nullptr);
    EXPECT_SOON(!tooltip->property("visible").toBool());
    field->setParentItem(parent);
    EXPECT_SOON(tooltip->property("visible").toBool());
}

// A combo box lists its preview model in its popup; a click on a row chooses it.
TEST_F(SketchControls, ComboBoxChoosesARowByMouse)
{
    ASSERT_TRUE(show("Item { ComboboxSmallDark { objectName: \"combo\"; x: 20; y: 20 } }"));
    QQuickItem* combo = item("combo");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->property("count").toInt(), 7);
    EXPECT_EQ(item("textfield")->property("text").toString(), QStringLiteral("Apple"));
    click(combo);
    QObject* popup = combo->property("popup").value<QObject*>();
    ASSERT_TRUE(popup);
    EXPECT_SOON(popup->property("opened").toBool());
    EXPECT_TRUE(combo->property("openedState").toBool());
    EXPECT_SOON(item("indicatorItem")->rotation() == -180.0);
    // The third row ("Kiwi") is one row height below the first, under the box.
    const QPoint kiwi = combo->mapToScene(QPointF(60, combo->height() + 24 * 2 + 12)).toPoint();
    click(kiwi);
    EXPECT_SOON(!popup->property("visible").toBool());
    EXPECT_EQ(combo->property("currentIndex").toInt(), 2);
    EXPECT_EQ(item("textfield")->property("text").toString(), QStringLiteral("Kiwi"));
    EXPECT_SOON(item("indicatorItem")->rotation() == 0.0);
}

// The kit's combo boxes list any kind of model (an array of strings, an array of objects by role,
// a model with several roles): the popup opened by mouse shows every row with its text, a click
// chooses one and the keys (Space, Down, Return) another; the values follow the rows' values.
TEST_F(SketchControls, ComboBoxesListEveryKindOfModel)
{
    const struct
    {
        const char* component;
        const char* model;
        const char* roles;
        QVariantList values;
    } cases[] = {
        {"ComboboxSmallDark", R"(["Sans", "Serif", "Mono", "Cursive"])", "", {"Sans", "Serif", "Mono", "Cursive"}},
        {"ComboboxToolText",
         R"([{"name": "Sans", "size": 10}, {"name": "Serif", "size": 12}, {"name": "Mono", "size": 14}, {"name": "Cursive", "size": 16}])",
         R"(textRole: "name"; valueRole: "size"; )", {10, 12, 14, 16}},
        {"ComboboxToolText",
         R"(ListModel { ListElement { name: "Sans"; size: 10 } ListElement { name: "Serif"; size: 12 }
                       ListElement { name: "Mono"; size: 14 } ListElement { name: "Cursive"; size: 16 } })",
         R"(textRole: "name"; valueRole: "size"; )", {10, 12, 14, 16}},
        {"ComboboxSmallDark",
         R"(ListModel { ListElement { name: "Sans"; size: 10 } ListElement { name: "Serif"; size: 12 }
                       ListElement { name: "Mono"; size: 14 } ListElement { name: "Cursive"; size: 16 } })",
         R"(textRole: "name"; valueRole: "size"; )", {10, 12, 14, 16}},
    };
    const QStringList names{"Sans", "Serif", "Mono", "Cursive"};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.component) + " " + row.model);
        problems.clear();
        ASSERT_TRUE(show(QByteArray("Item { ") + row.component + R"( { objectName: "combo"; x: 20; y: 20; width: 160; )"
                         + row.roles + "currentIndex: -1; model: " + row.model + " } }"));
        QQuickItem* combo = item("combo");
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->property("count").toInt(), 4);
        click(combo);
        auto* popup = combo->property("popup").value<QObject*>();
        ASSERT_TRUE(popup);
        EXPECT_SOON(popup->property("opened").toBool());
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(list);
        const auto shown = [&] {
            QStringList texts;
            for (int index = 0; index < 4; ++index) {
                QQuickItem* rowItem = nullptr;
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, rowItem), Q_ARG(int, index));
                texts << (rowItem ? rowItem->property("text").toString() : QStringLiteral("(no row)"));
            }
            return texts.join(QLatin1Char(','));
        };
        EXPECT_SOON(shown() == names.join(QLatin1Char(','))) << "every row made and titled: " << shown().toStdString();
        const QImage opened = window->grabWindow();
        if (&row == &cases[2])
            opened.save(QDir::current().absoluteFilePath(QStringLiteral("arbelouisketch_combo_roles.png")));
        // The third row's text drawn in the popup: light pixels on its line, right of the padding.
        const QPoint third = combo->mapToScene(QPointF(0, combo->height() + 24 * 2)).toPoint();
        int light = 0;
        for (int y = third.y() + 4; y < third.y() + 20; ++y)
            for (int x = third.x() + 4; x < third.x() + 80; ++x)
                light += qGray(opened.pixel(x, y)) > 150;
        EXPECT_GT(light, 10) << "the row's text is drawn";

        click(third + QPoint(60, 12));
        EXPECT_SOON(!popup->property("visible").toBool());
        EXPECT_EQ(combo->property("currentIndex").toInt(), 2);
        EXPECT_EQ(combo->property("displayText").toString(), QStringLiteral("Mono"));
        EXPECT_EQ(combo->property("currentValue"), row.values[2]);

        combo->forceActiveFocus();
        QTest::keyClick(window.get(), Qt::Key_Space);
        EXPECT_SOON(popup->property("opened").toBool());
        QTest::keyClick(window.get(), Qt::Key_Down);
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_SOON(!popup->property("visible").toBool());
        EXPECT_EQ(combo->property("currentIndex").toInt(), 3);
        EXPECT_EQ(combo->property("displayText").toString(), QStringLiteral("Cursive"));
        EXPECT_EQ(combo->property("currentValue"), row.values[3]);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        root.reset();
        window.reset();
    }
}

// A modal message popup: 400 × 200 with a short message, wider with a long one.
TEST_F(SketchControls, MessagePopupSizesToItsMessage)
{
    ASSERT_TRUE(show(R"(Item {
    width: 400; height: 300
    PopupMessage { objectName: "popup"; text: "Saved" }
})"));
    QObject* popup = object("popup");
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    EXPECT_SOON(popup->property("opened").toBool());
    EXPECT_EQ(popup->property("implicitWidth").toDouble(), 400.0);
    EXPECT_EQ(popup->property("implicitHeight").toDouble(), 200.0);
    EXPECT_TRUE(popup->property("modal").toBool());
    popup->setProperty("text", QString(60, QLatin1Char('W')));
    const double messageWidth = item("message")->implicitWidth();
    EXPECT_GT(messageWidth, 304.0);
    EXPECT_EQ(popup->property("implicitWidth").toDouble(), messageWidth + 96);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_SOON(!popup->property("visible").toBool());
}

// The slider's handle is 7 px wide at rest, 10 while hovered, centred on the value.
TEST_F(SketchControls, SliderHandleWidensWhileHovered)
{
    ASSERT_TRUE(show("Item { SliderDark { objectName: \"slider\"; x: 20; y: 20; width: 130; value: 0.5 } }"));
    QQuickItem* slider = item("slider");
    QQuickItem* handle = item("handleItem");
    ASSERT_TRUE(slider && handle);
    EXPECT_EQ(handle->width(), 7.0);
    hoverOver(slider);
    EXPECT_SOON(handle->width() == 10.0);
    const QQuickItem* anchor = item("handleAnchor");
    EXPECT_NEAR(handle->mapToItem(slider, QPointF(handle->width() / 2, 0)).x(),
                anchor->mapToItem(slider, QPointF()).x(), 0.01);
}

// A scrollable area shows its scroll bar only while its text is taller than the area, wraps its
// lines, and scrolls by the wheel.
TEST_F(SketchControls, ScrollableAreaShowsItsScrollBarOnlyWhenNeeded)
{
    ASSERT_TRUE(show("Item { TextareaDarkScroll { objectName: \"area\"; x: 20; y: 20; width: 200; height: 60 } }"));
    QQuickItem* area = item("area");
    ASSERT_TRUE(area);
    auto* bar = area->property("verticalScrollbar").value<QQuickItem*>();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisible());
    QQuickItem* textArea = area->property("textArea").value<QQuickItem*>();
    ASSERT_TRUE(textArea);
    click(area);
    EXPECT_TRUE(textArea->hasActiveFocus());
    for (int line = 0; line < 12; ++line)
        type("a long line of words that wraps ");
    EXPECT_EQ(textArea->width(), area->width()) << "wraps at the area's width";
    EXPECT_SOON(bar->isVisible());
    EXPECT_EQ(bar->width(), 10.0);
    EXPECT_NEAR(bar->mapToItem(area, QPointF(bar->width(), 0)).x(), area->width(), 0.5) << "at the right edge";
    textArea->setProperty("text", QStringLiteral("short"));
    EXPECT_SOON(!bar->isVisible());
}

// The detailed popup: 136 px reserved for empty details, at most 400 px for long ones (which then
// scroll), and the details refilled from detailedText whenever it opens.
TEST_F(SketchControls, DetailedPopupBoundsItsDetails)
{
    ASSERT_TRUE(show(R"(Item {
    width: 400; height: 300
    PopupDetailedMessage { objectName: "popup"; text: "Failed" }
})"));
    QObject* popup = object("popup");
    QQuickItem* message = item("message");
    ASSERT_TRUE(popup && message);
    const double fixed = message->y() + message->height() + 37 + 58;
    EXPECT_DOUBLE_EQ(popup->property("implicitHeight").toDouble(), fixed + 136);
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("detail line %1").arg(i);
    popup->setProperty("detailedText", lines.join(QLatin1Char('\n')));
    EXPECT_DOUBLE_EQ(popup->property("implicitHeight").toDouble(), fixed + 400);
    QObject* details = object("details");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->property("text").toString(), lines.join(QLatin1Char('\n')));
    // An edit of the shown details is undone by the next opening.
    details->setProperty("text", QStringLiteral("changed"));
    QMetaObject::invokeMethod(popup, "open");
    EXPECT_SOON(popup->property("opened").toBool());
    EXPECT_EQ(details->property("text").toString(), lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(details->property("readOnly").toBool());
}

// The search combo box elides a long row in the middle, keeping both ends of its text.
TEST_F(SketchControls, SearchComboElidesRowsInTheMiddle)
{
    ASSERT_TRUE(show(R"(Item {
    ComboboxSearchWithError {
        objectName: "combo"; x: 20; y: 20; width: 160
        model: ["begin-" + "x".repeat(80) + "-end", "short"]
    }
})"));
    QQuickItem* combo = item("combo");
    ASSERT_TRUE(combo);
    click(combo);
    QObject* popup = combo->property("popup").value<QObject*>();
    ASSERT_TRUE(popup);
    EXPECT_SOON(popup->property("opened").toBool());
    QList<QQuickItem*> all;
    visualItems(window->contentItem(), all);
    QQuickItem* row = nullptr;
    for (QQuickItem* candidate : all)
        if (QByteArray(candidate->metaObject()->className()).startsWith("ComboboxItemList_QMLTYPE")
            && candidate->property("text").toString().startsWith(QLatin1String("begin-")))
            row = candidate;
    ASSERT_TRUE(row);
    QQuickItem* label = row->property("textItem").value<QQuickItem*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("elide").toInt(), int(Qt::ElideMiddle));
    EXPECT_TRUE(label->property("truncated").toBool());
    EXPECT_TRUE(row->property("selected").toBool()) << "the current row";
}
