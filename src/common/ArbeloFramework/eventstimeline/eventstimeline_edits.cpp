// The undoable edits: each turns its objects into order ids, orders, names and times and pushes
// one command, or one macro, on the undo stack.
#include <QtDebug>

#include "document/system/systemview.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocumenthandler.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/timelinedragndropmanager.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/eventstimeline/timelinecommands.h"
#include "undoredo/undoredo.h"

namespace {

// Edits that make one plain step go through here, while deleteEvent and
// deleteSelectedTimelineItemInstances open a macro on the same UndoRedo instance first, so what
// they push in between joins that one step. The command is allocated by the caller and handed
// over; no method here touches it again after pushing.
void push(QUndoCommand* command)
{
    UndoRedo::instance()->push(command);
}

} // namespace

void EventsTimeline::createEmptyEvent()
{
    // Being static, the translated base name is fixed at the first call and stays the same for
    // later calls, even if the interface language changes in between.
    static const QString NEW_EVENT_BASE_NAME = tr("New Event");
    // Compares exact names over the whole event list, so names that differ in case count as
    // different. Null entries are skipped.
    const auto taken = [this](const QString& candidate) {
        for (Event* event : _events.toList()) {
            if (event && event->name() == candidate) {
                return true;
            }
        }
        return false;
    };
    QString name = NEW_EVENT_BASE_NAME;
    // The first try is the bare base name, and the counter starts at 1 only once that is taken.
    // With "New Event" and "New Event (1)" in the list, both tries fail and the result is "New
    // Event (2)". A number freed by a deletion or a rename is used again.
    for (int i = 1; taken(name); ++i) {
        name = tr("%1 (%2)").arg(NEW_EVENT_BASE_NAME).arg(i);
    }
    push(new CreateEventCommand(name));
}

// Deletes in a fixed order inside one macro: the tools of the view, then the uses in patterns,
// then the event itself. The macro is undone backwards, so the event is back before the pattern
// references that need it. Nothing between beginMacro and endMacro may return early, or the macro
// would stay open and swallow later edits.
void EventsTimeline::deleteEvent(Event* event)
{
    if (!event) {
        qCritical() << "Cannot delete a null Event";
        return;
    }
    UndoRedo* stack = UndoRedo::instance();
    stack->beginMacro(QStringLiteral("Delete event"));
    // The event tools of the current view that point at the event go in the same step.
    if (SystemView* view = currentSystemView()) {
        QList<SystemViewBaseInstance*> tools;
        for (SystemViewToolInstance* tool : view->getAllInstancesOfTool(ReservedAgentAndToolFamilies::EVENT)) {
            const QJsonValue id = tool ? tool->data().value(Event::DATA_KEY_EVENT_IDENTITY) : QJsonValue();
            // The isDouble test matters because toInteger(0) falls back to 0: a tool with no
            // number stored would otherwise match an event whose id is 0.
            if (id.isDouble() && id.toInteger(0) == event->orderId()) {
                tools.append(tool);
            }
        }
        if (!tools.isEmpty()) {
            SystemDocumentHandler::instance()->deleteInstances(tools, true);
        }
    }
    // The patterns' uses of the event go in the same step, so that no pattern keeps a reference
    // to an event that is gone (whose number a later event then takes); a pattern whose last
    // reference event goes is deleted with it, as when that reference event is deleted by hand.
    const auto nextUse = [this, event]() -> ReferenceEvent* {
        for (ReferenceEvent* reference : _referenceEvents.toList()) {
            if (reference && reference->pattern()
                && (reference->baseEvent() == event
                    || (!reference->baseEvent() && reference->baseEventOrderId() == event->orderId()))) {
                return reference;
            }
        }
        return nullptr;
    };
    // The search starts afresh after each push, since deleting a pattern can remove several
    // reference events at once and pointers collected beforehand could dangle. The row count taken
    // at the start bounds the rounds, so the loop ends even if a push removes nothing. For a
    // pattern made of two uses of this event, the first round deletes one reference and the second
    // finds a single one left and deletes the pattern.
    for (int left = _referenceEvents.rowCount(); left > 0; --left) {
        ReferenceEvent* use = nextUse();
        if (!use) {
            break;
        }
        _pushReferenceEventDeletion(use);
    }
    // The id has to be read here and not before the loop, because deleting patterns renumbers what
    // follows them. An event 5 behind a pattern 2 with the single reference 3 has become event 3
    // by now.
    push(new DeleteEventCommand(event->orderId()));
    stack->endMacro();
}

