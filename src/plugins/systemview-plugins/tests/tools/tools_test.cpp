// The counter, timer, branch, start and end, event and script tools driven through their IOs and
// operations: what they write, what they save, and which edits make one undo step each.
#include <QFile>
#include <QJsonArray>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTest>

#include "global/outsideresources.h"
#include "Branch/branchcontroller.h"
#include "Counter/countercontroller.h"
#include "EndSimu/endsimucontroller.h"
#include "EventTool/eventcontroller.h"
#include "Omb/ombinstancecontroller.h"
#include "StartSimu/startsimucontroller.h"
#include "Timer/timercontroller.h"
#include "document/system/library.h"
#include "document/system/script.h"
#include "eventstimeline/event.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/pattern.h"
#include "global/networkconfiguration.h"
#include "toolcommon.h"
#include "toolplugins_support.h"

using namespace ToolTest;

namespace ToolTest {
// Returns the first static plug-in instance that casts to Plugin, so the test binary must link the
// plug-in statically. The body is only compiled where a test names a concrete Plugin, which is why
// the plug-in headers can come after it.
template<typename Plugin>
Plugin* toolPlugin()
{
    for (QObject* object : QPluginLoader::staticInstances())
        if (auto* plugin = qobject_cast<Plugin*>(object))
            return plugin;
    // ADD_FAILURE marks the test failed without leaving the function. An ASSERT could not be used
    // here, as it returns nothing and this function returns a pointer. Tests check the controller
    // that place() gives them.
    ADD_FAILURE() << "no static plug-in " << Plugin::staticMetaObject.className();
    return nullptr;
}
} // namespace ToolTest

#include "Branch/branch_plugin.h"
#include "Counter/counter_plugin.h"
#include "EndSimu/endsimu_plugin.h"
#include "EventTool/eventTool_plugin.h"
#include "Omb/omb_plugin.h"
#include "StartSimu/startsimu_plugin.h"
#include "Timer/timer_plugin.h"

using Tools = ToolFixture;

// Impulsions counted against a total: the counts seen after each impulsion and the impulsions on
// "output".
// What values name outside themselves is taken out of the text the views render; text naming
// nothing, inline images and plain text are kept as they came.
TEST(ToolTexts, OutsideReferencesAreLeftOut)
{
    // A data: picture carries its own bytes and so names nothing outside the text. The row that
    // uses it must come back character for character.
    const QString inlinePicture = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
    const struct
    {
        // The format decides how the text is read: the same kind of img tag is plain characters
        // under PlainText and stays, while under RichText or AutoText it is markup and goes.
        Qt::TextFormat format;
        QString text;
        // True asks for the very same string back. For rewritten rows only a fragment and the
        // absence of the outside names are checked, so the layout of the rewritten markup is free.
        bool unchanged;
        const char* kept; // a text the result still holds
    } cases[] = {
        {Qt::PlainText, QStringLiteral("<img src=\"http://127.0.0.1/a.png\">"), true, "<img"},
        {Qt::AutoText, QStringLiteral("no markup at all: src and background"), true, "src and"},
        {Qt::RichText, QStringLiteral("<p>a <b>b</b></p>"), true, "<b>"},
        {Qt::RichText, QStringLiteral("<p>before<img src=\"%1\">after</p>").arg(inlinePicture), true, "data:"},
        {Qt::RichText, QStringLiteral("<p>before<img src=\"https://127.0.0.1/a.png\">after</p>"), false, "beforeafter"},
        {Qt::AutoText, QStringLiteral("<p>x<img src=\"file:///etc/a.png\">y</p>"), false, "xy"},
        {Qt::RichText, QStringLiteral("<p style=\"background-image:url(http://127.0.0.1/b.png)\">z</p>"), false, "z"},
        {Qt::RichText, QStringLiteral("<body background=\"http://127.0.0.1/c.png\">w</body>"), false, "w"},
        {Qt::RichText, QStringLiteral("<table><tr><td background=\"http://127.0.0.1/d.png\">cell</td></tr></table>"),
         false, "cell"},
        {Qt::MarkdownText, QStringLiteral("# Head\n\n![p](http://127.0.0.1/e.png) tail\n"), false, "tail"},
        {Qt::MarkdownText, QStringLiteral("plain *markdown*\n"), true, "*markdown*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString shown = OutsideResources::withoutOutsideResources(c.text, c.format);
        // Checked both ways: a row that should be rewritten fails if it comes back untouched, and
        // a row that should be kept fails on the smallest difference.
        EXPECT_EQ(shown == c.text, c.unchanged) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(c.kept))) << shown.toStdString();
        if (!c.unchanged) {
            // Only for rewritten rows, because the plain text row rightly keeps the host it spells
            // out.
            for (const char* outside : {"127.0.0.1", "file:"})
                EXPECT_FALSE(shown.contains(QLatin1String(outside))) << shown.toStdString();
        }
    }
    // A lone "<" that opens no tag comes back as it is, while text that would be taken for a tag
    // has its "<" escaped, so that a view shows the characters instead of rendering them.
    EXPECT_EQ(ToolCommon::asShownCharacters(QStringLiteral("a < b")), QStringLiteral("a < b"));
    const QString escaped = ToolCommon::asShownCharacters(QStringLiteral("<img src=\"http://127.0.0.1/a.png\">"));
    EXPECT_TRUE(escaped.contains(QLatin1String("&lt;img"))) << escaped.toStdString();
}

