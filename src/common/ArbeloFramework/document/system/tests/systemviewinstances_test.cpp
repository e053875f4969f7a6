// The base of system-view instances and groups: identity, tree, selection and lock, geometry with
// its signals, coordinate mappings, size bounds, the resize protocol, children and their JSON.
#include <QJsonArray>
#include <QLineF>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <optional>

#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseleafinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocumenthandler.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Records the signals of an instance in the order they come.
struct SignalLog
{
    explicit SignalLog(SystemViewBaseInstance* instance)
    {
        const QList<std::pair<const char*, void (SystemViewBaseInstance::*)()>> signals_ = {
            {"x", &SystemViewBaseInstance::xChanged},
            {"y", &SystemViewBaseInstance::yChanged},
            {"z", &SystemViewBaseInstance::zChanged},
            {"width", &SystemViewBaseInstance::widthChanged},
            {"height", &SystemViewBaseInstance::heightChanged},
            {"minimumWidth", &SystemViewBaseInstance::minimumWidthChanged},
            {"maximumWidth", &SystemViewBaseInstance::maximumWidthChanged},
            {"bounds", &SystemViewBaseInstance::minimumOrMaximumGeometryChanged},
            {"started", &SystemViewBaseInstance::geometryChangesStarted},
            {"finished", &SystemViewBaseInstance::geometryChangesFinished},
            {"firstLevel", &SystemViewBaseInstance::isAtFirstLevelChanged},
            {"displayed", &SystemViewBaseInstance::isDisplayedInSystemViewChanged},
            {"selected", &SystemViewBaseInstance::selectedChanged},
            {"locked", &SystemViewBaseInstance::lockedChanged},
            {"name", &SystemViewBaseInstance::nameChanged},
        };
        for (const auto& [name, signal] : signals_) {
            const QString text = QString::fromLatin1(name);
            QObject::connect(instance, signal, instance, [this, text] { entries.append(text); });
        }
        QObject::connect(instance, &SystemViewBaseInstance::geometryChanged, instance,
                         [this](const QRectF& rect) {
                             entries.append(QStringLiteral("geometry(%1,%2,%3,%4)")
                                                .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
                         });
    }
    QStringList take()
    {
        QStringList taken = entries;
        entries.clear();
        return taken;
    }
    QStringList entries;
};

// A leaf: resizing sets the asked rectangle.
class Leaf : public SystemViewBaseInstance
{
public:
    explicit Leaf(const QString& uuid)
        : SystemViewBaseInstance(uuid)
    {
    }
    QStringList calls;

protected:
    void _startResize(QQuickItem::TransformOrigin) override { calls.append("start"); }
    void _resize(QQuickItem::TransformOrigin, double x, double y, double width, double height) override
    {
        calls.append("resize");
        _setGeometry(x, y, width, height);
    }
    void _finishResize(QQuickItem::TransformOrigin) override { calls.append("finish"); }
    bool _fitToContent() override { return _setSize(10, 10); }
};

// A plain group, optionally the root of its tree; agent flags are settable.
class Group : public SystemViewBaseGroupInstance
{
public:
    Group(const QString& uuid, bool root = false)
        : SystemViewBaseGroupInstance(uuid)
        , root(root)
    {
    }
    ~Group() override { _unsubscribeFromChildren(); }
    bool isRoot() const override { return root; }
    bool isAgent() const override { return agent; }
    bool isPureAgent() const override { return pureAgent; }
    bool _hasRunningAgentsInfo() const override { return running; }
    bool root;
    bool agent = false;
    bool pureAgent = false;
    bool running = false;

protected:
    void _startResize(QQuickItem::TransformOrigin) override {}
    void _resize(QQuickItem::TransformOrigin, double, double, double, double) override {}
    void _finishResize(QQuickItem::TransformOrigin) override {}
    bool _fitToContent() override { return false; }
};

// A group whose content sits behind a margin of 10 and a scale of 0.5.
class ScaledGroup : public Group
{
public:
    using Group::Group;
    QPointF mapFromContent(const QPointF& point) const override { return point * 0.5 + QPointF(10, 10); }
    QRectF mapFromContent(const QRectF& rect) const override
    {
        return {mapFromContent(rect.topLeft()), rect.size() * 0.5};
    }
    QPointF mapToContent(const QPointF& point) const override { return (point - QPointF(10, 10)) * 2; }
    QRectF mapToContent(const QRectF& rect) const override { return {mapToContent(rect.topLeft()), rect.size() * 2}; }
};

Leaf* leaf(const QString& uuid, QRectF geometry = QRectF(), double z = NaN)
{
    auto* instance = new Leaf(uuid);
    if (!geometry.isNull()) {
        instance->setposition(geometry.topLeft());
        instance->setsize(geometry.size());
    }
    instance->setz(z);
    return instance;
}
} // namespace

