// Class instances of a system view: class binding, class and agent IOs, services, controller and
// minimum height; agent mode, triggers and the simulation timer, mute, conflicts, colour and icon;
// running agents, encountered agents per host, launching.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "document/system/conflict.h"
#include "document/system/io.h"
#include "document/system/service.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::ListClass;
using LibraryModelTest::object;

namespace {
// A class with inputs a and b, output out and service reset.
struct ClassFixture
{
    // The order of these addIO calls is the row order that the tests compare against, so swapping
    // a and b would break the expected lists. The three flags start switched off, and a test that
    // needs triggers, children or a changeable agent mode sets that flag itself on systemClass.
    ClassFixture()
    {
        systemClass.setname("Sensor");
        systemClass.setinstanceHasTriggers(false);
        systemClass.setinstanceCanHaveChildren(false);
        systemClass.setinstanceCanChangeIsAgent(false);
        inA = systemClass.addIO(IOType::INPUT, "a", IOValueType::INTEGER);
        inB = systemClass.addIO(IOType::INPUT, "b", IOValueType::BOOL);
        out = systemClass.addIO(IOType::OUTPUT, "out", IOValueType::DOUBLE);
        reset = systemClass.addService("reset");
    }
    // The instance is built on the address of systemClass, so it should go before the fixture
    // does. The tests get this by declaring the fixture first, since locals are destroyed in
    // reverse order.
    std::unique_ptr<SystemViewClassInstance> makeInstance()
    {
        auto instance = std::make_unique<SystemViewClassInstance>("instance-uuid", &systemClass);
        instance->setname("sensor");
        return instance;
    }
    ListClass systemClass;
    // These four pointers are what the class returned when it created the members. The fixture
    // does not delete them; tests use them to edit the class side and to look up the matching item
    // on the instance.
    IO* inA;
    IO* inB;
    IO* out;
    Service* reset;
};

// Flattens a list of IOs to their names in list order, so one comparison checks content, order and
// the absence of duplicates.
QStringList names(const QList<SystemViewIO*>& ios)
{
    QStringList result;
    for (SystemViewIO* io : ios)
        result.append(io->name());
    return result;
}

// A controller that supplies a fallback input and, when asked, the minimum height.
class TestController : public SystemViewClassInstanceController
{
public:
    // The base class wants a document as well as the instance, and gets the shared one from
    // testDocument(). The height flag is fixed here for the controller's whole life, while
    // launchable and fallback can be set later by the test.
    TestController(SystemViewClassInstance* instance, bool definesHeight)
        : SystemViewClassInstanceController(testDocument(), instance)
        , _definesHeight(definesHeight)
    {
    }
    static SystemDocument* testDocument()
    {
        // A function-local static is created on the first call and lives until the program ends,
        // so it outlasts the controllers that were given its address.
        static SystemDocument document;
        return &document;
    }
    bool definesMinimumHeight() const override { return _definesHeight; }
    bool canBeLaunched() const override { return launchable; }
    SystemViewBaseIO* fallbackMissingInput(const QString& name) override
    {
        // The name "legacy" is the single one that is answered, and even that gives null until a
        // test has set fallback. Every other name gives null.
        return name == "legacy" ? fallback : nullptr;
    }
    bool launchable = false;
    // Points at an IO that the test owns; the controller does not delete it.
    SystemViewBaseIO* fallback = nullptr;

private:
    bool _definesHeight;
};

Host* testHost()
{
    // Created once and shared by the tests that register running agents, so the pointer stays
    // valid for any agent info that keeps it.
    static Host host("127.0.0.1", "localhost");
    return &host;
}

Peer* testPeer()
{
    // The fourth argument is the command line the peer was started with. Tests that care about the
    // command line build their own Peer instead of using this shared one.
    static Peer peer(testHost(), "peer-uuid", "127.0.0.1:5000", "agent --name a", "v1", "4.0", nullptr);
    return &peer;
}
} // namespace

// --- Class binding and IOs ----------------------------------------------------------------------

TEST(SystemViewClassInstance, ConstructionFromAClass)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    EXPECT_EQ(names(instance->inputs()), QStringList({"a", "b"}));
    EXPECT_EQ(names(instance->outputs()), QStringList({"out"}));
    ASSERT_EQ(instance->services().size(), 1);
    // A service taken from the class is not an agent service, and its full name is the instance
    // name, a dot and the service name: "sensor" and "reset" give "sensor.reset".
    EXPECT_FALSE(instance->services().first()->isAgentService());
    EXPECT_EQ(instance->services().first()->instanceServiceName(), "sensor.reset");
    EXPECT_TRUE(instance->agentInputs().isEmpty() && instance->agentOutputs().isEmpty());
    EXPECT_EQ(instance->width(), 250);
    EXPECT_EQ(instance->groupMinimumWidth(), 110);
    // Two rows of IOs below the margins need more than the default 100.
    EXPECT_EQ(instance->groupMinimumHeight(), std::max(100.0, 2 * 22 + 62 + 8 + 3 + instance->contentBottomMargin()));
    // With two inputs and one output, the two input rows decide: 2 * 22 + 62 + 8 + 3 = 117 before
    // the bottom margin is added, already above 100. A new instance takes exactly this minimum as
    // its height.
    EXPECT_EQ(instance->height(), instance->groupMinimumHeight());
    EXPECT_EQ(instance->contentTopMargin(), 62);
    EXPECT_TRUE(instance->canOpenCodeGeneration() && instance->canOpenLibrary() && instance->canOpenPalette());
    EXPECT_EQ(instance->simulationDuration(), 5000);
    EXPECT_EQ(instance->simulationDurationStr(), "00:00:05.000");
    // No triggers unless the class asks for them.
    EXPECT_FALSE(instance->triggerIn());
    // Triggers are looked up by subtype with an empty name. Without triggers the lookup gives
    // null, just as triggerIn() does.
    EXPECT_FALSE(instance->getIO(SystemViewIOSubType::TRIGGER_IN, QString(), false));
    EXPECT_FALSE(instance->isAgent());
    EXPECT_FALSE(instance->canHaveInstances());
}

// The minimum height has two sources, the IO rows and a controller that claims it. This test goes
// through the first, then the second, and ends with who deletes the controller.
TEST(SystemViewClassInstance, ManyIOsRaiseTheMinimumHeight)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    const double before = instance->groupMinimumHeight();
    // The spy is in place before the rows are added, because the growth they cause has to be
    // announced to listeners as a geometry change.
    QSignalSpy started(instance.get(), &SystemViewBaseInstance::geometryChangesStarted);
    for (int i = 0; i < 6; ++i)
        instance->addAgentIO(instance->createAgentIO(IOType::INPUT, QStringLiteral("extra%1").arg(i), IOValueType::INTEGER), -1);
    // Class and agent inputs share one column: the 2 from the class plus the 6 added here make 8
    // rows, so 8 * 22 + 73 = 249 before the bottom margin. The single output does not add to that.
    const double rows = 8;
    EXPECT_DOUBLE_EQ(instance->groupMinimumHeight(), rows * 22 + 62 + 8 + 3 + instance->contentBottomMargin());
    EXPECT_GT(instance->groupMinimumHeight(), before);
    EXPECT_GE(instance->height(), instance->groupMinimumHeight());
    EXPECT_GT(started.count(), 0);

    // A controller that defines the minimum height takes over from the IO rows.
    auto* controller = new TestController(instance.get(), true);
    // The value is set before the controller is attached, so setcontroller has to pick up a height
    // that already exists as well as follow later changes.
    controller->setminimumHeight(150);
    instance->setcontroller(controller);
    EXPECT_DOUBLE_EQ(instance->groupMinimumHeight(), 150);
    // A ninth input row would ask for 9 * 22 + 73 = 271 or more, yet the result stays at 150:
    // while such a controller is attached, the rows have no say.
    instance->addAgentIO(instance->createAgentIO(IOType::INPUT, "more", IOValueType::INTEGER), -1);
    EXPECT_DOUBLE_EQ(instance->groupMinimumHeight(), 150);
    controller->setminimumHeight(400);
    EXPECT_DOUBLE_EQ(instance->groupMinimumHeight(), 400);
    // Never below 100.
    controller->setminimumHeight(40);
    EXPECT_DOUBLE_EQ(instance->groupMinimumHeight(), 100);
    // The instance deletes its controller with itself.
    QPointer<TestController> watched = controller;
    // The QPointer turns null when the controller is destroyed, which shows that no separate
    // delete is needed while the controller is still attached. A controller detached with
    // setcontroller(nullptr) is a different matter and stays with the caller.
    instance.reset();
    EXPECT_TRUE(watched.isNull());
}

