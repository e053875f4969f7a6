// The player: its clock, pause, move and refusals, and a timeline played against agents on the
// loopback device of the test's own network namespace.
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QThread>
#include <cmath>

#include <gtest/gtest.h>

#include <atomic>

#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/systemdocumenthandler.h"
#include "eventstimeline/eventstimeline.h"
#include "network_test_support.h"
#include "undoredo/tests/documentedits_test_support.h"
#include "undoredo/undoredo.h"

using ArbeloFrameworkTest::waitUntil;

namespace {

class TimePlayerTest : public NetworkTest::LoopbackEditorTest
{
protected:
    void SetUp() override
    {
        handler->clearCurrentDocument();
        UndoRedo::instance()->clear();
        handler->setdocument(handler->createEmptySystemDocument());
        view = handler->currentSystemView();
        registry->clear();
        registry->createDefaultTimelineIfNeeded();
        timeline = registry->timelines().first();
        LoopbackEditorTest::SetUp();
    }

    void TearDown() override
    {
        registry->stopTimer();
        registry->clear();
        agents.clear();
        LoopbackEditorTest::TearDown();
        handler->clearCurrentDocument();
        UndoRedo::instance()->clear();
    }

    // An agent of the library's command peer, once the document shows it as a running instance.
    SystemViewClassInstance* startAgent(const QString& name)
    {
        agents.push_back(std::make_unique<NetworkTest::AgentPeer>(name, s_port));
        const QString uuid = agents.back()->uuid();
        EXPECT_FALSE(uuid.isEmpty()) << agents.back()->dump();
        waitUntil([&] { return view->getClassInstanceFromAgentUuid(uuid) != nullptr; }, 15000);
        SystemViewClassInstance* instance = view->getClassInstanceFromAgentUuid(uuid);
        EXPECT_TRUE(instance && instance->agentIsRunning());
        return instance;
    }

    // A new event with one instance at `time` on the timeline.
    Event* eventAt(qint64 time)
    {
        const qint64 id = registry->doCreateEvent(QStringLiteral("e%1").arg(time));
        registry->doAddEventInstance(timeline->orderId(), id, time);
        return registry->getEvent(id);
    }

    EventInstance* instanceOf(Event* event) const { return timeline->getEventLine(event)->instancesList().first(); }

    EventExecutionState::Value state(Event* event) const
    {
        const QList<EventExecution*> executions = instanceOf(event)->executions();
        return executions.isEmpty() ? EventExecutionState::Value(-1) : executions.first()->state();
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    EventsTimeline* registry = EventsTimeline::instance();
    TimeManager* player = EventsTimeline::instance()->timeManager();
    SystemView* view = nullptr;
    Timeline* timeline = nullptr;
    std::vector<std::unique_ptr<NetworkTest::AgentPeer>> agents;
};

} // namespace

TEST_F(TimePlayerTest, ClockPauseMoveAndRefusals)
{
    Event* early = eventAt(4999);
    Event* onTime = eventAt(5000);
    eventAt(100000); // planned, not due in this test
    // Moving the clock while stopped: the run starts there and plans what can still run.
    registry->setClockTo(5000);
    EXPECT_EQ(player->clockLabel(), "00:05.000");
    registry->startTimer(timeline);
    EXPECT_TRUE(registry->timerRunning());
    EXPECT_TRUE(instanceOf(early)->executions().isEmpty());
    EXPECT_EQ(instanceOf(onTime)->executions().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return player->clock() >= 5100; }));
    EXPECT_TRUE(waitUntil([&] { return state(onTime) == EventExecutionState::EXECUTED; }));

    // A second start is refused: the plan does not change under the player.
    EXPECT_EQ(player->entityCount(), 1);
    registry->startTimer(timeline);
    EXPECT_EQ(player->entityCount(), 1);
    // Moving while playing is refused.
    registry->setClockTo(100);
    EXPECT_TRUE(player->running());
    EXPECT_GE(player->clock(), 5000);

    // Pause: the clock stops; resuming goes on from where it stopped.
    registry->pauseTimer();
    EXPECT_TRUE(player->paused());
    const qint64 pausedAt = player->clock();
    QTest::qWait(150);
    EXPECT_LE(player->clock(), pausedAt + 10);
    registry->pauseTimer();
    EXPECT_FALSE(player->paused());
    ASSERT_TRUE(waitUntil([&] { return player->clock() > pausedAt + 30; }));
    EXPECT_LT(player->clock(), pausedAt + 2000);
    // A start while paused resumes the run without planning it again (every execution would be
    // planned a second time).
    registry->pauseTimer();
    registry->startTimer(timeline);
    EXPECT_FALSE(player->paused());
    EXPECT_EQ(player->entityCount(), 1);

    registry->pauseTimer();
    registry->setClockTo(1000);
    EXPECT_FALSE(player->running());
    EXPECT_EQ(player->clock(), 1000);
    registry->stopTimer();
    EXPECT_EQ(player->clock(), 0);
    EXPECT_EQ(player->clockLabel(), "00:00.000");
    EXPECT_FALSE(registry->timerRunning());
}