TEST(SystemViewInstances, FreshInstanceAndCreationIndices)
{
    SystemDocumentHandler::instance()->_resetSystemViewInstanceIndex();
    Leaf first("a");
    Leaf second("b");
    EXPECT_EQ(first.creationIndex(), 1u);
    EXPECT_EQ(second.creationIndex(), 2u);
    SystemDocumentHandler::instance()->_resetSystemViewInstanceIndex();
    EXPECT_EQ(Leaf("c").creationIndex(), 1u);

    EXPECT_TRUE(std::isnan(first.x()) && std::isnan(first.y()) && std::isnan(first.z()));
    EXPECT_EQ(first.size(), QSizeF(0, 0));
    EXPECT_TRUE(std::isnan(first.minimumWidth()) && std::isnan(first.maximumHeight()));
    EXPECT_EQ(first.geometry(), QRectF(0, 0, 0, 0)); // unplaced reads as (0, 0)
    const QJsonObject json = first.exportToJsonObject(true);
    EXPECT_FALSE(json.contains("z"));
    EXPECT_FALSE(json.contains("locked"));
    EXPECT_TRUE(json.contains("x") && json.contains("y"));
    EXPECT_FALSE(first.isGroup());
    EXPECT_EQ(first.getInput("i", true), nullptr);
    EXPECT_EQ(first.getTriggerOutput(), nullptr);
}

TEST(SystemViewInstances, SelectionLockAndDisplay)
{
    Leaf instance("a");
    SignalLog log(&instance);
    instance.lock(); // cannot be locked
    EXPECT_FALSE(instance.locked());
    instance.setcanBeLocked(true);
    instance.select();
    instance.lock();
    EXPECT_TRUE(instance.selected() && instance.locked()); // locking keeps the selection
    instance.unselect();
    instance.select(); // a locked instance cannot be selected
    EXPECT_FALSE(instance.selected());
    instance.unlock();
    EXPECT_EQ(log.take(), QStringList({"selected", "locked", "selected", "locked"}));

    instance.increaseSystemViewQmlItems(); // 0 -> 1
    instance.increaseSystemViewQmlItems(); // 1 -> 2
    instance.increaseSystemViewQmlItems(); // 2 -> 3
    instance.decreaseSystemViewQmlItems(); // 3 -> 2
    instance.decreaseSystemViewQmlItems(); // 2 -> 1
    EXPECT_EQ(log.take(), QStringList({"displayed", "displayed"}));
    EXPECT_TRUE(instance.isDisplayedInSystemView());
    instance.decreaseSystemViewQmlItems();
    EXPECT_FALSE(instance.isDisplayedInSystemView());
}

TEST(SystemViewInstances, PositionZAndDragSignals)
{
    Leaf instance("a");
    SignalLog log(&instance);
    instance.setposition(3, 4); // the first placement always emits
    EXPECT_EQ(log.take(), QStringList({"x", "y", "started", "geometry(3,4,0,0)", "finished"}));
    instance.setposition(3, 4 + 1e-15);
    instance.setposition(NaN, NaN);
    EXPECT_TRUE(log.take().isEmpty());
    instance.setposition(NaN, 5);
    EXPECT_EQ(log.take(), QStringList({"y", "started", "geometry(3,5,0,0)", "finished"}));

    instance.setz(NaN); // NaN is never equal: emits even over NaN
    instance.setz(2);
    instance.setz(2 + 1e-14);
    EXPECT_EQ(log.take(), QStringList({"z", "z"}));

    instance.startDrag();
    instance.dragBy(0, 0);
    instance.dragBy(1e-13, -1e-13);
    instance.dragBy(2, 0);
    instance.dragTo(QPointF(10, 10));
    instance.finishDrag();
    EXPECT_EQ(log.take(), QStringList({"started", "x", "geometry(5,5,0,0)", "x", "y", "geometry(10,10,0,0)", "finished"}));

    instance._translate(1, 1e-13);
    EXPECT_EQ(log.take(), QStringList({"x"}));

    // Restores: z alone is no geometry change; without notify no bracket.
    instance.restoreGeometryAndZ(instance.geometry(), 7, true);
    EXPECT_EQ(log.take(), QStringList({"z"}));
    instance.restoreGeometry(QRectF(1, 2, 3, 4), false);
    EXPECT_EQ(log.take(), QStringList({"x", "y", "width", "height"}));
    instance.restoreSystemViewData(QRectF(0, 2, 3, 4), NaN, NaN, true);
    EXPECT_EQ(log.take(), QStringList({"x", "started", "geometry(0,2,3,4)", "finished"}));

    // A coordinate restored unset where it is unset changes too: NaN is never equal to itself.
    Leaf unplaced("u");
    SignalLog unplacedLog(&unplaced);
    unplaced.restoreGeometry(QRectF(NaN, 6, 0, 0), true);
    EXPECT_EQ(unplacedLog.take(), QStringList({"x", "y", "started", "geometry(0,6,0,0)", "finished"}));
    EXPECT_TRUE(std::isnan(unplaced.x()));
}

