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
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QQmlApplicationEngine>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPointer>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "arbeloframework.h"
#include "document/system/class.h"
#include "document/system/systemviewclassinstance.h"
#include "dragndrop/dragndroputils.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "global/applicationutils.h"
#include "global/arbelo.h"
#include "global/arbelopreferences.h"
#include "global/arbelosettings.h"
#include "global/arbeloenums.h"
#include "global/ruvideviinterface.h"

#include "arbelo_window_helpers.h"
#include "systemview/systemviewscenestate.h"

using namespace arbelo_test;

TEST(ArbeloWindow, AnEditMarksTheHeaderAndSavingThroughTheDialogAddsTheExtension)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(writeExampleWithoutPlugins(document));

    Arbelo* arbelo = Arbelo::instance();
    QQmlApplicationEngine engine;
    ArbeloFramework::instance()->init(&engine);
    ApplicationUtils::registerCustomTypes();
    ASSERT_TRUE(arbelo->openFileAtOnce(document));
    auto* window = loadMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForContent(window));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::qWait(200); // (a click at once would only activate it)
    // The title names the program and its version (here the test program's); the header names
    // the document.
    const QString title = QCoreApplication::applicationName() + QStringLiteral(" - v") + QCoreApplication::applicationVersion();
    EXPECT_EQ(window->title(), title);
    EXPECT_EQ(headerTitle(window), QStringLiteral("drone_cell"));

    // "Create new" in the views' list adds a view: one undoable edit.
    const QString shownBefore = currentSystemViewName();
    ASSERT_TRUE(addViewThroughList(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 3000));
    EXPECT_EQ(systemViewNames().size(), 4);
    UndoRedo::instance()->undo();
    EXPECT_EQ(systemViewNames().size(), 3);
    EXPECT_EQ(currentSystemViewName(), shownBefore);
    UndoRedo::instance()->redo();
    EXPECT_EQ(systemViewNames().size(), 4);
    EXPECT_EQ(headerTitle(window), QStringLiteral("drone_cell -Edited"));
    EXPECT_EQ(window->title(), title);
    QTest::qWait(300);
    const QImage image = window->grabWindow();
    image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_window_edited.png"));
    EXPECT_FALSE(image.isNull());

    // File > "Save As...": the platform's dialog (Qt's own here, which the editor does not force),
    // a name without extension typed, Return.
    const QString typed = dir.filePath(QStringLiteral("renamed"));
    bool dialogSeen = false;
    g_fileDialogForcedToQtsOwn = true;
    answerFileDialog(typed, &dialogSeen);
    ASSERT_TRUE(clickThrough(window, {QStringLiteral("&File"), QStringLiteral("Save As...")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(typed + QStringLiteral(".ombsystem")); }, 5000))
        << "dialog seen: " << dialogSeen;
    EXPECT_FALSE(g_fileDialogForcedToQtsOwn);
    EXPECT_FALSE(hasChanges());
    EXPECT_EQ(documentName(), QStringLiteral("renamed"));
    EXPECT_EQ(headerTitle(window), QStringLiteral("renamed"));

    // File > Export: a picture of the first view, through the menus and Qt's dialog; the dialog
    // proposes the view's name with the format's extension.
    // (The example's views hold no instances: the drawing itself is the framework painting
    // tests' matter; here the way from the menu to the file.)
    selectSystemView(systemViewNames().constFirst());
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
        const QString target = dir.filePath(e.name);
        // (A PDF's name ends with ".pdf".)
        const QString written = e.start == "%PDF" && !target.endsWith(QStringLiteral(".pdf")) ? target + QStringLiteral(".pdf") : target;
        QFile::remove(written);
        bool exportDialogSeen = false;
        QString proposed;
        g_fileDialogForcedToQtsOwn = true;
        answerFileDialog(target, &exportDialogSeen, &proposed);
        ASSERT_TRUE(clickThrough(window, {QStringLiteral("&File"), QStringLiteral("Export"), e.submenu, e.entry}));
        QFile file(written);
        ASSERT_TRUE(QTest::qWaitFor([&] { return file.size() > 16; }, 15000)) << "dialog seen: " << exportDialogSeen;
        EXPECT_FALSE(g_fileDialogForcedToQtsOwn);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        EXPECT_TRUE(file.read(16).startsWith(e.start));
        QFile::remove(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_export_") + QFileInfo(written).fileName());
        QFile::copy(written, QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_export_") + QFileInfo(written).fileName());
        EXPECT_TRUE(proposed.startsWith(systemViewNames().constFirst())) << proposed.toStdString();
        // Nothing but the file says it is done (no popup, no notice).
        QTest::qWait(300);
        EXPECT_EQ(findItem(window->contentItem(), QStringLiteral("snapshotNotice")), nullptr);
        EXPECT_EQ(findItem(window->contentItem(), QStringLiteral("messageText")), nullptr);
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
            ASSERT_TRUE(arbelo->openFileAtOnce(saved));
        }
        if (!hasChanges()) {
            ASSERT_TRUE(addViewThroughList(window));
            ASSERT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 3000));
        }
        ASSERT_TRUE(clickThrough(window, {QStringLiteral("&File"), QStringLiteral("&New system")}));
        QQuickItem* button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            button = findItem(window->contentItem(), a.answer);
            return button && button->isVisible() && button->width() > 0;
        }, 3000));
        QTest::qWait(300); // the question's and the menu's transitions
        if (a.answer == QStringLiteral("saveChangesCancel"))
            window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_save_changes.png"));
        clickItem(window, button);
        // (The question fades out before the window takes clicks again.)
        ASSERT_TRUE(QTest::qWaitFor([&] { return !button->isVisible(); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->currentSystemFilePath().isEmpty() == a.newDocument; }, 5000));
        EXPECT_EQ(hasChanges(), !a.newDocument);
        EXPECT_EQ(viewsOnDisk(), a.viewsAfter);
    }
    arbelo->clear();
}

// The save question of File > New asked again while it is open (the window manager's close
// meanwhile): one question stays, and one answer runs one save. SAVE on the never saved
// document shows Qt's save dialog once; cancelled, no second dialog follows, the window and the
// edited document stay. Asked and answered again, the save writes the file once and the new
// document comes once.
TEST(ArbeloWindow, TheSaveQuestionAskedAgainWhileOpenIsOneQuestionAndOneSave)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    ASSERT_TRUE(addViewThroughList(main.window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 3000));
    // Qt's save dialogs shown from now on are counted; cancelled until there is a path to type.
    int dialogs = 0;
    QString answer;
    QTimer watch;
    QPointer<QFileDialog> last;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == last)
            return;
        last = dialog;
        ++dialogs;
        if (answer.isEmpty())
            dialog->reject();
    });
    watch.start(100);
    QSignalSpy saved(arbelo, &Arbelo::systemSaved);
    QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
    const auto askTwice = [&] {
        if (!clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("&New system")}))
            return false;
        if (!main.shown(QStringLiteral("saveChangesSave"), 3000))
            return false;
        QMetaObject::invokeMethod(main.window, "close", Qt::QueuedConnection);
        QTest::qWait(400);
        return main.window->isVisible() && main.shown(QStringLiteral("saveChangesSave"), 0) != nullptr;
    };
    ASSERT_TRUE(askTwice());
    main.grab("arbelo_save_question_asked_twice.png");
    clickItem(main.window, main.shown(QStringLiteral("saveChangesSave")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs >= 1; }, 5000));
    QTest::qWait(1500);
    EXPECT_EQ(dialogs, 1) << "no second save dialog";
    EXPECT_TRUE(main.window->isVisible());
    EXPECT_TRUE(hasChanges());
    EXPECT_EQ(main.shown(QStringLiteral("saveChangesText"), 0), nullptr) << "no question left";

    answer = dir.filePath(QStringLiteral("once.ombsystem"));
    bool typed = false;
    answerFileDialog(answer, &typed);
    ASSERT_TRUE(main.activate());
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("&New system")}));
    clickItem(main.window, main.shown(QStringLiteral("saveChangesSave")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.size() == 1 && opened.size() == 1; }, 8000))
        << "saves " << saved.size() << ", new documents " << opened.size();
    QTest::qWait(1000);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFile::exists(answer));
    EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty()) << "the new document has no file";
    EXPECT_TRUE(main.window->isVisible());
    arbelo->clear();
}

namespace {

// The main window on a copy of the pump document (or of another one), "pumps".
struct PumpWindow : MainWindow
{
    QTemporaryDir dir;
    bool start(const QByteArray& document = PUMP_DOCUMENT)
    {
        const QString path = dir.filePath(QStringLiteral("pumps.ombsystem"));
        if (!writeText(path, document) || !MainWindow::start() || !Arbelo::instance()->openFileAtOnce(path))
            return false;
        // The opened document is fitted to the view; the tests start from the view at 100 %.
        QTest::qWait(500);
        Q_EMIT SystemViewManager::instance()->resetZoom();
        QTest::qWait(500);
        return true;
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

// The list of views opened from the header's views control (its field clicked when it is
// closed); the entry of the view, shown, or null.
QQuickItem* viewEntry(MainWindow& main, const QString& view)
{
    QObject* list = main.window->findChild<QObject*>(QStringLiteral("systemViewsList"));
    if (list == nullptr || !list->property("opened").toBool()) {
        // (A list closing is let go first.)
        if (list)
            (void)QTest::qWaitFor([&] { return !list->property("visible").toBool(); }, 2000);
        QQuickItem* control = main.shown(QStringLiteral("systemViewTabs"));
        if (control == nullptr)
            return nullptr;
        clickItem(main.window, control);
    }
    // (The list's entries are made again when the views change, the old ones hidden, and laid
    // out in the list's next turn: the entry is taken once it stays where it is.)
    QQuickItem* entry = nullptr;
    QPointF at(-1, -1);
    (void)QTest::qWaitFor([&] {
        QQuickItem* found = findItemOtherThan(main.window->contentItem(), QStringLiteral("viewEntry_") + view, nullptr);
        const QPointF now = found ? found->mapToScene(QPointF(0, 0)) : QPointF(-1, -1);
        const bool settled = found && found == entry && now == at && found->width() > 0;
        entry = found;
        at = now;
        if (!settled)
            QTest::qWait(50);
        return settled;
    }, 3000);
    return entry;
}

// One of the buttons an entry of the list of views shows while hovered ("viewRenameButton",
// "viewDuplicateButton", "viewDeleteButton"), clicked; false when it is not shown.
bool clickViewAction(MainWindow& main, const QString& view, const QString& action)
{
    QQuickItem* entry = viewEntry(main, view);
    if (entry == nullptr)
        return false;
    // (Moved over it twice: entries made again under a still pointer learn of it on a move.)
    const QPoint over = entry->mapToScene(QPointF(entry->width() / 3, entry->height() / 2)).toPoint();
    QTest::mouseMove(main.window, over);
    QTest::qWait(50);
    QTest::mouseMove(main.window, over + QPoint(1, 0));
    QQuickItem* button = nullptr;
    if (!QTest::qWaitFor([&] {
            button = findItem(entry, action);
            return button && button->isVisible() && button->width() > 0;
        }, 2000)) {
        main.grab("arbelo_view_action_missing.png");
        return false;
    }
    QTest::mouseMove(main.window, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    clickItem(main.window, button);
    return true;
}

// The pointer of the X server (where a paste goes) moved over a point of the window.
bool movePointerTo(QQuickWindow* window, QPoint scenePoint)
{
    const QPoint global = window->mapToGlobal(scenePoint);
    QCursor::setPos(global);
    return QTest::qWaitFor([&] { return QCursor::pos() == global; }, 3000);
}

// The Edit menu opened by a click on its title: which of its entries (Cut, Copy and Paste unless
// named) are enabled (the menu shown as the picture, when named), then the menu closed by a press
// outside it.
QStringList editEntriesEnabled(MainWindow& main, const char* picture = nullptr,
                               const QStringList& entries = {QStringLiteral("cutMenuItem"), QStringLiteral("copyMenuItem"),
                                                             QStringLiteral("pasteMenuItem")})
{
    QStringList enabled;
    if (!clickThrough(main.window, {QStringLiteral("&Edit")}))
        return QStringList{QStringLiteral("no Edit menu")};
    for (const QString& name : entries) {
        QQuickItem* entry = main.shown(name);
        if (!entry) {
            enabled << QStringLiteral("no ") + name;
            main.grab("arbelo_edit_menu_missing.png");
        }
        else if (entry->isEnabled())
            enabled << name;
    }
    if (picture)
        main.grab(picture);
    // Closed by a press outside (on the document's name, which does nothing).
    clickItem(main.window, main.shown(QStringLiteral("documentNameLabel")));
    if (!QTest::qWaitFor([&] { return main.shown(QStringLiteral("cutMenuItem"), 0) == nullptr; }, 2000))
        enabled << QStringLiteral("still open");
    return enabled;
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
    manager->unselectAll();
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
    const auto entriesEnabled = [&] { return editEntriesEnabled(main); };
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
    // The number waiting to be pasted follows the pointer.
    QQuickItem* feedback = main.shown(QStringLiteral("pasteFeedback"));
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->property("counter").toInt(), 1);
    // (once the window has the pointer's move)
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return (feedback->mapToScene(QPointF(0, 0)) - QPointF(target + QPoint(3, 5))).manhattanLength() < 3.0;
    }, 2000)) << feedback->x() << "," << feedback->y();
    main.grab("arbelo_paste_feedback.png");
    ASSERT_NE(manager->sceneItem(), nullptr);
    const QPointF underPointer = manager->sceneItem()->mapFromScene(QPointF(target));
    const int steps = UndoRedo::instance()->count();
    QTest::keyClick(main.window, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("pump")).size() == 2; }, 3000));
    EXPECT_FALSE(manager->canPasteInstances()) << "a copy is pasted once";
    EXPECT_EQ(UndoRedo::instance()->count(), steps + 1);
    SystemViewBaseInstance* copy = topLevelNamed(QStringLiteral("pump")).value(1);
    EXPECT_EQ(classOf(copy), pumpClass);
    QQuickItem* copyItem = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        copyItem = findItemOtherThan(main.window->contentItem(), QStringLiteral("instance_pump"), pump);
        return copyItem != nullptr;
    }, 3000));
    EXPECT_LT((copy->position() - underPointer).manhattanLength(), 40.0)
        << "pasted at " << copy->x() << "," << copy->y() << ", pointer over " << underPointer.x() << "," << underPointer.y();
    // Then the view brings it into view: centred beside the margins (the toolbar's column).
    const QPointF centre = workspace->mapToScene(
        QPointF(workspace->width() / 2 + workspace->property("fitAreaLeftMargin").toDouble(),
                workspace->height() / 2 + workspace->property("fitAreaTopMargin").toDouble()));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QRectF copyRect = copyItem->mapRectToScene(QRectF(0, 0, copyItem->width(), copyItem->height()));
        return (copyRect.center() - centre).manhattanLength() < 2.0;
    }, 3000));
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
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("Cu&t")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("pump")).isEmpty(); }, 3000));
    EXPECT_FALSE(currentViewJson().contains(QStringLiteral("\"pump\"")));
    EXPECT_TRUE(manager->canPasteInstances());
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("Paste")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("pump")).size() == 1; }, 3000));
    EXPECT_EQ(classOf(topLevelNamed(QStringLiteral("pump")).value(0)), pumpClass);
    EXPECT_TRUE(hasChanges());

    // Edit > Copy, then Edit > Paste: a second one.
    clickItem(main.window, main.shown(QStringLiteral("instance_pump")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canCopy(); }, 3000));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("Copy")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canPasteInstances(); }, 3000));
    ASSERT_TRUE(movePointerTo(main.window, target - QPoint(0, 130)));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("Paste")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("pump")).size() == 2; }, 3000));
    main.grab("arbelo_cut_pasted.png");
    QTest::keyClick(main.window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->canPasteInstances(); }, 3000));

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
    manager->unselectAll();
    arbelo->clear();
}

namespace {

// Two pumps overlapping with the same z, "high" made after "low" and so drawn and saved over it.
const QByteArray OVERLAPPING_PUMPS = [] {
    QByteArray document = PUMP_DOCUMENT;
    document.replace(R"("name": "pump", "x": 60, "y": 60, "width": 200, "height": 100})",
                     R"("name": "low", "x": 60, "y": 60, "z": 0, "width": 200, "height": 100},
                        {"uuid": "9d7e6c5b-4a39-4281-9f0e-1d2c3b4a5f61", "class": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
                         "name": "high", "x": 160, "y": 100, "z": 0, "width": 200, "height": 100})");
    return document;
}();

// A double click of the X mouse at a point of the window.
void xDoubleClickAt(QQuickWindow* window, const QPointF& scenePoint)
{
    xMoveTo(window, scenePoint);
    for (int i = 0; i < 2; ++i) {
        X11TestInput::press();
        X11TestInput::release();
        xSettle(40);
    }
    xSettle(200);
}

// A drag of the X mouse from a point of the window, by steps.
void xDragBy(QQuickWindow* window, const QPointF& from, const QPointF& by)
{
    xMoveTo(window, from);
    X11TestInput::press();
    for (int i = 1; i <= 10; ++i)
        xMoveTo(window, from + by * i / 10);
    X11TestInput::release();
    xSettle(200);
}

// Which of the two pumps is drawn where they overlap, read on a grabbed image: the name of "high",
// painted at the left of its header after the icon, lies in the part that "low" covers when it lies
// over it (white text shown there, or none).
QString drawnOnTop(MainWindow& main, const char* picture)
{
    QQuickItem* high = main.shown(QStringLiteral("instance_high"));
    if (!high)
        return QStringLiteral("no high");
    QTest::qWait(300);
    const QImage image = main.window->grabWindow();
    image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/") + QLatin1String(picture));
    const QRect area = high->mapRectToScene(QRectF(34, 6, 50, 32)).toAlignedRect().intersected(image.rect());
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            white += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
    }
    return white > 20 ? QStringLiteral("high") : QStringLiteral("low");
}

} // namespace