TEST_F(TimePlayerTest, PermanentRepeatsAndRunNow)
{
    Event* permanent = eventAt(0);
    permanent->triggering()->settemporality(Temporality::PERMANENT);
    permanent->triggering()->setrepeat(true);
    permanent->triggering()->setrepeatInterval(0);
    QSignalSpy runs(permanent, &Event::justRan);
    registry->startTimer(timeline);
    // One run per tick; the player frees what it ran, so its plan stays one entity long.
    ASSERT_TRUE(waitUntil([&] { return runs.count() >= 20; }));
    EXPECT_LE(player->entityCount(), 1);
    EXPECT_GE(instanceOf(permanent)->executions().size(), 20);

    Event* byHand = registry->getEvent(registry->doCreateEvent("byHand"));
    QSignalSpy handRuns(byHand, &Event::justRan);
    registry->runEventNow(byHand);
    EXPECT_EQ(handRuns.count(), 1);
    EXPECT_EQ(byHand->freeExecutions().size(), 1);
    registry->stopTimer();
    registry->runEventNow(byHand);
    EXPECT_EQ(byHand->freeExecutions().size(), 1);
}

// Undo and redo of a timeline edit end a run first (it would go on with what it planned, not
// with what the step made); a paused run too. While stopped, a step leaves a moved clock alone.
TEST_F(TimePlayerTest, TimelineStepsEndARunFirst)
{
    Event* event = eventAt(100000);
    UndoRedo* stack = UndoRedo::instance();
    registry->renameEvent(event, "renamed");
    registry->startTimer(timeline);
    ASSERT_TRUE(player->running());
    stack->undo();
    EXPECT_FALSE(player->running());
    EXPECT_FALSE(registry->timerRunning());
    EXPECT_EQ(event->name(), "e100000");
    registry->startTimer(timeline);
    registry->pauseTimer();
    stack->redo();
    EXPECT_FALSE(player->running());
    EXPECT_EQ(event->name(), "renamed");
    // An edit made while a run exists (the view refuses them; other callers may not).
    registry->startTimer(timeline);
    registry->renameEvent(event, "again");
    EXPECT_FALSE(player->running());
    EXPECT_EQ(event->name(), "again");

    registry->setClockTo(5000);
    stack->undo();
    EXPECT_EQ(player->clock(), 5000);
    EXPECT_EQ(event->name(), "renamed");

    // Closing the document clears the timeline: the run ends before its model goes.
    registry->startTimer(timeline);
    registry->clear();
    EXPECT_FALSE(player->running());
    EXPECT_FALSE(registry->timerRunning());
}

