// The kit's QML controls, used as a person uses them: real windows on a private X server, mouse
// and keyboard events, results read from the items and from grabbed images.
#include <QApplication>
#include <functional>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/private/qqmlmetatype_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>

#include "ZkQuickTestSupport.h"
#include "ui/quickitems/sharedrichtexttoolbar.h"
#include "ui/uimodule.h"
#include "ui_window_test_support.h"

namespace {

// A window made from QML on an engine of its own that has every extension and the kit's fonts.
struct KitWindow
{
    explicit KitWindow(const QByteArray& body, const char* name = "kit_window.qml")
    {
        fontsObject = UiTest::prepareKitEngine(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Window\nimport RuvideviArbelo 1.0\nimport RuvideviArbelo.UI 1.0\n"
                          "import Arbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0 as S\nimport Arbelo.UI.Sketch.impl 1.0 as I\n"
                              + body,
                          QUrl(QStringLiteral("file:///") + QLatin1String(name)));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (window) {
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            window->requestActivate();
            EXPECT_TRUE(QTest::qWaitFor([this] { return window->isActive(); }, 1000));
        }
    }
    ~KitWindow()
    {
        window.reset();
        fontsObject.reset();
    }
    // An item by its object name, in the item tree (delegates and repeated items have no QObject
    // parent) or among QObject children.
    QQuickItem* find(const char* objectName) const
    {
        if (!window)
            return nullptr;
        const QString name = QLatin1String(objectName);
        std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* item) -> QQuickItem* {
            if (item->objectName() == name)
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = search(child))
                    return found;
            return nullptr;
        };
        if (QQuickItem* found = search(window->contentItem()))
            return found;
        return window->findChild<QQuickItem*>(name);
    }
    QPoint centerOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> fontsObject;
    std::unique_ptr<QQuickWindow> window;
};

QStringList warningsOf(const ZkLogCapture& log)
{
    QStringList warnings;
    for (const ZkLogCapture::Entry& entry : log.entries())
        if (entry.type != QtDebugMsg && entry.type != QtInfoMsg)
            warnings.append(entry.text);
    return warnings;
}

} // namespace

