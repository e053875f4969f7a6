// The snippet engine and runner with real script engines: console lines, errors and their stacks,
// timers, the IOs of a snippet tool instance, the sandbox, the watchdog, the log, the built-in
// snippets, the sorting of snippet lists and service calls to an agent process on loopback.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QPointF>
#include <QTest>

#include <memory>

#include "arbeloframework_test_support.h"
#include "base/ZkCustomItemListModel.h"
#include "document/system/snippet.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "network_test_support.h"
#include "snippets/customjsengine.h"
#include "snippets/snippetengine.h"
#include "systemview/systemviewmanager.h"

using ArbeloFrameworkTest::waitUntil;

namespace {

// A snippet tool instance with its controller, a snippet and the runner that runs it.
struct SnippetRig
{
    // Building the rig already runs the code. setsnippet comes last because it evaluates
    // synchronously once an instance is set, so a test can read logs and IOs on the very next
    // line. A signal spy attached after construction misses that first run, which several tests
    // rely on for their counts.
    explicit SnippetRig(const QString& code, const QString& toolUuid = ReservedAgentAndToolFamilies::SNIPPET)
        : instance(new SystemViewToolInstance(QStringLiteral("tool-1"), toolUuid, QStringLiteral("Snippet")))
        , snippet(new Snippet(QStringLiteral("snippet-1"), QStringLiteral("Test"), code, false, nullptr))
    {
        // The controller must be in place before the snippet is set, because the IOs that the code
        // creates are looked up through it.
        instance->setcontroller(new SystemViewToolInstanceController(instance.get()));
        runner.setinstance(instance.get());
        runner.setsnippet(snippet.get());
    }

    SystemViewToolInstanceController* controller() const { return instance->controller(); }
    SystemViewIO* input(const QString& name) const { return controller()->getInput(name); }
    SystemViewIO* output(const QString& name) const
    {
        // The controller hands out outputs by a more general type, so the cast yields null both
        // for an unknown name and for an output of another class. Tests assert the pointer before
        // they use it where that matters.
        return qobject_cast<SystemViewIO*>(controller()->getOutput(name, false));
    }
    // Texts come in the order of the log and include the "[line n]" prefix and any stack, so a
    // comparison with a whole list also checks that nothing else was logged.
    QStringList contents() const
    {
        QStringList texts;
        for (SnippetEngineLog* log : runner.logs())
            texts.append(log->content());
        return texts;
    }
    QList<int> types() const
    {
        QList<int> list;
        for (SnippetEngineLog* log : runner.logs())
            list.append(log->type());
        return list;
    }
    // Matches a part of a line, which suits polling for output that timers or queued events add
    // later.
    bool hasLogContaining(const QString& text) const
    {
        for (const QString& content : contents()) {
            if (content.contains(text))
                return true;
        }
        return false;
    }
    // Keeps the order of the list it is given, so that tests can check the order of the IOs and
    // not only their presence.
    QStringList names(const QList<SystemViewIO*>& ios) const
    {
        QStringList list;
        for (SystemViewIO* io : ios)
            list.append(io->name());
        return list;
    }

    // The order of these members matters. They are destroyed in reverse, so the runner goes first,
    // while the instance and the snippet that it was given raw pointers to still exist.
    std::unique_ptr<SystemViewToolInstance> instance;
    std::unique_ptr<Snippet> snippet;
    SnippetEngine runner;
};

// The two lists run in parallel, one entry for each expected log line. A call that logs nothing
// has no entry in either.
struct ConsoleCase
{
    const char* code;
    QList<int> types;
    QStringList contents;
};

} // namespace

TEST(SnippetEngineConsole, LinesCarryTheirTypeLineAndText)
{
    using T = SnippetEngineLogType;
    const ConsoleCase cases[] = {
        {"log('a', 'b', 1)", {T::CONSOLE_LOG}, {"[line 1] a b 1"}},
        {"\n\nlog()", {T::CONSOLE_LOG}, {"[line 3] "}},
        {"debug(1)\ninfo(2)\nwarn(3)\nerror(4)",
         {T::CONSOLE_DEBUG, T::CONSOLE_INFO, T::CONSOLE_WARN, T::CONSOLE_ERROR},
         {"[line 1] 1", "[line 2] 2", "[line 3] 3", "[line 4] 4"}},
        {"Console.log('same function')", {T::CONSOLE_LOG}, {"[line 1] same function"}},
        {"assert(true, 'no')\nassert(false)\nassert(1 > 2, 'two', 'words')",
         {T::CONSOLE_ASSERT, T::CONSOLE_ASSERT},
         {"[line 2] Assertion failed", "[line 3] two words"}},
        {"log([], [1, [2, 3]])", {T::CONSOLE_LOG}, {"[line 1] [] [1,[2,3]]"}},
        {"let a = [1]; a.push(a); a.push([a]); log(a)", {T::CONSOLE_LOG}, {"[line 1] [1,[...],[[...]]]"}},
        {"Console._log(['no line'])", {T::CONSOLE_LOG}, {"no line"}},
        {"log(btoa('héllo'), atob('aMOpbGxv'), atob('aMOp!!bGxv'))", {T::CONSOLE_LOG}, {"[line 1] aMOpbGxv héllo héllo"}},
        {"log(IOValueType.DOUBLE, IOPValueType.TRIGGER, IOType.OUTPUT, IOPConstraintType.REGEXP)",
         {T::CONSOLE_LOG},
         {"[line 1] 2 -3 2 4"}},
        {"\nlet i = Context.agent\nlog(i === Context.instance)",
         {T::JAVASCRIPT, T::CONSOLE_LOG},
         {"[line 2] Context.agent is deprecated. Please use Context.instance instead", "[line 3] true"}},
        {"Qt.quit()\nQt.exit(3)\nlog('still here')",
         {T::JAVASCRIPT, T::JAVASCRIPT, T::CONSOLE_LOG},
         {"[line 1] Qt.quit() has no effect when called in a script",
          "[line 2] Qt.exit() has no effect when called in a script", "[line 3] still here"}},
    };
    for (const ConsoleCase& c : cases) {
        SCOPED_TRACE(c.code);
        // The code goes through fromUtf8 because one case holds a non-ASCII letter, which a
        // Latin-1 conversion would turn into two characters.
        SnippetRig rig(QString::fromUtf8(c.code));
        // Types are compared apart from the texts, since the text of a line does not tell which
        // console function wrote it.
        EXPECT_EQ(rig.types(), c.types);
        EXPECT_EQ(rig.contents(), c.contents);
    }
}