// Every undo of the Edit menu takes one step back, every one can be redone in order, and undoing
// back to the opened file clears "-Edited". A double click on the pump drawn and saved over the
// other one (the same z) opens its palette and raises it: its new z is a step, though the view is
// written as before (it was in front already). A double click on the pump lying under the other
// brings it in front: a step too. Then one edit, and ten.
TEST(ArbeloWindow, EveryUndoOfTheEditMenuIsAStepAndEveryOneIsRedoneInOrder)
{
    NEEDS_DISPLAY();
    if (!X11TestInput::open())
        GTEST_SKIP() << "no X server with the test extension";
    PumpWindow main;
    ASSERT_TRUE(main.start(OVERLAPPING_PUMPS));
    QQuickItem* low = main.shown(QStringLiteral("instance_low"));
    QQuickItem* high = main.shown(QStringLiteral("instance_high"));
    ASSERT_TRUE(low && high);
    const QString opened = currentViewJson();
    const QStringList undoRedo{QStringLiteral("undoMenuItem"), QStringLiteral("redoMenuItem")};
    const auto undoAndRedo = [&] { return editEntriesEnabled(main, nullptr, undoRedo); };
    EXPECT_EQ(drawnOnTop(main, "arbelo_undo_opened.png"), QStringLiteral("high"));
    // A palette closed by the close button of its header (the topmost shown "closeButton" in it).
    const auto closePalette = [&](const char* instance) {
        const QString name = QStringLiteral("palette_") + QLatin1String(instance);
        QQuickItem* palette = main.shown(name);
        QQuickItem* close = nullptr;
        std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                if (!child->isVisible())
                    continue;
                if (child->objectName() == QLatin1String("closeButton")
                    && (!close || child->mapToScene(QPointF()).y() < close->mapToScene(QPointF()).y()))
                    close = child;
                look(child);
            }
        };
        if (palette)
            look(palette);
        EXPECT_TRUE(close && xClick(main.window, close)) << instance;
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.shown(name, 0) == nullptr; }, 2000)) << instance << " stays open";
    };

    // The double click on "high": its palette, and its new z, one step.
    xDoubleClickAt(main.window, high->mapToScene(QPointF(150, 70)));
    EXPECT_NE(main.shown(QStringLiteral("palette_high")), nullptr) << "no palette";
    EXPECT_EQ(headerTitle(main.window), QStringLiteral("pumps -Edited"));
    const QString highRaised = currentViewJson();
    EXPECT_EQ(highRaised, opened);
    closePalette("high");
    EXPECT_EQ(undoAndRedo(), QStringList({QStringLiteral("undoMenuItem")}));
    EXPECT_EQ(drawnOnTop(main, "arbelo_undo_high_double_clicked.png"), QStringLiteral("high"));

    // The double click on "low", where it shows: in front, one step.
    xDoubleClickAt(main.window, low->mapToScene(QPointF(30, 50)));
    closePalette("low");
    EXPECT_EQ(drawnOnTop(main, "arbelo_undo_low_raised.png"), QStringLiteral("low"));
    const QString raised = currentViewJson();
    EXPECT_NE(raised, opened);
    EXPECT_EQ(headerTitle(main.window), QStringLiteral("pumps -Edited"));

    // One edit: "low", now in front, dragged to the right.
    xDragBy(main.window, low->mapToScene(QPointF(30, 50)), QPointF(60, 0));
    const QString edited = currentViewJson();
    ASSERT_NE(edited, raised) << "low was not moved";

    // Three undos and three redos with the menu.
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("&Undo")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == raised; }, 3000)) << "the first undo";
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("&Undo")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == highRaised; }, 3000)) << "the second undo";
    EXPECT_EQ(headerTitle(main.window), QStringLiteral("pumps -Edited")) << "the raise of high is left";
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("&Undo")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == opened; }, 3000)) << "the third undo";
    EXPECT_EQ(headerTitle(main.window), QStringLiteral("pumps")) << "back to the opened file";
    EXPECT_EQ(undoAndRedo(), QStringList({QStringLiteral("redoMenuItem")}));
    EXPECT_EQ(drawnOnTop(main, "arbelo_undo_all_undone.png"), QStringLiteral("high"));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("&Redo")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == highRaised; }, 3000)) << "the first redo";
    EXPECT_EQ(undoAndRedo(), undoRedo);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("&Redo")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == raised; }, 3000)) << "the second redo";
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("&Redo")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == edited; }, 3000)) << "the third redo";
    EXPECT_EQ(undoAndRedo(), QStringList({QStringLiteral("undoMenuItem")}));

    // Nine edits more, each a drag of "low" followed by a double click on it (in front, it changes
    // nothing): ten undos by the keys, each back to the document before its edit, and one more to
    // the file; then every one redone in order.
    QStringList states{highRaised, raised, edited};
    for (int i = 0; i < 9; ++i) {
        xDragBy(main.window, low->mapToScene(QPointF(30, 50)), QPointF(i % 2 ? -12 : 12, 10));
        states << currentViewJson();
        ASSERT_NE(states.constLast(), states.at(states.size() - 2)) << "edit " << i + 2 << " moved nothing";
        xDoubleClickAt(main.window, low->mapToScene(QPointF(30, 50)));
        closePalette("low");
        EXPECT_EQ(currentViewJson(), states.constLast()) << "the double click changed the document";
    }
    main.grab("arbelo_undo_ten_edits.png");
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        xKey(QStringLiteral("z"), {QStringLiteral("Control_L")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == states.at(i); }, 3000)) << "undo to state " << i;
    }
    xKey(QStringLiteral("z"), {QStringLiteral("Control_L")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == opened; }, 3000));
    EXPECT_EQ(headerTitle(main.window), QStringLiteral("pumps"));
    for (qsizetype i = 0; i < states.size(); ++i) {
        xKey(QStringLiteral("z"), {QStringLiteral("Control_L"), QStringLiteral("Shift_L")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == states.at(i); }, 3000)) << "redo to state " << i;
    }
    EXPECT_EQ(undoAndRedo(), QStringList({QStringLiteral("undoMenuItem")}));
    main.grab("arbelo_undo_ten_edits_redone.png");
    Arbelo::instance()->clear();
}

namespace {

// A Shift+drag of the X mouse on the view around an area of the window (a rubber band).
void xShiftDragAround(QQuickWindow* window, const QRectF& area)
{
    X11TestInput::hold(QStringLiteral("Shift_L"), true);
    xDragBy(window, area.topLeft() - QPointF(20, 20), area.bottomRight() - area.topLeft() + QPointF(40, 40));
    X11TestInput::hold(QStringLiteral("Shift_L"), false);
    xSettle(100);
}

// The instances of the current view's first level.
QList<SystemViewBaseInstance*> firstLevel()
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    return view ? view->rootInstance()->instancesByCreationOrder() : QList<SystemViewBaseInstance*>();
}

} // namespace

// A copy is pasted once, at the mouse, into the group under it: the pump selected by a Shift+drag
// (the Edit menu's Cut and Copy enabled), copied with Ctrl+C (Paste enabled), pasted with Ctrl+V
// with the mouse over the view beside it (Paste greyed after it: copy again to paste again),
// copied again and pasted with Edit > Paste, and so on: five pumps at the first level, one undo
// step each.
TEST(ArbeloWindow, ACopyIsPastedOnceAtTheMouseAndCopiedAgainToPasteAgain)
{
    NEEDS_DISPLAY();
    if (!X11TestInput::open())
        GTEST_SKIP() << "no X server with the test extension";
    SystemViewManager* manager = SystemViewManager::instance();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    manager->clearPaste();
    manager->unselectAll();
    QQuickItem* pump = main.shown(QStringLiteral("instance_pump"));
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_TRUE(pump && workspace);
    const QString original = currentViewJson();
    const QRectF pumpArea = pump->mapRectToScene(QRectF(0, 0, pump->width(), pump->height()));
    EXPECT_EQ(editEntriesEnabled(main), QStringList());

    xShiftDragAround(main.window, pumpArea);
    ASSERT_EQ(manager->selectedInstancesCount(), 1) << "the rubber band took the pump";
    EXPECT_EQ(editEntriesEnabled(main, "arbelo_paste_menu_selected.png"),
              QStringList({QStringLiteral("cutMenuItem"), QStringLiteral("copyMenuItem")}));

    const int steps = UndoRedo::instance()->count();
    SystemViewBaseInstance* pasted = nullptr;
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        if (i > 1)
            manager->selectInstance(pasted);
        xKey(QStringLiteral("c"), {QStringLiteral("Control_L")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canPasteInstances(); }, 3000));
        if (i == 1) {
            EXPECT_EQ(currentViewJson(), original) << "a copy changes nothing";
            EXPECT_EQ(editEntriesEnabled(main, "arbelo_paste_menu_copied.png"),
                      QStringList({QStringLiteral("cutMenuItem"), QStringLiteral("copyMenuItem"), QStringLiteral("pasteMenuItem")}));
        }
        // Beside everything there: the view's bottom right corner.
        xMoveTo(main.window, workspace->mapToScene(QPointF(workspace->width() - 240, workspace->height() - 140)));
        const QPointF underPointer = manager->sceneItem()->mapFromScene(
            workspace->mapToScene(QPointF(workspace->width() - 240, workspace->height() - 140)));
        const QList<SystemViewBaseInstance*> before = firstLevel();
        if (i % 2)
            xKey(QStringLiteral("v"), {QStringLiteral("Control_L")});
        else
            ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("Paste")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return firstLevel().size() == i + 1; }, 3000))
            << "paste " << i << ": " << firstLevel().size() << " instances at the first level";
        EXPECT_EQ(UndoRedo::instance()->count(), steps + i) << "one undo step each";
        EXPECT_FALSE(manager->canPasteInstances()) << "pasted once";
        for (SystemViewBaseInstance* instance : firstLevel())
            if (!before.contains(instance))
                pasted = instance;
        ASSERT_NE(pasted, nullptr);
        EXPECT_LT((pasted->position() - underPointer).manhattanLength(), 2.0) << "at the mouse";
        // The view brings the copy into sight: wait until it stands still.
        QRectF shown;
        int stillFor = 0;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QTest::qWait(60);
            const QRectF now = manager->sceneViewport();
            stillFor = !SystemViewSceneState::instance()->animating() && now == shown ? stillFor + 1 : 0;
            shown = now;
            return stillFor >= 5;
        }, 15000));
    }
    const QList<SystemViewBaseInstance*> pumps = firstLevel();
    ASSERT_EQ(pumps.size(), 5);
    const auto originalPump = std::find_if(pumps.cbegin(), pumps.cend(), [](SystemViewBaseInstance* instance) {
        return instance->uuid() == QStringLiteral("9d7e6c5b-4a39-4281-9f0e-1d2c3b4a5f60");
    });
    ASSERT_NE(originalPump, pumps.cend());
    EXPECT_EQ((*originalPump)->position(), QPointF(60, 60)) << "the original stays";
    const QRectF view = workspace->mapRectToScene(QRectF(0, 0, workspace->width(), workspace->height()));
    const QImage image = main.window->grabWindow();
    image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_pasted_once_each_copy.png"));
    // The last copy drawn, whole, in the window's view.
    for (SystemViewBaseInstance* instance : {pasted}) {
        const QRect area = manager->sceneItem()->mapRectToScene(instance->mapToSystem(QRectF(0, 0, instance->width(), instance->height())))
                               .toAlignedRect();
        EXPECT_TRUE(view.contains(area)) << "a pump lies out of sight at " << area.x() << ", " << area.y();
        const QRgb background = image.pixel(int(view.right()) - 5, int(view.bottom()) - 5);
        int drawn = 0;
        for (int y = area.top() + 4; y < area.bottom() - 4; y += 3)
            for (int x = area.left() + 4; x < area.right() - 4; x += 3)
                drawn += image.rect().contains(x, y) && image.pixel(x, y) != background ? 1 : 0;
        EXPECT_GT(drawn, 100) << "a pump is not drawn at " << area.x() << ", " << area.y();
    }

    // Escape forgets a copy: Paste is greyed, Ctrl+V makes nothing.
    manager->selectInstance(pasted);
    xKey(QStringLiteral("c"), {QStringLiteral("Control_L")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canPasteInstances(); }, 3000));
    xMoveTo(main.window, view.center());
    xKey(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->canPasteInstances(); }, 3000));
    EXPECT_FALSE(editEntriesEnabled(main).contains(QStringLiteral("pasteMenuItem")));
    xKey(QStringLiteral("v"), {QStringLiteral("Control_L")});
    QTest::qWait(300);
    EXPECT_EQ(firstLevel().size(), 5);
    for (int i = 0; i < 4; ++i)
        xKey(QStringLiteral("z"), {QStringLiteral("Control_L")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentViewJson() == original; }, 3000));
    manager->unselectAll();
    Arbelo::instance()->clear();
}

// The question of a paste that renames 64 agents shows as many lines as the window leaves room for,
// with the list's scroll bar shown beside them (nothing told that lines were cut off); its handle
// scrolls the list to its last line, and CONTINUE pastes them all.
TEST(ArbeloWindow, TheRenameQuestionOfManyAgentsScrollsWithItsScrollBarShown)
{
    NEEDS_DISPLAY();
    if (!X11TestInput::open())
        GTEST_SKIP() << "no X server with the test extension";
    QJsonObject document = QJsonDocument::fromJson(PUMP_DOCUMENT).object();
    QJsonArray views = document.value(QStringLiteral("systemViews")).toArray();
    QJsonObject view = views.first().toObject();
    const QJsonObject pump = view.value(QStringLiteral("children")).toArray().first().toObject();
    QJsonArray agents;
    for (int i = 0; i < 64; ++i) {
        QJsonObject agent = pump;
        agent.insert(QStringLiteral("name"), QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')));
        agent.insert(QStringLiteral("uuid"), QStringLiteral("9d7e6c5b-4a39-4281-9f0e-1d2c3b4a%1").arg(i, 4, 10, QLatin1Char('0')));
        agent.insert(QStringLiteral("agent"), QJsonObject());
        agent.insert(QStringLiteral("x"), 40 + (i % 8) * 240);
        agent.insert(QStringLiteral("y"), 40 + (i / 8) * 130);
        agents.append(agent);
    }
    view.insert(QStringLiteral("children"), agents);
    views.replace(0, view);
    document.insert(QStringLiteral("systemViews"), views);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("agents.ombsystem"));
    ASSERT_TRUE(writeText(path, QJsonDocument(document).toJson()));
    SystemViewManager* manager = SystemViewManager::instance();
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(Arbelo::instance()->openFileAtOnce(path));
    manager->clearPaste();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstLevel().size() == 64; }, 5000));
    QTest::qWait(800); // (the opened document is fitted to the view)
    QQuickItem* first = main.shown(QStringLiteral("instance_A00"));
    QQuickItem* last = main.shown(QStringLiteral("instance_A63"));
    ASSERT_TRUE(first && last);
    const QRectF all = first->mapRectToScene(QRectF(0, 0, first->width(), first->height()))
                           .united(last->mapRectToScene(QRectF(0, 0, last->width(), last->height())));
    xShiftDragAround(main.window, all);
    ASSERT_EQ(manager->selectedInstancesCount(), 64);
    xKey(QStringLiteral("c"), {QStringLiteral("Control_L")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canPasteInstances(); }, 3000));
    QObject* question = main.window->findChild<QObject*>(QStringLiteral("conflictsAddSubtreeFromJsonAt"));
    ASSERT_TRUE(question);
    xKey(QStringLiteral("v"), {QStringLiteral("Control_L")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return question->property("opened").toBool(); }, 3000));
    auto* lines = question->findChild<QQuickItem*>(QStringLiteral("conflictLines"));
    ASSERT_TRUE(lines);
    QQuickItem* scrollBar = nullptr;
    for (QQuickItem* child : lines->findChildren<QQuickItem*>()) {
        if (child->inherits("QQuickScrollBar"))
            scrollBar = child;
    }
    ASSERT_TRUE(scrollBar) << "the list has no scroll bar";
    QTest::qWait(300);
    EXPECT_EQ(lines->property("count").toInt(), 64);
    EXPECT_GT(lines->property("contentHeight").toDouble(), lines->height()) << "the lines all show: the case shows nothing";
    const QRectF shown = lines->mapRectToScene(QRectF(0, 0, lines->width(), lines->height()));
    EXPECT_TRUE(QRectF(0, 0, main.window->width(), main.window->height()).contains(shown)) << "the list lies out of the window";
    // The scroll bar: shown, and drawn beside the lines (its handle differs from the popup's background).
    EXPECT_TRUE(scrollBar->isVisible());
    main.grab("arbelo_rename_question_64.png");
    const QImage asked = main.window->grabWindow();
    const QRect bar = scrollBar->mapRectToScene(QRectF(0, 0, scrollBar->width(), scrollBar->height())).toAlignedRect();
    const QRgb beside = asked.pixel(bar.left() - 6, bar.top() + bar.height() / 2);
    int handle = 0;
    for (int y = bar.top(); y <= bar.bottom(); ++y)
        for (int x = bar.left(); x <= bar.right(); ++x)
            handle += asked.rect().contains(x, y) && asked.pixel(x, y) != beside ? 1 : 0;
    EXPECT_GT(handle, 20) << "no scroll bar drawn";
    // Its handle dragged down with the mouse scrolls the lines to the last one.
    xDragBy(main.window, QPointF(bar.center().x(), bar.top() + 12), QPointF(0, bar.height()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines->property("atYEnd").toBool(); }, 3000)) << "the list did not reach its end";
    main.grab("arbelo_rename_question_64_scrolled.png");
    xClick(main.window, question->findChild<QQuickItem*>(QStringLiteral("continueButton")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstLevel().size() == 128; }, 5000));
    manager->clearPaste();
    manager->unselectAll();
    Arbelo::instance()->clear();
}

// The pump selected by a click, then deleted by the Delete key or by the delete button over it:
// nothing is selected any more, so the Edit menu's Cut and Copy are disabled again (they would
// copy an instance that is gone), and the view's single selected instance is none.
// A STOP from another agent, as the network bridge reports it: the controller tells the window,
// which says so in its popup.
TEST(ArbeloWindow, AStopFromAnotherAgentIsToldByThePopupOfTheController)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    QSignalSpy relayed(Arbelo::instance(), &Arbelo::ombExternalStopReceived);
    Q_EMIT RuvideviInterface::instance()->ombExternalStopReceived();
    EXPECT_EQ(relayed.size(), 1);
    const QString told = QStringLiteral("The application received a STOP request from another agent.\n\n"
                                        "It will now disconnect from the current platform.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return findShownText(main.window->contentItem(), told) != nullptr; }, 3000));
    QTest::qWait(300);
    main.grab("arbelo_external_stop.png");
    QTest::keyClick(main.window, Qt::Key_Escape);
}

TEST(ArbeloWindow, DeletingTheSelectedInstanceLeavesNothingToCutOrCopy)
{
    NEEDS_DISPLAY();
    SystemViewManager* manager = SystemViewManager::instance();
    for (const char* way : {"the Delete key", "the delete button"}) {
        SCOPED_TRACE(way);
        PumpWindow main;
        ASSERT_TRUE(main.start());
        manager->clearPaste();
        QQuickItem* pump = main.shown(QStringLiteral("instance_pump"));
        ASSERT_NE(pump, nullptr);
        QSignalSpy singleChanged(manager, &SystemViewManager::singleSelectedInstanceChanged);
        clickItem(main.window, pump);
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager->singleSelectedInstance() != nullptr; }, 3000));
        EXPECT_EQ(editEntriesEnabled(main), QStringList({QStringLiteral("cutMenuItem"), QStringLiteral("copyMenuItem")}));
        ASSERT_NE(manager->singleSelectedInstance(), nullptr) << "still selected";
        if (std::string(way) == "the Delete key") {
            QTest::keyClick(main.window, Qt::Key_Delete);
        } else {
            QQuickItem* button = main.shown(QStringLiteral("deleteButton"));
            ASSERT_NE(button, nullptr);
            clickItem(main.window, button);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == 0; }, 3000));
        EXPECT_EQ(manager->singleSelectedInstance(), nullptr);
        EXPECT_GT(singleChanged.size(), 1) << "its end is told";
        EXPECT_EQ(editEntriesEnabled(main, "arbelo_edit_menu_after_delete.png"), QStringList());
        // (The deletion is undone with the menu, the pump comes back unselected.)
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("&Undo")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == 1; }, 3000));
        EXPECT_EQ(editEntriesEnabled(main), QStringList());
        Arbelo::instance()->clear();
    }
}

