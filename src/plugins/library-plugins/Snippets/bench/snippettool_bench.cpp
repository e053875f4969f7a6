// Figures of the snippet tool (not a test): a real agent (the library's publication test peer)
// writes N values a second on the loopback device of a network namespace of this program; the
// editor's agent takes them into a snippet tool whose item is on screen. The snippet's code runs
// on each value: it logs the value (the item's log follows) and writes its double to an output
// linked back to the agent's input. Every value is counted where it arrives (the snippet's input,
// its output, the agent's input: none may be lost) and the interval between the window's frames is
// measured against 16 ms. Beside it, in the same run, the same values into a snippet tool whose code
// only makes the input (no code runs per value).
//
//   snippettool_bench [--rate N] [--seconds S]    (as root, in an X server: scripts/bench.sh snippets)
#include <sched.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "arbeloframework.h"
#include "child_process.h"
#include "document/scriptpermission.h"
#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "loopback_ports.h"
#include "plugins/pluginmanager.h"
#include "ruvidevi.h"
#include "snippets.h"
#include "snippettool.h"
#include "systemview/instancerootitems.h"

namespace {

const char* const RUNNING = R"(let x = Omb.createInput("x", IOValueType.INTEGER);
let y = Omb.createOutput("y", IOValueType.INTEGER);
x.written.connect(function() {
    log("value", x.currentValue);
    y.write(x.currentValue * 2);
});
)";
const char* const INPUT_ONLY = R"(let x = Omb.createInput("x", IOValueType.INTEGER);
)";

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct Figures
{
    bool ran = false;
    long long sent = 0;
    long long intoSnippet = 0;
    long long outOfSnippet = 0;
    long long backAtAgent = 0;
    double seconds = 0;
    double scriptPerValueUs = 0;
    bool logShown = false;
    std::vector<double> frames;
    // Per frame, from the start of its synchronisation to its swap (the frame's own work).
    std::vector<double> frameWork;
};

// The agent and its IOs as the current view shows them.
struct Agent
{
    SystemViewClassInstance* instance = nullptr;
    SystemViewBaseIO* out = nullptr;
    SystemViewBaseIO* in = nullptr;
};

