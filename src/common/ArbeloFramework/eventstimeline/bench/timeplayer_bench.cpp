// Timing of the timeline player: how late its 10 ms ticks come after their deadlines and how late
// the planned runs are, with the GUI thread idle and then busy (blocked 40 ms in every 50 ms), over
// a number of seconds (first argument, 600 by default). Beside it, for comparison, a QTimer of
// 10 ms on a thread of its own, what one would use instead (its lateness: the time between two
// ticks less 10 ms, as each tick is planned from the previous one).
// Last, the delay from an event's scheduled time to the observer of a real agent (the library's
// command test peer, another process) that its input write reaches over the loopback device of
// the bench's own network namespace: the time the peer's observer line is read, less the run's
// start time plus the event's planned time (a write every 100 ms).
//   arbeloframework_timeplayer_bench [seconds] [observer|ticks]
// "observer" measures only that last delay; "ticks" only the player's ticks and runs at real-time
// priority (GUI idle and busy).
#include <QApplication>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <atomic>
#include <thread>

#include <time.h>

#include "document/system/systemview.h"
#include "document/systemdocumenthandler.h"
#include "arbeloframework_test_support.h"
#include "eventstimeline/eventstimeline.h"
#ifdef COMMANDS_PEER_PATH
#include "network_test_support.h"
#include "plugins/pluginmanager.h"
#endif

namespace {

struct Samples
{
    QMutex mutex;
    std::vector<qint64> values;
    void add(qint64 value)
    {
        QMutexLocker locker(&mutex);
        values.push_back(value);
    }
    void report(const char* what, const char* unit)
    {
        QMutexLocker locker(&mutex);
        if (values.empty()) {
            std::printf("%-58s no samples\n", what);
            return;
        }
        std::sort(values.begin(), values.end());
        const auto at = [this](double q) { return values[std::min(values.size() - 1, size_t(q * values.size()))]; };
        std::printf("%-58s n=%zu median=%lld p99=%lld max=%lld %s\n", what, values.size(), (long long)at(0.5),
                    (long long)at(0.99), (long long)values.back(), unit);
        values.clear();
    }
};

void busyFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
    }
}

