// The editor's life as a process, driven as a person drives it (mouse and keys sent to the test's
// X server, the window manager's close request): every way out ends the process with all its
// windows and takes it off the network; after a crash or a kill the next editor offers the work
// back and brings the edits in; a display that goes away ends the editor cleanly. Pictures of the
// screen go into the output folder (life_*.png).
#include <algorithm>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

#include "loopback_ports.h"
#include "scenario_support.h"
#include "restart_mark.h"
#include "scenario_window_manager.h"
#include "x11_test_input.h"

using namespace Scenario;

namespace {

const QString EXAMPLE = QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem");
const std::string EDITOR_AGENT = "Ruvidevi Arbelo";

bool hasX11()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && X11TestInput::open();
}

#define REQUIRE_X11()                                                                  \
    if (!hasX11())                                                                     \
    GTEST_SKIP() << "No X server with the test extension (run under run_with_xvfb.sh)"

QString markerPath(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("data/Tessmark io/Ruvidevi Arbelo/crash/crash.json"));
}

// A copy of the README's example document ("Store" and "Mirror") in `folder`.
QString exampleCopy(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("drone_cell.ombsystem"));
    QFile::remove(path);
    return QFile::copy(EXAMPLE, path) ? path : QString();
}

// A user's edit: the Mirror selected with a click and deleted with the Delete key.
bool deleteMirror(Editor& editor)
{
    // Tried again when the click came while the view still moved (it fits the document in), as a
    // person does.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!editor.click(QStringLiteral("instance_Mirror")))
            return false;
        X11TestInput::key(QStringLiteral("Delete"));
        if (waitUntil([&] { return instanceNames(editor) == QStringList({QStringLiteral("Store")}); }, 3000))
            return true;
    }
    screenshot(QStringLiteral("life_delete_failure"));
    return false;
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

// The process ids of the editors started with the home's log file, in order.
QList<qint64> startedIn(const Editor& editor)
{
    static const QRegularExpression line(QStringLiteral("Starting Ruvidevi Arbelo \\S+ with processID (\\d+)"));
    QList<qint64> pids;
    for (auto it = line.globalMatch(editor.logFile()); it.hasNext();)
        pids.append(it.next().captured(1).toLongLong());
    return pids;
}

// The process id of the editor that started itself again after a crash, from the shared log file.
qint64 restartedCopy(const Editor& editor)
{
    for (const qint64 pid : startedIn(editor))
        if (startedAgainAfterACrash(pid))
            return pid;
    return 0;
}

QStringList commandLineOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray& argument : file.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    if (!arguments.isEmpty() && arguments.constLast().isEmpty())
        arguments.removeLast();
    return arguments;
}

} // namespace

// The example document edited (an instance deleted), the "Events & Timeline" window open, the
// editor on the loopback network. File > Exit and the window manager's close of the main window
// ask the save question once; answered "DO NOT SAVE", the process ends with 0, takes its agent off
// the network and leaves no crash marker (the next start offers nothing). New and Open asked for
// by their keys while the question of File > Exit is open change nothing: the one question stays,
// and its answer quits. SIGTERM ends it as well (by the signal), its marker keeping the edit for
// the next start.
TEST(EditorWaysOut, EveryWayOutEndsTheEditorWithItsWindowsAndLeavesTheNetwork)
{
    REQUIRE_X11();
    enum class Way { Menu, MenuThenNewAndOpen, WindowManager, Terminate };
    const std::pair<Way, const char*> ways[] = {{Way::Menu, "menu"},
                                                {Way::MenuThenNewAndOpen, "menu_then_new_and_open"},
                                                {Way::WindowManager, "window_manager"},
                                                {Way::Terminate, "sigterm"}};
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        const unsigned port = unsigned(ruvidevi_test::nextFreePort());
        ProbeAgent probe(port);
        QTemporaryDir documents;
        const QString file = exampleCopy(documents.path());
        ASSERT_FALSE(file.isEmpty());
        Editor editor({file}, port);
        ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).size() == 2; }, 20000));
        ASSERT_TRUE(waitUntil([&] { return probe.running(EDITOR_AGENT); }, 20000)) << editor.log().toStdString();
        ASSERT_TRUE(deleteMirror(editor));
        ASSERT_TRUE(editor.openExtension(QStringLiteral("Events & Timeline")));
        ASSERT_TRUE(editor.waitRect(QStringLiteral("playButton")));
        screenshot(QStringLiteral("life_quit_%1_before").arg(QLatin1String(name)));

        if (way == Way::Terminate) {
            ::kill(pid_t(editor.pid()), SIGTERM);
        } else {
            if (way == Way::WindowManager) {
                ASSERT_TRUE(X11TestInput::askToClose(editor.pid()));
            } else {
                // The main window clicked in front of the timeline's, as a window manager does.
                ASSERT_TRUE(X11TestInput::raise(editor.pid()));
                ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("E&xit")}));
            }
            ASSERT_TRUE(editor.waitRect(QStringLiteral("saveChangesDiscard"))) << editor.log().toStdString();
            if (way == Way::MenuThenNewAndOpen) {
                const std::optional<QRectF> asked = editor.rect(QStringLiteral("saveChangesText"));
                ASSERT_TRUE(asked);
                X11TestInput::key(QStringLiteral("n"), {QStringLiteral("Control_L")});
                pause(500);
                X11TestInput::key(QStringLiteral("o"), {QStringLiteral("Control_L")});
                pause(1000);
                // The same question where it was, and no open dialog over it.
                EXPECT_EQ(editor.rect(QStringLiteral("saveChangesText")), asked);
                EXPECT_TRUE(editor.running());
                // The example's observer (unnamed), linked to the Store's speed that no one writes,
                // is drawn whole as a linked observer without value is: its input's port, in the
                // numeric colour the linked speed gives it, and no "Map to an output" (the frame
                // beside the question holds nothing else).
                EXPECT_TRUE(editor.rect(QStringLiteral("instance_/ioPoint")));
                EXPECT_FALSE(editor.rect(QStringLiteral("instance_/mapToOutput")));
                EXPECT_EQ(editor.prop(QStringLiteral("instance_/ioPoint"), QStringLiteral("color")), QStringLiteral("#f39200"));
            }
            screenshot(QStringLiteral("life_quit_%1_question").arg(QLatin1String(name)));
            ASSERT_TRUE(editor.click(QStringLiteral("saveChangesDiscard")));
        }
        // (A second question, or a window left open, would keep the process running.) SIGTERM
        // ends it by the signal itself (-1: no exit status).
        EXPECT_EQ(editor.waitExit(20000), way == Way::Terminate ? -1 : 0) << editor.log().toStdString();
        EXPECT_TRUE(waitUntil([&] { return !probe.running(EDITOR_AGENT); }, 10000)) << "still on the network";
        EXPECT_EQ(QFile::exists(markerPath(editor.home())), way == Way::Terminate);
    }
}