// The pump copied with Ctrl+C, then File > New system: the copy went with its document, so the
// new one has nothing to paste (Paste disabled in the Edit menu, no number beside the pointer,
// Ctrl+V makes nothing).
TEST(ArbeloWindow, ANewDocumentHasNothingOfTheOldOneToPaste)
{
    NEEDS_DISPLAY();
    SystemViewManager* manager = SystemViewManager::instance();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    manager->clearPaste();
    QQuickItem* pump = main.shown(QStringLiteral("instance_pump"));
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_TRUE(pump && workspace);
    clickItem(main.window, pump);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canCopy(); }, 3000));
    ASSERT_TRUE(main.activate());
    QTest::keyClick(main.window, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canPasteInstances(); }, 3000));
    EXPECT_TRUE(editEntriesEnabled(main).contains(QStringLiteral("pasteMenuItem")));

    // (The new document may take the old one's place in memory: the signal tells it came.)
    QSignalSpy opened(Arbelo::instance(), &Arbelo::systemDocumentOpened);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("&New system")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() > 0 && !Arbelo::instance()->isBusy(); }, 5000));
    EXPECT_FALSE(manager->canPasteInstances());
    EXPECT_EQ(manager->numberOfInstancesToPaste(), 0);
    EXPECT_EQ(editEntriesEnabled(main, "arbelo_edit_menu_after_new.png"), QStringList());
    const QPoint inView = workspace->mapToScene(QPointF(workspace->width() * 0.6, workspace->height() * 0.6)).toPoint();
    ASSERT_TRUE(movePointerTo(main.window, inView));
    QTest::qWait(200);
    EXPECT_EQ(main.shown(QStringLiteral("pasteFeedback"), 0), nullptr) << "no number beside the pointer";
    QTest::keyClick(main.window, Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(500);
    EXPECT_EQ(instancesInCurrentView(), 0);
    Arbelo::instance()->clear();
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
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Take a snapshot")}));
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
    // Only the flash says it was taken: no notice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return flash->opacity() == 0; }, 3000));
    EXPECT_EQ(findItem(main.window->contentItem(), QStringLiteral("snapshotNotice")), nullptr);

    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Copy snapshot to clipboard")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QGuiApplication::clipboard()->image().isNull(); }, 5000));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), content * 2);
    QGuiApplication::clipboard()->clear();

    // View: zoom in and out, back to 100 %; fit brings the pump to the view's middle.
    QObject* zoom = SystemViewSceneState::instance();
    const double start = zoom->property("zoom").toDouble();
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Zoom In")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoom->property("zoom").toDouble() > start; }, 3000));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Scale to 100%")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(zoom->property("zoom").toDouble(), 1.0); }, 3000));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Zoom out")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoom->property("zoom").toDouble() < 1.0; }, 3000));
    // A menu closed with Escape, or by an entry, gives the keys back to the window: the zoom keys
    // of the View menu's entries zoom the view; Ctrl+0, which no entry has, does nothing.
    const double zoomedOut = zoom->property("zoom").toDouble();
    QTest::keyClick(main.window, Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoom->property("zoom").toDouble() > zoomedOut * 1.1; }, 3000))
        << "after an entry";
    const double zoomedIn = zoom->property("zoom").toDouble();
    QTest::keyClick(main.window, Qt::Key_0, Qt::ControlModifier);
    QTest::qWait(400);
    EXPECT_DOUBLE_EQ(zoom->property("zoom").toDouble(), zoomedIn) << "Ctrl+0 is no key of the view";
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("Edit")}));
    QTest::qWait(200);
    QTest::keyClick(main.window, Qt::Key_Escape);
    QTest::qWait(100);
    QTest::keyClick(main.window, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return zoom->property("zoom").toDouble() < zoomedIn / 1.1; }, 3000))
        << "after Escape";
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Fit all in view")}));
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_NE(workspace, nullptr);
    // The middle of the area a fit uses: the view less its margins (the toolbar's column on the left).
    const double left = workspace->property("fitAreaLeftMargin").toDouble();
    const double right = workspace->property("fitAreaRightMargin").toDouble();
    const double top = workspace->property("fitAreaTopMargin").toDouble();
    const double bottom = workspace->property("fitAreaBottomMargin").toDouble();
    EXPECT_GT(left, right);
    const QPointF middle = workspace->mapToScene(
        QPointF(left + (workspace->width() - left - right) / 2, top + (workspace->height() - top - bottom) / 2));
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

    // The opened document is a recent file, listed under its file name: chosen again, it opens
    // (the document replaced, unedited); File > Recent files > "Clear recent files" forgets it.
    ASSERT_FALSE(arbelo->recentFiles().isEmpty());
    const QString recent = arbelo->recentFiles().constFirst();
    EXPECT_EQ(arbelo->menuItemTextForFilePath(recent), QStringLiteral("pumps.ombsystem"));
    EXPECT_EQ(arbelo->menuItemTextForFilePath(QString()), QString());
    ASSERT_TRUE(newDocument());
    ASSERT_EQ(instancesInCurrentView(), 0);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Recent files"), QStringLiteral("pumps.ombsystem")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == 1; }, 3000));
    EXPECT_EQ(arbelo->currentSystemFilePath(), recent);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Recent files"), QStringLiteral("Clear recent files")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return arbelo->recentFiles().isEmpty(); }, 3000));
    EXPECT_TRUE(ArbeloSettings::instance()->recentFiles().isEmpty());

    preferences->setscreenshotMultiplicationFactor(factor);
    arbelo->clear();
}

namespace {

void typeInto(QQuickWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// The class path of a top-level instance (empty when it has no class).
QString classPathOf(SystemViewBaseInstance* instance)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    return classInstance && classInstance->classObject() ? classInstance->classObject()->fullyQualifiedName() : QString();
}

} // namespace

TEST(ArbeloWindow, TheCreateInstancePopupMakesAnInstanceOfALibraryOrNewClass)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    UndoRedo* undo = UndoRedo::instance();
    const int before = instancesInCurrentView();
    const QString original = currentViewJson();

    // Typed paths: a library class, new classes, and paths that are no class path.
    struct PathCase { QString typed; bool accepted; QString defaultName; };
    for (const PathCase& step : {PathCase{QStringLiteral("plant::Pump"), true, QStringLiteral("Pump")},
                                 PathCase{QStringLiteral("sensors::Lidar"), true, QStringLiteral("Lidar")},
                                 PathCase{QStringLiteral("Radar"), true, QStringLiteral("Radar")},
                                 PathCase{QStringLiteral("sensors:Lidar"), false, QString()},
                                 PathCase{QStringLiteral("::Lidar"), false, QString()},
                                 PathCase{QStringLiteral("sensors::"), false, QString()}}) {
        SCOPED_TRACE(step.typed.toStdString());
        clickItem(main.window, main.shown(QStringLiteral("newClassInstanceButton")));
        QQuickItem* classField = main.shown(QStringLiteral("createInstanceClass"));
        ASSERT_NE(classField, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return classField->hasActiveFocus(); }, 2000));
        typeInto(main.window, step.typed);
        QQuickItem* ok = main.shown(QStringLiteral("createInstanceOk"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->isEnabled(), step.accepted);
        QQuickItem* error = main.shown(QStringLiteral("createInstanceClassError"), step.accepted ? 0 : 2000);
        EXPECT_EQ(error != nullptr, !step.accepted);
        QQuickItem* name = main.shown(QStringLiteral("createInstanceName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->property("text").toString(), step.defaultName);
        if (!step.accepted)
            main.grab("arbelo_create_instance_refused.png");
        QTest::keyClick(main.window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("createInstanceOk"), 0) == nullptr; }, 2000));
    }
    EXPECT_EQ(currentViewJson(), original) << "Escape creates nothing";

    // A new class's agent, named from the path, in one undo step. The popup fades in, and OK
    // asks for a new class (of the default class type) and its instance.
    clickItem(main.window, main.shown(QStringLiteral("newClassInstanceButton")));
    QObject* popup = main.window->findChild<QObject*>(QStringLiteral("createInstancePopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_LT(popup->property("opacity").toReal(), 1.0) << "no fade in";
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->property("opacity").toReal() == 1.0; }, 1000));
    QSignalSpy newClassAsked(popup, SIGNAL(createClassAndInstance(double, double, QString, QString, int, int, QString, bool)));
    ASSERT_TRUE(newClassAsked.isValid());
    QQuickItem* classField = main.shown(QStringLiteral("createInstanceClass"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return classField->hasActiveFocus(); }, 2000));
    typeInto(main.window, QStringLiteral("sensors::Lidar"));
    clickItem(main.window, main.shown(QStringLiteral("createInstanceIsAgent")));
    main.grab("arbelo_create_instance.png");
    clickItem(main.window, main.shown(QStringLiteral("createInstanceOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == before + 1; }, 3000));
    ASSERT_EQ(newClassAsked.size(), 1);
    EXPECT_EQ(newClassAsked.at(0).at(2).toString(), QString());
    EXPECT_EQ(newClassAsked.at(0).at(3).toString(), QStringLiteral("sensors::Lidar"));
    EXPECT_EQ(newClassAsked.at(0).at(6).toString(), QStringLiteral("Lidar"));
    EXPECT_TRUE(newClassAsked.at(0).at(7).toBool());
    const QList<SystemViewBaseInstance*> lidars = topLevelNamed(QStringLiteral("Lidar"));
    ASSERT_EQ(lidars.size(), 1);
    EXPECT_EQ(classPathOf(lidars.first()), QStringLiteral("sensors::Lidar"));
    EXPECT_TRUE(lidars.first()->isAgent());
    ASSERT_NE(main.shown(QStringLiteral("instance_Lidar")), nullptr) << "shown in the view";
    main.grab("arbelo_instance_created.png");
    undo->undo();
    EXPECT_EQ(currentViewJson(), original);
    undo->redo();
    EXPECT_EQ(topLevelNamed(QStringLiteral("Lidar")).size(), 1);

    // An agent's name that another agent has is refused.
    clickItem(main.window, main.shown(QStringLiteral("newClassInstanceButton")));
    classField = main.shown(QStringLiteral("createInstanceClass"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return classField->hasActiveFocus(); }, 2000));
    typeInto(main.window, QStringLiteral("plant::Pump"));
    clickItem(main.window, main.shown(QStringLiteral("createInstanceIsAgent")));
    QQuickItem* name = main.shown(QStringLiteral("createInstanceName"));
    clickItem(main.window, name);
    QTest::keyClick(main.window, Qt::Key_A, Qt::ControlModifier);
    typeInto(main.window, QStringLiteral("Lidar"));
    EXPECT_NE(main.shown(QStringLiteral("createInstanceNameError")), nullptr);
    EXPECT_FALSE(main.shown(QStringLiteral("createInstanceOk"))->isEnabled());
    QTest::keyClick(main.window, Qt::Key_Escape);
    Arbelo::instance()->clear();
}

namespace {
QQuickItem* shownTooltip(QQuickWindow* window, const QString& text);
} // namespace

// The popup's colour and icon: a library class brings its own, a new class starts grey with the
// class icon, and what is picked with the mouse is what the new instance gets. The picker's button
// has its tooltip, and its grid, open for both choices, lies clear of the popup's controls.
TEST(ArbeloWindow, TheCreateInstancePopupGivesTheInstanceTheColourAndIconPicked)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    auto* pump = qobject_cast<SystemViewClassInstance*>(topLevelNamed(QStringLiteral("pump")).value(0));
    ASSERT_TRUE(pump && pump->classObject());
    pump->classObject()->setcolor(SystemDocumentColor::BLUE);
    pump->classObject()->seticon(SystemDocumentIcon::ICON_PACKAGE);

    clickItem(main.window, main.shown(QStringLiteral("newClassInstanceButton")));
    QQuickItem* classField = main.shown(QStringLiteral("createInstanceClass"));
    ASSERT_TRUE(classField && QTest::qWaitFor([&] { return classField->hasActiveFocus(); }, 2000));
    QQuickItem* picker = main.shown(QStringLiteral("createInstanceColorIcon"));
    ASSERT_NE(picker, nullptr);
    const auto picked = [&] { return std::pair(picker->property("currentColor").toInt(), picker->property("currentIcon").toInt()); };
    EXPECT_EQ(picked(), std::pair(int(SystemDocumentColor::GREY), int(SystemDocumentIcon::ICON_CLASS)));
    const struct
    {
        const char* typed;
        SystemDocumentColor::Value color;
        SystemDocumentIcon::Value icon;
    } typedPaths[] = {{"plant::Pump", SystemDocumentColor::BLUE, SystemDocumentIcon::ICON_PACKAGE},
                      {"tools::Valve", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS}};
    for (const auto& t : typedPaths) {
        SCOPED_TRACE(t.typed);
        clickItem(main.window, classField);
        QTest::keyClick(main.window, Qt::Key_A, Qt::ControlModifier);
        typeInto(main.window, QLatin1String(t.typed));
        EXPECT_EQ(picked(), std::pair(int(t.color), int(t.icon)));
    }
    // The picker's button says what it is for in the shared tooltip while hovered.
    const QPoint overPicker = picker->mapToScene(QPointF(picker->width() / 2, picker->height() / 2)).toPoint();
    QTest::mouseMove(main.window, overPicker + QPoint(1, 1));
    QTest::mouseMove(main.window, overPicker);
    QQuickItem* tooltip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tooltip = shownTooltip(main.window, QStringLiteral("Colour and icon"))) != nullptr; }, 5000));
    main.grab("arbelo_create_instance_picker_tooltip.png");
    // A new class's instance, green with the third icon.
    clickItem(main.window, picker);
    QQuickItem* green = main.shown(QStringLiteral("color%1").arg(int(SystemDocumentColor::GREEN)));
    ASSERT_NE(green, nullptr);
    QTest::qWait(300); // the picker's opening transition (a click during it may land beside)
    clickItem(main.window, green);
    // Open for the icon too, its grid covers none of the popup's fields and buttons.
    QQuickItem* grid = green->parentItem() ? green->parentItem()->parentItem() : nullptr;
    ASSERT_TRUE(grid && green->isVisible());
    const QRectF gridArea = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
    for (const char* control : {"createInstanceClass", "createInstanceName", "createInstanceIsAgent", "createInstanceOk",
                                "createInstanceCancel"}) {
        QQuickItem* item = main.shown(QLatin1String(control));
        ASSERT_NE(item, nullptr) << control;
        EXPECT_FALSE(gridArea.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())))) << control;
    }
    EXPECT_TRUE(QRectF(0, 0, main.window->width(), main.window->height()).contains(gridArea)) << "inside the window";
    QQuickItem* icon = main.shown(QStringLiteral("icon%1").arg(int(SystemDocumentIcon::ICON_3)));
    ASSERT_NE(icon, nullptr);
    clickItem(main.window, icon);
    main.grab("arbelo_create_instance_colour_icon.png");
    EXPECT_EQ(picked(), std::pair(int(SystemDocumentColor::GREEN), int(SystemDocumentIcon::ICON_3)));
    QTest::keyClick(main.window, Qt::Key_Escape); // the picker's popup
    QQuickItem* ok = main.shown(QStringLiteral("createInstanceOk"));
    ASSERT_TRUE(ok && ok->isEnabled());
    QTest::qWait(300);
    clickItem(main.window, ok);
    SystemViewClassInstance* valve = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (valve = qobject_cast<SystemViewClassInstance*>(topLevelNamed(QStringLiteral("Valve")).value(0))) != nullptr;
    }, 3000));
    EXPECT_EQ(valve->color(), SystemDocumentColor::GREEN);
    EXPECT_EQ(valve->icon(), SystemDocumentIcon::ICON_3);
    ASSERT_NE(main.shown(QStringLiteral("instance_Valve")), nullptr);
    main.grab("arbelo_instance_created_colour_icon.png");

    // A library class's instance takes the class's colour and icon when nothing else is picked:
    // OK asks for an instance of that class.
    clickItem(main.window, main.shown(QStringLiteral("newClassInstanceButton")));
    QObject* popup = main.window->findChild<QObject*>(QStringLiteral("createInstancePopup"));
    ASSERT_NE(popup, nullptr);
    QSignalSpy instanceAsked(popup, SIGNAL(createInstance(double, double, Class*, int, int, QString, bool)));
    ASSERT_TRUE(instanceAsked.isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return classField->hasActiveFocus(); }, 2000));
    typeInto(main.window, QStringLiteral("plant::Pump"));
    QQuickItem* name = main.shown(QStringLiteral("createInstanceName"));
    clickItem(main.window, name);
    QTest::keyClick(main.window, Qt::Key_A, Qt::ControlModifier);
    typeInto(main.window, QStringLiteral("second"));
    QTest::qWait(300);
    clickItem(main.window, main.shown(QStringLiteral("createInstanceOk")));
    SystemViewClassInstance* second = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (second = qobject_cast<SystemViewClassInstance*>(topLevelNamed(QStringLiteral("second")).value(0))) != nullptr;
    }, 3000));
    EXPECT_EQ(second->color(), SystemDocumentColor::BLUE);
    EXPECT_EQ(second->icon(), SystemDocumentIcon::ICON_PACKAGE);
    ASSERT_EQ(instanceAsked.size(), 1);
    EXPECT_EQ(instanceAsked.at(0).at(2).value<Class*>(), pump->classObject());
    EXPECT_EQ(instanceAsked.at(0).at(5).toString(), QStringLiteral("second"));
    Arbelo::instance()->clear();
}

// The create-instance popup keeps its size and place whatever is typed in it: the library's
// classes matching the typed text open in a list over the fields below (a click on one chooses
// it, a click beside closes it and reaches what it meets), and the error lines keep their room.
TEST(ArbeloWindow, TheCreateInstancePopupKeepsItsSizeAndPlaceWhileTyping)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(createClassInstance(400, 400, QStringLiteral("sensors::Lidar"), QStringLiteral("Lidar"), true));
    clickItem(main.window, main.shown(QStringLiteral("newClassInstanceButton")));
    QQuickItem* classField = main.shown(QStringLiteral("createInstanceClass"));
    ASSERT_NE(classField, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return classField->hasActiveFocus(); }, 2000));
    QQuickItem* popup = classField;
    while (popup && !popup->inherits("QQuickPopupItem"))
        popup = popup->parentItem();
    ASSERT_NE(popup, nullptr);
    QTest::qWait(300); // its fade
    const auto area = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const QRectF initial = area(popup);
    EXPECT_EQ(initial.size(), QSizeF(532, 297));
    QQuickItem* name = main.shown(QStringLiteral("createInstanceName"));
    ASSERT_NE(name, nullptr);
    const QRectF nameArea = area(name);

    const struct
    {
        const char* field; // clicked, its text selected, then typed over
        const char* typed;
        const char* shown; // what the text brings up (none: nothing of these shows)
        const char* shot;
    } steps[] = {
        {"createInstanceClass", "pl", "createInstanceClassList", "arbelo_create_instance_class_list.png"},
        {"createInstanceClass", "sensors:Lidar", "createInstanceClassError", nullptr},
        {"createInstanceClass", "sensors::Radar", nullptr, nullptr},
        {"createInstanceName", "Lidar", "createInstanceNameError", "arbelo_create_instance_name_taken.png"},
        {"createInstanceName", "Lidar2", nullptr, nullptr},
    };
    const QStringList shownOnes{QStringLiteral("createInstanceClassList"), QStringLiteral("createInstanceClassError"),
                                QStringLiteral("createInstanceNameError"), QStringLiteral("createInstanceAgentRefused")};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        QQuickItem* field = main.shown(QLatin1String(step.field));
        ASSERT_NE(field, nullptr);
        clickItem(main.window, field);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 2000));
        QTest::keyClick(main.window, Qt::Key_A, Qt::ControlModifier);
        typeInto(main.window, QLatin1String(step.typed));
        if (QLatin1String(step.typed) == QLatin1String("sensors::Radar")) {
            QQuickItem* toggle = main.shown(QStringLiteral("createInstanceIsAgent"));
            ASSERT_NE(toggle, nullptr);
            clickItem(main.window, toggle);
        }
        QTest::qWait(250);
        for (const QString& one : shownOnes)
            EXPECT_EQ(main.shown(one, 0) != nullptr, one == QLatin1String(step.shown)) << one.toStdString();
        EXPECT_EQ(area(popup), initial) << "the popup moved or changed its size";
        if (step.shot)
            main.grab(step.shot);
        if (QLatin1String(step.shown) == QLatin1String("createInstanceClassList")) {
            QQuickItem* list = main.shown(step.shown);
            EXPECT_TRUE(initial.contains(area(list))) << "the list leaves the popup";
            // Its class drawn: dark text on the list's light ground.
            const QImage grab = main.window->grabWindow();
            const QRect listArea = area(list).toAlignedRect();
            int dark = 0;
            for (int y = listArea.top(); y <= listArea.bottom(); ++y)
                for (int x = listArea.left(); x <= listArea.right(); ++x)
                    dark += grab.pixelColor(x, y).lightness() < 100;
            EXPECT_GT(dark, 20) << "the list shows no class";
            // A click beside the list closes it and reaches the name's field.
            clickItem(main.window, name);
            EXPECT_TRUE(QTest::qWaitFor([&] { return name->hasActiveFocus() && main.shown(step.shown, 0) == nullptr; }, 2000));
            // Typed again, a click on a class chooses it.
            clickItem(main.window, classField);
            typeInto(main.window, QStringLiteral("an"));
            QQuickItem* entry = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = findShownText(list, QStringLiteral("plant::Pump"))) != nullptr; }, 2000));
            clickItem(main.window, entry);
            EXPECT_TRUE(QTest::qWaitFor([&] { return classField->property("text").toString() == QStringLiteral("plant::Pump"); }, 2000));
            EXPECT_TRUE(name->hasActiveFocus());
            EXPECT_EQ(main.shown(step.shown, 0), nullptr);
            EXPECT_EQ(area(popup), initial);
        }
    }
    EXPECT_EQ(area(name), nameArea);
    QTest::keyClick(main.window, Qt::Key_Escape);
    Arbelo::instance()->clear();
}

