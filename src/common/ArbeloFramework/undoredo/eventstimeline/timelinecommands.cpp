/*
 * Carries out the undoable edits of events, patterns and their instances on the timeline. Both
 * directions enter through TimelineUndoCommand, which ends a player run and then hands over to the
 * subclass's step. A redo step resolves its order ids, records what the way back needs and changes
 * the timeline through the registry; the undo step resolves the ids again and writes the recorded
 * state back. What an undo reads comes from its own redo, or for an event's old name from the
 * constructor, so a redo must have run first. Commands that delete read everything they save
 * before the deletion, since afterwards the objects can no longer be asked.
 */
#include "undoredo/eventstimeline/timelinecommands.h"

#include "document/system/systemview.h"
#include "eventstimeline/agentonoffeffect.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/mappingeffect.h"
#include "eventstimeline/serviceeffect.h"

namespace {

// Fetched on each call, so that no command holds on to the timeline object between two runs.
EventsTimeline* registry()
{
    return EventsTimeline::instance();
}

// A pattern instance read back onto its line, its reference-event instances onto their lines.
void restorePatternInstance(PatternLine* patternLine, const QJsonObject& json)
{
    // The JSON brings back the pattern instance together with its reference-event instances, but
    // those still have to be entered on the timeline's reference-event lines, which the loops
    // below do.
    PatternInstance* instance = patternLine->addPatternInstance(json);
    for (ReferenceEventLine* referenceLine : patternLine->referenceEventLines().toList()) {
        for (ReferenceEventInstance* referenceInstance : instance->eventInstances()) {
            // Lines are matched by the id of the base event, not by that of the reference event:
            // an instance with baseEventId 3 goes onto the line whose reference event has
            // baseEventOrderId 3. A line without a reference event takes nothing.
            if (referenceLine->referenceEvent()
                && referenceInstance->baseEventId() == referenceLine->referenceEvent()->baseEventOrderId()) {
                referenceLine->addInstance(referenceInstance);
            }
        }
    }
}

} // namespace

// Only a run is stopped: a stop also puts the clock back to 0, and a clock moved while stopped
// stays where the user put it.
static void stopRunBeforeTimelineStep()
{
    if (registry()->timeManager()->running()) {
        registry()->stopTimer();
    }
}

// Final in the header, so a subclass cannot skip the stop: it supplies _redoStep and can count on
// the run having been ended before its step starts.
void TimelineUndoCommand::_redo()
{
    stopRunBeforeTimelineStep();
    _redoStep();
}

void TimelineUndoCommand::_undo()
{
    stopRunBeforeTimelineStep();
    _undoStep();
}

// --- Events -----------------------------------------------------------------------------------

