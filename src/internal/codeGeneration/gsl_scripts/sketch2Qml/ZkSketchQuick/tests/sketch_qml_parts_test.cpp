// The control parts of "ZkSketchQuick.Controls.impl" and the legacy controls: which look or
// symbol a part selects for each state of its control, when a part is shown at all, and how the
// legacy buttons take their looks.
#include "sketch_test_support.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickcontrol_p.h>
#include <QtQuickTemplates2/private/qquickicon_p.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Creates `body` with QtQuick, the controls (C) and the parts (I) imported; collects errors and
// warnings.
std::unique_ptr<QObject> createParts(QQmlEngine& engine, const QByteArray& body, QStringList& problems)
{
    // The lambda keeps a reference to the caller's list and stays connected after this function
    // returns, so warnings raised by later state changes are appended there too. The list must
    // therefore be alive whenever the engine can still warn.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            problems << e.toString();
    });
    SketchWarningCapture warnings;
    QQmlComponent component(&engine);
    // The body must hold exactly one root object, since it is appended straight after the imports.
    // The URL only names the document in messages and serves as the base for relative paths; no
    // such file has to exist.
    component.setData("import QtQuick\nimport ZkSketchQuick 1.0\nimport ZkSketchQuick.Controls 1.0 as C\n"
                      "import ZkSketchQuick.Controls.impl 1.0 as I\n" + body,
                      QUrl(QStringLiteral("file:///sketch_parts.qml")));
    // The caller owns the created tree. The component is a local and is gone on return, while the
    // engine has to outlive the tree because its bindings are evaluated there.
    std::unique_ptr<QObject> object(component.create());
    // A null result is reported through the list as well, so that a caller's failed assertion can
    // print the reason.
    if (!object)
        problems << component.errorString();
    problems << warnings.messages();
    return object;
}

// Finds an object through an alias property of the root, because QML ids cannot be looked up from
// C++. A name without such an alias gives an invalid variant and so null, which means every object
// a test wants to reach needs its alias line in the QML.
QObject* partChild(const std::unique_ptr<QObject>& root, const char* name)
{
    return root->property(name).value<QObject*>();
}

// Also gives null when the object exists but is not a visual item.
QQuickItem* partItem(const std::unique_ptr<QObject>& root, const char* name)
{
    return qobject_cast<QQuickItem*>(partChild(root, name));
}

// One state of a control: hovered, down, enabled, and checked (a bool) or a check state (an int).
struct ControlState
{
    // The defaults describe a control at rest, so a case names only what differs from that: {} is
    // idle and enabled, {.down = true} is pressed and enabled.
    bool hovered = false;
    bool down = false;
    bool enabled = true;
    // An invalid variant means that the check state is left as it is, which also suits controls
    // that have none.
    QVariant checked = QVariant();
};

// Puts a control into a state without real input events. Hover, down and enabled are written on
// every call, so nothing of them carries over from the previous case, whereas checked persists
// until a state names it. A failed assertion here leaves only this helper, not the calling test.
void applyState(QObject* control, const ControlState& state)
{
    auto* quickControl = qobject_cast<QQuickControl*>(control);
    ASSERT_NE(quickControl, nullptr);
    // The hovered property is read-only from QML, so the setter of the private control class is
    // used instead of setProperty.
    quickControl->setHovered(state.hovered);
    control->setProperty("down", state.down);
    control->setProperty("enabled", state.enabled);
    // The variant's type picks the property: true is a bool and goes to "checked", while
    // int(Qt::PartiallyChecked) is an int and goes to "checkState". Passing the bare enum value
    // would lose this clear distinction, so callers cast it.
    if (state.checked.isValid())
        control->setProperty(state.checked.typeId() == QMetaType::Bool ? "checked" : "checkState", state.checked);
}

