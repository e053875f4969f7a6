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
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <set>

#include "arbelo_window_helpers.h"
#include "../scenarios/restart_mark.h"
#include "global/applicationrestarter.h"
#include "global/crashtoken.h"
#include "plugins/pluginmanager.h"
#include "ruvidevi.h"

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
    // What the test's editors write on their standard output and error.
    QString log() const { return dir.filePath(QStringLiteral("arbelo.log")); }
    // The editors' log file (a restarted copy writes only there).
    QString logFile() const { return dir.filePath(QStringLiteral("Documents/Ruvidevi/logs/Ruvidevi Arbelo_v4.log")); }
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
    static const QRegularExpression line(QStringLiteral("Starting Ruvidevi Arbelo \\S+ with processID (\\d+)"));
    auto it = line.globalMatch(QString::fromLocal8Bit(file.readAll()));
    while (it.hasNext()) {
        const qint64 pid = it.next().captured(1).toLongLong();
        result.emplace_back(pid, startedAgainAfterACrash(pid));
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
    // What the screen shows of the window (it fills the screen from its top left corner) between
    // "Shown" and the grab, which follows it 300 ms later.
    QImage screen;
    QElapsedTimer timer;
    timer.start();
    while (screen.isNull() && arbelo.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
        if (!arbelo.canReadLine()) {
            arbelo.waitForReadyRead(50);
            continue;
        }
        if (arbelo.readLine().startsWith("Shown")) {
            QThread::msleep(100);
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        }
    }
    ASSERT_TRUE(arbelo.waitForFinished(30000)) << arbelo.readAllStandardError().toStdString();
    EXPECT_EQ(arbelo.exitCode(), 0) << arbelo.readAllStandardError().toStdString();
    const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    // A drawn window has its header, tab bar and workspace: many colours, not one.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
    // The picture is the window as the screen shows it, upright, every row in its place (the
    // multisampled edges of the lines and boxes, resolved again for the grab, differ in about one
    // pixel in two hundred; upside down, most of them would).
    ASSERT_FALSE(screen.isNull()) << "no \"Shown\" from the editor";
    ASSERT_LE(image.width(), screen.width());
    ASSERT_LE(image.height(), screen.height());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = screen.pixel(x, y);
            differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 8;
        }
    EXPECT_LT(differing, image.width() * image.height() / 64) << "pixels differing from the screen";
    screen.copy(image.rect()).save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_started_with_document_screen.png"));
    QFile::remove(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_started_with_document.png"));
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

// Help and version are printed, with status 0, where there is no display at all (the window
// system asked for by the environment, as under the test's X server, but not there).
TEST(ArbeloProcess, PrintsHelpAndVersionWithoutADisplay)
{
    Home home;
    QProcessEnvironment env = home.environment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    struct Case { QStringList arguments; QStringList expected; };
    const Case cases[] = {
        // Every option on a line of its own with what it does, after the application's name.
        {{QStringLiteral("-h")},
         {QStringLiteral("Usage:"), QStringLiteral("Ruvidevi Arbelo"),
          // (The parser cuts a value name that long over two lines.)
          QStringLiteral("-g, --graphicsapi <Graphics API (Direct3D11, OpenG Requests the specified"),
          QStringLiteral("-a, --antialiasing <0 (disabled), 2, 4, etc.> Antialiasing samples"),
          QStringLiteral("-d, --device <device> Network device"),
          QStringLiteral("-p, --port <port> Network port"),
          QStringLiteral("--safe Safe mode"),
          QStringLiteral("file File to open")}},
        {{QStringLiteral("--help")}, {QStringLiteral("Usage:"), QStringLiteral("-p, --port <port>")}},
        {{QStringLiteral("--version")}, {QStringLiteral("Ruvidevi Arbelo 4.0.0-409")}},
        {{QStringLiteral("-v")}, {QStringLiteral("Ruvidevi Arbelo 4.0.0-409")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess arbelo;
        arbelo.setProcessEnvironment(env);
        arbelo.start(QStringLiteral(ARBELO_PATH), c.arguments);
        ASSERT_TRUE(arbelo.waitForFinished(20000));
        const QString output = QString::fromLocal8Bit(arbelo.readAllStandardOutput());
        EXPECT_EQ(arbelo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(arbelo.exitCode(), 0) << output.toStdString() << arbelo.readAllStandardError().toStdString();
        // A line each: the expected text is the start of one line, spaces aside.
        QStringList lines;
        for (const QString& line : output.split(QLatin1Char('\n')))
            lines.append(line.simplified());
        for (const QString& text : c.expected)
            EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(text); }))
                << text.toStdString() << " not in\n" << output.toStdString();
    }
}

// SIGSEGV: the marker and a new copy, which offers the work (a second editor started meanwhile
// does not); that copy crashing after a while starts another, which crashing at once starts none.
// SIGTERM: the marker, the end by the signal, and no copy.
TEST(ArbeloProcess, CrashesRestartWithoutALoopAndAKillEnds)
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
    ASSERT_TRUE(waitFor([&] { return starts(home.logFile()).size() == 1 && openedCount(home.logFile()) == 1; }, 30000));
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

    ASSERT_TRUE(waitFor([&] { return starts(home.logFile()).size() == 2; }, 20000)) << home.logFile().toStdString();
    const auto [copy, isRestart] = starts(home.logFile()).back();
    EXPECT_TRUE(isRestart);
    // The copy finds the crashed run's marker (read once the window has started, before the
    // document of the command line opens) and asks whether to recover its document.
    ASSERT_TRUE(waitFor([&] { return openedCount(home.logFile()) == 2; }, 30000)) << home.logFile().toStdString();
    // The copy's standard output and error go to the null device: nothing of it in the console of
    // the editor that crashed.
    EXPECT_FALSE(readLog(home.log()).contains("with processID " + QByteArray::number(copy)));
    // A second editor started by hand meanwhile leaves that work to the copy: it offers nothing.
    {
        QProcess byHand;
        byHand.setProcessEnvironment(home.environment());
        byHand.setProcessChannelMode(QProcess::MergedChannels);
        byHand.start(QStringLiteral(ARBELO_PATH), {EXAMPLE});
        ASSERT_TRUE(byHand.waitForStarted());
        QByteArray said;
        EXPECT_TRUE(waitFor([&] {
            byHand.waitForReadyRead(50);
            said += byHand.readAll();
            return said.contains(";Opened ");
        }, 30000)) << said.toStdString();
        EXPECT_TRUE(said.contains("The crashed run's work is offered by another editor (process " + QByteArray::number(copy)))
            << said.toStdString();
        byHand.kill();
        byHand.waitForFinished(10000);
    }
    // (The editor started by hand is the log file's third start.)
    // A copy that has run a while is started again after its crash too (as often as it crashes).
    QThread::msleep(ApplicationRestarter::MINIMUM_LIFETIME_BEFORE_NEW_RESTART_S * 1000 + 500);
    ::kill(pid_t(copy), SIGSEGV);
    ASSERT_TRUE(waitFor([&, copy = copy] { return !alive(copy); }, 10000));
    ASSERT_TRUE(waitFor([&] { return starts(home.logFile()).size() == 4; }, 20000)) << home.logFile().toStdString();
    const auto [third, thirdIsRestart] = starts(home.logFile()).back();
    EXPECT_TRUE(thirdIsRestart);
    // A copy crashing at once (as at each start, with a document or a plug-in that crashes it) is
    // not: no restart loop, and it says why.
    ::kill(pid_t(third), SIGSEGV);
    ASSERT_TRUE(waitFor([&, third = third] { return !alive(third); }, 10000));
    QThread::msleep(2000);
    EXPECT_EQ(starts(home.logFile()).size(), 4u);
    EXPECT_TRUE(readLog(home.logFile()).contains(
        "Ruvidevi Arbelo;FATAL;restart;Started again after a crash, the editor crashed within 10 s: it is not started again\n"));

    // A kill signal writes the marker and ends the process, without a new copy.
    QFile::remove(home.markerPath());
    const int openedBefore = openedCount(home.logFile());
    QProcess second;
    second.setProcessEnvironment(home.environment());
    second.setStandardErrorFile(home.log(), QIODevice::Append);
    second.setStandardOutputFile(home.log(), QIODevice::Append);
    second.start(QStringLiteral(ARBELO_PATH), {EXAMPLE});
    ASSERT_TRUE(waitFor([&] { return starts(home.logFile()).size() == 5 && openedCount(home.logFile()) > openedBefore; }, 30000));
    ::kill(pid_t(second.processId()), SIGTERM);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::CrashExit) << "ended by the signal again";
    EXPECT_TRUE(QFile::exists(home.markerPath()));
    QThread::msleep(2000);
    EXPECT_EQ(starts(home.logFile()).size(), 5u);
}