// Every control of the kit is registered from a file compiled at build time, and loads with its
// defaults in a window without a warning.
TEST(UiControls, EveryControlLoadsWithoutWarning)
{
    ZkLogCapture log;
    KitWindow kit(R"(Window {
    width: 900; height: 700; color: ArbeloTheme.inspectorBackground
    property var failures: []
    property var antialiased: []
    property int made: 0
    // What a control needs from its user.
    readonly property var required: ({ DraggableListItem: "index: 0", ScrollNDragListItem: "index: 0" })
    function make(uri, name) {
        try {
            const object = Qt.createQmlObject("import QtQuick\nimport " + uri + " 1.0 as M\nM." + name + " {" + (required[name] || "") + "}",
                                              flow, name);
            if (object) {
                made++;
                // Every control draws as the settings say (a popup through its items).
                const items = object.antialiasing !== undefined ? [object] : [object.background, object.contentItem]
                if (items.some(item => item && item.antialiasing !== UISettings.antialiasing))
                    antialiased.push(name)
            } else {
                failures.push(name);
            }
        } catch (error) {
            failures.push(name + ": " + error.qmlErrors.map(e => e.message).join("; "));
        }
    }
    Flow { id: flow; objectName: "flow"; anchors.fill: parent; spacing: 4 }
})",
                  "every_control.qml");
    ASSERT_TRUE(kit.window);
    int expected = 0;
    for (const UIModule::QmlControl& control : UIModule::qmlControls()) {
        const QString folder = QString::fromLatin1(control.uri).replace(QLatin1Char('.'), QLatin1Char('/'));
        const QString file = QStringLiteral(":/qml/") + folder + QLatin1Char('/') + QLatin1String(control.name) + QStringLiteral(".qml");
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        QQmlMetaType::CachedUnitLookupError status;
        EXPECT_TRUE(QQmlMetaType::findCachedCompilationUnit(QUrl(QStringLiteral("qrc") + file), &status)) << file.toStdString();
        QMetaObject::invokeMethod(kit.window.get(), "make", Q_ARG(QVariant, QString::fromLatin1(control.uri)),
                                  Q_ARG(QVariant, QString::fromLatin1(control.name)));
        ++expected;
    }
    QTest::qWait(200);
    EXPECT_EQ(kit.window->property("made").toInt(), expected);
    EXPECT_EQ(kit.window->property("failures").toStringList().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(kit.window->property("antialiased").toStringList().join(QLatin1Char(' ')).toStdString(), "");
    UiTest::saveScreenshot(kit.window->grabWindow(), "ui_every_control");
    const QStringList warnings = warningsOf(log);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

namespace {

void click(QQuickWindow* window, const QPoint& point)
{
    QTest::mouseMove(window, point);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
}

// A press, moves in steps and a release, as a hand drags.
void drag(QQuickWindow* window, QPoint from, QPoint to, int steps = 8)
{
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= steps; ++step) {
        const QPoint point = from + (to - from) * step / steps;
        QTest::mouseMove(window, point, 10);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to, 10);
}

void typeText(QQuickWindow* window, const QString& text)
{
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

// Answers the next Qt file dialog with a path (typed, then Return), or cancels it (empty path).
void answerFileDialog(const QString& path, bool* seen)
{
    QTimer::singleShot(500, [path, seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        *seen = true;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        QLineEdit* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (field == nullptr) {
            dialog->reject();
            return;
        }
        field->selectAll();
        QTest::keyClicks(field, path);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

} // namespace

// A validating field judges each edit while focused and once more when the focus leaves; Escape
// cancels; the error shows as a red border.
TEST(UiControls, TextFieldErrorHandlerJudgesEditsAndFocusLoss)
{
    KitWindow kit(R"(Window {
    width: 320; height: 120; color: ArbeloTheme.inspectorBackground
    property int valid: 0
    property int invalid: 0
    LightTextField { objectName: "other"; x: 10; y: 70; width: 120 }
    TextFieldErrorHandler {
        objectName: "field"; x: 10; y: 10; width: 200; height: 28
        errorText: "Digits only"
        function isValid(text) { return /^[0-9]*$/.test(text) }
        onTextIsValid: valid++
        onTextIsNotValid: invalid++
    }
})");
    ASSERT_TRUE(kit.window);
    QQuickItem* field = kit.find("field");
    ASSERT_NE(field, nullptr);
    click(kit.window.get(), kit.centerOf(field));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 1000));
    typeText(kit.window.get(), QStringLiteral("12a"));
    EXPECT_TRUE(field->property("isInErrorState").toBool());
    EXPECT_EQ(kit.window->property("valid").toInt(), 2);
    EXPECT_EQ(kit.window->property("invalid").toInt(), 1);
    QTest::qWait(50);
    const QImage error = kit.window->grabWindow();
    UiTest::saveScreenshot(error, "ui_textfield_error");
    const QColor border = error.pixelColor(field->mapToScene({0, 14}).toPoint());
    EXPECT_TRUE(border.red() > 200 && border.green() < 180) << border.name().toStdString();
    // The focus leaves: one more judgement.
    click(kit.window.get(), kit.centerOf(kit.find("other")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->hasActiveFocus(); }, 1000));
    EXPECT_EQ(kit.window->property("valid").toInt() + kit.window->property("invalid").toInt(), 4);
    EXPECT_EQ(kit.window->property("invalid").toInt(), 2);
    // A change without the focus clears the error; Escape cancels an edit.
    field->setProperty("text", "7");
    EXPECT_FALSE(field->property("isInErrorState").toBool());
    click(kit.window.get(), kit.centerOf(field));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 1000));
    EXPECT_FALSE(field->property("cancelling").toBool());
    QTest::keyClick(kit.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(field->property("cancelling").toBool());
    EXPECT_FALSE(field->hasActiveFocus());
}