// The symbol instance holding an override item is the item's parent; the symbol shows when both
// are visible.
bool symbolShown(QObject* overrideItem)
{
    // isVisible is the effective visibility, so a hidden ancestor further up makes the symbol
    // count as hidden too. A null or non-visual argument, or an item without a parent, gives
    // false.
    auto* quick = qobject_cast<QQuickItem*>(overrideItem);
    return quick && quick->parentItem() && quick->parentItem()->isVisible();
}

std::string joined(const QStringList& problems)
{
    return problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(SketchQmlParts, ButtonBackgroundsNeedAControlAndFollowFlatness)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // Both backgrounds share one look and differ only in having a control, so whatever differs in
    // their visibility comes from the control and not from a missing look.
    auto root = createParts(engine, R"(Item {
    property alias loose: loose
    property alias flatBackground: flatBackground
    property alias button: button
    C.RectangleData { id: look }
    C.SketchButton { id: button; flat: true }
    I.SketchButtonMaterialBackground { id: loose; defaultBackground: look }
    I.SketchButtonMaterialBackground { id: flatBackground; control: button; defaultBackground: look }
})",
                            problems);
    ASSERT_TRUE(root) << joined(problems);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems);
    EXPECT_FALSE(partItem(root, "loose")->isVisible());

    QObject* button = partChild(root, "button");
    QQuickItem* background = partItem(root, "flatBackground");
    // While the button is flat, its background is hidden only at rest; hovering, pressing and
    // disabling each bring it up.
    const struct
    {
        ControlState state;
        bool visible;
    } cases[] = {
        {{}, false},
        {{.hovered = true}, true},
        {{.down = true}, true},
        {{.enabled = false}, true},
    };
    for (const auto& c : cases) {
        applyState(button, c.state);
        EXPECT_EQ(background->isVisible(), c.visible) << c.state.hovered << c.state.down << c.state.enabled;
    }
    // The loop ends with a disabled button, so the empty state is applied to get back to rest.
    // There the background was hidden while flat, and now it has to show.
    button->setProperty("flat", false);
    applyState(button, {});
    EXPECT_TRUE(background->isVisible());
}

// Checked states fall back to the checked default look; the radio button's background takes the
// unchecked look of the same state first, the tab button's does not.
TEST(SketchQmlParts, CheckableBackgroundsFallBackByState)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // Only the two default looks are assigned to the backgrounds at first. The hover look is
    // created but left unattached, so that the first round can test pure fallback and the hovered
    // look can be added afterwards.
    auto root = createParts(engine, R"(Item {
    property alias radio: radio
    property alias tab: tab
    property alias radioBackground: radioBackground
    property alias tabBackground: tabBackground
    property alias plainLook: plainLook
    property alias checkedLook: checkedLook
    property alias hoverLook: hoverLook
    C.RectangleData { id: plainLook }
    C.RectangleData { id: checkedLook }
    C.RectangleData { id: hoverLook }
    C.SketchRadioButton { id: radio }
    C.SketchTabButton { id: tab }
    I.SketchRadioButtonMaterialBackground { id: radioBackground; control: radio
        defaultBackground: plainLook; checkedDefaultBackground: checkedLook }
    I.SketchTabButtonMaterialBackground { id: tabBackground; control: tab
        defaultBackground: plainLook; checkedDefaultBackground: checkedLook }
})",
                            problems);
    ASSERT_TRUE(root) << joined(problems);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems);
    QObject* plain = partChild(root, "plainLook");
    QObject* checked = partChild(root, "checkedLook");
    QObject* hover = partChild(root, "hoverLook");
    // Reads partData anew on each call, since the selected look changes with every applied state.
    auto lookOf = [&](const char* part) { return partChild(root, part)->property("partData").value<QObject*>(); };

    const ControlState states[] = {{}, {.hovered = true}, {.down = true}, {.enabled = false}};
    const struct
    {
        const char* control;
        const char* part;
    } parts[] = {{"radio", "radioBackground"}, {"tab", "tabBackground"}};
    for (const auto& p : parts) {
        // With no look for hovered, down or disabled, all four states have to end at a default
        // look: the checked one when on, the plain one when off. Both copies keep the interaction
        // flags and differ only in checked.
        for (const ControlState& state : states) {
            ControlState on = state;
            on.checked = true;
            applyState(partChild(root, p.control), on);
            EXPECT_EQ(lookOf(p.part), checked) << p.control << " checked " << state.hovered << state.down << state.enabled;
            ControlState off = state;
            off.checked = false;
            applyState(partChild(root, p.control), off);
            EXPECT_EQ(lookOf(p.part), plain) << p.control << " unchecked " << state.hovered << state.down << state.enabled;
        }
        // Set only after this part has been through all its states, because a hovered look would
        // change the results expected above.
        partChild(root, p.part)->setProperty("hoveredBackground", QVariant::fromValue(hover));
    }
    applyState(partChild(root, "radio"), {.hovered = true, .checked = true});
    applyState(partChild(root, "tab"), {.hovered = true, .checked = true});
    EXPECT_EQ(lookOf("radioBackground"), hover);
    // The tab button is hovered and checked but has no checked look for hovering. It goes to the
    // checked default look and passes over the hovered one it now has.
    EXPECT_EQ(lookOf("tabBackground"), checked);
    // Unchecking the same hovered tab button selects the hover look, which shows that the look was
    // really attached and that the checked state alone kept it from being used.
    applyState(partChild(root, "tab"), {.hovered = true, .checked = false});
    EXPECT_EQ(lookOf("tabBackground"), hover);
}

