/*
 * Holds the events, patterns and timelines of the document in one shared object and takes them
 * through loading, lookup, binding and playing. Loading first makes the saved order ids sound,
 * then builds events, patterns with their reference events, and timelines, in that order, because
 * each stage finds the earlier ones by id. Effects and conditions are bound by name to agents of
 * the current system view. To play a timeline, it picks the instances still due at the clock,
 * plans their execution times within a shared limit and hands them to the time manager. The
 * objects refer to each other by plain pointers, so the order of building and of deleting matters.
 */
#include "eventstimeline/eventstimeline.h"

#include <QHash>
#include <QJsonArray>
#include <QQmlEngine>
#include <QSet>
#include <QtDebug>

#include <algorithm>

#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "eventstimeline/agentonoffeffect.h"
#include "eventstimeline/mappingeffect.h"
#include "eventstimeline/serviceeffect.h"
#include "eventstimeline/timelinejson.h"

EventsTimeline::EventsTimeline()
{
    _temporalities.fillWithAllEnumValues();
    _operators.fillWithAllEnumValues();
    // The object is a function static that qmlSingleton() hands to the QML engine. Without this
    // ownership the engine could delete it on its own teardown.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    connect(&_timeManager, &TimeManager::runningChanged, this, [this] {
        // _timerRunning mirrors the manager's state for the views. startTimer() may set it as
        // well, so the comparison keeps the signal to real changes.
        if (_timerRunning != _timeManager.running()) {
            _timerRunning = _timeManager.running();
            Q_EMIT timerRunningChanged();
        }
    });
    connect(&_timeManager, &TimeManager::requestClearFreeExecutionsAfter, this,
            &EventsTimeline::clearAllFreeExecutionsAfter);
}

EventsTimeline::~EventsTimeline()
{
    // The player was given pointers to event instances, so it stops before anything it may still
    // play is deleted.
    _timeManager.stop();
    _nextOrderId = 1;
    // Timelines go first here, while the events and patterns they refer to still exist; clear()
    // goes the other way round.
    for (Timeline* timeline : _timelines.toList()) {
        _timelines.remove(timeline);
        delete timeline;
    }
    _patterns.deleteAllItems();
    _events.deleteAllItems();
}

EventsTimeline* EventsTimeline::instance()
{
    // Built at the first call and destroyed at program exit, so the destructor runs late, after
    // main() has returned.
    static EventsTimeline registry;
    return &registry;
}

EventsTimeline* EventsTimeline::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

SystemView* EventsTimeline::currentSystemView()
{
    // Null without a handler; the binding functions below treat a null view as an agent that was
    // not found.
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    return handler ? handler->currentSystemView() : nullptr;
}

// --- Document section -------------------------------------------------------------------------

void EventsTimeline::clear()
{
    // A run ends before the model it plays goes.
    _timeManager.reset();
    _nextOrderId = 1;
    // Every event, then every pattern, then every timeline (whose lines let go of what they
    // watched as it went).
    _events.deleteAllItems();
    _patterns.deleteAllItems();
    // The reference events come from the patterns, so this list is emptied rather than asked to
    // delete its items.
    _referenceEvents.clear();
    for (Timeline* timeline : _timelines.toList()) {
        _timelines.remove(timeline);
        delete timeline;
    }
}

QJsonObject EventsTimeline::exportToJson() const
{
    QJsonArray events;
    for (Event* event : _events.toList()) {
        if (event) {
            events.append(event->exportToJson());
        }
    }
    QJsonArray patterns;
    for (Pattern* pattern : _patterns.toList()) {
        if (pattern) {
            patterns.append(pattern->exportToJson());
        }
    }
    QJsonArray timelines;
    for (Timeline* timeline : _timelines.toList()) {
        if (timeline) {
            timelines.append(timeline->exportToJson());
        }
    }
    // The three keys are written even when their arrays are empty. Reference events get no array
    // here, as loadFrom() collects them from the patterns it builds.
    return {{QStringLiteral("events"), events}, {QStringLiteral("patterns"), patterns},
            {QStringLiteral("timelines"), timelines}};
}

