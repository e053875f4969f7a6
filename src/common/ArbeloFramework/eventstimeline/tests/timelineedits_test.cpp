// The undoable edits of the timeline: every slot pushes one step that undo takes back exactly and
// redo gives again, with order ids unique and each pattern's block whole at every step.
#include <QJsonArray>
#include <QRandomGenerator>
#include <QLoggingCategory>
#include <gtest/gtest.h>

#include "document/system/systemview.h"
#include "eventstimeline/eventstimeline.h"
#include "undoredo/tests/documentedits_test_support.h"

using DocumentEditsTest::object;
using DocumentEditsTest::text;

namespace {

// The sort is stable: elements with equal keys keep the order they came in, so a swap between two
// such elements still shows as a difference.
QJsonArray sortedBy(QJsonArray array, const std::function<QString(const QJsonObject&)>& key)
{
    QList<QJsonValue> values(array.begin(), array.end());
    std::stable_sort(values.begin(), values.end(),
                     [&key](const QJsonValue& a, const QJsonValue& b) { return key(a.toObject()) < key(b.toObject()); });
    QJsonArray result;
    for (const QJsonValue& value : values)
        result.append(value);
    return result;
}

// Pads with zeros to twelve digits, so that comparing text compares numbers: 9 becomes
// 000000000009 and sorts before 10. A missing key counts as 0. Negative or longer numbers may not
// sort by value, but their order is still fixed, which is what comparing two sections needs.
QString number(const QJsonObject& json, const char* key)
{
    return QStringLiteral("%1").arg(json.value(key).toInteger(), 12, 10, QLatin1Char('0'));
}

// The registry's section with its lists in the order of their ids (views sort them so; the place
// of an item in the registry's lists carries no meaning).
QJsonObject canonical(const QJsonObject& section)
{
    // The id comes first and the start second, so id 1 at 900 sorts before id 2 at 400.
    const auto instanceKey = [](const QJsonObject& json) { return number(json, "refId") + number(json, "startTime"); };
    QJsonArray timelines;
    for (const QJsonValue& value : section.value("timelines").toArray()) {
        QJsonObject timeline = value.toObject();
        timeline.insert("eventInstances", sortedBy(timeline.value("eventInstances").toArray(), instanceKey));
        QJsonArray patternInstances;
        for (const QJsonValue& instance : timeline.value("patternInstances").toArray()) {
            QJsonObject json = instance.toObject();
            json.insert("eventInstances", sortedBy(json.value("eventInstances").toArray(), instanceKey));
            patternInstances.append(json);
        }
        timeline.insert("patternInstances", sortedBy(patternInstances, instanceKey));
        timelines.append(timeline);
    }
    // Just the outer lists are sorted. Effects and conditions inside an event, and the master
    // pattern inside a pattern, keep their order, so an edit that fails to restore that order is
    // still caught.
    return {{"events", sortedBy(section.value("events").toArray(), [](const QJsonObject& j) { return number(j, "orderId"); })},
            {"patterns", sortedBy(section.value("patterns").toArray(), [](const QJsonObject& j) { return number(j, "orderId"); })},
            {"timelines", sortedBy(timelines, [](const QJsonObject& j) { return number(j, "order"); })}};
}

// Order ids unique across events, patterns and reference events; each pattern's reference events
// right after it; one line per item in every timeline.
::testing::AssertionResult idsAreSound(EventsTimeline* registry)
{
    // One set serves all three kinds, since events, patterns and reference events draw their ids
    // from the same numbering.
    QSet<qint64> ids;
    const auto add = [&ids](qint64 id) {
        if (ids.contains(id))
            return false;
        ids.insert(id);
        return true;
    };
    for (Event* event : registry->events())
        if (!add(event->orderId()))
            return ::testing::AssertionFailure() << "event id " << event->orderId() << " taken twice";
    qsizetype references = 0;
    for (Pattern* pattern : registry->patterns()) {
        if (!add(pattern->orderId()))
            return ::testing::AssertionFailure() << "pattern id " << pattern->orderId() << " taken twice";
        QList<qint64> refIds;
        for (ReferenceEvent* reference : pattern->referenceEventsList()) {
            refIds.append(reference->orderId());
            if (!add(reference->orderId()))
                return ::testing::AssertionFailure() << "reference id " << reference->orderId() << " taken twice";
        }
        // Sorted because the order of the pattern's list does not matter here, just the ids. A
        // pattern at 3 with two reference events must hold exactly 4 and 5.
        std::sort(refIds.begin(), refIds.end());
        for (qsizetype i = 0; i < refIds.size(); ++i)
            if (refIds[i] != pattern->orderId() + 1 + i)
                return ::testing::AssertionFailure() << "pattern " << pattern->orderId() << " block broken";
        references += refIds.size();
    }
    // The registry also keeps a list of its own over the reference events of all patterns; an edit
    // that updates one side alone shows here as a different count.
    if (registry->referenceEvents().size() != references)
        return ::testing::AssertionFailure() << "reference-event list out of step";
    for (Timeline* timeline : registry->timelines()) {
        // For the section loaded in SetUp this is 3 events, 1 pattern and 2 reference events, so 6
        // lines in each of the two timelines.
        if (timeline->linesList().size() != registry->events().size() + registry->patterns().size() + references)
            return ::testing::AssertionFailure() << "timeline " << timeline->orderId() << " has "
                                                 << timeline->linesList().size() << " lines for "
                                                 << registry->events().size() << " events, "
                                                 << registry->patterns().size() << " patterns and " << references
                                                 << " reference events";
    }
    return ::testing::AssertionSuccess();
}

// Gives each test the same small document in the shared registry. Events one, two and three have
// ids 1, 2 and 6, and pattern p has id 3 with its reference events at 4 and 5. Many tests look
// items up by these numbers, so changing the section below means going through them too.
class TimelineEditsTest : public DocumentEditsTest::DocumentEditsFixture
{
protected:
    void SetUp() override
    {
        DocumentEditsFixture::SetUp();
        view = document->systemViews().first();
        // Both agents must exist before bindAllReferences(), because the effects and conditions in
        // the section name them as "A" and "B".
        for (const char* name : {"A", "B"})
            handler->createInstanceFromClass(view, nullptr, {10, 10}, false, systemClass, systemClass->color(),
                                             systemClass->icon(), name, true);
        QList<JsonDocumentError> errors;
        // The pattern uses event 1 twice, at 0 and 900, and event 2 at 400. Its instance at 5000
        // therefore holds 5000, 5400 and 5900, and it has two reference events for three
        // occurrences. These times are the base of the sums in the pattern tests.
        registry->loadFrom(object(R"({
          "events":[
            {"name":"one","orderId":1,"triggering":{"temporality":"DURATION","duration":3000,"random":false,
              "randomMin":0,"randomMax":0,"repeat":true,"repeatInterval":500},
             "effects":[{"type":"IOP","order":1,"agent":"A","io":"in","ioValueType":"INTEGER","value":3},
                        {"type":"AGENTONOFF","order":2,"agent":"B","on":true},
                        {"type":"SERVICE","order":3,"agent":"A","service":"s",
                         "arguments":[{"name":"a","value":"5"},{"name":"b","value":"x"}]}],
             "conditions":[{"type":"VALUE","order":1,"agent":"B","output":"out","outputValueType":"DOUBLE",
                            "operator":"LESS","value":2.5}]},
            {"name":"two","orderId":2,
             "effects":[{"type":"MAPPING","order":1,"agent":"B","input":"in","otherAgent":"A","otherOutput":"out","on":true}]},
            {"name":"three","orderId":6}],
          "patterns":[{"name":"p","orderId":3,"masterPattern":[{"refId":1,"startTime":0},{"refId":2,"startTime":400},
                                                              {"refId":1,"startTime":900}]}],
          "timelines":[
            {"name":"Timeline_1","order":0,"eventInstances":[{"refId":1,"startTime":0},{"refId":2,"startTime":1000},
                                                            {"refId":6,"startTime":2500}],
             "patternInstances":[{"refId":3,"startTime":5000,"eventInstances":[{"refId":1,"startTime":5000},
                                  {"refId":2,"startTime":5400},{"refId":1,"startTime":5900}]}]},
            {"name":"other","order":1,"eventInstances":[{"refId":6,"startTime":100}]}]})"),
                           errors);
        // The section was read with ids and names; this call ties them to the events and agents,
        // which the edits need.
        registry->bindAllReferences();
        registry->refreshAgentListModel();
        // Makes the loaded section the bottom of the undo history. The stack must also be empty
        // here because a QUndoStack accepts a new undo limit only while it holds no commands.
        stack->clear();
        // Every step stays on the stack, however many.
        stack->setUndoLimit(0);
        // From here the loaded state counts as unchanged, which a test checks again after undoing
        // everything.
        handler->resetChangesCount();
    }

