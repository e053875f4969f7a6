// The plug-in file loaded as the editor loads it, and its panels in a real window under a private X
// server: rows clicked with the mouse and keys, rows dragged onto a package and onto a system view
// (which makes an instance), and the page of the current class; results read in the document and
// in grabbed images.
#include <cmath>

#include <QDrag>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPluginLoader>
#include <QProcess>
#include <QPointer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "arbeloframework_test_support.h"
#include "contrast_test_support.h"
#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/format/systemdocumentfile.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "documentedits_test_support.h"
#include "dragndrop/dragndropitems.h"
#include "dragndrop/dragndroputils.h"
#include "global/arbeloenums.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "LibraryEditor/libraryeditor_plugin.h"
#include "LibraryEditor/libraryeditorwindow.h"
#include "plugins/basearbelolibraryplugin.h"
#include "plugins/pluginmanager.h"
#include "ui/misc/uisettings.h"
#include "undoredo/undoredo.h"
#include "OmbClass/ombclass.h"
#include "OmbClass/ombclassmanager.h"
#include "window/ui_window_test_support.h"

using ArbeloFrameworkTest::waitUntil;

namespace {

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

QQuickItem* findEntryOf(QQuickItem* root, QObject* block)
{
    if (root->objectName().startsWith(QStringLiteral("tocEntry_")) && root->property("block").value<QObject*>() == block)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findEntryOf(child, block))
            return found;
    return nullptr;
}

QPoint centre(QQuickItem* item)
{
    if (!item) {
        ADD_FAILURE() << "no such item";
        return {};
    }
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Loads the panels' QML into the window; its root's "editor" is `editor`, which the panels take
// as their library window.
void loadPanels(QQuickView& window, LibraryEditor& editor, const QUrl& source)
{
    // The panels derive from the library window's root item, which its plug-in registers.
    LibraryEditorPlugin registering;
    window.setInitialProperties({{QStringLiteral("editor"), QVariant::fromValue<QObject*>(&editor)}});
    window.setSource(source);
}

// Shows the loaded window, whose editor takes `controller` (and its ownership) as its current one.
void showWithController(QQuickView& window, LibraryEditor& editor, BaseArbeloLibraryController* controller)
{
    ASSERT_EQ(window.status(), QQuickView::Ready) << window.errors().value(0).toString().toStdString();
    editor.setcurrentControllerForTests(controller);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.requestActivate();
}

// Drags with the mouse from `from` to `to`: the press and the first moves start the drag, and the
// moves and the release that end it run inside the drag's own event loop.
void dragWithMouse(QQuickView* window, QPoint from, QPoint to)
{
    bool finished = false;
    auto connection = QObject::connect(
        DragNDropUtils::instance(), &DragNDropUtils::dragStarted, window,
        [&] {
            QTimer::singleShot(50, window, [&, window] {
                for (int step = 1; step <= 8; ++step) {
                    QTest::mouseMove(window, from + (to - from) * step / 8);
                    QTest::qWait(20);
                }
                QTest::mouseRelease(window, Qt::LeftButton, {}, to);
            });
        },
        Qt::QueuedConnection);
    auto end = QObject::connect(DragNDropUtils::instance(), &DragNDropUtils::dragFinished, window,
                                [&] { finished = true; });
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window, from + QPoint(0, 4 * step));
        QTest::qWait(20);
    }
    EXPECT_TRUE(waitUntil([&] { return finished; }, 5000)) << "the drag did not end";
    QObject::disconnect(connection);
    QObject::disconnect(end);
    QTest::qWait(50);
}

} // namespace