namespace {

// The ids a saved section gives: events' and patterns' order ids (0 or -1 when absent or not an
// integral number, as the readers take them), references by "refId".
qint64 savedOrderId(const QJsonObject& item, qint64 absent)
{
    return TimelineJson::integer(item, QStringLiteral("orderId"), absent, -1);
}

qint64 savedRefId(const QJsonValue& instance)
{
    return TimelineJson::integer(instance.toObject().value(QStringLiteral("refId")), -1);
}

// The distinct events of a saved pattern, each of which gets a reference event.
qsizetype savedReferenceCount(const QJsonObject& pattern)
{
    // A set, because an event placed several times in a pattern still gets a single reference
    // event: instances with refId 4, 4 and 9 count as 2, and an empty pattern as 0.
    QSet<qint64> events;
    for (const QJsonValue& instance : pattern.value(QStringLiteral("masterPattern")).toArray()) {
        events.insert(savedRefId(instance));
    }
    return events.size();
}

// Edits rely on order ids unique across events, patterns and reference events, from 1 on, each
// pattern's reference events right after it. A section the editor never wrote (ids missing, taken
// twice, or so large that the next one overflows; older versions left duplicates after moving a
// pattern) is numbered again from 1 in the order of its ids, and its references follow: an event
// instance or a pattern's event names the first event that had its id, a pattern instance the
// first pattern; a reference that named nothing names nothing still. A sound section is kept as
// it is (gaps included). Returns whether anything was numbered again.
bool renumberUnsoundOrderIds(QJsonObject& section)
{
    QJsonArray events = section.value(QStringLiteral("events")).toArray();
    QJsonArray patterns = section.value(QStringLiteral("patterns")).toArray();
    // Below 2^52 a JSON number, held as a double, still gives each integer exactly, and adding a
    // pattern's few references to an id stays far from overflow.
    constexpr qint64 HIGHEST = qint64(1) << 52;
    QSet<qint64> taken;
    bool sound = true;
    const auto take = [&](qint64 id) {
        // Once false, sound stays false: one bad id is enough to have the whole section numbered
        // again.
        sound = sound && id >= 1 && id < HIGHEST && !taken.contains(id);
        taken.insert(id);
    };
    for (const QJsonValue& event : events) {
        take(savedOrderId(event.toObject(), 0));
    }
    for (const QJsonValue& pattern : patterns) {
        const qint64 id = savedOrderId(pattern.toObject(), -1);
        const qsizetype references = savedReferenceCount(pattern.toObject());
        // A pattern takes its own id and one more per reference event: id 5 with two distinct
        // events takes 5, 6 and 7, so an event with id 6 makes the section unsound. Stopping at
        // the first bad id also keeps id + i from overflowing when the saved id is huge.
        for (qsizetype i = 0; i <= references && sound; ++i) {
            take(id + i);
        }
    }
    // Up to here only copies were read, so a sound section is handed back untouched.
    if (sound) {
        return false;
    }
    // The items in the order of their ids (then of the arrays), numbered again.
    struct Item
    {
        bool pattern;
        qsizetype index;
        qint64 id;
    };
    QList<Item> items;
    for (qsizetype i = 0; i < events.size(); ++i) {
        items.append({false, i, savedOrderId(events.at(i).toObject(), 0)});
    }
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        items.append({true, i, savedOrderId(patterns.at(i).toObject(), -1)});
    }
    // The sort has to be stable: items with equal ids keep the order in which they were appended,
    // events before patterns and each kind in array order. That decides which holder of a
    // duplicate id counts as the first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.id < b.id; });
    QHash<qint64, qint64> eventIds;
    QHash<qint64, qint64> patternIds;
    qint64 next = 1;
    // For a pattern with id 2 holding one event, and two events that both have id 5, the pattern
    // becomes 1 and keeps 2 for its reference event, and the events become 3 and 4. References to
    // event 5 then lead to 3.
    for (const Item& item : std::as_const(items)) {
        QHash<qint64, qint64>& ids = item.pattern ? patternIds : eventIds;
        // Only the first holder of an old id is recorded, so references follow it and not a later
        // duplicate. Events and patterns have separate maps because an event and a pattern may
        // have shared an id.
        if (!ids.contains(item.id)) {
            ids.insert(item.id, next);
        }
        QJsonArray& array = item.pattern ? patterns : events;
        QJsonObject json = array.at(item.index).toObject();
        json.insert(QStringLiteral("orderId"), next);
        array.replace(item.index, json);
        // Leaves room for the reference events right after their pattern. The count is taken on
        // the old refIds; mapping them later can merge some but never make more distinct ones, so
        // the room suffices.
        next += 1 + (item.pattern ? savedReferenceCount(json) : 0);
    }
    // JSON arrays and objects are values, so each changed instance has to be put back with
    // replace(), and the caller has to store the returned array. An old id missing from the map
    // becomes -1.
    const auto mapped = [](const QHash<qint64, qint64>& ids, QJsonArray instances) {
        for (qsizetype i = 0; i < instances.size(); ++i) {
            QJsonObject instance = instances.at(i).toObject();
            instance.insert(QStringLiteral("refId"), ids.value(savedRefId(instance), -1));
            instances.replace(i, instance);
        }
        return instances;
    };
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        QJsonObject pattern = patterns.at(i).toObject();
        pattern.insert(QStringLiteral("masterPattern"),
                       mapped(eventIds, pattern.value(QStringLiteral("masterPattern")).toArray()));
        patterns.replace(i, pattern);
    }
    QJsonArray timelines = section.value(QStringLiteral("timelines")).toArray();
    for (qsizetype i = 0; i < timelines.size(); ++i) {
        QJsonObject timeline = timelines.at(i).toObject();
        timeline.insert(QStringLiteral("eventInstances"),
                        mapped(eventIds, timeline.value(QStringLiteral("eventInstances")).toArray()));
        // A pattern instance has ids on two levels: its own refId names a pattern, while those in
        // its eventInstances name events. Each level therefore goes through a different map.
        QJsonArray patternInstances = mapped(patternIds, timeline.value(QStringLiteral("patternInstances")).toArray());
        for (qsizetype j = 0; j < patternInstances.size(); ++j) {
            QJsonObject instance = patternInstances.at(j).toObject();
            instance.insert(QStringLiteral("eventInstances"),
                            mapped(eventIds, instance.value(QStringLiteral("eventInstances")).toArray()));
            patternInstances.replace(j, instance);
        }
        timeline.insert(QStringLiteral("patternInstances"), patternInstances);
        timelines.replace(i, timeline);
    }
    // Only keys that were present are written back, so loadFrom() still sees an absent array as
    // absent.
    if (section.contains(QStringLiteral("events"))) {
        section.insert(QStringLiteral("events"), events);
    }
    if (section.contains(QStringLiteral("patterns"))) {
        section.insert(QStringLiteral("patterns"), patterns);
    }
    if (section.contains(QStringLiteral("timelines"))) {
        section.insert(QStringLiteral("timelines"), timelines);
    }
    return true;
}

} // namespace