// A saved document edited (the Mirror deleted), then the editor ended by SIGSEGV, SIGABRT,
// SIGTERM or SIGKILL, or by an exception that nothing catches (thrown out of an event handler: the
// test probe's "throw"; the editor says so, logs its call stack and ends with status 1); and a
// document never saved, given an instance dragged from the library, ended by SIGSEGV or SIGKILL.
// After a crash the editor starts itself again with the same command line (the file included);
// after the kill the user starts it again. The new editor asks whether to recover (after SIGKILL,
// which no handler sees, too: the question waits a few seconds, and the new editor leaves the copy
// of the edits alone meanwhile); YES brings the edited document back, named "[Recovered]".
TEST(EditorCrashRecovery, AfterACrashOrAKillTheNextEditorBringsTheEditsBack)
{
    REQUIRE_X11();
    struct Case
    {
        int signalNumber;
        bool saved;
        const char* name;
    };
    // (Signal 0: the exception.)
    const Case cases[] = {{SIGSEGV, true, "sigsegv"},
                          {SIGABRT, true, "sigabrt"},
                          {SIGTERM, true, "sigterm"},
                          {SIGKILL, true, "sigkill"},
                          {0, true, "exception"},
                          {SIGSEGV, false, "never_saved"},
                          {SIGKILL, false, "sigkill_never_saved"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString file = c.saved ? exampleCopy(home.path()) : QString();
        const QStringList arguments = c.saved ? QStringList{file} : QStringList{};
        Editor first(arguments, 0, home.path());
        ASSERT_TRUE(first.waitReady()) << first.log().toStdString();
        QStringList edited;
        if (c.saved) {
            ASSERT_TRUE(waitUntil([&] { return instanceNames(first).size() == 2; }, 20000));
            ASSERT_TRUE(deleteMirror(first));
            edited = QStringList{QStringLiteral("Store")};
        } else {
            if (!first.waitRect(QStringLiteral("systemViewTabs/text=Main view"), 3000)) {
                ASSERT_TRUE(first.click(QStringLiteral("systemViewTabs")));
                ASSERT_TRUE(first.click(QStringLiteral("createSystemViewButton")));
                X11TestInput::key(QStringLiteral("Escape"));
            }
            const auto workspace = first.waitRect(QStringLiteral("workspace"));
            ASSERT_TRUE(workspace);
            ASSERT_TRUE(first.drag(QStringLiteral("library_Topics"),
                                   QPointF(workspace->x() + workspace->width() * 0.4, workspace->y() + workspace->height() * 0.5)));
            ASSERT_TRUE(waitUntil([&] { return instanceNames(first).size() == 1; }, 15000));
            edited = instanceNames(first);
        }
        // The recovery copy follows the edits within half a second.
        pause(1500);
        if (c.signalNumber == 0) {
            first.ask(QStringLiteral("throw"));
            EXPECT_EQ(first.waitExit(20000), 1) << first.log().toStdString();
            EXPECT_TRUE(first.log().contains(QStringLiteral("Ruvidevi Arbelo was ended forcefully due to an unhlandhed exception\n")));
            EXPECT_TRUE(first.log().contains(QStringLiteral("Ruvidevi Arbelo;FATAL;onApplicationCrashed;Stack trace:\n")));
        } else {
            ::kill(pid_t(first.pid()), c.signalNumber);
            first.waitExit(20000);
        }

        std::unique_ptr<Editor> second;
        qint64 copy = 0;
        if (c.signalNumber == SIGTERM || c.signalNumber == SIGKILL) {
            // (SIGKILL leaves no crash marker: only the marker the run kept of its copy.)
            EXPECT_EQ(QFile::exists(markerPath(home.path())), c.signalNumber == SIGTERM);
            second = std::make_unique<Editor>(arguments, 0, home.path());
        } else {
            ASSERT_TRUE(waitUntil([&] { return (copy = restartedCopy(first)) != 0; }, 20000)) << first.logFile().toStdString();
            EXPECT_EQ(commandLineOf(copy).mid(1), arguments);
        }
        Editor& next = second ? *second : first;
        ASSERT_TRUE(next.waitRect(QStringLiteral("crashRecoveryYes"), 60000)) << next.log().toStdString();
        screenshot(QStringLiteral("life_recover_%1_question").arg(QLatin1String(c.name)));
        if (c.signalNumber == SIGKILL)
            pause(3000);
        ASSERT_TRUE(next.click(QStringLiteral("crashRecoveryYes")));
        EXPECT_TRUE(waitUntil([&] { return instanceNames(next) == edited; }, 20000))
            << instanceNames(next).join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(next.prop(QStringLiteral("documentNameLabel"), QStringLiteral("text")).endsWith(QStringLiteral("[Recovered]")))
            << next.prop(QStringLiteral("documentNameLabel"), QStringLiteral("text")).toStdString();
        screenshot(QStringLiteral("life_recover_%1_recovered").arg(QLatin1String(c.name)));
        if (copy != 0) {
            ::kill(pid_t(copy), SIGKILL);
            waitUntil([&] { return ::kill(pid_t(copy), 0) != 0; }, 10000);
        }
    }
}

namespace {

// The editors started in the home's log file, in order: process id, and whether it was a restart
// after a crash.
QList<QPair<qint64, bool>> startsIn(const Editor& editor)
{
    QList<QPair<qint64, bool>> starts;
    for (const qint64 pid : startedIn(editor))
        starts.append({pid, startedAgainAfterACrash(pid)});
    return starts;
}

} // namespace

// The preferences asking for a restart (another anti-aliasing), RESTART clicked: the editor ends
// and exactly one new editor starts after it, with the same command line, no crash restart. The
// update popup's OK: the editor ends and starts its maintenance tool's updater, and no new editor.
TEST(EditorRestarts, ARestartStartsOneNewEditorAndAnUpdateTheUpdaterAlone)
{
    REQUIRE_X11();
    {
        QTemporaryDir home;
        const QString file = exampleCopy(home.path());
        ASSERT_FALSE(file.isEmpty());
        Editor editor({file}, 0, home.path());
        ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
        ASSERT_TRUE(editor.menu({QStringLiteral("&Edit"), QStringLiteral("Preferences...")}));
        ASSERT_TRUE(editor.click(QStringLiteral("text=Graphics")));
        ASSERT_TRUE(editor.click(QStringLiteral("antialiasingCombo")));
        ASSERT_TRUE(editor.click(QStringLiteral("text=8X")));
        ASSERT_TRUE(editor.waitRect(QStringLiteral("preferencesRestart"))) << editor.log().toStdString();
        screenshot(QStringLiteral("life_restart_asked"));
        ASSERT_TRUE(editor.click(QStringLiteral("preferencesRestart")));
        EXPECT_EQ(editor.waitExit(20000), 0) << editor.log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return startsIn(editor).size() == 2; }, 20000)) << editor.logFile().toStdString();
        const auto [restarted, afterCrash] = startsIn(editor).constLast();
        EXPECT_FALSE(afterCrash);
        EXPECT_EQ(commandLineOf(restarted).mid(1), QStringList{file});
        ASSERT_TRUE(editor.waitRect(QStringLiteral("workspace"), 60000)) << "the new editor shows its window";
        pause(3000);
        EXPECT_EQ(startsIn(editor).size(), 2) << "exactly one new editor";
        screenshot(QStringLiteral("life_restarted"));
        ::kill(pid_t(restarted), SIGKILL);
        waitUntil([&, restarted = restarted] { return ::kill(pid_t(restarted), 0) != 0; }, 10000);
    }
    {
        QTemporaryDir home;
        // The maintenance tool: it has an update, and tells when its updater is started.
        const QString started = QDir(home.path()).filePath(QStringLiteral("updater-started"));
        const QString tool = QDir(home.path()).filePath(QStringLiteral("maintenance.sh"));
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ncase \"$1\" in\n  ch) echo '<updates><update name=\"x\"/></updates>' ;;\n"
                                    "  --start-updater) echo \"$@\" > '%1' ;;\nesac\n").arg(started).toUtf8());
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        {
            QSettings settings(settingsFile(home.path()), QSettings::IniFormat);
            settings.setValue(QStringLiteral("updates/maintenanceToolPath"), tool);
        }
        Editor editor({}, 0, home.path());
        ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
        ASSERT_TRUE(editor.click(QStringLiteral("updateButton"), 30000)) << editor.log().toStdString();
        ASSERT_TRUE(editor.waitRect(QStringLiteral("updateOk")));
        screenshot(QStringLiteral("life_update_asked"));
        ASSERT_TRUE(editor.click(QStringLiteral("updateOk")));
        EXPECT_EQ(editor.waitExit(20000), 0) << editor.log().toStdString();
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(started); }, 10000)) << editor.log().toStdString();
        pause(3000);
        EXPECT_EQ(startsIn(editor).size(), 1) << "no new editor";
    }
}