// The combo box shows its placeholder until a row is chosen with the mouse, "No data" in the
// popup of an empty model, and the typed-value presets select their initial value; a model with
// several roles lists its rows by the text role and is chosen from by keys.
TEST(UiControls, ComboBoxesChooseByMouse)
{
    ZkLogCapture log;
    KitWindow kit(R"(Window {
    width: 420; height: 260; color: ArbeloTheme.inspectorBackground
    LightComboBox { objectName: "combo"; x: 10; y: 10; width: 150; model: ["Alpha", "Beta", "Gamma"]; currentIndex: -1 }
    DarkComboBox { objectName: "empty"; x: 200; y: 10; width: 150; model: [] }
    DarkStringComboBox { objectName: "strings"; x: 10; y: 200; model: ["x", "y", "z"]; initialValue: "z" }
    LightEnumComboBox { objectName: "enums"; x: 200; y: 200; model: [1, 2, 3]; initialValue: -1 }
    DarkComboBox {
        objectName: "roles"; x: 200; y: 120; width: 150; textRole: "name"; valueRole: "code"; currentIndex: -1
        model: ListModel { ListElement { name: "North"; code: 1 } ListElement { name: "South"; code: 2 } ListElement { name: "East"; code: 3 } }
    }
})");
    ASSERT_TRUE(kit.window);
    QQuickItem* combo = kit.find("combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->property("displayText").toString(), QStringLiteral("Select a value"));
    EXPECT_EQ(kit.find("strings")->property("currentIndex").toInt(), 2);
    EXPECT_EQ(kit.find("enums")->property("currentIndex").toInt(), -1);
    kit.find("strings")->setProperty("initialValue", QStringLiteral("x"));
    EXPECT_EQ(kit.find("strings")->property("currentIndex").toInt(), 0);
    click(kit.window.get(), kit.centerOf(combo));
    auto* popup = combo->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 1000));
    UiTest::saveScreenshot(kit.window->grabWindow(), "ui_combobox_open");
    // The second row lies one row height below the field.
    const QPoint second = combo->mapToScene(QPointF(40, combo->height() + 1 + 24 * 1.5)).toPoint();
    click(kit.window.get(), second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->property("currentIndex").toInt() == 1; }, 1000));
    EXPECT_EQ(combo->property("displayText").toString(), QStringLiteral("Beta"));

    QQuickItem* empty = kit.find("empty");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 1000));
    click(kit.window.get(), kit.centerOf(empty));
    auto* emptyPopup = empty->property("popup").value<QObject*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return emptyPopup->property("opened").toBool(); }, 1000));
    auto* noData = emptyPopup->findChild<QQuickItem*>(QStringLiteral("emptyModelText"));
    ASSERT_NE(noData, nullptr);
    EXPECT_TRUE(noData->isVisible());
    EXPECT_EQ(noData->property("text").toString(), QStringLiteral("No data"));

    QQuickItem* roles = kit.find("roles");
    QTest::keyClick(kit.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !emptyPopup->property("visible").toBool(); }, 1000));
    click(kit.window.get(), kit.centerOf(roles));
    auto* rolesPopup = roles->property("popup").value<QObject*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rolesPopup->property("opened").toBool(); }, 1000));
    auto* rows = rolesPopup->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(rows, nullptr);
    const auto rowText = [&](int index) {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
        return row ? row->property("text").toString() : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowText(2) == QLatin1String("East"); }, 1000)) << "the rows are made";
    EXPECT_EQ(rowText(0), QStringLiteral("North"));
    UiTest::saveScreenshot(kit.window->grabWindow(), "ui_combobox_roles");
    QTest::keyClick(kit.window.get(), Qt::Key_Down);
    QTest::keyClick(kit.window.get(), Qt::Key_Down);
    QTest::keyClick(kit.window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rolesPopup->property("visible").toBool(); }, 1000));
    EXPECT_EQ(roles->property("displayText").toString(), QStringLiteral("South"));
    EXPECT_EQ(roles->property("currentValue").toInt(), 2);
    EXPECT_TRUE(warningsOf(log).isEmpty()) << warningsOf(log).join("\n").toStdString();
}

