/*
 * Places events and patterns on a timeline and keeps the executions planned for each event placed
 * there. Times are computed from the triggering of the bound event, arrive in the execution list
 * through the instance's own signals, and are then marked as executed or not by their time. A new
 * start time or a changed triggering empties that list, because the plan no longer fits. A
 * reference-event instance follows the base event of its reference and measures its start against
 * its pattern instance. A pattern instance owns such instances, and takes its start and length
 * from them. Instances can exist with only a stored id and be bound to the real event or pattern
 * later.
 */
#include "eventstimeline/eventinstance.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QRandomGenerator64>
#include <QtDebug>

#include "eventstimeline/condition.h"
#include "eventstimeline/event.h"
#include "eventstimeline/pattern.h"
#include "eventstimeline/timelinejson.h"

// --- Execution --------------------------------------------------------------------------------

EventExecution::EventExecution(qint64 time, EventExecutionState::Value state, QObject* parent)
    : QObject(parent)
{
    _time = time;
    _state = state;
    // Executions are reachable from QML through the model but are deleted by C++ code, so the QML
    // engine must not collect them.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

// --- Instance ---------------------------------------------------------------------------------

AbstractTimelineInstance::AbstractTimelineInstance(TimelineItemType::Value type, qint64 startTime, QObject* parent)
    : QObject(parent)
{
    _type = type;
    _startTime = startTime;
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

// --- Event instance ---------------------------------------------------------------------------

EventInstance::EventInstance(qint64 baseEventId, qint64 startTime, QObject* parent)
    : AbstractTimelineInstance(TimelineItemType::EVENT, startTime, parent)
{
    _baseEventId = baseEventId;
    // The instance listens to its own signals: code that plays the timeline only has to emit them,
    // and the execution list follows. A moved start clears the list, as its times were worked out
    // for the old start.
    connect(this, &AbstractTimelineInstance::startTimeChanged, this, &EventInstance::clearExecutions);
    connect(this, &AbstractTimelineInstance::executionRan, this, &EventInstance::markExecutionAsExecuted);
    connect(this, &EventInstance::executionDidNotRan, this, &EventInstance::markExecutionAsNotExecuted);
    connect(this, &EventInstance::newExecutionAt, this, &EventInstance::addExecutionAtTime);
    connect(this, &EventInstance::newExecutionTimes, this, &EventInstance::generateExecutionsFromTimes);
    connect(this, &EventInstance::durationEndedWithoutRunning, this, &EventInstance::markWholeInstanceAsNotExecuted);
}

// A null event gives the id 0 and an unbound instance.
EventInstance::EventInstance(Event* event, qint64 startTime, QObject* parent)
    : EventInstance(event ? event->orderId() : 0, startTime, parent)
{
    setbaseEvent(event);
}

EventInstance::~EventInstance()
{
    _executions.deleteAllItems();
}

// Binds the instance to an event it does not own. Setting the same event again does nothing, so
// connections are not doubled and no signal is sent.
void EventInstance::setbaseEvent(Event* event)
{
    if (_baseEvent == event) {
        return;
    }
    if (_baseEvent) {
        // Without these three the former event would still clear the executions and overwrite the
        // stored id of this instance.
        disconnect(_baseEvent, &QObject::destroyed, this, &EventInstance::_onbaseEventDestroyed);
        disconnect(_triggeringConnection);
        // The slot behind this one is a lambda, which disconnect() cannot name, so the handle from
        // connect() is kept for it.
        disconnect(_idConnection);
    }
    _baseEvent = event;
    if (_baseEvent) {
        connect(_baseEvent, &QObject::destroyed, this, &EventInstance::_onbaseEventDestroyed);
        // Any edit of the triggering makes the planned times stale, so they are dropped and have
        // to be generated again.
        _triggeringConnection = connect(_baseEvent, &Event::triggeringUpdated, this, &EventInstance::clearExecutions);
        // The stored id follows the bound event, so that binding again by id finds it.
        _idConnection = connect(_baseEvent, &AbstractTimelineItem::orderIdChanged, this, [this] {
            if (_baseEvent) {
                setbaseEventId(_baseEvent->orderId());
            }
        });
    }
    Q_EMIT baseEventChanged();
}

// Qt removes the connections of a destroyed sender itself, so clearing the pointer is enough. The
// stored id stays, and exportToJson() falls back on it.
void EventInstance::_onbaseEventDestroyed(QObject*)
{
    _baseEvent = nullptr;
    Q_EMIT baseEventChanged();
}

void EventInstance::clearExecutions()
{
    _executions.deleteAllItems();
}

// Replaces the whole plan; an empty list of times just clears it. The rows are gathered first and
// appended in one call instead of one by one.
void EventInstance::generateExecutionsFromTimes(const QList<qint64>& times)
{
    _executions.deleteAllItems();
    QList<EventExecution*> executions;
    executions.reserve(times.size());
    for (qint64 time : times) {
        executions.append(new EventExecution(time, EventExecutionState::NOMINAL));
    }
    _executions.appendRows(executions);
}

void EventInstance::addExecutionAtTime(qint64 time)
{
    _executions.appendRow(new EventExecution(time, EventExecutionState::NOMINAL));
    // Keeps the list from growing without end while executions are added one at a time: the row at
    // the front, the one added longest ago, makes room. takeRow() only hands the item back, so it
    // is deleted here.
    if (_executions.count() > MAX_EXECUTIONS) {
        delete _executions.takeRow(0);
    }
}

// Looks for exactly this time; a time that was not planned is ignored. If two executions share a
// time, the first in the list is the one that changes.
void EventInstance::_markExecution(qint64 time, EventExecutionState::Value state)
{
    for (EventExecution* execution : _executions.toList()) {
        if (execution && execution->time() == time) {
            execution->setstate(state);
            return;
        }
    }
}

void EventInstance::markExecutionAsExecuted(qint64 time)
{
    _markExecution(time, EventExecutionState::EXECUTED);
}

void EventInstance::markExecutionAsNotExecuted(qint64 time)
{
    _markExecution(time, EventExecutionState::NOT_EXECUTED);
}

void EventInstance::markWholeInstanceAsNotExecuted()
{
    // Meant for a plan with a single execution; an empty or repeating plan is left as it is.
    if (_executions.count() != 1) {
        return;
    }
    EventExecution* execution = _executions.at(0);
    // The mark is moved to the start of the instance: with a start of 1000 and one execution
    // planned at 1400, the result is one at 1000 that did not run.
    execution->settime(startTime());
    execution->setstate(EventExecutionState::NOT_EXECUTED);
}

// An offset in [min, max); min itself when both are equal.
static qint64 randomOffset(qint64 min, qint64 max)
{
    // An empty or reversed range is not passed on to bounded(), which needs min below max. With
    // 100 and 300 the draw lies in 100 to 299.
    if (min >= max) {
        return min;
    }
    return QRandomGenerator64::global()->bounded(min, max);
}

// Only computes the times, in ms, and leaves the execution list alone;
// generateExecutionsFromTimes() stores them. `from` is where planning begins and may lie after the
// start of the instance. Without a bound event or a triggering the result is empty.
QList<qint64> EventInstance::generateExecutionsTimes(qint64 from) const
{
    QList<qint64> times;
    Triggering* triggering = _baseEvent ? _baseEvent->triggering() : nullptr;
    if (!triggering) {
        return times;
    }
    qDebug() << "Generating executions for event" << _baseEvent->name() << "starting at" << from << "ms";
    const qint64 duration = triggering->duration();
    // Counted from the start of the instance, not from `from`: with a start of 1000, a duration of
    // 500 and planning from 1200, the end is still 1500.
    const qint64 end = startTime() + duration;
    const qint64 randomMin = triggering->randomMin();
    const qint64 randomMax = triggering->randomMax();
    switch (triggering->temporality()) {
    // Duration, random and repeat settings play no part here.
    case Temporality::IMMEDIATE:
        qDebug() << "  - Temporality is immediate, event will be triggered once at" << from << "ms";
        times.append(from);
        break;
    case Temporality::DURATION: {
        qDebug() << "  - Temporality is duration =" << duration << "ms";
        if (triggering->random()) {
            // Equal bounds only cause a warning: randomOffset() then returns that value each time,
            // which makes a fixed step. Reversed bounds end the planning with an empty list.
            if (randomMin == randomMax) {
                qWarning() << "Given random min and max values are the same (" << randomMin << ")";
                qWarning() << "The temporality will be treated as a fixed interval repetition";
            } else if (randomMin > randomMax) {
                qWarning() << "RandomMin value MUST be less than the RandomMax value.";
                qWarning() << "Given values are min =" << randomMin << "; max =" << randomMax;
                qWarning() << "No executions will be generated for this instance.";
                return times;
            }
            qDebug() << "    - RANDOM flag is set with min =" << randomMin << "and max =" << randomMax;
        } else {
            qDebug() << "    - RANDOM flag is NOT set";
        }
        if (!triggering->repeat()) {
            qDebug() << "    - REPEAT flag is NOT set";
            if (triggering->random()) {
                // With `from` at 1000 and a range of 100 to 300, the single execution falls
                // between 1100 and 1299.
                const qint64 offset = randomOffset(randomMin, randomMax);
                qDebug() << "      - A single execution has been set to" << offset;
                times.append(from + offset);
            } else {
                qDebug() << "      - A single execution has been set to" << from;
                times.append(from);
            }
            break;
        }
        qDebug() << "    - REPEAT flag is set";
        // A step that can never be positive would repeat for ever: plan one execution.
        const bool stepNeverPositive = triggering->random() ? randomMax <= 1 && !(randomMin == randomMax && randomMin > 0)
                                                            : triggering->repeatInterval() <= 0;
        // The upper bound is excluded from a draw, so a randomMax of 1 gives 0 at most, for
        // instance with the range -5 to 1. The exception is both bounds at 1, where the draw is 1
        // and the step is positive.
        if (stepNeverPositive) {
            qWarning() << "The repetition step of event" << _baseEvent->name()
                       << "is never positive: a single execution is planned.";
            // Same limit as in the loop below: nothing is planned when `from` lies past the end.
            if (from <= end) {
                times.append(from);
            }
            break;
        }
        // The first execution is at `from` itself, random or not; the step applies from the second
        // one on. The end is included: from 1000 to 1500 with an interval of 250 gives 1000, 1250
        // and 1500, while an interval of 200 stops at 1400.
        for (qint64 t = from; t <= end;) {
            // Bounds the list when a small step meets a long duration. The times found so far are
            // kept, and the break leaves only the loop, so the total is still logged.
            if (times.size() == MAX_PLANNED_EXECUTIONS) {
                qWarning() << "Event" << _baseEvent->name() << "would repeat more than" << MAX_PLANNED_EXECUTIONS
                           << "times in its duration: the executions planned end at" << times.last() << "ms.";
                break;
            }
            qDebug() << "      - An execution has been set to" << t;
            times.append(t);
            // Drawn anew for each repetition, so random gaps differ from one another.
            const qint64 step = triggering->random() ? randomOffset(randomMin, randomMax) : triggering->repeatInterval();
            // Random draws may give a non-positive step now and then; they advance by at least 1 ms.
            t += std::max<qint64>(step, 1);
        }
        qDebug() << "      -" << times.size() << "execution(s) in total";
        break;
    }
    // There is no end to plan up to, so only the first execution is given; addExecutionAtTime()
    // can append further ones as they become known.
    case Temporality::PERMANENT:
        qDebug() << "  - Temporality is permanent";
        if (triggering->random()) {
            // Stricter than for a duration: equal bounds are refused here too.
            if (randomMin >= randomMax) {
                qWarning() << "RandomMin value MUST be strictly less than the RandomMax value.";
                qWarning() << "Given values are min =" << randomMin << "; max =" << randomMax;
                qWarning() << "No executions will be generated for this instance.";
                return times;
            }
            const qint64 offset = randomOffset(randomMin, randomMax);
            qDebug() << "    - The first execution will be at" << offset;
            times.append(from + offset);
        } else {
            qDebug() << "    - The first execution will be at" << from;
            times.append(from);
        }
        break;
    // Any other temporality plans nothing.
    default:
        break;
    }
    return times;
}

// All conditions have to hold, and the check stops at the first that does not. An event without
// conditions passes; an instance without an event does not.
bool EventInstance::verifyConditions() const
{
    if (!_baseEvent) {
        return false;
    }
    for (Condition* condition : _baseEvent->conditions()) {
        if (!condition || !condition->verify()) {
            return false;
        }
    }
    return true;
}

// Tells whether the instance still reaches `time` or lies beyond it, the limit included. With a
// start of 1000 and a duration of 500, 1500 gives true and 1501 false. A permanent event has no
// end, so it reaches any time.
bool EventInstance::isAfter(qint64 time) const
{
    Triggering* triggering = _baseEvent ? _baseEvent->triggering() : nullptr;
    if (!triggering) {
        return false;
    }
    switch (triggering->temporality()) {
    case Temporality::IMMEDIATE:
        return startTime() >= time;
    case Temporality::DURATION:
        return startTime() + triggering->duration() >= time;
    case Temporality::PERMANENT:
        return true;
    default:
        return false;
    }
}

// Tells whether the instance and the span from `from` to `to` share at least one moment, both ends
// included. A reversed span or an unbound instance gives false.
bool EventInstance::isBetween(qint64 from, qint64 to) const
{
    Triggering* triggering = _baseEvent ? _baseEvent->triggering() : nullptr;
    if (from > to || !triggering) {
        return false;
    }
    const qint64 start = startTime();
    switch (triggering->temporality()) {
    case Temporality::IMMEDIATE:
        return from <= start && start <= to;
    case Temporality::DURATION: {
        const qint64 end = start + triggering->duration();
        // The start lies in the span, the end lies in it, or the instance covers it whole. The
        // last case is needed for an event from 100 to 500 and a span from 200 to 300, where
        // neither end falls inside.
        return (from <= start && start <= to) || (from <= end && end <= to) || (start <= from && end >= to);
    }
    case Temporality::PERMANENT:
        // Without an end, the instance misses the span only by starting after it.
        return start <= to;
    default:
        return false;
    }
}

// The copy is bound to the same event but begins with an empty execution list. It has no parent,
// so the caller has to delete it.
EventInstance* EventInstance::clone() const
{
    return new EventInstance(_baseEvent, startTime());
}

QJsonObject EventInstance::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("startTime"), startTime());
    // The id of the bound event comes first, being the current one; the stored id serves while
    // nothing is bound.
    json.insert(QStringLiteral("refId"), _baseEvent ? _baseEvent->orderId() : _baseEventId);
    return json;
}