TEST(SystemViewInstances, SizeBounds)
{
    Leaf instance("a");
    SignalLog log(&instance);
    instance.setwidth(NaN);
    EXPECT_TRUE(log.take().isEmpty());
    instance.setwidth(100);
    log.take();
    instance.setmaximumWidth(50);
    EXPECT_EQ(log.take(), QStringList({"width", "maximumWidth", "bounds", "started", "geometry(0,0,50,0)", "finished"}));
    instance.setmaximumWidth(50);
    EXPECT_TRUE(log.take().isEmpty());
    // "No bound" set again over "no bound" is announced: NaN is never equal to itself.
    instance.setminimumWidth(NaN);
    EXPECT_EQ(log.take(), QStringList({"minimumWidth", "bounds"}));
    instance.setmaximumWidth(NaN);
    instance.setmaximumWidth(NaN);
    EXPECT_EQ(log.take(), QStringList({"maximumWidth", "bounds", "maximumWidth", "bounds"}));

    struct Case
    {
        double minimum, maximum, width;
        bool minimumFirst;
        double expectedMinimum, expectedMaximum, expectedWidth;
    };
    const Case cases[] = {
        {-5, NaN, 10, true, 0, NaN, 10},     // a negative bound is stored as 0
        {200, 150, 10, false, 150, 150, 150}, // minimum above the maximum: the maximum
        {120, 100, 10, true, 120, 120, 120},  // maximum below the minimum: the minimum
        {20, NaN, 10, true, 20, NaN, 20},     // a minimum raises the width
        {NaN, 5, 10, true, NaN, 5, 5},        // a maximum lowers it
    };
    for (const Case& c : cases) {
        Leaf sized("s");
        sized.setwidth(c.width);
        if (c.minimumFirst) {
            sized.setminimumWidth(c.minimum);
            sized.setmaximumWidth(c.maximum);
        } else {
            sized.setmaximumWidth(c.maximum);
            sized.setminimumWidth(c.minimum);
        }
        auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
        EXPECT_TRUE(same(sized.minimumWidth(), c.expectedMinimum)) << c.minimum << " " << sized.minimumWidth();
        EXPECT_TRUE(same(sized.maximumWidth(), c.expectedMaximum)) << c.maximum << " " << sized.maximumWidth();
        EXPECT_EQ(sized.width(), c.expectedWidth) << c.minimum << " " << c.maximum;
    }

    // One bracket for a pair whose height alone changes; _setGeometry ignores the bounds.
    Leaf pair("p");
    pair.setsize(10, 10);
    SignalLog pairLog(&pair);
    pair.setsize(10, 20);
    EXPECT_EQ(pairLog.take(), QStringList({"height", "started", "geometry(0,0,10,20)", "finished"}));
    pair.setminimumWidth(8);
    pair._setGeometry(0, 0, 5, 20);
    EXPECT_EQ(pair.width(), 5);
    EXPECT_TRUE(pair._checkWidth());
    EXPECT_EQ(pair.width(), 8);

    EXPECT_EQ(SystemViewBaseInstance::_fixSizeToPreserveAspectRatio(100, 50, 1, false), QSizeF(50, 50));
    EXPECT_EQ(SystemViewBaseInstance::_fixSizeToPreserveAspectRatio(100, 50, 1, true), QSizeF(100, 100));
    EXPECT_EQ(SystemViewBaseInstance::_fixSizeToPreserveAspectRatio(100, 50, 0, true), QSizeF(100, 50));
    EXPECT_TRUE(std::isnan(Leaf("r")._currentAspectRatio()));
}

TEST(SystemViewInstances, ResizeProtocol)
{
    Leaf instance("a");
    instance.setposition(0, 0);
    instance.setsize(10, 10);
    SignalLog log(&instance);
    instance.startResize(QQuickItem::BottomRight);
    instance.resize(QQuickItem::BottomRight, 0, 0, 10, 10); // the current rectangle: nothing
    instance.resize(QQuickItem::BottomRight, 0, 0, 20, 10);
    instance.finishResize(QQuickItem::BottomRight);
    EXPECT_EQ(instance.calls, QStringList({"start", "resize", "finish"}));
    EXPECT_EQ(log.take(), QStringList({"started", "width", "geometry(0,0,20,10)", "finished"}));
    instance.fitToContent();
    EXPECT_EQ(log.take(), QStringList({"started", "width", "geometry(0,0,10,10)", "finished"}));
    instance.fitToContent();
    EXPECT_EQ(log.take(), QStringList({"started", "finished"}));
}

TEST(SystemViewInstances, TreeRelationsAndFirstLevel)
{
    Group root("root", true);
    auto* outer = new Group("outer");
    auto* inner = new Group("inner");
    auto* a = leaf("a");
    auto* b = leaf("b");
    root.addInstance(outer);
    outer->addInstance(inner);
    inner->addInstance(a);
    outer->addInstance(b);

    EXPECT_TRUE(outer->isAtFirstLevel());
    EXPECT_FALSE(inner->isAtFirstLevel());
    EXPECT_EQ(a->depth(), 3);
    EXPECT_EQ(outer->depth(), 1);
    EXPECT_EQ(a->firstLevelAncestor(), outer);
    EXPECT_EQ(outer->firstLevelAncestor(), nullptr);
    EXPECT_TRUE(a->isChildOf(inner));
    EXPECT_TRUE(inner->isParentOf(a));
    EXPECT_FALSE(a->isParentOf(inner));
    EXPECT_TRUE(a->isDescendantOf(&root));
    EXPECT_TRUE(root.isAncestorOf(a));
    EXPECT_TRUE(b->isSiblingOf(inner));
    EXPECT_TRUE(b->isSiblingOf(b));
    EXPECT_EQ(a->lowestCommonAncestor(a), inner);
    EXPECT_EQ(a->lowestCommonAncestor(inner), outer); // an instance and its own parent: the grandparent
    EXPECT_EQ(a->lowestCommonAncestor(b), outer);
    EXPECT_EQ(root.lowestCommonAncestor(a), nullptr);

    // Moving a child: the old group forgets it, the first-level flag follows the new group.
    SignalLog log(b);
    EXPECT_TRUE(root.addInstance(b));
    EXPECT_FALSE(root.addInstance(b));
    EXPECT_FALSE(outer->hasInstance(b));
    EXPECT_TRUE(b->isAtFirstLevel());
    EXPECT_EQ(log.take(), QStringList({"firstLevel"}));
    EXPECT_TRUE(root.removeInstance(b, false));
    EXPECT_FALSE(b->isAtFirstLevel());
    EXPECT_EQ(b->parentGroup(), nullptr);
    EXPECT_FALSE(root.removeInstance(b, false));
    QPointer<SystemViewBaseInstance> gone(b);
    root.addInstance(b);
    EXPECT_TRUE(root.removeInstance(b, true));
    EXPECT_TRUE(gone.isNull());

    // A group that becomes first level clears the flag of its children that had it.
    auto* loose = leaf("loose");
    auto* holder = new Group("holder");
    holder->addInstance(loose);
    loose->_setisAtFirstLevel(true);
    holder->_setisAtFirstLevel(true);
    EXPECT_FALSE(loose->isAtFirstLevel());
    delete holder;
}