namespace {

// One run of the editor that quits at its first frame (after the document given is open): its
// merged output (the log), or an empty text when it did not end in time.
QString runToFirstFrame(const Home& home, const QStringList& arguments, const QProcessEnvironment& extra = {})
{
    QProcess arbelo;
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("ARBELO_FIRST_FRAME_EXIT"), QStringLiteral("1"));
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    arbelo.setProcessEnvironment(env);
    arbelo.setProcessChannelMode(QProcess::MergedChannels);
    arbelo.start(QStringLiteral(ARBELO_PATH), arguments);
    if (!arbelo.waitForFinished(30000)) {
        arbelo.kill();
        arbelo.waitForFinished(5000);
        return QString();
    }
    return QString::fromLocal8Bit(arbelo.readAll());
}

QSettings editorSettings(const Home& home)
{
    return QSettings(home.dir.filePath(QStringLiteral("config/Tessmark io/Ruvidevi Arbelo.conf")), QSettings::IniFormat);
}

// Where each text first appears in the log after the previous one; -1 for those missing or out of
// order.
std::vector<qsizetype> positionsInOrder(const QString& log, const QStringList& texts)
{
    std::vector<qsizetype> positions;
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = from < 0 ? -1 : log.indexOf(text, from);
        positions.push_back(at);
        from = at < 0 ? -1 : at + text.size();
    }
    return positions;
}

} // namespace