// The keys of the X server's keyboard, as a person presses them: Return in "Create instance"
// only names an instance left without a name (OK makes it), and does nothing in the save question
// nor in the preferences (Escape closes them); Escape closes no palette, neither the one that has
// the keyboard focus nor the one opened last.
TEST(ArbeloWindow, ReturnOnlyNamesAnInstanceAndEscapeLeavesThePalettesOpen)
{
    NEEDS_DISPLAY();
    if (!X11TestInput::open())
        GTEST_SKIP() << "no X server with the test extension";
    PumpWindow main;
    ASSERT_TRUE(main.start());
    const QString path = main.dir.filePath(QStringLiteral("pumps.ombsystem"));
    const int before = instancesInCurrentView();

    // "Create instance": a new class typed (its name proposed), Return makes nothing; the name
    // emptied, Return names it after the class; OK makes it.
    ASSERT_TRUE(xClick(main.window, main.shown(QStringLiteral("newClassInstanceButton"))));
    QQuickItem* classField = main.shown(QStringLiteral("createInstanceClass"));
    ASSERT_NE(classField, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return classField->hasActiveFocus(); }, 2000));
    xType(QStringLiteral("sensors::Lidar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return classField->property("text").toString() == QStringLiteral("sensors::Lidar"); }, 2000));
    main.grab("arbelo_keys_create_instance.png");
    xKey(QStringLiteral("Return"));
    QTest::qWait(500);
    EXPECT_EQ(instancesInCurrentView(), before) << "Return made an instance";
    ASSERT_NE(main.shown(QStringLiteral("createInstanceOk"), 0), nullptr) << "Return closed the popup";
    QQuickItem* nameField = main.shown(QStringLiteral("createInstanceName"));
    ASSERT_NE(nameField, nullptr);
    ASSERT_TRUE(xClick(main.window, nameField));
    xKey(QStringLiteral("a"), {QStringLiteral("Control_L")});
    xKey(QStringLiteral("BackSpace"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameField->property("text").toString().isEmpty(); }, 2000));
    xKey(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nameField->property("text").toString() == QStringLiteral("Lidar"); }, 2000))
        << nameField->property("text").toString().toStdString();
    EXPECT_EQ(instancesInCurrentView(), before);
    ASSERT_TRUE(xClick(main.window, main.shown(QStringLiteral("createInstanceOk"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == before + 1; }, 3000)) << "OK made no instance";
    ASSERT_EQ(topLevelNamed(QStringLiteral("Lidar")).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("createInstanceOk"), 0) == nullptr; }, 2000));
    // (made at the view's random initial position, which may lie over the pump: moved below it,
    // away from where palettes open)
    {
        SystemViewBaseInstance* lidar = topLevelNamed(QStringLiteral("Lidar")).first();
        SystemViewBaseInstance* pumpInstance = topLevelNamed(QStringLiteral("pump")).first();
        lidar->setposition(pumpInstance->x(), pumpInstance->y() + pumpInstance->height() + 60);
    }

    // The preferences: Return does nothing, Escape closes them. (Settings that an earlier test of
    // the program changed would ask for a restart, with CANCEL and RESTART in place of OK: the
    // comparison starts afresh.)
    ArbeloPreferences* choices = ArbeloPreferences::instance();
    choices->saveValues();
    const int factor = choices->screenshotMultiplicationFactor();
    choices->setscreenshotMultiplicationFactor(factor + 1);
    choices->setscreenshotMultiplicationFactor(factor);
    ASSERT_FALSE(choices->needToRestartToApplyChanges());
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("Preferences...")}));
    ASSERT_NE(main.shown(QStringLiteral("preferencesOk")), nullptr);
    QObject* preferences = main.window->findChild<QObject*>(QStringLiteral("preferencesPopup"));
    ASSERT_NE(preferences, nullptr);
    main.grab("arbelo_keys_preferences.png");
    xKey(QStringLiteral("Return"));
    QTest::qWait(500);
    EXPECT_TRUE(preferences->property("visible").toBool()) << "Return closed the preferences";
    xKey(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preferences->property("visible").toBool(); }, 3000)) << "Escape left the preferences open";

    // Palettes: Escape closes none, neither the one holding the focus (a click on its tab) nor the
    // last one opened (it empties what waits to be pasted).
    const auto openPalette = [&](const QString& name) {
        EXPECT_TRUE(xClick(main.window, main.shown(QStringLiteral("instance_") + name), 2));
        return main.shown(QStringLiteral("palette_") + name);
    };
    QQuickItem* pumpPalette = openPalette(QStringLiteral("pump"));
    ASSERT_NE(pumpPalette, nullptr);
    ASSERT_NE(openPalette(QStringLiteral("Lidar")), nullptr);
    QQuickItem* tab = findShownText(pumpPalette, QStringLiteral("INFO"));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(xClick(main.window, tab));
    main.grab("arbelo_keys_palettes.png");
    xKey(QStringLiteral("Escape"));
    QTest::qWait(300);
    EXPECT_NE(main.shown(QStringLiteral("palette_pump"), 0), nullptr) << "Escape closed the palette with the focus";
    EXPECT_NE(main.shown(QStringLiteral("palette_Lidar"), 0), nullptr);
    xMoveTo(main.window, QPointF(main.window->width() * 0.6, main.window->height() * 0.8));
    xKey(QStringLiteral("Escape"));
    QTest::qWait(300);
    EXPECT_NE(main.shown(QStringLiteral("palette_Lidar"), 0), nullptr) << "Escape closed the last palette opened";
    main.grab("arbelo_keys_palettes_after_escape.png");

    // The save question (File > New with the new instance unsaved): Return and Enter answer
    // nothing; SAVE saves and goes on.
    ASSERT_TRUE(hasChanges());
    xKey(QStringLiteral("n"), {QStringLiteral("Control_L")});
    ASSERT_NE(main.shown(QStringLiteral("saveChangesSave")), nullptr) << "no save question";
    main.grab("arbelo_keys_save_question.png");
    for (const char* key : {"Return", "KP_Enter"})
        xKey(QLatin1String(key));
    QTest::qWait(500);
    EXPECT_NE(main.shown(QStringLiteral("saveChangesSave"), 0), nullptr) << "a key answered the question";
    EXPECT_FALSE(Arbelo::instance()->currentSystemFilePath().isEmpty());
    ASSERT_TRUE(xClick(main.window, main.shown(QStringLiteral("saveChangesSave"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Arbelo::instance()->currentSystemFilePath().isEmpty(); }, 5000))
        << "SAVE did not go on to the new document";
    EXPECT_TRUE(readText(path).contains(QStringLiteral("\"Lidar\""))) << "the document was not saved";
    Arbelo::instance()->clear();
}

// Escape in "Create instance", pressed on the X server's keyboard, closes what opened last: the
// colour and icon grid, or the list of matching classes, and the popup stays with what was typed in
// it; a second Escape closes the popup, which makes nothing.
TEST(ArbeloWindow, EscapeInTheCreateInstancePopupClosesItsGridOrClassListFirst)
{
    NEEDS_DISPLAY();
    if (!X11TestInput::open())
        GTEST_SKIP() << "no X server with the test extension";
    PumpWindow main;
    ASSERT_TRUE(main.start());
    const QString original = currentViewJson();
    const struct
    {
        const char* opened; // what is open over the popup when Escape is pressed
        const char* typed;
        const char* shot;
    } cases[] = {{"grid", "tools::Valve", "arbelo_create_instance_escape_grid.png"},
                 {"classList", "pl", "arbelo_create_instance_escape_class_list.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        ASSERT_TRUE(xClick(main.window, main.shown(QStringLiteral("newClassInstanceButton"))));
        QQuickItem* classField = main.shown(QStringLiteral("createInstanceClass"));
        ASSERT_TRUE(classField && QTest::qWaitFor([&] { return classField->hasActiveFocus(); }, 2000));
        xType(QLatin1String(c.typed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return classField->property("text").toString() == QLatin1String(c.typed); }, 2000));
        QString over; // an item of what is open over the popup
        if (QLatin1String(c.opened) == QLatin1String("grid")) {
            ASSERT_TRUE(xClick(main.window, main.shown(QStringLiteral("createInstanceColorIcon"))));
            over = QStringLiteral("color%1").arg(int(SystemDocumentColor::GREEN));
        } else {
            over = QStringLiteral("createInstanceClassList");
        }
        ASSERT_NE(main.shown(over), nullptr) << "nothing open over the popup";
        QTest::qWait(300); // (its opening transition)
        xKey(QStringLiteral("Escape"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.shown(over, 0) == nullptr; }, 2000)) << "it stays open";
        QTest::qWait(400); // (the popup's closing transition, were it closing)
        main.grab(c.shot);
        EXPECT_NE(main.shown(QStringLiteral("createInstanceOk"), 0), nullptr) << "Escape closed the popup too";
        EXPECT_EQ(classField->property("text").toString(), QLatin1String(c.typed));
        xKey(QStringLiteral("Escape"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("createInstanceOk"), 0) == nullptr; }, 2000))
            << "a second Escape leaves the popup open";
    }
    EXPECT_EQ(currentViewJson(), original) << "Escape creates nothing";
    Arbelo::instance()->clear();
}

TEST(ArbeloWindow, ArrowKeysMoveTheViewUnlessAFieldHasTheFocus)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    QQuickItem* pump = main.shown(QStringLiteral("instance_pump"));
    ASSERT_NE(workspace, nullptr);
    ASSERT_NE(pump, nullptr);
    // A click on the view's background gives it the focus.
    clickItem(main.window, workspace);
    QTest::qWait(300);
    const auto pumpAt = [&] { return pump->mapToScene(QPointF(0, 0)); };
    struct Step { Qt::Key key; int dx; int dy; };
    for (const Step& step : {Step{Qt::Key_Left, 1, 0}, Step{Qt::Key_Right, -1, 0}, Step{Qt::Key_Up, 0, 1},
                             Step{Qt::Key_Down, 0, -1}}) {
        SCOPED_TRACE(step.key);
        const QPointF before = pumpAt();
        QTest::keyClick(main.window, step.key);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QPointF moved = pumpAt() - before;
            return moved.x() * step.dx > 20 || moved.y() * step.dy > 20;
        }, 2000)) << "moved by " << (pumpAt() - before).x() << "," << (pumpAt() - before).y();
    }
    // A text field with the focus (a view's name being edited) keeps the arrows.
    ASSERT_TRUE(clickViewAction(main, QStringLiteral("Main view"), QStringLiteral("viewRenameButton")));
    QQuickItem* entry = viewEntry(main, QStringLiteral("Main view"));
    if (entry == nullptr)
        main.grab("arbelo_view_rename_missing.png");
    ASSERT_NE(entry, nullptr);
    QQuickItem* nameField = findItem(entry, QStringLiteral("viewNameField"));
    ASSERT_NE(nameField, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameField->hasActiveFocus(); }, 2000));
    QTest::qWait(300);
    const QPointF before = pumpAt();
    QTest::keyClick(main.window, Qt::Key_Left);
    QTest::qWait(400);
    EXPECT_EQ(pumpAt(), before);
    QTest::keyClick(main.window, Qt::Key_Escape);
    Arbelo::instance()->clear();
}

