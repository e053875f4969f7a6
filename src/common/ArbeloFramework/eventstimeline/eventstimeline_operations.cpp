// The model operations that the undo commands replay: every object is named by number (order
// ids, effect and condition orders, start times) and every operation finds it again.
#include <QSet>
#include <QtDebug>

#include <algorithm>

#include "document/system/systemview.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/serviceeffect.h"

// --- Agent list and timelines -----------------------------------------------------------------

void EventsTimeline::refreshAgentListModel()
{
    // Without a current view the source becomes null and the list is empty. The model is fetched
    // once per call, so after a change of view the list shows the former agents until this runs
    // again.
    SystemView* view = currentSystemView();
    _agentInstances.setSourceModel(view ? view->classInstancesModel() : nullptr);
}

void EventsTimeline::createDefaultTimelineIfNeeded()
{
    // Acts on an empty list alone, so calling it repeatedly does not pile up timelines. The name
    // is a fixed text and is not translated.
    if (_timelines.isEmpty()) {
        doCreateEmptyTimeline(QStringLiteral("Timeline_1"));
    }
}

// Ids start at 0 and the next one is the highest plus one: timelines 0, 1 and 4 give 5. Gaps are
// not filled, but the number of a deleted last timeline is given out again.
qint64 EventsTimeline::_nextAvailableTimelineId() const
{
    if (_timelines.isEmpty()) {
        return 0;
    }
    qint64 highest = 0;
    for (Timeline* timeline : _timelines.toList()) {
        if (timeline) {
            highest = std::max(highest, timeline->orderId());
        }
    }
    return highest + 1;
}

// Builds the pattern's line followed by one line per reference event. Each reference line ends up
// in two lists, that of the pattern line and that of the timeline, so whoever deletes one must
// first take it out of both, as doDeletePattern does.
void EventsTimeline::_addLinesForPattern(Timeline* timeline, Pattern* pattern, PatternLine** created)
{
    auto* patternLine = new PatternLine();
    patternLine->setpattern(pattern);
    QList<AbstractLine*> lines{patternLine};
    for (ReferenceEvent* reference : pattern->referenceEventsList()) {
        if (!reference) {
            continue;
        }
        auto* referenceLine = new ReferenceEventLine();
        referenceLine->setreferenceEvent(reference);
        patternLine->referenceEventLines().appendRow(referenceLine);
        lines.append(referenceLine);
    }
    timeline->lines().appendRows(lines);
    if (created) {
        *created = patternLine;
    }
}

// Sets up the rule the other operations rely on: a timeline has one line for each event and one
// block of lines for each pattern. The lines are added before the timeline joins the list, so
// whoever watches the list gets it complete. Creating an event or a pattern later adds its lines
// to all timelines to keep the rule.
qint64 EventsTimeline::doCreateEmptyTimeline(const QString& name)
{
    auto* timeline = new Timeline(name, _nextAvailableTimelineId());
    QList<AbstractLine*> lines;
    for (Event* event : _events.toList()) {
        if (event) {
            auto* line = new EventLine();
            line->setbaseEvent(event);
            lines.append(line);
        }
    }
    timeline->lines().appendRows(lines);
    for (Pattern* pattern : _patterns.toList()) {
        if (pattern) {
            _addLinesForPattern(timeline, pattern);
        }
    }
    _timelines.appendRow(timeline);
    return timeline->orderId();
}

QString EventsTimeline::_computeTimelineDuplicateName(const QString& name) const
{
    const auto taken = [this](const QString& candidate) {
        for (Timeline* timeline : _timelines.toList()) {
            if (timeline && timeline->name() == candidate) {
                return true;
            }
        }
        return false;
    };
    // Copying "A" twice gives "Copy of A" and then "Copy of A (1)". Copying a copy nests the
    // prefix, as in "Copy of Copy of A".
    QString candidate = tr("Copy of %1").arg(name);
    for (int i = 1; taken(candidate); ++i) {
        candidate = tr("Copy of %1 (%2)").arg(name).arg(i);
    }
    return candidate;
}

qint64 EventsTimeline::doDuplicateTimeline(qint64 timelineId)
{
    Timeline* source = getTimeline(timelineId);
    if (!source) {
        // 0 can serve as the sign of failure here although it is a valid timeline id: a copy made
        // beside an existing source gets at least 1.
        return 0;
    }
    QList<JsonDocumentError> errors;
    // The copy is made by writing the source to JSON and reading it back. The live events and
    // patterns are passed in so that the lines of the copy can refer to them and not to copies of
    // them.
    Timeline* copy = Timeline::loadFrom(source->exportToJson(), _events.toList(), _patterns.toList(), errors);
    copy->setname(_computeTimelineDuplicateName(source->name()));
    // Until here the copy has the name and the id of its source. The new id is worked out before
    // the copy is listed, and both must be set before appendRow, or two listed timelines would
    // share one id.
    copy->setorderId(_nextAvailableTimelineId());
    _timelines.appendRow(copy);
    updateEventInstancesReferences(copy);
    return copy->orderId();
}

// The timeline keeps the order id it arrives with, unlike in doDuplicateTimeline. The caller has
// to make sure that no listed timeline uses it.
void EventsTimeline::doAddTimeline(Timeline* timeline)
{
    if (!timeline) {
        return;
    }
    _timelines.appendRow(timeline);
    updateEventInstancesReferences(timeline);
}

void EventsTimeline::doDeleteTimeline(qint64 timelineId)
{
    doDeleteTimeline(getTimeline(timelineId));
}

