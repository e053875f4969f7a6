// The main window as a user drives it: real mouse and keys, results in the document, the title
// and a grabbed image; the save dialog is Qt's own, filled by keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPointer>

#include <functional>

#include "arbeloframework.h"
#include "document/system/class.h"
#include "document/system/systemviewclassinstance.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "global/applicationutils.h"
#include "global/arbelo.h"
#include "global/arbelopreferences.h"
#include "global/arbelosettings.h"

#include "arbelo_window_helpers.h"

using namespace arbelo_test;

TEST(ArbeloWindow, AnEditMarksTheTitleAndSavingThroughTheDialogAddsTheExtension)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem"), document));

    Arbelo* arbelo = Arbelo::instance();
    arbelo->initialize();
    QQmlApplicationEngine engine;
    ArbeloFramework::instance()->init(&engine);
    ApplicationUtils::registerCustomTypes();
    ASSERT_TRUE(arbelo->openSystem(document));
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(window->title().startsWith(QStringLiteral("drone_cell - "))) << window->title().toStdString();

    // The "+" of the views' tab bar adds a view: an undoable edit.
    QQuickItem* plus = findItem(window->contentItem(), QStringLiteral("newSystemViewButton"));
    ASSERT_NE(plus, nullptr);
    clickItem(window, plus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->hasChanges(); }, 3000));
    EXPECT_EQ(arbelo->systemViewNames().size(), 4);
    EXPECT_TRUE(window->title().contains(QStringLiteral("drone_cell -Edited"))) << window->title().toStdString();
    QTest::qWait(300);
    const QImage image = window->grabWindow();
    image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_window_edited.png"));
    EXPECT_FALSE(image.isNull());

    // Save as (Ctrl+Shift+S): Qt's dialog, a name without extension typed, Return.
    const QString typed = dir.filePath(QStringLiteral("renamed"));
    bool dialogSeen = false;
    answerFileDialog(typed, &dialogSeen);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(typed + QStringLiteral(".ombsystem")); }, 5000))
        << "dialog seen: " << dialogSeen << ", " << arbelo->lastError().toStdString();
    EXPECT_FALSE(arbelo->hasChanges());
    EXPECT_EQ(arbelo->documentName(), QStringLiteral("renamed"));
    EXPECT_FALSE(window->title().contains(QStringLiteral("-Edited")));

    // File > Export: a picture of the first view, through the menus and Qt's dialog; the dialog
    // proposes the view's name with the format's extension.
    // (The example's views hold no instances: the drawing itself is the framework painting
    // tests' matter; here the way from the menu to the file.)
    arbelo->selectSystemView(arbelo->systemViewNames().constFirst());
    const struct
    {
        QString submenu;
        QString entry;
        QString name;
        QByteArray start;
    } exports[] = {{QStringLiteral("Current system view as PDF"), QStringLiteral("Using dark theme..."),
                    QStringLiteral("picture"), "%PDF"},
                   {QStringLiteral("Current system view as SVG"), QStringLiteral("Using ligth theme..."),
                    QStringLiteral("picture.svg"), "<?xml"}};
    for (const auto& e : exports) {
        SCOPED_TRACE(e.submenu.toStdString());
        QSignalSpy finished(arbelo, &Arbelo::exportFinished);
        const QString target = dir.filePath(e.name);
        bool exportDialogSeen = false;
        QString proposed;
        answerFileDialog(target, &exportDialogSeen, &proposed);
        ASSERT_TRUE(clickThrough(window, {QStringLiteral("File"), QStringLiteral("Export"), e.submenu, e.entry}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 15000)) << "dialog seen: " << exportDialogSeen;
        EXPECT_TRUE(finished.at(0).at(1).toBool());
        const QString written = finished.at(0).at(0).toString().endsWith(QStringLiteral(".pdf")) || e.start != "%PDF"
                                    ? finished.at(0).at(0).toString()
                                    : finished.at(0).at(0).toString() + QStringLiteral(".pdf");
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        EXPECT_TRUE(file.read(16).startsWith(e.start));
        QFile::remove(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_export_") + QFileInfo(written).fileName());
        QFile::copy(written, QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_export_") + QFileInfo(written).fileName());
        EXPECT_TRUE(proposed.startsWith(arbelo->systemViewNames().constFirst())) << proposed.toStdString();
    }
    EXPECT_EQ(ArbeloSettings::instance()->lastExportDirPathUsed(), QFileInfo(dir.path()).absoluteFilePath());

    // The save-changes question on File > New: Cancel keeps all, "Don't save" drops the edit,
    // "Save" writes the open file first.
    const QString saved = typed + QStringLiteral(".ombsystem");
    const auto viewsOnDisk = [&] {
        QFile file(saved);
        return file.open(QIODevice::ReadOnly)
                   ? int(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("systemViews")).toArray().size())
                   : -1;
    };
    const int viewsBefore = viewsOnDisk();
    ASSERT_GT(viewsBefore, 0);
    const struct
    {
        QString answer; // the button's object name
        bool newDocument;
        int viewsAfter;
    } answers[] = {{QStringLiteral("saveChangesCancel"), false, viewsBefore},
                   {QStringLiteral("saveChangesDiscard"), true, viewsBefore},
                   {QStringLiteral("saveChangesSave"), true, viewsBefore + 1}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer.toStdString());
        if (arbelo->currentSystemFilePath() != saved) {
            ASSERT_TRUE(arbelo->openSystem(saved));
        }
        if (!arbelo->hasChanges()) {
            clickItem(window, plus);
            ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->hasChanges(); }, 3000));
        }
        ASSERT_TRUE(clickThrough(window, {QStringLiteral("File"), QStringLiteral("New")}));
        QQuickItem* button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            button = findItem(window->contentItem(), a.answer);
            return button && button->isVisible() && button->width() > 0;
        }, 3000));
        QTest::qWait(300); // the question's and the menu's transitions
        if (a.answer == QStringLiteral("saveChangesCancel"))
            window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_save_changes.png"));
        clickItem(window, button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->currentSystemFilePath().isEmpty() == a.newDocument; }, 5000));
        EXPECT_EQ(arbelo->hasChanges(), !a.newDocument);
        EXPECT_EQ(viewsOnDisk(), a.viewsAfter);
    }
    arbelo->clear();
}

