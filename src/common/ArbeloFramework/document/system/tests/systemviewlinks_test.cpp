// Links of a system view: end order and creation rules, routing through groups with implicit IOs
// (segments shared between links, border IOs and their tags), deletion, lookups and ordering,
// highlight, drawing points, value types, JSON, requests to running agents and value forwarding.
#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/library.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "librarymodel_test_support.h"
#include "global/arbeloutils.h"

namespace SystemViewLinksTest {
// The ports of a test instance: inputs, outputs and the two triggers.
struct Ports
{
    QList<SystemViewIO*> inputs;
    QList<SystemViewIO*> outputs;
    SystemViewTriggerIO* triggerIn = nullptr;
    SystemViewTriggerIO* triggerOut = nullptr;

    void make(QObject* owner, const QStringList& in, const QStringList& out, bool triggers)
    {
        for (const QString& name : in)
            inputs.append(new SystemViewIO(IOType::INPUT, name, IOValueType::INTEGER, false, owner));
        for (const QString& name : out)
            outputs.append(new SystemViewIO(IOType::OUTPUT, name, IOValueType::INTEGER, false, owner));
        if (triggers) {
            triggerIn = new SystemViewTriggerIO(true, owner);
            triggerOut = new SystemViewTriggerIO(false, owner);
        }
    }
    SystemViewBaseIO* find(SystemViewIOSubType::Value subType, const QString& name) const
    {
        const QList<SystemViewIO*>& list = subType == SystemViewIOSubType::INPUT ? inputs : outputs;
        switch (subType) {
        case SystemViewIOSubType::INPUT:
        case SystemViewIOSubType::OUTPUT:
            for (SystemViewIO* io : list) {
                if (io->name() == name)
                    return io;
            }
            return nullptr;
        case SystemViewIOSubType::TRIGGER_IN:
            return triggerIn;
        case SystemViewIOSubType::TRIGGER_OUT:
            return triggerOut;
        default:
            return nullptr;
        }
    }
};

// A leaf with ports; agent and tool flags are settable.
class Node : public SystemViewBaseInstance
{
public:
    Node(const QString& uuid, const QStringList& in = {"in"}, const QStringList& out = {"out"}, bool triggers = true)
        : SystemViewBaseInstance(uuid)
    {
        ports.make(this, in, out, triggers);
        setname(uuid);
    }
    bool isAgent() const override { return agent; }
    bool isTool() const override { return tool; }
    void setAgent(bool value)
    {
        agent = value;
        _emitIsAgentChanged();
    }
    SystemViewBaseIO* getIO(SystemViewIOSubType::Value subType, const QString& name, bool fallback) const override
    {
        SystemViewBaseIO* io = ports.find(subType, name);
        return io || !fallback || !fallbackIO ? io : fallbackIO;
    }
    SystemViewIO* in(int i = 0) const { return ports.inputs.at(i); }
    SystemViewIO* out(int i = 0) const { return ports.outputs.at(i); }
    Ports ports;
    bool agent = false;
    bool tool = false;
    SystemViewBaseIO* fallbackIO = nullptr;

protected:
    void _startResize(QQuickItem::TransformOrigin) override {}
    void _resize(QQuickItem::TransformOrigin, double, double, double, double) override {}
    void _finishResize(QQuickItem::TransformOrigin) override {}
    bool _fitToContent() override { return false; }
};

// A group with ports and border IOs: an implicit IO is made on demand for a pair of IOs and
// goes when its last link goes.
class Box : public SystemViewBaseGroupInstance
{
public:
    Box(const QString& uuid, const QStringList& in = {"in"}, const QStringList& out = {"out"})
        : SystemViewBaseGroupInstance(uuid)
    {
        ports.make(this, in, out, true);
        setname(uuid);
    }
    ~Box() override { _unsubscribeFromChildren(); }
    bool isRoot() const override { return false; }
    SystemViewBaseIO* getIO(SystemViewIOSubType::Value subType, const QString& name, bool) const override
    {
        return ports.find(subType, name);
    }
    bool hasImplicitIOs() const override { return true; }
    SystemViewIO* getImplicitIO(SystemViewBaseIO* first, SystemViewBaseIO* second) const override
    {
        const QStringList tags = {ArbeloUtils::qobjectAddressToString(first), ArbeloUtils::qobjectAddressToString(second)};
        for (SystemViewIO* io : implicit) {
            if (io->isInput() == first->isInput()
                && (io->implicitTags().contains(tags.at(0)) || io->implicitTags().contains(tags.at(1))))
                return io;
        }
        return nullptr;
    }
    SystemViewIO* addImplicitIO(SystemViewBaseIO* first, SystemViewBaseIO* second) override
    {
        auto* io = new SystemViewIO(first->isInput() ? IOType::INPUT : IOType::OUTPUT, QString(),
                                    first->resolvedValueType(), true, this);
        io->setimplicitTags(
            {ArbeloUtils::qobjectAddressToString(first), ArbeloUtils::qobjectAddressToString(second)});
        implicit.append(io);
        QObject::connect(io, &SystemViewBaseIO::hasLinksChanged, this, [this, io] {
            if (!io->hasLinks()) {
                implicit.removeOne(io);
                io->deleteLater();
            }
        });
        return io;
    }
    SystemViewIO* in(int i = 0) const { return ports.inputs.at(i); }
    SystemViewIO* out(int i = 0) const { return ports.outputs.at(i); }
    Ports ports;
    QList<SystemViewIO*> implicit;

protected:
    void _startResize(QQuickItem::TransformOrigin) override {}
    void _resize(QQuickItem::TransformOrigin, double, double, double, double) override {}
    void _finishResize(QQuickItem::TransformOrigin) override {}
    bool _fitToContent() override { return false; }
};

QString tag(const SystemViewBaseIO* io)
{
    return ArbeloUtils::qobjectAddressToString(io);
}

QStringList uuidsOf(const QList<SystemViewLink*>& links)
{
    QStringList texts;
    for (SystemViewLink* link : links)
        texts.append(link->source()->uuid() + ">" + link->destination()->uuid());
    return texts;
}

class LinksFixture : public ::testing::Test
{
protected:
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    template <typename T>
    T* add(T* instance, SystemViewBaseGroupInstance* parent = nullptr)
    {
        view.addInstance(instance, parent);
        return instance;
    }
    // A class of agents with an integer input "in" and an integer output "out", in the library.
    static Class* addAgentClass(SystemDocument& document)
    {
        Class* agentClass = document.library()->createClassFromRuvideviDefinition(
            LibraryModelTest::object(R"({"class":"C","version":"1","inputs":[{"name":"in","type":"INTEGER"}],
                                         "outputs":[{"name":"out","type":"INTEGER"}]})"),
            true);
        document.library()->addClass(agentClass);
        agentClass->setinstanceIsAgentByDefault(true);
        return agentClass;
    }
    // An instance of the class on the view.
    SystemViewClassInstance* addAgent(SystemDocument& document, Class* agentClass, const QString& name)
    {
        SystemViewClassInstance* instance = view.createInstanceFromClass(&document, agentClass, false, "", true, name);
        view.addInstance(instance);
        return instance;
    }
    // A running agent of the instance, known to the view.
    RunningAgentInfo* addRunningAgent(SystemViewClassInstance* instance, const QString& uuid)
    {
        auto* info = new RunningAgentInfo("127.0.0.1", "host", "agent", instance->name(), nullptr);
        info->setagentUuid(uuid);
        instance->addRunningAgentInfo(info);
        view._registerRunningAgentInfo(instance, info);
        return info;
    }
    SystemView view{QStringLiteral("view"), QStringLiteral("Main view")};
};