// The count stays at the total until the next impulsion, which starts again at 1. With total 3 and
// five impulsions the counts are 1, 2, 3, 1, 2, and the output is written once, on the third.
TEST_F(Tools, CounterCountsCyclesAndSavesItsTotal)
{
    const struct
    {
        int total;
        int impulsions;
        QList<int> counts;
        int outputs;
    } rows[] = {
        {3, 5, {1, 2, 3, 1, 2}, 1},
        {1, 3, {1, 1, 1}, 3},
        {2, 4, {1, 2, 1, 2}, 2},
    };
    // Each row places its own counter and probe, so the count and the received impulsions start
    // from nothing.
    for (const auto& row : rows) {
        CounterController* counter = place<CounterController>(toolPlugin<CounterPlugin>());
        ASSERT_TRUE(counter);
        // The local variable hides the fixture's probe() from its own initialiser on, hence the
        // explicit this.
        ProbeController* probe = this->probe(IOValueType::IMPULSION);
        link(counter, counter->output(), probe, probe->in);
        counter->updateTotal(row.total);
        QList<int> counts;
        for (int k = 0; k < row.impulsions; ++k) {
            counter->input()->write();
            // Read straight after the write with no event loop in between: the counter has to
            // handle an impulsion synchronously.
            counts << counter->counterCurrentValue();
        }
        EXPECT_EQ(counts, row.counts) << row.total;
        EXPECT_EQ(probe->received.size(), row.outputs) << row.total;
    }
}

TEST_F(Tools, CounterTotalEditsAndInputs)
{
    CounterController* counter = place<CounterController>(toolPlugin<CounterPlugin>());
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->counterFinalValue(), 1);
    EXPECT_EQ(counter->instanceSize(), QSizeF(138, 94));
    UndoRedo* stack = UndoRedo::instance();
    // The undo stack is shared, so the tests compare against the count found here and never
    // against a fixed number.
    const int before = stack->count();
    counter->updateTotal(5);
    EXPECT_EQ(stack->count(), before + 1) << "an edit of the total is one undo step";
    counter->updateTotal(5);
    EXPECT_EQ(stack->count(), before + 1) << "the same total again is no step";
    for (int k = 0; k < 4; ++k)
        counter->input()->write();
    // The total goes from 5 back to 1 while the count is 4, so a count above the total is a state
    // the counter must accept.
    stack->undo();
    EXPECT_EQ(counter->counterFinalValue(), 1);
    EXPECT_EQ(counter->counterCurrentValue(), 4) << "undo leaves the count";
    // Puts the total back to 5, so that the first row below, which ends at 1, is a real change and
    // makes a step.
    stack->redo();
    // Totals arriving on the input: clamped, kept in the data, one undo step per change.
    const struct
    {
        QVariant value;
        // Starting from 5, the totals go 1, 1, 1, 7, 7, 1, so only the first, fourth and last rows
        // add a step. A number too large for an int falls back to 1 and is not cut to the largest
        // int.
        int total;
    } writes[] = {{0, 1}, {-4, 1}, {QStringLiteral("abc"), 1}, {7, 7}, {7, 7}, {2147483647LL * 4, 1}};
    for (const auto& write : writes) {
        const int steps = stack->count();
        const int before = counter->counterFinalValue();
        counter->total()->write(write.value);
        EXPECT_EQ(counter->counterFinalValue(), write.total) << write.value.toString().toStdString();
        // The saved data has to follow each write, including those that leave the total as it was.
        EXPECT_EQ(counter->instance()->data().value(QStringLiteral("total")).toInt(), write.total);
        EXPECT_EQ(stack->count(), steps + (before != write.total ? 1 : 0)) << write.value.toString().toStdString();
    }
    // The last change undone gives the total before it back.
    stack->undo();
    EXPECT_EQ(counter->counterFinalValue(), 7);
    stack->redo();
    EXPECT_EQ(counter->counterFinalValue(), 1);
    // Count 5, total lowered to 3: the next impulsion restarts at 1 without output.
    counter->updateTotal(9);
    // Starts from whatever count the steps above left, so the loop ends at 5 without relying on
    // that number.
    for (int k = counter->counterCurrentValue(); k < 5; ++k)
        counter->input()->write();
    counter->updateTotal(3);
    counter->input()->write();
    EXPECT_EQ(counter->counterCurrentValue(), 1);
    // The count is 1 here: the first reset changes it and signals, the second finds nothing to
    // change and must stay silent.
    QSignalSpy changed(counter, &CounterController::counterCurrentValueChanged);
    counter->resetCounter();
    counter->resetCounter();
    EXPECT_EQ(changed.count(), 1);
    // Data read from documents.
    const struct
    {
        // The rows are applied in turn to one counter, so their order matters. An empty object
        // gives the default 1, while an object with other keys but no total keeps the 12 of the
        // row before. A fraction, a negative number or a string gives 1.
        QJsonObject data;
        int total;
    } loads[] = {{{}, 1}, {{{"total", 12}}, 12}, {{{"other", 3}}, 12}, {{{"total", 2.5}}, 1}, {{{"total", -3}}, 1},
                 {{{"total", "9"}}, 1}};
    for (const auto& load : loads) {
        counter->updateFromData(load.data, false);
        EXPECT_EQ(counter->counterFinalValue(), load.total) << QJsonDocument(load.data).toJson().toStdString();
    }
    // Folding the tool changes its height from 94 to 50.
    counter->saveIsExpanded(false, SavePropertyMode::NOT_UNDOABLE_NOTIFY);
    EXPECT_EQ(counter->instanceHeight(), 50);
}