TEST(ClassesWindow, PanelsDrivenByMouseAndKeys)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    UiTest::registeredEngine();

    // The plug-in file as the editor loads it.
    QPluginLoader loader(QStringLiteral(CLASSESPLUG_FILE));
    const QJsonObject metaData = loader.metaData();
    EXPECT_EQ(metaData.value("IID").toString(), QStringLiteral("com.ruvidevi.arbelo.LibraryQMLPlugin/1.0"));
    EXPECT_EQ(metaData.value("className").toString(), QStringLiteral("ClassesPlugin"));
    EXPECT_EQ(metaData.value("MetaData").toObject().value("name").toString(), QStringLiteral("Classes"));
    auto* plugin = qobject_cast<BaseArbeloLibraryPlugin*>(loader.instance());
    ASSERT_TRUE(plugin) << loader.errorString().toStdString();
    EXPECT_EQ(plugin->uuid(), ReservedExtensions::LIBRARY_CLASSES);
    EXPECT_EQ(plugin->name(), QStringLiteral("Classes"));
    EXPECT_EQ(plugin->indexInList(), -4);
    EXPECT_EQ(plugin->type(), ArbeloLibraryPluginType::QML);

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo* stack = UndoRedo::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    Library* library = document->library();
    ASSERT_TRUE(handler->currentSystemView());
    for (const char* name : {"x", "y"})
        handler->createClass(QString(), name, "a", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
    handler->createClass(QString(), "sensor", "b", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
    Class* x = library->getClassWithPackageAndName("a", "x");
    ASSERT_TRUE(x);
    EXPECT_TRUE(plugin->canOpen(x, {}));
    EXPECT_TRUE(plugin->canOpen(library->getPackageWithPath("a"), {}));
    EXPECT_FALSE(plugin->canOpen(handler->currentSystemView(), {}));
    stack->clear();
    LibraryEditor editor;
    BaseArbeloLibraryController* controller = plugin->createController(true, true);
    ASSERT_TRUE(controller);

    QQuickView window;
    auto fonts = UiTest::prepareKitEngine(*window.engine());
    UiTest::QmlFiles files;
    loadPanels(window, editor, files.write("panels.qml", R"(
import QtQuick
import Arbelo.SystemView 1.0
Item {
    id: root
    width: 1300
    height: 520
    property var editor: null
    Loader {
        objectName: "left"
        width: 300
        height: parent.height
        focus: true
        Component.onCompleted: setSource("qrc:/qml/Arbelo/Library/Classes/LeftSideItem.qml", { libraryEditor: root.editor })
    }
    // A system view's workspace (its drop area over its scene).
    WorkspacePlane {
        objectName: "viewTarget"
        x: 300
        width: 160
        height: parent.height
        Rectangle { x: 8; y: 8; width: 144; height: 504; color: "#d8dde3" }
    }
    Loader {
        objectName: "center"
        x: 460
        width: 840
        height: parent.height
        Component.onCompleted: setSource("qrc:/qml/Arbelo/Library/Classes/CenterItem.qml", { libraryEditor: root.editor })
    }
}
)"));
    ASSERT_NO_FATAL_FAILURE(showWithController(window, editor, controller));
    QQuickItem* root = window.rootObject();
    auto row = [&](const QString& name) { return findItem(root, QStringLiteral("classRow_") + name); };
    auto selected = [&](const QString& name) { return row(name) && row(name)->property("selected").toBool(); };
    ASSERT_TRUE(waitUntil([&] { return row("a") && row("b") && row("<root>"); }));

    // The reserved platform package lies beside the root, with no expander and never selected: a
    // click opens it, its content is chosen as any other row, and a second click closes it.
    {
        ASSERT_TRUE(row("ruvidevi"));
        QQuickItem* reservedExpander = findItem(row("ruvidevi"), "expander");
        EXPECT_FALSE(reservedExpander && reservedExpander->isVisible());
        ASSERT_FALSE(row("ruvidevi::data"));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("ruvidevi")));
        ASSERT_TRUE(waitUntil([&] { return row("ruvidevi::data") != nullptr; })) << "the click did not open it";
        EXPECT_FALSE(selected("ruvidevi"));
        QTest::qWait(200);
        UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-panels-reserved-open"));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("ruvidevi::data")));
        EXPECT_TRUE(waitUntil([&] { return selected("ruvidevi::data"); }));
        EXPECT_EQ(controller->property("currentPackageOrClass").value<QObject*>(),
                  static_cast<QObject*>(library->getPackageWithPath("ruvidevi::data")));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("ruvidevi")));
        EXPECT_TRUE(waitUntil([&] { return row("ruvidevi::data") == nullptr; })) << "the second click did not close it";
    }

    // Expanding a package with its expander, then a click, a control-click and a shift-arrow.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(row("a"), "expander")));
    ASSERT_TRUE(waitUntil([&] { return row("a::x") && row("a::y"); }));
    QTest::qWait(100);
    EXPECT_FALSE(selected("a")) << "the expander only opens its row";
    EXPECT_EQ(controller->property("currentPackageOrClass").value<QObject*>(), nullptr);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("a::x")));
    EXPECT_TRUE(waitUntil([&] { return selected("a::x"); }));
    EXPECT_EQ(controller->property("currentPackageOrClass").value<QObject*>(), x);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::ControlModifier, centre(row("b")));
    EXPECT_TRUE(waitUntil([&] { return selected("b") && selected("a::x"); }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("a::y")));
    EXPECT_TRUE(waitUntil([&] { return selected("a::y") && !selected("a::x") && !selected("b"); }));
    QTest::keyPress(&window, Qt::Key_Shift);
    QTest::keyClick(&window, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyRelease(&window, Qt::Key_Shift);
    EXPECT_TRUE(waitUntil([&] { return selected("a::x") && selected("a::y"); })) << "shift and up extend";
    EXPECT_EQ(controller->property("nbClassesListItemDragged").toLongLong(), 2);

    // The page of the current class is shown in the centre.
    QQuickItem* page = findItem(root, "pageContainer");
    ASSERT_TRUE(page);
    EXPECT_TRUE(waitUntil([&] { return page->property("item").value<QQuickItem*>() != nullptr; }));
    QTest::qWait(300);
    QImage image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-panels-selection"));
    EXPECT_GT(colourCount(image), 8);

    // Dragging the selection onto package b moves both classes there, in one undo step.
    const QJsonObject before = DocumentEditsTest::documentJson(document);
    dragWithMouse(&window, centre(row("a::x")), centre(row("b")));
    EXPECT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName("b", "x") && library->getClassWithPackageAndName("b", "y"); }));
    EXPECT_EQ(stack->count(), 1);
    image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-panels-moved"));
    stack->undo();
    EXPECT_EQ(DocumentEditsTest::documentJson(document), before);
    stack->clear();

    // A class dragged onto the view (its workspace's drop area) makes an instance of it there, one
    // undo step.
    ASSERT_TRUE(waitUntil([&] { return row("a::x") != nullptr; }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("a::x")));
    const QJsonObject withoutInstance = DocumentEditsTest::documentJson(document);
    dragWithMouse(&window, centre(row("a::x")), centre(findItem(root, "viewTarget")));
    SystemView* view = handler->currentSystemView();
    ASSERT_TRUE(waitUntil([&] { return view->getAllClassInstances().size() == 1; }));
    EXPECT_EQ(view->getAllClassInstances().first()->classObject(), x);
    EXPECT_TRUE(library->getClassWithPackageAndName("a", "x")) << "the class itself did not move";
    EXPECT_EQ(stack->count(), 1);
    const QJsonObject withInstance = DocumentEditsTest::documentJson(document);
    stack->undo();
    EXPECT_EQ(DocumentEditsTest::documentJson(document), withoutInstance);
    stack->redo();
    EXPECT_EQ(DocumentEditsTest::documentJson(document), withInstance);

    // The space below the rows stands for the root package; a row's hover action duplicates.
    stack->clear();
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("a::y")));
    dragWithMouse(&window, centre(row("a::y")), QPoint(150, 480));
    EXPECT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName(QString(), "y") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return row("y") != nullptr; }));
    stack->undo();
    ASSERT_TRUE(waitUntil([&] { return row("a::y") != nullptr; }));
    // The hover actions are one overlay of the panel, laid over the hovered row: open, add (for
    // packages only) and a menu with the other actions.
    QQuickItem* overlay = findItem(root, "rowActions");
    ASSERT_TRUE(overlay);
    const auto hoverRow = [&](const QString& name) {
        QTest::mouseMove(&window, centre(row(name)) + QPoint(-60, 0));
        const bool shown = waitUntil([&] {
            return overlay->isVisible() && overlay->property("target").value<QQuickItem*>() == row(name)
                && overlay->mapToScene(QPointF()) == row(name)->mapToScene(QPointF());
        });
        QTest::qWait(50); // the buttons laid out for this row
        return shown;
    };
    ASSERT_TRUE(hoverRow("a"));
    EXPECT_TRUE(findItem(overlay, "addAction")->isVisible()) << "a package's row can add into it";
    ASSERT_TRUE(hoverRow("a::y"));
    EXPECT_FALSE(findItem(overlay, "addAction")->isVisible()) << "a class's row cannot";
    // Opens the row's menu and clicks its action `name`; the menu keeps the overlay on its row.
    QObject* rowMenu = overlay->findChild<QObject*>("overlayActionsMenu");
    ASSERT_TRUE(rowMenu);
    const auto rowMenuAction = [&](const QString& rowName, const char* name) {
        if (!hoverRow(rowName))
            return false;
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(overlay, "menuAction")));
        QQuickItem* action = nullptr;
        if (!waitUntil([&] { return rowMenu->property("opened").toBool() && (action = findItem(window.contentItem(), name)) && action->isVisible(); }))
            return false;
        // The pointer leaves the row for the menu: the overlay stays on the row.
        QTest::mouseMove(&window, centre(action));
        QTest::qWait(100);
        EXPECT_EQ(overlay->property("target").value<QQuickItem*>(), row(rowName));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(action));
        return true;
    };
    ASSERT_TRUE(hoverRow("a::y"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(overlay, "menuAction")));
    ASSERT_TRUE(waitUntil([&] { return rowMenu->property("opened").toBool(); }));
    for (const auto& [name, text] : {std::pair{"rowDuplicateAction", "Duplicate class"},
                                     std::pair{"rowMoveAction", "Move to package..."},
                                     std::pair{"rowDeleteAction", "Delete class"}}) {
        QQuickItem* action = nullptr;
        EXPECT_TRUE(waitUntil([&, name = name] { return (action = findItem(window.contentItem(), name)) && action->isVisible(); })) << name;
        EXPECT_EQ(action ? action->property("text").toString() : QString(), QString::fromLatin1(text));
    }
    QTest::qWait(200);
    image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-panels-row-menu"));
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !rowMenu->property("visible").toBool(); }));

    // Duplicate and delete from the menu, each one step.
    const QJsonObject rowsBefore = DocumentEditsTest::documentJson(document);
    ASSERT_TRUE(rowMenuAction("a::y", "rowDuplicateAction"));
    EXPECT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName("a", "y_1") != nullptr; }));
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    ASSERT_TRUE(rowMenuAction("a::y", "rowDeleteAction"));
    EXPECT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName("a", "y") == nullptr; }));
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(DocumentEditsTest::documentJson(document), rowsBefore);
    stack->clear();
    ASSERT_TRUE(waitUntil([&] { return row("a::y") != nullptr; }));
    // Its move action asks for the target package: its own package is refused (the name is
    // there), a typed path and Return move it.
    ASSERT_TRUE(rowMenuAction("a::y", "rowMoveAction"));
    QObject* movePopup = root->findChild<QObject*>("moveToPackagePopup");
    ASSERT_TRUE(movePopup);
    ASSERT_TRUE(waitUntil([&] { return movePopup->property("opened").toBool(); }));
    QQuickItem* pathField = nullptr;
    for (QQuickItem* candidate : root->findChildren<QQuickItem*>("packageField"))
        if (candidate->property("contentItem").value<QQuickItem*>()->hasActiveFocus())
            pathField = candidate;
    ASSERT_TRUE(pathField);
    EXPECT_EQ(pathField->property("editText").toString(), QStringLiteral("a"));
    EXPECT_TRUE(movePopup->property("nameTaken").toBool());
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_TRUE(movePopup->property("opened").toBool()) << "refused";
    EXPECT_EQ(stack->count(), 0);
    QTest::qWait(200);
    image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-panels-move-refused"));
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&window, 'b');
    EXPECT_EQ(pathField->property("editText").toString(), QStringLiteral("b"));
    EXPECT_FALSE(movePopup->property("nameTaken").toBool());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName("b", "y") != nullptr; }));
    stack->undo();
    stack->clear();
    ASSERT_TRUE(waitUntil([&] { return row("a::y") != nullptr; }));

    // A row dropped on a package that holds its name asks first; accepting moves it there under a
    // free name, as one step.
    stack->clear();
    handler->createClass(QString(), "y", "b", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
    ASSERT_TRUE(waitUntil([&] { return row("b::y") != nullptr; }));
    const qsizetype stepsBefore = stack->count();
    dragWithMouse(&window, centre(row("a::y")), centre(row("b")));
    QObject* question = root->findChild<QObject*>("moveAndRenamePopup");
    ASSERT_TRUE(question);
    ASSERT_TRUE(waitUntil([&] { return question->property("opened").toBool(); }));
    EXPECT_EQ(question->property("text").toString(), QStringLiteral("Move 'y' in 'b'"));
    EXPECT_TRUE(question->property("informativeText").toString().startsWith("The destination package already contains a class with this name."));
    EXPECT_EQ(stack->count(), stepsBefore) << "nothing moved yet";
    QTest::qWait(200);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-panels-move-question"));
    QQuickItem* okButton = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (okButton = findItem(window.contentItem(), "okButton")) && okButton->isVisible(); }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(okButton));
    EXPECT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName("b", "y_1") != nullptr; }));
    EXPECT_FALSE(library->getClassWithPackageAndName("a", "y"));
    EXPECT_EQ(stack->count(), stepsBefore + 1);
    ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); }));
    stack->undo();
    stack->undo();
    stack->clear();
    ASSERT_TRUE(waitUntil([&] { return row("a::y") != nullptr && row("b::y") == nullptr; }));

    // Delete removes the selection: the class with its instance, as one step.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("a::x")));
    QTest::keyClick(&window, Qt::Key_Delete);
    EXPECT_TRUE(waitUntil([&] { return !library->getClassWithPackageAndName("a", "x"); }));
    EXPECT_TRUE(view->getAllClassInstances().isEmpty());

    // A package row's add action opens the creation popup on that package; a name taken there is
    // refused, another one makes the class in it (one step).
    stack->clear();
    ASSERT_TRUE(hoverRow("a"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(overlay, "addAction")));
    QObject* popup = root->findChild<QObject*>("createClassOrPackagePopup");
    ASSERT_TRUE(popup);
    ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
    EXPECT_EQ(popup->property("packagesCombo").value<QObject*>()->property("editText").toString(), QStringLiteral("a"));
    // The package field is labelled; it names the root package only while it is empty.
    QQuickItem* packageLabel = findItem(window.contentItem(), "packageLabel");
    QQuickItem* rootPlaceholder = findItem(window.contentItem(), "rootPackagePlaceholder");
    ASSERT_TRUE(packageLabel && rootPlaceholder);
    EXPECT_TRUE(packageLabel->isVisible());
    EXPECT_EQ(packageLabel->property("text").toString(), QStringLiteral("Package"));
    EXPECT_FALSE(rootPlaceholder->isVisible());
    QTest::keyClick(&window, 'y');
    EXPECT_FALSE(popup->property("acceptInput").toBool()) << "a::y exists";
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_TRUE(popup->property("opened").toBool());
    EXPECT_EQ(stack->count(), 0);
    QTest::keyClick(&window, 'z');
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName("a", "yz") != nullptr; }));
    EXPECT_EQ(stack->count(), 1);
    ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
    stack->undo();
    stack->clear();

    // The top row's "+" opens the creation popup: a typed name and Return make the class.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(row("<root>"), "addButton")));
    ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
    EXPECT_TRUE(rootPlaceholder->isVisible());
    EXPECT_EQ(rootPlaceholder->property("text").toString(), QStringLiteral("Root package"));
    for (const char key : std::string("motor"))
        QTest::keyClick(&window, key);
    QTest::qWait(150);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-panels-create-popup"));
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName(QString(), "motor") != nullptr; }));
    Class* motor = library->getClassWithPackageAndName(QString(), "motor");
    EXPECT_EQ(controller->property("currentPackageOrClass").value<QObject*>(), motor);
    EXPECT_TRUE(waitUntil([&] { return selected("motor"); }));

    // The popup opened again after that creation: the picker's icon follows the Package and Class
    // choices, and each element is made with the icon of its own kind.
    for (const auto& [choice, name, icon] : {std::tuple{"packageChoice", "tools", SystemDocumentIcon::ICON_PACKAGE},
                                             std::tuple{"elementChoice", "pump", SystemDocumentIcon::ICON_CLASS}}) {
        SCOPED_TRACE(choice);
        ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(row("<root>"), "addButton")));
        ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        QQuickItem* toggle = findItem(window.contentItem(), choice);
        ASSERT_TRUE(toggle);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(toggle));
        QQuickItem* createPicker = findItem(window.contentItem(), "createColorIconPicker");
        ASSERT_TRUE(createPicker);
        EXPECT_TRUE(waitUntil([&, icon = icon] { return createPicker->property("currentIcon").toInt() == int(icon); }));
        QTest::qWait(100);
        UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-create-popup-%1").arg(choice));
        QQuickItem* field = findItem(window.contentItem(), "nameField");
        ASSERT_TRUE(field);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(field));
        for (const char key : std::string(name))
            QTest::keyClick(&window, key);
        QTest::keyClick(&window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&, name = name] {
            return library->getClassWithPackageAndName(QString(), name) || library->getPackageWithPath(name);
        }));
        if (icon == SystemDocumentIcon::ICON_PACKAGE)
            EXPECT_EQ(library->getPackageWithPath(name)->icon(), icon);
        else
            EXPECT_EQ(library->getClassWithPackageAndName(QString(), name)->icon(), icon);
        stack->undo();
    }
    stack->clear();
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("motor")));
    EXPECT_TRUE(waitUntil([&] { return selected("motor"); }));

    // Its page: the name typed in the header renames it.
    QQuickItem* nameField = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (nameField = findItem(root, "pageNameField")) && nameField->property("text").toString() == "motor"; }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(nameField));
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    for (const char key : std::string("engine"))
        QTest::keyClick(&window, key);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return motor->name() == QStringLiteral("engine"); }));
    // The header's colour and icon picker: a colour chosen in its popup is the class's, one step.
    stack->clear();
    QQuickItem* picker = findItem(root, "colorIconPicker");
    ASSERT_TRUE(picker);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(picker));
    QQuickItem* orange = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* scene = window.contentItem();
        return (orange = findItem(scene, "color3")) && orange->isVisible() && orange->width() > 0;
    }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(orange));
    EXPECT_TRUE(waitUntil([&] { return motor->color() == SystemDocumentColor::ORANGE; }));
    EXPECT_EQ(stack->count(), 1);
    QTest::keyClick(&window, Qt::Key_Escape);
    stack->clear();

    // A click on the empty description section opens its text, focused: typed text becomes the
    // description when the text loses the focus.
    QQuickItem* descriptionHeader = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (descriptionHeader = findItem(root, "sectionHeader_description")) != nullptr; }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(descriptionHeader) + QPoint(0, 5));
    // (the kit's rich-text area: its text edit inside)
    const auto editOf = [](QQuickItem* area) { return area ? area->property("textArea").value<QQuickItem*>() : nullptr; };
    QQuickItem* textArea = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (textArea = findItem(root, "richTextArea")) && editOf(textArea) && editOf(textArea)->hasActiveFocus(); }));
    // While edited, the kit's formatting toolbox shows above the text; its bold button makes the
    // selected word bold.
    QQuickItem* toolbox = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (toolbox = findItem(window.contentItem(), "toolbox")) && toolbox->isVisible(); }));
    for (const char key : std::string("drives fast"))
        QTest::keyClick(&window, key);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&window, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return editOf(textArea)->property("selectedText").toString() == QStringLiteral("fast"); }));
    QQuickItem* boldButton = toolbox ? findItem(toolbox, "boldButton") : nullptr;
    ASSERT_TRUE(boldButton);
    // Its buttons follow one another at one step, with no empty slot between the list and the
    // image buttons.
    {
        QList<qreal> lefts;
        for (const char* name : {"boldButton", "italicButton", "underlinedButton", "dashedButton", "bulletButton", "imageButton", "alignToggle"}) {
            QQuickItem* button = findItem(toolbox, name);
            ASSERT_TRUE(button && button->isVisible()) << name;
            lefts.append(button->mapToScene(QPointF()).x());
        }
        for (int i = 1; i < lefts.size(); ++i)
            EXPECT_NEAR(lefts.at(i) - lefts.at(i - 1), 29, 0.5) << "after button " << i - 1;
    }
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(boldButton));
    EXPECT_TRUE(waitUntil([&] { return boldButton->property("checked").toBool(); }));
    EXPECT_TRUE(editOf(textArea)->hasActiveFocus()) << "the toolbox leaves the focus in the text";
    QTest::qWait(200);
    image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-description-toolbox"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(nameField));
    EXPECT_TRUE(waitUntil([&] { return motor->description().contains(QStringLiteral("drives")); }))
        << motor->description().toStdString();
    EXPECT_TRUE(motor->description().contains(QStringLiteral("font-weight:700")) && motor->description().contains(QStringLiteral("fast")))
        << "the bold word is kept: " << motor->description().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !toolbox || !toolbox->isVisible(); })) << "the toolbox closes with the editing";
    QTest::qWait(200);
    image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-panels-created-renamed"));
    EXPECT_GT(colourCount(image), 8);

    // The description cleared and left empty: one undo step, and its text block goes away again
    // (the section's header is a button once more); undone, the text is back.
    {
        const QJsonObject described = DocumentEditsTest::documentJson(document);
        const int steps = stack->count();
        ASSERT_TRUE(waitUntil([&] { return (textArea = findItem(root, "richTextArea")) && textArea->isVisible(); }));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(textArea));
        ASSERT_TRUE(waitUntil([&] { return editOf(textArea)->hasActiveFocus(); }));
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Delete);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(nameField));
        EXPECT_TRUE(waitUntil([&] { return motor->description().isEmpty(); })) << motor->description().toStdString();
        EXPECT_TRUE(waitUntil([&] { return findItem(root, "richTextArea") == nullptr; })) << "the emptied text block stays";
        EXPECT_EQ(stack->count(), steps + 1);
        stack->undo();
        EXPECT_EQ(DocumentEditsTest::documentJson(document), described);
        EXPECT_TRUE(waitUntil([&] { return findItem(root, "richTextArea") != nullptr; }));
    }

    // The header's code generation and open buttons ask the plug-in manager for their extensions
    // with the class: an extension this process does not have is reported by name; the library
    // window, when present, opens once more.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtWarningMsg)
            warnings << m;
    });
    AbstractArbeloModulePlugin* libraryExtension = PluginManager::instance()->getExtensionPlugin(ReservedExtensions::LIBRARY);
    const qsizetype libraryWindows = libraryExtension ? libraryExtension->instances().size() : 0;
    for (const auto& [button, uuid] : {std::pair{"codeGenerationButton", ReservedExtensions::CODE_GENERATION},
                                       std::pair{"openButton", ReservedExtensions::LIBRARY}}) {
        QQuickItem* item = findItem(root, button);
        ASSERT_TRUE(item && item->isVisible()) << button;
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item));
        const bool opened = uuid == ReservedExtensions::LIBRARY && libraryExtension;
        EXPECT_TRUE(waitUntil([&, uuid = uuid] {
            return opened ? libraryExtension->instances().size() == libraryWindows + 1
                          : warnings.filter(uuid).size() == 1;
        })) << button;
    }
    qInstallMessageHandler(previous);
    if (libraryExtension) {
        libraryExtension->onApplicationAboutToQuit();
        EXPECT_TRUE(waitUntil([&] { return libraryExtension->instances().isEmpty(); }));
    }
    window.requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));

    // The header's menu offers the other actions on the class.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(root, "menuButton")));
    QObject* menu = root->findChild<QObject*>("actionsMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    for (const auto& [name, text] : {std::pair{"duplicateAction", "Duplicate class"},
                                     std::pair{"moveAction", "Move to package..."},
                                     std::pair{"deleteAction", "Delete class"}}) {
        QQuickItem* action = nullptr;
        EXPECT_TRUE(waitUntil([&, name = name] { return (action = findItem(window.contentItem(), name)) && action->isVisible(); }));
        EXPECT_EQ(action ? action->property("text").toString() : QString(), QString::fromLatin1(text));
    }
    // "Duplicate class" copies the class (one step, undone).
    QQuickItem* duplicateAction = findItem(window.contentItem(), "duplicateAction");
    ASSERT_TRUE(duplicateAction);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(duplicateAction));
    EXPECT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName(QString(), motor->name() + QStringLiteral("_1")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); }));
    QQuickItem* pageContainer = page;
    EXPECT_TRUE(waitUntil([&] {
        return controller->property("currentPackageOrClass").value<QObject*>() != motor;
    })) << "the copy is shown";
    // Undone, the copy goes and the centre shows no page until a class is chosen again.
    stack->undo();
    EXPECT_FALSE(library->getClassWithPackageAndName(QString(), motor->name() + QStringLiteral("_1")));
    stack->clear();
    EXPECT_FALSE(controller->property("currentPackageOrClass").value<QObject*>());
    EXPECT_FALSE(pageContainer->property("item").value<QQuickItem*>());
    for (QQuickItem* left : pageContainer->childItems())
        EXPECT_FALSE(left->isVisible() || left->isEnabled()) << "an old page left shown or taking the pointer";
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-panels-duplicate-undone"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row(motor->name())));
    EXPECT_TRUE(waitUntil([&] { return controller->property("currentPackageOrClass").value<QObject*>() == motor; }));
    QQuickItem* classPage = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (classPage = pageContainer->property("item").value<QQuickItem*>()) != nullptr; }));

    // "Move to package..." of the header's menu asks for the package: the class's own is refused,
    // "b" typed and Return move it there (one step, undone).
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(classPage, "menuButton")));
    QObject* pageMenu = classPage->findChild<QObject*>("actionsMenu");
    ASSERT_TRUE(pageMenu);
    ASSERT_TRUE(waitUntil([&] { return pageMenu->property("opened").toBool(); }));
    QQuickItem* pageMoveAction = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (pageMoveAction = findItem(window.contentItem(), "moveAction")) && pageMoveAction->isVisible(); }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(pageMoveAction));
    QObject* pageMovePopup = classPage->findChild<QObject*>("moveToPackagePopup");
    ASSERT_TRUE(pageMovePopup);
    ASSERT_TRUE(waitUntil([&] { return pageMovePopup->property("opened").toBool(); }));
    // (Typed once the menu has faded out, as it is seen to.)
    ASSERT_TRUE(waitUntil([&] { return !pageMenu->property("visible").toBool(); }));
    EXPECT_EQ(pageMovePopup->property("comboBoxSearch").toString(), QString());
    EXPECT_TRUE(pageMovePopup->property("nameTaken").toBool()) << "the class is in the root package already";
    QTest::keyClick(&window, 'b');
    EXPECT_EQ(pageMovePopup->property("comboBoxSearch").toString(), QStringLiteral("b"));
    EXPECT_FALSE(pageMovePopup->property("nameTaken").toBool());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return motor->package() == QStringLiteral("b"); }));
    EXPECT_EQ(stack->count(), 1);
    ASSERT_TRUE(waitUntil([&] { return !pageMovePopup->property("visible").toBool(); }));
    stack->undo();
    stack->clear();
    EXPECT_TRUE(motor->package().isEmpty());

    // The table of contents is resized by its handle, between 250 and the page width minus 460.
    QQuickItem* handle = findItem(classPage, "tocResizeHandle");
    QQuickItem* contents = findItem(classPage, "tableOfContents");
    ASSERT_TRUE(handle && contents);
    EXPECT_EQ(contents->width(), 250);
    const QPoint grip = centre(handle);
    QTest::mousePress(&window, Qt::LeftButton, {}, grip);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(&window, grip - QPoint(10 * step, 0));
        QTest::qWait(10);
    }
    EXPECT_NEAR(contents->width(), 350, 3);
    QTest::mouseMove(&window, grip - QPoint(400, 0));
    QTest::qWait(20);
    EXPECT_EQ(contents->width(), 840 - 460) << "the centre keeps 460 px";
    EXPECT_TRUE(handle->property("isLockedByMaximumValue").toBool());
    QTest::mouseMove(&window, grip + QPoint(300, 0));
    QTest::qWait(20);
    EXPECT_EQ(contents->width(), 250);
    EXPECT_TRUE(handle->property("isLockedByMinimumValue").toBool());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, grip + QPoint(300, 0));

    // A page of many rows (60 inputs) is built lazily; the table of contents scrolls it to a
    // section, and the inputs are shown by the class type's own blocks.
    for (int i = 0; i < 60; ++i)
        handler->createIO(motor, IOType::INPUT, QStringLiteral("in_%1").arg(i), IOValueType::INTEGER, i);
    handler->createIO(motor, IOType::OUTPUT, QStringLiteral("out"), IOValueType::DOUBLE, 0);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("a::y")));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("engine")));
    QQuickItem* blocks = nullptr;
    QQuickItem* inputs = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (blocks = findItem(root, "blockList")) && (inputs = findItem(root, "tocHeader_inputs"))
               && findItem(root, "ioaBlock_in_0") && !findItem(root, "fallbackText");
    }));
    EXPECT_TRUE(waitUntil([&] { return blocks->property("count").toInt() > 55; }));
    EXPECT_EQ(blocks->property("contentY").toDouble(), 0.0);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(inputs));
    EXPECT_TRUE(waitUntil([&] { return blocks->property("contentY").toDouble() > 20; }));
    QTest::qWait(150);
    image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-panels-long-page"));
    EXPECT_GT(colourCount(image), 8);

    // The description edited, then scrolled out of sight by the block list's scroll bar: the page
    // takes the focus back and the toolbox closes.
    QQuickItem* scrollbar = findItem(blocks, "blockListScrollbar");
    ASSERT_TRUE(scrollbar && scrollbar->isVisible());
    // Drags the scroll bar's handle so that its top lies at `fraction` of the bar.
    const auto dragHandleTo = [&](double fraction) {
        const double length = scrollbar->height();
        const double top = scrollbar->property("position").toDouble() * length;
        const double size = scrollbar->property("visualSize").toDouble() * length;
        const QPoint from = scrollbar->mapToScene(QPointF(scrollbar->width() / 2, top + size / 2)).toPoint();
        const QPoint to = from + QPoint(0, int((fraction * length) - top));
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(&window, from + (to - from) * step / 8);
            QTest::qWait(15);
        }
        QTest::mouseRelease(&window, Qt::LeftButton, {}, to);
        QTest::qWait(100);
    };
    dragHandleTo(0);
    ASSERT_TRUE(waitUntil([&] { return blocks->property("contentY").toDouble() < 1; }));
    QQuickItem* description = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (description = findItem(root, "richTextArea")) && description->isVisible(); }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(description));
    ASSERT_TRUE(waitUntil([&] { return editOf(description)->hasActiveFocus(); }));
    EXPECT_TRUE(waitUntil([&] { return (toolbox = findItem(window.contentItem(), "toolbox")) && toolbox->isVisible(); }));
    // (the row scrolled far out of sight may be destroyed by the list)
    const QPointer<QQuickItem> edited = editOf(description);
    const QPointer<QQuickItem> shownToolbox = toolbox;
    dragHandleTo(0.3);
    EXPECT_TRUE(waitUntil([&] { return blocks->property("contentY").toDouble() > 150; }));
    EXPECT_TRUE(waitUntil([&] { return (!edited || !edited->hasActiveFocus()) && (!shownToolbox || !shownToolbox->isVisible()); }))
        << "the focus left the text scrolled out of sight";

    // In the table of contents, the second output dragged above the first asks its entry to move
    // it from 1 to 0 within the section.
    Class* pair = handler->createClass(QString(), "pair", "b", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
    handler->createIO(pair, IOType::OUTPUT, "o1", IOValueType::DOUBLE, 0);
    handler->createIO(pair, IOType::OUTPUT, "o2", IOValueType::DOUBLE, 1);
    ASSERT_TRUE(waitUntil([&] { return row("b::pair") != nullptr; }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("b::pair")));
    QQuickItem* first = nullptr;
    QQuickItem* second = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        first = findEntryOf(root, pair->getOutputs().at(0));
        second = findEntryOf(root, pair->getOutputs().at(1));
        return first && second && second->height() > 0;
    }));
    QTest::qWait(200);
    // The drag handle is the table of contents' "drag_block" overlay, laid over the left strip of
    // the hovered entry (dark dots on the entry's light grey), not a part of the entry.
    QQuickItem* dragOverlay = findItem(root, "dragBlockOverlay");
    QQuickItem* strip = findItem(second, "dragStrip");
    ASSERT_TRUE(dragOverlay && strip);
    QQuickItem* dragHandle = findItem(dragOverlay, "dragHandle");
    ASSERT_TRUE(dragHandle);
    EXPECT_FALSE(findItem(second, "dragHandle")) << "the entry draws no handle of its own";
    const auto overlayOn = [&](QQuickItem* target) {
        return dragOverlay->isVisible() && dragOverlay->property("target").value<QQuickItem*>() == target
               && dragHandle->isVisible();
    };
    // The extreme grey levels of the grabbed pixels under the overlay.
    const auto greysUnderHandle = [&](const QImage& grabbed) {
        const QRect area = dragOverlay->mapRectToScene(QRectF(0, 0, dragOverlay->width(), dragOverlay->height()))
                               .toAlignedRect()
                               .intersected(grabbed.rect());
        int darkest = 255;
        int lightest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                darkest = std::min(darkest, qGray(grabbed.pixel(x, y)));
                lightest = std::max(lightest, qGray(grabbed.pixel(x, y)));
            }
        return std::pair{darkest, lightest};
    };
    QTest::mouseMove(&window, centre(second));
    EXPECT_TRUE(waitUntil([&] { return overlayOn(strip); })) << "the hovered entry gets the drag handle";
    EXPECT_EQ(dragOverlay->mapRectToScene(QRectF(0, 0, dragOverlay->width(), dragOverlay->height())),
              strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height())));
    EXPECT_FALSE(dragHandle->property("light").toBool());
    QTest::qWait(50);
    image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-toc-drag-handle-hovered"));
    EXPECT_LT(greysUnderHandle(image).first, 0x80) << "dark dots on the hovered entry";
    // The row is dragged by its handle, as a person takes it.
    QSignalSpy moved(second, SIGNAL(updateBlockIndex(int,int)));
    const QPoint from = centre(dragHandle);
    const QPoint to(from.x(), centre(first).y() - 4);
    const QRectF stripBefore = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(&window, from + (to - from) * step / 10);
        QTest::qWait(15);
        if (step == 6) {
            // Half-way, the handle follows the dragged row and turns light on its dark grey.
            EXPECT_TRUE(waitUntil([&] { return overlayOn(strip) && dragHandle->property("light").toBool(); }));
            QTest::qWait(30);
            const QRectF overlayNow = dragOverlay->mapRectToScene(QRectF(0, 0, dragOverlay->width(), dragOverlay->height()));
            EXPECT_EQ(overlayNow, strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height())));
            EXPECT_LT(overlayNow.top(), stripBefore.top() - 4) << "the dragged row went up, and its handle with it";
            image = window.grabWindow();
            UiTest::saveScreenshot(image, QStringLiteral("classes-toc-drag-handle-dragged"));
            const auto [darkest, lightest] = greysUnderHandle(image);
            EXPECT_GT(lightest, 0x70) << "light dots on the dragged entry";
            EXPECT_LT(darkest, 0x60) << "on the dragged entry's dark grey";
        }
    }
    // Pulled on far above its section, the row stops under its section's header.
    const QString outputsSection = first->property("block").value<QObject*>()->property("section").toString();
    QQuickItem* sectionHeader = findItem(root, QStringLiteral("tocHeader_") + outputsSection);
    ASSERT_TRUE(sectionHeader);
    const double headerBottom = sectionHeader->mapToScene(QPointF(0, sectionHeader->height())).y();
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(&window, to - QPoint(0, 50 * step));
        QTest::qWait(15);
    }
    EXPECT_GE(strip->mapToScene(QPointF(0, 0)).y(), headerBottom - 1) << "the dragged row stays in its section";
    EXPECT_LT(strip->mapToScene(QPointF(0, 0)).y(), stripBefore.top()) << "yet it moved up";
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-toc-drag-confined"));
    QTest::mouseMove(&window, to - QPoint(0, 2));
    QTest::qWait(15);
    QTest::mouseMove(&window, to);
    QTest::qWait(15);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, to);
    ASSERT_TRUE(waitUntil([&] { return !moved.isEmpty(); }));
    EXPECT_EQ(moved.first().at(0).toInt(), 1);
    EXPECT_EQ(moved.first().at(1).toInt(), 0);
    // The handle goes to the entry the pointer is over (the rows may have been made again by the
    // move); none on an immutable class.
    QTest::qWait(200);
    QQuickItem* other = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        other = findEntryOf(root, pair->getOutputs().at(1));
        return other && other->height() > 0;
    }));
    QTest::mouseMove(&window, centre(other) + QPoint(0, 1));
    QTest::mouseMove(&window, centre(other));
    EXPECT_TRUE(waitUntil([&] { return overlayOn(findItem(other, "dragStrip")); }));
    pair->setimmutable(true);
    EXPECT_TRUE(waitUntil([&] { return !dragHandle->isVisible(); })) << "no drag handle on an immutable class";
    QTest::qWait(50);
    EXPECT_GT(greysUnderHandle(window.grabWindow()).first, 0x80) << "nothing dark drawn at the strip";
    pair->setimmutable(false);

    // A class that a plug-in provides cannot be deleted: the centre says why.
    library->getClassWithPackageAndName("b", "sensor")->setimmutable(true);
    if (!row("b::sensor"))
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(row("b"), "expander")));
    ASSERT_TRUE(waitUntil([&] { return row("b::sensor") != nullptr; }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("b::sensor")));
    QTest::keyClick(&window, Qt::Key_Backspace);
    QObject* refusal = root->findChild<QObject*>("refusalPopup");
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(waitUntil([&] { return refusal->property("opened").toBool(); }));
    EXPECT_EQ(refusal->property("text").toString(), QStringLiteral("Can not delete class 'b::sensor'"));
    EXPECT_EQ(refusal->property("informativeText").toString(),
              QStringLiteral("It is a non-deletable class provided by a plugin"));
    // Centred on the window, not on the centre panel.
    {
        auto* content = qobject_cast<QQuickItem*>(refusal->property("contentItem").value<QObject*>());
        QQuickItem* popupItem = content ? content->parentItem() : nullptr;
        ASSERT_TRUE(popupItem);
        const QPointF inWindow = popupItem->mapToScene(QPointF(popupItem->width() / 2, popupItem->height() / 2));
        EXPECT_NEAR(inWindow.x(), window.width() / 2.0, 2);
        EXPECT_NEAR(inWindow.y(), window.height() / 2.0, 2);
    }
    QTest::qWait(200);
    image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-panels-refusal"));
    EXPECT_TRUE(library->getClassWithPackageAndName("b", "sensor"));
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !refusal->property("visible").toBool(); }));

    // A package chosen, then collapsed by its expander and deleted: its page goes with it (the
    // collapse keeps the watches of the current element).
    ASSERT_TRUE(waitUntil([&] { return row("a") != nullptr; }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("a")));
    Package* packageA = library->getPackageWithPath("a");
    ASSERT_TRUE(packageA);
    EXPECT_TRUE(waitUntil([&] { return controller->property("currentPackageOrClass").value<QObject*>() == packageA; }));
    EXPECT_TRUE(waitUntil([&] { return pageContainer->property("item").value<QQuickItem*>() != nullptr; }));
    if (!row("a::y"))
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(row("a"), "expander")));
    ASSERT_TRUE(waitUntil([&] { return row("a::y") != nullptr; }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(row("a"), "expander")));
    ASSERT_TRUE(waitUntil([&] { return row("a::y") == nullptr; }));
    EXPECT_EQ(controller->property("currentPackageOrClass").value<QObject*>(), packageA);
    QSignalSpy currentChanged(controller, SIGNAL(currentPackageOrClassChanged()));
    handler->deletePackage(packageA);
    EXPECT_TRUE(waitUntil([&] { return row("a") == nullptr; }));
    EXPECT_FALSE(controller->property("currentPackageOrClass").value<QObject*>());
    EXPECT_FALSE(currentChanged.isEmpty()) << "the page was not told that its package is gone";
    EXPECT_TRUE(waitUntil([&] { return pageContainer->property("item").value<QQuickItem*>() == nullptr; }))
        << "a stale page of the deleted package";
    QTest::qWait(200);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-panels-collapsed-package-deleted"));
    stack->undo();
    EXPECT_TRUE(waitUntil([&] { return row("a") != nullptr; }));

    // A tree taller than the panel scrolls while a drag is held at its bottom edge, so that a
    // package scrolled out of sight still takes the drop.
    stack->clear();
    for (int i = 0; i < 30; ++i)
        handler->createClass(QString(), QStringLiteral("filler_%1").arg(i, 2, 10, QLatin1Char('0')), "a",
                             SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
    stack->clear();
    if (!row("a::filler_00"))
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(row("a"), "expander")));
    ASSERT_TRUE(waitUntil([&] { return row("a::filler_00") != nullptr; }));
    QQuickItem* list = findItem(root, "classesListView");
    ASSERT_TRUE(list);
    const auto rowInSight = [&](const QString& name) {
        QQuickItem* item = row(name);
        if (!item || !item->isVisible())
            return false;
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return shown.contains(at);
    };
    // Held 16 pixels from the edge (a finger's width, where a person holds it) or close to it.
    for (const int fromEdge : {16, 5}) {
        SCOPED_TRACE(fromEdge);
        list->setProperty("contentY", 0.0); // back to the top of the tree
        QTest::qWait(50);
        ASSERT_FALSE(rowInSight("b")) << "the package to reach starts out of sight";
        const QPoint start = centre(row("a::filler_00"));
        const QPoint edge(start.x(), int(list->mapToScene(QPointF(0, list->height())).y()) - fromEdge);
        bool reached = false;
        bool finished = false;
        auto started = QObject::connect(
            DragNDropUtils::instance(), &DragNDropUtils::dragStarted, &window,
            [&] {
                QTimer::singleShot(50, &window, [&] {
                    for (int step = 1; step <= 6; ++step) {
                        QTest::mouseMove(&window, start + (edge - start) * step / 6);
                        QTest::qWait(20);
                    }
                    // Held at the edge: small moves, as a hand's, until the package shows.
                    for (int wait = 0; wait < 200 && !(reached = rowInSight("b")); ++wait) {
                        QTest::mouseMove(&window, edge + QPoint(wait % 2, 0));
                        QTest::qWait(25);
                    }
                    const QPoint target = reached ? centre(row("b")) : edge;
                    QTest::mouseMove(&window, target);
                    QTest::qWait(30);
                    QTest::mouseMove(&window, target + QPoint(1, 0));
                    QTest::qWait(30);
                    QTest::mouseRelease(&window, Qt::LeftButton, {}, target + QPoint(1, 0));
                });
            },
            Qt::QueuedConnection);
        auto ended = QObject::connect(DragNDropUtils::instance(), &DragNDropUtils::dragFinished, &window,
                                      [&] { finished = true; });
        QTest::mouseClick(&window, Qt::LeftButton, {}, start);
        QTest::mousePress(&window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(&window, start + QPoint(0, 4 * step));
            QTest::qWait(20);
        }
        EXPECT_TRUE(waitUntil([&] { return finished; }, 15000)) << "the drag did not end";
        QObject::disconnect(started);
        QObject::disconnect(ended);
        EXPECT_TRUE(reached) << "the list did not scroll under the held drag";
        EXPECT_GT(list->property("contentY").toDouble(), 0.0);
        EXPECT_TRUE(waitUntil([&] { return library->getClassWithPackageAndName("b", "filler_00") != nullptr; }))
            << "the drop on the package scrolled into sight";
        QTest::qWait(150);
        UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-panels-autoscrolled-drop-%1px").arg(fromEdge));
        EXPECT_EQ(stack->count(), 1);
        stack->undo();
        EXPECT_TRUE(library->getClassWithPackageAndName("a", "filler_00"));
    }

    editor.clear();
    EXPECT_EQ(editor.currentController(), nullptr);
    stack->clear();
    handler->clearCurrentDocument();
}

