/*
 * Plays planned event runs against a monotonic clock on a CZMQ actor thread. The GUI thread copies
 * events into constant TimelinePlan objects and files their runs by time in _entities; each tick
 * takes the due ones, checks conditions, applies effects and queues a report back to the GUI
 * thread. _mutex guards what both threads use: _entities, _runningAgents and _outputValues. Plans,
 * instance keys and _store stay with the GUI thread. stop() and moveClockTo() drop the schedule,
 * so planning comes after them and before start().
 */
#include "eventstimeline/timemanager.h"

#include <QRandomGenerator64>
#include <QtDebug>

#include <czmq.h>
#include <ruvidevi.h>

#include <algorithm>

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include "document/system/runningagentinfo.h"
#include "eventstimeline/agentonoffeffect.h"
#include "eventstimeline/condition.h"
#include "eventstimeline/event.h"
#include "eventstimeline/eventinstance.h"
#include "eventstimeline/mappingeffect.h"
#include "eventstimeline/serviceeffect.h"
#include "eventstimeline/timelinedragndropmanager.h"
#include "global/host.h"

// The actor's functions, on the player thread.
struct TimeManagerActor
{
    // Handles commands from the owning thread. zloop ends when a handler returns -1, which happens
    // here for the two stop commands; any other message is consumed and ignored.
    static int s_manage_parent(zloop_t*, zsock_t* pipe, void*)
    {
        zmsg_t* msg = zmsg_recv(pipe);
        if (!msg) {
            // An interrupted receive: the loop goes on (a stop comes as "$TERM").
            omb_log(OMB_LOG_ERROR, "s_manage_parent", "no message could be read from the pipe");
            return 0;
        }
        char* command = zmsg_popstr(msg);
        int result = 0;
        if (!command) {
            omb_log(OMB_LOG_ERROR, "s_manage_parent", "command is NULL for parent message: rejecting");
        } else if (streq(command, "STOP_LOOP") || streq(command, "$TERM")) {
            result = -1;
        }
        zstr_free(&command);
        zmsg_destroy(&msg);
        return result;
    }

    // Fallback tick (a CZMQ timer, relative to the previous tick) where no timer descriptor can be
    // had.
    static int timerTick(zloop_t*, int, void* arg)
    {
        auto* manager = static_cast<TimeManager*>(arg);
        const qint64 now = monotonicNs();
        // _previousTickNs is 0 before the first tick, which then counts as on time. With 10 ms
        // ticks, a gap of 12 ms gives 2 ms, passed on as 2000 µs; an early tick comes out negative
        // and is raised to 0.
        const qint64 lateness = manager->_previousTickNs ? now - manager->_previousTickNs - TICK_NS : 0;
        manager->_previousTickNs = now;
        return manager->_tick(std::max<qint64>(0, lateness) / 1000);
    }

    // The ticks of a periodic timer descriptor: absolute deadlines on the monotonic clock, every
    // 10 ms of the player's clock (its start time plus a whole number of ticks), so a late tick
    // never shifts the later ones and a planned run falls due on a tick, not up to 10 ms after.
    static int onTimerDescriptor(zloop_t*, zmq_pollitem_t* item, void* arg)
    {
        auto* manager = static_cast<TimeManager*>(arg);
        quint64 expirations = 0;
        // The read also resets the descriptor's counter; without it the descriptor would stay
        // readable and the loop would spin. Being non-blocking, it fails at once when nothing has
        // expired.
        if (::read(item->fd, &expirations, sizeof expirations) != ssize_t(sizeof expirations) || expirations == 0) {
            return 0; // nothing expired (a spurious wake-up)
        }
        // Several missed deadlines arrive as one count and lead to a single _tick. From a previous
        // deadline at 50 ms, 3 expirations move it to 80 ms; at 81.2 ms the lateness is 1200 µs.
        manager->_previousTickNs += qint64(expirations) * TICK_NS;
        // Measured before any re-arming, because armTimerDescriptor overwrites _previousTickNs.
        const qint64 latenessUs = (monotonicNs() - manager->_previousTickNs) / 1000;
        // A resumed run has a new start time: the deadlines follow it.
        if (manager->_startTime.load() != manager->_tickAnchorMs) {
            armTimerDescriptor(item->fd, manager);
        }
        return manager->_tick(latenessUs);
    }

    static qint64 monotonicNs()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    static constexpr qint64 TICK_NS = qint64(TimeManager::TICK_MS) * 1000000;

