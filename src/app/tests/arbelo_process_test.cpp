// The editor as a process under a private X server: started from the command line with a
// document, its screenshot; crash and kill signals with their marker and restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QQuickStyle>
#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <set>

#include "plugins/pluginmanager.h"

namespace {

const QString EXAMPLE = QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem");

struct Home
{
    QTemporaryDir dir;
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        env.remove(QStringLiteral("ARBELO_RESTARTED"));
        return env;
    }
    QString log() const { return dir.filePath(QStringLiteral("arbelo.log")); }
    QString markerPath() const
    {
        return dir.filePath(QStringLiteral("data/Tessmark io/Ruvidevi Arbelo/crash/crash.json"));
    }
};

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Process ids of the editor's starts in the shared log, in order, with whether each is a restart.
std::vector<std::pair<qint64, bool>> starts(const QString& logPath)
{
    QFile file(logPath);
    std::vector<std::pair<qint64, bool>> result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    static const QRegularExpression line(QStringLiteral("started, process (\\d+)( \\(restarted)?"));
    auto it = line.globalMatch(QString::fromLocal8Bit(file.readAll()));
    while (it.hasNext()) {
        const auto match = it.next();
        result.emplace_back(match.captured(1).toLongLong(), !match.captured(2).isEmpty());
    }
    return result;
}

QByteArray readLog(const QString& logPath)
{
    QFile file(logPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int openedCount(const QString& logPath)
{
    return int(readLog(logPath).count(";Opened "));
}

template <typename Condition>
bool waitFor(Condition condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool alive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

} // namespace

TEST(ArbeloProcess, StartsFromTheCommandLineWithADocumentAndDrawsIt)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    Home home;
    const QString png = home.dir.filePath(QStringLiteral("shot.png"));
    QProcess arbelo;
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("ARBELO_SCREENSHOT"), png);
    arbelo.setProcessEnvironment(env);
    arbelo.start(QStringLiteral(ARBELO_PATH), {EXAMPLE});
    ASSERT_TRUE(arbelo.waitForFinished(30000)) << arbelo.readAllStandardError().toStdString();
    EXPECT_EQ(arbelo.exitCode(), 0) << arbelo.readAllStandardError().toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    // A drawn window has its header, tab bar and workspace: many colours, not one.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
    QFile::copy(png, QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_started_with_document.png"));
}

TEST(ArbeloProcess, RejectsBadCommandLinesWithAMessage)
{
    Home home;
    struct Case { QStringList arguments; int exitCode; const char* expected; };
    const Case cases[] = {
        {{QStringLiteral("--no-such-option")}, 1, "Unknown option"},
        {{QStringLiteral("--version")}, 0, "4.0.0-409"},
    };
    for (const Case& c : cases) {
        QProcess arbelo;
        arbelo.setProcessEnvironment(home.environment());
        arbelo.start(QStringLiteral(ARBELO_PATH), c.arguments);
        ASSERT_TRUE(arbelo.waitForFinished(20000));
        const QString output = QString::fromLocal8Bit(arbelo.readAllStandardOutput() + arbelo.readAllStandardError());
        EXPECT_EQ(arbelo.exitCode(), c.exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String(c.expected))) << output.toStdString();
    }
}

// SIGSEGV: the marker and one new copy; that copy, crashing in its first minute, starts none.
// SIGTERM: the marker, and no copy.
TEST(ArbeloProcess, CrashRestartsOnceAndKillQuits)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    Home home;
    QProcess arbelo;
    arbelo.setProcessEnvironment(home.environment());
    arbelo.setStandardErrorFile(home.log(), QIODevice::Append);
    arbelo.setStandardOutputFile(home.log(), QIODevice::Append);
    arbelo.start(QStringLiteral(ARBELO_PATH), {EXAMPLE});
    ASSERT_TRUE(arbelo.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return starts(home.log()).size() == 1 && openedCount(home.log()) == 1; }, 30000));
    ::kill(pid_t(arbelo.processId()), SIGSEGV);
    ASSERT_TRUE(arbelo.waitForFinished(10000));
    EXPECT_EQ(arbelo.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QFile::exists(home.markerPath()));
    // The crash is told on the console and in the log file: the signal, then the call stack.
    {
        const QByteArray fatal = "FATAL;signalHandler;Ruvidevi Arbelo was ended forcefully as a result of signal (11, "
                                 "SIGSEGV: invalid memory access a.k.a. segmentation fault)\n";
        const QByteArray console = readLog(home.log());
        EXPECT_TRUE(console.contains("Ruvidevi Arbelo;" + fatal)) << console.toStdString();
        EXPECT_TRUE(console.contains("Ruvidevi Arbelo;FATAL;onApplicationCrashed;Stack trace:\n"));
        EXPECT_TRUE(console.contains("Ruvidevi Arbelo;FATAL;onApplicationCrashed;#0   \""));
        QByteArray file;
        for (QDirIterator it(home.dir.path(), {QStringLiteral("Ruvidevi Arbelo_v4.log")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            file += readLog(it.next());
        EXPECT_TRUE(file.contains(fatal)) << "log file: " << file.right(2000).toStdString();
        EXPECT_TRUE(file.contains(";FATAL;onApplicationCrashed;Stack trace:\n"));
    }

    ASSERT_TRUE(waitFor([&] { return starts(home.log()).size() == 2; }, 20000)) << home.log().toStdString();
    const auto [copy, isRestart] = starts(home.log()).back();
    EXPECT_TRUE(isRestart);
    // The copy finds the crashed run's marker and asks whether to recover its document.
    ASSERT_TRUE(waitFor([&] { return readLog(home.log()).contains(";Crash report found: "); }, 30000)) << home.log().toStdString();
    // The copy, crashing in its first minute, is not restarted.
    ::kill(pid_t(copy), SIGSEGV);
    ASSERT_TRUE(waitFor([&] { return !alive(copy); }, 10000));
    QThread::msleep(2000);
    EXPECT_EQ(starts(home.log()).size(), 2u);

    // A kill signal writes the marker and quits without a new copy.
    QFile::remove(home.markerPath());
    QProcess second;
    second.setProcessEnvironment(home.environment());
    second.setStandardErrorFile(home.log(), QIODevice::Append);
    second.setStandardOutputFile(home.log(), QIODevice::Append);
    second.start(QStringLiteral(ARBELO_PATH), {EXAMPLE});
    ASSERT_TRUE(waitFor([&] { return starts(home.log()).size() == 3 && openedCount(home.log()) == 2; }, 30000));
    ::kill(pid_t(second.processId()), SIGTERM);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(QFile::exists(home.markerPath()));
    QThread::msleep(2000);
    EXPECT_EQ(starts(home.log()).size(), 3u);
}

int main(int argc, char** argv)
{
    // Settings, crash markers and folders of the in-process tests stay in a private home.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RuvideviTests"));
    QCoreApplication::setApplicationName(QStringLiteral("ArbeloTests"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // As the editor does: extension windows go while the application object exists.
    PluginManager::instance()->unloadPlugins();
    return result;
}