// Restores only the id and the start. Binding to the event with that id is a separate step,
// through setbaseEvent().
EventInstance* EventInstance::loadFrom(const QJsonObject& json, QList<JsonDocumentError>&)
{
    return new EventInstance(TimelineJson::integer(json.value(QStringLiteral("refId")), -1),
                             TimelineJson::integer(json.value(QStringLiteral("startTime")), 0));
}

// --- Reference-event instance -----------------------------------------------------------------

ReferenceEventInstance::ReferenceEventInstance(ReferenceEvent* referenceEvent, qint64 startTime,
                                               PatternInstance* patternInstance, QObject* parent)
    : EventInstance(referenceEvent && referenceEvent->baseEvent() ? referenceEvent->baseEvent()->orderId() : 0,
                    startTime, parent)
{
    // The reactions first, so that they follow the base event given here too.
    _connect();
    // Bound before the pattern instance and the reference are set, so their reactions already find
    // a base event. The reaction to setreferenceEvent() sets the same event once more, which
    // setbaseEvent() ignores.
    if (referenceEvent) {
        setbaseEvent(referenceEvent->baseEvent());
    }
    setpatternInstance(patternInstance);
    setreferenceEvent(referenceEvent);
    // The EventInstance constructor set the type to EVENT, so it has to be corrected here.
    settype(TimelineItemType::REF_EVENT);
}