TEST(SystemViewInstances, AgentsInTheTree)
{
    Group root("root", true);
    auto* agent = new Group("agent");
    auto* nested = new Group("nested");
    auto* item = leaf("item");
    root.addInstance(agent);
    agent->addInstance(nested);
    nested->addInstance(item);
    EXPECT_FALSE(item->hasAnAgentAncestor());
    EXPECT_FALSE(root.hasAnAgentDescendant());
    agent->agent = true;
    EXPECT_EQ(item->getAgentAncestor(), agent);
    EXPECT_TRUE(item->isAgentOrHasAnAgentAncestor());
    EXPECT_TRUE(root.hasAnAgentDescendant());
    // (The agents below are class instances: an agent of another kind is skipped, its content
    // not searched.)
    EXPECT_TRUE(root.getAgentDescendants().isEmpty());
    EXPECT_EQ(nested->getSelfIfAgentOrAgentAncestor(), agent);
    EXPECT_TRUE(nested->canHaveAgentInstances());
    agent->running = true;
    EXPECT_TRUE(item->hasARunningAgentAncestor());
    EXPECT_FALSE(nested->canHaveAgentInstances()); // inside a running agent
    agent->running = false;
    EXPECT_TRUE(nested->canHaveAgentInstances());
    agent->pureAgent = true;
    EXPECT_TRUE(item->hasAPureAgentAncestor());
    EXPECT_FALSE(nested->canHaveAgentInstances());

    // Running agents below are reported up to the first level, not to the root.
    agent->pureAgent = false;
    auto* running = new Group("running");
    nested->addInstance(running);
    running->running = true;
    Q_EMIT running->containsRunningAgentsChanged();
    EXPECT_TRUE(nested->containsRunningAgents());
    EXPECT_TRUE(agent->containsRunningAgents());
    // (The root of a view does not follow its children; this test root is a plain group.)

    // A signal at the top of a subtree reaches every descendant.
    QSignalSpy spy(item, &SystemViewBaseInstance::hasARunningAgentAncestorChanged);
    Q_EMIT agent->hasARunningAgentAncestorChanged();
    EXPECT_EQ(spy.count(), 1);
}