void EventsTimeline::loadFrom(const QJsonObject& saved, QList<JsonDocumentError>& errors)
{
    // Renumbering edits its argument, so it works on a copy and the caller's object stays as it
    // was.
    QJsonObject json = saved;
    if (renumberUnsoundOrderIds(json)) {
        qWarning() << "The order ids of the events timeline were missing, taken twice or out of range:"
                   << "its events and patterns are numbered again from 1";
        // The ids in memory now differ from the saved ones without any edit having been made, so
        // the document is flagged as changed.
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    }
    // The old content goes before anything new is built, or lookups by order id could find an item
    // of the previous document.
    clear();
    // Declared outside the block because the timelines need the list too; it stays empty when the
    // section has no events.
    QList<Event*> events;
    if (json.contains(QStringLiteral("events"))) {
        for (const QJsonValue& element : json.value(QStringLiteral("events")).toArray()) {
            events.append(Event::loadFrom(element.toObject(), errors));
        }
        _events.appendRows(events);
        qInfo() << events.size() << "events loaded";
    }
    QList<Pattern*> patterns;
    if (json.contains(QStringLiteral("patterns"))) {
        QList<ReferenceEvent*> references;
        for (const QJsonValue& element : json.value(QStringLiteral("patterns")).toArray()) {
            Pattern* pattern = Pattern::loadFrom(element.toObject(), errors);
            patterns.append(pattern);
            // The flat list of reference events spans all patterns, so that getReferenceEvent()
            // need not go through each pattern.
            for (ReferenceEvent* reference : pattern->referenceEventsList()) {
                if (reference) {
                    references.append(reference);
                }
            }
        }
        _patterns.appendRows(patterns);
        _referenceEvents.appendRows(references);
        qInfo() << patterns.size() << "patterns loaded";
    }
    // Reads the models, so it has to come after the events and patterns were appended to them.
    _recomputeMaxOrderId();
    if (json.contains(QStringLiteral("timelines"))) {
        QList<Timeline*> timelines;
        for (const QJsonValue& element : json.value(QStringLiteral("timelines")).toArray()) {
            Timeline* timeline = Timeline::loadFrom(element.toObject(), events, patterns, errors);
            // Resolves ids through getEvent() and getPattern(), which search the models filled
            // above. It runs before the timeline is appended, so the views receive lines that are
            // already bound.
            updateEventInstancesReferences(timeline);
            timelines.append(timeline);
        }
        _timelines.appendRows(timelines);
    }
}