namespace {
// The example's Store as an agent of its own, from the agents folder, on the loopback `port`.
bool startStore(QProcess& store, unsigned port)
{
    store.setProcessChannelMode(QProcess::ForwardedChannels);
    store.start(QFileInfo(QStringLiteral(ARBELO_PATH)).dir().filePath(QStringLiteral("../agents/ombTopic/ombTopic")),
                {QStringLiteral("--name"), QStringLiteral("Store"), QStringLiteral("--port"), QString::number(port),
                 QStringLiteral("--device"), QStringLiteral("lo"), QStringLiteral("--topics"),
                 QStringLiteral("speed INTEGER altitude DOUBLE")});
    return store.waitForStarted();
}

// Whether the instance shows a running agent: its header turns white then (grey while stopped).
bool looksRunning(Editor& editor, const QString& name)
{
    const auto area = editor.rect(QStringLiteral("instance_%1/instanceView").arg(name));
    if (!area)
        return false;
    const QImage header = crop(X11TestInput::grabScreen(), QRectF(area->x() + 8, area->y() + 8, area->width() - 16, area->height() * 0.2));
    return !header.isNull() && pixelsUnlike(header, qRgb(255, 255, 255)) < header.width() * header.height() / 2;
}
} // namespace

// The example's Store running as an agent of its own (started before the editor), the editor
// joining the loopback network from its command line with the example: the Store shows running.
// It still does after the editor crashed with an edit (the Mirror deleted) and its restarted copy
// recovered the document (YES), and after the document was opened again from File > Recent files
// (the save question answered DO NOT SAVE: meeting the Store edited the document): the editor
// shows the agents it meets as running, without CONNECT switched off and on.
TEST(EditorRunningAgents, AnAgentStillRunningShowsRunningAfterARecoveryAndAReopening)
{
    REQUIRE_X11();
    enum class Way { Recovery, Reopening };
    for (const auto& [way, name] : {std::pair{Way::Recovery, "recovery"}, std::pair{Way::Reopening, "reopening"}}) {
        SCOPED_TRACE(name);
        const unsigned port = unsigned(ruvidevi_test::nextFreePort());
        QProcess store;
        ASSERT_TRUE(startStore(store, port));
        QTemporaryDir home;
        const QString file = exampleCopy(home.path());
        ASSERT_FALSE(file.isEmpty());
        Editor editor({file}, port, home.path());
        ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return looksRunning(editor, QStringLiteral("Store")); }, 30000)) << editor.log().toStdString();
        qint64 copy = 0;
        if (way == Way::Recovery) {
            ASSERT_TRUE(deleteMirror(editor));
            pause(1500); // (the recovery copy follows the document)
            ::kill(pid_t(editor.pid()), SIGSEGV);
            editor.waitExit(20000);
            ASSERT_TRUE(waitUntil([&] { return (copy = restartedCopy(editor)) != 0; }, 20000)) << editor.logFile().toStdString();
            ASSERT_TRUE(editor.waitRect(QStringLiteral("crashRecoveryYes"), 60000)) << editor.log().toStdString();
            // Answered once the restarted copy has met the Store (its definition received, as the
            // first editor's was).
            ASSERT_TRUE(waitUntil([&] { return editor.logFile().count(QStringLiteral("Definition received from \"Store\"")) >= 2; }, 30000))
                << editor.logFile().toStdString();
            pause(500);
            ASSERT_TRUE(editor.click(QStringLiteral("crashRecoveryYes")));
            ASSERT_TRUE(waitUntil([&] {
                return editor.prop(QStringLiteral("documentNameLabel"), QStringLiteral("text")).endsWith(QStringLiteral("[Recovered]"));
            }, 20000));
        } else {
            // (A submenu that the pointer opened on its way may close under the click: tried again,
            // as a person does.)
            bool chosen = false;
            for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
                chosen = editor.menu({QStringLiteral("&File"), QStringLiteral("Recent files"), QStringLiteral("drone_cell.ombsystem")});
                if (!chosen)
                    for (int i = 0; i < 3; ++i)
                        X11TestInput::key(QStringLiteral("Escape"));
            }
            ASSERT_TRUE(chosen);
            ASSERT_TRUE(editor.waitRect(QStringLiteral("saveChangesDiscard"), 10000));
            pause(300);
            ASSERT_TRUE(editor.click(QStringLiteral("saveChangesDiscard")));
            ASSERT_TRUE(waitUntil([&] { return editor.log().count(QStringLiteral("Opened ")) >= 2; }, 20000)) << editor.log().toStdString();
            // Opening a file takes the editor off the network first; CONNECT on again ("CONNECT
            // THIS SYSTEM" for a view with instances) joins it once.
            pause(1000);
            screenshot(QStringLiteral("life_running_agent_reopened"));
            ASSERT_TRUE(editor.click(QStringLiteral("connectionSwitch")));
            ASSERT_TRUE(editor.click(QStringLiteral("connectThisSystem")));
        }
        const bool running = waitUntil([&] { return looksRunning(editor, QStringLiteral("Store")); }, 20000);
        screenshot(QStringLiteral("life_running_agent_after_%1").arg(QLatin1String(name)));
        EXPECT_TRUE(running) << "the Store shows stopped";
        EXPECT_EQ(store.state(), QProcess::Running);
        if (copy != 0) {
            ::kill(pid_t(copy), SIGKILL);
            waitUntil([&] { return ::kill(pid_t(copy), 0) != 0; }, 10000);
        }
        store.terminate();
        store.waitForFinished(10000);
    }
}

namespace {
// The editor's log file (every level), in its home.
QString logFile(const Editor& editor)
{
    QFile file(QDir(editor.home()).filePath(QStringLiteral("Documents/Ruvidevi/logs/Ruvidevi Arbelo_v4.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
} // namespace

// Two editors on the example document on one loopback network, the example's Store running: the
// second one joins once the first shows the Store, and watches its outputs (its agent's definition
// changes, and it tells its state again, on the network's private channel). The first editor
// takes it for an editor, not an agent: its definition is not taken in, and the first document
// keeps its own instances. When the second quits, the first warns of the exit of a peer its
// document does not hold, as of any such peer.
TEST(EditorNetwork, ASecondEditorJoiningIsNoAgentOfTheFirst)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    QProcess store;
    ASSERT_TRUE(startStore(store, port));
    QTemporaryDir firstHome;
    QTemporaryDir secondHome;
    const QString firstFile = exampleCopy(firstHome.path());
    const QString secondFile = exampleCopy(secondHome.path());
    ASSERT_FALSE(firstFile.isEmpty() || secondFile.isEmpty());
    const QString storeMet = QStringLiteral("Definition received from \"Store\"");
    Editor first({firstFile}, port, firstHome.path());
    ASSERT_TRUE(first.waitReady()) << first.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return first.log().contains(storeMet); }, 30000)) << first.log().toStdString();
    Editor second({secondFile}, port, secondHome.path());
    ASSERT_TRUE(second.waitReady()) << second.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return second.log().contains(storeMet); }, 30000)) << second.log().toStdString();
    // The first editor met the second as an editor, and hears its agent's definition again meanwhile
    // (the second watches the Store's outputs through inputs of its own), dropped without a word.
    EXPECT_TRUE(waitUntil([&] { return first.log().contains(QStringLiteral("is a Arbelo app")); }, 20000));
    pause(4000); // (what the network thread heard reaches the document)
    const QString log = first.log();
    EXPECT_FALSE(log.contains(QStringLiteral("Definition received from \"Ruvidevi Arbelo\""))) << log.toStdString();
    EXPECT_EQ(instanceNames(first), QStringList({QStringLiteral("Mirror"), QStringLiteral("Store")}));
    EXPECT_TRUE(first.running() && second.running());
    // The second editor quits: the first sees its peer go, a peer its document does not hold.
    const QRegularExpressionMatch met = QRegularExpression(QStringLiteral("\\( \"([0-9A-F]+)\" \\) is a Arbelo app")).match(log);
    ASSERT_TRUE(met.hasMatch()) << log.toStdString();
    ::kill(pid_t(second.pid()), SIGTERM);
    EXPECT_EQ(second.waitExit(20000), -1) << "ended by the signal";
    const QString exited = QStringLiteral("( \"%1\" ) exited").arg(met.captured(1));
    EXPECT_TRUE(waitUntil([&] { return first.log().contains(exited); }, 30000)) << first.log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return first.log().contains(QStringLiteral("exited but was unknown to us")); }, 10000))
        << first.log().toStdString();
    EXPECT_TRUE(first.running());
    store.terminate();
    store.waitForFinished(10000);
}

