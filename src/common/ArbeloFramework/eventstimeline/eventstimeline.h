#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QVariant>

#include "base/ZkCustomItemListModel.h"
#include "base/ZkEnumListModel.h"
#include "document/jsondocumenterror.h"
#include "eventstimeline/agentonoffeffect.h"
#include "eventstimeline/condition.h"
#include "eventstimeline/effect.h"
#include "eventstimeline/event.h"
#include "eventstimeline/eventinstance.h"
#include "eventstimeline/eventline.h"
#include "eventstimeline/pattern.h"
#include "eventstimeline/patternline.h"
#include "eventstimeline/mappingeffect.h"
#include "eventstimeline/serviceeffect.h"
#include "eventstimeline/timeline.h"
#include "eventstimeline/timelinedragndropmanager.h"
#include "eventstimeline/timemanager.h"

class QJSEngine;
class QQmlEngine;
class ServiceEffectArgument;
class SystemView;
class SystemViewService;

// The process-wide registry of the events timeline: every event, pattern, reference event and
// timeline of the open document, their JSON section, the binding of their references, and the
// model operations that the undo commands replay with order ids, names and times.
class EventsTimeline : public QObject
{
    Q_OBJECT

    Q_PROPERTY(AbstractZkCustomItemListModel* events READ eventsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* patterns READ patternsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* referenceEvents READ referenceEventsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* timelines READ timelinesModel CONSTANT)
    Q_PROPERTY(AbstractZkEnumListModel* allTemporalities READ allTemporalities CONSTANT)
    Q_PROPERTY(AbstractZkEnumListModel* allConditionOperators READ allConditionOperators CONSTANT)
    Q_PROPERTY(AgentInstanceSortFilter* agentInstances READ agentInstances CONSTANT)
    Q_PROPERTY(TimeManager* timeManager READ timeManager CONSTANT)
    Q_PROPERTY(bool timerRunning READ timerRunning NOTIFY timerRunningChanged)

public:
    static EventsTimeline* instance();
    static EventsTimeline* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);
    ~EventsTimeline() override;

    AbstractZkCustomItemListModel* eventsModel() { return &_events; }
    AbstractZkCustomItemListModel* patternsModel() { return &_patterns; }
    AbstractZkCustomItemListModel* referenceEventsModel() { return &_referenceEvents; }
    AbstractZkCustomItemListModel* timelinesModel() { return &_timelines; }
    AbstractZkEnumListModel* allTemporalities() { return &_temporalities; }
    AbstractZkEnumListModel* allConditionOperators() { return &_operators; }
    AgentInstanceSortFilter* agentInstances() { return &_agentInstances; }
    QList<Event*> events() const { return _events.toList(); }
    QList<Pattern*> patterns() const { return _patterns.toList(); }
    QList<ReferenceEvent*> referenceEvents() const { return _referenceEvents.toList(); }
    QList<Timeline*> timelines() const { return _timelines.toList(); }
    qint64 nextOrderId() const { return _nextOrderId; }
    TimeManager* timeManager() { return &_timeManager; }
    bool timerRunning() const { return _timerRunning; }

    // --- Player ---------------------------------------------------------------------------
public Q_SLOTS:
    // Plans the timeline and starts the player. A run that exists is not planned again (each of
    // its executions would be planned twice): a paused one resumes, a playing one is left as it is
    // with the player's warning.
    void startTimer(Timeline* timeline);
    void pauseTimer();
    void stopTimer();
    void resetTimeManager();
    void setClockTo(qlonglong time);
    // Applies the event's effects at once, on this thread.
    void runEventNow(Event* event);
    void clearAllFreeExecutionsAfter(qlonglong time);

