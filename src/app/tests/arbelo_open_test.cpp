// Opening, saving and the last session as a person meets them: the File menu, Qt's dialogs, the
// popups that say why a file did not open or could not be saved, the save-changes question, and
// the session file that a killed editor reopens at its next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

#include <sys/stat.h>

#include <QDesktopServices>

#include "document/format/systemdocumentfile.h"
#include "global/arbelosettings.h"
#include "global/arbeloupdater.h"
#include "visure_test_support.h"

#include "arbelo_window_helpers.h"

using namespace arbelo_test;

namespace openflow_test {

// A document this program reads without a warning: a library class and three views, the first
// with an instance of it.
const QByteArray PLANT = R"({"library": {"classes": [{"uuid": "1f0c6d3e-8a2b-4c5d-9e7f-0a1b2c3d4e5f",
    "className": "Valve", "package": "plant", "plugin": "ruvidevi_class", "definition": {"name": "Valve",
    "inputs": [{"name": "flow", "type": "DOUBLE"}]}}]}, "systemViews": [{"name": "Main view", "children": [
    {"uuid": "2a3b4c5d-6e7f-4081-9a2b-3c4d5e6f7081", "class": "1f0c6d3e-8a2b-4c5d-9e7f-0a1b2c3d4e5f",
     "name": "valve", "x": 60, "y": 60, "width": 200, "height": 100}]},
    {"name": "Sensors", "children": []}, {"name": "Ground station", "children": []}]})";

bool writePlant(const QString& path)
{
    return writeText(path, PLANT);
}

// The addresses handed to the desktop to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

// What the message popup shows: its text and its informative text (empty when it is closed).
struct Shown
{
    QString text;
    QString informative;
};

Shown shownMessage(MainWindow& main, int timeoutMs)
{
    QQuickItem* text = main.shown(QStringLiteral("messageText"), timeoutMs);
    if (text == nullptr)
        return {};
    QQuickItem* informative = findItem(main.window->contentItem(), QStringLiteral("messageInformativeText"));
    return {text->property("text").toString(), informative ? informative->property("text").toString() : QString()};
}

// The popup's OK, and the window active again.
bool closeMessage(MainWindow& main)
{
    return clickThrough(main.window, {QStringLiteral("OK")})
           && QTest::qWaitFor([&] { return main.shown(QStringLiteral("messageText"), 0) == nullptr; }, 3000)
           && main.activate();
}

// A value of the settings file's "general" group, as written on disk (an empty text when absent).
QString storedSetting(const QString& settingsFile, const QString& name)
{
    const QString text = readText(settingsFile);
    const qsizetype group = text.indexOf(QStringLiteral("[%General]\n"));
    if (group < 0)
        return {};
    for (const QString& line : text.mid(group).split(QLatin1Char('\n')).mid(1)) {
        if (line.startsWith(QLatin1Char('[')))
            break;
        if (line.startsWith(name + QLatin1Char('=')))
            return line.mid(name.size() + 1);
    }
    return {};
}

QString storedSetting(const QString& name)
{
    return storedSetting(ArbeloSettings::instance()->fileName(), name);
}

// Whether the image has drawn content over the region (many colours, not a blank).
bool drawnIn(const QImage& image, const QRect& region)
{
    QSet<QRgb> colours;
    for (int y = region.top(); y < region.bottom(); y += 2)
        for (int x = region.left(); x < region.right(); x += 2)
            colours.insert(image.pixel(QPoint(x, y) * image.devicePixelRatio()));
    return colours.size() > 8;
}

const QByteArray ADVICE = "If this file has been generated externally, please check it for errors before trying to open it.";

} // namespace openflow_test

using namespace openflow_test;