namespace {
// The mapping elements ("fromInput <= toAgent.toOutput") of an agent's mapping JSON as the
// probe heard it, sorted.
QStringList mappingElements(const std::string& json)
{
    QStringList elements;
    const QJsonObject mapping = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    for (const QJsonValue& value : mapping.value(QStringLiteral("mappings")).toArray()) {
        const QJsonObject element = value.toObject();
        elements << QStringLiteral("%1 <= %2.%3")
                        .arg(element.value(QStringLiteral("fromInput")).toString(),
                             element.value(QStringLiteral("toAgent")).toString(),
                             element.value(QStringLiteral("toOutput")).toString());
    }
    elements.sort();
    return elements;
}

// Whether each editor shows the other one (they have met), once their election has settled.
bool haveMet(Editor& first, Editor& second)
{
    for (Editor* editor : {&first, &second}) {
        if (!waitUntil([&] { return editor->prop(QStringLiteral("editorsIndicator"), QStringLiteral("visible")) == QStringLiteral("true"); }, 30000))
            return false;
    }
    pause(3000);
    return true;
}

// Whether the header marks the document edited ("-Edited" beside its name).
bool edited(Editor& editor)
{
    return editor.rect(QStringLiteral("editedLabel")).has_value();
}

// The command line that the open palette of the instance shows in its AGENTS tab.
QString paletteCommandLine(Editor& editor, const QString& instance)
{
    return editor.prop(QStringLiteral("palette_%1/commandLine").arg(instance), QStringLiteral("text"));
}

// A topic added to the instance from its palette as a person adds one: the instance opened with a
// double click, "Topics", "Add a topic", the name typed into the new row once it has the keyboard
// (as a person waits to see the cursor there), Return; true once the instance shows it.
bool addTopicFromPalette(Editor& editor, const QString& instance, const QString& topic)
{
    if (!X11TestInput::raise(editor.pid()) || !editor.doubleClick(QStringLiteral("instance_%1/instanceView").arg(instance))
        || !editor.click(QStringLiteral("palette_%1/tab_2").arg(instance)))
        return false;
    int rows = -1;
    const bool counted = waitUntil([&] {
        bool number = false;
        rows = editor.prop(QStringLiteral("palette_%1/topics").arg(instance), QStringLiteral("count")).toInt(&number);
        return number;
    }, 10000);
    if (!counted || !editor.click(QStringLiteral("palette_%1/createButton").arg(instance)))
        return false;
    const QString field = QStringLiteral("palette_%1/topicRow_%2/nameField").arg(instance).arg(rows);
    if (!waitUntil([&] { return editor.prop(field, QStringLiteral("activeFocus")) == QStringLiteral("true"); }, 10000)) {
        screenshot(QStringLiteral("life_topic_field_failure"));
        return false;
    }
    X11TestInput::type(topic);
    X11TestInput::key(QStringLiteral("Return"));
    return editor.waitRect(QStringLiteral("instance_%1/io_%2_out").arg(instance, topic)).has_value();
}

// The links the view draws: one curve each, shown while its ends are placed (the names that
// begin with "link" are also the link items around the curves and the tools' drop areas).
int linkItems(Editor& editor)
{
    return editor.ask(QStringLiteral("count linkCurve")).toInt();
}

// A user's edit: the link from the Store's output to the Mirror's input clicked on its middle
// (between the two IOs' points) and deleted with the Delete key.
bool deleteLink(Editor& editor, const QString& name)
{
    const int before = linkItems(editor);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto from = editor.waitRect(QStringLiteral("instance_Store/io_%1_out").arg(name));
        const auto to = editor.waitRect(QStringLiteral("instance_Mirror/io_%1_in").arg(name));
        if (!from || !to)
            return false;
        const QPointF middle = (from->center() + to->center()) / 2;
        X11TestInput::moveTo(int(middle.x()), int(middle.y()));
        pause(60);
        X11TestInput::press();
        pause(40);
        X11TestInput::release();
        pause(200);
        X11TestInput::key(QStringLiteral("Delete"));
        if (waitUntil([&] { return linkItems(editor) < before; }, 3000))
            return true;
    }
    screenshot(QStringLiteral("life_delete_link_failure"));
    return false;
}
} // namespace