Figures run(const char* code, int rate, double seconds, ruvidevi_test::ChildProcess& peer, const Agent& agent,
            long long& nextValue)
{
    Figures figures;
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemView* view = handler->document()->currentSystemView();
    Snippet* snippet = handler->document()->library()->getSnippet(handler->createEmptySnippet(QStringLiteral("bench")));
    handler->updateSnippetCode(snippet, QString::fromLatin1(code));
    auto* plugin = new SnippetToolPlugin(view);
    auto* instance = qobject_cast<SystemViewToolInstance*>(view->createInstanceFromToolPlugin(
        plugin, QString(), false, QJsonObject{{Snippet::DATA_KEY_SNIPPET, snippet->uuid()}}));
    view->addInstance(instance);
    auto* tool = instance ? qobject_cast<SnippetToolController*>(instance->controller()) : nullptr;
    SystemViewIO* x = tool ? tool->getInput(QStringLiteral("x")) : nullptr;
    if (!x) {
        std::fprintf(stderr, "the snippet made no input\n");
        return figures;
    }
    auto* y = tool ? qobject_cast<SystemViewIO*>(tool->getOutput(QStringLiteral("y"), false)) : nullptr;
    view->createLink(agent.instance, agent.out, instance, x);
    if (y)
        view->createLink(instance, y, agent.instance, agent.in);

    QQuickView window;
    ArbeloFramework::instance()->init(window.engine());
    QQmlComponent loaders(window.engine());
    loaders.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0\nQtObject { Component.onCompleted: { "
                    "ArbeloTheme.load(); ArbeloFont.load(); OmbarbeloFont.load(); OmbsystemFont.load(); OmbtoolsFont.load(); "
                    "ArbeloUISketchFontLoaders.load() } }",
                    QUrl(QStringLiteral("file:///snippettool_bench_fonts.qml")));
    if (QObject* loaded = loaders.create())
        loaded->setParent(&window);
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.resize(400, 300);
    window.setColor(QColor(30, 32, 36));
    window.setInitialProperties({{QStringLiteral("instance"), QVariant::fromValue<QObject*>(instance)}});
    window.setSource(plugin->systemViewItemUrl());
    if (window.status() != QQuickView::Ready) {
        std::fprintf(stderr, "the snippet's item did not load: %s\n", qPrintable(window.errors().value(0).toString()));
        return figures;
    }
    if (auto* root = qobject_cast<BaseInstanceViewRootItem*>(window.rootObject()))
        root->updateInstance(instance);
    // A dot moved by an animation of the GUI thread keeps the window drawing every frame, as a busy
    // editor window does: the interval between frames then says whether the GUI thread keeps up.
    QQmlComponent ticking(window.engine());
    ticking.setData("import QtQuick\nRectangle { width: 4; height: 4; y: 2; color: '#80ffffff'\n"
                    "NumberAnimation on x { from: 2; to: 40; duration: 1000; loops: Animation.Infinite } }",
                    QUrl(QStringLiteral("file:///snippettool_bench_ticking.qml")));
    if (auto* dot = qobject_cast<QQuickItem*>(ticking.create())) {
        dot->setParent(&window);
        dot->setParentItem(window.contentItem());
    }
    window.show();

    const QMetaObject::Connection countedIn =
        QObject::connect(x, &SystemViewBaseIO::written, [&figures] { ++figures.intoSnippet; });
    const QMetaObject::Connection countedOut =
        y ? QObject::connect(y, &SystemViewBaseIO::written, [&figures] { ++figures.outOfSnippet; })
          : QMetaObject::Connection();
    const size_t peerLinesBefore = peer.lineCount();
    QElapsedTimer clock;
    QElapsedTimer frameClock;
    QTimer feed;
    QElapsedTimer frameWorkClock;
    // Direct: with the threaded render loop both come from the render thread.
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window, [&] { frameWorkClock.start(); }, Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            if (!feed.isActive())
                return;
            if (frameClock.isValid())
                figures.frames.push_back(double(frameClock.nsecsElapsed()) / 1e6);
            frameClock.restart();
            if (frameWorkClock.isValid())
                figures.frameWork.push_back(double(frameWorkClock.nsecsElapsed()) / 1e6);
        },
        Qt::DirectConnection);
    const long long total = (long long)(rate * seconds);
    QEventLoop loop;
    feed.setTimerType(Qt::PreciseTimer);
    feed.setInterval(1);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        // Every value due by now is asked of the agent (which reads its commands every 20 ms).
        const long long due = std::min(total, clock.nsecsElapsed() * rate / 1000000000);
        while (figures.sent < due) {
            peer.writeLine("write " + std::to_string(nextValue++));
            ++figures.sent;
        }
        if (figures.sent >= total)
            loop.quit();
    });
    QTimer::singleShot(500, [&] {
        clock.start();
        feed.start();
    });
    loop.exec();
    feed.stop();
    figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    // The last values on their way.
    waitFor([&] { return figures.intoSnippet >= figures.sent && (!y || figures.outOfSnippet >= figures.sent); }, 5000);
    if (y)
        waitFor([&] { return peer.count("^INPUT pub in ") >= size_t(figures.sent); }, 5000);
    for (const std::string& line : peer.linesFrom(peerLinesBefore))
        figures.backAtAgent += line.rfind("INPUT pub in ", 0) == 0 ? 1 : 0;
    // What the code costs per value, measured on the GUI thread: the same writes without the agent
    // (its link taken away first), not counted.
    QObject::disconnect(countedIn);
    QObject::disconnect(countedOut);
    for (SystemViewLink* link : view->getLinksForInstance(instance))
        view->deleteLink(link);
    QElapsedTimer work;
    work.start();
    const int local = 2000;
    for (int k = 0; k < local; ++k)
        x->write(k, SystemViewBaseIO::NO_TIMESTAMP);
    figures.scriptPerValueUs = double(work.nsecsElapsed()) / 1e3 / local;
    QCoreApplication::processEvents();
    const QQuickItem* list = window.rootObject()->findChild<QQuickItem*>(QStringLiteral("snippetLogList"));
    figures.logShown = list && list->property("count").toInt() > 0;
    figures.ran = true;
    window.close();
    handler->deleteLinksAndInstances(view->getLinksForInstance(instance), {instance});
    return figures;
}