void EventsTimeline::_recomputeMaxOrderId()
{
    // The next id lies past the highest one in use, and gaps below it are not filled: events 1 and
    // 2 with a pattern 3 whose references are 4 and 5 give 6. An empty document gives 1.
    qint64 highest = 0;
    for (Event* event : _events.toList()) {
        if (event) {
            highest = std::max(highest, event->orderId());
        }
    }
    for (Pattern* pattern : _patterns.toList()) {
        if (!pattern) {
            continue;
        }
        highest = std::max(highest, pattern->orderId());
        for (ReferenceEvent* reference : pattern->referenceEventsList()) {
            if (reference) {
                highest = std::max(highest, reference->orderId());
            }
        }
    }
    _nextOrderId = highest + 1;
    qDebug() << "New next order id is #" << _nextOrderId;
}

void EventsTimeline::bindAllReferences()
{
    for (Event* event : _events.toList()) {
        if (event) {
            _bindEffectsAndConditions(event);
        }
    }
    for (Pattern* pattern : _patterns.toList()) {
        if (pattern) {
            updatePatternReferences(pattern);
            updateReferenceEventLinesReferences(pattern);
        }
    }
}

// --- Lookups ----------------------------------------------------------------------------------

Event* EventsTimeline::getEvent(qint64 orderId) const
{
    // The first match is the only one as long as order ids are unique, which loading enforces. A
    // reference of -1 finds nothing, since valid ids start at 1.
    for (Event* event : _events.toList()) {
        if (event && event->orderId() == orderId) {
            return event;
        }
    }
    return nullptr;
}

Pattern* EventsTimeline::getPattern(qint64 orderId) const
{
    for (Pattern* pattern : _patterns.toList()) {
        if (pattern && pattern->orderId() == orderId) {
            return pattern;
        }
    }
    return nullptr;
}

ReferenceEvent* EventsTimeline::getReferenceEvent(qint64 orderId) const
{
    for (ReferenceEvent* reference : _referenceEvents.toList()) {
        if (reference && reference->orderId() == orderId) {
            return reference;
        }
    }
    return nullptr;
}

ReferenceEvent* EventsTimeline::getReferenceEvent(Pattern* pattern, Event* event) const
{
    for (ReferenceEvent* reference : _referenceEvents.toList()) {
        // It takes the pair to identify a reference event, because one event may occur in several
        // patterns and has a separate reference event in each.
        if (reference && reference->pattern() == pattern && reference->baseEvent() == event) {
            return reference;
        }
    }
    return nullptr;
}

Timeline* EventsTimeline::getTimeline(qint64 orderId) const
{
    for (Timeline* timeline : _timelines.toList()) {
        if (timeline && timeline->orderId() == orderId) {
            return timeline;
        }
    }
    return nullptr;
}

EventLine* EventsTimeline::getEventLine(Timeline* timeline, qint64 eventOrderId) const
{
    if (!timeline) {
        return nullptr;
    }
    for (AbstractLine* line : timeline->linesList()) {
        auto* eventLine = qobject_cast<EventLine*>(line);
        // EventLine::orderId() falls back on the last known id, so a line whose event is gone or
        // not yet bound can still be found here.
        if (eventLine && eventLine->orderId() == eventOrderId) {
            return eventLine;
        }
    }
    return nullptr;
}