// Files that do not open, each with the popup a person sees (or none): a recent file deleted
// since, a recent file that became a folder or a named pipe (which would block a read), a file
// that is not JSON, JSON that is not a document, a file of another kind. Those that fail before
// the document is read leave the open document as it was.
TEST(ArbeloOpen, FilesThatDoNotOpenAreToldAndLeaveTheDocument)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.ombsystem"));
    ASSERT_TRUE(writePlant(kept));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    ArbeloSettings* settings = ArbeloSettings::instance();

    const QString deleted = dir.filePath(QStringLiteral("deleted.ombsystem"));
    const QString folder = dir.filePath(QStringLiteral("folder.ombsystem"));
    const QString broken = dir.filePath(QStringLiteral("broken.ombsystem"));
    const QString array = dir.filePath(QStringLiteral("array.ombsystem"));
    const QString other = dir.filePath(QStringLiteral("notes.json"));
    ASSERT_TRUE(writePlant(deleted));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = dir.filePath(QStringLiteral("pipe.ombsystem"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(writeText(broken, "{\"systemViews\": ["));
    ASSERT_TRUE(writeText(array, "[1, 2]"));
    ASSERT_TRUE(writeText(other, "{}"));
    // One byte over what a document may hold (sparse: no disk spent).
    const QString huge = dir.filePath(QStringLiteral("huge.ombsystem"));
    ASSERT_TRUE(writeText(huge, ""));
    ASSERT_TRUE(QFile::resize(huge, SystemDocumentFile::MAX_FILE_SIZE + 1));

    enum class Way { RecentFile, OpenDialog };
    const struct
    {
        const char* what;
        QString path;
        Way way;
        QString text;          // the popup's text; empty: no popup
        QString informative;   // its start
        bool adviceAtEnd;
        bool documentKept;
    } cases[] = {
        {"deleted since listed", deleted, Way::RecentFile, QStringLiteral("Can not open '%1'").arg(deleted),
         QStringLiteral("File does not exist"), false, true},
        {"a folder now", folder, Way::RecentFile, folder + QStringLiteral("\n\nFailed to read file content"),
         QStringLiteral("'%1' is not a file").arg(folder), false, true},
        {"a named pipe", pipe, Way::RecentFile, pipe + QStringLiteral("\n\nFailed to read file content"),
         QStringLiteral("'%1' is not a file").arg(pipe), false, true},
        {"too large", huge, Way::OpenDialog, huge + QStringLiteral("\n\nFailed to read file content"),
         QStringLiteral("The file is larger than 268435456 bytes"), false, true},
        {"not JSON", broken, Way::OpenDialog, broken + QStringLiteral("\n\nInvalid JSON"), broken, true, true},
        {"not a document", array, Way::OpenDialog, array + QStringLiteral("\n\nFailed to parse file"),
         QStringLiteral("1) Root value of JSON structure must be an object"), true, false},
        {"another kind of file", other, Way::RecentFile, QString(), QString(), false, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(arbelo->openFileAtOnce(kept));
        ASSERT_EQ(documentName(), QStringLiteral("kept"));
        QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
        LogCapture log;
        if (c.way == Way::RecentFile) {
            // The entry as the list held it when the file was still a document.
            if (c.path == deleted) {
                ASSERT_TRUE(arbelo->openFileAtOnce(deleted));
                ASSERT_TRUE(arbelo->openFileAtOnce(kept));
                ASSERT_TRUE(QFile::remove(deleted));
            } else {
                settings->setrecentFiles(QStringList{c.path} + settings->recentFiles());
            }
            opened.clear();
            ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Recent files"),
                                                   QFileInfo(c.path).fileName()}));
        } else {
            bool seen = false;
            answerFileDialog(c.path, &seen);
            ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Open a system...")}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }, 10000));
        }
        if (c.text.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return log.all().contains(QStringLiteral("Unusupported file")); }, 5000));
            QTest::qWait(300);
            EXPECT_TRUE(shownMessage(main, 0).text.isEmpty());
        } else {
            Shown shown;
            ASSERT_TRUE(QTest::qWaitFor([&] { return !(shown = shownMessage(main, 0)).text.isEmpty(); }, 10000));
            EXPECT_EQ(shown.text, c.text);
            EXPECT_TRUE(shown.informative.startsWith(c.informative)) << shown.informative.toStdString();
            EXPECT_EQ(shown.informative.endsWith(QString::fromLatin1(ADVICE)), c.adviceAtEnd) << shown.informative.toStdString();
            main.grab(QStringLiteral("arbelo_open_refused_%1.png").arg(index).toLatin1().constData());
            const QImage image = main.window->grabWindow();
            QQuickItem* text = main.shown(QStringLiteral("messageText"), 0);
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(drawnIn(image, text->mapRectToScene(QRectF(0, 0, text->width(), text->height())).toRect()));
            ASSERT_TRUE(closeMessage(main));
        }
        EXPECT_FALSE(arbelo->isBusy());
        // (A document not kept is replaced by a new one, which the view fits as an opened one.)
        EXPECT_EQ(opened.size(), c.documentKept ? 0 : 1);
        if (c.documentKept) {
            EXPECT_EQ(documentName(), QStringLiteral("kept"));
            EXPECT_EQ(arbelo->currentSystemFilePath(), QFileInfo(kept).absoluteFilePath());
        } else {
            // The document was read and refused: an empty one, without a file.
            EXPECT_EQ(documentName(), QStringLiteral("new_system"));
            EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty());
        }
        // A missing file leaves the recent files.
        if (c.path == deleted) {
            EXPECT_FALSE(settings->recentFiles().contains(deleted));
        }
        ++index;
    }
    arbelo->clear();
}