void EventsTimeline::doDeleteTimeline(Timeline* timeline)
{
    if (!timeline) {
        return;
    }
    // The timeline leaves the model before it is destroyed, so the list does not hold a dangling
    // pointer. The remaining timelines are not renumbered, so the ids held by undo commands still
    // name them.
    _timelines.remove(timeline);
    delete timeline;
}

// --- Renumbering ------------------------------------------------------------------------------

// A pattern and its reference events move as one block.
static void shiftPattern(Pattern* pattern, qint64 delta)
{
    pattern->setorderId(pattern->orderId() + delta);
    for (ReferenceEvent* reference : pattern->referenceEventsList()) {
        if (reference) {
            reference->setorderId(reference->orderId() + delta);
        }
    }
}

// Opens a gap of one id at orderId. A pattern is judged by its own id, and its reference events
// just follow it. With event 1, pattern 2 with references 3 and 4, and event 5, a gap at 3 turns
// event 5 into 6 and leaves the pattern alone, so a caller working inside a block must shift its
// references itself.
void EventsTimeline::_moveEventsAndPatternsDownFrom(qint64 orderId)
{
    for (Event* event : _events.toList()) {
        if (event && event->orderId() >= orderId) {
            event->setorderId(event->orderId() + 1);
        }
    }
    for (Pattern* pattern : _patterns.toList()) {
        if (pattern && pattern->orderId() >= orderId) {
            shiftPattern(pattern, 1);
        }
    }
}

// Closes a gap of one id. The comparison is strict, so the item that holds orderId may still be
// listed while this runs and keeps its number. After removing 3, the items 4 and 5 become 3 and 4.
void EventsTimeline::_moveEventsAndPatternsUpFrom(qint64 orderId)
{
    for (Event* event : _events.toList()) {
        if (event && event->orderId() > orderId) {
            event->setorderId(event->orderId() - 1);
        }
    }
    for (Pattern* pattern : _patterns.toList()) {
        if (pattern && pattern->orderId() > orderId) {
            shiftPattern(pattern, -1);
        }
    }
}

// Needed for events read from JSON, before they are used: their effects and conditions must be
// tied to the objects of the present document. Null entries are skipped.
void EventsTimeline::_bindEffectsAndConditions(Event* event)
{
    for (Effect* effect : event->effects()) {
        if (effect) {
            updateEffectReferences(effect);
        }
    }
    for (Condition* condition : event->conditions()) {
        if (condition) {
            updateConditionsReferences(condition);
        }
    }
}

// --- Events -----------------------------------------------------------------------------------

qint64 EventsTimeline::doCreateEvent(const QString& name)
{
    // Takes the next number past the last item, so nothing needs to move. The counter goes up at
    // once to keep the following event or pattern from getting the same id.
    auto* event = new Event(name, _nextOrderId);
    ++_nextOrderId;
    _events.appendRow(event);
    qDebug() << "Event #" << event->orderId() << "created";
    for (Timeline* timeline : _timelines.toList()) {
        if (timeline) {
            auto* line = new EventLine();
            line->setbaseEvent(event);
            timeline->lines().appendRow(line);
        }
    }
    return event->orderId();
}

qint64 EventsTimeline::doCreateEvent(const QJsonObject& json)
{
    QList<JsonDocumentError> errors;
    Event* event = Event::loadFrom(json, errors);
    // Puts the event back under the number it had, with existing items 3 and 4 becoming 4 and 5
    // when event 3 returns. This must come before appendRow; once listed, the event would be
    // shifted along with the others.
    _moveEventsAndPatternsDownFrom(event->orderId());
    _bindEffectsAndConditions(event);
    _events.appendRow(event);
    _recomputeMaxOrderId();
    for (Timeline* timeline : _timelines.toList()) {
        if (timeline) {
            // The new lines have no instances. Occurrences on the timelines have to be added
            // separately, for instance through doAddEventInstance.
            auto* line = new EventLine();
            line->setbaseEvent(event);
            timeline->lines().appendRow(line);
        }
    }
    return event->orderId();
}

void EventsTimeline::doDeleteEvent(qint64 eventId)
{
    Event* event = getEvent(eventId);
    if (!event) {
        return;
    }
    // Lines that point at the event go first, while the event still exists for getEventLine to
    // search by. Each is taken out of the timeline's model before it is deleted.
    for (Timeline* timeline : _timelines.toList()) {
        if (!timeline) {
            continue;
        }
        if (EventLine* line = timeline->getEventLine(event)) {
            timeline->lines().remove(line);
            delete line;
        }
    }
    // A pattern keeps no occurrence of an event that is gone (its number goes to the next event).
    for (Pattern* pattern : _patterns.toList()) {
        for (EventInstance* instance : pattern ? pattern->masterPatternList() : QList<EventInstance*>()) {
            // An occurrence that is not bound to the event object is recognised by the number it
            // stores. This works because the event still has its original id at this point.
            if (instance && (instance->baseEvent() == event || instance->baseEventId() == event->orderId())) {
                pattern->masterPattern().remove(instance);
                delete instance;
            }
        }
    }
    // Runs while the event is still listed, which is harmless because items with an equal id are
    // not moved. The event is deleted last, since its id is read here and its pointer is needed to
    // take it off the list.
    _moveEventsAndPatternsUpFrom(event->orderId());
    _events.remove(event);
    _recomputeMaxOrderId();
    delete event;
    Q_EMIT selectionUpdated();
}