TEST(SnippetEngineErrors, ReportsCarryContextAndReadableStack)
{
    const struct
    {
        // Every case fails exactly once. The one that starts with a stray closing bracket shows
        // that the code is parsed as a whole: the syntax error on its first line keeps the second
        // line from running, so no refusal of Qt.openUrlExternally joins the log.
        const char* code;
        QString content;
    } cases[] = {
        {"function computeSum(a) {\n    return a.b.c;\n}\n\ncomputeSum({});",
         "[line 2] TypeError: Cannot read property 'c' of undefined - at 'computeSum'\n- at <anonymous> (line 5)"},
        {"\nthrow new RangeError('too far')", "[line 2] RangeError: too far - at <anonymous>"},
        {"let x = ;", "[line 1] SyntaxError: Expected token `numeric literal' - at <anonymous>"},
        {"});\nQt.openUrlExternally('file:///'); (function () {", "[line 1] SyntaxError: Expected token `;' - at <anonymous>"},
        {"function inner() { undefinedName(); }\nfunction outer() { inner(); }\nouter();",
         "[line 1] ReferenceError: undefinedName is not defined - at 'inner'\n- at 'outer' (line 2)\n"
         "- at <anonymous> (line 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The parts are put together by hand here because SnippetRig runs the code in its
        // constructor, which is too early to catch evaluationFinished.
        auto instance = std::make_unique<SystemViewToolInstance>(QStringLiteral("t"), ReservedAgentAndToolFamilies::SNIPPET,
                                                                 QStringLiteral("Snippet"));
        instance->setcontroller(new SystemViewToolInstanceController(instance.get()));
        Snippet snippet(QStringLiteral("s"), QStringLiteral("Test"), QString::fromUtf8(c.code), false, nullptr);
        SnippetEngine runner;
        // Has to be attached before setsnippet, which evaluates and emits the signal before it
        // returns.
        QSignalSpy finished(&runner, &SnippetEngine::evaluationFinished);
        runner.setinstance(instance.get());
        runner.setsnippet(&snippet);
        ASSERT_EQ(finished.count(), 1);
        // The first argument of the signal tells success. It is false for code that throws as well
        // as for code that does not parse.
        EXPECT_FALSE(finished.at(0).at(0).toBool());
        // Message and stack share a single log entry, so one failure never spreads over several
        // lines of the log.
        ASSERT_EQ(runner.logs().size(), 1);
        EXPECT_EQ(runner.logs().at(0)->type(), SnippetEngineLogType::JAVASCRIPT);
        // Compared as std::string so that a failing check prints readable text.
        EXPECT_EQ(runner.logs().at(0)->content().toStdString(), c.content.toStdString());
    }
}

TEST(SnippetEngineErrors, NativeFramesAreLeftOutOfTheReadableStack)
{
    // The frame of the native map has no line: it is left out.
    SnippetRig rig(QStringLiteral("function each(x) {\n    throw new Error('in map ' + x)\n}\n[1].map(each)"));
    EXPECT_EQ(rig.contents(), QStringList({"[line 2] Error: in map 1 - at 'each'\n- at <anonymous> (line 4)"}));
    CustomJSEngine engine;
    // A script can throw any value, not only an Error object. For a plain number such as 3 the
    // helpers return an empty stack, a null context and a null message instead of failing.
    EXPECT_TRUE(engine.contextAndPrettyPrintStack(QJSValue(3)).second.isEmpty());
    EXPECT_TRUE(engine.contextAndPrettyPrintStack(QJSValue(3)).first.isNull());
    EXPECT_TRUE(engine.errorMessage(QJSValue(3)).isNull());
}

TEST(SnippetEngineSetup, PredefinedScriptIsReadOncePerProcess)
{
    { CustomJSEngine first; }
    // The counter belongs to the process, and other tests may have built engines before this one.
    // The short-lived engine above guarantees at least one read, so the count is 1 whether this
    // test runs alone or after others.
    const int reads = CustomJSEngine::predefinedScriptReadCount();
    CustomJSEngine second;
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(CustomJSEngine::predefinedScriptReadCount(), 1);
    // The second engine must still get the functions of the script although the file was not read
    // again for it.
    EXPECT_TRUE(second.globalObject().property(QStringLiteral("setTimeout")).isCallable());
    EXPECT_TRUE(second.globalObject().property(QStringLiteral("Omb")).property(QStringLiteral("callService")).isCallable());
}

TEST(SnippetEngineTimers, IdsCallbacksAndClears)
{
    // The trailing numbers are the script's line numbers that the expected log refers to. Clearing
    // timer 2 frees its id, and the next setTimeout gets 2 again instead of 4.
    SnippetRig rig(QStringLiteral(
        "let one = setTimeout(function () { log('timeout', one) }, 10)\n"              // 1
        "let two = setInterval(function (a, b) { log('tick', a, b) }, 5, 'x', 'y')\n"  // 2
        "let three = setTimeout(function () {}, 100000)\n"                               // 3
        "log(one, two, three)\n"                                                          // 4
        "clearTimeout(two)\n"                                                             // 5
        "log(setTimeout(function () {}, 100000))\n"                                       // 6
        "log(setTimeout('not a function', 10))\n"                                         // 7
        "clearTimeout(0)\nclearInterval(77)\n"                                            // 8, 9
        "clearInterval(three)\n"));                                                       // 10
    // A callback that can not be called is reported and returns -1, without using up an id.
    // Clearing an unknown id only reports. The last line of the script clears a timeout with
    // clearInterval and leaves no report, so both clear functions work on either kind of timer.
    EXPECT_EQ(rig.contents(),
              QStringList({"[line 4] 1 2 3", "[line 6] 2", "[line 7] Argument 'callback' is not callable in call to 'setTimeout'",
                           "[line 7] -1", "[line 8] Invalid timer ID '0' in call to 'clearTimeout'",
                           "[line 9] Invalid timer ID '77' in call to 'clearInterval'"}));
    ASSERT_TRUE(waitUntil([&] { return rig.hasLogContaining(QStringLiteral("timeout 1")); }, 2000));
    // Six times the interval of 5 ms, long enough for a tick to show up if the cleared interval
    // were still alive.
    QTest::qWait(30);
    EXPECT_FALSE(rig.hasLogContaining(QStringLiteral("tick")));
    // The one-shot timer is gone and the interval cleared: one timer (id 2) is left.
    EXPECT_EQ(rig.runner.currentEngine()->utils()->timersCount(), 1);
}

TEST(SnippetEngineTimers, OneShotClearingItselfAndThrowingIntervals)
{
    // The interval throws on its first two runs, logs "ticks 3" on the third and then clears
    // itself. It gets that far only if an exception in a callback leaves the timer running.
    SnippetRig rig(QStringLiteral(
        "let id = setTimeout(function () { clearTimeout(id); log('cleared itself') }, 1)\n"
        "let n = 0\n"
        "let ticking = setInterval(function () { ++n; if (n < 3) throw new Error('tick ' + n); log('ticks', n); "
        "clearInterval(ticking) }, 1)\n"));
    ASSERT_TRUE(waitUntil([&] { return rig.hasLogContaining(QStringLiteral("ticks 3")); }, 2000));
    // Leaves time for further callbacks, so that a late tick or a late report would be in the log
    // before it is read.
    QTest::qWait(20);
    const QStringList contents = rig.contents();
    EXPECT_TRUE(contents.contains(QStringLiteral("[line 1] cleared itself")));
    // The automatic clear after a one-shot callback touches only its own timer: no report.
    for (const QString& content : contents)
        EXPECT_FALSE(content.contains(QStringLiteral("Invalid timer ID"))) << content.toStdString();
    // An exception in a timer callback is reported with its line in the snippet, just like one
    // thrown during evaluation.
    EXPECT_TRUE(contents.contains(QStringLiteral("[line 3] Error: tick 1 - at <anonymous>")));
    EXPECT_TRUE(contents.contains(QStringLiteral("[line 3] Error: tick 2 - at <anonymous>")));
    // Both timers cleared themselves from inside their own callback, so none may be left in the
    // table.
    EXPECT_EQ(rig.runner.currentEngine()->utils()->timersCount(), 0);
}

TEST(SnippetEngineTimers, ANewerTimerOfTheSameIdSurvivesTheAutomaticClear)
{
    // The callback clears its own id and starts a new timer, which gets the same id back.
    SnippetRig rig(QStringLiteral(
        "let first = setTimeout(function () { clearTimeout(first); let again = setTimeout(function () { log('newer', again) }, 20); "
        "log('reused', again) }, 1)\n"));
    // When the first callback returns, its timer is cleared automatically. By then id 1 belongs to
    // the newer timer, so a clear that went by the id alone would remove the wrong one and this
    // line would never come.
    ASSERT_TRUE(waitUntil([&] { return rig.hasLogContaining(QStringLiteral("newer 1")); }, 2000));
    // Confirms that the id really was reused. With a fresh id the test would pass without reaching
    // the case it is about.
    EXPECT_TRUE(rig.hasLogContaining(QStringLiteral("reused 1")));
}

TEST(SnippetEngineIOs, CreationClaimsOrdersAndReports)
{
    SnippetRig rig(QStringLiteral(
        "let a = Omb.createInput('a', IOValueType.DOUBLE, 1.5)\n"            // 1
        "let b = Omb.createInput('b', IOValueType.STRING)\n"                 // 2
        "let out = Omb.createOutput('a', IOValueType.INTEGER)\n"             // 3
        "log(Omb.createInput('a', IOValueType.DOUBLE) === a)\n"              // 4
        "log(Omb.createInput('a', IOValueType.BOOL))\n"                      // 5
        "log(Omb.createInput('', IOValueType.BOOL))\n"                       // 6
        "log(Omb.createOutput('c', 42))\n"                                    // 7
        "log(Omb.createInput(Context.instance, 'd', IOValueType.IMPULSION) !== null)\n"  // 8
        "log(Omb.createOutput(null, 'e', IOValueType.INTEGER))\n"            // 9
        "a.write(4.25)\nlog(a.currentValue)\n"));                            // 10, 11
    EXPECT_EQ(rig.contents(),
              QStringList({"[line 4] Input 'a' with type 'DOUBLE' already exists with same type", "[line 4] true",
                           "[line 5] Input 'a' already exists with a different type ('BOOL') and cannot be overwritten",
                           "[line 5] null", "[line 6] Argument 'name' is empty", "[line 6] null",
                           "[line 7] Invalid IOValueType '42'", "[line 7] null", "[line 8] true",
                           "[line 9] Can not create output in another instance", "[line 9] null", "[line 11] 4.25"}));
    EXPECT_EQ(rig.names(rig.controller()->inputs()), QStringList({"a", "b", "d"}));
    EXPECT_EQ(rig.names(rig.controller()->outputs()), QStringList({"a"}));
    EXPECT_EQ(rig.output(QStringLiteral("a"))->valueType(), IOValueType::INTEGER);
    EXPECT_TRUE(rig.input(QStringLiteral("b"))->isInRunningInstance());
}

TEST(SnippetEngineIOs, ACodeChangeKeepsTheIOsItStillCreates)
{
    SnippetRig rig(QStringLiteral("Omb.createInput('x', IOValueType.INTEGER)\nOmb.createInput('y', IOValueType.INTEGER)\n"
                                  "Omb.createOutput('z', IOValueType.STRING)"));
    // The pointers are kept to check below that the very same objects live on through the code
    // change, as links to them depend on that.
    SystemViewIO* x = rig.input(QStringLiteral("x"));
    SystemViewIO* y = rig.input(QStringLiteral("y"));
    SystemViewIO* z = rig.output(QStringLiteral("z"));
    ASSERT_TRUE(x && y && z);
    QSignalSpy started(&rig.runner, &SnippetEngine::evaluationStarted);
    // The new code creates y first, x no more, and z with another type.
    rig.snippet->setcode(QStringLiteral("let y = Omb.createInput('y', IOValueType.INTEGER)\n"
                                        "Omb.createOutput('z', IOValueType.DOUBLE, 2)\nlog('again')"));
    // The spy was attached after the first run, so this counts only the evaluation that setcode
    // started, and it shows that setcode runs the code before it returns.
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(rig.contents(), QStringList({"[line 3] again"})); // no "already exists": released before the run
    // The inputs follow the order in which the new code creates them. x is no longer created, but
    // it is kept and moves behind the others instead of being deleted.
    EXPECT_EQ(rig.controller()->inputs(), QList<SystemViewIO*>({y, x}));
    EXPECT_TRUE(y->isInRunningInstance());
    // Being kept is not the same as being in use. This flag tells an IO that the current code
    // created from one left over by earlier code.
    EXPECT_FALSE(x->isInRunningInstance());
    // Unlike a second createOutput within one run, a new type in a new run is accepted: the
    // released output is taken over as the same object, and its type changes from STRING to
    // DOUBLE.
    EXPECT_EQ(rig.output(QStringLiteral("z")), z);
    EXPECT_EQ(z->valueType(), IOValueType::DOUBLE);
    EXPECT_EQ(z->currentValue(), QVariant(2));
    // Setting the same snippet again evaluates nothing; evaluate() does.
    rig.runner.setsnippet(rig.snippet.get());
    // Still 1, because the runner already has this snippet. Only a code change or an explicit
    // evaluate() starts another run.
    EXPECT_EQ(started.count(), 1);
    rig.runner.evaluate();
    EXPECT_EQ(started.count(), 2);
}

TEST(SnippetEngineRunner, ACodeChangeAskedWhileTheCodeRunsWaits)
{
    // The handler of an IO changes the snippet's code: the engine that runs it must outlive it.
    SnippetRig rig(QStringLiteral("let a = Omb.createInput('a', IOValueType.INTEGER)\n"
                                  "a.written.connect(function () { log('before'); Context.instance.objectName = 'x'; log('after') })"));
    // Setting objectName in the script emits this signal synchronously, so setcode is called while
    // the handler is still on the stack between its two log calls. The snippet is the context
    // object, which ends the connection with it.
    QObject::connect(rig.instance.get(), &QObject::objectNameChanged, rig.snippet.get(),
                     [&rig] { rig.snippet->setcode(QStringLiteral("log('new code')")); });
    QSignalSpy started(&rig.runner, &SnippetEngine::evaluationStarted);
    // The write calls the script's handler directly and returns only after the handler has
    // finished.
    rig.input(QStringLiteral("a"))->write(1);
    // The code change was requested during the write but has not run yet: it waits for the event
    // loop. Running it at once would replace the engine whose code is still executing.
    EXPECT_EQ(started.count(), 0);
    // The line "after" proves that the old handler ran to its end once the change had been
    // requested.
    EXPECT_EQ(rig.contents(), QStringList({"[line 2] before", "[line 2] after"}));
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }, 2000));
    // The log starts afresh with each run, so the lines of the old handler are gone.
    EXPECT_EQ(rig.contents(), QStringList({"[line 1] new code"}));
}