// The page of a class of the built-in class type ("motor"), in the real centre panel with the
// classes plug-in loaded as the editor loads it; the test fills the class, then opens the page.
class OmbClassPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "the window test runs under its own X server (ctest)";
        UiTest::registeredEngine();
        // The plug-ins (the built-in class type, the classes view from its folder) as the editor
        // loads them before any window. The view is the manager's own instance: loading again
        // replaces the instances of the previous load.
        PluginManager* manager = PluginManager::instance();
        manager->addPluginPath(QFileInfo(QStringLiteral(CLASSESPLUG_FILE)).absolutePath());
        manager->initPlugins();
        manager->loadPlugins();
        plugin = manager->getLibraryPlugin(ReservedExtensions::LIBRARY_CLASSES);
        ASSERT_TRUE(plugin);
        handler->clearCurrentDocument();
        document = handler->createEmptySystemDocument();
        handler->setdocument(document);
        motor = handler->createClass(QString(), "motor", "m", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
        ASSERT_TRUE(motor);
    }

    void TearDown() override
    {
        editor.clear();
        stack->clear();
        handler->clearCurrentDocument();
    }

    // Shows the page of `motor` (with the list of packages and classes at its left when asked).
    void open(bool withList = false)
    {
        stack->clear();
        controller = plugin->createController(false, true);
        ASSERT_TRUE(controller);
        controller->open(motor, {});
        fonts = UiTest::prepareKitEngine(*window.engine());
        loadPanels(window, editor, files.write(withList ? "listAndPage.qml" : "page.qml", withList ? R"(
import QtQuick
Item {
    width: 1260
    height: 600
    property var editor: null
    Loader {
        width: 260
        height: parent.height
        Component.onCompleted: setSource("qrc:/qml/Arbelo/Library/Classes/LeftSideItem.qml", { libraryEditor: parent.editor })
    }
    Loader {
        x: 260
        width: 1000
        height: parent.height
        Component.onCompleted: setSource("qrc:/qml/Arbelo/Library/Classes/CenterItem.qml", { libraryEditor: parent.editor })
    }
}
)" : R"(
import QtQuick
Item {
    width: 1000
    height: 600
    property var editor: null
    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource("qrc:/qml/Arbelo/Library/Classes/CenterItem.qml", { libraryEditor: parent.editor })
    }
}
)"));
        ASSERT_NO_FATAL_FAILURE(showWithController(window, editor, controller));
        root = window.rootObject();
    }

    // Saves the document into a file and opens that file again as the editor does (its changes
    // counted from there), then shows the page of the class read back.
    void saveAndReopen()
    {
        const QString path = temp.filePath(QStringLiteral("motor.ombsystem"));
        QString error;
        ASSERT_TRUE(SystemDocumentFile::writeFile(SystemDocumentFile::toJson(document), path, &error)) << error.toStdString();
        QList<JsonDocumentError> errors;
        SystemDocument* loaded = SystemDocumentFile::load(path, errors);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(errors.isEmpty()) << errors.first().message().toStdString();
        handler->clearCurrentDocument();
        document = loaded;
        handler->setdocument(document);
        handler->resetChangesCount();
        stack->clear();
        motor = document->library()->getClassWithPackageAndName("m", "motor");
        ASSERT_TRUE(motor);
        if (controller)
            controller->open(motor, {});
    }

    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
    }

    // The item named `name` inside the item named `within`, once it shows; looked up afresh each
    // time, as the page may rebuild its blocks when the class changes.
    QQuickItem* shown(const QString& within, const QString& name)
    {
        QQuickItem* found = nullptr;
        const auto look = [&] {
            QQuickItem* outer = findShown(root, within);
            found = outer ? findShown(outer, name) : nullptr;
            return found != nullptr;
        };
        // An edit may rebuild the page's rows: the item is taken once it has stayed the same, at
        // the same place, for a moment.
        QQuickItem* previous = nullptr;
        QRectF previousRect;
        waitUntil([&] {
            if (!look())
                return false;
            const QRectF rect = found->mapRectToScene(found->boundingRect());
            const bool settled = found == previous && rect == previousRect;
            previous = found;
            previousRect = rect;
            if (!settled)
                QTest::qWait(100);
            return settled;
        });
        return found;
    }

    static QQuickItem* findShown(QQuickItem* item, const QString& name)
    {
        if (!item->isVisible() || item->opacity() == 0)
            return nullptr;
        if (item->objectName() == name && item->height() > 0)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findShown(child, name))
                return found;
        return nullptr;
    }

    // Clicks the item once it shows, after moving the pointer over `hovered` (whose actions show
    // only while it is hovered).
    void clickAction(const QString& within, QQuickItem* hovered, const QString& action)
    {
        QTest::mouseMove(&window, centre(hovered));
        QQuickItem* button = shown(within, action);
        ASSERT_TRUE(button) << action.toStdString();
        QTest::mouseMove(&window, centre(button));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(button));
    }

    void retype(QQuickItem* field, const QString& text)
    {
        ASSERT_TRUE(field);
        QTest::mouseDClick(&window, Qt::LeftButton, {}, centre(field));
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Backspace);
        type(text);
        QTest::keyClick(&window, Qt::Key_Return);
    }

    QJsonObject json() const { return DocumentEditsTest::documentJson(document); }

    // An output "level" of the class, described, with a range constraint from 0 to 100.
    OmbClassIO* addRangedLevel(const QString& description)
    {
        auto* ombMotor = qobject_cast<OmbClass*>(motor);
        OmbClassManager* manager = OmbClassManager::instance();
        handler->createIO(motor, IOType::OUTPUT, QStringLiteral("level"), IOValueType::INTEGER, 0);
        auto* level = qobject_cast<OmbClassIO*>(motor->getIO(IOType::OUTPUT, QStringLiteral("level")));
        if (level) {
            manager->updateIODescription(ombMotor, level, description);
            manager->updateIOConstraintType(ombMotor, level, IOConstraintType::RANGE);
            manager->updateIOConstraintValue(ombMotor, level, "0", "100");
        }
        return level;
    }

    // The text edit of a description (the kit's rich-text area inside it), and the description as
    // the page shows it: the text, not its markup.
    static QQuickItem* editOf(QQuickItem* description)
    {
        QQuickItem* area = description ? findItem(description, QStringLiteral("descriptionArea")) : nullptr;
        return area ? area->property("textArea").value<QQuickItem*>() : nullptr;
    }
    static QString shownText(QQuickItem* description)
    {
        QQuickItem* edit = editOf(description);
        QString text;
        if (edit)
            QMetaObject::invokeMethod(edit, "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0),
                                      Q_ARG(int, edit->property("length").toInt()));
        return text;
    }
    // Opens a list with a click and clicks its entry `text`.
    void chooseInList(QQuickItem* combo, const QString& text)
    {
        ASSERT_TRUE(combo);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(combo));
        QObject* popup = combo->property("popup").value<QObject*>();
        ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        QQuickItem* entry = nullptr;
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
            if (item->isVisible() && item->property("highlighted").isValid() && item->property("text").toString() == text)
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = find(child))
                    return found;
            return nullptr;
        };
        ASSERT_TRUE(waitUntil([&] { return (entry = find(window.contentItem())) != nullptr; })) << text.toStdString();
        QTest::qWait(100);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(entry));
        EXPECT_TRUE(waitUntil([&] { return !popup->property("opened").toBool(); }));
    }

    // Ends the editing of a text as a person does: a click on the page's name field.
    void leaveText()
    {
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findShown(root, QStringLiteral("pageNameField"))));
        QTest::qWait(50);
    }

    BaseArbeloLibraryPlugin* plugin = nullptr;
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo* stack = UndoRedo::instance();
    SystemDocument* document = nullptr;
    Class* motor = nullptr;
    // The panels' library window; it owns the controller.
    LibraryEditor editor;
    BaseArbeloLibraryController* controller = nullptr;
    QQuickView window;
    std::unique_ptr<QObject> fonts;
    UiTest::QmlFiles files;
    QTemporaryDir temp;
    QQuickItem* root = nullptr;
};