TEST(ArbeloWindow, TheViewsControlSelectsCreatesRenamesDuplicatesAndDeletesViews)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    const auto closeList = [&] {
        QTest::keyClick(main.window, Qt::Key_Escape);
        return QTest::qWaitFor([&] { return main.shown(QStringLiteral("systemViewsList"), 0) == nullptr; }, 2000);
    };
    // The rename field's error for the typed name, before the key that ends the edit.
    const auto rename = [&](const QString& view, const QString& typed, Qt::Key key) {
        QTest::qWait(200);
        if (!clickViewAction(main, view, QStringLiteral("viewRenameButton")))
            return QString(QStringLiteral("no rename button"));
        QQuickItem* entry = viewEntry(main, view);
        QQuickItem* field = entry ? findItem(entry, QStringLiteral("viewNameField")) : nullptr;
        if (!field || !QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 2000)) {
            qWarning() << "rename: focus on" << main.window->activeFocusItem() << "field visible" << (field && field->isVisible());
            return QString(QStringLiteral("no field"));
        }
        QTest::keyClick(main.window, Qt::Key_Backspace); // the shown name, selected
        for (const QChar c : typed)
            QTest::keyClick(main.window, c.toLatin1());
        QTest::qWait(100);
        const QString error = field->property("error").toString();
        if (!error.isEmpty())
            main.grab("arbelo_view_rename_refused.png");
        QTest::keyClick(main.window, key);
        return error;
    };
    // The only view cannot be deleted from the list.
    ASSERT_EQ(systemViewNames(), QStringList{QStringLiteral("Main view")});
    ASSERT_FALSE(clickViewAction(main, QStringLiteral("Main view"), QStringLiteral("viewDeleteButton")));
    ASSERT_TRUE(closeList());

    // Renamed from the list; an empty name or another view's is refused.
    EXPECT_EQ(rename(QStringLiteral("Main view"), QStringLiteral("Plant"), Qt::Key_Return), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemViewNames() == QStringList{QStringLiteral("Plant")}; }, 2000));
    UndoRedo::instance()->undo();
    EXPECT_EQ(systemViewNames(), QStringList{QStringLiteral("Main view")}) << "one undo step";
    UndoRedo::instance()->redo();
    EXPECT_EQ(systemViewNames(), QStringList{QStringLiteral("Plant")});
    // "Create new" below the list adds a view; the field shows the current view's name.
    QQuickItem* plantEntry = viewEntry(main, QStringLiteral("Plant"));
    if (!plantEntry)
        main.grab("arbelo_views_missing.png");
    ASSERT_NE(plantEntry, nullptr);
    clickItem(main.window, main.shown(QStringLiteral("createSystemViewButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemViewNames().size() == 2; }, 2000));
    const QString second = systemViewNames().at(1);
    QQuickItem* secondEntry = nullptr;
    ASSERT_TRUE((secondEntry = viewEntry(main, second)) != nullptr);
    main.grab("arbelo_views_list.png");
    ASSERT_TRUE(closeList());
    EXPECT_EQ(main.shown(QStringLiteral("systemViewTabs"))->property("displayText").toString(), currentSystemViewName());
    EXPECT_EQ(rename(second, QString(), Qt::Key_Return), QStringLiteral("Name is mandatory"));
    // (The name field takes no empty name on Return: the edit goes on, its error shown, until
    // Escape.)
    QQuickItem* secondField = findItem(viewEntry(main, second), QStringLiteral("viewNameField"));
    ASSERT_NE(secondField, nullptr);
    EXPECT_TRUE(secondField->isVisible());
    QTest::keyClick(main.window, Qt::Key_Escape);
    EXPECT_EQ(rename(second, QStringLiteral("Plant"), Qt::Key_Return), QStringLiteral("This name is already used"));
    EXPECT_EQ(rename(second, QStringLiteral("Pipes"), Qt::Key_Escape), QString());
    QTest::qWait(100);
    EXPECT_EQ(systemViewNames().at(1), second) << "Escape keeps the name";
    ASSERT_TRUE(closeList());

    // Choosing an entry selects its view.
    clickItem(main.window, viewEntry(main, QStringLiteral("Plant")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentSystemViewName() == QStringLiteral("Plant"); }, 2000));
    EXPECT_EQ(main.shown(QStringLiteral("systemViewTabs"))->property("displayText").toString(), QStringLiteral("Plant"));

    // Duplicated and deleted by the entries' buttons.
    const QStringList twoViews = systemViewNames();
    ASSERT_TRUE(clickViewAction(main, QStringLiteral("Plant"), QStringLiteral("viewDuplicateButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemViewNames().size() == 3; }, 2000));
    QString copy;
    for (const QString& name : systemViewNames())
        if (!twoViews.contains(name))
            copy = name;
    EXPECT_EQ(copy, QStringLiteral("Plant_1"));
    ASSERT_TRUE(clickViewAction(main, copy, QStringLiteral("viewDeleteButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemViewNames().size() == 2; }, 2000));
    EXPECT_FALSE(systemViewNames().contains(copy));
    ASSERT_TRUE(clickViewAction(main, second, QStringLiteral("viewDeleteButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemViewNames().size() == 1; }, 2000));
    EXPECT_FALSE(systemViewNames().contains(second));
    ASSERT_TRUE(closeList());
    main.grab("arbelo_view_deleted.png");
    Arbelo::instance()->clear();
}

// A palette opened by a double click on its instance lies clear of the sub-header's buttons over
// the view's top right.
TEST(ArbeloWindow, APaletteOpensBelowTheButtonsOverTheView)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* pump = main.shown(QStringLiteral("instance_pump"));
    QQuickItem* subHeader = main.shown(QStringLiteral("subHeaderBar"));
    ASSERT_TRUE(pump && subHeader);
    QTest::qWait(300);
    const QPoint onPump = pump->mapToScene(QPointF(pump->width() / 2, pump->height() / 2)).toPoint();
    QTest::mouseMove(main.window, onPump);
    QTest::mouseDClick(main.window, Qt::LeftButton, Qt::NoModifier, onPump);
    QQuickItem* palette = main.shown(QStringLiteral("palette_pump"));
    ASSERT_NE(palette, nullptr);
    main.grab("arbelo_palette_below_buttons.png");
    const QRectF box = palette->mapRectToScene(QRectF(0, 0, palette->width(), palette->height()));
    int buttons = 0;
    for (QQuickItem* child : subHeader->childItems()) {
        if (!child->isVisible() || child->width() <= 0)
            continue;
        ++buttons;
        const QRectF button = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
        EXPECT_FALSE(box.intersects(button)) << child->objectName().toStdString();
    }
    EXPECT_GE(buttons, 2);
    Arbelo::instance()->clear();
}

// Palettes opened one after another by double clicks each take a place where they cover no open
// one (and no button over the view); one closed by its button leaves the others where they are,
// and the next palette takes the place it left.
TEST(ArbeloWindow, PalettesOpenedOneAfterAnotherCoverNoOpenOne)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pumps.ombsystem"));
    QByteArray document = PUMP_DOCUMENT;
    QByteArray more;
    for (int i = 1; i <= 3; ++i)
        more += QStringLiteral(R"(, {"uuid": "9d7e6c5b-4a39-4281-9f0e-1d2c3b4a5f6%1", "class": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
            "name": "pump%1", "x": 60, "y": %2, "width": 200, "height": 100})").arg(i).arg(60 + 120 * i).toUtf8();
    document.replace("\"height\": 100}]", "\"height\": 100}" + more + "]");
    ASSERT_TRUE(writeText(path, document));
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(Arbelo::instance()->openFileAtOnce(path));
    QTest::qWait(500);
    Q_EMIT SystemViewManager::instance()->resetZoom();
    QTest::qWait(500);
    const QStringList names = {QStringLiteral("pump"), QStringLiteral("pump1"), QStringLiteral("pump2")};
    std::vector<QQuickItem*> instances;
    for (const QString& name : names + QStringList{QStringLiteral("pump3")}) {
        instances.push_back(main.shown(QStringLiteral("instance_") + name));
        ASSERT_NE(instances.back(), nullptr) << name.toStdString();
    }
    QQuickItem* layer = main.shown(QStringLiteral("paletteLayer"));
    ASSERT_NE(layer, nullptr);
    const QRectF inLayer = layer->mapRectToScene(QRectF(0, 0, layer->width(), layer->height()));
    const auto box = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const auto open = [&](QQuickItem* instance, const QString& name) -> QQuickItem* {
        const QPoint on = instance->mapToScene(QPointF(instance->width() / 2, instance->height() / 2)).toPoint();
        QTest::mouseMove(main.window, on);
        QTest::mouseDClick(main.window, Qt::LeftButton, Qt::NoModifier, on);
        return main.shown(QStringLiteral("palette_") + name);
    };
    // Each palette: in the layer, over no other palette, and drawn where it is.
    const auto expectApart = [&](const std::vector<QQuickItem*>& palettes, const char* shot) {
        main.grab(shot);
        const QImage image = main.window->grabWindow();
        for (size_t i = 0; i < palettes.size(); ++i) {
            const QRectF a = box(palettes[i]);
            EXPECT_TRUE(inLayer.adjusted(-1, -1, 1, 1).contains(a)) << palettes[i]->objectName().toStdString();
            for (size_t j = i + 1; j < palettes.size(); ++j)
                EXPECT_FALSE(a.intersects(box(palettes[j])))
                    << palettes[i]->objectName().toStdString() << " covers " << palettes[j]->objectName().toStdString();
            QQuickItem* title = findItem(palettes[i], QStringLiteral("paletteTitle"));
            ASSERT_NE(title, nullptr);
            const QRect titleArea = box(title).toRect().intersected(image.rect());
            QSet<QRgb> colours;
            for (int y = titleArea.top(); y <= titleArea.bottom(); ++y)
                for (int x = titleArea.left(); x <= titleArea.right(); ++x)
                    colours.insert(image.pixel(x, y));
            EXPECT_GT(colours.size(), 2) << "the title of " << palettes[i]->objectName().toStdString() << " is drawn";
        }
    };
    // (a class instance's palette is at least 300 high: two side by side fill the view's height)
    std::vector<QQuickItem*> palettes;
    for (int i = 0; i < 2; ++i) {
        palettes.push_back(open(instances[size_t(i)], names[i]));
        ASSERT_NE(palettes.back(), nullptr) << names[i].toStdString();
    }
    expectApart(palettes, "arbelo_palettes_apart.png");
    // With no place left, the next one lies over them at the top right.
    palettes.push_back(open(instances[2], names[2]));
    ASSERT_NE(palettes.back(), nullptr);
    QTest::qWait(100);
    EXPECT_EQ(box(palettes[2]).topRight(), box(palettes[0]).topRight());
    main.grab("arbelo_palettes_over.png");

    // The second closed by its button: the others stay; the next one takes its place.
    const QRectF first = box(palettes[0]), second = box(palettes[1]), third = box(palettes[2]);
    QQuickItem* close = findItem(palettes[1], QStringLiteral("closeButton"));
    ASSERT_NE(close, nullptr);
    clickItem(main.window, close);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findItem(main.window->contentItem(), QStringLiteral("palette_pump1")); }, 3000));
    QTest::qWait(100);
    EXPECT_EQ(box(palettes[0]), first);
    EXPECT_EQ(box(palettes[2]), third);
    palettes[1] = open(instances[3], QStringLiteral("pump3"));
    ASSERT_NE(palettes[1], nullptr);
    EXPECT_EQ(box(palettes[1]).topLeft(), second.topLeft());
    expectApart({palettes[0], palettes[1]}, "arbelo_palettes_reopened.png");
    Arbelo::instance()->clear();
}

namespace {

// Three pumps spread over the view, one at its top right (where palettes and the network panel
// open).
const QByteArray SPREAD_PUMPS = [] {
    QByteArray document = PUMP_DOCUMENT;
    document.replace(R"("name": "pump", "x": 60, "y": 60, "width": 200, "height": 100})",
                     R"("name": "pump", "x": 40, "y": 60, "width": 200, "height": 100},
                        {"uuid": "9d7e6c5b-4a39-4281-9f0e-1d2c3b4a5f61", "class": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
                         "name": "pump1", "x": 900, "y": 0, "width": 200, "height": 100},
                        {"uuid": "9d7e6c5b-4a39-4281-9f0e-1d2c3b4a5f62", "class": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
                         "name": "pump2", "x": 420, "y": 560, "width": 200, "height": 100})");
    return document;
}();

// The longest run of pixels along a line of the image, outside the covered rectangles, that are not
// the background's colour (the grid's dots are a pixel or two).
int longestRunUnlike(const QImage& image, QPoint from, const QPoint& step, int count, QRgb background,
                     const QList<QRectF>& covered)
{
    int longest = 0;
    int run = 0;
    for (int i = 0; i < count; ++i, from += step) {
        const bool skipped = !image.valid(from)
                          || std::any_of(covered.cbegin(), covered.cend(), [&](const QRectF& r) { return r.contains(from); });
        const QRgb pixel = skipped ? background : image.pixel(from);
        const int difference = std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background))
                             + std::abs(qBlue(pixel) - qBlue(background));
        run = difference > 30 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

// View > "Fit all in view" and a double click on the background, after the view was zoomed in and
// moved, show every instance whole in the part of the view that the fit margins leave: beside the
// toolbar's column, below the sub-header; the grabbed window shows no box cut along that part's
// edges. An open palette or the network panel does not change the fit.
TEST(ArbeloWindow, FitAllInViewShowsEveryInstanceWholeInThePartOfTheViewLeftClear)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start(SPREAD_PUMPS));
    ASSERT_TRUE(X11TestInput::open());
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    QQuickItem* subHeader = main.shown(QStringLiteral("subHeaderBar"));
    QQuickItem* toolBar = main.shown(QStringLiteral("toolBar"));
    QQuickItem* networkButton = main.shown(QStringLiteral("networkConfigurationButton"));
    ASSERT_TRUE(workspace && subHeader && toolBar && networkButton);
    QQuickItem* plane = findItem(workspace, QStringLiteral("systemViewWorkspace"));
    ASSERT_NE(plane, nullptr);
    const auto windowRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const QStringList names = {QStringLiteral("pump"), QStringLiteral("pump1"), QStringLiteral("pump2")};
    const auto shownRects = [&] {
        QList<QRectF> rects;
        for (const QString& name : names) {
            QQuickItem* item = main.shown(QStringLiteral("instance_") + name, 2000);
            rects << (item ? windowRect(item) : QRectF());
        }
        return rects;
    };
    const auto settled = [&] {
        QTest::qWait(100);
        return QTest::qWaitFor([&] { return !plane->property("_animating").toBool(); }, 3000);
    };
    const auto zoomedInAndMoved = [&] {
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Zoom In")}));
        Q_EMIT SystemViewManager::instance()->right();
        ASSERT_TRUE(settled());
    };
    struct Case
    {
        const char* what;
        bool palette;
        bool panel;
        const char* shot;
    };
    QList<QRectF> fittedWithNothingOver;
    for (const Case& c : {Case{"nothing over the view", false, false, "arbelo_fit_all"},
                          Case{"a palette open", true, false, "arbelo_fit_all_palette"},
                          Case{"the network panel shown", false, true, "arbelo_fit_all_network_panel"}}) {
        SCOPED_TRACE(c.what);
        Q_EMIT SystemViewManager::instance()->fitAllInView();
        ASSERT_TRUE(settled());
        QList<QRectF> covers;
        if (c.palette) {
            QQuickItem* pump1 = main.shown(QStringLiteral("instance_pump1"));
            ASSERT_NE(pump1, nullptr);
            xDoubleClickAt(main.window, windowRect(pump1).center());
            QQuickItem* palette = main.shown(QStringLiteral("palette_pump1"));
            ASSERT_NE(palette, nullptr);
            QTest::qWait(300);
            covers << windowRect(palette);
        }
        if (c.panel) {
            ASSERT_TRUE(xClick(main.window, networkButton));
            QQuickItem* panel = main.shown(QStringLiteral("networkConfigurationPanel"));
            ASSERT_NE(panel, nullptr);
            QTest::qWait(500); // (it slides down)
            covers << windowRect(panel);
        }
        QRectF clear = windowRect(workspace).intersected(QRectF(0, 0, main.window->width(), main.window->height()));
        clear.setTop(windowRect(subHeader).bottom());
        clear.setLeft(windowRect(toolBar).right());

        for (const bool byMenu : {true, false}) {
            SCOPED_TRACE(byMenu ? "View > Fit all in view" : "a double click on the background");
            zoomedInAndMoved();
            if (byMenu) {
                ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Fit all in view")}));
            } else {
                // A point of the background in the part left clear, away from the instances.
                const QList<QRectF> before = shownRects();
                std::optional<QPointF> background;
                for (double y = clear.bottom() - 10; !background && y > clear.top(); y -= 20) {
                    for (double x = clear.left() + 10; !background && x < clear.right(); x += 20) {
                        const QPointF point(x, y);
                        const auto over = [&](const QRectF& r) { return r.adjusted(-8, -8, 8, 8).contains(point); };
                        if (std::none_of(before.cbegin(), before.cend(), over) && std::none_of(covers.cbegin(), covers.cend(), over))
                            background = point;
                    }
                }
                ASSERT_TRUE(background);
                xDoubleClickAt(main.window, *background);
            }
            ASSERT_TRUE(settled());
            const QList<QRectF> rects = shownRects();
            for (int i = 0; i < names.size(); ++i) {
                const QRectF& rect = rects[i];
                EXPECT_FALSE(rect.isEmpty()) << names[i].toStdString() << " not shown";
                EXPECT_TRUE(clear.contains(rect)) << names[i].toStdString() << " at " << rect.x() << ", " << rect.y()
                                                  << " " << rect.width() << " x " << rect.height();
                if (!covers.isEmpty() && i < fittedWithNothingOver.size()) {
                    const QRectF& alone = fittedWithNothingOver[i];
                    EXPECT_NEAR(rect.x(), alone.x(), 1) << names[i].toStdString() << ": the fit avoids what lies over the view";
                    EXPECT_NEAR(rect.y(), alone.y(), 1) << names[i].toStdString();
                    EXPECT_NEAR(rect.width(), alone.width(), 1) << names[i].toStdString();
                }
            }
            if (covers.isEmpty() && byMenu)
                fittedWithNothingOver = rects;
            const QImage image = main.window->grabWindow();
            image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/") + QLatin1String(c.shot)
                       + (byMenu ? QStringLiteral("_menu.png") : QStringLiteral("_double_click.png")));
            // Along the edges of the part left clear (two pixels inside), only the background and
            // its grid's dots.
            const QRect edges = clear.toAlignedRect().adjusted(2, 2, -3, -3);
            const QRgb background = main.window->color().rgb();
            EXPECT_LT(longestRunUnlike(image, edges.topLeft(), {1, 0}, edges.width(), background, covers), 4) << "top";
            EXPECT_LT(longestRunUnlike(image, edges.bottomLeft(), {1, 0}, edges.width(), background, covers), 4) << "bottom";
            EXPECT_LT(longestRunUnlike(image, edges.topLeft(), {0, 1}, edges.height(), background, covers), 4) << "left";
            EXPECT_LT(longestRunUnlike(image, edges.topRight(), {0, 1}, edges.height(), background, covers), 4) << "right";
        }
        if (c.palette)
            SystemViewManager::instance()->closeAllPalettes();
        if (c.panel) {
            ASSERT_TRUE(xClick(main.window, networkButton));
            QTest::qWait(400);
        }
    }
    Arbelo::instance()->clear();
}

// A row of the views' list clicked as a hand does it, the pointer coming onto it and clicking at
// once, anywhere along the row (also where the entry's buttons show once hovered a moment),
// chooses its view and closes the list; Escape closes the list.
TEST(ArbeloWindow, ARowOfTheViewsListClickedAsThePointerComesOnItChoosesItsView)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("views.ombsystem"));
    ASSERT_TRUE(writeText(path, R"({"systemViews": [{"name": "Main view", "children": []},
        {"name": "Sensors", "children": []}, {"name": "Ground station", "children": []}]})"));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    ASSERT_TRUE(arbelo->openFileAtOnce(path));
    QQuickItem* field = main.shown(QStringLiteral("systemViewTabs"));
    ASSERT_NE(field, nullptr);
    QObject* list = main.window->findChild<QObject*>(QStringLiteral("systemViewsList"));
    ASSERT_NE(list, nullptr);
    QPoint pointer = field->mapToScene(QPointF(field->width() / 2, field->height() * 4)).toPoint();
    const auto moveTo = [&](const QPoint& to, int steps) {
        for (int step = 1; step <= steps; ++step)
            QTest::mouseMove(main.window, pointer + (to - pointer) * step / steps, 15);
        pointer = to;
    };
    const auto openList = [&] {
        const QPoint onField = field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint();
        moveTo(onField, 4);
        QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, onField);
        return QTest::qWaitFor([&] { return list->property("opened").toBool(); }, 2000);
    };
    const struct
    {
        const char* view;
        double along; // where the row is clicked, as a share of its width
        int steps;    // moves of 15 ms onto it
    } cases[] = {
        {"Sensors", 0.2, 3}, {"Ground station", 0.5, 1}, {"Main view", 0.8, 3},
        {"Sensors", 0.95, 2}, {"Ground station", 0.85, 1}, {"Main view", 0.7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " at " + std::to_string(c.along));
        ASSERT_TRUE(openList());
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            entry = findItem(main.window->contentItem(), QStringLiteral("viewEntry_") + QLatin1String(c.view));
            return entry && entry->isVisible() && entry->width() > 0;
        }, 2000));
        const QPoint onRow = entry->mapToScene(QPointF(entry->width() * c.along, entry->height() / 2)).toPoint();
        moveTo(onRow, c.steps);
        QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, onRow);
        EXPECT_TRUE(QTest::qWaitFor([&] { return currentSystemViewName() == QLatin1String(c.view); }, 3000))
            << "the current view is " << currentSystemViewName().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list->property("visible").toBool(); }, 2000)) << "the list stays open";
        EXPECT_FALSE(field->property("renaming").toBool()) << "a rename started";
        if (list->property("visible").toBool() || field->property("renaming").toBool()) {
            main.grab("arbelo_views_list_click_missed.png");
            QTest::keyClick(main.window, Qt::Key_Escape);
            QTest::keyClick(main.window, Qt::Key_Escape);
        }
    }
    EXPECT_EQ(systemViewNames().size(), 3) << "no view added or deleted";
    EXPECT_EQ(field->property("displayText").toString(), QStringLiteral("Main view"));
    // Escape closes the list.
    ASSERT_TRUE(openList());
    main.grab("arbelo_views_list_open.png");
    QTest::keyClick(main.window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->property("visible").toBool(); }, 2000));
    // A view before the current one goes: the list opens with the current view highlighted.
    selectSystemView(QStringLiteral("Ground station"));
    SystemViewManager::instance()->deleteSystemView(
        SystemDocumentHandler::instance()->document()->getSystemViewWithName(QStringLiteral("Main view")));
    ASSERT_EQ(systemViewNames().size(), 2);
    ASSERT_TRUE(openList());
    QQuickItem* current = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        current = findItem(main.window->contentItem(), QStringLiteral("viewEntry_Ground station"));
        return current && current->isVisible();
    }, 2000));
    EXPECT_TRUE(current->property("highlighted").toBool());
    QTest::keyClick(main.window, Qt::Key_Escape);
    arbelo->clear();
}

namespace {

// Pixels of a grab near a colour (each channel within 40), inside a rectangle of the window.
int pixelsNear(const QImage& image, const QRect& area, QColor colour)
{
    int found = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            found += std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                     && std::abs(c.blue() - colour.blue()) < 40;
        }
    return found;
}

} // namespace

// Sized below its minimum by the X server's client that sizes windows (no window manager here to
// keep the minimum), the main window takes its minimum size again: the header's view list, "+",
// switch and network button are all there, side by side, inside the window.
TEST(ArbeloWindow, AWindowSizedBelowItsMinimumTakesItBackWithTheWholeHeader)
{
    NEEDS_DISPLAY();
    if (!X11TestInput::open())
        GTEST_SKIP() << "no X server with the test extension";
    MainWindow main;
    ASSERT_TRUE(main.start());
    const QSize minimum = main.window->minimumSize();
    ASSERT_GT(minimum.width(), 500);
    const QPoint inWindow = main.window->mapToGlobal(QPoint(main.window->width() / 2, main.window->height() / 2));
    ASSERT_TRUE(X11TestInput::resizeWindowAt(inWindow.x(), inWindow.y(), 500, 350));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.window->width() >= minimum.width() && main.window->height() >= minimum.height(); }, 3000))
        << "the window stays at " << main.window->width() << "x" << main.window->height();
    QTest::qWait(300);
    main.grab("arbelo_window_minimum_size.png");
    const QRectF window(0, 0, main.window->width(), main.window->height());
    QRectF previous;
    for (const char* name : {"systemViewTabs", "connectionSwitch", "networkConfigurationButton"}) {
        QQuickItem* item = main.shown(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        EXPECT_TRUE(window.contains(area)) << name << " is cut off";
        EXPECT_GE(area.left(), previous.right()) << name << " overlaps what is left of it";
        previous = area;
    }
}