// An IO taken away from the timer or the counter is forgotten at once: its property reads null and
// its change is told, by the controller's handler of that IO's destruction.
TEST_F(Tools, ADestroyedIOIsForgottenAndTold)
{
    // Each row has a tool of its own, since the test takes an IO away from it and leaves it
    // incomplete.
    const struct
    {
        SystemViewToolInstanceController* controller;
        const char* property;
        // The handler is looked up by its exact signature in the meta-object, so renaming the slot
        // or changing its arguments fails the test even if the behaviour stays the same.
        const char* handler;
    } cases[] = {
        {place<TimerController>(toolPlugin<TimerPlugin>()), "startInput", "_onstartInputDestroyed()"},
        {place<TimerController>(toolPlugin<TimerPlugin>()), "stopInput", "_onstopInputDestroyed()"},
        {place<TimerController>(toolPlugin<TimerPlugin>()), "duration", "_ondurationDestroyed()"},
        {place<TimerController>(toolPlugin<TimerPlugin>()), "repeater", "_onrepeaterDestroyed()"},
        {place<TimerController>(toolPlugin<TimerPlugin>()), "output", "_onoutputDestroyed()"},
        {place<CounterController>(toolPlugin<CounterPlugin>()), "input", "_oninputDestroyed()"},
        {place<CounterController>(toolPlugin<CounterPlugin>()), "total", "_ontotalDestroyed()"},
        {place<CounterController>(toolPlugin<CounterPlugin>()), "reset", "_onresetDestroyed()"},
        {place<CounterController>(toolPlugin<CounterPlugin>()), "output", "_onoutputDestroyed()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        ASSERT_TRUE(c.controller);
        const QMetaObject* meta = c.controller->metaObject();
        EXPECT_GE(meta->indexOfSlot(c.handler), 0) << c.handler;
        const QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
        ASSERT_TRUE(property.isValid());
        // The IO is read through the property, as QML would, and cast to the common IO type, so
        // one loop serves IOs of different classes.
        auto* io = property.read(c.controller).value<SystemViewIO*>();
        ASSERT_TRUE(io);
        QSignalSpy told(c.controller, property.notifySignal());
        // The property and the signal are checked with no event loop turn after this call, so both
        // the destruction and its handling have to happen within it.
        c.controller->deleteIO(io);
        EXPECT_FALSE(property.read(c.controller).value<SystemViewIO*>());
        EXPECT_EQ(told.count(), 1);
    }
}

// The event and script tools' IO properties can be given another IO from QML: the property then
// holds it and follows its destruction instead of the former one's.
TEST_F(Tools, AnIOPropertyGivenAnotherIOFollowsIt)
{
    const struct
    {
        SystemViewToolInstanceController* controller;
        const char* property;
    } cases[] = {
        {place<EventController>(toolPlugin<EventToolPlugin>()), "input"},
        {place<EventController>(toolPlugin<EventToolPlugin>()), "output"},
        {place<OmbInstanceController>(toolPlugin<OmbPlugin>()), "runInput"},
        {place<OmbInstanceController>(toolPlugin<OmbPlugin>()), "stopInput"},
        {place<OmbInstanceController>(toolPlugin<OmbPlugin>()), "finishedOutput"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        ASSERT_TRUE(c.controller);
        const QMetaObject* meta = c.controller->metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
        // Unlike the timer and counter IO properties of the test above, which are only read there,
        // these must accept a write.
        ASSERT_TRUE(property.isWritable());
        auto* former = property.read(c.controller).value<SystemViewIO*>();
        ASSERT_TRUE(former);
        // A plain string input is enough even for the output properties: only the property's hold
        // on the object is tested, not what flows through it.
        SystemViewIO* other = c.controller->createInput(QStringLiteral("other"), IOValueType::STRING, -1);
        ASSERT_TRUE(other);
        QSignalSpy told(c.controller, property.notifySignal());
        ASSERT_TRUE(property.write(c.controller, QVariant::fromValue(other)));
        EXPECT_EQ(property.read(c.controller).value<SystemViewIO*>(), other);
        EXPECT_EQ(told.count(), 1);
        // If the former IO's destruction were still connected, its handler would empty the
        // property or signal again. The value and the count of 1 show that the old connection was
        // cut.
        c.controller->deleteIO(former);
        EXPECT_EQ(property.read(c.controller).value<SystemViewIO*>(), other) << "the former IO is no longer followed";
        EXPECT_EQ(told.count(), 1);
        // The second signal comes from the destruction of the IO now held, so the handler was
        // moved to it and not just removed.
        c.controller->deleteIO(other);
        EXPECT_FALSE(property.read(c.controller).value<SystemViewIO*>());
        EXPECT_EQ(told.count(), 2);
    }
}

TEST_F(Tools, TimerCountsDownRepeatsAndPauses)
{
    TimerController* timer = place<TimerController>(toolPlugin<TimerPlugin>());
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->timerFinalValue(), 10000);
    EXPECT_EQ(timer->timerFinalValueHMS(), QStringLiteral("00:00:10.000"));
    EXPECT_EQ(timer->instanceSize(), QSizeF(250, 125));
    ProbeController* probe = this->probe(IOValueType::IMPULSION);
    link(timer, timer->output(), probe, probe->in);

    // Duration 0: one impulsion at once, still idle.
    timer->updateDuration(QStringLiteral("0"));
    timer->startTime();
    // No wait before this check: with duration 0 the impulsion is written inside startTime() and
    // the timer never stays started.
    EXPECT_EQ(probe->received.size(), 1);
    EXPECT_FALSE(timer->isStarted());

    // 2 repeats of 150 ms: three impulsions, about 150, 300 and 450 ms after the start.
    timer->duration()->write(0.15);
    timer->repeater()->write(2);
    EXPECT_EQ(timer->timerFinalValue(), 150);
    EXPECT_EQ(timer->repeatValue(), 2);
    // Drops the impulsion of the zero duration, so that only the new run is counted.
    probe->received.clear();
    QElapsedTimer clock;
    clock.start();
    QList<qint64> at;
    QList<int> repeats;
    // The lambda holds references to the clock and both lists and stays connected for the rest of
    // the test. Later impulsions are appended too, so the lists have to be checked before the
    // timer is started again.
    QObject::connect(probe->in, &SystemViewBaseIO::written, timer, [&] {
        at << clock.elapsed();
        repeats << timer->repeaterCurrentValue();
    });
    timer->startInput()->write();
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !timer->isStarted(); }, 3000));
    ASSERT_EQ(at.size(), 3);
    for (int k = 0; k < 3; ++k) {
        // An impulsion may never come early, but may be up to 400 ms late to allow for a busy
        // machine. The second one, for example, must fall from 300 to just under 700 ms.
        EXPECT_GE(at[k], 150 * (k + 1)) << k;
        EXPECT_LT(at[k], 150 * (k + 1) + 400) << k;
    }
    // The repeat counter is raised before each repeated impulsion is written, giving 1 and 2, and
    // is back at 0 before the last one, so what listens to the output can already start the timer
    // again.
    EXPECT_EQ(repeats, QList<int>({1, 2, 0})) << "the last impulsion sees the timer idle";
    // Once idle, the countdown shows the full duration again and not zero.
    EXPECT_EQ(timer->countdownHMS(), QStringLiteral("00:00:00.150"));

    // start, pause, resume, pause through the input: no time counted while paused.
    timer->repeater()->write(0);
    timer->duration()->write(0.3);
    probe->received.clear();
    // The one input starts an idle timer, pauses a running one and resumes a paused one, so the
    // three writes below each mean something different.
    timer->startInput()->write();
    QTest::qWait(100);
    timer->startInput()->write();
    EXPECT_TRUE(timer->isPaused());
    // About 200 of the 300 ms are left at the pause. Waiting 400 ms would let the impulsion
    // through if time still ran.
    QTest::qWait(400);
    EXPECT_TRUE(probe->received.isEmpty()) << "no time counted while paused";
    timer->startInput()->write();
    EXPECT_FALSE(timer->isPaused());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !probe->received.isEmpty(); }, 2000));
    // A stop writes nothing; stop, pause and resume while idle change nothing.
    timer->startTime();
    // Created after the start, so the one change it sees is the stop.
    QSignalSpy started(timer, &TimerController::isStartedChanged);
    timer->stopInput()->write();
    EXPECT_EQ(started.count(), 1);
    timer->stopTime();
    timer->pauseTime();
    timer->continueTime();
    EXPECT_EQ(started.count(), 1);
    // The one impulsion is from the resumed run. The run that was stopped adds none.
    EXPECT_EQ(probe->received.size(), 1);
}