// The timeline does not limit where the copy appears. It tells doDuplicateEvent on which timeline
// the copy also receives the start times of the original; on the other timelines its line starts
// empty.
void EventsTimeline::duplicateEvent(Timeline* timeline, Event* event)
{
    if (!timeline || !event) {
        qCritical() << "Cannot duplicate a null Event";
        return;
    }
    push(new DuplicateEventCommand(timeline->orderId(), event->orderId()));
}

// Both numbers are order ids, as doMoveTimelineItemInList looks them up, and not rows of a view.
// Equal ids push nothing, which keeps a drop on the same place out of the undo history.
void EventsTimeline::moveTimelineItemInList(int from, int to)
{
    if (from != to) {
        push(new MoveTimelineItemInListCommand(from, to));
    }
}

// The name goes to the command as given: unlike in createEmptyEvent, no free name is searched for,
// and passing the current name still makes an undo step.
void EventsTimeline::renameEvent(Event* event, const QString& newName)
{
    if (event) {
        push(new RenameEventCommand(event->orderId(), newName));
    }
}

// --- Triggering -------------------------------------------------------------------------------

void EventsTimeline::updateTriggeringTemporality(Event* event, Temporality::Value newTemporality)
{
    if (event) {
        push(new UpdateTriggeringTemporalityCommand(event->orderId(), newTemporality));
    }
}

void EventsTimeline::updateTriggeringDuration(Event* event, qlonglong duration)
{
    if (event) {
        push(new UpdateTriggeringDurationCommand(event->orderId(), duration));
    }
}

// The random flag and its two bounds are three separate commands, so an edit that changes all of
// them takes three undo steps. The bounds are passed on as given, and the command finds the event
// again by its order id.
void EventsTimeline::updateTriggeringRandom(Event* event, bool random)
{
    if (event) {
        push(new UpdateTriggeringRandomCommand(event->orderId(), random));
    }
}

void EventsTimeline::updateTriggeringRandomMin(Event* event, qlonglong randomMin)
{
    if (event) {
        push(new UpdateTriggeringRandomMinCommand(event->orderId(), randomMin));
    }
}

void EventsTimeline::updateTriggeringRandomMax(Event* event, qlonglong randomMax)
{
    if (event) {
        push(new UpdateTriggeringRandomMaxCommand(event->orderId(), randomMax));
    }
}

// The flag and the interval are recorded separately, so switching repetition on and then setting
// the interval takes two undos to take back.
void EventsTimeline::updateTriggeringRepeat(Event* event, bool repeat)
{
    if (event) {
        push(new UpdateTriggeringRepeatCommand(event->orderId(), repeat));
    }
}

void EventsTimeline::updateTriggeringRepeatInterval(Event* event, qlonglong repeatInterval)
{
    if (event) {
        push(new UpdateTriggeringRepeatIntervalCommand(event->orderId(), repeatInterval));
    }
}

// --- Effects ----------------------------------------------------------------------------------

void EventsTimeline::createEmptyIOPEffect(Event* event)
{
    // Empty names are how an unfinished effect is written down: agentNamed turns an empty name
    // into a null agent, and ioNamed then gives a null input. updateIOPEffect fills both in later.
    // The other three kinds of effect start out the same way.
    if (event) {
        push(new AddIOPEffectCommand(event->orderId(), QString(), QString(), QVariant()));
    }
}

void EventsTimeline::createEmptyAgentOnOffEffect(Event* event)
{
    if (event) {
        push(new AddAgentOnOffEffectCommand(event->orderId(), QString(), false));
    }
}

void EventsTimeline::createEmptyMappingEffect(Event* event)
{
    if (event) {
        push(new AddMappingEffectCommand(event->orderId(), QString(), QString(), QString(), QString(), false));
    }
}

void EventsTimeline::createEmptyServiceEffect(Event* event)
{
    if (event) {
        push(new AddServiceEffectCommand(event->orderId(), QString(), QString(), {}));
    }
}

// An effect is identified by its order inside its event, so the pair of numbers is needed; the
// order alone would be ambiguous between events. Both are read at the time of the push because
// moving effects changes their orders.
void EventsTimeline::deleteEffect(Event* event, Effect* effect)
{
    if (event && effect) {
        push(new DeleteEffectCommand(event->orderId(), effect->order()));
    }
}

