// Crash marker: writing, finding and reading it at the next start, removing it; and the marker
// left by a real signal in a child process, without deadlock.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

#include "global/crashsignalhandler.h"
#include "global/crashtoken.h"

namespace {

// The markers that runs keep while they have unsaved changes.
QString runsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/crash-runs");
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Document
{
    bool open = true;
    bool changes = false;
    QString name = QStringLiteral("My system");
    QString view;
    bool hasView = false;
    QByteArray json = R"({"library":{},"systemViews":[]})";
};

class CrashMarker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CrashToken::clean();
        QDir(runsFolder()).removeRecursively();
        CrashToken::setDocumentStateProvider([this] {
            CrashToken::DocumentState state;
            state.hasDocument = document.open;
            state.hasChanges = document.changes;
            state.name = document.name;
            state.hasCurrentSystemView = document.hasView;
            state.currentSystemViewName = document.view;
            const QByteArray json = document.json;
            state.compactJson = [json] { return json; };
            return state;
        });
    }
    void TearDown() override
    {
        CrashToken::disarm();
        CrashToken::clean();
        QDir(runsFolder()).removeRecursively();
        CrashToken::setDocumentStateProvider({});
    }
    static QString crashFolder() { return CrashToken::writableCrashDirectoryPath(); }
    static QJsonObject markerOnDisk()
    {
        QFile file(crashFolder() + "/crash.json");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    static void writeMarker(const QByteArray& content)
    {
        QDir().mkpath(crashFolder());
        QFile file(crashFolder() + "/crash.json");
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    Document document;
};

} // namespace

TEST_F(CrashMarker, NothingToRecoverWritesNothing)
{
    document.changes = false;
    CrashToken::save(QString());
    EXPECT_FALSE(CrashToken::exists());
    document.open = false;
    QTest::ignoreMessage(QtWarningMsg, "No current system document");
    CrashToken::save("/some/file.ombsystem");
    EXPECT_FALSE(CrashToken::exists());
}

TEST_F(CrashMarker, SavedDocumentIsReopenedFromItsOwnFile)
{
    const QString file = QDir::temp().filePath("crash-marker-test.ombsystem");
    QFile(file).open(QIODevice::WriteOnly);
    CrashToken::save(file);
    ASSERT_TRUE(CrashToken::exists());
    const QJsonObject marker = markerOnDisk();
    EXPECT_EQ(marker.keys(), QStringList({"datetime", "system"}));
    const QJsonObject system = marker.value("system").toObject();
    EXPECT_EQ(system.value("had_unsaved_changes").toBool(true), false);
    EXPECT_EQ(system.value("file").toString(), file);
    EXPECT_FALSE(system.contains("systemview_name"));
    EXPECT_EQ(QDir(crashFolder()).entryList(QDir::Files), QStringList({"crash.json"}));

    std::unique_ptr<CrashReport> report(CrashToken::read());
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->hadUnsavedChanges());
    EXPECT_EQ(report->filePath(), file);
    EXPECT_TRUE(report->systemViewName().isEmpty());
    EXPECT_LE(qAbs(report->date().secsTo(QDateTime::currentDateTime())), 5);
    QFile::remove(file);
}

TEST_F(CrashMarker, UnsavedDocumentIsCopiedBesideTheMarker)
{
    document.changes = true;
    document.hasView = true;
    document.view = "Overview";
    CrashToken::save(QString());
    const QJsonObject system = markerOnDisk().value("system").toObject();
    const QString copy = QDir(crashFolder()).absoluteFilePath("My system.ombsystem");
    EXPECT_EQ(system.value("file").toString(), copy);
    EXPECT_EQ(system.value("systemview_name").toString(), "Overview");
    QFile copyFile(copy);
    ASSERT_TRUE(copyFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(copyFile.readAll(), document.json);

    std::unique_ptr<CrashReport> report(CrashToken::read());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->hadUnsavedChanges());
    EXPECT_EQ(report->systemViewName(), "Overview");

    CrashToken::clean();
    EXPECT_FALSE(CrashToken::exists());
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(CrashMarker, DocumentNameCannotLeadTheCopyOutOfTheCrashFolder)
{
    document.changes = true;
    const QString outside = QFileInfo(crashFolder() + "/../evil.ombsystem").absoluteFilePath();
    for (const QString& name : {QStringLiteral("../evil"), QStringLiteral("../../evil"), QStringLiteral("a/b"),
                                QStringLiteral(".."), QStringLiteral("/etc/x"), QString()}) {
        CrashToken::save(QString());
        const QString file = markerOnDisk().value("system").toObject().value("file").toString();
        EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(crashFolder()).absolutePath()) << name.toStdString();
        EXPECT_TRUE(QFile::exists(file)) << name.toStdString();
        document.name = name;
    }
    EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(CrashMarker, CopyThatCannotBeWrittenLeavesNoMarker)
{
    // A folder in the way of the copy: the copy cannot be opened, and no marker points at it.
    document.changes = true;
    QDir().mkpath(crashFolder() + "/My system.ombsystem");
    static QStringList s_warnings;
    s_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            s_warnings.append(text);
    });
    CrashToken::save(QString());
    qInstallMessageHandler(previous);
    EXPECT_FALSE(CrashToken::exists());
    ASSERT_EQ(s_warnings.size(), 1);
    EXPECT_TRUE(QRegularExpression("^Failed to open file \".*/My system\\.ombsystem\" to save the current system$")
                    .match(s_warnings.first())
                    .hasMatch())
        << s_warnings.first().toStdString();
}