TEST_F(Tools, TimerDurationsAndRepeatsAreClampedAndSaved)
{
    TimerController* timer = place<TimerController>(toolPlugin<TimerPlugin>());
    ASSERT_TRUE(timer);
    UndoRedo* stack = UndoRedo::instance();
    const int steps = stack->count();
    // Seconds on "duration", as milliseconds: never negative, never beyond 32 bits, NaN as 0.
    const struct
    {
        QVariant seconds;
        // The expected values show the conversion: 1.2345 s is 1234.5 ms and the half millisecond
        // is dropped, while 1e12 s and infinity both end at the largest 32-bit value. Text that is
        // no number counts as 0.
        int ms;
    } durations[] = {{-3, 0},         {1.2345, 1234}, {1.2345, 1234},      {1e12, 2147483647},
                     {qQNaN(), 0},    {5, 5000},      {qInf(), 2147483647}, {QStringLiteral("x"), 0}};
    for (const auto& duration : durations) {
        timer->duration()->write(duration.seconds);
        EXPECT_EQ(timer->timerFinalValue(), duration.ms) << duration.seconds.toString().toStdString();
        EXPECT_EQ(timer->instance()->data().value(QStringLiteral("duration")).toInt(), duration.ms);
    }
    const struct
    {
        QVariant value;
        // Any negative repeat becomes -1, the value that the text "infinite" also gives in the
        // edits below.
        int repeat;
    } repeats[] = {{-7, -1}, {3, 3}, {QStringLiteral("x"), 0}};
    for (const auto& repeat : repeats) {
        timer->repeater()->write(repeat.value);
        EXPECT_EQ(timer->repeatValue(), repeat.repeat);
    }
    EXPECT_EQ(stack->count(), steps) << "values on the inputs make no undo step";
    // Edits in the view: one undo step each.
    const struct
    {
        const char* text;
        // The inputs left the repeat at 0, so the edits go 7, 0, -1, 0: four real changes and four
        // steps. A number too long for an int gives 0, like text that is no number.
        int repeat;
    } edits[] = {{"007", 7}, {"abc", 0}, {"infinite", -1}, {"99999999999", 0}};
    for (const auto& edit : edits) {
        timer->updateRepeatValue(QString::fromLatin1(edit.text));
        EXPECT_EQ(timer->repeatValue(), edit.repeat) << edit.text;
    }
    // Read as minutes and seconds: 1:30 is 90 s, or 90000 ms. It is the fifth step, and undoing it
    // gives back the 0 left by the last write on the input.
    timer->updateDuration(QStringLiteral("1:30"));
    EXPECT_EQ(timer->timerFinalValue(), 90000);
    EXPECT_EQ(stack->count(), steps + 5);
    stack->undo();
    EXPECT_EQ(timer->timerFinalValue(), 0);
    const struct
    {
        // Saved durations are in milliseconds and must be whole: 2.5 gives 0. Empty data gives the
        // defaults, 10000 ms and no repeat, whatever the tool held before.
        QJsonObject data;
        int duration;
        int repeat;
    } loads[] = {{{}, 10000, 0}, {{{"duration", 2.5}}, 0, 0}, {{{"duration", -5}, {"repeat", -2}}, 0, -1},
                 {{{"duration", 1e15}, {"repeat", 4}}, 2147483647, 4}};
    for (const auto& load : loads) {
        timer->updateFromData(load.data, false);
        EXPECT_EQ(timer->timerFinalValue(), load.duration);
        EXPECT_EQ(timer->repeatValue(), load.repeat);
    }
    EXPECT_EQ(TimerController::secondsToMilliseconds(-qInf()), 0);
}