TEST_F(LinksFixture, EndOrderAndCreationRules)
{
    Box* group = add(new Box("g"));
    Node* inner = add(new Node("inner"), group);
    Node* a = add(new Node("a"));
    Node* b = add(new Node("b"));

    // An output feeds an input whatever the order; between two inputs the group's is the source,
    // between two outputs the inner one's.
    EXPECT_TRUE(SystemViewBaseLink::firstInstanceIsSource(a, a->out(), b, b->in()));
    EXPECT_FALSE(SystemViewBaseLink::firstInstanceIsSource(b, b->in(), a, a->out()));
    EXPECT_TRUE(SystemViewBaseLink::firstInstanceIsSource(group, group->in(), inner, inner->in()));
    EXPECT_FALSE(SystemViewBaseLink::firstInstanceIsSource(group, group->out(), inner, inner->out()));

    const struct
    {
        SystemViewBaseInstance* a;
        SystemViewBaseIO* ioA;
        SystemViewBaseInstance* b;
        SystemViewBaseIO* ioB;
        bool expected;
    } cases[] = {
        {a, a->out(), b, b->in(), true},
        {b, b->in(), a, a->out(), true},
        {a, a->out(), b, b->out(), false},
        {group, group->in(), inner, inner->in(), true},
        {group, group->in(), inner, inner->out(), false},
        {inner, inner->out(), group, group->out(), true},
        {a, a->out(), a, a->in(), false},
        {a, a->ports.triggerOut, b, b->ports.triggerIn, true},
        {a, nullptr, b, b->in(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.canCreateLink(c.a, c.ioA, c.b, c.ioB), c.expected)
            << c.a->uuid().toStdString() << " " << c.b->uuid().toStdString();

    SystemViewLink* link = view.createLink(b, b->in(), a, a->out());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->source(), a); // ordered
    EXPECT_FALSE(view.canCreateLink(a, a->out(), b, b->in())); // exists, either direction
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Can not create link between \\( \"a\" , \"out\" \\)"));
    EXPECT_EQ(view.createLink(a, a->out(), b, b->in()), nullptr);
    EXPECT_FALSE(view.addLink(link));

    // An instance may refuse links on an IO.
    struct Refusing : Node
    {
        using Node::Node;
        bool acceptsLinksOn(SystemViewBaseIO*) const override { return false; }
    };
    Node* refusing = add(new Refusing("r"));
    EXPECT_FALSE(view.canCreateLink(a, a->out(), refusing, refusing->in()));
}

TEST_F(LinksFixture, SiblingsAndTriggerLinksAreHeldByAGroup)
{
    Box* group = add(new Box("g"));
    Node* x = add(new Node("x"), group);
    Node* y = add(new Node("y"), group);
    Node* outside = add(new Node("outside"));

    SystemViewLink* link = view.createLink(x, x->out(), y, y->in());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->parent(), group);
    EXPECT_EQ(group->backLinks()->count(), 1);
    EXPECT_FALSE(link->hasSubLinks());
    EXPECT_EQ(x->out()->linksCountAsSource(), 1);
    EXPECT_EQ(y->in()->linksCountAsDestination(), 1);
    EXPECT_EQ(view.links(), QList<SystemViewLink*>({link}));

    // A group's input to its direct child: held by the group.
    SystemViewLink* down = view.createLink(group, group->in(), x, x->in());
    EXPECT_EQ(down->parent(), group);

    // A trigger from inside the group to its sibling: held by the common ancestor, in front.
    SystemViewLink* trigger = view.createLink(x, x->ports.triggerOut, outside, outside->ports.triggerIn);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->parent(), view.rootInstance());
    EXPECT_TRUE(trigger->onFront());
    EXPECT_EQ(view.rootInstance()->frontLinks()->count(), 1);
    EXPECT_TRUE(group->implicit.isEmpty());

    // A group's trigger input linked into the group counts as linked to a descendant once.
    SystemViewLink* triggerDown = view.createLink(group, group->ports.triggerIn, y, y->ports.triggerIn);
    ASSERT_TRUE(triggerDown);
    EXPECT_TRUE(group->ports.triggerIn->isLinkedToDescendant());
    triggerDown->clear();
    triggerDown->clear(); // once
    EXPECT_FALSE(group->ports.triggerIn->isLinkedToDescendant());
    EXPECT_EQ(group->ports.triggerIn->linksCountAsSource(), 0);
    view.deleteLink(triggerDown);

    EXPECT_TRUE(view.deleteLink(link));
    EXPECT_EQ(x->out()->linksCountAsSource(), 0);
    EXPECT_EQ(group->backLinks()->count(), 1);
}