ReferenceEventLine* EventsTimeline::getReferenceEventLine(Timeline* timeline, qint64 referenceEventOrderId) const
{
    if (!timeline) {
        return nullptr;
    }
    for (AbstractLine* line : timeline->linesList()) {
        auto* referenceLine = qobject_cast<ReferenceEventLine*>(line);
        // Unlike the event line lookup, this one asks for a bound reference event and does not use
        // the line's copied id.
        if (referenceLine && referenceLine->referenceEvent()
            && referenceLine->referenceEvent()->orderId() == referenceEventOrderId) {
            return referenceLine;
        }
    }
    return nullptr;
}

EventLine* EventsTimeline::findEventLine(qint64 timelineId, qint64 eventId) const
{
    Timeline* timeline = getTimeline(timelineId);
    Event* event = timeline ? getEvent(eventId) : nullptr;
    // The event is looked up only when the timeline was found, so a non-null event also means a
    // non-null timeline.
    return event ? timeline->getEventLine(event) : nullptr;
}

PatternLine* EventsTimeline::findPatternLine(qint64 timelineId, qint64 patternId) const
{
    Timeline* timeline = getTimeline(timelineId);
    Pattern* pattern = timeline ? getPattern(patternId) : nullptr;
    return pattern ? timeline->getPatternLine(pattern) : nullptr;
}

// --- Binding ----------------------------------------------------------------------------------

void EventsTimeline::_connectSelection(AbstractTimelineInstance* instance)
{
    if (instance) {
        // Instances may be bound more than once, and without a unique connection each extra pass
        // would make selectionUpdated fire once more per change. Qt can detect the duplicate only
        // for member functions, not for lambdas.
        connect(instance, &AbstractTimelineInstance::selectedChanged, this, &EventsTimeline::selectionUpdated,
                Qt::UniqueConnection);
    }
}

void EventsTimeline::updateEventInstancesReferences(Timeline* timeline)
{
    if (!timeline) {
        return;
    }
    for (AbstractLine* line : timeline->linesList()) {
        if (auto* eventLine = qobject_cast<EventLine*>(line)) {
            Event* event = getEvent(eventLine->baseEventOrderId());
            // An unknown id leaves the line and its instances as they were.
            if (!event) {
                continue;
            }
            eventLine->setbaseEvent(event);
            // The line decides: its instances get the line's event, whatever id they stored
            // themselves.
            for (EventInstance* instance : eventLine->instancesList()) {
                if (instance) {
                    instance->setbaseEvent(event);
                    _connectSelection(instance);
                }
            }
        } else if (auto* patternLine = qobject_cast<PatternLine*>(line)) {
            Pattern* pattern = getPattern(patternLine->patternOrderId());
            if (!pattern) {
                continue;
            }
            patternLine->setpattern(pattern);
            // Only the pattern instances are bound here. The event instances inside them are
            // reached through the reference-event lines, which list them.
            for (PatternInstance* instance : patternLine->instances().toList()) {
                if (instance) {
                    instance->setpattern(pattern);
                    _connectSelection(instance);
                }
            }
        } else if (auto* referenceLine = qobject_cast<ReferenceEventLine*>(line)) {
            // A bound line keeps its reference event (the ids it stored may be older than the
            // renumberings since); an unbound one is bound by its pattern and event ids.
            ReferenceEvent* bound = referenceLine->referenceEvent();
            // The event id alone would not do, as the same event may be in several patterns: a
            // line with pattern id 3 and event id 1 takes the reference to event 1 among those of
            // pattern 3.
            if (Pattern* pattern = bound ? nullptr : getPattern(referenceLine->patternId())) {
                for (ReferenceEvent* reference : pattern->referenceEventsList()) {
                    if (reference && reference->baseEventOrderId() == referenceLine->baseEventId()) {
                        bound = reference;
                        break;
                    }
                }
            }
            if (!bound) {
                continue;
            }
            // For a line that was already bound this returns at once; the pass then serves the
            // instances, which get the reference event again in case some were added since.
            referenceLine->setreferenceEvent(bound);
            for (ReferenceEventInstance* instance : referenceLine->instances().toList()) {
                if (instance) {
                    instance->setreferenceEvent(bound);
                }
            }
        } else {
            qCritical() << "Unknown instance of AbstractLine encountered while parsing timeline" << timeline->name()
                        << "json";
        }
    }
}