    void TearDown() override
    {
        // The commands go before the items they act on are cleared, and the stack has to be empty
        // for its limit to be put back.
        stack->clear();
        stack->applyUndoLimitFromSettings();
        registry->clear();
        DocumentEditsFixture::TearDown();
    }

    // What most comparisons use; it ignores the order of the lists that canonical() sorts.
    QJsonObject section() const { return canonical(registry->exportToJson()); }

    template <typename T>
    static T* pick(QRandomGenerator& random, const QList<T*>& list)
    {
        // Gives null for an empty list and then draws no random number. randomEdit passes such
        // nulls on to many slots, which are thereby expected to cope with them.
        return list.isEmpty() ? nullptr : list.at(random.bounded(int(list.size())));
    }

    // randomEdit uses the result without a null check, so both agents made in SetUp have to stay
    // in the view.
    SystemViewClassInstance* agent(QRandomGenerator& random) const
    {
        return qobject_cast<SystemViewClassInstance*>(view->getAgentByName(random.bounded(2) ? "A" : "B"));
    }

    // One random edit through the registry's slots; returns its kind.
    int randomEdit(QRandomGenerator& random);

    // One object shared by all tests, which is why TearDown clears it.
    EventsTimeline* registry = EventsTimeline::instance();
    SystemView* view = nullptr;
};

// Draws a candidate of each sort first and the kind of edit after them. How many numbers are drawn
// depends on what the timeline holds, so a seed gives the same run again only from the same
// starting section. A candidate is null where its list is empty or what should contain it is
// missing.
int TimelineEditsTest::randomEdit(QRandomGenerator& random)
{
    Event* event = pick(random, registry->events());
    Timeline* timeline = pick(random, registry->timelines());
    Pattern* pattern = pick(random, registry->patterns());
    // One of 40 values, 0 to 3900 in steps of 100. With so few of them, instances often meet at
    // one time, and the refusals for taken times get exercised.
    const qint64 time = random.bounded(40) * 100;
    SystemViewClassInstance* a = agent(random);
    SystemViewClassInstance* b = agent(random);
    EventLine* eventLine = timeline && event ? timeline->getEventLine(event) : nullptr;
    PatternLine* patternLine = timeline && pattern ? timeline->getPatternLine(pattern) : nullptr;
    EventInstance* eventInstance = eventLine ? pick(random, eventLine->instancesList()) : nullptr;
    PatternInstance* patternInstance = patternLine ? pick(random, patternLine->instances().toList()) : nullptr;
    Effect* effect = event ? pick(random, event->effects()) : nullptr;
    Condition* condition = event ? pick(random, event->conditions()) : nullptr;
    // Ids of events and patterns, the items that can be moved; reference events move along with
    // their pattern.
    QList<qint64> itemIds;
    for (Event* e : registry->events())
        itemIds.append(e->orderId());
    for (Pattern* p : registry->patterns())
        itemIds.append(p->orderId());

    const int kind = random.bounded(30);
    switch (kind) {
    case 0: registry->createEmptyEvent(); break;
    case 1: registry->deleteEvent(event); break;
    case 2: registry->duplicateEvent(timeline, event); break;
    case 3:
        if (!itemIds.isEmpty())
            registry->moveTimelineItemInList(int(itemIds.at(random.bounded(int(itemIds.size())))),
                                             int(itemIds.at(random.bounded(int(itemIds.size())))));
        break;
    case 4: registry->renameEvent(event, QStringLiteral("renamed %1").arg(random.bounded(5))); break;
    case 5: registry->updateTriggeringTemporality(event, Temporality::Value(random.bounded(3))); break;
    case 6:
        if (random.bounded(2))
            registry->updateTriggeringDuration(event, time);
        else
            registry->updateTriggeringRepeat(event, random.bounded(2));
        break;
    case 7:
        // Minimum and maximum are set by separate edits with separate draws, so a maximum below
        // the minimum can come up as well.
        switch (random.bounded(4)) {
        case 0: registry->updateTriggeringRandomMin(event, time); break;
        case 1: registry->updateTriggeringRandomMax(event, time + 100); break;
        case 2: registry->updateTriggeringRandom(event, random.bounded(2)); break;
        default: registry->updateTriggeringRepeatInterval(event, time); break;
        }
        break;
    case 8:
        switch (random.bounded(4)) {
        case 0: registry->createEmptyIOPEffect(event); break;
        case 1: registry->createEmptyAgentOnOffEffect(event); break;
        case 2: registry->createEmptyMappingEffect(event); break;
        default: registry->createEmptyServiceEffect(event); break;
        }
        break;
    case 9: registry->deleteEffect(event, effect); break;
    case 10:
        // The slot follows the actual type of the effect drawn. A null effect fails each cast, so
        // the edit then does nothing and counts as refused.
        if (qobject_cast<IOPEffect*>(effect))
            registry->updateIOPEffect(event, effect, a, a->getIO(SystemViewIOSubType::INPUT, "in", false), int(time));
        else if (qobject_cast<AgentOnOffEffect*>(effect))
            registry->updateAgentOnOffEffect(event, effect, a, random.bounded(2));
        else if (qobject_cast<MappingEffect*>(effect))
            registry->updateMappingEffect(event, effect, b, b->getIO(SystemViewIOSubType::INPUT, "other", false), a,
                                          a->getIO(SystemViewIOSubType::OUTPUT, "out", false), random.bounded(2));
        else if (qobject_cast<ServiceEffect*>(effect))
            registry->updateServiceEffect(event, effect, a, a->getSystemViewService(random.bounded(2) ? "s" : "t"),
                                          {int(time), QStringLiteral("v%1").arg(time)});
        break;
    case 11:
        // Places in the list of effects count from 1, so both draws run from 1 to the number of
        // effects.
        if (event && !event->effects().isEmpty())
            registry->moveEffectInList(event, 1 + random.bounded(int(event->effects().size())),
                                       1 + random.bounded(int(event->effects().size())));
        break;
    case 12:
        if (random.bounded(2))
            registry->createEmptyValueCondition(event);
        else
            registry->createEmptyAgentCondition(event);
        break;
    case 13:
        if (qobject_cast<ValueCondition*>(condition))
            registry->updateValueCondition(event, condition, b, b->getIO(SystemViewIOSubType::OUTPUT, "out", false),
                                           Operator::Value(random.bounded(6)), double(time));
        else if (qobject_cast<AgentCondition*>(condition))
            registry->updateAgentCondition(event, condition, a, random.bounded(2));
        break;
    case 14: registry->deleteCondition(event, condition); break;
    // Two of the thirty kinds create event instances against one that deletes a single one, which
    // helps to keep the timeline filled.
    case 15:
    case 16: registry->createEventInstance(timeline, eventLine, time); break;
    case 17: registry->deleteEventInstance(timeline, eventLine, eventInstance); break;
    case 18:
        // The slot has two forms, one taking milliseconds and one taking the text a user would
        // type; the draw covers both.
        if (random.bounded(2))
            registry->changeInstanceStartTime(timeline, eventLine, eventInstance, qlonglong(time));
        else
            registry->changeInstanceStartTime(timeline, eventLine, eventInstance, TimeFormatUtils::formatTime(time, true));
        break;
    // Pattern instances are made and moved among each other (10 to 14 s and 20 to 24 s), so that
    // their starts and their events meet.
    case 19: registry->createPatternInstance(timeline, patternLine, time + (random.bounded(3) ? 10000 : 20000)); break;
    case 20:
        if (timeline) {
            // Marks about a third of the instances. When none is marked, the deletion still pushes
            // a step, one that changes nothing.
            for (AbstractLine* line : timeline->linesList()) {
                if (auto* l = qobject_cast<EventLine*>(line))
                    for (EventInstance* i : l->instancesList())
                        i->setselected(random.bounded(3) == 0);
                if (auto* l = qobject_cast<PatternLine*>(line))
                    for (PatternInstance* i : l->instances().toList())
                        i->setselected(random.bounded(3) == 0);
            }
            registry->deleteSelectedTimelineItemInstances(timeline);
        }
        break;
    case 21:
        if (timeline) {
            // May stay empty, in which case no pattern is made and no step is pushed.
            QList<EventInstance*> chosen;
            for (AbstractLine* line : timeline->linesList())
                if (auto* l = qobject_cast<EventLine*>(line))
                    for (EventInstance* i : l->instancesList())
                        if (random.bounded(3) == 0)
                            chosen.append(i);
            registry->mergeEventsIntoNewPattern(timeline, chosen);
        }
        break;
    // Two draws out of three pass null, so patterns last long enough for the edits that need one.
    case 22: registry->deletePattern(random.bounded(3) == 0 ? pattern : nullptr); break;
    case 23: registry->renamePattern(pattern, QStringLiteral("pattern %1").arg(random.bounded(5))); break;
    case 24:
        registry->deleteReferenceEvent(pattern ? pick(random, pattern->referenceEventsList()) : nullptr);
        break;
    case 25:
        if (random.bounded(2))
            registry->createEmptyTimeline(QStringLiteral("T%1").arg(random.bounded(3)));
        else
            registry->duplicateTimeline(timeline);
        break;
    case 26:
        // The last timeline is renamed and not deleted, since nearly all the other edits need a
        // timeline to work on.
        if (registry->timelines().size() > 1)
            registry->deleteTimelineAction(timeline);
        else
            registry->renameTimeline(timeline, QStringLiteral("main"));
        break;
    case 27:
        registry->changeInstanceStartTime(timeline, patternLine, patternInstance,
                                          qlonglong(time + (random.bounded(2) ? 10000 : 20000)));
        break;
    case 28:
        // Only pattern instances that still have occurrences qualify, so the pick below cannot be
        // null.
        if (patternInstance && !patternInstance->eventInstances().isEmpty()) {
            ReferenceEventInstance* reference = pick(random, patternInstance->eventInstances());
            // Far before the instance (its start follows), or among its own events and its neighbours'.
            const qint64 to = random.bounded(2) ? time + 100 : std::max<qint64>(0, reference->startTime() + time - 2000);
            registry->changeInstanceStartTime(timeline, patternLine, reference, TimeFormatUtils::formatTime(to, true));
        }
        break;
    // Reached by kind 29: moves the first effect to the last place, the longest move the list
    // allows.
    default:
        if (event && event->effects().size() > 1)
            registry->moveEffectInList(event, 1, int(event->effects().size()));
        break;
    }
    return kind;
}

} // namespace