qint64 EventsTimeline::doDuplicateEvent(qint64 timelineId, qint64 eventId)
{
    Event* source = getEvent(eventId);
    if (!source) {
        return 0;
    }
    QList<JsonDocumentError> errors;
    // A JSON round trip gives the copy its own effects and conditions. They are bound to the
    // current objects further down, after the gap has been made.
    Event* copy = Event::loadFrom(source->exportToJson(), errors);
    const auto taken = [this](const QString& candidate) {
        for (Event* event : _events.toList()) {
            if (event && event->name() == candidate) {
                return true;
            }
        }
        return false;
    };
    QString name = tr("Copy of %1").arg(source->name());
    for (int i = 1; taken(name); ++i) {
        name = tr("Copy of %1 (%2)").arg(source->name()).arg(i);
    }
    copy->setname(name);
    // The copy goes directly behind its source, and the gap is opened before it is listed so that
    // it does not move itself. Duplicating event 3 when 4 and 5 exist turns those into 5 and 6 and
    // makes the copy 4.
    copy->setorderId(source->orderId() + 1);
    _moveEventsAndPatternsDownFrom(source->orderId() + 1);
    _recomputeMaxOrderId();
    _bindEffectsAndConditions(copy);
    _events.appendRow(copy);
    _recomputeMaxOrderId();
    qDebug() << "Event #" << copy->orderId() << "created as a copy of event #" << source->orderId();
    for (Timeline* timeline : _timelines.toList()) {
        if (!timeline) {
            continue;
        }
        auto* line = new EventLine();
        line->setbaseEvent(copy);
        // Start times are copied on the timeline the caller named, before the line is added to it.
        // If no timeline has that id, the event is still duplicated, but without any instances.
        if (timeline->orderId() == timelineId) {
            if (EventLine* sourceLine = timeline->getEventLine(source)) {
                for (EventInstance* instance : sourceLine->instancesList()) {
                    if (instance) {
                        _connectSelection(line->createEventInstance(instance->startTime()));
                    }
                }
            }
        }
        timeline->lines().appendRow(line);
    }
    return copy->orderId();
}

// Moves an event, or a pattern with its reference events, to another id. The new numbers are first
// planned on a snapshot, checked for clashes, adjusted if needed and then applied. With events 1
// to 4, moving 1 to 3 turns 2 into 1 and 3 into 2, and the moved event becomes 3. Moving a pattern
// 4 with references 5 and 6 to 1 turns events 1, 2 and 3 into 4, 5 and 6.
void EventsTimeline::doMoveTimelineItemInList(int from, int to)
{
    if (from == to) {
        return;
    }
    Event* movingEvent = getEvent(from);
    Pattern* movingPattern = movingEvent ? nullptr : getPattern(from);
    // The id of a reference event finds neither an event nor a pattern and ends here: reference
    // events move with their pattern and not by themselves.
    if (!movingEvent && !movingPattern) {
        return;
    }
    // An event or a pattern with its reference events, as one block of ids.
    struct Block
    {
        Event* event = nullptr;
        Pattern* pattern = nullptr;
        qint64 id = 0;
        qint64 end = 0; // its last id
        QList<qint64> references;
    };
    const auto blockOf = [](Event* event, Pattern* pattern) {
        Block block{event, pattern, event ? event->orderId() : pattern->orderId(), 0, {}};
        block.end = block.id;
        for (ReferenceEvent* reference : pattern ? pattern->referenceEventsList() : QList<ReferenceEvent*>()) {
            if (reference) {
                block.references.append(reference->orderId());
                // The end is the highest reference id, not the last one in the list, so it does
                // not depend on the order of the list. For an event the end equals its id.
                block.end = std::max(block.end, reference->orderId());
            }
        }
        return block;
    };
    const Block moving = blockOf(movingEvent, movingPattern);
    if (moving.references.contains(to)) {
        return; // the id is the moving pattern's own: it is there already
    }
    // The ids are copied into blocks before anything changes. The plan and the final loop both
    // work from these old numbers, so an item that has already been renumbered cannot be taken for
    // another one.
    QList<Block> others;
    for (Event* event : _events.toList()) {
        if (event && event != movingEvent) {
            others.append(blockOf(event, nullptr));
        }
    }
    for (Pattern* pattern : _patterns.toList()) {
        if (pattern && pattern != movingPattern) {
            others.append(blockOf(nullptr, pattern));
        }
    }
    qDebug() << "Moving evt from" << from << "to" << to;
    const bool down = from < to;
    qDebug() << (down ? "FROM < TO (item is moving down the list)" : "FROM > TO (item is moving up the list)");
    // One id for the item itself plus one for each reference event. This is also the distance by
    // which the passed items shift: a block of three moving down makes them go back by three.
    const qint64 size = moving.references.size() + 1;
    // The items whose ids lie from `first` to `last` shift by the block's size, and the block lands
    // at `head`, the moving pattern's reference events after it.
    qint64 first = down ? from + 1 : to;
    qint64 last = down ? to : from - 1;
    qint64 head = to;
    const auto shiftOf = [&](const Block& block) {
        return block.id >= first && block.id <= last ? (down ? -size : size) : 0;
    };
    // A trial run that changes nothing: it adds up the ids the plan would give and reports the
    // first one that occurs twice. It reads the range and the head by reference, so it judges the
    // values they have at the time of the call.
    const auto sharesAnId = [&] {
        QSet<qint64> ids;
        const auto take = [&ids](qint64 id) {
            if (ids.contains(id)) {
                return false;
            }
            ids.insert(id);
            return true;
        };
        for (const Block& block : std::as_const(others)) {
            const qint64 delta = shiftOf(block);
            if (!take(block.id + delta)) {
                return true;
            }
            for (qint64 reference : block.references) {
                if (!take(reference + delta)) {
                    return true;
                }
            }
        }
        if (!take(head)) {
            return true;
        }
        for (qint64 reference : moving.references) {
            if (!take(reference + head - from)) {
                return true;
            }
        }
        return false;
    };
    if (sharesAnId()) {
        // The shift alone would give two items one id (an event moved down onto a pattern, whose
        // reference events lie past that id; a pattern moved down onto items close behind it):
        // the block lands right after the item at that id (moving up: right before the pattern
        // whose reference event has it).
        const Block* at = nullptr;
        for (const Block& block : std::as_const(others)) {
            if (block.id <= to && to <= block.end) {
                at = &block;
            }
        }
        // Event 1 moved to 2, where a pattern has the ids 2 to 4: the plain shift would put both
        // the event and a reference on 2. Here the range ends at 2 and the head is 4 - 1 + 1 = 4,
        // so the pattern takes 1 to 3 and the event 4. A pattern 1 to 3 moved onto event 4, with 5
        // following, gets the head 4 - 3 + 1 = 2, so that the event becomes 1, the pattern takes 2
        // to 4 and 5 stays.
        if (down) {
            last = at ? at->id : to;
            head = (at ? at->end : to) - size + 1;
        } else if (at) {
            // Moving event 5 up to 3, inside a pattern with the ids 2 to 4, makes the range begin
            // at 2. The event takes 2 and the pattern becomes 3 to 5, still in one piece.
            first = at->id;
            head = first;
        }
    }
    // Renumbering goes item by item, so two items can share an id for a moment. The loop tolerates
    // this because it goes by the pointers and old ids in the blocks and looks nothing up by id.
    for (const Block& block : std::as_const(others)) {
        const qint64 delta = shiftOf(block);
        if (delta == 0) {
            continue;
        }
        if (block.event) {
            qDebug() << "Evt" << block.id << "is now" << block.id + delta;
            block.event->setorderId(block.id + delta);
        } else {
            qDebug() << "Pattern" << block.id << "is now" << block.id + delta;
            shiftPattern(block.pattern, delta);
        }
    }
    if (movingEvent) {
        movingEvent->setorderId(head);
    } else {
        // The whole block moves by one distance, so the reference events keep their places
        // relative to the pattern.
        shiftPattern(movingPattern, head - from);
    }
    // A pattern moved down past the last item takes ids that new items must not get.
    _recomputeMaxOrderId();
}