void EventsTimeline::updatePatternReferences(Pattern* pattern)
{
    if (!pattern) {
        return;
    }
    for (EventInstance* instance : pattern->masterPatternList()) {
        if (instance) {
            // The instance keeps its current binding when no event has its id.
            if (Event* event = getEvent(instance->baseEventId())) {
                instance->setbaseEvent(event);
            }
        }
    }
    for (ReferenceEvent* reference : pattern->referenceEventsList()) {
        if (reference) {
            if (Event* event = getEvent(reference->baseEventOrderId())) {
                reference->setbaseEvent(event);
            }
        }
    }
    // Announced once, after the whole pattern is bound, so that listeners do not read a duration
    // while some events are still missing.
    Q_EMIT pattern->durationChanged();
}

void EventsTimeline::updateReferenceEventLinesReferences(Pattern* pattern)
{
    if (!pattern) {
        return;
    }
    for (Timeline* timeline : _timelines.toList()) {
        if (!timeline) {
            continue;
        }
        for (AbstractLine* line : timeline->linesList()) {
            auto* patternLine = qobject_cast<PatternLine*>(line);
            // Lines are matched by pointer, so only those already bound by
            // updateEventInstancesReferences() are reached.
            if (!patternLine || patternLine->pattern() != pattern) {
                continue;
            }
            for (ReferenceEventLine* referenceLine : patternLine->referenceEventLines().toList()) {
                for (ReferenceEvent* reference : pattern->referenceEventsList()) {
                    // Inside one pattern the event id is enough, since each distinct event has one
                    // reference event there.
                    if (reference && reference->baseEventOrderId() == referenceLine->baseEventId()) {
                        referenceLine->setreferenceEvent(reference);
                        break;
                    }
                }
            }
        }
    }
}

namespace {

// Binds `agent` and, through `bindIO`, one IO of it; keeps the old binding and warns on a miss.
SystemViewClassInstance* findAgent(SystemView* view, const QString& name)
{
    // Only looks the agent up. The callers bind when the result is not null, and that is how a
    // miss leaves the old binding in place.
    SystemViewClassInstance* agent = view ? view->getAgentByName(name) : nullptr;
    if (!agent) {
        qWarning() << "Could not find agent with identity" << name;
    }
    return agent;
}

SystemViewBaseIO* findIO(SystemViewClassInstance* agent, SystemViewIOSubType::Value kind, const QString& name)
{
    // The agent must not be null; the callers check the result of findAgent() first.
    SystemViewBaseIO* io = agent->getIO(kind, name, false);
    if (!io) {
        qWarning() << (kind == SystemViewIOSubType::INPUT ? "Could not find input" : "Could not find output") << name
                   << "from agent" << agent->name() << "definition";
    }
    return io;
}

} // namespace

void EventsTimeline::updateEffectReferences(Effect* effect)
{
    SystemView* view = currentSystemView();
    if (auto* iop = qobject_cast<IOPEffect*>(effect)) {
        if (SystemViewClassInstance* agent = findAgent(view, iop->agentName())) {
            // The agent is bound even if the input is then not found, so an effect can end up with
            // its agent only.
            iop->setinstance(agent);
            if (SystemViewBaseIO* io = findIO(agent, SystemViewIOSubType::INPUT, iop->ioName())) {
                iop->setio(io);
            }
        }
    } else if (auto* onOff = qobject_cast<AgentOnOffEffect*>(effect)) {
        if (SystemViewClassInstance* agent = findAgent(view, onOff->agentName())) {
            onOff->setinstance(agent);
        }
    } else if (auto* mapping = qobject_cast<MappingEffect*>(effect)) {
        if (SystemViewClassInstance* agent = findAgent(view, mapping->agentName())) {
            mapping->setinstance(agent);
            if (SystemViewBaseIO* io = findIO(agent, SystemViewIOSubType::INPUT, mapping->inputName())) {
                mapping->setinput(io);
            }
        }
        // A mapping leads from an output of the other agent to an input of the first. The two
        // halves are bound independently, so a missing agent on one side does not keep the other
        // side from being bound.
        if (SystemViewClassInstance* other = findAgent(view, mapping->otherAgentName())) {
            mapping->setotherInstance(other);
            if (SystemViewBaseIO* io = findIO(other, SystemViewIOSubType::OUTPUT, mapping->otherOutputName())) {
                mapping->setotherOutput(io);
            }
        }
    } else if (auto* service = qobject_cast<ServiceEffect*>(effect)) {
        SystemViewClassInstance* agent = findAgent(view, service->agentName());
        // A service is resolved level by level, from the agent to its service, the class service
        // and the arguments. The first missing level ends the search, as the next ones are looked
        // up through it.
        if (!agent) {
            return;
        }
        service->setinstance(agent);
        SystemViewService* viewService = agent->getSystemViewService(service->serviceName());
        if (!viewService) {
            qWarning() << "Could not find service with name" << service->serviceName() << "in agent" << agent->name()
                       << "definition";
            return;
        }
        service->setsystemViewService(viewService);
        Service* classService = viewService->service();
        if (!classService) {
            return;
        }
        for (ServiceEffectArgument* argument : service->arguments()) {
            if (!argument) {
                continue;
            }
            ServiceArgument* found = nullptr;
            // An argument without a name must not match a candidate that has none either, so it
            // goes straight to the warning.
            if (!argument->argumentName().isEmpty()) {
                for (ServiceArgument* candidate : classService->argumentsList()) {
                    if (candidate && candidate->name() == argument->argumentName()) {
                        found = candidate;
                        break;
                    }
                }
            }
            if (found) {
                argument->setargument(found);
            } else {
                qWarning() << "Could not find service argument with name" << argument->argumentName() << "in service"
                           << classService->name() << "from agent" << agent->name() << "definition";
            }
        }
    }
}

