#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

#include "properties/ZkPropertyHelpers.h"

typedef struct _zactor_t zactor_t;
typedef struct _zloop_t zloop_t;
typedef struct _zsock_t zsock_t;

class Effect;
class Event;
class EventInstance;
class SystemViewClassInstance;

// What the player thread knows of one event: copies taken on the GUI thread when a run is
// planned. The player thread never reaches an object of the document; what it needs of the live
// state (running agents, output values) it reads from the player's synchronised copies.
struct TimelinePlan
{
    struct Effect
    {
        int type = 0;            // EffectType::Value
        bool valid = false;      // every reference bound when planned
        QString agentName;       // the agent instance
        QString ioName;          // the input written
        QString valueText;       // the value sent, as text
        bool on = false;         // agent on/off
        QString serviceName;
        // Service arguments: (IOValueType::Value, value), in call order.
        QList<QPair<int, QVariant>> arguments;
        // The effect itself, for what must happen on the GUI thread (starting agents, links).
        QPointer<::Effect> guiEffect;
    };
    struct Condition
    {
        int type = 0;            // ConditionType::Value
        bool valid = false;
        QString agentName;
        QString outputName;
        int operation = 0;       // Operator::Value
        QVariant value;
        bool shallBeStarted = false;
    };
    QString eventName;
    int temporality = -1;
    bool repeat = false;
    bool random = false;
    qint64 randomMin = 0;
    qint64 randomMax = 0;
    qint64 repeatInterval = 0;
    QList<Effect> effects;
    QList<Condition> conditions;
};

// One planned run: the plan of its event, the instance's key in the player's table (which only
// the GUI thread reads) and its time. An entity handed to addEntity names its instance; the
// player fills in the rest and keeps a copy in its schedule, so the player thread never follows
// `instance`.
struct TimeManagerEntity
{
    std::shared_ptr<const TimelinePlan> plan;
    int instanceKey = -1;
    qint64 time = 0;
    EventInstance* instance = nullptr; // GUI thread only
    quint64 id = 0;                     // given by addEntity; 0 for the player's own entities
};

// The player of a timeline: a CZMQ actor whose loop ticks every 10 ms, advances the clock from
// the monotonic clock, and runs the planned entities that are due. State shared with the player
// thread is behind one mutex (entities, live copies) or atomic (clock, start time, paused).
class TimeManager : public QObject
{
    Q_OBJECT