// A document whose JSON comes out empty: the failure is told with the file's error text, no marker
// offers an empty file, and the copy written before is not emptied.
TEST_F(CrashMarker, EmptyDocumentTextIsAFailedSave)
{
    document.changes = true;
    ASSERT_TRUE(CrashToken::prepare(QString()));
    const QString copy = QDir(crashFolder()).absoluteFilePath("My system.ombsystem");
    const QByteArray earlier = document.json;
    document.json.clear();
    const QRegularExpression warning(QStringLiteral("^Failed to save current system in file \"%1\" - \"Unknown error\"$")
                                         .arg(QRegularExpression::escape(copy)));
    QTest::ignoreMessage(QtWarningMsg, warning);
    CrashToken::save(QString());
    EXPECT_FALSE(CrashToken::exists());
    EXPECT_EQ(contentOf(copy), earlier);
    QTest::ignoreMessage(QtWarningMsg, warning);
    EXPECT_FALSE(CrashToken::prepare(QString()));
    EXPECT_FALSE(CrashToken::writePreparedMarker());
    EXPECT_FALSE(CrashToken::exists());
}

TEST_F(CrashMarker, ReadRefusesBrokenMarkers)
{
    const QString existing = QDir::temp().filePath("crash-marker-existing.ombsystem");
    QFile(existing).open(QIODevice::WriteOnly);
    const QString file = QString::fromLatin1(QJsonDocument(QJsonObject{{"f", existing}}).toJson(QJsonDocument::Compact))
                             .section(':', 1)
                             .chopped(1);
    struct Case
    {
        QByteArray content;
        const char* warning;
        bool report;
    };
    const Case cases[] = {
        {"not json", "Root value of JSON structure must be an object", false},
        {"[1]", "Root value of JSON structure must be an object", false},
        {R"({"datetime":"2024-01-01T10:00:00"})", nullptr, false},
        {R"({"system":"x"})", "must be an object", false},
        {R"({"system":{"file":""}})", "must not be empty", false},
        {R"({"system":{"file":"/no/such/file.ombsystem"}})", "does not exist", false},
        {"{\"system\":{\"file\":" + file.toUtf8() + "}}", nullptr, true},
    };
    for (const Case& c : cases) {
        writeMarker(c.content);
        if (c.warning != nullptr)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(c.warning)));
        std::unique_ptr<CrashReport> report(CrashToken::read());
        EXPECT_EQ(bool(report), c.report) << c.content.toStdString();
        if (report) {
            EXPECT_FALSE(report->date().isValid()); // no "datetime"
            EXPECT_TRUE(report->hadUnsavedChanges()); // missing flag counts as true
        }
        EXPECT_TRUE(CrashToken::exists()); // a refused marker stays
    }
    QFile::remove(existing);
    CrashToken::clean();
    CrashToken::clean(); // no folder: nothing happens
    EXPECT_FALSE(CrashToken::exists());
}

TEST_F(CrashMarker, PreparedMarkerWritesTheSameContentLater)
{
    document.changes = true;
    document.hasView = true;
    document.view = "V";
    ASSERT_TRUE(CrashToken::prepare(QString()));
    EXPECT_FALSE(CrashToken::exists()); // only the copy is written in advance
    EXPECT_TRUE(CrashToken::writePreparedMarker());
    std::unique_ptr<CrashReport> report(CrashToken::read());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->hadUnsavedChanges());
    EXPECT_EQ(report->systemViewName(), "V");
    EXPECT_LE(qAbs(report->date().secsTo(QDateTime::currentDateTime())), 5);

    // With nothing to recover any more, no marker is ready.
    CrashToken::clean();
    document.changes = false;
    EXPECT_FALSE(CrashToken::prepare(QString()));
    EXPECT_FALSE(CrashToken::writePreparedMarker());
    EXPECT_FALSE(CrashToken::exists());
}

