// A system view: its registry of instances, lookups, agent names, uuids, deletion and conversion
// checks, the reduction of selections to their topmost instances and the geometry candidates.
#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "document/system/systemview.h"
#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/system/systemviewbaseleafinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "librarymodel_test_support.h"

namespace SystemViewRegistryTest {
// A plain group.
class Group : public SystemViewBaseGroupInstance
{
public:
    explicit Group(const QString& uuid)
        : SystemViewBaseGroupInstance(uuid)
    {
    }
    // Runs while the Group part of the object still exists, before the base class destructors
    // start.
    ~Group() override { _unsubscribeFromChildren(); }
    // The view's own root answers true here. The deletion and conversion checks give the root a
    // reason of its own, which a Group must not trigger.
    bool isRoot() const override { return false; }

protected:
    // The resize steps are empty and fitting reports no change, so no geometry is altered through
    // these overrides.
    void _startResize(QQuickItem::TransformOrigin) override {}
    void _resize(QQuickItem::TransformOrigin, double, double, double, double) override {}
    void _finishResize(QQuickItem::TransformOrigin) override {}
    bool _fitToContent() override { return false; }
};

// A leaf that is neither a class instance, a group nor a tool.
class Leaf : public SystemViewBaseInstance
{
public:
    explicit Leaf(const QString& uuid)
        : SystemViewBaseInstance(uuid)
    {
    }

protected:
    // Empty for the same reason as in Group: positions seen by a test come from the view or from
    // the test itself.
    void _startResize(QQuickItem::TransformOrigin) override {}
    void _resize(QQuickItem::TransformOrigin, double, double, double, double) override {}
    void _finishResize(QQuickItem::TransformOrigin) override {}
    bool _fitToContent() override { return false; }
};

// Turns instances into text that can be compared and printed. A null entry becomes "null" rather
// than being dereferenced, which matters because one selection passed here for a failure message
// does contain a null pointer.
QStringList uuidsOf(const QList<SystemViewBaseInstance*>& instances)
{
    QStringList uuids;
    for (SystemViewBaseInstance* instance : instances)
        uuids.append(instance ? instance->uuid() : QStringLiteral("null"));
    return uuids;
}

template <typename T>
QList<SystemViewBaseInstance*> base(const QList<T*>& list)
{
    return {list.cbegin(), list.cend()};
}

class SystemViewFixture : public ::testing::Test
{
protected:
    // Instances of agentClass are agents from the start, and "agent" is their fallback name. Those
    // of plainClass start as non-agents but may be switched with setisAgent(), which the tests of
    // the agent list rely on.
    SystemViewFixture()
    {
        agentClass.setname("A");
        agentClass.setinstanceIsAgentByDefault(true);
        agentClass.setdefaultInstanceName("agent");
        plainClass.setname("P");
        plainClass.setinstanceCanChangeIsAgent(true);
    }
    // Objects released with deleteLater() wait for an event loop, and none runs here. Delivering
    // the pending deletions now destroys them while the view and the classes of the fixture still
    // exist.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The name is set directly, without asking the view for a free one. That makes it possible to
    // register two agents with the same name on purpose.
    SystemViewClassInstance* agent(const QString& uuid, const QString& name)
    {
        auto* instance = new SystemViewClassInstance(uuid, &agentClass);
        instance->setname(name);
        return instance;
    }
    // The name is empty unless given, which is allowed because only agents need a free name.
    SystemViewClassInstance* plain(const QString& uuid, const QString& name = QString())
    {
        auto* instance = new SystemViewClassInstance(uuid, &plainClass);
        instance->setname(name);
        return instance;
    }
    // This constructor takes no agent uuid, so it is set afterwards and before the record is
    // handed on. The view and the instances find records by that uuid.
    static RunningAgentInfo* running(const QString& agentUuid)
    {
        auto* info = new RunningAgentInfo("127.0.0.1", "host", "agent --port 1", "agent", nullptr);
        info->setagentUuid(agentUuid);
        return info;
    }