TEST_F(LinksFixture, LinksDestroyedByTheirGroupLeaveTheView)
{
    Box* group = add(new Box("g"));
    Node* x = add(new Node("x"), group);
    Node* y = add(new Node("y"), group);
    Node* z = add(new Node("z"), group);
    QPointer<SystemViewLink> gone = view.createLink(x, x->out(), y, y->in());
    QPointer<SystemViewLink> alsoGone = view.createLink(x, x->out(), z, z->in());
    SystemViewLink* kept = view.createLink(y, y->out(), z, z->in());
    ASSERT_TRUE(gone && alsoGone && kept);
    // Removing an end from its group takes the group's links of that end away, each of them (side
    // by side in the group's list), and out of the view as the end's IOs go: none is left with an
    // end that went.
    view._unregisterInstance(x);
    group->removeInstance(x, true);
    EXPECT_EQ(group->links()->count(), 1);
    EXPECT_TRUE(gone.isNull() && alsoGone.isNull());
    EXPECT_EQ(view.links(), QList<SystemViewLink*>({kept}));
    y->in()->write(QVariant(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.links(), QList<SystemViewLink*>({kept}));
    EXPECT_EQ(view.getLinksForInstanceIO(y->in()), QList<SystemViewLink*>());
    // A whole group going takes its links out of the view.
    delete group;
    EXPECT_TRUE(view.links().isEmpty());
}

TEST_F(LinksFixture, RoutingThroughGroupsSharesSegmentsAndBorderIOs)
{
    Box* g2 = add(new Box("g2"));
    Box* g1 = add(new Box("g1"), g2);
    Node* x = add(new Node("x"), g1);
    Node* y = add(new Node("y"));
    Node* z = add(new Node("z"));

    SystemViewLink* first = view.createLink(x, x->out(), y, y->in());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), &view);
    ASSERT_EQ(first->subLinks().size(), 3);
    ASSERT_EQ(g1->implicit.size(), 1);
    ASSERT_EQ(g2->implicit.size(), 1);
    SystemViewIO* border1 = g1->implicit.first();
    SystemViewIO* border2 = g2->implicit.first();
    EXPECT_EQ(border1->implicitTags(), QStringList({tag(x->out()), tag(y->in())}));
    EXPECT_FALSE(border1->isInput());
    EXPECT_EQ(g1->links()->count(), 1);
    EXPECT_EQ(g2->links()->count(), 1);
    EXPECT_EQ(view.rootInstance()->links()->count(), 1);
    EXPECT_EQ(border1->linksCount(), 2); // the two segments that touch it
    for (SystemViewSubLink* subLink : first->subLinks())
        EXPECT_EQ(subLink->linkchains(), QList<SystemViewLink*>({first}));
    EXPECT_EQ(first->implicitIOs(), QSet<SystemViewIO*>({border1, border2}));

    // A second link from the same output reuses both border IOs and both inner segments.
    SystemViewLink* second = view.createLink(x, x->out(), z, z->in());
    ASSERT_TRUE(second);
    EXPECT_EQ(g1->implicit, QList<SystemViewIO*>({border1}));
    EXPECT_EQ(border1->implicitTags(), QStringList({tag(x->out())}));
    EXPECT_EQ(border2->implicitTags(), QStringList({tag(x->out())}));
    EXPECT_EQ(g1->links()->count(), 1);
    EXPECT_EQ(view.rootInstance()->links()->count(), 2);
    int shared = 0;
    for (SystemViewSubLink* subLink : second->subLinks())
        shared += subLink->linkchains().size() == 2;
    EXPECT_EQ(shared, 2);

    // Lookups of the view see the links, not the segments.
    EXPECT_EQ(view.getLinksForInstanceAndDescendants(g2), QList<SystemViewLink*>({first, second}));
    EXPECT_EQ(view.getInnerLinksForInstance(g2), QList<SystemViewLink*>());

    // Deleting the second link: shared segments stay; the border IOs stand again for the first.
    view.deleteLink(second);
    EXPECT_EQ(view.rootInstance()->links()->count(), 1);
    EXPECT_EQ(border1->implicitTags(), QStringList({tag(x->out()), tag(y->in())}));
    for (SystemViewSubLink* subLink : first->subLinks())
        EXPECT_EQ(subLink->linkchains(), QList<SystemViewLink*>({first}));

    // Deleting the first removes every segment, and the border IOs go with their last link.
    QSignalSpy rootLinks(view.rootInstance()->links(), &AbstractZkCustomItemListModel::countChanged);
    view.deleteLink(first);
    EXPECT_TRUE(view.links().isEmpty());
    EXPECT_EQ(g1->links()->count(), 0);
    EXPECT_EQ(g2->links()->count(), 0);
    EXPECT_EQ(view.rootInstance()->links()->count(), 0);
    EXPECT_TRUE(g1->implicit.isEmpty() && g2->implicit.isEmpty());
    EXPECT_EQ(x->out()->linksCountAsSource(), 0);
}

// A view destroyed while it holds links of its own (routed through groups, so held by the view
// itself, side by side among its children): every one of them is taken apart with its segments
// before the instances go, none left to a later, second destruction.
TEST(ViewDestruction, LinksHeldByTheViewAreAllTakenApartFirst)
{
    auto view = std::make_unique<SystemView>(QStringLiteral("destroyed"), QStringLiteral("Destroyed view"));
    // Another child of the view before its links: they do not stand at the head of its children.
    new QObject(view.get());
    auto* group = new Box("g");
    view->addInstance(group);
    auto* x = new Node("x");
    view->addInstance(x, group);
    QList<QPointer<SystemViewLink>> links;
    QList<QPointer<SystemViewSubLink>> segments;
    for (const char* name : {"y", "z", "w", "v"}) {
        auto* target = new Node(name);
        view->addInstance(target);
        SystemViewLink* link = view->createLink(x, x->out(), target, target->in());
        ASSERT_TRUE(link);
        ASSERT_EQ(link->parent(), view.get());
        links.append(link);
        for (SystemViewSubLink* segment : link->subLinks())
            segments.append(segment);
    }
    // A link left behind would outlive its ends and see them go.
    int endsLost = 0;
    for (const QPointer<SystemViewLink>& link : std::as_const(links)) {
        QObject::connect(link.data(), &SystemViewBaseLink::sourceChanged, [&] { ++endsLost; });
        QObject::connect(link.data(), &SystemViewBaseLink::destinationChanged, [&] { ++endsLost; });
    }
    view.reset();
    EXPECT_EQ(endsLost, 0);
    for (const QPointer<SystemViewLink>& link : std::as_const(links))
        EXPECT_TRUE(link.isNull());
    for (const QPointer<SystemViewSubLink>& segment : std::as_const(segments))
        EXPECT_TRUE(segment.isNull());
}

TEST_F(LinksFixture, SameDirectionLinksClimbToTheEnclosingGroup)
{
    Box* outer = add(new Box("outer"));
    Box* middle = add(new Box("middle"), outer);
    Node* inner = add(new Node("inner"), middle);
    SystemViewLink* link = view.createLink(inner, inner->in(), outer, outer->in());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->source(), outer);
    EXPECT_EQ(link->subLinks().size(), 2);
    ASSERT_EQ(middle->implicit.size(), 1);
    EXPECT_TRUE(middle->implicit.first()->isInput());
    EXPECT_EQ(middle->implicit.first()->implicitTags(), QStringList({tag(inner->in()), tag(outer->in())}));
    EXPECT_EQ(view.getInnerLinksForInstance(outer), QList<SystemViewLink*>({link}));
    EXPECT_TRUE(view.getInnerLinksForInstance(inner).isEmpty());

    // Deleting the instance deletes its links first.
    EXPECT_TRUE(view.deleteInstance(middle));
    EXPECT_TRUE(view.links().isEmpty());
    EXPECT_EQ(outer->links()->count(), 0);
}