// Items of a reorderable list are dragged with the mouse to a new place; a list of one item does
// not let its item move.
TEST(UiControls, DraggableListMovesItemsByMouse)
{
    KitWindow kit(R"(Window {
    width: 300; height: 260; color: ArbeloTheme.listBackground
    property var moves: []
    DraggableList {
        objectName: "list"; x: 10; y: 10; width: 120
        model: ListModel { ListElement { name: "one" } ListElement { name: "two" } ListElement { name: "three" } }
        delegate: DraggableListItem {
            required property string name
            objectName: "item" + index
            onUpdateItemModelIndex: (from, to) => { moves = moves.concat([from + ">" + to]); ListView.view.model.move(from, to, 1) }
            Rectangle { width: 120; height: 30; color: ["#f39200", "#14A2B8", "#93c020"][index]; Text { anchors.centerIn: parent; text: name } }
        }
    }
    DraggableList {
        objectName: "single"; x: 160; y: 10; width: 120
        model: 1
        delegate: DraggableListItem { objectName: "lonely"; Rectangle { width: 120; height: 30; color: "white" } }
    }
})");
    ASSERT_TRUE(kit.window);
    QQuickItem* first = kit.find("item0");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->property("canBeDragged").toBool());
    drag(kit.window.get(), kit.centerOf(first), kit.centerOf(first) + QPoint(0, 68), 12);
    QTest::qWait(50);
    EXPECT_EQ(kit.window->property("moves").toStringList(), QStringList{QStringLiteral("0>2")});
    UiTest::saveScreenshot(kit.window->grabWindow(), "ui_draggable_list");
    QQuickItem* lonely = kit.find("lonely");
    ASSERT_NE(lonely, nullptr);
    EXPECT_FALSE(lonely->property("canBeDragged").toBool());
    const QPointF before = lonely->mapToScene({0, 0});
    drag(kit.window.get(), kit.centerOf(lonely), kit.centerOf(lonely) + QPoint(0, 60));
    EXPECT_EQ(lonely->mapToScene({0, 0}), before);
}

// An item of a reorderable list in a scrolling area, dragged to the area's bottom edge and held
// there: the area scrolls on while the pointer rests (the item under it), and the release puts the
// item at a place that was out of sight.
TEST(UiControls, ADraggedListItemHeldAtTheEdgeScrollsTheListsArea)
{
    KitWindow kit(R"(Window {
    width: 200; height: 200; color: ArbeloTheme.listBackground
    property var moves: []
    Flickable {
        objectName: "area"; x: 10; y: 10; width: 140; height: 150; clip: true
        contentHeight: list.height
        DraggableList {
            id: list
            width: 140
            model: 20
            delegate: DraggableListItem {
                objectName: "item" + index
                onUpdateItemModelIndex: (from, to) => { moves = moves.concat([from, to]) }
                Rectangle { width: 140; height: 30; color: index % 2 ? "#14A2B8" : "#f39200"; Text { anchors.centerIn: parent; text: index } }
            }
        }
    }
})");
    ASSERT_TRUE(kit.window);
    QQuickItem* area = kit.find("area");
    QQuickItem* first = kit.find("item0");
    ASSERT_TRUE(area && first);
    const QPoint from = kit.centerOf(first);
    // Onto the area's last five pixels (within the edge of 10), then still.
    const QPoint edge(from.x(), int(area->mapToScene(QPointF(0, area->height() - 5)).y()));
    QTest::mouseMove(kit.window.get(), from);
    QTest::mousePress(kit.window.get(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(kit.window.get(), from + (edge - from) * step / 10, 10);
    QTest::qWait(600);
    const double scrolled = area->property("contentY").toDouble();
    EXPECT_GT(scrolled, 60) << "the area went on scrolling while the pointer rested";
    UiTest::saveScreenshot(kit.window->grabWindow(), "ui_draggable_list_autoscroll");
    QTest::mouseRelease(kit.window.get(), Qt::LeftButton, Qt::NoModifier, edge, 10);
    QTest::qWait(50);
    const QVariantList moves = kit.window->property("moves").toList();
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves.at(0).toInt(), 0);
    EXPECT_GT(moves.at(1).toInt(), 5) << "a place that was out of sight";
}

