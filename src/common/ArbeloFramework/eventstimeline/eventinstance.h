#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>

#include "base/ZkCustomItemListModel.h"
#include "document/jsondocumenterror.h"
#include "eventstimeline/timelineenums.h"
#include "properties/ZkPropertyHelpers.h"

class Event;
class Pattern;
class PatternInstance;
class ReferenceEvent;
Q_MOC_INCLUDE("eventstimeline/event.h")
Q_MOC_INCLUDE("eventstimeline/pattern.h")

// One run of an event instance: planned, ran, or due with failed conditions.
class EventExecution : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(qint64, time)
    ZK_QML_PROPERTY(EventExecutionState::Value, state)

public:
    EventExecution(qint64 time, EventExecutionState::Value state, QObject* parent = nullptr);
};

// The placement of an item on a line of a timeline, at a start time in ms.
class AbstractTimelineInstance : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(TimelineItemType::Value, type)
    ZK_QML_PROPERTY(bool, selected)
    ZK_QML_PROPERTY(qint64, startTime)

public:
    AbstractTimelineInstance(TimelineItemType::Value type, qint64 startTime, QObject* parent);

Q_SIGNALS:
    // The player ran the execution planned at `time`.
    void executionRan(qint64 time);
};

// An event placed on an event line, with its executions.
class EventInstance : public AbstractTimelineInstance
{
    Q_OBJECT

    Q_PROPERTY(Event* baseEvent READ baseEvent WRITE setbaseEvent NOTIFY baseEventChanged)
    ZK_QML_PROPERTY(qint64, baseEventId)
    Q_PROPERTY(AbstractZkCustomItemListModel* executions READ executionsModel CONSTANT)

public:
    // A permanent event repeating every tick adds an execution each time: an instance keeps the
    // latest ones only.
    static constexpr int MAX_EXECUTIONS = 1000;
    // A duration repeat plans its executions at once: a long window with a short step (a day by
    // the millisecond) would take all the memory, so a plan stops at this many.
    static constexpr int MAX_PLANNED_EXECUTIONS = 100000;

    EventInstance(qint64 baseEventId, qint64 startTime, QObject* parent = nullptr);
    EventInstance(Event* event, qint64 startTime, QObject* parent = nullptr);
    ~EventInstance() override;

    Event* baseEvent() const { return _baseEvent; }
    void setbaseEvent(Event* event);
    AbstractZkCustomItemListModel* executionsModel() { return &_executions; }
    QList<EventExecution*> executions() const { return _executions.toList(); }

    // Execution times from `from` on, after the base event's triggering.
    QList<qint64> generateExecutionsTimes(qint64 from) const;
    void generateExecutions(qint64 from) { generateExecutionsFromTimes(generateExecutionsTimes(from)); }
    bool verifyConditions() const;
    bool isAfter(qint64 time) const;
    bool isBetween(qint64 from, qint64 to) const;
    EventInstance* clone() const;

    QJsonObject exportToJson() const;
    static EventInstance* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);

Q_SIGNALS:
    void baseEventChanged();
    void durationEndedWithoutRunning();
    void newExecutionAt(qint64 time);
    void newExecutionTimes(QList<qint64> times);
    void executionDidNotRan(qint64 time);
    void fakeExecutionNeedsUpdate(qint64 time);

public Q_SLOTS:
    void clearExecutions();
    void generateExecutionsFromTimes(const QList<qint64>& times);
    void addExecutionAtTime(qint64 time);
    void markExecutionAsExecuted(qint64 time);
    void markExecutionAsNotExecuted(qint64 time);
    void markWholeInstanceAsNotExecuted();

private Q_SLOTS:
    void _onbaseEventDestroyed(QObject*);

private:
    void _markExecution(qint64 time, EventExecutionState::Value state);

    Event* _baseEvent = nullptr;
    QMetaObject::Connection _triggeringConnection;
    QMetaObject::Connection _idConnection;
    ZkCustomItemListModel<EventExecution> _executions;
};