TEST(SnippetEngineRunner, ACodeChangeAfterTheCodeHasReturnedRunsAtOnce)
{
    // A value came and its handler has returned; the code changes before the event loop runs again
    // (a save right after a value): the new code runs at once, so that the document handler, which
    // rebuilds the links next, finds the IOs of the new code.
    SnippetRig rig(QStringLiteral("let a = Omb.createInput('a', IOValueType.INTEGER)\n"
                                  "a.written.connect(function () { log('got', a.currentValue) })"));
    rig.input(QStringLiteral("a"))->write(1);
    ASSERT_EQ(rig.contents(), QStringList({"[line 2] got 1"}));
    // No event loop runs between the write and this call, and none before the checks below. What
    // decides between running now and waiting is whether script code is on the stack, not whether
    // some ran since the last event.
    rig.snippet->setcode(QStringLiteral("Omb.createInput('b', IOValueType.INTEGER)"));
    EXPECT_TRUE(rig.contents().isEmpty()) << "the old code's log is still there";
    ASSERT_TRUE(rig.input(QStringLiteral("b")));
    EXPECT_TRUE(rig.input(QStringLiteral("b"))->isInRunningInstance());
    // The input of the old code can still be found by name but no longer counts as part of the
    // running code.
    EXPECT_FALSE(rig.input(QStringLiteral("a"))->isInRunningInstance());
}