// A lookup by name can find a class IO, an agent IO or a controller's substitute. The test gives a
// class input and an agent input the same name to fix which of them wins.
TEST(SystemViewClassInstance, IOLookupsAndFallback)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    SystemViewIO* agentA = instance->createAgentIO(IOType::INPUT, "a", IOValueType::STRING);
    instance->addAgentIO(agentA, -1);
    SystemViewIO* agentOnly = instance->createAgentIO(IOType::OUTPUT, "agentOut", IOValueType::STRING);
    instance->addAgentIO(agentOnly, -1);

    // Both a class input and an agent input are called "a" here, and the general lookup returns
    // the class one. Code that wants the agent's has to ask getAgentIO, as below.
    EXPECT_EQ(instance->getIO(SystemViewIOSubType::INPUT, "a", false), instance->getClassIO(fixture.inA));
    EXPECT_EQ(instance->getIO(SystemViewIOSubType::OUTPUT, "agentOut", false), agentOnly);
    EXPECT_EQ(instance->getAgentIO(IOType::INPUT, "a"), agentA);
    EXPECT_EQ(instance->getAgentIOIndex(agentOnly), 0);
    // Last index, not count: one agent input gives 0.
    EXPECT_EQ(instance->getAgentInputsLastIndex(), 0);
    // A subtype that is neither input, output nor trigger finds nothing, even with the fallback
    // allowed and a name that exists.
    EXPECT_FALSE(instance->getIO(SystemViewIOSubType::UNKNOWN, "a", true));

    // The controller supplies a missing input only when asked to.
    SystemViewIO fallback(IOType::INPUT, "fallback", IOValueType::INTEGER, false);
    auto* controller = new TestController(instance.get(), false);
    controller->fallback = &fallback;
    instance->setcontroller(controller);
    // The last argument decides whether the controller is asked. With false the missing name stays
    // missing although a fallback is ready.
    EXPECT_FALSE(instance->getIO(SystemViewIOSubType::INPUT, "legacy", false));
    EXPECT_EQ(instance->getIO(SystemViewIOSubType::INPUT, "legacy", true), &fallback);

    // The expected warning has to be announced before the call that logs it; the same pattern is
    // used throughout these tests.
    QTest::ignoreMessage(QtWarningMsg, "Class does not have an INPUT named \"missing\"");
    EXPECT_FALSE(instance->getClassIO(IOType::INPUT, "missing"));
}

// The instance's rows are changed through addClassIO, moveClassIO and removeClassIO, which name an
// IO of the class and give a position. The tests create the IO on the class first, because a name
// the class does not know is refused with a warning.
TEST(SystemViewClassInstance, FollowingClassIOEdits)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    QSignalSpy valueType(instance.get(), &SystemViewClassInstance::outputValueTypeChanged);

    // Added IOs: appended for -1 or the count, inserted otherwise.
    fixture.systemClass.addIO(IOType::OUTPUT, "o2", IOValueType::INTEGER);
    fixture.systemClass.addIO(IOType::OUTPUT, "o0", IOValueType::INTEGER);
    // The list holds just "out", so index 1 equals the count and "o2" is appended. Index 0 then
    // puts "o0" in front, giving o0, out, o2. The class itself holds them as out, o2, o0, so the
    // order comes from the index passed and not from the class.
    instance->addClassIO(IOType::OUTPUT, "o2", 1);
    instance->addClassIO(IOType::OUTPUT, "o0", 0);
    EXPECT_EQ(names(instance->outputs()), QStringList({"o0", "out", "o2"}));
    QTest::ignoreMessage(QtWarningMsg, "Class does not have an OUTPUT named \"none\"");
    instance->addClassIO(IOType::OUTPUT, "none", -1);

    // Moves within range only.
    instance->moveClassIO(IOType::OUTPUT, 0, 2);
    // Taking o0 from index 0 and putting it at index 2 shifts the other two up: o0, out, o2
    // becomes out, o2, o0. The target is the final index of the moved row.
    EXPECT_EQ(names(instance->outputs()), QStringList({"out", "o2", "o0"}));
    QTest::ignoreMessage(QtWarningMsg, "Can't move input from index 0 to 2 class has only 2 inputs");
    // With two inputs the valid indexes are 0 and 1, so a move to 2 is refused and the list stays
    // as it was, rather than being clamped to the end.
    instance->moveClassIO(IOType::INPUT, 0, 2);
    EXPECT_EQ(names(instance->inputs()), QStringList({"a", "b"}));

    // Class outputs announce their value type changes; inputs do not.
    fixture.out->setvalueType(IOValueType::STRING);
    fixture.inA->setvalueType(IOValueType::STRING);
    // Two types changed but one signal came, from the output. Its second argument carries the new
    // type.
    ASSERT_EQ(valueType.count(), 1);
    EXPECT_EQ(valueType.first().at(1).value<IOValueType::Value>(), IOValueType::STRING);

    instance->removeClassIO(IOType::OUTPUT, "o2");
    EXPECT_EQ(names(instance->outputs()), QStringList({"out", "o0"}));
    // One registration covers one message, and removing an unknown IO logs this text twice, so it
    // is registered twice.
    QTest::ignoreMessage(QtWarningMsg, "Class does not have an OUTPUT named \"nothing\"");
    QTest::ignoreMessage(QtWarningMsg, "Class does not have an OUTPUT named \"nothing\"");
    instance->removeClassIO(IOType::OUTPUT, "nothing");
}

// The lists a view shows are made when first asked for: a list read before and after edits shows
// every row, in order, and follows the edits made after its first read; the minimum height follows
// the rows either way.
TEST(SystemViewClassInstance, ListsMadeOnDemandHoldEveryRow)
{
    // Reads the rows through the model and the "name" property of each object, which is the route
    // a view takes, so the model is checked separately from the C++ lists.
    const auto objectNames = [](AbstractZkCustomItemListModel* model) {
        QStringList result;
        for (qsizetype row = 0; row < model->count(); ++row)
            result.append(model->get(row)->property("name").toString());
        return result;
    };
    // The same edits run twice, once with the models already created and once with their creation
    // put off until after the edits. Both passes must end in the same rows.
    for (bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst ? "read at once" : "read after edits");
        ClassFixture fixture;
        auto instance = fixture.makeInstance();
        // Reading a model here is what creates it before the edits; the checks also prove that it
        // starts with the rows the class already had.
        if (readFirst) {
            ASSERT_EQ(objectNames(instance->outputsModel()), QStringList({"out"}));
            ASSERT_EQ(objectNames(instance->servicesModel()), QStringList({"reset"}));
        }
        const double height = instance->groupMinimumHeight();
        for (const char* name : {"o1", "o2", "o3"})
            fixture.systemClass.addIO(IOType::OUTPUT, name, IOValueType::INTEGER);
        // Step by step: appending o2 gives out, o2; o1 at index 1 gives out, o1, o2; o3 at index 0
        // gives o3, out, o1, o2. The move from 0 to 3 below then ends with out, o1, o2, o3.
        instance->addClassIO(IOType::OUTPUT, "o2", -1);
        instance->addClassIO(IOType::OUTPUT, "o1", 1);
        instance->addClassIO(IOType::OUTPUT, "o3", 0);
        EXPECT_GT(instance->groupMinimumHeight(), height);
        instance->moveClassIO(IOType::OUTPUT, 0, 3);
        fixture.systemClass.addService("calibrate");
        instance->addClassService("calibrate");

        AbstractZkCustomItemListModel* outputs = instance->outputsModel();
        // Attached after all the additions, so the count of 2 checked further down comes from the
        // two removals alone.
        QSignalSpy outputsCount(outputs, &AbstractZkCustomItemListModel::countChanged);
        EXPECT_EQ(objectNames(outputs), QStringList({"out", "o1", "o2", "o3"}));
        EXPECT_EQ(objectNames(instance->inputsModel()), QStringList({"a", "b"}));
        EXPECT_EQ(objectNames(instance->servicesModel()), QStringList({"reset", "calibrate"}));
        // Asking again returns the same model object, so a view that is bound to it keeps
        // following the right one.
        EXPECT_EQ(instance->outputsModel(), outputs);

        // After the first read: the model follows, and so does the minimum height.
        const double tall = instance->groupMinimumHeight();
        instance->removeClassIO(IOType::OUTPUT, "o1");
        instance->removeClassIO(IOType::OUTPUT, "o3");
        EXPECT_EQ(objectNames(outputs), QStringList({"out", "o2"}));
        EXPECT_EQ(outputsCount.count(), 2);
        // Four output rows shrink to two, level with the two inputs, so the needed height falls by
        // 2 * 22 = 44.
        EXPECT_LT(instance->groupMinimumHeight(), tall);
        instance->moveClassIO(IOType::OUTPUT, 1, 0);
        EXPECT_EQ(names(instance->outputs()), QStringList({"o2", "out"}));
        EXPECT_EQ(objectNames(outputs), QStringList({"o2", "out"}));
        instance->removeClassService("reset");
        EXPECT_EQ(objectNames(instance->servicesModel()), QStringList({"calibrate"}));
        // Renaming the instance renames its services.
        instance->setname("probe");
        EXPECT_EQ(instance->services().first()->instanceServiceName(), "probe.calibrate");
    }
}