TEST_F(LinksFixture, LookupsAndOrdering)
{
    Box* group = add(new Box("g"));
    Node* child = add(new Node("child", {"in", "in2"}), group);
    Node* grandChild = add(new Node("grandChild"), add(new Box("sub"), group));
    Node* a = add(new Node("a"));
    Node* tool = add(new Node("tool"));
    tool->tool = true;

    SystemViewLink* l1 = view.createLink(a, a->out(), child, child->in());
    SystemViewLink* l2 = view.createLink(child, child->out(), grandChild, grandChild->in());
    SystemViewLink* l3 = view.createLink(grandChild, grandChild->out(), tool, tool->in());
    SystemViewLink* l4 = view.createLink(group, group->in(), child, child->in(1));
    ASSERT_TRUE(l1 && l2 && l3 && l4);

    EXPECT_EQ(view.getLinksForInstanceIO(child->in()), QList<SystemViewLink*>({l1}));
    EXPECT_EQ(view.getLinksForInstanceIOAsSource(child->out()), QList<SystemViewLink*>({l2}));
    EXPECT_EQ(view.getLinksForInstanceIOAsDestination(child->out()), QList<SystemViewLink*>());
    EXPECT_EQ(view.getLinksForInstance(child), QList<SystemViewLink*>({l1, l2, l4}));
    EXPECT_EQ(view.getLinksForInstanceAsSource(child), QList<SystemViewLink*>({l2}));
    EXPECT_EQ(view.getLinksForInstanceAsDestination(child), QList<SystemViewLink*>({l1, l4}));
    EXPECT_EQ(view.getLinksForInstanceAndDescendants(tool), view.getLinksForInstance(tool));
    EXPECT_EQ(view.getLinksForInstanceAndDescendants(group), QList<SystemViewLink*>({l1, l2, l3, l4}));
    EXPECT_EQ(view.getInnerLinksForInstance(group), QList<SystemViewLink*>({l2, l4}));
    EXPECT_TRUE(view.getInnerLinksForInstance(tool).isEmpty());

    EXPECT_EQ(view.getLink(l3->key()), l3);
    EXPECT_EQ(view.getLink(QString()), nullptr);
    EXPECT_EQ(view.getLink("grandChild", SystemViewIOSubType::OUTPUT, "out", "tool", SystemViewIOSubType::INPUT, "in"), l3);
    EXPECT_EQ(view.getLink("grandChild", SystemViewIOSubType::OUTPUT, "nope", "tool", SystemViewIOSubType::INPUT, "in"),
              nullptr);
    EXPECT_EQ(view.getLink(child, child->in(), a, a->out()), l1);
    EXPECT_EQ(l1->key().size(), 18);
    EXPECT_TRUE(QRegularExpression("^0x[0-9a-f]{16}$").match(l1->key()).hasMatch());

    auto outside = std::make_unique<SystemViewLink>(a, a->out(), tool, tool->in());
    QList<SystemViewLink*> list = {l2, outside.get(), l4, l1, l3};
    view.sortLinks(list, true);
    EXPECT_EQ(list, QList<SystemViewLink*>({l4, l3, l2, l1, outside.get()}));
    view.sortLinks(list, false);
    EXPECT_EQ(list, QList<SystemViewLink*>({outside.get(), l1, l2, l3, l4}));
    // Null entries among many links: the links still come in their order, the nulls after them.
    for (const bool descending : {false, true}) {
        QList<SystemViewLink*> mixed;
        for (int i = 0; i < 12; ++i)
            mixed << l2 << nullptr << l4 << nullptr << l1 << l3 << nullptr << outside.get();
        view.sortLinks(mixed, descending);
        ASSERT_EQ(mixed.size(), 96);
        const QList<SystemViewLink*> order = descending ? QList<SystemViewLink*>({l4, l3, l2, l1, outside.get()})
                                                        : QList<SystemViewLink*>({outside.get(), l1, l2, l3, l4});
        QList<SystemViewLink*> expected;
        for (SystemViewLink* link : order)
            expected << QList<SystemViewLink*>(12, link);
        expected << QList<SystemViewLink*>(36, nullptr);
        EXPECT_EQ(mixed, expected) << (descending ? "descending" : "ascending");
    }

    // A view without links answers at once.
    SystemView empty(QStringLiteral("empty"));
    EXPECT_TRUE(empty.getLinksForInstance(a).isEmpty());
    EXPECT_EQ(empty.getLink(a, a->out(), tool, tool->in()), nullptr);
}

TEST_F(LinksFixture, TypeWildcardsAndHighlight)
{
    Node* a = add(new Node("a"));
    Node* b = add(new Node("b"));
    a->agent = b->agent = true;
    SystemViewLink* mapping = view.createLink(a, a->out(), b, b->in());
    EXPECT_EQ(mapping->type(), SystemViewLinkType::MAPPING);
    QSignalSpy typeChanged(mapping, &SystemViewLink::typeChanged);
    b->setAgent(false);
    EXPECT_EQ(mapping->type(), SystemViewLinkType::LINK);
    EXPECT_EQ(typeChanged.count(), 1);

    // A wildcard input takes the value type of what feeds it, and goes back to its own without links.
    Node* c = add(new Node("c", {}, {}));
    auto* wildcard = new SystemViewWildcardIO(IOType::INPUT, "any", IOValueType::WILDCARD, c);
    c->ports.inputs.append(wildcard);
    a->out()->setvalueType(IOValueType::STRING);
    SystemViewLink* toWildcard = view.createLink(a, a->out(), c, wildcard);
    EXPECT_EQ(wildcard->resolvedValueType(), IOValueType::STRING);
    a->out()->setvalueType(IOValueType::DOUBLE);
    EXPECT_EQ(wildcard->resolvedValueType(), IOValueType::DOUBLE);
    view.deleteLink(toWildcard);
    EXPECT_EQ(wildcard->resolvedValueType(), IOValueType::WILDCARD);

    // Writes light the link up until 500 ms after the last one.
    QSignalSpy highlighted(mapping, &SystemViewBaseLink::isHighlightedChanged);
    for (int i = 0; i < 3; ++i) {
        a->out()->write(QVariant(1.5 + i));
        QTest::qWait(100);
    }
    EXPECT_TRUE(mapping->isHighlighted());
    EXPECT_EQ(highlighted.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([mapping] { return !mapping->isHighlighted(); }, 2000));
    EXPECT_EQ(highlighted.count(), 2);
}

TEST_F(LinksFixture, LinksLeavingOrArrivingWhileTheirSourceIsWritten)
{
    Node* a = add(new Node("a"));
    Node* b = add(new Node("b"));
    Node* c = add(new Node("c"));
    Node* d = add(new Node("d"));
    SystemViewLink* first = view.createLink(a, a->out(), b, b->in());
    QPointer<SystemViewLink> second = view.createLink(a, a->out(), c, c->in());
    ASSERT_TRUE(first && second);
    // Lit by the value, the first link's watcher deletes the second link and makes a third one
    // from the same output: the second is not told of the value any more, nor is the third.
    SystemViewLink* third = nullptr;
    QObject::connect(first, &SystemViewBaseLink::isHighlightedChanged, &view, [&] {
        if (!first->isHighlighted() || third)
            return;
        view.deleteLink(second);
        third = view.createLink(a, a->out(), d, d->in());
    });
    a->out()->write(QVariant(1));
    EXPECT_TRUE(first->isHighlighted());
    EXPECT_TRUE(second.isNull());
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->isHighlighted());
    EXPECT_EQ(view.getLinksForInstanceIO(a->out()), QList<SystemViewLink*>({first, third}));
    // The next value reaches it.
    a->out()->write(QVariant(2));
    EXPECT_TRUE(third->isHighlighted());
    // A deleted link has left its ends: they outlive it and change without it.
    view.deleteLink(third);
    d->setAgent(true);
    EXPECT_EQ(d->out()->linksCount(), 0);
    EXPECT_EQ(a->out()->linksCountAsSource(), 1);
}