    Q_PROPERTY(qint64 clock READ clock NOTIFY clockChanged)
    Q_PROPERTY(QString clockLabel READ clockLabel NOTIFY clockLabelChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
    Q_PROPERTY(qint64 startTime READ startTime NOTIFY startTimeChanged)

public:
    static constexpr int TICK_MS = 10;
    static constexpr qint64 END_OF_RUN_MS = 86400000;
    // A run keeps at most this many entities planned at once (a permanent event repeating every
    // 0 ms adds one per tick; processed entities are freed at once).
    static constexpr int MAX_ENTITIES = 100000;

    explicit TimeManager(QObject* parent = nullptr);
    ~TimeManager() override;

    qint64 clock() const { return _clock.load(); }
    QString clockLabel() const { return _clockLabel; }
    bool running() const { return _running; }
    bool paused() const { return _paused.load(); }
    qint64 startTime() const { return _startTime.load(); }
    qint64 pausedTime() const { return _pausedTime; }

    void start();
    void pause();
    void stop();
    void reset();
    void moveClockTo(qint64 time);

    // Plans the instances (GUI thread): copies of their events, one entity per execution.
    void plan(const QList<EventInstance*>& instances);
    int entityCount() const;

    // The schedule by hand (GUI thread, while no run exists: during a run only the player thread
    // changes it). addEntity takes the entity over in every case (it is deleted when the entities
    // are cleared) and puts a copy in the schedule at its place in time order; adding the same
    // entity again schedules it once more. removeEntity takes its first occurrence out of the
    // schedule and keeps the entity. clearEntities deletes every entity and empties the schedule;
    // _clearEntitesBetween does so for the entities planned from `from` (included) to `to`
    // (excluded).
    void addEntity(TimeManagerEntity* entity);
    void removeEntity(TimeManagerEntity* entity);
    void clearEntities();
    void _clearEntitesBetween(qint64 from, qint64 to);
    // Sorts the entities held and the schedule by time (equal times keep their order); an entity
    // whose time was changed after it was added moves to its new place. Refused during a run.
    void sortEntities();
    // The times of the schedule, in order, and the number of entities held (taken over by
    // addEntity and not yet deleted).
    QList<qint64> scheduledTimes() const;
    int storedEntityCount() const { return int(_store.size()); }

    // Monotonic clock in ms.
    static qint64 monotonicNow();

    // The player thread and its loop (null while stopped), and the loop's tick timer (0 when none).
    zactor_t* timerActor() const { return _actor; }
    zloop_t* zloop() const { return _zloop.load(); }
    int zloopTimer() const { return _zloopTimer.load(); }

    // For measurements: called on the player thread at every tick that runs, with how late the
    // tick came after its deadline in microseconds, and for every entity run, with how late it ran
    // in ms. Set while stopped.
    std::function<void(qint64 tickLatenessUs)> tickObserver;
    // Whether a run's thread asks for the lowest real-time priority (granted only where the
    // system allows it; otherwise it runs at normal priority). Read when a run starts.
    std::atomic<bool> realtimePriority{true};
    std::function<void(qint64 latenessMs)> entityObserver;

Q_SIGNALS:
    void clockChanged();
    void clockLabelChanged();
    void runningChanged();
    void pausedChanged();
    void startTimeChanged();
    void pausedTimeChanged();
    void timerActorChanged();
    void zloopChanged();
    void zloopTimerChanged();
    void loopFinished();
    void requestClearFreeExecutionsAfter(qint64 time);

private Q_SLOTS:
    // Destruction slots of the meta-object: the actor and the loop are no objects that could be
    // destroyed under the player, so these only clear what they name.
    void _onclockDestroyed(QObject*) {}
    void _onclockLabelDestroyed(QObject*) {}
    void _onrunningDestroyed(QObject*) {}
    void _onpausedDestroyed(QObject*) {}
    void _onstartTimeDestroyed(QObject*) {}
    void _onpausedTimeDestroyed(QObject*) {}
    void _ontimerActorDestroyed(QObject*);
    void _onzloopDestroyed(QObject*);
    void _onzloopTimerDestroyed(QObject*) {}

private:
    friend struct TimeManagerActor;

    void _setClock(qint64 clock);
    void _setRunning(bool running);
    void _setPaused(bool paused);
    void _clearEntities();
    std::shared_ptr<const TimelinePlan> _planOf(Event* event);
    void _watch(SystemViewClassInstance* instance);
    void _refreshLiveState(SystemViewClassInstance* instance);
    void _stopWatching();

    // Player thread.
    int _tick(qint64 latenessUs);
    void _runEntity(const TimeManagerEntity& entity, QList<TimeManagerEntity>& planned);
    bool _verify(const TimelinePlan& plan) const;
    void _apply(const TimelinePlan::Effect& effect);
    // GUI thread, queued from the player thread.
    void _reportRun(int instanceKey, qint64 time, bool executed);
    void _reportNewExecution(int instanceKey, qint64 time);
    int _keyOf(EventInstance* instance);

    std::atomic<qint64> _clock{-1};
    std::atomic<qint64> _startTime{0};
    std::atomic<bool> _paused{false};
    // The loop ended by itself (end of the run), not through a stop.
    std::atomic<bool> _endedByItself{false};
    // The deadline of the last tick (player thread), in ns of the monotonic clock.
    qint64 _previousTickNs = 0;
    // The start time that the tick deadlines were laid from (player thread).
    qint64 _tickAnchorMs = 0;
    std::atomic<zloop_t*> _zloop{nullptr};
    std::atomic<int> _zloopTimer{0};
    bool _running = false;
    qint64 _pausedTime = 0;
    QString _clockLabel;
    zactor_t* _actor = nullptr;

    mutable QMutex _mutex;
    // Planned entities, ascending time (player thread and GUI thread, under the mutex).
    QList<TimeManagerEntity> _entities;
    // Copies of the live state (under the mutex): running agents by agent name, and value type
    // and current value of outputs by "agent/output".
    struct RunningAgent
    {
        QString peerUuid;
        QString agentUuid;
        // A recorder's or a proxy's agent in place of the real one (RunningAgentInfo::isStandIn).
        bool standIn = false;
    };
    QHash<QString, QList<RunningAgent>> _runningAgents;
    QHash<QString, QPair<int, QVariant>> _outputValues;

    // GUI thread only.
    // The event instances of the run by the key their entities carry. Keys are never given out
    // twice, so a report that an earlier run queued before its stop finds nothing in a later run.
    QHash<int, QPointer<EventInstance>> _instances;
    QHash<const EventInstance*, int> _instanceKeys;
    int _lastInstanceKey = 0;
    QHash<QString, std::shared_ptr<const TimelinePlan>> _plans;
    QList<QMetaObject::Connection> _watches;
    QSet<SystemViewClassInstance*> _watched;
    // Entities taken over by addEntity, and the last id given.
    QList<TimeManagerEntity*> _store;
    quint64 _lastEntityId = 0;
};
