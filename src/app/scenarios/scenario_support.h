#pragma once

// What the scenarios share: the real editor started as a process in the test's X server, found
// through its test probe (ARBELO_TEST_PROBE) and driven with real mouse and keyboard events; the
// screen written to PNG files in the output folder; a probe agent on the loopback network.
#include <QElapsedTimer>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Scenario {

// Runs the event loop and polls until `condition` holds or the time is over.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// The output folder of the scenarios' pictures and files.
QString outputDir();

// The editor's settings file in a home (under its XDG_CONFIG_HOME, "<home>/config").
QString settingsFile(const QString& home);

class Editor
{
public:
    // Starts the editor with `arguments`, in a private home (or in `home`, a folder the caller
    // keeps, where an editor ran before: its settings and crash marker), on the loopback network
    // `port` when it is not 0 (then "-d lo -p <port>" come first). What the editor starts (its
    // agents, detached, a copy of itself restarted after a crash) is ended when the test ends.
    // Its windows are drawn without multisampling, as for a user who chose no anti-aliasing,
    // unless the home's settings choose one or `multisampled` leaves the settings' default.
    explicit Editor(const QStringList& arguments, unsigned port = 0, const QString& home = QString(),
                    bool multisampled = false);
    ~Editor();

    bool running() const { return _process.state() == QProcess::Running; }
    // What the editor wrote on its standard output and error.
    QString log() const;
    // The log file of the editors of its home (a copy restarted after a crash, or for a restart,
    // writes only there).
    QString logFile() const;
    QString home() const { return _homePath; }
    qint64 pid() const { return _process.processId(); }
    // Whether the window answers and shows its workspace.
    bool waitReady(int timeoutMs = 60000);

    QByteArray ask(const QString& request);
    std::optional<QRectF> rect(const QString& path);
    std::optional<QRectF> waitRect(const QString& path, int timeoutMs = 15000);
    QString prop(const QString& path, const QString& property);
    QStringList names(const QString& prefix);

    // Real input at the centre of an item (false when it is not there in time).
    bool click(const QString& path, int timeoutMs = 15000);
    bool doubleClick(const QString& path, int timeoutMs = 15000);
    // Presses at the item `from` and releases at `to` (a point on the screen), moving in steps.
    bool drag(const QString& from, const QPointF& to, int timeoutMs = 15000);
    bool drag(const QString& from, const QString& to, int timeoutMs = 15000);
    // Opens the menu bar's menu `title` then clicks each entry in turn.
    bool menu(const QStringList& entries);
    // Opens the extension `label` from the sub-header's extensions button, as a person does: the
    // main window brought in front first.
    bool openExtension(const QString& label);
    // The agent of the instance `name` started (or stopped) as a person does it: the instance
    // opened with a double click, its AGENTS tab, RUN beside its command line (STOP beside its
    // running agent), then the palette closed from its INFO tab.
    bool startAgent(const QString& name);
    bool stopAgent(const QString& name);
    // The palette of the instance `name` opened on its AGENTS tab (the main window brought in front
    // first), and closed from its INFO tab (the AGENTS tab has close buttons of its own, beside the
    // command lines).
    bool openAgentsTab(const QString& name);
    bool closePalette(const QString& name);
    // Answers the platform's file dialog that the last action opens: the path typed over the
    // proposed name, then Return (typed again when the dialog only entered the folder).
    bool answerFileDialog(const QString& path, int timeoutMs = 20000);
    // Waits for the process to end; its exit code, or -1.
    int waitExit(int timeoutMs);

private:
    bool fromPalette(const QString& name, const QString& button);
    // Moves the pointer onto the centre of the item once it is there, waits `settleMs`, and first
    // makes the window there active with a click of its own when it is not; the point.
    std::optional<QPointF> pointerOn(const QString& path, int timeoutMs, int settleMs);

    QTemporaryDir _home;
    QString _homePath;
    QProcess _process;
    QString _probeName;
    QLocalSocket _socket;
};

// The names of the instances shown in the editor's view ("instance_<name>"), sorted, without the
// probe agent of the test (an agent found on the network).
QStringList instanceNames(Editor& editor);

// The processes of agents named `name` started on the loopback `port` (their command lines hold
// "--name <name>" and "--port <port>"), found in /proc.
std::vector<qint64> agentProcesses(const QString& name, unsigned port);

// The screen once it stays the same between two grabs (or the last grab when the time is over).
QImage settledScreen(int timeoutMs = 3000);
// Writes the settled screen into <output>/<name>.png and returns it.
QImage screenshot(const QString& name);
void save(const QImage& image, const QString& name);
// The part of an image inside a screen rectangle.
QImage crop(const QImage& screen, const QRectF& area);
// How many pixels of an image differ from a colour by more than `tolerance` in a channel.
int pixelsUnlike(const QImage& image, QRgb colour, int tolerance = 24);

// An agent of the test on the loopback network ("scenario_probe"): an integer output "feed" and
// an integer input "seen" (the editor shows the agent, and links drawn there map them), and what it hears of the other agents (names,
// uuids, mappings, whether they run).
class ProbeAgent
{
public:
    explicit ProbeAgent(unsigned port);
    ~ProbeAgent();

    bool knows(const std::string& name);
    std::string uuidOf(const std::string& name);
    bool running(const std::string& name);
    std::string mappingOf(const std::string& name);
    std::vector<int> seenValues();
    // Writes the probe's integer output "feed".
    void feed(int value);

    // Library callbacks.
    void onEvent(int event, const char* uuid, const char* name, const char* data);
    void onSeen(int value);

private:
    std::mutex _mutex;
    std::map<std::string, std::string> _uuids;
    std::map<std::string, bool> _running;
    std::map<std::string, std::string> _mappings;
    std::vector<int> _seen;
};

} // namespace Scenario