TEST_F(Tools, BranchRoutesToTheSelectedBranch)
{
    SystemViewToolInstance* instance = nullptr;
    BranchController* branch = place<BranchController>(toolPlugin<BranchPlugin>(), {}, &instance);
    ASSERT_TRUE(branch);
    // Reads the outputs afresh at each call, so it gives both the names and the current order of
    // the branches.
    auto names = [branch] {
        QStringList list;
        for (SystemViewIO* output : branch->outputs())
            list << output->name();
        return list.join(QLatin1Char(','));
    };
    EXPECT_EQ(names(), QStringLiteral("branch_1,branch_2"));
    EXPECT_EQ(branch->selectedOutput()->name(), QStringLiteral("branch_1"));
    // The tool was placed without data, and its two default branches have been written back to the
    // instance's data.
    EXPECT_EQ(instance->data().value(QStringLiteral("branches")).toArray().size(), 2) << "completed silently";
    EXPECT_EQ(branch->instanceHeight(), 84);
    // Two branches are the least the tool keeps. Deletion is allowed again below once there is a
    // third.
    EXPECT_FALSE(branch->canDeleteBranch());

    ProbeController* source = probe(IOValueType::INTEGER);
    ProbeController* one = probe(IOValueType::INTEGER);
    ProbeController* two = probe(IOValueType::INTEGER);
    link(source, source->out, branch, branch->spreadingInput());
    // The outputs take the value type of the source linked to the spreading input, which is
    // checked before they are linked to integer probes.
    EXPECT_EQ(branch->outputs().at(0)->valueType(), IOValueType::INTEGER);
    link(branch, branch->outputs().at(0), one, one->in);
    link(branch, branch->outputs().at(1), two, two->in);

    UndoRedo* stack = UndoRedo::instance();
    const int steps = stack->count();
    // Values and selections in turn: where each value goes.
    const struct
    {
        const char* select; // by the "branch" input, or "" for none
        int value;
        // Totals since the first row, not per row. The name "nothing" matches no branch and leaves
        // branch_2 selected, so value 3 goes to the second probe and its total becomes 2.
        int toOne;
        int toTwo;
    } rows[] = {{"", 1, 1, 0}, {"branch_2", 2, 1, 1}, {"nothing", 3, 1, 2}, {"branch_1", 4, 2, 2}};
    for (const auto& row : rows) {
        // True for a text that is not empty, so the first row writes no selection and tests the
        // default branch.
        if (*row.select)
            branch->branchInput()->write(QString::fromLatin1(row.select));
        source->out->write(row.value);
        EXPECT_EQ(one->received.size(), row.toOne) << row.value;
        EXPECT_EQ(two->received.size(), row.toTwo) << row.value;
    }
    EXPECT_EQ(stack->count(), steps) << "remote selections are not undo steps";

    // Palette edits: one undo step each.
    branch->createBranch();
    EXPECT_EQ(names(), QStringLiteral("branch_1,branch_2,branch_3"));
    EXPECT_TRUE(branch->canDeleteBranch());
    // The name is already taken, so the branch gets a suffix and becomes branch_1_1. Names must
    // stay unique because branches are selected by name.
    branch->renameBranch(branch->outputs().at(2), QStringLiteral("branch_1"));
    EXPECT_EQ(names(), QStringLiteral("branch_1,branch_2,branch_1_1"));
    // An IO that is no branch (an input, the tool's "branch" one say) names none: nothing changes.
    branch->renameBranch(branch->branchInput(), QStringLiteral("renamed"));
    branch->renameBranch(branch->spreadingInput(), QStringLiteral("renamed"));
    EXPECT_EQ(names(), QStringLiteral("branch_1,branch_2,branch_1_1"));
    EXPECT_EQ(stack->count(), steps + 2) << "a rename of no branch is no undo step";
    branch->moveBranchInList(2, 0);
    EXPECT_EQ(names(), QStringLiteral("branch_1_1,branch_1,branch_2"));
    // Selecting from the view is an undo step, unlike a selection through the input. With the
    // creation, rename, move and deletion it makes the five steps counted below.
    branch->selectBranch(branch->outputs().at(2));
    EXPECT_EQ(branch->selectedOutput()->name(), QStringLiteral("branch_2"));
    branch->deleteBranch(branch->outputs().at(2));
    EXPECT_EQ(names(), QStringLiteral("branch_1_1,branch_1"));
    EXPECT_EQ(branch->instanceHeight(), 84);
    EXPECT_EQ(stack->count(), steps + 5);
    // Undoing the deletion puts the branch back at its former place and selects it again, as it
    // was when deleted.
    stack->undo();
    EXPECT_EQ(names(), QStringLiteral("branch_1_1,branch_1,branch_2"));
    EXPECT_EQ(branch->selectedOutput()->name(), QStringLiteral("branch_2"));
    // These two take back the selection and the move, so the order from before the move returns.
    stack->undo();
    stack->undo();
    EXPECT_EQ(names(), QStringLiteral("branch_1,branch_2,branch_1_1"));
    // Goes by the index, since the undone steps stay on the stack for redo and the count would not
    // go down.
    while (stack->index() > steps)
        stack->undo();
    EXPECT_EQ(names(), QStringLiteral("branch_1,branch_2"));
    // Bad data: repeated and empty names, a missing selection.
    branch->updateFromData({{"branches", QJsonArray{"a", "", "a", "b", 3}}, {"selected_branch", "zz"}}, false);
    EXPECT_EQ(names(), QStringLiteral("a,b"));
    EXPECT_EQ(branch->selectedOutput()->name(), QStringLiteral("a"));
    EXPECT_EQ(branch->instanceHeight(), 84) << "as high as its branches, a name given twice counted once";
}

