// The runtime's QML components: every registered component loads in a fresh engine without
// errors or warnings, and the primitive components behave as layers (style bindings and
// fallbacks, image slicing and insets, text behaviour, queued states).
#include "primitives/SketchPrimitives.h"
#include "sketch_test_support.h"
#include "styles/SketchTextStyle.h"
#include "tooltip/SketchSharedTooltip.h"

#include <QDirIterator>
#include <QImage>
#include <QSet>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQml/private/qqmlmetatype_p.h>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds the runtime's QML components from inline source and inspects the live objects through
// Qt's property system. Types are registered first; then load() creates the object tree and
// gathers errors and warnings in one list, which most tests require to be empty before they go on.
// Aliases on the root object lead from C++ to the inner items, since QML ids are not visible
// there. The first test instead compares the engine's type table with the bundled resources and
// loads each component by itself. This list of modules decides which registered types that test
// considers.
const QStringList kModules = {QStringLiteral("ZkSketchQuick"), QStringLiteral("ZkSketchQuick.Controls"),
                              QStringLiteral("ZkSketchQuick.Controls.impl")};

// Creates `body` after the imports (QtQuick and ZkSketchQuick by default); collects errors and
// warnings.
std::unique_ptr<QObject> load(QQmlEngine& engine, const QByteArray& body, QStringList& problems,
                              const QByteArray& imports = "import QtQuick\nimport ZkSketchQuick 1.0\n")
{
    // The connection outlives this function, so warnings that the engine raises after the return
    // still land in the caller's list.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            problems << e.toString();
    });
    // Created before the component, so that messages from compiling, creating and the event pass
    // below can be collected.
    SketchWarningCapture warnings;
    QQmlComponent component(&engine);
    // The source comes from the byte array and no such file has to exist; the URL labels error
    // messages and serves as the base for relative paths.
    component.setData(imports + body, QUrl(QStringLiteral("file:///sketch_components.qml")));
    // The caller owns the result and must drop it before the engine. A failed creation gives null,
    // with the reason added to the list.
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        problems << component.errorString();
    // Work queued during creation runs here, before the messages are read, so that its warnings
    // count as well.
    QCoreApplication::processEvents();
    problems << warnings.messages();
    return object;
}

// The runtime's registered QML components (module/name) and the files they come from.
struct SketchRegisteredComponents
{
    // Entries have the form module/name, which keeps equal names in two modules apart; the loading
    // test splits them at the slash.
    QStringList names;
    // A set, because a file may be registered more than once and should still match its single
    // entry in the bundle.
    QSet<QString> files;
    QStringList misnamed; // registered under a name other than their file's
};

// Walks the process-wide type table, so the result depends on registration having run before the
// call.
SketchRegisteredComponents registeredComponents()
{
    SketchRegisteredComponents components;
    for (const QQmlType& type : QQmlMetaType::qmlAllTypes()) {
        // Composite types are those defined by a QML file; types implemented in C++ share these
        // modules and have no file to compare.
        if (type.isComposite() && kModules.contains(static_cast<const QString&>(type.module()))) {
            components.names << type.module() + QLatin1Char('/') + type.elementName();
            components.files << type.sourceUrl().toString();
            // The leading slash makes the whole file name count: a type named Line would not match
            // SketchLine.qml, although the ending without the slash would.
            if (!type.sourceUrl().path().endsWith(QLatin1Char('/') + type.elementName() + QStringLiteral(".qml")))
                components.misnamed << type.elementName();
        }
    }
    // The type table has no useful order; sorting makes the load order and the messages
    // repeatable.
    components.names.sort();
    return components;
}