// Agent and input are stored by name and must both be chosen before anything is recorded. A
// half-made choice in the editor therefore leaves the effect as it was and adds no undo step.
void EventsTimeline::updateIOPEffect(Event* event, Effect* effect, SystemViewClassInstance* instance,
                                     SystemViewBaseIO* input, const QVariant& value)
{
    if (event && effect && instance && input) {
        push(new UpdateIOPEffectCommand(event->orderId(), effect->order(), instance->name(), input->name(), value));
    }
}

void EventsTimeline::updateAgentOnOffEffect(Event* event, Effect* effect, SystemViewClassInstance* instance, bool on)
{
    if (event && effect && instance) {
        push(new UpdateAgentOnOffEffectCommand(event->orderId(), effect->order(), instance->name(), on));
    }
}

void EventsTimeline::updateServiceEffect(Event* event, Effect* effect, SystemViewClassInstance* instance,
                                         SystemViewService* service, const QList<QVariant>& args)
{
    if (event && effect && instance && service) {
        // A view service may have no class service behind it. The command then gets an empty
        // service name instead of the call failing on a null pointer.
        const QString serviceName = service->service() ? service->service()->name() : QString();
        push(new UpdateServiceEffectCommand(event->orderId(), effect->order(), instance->name(), serviceName, args));
    }
}

void EventsTimeline::updateMappingEffect(Event* event, Effect* effect, SystemViewClassInstance* instance,
                                         SystemViewBaseIO* input, SystemViewClassInstance* otherInstance,
                                         SystemViewBaseIO* otherOutput, bool map)
{
    // The input belongs to the first agent and the output to the other one, and doAddMappingEffect
    // resolves the names the same way round. All of the names are plain strings, so swapping two
    // of them here would still compile.
    if (event && effect && instance && input && otherInstance && otherOutput) {
        push(new UpdateMappingEffectCommand(event->orderId(), effect->order(), instance->name(), input->name(),
                                            otherInstance->name(), otherOutput->name(), map));
    }
}

// The two numbers are values of the effects' order, not rows: doMoveEffectInList finds the moving
// effect with getEffect(from).
void EventsTimeline::moveEffectInList(Event* event, int from, int to)
{
    if (event && from != to) {
        push(new MoveEffectInListCommand(event->orderId(), from, to));
    }
}

// --- Conditions -------------------------------------------------------------------------------

void EventsTimeline::createEmptyValueCondition(Event* event)
{
    if (event) {
        push(new CreateEmptyValueConditionCommand(event->orderId()));
    }
}

void EventsTimeline::createEmptyAgentCondition(Event* event)
{
    if (event) {
        push(new CreateEmptyAgentConditionCommand(event->orderId()));
    }
}

// Like effects, conditions are named by event id and order, and nothing is pushed until both agent
// and input are known. The value itself is not checked, so an invalid QVariant is passed on as it
// is.
void EventsTimeline::updateValueCondition(Event* event, Condition* condition, SystemViewClassInstance* instance,
                                          SystemViewBaseIO* input, Operator::Value valueOperator, const QVariant& value)
{
    if (event && condition && instance && input) {
        push(new UpdateValueConditionCommand(event->orderId(), condition->order(), instance->name(), input->name(),
                                             valueOperator, value));
    }
}

void EventsTimeline::updateAgentCondition(Event* event, Condition* condition, SystemViewClassInstance* instance,
                                          bool on)
{
    if (event && condition && instance) {
        push(new UpdateAgentConditionCommand(event->orderId(), condition->order(), instance->name(), on));
    }
}

void EventsTimeline::deleteCondition(Event* event, Condition* condition)
{
    if (event && condition) {
        push(new DeleteConditionCommand(event->orderId(), condition->order()));
    }
}

// --- Instances --------------------------------------------------------------------------------

void EventsTimeline::createEventInstance(Timeline* timeline, EventLine* line, qlonglong startTime)
{
    // A start of 0 is accepted and negative times are dropped without a message. This command
    // takes the event id before the timeline id, while DeleteEventInstanceCommand takes the
    // timeline first; both are plain integers, so the compiler does not notice a swap.
    if (timeline && line && startTime >= 0 && line->baseEvent()) {
        push(new AddEventInstanceToEventLineCommand(line->baseEvent()->orderId(), timeline->orderId(), startTime));
    }
}