TEST_F(CrashMarker, DisarmRemovesTheCopyUnlessAMarkerPointsToIt)
{
    document.changes = true;
    ASSERT_TRUE(CrashToken::prepare(QString()));
    const QString copy = QDir(crashFolder()).absoluteFilePath("My system.ombsystem");
    EXPECT_TRUE(QFile::exists(copy));
    CrashToken::disarm();
    EXPECT_FALSE(QFile::exists(copy));

    ASSERT_TRUE(CrashToken::prepare(QString()));
    ASSERT_TRUE(CrashToken::writePreparedMarker());
    CrashToken::disarm();
    EXPECT_TRUE(QFile::exists(copy));
}

// The recovery copy as the document goes on: it follows the edits, moves with a renamed document,
// goes once the changes are saved, and a crashed run's copy that a marker on disk still offers is
// never written over.
TEST_F(CrashMarker, TheCopyFollowsTheDocumentAndLeavesAnOfferedCopyAlone)
{
    const auto copyOf = [](const QString& name) { return QDir(crashFolder()).absoluteFilePath(name + ".ombsystem"); };
    const auto content = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto markerFile = [] {
        std::unique_ptr<CrashReport> report(CrashToken::read());
        return report ? report->filePath() : QString();
    };
    document.changes = true;
    ASSERT_TRUE(CrashToken::prepare(QString()));
    EXPECT_EQ(content(copyOf("My system")), document.json);
    // An edit: the same copy holds it.
    document.json = R"({"library":{"edited":true},"systemViews":[]})";
    ASSERT_TRUE(CrashToken::prepare(QString()));
    EXPECT_EQ(content(copyOf("My system")), document.json);
    // Renamed: the copy under the new name only.
    document.name = "Renamed";
    ASSERT_TRUE(CrashToken::prepare(QString()));
    EXPECT_FALSE(QFile::exists(copyOf("My system")));
    EXPECT_EQ(content(copyOf("Renamed")), document.json);
    // Saved: no copy, the marker names the file.
    document.changes = false;
    ASSERT_TRUE(CrashToken::prepare("/saved/Renamed.ombsystem"));
    EXPECT_FALSE(QFile::exists(copyOf("Renamed")));

    // A crashed run's marker offers its copy of "Renamed": this run's edits go to another file.
    document.changes = true;
    ASSERT_TRUE(CrashToken::prepare(QString()));
    ASSERT_TRUE(CrashToken::writePreparedMarker());
    const QByteArray offered = document.json;
    document.json = R"({"library":{"later":true},"systemViews":[]})";
    ASSERT_TRUE(CrashToken::prepare(QString()));
    EXPECT_EQ(content(copyOf("Renamed")), offered);
    EXPECT_EQ(content(copyOf("Renamed 2")), document.json);
    EXPECT_EQ(markerFile(), copyOf("Renamed"));
    ASSERT_TRUE(CrashToken::writePreparedMarker());
    EXPECT_EQ(markerFile(), copyOf("Renamed 2"));
}