// Applies random edits while recording the section at each stack index, then walks the stack down
// to 0 and up again, comparing every index with its record. A mismatch thus points at the single
// step that caused it.
TEST_F(TimelineEditsTest, RandomEditsUndoToTheOriginalAndRedoExactly)
{
    ASSERT_TRUE(idsAreSound(registry));
    // The seed goes into the trace, so a failing run can be repeated with the same edits.
    const quint32 seed = DocumentEditsTest::randomEditsSeed();
    SCOPED_TRACE(DocumentEditsTest::randomEditsReplay(seed));
    QRandomGenerator random(seed);
    // The timeline after each edit, by the stack's index.
    QMap<int, QJsonObject> states{{0, section()}};
    // The kind of edit that led to each index, for the failure messages.
    QMap<int, int> kinds;
    // 300 edits, and more while too few of them were steps (many are refused on a timeline
    // that random deletions emptied).
    for (int step = 0; step < 300 || (stack->count() < 60 && step < 3000); ++step) {
        // The stack index tells whether the edit was carried out or refused.
        const int before = stack->index();
        const int kind = randomEdit(random);
        ASSERT_TRUE(idsAreSound(registry)) << "after step " << step << ", an edit of kind " << kind;
        if (stack->index() != before) {
            // One call of a slot may push a single step at most; two would make the user undo
            // twice for one action.
            ASSERT_EQ(stack->index(), before + 1) << "an edit of kind " << kind << " at step " << step;
            states.insert(stack->index(), section());
            kinds.insert(stack->index(), kind);
        } else {
            // An edit that pushes nothing must change nothing, because no undo could take such a
            // change back.
            ASSERT_EQ(section(), states.value(before)) << "a refused edit changed the timeline at step " << step << "\n"
                                                       << text(states.value(before)) << text(section());
        }
    }
    // Fails a run in which so many edits were refused that the undo and redo checks below would
    // prove little.
    ASSERT_GE(stack->count(), 60);
    // The index names the state reached after the undo, so the step just undone is the one
    // recorded at index + 1, as the message uses it.
    while (stack->index() > 0) {
        stack->undo();
        ASSERT_TRUE(idsAreSound(registry)) << "after undoing to " << stack->index();
        ASSERT_EQ(section(), states.value(stack->index()))
            << "undoing to " << stack->index() << " an edit of kind " << kinds.value(stack->index() + 1) << "\n"
            << text(states.value(stack->index())) << text(section());
    }
    // Taking back every step returns the count of changes to the value reset in SetUp, so the
    // document counts as unmodified again.
    EXPECT_FALSE(handler->hasChanges());
    // Redo is held to the records of the first run, so it has to give items the same ids again and
    // not newly chosen ones.
    while (stack->canRedo()) {
        stack->redo();
        ASSERT_TRUE(idsAreSound(registry));
        ASSERT_EQ(section(), states.value(stack->index())) << "redoing to " << stack->index();
    }
}