// The network options: a device that is not there is ignored without a word, and nothing connects
// by itself; the loopback device with a port connects at start. The default choice of device is
// made first: when the network library lists none (as in the test's own network namespace) the log
// says so whatever the command line gives. -a: below 2 one sample, other counts are stored.
TEST(ArbeloCommandLine, NetworkAndAntialiasingOptionsOfTheCommandLine)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    const QString port = QString::number(20000 + QCoreApplication::applicationPid() % 20000);
    const QString autoconnect = QStringLiteral("Autoconnect to ruvidevi using CLI network arguments");
    int listedDevices = 0;
    omb_free_net_devices_list(omb_net_devices_list(&listedDevices), listedDevices);
    struct Case { QStringList arguments; bool connects; const char* device; int samples; };
    const Case cases[] = {
        {{QStringLiteral("-d"), QStringLiteral("nosuchdevice0"), QStringLiteral("-p"), port}, false, nullptr, 0},
        {{QStringLiteral("-d"), QStringLiteral("lo"), QStringLiteral("-p"), port}, true, "lo", 0},
        {{QStringLiteral("-d"), QStringLiteral("lo")}, false, "lo", 0},
        {{QStringLiteral("-a"), QStringLiteral("0")}, false, nullptr, 1},
        {{QStringLiteral("-a"), QStringLiteral("1")}, false, nullptr, 1},
        {{QStringLiteral("-a"), QStringLiteral("many")}, false, nullptr, 1},
        {{QStringLiteral("-a"), QStringLiteral("8")}, false, nullptr, 8},
        {{QStringLiteral("-a"), QStringLiteral("4")}, false, nullptr, 4},
        {{QStringLiteral("-a"), QStringLiteral("16")}, false, nullptr, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        Home home;
        const QString log = runToFirstFrame(home, c.arguments);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.contains(autoconnect), c.connects) << log.toStdString();
        // (The default choice is made first, whatever the command line gives.)
        EXPECT_EQ(log.contains(QStringLiteral("No network device found.")), listedDevices == 0) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("given at start"))) << log.toStdString();
        QSettings settings = editorSettings(home);
        if (c.device != nullptr) {
            EXPECT_EQ(settings.value(QStringLiteral("networkDevice")).toString(), QLatin1String(c.device));
        } else {
            EXPECT_NE(settings.value(QStringLiteral("networkDevice")).toString(), QStringLiteral("nosuchdevice0"));
        }
        if (c.arguments.contains(QStringLiteral("-p"))) {
            EXPECT_EQ(settings.value(QStringLiteral("networkPort")).toString(), port);
        }
        if (c.samples != 0) {
            EXPECT_EQ(settings.value(QStringLiteral("graphics/antialiasingSamples")).toInt(), c.samples);
            EXPECT_TRUE(log.contains(QStringLiteral("(required value is %1 )").arg(c.samples))) << log.toStdString();
        }
    }
}