TEST(SnippetEngineIOs, OnlySnippetToolsGetIOs)
{
    // Only the tool family differs from the other rigs; the controller is of the same class. So
    // the refusal depends on the UUID of the instance.
    SnippetRig rig(QStringLiteral("log(Omb.createInput('a', IOValueType.DOUBLE))"), QStringLiteral("some.other.tool"));
    EXPECT_EQ(rig.contents(), QStringList({"[line 1] Can only add an input to a snippet", "[line 1] null"}));
    EXPECT_TRUE(rig.controller()->inputs().isEmpty());
}

TEST(SnippetEngineRunner, WithoutInstanceOrSnippetNothingRuns)
{
    Snippet snippet(QStringLiteral("s"), QStringLiteral("Test"), QStringLiteral("log(1)"), false, nullptr);
    SnippetEngine runner;
    QSignalSpy started(&runner, &SnippetEngine::evaluationStarted);
    QSignalSpy finished(&runner, &SnippetEngine::evaluationFinished);
    // The snippet alone is not enough: without an instance neither this call nor the explicit
    // evaluate() does anything, and no signal is emitted.
    runner.setsnippet(&snippet);
    runner.evaluate();
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(finished.count(), 0);
    // No engine exists before the first evaluation, so currentEngine() can be null and has to be
    // checked where a run is not certain.
    EXPECT_EQ(runner.currentEngine(), nullptr);
}

TEST(SnippetEngineRunner, LogKeepsTheNewest250Lines)
{
    SnippetRig rig(QStringLiteral("for (let i = 1; i <= 251; ++i) Console._log(['line ' + i])"));
    // Lets queued events run, so that an update still pending from the evaluation is not counted
    // by the spy below.
    QTest::qWait(1);
    ASSERT_EQ(rig.runner.logs().size(), SnippetEngine::MAX_LOGS);
    EXPECT_EQ(rig.runner.logs().first()->content(), QStringLiteral("line 2"));
    EXPECT_EQ(rig.runner.logs().last()->content(), QStringLiteral("line 251"));
    QSignalSpy updated(&rig.runner, &SnippetEngine::logsUpdated);
    rig.runner.clearLogs();
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(rig.runner.logs().isEmpty());
}