TEST_F(LinksFixture, SharedSegmentsStayLitWhileAnyLinkIs)
{
    SystemViewBaseInstance* a = add(new Node("a"));
    Node* b = add(new Node("b"));
    SystemViewSubLink segment(a, static_cast<Node*>(a)->out(), b, b->in());
    QSignalSpy spy(&segment, &SystemViewBaseLink::isHighlightedChanged);
    segment.setisHighlighted(false); // count already 0
    segment.setisHighlighted(true);
    segment.setisHighlighted(true);
    segment.setisHighlighted(false);
    EXPECT_TRUE(segment.isHighlighted());
    segment.setisHighlighted(false);
    EXPECT_FALSE(segment.isHighlighted());
    EXPECT_EQ(spy.count(), 2);
}

// A link routed through a group whose segment's watcher deletes the link as the segment is lit or
// put out (by a value written, by the highlight running out, by the link's own deletion while
// lit): the link is touched no more once gone (run under valgrind or a sanitizer, it read freed
// memory), and the link sharing the segment keeps it lit and lights it again.
TEST_F(LinksFixture, ASegmentsWatcherMayDeleteItsLinkWhileItsHighlightChanges)
{
    enum class Trigger { Write, HighlightRunsOut, DeletedWhileLit };
    const struct {
        const char* what;
        Trigger trigger;
        bool deleteWhenLit;
    } cases[] = {
        {"a value written", Trigger::Write, true},
        {"the highlight running out", Trigger::HighlightRunsOut, false},
        {"the link deleted while lit", Trigger::DeletedWhileLit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString n = QString::number(&c - cases);
        Box* group = add(new Box("g" + n));
        Node* x = add(new Node("x" + n), group);
        Node* y = add(new Node("y" + n));
        Node* z = add(new Node("z" + n));
        QPointer<SystemViewLink> doomed = view.createLink(x, x->out(), y, y->in());
        SystemViewLink* kept = view.createLink(x, x->out(), z, z->in());
        ASSERT_TRUE(doomed && kept);
        ASSERT_EQ(doomed->subLinks().size(), 2);
        QPointer<SystemViewSubLink> inner = doomed->subLinks().first();
        QPointer<SystemViewSubLink> outer = doomed->subLinks().last();
        ASSERT_TRUE(kept->subLinks().contains(inner)) << "the segment inside the group is shared";
        if (c.trigger != Trigger::Write)
            x->out()->write(QVariant(1));
        ASSERT_EQ(doomed->isHighlighted(), c.trigger != Trigger::Write);
        for (SystemViewSubLink* segment : {inner.data(), outer.data()}) {
            QObject::connect(segment, &SystemViewBaseLink::isHighlightedChanged, &view, [&, segment] {
                if (doomed && segment->isHighlighted() == c.deleteWhenLit)
                    view.deleteLink(doomed);
            });
        }
        switch (c.trigger) {
        case Trigger::Write:
            x->out()->write(QVariant(2));
            break;
        case Trigger::HighlightRunsOut:
            // The link sharing the inner segment is lit again a little later: it outlasts the other.
            QTest::qWait(200);
            kept->forceHighlight();
            EXPECT_TRUE(QTest::qWaitFor([&] { return doomed.isNull(); }, 2000));
            break;
        case Trigger::DeletedWhileLit:
            view.deleteLink(doomed);
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(doomed.isNull());
        EXPECT_TRUE(outer.isNull()) << "its own segment went with it";
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->linkchains(), QList<SystemViewLink*>({kept}));
        EXPECT_TRUE(kept->isHighlighted());
        EXPECT_TRUE(inner->isHighlighted());
        EXPECT_EQ(view.links(), QList<SystemViewLink*>({kept}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !kept->isHighlighted(); }, 2000));
        EXPECT_FALSE(inner->isHighlighted());
        x->out()->write(QVariant(4));
        EXPECT_TRUE(kept->isHighlighted());
        EXPECT_TRUE(inner->isHighlighted());
        view.deleteLink(kept);
        EXPECT_TRUE(inner.isNull());
        EXPECT_TRUE(view.links().isEmpty());
    }
}

TEST_F(LinksFixture, DrawingPoints)
{
    Node* a = add(new Node("a"));
    Node* b = add(new Node("b"));
    SystemViewLink link(a, a->out(), b, b->in());
    QStringList signalsSeen;
    for (const auto& [name, signal] :
         QList<std::pair<QString, void (SystemViewBaseLink::*)()>>{
             {"point", &SystemViewBaseLink::sourcePointChanged},
             {"raw", &SystemViewBaseLink::rawSourcePointChanged},
             {"clipped", &SystemViewBaseLink::sourcePointIsClippedChanged},
             {"dpoint", &SystemViewBaseLink::destinationPointChanged}}) {
        QObject::connect(&link, signal, &link, [&signalsSeen, name = name] { signalsSeen.append(name); });
    }
    const QPointF p(10, 20);
    const struct
    {
        bool isExplicit;
        QPointF point;
        QPointF raw;
        QStringList expected;
    } steps[] = {
        {true, p, p, {"point", "raw"}},
        {true, p, p, {}},
        {false, p, p, {"point"}},                          // the explicit flag alone
        {false, p, p + QPointF(1e-13, 0), {}},              // fuzzy-equal: not clipped
        {false, QPointF(5, 5), p, {"point", "clipped"}},    // clipped
    };
    for (const auto& step : steps) {
        signalsSeen.clear();
        link.setsourcePointsData(step.isExplicit, step.point, step.raw);
        EXPECT_EQ(signalsSeen, step.expected);
    }
    EXPECT_TRUE(link.sourcePointIsClipped());
    signalsSeen.clear();
    link.setdestinationPointData(true, QPointF(), QPointF());
    EXPECT_EQ(signalsSeen, QStringList({"dpoint"}));
    signalsSeen.clear();
    link.resetsourcePointData();
    EXPECT_EQ(signalsSeen, QStringList({"raw", "point", "clipped"}));

    link.setrawSourceDelta(QPointF(-0.0, 0));
    EXPECT_FALSE(link.rawSourceDeltaIsExplicit());
    link.setrawSourceDelta(QPointF(1e-300, 0));
    EXPECT_TRUE(link.rawSourceDeltaIsExplicit());
}