namespace {

// A document of one plain instance of a library class.
const QByteArray PUMP_DOCUMENT = R"({"library": {"classes": [{"uuid": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
    "className": "Pump", "package": "plant", "plugin": "ruvidevi_class", "definition": {"name": "Pump",
    "inputs": [{"name": "flow", "type": "DOUBLE"}]}}]}, "systemViews": [{"name": "Main view", "children": [
    {"uuid": "9d7e6c5b-4a39-4281-9f0e-1d2c3b4a5f60", "class": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
     "name": "pump", "x": 60, "y": 60, "width": 200, "height": 100}]}]})";

// The main window on a copy of the pump document.
struct PumpWindow : MainWindow
{
    QTemporaryDir dir;
    bool start()
    {
        const QString path = dir.filePath(QStringLiteral("pumps.ombsystem"));
        return writeText(path, PUMP_DOCUMENT) && MainWindow::start() && Arbelo::instance()->openSystem(path);
    }
};

// The current view's top-level instances named so, with their class's name.
QList<SystemViewBaseInstance*> topLevelNamed(const QString& name)
{
    QList<SystemViewBaseInstance*> found;
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (SystemView* view = document ? document->currentSystemView() : nullptr) {
        for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
            if (instance->name() == name)
                found << instance;
    }
    return found;
}

// The JSON of the open document's current view, as saved.
QString currentViewJson()
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    return view ? QString::fromUtf8(QJsonDocument(view->exportToJsonObject()).toJson(QJsonDocument::Compact)) : QString();
}