// Two editors with the example document (the Store's outputs linked to the Mirror's inputs) on
// one loopback network, each saved once it shows the test's agent; the Store and the Mirror
// started from their palettes in the first. The follower's view comes to show what the agents hold, but that catching up is no
// user's deletion: it never reaches the leader, whose links stay and become the running Mirror's
// mappings, and then show in both views. Both documents show "-Edited" for the agents they meet,
// and are saved again. A link that a person deletes in the leader goes from the Mirror and from
// the follower's view, and both documents are edited; one deleted in the follower goes through
// the leader, whose document is then edited too.
TEST(EditorNetwork, TwoEditorsKeepTheirLinksWhenOneStartsTheAgents)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    ProbeAgent probe(port);
    QTemporaryDir firstHome;
    QTemporaryDir secondHome;
    const QString firstFile = exampleCopy(firstHome.path());
    const QString secondFile = exampleCopy(secondHome.path());
    ASSERT_FALSE(firstFile.isEmpty() || secondFile.isEmpty());
    Editor first({firstFile}, port, firstHome.path());
    ASSERT_TRUE(first.waitReady()) << first.log().toStdString();
    Editor second({secondFile}, port, secondHome.path());
    ASSERT_TRUE(second.waitReady()) << second.log().toStdString();
    ASSERT_TRUE(haveMet(first, second)) << first.log().toStdString() << "\n" << second.log().toStdString();
    const int links = linkItems(first);
    ASSERT_GT(links, 0);
    EXPECT_EQ(linkItems(second), links);
    // (The test's agent came into both views: File > Save.)
    for (Editor* editor : {&first, &second}) {
        ASSERT_TRUE(X11TestInput::raise(editor->pid()));
        ASSERT_TRUE(editor->menu({QStringLiteral("&File"), QStringLiteral("Save")}));
        ASSERT_TRUE(waitUntil([&] { return !edited(*editor); }, 10000)) << editor->log().toStdString();
    }
    const QStringList both = {QStringLiteral("altitude <= Store.altitude"), QStringLiteral("speed <= Store.speed")};

    ASSERT_TRUE(X11TestInput::raise(first.pid()));
    for (const char* name : {"Store", "Mirror"})
        ASSERT_TRUE(first.startAgent(QString::fromLatin1(name)));
    EXPECT_TRUE(waitUntil([&] { return probe.running("Mirror") && mappingElements(probe.mappingOf("Mirror")) == both; }, 30000))
        << probe.mappingOf("Mirror") << "\n" << first.log().toStdString() << "\n" << second.log().toStdString();
    pause(3000);
    screenshot(QStringLiteral("life_two_editors_started"));
    EXPECT_EQ(mappingElements(probe.mappingOf("Mirror")), both) << probe.mappingOf("Mirror");
    EXPECT_EQ(linkItems(first), links) << first.log().toStdString();
    EXPECT_EQ(linkItems(second), links) << second.log().toStdString();
    // (Nor does a log say that a link went that stayed; nor does the log file take a line for
    // every value the editors hear.) The agents met edited both documents: File > Save.
    for (Editor* editor : {&first, &second}) {
        EXPECT_FALSE(editor->log().contains(QStringLiteral("Remove extra mapping"))) << editor->log().toStdString();
        EXPECT_FALSE(logFile(*editor).contains(QStringLiteral(";TRACE;"))) << logFile(*editor).toStdString();
        EXPECT_TRUE(edited(*editor));
        ASSERT_TRUE(X11TestInput::raise(editor->pid()));
        ASSERT_TRUE(editor->menu({QStringLiteral("&File"), QStringLiteral("Save")}));
        ASSERT_TRUE(waitUntil([&] { return !edited(*editor); }, 10000)) << editor->log().toStdString();
    }

    // The leader's header says so (its tooltip: "We are leader").
    const bool firstLeads = first.prop(QStringLiteral("editorsIndicator"), QStringLiteral("leader")) == QStringLiteral("true");
    Editor& leader = firstLeads ? first : second;
    Editor& follower = firstLeads ? second : first;
    ASSERT_EQ(follower.prop(QStringLiteral("editorsIndicator"), QStringLiteral("leader")), QStringLiteral("false"));
    ASSERT_TRUE(X11TestInput::raise(leader.pid()));
    ASSERT_TRUE(deleteLink(leader, QStringLiteral("speed")));
    const QStringList altitude = {QStringLiteral("altitude <= Store.altitude")};
    EXPECT_TRUE(waitUntil([&] { return mappingElements(probe.mappingOf("Mirror")) == altitude; }, 10000)) << probe.mappingOf("Mirror");
    EXPECT_TRUE(waitUntil([&] { return linkItems(follower) == links - 1; }, 10000)) << follower.log().toStdString();
    pause(2000);
    screenshot(QStringLiteral("life_two_editors_link_deleted_leader"));
    EXPECT_EQ(linkItems(leader), links - 1);
    EXPECT_EQ(linkItems(follower), links - 1);
    EXPECT_EQ(mappingElements(probe.mappingOf("Mirror")), altitude) << probe.mappingOf("Mirror");
    // Both documents changed: the follower's by another editor, its log saying what went.
    EXPECT_TRUE(edited(leader));
    EXPECT_TRUE(edited(follower));
    EXPECT_TRUE(follower.log().contains(QStringLiteral("Remove extra mapping \"Store\" . \"speed\"  =>  \"Mirror\" . \"speed\"")))
        << follower.log().toStdString();
    // (The leader says it imposes its links when the Mirror reports its mappings.)
    EXPECT_TRUE(leader.log().contains(QStringLiteral("We are LEADER"))) << leader.log().toStdString();
    ASSERT_TRUE(X11TestInput::raise(follower.pid()));
    screenshot(QStringLiteral("life_two_editors_link_deleted_follower"));

    // A link that a person deletes in the follower goes, through the leader, from the Mirror and
    // from the leader's view, and the leader's document (saved before) is marked edited; the
    // follower's own view keeps its deletion.
    ASSERT_TRUE(X11TestInput::raise(leader.pid()));
    ASSERT_TRUE(leader.menu({QStringLiteral("&File"), QStringLiteral("Save")}));
    ASSERT_TRUE(waitUntil([&] { return !edited(leader); }, 10000)) << leader.log().toStdString();
    ASSERT_TRUE(X11TestInput::raise(follower.pid()));
    const qsizetype followerLogBefore = follower.log().size();
    ASSERT_TRUE(deleteLink(follower, QStringLiteral("altitude")));
    EXPECT_TRUE(waitUntil([&] { return mappingElements(probe.mappingOf("Mirror")).isEmpty(); }, 10000)) << probe.mappingOf("Mirror");
    EXPECT_TRUE(waitUntil([&] { return linkItems(leader) == links - 2; }, 10000)) << leader.log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return edited(leader); }, 10000)) << leader.log().toStdString();
    pause(2000);
    screenshot(QStringLiteral("life_two_editors_link_deleted_in_follower"));
    EXPECT_EQ(linkItems(follower), links - 2) << follower.log().toStdString();
    EXPECT_TRUE(edited(follower));
    EXPECT_FALSE(follower.log().mid(followerLogBefore).contains(QStringLiteral("Remove extra mapping"))) << follower.log().toStdString();
    ASSERT_TRUE(X11TestInput::raise(leader.pid()));
    screenshot(QStringLiteral("life_two_editors_link_deleted_in_follower_leader"));

    // A topic added to the running Store from the second editor's palette ("Topics", "Add a
    // topic", its name typed): both editors' AGENTS tabs show the line the Store runs with, which
    // it keeps once stopped; started again from there, the Store runs with it.
    ASSERT_TRUE(addTopicFromPalette(second, QStringLiteral("Store"), QStringLiteral("heading")));
    const QString topics = QStringLiteral("--topics \"speed INTEGER altitude DOUBLE heading INTEGER\"");
    const auto agentsTabLine = [&](Editor& editor) { return paletteCommandLine(editor, QStringLiteral("Store")); };
    ASSERT_TRUE(second.click(QStringLiteral("palette_Store/tab_1")));
    EXPECT_TRUE(waitUntil([&] { return agentsTabLine(second).contains(topics); }, 10000)) << agentsTabLine(second).toStdString();
    ASSERT_TRUE(X11TestInput::raise(first.pid()));
    ASSERT_TRUE(first.waitRect(QStringLiteral("instance_Store/io_heading_out"), 10000)) << first.log().toStdString();
    ASSERT_TRUE(first.openAgentsTab(QStringLiteral("Store")));
    EXPECT_TRUE(waitUntil([&] { return agentsTabLine(first).contains(topics); }, 10000)) << agentsTabLine(first).toStdString();
    // (No RUN beside the line of the running Store: it would start a second one.)
    EXPECT_EQ(first.ask(QStringLiteral("count runButton")), QByteArray("0"));
    screenshot(QStringLiteral("life_two_editors_topic_added"));
    // What the user added is in both documents from the moment it shows: each counts as edited,
    // and File > Save writes the topic.
    for (Editor* editor : {&first, &second}) {
        EXPECT_TRUE(waitUntil([&] { return edited(*editor); }, 10000)) << editor->log().toStdString();
        ASSERT_TRUE(X11TestInput::raise(editor->pid()));
        ASSERT_TRUE(editor->menu({QStringLiteral("&File"), QStringLiteral("Save")}));
        ASSERT_TRUE(waitUntil([&] { return !edited(*editor); }, 10000)) << editor->log().toStdString();
    }
    for (const QString& file : {firstFile, secondFile}) {
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains("\"heading\"")) << file.toStdString();
    }
    ASSERT_TRUE(X11TestInput::raise(first.pid()));
    ASSERT_TRUE(first.click(QStringLiteral("palette_Store/stopButton")));
    ASSERT_TRUE(waitUntil([&] { return !probe.running("Store"); }, 10000));
    pause(1000);
    EXPECT_TRUE(agentsTabLine(first).contains(topics)) << agentsTabLine(first).toStdString();
    ASSERT_TRUE(first.click(QStringLiteral("palette_Store/runButton")));
    ASSERT_TRUE(waitUntil([&] { return agentProcesses(QStringLiteral("Store"), port).size() == 1; }, 20000));
    const std::vector<qint64> store = agentProcesses(QStringLiteral("Store"), port);
    EXPECT_TRUE(commandLineOf(store.front()).contains(QStringLiteral("speed INTEGER altitude DOUBLE heading INTEGER")))
        << commandLineOf(store.front()).join(QLatin1Char(' ')).toStdString();
    // The Store known again by its line: the tab still lists one line, without RUN.
    ASSERT_TRUE(waitUntil([&] { return probe.running("Store"); }, 20000));
    pause(2000);
    screenshot(QStringLiteral("life_two_editors_store_started_again"));
    EXPECT_EQ(first.ask(QStringLiteral("count agentLine")), QByteArray("1"));
    EXPECT_EQ(first.ask(QStringLiteral("count runButton")), QByteArray("0"));
    EXPECT_TRUE(agentsTabLine(first).contains(topics)) << agentsTabLine(first).toStdString();
}