// A press of START makes a new run; the end tool reports each run it receives.
TEST_F(Tools, StartToEndReportsEachRun)
{
    StartSimuController* start = place<StartSimuController>(toolPlugin<StartSimuPlugin>());
    EndSimuController* end = place<EndSimuController>(toolPlugin<EndSimuPlugin>());
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->instanceSize(), QSizeF(80, 80));
    EXPECT_FALSE(start->triggerIn());
    link(start, start->triggerOut(), end, end->triggerIn());
    QStringList uuids;
    for (int run = 0; run < 2; ++run) {
        // The report is read right after this call, so the context has to travel from start to end
        // synchronously.
        start->sendNewSimulationContext();
        const QStringList report = end->lastReport();
        // Still two lines on the second run: the report holds the last run only and does not grow.
        ASSERT_EQ(report.size(), 2) << report.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(report[0].endsWith(QLatin1String(" - New context initialized")));
        EXPECT_TRUE(report[1].endsWith(QLatin1String(" - End of simulation")));
        // The text before the first " - " is the identifier of the run, which must differ between
        // the two presses.
        uuids << report[0].section(QStringLiteral(" - "), 0, 0);
    }
    EXPECT_NE(uuids[0], uuids[1]);
    EXPECT_EQ(start->triggerOut()->currentSimulationContext().uuid(), uuids[1]);
}