// The kit's text field shows its text in the theme's default text font; the design's scroll bar
// keeps its handle at least the theme's minimum handle length long (32), far beyond its width,
// over a long content.
TEST(UiControls, TextFieldFontAndScrollBarHandleFollowTheTheme)
{
    KitWindow kit(R"(import QtQuick.Templates as T
Window {
    width: 260; height: 260; color: ArbeloTheme.listBackground
    DarkTextField { objectName: "field"; x: 10; y: 10; width: 200; height: 28; text: "Typed text" }
    Flickable {
        objectName: "flickable"; x: 10; y: 60; width: 200; height: 180; clip: true
        contentHeight: 20000
        Rectangle { width: 200; height: 20000; color: "#2e3037" }
        T.ScrollBar.vertical: I.Scrollbar { objectName: "bar"; width: 10; policy: T.ScrollBar.AlwaysOn }
    }
})");
    ASSERT_TRUE(kit.window);
    QQuickItem* field = kit.find("field");
    ASSERT_NE(field, nullptr);
    const QFont font = field->property("font").value<QFont>();
    EXPECT_EQ(font.family().toStdString(), "Asap");
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_EQ(font.weight(), QFont::Bold);
    QQuickItem* bar = kit.find("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->property("minimumHandleLength").toInt(), 32);
    QTest::qWait(100);
    const QImage image = kit.window->grabWindow();
    UiTest::saveScreenshot(image, "ui_textfield_scrollbar_theme");
    // The handle: the bar's pixels unlike the content beside it, from its top.
    const QPointF barTop = bar->mapToScene(QPointF(bar->width() / 2, 0));
    const double scale = double(image.height()) / kit.window->height();
    const QColor content = image.pixelColor(int((barTop.x() - 20) * scale), int((barTop.y() + 100) * scale));
    int handle = 0;
    for (int y = int(barTop.y() * scale); y < int((barTop.y() + bar->height()) * scale); ++y) {
        const QColor pixel = image.pixelColor(int(barTop.x() * scale), y);
        if (qAbs(pixel.lightness() - content.lightness()) > 15)
            ++handle;
    }
    EXPECT_GE(handle / scale, 28) << "the handle, drawn with its padding of 1 on each end";
    EXPECT_LT(handle / scale, 60);
}

// Dragging a corner of the image overlay grows the image away from that corner, within the bounds
// (-1: no maximum; a maximum not above the minimum does not bound either).
TEST(UiControls, ImageResizeOverlayBoundsTheDraggedSize)
{
    const struct
    {
        const char* handle;
        QPoint move;
        double maximumWidth;
        QSizeF expected;
    } cases[] = {
        {"bottomRightHandle", {30, 20}, -1, {130, 80}},
        {"bottomRightHandle", {300, 20}, 150, {150, 80}},
        {"bottomRightHandle", {300, 20}, 10, {400, 80}},
        {"topLeftHandle", {30, 20}, -1, {70, 40}},
        {"topLeftHandle", {95, 0}, -1, {16, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.handle) + " max " + std::to_string(c.maximumWidth));
        KitWindow kit(QByteArray(R"(Window {
    width: 560; height: 200; color: "white"
    property int starts: 0
    property int finishes: 0
    property size last
    I.ImageResizeOverlay {
        objectName: "overlay"; x: 100; y: 60; width: 100; height: 60
        maximumWidth: )") + QByteArray::number(c.maximumWidth) + R"(
        onStartResize: starts++
        onFinishResize: finishes++
        onResize: (w, h) => last = Qt.size(w, h)
    }
})");
        ASSERT_TRUE(kit.window);
        QQuickItem* handle = kit.find(c.handle);
        ASSERT_NE(handle, nullptr);
        drag(kit.window.get(), kit.centerOf(handle), kit.centerOf(handle) + c.move);
        EXPECT_EQ(kit.window->property("starts").toInt(), 1);
        EXPECT_EQ(kit.window->property("finishes").toInt(), 1);
        EXPECT_EQ(kit.window->property("last").toSizeF(), c.expected);
    }
}

// Searchable choosers: the typed text filters the caller's proxy; without a proxy, a reset warns.
TEST(UiControls, SearchComboBoxFiltersWhatIsTyped)
{
    ZkLogCapture log;
    KitWindow kit(R"(Window {
    width: 320; height: 300; color: ArbeloTheme.listBackground
    I.ComboboxJetSmallDarkSearch {
        objectName: "search"; x: 10; y: 10; width: 200
        sortFilter: SortFilterQStringListModel { objectName: "proxy"; sourceModel: names }
    }
    I.ComboboxSearchWithError { objectName: "orphan"; x: 10; y: 250; width: 200 }
    StringListHolder { id: names }
    component StringListHolder: ListModel {
        ListElement { display: "temperature" } ListElement { display: "pressure" } ListElement { display: "[raw]" }
    }
})");
    ASSERT_TRUE(kit.window);
    QQuickItem* search = kit.find("search");
    ASSERT_NE(search, nullptr);
    auto* proxy = kit.window->findChild<QObject*>(QStringLiteral("proxy"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->property("count").toInt(), 3);
    click(kit.window.get(), kit.centerOf(search));
    // The typed text is a regular expression ("." "?" "(" ")" aside); while it is no valid one
    // no row is left.
    typeText(kit.window.get(), QStringLiteral("^p"));
    EXPECT_EQ(proxy->property("searchPattern").toString(), QStringLiteral("^p"));
    EXPECT_EQ(proxy->property("count").toInt(), 1);
    QTest::keyClick(kit.window.get(), Qt::Key_Backspace);
    QTest::keyClick(kit.window.get(), Qt::Key_Backspace);
    typeText(kit.window.get(), QStringLiteral("[r"));
    EXPECT_EQ(proxy->property("searchPattern").toString(), QStringLiteral("[r"));
    EXPECT_EQ(proxy->property("count").toInt(), 0);
    QTest::keyClick(kit.window.get(), Qt::Key_Escape);
    EXPECT_EQ(proxy->property("searchPattern").toString(), QString());
    EXPECT_EQ(proxy->property("count").toInt(), 3);
    log.clear();
    QMetaObject::invokeMethod(kit.find("orphan"), "reset");
    EXPECT_EQ(log.count({"property 'sortFilter' is null"}), 1);
}

// The file input opens the platform's file dialog on a click of its folder button: a chosen file
// comes back through urlChosen, a cancel through the dialog object's cancel().
TEST(UiControls, FileDialogInputChoosesAFile)
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("certificate.pem"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pem");
    file.close();
    KitWindow kit(QByteArray(R"(Window {
    width: 320; height: 80; color: ArbeloTheme.inspectorBackground
    property string chosen
    property int cancels: 0
    FileDialogInput {
        id: input
        objectName: "input"; x: 10; y: 10; width: 260
        fileDialogDirectory: ")") + dir.path().toUtf8() + R"("
        currentURL: chosen
        showFullUrl: false
        onUrlChosen: (url) => chosen = url
        Connections { target: input.fileDialog; function onCancel() { cancels++ } }
    }
})");
    ASSERT_TRUE(kit.window);
    QQuickItem* button = kit.find("folderButton");
    ASSERT_NE(button, nullptr);
    bool seen = false;
    answerFileDialog(chosen, &seen);
    click(kit.window.get(), kit.centerOf(button));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kit.window->property("chosen").toString().isEmpty(); }, 5000)) << seen;
    EXPECT_EQ(kit.window->property("chosen").toString(), chosen);
    EXPECT_EQ(kit.find("field")->property("text").toString(), QStringLiteral("certificate.pem"));
    seen = false;
    answerFileDialog(QString(), &seen);
    click(kit.window.get(), kit.centerOf(button));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kit.window->property("cancels").toInt() == 1; }, 5000)) << seen;
    EXPECT_EQ(kit.window->property("chosen").toString(), chosen);
}

