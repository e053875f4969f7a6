#include "scenario_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "end_with_test.h"
#include "ruvidevi.h"
#include "scenario_window_manager.h"
#include "x11_test_input.h"

namespace Scenario {

namespace {
// Every editor of this run of the test program carries this variable with the run's own value, and
// so does every program that an editor starts: its agents are detached processes, which outlive
// the editor (and the test) unless someone ends them.
const QString RUN_VARIABLE = QStringLiteral("RUVIDEVI_SCENARIO_RUN");

const QByteArray& runMark()
{
    static const QByteArray mark = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return mark;
}

// The processes whose environment holds this run's mark (never the test program itself).
std::vector<pid_t> processesOfThisRun()
{
    const QByteArray entry = RUN_VARIABLE.toLatin1() + '=' + runMark();
    std::vector<pid_t> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        bool isPid = false;
        const pid_t pid = pid_t(name.toLongLong(&isPid));
        if (!isPid || pid == ::getpid())
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(name));
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(entry))
            pids.push_back(pid);
    }
    return pids;
}

// Ends what the editors of the test started and left running: asked to end (SIGTERM), then
// killed when they are still there after a while.
void endProcessesOfThisRun()
{
    std::vector<pid_t> left = processesOfThisRun();
    for (pid_t pid : left)
        ::kill(pid, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    while (!left.empty() && timer.elapsed() < 10000) {
        QThread::msleep(50);
        left = processesOfThisRun();
    }
    for (pid_t pid : left)
        ::kill(pid, SIGKILL);
}

// At the end of each test (its editors already gone), whatever they started goes too.
class EndEditorsProgramsAtTestEnd : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo&) override { endProcessesOfThisRun(); }
};
[[maybe_unused]] const bool endEditorsProgramsRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new EndEditorsProgramsAtTestEnd);
    return true;
}();
} // namespace

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (true) {
        if (condition())
            return true;
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

QString settingsFile(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("config/Tessmark io/Ruvidevi Arbelo.conf"));
}

QString outputDir()
{
    const QString dir = QStringLiteral(ARBELO_SCENARIOS_OUTPUT_DIR);
    QDir().mkpath(dir);
    return dir;
}

namespace {
// The pace of a person's hand: the time between two input events.
void pause(int ms = 15)
{
    QThread::msleep(ms);
    QCoreApplication::processEvents();
}
} // namespace

Editor::Editor(const QStringList& arguments, unsigned port, const QString& home, bool multisampled)
    : _homePath(home.isEmpty() ? _home.path() : home)
{
    const QDir folder(_homePath);
    // The editors draw without multisampling, as for a user who chose no anti-aliasing in the
    // preferences: under Xvfb the software renderer draws every multisampled pixel four times on
    // the processor, two fifths of a scenario's processor time. A home whose settings already
    // choose an anti-aliasing keeps it.
    if (!multisampled) {
        QSettings settings(settingsFile(_homePath), QSettings::IniFormat);
        const QString key = QStringLiteral("graphics/antialiasingSamples");
        if (!settings.contains(key))
            settings.setValue(key, 1); // one sample a pixel: none
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), _homePath);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), _homePath);
    env.remove(QStringLiteral("ARBELO_RESTARTED"));
    env.insert(RUN_VARIABLE, QString::fromLatin1(runMark()));
    _probeName = folder.filePath(QStringLiteral("probe.socket"));
    env.insert(QStringLiteral("ARBELO_TEST_PROBE"), _probeName);
    _process.setProcessEnvironment(env);
    _process.setProcessChannelMode(QProcess::MergedChannels);
    // (Appended: the log of an editor that ran in the same home before stays.)
    _process.setStandardOutputFile(folder.filePath(QStringLiteral("arbelo.log")), QIODevice::Append);
    // A crashed or killed test leaves no editor behind (what the editor starts, the test launcher
    // ends).
    _process.setChildProcessModifier(ruvidevi_test::EndWithTest());
    QStringList all;
    if (port != 0)
        all << QStringLiteral("-d") << QStringLiteral("lo") << QStringLiteral("-p") << QString::number(port);
    all << arguments;
    _process.start(QStringLiteral(ARBELO_PATH), all);
    _process.waitForStarted(10000);
}

Editor::~Editor()
{
    _socket.abort();
    if (_process.state() != QProcess::NotRunning) {
        _process.terminate();
        if (!_process.waitForFinished(15000)) {
            _process.kill();
            _process.waitForFinished(5000);
        }
    }
    // The log stays beside the pictures for whoever reads a failure, named after the test that
    // ran the editor (the shares of a program run side by side).
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString kept = outputDir()
        + QStringLiteral("/last_arbelo_%1.log").arg(QString::fromLatin1(test ? test->name() : "outside_a_test"));
    QFile::remove(kept);
    QFile::copy(QDir(_homePath).filePath(QStringLiteral("arbelo.log")), kept);
}