// Walks through single edits with known outcomes. The parts share one document, and most undo
// their steps before the next begins, because the later lookups use the ids of the loaded section.
TEST_F(TimelineEditsTest, EditsOfNamesTimesAndBlocks)
{
    // New events take the first free name.
    registry->createEmptyEvent();
    // Called a second time while "New Event" is taken, so the name gets a number.
    registry->createEmptyEvent();
    QStringList names;
    for (Event* event : registry->events())
        names.append(event->name());
    EXPECT_TRUE(names.contains("New Event") && names.contains("New Event (1)"));
    // One undo for each event created, which brings the numbering back to the loaded one.
    stack->undo();
    stack->undo();

    // A pattern instance at 0 is refused, an event instance at 0 is not.
    Timeline* timeline = registry->getTimeline(1);
    Pattern* pattern = registry->getPattern(3);
    Event* three = registry->getEvent(6);
    ASSERT_TRUE(timeline && pattern && three);
    // A refusal shows on the stack: the index stays where it was because nothing is pushed.
    const int steps = stack->index();
    registry->createPatternInstance(timeline, timeline->getPatternLine(pattern), 0);
    EXPECT_EQ(stack->index(), steps);
    registry->createEventInstance(timeline, timeline->getEventLine(three), 0);
    EXPECT_EQ(stack->index(), steps + 1);

    // Moving a pattern moves its whole block: its reference events stay right after it.
    registry->moveTimelineItemInList(3, 6);
    // Pattern 3 takes up ids 3 to 5. Moving it to 6 shifts event three down by those three ids,
    // from 6 to 3, and the pattern then holds 6 with its reference events at 7 and 8.
    EXPECT_TRUE(idsAreSound(registry));
    EXPECT_EQ(registry->getEvent(3), three);
    EXPECT_EQ(pattern->orderId(), 6);
    stack->undo();
    EXPECT_EQ(pattern->orderId(), 3);
    EXPECT_EQ(three->orderId(), 6);

    // Deleting a reference event closes the gap inside its pattern's block; undo gives it back.
    const QJsonObject before = section();
    // Removing id 4 moves the other reference event from 5 to 4 and event three from 6 to 5.
    registry->deleteReferenceEvent(pattern->referenceEventsList().first());
    EXPECT_TRUE(idsAreSound(registry));
    EXPECT_EQ(three->orderId(), 5);
    stack->undo();
    EXPECT_EQ(section(), before) << text(before) << text(section());

    // The only reference event of a pattern goes with its pattern.
    registry->deleteReferenceEvent(pattern->referenceEventsList().first());
    // With one reference event already gone, this is the last one, so the pattern is deleted in
    // the same step. Two undos follow, one for each deletion.
    registry->deleteReferenceEvent(registry->getPattern(3)->referenceEventsList().first());
    EXPECT_EQ(registry->getPattern(3), nullptr);
    stack->undo();
    stack->undo();
    EXPECT_EQ(section(), before) << text(before) << text(section());

    // A deleted event instance comes back at its place among its line's instances: the section
    // as saved is the same, in its order too.
    EventLine* line = timeline->getEventLine(three);
    ASSERT_TRUE(line);
    // Together with the loaded instance at 100 and the one created at 0 above, the line now holds
    // four, enough for a wrong place after undo to show.
    registry->createEventInstance(timeline, line, 400);
    registry->createEventInstance(timeline, line, 800);
    ASSERT_GE(line->instancesList().size(), 3);
    // Uses the raw export and not section(), because canonical() sorts the event instances and
    // would hide one that came back in the wrong place.
    const QJsonObject ordered = registry->exportToJson();
    registry->deleteEventInstance(timeline, line, line->instancesList().first());
    stack->undo();
    EXPECT_EQ(registry->exportToJson(), ordered) << text(ordered) << text(registry->exportToJson());
}