// Switches, check boxes and the expander react to clicks; the expander opens to its content.
TEST(UiControls, TogglesReactToClicks)
{
    KitWindow kit(R"(Window {
    width: 360; height: 220; color: ArbeloTheme.listBackground
    SunkenSwitch { objectName: "switch"; x: 10; y: 10; text: "Live" }
    CheckBox { objectName: "check"; x: 10; y: 50; text: "Checked" }
    ToggleExpander { objectName: "toggle"; x: 10; y: 90 }
    Expander {
        objectName: "expander"; x: 150; y: 10; width: 200; animateOpening: false
        Rectangle { width: 200; height: 60; color: "#14A2B8" }
    }
})");
    ASSERT_TRUE(kit.window);
    for (const char* name : {"switch", "check", "toggle"}) {
        QQuickItem* item = kit.find(name);
        ASSERT_NE(item, nullptr) << name;
        click(kit.window.get(), item->mapToScene({8, item->height() / 2}).toPoint());
        EXPECT_TRUE(item->property("checked").toBool()) << name;
    }
    QQuickItem* expander = kit.find("expander");
    const double closed = expander->height();
    click(kit.window.get(), expander->mapToScene({100, 10}).toPoint());
    EXPECT_TRUE(expander->property("checked").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return expander->height() >= closed + 60; }, 1000));
    // The content fades in: its colour is reached once the fade is over (later on a loaded machine).
    QImage shot;
    const QPoint inContent = expander->mapToScene({100, closed + 30}).toPoint();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = kit.window->grabWindow();
        return shot.pixelColor(inContent) == QColor("#14A2B8");
    }, 3000)) << shot.pixelColor(inContent).name().toStdString();
    UiTest::saveScreenshot(shot, "ui_toggles");
}