public:
    QList<EventInstance*> _getExecutableInstancesFromTimeline(Timeline* timeline) const;
    QList<EventInstance*> _getExecutableInstances() const;

    // --- Document section -----------------------------------------------------------------
    void clear();
    QJsonObject exportToJson() const;
    void loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);
    void _recomputeMaxOrderId();
    // Binds every effect and condition by name in the current view and every pattern's references
    // (what the document does once it is ready).
    void bindAllReferences();

    // --- Lookups --------------------------------------------------------------------------
    Event* getEvent(qint64 orderId) const;
    Pattern* getPattern(qint64 orderId) const;
    ReferenceEvent* getReferenceEvent(qint64 orderId) const;
    ReferenceEvent* getReferenceEvent(Pattern* pattern, Event* event) const;
    Timeline* getTimeline(qint64 orderId) const;
    EventLine* getEventLine(Timeline* timeline, qint64 eventOrderId) const;
    ReferenceEventLine* getReferenceEventLine(Timeline* timeline, qint64 referenceEventOrderId) const;

    // --- Binding --------------------------------------------------------------------------
    void updateEventInstancesReferences(Timeline* timeline);
    void updatePatternReferences(Pattern* pattern);
    void updateReferenceEventLinesReferences(Pattern* pattern);
    void updateEffectReferences(Effect* effect);
    void updateConditionsReferences(Condition* condition);

    // --- Model operations -----------------------------------------------------------------
    void createDefaultTimelineIfNeeded();
    void refreshAgentListModel();
    qint64 doCreateEmptyTimeline(const QString& name);
    qint64 _nextAvailableTimelineId() const;
    qint64 doDuplicateTimeline(qint64 timelineId);
    QString _computeTimelineDuplicateName(const QString& name) const;
    void doAddTimeline(Timeline* timeline);
    void doDeleteTimeline(qint64 timelineId);
    void doDeleteTimeline(Timeline* timeline);

    qint64 doCreateEvent(const QString& name);
    qint64 doCreateEvent(const QJsonObject& json);
    void doDeleteEvent(qint64 eventId);
    qint64 doDuplicateEvent(qint64 timelineId, qint64 eventId);
    // Moves the event or pattern with order id `from` to `to`: the items between shift by its
    // block's size (see the README for where the shift alone would give two items one id).
    void doMoveTimelineItemInList(int from, int to);

    void doAddEventInstance(qint64 timelineId, qint64 eventId, qint64 startTime);
    void doRemoveEventInstance(qint64 timelineId, qint64 eventId, qint64 startTime);
    void doMoveInstanceTo(qint64 timelineId, qint64 itemId, qint64 oldTime, qint64 newTime);
    // The instance of the reference event held by the pattern instance that starts at
    // `holderStart`, at `oldTime`: overlapping instances of a pattern may put two instances of
    // one event at one time, and its pattern instance tells them apart.
    ReferenceEventInstance* findReferenceEventInstance(qint64 timelineId, qint64 referenceId, qint64 holderStart,
                                                       qint64 time) const;
    // Moves that instance to `newTime`; refused (null) when nothing is found, the time does not
    // change, the pattern instance has another instance of the event at `newTime`, or its start
    // (its earliest event) would become another instance's start. Returns the moved instance.
    ReferenceEventInstance* doMoveReferenceEventInstanceTo(qint64 timelineId, qint64 referenceId, qint64 holderStart,
                                                           qint64 oldTime, qint64 newTime);
    PatternInstance* doCreatePatternInstance(qint64 timelineId, qint64 patternId, qint64 startTime);
    void doDeletePatternInstance(qint64 timelineId, qint64 patternId, qint64 startTime);

    qint64 doAddEffect(qint64 eventId, const QJsonObject& json);
    qint64 doAddIOPEffect(qint64 eventId, const QString& agentName, const QString& inputName, const QVariant& value);
    qint64 doAddAgentOnOffEffect(qint64 eventId, const QString& agentName, bool on);
    qint64 doAddMappingEffect(qint64 eventId, const QString& agentName, const QString& inputName,
                              const QString& otherAgentName, const QString& otherOutputName, bool on);
    qint64 doAddServiceEffect(qint64 eventId, const QString& agentName, const QString& serviceName,
                              const QList<ServiceEffectArgument*>& arguments);
    void doRemoveEffect(qint64 eventId, qint64 order);
    void doMoveEffectInList(qint64 eventId, int from, int to);

    qint64 doAddCondition(qint64 eventId, const QJsonObject& json);
    qint64 doCreateEmptyValueCondition(qint64 eventId);
    qint64 doCreateEmptyAgentCondition(qint64 eventId);
    void doDeleteCondition(qint64 eventId, qint64 order);

    // `referenceBaseEventIds`: when not empty, the base events that keep a reference event (a
    // reference event deleted earlier does not come back with the pattern).
    Pattern* doAddPattern(const QJsonObject& json, const QList<qint64>& referenceBaseEventIds = {});
    qint64 doCreatePatternFromEventInstanceList(qint64 timelineId, const QList<EventInstance*>& instances,
                                                qint64 afterId, qint64 startTime);
    QString _computeAvailableNewPatternName() const;
    void doDeletePattern(qint64 patternId);
    void doRestoreReferenceEvent(qint64 id, qint64 patternId, qint64 baseEventId);
    void doDeleteReferenceEvent(qint64 id);

    void _moveEventsAndPatternsDownFrom(qint64 orderId);
    void _moveEventsAndPatternsUpFrom(qint64 orderId);

    // The current system view of the open document, or null.
    static SystemView* currentSystemView();
    // The first line of the event or pattern with that order id in the timeline with that order
    // id; null when any of them is missing.
    EventLine* findEventLine(qint64 timelineId, qint64 eventId) const;
    PatternLine* findPatternLine(qint64 timelineId, qint64 patternId) const;

    // --- Undoable edits (one undo step each) ---------------------------------------------