// Every instance of a class follows the class and its services, also once others of them are gone.
TEST(SystemViewClassInstance, InstancesOfOneClassFollowItTogether)
{
    ClassFixture fixture;
    auto first = fixture.makeInstance();
    auto second = std::make_unique<SystemViewClassInstance>("second-uuid", &fixture.systemClass);
    second->setname("probe");
    auto third = std::make_unique<SystemViewClassInstance>("third-uuid", &fixture.systemClass);
    third->setname("gauge");
    // The middle one of three goes before any edit, so the later checks fail if its removal
    // disturbs how the class reaches its other instances.
    second.reset();

    // A service renamed on the class reaches each remaining instance, and each puts its own name
    // in front: "sensor.restart" and "gauge.restart".
    fixture.reset->setname("restart");
    EXPECT_EQ(first->services().first()->instanceServiceName(), "sensor.restart");
    EXPECT_EQ(third->services().first()->instanceServiceName(), "gauge.restart");
    QSignalSpy firstArguments(first->services().first(), &SystemViewService::argumentsCountChanged);
    ASSERT_TRUE(fixture.reset->createArgument(IOValueType::INTEGER, "count", -1));
    EXPECT_EQ(firstArguments.count(), 1);
    EXPECT_EQ(third->services().first()->argumentsCount(), 1);

    QSignalSpy firstColour(first.get(), &SystemViewClassInstance::colorChanged);
    QSignalSpy thirdColour(third.get(), &SystemViewClassInstance::colorChanged);
    fixture.systemClass.setcolor(SystemDocumentColor::BLUE);
    EXPECT_EQ(firstColour.count(), 1);
    EXPECT_EQ(thirdColour.count(), 1);

    // A class that another one replaces no longer reaches the instance.
    ListClass other("Other");
    third->setclassObject(&other);
    // The first instance still follows this class and counts BLUE and RED. The third counted BLUE
    // and then its change of class, so RED must not add a third signal.
    fixture.systemClass.setcolor(SystemDocumentColor::RED);
    EXPECT_EQ(firstColour.count(), 2);
    EXPECT_EQ(thirdColour.count(), 2); // the change of class itself
    EXPECT_EQ(third->color(), other.color());
    // The local class "other" is declared after the instance and would be destroyed before it at
    // the end of the test. Resetting here lets the instance go while its class still exists.
    third.reset();
}

// The same view object moves between the class list and the agent list, so whatever refers to it
// stays valid. The test keeps one pointer and compares lists of pointers instead of names to prove
// this.
TEST(SystemViewClassInstance, ClassAndAgentIOsTurnIntoEachOther)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    SystemViewIO* out = instance->getClassIO(fixture.out);
    ASSERT_TRUE(out);

    // No agent runs: the agent output keeps the class IO's name and value type.
    instance->transformClassIoIntoAgentIO(out);
    EXPECT_TRUE(instance->outputs().isEmpty());
    EXPECT_EQ(instance->agentOutputs(), QList<SystemViewIO*>({out}));
    // An agent IO is bound to no class IO, hence the null. Its name and value type must therefore
    // be stored in the view object before the link is dropped.
    EXPECT_FALSE(out->io());
    EXPECT_EQ(out->name(), "out");
    EXPECT_EQ(out->valueType(), IOValueType::DOUBLE);

    // Back into a class IO at an index beyond the end: appended, same object.
    instance->transformAgentIoIntoClassIo(out, fixture.out, 5);
    EXPECT_EQ(instance->outputs(), QList<SystemViewIO*>({out}));
    // Binding to the class IO again is what makes it a class IO; the list it sits in and this
    // pointer have to change together.
    EXPECT_EQ(out->io(), fixture.out);

    // With two running agents having the output, the first agent's value type wins.
    instance->createRunningAgentInfo(testPeer(), testHost(), "agent-1", "sensor",
                                     object(R"({"outputs":[{"name":"out","type":"STRING"}]})"), false);
    instance->createRunningAgentInfo(testPeer(), testHost(), "agent-2", "sensor",
                                     object(R"({"outputs":[{"name":"out","type":"BOOL"}]})"), false);
    instance->transformClassIoIntoAgentIO(out);
    // Three types compete: DOUBLE from the class, STRING from agent-1 and BOOL from agent-2. The
    // one from the agent registered first is taken.
    EXPECT_EQ(out->valueType(), IOValueType::STRING);

    // An IO that is not in the expected list is left alone.
    SystemViewIO stray(IOType::INPUT, "stray", IOValueType::INTEGER, false);
    // This IO was never added to the instance. Had the method skipped the membership check, it
    // would have shown up among the agent inputs.
    instance->transformClassIoIntoAgentIO(&stray);
    EXPECT_TRUE(instance->agentInputs().isEmpty());
    for (RunningAgentInfo* info : instance->getAllRunningAgentInfo())
        instance->deleteRunningAgentInfo(info);
}

// Agent IOs belong to the instance: removing them from the list also destroys the objects, which
// the QPointers show by turning null.
TEST(SystemViewClassInstance, AgentIOsRemoval)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    QPointer<SystemViewIO> x = instance->createAgentIO(IOType::INPUT, "x\ty", IOValueType::INTEGER);
    // The tab is dropped when the IO is created, so "x\ty" is stored as "xy". Removal further down
    // has to use the cleaned name.
    EXPECT_EQ(x->name(), "xy");
    instance->addAgentIO(x, -1);
    QPointer<SystemViewIO> z = instance->createAgentIO(IOType::OUTPUT, "z", IOValueType::INTEGER);
    instance->addAgentIO(z, 0);
    instance->removeAgentIO(IOType::INPUT, "xy");
    // Null right after the call, with no pass of the event loop in between, so the object is
    // deleted at once and not later.
    EXPECT_TRUE(x.isNull());
    instance->removeAllAgentIOs();
    EXPECT_TRUE(z.isNull());
}