// Every QML file of the resource bundle, as a registration URL.
QSet<QString> bundledFiles()
{
    QSet<QString> files;
    QDirIterator it(QStringLiteral(":/qml/ZkSketchQuick"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // The iterator returns paths such as ":/qml/...", and the prefix turns them into
    // "qrc:/qml/...", the form in which the registered source URLs are written.
    while (it.hasNext())
        files << QStringLiteral("qrc") + it.next();
    return files;
}

// Sorts first, since a QSet has no fixed order and failure messages should not vary between runs.
QString joinedSet(const QSet<QString>& set)
{
    QStringList list = set.values();
    list.sort();
    return list.join(QLatin1Char(' '));
}

} // namespace

// Every file of the bundle is registered under its own name and loads in a fresh engine without
// errors or warnings.
TEST(SketchQmlComponents, EveryComponentLoadsWithoutWarnings)
{
    registerSketchOnce();
    const SketchRegisteredComponents components = registeredComponents();
    const QSet<QString> bundled = bundledFiles();
    // Two empty sets would also be equal, so the comparison below proves something only when the
    // bundle has files.
    EXPECT_FALSE(bundled.isEmpty());
    // Equality works both ways: a bundled file that nobody registered fails just like a
    // registration without a file. The message lists each difference separately.
    EXPECT_EQ(components.files, bundled) << "registered only: " << joinedSet(components.files - bundled).toStdString()
                                         << "\nbundled only: " << joinedSet(bundled - components.files).toStdString();
    EXPECT_TRUE(components.misnamed.isEmpty()) << components.misnamed.join(QLatin1Char(' ')).toStdString();
    for (const QString& qualified : components.names) {
        const QString module = qualified.section(QLatin1Char('/'), 0, 0);
        const QString name = qualified.section(QLatin1Char('/'), 1);
        // A new engine for each component keeps one component's cached types and singletons from
        // hiding a fault in the next.
        QQmlEngine engine;
        QStringList problems;
        // Assigning to a QtObject property instead of adding a child lets components that are not
        // visual items load too. For SketchLine the line reads "property QtObject o: M.SketchLine
        // {}", and the M prefix rules out a clash with a QtQuick type.
        const QByteArray body = "Item { width: 200; height: 100\n property QtObject o: M." + name.toLatin1() + " {}\n}\n";
        const QByteArray imports = "import QtQuick\nimport " + module.toLatin1() + " 1.0 as M\n";
        // The returned object is not kept, so it is destroyed at the end of this statement while
        // its engine still exists; a failed load shows in the list.
        load(engine, body, problems, imports);
        EXPECT_TRUE(problems.isEmpty()) << qualified.toStdString() << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(SketchQmlComponents, ShapesFollowTheirStyleOrFallBack)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // The style exists from the start but is attached only by applyStyle(), so the first checks
    // see the fallbacks. The line is there to show that it accepts fill properties without a
    // warning.
    auto root = load(engine, R"(Item {
    property alias rect: rect
    property alias line: line
    SketchLayerStyle { id: style; fillColor: "red"; borderWidth: 3; borderPosition: SketchBorderPosition.Outside }
    SketchRectangle { id: rect; width: 40; height: 20 }
    SketchLine { id: line; fillColor: "red"; fillRule: Qt.WindingFill }
    function applyStyle() { rect.layerStyle = style }
})",
                     problems);
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    auto* rect = qobject_cast<SketchRectanglePrimitive*>(root->property("rect").value<QObject*>());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->fillColor(), QColor(Qt::white));
    EXPECT_EQ(rect->borderColor(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(rect->borderWidth(), 1.0);
    EXPECT_EQ(rect->borderPosition(), SketchBorderPosition::Inside);
    // The bindings react during the call, so the new values can be read at once without running
    // the event loop.
    QMetaObject::invokeMethod(root.get(), "applyStyle");
    // Red, 3 and Outside all differ from the fallbacks white, 1 and Inside, so none of these
    // checks could pass with the style ignored.
    EXPECT_EQ(rect->fillColor(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(rect->borderWidth(), 3.0);
    EXPECT_EQ(rect->borderPosition(), SketchBorderPosition::Outside);
}

TEST(SketchQmlComponents, ImagesSliceAndInset)
{
    registerSketchOnce();
    // Declared before the engine and so destroyed after it; the image file stays in place for as
    // long as the items may read it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both sides divide by three and differ from each other, so the thirds are whole numbers and
    // swapped axes would show.
    QImage image(30, 9, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral("slice.png"));
    ASSERT_TRUE(image.save(path));
    QQmlEngine engine;
    QStringList problems;
    // The encoded URL keeps spaces and similar characters of the temporary path from breaking the
    // QML string it is pasted into.
    auto root = load(engine, QByteArray(R"(Item {
    property alias border: sliced
    property alias simple: simple
    SketchBorderImage { id: sliced; source: ")") + QUrl::fromLocalFile(path).toEncoded() + R"(";
        topInset: -2; bottomInset: -2; leftInset: -2; rightInset: -2 }
    SketchSimpleImage { id: simple; source: ")" + QUrl::fromLocalFile(path).toEncoded() + R"("; borderWidth: 3 }
})",
                     problems);
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    auto* sliced = qobject_cast<QQuickItem*>(root->property("border").value<QObject*>());
    ASSERT_NE(sliced, nullptr);
    // Negative insets enlarge the item beyond its image: 30 + 2 + 2 = 34 wide and 9 + 2 + 2 = 13
    // high.
    EXPECT_DOUBLE_EQ(sliced->implicitWidth(), 34.0);
    EXPECT_DOUBLE_EQ(sliced->implicitHeight(), 13.0);
    QObject* border = sliced->property("border").value<QObject*>();
    ASSERT_NE(border, nullptr);
    // With no slice sizes given, the borders are a third of the source image: 30 / 3 = 10 and 9 /
    // 3 = 3. The insets do not enter into it.
    EXPECT_EQ(border->property("left").toInt(), 10);
    EXPECT_EQ(border->property("top").toInt(), 3);
    auto* simple = qobject_cast<QQuickItem*>(root->property("simple").value<QObject*>());
    // The border width of 3 is not added to the implicit size, which stays that of the image.
    EXPECT_DOUBLE_EQ(simple->implicitWidth(), 30.0);
}

TEST(SketchQmlComponents, TextBehaviourAndRestoredBindings)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    auto root = load(engine, R"(Item {
    property alias text: text
    SketchTextStyle { id: style; color: "red" }
    SketchText { id: text; textStyle: style; text: "abc" }
    function breakBinding() { text.color = "blue" }
})",
                     problems);
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    QObject* text = root->property("text").value<QObject*>();
    const struct
    {
        SketchTextBehaviour::Value behaviour;
        int wrap, elide; // Text.WrapMode, Text.TextElideMode
    } cases[] = {
        {SketchTextBehaviour::AutoWidth, 0 /* NoWrap */, 3 /* ElideNone */},
        {SketchTextBehaviour::AutoHeight, 4 /* Wrap */, 3},
        {SketchTextBehaviour::FixedSize, 4, 1 /* ElideRight */},
    };
    // The same item goes through all rows, so each behaviour must replace what the previous one
    // set.
    for (const auto& c : cases) {
        text->setProperty("textBehaviour", int(c.behaviour));
        EXPECT_EQ(text->property("wrapMode").toInt(), c.wrap) << int(c.behaviour);
        EXPECT_EQ(text->property("elide").toInt(), c.elide) << int(c.behaviour);
    }
    EXPECT_EQ(text->property("color").value<QColor>(), QColor(Qt::red));
    // A plain assignment in QML removes the binding to the style, so the green written to the
    // style below must not reach the text.
    QMetaObject::invokeMethod(root.get(), "breakBinding");
    // The style has no alias, but it is a QObject child of the root and can be found by type.
    auto* style = root->findChild<SketchTextStyle*>();
    ASSERT_NE(style, nullptr);
    style->setcolor(Qt::green);
    EXPECT_EQ(text->property("color").value<QColor>(), QColor(Qt::blue));
    // Green, not the original red, shows that the binding is live again and no remembered value
    // was put back.
    text->setProperty("resetBindings", true);
    EXPECT_EQ(text->property("color").value<QColor>(), QColor(Qt::green));
}

