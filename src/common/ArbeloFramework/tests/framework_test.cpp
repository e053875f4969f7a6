// Framework entry: module order, registration, life-cycle fan-out with its analytics events,
// time accounting, and what QML reaches of the framework.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtQml>
#include <gtest/gtest.h>

#include <memory>

#include "abstractmodule.h"
#include "arbeloframework.h"
#include "undoredo/undoredo.h"
#include "global/analytics.h"
#include "global/arbelosettings.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "analytics_test_access.h"
#include "httprecorder.h"
#include "utils/ZkUtils.h"

namespace {

using Log = std::vector<std::string>;

// A module that writes down every call it receives.
class RecordingModule : public AbstractModule
{
public:
    // The names run "m0", "m1" and so on, so a log entry shows both the module and the call. The
    // log is borrowed and must outlive the module, because the destructor still writes to it.
    RecordingModule(int index, Log* log)
        : _name("m" + std::to_string(index))
        , _log(log)
    {
    }
    ~RecordingModule() override { _record("deleted"); }
    void extendQmlEngine(QQmlEngine*) override { _record("extend"); }
    void registerQmlTypes() override
    {
        // The toolkit's and the framework-wide types are registered before any module's.
        const bool earlierTypes = qmlTypeId("ZkQuick", 1, 0, "ZkUtils") >= 0
                                  && qmlTypeId("RuvideviArbelo", 1, 0, "IOType") >= 0;
        // Both lookups give -1 for an unknown type, so a wrong order appears in the log as
        // "register-too-early" and fails the comparison in the init test.
        _record(earlierTypes ? "register" : "register-too-early");
    }
    void onApplicationStarted() override { _record("started"); }
    void onApplicationAboutToQuit() override { _record("quit"); }
    void onApplicationCrashed() override { _record("crashed"); }
    void onApplicationKilled() override { _record("killed"); }
    void onSystemSleep() override { _record("sleep"); }
    void onSystemWake() override { _record("wake"); }
    // The state is logged as its enum number: Qt::ApplicationInactive is 2, which gives "state2".
    void onApplicationStateChanged(Qt::ApplicationState state) override { _record("state" + std::to_string(int(state))); }

private:
    void _record(const std::string& what) { _log->push_back(_name + " " + what); }
    std::string _name;
    Log* _log;
};

// A framework of recording modules with a clock set by hand. The framework is the last member and
// therefore destroyed first, while the log its modules write "deleted" to still exists; keep that
// order.
struct TestFramework
{
    // Needs at least one module, because the null entry is inserted at the second position.
    explicit TestFramework(int moduleCount = 3)
    {
        std::vector<AbstractModule*> modules;
        for (int i = 0; i < moduleCount; ++i)
            modules.push_back(new RecordingModule(i, &log));
        // Three modules become m0, null, m1, m2, so each test built on this struct also passes
        // over a null entry.
        modules.insert(modules.begin() + 1, nullptr); // null entries are skipped
        // The clock captures `this`, so the struct must stay where it was built. Tests move time
        // by changing `now`, which counts milliseconds.
        framework = std::make_unique<ArbeloFramework>(modules, [this] { return now; });
    }
    Log log;
    qint64 now = 1000000;
    std::unique_ptr<ArbeloFramework> framework;
};

// Every hook reports to the process's analytics, which is created by the first hook of any test:
// the recording server is set up before all tests.
HttpRecorder* g_recorder = nullptr;
class RecorderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_recorder = new HttpRecorder();
        // Set before any hook runs, so that the analytics requests of the tests go to the local
        // recorder.
        AnalyticsTestAccess::setTrackingUrl(g_recorder->url());
    }
    void TearDown() override
    {
        // The address is cleared before the recorder behind it is deleted.
        AnalyticsTestAccess::setTrackingUrl(QUrl());
        delete g_recorder;
    }
};
// The variable exists for its initialiser: it registers the environment during static
// initialisation, before RUN_ALL_TESTS runs. GoogleTest takes ownership of the environment and
// deletes it itself.
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new RecorderEnvironment);

} // namespace