// A child process with the crash handling installed, ended by a real signal.
class CrashingProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CrashToken::clean();
        QDir(runsFolder()).removeRecursively();
    }
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        CrashToken::setDocumentStateProvider({});
        CrashToken::disarm();
        CrashToken::clean();
        QDir(runsFolder()).removeRecursively();
    }

    void start(const QString& mode, const QString& documentName = QStringLiteral("../escape"))
    {
        process.setProgram(QStringLiteral(ARBELOFRAMEWORK_CRASH_CHILD_PATH));
        process.setArguments({mode, documentName});
        process.setProcessChannelMode(QProcess::MergedChannels); // the handlers' lines are on stderr
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
        ASSERT_TRUE(waitForLine("READY")) << output.toStdString();
    }
    bool waitForLine(const QByteArray& line, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!output.contains(line + "\n")) {
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return output.contains(line + "\n");
            process.waitForReadyRead(50);
            output += process.readAllStandardOutput();
        }
        return true;
    }
    // Waits for the end; false when the process did not end in time (a deadlock).
    bool waitForEnd(int timeoutMs = 20000)
    {
        const bool ended = process.waitForFinished(timeoutMs);
        output += process.readAllStandardOutput();
        if (!ended) {
            process.kill();
            process.waitForFinished(5000);
        }
        return ended;
    }
    void expectRecoverableMarker()
    {
        ASSERT_TRUE(CrashToken::exists()) << output.toStdString();
        std::unique_ptr<CrashReport> report(CrashToken::read());
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->hadUnsavedChanges());
        EXPECT_EQ(report->systemViewName(), "Main view");
        EXPECT_EQ(QFileInfo(report->filePath()).absolutePath(), QDir(CrashToken::writableCrashDirectoryPath()).absolutePath());
        EXPECT_LE(qAbs(report->date().secsTo(QDateTime::currentDateTime())), 60);
        QFile copy(report->filePath());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(copy.readAll()).object().keys(), QStringList({"library"}));
    }

    // The FATAL line of the signal (for an uncaught exception, signal 0, the line on the standard
    // output instead), then the call stack, one line a frame.
    void expectCrashLines(int signalNumber)
    {
        const QByteArray fatal =
            signalNumber == 0 ? QByteArray("ArbeloFrameworkTests was ended forcefully due to an unhlandhed exception\n")
                              : "ArbeloFrameworkTests;FATAL;signalHandler;ArbeloFrameworkTests was ended forcefully as a "
                                "result of signal (" + QByteArray::number(signalNumber) + ", "
                                    + CrashSignalHandler::signalDescription(signalNumber) + ")\n";
        EXPECT_TRUE(output.contains(fatal)) << output.toStdString();
        const qsizetype trace = output.indexOf("ArbeloFrameworkTests;FATAL;onApplicationCrashed;Stack trace:\n");
        EXPECT_GT(trace, output.indexOf(fatal)) << output.toStdString();
        static const QRegularExpression frame(
            QStringLiteral("ArbeloFrameworkTests;FATAL;onApplicationCrashed;#(\\d+)   \"([^\"]+)\", at 0x[0-9a-f]+, in (\\S+)\n"));
        QStringList objects;
        for (auto it = frame.globalMatch(QString::fromLocal8Bit(output.mid(trace))); it.hasNext();) {
            const auto match = it.next();
            EXPECT_EQ(match.captured(1).toInt(), objects.size());
            objects << QFileInfo(match.captured(2)).fileName();
        }
        EXPECT_GE(objects.size(), 3) << output.toStdString();
        EXPECT_LE(objects.size(), 32);
        EXPECT_TRUE(objects.contains(QStringLiteral("arbeloframework_crash_child"))) << objects.join(' ').toStdString();
    }

    QProcess process;
    QByteArray output;
};

TEST(CrashSignals, Descriptions)
{
    const std::pair<int, const char*> rows[] = {
        {6, "SIGABRT: abnormal termination condition"},
        {8, "SIGFPE: erroneous arithmetic operation a.k.a. floating point exception"},
        {4, "SIGILL: invalid instruction"},
        {2, "SIGINT: external interrupt"},
        {11, "SIGSEGV: invalid memory access a.k.a. segmentation fault"},
        {15, "SIGTERM: termination request"},
        {SIGUSR1, "Unhandled signal"},
        {0, "Unhandled signal"},
    };
    for (const auto& [number, description] : rows)
        EXPECT_STREQ(CrashSignalHandler::signalDescription(number), description) << number;
}

