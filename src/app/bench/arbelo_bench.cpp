// Figures of the editor (run under the toolkit's run_with_xvfb.sh; scripts/bench.sh arbelo):
// - the editor started on a document to its first frame (the example, goal within 2.5 times the
//   floor; 1,000 instances, goal under 3 s), also as a first start finds it (no QML disk cache yet),
//   beside the floor, a minimal Qt Quick program (arbelo_floor_bench: one window, one rectangle,
//   one text, quitting at its first frame) started in turn with it, and beside the same program
//   answering --version (loading the program and its libraries, no window); with
//   ARBELO_BENCH_BASELINE=<another build's Arbelo> (its libraries in ARBELO_BENCH_BASELINE_LIBS
//   when given), that editor's starts too, taking turns with this one's, each in a home of its own;
// - opening a document of 1,000 instances in the editor (goal: under 2 s), beside reading and
//   parsing that file alone (the floor under any reader of the format); the number of instances
//   the editor kept is printed (an instance whose class type no loaded plug-in offers is dropped).
// - with an X server that has the test extension (XTest), a link drawn with the mouse in the editor
//   from a peer agent's output to another's input: from the release of the button to the first
//   value at the input, while the output is written every millisecond; beside the agent library's
//   own mapping: the listening agent's mapping command to its first value (three runs each, on
//   the loopback device).
// Each figure is the median of five runs; the editors run with a private home. With the argument
// "link", only the drawn link is measured.
// With the argument "memory", only the editor's memory is measured: its peak resident size
// (VmHWM) once a document is shown and grabbed (ARBELO_SCREENSHOT), and once it is shown, before the
// grab (the grab's read-back of the window and its copies count only in the first), on a view of
// one instance and on --instances N (1,000) agents of ten classes of five inputs and five outputs,
// two mappings each, fitted in view as the editor shows a document it opens; the difference per
// further shown instance; beside the floor's peak (the minimal Qt Quick program at its first frame).
// --baseline <editor> [--baseline-libs <folder>] measures another build of the editor
// first, in the same run (its libraries found in that folder). The grabs are written into
// --shots <folder> when given. The window fills the X server's screen (scripts/bench.sh memory
// runs a 1600 x 1000 one).
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "ZkBenchTiming.h"
#include "document/system/systemview.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbelo.h"
#include "global/arbeloapplication.h"

#ifdef ARBELO_BENCH_LINK
#include <QThread>

#include "child_process.h"
#include "loopback_ports.h"
#include "scenario_support.h"
#include "scenario_window_manager.h"
#include "x11_test_input.h"
#endif