TEST_F(LinksFixture, LinksInJson)
{
    Node* a = add(new Node("a"));
    Node* b = add(new Node("b", {"in\tput"}));
    Node* c = add(new Node("c"));
    SystemViewLink* plain = view.createLink(a, a->out(), b, b->in());
    SystemViewLink* trigger = view.createLink(a, a->ports.triggerOut, c, c->ports.triggerIn);
    const QJsonObject json = plain->exportToJsonObject();
    EXPECT_EQ(json.value("source").toString(), "a");
    EXPECT_EQ(json.value("sourceIO").toObject(), QJsonObject({{"type", "OUTPUT"}, {"name", "out"}}));
    EXPECT_EQ(json.value("destinationIO").toObject(), QJsonObject({{"type", "INPUT"}, {"name", "input"}}));
    EXPECT_EQ(trigger->exportToJsonObject().value("destinationIO").toObject(), QJsonObject({{"type", "TRIGGER_IN"}}));

    EXPECT_TRUE(SystemView::exportLinksToJson({}).isEmpty());
    const QJsonObject links = SystemView::exportLinksToJson({plain, nullptr, trigger});
    EXPECT_EQ(links.keys(), QStringList({"others"}));
    EXPECT_EQ(links.value("others").toArray().size(), 2);
    EXPECT_EQ(view.exportToJsonObject().value("links").toObject(), links);

    // Read back into another pair of ends; errors name the path.
    view.deleteLink(plain);
    QList<JsonDocumentError> errors;
    QJsonObject withTab = json;
    withTab.insert("destinationIO", QJsonObject({{"type", "INPUT"}, {"name", "in\tput"}}));
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
    SystemViewLink* read = view.createLinkFromJson(withTab, &errors, "links.others[0]");
    ASSERT_TRUE(read) << (errors.isEmpty() ? "" : errors.first().message().toStdString());
    EXPECT_EQ(read->destinationIO(), b->in()); // found under its cleaned name
    EXPECT_FALSE(SystemDocumentHandler::instance()->hasNonUndoableChanges());

    auto withIO = [&json](const char* key, const QJsonValue& io) {
        QJsonObject changed = json;
        changed.insert(key, io);
        return changed;
    };
    QJsonObject noSource = json;
    noSource.remove("source");
    QJsonObject unknownUuid = json;
    unknownUuid.insert("destination", "nobody");
    const struct
    {
        QJsonObject json;
        QString message;
    } cases[] = {
        {noSource, "p.source is not defined"},
        {unknownUuid, "p.destination Instance with UUID 'nobody' not found"},
        {withIO("sourceIO", "out"), "p.sourceIO must be an object"},
        {withIO("sourceIO", QJsonObject({{"name", "out"}})), "p.sourceIO.type is not defined"},
        {withIO("sourceIO", QJsonObject({{"type", "output"}, {"name", "out"}})), "p.sourceIO.type has an unknown type 'output"},
        {withIO("sourceIO", QJsonObject({{"type", "OUTPUT"}})), "p.sourceIO.name is not defined"},
        {withIO("destinationIO", QJsonObject({{"type", "INPUT"}, {"name", "x"}})), "p.destinationIO (INPUT, x) not found"},
        {json, "p failed to create link between (a, (OUTPUT, out)) and (b, (INPUT, input))"},
    };
    for (const auto& c : cases) {
        errors.clear();
        if (c.message.contains("failed"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Can not create link"));
        EXPECT_EQ(view.createLinkFromJson(c.json, &errors, "p"), nullptr);
        ASSERT_EQ(errors.size(), 1) << c.message.toStdString();
        EXPECT_EQ(errors.first().message(), c.message);
    }
    EXPECT_EQ(view.createLinkFromJson(QJsonObject(), &errors, "p"), nullptr);

    // An end answered by a fallback IO marks the document as changed outside undo.
    c->fallbackIO = c->in();
    QJsonObject fallback = json;
    fallback.insert("destination", "c");
    fallback.insert("destinationIO", QJsonObject({{"type", "INPUT"}, {"name", "old"}}));
    EXPECT_TRUE(view.createLinkFromJson(fallback, nullptr, "p"));
    EXPECT_TRUE(SystemDocumentHandler::instance()->hasNonUndoableChanges());
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
}

TEST_F(LinksFixture, ValuesForwardedAlongToolLinks)
{
    Node* source = add(new Node("source"));
    Node* t1 = add(new Node("t1"));
    Node* t2 = add(new Node("t2"));
    Node* end = add(new Node("end"));
    t1->tool = t2->tool = true;
    view.createLink(source, source->out(), t1, t1->in());
    view.createLink(t1, t1->out(), t2, t2->in());
    view.createLink(t2, t2->out(), end, end->in());
    EXPECT_TRUE(view.needToPropagateValueToIO(source->out()));
    EXPECT_FALSE(view.needToPropagateValueToIO(end->in()));
    EXPECT_FALSE(view.needToPropagateValueToIO(nullptr));

    source->out()->write(QVariant(7), 42);
    EXPECT_EQ(t1->in()->currentValue(), QVariant(7));
    EXPECT_EQ(t1->in()->currentTimestamp(), 42);

    // A tool copying its input to its output; the end input feeds nothing further, so it is only
    // told (written) and keeps its value.
    QObject::connect(t1->in(), &SystemViewBaseIO::written, t1, [t1] { t1->out()->write(t1->in()->currentValue()); });
    QSignalSpy endWritten(end->in(), &SystemViewBaseIO::written);
    source->out()->write(QVariant(8));
    EXPECT_EQ(t2->in()->currentValue(), QVariant(8));
    EXPECT_EQ(endWritten.count(), 0); // t2 does not copy
    QObject::connect(t2->in(), &SystemViewBaseIO::written, t2, [t2] { t2->out()->write(t2->in()->currentValue()); });
    source->out()->write(QVariant(9));
    EXPECT_EQ(endWritten.count(), 1);
    EXPECT_NE(end->in()->currentValue(), QVariant(9));

    // A link deleted by a receiver of its own highlight passes no value on (nor is it touched
    // again); the other links of the output still do.
    Node* t3 = add(new Node("t3"));
    t3->tool = true;
    QPointer<SystemViewLink> doomed = view.createLink(source, source->out(), t3, t3->in());
    ASSERT_TRUE(doomed);
    const QVariant before = t3->in()->currentValue();
    QObject::connect(doomed, &SystemViewBaseLink::isHighlightedChanged, &view, [&] { view.deleteLink(doomed); });
    source->out()->write(QVariant(10));
    EXPECT_TRUE(doomed.isNull());
    EXPECT_EQ(t3->in()->currentValue(), before);
    EXPECT_EQ(t1->in()->currentValue(), QVariant(10));
}

TEST_F(LinksFixture, ACycleOfToolLinksIsCutAndReportedOnce)
{
    Node* t1 = add(new Node("t1"));
    Node* t2 = add(new Node("t2"));
    t1->tool = t2->tool = true;
    view.createLink(t1, t1->out(), t2, t2->in());
    view.createLink(t2, t2->out(), t1, t1->in());
    int copies = 0;
    for (Node* tool : {t1, t2})
        QObject::connect(tool->in(), &SystemViewBaseIO::written, tool, [tool, &copies] {
            ++copies;
            tool->out()->write(tool->in()->currentValue());
        });
    static int reports = 0;
    reports = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.startsWith("Value forwarding stopped after 64 links"))
            ++reports;
    });
    t1->out()->write(QVariant(1));
    const int firstCopies = copies;
    copies = 0;
    t1->out()->write(QVariant(2)); // the same cycle again: cut again, not reported again
    qInstallMessageHandler(previous);
    EXPECT_EQ(firstCopies, SystemView::MAXIMUM_FORWARDING_DEPTH);
    EXPECT_EQ(copies, SystemView::MAXIMUM_FORWARDING_DEPTH);
    EXPECT_EQ(reports, 1);
}