TEST_F(Tools, EventToolRunsItsEvent)
{
    EventsTimeline* timeline = EventsTimeline::instance();
    ASSERT_TRUE(timeline);
    // An id naming nothing: the warning names it, and the tool stays unbound.
    static QStringList warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    EventController* tool = place<EventController>(toolPlugin<EventToolPlugin>(), {{"event", 987654}});
    place<EventController>(toolPlugin<EventToolPlugin>(), {{"pattern", 987655}});
    // Put back before the first check that could leave the test, otherwise the messages of later
    // tests would be swallowed too.
    qInstallMessageHandler(previous);
    const QString said = warnings.join(QLatin1Char('|'));
    EXPECT_TRUE(said.contains(QLatin1String("Unknown event with id 987654"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("Unknown pattern with id 987655"))) << said.toStdString();
    ASSERT_TRUE(tool);
    EXPECT_FALSE(tool->baseEvent());
    // The id is kept although it names no event, so the tool's data is not lost when its event
    // cannot be found.
    EXPECT_EQ(tool->baseEventId(), 987654);
    EXPECT_EQ(tool->label(), QStringLiteral("..."));
    ProbeController* probe = this->probe(IOValueType::IMPULSION);
    link(tool, tool->output(), probe, probe->in);
    tool->input()->write();
    EXPECT_TRUE(probe->received.isEmpty()) << "an unbound tool ignores its trigger";
    EXPECT_EQ(tool->instanceSize(), QSizeF(200, 52));

    // Bound to a real event of the timeline: the trigger runs it, "finished" follows its run, the
    // data keeps its identity; the event deleted, the tool is unbound again.
    const qint64 id = timeline->doCreateEvent(QStringLiteral("Wave"));
    Event* event = timeline->getEvent(id);
    ASSERT_TRUE(event);
    SystemViewToolInstance* instance = nullptr;
    EventController* bound = place<EventController>(toolPlugin<EventToolPlugin>(), {{"event", id}}, &instance);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->baseEvent(), event);
    EXPECT_EQ(bound->label(), QStringLiteral("Wave"));
    // The same probe serves both tools. It has received nothing so far, so the counts below belong
    // to the bound tool alone.
    link(bound, bound->output(), probe, probe->in);
    QSignalSpy ran(event, &Event::justRan);
    bound->input()->write();
    EXPECT_EQ(ran.size(), 1);
    EXPECT_EQ(probe->received.size(), 1) << "finished after the run";
    EXPECT_EQ(instance->data().value(QStringLiteral("event")).toInteger(), event->orderId());
    // The event pointer must not be used after this. The tool has to drop its own pointer by
    // itself, since it is triggered again right below.
    timeline->doDeleteEvent(id);
    EXPECT_FALSE(bound->baseEvent());
    bound->input()->write();
    EXPECT_EQ(probe->received.size(), 1) << "a deleted event is not run";

    // Bound to a pattern: "finished" follows the pattern's runs as well.
    Pattern* pattern = timeline->doAddPattern(QJsonObject{{"name", "Waves"}, {"orderId", double(id + 10)}});
    ASSERT_TRUE(pattern);
    EventController* patternTool = place<EventController>(toolPlugin<EventToolPlugin>(), {{"pattern", pattern->orderId()}});
    ASSERT_TRUE(patternTool);
    EXPECT_EQ(patternTool->pattern(), pattern);
    EXPECT_EQ(patternTool->label(), QStringLiteral("Waves"));
    ProbeController* patternProbe = this->probe(IOValueType::IMPULSION);
    link(patternTool, patternTool->output(), patternProbe, patternProbe->in);
    // Emitted by hand, so only the path from the pattern's signal to "finished" is tested, not the
    // running of a pattern.
    Q_EMIT pattern->justRan();
    EXPECT_EQ(patternProbe->received.size(), 1) << "finished after the pattern's run";
}

// The script tool runs its script only once the document's scripts are allowed, and only while
// connected; refusals are logged.
TEST_F(Tools, ScriptToolRunsOnlyAllowedScripts)
{
    OmbInstanceController* tool = place<OmbInstanceController>(toolPlugin<OmbPlugin>(), {{"uuid", "no-such-script"}});
    ASSERT_TRUE(tool);
    EXPECT_FALSE(tool->script());
    // The permission belongs to the document, not to the tool, and is not given by default.
    EXPECT_FALSE(OmbInstanceController::scriptsAllowed(document));
    auto* script = new Script(QStringLiteral("s-1"), QStringLiteral("demo"), QStringLiteral("print(1)"), this->view);
    tool->setscript(script);
    EXPECT_EQ(tool->script(), script);
    QSignalSpy started(script, &Script::scriptStarted);
    tool->runInput()->write();
    EXPECT_FALSE(script->isRunning()) << "not allowed yet";
    OmbInstanceController::setScriptsAllowed(document, true);
    // Guards the next check: if the shared configuration were connected, the refusal could not be
    // put down to the missing connection.
    ASSERT_FALSE(NetworkConfiguration::instance()->isConnected());
    tool->runInput()->write();
    EXPECT_FALSE(script->isRunning()) << "not connected";
    ProbeController* probe = this->probe(IOValueType::IMPULSION);
    link(tool, tool->finishedOutput(), probe, probe->in);
    // The end of a run is emitted by hand with nothing launched, which shows that "finished"
    // depends on the script's signal alone.
    Q_EMIT script->scriptFinished(0, QProcess::NormalExit);
    EXPECT_EQ(probe->received.size(), 1);
    delete script;
    EXPECT_FALSE(tool->script());
    // The tool has no script any more. Both triggers must simply do nothing, and reaching the end
    // of the test is the check.
    tool->stopInput()->write();
    tool->runInput()->write();
}