    // The classes are declared before the view and therefore destroyed after it. Instances keep
    // pointing to their class, so the view and its instances have to go first.
    Class agentClass{QString(), QStringLiteral("agent-class")};
    Class plainClass{QString(), QStringLiteral("plain-class")};
    SystemView view{QStringLiteral("view"), QStringLiteral("Main view")};
};

TEST_F(SystemViewFixture, ConstructionAndName)
{
    SystemView other(QStringLiteral("other"));
    EXPECT_EQ(other.name(), "System view");
    EXPECT_EQ(view.name(), "Main view");
    EXPECT_TRUE(view.rootInstance()->isRoot());
    EXPECT_EQ(view.rootInstance()->systemView(), &view);

    QSignalSpy spy(&view, &SystemView::nameChanged);
    view.setname("Main view\n"); // cleaned to the current name: nothing
    EXPECT_EQ(spy.count(), 0);
    // Line breaks are removed and not replaced by a space, which joins the two words into
    // "Secondview".
    view.setname("Second\r\nview");
    EXPECT_EQ(view.name(), "Secondview");
    view.setname("\n"); // an empty result is stored too
    EXPECT_EQ(view.name(), "");
    // One signal for "Secondview" and one for the empty name. The first call changed nothing and
    // gave none.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(SystemViewFixture, RegistrationOfATreeSignalsChildrenBeforeTheirGroup)
{
    // The tree is built before the view knows any of it, so the single addInstance() of the outer
    // group has to register every level by itself.
    auto* group = new Group("g");
    auto* inner = new Group("inner");
    auto* leaf = new Leaf("leaf");
    auto* classInstance = agent("c", "A");
    inner->addInstance(leaf);
    group->addInstance(inner);
    group->addInstance(classInstance);

    QStringList order;
    QObject::connect(&view, &SystemView::systemViewBaseInstanceRegistered, &view,
                     [&order](SystemViewBaseInstance* instance) { order.append(instance->uuid()); });
    EXPECT_TRUE(view.addInstance(group));
    // Depth first: "leaf" before its group "inner", then "c", and "g" last. A receiver can thus
    // count on the children of an announced group being known already.
    EXPECT_EQ(order, QStringList({"leaf", "inner", "c", "g"}));
    EXPECT_EQ(view.getInstanceByUuid("leaf"), leaf);
    EXPECT_EQ(view.getInstanceByUuid(""), nullptr);
    EXPECT_EQ(view.getClassInstance("c"), classInstance);
    // The uuid is registered, but for something that is not a class instance, so the typed lookup
    // gives null.
    EXPECT_EQ(view.getClassInstance("leaf"), nullptr);
    EXPECT_EQ(view.getAllClassInstances(), QList<SystemViewClassInstance*>({classInstance}));
    EXPECT_EQ(view.getAllAgentInstances(), QList<SystemViewClassInstance*>({classInstance}));
    // Without a target group the view places the instance on its root.
    EXPECT_EQ(group->parentGroup(), view.rootInstance());

    // Another instance with a registered uuid neither replaces the entry nor is announced; the
    // root still takes it.
    order.clear();
    auto* twin = new Leaf("leaf");
    EXPECT_TRUE(view.addInstance(twin));
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(view.getInstanceByUuid("leaf"), leaf);

    // Unregistering announces children before their group, always.
    QStringList gone;
    QObject::connect(&view, &SystemView::systemViewBaseInstanceUnregistered, &view,
                     [&gone](SystemViewBaseInstance* instance) { gone.append(instance->uuid()); });
    // Called directly and not through deleteInstance(), so the group stays alive and only the
    // registry is looked at. The order is again children first, as at registration.
    view._unregisterInstance(group);
    EXPECT_EQ(gone, QStringList({"leaf", "inner", "c", "g"}));
    EXPECT_EQ(view.getInstanceByUuid("g"), nullptr);
    // "c" was the only class instance and the only agent, so both lists must be empty once its
    // group has left.
    EXPECT_TRUE(view.getAllClassInstances().isEmpty());
    EXPECT_TRUE(view.getAllAgentInstances().isEmpty());
}

TEST_F(SystemViewFixture, RegistrationStaysWhenTheGroupRefuses)
{
    auto* leaf = new Leaf("leaf");
    auto* target = new Group("target");
    // The target has to be in the view before other instances are added to it.
    view.addInstance(target);
    ASSERT_TRUE(view.addInstance(leaf, target));
    // Added again to the same group: refused, still registered.
    EXPECT_FALSE(view.addInstance(leaf, target));
    // The false result only tells that the group refused the instance. It must not be read as "not
    // registered", and the refusal must not undo the earlier registration.
    EXPECT_EQ(view.getInstanceByUuid("leaf"), leaf);

    // Adding at a position without parent places the instance on the root.
    auto* placed = new Leaf("placed");
    view.addInstanceAt(placed, QPointF(40, 50));
    EXPECT_EQ(placed->position(), QPointF(40, 50));
    EXPECT_EQ(placed->parentGroup(), view.rootInstance());

    // A list: registered in order, handed once to the group.
    QStringList order;
    QObject::connect(&view, &SystemView::systemViewBaseInstanceRegistered, &view,
                     [&order](SystemViewBaseInstance* instance) { order.append(instance->uuid()); });
    // The null entry in the middle is skipped: it is neither announced nor passed to the group,
    // and "l2" behind it still arrives. The new instances are appended after "leaf".
    view.addInstancesAt({new Leaf("l1"), nullptr, new Leaf("l2")}, QPointF(5, 5), target);
    EXPECT_EQ(order, QStringList({"l1", "l2"}));
    EXPECT_EQ(uuidsOf(target->instances()), QStringList({"leaf", "l1", "l2"}));
    // An empty list without a target is accepted and does nothing.
    view.addInstances({});
}

TEST_F(SystemViewFixture, AgentListAndServicesFollowTheAgentFlag)
{
    SystemViewClassInstance* instance = plain("p", "A");
    view.addInstance(instance);
    EXPECT_TRUE(view.getAllAgentInstances().isEmpty());
    // The combined model does not start empty, as it holds a list of the view's own. The count is
    // therefore compared with this starting value and not with zero.
    const qsizetype sources = view.allServices()->sourceModels().size();
    // Switching the flag on an instance that is already registered has three effects checked here:
    // it joins the agent list, its services model is added, and its name can be found. Switching
    // it off undoes all three.
    instance->setisAgent(true);
    EXPECT_EQ(view.getAllAgentInstances(), QList<SystemViewClassInstance*>({instance}));
    EXPECT_EQ(view.allServices()->sourceModels().size(), sources + 1);
    EXPECT_EQ(view.getAgentByName("A"), instance);
    instance->setisAgent(false);
    EXPECT_TRUE(view.getAllAgentInstances().isEmpty());
    EXPECT_EQ(view.allServices()->sourceModels().size(), sources);
    EXPECT_EQ(view.getAgentByName("A"), nullptr);

    // A notification that does not match the instance is ignored.
    QTest::ignoreMessage(QtWarningMsg, "Improper use of SystemViewClassInstance::isAgentToggled()");
    // The instance is no agent at this moment, so a signal carrying true contradicts it. Acting on
    // the signal's arguments alone would list a non-agent.
    Q_EMIT instance->isAgentToggled(false, true);
    EXPECT_TRUE(view.getAllAgentInstances().isEmpty());
}

// The services list is filled at its first request, in the order the instances became agents, and
// follows the agent flags from then on.
TEST_F(SystemViewFixture, ServicesListedInAgentOrderWhenFirstAskedFor)
{
    SystemViewClassInstance* first = plain("1", "A");
    SystemViewClassInstance* second = plain("2", "B");
    SystemViewClassInstance* third = agent("3", "C");
    // Only the third is an agent when added, so the agent order starts as third. It then becomes
    // third, second and third, second, first. Switching the first off and on removes it and
    // appends it again, so it must appear once, at the end.
    view.addInstances({first, second, third});
    second->setisAgent(true);
    first->setisAgent(true);
    first->setisAgent(false);
    first->setisAgent(true);
    // Builds the expected list from the instances' own models. Every instance passed has to be
    // alive, which is why the third is left out after its deletion.
    auto servicesOf = [](std::initializer_list<SystemViewClassInstance*> instances) {
        QList<QAbstractItemModel*> models;
        for (SystemViewClassInstance* instance : instances)
            models.append(instance->servicesModel());
        return models;
    };
    // The first source is the view's own empty list.
    EXPECT_EQ(view.allServices()->sourceModels().mid(1), servicesOf({third, second, first}));
    // The sorted list is a proxy over the combined one, so it needs no updates of its own when
    // agents come and go.
    EXPECT_EQ(view.sortedServices()->sourceModel(), view.allServices());
    second->setisAgent(false);
    SystemViewClassInstance* fourth = agent("4", "D");
    view.addInstance(fourth);
    // The model has been filled by now, so these changes must reach it one by one: the second is
    // taken out and the fourth is appended.
    EXPECT_EQ(view.allServices()->sourceModels().mid(1), servicesOf({third, first, fourth}));
    // Deleting an agent has to withdraw its services model too. Otherwise the combined model would
    // go on holding the list of a deleted instance.
    view.deleteInstance(third);
    EXPECT_EQ(view.allServices()->sourceModels().mid(1), servicesOf({first, fourth}));
}

TEST_F(SystemViewFixture, AgentNameLookups)
{
    // Two agents share "A", and a non-agent carries that name as well. The setup separates three
    // rules: the first registered agent wins, the list keeps registration order, and non-agents
    // never match.
    SystemViewClassInstance* first = agent("1", "A");
    SystemViewClassInstance* second = agent("2", "A");
    SystemViewClassInstance* other = agent("3", "B");
    SystemViewClassInstance* notAgent = plain("4", "A");
    view.addInstances({first, second, other, notAgent});
    EXPECT_EQ(view.getAgentByName("A"), first);
    EXPECT_EQ(view.getAgentByName(""), nullptr);
    EXPECT_TRUE(view.isAgentNameAlreadyUsed("B"));
    // Names are compared with case, so "a" is free although "A" is taken.
    EXPECT_FALSE(view.isAgentNameAlreadyUsed("a"));
    EXPECT_EQ(view.getAllAgentInstancesWithName("A"), QList<SystemViewClassInstance*>({first, second}));
    // An empty name matches nothing. It is not a way to ask for all agents or for the nameless
    // ones.
    EXPECT_TRUE(view.getAllAgentInstancesWithName("").isEmpty());
    // The result is a set, so the "A" used by two agents appears once.
    EXPECT_EQ(view.getAllAgentInstanceNames(), QSet<QString>({"A", "B"}));
    EXPECT_EQ(view.getAllInstancesOfClass(&plainClass), QList<SystemViewClassInstance*>({notAgent}));
    // The search by class ignores names and finds the three instances of agentClass.
    EXPECT_EQ(view.getAllInstancesOfClass(&agentClass).size(), 3);
}

TEST_F(SystemViewFixture, ToolAndSnippetLookups)
{
    const QString snippetTool = QStringLiteral("com.ruvidevi.arbelo.tool.snippet");
    // The uuid is written in mixed case here and in lower case in the tool's data below. The two
    // must still match.
    Snippet snippet(QStringLiteral("AbC-1"), QStringLiteral("s"), QString(), false, nullptr);
    Snippet unused(QStringLiteral("other"), QStringLiteral("u"), QString(), false, nullptr);
    // Three near misses surround the two real matches: a tool identifier that differs only in
    // case, a group tool with the same identifier, and tools with another identifier. Tool
    // identifiers are compared with case, unlike snippet uuids.
    auto* first = new SystemViewToolInstance("t1", "com.x.tool", "X");
    auto* second = new SystemViewToolInstance("t2", "com.x.tool", "X");
    auto* caseDiffers = new SystemViewToolInstance("t3", "com.X.tool", "X");
    auto* container = new SystemViewGroupToolInstance("c", "com.x.tool", "X"); // a group tool
    auto* runsSnippet = new SystemViewToolInstance("s1", snippetTool, "S");
    runsSnippet->initdata(QJsonObject({{"snippet", "abc-1"}})); // uuids compared without case
    auto* otherSnippet = new SystemViewToolInstance("s2", snippetTool, "S");
    // Runs the same snippet tool but names another snippet, so the tool identifier alone must not
    // count as a use.
    otherSnippet->initdata(QJsonObject({{"snippet", "zzz"}}));
    view.addInstances({first, second, caseDiffers, container, runsSnippet, otherSnippet});

    QList<SystemViewToolInstance*> tools = view.getAllInstancesOfTool("com.x.tool");
    // Sorted by uuid before comparing, so the expectation does not depend on the order in which
    // the view returns the tools.
    std::sort(tools.begin(), tools.end(), [](auto* a, auto* b) { return a->uuid() < b->uuid(); });
    EXPECT_EQ(tools, QList<SystemViewToolInstance*>({first, second}));
    EXPECT_EQ(view.getAllInstancesOfSnippet(&snippet), QList<SystemViewToolInstance*>({runsSnippet}));
    EXPECT_TRUE(view.isSnippetUsed(&snippet));
    EXPECT_FALSE(view.isSnippetUsed(&unused));
    EXPECT_TRUE(view.canDeleteInstance(first)); // tools may always go
    // A view without instances gives empty lists for both lookups.
    SystemView empty(QStringLiteral("empty"));
    EXPECT_TRUE(empty.getAllInstancesOfTool("com.x.tool").isEmpty());
    EXPECT_TRUE(empty.getAllInstancesOfSnippet(&snippet).isEmpty());
}

TEST_F(SystemViewFixture, FreeAgentNames)
{
    // Without agents the cleaned name is free.
    EXPECT_EQ(view.generateValidAgentName("A\tB\n"), "AB");
    // The taken agent names are "A", "A_1", "C_3" and "C_4". "N" belongs to a non-agent and so
    // does not block anything.
    view.addInstances({agent("1", "A"), agent("2", "A_1"), agent("3", "C_3"), agent("4", "C_4"), plain("5", "N")});
    // Each row gives the agent's previous name, the wished one and the result. "A" is taken, then
    // "A_1", so "A_2" comes out. For "C_3" the count goes on from 3: "C_4" is taken and "C_5" is
    // free. A wish equal to the previous name is kept, since the name in use is the agent's own.
    // The long number would not fit a 32-bit integer, but a free name is returned unchanged.
    const struct
    {
        QString previous;
        QString wished;
        QString expected;
    } cases[] = {
        {"", "A", "A_2"},     // A and A_1 are taken
        {"", "C_3", "C_5"},   // the number grows from the suffix
        {"", "N", "N"},       // only agents take part
        {"A", "A", "A"},      // an agent keeps its own name
        {"", "D\t", "D"},     // cleaned
        {"", "A_99999999999", "A_99999999999"}, // free as it is
        {"A", "\t\n", "A"},       // nothing left of it: the agent keeps its name
        {"", "", "instance"},     // or is named as a nameless one is
        {"", "\n", "instance"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.generateValidAgentNameFromPreviousName(c.previous, c.wished), c.expected)
            << c.wished.toStdString();
}

TEST_F(SystemViewFixture, FreeInstanceUuids)
{
    view.addInstance(new Leaf("taken"));
    // Surrounding spaces are removed before the uuid is used.
    EXPECT_EQ(view.generateInstanceUUID("  free  "), "free");
    // The trimmed form is what gets compared, so " taken " collides with "taken" and a new uuid is
    // generated. Comparing before trimming would let the duplicate through.
    const QString replaced = view.generateInstanceUUID(" taken ");
    EXPECT_NE(replaced, "taken");
    // 36 characters are 32 hexadecimal digits and 4 hyphens, so the generated uuid carries no
    // surrounding braces.
    EXPECT_EQ(replaced.size(), 36);
    EXPECT_EQ(replaced, replaced.toLower());
    // An empty wish is no error: a uuid is generated for it.
    EXPECT_EQ(view.generateInstanceUUID("").size(), 36);
}

TEST_F(SystemViewFixture, DeletionAndConversionChecks)
{
    auto* group = new Group("g");
    SystemViewClassInstance* runningAgent = agent("r", "R");
    SystemViewClassInstance* container = plain("container");
    SystemViewClassInstance* idle = agent("idle", "I");
    auto* leaf = new Leaf("leaf");
    // The agent is placed in its group before the group joins the view, and it is registered along
    // with it. It can therefore be found as "r" further down.
    group->addInstance(runningAgent);
    view.addInstances({group, container, idle, leaf});
    runningAgent->addRunningAgentInfo(running("u1"));
    // The group must already report the agent running inside it. Its row in the table below rests
    // on that, so a failure stops here.
    ASSERT_TRUE(group->containsRunningAgents());

    using V = SystemView;
    // One row per outcome. A running agent blocks its own deletion and that of the group around
    // it, each with a different reason. The Leaf is refused because it is neither a class
    // instance, a group nor a tool.
    const struct
    {
        SystemViewBaseInstance* instance;
        bool deletable;
        V::CanDeleteSystemViewInstanceFlags reasons;
    } cases[] = {
        {view.rootInstance(), false, V::CannotDeleteRoot},
        {runningAgent, false, V::CannotDeleteRunningAgent},
        {group, false, V::CannotDeleteContainsRunningAgents},
        {container, true, {}},
        {leaf, false, V::CannotDeleteUnsupportedKind},
    };
    for (const auto& c : cases) {
        // Filled with flags beforehand, so a call that only adds its reasons would fail. The
        // function has to reset the value it is given, even when it returns true with no reason.
        V::CanDeleteSystemViewInstanceFlags reasons = V::CannotDeleteUnsupportedKind | V::CannotDeleteRoot;
        EXPECT_EQ(view.canDeleteInstance(c.instance, &reasons), c.deletable) << c.instance->uuid().toStdString();
        EXPECT_EQ(reasons, c.reasons) << c.instance->uuid().toStdString();
    }
    V::CanDeleteSystemViewInstanceFlags all;
    // The reasons of all instances are combined: the root gives one, the group another, and the
    // deletable container adds none. One refusal is enough to refuse the whole list.
    EXPECT_FALSE(view.canDeleteInstances({view.rootInstance(), container, group}, &all));
    EXPECT_EQ(all, V::CannotDeleteRoot | V::CannotDeleteContainsRunningAgents);
    // Nothing to delete counts as deletable, and the reasons left from the previous call are
    // cleared.
    EXPECT_TRUE(view.canDeleteInstances({}, &all));
    EXPECT_EQ(all, V::CanDeleteSystemViewInstanceFlags());
    EXPECT_FALSE(view.canDeleteClassInstances({container, runningAgent}, &all));
    EXPECT_EQ(all, V::CannotDeleteRunningAgent);

    // deleteInstance() makes the same check itself, so callers that skip canDeleteInstance() are
    // still refused, with a warning. The instance stays registered.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Can not delete instance \"r\""));
    EXPECT_FALSE(view.deleteInstance(runningAgent));
    EXPECT_EQ(view.getInstanceByUuid("r"), runningAgent);

    V::CanConvertSystemViewInstanceIntoContainerFlags convert;
    EXPECT_FALSE(view.canConvertInstanceIntoContainer(view.rootInstance(), &convert));
    EXPECT_EQ(convert, V::CannotConvertRoot);
    // A group that is not a class instance cannot be converted, whatever it contains.
    EXPECT_FALSE(view.canConvertInstanceIntoContainer(group, &convert));
    EXPECT_EQ(convert, V::CannotConvertNotAClassInstance);
    // This agent is not running. Being an agent is enough to refuse the conversion.
    EXPECT_FALSE(view.canConvertInstanceIntoContainer(idle, &convert));
    EXPECT_EQ(convert, V::CannotConvertAgent);
    EXPECT_TRUE(view.canConvertInstanceIntoContainer(container, &convert));
    EXPECT_EQ(convert, V::CanConvertSystemViewInstanceIntoContainerFlags());
    // The container could be converted a moment ago. With a running agent among its children it is
    // refused for what it contains, although its own kind still qualifies.
    container->addInstance(runningAgent);
    runningAgent->addRunningAgentInfo(running("u2"));
    EXPECT_FALSE(view.canConvertInstanceIntoContainer(container, &convert));
    EXPECT_EQ(convert, V::CannotConvertContainsRunningAgents);
}

// Agent-only IOs leave an instance with their links, one at a time or all at once: no link is
// left holding a deleted end.
TEST_F(SystemViewFixture, AgentIOsRemovedWithTheirLinks)
{
    // Two outputs on one agent are linked to two inputs on the other. Every link thus has its own
    // pair of ends, and the removal of one can be told from that of the other.
    SystemViewClassInstance* first = agent("1", "first");
    SystemViewClassInstance* second = agent("2", "second");
    view.addInstance(first);
    view.addInstance(second);
    // Creating an IO and attaching it are two steps. It has to be added to its instance before a
    // link is made between the two.
    SystemViewIO* out = first->createAgentIO(IOType::OUTPUT, "out", IOValueType::INTEGER);
    first->addAgentIO(out, -1);
    SystemViewIO* other = first->createAgentIO(IOType::OUTPUT, "other", IOValueType::INTEGER);
    first->addAgentIO(other, -1);
    SystemViewIO* in = second->createAgentIO(IOType::INPUT, "in", IOValueType::INTEGER);
    second->addAgentIO(in, -1);
    SystemViewIO* spare = second->createAgentIO(IOType::INPUT, "spare", IOValueType::INTEGER);
    second->addAgentIO(spare, -1);
    // QPointer turns null when the link is destroyed, so the checks below never touch a deleted
    // link.
    QPointer<SystemViewLink> fromOut = view.createLink(first, out, second, in);
    QPointer<SystemViewLink> fromOther = view.createLink(first, other, second, spare);
    ASSERT_TRUE(fromOut && fromOther);
    ASSERT_EQ(view.links().size(), 2);

    QPointer<SystemViewIO> removed = out;
    // The IO and its link are expected to be gone when the call returns, before any pending
    // deletion is delivered. The IO at the far end survives but must have dropped the link, hence
    // its count of zero.
    view.removeAgentIO(first, out);
    EXPECT_TRUE(removed.isNull());
    EXPECT_TRUE(fromOut.isNull());
    EXPECT_EQ(first->agentOutputs(), QList<SystemViewIO*>({other}));
    EXPECT_EQ(view.links(), QList<SystemViewLink*>({fromOther.data()}));
    EXPECT_EQ(in->linksCount(), 0);

    view.removeAllAgentIOs(second);
    // After the removal of all IOs the pending deletions are delivered first, and only then is the
    // link expected to be destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second->agentInputs().isEmpty());
    EXPECT_TRUE(fromOther.isNull());
    EXPECT_TRUE(view.links().isEmpty());
    // The output of the first agent stays in place. Only the link it shared with the removed input
    // has left it.
    EXPECT_EQ(other->linksCount(), 0);
    // With no links left the body does not run. If the expectation above fails, it shows whether a
    // remaining link has lost one of its ends.
    for (SystemViewLink* link : view.links())
        EXPECT_TRUE(link->source() && link->sourceIO() && link->destination() && link->destinationIO());
}

TEST_F(SystemViewFixture, DeletingAGroupUnregistersItsSubtree)
{
    auto* group = new Group("g");
    SystemViewClassInstance* inner = agent("a", "A");
    group->addInstance(inner);
    view.addInstance(group);
    // The record is only registered with the view and not added to the instance. The test
    // therefore owns it, and the agent does not count as running, which would block the deletion
    // below.
    std::unique_ptr<RunningAgentInfo> info(running("u1"));
    view._registerRunningAgentInfo(inner, info.get());
    EXPECT_EQ(view.runningAgentsCount(), 1);
    EXPECT_EQ(view.getClassInstanceFromAgentUuid("u1"), inner);

    QSignalSpy unregistered(&view, &SystemView::systemViewBaseInstanceUnregistered);
    EXPECT_TRUE(view.deleteInstance(group));
    // One signal for the agent and one for its group.
    EXPECT_EQ(unregistered.count(), 2);
    // The group also leaves the root's children. Removing it from the registry alone would not be
    // enough.
    EXPECT_TRUE(view.rootInstance()->instances().isEmpty());
    EXPECT_EQ(view.getInstanceByUuid("a"), nullptr);
    EXPECT_TRUE(view.getAllAgentInstanceNames().isEmpty());
}

TEST_F(SystemViewFixture, TopmostInstancesOfASelection)
{
    auto* parent = new Group("parent");
    auto* child = new Leaf("child");
    auto* other = new Leaf("other");
    auto* grandParent = new Group("grandParent");
    // The nesting is grandParent, then parent, then child, with "other" beside them on the root.
    parent->addInstance(child);
    grandParent->addInstance(parent);
    view.addInstances({grandParent, other});

    // An instance is dropped when some group above it is in the selection too, whether that group
    // comes earlier or later in the list. In the longest case child and parent both fall away
    // under grandParent. The remaining ones keep their order, and null entries disappear.
    const struct
    {
        QList<SystemViewBaseInstance*> list;
        QStringList expected;
    } cases[] = {
        {{child, other, parent}, {"other", "parent"}},
        {{parent, child}, {"parent"}},
        {{child, parent}, {"parent"}},
        {{child}, {"child"}},
        {{child, nullptr, other}, {"child", "other"}},
        {{child, parent, grandParent, other}, {"grandParent", "other"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uuidsOf(SystemView::removeChildrenInstances(c.list)), c.expected) << uuidsOf(c.list).join(",").toStdString();
}

TEST_F(SystemViewFixture, GeometryCandidates)
{
    // root > outer > (middle > (a, b), c); d at first level.
    auto* outer = new Group("outer");
    auto* middle = new Group("middle");
    auto* a = new Leaf("a");
    auto* b = new Leaf("b");
    auto* c = new Leaf("c");
    auto* d = new Leaf("d");
    // Added in this order because the expected lists below follow the order of the children in
    // each group.
    middle->addInstances({a, b});
    outer->addInstances({middle, c});
    view.addInstances({outer, d});

    QList<SystemViewBaseInstance*> candidates;
    // Starting from one leaf, the result covers its sibling, its group, that group's sibling and
    // the outer group. Children come before their group, so a group can be sized from children
    // already dealt with. The root is left out, and so is d, which shares only the root with a.
    SystemView::computeCandidateInstancesToUpdateGeometry(candidates, {a});
    EXPECT_EQ(uuidsOf(candidates), QStringList({"a", "b", "middle", "c", "outer"}));

    candidates.clear();
    // b and the repeated a lie in a part that is already listed and add nothing. d has no group
    // but the root and adds only itself.
    SystemView::computeCandidateInstancesToUpdateGeometry(candidates, {a, b, d, a});
    EXPECT_EQ(uuidsOf(candidates), QStringList({"a", "b", "middle", "c", "outer", "d"}));

    candidates.clear();
    // Starting from a group brings in its children as well, which gives the same list as starting
    // from a.
    SystemView::computeCandidateInstancesToUpdateGeometry(candidates, {middle});
    EXPECT_EQ(uuidsOf(candidates), QStringList({"a", "b", "middle", "c", "outer"}));

    candidates.clear();
    // Null instances and an empty list are accepted and add no candidates.
    SystemView::computeCandidateInstancesToUpdateGeometry(candidates, nullptr, nullptr);
    SystemView::computeCandidateInstancesToUpdateGeometry(candidates, {});
    EXPECT_TRUE(candidates.isEmpty());
}

TEST_F(SystemViewFixture, CreatingClassInstances)
{
    SystemDocument document;
    // An agent gets a free name: the wished one, else the class's default instance name, else the
    // class name; a non-agent keeps the name given, even an empty one.
    view.addInstance(agent("existing", "agent"));
    // Both the wished name and the wished uuid are empty. The class's default name "agent" is
    // already taken by the instance above, so "agent_1" comes out.
    SystemViewClassInstance* named = view.createInstanceFromClass(&document, &agentClass, false, "", true, "");
    EXPECT_EQ(named->name(), "agent_1");
    EXPECT_EQ(named->systemView(), &view);
    // Without a parent nobody else deletes the instance, so the caller owns it until it is added
    // to a view. The others below are held by unique_ptr for that reason.
    EXPECT_EQ(named->parent(), nullptr); // neither placed nor registered
    EXPECT_EQ(view.getInstanceByUuid(named->uuid()), nullptr);
    agentClass.setdefaultInstanceName("");
    // With the default name cleared, the class name "A" is next in line. It is free, so no number
    // is added.
    std::unique_ptr<SystemViewClassInstance> byClassName(
        view.createInstanceFromClass(&document, &agentClass, false, "", true, ""));
    EXPECT_EQ(byClassName->name(), "A");
    std::unique_ptr<SystemViewClassInstance> plainOne(
        view.createInstanceFromClass(&document, &plainClass, false, "", true, ""));
    EXPECT_EQ(plainOne->name(), "");
    // With the fifth argument false no name is chosen at all. The name passed is ignored, and even
    // an agent stays nameless.
    std::unique_ptr<SystemViewClassInstance> unnamed(
        view.createInstanceFromClass(&document, &agentClass, false, "", false, "ignored"));
    EXPECT_EQ(unnamed->name(), "");

    // A wished uuid already in the view is replaced, with a warning naming both and the view.
    view.addInstance(named);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Instance with UUID \"%1\" already exist in "
                                                                         "SystemView \"view\" . New UUID is \"[0-9a-f-]{36}\"$")
                                                              .arg(named->uuid())));
    // The uuid in use belongs to an instance that is registered by now. The creation still
    // succeeds, only under another uuid, so callers must read the uuid from the result.
    std::unique_ptr<SystemViewClassInstance> twin(
        view.createInstanceFromClass(&document, &agentClass, false, named->uuid(), false, ""));
    EXPECT_NE(twin->uuid(), named->uuid());

    // An unknown tool gives null and a warning that names it, so the result has to be checked
    // before use.
    QTest::ignoreMessage(QtWarningMsg, "Can not create instance - plugin \"com.example.no.such.tool\" does not exist");
    EXPECT_EQ(view.createInstanceForTool("com.example.no.such.tool", "", true, {}), nullptr);
}

TEST_F(SystemViewFixture, InstancesReadFromJson)
{
    using LibraryModelTest::messages;
    using LibraryModelTest::object;
    SystemDocument document;
    Class* systemClass = document.library()->createClassFromRuvideviDefinition(
        object(R"({"class":"C","version":"1","inputs":[{"name":"in","type":"INTEGER"}]})"), true);
    // The JSON refers to the class by uuid, so the library must hold it before anything is read.
    document.library()->addClass(systemClass);
    const QString classUuid = systemClass->uuid();

    QList<JsonDocumentError> errors;
    const QJsonObject json = object(QStringLiteral(R"({"uuid":"top","class":"%1","name":"top","x":1,"y":2,
        "children":[{"uuid":"c1","class":"%1","name":"one"},
                    "not an object",
                    {"uuid":"c2","class":"%1","name":"two","z":5},
                    {"uuid":"c3","class":"%1","name":"three"},
                    {"uuid":"c4","tool":"com.ruvidevi.arbelo.tool.text"}]})")
                                            .arg(classUuid)
                                            .toUtf8()
                                            .constData());
    // The last argument is the path of this object in its document and begins every message. A bad
    // child is reported and skipped while its siblings are still read. The index in a message is
    // the position in the JSON array, so the two bad entries are 1 and 4.
    SystemViewBaseInstance* top = view.createInstanceFromJson(&document, json, &errors, "systemViews[0].children[0]");
    ASSERT_TRUE(top);
    EXPECT_EQ(messages(errors), QStringList({
                                    "systemViews[0].children[0].children[1] must be an object",
                                    "systemViews[0].children[0].children[4].tool No plugin available to handle tool "
                                    "'com.ruvidevi.arbelo.tool.text'",
                                }));
    // The children of a class instance are reached through its group interface, so the result must
    // be a group as well.
    auto* group = qobject_cast<SystemViewBaseGroupInstance*>(top);
    ASSERT_TRUE(group);
    EXPECT_EQ(top->position(), QPointF(1, 2));
    QStringList zs;
    // c1 takes the first value of the counter, 0. c2 keeps its saved 5 but still uses up a step,
    // so c3 gets 0.02. The counter does not continue from the saved 5.
    for (SystemViewBaseInstance* child : group->instancesByCreationOrder())
        zs.append(QStringLiteral("%1=%2").arg(child->uuid()).arg(child->z()));
    EXPECT_EQ(zs, QStringList({"c1=0", "c2=5", "c3=0.02"})); // the counter advances past saved z
    EXPECT_EQ(view.getInstanceByUuid("c1"), nullptr); // registered when the top one is added
    // Adding the top instance registers the children read with it, so they are not to be added one
    // by one.
    view.addInstance(top);
    EXPECT_TRUE(view.getInstanceByUuid("c3"));

    // A uuid already used is replaced.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Instance with UUID \"top\" already exist"));
    // The errors argument may be null when the caller does not want the messages.
    std::unique_ptr<SystemViewBaseInstance> again(
        view.createInstanceFromJson(&document, object(QStringLiteral(R"({"uuid":"top","class":"%1"})")
                                                          .arg(classUuid).toUtf8().constData()),
                                    nullptr, "p"));
    ASSERT_TRUE(again);
    EXPECT_NE(again->uuid(), "top");

    // The uuid is checked before the class or tool, and reading stops at the first problem. The
    // first row also names an unknown class, yet only the missing uuid is reported.
    const struct
    {
        const char* json;
        QString message;
    } cases[] = {
        {R"({"class":"x"})", "p.uuid is not defined. An instance must have an UUID"},
        {R"({"uuid":3})", "p.uuid must be a string"},
        {R"({"uuid":""})", "p.uuid is empty. An instance must have a non-empty UUID"},
        {R"({"uuid":"u","class":1})", "p.class must be a string"},
        {R"({"uuid":"u","class":""})", "p.class can not be empty"},
        {R"({"uuid":"u","class":"nope"})", "p.class class with UUID 'nope' does not exist"},
        {R"({"uuid":"u","tool":""})", "p.tool can not be empty"},
        {R"({"uuid":"u"})", "p - unsupported instance type. 'class' or 'tool' must be defined"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that the list compared holds only the message of that row.
        errors.clear();
        EXPECT_EQ(view.createInstanceFromJson(&document, object(c.json), &errors, "p"), nullptr) << c.json;
        EXPECT_EQ(messages(errors), QStringList({c.message})) << c.json;
    }

    // The network's own agents are filtered out.
    Class* filtered = document.library()->createClassFromRuvideviDefinition(
        object(R"({"class":"Omb","package":"ruvidevi::network","version":"1"})"), true);
    // The class is in the library, so its uuid resolves. The refusal comes from its package and
    // class, not from a failed lookup.
    document.library()->addClass(filtered);
    errors.clear();
    EXPECT_EQ(view.createInstanceFromJson(&document,
                                          object(QStringLiteral(R"({"uuid":"u","class":"%1"})")
                                                     .arg(filtered->uuid()).toUtf8().constData()),
                                          &errors, "p"),
              nullptr);
    EXPECT_EQ(messages(errors),
              QStringList({"p.class Agent with package 'ruvidevi::network' and class 'Omb' has been filtered."}));
}

} // namespace SystemViewRegistryTest

// The meta-objects of the view and its items carry the destruction slot of each property that is a
// plain value (nothing to follow), private and in the properties' order, as QML and plug-ins list
// them.
TEST(SystemViewMetaObjects, ValuePropertiesHaveTheirDestructionSlots)
{
    // Each row pairs a class with slots in the order expected of its meta-object.
    // _onsimulationActiveDestroyed appears both for the base instance and for the class instance,
    // and each class must declare its own.
    const struct
    {
        const QMetaObject* meta;
        QList<QByteArray> names;
    } named[] = {
        {&SystemViewBaseInstance::staticMetaObject,
         {"_onxDestroyed(QObject*)", "_onyDestroyed(QObject*)", "_onzDestroyed(QObject*)",
          "_onwidthDestroyed(QObject*)", "_onheightDestroyed(QObject*)", "_onminimumWidthDestroyed(QObject*)",
          "_onmaximumWidthDestroyed(QObject*)", "_onminimumHeightDestroyed(QObject*)",
          "_onmaximumHeightDestroyed(QObject*)", "_onsimulationActiveDestroyed(QObject*)",
          "_oncanOpenCodeGenerationDestroyed(QObject*)", "_oncanOpenLibraryDestroyed(QObject*)",
          "_oncanOpenPaletteDestroyed(QObject*)", "_oncanBeLockedDestroyed(QObject*)"}},
        {&SystemViewBaseGroupInstance::staticMetaObject,
         {"_oncontainsRunningAgentsDestroyed(QObject*)", "_oncontainsActiveSimulationsDestroyed(QObject*)",
          "_onhoveredByExternalDragNDropDestroyed(QObject*)"}},
        {&SystemViewClassInstance::staticMetaObject,
         {"_oncommentDestroyed(QObject*)", "_onisMutedDestroyed(QObject*)", "_onsimulationActiveDestroyed(QObject*)",
          "_onsimulationDurationStrDestroyed(QObject*)", "_onsimulationCountdownStrDestroyed(QObject*)"}},
        {&SystemView::staticMetaObject,
         {"_onuuidDestroyed(QObject*)", "_onnameDestroyed(QObject*)", "_onrunningAgentsCountDestroyed(QObject*)"}},
    };
    for (const auto& row : named) {
        // Starts again for each class, below any valid index, so the first slot always passes the
        // order check.
        int previous = -1;
        for (const QByteArray& slot : row.names) {
            // The lookup needs the normalised signature with its argument type, and it also
            // searches the base classes.
            const int index = row.meta->indexOfSlot(slot.constData());
            // An index below methodOffset() belongs to a base class, so an inherited slot of the
            // same name does not pass. A missing slot gives -1 and fails here too, before method()
            // is asked for it.
            ASSERT_GE(index, row.meta->methodOffset()) << row.meta->className() << "::" << slot.constData();
            EXPECT_EQ(row.meta->method(index).access(), QMetaMethod::Private) << slot.constData();
            // Only a rising order is required. Other methods may lie between the listed slots, so
            // adding one does not break this check.
            EXPECT_GT(index, previous) << slot.constData() << " out of order";
            previous = index;
        }
    }
}