// --- Instances --------------------------------------------------------------------------------

void EventsTimeline::doAddEventInstance(qint64 timelineId, qint64 eventId, qint64 startTime)
{
    Timeline* timeline = getTimeline(timelineId);
    Event* event = getEvent(eventId);
    if (!timeline || !event) {
        return;
    }
    // Does nothing if the timeline, the event or its line is not found. A created instance goes
    // through _connectSelection, as do the ones made by doDuplicateEvent and
    // doCreatePatternInstance, so code that adds instances elsewhere should do the same.
    if (EventLine* line = timeline->getEventLine(event)) {
        _connectSelection(line->createEventInstance(startTime));
    }
}

void EventsTimeline::doRemoveEventInstance(qint64 timelineId, qint64 eventId, qint64 startTime)
{
    Timeline* timeline = getTimeline(timelineId);
    Event* event = getEvent(eventId);
    if (!timeline || !event) {
        return;
    }
    if (EventLine* line = timeline->getEventLine(event)) {
        line->removeEventInstanceAtTime(startTime);
        // The removed instance may have been selected, so listeners are told to look at the
        // selection again.
        Q_EMIT selectionUpdated();
    }
}

// Whether moving the event of a pattern instance to `newTime` would move the instance's start
// (its earliest event) onto the start of another instance of the same pattern on the timeline.
bool EventsTimeline::_holderStartWouldCollide(Timeline* timeline, ReferenceEventInstance* moved, qint64 newTime) const
{
    PatternInstance* holder = moved->patternInstance();
    if (!holder || !holder->pattern()) {
        return false;
    }
    // Works out where the pattern instance would start after the move. With events at 1000 and
    // 1500, moving the first to 1200 gives a start of 1200, but moving it to 1800 gives 1500,
    // since the other event is then the earliest.
    qint64 earliest = newTime;
    for (ReferenceEventInstance* other : holder->eventInstances()) {
        if (other && other != moved) {
            earliest = std::min(earliest, other->startTime());
        }
    }
    PatternLine* line = timeline->getPatternLine(holder->pattern());
    // An unchanged start is not looked up, as it cannot add a clash. The final comparison rules
    // out the holder itself being found.
    PatternInstance* there = line && earliest != holder->startTime() ? line->getPatternInstanceAtTime(earliest) : nullptr;
    return there && there != holder;
}