// An event inside a pattern instance (a line of its own under the pattern's line).
class ReferenceEventInstance : public EventInstance
{
    Q_OBJECT

    Q_PROPERTY(ReferenceEvent* referenceEvent READ referenceEvent WRITE setreferenceEvent NOTIFY referenceEventChanged)
    Q_PROPERTY(AbstractTimelineInstance* patternInstance READ qml_patternInstance WRITE qml_setpatternInstance
                   NOTIFY patternInstanceChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(qint64 relativeStartTime READ relativeStartTime NOTIFY relativeStartTimeChanged)

public:
    ReferenceEventInstance(ReferenceEvent* referenceEvent, qint64 startTime, PatternInstance* patternInstance,
                           QObject* parent = nullptr);
    ReferenceEventInstance(qint64 baseEventId, qint64 startTime, PatternInstance* patternInstance,
                           QObject* parent = nullptr);

    ReferenceEvent* referenceEvent() const { return _referenceEvent; }
    void setreferenceEvent(ReferenceEvent* referenceEvent);
    PatternInstance* patternInstance() const { return _patternInstance; }
    void setpatternInstance(PatternInstance* patternInstance);
    AbstractTimelineInstance* qml_patternInstance() const;
    void qml_setpatternInstance(AbstractTimelineInstance* instance);
    qint64 duration() const;
    qint64 relativeStartTime() const;

    static ReferenceEventInstance* loadFrom(PatternInstance* patternInstance, const QJsonObject& json,
                                            QList<JsonDocumentError>& errors);

Q_SIGNALS:
    void referenceEventChanged();
    void patternInstanceChanged();
    void durationChanged();
    void relativeStartTimeChanged();

protected Q_SLOTS:
    void _onPatternInstanceDestroyed();

private Q_SLOTS:
    void _onreferenceEventDestroyed(QObject*);

private:
    void _connect();

    ReferenceEvent* _referenceEvent = nullptr;
    PatternInstance* _patternInstance = nullptr;
    QMetaObject::Connection _baseEventTriggeringConnection;
    QMetaObject::Connection _referenceBaseEventConnection;
    QMetaObject::Connection _patternStartConnection;
};

// A pattern placed on a pattern line; it owns one reference-event instance per occurrence.
class PatternInstance : public AbstractTimelineInstance
{
    Q_OBJECT

    Q_PROPERTY(Pattern* pattern READ pattern WRITE setpattern NOTIFY patternChanged)
    ZK_QML_PROPERTY(qint64, patternId)
    Q_PROPERTY(AbstractZkCustomItemListModel* eventInstances READ eventInstancesModel CONSTANT)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)

public:
    PatternInstance(qint64 patternId, qint64 startTime, QObject* parent = nullptr);
    PatternInstance(Pattern* pattern, qint64 startTime, QObject* parent = nullptr);
    ~PatternInstance() override;

    Pattern* pattern() const { return _pattern; }
    void setpattern(Pattern* pattern);
    AbstractZkCustomItemListModel* eventInstancesModel() { return &_eventInstances; }
    QList<ReferenceEventInstance*> eventInstances() const { return _eventInstances.toList(); }

    void addReferenceEventInstance(ReferenceEventInstance* instance);
    Q_INVOKABLE void moveTo(qint64 time);
    Q_INVOKABLE void clearExecutions();
    qint64 duration() const;

    QJsonObject exportToJson() const;
    static PatternInstance* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);

Q_SIGNALS:
    void patternChanged();
    void durationChanged();

private Q_SLOTS:
    void _updateStartTime();
    void _onpatternDestroyed(QObject*);

private:
    Pattern* _pattern = nullptr;
    QMetaObject::Connection _idConnection;
    ZkCustomItemListModel<ReferenceEventInstance> _eventInstances;
};