TEST(SnippetEngineRunner, LogContentAndTypeTexts)
{
    // Only a positive line number gives a prefix: 0 and -1 both leave it out. The stack is
    // appended line by line in either case.
    const struct
    {
        int line;
        QStringList stack;
        QString content;
    } cases[] = {
        {0, {}, "message"},
        {-1, {"- at 'f'", "- at <anonymous>"}, "message\n- at 'f'\n- at <anonymous>"},
        {7, {}, "[line 7] message"},
        {7, {"- at 'f'"}, "[line 7] message\n- at 'f'"},
    };
    for (const auto& c : cases) {
        SnippetEngineLog log(QDateTime::currentDateTime(), SnippetEngineLogType::CONSOLE_WARN, QStringLiteral("message"),
                             c.line, c.stack);
        EXPECT_EQ(log.content(), c.content);
        EXPECT_EQ(log.typeAsString(), QStringLiteral("WARNING"));
        // The number is the position of WARNING in the list of texts below, counted from 0.
        EXPECT_EQ(log.typeAsInt(), 3);
    }
    SnippetEngineLogType* types = SnippetEngineLogType::instance();
    QStringList texts;
    for (SnippetEngineLogType::Value value : SnippetEngineLogType::allValues())
        texts.append(types->enumToString(value));
    EXPECT_EQ(texts, QStringList({"LOG", "DEBUG", "INFO", "WARNING", "ERROR", "ASSERT", "CODE"}));
    // 7 is one past the last of the seven values. An unknown number gives an empty text, not a
    // wrong name.
    EXPECT_TRUE(types->enumToString(7).isEmpty());
}