TEST(SketchQmlParts, CheckBoxTextAndFeedbackFollowTheCheckState)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // The text part gets no look for the partial state, and the feedback part gets looks for
    // nothing but the partial state. The cases below can thus tell a fallback from having nothing
    // to show.
    auto root = createParts(engine, R"(Item {
    property alias box: box
    property alias text: text
    property alias feedback: feedback
    property alias plainText: plainText
    property alias checkedText: checkedText
    property alias partialDisabled: partialDisabled
    property alias partialDefault: partialDefault
    C.TextData { id: plainText; text: "off" }
    C.TextData { id: checkedText; text: "on" }
    C.RectangleData { id: partialDisabled }
    C.RectangleData { id: partialDefault }
    C.SketchCheckBox { id: box; tristate: true }
    I.SketchCheckBoxText { id: text; control: box; defaultText: plainText; checkedDefaultText: checkedText }
    I.SketchCheckBoxMaterialFeedbackBackground { id: feedback; control: box
        partiallyCheckedDisabledBackground: partialDisabled; partiallyCheckedDefaultBackground: partialDefault }
})",
                            problems);
    ASSERT_TRUE(root) << joined(problems);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems);
    QObject* box = partChild(root, "box");
    // Cast to int so that applyState writes checkState; a bool could not express the partial
    // state.
    const QVariant partially = int(Qt::PartiallyChecked), checkedState = int(Qt::Checked);
    const struct
    {
        ControlState state;
        const char* text;     // the text look selected
        const char* feedback; // the feedback look selected (null: none)
    } cases[] = {
        {{.down = true, .checked = partially}, "plainText", "partialDefault"},
        {{.enabled = false, .checked = partially}, "plainText", "partialDisabled"},
        {{.hovered = true, .checked = checkedState}, "checkedText", nullptr},
        {{.checked = int(Qt::Unchecked)}, "plainText", nullptr},
    };
    // Pressed and partially checked has no look of its own and ends at partialDefault, while
    // disabled and partially checked finds partialDisabled. The text stays at plainText in both,
    // so a partial check counts as unchecked for the text. Fully checked and unchecked boxes have
    // no feedback look at all, hence the expected null.
    for (const auto& c : cases) {
        applyState(box, c.state);
        EXPECT_EQ(partChild(root, "text")->property("textData").value<QObject*>(), partChild(root, c.text)) << c.text;
        EXPECT_EQ(partChild(root, "feedback")->property("partData").value<QObject*>(),
                  c.feedback ? partChild(root, c.feedback) : nullptr)
            << (c.feedback ? c.feedback : "none");
    }
    // The part shows the text of its look.
    applyState(box, {.checked = checkedState});
    EXPECT_EQ(partChild(root, "text")->property("text").toString(), QStringLiteral("on"));
}