// Services exist on two levels, the Service of the class or agent and the view item that shows it.
// The test follows a view item while its Service is swapped, and then while it is unbound.
TEST(SystemViewClassInstance, Services)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    EXPECT_EQ(instance->getService("reset"), fixture.reset);
    EXPECT_EQ(instance->getSystemViewClassService(fixture.reset), instance->getSystemViewService("reset"));

    // An agent service of a name already taken is refused.
    auto* duplicate = new Service("reset");
    QTest::ignoreMessage(QtWarningMsg, "Service \"reset\" already exists");
    // A refused service is not taken over, so the caller still owns it and deletes it below. An
    // accepted one belongs to the instance afterwards.
    EXPECT_FALSE(instance->addAgentService(duplicate));
    delete duplicate;

    // The class gains a service that an agent service already stood for: the same item turns
    // into a class service.
    QPointer<Service> agentOnly = new Service("calibrate");
    ASSERT_TRUE(instance->addAgentService(agentOnly));
    SystemViewService* item = instance->getSystemViewAgentService("calibrate");
    ASSERT_TRUE(item);
    Service* classCalibrate = fixture.systemClass.addService("calibrate");
    instance->addClassService("calibrate");
    // "reset" and "calibrate" make 2. A count of 3 would mean a second item had been made for
    // "calibrate" beside the agent's.
    EXPECT_EQ(instance->services().size(), 2);
    EXPECT_EQ(instance->getSystemViewClassService("calibrate"), item);
    EXPECT_FALSE(item->isAgentService());
    EXPECT_EQ(item->service(), classCalibrate);
    // Once the item is bound to the class's service, the agent's own Service has no use left and
    // is deleted by the instance.
    EXPECT_TRUE(agentOnly.isNull());

    // The item goes while its instance lives: it tells that it is bound to nothing any more.
    QStringList told;
    QObject listener;
    // Pointers to signals of the same form let one loop connect them all, with a label to record
    // the order in which they arrive.
    const std::pair<const char*, void (SystemViewService::*)()> itemSignals[] = {
        {"classInstance", &SystemViewService::classInstanceChanged},
        {"service", &SystemViewService::serviceChanged},
        {"name", &SystemViewService::nameChanged},
        {"arguments", &SystemViewService::argumentsCountChanged}};
    for (const auto& itemSignal : itemSignals)
        QObject::connect(item, itemSignal.second, &listener, [&told, signalName = itemSignal.first, item] {
            // By the time any of these signals is sent, the item must already have let go of the
            // instance; a listener that reads it in its handler would otherwise still see the old
            // one.
            EXPECT_EQ(item->classInstance(), nullptr) << signalName;
            told.append(QString::fromLatin1(signalName));
        });
    instance->removeClassService("calibrate");
    ASSERT_FALSE(told.isEmpty());
    // The loss of the instance is told before the rest. Service and arguments follow exactly once
    // each, while the name may be told more than once.
    EXPECT_EQ(told.first(), "classInstance");
    EXPECT_EQ(told.count("service"), 1);
    EXPECT_EQ(told.count("arguments"), 1);
    EXPECT_GE(told.count("name"), 1);
    EXPECT_EQ(instance->services().size(), 1);
    QTest::ignoreMessage(QtWarningMsg, "Class \"Sensor\" does not have a service named \"nope\"");
    instance->removeClassService("nope");
}

// One instance goes through a new class, no class, a class deleted under it, and a direct call of
// its destruction slot. The agent output "kept" is added early and has to survive all of these.
TEST(SystemViewClassInstance, NamesAndClassChanges)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    QSignalSpy name(instance.get(), &SystemViewBaseInstance::nameChanged);
    // Tabs and line breaks are removed before the comparison with the current name. What remains
    // is "sensor", the name it already has, so no signal is sent.
    instance->setname("se\tn\nsor");
    EXPECT_EQ(instance->name(), "sensor");
    EXPECT_EQ(name.count(), 0);

    // A class whose instances are agents by default.
    ListClass agentClass("agent-class");
    agentClass.setinstanceIsAgentByDefault(true);
    agentClass.setinstanceCanChangeIsAgent(false);
    agentClass.addIO(IOType::INPUT, "only", IOValueType::IMPULSION);
    QSignalSpy toggled(instance.get(), &SystemViewClassInstance::isAgentToggled);
    SystemViewIO* agentIO = instance->createAgentIO(IOType::OUTPUT, "kept", IOValueType::INTEGER);
    instance->addAgentIO(agentIO, -1);
    instance->setclassObject(&agentClass);
    EXPECT_TRUE(instance->isAgent());
    ASSERT_EQ(toggled.count(), 1);
    // The signal carries the old value first and the new value second.
    EXPECT_EQ(toggled.first(), QVariantList({false, true}));
    EXPECT_EQ(names(instance->inputs()), QStringList({"only"}));
    EXPECT_TRUE(instance->services().isEmpty());
    EXPECT_EQ(instance->agentOutputs(), QList<SystemViewIO*>({agentIO}));
    // Pure agent here means that the instance is an agent and its class does not let that be
    // changed. With a class that allows the change, an agent instance is not a pure one.
    EXPECT_TRUE(instance->isPureAgent());

    // No class is a valid state: the agent mode is switched off, the class IOs go, and colour and
    // icon drop to fixed defaults.
    instance->setclassObject(nullptr);
    EXPECT_FALSE(instance->isAgent());
    EXPECT_EQ(toggled.last(), QVariantList({true, false}));
    EXPECT_TRUE(instance->inputs().isEmpty());
    EXPECT_FALSE(instance->canChangeIsAgent());
    EXPECT_EQ(instance->color(), SystemDocumentColor::GREY);
    EXPECT_EQ(instance->icon(), SystemDocumentIcon::ICON_CLASS);

    // The class deleted under the instance: class lists empty, agent IOs kept.
    auto doomed = std::make_unique<ListClass>("doomed");
    doomed->addIO(IOType::INPUT, "i", IOValueType::INTEGER);
    instance->setclassObject(doomed.get());
    EXPECT_EQ(instance->inputs().size(), 1);
    QTest::ignoreMessage(QtWarningMsg, "Something went wrong: class of instance (uuid= \"instance-uuid\" ) has been destroyed");
    // Destroying the class while the instance still uses it is reported with a warning, but the
    // instance stays usable: the class pointer and the class IOs go, the agent output remains.
    doomed.reset();
    EXPECT_FALSE(instance->classObject());
    EXPECT_TRUE(instance->inputs().isEmpty());
    EXPECT_EQ(instance->agentOutputs().size(), 1);

    // The class property's destruction slot, private, before the controller's: the class is let
    // go with its IOs, and tells the instance nothing more.
    const QMetaObject& meta = SystemViewClassInstance::staticMetaObject;
    // The slot is found by its text signature, so renaming it or changing its parameters would
    // break this lookup. The method offset check makes sure it is declared in this class and not
    // inherited.
    const int slot = meta.indexOfSlot("_onclassObjectDestroyed()");
    ASSERT_GE(slot, meta.methodOffset());
    EXPECT_EQ(meta.method(slot).access(), QMetaMethod::Private);
    EXPECT_LT(slot, meta.indexOfSlot("_oncontrollerDestroyed()"));
    auto left = std::make_unique<ListClass>("left");
    left->addIO(IOType::INPUT, "i", IOValueType::INTEGER);
    instance->setclassObject(left.get());
    QSignalSpy classChanged(instance.get(), &SystemViewClassInstance::classObjectChanged);
    QSignalSpy colour(instance.get(), &SystemViewClassInstance::colorChanged);
    // The slot is private, so it is run by name through the meta-object system. The class is still
    // alive at this moment, which makes it possible to check below that its signals no longer
    // arrive.
    ASSERT_TRUE(QMetaObject::invokeMethod(instance.get(), "_onclassObjectDestroyed"));
    EXPECT_FALSE(instance->classObject());
    EXPECT_TRUE(instance->inputs().isEmpty());
    EXPECT_EQ(classChanged.count(), 1);
    left->setcolor(SystemDocumentColor::BLUE);
    // The class changed colour but the instance stayed silent, so the connection was cut as well
    // as the pointer cleared.
    EXPECT_EQ(colour.count(), 0);
    left.reset(); // (no warning: the instance is not the class's any more)
    EXPECT_EQ(instance->agentOutputs().size(), 1);
}

// --- Agent mode, colour and icon ----------------------------------------------------------------

TEST(SystemViewClassInstance, AgentModeFollowsTheClassRules)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    QTest::ignoreMessage(QtWarningMsg, "Can not change isAgent flag of instance \"instance-uuid\"");
    instance->setisAgent(true);
    EXPECT_FALSE(instance->isAgent());

    // The rule is read from the class when the mode is set, so changing it on the class takes
    // effect for an instance that already exists.
    fixture.systemClass.setinstanceCanChangeIsAgent(true);
    QSignalSpy toggled(instance.get(), &SystemViewClassInstance::isAgentToggled);
    instance->setisAgent(true);
    // Setting the mode it already has does nothing; the one signal counted below comes from the
    // first call.
    instance->setisAgent(true);
    EXPECT_TRUE(instance->isAgent());
    EXPECT_FALSE(instance->isPureAgent());
    EXPECT_EQ(toggled.count(), 1);
}