void print(const char* what, const Figures& figures, int rate, bool withOutput)
{
    if (!figures.ran) {
        std::printf("%-30s did not run\n", what);
        return;
    }
    std::printf("%-30s sent %6lld  into the snippet %6lld (lost %lld)", what, figures.sent, figures.intoSnippet,
                figures.sent - figures.intoSnippet);
    if (withOutput)
        std::printf("  out %6lld (lost %lld)  back at the agent %6lld (lost %lld)", figures.outOfSnippet,
                    figures.sent - figures.outOfSnippet, figures.backAtAgent, figures.sent - figures.backAtAgent);
    std::printf("  %6.0f values/s (asked %d)\n", double(figures.sent) / figures.seconds, rate);
    std::printf("%-30s frames %5zu  interval median %6.2f ms  p95 %6.2f ms  max %7.2f ms  (goal: median under 16 ms)\n",
                "", figures.frames.size(), percentile(figures.frames, 0.5), percentile(figures.frames, 0.95),
                percentile(figures.frames, 1.0));
    std::printf("%-30s frame work (synchronisation to swap) median %6.2f ms  p95 %6.2f ms\n", "",
                percentile(figures.frameWork, 0.5), percentile(figures.frameWork, 0.95));
    std::printf("%-30s per value on the GUI thread (input written, code run) %6.1f us%s\n", "", figures.scriptPerValueUs,
                withOutput ? (figures.logShown ? ", log shown" : ", LOG NOT SHOWN") : "");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The built-in plug-ins, as the editor loads them (the library's types come from them).
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    int rate = 1000;
    double seconds = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--rate")
            rate = std::max(1, std::atoi(argv[++i]));
        else if (std::string(argv[i]) == "--seconds")
            seconds = std::max(1.0, std::atof(argv[++i]));
    }
    // The X connection is open: the rest runs in a network of its own, loopback only.
    if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) {
        std::fprintf(stderr, "a network namespace of its own needs root (unshare)\n");
        return 1;
    }
    // The framework's modules set up (the document handler follows the network), as the editor
    // does before its first window.
    QQmlEngine engine;
    ArbeloFramework::instance()->init(&engine);
    Snippets::registerQmlTypesAndSyntax();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    // The bridge observes the library before the editor's agent starts.
    RuvideviInterface::instance();
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    configuration->setisBrokerActivated(false);
    configuration->setisRuvideviSecurityActivated(false);
    configuration->setcurrentNetworkDevice(QStringLiteral("lo"));
    configuration->setcurrentPort(port);
    // One document for both runs, shown before the agent comes: the view shows the agent.
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument* document = handler->createEmptySystemDocument();
    ScriptPermission::setAllowed(document, true);
    handler->setdocument(document);
    if (configuration->connectToRuvidevi() != OMB_SUCCESS) {
        std::fprintf(stderr, "the editor's agent did not start\n");
        return 1;
    }
    ruvidevi_test::ChildProcess peer;
    peer.start(PUBLICATION_PEER_PATH, {"pub", "lo", std::to_string(port)});
    Agent agent;
    if (!waitFor([&] {
            SystemView* view = document->currentSystemView();
            agent.instance = view->getAgentByName(QStringLiteral("pub"));
            agent.out = agent.instance ? agent.instance->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("out"), false) : nullptr;
            agent.in = agent.instance ? agent.instance->getIO(SystemViewIOSubType::INPUT, QStringLiteral("in"), false) : nullptr;
            return agent.out && agent.in;
        }, 15000)) {
        std::fprintf(stderr, "the agent was not seen:\n%s\n", peer.dump().c_str());
        peer.stop();
        configuration->disconnectFromRuvidevi();
        return 1;
    }
    std::printf("snippet tool, %d values a second for %.0f s from a real agent on the loopback device\n", rate, seconds);
    long long nextValue = 1;
    const Figures baseline = run(INPUT_ONLY, rate, seconds, peer, agent, nextValue);
    print("baseline: input only, no code", baseline, rate, false);
    const Figures running = run(RUNNING, rate, seconds, peer, agent, nextValue);
    print("code run on each value", running, rate, true);
    peer.writeLine("exit");
    peer.stop();
    handler->clearCurrentDocument();
    configuration->disconnectFromRuvidevi();
    const bool lost = baseline.sent != baseline.intoSnippet || running.sent != running.intoSnippet
                      || running.sent != running.outOfSnippet || running.sent != running.backAtAgent;
    return baseline.ran && running.ran && !lost ? 0 : 2;
}