namespace {
// A document of one view holding an MQTT bridge "Bridge" that relays the topic "news" from a broker
// on the loopback device (none needs to answer: the bridge waits for it), started by the editor.
bool writeBridgeDocument(const QString& path, unsigned brokerPort)
{
    const QJsonObject bridge{
        {QStringLiteral("agent"),
         QJsonObject{{QStringLiteral("instances"),
                      QJsonArray{QJsonObject{{QStringLiteral("commandLineCustomArguments"),
                                              QStringLiteral("--broker tcp://127.0.0.1:%1 --topics news").arg(brokerPort)},
                                             {QStringLiteral("isAttachedToArbelo"), true},
                                             {QStringLiteral("uuid"), QStringLiteral("6d1e2f30-0000-4000-8000-000000000001")}}}}}},
        {QStringLiteral("class"), QStringLiteral("D42A966E11324A978755ED8E9BD26B9F")},
        {QStringLiteral("data"), QJsonObject{{QStringLiteral("topics"), QJsonArray{QStringLiteral("news")}}}},
        {QStringLiteral("name"), QStringLiteral("Bridge")},
        {QStringLiteral("uuid"), QStringLiteral("6d1e2f30-0000-4000-8000-000000000002")},
        {QStringLiteral("x"), 40}, {QStringLiteral("y"), 40}, {QStringLiteral("width"), 250}, {QStringLiteral("height"), 120}};
    const QJsonObject document{{QStringLiteral("systemViews"),
                                QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main view")},
                                                       {QStringLiteral("children"), QJsonArray{bridge}}}}}};
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(document).toJson()) > 0;
}
} // namespace

// Two editors with a document holding an MQTT bridge, on one loopback network. RUN in the first's
// palette starts the bridge: its line then shows no RUN (a second click would start a second
// bridge), and both documents are edited for the agent they meet. A topic added to the running bridge from the
// second editor's palette ("Topics", "Add a topic", its name typed) shows in both AGENTS tabs'
// line, which keeps it once the bridge is stopped (STOP); RUN starts the bridge with it.
TEST(EditorNetwork, TwoEditorsFollowTheTopicsOfARunningMqttBridge)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    const unsigned brokerPort = unsigned(ruvidevi_test::nextFreePort());
    QTemporaryDir firstHome;
    QTemporaryDir secondHome;
    const QString firstFile = QDir(firstHome.path()).filePath(QStringLiteral("bridge.ombsystem"));
    const QString secondFile = QDir(secondHome.path()).filePath(QStringLiteral("bridge.ombsystem"));
    ASSERT_TRUE(writeBridgeDocument(firstFile, brokerPort) && writeBridgeDocument(secondFile, brokerPort));
    Editor first({firstFile}, port, firstHome.path());
    ASSERT_TRUE(first.waitReady()) << first.log().toStdString();
    Editor second({secondFile}, port, secondHome.path());
    ASSERT_TRUE(second.waitReady()) << second.log().toStdString();
    ASSERT_TRUE(haveMet(first, second)) << first.log().toStdString() << "\n" << second.log().toStdString();
    const auto agentsTabLine = [&](Editor& editor) { return paletteCommandLine(editor, QStringLiteral("Bridge")); };
    const auto bridges = [&] { return agentProcesses(QStringLiteral("Bridge"), port); };

    ASSERT_TRUE(X11TestInput::raise(first.pid()));
    ASSERT_TRUE(first.openAgentsTab(QStringLiteral("Bridge")));
    ASSERT_TRUE(first.click(QStringLiteral("palette_Bridge/runButton")));
    ASSERT_TRUE(waitUntil([&] { return bridges().size() == 1; }, 20000)) << first.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return first.rect(QStringLiteral("palette_Bridge/stopButton")).has_value(); }, 20000))
        << first.log().toStdString();
    pause(2000);
    screenshot(QStringLiteral("life_two_editors_bridge_started"));
    EXPECT_EQ(first.ask(QStringLiteral("count agentLine")), QByteArray("1"));
    EXPECT_EQ(first.ask(QStringLiteral("count runButton")), QByteArray("0"));
    EXPECT_TRUE(looksRunning(second, QStringLiteral("Bridge")));
    EXPECT_TRUE(edited(first));
    EXPECT_TRUE(edited(second));

    ASSERT_TRUE(addTopicFromPalette(second, QStringLiteral("Bridge"), QStringLiteral("alerts")));
    const QString topics = QStringLiteral("--topics \"news alerts\"");
    ASSERT_TRUE(second.click(QStringLiteral("palette_Bridge/tab_1")));
    EXPECT_TRUE(waitUntil([&] { return agentsTabLine(second).contains(topics); }, 10000)) << agentsTabLine(second).toStdString();
    ASSERT_TRUE(X11TestInput::raise(first.pid()));
    ASSERT_TRUE(first.waitRect(QStringLiteral("instance_Bridge/io_alerts_out"), 10000)) << first.log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return agentsTabLine(first).contains(topics); }, 10000)) << agentsTabLine(first).toStdString();
    screenshot(QStringLiteral("life_two_editors_bridge_topic_added"));

    ASSERT_TRUE(first.click(QStringLiteral("palette_Bridge/stopButton")));
    ASSERT_TRUE(waitUntil([&] { return bridges().empty(); }, 10000));
    pause(1000);
    EXPECT_TRUE(agentsTabLine(first).contains(topics)) << agentsTabLine(first).toStdString();
    ASSERT_TRUE(first.click(QStringLiteral("palette_Bridge/runButton")));
    ASSERT_TRUE(waitUntil([&] { return bridges().size() == 1; }, 20000));
    EXPECT_TRUE(commandLineOf(bridges().front()).contains(QStringLiteral("news alerts")))
        << commandLineOf(bridges().front()).join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(waitUntil([&] { return first.rect(QStringLiteral("palette_Bridge/stopButton")).has_value(); }, 20000));
    pause(1000);
    screenshot(QStringLiteral("life_two_editors_bridge_started_again"));
    EXPECT_EQ(first.ask(QStringLiteral("count agentLine")), QByteArray("1"));
    EXPECT_EQ(first.ask(QStringLiteral("count runButton")), QByteArray("0"));
    EXPECT_TRUE(agentsTabLine(first).contains(topics)) << agentsTabLine(first).toStdString();
    ASSERT_TRUE(first.click(QStringLiteral("palette_Bridge/stopButton")));
    EXPECT_TRUE(waitUntil([&] { return bridges().empty(); }, 10000));
}

// The command line's network and the last session: an editor opens the example (it becomes the
// last session) and quits through File > Exit; then `Arbelo -d lo -p <port>` without a file, with
// "Continue last session" on (the default), reopens the example and stays on the network, as with
// the file given: the test's agent still sees the editor's agent seconds after the document
// opened, the switch shows it connected, and the example's Store, running, shows running in it.
TEST(EditorNetwork, TheCommandLinesNetworkHoldsWhenTheLastSessionReopens)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    QTemporaryDir home;
    const QString file = exampleCopy(home.path());
    ASSERT_FALSE(file.isEmpty());
    const QString opened = QStringLiteral("Opened %1").arg(file);
    {
        Editor first({file}, 0, home.path());
        ASSERT_TRUE(first.waitReady()) << first.log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return first.log().contains(opened); }, 20000)) << first.log().toStdString();
        ASSERT_TRUE(first.menu({QStringLiteral("&File"), QStringLiteral("E&xit")}));
        ASSERT_EQ(first.waitExit(20000), 0) << first.log().toStdString();
    }
    QProcess store;
    ASSERT_TRUE(startStore(store, port));
    ProbeAgent probe(port);
    const qsizetype before = QFile(QDir(home.path()).filePath(QStringLiteral("arbelo.log"))).size();
    Editor editor({}, port, home.path());
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    const auto thisRun = [&] { return editor.log().mid(before); };
    ASSERT_TRUE(waitUntil([&] { return thisRun().contains(opened); }, 20000)) << thisRun().toStdString();
    pause(3000);
    const bool running = waitUntil([&] { return looksRunning(editor, QStringLiteral("Store")); }, 20000);
    screenshot(QStringLiteral("life_last_session_on_the_network"));
    EXPECT_TRUE(probe.running(EDITOR_AGENT)) << thisRun().toStdString();
    EXPECT_EQ(editor.prop(QStringLiteral("connectionSwitch"), QStringLiteral("checked")), QStringLiteral("true"));
    EXPECT_TRUE(running) << "the Store shows stopped";
    store.terminate();
    store.waitForFinished(10000);
}