TEST_F(OmbClassPage, EditedWithMouseAndKeys)
{
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    handler->createIO(motor, IOType::OUTPUT, QStringLiteral("torque"), IOValueType::INTEGER, 0);
    handler->createService(motor, QStringLiteral("start"), 0);
    open();
    if (HasFatalFailure())
        return;

    // The page is the type's own, with its IO and service blocks and their entries.
    QQuickItem* speed = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return findItem(root, "ombClassViewItem") && (speed = findItem(root, "ioaBlock_speed"))
               && findItem(root, "ioaBlock_torque") && findItem(root, "serviceBlock_start");
    }));
    EXPECT_FALSE(findItem(root, "fallbackText"));
    // An empty description shows no field until its action (the pencil) reveals it, ready for
    // typing.
    QQuickItem* description = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (description = findItem(speed, "ioDescriptionField")) != nullptr; }));
    QTest::qWait(200);
    EXPECT_FALSE(description->isVisible());
    const QJsonObject before = DocumentEditsTest::documentJson(document);
    ASSERT_NO_FATAL_FAILURE(clickAction(QStringLiteral("ioaBlock_speed"), speed, QStringLiteral("ioRevealDescription")));
    ASSERT_TRUE(waitUntil([&] { return description->isVisible() && editOf(description)->hasActiveFocus(); }));
    EXPECT_EQ(DocumentEditsTest::documentJson(document), before) << "revealing changes nothing";

    // A description typed into the input's block is one undo step, undone exactly; the document
    // keeps it as rich text.
    type(QStringLiteral("rpm"));
    leaveText();
    auto* io = motor->getInputs().value(0);
    ASSERT_TRUE(io);
    EXPECT_TRUE(waitUntil([&] { return ArbeloUtils::plainTextFromRichText(io->property("description").toString()) == QStringLiteral("rpm"); }))
        << io->property("description").toString().toStdString();
    EXPECT_TRUE(io->property("description").toString().contains(QStringLiteral("<html>")));
    EXPECT_EQ(stack->count(), 1);
    const QJsonObject after = DocumentEditsTest::documentJson(document);
    EXPECT_NE(after, before);
    EXPECT_TRUE(QJsonDocument(after).toJson().contains("rpm</p>")) << "the description is in the document";
    QTest::qWait(100);
    QImage image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-ombclass-page"));
    EXPECT_GT(colourCount(image), 8);
    stack->undo();
    EXPECT_EQ(DocumentEditsTest::documentJson(document), before);
    EXPECT_TRUE(waitUntil([&] { return shownText(description).isEmpty(); }));

    // Renaming the service in its block by keyboard, and undoing it.
    QQuickItem* serviceName = findItem(findItem(root, "serviceBlock_start"), "serviceNameField");
    ASSERT_TRUE(serviceName);
    QTest::mouseDClick(&window, Qt::LeftButton, {}, centre(serviceName));
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("launch"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return motor->getService(QStringLiteral("launch")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return findItem(root, "serviceBlock_launch") != nullptr; }));
    stack->undo();
    EXPECT_EQ(DocumentEditsTest::documentJson(document), before);

    // A click on the title of the empty "Attributes" section adds an attribute, as one undo step.
    QQuickItem* attributesHeader = findItem(root, "sectionHeader_attributes");
    ASSERT_TRUE(attributesHeader);
    const int steps = stack->index();
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(attributesHeader) + QPoint(0, 5));
    EXPECT_TRUE(waitUntil([&] { return motor->getAttributes().size() == 1; }));
    EXPECT_EQ(stack->index(), steps + 1);
    // The new attribute's name takes the keyboard, selected: what is typed names it.
    QQuickItem* attributeName = shown(QStringLiteral("ioaBlock_new_attribute"), QStringLiteral("ioNameField"));
    ASSERT_TRUE(attributeName);
    EXPECT_TRUE(waitUntil([&] { return attributeName->hasActiveFocus(); }));
    type(QStringLiteral("load"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return motor->getIO(IOType::ATTRIBUTE, QStringLiteral("load")) != nullptr; }));
    stack->undo();
    stack->undo();
    EXPECT_EQ(DocumentEditsTest::documentJson(document), before);

    // The constraint field: a new maximum typed in is written to the document; a text that is not
    // a number is refused, leaves the document as it was and shows the stored value again.
    auto* ombInput = qobject_cast<OmbClassIO*>(motor->getInputs().value(0));
    ASSERT_TRUE(ombInput);
    OmbClassManager::instance()->updateIOConstraintType(qobject_cast<OmbClass*>(motor), ombInput, IOConstraintType::MAX);
    OmbClassManager::instance()->updateIOConstraintValue(qobject_cast<OmbClass*>(motor), ombInput,
                                                         QStringLiteral("10"), QString());
    ASSERT_EQ(ombInput->constraintValue(), QVariant(10));
    const QJsonObject constrained = DocumentEditsTest::documentJson(document);
    // The page may rebuild its blocks when the class changes: the field is looked up each time.
    const auto constraintField = [&]() -> QQuickItem* {
        QQuickItem* block = findItem(root, "ioaBlock_speed");
        QQuickItem* field = block ? findItem(block, "ioConstraintField") : nullptr;
        return field && field->isVisible() && field->height() > 0 ? field : nullptr;
    };
    const auto constraintText = [&] {
        QQuickItem* field = constraintField();
        return field ? field->property("text").toString() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return constraintText() == QStringLiteral("10"); }));
    // The hovered block's actions keep clear of its first row: name, value type and constraint
    // kind (the kind is not said again in words beside its drop-down).
    QQuickItem* speedName = shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioNameField"));
    ASSERT_TRUE(speedName);
    QTest::mouseMove(&window, centre(speedName));
    QQuickItem* ioActions = shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioActions"));
    ASSERT_TRUE(ioActions);
    const QRectF actionsRect = ioActions->mapRectToScene(ioActions->boundingRect());
    EXPECT_FALSE(findShown(findShown(root, QStringLiteral("ioaBlock_speed")), QStringLiteral("ioConstraintText")));
    for (const char* name : {"ioNameField", "ioValueType", "ioConstraintKind"}) {
        QQuickItem* item = shown(QStringLiteral("ioaBlock_speed"), QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        EXPECT_FALSE(actionsRect.intersects(item->mapRectToScene(item->boundingRect()))) << name;
    }
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-io-actions"));
    QTest::qWait(100);
    retype(constraintField(), QStringLiteral("abc"));
    EXPECT_EQ(DocumentEditsTest::documentJson(document), constrained) << "refused";
    EXPECT_TRUE(waitUntil([&] { return constraintText() == QStringLiteral("10"); }));
    retype(constraintField(), QStringLiteral("25"));
    EXPECT_TRUE(waitUntil([&] { return ombInput->constraintValue().toDouble() == 25.0; }));
    EXPECT_TRUE(QJsonDocument(DocumentEditsTest::documentJson(document)).toJson().contains("max 25"));
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-constraint"));
    stack->undo();
    EXPECT_EQ(DocumentEditsTest::documentJson(document), constrained);

    // The output's constraint kind chosen in its list with the mouse and keys, undone exactly.
    IO* torque = motor->getOutputs().value(0);
    QQuickItem* kind = findItem(findItem(root, "ioaBlock_torque"), "ioConstraintKind");
    ASSERT_TRUE(torque && kind && kind->isVisible());
    EXPECT_EQ(torque->property("constraintType").toInt(), int(IOConstraintType::NONE));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(kind));
    QTest::qWait(150);
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return torque->property("constraintType").toInt() != int(IOConstraintType::NONE); }));
    EXPECT_EQ(DocumentEditsTest::documentJson(document), constrained) << "a kind without a value is not stored";
    // Its value typed into the field that now shows is stored, and undone exactly.
    QQuickItem* torqueValue = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* block = findItem(root, "ioaBlock_torque");
        torqueValue = block ? findItem(block, "ioConstraintField") : nullptr;
        return torqueValue && torqueValue->isVisible() && torqueValue->height() > 0;
    }));
    QTest::qWait(100);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(torqueValue));
    type(QStringLiteral("7"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return torque->property("constraintValue").toInt() == 7; }));
    EXPECT_NE(DocumentEditsTest::documentJson(document), constrained);
    stack->undo();
    EXPECT_EQ(DocumentEditsTest::documentJson(document), constrained);

    // The "+" left of a hovered block adds an element of its kind before or after it: one step.
    struct Add {
        QString block;
        QString plus;
        std::function<QStringList()> names;
        QStringList expected;
    };
    const auto ioNames = [&] {
        QStringList names;
        for (IO* io : motor->getInputs())
            names.append(io->name());
        return names;
    };
    const auto serviceNames = [&] {
        QStringList names;
        for (Service* service : motor->getServices())
            names.append(service->name());
        return names;
    };
    const QList<Add> adds = {
        {"ioaBlock_speed", "ioAddAfter", ioNames, {"speed", "new_input"}},
        {"ioaBlock_speed", "ioAddBefore", ioNames, {"new_input", "speed"}},
        {"serviceBlock_start", "serviceAddBefore", serviceNames, {"new_service", "start"}},
    };
    for (const Add& add : adds) {
        SCOPED_TRACE(add.plus.toStdString());
        QQuickItem* block = shown(QStringLiteral("ombClassViewItem"), add.block);
        ASSERT_TRUE(block);
        QTest::mouseMove(&window, centre(block));
        QTest::qWait(200);
        QQuickItem* plus = shown(add.block, add.plus);
        ASSERT_TRUE(plus);
        // The pointer goes from the block to its "+" as a hand does, by small steps.
        const QPoint from = centre(block);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(&window, from + (centre(plus) - from) * step / 6, 10);
        if (&add == &adds.first()) {
            QTest::qWait(100);
            UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-add"));
            EXPECT_TRUE(plus->parentItem()->property("shown").toBool()) << "the + stays while the pointer reaches it";
        }
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(plus));
        EXPECT_TRUE(waitUntil([&] { return add.names() == add.expected; })) << add.names().join(",").toStdString();
        stack->undo();
        EXPECT_EQ(DocumentEditsTest::documentJson(document), constrained);
    }
}

TEST_F(OmbClassPage, ValueTypesSectionHeadersAndANarrowPage)
{
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    handler->createIO(motor, IOType::OUTPUT, QStringLiteral("temperature"), IOValueType::IMPULSION, 0);
    open();
    if (HasFatalFailure())
        return;
    IO* temperature = motor->getOutputs().value(0);
    ASSERT_TRUE(temperature);
    QQuickItem* valueType = shown(QStringLiteral("ioaBlock_temperature"), QStringLiteral("ioValueType"));
    ASSERT_TRUE(valueType);
    const QJsonObject before = json();

    // The box fits its longest type name: "IMPULSION" shows whole, clear of the arrow, in the
    // page's font and in a larger one (as a system's own font may be).
    EXPECT_EQ(valueType->property("displayText").toString(), QStringLiteral("IMPULSION"));
    for (const int pixels : {0, 17}) {
        SCOPED_TRACE(pixels);
        if (pixels > 0)
            QQmlProperty::write(valueType, QStringLiteral("font.pixelSize"), pixels);
        QTest::qWait(50);
        auto* typeText = valueType->property("contentItem").value<QQuickItem*>();
        auto* arrow = valueType->property("indicator").value<QQuickItem*>();
        ASSERT_TRUE(typeText && arrow);
        const double textRight = typeText->mapToScene(QPointF(typeText->property("leftPadding").toDouble()
                                                                  + typeText->property("contentWidth").toDouble(), 0)).x();
        EXPECT_LE(textRight, typeText->mapToScene(QPointF(typeText->width(), 0)).x()) << "the name is cut";
        EXPECT_LE(textRight, arrow->mapToScene(QPointF(0, 0)).x()) << "the name runs under the arrow";
        UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-value-type-%1").arg(pixels));
    }
    QQmlProperty(valueType, QStringLiteral("font")).reset();

    // The value type is chosen in the list that a click on it opens: one undo step.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(valueType));
    ASSERT_TRUE(waitUntil([&] { return valueType->property("popup").value<QObject*>()->property("opened").toBool(); }));
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return temperature->valueType() != IOValueType::IMPULSION; }));
    EXPECT_NE(json(), before);
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(json(), before);

    // The header of an empty section is a button that answers the pointer; a section with content
    // has a plain header.
    const auto headerImage = [&](const QString& section) {
        QQuickItem* header = findItem(root, QStringLiteral("sectionHeader_") + section);
        const QRect rect = header ? header->mapRectToScene(header->boundingRect()).toRect() : QRect();
        return window.grabWindow().copy(rect.adjusted(48, 10, -48, 0));
    };
    for (const auto& [section, clickable] : {std::pair{"attributes", true}, std::pair{"inputs", false}}) {
        SCOPED_TRACE(section);
        QQuickItem* header = findItem(root, QStringLiteral("sectionHeader_") + section);
        ASSERT_TRUE(header);
        QTest::mouseMove(&window, centre(header) + QPoint(0, 300));
        QTest::qWait(100);
        const QImage away = headerImage(section);
        QTest::mouseMove(&window, centre(header) + QPoint(0, 5));
        QTest::qWait(150);
        EXPECT_EQ(headerImage(section) != away, clickable);
    }

    // A click on its title adds an element, which the screen shows at once, the pointer left
    // where it is.
    QQuickItem* attributes = findItem(root, QStringLiteral("sectionHeader_attributes"));
    ASSERT_TRUE(attributes);
    const auto onScreen = [&] { return window.screen()->grabWindow(window.winId()).toImage(); };
    const QImage beforeClick = onScreen();
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(attributes) + QPoint(0, 5));
    ASSERT_TRUE(waitUntil([&] { return motor->getAttributes().size() == 1; }));
    QQuickItem* added = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* block = findItem(root, "ioaBlock_new_attribute");
        added = block ? findItem(block, "ioNameField") : nullptr;
        return added && added->isVisible() && added->height() > 0;
    }));
    const QRect addedRect = added->mapRectToScene(added->boundingRect()).toRect();
    EXPECT_TRUE(waitUntil([&] { return onScreen().copy(addedRect) != beforeClick.copy(addedRect); }, 2000))
        << "the new attribute is drawn without the pointer moving";
    UiTest::saveScreenshot(onScreen(), QStringLiteral("classes-ombclass-section-added"));
    stack->undo();
    EXPECT_EQ(json(), before);

    // A page as narrow as in a 900-px library window: the header and the rows keep within the
    // page's body, nothing overlaps, and neither hovering the header nor opening its menu moves
    // anything.
    const int narrow = 650;
    root->setWidth(narrow);
    window.resize(narrow, window.height());
    QQuickItem* toc = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (toc = findItem(root, "tableOfContents")) && toc->width() > 0; }));
    QTest::qWait(300);
    const qreal bodyRight = toc->mapToScene(QPointF(0, 0)).x();
    const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
    QQuickItem* nameField = findItem(root, "pageNameField");
    QQuickItem* actions = findItem(root, "headerActions");
    ASSERT_TRUE(nameField && actions);
    const QRectF nameRect = sceneRect(nameField);
    EXPECT_FALSE(nameRect.intersects(sceneRect(actions)));
    for (QQuickItem* item : {nameField, actions}) {
        EXPECT_GE(sceneRect(item).left(), 0);
        EXPECT_LE(sceneRect(item).right(), bodyRight);
    }
    QQuickItem* speed = shown(QStringLiteral("ombClassViewItem"), QStringLiteral("ioaBlock_speed"));
    ASSERT_TRUE(speed);
    QTest::mouseMove(&window, centre(speed));
    QQuickItem* ioActions = shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioActions"));
    ASSERT_TRUE(ioActions);
    for (const char* name : {"ioNameField", "ioValueType", "ioConstraintKind"}) {
        QQuickItem* item = shown(QStringLiteral("ioaBlock_speed"), QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        EXPECT_FALSE(sceneRect(item).intersects(sceneRect(ioActions))) << name;
        EXPECT_LE(sceneRect(item).right(), bodyRight) << name;
    }
    EXPECT_LE(sceneRect(ioActions).right(), bodyRight);
    QTest::mouseMove(&window, centre(nameField));
    QQuickItem* version = shown(QStringLiteral("headerActions"), QStringLiteral("versionButton"));
    EXPECT_TRUE(version) << "the header is hovered";
    EXPECT_EQ(sceneRect(nameField), nameRect);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(findItem(root, "menuButton")));
    QObject* menu = root->findChild<QObject*>("actionsMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    QTest::qWait(100);
    EXPECT_EQ(sceneRect(nameField), nameRect);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-narrow-menu"));
    QTest::keyClick(&window, Qt::Key_Escape);
}

// The "+" that add an element show for one row at a time: moved from one IO to the next, or from
// a service onto one of its arguments, the pointer finds the pair of the row it came to only (the
// pair of the row it left used to linger under it, and a service's beside its argument's).
TEST_F(OmbClassPage, AddButtonsShowForOneRowAtATime)
{
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    handler->createIO(motor, IOType::INPUT, QStringLiteral("load"), IOValueType::DOUBLE, 1);
    handler->createService(motor, QStringLiteral("start"), 0);
    Service* service = motor->getServices().value(0);
    ASSERT_TRUE(service);
    handler->createServiceArgument(motor, service, QStringLiteral("rpm"), IOValueType::INTEGER, 0);
    open();
    if (HasFatalFailure())
        return;
    // The "+" drawn on the page, by name.
    const auto shownPluses = [&] {
        QStringList names;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible() || item->opacity() == 0)
                return;
            if (item->objectName().endsWith(QLatin1String("AddBefore")) || item->objectName().endsWith(QLatin1String("AddAfter")))
                names << item->objectName();
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(root);
        return names;
    };
    const struct
    {
        const char* fromBlock;
        const char* fromItem;
        const char* toBlock;
        const char* toItem;
        QStringList pluses;
    } moves[] = {
        {"ioaBlock_speed", "ioNameField", "ioaBlock_load", "ioNameField", {"ioAddBefore", "ioAddAfter"}},
        {"serviceBlock_start", "serviceNameField", "serviceBlock_start", "argumentNameField", {"argumentAddBefore", "argumentAddAfter"}},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.toItem);
        QQuickItem* from = shown(QString::fromLatin1(move.fromBlock), QString::fromLatin1(move.fromItem));
        QQuickItem* to = shown(QString::fromLatin1(move.toBlock), QString::fromLatin1(move.toItem));
        ASSERT_TRUE(from && to);
        QTest::mouseMove(&window, centre(from));
        QTest::qWait(200);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(&window, centre(from) + (centre(to) - centre(from)) * step / 6, 10);
        QTest::qWait(200);
        QStringList pluses = shownPluses();
        UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-one-add-pair-%1").arg(move.toItem));
        pluses.sort();
        QStringList expected = move.pluses;
        expected.sort();
        EXPECT_EQ(pluses, expected);
        // Away from the page's rows, nothing stays for long.
        QTest::mouseMove(&window, QPoint(window.width() - 10, window.height() - 10));
        EXPECT_TRUE(waitUntil([&] { return shownPluses().isEmpty(); }, 4000));
    }
}