TEST_F(LinksFixture, RequestsToRunningAgents)
{
    SystemDocument document;
    Class* agentClass = addAgentClass(document);
    auto make = [&](const QString& name) { return addAgent(document, agentClass, name); };
    SystemViewClassInstance* a = make("A");
    SystemViewClassInstance* b = make("B");
    RunningAgentInfo* b1 = addRunningAgent(b, "b1");
    RunningAgentInfo* b2 = addRunningAgent(b, "b2");
    SystemViewBaseIO* aOut = a->getIO(SystemViewIOSubType::OUTPUT, "out", false);
    SystemViewBaseIO* bIn = b->getIO(SystemViewIOSubType::INPUT, "in", false);
    ASSERT_TRUE(aOut && bIn);

    QStringList requests;
    QObject::connect(&view, &SystemView::mappingRequest, &view,
                     [&requests](RunningAgentInfo* agent, QString input, QString toAgent, QString output, bool map) {
                         requests.append(QStringLiteral("%1 %2<-%3.%4 %5")
                                             .arg(agent->agentUuid(), input, toAgent, output, map ? "add" : "remove"));
                     });
    EXPECT_TRUE(view.canCreateOmbSplit(a, aOut, b, bIn)); // no links yet
    SystemViewLink* mapping = view.createLink(a, aOut, b, bIn);
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->type(), SystemViewLinkType::MAPPING);
    EXPECT_EQ(requests, QStringList({"b1 in<-A.out add", "b2 in<-A.out add"}));
    EXPECT_EQ(view.mappings(), QList<SystemViewLink*>({mapping}));
    EXPECT_TRUE(view.splits().isEmpty() && view.otherLinks().isEmpty());
    QJsonObject exported = mapping->exportToJsonObject();
    EXPECT_EQ(exported, QJsonObject({{"to", "A"}, {"toOutput", "out"}, {"from", "B"}, {"fromInput", "in"}}));

    // The agent's own document decides which of the diagram's mappings are extra.
    EXPECT_EQ(view.getExtraMappings(b, b1), QList<SystemViewLink*>({mapping}));
    b1->setmappingsJson(QJsonArray({QJsonObject({{"fromInput", "in"}, {"toAgent", "A"}, {"toOutput", "out"}})}));
    EXPECT_TRUE(view.getExtraMappings(b, b1).isEmpty());

    requests.clear();
    view.deleteLink(mapping);
    EXPECT_EQ(requests, QStringList({"b1 in<-A.out remove", "b2 in<-A.out remove"}));

    // What the agent has and the diagram lacks is added, without a request back.
    requests.clear();
    b2->setmappingsJson(QJsonArray({QJsonObject({{"fromInput", "in"}, {"toAgent", "A"}, {"toOutput", "out"}}),
                                    QJsonObject({{"fromInput", "in"}, {"toAgent", "Nobody"}, {"toOutput", "out"}}),
                                    QJsonObject({{"fromInput", "in"}, {"toAgent", "A"}, {"toOutput", ""}})}));
    view.addMissingMappingsOrSplits(SystemViewLinkType::MAPPING, b2);
    ASSERT_EQ(view.links().size(), 1);
    EXPECT_EQ(view.links().first()->source(), a);
    EXPECT_TRUE(requests.isEmpty());
    view.addMissingMappingsOrSplits(SystemViewLinkType::MAPPING, b2); // already there
    EXPECT_EQ(view.links().size(), 1);

    // A tool writing into a running agent's input asks for the value to be sent to each agent.
    Node* tool = add(new Node("tool"));
    tool->tool = true;
    view.deleteLink(view.links().first());
    ASSERT_TRUE(view.createLink(tool, tool->out(), b, bIn));
    QStringList sent;
    QObject::connect(&view, &SystemView::sendIoValueToSystemAgentRequest, &view,
                     [&sent](RunningAgentInfo* agent, SystemViewIO* io, IOValueType::Value, QVariant value) {
                         sent.append(QStringLiteral("%1 %2=%3").arg(agent->agentUuid(), io->name(), value.toString()));
                     });
    tool->out()->write(QVariant(5));
    EXPECT_EQ(sent, QStringList({"b1 in=5", "b2 in=5"}));

    // Deleting an instance unregisters its running agents; a running agent cannot be deleted.
    EXPECT_FALSE(view.canDeleteInstance(b));
    EXPECT_EQ(view.runningAgentsCount(), 2);
    view._unregisterInstance(b);
    EXPECT_EQ(view.runningAgentsCount(), 0);
    view._registerInstance(b);
}

// A splitter's controller: one input named "input", one output named "output".
class SplitterPorts : public SystemViewToolInstanceController
{
public:
    explicit SplitterPorts(SystemViewToolInstance* instance)
        : SystemViewToolInstanceController(instance)
    {
        _appendInput(new SystemViewIO(IOType::INPUT, "input", IOValueType::WILDCARD, false, this));
        _appendOutput(new SystemViewIO(IOType::OUTPUT, "output", IOValueType::WILDCARD, false, this));
    }
};