void EventsTimeline::doMoveInstanceTo(qint64 timelineId, qint64 itemId, qint64 oldTime, qint64 newTime)
{
    Timeline* timeline = getTimeline(timelineId);
    if (!timeline) {
        return;
    }
    // The id is tried as an event, then as a pattern, then as a reference event. This relies on
    // the three kinds sharing one numbering without duplicates. A move that is refused changes
    // nothing and is not reported to the caller.
    if (Event* event = getEvent(itemId)) {
        EventLine* line = timeline->getEventLine(event);
        EventInstance* instance = line ? line->getEventInstanceAtTime(oldTime) : nullptr;
        // A start time names one instance on an event line, so an occupied target is refused. This
        // covers equal old and new times too, as the instance then finds itself.
        if (instance && !line->getEventInstanceAtTime(newTime)) {
            instance->setstartTime(newTime);
        }
        return;
    }
    if (Pattern* pattern = getPattern(itemId)) {
        PatternLine* line = timeline->getPatternLine(pattern);
        PatternInstance* instance = line ? line->getPatternInstanceAtTime(oldTime) : nullptr;
        if (!instance || newTime < 0 || instance->eventInstances().isEmpty()) {
            return;
        }
        // The instance's events move by the difference and its start follows the earliest: a
        // start another instance of the line has is refused (a start names one instance).
        qint64 earliest = newTime;
        bool any = false;
        for (ReferenceEventInstance* reference : instance->eventInstances()) {
            if (reference) {
                // Each event moves by the same distance. An instance moved from 1000 to 3000 with
                // events at 1000 and 1400 would have them at 3000 and 3400, so 3000 is the start
                // to look for among the other instances.
                const qint64 at = reference->startTime() + newTime - oldTime;
                earliest = any ? std::min(earliest, at) : at;
                any = true;
            }
        }
        PatternInstance* there = line->getPatternInstanceAtTime(earliest);
        // Finding the instance itself is no clash, so moving it to where it already starts is let
        // through.
        if (!there || there == instance) {
            instance->moveTo(newTime);
        }
        return;
    }
    if (ReferenceEvent* reference = getReferenceEvent(itemId)) {
        ReferenceEventLine* line = timeline->getReferenceEventLine(reference);
        ReferenceEventInstance* instance = line && oldTime != newTime ? line->getInstanceAt(oldTime) : nullptr;
        // A time alone: overlapping instances of a pattern may put two instances of its event at
        // one time, which such a time does not tell apart, so none is made or moved here (nor
        // two instances of the pattern start at one time). Edits name the pattern instance
        // (doMoveReferenceEventInstanceTo), which tells them apart.
        const auto instancesAt = [line](qint64 time) {
            qsizetype count = 0;
            for (ReferenceEventInstance* other : line->instances().toList()) {
                count += other && other->startTime() == time ? 1 : 0;
            }
            return count;
        };
        // Requires exactly one instance at the old time and none at the new one across all pattern
        // instances of the line. Equal times have already been ruled out, since the lookup above
        // then gives null.
        if (instance && instancesAt(oldTime) == 1 && instancesAt(newTime) == 0
            && !_holderStartWouldCollide(timeline, instance, newTime)) {
            instance->setstartTime(newTime);
        }
    }
}

ReferenceEventInstance* EventsTimeline::findReferenceEventInstance(qint64 timelineId, qint64 referenceId,
                                                                   qint64 holderStart, qint64 time) const
{
    Timeline* timeline = getTimeline(timelineId);
    ReferenceEvent* reference = getReferenceEvent(referenceId);
    PatternLine* line = timeline && reference && reference->pattern() ? timeline->getPatternLine(reference->pattern())
                                                                       : nullptr;
    // First the pattern instance is found by its start, then the event within it by reference and
    // time. The start must be the one the pattern instance has now; after a move that changed it,
    // the former value no longer finds it.
    PatternInstance* holder = line ? line->getPatternInstanceAtTime(holderStart) : nullptr;
    for (ReferenceEventInstance* instance : holder ? holder->eventInstances() : QList<ReferenceEventInstance*>()) {
        if (instance && instance->referenceEvent() == reference && instance->startTime() == time) {
            return instance;
        }
    }
    return nullptr;
}

ReferenceEventInstance* EventsTimeline::doMoveReferenceEventInstanceTo(qint64 timelineId, qint64 referenceId,
                                                                       qint64 holderStart, qint64 oldTime,
                                                                       qint64 newTime)
{
    Timeline* timeline = getTimeline(timelineId);
    // Equal times give null straight away, so a null result means that nothing moved and not
    // necessarily that the instance is missing. A non-null instance also implies that the timeline
    // was found, which the collision check below depends on.
    ReferenceEventInstance* instance = oldTime != newTime
        ? findReferenceEventInstance(timelineId, referenceId, holderStart, oldTime) : nullptr;
    // Two instances of one event in one pattern instance at one time could not be told apart.
    if (!instance || findReferenceEventInstance(timelineId, referenceId, holderStart, newTime)
        || _holderStartWouldCollide(timeline, instance, newTime)) {
        return nullptr;
    }
    instance->setstartTime(newTime);
    // The move may have changed the start of the pattern instance, so holderStart may be out of
    // date for the caller. The returned instance leads to the pattern instance and its present
    // start.
    return instance;
}

PatternInstance* EventsTimeline::doCreatePatternInstance(qint64 timelineId, qint64 patternId, qint64 startTime)
{
    Timeline* timeline = getTimeline(timelineId);
    Pattern* pattern = getPattern(patternId);
    PatternLine* line = timeline && pattern ? timeline->getPatternLine(pattern) : nullptr;
    if (!line) {
        return nullptr;
    }
    // The new instance is connected for selection before it is returned. The caller gets null when
    // the timeline, the pattern or its line is missing.
    PatternInstance* instance = line->createPatternInstanceAtTime(startTime);
    _connectSelection(instance);
    return instance;
}

void EventsTimeline::doDeletePatternInstance(qint64 timelineId, qint64 patternId, qint64 startTime)
{
    Timeline* timeline = getTimeline(timelineId);
    Pattern* pattern = getPattern(patternId);
    // A missing timeline or pattern leaves the line null and skips both the deletion and the
    // signal.
    if (PatternLine* line = timeline && pattern ? timeline->getPatternLine(pattern) : nullptr) {
        line->deletePatternInstanceAtTime(startTime);
        Q_EMIT selectionUpdated();
    }
}

// --- Effects and conditions -------------------------------------------------------------------