// A colour or icon is either taken from the class or set on the instance itself. The signal counts
// fix when a switch between the two is announced.
TEST(SystemViewClassInstance, ColourAndIconInheritedOrExplicit)
{
    ClassFixture fixture;
    // Gives the class a known colour before the instance exists, so the explicit GREY below is
    // certain to equal the inherited one.
    fixture.systemClass.setcolor(SystemDocumentColor::GREY);
    auto instance = fixture.makeInstance();
    QSignalSpy colour(instance.get(), &SystemViewClassInstance::colorChanged);
    instance->setcolor(SystemDocumentColor::GREY); // explicit, same value: silent
    EXPECT_TRUE(instance->colorIsExplicit());
    instance->resetcolor();
    EXPECT_EQ(colour.count(), 0);

    fixture.systemClass.setcolor(SystemDocumentColor::BLUE); // inherited: forwarded
    EXPECT_EQ(colour.count(), 1);
    EXPECT_EQ(instance->color(), SystemDocumentColor::BLUE);
    instance->setcolor(SystemDocumentColor::BLUE); // differs from the stored explicit colour
    EXPECT_EQ(colour.count(), 2);
    // While an explicit colour is set, a change on the class does not show. The new class colour
    // appears as soon as the explicit one is reset.
    fixture.systemClass.setcolor(SystemDocumentColor::RED);
    EXPECT_EQ(instance->color(), SystemDocumentColor::BLUE);
    instance->resetcolor();
    EXPECT_EQ(instance->color(), SystemDocumentColor::RED);

    QSignalSpy icon(instance.get(), &SystemViewClassInstance::iconChanged);
    instance->seticon(SystemDocumentIcon::ICON_PACKAGE);
    EXPECT_EQ(instance->icon(), SystemDocumentIcon::ICON_PACKAGE);
    instance->reseticon();
    EXPECT_EQ(instance->icon(), fixture.systemClass.icon());
    // If the class's own icon is already ICON_PACKAGE, resetting shows no new icon and one signal
    // is expected. With any other icon, setting and resetting are two visible changes.
    EXPECT_EQ(icon.count(), fixture.systemClass.icon() == SystemDocumentIcon::ICON_PACKAGE ? 1 : 2);
}

// --- Triggers and the simulation timer ----------------------------------------------------------