// For loading: there is no reference event yet, just its id. The cast picks the constructor that
// takes a pointer.
ReferenceEventInstance::ReferenceEventInstance(qint64 baseEventId, qint64 startTime, PatternInstance* patternInstance,
                                               QObject* parent)
    : ReferenceEventInstance(static_cast<ReferenceEvent*>(nullptr), startTime, patternInstance, parent)
{
    // The constructor called above left 0 here, as it was given no reference event.
    setbaseEventId(baseEventId);
}

// Duration and relative start are computed on demand, so their change signals have to be sent
// whenever something they depend on changes. Called once, from the constructor; a second call
// would double the reactions.
void ReferenceEventInstance::_connect()
{
    connect(this, &EventInstance::baseEventChanged, this, [this] {
        // On the first pass the handle is still empty, and disconnect() then does nothing.
        disconnect(_baseEventTriggeringConnection);
        if (Event* event = baseEvent()) {
            _baseEventTriggeringConnection =
                connect(event, &Event::triggeringUpdated, this, &ReferenceEventInstance::durationChanged);
        }
        Q_EMIT durationChanged();
    });
    // Keeps the base event in step with the reference, both when the reference is exchanged and
    // when it gets another base event. If the reference goes away, the last base event stays
    // bound.
    connect(this, &ReferenceEventInstance::referenceEventChanged, this, [this] {
        disconnect(_referenceBaseEventConnection);
        if (_referenceEvent) {
            _referenceBaseEventConnection = connect(_referenceEvent, &ReferenceEvent::baseEventChanged, this, [this] {
                if (_referenceEvent) {
                    setbaseEvent(_referenceEvent->baseEvent());
                }
            });
            setbaseEvent(_referenceEvent->baseEvent());
        }
        // Sent here as well because setbaseEvent() stays silent when the base event is the same as
        // before.
        Q_EMIT durationChanged();
    });
    connect(this, &ReferenceEventInstance::patternInstanceChanged, this, [this] {
        disconnect(_patternStartConnection);
        if (_patternInstance) {
            // The relative start depends on two times, this one and the instance's own, so both
            // are watched.
            _patternStartConnection = connect(_patternInstance, &AbstractTimelineInstance::startTimeChanged, this,
                                              &ReferenceEventInstance::relativeStartTimeChanged);
            // While a pattern instance is being loaded it knows only the id of its pattern, so
            // there may be no pattern to notify.
            if (Pattern* pattern = _patternInstance->pattern()) {
                Q_EMIT pattern->referenceEventIndexMayHaveChangedChanged();
            }
        }
        Q_EMIT relativeStartTimeChanged();
    });
    connect(this, &AbstractTimelineInstance::startTimeChanged, this, [this] {
        // The instance's own duration does not depend on its start, but PatternInstance passes
        // this signal on as its own durationChanged, and its length does.
        Q_EMIT durationChanged();
        Q_EMIT relativeStartTimeChanged();
    });
}