// The rich text area shows the shared formatting toolbar while edited; its buttons change the
// text's format, its image button inserts a chosen file; the toolbar follows the focus to another
// area.
TEST(UiControls, RichTextAreaUsesTheSharedToolbar)
{
    QTemporaryDir dir;
    const QString imagePath = dir.filePath(QStringLiteral("dot.png"));
    QImage dot(40, 20, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(imagePath));
    KitWindow kit(R"(Window {
    width: 480; height: 300; color: ArbeloTheme.inspectorBackground
    I.TextareaRichtextNoscroll { objectName: "first"; x: 100; y: 60; width: 360; height: 80; text: "Some text" }
    I.TextareaRichtextNoscroll { objectName: "second"; x: 100; y: 200; width: 300; height: 80; text: "Other" }
})");
    ASSERT_TRUE(kit.window);
    QQuickItem* first = kit.find("first");
    ASSERT_NE(first, nullptr);
    auto* controller = SharedRichTextToolbarController::instance();
    click(kit.window.get(), first->mapToScene({40, 20}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->popup() && controller->popup()->isOpened(); }, 2000));
    QQuickPopup* popup = controller->popup();
    EXPECT_EQ(popup->parentItem(), first);
    // Its right edge at the area's right edge.
    EXPECT_DOUBLE_EQ(popup->x() + popup->width(), first->width());
    QTest::keyClick(kit.window.get(), Qt::Key_A, Qt::ControlModifier);
    auto* bold = popup->findChild<QQuickItem*>(QStringLiteral("boldButton"));
    ASSERT_NE(bold, nullptr);
    // The toolbar's buttons leave the focus (and so the toolbar) with the text.
    QTest::mouseMove(kit.window.get(), kit.centerOf(bold));
    QTest::mousePress(kit.window.get(), Qt::LeftButton, Qt::NoModifier, kit.centerOf(bold));
    EXPECT_TRUE(popup->isOpened());
    QTest::mouseRelease(kit.window.get(), Qt::LeftButton, Qt::NoModifier, kit.centerOf(bold));
    auto* handler = first->property("documentHandler").value<QObject*>();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->property("bold").toBool());
    EXPECT_TRUE(bold->property("checked").toBool());
    QTest::qWait(100);
    UiTest::saveScreenshot(kit.window->grabWindow(), "ui_richtext_toolbar");

    // The image button: Qt's file dialog, then the image at the caret.
    QTest::keyClick(kit.window.get(), Qt::Key_End, Qt::ControlModifier);
    auto* image = popup->findChild<QQuickItem*>(QStringLiteral("imageButton"));
    ASSERT_NE(image, nullptr);
    bool seen = false;
    answerFileDialog(imagePath, &seen);
    click(kit.window.get(), kit.centerOf(image));
    auto* area = first->property("textArea").value<QQuickItem*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->property("text").toString().contains("data:image/png;base64,"); }, 5000))
        << "dialog seen: " << seen;
    EXPECT_FALSE(handler->property("dialogOpened").toBool());
    EXPECT_TRUE(popup->isOpened());

    // Another area takes the toolbar.
    QQuickItem* second = kit.find("second");
    click(kit.window.get(), second->mapToScene({20, 20}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->parentItem() == second && popup->isOpened(); }, 2000));
    EXPECT_DOUBLE_EQ(popup->x() + popup->width(), second->width());
    EXPECT_FALSE(popup->property("bold").toBool());
}