TEST(SketchQmlComponents, QueuedStateGroupAppliesTheLastTargetOnce)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    auto root = load(engine, R"(Item {
    property alias group: group
    property int changes: 0
    QueuedStateGroup {
        id: group
        states: [ State { name: "a" }, State { name: "b" } ]
        onStateChanged: changes++
    }
    function twice() { group.targetState = "a"; group.targetState = "b" }
})",
                     problems);
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    QObject* group = root->property("group").value<QObject*>();
    // Both targets are written within one call, before the event loop gets a chance to apply the
    // first.
    QMetaObject::invokeMethod(root.get(), "twice");
    // Must be checked before any events run: the state is still empty because the change is only
    // queued.
    EXPECT_EQ(group->property("state").toString(), QString());
    // Runs the event loop until the queued change arrives, and returns false on a timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return group->property("state").toString() == QStringLiteral("b"); }));
    // A single change means that "a" was skipped; passing through it on the way to "b" would have
    // counted 2.
    EXPECT_EQ(root->property("changes").toInt(), 1);
}

TEST(SketchQmlComponents, ControlFlagsAndLooks)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // The three styled scroll bars differ in what they are given: looks for the active state only,
    // default images without a source, and an item that overrides the default handle. The policy
    // checks further down depend on this.
    auto root = load(engine, R"(Item {
    property alias button: button
    property alias box: box
    property alias bar: bar
    property alias material: material
    property alias image: image
    property alias symbol: symbol
    property alias item: item
    C.SketchButton { id: button }
    C.SketchCheckBox { id: box; tristate: true }
    C.BaseSketchScrollBar { id: bar; width: 8; height: 200 }
    C.SketchMaterialScrollBar { id: material; width: 8; height: 200
        activeBackground: C.RectangleData {} activeHandle: C.RectangleData {} }
    C.SketchImageScrollBar { id: image; width: 8; height: 200
        defaultBackground: C.ImageData {} defaultHandle: C.ImageData {} }
    C.SketchSymbolScrollBar { id: symbol; width: 8; height: 200; override_defaultHandle: Item {} }
    C.SketchMenuItem { id: item; activeText: null; highlighted: true }
})",
                     problems, "import QtQuick\nimport ZkSketchQuick 1.0\nimport ZkSketchQuick.Controls 1.0 as C\n");
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    auto object = [&](const char* name) { return root->property(name).value<QObject*>(); };
    // Returns the names of the flags that are on, in the order asked for. Comparing with a list of
    // one name therefore also proves the other flags off.
    auto flagsOf = [](QObject* o, const QStringList& names) {
        QStringList set;
        for (const QString& n : names)
            if (o->property(n.toLatin1()).toBool())
                set << n;
        return set;
    };

    const QStringList buttonFlags = {"defaultState", "hoveredState", "pressedState", "disabledState"};
    QObject* button = object("button");
    button->setProperty("down", true);
    EXPECT_EQ(flagsOf(button, buttonFlags), QStringList{"pressedState"});
    // The button is still down at this point, so the check shows that disabled takes precedence
    // over pressed.
    button->setProperty("enabled", false);
    EXPECT_EQ(flagsOf(button, buttonFlags), QStringList{"disabledState"});

    QStringList boxFlags;
    // Builds twelve names from three prefixes and four states. An empty prefix lowers the first
    // letter, giving "defaultState"; otherwise "checked" and "Hovered" give "checkedHoveredState".
    for (const QString& prefix : {QString(), QStringLiteral("checked"), QStringLiteral("partiallyChecked")})
        for (const QString& state : {QStringLiteral("Default"), QStringLiteral("Hovered"), QStringLiteral("Pressed"), QStringLiteral("Disabled")})
            boxFlags << (prefix.isEmpty() ? state.left(1).toLower() + state.mid(1) : prefix + state) + QStringLiteral("State");
    QObject* box = object("box");
    box->setProperty("checkState", int(Qt::PartiallyChecked));
    box->setProperty("down", true);
    // Out of twelve flags exactly one may be on, so neither the plain pressed flag nor the
    // partially checked default flag may join it.
    EXPECT_EQ(flagsOf(box, boxFlags), QStringList{"partiallyCheckedPressedState"});

    QObject* bar = object("bar");
    EXPECT_EQ(bar->property("orientation").toInt(), int(Qt::Vertical));
    // The handle may not get shorter than the bar is wide, 8 here. As a fraction of the bar's
    // length that is 8 / 200 = 0.04, the minimum size checked next.
    EXPECT_EQ(bar->property("minimumHandleLength").toInt(), 8);
    EXPECT_NEAR(bar->property("minimumSize").toDouble(), 0.04, 1e-9);

    const int asNeeded = 0, alwaysOn = 2; // ScrollBar.AsNeeded, ScrollBar.AlwaysOn
    // Looks for the active state alone do not make the bar permanent: it shows as needed, and its
    // background is hidden while it is idle.
    EXPECT_EQ(object("material")->property("policy").toInt(), asNeeded);
    EXPECT_FALSE(qobject_cast<QQuickItem*>(object("material")->property("background").value<QObject*>())->isVisible());
    EXPECT_EQ(object("image")->property("policy").toInt(), asNeeded); // empty sources are no look
    // An override item counts as a default look, so this bar stays on.
    EXPECT_EQ(object("symbol")->property("policy").toInt(), alwaysOn);

    QObject* item = object("item");
    // Being highlighted is enough for the active state. As activeText is null, the text data must
    // fall back to the default text, which the next check confirms by comparing the objects
    // themselves.
    EXPECT_TRUE(item->property("activeState").toBool());
    EXPECT_EQ(item->property("_textData").value<QObject*>(), item->property("defaultText").value<QObject*>());
}

