// Script runs through the tests' own script runner (script_runner.cpp), as real child processes.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "arbeloframework_test_support.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/networkconfiguration.h"
#include "undoredo/undoredo.h"

namespace {
// Shared ground for the tests below. The handler and the network configuration are singletons that
// outlive a test, so SetUp() gives them known values, and TearDown() takes the document away from
// the handler again.
class ScriptRunFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handler->setdocument(&document);
        handler->sethasNonUndoableChanges(false);
        // The tests compare the runner's command line literally, so the device and port are fixed
        // here: these values come back as "--device lo --port 5999".
        NetworkConfiguration::instance()->setcurrentNetworkDevice("lo");
        NetworkConfiguration::instance()->setcurrentPort(5999);
    }
    void TearDown() override
    {
        // TearDown() runs before the fixture's members are destroyed, so the singleton lets go of
        // the document while it still exists.
        handler->setdocument(nullptr);
        handler->sethasNonUndoableChanges(false);
    }

    Script* addScript(const QString& name, const QString& code)
    {
        Script* script = document.library()->createScript(QString(), name, code);
        document.library()->addScript(script);
        return script;
    }

    // Runs the script to its end; the text of the report it left, or empty when none was made.
    QString run(Script* script)
    {
        // Counting beforehand tells a report of this run from one that an earlier run left on the
        // same script.
        const qsizetype before = script->reportsList().size();
        // The spy has to listen before launch(), or an early finish could go unseen and the wait
        // would run out.
        QSignalSpy finished(script, &Script::scriptFinished);
        script->launch();
        // The ASSERT_ macros return void and cannot be used in a function that returns a QString.
        // After a timeout the test is marked as failed and the run goes on.
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return finished.count() > 0; }));
        return script->reportsList().size() > before ? script->reportsList().last()->report() : QString();
    }

    // Finds the first line that starts with the key, a colon and a space, and returns the rest:
    // for "args" the prefix is 6 characters long, so mid(4 + 2) drops it. A missing key gives the
    // same empty string as an empty value.
    static QString line(const QString& report, const QString& key)
    {
        for (const QString& line : report.split('\n')) {
            if (line.startsWith(key + ": "))
                return line.mid(key.size() + 2);
        }
        return {};
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument document;
};
} // namespace

// The other tests launch this program, so a wrong path shows up here under a plain name instead of
// as timeouts there.
TEST_F(ScriptRunFixture, RunnerFound)
{
    EXPECT_TRUE(QFileInfo(Script::_getOmbPath()).isExecutable()) << Script::_getOmbPath().toStdString();
}

TEST_F(ScriptRunFixture, ARunBecomesAReport)
{
    Script* script = addScript("check", "first line\nsecond line");
    // Both spies are connected before run() so that they see the start as well as the end.
    QSignalSpy running(script, &Script::isRunningChanged);
    QSignalSpy added(script, &Script::scriptReportAdded);
    const QString report = run(script);
    ASSERT_FALSE(report.isEmpty());
    // One change when the run starts and one when it ends.
    EXPECT_EQ(running.count(), 2);
    EXPECT_EQ(added.count(), 1);
    EXPECT_FALSE(script->isRunning());
    EXPECT_TRUE(script->isRunnable());
    ScriptReport* scriptReport = script->reportsList().last();
    EXPECT_TRUE(scriptReport->reportIsOk());
    EXPECT_EQ(document.library()->getScriptReport(scriptReport->uuid()), scriptReport);
    // The runner writes a line break as a backslash and an n, which keeps the script on one line
    // and within reach of line().
    EXPECT_EQ(line(report, "script"), "first line\\nsecond line");

    const QStringList arguments = line(report, "args").split('|');
    // Device, port, script and report take two entries each and "--verbose" takes one, which makes
    // 9. The assertion also guards the at() calls below, up to index 8.
    ASSERT_EQ(arguments.size(), 9) << report.toStdString();
    EXPECT_EQ(arguments.mid(0, 5), QStringList({"--device", "lo", "--port", "5999", "--verbose"}));
    EXPECT_EQ(arguments.at(5), "--script");
    EXPECT_EQ(arguments.at(7), "--report");
    const QString codeFile = arguments.at(6);
    const QString reportFile = arguments.at(8);
    EXPECT_TRUE(QFileInfo(codeFile).fileName().startsWith("check."));
    // The stamp of the run's end: year, minute, day, hour, month, second, millisecond.
    EXPECT_TRUE(QRegularExpression("^check-" + QDate::currentDate().toString("yyyy")
                                   + "-\\d\\d-\\d\\d-\\d\\d_\\d\\d_\\d\\d\\.\\d{3}\\.")
                    .match(QFileInfo(reportFile).fileName())
                    .hasMatch())
        << reportFile.toStdString();
    // The report file lives in a folder only the editor can enter, and nothing is left behind.
    EXPECT_EQ(line(report, "report folder mode"), "700");
    // These checks do not wait: the files and their folder must be gone by the time run() returns.
    EXPECT_FALSE(QFileInfo::exists(codeFile));
    EXPECT_FALSE(QFileInfo::exists(reportFile));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(reportFile).absolutePath()));

    // A new report is a change of the document that undoing cannot take back.
    EXPECT_TRUE(handler->hasChanges());
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    // Undoing must leave the change mark set, since the report stays in the document.
    UndoRedo::instance()->undo();
    EXPECT_TRUE(handler->hasChanges());
}