    // Deadlines every 10 ms from the next whole tick of the player's clock (the start time is a
    // millisecond of the same monotonic clock).
    static bool armTimerDescriptor(int fd, TimeManager* manager)
    {
        const qint64 anchorMs = manager->_startTime.load();
        const qint64 anchorNs = anchorMs * 1000000;
        const qint64 now = monotonicNs();
        const qint64 passed = std::max<qint64>(0, now - anchorNs);
        // The + 1 puts the deadline strictly after now. With a start time of 1003 ms and now at
        // 1027 ms, 24 ms have passed, which is 2 whole ticks, so the first deadline is 1003 + 30 =
        // 1033 ms.
        const qint64 first = anchorNs + (passed / TICK_NS + 1) * TICK_NS;
        itimerspec spec{};
        spec.it_value.tv_sec = time_t(first / 1000000000);
        spec.it_value.tv_nsec = long(first % 1000000000);
        spec.it_interval.tv_nsec = long(TICK_NS);
        if (timerfd_settime(fd, TFD_TIMER_ABSTIME, &spec, nullptr) != 0) {
            return false;
        }
        manager->_tickAnchorMs = anchorMs;
        // Set one tick before the first deadline, so that the first expiration, counted as 1,
        // lands exactly on it. _tickAnchorMs records the start time used, which lets
        // onTimerDescriptor notice a resumed run.
        manager->_previousTickNs = first - TICK_NS;
        return true;
    }