TEST(SketchQmlComponents, ComboBoxPopupListAndDisplayText)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // The root is a visible window because a popup needs one to open in. Delegates of a fixed
    // height of 24 keep the expected list height independent of fonts.
    auto root = load(engine, R"(Window {
    width: 300; height: 600; visible: true
    property alias limited: limited
    property alias empty: empty
    property alias replaced: replaced
    C.SketchComboBox {
        id: limited; width: 100; height: 24; itemHeight: 24; maximumNumberOfDisplayedItems: 5
        model: 20
        delegate: Item { width: 100; height: 24 }
        function prettyPrint(text) { return String(text).toUpperCase() }
    }
    C.SketchComboBox { id: empty; y: 40; width: 100; height: 24; model: [] }
    C.SketchComboBox { id: replaced; y: 80; width: 100; height: 24; model: ["a", "b"]
        popup: SketchQuickComboBoxPopup { contentItem: Item {} } }
})",
                     problems,
                     "import QtQuick\nimport QtQuick.Window\nimport ZkSketchQuick 1.0\nimport ZkSketchQuick.Controls 1.0 as C\n");
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // Looks the list up by the alias name of its box and yields null if the content is not a
    // visual item.
    auto listOf = [&](const char* name) {
        QObject* box = root->property(name).value<QObject*>();
        QObject* popup = box->property("comboboxPopup").value<QObject*>();
        return qobject_cast<QQuickItem*>(popup->property("contentItem").value<QObject*>());
    };
    QQuickItem* list = listOf("limited");
    ASSERT_NE(list, nullptr);
    QObject* limited = root->property("limited").value<QObject*>();
    QMetaObject::invokeMethod(limited->property("popup").value<QObject*>(), "open");
    // Twenty rows would need 480, but the limit of five gives 5 * 24 = 120. The height may settle
    // only some events after opening, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->implicitHeight() == 120.0; })) << list->implicitHeight();
    // With fifteen rows beyond the limit, the list has to scroll and must clip the rows that stick
    // out.
    EXPECT_TRUE(list->property("interactive").toBool());
    EXPECT_TRUE(list->clip());
    limited->setProperty("currentIndex", 3);
    // A numeric model has its row indexes as data, so row 3 shows "3"; upper-casing it in
    // prettyPrint changes nothing.
    EXPECT_EQ(limited->property("displayText").toString(), QStringLiteral("3"));
    // An empty model gives a height of 1 instead of 0.
    EXPECT_DOUBLE_EQ(listOf("empty")->implicitHeight(), 1.0);
    EXPECT_EQ(list->property("count").toInt(), 20);
    EXPECT_EQ(listOf("replaced")->property("count").toInt(), 0); // the replaced popup's list shares no rows
}