TEST_F(ScriptRunFixture, SavedDocumentsAndForbiddenCharacters)
{
    // A document with a path adds "--system" and that path at positions 7 and 8. The report file
    // therefore moves from 8 to 10, and the argument count grows from 9 to 11.
    document.setsystemFilePath(QDir::temp().filePath("system.ombsystem"));
    // The slash and the question mark cannot stay in the file names, so "a/b?c" becomes "a_b_c"
    // for both the script and the report file.
    Script* script = addScript("a/b?c", "x");
    const QStringList arguments = line(run(script), "args").split('|');
    ASSERT_EQ(arguments.size(), 11);
    EXPECT_EQ(arguments.mid(7, 2), QStringList({"--system", document.systemFilePath()}));
    EXPECT_TRUE(QFileInfo(arguments.at(6)).fileName().startsWith("a_b_c."));
    EXPECT_TRUE(QFileInfo(arguments.at(10)).fileName().startsWith("a_b_c-"));
    // The command line meant for reading differs from the real one: it has a plain script file
    // name, without "--verbose" and "--report".
    EXPECT_EQ(script->fakeCommandLine(),
              QStringLiteral("\"%1\" --device lo --port 5999 --script \"a_b_c.ombscript\" --system %2")
                  .arg(Script::_getOmbPath(), document.systemFilePath()));
    document.setsystemFilePath(QString());
}

TEST_F(ScriptRunFixture, FailuresAndMissingReports)
{
    // The script's text selects what the test runner does: "fail" gives a failed report,
    // "noreport" gives none, and "sleep" in the tests below keeps it running.
    Script* failing = addScript("failing", "fail");
    const QString report = run(failing);
    EXPECT_TRUE(report.contains("Script FAILED"));
    // A failed run still adds its report to the list; only reportIsOk() tells it apart.
    EXPECT_FALSE(failing->reportsList().last()->reportIsOk());

    Script* silent = addScript("silent", "noreport");
    EXPECT_EQ(run(silent), "");
    EXPECT_TRUE(silent->reportsList().isEmpty());

    Script* empty = addScript("empty", "");
    // The expected warning has to be announced before the call that logs it.
    QTest::ignoreMessage(QtWarningMsg, "Cannot launch an empty script");
    empty->launch();
    EXPECT_FALSE(empty->isRunning());

    // Without an open document the report has nowhere to go.
    Script* orphan = addScript("orphan", "x");
    // The document is taken away only after the script was added. The run still finishes, since
    // run() expects scriptFinished, but its report is dropped.
    handler->setdocument(nullptr);
    QTest::ignoreMessage(QtWarningMsg, "No current document");
    EXPECT_EQ(run(orphan), "");
    handler->setdocument(&document);
}

TEST_F(ScriptRunFixture, StoppingARun)
{
    Script* script = addScript("long", "sleep");
    QSignalSpy finished(script, &Script::scriptFinished);
    script->launch();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return script->isRunning(); }));
    EXPECT_FALSE(script->isRunnable());
    QFile reportFile(script->reportFilePath());
    // A running process may not have written anything yet. Waiting for "sleeping" ensures that
    // stop() interrupts a run with a partial report to keep. Each poll opens the file anew, so it
    // reads from the start.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        reportFile.open(QIODevice::ReadOnly);
        const bool started = reportFile.readAll().contains("sleeping");
        reportFile.close();
        return started;
    }));
    script->stop();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return finished.count() > 0; }));
    // A stopped run keeps what was written so far as one report, marked as not ok.
    ASSERT_EQ(script->reportsList().size(), 1);
    EXPECT_TRUE(script->reportsList().first()->report().contains("sleeping"));
    EXPECT_FALSE(script->reportsList().first()->reportIsOk());
}

TEST_F(ScriptRunFixture, AScriptDestroyedWhileRunningEndsItsRunner)
{
    Script* script = addScript("doomed", "sleep");
    script->launch();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return script->isRunning(); }));
    // The path is read now because the script no longer exists after removeScript().
    const QString folder = QFileInfo(script->reportFilePath()).absolutePath();
    // (Killed, the runner ends at once: the window waits for it no longer than that.)
    QElapsedTimer clock;
    clock.start();
    // No event loop is run between the removal and the checks, so removing a running script has to
    // end its process and delete its folder before it returns.
    EXPECT_TRUE(document.library()->removeScript(script));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(QFileInfo::exists(folder));
}