// A document with problems the loader repaired opens, says what it repaired, and counts as
// changed: closing the window asks whether to save the repairs.
TEST(ArbeloOpen, ARepairedDocumentOpensWithItsWarningsAndClosingAsksToSave)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    QJsonObject document = QJsonDocument::fromJson(PLANT).object();
    // Data of an extension this editor does not have: left out on load.
    QJsonObject extensions = document.value(QStringLiteral("extensions")).toObject();
    extensions.insert(QStringLiteral("no-such-extension"), QJsonObject{{QStringLiteral("data"), 1}});
    document.insert(QStringLiteral("extensions"), extensions);
    const QString repaired = dir.filePath(QStringLiteral("repaired.ombsystem"));
    ASSERT_TRUE(writeText(repaired, QJsonDocument(document).toJson()));

    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    QSignalSpy detailed(arbelo, &Arbelo::openDetailedFileErrorPopup);
    bool seen = false;
    answerFileDialog(repaired, &seen);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Open a system...")}));
    Shown shown;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(shown = shownMessage(main, 0)).text.isEmpty(); }, 10000))
        << "dialog seen: " << seen << ", problems: " << detailed.size();
    EXPECT_EQ(shown.text, QFileInfo(repaired).absoluteFilePath() + QStringLiteral("\n\nFile opened with errors and/or warnings"));
    EXPECT_TRUE(shown.informative.startsWith(QStringLiteral("1) extensions.no-such-extension extension tag does not "
                                                            "correspond to any known extension")))
        << shown.informative.toStdString();
    EXPECT_TRUE(shown.informative.endsWith(QString::fromLatin1(ADVICE)));
    main.grab("arbelo_open_repaired.png");
    EXPECT_EQ(documentName(), QStringLiteral("repaired"));
    EXPECT_TRUE(hasChanges());
    EXPECT_EQ(headerTitle(main.window), QStringLiteral("repaired -Edited"));
    ASSERT_TRUE(closeMessage(main));

    // Closing asks; Cancel keeps the window and the document.
    QMetaObject::invokeMethod(main.window, "close", Qt::QueuedConnection);
    QQuickItem* question = main.shown(QStringLiteral("saveChangesText"), 5000);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->property("text").toString(), QStringLiteral("Do you want to save\n'repaired' ?"));
    main.grab("arbelo_close_asks.png");
    clickItem(main.window, main.shown(QStringLiteral("saveChangesCancel")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("saveChangesText"), 0) == nullptr; }, 3000));
    EXPECT_TRUE(main.window->isVisible());
    EXPECT_TRUE(hasChanges());
    arbelo->clear();
}

// The File menu's open picks the file first, then asks about unsaved changes: Cancel keeps the
// edited document, DO NOT SAVE opens the file and drops the edit, SAVE writes the edit first.
TEST(ArbeloOpen, TheSaveChangesQuestionComesAfterTheFileIsChosen)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString edited = dir.filePath(QStringLiteral("edited.ombsystem"));
    const QString next = dir.filePath(QStringLiteral("next.ombsystem"));
    ASSERT_TRUE(writePlant(edited));
    ASSERT_TRUE(writePlant(next));
    const auto viewsOnDisk = [&] {
        QFile file(edited);
        return file.open(QIODevice::ReadOnly)
                   ? int(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("systemViews")).toArray().size())
                   : -1;
    };
    const int viewsBefore = viewsOnDisk();
    ASSERT_GT(viewsBefore, 0);
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    const struct
    {
        QString answer;
        QString documentAfter;
        int viewsOnDiskAfter;
    } answers[] = {{QStringLiteral("saveChangesCancel"), QStringLiteral("edited"), viewsBefore},
                   {QStringLiteral("saveChangesDiscard"), QStringLiteral("next"), viewsBefore},
                   {QStringLiteral("saveChangesSave"), QStringLiteral("next"), viewsBefore + 1}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer.toStdString());
        ASSERT_TRUE(arbelo->openFileAtOnce(edited));
        ASSERT_TRUE(addViewThroughList(main.window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 3000));
        QSignalSpy asked(arbelo, &Arbelo::openFileRequest);
        bool seen = false;
        answerFileDialog(next, &seen);
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Open a system...")}));
        QQuickItem* button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (button = main.shown(a.answer, 0)) != nullptr; }, 10000));
        // The dialog came first and is gone; the question names the edited document.
        EXPECT_TRUE(seen);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.at(0).at(0).toString(), next);
        EXPECT_EQ(main.shown(QStringLiteral("saveChangesText"))->property("text").toString(),
                  QStringLiteral("Do you want to save\n'edited' ?"));
        main.grab(("arbelo_question_" + a.answer.toLatin1() + ".png").constData());
        // The question's buttons are drawn: the orange SAVE among them.
        const QImage image = main.window->grabWindow();
        QQuickItem* save = main.shown(QStringLiteral("saveChangesSave"));
        const QPointF saveCentre = save->mapToScene(QPointF(save->width() / 2, 4));
        const QColor saveColour = image.pixelColor((saveCentre * image.devicePixelRatio()).toPoint());
        EXPECT_GT(saveColour.red(), 200);
        EXPECT_LT(saveColour.blue(), 80);
        clickItem(main.window, button);
        // The question goes first (it fades out), whatever the answer; Cancel leaves the document
        // as it was, so its name says nothing of the click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("saveChangesText"), 0) == nullptr; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return documentName() == a.documentAfter && !arbelo->isBusy(); }, 5000))
            << documentName().toStdString();
        QTest::qWait(200);
        EXPECT_EQ(documentName(), a.documentAfter);
        EXPECT_EQ(hasChanges(), a.answer == QStringLiteral("saveChangesCancel"));
        EXPECT_EQ(viewsOnDisk(), a.viewsOnDiskAfter);
        ASSERT_TRUE(writePlant(edited));
    }
    arbelo->clear();
}