// While an IO's or a service's description is edited, the formatting toolbar covers nothing the
// user can click: not the IO's range bounds and the button that removes its constraint, not the
// block's actions; the remove button still takes a click.
TEST_F(OmbClassPage, TheFormattingToolbarCoversNothingToClick)
{
    auto* ombMotor = qobject_cast<OmbClass*>(motor);
    OmbClassManager* manager = OmbClassManager::instance();
    OmbClassIO* level = addRangedLevel(QStringLiteral("Level in percent"));
    ASSERT_TRUE(level);
    handler->createService(motor, QStringLiteral("start"), 0);
    auto* start = qobject_cast<OmbClassService*>(motor->getService(QStringLiteral("start")));
    ASSERT_TRUE(start);
    manager->updateServiceDescription(ombMotor, start, QStringLiteral("Starts it"));
    open();
    if (HasFatalFailure())
        return;
    const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const struct
    {
        const char* block;
        const char* description;
        QStringList clickable;
    } cases[] = {
        {"ioaBlock_level", "ioDescriptionField",
         {"ioNameField", "ioValueType", "ioConstraintKind", "ioConstraintField", "ioConstraintHighField", "ioConstraintRemove", "ioActions"}},
        {"serviceBlock_start", "serviceDescriptionField", {"serviceNameField", "serviceActions"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        QQuickItem* edit = editOf(shown(QString::fromLatin1(c.block), QString::fromLatin1(c.description)));
        ASSERT_TRUE(edit);
        QTest::mouseMove(&window, centre(edit));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(edit));
        QQuickItem* toolbox = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (toolbox = findItem(window.contentItem(), "toolbox")) && toolbox->isVisible(); }));
        QTest::qWait(200);
        UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-toolbar-%1").arg(c.block));
        const QRectF bar = sceneRect(toolbox);
        for (const QString& name : c.clickable) {
            QQuickItem* item = shown(QString::fromLatin1(c.block), name);
            ASSERT_TRUE(item) << name.toStdString();
            EXPECT_FALSE(bar.intersects(sceneRect(item))) << name.toStdString() << " under the toolbar";
        }
        EXPECT_TRUE(edit->hasActiveFocus());
    }
    // The constraint removed with its button while its description is edited.
    QQuickItem* edit = editOf(shown(QStringLiteral("ioaBlock_level"), QStringLiteral("ioDescriptionField")));
    ASSERT_TRUE(edit);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(edit));
    ASSERT_TRUE(waitUntil([&] { return edit->hasActiveFocus(); }));
    QQuickItem* remove = shown(QStringLiteral("ioaBlock_level"), QStringLiteral("ioConstraintRemove"));
    ASSERT_TRUE(remove);
    QTest::mouseMove(&window, centre(remove));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(remove));
    EXPECT_TRUE(waitUntil([&] { return level->constraintType() == IOConstraintType::NONE; }));
}

TEST_F(OmbClassPage, DetailedTypeAndConstraintFieldsEditedWithMouseAndKeys)
{
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    handler->createIO(motor, IOType::OUTPUT, QStringLiteral("torque"), IOValueType::INTEGER, 0);
    // Detailed types already in the library: three of the torque's value type, one of another.
    auto* ombMotor = qobject_cast<OmbClass*>(motor);
    ASSERT_TRUE(ombMotor);
    OmbClassManager* manager = OmbClassManager::instance();
    const QList<std::pair<QString, IOValueType::Value>> existing = {{"Beta", IOValueType::INTEGER},
                                                                    {"alpha", IOValueType::INTEGER},
                                                                    {"gamma", IOValueType::DOUBLE},
                                                                    {"int[4]", IOValueType::INTEGER}};
    for (const auto& [name, valueType] : existing) {
        handler->createIO(motor, IOType::ATTRIBUTE, "holder_" + name, valueType, 0);
        auto* holder = qobject_cast<OmbClassIO*>(motor->getIO(IOType::ATTRIBUTE, "holder_" + name));
        ASSERT_TRUE(holder);
        manager->createAndRegisterDetailedType(ombMotor, holder, DetailedTypeCategory::CUSTOM, name, QString());
    }
    auto* torque = qobject_cast<OmbClassIO*>(motor->getOutputs().value(0));
    auto* speed = qobject_cast<OmbClassIO*>(motor->getInputs().value(0));
    ASSERT_TRUE(torque && speed);
    open();
    if (HasFatalFailure())
        return;
    const QString block = QStringLiteral("ioaBlock_torque");
    QQuickItem* torqueBlock = shown(QStringLiteral("ombClassViewItem"), block);
    ASSERT_TRUE(torqueBlock);
    QTest::qWait(200);
    const QJsonObject start = json();

    // The hovered block's action reveals the detailed-type editor (nothing in the document).
    EXPECT_FALSE(findItem(torqueBlock, "ioDetailedType")->isVisible());
    clickAction(block, torqueBlock, QStringLiteral("ioRevealDetailedType"));
    QQuickItem* name = shown(block, QStringLiteral("detailedTypeNameField"));
    ASSERT_TRUE(name);
    EXPECT_EQ(json(), start);

    // Typing searches the library's types of the IO's value type, in name order regardless of case;
    // a press on a listed name gives it to the IO as one step.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(name));
    ASSERT_TRUE(waitUntil([&] { return name->hasActiveFocus(); }));
    type(QStringLiteral("a"));
    QQuickItem* alpha = shown(block, QStringLiteral("detailedTypeMatch_alpha"));
    QQuickItem* beta = shown(block, QStringLiteral("detailedTypeMatch_Beta"));
    ASSERT_TRUE(alpha && beta);
    EXPECT_LT(alpha->y(), beta->y());
    QQuickItem* gamma = findItem(torqueBlock, "detailedTypeMatch_gamma");
    EXPECT_TRUE(!gamma || !gamma->isVisible()) << "a type of another value type is not offered";
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-detailedtype-search"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(beta));
    ASSERT_TRUE(waitUntil([&] { return torque->detailedType() && torque->detailedType()->name() == "Beta"; }));
    const int afterChoice = stack->count();
    EXPECT_EQ(afterChoice, 1);
    stack->undo();
    EXPECT_EQ(json(), start);

    // A listed name typed whole and confirmed is that type, also when the search takes some of its
    // characters as a pattern.
    retype(shown(block, QStringLiteral("detailedTypeNameField")), QStringLiteral("int[4]"));
    ASSERT_TRUE(waitUntil([&] { return torque->detailedType() && torque->detailedType()->name() == "int[4]"; }));
    EXPECT_EQ(document->library()->detailedTypesList().size(), 4);
    stack->undo();
    EXPECT_EQ(json(), start);

    // A new name, with a category chosen first, creates the type in the library and gives it to
    // the IO: one step, undone exactly.
    QQuickItem* category = shown(block, QStringLiteral("detailedTypeCategory"));
    ASSERT_TRUE(category);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(category));
    QTest::qWait(150);
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::qWait(100);
    retype(shown(block, QStringLiteral("detailedTypeNameField")), QStringLiteral("shape"));
    ASSERT_TRUE(waitUntil([&] { return torque->detailedType() && torque->detailedType()->name() == "shape"; }));
    EXPECT_EQ(torque->detailedType()->category(), DetailedTypeCategory::JSON);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(document->library()->detailedTypesList().size(), 5);
    stack->undo();
    EXPECT_EQ(json(), start);
    stack->redo();
    const QJsonObject typed = json();

    // Its specification, revealed by the editor's action and typed in, is one step.
    clickAction(block, shown(block, QStringLiteral("detailedTypeNameField")), QStringLiteral("detailedTypeRevealSpecification"));
    QQuickItem* specification = shown(block, QStringLiteral("detailedTypeSpecification"));
    ASSERT_TRUE(specification);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(specification));
    type(QStringLiteral("int32 level"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(shown(block, QStringLiteral("detailedTypeNameField"))));
    ASSERT_TRUE(waitUntil([&] { return torque->detailedType()->specification() == "int32 level"; }));
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-detailedtype"));
    stack->undo();
    EXPECT_EQ(json(), typed);

    // An emptied name clears the IO's detailed type, as one step.
    retype(shown(block, QStringLiteral("detailedTypeNameField")), QString());
    ASSERT_TRUE(waitUntil([&] { return torque->detailedType() == nullptr; }));
    stack->undo();
    EXPECT_EQ(json(), typed);

    // Constraint fields take only what the value type allows: the typed keys a validator refuses
    // never reach the field, and the rest is stored as one step.
    struct Row {
        OmbClassIO* io;
        QString block;
        QString typed;
        QVariant stored;
    };
    const QList<Row> rows = {
        {torque, "ioaBlock_torque", "-7.5x", QVariant(-75)},
        {speed, "ioaBlock_speed", "2.5e3x", QVariant(2.53)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.block.toStdString());
        clickAction(row.block, findItem(root, row.block), QStringLiteral("ioRevealConstraint"));
        const QJsonObject before = json();
        const int steps = stack->index();
        retype(shown(row.block, QStringLiteral("ioConstraintField")), row.typed);
        EXPECT_TRUE(waitUntil([&] { return row.io->constraintValue() == row.stored; })) << row.io->constraintValue().toString().toStdString();
        EXPECT_EQ(stack->index(), steps + 1);
        stack->undo();
        EXPECT_EQ(json(), before);
    }
}

TEST_F(OmbClassPage, ServiceArgumentsAndRepliesEditedWithMouseAndKeys)
{
    handler->createService(motor, QStringLiteral("start"), 0);
    Service* service = motor->getService(QStringLiteral("start"));
    ASSERT_TRUE(service);
    handler->createServiceArgument(motor, service, QStringLiteral("rpm"), IOValueType::INTEGER, 0);
    handler->createReply(motor, service, QStringLiteral("done"), 0);
    const auto done = [&] { return service->getReply(QStringLiteral("done")); };
    ASSERT_TRUE(done());
    const auto argumentNames = [&] {
        QStringList names;
        for (const ServiceArgument* argument : service->argumentsList())
            names << argument->name();
        return names;
    };
    const auto replyNames = [&] {
        QStringList names;
        for (const Reply* reply : service->repliesList())
            names << reply->name();
        return names;
    };
    open();
    if (HasFatalFailure())
        return;
    const QString block = QStringLiteral("serviceBlock_start");
    QQuickItem* serviceBlock = shown(QStringLiteral("ombClassViewItem"), block);
    ASSERT_TRUE(serviceBlock && shown(block, QStringLiteral("argument_rpm")) && shown(block, QStringLiteral("reply_done")));
    // The table of contents lists the service's argument and reply.
    EXPECT_TRUE(shown(QStringLiteral("tableOfContents"), QStringLiteral("argumentEntry_rpm")));
    EXPECT_TRUE(shown(QStringLiteral("tableOfContents"), QStringLiteral("replyEntry_done")));
    QTest::qWait(200);
    const QJsonObject start = json();

    // Each action is one step, undone exactly.
    struct Action {
        QString hovered;
        QString action;
        std::function<bool()> finished;
    };
    const QList<Action> actions = {
        {"serviceNameField", "serviceAddArgument", [&] { return service->argumentsCount() == 2; }},
        {"serviceNameField", "addReply", [&] { return service->repliesList().size() == 2; }},
        {"replyNameField", "replyAddArgument", [&] { return done()->argumentsCount() == 1; }},
        {"argumentNameField", "argumentDuplicate", [&] { return service->argumentsCount() == 2; }},
        {"replyNameField", "replyDelete", [&] { return service->repliesList().isEmpty(); }},
        // The "+" left of an argument or a reply adds one before or after it.
        {"argumentNameField", "argumentAddBefore", [&] { return argumentNames() == QStringList({"new_service_argument", "rpm"}); }},
        {"argumentNameField", "argumentAddAfter", [&] { return argumentNames() == QStringList({"rpm", "new_service_argument"}); }},
        {"replyNameField", "replyAddBefore", [&] { return replyNames() == QStringList({"new_reply", "done"}); }},
        {"replyNameField", "replyAddAfter", [&] { return replyNames() == QStringList({"done", "new_reply"}); }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.action.toStdString());
        clickAction(block, shown(block, action.hovered), action.action);
        EXPECT_TRUE(waitUntil(action.finished)) << argumentNames().join(',').toStdString() << " / "
                                                 << replyNames().join(',').toStdString();
        EXPECT_EQ(stack->count(), 1);
        stack->undo();
        EXPECT_EQ(json(), start);
        stack->clear();
    }

    // The "+" of a hovered argument sit on its top and bottom edges, left of it.
    QQuickItem* argumentName = shown(block, QStringLiteral("argumentNameField"));
    ASSERT_TRUE(argumentName);
    QTest::mouseMove(&window, centre(argumentName));
    QQuickItem* addBefore = shown(block, QStringLiteral("argumentAddBefore"));
    QQuickItem* addAfter = shown(block, QStringLiteral("argumentAddAfter"));
    ASSERT_TRUE(addBefore && addAfter);
    const QRectF field = argumentName->mapRectToScene(argumentName->boundingRect());
    EXPECT_LT(addBefore->mapToScene(QPointF(addBefore->width(), 0)).x(), field.left());
    EXPECT_LT(centre(addBefore).y(), centre(addAfter).y());
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-argument-add"));

    // The reply renamed in its field.
    handler->createReply(motor, service, QStringLiteral("failed"), 1);
    handler->createService(motor, QStringLiteral("stop"), 1);
    stack->clear();
    const QJsonObject twoReplies = json();
    QQuickItem* replyName = shown(QStringLiteral("reply_done"), QStringLiteral("replyNameField"));
    retype(replyName, QStringLiteral("finished"));
    EXPECT_TRUE(waitUntil([&] { return service->getReply(QStringLiteral("finished")) != nullptr; }));
    stack->undo();
    EXPECT_EQ(json(), twoReplies);
    // A name that a sibling already uses shows in error, with the free name proposed for it, which
    // Return gives: for a reply and for a service alike.
    const auto tipShowing = [&](const QString& text) {
        std::function<bool(QQuickItem*)> find = [&](QQuickItem* item) {
            if (item->isVisible() && item->opacity() > 0 && item->property("text").toString() == text)
                return true;
            for (QQuickItem* child : item->childItems())
                if (find(child))
                    return true;
            return false;
        };
        return find(window.contentItem());
    };
    struct Taken {
        QString within, field, typed, tip;
        std::function<bool()> renamed;
    };
    const QList<Taken> takenNames = {
        {"reply_done", "replyNameField", "failed", "Already used: the reply will be named failed_1",
         [&] { return service->getReply(QStringLiteral("failed_1")) != nullptr; }},
        {block, "serviceNameField", "stop", "Already used: the service will be named stop_1",
         [&] { return motor->getService(QStringLiteral("stop_1")) != nullptr; }},
    };
    for (const Taken& taken : takenNames) {
        SCOPED_TRACE(taken.field.toStdString());
        QQuickItem* field = shown(taken.within, taken.field);
        ASSERT_TRUE(field);
        const QColor normal = field->property("color").value<QColor>();
        QTest::mouseDClick(&window, Qt::LeftButton, {}, centre(field));
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Backspace);
        type(taken.typed);
        EXPECT_TRUE(waitUntil([&] { return tipShowing(taken.tip); }));
        EXPECT_NE(field->property("color").value<QColor>(), normal) << "shown in error";
        EXPECT_EQ(json(), twoReplies) << "nothing renamed while typing";
        QTest::qWait(100);
        UiTest::saveScreenshot(window.grabWindow(), "classes-ombclass-" + taken.field + "-taken");
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_TRUE(waitUntil(taken.renamed));
        EXPECT_EQ(stack->count(), 1);
        stack->undo();
        EXPECT_EQ(json(), twoReplies);
        stack->clear();
    }
    handler->deleteService(motor, motor->getService(QStringLiteral("stop")));
    stack->clear();

    // A reply argument added from its reply, described from its own action, and given a value type
    // from its list.
    clickAction(block, shown(QStringLiteral("reply_done"), QStringLiteral("replyNameField")), QStringLiteral("replyAddArgument"));
    ASSERT_TRUE(waitUntil([&] { return done()->argumentsCount() == 1; }));
    auto* argument = qobject_cast<OmbClassServiceArgument*>(done()->argumentsList().value(0));
    ASSERT_TRUE(argument);
    const QString argumentItem = "argument_" + argument->name();
    const QJsonObject withArgument = json();
    clickAction(QStringLiteral("reply_done"), shown(argumentItem, QStringLiteral("argumentNameField")),
                QStringLiteral("argumentRevealDescription"));
    QQuickItem* description = shown(argumentItem, QStringLiteral("argumentDescriptionField"));
    ASSERT_TRUE(description);
    EXPECT_TRUE(waitUntil([&] { return editOf(description) && editOf(description)->hasActiveFocus(); }));
    type(QStringLiteral("level"));
    leaveText();
    EXPECT_TRUE(waitUntil([&] { return ArbeloUtils::plainTextFromRichText(argument->description()) == QStringLiteral("level"); }));
    EXPECT_TRUE(QJsonDocument(json()).toJson().contains("level</p>"));
    QQuickItem* valueType = shown(argumentItem, QStringLiteral("argumentValueType"));
    ASSERT_TRUE(valueType);
    const IOValueType::Value typeBefore = argument->valueType();
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(valueType));
    QTest::qWait(150);
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return argument->valueType() != typeBefore; }));
    QTest::mouseMove(&window, centre(shown(argumentItem, QStringLiteral("argumentNameField"))));
    QTest::qWait(150);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-service"));
    stack->undo();
    stack->undo();
    EXPECT_EQ(json(), withArgument);
}