// The one toolbar of the process: a switch from one edited area straight to another (the first
// still edited) closes it until an area becomes current again after none; an area of another
// engine is given the same popup.
TEST(UiControls, SharedToolbarIsOnePopupThatASwitchCloses)
{
    const QByteArray areas = R"(Window {
    width: 300; height: 200
    Repeater {
        model: ["a", "b"]
        Item {
            objectName: modelData; property bool edited: false
            y: 20 + 90 * index; width: 200; height: 60
            SharedRichTextToolbar.visible: edited; SharedRichTextToolbar.itemWidth: width
        }
    }
})";
    KitWindow first(areas);
    ASSERT_TRUE(first.window);
    QQuickItem* a = first.find("a");
    QQuickItem* b = first.find("b");
    ASSERT_TRUE(a && b);
    auto* controller = SharedRichTextToolbarController::instance();
    a->setProperty("edited", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->popup() && controller->popup()->isOpened(); }, 2000));
    QPointer<QQuickPopup> popup = controller->popup();
    EXPECT_EQ(popup->parentItem(), a);

    b->setProperty("edited", true);
    EXPECT_EQ(controller->currentItem(), qmlAttachedPropertiesObject<SharedRichTextToolbarAttachedProperty>(b, false));
    EXPECT_EQ(popup->parentItem(), b);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 2000));
    QTest::qWait(100);
    EXPECT_FALSE(popup->isVisible());
    b->setProperty("edited", false);
    EXPECT_EQ(controller->currentItem(), nullptr);
    b->setProperty("edited", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isOpened(); }, 2000));
    b->setProperty("edited", false);
    a->setProperty("edited", false);

    KitWindow second(areas, "other_engine.qml");
    ASSERT_TRUE(second.window);
    QQuickItem* other = second.find("a");
    ASSERT_NE(other, nullptr);
    other->setProperty("edited", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup && popup->isOpened(); }, 2000));
    EXPECT_EQ(controller->popup(), popup.data());
    EXPECT_EQ(popup->parentItem(), other);
    QTest::qWait(100);
    const QImage shot = second.window->grabWindow();
    UiTest::saveScreenshot(shot, "ui_shared_toolbar_other_engine");
    // The toolbar's buttons are drawn in the second window, over the area.
    const QRect toolbar = popup->popupItem()->mapRectToScene(popup->popupItem()->boundingRect()).toRect();
    int dark = 0;
    for (int y = toolbar.top(); y <= toolbar.bottom(); ++y)
        for (int x = std::max(0, toolbar.left()); x <= toolbar.right(); ++x)
            dark += shot.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    EXPECT_GT(dark, 50);
    other->setProperty("edited", false);
}

// The area the toolbar was parented to is destroyed while edited: the next edited area gets the
// toolbar open over it (the popup goes to that area before it opens: parented to nothing, it has
// no window to open in).
TEST(UiControls, SharedToolbarOpensAgainAfterItsAreaIsDestroyed)
{
    KitWindow kit(R"(Window {
    width: 300; height: 200
    property bool showFirst: true
    property bool firstEdited: false
    Loader {
        active: showFirst
        sourceComponent: Item { objectName: "first"; width: 200; height: 60; SharedRichTextToolbar.visible: firstEdited
                                SharedRichTextToolbar.itemWidth: width }
    }
    Item { objectName: "second"; property bool edited: false; y: 100; width: 200; height: 60
           SharedRichTextToolbar.visible: edited; SharedRichTextToolbar.itemWidth: width }
})");
    ASSERT_TRUE(kit.window);
    auto* controller = SharedRichTextToolbarController::instance();
    kit.window->setProperty("firstEdited", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->popup() && controller->popup()->isOpened(); }, 2000));
    QPointer<QQuickPopup> popup = controller->popup();
    kit.window->setProperty("showFirst", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kit.find("first") == nullptr && controller->currentItem() == nullptr; }, 2000));
    QQuickItem* second = kit.find("second");
    ASSERT_NE(second, nullptr);
    second->setProperty("edited", true);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->parentItem(), second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup && popup->isOpened(); }, 2000)) << "the toolbar stays closed";
    second->setProperty("edited", false);
}