// Handles only the destroyed connection; the one that follows the base event is swapped by the
// reaction to referenceEventChanged() set up in _connect().
void ReferenceEventInstance::setreferenceEvent(ReferenceEvent* referenceEvent)
{
    if (_referenceEvent == referenceEvent) {
        return;
    }
    if (_referenceEvent) {
        disconnect(_referenceEvent, &QObject::destroyed, this, &ReferenceEventInstance::_onreferenceEventDestroyed);
    }
    _referenceEvent = referenceEvent;
    if (_referenceEvent) {
        connect(_referenceEvent, &QObject::destroyed, this, &ReferenceEventInstance::_onreferenceEventDestroyed);
    }
    Q_EMIT referenceEventChanged();
}

void ReferenceEventInstance::_onreferenceEventDestroyed(QObject*)
{
    _referenceEvent = nullptr;
    Q_EMIT referenceEventChanged();
}

void ReferenceEventInstance::setpatternInstance(PatternInstance* patternInstance)
{
    if (_patternInstance == patternInstance) {
        return;
    }
    if (_patternInstance) {
        disconnect(_patternInstance, &QObject::destroyed, this, &ReferenceEventInstance::_onPatternInstanceDestroyed);
    }
    _patternInstance = patternInstance;
    if (_patternInstance) {
        connect(_patternInstance, &QObject::destroyed, this, &ReferenceEventInstance::_onPatternInstanceDestroyed);
    }
    Q_EMIT patternInstanceChanged();
}