// Descriptions of an IO, a service, a reply and an argument are typed as text, kept as rich text,
// and read back as the same text: after a save and a reopen the page shows the words (never the
// markup) and the reopened document has no change; visiting each text without typing changes
// nothing.
TEST_F(OmbClassPage, DescriptionsWrittenSavedAndReopened)
{
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    handler->createService(motor, QStringLiteral("start"), 0);
    Service* service = motor->getService(QStringLiteral("start"));
    ASSERT_TRUE(service);
    handler->createServiceArgument(motor, service, QStringLiteral("rpm"), IOValueType::INTEGER, 0);
    handler->createReply(motor, service, QStringLiteral("done"), 0);
    open();
    if (HasFatalFailure())
        return;
    struct Text {
        const char* what;
        QString block;    // the item that holds the description
        QString hovered;  // the field whose hover shows the reveal action
        QString reveal;   // the reveal action
        QString field;
        QString typed;
        std::function<QString()> stored;
    };
    const auto ombIO = [&] { return qobject_cast<OmbClassIO*>(motor->getIO(IOType::INPUT, QStringLiteral("speed"))); };
    const auto startService = [&] { return motor->getService(QStringLiteral("start")); };
    const auto argument = [&] {
        Service* s = startService();
        return s ? qobject_cast<OmbClassServiceArgument*>(s->getArgument(QStringLiteral("rpm"))) : nullptr;
    };
    const auto reply = [&] {
        Service* s = startService();
        return s ? s->getReply(QStringLiteral("done")) : nullptr;
    };
    const QList<Text> texts = {
        {"IO", "ioaBlock_speed", "ioNameField", "ioRevealDescription", "ioDescriptionField", "Wanted speed, in rpm",
         [&] { return ombIO() ? ombIO()->description() : QString(); }},
        {"service", "serviceBlock_start", "serviceNameField", "serviceRevealDescription", "serviceDescriptionField", "Starts the motor",
         [&] { return startService() ? startService()->description() : QString(); }},
        {"argument", "argument_rpm", "argumentNameField", "argumentRevealDescription", "argumentDescriptionField",
         "Turns per minute", [&] { return argument() ? argument()->description() : QString(); }},
        {"reply", "reply_done", "replyNameField", "replyRevealDescription", "replyDescriptionField", "Sent once running",
         [&] { return reply() ? reply()->description() : QString(); }},
    };
    const auto descriptionOf = [&](const Text& text) { return shown(text.block, text.field); };
    // Empty, none of them shows until its action reveals it, ready for typing.
    ASSERT_TRUE(shown(QStringLiteral("serviceBlock_start"), QStringLiteral("reply_done")));
    QTest::qWait(200);
    for (const Text& text : texts) {
        SCOPED_TRACE(text.what);
        QQuickItem* within = findShown(root, text.block);
        ASSERT_TRUE(within);
        EXPECT_FALSE(findShown(within, text.field)) << "an empty description shows no field";
    }
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-descriptions-empty"));
    for (const Text& text : texts) {
        SCOPED_TRACE(text.what);
        ASSERT_NO_FATAL_FAILURE(clickAction(text.block, shown(text.block, text.hovered), text.reveal));
        QQuickItem* description = descriptionOf(text);
        ASSERT_TRUE(description);
        ASSERT_TRUE(waitUntil([&] { return editOf(description) && editOf(description)->hasActiveFocus(); }));
        const int steps = stack->index();
        type(text.typed);
        leaveText();
        EXPECT_TRUE(waitUntil([&] { return ArbeloUtils::plainTextFromRichText(text.stored()) == text.typed; }))
            << text.stored().toStdString();
        EXPECT_TRUE(text.stored().contains(QStringLiteral("<html>"))) << "kept as rich text";
        EXPECT_EQ(stack->index(), steps + 1);
    }
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-descriptions-typed"));

    // Saved and opened again: nothing to save, and every description reads as its words.
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    EXPECT_FALSE(handler->hasChanges()) << "reading the descriptions back changed them";
    const QJsonObject reopened = json();
    for (const Text& text : texts) {
        SCOPED_TRACE(text.what);
        QQuickItem* description = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (description = descriptionOf(text)) && shownText(description) == text.typed; }))
            << shownText(description).toStdString();
    }
    QTest::qWait(100);
    const QImage image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-ombclass-descriptions-reopened"));
    EXPECT_GT(colourCount(image), 8);

    // A visit of each text, the keyboard in it and out again without typing, changes nothing.
    for (const Text& text : texts) {
        SCOPED_TRACE(text.what);
        QQuickItem* description = descriptionOf(text);
        ASSERT_TRUE(description);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(editOf(description)));
        ASSERT_TRUE(waitUntil([&] { return editOf(description)->hasActiveFocus(); }));
        QTest::keyClick(&window, Qt::Key_End);
        leaveText();
    }
    EXPECT_EQ(stack->index(), 0);
    EXPECT_FALSE(handler->hasChanges());
    EXPECT_EQ(json(), reopened);

    // One more word typed into a description read back is one step again.
    QQuickItem* description = descriptionOf(texts.first());
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(editOf(description)));
    ASSERT_TRUE(waitUntil([&] { return editOf(description)->hasActiveFocus(); }));
    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" max"));
    leaveText();
    EXPECT_TRUE(waitUntil([&] { return ArbeloUtils::plainTextFromRichText(texts.first().stored()) == "Wanted speed, in rpm max"; }));
    EXPECT_EQ(stack->index(), 1);
}

// A description of several lines shows all of them: its block grows with it and the next section's
// header comes below its last line (the class's own description, and an IO's).
TEST_F(OmbClassPage, LongDescriptionsShowWhole)
{
    const QString fourLines = QStringLiteral("<html><body><p>first line</p><p>second line</p><p>third line</p><p>fourth line</p></body></html>");
    handler->updatePackageOrClassDescription(motor, fourLines);
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    OmbClassManager::instance()->updateIODescription(qobject_cast<OmbClass*>(motor),
                                                     qobject_cast<OmbClassIO*>(motor->getInputs().value(0)), fourLines);
    open();
    if (HasFatalFailure())
        return;
    const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
    QQuickItem* classText = nullptr;
    QQuickItem* ioText = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        classText = shown(QStringLiteral("ombClassViewItem"), QStringLiteral("richTextArea"));
        QQuickItem* io = shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioDescriptionField"));
        ioText = io ? findItem(io, QStringLiteral("descriptionArea")) : nullptr;
        return classText && ioText;
    }));
    QTest::qWait(200);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-long-descriptions"));
    const struct {
        const char* what;
        QQuickItem* text;
        const char* nextHeader;
    } texts[] = {{"the class's description", classText, "sectionHeader_inputs"},
                 {"the IO's description", ioText, "sectionHeader_outputs"}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        QQuickItem* edit = t.text->property("textArea").value<QQuickItem*>();
        ASSERT_TRUE(edit);
        const double contentHeight = edit->property("contentHeight").toDouble();
        EXPECT_GT(contentHeight, 4 * 12) << "four lines";
        EXPECT_GE(t.text->height(), contentHeight);
        QQuickItem* header = findItem(root, QString::fromLatin1(t.nextHeader));
        ASSERT_TRUE(header);
        // The header's button (its visible part) starts below the text's last line.
        QQuickItem* button = findItem(header, QStringLiteral("sectionHeaderButton"));
        EXPECT_GE(sceneRect(button).top(), sceneRect(edit).top() + contentHeight - 1);
    }
}

// A click on the title of an empty section adds its first element (one step, its name ready for
// typing); the title of a section with elements is a disabled button: a click on it changes
// nothing, the section staying shown; a section header has no add button of its own.
TEST_F(OmbClassPage, SectionTitlesAddFirstElements)
{
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    open();
    if (HasFatalFailure())
        return;
    QQuickItem* speed = shown(QStringLiteral("ombClassViewItem"), QStringLiteral("ioaBlock_speed"));
    ASSERT_TRUE(speed);
    QTest::qWait(200);
    const QJsonObject start = json();
    const auto speedShown = [&] { return findShown(root, QStringLiteral("ioaBlock_speed")) != nullptr; };
    const auto header = [&](const char* section) { return findItem(root, QStringLiteral("sectionHeader_") + section); };
    const auto clickTitle = [&](const char* section) {
        QQuickItem* item = header(section);
        ASSERT_TRUE(item) << section;
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item) + QPoint(0, 5));
        QTest::qWait(150);
    };

    // "INPUTS (1)": its title is a disabled button; a click on it changes nothing.
    EXPECT_FALSE(findItem(header("inputs"), QStringLiteral("sectionHeaderButton"))->isEnabled());
    ASSERT_NO_FATAL_FAILURE(clickTitle("inputs"));
    QTest::qWait(200);
    EXPECT_TRUE(speedShown());
    EXPECT_EQ(json(), start);
    EXPECT_EQ(stack->count(), 0);

    // The title of each empty section adds its first element: one step, shown, its name taking
    // the keyboard. A click on the title of the section that now has it adds nothing more.
    const auto count = [&](const char* section) -> qsizetype {
        const QString name = QString::fromLatin1(section);
        return name == "outputs" ? motor->getOutputs().size()
               : name == "attributes" ? motor->getAttributes().size() : motor->getServices().size();
    };
    const struct {
        const char* section;
        const char* block;
        const char* nameField;
    } firsts[] = {{"outputs", "ioaBlock_new_output", "ioNameField"},
                  {"attributes", "ioaBlock_new_attribute", "ioNameField"},
                  {"services", "serviceBlock_new_service", "serviceNameField"}};
    for (const auto& first : firsts) {
        SCOPED_TRACE(first.section);
        QQuickItem* title = header(first.section);
        ASSERT_TRUE(title);
        QTest::mouseMove(&window, centre(title) + QPoint(0, 5));
        QTest::qWait(150);
        if (&first == &firsts[2])
            UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-section-title-hovered"));
        ASSERT_NO_FATAL_FAILURE(clickTitle(first.section));
        EXPECT_TRUE(waitUntil([&] { return count(first.section) == 1; }));
        EXPECT_EQ(stack->count(), 1);
        QQuickItem* name = shown(QString::fromLatin1(first.block), QString::fromLatin1(first.nameField));
        ASSERT_TRUE(name);
        EXPECT_TRUE(waitUntil([&] { return name->hasActiveFocus(); }));
        if (&first == &firsts[2]) {
            QTest::qWait(100);
            UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-section-title-added"));
        }
        ASSERT_NO_FATAL_FAILURE(clickTitle(first.section));
        EXPECT_TRUE(findShown(root, QString::fromLatin1(first.block)));
        EXPECT_EQ(count(first.section), 1);
        EXPECT_EQ(stack->count(), 1);
        stack->undo();
        EXPECT_EQ(json(), start);
        stack->clear();
    }
    // The added element's name typed at once names it.
    ASSERT_NO_FATAL_FAILURE(clickTitle("services"));
    QQuickItem* newName = shown(QStringLiteral("serviceBlock_new_service"), QStringLiteral("serviceNameField"));
    ASSERT_TRUE(newName);
    EXPECT_TRUE(waitUntil([&] { return newName->hasActiveFocus(); }));
    type(QStringLiteral("launch"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return motor->getService(QStringLiteral("launch")) != nullptr; }));
    EXPECT_FALSE(findItem(root, QStringLiteral("sectionAddButton"))) << "no add button beside a section's title";
    stack->undo();
    stack->undo();
    EXPECT_EQ(json(), start);
    stack->clear();

    // In a class that a plug-in provides, a click on a title adds nothing.
    motor->setimmutable(true);
    QTest::qWait(200);
    const QJsonObject immutable = json();
    ASSERT_NO_FATAL_FAILURE(clickTitle("inputs"));
    EXPECT_TRUE(speedShown());
    EXPECT_EQ(json(), immutable);
    EXPECT_EQ(stack->count(), 0);
    motor->setimmutable(false);
}

// Constraints of every kind typed on INTEGER and DOUBLE IOs (and a pattern on a STRING one): the
// two bounds of a range are taken from both fields, wherever the typing starts; each constraint
// reads as numbers on the page, is stored in the document's form, survives a save and a reopen,
// and is removed with the row's button.
TEST_F(OmbClassPage, ConstraintsOfEveryKindSetAndRemoved)
{
    handler->createIO(motor, IOType::INPUT, QStringLiteral("setpoint"), IOValueType::DOUBLE, 0);
    handler->createIO(motor, IOType::INPUT, QStringLiteral("count"), IOValueType::INTEGER, 1);
    handler->createIO(motor, IOType::INPUT, QStringLiteral("label"), IOValueType::STRING, 2);
    handler->createIO(motor, IOType::OUTPUT, QStringLiteral("pulse"), IOValueType::IMPULSION, 0);
    open();
    if (HasFatalFailure())
        return;
    const auto ombIO = [&](const QString& name) { return qobject_cast<OmbClassIO*>(motor->getIO(IOType::INPUT, name)); };
    // An IO given a value type with constraints still has none, and its list says so.
    ASSERT_NO_FATAL_FAILURE(chooseInList(shown(QStringLiteral("ioaBlock_pulse"), QStringLiteral("ioValueType")), QStringLiteral("INTEGER")));
    QQuickItem* pulseKind = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (pulseKind = shown(QStringLiteral("ioaBlock_pulse"), QStringLiteral("ioConstraintKind"))) != nullptr; }));
    QTest::qWait(100);
    EXPECT_EQ(pulseKind->property("displayText").toString(), QStringLiteral("No constraint"));
    EXPECT_EQ(motor->getIO(IOType::OUTPUT, QStringLiteral("pulse"))->property("constraintType").toInt(), int(IOConstraintType::NONE));
    stack->clear();
    const auto stored = [&](const QString& name) { return ombIO(name) ? ombIO(name)->formatConstraint(false) : QString(); };
    struct Case {
        const char* io;
        const char* kind; // as its list names it
        QString low;
        QString high;       // "" for MIN and MAX
        bool highFirst;     // the high bound typed first
        QString document;   // the constraint's text in the document
    };
    const QList<Case> cases = {
        {"setpoint", "MIN", "3", "", false, "min 3"},
        {"setpoint", "MAX", "0.5", "", false, "max 0.5"},
        {"setpoint", "RANGE", "-20", "80", false, "[-20,80]"},
        {"setpoint", "RANGE", "10", "10.5", true, "[10,10.5]"},
        {"count", "MIN", "-7", "", false, "min -7"},
        {"count", "MAX", "12", "", false, "max 12"},
        {"count", "RANGE", "5", "30", false, "[5,30]"},
        {"count", "RANGE", "-2", "2", true, "[-2,2]"},
    };
    for (const Case& c : cases) {
        const QString block = QStringLiteral("ioaBlock_") + c.io;
        SCOPED_TRACE((block + " " + c.document).toStdString());
        ASSERT_NO_FATAL_FAILURE(chooseInList(shown(block, QStringLiteral("ioConstraintKind")), QString::fromLatin1(c.kind)));
        QQuickItem* lowField = shown(block, QStringLiteral("ioConstraintField"));
        ASSERT_TRUE(lowField);
        const int steps = stack->index();
        if (c.high.isEmpty()) {
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre(lowField));
            type(c.low);
            QTest::keyClick(&window, Qt::Key_Return);
        } else {
            QQuickItem* highField = shown(block, QStringLiteral("ioConstraintHighField"));
            ASSERT_TRUE(highField);
            // The first bound typed, Tab: nothing is stored yet, the bound stays in its field.
            QQuickItem* first = c.highFirst ? highField : lowField;
            QQuickItem* second = c.highFirst ? lowField : highField;
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre(first));
            type(c.highFirst ? c.high : c.low);
            QTest::keyClick(&window, Qt::Key_Tab);
            QTest::qWait(100);
            EXPECT_EQ(first->property("text").toString(), c.highFirst ? c.high : c.low);
            EXPECT_EQ(stack->index(), steps) << "half a range is not stored";
            EXPECT_TRUE(shown(block, QStringLiteral("ioConstraintHint"))) << "the page asks for the other bound";
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre(second));
            type(c.highFirst ? c.low : c.high);
            QTest::keyClick(&window, Qt::Key_Return);
        }
        EXPECT_TRUE(waitUntil([&] { return stored(c.io) == c.document; })) << stored(c.io).toStdString();
        EXPECT_EQ(stack->index(), steps + 1);
        // The kind shows in its drop-down only, the value in the fields.
        EXPECT_EQ(shown(block, QStringLiteral("ioConstraintKind"))->property("displayText").toString(), QString::fromLatin1(c.kind));
        EXPECT_FALSE(findShown(findShown(root, block), QStringLiteral("ioConstraintText"))) << "the kind said twice";
        EXPECT_EQ(shown(block, QStringLiteral("ioConstraintField"))->property("text").toString(), c.low);
        if (!c.high.isEmpty()) {
            EXPECT_EQ(shown(block, QStringLiteral("ioConstraintHighField"))->property("text").toString(), c.high);
        }
        if (&c == &cases.at(2)) {
            QTest::qWait(100);
            UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-range"));
        }
        // Removed with the row's button: one step, which an undo takes back.
        QQuickItem* remove = shown(block, QStringLiteral("ioConstraintRemove"));
        ASSERT_TRUE(remove);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(remove));
        EXPECT_TRUE(waitUntil([&] { return ombIO(c.io)->constraintType() == IOConstraintType::NONE; }));
        EXPECT_FALSE(QJsonDocument(json()).toJson().contains("\"constraint\""));
        EXPECT_TRUE(waitUntil([&] { return !findShown(root, block) || !findShown(findItem(root, block), QStringLiteral("ioConstraintRow")); }))
            << "the row goes";
        stack->undo();
        EXPECT_EQ(stored(c.io), c.document);
        stack->redo();
        EXPECT_EQ(ombIO(c.io)->constraintType(), IOConstraintType::NONE);
    }

    // A pattern on the STRING IO, revealed by its action, typed and removed.
    ASSERT_NO_FATAL_FAILURE(clickAction(QStringLiteral("ioaBlock_label"), shown(QStringLiteral("ioaBlock_label"), QStringLiteral("ioNameField")),
                                        QStringLiteral("ioRevealConstraint")));
    QQuickItem* pattern = shown(QStringLiteral("ioaBlock_label"), QStringLiteral("ioConstraintField"));
    ASSERT_TRUE(pattern);
    // Its value type has no other kind: no drop-down, the kind said beside the name.
    EXPECT_FALSE(shown(QStringLiteral("ioaBlock_label"), QStringLiteral("ioConstraintKind")));
    QQuickItem* patternKind = shown(QStringLiteral("ioaBlock_label"), QStringLiteral("ioConstraintText"));
    ASSERT_TRUE(patternKind);
    EXPECT_EQ(patternKind->property("text").toString(), QStringLiteral("Constraint: REGEXP"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(pattern));
    type(QStringLiteral("[a-z]+"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("label")) == QStringLiteral("~ [a-z]+"); }));
    QQuickItem* removePattern = shown(QStringLiteral("ioaBlock_label"), QStringLiteral("ioConstraintRemove"));
    ASSERT_TRUE(removePattern);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(removePattern));
    EXPECT_TRUE(waitUntil([&] { return ombIO(QStringLiteral("label"))->constraintType() == IOConstraintType::NONE; }));
    // A kind chosen and removed before any value: nothing in the document, nothing to undo.
    const int steps = stack->index();
    const QJsonObject without = json();
    ASSERT_NO_FATAL_FAILURE(clickAction(QStringLiteral("ioaBlock_label"), shown(QStringLiteral("ioaBlock_label"), QStringLiteral("ioNameField")),
                                        QStringLiteral("ioRevealConstraint")));
    removePattern = shown(QStringLiteral("ioaBlock_label"), QStringLiteral("ioConstraintRemove"));
    ASSERT_TRUE(removePattern);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(removePattern));
    EXPECT_TRUE(waitUntil([&] { return ombIO(QStringLiteral("label"))->constraintType() == IOConstraintType::NONE; }));
    EXPECT_EQ(stack->index(), steps);
    EXPECT_EQ(json(), without);

    // A range read from a saved document shows its bounds as numbers, in the text and in both
    // fields; reading it changes nothing.
    OmbClassManager* manager = OmbClassManager::instance();
    auto* ombMotor = qobject_cast<OmbClass*>(motor);
    manager->updateIOConstraintType(ombMotor, ombIO("count"), IOConstraintType::RANGE);
    manager->updateIOConstraintValue(ombMotor, ombIO("count"), "5", "30");
    manager->updateIOConstraintType(ombMotor, ombIO("setpoint"), IOConstraintType::RANGE);
    manager->updateIOConstraintValue(ombMotor, ombIO("setpoint"), "0.5", "2.25");
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    const struct {
        const char* block;
        const char* low;
        const char* high;
    } ranges[] = {
        {"ioaBlock_count", "5", "30"},
        {"ioaBlock_setpoint", "0.5", "2.25"},
    };
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.block);
        QQuickItem* kind = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (kind = shown(range.block, QStringLiteral("ioConstraintKind"))) != nullptr; }));
        EXPECT_TRUE(waitUntil([&] { return kind->property("displayText").toString() == QStringLiteral("RANGE"); }));
        EXPECT_EQ(shown(range.block, QStringLiteral("ioConstraintField"))->property("text").toString(), range.low);
        EXPECT_EQ(shown(range.block, QStringLiteral("ioConstraintHighField"))->property("text").toString(), range.high);
    }
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-ranges-reopened"));
    EXPECT_FALSE(handler->hasChanges());
    EXPECT_EQ(stack->count(), 0);
}