// What a start plans from a moved clock (a duration while its end is not passed), and the end
// of a day: the run stops by itself and its clock returns to 0.
TEST_F(TimePlayerTest, PlansFromAMovedClockAndEndsAfterADay)
{
    registry->startTimer(nullptr);
    EXPECT_FALSE(player->running());
    Event* event = eventAt(1000);
    event->triggering()->settemporality(Temporality::DURATION);
    event->triggering()->setduration(3000);
    for (qint64 clock : {4000, 4001}) {
        registry->setClockTo(clock);
        registry->startTimer(timeline);
        EXPECT_EQ(instanceOf(event)->executions().size(), clock == 4000 ? 1 : 0) << clock;
        registry->pauseTimer();
    }
    registry->stopTimer();
    registry->setClockTo(TimeManager::END_OF_RUN_MS - 50);
    registry->startTimer(timeline);
    EXPECT_TRUE(player->running());
    ASSERT_TRUE(waitUntil([&] { return !player->running(); }, 5000));
    EXPECT_EQ(player->clock(), 0);
    EXPECT_FALSE(registry->timerRunning());
}

// Times and durations at the ends of their range, as a document the editor never wrote may hold
// them: planned and played without harm, the clock going on.
TEST_F(TimePlayerTest, TimesAtTheEndsOfTheirRangePlay)
{
    QList<JsonDocumentError> errors;
    registry->loadFrom(DocumentEditsTest::object(R"({
        "events":[{"name":"long","orderId":1,"triggering":{"temporality":"DURATION","duration":9223372036854775807,
                   "random":true,"randomMin":-9223372036854775807,"randomMax":9223372036854775807,"repeat":true,
                   "repeatInterval":1}},
                  {"name":"wide","orderId":2,"triggering":{"temporality":"PERMANENT","random":true,
                   "randomMin":-4611686018427387904,"randomMax":4611686018427387904,"repeat":true,"repeatInterval":-1}},
                  {"name":"far","orderId":3,"triggering":{"temporality":"DURATION","duration":4611686018427387904,
                   "repeat":true,"repeatInterval":4611686018427387904}}],
        "patterns":[{"name":"p","orderId":4,"masterPattern":[{"refId":7,"startTime":5},{"refId":2,"startTime":4611686018427387904}]}],
        "timelines":[{"name":"t","order":0,"eventInstances":[{"refId":1,"startTime":4611686018427387904},
                      {"refId":2,"startTime":-4611686018427387904},{"refId":3,"startTime":4611686018427387904}],
                      "patternInstances":[{"refId":4,"startTime":-1,"eventInstances":[{"refId":2,"startTime":4611686018427387904}]}]}]})"),
                       errors);
    registry->bindAllReferences();
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    registry->startTimer(registry->timelines().first());
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(waitUntil([&] { return player->clock() >= 100; }));
    registry->stopTimer();
    EXPECT_FALSE(player->running());
}

// A run plans at most the player's limit of entities, however many executions its instances
// would have (here two instances each repeating for a day by the millisecond).
TEST_F(TimePlayerTest, ARunPlansNoMoreThanItsLimit)
{
    for (qint64 start : {0, 1000}) {
        Triggering* triggering = eventAt(start)->triggering();
        triggering->settemporality(Temporality::DURATION);
        triggering->setduration(86400000);
        triggering->setrepeat(true);
        triggering->setrepeatInterval(1);
    }
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    registry->startTimer(timeline);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_LE(player->entityCount(), TimeManager::MAX_ENTITIES);
    qsizetype executions = 0;
    for (Event* event : registry->events())
        executions += instanceOf(event)->executions().size();
    EXPECT_EQ(executions, TimeManager::MAX_ENTITIES);
    registry->stopTimer();
}