TEST(Framework, InitRegistersFrameworkTypesThenEachModuleInOrder)
{
    TestFramework test;
    QQmlEngine engine;
    test.framework->init(&engine);
    // The two steps alternate module by module: m0 is extended and registered before m1 is
    // touched. An init that extended all modules first and registered them afterwards would fail
    // here.
    EXPECT_EQ(test.log, Log({"m0 extend", "m0 register", "m1 extend", "m1 register", "m2 extend", "m2 register"}));

    test.log.clear();
    QQmlEngine secondEngine;
    // A further engine needs the extension step alone, since QML type registration holds for the
    // whole process and not for one engine.
    test.framework->extendQmlEngine(&secondEngine);
    EXPECT_EQ(test.log, Log({"m0 extend", "m1 extend", "m2 extend"}));
}

// Without an engine nothing can be registered: the process stops on the failed assertion, in
// every build.
TEST(FrameworkDeathTest, InitWithoutAnEngineStopsTheProcess)
{
    // This style runs the test program anew for the death test instead of continuing in a forked
    // copy, which matters once the process may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the abort leaves this one running; the pattern is
    // matched against what the child writes to its error output.
    EXPECT_DEATH(
        {
            TestFramework test;
            test.framework->init(nullptr);
        },
        "ASSERT: \"engine\"");
}

TEST(Framework, ModulesAreDeletedInOrder)
{
    Log log;
    {
        TestFramework test(2);
        test.framework.reset();
        // Copied after the reset and before the block ends, because the log goes away with `test`.
        log = test.log;
    }
    EXPECT_EQ(log, Log({"m0 deleted", "m1 deleted"}));
    // The process-wide framework is a separate object: deleting the test's own one must leave its
    // modules in place.
    EXPECT_FALSE(ArbeloFramework::instance()->modules().empty());
}

TEST(Framework, HooksReachEveryModuleInOrder)
{
    TestFramework test(2);
    ArbeloFramework& f = *test.framework;
    f.onApplicationStarted();
    f.onApplicationStateChanged(Qt::ApplicationInactive);
    f.onSystemSleep();
    f.onSystemWake();
    f.onApplicationAboutToQuit();
    f.onApplicationCrashed();
    f.onApplicationKilled();
    // Each hook reaches m0 and then m1 before the next hook begins. No "extend" or "register"
    // appears, as the hooks work without a preceding init.
    EXPECT_EQ(test.log, Log({"m0 started", "m1 started", "m0 state2", "m1 state2", "m0 sleep", "m1 sleep", "m0 wake",
                             "m1 wake", "m0 quit", "m1 quit", "m0 crashed", "m1 crashed", "m0 killed", "m1 killed"}));
}

TEST(TimeCounters, ElapsedAndActiveTime)
{
    ApplicationTimeCounters counters;
    EXPECT_EQ(counters.elapsedSeconds(5000), 0); // not started: defined as 0
    // State changes and tracking before the start must leave the total at 0, although the clock
    // already moves from 5000 to 6000.
    counters.onStateChanged(Qt::ApplicationInactive, 5000);
    counters.trackCumulative(6000);
    EXPECT_EQ(counters.cumulativeActiveTime(), 0);

    counters.start(10000);
    // Milliseconds are cut to whole seconds, not rounded: 999 ms reads 0 and 1500 ms reads 1.
    EXPECT_EQ(counters.elapsedSeconds(10999), 0);
    EXPECT_EQ(counters.elapsedSeconds(11500), 1);

    // Inactive after 10 s, active at 20 s, inactive at 25 s, quit at 40 s: 10 + 5 + 15.
    counters.onStateChanged(Qt::ApplicationInactive, 20000);
    // Becoming active adds nothing and begins a new stretch, so the 10 s between 20000 and 30000
    // are left out of the total.
    counters.onStateChanged(Qt::ApplicationActive, 30000);
    counters.onStateChanged(Qt::ApplicationInactive, 35000);
    // Tracking adds the time since the last state change even though the application is inactive
    // then: 50000 - 35000 gives the last 15 s.
    counters.trackCumulative(50000);
    EXPECT_EQ(counters.cumulativeActiveSeconds(), 30);

    ApplicationTimeCounters second;
    second.start(0);
    second.onStateChanged(Qt::ApplicationInactive, 10000);
    // Going from inactive to hidden also adds its stretch: 10 s up to the first change and 2 s up
    // to this one make 12. Tracking at the same moment adds 0.
    second.onStateChanged(Qt::ApplicationHidden, 12000);
    second.trackCumulative(12000);
    EXPECT_EQ(second.cumulativeActiveSeconds(), 12);
    second.start(20000); // a second start keeps the cumulative time
    EXPECT_EQ(second.cumulativeActiveSeconds(), 12);
}