namespace {
struct TriggerFixture : ClassFixture
{
    TriggerFixture()
    {
        // The trigger flag has to be on before makeInstance, because triggerIn() is used right
        // after it and must not be null.
        systemClass.setinstanceHasTriggers(true);
        instance = makeInstance();
        // A link to the input trigger from outside.
        instance->triggerIn()->incrementLinksCountAsDestination();
    }
    // Runs the event loop until the output trigger has fired, or the time limit.
    bool waitForEnd(QSignalSpy& written, int count = 1)
    {
        // The limit of 5 seconds keeps a run that does not end from hanging the test. In that case
        // the loop stops and the function returns false.
        QElapsedTimer limit;
        limit.start();
        while (written.count() < count && limit.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents(); // the queued reaction to the output trigger
        return written.count() >= count;
    }
    // Members of the derived struct are destroyed before the base, so the instance goes before the
    // class held in ClassFixture.
    std::unique_ptr<SystemViewClassInstance> instance;
};

// Reduces a context's log to its texts, so runs can be compared without regard to the other data
// of an entry.
QStringList logTexts(const SystemSimulationContext& context)
{
    QStringList texts;
    for (const auto& entry : context.entries())
        texts.append(entry.text);
    return texts;
}
} // namespace

TEST(SystemViewClassInstanceSimulation, DurationTexts)
{
    // 3723004 ms is 3600000 + 120000 + 3000 + 4, so 01:02:03.004. Negative values are stored as 0.
    // From 24 hours on the text is empty because it is written as a time of day, but the duration
    // itself is kept.
    const QList<std::pair<int, QString>> cases = {{5000, "00:00:05.000"},
                                                  {-10, "00:00:00.000"},
                                                  {3723004, "01:02:03.004"},
                                                  {24 * 3600 * 1000 - 1, "23:59:59.999"},
                                                  {24 * 3600 * 1000, ""}};
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    for (const auto& [duration, text] : cases) {
        instance->setsimulationDuration(duration);
        EXPECT_EQ(instance->simulationDuration(), std::max(duration, 0));
        EXPECT_EQ(instance->simulationDurationStr(), text);
    }
}

TEST(SystemViewClassInstanceSimulation, ARunChainsTheContextToTheOutputTrigger)
{
    TriggerFixture fixture;
    SystemViewClassInstance* instance = fixture.instance.get();
    // True because the fixture counted a link from outside on the input trigger. Without a link
    // the instance does not run a countdown of its own.
    EXPECT_TRUE(instance->handleSimulationTimer());
    instance->setsimulationDuration(30);
    QSignalSpy written(instance->triggerOut(), &SystemViewBaseIO::written);
    QSignalSpy active(instance, &SystemViewBaseInstance::simulationActiveChanged);
    QSignalSpy countdown(instance, &SystemViewClassInstance::simulationCountdownStrChanged);

    SystemSimulationContext context;
    instance->triggerIn()->setcurrentSimulationContext(context);
    instance->triggerIn()->write();
    EXPECT_TRUE(instance->simulationActive());
    // A second trigger during the run restarts it with the input's context: one end only.
    instance->triggerIn()->write();
    ASSERT_TRUE(fixture.waitForEnd(written));
    // The run lasts 30 ms, so another 60 ms is long enough for a second end to show up if the
    // restart had left the first run alive.
    QTest::qWait(60);
    EXPECT_EQ(written.count(), 1);
    EXPECT_FALSE(instance->simulationActive());
    // One change to active and one back. The restart in the middle does not switch it off and on.
    EXPECT_EQ(active.count(), 2);
    const SystemSimulationContext handed = instance->triggerOut()->currentSimulationContext();
    // The same uuid shows that the context handed to the output trigger continues the one given to
    // the input, so a chain of tasks can be followed as one run.
    EXPECT_EQ(handed.uuid(), context.uuid());
    // The first log entry is left out of the comparison. "Started" appears once although the
    // trigger was written twice, because the restart begins again from the input's context and not
    // from the interrupted run's.
    EXPECT_EQ(logTexts(handed).mid(1), QStringList({"Task sensor started", "Task sensor finished"}));
    EXPECT_GE(countdown.count(), 1);
}

// Pins down when a run of length 0 ends: not inside the write itself, but on the next pass of the
// event loop.
TEST(SystemViewClassInstanceSimulation, TheCountdownTicksOnEveryPassOfTheEventLoop)
{
    TriggerFixture fixture;
    SystemViewClassInstance* instance = fixture.instance.get();
    instance->setsimulationDuration(0);
    QSignalSpy written(instance->triggerOut(), &SystemViewBaseIO::written);
    instance->triggerIn()->write();
    EXPECT_EQ(written.count(), 0);
    // The next pass ticks, whatever the time since the start: a run of no duration ends there.
    QCoreApplication::processEvents();
    EXPECT_EQ(written.count(), 1);
    // Both texts are accepted: the countdown may still show zero or may already have been cleared
    // when the pass is over.
    EXPECT_TRUE(instance->simulationCountdownStr() == "00:00:00.000" || instance->simulationCountdownStr().isEmpty());
    EXPECT_TRUE(logTexts(instance->triggerOut()->currentSimulationContext()).contains("Task sensor finished"));
}

// Three cases in which the normal end is changed: the output's signal is blocked, the triggers
// lead to inner instances, or nothing is linked to the input.
TEST(SystemViewClassInstanceSimulation, BlockedOutputAndDescendants)
{
    TriggerFixture fixture;
    SystemViewClassInstance* instance = fixture.instance.get();
    instance->setsimulationDuration(0);
    instance->triggerOut()->blockWrittenSignal(true);
    QSignalSpy written(instance->triggerOut(), &SystemViewBaseIO::written);
    instance->triggerIn()->write();
    QTest::qWait(50);
    EXPECT_EQ(written.count(), 0);
    // Blocking stops the signal and not the run: the countdown still finishes and its log still
    // reaches the output's context.
    EXPECT_TRUE(logTexts(instance->triggerOut()->currentSimulationContext()).contains("Task sensor finished"));

    // Both triggers linked to instances inside: no timer of its own.
    instance->triggerOut()->blockWrittenSignal(false);
    instance->triggerIn()->incrementLinksToDescendantCount();
    instance->triggerOut()->incrementLinksToDescendantCount();
    // Both counts are needed for this state: the input trigger feeds inner instances and the
    // output trigger is fed by them, so the inner tasks decide how long the run takes.
    EXPECT_FALSE(instance->handleSimulationTimer());
    QSignalSpy handle(instance, &SystemViewClassInstance::handleSimulationTimerChanged);
    instance->triggerIn()->write();
    EXPECT_TRUE(instance->simulationActive());
    EXPECT_EQ(handle.count(), 0);
    QTest::qWait(30);
    // The duration is still 0, so a countdown of its own would have ended within these 30 ms. The
    // instance stays active and waits for the inner tasks.
    EXPECT_EQ(written.count(), 0);
    // Links from the inner instances end the task on the output trigger.
    instance->triggerOut()->write();
    // The reaction to the output trigger is queued, so the instance becomes inactive after this
    // pass and not inside write().
    QCoreApplication::processEvents();
    EXPECT_FALSE(instance->simulationActive());

    // Without any link to the input trigger and with an idle timer, no countdown of its own.
    ClassFixture plain;
    plain.systemClass.setinstanceHasTriggers(true);
    auto unlinked = plain.makeInstance();
    EXPECT_FALSE(unlinked->handleSimulationTimer());
}

// Either trigger may be deleted by other code. The instance then has to clear its pointer,
// announce the change once, and not delete the trigger again in its own destructor.
TEST(SystemViewClassInstanceSimulation, TriggersDestroyedElsewhereAreLetGo)
{
    // Holds the getter and the change signal as member pointers, so the same steps run for both
    // triggers.
    struct Case
    {
        const char* what;
        SystemViewTriggerIO* (SystemViewClassInstance::*trigger)() const;
        void (SystemViewClassInstance::*changed)();
    };
    const Case cases[] = {
        {"input trigger", &SystemViewClassInstance::triggerIn, &SystemViewClassInstance::triggerInChanged},
        {"output trigger", &SystemViewClassInstance::triggerOut, &SystemViewClassInstance::triggerOutChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriggerFixture fixture;
        SystemViewClassInstance* instance = fixture.instance.get();
        QSignalSpy changed(instance, c.changed);
        delete (instance->*c.trigger)();
        EXPECT_EQ((instance->*c.trigger)(), nullptr);
        EXPECT_EQ(changed.count(), 1);
        // The instance goes without touching the trigger again.
        fixture.instance.reset();
    }
}

// --- Running agents, mute and conflicts ---------------------------------------------------------

TEST(SystemViewClassInstanceAgents, RunningAgentInfosDriveCountersMuteAndIOs)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    QSignalSpy running(instance.get(), &SystemViewClassInstance::agentIsRunningChanged);
    QSignalSpy created(instance.get(), &SystemViewClassInstance::runningAgentInfoCreated);
    RunningAgentInfo* first = instance->createRunningAgentInfo(
        testPeer(), testHost(), "agent-1", "sensor",
        object(R"({"inputs":[{"name":"a","type":"INTEGER"}],"outputs":[{"name":"out","type":"DOUBLE"}]})"), true);
    EXPECT_TRUE(instance->agentIsRunning());
    EXPECT_EQ(instance->numberOfRunningInstances(), 1);
    EXPECT_EQ(running.count(), 1);
    EXPECT_EQ(created.count(), 1);
    EXPECT_TRUE(first->isAttachedToArbelo());
    // The class keeps track of its running instances as well, and the check after the deletions
    // shows that this is taken back.
    EXPECT_TRUE(fixture.systemClass.hasRunningClassInstances());
    EXPECT_EQ(instance->getRunningAgentInfo("agent-1"), first);
    EXPECT_FALSE(instance->getRunningAgentInfo(""));

    // The flags on the IOs are worked out by this call from the definitions of the running agents.
    // The agent lists "a" and "out" but not "b", so "b" stays unmarked.
    instance->updateIOsAreInRunningInstance();
    EXPECT_TRUE(instance->getClassIO(fixture.inA)->isInRunningInstance());
    EXPECT_FALSE(instance->getClassIO(fixture.inB)->isInRunningInstance());
    EXPECT_EQ(instance->getRunningAgentIOValueType(IOType::OUTPUT, "out"), IOValueType::DOUBLE);
    // The type comes back as an optional, so an IO that no agent has is told apart from one with a
    // type.
    EXPECT_FALSE(instance->getRunningAgentIOValueType(IOType::OUTPUT, "missing").has_value());

    // Mute: every agent muted.
    QSignalSpy muted(instance.get(), &SystemViewClassInstance::isMutedChanged);
    RunningAgentInfo* second = instance->createRunningAgentInfo(testPeer(), testHost(), "agent-2", "sensor",
                                                                object(R"({"outputs":[]})"), false);
    first->setisMuted(true);
    EXPECT_FALSE(instance->isMuted());
    second->setisMuted(true);
    EXPECT_TRUE(instance->isMuted());
    first->setisMuted(false);
    EXPECT_FALSE(instance->isMuted());
    // One signal when the second agent is muted and completes the set, and one when the first is
    // unmuted. Muting the first alone changes nothing.
    EXPECT_EQ(muted.count(), 2);

    // An output muted on the agent that has it and absent from the other counts as muted.
    first->updateOutputIsMuted("out", true);
    EXPECT_TRUE(fixture.out->isMuted());
    EXPECT_TRUE(instance->getClassIO(fixture.out)->isMuted());
    first->updateOutputIsMuted("out", false);
    EXPECT_FALSE(fixture.out->isMuted());

    // Deleting the infos: counters down, flags cleared.
    second->setisMuted(true);
    first->setisMuted(true);
    instance->deleteRunningAgentInfo(second);
    instance->deleteRunningAgentInfo(first);
    EXPECT_FALSE(instance->agentIsRunning());
    // "Every agent muted" does not hold for an empty set: with no agent left the instance counts
    // as not muted, although both were muted when they were deleted.
    EXPECT_FALSE(instance->isMuted());
    EXPECT_FALSE(instance->getClassIO(fixture.inA)->isInRunningInstance());
    EXPECT_FALSE(fixture.systemClass.hasRunningClassInstances());
    EXPECT_FALSE(instance->getRunningAgentIOValueType(IOType::OUTPUT, "out").has_value());
}

// What an instance follows only once it needs it: its outputs' names from its first running agent
// on, its agent IOs' names from the first agent IO on, however it came into the list.
TEST(SystemViewClassInstanceAgents, FollowedFromTheFirstAgentOn)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    SystemViewIO* out = instance->getClassIO(fixture.out);
    // Renamed before any agent runs, so the instance has to use the IO's present name later and
    // not the one it had at construction.
    fixture.out->setname("speed");
    EXPECT_FALSE(out->isInRunningInstance());
    instance->createRunningAgentInfo(testPeer(), testHost(), "agent-1", "sensor",
                                     object(R"({"outputs":[{"name":"level","type":"DOUBLE"}]})"), true);
    instance->updateIOsAreInRunningInstance();
    // The agent has "level" while the output is called "speed", so they do not match yet.
    EXPECT_FALSE(out->isInRunningInstance());
    fixture.out->setname("level");
    // No second call of updateIOsAreInRunningInstance was needed: from the first agent on,
    // renaming the output compares it with the agents' outputs again.
    EXPECT_TRUE(out->isInRunningInstance());
    fixture.out->setname("speed");
    EXPECT_FALSE(out->isInRunningInstance());
    QSignalSpy valueType(instance.get(), &SystemViewClassInstance::outputValueTypeChanged);
    fixture.out->setvalueType(IOValueType::STRING);
    EXPECT_EQ(valueType.count(), 1);

    // An agent IO appended through the list's own interface is found by its name, and by its new
    // name once renamed.
    SystemViewIO* extra = instance->createAgentIO(IOType::OUTPUT, "extra", IOValueType::INTEGER);
    instance->agentOutputsModel()->appendObject(extra);
    EXPECT_EQ(instance->getAgentIO(IOType::OUTPUT, "extra"), extra);
    extra->setname("renamed");
    EXPECT_EQ(instance->getAgentIO(IOType::OUTPUT, "renamed"), extra);
    EXPECT_FALSE(instance->getAgentIO(IOType::OUTPUT, "extra"));
    extra->setvalueType(IOValueType::BOOL);
    // One signal came from the class output earlier and one comes from this agent output, so an IO
    // appended through the model is followed as fully as one added by addAgentIO.
    EXPECT_EQ(valueType.count(), 2);
}