// A tick held up (here 65 ms, as a loaded machine may) does not leave a 10 ms repetition behind:
// the runs it missed come in the late tick, and the ticks keep their deadlines.
TEST_F(TimePlayerTest, ALateTickCatchesUpAndKeepsTheTicksOnTheirDeadlines)
{
    Event* permanent = eventAt(0);
    permanent->triggering()->settemporality(Temporality::PERMANENT);
    permanent->triggering()->setrepeat(true);
    permanent->triggering()->setrepeatInterval(10);
    std::atomic<int> ticks{0};
    std::atomic<qint64> latenessAfterHold{-1};
    player->tickObserver = [&](qint64 latenessUs) {
        const int tick = ++ticks;
        if (tick == 5) {
            QThread::msleep(65);
        } else if (tick == 7) {
            latenessAfterHold = latenessUs;
        }
    };
    const auto executed = [&] {
        QList<qint64> times;
        for (EventExecution* execution : instanceOf(permanent)->executions()) {
            if (execution->state() == EventExecutionState::EXECUTED) {
                times << execution->time();
            }
        }
        return times;
    };
    registry->startTimer(timeline);
    // Every 10 ms ran, none left behind: the runs reach the clock.
    EXPECT_TRUE(waitUntil([&] { return player->clock() >= 300 && executed().size() * 10 >= player->clock() - 20; }))
        << "clock " << player->clock() << ", runs " << executed().size();
    const QList<qint64> times = executed();
    registry->stopTimer();
    player->tickObserver = nullptr;
    for (qsizetype i = 0; i < times.size(); ++i) {
        EXPECT_EQ(times.at(i), 10 * i);
    }
    // The tick after the held one came on its own deadline again (not 65 ms behind it).
    EXPECT_GE(latenessAfterHold.load(), 0);
    EXPECT_LT(latenessAfterHold.load(), 50000);
}

TEST_F(TimePlayerTest, ATimelinePlaysAgainstAgents)
{
    connectEditor();
    SystemViewClassInstance* alpha = startAgent("alpha");
    SystemViewClassInstance* beta = startAgent("beta");
    ASSERT_TRUE(alpha && beta);
    NetworkTest::AgentPeer& alphaPeer = *agents.at(0);
    NetworkTest::AgentPeer& betaPeer = *agents.at(1);

    // 50 ms: 42 into alpha.in. 100 ms: a mapping beta.out -> alpha.in. 300 ms: the mapping goes.
    // 400 ms: an event whose condition fails. 500 ms: beta stops.
    Event* write = eventAt(50);
    write->addIOPEffect(alpha, alpha->getIO(SystemViewIOSubType::INPUT, "in", false), 42);
    Event* map = eventAt(100);
    map->addMappingEffect(alpha, alpha->getIO(SystemViewIOSubType::INPUT, "in", false), beta,
                          beta->getIO(SystemViewIOSubType::OUTPUT, "out", false), true);
    Event* unmap = eventAt(300);
    unmap->addMappingEffect(alpha, alpha->getIO(SystemViewIOSubType::INPUT, "in", false), beta,
                            beta->getIO(SystemViewIOSubType::OUTPUT, "out", false), false);
    Event* refused = eventAt(400);
    refused->addValueCondition(beta, beta->getIO(SystemViewIOSubType::OUTPUT, "out", false), Operator::GREATER, 1000);
    refused->addIOPEffect(alpha, alpha->getIO(SystemViewIOSubType::INPUT, "in", false), 7);
    Event* stop = eventAt(500);
    stop->addAgentOnOffEffect(beta, false);

    QElapsedTimer elapsed;
    elapsed.start();
    registry->startTimer(timeline);
    ASSERT_TRUE(alphaPeer.waitLine("^INPUT in 42$")) << alphaPeer.dump();
    EXPECT_GE(elapsed.elapsed(), 45);
    EXPECT_TRUE(waitUntil([&] { return view->getLink(beta, beta->getIO(SystemViewIOSubType::OUTPUT, "out", false),
                                                     alpha, alpha->getIO(SystemViewIOSubType::INPUT, "in", false)); }));
    EXPECT_TRUE(waitUntil([&] { return !view->getLink(beta, beta->getIO(SystemViewIOSubType::OUTPUT, "out", false),
                                                      alpha, alpha->getIO(SystemViewIOSubType::INPUT, "in", false)); }));
    EXPECT_TRUE(waitUntil([&] { return state(refused) == EventExecutionState::NOT_EXECUTED; }));
    EXPECT_EQ(alphaPeer.count("^INPUT in 7$"), 0);
    EXPECT_TRUE(waitUntil([&] { return !beta->agentIsRunning(); }, 15000)) << betaPeer.dump();
    EXPECT_EQ(state(write), EventExecutionState::EXECUTED);
    EXPECT_TRUE(alpha->agentIsRunning());
}