// A shown item named so, other than the one given.
QQuickItem* findItemOtherThan(QQuickItem* root, const QString& name, QQuickItem* other)
{
    if (root != other && root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItemOtherThan(child, name, other))
            return found;
    return nullptr;
}

// The pointer of the X server (where a paste goes) moved over a point of the window.
bool movePointerTo(QQuickWindow* window, QPoint scenePoint)
{
    const QPoint global = window->mapToGlobal(scenePoint);
    QCursor::setPos(global);
    return QTest::qWaitFor([&] { return QCursor::pos() == global; }, 3000);
}

} // namespace

TEST(ArbeloWindow, InstancesAreCutCopiedAndPastedWithTheEditMenuAndItsKeys)
{
    NEEDS_DISPLAY();
    SystemViewManager* manager = SystemViewManager::instance();
    QGuiApplication::clipboard()->clear();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    manager->clearPaste();
    manager->clearSelection();
    QQuickItem* pump = main.shown(QStringLiteral("instance_pump"));
    ASSERT_NE(pump, nullptr);
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_NE(workspace, nullptr);
    const QString original = currentViewJson();
    const auto classOf = [](SystemViewBaseInstance* instance) {
        auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
        return classInstance ? classInstance->classObject() : nullptr;
    };
    Class* pumpClass = classOf(topLevelNamed(QStringLiteral("pump")).value(0));
    ASSERT_NE(pumpClass, nullptr);

    // Nothing selected, nothing copied: the three entries are disabled.
    const auto entriesEnabled = [&] {
        QStringList enabled;
        if (!clickThrough(main.window, {QStringLiteral("Edit")}))
            return QStringList{QStringLiteral("no Edit menu")};
        for (const char* name : {"cutMenuItem", "copyMenuItem", "pasteMenuItem"}) {
            QQuickItem* entry = main.shown(QLatin1String(name));
            if (!entry) {
                enabled << QStringLiteral("no ") + QLatin1String(name);
                main.grab("arbelo_edit_menu_missing.png");
            }
            else if (entry->isEnabled())
                enabled << QLatin1String(name);
        }
        // Closed by a press outside (on the document's name, which does nothing).
        clickItem(main.window, main.shown(QStringLiteral("documentNameLabel")));
        if (!QTest::qWaitFor([&] { return main.shown(QStringLiteral("cutMenuItem"), 0) == nullptr; }, 2000))
            enabled << QStringLiteral("still open");
        return enabled;
    };
    EXPECT_EQ(entriesEnabled(), QStringList());

    // A click selects the instance: cut and copy are enabled; Ctrl+C copies it, then Ctrl+V puts a
    // copy where the pointer is, as one undo step.
    clickItem(main.window, pump);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canCopy(); }, 3000));
    EXPECT_EQ(entriesEnabled(), QStringList({QStringLiteral("cutMenuItem"), QStringLiteral("copyMenuItem")}));
    ASSERT_TRUE(main.activate());
    QTest::keyClick(main.window, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canPasteInstances(); }, 3000));
    EXPECT_EQ(currentViewJson(), original) << "a copy changes nothing";
    const QPoint target = workspace->mapToScene(QPointF(workspace->width() - 260, workspace->height() - 160)).toPoint();
    ASSERT_TRUE(movePointerTo(main.window, target));
    const int steps = UndoRedo::instance()->count();
    QTest::keyClick(main.window, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("pump")).size() == 2; }, 3000));
    EXPECT_FALSE(manager->canPasteInstances()) << "a paste is made once";
    EXPECT_EQ(UndoRedo::instance()->count(), steps + 1);
    SystemViewBaseInstance* copy = topLevelNamed(QStringLiteral("pump")).value(1);
    EXPECT_EQ(classOf(copy), pumpClass);
    QQuickItem* copyItem = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        copyItem = findItemOtherThan(main.window->contentItem(), QStringLiteral("instance_pump"), pump);
        return copyItem != nullptr;
    }, 3000));
    const QRectF copyRect = copyItem->mapRectToScene(QRectF(0, 0, copyItem->width(), copyItem->height()));
    EXPECT_LT((copyRect.topLeft() - QPointF(target)).manhattanLength(), 40.0)
        << "pasted at " << copyRect.x() << "," << copyRect.y() << ", pointer at " << target.x() << "," << target.y();
    main.grab("arbelo_pasted.png");
    QTest::keyClick(main.window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("pump")).size() == 1; }, 3000));
    EXPECT_EQ(currentViewJson(), original);

    // Escape forgets what waits to be pasted.
    clickItem(main.window, main.shown(QStringLiteral("instance_pump")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canCopy(); }, 3000));
    QTest::keyClick(main.window, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canPasteInstances(); }, 3000));
    QTest::keyClick(main.window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !manager->canPasteInstances(); }, 3000));

    // Edit > Cut takes the instance out of the document; Edit > Paste brings it back under the
    // pointer.
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("Edit"), QStringLiteral("Cu&t")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("pump")).isEmpty(); }, 3000));
    EXPECT_FALSE(currentViewJson().contains(QStringLiteral("\"pump\"")));
    EXPECT_TRUE(manager->canPasteInstances());
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("Edit"), QStringLiteral("Paste")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("pump")).size() == 1; }, 3000));
    EXPECT_EQ(classOf(topLevelNamed(QStringLiteral("pump")).value(0)), pumpClass);
    EXPECT_TRUE(arbelo->hasChanges());

    // Edit > Copy, then Edit > Paste: a second one.
    clickItem(main.window, main.shown(QStringLiteral("instance_pump")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canCopy(); }, 3000));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("Edit"), QStringLiteral("Copy")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canPasteInstances(); }, 3000));
    ASSERT_TRUE(movePointerTo(main.window, target - QPoint(0, 130)));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("Edit"), QStringLiteral("Paste")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("pump")).size() == 2; }, 3000));
    main.grab("arbelo_cut_pasted.png");

    // With selected text in a focused field (here the requirements server's login), copy leaves the
    // instances alone: Ctrl+C copies the text.
    clickItem(main.window, main.shown(QStringLiteral("instance_pump")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canCopy() && main.window->property("canCopy").toBool(); }, 3000));
    clickItem(main.window, main.shown(QStringLiteral("visureButton")));
    QQuickItem* login = main.shown(QStringLiteral("visureLogin"));
    ASSERT_NE(login, nullptr);
    clickItem(main.window, login);
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->hasActiveFocus(); }, 3000));
    for (const char c : std::string("alice"))
        QTest::keyClick(main.window, c);
    EXPECT_TRUE(main.window->property("canCopy").toBool()) << "no text selected yet";
    QTest::keyClick(main.window, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.window->property("canCopy").toBool(); }, 3000));
    EXPECT_TRUE(manager->canCopy());
    QTest::keyClick(main.window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text() == QStringLiteral("alice"); }, 3000));
    EXPECT_FALSE(manager->canPasteInstances());
    QTest::keyClick(main.window, Qt::Key_Escape);
    QGuiApplication::clipboard()->clear();
    manager->clearPaste();
    manager->clearSelection();
    arbelo->clear();
}