TEST(SystemViewClassInstanceAgents, ConflictsPerAgent)
{
    SystemDocument document;
    // The handler is shared by the whole process and points at a local document here, so it is set
    // back to null before the document goes.
    SystemDocumentHandler::instance()->setdocument(&document);
    Class* systemClass = document.library()->createClassFromRuvideviDefinition(
        object(R"({"class":"C","version":"1","services":[{"name":"s"}]})"), true);
    document.library()->addClass(systemClass);
    {
        // The inner block destroys the instance before the handler is cleared and before the
        // document with its library and class is gone.
        SystemViewClassInstance instance("instance-uuid", systemClass);
        QSignalSpy conflictsChanged(&instance, &SystemViewClassInstance::hasConflictsChanged);
        instance.clearConflictsForAgent("agent-1"); // nothing registered: silent
        EXPECT_EQ(conflictsChanged.count(), 0);

        // The agent differs from the class in two ways: version 2 against 1, and an additional
        // service "agentOnly". The first feeds the conflict check, the second has to appear as an
        // agent service.
        RunningAgentInfo* info = instance.createRunningAgentInfo(
            testPeer(), testHost(), "agent-1", "c",
            object(R"({"class":"C","version":"2","services":[{"name":"s"},{"name":"agentOnly"}]})"), false);
        Q_EMIT instance.recomputeConflictsRequest();
        EXPECT_FALSE(instance.hasConflicts()); // queued
        QCoreApplication::processEvents();
        EXPECT_TRUE(instance.hasConflicts());
        EXPECT_TRUE(instance.hasConflictsForAgent("agent-1"));
        EXPECT_EQ(instance.getAgentsWithConficts(), QList<RunningAgentInfo*>({info}));
        ASSERT_TRUE(instance.getSystemViewAgentService("agentOnly"));
        // Recomputing does not add a second agent service.
        Q_EMIT systemClass->recomputeConflicts();
        QCoreApplication::processEvents();
        // "s" and "agentOnly" make 2. Recomputing finds the agent service from the first round and
        // keeps it.
        EXPECT_EQ(instance.services().size(), 2);

        conflictsChanged.clear();
        // An empty list stands for an agent without conflicts: its entry no longer counts, and one
        // signal tells that the instance is free of conflicts.
        instance.registerConflicts("agent-1", {});
        EXPECT_EQ(conflictsChanged.count(), 1);
        EXPECT_FALSE(instance.hasConflicts());
        EXPECT_EQ(instance.agentsCountWithConflicts(), 0);
        instance.deleteRunningAgentInfo(info);
    }
    SystemDocumentHandler::instance()->setdocument(nullptr);
}

TEST(SystemViewClassInstanceAgents, ConflictingAgentsAndTurningOnAndOff)
{
    ClassFixture fixture;
    // Turning on and off is refused for an instance that is not an agent, so the class makes it
    // one from the start.
    fixture.systemClass.setinstanceIsAgentByDefault(true);
    auto instance = fixture.makeInstance();
    ListClass other("other");
    QSignalSpy conflicting(instance.get(), &SystemViewClassInstance::hasConflictingAgentsChanged);
    RunningAgentInfo* a = instance->createConflictingRunningAgentInfo(testPeer(), testHost(), "a", "sensor",
                                                                     QJsonObject(), false, &other, false);
    RunningAgentInfo* b = instance->createRunningAgentInfo(testPeer(), testHost(), "b", "sensor", QJsonObject(), false);
    // The same agent replayed by a recorder, and relayed by a proxy, in their own processes.
    RunningAgentInfo* replayed = instance->createRunningAgentInfo(
        testPeer(), testHost(), "c", "sensor",
        QJsonObject{{"name", "sensor"}, {"family", ReservedAgentAndToolFamilies::RECORDER_MOCK_AGENT}}, false);
    RunningAgentInfo* relayed = instance->createRunningAgentInfo(
        testPeer(), testHost(), "d", "sensor",
        QJsonObject{{"name", "sensor"}, {"family", ReservedAgentAndToolFamilies::PROXY_MOCK_AGENT}}, false);
    EXPECT_TRUE(instance->hasConflictingAgents());
    // Four agents were registered but one conflicts, and the signal follows the change from none
    // to some, hence a single emission.
    EXPECT_EQ(conflicting.count(), 1);
    EXPECT_FALSE(a->isStandIn() || b->isStandIn());
    EXPECT_TRUE(replayed->isStandIn() && relayed->isStandIn());

    // A stop ends the agent's processes, never the recorder's or the proxy's.
    QSignalSpy stop(instance.get(), &SystemViewClassInstance::stopAgentRequested);
    instance->turnOff();
    ASSERT_EQ(stop.count(), 2);
    EXPECT_EQ(stop.at(0).at(0).value<RunningAgentInfo*>(), a);
    EXPECT_EQ(stop.at(1).at(0).value<RunningAgentInfo*>(), b);
    stop.clear();
    instance->turnOff(b);
    QTest::ignoreMessage(QtWarningMsg, "SystemViewClassInstance: not stopping sensor in the recorder or proxy that stands in for it");
    instance->turnOff(replayed);
    // The list was cleared before, so the one request is for "b". The call for the replayed agent
    // gave a warning instead.
    EXPECT_EQ(stop.count(), 1);
    EXPECT_EQ(instance->numberOfRunningInstances(), 4); // only requests

    instance->deleteRunningAgentInfo(a);
    // Agent "a" was the one registered with a different class, so the flag falls although three
    // agents still run.
    EXPECT_FALSE(instance->hasConflictingAgents());
    EXPECT_EQ(conflicting.count(), 2);
    instance->deleteRunningAgentInfo(b);
    instance->deleteRunningAgentInfo(replayed);
    instance->deleteRunningAgentInfo(relayed);

    ClassFixture notAgent;
    auto plain = notAgent.makeInstance();
    QTest::ignoreMessage(QtWarningMsg, "SystemViewClassInstance: can not turn off - it is not an agent");
    plain->turnOff();
    QTest::ignoreMessage(QtWarningMsg, "SystemViewClassInstance: can not turn on - it is not an agent");
    plain->turnOn();
}

// --- Encountered agents per host ----------------------------------------------------------------

TEST(SystemViewClassInstanceAgents, EncounteredAgentsPerHost)
{
    ClassFixture fixture;
    fixture.systemClass.setinstanceIsAgentByDefault(true);
    auto instance = fixture.makeInstance();
    Host hostA("10.0.0.1", "a");
    Host hostB("10.0.0.2", "b");
    // Neither a record of an agent met before nor a controller exists yet, so there is nothing to
    // launch.
    EXPECT_FALSE(instance->canBeLaunched());

    EncounteredAgentsOnHost* onA = instance->getOrCreateEncounteredAgentsOnHost(&hostA);
    EXPECT_EQ(instance->getOrCreateEncounteredAgentsOnHost(&hostA), onA);
    EXPECT_EQ(instance->getExistingEncounteredAgentsOnHost(&hostA), onA);
    instance->createEncounteredAgentInfo(onA, "agent --name sensor --port 5670");
    instance->createEncounteredAgentInfo(onA, "agent --name other");
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("Command line \"agent --port 5670 --name sensor\" already exists for host \"a\""));
    EncounteredAgentInfo* same = instance->getOrCreateEncounteredAgentInfo(onA, "agent --port 5670 --name sensor");
    // Both lines have the same options in a different order and count as the same command. The
    // first record is returned and keeps its own spelling.
    EXPECT_EQ(same->commandLine(), "agent --name sensor --port 5670");
    // The record for the editor's own machine needs no Host, which is why it has a separate
    // accessor.
    EncounteredAgentsOnHost* arbelo = instance->getOrCreateEncounteredAgentsOnHostAttachedToArbelo();
    EXPECT_TRUE(arbelo->isAttachedToArbelo());
    instance->createEncounteredAgentInfo(arbelo, "agent --name local");

    // Starting requests every encountered agent, record by record.
    QSignalSpy start(instance.get(), &SystemViewClassInstance::startAgentRequested);
    instance->turnOn();
    // Two command lines on host a and one on the editor's record make 3. The reordered duplicate
    // added no record and so no request.
    EXPECT_EQ(start.count(), 3);

    // A launchable controller makes the instance launchable without any record.
    auto* controller = new TestController(instance.get(), false);
    controller->launchable = true;
    instance->setcontroller(controller);
    EXPECT_TRUE(instance->canBeLaunched());
    // Detaching first means the instance no longer owns the controller, so the test has to delete
    // it itself.
    instance->setcontroller(nullptr);
    delete controller;

    // Keeping one command line on one host: other hosts go, the editor's record stays.
    EncounteredAgentsOnHost* onB = instance->getOrCreateEncounteredAgentsOnHost(&hostB);
    instance->createEncounteredAgentInfo(onB, "agent --name sensor");
    instance->keepOnlyThisEncounteredInfo(&hostA, "agent --name other");
    // Records are removed with a deferred delete, which waits for the event loop. Sending those
    // events by hand finishes the removal before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(instance->getExistingEncounteredAgentsOnHost(&hostB));
    ASSERT_EQ(onA->agents().size(), 1);
    EXPECT_EQ(onA->agents().first()->commandLine(), "agent --name other");
    EXPECT_EQ(instance->getAllEncounteredAgentsOnHost(), QList<EncounteredAgentsOnHost*>({onA, arbelo}));
    instance->keepOnlyThisEncounteredInfo(&hostA, "agent --name nothing");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No record on host a has this command line, so none is kept and the emptied host record goes
    // too.
    EXPECT_FALSE(instance->getExistingEncounteredAgentsOnHost(&hostA));

    QSignalSpy arbeloDeleted(instance.get(), &SystemViewClassInstance::encounteredAgentsOnHostAttachedToArbeloDeleted);
    instance->deleteEncounteredAgentsOnHostAttachedToArbelo();
    EXPECT_EQ(arbeloDeleted.count(), 1);
    EXPECT_TRUE(instance->getAllEncounteredAgentsOnHost().isEmpty());
}