TEST(ArbeloWindow, TheLoadingScreenCoversTheWindowUntilItsContentIsShown)
{
    NEEDS_DISPLAY();
    QQmlApplicationEngine engine;
    ArbeloFramework::instance()->init(&engine);
    ApplicationUtils::registerCustomTypes();
    ASSERT_TRUE(newDocument());
    const QString originalVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("4.12.3"));
    // (No content address yet: the loading screen stays until it is given.)
    QQuickWindow* window = loadMainWindow(engine, QUrl());
    ASSERT_NE(window, nullptr);
    // The window never exceeds the screen's free area, and starts as large as it allows.
    const QRect available = window->screen()->availableGeometry();
    EXPECT_EQ(window->width(), std::min(1920, available.width()));
    EXPECT_EQ(window->height(), std::min(1080, available.height()));
    EXPECT_EQ(window->minimumWidth(), std::min(1024, available.width()));
    EXPECT_EQ(window->minimumHeight(), std::min(768, available.height()));

    // First the loading screen: the turning logo in the middle, the version's two numbers.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* loading = findItem(window->contentItem(), QStringLiteral("loadingScreen"));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(window->property("contentReady").toBool());
    QQuickItem* logo = findItem(loading, QStringLiteral("loadingLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(findItem(loading, QStringLiteral("loadingVersion"))->property("text").toString(), QStringLiteral("Version 4.12"));
    const QRect logoArea = logo->mapRectToScene(QRectF(0, 0, logo->width(), logo->height())).toAlignedRect();
    QImage shown;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shown = window->grabWindow();
        return pixelsNear(shown, logoArea, QColor(0xf3, 0x92, 0x00)) > 300;
    }, 3000)) << "the logo";
    shown.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_loading_screen.png"));
    // Behind it, 2 x 2 dots a little lighter than the screen every 24 pixels, from (11, 45) of the
    // screen on; the row above them cut to its lower half by the screen's top edge.
    const QPoint corner = loading->mapToScene(QPointF(0, 0)).toPoint();
    const auto shade = [&](int x, int y) { return shown.pixelColor(corner + QPoint(x, y)); };
    const QColor screenColour(0x2e, 0x30, 0x37);
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
    };
    for (const QPoint dot : {QPoint(11, 45), QPoint(12, 46), QPoint(35, 69), QPoint(12, 22), QPoint(83, 525), QPoint(972, 94)}) {
        EXPECT_TRUE(near(shade(dot.x(), dot.y()), QColor(0x3a, 0x3c, 0x43))) << "a dot at " << dot.x() << "," << dot.y();
    }
    for (const QPoint gap : {QPoint(10, 45), QPoint(13, 46), QPoint(11, 44), QPoint(12, 47), QPoint(11, 21), QPoint(23, 57), QPoint(84, 527)}) {
        EXPECT_TRUE(near(shade(gap.x(), gap.y()), screenColour)) << "no dot at " << gap.x() << "," << gap.y();
    }
    // It turns.
    const qreal angle = logo->rotation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return logo->rotation() != angle; }, 1000));
    EXPECT_EQ(findItem(window->contentItem(), QStringLiteral("documentNameLabel")), nullptr) << "no content yet";
    EXPECT_FALSE(window->property("contentReady").toBool());

    // The controller knows the window from its start on, and that the loading screen is still
    // there (the busy veil waits for it to go).
    EXPECT_TRUE(QTest::qWaitFor([&] { return Arbelo::instance()->mainWindow() == window; }, 3000));
    EXPECT_FALSE(Arbelo::instance()->loadingScreenIsHidden());

    // Then the content; a click while the screen fades out already reaches it (a fade stalls
    // while the window draws no frame).
    ZkQmlHotReloader::instance()->seturl(CONTENT_URL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->property("contentReady").toBool(); }, 20000));
    QQuickItem* views = findItem(window->contentItem(), QStringLiteral("systemViewTabs"));
    ASSERT_NE(views, nullptr);
    EXPECT_TRUE(loading->isVisible()) << "still fading out";
    clickItem(window, views);
    QQuickItem* create = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        create = findItem(window->contentItem(), QStringLiteral("createSystemViewButton"));
        return create != nullptr && create->isVisible();
    }, 3000));
    QTest::qWait(250);
    clickItem(window, create);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return systemViewNames().size() == 2; }, 3000));
    ASSERT_TRUE(waitForContent(window));
    EXPECT_FALSE(loading->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Arbelo::instance()->loadingScreenIsHidden(); }, 1000));
    // The icon fonts are known (the toolbar's and the header's icons are drawn with them, empty
    // boxes without).
    for (const char* family : {"ombtools-icons", "ombsystem-icons", "vorezidur-ariza"})
        EXPECT_TRUE(QFontDatabase::families().contains(QLatin1String(family))) << family;
    QQuickItem* name = findItem(window->contentItem(), QStringLiteral("documentNameLabel"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    QTest::qWait(300);
    shown = window->grabWindow();
    shown.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_content_shown.png"));
    EXPECT_LT(pixelsNear(shown, logoArea, QColor(0xf3, 0x92, 0x00)), 20) << "the logo is gone";
    QQuickItem* header = findItem(window->contentItem(), QStringLiteral("header"));
    ASSERT_NE(header, nullptr);
    const QRect headerArea = header->mapRectToScene(QRectF(0, 0, header->width(), header->height())).toAlignedRect();
    EXPECT_GT(pixelsNear(shown, headerArea, Qt::white), 50) << "the header's texts";
    QCoreApplication::setApplicationVersion(originalVersion);
    Arbelo::instance()->clear();
}

TEST(ArbeloWindow, ADocumentOpenedIsFittedInTheViewEvenFarFromTheOrigin)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.ombsystem"));
    QByteArray far = PUMP_DOCUMENT;
    far.replace("\"name\": \"pump\", \"x\": 60, \"y\": 60", "\"name\": \"faraway\", \"x\": 9000, \"y\": -7000");
    ASSERT_TRUE(writeText(path, far));
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(Arbelo::instance()->openFileAtOnce(path));
    ASSERT_EQ(topLevelNamed(QStringLiteral("faraway")).size(), 1);
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_NE(workspace, nullptr);
    const QRectF shownArea = workspace->mapRectToScene(QRectF(0, 0, workspace->width(), workspace->height()));
    QQuickItem* instance = nullptr;
    QRectF instanceArea;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        instance = findItem(main.window->contentItem(), QStringLiteral("instance_faraway"));
        if (instance == nullptr)
            return false;
        instanceArea = instance->mapRectToScene(QRectF(0, 0, instance->width(), instance->height()));
        return shownArea.contains(instanceArea) && instanceArea.width() > 100;
    }, 5000)) << "the instance is not brought into the view: " << instanceArea.x() << "," << instanceArea.y() << " "
              << instanceArea.width() << "x" << instanceArea.height();
    ASSERT_NE(instance, nullptr);
    QTest::qWait(500); // the fit's animation ends
    instanceArea = instance->mapRectToScene(QRectF(0, 0, instance->width(), instance->height()));
    EXPECT_TRUE(shownArea.contains(instanceArea));
    // Drawn there: its name and class in white in its box.
    const QImage image = main.window->grabWindow();
    image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_document_fitted.png"));
    const QRect box = QRectF(instanceArea.topLeft() * image.devicePixelRatio(), instanceArea.size() * image.devicePixelRatio()).toRect();
    EXPECT_GT(pixelsNear(image, box, Qt::white), 1000) << "the instance is not drawn";
    Arbelo::instance()->clear();
}

namespace {

// How a drag of a toolbar entry ends: released where it is, or cancelled first.
enum class DragEnd { Release, Escape, RightClick };

// The toolbar entry of a plug-in, pressed, moved in steps to a point of the window and released
// there (cancelled before the release by Escape or a right click, when asked).
// `during` is a grab of the window at the end of the moves, `settleMs` after the last one.
void dragToolBarEntry(QQuickWindow* window, QQuickItem* entry, QPoint to, DragEnd end = DragEnd::Release,
                      QImage* during = nullptr, int settleMs = 0)
{
    const QPoint from = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(window, from + (to - from) * i / 12);
        QTest::qWait(20);
    }
    if (during) {
        QTest::qWait(settleMs);
        *during = window->grabWindow();
    }
    if (end == DragEnd::Escape)
        QTest::keyClick(window, Qt::Key_Escape);
    else if (end == DragEnd::RightClick)
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, to);
    QTest::qWait(50);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
    QTest::qWait(100);
}

} // namespace

// The frame around the body shows, while something is dragged over the header or the view's
// root, that the editor takes it: files from outside, the library's classes, the toolbar's
// entries; nothing is framed for a drag it refuses, and the frame goes with the drag. A class
// dropped on the header becomes an instance.
TEST(ArbeloWindowContent, AFrameAroundTheViewShowsADropTheEditorTakesWhileItIsDragged)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    const QString document = main.dir.filePath(QStringLiteral("dropped.ombsystem"));
    ASSERT_TRUE(writeText(document, PUMP_DOCUMENT));
    QQuickItem* feedback = findItem(main.window->contentItem(), QStringLiteral("dropFeedback"));
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    QQuickItem* header = main.shown(QStringLiteral("header"));
    ASSERT_TRUE(feedback && workspace && header);
    const QColor orange(0xf3, 0x92, 0x00); // the theme's orange
    // (Its right side, where nothing covers it.)
    const QRect frame = feedback->mapRectToScene(QRectF(feedback->width() - 5, feedback->height() / 4, 5, feedback->height() / 2))
                            .toAlignedRect();
    const auto framed = [&](bool expected, QImage* shown) {
        return QTest::qWaitFor([&] {
            *shown = main.window->grabWindow();
            return pixelsNear(*shown, frame, orange) > frame.height() * 2;
        }, expected ? 3000 : 600);
    };
    // The view's root, away from the pump (which sits at the view's top left).
    const QPoint onRoot = workspace->mapToScene(QPointF(workspace->width() * 0.7, workspace->height() * 0.7)).toPoint();
    const QPoint onHeader = header->mapToScene(QPointF(header->width() * 0.35, header->height() / 2)).toPoint();
    const QString pumpClass = QStringLiteral("6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70");
    const auto classPayload = [&] { return DragNDropUtils::mimeDataForSystemViewClassInstance(pumpClass); };
    const auto urlPayload = [](const QUrl& url) {
        auto* mime = new QMimeData;
        mime->setUrls({url});
        return mime;
    };
    struct Case
    {
        const char* what;
        std::function<QMimeData*()> payload;
        QPoint at;
        bool framed;
        const char* picture;
    };
    const Case cases[] = {
        {"a document over the view", [&] { return urlPayload(QUrl::fromLocalFile(document)); }, onRoot, true, "arbelo_drop_feedback.png"},
        {"a web address over the view", [&] { return urlPayload(QUrl(QStringLiteral("https://example.invalid/x"))); }, onRoot, false, nullptr},
        {"a library class over the header", classPayload, onHeader, true, "arbelo_drop_feedback_header.png"},
        {"a library class over the view's root", classPayload, onRoot, true, nullptr},
        {"a web address over the header", [&] { return urlPayload(QUrl(QStringLiteral("https://example.invalid/x"))); }, onHeader, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QMimeData> mime(c.payload());
        ASSERT_NE(mime, nullptr);
        EXPECT_EQ(dragOnto(main.window, mime.get(), c.at), c.framed);
        QImage over;
        EXPECT_EQ(framed(c.framed, &over), c.framed);
        if (c.picture)
            over.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/") + QLatin1String(c.picture));
        dragLeaves(main.window);
        QTest::qWait(400);
        EXPECT_LT(pixelsNear(main.window->grabWindow(), frame, orange), frame.height()) << "the frame goes with the drag";
    }
    EXPECT_EQ(documentName(), QStringLiteral("pumps")) << "nothing was dropped";

    // Over the pump: a class would go into it (the pump is highlighted, no frame), a document only
    // to the view's root (framed, nothing highlighted).
    QQuickItem* pumpItem = main.shown(QStringLiteral("instance_pump"));
    ASSERT_NE(pumpItem, nullptr);
    const QPoint onPump = pumpItem->mapToScene(QPointF(pumpItem->width() / 2, pumpItem->height() * 0.75)).toPoint();
    QObject* pump = topLevelNamed(QStringLiteral("pump")).value(0);
    ASSERT_NE(pump, nullptr);
    const struct
    {
        const char* what;
        std::function<QMimeData*()> payload;
        bool intoPump;
    } overPump[] = {{"a class over the pump", classPayload, true},
                    {"a document over the pump", [&] { return urlPayload(QUrl::fromLocalFile(document)); }, false}};
    for (const auto& c : overPump) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QMimeData> mime(c.payload());
        EXPECT_TRUE(dragOnto(main.window, mime.get(), onPump));
        EXPECT_EQ(static_cast<QObject*>(SystemViewSceneState::instance()->dropTargetGroup()) == pump, c.intoPump);
        QImage over;
        EXPECT_EQ(framed(!c.intoPump, &over), !c.intoPump);
        if (c.intoPump)
            over.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_drop_into_group.png"));
        dragLeaves(main.window);
        QTest::qWait(400);
        EXPECT_EQ(SystemViewSceneState::instance()->dropTargetGroup(), nullptr);
    }

    // A toolbar entry dragged over the view's root is framed too (Escape then cancels it).
    QQuickItem* splitter = main.shown(QStringLiteral("library_Splitter"));
    ASSERT_NE(splitter, nullptr);
    QImage during;
    dragToolBarEntry(main.window, splitter, onRoot, DragEnd::Escape, &during, 500);
    during.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_drop_feedback_toolbar.png"));
    EXPECT_GT(pixelsNear(during, frame, orange), frame.height() * 2);
    QTest::qWait(400);
    EXPECT_LT(pixelsNear(main.window->grabWindow(), frame, orange), frame.height());

    // The class dropped on the header: a pump more, at the root of the view.
    const int before = instancesInCurrentView();
    std::unique_ptr<QMimeData> payload(classPayload());
    EXPECT_TRUE(dropOnto(main.window, payload.get(), onHeader));
    EXPECT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == before + 1; }, 3000));
    Arbelo::instance()->clear();
}

// Broken payloads of the editor's own kind dropped on the view or the header: one popup says
// why, nothing is made, and the editor goes on.
TEST(ArbeloWindowContent, BrokenInstancePayloadsDroppedOnTheWindowAreToldAndMakeNothing)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    QQuickItem* header = main.shown(QStringLiteral("header"));
    ASSERT_TRUE(workspace && header);
    const QPoint onRoot = workspace->mapToScene(QPointF(workspace->width() * 0.7, workspace->height() * 0.7)).toPoint();
    const QPoint onHeader = header->mapToScene(QPointF(header->width() * 0.35, header->height() / 2)).toPoint();
    const struct
    {
        const char* payload;
        QPoint at;
        QString reason; // the start of the interpreter's message
    } cases[] = {
        {"{\"class\": ", onRoot, QStringLiteral("JSON parsing failed")},
        {"[1, 2]", onHeader, QStringLiteral("JSON root must be an object")},
        {"{\"class\": \"   \"}", onRoot, QStringLiteral("Can not create a systemview class instance: 'class' is empty")},
        {"{\"class\": 7}", onHeader, QStringLiteral("Invalid JSON to create a systemview class instance")},
    };
    Arbelo* arbelo = Arbelo::instance();
    const int before = instancesInCurrentView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        QSignalSpy told(arbelo, &Arbelo::openFileErrorPopup);
        QMimeData mime;
        mime.setData(DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE, QByteArray(c.payload));
        EXPECT_TRUE(dropOnto(main.window, &mime, c.at));
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 1; }, 3000));
        EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("Dropped data is invalid and cannot be loaded"));
        EXPECT_TRUE(told.at(0).at(1).toString().startsWith(c.reason)) << told.at(0).at(1).toString().toStdString();
        EXPECT_NE(main.shown(QStringLiteral("messageText")), nullptr);
        if (c.at == onHeader)
            main.grab("arbelo_drop_invalid_payload.png");
        QTest::keyClick(main.window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("messageText"), 0) == nullptr; }, 3000));
        EXPECT_EQ(instancesInCurrentView(), before);
        EXPECT_EQ(told.size(), 1);
    }
    EXPECT_FALSE(hasChanges());
    Arbelo::instance()->clear();
}

// The sub-header's two buttons on the right: their pictures (the requirements server's logo, the
// extensions' blocks) and, while hovered, their names under them.
TEST(ArbeloWindowContent, TheSubHeaderButtonsShowTheirNamesWhileHovered)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    const QColor orange(0xf3, 0x92, 0x00);
    const struct
    {
        const char* button;
        QString name;
    } cases[] = {{"visureButton", QStringLiteral("Visure")}, {"extensionsButton", QStringLiteral("Extensions")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QQuickItem* button = main.shown(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->width(), 38);
        EXPECT_EQ(button->height(), 38);
        QQuickItem* label = findItem(main.window->contentItem(), QLatin1String(c.button) + QStringLiteral("Label"));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->isVisible());
        const QRect buttonArea = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).toAlignedRect();
        // Its picture: white strokes and an orange mark.
        const QImage before = main.window->grabWindow();
        EXPECT_GT(pixelsNear(before, buttonArea, Qt::white), 20);
        EXPECT_GT(pixelsNear(before, buttonArea, orange), 10);
        QTest::mouseMove(main.window, buttonArea.center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, 3000));
        QQuickItem* text = label->childItems().value(0);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("text").toString(), c.name);
        // Under the button, right-aligned with it.
        const QRectF labelArea = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        EXPECT_GE(labelArea.top(), buttonArea.bottom());
        EXPECT_NEAR(labelArea.right(), buttonArea.right() + 1, 1.5);
        main.grab(c.name == QStringLiteral("Visure") ? "arbelo_subheader_visure.png" : "arbelo_subheader_extensions.png");
        QTest::mouseMove(main.window, QPoint(main.window->width() / 2, main.window->height() / 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !label->isVisible(); }, 3000));
    }
}

namespace {
// The shared tooltip shown in the window's overlay layer with that text, or null.
QQuickItem* shownTooltip(QQuickWindow* window, const QString& text)
{
    QQuickItem* layer = findItem(window->contentItem(), QStringLiteral("overlayLayer"));
    if (layer == nullptr)
        return nullptr;
    for (QQuickItem* child : layer->childItems()) {
        if (child->property("text").toString() == text && child->isVisible() && child->opacity() > 0.99
            && child->width() > 0)
            return child;
    }
    return nullptr;
}
} // namespace

// Tooltips of the window's controls (the header's document name) open after their delay in the
// window's overlay layer: white text on a dark background that is drawn (not a text over the content), beside the hovered control rather than
// over it, inside the window. Moving away closes them. A recent file's entry has none.
TEST(ArbeloWindowContent, TooltipsShowOnTheirBackgroundBesideTheHoveredControl)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(writeExampleWithoutPlugins(file));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    ASSERT_TRUE(arbelo->openFileAtOnce(file));
    const QString path = arbelo->currentSystemFilePath();
    ASSERT_FALSE(path.isEmpty());
    const struct
    {
        const char* name;
        QStringList menus;
        QString hovered;
        const char* shot;
        QString text; // (the document's path when empty)
    } cases[] = {
        {"header's document name", {}, QStringLiteral("documentNameLabel"), "arbelo_tooltip_title.png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(main.activate());
        if (!c.menus.isEmpty()) {
            ASSERT_TRUE(clickThrough(main.window, c.menus));
        }
        QQuickItem* hovered = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            hovered = c.menus.isEmpty() ? findItem(main.window->contentItem(), c.hovered)
                                        : findShownText(main.window->contentItem(), c.hovered);
            return hovered != nullptr && hovered->isVisible();
        }, 3000));
        QTest::qWait(300); // (a menu's opening transition)
        const QRectF hoveredArea = hovered->mapRectToScene(QRectF(0, 0, hovered->width(), hovered->height()));
        QTest::mouseMove(main.window, hoveredArea.center().toPoint() - QPoint(3, 0));
        QTest::mouseMove(main.window, hoveredArea.center().toPoint());
        const QString text = c.text.isEmpty() ? path : c.text;
        QQuickItem* tooltip = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (tooltip = shownTooltip(main.window, text)) != nullptr; }, 5000));
        QTest::qWait(300); // its fade
        const QRectF area = tooltip->mapRectToScene(QRectF(0, 0, tooltip->width(), tooltip->height()));
        EXPECT_FALSE(area.intersects(hoveredArea)) << "the tooltip covers the control";
        EXPECT_TRUE(QRectF(0, 0, main.window->width(), main.window->height()).contains(area)) << "the tooltip is cut";
        const QImage grab = main.window->grabWindow();
        const QColor background = tooltip->property("color").value<QColor>();
        EXPECT_LT(background.lightness(), 90);
        const QRect inner = area.adjusted(2, 2, -2, -2).toAlignedRect();
        const int pixels = inner.width() * inner.height();
        EXPECT_GT(pixelsNear(grab, inner, background), pixels / 2) << "no background drawn";
        EXPECT_GT(pixelsNear(grab, inner, Qt::white), 10) << "no text drawn";
        main.grab(c.shot);
        QTest::mouseMove(main.window, QPoint(main.window->width() / 2, main.window->height() - 40));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownTooltip(main.window, text) == nullptr; }, 3000));
        if (!c.menus.isEmpty())
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(main.window, Qt::Key_Escape);
    }
    // A recent file's entry shows its title only: no path beside it while hovered.
    {
        ASSERT_TRUE(main.activate());
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Recent files")}));
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            entry = findShownText(main.window->contentItem(), QStringLiteral("drone_cell.ombsystem"));
            return entry != nullptr && entry->isVisible();
        }, 3000));
        QTest::qWait(300);
        const QPoint centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
        QTest::mouseMove(main.window, centre - QPoint(3, 0));
        QTest::mouseMove(main.window, centre);
        QTest::qWait(1500);
        EXPECT_EQ(shownTooltip(main.window, path), nullptr) << "the recent file's path is shown";
        main.grab("arbelo_recent_file_title_only.png");
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(main.window, Qt::Key_Escape);
    }
    arbelo->clear();
}