// Opening pages, going from one to another with the list, and visiting their fields without
// typing changes nothing: no undo step, nothing to save. The document was saved and opened again,
// with descriptions kept as files hold them (rich text written by hand, plain text of older files).
TEST_F(OmbClassPage, OpeningPagesChangesNothing)
{
    auto* ombMotor = qobject_cast<OmbClass*>(motor);
    OmbClassManager* manager = OmbClassManager::instance();
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    auto* speed = qobject_cast<OmbClassIO*>(motor->getIO(IOType::INPUT, QStringLiteral("speed")));
    // (In the size of the area that wrote it, as the editor's areas keep it.)
    manager->updateIODescription(ombMotor, speed, QStringLiteral("<html><body style=\" font-family:'Asap'; font-size:12px;\">"
                                                                 "<p>Wanted <b>speed</b></p></body></html>"));
    ASSERT_TRUE(addRangedLevel(QStringLiteral("Level in percent")));
    handler->createService(motor, QStringLiteral("start"), 0);
    auto* start = qobject_cast<OmbClassService*>(motor->getService(QStringLiteral("start")));
    ASSERT_TRUE(start);
    manager->updateServiceDescription(ombMotor, start, QStringLiteral("<html><body><p>Starts it</p></body></html>"));
    handler->updatePackageOrClassVersion(motor, QStringLiteral("1.0"));
    handler->updatePackageOrClassDescription(motor, QStringLiteral("<html><body style=\" font-size:12px;\"><p>A motor</p></body></html>"));
    Class* pump = handler->createClass(QString(), "pump", "m", SystemDocumentColor::ORANGE, SystemDocumentIcon::ICON_OMB);
    ASSERT_TRUE(pump);
    handler->updatePackageOrClassDescription(pump, QStringLiteral("<html><body><p>Pumps water</p></body></html>"));
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    ASSERT_FALSE(handler->hasChanges());
    open(true);
    if (HasFatalFailure())
        return;
    const QJsonObject start0 = json();
    const auto row = [&](const QString& name) { return findShown(root, QStringLiteral("classRow_") + name); };
    const auto unchanged = [&](const char* after) {
        QTest::qWait(100);
        EXPECT_EQ(stack->count(), 0) << after;
        EXPECT_FALSE(handler->hasChanges()) << after;
        EXPECT_EQ(json(), start0) << after;
    };
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioDescriptionField")) != nullptr; }));
    unchanged("opening the page");
    // The version field alone on the header's second line, 48 px in.
    QQuickItem* versionField = shown(QStringLiteral("ombClassViewItem"), QStringLiteral("versionField"));
    ASSERT_TRUE(versionField);
    EXPECT_EQ(versionField->property("text").toString(), QStringLiteral("1.0"));
    EXPECT_EQ(versionField->x(), 48);
    EXPECT_FALSE(findItem(root, QStringLiteral("versionLabel")));
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-opened"));

    // Each field of the page visited with the mouse and the keyboard, nothing typed.
    const QList<std::pair<QString, QString>> fields = {
        {"ombClassViewItem", "pageNameField"},     {"ombClassViewItem", "versionField"},
        {"ombClassViewItem", "richTextArea"},      {"ioaBlock_speed", "ioDescriptionField"},
        {"ioaBlock_level", "ioDescriptionField"},  {"ioaBlock_level", "ioConstraintField"},
        {"ioaBlock_level", "ioConstraintHighField"}, {"serviceBlock_start", "serviceDescriptionField"},
        {"ioaBlock_speed", "ioNameField"},
    };
    for (const auto& [within, name] : fields) {
        SCOPED_TRACE(name.toStdString());
        QQuickItem* field = shown(within, name);
        ASSERT_TRUE(field);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(field));
        QTest::qWait(50);
        QTest::keyClick(&window, Qt::Key_End);
        QTest::keyClick(&window, Qt::Key_Home);
    }
    // Another class chosen in the list while a description has the keyboard, and back.
    QQuickItem* description = shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioDescriptionField"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(editOf(description)));
    ASSERT_TRUE(waitUntil([&] { return row("m::pump") != nullptr; }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("m::pump")));
    ASSERT_TRUE(waitUntil([&] { return controller->property("currentPackageOrClass").value<QObject*>() == document->library()->getClassWithPackageAndName("m", "pump"); }));
    QQuickItem* pumpDescription = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (pumpDescription = shown(QStringLiteral("ombClassViewItem"), QStringLiteral("richTextArea"))) != nullptr; }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(pumpDescription));
    QTest::qWait(50);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row("m::motor")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioDescriptionField")) != nullptr; }));
    unchanged("visiting the fields and going from page to page");
    // The descriptions read as their words.
    EXPECT_EQ(shownText(shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioDescriptionField"))), QStringLiteral("Wanted speed"));
    EXPECT_EQ(shownText(shown(QStringLiteral("ioaBlock_level"), QStringLiteral("ioDescriptionField"))), QStringLiteral("Level in percent"));
    // ... in the size of the page's other texts (14 px), whatever size the area that wrote them had.
    const auto lineHeight = [](QQuickItem* edit) {
        QRectF line;
        if (edit)
            QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, line), Q_ARG(int, 1));
        return line.height();
    };
    const std::pair<QQuickItem*, const char*> descriptions[] = {
        {editOf(shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioDescriptionField"))), "an IO's"},
        {editOf(shown(QStringLiteral("ioaBlock_level"), QStringLiteral("ioDescriptionField"))), "another IO's"},
        {shown(QStringLiteral("ombClassViewItem"), QStringLiteral("richTextArea"))->property("textArea").value<QQuickItem*>(),
         "the class's"},
    };
    for (const auto& [edit, which] : descriptions) {
        ASSERT_TRUE(edit) << which;
        QFont font = edit->property("font").value<QFont>();
        font.setPixelSize(14);
        EXPECT_NEAR(lineHeight(edit), QFontMetricsF(font).height(), 1.0) << which;
    }
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-descriptions-size"));
}

// The header's actions stay on the name's line, 48 px from the page's right edge, as long as the
// page is as wide as the name field's start, those 48 px and the actions; only on a narrower page
// (where they would lie over the name field's start) do they go to a line below the name, from
// the name field's start. The name field never reaches under them.
TEST_F(OmbClassPage, HeaderActionsGoBelowTheNameOnlyWhereTheyWouldCoverIt)
{
    open();
    if (HasFatalFailure())
        return;
    QQuickItem* name = shown(QStringLiteral("ombClassViewItem"), QStringLiteral("pageNameField"));
    QQuickItem* actions = shown(QStringLiteral("ombClassViewItem"), QStringLiteral("headerActions"));
    ASSERT_TRUE(name && actions);
    // The header: the column holding the name's line.
    QQuickItem* header = actions->parentItem()->parentItem();
    ASSERT_TRUE(header);
    const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
    const qreal needed = name->x() + 48 + actions->width();
    // (From the first whole width the actions fit in.)
    const struct
    {
        int overNeeded;
        bool below;
    } cases[] = {{120, false}, {30, false}, {0, false}, {-1, true}, {-60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overNeeded);
        const qreal wanted = std::ceil(needed) + c.overNeeded;
        // The page follows the window; the header is the page less its fixed parts.
        for (int attempt = 0; attempt < 4 && std::abs(header->width() - wanted) > 0.25; ++attempt) {
            const int width = int(std::lround(root->width() + wanted - header->width()));
            root->setWidth(width);
            window.resize(width, window.height());
            waitUntil([&] { return std::abs(header->width() - wanted) <= 0.25; }, 1000);
        }
        ASSERT_NEAR(header->width(), wanted, 0.25);
        ASSERT_EQ(header->width() < needed, c.below);
        QTest::qWait(100);
        const QRectF nameRect = sceneRect(name);
        const QRectF actionsRect = sceneRect(actions);
        const QRectF headerRect = sceneRect(header);
        if (c.below) {
            EXPECT_GE(actionsRect.top(), nameRect.bottom() + 4 - 0.5) << "the actions on a line of their own";
            EXPECT_NEAR(actionsRect.left(), nameRect.left(), 0.5);
        } else {
            EXPECT_LT(actionsRect.top(), nameRect.bottom()) << "the actions on the name's line";
            EXPECT_NEAR(actionsRect.right(), headerRect.right() - 48, 0.5);
            // (Both on the name's line.)
            EXPECT_LE(name->x() + name->width(), actions->x()) << "the name field under the actions";
            EXPECT_GE(actions->x(), name->x()) << "the actions over the name field's start";
        }
        UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-header-actions-%1").arg(c.below ? "below" : "beside")
                                                        + QString::number(int(c.overNeeded)));
    }
}

// The page's name field takes what a package or class name may hold: no ":" (the package
// separator), no tab; a name typed with them keeps the rest.
TEST_F(OmbClassPage, HeaderNameFieldTakesOnlyNameCharacters)
{
    open();
    if (HasFatalFailure())
        return;
    QQuickItem* name = shown(QStringLiteral("ombClassViewItem"), QStringLiteral("pageNameField"));
    ASSERT_TRUE(name);
    QTest::mouseDClick(&window, Qt::LeftButton, {}, centre(name));
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("drive:r"));
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("driver")) << "the \":\" is not taken";
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return motor->name() == QStringLiteral("driver"); }));
    EXPECT_EQ(stack->count(), 1);
    // Emptied, the name is refused with its reason, and the class keeps its name. (Return left
    // the field.)
    name = shown(QStringLiteral("ombClassViewItem"), QStringLiteral("pageNameField"));
    ASSERT_TRUE(name);
    // (A click on it as a person makes it: not within a double click's time of the last one.)
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(name));
    ASSERT_TRUE(waitUntil([&] { return name->hasActiveFocus(); }));
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Backspace);
    // (The kit's field tells it in its error tooltip.)
    auto* error = name->property("errorMessage").value<QObject*>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Name is mandatory"));
    EXPECT_TRUE(waitUntil([&] { return error->property("opened").toBool(); }));
    EXPECT_FALSE(name->property("acceptInput").toBool());
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-ombclass-name-mandatory"));
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(motor->name(), QStringLiteral("driver"));
    EXPECT_TRUE(waitUntil([&] { return name->property("text").toString() == QStringLiteral("driver"); }))
        << name->property("text").toString().toStdString();
}

// In the table of contents the last row of each section closes it with a 1-px line; a row moves
// only when its section holds more than one element and the element may be edited.
TEST_F(OmbClassPage, TableOfContentsSeparatorsAndRowsThatMove)
{
    handler->createIO(motor, IOType::INPUT, QStringLiteral("a"), IOValueType::DOUBLE, 0);
    handler->createIO(motor, IOType::INPUT, QStringLiteral("b"), IOValueType::DOUBLE, 1);
    handler->createIO(motor, IOType::OUTPUT, QStringLiteral("c"), IOValueType::DOUBLE, 0);
    open();
    if (HasFatalFailure())
        return;
    const auto entry = [&](IOType::Value kind, const char* name) {
        QQuickItem* found = findEntryOf(root, motor->getIO(kind, QString::fromLatin1(name)));
        return found && found->height() > 0 ? found : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return entry(IOType::INPUT, "a") && entry(IOType::INPUT, "b") && entry(IOType::OUTPUT, "c"); }));
    QTest::qWait(200);
    const QImage image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-toc-separators"));
    const auto lineUnder = [&](QQuickItem* row) {
        const QRectF rect = row->mapRectToScene(row->boundingRect());
        const int y = int(std::floor(rect.bottom())) - 1;
        int grey = 0;
        for (int x = int(rect.left()) + 10; x < int(rect.right()) - 10; x += 7)
            grey += (image.pixel(x, y) & 0xffffff) == 0x9f9f9f ? 1 : 0;
        return grey > 10;
    };
    EXPECT_FALSE(lineUnder(entry(IOType::INPUT, "a"))) << "a row inside its section";
    EXPECT_TRUE(lineUnder(entry(IOType::INPUT, "b"))) << "the last input";
    EXPECT_TRUE(lineUnder(entry(IOType::OUTPUT, "c"))) << "the only output";

    // Pressed and pulled up by a hand: whether the row follows.
    const auto follows = [&](IOType::Value kind, const char* name) {
        QQuickItem* row = entry(kind, name);
        const QPoint from = centre(row);
        const double top = row->mapToScene(QPointF()).y();
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        bool moved = false;
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(&window, from - QPoint(0, 3 * step));
            QTest::qWait(15);
            moved = moved || row->mapToScene(QPointF()).y() < top - 4;
        }
        QTest::mouseRelease(&window, Qt::LeftButton, {}, from - QPoint(0, 24));
        QTest::qWait(150);
        return moved;
    };
    const QJsonObject before = json();
    EXPECT_FALSE(follows(IOType::OUTPUT, "c")) << "the only output of its section stays";
    EXPECT_EQ(json(), before);
    EXPECT_TRUE(follows(IOType::INPUT, "b")) << "one of two inputs moves";
    stack->clear();
    ASSERT_TRUE(waitUntil([&] { return entry(IOType::INPUT, "a") && entry(IOType::INPUT, "b"); }));
    QTest::qWait(150);
    motor->setimmutable(true);
    QTest::qWait(150);
    const QJsonObject immutable = json();
    EXPECT_FALSE(follows(IOType::INPUT, "b")) << "nothing moves in a class a plug-in provides";
    EXPECT_EQ(json(), immutable);
    motor->setimmutable(false);
}

// In the table of contents a click on a row that can move scrolls the page to its block once the
// button is released; a press on a row that cannot move scrolls the page at once, and the press
// still reaches the list, which a drag from that row scrolls. Neither changes the document.
TEST_F(OmbClassPage, TableOfContentsRowsScrollThePageToTheirBlocks)
{
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    for (int i = 0; i < 30; ++i)
        handler->createIO(motor, IOType::OUTPUT, QStringLiteral("out_%1").arg(i), IOValueType::DOUBLE, i);
    open();
    if (HasFatalFailure())
        return;
    QQuickItem* blocks = nullptr;
    QQuickItem* contents = nullptr;
    const auto entry = [&](IOType::Value kind, const QString& name) {
        QQuickItem* found = findEntryOf(root, motor->getIO(kind, name));
        return found && found->height() > 0 ? found : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] {
        return (blocks = findItem(root, "blockList")) && (contents = findItem(root, "tableOfContentsList"))
               && entry(IOType::INPUT, "speed") && entry(IOType::OUTPUT, "out_10");
    }));
    QTest::qWait(300);
    ASSERT_GT(contents->property("contentHeight").toDouble(), contents->height()) << "the table of contents scrolls";
    const QJsonObject start = json();
    const auto pageY = [&] { return blocks->property("contentY").toDouble(); };
    // The top of an IO's block in the page's view, below the sticky section header.
    const auto blockTop = [&](const QString& name) {
        QQuickItem* block = findShown(root, QStringLiteral("ioaBlock_") + name);
        return block ? block->mapToItem(blocks, QPointF()).y() : -1000.0;
    };
    ASSERT_EQ(pageY(), 0.0);

    // A row of the ten outputs: pressed, the page stays; released, it shows the row's block at its
    // top, under the section's header.
    const QPoint output = centre(entry(IOType::OUTPUT, "out_10"));
    QTest::mousePress(&window, Qt::LeftButton, {}, output);
    QTest::qWait(200);
    EXPECT_EQ(pageY(), 0.0) << "a row that can move waits for the release";
    QTest::mouseRelease(&window, Qt::LeftButton, {}, output);
    EXPECT_TRUE(waitUntil([&] { return std::abs(blockTop("out_10") - 34) < 4; })) << blockTop("out_10");
    const double scrolled = pageY();
    EXPECT_GT(scrolled, 100);
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-toc-row-released"));

    // The only input: the press alone scrolls the page back to its block, and a drag from the row
    // scrolls the table of contents.
    const QPoint input = centre(entry(IOType::INPUT, "speed"));
    QTest::mousePress(&window, Qt::LeftButton, {}, input);
    EXPECT_TRUE(waitUntil([&] { return pageY() < scrolled && blockTop("speed") >= 0; }, 2000))
        << "the press scrolls the page";
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("classes-toc-row-pressed"));
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(&window, input - QPoint(0, 12 * step));
        QTest::qWait(20);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, input - QPoint(0, 120));
    EXPECT_TRUE(waitUntil([&] { return contents->property("contentY").toDouble() > 20; }))
        << "the table of contents followed the drag";
    QTest::qWait(200);
    EXPECT_EQ(json(), start);
    EXPECT_EQ(stack->count(), 0);
}