    // A timer descriptor armed as above, or -1.
    static int openTimerDescriptor(TimeManager* manager)
    {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd >= 0 && !armTimerDescriptor(fd, manager)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // The lowest real-time priority where the system grants it: the ticks then wait for no
    // ordinary thread. The thread sleeps between ticks and each tick's work is bounded (planned
    // entities are capped), and the kernel keeps a share of each second for ordinary threads.
    static void raisePriority(TimeManager* manager)
    {
        // Read once as the actor starts, so a change during a run takes effect with the next
        // start.
        if (!manager->realtimePriority.load()) {
            return;
        }
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        // Refused (no right to it), the thread keeps its normal priority.
        (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    }

    // Body of the actor thread, with the TimeManager as its argument. It sets up the loop, reports
    // readiness, stays in zloop_start until a handler returns -1, and then takes everything down
    // in reverse.
    static void zactor_main(zsock_t* pipe, void* arg)
    {
        auto* manager = static_cast<TimeManager*>(arg);
        // Wake-ups on time: no timer slack for this thread.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        raisePriority(manager);
        zloop_t* loop = zloop_new();
        zloop_reader(loop, pipe, s_manage_parent, manager);
        // zloop drops a reader whose socket reports an error unless it is marked tolerant; without
        // this one, the "$TERM" sent by stop() would not be heard.
        zloop_reader_set_tolerant(loop, pipe);
        // Must precede openTimerDescriptor, which sets the real value. If no descriptor can be
        // had, the 0 tells timerTick that there was no earlier tick.
        manager->_previousTickNs = 0;
        const int fd = openTimerDescriptor(manager);
        zmq_pollitem_t item{nullptr, fd, ZMQ_POLLIN, 0};
        int timer = 0;
        if (fd >= 0) {
            zloop_poller(loop, &item, onTimerDescriptor, manager);
            zloop_poller_set_tolerant(loop, &item);
            timer = fd;
        } else {
            // A count of 0 makes the zloop timer repeat until the loop ends.
            timer = zloop_timer(loop, TimeManager::TICK_MS, 0, timerTick, manager);
        }
        manager->_zloop.store(loop);
        manager->_zloopTimer.store(timer);
        Q_EMIT manager->zloopChanged();
        Q_EMIT manager->zloopTimerChanged();
        // zactor_new in start() waits for this signal, so the loop and timer handles stored above
        // are already visible when it returns.
        zsock_signal(pipe, 0);
        qDebug() << "Timeline zactor started";
        zloop_start(loop);
        Q_EMIT manager->loopFinished();
        manager->_zloopTimer.store(0);
        Q_EMIT manager->zloopTimerChanged();
        qDebug() << "Timeline loop finished" << TimeManager::monotonicNow() - manager->startTime() << "ms after starting";
        qDebug() << "Timeline zactor stopped";
        // Cleared before the loop is destroyed, so that a reader of _zloop does not pick up a
        // pointer to a freed loop.
        manager->_zloop.store(nullptr);
        zloop_destroy(&loop);
        // The descriptor is closed after the loop that polls it is gone.
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

TimeManager::TimeManager(QObject* parent)
    : QObject(parent)
{
    connect(this, &TimeManager::clockChanged, this, [this] {
        // Ticks emit clockChanged on the player thread; with this object as context the slot is
        // queued to its own thread, so _clockLabel is touched there only. clock() is read on
        // delivery, so several queued signals can yield one label, which the comparison below
        // filters out.
        const QString label = TimeFormatUtils::formatTime(clock(), true);
        if (label != _clockLabel) {
            _clockLabel = label;
            Q_EMIT clockLabelChanged();
        }
    });
    // Only a loop that ended by itself stops the player: the end of a stopped run must not stop
    // the next one.
    connect(this, &TimeManager::loopFinished, this, [this] {
        // exchange(false) uses the flag up, so one natural end causes one stop(). That call is
        // still needed after the loop has ended, since it destroys the actor and clears the
        // schedule.
        if (_running && _endedByItself.exchange(false)) {
            stop();
        }
    });
    _setClock(0);
}

TimeManager::~TimeManager()
{
    // Joins the player thread while the members it works on still exist.
    stop();
}

qint64 TimeManager::monotonicNow()
{
    return zclock_mono();
}

void TimeManager::_setClock(qint64 clock)
{
    // The exchange compares and stores in one atomic step, because both the ticks and the GUI
    // thread set the clock.
    if (_clock.exchange(clock) != clock) {
        Q_EMIT clockChanged();
    }
}

void TimeManager::_setRunning(bool running)
{
    if (_running != running) {
        _running = running;
        Q_EMIT runningChanged();
    }
}

void TimeManager::_setPaused(bool paused)
{
    if (_paused.exchange(paused) != paused) {
        Q_EMIT pausedChanged();
    }
}

void TimeManager::start()
{
    // A paused player passes this test: start() also serves as resume.
    if (_running && !paused()) {
        qWarning() << "Timeline is already running and won't start again";
        return;
    }
    // The start time first: a tick that sees the run resumed reads the new one.
    const qint64 startTime = monotonicNow() - clock();
    // The start time is set back by the time already played. With the monotonic clock at 50000 and
    // the player at 2000 it is 48000, so a tick at 50010 reads 2010 and the run goes on where it
    // stood.
    if (_startTime.exchange(startTime) != startTime) {
        Q_EMIT startTimeChanged();
    }
    // The actor kept ticking through the pause, so resuming only lifts the flag; a second actor
    // would play the same schedule twice.
    if (_running) {
        _setPaused(false);
        return;
    }
    // Clears what an earlier run may have left before the new thread can set it.
    _endedByItself = false;
    _actor = zactor_new(TimeManagerActor::zactor_main, this);
    Q_EMIT timerActorChanged();
    _setRunning(true);
}

void TimeManager::pause()
{
    if (!_running) {
        qWarning() << "Timeline is not running and cannot be paused";
        return;
    }
    if (paused()) {
        qWarning() << "Timeline is already paused and cannot be paused again";
        return;
    }
    // The loop keeps waking during a pause, but _tick returns before it moves the clock or takes
    // entries. start() later works out the new start time from the clock left standing.
    _setPaused(true);
    if (_pausedTime != clock()) {
        _pausedTime = clock();
        Q_EMIT pausedTimeChanged();
    }
    qDebug() << "Timeline paused at" << TimeFormatUtils::formatTime(_pausedTime, true);
}

void TimeManager::stop()
{
    // The actor ends before anything changes: no tick runs once a stop has begun.
    if (_actor) {
        // Sends "$TERM", waits for the thread to end and nulls _actor. It must therefore not be
        // called from the player thread, which would wait for itself.
        zactor_destroy(&_actor);
        Q_EMIT timerActorChanged();
        Q_EMIT zloopChanged();
        Q_EMIT zloopTimerChanged();
    }
    _clearEntities();
    // Empties _instances, so reports still queued from the ended run find no instance and do
    // nothing. After a natural end the last reports were queued before loopFinished and are
    // delivered first.
    _stopWatching();
    _setRunning(false);
    _setPaused(false);
    _setClock(0);
}

void TimeManager::reset()
{
    stop();
    _setClock(0);
    _clearEntities();
}

void TimeManager::moveClockTo(qint64 time)
{
    if (_running && !paused()) {
        qWarning() << "Impossible to move the clock cursor while the timeline is running and not paused";
        return;
    }
    // stop() sets the clock to 0, so the new time has to be set after it. For a paused player this
    // also ends the actor; the next start() needs a newly planned schedule.
    stop();
    _setClock(time);
    _clearEntities();
}

void TimeManager::_clearEntities()
{
    {
        QMutexLocker locker(&_mutex);
        _entities.clear();
    }
    // The entities handed to addEntity belong to the player. The schedule holds copies, so the
    // originals can go separately from it.
    qDeleteAll(_store);
    _store.clear();
}

namespace {
// Returns the flag it was given, so callers can test and warn in one expression. A paused run
// still counts as running, so changes are refused then as well.
bool refusedDuringRun(bool running, const char* what)
{
    if (running) {
        qWarning() << "The planned runs of a timeline cannot change while it runs:" << what << "refused";
    }
    return running;
}
} // namespace

void TimeManager::addEntity(TimeManagerEntity* entity)
{
    if (!entity) {
        qWarning() << "No entity to add to the timeline player";
        return;
    }
    // Ownership passes here, ahead of the checks below: an entity that is refused or not scheduled
    // is still kept in _store and deleted with it. The id is given once, when the entity is first
    // stored.
    if (!_store.contains(entity)) {
        _store.append(entity);
        entity->id = ++_lastEntityId;
    }
    if (refusedDuringRun(_running, "adding an entity")) {
        return;
    }
    // Resolved once: an entity added again keeps its copy (its instance may be gone since).
    if (entity->instance && !entity->plan) {
        Event* event = entity->instance->baseEvent();
        if (!event) {
            qWarning() << "An entity whose instance has no event is not scheduled";
            return;
        }
        entity->instanceKey = _keyOf(entity->instance);
        entity->plan = _planOf(event);
    }
    if (!entity->plan) {
        qWarning() << "An entity without an event instance is not scheduled";
        return;
    }
    TimeManagerEntity copy = *entity;
    // The player thread must not touch an EventInstance; the copy identifies it by instanceKey
    // alone, which is turned back into an object on the GUI thread.
    copy.instance = nullptr;
    QMutexLocker locker(&_mutex);
    // upper_bound places the copy behind entries of the same time, so these run in the order
    // added: a new 200 in 100, 200, 300 goes to index 2.
    _entities.insert(std::upper_bound(_entities.begin(), _entities.end(), copy,
                                      [](const TimeManagerEntity& a, const TimeManagerEntity& b) { return a.time < b.time; }),
                     copy);
}

void TimeManager::removeEntity(TimeManagerEntity* entity)
{
    if (!entity) {
        qWarning() << "No entity to remove from the timeline player";
        return;
    }
    if (refusedDuringRun(_running, "removing an entity") || entity->id == 0) {
        return;
    }
    QMutexLocker locker(&_mutex);
    // Takes out one entry only. An entity added twice has two copies under one id, and the earlier
    // of them goes; the object itself stays in _store.
    const auto found = std::find_if(_entities.begin(), _entities.end(),
                                    [entity](const TimeManagerEntity& planned) { return planned.id == entity->id; });
    if (found != _entities.end()) {
        _entities.erase(found);
    }
}

void TimeManager::clearEntities()
{
    if (!refusedDuringRun(_running, "clearing the entities")) {
        _clearEntities();
    }
}

void TimeManager::_clearEntitesBetween(qint64 from, qint64 to)
{
    if (refusedDuringRun(_running, "clearing entities") || from >= to) {
        return;
    }
    // The range includes its start and excludes its end: 100 to 200 removes runs at 100 and 199
    // and keeps one at 200.
    const auto between = [from, to](qint64 time) { return time >= from && time < to; };
    {
        QMutexLocker locker(&_mutex);
        _entities.removeIf([&](const TimeManagerEntity& planned) { return between(planned.time); });
    }
    // Runs backwards because takeAt shifts the later elements, all of which have been looked at by
    // then.
    for (qsizetype i = _store.size() - 1; i >= 0; --i) {
        if (between(_store.at(i)->time)) {
            delete _store.takeAt(i);
        }
    }
}

void TimeManager::sortEntities()
{
    if (refusedDuringRun(_running, "sorting the entities")) {
        return;
    }
    const auto earlier = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(_store.begin(), _store.end(),
                     [&earlier](const TimeManagerEntity* a, const TimeManagerEntity* b) { return earlier(*a, *b); });
    // The schedule holds copies: an entity held here whose time was changed since it was added
    // takes its new time and place.
    QHash<quint64, qint64> times;
    for (const TimeManagerEntity* entity : std::as_const(_store)) {
        times.insert(entity->id, entity->time);
    }
    QMutexLocker locker(&_mutex);
    for (TimeManagerEntity& planned : _entities) {
        // An entry with id 0, or whose entity is no longer in _store, keeps the time it has.
        planned.time = planned.id != 0 ? times.value(planned.id, planned.time) : planned.time;
    }
    std::stable_sort(_entities.begin(), _entities.end(), earlier);
}

QList<qint64> TimeManager::scheduledTimes() const
{
    QList<qint64> times;
    QMutexLocker locker(&_mutex);
    for (const TimeManagerEntity& entity : _entities) {
        times.append(entity.time);
    }
    return times;
}

int TimeManager::entityCount() const
{
    // Counts the runs still waiting: _tick takes due entries out before it runs them.
    QMutexLocker locker(&_mutex);
    return int(_entities.size());
}

// --- Planning (GUI thread) --------------------------------------------------------------------

void TimeManager::_stopWatching()
{
    // The connections go first, so that no late signal refills the maps emptied below.
    for (const QMetaObject::Connection& connection : std::as_const(_watches)) {
        disconnect(connection);
    }
    _watches.clear();
    _watched.clear();
    _plans.clear();
    _instances.clear();
    _instanceKeys.clear();
    QMutexLocker locker(&_mutex);
    _runningAgents.clear();
    _outputValues.clear();
}

void TimeManager::_refreshLiveState(SystemViewClassInstance* instance)
{
    // The GUI objects are read before the lock is taken, so a tick waits only for the finished
    // list to be swapped in. An agent without a peer is kept with an empty uuid, which _apply
    // reports and skips.
    QList<RunningAgent> agents;
    for (RunningAgentInfo* info : instance->getAllRunningAgentInfo()) {
        if (info) {
            agents.append({info->peer() ? info->peer()->uuid() : QString(), info->agentUuid(), info->isStandIn()});
        }
    }
    QMutexLocker locker(&_mutex);
    _runningAgents.insert(instance->name(), agents);
}

void TimeManager::_watch(SystemViewClassInstance* instance)
{
    // Several effects and conditions can name one instance; the set keeps it to a single group of
    // connections.
    if (!instance || _watched.contains(instance)) {
        return;
    }
    _watched.insert(instance);
    _watches.append(connect(instance->runningAgentsInfoModel(), &AbstractZkCustomItemListModel::countChanged, this,
                            [this, instance] { _refreshLiveState(instance); }));
    // Records that change without a change of count (a peer found again).
    for (RunningAgentInfo* info : instance->getAllRunningAgentInfo()) {
        if (info) {
            _watches.append(connect(info, &RunningAgentInfo::peerChanged, this,
                                    [this, instance] { _refreshLiveState(instance); }));
        }
    }
    // The name is copied because the lambda runs while the instance is being destroyed, when only
    // its address may still be used, as a key.
    const QString name = instance->name();
    _watches.append(connect(instance, &QObject::destroyed, this, [this, instance, name] {
        _watched.remove(instance);
        QMutexLocker locker(&_mutex);
        _runningAgents.remove(name);
    }));
    // The signals announce changes only, so the present state has to be recorded once here.
    _refreshLiveState(instance);
}

std::shared_ptr<const TimelinePlan> TimeManager::_planOf(Event* event)
{
    // Runs of one event share a single plan, found by the event's address. It is kept until stop()
    // empties _plans, so an edit made to the event meanwhile does not reach the runs already
    // planned.
    const QString key = QString::number(quintptr(event));
    if (auto found = _plans.value(key)) {
        return found;
    }
    auto plan = std::make_shared<TimelinePlan>();
    plan->eventName = event->name();
    if (Triggering* triggering = event->triggering()) {
        plan->temporality = triggering->temporality();
        plan->repeat = triggering->repeat();
        plan->random = triggering->random();
        plan->randomMin = triggering->randomMin();
        plan->randomMax = triggering->randomMax();
        plan->repeatInterval = triggering->repeatInterval();
    }
    for (::Effect* effect : event->effects()) {
        if (!effect) {
            continue;
        }
        TimelinePlan::Effect copy;
        copy.type = effect->type();
        copy.valid = effect->isValid();
        copy.guiEffect = effect;
        // The instance and IO are dereferenced only for a valid effect. An invalid one stays in
        // the plan with its flag unset, and _apply passes over it.
        if (auto* iop = qobject_cast<IOPEffect*>(effect); iop && copy.valid) {
            copy.agentName = iop->instance()->name();
            copy.ioName = iop->io()->name();
            copy.valueText = iop->writtenText();
            // _apply finds the agents by name in _runningAgents, which holds only watched
            // instances; without this call the effect would reach nobody.
            _watch(iop->instance());
        } else if (auto* onOff = qobject_cast<AgentOnOffEffect*>(effect); onOff && copy.valid) {
            copy.agentName = onOff->instance()->name();
            copy.on = onOff->on();
            _watch(onOff->instance());
        } else if (auto* service = qobject_cast<ServiceEffect*>(effect); service && copy.valid) {
            copy.agentName = service->instance()->name();
            copy.serviceName = service->systemViewService()->name();
            for (ServiceEffectArgument* argument : service->arguments()) {
                if (argument && argument->argument()) {
                    copy.arguments.append({int(argument->argument()->valueType()), argument->value()});
                }
            }
        }
        plan->effects.append(copy);
    }
    for (::Condition* condition : event->conditions()) {
        TimelinePlan::Condition copy;
        if (!condition) {
            plan->conditions.append(copy);
            continue;
        }
        copy.type = condition->type();
        copy.valid = condition->isValid();
        if (auto* value = qobject_cast<ValueCondition*>(condition); value && copy.valid) {
            copy.agentName = value->instance()->name();
            copy.outputName = value->output()->name();
            copy.operation = value->valueOperator();
            copy.value = value->value();
            SystemViewBaseIO* output = value->output();
            // Key in the form "agent/output", for example "camera/count". _verify builds it the
            // same way, so the two must change together.
            const QString outputKey = copy.agentName + QLatin1Char('/') + copy.outputName;
            const auto copyValue = [this, output, outputKey] {
                QMutexLocker locker(&_mutex);
                _outputValues.insert(outputKey, {int(output->valueType()), output->currentValue()});
            };
            _watches.append(connect(output, &SystemViewBaseIO::currentValueChanged, this, copyValue));
            _watches.append(connect(output, &SystemViewBaseIO::valueTypeChanged, this, copyValue));
            // Once the output is gone its entry goes too, and _verify then treats the condition as
            // failed. The key is captured because the output can no longer be asked for its names.
            _watches.append(connect(output, &QObject::destroyed, this, [this, outputKey] {
                QMutexLocker locker(&_mutex);
                _outputValues.remove(outputKey);
            }));
            // Stores the current value, so that a condition can be judged before the output first
            // changes.
            copyValue();
        } else if (auto* agent = qobject_cast<AgentCondition*>(condition); agent && copy.valid) {
            copy.agentName = agent->instance()->name();
            copy.shallBeStarted = agent->shallBeStarted();
            _watch(agent->instance());
        }
        plan->conditions.append(copy);
    }
    _plans.insert(key, plan);
    return plan;
}

void TimeManager::plan(const QList<EventInstance*>& instances)
{
    QList<TimeManagerEntity> planned;
    for (EventInstance* instance : instances) {
        if (!instance || !instance->baseEvent()) {
            continue;
        }
        const int key = _keyOf(instance);
        // All executions of an instance share this plan and key and differ only in time.
        std::shared_ptr<const TimelinePlan> plan = _planOf(instance->baseEvent());
        for (EventExecution* execution : instance->executions()) {
            planned.append({plan, key, execution->time()});
        }
    }
    QMutexLocker locker(&_mutex);
    _entities.append(planned);
    // Restores the time order that _tick and the insertions rely on. Executions at 100 and 500
    // joined by one at 300 become 100, 300, 500; equal times keep the order in which they were
    // planned.
    std::stable_sort(_entities.begin(), _entities.end(),
                     [](const TimeManagerEntity& a, const TimeManagerEntity& b) { return a.time < b.time; });
}

// --- Reports (GUI thread) ---------------------------------------------------------------------

int TimeManager::_keyOf(EventInstance* instance)
{
    const auto known = _instanceKeys.constFind(instance);
    // An address can be used again after its instance is destroyed. The tracked pointer under the
    // old key is null by then, so the newcomer fails this comparison and gets a key of its own.
    if (known != _instanceKeys.constEnd() && _instances.value(known.value()) == instance)
        return known.value();
    // The counter is not reset by stop(), so a report left from an earlier run cannot hit an
    // instance planned later.
    const int key = ++_lastInstanceKey;
    _instanceKeys.insert(instance, key);
    _instances.insert(key, instance);
    return key;
}

void TimeManager::_reportRun(int instanceKey, qint64 time, bool executed)
{
    EventInstance* instance = _instances.value(instanceKey).data();
    // The instance was destroyed, or stop() forgot its key, between the run and this queued
    // report.
    if (!instance) {
        return;
    }
    if (executed) {
        instance->markExecutionAsExecuted(time);
        if (Event* event = instance->baseEvent()) {
            Q_EMIT event->justRan();
        }
    } else {
        instance->markExecutionAsNotExecuted(time);
    }
}

void TimeManager::_reportNewExecution(int instanceKey, qint64 time)
{
    if (EventInstance* instance = _instances.value(instanceKey).data()) {
        instance->addExecutionAtTime(time);
    }
}

// --- Ticks (player thread) --------------------------------------------------------------------

int TimeManager::_tick(qint64 latenessUs)
{
    // Returning 0 keeps the loop alive; -1 would end the actor.
    if (paused()) {
        return 0;
    }
    const qint64 clock = monotonicNow() - _startTime.load();
    _setClock(clock);
    if (tickObserver) {
        tickObserver(latenessUs);
    }
    // The due entities, in time order. A repetition that a run plans for a time already passed
    // (a late tick) runs in this same tick, so a permanent event catches up instead of staying
    // behind; a repetition planned for the very time of its run (a step of 0) waits for the next
    // tick.
    QList<TimeManagerEntity> work;
    {
        QMutexLocker locker(&_mutex);
        qsizetype count = 0;
        // The schedule is sorted by time, so the due entries are its front: at clock 250, times
        // 100, 250 and 260 give a count of 2.
        while (count < _entities.size() && _entities.at(count).time <= clock) {
            ++count;
        }
        // The due runs are moved out so that the lock is free while they execute: _verify and
        // _apply take _mutex themselves and would deadlock otherwise.
        work = _entities.mid(0, count);
        _entities.remove(0, count);
    }
    const auto earlier = [](const TimeManagerEntity& a, const TimeManagerEntity& b) { return a.time < b.time; };
    QList<TimeManagerEntity> planned;
    QList<TimeManagerEntity> next;
    for (qsizetype i = 0; i < work.size(); ++i) {
        // A copy, since inserting a repetition into work below may move its elements.
        const TimeManagerEntity entity = work.at(i);
        next.clear();
        _runEntity(entity, next);
        for (const TimeManagerEntity& repetition : std::as_const(next)) {
            // At clock 1000, a run planned for 970 that repeats every 10 ms adds 980, 990 and 1000
            // to this tick, while 1010 goes to the schedule. Finished runs stay in work and count
            // towards the cap, which bounds the length of one tick.
            if (repetition.time <= clock && repetition.time > entity.time && work.size() < MAX_ENTITIES) {
                // Searches only behind the current index, so a repetition cannot land among runs
                // already done.
                work.insert(std::upper_bound(work.begin() + i + 1, work.end(), repetition, earlier), repetition);
            } else {
                planned.append(repetition);
            }
        }
    }
    if (!planned.isEmpty()) {
        QMutexLocker locker(&_mutex);
        for (const TimeManagerEntity& entity : std::as_const(planned)) {
            if (_entities.size() >= MAX_ENTITIES) {
                qWarning() << "The timeline plans too many runs at once: a repetition is dropped";
                // Leaves out this repetition and the rest of this tick's list.
                break;
            }
            _entities.insert(std::upper_bound(_entities.begin(), _entities.end(), entity, earlier), entity);
        }
    }
    if (clock >= END_OF_RUN_MS) {
        // Set before the loop ends, so that the loopFinished slot can tell this end from one
        // caused by stop().
        _endedByItself = true;
        return -1;
    }
    return 0;
}

void TimeManager::_runEntity(const TimeManagerEntity& entity, QList<TimeManagerEntity>& planned)
{
    const TimelinePlan& plan = *entity.plan;
    if (entityObserver) {
        entityObserver(clock() - entity.time);
    }
    // The repetition is planned before the conditions are checked, so a run that fails them still
    // leads to the next one.
    if (plan.temporality == Temporality::PERMANENT && plan.repeat) {
        bool next = true;
        qint64 time = entity.time;
        if (plan.random) {
            // bounded() needs a lower limit below the upper one and excludes the upper: 100 and
            // 200 give 100 to 199. With equal or reversed limits the event does not repeat
            // further.
            next = plan.randomMin < plan.randomMax;
            if (next) {
                time += QRandomGenerator64::global()->bounded(plan.randomMin, plan.randomMax);
            }
        } else {
            // Counted from the planned time, not from the clock, so lateness does not add up: a
            // run planned for 1000 and done at 1007 with an interval of 500 repeats at 1500.
            time += plan.repeatInterval;
        }
        if (next) {
            qDebug() << "    - The next execution of permanent event" << plan.eventName << "will be at" << time;
            planned.append({entity.plan, entity.instanceKey, time});
            // Key and time are captured by value, because the queued call runs after this entity
            // is gone. It is queued ahead of the report on the run itself.
            const int key = entity.instanceKey;
            QMetaObject::invokeMethod(this, [this, key, time] { _reportNewExecution(key, time); }, Qt::QueuedConnection);
        }
    }
    const bool executed = _verify(plan);
    if (executed) {
        for (const TimelinePlan::Effect& effect : plan.effects) {
            _apply(effect);
        }
        qDebug() << "Executing entity scheduled for" << entity.time;
    } else {
        qDebug() << "Entity scheduled for" << entity.time << "could not be executed due to unverified conditions";
    }
    const int key = entity.instanceKey;
    const qint64 time = entity.time;
    QMetaObject::invokeMethod(this, [this, key, time, executed] { _reportRun(key, time, executed); },
                              Qt::QueuedConnection);
}

bool TimeManager::_verify(const TimelinePlan& plan) const
{
    // Held for the whole check, so all conditions are judged on one state. Each of them must hold;
    // an event without conditions passes.
    QMutexLocker locker(&_mutex);
    for (const TimelinePlan::Condition& condition : plan.conditions) {
        if (!condition.valid) {
            return false;
        }
        if (condition.type == ConditionType::AGENT) {
            // An agent missing from the map counts as not running, which satisfies a condition
            // whose shallBeStarted is false.
            const bool running = !_runningAgents.value(condition.agentName).isEmpty();
            if (running != condition.shallBeStarted) {
                return false;
            }
            continue;
        }
        const auto found = _outputValues.constFind(condition.agentName + QLatin1Char('/') + condition.outputName);
        // A missing value or an operation outside the known range fails the condition, and the
        // range is tested before the cast to Operator::Value.
        if (found == _outputValues.constEnd()
            || condition.operation < Operator::EQUAL || condition.operation > Operator::GREATER_OR_EQUAL
            || !ValueCondition::compare(IOValueType::Value(found->first), found->second,
                                        Operator::Value(condition.operation), condition.value)) {
            return false;
        }
    }
    return true;
}

void TimeManager::_apply(const TimelinePlan::Effect& effect)
{
    if (!effect.valid) {
        return;
    }
    switch (effect.type) {
    case EffectType::IOP:
    case EffectType::AGENTONOFF: {
        if (effect.type == EffectType::AGENTONOFF && effect.on) {
            break; // started on the GUI thread, below
        }
        QList<RunningAgent> agents;
        {
            QMutexLocker locker(&_mutex);
            // A copy is taken so that the lock is not held while messages are sent.
            agents = _runningAgents.value(effect.agentName);
        }
        for (const auto& [peerUuid, agentUuid, standIn] : std::as_const(agents)) {
            // A stop ends a whole process: never a recorder's or a proxy's that stands in for
            // the agent.
            if (standIn && effect.type == EffectType::AGENTONOFF) {
                continue;
            }
            if (peerUuid.isEmpty()) {
                qCritical() << (effect.type == EffectType::IOP
                                    ? "Cannot apply IOPEffect to an instance with a NULL peer. Skipping."
                                    : "Cannot apply AgentOnOffEffect to an instance with a NULL peer. Skipping.");
                continue;
            }
            if (effect.type == EffectType::IOP) {
                Effect::whisperFrames(peerUuid, {QStringLiteral("SET_INPUT"), effect.ioName, effect.valueText, agentUuid});
            } else {
                Effect::whisperFrames(peerUuid, {QStringLiteral("STOP_PEER")});
            }
        }
        // These effects are finished here; a break would also queue them to the GUI thread and
        // apply them a second time.
        return;
    }
    case EffectType::SERVICE:
        ServiceEffect::callService(effect.agentName, effect.serviceName, effect.arguments);
        return;
    default:
        break;
    }
    // Starting agents and changing links are the GUI thread's (the effect checks its objects
    // again there).
    QPointer<::Effect> guiEffect = effect.guiEffect;
    // The effect may be deleted before the queued call runs. The QPointer is then null, and it is
    // tested and used on the GUI thread only.
    QMetaObject::invokeMethod(this, [guiEffect] {
        if (guiEffect) {
            guiEffect->apply();
        }
    }, Qt::QueuedConnection);
}

// No object can destroy the actor or its loop under the player (they are not QObjects): dropping
// the handles of a live thread would leave it running unjoined, so these only announce the state.
void TimeManager::_ontimerActorDestroyed(QObject*)
{
    Q_EMIT timerActorChanged();
}

void TimeManager::_onzloopDestroyed(QObject*)
{
    Q_EMIT zloopChanged();
}