// Sections a document may hold that the editor never writes: ids missing, taken twice (older
// versions left such after moving a pattern) or at the ends of their range are numbered again
// from 1, references following the first item that had the id; times and durations out of range
// are read as they come (the player's test plays such times). Read, bound and edited at random,
// each is undone exactly.
// Moving an item in the list shifts the items between the two ids by its block's size and gives
// it the id asked, gaps kept; where that would give two items one id, it lands right after the
// item at that id. Undo gives every id back, redo the same ids again.
TEST_F(TimelineEditsTest, MovingAnItemShiftsTheItemsBetweenAndKeepsGaps)
{
    // One row of the table: the items to load, the move from one id to another, and the ids each
    // item must have afterwards.
    struct Case
    {
        const char* label;
        QList<std::pair<const char*, int>> events;
        int patternId;             // 0: no pattern; else one over the events "a" and "b"
        int from;
        int to;
        QList<std::pair<const char*, int>> expected; // events and "p" by id
        int firstReference;        // the pattern's reference events from this id on
    };
    // In "gaps kept: 1 to 5", a leaves 1, b shifts by one from 5 to 4 and a takes 5, while c at 9
    // lies outside the move and stays. An event moved down onto pattern p at 2 cannot take 2: p
    // shifts to 1 with its reference events at 2 and 3, so a lands at 4. A pattern needs three
    // free ids; where 6 and 7 are taken, p cannot start at 5 and goes right after b, at 3.
    const Case cases[] = {
        {"events 1, 2, 3: 1 to 3", {{"a", 1}, {"b", 2}, {"c", 3}}, 0, 1, 3, {{"b", 1}, {"c", 2}, {"a", 3}}, 0},
        {"events 1, 2, 3: 3 to 1", {{"a", 1}, {"b", 2}, {"c", 3}}, 0, 3, 1, {{"c", 1}, {"a", 2}, {"b", 3}}, 0},
        {"gaps kept: 1 to 5", {{"a", 1}, {"b", 5}, {"c", 9}}, 0, 1, 5, {{"b", 4}, {"a", 5}, {"c", 9}}, 0},
        {"gaps kept: 9 to 1", {{"a", 1}, {"b", 5}, {"c", 9}}, 0, 9, 1, {{"c", 1}, {"a", 2}, {"b", 6}}, 0},
        {"an event down onto a pattern lands after its reference events", {{"a", 1}, {"b", 5}}, 2, 1, 2,
         {{"p", 1}, {"a", 4}, {"b", 5}}, 2},
        {"an event up onto a pattern", {{"a", 1}, {"b", 5}, {"c", 6}}, 2, 6, 2, {{"a", 1}, {"c", 2}, {"p", 3}, {"b", 6}}, 4},
        {"a pattern down onto an event close behind lands after it", {{"a", 1}, {"b", 5}, {"c", 6}, {"d", 7}}, 2, 2, 5,
         {{"a", 1}, {"b", 2}, {"p", 3}, {"c", 6}, {"d", 7}}, 4},
        {"a pattern down where ids are free after the event", {{"a", 1}, {"b", 10}}, 2, 2, 10,
         {{"a", 1}, {"b", 7}, {"p", 10}}, 11},
        {"a pattern up", {{"a", 1}, {"b", 2}, {"c", 6}}, 3, 3, 1, {{"p", 1}, {"a", 4}, {"b", 5}, {"c", 6}}, 2},
        {"to the id of the pattern's own reference event: nothing", {{"a", 1}, {"b", 5}}, 2, 2, 3,
         {{"a", 1}, {"p", 2}, {"b", 5}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QJsonArray events;
        for (const auto& [name, id] : c.events)
            events.append(QJsonObject{{"name", name}, {"orderId", id}});
        QJsonArray patterns;
        if (c.patternId) {
            // Finds the id a row gives to a name. Rows with a pattern must contain both "a" and
            // "b"; a name that is not found would give 0.
            const auto idOf = [&c](const char* name) {
                for (const auto& [n, id] : c.events)
                    if (QByteArray(n) == name)
                        return id;
                return 0;
            };
            patterns.append(QJsonObject{{"name", "p"}, {"orderId", c.patternId},
                                        {"masterPattern", QJsonArray{QJsonObject{{"refId", idOf("a")}, {"startTime", 0}},
                                                                     QJsonObject{{"refId", idOf("b")}, {"startTime", 100}}}}});
        }
        QList<JsonDocumentError> errors;
        // The single empty timeline is there so that the check of lines per timeline has something
        // to look at.
        registry->loadFrom(QJsonObject{{"events", events}, {"patterns", patterns},
                                       {"timelines", QJsonArray{QJsonObject{{"name", "T"}, {"order", 0}}}}},
                           errors);
        registry->bindAllReferences();
        // Loading is not part of the history to test, so a count above 0 further down can only
        // come from the move.
        stack->clear();
        const QJsonObject before = section();
        registry->moveTimelineItemInList(c.from, c.to);
        QList<std::pair<QString, qint64>> ids;
        for (Event* event : registry->events())
            ids.append({event->name(), event->orderId()});
        for (Pattern* pattern : registry->patterns())
            ids.append({pattern->name(), pattern->orderId()});
        // The order of the registry's lists carries no meaning, so the pairs are brought into id
        // order before the comparison.
        std::sort(ids.begin(), ids.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
        QList<std::pair<QString, qint64>> expected;
        for (const auto& [name, id] : c.expected)
            expected.append({QString::fromLatin1(name), id});
        EXPECT_EQ(ids, expected);
        EXPECT_TRUE(idsAreSound(registry));
        if (c.patternId) {
            QList<qint64> references;
            for (ReferenceEvent* reference : registry->patterns().first()->referenceEventsList())
                references.append(reference->orderId());
            std::sort(references.begin(), references.end());
            // The pattern is built over two events, so its block is its own id and the two that
            // follow.
            EXPECT_EQ(references, QList<qint64>({c.firstReference, c.firstReference + 1}));
        }
        const QJsonObject after = section();
        // A move that changes nothing, as in the last row, may push no step, and then there is
        // nothing to undo.
        if (stack->count() > 0) {
            stack->undo();
            EXPECT_EQ(section(), before) << text(before) << text(section());
            stack->redo();
            EXPECT_EQ(section(), after) << text(after) << text(section());
        }
    }
}

// Loads sections with broken ids or extreme numbers and runs random edits on them. Reading has to
// yield sound ids, and undo has to return to what was read, odd times included.
TEST_F(TimelineEditsTest, HostileSectionsAreReadPlayedAndEdited)
{
    // One row: the section as JSON text, whether reading it must change ids, and what to check
    // right after loading.
    struct Row
    {
        const char* section;
        // Renumbering happens while loading, outside the undo history, so it is expected to show
        // as a change that cannot be undone.
        bool renumbered;
        std::function<void()> check;
    };
    // The first row has ids taken twice. The second has ids that are missing or near the end of
    // their range: its events become 1 and 2, its pattern 3 and the reference event 4, so the next
    // free id is 5. The third has sound ids and extreme times, so nothing is renumbered; its
    // reference to event 7 names nothing.
    const QList<Row> rows = {
        {R"({"events":[{"name":"a","orderId":1},{"name":"b","orderId":1},{"name":"c","orderId":2}],
            "patterns":[{"name":"p","orderId":2,"masterPattern":[{"refId":1,"startTime":0},{"refId":1,"startTime":-50}]}],
            "timelines":[{"name":"t","order":0,"eventInstances":[{"refId":1,"startTime":10},{"refId":1,"startTime":20},
                                                              {"refId":2,"startTime":30},{"refId":3,"startTime":40}],
                          "patternInstances":[{"refId":2,"startTime":100,"eventInstances":[{"refId":1,"startTime":100}]}]},
                         {"name":"t","order":0}]})",
         true,
         [this] {
             // Events a, b and c had ids 1, 1 and 2 and get 1, 2 and 3 in the order they were
             // read; the pattern, which also had 2, follows as 4.
             EXPECT_EQ(registry->getEvent(1)->name(), "a");
             EXPECT_EQ(registry->getEvent(2)->name(), "b");
             EXPECT_EQ(registry->getEvent(3)->name(), "c");
             ASSERT_TRUE(registry->getPattern(4));
             EXPECT_EQ(registry->getPattern(4)->referenceEventsList().first()->baseEvent(), registry->getEvent(1));
             Timeline* timeline = registry->timelines().first();
             // The instances of id 1 are the first event's, of id 2 the first event that had it
             // ("c"); id 3 named nothing.
             EXPECT_EQ(timeline->getEventLine(registry->getEvent(1))->instancesList().size(), 2);
             EXPECT_TRUE(timeline->getEventLine(registry->getEvent(2))->instancesList().isEmpty());
             EXPECT_EQ(timeline->getEventLine(registry->getEvent(3))->instancesList().size(), 1);
             // Here id 2 means the pattern, although the same number among the event instances
             // meant event c: old ids are resolved separately for events and for patterns.
             EXPECT_EQ(timeline->getPatternLine(registry->getPattern(4))->instances().count(), 1);
         }},
        {R"({"events":[{"name":"max","orderId":9007199254740993},{"name":"none"}],
            "patterns":[{"name":"p","orderId":4503599627370495,"masterPattern":[{"refId":9007199254740993,"startTime":9223372036854775807}]}],
            "timelines":[{"name":"t","order":9223372036854775807,
                          "eventInstances":[{"refId":9007199254740993,"startTime":-9223372036854775807}]}]})",
         true, [this] { EXPECT_EQ(registry->nextOrderId(), 5); }},
        {R"({"events":[{"name":"long","orderId":1,"triggering":{"temporality":"DURATION","duration":9223372036854775807,
                       "random":true,"randomMin":-9223372036854775807,"randomMax":9223372036854775807,"repeat":true,
                       "repeatInterval":1}},
                      {"name":"wide","orderId":2,"triggering":{"temporality":"PERMANENT","random":true,
                       "randomMin":-9223372036854775807,"randomMax":9223372036854775807,"repeat":true,"repeatInterval":-1}}],
            "patterns":[{"name":"p","orderId":3,"masterPattern":[{"refId":7,"startTime":5},{"refId":2,"startTime":9223372036854775807}]}],
            "timelines":[{"name":"t","order":0,"eventInstances":[{"refId":1,"startTime":9223372036854775000},
                          {"refId":2,"startTime":-9223372036854775807}],
                          "patternInstances":[{"refId":3,"startTime":-1,"eventInstances":[{"refId":2,"startTime":9223372036854775807}]}]}]})",
         false, [] {}},
    };
    // Turns off debug messages of the default category while the three rows run their 900 random
    // edits; warnings still come through.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.section);
        QList<JsonDocumentError> errors;
        // Cleared before each load, so that the expectation below sees what this load did and not
        // an earlier row.
        handler->sethasNonUndoableChanges(false);
        registry->loadFrom(object(row.section), errors);
        EXPECT_EQ(handler->hasNonUndoableChanges(), row.renumbered);
        registry->bindAllReferences();
        registry->createDefaultTimelineIfNeeded();
        stack->clear();
        ASSERT_TRUE(idsAreSound(registry));
        // An ASSERT that fails inside the check just leaves that function, so the random edits
        // below run all the same.
        row.check();
        const QJsonObject loaded = section();
        // The fixed seed makes a failure here repeat on every run, without a seed to note down.
        QRandomGenerator random(7);
        for (int step = 0; step < 300; ++step) {
            randomEdit(random);
            ASSERT_TRUE(idsAreSound(registry)) << "after step " << step;
        }
        while (stack->canUndo())
            stack->undo();
        EXPECT_EQ(section(), loaded) << text(loaded) << text(section());
        // Goes up and down once more: an undo that starts from redone steps must also reach the
        // loaded section, so a redo that restored something differently is noticed.
        while (stack->canRedo())
            stack->redo();
        while (stack->canUndo())
            stack->undo();
        EXPECT_EQ(section(), loaded) << text(loaded) << text(section());
    }
    // Filter rules and flag live outside this test, so both are reset for the tests that follow.
    QLoggingCategory::setFilterRules(QString());
    handler->sethasNonUndoableChanges(false);
}