// What a start and a quit write to the log, in order: a first start (the version changed), a safe
// start with the image limit set by the environment, and an ordinary one (the cache is kept).
TEST(ArbeloStartup, StartsAndQuitsLogTheirStepsInOrder)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    Home home;
    const QString clearing = QStringLiteral("QML cache might be incompatible: clearing QML cache");
    const QString changed = QStringLiteral("Application version has changed from '");
    const QStringList quitting = {QStringLiteral("Application about to quit"), QStringLiteral("Quitting application with exit code 0"),
                                  QStringLiteral("Clearing data before application exit"), QStringLiteral("Data cleared in")};
    const QString secondFile = home.dir.filePath(QStringLiteral("second.ombsystem"));
    ASSERT_TRUE(QFile::copy(EXAMPLE, secondFile));
    QProcessEnvironment limited;
    limited.insert(QStringLiteral("QT_IMAGEIO_MAXALLOC"), QStringLiteral("64"));
    struct Run { QStringList arguments; QProcessEnvironment environment; QStringList inOrder; QStringList absent; };
    const Run runs[] = {
        {{EXAMPLE}, {},
         QStringList{QStringLiteral("QImage allocation limit initialized by default to 1024 megabytes"),
                     QStringLiteral("Application version has changed from '' to '4.0.0-409'"), clearing,
                     QStringLiteral("Using MSAA \""), QStringLiteral("Using default text renderer (Qt (default))"),
                     QStringLiteral("Starting Ruvidevi Arbelo 4.0.0-409 with processID ")} + quitting,
         {QStringLiteral("Safe mode enabled"), QStringLiteral("started, process")}},
        {{QStringLiteral("--safe")}, limited,
         QStringList{QStringLiteral("QImage allocation limit overridden by environment variable 'QT_IMAGEIO_MAXALLOC' set to 64 megabytes"),
                     QStringLiteral("Safe mode enabled"), clearing, QStringLiteral("Starting Ruvidevi Arbelo")} + quitting,
         {changed}},
        {{}, {}, QStringList{QStringLiteral("Starting Ruvidevi Arbelo")} + quitting, {changed, clearing}},
        // Only the first file of the command line is opened.
        {{EXAMPLE, secondFile}, {}, QStringList{QStringLiteral("Opened ") + EXAMPLE} + quitting,
         {QStringLiteral("Opened ") + secondFile}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.arguments.join(QLatin1Char(' ')).toStdString());
        const QString log = runToFirstFrame(home, run.arguments, run.environment);
        ASSERT_FALSE(log.isEmpty());
        // The first update check, before the window: waited for (no tool here: up to date), or,
        // with the network known to be down, in the background once the window is made.
        const QStringList waited = {QStringLiteral("Checking for updates..."), QStringLiteral("=> Application is up to date"),
                                    QStringLiteral("Starting Ruvidevi Arbelo")};
        const QStringList later = {QStringLiteral("Device may have no connectivity at all: skipping blocking initial update check"),
                                   QStringLiteral("Performing asynchronous updates check in background after main QML object creation...")};
        const QStringList& updates = log.contains(later.constFirst()) ? later : waited;
        const std::vector<qsizetype> updatePositions = positionsInOrder(log, updates);
        for (qsizetype i = 0; i < updates.size(); ++i)
            EXPECT_GE(updatePositions[size_t(i)], 0) << updates[i].toStdString() << " missing or out of order in\n" << log.toStdString();
        EXPECT_NE(log.contains(QStringLiteral("Checking for updates...")), log.contains(later.constFirst())) << "one way or the other";
        const std::vector<qsizetype> positions = positionsInOrder(log, run.inOrder);
        for (qsizetype i = 0; i < run.inOrder.size(); ++i)
            EXPECT_GE(positions[size_t(i)], 0) << run.inOrder[i].toStdString() << " missing or out of order in\n" << log.toStdString();
        for (const QString& text : run.absent)
            EXPECT_FALSE(log.contains(text)) << text.toStdString();
        // Qt's messages go through the library's log; this build gives them no source, which the
        // line tells as an empty file, line 0 and an empty function.
        static const QRegularExpression started(QStringLiteral("^Ruvidevi Arbelo;INFO;ombMessageOutput;Starting Ruvidevi Arbelo .* \\(:0, \\)$"),
                                                QRegularExpression::MultilineOption);
        EXPECT_TRUE(started.match(log).hasMatch()) << log.toStdString();
    }
}