void EventsTimeline::updateConditionsReferences(Condition* condition)
{
    SystemView* view = currentSystemView();
    if (auto* agentCondition = qobject_cast<AgentCondition*>(condition)) {
        // Conditions differ from effects on a miss: the instance is set to null without a warning,
        // so a condition does not go on testing an agent that the current view no longer has.
        agentCondition->setinstance(view ? view->getAgentByName(agentCondition->agentName()) : nullptr);
    } else if (auto* valueCondition = qobject_cast<ValueCondition*>(condition)) {
        valueCondition->setinstance(view ? view->getAgentByName(valueCondition->agentName()) : nullptr);
        if (SystemViewClassInstance* agent = valueCondition->instance()) {
            // The output can only be looked up through an agent, and a null result is set as well.
            valueCondition->setoutput(agent->getIO(SystemViewIOSubType::OUTPUT, valueCondition->outputName(), false));
        }
    }
}

// --- Player -----------------------------------------------------------------------------------

QList<EventInstance*> EventsTimeline::_getExecutableInstancesFromTimeline(Timeline* timeline) const
{
    QList<EventInstance*> instances;
    if (!timeline) {
        return instances;
    }
    for (AbstractLine* line : timeline->linesList()) {
        if (auto* eventLine = qobject_cast<EventLine*>(line)) {
            // Without a triggering there is nothing to compute execution times from.
            if (!eventLine->baseEvent() || !eventLine->baseEvent()->triggering()) {
                continue;
            }
            for (EventInstance* instance : eventLine->instancesList()) {
                if (instance) {
                    instances.append(instance);
                }
            }
        } else if (auto* patternLine = qobject_cast<PatternLine*>(line)) {
            // Events in patterns are taken from the pattern instances that own them. The
            // timeline's reference-event lines list the same objects, so handling those lines too
            // would plan each of them twice.
            for (PatternInstance* patternInstance : patternLine->instances().toList()) {
                for (ReferenceEventInstance* instance : patternInstance->eventInstances()) {
                    // Only the event is checked here; startTimer() skips those without a
                    // triggering itself.
                    if (instance && instance->baseEvent()) {
                        instances.append(instance);
                    }
                }
            }
        }
    }
    return instances;
}

QList<EventInstance*> EventsTimeline::_getExecutableInstances() const
{
    QList<EventInstance*> instances;
    for (Timeline* timeline : _timelines.toList()) {
        instances.append(_getExecutableInstancesFromTimeline(timeline));
    }
    return instances;
}