void EventsTimeline::deleteEventInstance(Timeline* timeline, EventLine* line, EventInstance* instance)
{
    // The instance is named by its start time on the line of its event, which works as long as a
    // line has one instance per time. doMoveInstanceTo keeps to that by refusing a move onto an
    // occupied time.
    if (timeline && line && instance && line->baseEvent()) {
        push(new DeleteEventInstanceCommand(timeline->orderId(), line->baseEvent()->orderId(), instance->startTime()));
    }
}

void EventsTimeline::deleteSelectedTimelineItemInstances(Timeline* timeline)
{
    if (!timeline) {
        return;
    }
    UndoRedo* stack = UndoRedo::instance();
    stack->beginMacro(QStringLiteral("Delete selected instances"));
    // Deleting instances renumbers no event, pattern or timeline, so the ids read during the loop
    // stay valid from one push to the next. A line that is neither an event line nor a pattern
    // line is passed over.
    for (AbstractLine* line : timeline->linesList()) {
        if (auto* eventLine = qobject_cast<EventLine*>(line); eventLine && eventLine->baseEvent()) {
            for (EventInstance* instance : eventLine->instancesList()) {
                if (instance && instance->selected()) {
                    push(new DeleteEventInstanceCommand(timeline->orderId(), eventLine->baseEvent()->orderId(),
                                                        instance->startTime()));
                }
            }
        } else if (auto* patternLine = qobject_cast<PatternLine*>(line); patternLine && patternLine->pattern()) {
            for (PatternInstance* instance : patternLine->instances().toList()) {
                if (instance && instance->selected()) {
                    push(new DeletePatternInstanceCommand(timeline->orderId(), patternLine->pattern()->orderId(),
                                                          instance->startTime()));
                }
            }
        }
    }
    stack->endMacro();
}

// What newTime means depends on the instance. For an event instance or a whole pattern instance it
// is a time on the timeline, and negative values are refused. For an event inside a pattern
// instance it is an offset from the start of that pattern instance.
void EventsTimeline::changeInstanceStartTime(Timeline* timeline, AbstractLine* line,
                                             AbstractTimelineInstance* instance, qlonglong newTime)
{
    if (!timeline || !line || !instance) {
        return;
    }
    auto* eventLine = qobject_cast<EventLine*>(line);
    if (eventLine && eventLine->baseEvent() && newTime != instance->startTime()) {
        if (newTime >= 0 && qobject_cast<EventInstance*>(instance)) {
            push(new ChangeInstanceStartTimeCommand(timeline->orderId(), eventLine->baseEvent()->orderId(),
                                                    instance->startTime(), newTime));
        }
        return;
    }
    auto* patternLine = qobject_cast<PatternLine*>(line);
    if (!patternLine || !patternLine->pattern()) {
        return;
    }
    if (qobject_cast<PatternInstance*>(instance)) {
        if (instance->startTime() != newTime && newTime >= 0) {
            push(new ChangeInstanceStartTimeCommand(timeline->orderId(), patternLine->pattern()->orderId(),
                                                    instance->startTime(), newTime));
        }
        return;
    }
    auto* referenceInstance = qobject_cast<ReferenceEventInstance*>(instance);
    if (!referenceInstance || !referenceInstance->patternInstance() || !referenceInstance->referenceEvent()) {
        return;
    }
    const qint64 holderStart = referenceInstance->patternInstance()->startTime();
    // Turns the offset into a time on the timeline: with a pattern instance starting at 5000, an
    // offset of 1200 gives 6200. An offset may be negative: -300 gives 4700, which then becomes
    // the earliest event and so the new start of the pattern instance.
    const qint64 absolute = newTime + holderStart;
    if (absolute != instance->startTime()) {
        // The start of the pattern instance goes along because overlapping instances of a pattern
        // can have the same event at the same time. findReferenceEventInstance needs it to pick
        // the right one.
        push(new ChangeInstanceStartTimeCommand(timeline->orderId(), referenceInstance->referenceEvent()->orderId(),
                                                instance->startTime(), absolute, holderStart));
    }
}