// A typed service call: the player calls "ping" (one integer) of an agent of the library's
// publication peer with the value the effect holds, converted by the argument's declared type. A
// value that is no integer ("-", a fraction, nothing) is not sent as 0: the call is not made.
TEST_F(TimePlayerTest, AServiceIsCalledWithItsTypedArguments)
{
    connectEditor();
    NetworkTest::PeerProgram peer(PUBLICATION_PEER_PATH, {"gamma", "lo", std::to_string(s_port)});
    const QString uuid = peer.waitReady();
    ASSERT_FALSE(uuid.isEmpty()) << peer.dump();
    SystemViewService* ping = nullptr;
    SystemViewClassInstance* gamma = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        gamma = view->getClassInstanceFromAgentUuid(uuid);
        ping = gamma ? gamma->getSystemViewService(QStringLiteral("ping")) : nullptr;
        return ping && ping->service() && !ping->service()->argumentsList().isEmpty();
    }, 15000)) << peer.dump();

    const struct {
        qint64 at;
        QVariant value;
    } calls[] = {
        {30, QStringLiteral("-")}, {40, QStringLiteral("4.5")}, {50, QVariant()}, {60, std::nan("")},
        {70, QStringLiteral("41")}, // text, as an editor field gives it: sent as an integer
    };
    QList<Event*> events;
    for (const auto& c : calls) {
        Event* call = eventAt(c.at);
        auto* value = new ServiceEffectArgument(ping->service()->argumentsList().first());
        value->setvalue(c.value);
        call->addServiceEffect(gamma, ping, {value});
        ASSERT_TRUE(call->effects().first()->isValid());
        events << call;
    }
    registry->startTimer(timeline);
    EXPECT_TRUE(waitUntil([&] { return peer.count("^SERVICE gamma ping [^ ]+ 41$") > 0; })) << peer.dump();
    for (Event* call : events)
        EXPECT_TRUE(waitUntil([&] { return state(call) == EventExecutionState::EXECUTED; }));
    EXPECT_EQ(peer.count("^SERVICE gamma ping "), 1) << peer.dump();
    peer.writeLine("exit");
    peer.waitExit();
}