// The menu entries are the toolkit's, with no keys written beside them (the keys of their actions
// act): Undo's keys undo a new view.
TEST(ArbeloWindowContent, MenuEntriesShowNoKeysAndTheirKeysAct)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* popups = nullptr;
    for (QQuickItem* child : main.window->contentItem()->childItems())
        if (child->inherits("QQuickOverlay"))
            popups = child;
    ASSERT_NE(popups, nullptr);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit")}));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = findShownText(popups, QStringLiteral("&Undo"))) != nullptr; }, 3000));
    EXPECT_EQ(findItem(entry, QStringLiteral("shortcutHint")), nullptr);
    main.grab("arbelo_menu_without_keys.png");
    QTest::keyClick(main.window, Qt::Key_Escape);
    QTest::qWait(200);

    UndoRedo* undo = UndoRedo::instance();
    const qsizetype views = systemViewNames().size();
    SystemViewManager::instance()->createSystemView();
    ASSERT_EQ(systemViewNames().size(), views + 1);
    ASSERT_TRUE(undo->canUndo());
    ASSERT_TRUE(main.activate());
    QTest::keySequence(main.window, QKeySequence::keyBindings(QKeySequence::Undo).constFirst());
    EXPECT_TRUE(QTest::qWaitFor([&] { return systemViewNames().size() == views; }, 3000));
    Arbelo::instance()->clear();
}

// The menu bar's titles as on the desktop: with a menu open, the title the pointer comes onto
// opens its menu, and a click there keeps it open (one click opens another menu); a second click
// on a title closes its menu; after Escape the title under the pointer shows no highlight.
TEST(ArbeloWindowContent, MenuTitlesOpenTheirMenuAtOnceWhileAnotherMenuIsOpen)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* popups = nullptr;
    for (QQuickItem* child : main.window->contentItem()->childItems())
        if (child->inherits("QQuickOverlay"))
            popups = child;
    ASSERT_NE(popups, nullptr);
    QQuickItem* bar = findItem(main.window->contentItem(), QStringLiteral("menuBar"));
    ASSERT_NE(bar, nullptr);
    const auto title = [&](const char* text) { return findShownText(bar, QLatin1String(text)); };
    const auto centre = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); };
    // The menu shown, by one of its entries; none when the text is null.
    const auto menuShown = [&](const char* entry) {
        QTest::qWait(300); // transitions
        const QStringList entries = {QStringLiteral("&New system"), QStringLiteral("Check for updates"),
                                     QStringLiteral("Preferences..."), QStringLiteral("Zoom In")};
        for (const QString& text : entries) {
            QQuickItem* item = findShownText(popups, text);
            if ((item != nullptr) != (entry != nullptr && text == QLatin1String(entry)))
                return false;
        }
        return true;
    };
    QQuickItem* file = title("&File");
    QQuickItem* edit = title("&Edit");
    QQuickItem* view = title("View");
    QQuickItem* help = title("&Help");
    ASSERT_TRUE(file && edit && view && help);

    QTest::mouseMove(main.window, centre(file));
    QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, centre(file));
    EXPECT_TRUE(menuShown("&New system"));
    // The pointer goes to another title and clicks there at once: that menu, open.
    QTest::mouseMove(main.window, centre(help));
    QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, centre(help));
    EXPECT_TRUE(menuShown("Check for updates"));
    main.grab("arbelo_menu_switched_by_click.png");
    // Resting on another title switches.
    QTest::mouseMove(main.window, centre(view));
    EXPECT_TRUE(menuShown("Zoom In"));
    // A second click on a title closes its menu.
    QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, centre(view));
    EXPECT_TRUE(menuShown("Zoom In"));
    QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, centre(view));
    EXPECT_TRUE(menuShown(nullptr));

    // Escape with the pointer on the title: no highlight left there (drawn as a title at rest).
    QTest::mouseMove(main.window, centre(edit));
    QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, centre(edit));
    ASSERT_TRUE(menuShown("Preferences..."));
    QTest::keyClick(main.window, Qt::Key_Escape);
    EXPECT_TRUE(menuShown(nullptr));
    main.grab("arbelo_menu_after_escape.png");
    const QImage grab = main.window->grabWindow();
    const auto groundOf = [&](QQuickItem* item) {
        // (Beside the text: the title's ground.)
        return grab.pixelColor(item->mapToScene(QPointF(3, item->height() / 2)).toPoint());
    };
    EXPECT_EQ(groundOf(edit), groundOf(help)) << "the title stays highlighted after Escape";
}

TEST(ArbeloWindowContent, AContentThatCannotBeLoadedLeavesTheFatalErrorTextAndTheMenus)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("Content.qml"));
    ASSERT_TRUE(writeText(broken, "import QtQuick\nItem {\n    width: \n"));
    QQmlApplicationEngine engine;
    ArbeloFramework::instance()->init(&engine);
    ApplicationUtils::registerCustomTypes();
    ASSERT_TRUE(newDocument());
    QQuickWindow* window = loadMainWindow(engine, QUrl::fromLocalFile(broken));
    ASSERT_NE(window, nullptr);
    QQuickItem* text = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        text = findItem(window->contentItem(), QStringLiteral("fatalQmlErrorText"));
        return text && text->isVisible();
    }, 10000));
    EXPECT_EQ(text->property("text").toString(),
              QStringLiteral("Well, this is awkward...\n\nThe application has encountered a fatal QML error and can not "
                             "continue\n\n(\u0CA0\u256D\u256E\u0CA0)\n\u0669(\u0CA5\uFE4F\u0CA5)\u06F6\n"
                             "\u0B67(\u21C0\u2038\u21BC\u2036)\u0B6D"));
    // Bold, 72 pixels whatever the window's size, wrapped at its words.
    const QFont font = text->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 72);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(text->property("fontSizeMode").toInt(), 0) << "fixed size";
    EXPECT_EQ(text->property("wrapMode").toInt(), int(QTextOption::WordWrap));
    EXPECT_FALSE(window->property("contentReady").toBool());
    // The loading screen fades away and leaves the text in red; the menus still answer.
    QQuickItem* loading = findItem(window->contentItem(), QStringLiteral("loadingScreen"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loading->isVisible(); }, 3000));
    QTest::qWait(300);
    const QImage shown = window->grabWindow();
    shown.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_fatal_qml_error.png"));
    const QRect area = text->mapRectToScene(QRectF(0, 0, text->width(), text->height())).toAlignedRect();
    EXPECT_GT(pixelsNear(shown, area, QColor(0xe1, 0x06, 0x00)), 500);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(clickThrough(window, {QStringLiteral("&Help")}));
    QTest::keyClick(window, Qt::Key_Escape);
    closeMainWindow(window);
}

TEST(ArbeloWindowContent, TheContentIsLoadedAgainWhenItsFileChangesWhileTheHotReloaderRuns)
{
    NEEDS_DISPLAY();
    // A source folder whose content file stands in for the resource's.
    QTemporaryDir sources;
    ASSERT_TRUE(QDir(sources.path()).mkpath(QStringLiteral("qml/Main")));
    const QString file = sources.filePath(QStringLiteral("qml/Main/Content.qml"));
    const auto content = [](const char* name) {
        return QByteArray("import QtQuick\nRectangle { objectName: \"") + name + "\"; color: \"#2060c0\" }\n";
    };
    ASSERT_TRUE(writeText(file, content("firstContent")));
    QQmlApplicationEngine engine;
    ArbeloFramework::instance()->init(&engine);
    ApplicationUtils::registerCustomTypes();
    ASSERT_TRUE(newDocument());
    ZkQmlHotReloader* reloader = ZkQmlHotReloader::instance();
    reloader->setengine(&engine);
    reloader->addRootDirPath(sources.path());
    reloader->watchDirPath(sources.filePath(QStringLiteral("qml")));
    reloader->start();
    QQuickWindow* window = loadMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForContent(window));
    EXPECT_NE(findItem(window->contentItem(), QStringLiteral("firstContent")), nullptr);

    // Changed on disk: the new content replaces the old one in the running window.
    QTest::qWait(100);
    ASSERT_TRUE(writeText(file, content("secondContent")));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return findItem(window->contentItem(), QStringLiteral("secondContent")) != nullptr
               && window->property("contentReady").toBool();
    }, 10000));
    EXPECT_EQ(findItem(window->contentItem(), QStringLiteral("firstContent")), nullptr);
    QTest::qWait(300);
    const QImage shown = window->grabWindow();
    shown.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_content_reloaded.png"));
    EXPECT_GT(pixelsNear(shown, QRect(0, shown.height() / 2, shown.width(), 20), QColor(0x20, 0x60, 0xc0)), shown.width() * 10);
    reloader->stop();
    closeMainWindow(window);
}

TEST(ArbeloWindowContent, ToolBarEntriesMakeInstancesWhereTheyAreDroppedOrAnywhereOnAClick)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_NE(workspace, nullptr);
    QQuickItem* toolBar = main.shown(QStringLiteral("toolBar"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->width(), 54);
    QQuickItem* splitter = main.shown(QStringLiteral("library_Splitter"));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->height(), 30) << "room for every entry";
    QQuickItem* ghost = findItem(main.window->contentItem(), QStringLiteral("toolBarGhost"));
    ASSERT_NE(ghost, nullptr);
    const int before = instancesInCurrentView();
    const QString original = currentViewJson();

    // Hovered: the entry's name beside it.
    QTest::mouseMove(main.window, splitter->mapToScene(QPointF(splitter->width() / 2, splitter->height() / 2)).toPoint());
    QQuickItem* label = findItem(splitter, QStringLiteral("toolBarLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, 2000));
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Splitter"));

    // Dragged and released over the view: a splitter there, one undo step; the round ghost
    // followed the pointer.
    const QPoint drop = workspace->mapToScene(QPointF(workspace->width() * 0.6, workspace->height() * 0.6)).toPoint();
    QImage during;
    dragToolBarEntry(main.window, splitter, drop, DragEnd::Release, &during);
    during.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_toolbar_drag.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == before + 1; }, 3000));
    EXPECT_FALSE(ghost->isVisible());
    SystemView* view = SystemDocumentHandler::instance()->document()->currentSystemView();
    SystemViewBaseInstance* made = view->rootInstance()->instances().back();
    QQuickItem* madeItem = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (madeItem = main.shown(QStringLiteral("instance_") + made->name(), 0)) != nullptr; }, 3000));
    const QRectF madeArea = madeItem->mapRectToScene(QRectF(0, 0, madeItem->width(), madeItem->height()));
    EXPECT_TRUE(madeArea.adjusted(-4, -4, 4, 4).contains(QPointF(drop)))
        << "made at " << madeArea.center().x() << "," << madeArea.center().y() << " for " << drop.x() << "," << drop.y();
    main.grab("arbelo_toolbar_dropped.png");
    UndoRedo::instance()->undo();
    EXPECT_EQ(currentViewJson(), original) << "one undo step";

    // Released at the view's right or bottom edge: the splitter lands at the release point (partly
    // out of sight).
    for (const QPointF& at : {QPointF(workspace->width() - 3, workspace->height() * 0.5),
                              QPointF(workspace->width() * 0.5, workspace->height() - 3)}) {
        const QPoint nearEdge = workspace->mapToScene(at).toPoint();
        dragToolBarEntry(main.window, splitter, nearEdge);
        ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == before + 1; }, 3000));
        SystemViewBaseInstance* atEdge = view->rootInstance()->instances().back();
        QQuickItem* edgeItem = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (edgeItem = main.shown(QStringLiteral("instance_") + atEdge->name(), 0)) != nullptr; }, 3000));
        const QRectF edgeArea = edgeItem->mapRectToScene(QRectF(0, 0, edgeItem->width(), edgeItem->height()));
        EXPECT_TRUE(edgeArea.adjusted(-4, -4, 4, 4).contains(QPointF(nearEdge)))
            << "made at " << edgeArea.x() << "," << edgeArea.y() << " (" << edgeArea.width() << " x "
            << edgeArea.height() << ") for " << nearEdge.x() << "," << nearEdge.y();
        main.grab("arbelo_toolbar_dropped_at_the_edge.png");
        UndoRedo::instance()->undo();
        EXPECT_EQ(currentViewJson(), original);
    }

    // Escape or a right click during the drag: nothing is made.
    for (const DragEnd end : {DragEnd::Escape, DragEnd::RightClick}) {
        dragToolBarEntry(main.window, splitter, drop, end);
        EXPECT_FALSE(ghost->isVisible());
        QTest::qWait(300);
        EXPECT_EQ(instancesInCurrentView(), before) << int(end);
    }

    // A click: somewhere in the view.
    clickItem(main.window, splitter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == before + 1; }, 3000));
    UndoRedo::instance()->undo();

    // "New class instance" dragged onto the view asks for the class, for the drop point.
    QQuickItem* newInstance = main.shown(QStringLiteral("newClassInstanceButton"));
    ASSERT_NE(newInstance, nullptr);
    dragToolBarEntry(main.window, newInstance, drop);
    QObject* popup = main.window->findChild<QObject*>(QStringLiteral("createInstancePopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 3000));
    EXPECT_FALSE(std::isnan(popup->property("targetX").toDouble()));
    QTest::keyClick(main.window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 3000));
    // Clicked, it asks for a place anywhere.
    clickItem(main.window, newInstance);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 3000));
    EXPECT_TRUE(std::isnan(popup->property("targetX").toDouble()));
    QTest::keyClick(main.window, Qt::Key_Escape);
    EXPECT_EQ(instancesInCurrentView(), before);

    // The plug-ins' entries shrink to 28 pixels only when the column's height is known and the
    // column does not fit it; the first entry keeps 30.
    const int entries = toolBar->property("entryCount").toInt();
    const int groups = toolBar->property("groupCount").toInt();
    const int needed = entries * 30 + (groups - 1) * 4;
    struct HeightCase { int available; int height; };
    for (const HeightCase& c : {HeightCase{needed, 30}, HeightCase{needed - 1, 28}, HeightCase{0, 30}}) {
        toolBar->setProperty("availableHeight", c.available);
        EXPECT_EQ(splitter->height(), c.height) << c.available;
        EXPECT_EQ(newInstance->height(), 30) << c.available;
    }
    Arbelo::instance()->clear();
}

// The shown item of an instance (instances of one tool share their name).
QQuickItem* shownItemOf(QQuickItem* root, SystemViewBaseInstance* instance)
{
    if (root->isVisible() && root->objectName().startsWith(QStringLiteral("instance_"))
        && root->property("instance").value<QObject*>() == instance)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = shownItemOf(child, instance))
            return found;
    return nullptr;
}

// Entries clicked one after the other (nothing says where): each new instance is centred at the
// view's random initial position, the middle of the view within 25 units, whatever lies there.
TEST(ArbeloToolBar, InstancesMadeByClicksLandAtTheViewsRandomPosition)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* splitter = main.shown(QStringLiteral("library_Splitter"));
    ASSERT_TRUE(splitter);
    SystemViewManager* manager = SystemViewManager::instance();
    SystemView* view = SystemDocumentHandler::instance()->document()->currentSystemView();
    ASSERT_NE(view, nullptr);
    const QPointF middle = manager->sceneViewport().center();
    constexpr int CLICKS = 4;
    for (int i = 1; i <= CLICKS; ++i) {
        clickItem(main.window, splitter);
        ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == i; }, 3000)) << i;
    }
    for (SystemViewBaseInstance* instance : view->rootInstance()->instancesByCreationOrder()) {
        const QPointF centre = instance->geometry().center();
        EXPECT_LE(std::abs(centre.x() - middle.x()), 25.0) << centre.x();
        EXPECT_LE(std::abs(centre.y() - middle.y()), 25.0) << centre.y();
    }
    main.grab("arbelo_toolbar_clicks_random_position.png");
    Arbelo::instance()->clear();
}

TEST(ArbeloWindowContent, ALegacyPlatformOpensThroughTheFileMenuAsADocumentWithoutFile)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.ombplatform"));
    ASSERT_TRUE(writeText(path, R"({"platform": {"agents": [
        {"identity": "A1", "definition": {"name": "Pump", "outputs": [{"name": "flow", "type": "DOUBLE"}]},
         "view": {"positionX": 10, "positionY": 20, "width": 250, "height": 180}},
        {"identity": "A2", "definition": {"name": "Tank", "inputs": [{"name": "flow", "type": "DOUBLE"}]},
         "view": {"positionX": 400, "positionY": 20, "width": 240, "height": 180}}],
        "mappings": [{"fromAgent": "A2", "fromInput": "flow", "toAgent": "A1", "toOutput": "flow"}]}})"));
    bool dialogSeen = false;
    answerFileDialog(path, &dialogSeen);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Open a Arbelo v3 platform...")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return documentName() == QStringLiteral("plant"); }, 10000))
        << "dialog seen: " << dialogSeen;
    ASSERT_TRUE(main.activate());
    EXPECT_EQ(instancesInCurrentView(), 2);
    EXPECT_EQ(topLevelNamed(QStringLiteral("Pump")).size(), 1);
    EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty()) << "its first save asks for a file";
    EXPECT_EQ(arbelo->recentFiles().value(0), QFileInfo(path).absoluteFilePath());
    ASSERT_NE(main.shown(QStringLiteral("instance_Tank")), nullptr);
    main.grab("arbelo_platform_opened.png");

    // View > Show links: unticked, the link is not drawn (the view holds no item for it); ticked,
    // it is again.
    ASSERT_NE(main.shown(QStringLiteral("linkCurve")), nullptr);
    for (const bool shown : {false, true}) {
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Show links")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return SystemViewManager::instance()->showLinks() == shown; }, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* curve = findItem(main.window->contentItem(), QStringLiteral("linkCurve"));
            return (curve && curve->isVisible()) == shown;
        }, 2000));
        if (!shown)
            main.grab("arbelo_links_hidden.png");
    }

    // Not a platform: the open document stays, the reason is told.
    const QString broken = dir.filePath(QStringLiteral("broken.ombplatform"));
    ASSERT_TRUE(writeText(broken, "[1, 2"));
    EXPECT_FALSE(arbelo->openFileAtOnce(broken));
    EXPECT_EQ(documentName(), QStringLiteral("plant"));
    EXPECT_EQ(instancesInCurrentView(), 2);
    arbelo->clear();
}

#ifdef NETWORK_PEER_PATH

#include <sys/stat.h>

#include <cstdlib>

namespace {

// The header's connection on the loopback device of the test's own network namespace.
class ArbeloConnectionSwitch : public EditorOnLoopback
{
};

// Whether the test runs in a network namespace of its own (then it may add devices to it).
bool privateNamespace()
{
    struct stat own {};
    struct stat first {};
    return stat("/proc/self/ns/net", &own) == 0 && stat("/proc/1/ns/net", &first) == 0 && own.st_ino != first.st_ino;
}

QColor textColorOf(QQuickItem* item)
{
    return item ? item->property("color").value<QColor>() : QColor();
}

} // namespace