TEST(SnippetEngineSandbox, RefusedFeaturesAreReported)
{
    const struct
    {
        const char* code;
        // The name that the report must show, which need not be the name used at the call.
        // XMLHttpRequest called through another variable is still reported under its own name, and
        // assigning null to Qt.openUrlExternally does not remove the refusal.
        const char* refused;
    } cases[] = {
        {"let r = new XMLHttpRequest()", "XMLHttpRequest"},
        {"var Request = XMLHttpRequest; new Request()", "XMLHttpRequest"},
        {"function f() { return fetch('http://127.0.0.1:1/') }\nf()", "fetch"},
        {"Qt.openUrlExternally('file:///etc/passwd')", "Qt.openUrlExternally"},
        {"Qt.createQmlObject('import QtQuick; Item {}', Context)", "Qt.createQmlObject"},
        {"Qt.createComponent('http://127.0.0.1:1/x.qml')", "Qt.createComponent"},
        {"Qt.openUrlExternally = null; Qt.openUrlExternally('x')", "Qt.openUrlExternally"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SnippetRig rig(QString::fromUtf8(c.code));
        const QString expected = QStringLiteral("[line 1] %1 is not available in a snippet").arg(QString::fromUtf8(c.refused));
        // Looks for the refusal among the lines instead of comparing the whole log, since a
        // refused call may be followed by other output.
        EXPECT_TRUE(rig.contents().contains(expected)) << rig.contents().join(QLatin1Char('|')).toStdString();
    }
    // What stays of Qt works.
    SnippetRig rig(QStringLiteral("log(Qt.point(1, 2).x, Qt.formatDate(new Date(2020, 0, 2), 'yyyy-MM-dd'))"));
    // Months count from 0 in JavaScript, so new Date(2020, 0, 2) is the second of January.
    EXPECT_EQ(rig.contents(), QStringList({"[line 1] 1 2020-01-02"}));
    // The engine knows no dynamic import: a URL can not be loaded that way either.
    SnippetRig imports(QStringLiteral("import('http://127.0.0.1:1/module.mjs').then(function () { log('loaded') })"));
    // A syntax error stops the whole script, so this is the only line, and 'loaded' can never
    // follow.
    ASSERT_EQ(imports.contents().size(), 1);
    EXPECT_TRUE(imports.contents().at(0).startsWith(QStringLiteral("[line 1] SyntaxError")));
}

// A URL the engine would load is refused on the type loader's thread and reported on the GUI
// thread; engines destroyed while their loader still works on such a load go away cleanly, and
// the report of a destroyed engine is dropped.
TEST(SnippetEngineSandbox, LoadedUrlsAreRefusedAlsoWhileTheEngineGoesAway)
{
    {
        CustomJSEngine engine;
        // The signal carries the line, the error type and the message in this order, which is why
        // the checks read the text at index 2.
        QSignalSpy reports(&engine, &CustomJSEngine::javascriptOutput);
        QQmlComponent component(&engine);
        component.loadUrl(QUrl(QStringLiteral("http://127.0.0.1:1/x.qml")), QQmlComponent::Asynchronous);
        // The refusal arises on another thread and reaches this one through the event loop, so it
        // has to be waited for.
        ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
        EXPECT_TRUE(reports.first().at(2).toString().contains(QLatin1String("127.0.0.1:1/x.qml")))
            << reports.first().at(2).toString().toStdString();
        // Besides the report, the component itself must end in an error. Otherwise code waiting
        // for the load to finish would wait forever.
        EXPECT_TRUE(waitUntil([&] { return component.isError(); }));
    }
    // Even rounds destroy the engine right after the load has started, odd rounds give the loader
    // a millisecond first. The engine thus goes away at different stages of a load, and the
    // repetition helps to hit rare timings.
    for (int round = 0; round < 20; ++round) {
        auto engine = std::make_unique<CustomJSEngine>();
        // The engine is both the QML engine and the QObject parent of the component, so resetting
        // the engine also deletes the component.
        auto* component = new QQmlComponent(engine.get(), engine.get());
        component->loadUrl(QUrl(QStringLiteral("file:///nowhere/%1.qml").arg(round)), QQmlComponent::Asynchronous);
        if (round % 2 == 1)
            QTest::qWait(1);
        engine.reset();
        // Delivers what the loader thread may have queued for the engine just destroyed. A report
        // that still reached it would show up here as a crash.
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
}

TEST(SnippetEngineWatchdog, EndlessCodeIsInterrupted)
{
    CustomJSEngine engine;
    // A short limit keeps the test quick. The number also appears in the message that is compared
    // below.
    engine.setrunLimitMs(300);
    QSignalSpy reports(&engine, &CustomJSEngine::javascriptOutput);
    QElapsedTimer clock;
    clock.start();
    const QJSValue result = engine.guardedEvaluate(QStringLiteral("while (true) {}"), QStringLiteral("snippet(x)"));
    // The bounds serve different ends: at least 300 ms shows that the loop was stopped by the
    // limit and not by an early error, while 3000 ms leaves room for a slow machine.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_GE(clock.elapsed(), 300);
    QStringList texts;
    for (const QList<QVariant>& report : reports)
        texts.append(report.at(2).toString());
    // Exactly one report is expected, so the interruption must not also appear as an ordinary
    // script error.
    EXPECT_EQ(texts, QStringList({"The script ran for more than 300 ms and was interrupted"}));
    // The engine runs again afterwards.
    EXPECT_EQ(engine.guardedEvaluate(QStringLiteral("6 * 7")).toInt(), 42);
    Q_UNUSED(result)
}

TEST(SnippetEngineWatchdog, EndlessHandlerOfAnIOIsInterrupted)
{
    SnippetRig rig(QStringLiteral("let a = Omb.createInput('a', IOValueType.INTEGER)\n"
                                  "a.written.connect(function () { while (true) {} })\nlog('ready')"));
    // Can only be set after the first run, because that run creates the engine. The script logs
    // 'ready' and returns, so the limit matters only for the handler.
    rig.runner.currentEngine()->setrunLimitMs(300);
    QElapsedTimer clock;
    clock.start();
    // This call blocks inside the endless handler. That it returns shows that the limit also
    // covers handlers called through signals, not just the evaluation of the code.
    rig.input(QStringLiteral("a"))->write(1);
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_TRUE(waitUntil([&] { return rig.hasLogContaining(QStringLiteral("was interrupted")); }, 3000))
        << rig.contents().join(QLatin1Char('|')).toStdString();
    // Later writes still reach the script.
    rig.snippet->setcode(QStringLiteral("let a = Omb.createInput('a', IOValueType.INTEGER)\n"
                                        "a.written.connect(function () { log('got', a.currentValue) })"));
    // The new code has replaced the endless handler, and since the write is synchronous its line
    // can be checked without waiting.
    rig.input(QStringLiteral("a"))->write(5);
    EXPECT_TRUE(rig.hasLogContaining(QStringLiteral("[line 2] got 5")));
}

TEST(SnippetsSorting, BuiltInFirstThenByNameIgnoringCase)
{
    ZkCustomItemListModel<QObject> items;
    Snippet userAdd(QStringLiteral("1"), QStringLiteral("add"), QString(), false, nullptr);
    Snippet userClock(QStringLiteral("2"), QStringLiteral("Clock"), QString(), false, nullptr);
    Snippet builtInStart(QStringLiteral("3"), QStringLiteral("Start/stop all agents"), QString(), true, nullptr);
    Snippet builtInAdd(QStringLiteral("4"), QStringLiteral("Add"), QString(), true, nullptr);
    // A plain QObject in the source model must be filtered out by the proxy: five items go in and
    // four rows come out.
    QObject notASnippet;
    // Appended in an order that differs from the expected one, so that a proxy that only filtered
    // would not pass.
    for (QObject* item : QList<QObject*>{&userClock, &notASnippet, &userAdd, &builtInStart, &builtInAdd})
        items.appendRow(item);
    QmlSortFilterSnippets proxy;
    proxy.setSourceModel(&items);
    // A QSortFilterProxyModel keeps the source order until sort() is called with a valid column.
    proxy.sort(0);
    QStringList names;
    for (int row = 0; row < proxy.rowCount(); ++row)
        names.append(qobject_cast<Snippet*>(proxy.data(proxy.index(row, 0), Qt::UserRole).value<QObject*>())->name());
    // Built-in snippets come first, whatever their names. Among the user's, "add" precedes "Clock"
    // because case is ignored; by character code the capital C would come first.
    EXPECT_EQ(names, QStringList({"Add", "Start/stop all agents", "add", "Clock"}));
}

// --- Built-in snippets --------------------------------------------------------------------------

namespace {

std::unique_ptr<Snippet> builtIn(const QString& file)
{
    QStringList errors;
    Snippet* snippet = Snippet::fromXml(QStringLiteral(":/com.ruvidevi.arbelo.snippets/%1").arg(file), &errors, true,
                                        QString());
    // This has to be an EXPECT: the ASSERT macros of GoogleTest return without a value and so can
    // not be used in a function that returns one.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    return std::unique_ptr<Snippet>(snippet);
}

// The counterpart of SnippetRig for snippets loaded from the resources. The same order holds:
// controller, instance, then the snippet, which starts the run.
struct BuiltInRig
{
    explicit BuiltInRig(const QString& file)
        : instance(new SystemViewToolInstance(QStringLiteral("tool"), ReservedAgentAndToolFamilies::SNIPPET,
                                              QStringLiteral("Snippet")))
        , snippet(builtIn(file))
    {
        instance->setcontroller(new SystemViewToolInstanceController(instance.get()));
        runner.setinstance(instance.get());
        runner.setsnippet(snippet.get());
    }
    SystemViewIO* input(const QString& name) const { return instance->controller()->getInput(name); }
    SystemViewIO* output(const QString& name) const
    {
        return qobject_cast<SystemViewIO*>(instance->controller()->getOutput(name, false));
    }
    QStringList contents() const
    {
        QStringList texts;
        for (SnippetEngineLog* log : runner.logs())
            texts.append(log->content().section(QLatin1Char(']'), 1).trimmed());
        return texts;
    }

    // As in SnippetRig, the runner is declared last so that it is destroyed before the instance
    // and the snippet.
    std::unique_ptr<SystemViewToolInstance> instance;
    std::unique_ptr<Snippet> snippet;
    SnippetEngine runner;
};

} // namespace

TEST(BuiltInSnippets, AddAndMultiply)
{
    for (const auto& [file, output, expected] :
         {std::tuple{"add.xml", "sum", 5.5}, std::tuple{"multiply.xml", "product", 7.5}}) {
        SCOPED_TRACE(file);
        BuiltInRig rig(QString::fromLatin1(file));
        // The log must be empty right after loading, which shows that the code ran without an
        // error or a warning.
        EXPECT_TRUE(rig.runner.logs().isEmpty()) << rig.contents().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(rig.input(QStringLiteral("a")) && rig.input(QStringLiteral("b")));
        EXPECT_EQ(rig.input(QStringLiteral("a"))->valueType(), IOValueType::DOUBLE);
        // The inputs start at 0 and not undefined, so the first write to one of them already has a
        // number to be combined with.
        EXPECT_EQ(rig.input(QStringLiteral("a"))->currentValue().toDouble(), 0.0);
        SystemViewIO* out = rig.output(QString::fromLatin1(output));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->valueType(), IOValueType::DOUBLE);
        rig.input(QStringLiteral("a"))->write(2.5);
        rig.input(QStringLiteral("b"))->write(expected == 5.5 ? 3.0 : 3.0);
        // With a = 2.5 and b = 3 the sum is 5.5 and the product 7.5. The result is there as soon
        // as the second write returns.
        EXPECT_DOUBLE_EQ(out->currentValue().toDouble(), expected);
        EXPECT_TRUE(rig.runner.logs().isEmpty()) << rig.contents().join(QLatin1Char('|')).toStdString();
    }
}

TEST(BuiltInSnippets, ClockTicksEverySecondOnceStarted)
{
    BuiltInRig rig(QStringLiteral("clock.xml"));
    for (const char* name : {"hours", "minutes", "seconds"})
        ASSERT_EQ(rig.output(QString::fromLatin1(name))->valueType(), IOValueType::INTEGER);
    ASSERT_EQ(rig.output(QStringLiteral("time"))->valueType(), IOValueType::STRING);
    ASSERT_EQ(rig.input(QStringLiteral("start"))->valueType(), IOValueType::IMPULSION);
    // An impulsion carries no value, so it is written without an argument.
    rig.input(QStringLiteral("start"))->write();
    rig.input(QStringLiteral("start"))->write(); // already started: nothing
    EXPECT_EQ(rig.contents(), QStringList({"Start clock"}));
    // Waits for the start line plus the first tick. The second write of start has added no line,
    // so two entries mean exactly one tick.
    ASSERT_TRUE(waitUntil([&] { return rig.contents().size() == 2; }, 2500));
    const QString time = rig.output(QStringLiteral("time"))->currentValue().toString();
    // The next tick is about a second away, so the output still holds the time that the log line
    // was made from.
    EXPECT_EQ(rig.contents().at(1), QStringLiteral("Tick: current time is %1").arg(time));
    // Each part is padded to two digits with zeros, as in 7 giving "07".
    EXPECT_EQ(time, QStringLiteral("%1:%2:%3")
                        .arg(rig.output(QStringLiteral("hours"))->currentValue().toInt(), 2, 10, QLatin1Char('0'))
                        .arg(rig.output(QStringLiteral("minutes"))->currentValue().toInt(), 2, 10, QLatin1Char('0'))
                        .arg(rig.output(QStringLiteral("seconds"))->currentValue().toInt(), 2, 10, QLatin1Char('0')));
    rig.input(QStringLiteral("stop"))->write();
    rig.input(QStringLiteral("stop"))->write();
    EXPECT_EQ(rig.contents().last(), QStringLiteral("Stop clock"));
    // Stopping must remove the interval itself and not only silence its output.
    EXPECT_EQ(rig.runner.currentEngine()->utils()->timersCount(), 0);
}

TEST(BuiltInSnippets, ThrottleSendsLeadingAndTrailing)
{
    BuiltInRig rig(QStringLiteral("throttle.xml"));
    // The snippet logs its default delay while it is loaded, so later checks have to skip this
    // first line.
    EXPECT_EQ(rig.contents(), QStringList({"Initial delay is 250 ms"}));
    EXPECT_EQ(rig.runner.logs().at(0)->type(), SnippetEngineLogType::CONSOLE_INFO);
    rig.input(QStringLiteral("delay"))->write(5);
    // A delay of 5 is reported as invalid and replaced by 10 instead of being ignored, which gives
    // two lines for one write.
    EXPECT_EQ(rig.contents().mid(1), QStringList({"Invalid delay value 5", "Set delay to 10 ms"}));
    rig.input(QStringLiteral("delay"))->write(100);
    SystemViewIO* out = rig.output(QStringLiteral("value"));
    QSignalSpy written(out, &SystemViewBaseIO::written);
    // The first value after a pause passes through at once, within the write itself.
    rig.input(QStringLiteral("value"))->write(QStringLiteral("x"));
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ(out->currentValue().toString(), QStringLiteral("x"));
    rig.input(QStringLiteral("value"))->write(QStringLiteral("y"));
    rig.input(QStringLiteral("value"))->write(QStringLiteral("z"));
    // y and z arrive within the 100 ms that x has opened, so both are held back.
    EXPECT_EQ(written.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return written.count() == 2; }, 1000));
    // Only the newest of the held values is sent when the time is up. y is dropped, which makes
    // two writes for three values.
    EXPECT_EQ(out->currentValue().toString(), QStringLiteral("z"));
    // Longer than the delay of 100 ms, so a further write would have happened by the time the
    // count is checked again.
    QTest::qWait(150);
    EXPECT_EQ(written.count(), 2);
}