QString Editor::log() const
{
    QFile file(QDir(_homePath).filePath(QStringLiteral("arbelo.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString Editor::logFile() const
{
    QFile file(QDir(_homePath).filePath(QStringLiteral("Documents/Ruvidevi/logs/Ruvidevi Arbelo_v4.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

bool Editor::waitReady(int timeoutMs)
{
    return waitUntil([this] { return running() && rect(QStringLiteral("workspace")).has_value(); }, timeoutMs);
}

QByteArray Editor::ask(const QString& request)
{
    if (_socket.state() != QLocalSocket::ConnectedState) {
        _socket.abort();
        _socket.connectToServer(_probeName);
        if (!_socket.waitForConnected(2000))
            return {};
    }
    // One answer a line, in the order of the requests.
    _socket.readAll();
    _socket.write(request.toUtf8() + '\n');
    _socket.flush();
    QElapsedTimer timer;
    timer.start();
    while (!_socket.canReadLine()) {
        if (timer.elapsed() > 10000 || !_socket.waitForReadyRead(500)) {
            if (timer.elapsed() > 10000 || _socket.state() != QLocalSocket::ConnectedState) {
                // An answer that comes later would be read as the next request's: the connection
                // goes, and the next request makes a new one.
                _socket.abort();
                return {};
            }
        }
    }
    return _socket.readLine().trimmed();
}

std::optional<QRectF> Editor::rect(const QString& path)
{
    const QList<QByteArray> parts = ask(QStringLiteral("rect ") + path).split(' ');
    if (parts.size() != 4)
        return std::nullopt;
    const QRectF r(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble());
    if (r.width() <= 0 || r.height() <= 0)
        return std::nullopt;
    return r;
}

std::optional<QRectF> Editor::waitRect(const QString& path, int timeoutMs)
{
    // Found, and in the same place twice in a row (layouts and loaders settle first).
    std::optional<QRectF> found;
    std::optional<QRectF> previous;
    waitUntil([&] {
        found = rect(path);
        const bool settled = found && previous && *found == *previous;
        previous = found;
        return settled;
    }, timeoutMs);
    return found && previous && *found == *previous ? found : std::nullopt;
}

QString Editor::prop(const QString& path, const QString& property)
{
    // The probe escapes backslashes and line breaks (one answer a line).
    const QString escaped = QString::fromUtf8(ask(QStringLiteral("prop %1 %2").arg(path, property)));
    QString text;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != QLatin1Char('\\') || i + 1 == escaped.size()) {
            text += escaped[i];
            continue;
        }
        const QChar next = escaped[++i];
        text += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next == QLatin1Char('r') ? QChar(QLatin1Char('\r')) : next;
    }
    return text;
}

QStringList Editor::names(const QString& prefix)
{
    const QString answer = QString::fromUtf8(ask(QStringLiteral("names ") + prefix));
    return answer.isEmpty() ? QStringList() : answer.split(QLatin1Char('|'));
}

std::optional<QPointF> Editor::pointerOn(const QString& path, int timeoutMs, int settleMs)
{
    const auto r = waitRect(path, timeoutMs);
    if (!r)
        return std::nullopt;
    const QPointF c = r->center();
    X11TestInput::moveTo(int(c.x()), int(c.y()));
    pause(settleMs);
    // A click in a window that is not the active one makes it active and goes no further: a person
    // clicks there again, and so does the test. A window that has just become active is looked at
    // a moment first.
    if (!WindowManager::pointIsInFocusedWindow(int(c.x()), int(c.y()))) {
        X11TestInput::press();
        pause(40);
        X11TestInput::release();
        pause(300);
    }
    while (WindowManager::msSinceFocusMoved() < 400)
        pause(50);
    return c;
}

bool Editor::click(const QString& path, int timeoutMs)
{
    if (!pointerOn(path, timeoutMs, 40))
        return false;
    X11TestInput::press();
    pause(40);
    X11TestInput::release();
    pause(40);
    return true;
}

bool Editor::doubleClick(const QString& path, int timeoutMs)
{
    if (!pointerOn(path, timeoutMs, 40))
        return false;
    for (int i = 0; i < 2; ++i) {
        X11TestInput::press();
        pause(30);
        X11TestInput::release();
        pause(30);
    }
    return true;
}

bool Editor::drag(const QString& from, const QPointF& to, int timeoutMs)
{
    const auto pressed = pointerOn(from, timeoutMs, 60);
    if (!pressed)
        return false;
    const QPointF start = *pressed;
    X11TestInput::press();
    pause(60);
    // Past the drag distance first, then on to the target, then a moment over it.
    const int steps = 30;
    for (int i = 1; i <= steps; ++i) {
        const QPointF p = start + (to - start) * i / steps;
        X11TestInput::moveTo(int(p.x()), int(p.y()));
        pause(i < 4 ? 60 : 25);
    }
    for (int i = 0; i < 4; ++i) {
        X11TestInput::moveTo(int(to.x()) + (i % 2), int(to.y()));
        pause(50);
    }
    X11TestInput::release();
    pause(100);
    return true;
}

bool Editor::drag(const QString& from, const QString& to, int timeoutMs)
{
    const auto target = waitRect(to, timeoutMs);
    return target && drag(from, target->center(), timeoutMs);
}

bool Editor::menu(const QStringList& entries)
{
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = i == 0 ? QStringLiteral("menuBar/text=") + entries[i] : QStringLiteral("text=") + entries[i];
        // A menu that did not open under the click is clicked again, as a person does.
        if (i == 1 && !waitRect(path, 5000))
            click(QStringLiteral("menuBar/text=") + entries[0]);
        if (!click(path)) {
            // What the window showed instead, for whoever reads the failure.
            screenshot(QStringLiteral("last_menu_failure"));
            return false;
        }
    }
    // An entry that took the click closes its menu; one still shown on a busy machine (the click
    // came while the menu was still opening) is clicked again, as a person does.
    if (entries.size() > 1) {
        const QString last = QStringLiteral("text=") + entries.constLast();
        if (!waitUntil([&] { return !rect(last).has_value(); }, 2000))
            click(last);
    }
    return true;
}

bool Editor::openExtension(const QString& label)
{
    // The main window in front first (an extension's window may cover it), as a person brings it
    // from the desktop's task bar; a popup that did not open under the click is clicked again.
    if (!X11TestInput::raise(pid()))
        return false;
    pause(300);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!click(QStringLiteral("extensionsButton")))
            return false;
        if (waitRect(QStringLiteral("text=") + label, 5000))
            return click(QStringLiteral("text=") + label);
    }
    screenshot(QStringLiteral("last_extension_failure"));
    return false;
}

bool Editor::startAgent(const QString& name)
{
    return fromPalette(name, QStringLiteral("runButton"));
}

bool Editor::stopAgent(const QString& name)
{
    return fromPalette(name, QStringLiteral("stopButton"));
}

bool Editor::openAgentsTab(const QString& name)
{
    // The main window in front (an extension's window may lie over it), past the moment after its
    // activation when a click only activates it.
    if (!X11TestInput::raise(pid()))
        return false;
    pause(600);
    return doubleClick(QStringLiteral("instance_%1/instanceView").arg(name))
        && click(QStringLiteral("palette_%1/tab_1").arg(name));
}

bool Editor::closePalette(const QString& name)
{
    const QString palette = QStringLiteral("palette_") + name;
    return click(palette + QStringLiteral("/tab_0")) && click(palette + QStringLiteral("/closeButton"))
        && waitUntil([&] { return !rect(palette).has_value(); }, 5000);
}

bool Editor::fromPalette(const QString& name, const QString& button)
{
    if (!openAgentsTab(name) || !click(QStringLiteral("palette_%1/").arg(name) + button)) {
        screenshot(QStringLiteral("last_palette_failure"));
        return false;
    }
    return closePalette(name);
}

bool Editor::answerFileDialog(const QString& path, int timeoutMs)
{
    const auto dialogOpen = [this] {
        const QByteArray answer = ask(QStringLiteral("modal"));
        return !answer.isEmpty() && answer != "none";
    };
    if (!waitUntil(dialogOpen, timeoutMs))
        return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        pause(150);
        X11TestInput::key(QStringLiteral("a"), {QStringLiteral("Control_L")});
        X11TestInput::type(path);
        pause(100);
        screenshot(QStringLiteral("last_file_dialog"));
        X11TestInput::key(QStringLiteral("Return"));
        if (waitUntil([&] { return !dialogOpen(); }, 3000))
            return true;
    }
    return false;
}

int Editor::waitExit(int timeoutMs)
{
    if (_process.state() != QProcess::NotRunning && !_process.waitForFinished(timeoutMs))
        return -1;
    return _process.exitStatus() == QProcess::NormalExit ? _process.exitCode() : -1;
}

QStringList instanceNames(Editor& editor)
{
    QStringList names;
    for (const QString& name : editor.names(QStringLiteral("instance_")))
        names << name.mid(9);
    names.removeAll(QString());
    names.removeAll(QStringLiteral("scenario_probe"));
    names.sort();
    return names;
}

std::vector<qint64> agentProcesses(const QString& name, unsigned port)
{
    std::vector<qint64> pids;
    // Only what this run's editors started: scenarios of other runs beside it (each in a network
    // namespace of its own) may run agents of the same name on the same port number.
    for (const pid_t candidate : processesOfThisRun()) {
        const qint64 pid = candidate;
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = file.readAll().split('\0');
        bool named = false, onPort = false;
        for (int i = 0; i + 1 < arguments.size(); ++i) {
            named = named || (arguments[i] == "--name" && arguments[i + 1] == name.toUtf8());
            onPort = onPort || (arguments[i] == "--port" && arguments[i + 1] == QByteArray::number(port));
        }
        if (named && onPort)
            pids.push_back(pid);
    }
    return pids;
}

void save(const QImage& image, const QString& name)
{
    image.save(outputDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QImage settledScreen(int timeoutMs)
{
    // Drawn once two grabs a few frames apart are the same (a frame being drawn, a list laid out or
    // a fade still running differ).
    QImage previous = X11TestInput::grabScreen();
    QImage image;
    waitUntil([&] {
        QThread::msleep(120);
        image = X11TestInput::grabScreen();
        const bool same = image == previous;
        previous = image;
        return same;
    }, timeoutMs);
    return image;
}

QImage screenshot(const QString& name)
{
    const QImage image = settledScreen();
    save(image, name);
    return image;
}

QImage crop(const QImage& screen, const QRectF& area)
{
    return screen.copy(area.toAlignedRect());
}

int pixelsUnlike(const QImage& image, QRgb colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) > tolerance || std::abs(qGreen(p) - qGreen(colour)) > tolerance
                || std::abs(qBlue(p) - qBlue(colour)) > tolerance)
                ++count;
        }
    }
    return count;
}

