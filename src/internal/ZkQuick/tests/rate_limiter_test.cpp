/*
 * Feeds ZkDebounce and ZkThrottle with bursts, pauses and single changes and compares the whole
 * sequence of outputs with the expected one. Probe records each output through a signal
 * connection, starting with the one made at completion. Checks made right after an input see only
 * synchronous output, because the timers need the event loop, which qWait() and qWaitFor() run.
 * The final test drives the debouncer from QML bindings instead of setters.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

#include "misc/ZkDebounce.h"
#include "misc/ZkThrottle.h"

namespace {


// One probe serves both limiters because they share the same setters and signal. The lambda keeps
// this, so a probe has to stay where it was built.
template <typename T>
struct Probe {
    T limiter;
    QVariantList seen;
    explicit Probe(int delay, ZkUpdateBehavior::Value behavior)
    {
        limiter.setdelay(delay);
        limiter.setupdateBehavior(behavior);
        // Connected before completion, so the output of the initial 0 becomes the first entry of
        // seen.
        QObject::connect(&limiter, &T::outputValueChanged, &limiter, [this] { seen.append(limiter.outputValue()); });
        // Follows the order the QML engine uses: begin, set properties, complete. Every test with
        // a probe thus starts from an output of 0.
        limiter.classBegin();
        limiter.setinputValue(0);
        limiter.componentComplete();
    }
    // The event loop does not run between the values, so no timer can fire inside a burst.
    void burst(std::initializer_list<int> values)
    {
        for (int v : values) {
            limiter.setinputValue(v);
        }
    }
};

constexpr int DELAY = 60;
// For checks that depend on the spacing of changes: generous against a loaded machine.
constexpr int LONG_DELAY = 200;
// Well below LONG_DELAY: even two steps, 100 ms, fit into its 200 ms.
constexpr int STEP = 50;

} // namespace

TEST(Debounce, EdgesOfABurst)
{
    struct Case {
        ZkUpdateBehavior::Value behavior;
        QVariantList expected; // after completion (0) and the burst 1, 2, 3
    };
    // With both edges, 1 goes out at once, 2 is overwritten by 3, and 3 follows after 60 ms of
    // quiet. LEADING keeps just the first of these and TRAILING just the last.
    const Case cases[] = {
        {ZkUpdateBehavior::LEADING_AND_TRAILING, {0, 1, 3}},
        {ZkUpdateBehavior::LEADING, {0, 1}},
        {ZkUpdateBehavior::TRAILING, {0, 3}},
    };
    for (const Case& c : cases) {
        Probe<ZkDebounce> p(DELAY, c.behavior);
        p.burst({1, 2, 3});
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.seen == c.expected; }, 2000)) << c.behavior;
        // qWaitFor() returns as soon as the list matches; this extra wait catches a late output
        // that should not come.
        QTest::qWait(DELAY * 2); // and nothing more
        EXPECT_EQ(p.seen, c.expected) << c.behavior;
        EXPECT_EQ(p.limiter.outputValue(), c.expected.last()) << c.behavior;
    }
}

TEST(Debounce, IsolatedChangeAndQuietPeriod)
{
    Probe<ZkDebounce> p(DELAY, ZkUpdateBehavior::LEADING_AND_TRAILING);
    p.limiter.setinputValue(7);
    EXPECT_EQ(p.seen, (QVariantList{0, 7})); // at once
    QTest::qWait(DELAY * 2);
    // A lone change was already output on the leading edge, so the trailing edge has nothing new
    // to send.
    EXPECT_EQ(p.seen, (QVariantList{0, 7})); // nothing more at the end of the quiet period

    // Same value again: no signal at all.
    QSignalSpy inputSpy(&p.limiter, &ZkDebounce::inputValueChanged);
    p.limiter.setinputValue(7);
    EXPECT_EQ(inputSpy.count(), 0);

    // Each change restarts the quiet period.
    p.limiter.setdelay(LONG_DELAY);
    // 8 goes out at once, 9 comes about 50 ms later and 10 about 100 ms after that. No pause
    // reaches 200 ms, so 9 is never output and 10 is the fourth entry.
    p.limiter.setinputValue(8);
    QTest::qWait(STEP);
    p.limiter.setinputValue(9);
    QTest::qWait(STEP * 2);
    p.limiter.setinputValue(10);
    EXPECT_EQ(p.seen, (QVariantList{0, 7, 8}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.seen.size() == 4; }, 2000));
    EXPECT_EQ(p.seen.last(), 10);
}

TEST(Debounce, InputBeforeCompletionIsOnlyStored)
{
    // Built without Probe, since Probe completes its limiter in the constructor.
    ZkDebounce d;
    QSignalSpy out(&d, &ZkDebounce::outputValueChanged);
    QSignalSpy in(&d, &ZkDebounce::inputValueChanged);
    d.setinputValue("a");
    d.setinputValue("b");
    EXPECT_EQ(in.count(), 2);
    EXPECT_EQ(out.count(), 0);
    EXPECT_FALSE(d.outputValue().isValid());
    // Completion outputs the latest stored input, "b", in a single signal; "a" is lost.
    d.componentComplete();
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(d.outputValue(), "b");

    QSignalSpy delaySpy(&d, &ZkDebounce::delayChanged);
    // Negative delays are clamped to 0. The first call changes the delay to 0 and signals; -1
    // clamps to the same 0, so the count stays at 1.
    d.setdelay(-5);
    EXPECT_EQ(d.delay(), 0);
    d.setdelay(-1);
    EXPECT_EQ(delaySpy.count(), 1);
}

TEST(Throttle, SteadyStreamGetsOneOutputPerDelay)
{
    Probe<ZkThrottle> p(LONG_DELAY, ZkUpdateBehavior::LEADING_AND_TRAILING);
    // Completion counts as an output and opens a delay. Waiting it out makes 1 a leading edge.
    QTest::qWait(LONG_DELAY + 10);
    p.burst({1, 2, 3});
    EXPECT_EQ(p.seen, (QVariantList{0, 1})); // leading edge at once
    QTest::qWait(STEP);
    p.burst({4, 5}); // timer still running: not restarted
    // When the timer ends it sends the latest input: 2, 3 and 4 are skipped and 5 goes out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.seen.size() == 3; }, 2000));
    EXPECT_EQ(p.seen.last(), 5);
    // Right after a trailing output a change waits for the next timer end.
    p.limiter.setinputValue(6);
    EXPECT_EQ(p.seen.size(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.seen.size() == 4; }, 2000));
    EXPECT_EQ(p.seen.last(), 6);
}

TEST(Throttle, ChangeRightAfterCompletionWaits)
{
    struct Case {
        ZkUpdateBehavior::Value behavior;
        QVariantList expected;
    };
    const Case cases[] = {
        {ZkUpdateBehavior::LEADING_AND_TRAILING, {0, 1}},
        {ZkUpdateBehavior::TRAILING, {0, 1}},
        {ZkUpdateBehavior::LEADING, {0}}, // dropped, no timer runs
    };
    for (const Case& c : cases) {
        Probe<ZkThrottle> p(DELAY, c.behavior);
        // This comes straight after the 0 of completion, so it falls within the delay under each
        // behaviour.
        p.limiter.setinputValue(1);
        EXPECT_EQ(p.seen, QVariantList{0}) << c.behavior;
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.seen == c.expected; }, 2000)) << c.behavior;
        QTest::qWait(DELAY * 2);
        EXPECT_EQ(p.seen, c.expected) << c.behavior;
    }
}

TEST(Throttle, LeadingDropsChangesWithinTheDelay)
{
    Probe<ZkThrottle> p(DELAY, ZkUpdateBehavior::LEADING);
    QTest::qWait(DELAY + 10);
    // 1 is sent at once; 2 falls within the delay and is dropped for good, not kept for later.
    p.burst({1, 2});
    EXPECT_EQ(p.seen, (QVariantList{0, 1}));
    QTest::qWait(DELAY + 10);
    EXPECT_EQ(p.seen, (QVariantList{0, 1}));
    p.limiter.setinputValue(3);
    EXPECT_EQ(p.seen, (QVariantList{0, 1, 3}));
}

TEST(Throttle, ZeroDelayFiresOnTheNextLoopTurn)
{
    Probe<ZkThrottle> p(0, ZkUpdateBehavior::TRAILING);
    p.burst({1, 2});
    // Even a delay of 0 goes through the event loop, so 2 replaces 1 before anything is sent.
    EXPECT_EQ(p.seen, QVariantList{0});
    QCoreApplication::processEvents();
    QTest::qWait(5);
    EXPECT_EQ(p.seen, (QVariantList{0, 2}));
}

TEST(Throttle, DeclaredInQml)
{
    // A module name of its own keeps this test independent of the toolkit's registration.
    qmlRegisterType<ZkDebounce>("RateLimiterTest", 1, 0, "ZkDebounce");
    qmlRegisterType<ZkThrottle>("RateLimiterTest", 1, 0, "ZkThrottle");
    qmlRegisterSingletonType<ZkUpdateBehavior>("RateLimiterTest", 1, 0, "ZkUpdateBehavior", &ZkUpdateBehavior::qmlSingleton);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import RateLimiterTest
        ZkDebounce {
            property int source: 4
            property var last: outputValue
            inputValue: source
            delay: 30
            updateBehavior: ZkUpdateBehavior.TRAILING
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* debounce = qobject_cast<ZkDebounce*>(root.get());
    ASSERT_NE(debounce, nullptr);
    EXPECT_EQ(debounce->updateBehavior(), ZkUpdateBehavior::TRAILING);
    EXPECT_EQ(debounce->delay(), 30);
    EXPECT_EQ(root->property("last"), 4); // completion outputs the input
    // The change runs through the inputValue binding, but TRAILING holds it back, so last stays 4
    // until 30 ms have passed.
    root->setProperty("source", 5);
    EXPECT_EQ(root->property("last"), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("last") == 5; }, 1000));
}