TEST(SketchQmlComponents, TextFieldElidesLooksAndPlaceholder)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    // The text is far wider than 60 pixels in any usual font, so the truncation checks do not
    // depend on the machine's fonts.
    auto root = load(engine, R"(Window {
    width: 300; height: 200; visible: true
    property alias field: field
    property alias secret: secret
    property alias empty: empty
    C.BaseSketchTextField { id: field; width: 60; height: 24
        text: "a text far too long for this narrow field"
        errorText: C.TextData { color: "red" } }
    C.BaseSketchTextField { id: secret; y: 30; width: 60; height: 24; echoMode: TextInput.Password
        text: "a text far too long for this narrow field" }
    C.BaseSketchTextField { id: empty; y: 60; width: 100; height: 24
        placeholder: C.TextData { text: "Name" } }
    C.BaseSketchTextField { id: whole; y: 90; width: 60; height: 24; elide: Text.ElideNone; forceTooltip: true
        text: "a text far too long for this narrow field" }
    property alias whole: whole
})",
                     problems,
                     "import QtQuick\nimport QtQuick.Window\nimport ZkSketchQuick 1.0\nimport ZkSketchQuick.Controls 1.0 as C\n");
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    auto* field = qobject_cast<QQuickItem*>(root->property("field").value<QObject*>());
    auto* secret = qobject_cast<QQuickItem*>(root->property("secret").value<QObject*>());
    auto* empty = qobject_cast<QQuickItem*>(root->property("empty").value<QObject*>());
    ASSERT_TRUE(field && secret && empty);
    auto* replacement = qobject_cast<QQuickItem*>(field->property("replacementTextItem").value<QObject*>());
    ASSERT_NE(replacement, nullptr);

    // Unfocused: elided replacement shown, the field's own text hidden.
    EXPECT_TRUE(field->property("truncated").toBool());
    EXPECT_TRUE(replacement->isVisible());
    EXPECT_EQ(field->property("echoMode").toInt(), 1); // TextInput.NoEcho
    // Focus must bring back the field's own text, since the elided copy cannot be edited.
    field->forceActiveFocus();
    EXPECT_FALSE(replacement->isVisible());
    EXPECT_EQ(field->property("echoMode").toInt(), 0); // TextInput.Normal

    // Passwords are never elided; a field that does not elide measures nothing, so its tooltip has
    // no text either.
    EXPECT_FALSE(secret->property("truncated").toBool());
    auto* whole = qobject_cast<QQuickItem*>(root->property("whole").value<QObject*>());
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->property("truncated").toBool());
    // Passing false asks only for an existing attached object and creates none, so a non-null
    // result proves that the field itself set up the tooltip.
    auto* wholeTooltip = qobject_cast<SketchSharedTooltipAttachedProperty*>(
        qmlAttachedPropertiesObject<SketchSharedTooltipAttachedProperty>(whole, false));
    ASSERT_NE(wholeTooltip, nullptr);
    EXPECT_EQ(wholeTooltip->text(), QString());

    // The error look wins even while focused.
    field->setProperty("acceptInput", false);
    EXPECT_TRUE(field->property("errorState").toBool());
    EXPECT_EQ(field->property("color").value<QColor>(), QColor(Qt::red));

    // A disabled field without the disabled state reports the default state.
    secret->setProperty("canUseDisabledState", false);
    secret->setEnabled(false);
    EXPECT_TRUE(secret->property("defaultState").toBool());
    EXPECT_FALSE(secret->property("disabledState").toBool());

    // The placeholder hides on focus unless kept.
    QQuickItem* placeholder = nullptr;
    // The placeholder is not exposed by name, so it is searched for by its text among the direct
    // visual children. The field's own text is empty and cannot match.
    for (QQuickItem* child : empty->childItems())
        if (child->property("text").toString() == QStringLiteral("Name"))
            placeholder = child;
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isVisible());
    empty->forceActiveFocus();
    EXPECT_FALSE(placeholder->isVisible());
    // Set while the field keeps its focus: the placeholder must reappear at once, not at the next
    // change of focus.
    empty->setProperty("keepPlaceholderOnActiveFocus", true);
    EXPECT_TRUE(placeholder->isVisible());
}