TEST(Framework, HooksReportToAnalytics)
{
    HttpRecorder& recorder = *g_recorder;
    Analytics* analytics = Analytics::instance();
    ASSERT_TRUE(analytics->isTrackingPossible());

    TestFramework test(1);
    // The hooks of earlier tests report to the same recorder, so counting starts from what has
    // already arrived, and `first` marks where this test's requests begin.
    int expected = recorder.settle().size();
    const int first = expected;
    QList<Request> requests;
    // Makes the call, raises the expected total by `count` and waits for that many requests. The
    // list holds all requests since the recorder started, so new ones are found at its end. True
    // only when the total matches exactly, so a surplus request that has arrived by then fails
    // too.
    const auto sent = [&](const std::function<void()>& call, int count) {
        call();
        expected += count;
        requests = recorder.waitForRequests(expected);
        return requests.size() == expected;
    };
    // Quit before start: elapsed time reads 0.
    ASSERT_TRUE(sent([&] { test.framework->onApplicationAboutToQuit(); }, 2));
    EXPECT_EQ(requests.at(first).value("e_a"), "applicationActive");
    EXPECT_EQ(requests.at(first + 1).value("e_a"), "applicationAboutToQuit");
    EXPECT_EQ(requests.at(first + 1).value("e_v"), "0");

    ASSERT_TRUE(sent([&] { test.framework->onApplicationStarted(); }, 1));
    EXPECT_EQ(requests.last().value("e_a"), "applicationStarted");
    EXPECT_EQ(requests.last().value("e_c"), "General");
    // The start event carries no name, unlike the timed events below.
    EXPECT_FALSE(requests.last().has("e_n"));

    // 1500 ms after the start, both the cumulative and the elapsed time read 1. The quit reported
    // before the start has added nothing to the cumulative time.
    test.now += 1500;
    ASSERT_TRUE(sent([&] { test.framework->onApplicationKilled(); }, 2));
    EXPECT_EQ(requests.at(requests.size() - 2).value("e_n"), "cumulative time");
    EXPECT_EQ(requests.at(requests.size() - 2).value("e_v"), "1");
    EXPECT_EQ(requests.last().value("e_a"), "applicationKilled");
    EXPECT_EQ(requests.last().value("e_n"), "elapsed");
    EXPECT_EQ(requests.last().value("e_v"), "1");

    // Started by hand so that the effect of sleep shows: sleep must stop a running heartbeat, and
    // wake must start it again.
    analytics->startHeartbeat();
    ASSERT_TRUE(sent([&] { test.framework->onSystemSleep(); }, 1));
    EXPECT_EQ(requests.last().value("e_a"), "systemSleep");
    EXPECT_FALSE(analytics->isHeartbeatRunning());
    ASSERT_TRUE(sent([&] { test.framework->onSystemWake(); }, 1));
    EXPECT_EQ(requests.last().value("e_a"), "systemWake");
    EXPECT_TRUE(analytics->isHeartbeatRunning());

    test.framework->onApplicationStateChanged(Qt::ApplicationActive); // no event
    // An event that should not be sent cannot be waited for, so the recorder is left to settle and
    // the total must be unchanged.
    EXPECT_EQ(recorder.settle().size(), expected);
    // The analytics object is shared by the whole process; a heartbeat left running could add
    // requests to later tests.
    analytics->stopHeartbeat();
}