// A save that cannot write its file says so, keeps the document's file, name and changes, and
// stops the action the save-changes question was asked for.
TEST(ArbeloOpen, AnUnwritableSaveIsToldAndStopsTheQuestion)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("plant.ombsystem"));
    ASSERT_TRUE(writePlant(target));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    ASSERT_TRUE(arbelo->openFileAtOnce(target));
    ASSERT_TRUE(addViewThroughList(main.window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 3000));
    // The file's folder goes while the document is open (a removed drive, a deleted folder).
    ASSERT_TRUE(QDir(folder).removeRecursively());
    LogCapture log;
    QSignalSpy failed(arbelo, &Arbelo::saveFileError);
    QSignalSpy saved(arbelo, &Arbelo::systemSaved);

    // Ctrl+S, then File > New with SAVE: each is told, nothing else changes.
    const auto checkTold = [&](const char* grab) {
        Shown shown;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(shown = shownMessage(main, 0)).text.isEmpty(); }, 5000));
        EXPECT_EQ(shown.text, QStringLiteral("Failed to save system"));
        EXPECT_EQ(shown.informative, QStringLiteral("File '%1' is not writable").arg(target));
        main.grab(grab);
        ASSERT_TRUE(closeMessage(main));
        EXPECT_EQ(arbelo->currentSystemFilePath(), target);
        EXPECT_EQ(documentName(), QStringLiteral("plant"));
        EXPECT_TRUE(hasChanges());
        EXPECT_FALSE(QFileInfo::exists(folder));
    };
    QTest::keyClick(main.window, Qt::Key_S, Qt::ControlModifier);
    checkTold("arbelo_save_unwritable.png");
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), target);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("&New system")}));
    QQuickItem* save = main.shown(QStringLiteral("saveChangesSave"), 5000);
    ASSERT_NE(save, nullptr);
    QTest::qWait(300);
    clickItem(main.window, save);
    checkTold("arbelo_question_save_unwritable.png");
    EXPECT_EQ(failed.size(), 2);
    EXPECT_EQ(saved.size(), 0);
    EXPECT_FALSE(log.all().contains(QStringLiteral("System saved to")));

    // Writable again: the next save writes, logs it and takes the file's name.
    ASSERT_TRUE(QDir().mkpath(folder));
    QTest::keyClick(main.window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.size() == 1; }, 5000));
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(hasChanges());
    EXPECT_TRUE(log.all().contains(QStringLiteral("System saved to ") + target)) << log.all().right(500).toStdString();
    arbelo->clear();
}