// From here on relativeStartTime() returns the absolute start, and the signal announces that.
void ReferenceEventInstance::_onPatternInstanceDestroyed()
{
    _patternInstance = nullptr;
    Q_EMIT patternInstanceChanged();
}

AbstractTimelineInstance* ReferenceEventInstance::qml_patternInstance() const
{
    return _patternInstance;
}

void ReferenceEventInstance::qml_setpatternInstance(AbstractTimelineInstance* instance)
{
    // An instance of another type casts to null and so detaches this one from its pattern
    // instance.
    setpatternInstance(qobject_cast<PatternInstance*>(instance));
}

// Only the DURATION temporality has a length; the others count as 0, a permanent event included.
qint64 ReferenceEventInstance::duration() const
{
    Triggering* triggering = baseEvent() ? baseEvent()->triggering() : nullptr;
    if (triggering && triggering->temporality() == Temporality::DURATION) {
        return triggering->duration();
    }
    return 0;
}

qint64 ReferenceEventInstance::relativeStartTime() const
{
    // With the pattern instance at 1000 and this one at 1500 the result is 500.
    return _patternInstance ? startTime() - _patternInstance->startTime() : startTime();
}

// The new instance knows its pattern instance but is not in that one's list yet;
// PatternInstance::loadFrom() adds it. The start is read as an absolute time, not as an offset
// within the pattern.
ReferenceEventInstance* ReferenceEventInstance::loadFrom(PatternInstance* patternInstance, const QJsonObject& json,
                                                         QList<JsonDocumentError>&)
{
    return new ReferenceEventInstance(TimelineJson::integer(json.value(QStringLiteral("refId")), -1),
                                      TimelineJson::integer(json.value(QStringLiteral("startTime")), 0),
                                      patternInstance);
}