TEST(BuiltInSnippets, DebounceSendsAnIsolatedWriteTwice)
{
    BuiltInRig rig(QStringLiteral("debounce.xml"));
    EXPECT_EQ(rig.contents(), QStringList({"Initial delay is 250 ms"}));
    rig.input(QStringLiteral("delay"))->write(50);
    SystemViewIO* out = rig.output(QStringLiteral("value"));
    QSignalSpy written(out, &SystemViewBaseIO::written);
    // With no wait in progress, the value goes out immediately.
    rig.input(QStringLiteral("value"))->write(QStringLiteral("a"));
    EXPECT_EQ(written.count(), 1);
    // Shorter than the delay of 50 ms, so b arrives while the wait started by a is still running.
    QTest::qWait(20);
    rig.input(QStringLiteral("value"))->write(QStringLiteral("b"));
    EXPECT_EQ(written.count(), 1); // pending: the wait starts again
    ASSERT_TRUE(waitUntil([&] { return written.count() == 2; }, 1000));
    // The write at the end of the wait carries the latest value, so b is sent and a is not
    // repeated.
    EXPECT_EQ(out->currentValue().toString(), QStringLiteral("b"));
    // Twice the delay, to show that the trailing write does not start another one.
    QTest::qWait(100);
    EXPECT_EQ(written.count(), 2);
}

TEST(BuiltInSnippets, StartStopAllAgentsNeedsTheNetwork)
{
    BuiltInRig rig(QStringLiteral("startstopallagents.xml"));
    ASSERT_TRUE(rig.input(QStringLiteral("start all agents")));
    EXPECT_EQ(rig.input(QStringLiteral("stop all agents"))->valueType(), IOValueType::IMPULSION);
    rig.input(QStringLiteral("start all agents"))->write();
    // Nothing has connected the editor in this test, so both impulsions end in a warning and not
    // in a command.
    rig.input(QStringLiteral("stop all agents"))->write();
    EXPECT_EQ(rig.contents(), QStringList({"Can't start all agents: Arbelo is not connected",
                                           "Can't stop all agents: Arbelo is not connected"}));
    EXPECT_EQ(rig.runner.logs().at(0)->type(), SnippetEngineLogType::CONSOLE_WARN);
}