// The last session follows the open file and the view shown as they change (not only at quit),
// and a start that continues it shows that file and view again; a session file that is gone is
// told. No view is stored without a file.
TEST(ArbeloOpen, TheLastSessionIsStoredAsItChangesAndContinued)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("session.ombsystem"));
    ASSERT_TRUE(writePlant(document));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    ArbeloSettings* settings = ArbeloSettings::instance();
    const QString fileKey = QStringLiteral("lastSessionFile");
    const QString viewKey = QStringLiteral("lastSessionSystemView");

    bool seen = false;
    answerFileDialog(document, &seen);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Open a system...")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return documentName() == QStringLiteral("session"); }, 10000));
    EXPECT_EQ(storedSetting(fileKey), document);
    EXPECT_EQ(storedSetting(viewKey), QStringLiteral("Main view"));

    // Another view, chosen in the header's list.
    ASSERT_TRUE(main.activate());
    clickItem(main.window, main.shown(QStringLiteral("systemViewTabs")));
    QQuickItem* entry = main.shown(QStringLiteral("viewEntry_Ground station"));
    ASSERT_NE(entry, nullptr);
    QTest::qWait(200);
    clickItem(main.window, entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentSystemViewName() == QStringLiteral("Ground station"); }, 3000));
    EXPECT_EQ(storedSetting(viewKey), QStringLiteral("Ground station"));

    // A new document: no file, so no view either.
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("&New system")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->currentSystemFilePath().isEmpty() && !arbelo->isBusy(); }, 5000));
    EXPECT_EQ(storedSetting(fileKey), QString());
    EXPECT_EQ(storedSetting(viewKey), QString());

    // The next start continues the session it finds.
    settings->setlastSessionFile(document);
    settings->setlastSessionSystemView(QStringLiteral("Sensors"));
    settings->setstartBehavior(ApplicationStartBehavior::CONTINUE_LAST_SESSION);
    QSignalSpy busy(arbelo, &Arbelo::isBusyChanged);
    arbelo->openAtStart(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return documentName() == QStringLiteral("session") && !arbelo->isBusy(); }, 5000));
    EXPECT_EQ(currentSystemViewName(), QStringLiteral("Sensors"));
    EXPECT_GE(busy.size(), 2); // the veil showed for the open
    main.grab("arbelo_session_continued.png");

    // The file given to the controller by the rest of the editor: the document's path and the
    // last session's file at once, told once; the same file again tells nothing.
    QSignalSpy pathChanged(arbelo, &Arbelo::currentSystemFilePathChanged);
    const QString moved = dir.filePath(QStringLiteral("moved.ombsystem"));
    arbelo->setcurrentSystemFilePath(moved);
    arbelo->setcurrentSystemFilePath(moved);
    EXPECT_EQ(pathChanged.size(), 1);
    EXPECT_EQ(arbelo->currentSystemFilePath(), moved);
    EXPECT_EQ(SystemDocumentHandler::instance()->document()->systemFilePath(), moved);
    EXPECT_EQ(storedSetting(fileKey), moved);
    EXPECT_EQ(storedSetting(viewKey), QStringLiteral("Sensors"));
    // (What follows the application and the view shown is told through the controller's slots.)
    for (const char* slot : {"_onApplicationOpenFileRequest()", "_onApplicationAboutToQuit()",
                             "_onApplicationStateChanged(Qt::ApplicationState)", "_onCurrentSystemViewNameChanged()"}) {
        const int index = arbelo->metaObject()->indexOfSlot(slot);
        ASSERT_GE(index, 0) << slot;
        EXPECT_EQ(arbelo->metaObject()->method(index).access(), QMetaMethod::Private) << slot;
    }

    // A session file that is gone.
    ASSERT_TRUE(newDocument());
    settings->setlastSessionFile(dir.filePath(QStringLiteral("vanished.ombsystem")));
    arbelo->openAtStart(QString());
    Shown shown;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(shown = shownMessage(main, 0)).text.isEmpty(); }, 5000));
    EXPECT_EQ(shown.text, QStringLiteral("Can not open '%1'").arg(dir.filePath(QStringLiteral("vanished.ombsystem"))));
    EXPECT_EQ(shown.informative, QStringLiteral("File does not exist"));
    ASSERT_TRUE(closeMessage(main));
    settings->setstartBehavior(ApplicationStartBehavior::START_EMPTY);
    arbelo->clear();
}

// One file opened by three paths (with relative parts as a command line gives it, through the open
// dialog, through a link to its folder) and saved again: File > "Recent files" lists each path once,
// newest first: the path it was saved by first, then the other file opened meanwhile, then the
// file's other path.
TEST(ArbeloOpen, RecentFilesListEachPathOnceNewestFirst)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("examples")) && QDir(dir.path()).mkpath(QStringLiteral("other")));
    const QString document = dir.filePath(QStringLiteral("examples/drone_cell.ombsystem"));
    const QString other = dir.filePath(QStringLiteral("other/plant.ombsystem"));
    ASSERT_TRUE(writePlant(document) && writePlant(other));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("examples")), dir.filePath(QStringLiteral("linked"))));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    ArbeloSettings::instance()->setrecentFiles({});
    // (Each open waits for its dialog's answer and the document it opened.)
    static bool s_seen = false;
    const auto openThroughDialog = [&](const QString& path, const QString& name) {
        auto answered = std::make_shared<bool>(false);
        QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
        answerFileDialog(path, &s_seen, nullptr, [answered] { *answered = true; });
        return clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Open a system...")})
               && QTest::qWaitFor([&] { return *answered && !opened.isEmpty() && documentName() == name && !arbelo->isBusy(); },
                                  10000)
               && main.activate();
    };
    arbelo->openAtStart(dir.filePath(QStringLiteral("other/../examples/drone_cell.ombsystem")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return documentName() == QStringLiteral("drone_cell") && !arbelo->isBusy(); }, 10000));
    ASSERT_TRUE(openThroughDialog(document, QStringLiteral("drone_cell")));
    ASSERT_TRUE(openThroughDialog(other, QStringLiteral("plant")));
    ASSERT_TRUE(openThroughDialog(dir.filePath(QStringLiteral("linked/drone_cell.ombsystem")), QStringLiteral("drone_cell")));
    QTest::keyClick(main.window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hasChanges(); }, 3000));

    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Recent files")}));
    // The entries shown, top to bottom.
    QList<QQuickItem*> entries;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        const QString text = item->property("text").toString();
        if (item->inherits("QQuickAbstractButton") && text.endsWith(QStringLiteral(".ombsystem")) && item->width() > 0)
            entries << item;
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        entries.clear();
        collect(main.window->contentItem());
        return !entries.isEmpty();
    }, 3000));
    std::sort(entries.begin(), entries.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    QStringList shown;
    for (QQuickItem* entry : std::as_const(entries))
        shown << entry->property("text").toString();
    main.grab("arbelo_recent_files_per_path.png");
    const QStringList listed = ArbeloSettings::instance()->recentFiles();
    // (The command line's path, its relative parts cleaned by the editor, is the dialog's one.)
    EXPECT_EQ(listed, QStringList({dir.filePath(QStringLiteral("linked/drone_cell.ombsystem")), other, document}));
    QStringList names;
    for (const QString& path : listed)
        names << QFileInfo(path).fileName();
    EXPECT_EQ(shown, names);
    QTest::keyClick(main.window, Qt::Key_Escape);
    QTest::keyClick(main.window, Qt::Key_Escape);
    arbelo->clear();
}