public Q_SLOTS:
    void createEmptyEvent();
    void deleteEvent(Event* event);
    void duplicateEvent(Timeline* timeline, Event* event);
    void moveTimelineItemInList(int from, int to);
    void renameEvent(Event* event, const QString& newName);

    void updateTriggeringTemporality(Event* event, Temporality::Value newTemporality);
    void updateTriggeringDuration(Event* event, qlonglong duration);
    void updateTriggeringRandom(Event* event, bool random);
    void updateTriggeringRandomMin(Event* event, qlonglong randomMin);
    void updateTriggeringRandomMax(Event* event, qlonglong randomMax);
    void updateTriggeringRepeat(Event* event, bool repeat);
    void updateTriggeringRepeatInterval(Event* event, qlonglong repeatInterval);

    void createEmptyIOPEffect(Event* event);
    void createEmptyAgentOnOffEffect(Event* event);
    void createEmptyMappingEffect(Event* event);
    void createEmptyServiceEffect(Event* event);
    void deleteEffect(Event* event, Effect* effect);
    void updateIOPEffect(Event* event, Effect* effect, SystemViewClassInstance* instance, SystemViewBaseIO* input,
                         const QVariant& value);
    void updateAgentOnOffEffect(Event* event, Effect* effect, SystemViewClassInstance* instance, bool on);
    void updateServiceEffect(Event* event, Effect* effect, SystemViewClassInstance* instance,
                             SystemViewService* service, const QList<QVariant>& args);
    void updateMappingEffect(Event* event, Effect* effect, SystemViewClassInstance* instance, SystemViewBaseIO* input,
                             SystemViewClassInstance* otherInstance, SystemViewBaseIO* otherOutput, bool map);
    void moveEffectInList(Event* event, int from, int to);

    void createEmptyValueCondition(Event* event);
    void createEmptyAgentCondition(Event* event);
    void updateValueCondition(Event* event, Condition* condition, SystemViewClassInstance* instance,
                              SystemViewBaseIO* input, Operator::Value valueOperator, const QVariant& value);
    void updateAgentCondition(Event* event, Condition* condition, SystemViewClassInstance* instance, bool on);
    void deleteCondition(Event* event, Condition* condition);

    void createEventInstance(Timeline* timeline, EventLine* line, qlonglong startTime);
    void deleteEventInstance(Timeline* timeline, EventLine* line, EventInstance* instance);
    void deleteSelectedTimelineItemInstances(Timeline* timeline);
    void changeInstanceStartTime(Timeline* timeline, AbstractLine* line, AbstractTimelineInstance* instance,
                                 qlonglong newTime);
    void changeInstanceStartTime(Timeline* timeline, AbstractLine* line, AbstractTimelineInstance* instance,
                                 const QString& newTimeStr);
    void createPatternInstance(Timeline* timeline, PatternLine* line, qlonglong startTime);

    void mergeEventsIntoNewPattern(Timeline* timeline, const QList<EventInstance*>& eventInstances);
    void deletePattern(Pattern* pattern);
    void renamePattern(Pattern* pattern, const QString& newName);
    void deleteReferenceEvent(ReferenceEvent* refEvent);

    void createEmptyTimeline(const QString& name);
    void renameTimeline(Timeline* timeline, const QString& newName);
    void duplicateTimeline(Timeline* timeline);
    void deleteTimelineAction(Timeline* timeline);

    QString formatTime(qint64 ms) const;
    qint64 parseTime(const QString& text) const;

Q_SIGNALS:
    void selectionUpdated();
    void timerRunningChanged();

private Q_SLOTS:
    // `timerRunning` is a value, not an object: nothing to follow.
    void _ontimerRunningDestroyed(QObject*) {}

private:
    EventsTimeline();

    void _addLinesForPattern(Timeline* timeline, Pattern* pattern, PatternLine** created = nullptr);
    void _pushReferenceEventDeletion(ReferenceEvent* refEvent);
    bool _holderStartWouldCollide(Timeline* timeline, ReferenceEventInstance* moved, qint64 newTime) const;
    void _connectSelection(AbstractTimelineInstance* instance);
    void _bindEffectsAndConditions(Event* event);

    ZkCustomItemListModel<Event> _events;
    ZkCustomItemListModel<Pattern> _patterns;
    ZkCustomItemListModel<ReferenceEvent> _referenceEvents;
    ZkCustomItemListModel<Timeline> _timelines;
    ZkEnumListModel<Temporality> _temporalities;
    ZkEnumListModel<Operator> _operators;
    AgentInstanceSortFilter _agentInstances;
    TimeManager _timeManager;
    bool _timerRunning = false;
    qint64 _nextOrderId = 0;
};