// A kill signal (SIGTERM, SIGINT): logged, the controller told (the marker written), then the
// signal again ends the process by its default action: none of the quit's steps follow.
TEST(ArbeloStartup, AKillSignalIsLoggedAndEndsTheProcessByTheSignal)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    struct Case { int signalNumber; const char* fatal; };
    const Case cases[] = {
        {SIGTERM, "FATAL;signalHandler;Ruvidevi Arbelo was ended forcefully as a result of signal (15, SIGTERM: termination request)"},
        {SIGINT, "FATAL;signalHandler;Ruvidevi Arbelo was ended forcefully as a result of signal (2, SIGINT: external interrupt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fatal);
        Home home;
        QProcess arbelo;
        arbelo.setProcessEnvironment(home.environment());
        arbelo.setProcessChannelMode(QProcess::MergedChannels);
        arbelo.setStandardOutputFile(home.log());
        arbelo.start(QStringLiteral(ARBELO_PATH), {EXAMPLE});
        ASSERT_TRUE(arbelo.waitForStarted());
        ASSERT_TRUE(waitFor([&] { return openedCount(home.log()) == 1; }, 30000)) << readLog(home.log()).toStdString();
        ::kill(pid_t(arbelo.processId()), c.signalNumber);
        ASSERT_TRUE(arbelo.waitForFinished(10000));
        EXPECT_EQ(arbelo.exitStatus(), QProcess::CrashExit);
        const QString log = QString::fromLocal8Bit(readLog(home.log()));
        const QStringList inOrder = {QString::fromLatin1(c.fatal), QStringLiteral("Application killed")};
        const std::vector<qsizetype> positions = positionsInOrder(log, inOrder);
        for (qsizetype i = 0; i < inOrder.size(); ++i)
            EXPECT_GE(positions[size_t(i)], 0) << inOrder[i].toStdString() << " missing or out of order in\n" << log.toStdString();
        for (const char* absent : {"received: quitting", "Application about to quit", "Quitting application with exit code"})
            EXPECT_FALSE(log.contains(QLatin1String(absent))) << absent;
        EXPECT_TRUE(QFile::exists(home.markerPath()));
    }
}

int main(int argc, char** argv)
{
    // Settings, crash markers and folders of the in-process tests stay in a private home.
    QTemporaryDir home;
    arbelo_test::usePrivateHome(home.path());
    // (The controller works with the editor's application object.)
    ArbeloApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RuvideviTests"));
    QCoreApplication::setApplicationName(QStringLiteral("ArbeloTests"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // As the editor does: extension windows go while the application object exists, and an
    // orderly end leaves no crash marker of this run (nor its lock, in the private home that goes).
    PluginManager::instance()->unloadPlugins();
    CrashToken::disarm();
    return result;
}

// The window's QML read from a folder of the test (as while developing): a main window that
// cannot be made ends the editor with -1 once its event loop runs, after the steps that follow it
// (the data cleared, the plug-ins unloaded); QML's warnings are logged one per error, in quotes.
TEST(ArbeloProcess, TheMainQmlFailingEndsWithMinusOneAfterTheShutdownStepsAndWarningsAreLogged)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    const struct
    {
        const char* name;
        QByteArray mainQml;
        int exitCode;
        QStringList logged;
    } cases[] = {
        {"broken main window", "import QtQuick\nItem { this is no QML\n", 255,
         {QStringLiteral("Quitting application with exit code -1"),
          QStringLiteral("Clearing data before application exit"), QStringLiteral("Data cleared in")}},
        {"main window with a binding error",
         "import QtQuick\nimport QtQuick.Controls\nApplicationWindow {\n  visible: true; width: 320; height: 200\n"
         "  property int broken: missingThing.width\n  Component.onCompleted: Qt.callLater(Qt.quit)\n}\n",
         0,
         {QStringLiteral("main.qml:5: ReferenceError: missingThing is not defined\""),
          QStringLiteral("Quitting application with exit code 0")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        QDir(home.dir.path()).mkpath(QStringLiteral("qmlsources/qml"));
        ASSERT_TRUE(arbelo_test::writeText(home.dir.filePath(QStringLiteral("qmlsources/qml/main.qml")), c.mainQml));
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("ARBELO_QML_SOURCE_DIR"), home.dir.filePath(QStringLiteral("qmlsources")));
        QProcess arbelo;
        arbelo.setProcessEnvironment(env);
        arbelo.setProcessChannelMode(QProcess::MergedChannels);
        arbelo.start(QStringLiteral(ARBELO_PATH), {});
        ASSERT_TRUE(arbelo.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(arbelo.readAll());
        EXPECT_EQ(arbelo.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(arbelo.exitCode(), c.exitCode) << output.toStdString();
        for (const QString& line : c.logged)
            EXPECT_TRUE(output.contains(line)) << line.toStdString() << "\n" << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("could not be loaded"))) << "no message of its own";
        if (c.exitCode == 0) {
            // One warning for the one error, the text quoted (from its file's address on).
            static const QRegularExpression quoted(QStringLiteral("\"file:[^\"\\n]*main\\.qml:5: ReferenceError: missingThing is not defined\""));
            EXPECT_EQ(int(output.count(quoted)), 1) << output.toStdString();
        }
    }
}