// The GUI thread's event loop for `seconds`: waiting for events, as an idle editor does (a loop of
// processEvents() calls returns at once when nothing is pending, and spins a core).
void runEventLoopFor(int seconds)
{
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

void runPlayer(EventsTimeline* registry, Timeline* timeline, int seconds, bool busy, Samples& ticks, Samples& runs)
{
    TimeManager* player = registry->timeManager();
    runs.values.reserve(size_t(seconds) * 120);
    player->tickObserver = [&ticks](qint64 us) { ticks.add(us); };
    player->entityObserver = [&runs](qint64 ms) { runs.add(ms); };
    QTimer blocker;
    if (busy) {
        QObject::connect(&blocker, &QTimer::timeout, [] { busyFor(40); });
        blocker.start(50);
    }
    registry->startTimer(timeline);
    runEventLoopFor(seconds);
    blocker.stop();
    registry->stopTimer();
    player->tickObserver = nullptr;
    player->entityObserver = nullptr;
}

#ifdef COMMANDS_PEER_PATH
qint64 monotonicUs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The observer delay, GUI thread idle and busy. False when the agent could not be set up.
bool measureObserverDelay(EventsTimeline* registry, int seconds)
{
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    RuvideviInterface::instance(); // the bridge that shows agents in the view
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    configuration->setisBrokerActivated(false);
    configuration->setisRuvideviSecurityActivated(false);
    configuration->setcurrentNetworkDevice(QStringLiteral("lo"));
    configuration->setcurrentPort(port);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->setdocument(handler->createEmptySystemDocument());
    SystemView* view = handler->currentSystemView();
    if (!view || configuration->connectToRuvidevi() != OMB_SUCCESS) {
        std::fprintf(stderr, "the editor's agent could not start\n");
        return false;
    }
    NetworkTest::AgentPeer peer(QStringLiteral("alpha"), port);
    const QString uuid = peer.uuid();
    if (uuid.isEmpty() || !waitFor([&] { return view->getClassInstanceFromAgentUuid(uuid) != nullptr; }, 15000)) {
        std::fprintf(stderr, "the agent did not come: %s\n", peer.dump().c_str());
        configuration->disconnectFromRuvidevi();
        return false;
    }
    SystemViewClassInstance* alpha = view->getClassInstanceFromAgentUuid(uuid);
    registry->clear();
    registry->createDefaultTimelineIfNeeded();
    Timeline* timeline = registry->timelines().first();
    Event* event = registry->getEvent(registry->doCreateEvent(QStringLiteral("write")));
    event->triggering()->settemporality(Temporality::PERMANENT);
    event->triggering()->setrepeat(true);
    event->triggering()->setrepeatInterval(100);
    event->addIOPEffect(alpha, alpha->getIO(SystemViewIOSubType::INPUT, QStringLiteral("in"), false), 42);
    registry->doAddEventInstance(timeline->orderId(), event->orderId(), 0);

    TimeManager* player = registry->timeManager();
    player->realtimePriority = true;
    Samples delays;
    for (const bool busy : {false, true}) {
        // A thread that reads the peer's new lines every 0.2 ms and stamps them.
        std::atomic<bool> reading{true};
        std::atomic<qint64> startUs{-1};
        std::thread reader([&] {
            size_t seen = peer.lineCount();
            while (reading) {
                const std::vector<std::string> lines = peer.linesFrom(seen);
                const qint64 now = monotonicUs();
                seen += lines.size();
                const qint64 start = startUs.load();
                for (const std::string& line : lines) {
                    if (start >= 0 && line == "INPUT in 42") {
                        // Planned at the last whole 100 ms of the run before it came.
                        const qint64 sinceStart = now - start;
                        delays.add(sinceStart - sinceStart / 100000 * 100000);
                    }
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        QTimer blocker;
        if (busy) {
            QObject::connect(&blocker, &QTimer::timeout, [] { busyFor(40); });
            blocker.start(50);
        }
        registry->startTimer(timeline);
        startUs = player->startTime() * 1000;
        runEventLoopFor(seconds);
        blocker.stop();
        registry->stopTimer();
        reading = false;
        reader.join();
        delays.report(busy ? "scheduled time to agent observer, GUI busy" : "scheduled time to agent observer, GUI idle",
                      "us");
    }
    registry->clear();
    configuration->disconnectFromRuvidevi();
    handler->clearCurrentDocument();
    return true;
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef COMMANDS_PEER_PATH
    // Before any thread exists, so that every one of them is in it.
    if (!NetworkTest::enterPrivateNetwork())
        std::fprintf(stderr, "no network namespace of its own: the loopback device of the machine is used\n");
#endif
    QTemporaryDir home;
    if (!ArbeloFrameworkTest::prepareHeadless(home))
        return 1;
    QApplication app(argc, argv);
    // The built-in plug-ins, as the editor loads them (the library's types come from them).
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    ArbeloFrameworkTest::nameApplication();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    const bool observerOnly = argc > 2 && std::strcmp(argv[2], "observer") == 0;
    const bool ticksOnly = argc > 2 && std::strcmp(argv[2], "ticks") == 0;
    // Each figure is printed as soon as it is known, also when the output is a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type >= QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    EventsTimeline* registry = EventsTimeline::instance();
    registry->createDefaultTimelineIfNeeded();
    Timeline* timeline = registry->timelines().first();
    // A permanent event repeating every 10 ms: one planned run per tick.
    Event* event = registry->getEvent(registry->doCreateEvent(QStringLiteral("tick")));
    event->triggering()->settemporality(Temporality::PERMANENT);
    event->triggering()->setrepeat(true);
    event->triggering()->setrepeatInterval(10);
    registry->doAddEventInstance(timeline->orderId(), event->orderId(), 0);

    Samples ticks;
    Samples runs;
    std::printf("timeline player, %d s per case\n", seconds);
    if (observerOnly) {
        registry->clear();
#ifdef COMMANDS_PEER_PATH
        return measureObserverDelay(registry, seconds) ? 0 : 1;
#else
        std::fprintf(stderr, "this build has no agent to observe\n");
        return 1;
#endif
    }
    // The player as it runs (real-time priority where granted), then held at normal priority.
    for (const bool realtime : {true, false}) {
        if (!realtime && ticksOnly) {
            break;
        }
        registry->timeManager()->realtimePriority = realtime;
        const char* priority = realtime ? "" : ", normal priority";
        for (const bool busy : {false, true}) {
            runPlayer(registry, timeline, seconds, busy, ticks, runs);
            const QByteArray what = QByteArray(busy ? "GUI busy" : "GUI idle") + priority;
            ticks.report(("player tick lateness, " + what).constData(), "us");
            runs.report(("player run lateness, " + what).constData(), "ms");
        }
    }

    if (ticksOnly) {
        registry->clear();
        return 0;
    }
    // For comparison: a QTimer of 10 ms on a thread of its own.
    QThread thread;
    QTimer* timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(10);
    timer->moveToThread(&thread);
    qint64 previous = 0;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, timer, [&] {
        const qint64 now = clock.nsecsElapsed() / 1000;
        if (previous)
            ticks.add(now - previous - 10000);
        previous = now;
    });
    QObject::connect(&thread, &QThread::started, timer, [timer] { timer->start(); });
    thread.start();
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < seconds * 1000LL)
        QThread::msleep(100);
    QMetaObject::invokeMethod(timer, [timer] { timer->stop(); delete timer; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    ticks.report("QTimer thread tick lateness (comparison)", "us");
    registry->clear();
#ifdef COMMANDS_PEER_PATH
    return measureObserverDelay(registry, seconds) ? 0 : 1;
#else
    return 0;
#endif
}