// The names and numbers the operations give, and the slots that push nothing or an empty step.
TEST_F(TimelineEditsTest, NamesNumbersAndStepsOfTheOperations)
{
    EXPECT_EQ(registry->nextOrderId(), 7); // the highest id read (event 6), plus one
    Timeline* main = registry->getTimeline(0);
    Timeline* other = registry->getTimeline(1);
    // Takes any list of pointers to items with a name, so it serves timelines and patterns alike.
    const auto names = [](auto list) {
        QStringList result;
        for (auto* item : list)
            result << item->name();
        return result;
    };

    // Copies of an event sit right below it, numbered names, instances only on the timeline given.
    registry->duplicateEvent(main, registry->getEvent(1));
    registry->duplicateEvent(main, registry->getEvent(1));
    // Both copies go right below the original. The first got id 2 and was pushed to 3 by the
    // second, and event two moved from 2 to 4 in the process.
    EXPECT_EQ(registry->getEvent(2)->name(), "Copy of one (1)");
    EXPECT_EQ(registry->getEvent(3)->name(), "Copy of one");
    EXPECT_EQ(registry->getEvent(4)->name(), "two");
    EXPECT_EQ(main->getEventLine(registry->getEvent(2))->instancesList().size(), 1);
    EXPECT_TRUE(other->getEventLine(registry->getEvent(2))->instancesList().isEmpty());
    stack->undo();
    stack->undo();

    // Copies of a timeline.
    for (int i = 0; i < 3; ++i)
        registry->duplicateTimeline(other);
    // Skips the two loaded timelines; the copies follow in the order they were made.
    EXPECT_EQ(names(registry->timelines()).mid(2),
              QStringList({"Copy of other", "Copy of other (1)", "Copy of other (2)"}));
    for (int i = 0; i < 3; ++i)
        stack->undo();

    // New patterns take the first free name.
    registry->renamePattern(registry->getPattern(3), "New pattern");
    for (int i = 0; i < 2; ++i)
        registry->mergeEventsIntoNewPattern(main, {main->getEventLine(registry->getEvent(6))->instancesList().first()});
    // The rename above took "New pattern", so the first merge becomes "New pattern (1)" and the
    // second "New pattern (2)".
    EXPECT_TRUE(names(registry->patterns()).contains("New pattern (2)")) << names(registry->patterns()).join(", ").toStdString();
    // One undo for the rename and one for each of the two merges.
    for (int i = 0; i < 3; ++i)
        stack->undo();

    // Deleting a pattern with two reference events moves what follows it up by three.
    registry->deletePattern(registry->getPattern(3));
    EXPECT_EQ(registry->getEvent(3)->name(), "three");
    stack->undo();

    // Slots that push nothing; one that pushes an empty step.
    const int steps = stack->index();
    // Source and target are the same here and in the next call, so there is nothing to move and
    // nothing to undo.
    registry->moveTimelineItemInList(3, 3);
    registry->moveEffectInList(registry->getEvent(1), 2, 2);
    registry->mergeEventsIntoNewPattern(main, {});
    registry->updateIOPEffect(registry->getEvent(1), registry->getEvent(1)->effects().first(), nullptr, nullptr, 1);
    EXPECT_EQ(stack->index(), steps);
    const QJsonObject before = section();
    // Called directly, this slot pushes no step, so the index is still at steps when the deletion
    // below adds one. Id 4 is the pattern's first reference event, which cannot be moved on its
    // own.
    registry->doMoveTimelineItemInList(4, 1); // a reference event's id
    EXPECT_EQ(section(), before);
    registry->deleteSelectedTimelineItemInstances(main);
    ASSERT_EQ(stack->index(), steps + 1);
    // Commands are counted from 0, so the one pushed on top of "steps" earlier ones has that very
    // number.
    EXPECT_EQ(stack->text(steps), "Delete selected instances");
    // A time typed for an event of a pattern instance, unchanged, is still one step.
    ReferenceEventInstance* reference =
        main->getPatternLine(registry->getPattern(3))->getPatternInstanceAtTime(5000)->eventInstances().first();
    registry->changeInstanceStartTime(main, main->getPatternLine(registry->getPattern(3)), reference,
                                      TimeFormatUtils::formatTime(reference->relativeStartTime(), true));
    EXPECT_EQ(stack->index(), steps + 2);
    EXPECT_EQ(section(), before);
}

// A new temporality resets the other settings of the triggering; undo gives each back exactly,
// large times included (a JSON number would lose their last digits).
// Clearing the timeline (and so loading another section) deletes every event, then every
// pattern, then every timeline.
TEST_F(TimelineEditsTest, ClearingDeletesEventsThenPatternsThenTimelines)
{
    QStringList deleted;
    // Notes a kind only when it differs from the last one noted, so three deleted events give one
    // entry, and a mixed order would make a kind appear twice. The connections refer to the local
    // list, so the watched objects must be gone before the test ends.
    const auto watch = [&deleted](QObject* object, const QString& kind) {
        QObject::connect(object, &QObject::destroyed, [&deleted, kind] {
            if (deleted.isEmpty() || deleted.last() != kind)
                deleted << kind;
        });
    };
    for (Event* event : registry->events())
        watch(event, QStringLiteral("events"));
    for (Pattern* pattern : registry->patterns())
        watch(pattern, QStringLiteral("patterns"));
    for (Timeline* timeline : registry->timelines())
        watch(timeline, QStringLiteral("timelines"));
    // Without a pattern in the section, the order could not be judged for all three kinds.
    ASSERT_FALSE(registry->patterns().isEmpty());
    registry->clear();
    EXPECT_EQ(deleted, (QStringList{"events", "patterns", "timelines"}));
}