// The script tool launching its script through the tests' stand-in runner (placed where the
// editor looks for the runner): "run" starts it and "finished" follows its end; "stop" kills a
// script that would go on.
TEST_F(Tools, ScriptToolLaunchesItsScript)
{
#ifndef HAS_SCRIPT_RUNNER
    // Returns from the test at once, so nothing below runs without the runner, although it is
    // still compiled.
    GTEST_SKIP() << "the stand-in script runner is not built";
#endif
    OmbInstanceController* tool = place<OmbInstanceController>(toolPlugin<OmbPlugin>(), {{"uuid", "no-such-script"}});
    ASSERT_TRUE(tool);
    ProbeController* probe = this->probe(IOValueType::IMPULSION);
    link(tool, tool->finishedOutput(), probe, probe->in);
    OmbInstanceController::setScriptsAllowed(document, true);
    // The configuration is shared by the whole process, so the connection is set back at the end
    // for the tests that expect it off.
    NetworkConfiguration::instance()->setisConnected(true);
    struct Run { QString code; bool stop; };
    const Run runs[] = {{QStringLiteral("print(1)"), false}, {QStringLiteral("sleep"), true}};
    for (const Run& run : runs) {
        auto* script = new Script(QStringLiteral("s-run"), QStringLiteral("demo"), run.code, this->view);
        tool->setscript(script);
        ASSERT_TRUE(script->isRunnable());
        QSignalSpy finished(script, &Script::scriptFinished);
        // The probe is kept for both runs, so each run is measured against the number received
        // before it.
        const qsizetype before = probe->received.size();
        tool->runInput()->write();
        // A short script may be over before the first look at it, so having finished counts as
        // having started.
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return script->isRunning() || !finished.isEmpty(); }, 10000))
            << qPrintable(run.code);
        if (run.stop) {
            QTest::qWait(200);
            EXPECT_TRUE(script->isRunning()) << "the sleeping script goes on until stopped";
            tool->stopInput()->write();
        }
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !finished.isEmpty(); }, 10000)) << qPrintable(run.code);
        // Waits for exactly one more impulsion than before. The probe is waited for on its own and
        // is not assumed to have it as soon as the script's signal is seen.
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return probe->received.size() == before + 1; }, 2000))
            << qPrintable(run.code) << ": finished once";
        EXPECT_FALSE(script->isRunning());
        delete script;
    }
    NetworkConfiguration::instance()->setisConnected(false);
    OmbInstanceController::setScriptsAllowed(document, false);
}

// Without its runner the script tool still asks its script to run: the runner that does not start
// is the script's to report (its error signal), and "finished" is not written.
TEST_F(Tools, ScriptToolWithoutItsRunner)
{
#ifndef HAS_SCRIPT_RUNNER
    GTEST_SKIP() << "the stand-in script runner is not built";
#endif
    // The same place, relative to the test binary, where the runner is looked up when a script is
    // launched.
    const QString runner = QCoreApplication::applicationDirPath() + QStringLiteral("/../agents/omb/omb");
    ASSERT_TRUE(QFile::exists(runner));
    // The stand-in is put aside for the test, and back whatever happens.
    ASSERT_TRUE(QFile::rename(runner, runner + QStringLiteral(".aside")));
    // The destructor also runs when an ASSERT leaves the test early. It is declared after the
    // rename, so a rename that failed is not undone.
    struct PutBack
    {
        QString path;
        ~PutBack() { QFile::rename(path + QStringLiteral(".aside"), path); }
    } putBack{runner};
    OmbInstanceController* tool = place<OmbInstanceController>(toolPlugin<OmbPlugin>(), {{"uuid", "no-such-script"}});
    ASSERT_TRUE(tool);
    ProbeController* probe = this->probe(IOValueType::IMPULSION);
    link(tool, tool->finishedOutput(), probe, probe->in);
    OmbInstanceController::setScriptsAllowed(document, true);
    NetworkConfiguration::instance()->setisConnected(true);
    auto* script = new Script(QStringLiteral("s-missing"), QStringLiteral("demo"), QStringLiteral("print(1)"), this->view);
    tool->setscript(script);
    QSignalSpy failed(script, &Script::scriptErrorOccured);
    tool->runInput()->write();
    // wait() only sees signals that come after it is called. If the failure was already reported
    // during the write above, it returns false and the second condition accepts it.
    EXPECT_TRUE(failed.wait(3000) || !failed.isEmpty()) << "the script was not asked to run";
    // Leaves time for a late "finished" to show up before the probe is checked to be empty.
    QTest::qWait(300);
    NetworkConfiguration::instance()->setisConnected(false);
    OmbInstanceController::setScriptsAllowed(document, false);
    EXPECT_FALSE(script->isRunning());
    EXPECT_TRUE(probe->received.isEmpty()) << "nothing ran, nothing finished";
    delete script;
}