// An IO that goes without passing through its view (its tool's controller deletes it or drops
// them all, its class instance removes it, the class IO it stood for goes) takes its links with
// it, those routed through groups too: no link is left with a missing end, none is saved as an
// empty object, and the IOs at the other ends count no link any more.
TEST_F(LinksFixture, AnIOGoingTakesItsLinksWithIt)
{
    SystemDocument document;
    Class* agentClass = addAgentClass(document);
    const struct {
        const char* what;
        std::function<void(SystemViewClassInstance*, SystemViewToolInstance*)> removeIO;
        bool fromTool;
    } cases[] = {
        {"the tool's controller deletes it",
         [](SystemViewClassInstance*, SystemViewToolInstance* tool) {
             auto* ports = tool->controller();
             ports->deleteIO(qobject_cast<SystemViewIO*>(ports->getIO(IOType::OUTPUT, "output", false)));
         },
         true},
        {"the tool's controller drops them all",
         [](SystemViewClassInstance*, SystemViewToolInstance* tool) { tool->controller()->clearIOs(); }, true},
        {"the class instance removes the class IO",
         [](SystemViewClassInstance* agent, SystemViewToolInstance*) { agent->removeClassIO(IOType::INPUT, "in"); },
         false},
        {"the class instance drops its agent IOs",
         [](SystemViewClassInstance* agent, SystemViewToolInstance*) { agent->removeAllAgentIOs(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString n = QString::number(&c - cases);
        SystemViewClassInstance* agent = addAgent(document, agentClass, "A" + n);
        agent->setisAgent(false);
        // The input as an IO of the agent alone, for the case that drops those.
        if (std::string(c.what).find("agent IOs") != std::string::npos)
            agent->transformClassIoIntoAgentIO(agent->getClassIO(IOType::INPUT, "in"));
        Box* group = add(new Box("g" + n));
        auto* tool = new SystemViewToolInstance("t" + n, "com.example.tool", "Tool");
        tool->setcontroller(new SplitterPorts(tool));
        add(tool, group);
        SystemViewBaseIO* toolOutput = tool->getIO(SystemViewIOSubType::OUTPUT, "output", false);
        SystemViewBaseIO* agentInput = agent->getIO(SystemViewIOSubType::INPUT, "in", false);
        Node* other = add(new Node("n" + n));
        ASSERT_TRUE(toolOutput && agentInput);
        QPointer<SystemViewLink> routed = view.createLink(tool, toolOutput, agent, agentInput);
        ASSERT_TRUE(routed);
        ASSERT_TRUE(routed->hasSubLinks()) << "out of the group through its border";
        // A link of the other end, which stays.
        QPointer<SystemViewLink> kept =
            c.fromTool ? view.createLink(other, other->out(), agent, agentInput) : view.createLink(tool, toolOutput, other, other->in());
        ASSERT_TRUE(kept);

        c.removeIO(agent, tool);
        EXPECT_TRUE(routed.isNull());
        EXPECT_EQ(view.links(), QList<SystemViewLink*>({kept.data()}));
        // Its segment in the group went with it, unless the kept link (from the tool) shares it.
        EXPECT_EQ(group->links()->count(), c.fromTool ? 0 : 1);
        SystemViewBaseIO* remaining = c.fromTool ? agentInput : toolOutput;
        EXPECT_EQ(remaining->linksCount(), 1) << "the kept link's only";
        const QJsonObject saved = view.exportToJsonObject().value("links").toObject();
        EXPECT_EQ(saved.value("others").toArray().size(), 1);
        for (const QJsonValue& link : saved.value("others").toArray())
            EXPECT_FALSE(link.toObject().isEmpty());
        view.deleteLink(kept);
        EXPECT_EQ(remaining->linksCount(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LinksFixture, SplitsThroughASplitter)
{
    SystemDocument document;
    Class* agentClass = addAgentClass(document);
    auto make = [&](const QString& name) { return addAgent(document, agentClass, name); };
    SystemViewClassInstance* a = make("A");
    SystemViewClassInstance* b = make("B");
    SystemViewClassInstance* c = make("C");
    RunningAgentInfo* b1 = addRunningAgent(b, "b1");
    addRunningAgent(c, "c1");
    RunningAgentInfo* c2 = addRunningAgent(c, "c2");
    auto* splitter = new SystemViewToolInstance("splitter", "com.ruvidevi.arbelo.tool.splitter", "Splitter");
    splitter->setcontroller(new SplitterPorts(splitter));
    view.addInstance(splitter);
    SystemViewBaseIO* aOut = a->getIO(SystemViewIOSubType::OUTPUT, "out", false);
    SystemViewBaseIO* bIn = b->getIO(SystemViewIOSubType::INPUT, "in", false);
    SystemViewBaseIO* cIn = c->getIO(SystemViewIOSubType::INPUT, "in", false);
    SystemViewBaseIO* input = splitter->getIO(SystemViewIOSubType::INPUT, "input", false);
    SystemViewBaseIO* output = splitter->getIO(SystemViewIOSubType::OUTPUT, "output", false);
    ASSERT_TRUE(aOut && bIn && cIn && input && output);

    QStringList requests;
    QObject::connect(&view, &SystemView::splitRequest, &view,
                     [&requests](RunningAgentInfo* agent, QString in, QString toAgent, QString out, bool add) {
                         requests.append(QStringLiteral("%1 %2<-%3.%4 %5")
                                             .arg(agent->agentUuid(), in, toAgent, out, add ? "add" : "remove"));
                     });
    EXPECT_TRUE(view.canCreateSplit(a, aOut, splitter, input));
    EXPECT_FALSE(view.canCreateSplit(a, aOut, b, bIn)); // no splitter
    SystemViewLink* into = view.createLink(a, aOut, splitter, input);
    ASSERT_TRUE(into);
    EXPECT_EQ(into->type(), SystemViewLinkType::SPLIT);
    EXPECT_TRUE(requests.isEmpty()); // the splitter feeds nobody yet
    EXPECT_EQ(view.getSplitterFromSourceIO(aOut), splitter);
    EXPECT_EQ(view.getSourceLinkOfSplitter(splitter), into);
    EXPECT_FALSE(view.canCreateSplit(a, aOut, splitter, input)); // already joined
    EXPECT_EQ(into->exportToJsonObject(), QJsonObject({{"to", "A"}, {"toOutput", "out"}, {"from", "splitter"}}));

    // A destination of the splitter: its agents take the split of A's output.
    SystemViewLink* toB = view.createLink(splitter, output, b, bIn);
    ASSERT_TRUE(toB);
    EXPECT_EQ(requests, QStringList({"b1 in<-A.out add"}));
    EXPECT_EQ(toB->exportToJsonObject(), QJsonObject({{"to", "splitter"}, {"from", "B"}, {"fromInput", "in"}}));
    EXPECT_EQ(view.getDestinationLinksOfSplitter(splitter), QList<SystemViewLink*>({toB}));
    EXPECT_EQ(view.getDestinationLinkOfSplitter(splitter, bIn), toB);
    EXPECT_TRUE(view.isSplitterLinkedToInstance(splitter, b));
    EXPECT_EQ(view.splits(), QList<SystemViewLink*>({into, toB}));

    // What the agent lacks is extra, as the pair (source link, split link).
    const auto extra = view.getExtraSplits(b, b1);
    ASSERT_EQ(extra.size(), 1);
    EXPECT_EQ(extra.first().first, into);
    EXPECT_EQ(extra.first().second, toB);
    b1->setsplitsJson(QJsonArray({QJsonObject({{"fromInput", "in"}, {"toAgent", "A"}, {"toOutput", "out"}})}));
    EXPECT_TRUE(view.getExtraSplits(b, b1).isEmpty());

    // A split that C's agent reports goes through the existing splitter, unconnected.
    requests.clear();
    c2->setsplitsJson(QJsonArray({QJsonObject({{"fromInput", "in"}, {"toAgent", "A"}, {"toOutput", "out"}})}));
    view.addMissingMappingsOrSplits(SystemViewLinkType::SPLIT, c2);
    EXPECT_TRUE(view.isSplitterLinkedToInstance(splitter, c));
    EXPECT_TRUE(requests.isEmpty());

    // Deleting the splitter's source link tells the agents of every destination.
    view.deleteLink(into);
    EXPECT_EQ(requests, QStringList({"b1 in<-A.out remove", "c1 in<-A.out remove", "c2 in<-A.out remove"}));
}

} // namespace SystemViewLinksTest