// The schedule by hand: entities go in at their place in time order, the player keeps each one
// once however often it is scheduled, and removing or clearing acts on the schedule and the held
// entities as each operation says.
TEST_F(TimePlayerTest, EntitiesAddedAndRemovedByHand)
{
    EventInstance* instance = instanceOf(eventAt(0));
    // Entities that the player may take over (it deletes them when it clears them).
    const auto entity = [instance](qint64 time) {
        auto* made = new TimeManagerEntity;
        made->instance = instance;
        made->time = time;
        return made;
    };
    struct Case
    {
        const char* name;
        std::function<void()> operations;
        QList<qint64> schedule;
        int stored;
    };
    const Case cases[] = {
        {"kept in time order", [&] { for (qint64 t : {300, 100, 200, 100}) player->addEntity(entity(t)); },
         {100, 100, 200, 300}, 4},
        {"the same entity twice: scheduled twice, held once",
         [&] { auto* e = entity(50); player->addEntity(e); player->addEntity(e); }, {50, 50}, 1},
        {"removing takes the first occurrence only",
         [&] { auto* e = entity(50); player->addEntity(e); player->addEntity(e); player->removeEntity(e); },
         {50}, 1},
        {"a removed entity stays held",
         [&] { auto* e = entity(70); player->addEntity(entity(10)); player->addEntity(e); player->removeEntity(e); },
         {10}, 2},
        {"removing an entity never added changes nothing",
         [&] { player->addEntity(entity(10)); TimeManagerEntity stranger{{}, -1, 10, instance, 0}; player->removeEntity(&stranger); },
         {10}, 1},
        {"no entity: refused", [&] { player->addEntity(nullptr); player->removeEntity(nullptr); }, {}, 0},
        {"an entity without instance is held, not scheduled",
         [&] { auto* e = entity(10); e->instance = nullptr; player->addEntity(e); }, {}, 1},
        {"clearing deletes all", [&] { player->addEntity(entity(10)); player->addEntity(entity(20)); player->clearEntities(); },
         {}, 0},
        {"clearing between two times: the first included, the last not",
         [&] {
             for (qint64 t : {99, 100, 200, 300}) player->addEntity(entity(t));
             player->_clearEntitesBetween(100, 300);
             player->_clearEntitesBetween(300, 100); // an empty span
         },
         {99, 300}, 2},
        {"an entity's time changed by hand takes its place at the next sort",
         [&] {
             player->addEntity(entity(100));
             auto* e = entity(200);
             player->addEntity(e);
             e->time = 50;
             EXPECT_EQ(player->scheduledTimes(), QList<qint64>({100, 200}));
             player->sortEntities();
         },
         {50, 100}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->reset();
        c.operations();
        EXPECT_EQ(player->scheduledTimes(), c.schedule);
        EXPECT_EQ(player->storedEntityCount(), c.stored);
    }

    // A run: the hand-made entity runs on time; while the run exists the schedule stays the
    // player thread's (the player still takes over what it is handed), and a stop clears it all.
    player->reset();
    QSignalSpy runs(instance->baseEvent(), &Event::justRan);
    player->addEntity(entity(30));
    player->addEntity(entity(5000));
    player->start();
    ASSERT_TRUE(waitUntil([&] { return runs.count() == 1; }));
    EXPECT_EQ(player->scheduledTimes(), QList<qint64>{5000});
    player->addEntity(entity(60));
    player->_clearEntitesBetween(0, 10000);
    player->clearEntities();
    player->sortEntities();
    EXPECT_EQ(player->scheduledTimes(), QList<qint64>{5000});
    EXPECT_EQ(player->storedEntityCount(), 3);
    player->stop();
    EXPECT_TRUE(player->scheduledTimes().isEmpty());
    EXPECT_EQ(player->storedEntityCount(), 0);
    EXPECT_EQ(runs.count(), 1);
}

// A run's reports reach the GUI thread queued: one its player posted just before a stop is
// delivered after it, maybe after a new plan. It never marks the instance of that new plan.
TEST_F(TimePlayerTest, AReportOfAStoppedRunNeverMarksTheNextPlan)
{
    Event* first = eventAt(0);
    Event* second = eventAt(0);
    EventInstance* played = instanceOf(first);
    EventInstance* next = instanceOf(second);
    played->addExecutionAtTime(0);
    QSignalSpy secondRan(second, &Event::justRan);
    player->plan({played});
    player->start();
    // The run's first tick plays the entity and queues its report; this thread takes no event
    // meanwhile.
    QThread::msleep(300);
    player->stop();
    next->addExecutionAtTime(0);
    player->plan({next});
    QCoreApplication::processEvents();
    QTest::qWait(50);
    EXPECT_EQ(secondRan.count(), 0);
    EXPECT_NE(state(second), EventExecutionState::EXECUTED);
    player->clearEntities();
}