namespace {
void s_onAgentEvent(omb_agent_event_t event, const char* uuid, const char* name, const void* data, void* self)
{
    static_cast<ProbeAgent*>(self)->onEvent(int(event), uuid, name, static_cast<const char*>(data));
}

void s_onSeen(omb_io_type_t, const char*, omb_io_value_type_t type, void* value, size_t size, void* self)
{
    if (type == OMB_INTEGER_T && size == sizeof(int))
        static_cast<ProbeAgent*>(self)->onSeen(*static_cast<int*>(value));
}
} // namespace

ProbeAgent::ProbeAgent(unsigned port)
{
    omb_agent_set_name("scenario_probe");
    omb_input_create("seen", OMB_INTEGER_T, nullptr, 0);
    omb_observe_input("seen", s_onSeen, this);
    omb_output_create("feed", OMB_INTEGER_T, nullptr, 0);
    omb_observe_agent_events(s_onAgentEvent, this);
    omb_start_with_device("lo", port);
}

ProbeAgent::~ProbeAgent()
{
    omb_stop();
    // Its observers go with it: a probe agent made later in the process starts afresh instead of
    // calling this one's.
    omb_clear_context();
}

void ProbeAgent::onEvent(int event, const char* uuid, const char* name, const char* data)
{
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string agent = name ? name : "";
    switch (event) {
    case OMB_AGENT_ENTERED:
        _uuids[agent] = uuid ? uuid : "";
        _running[agent] = true;
        break;
    case OMB_AGENT_EXITED: _running[agent] = false; break;
    case OMB_AGENT_UPDATED_MAPPING: _mappings[agent] = data ? data : ""; break;
    default: break;
    }
}

void ProbeAgent::onSeen(int value)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _seen.push_back(value);
}

bool ProbeAgent::knows(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _uuids.count(name) > 0;
}

std::string ProbeAgent::uuidOf(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _uuids.find(name);
    return it == _uuids.end() ? std::string() : it->second;
}

bool ProbeAgent::running(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _running.find(name);
    return it != _running.end() && it->second;
}

std::string ProbeAgent::mappingOf(const std::string& name)
{
    if (name == "scenario_probe") {
        char* json = omb_mapping_json();
        const std::string mapping = json ? json : "";
        free(json);
        return mapping;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _mappings.find(name);
    return it == _mappings.end() ? std::string() : it->second;
}

std::vector<int> ProbeAgent::seenValues()
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _seen;
}

void ProbeAgent::feed(int value)
{
    omb_output_set_int("feed", value);
}

} // namespace Scenario