// An exception that nothing catches leaves the marker as well, and the process ends with status 1.
TEST_F(CrashingProcess, CrashSignalsLeaveTheMarkerAndEndTheProcessWithTheSignal)
{
    struct Case
    {
        const char* mode;
        int sendSignal; // 0: the child crashes by itself
        int endSignal; // 0: ends with status 1 (an uncaught exception)
        // Whether the crash hook must have run: not told when the GUI thread was stopped inside
        // the allocator, which the hook may need, nor when it waits for the thread that crashed
        // (the hook is then given up after its time).
        bool hookRuns;
    };
    const Case cases[] = {
        {"wait", SIGSEGV, SIGSEGV, true},  {"busy", SIGSEGV, SIGSEGV, false}, {"busy", SIGFPE, SIGFPE, false},
        {"wait", SIGILL, SIGILL, true},    {"segv-gui", 0, SIGSEGV, true},    {"abort", 0, SIGABRT, true},
        {"terminate", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CrashToken::clean();
        output.clear();
        start(c.mode);
        if (c.sendSignal != 0) {
            QTest::qWait(100);
            ::kill(pid_t(process.processId()), c.sendSignal);
        }
        ASSERT_TRUE(waitForEnd()) << "no end: deadlock in the handler";
        EXPECT_EQ(process.exitStatus(), c.endSignal != 0 ? QProcess::CrashExit : QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.endSignal != 0 ? c.endSignal : 1);
        expectRecoverableMarker();
        // (On the hook thread when the GUI thread crashed; on the GUI thread for a worker's crash.)
        if (c.hookRuns) {
            EXPECT_TRUE(output.contains("CRASH HOOK " + QByteArray::number(c.endSignal) + "\n")) << output.toStdString();
        }
        expectCrashLines(c.endSignal);
        EXPECT_EQ(output.contains("ArbeloFrameworkTests was ended forcefully due to an unhlandhed exception\n"),
                  QByteArray(c.mode) == "terminate");
    }
}

TEST_F(CrashingProcess, CrashOnAWorkerThreadRunsTheCrashHookOnTheGuiThread)
{
    start("segv-worker");
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(process.exitCode(), SIGSEGV);
    EXPECT_TRUE(output.contains("CRASH HOOK 11")) << output.toStdString();
    expectRecoverableMarker();
}

TEST_F(CrashingProcess, KillSignalIsHandledByTheEventLoop)
{
    for (int signalNumber : {SIGTERM, SIGINT}) {
        CrashToken::clean();
        output.clear();
        start("wait");
        ::kill(pid_t(process.processId()), signalNumber);
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(output.contains(QByteArray("KILLED ") + QByteArray::number(signalNumber))) << output.toStdString();
        expectRecoverableMarker();
        EXPECT_TRUE(output.contains(QByteArray("signalHandler;ArbeloFrameworkTests was ended forcefully as a result of signal (")
                                    + QByteArray::number(signalNumber) + ", " + CrashSignalHandler::signalDescription(signalNumber)
                                    + ")\n"));
        EXPECT_FALSE(output.contains("Stack trace:")); // a kill is no crash
    }
}

TEST_F(CrashingProcess, SecondKillEndsAStuckProcess)
{
    start("stuck");
    ::kill(pid_t(process.processId()), SIGTERM);
    EXPECT_FALSE(process.waitForFinished(300));
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(process.exitCode(), SIGTERM);
    expectRecoverableMarker();
}

// A run with unsaved changes killed by SIGKILL runs no handler: the marker it kept of its copy makes
// the next start offer that copy. While it still runs, its copy is its own: the marker of a live run
// is not offered, and another run with a document of the same name writes its copy elsewhere; the
// answer to the offer removes the copy with the marker, and another run's copy stays.
TEST_F(CrashingProcess, ARunKilledWithoutAWordLeavesItsCopyOffered)
{
    Document document;
    document.changes = true;
    document.name = QStringLiteral("Shared name");
    CrashToken::setDocumentStateProvider([&document] {
        CrashToken::DocumentState state;
        state.hasDocument = true;
        state.hasChanges = document.changes;
        state.name = document.name;
        const QByteArray json = document.json;
        state.compactJson = [json] { return json; };
        return state;
    });
    const QString childCopy = QDir(CrashToken::writableCrashDirectoryPath()).absoluteFilePath("Shared name.ombsystem");
    start("wait", document.name);
    const QByteArray childJson = contentOf(childCopy);
    ASSERT_FALSE(childJson.isEmpty());

    // Alive: nothing offered, its copy left alone.
    CrashToken::adoptMarkersOfEndedRuns();
    EXPECT_FALSE(CrashToken::exists());
    ASSERT_TRUE(CrashToken::prepare(QString()));
    EXPECT_EQ(contentOf(childCopy), childJson);
    const QString ownCopy = QDir(CrashToken::writableCrashDirectoryPath()).absoluteFilePath("Shared name 2.ombsystem");
    EXPECT_EQ(contentOf(ownCopy), document.json);

    ::kill(pid_t(process.processId()), SIGKILL);
    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(CrashToken::exists()); // no handler ran
    CrashToken::adoptMarkersOfEndedRuns();
    ASSERT_TRUE(CrashToken::exists());
    std::unique_ptr<CrashReport> report(CrashToken::read());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->hadUnsavedChanges());
    EXPECT_EQ(report->filePath(), childCopy);
    EXPECT_EQ(report->systemViewName(), "Main view");
    EXPECT_LE(qAbs(report->date().secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(contentOf(childCopy), childJson);
    // Adopted once.
    CrashToken::adoptMarkersOfEndedRuns();
    EXPECT_EQ(QDir(runsFolder()).entryList({"*.json"}, QDir::Files).size(), 1); // this run's own

    // Answered: the offered copy goes with the crash folder.
    CrashToken::clean();
    EXPECT_FALSE(CrashToken::exists());
    EXPECT_FALSE(QFile::exists(childCopy));
    CrashToken::disarm();
    EXPECT_FALSE(QFile::exists(ownCopy));
    EXPECT_TRUE(QDir(runsFolder()).entryList({"*.json"}, QDir::Files).isEmpty());
}