qint64 EventsTimeline::doAddEffect(qint64 eventId, const QJsonObject& json)
{
    Event* event = getEvent(eventId);
    if (!event) {
        return 0;
    }
    // An order of 0 is treated as no effect added, so the lookup and the binding are skipped.
    // Otherwise the effect is bound to the current agents right after it joins the event.
    const qint64 order = event->addEffect(json);
    if (Effect* effect = order ? event->getEffect(order) : nullptr) {
        updateEffectReferences(effect);
    }
    return order;
}

static SystemViewClassInstance* agentNamed(const QString& name)
{
    SystemView* view = EventsTimeline::currentSystemView();
    // Names are resolved against the view that is current when the operation runs, so a redo finds
    // the agents of that moment. An empty name gives null without a search, which is how
    // unfinished effects pass through.
    return view && !name.isEmpty() ? view->getAgentByName(name) : nullptr;
}

static SystemViewBaseIO* ioNamed(SystemViewClassInstance* agent, SystemViewIOSubType::Value kind, const QString& name)
{
    return agent ? agent->getIO(kind, name, false) : nullptr;
}

qint64 EventsTimeline::doAddIOPEffect(qint64 eventId, const QString& agentName, const QString& inputName,
                                      const QVariant& value)
{
    Event* event = getEvent(eventId);
    if (!event) {
        return 0;
    }
    SystemViewClassInstance* agent = agentNamed(agentName);
    // The effect is added even if the agent or the input could not be found; a null takes the
    // place of what is missing. ioNamed accepts a null agent, so no check is needed in between.
    return event->addIOPEffect(agent, ioNamed(agent, SystemViewIOSubType::INPUT, inputName), value);
}

qint64 EventsTimeline::doAddAgentOnOffEffect(qint64 eventId, const QString& agentName, bool on)
{
    Event* event = getEvent(eventId);
    return event ? event->addAgentOnOffEffect(agentNamed(agentName), on) : 0;
}

qint64 EventsTimeline::doAddMappingEffect(qint64 eventId, const QString& agentName, const QString& inputName,
                                          const QString& otherAgentName, const QString& otherOutputName, bool on)
{
    Event* event = getEvent(eventId);
    if (!event) {
        return 0;
    }
    SystemViewClassInstance* agent = agentNamed(agentName);
    SystemViewClassInstance* other = agentNamed(otherAgentName);
    // The input is looked up on the first agent and the output on the other. The two sides are
    // resolved independently, so one can be found while the other stays null.
    return event->addMappingEffect(agent, ioNamed(agent, SystemViewIOSubType::INPUT, inputName), other,
                                   ioNamed(other, SystemViewIOSubType::OUTPUT, otherOutputName), on);
}

qint64 EventsTimeline::doAddServiceEffect(qint64 eventId, const QString& agentName, const QString& serviceName,
                                          const QList<ServiceEffectArgument*>& arguments)
{
    Event* event = getEvent(eventId);
    if (!event) {
        // The arguments belong to this operation once it is called. They are freed here because
        // there is no event to take them; on the other paths they are handed to addServiceEffect.
        qDeleteAll(arguments);
        return 0;
    }
    SystemViewClassInstance* agent = agentNamed(agentName);
    SystemViewService* service = agent ? agent->getSystemViewService(serviceName) : nullptr;
    if (!agent || !service) {
        // Agent and service count as a pair: if either is missing the effect gets neither, but it
        // keeps its arguments and the values in them.
        return event->addServiceEffect(nullptr, nullptr, arguments);
    }
    if (Service* classService = service->service()) {
        for (ServiceEffectArgument* argument : arguments) {
            if (!argument) {
                continue;
            }
            ServiceArgument* found = nullptr;
            if (!argument->argumentName().isEmpty()) {
                for (ServiceArgument* candidate : classService->argumentsList()) {
                    if (candidate && candidate->name() == argument->argumentName()) {
                        found = candidate;
                        break;
                    }
                }
            }
            // Ties each value to the declared argument of the same name, whatever the order of the
            // two lists. If the name is empty or not declared, the argument is set to null, which
            // also clears an earlier tie.
            argument->setargument(found);
        }
    }
    return event->addServiceEffect(agent, service, arguments);
}

void EventsTimeline::doRemoveEffect(qint64 eventId, qint64 order)
{
    if (Event* event = getEvent(eventId)) {
        event->removeEffect(order);
    }
}

void EventsTimeline::doMoveEffectInList(qint64 eventId, int from, int to)
{
    Event* event = getEvent(eventId);
    if (!event || from == to) {
        return;
    }
    qDebug() << "Moving effect in event #" << eventId << "from" << from << "to" << to;
    Effect* moving = event->getEffect(from);
    if (!moving) {
        return;
    }
    qDebug() << (from < to ? "FROM < TO (item is moving down the list)" : "FROM > TO (item is moving up the list)");
    // The effects between the two places move by one to close the old gap and open the new one.
    // With orders 1 to 4, moving 1 to 3 turns 2 into 1 and 3 into 2, the moving effect becomes 3
    // and 4 stays. The moving effect is skipped and set last.
    for (Effect* effect : event->effects()) {
        if (!effect || effect == moving) {
            continue;
        }
        const qint64 order = effect->order();
        if (from < to && order > from && order <= to) {
            qDebug() << "Effect" << order << "is now" << order - 1;
            effect->setorder(order - 1);
        } else if (from > to && order >= to && order < from) {
            qDebug() << "Effect" << order << "is now" << order + 1;
            effect->setorder(order + 1);
        }
    }
    moving->setorder(to);
    // The event applies its effects in list order: keep the list in the order of `order`.
    auto* list = static_cast<ZkCustomItemListModel<Effect>*>(event->effectsModel());
    QList<Effect*> sorted = list->toList();
    // The comparison places null entries behind the real effects, and treats two nulls as equal,
    // which keeps it a valid ordering for the sort.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](Effect* a, Effect* b) { return a && b ? a->order() < b->order() : bool(a); });
    // After round i the first i + 1 rows are final, so moving later effects forward does not
    // disturb them. The rows are moved and not reset, so the model keeps its objects.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        list->moveTo(sorted.at(i), i);
    }
}