TEST(SketchQmlParts, SymbolPartsShowTheInstanceOfTheState)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // Each override item sits inside the symbol instance it belongs to. Its alias is thus a handle
    // on that instance, and symbolShown can ask the item's parent whether the symbol is visible.
    auto root = createParts(engine, R"(Item {
    property alias tab: tab
    property alias tabChecked: tabChecked
    property alias tabDefault: tabDefault
    property alias menuItem: menuItem
    property alias menuActive: menuActive
    property alias menuDefault: menuDefault
    property alias row: row
    property alias rowSelected: rowSelected
    property alias rowDefault: rowDefault
    property alias combo: combo
    property alias comboPressed: comboPressed
    property alias comboOpened: comboOpened
    property alias icon: icon
    C.SketchTabButton { id: tab; checked: true }
    I.SketchTabButtonSymbolBackground { control: tab
        override_defaultBackground: Item { id: tabDefault }
        override_checkedDefaultBackground: Item { id: tabChecked } }
    C.SketchMenuItem { id: menuItem }
    I.SketchMenuItemSymbolBackground { control: menuItem
        override_defaultBackground: Item { id: menuDefault }
        override_activeBackground: Item { id: menuActive } }
    C.SketchImageComboBoxItem { id: row; selected: true }
    I.SketchComboBoxItemSymbolFeedbackBackground { control: row
        override_defaultBackground: Item { id: rowDefault }
        override_selectedDefaultBackground: Item { id: rowSelected } }
    C.SketchComboBox { id: combo; model: ["a"] }
    I.SketchComboBoxSymbolBackground { control: combo
        override_pressedBackground: Item { id: comboPressed }
        override_openedBackground: Item { id: comboOpened } }
    I.SketchTabButtonVectorIcon { id: icon; control: tab
        override_defaultIcon: Item { implicitWidth: 16; implicitHeight: 12 }
        override_checkedDefaultIcon: Item { implicitWidth: 10; implicitHeight: 20 } }
})",
                            problems);
    ASSERT_TRUE(root) << joined(problems);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems);

    // The tab button starts out checked from QML, so the first pair of checks covers the initial
    // binding and the second pair the switch at run time.
    EXPECT_TRUE(symbolShown(partChild(root, "tabChecked")));
    EXPECT_FALSE(symbolShown(partChild(root, "tabDefault")));
    applyState(partChild(root, "tab"), {.checked = false});
    EXPECT_FALSE(symbolShown(partChild(root, "tabChecked")));
    EXPECT_TRUE(symbolShown(partChild(root, "tabDefault")));

    EXPECT_TRUE(symbolShown(partChild(root, "menuDefault")));
    // For a menu item it is the highlight that selects the active symbol, so the property is set
    // directly and hover, down and enabled stay untouched.
    partChild(root, "menuItem")->setProperty("highlighted", true);
    EXPECT_TRUE(symbolShown(partChild(root, "menuActive")));
    EXPECT_FALSE(symbolShown(partChild(root, "menuDefault")));

    // A selected row shows its selected symbol whatever its state.
    QObject* row = partChild(root, "row");
    for (const ControlState& state : {ControlState{}, ControlState{.down = true}, ControlState{.hovered = true}}) {
        applyState(row, state);
        // The highlight is moved together with hovering, so the third round has the row both
        // hovered and highlighted. The selected symbol must win over that combination as well.
        row->setProperty("highlighted", state.hovered);
        EXPECT_TRUE(symbolShown(partChild(root, "rowSelected"))) << state.down << state.hovered;
        EXPECT_FALSE(symbolShown(partChild(root, "rowDefault"))) << state.down << state.hovered;
    }

    // Pressed while open: both symbols shown, the opened one above.
    auto* combo = qobject_cast<QQuickComboBox*>(partChild(root, "combo"));
    ASSERT_NE(combo, nullptr);
    // Neither call opens the popup. The two flags are set directly to reach the combined state,
    // and pressed is read-only from QML, which is why the private combo box class is needed.
    combo->setDown(true);
    combo->setPressed(true);
    EXPECT_TRUE(symbolShown(partChild(root, "comboOpened")));
    EXPECT_TRUE(symbolShown(partChild(root, "comboPressed")));
    QQuickItem* opened = partItem(root, "comboOpened")->parentItem();
    QQuickItem* pressed = partItem(root, "comboPressed")->parentItem();
    // Siblings with equal z are painted in child order, so the higher index lies on top.
    const QList<QQuickItem*> stack = opened->parentItem()->childItems();
    EXPECT_GT(stack.indexOf(opened), stack.indexOf(pressed));

    // The tab button's vector icon is as large as its children's bounding rectangle.
    QQuickItem* icon = partItem(root, "icon");
    // The children measure 16 by 12 and 10 by 20, which gives a bounding rectangle of 16 by 20.
    // The checked state selects the 10 by 20 icon, yet the width stays 16, so the hidden child
    // counts too and the size does not jump when the state changes.
    applyState(partChild(root, "tab"), {.checked = true});
    EXPECT_DOUBLE_EQ(icon->implicitWidth(), 16.0);
    EXPECT_DOUBLE_EQ(icon->implicitHeight(), 20.0);
}

