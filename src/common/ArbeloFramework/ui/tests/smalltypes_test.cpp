// The focus scope, the comma-tolerant validator and the throttle.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "arbeloframework_test_support.h"
#include "ui/quickitems/smallqmltypes.h"

// Drives three small QML helper types from C++ through their setters and counts the signals they
// emit. The focus scope gets positions and sizes in turn, the validator edits the text it is
// handed, and the throttle runs against real time. The throttle's steps build on each other, so
// their order matters: requests before completion, then a burst, then a request made from inside a
// trigger.
TEST(CustomFocusScope, AnnouncesMovesOnly)
{
    CustomFocusScope scope;
    QSignalSpy moved(&scope, &CustomFocusScope::positionChanged);
    const struct
    {
        QPointF position;
        QSizeF size;
        // A new size alone does not notify, and neither does a move of 1e-13, which is within
        // rounding of the old position.
        int notifications;
    } steps[] = {{{10, 0}, {0, 0}, 1}, {{10, 0}, {50, 40}, 0}, {{10 + 1e-13, 0}, {50, 40}, 0}, {{10, -3}, {50, 40}, 1}};
    for (const auto& step : steps) {
        moved.clear();
        scope.setPosition(step.position);
        scope.setSize(step.size);
        EXPECT_EQ(moved.size(), step.notifications) << step.position.x() << "," << step.position.y();
    }
}

TEST(CustomDoubleValidator, CommaAsDecimalMark)
{
    CustomDoubleValidator validator;
    // Fixes the dot as decimal mark, whatever the locale of the machine.
    validator.setLocale(QLocale::c());
    // Created after setLocale, so it counts only what the calls in the loop emit.
    QSignalSpy changed(&validator, &QValidator::changed);
    const struct
    {
        bool replace;
        const char* input;
        // The text after the call, as validate() edits its argument in place. Each comma is
        // replaced, so "3,5,1" becomes "3.5.1", which is no number.
        const char* after;
        QValidator::State state;
    } cases[] = {
        {true, "3,5", "3.5", QValidator::Acceptable},
        {true, "-1,25e3", "-1.25e3", QValidator::Acceptable},
        {true, "3,5,1", "3.5.1", QValidator::Invalid},
        {false, "3,5", "3,5", QValidator::Intermediate},
        {false, "3.5", "3.5", QValidator::Acceptable},
    };
    for (const auto& c : cases) {
        validator.setreplaceCommaByDot(c.replace);
        QString input = c.input;
        int position = input.size();
        EXPECT_EQ(validator.validate(input, position), c.state) << c.input;
        EXPECT_EQ(input, c.after);
    }
    EXPECT_EQ(changed.size(), 1); // switched off once
}

TEST(Throttle, AtMostOneTriggerPerWindow)
{
    Throttle throttle;
    QSignalSpy delay(&throttle, &Throttle::delayChanged);
    throttle.setdelay(-5);
    EXPECT_EQ(throttle.delay(), 0);
    throttle.setdelay(0);
    throttle.setdelay(150);
    // -5 is raised to 0 and counts as a change, the second 0 does not, 150 does: two signals.
    EXPECT_EQ(delay.size(), 2);

    QSignalSpy triggered(&throttle, &Throttle::triggered);
    // Before completion, requests collapse into one trigger at completion.
    throttle.throttle();
    throttle.throttle();
    EXPECT_EQ(triggered.size(), 0);
    throttle.componentComplete();
    EXPECT_EQ(triggered.size(), 1);
    // Longer than the window of 150 ms, so a trailing trigger left over from the two early
    // requests would show up here.
    QTest::qWait(200);
    EXPECT_EQ(triggered.size(), 1);

    // A burst: one at once, one when the window ends.
    triggered.clear();
    throttle.throttle();
    throttle.throttle();
    throttle.throttle();
    EXPECT_EQ(triggered.size(), 1);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return triggered.size() == 2; }, 3000));

    // A request right after a trailing trigger waits for a window of its own.
    QElapsedTimer clock;
    bool requested = false;
    QObject::connect(&throttle, &Throttle::triggered, [&] {
        // Without this flag each trigger would request the next one, and the count would never
        // settle at two.
        if (!requested) {
            requested = true;
            clock.start();
            throttle.throttle();
        }
    });
    triggered.clear();
    throttle.throttle(); // the timer of the burst has ended: a window of its own
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return triggered.size() == 2; }, 3000));
    // 10 ms below the window, since a timer may fire slightly early.
    EXPECT_GE(clock.elapsed(), 140);
    QTest::qWait(200);
    EXPECT_EQ(triggered.size(), 2);

    // No request, no trigger.
    Throttle idle;
    QSignalSpy idleTriggered(&idle, &Throttle::triggered);
    idle.componentComplete();
    EXPECT_EQ(idleTriggered.size(), 0);
}