TEST(FrameworkQml, SingletonsAndUncreatableTypesOfTheFramework)
{
    QQmlEngine engine;
    ArbeloFramework::instance()->init(&engine);

    QQmlComponent component(&engine);
    // One document names all the types, so a single unregistered name makes creation fail with an
    // error that tells which. Host, Peer and CrashReport appear as property types holding null,
    // which needs the type to be known but no object of it.
    component.setData("import QtQml 2.15\nimport RuvideviArbelo 1.0\nimport ZkQuick 1.0\nQtObject {\n"
                      "  property int input: IOType.INPUT\n"
                      "  property string data: IOValueType.enumToString(IOValueType.DATA)\n"
                      "  property string general: Analytics.generalCategory\n"
                      "  property string conflicts: ReservedExtensions.conflicts\n"
                      "  property int color: SystemDocumentColor.DARK_GREY\n"
                      "  property QtObject utils: ArbeloUtils\n"
                      "  property int scriptReport: PackageScriptType.REPORT\n"
                      "  property QtObject undo: UndoRedo\n"
                      "  property Host host: null\n"
                      "  property Peer peer: null\n"
                      "  property CrashReport report: null\n"
                      "  property var toolkit: ZkUtils\n"
                      "}",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("input").toInt(), 1);
    EXPECT_EQ(object->property("data").toString(), "DATA");
    EXPECT_EQ(object->property("general").toString(), "General");
    EXPECT_EQ(object->property("conflicts").toString(), "com.ruvidevi.arbelo.extension.conflicts");
    EXPECT_EQ(object->property("color").toInt(), 8);
    // Compared by address: QML must get the very object C++ uses, not a second one made for the
    // engine.
    EXPECT_EQ(object->property("utils").value<QObject*>(), ArbeloUtils::instance());
    EXPECT_EQ(object->property("scriptReport").toInt(), 2);
    EXPECT_EQ(object->property("undo").value<QObject*>(), UndoRedo::instance());
    EXPECT_EQ(object->property("toolkit").value<QObject*>(), ZkUtils::instance());

    const std::pair<const char*, const char*> refused[] = {{"CrashReport", "Internal class"},
                                                           {"QJsonObject", "Qt internal class"}};
    // These types are known to QML but refuse creation, so the error must contain the registered
    // reason. Checking the text tells this refusal apart from an unknown type, which would also
    // yield no object.
    for (const auto& [type, reason] : refused) {
        QQmlComponent creation(&engine);
        creation.setData(QByteArray("import RuvideviArbelo 1.0\n") + type + " {}\n", QUrl());
        std::unique_ptr<QObject> created(creation.create());
        EXPECT_FALSE(created);
        EXPECT_TRUE(creation.errorString().contains(reason)) << creation.errorString().toStdString();
    }
}