TEST(SketchQmlParts, TextPartWithoutLookIsEmptyCentredAndWrapped)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // The first part has no textData and shows the fallback values. The second differs from every
    // fallback except wrapping, so a look that was ignored would be noticed.
    auto root = createParts(engine, R"(Item {
    property alias bare: bare
    property alias fixed: fixed
    I.SketchControlTextPart { id: bare }
    I.SketchControlTextPart { id: fixed
        textData: C.TextData { text: "abc"; textBehaviour: SketchTextBehaviour.FixedSize
                               horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignBottom } }
})",
                            problems);
    ASSERT_TRUE(root) << joined(problems);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems);
    const int wrap = 4, noElide = 3, elideRight = 1; // Text.Wrap, Text.ElideNone, Text.ElideRight
    const struct
    {
        const char* name;
        const char* text;
        int horizontal, vertical, wrapMode, elide;
    } cases[] = {
        {"bare", "", Qt::AlignHCenter, Qt::AlignVCenter, wrap, noElide},
        {"fixed", "abc", Qt::AlignRight, Qt::AlignBottom, wrap, elideRight},
    };
    // Eliding depends on the look: the fixed-size text is cut off at the right with an ellipsis,
    // the part without a look does not elide. Wrapping is on in both.
    for (const auto& c : cases) {
        QObject* text = partChild(root, c.name);
        EXPECT_EQ(text->property("text").toString(), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(text->property("horizontalAlignment").toInt(), c.horizontal) << c.name;
        EXPECT_EQ(text->property("verticalAlignment").toInt(), c.vertical) << c.name;
        EXPECT_EQ(text->property("wrapMode").toInt(), c.wrapMode) << c.name;
        EXPECT_EQ(text->property("elide").toInt(), c.elide) << c.name;
    }
    EXPECT_EQ(partChild(root, "bare")->property("font").value<QFont>(), QGuiApplication::font());
}