TEST(SystemViewInstances, ChildrenZOrderAndPlacement)
{
    Group group("g", true);
    auto* a = leaf("a", QRectF(10, 10, 20, 20), 0);
    auto* b = leaf("b", QRectF(50, 30, 20, 20), 0.01);
    auto* c = leaf("c", QRectF(0, 0, 1, 1), 0.02);
    // Into an empty group the stored z values stay.
    EXPECT_TRUE(group.addInstances({c, a, b}));
    EXPECT_EQ(group.instances(), QList<SystemViewBaseInstance*>({a, b, c}));
    EXPECT_EQ(b->z(), 0.01);
    group.raiseInstance(a, 1);
    EXPECT_DOUBLE_EQ(a->z(), 1.02);
    group.raiseInstance(a, 1); // already on top
    EXPECT_DOUBLE_EQ(a->z(), 1.02);
    EXPECT_EQ(group.instancesByZOrder(true).first(), a);

    // Into a non-empty group the z of what joins is cleared; existing children are skipped.
    auto* d = leaf("d", QRectF(10, 10, 20, 20), 5);
    auto* e = leaf("e", QRectF(50, 30, 20, 20), 6);
    auto* empty = leaf("empty", QRectF(), 1);
    QSignalSpy zOfB(b, &SystemViewBaseInstance::zChanged);
    EXPECT_TRUE(group.addInstancesAt({d, e, b, empty}, QPointF(100, 100)));
    EXPECT_TRUE(std::isnan(d->z()) && std::isnan(e->z()));
    EXPECT_EQ(zOfB.count(), 0);
    // b was already there; the layout of the set (b included) moves with its box, 0 x 0 ignored.
    EXPECT_EQ(d->position(), QPointF(100, 100));
    EXPECT_EQ(e->position(), QPointF(140, 120));
    // Those without z (NaN) come below every number, whichever way the children are sorted.
    const QList<SystemViewBaseInstance*> topmostFirst = group.instancesByZOrder(true);
    ASSERT_EQ(topmostFirst.size(), 6);
    EXPECT_EQ(topmostFirst.mid(0, 3), QList<SystemViewBaseInstance*>({a, c, b}));
    EXPECT_TRUE(std::all_of(topmostFirst.cbegin() + 3, topmostFirst.cend(), [](auto* i) { return std::isnan(i->z()); }));
    const QList<SystemViewBaseInstance*> bottomFirst = group.instancesByZOrder(false);
    EXPECT_TRUE(std::all_of(bottomFirst.cbegin(), bottomFirst.cbegin() + 3, [](auto* i) { return std::isnan(i->z()); }));
    EXPECT_EQ(bottomFirst.mid(3), QList<SystemViewBaseInstance*>({b, c, a}));
    EXPECT_TRUE(group.hasInstanceNamed(QString()) == false);
    a->setname("alpha");
    EXPECT_TRUE(group.hasInstanceNamed("alpha"));
    EXPECT_FALSE(group.hasInstanceNamed("Alpha"));
    EXPECT_FALSE(group.addInstances({}));

    // Instances not placed yet (as pasted JSON without "x" and "y") count at 0 in the box and move
    // with the others: the set keeps its layout, its top left corner at the point.
    const struct {
        QPointF unplacedAxes; // NaN: that coordinate unset
        QPointF placedAt;     // where the other one lands, the unplaced one being at the point
    } unplacedCases[] = {
        {{NaN, NaN}, {150, 130}},
        {{NaN, 5}, {150, 125}},
        {{8, NaN}, {142, 130}},
    };
    for (const auto& c : unplacedCases) {
        Group pasted("p", true);
        pasted.addInstance(leaf("there", QRectF(0, 0, 10, 10), 0));
        auto* unplaced = new Leaf("unplaced");
        unplaced->setsize(20, 20);
        unplaced->setposition(c.unplacedAxes);
        auto* placed = leaf("placed", QRectF(50, 30, 20, 20), 0);
        EXPECT_TRUE(pasted.addInstancesAt({unplaced, placed}, QPointF(100, 100)));
        EXPECT_EQ(unplaced->position(), QPointF(100, 100)) << c.unplacedAxes.x() << "," << c.unplacedAxes.y();
        EXPECT_EQ(placed->position(), c.placedAt) << c.unplacedAxes.x() << "," << c.unplacedAxes.y();
    }

    Group single("s", true);
    auto* only = leaf("only", QRectF(0, 0, 5, 5), 5);
    single.addInstance(only);
    single.raiseInstance(only, 1);
    EXPECT_EQ(only->z(), 5);
}

TEST(SystemViewInstances, ChildrenJson)
{
    SystemDocumentHandler::instance()->_resetSystemViewInstanceIndex();
    Group group("g", true);
    auto* a = leaf("a", QRectF(1, 2, 3, 4), 5);
    auto* b = leaf("b", QRectF(0, 0, 1, 1), -3);
    auto* c = leaf("c", QRectF(0, 0, 1, 1), 12);
    group.addInstances({a, b, c});
    const QJsonArray children = group.exportInstancesToJsonArray(true);
    ASSERT_EQ(children.size(), 3);
    // Creation order, with compact z values that keep the stacking order.
    const QStringList uuids = {children[0].toObject()["uuid"].toString(), children[1].toObject()["uuid"].toString(),
                               children[2].toObject()["uuid"].toString()};
    EXPECT_EQ(uuids, QStringList({"a", "b", "c"}));
    EXPECT_DOUBLE_EQ(children[0].toObject()["z"].toDouble(), 0.01);
    EXPECT_DOUBLE_EQ(children[1].toObject()["z"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(children[2].toObject()["z"].toDouble(), 0.02);
    EXPECT_EQ(group.exportToJsonObject(true)["children"].toArray().size(), 3);
    EXPECT_FALSE(group.exportToJsonObject(false).contains("children"));

    Group single("s", true);
    single.addInstance(leaf("only", QRectF(0, 0, 1, 1), 5));
    EXPECT_EQ(single.exportInstancesToJsonArray(true)[0].toObject()["z"].toDouble(), 5);

    // Reading: the base keys, with the errors they can give.
    Leaf read("r");
    read.setcanBeLocked(true);
    QList<JsonDocumentError> errors;
    read.initFromJsonObject(QJsonObject{{"uuid", "other"}, {"name", 5}, {"x", 1}, {"y", 2}, {"z", "top"},
                                        {"width", 30}, {"locked", true}},
                            &errors, "systemViews[0].children[2]");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].message(), "systemViews[0].children[2].name must be a string");
    EXPECT_EQ(read.uuid(), "r"); // a uuid is kept once set
    EXPECT_EQ(read.name(), "");
    EXPECT_EQ(read.geometry(), QRectF(1, 2, 30, 0));
    EXPECT_TRUE(std::isnan(read.z()));
    EXPECT_TRUE(read.locked());

    Leaf roundTrip("t");
    roundTrip.setcanBeLocked(true);
    roundTrip.initFromJsonObject(read.exportToJsonObject(true), nullptr, QString());
    EXPECT_EQ(roundTrip.exportToJsonObject(true).value("width"), read.exportToJsonObject(true).value("width"));
    EXPECT_TRUE(roundTrip.locked());

    Leaf unlockable("u");
    unlockable.initFromJsonObject(QJsonObject{{"locked", true}}, nullptr, QString());
    EXPECT_FALSE(unlockable.locked());
}