TEST(SketchQmlComponents, ScrollableTextAreaFollowsItsWrapping)
{
    registerSketchOnce();
    QQmlEngine engine;
    QStringList problems;
    auto root = load(engine, R"(Item {
    property alias view: view
    C.SketchMaterialScrollableTextArea { id: view; width: 80; height: 60; wrapMode: TextEdit.NoWrap
        text: "a line much longer than the view is wide" }
})",
                     problems, "import QtQuick\nimport ZkSketchQuick 1.0\nimport ZkSketchQuick.Controls 1.0 as C\n");
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    QObject* view = root->property("view").value<QObject*>();
    auto* area = qobject_cast<QQuickItem*>(view->property("textArea").value<QObject*>());
    ASSERT_NE(area, nullptr);
    // Without wrapping the area grows to the full width of its one line, past the 80 of the view.
    EXPECT_GT(area->width(), 80.0);
    EXPECT_DOUBLE_EQ(area->width(), area->implicitWidth());
    // The view's content must be as wide as the area, or the end of the line could not be scrolled
    // to.
    EXPECT_DOUBLE_EQ(view->property("contentWidth").toDouble(), area->width());
    view->setProperty("wrapMode", 3); // TextEdit.Wrap
    // Wrapping ties the area to the view's width again, so it shrinks back to 80 although the text
    // is unchanged.
    EXPECT_DOUBLE_EQ(area->width(), 80.0);
}