// File > "Take a snapshot" (and its key), "Copy snapshot to clipboard"; the View menu's zoom
// entries and the full-screen key.
TEST(ArbeloWindow, SnapshotsZoomAndFullScreenFromTheMenusAndKeys)
{
    NEEDS_DISPLAY();
    ArbeloPreferences* preferences = ArbeloPreferences::instance();
    const int factor = preferences->screenshotMultiplicationFactor();
    preferences->setscreenshotMultiplicationFactor(2);
    PumpWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    QDir snapshots(arbelo->snapshotsDirectory());
    ASSERT_TRUE(snapshots.exists()) << arbelo->snapshotsDirectory().toStdString();
    for (const QString& old : snapshots.entryList({QStringLiteral("*.png")}))
        snapshots.remove(old);
    const QSize content = main.window->size();

    // Saved under the application's name and the time, "@2x" for the factor, twice the content's
    // size, opaque; Ctrl+T takes another.
    QQuickItem* flash = findItem(main.window->contentItem(), QStringLiteral("snapshotFlash"));
    ASSERT_NE(flash, nullptr);
    double brightest = 0;
    QObject::connect(flash, &QQuickItem::opacityChanged, flash, [&] { brightest = std::max(brightest, flash->opacity()); });
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("File"), QStringLiteral("Take a snapshot")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return snapshots.entryList({QStringLiteral("*.png")}).size() == 1; }, 5000));
    const QString name = snapshots.entryList({QStringLiteral("*.png")}).constFirst();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1-\\d{4}-\\d\\d-\\d\\d--\\d\\d-\\d\\d-\\d\\d-\\d{3}\\.@2x\\.png$")
                                       .arg(QRegularExpression::escape(QCoreApplication::applicationName())))
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    const QImage saved(snapshots.filePath(name));
    saved.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_snapshot.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return brightest > 0.25 && flash->opacity() == 0; }, 3000)) << "a white flash";
    EXPECT_EQ(flash->size(), QSizeF(main.window->size())) << "over the whole window";
    EXPECT_EQ(saved.size(), content * 2);
    EXPECT_EQ(saved.pixelColor(4, saved.height() - 4).alpha(), 255) << "the window's colour behind the content";
    // The pump's title is in it, where the window shows it (at twice the scale).
    QQuickItem* pump = main.shown(QStringLiteral("instance_pump"));
    ASSERT_NE(pump, nullptr);
    const QPointF inPump = pump->mapToScene(QPointF(pump->width() / 2, pump->height() - 10));
    EXPECT_EQ(saved.pixelColor((inPump * 2).toPoint()), main.window->grabWindow().pixelColor(
                  pump->mapToScene(QPointF(pump->width() / 2, pump->height() - 10)).toPoint()));
    QTest::qWait(5); // another millisecond in the name
    QTest::keyClick(main.window, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return snapshots.entryList({QStringLiteral("*.png")}).size() == 2; }, 5000));

    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("File"), QStringLiteral("Copy snapshot to clipboard")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QGuiApplication::clipboard()->image().isNull(); }, 5000));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), content * 2);
    QGuiApplication::clipboard()->clear();

    // View: zoom in and out, back to 100 %; fit brings the pump to the view's middle.
    QObject* zoom = SystemViewManager::instance();
    const double start = zoom->property("workspaceZoom").toDouble();
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Zoom In")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoom->property("workspaceZoom").toDouble() > start; }, 3000));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Scale to 100%")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(zoom->property("workspaceZoom").toDouble(), 1.0); }, 3000));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Zoom out")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoom->property("workspaceZoom").toDouble() < 1.0; }, 3000));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Fit all in view")}));
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_NE(workspace, nullptr);
    const QPointF middle = workspace->mapToScene(QPointF(workspace->width() / 2, workspace->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QRectF rect = pump->mapRectToScene(QRectF(0, 0, pump->width(), pump->height()));
        return (rect.center() - middle).manhattanLength() < 10;
    }, 3000));
    main.grab("arbelo_fitted.png");

    // The find key toggles full screen, and back.
    const QWindow::Visibility before = main.window->visibility();
    QTest::keyClick(main.window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.window->visibility() == QWindow::FullScreen; }, 3000));
    QTest::keyClick(main.window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.window->visibility() == before; }, 3000));

    // The opened document is a recent file; File > Open recent > "Clear recent files" forgets it.
    ASSERT_FALSE(arbelo->recentFiles().isEmpty());
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("File"), QStringLiteral("Open recent"), QStringLiteral("Clear recent files")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return arbelo->recentFiles().isEmpty(); }, 3000));
    EXPECT_TRUE(ArbeloSettings::instance()->recentFiles().isEmpty());

    preferences->setscreenshotMultiplicationFactor(factor);
    arbelo->clear();
}