// --- Service calls ------------------------------------------------------------------------------

class SnippetServiceCalls : public NetworkTest::LoopbackEditorTest
{
};

TEST_F(SnippetServiceCalls, ArgumentsReachTheAgentByType)
{
    // Must run before connectEditor(), since it checks the answer of a call made without a
    // connection.
    SnippetRig offline(QStringLiteral("Omb.callService('peer', 'takeNothing')"));
    EXPECT_EQ(offline.contents(), QStringList({"[line 1] Can not call service because Arbelo is not connected"}));

    connectEditor();
    // The agent is a separate process that prints each service call it receives as a "CALL" line.
    // The tests check what arrived by matching regular expressions against that output.
    NetworkTest::PeerProgram peer(ARBELOFRAMEWORK_SNIPPET_SERVICE_PEER_PATH,
                                  {"snippetpeer", std::to_string(s_port)});
    ASSERT_FALSE(peer.waitReady().isEmpty());
    CustomJSEngine engine;
    // The editor needs some time to discover the agent and its services, so the call is repeated
    // until it is accepted. The cases below make each call only once and depend on this step.
    ASSERT_TRUE(waitUntil([&] { return engine.omb()->_callService(QStringLiteral("snippetpeer"),
                                                                  QStringLiteral("takeNothing"), {}); }));
    ASSERT_TRUE(waitUntil([&] { return peer.count("^CALL takeNothing$") > 0; }));

    const struct
    {
        const char* code;
        // Each case sets either this or the report, never both: a refused call must send nothing,
        // and an accepted one must log nothing. Data shows up in hexadecimal, so the bytes 1, 2
        // and 255 are expected as 0102ff.
        const char* line; // expected on the agent; null: no call
        const char* report;
    } cases[] = {
        {"Omb.callService('snippetpeer', 'takeInt', 42)", "^CALL takeInt 42$", nullptr},
        {"Omb.callService('snippetpeer', 'takeDouble', 2.5)", "^CALL takeDouble 2.5$", nullptr},
        {"Omb.callService('snippetpeer', 'takeText', 'héllo world')", "^CALL takeText héllo world$", nullptr},
        {"Omb.callService('snippetpeer', 'takeBool', true)", "^CALL takeBool true$", nullptr},
        {"Omb.callService('snippetpeer', 'takeTwo', 7, 'seven')", "^CALL takeTwo 7 seven$", nullptr},
        {"let b = new Uint8Array([1, 2, 255]); Omb.callService('snippetpeer', 'takeData', b.buffer)",
         "^CALL takeData 0102ff$", nullptr},
        {"Omb.callService('snippetpeer', 'takeData', new ArrayBuffer(0))", nullptr,
         "[line 1] Argument 0 of type data is null or empty"},
        {"Omb.callService('snippetpeer', 'takeTwo', 1, {})", nullptr, "[line 1] Argument 1 has an unsupported type"},
        {"Omb.callService('', 'takeInt', 1)", nullptr, "[line 1] Argument 'agentNameOrUuid' is empty"},
        {"Omb.callService('snippetpeer', '', 1)", nullptr, "[line 1] Argument 'serviceName' is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SnippetRig rig(QString::fromUtf8(c.code));
        if (c.line) {
            // Being sent is not enough. The check waits until the other process has printed the
            // call with the right argument values.
            EXPECT_TRUE(waitUntil([&] { return peer.count(c.line) > 0; }, 5000));
        }
        if (c.report) {
            ASSERT_EQ(rig.contents().size(), 1);
            // Compares only the beginning, because a report may go on after the part given in the
            // table.
            EXPECT_TRUE(rig.contents().at(0).startsWith(QString::fromUtf8(c.report)))
                << rig.contents().at(0).toStdString();
        } else {
            EXPECT_TRUE(rig.contents().isEmpty()) << rig.contents().join(QLatin1Char('|')).toStdString();
        }
    }
    // A 64-bit integer that would be cut makes no call; one that fits is sent.
    QSignalSpy reports(&engine, &CustomJSEngine::javascriptOutput);
    // 1 << 40 is 1099511627776, far above the 32-bit maximum of 2147483647. The call is refused as
    // a whole, as cutting the number would send the agent a wrong value without notice. The last
    // argument is the script line for the report.
    EXPECT_FALSE(engine.omb()->_callService(QStringLiteral("snippetpeer"), QStringLiteral("takeInt"),
                                            {QVariant::fromValue(qlonglong(1) << 40)}, 3));
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(2).toString(), QStringLiteral("Argument 0 does not fit in a 32-bit integer"));
    // The value has the same 64-bit type as the refused one, so it is the range that decides and
    // not the type.
    EXPECT_TRUE(engine.omb()->_callService(QStringLiteral("snippetpeer"), QStringLiteral("takeInt"),
                                           {QVariant::fromValue(qlonglong(-12))}, 3));
    EXPECT_TRUE(waitUntil([&] { return peer.count("^CALL takeInt -12$") > 0; }));
    // Checked only after the later call with -12 has arrived. Had the refused call been sent, its
    // line would have been printed before that one.
    EXPECT_EQ(peer.count("^CALL takeInt 1099511627776$"), 0u);
    // A value that no argument type takes is told by its type's name, as the editor has always worded it.
    reports.clear();
    // QPointF has no counterpart among the argument types of a service. One such argument refuses
    // the whole call, even though the integer before it is fine.
    EXPECT_FALSE(engine.omb()->_callService(QStringLiteral("snippetpeer"), QStringLiteral("takeTwo"),
                                            {QVariant(1), QVariant(QPointF(1, 2))}, 4));
    ASSERT_EQ(reports.count(), 1);
    // The line number passed to _callService comes back unchanged as the first argument of the
    // signal.
    EXPECT_EQ(reports.at(0).at(0).toInt(), 4);
    EXPECT_EQ(reports.at(0).at(1).value<QJSValue::ErrorType>(), QJSValue::TypeError);
    EXPECT_EQ(reports.at(0).at(2).toString(), QStringLiteral("Argument 1 has an unsupported type 'QPointF"));
    peer.closeInput();
}