TEST(SystemViewInstances, CoordinateMappings)
{
    Group root("root", true);
    auto* scaled = new ScaledGroup("scaled");
    auto* plain = new Group("plain");
    auto* item = leaf("item", QRectF(4, 6, 10, 10));
    scaled->setposition(100, 200);
    plain->setposition(20, 40);
    root.addInstance(scaled);
    scaled->addInstance(plain);
    plain->addInstance(item);
    // The root's content is the system here (a plain group at (NaN, NaN) maps by (0, 0)).
    const QPointF system = item->mapToSystem(1, 1);
    // item (1,1) -> plain content (5,7) -> scaled content (25,47) -> scaled own (22.5,33.5) -> (122.5,233.5)
    EXPECT_EQ(system, QPointF(122.5, 233.5));
    EXPECT_EQ(item->mapFromSystem(system), QPointF(1, 1));
    EXPECT_EQ(item->mapFromSystemToParentContent(system), QPointF(5, 7));
    EXPECT_EQ(item->mapToSystem(QRectF(0, 0, 2, 2)), QRectF(122, 233, 1, 1));
    EXPECT_EQ(item->mapToAncestorContent(scaled, QPointF(1, 1)), QPointF(25, 47));
    EXPECT_EQ(item->mapFromParentContentToAncestorContent(plain, QPointF(1, 1)), QPointF(1, 1));

    Group stranger("stranger");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not an ancestor of instance"));
    EXPECT_EQ(item->mapToAncestorContent(&stranger, QPointF(1, 1)), system);
    EXPECT_EQ(scaled->mapFromContentToSystem(QPointF(0, 0)), QPointF(110, 210));
    EXPECT_EQ(scaled->mapFromSystemToContent(QPointF(110, 210)), QPointF(0, 0));
}

TEST(SystemViewInstances, OverlapOfSiblings)
{
    Group group("g", true);
    auto* a = leaf("a", QRectF(0, 0, 10, 10), 1);
    auto* right = leaf("right", QRectF(30, 0, 10, 10), 1); // 20 apart: the margins of 11 meet
    auto* below = leaf("below", QRectF(0, 11, 10, 10), 1);  // no vertical margin
    auto* lower = leaf("lower", QRectF(0, 0, 10, 10), 0);   // a lower z never counts
    group.addInstances({a, below, lower});
    EXPECT_FALSE(a->isOverlappedBySiblings());
    group.addInstance(right);
    EXPECT_TRUE(a->isOverlappedBySiblings());
    EXPECT_FALSE(Leaf("alone").isOverlappedBySiblings());
}