CreateEventCommand::CreateEventCommand(const QString& name, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _name(name)
{
}

void CreateEventCommand::_redoStep()
{
    // Each redo makes a new event, so the id is taken afresh every time; the undo deletes by this
    // id and not by name.
    _createdOrderId = registry()->doCreateEvent(_name);
}

void CreateEventCommand::_undoStep()
{
    if (!registry()->getEvent(_createdOrderId)) {
        _giveUp();
        return;
    }
    registry()->doDeleteEvent(_createdOrderId);
}

DeleteEventCommand::DeleteEventCommand(qint64 eventOrderId, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
{
}

// Takes a snapshot in three parts before deleting: the event itself, its instances on each
// timeline, and its occurrences in the master lists of patterns. The undo rebuilds them in the
// same order, because instances and occurrences need the event to exist.
void DeleteEventCommand::_redoStep()
{
    EventsTimeline* timeline = registry();
    Event* event = timeline->getEvent(_eventOrderId);
    if (!event) {
        _giveUp();
        return;
    }
    _eventJson = event->exportToJson();
    // A redo after an undo comes through here again. Without the clearing, the pattern occurrences
    // would be appended a second time, and timelines that have since lost the line would keep old
    // instances.
    _instancesByTimeline.clear();
    for (Timeline* line : timeline->timelines()) {
        EventLine* eventLine = line ? line->getEventLine(event) : nullptr;
        if (!eventLine) {
            continue;
        }
        QList<QJsonObject> instances;
        for (EventInstance* instance : eventLine->instancesList()) {
            if (instance) {
                instances.append(instance->exportToJson());
            }
        }
        // Stored even when the list is empty; timelines without a line for this event get no entry
        // at all.
        _instancesByTimeline.insert(line->orderId(), instances);
    }
    // Its occurrences in patterns, which the deletion removes: (pattern, place, start time).
    _patternOccurrences.clear();
    for (Pattern* pattern : timeline->patterns()) {
        const QList<EventInstance*> instances = pattern ? pattern->masterPatternList() : QList<EventInstance*>();
        // The index counts every row of the master list, those of other events included, so that
        // it is a true place to insert at later.
        for (qsizetype i = 0; i < instances.size(); ++i) {
            EventInstance* instance = instances.at(i);
            // Matching by pointer or by id is enough, so an occurrence that only carries the
            // event's id is saved too.
            if (instance && (instance->baseEvent() == event || instance->baseEventId() == _eventOrderId)) {
                _patternOccurrences.append({pattern->orderId(), i, instance->startTime()});
            }
        }
    }
    timeline->doDeleteEvent(_eventOrderId);
}

void DeleteEventCommand::_undoStep()
{
    EventsTimeline* timeline = registry();
    // The recreated event's id replaces the one the command was built with. A later redo thus
    // deletes the event that now exists, whatever id it was given.
    _eventOrderId = timeline->doCreateEvent(_eventJson);
    Event* event = timeline->getEvent(_eventOrderId);
    for (Timeline* line : timeline->timelines()) {
        EventLine* eventLine = line && event ? line->getEventLine(event) : nullptr;
        if (!eventLine) {
            continue;
        }
        // For a timeline with no entry in the hash, value() gives an empty list, so the line is
        // left without added instances.
        for (const QJsonObject& json : _instancesByTimeline.value(line->orderId())) {
            eventLine->addEventInstance(json);
        }
        timeline->updateEventInstancesReferences(line);
    }
    // Back into their patterns at their places (saved in ascending places).
    for (const PatternOccurrence& occurrence : std::as_const(_patternOccurrences)) {
        Pattern* pattern = timeline->getPattern(occurrence.patternOrderId);
        if (!pattern || !event) {
            continue;
        }
        auto* instance = new EventInstance(event, occurrence.startTime);
        // Places count rows as they were before the deletion, so lower ones must be filled first.
        // With A deleted from [A, B, A], places 0 and 2 were saved: inserting at 0 gives [A, B],
        // then at 2 gives [A, B, A]. If the list has become shorter than the place, min() puts the
        // occurrence at the end.
        pattern->masterPattern().insertRow(int(std::min<qsizetype>(occurrence.index, pattern->masterPattern().rowCount())),
                                           instance);
    }
}

DuplicateEventCommand::DuplicateEventCommand(qint64 timelineOrderId, qint64 eventOrderId, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _timelineOrderId(timelineOrderId)
{
}

void DuplicateEventCommand::_redoStep()
{
    _copyOrderId = registry()->doDuplicateEvent(_timelineOrderId, _eventOrderId);
    // An id of 0 means that no copy was made, so there is nothing for an undo to delete.
    if (_copyOrderId == 0) {
        _giveUp();
    }
}

void DuplicateEventCommand::_undoStep()
{
    if (!_found(registry()->getEvent(_copyOrderId))) {
        return;
    }
    registry()->doDeleteEvent(_copyOrderId);
}

RenameEventCommand::RenameEventCommand(qint64 eventOrderId, const QString& newName, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _newName(newName)
{
    // The old name is read when the command is built, not at redo, so the command has to be built
    // while the event still bears the name an undo should give back.
    if (Event* event = registry()->getEvent(eventOrderId)) {
        _oldName = event->name();
    }
}

void RenameEventCommand::_redoStep()
{
    Event* event = registry()->getEvent(_eventOrderId);
    if (!event) {
        _giveUp();
        return;
    }
    event->setname(_newName);
}

void RenameEventCommand::_undoStep()
{
    Event* event = registry()->getEvent(_eventOrderId);
    if (_found(event)) {
        event->setname(_oldName);
    }
}

RenamePatternCommand::RenamePatternCommand(qint64 patternOrderId, const QString& newName, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _patternOrderId(patternOrderId)
    , _newName(newName)
{
}

void RenamePatternCommand::_redoStep()
{
    Pattern* pattern = registry()->getPattern(_patternOrderId);
    if (!pattern) {
        _giveUp();
        return;
    }
    // Read at each redo just before it is overwritten, so the undo gives back the name that this
    // very run replaced.
    _oldName = pattern->name();
    pattern->setname(_newName);
}

void RenamePatternCommand::_undoStep()
{
    Pattern* pattern = registry()->getPattern(_patternOrderId);
    if (_found(pattern)) {
        pattern->setname(_oldName);
    }
}

MoveTimelineItemInListCommand::MoveTimelineItemInListCommand(qint64 from, qint64 to, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _from(from)
    , _to(to)
{
}

namespace {

// Gives the order ids of a pattern's reference events, row by row. A null row yields 0 instead of
// being skipped, so that positions stay aligned with the list: ids 7, null, 9 become [7, 0, 9].
QList<qint64> referenceIds(Pattern* pattern)
{
    QList<qint64> ids;
    for (ReferenceEvent* reference : pattern->referenceEventsList()) {
        ids.append(reference ? reference->orderId() : 0);
    }
    return ids;
}

} // namespace

// Compares the ids of all events and patterns before and after the move and records just the items
// that changed. An event that went from id 3 to id 2 is recorded with after 2 and before 3, which
// lets the undo find it under 2 and give it 3 again.
void MoveTimelineItemInListCommand::_redoStep()
{
    EventsTimeline* timeline = registry();
    Event* movingEvent = timeline->getEvent(_from);
    // The pattern is looked for only when no event has the id, so exactly one of the two pointers
    // is set past the check below.
    Pattern* movingPattern = movingEvent ? nullptr : timeline->getPattern(_from);
    if (!movingEvent && !movingPattern) {
        _giveUp();
        return;
    }
    // Keyed by pointer because the ids are what the move changes. The pointers serve within this
    // step only; what is kept for the undo is ids.
    QHash<Event*, qint64> events;
    for (Event* event : timeline->events()) {
        if (event) {
            events.insert(event, event->orderId());
        }
    }
    QHash<Pattern*, QPair<qint64, QList<qint64>>> patterns;
    for (Pattern* pattern : timeline->patterns()) {
        if (pattern) {
            patterns.insert(pattern, {pattern->orderId(), referenceIds(pattern)});
        }
    }
    timeline->doMoveTimelineItemInList(int(_from), int(_to));
    // Read from the item itself, as it may have ended up elsewhere than at _to.
    _landed = movingEvent ? movingEvent->orderId() : movingPattern->orderId();
    _renumbered.clear();
    for (auto it = events.cbegin(); it != events.cend(); ++it) {
        if (it.key()->orderId() != it.value()) {
            _renumbered.append({false, it.key()->orderId(), it.value(), {}});
        }
    }
    for (auto it = patterns.cbegin(); it != patterns.cend(); ++it) {
        // A pattern whose own id stayed the same is still recorded when the id of one of its
        // reference events changed.
        if (it.key()->orderId() != it.value().first || referenceIds(it.key()) != it.value().second) {
            _renumbered.append({true, it.key()->orderId(), it.value().first, it.value().second});
        }
    }
}

void MoveTimelineItemInListCommand::_undoStep()
{
    EventsTimeline* timeline = registry();
    // The objects are collected under their present ids before anything moves. Once the reverse
    // move has run, an `after` id may belong to another item, and a lookup by it would restore the
    // wrong one.
    QList<QPair<Event*, qint64>> events;
    QList<QPair<Pattern*, const Renumbered*>> patterns;
    for (const Renumbered& item : std::as_const(_renumbered)) {
        if (!item.pattern) {
            if (Event* event = timeline->getEvent(item.after)) {
                events.append({event, item.before});
            }
        } else if (Pattern* pattern = timeline->getPattern(item.after)) {
            // Points into _renumbered, which therefore must not be changed until the last loop of
            // this step is done.
            patterns.append({pattern, &item});
        }
    }
    timeline->doMoveTimelineItemInList(int(_landed), int(_from));
    // Ids are written straight onto the items collected above. While the loops run, two items may
    // share an id for a moment, so no lookup by id should be put between them.
    for (const auto& [event, before] : std::as_const(events)) {
        event->setorderId(before);
    }
    for (const auto& [pattern, item] : std::as_const(patterns)) {
        pattern->setorderId(item->before);
        const QList<ReferenceEvent*> references = pattern->referenceEventsList();
        // Reference events are paired with their saved ids by position. The double bound covers a
        // list whose length differs from the saved one, in which case the surplus on either side
        // is left alone.
        for (qsizetype i = 0; i < references.size() && i < item->referencesBefore.size(); ++i) {
            if (references.at(i)) {
                references.at(i)->setorderId(item->referencesBefore.at(i));
            }
        }
    }
    // Comes last because setorderId was called on the items directly, so the highest id has to be
    // worked out from the final ones.
    timeline->_recomputeMaxOrderId();
}

// --- Instances --------------------------------------------------------------------------------

AddEventInstanceToEventLineCommand::AddEventInstanceToEventLineCommand(qint64 eventOrderId, qint64 timelineOrderId,
                                                                       qint64 startTime, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _timelineOrderId(timelineOrderId)
    , _startTime(startTime)
{
}

void AddEventInstanceToEventLineCommand::_redoStep()
{
    EventsTimeline* timeline = registry();
    EventLine* eventLine = timeline->findEventLine(_timelineOrderId, _eventOrderId);
    // A second instance at a taken time would be refused: nothing to do, nothing to undo.
    if (!eventLine || eventLine->getEventInstanceAtTime(_startTime)) {
        _giveUp();
        return;
    }
    timeline->doAddEventInstance(_timelineOrderId, _eventOrderId, _startTime);
}

void AddEventInstanceToEventLineCommand::_undoStep()
{
    if (!_found(registry()->findEventLine(_timelineOrderId, _eventOrderId))) {
        return;
    }
    // The start time is enough to name the instance, since the redo went ahead only when that time
    // was free on the line.
    registry()->doRemoveEventInstance(_timelineOrderId, _eventOrderId, _startTime);
}

DeleteEventInstanceCommand::DeleteEventInstanceCommand(qint64 timelineOrderId, qint64 eventOrderId, qint64 startTime,
                                                       QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _timelineOrderId(timelineOrderId)
    , _eventOrderId(eventOrderId)
    , _startTime(startTime)
{
}

void DeleteEventInstanceCommand::_redoStep()
{
    EventsTimeline* timeline = registry();
    EventLine* eventLine = timeline->findEventLine(_timelineOrderId, _eventOrderId);
    EventInstance* instance = eventLine ? eventLine->getEventInstanceAtTime(_startTime) : nullptr;
    if (!instance) {
        _giveUp();
        return;
    }
    // Taken before the removal, because afterwards the instance no longer has a row.
    _row = eventLine->instancesList().indexOf(instance);
    timeline->doRemoveEventInstance(_timelineOrderId, _eventOrderId, _startTime);
}

void DeleteEventInstanceCommand::_undoStep()
{
    EventLine* eventLine = registry()->findEventLine(_timelineOrderId, _eventOrderId);
    if (!_found(eventLine)) {
        return;
    }
    registry()->doAddEventInstance(_timelineOrderId, _eventOrderId, _startTime);
    EventInstance* instance = eventLine->getEventInstanceAtTime(_startTime);
    // Adding does not say which row the instance lands on, so it is moved to the saved one. If the
    // line has since become too short for that row, the instance stays where the add put it.
    if (instance && _row >= 0 && _row < eventLine->instances().rowCount())
        eventLine->instances().moveTo(instance, _row);
}

AddPatternInstanceToPatternLineCommand::AddPatternInstanceToPatternLineCommand(qint64 timelineOrderId,
                                                                               qint64 patternOrderId,
                                                                               qint64 startTime, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _timelineOrderId(timelineOrderId)
    , _patternOrderId(patternOrderId)
    , _startTime(startTime)
{
}

void AddPatternInstanceToPatternLineCommand::_redoStep()
{
    // The line refuses an instance whose start (its earliest event, later than asked when the
    // pattern's first events are out of it) another instance has: a start names one instance.
    PatternInstance* created = registry()->doCreatePatternInstance(_timelineOrderId, _patternOrderId, _startTime);
    if (!created) {
        _giveUp();
        return;
    }
    // The undo must delete by the start the instance really got. If 1000 was asked for and the
    // instance starts at 1200, a deletion at 1000 would miss it.
    _createdStartTime = created->startTime();
}

void AddPatternInstanceToPatternLineCommand::_undoStep()
{
    if (!_found(registry()->findPatternLine(_timelineOrderId, _patternOrderId))) {
        return;
    }
    registry()->doDeletePatternInstance(_timelineOrderId, _patternOrderId, _createdStartTime);
}

DeletePatternInstanceCommand::DeletePatternInstanceCommand(qint64 timelineOrderId, qint64 patternOrderId,
                                                           qint64 startTime, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _timelineOrderId(timelineOrderId)
    , _patternOrderId(patternOrderId)
    , _startTime(startTime)
{
}

void DeletePatternInstanceCommand::_redoStep()
{
    EventsTimeline* timeline = registry();
    PatternLine* patternLine = timeline->findPatternLine(_timelineOrderId, _patternOrderId);
    PatternInstance* instance = patternLine ? patternLine->getPatternInstanceAtTime(_startTime) : nullptr;
    if (!instance) {
        _giveUp();
        return;
    }
    // Saved on each redo, so changes made to the instance between an undo and the next redo are
    // not lost.
    _instanceJson = instance->exportToJson();
    timeline->doDeletePatternInstance(_timelineOrderId, _patternOrderId, _startTime);
}

void DeletePatternInstanceCommand::_undoStep()
{
    EventsTimeline* timeline = registry();
    PatternLine* patternLine = timeline->findPatternLine(_timelineOrderId, _patternOrderId);
    if (!_found(patternLine)) {
        return;
    }
    // The instance as it was (its reference-event instances may have been moved one by one).
    restorePatternInstance(patternLine, _instanceJson);
    timeline->updateEventInstancesReferences(timeline->getTimeline(_timelineOrderId));
}

ChangeInstanceStartTimeCommand::ChangeInstanceStartTimeCommand(qint64 timelineOrderId, qint64 itemOrderId,
                                                               qint64 oldStartTime, qint64 newStartTime,
                                                               qint64 holderStartTime, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _timelineOrderId(timelineOrderId)
    , _itemOrderId(itemOrderId)
    , _oldStartTime(oldStartTime)
    , _newStartTime(newStartTime)
    , _holderStartTime(holderStartTime)
{
}

// The pattern instance with that start time on the timeline's line of the pattern, or null.
static PatternInstance* patternInstanceAt(EventsTimeline* registry, qint64 timelineId, qint64 patternId, qint64 time)
{
    Timeline* timeline = registry->getTimeline(timelineId);
    Pattern* pattern = registry->getPattern(patternId);
    PatternLine* line = timeline && pattern ? timeline->getPatternLine(pattern) : nullptr;
    return line ? line->getPatternInstanceAtTime(time) : nullptr;
}

// The pattern instance holding the one instance of the reference event at that time on the
// timeline, or null (none, or two that overlapping pattern instances put there).
static PatternInstance* holderOfTheInstanceAt(EventsTimeline* registry, qint64 timelineId, qint64 referenceId,
                                              qint64 time)
{
    Timeline* timeline = registry->getTimeline(timelineId);
    ReferenceEvent* reference = registry->getReferenceEvent(referenceId);
    ReferenceEventLine* line = timeline && reference ? timeline->getReferenceEventLine(reference) : nullptr;
    PatternInstance* holder = nullptr;
    // Without a line the loop runs over an empty list and the result is null.
    for (ReferenceEventInstance* instance : line ? line->instances().toList() : QList<ReferenceEventInstance*>()) {
        if (instance && instance->startTime() == time) {
            if (holder) {
                return nullptr;
            }
            holder = instance->patternInstance();
        }
    }
    return holder;
}

// One command serves three kinds of item. A reference event's instance goes through
// _redoReferenceEventMove, while instances of patterns and plain events share doMoveInstanceTo
// below. A holder start of 0 or more selects the first way, here and in the undo.
void ChangeInstanceStartTimeCommand::_redoStep()
{
    EventsTimeline* timeline = registry();
    // An event of a pattern instance named by its time alone (the id is neither an event's nor a
    // pattern's): its pattern instance is the one holding the only instance at that time.
    if (_holderStartTime < 0 && !timeline->getEvent(_itemOrderId) && !timeline->getPattern(_itemOrderId)) {
        PatternInstance* holder = holderOfTheInstanceAt(timeline, _timelineOrderId, _itemOrderId, _oldStartTime);
        // The start found is kept in the command, so later redos skip the search and the undo also
        // takes the reference-event way. Without a single holder it stays -1 and nothing is moved;
        // the undo then finds neither a moved pattern nor an event and changes nothing either.
        _holderStartTime = holder ? holder->startTime() : -1;
        if (!holder) {
            return;
        }
    }
    if (_holderStartTime >= 0) {
        _redoReferenceEventMove();
        return;
    }
    // A pattern instance's start follows its earliest event, so moving it back by the difference
    // need not give back where its events were: the shift of its events is kept and taken back,
    // and its start put back as it was.
    _eventShift = 0;
    _movedStartTime = _newStartTime;
    // Looked up before the move, while the old start still names it. For a plain event this is
    // null, since no pattern has the id.
    PatternInstance* instance = patternInstanceAt(timeline, _timelineOrderId, _itemOrderId, _oldStartTime);
    ReferenceEventInstance* first = instance && !instance->eventInstances().isEmpty()
        ? instance->eventInstances().first() : nullptr;
    const qint64 firstBefore = first ? first->startTime() : 0;
    // The pointers taken above are read again after this call, so the move has to shift the
    // existing instance and its events, not replace them with new objects.
    timeline->doMoveInstanceTo(_timelineOrderId, _itemOrderId, _oldStartTime, _newStartTime);
    _patternMoved = instance != nullptr;
    if (instance) {
        _movedStartTime = instance->startTime();
        // The first event stands for all of them: if it went from 300 to 250, the shift is -50,
        // and the undo, subtracting -50 from each event, brings this one back to 300. This relies
        // on the move shifting every event of the instance by the same amount.
        _eventShift = first ? first->startTime() - firstBefore : 0;
    }
}

void ChangeInstanceStartTimeCommand::_undoStep()
{
    if (_holderStartTime >= 0) {
        _undoReferenceEventMove();
        return;
    }
    EventsTimeline* timeline = registry();
    // Searched by the start the instance had after the move, which can differ from the requested
    // _newStartTime.
    PatternInstance* instance = _patternMoved
        ? patternInstanceAt(timeline, _timelineOrderId, _itemOrderId, _movedStartTime) : nullptr;
    if (instance) {
        if (_eventShift != 0) {
            for (ReferenceEventInstance* reference : instance->eventInstances()) {
                if (reference) {
                    reference->setstartTime(reference->startTime() - _eventShift);
                }
            }
        }
        // Set after the events, because moving them can pull the start along with the earliest
        // one.
        instance->setstartTime(_oldStartTime);
        return;
    }
    if (timeline->getEvent(_itemOrderId)) {
        // A plain event's instance has no events of its own to restore, so the same move with the
        // two times swapped is enough.
        timeline->doMoveInstanceTo(_timelineOrderId, _itemOrderId, _newStartTime, _oldStartTime);
    }
}

// An event of a pattern instance: found through its pattern instance, whose start the move may
// change (its earliest event); that start after the move finds it again for the undo.
void ChangeInstanceStartTimeCommand::_redoReferenceEventMove()
{
    ReferenceEventInstance* moved = registry()->doMoveReferenceEventInstanceTo(
        _timelineOrderId, _itemOrderId, _holderStartTime, _oldStartTime, _newStartTime);
    // The holder's new start is what the undo searches by. The value -1 records that nothing was
    // moved, and the undo then returns without giving up.
    _movedHolderStartTime = moved && moved->patternInstance() ? moved->patternInstance()->startTime() : -1;
}

void ChangeInstanceStartTimeCommand::_undoReferenceEventMove()
{
    if (_movedHolderStartTime < 0) {
        return; // the move was refused
    }
    // Both keys are those valid after the move: the holder's new start and the event's new time.
    ReferenceEventInstance* moved = registry()->findReferenceEventInstance(_timelineOrderId, _itemOrderId,
                                                                           _movedHolderStartTime, _newStartTime);
    PatternInstance* holder = moved ? moved->patternInstance() : nullptr;
    if (!_found(holder)) {
        return;
    }
    // The event goes back as it is, not as an edit would move it: an edit's refusals may not
    // hold here (the holder's start, kept where an event taken out of the pattern was, follows
    // the earliest event until it is put back just after).
    moved->setstartTime(_oldStartTime);
    holder->setstartTime(_holderStartTime);
}

// --- Patterns ---------------------------------------------------------------------------------

CreatePatternCommand::CreatePatternCommand(qint64 timelineOrderId, const QList<QPair<qint64, qint64>>& pairs,
                                           QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _timelineOrderId(timelineOrderId)
    , _pairs(pairs)
{
}

void CreatePatternCommand::_redoStep()
{
    EventsTimeline* timeline = registry();
    // Reset first, so that a redo that gives up does not leave the id of a pattern from an earlier
    // run.
    _createdOrderId = 0;
    Timeline* line = timeline->getTimeline(_timelineOrderId);
    if (!line) {
        _giveUp();
        return;
    }
    QList<EventInstance*> instances;
    qint64 earliest = -1;
    qint64 highestEvent = -1;
    for (const auto& [eventId, startTime] : _pairs) {
        Event* event = timeline->getEvent(eventId);
        EventLine* eventLine = event ? line->getEventLine(event) : nullptr;
        EventInstance* instance = eventLine ? eventLine->getEventInstanceAtTime(startTime) : nullptr;
        // Pairs that no longer lead to an instance are passed over, and the pattern is made from
        // the rest; the command gives up only when none is left.
        if (!instance) {
            continue;
        }
        instances.append(instance);
        // Here -1 means that no time has been seen yet, so the first one is taken as it is; a
        // plain min() would stay at -1. With the pairs (2, 500), (5, 300), (3, 800), earliest goes
        // 500, 300, 300 and highestEvent goes 2, 5, 5.
        earliest = earliest < 0 ? startTime : std::min(earliest, startTime);
        highestEvent = std::max(highestEvent, eventId);
    }
    if (instances.isEmpty()) {
        _giveUp();
        return;
    }
    // The new block goes right after the highest merged event; when that event is in the middle of
    // nothing but events this is simply the next id.
    _createdOrderId = timeline->doCreatePatternFromEventInstanceList(_timelineOrderId, instances, highestEvent, earliest);
}

void CreatePatternCommand::_undoStep()
{
    if (_found(registry()->getPattern(_createdOrderId))) {
        // The command keeps no snapshot of the merged instances, so any other effect of the
        // creation has to be taken back by this call.
        registry()->doDeletePattern(_createdOrderId);
    }
}

DeletePatternCommand::DeletePatternCommand(qint64 patternOrderId, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _patternOrderId(patternOrderId)
{
}

void DeletePatternCommand::_redoStep()
{
    EventsTimeline* timeline = registry();
    Pattern* pattern = timeline->getPattern(_patternOrderId);
    if (!pattern) {
        _giveUp();
        return;
    }
    _instancesByTimeline.clear();
    _patternJson = pattern->exportToJson();
    _referenceBaseEventIds.clear();
    for (ReferenceEvent* reference : pattern->referenceEventsList()) {
        // Kept in the order of the pattern's list and handed to doAddPattern along with the JSON.
        _referenceBaseEventIds.append(reference->baseEventOrderId());
    }
    for (Timeline* line : timeline->timelines()) {
        PatternLine* patternLine = line ? line->getPatternLine(pattern) : nullptr;
        if (!patternLine) {
            continue;
        }
        QList<QJsonObject> instances;
        for (PatternInstance* instance : patternLine->instances().toList()) {
            if (instance) {
                instances.append(instance->exportToJson());
            }
        }
        _instancesByTimeline.insert(line->orderId(), instances);
    }
    // Has to follow the loops above, which still use the pattern to find its line on each
    // timeline.
    timeline->doDeletePattern(_patternOrderId);
}

void DeletePatternCommand::_undoStep()
{
    EventsTimeline* timeline = registry();
    // The pattern must exist before its lines can be asked for. Unlike DeleteEventCommand, this
    // one does not take over a new id: a later redo searches by the same _patternOrderId, so the
    // pattern has to come back under its saved id.
    Pattern* pattern = timeline->doAddPattern(_patternJson, _referenceBaseEventIds);
    for (Timeline* line : timeline->timelines()) {
        PatternLine* patternLine = line ? line->getPatternLine(pattern) : nullptr;
        if (!patternLine) {
            continue;
        }
        for (const QJsonObject& json : _instancesByTimeline.value(line->orderId())) {
            restorePatternInstance(patternLine, json);
        }
        timeline->updateEventInstancesReferences(line);
    }
}

DeleteReferenceEventFromPattern::DeleteReferenceEventFromPattern(qint64 referenceEventOrderId, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _referenceEventOrderId(referenceEventOrderId)
{
}

// Saves where the reference event occurred, per timeline and per pattern instance, before removing
// it. A pattern instance starting at 1000 that holds it at 1000 and 1400 is saved as 1000 ->
// [1000, 1400].
void DeleteReferenceEventFromPattern::_redoStep()
{
    EventsTimeline* timeline = registry();
    ReferenceEvent* reference = timeline->getReferenceEvent(_referenceEventOrderId);
    if (!reference || !reference->pattern()) {
        _giveUp();
        return;
    }
    Pattern* pattern = reference->pattern();
    _patternOrderId = pattern->orderId();
    _baseEventOrderId = reference->baseEventOrderId();
    _instanceTimes.clear();
    for (Timeline* line : timeline->timelines()) {
        PatternLine* patternLine = line ? line->getPatternLine(pattern) : nullptr;
        if (!patternLine) {
            continue;
        }
        QHash<qint64, QList<qint64>> byPatternInstance;
        for (PatternInstance* instance : patternLine->instances().toList()) {
            QList<qint64> times;
            for (ReferenceEventInstance* referenceInstance : instance->eventInstances()) {
                if (referenceInstance->referenceEvent() == reference) {
                    times.append(referenceInstance->startTime());
                }
            }
            // The start is the key by which the undo finds the pattern instance again, so the
            // deletion must leave starts as they are. Instances that do not hold the reference
            // event are entered too, with an empty list.
            byPatternInstance.insert(instance->startTime(), times);
        }
        _instanceTimes.insert(line->orderId(), byPatternInstance);
    }
    timeline->doDeleteReferenceEvent(_referenceEventOrderId);
}

void DeleteReferenceEventFromPattern::_undoStep()
{
    EventsTimeline* timeline = registry();
    // Restores under the same id, which the lookup just below and a later redo both depend on.
    timeline->doRestoreReferenceEvent(_referenceEventOrderId, _patternOrderId, _baseEventOrderId);
    Pattern* pattern = timeline->getPattern(_patternOrderId);
    ReferenceEvent* reference = timeline->getReferenceEvent(_referenceEventOrderId);
    if (!pattern || !reference) {
        return;
    }
    for (auto it = _instanceTimes.cbegin(); it != _instanceTimes.cend(); ++it) {
        Timeline* line = timeline->getTimeline(it.key());
        PatternLine* patternLine = line ? line->getPatternLine(pattern) : nullptr;
        ReferenceEventLine* referenceLine = line ? line->getReferenceEventLine(reference) : nullptr;
        if (!patternLine || !referenceLine) {
            continue;
        }
        // Hash order is arbitrary, which does no harm here because each entry concerns one pattern
        // instance alone.
        for (auto times = it->cbegin(); times != it->cend(); ++times) {
            PatternInstance* instance = patternLine->getPatternInstanceAtTime(times.key());
            if (!instance) {
                continue;
            }
            for (qint64 time : *times) {
                // One object is entered in two places, its pattern instance and the timeline's
                // line for the reference event. With only one of the two, the instance and the
                // line would disagree about which events there are.
                auto* referenceInstance = new ReferenceEventInstance(reference, time, instance);
                instance->addReferenceEventInstance(referenceInstance);
                referenceLine->addInstance(referenceInstance);
            }
            // The instance's start as it was (an earlier event brought back would move it).
            instance->setstartTime(times.key());
        }
    }
}