void EventsTimeline::changeInstanceStartTime(Timeline* timeline, AbstractLine* line,
                                             AbstractTimelineInstance* instance, const QString& newTimeStr)
{
    const qint64 parsed = TimeFormatUtils::parseTime(newTimeStr);
    auto* patternLine = qobject_cast<PatternLine*>(line);
    auto* referenceInstance = qobject_cast<ReferenceEventInstance*>(instance);
    if (timeline && patternLine && patternLine->pattern() && referenceInstance && referenceInstance->patternInstance()
        && referenceInstance->referenceEvent()) {
        // One step, whatever the time (the millisecond form would add a second one when the
        // move changed the pattern instance's start).
        const qint64 holderStart = referenceInstance->patternInstance()->startTime();
        push(new ChangeInstanceStartTimeCommand(timeline->orderId(), referenceInstance->referenceEvent()->orderId(),
                                                instance->startTime(), parsed + holderStart, holderStart));
        return;
    }
    // Event instances and whole pattern instances go on to the millisecond form, which brings its
    // checks for negative and unchanged times.
    changeInstanceStartTime(timeline, line, instance, qlonglong(parsed));
}

void EventsTimeline::createPatternInstance(Timeline* timeline, PatternLine* line, qlonglong startTime)
{
    if (timeline && line && startTime > 0 && line->pattern()) {
        push(new AddPatternInstanceToPatternLineCommand(timeline->orderId(), line->pattern()->orderId(), startTime));
    }
}

// --- Patterns ---------------------------------------------------------------------------------

void EventsTimeline::mergeEventsIntoNewPattern(Timeline* timeline, const QList<EventInstance*>& eventInstances)
{
    if (!timeline || eventInstances.isEmpty()) {
        return;
    }
    // Instances are written down as event id and start time, since the objects may be deleted and
    // made again as steps are undone and redone. Null instances and those without a base event are
    // left out of the pairs.
    QList<QPair<qint64, qint64>> pairs;
    for (EventInstance* instance : eventInstances) {
        if (instance && instance->baseEvent()) {
            pairs.append({instance->baseEvent()->orderId(), instance->startTime()});
        }
    }
    push(new CreatePatternCommand(timeline->orderId(), pairs));
}

void EventsTimeline::deletePattern(Pattern* pattern)
{
    if (pattern) {
        push(new DeletePatternCommand(pattern->orderId()));
    }
}

void EventsTimeline::renamePattern(Pattern* pattern, const QString& newName)
{
    if (pattern) {
        push(new RenamePatternCommand(pattern->orderId(), newName));
    }
}

void EventsTimeline::deleteReferenceEvent(ReferenceEvent* refEvent)
{
    // The pattern must exist because _pushReferenceEventDeletion dereferences it. The base event
    // is required for this direct deletion, while deleteEvent calls the helper itself and so also
    // reaches references that hold nothing but the event's number.
    if (!refEvent || !refEvent->pattern() || !refEvent->baseEvent()) {
        return;
    }
    _pushReferenceEventDeletion(refEvent);
}

// Removing the last reference event of a pattern deletes the pattern.
void EventsTimeline::_pushReferenceEventDeletion(ReferenceEvent* refEvent)
{
    // Expects a reference that belongs to a pattern. The choice depends on the list as it is now,
    // so when several references are deleted in a row each deletion must have taken effect before
    // the next call. From two references, the first call removes one and the second removes the
    // pattern.
    Pattern* pattern = refEvent->pattern();
    if (pattern->referenceEventsList().size() == 1) {
        push(new DeletePatternCommand(pattern->orderId()));
    } else {
        push(new DeleteReferenceEventFromPattern(refEvent->orderId()));
    }
}

// --- Timelines --------------------------------------------------------------------------------

void EventsTimeline::createEmptyTimeline(const QString& name)
{
    push(new CreateEmptyTimelineCommand(name));
}

void EventsTimeline::renameTimeline(Timeline* timeline, const QString& newName)
{
    if (timeline) {
        push(new RenameTimelineCommand(timeline->orderId(), newName));
    }
}

void EventsTimeline::duplicateTimeline(Timeline* timeline)
{
    if (timeline) {
        push(new DuplicateTimelineCommand(timeline->orderId()));
    }
}

void EventsTimeline::deleteTimelineAction(Timeline* timeline)
{
    if (timeline) {
        push(new DeleteTimelineCommand(timeline->orderId()));
    }
}

QString EventsTimeline::formatTime(qint64 ms) const
{
    return TimeFormatUtils::formatTime(ms, true);
}

// Uses the same parser as the text form of changeInstanceStartTime, so a text read here gives the
// same milliseconds as when it is entered as a start time.
qint64 EventsTimeline::parseTime(const QString& text) const
{
    return TimeFormatUtils::parseTime(text);
}