// The view of the last session: an editor started on the example, where the user chooses the view
// "Sensors" in the header's list and quits (File > Exit, or a kill signal): the settings hold that
// view, and after File > Exit the next start without a file continues on it.
TEST(EditorLife, TheNextStartContinuesOnTheViewShownAtTheQuit)
{
    REQUIRE_X11();
    struct Case
    {
        const char* name;
        bool menu; // else SIGTERM
    };
    for (const Case c : {Case{"file_exit", true}, Case{"sigterm", false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString file = exampleCopy(home.path());
        ASSERT_FALSE(file.isEmpty());
        QString settingsFile;
        {
            Editor first({file}, 0, home.path());
            ASSERT_TRUE(first.waitReady()) << first.log().toStdString();
            ASSERT_TRUE(first.waitRect(QStringLiteral("systemViewTabs/text=Main view"), 20000));
            ASSERT_TRUE(first.click(QStringLiteral("systemViewTabs")));
            ASSERT_TRUE(first.click(QStringLiteral("viewEntry_Sensors")));
            ASSERT_TRUE(first.waitRect(QStringLiteral("systemViewTabs/text=Sensors"), 10000));
            pause(500);
            if (c.menu) {
                ASSERT_TRUE(first.menu({QStringLiteral("&File"), QStringLiteral("E&xit")}));
            } else {
                ::kill(pid_t(first.pid()), SIGTERM);
            }
            // (SIGTERM ends it by the signal: no exit status.)
            ASSERT_EQ(first.waitExit(20000), c.menu ? 0 : -1) << first.log().toStdString();
            settingsFile = QRegularExpression(QStringLiteral("Loading settings from \"?([^\"(]+?)\"? \\("))
                               .match(first.log())
                               .captured(1);
        }
        ASSERT_TRUE(QFileInfo::exists(settingsFile)) << settingsFile.toStdString();
        QSettings settings(settingsFile, QSettings::IniFormat);
        EXPECT_EQ(settings.value(QStringLiteral("General/lastSessionFile")).toString(), file);
        EXPECT_EQ(settings.value(QStringLiteral("General/lastSessionSystemView")).toString(), QStringLiteral("Sensors"));
        // (After a kill the next start asks whether to recover the document instead.)
        if (!c.menu)
            continue;
        Editor next({}, 0, home.path());
        ASSERT_TRUE(next.waitReady()) << next.log().toStdString();
        EXPECT_TRUE(next.waitRect(QStringLiteral("systemViewTabs/text=Sensors"), 20000)) << next.log().toStdString();
        screenshot(QStringLiteral("life_last_session_view_%1").arg(QLatin1String(c.name)));
    }
}

namespace {
// The example document with a recorder beside its stores, which keeps its records in `records`.
bool writeExampleWithRecorder(const QString& path, const QString& records)
{
    QFile example(EXAMPLE);
    if (!example.open(QIODevice::ReadOnly))
        return false;
    QJsonObject document = QJsonDocument::fromJson(example.readAll()).object();
    QJsonArray views = document.value(QStringLiteral("systemViews")).toArray();
    QJsonObject main = views.at(0).toObject();
    QJsonArray children = main.value(QStringLiteral("children")).toArray();
    const QJsonObject line{{QStringLiteral("commandLineCustomArguments"), QStringLiteral("--database %1").arg(records)},
                           {QStringLiteral("isAttachedToArbelo"), true},
                           {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-000000000030")}};
    children.append(QJsonObject{{QStringLiteral("agent"), QJsonObject{{QStringLiteral("instances"), QJsonArray{line}}}},
                                {QStringLiteral("class"), QStringLiteral("55190A8257C647DEB74CBAD744F8DDA6")},
                                {QStringLiteral("height"), 122}, {QStringLiteral("name"), QStringLiteral("Recorder")},
                                {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-000000000031")},
                                {QStringLiteral("width"), 250}, {QStringLiteral("x"), 380}, {QStringLiteral("y"), 280}});
    main.insert(QStringLiteral("children"), children);
    views.replace(0, main);
    document.insert(QStringLiteral("systemViews"), views);
    QFile file(path);
    const QByteArray text = QJsonDocument(document).toJson();
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The example document with a recorder, on the loopback network: the Store runs, and the recorder
// is switched on from the "Record & Replay" window (it then listens to the Store's outputs through
// inputs of its own, which its box does not show). Saved, then opened again with File > "Open a
// system..." while the window stays open, and joined with CONNECT and "CONNECT THIS SYSTEM": the
// document meets the agents it describes, which shows it "-Edited", though they bring nothing it
// lacked (a Save As writes the same bytes). An agent that it does not describe, started then,
// comes into the view and edits it again.
TEST(EditorNetwork, ADocumentOpenedAgainOnTheNetworkShowsEditedAndSavesAsItWas)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    QProcess store;
    ASSERT_TRUE(startStore(store, port));
    QTemporaryDir home;
    const QString records = QDir(home.path()).filePath(QStringLiteral("records"));
    ASSERT_TRUE(QDir().mkpath(records));
    const QString file = QDir(home.path()).filePath(QStringLiteral("recorded.ombsystem"));
    ASSERT_TRUE(writeExampleWithRecorder(file, records));
    Editor editor({file}, port, home.path());
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return looksRunning(editor, QStringLiteral("Store")); }, 30000)) << editor.log().toStdString();

    const QString onOff = QStringLiteral("recorderRow_Recorder/onOffButton");
    const auto recorderOn = [&] { return editor.prop(onOff, QStringLiteral("text")) == QStringLiteral("SWITCH OFF"); };
    ASSERT_TRUE(editor.openExtension(QStringLiteral("Record & Replay")));
    ASSERT_TRUE(editor.waitRect(onOff, 20000)) << editor.names(QStringLiteral("recorder")).join(QLatin1Char(',')).toStdString();
    pause(600); // (the first click in a window just shown only activates it)
    ASSERT_TRUE(editor.click(onOff));
    ASSERT_TRUE(waitUntil(recorderOn, 30000)) << editor.log().toStdString();
    const QString recorderMet = QStringLiteral("Definition received from \"Recorder\"");
    ASSERT_TRUE(waitUntil([&] { return editor.log().contains(recorderMet); }, 20000));
    pause(2000);
    ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Save")}));
    ASSERT_TRUE(waitUntil([&] { return !edited(editor); }, 10000)) << editor.log().toStdString();
    const QByteArray saved = fileBytes(file);
    ASSERT_FALSE(saved.isEmpty());

    const QString storeMet = QStringLiteral("Definition received from \"Store\"");
    const qsizetype metBefore = editor.log().count(recorderMet);
    const qsizetype storeMetBefore = editor.log().count(storeMet);
    ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Open a system...")}));
    ASSERT_TRUE(editor.answerFileDialog(file));
    ASSERT_TRUE(waitUntil([&] { return editor.log().count(QStringLiteral("Opened %1").arg(file)) >= 2; }, 20000))
        << editor.log().toStdString();
    pause(1000);
    ASSERT_TRUE(editor.click(QStringLiteral("connectionSwitch")));
    ASSERT_TRUE(editor.click(QStringLiteral("connectThisSystem")));
    ASSERT_TRUE(waitUntil([&] {
        return editor.log().count(recorderMet) > metBefore && editor.log().count(storeMet) > storeMetBefore && recorderOn();
    }, 30000)) << editor.log().toStdString();
    pause(3000);
    screenshot(QStringLiteral("life_opened_again_on_the_network"));
    EXPECT_TRUE(edited(editor)) << editor.log().toStdString();
    const QString copy = QDir(home.path()).filePath(QStringLiteral("recorded-copy.ombsystem"));
    ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Save As...")}));
    ASSERT_TRUE(editor.answerFileDialog(copy));
    ASSERT_TRUE(waitUntil([&] { return !fileBytes(copy).isEmpty(); }, 15000));
    EXPECT_EQ(fileBytes(copy), saved);
    ASSERT_TRUE(waitUntil([&] { return !edited(editor); }, 10000)) << editor.log().toStdString();

    QProcess extra;
    extra.setProcessChannelMode(QProcess::ForwardedChannels);
    extra.start(QFileInfo(QStringLiteral(ARBELO_PATH)).dir().filePath(QStringLiteral("../agents/ombTopic/ombTopic")),
                {QStringLiteral("--name"), QStringLiteral("Extra"), QStringLiteral("--port"), QString::number(port),
                 QStringLiteral("--device"), QStringLiteral("lo"), QStringLiteral("--topics"), QStringLiteral("level INTEGER")});
    ASSERT_TRUE(extra.waitForStarted());
    EXPECT_TRUE(editor.waitRect(QStringLiteral("instance_Extra"), 30000)) << editor.log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return edited(editor); }, 10000));
    screenshot(QStringLiteral("life_opened_again_agent_came_in"));
    for (QProcess* process : {&extra, &store}) {
        process->terminate();
        process->waitForFinished(10000);
    }
}