qint64 EventsTimeline::doAddCondition(qint64 eventId, const QJsonObject& json)
{
    Event* event = getEvent(eventId);
    if (!event) {
        return 0;
    }
    // Follows the same rule as doAddEffect: an order of 0 stands for no condition, and a condition
    // that was added is bound at once.
    const qint64 order = event->addCondition(json);
    if (Condition* condition = order ? event->getCondition(order) : nullptr) {
        updateConditionsReferences(condition);
    }
    return order;
}

qint64 EventsTimeline::doCreateEmptyValueCondition(qint64 eventId)
{
    Event* event = getEvent(eventId);
    // The condition starts as an equality with neither agent nor input and an invalid value, to be
    // filled in by a later update. 0 is returned if the event does not exist.
    return event ? event->addValueCondition(nullptr, nullptr, Operator::EQUAL, QVariant()) : 0;
}

qint64 EventsTimeline::doCreateEmptyAgentCondition(qint64 eventId)
{
    Event* event = getEvent(eventId);
    return event ? event->addAgentCondition(nullptr, false) : 0;
}

void EventsTimeline::doDeleteCondition(qint64 eventId, qint64 order)
{
    if (Event* event = getEvent(eventId)) {
        event->removeCondition(order);
    }
}

// --- Patterns ---------------------------------------------------------------------------------

QString EventsTimeline::_computeAvailableNewPatternName() const
{
    const auto taken = [this](const QString& candidate) {
        for (Pattern* pattern : _patterns.toList()) {
            if (pattern && pattern->name() == candidate) {
                return true;
            }
        }
        return false;
    };
    QString candidate = tr("New pattern");
    // The counter begins once the plain name is taken, so three patterns made in a row are called
    // "New pattern", "New pattern (1)" and "New pattern (2)".
    for (int i = 1; taken(candidate); ++i) {
        candidate = tr("New pattern (%1)").arg(i);
    }
    return candidate;
}

qint64 EventsTimeline::doCreatePatternFromEventInstanceList(qint64 timelineId, const QList<EventInstance*>& instances,
                                                            qint64 afterId, qint64 startTime)
{
    // The pattern takes the id right after afterId and its reference events follow it. If no
    // pattern can be made from the instances, nothing has changed yet and 0 is returned.
    Pattern* pattern = Pattern::fromEventInstanceList(_computeAvailableNewPatternName(), afterId + 1, instances);
    if (!pattern) {
        return 0;
    }
    updatePatternReferences(pattern);
    // Make room for the whole block (the pattern is not listed yet, so it does not move).
    const qint64 blockSize = pattern->referenceEventsList().size() + 1;
    // Each pass opens one more id, and the items already moved stay above the pattern's id, so the
    // same ones move every time. With afterId 3 and two reference events the block is 4 to 6, and
    // an event 4 ends up as 7 after three passes.
    for (qint64 i = 0; i < blockSize; ++i) {
        _moveEventsAndPatternsDownFrom(pattern->orderId());
    }
    _referenceEvents.appendRows(pattern->referenceEventsList());
    pattern->setnameEditing(true);
    _patterns.appendRow(pattern);
    _recomputeMaxOrderId();
    for (Timeline* timeline : _timelines.toList()) {
        if (!timeline) {
            continue;
        }
        PatternLine* line = nullptr;
        _addLinesForPattern(timeline, pattern, &line);
        // All timelines get the lines, but the pattern instance itself is created on the one the
        // caller named. The line pointer is set by the call above.
        if (timeline->orderId() == timelineId) {
            _connectSelection(line->createPatternInstanceAtTime(startTime));
        }
    }
    return pattern->orderId();
}

Pattern* EventsTimeline::doAddPattern(const QJsonObject& json, const QList<qint64>& referenceBaseEventIds)
{
    QList<JsonDocumentError> errors;
    Pattern* pattern = Pattern::loadFrom(json, errors);
    // An empty list keeps all reference events. Otherwise those whose base event is not listed are
    // dropped and the rest are numbered without gaps: for a pattern 5 with references 6, 7 and 8,
    // dropping 7 leaves 6 and 7. This has to precede the block size, or the gap made for the
    // pattern would be too wide.
    if (!referenceBaseEventIds.isEmpty()) {
        qint64 next = pattern->orderId() + 1;
        for (ReferenceEvent* reference : pattern->referenceEventsList()) {
            if (!referenceBaseEventIds.contains(reference->baseEventOrderId())) {
                pattern->referenceEvents().remove(reference);
                delete reference;
            } else {
                reference->setorderId(next++);
            }
        }
    }
    const qint64 blockSize = pattern->referenceEventsList().size() + 1;
    for (qint64 i = 0; i < blockSize; ++i) {
        _moveEventsAndPatternsDownFrom(pattern->orderId());
    }
    // The references are bound once the gap is open, when the events already have their final
    // numbers.
    updatePatternReferences(pattern);
    _recomputeMaxOrderId();
    _patterns.appendRow(pattern);
    _referenceEvents.appendRows(pattern->referenceEventsList());
    _recomputeMaxOrderId();
    for (Timeline* timeline : _timelines.toList()) {
        if (timeline) {
            _addLinesForPattern(timeline, pattern);
        }
    }
    return pattern;
}