// A new child of 100 x 50 wanted at (0, 0): wherever its place is, it covers no other child; it
// lies in the area given when the area has room, else as near to it as the other children allow.
TEST(SystemViewInstances, FreePositionForANewChild)
{
    const QSizeF size(100, 50);
    const QPointF wanted(0, 0);
    struct Case
    {
        const char* name;
        QList<QRectF> children;
        QRectF area;
        bool insideArea;
        QPointF expected; // (NaN: any clear place)
    };
    const QRectF onWanted(0, 0, 100, 50);
    // Boxes of 100 x 50 covering the area from -200, -200 to 400, 300 on a grid.
    QList<QRectF> grid;
    for (double x = -200; x < 400; x += 120)
        for (double y = -200; y < 300; y += 70)
            grid << QRectF(x, y, 100, 50);
    const Case cases[] = {
        {"nothing else", {}, QRectF(-500, -500, 1000, 1000), true, wanted},
        {"the wanted place clear", {QRectF(300, 300, 50, 50)}, QRectF(-500, -500, 1000, 1000), true, wanted},
        {"room in the area", {onWanted}, QRectF(-500, -500, 1000, 1000), true, QPointF(NaN, NaN)},
        {"the area covered by one box", {QRectF(-300, -300, 600, 600)}, QRectF(-200, -200, 400, 400), false,
         QPointF(NaN, NaN)},
        {"the area covered by a grid of boxes", grid, QRectF(-200, -200, 600, 500), false, QPointF(NaN, NaN)},
        {"an area smaller than the child", {onWanted}, QRectF(0, 0, 40, 20), false, QPointF(NaN, NaN)},
        {"no area", {onWanted, QRectF(-50, -30, 200, 100)}, QRectF(), false, QPointF(NaN, NaN)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Group group("g", true);
        for (qsizetype i = 0; i < c.children.size(); ++i)
            group.addInstance(leaf(QStringLiteral("child%1").arg(i), c.children.at(i), double(i)));
        auto* placed = leaf("placed", QRectF(wanted, size));
        group.addInstance(placed);
        const QPointF found = group.freePositionFor(size, wanted, c.area, placed);
        const QRectF rect(found, size);
        ASSERT_TRUE(std::isfinite(found.x()) && std::isfinite(found.y()));
        for (const QRectF& other : c.children)
            EXPECT_FALSE(rect.intersects(other)) << "placed at " << found.x() << ", " << found.y();
        if (c.insideArea) {
            EXPECT_TRUE(c.area.contains(rect)) << "placed at " << found.x() << ", " << found.y();
        }
        if (!std::isnan(c.expected.x())) {
            EXPECT_EQ(found, c.expected);
        }
        // Near what is taken, not sent far away.
        QRectF taken = c.area.isEmpty() ? QRectF(wanted, size) : c.area;
        for (const QRectF& other : c.children)
            taken |= other;
        EXPECT_LT(QLineF(found, wanted).length(), 2 * std::max(taken.width(), taken.height()) + 200)
            << "placed at " << found.x() << ", " << found.y();
    }
    // A wanted point that is not a number comes back as it is.
    Group group("g", true);
    group.addInstance(leaf("a", onWanted, 1));
    EXPECT_TRUE(std::isnan(group.freePositionFor(size, QPointF(NaN, 0), QRectF(0, 0, 500, 500)).x()));
}

// A new child of 100 x 50 in an area of 400 x 295 (a tenth of its smaller side, 29.5, is kept free
// along its edges when there is room): it lies whole inside the area, clear of the other children
// by 20, or has no place there.
TEST(SystemViewInstances, ClearPositionInsideAnArea)
{
    const QSizeF size(100, 50);
    struct Case
    {
        const char* name;
        QList<QRectF> children;
        QPointF wanted;
        bool found;
        QPointF expected; // (NaN: any clear place inside)
        QRectF area = QRectF(0, 0, 400, 295);
    };
    const Case cases[] = {
        {"the wanted place clear and inside", {QRectF(300, 0, 50, 50)}, QPointF(150, 120), true, QPointF(150, 120)},
        {"the wanted place clear but sticking out", {}, QPointF(350, 280), true, QPointF(270.5, 215.5)},
        {"the wanted place taken", {QRectF(140, 100, 120, 90)}, QPointF(150, 120), true, QPointF(NaN, NaN)},
        // Room only in the band along the bottom edge, its last row flush with the edge.
        {"room only by the edge", {QRectF(0, 0, 400, 223)}, QPointF(150, 120), true, QPointF(NaN, 245)},
        {"no room", {QRectF(-10, -10, 420, 200), QRectF(-10, 240, 420, 60)}, QPointF(150, 120), false, {}},
        {"the area smaller than the child", {}, QPointF(0, 0), false, {}, QRectF(0, 0, 90, 300)},
        {"the wanted place not a number", {}, QPointF(NaN, 10), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Group group("g", true);
        for (qsizetype i = 0; i < c.children.size(); ++i)
            group.addInstance(leaf(QStringLiteral("child%1").arg(i), c.children.at(i), double(i)));
        auto* placed = leaf("placed", QRectF(QPointF(0, 0), size));
        group.addInstance(placed);
        const std::optional<QPointF> found = group.clearPositionInside(size, c.wanted, c.area, placed);
        ASSERT_EQ(found.has_value(), c.found);
        if (!found)
            continue;
        const QRectF rect(*found, size);
        EXPECT_TRUE(c.area.contains(rect)) << "placed at " << found->x() << ", " << found->y();
        for (const QRectF& other : c.children)
            EXPECT_FALSE(rect.intersects(other.adjusted(-20, -20, 20, 20))) << "placed at " << found->x() << ", " << found->y();
        if (!std::isnan(c.expected.x())) {
            EXPECT_EQ(found->x(), c.expected.x());
        }
        if (!std::isnan(c.expected.y())) {
            EXPECT_EQ(found->y(), c.expected.y());
        }
    }
    // An empty area has no place; freePositionFor still finds one, clear of the others, beyond a
    // full area.
    Group group("g", true);
    group.addInstance(leaf("a", QRectF(-10, -10, 420, 320), 1));
    EXPECT_FALSE(group.clearPositionInside(size, QPointF(0, 0), QRectF()).has_value());
    const QPointF beyond = group.freePositionFor(size, QPointF(150, 120), QRectF(0, 0, 400, 295));
    EXPECT_FALSE(QRectF(beyond, size).intersects(QRectF(-30, -30, 460, 360)))
        << "placed at " << beyond.x() << ", " << beyond.y();
}

TEST(SystemViewRoot, ExtentDepthAndZoom)
{
    SystemViewRootInstance root;
    EXPECT_TRUE(root.isRoot());
    EXPECT_TRUE(root.uuid().isNull());
    EXPECT_EQ(root.position(), QPointF(0, 0));
    EXPECT_EQ(root.instancesBoundingBox(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(root.instancesAndLinksBoundingBox(10), QRectF(-10, -10, 20, 20));
    EXPECT_EQ(root.maximumDepth(), 0);
    EXPECT_EQ(root.maximumZoomLevel(), 1);

    auto* single = leaf("single", QRectF(100, 50, 200, 120));
    root.addInstance(single);
    EXPECT_TRUE(single->isAtFirstLevel());
    EXPECT_EQ(root.instancesBoundingBox(), QRectF(100, 50, 200, 120));
    EXPECT_EQ(root.instancesAndLinksBoundingBox(10), QRectF(90, 40, 220, 140));
    EXPECT_EQ(root.instancesAndLinksBoundingBox(-5), QRectF(100, 50, 200, 120));
    EXPECT_EQ(root.maximumDepth(), 1);
    // The root maps nothing: its content is the system space.
    EXPECT_EQ(single->mapToSystem(1, 1), QPointF(101, 51));
    EXPECT_EQ(root.mapFromSystem(QPointF(3, 4)), QPointF(3, 4));

    // Nested scaled groups: 0.5 x 0.5 gives a zoom limit of 4; empty groups do not count.
    struct HalfScale : Group
    {
        using Group::Group;
        double contentScale() const override { return 0.5; }
    };
    auto* outer = new HalfScale("outer");
    auto* inner = new HalfScale("inner");
    root.addInstance(outer);
    EXPECT_EQ(root.maximumZoomLevel(), 1); // the outer group holds nothing
    outer->addInstance(inner);
    EXPECT_EQ(root.maximumZoomLevel(), 2); // the inner group holds nothing
    inner->addInstance(leaf("deep", QRectF(0, 0, 1, 1)));
    EXPECT_EQ(root.maximumZoomLevel(), 4);
    EXPECT_EQ(root.maximumDepth(), 3);
    // The root does not follow its children's flags.
    inner->running = true;
    Q_EMIT inner->containsRunningAgentsChanged();
    EXPECT_TRUE(outer->containsRunningAgents());
    EXPECT_FALSE(root.containsRunningAgents());

    QPointer<SystemViewBaseInstance> gone(outer);
    root.clear();
    EXPECT_TRUE(gone.isNull());
    EXPECT_FALSE(root.hasInstances());
}

namespace {
SystemViewBaseLeafInstance* scalableLeaf(const QString& uuid)
{
    auto* instance = new SystemViewBaseLeafInstance(uuid);
    instance->setposition(0, 0);
    instance->setsize(100, 50);
    instance->setcornerResizingPreservesAspectRatio(true);
    return instance;
}
} // namespace

TEST(SystemViewLeaves, ContentScaleAndItsBounds)
{
    SystemViewBaseLeafInstance instance("leaf");
    EXPECT_EQ(instance.contentScale(), 1);
    EXPECT_EQ(instance.minimumContentScale(), 1);
    EXPECT_TRUE(std::isnan(instance.maximumContentScale()));
    instance.setcontentScale(0.5);
    EXPECT_EQ(instance.contentScale(), 1); // the minimum holds it
    instance.setminimumContentScale(0.2);
    instance.setcontentScale(0.001);
    EXPECT_EQ(instance.contentScale(), 0.2);
    instance.setcontentScale(std::nan(""));
    EXPECT_EQ(instance.contentScale(), 1);
    instance.setminimumContentScale(0);
    EXPECT_EQ(instance.minimumContentScale(), 0.01);
    QSignalSpy scale(&instance, &SystemViewBaseInstance::contentScaleChanged);
    instance.setmaximumContentScale(0.5); // lowers the current scale
    EXPECT_EQ(instance.contentScale(), 0.5);
    EXPECT_EQ(scale.count(), 1);
    instance.setminimumContentScale(3); // not above the maximum
    EXPECT_EQ(instance.minimumContentScale(), 0.5);
    EXPECT_EQ(instance._getValidContentScale(7), 0.5);

    // Restoring: geometry and scale; a scale alone is no geometry change.
    instance.setposition(0, 0);
    EXPECT_FALSE(instance._restoreSystemViewData(instance.geometry(), std::nan(""), 0.5));
    EXPECT_TRUE(instance._restoreSystemViewData(QRectF(1, 1, 2, 2), 4, std::nan("")));
    EXPECT_EQ(instance.z(), 4);
}

TEST(SystemViewLeaves, CornerDragsScaleTheContent)
{
    struct Case
    {
        QQuickItem::TransformOrigin origin;
        QRectF asked;
        QRectF expected;
        double expectedScale;
    };
    const Case cases[] = {
        {QQuickItem::BottomRight, QRectF(0, 0, 300, 100), QRectF(0, 0, 200, 100), 2},
        {QQuickItem::TopLeft, QRectF(0, 0, 300, 100), QRectF(100, 0, 200, 100), 2},
        {QQuickItem::TopRight, QRectF(0, 0, 100, 100), QRectF(0, 50, 100, 50), 1},
        {QQuickItem::Right, QRectF(0, 0, 300, 100), QRectF(0, 0, 300, 100), 1}, // an edge: no scaling
    };
    for (const Case& c : cases) {
        std::unique_ptr<SystemViewBaseLeafInstance> instance(scalableLeaf("leaf"));
        instance->startResize(c.origin);
        instance->resize(c.origin, c.asked.x(), c.asked.y(), c.asked.width(), c.asked.height());
        instance->finishResize(c.origin);
        EXPECT_EQ(instance->geometry(), c.expected) << c.origin;
        EXPECT_EQ(instance->contentScale(), c.expectedScale) << c.origin;
    }

    // The maximum content scale bounds the size during the gesture; the bounds come back after.
    std::unique_ptr<SystemViewBaseLeafInstance> bounded(scalableLeaf("bounded"));
    bounded->setmaximumContentScale(2);
    bounded->setmaximumSize(1000, 1000);
    bounded->startResize(QQuickItem::BottomRight);
    EXPECT_EQ(bounded->maximumSize(), QSizeF(200, 100));
    bounded->finishResize(QQuickItem::BottomRight);
    EXPECT_EQ(bounded->maximumSize(), QSizeF(1000, 1000));

    // Without a height there is no ratio to keep: the drag sets the asked rectangle.
    SystemViewBaseLeafInstance flat("flat");
    flat.setcornerResizingPreservesAspectRatio(true);
    flat.setsize(100, 0);
    flat.startResize(QQuickItem::BottomRight);
    flat.resize(QQuickItem::BottomRight, 0, 0, 50, 20);
    flat.finishResize(QQuickItem::BottomRight);
    EXPECT_EQ(flat.size(), QSizeF(50, 20));

    QSignalSpy started(&flat, &SystemViewBaseInstance::geometryChangesStarted);
    QSignalSpy changed(&flat, &SystemViewBaseInstance::geometryChanged);
    flat.fitToContent();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(changed.count(), 0);
}