TEST(SketchQmlParts, LegacyButtonsCarryTheirLooks)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // Each button is given only the looks its checks need. The toggle button has no unchecked
    // background, and the vector button has symbols for the default and hovered states alone, so
    // the other states exercise the fallback.
    auto root = createParts(engine, R"(Item {
    property alias imageButton: imageButton
    property alias toggle: toggle
    property alias iconToggle: iconToggle
    property alias vector: vector
    property alias vectorDefault: vectorDefault
    property alias vectorHovered: vectorHovered
    C.BaseSketchImageButton { id: imageButton; defaultBackground: C.ImageData {} }
    C.SketchMaterialToggleButton { id: toggle
        checkedDefaultBackground: C.RectangleData { leftPadding: 3 }
        defaultText: C.TextData { text: "off"; leftPadding: 5 }
        checkedDefaultText: C.TextData { text: "on"; leftPadding: 7 } }
    C.SketchImageIconToggleButton { id: iconToggle; checked: true
        checkedDefaultIcon: C.ImageData { source: "file:///nonexistent/checked.png" } }
    C.SketchSymbolVectorIconButton { id: vector
        override_defaultIcon: Item { id: vectorDefault }
        override_hoveredIcon: Item { id: vectorHovered } }
})",
                            problems);
    ASSERT_TRUE(root) << joined(problems);
    // The icon file does not exist: its load error is the only problem expected.
    problems = problems.filter(QRegularExpression(QStringLiteral("^((?!checked\\.png).)*$"),
                                                  QRegularExpression::DotMatchesEverythingOption));
    EXPECT_TRUE(problems.isEmpty()) << joined(problems);

    // A default image without a source leaves the button flat: its background shows only while
    // hovered or pressed.
    QObject* imageButton = partChild(root, "imageButton");
    EXPECT_TRUE(imageButton->property("flat").toBool());
    auto* background = qobject_cast<QQuickItem*>(imageButton->property("background").value<QObject*>());
    ASSERT_NE(background, nullptr);
    const struct
    {
        ControlState state;
        bool visible;
    } cases[] = {{{}, false}, {{.hovered = true}, true}, {{.down = true}, true}, {{.enabled = false}, false}};
    // Disabling leaves this background hidden, unlike the flat material background in the first
    // test, which shows when its button is disabled.
    for (const auto& c : cases) {
        applyState(imageButton, c.state);
        EXPECT_EQ(background->isVisible(), c.visible) << c.state.hovered << c.state.down << c.state.enabled;
    }

    // The toggle button takes the text and paddings of its selected text look, and its insets
    // from the selected background look.
    QObject* toggle = partChild(root, "toggle");
    // Unchecked, the button uses the "off" text with its left padding of 5, and without a
    // background look for this state the inset is 0. Once checked, it takes "on" with a padding of
    // 7, and the left padding of 3 in the checked background becomes the inset.
    EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("off"));
    EXPECT_DOUBLE_EQ(toggle->property("leftPadding").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(toggle->property("leftInset").toDouble(), 0.0);
    toggle->setProperty("checked", true);
    EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("on"));
    EXPECT_DOUBLE_EQ(toggle->property("leftPadding").toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(toggle->property("leftInset").toDouble(), 3.0);

    // The grouped icon property is read as a whole through Qt's private value type. The source is
    // kept even though the image cannot be loaded, so the selection can be checked without a real
    // file.
    const QQuickIcon icon = partChild(root, "iconToggle")->property("icon").value<QQuickIcon>();
    EXPECT_EQ(icon.source(), QUrl(QStringLiteral("file:///nonexistent/checked.png")));

    // The default symbol shows in any state without a symbol of its own.
    QObject* vector = partChild(root, "vector");
    EXPECT_TRUE(symbolShown(partChild(root, "vectorDefault")));
    // The hovered symbol replaces the default one and is not drawn on top of it. Pressing then has
    // no symbol of its own, and since applyState also clears the hover, the default returns and
    // the hovered symbol disappears.
    applyState(vector, {.hovered = true});
    EXPECT_TRUE(symbolShown(partChild(root, "vectorHovered")));
    EXPECT_FALSE(symbolShown(partChild(root, "vectorDefault")));
    applyState(vector, {.down = true});
    EXPECT_TRUE(symbolShown(partChild(root, "vectorDefault")));
    EXPECT_FALSE(symbolShown(partChild(root, "vectorHovered")));
}