// A line runs while an agent of the instance runs with it on the line's machine (the editor's for
// the line attached to the editor, whether or not the agent was found to be attached): its RUN
// would start a second one. The same line on another machine, or another line, does not.
TEST(SystemViewClassInstanceAgents, ALineRunsWhileAnAgentRunsWithItOnItsMachine)
{
    ClassFixture fixture;
    fixture.systemClass.setinstanceIsAgentByDefault(true);
    auto instance = fixture.makeInstance();
    NetworkConfiguration* network = NetworkConfiguration::instance();
    // The network configuration is shared by the whole process, so its address is saved here and
    // put back at the end for the tests that follow.
    const QString ownAddress = network->currentIpAddress();
    network->setcurrentIpAddress(QStringLiteral("10.0.0.9"));
    Host hostA("10.0.0.1", "a");
    Host hostB("10.0.0.2", "b");
    // This host has the address just set as the editor's own, which is what links it to the
    // attached line.
    Host here("10.0.0.9", "here");
    const QString line = QStringLiteral("agent --name sensor");
    EncounteredAgentInfo* onA = instance->createEncounteredAgentInfo(instance->getOrCreateEncounteredAgentsOnHost(&hostA), line);
    EncounteredAgentInfo* onB = instance->createEncounteredAgentInfo(instance->getOrCreateEncounteredAgentsOnHost(&hostB), line);
    EncounteredAgentInfo* attached =
        instance->createEncounteredAgentInfo(instance->getOrCreateEncounteredAgentsOnHostAttachedToArbelo(), line);
    const struct {
        const char* what;
        Host* host;
        QString commandLine;
        bool isAttached;
        bool a, b, local;
    } cases[] = {
        {"on a", &hostA, line, false, true, false, false},
        {"on a, another line", &hostA, line + " --verbose", false, false, false, false},
        {"attached", &here, line, true, false, false, true},
        {"here, not found attached", &here, line, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked on every pass: the agent of the pass before has been deleted, so no line may
        // still count as running.
        EXPECT_FALSE(instance->isRunningFrom(onA) || instance->isRunningFrom(onB) || instance->isRunningFrom(attached));
        Peer peer(c.host, "peer", "x:1", c.commandLine, "v1", "4.0", nullptr);
        RunningAgentInfo* running =
            instance->createRunningAgentInfo(&peer, c.host, "agent-1", "sensor", QJsonObject(), c.isAttached);
        EXPECT_EQ(instance->isRunningFrom(onA), c.a);
        EXPECT_EQ(instance->isRunningFrom(onB), c.b);
        EXPECT_EQ(instance->isRunningFrom(attached), c.local);
        instance->deleteRunningAgentInfo(running);
    }
    EXPECT_FALSE(instance->isRunningFrom(nullptr));
    network->setcurrentIpAddress(ownAddress);
}

// The agents below an instance: the class instances that are agents, depth first in children
// order, an agent not searched inside.
TEST(SystemViewClassInstanceAgents, AgentDescendantsAreTheClassInstancesThatAreAgents)
{
    ClassFixture fixture;
    fixture.systemClass.setinstanceCanHaveChildren(true);
    fixture.systemClass.setinstanceCanChangeIsAgent(true);
    SystemViewClassInstance outer("outer", &fixture.systemClass);
    auto* part = new SystemViewClassInstance("part", &fixture.systemClass);
    auto* first = new SystemViewClassInstance("first", &fixture.systemClass);
    auto* inside = new SystemViewClassInstance("inside", &fixture.systemClass);
    auto* second = new SystemViewClassInstance("second", &fixture.systemClass);
    // The z values fix the order of the children: part at 0 comes before second at 1, and the
    // expected result depends on that.
    part->setz(0);
    second->setz(1);
    ASSERT_TRUE(outer.addInstances({part, second}));
    ASSERT_TRUE(part->addInstance(first));
    ASSERT_TRUE(first->addInstance(inside));
    for (SystemViewClassInstance* agent : {first, inside, second})
        agent->setisAgent(true);
    ASSERT_TRUE(first->isAgent() && inside->isAgent() && second->isAgent() && !part->isAgent());
    // The part is not an agent, so the search goes into it and finds first. It stops there, so
    // inside is left out, and second follows.
    EXPECT_EQ(outer.getAgentDescendants(), QList<SystemViewClassInstance*>({first, second}));
    // The start itself is not tested: although first is an agent, the search looks below it and
    // finds inside.
    EXPECT_EQ(first->getAgentDescendants(), QList<SystemViewClassInstance*>({inside}));
}

// A record can be read with just an address and a name, before the document has a matching host.
// It waits under that key until updateEncounteredAgentsOnHostBackrefs gives it a host.
TEST(SystemViewClassInstanceAgents, RecordsReadBeforeTheirHostsAreKnown)
{
    ClassFixture fixture;
    auto instance = fixture.makeInstance();
    SystemDocument document;
    EncounteredAgentsOnHost* read = instance->getOrCreateEncounteredAgentsOnHost("10.0.0.9", "far");
    EXPECT_EQ(instance->getOrCreateEncounteredAgentsOnHost("10.0.0.9", "far"), read);
    instance->_getOrCreateEncounteredAgentInfo(read, "info-uuid", "agent --name far");
    // The uuid is the key here. The second call finds the existing record and its different
    // command line is ignored.
    EXPECT_EQ(instance->_getOrCreateEncounteredAgentInfo(read, "info-uuid", "ignored")->commandLine(), "agent --name far");
    // Waiting records are not listed, so code that walks the list does not meet one that has no
    // host yet.
    EXPECT_TRUE(instance->getAllEncounteredAgentsOnHost().isEmpty());
    EncounteredAgentsOnHost* arbelo = instance->getOrCreateEncounteredAgentsOnHostAttachedToArbelo();

    // (A host of the document with the editor's address is not the document's own record of the
    // editor's machine.)
    document.createHost("127.0.0.1", "me");
    instance->updateEncounteredAgentsOnHostBackrefs(&document);
    ASSERT_TRUE(read->host());
    // The test creates no host with this address, so the update has to provide it in the document
    // and attach the record to it.
    EXPECT_EQ(read->host()->ipAddress(), "10.0.0.9");
    EXPECT_EQ(instance->getExistingEncounteredAgentsOnHost(read->host()), read);
    EXPECT_EQ(arbelo->host(), document.getOrCreateArbeloHost());
    EXPECT_FALSE(document.hosts().contains(arbelo->host()));
    // The editor's own record comes first in the list, although it was created after the other
    // one.
    EXPECT_EQ(instance->getAllEncounteredAgentsOnHost(), QList<EncounteredAgentsOnHost*>({arbelo, read}));
    // A second read with the same key is a new record: the first one has left the pending map.
    EXPECT_NE(instance->getOrCreateEncounteredAgentsOnHost("10.0.0.9", "far"), read);

    Host* moved = document.createHost("10.0.0.10", "moved");
    // Moves the record to a new key and keeps the object, so its command lines stay with it and a
    // lookup by the new host finds it.
    instance->updateHostOfEncounteredAgentsOnHost(read, moved);
    EXPECT_EQ(instance->getExistingEncounteredAgentsOnHost(moved), read);
}