// A killed editor (no quit, nothing stored at the end) starts again on the file it had open.
TEST(ArbeloOpen, AKilledEditorStartsAgainOnItsLastFile)
{
    NEEDS_DISPLAY();
    QTemporaryDir home;
    const QString document = home.filePath(QStringLiteral("killed.ombsystem"));
    ASSERT_TRUE(writePlant(document));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.remove(QStringLiteral("ARBELO_RESTARTED"));
    const QString log = home.filePath(QStringLiteral("arbelo.log"));
    const auto logText = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    };
    const auto start = [&](QProcess& editor, const QStringList& arguments) {
        editor.setProcessEnvironment(env);
        editor.setStandardOutputFile(log, QIODevice::Append);
        editor.setStandardErrorFile(log, QIODevice::Append);
        editor.start(QStringLiteral(ARBELO_PATH), arguments);
        return editor.waitForStarted();
    };
    const QString opened = QStringLiteral(";Opened ") + document;
    QProcess first;
    ASSERT_TRUE(start(first, {document}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().count(opened) == 1; }, 30000)) << logText().right(2000).toStdString();
    // The settings file, read while the editor runs.
    const QRegularExpression loading(QStringLiteral("Loading settings from \"?([^\"(]+?)\"? \\("));
    const QString settingsFile = loading.match(logText()).captured(1);
    ASSERT_TRUE(QFileInfo::exists(settingsFile)) << settingsFile.toStdString();
    EXPECT_EQ(storedSetting(settingsFile, QStringLiteral("lastSessionFile")), document) << readText(settingsFile).toStdString();
    EXPECT_EQ(storedSetting(settingsFile, QStringLiteral("lastSessionSystemView")), QStringLiteral("Main view"));
    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10000));

    QProcess second;
    ASSERT_TRUE(start(second, {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logText().count(opened) == 2; }, 30000)) << logText().right(2000).toStdString();
    second.terminate();
    ASSERT_TRUE(second.waitForFinished(10000));
}

// The rarely shown popups are not made with the window: each is made when it is first wanted, by
// the click that asks for it, and shows with what it holds.
TEST(ArbeloOpen, RarelyShownPopupsAreMadeWhenFirstWanted)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    const struct
    {
        QStringList clicks; // menu texts, or one item's name
        QString popup;
        QStringList inside; // items the popup may show: one of them is shown
        const char* shot;
    } cases[] = {
        {{QStringLiteral("&Help"), QStringLiteral("&About %1").arg(QCoreApplication::applicationName())},
         QStringLiteral("aboutPopup"), {QStringLiteral("aboutGlyph")}, "arbelo_first_about.png"},
        {{QStringLiteral("&Help"), QStringLiteral("Third Party Notices")}, QStringLiteral("acknowledgmentsPopup"),
         {QStringLiteral("acknowledgmentsIntro")}, "arbelo_first_acknowledgments.png"},
        {{QStringLiteral("&Edit"), QStringLiteral("Preferences...")}, QStringLiteral("preferencesPopup"),
         {QStringLiteral("preferencesOk")}, "arbelo_first_preferences.png"},
        // (Its entries, or the line saying there is none, as the loaded plug-ins have it.)
        {{QStringLiteral("extensionsButton")}, QStringLiteral("extensionsPopup"),
         {QStringLiteral("extensionEntry_0"), QStringLiteral("noExtensionLabel")}, "arbelo_first_extensions.png"},
        {{QStringLiteral("newClassInstanceButton")}, QStringLiteral("createInstancePopup"),
         {QStringLiteral("createInstanceName")}, "arbelo_first_create_instance.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(main.window->findChild<QObject*>(c.popup), nullptr) << c.popup.toStdString() << " made at start";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup.toStdString());
        if (c.clicks.size() == 1) {
            QQuickItem* button = main.shown(c.clicks.constFirst());
            ASSERT_NE(button, nullptr);
            clickItem(main.window, button);
        } else {
            ASSERT_TRUE(clickThrough(main.window, c.clicks));
        }
        QObject* popup = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            popup = main.window->findChild<QObject*>(c.popup);
            return popup != nullptr && popup->property("opened").toBool();
        }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::any_of(c.inside.begin(), c.inside.end(), [&](const QString& name) { return main.shown(name, 0) != nullptr; });
        }, 3000)) << "nothing of it is shown";
        main.grab(c.shot);
        // (The extensions list closes as it opened, by its button.)
        if (c.popup == QStringLiteral("extensionsPopup"))
            clickItem(main.window, main.shown(c.clicks.constFirst()));
        else
            QTest::keyClick(main.window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 3000));
    }
}