void EventsTimeline::doDeletePattern(qint64 patternId)
{
    Pattern* pattern = getPattern(patternId);
    if (!pattern) {
        return;
    }
    for (Timeline* timeline : _timelines.toList()) {
        if (!timeline) {
            continue;
        }
        PatternLine* line = timeline->getPatternLine(pattern);
        if (!line) {
            continue;
        }
        // A reference line is listed both in the pattern line and in the timeline, so it is
        // removed from both before it is deleted. The pattern line goes last because its list is
        // still needed for this loop.
        for (ReferenceEventLine* referenceLine : line->referenceEventLines().toList()) {
            line->referenceEventLines().remove(referenceLine);
            timeline->lines().remove(referenceLine);
            delete referenceLine;
        }
        timeline->lines().remove(line);
        delete line;
    }
    // The references and the id are kept aside because they are needed after the pattern has left
    // its list, to clear _referenceEvents and to close the gap.
    const QList<ReferenceEvent*> references = pattern->referenceEventsList();
    const qint64 id = pattern->orderId();
    _patterns.remove(pattern);
    for (ReferenceEvent* reference : references) {
        if (reference) {
            _referenceEvents.remove(reference);
        }
    }
    // Close the gap of the whole block.
    for (qsizetype i = 0; i <= references.size(); ++i) {
        _moveEventsAndPatternsUpFrom(id);
    }
    _recomputeMaxOrderId();
    delete pattern;
    Q_EMIT selectionUpdated();
}

// Removes the reference event from the pattern, the timelines and the pattern instances, then
// closes its id and deletes it. It does not look at whether it was the last of its pattern;
// _pushReferenceEventDeletion makes that choice before a command is pushed.
void EventsTimeline::doDeleteReferenceEvent(qint64 id)
{
    ReferenceEvent* reference = getReferenceEvent(id);
    if (!reference) {
        return;
    }
    Pattern* pattern = reference->pattern();
    if (pattern) {
        pattern->referenceEvents().remove(reference);
    }
    for (Timeline* timeline : _timelines.toList()) {
        ReferenceEventLine* line = timeline ? timeline->getReferenceEventLine(reference) : nullptr;
        if (!line) {
            continue;
        }
        timeline->lines().remove(line);
        if (PatternLine* patternLine = pattern ? timeline->getPatternLine(pattern) : nullptr) {
            patternLine->referenceEventLines().remove(line);
            // The occurrences inside the pattern instances point at the reference event, so they
            // must go before it is deleted.
            for (PatternInstance* patternInstance : patternLine->instances().toList()) {
                for (ReferenceEventInstance* instance : patternInstance->eventInstances()) {
                    if (instance && instance->referenceEvent() == reference) {
                        static_cast<ZkCustomItemListModel<ReferenceEventInstance>*>(patternInstance->eventInstancesModel())
                            ->remove(instance);
                        delete instance;
                    }
                }
            }
        }
        delete line;
    }
    _referenceEvents.remove(reference);
    // The pattern's later reference events close the gap too, so that its block stays whole.
    if (pattern) {
        // _moveEventsAndPatternsUpFrom leaves this pattern alone, since its own id is below the
        // removed one, so its later references are shifted here. For pattern 2 with references 3
        // to 5 and an event 6, removing 4 turns reference 5 into 4 here and event 6 into 5 in the
        // call below.
        for (ReferenceEvent* other : pattern->referenceEventsList()) {
            if (other && other->orderId() > id) {
                other->setorderId(other->orderId() - 1);
            }
        }
    }
    _moveEventsAndPatternsUpFrom(id);
    _recomputeMaxOrderId();
    delete reference;
}

void EventsTimeline::doRestoreReferenceEvent(qint64 id, qint64 patternId, qint64 baseEventId)
{
    Pattern* pattern = getPattern(patternId);
    if (!pattern) {
        return;
    }
    // Room inside the pattern's block first, then after it.
    for (ReferenceEvent* other : pattern->referenceEventsList()) {
        if (other && other->orderId() >= id) {
            other->setorderId(other->orderId() + 1);
        }
    }
    _moveEventsAndPatternsDownFrom(id);
    ReferenceEvent* reference = pattern->addReferenceEvent(baseEventId);
    reference->setorderId(id);
    // Keep the pattern's list in the order of the ids.
    QList<ReferenceEvent*> sorted = pattern->referenceEventsList();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](ReferenceEvent* a, ReferenceEvent* b) { return a->orderId() < b->orderId(); });
    // The restored reference may belong in the middle of the pattern's list, so each row is moved
    // to its sorted place from the front on.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        pattern->referenceEvents().moveTo(sorted.at(i), i);
    }
    updatePatternReferences(pattern);
    _referenceEvents.appendRow(reference);
    _recomputeMaxOrderId();
    for (Timeline* timeline : _timelines.toList()) {
        PatternLine* patternLine = timeline ? timeline->getPatternLine(pattern) : nullptr;
        if (!patternLine) {
            continue;
        }
        // The line is listed in both the pattern line and the timeline, as _addLinesForPattern
        // does it. It is appended at the end of each list, so the position in a list does not
        // follow the ids here.
        auto* line = new ReferenceEventLine();
        line->setreferenceEvent(reference);
        patternLine->referenceEventLines().appendRow(line);
        timeline->lines().appendRow(line);
    }
}