// Sets every number of a triggering to a large value of its own, changes the temporality and
// expects one undo to restore them all.
TEST_F(TimelineEditsTest, TemporalityUndoGivesBackEverySettingExactly)
{
    Event* event = registry->getEvent(1);
    ASSERT_TRUE(event);
    Triggering* triggering = event->triggering();
    // 2^53 + 1 is the first positive whole number a double cannot hold. The offsets below keep all
    // four values odd, so none of them would survive a trip through a double, and they differ, so
    // swapped settings would be noticed.
    const qint64 big = (qint64(1) << 53) + 1;
    triggering->setrandom(true);
    triggering->setrandomMin(big + 2);
    triggering->setrandomMax(big + 4);
    triggering->setduration(big);
    triggering->setrepeatInterval(big + 6);
    stack->clear();
    // The change of temporality and all the resets that go with it form one step.
    registry->updateTriggeringTemporality(event, Temporality::PERMANENT);
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(triggering->temporality(), Temporality::PERMANENT);
    EXPECT_EQ(triggering->duration(), 0);
    EXPECT_FALSE(triggering->random());
    EXPECT_EQ(triggering->randomMin(), 0);
    EXPECT_EQ(triggering->randomMax(), 0);
    EXPECT_FALSE(triggering->repeat());
    EXPECT_EQ(triggering->repeatInterval(), 0);
    stack->undo();
    // This value and the repeat flag below come from the loaded section; the numbers are those set
    // at the start of the test.
    EXPECT_EQ(triggering->temporality(), Temporality::DURATION);
    EXPECT_EQ(triggering->duration(), big);
    EXPECT_TRUE(triggering->random());
    EXPECT_EQ(triggering->randomMin(), big + 2);
    EXPECT_EQ(triggering->randomMax(), big + 4);
    EXPECT_TRUE(triggering->repeat());
    EXPECT_EQ(triggering->repeatInterval(), big + 6);
    stack->redo();
    EXPECT_EQ(triggering->duration(), 0);
}

// A step that no longer finds what it acts on (taken away outside the undo history) gives up:
// its undo changes nothing, does not count as taking the change back, and the stack drops it.
TEST_F(TimelineEditsTest, StepsThatFindNothingGiveUp)
{
    // One row: an edit that pushes a step, and a removal that takes away what the step acts on
    // without pushing anything.
    struct Row
    {
        const char* what;
        std::function<void()> edit;
        std::function<void()> takeAway;
    };
    // Looked up at each use and not kept as a pointer, because the registry is loaded anew for
    // every row and the former objects are gone.
    const auto event = [this] { return registry->getEvent(6); };
    const auto lineOf = [this](qint64 timelineId) { return registry->findEventLine(timelineId, 6); };
    const auto deleteEvent = [this] { registry->doDeleteEvent(6); };
    const QList<Row> rows = {
        {"renamed event", [&] { registry->renameEvent(event(), "x"); }, deleteEvent},
        {"triggering setting", [&] { registry->updateTriggeringDuration(event(), 700); }, deleteEvent},
        {"temporality", [&] { registry->updateTriggeringTemporality(event(), Temporality::PERMANENT); }, deleteEvent},
        {"effect added", [&] { registry->createEmptyIOPEffect(event()); }, deleteEvent},
        {"condition added", [&] { registry->createEmptyAgentCondition(event()); }, deleteEvent},
        {"event instance added", [&] { registry->createEventInstance(registry->getTimeline(0), lineOf(0), 700); },
         [this] { registry->doDeleteTimeline(qint64(0)); }},
        {"event instance deleted",
         [&] { registry->deleteEventInstance(registry->getTimeline(1), lineOf(1), lineOf(1)->instancesList().first()); },
         deleteEvent},
        {"timeline renamed", [this] { registry->renameTimeline(registry->getTimeline(1), "x"); },
         [this] { registry->doDeleteTimeline(qint64(1)); }},
        {"pattern renamed", [this] { registry->renamePattern(registry->getPattern(3), "x"); },
         [this] { registry->doDeletePattern(3); }},
    };
    // The removals cannot be undone, so each row starts by loading this copy again.
    const QJsonObject original = registry->exportToJson();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QList<JsonDocumentError> errors;
        registry->loadFrom(original, errors);
        registry->bindAllReferences();
        stack->clear();
        // Puts the count at 0, so that the 1 expected below is the edit of this row.
        handler->resetChangesCount();
        row.edit();
        ASSERT_EQ(stack->count(), 1);
        ASSERT_EQ(handler->changesCount(), 1);
        // Works around the stack, so the step stays on it while its target disappears.
        row.takeAway();
        const QJsonObject before = section();
        // The step's target is gone, so the undo must leave the section alone, and the stack must
        // no longer hold the step.
        stack->undo();
        EXPECT_EQ(section(), before);
        EXPECT_EQ(stack->count(), 0);
        // Still 1, because the edit was never taken back; a count of 0 would show a changed
        // document as unmodified.
        EXPECT_EQ(handler->changesCount(), 1);
    }
}