// The framework's own types come first, in their published order, then the document module's
// handler and its model types (type ids grow with every registration).
TEST(FrameworkQml, TypesAreRegisteredInOrder)
{
    QQmlEngine engine;
    ArbeloFramework::instance()->init(&engine);
    const char* const order[] = {
        "QJsonObject", "ApplicationStartBehavior", "ApplicationTheme", "ElectionResult", "IOConstraintType", "IOType",
        "IOValueType", "SystemDocumentColor", "SystemDocumentColorUsage", "SystemDocumentIcon",
        "SystemViewParentGroupFilter", "Analytics", "ArbeloUtils", "CrashReport", "ReservedExtensions",
        "PackageScriptType", "Host", "RuvideviInterface", "NetworkConfiguration", "Peer", "SysMLV2", "UndoRedo",
        "Visure", "VisureProject",
        // The document module.
        "SystemDocumentHandler", "SystemDocument", "Library", "Class", "DocumentSection", "DocumentSectionBlock",
        "AgentDefinition", "IO", "Package", "PackageOrClass", "Service", "ServiceArgument", "ServiceCommon", "Reply",
        "DetailedType", "PackageOrRequirement", "Requirement", "RequirementPackage", "Snippet", "ScriptPackage",
        "PackageOrScriptOrReport", "Script", "ScriptReport", "SystemView", "SystemViewBaseInstance",
        "SystemViewBaseGroupInstance", "SystemViewRootInstance", "SystemViewClassInstance", "SystemViewToolInstance",
        "SystemViewGroupToolInstance", "SystemViewClassInstanceController", "SystemViewToolInstanceController",
        "SystemViewGroupToolInstanceController", "RunningAgentInfo", "ConflictingRunningAgentInfo",
        "EncounteredAgentsOnHost", "EncounteredAgentInfo", "SystemViewBaseIO", "SystemViewIO", "SystemViewTriggerIO",
        "SystemViewWildcardIO", "SystemViewService", "SystemViewBaseLink"};
    // An unregistered name has the id -1, so starting at -1 makes even the first entry fail if it
    // is missing.
    int previous = -1;
    for (const char* name : order) {
        const int id = qmlTypeId("RuvideviArbelo", 1, 0, name);
        EXPECT_GT(id, previous) << name;
        // Keeping the maximum confines a missing type to one failure: with ids 40, -1, 42 the
        // middle one fails, `previous` stays 40 and 42 still passes.
        previous = std::max(previous, id);
    }
}

// A QML file that a module lists and the resources lack is a build fault reported at start; its
// type stays registered, and using it fails with an error that names the file.
TEST(FrameworkQml, MissingQmlFileIsReportedAtRegistration)
{
    // Static because the message handler must be a plain function pointer, so its lambda can
    // capture nothing. It is cleared at the start since it keeps its content when the test is
    // repeated in one process.
    static QStringList criticals;
    criticals.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg)
            criticals.append(text);
    });
    AbstractModule::registerQmlFile(QUrl("qrc:/qml/Nowhere/Missing.qml"), "RuvideviArbeloCheck", "Missing");
    // The former handler returns before the checks, so their messages and those of the QML engine
    // below are neither collected nor swallowed.
    qInstallMessageHandler(previous);
    EXPECT_EQ(criticals, QStringList({"QML file qrc:/qml/Nowhere/Missing.qml of the type Missing of RuvideviArbeloCheck "
                                      "is missing from the resources"}));
    QQmlEngine engine;
    QQmlComponent use(&engine);
    use.setData("import RuvideviArbeloCheck 1.0\nMissing {}\n", QUrl());
    std::unique_ptr<QObject> created(use.create());
    EXPECT_FALSE(created);
    EXPECT_TRUE(use.errorString().contains("Missing.qml")) << use.errorString().toStdString();
}

TEST(FrameworkQml, EnginesShareTheSingletonsAndNeverDeleteThem)
{
    QQmlEngine mainEngine;
    ArbeloFramework::instance()->init(&mainEngine);
    QObject* first = nullptr;
    {
        QQmlEngine engine;
        // The engine is destroyed at the end of this block. An engine deletes the singletons it
        // owns, so this would take the shared object with it if ownership had passed to QML.
        first = engine.singletonInstance<QObject*>(qmlTypeId("RuvideviArbelo", 1, 0, "ArbeloUtils"));
    }
    QQmlEngine engine;
    QObject* second = engine.singletonInstance<QObject*>(qmlTypeId("RuvideviArbelo", 1, 0, "ArbeloUtils"));
    EXPECT_EQ(first, ArbeloUtils::instance());
    EXPECT_EQ(second, first);
    // Reading a property touches the object itself, where the comparisons above look at addresses
    // alone.
    EXPECT_EQ(ArbeloUtils::instance()->objectName(), QString()); // still alive
    EXPECT_EQ(engine.singletonInstance<QObject*>(qmlTypeId("RuvideviArbelo", 1, 0, "IOType")), IOType::instance());
}
