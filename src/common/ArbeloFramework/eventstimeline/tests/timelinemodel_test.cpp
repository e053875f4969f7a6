// The timeline's model: items, effects, conditions, instances, lines, their JSON, execution
// times, the operators of conditions, time text and the drop target.
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "document/system/systemview.h"
#include "eventstimeline/agentonoffeffect.h"
#include "eventstimeline/condition.h"
#include "eventstimeline/event.h"
#include "eventstimeline/eventinstance.h"
#include "eventstimeline/eventline.h"
#include "eventstimeline/mappingeffect.h"
#include "eventstimeline/pattern.h"
#include "eventstimeline/patternline.h"
#include "eventstimeline/serviceeffect.h"
#include "eventstimeline/timeline.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/eventstimelinemodule.h"
#include "eventstimeline/timelinedragndropmanager.h"
#include "global/host.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/tests/documentedits_test_support.h"

using DocumentEditsTest::object;

namespace {

// Loads an event from JSON and saves it again, so a test can compare what went in with what comes
// out. The loaded event belongs to the unique_ptr and is gone on return; the JSON is handed back
// by value. The input must load without an error, since an entry in the list fails the test that
// called.
QJsonObject roundTrip(const QJsonObject& json)
{
    QList<JsonDocumentError> errors;
    std::unique_ptr<Event> event(Event::loadFrom(json, errors));
    EXPECT_TRUE(errors.isEmpty());
    return event->exportToJson();
}

// Reads the numbers in list order, without sorting them. One comparison with {1, 2, 3} therefore
// checks two things: the numbering has no gap or duplicate, and the list itself is kept in the
// order of its numbers.
QList<qint64> orders(const QList<Effect*>& effects)
{
    QList<qint64> result;
    for (Effect* effect : effects)
        result.append(effect->order());
    return result;
}

// The same reading for conditions. Conditions and effects are separate types with their own
// numbering, so an overload is needed and the two lists of one event can both start at 1.
QList<qint64> orders(const QList<Condition*>& conditions)
{
    QList<qint64> result;
    for (Condition* condition : conditions)
        result.append(condition->order());
    return result;
}

} // namespace

// --- Readers ----------------------------------------------------------------------------------

TEST(TimelineReaders, EventsAndTriggeringsTakeTheirDefaults)
{
    // One JSON text and what the event read from it must hold. orderId and the other numbers are
    // the values after loading, so they also show the fallbacks: -1 is an id or temporality that
    // was present but not understood, 0 an id or duration that was left out.
    struct Case
    {
        const char* json;
        qint64 orderId;
        int temporality;
        qint64 duration;
        int effects;
        int conditions;
    };
    // A missing orderId gives 0, while one of the wrong kind, the text "7" or the fraction 4.5,
    // gives -1. Names of temporalities are matched with their case: "immediate" gives -1, whereas
    // a missing triggering gives IMMEDIATE. In the last row effects IOP, AGENTONOFF, SERVICE and
    // MAPPING remain, which is 4, and conditions VALUE and AGENT, which is 2, because IOP is no
    // type of condition.
    const Case cases[] = {
        {R"({"name":"e"})", 0, Temporality::IMMEDIATE, 0, 0, 0},
        {R"({"name":"e","orderId":"7"})", -1, Temporality::IMMEDIATE, 0, 0, 0},
        {R"({"orderId":4.5})", -1, Temporality::IMMEDIATE, 0, 0, 0},
        {R"({"orderId":12,"triggering":{"temporality":"immediate"}})", 12, -1, 0, 0, 0},
        {R"({"triggering":{"temporality":"DURATION","duration":"x"}})", 0, Temporality::DURATION, 0, 0, 0},
        {R"({"triggering":{"temporality":"PERMANENT","duration":2500}})", 0, Temporality::PERMANENT, 2500, 0, 0},
        // Elements without a type, of an unknown type or that are no objects are skipped.
        {R"({"effects":[{"type":"IOP"},{"order":1},{"type":"NOPE"},3,{"type":"AGENTONOFF"},{"type":"SERVICE"},
            {"type":"MAPPING"}],"conditions":[{"type":"VALUE"},{"type":"AGENT"},{"type":"IOP"},[]]})",
         0, Temporality::IMMEDIATE, 0, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        QList<JsonDocumentError> errors;
        std::unique_ptr<Event> event(Event::loadFrom(object(c.json), errors));
        // Odd or missing values are replaced by defaults without being reported. A loader that
        // starts to report them would fail here, for the rows with a wrong orderId as well as for
        // the skipped elements.
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(event->orderId(), c.orderId);
        // A triggering exists even when the JSON has none. This has to be a fatal check, because
        // the next lines use the pointer.
        ASSERT_TRUE(event->triggering());
        EXPECT_EQ(int(event->triggering()->temporality()), c.temporality);
        EXPECT_EQ(event->triggering()->duration(), c.duration);
        EXPECT_EQ(event->effects().size(), c.effects);
        EXPECT_EQ(event->conditions().size(), c.conditions);
        EXPECT_EQ(event->hasConditions(), c.conditions > 0);
        // Saving writes all five keys, the default triggering included.
        const QJsonObject saved = event->exportToJson();
        for (const char* key : {"name", "orderId", "triggering", "effects", "conditions"})
            EXPECT_TRUE(saved.contains(key)) << key;
        // The seven keys are temporality, duration, random, randomMin, randomMax, repeat and
        // repeatInterval. A field added to the triggering's JSON changes this number.
        EXPECT_EQ(saved.value("triggering").toObject().size(), 7);
        // The first save may differ from the input, as defaults are filled in and unknown elements
        // dropped. From then on the form must be stable: loading what was saved and saving it
        // again gives the same object, also for an orderId of -1 or an unknown temporality.
        EXPECT_EQ(roundTrip(saved), saved);
    }
}

TEST(TimelineReaders, EffectsAndConditionsKeepWhatTheyWereGivenWhileUnbound)
{
    // An effect or condition whose objects are not bound (another view is current, the agent
    // was deleted) is saved with the names and values it holds.
    const QJsonObject event = object(R"({"name":"e","orderId":3,
        "triggering":{"temporality":"DURATION","duration":5000,"random":true,"randomMin":10,"randomMax":20,
                      "repeat":true,"repeatInterval":1000},
        "effects":[
          {"type":"IOP","order":1,"agent":"A","io":"in","ioValueType":"INTEGER","value":42},
          {"type":"IOP","order":2,"agent":"A","io":"d","ioValueType":"DATA","value":"CgsM"},
          {"type":"IOP","order":3,"agent":"A","io":"s","ioValueType":"STRING","value":"hello"},
          {"type":"AGENTONOFF","order":4,"agent":"B","on":true},
          {"type":"MAPPING","order":5,"agent":"B","input":"i","otherAgent":"A","otherOutput":"o","on":false},
          {"type":"SERVICE","order":6,"agent":"A","service":"s",
           "arguments":[{"name":"a","value":"5"},{"name":"b","value":"abc"}]}],
        "conditions":[
          {"type":"VALUE","order":1,"agent":"A","output":"o","outputValueType":"DOUBLE","operator":"GREATER","value":1.5},
          {"type":"VALUE","order":2,"agent":"A","output":"b","outputValueType":"BOOL","operator":"EQUAL","value":true},
          {"type":"AGENT","order":3,"agent":"B","shallBeStarted":true}]})");
    // The objects are compared whole, so a key that is lost, renamed or added fails as much as a
    // changed value. The order of keys does not matter in a QJsonObject, but the order of the
    // effects and conditions in their arrays does. The text after the comparison is printed when
    // it fails.
    EXPECT_EQ(roundTrip(event), event) << DocumentEditsTest::text(roundTrip(event));
}