// The example's agents started from the editor on the loopback network, without security; then
// Security ticked in the network panel (no certificate) and the editor joined again with CONNECT and
// "CONNECT THIS SYSTEM": it cannot see agents without security, and the window says so, naming
// them. RUN in their palettes then starts neither again (each refusal says it already runs).
TEST(EditorNetwork, WithSecurityOnAgentsRunningWithoutItAreNamedAndNeverStartedAgain)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    QTemporaryDir home;
    const QString file = exampleCopy(home.path());
    ASSERT_FALSE(file.isEmpty());
    Editor editor({file}, port, home.path());
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitRect(QStringLiteral("instance_Store"), 20000));
    const auto onePerAgent = [&] {
        return agentProcesses(QStringLiteral("Store"), port).size() == 1 && agentProcesses(QStringLiteral("Mirror"), port).size() == 1;
    };
    for (const char* name : {"Store", "Mirror"})
        ASSERT_TRUE(editor.startAgent(QString::fromLatin1(name)));
    ASSERT_TRUE(waitUntil(onePerAgent, 30000)) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return looksRunning(editor, QStringLiteral("Store")); }, 30000)) << editor.log().toStdString();

    ASSERT_TRUE(editor.click(QStringLiteral("networkConfigurationButton")));
    pause(600); // (the panel slides down)
    ASSERT_TRUE(editor.click(QStringLiteral("securityCheckBox")));
    ASSERT_TRUE(waitUntil([&] { return editor.prop(QStringLiteral("securityCheckBox"), QStringLiteral("checked")) == QStringLiteral("true"); }, 5000));
    ASSERT_TRUE(editor.click(QStringLiteral("networkConfigurationButton")));
    pause(600);
    ASSERT_TRUE(editor.click(QStringLiteral("connectionSwitch")));
    pause(1000);
    ASSERT_TRUE(editor.click(QStringLiteral("connectionSwitch")));
    ASSERT_TRUE(editor.click(QStringLiteral("connectThisSystem")));
    ASSERT_TRUE(waitUntil([&] { return editor.prop(QStringLiteral("messageTitle"), QStringLiteral("text")) == QStringLiteral("Agents not seen"); }, 20000))
        << editor.log().toStdString();
    const QString told = editor.prop(QStringLiteral("messageText"), QStringLiteral("text"));
    EXPECT_TRUE(told.contains(QStringLiteral("Mirror, Store")) && told.contains(QStringLiteral("without security"))) << told.toStdString();
    screenshot(QStringLiteral("life_security_agents_not_seen"));
    ASSERT_TRUE(editor.click(QStringLiteral("okButton")));
    pause(500);

    for (const char* name : {"Store", "Mirror"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(editor.openAgentsTab(QLatin1String(name)));
        ASSERT_TRUE(editor.click(QStringLiteral("palette_%1/runButton").arg(QLatin1String(name))));
        ASSERT_TRUE(waitUntil([&] { return editor.prop(QStringLiteral("messageText"), QStringLiteral("text")).contains(QStringLiteral("already runs")); }, 20000))
            << editor.log().toStdString();
        const QString refused = editor.prop(QStringLiteral("messageText"), QStringLiteral("text"));
        EXPECT_TRUE(refused.contains(QStringLiteral("%1 was not started: it already runs on this machine").arg(QLatin1String(name))))
            << refused.toStdString();
        screenshot(QStringLiteral("life_security_start_refused_%1").arg(QLatin1String(name)));
        ASSERT_TRUE(editor.click(QStringLiteral("text=OK")));
        pause(500);
        ASSERT_TRUE(editor.closePalette(QLatin1String(name)));
    }
    pause(3000);
    EXPECT_TRUE(onePerAgent()) << "no second copy: " << agentProcesses(QStringLiteral("Store"), port).size() << " Stores, "
                               << agentProcesses(QStringLiteral("Mirror"), port).size() << " Mirrors";
}

// The editor on a display of its own (a second private X server), with a document open; that
// server killed: the editor ends with status 1 as Xlib's end asks, with the crash marker written,
// without tearing the program's objects down on whatever thread saw the display go (no "Timers
// cannot be stopped from another thread", no fault after it).
TEST(EditorLostDisplay, LosingTheDisplayEndsTheEditorCleanly)
{
    QTemporaryDir home;
    const QString file = exampleCopy(home.path());
    ASSERT_FALSE(file.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.remove(QStringLiteral("ARBELO_RESTARTED"));
    QProcess wrapper;
    wrapper.setProcessEnvironment(env);
    wrapper.setProcessChannelMode(QProcess::MergedChannels);
    const QString logPath = home.filePath(QStringLiteral("arbelo.log"));
    wrapper.setStandardOutputFile(logPath);
    wrapper.start(QStringLiteral(RUN_WITH_XVFB_PATH), {QStringLiteral(ARBELO_PATH), file});
    ASSERT_TRUE(wrapper.waitForStarted(10000));
    const auto log = [&] {
        QFile text(logPath);
        return text.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(text.readAll()) : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return log().contains(QStringLiteral(";Opened ")); }, 60000)) << log().toStdString();
    pause(1000);
    // The server is the wrapper's child named Xvfb.
    qint64 server = 0;
    {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(wrapper.processId()));
        ASSERT_TRUE(children.open(QIODevice::ReadOnly));
        for (const QByteArray& pid : children.readAll().simplified().split(' ')) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Xvfb")
                server = pid.toLongLong();
        }
    }
    ASSERT_NE(server, 0);
    ::kill(pid_t(server), SIGKILL);
    ASSERT_TRUE(wrapper.waitForFinished(30000)) << log().toStdString();
    const QString text = log();
    EXPECT_EQ(wrapper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(wrapper.exitCode(), 1) << text.toStdString();
    EXPECT_TRUE(QFile::exists(markerPath(home.path())));
    EXPECT_TRUE(text.contains(QStringLiteral("crash marker written, ending now"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Timers cannot be stopped from another thread"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("FATAL;signalHandler"))) << text.toStdString();
}

int main(int argc, char** argv)
{
    // The editors' windows are handled as on a desktop.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        Scenario::WindowManager::start();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