// About: the product's glyph in orange over the name, version, build and network library, the
// maker, and the link to the acknowledgements. The update popup offers the change log only when
// its address is a web address.
TEST(ArbeloOpen, AboutShowsTheProductAndTheUpdatePopupItsChangeLog)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Help"),
                                           QStringLiteral("&About %1").arg(QCoreApplication::applicationName())}));
    QQuickItem* glyph = main.shown(QStringLiteral("aboutGlyph"));
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->property("font").value<QFont>().pixelSize(), 72);
    EXPECT_EQ(main.shown(QStringLiteral("aboutLine0"))->property("text").toString(), QCoreApplication::applicationName());
    // The network library of the interface built with, 4.6.5 whatever the library reports, and its
    // protocol; the build's date and time as the compiler gives them.
    EXPECT_EQ(ApplicationUtils::instance()->ruvideviVersion(), QStringLiteral("4.6.5"));
    EXPECT_EQ(ApplicationUtils::instance()->ruvideviProtocol(), QStringLiteral("5"));
    EXPECT_EQ(main.shown(QStringLiteral("aboutLine3"))->property("text").toString(),
              QStringLiteral("Based on Ruvidevi 4.6.5 (protocol v5)"));
    EXPECT_EQ(main.shown(QStringLiteral("aboutLine2"))->property("text").toString(),
              QStringLiteral("Built on ") + ApplicationUtils::instance()->buildDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    EXPECT_EQ(ApplicationUtils::parseBuildDateTime(QStringLiteral("Jul 24 2026"), QStringLiteral("16:25:11")),
              QDateTime(QDate(2026, 7, 24), QTime(16, 25, 11)));
    EXPECT_EQ(ApplicationUtils::parseBuildDateTime(QStringLiteral("Jul  4 2026"), QStringLiteral("06:05:01")),
              QDateTime(QDate(2026, 7, 4), QTime(6, 5, 1)))
        << "the compiler pads a day of one digit with a space";
    EXPECT_TRUE(main.shown(QStringLiteral("aboutMaker"))->property("text").toString().contains(QCoreApplication::organizationName()));
    main.grab("arbelo_about.png");
    // The OK button, 60 by 20, with as much room below it to the dialog's edge as above the glyph.
    {
        QQuickItem* ok = main.shown(QStringLiteral("aboutOk"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(QSizeF(ok->width(), ok->height()), QSizeF(60, 20));
        auto* dialog = main.window->findChild<QObject*>(QStringLiteral("aboutPopup"));
        QQuickItem* frame = dialog ? dialog->property("background").value<QQuickItem*>() : nullptr;
        ASSERT_NE(frame, nullptr);
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        const qreal above = glyph->mapToScene(QPointF(0, 0)).y() - box.top();
        const qreal below = box.bottom() - ok->mapToScene(QPointF(0, ok->height())).y();
        EXPECT_GE(above, 12);
        EXPECT_NEAR(below, above, 2) << "room above the glyph " << above << ", below the button " << below;
    }
    // The glyph is drawn, in the theme's orange.
    const QImage image = main.window->grabWindow();
    const QRect glyphArea = glyph->mapRectToScene(QRectF(0, 0, glyph->width(), glyph->height())).toRect();
    int orange = 0;
    for (int y = glyphArea.top(); y < glyphArea.bottom(); ++y)
        for (int x = glyphArea.left(); x < glyphArea.right(); ++x) {
            const QColor colour = image.pixelColor(QPoint(x, y) * image.devicePixelRatio());
            orange += colour.red() > 220 && colour.green() > 120 && colour.green() < 170 && colour.blue() < 40 ? 1 : 0;
        }
    EXPECT_GT(orange, 200) << "the product glyph is not drawn in orange";
    // Its link opens the acknowledgements over it (the same base dialog, 700 x 600, its title and
    // OK); About stays open behind them and comes back once they close.
    clickItem(main.window, main.shown(QStringLiteral("aboutAcknowledgements")));
    QObject* acknowledgments = main.window->findChild<QObject*>(QStringLiteral("acknowledgmentsPopup"));
    ASSERT_NE(acknowledgments, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return acknowledgments->property("opened").toBool(); }, 3000));
    EXPECT_TRUE(acknowledgments->inherits("QQuickDialog"));
    EXPECT_EQ(QSizeF(acknowledgments->property("width").toReal(), acknowledgments->property("height").toReal()), QSizeF(700, 600));
    auto* aboutDialog = main.window->findChild<QObject*>(QStringLiteral("aboutPopup"));
    ASSERT_NE(aboutDialog, nullptr);
    EXPECT_TRUE(aboutDialog->property("visible").toBool()) << "the link closed About";
    // Both on the base dialog's light grey, whichever theme.
    const auto backgroundOf = [](QObject* dialog) {
        auto* frame = dialog->property("background").value<QQuickItem*>();
        return frame ? frame->property("color").value<QColor>() : QColor();
    };
    EXPECT_EQ(backgroundOf(acknowledgments), backgroundOf(aboutDialog));
    QQuickItem* title = findItem(acknowledgments->property("header").value<QQuickItem*>(), QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Acknowledgments"));
    ASSERT_NE(main.shown(QStringLiteral("acknowledgmentsOk")), nullptr);
    main.grab("arbelo_acknowledgments_over_about.png");
    QTest::keyClick(main.window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !acknowledgments->property("visible").toBool(); }, 3000));
    EXPECT_TRUE(aboutDialog->property("visible").toBool());
    main.grab("arbelo_about_after_acknowledgments.png");
    // Its OK closes them too.
    clickItem(main.window, main.shown(QStringLiteral("aboutAcknowledgements")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return acknowledgments->property("opened").toBool(); }, 3000));
    clickItem(main.window, main.shown(QStringLiteral("acknowledgmentsOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !acknowledgments->property("visible").toBool(); }, 3000));
    xKey(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aboutDialog->property("visible").toBool(); }, 3000));
    // Return and Enter do nothing; Escape closes it.
    {
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Help"),
                                               QStringLiteral("&About %1").arg(QCoreApplication::applicationName())}));
        QObject* about = main.window->findChild<QObject*>(QStringLiteral("aboutPopup"));
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return about->property("opened").toBool(); }, 3000));
        for (const char* key : {"Return", "KP_Enter"})
            xKey(QLatin1String(key));
        QTest::qWait(500);
        EXPECT_TRUE(about->property("visible").toBool()) << "a key closed About";
        xKey(QStringLiteral("Escape"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !about->property("visible").toBool(); }, 3000));
    }

    // The update popup's link opens the change log's web page in the browser.
    // (Asked as the update buttons ask; the popup is made when it is first shown.)
    emit ArbeloUpdater::instance()->openUpdateAvailablePopup();
    QObject* update = main.window->findChild<QObject*>(QStringLiteral("restartForUpdatePopup"));
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return update->property("opened").toBool(); }, 3000));
    QQuickItem* changeLog = main.shown(QStringLiteral("changeLogLink"));
    ASSERT_NE(changeLog, nullptr);
    // In the theme's hyperlink font: Asap 14, bold, underlined.
    const QFont linkFont = changeLog->property("font").value<QFont>();
    EXPECT_EQ(linkFont.family(), QStringLiteral("Asap"));
    EXPECT_EQ(linkFont.pixelSize(), 14);
    EXPECT_TRUE(linkFont.bold());
    EXPECT_TRUE(linkFont.underline());
    main.grab("arbelo_update_change_log.png");
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    clickItem(main.window, changeLog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 3000));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.constFirst().scheme(), QStringLiteral("https"));
    EXPECT_FALSE(opened.urls.constFirst().host().isEmpty());
    EXPECT_TRUE(update->property("visible").toBool()) << "the link closed the popup";
    clickItem(main.window, main.shown(QStringLiteral("updateCancel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !update->property("visible").toBool(); }, 3000));
}

#ifdef NETWORK_PEER_PATH
// The editor's agent on the loopback device of the test's own network namespace.
class ArbeloOpenOnTheNetwork : public EditorOnLoopback
{
};

// Opening a document takes the editor's agent off the network before the document goes; with
// the network options of the command line the editor joins once the given document is open, and
// only then: the next open leaves the network and stays off.
TEST_F(ArbeloOpenOnTheNetwork, OpeningLeavesTheNetworkFirstAndTheCommandLineJoinsOnce)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("networked.ombsystem"));
    ASSERT_TRUE(writePlant(document));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    std::vector<bool> connectedWhenReplaced;
    const QMetaObject::Connection watch = QObject::connect(
        SystemDocumentHandler::instance(), &SystemDocumentHandler::documentChanged, main.window,
        [&] { connectedWhenReplaced.push_back(configuration->isConnected()); });
    const struct
    {
        const char* what;
        bool autoconnect;
        bool connectedAfter;
    } opens[] = {{"connected by hand", false, false}, {"with the command line's network options", true, true},
                 {"the next open", false, false}};
    for (const auto& o : opens) {
        SCOPED_TRACE(o.what);
        if (!configuration->isConnected())
            connectEditor();
        arbelo->setautoconnect(o.autoconnect);
        connectedWhenReplaced.clear();
        QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
        bool seen = false;
        answerFileDialog(document, &seen);
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Open a system...")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1 && !arbelo->isBusy(); }, 10000)) << "dialog seen: " << seen;
        ASSERT_FALSE(connectedWhenReplaced.empty());
        EXPECT_FALSE(connectedWhenReplaced.front()) << "the document went while the editor was on the network";
        EXPECT_EQ(configuration->isConnected(), o.connectedAfter);
        EXPECT_FALSE(arbelo->autoconnect());
        ASSERT_TRUE(main.activate());
    }
    main.grab("arbelo_open_joined_network.png");
    QObject::disconnect(watch);
    arbelo->clear();
}
#endif

#include "arbelo_open_test.moc"