void EventsTimeline::startTimer(Timeline* timeline)
{
    if (!timeline) {
        return;
    }
    if (_timeManager.running()) {
        // A paused manager still counts as running. Resuming goes on with the existing plan, so
        // the timeline passed in is not looked at.
        if (_timeManager.paused()) {
            _timeManager.start();
        } else {
            qWarning() << "Timeline is already running and won't start again";
        }
        return;
    }
    const QList<EventInstance*> instances = _getExecutableInstancesFromTimeline(timeline);
    // Done for the whole timeline before the choice below, so that instances left out of this run
    // do not keep showing executions of the previous one.
    for (EventInstance* instance : instances) {
        instance->clearExecutions();
    }
    for (Event* event : _events.toList()) {
        if (event) {
            event->clearFreeExecutions(0);
        }
    }
    // Read once, so that all instances are judged against the same moment.
    const qint64 clock = _timeManager.clock();
    qsizetype budget = TimeManager::MAX_ENTITIES;
    QList<EventInstance*> kept;
    for (EventInstance* instance : instances) {
        Triggering* triggering = instance->baseEvent() ? instance->baseEvent()->triggering() : nullptr;
        if (!triggering) {
            continue;
        }
        const qint64 start = instance->startTime();
        bool keep = false;
        switch (triggering->temporality()) {
        case Temporality::IMMEDIATE:
            // A single execution counts if it is not yet past: with the clock at 5000, a start at
            // 5000 is kept and one at 4999 is not.
            keep = start >= clock;
            break;
        case Temporality::DURATION:
            // An instance that began earlier is kept while its window reaches the clock, end
            // included: at 5000, a start at 3000 is kept with a duration of 2000 but not with
            // 1999.
            keep = start + triggering->duration() >= clock;
            break;
        case Temporality::PERMANENT:
            // A permanent event has no end, so one that started long before the clock still has
            // executions to come.
            keep = true;
            break;
        default:
            break;
        }
        // Planning begins at the later of clock and start: with the clock at 5000, an instance
        // starting at 3000 is planned from 5000 and one starting at 8000 from 8000.
        if (keep) {
            // A run plans at most the player's limit of entities, whatever the instances ask.
            QList<qint64> times = instance->generateExecutionsTimes(std::max(clock, start));
            // The budget is shared by the whole run and used up in line order. With 300 left, an
            // instance asking for 500 keeps the first 300 of its list and the next ones get none,
            // though they still go to the player.
            if (times.size() > budget) {
                qWarning() << "The run plans no more than" << TimeManager::MAX_ENTITIES << "executions: event"
                           << instance->baseEvent()->name() << "keeps" << budget << "of its" << times.size() << ".";
                times.resize(budget);
            }
            budget -= times.size();
            instance->generateExecutionsFromTimes(times);
            kept.append(instance);
        }
    }
    // The plan comes after the executions were generated and before the start, so the player
    // begins with a complete set.
    _timeManager.plan(kept);
    _timeManager.start();
    // The runningChanged handler may already have set the flag during start(), and this check
    // keeps the signal from being sent twice.
    if (!_timerRunning) {
        _timerRunning = true;
        Q_EMIT timerRunningChanged();
    }
}

void EventsTimeline::pauseTimer()
{
    // Works as a toggle: a second call during a pause resumes the run.
    if (_timeManager.paused()) {
        _timeManager.start();
    } else {
        _timeManager.pause();
    }
}

void EventsTimeline::stopTimer()
{
    _timeManager.stop();
}

void EventsTimeline::resetTimeManager()
{
    _timeManager.reset();
}

void EventsTimeline::setClockTo(qint64 time)
{
    _timeManager.moveClockTo(time);
    // Covers the instances of all timelines, not just the one last played, because the clock is
    // common to them.
    for (EventInstance* instance : _getExecutableInstances()) {
        instance->clearExecutions();
    }
    for (Event* event : _events.toList()) {
        if (event) {
            event->clearFreeExecutions(0);
        }
    }
}

void EventsTimeline::runEventNow(Event* event)
{
    if (!event) {
        return;
    }
    event->run();
    // The event runs either way, but a free execution is recorded only during a run, when the
    // clock gives it a place on the timeline. A paused run counts too, since the flag follows
    // running().
    if (_timerRunning) {
        event->addFreeExecution(_timeManager.clock());
    }
}

void EventsTimeline::clearAllFreeExecutionsAfter(qint64 time)
{
    for (Event* event : _events.toList()) {
        if (event) {
            event->clearFreeExecutions(time);
        }
    }
}