// A document closed while the page of one of its classes is shown, with services whose arguments
// and replies (and a reply's argument) are on the page and in its table of contents, and an IO
// whose constraint kinds are listed and whose detailed type (of the library's types) is shown: the
// page goes, the centre says nothing is selected, and the
// next document's page works. The elements go before the page does, so the case runs again in a
// process of its own whose freed memory is filled at once (the C library's allocator keeping no
// cache of freed blocks): a page that still reads a list of an element that has gone crashes
// there, where it would otherwise read what the memory still held.
TEST_F(OmbClassPage, DocumentClosedUnderAShownPage)
{
    if (!qEnvironmentVariableIsSet("CLASSES_TEST_FREED_MEMORY_FILLED")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CLASSES_TEST_FREED_MEMORY_FILLED"), QStringLiteral("1"));
        environment.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.tcache_count=0:glibc.malloc.perturb=165"));
        // Drawn on the test's own thread: the software renderer's thread has been seen to crash
        // under this allocator in another window.
        environment.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=OmbClassPage.DocumentClosedUnderAShownPage")});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the page crashed the editor";
        EXPECT_EQ(child.exitCode(), 0);
        return;
    }
    handler->createIO(motor, IOType::INPUT, QStringLiteral("speed"), IOValueType::DOUBLE, 0);
    auto* speed = qobject_cast<OmbClassIO*>(motor->getIO(IOType::INPUT, QStringLiteral("speed")));
    ASSERT_TRUE(speed);
    OmbClassManager::instance()->createAndRegisterDetailedType(qobject_cast<OmbClass*>(motor), speed,
                                                               DetailedTypeCategory::CUSTOM, QStringLiteral("rpm_t"), QString());
    for (const char* name : {"start", "stop"}) {
        handler->createService(motor, QString::fromLatin1(name), 0);
        Service* service = motor->getService(QString::fromLatin1(name));
        ASSERT_TRUE(service);
        handler->createServiceArgument(motor, service, QStringLiteral("rpm"), IOValueType::INTEGER, 0);
        handler->createServiceArgument(motor, service, QStringLiteral("ramp"), IOValueType::DOUBLE, 1);
        handler->createReply(motor, service, QStringLiteral("done"), 0);
        handler->createReply(motor, service, QStringLiteral("failed"), 1);
        handler->createReplyArgument(motor, service, service->getReply(QStringLiteral("done")), QStringLiteral("at"),
                                     IOValueType::DOUBLE, 0);
    }
    open();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(shown(QStringLiteral("serviceBlock_stop"), QStringLiteral("argument_ramp")));
    QQuickItem* reply = shown(QStringLiteral("serviceBlock_stop"), QStringLiteral("reply_done"));
    ASSERT_TRUE(reply && shown(QStringLiteral("reply_done"), QStringLiteral("argument_at")));
    ASSERT_TRUE(shown(QStringLiteral("tableOfContents"), QStringLiteral("replyEntry_failed")));
    ASSERT_TRUE(shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioConstraintKind")));
    ASSERT_TRUE(shown(QStringLiteral("ioaBlock_speed"), QStringLiteral("ioDetailedType")));
    // The pointer over a reply, whose actions show.
    QTest::mouseMove(&window, centre(shown(QStringLiteral("reply_done"), QStringLiteral("replyNameField"))));
    ASSERT_TRUE(shown(QStringLiteral("reply_done"), QStringLiteral("replyActions")));

    const QPointer<Class> closed = motor;
    handler->clearCurrentDocument();
    document = nullptr;
    motor = nullptr;
    ASSERT_TRUE(closed.isNull());
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* page = findItem(root, QStringLiteral("pageContainer"));
        return page && page->property("source").toUrl().isEmpty();
    }));
    EXPECT_FALSE(findItem(root, QStringLiteral("serviceBlock_start")));
    QTest::mouseMove(&window, QPoint(500, 300));
    QTest::qWait(200);
    const QImage image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-ombclass-document-closed"));
    EXPECT_LE(colourCount(image), 2) << "the page is gone, the centre holds nothing";

    // The next document: its class's page shows its service, whose reply is renamed by keyboard.
    document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    motor = handler->createClass(QString(), "pump", "p", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
    ASSERT_TRUE(motor);
    handler->createService(motor, QStringLiteral("prime"), 0);
    Service* prime = motor->getService(QStringLiteral("prime"));
    handler->createReply(motor, prime, QStringLiteral("primed"), 0);
    stack->clear();
    controller->open(motor, {});
    retype(shown(QStringLiteral("reply_primed"), QStringLiteral("replyNameField")), QStringLiteral("ready"));
    EXPECT_TRUE(waitUntil([&] { return prime->getReply(QStringLiteral("ready")) != nullptr; }));
}

// A row's drag source is the framework's drag item: started from QML with startDrag(), it drags
// the row's element with the library's payload, and shows the picture of imageFromSource.
TEST(ClassesWindow, RowDragSourceIsTheFrameworksDragItem)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    UiTest::registeredEngine();
    QPluginLoader loader(QStringLiteral(CLASSESPLUG_FILE));
    auto* plugin = qobject_cast<BaseArbeloLibraryPlugin*>(loader.instance());
    ASSERT_TRUE(plugin);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    handler->setdocument(handler->createEmptySystemDocument());
    Class* x = handler->createClass(QString(), "x", "a", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
    ASSERT_TRUE(x);
    std::unique_ptr<BaseArbeloLibraryController> controller(plugin->createController(true, true));
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString picturePath = dir.filePath(QStringLiteral("ghost.png"));
    ASSERT_TRUE(picture.save(picturePath));

    QQuickView window;
    auto fonts = UiTest::prepareKitEngine(*window.engine());
    UiTest::QmlFiles files;
    window.setInitialProperties({{QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller.get())},
                                 {QStringLiteral("element"), QVariant::fromValue<QObject*>(x)},
                                 {QStringLiteral("picture"), QUrl::fromLocalFile(picturePath)}});
    window.setSource(files.write("drag.qml", R"(
import QtQuick
import Arbelo.Library.Classes 1.0
Item {
    width: 200
    height: 100
    property var controller: null
    property var element: null
    property url picture
    function drag() { dragItem.startDrag() }
    ClassesDragNDropItem {
        id: dragItem
        objectName: "dragItem"
        controller: parent.controller
        source: parent.element
        imageFromSource: parent.picture
    }
}
)"));
    ASSERT_EQ(window.status(), QQuickView::Ready) << window.errors().value(0).toString().toStdString();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* item = qobject_cast<BaseDragNDropItem*>(window.rootObject()->findChild<QQuickItem*>("dragItem"));
    ASSERT_TRUE(item) << "the drag source is the framework's drag item";
    EXPECT_EQ(item->supportedActions(), Qt::DropActions(0xff));
    ASSERT_TRUE(waitUntil([&] { return item->imageFromSourceIsLoaded(); }));

    QSize pixmapSize;
    QByteArray payload;
    bool finished = false;
    auto started = QObject::connect(item, &BaseDragNDropItem::dragStarted, &window, [&] {
        QTimer::singleShot(50, &window, [&] {
            if (auto* drag = x->findChild<QDrag*>()) {
                pixmapSize = drag->pixmap().size();
                payload = drag->mimeData()->data(DragNDropUtils::LIBRARY_CLASS_MIMETYPE);
            }
            QTest::mouseMove(&window, QPoint(150, 60));
            QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(150, 60));
        });
    }, Qt::QueuedConnection);
    auto ended = QObject::connect(item, &BaseDragNDropItem::dragFinished, &window, [&] { finished = true; });
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(20, 20));
    QMetaObject::invokeMethod(window.rootObject(), "drag");
    EXPECT_TRUE(waitUntil([&] { return finished; }, 5000)) << "the drag did not end";
    QObject::disconnect(started);
    QObject::disconnect(ended);
    EXPECT_EQ(pixmapSize, QSize(40, 30)) << "the picture of imageFromSource";
    EXPECT_EQ(QString::fromUtf8(payload), "[{\"isPackage\":false,\"uuid\":\"" + x->uuid() + "\"}]");
    handler->clearCurrentDocument();
}

TEST(ClassesWindow, FoundByThePluginManager)
{
    // The editor's plug-in manager, searching the plug-in's folder, takes it as a library plug-in.
    PluginManager* manager = PluginManager::instance();
    manager->addPluginPath(QFileInfo(QStringLiteral(CLASSESPLUG_FILE)).absolutePath());
    manager->initPlugins();
    manager->loadPlugins();
    BaseArbeloLibraryPlugin* plugin = manager->getLibraryPlugin(ReservedExtensions::LIBRARY_CLASSES);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->leftSideItemUrl(), QUrl(QStringLiteral("qrc:/qml/Arbelo/Library/Classes/LeftSideItem.qml")));
    EXPECT_EQ(plugin->property("centerItemUrl").toUrl(), QUrl(QStringLiteral("qrc:/qml/Arbelo/Library/Classes/CenterItem.qml")));
}

TEST(ClassesWindow, PanelsHostedInTheLibraryWindow)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    // The editor's plug-ins, among them the classes view and (where built) the snippets view.
    PluginManager* manager = PluginManager::instance();
    manager->addPluginPath(QFileInfo(QStringLiteral(CLASSESPLUG_FILE)).absolutePath());
    manager->initPlugins();
    manager->loadPlugins();
    BaseArbeloLibraryPlugin* classes = manager->getLibraryPlugin(ReservedExtensions::LIBRARY_CLASSES);
    ASSERT_TRUE(classes);
    QQmlEngine fontsEngine;
    auto fonts = UiTest::prepareKitEngine(fontsEngine);

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    handler->setdocument(handler->createEmptySystemDocument());
    Library* library = handler->document()->library();
    for (const char* name : {"x", "y"})
        handler->createClass(QString(), name, "a", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS);
    Class* x = library->getClassWithPackageAndName("a", "x");
    ASSERT_TRUE(x);
    UndoRedo::instance()->clear();

    auto window = std::make_unique<LibraryEditorWindow>(true);
    LibraryEditor* editor = window->libraryEditor();
    window->resize(1000, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(editor->currentPlugin(), classes);
    QQuickView* view = window->qmlView();
    auto item = [&](const QString& name) { return findItem(view->rootObject(), name); };
    auto row = [&](const QString& name) { return item(QStringLiteral("classRow_") + name); };
    ASSERT_TRUE(waitUntil([&] { return row("a") && item("classesCenterItem"); }));
    QTest::qWait(400); // the fade of the loading screen

    // Nothing selected yet: the centre holds only its page container, with no page.
    EXPECT_FALSE(item("noSelection"));
    QQuickItem* page = item("pageContainer");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->property("source").toUrl().isEmpty());
    EXPECT_FALSE(page->property("item").value<QQuickItem*>());
    QImage empty = window->screen()->grabWindow(window->winId()).toImage();
    UiTest::saveScreenshot(empty, QStringLiteral("classes-library-no-selection"));
    EXPECT_LE(colourCount(empty.copy(320, 20, empty.width() - 340, empty.height() - 40)), 2) << "the centre is empty";

    // A class chosen in the tree with the mouse shows its page in the window's centre.
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(findItem(row("a"), "expander")));
    ASSERT_TRUE(waitUntil([&] { return row("a::x"); }));
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(row("a::x")));
    ASSERT_TRUE(waitUntil([&] { return row("a::x")->property("selected").toBool(); }));
    EXPECT_EQ(editor->currentController()->property("currentPackageOrClass").value<QObject*>(), x);
    ASSERT_TRUE(waitUntil([&] { return page->property("item").value<QQuickItem*>() != nullptr; }));
    EXPECT_GE(page->mapToScene(QPointF(0, 0)).x(), 290);
    QTest::qWait(300);
    QCoreApplication::processEvents();
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    UiTest::saveScreenshot(image, QStringLiteral("classes-in-library-window"));
    EXPECT_GT(colourCount(image.copy(300, 0, image.width() - 300, image.height())), 8) << "the page is drawn";

    // The tree's names read in both themes (its rows dark, a selected row light), and so do the
    // plain section titles of the class's page (those of sections with content): 4.5 to 1 at least.
    // (An empty section's enabled button draws its title in the kit's own, lighter colours.)
    {
        const struct Guard {
            ~Guard() { UISettings::instance()->settheme(ApplicationTheme::DARK); }
        } backToDark;
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            UISettings::instance()->settheme(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
            QTest::qWait(300);
            QCoreApplication::processEvents();
            const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
            UiTest::saveScreenshot(shot, QLatin1String(dark ? "classes-tree-dark" : "classes-tree-light"));
            for (const char* name : {"a", "a::x", "a::y"}) {
                QQuickItem* shownRow = row(QLatin1String(name));
                ASSERT_TRUE(shownRow) << name;
                const QString last = QString::fromLatin1(name).section(QStringLiteral("::"), -1);
                QQuickItem* label = nullptr;
                QList<QQuickItem*> pending{shownRow};
                while (!label && !pending.isEmpty()) {
                    QQuickItem* candidate = pending.takeFirst();
                    if (candidate->inherits("QQuickText") && candidate->property("text").toString() == last)
                        label = candidate;
                    pending.append(candidate->childItems());
                }
                ASSERT_TRUE(label) << name;
                const QRect ink = label->mapRectToScene(QRectF(0, 0, label->property("contentWidth").toDouble(), label->height()))
                                      .toAlignedRect();
                EXPECT_GE(ContrastTest::contrast(shot, ink), 4.5) << name;
            }
            for (const bool described : {false, true}) {
                SCOPED_TRACE(described ? "described" : "without description");
                if (described)
                    SystemDocumentHandler::instance()->updatePackageOrClassDescription(x, QStringLiteral("A class"));
                QTest::qWait(300);
                QCoreApplication::processEvents();
                const QImage pageShot = window->screen()->grabWindow(window->winId()).toImage();
                UiTest::saveScreenshot(pageShot, QStringLiteral("classes-page-titles-%1%2").arg(dark ? "dark" : "light", described ? "-described" : ""));
                for (const char* section : {"description", "inputs", "outputs", "attributes", "services"}) {
                    QQuickItem* header = item(QStringLiteral("sectionHeader_") + QLatin1String(section));
                    ASSERT_TRUE(header && header->isVisible()) << section;
                    if (findItem(header, "sectionHeaderButton")->isEnabled())
                        continue;
                    // The title (also as the plain title of a disabled button), and what else the
                    // header shows (the chevron of an empty section's button).
                    QQuickItem* title = findItem(header, "textItem");
                    ASSERT_TRUE(title && title->isVisible()) << section;
                    auto texts = ContrastTest::shownTexts(header);
                    texts.append({QStringLiteral("title"), ContrastTest::inkArea(title)});
                    for (const auto& [name, area] : texts)
                        EXPECT_GE(ContrastTest::contrast(pageShot, area), 4.5) << section << ": " << name.toStdString();
                }
                if (described)
                    UndoRedo::instance()->undo();
            }
        }
    }

    // The row's open action opens the class in a library window of its own.
    AbstractArbeloModulePlugin* libraryExtension = manager->getExtensionPlugin(ReservedExtensions::LIBRARY);
    ASSERT_TRUE(libraryExtension);
    const qsizetype windowsBefore = libraryExtension->instances().size();
    QQuickItem* open = nullptr;
    QTest::mouseMove(view, centre(row("a::x")));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* overlay = item("rowActions");
        return overlay && overlay->property("target").value<QQuickItem*>() == row("a::x")
            && (open = findItem(overlay, "openAction")) && open->isVisible();
    }));
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(open));
    EXPECT_TRUE(waitUntil([&] { return libraryExtension->instances().size() == windowsBefore + 1; }));
    libraryExtension->onApplicationAboutToQuit();
    EXPECT_TRUE(waitUntil([&] { return libraryExtension->instances().isEmpty(); }));
    window->activateWindow();

    // The snippets view, chosen in the window's list with the mouse and the keyboard, hosts its panel.
    BaseArbeloLibraryPlugin* snippets = manager->getLibraryPlugin(ReservedExtensions::LIBRARY_SNIPPETS);
    if (!snippets)
        return;
    QQuickItem* combo = item("pluginsComboBox");
    ASSERT_TRUE(combo);
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(combo));
    QTest::qWait(300);
    const int steps = manager->libraryPluginList().indexOf(snippets) - manager->libraryPluginList().indexOf(classes);
    for (int step = 0; step < steps; ++step)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return editor->currentPlugin() == snippets; }));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* left = item("snippetsLeftSideItem");
        return left && left->property("controller").value<QObject*>() == editor->currentController()
               && window->centerWidget() && window->centerWidget()->isVisible();
    }));
    EXPECT_TRUE(item("snippetsLeftSideItem")->property("library").value<QObject*>() == library);
    // A predefined snippet clicked in the panel opens in the centre; the panel's create button adds
    // a custom snippet to the document.
    QObject* snippetsController = editor->currentController();
    ASSERT_TRUE(waitUntil([&] { return item("snippetRow_Clock"); }));
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(item("snippetRow_Clock")));
    ASSERT_TRUE(waitUntil([&] {
        auto* current = snippetsController->property("currentSnippet").value<QObject*>();
        return current && current->property("name").toString() == QStringLiteral("Clock");
    }));
    const auto userSnippets = [&] { return library->userSnippetsList().size(); };
    const int before = userSnippets();
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(item("createSnippetButton")));
    ASSERT_TRUE(waitUntil([&] { return userSnippets() == before + 1; }));
    ASSERT_TRUE(waitUntil([&] { return item("snippetRow_New snippet"); }));
    QTest::qWait(300);
    QCoreApplication::processEvents();
    UiTest::saveScreenshot(window->screen()->grabWindow(window->winId()).toImage(),
                           QStringLiteral("snippets-in-library-window"));
}


// The add overlay of a page's rows: create-line buttons on the hovered row's top and bottom edges;
// a hovered button draws a guide line to the row's right edge and keeps the overlay shown after the
// pointer has left the row; a click asks for an element before or after the row.
TEST(ClassesWindow, AddOverlayButtonsAndGuideLine)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    UiTest::registeredEngine();
    QPluginLoader loader(QStringLiteral(CLASSESPLUG_FILE));
    ASSERT_TRUE(loader.instance()) << loader.errorString().toStdString();
    QQuickView window;
    auto fonts = UiTest::prepareKitEngine(*window.engine());
    UiTest::QmlFiles files;
    window.setSource(files.write("add.qml", R"(
import QtQuick
import ZkQuick 1.0
import Arbelo.Library.Classes.ClassView.Overlays 1.0
Rectangle {
    id: scene
    width: 420; height: 200; color: "white"
    property int before: 0
    property int after: 0
    Rectangle {
        objectName: "row"
        x: 60; y: 60; width: 320; height: 40; color: "#e4e4e4"
        HoverHandler { id: hover }
        ZkOverlayItem.group: "add_drag_block"
        ZkOverlayItem.visible: hover.hovered || ZkOverlayItem.itemCustomFlag
    }
    CommonAddDragOverlay {
        objectName: "addOverlay"
        onAddItem: (after) => after ? ++scene.after : ++scene.before
    }
}
)"));
    ASSERT_EQ(window.status(), QQuickView::Ready) << window.errors().value(0).toString().toStdString();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QQuickItem* root = window.rootObject();
    QQuickItem* row = findItem(root, "row");
    QQuickItem* overlay = findItem(root, "addOverlay");
    ASSERT_TRUE(row && overlay);
    QTest::mouseMove(&window, centre(row) + QPoint(1, 0));
    QTest::mouseMove(&window, centre(row));
    ASSERT_TRUE(waitUntil([&] { return overlay->isVisible() && overlay->property("target").value<QQuickItem*>() == row; }));
    QQuickItem* after = findItem(overlay, "addAfter");
    QQuickItem* line = findItem(overlay, "addGuideLine");
    ASSERT_TRUE(after && line);
    EXPECT_FALSE(line->isVisible());
    const QRectF rowArea = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
    const QRectF button = after->mapRectToScene(QRectF(0, 0, after->width(), after->height()));
    EXPECT_NEAR(button.right(), rowArea.left() - 2, 1) << "left of the row, 2 px from it";
    EXPECT_NEAR(button.center().y(), rowArea.bottom(), 1) << "on the row's bottom edge";

    QTest::mouseMove(&window, button.center().toPoint());
    EXPECT_TRUE(waitUntil([&] { return line->isVisible(); })) << "the guide line of the hovered button";
    QTest::qWait(400);
    EXPECT_TRUE(overlay->isVisible()) << "kept while its button is hovered";
    const QImage image = window.grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("classes-add-overlay-guide"));
    const int lineY = int(line->mapToScene(QPointF(0, 0)).y());
    EXPECT_EQ(QColor(image.pixel(int(rowArea.center().x()), lineY)), QColor(QStringLiteral("#9f9f9f")))
        << "a grey 1-px line across the row";
    EXPECT_EQ(QColor(image.pixel(int(rowArea.center().x()), lineY - 3)), QColor(QStringLiteral("#e4e4e4"))) << "the row above it";
    QTest::mouseClick(&window, Qt::LeftButton, {}, button.center().toPoint());
    EXPECT_TRUE(waitUntil([&] { return root->property("after").toInt() == 1; }));
    EXPECT_EQ(root->property("before").toInt(), 0);
}