namespace {

#ifdef ARBELO_BENCH_LINK
// A peer agent of the library's tests (ombprobe) on the loopback device with one integer IO.
bool startPeer(ruvidevi_test::ChildProcess& peer, const std::string& name, unsigned port, const std::string& io)
{
    peer.start(OMBPROBE_PATH, {"--device", "lo", "--port", std::to_string(port), "--name", name});
    if (peer.findLine("^READY").empty())
        return false;
    return peer.writeLine(io);
}

// Writes the sensor's output every millisecond until the listener hears a value: the time since
// the timer started, or -1.
double untilHeard(ruvidevi_test::ChildProcess& sensor, ruvidevi_test::ChildProcess& listener, const QElapsedTimer& timer)
{
    for (int n = 1; timer.elapsed() < 15000; ++n) {
        sensor.writeLine("write value " + std::to_string(n));
        if (listener.count("^INPUT in ") > 0)
            return double(timer.nsecsElapsed()) / 1e6;
        QThread::usleep(1000);
    }
    return -1;
}

// Says on the error output where a measure failed; -1.
double failedAt(const char* what)
{
    std::fprintf(stderr, "link drawn to first value: %s\n", what);
    return -1;
}

double linkDrawnMs(int run)
{
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    const std::string sensorName = "sensor" + std::to_string(run), listenerName = "listener" + std::to_string(run);
    ruvidevi_test::ChildProcess sensor, listener;
    if (!startPeer(sensor, sensorName, port, "output value int") || !startPeer(listener, listenerName, port, "input in int"))
        return failedAt("the peer agents did not start");
    // (drawn as the settings say by default, as a user sees it, like the other measures)
    Scenario::Editor editor({}, port, QString(), true);
    if (!editor.waitReady())
        return failedAt("the editor did not start");
    if (!editor.waitRect(QStringLiteral("systemViewTabs/text=Main view"), 3000) && editor.click(QStringLiteral("systemViewTabs"))
        && editor.click(QStringLiteral("createSystemViewButton")))
        X11TestInput::key(QStringLiteral("Escape"));
    const QString sensorItem = QStringLiteral("instance_") + QString::fromStdString(sensorName);
    const QString listenerItem = QStringLiteral("instance_") + QString::fromStdString(listenerName);
    // The two agents found on the network are shown where the editor puts them, both in the
    // middle of the view: the listener is moved away from the sensor first (the press lands on
    // whichever of the two is on top there, which is moved then).
    const auto workspace = editor.waitRect(QStringLiteral("workspace"), 30000);
    if (!workspace)
        return failedAt("the view is not shown");
    if (!editor.waitRect(sensorItem + QStringLiteral("/io_value_out"), 30000)
        || !editor.waitRect(listenerItem + QStringLiteral("/io_in_in"), 30000)) {
        Scenario::screenshot(QStringLiteral("bench_link_agents_missing"));
        return failedAt("the agents are not shown with their IOs");
    }
    const auto sensorRect = editor.waitRect(sensorItem + QStringLiteral("/instanceView"));
    const auto listenerRect = editor.waitRect(listenerItem + QStringLiteral("/instanceView"));
    if (!sensorRect || !listenerRect || !workspace->contains(*sensorRect) || !workspace->contains(*listenerRect)) {
        Scenario::screenshot(QStringLiteral("bench_link_agents_outside"));
        return failedAt("the agents are not shown whole in the view");
    }
    editor.drag(listenerItem + QStringLiteral("/instanceView"),
                QPointF(workspace->x() + workspace->width() * 0.7, workspace->y() + workspace->height() * 0.75));
    const auto from = editor.waitRect(sensorItem + QStringLiteral("/io_value_out"));
    const auto to = editor.waitRect(listenerItem + QStringLiteral("/io_in_in"));
    const auto sensorMoved = editor.waitRect(sensorItem + QStringLiteral("/instanceView"));
    const auto listenerMoved = editor.waitRect(listenerItem + QStringLiteral("/instanceView"));
    if (!from || !to || !sensorMoved || !listenerMoved || sensorMoved->intersects(*listenerMoved)) {
        Scenario::screenshot(QStringLiteral("bench_link_agents_not_apart"));
        return failedAt("the agents are not apart after the drag");
    }
    const auto pace = [](int ms) {
        QThread::msleep(ms);
        QCoreApplication::processEvents();
    };
    X11TestInput::moveTo(int(from->center().x()), int(from->center().y()));
    pace(60);
    X11TestInput::press();
    pace(60);
    for (int i = 1; i <= 30; ++i) {
        const QPointF p = from->center() + (to->center() - from->center()) * i / 30;
        X11TestInput::moveTo(int(p.x()), int(p.y()));
        pace(i < 4 ? 60 : 25);
    }
    // A moment over the input, as a person's hand rests there (and the scenarios' drags do).
    for (int i = 0; i < 4; ++i) {
        X11TestInput::moveTo(int(to->center().x()) + (i % 2), int(to->center().y()));
        pace(50);
    }
    QElapsedTimer timer;
    X11TestInput::release();
    timer.start();
    const double ms = untilHeard(sensor, listener, timer);
    if (ms < 0)
        Scenario::screenshot(QStringLiteral("bench_link_not_heard"));
    return ms < 0 ? failedAt("no value reached the listener after the link was drawn") : ms;
}

double libraryMappingMs(int run)
{
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    const std::string sensorName = "sensor" + std::to_string(run);
    ruvidevi_test::ChildProcess sensor, listener;
    if (!startPeer(sensor, sensorName, port, "output value int")
        || !startPeer(listener, "listener" + std::to_string(run), port, "input in int"))
        return -1;
    // Each has met the other (its definition known) before the mapping is asked, and as long ago
    // as the agents of the drawn link had (the editor's start).
    if (listener.findLine("^DEFINITION " + sensorName).empty())
        return -1;
    QThread::msleep(3000);
    QElapsedTimer timer;
    timer.start();
    listener.writeLine("map in " + sensorName + " value");
    return untilHeard(sensor, listener, timer);
}

// The median of three runs of a measure that gives -1 when it fails (then -1).
double medianOfThree(const std::function<double(int)>& measure)
{
    std::vector<double> values;
    for (int run = 0; run < 3; ++run) {
        const double ms = measure(run);
        if (ms < 0)
            return -1;
        values.push_back(ms);
    }
    std::sort(values.begin(), values.end());
    return values[1];
}
#endif

// One class of agents; agent i maps its input to the output of agent i + 1 in a ring, every agent
// at the view's root on a 40 x 25 grid.
QByteArray thousandInstances()
{
    const int count = 1000;
    const QJsonObject definition{{"inputs", QJsonArray({QJsonObject{{"name", "in"}, {"type", "DOUBLE"}}})},
                                 {"outputs", QJsonArray({QJsonObject{{"name", "out"}, {"type", "DOUBLE"}}})}};
    QJsonArray children, mappings;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("pump_%1").arg(i);
        children.append(QJsonObject{{"uuid", QStringLiteral("pump-%1").arg(i)}, {"class", "class-pump"},
                                    {"name", name}, {"x", (i % 40) * 260}, {"y", (i / 40) * 220},
                                    {"width", 200}, {"height", 160}, {"z", i * 0.001},
                                    {"simulationTime", 5000}, {"agent", QJsonObject()}});
        mappings.append(QJsonObject{{"from", name}, {"fromInput", "in"},
                                    {"to", QStringLiteral("pump_%1").arg((i + 1) % count)}, {"toOutput", "out"}});
    }
    const QJsonObject document{
        {"extensions", QJsonObject()},
        {"library", QJsonObject{{"classes", QJsonArray({QJsonObject{{"uuid", "class-pump"}, {"plugin", "ruvidevi_class"},
                                                                    {"className", "Pump"}, {"package", ""},
                                                                    {"definition", definition}}})}}},
        {"systemViews", QJsonArray({QJsonObject{{"name", "Plant"}, {"children", children},
                                                {"links", QJsonObject{{"mappings", mappings}}}}})}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// `count` agents of ten classes (five inputs, five outputs), 40 to a row; agent i maps in_0 and
// in_1 to out_0 and out_1 of agent i + 1 (the last one to the first; none for a single agent).
QByteArray agentsDocument(int count)
{
    QJsonArray ioIn, ioOut;
    for (int i = 0; i < 5; ++i) {
        ioIn.append(QJsonObject{{"name", QStringLiteral("in_%1").arg(i)}, {"type", "DOUBLE"}});
        ioOut.append(QJsonObject{{"name", QStringLiteral("out_%1").arg(i)}, {"type", "DOUBLE"}});
    }
    QJsonArray classes;
    for (int c = 0; c < 10; ++c)
        classes.append(QJsonObject{{"uuid", QStringLiteral("class-%1").arg(c)}, {"plugin", "ruvidevi_class"},
                                   {"className", QStringLiteral("Machine%1").arg(c)}, {"package", "plant"},
                                   {"definition", QJsonObject{{"inputs", ioIn}, {"outputs", ioOut}}}});
    QJsonArray children, mappings;
    for (int i = 0; i < count; ++i) {
        children.append(QJsonObject{{"uuid", QStringLiteral("agent-%1").arg(i)},
                                    {"class", QStringLiteral("class-%1").arg(i % 10)},
                                    {"name", QStringLiteral("machine_%1").arg(i)}, {"x", (i % 40) * 260},
                                    {"y", (i / 40) * 240}, {"width", 200}, {"height", 180},
                                    {"simulationTime", 5000}, {"agent", QJsonObject()}});
        for (int k = 0; count > 1 && k < 2; ++k)
            mappings.append(QJsonObject{{"from", QStringLiteral("machine_%1").arg(i)},
                                        {"fromInput", QStringLiteral("in_%1").arg(k)},
                                        {"to", QStringLiteral("machine_%1").arg((i + 1) % count)},
                                        {"toOutput", QStringLiteral("out_%1").arg(k)}});
    }
    const QJsonObject document{
        {"extensions", QJsonObject()},
        {"library", QJsonObject{{"classes", classes}}},
        {"systemViews", QJsonArray({QJsonObject{{"name", "Plant"}, {"children", children},
                                                {"links", QJsonObject{{"mappings", mappings}}}}})}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// A "Vm..." figure of /proc/<pid>/status in KB, or -1.
qint64 statusKb(qint64 pid, const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// `environment` with its home (settings, data, QML disk cache) in `home`.
QProcessEnvironment withHome(QProcessEnvironment environment, const QString& home)
{
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    return environment;
}

// Peak resident sizes (KB) of an editor run: until the document was shown (before the editor grabs
// its window: the editor prints "Shown" then; -1 from an editor that does not) and over the whole
// run, grab included.
struct EditorPeaks
{
    qint64 shown = -1;
    qint64 grabbed = -1;
};

// The peaks of the editor started on `document` until it has written its grab of the shown
// document and quit; `grabbed` -1 when it failed.
EditorPeaks editorPeaksKb(const QString& editor, const QString& libraries, const QString& document,
                          const QString& screenshot, const QString& home)
{
    QProcessEnvironment environment = withHome(QProcessEnvironment::systemEnvironment(), home);
    environment.insert(QStringLiteral("ARBELO_SCREENSHOT"), screenshot);
    if (!libraries.isEmpty())
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(editor, {document});
    EditorPeaks peaks;
    if (!process.waitForStarted(10000))
        return peaks;
    const qint64 pid = process.processId();
    qint64 peak = -1;
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 180000) {
        peak = std::max(peak, statusKb(pid, "VmHWM:"));
        while (process.canReadLine()) {
            if (process.readLine().startsWith("Shown") && peaks.shown < 0) {
                // (The editor grabs its window a moment after it prints the line.)
                peaks.shown = std::max(peak, statusKb(pid, "VmHWM:"));
                peak = std::max(peak, peaks.shown);
            }
        }
        process.waitForReadyRead(20);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && QFile::exists(screenshot))
        peaks.grabbed = peak;
    return peaks;
}

// The editor's memory on the two documents, printed; false when a run failed.
bool reportMemory(const char* label, const QString& editor, const QString& libraries, const QString& one,
                  const QString& full, int instances, const QString& shots, QTemporaryDir& home)
{
    const QString tag = QString::fromLatin1(label).section(' ', 0, 0);
    const auto shot = [&](const char* name) {
        return (shots.isEmpty() ? home.path() : shots) + QStringLiteral("/memory_%1_%2.png").arg(tag, QLatin1String(name));
    };
    QTemporaryDir oneHome, fullHome;
    const EditorPeaks oneKb = editorPeaksKb(editor, libraries, one, shot("one"), oneHome.path());
    const EditorPeaks fullKb = editorPeaksKb(editor, libraries, full, shot("instances"), fullHome.path());
    if (oneKb.grabbed < 0 || fullKb.grabbed < 0) {
        std::printf("%s: the editor did not show the document and quit\n", label);
        return false;
    }
    const int further = std::max(1, instances - 1);
    std::printf("%s: peak memory (VmHWM) with one instance shown %.1f MB (goal 250 MB), with %d instances fitted "
                "in view %.1f MB: %.0f KB per further shown instance (goal 50 KB)\n",
                label, double(oneKb.grabbed) / 1024, instances, double(fullKb.grabbed) / 1024,
                double(fullKb.grabbed - oneKb.grabbed) / further);
    if (oneKb.shown >= 0 && fullKb.shown >= 0)
        std::printf("%s: the same once shown, before the window is grabbed: %.1f MB and %.1f MB: %.0f KB per further "
                    "shown instance\n",
                    label, double(oneKb.shown) / 1024, double(fullKb.shown) / 1024,
                    double(fullKb.shown - oneKb.shown) / further);
    std::fflush(stdout);
    return true;
}

// The floor's peak resident size (KB) at its first frame, as it prints it, or -1.
qint64 floorPeakKb(const QString& home)
{
    QProcess floor;
    floor.setProcessEnvironment(withHome(QProcessEnvironment::systemEnvironment(), home));
    floor.setStandardErrorFile(QProcess::nullDevice());
    floor.start(QStringLiteral(ARBELO_FLOOR_PATH), {});
    if (!floor.waitForFinished(60000)) {
        floor.kill();
        floor.waitForFinished();
        return -1;
    }
    for (const QByteArray& line : floor.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Peak memory:"))
            return line.mid(12).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Wall time from starting the editor (this build's, or another program) to the line it prints, or
// -1 when it does not print it within a minute.
double editorRunMs(const QStringList& arguments, const QProcessEnvironment& environment, const QByteArray& line,
                   const QString& program = QStringLiteral(ARBELO_PATH))
{
    QProcess editor;
    editor.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    editor.start(program, arguments);
    bool seen = false;
    while (!seen && (editor.state() != QProcess::NotRunning || editor.bytesAvailable() > 0)) {
        if (editor.canReadLine())
            seen = editor.readLine().startsWith(line);
        else
            editor.waitForReadyRead(50);
        if (timer.elapsed() > 60000)
            break;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!editor.waitForFinished(20000))
        editor.kill();
    editor.waitForFinished();
    return seen ? ms : -1;
}

// A program whose start is measured, and its environment.
struct Starter
{
    const char* label;
    QString program;
    QProcessEnvironment environment;
};

// For each program, the median of seven starts until it prints `line`, the programs taking turns
// after one untimed start of each, with the range of the seven printed; -1 for a program that
// failed a start. With `coldCache` every start finds an empty QML disk cache (as the first start
// after an install does).
std::vector<double> medianStartsMs(const QList<Starter>& programs, const QStringList& arguments, const QByteArray& line,
                                   bool coldCache)
{
    constexpr int runs = 7;
    std::vector<std::vector<double>> times(programs.size());
    for (int run = -1; run < runs; ++run) {
        for (qsizetype i = 0; i < programs.size(); ++i) {
            QProcessEnvironment environment = programs.at(i).environment;
            QTemporaryDir cache;
            if (coldCache)
                environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
            const double ms = editorRunMs(arguments, environment, line, programs.at(i).program);
            if (run >= 0)
                times[i].push_back(ms);
        }
    }
    std::vector<double> medians;
    for (qsizetype i = 0; i < programs.size(); ++i) {
        std::vector<double>& values = times[i];
        std::sort(values.begin(), values.end());
        medians.push_back(values.front() < 0 ? -1 : values[values.size() / 2]);
        if (values.front() >= 0)
            std::printf("  %s: %d starts from %.0f to %.0f ms\n", programs.at(i).label, runs, values.front(), values.back());
    }
    return medians;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef ARBELO_BENCH_LINK
    // (The editor's windows are handled as on a desktop.)
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        Scenario::WindowManager::start();
#endif
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    ArbeloApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RuvideviBench"));
    QCoreApplication::setApplicationName(QStringLiteral("ArbeloBench"));
    // "link": the drawn-link measure alone.
    const QStringList arguments = QCoreApplication::arguments();
    const bool linkOnly = arguments.contains(QStringLiteral("link"));
    if (arguments.contains(QStringLiteral("memory"))) {
        const auto option = [&arguments](const char* name) {
            const qsizetype at = arguments.indexOf(QLatin1String(name));
            return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
        };
        const int instances = std::max(1, option("--instances").isEmpty() ? 1000 : option("--instances").toInt());
        const QString one = home.filePath(QStringLiteral("one.ombsystem"));
        const QString full = home.filePath(QStringLiteral("instances.ombsystem"));
        for (const auto& [path, count] : {std::pair{one, 1}, std::pair{full, instances}}) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(agentsDocument(count)) < 0)
                return 1;
        }
        bool ok = true;
        if (!option("--baseline").isEmpty())
            ok = reportMemory("baseline editor", option("--baseline"), option("--baseline-libs"), one, full,
                              instances, option("--shots"), home);
        ok = reportMemory("this editor", QStringLiteral(ARBELO_PATH), QString(), one, full, instances,
                          option("--shots"), home) && ok;
        QTemporaryDir floorHome;
        const qint64 floorKb = floorPeakKb(floorHome.path());
        if (floorKb < 0)
            std::printf("minimal Qt Quick program (floor): did not show its window\n");
        else
            std::printf("minimal Qt Quick program (floor): peak memory (VmHWM) at its first frame %.1f MB\n",
                        double(floorKb) / 1024);
        return ok && floorKb >= 0 ? 0 : 1;
    }

    const QString big = home.filePath(QStringLiteral("thousand.ombsystem"));
    {
        QFile file(big);
        if (!file.open(QIODevice::WriteOnly) || file.write(thousandInstances()) < 0)
            return 1;
    }
    const QString example = QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ARBELO_FIRST_FRAME_EXIT"), QStringLiteral("1"));
    // ARBELO_BENCH_BASELINE=<another build's Arbelo>: its start on the example document is measured
    // in the same run, beside this build's, the runs of the two alternating; each program has a home
    // of its own (its settings and its QML disk cache).
    const QString baseline = qEnvironmentVariable("ARBELO_BENCH_BASELINE");
    QTemporaryDir baselineHome, floorHome;
    QList<Starter> editors;
    if (!baseline.isEmpty()) {
        QProcessEnvironment baselineEnvironment = withHome(environment, baselineHome.path());
        if (!qEnvironmentVariableIsEmpty("ARBELO_BENCH_BASELINE_LIBS"))
            baselineEnvironment.insert(QStringLiteral("LD_LIBRARY_PATH"), qEnvironmentVariable("ARBELO_BENCH_BASELINE_LIBS"));
        editors.append({"baseline editor", baseline, baselineEnvironment});
    }
    editors.append({"this editor", QStringLiteral(ARBELO_PATH), environment});
    if (!linkOnly) {
        const auto report = [](const char* what, const QList<Starter>& programs, const QStringList& arguments,
                               bool coldCache) {
            const std::vector<double> medians = medianStartsMs(programs, arguments, "First frame", coldCache);
            for (qsizetype i = 0; i < programs.size(); ++i)
                zkReport(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(programs.at(i).label))),
                         medians.at(i));
            return medians;
        };
        // The floor takes its turns with the editors, so that each start meets the same machine.
        const QList<Starter> withFloor = QList<Starter>(editors) << Starter{"minimal Qt Quick program (floor)",
                                                                           QStringLiteral(ARBELO_FLOOR_PATH),
                                                                           withHome(environment, floorHome.path())};
        const std::vector<double> starts =
            report("start to first frame, example document", withFloor, {example}, false);
        const double floorMs = starts.back();
        for (qsizetype i = 0; i < editors.size(); ++i) {
            if (starts.at(i) > 0 && floorMs > 0)
                std::printf("%s: %.2f times the floor (goal within 2.5)\n", editors.at(i).label, starts.at(i) / floorMs);
        }
        report("first start (no QML disk cache yet), example document", editors, {example}, true);
        report("start to first frame, 1,000-instance document (goal < 3 s)", editors, {big}, false);
        zkReport("start to --version answered (program and libraries loaded, no window)",
                 medianStartsMs({editors.constLast()}, {QStringLiteral("--version")}, "Ruvidevi", false).front());
    }

#ifdef ARBELO_BENCH_LINK
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && X11TestInput::open()) {
        zkReport("link drawn in the editor (button released) to the first value at the input",
                 medianOfThree(linkDrawnMs));
        zkReport("the library's own mapping (mapping command) to the first value", medianOfThree(libraryMappingMs));
    } else {
        std::printf("link drawn to first value: skipped (no X server with the test extension)\n");
    }
#endif
    if (linkOnly)
        return 0;

    Arbelo* arbelo = Arbelo::instance();
    bool opened = true;
    // (A refused open is told in the window's popups.)
    QString openError;
    QObject::connect(arbelo, &Arbelo::openFileErrorPopup, arbelo,
                     [&](const QString& title, const QString& text) { openError = title + QStringLiteral(": ") + text; });
    QObject::connect(arbelo, &Arbelo::openDetailedFileErrorPopup, arbelo,
                     [&](const QString& title, const QString& error) { openError = title + QStringLiteral(": ") + error; });
    zkReport("opening the 1,000-instance document in the editor (goal < 2 s)",
             zkMedianMs(5, [&] { opened = arbelo->openFileAtOnce(big) && opened; }));
    zkReport("reading and parsing that file alone", zkMedianMs(5, [&] {
                 QFile file(big);
                 if (file.open(QIODevice::ReadOnly))
                     (void)QJsonDocument::fromJson(file.readAll());
             }));
    // Instances whose class type no loaded plug-in provides are left out by the reader.
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    std::printf("instances in the opened view: %lld of 1000\n",
                view ? static_cast<long long>(view->rootInstance()->instances().size()) : 0LL);
    if (!opened)
        std::fprintf(stderr, "The document could not be opened: %s\n", qPrintable(openError));
    arbelo->clear();
    return opened ? 0 : 1;
}
