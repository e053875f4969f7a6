// Timing of the timeline player: how late its 10 ms ticks come after their deadlines and how late
// the planned runs are, with the GUI thread idle and then busy (blocked 40 ms in every 50 ms), over
// a number of seconds (first argument, 600 by default). Beside it, for comparison, a QTimer of
// 10 ms on a thread of its own, what one would use instead (its lateness: the time between two
// ticks less 10 ms, as each tick is planned from the previous one).
//   arbeloframework_timeplayer_bench [seconds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "eventstimeline/eventstimeline.h"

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
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < seconds * 1000LL) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    blocker.stop();
    registry->stopTimer();
    player->tickObserver = nullptr;
    player->entityObserver = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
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
    // The player as it runs (real-time priority where granted), then held at normal priority.
    for (const bool realtime : {true, false}) {
        registry->timeManager()->realtimePriority = realtime;
        const char* priority = realtime ? "" : ", normal priority";
        for (const bool busy : {false, true}) {
            runPlayer(registry, timeline, seconds, busy, ticks, runs);
            const QByteArray what = QByteArray(busy ? "GUI busy" : "GUI idle") + priority;
            ticks.report(("player tick lateness, " + what).constData(), "us");
            runs.report(("player run lateness, " + what).constData(), "ms");
        }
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
    return 0;
}