// The editors let a data value run over several lines: its line breaks are no part of it, in the
// file, in what an agent is sent, nor in a comparison.
TEST(TimelineReaders, DataValuesTypedOnSeveralLines)
{
    // The same value in its three forms: as typed in the editor, as text sent to an agent, and as
    // stored in the file. For DATA the file form is Base64, so the typed digits 0a0b0c, with or
    // without breaks, are stored as "CgsM".
    const struct
    {
        const char* type;
        const char* typed;
        const char* written;
        const char* saved;
    } rows[] = {
        {"DATA", "0a0b\n0c", "0a0b0c", "CgsM"},
        {"DATA", "0a\r\n0b\n\n0c\n", "0a0b0c", "CgsM"},
        {"STRING", "two\nlines", "two\nlines", "two\nlines"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // The constructor is given no type, so it cannot tell data from a string. The STRING row,
        // whose line break must survive, would fail if breaks were dropped before the type is
        // known; the DATA rows fail if they are not dropped afterwards.
        IOPEffect effect("A", "in", QString::fromLatin1(row.typed));
        effect.setioValueType(QString::fromLatin1(row.type));
        EXPECT_EQ(effect.writtenText(), QString::fromLatin1(row.written));
        EXPECT_EQ(effect.exportToJson().value("value").toString(), QString::fromLatin1(row.saved));
    }
    // A condition follows the same rule as an effect: the break between 0a and 0b is dropped, and
    // the two bytes are stored as "Cgs=".
    ValueCondition condition("A", "o", "DATA", Operator::EQUAL, QStringLiteral("0a\n0b"));
    EXPECT_EQ(condition.exportToJson().value("value").toString(), QStringLiteral("Cgs="));
}

TEST(TimelineReaders, OlderKeysAndValueForms)
{
    // One list collects the errors of every load in this test and is checked at the end, so
    // neither old keys, missing keys nor an unknown operator may count as an error.
    QList<JsonDocumentError> errors;
    // Files may still use "iop" and "iopValueType" for what is now "io" and "ioValueType".
    // Dropping the fallback would load such an effect without its name and type, and its value
    // would then stay Base64 instead of becoming the hexadecimal text 0a0b0c.
    std::unique_ptr<IOPEffect> older(
        IOPEffect::loadFrom(object(R"({"iop":"old","iopValueType":"DATA","value":"CgsM"})"), errors));
    EXPECT_EQ(older->ioName(), "old");
    EXPECT_EQ(older->ioValueType(), "DATA");
    EXPECT_EQ(older->value().toString(), "0a0b0c");
    // When both keys are present the newer "io" wins. No value type is given here, and the number
    // is then held as a double even though 3 is whole. The missing order gives 0 for this kind of
    // effect.
    std::unique_ptr<IOPEffect> both(IOPEffect::loadFrom(object(R"({"iop":"old","io":"new","value":3})"), errors));
    EXPECT_EQ(both->ioName(), "new");
    EXPECT_EQ(both->value().typeId(), QMetaType::Double);
    EXPECT_EQ(both->order(), 0);
    std::unique_ptr<ServiceEffect> service(ServiceEffect::loadFrom(object(R"({"type":"SERVICE"})"), errors));
    // A service effect without an order gets -1, unlike the 0 of the effect above. The two
    // defaults differ on purpose of the check, so a shared reader for both would have to keep them
    // apart.
    EXPECT_EQ(service->order(), -1);
    std::unique_ptr<ValueCondition> condition(ValueCondition::loadFrom(object(R"({"operator":"LIKE"})"), errors));
    // An unknown operator becomes -1 and has no name to be saved under, so the original text
    // "LIKE" is not kept. The condition stays in the event as an invalid one with a placeholder
    // label rather than being refused.
    EXPECT_EQ(int(condition->valueOperator()), -1);
    EXPECT_EQ(condition->exportToJson().value("operator").toString(), QString());
    EXPECT_FALSE(condition->isValid());
    EXPECT_EQ(condition->shortLabel(), "Unknown condition");
    EXPECT_EQ(older->shortLabel(), "Invalid effect");
    EXPECT_TRUE(errors.isEmpty());
}

// --- Numbering of effects and conditions ------------------------------------------------------

TEST(TimelineNumbering, EffectsAreInsertedAtTheirOrderAndRemovedClosingTheGap)
{
    // The three effects are numbered by the event as they are added, starting at 1. That leaves 0
    // free as the answer of addEffect for JSON it cannot turn into an effect.
    Event event("e", 1);
    for (const char* name : {"A", "B", "C"})
        event._addCreatedEffect(new AgentOnOffEffect(QString(name), true));
    EXPECT_EQ(orders(event.effects()), (QList<qint64>{1, 2, 3}));
    // getEffect looks up by order number and not by list position: 3 is the last of the three
    // here. An effect that was just created is open for editing until it is closed.
    EXPECT_TRUE(event.getEffect(3)->inEditionMode());
    event.closeAllEffectsInEditionMode();
    EXPECT_FALSE(event.getEffect(3)->inEditionMode());

    // Re-inserting a saved effect of order 2 moves 2 and 3 up and keeps the list in order, so the
    // event still applies its effects in the order of their numbers.
    EXPECT_EQ(event.addEffect(object(R"({"type":"AGENTONOFF","order":2,"agent":"N"})")), 2);
    EXPECT_EQ(orders(event.effects()), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(qobject_cast<AgentOnOffEffect*>(event.getEffect(2))->agentName(), "N");
    EXPECT_EQ(qobject_cast<AgentOnOffEffect*>(event.getEffect(4))->agentName(), "C");
    // Refused input gives 0 and leaves the list as it was. The first object has no type; the
    // second has a type that belongs to conditions, and is not accepted as an effect.
    EXPECT_EQ(event.addEffect(object(R"({"order":2})")), 0);
    EXPECT_EQ(event.addEffect(object(R"({"type":"VALUE","order":2})")), 0);

    // A1 N2 B3 C4 without number 2 is renumbered to A1 B2 C3. A caller that removes several
    // effects by number must therefore expect the later numbers to shift after each removal. A
    // number that no effect has, such as 9, changes nothing.
    event.removeEffect(2);
    EXPECT_EQ(orders(event.effects()), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(qobject_cast<AgentOnOffEffect*>(event.getEffect(2))->agentName(), "B");
    event.removeEffect(9);
    EXPECT_EQ(event.effects().size(), 3);
    // The next number comes from the numbers in use and not from how many effects there are. With
    // 1, 2 and 5 it is 6; counting would give 4, and a further addition would then run into 5.
    event.getEffect(3)->setorder(5);
    EXPECT_EQ(event._nextEffectId(), 6);
}

TEST(TimelineNumbering, ConditionsAreInsertedAtTheirOrderAndRemovedClosingTheGap)
{
    Event event("e", 1);
    EXPECT_EQ(event._nextConditionId(), 1);
    // The spy must be connected before the first addition. The signal is sent for each added
    // condition, three times for three, and not just when the event goes from none to one, so a
    // listener has to read hasConditions again rather than toggle its own state.
    QSignalSpy hasConditions(&event, &Event::hasConditionsChanged);
    for (const char* name : {"A", "B", "C"})
        event._addCreatedCondition(new AgentCondition(QString(name), true));
    EXPECT_EQ(hasConditions.count(), 3);
    EXPECT_EQ(event.addCondition(object(R"({"type":"AGENT","order":2,"agent":"N"})")), 2);
    EXPECT_EQ(orders(event.conditions()), (QList<qint64>{1, 2, 3, 4}));
    // Read by position here and by number further down. Both must agree, since a condition of
    // number n belongs at position n - 1 while the numbering has no gap.
    EXPECT_EQ(qobject_cast<AgentCondition*>(event.conditions().at(1))->agentName(), "N");
    event.removeCondition(2);
    EXPECT_EQ(orders(event.conditions()), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(qobject_cast<AgentCondition*>(event.getCondition(3))->agentName(), "C");
    event.removeCondition(7);
    EXPECT_EQ(event.conditions().size(), 3);
}

// --- Patterns ---------------------------------------------------------------------------------

TEST(TimelinePatterns, ReferenceEventsDurationAndCopies)
{
    // The second event lasts 1500 ms and the first has no duration, so the length of the pattern
    // shows that an instance's own duration counts and not just its start.
    Event e4("four", 4);
    Event e12("twelve", 12);
    e12.triggering()->settemporality(Temporality::DURATION);
    e12.triggering()->setduration(1500);
    EventInstance at5000(&e12, 5000);
    EventInstance at2000(&e4, 2000);
    // The instances are passed with the later one first. The pattern sorts them by start time and
    // shifts them so that the earliest is at 0: 2000 becomes 0 and 5000 becomes 3000.
    std::unique_ptr<Pattern> pattern(Pattern::fromEventInstanceList("p", 20, {&at5000, &at2000}));
    ASSERT_TRUE(pattern);
    const QList<EventInstance*> master = pattern->masterPatternList();
    ASSERT_EQ(master.size(), 2);
    EXPECT_EQ(master.at(0)->baseEvent(), &e4);
    EXPECT_EQ(master.at(0)->startTime(), 0);
    EXPECT_EQ(master.at(1)->startTime(), 3000);
    // The pattern works on copies. The instances it was made from stay where they were, so making
    // a pattern does not move anything on the timeline it was taken from.
    EXPECT_EQ(at5000.startTime(), 5000);
    // The end of the last instance, counted from the pattern's start: 3000 + 1500.
    EXPECT_EQ(pattern->duration(), 4500);
    const QList<ReferenceEvent*> references = pattern->referenceEventsList();
    ASSERT_EQ(references.size(), 2);
    // Reference events take the ids that follow the pattern's own, 20 giving 21 and 22. Whoever
    // gives out the next id must skip these as well, or a new item would share an id with a
    // reference event.
    EXPECT_EQ(references.at(0)->orderId(), 21);
    EXPECT_EQ(references.at(1)->orderId(), 22);
    EXPECT_EQ(references.at(1)->baseEventOrderId(), 12);
    // An empty selection makes no pattern at all, so the caller has to be ready for null.
    EXPECT_EQ(Pattern::fromEventInstanceList("p", 1, {}), nullptr);

    // A reference event follows its event's name, and keeps it when the event goes.
    auto* event = new Event("named", 30);
    ReferenceEvent reference(event, 31, pattern.get());
    EXPECT_EQ(reference.name(), "named");
    event->setname("renamed");
    EXPECT_EQ(reference.name(), "renamed");
    delete event;
    // The pointer is cleared when the event is destroyed, yet the last name and the id 30 are
    // kept. That is enough to show the reference and to find the event again by its id.
    EXPECT_EQ(reference.baseEvent(), nullptr);
    EXPECT_EQ(reference.name(), "renamed");
    EXPECT_EQ(reference.baseEventOrderId(), 30);

    // Loading: three instances of event 7 and one of 9 give two reference events.
    QList<JsonDocumentError> errors;
    // Event 7 appears three times but gets one reference event, with id 41; event 9 gets 42. The
    // master pattern says when something happens, the reference events which distinct events take
    // part.
    std::unique_ptr<Pattern> loaded(Pattern::loadFrom(object(R"({"name":"l","orderId":40,"masterPattern":[
        {"refId":7,"startTime":0},{"refId":7,"startTime":10},{"refId":9,"startTime":5},{"refId":7,"startTime":20}]})"),
                                                      errors));
    ASSERT_EQ(loaded->referenceEventsList().size(), 2);
    EXPECT_EQ(loaded->referenceEventsList().at(1)->baseEventOrderId(), 9);
    EXPECT_EQ(loaded->referenceEventsList().at(1)->orderId(), 42);
    std::unique_ptr<Pattern> withoutId(Pattern::loadFrom(object(R"({"name":"l"})"), errors));
    // A pattern without an orderId gets -1, while an event without one gets 0. The two readers do
    // not share this default.
    EXPECT_EQ(withoutId->orderId(), -1);

    // `data` follows the order id.
    pattern->setorderId(77);
    EXPECT_EQ(pattern->data().value("pattern").toInteger(), 77);
    e4.setorderId(5);
    EXPECT_EQ(e4.data().value("event").toInteger(), 5);
}

// --- Execution times --------------------------------------------------------------------------

TEST(TimelineExecutions, TimesFollowTheTriggering)
{
    // One triggering and the times it must plan. The instance under test starts at 1000, so a
    // duration of 5000 ends at 6000, and both ends belong to it.
    struct Case
    {
        const char* what;
        Temporality::Value temporality;
        qint64 duration;
        bool random;
        qint64 randomMin;
        qint64 randomMax;
        bool repeat;
        qint64 interval;
        // The time from which to plan, which may lie before, inside or after the instance. For a
        // duration the plan starts exactly here and not at the next multiple of the interval: from
        // 3500 with a step of 1000 it gives 3500, 4500 and 5500, as 6500 is past the end at 6000.
        qint64 from;
        QList<qint64> times;
    };
    // Some rows traced: with 1200 ms the end is 2200, so a step of 500 gives 1000, 1500 and 2000
    // but not 2500. A minimum above the maximum gives no execution, whereas a random range of [-5,
    // 1) reaches 0 at best and gives one. A permanent triggering does not look at the start of
    // 1000: asked from 0 it plans 0, and a single time in spite of its repeat.
    const Case cases[] = {
        {"immediate", Temporality::IMMEDIATE, 0, false, 0, 0, false, 0, 1000, {1000}},
        {"duration repeated", Temporality::DURATION, 5000, false, 0, 0, true, 1000, 1000, {1000, 2000, 3000, 4000, 5000, 6000}},
        {"duration from its middle", Temporality::DURATION, 5000, false, 0, 0, true, 1000, 3500, {3500, 4500, 5500}},
        {"duration after its end", Temporality::DURATION, 5000, false, 0, 0, true, 1000, 6001, {}},
        {"duration once", Temporality::DURATION, 5000, false, 0, 0, false, 0, 2000, {2000}},
        {"random min = max repeats by that step", Temporality::DURATION, 1200, true, 500, 500, true, 0, 1000, {1000, 1500, 2000}},
        {"random min above max", Temporality::DURATION, 5000, true, 800, 200, true, 0, 1000, {}},
        // A step that is never positive would never end: one execution.
        {"interval 0", Temporality::DURATION, 5000, false, 0, 0, true, 0, 1000, {1000}},
        {"negative interval", Temporality::DURATION, 5000, false, 0, 0, true, -10, 1000, {1000}},
        {"random never positive", Temporality::DURATION, 5000, true, -5, 1, true, 0, 1000, {1000}},
        {"random zero", Temporality::DURATION, 5000, true, 0, 0, true, 0, 1000, {1000}},
        {"permanent", Temporality::PERMANENT, 0, false, 0, 0, true, 300, 0, {0}},
        {"permanent random min = max", Temporality::PERMANENT, 0, true, 100, 100, false, 0, 0, {}},
        {"unknown temporality", Temporality::Value(-1), 0, false, 0, 0, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh event for each row, so no setting is carried over from the one before.
        Event event("e", 1);
        Triggering* t = event.triggering();
        t->settemporality(c.temporality);
        t->setduration(c.duration);
        t->setrandom(c.random);
        t->setrandomMin(c.randomMin);
        t->setrandomMax(c.randomMax);
        t->setrepeat(c.repeat);
        t->setrepeatInterval(c.interval);
        // Made after the triggering is complete, with the start time that the expected lists are
        // counted from.
        EventInstance instance(&event, 1000);
        EXPECT_EQ(instance.generateExecutionsTimes(c.from), c.times);
    }

    // Random offsets stay within [min, max).
    Event event("e", 1);
    // The actual times are random, so only what holds for every draw is checked here: how many
    // there are at least, the size of each step and the end.
    event.triggering()->settemporality(Temporality::DURATION);
    event.triggering()->setduration(10000);
    event.triggering()->setrandom(true);
    event.triggering()->setrandomMin(100);
    event.triggering()->setrandomMax(300);
    event.triggering()->setrepeat(true);
    EventInstance instance(&event, 0);
    const QList<qint64> times = instance.generateExecutionsTimes(0);
    // The largest step is 299, and 33 of them make 9867, which is still within 10000. Even the
    // slowest draw gives 34 times, so this limit cannot fail by chance. It also makes sure the
    // list is not empty before its last element is read.
    ASSERT_GT(times.size(), 30);
    for (qsizetype i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 100);
        EXPECT_LT(times[i] - times[i - 1], 300);
    }
    EXPECT_LE(times.last(), 10000);

    // A day repeated by the millisecond: the plan stops at its limit (the per-execution lines
    // are debug output, left out here).
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    Event daily("daily", 2);
    daily.triggering()->settemporality(Temporality::DURATION);
    // 86400000 ms in steps of 1 ms would be 86400001 times if nothing stopped the plan.
    daily.triggering()->setduration(86400000);
    daily.triggering()->setrepeat(true);
    daily.triggering()->setrepeatInterval(1);
    const QList<qint64> capped = EventInstance(&daily, 0).generateExecutionsTimes(0);
    // Restored before the next check, because a failing ASSERT leaves the function at once and
    // would keep debug output off for the tests that follow.
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(capped.size(), EventInstance::MAX_PLANNED_EXECUTIONS);
    // The times start at 0 and grow by 1, so the last one equals its index. This shows that the
    // plan keeps its earliest times and cuts off the end, the opposite of what happens to
    // executions added one by one.
    EXPECT_EQ(capped.last(), EventInstance::MAX_PLANNED_EXECUTIONS - 1);
}

TEST(TimelineExecutions, MarkingClearingAndFreeExecutions)
{
    Event event("e", 1);
    EventInstance instance(&event, 100);
    // The time 200 is given twice on purpose. Marking it once may change one execution; the other
    // must stay NOMINAL so that it can still be marked on its own.
    instance.generateExecutionsFromTimes({100, 200, 200});
    instance.markExecutionAsExecuted(200);
    // These are pointers to executions the instance manages, so they are read before the
    // triggering update below, which clears them.
    const QList<EventExecution*> executions = instance.executions();
    EXPECT_EQ(executions.at(1)->state(), EventExecutionState::EXECUTED);
    EXPECT_EQ(executions.at(2)->state(), EventExecutionState::NOMINAL);
    // No execution has the time 555. Marking it is accepted and has no effect that matters here.
    instance.markExecutionAsNotExecuted(555);
    event.triggering()->setrepeat(true); // a triggering update clears the executions
    EXPECT_TRUE(instance.executions().isEmpty());
    instance.addExecutionAtTime(300);
    // Afterwards the first execution is at 100, the start of the instance, and not at the 300
    // added just before. The instance as a whole is marked by an execution at its start.
    instance.markWholeInstanceAsNotExecuted();
    EXPECT_EQ(instance.executions().at(0)->time(), 100);
    EXPECT_EQ(instance.executions().at(0)->state(), EventExecutionState::NOT_EXECUTED);
    // Moving the instance makes its executions meaningless, as their times were worked out from
    // the old start, so they are cleared.
    instance.setstartTime(150);
    EXPECT_TRUE(instance.executions().isEmpty());
    // Executions added one by one (a permanent repeat, tick after tick): the latest are kept.
    for (qint64 t = 1; t <= EventInstance::MAX_EXECUTIONS + 5; ++t)
        instance.addExecutionAtTime(t);
    ASSERT_EQ(instance.executions().size(), EventInstance::MAX_EXECUTIONS);
    EXPECT_EQ(instance.executions().first()->time(), 6);
    instance.clearExecutions();

    // Free executions belong to the event and not to one of its instances. Clearing takes those at
    // the given time as well as later ones: with 5000, both 5000 and 7000 go and 1000 stays, so 0
    // clears the whole list.
    for (qint64 t : {1000, 5000, 7000})
        event.addFreeExecution(t);
    event.clearFreeExecutions(5000);
    ASSERT_EQ(event.freeExecutions().size(), 1);
    EXPECT_EQ(event.freeExecutions().at(0)->time(), 1000);
    event.clearFreeExecutions(0);
    EXPECT_TRUE(event.freeExecutions().isEmpty());
}

TEST(TimelineExecutions, PatternInstancesMoveAndMeasure)
{
    Event event("e", 1);
    event.triggering()->settemporality(Temporality::DURATION);
    event.triggering()->setduration(500);
    Pattern pattern("p", 2);
    // The reference event is made from an event id alone and is then bound to the event. Without
    // the binding it could not tell its instances how long the event lasts.
    ReferenceEvent* reference = pattern.addReferenceEvent(1);
    reference->setbaseEvent(&event);
    auto* patternInstance = new PatternInstance(&pattern, 100);
    auto* first = new ReferenceEventInstance(reference, 100, patternInstance);
    auto* second = new ReferenceEventInstance(reference, 300, patternInstance);
    // Both instances give the same pattern instance as their owner when they are made, and are
    // also added to its list. The pattern instance uses that list to measure and move them.
    patternInstance->addReferenceEventInstance(first);
    patternInstance->addReferenceEventInstance(second);
    // The latest end is 300 + 500 = 800, and the pattern instance starts at 100.
    EXPECT_EQ(patternInstance->duration(), 700);
    // A negative start is refused and nothing moves. A valid one shifts the instances by the same
    // amount, here 900, so 100 becomes 1000, 300 becomes 1200, and the distance of 200 to the
    // start of the pattern stays.
    patternInstance->moveTo(-1);
    EXPECT_EQ(first->startTime(), 100);
    patternInstance->moveTo(1000);
    EXPECT_EQ(first->startTime(), 1000);
    EXPECT_EQ(second->startTime(), 1200);
    EXPECT_EQ(patternInstance->startTime(), 1000);
    EXPECT_EQ(second->relativeStartTime(), 200);
    EXPECT_EQ(second->baseEvent(), &event);
    EXPECT_EQ(second->exportToJson().value("refId").toInteger(), 1);
    // A change of the event's triggering is told to the views of the instances made on its
    // reference event, and through them to their pattern instance.
    QSignalSpy referenceDuration(first, &ReferenceEventInstance::durationChanged);
    QSignalSpy patternDuration(patternInstance, &PatternInstance::durationChanged);
    event.triggering()->setduration(800);
    EXPECT_EQ(first->duration(), 800);
    EXPECT_EQ(referenceDuration.count(), 1);
    // Two signals for one change: each of the two reference-event instances reports its new
    // duration, and the pattern instance passes on both. The new length is 200 + 800.
    EXPECT_EQ(patternDuration.count(), 2);
    EXPECT_EQ(patternInstance->duration(), 1000);

    // The QPointer turns null when its object is destroyed, which shows that a pattern instance
    // takes its reference-event instances with it. The raw pointers to them must not be used after
    // this point.
    QPointer<ReferenceEventInstance> kept(second);
    delete patternInstance;
    EXPECT_TRUE(kept.isNull());

    PatternInstance empty(qint64(2), 200);
    EXPECT_EQ(empty.duration(), -200);
}

// --- Operators --------------------------------------------------------------------------------

TEST(TimelineConditions, OperatorsCompareByTheOutputsType)
{
    struct Case
    {
        IOValueType::Value type;
        QVariant current;
        QVariant value;
        // EQUAL, NOT_EQUAL, LESS, LESS_OR_EQUAL, GREATER, GREATER_OR_EQUAL
        std::array<bool, 6> expected;
    };
    // The stored value is converted to the output's type first, so the text "5" is compared with 3
    // as a number. 0.1 + 0.2 is slightly above 0.3, hence both EQUAL and GREATER hold and
    // LESS_OR_EQUAL does not. Strings are compared with their case. Bytes are compared unsigned,
    // 0xff being above 0x01, and a shorter value is below a longer one that begins with it. An
    // impulsion is not equal to anything, not even 1 to 1, yet both "or equal" tests pass.
    const Case cases[] = {
        {IOValueType::INTEGER, 3, QString("5"), {false, true, true, true, false, false}},
        {IOValueType::INTEGER, 5, 5.0, {true, false, false, true, false, true}},
        // Equality is fuzzy, the order tests are not.
        {IOValueType::DOUBLE, 0.1 + 0.2, 0.3, {true, false, false, false, true, true}},
        {IOValueType::DOUBLE, 1e-300, 0.0, {false, true, false, false, true, true}},
        {IOValueType::STRING, QString("abc"), QString("abd"), {false, true, true, true, false, false}},
        {IOValueType::STRING, QString("abc"), QString("ABC"), {false, true, false, false, true, true}},
        {IOValueType::BOOL, false, QString("false"), {true, false, false, true, false, true}},
        {IOValueType::BOOL, true, QString("false"), {false, true, false, false, true, true}},
        {IOValueType::DATA, QByteArray("\x0a\x0b", 2), QString("0a0b"), {true, false, false, true, false, true}},
        {IOValueType::DATA, QByteArray("\x0a\x0b", 2), QString("0a0b00"), {false, true, true, true, false, false}},
        {IOValueType::DATA, QByteArray("\xff", 1), QString("01"), {false, true, false, false, true, true}},
        {IOValueType::IMPULSION, 1, 1, {false, true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        // Several rows share the same type, so the trace names both values too; otherwise a
        // failure would not tell which row it came from.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.type).arg(c.current.toString(), c.value.toString()).toStdString());
        for (int op = Operator::EQUAL; op <= Operator::GREATER_OR_EQUAL; ++op)
            EXPECT_EQ(ValueCondition::compare(c.type, c.current, Operator::Value(op), c.value), c.expected[op])
                << "operator " << op;
        // A number outside the operators gives false for every type, so a condition with an
        // unknown operator does not let its event run.
        EXPECT_FALSE(ValueCondition::compare(c.type, c.current, Operator::Value(9), c.value));
    }
}

// --- Time text --------------------------------------------------------------------------------

TEST(TimelineTimeText, FormatsAndParses)
{
    // Negative times are shown as zero. Minutes are not carried into hours, so 3600000 is 60:00.
    // Without milliseconds the rest is cut off and not rounded: 999 is shown as 00:00.
    const struct
    {
        qint64 ms;
        const char* withMs;
        const char* without;
    } formats[] = {{0, "00:00.000", "00:00"},   {-5, "00:00.000", "00:00"},
                   {61001, "01:01.001", "01:01"}, {3600000, "60:00.000", "60:00"},
                   {999, "00:00.999", "00:00"}};
    for (const auto& f : formats) {
        EXPECT_EQ(TimeFormatUtils::formatTime(f.ms, true), f.withMs);
        EXPECT_EQ(TimeFormatUtils::formatTime(f.ms, false), f.without);
    }
    // A lone number is in seconds and a number before the colon in minutes. The digits after the
    // point are a fraction and not a count of milliseconds: ".5" is 500 and ".25" is 250. Seconds
    // may exceed 59, so "1:75" is 60000 + 75000. Text that cannot be read gives 0, as do a second
    // colon and too many minutes, so 0 alone does not tell a bad input from a real zero.
    const struct
    {
        const char* text;
        qint64 ms;
    } parses[] = {{"1:02.5", 62500}, {"12:", 720000}, {".25", 250},     {"5", 5000},
                  {"1:75", 135000},  {"1:2:3", 0},    {"", 0},          {"40000:00", 2400000000},
                  {"abc", 0},        {"1:02.123", 62123}, {"99999999999:00", 0}};
    for (const auto& p : parses)
        EXPECT_EQ(TimeFormatUtils::parseTime(p.text), p.ms) << p.text;
    // What is shown can be typed back without loss, up to 2147483647 minutes. The first factor
    // must be 64 bits wide, or the product would overflow before it is compared.
    for (qint64 t : {qint64(0), qint64(1), qint64(59999), qint64(2147483647) * 60000 + 59999})
        EXPECT_EQ(TimeFormatUtils::parseTime(TimeFormatUtils::formatTime(t, true)), t);
}

// --- Drop target ------------------------------------------------------------------------------

TEST(TimelineDrop, AcceptsOnlyItsOwnItem)
{
    // The two ids differ, so a payload can match one target at most, and each row shows which of
    // the two takes it.
    Event event("e", 5);
    Pattern pattern("p", 6);
    TimelineDragNDropManager eventTarget;
    eventTarget.settimelineItem(&event);
    TimelineDragNDropManager patternTarget;
    patternTarget.settimelineItem(&pattern);
    // Wraps a payload as the views do when a drag starts, under the timeline's own MIME type.
    // QMimeData belongs to whoever made it here, hence the unique_ptr.
    const auto mime = [](const QByteArray& payload) {
        auto* data = new QMimeData();
        data->setData(TimelineDragNDropManager::EVENTORPATTERN_MIMETYPE, payload);
        return std::unique_ptr<QMimeData>(data);
    };
    // The event target has id 5 and the pattern target 6. {"event":6} is taken by the pattern, as
    // the key just has to be one of the two known ones. An unknown key, an id that is no number,
    // an array and text that is not JSON are refused without a further message to the caller.
    const struct
    {
        const char* payload;
        bool event;
        bool pattern;
    } cases[] = {// Ids are shared by events and patterns: the number alone names the item.
                 {R"({"event":5})", true, false},   {R"({"event":6})", false, true},
                 {R"({"pattern":6})", false, true}, {R"({"other":5})", false, false},
                 {R"({"event":"x"})", false, false}, {R"([5])", false, false},
                 {"not json", false, false}};
    for (const auto& c : cases) {
        auto data = mime(c.payload);
        EXPECT_EQ(eventTarget.canHandleMimeData(data.get()), c.event) << c.payload;
        EXPECT_EQ(patternTarget.canHandleMimeData(data.get()), c.pattern) << c.payload;
    }
    // The right text under the plain text type. The type decides, so text dragged in from
    // elsewhere is not mistaken for an event.
    QMimeData text;
    text.setText("{\"event\":5}");
    EXPECT_FALSE(eventTarget.canHandleMimeData(&text));

    QSignalSpy events(&eventTarget, &TimelineDragNDropManager::createEventInstance);
    auto data = mime(R"({"event":5})");
    // The position arrives as a fraction and is rounded to the nearest millisecond: 1234.5 gives
    // 1235 and 1234.4 gives 1234. Cutting it off would make the two drops equal.
    eventTarget.handleMimeData(data.get(), 1234.5);
    eventTarget.handleMimeData(data.get(), 1234.4);
    ASSERT_EQ(events.count(), 2);
    EXPECT_EQ(events.at(0).at(0).toLongLong(), 1235);
    EXPECT_EQ(events.at(1).at(0).toLongLong(), 1234);
    // A target to which no item has been bound yet accepts nothing, even a payload that is valid
    // for another one.
    TimelineDragNDropManager none;
    EXPECT_FALSE(none.canHandleMimeData(data.get()));
    // What the views may hand over while a drop or a binding is under way: nothing happens.
    EXPECT_FALSE(eventTarget.canHandleDragNDropEvent(nullptr));
    eventTarget.handleDropEvent(nullptr, 5);
    eventTarget.handleMimeData(nullptr, 5);
    // Still the two signals from before: the null calls have created no instance.
    EXPECT_EQ(events.count(), 2);
    EventsTimeline* registry = EventsTimeline::instance();
    registry->updateEventInstancesReferences(nullptr);
    registry->updatePatternReferences(nullptr);
    registry->updateReferenceEventLinesReferences(nullptr);
    registry->updateEffectReferences(nullptr);
    registry->updateConditionsReferences(nullptr);
}

// --- Timelines and lines ----------------------------------------------------------------------

TEST(TimelineLines, InstancesOnLinesAndTheirJson)
{
    Event e5("five", 5);
    Event e6("six", 6);
    // Pattern 10: event 5 at 0 and 2000 ms, event 6 at 1000 ms.
    Pattern pattern("p", 10);
    // Three instances but two distinct events. initReferenceEvents has to come after the rows are
    // in, because it derives the reference events from them, and the binding below needs the
    // reference events it makes.
    pattern.masterPattern().appendRows({new EventInstance(&e5, 0), new EventInstance(&e6, 1000),
                                        new EventInstance(&e5, 2000)});
    pattern.initReferenceEvents();
    for (ReferenceEvent* reference : pattern.referenceEventsList())
        reference->setbaseEvent(reference->baseEventOrderId() == 5 ? &e5 : &e6);

    QList<JsonDocumentError> errors;
    std::unique_ptr<Timeline> timeline(Timeline::loadFrom(
        object(R"({"name":"t","eventInstances":[{"refId":5,"startTime":100},{"refId":99,"startTime":1}]})"),
        {&e5, &e6}, {&pattern}, errors));
    EXPECT_EQ(timeline->orderId(), 0);
    // One line per event, one per pattern and one per reference event.
    ASSERT_EQ(timeline->linesList().size(), 5);
    // The lines follow the order of the items passed in: the two events at 0 and 1, then the
    // pattern at 2. The number 5 is two events, one pattern and two reference events.
    auto* line5 = qobject_cast<EventLine*>(timeline->linesList().at(0));
    auto* patternLine = qobject_cast<PatternLine*>(timeline->linesList().at(2));
    ASSERT_TRUE(line5 && patternLine);
    EXPECT_EQ(line5->instancesList().size(), 1);
    // Loading leaves a line with nothing but the ids of what it shows. The items must be bound by
    // hand here, first on the lines and then on the reference-event lines, or the lines would
    // refuse to create instances, as is checked further down.
    line5->setbaseEvent(&e5);
    patternLine->setpattern(&pattern);
    for (ReferenceEventLine* line : patternLine->referenceEventLines().toList())
        line->setreferenceEvent(pattern.referenceEventsList().at(line->baseEventId() == 5 ? 0 : 1));

    EXPECT_TRUE(line5->createEventInstance(3000));
    // One line holds at most one instance per start time. A second request for 3000 gives null and
    // leaves the list at two, the loaded instance at 100 and the new one.
    EXPECT_EQ(line5->createEventInstance(3000), nullptr);
    EXPECT_EQ(line5->instancesList().size(), 2);

    // One pattern instance fills several lines. The master pattern at 0, 1000 and 2000 is shifted
    // by 10000, so the line of event 5 gets 10000 and 12000 and that of event 6 gets 11000.
    PatternInstance* instance = patternLine->createPatternInstanceAtTime(10000);
    ASSERT_TRUE(instance);
    EXPECT_EQ(patternLine->createPatternInstanceAtTime(10000), nullptr);
    // Lists the start times on one reference-event line in the order the line holds them, so an
    // empty list after the deletion further down means that no instance was left behind.
    auto times = [](ReferenceEventLine* line) {
        QList<qint64> result;
        for (ReferenceEventInstance* i : line->instances().toList())
            result.append(i->startTime());
        return result;
    };
    ReferenceEventLine* ref5 = patternLine->referenceEventLines().at(0);
    ReferenceEventLine* ref6 = patternLine->referenceEventLines().at(1);
    EXPECT_EQ(times(ref5), (QList<qint64>{10000, 12000}));
    EXPECT_EQ(times(ref6), (QList<qint64>{11000}));

    // Saving and loading gives the same instances on the same lines.
    const QJsonObject saved = timeline->exportToJson();
    // The instances at 100 and 3000. The reference-event instances are not saved among them: the
    // pattern is saved as one entry and its parts are made again when loading.
    EXPECT_EQ(saved.value("eventInstances").toArray().size(), 2);
    EXPECT_EQ(saved.value("patternInstances").toArray().size(), 1);
    std::unique_ptr<Timeline> loaded(Timeline::loadFrom(saved, {&e5, &e6}, {&pattern}, errors));
    EXPECT_EQ(loaded->exportToJson(), saved);
    auto* loadedPatternLine = qobject_cast<PatternLine*>(loaded->linesList().at(2));
    // The two instances of event 5 are back although the loaded line is not bound to its reference
    // event. They are placed by id.
    EXPECT_EQ(loadedPatternLine->referenceEventLines().at(0)->instances().count(), 2);
    // Its lines are not bound yet: no item names them, and they make no instance.
    EXPECT_EQ(loaded->getEventLine(nullptr), nullptr);
    EXPECT_EQ(loaded->getPatternLine(nullptr), nullptr);
    EXPECT_EQ(loaded->getReferenceEventLine(nullptr), nullptr);
    EXPECT_EQ(qobject_cast<EventLine*>(loaded->linesList().at(0))->createEventInstance(7), nullptr);
    EXPECT_EQ(loadedPatternLine->createPatternInstanceAtTime(7), nullptr);
    // There is an instance at 10000, but the line is not bound to its pattern and therefore leaves
    // it alone. The comparison with the saved JSON shows that none of the refused calls changed
    // the timeline.
    loadedPatternLine->deletePatternInstanceAtTime(10000);
    EXPECT_EQ(loaded->exportToJson(), saved);

    // Deleting the pattern instance takes its reference-event instances off their lines.
    patternLine->deletePatternInstanceAtTime(10000);
    EXPECT_TRUE(times(ref5).isEmpty());
    EXPECT_TRUE(times(ref6).isEmpty());
    EXPECT_TRUE(patternLine->instances().isEmpty());

    // An event's new order id reaches its line at once.
    QSignalSpy update(line5, &AbstractLine::forceUpdateChanged);
    e5.setorderId(50);
    EXPECT_EQ(line5->orderId(), 50);
    EXPECT_EQ(update.count(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

// --- Effects and conditions in a document -----------------------------------------------------

class TimelineDocumentTest : public DocumentEditsTest::DocumentEditsFixture
{
protected:
    // The base class has to be set up first, as it provides the document, the handler and the undo
    // stack used here. Creating the two instances is itself an edit, so the stack and the count of
    // changes are reset last; the tests can then check that they add nothing to the history. A
    // failing ASSERT here keeps the test body from running.
    void SetUp() override
    {
        DocumentEditsFixture::SetUp();
        view = document->systemViews().first();
        a = instance("A");
        b = instance("B");
        ASSERT_TRUE(a && b);
        stack->clear();
        handler->resetChangesCount();
    }

    // Goes through the same handler as an edit by the user and finds the new instance again by the
    // uuid it returns. The result is null when the object found is not an instance of a class, so
    // callers check it.
    SystemViewClassInstance* instance(const QString& name)
    {
        const QString uuid = handler->createInstanceFromClass(view, nullptr, {10, 10}, false, systemClass,
                                                              systemClass->color(), systemClass->icon(), name, true);
        return qobject_cast<SystemViewClassInstance*>(view->getInstanceByUuid(uuid));
    }

    // The document owns these; the fixture just points at them. A test that deletes an instance
    // sets its pointer to null so that it is not used again.
    SystemView* view = nullptr;
    SystemViewClassInstance* a = nullptr;
    SystemViewClassInstance* b = nullptr;
};

TEST_F(TimelineDocumentTest, LabelsFollowBindingAndSavingKeepsNames)
{
    // The input is taken from B and the output from A, so the mapping further down runs from A to
    // B and the two agents cannot be mistaken for each other in the labels.
    SystemViewBaseIO* in = b->getIO(SystemViewIOSubType::INPUT, "in", false);
    SystemViewBaseIO* out = a->getIO(SystemViewIOSubType::OUTPUT, "out", false);
    ASSERT_TRUE(in && out);
    Event event("e", 1);
    event.addIOPEffect(b, in, 42);
    event.addAgentOnOffEffect(a, false);
    event.addMappingEffect(b, in, a, out, true);
    event.addServiceEffect(a, a->getSystemViewService("s"), {});
    event.addValueCondition(a, out, Operator::GREATER, 10);
    event.addAgentCondition(b, true);
    // Effects first and then conditions, each in the order of their numbers, collected in one list
    // so that a single comparison covers every kind.
    QStringList labels;
    for (Effect* effect : event.effects())
        labels.append(effect->shortLabel());
    for (Condition* condition : event.conditions())
        labels.append(condition->shortLabel());
    EXPECT_EQ(labels, (QStringList{"B.in = 42", "A -> OFF", "A.out => B.in", "call A.s", "A.out > 10", "B => ON"}));

    // Deleting an instance unbinds what points at it; the names are still saved.
    const QJsonObject before = event.exportToJson();
    // Frees the instance, so the pointer is cleared on the next line. Effects 1 and 3 and the
    // second condition refer to B; the others refer to A and must keep their labels.
    handler->deleteInstances({b}, true);
    b = nullptr;
    QStringList unbound;
    for (Effect* effect : event.effects())
        unbound.append(effect->shortLabel());
    EXPECT_EQ(unbound, (QStringList{"Invalid effect", "A -> OFF", "Invalid effect", "call A.s"}));
    EXPECT_EQ(event.conditions().at(1)->shortLabel(), "Unknown condition");
    // A condition whose agent is gone is not met, rather than being ignored, so the event does not
    // run because of a missing agent.
    EXPECT_FALSE(event.conditions().at(1)->verify());
    const QJsonObject after = event.exportToJson();
    EXPECT_EQ(after.value("effects").toArray().at(0).toObject().value("agent").toString(), "B");
    EXPECT_EQ(after.value("effects").toArray().at(0).toObject().value("value").toInteger(), 42);
    // The mapping is compared as a whole: the names of both ends are kept although just one of
    // them was deleted. The label is lost with the binding, the saved data is not.
    EXPECT_EQ(after.value("effects").toArray().at(2).toObject(), before.value("effects").toArray().at(2).toObject());
    EXPECT_EQ(after.value("conditions"), before.value("conditions"));
}

// An agent off effect orders every process that runs the agent to stop, and not a recorder that
// replays it nor a proxy that relays it: their processes run other agents. (The editor's agent is
// not on the network here: each order shows as a send that failed, naming its peer.)
TEST_F(TimelineDocumentTest, AnAgentOffEffectStopsTheAgentsProcessesButNoStandIn)
{
    // The host and the peers live on the stack and are handed over as pointers, so the information
    // about running agents that refers to them has to be removed before this function ends.
    Host host("127.0.0.1", "here");
    Peer own(&host, "peer-own", "127.0.0.1:5001", "agent --name A", "v4", "4.0", nullptr);
    Peer recorder(&host, "peer-recorder", "127.0.0.1:5002", "ombRecorder --name recorder", "v4", "4.0", nullptr);
    Peer proxy(&host, "peer-proxy", "127.0.0.1:5003", "ombProxy --name proxy", "v4", "4.0", nullptr);
    // All three entries belong to A and carry its name. They differ in the "family" of their
    // definition: none for the agent itself, a reserved one for the replayed and the relayed
    // agent. That is what must keep the last two from being stopped.
    view->getOrCreateRunningAgentInfo(a, &own, &host, "agent-own", "A", QJsonObject{{"name", "A"}}, false);
    view->getOrCreateRunningAgentInfo(a, &recorder, &host, "agent-replayed", "A",
                                      QJsonObject{{"name", "A"}, {"family", ReservedAgentAndToolFamilies::RECORDER_MOCK_AGENT}}, false);
    view->getOrCreateRunningAgentInfo(a, &proxy, &host, "agent-relayed", "A",
                                      QJsonObject{{"name", "A"}, {"family", ReservedAgentAndToolFamilies::PROXY_MOCK_AGENT}}, false);
    ASSERT_EQ(a->getAllRunningAgentInfo().size(), 3);
    // Static because the message handler is a plain function pointer and its lambda cannot capture
    // a local. It outlives the test, hence the clearing before use.
    static QStringList orders;
    orders.clear();
    // While this handler is installed, messages it does not pick out are swallowed. It is
    // therefore in place for the one call below and replaced before the results are checked, so
    // that failures are reported as usual.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg && text.contains(QLatin1String("STOP_PEER")))
            orders << text;
    });
    AgentOnOffEffect(a, false).apply();
    qInstallMessageHandler(previous);
    // The whole text is compared, so exactly one order may have been sent, and it went to the
    // agent's own process. An order to the recorder or the proxy would add a second line.
    EXPECT_EQ(orders.join('\n').toStdString(), R"(Fail to send message STOP_PEER to peer peer-own)");
    // Done before the peers and the host go out of scope: the view outlives this function and
    // would otherwise hold pointers to destroyed objects.
    for (const char* uuid : {"agent-own", "agent-replayed", "agent-relayed"})
        view->deleteRunningAgentInfo(uuid);
}

TEST_F(TimelineDocumentTest, MappingEffectsMakeConnectedLinksAndMarkTheDocument)
{
    SystemViewBaseIO* in = b->getIO(SystemViewIOSubType::INPUT, "in", false);
    SystemViewBaseIO* out = a->getIO(SystemViewIOSubType::OUTPUT, "out", false);
    // Two effects for the same pair of ends, one that makes the link and one that removes it. Both
    // are applied twice to show that repeating an effect, as a repeated event does, changes
    // nothing.
    MappingEffect add(b, in, a, out, true);
    MappingEffect remove(b, in, a, out, false);
    QSignalSpy mappings(view, &SystemView::mappingRequest);
    add.apply();
    ASSERT_TRUE(view->getLink(a, out, b, in));
    // The link cannot be undone, but the document has still changed and must count as modified, or
    // the change could be lost when it is closed.
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    add.apply();
    // The second application finds the link already there and does not add another.
    EXPECT_EQ(view->links().size(), 1);
    remove.apply();
    EXPECT_FALSE(view->getLink(a, out, b, in));
    remove.apply();
    // The view changes outside the undo history.
    EXPECT_EQ(stack->count(), 0);
    Q_UNUSED(mappings)
}

TEST_F(TimelineDocumentTest, ValueAndAgentConditionsVerifyTheLiveState)
{
    SystemViewBaseIO* out = a->getIO(SystemViewIOSubType::OUTPUT, "out", false);
    // The limit is 2.5: 3.0 meets it and 1.0 does not. The output's value is read at each call, so
    // the same condition changes its answer without being bound again.
    ValueCondition condition(a, out, Operator::GREATER_OR_EQUAL, 2.5);
    out->setcurrentValue(3.0);
    EXPECT_TRUE(condition.verify());
    out->setcurrentValue(1.0);
    EXPECT_FALSE(condition.verify());
    AgentCondition running(a, true);
    AgentCondition stopped(a, false);
    // No process runs A in this test, so it counts as stopped: a condition that asks for a started
    // agent fails and one that asks for a stopped agent holds.
    EXPECT_FALSE(running.verify());
    EXPECT_TRUE(stopped.verify());
    // Known by name but bound to no instance. It asks for a stopped agent and still fails, since
    // an agent that is not known is not taken to be stopped.
    AgentCondition unbound(QStringLiteral("A"), false);
    EXPECT_FALSE(unbound.verify());

}

// The agents offered to the effect and condition editors are sorted by name without regard to
// letter case, names equal but for it in the view's order ("B" made before "b"); the mapping
// editor's list leaves out the chosen agent as soon as it is chosen.
TEST_F(TimelineDocumentTest, AgentListsFollowNamesAndTheChosenAgent)
{
    // Added to the A and B of the fixture, and not in the order of their names, so the expected
    // order can only come from sorting.
    for (const QString& name : {QStringLiteral("beta"), QStringLiteral("alpha"), QStringLiteral("b")})
        ASSERT_TRUE(instance(name));
    // Reads the rows through the model as a view would, taking the object behind each row from its
    // role. Rows that are filtered out are not counted by rowCount and so do not show up.
    const auto namesOf = [](const ZkSortFilterProxyModel& model) {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names.append(model.data(model.index(row, 0), AbstractZkCustomItemListModel::QtObjectRole())
                             .value<QObject*>()
                             ->property("name")
                             .toString());
        return names;
    };
    AgentInstanceSortFilter agents;
    agents.setSourceModel(view->classInstancesModel());
    EXPECT_EQ(namesOf(agents), (QStringList{"A", "alpha", "B", "b", "beta"}));

    // Placed on top of the sorted model and not of the view's own, so it has to filter and can
    // take the order from below.
    MappingEffectAgentSortFilter others;
    others.setSourceModel(&agents);
    QSignalSpy changed(&others, &MappingEffectAgentSortFilter::instanceToFilterChanged);
    QStringList namesWhenChanged;
    // Records which rows can be seen at the moment the signal arrives. A handler in QML that looks
    // at the list on this signal would get the old rows if the filter were applied after it.
    QObject::connect(&others, &MappingEffectAgentSortFilter::instanceToFilterChanged,
                     [&] { namesWhenChanged = namesOf(others); });
    const struct
    {
        SystemViewClassInstance* chosen;
        QStringList shown;
    } steps[] = {
        {b, {"A", "alpha", "b", "beta"}},
        {a, {"alpha", "B", "b", "beta"}},
        {a, {"alpha", "B", "b", "beta"}},
        {nullptr, {"A", "alpha", "B", "b", "beta"}},
    };
    int expectedSignals = 0;
    SystemViewClassInstance* previous = nullptr;
    for (const auto& step : steps) {
        others.setinstanceToFilter(step.chosen);
        // One signal per real change, so the repeated step adds nothing and four steps end with
        // three signals.
        expectedSignals += step.chosen != previous ? 1 : 0;
        previous = step.chosen;
        EXPECT_EQ(namesOf(others), step.shown);
        EXPECT_EQ(namesWhenChanged, step.shown) << "the rows are filtered before the change is told";
        EXPECT_EQ(changed.size(), expectedSignals);
    }
}

// --- QML --------------------------------------------------------------------------------------

TEST(TimelineQml, EnumsAreSingletonsAndItemsAreInternal)
{
    // A static variable is initialised once per process, so the types are registered a single time
    // even when the test is repeated.
    static const bool registered = [] {
        EventsTimelineModule().registerQmlTypes();
        return true;
    }();
    ASSERT_TRUE(registered);
    QQmlEngine engine;
    QQmlComponent reader(&engine);
    // An inline document with an enum value from each of four types and one item created in QML. A
    // type that is not registered, or not under this name, makes the creation fail, and the error
    // text says which.
    reader.setData("import QtQml 2.15\nimport RuvideviArbelo 1.0\nQtObject {\n"
                   "  property int permanent: Temporality.PERMANENT\n"
                   "  property int greater: Operator.GREATER\n"
                   "  property int notExecuted: EventExecutionState.NOT_EXECUTED\n"
                   "  property int mapping: EffectType.MAPPING\n"
                   "  property var filter: MappingEffectAgentSortFilter {}\n}\n",
                   QUrl());
    std::unique_ptr<QObject> object(reader.create());
    ASSERT_TRUE(object) << reader.errorString().toStdString();
    // The numbers themselves are fixed here: changing the order of an enum's values would change
    // what QML code holding them as plain integers means.
    EXPECT_EQ(object->property("permanent").toInt(), 2);
    EXPECT_EQ(object->property("greater").toInt(), 4);
    EXPECT_EQ(object->property("notExecuted").toInt(), 2);
    EXPECT_EQ(object->property("mapping").toInt(), 2);
    EXPECT_TRUE(object->property("filter").value<QObject*>());

    QQmlComponent creation(&engine);
    // An event can be used from QML but not created there. It must be an error with the text
    // "Internal class" and not one about an unknown type, which is why the message is looked at as
    // well.
    creation.setData("import RuvideviArbelo 1.0\nEvent {}\n", QUrl());
    EXPECT_TRUE(creation.isError());
    EXPECT_NE(creation.errorString().indexOf("Internal class"), -1) << creation.errorString().toStdString();
}

// An item's `data` is how other views name it (a dropped event tool keeps it): a binding to it
// follows a renumbering of the item.
TEST(TimelineQml, IdentityDataFollowsTheOrderIdInBindings)
{
    QQmlEngine engine;
    QQmlComponent reader(&engine);
    // The properties are plain QtObject, so no registration is needed. -1 stands for no item,
    // which is the state until both are set below.
    reader.setData("import QtQml 2.15\nQtObject {\n  property QtObject event\n  property QtObject pattern\n"
                   "  property int eventId: event ? event.data.event : -1\n"
                   "  property int patternId: pattern ? pattern.data.pattern : -1\n}\n",
                   QUrl());
    // Declared before the QML object and so destroyed after it: its bindings do not outlive the
    // items they read.
    Event event("e", 4);
    Pattern pattern("p", 6);
    std::unique_ptr<QObject> object(reader.create());
    ASSERT_TRUE(object) << reader.errorString().toStdString();
    object->setProperty("event", QVariant::fromValue<QObject*>(&event));
    object->setProperty("pattern", QVariant::fromValue<QObject*>(&pattern));
    EXPECT_EQ(object->property("eventId").toInt(), 4);
    EXPECT_EQ(object->property("patternId").toInt(), 6);
    // Nothing is set on the QML object from here on. The new numbers can arrive only if changing
    // the id also notifies the bindings to `data`; without that signal they would stay at 4 and 6.
    event.setorderId(5);
    pattern.setorderId(3);
    EXPECT_EQ(object->property("eventId").toInt(), 5);
    EXPECT_EQ(object->property("patternId").toInt(), 3);
}

// What QML reaches of each class: properties, signals and slots by name, as the views call them.
TEST(TimelineQml, MetaObjectsOfferWhatTheViewsCall)
{
    // One class and the names that must be found on it. Inherited members count too, so "name" or
    // "shortLabel" may come from a base class. The table is a lower limit: further members do not
    // fail the test, missing ones do.
    struct Row
    {
        const QMetaObject* meta;
        QStringList properties;
        QStringList methods; // normalised signatures: signals, slots and invokables
    };
    // Signatures must be spelled as the meta-object has them. A plain 64-bit parameter is
    // "qlonglong" there, but inside a list it stays "qint64", as in generateExecutionsFromTimes.
    // Connections and calls by name fail at run time and not when compiling, so renaming a member
    // has to be matched here and in the QML files.
    const QList<Row> rows = {
        {&EventsTimeline::staticMetaObject,
         {"events", "patterns", "referenceEvents", "timelines", "timeManager", "timerRunning", "allTemporalities",
          "allConditionOperators", "agentInstances"},
         {"timerRunningChanged()", "selectionUpdated()", "_ontimerRunningDestroyed(QObject*)", "createEmptyEvent()",
          "deleteEvent(Event*)", "duplicateEvent(Timeline*,Event*)", "moveTimelineItemInList(int,int)",
          "renameEvent(Event*,QString)", "createEmptyIOPEffect(Event*)", "createEmptyAgentOnOffEffect(Event*)",
          "createEmptyMappingEffect(Event*)", "createEmptyServiceEffect(Event*)", "deleteEffect(Event*,Effect*)",
          "updateIOPEffect(Event*,Effect*,SystemViewClassInstance*,SystemViewBaseIO*,QVariant)",
          "updateAgentOnOffEffect(Event*,Effect*,SystemViewClassInstance*,bool)",
          "updateServiceEffect(Event*,Effect*,SystemViewClassInstance*,SystemViewService*,QList<QVariant>)",
          "updateMappingEffect(Event*,Effect*,SystemViewClassInstance*,SystemViewBaseIO*,SystemViewClassInstance*,"
          "SystemViewBaseIO*,bool)",
          "moveEffectInList(Event*,int,int)", "createEventInstance(Timeline*,EventLine*,qlonglong)",
          "deleteEventInstance(Timeline*,EventLine*,EventInstance*)", "deleteSelectedTimelineItemInstances(Timeline*)",
          "changeInstanceStartTime(Timeline*,AbstractLine*,AbstractTimelineInstance*,qlonglong)",
          "changeInstanceStartTime(Timeline*,AbstractLine*,AbstractTimelineInstance*,QString)",
          "deletePattern(Pattern*)", "renamePattern(Pattern*,QString)",
          "mergeEventsIntoNewPattern(Timeline*,QList<EventInstance*>)",
          "createPatternInstance(Timeline*,PatternLine*,qlonglong)", "deleteReferenceEvent(ReferenceEvent*)",
          "createEmptyTimeline(QString)", "renameTimeline(Timeline*,QString)", "duplicateTimeline(Timeline*)",
          "deleteTimelineAction(Timeline*)", "updateTriggeringTemporality(Event*,Temporality::Value)",
          "updateTriggeringDuration(Event*,qlonglong)", "updateTriggeringRandom(Event*,bool)",
          "updateTriggeringRandomMin(Event*,qlonglong)", "updateTriggeringRandomMax(Event*,qlonglong)",
          "updateTriggeringRepeat(Event*,bool)", "updateTriggeringRepeatInterval(Event*,qlonglong)",
          "createEmptyValueCondition(Event*)",
          "updateValueCondition(Event*,Condition*,SystemViewClassInstance*,SystemViewBaseIO*,Operator::Value,QVariant)",
          "createEmptyAgentCondition(Event*)", "updateAgentCondition(Event*,Condition*,SystemViewClassInstance*,bool)",
          "deleteCondition(Event*,Condition*)", "startTimer(Timeline*)", "pauseTimer()", "stopTimer()",
          "resetTimeManager()", "setClockTo(qlonglong)", "runEventNow(Event*)", "clearAllFreeExecutionsAfter(qlonglong)",
          "formatTime(qlonglong)", "parseTime(QString)"}},
        {&TimeManager::staticMetaObject,
         {"clock", "clockLabel", "running", "paused", "startTime"},
         {"clockChanged()", "clockLabelChanged()", "runningChanged()", "pausedChanged()", "startTimeChanged()",
          "pausedTimeChanged()", "timerActorChanged()", "zloopChanged()", "zloopTimerChanged()", "loopFinished()",
          "requestClearFreeExecutionsAfter(qlonglong)", "_onclockDestroyed(QObject*)", "_onclockLabelDestroyed(QObject*)",
          "_onrunningDestroyed(QObject*)", "_onpausedDestroyed(QObject*)", "_onstartTimeDestroyed(QObject*)",
          "_onpausedTimeDestroyed(QObject*)", "_ontimerActorDestroyed(QObject*)", "_onzloopDestroyed(QObject*)",
          "_onzloopTimerDestroyed(QObject*)"}},
        {&TimelineDragNDropManager::staticMetaObject,
         {"timelineItem"},
         {"timelineItemChanged()", "createEventInstance(qlonglong)", "createPatternInstance(qlonglong)",
          "_ontimelineItemDestroyed(QObject*)", "canHandleDragNDropEvent(ZkDropAreaEvent*)",
          "handleDropEvent(ZkDropAreaEvent*,double)"}},
        {&Event::staticMetaObject,
         {"name", "orderId", "type", "hoveredInList", "inEditionMode", "triggering", "effects", "conditions",
          "hasConditions", "freeExecutions", "data"},
         {"triggeringChanged()", "justRan()", "hasConditionsChanged()", "triggeringUpdated()",
          "closeAllEffectsInEditionMode()", "closeAllConditionsInEditionMode()", "run()"}},
        {&Pattern::staticMetaObject,
         {"masterPattern", "referenceEvents", "data", "duration", "referenceEventIndexMayHaveChanged", "nameEditing"},
         {"nameEditingChanged()", "durationChanged()", "referenceEventIndexMayHaveChangedChanged()", "justRan()",
          "indexOfReferenceEvent(ReferenceEvent*,bool)", "referenceEventIndexMayHaveChanged()", "run()"}},
        {&ReferenceEventLine::staticMetaObject,
         {"referenceEvent", "instances"},
         {"referenceEventChanged()", "patternIdChanged()", "baseEventIdChanged()", "referenceEventOrderIdChanged()",
          "addInstance(ReferenceEventInstance*)"}},
        {&ReferenceEvent::staticMetaObject,
         {"baseEvent", "baseEventOrderId", "pattern", "patternOrderId", "hovered"},
         {"baseEventChanged()", "patternChanged()", "hoveredChanged()"}},
        {&Triggering::staticMetaObject,
         {"temporality", "duration", "random", "randomMin", "randomMax", "repeat", "repeatInterval"},
         {"temporalityChanged()", "repeatIntervalChanged()"}},
        {&EventInstance::staticMetaObject,
         {"type", "selected", "startTime", "baseEvent", "baseEventId", "executions"},
         {"executionRan(qlonglong)", "newExecutionAt(qlonglong)", "newExecutionTimes(QList<qint64>)",
          "executionDidNotRan(qlonglong)", "durationEndedWithoutRunning()", "fakeExecutionNeedsUpdate(qlonglong)",
          "clearExecutions()", "addExecutionAtTime(qlonglong)", "generateExecutionsFromTimes(QList<qint64>)",
          "markExecutionAsExecuted(qlonglong)", "markExecutionAsNotExecuted(qlonglong)",
          "markWholeInstanceAsNotExecuted()"}},
        {&PatternInstance::staticMetaObject,
         {"pattern", "patternId", "eventInstances", "duration"},
         {"clearExecutions()", "moveTo(qlonglong)", "_updateStartTime()"}},
        {&ReferenceEventInstance::staticMetaObject,
         {"patternInstance", "referenceEvent", "duration", "relativeStartTime"},
         {"patternInstanceChanged()", "relativeStartTimeChanged()"}},
        {&EventExecution::staticMetaObject, {"time", "state"}, {"timeChanged()", "stateChanged()"}},
        {&IOPEffect::staticMetaObject,
         {"type", "shortLabel", "order", "inEditionMode", "isValid", "instance", "io", "value"},
         {"agentNameChanged()", "ioNameChanged()", "ioValueTypeChanged()", "apply()", "_updateShortLabel()"}},
        {&AgentOnOffEffect::staticMetaObject, {"instance", "on"}, {"onChanged()", "apply()"}},
        {&MappingEffect::staticMetaObject,
         {"instance", "agentName", "input", "inputName", "otherInstance", "otherAgentName", "otherOutput",
          "otherOutputName", "on"},
         {"createMappingRequest(bool)", "_createMapping(bool)", "apply()"}},
        {&ServiceEffect::staticMetaObject,
         {"instance", "systemViewService", "arguments", "editionArguments"},
         {"serviceNameChanged()", "populateEditionArguments(SystemViewService*)", "copyArgumentsForEdition()"}},
        {&ServiceEffectArgument::staticMetaObject, {"argument", "value"}, {"argumentNameChanged()"}},
        {&MappingEffectAgentSortFilter::staticMetaObject, {"instanceToFilter"}, {"instanceToFilterChanged()"}},
        {&ValueCondition::staticMetaObject,
         {"type", "shortLabel", "order", "inEditionMode", "isValid", "instance", "agentName", "output", "outputName",
          "outputValueType", "valueOperator", "value"},
         {"valueOperatorChanged()", "_onoutputDestroyed(QObject*)", "_updateShortLabel()"}},
        {&AgentCondition::staticMetaObject,
         {"instance", "agentName", "shallBeStarted"},
         {"shallBeStartedChanged()", "_onshallBeStartedDestroyed(QObject*)", "_updateShortLabel()"}},
    };
    for (const Row& row : rows) {
        for (const QString& name : row.properties) {
            EXPECT_GE(row.meta->indexOfProperty(qPrintable(name)), 0) << row.meta->className() << "." << qPrintable(name);
        }
        for (const QString& signature : row.methods) {
            // Takes out spaces and the like, so the table may be written more freely than the form
            // that indexOfMethod compares with.
            const QByteArray normalised = QMetaObject::normalizedSignature(qPrintable(signature));
            EXPECT_GE(row.meta->indexOfMethod(normalised), 0) << row.meta->className() << "::" << normalised.constData();
        }
    }
    // The player's signals come in the order the views' connections by index rely on.
    const QMetaObject& player = TimeManager::staticMetaObject;
    QStringList signalNames;
    // Starts at the class's own methods; those inherited from QObject come before the offset.
    // Unlike the table above, this list must match completely, so a new signal or one moved to
    // another place fails.
    for (int i = player.methodOffset(); i < player.methodCount(); ++i) {
        if (player.method(i).methodType() == QMetaMethod::Signal) {
            signalNames << QString::fromLatin1(player.method(i).name());
        }
    }
    EXPECT_EQ(signalNames, QStringList({"clockChanged", "clockLabelChanged", "runningChanged", "pausedChanged",
                                        "startTimeChanged", "pausedTimeChanged", "timerActorChanged", "zloopChanged",
                                        "zloopTimerChanged", "loopFinished", "requestClearFreeExecutionsAfter"}));
    // Writing a non-pattern through QML's typed-as-item property stores null.
    Pattern pattern(QStringLiteral("P"), 1);
    Event event(QStringLiteral("E"), 2);
    ReferenceEvent reference(&event, 3, &pattern);
    // The property's type is the common base of events and patterns, so writing an event succeeds
    // as a property write. The setter finds that it is no pattern and stores null. Starting from a
    // set pattern shows that the old value is really replaced.
    EXPECT_TRUE(reference.setProperty("pattern", QVariant::fromValue<AbstractTimelineItem*>(&event)));
    EXPECT_EQ(reference.pattern(), nullptr);
    EXPECT_TRUE(reference.setProperty("pattern", QVariant::fromValue<AbstractTimelineItem*>(&pattern)));
    EXPECT_EQ(reference.pattern(), &pattern);
    // The invokables as QML calls them.
    bool pulse = true;
    EXPECT_TRUE(QMetaObject::invokeMethod(&pattern, "referenceEventIndexMayHaveChanged", Q_RETURN_ARG(bool, pulse)));
    EXPECT_FALSE(pulse);
    ReferenceEventLine line;
    // Made without a pattern instance. addInstance is then called by name, as from QML, which
    // needs the pointer type in the signature to be known to the meta-object.
    auto* instance = new ReferenceEventInstance(&reference, 100, nullptr, &line);
    EXPECT_TRUE(QMetaObject::invokeMethod(&line, "addInstance", Q_ARG(ReferenceEventInstance*, instance)));
    EXPECT_EQ(line.instances().toList(), QList<ReferenceEventInstance*>({instance}));
}

// How the meta-object offers each member: as a slot or a plain invokable, with the access the
// views and the timeline's connections rely on; what QML must not see is not there.
TEST(TimelineQml, MetaObjectsGiveEachMemberItsKind)
{
    // What the table above leaves open: the kind of a member, its access and the class that
    // declares it. A slot turned into a plain invokable, or a private one made public, is still
    // found by name, so it takes this check to notice.
    struct Member
    {
        const QMetaObject* meta;
        const char* signature;
        QMetaMethod::MethodType kind;
        QMetaMethod::Access access;
        bool declaredHere; // by this class, not inherited
    };
    const QMetaMethod::MethodType SLOT_ = QMetaMethod::Slot;
    const QMetaMethod::Access PUBLIC = QMetaMethod::Public;
    const QMetaMethod::Access PROTECTED = QMetaMethod::Protected;
    const QMetaMethod::Access PRIVATE = QMetaMethod::Private;
    // ServiceEffect is the one effect whose apply() is expected to be inherited from Effect; the
    // other three declare their own. The slots that update labels are private, those that react to
    // a destroyed base event, pattern or pattern instance are protected.
    const Member members[] = {
        {&ReferenceEvent::staticMetaObject, "_onBaseEventDestroyed()", SLOT_, PROTECTED, true},
        {&ReferenceEvent::staticMetaObject, "_onPatternDestroyed()", SLOT_, PROTECTED, true},
        {&ReferenceEventInstance::staticMetaObject, "_onPatternInstanceDestroyed()", SLOT_, PROTECTED, true},
        {&Pattern::staticMetaObject, "indexOfReferenceEvent(ReferenceEvent*,bool)", QMetaMethod::Method, PUBLIC,
         true},
        {&Effect::staticMetaObject, "apply()", SLOT_, PUBLIC, true},
        {&IOPEffect::staticMetaObject, "apply()", SLOT_, PUBLIC, true},
        {&AgentOnOffEffect::staticMetaObject, "apply()", SLOT_, PUBLIC, true},
        {&MappingEffect::staticMetaObject, "apply()", SLOT_, PUBLIC, true},
        {&ServiceEffect::staticMetaObject, "apply()", SLOT_, PUBLIC, false},
        {&IOPEffect::staticMetaObject, "_updateShortLabel()", SLOT_, PRIVATE, true},
        {&AgentOnOffEffect::staticMetaObject, "_updateShortLabel()", SLOT_, PRIVATE, true},
        {&MappingEffect::staticMetaObject, "_updateShortLabel()", SLOT_, PRIVATE, true},
        {&ServiceEffect::staticMetaObject, "_updateShortLabel()", SLOT_, PRIVATE, true},
        {&ValueCondition::staticMetaObject, "_updateShortLabel()", SLOT_, PRIVATE, true},
        {&AgentCondition::staticMetaObject, "_updateShortLabel()", SLOT_, PRIVATE, true},
        {&EventInstance::staticMetaObject, "clearExecutions()", SLOT_, PUBLIC, true},
        {&EventInstance::staticMetaObject, "addExecutionAtTime(qlonglong)", SLOT_, PUBLIC, true},
        {&EventInstance::staticMetaObject, "generateExecutionsFromTimes(QList<qint64>)", SLOT_, PUBLIC, true},
        {&EventInstance::staticMetaObject, "markExecutionAsExecuted(qlonglong)", SLOT_, PUBLIC, true},
        {&EventInstance::staticMetaObject, "markExecutionAsNotExecuted(qlonglong)", SLOT_, PUBLIC, true},
        {&EventInstance::staticMetaObject, "markWholeInstanceAsNotExecuted()", SLOT_, PUBLIC, true},
        {&PatternInstance::staticMetaObject, "_updateStartTime()", SLOT_, PRIVATE, true},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(std::string(m.meta->className()) + "::" + m.signature);
        const int index = m.meta->indexOfMethod(QMetaObject::normalizedSignature(m.signature));
        // Reports the missing member and goes on with the next one, as there is no method to
        // examine under a negative index.
        if (index < 0) {
            ADD_FAILURE() << "missing";
            continue;
        }
        const QMetaMethod method = m.meta->method(index);
        EXPECT_EQ(method.methodType(), m.kind);
        EXPECT_EQ(method.access(), m.access);
        // Methods of base classes have indices below the offset, so this tells a declaration in
        // the class itself from an inherited one.
        EXPECT_EQ(index >= m.meta->methodOffset(), m.declaredHere);
    }
    // The position of a reference event is a size, as the list's own.
    const QMetaMethod index = Pattern::staticMetaObject.method(
        Pattern::staticMetaObject.indexOfMethod("indexOfReferenceEvent(ReferenceEvent*,bool)"));
    EXPECT_EQ(index.returnMetaType(), QMetaType::fromType<qsizetype>());
    // The kind of an item is written like its other properties.
    const QMetaObject& item = AbstractTimelineItem::staticMetaObject;
    EXPECT_TRUE(item.property(item.indexOfProperty("type")).isWritable());
    Event event(QStringLiteral("E"), 1);
    QSignalSpy typeChanges(&event, &AbstractTimelineItem::typeChanged);
    // Writing the kind changes what the item says about itself and notifies once. The object
    // remains an Event in C++, so code that needs a real pattern has to check the class and not
    // the type.
    EXPECT_TRUE(event.setProperty("type", QVariant::fromValue(TimelineItemType::PATTERN)));
    EXPECT_EQ(event.type(), TimelineItemType::PATTERN);
    EXPECT_EQ(typeChanges.count(), 1);

    // The ids a line remembers are no QML properties, and a pattern line offers QML no operation.
    const struct
    {
        const QMetaObject* meta;
        const char* name;
    } absentProperties[] = {
        {&EventLine::staticMetaObject, "baseEventOrderId"},
        {&PatternLine::staticMetaObject, "patternOrderId"},
        {&ReferenceEventLine::staticMetaObject, "patternId"},
        {&ReferenceEventLine::staticMetaObject, "baseEventId"},
        {&ReferenceEventLine::staticMetaObject, "referenceEventOrderId"},
    };
    for (const auto& p : absentProperties) {
        EXPECT_LT(p.meta->indexOfProperty(p.name), 0) << p.meta->className() << "." << p.name;
        const QByteArray signal = QByteArray(p.name) + "Changed()";
        EXPECT_GE(p.meta->indexOfSignal(signal), 0) << p.meta->className() << "::" << signal.constData();
    }
    // Plain C++ methods, used as such in the test of the lines above. Making one of them a slot or
    // an invokable would offer it to QML and fail here.
    for (const char* signature : {"createPatternInstanceAtTime(qlonglong)", "getPatternInstanceAtTime(qlonglong)",
                                  "deletePatternInstanceAtTime(qlonglong)", "addPatternInstance(QJsonObject)"}) {
        EXPECT_LT(PatternLine::staticMetaObject.indexOfMethod(signature), 0) << signature;
    }
}

// The signals and destruction slots that each effect and condition class declares, in their
// order (the editors' connections by index rely on it).
TEST(TimelineQml, EffectsAndConditionsDeclareTheirSignalsAndSlotsInOrder)
{
    // Members that a class declares itself, without inherited ones, in the order of declaration.
    // Adding an attribute means adding its signal and its destruction slot at the same place in
    // both lists.
    const struct
    {
        const QMetaObject* meta;
        QStringList signalNames;
        QStringList destructionSlots; // attribute names
    } rows[] = {
        {&Effect::staticMetaObject,
         {"typeChanged", "shortLabelChanged", "orderChanged", "inEditionModeChanged", "isValidChanged"},
         {"type", "shortLabel", "order", "inEditionMode", "isValid"}},
        {&IOPEffect::staticMetaObject,
         {"instanceChanged", "agentNameChanged", "ioChanged", "ioNameChanged", "ioValueTypeChanged", "valueChanged"},
         {"instance", "agentName", "io", "ioName", "ioValueType", "value"}},
        {&AgentOnOffEffect::staticMetaObject,
         {"instanceChanged", "agentNameChanged", "onChanged"},
         {"instance", "agentName", "on"}},
        {&MappingEffect::staticMetaObject,
         {"instanceChanged", "agentNameChanged", "inputChanged", "inputNameChanged", "otherInstanceChanged",
          "otherAgentNameChanged", "otherOutputChanged", "otherOutputNameChanged", "onChanged", "createMappingRequest"},
         {"instance", "agentName", "input", "inputName", "otherInstance", "otherAgentName", "otherOutput",
          "otherOutputName", "on"}},
        {&ServiceEffect::staticMetaObject,
         {"instanceChanged", "agentNameChanged", "systemViewServiceChanged", "serviceNameChanged"},
         {"instance", "agentName", "systemViewService", "serviceName"}},
        {&ServiceEffectArgument::staticMetaObject,
         {"argumentChanged", "argumentNameChanged", "valueChanged"},
         {"argument", "argumentName", "value"}},
        {&MappingEffectAgentSortFilter::staticMetaObject, {"instanceToFilterChanged"}, {"instanceToFilter"}},
        {&Condition::staticMetaObject,
         {"typeChanged", "shortLabelChanged", "orderChanged", "inEditionModeChanged", "isValidChanged"},
         {"type", "shortLabel", "order", "inEditionMode", "isValid"}},
        {&ValueCondition::staticMetaObject,
         {"instanceChanged", "agentNameChanged", "outputChanged", "outputNameChanged", "outputValueTypeChanged",
          "valueOperatorChanged", "valueChanged"},
         {"instance", "agentName", "output", "outputName", "outputValueType", "valueOperator", "value"}},
        {&AgentCondition::staticMetaObject,
         {"instanceChanged", "agentNameChanged", "shallBeStartedChanged"},
         {"instance", "agentName", "shallBeStarted"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.meta->className());
        QStringList signalNames;
        QStringList slotNames;
        for (int i = row.meta->methodOffset(); i < row.meta->methodCount(); ++i) {
            const QMetaMethod method = row.meta->method(i);
            if (method.methodType() == QMetaMethod::Signal) {
                // Every signal of the class is collected, also one that belongs to no attribute,
                // such as createMappingRequest, which therefore stands in the list of signals but
                // has no destruction slot.
                signalNames << QString::fromLatin1(method.name());
            } else if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private
                       && method.name().startsWith("_on") && method.name().endsWith("Destroyed")) {
                slotNames << QString::fromLatin1(method.methodSignature());
            }
        }
        // Joined into one text, so a difference in order, a missing name and an extra one all show
        // at once in the failure message.
        EXPECT_EQ(signalNames.join(' ').toStdString(), row.signalNames.join(' ').toStdString());
        QStringList expectedSlots;
        for (const QString& attribute : row.destructionSlots) {
            // The attribute name is used as it is, without a capital: "on" gives
            // "_ononDestroyed(QObject*)".
            expectedSlots << "_on" + attribute + "Destroyed(QObject*)";
        }
        EXPECT_EQ(slotNames.join(' ').toStdString(), expectedSlots.join(' ').toStdString());
    }
    // The argument forgets a service argument that goes, as the other pointers do.
    auto* classArgument = new ServiceArgument(QStringLiteral("a"), IOValueType::INTEGER, nullptr);
    ServiceEffectArgument argument(classArgument);
    QSignalSpy changes(&argument, &ServiceEffectArgument::argumentChanged);
    delete classArgument;
    EXPECT_EQ(argument.argument(), nullptr);
    EXPECT_EQ(changes.count(), 1);
}