TEST_F(ArbeloConnectionSwitch, TheDeviceAndPortAreChosenInThePanelAndTheSwitchConnects)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    // Nothing chosen yet: the header says so and the switch cannot be turned on.
    configuration->setcurrentNetworkDevice(QString());
    configuration->setcurrentPort(s_port + 1);
    QQuickItem* button = main.shown(QStringLiteral("networkConfigurationButton"));
    QQuickItem* toggle = main.shown(QStringLiteral("connectionSwitch"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(toggle, nullptr);
    QQuickItem* hint = main.shown(QStringLiteral("networkConfigurationHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->property("text").toString(), QStringLiteral("Select a network device..."));
    EXPECT_FALSE(toggle->isEnabled());
    // The pointer on the switch tells the connection's state (also while it cannot be turned on).
    const auto tellsState = [&](const QString& expected, const char* shot) {
        const QPointF centre = toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2));
        QTest::mouseMove(main.window, centre.toPoint() - QPoint(3, 0));
        QTest::mouseMove(main.window, centre.toPoint());
        QQuickItem* tooltip = nullptr;
        const bool shown = QTest::qWaitFor([&] { return (tooltip = shownTooltip(main.window, expected)) != nullptr; }, 5000);
        if (shown) {
            const QRectF area = tooltip->mapRectToScene(QRectF(0, 0, tooltip->width(), tooltip->height()));
            EXPECT_FALSE(area.intersects(toggle->mapRectToScene(QRectF(0, 0, toggle->width(), toggle->height()))));
            EXPECT_TRUE(QRectF(0, 0, main.window->width(), main.window->height()).contains(area)) << "the tooltip is cut";
            main.grab(shot);
        }
        QTest::mouseMove(main.window, QPoint(main.window->width() / 2, main.window->height() - 40));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownTooltip(main.window, expected) == nullptr; }, 3000));
        return shown;
    };
    EXPECT_TRUE(tellsState(QStringLiteral("Not connected: select a network device first"), "arbelo_tooltip_connection_no_device.png"));

    // The panel. Its list holds the devices that can carry the network (not the loopback one):
    // a dummy device of the test's own namespace is picked from it, then removed, which the
    // panel's watch notices within a second (the device forgotten, the panel kept open).
    clickItem(main.window, button);
    QQuickItem* panel = main.shown(QStringLiteral("networkConfigurationPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->y() >= 0; }, 2000)) << "the panel slides down";
    if (privateNamespace() && std::system("ip link add arbelotest0 type dummy && ip link set arbelotest0 up") == 0) {
        QQuickItem* devices = main.shown(QStringLiteral("networkDeviceComboBox"));
        ASSERT_NE(devices, nullptr);
        // The list is read again every second while the panel is open.
        QTest::qWait(1500);
        clickItem(main.window, devices);
        const bool picked = clickThrough(main.window, {QStringLiteral("arbelotest0")});
        if (!picked)
            main.grab("arbelo_network_devices_missing.png");
        ASSERT_TRUE(picked) << configuration->availableNetworkDevices().join(QLatin1Char(' ')).toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return configuration->currentNetworkDevice() == QStringLiteral("arbelotest0"); }, 2000));
        QQuickItem* shownDevice = main.shown(QStringLiteral("networkDeviceText"));
        ASSERT_NE(shownDevice, nullptr);
        EXPECT_EQ(shownDevice->property("text").toString(), QStringLiteral("arbelotest0"));
        main.grab("arbelo_network_device_chosen.png");
        ASSERT_EQ(std::system("ip link del arbelotest0"), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return configuration->currentNetworkDevice().isEmpty(); }, 3000))
            << "a device that is gone is forgotten";
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(hint->property("text").toString(), QStringLiteral("Select a network device..."));
    }
    // The loopback device the test's agents use.
    configuration->setcurrentNetworkDevice(QStringLiteral("lo"));

    QQuickItem* port = main.shown(QStringLiteral("networkPortField"));
    ASSERT_NE(port, nullptr);
    struct PortCase { QString typed; bool refused; };
    for (const PortCase& step : {PortCase{QStringLiteral("0"), true}, PortCase{QStringLiteral("65536"), true},
                                 PortCase{QString::number(s_port), false}}) {
        SCOPED_TRACE(step.typed.toStdString());
        clickItem(main.window, port);
        ASSERT_TRUE(QTest::qWaitFor([&] { return port->hasActiveFocus(); }, 2000));
        QTest::keyClick(main.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(main.window, Qt::Key_Backspace);
        for (const QChar c : step.typed)
            QTest::keyClick(main.window, c.toLatin1());
        QQuickItem* error = findItem(panel, QStringLiteral("networkPortError"));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->isVisible(), step.refused);
        if (step.refused)
            main.grab("arbelo_network_port_refused.png");
        QTest::keyClick(main.window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !port->hasActiveFocus(); }, 2000));
        EXPECT_EQ(configuration->currentPort(), step.refused ? s_port + 1 : s_port);
    }
    main.grab("arbelo_network_configuration.png");

    // The switch: connected (the document's name turns white), then off again.
    clickItem(main.window, button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 2000)) << "the panel closes";
    QQuickItem* name = main.shown(QStringLiteral("documentNameLabel"));
    ASSERT_TRUE(toggle->isEnabled());
    const QString where = QStringLiteral("on lo, port %1").arg(s_port);
    EXPECT_TRUE(tellsState(QStringLiteral("Not connected: switch on to connect ") + where, "arbelo_tooltip_connection_off.png"));
    EXPECT_NE(textColorOf(name), QColor(Qt::white));
    // A view with instances asks first; Escape keeps the editor off the network.
    ASSERT_GT(instancesInCurrentView(), 0);
    clickItem(main.window, toggle);
    QQuickItem* question = main.shown(QStringLiteral("connectThisSystem"));
    ASSERT_NE(question, nullptr);
    main.grab("arbelo_connect_question.png");
    QTest::keyClick(main.window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !question->isVisible(); }, 2000));
    EXPECT_FALSE(configuration->isConnected());
    EXPECT_FALSE(toggle->property("checked").toBool()) << "the switch goes back off";

    // CONNECT THIS SYSTEM keeps the document.
    const QString before = currentViewJson();
    clickItem(main.window, toggle);
    ASSERT_NE(main.shown(QStringLiteral("connectThisSystem")), nullptr);
    clickItem(main.window, main.shown(QStringLiteral("connectThisSystem")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return configuration->isConnected(); }, 5000));
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_EQ(currentViewJson(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textColorOf(name) == QColor(Qt::white); }, 2000));
    main.grab("arbelo_connected.png");
    EXPECT_TRUE(tellsState(QStringLiteral("Connected ") + where, "arbelo_tooltip_connection_on.png"));
    const QImage connected = main.window->grabWindow();
    const QPointF centre = name->mapToScene(QPointF(name->width() / 2, name->height() / 2));
    bool whiteText = false;
    for (int dx = -int(name->width() / 2); dx < int(name->width() / 2) && !whiteText; ++dx)
        whiteText = connected.pixelColor(int(centre.x()) + dx, int(centre.y())) == QColor(Qt::white);
    EXPECT_TRUE(whiteText) << "the document's name is drawn white while connected";

    // Off: disconnected at once, no question.
    clickItem(main.window, toggle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !configuration->isConnected(); }, 5000));

    // CONNECT THIS SYSTEM has the focus; Return and Enter on the X keyboard answer nothing, and
    // Escape closes the question (the switch back off).
    clickItem(main.window, toggle);
    QQuickItem* focused = main.shown(QStringLiteral("connectThisSystem"));
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused->hasActiveFocus(); }, 2000));
    for (const char* key : {"Return", "KP_Enter"})
        xKey(QLatin1String(key));
    QTest::qWait(500);
    EXPECT_FALSE(configuration->isConnected()) << "a key connected";
    EXPECT_TRUE(focused->isVisible()) << "a key closed the question";
    main.grab("arbelo_connect_question_keys.png");
    xKey(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !focused->isVisible(); }, 2000)) << "Escape left the question open";
    EXPECT_FALSE(configuration->isConnected());

    // USE A NEW SYSTEM: an empty document, then connected.
    clickItem(main.window, toggle);
    ASSERT_NE(main.shown(QStringLiteral("connectThisSystem")), nullptr);
    clickItem(main.window, main.shown(QStringLiteral("connectNewSystem")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return configuration->isConnected(); }, 5000));
    EXPECT_EQ(instancesInCurrentView(), 0);
    Arbelo::instance()->clear();
}

// USE A NEW SYSTEM with unsaved changes asks about them first; a question cancelled, or answered
// SAVE with a save that is cancelled (its dialog closed with Escape) or fails (its folder gone),
// keeps the document and the editor off the network, and the switch goes back off.
TEST_F(ArbeloConnectionSwitch, ANewSystemLeftUnansweredPutsTheSwitchBackOff)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    QQuickItem* toggle = main.shown(QStringLiteral("connectionSwitch"));
    ASSERT_NE(toggle, nullptr);
    const QString before = currentViewJson();
    const QString gone = main.dir.filePath(QStringLiteral("gone/pumps.ombsystem"));
    const struct
    {
        const char* what;
        QString filePath; // the document's file when asked
        const char* answer;
        bool saveDialog; // the save dialog shows, closed with Escape
        bool saveFails;
        const char* shot;
    } cases[] = {
        {"Cancel", QString(), "saveChangesCancel", false, false, "arbelo_new_system_cancelled.png"},
        {"a save cancelled", QString(), "saveChangesSave", true, false, "arbelo_new_system_save_cancelled.png"},
        {"a save that fails", gone, "saveChangesSave", false, true, "arbelo_new_system_save_failed.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // (Active again after the file dialog, past the time its first clicks are the activation's.)
        ASSERT_TRUE(main.activate());
        QTest::qWait(200);
        arbelo->setcurrentSystemFilePath(c.filePath);
        SystemDocumentHandler::instance()->increaseChangesCount();
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 2000));
        clickItem(main.window, toggle);
        ASSERT_NE(main.shown(QStringLiteral("connectNewSystem")), nullptr);
        clickItem(main.window, main.shown(QStringLiteral("connectNewSystem")));
        QQuickItem* answer = main.shown(QLatin1String(c.answer));
        ASSERT_NE(answer, nullptr) << "the save-changes question did not show";
        EXPECT_TRUE(toggle->property("checked").toBool()) << "on while asked";
        bool dialogSeen = false;
        QTimer escape;
        QObject::connect(&escape, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialogSeen = true;
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        escape.start(100);
        QSignalSpy failed(arbelo, &Arbelo::saveFileError);
        QSignalSpy canceled(arbelo, &Arbelo::saveCanceled);
        clickItem(main.window, answer);
        if (c.saveDialog)
            ASSERT_TRUE(QTest::qWaitFor([&] { return canceled.size() == 1; }, 20000));
        if (c.saveFails) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 5000));
            ASSERT_NE(main.shown(QStringLiteral("messageText")), nullptr);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("saveChangesCancel"), 0) == nullptr; }, 3000));
        escape.stop();
        EXPECT_EQ(dialogSeen, c.saveDialog);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !toggle->property("checked").toBool(); }, 2000)) << "the switch stayed on";
        QTest::qWait(300);
        EXPECT_FALSE(configuration->isConnected());
        EXPECT_TRUE(hasChanges());
        EXPECT_EQ(currentViewJson(), before) << "the document was replaced";
        main.grab(c.shot);
        if (c.saveFails)
            clickThrough(main.window, {QStringLiteral("OK")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("messageText"), 0) == nullptr; }, 3000));
    }
    arbelo->clear();
}

// A view with nothing in it, beside a view with instances in the same document (no new document):
// switching CONNECT on asks nothing, and the view takes in the agent running on the network, as
// an instance of its own; the other view is left as it was.
TEST_F(ArbeloConnectionSwitch, AnEmptyViewOfADocumentConnectsAtOnceAndTakesInTheRunningAgents)
{
    NEEDS_DISPLAY();
    PumpWindow main;
    ASSERT_TRUE(main.start());
    QTemporaryDir dir;
    const QString definition = dir.filePath(QStringLiteral("speaker.json"));
    ASSERT_TRUE(writeText(definition, R"({"definition": {"name": "speaker", "class": "Speaker", "package": "plant",
        "inputs": [{"name": "volume", "type": "INTEGER"}]}})"));
    NetworkTest::PeerProgram agent(NETWORK_PEER_PATH, {"agent", std::to_string(s_port), definition.toStdString()});
    ASSERT_FALSE(agent.waitReady().isEmpty()) << agent.dump();
    Arbelo* arbelo = Arbelo::instance();
    const QString first = currentSystemViewName();
    const QString before = currentViewJson();
    ASSERT_GT(instancesInCurrentView(), 0);

    // A second view, made and chosen in the views list.
    ASSERT_NE(viewEntry(main, first), nullptr);
    clickItem(main.window, main.shown(QStringLiteral("createSystemViewButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemViewNames().size() == 2; }, 2000));
    const QString second = systemViewNames().at(1);
    clickItem(main.window, viewEntry(main, second));
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentSystemViewName() == second; }, 2000));
    ASSERT_EQ(instancesInCurrentView(), 0);

    QQuickItem* toggle = main.shown(QStringLiteral("connectionSwitch"));
    ASSERT_NE(toggle, nullptr);
    clickItem(main.window, toggle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return configuration->isConnected(); }, 5000));
    EXPECT_EQ(main.shown(QStringLiteral("connectThisSystem"), 300), nullptr) << "nothing asked";
    ASSERT_TRUE(QTest::qWaitFor([&] { return topLevelNamed(QStringLiteral("speaker")).size() == 1; }, 20000));
    EXPECT_EQ(instancesInCurrentView(), 1);
    ASSERT_NE(main.shown(QStringLiteral("instance_speaker")), nullptr);
    main.grab("arbelo_empty_view_connected.png");

    // The first view, shown again (the editor leaves the network), is as it was.
    clickItem(main.window, viewEntry(main, first));
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentSystemViewName() == first; }, 2000));
    EXPECT_FALSE(configuration->isConnected());
    EXPECT_EQ(currentViewJson(), before);
    arbelo->clear();
}

// The header's title centred on the bar, and what it tells of the other editors while connected:
// with one other editor the badge fades in with their number (2), and while this editor leads
// them the leader's ribbon (10 x 32) hangs over the badge from the bar's top; a lost election
// shows no ribbon, an election without answer the warning, which fades in too. Disconnected,
// both fade out.
TEST_F(ArbeloConnectionSwitch, TheHeaderCentresItsTitleAndTellsOfTheOtherEditorsAndTheLeader)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* bar = main.shown(QStringLiteral("header"));
    QQuickItem* title = main.shown(QStringLiteral("titleArea"));
    QQuickItem* views = main.shown(QStringLiteral("systemViewTabs"));
    ASSERT_TRUE(bar && title && views);
    const auto titleEnd = [&] { return title->mapToScene(QPointF(title->width(), 0)).x(); };
    const auto viewsStart = [&] { return views->mapToScene(QPointF(0, 0)).x(); };
    // A wide window: the title in the middle of the bar.
    const QSize size = main.window->size();
    main.window->resize(1600, size.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->width() == 1600; }, 3000));
    QTest::qWait(100);
    EXPECT_NEAR(title->mapToScene(QPointF(title->width() / 2, 0)).x(), bar->mapToScene(QPointF(800, 0)).x(), 1.5)
        << "the title in the middle of the bar";
    main.grab("arbelo_header_title_centred.png");
    // The bar in the UI theme's grey 6, between its items (left of the document's title).
    {
        const QImage shown = main.window->grabWindow();
        const QPoint between = bar->mapToScene(QPointF(title->mapToItem(bar, QPointF(0, 0)).x() - 4, 4)).toPoint();
        EXPECT_EQ(shown.pixelColor(between * shown.devicePixelRatio()), QColor(0x4e, 0x51, 0x56));
    }
    // The window as narrow as it goes (1024): the title moves left so as to end 10 pixels before
    // the views; a long name is elided there.
    Arbelo* arbelo = Arbelo::instance();
    main.window->resize(1024, size.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->width() == 1024; }, 3000));
    QTest::qWait(100);
    EXPECT_LE(titleEnd(), viewsStart() - 10 + 0.5);
    EXPECT_LT(title->mapToScene(QPointF(title->width() / 2, 0)).x(), bar->mapToScene(QPointF(512, 0)).x());
    SystemDocumentHandler::instance()->setDocumentName(QString(120, QLatin1Char('N')));
    QTest::qWait(100);
    EXPECT_NEAR(titleEnd(), viewsStart() - 10, 1.5);
    EXPECT_TRUE(main.shown(QStringLiteral("documentNameLabel"))->property("truncated").toBool());
    EXPECT_GE(title->mapToScene(QPointF(0, 0)).x(), 12.0) << "never over the left edge";
    main.grab("arbelo_header_long_title.png");
    SystemDocumentHandler::instance()->setDocumentName(QStringLiteral("pumps"));
    main.window->resize(size);

    connectEditor();
    RuvideviInterface* network = RuvideviInterface::instance();
    QQuickItem* indicator = findItem(main.window->contentItem(), QStringLiteral("editorsIndicator"));
    QQuickItem* ribbon = findItem(main.window->contentItem(), QStringLiteral("leaderIcon"));
    QQuickItem* warning = findItem(main.window->contentItem(), QStringLiteral("electionWarning"));
    ASSERT_TRUE(indicator && ribbon && warning);
    EXPECT_FALSE(indicator->isVisible()) << "alone on the network: no badge";
    network->setarbelosPeerId({QStringLiteral("another editor")});
    arbelo->updateElectionResult(ElectionResult::WON);
    // Fading in: shown at once, partly opaque, then whole.
    QTest::qWait(80);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_LT(indicator->opacity(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return indicator->opacity() == 1.0; }, 2000));
    EXPECT_EQ(findItem(indicator, QStringLiteral("editorsCount"))->property("text").toString(), QStringLiteral("2"));
    EXPECT_TRUE(ribbon->isVisible());
    EXPECT_EQ(ribbon->size(), QSizeF(10, 32));
    QQuickItem* badge = findItem(indicator, QStringLiteral("editorsBadge"));
    const QRectF badgeArea = badge->mapRectToScene(QRectF(0, 0, badge->width(), badge->height()));
    const QRectF ribbonArea = ribbon->mapRectToScene(QRectF(0, 0, ribbon->width(), ribbon->height()));
    EXPECT_TRUE(badgeArea.intersects(ribbonArea)) << "over the badge";
    EXPECT_LE(ribbonArea.top(), bar->mapToScene(QPointF(0, 0)).y() + 2) << "from the bar's top";
    main.grab("arbelo_header_leader.png");
    const QImage leading = main.window->grabWindow();
    const QPoint onRibbon = ribbonArea.center().toPoint();
    EXPECT_GT(leading.pixelColor(onRibbon).red(), 200) << "the ribbon is drawn (orange)";

    arbelo->updateElectionResult(ElectionResult::LOST);
    EXPECT_FALSE(ribbon->isVisible());
    arbelo->updateElectionResult(ElectionResult::NO_ANSWER);
    QTest::qWait(80);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_LT(warning->opacity(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return warning->opacity() == 1.0; }, 2000));
    main.grab("arbelo_header_no_answer.png");

    configuration->disconnectFromRuvidevi();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !configuration->isConnected(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !indicator->isVisible() && !warning->isVisible(); }, 2000));
    network->setarbelosPeerId({});
    arbelo->updateElectionResult(ElectionResult::NONE);
    arbelo->clear();
}

#endif