// --- Pattern instance -------------------------------------------------------------------------

PatternInstance::PatternInstance(qint64 patternId, qint64 startTime, QObject* parent)
    : AbstractTimelineInstance(TimelineItemType::PATTERN, startTime, parent)
{
    _patternId = patternId;
}

PatternInstance::PatternInstance(Pattern* pattern, qint64 startTime, QObject* parent)
    : PatternInstance(pattern ? pattern->orderId() : 0, startTime, parent)
{
    setpattern(pattern);
}

PatternInstance::~PatternInstance()
{
    // The reference-event instances belong to the pattern instance and are deleted with it.
    _eventInstances.deleteAllItems();
}

// Works like EventInstance::setbaseEvent(): the pattern is not owned, the old connections are cut
// first, and the stored id follows the pattern's order id.
void PatternInstance::setpattern(Pattern* pattern)
{
    if (_pattern == pattern) {
        return;
    }
    if (_pattern) {
        disconnect(_pattern, &QObject::destroyed, this, &PatternInstance::_onpatternDestroyed);
        disconnect(_idConnection);
    }
    _pattern = pattern;
    if (_pattern) {
        connect(_pattern, &QObject::destroyed, this, &PatternInstance::_onpatternDestroyed);
        _idConnection = connect(_pattern, &AbstractTimelineItem::orderIdChanged, this, [this] {
            if (_pattern) {
                setpatternId(_pattern->orderId());
            }
        });
    }
    Q_EMIT patternChanged();
}

void PatternInstance::_onpatternDestroyed(QObject*)
{
    // The stored pattern id is kept, so the instance can still be saved and bound again.
    _pattern = nullptr;
    Q_EMIT patternChanged();
}