// Edits that reach into patterns: each is taken back exactly by undo and given again by redo.
TEST_F(TimelineEditsTest, EditsReachingIntoPatternsUndoExactly)
{
    // One row: an edit with the number of steps it must push, and what must hold right after it.
    // The loop below adds the undo and redo checks, so the rows do not repeat them.
    struct Row
    {
        const char* what;
        // The undo steps the edit makes.
        int steps;
        std::function<void()> edit;
        std::function<void()> check;
    };
    // No row deletes a timeline, so this pointer stays good throughout. The pattern is looked up
    // on each use, since a row may delete it and leave undo to bring it back.
    Timeline* timeline = registry->getTimeline(0);
    const auto pattern = [this] { return registry->getPattern(3); };
    const auto patternInstanceAt = [&](qint64 time) {
        return timeline->getPatternLine(pattern())->getPatternInstanceAtTime(time);
    };
    // The instance at `time`'s occurrence of the event at `eventTime`.
    const auto occurrenceAt = [&](qint64 time, qint64 eventTime) -> ReferenceEventInstance* {
        // Null when no pattern instance starts at that time; the loop then runs over an empty list
        // and the result is null.
        PatternInstance* holder = patternInstanceAt(time);
        for (ReferenceEventInstance* instance : holder ? holder->eventInstances() : QList<ReferenceEventInstance*>())
            if (instance->startTime() == eventTime)
                return instance;
        return nullptr;
    };
    // The sorted times of the events of the instance at `time`.
    const auto timesOf = [&](qint64 time) {
        // A pattern instance that does not exist gives an empty list, so the comparison fails with
        // readable times and nothing null is used.
        QList<qint64> times;
        PatternInstance* holder = patternInstanceAt(time);
        for (ReferenceEventInstance* instance : holder ? holder->eventInstances() : QList<ReferenceEventInstance*>())
            times << instance->startTime();
        std::sort(times.begin(), times.end());
        return times;
    };
    const auto patternStarts = [&] {
        QList<qint64> starts;
        for (PatternInstance* instance : timeline->getPatternLine(pattern())->instances().toList())
            starts << instance->startTime();
        std::sort(starts.begin(), starts.end());
        return starts;
    };
    // A second instance at 5400, then the pattern's first event ("one") taken out: the first
    // instance keeps its start 5000 with only "two" at 5400; the second keeps 5400 with "two" at 5800.
    const auto twoInstancesWithoutTheFirstEvent = [&] {
        // Pushes two steps, the creation and the deletion, so rows that begin with this call and
        // make one more edit expect three.
        registry->createPatternInstance(timeline, timeline->getPatternLine(pattern()), 5400);
        registry->deleteReferenceEvent(pattern()->referenceEventsList().first());
    };
    const QList<Row> rows = {
        {"deleting an event takes it out of the patterns that use it", 1,
         [&] { registry->deleteEvent(registry->getEvent(1)); },
         [&] {
             Pattern* p = registry->getPattern(2); // the pattern moved up into the event's number
             ASSERT_TRUE(p);
             // Event one accounted for two of the three occurrences and one of the two reference
             // events, so one of each remains, both for event two.
             EXPECT_EQ(p->referenceEventsList().size(), 1);
             EXPECT_EQ(p->masterPatternList().size(), 1);
         }},
        {"deleting the only event of a pattern deletes the pattern", 2,
         [&] {
             registry->deleteEvent(registry->getEvent(1));
             // The same number again on purpose: with the first event gone, event two has moved up
             // to id 1. It is the pattern's last event, so the pattern goes in the same step.
             registry->deleteEvent(registry->getEvent(1));
         },
         [&] { EXPECT_TRUE(registry->patterns().isEmpty()); }},
        {"a pattern instance whose first event is not at the pattern's start", 2,
         [&] {
             registry->deleteReferenceEvent(pattern()->referenceEventsList().first());
             // Event two, at 400 in the pattern, is now the first one left, so an instance asked
             // at 20000 starts at 20400.
             registry->createPatternInstance(timeline, timeline->getPatternLine(pattern()), 20000);
         },
         [&] { EXPECT_TRUE(patternInstanceAt(20400)); }},
        {"moving a pattern instance that starts before its first event", 2,
         [&] {
             registry->deleteReferenceEvent(pattern()->referenceEventsList().first());
             // The instance is still found at 5000, since it kept that start although its one
             // remaining event is at 5400.
             registry->changeInstanceStartTime(timeline, timeline->getPatternLine(pattern()), patternInstanceAt(5000),
                                               qlonglong(30000));
         },
         [&] { EXPECT_FALSE(patternInstanceAt(5000)); }},
        {"an event of a pattern instance moves onto a time that another instance's event holds", 2,
         [&] {
             // The second instance holds 5400, 5800 and 6300. Times given for an occurrence count
             // from the start of its pattern instance, so 1300 in the first one means 5000 + 1300
             // = 6300.
             registry->createPatternInstance(timeline, timeline->getPatternLine(pattern()), 5400);
             // The first instance's second occurrence of "one" (5900) onto the second's (6300).
             registry->changeInstanceStartTime(timeline, timeline->getPatternLine(pattern()), occurrenceAt(5000, 5900),
                                               TimeFormatUtils::formatTime(1300, true));
         },
         [&] {
             EXPECT_EQ(timesOf(5000), QList<qint64>({5000, 5400, 6300}));
             EXPECT_EQ(timesOf(5400), QList<qint64>({5400, 5800, 6300}));
         }},
        {"of two events at one time, the one moved is its own pattern instance's", 3,
         [&] {
             registry->createPatternInstance(timeline, timeline->getPatternLine(pattern()), 5400);
             // Moves event one's later occurrence in the first instance to 6300, where the second
             // instance already has one of the same event.
             registry->changeInstanceStartTime(timeline, timeline->getPatternLine(pattern()), occurrenceAt(5000, 5900),
                                               qlonglong(1300));
             // Both at 6300: the second instance's (relative 900) to 7000.
             registry->changeInstanceStartTime(timeline, timeline->getPatternLine(pattern()), occurrenceAt(5400, 6300),
                                               qlonglong(1600));
         },
         [&] {
             // Finding the occurrence by event and time alone could have moved this 6300 instead
             // of the second instance's, which goes to 5400 + 1600 = 7000.
             EXPECT_EQ(timesOf(5000), QList<qint64>({5000, 5400, 6300}));
             EXPECT_EQ(timesOf(5400), QList<qint64>({5400, 5800, 7000}));
         }},
        {"an event of a pattern instance is not moved onto another of its own at one time", 1,
         [&] {
             // 5000 + 0 is where this instance already has its first occurrence of the same event.
             // The times stay as they were, yet the row expects one step.
             registry->changeInstanceStartTime(timeline, timeline->getPatternLine(pattern()), occurrenceAt(5000, 5900),
                                               qlonglong(0));
         },
         [&] { EXPECT_EQ(timesOf(5000), QList<qint64>({5000, 5400, 5900})); }},
        {"no instance is made whose start, later than asked, another instance has", 1,
         [&] {
             // The one step this row counts is this deletion; the refused creation after it pushes
             // none.
             registry->deleteReferenceEvent(pattern()->referenceEventsList().first());
             // Asked at 4600, it would start at its "two", 5000.
             registry->createPatternInstance(timeline, timeline->getPatternLine(pattern()), 4600);
         },
         [&] { EXPECT_EQ(patternStarts(), QList<qint64>({5000})); }},
        {"undoing the move of an event gives its instance back the start it kept", 3,
         [&] {
             // The later event of the second instance is at 5800, and its start stays 5400. On
             // undo, the first instance's event returns to 5400 while its own start has to become
             // 5000 again, so the start must be restored too and not derived from the event.
             twoInstancesWithoutTheFirstEvent();
             // The first instance's "two" to 5200: its start follows. Taken back, the instance's
             // earliest event is at the other's start (5400) until its own start is put back.
             registry->changeInstanceStartTime(timeline, timeline->getPatternLine(pattern()), occurrenceAt(5000, 5400),
                                               qlonglong(200));
         },
         [&] {
             EXPECT_TRUE(occurrenceAt(5200, 5200));
             // The first instance now starts at its moved event, 5000 + 200 = 5200; the second is
             // untouched.
             EXPECT_EQ(patternStarts(), QList<qint64>({5200, 5400}));
         }},
        {"a time typed for an event of a pattern instance is one step", 3,
         [&] {
             twoInstancesWithoutTheFirstEvent();
             // The same move as in the row above, through the form that takes text; it must add
             // one step, not one for the event and one for the start.
             registry->changeInstanceStartTime(timeline, timeline->getPatternLine(pattern()), occurrenceAt(5000, 5400),
                                               TimeFormatUtils::formatTime(200, true));
         },
         [&] { EXPECT_TRUE(occurrenceAt(5200, 5200)); }},
        {"a pattern instance is not moved where its start would be another instance's", 3,
         [&] {
             // The move that follows is refused, because 4600 + 400 = 5000 is the start of the
             // first instance. It still accounts for the third step expected.
             twoInstancesWithoutTheFirstEvent();
             // Moved to 4600, the second instance would start at its "two", 5000.
             registry->changeInstanceStartTime(timeline, timeline->getPatternLine(pattern()), patternInstanceAt(5400),
                                               qlonglong(4600));
         },
         [&] {
             // Both starts are as before the attempt, so the extra step changed nothing.
             EXPECT_EQ(patternStarts(), QList<qint64>({5000, 5400}));
             EXPECT_TRUE(occurrenceAt(5400, 5800));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row begins at the loaded section, because the last undo loop of the previous row
        // went back to it. The fixed ids and times used in the rows depend on that.
        const QJsonObject before = section();
        const int steps = stack->index();
        row.edit();
        // An exact count: an edit reaching into several pattern instances must not spread over
        // more steps than the row names.
        EXPECT_EQ(stack->index() - steps, row.steps);
        ASSERT_TRUE(idsAreSound(registry));
        row.check();
        const QJsonObject after = section();
        // Goes back to where this row began, one undo for each step it pushed.
        while (stack->index() > steps)
            stack->undo();
        EXPECT_EQ(section(), before) << text(before) << text(section());
        // Redoes this row's steps and no others: pushing the first of them discarded whatever the
        // previous row had left to redo.
        while (stack->canRedo())
            stack->redo();
        EXPECT_EQ(section(), after) << text(after) << text(section());
        // Undoes the redone steps as well, which leaves the section ready for the next row.
        while (stack->index() > steps)
            stack->undo();
        ASSERT_TRUE(idsAreSound(registry));
    }
}