// Takes ownership of the instance and follows its start and duration from then on. It does not set
// the instance's own pattern instance, which the caller does beforehand, as in loadFrom().
void PatternInstance::addReferenceEventInstance(ReferenceEventInstance* instance)
{
    if (instance) {
        connect(instance, &ReferenceEventInstance::durationChanged, this, &PatternInstance::durationChanged);
        connect(instance, &AbstractTimelineInstance::startTimeChanged, this, &PatternInstance::_updateStartTime);
        _eventInstances.appendRow(instance);
        // The start is the earliest of all the references, the new one included, whatever the
        // order in which they come.
        _updateStartTime();
    }
    Q_EMIT durationChanged();
}

void PatternInstance::_updateStartTime()
{
    // Tells an empty list apart from an earliest start of 0; with no instances the current start
    // is kept.
    bool any = false;
    qint64 earliest = 0;
    for (ReferenceEventInstance* instance : _eventInstances.toList()) {
        if (instance && (!any || instance->startTime() < earliest)) {
            earliest = instance->startTime();
            any = true;
        }
    }
    if (any) {
        setstartTime(earliest);
    }
}

void PatternInstance::moveTo(qint64 time)
{
    // Negative times are refused, and without instances there is nothing whose start could carry
    // the move.
    if (time < 0 || _eventInstances.isEmpty() || time == startTime()) {
        return;
    }
    // Must be taken before the loop, because each setstartTime() below runs _updateStartTime() and
    // so changes the start in between. Moving instances at 1000 and 1400 to 1500 makes the pattern
    // start 1400 after the first step and 1500 after the second; the fixed delta of 500 puts them
    // at 1500 and 1900.
    const qint64 delta = time - startTime();
    for (ReferenceEventInstance* instance : _eventInstances.toList()) {
        if (instance) {
            instance->setstartTime(instance->startTime() + delta);
        }
    }
}

void PatternInstance::clearExecutions()
{
    for (ReferenceEventInstance* instance : _eventInstances.toList()) {
        if (instance) {
            instance->clearExecutions();
        }
    }
}

// The length runs from the start to the latest end among the instances. With a start of 1000, one
// event at 1000 lasting 200 and an immediate one at 1500, the result is 500.
qint64 PatternInstance::duration() const
{
    qint64 last = 0;
    for (ReferenceEventInstance* instance : _eventInstances.toList()) {
        // An instance not yet bound to its event has no known length and is left out.
        if (!instance || !instance->referenceEvent() || !instance->referenceEvent()->baseEvent()) {
            continue;
        }
        Triggering* triggering = instance->referenceEvent()->baseEvent()->triggering();
        qint64 end = instance->startTime();
        if (triggering && triggering->temporality() == Temporality::DURATION) {
            end += triggering->duration();
        }
        last = std::max(last, end);
    }
    return last - startTime();
}

QJsonObject PatternInstance::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("startTime"), startTime());
    // As in EventInstance, the id of the bound pattern is preferred to the stored one.
    json.insert(QStringLiteral("refId"), _pattern ? _pattern->orderId() : _patternId);
    QJsonArray instances;
    for (ReferenceEventInstance* instance : _eventInstances.toList()) {
        if (instance) {
            instances.append(instance->exportToJson());
        }
    }
    json.insert(QStringLiteral("eventInstances"), instances);
    return json;
}

PatternInstance* PatternInstance::loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors)
{
    auto* instance = new PatternInstance(TimelineJson::integer(json.value(QStringLiteral("refId")), -1),
                                         TimelineJson::integer(json.value(QStringLiteral("startTime")), 0));
    // Each addition resets the start to the earliest instance: if 1000 was saved and the only
    // instance left is at 1400, the start becomes 1400 here. That is why it is set once more after
    // the loop.
    for (const QJsonValue& element : json.value(QStringLiteral("eventInstances")).toArray()) {
        instance->addReferenceEventInstance(ReferenceEventInstance::loadFrom(instance, element.toObject(), errors));
    }
    // The saved start stands (a reference-event instance removed from the pattern leaves it).
    instance->setstartTime(TimelineJson::integer(json.value(QStringLiteral("startTime")), 0));
    return instance;
}
