/*
 * Keeps the child instances and links of a group, and finds room for new children. Adding a child
 * takes it out of its former group, makes this group its parent and listens to its signals;
 * removing it undoes this and drops the links that use it. State flags climb the tree as each
 * group recomputes its own from its direct child groups, while news of a running ancestor goes
 * down. A link is held in a list, in an index searched by its ends and in a front or back list,
 * which have to stay in step. Export writes the children recursively, and placement searches a
 * grid around the wanted point.
 */
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewclassinstance.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

const QString SystemViewBaseGroupInstance::JSON_KEY_CHILDREN = QStringLiteral("children");

namespace {
// Offsets up to this size count as rounding noise in addInstancesAt and move nothing.
constexpr double GROUP_DELTA_EPSILON = 1e-12;
// Distance between two neighbouring ranks in the exported z: ranks 0, 1 and 2 give 0, 0.01 and
// 0.02.
constexpr double EXPORTED_Z_STEP = 0.01;

// Ascending z, no z (NaN) below every number: a strict order for the sorts.
bool zValueLess(double za, double zb)
{
    // NaN compares false with everything, so a plain < would make it equal to every number and
    // break the order std::sort relies on. Here NaN against 3 is true, 3 against NaN is false, and
    // NaN against NaN is false.
    if (std::isnan(zb))
        return false;
    return std::isnan(za) || za < zb;
}

bool zLess(const SystemViewBaseInstance* a, const SystemViewBaseInstance* b)
{
    return a && b && zValueLess(a->z(), b->z());
}
} // namespace

SystemViewBaseGroupInstance::SystemViewBaseGroupInstance(const QString& uuid, QObject* parent)
    : SystemViewBaseInstance(uuid, parent)
{
    // The group listens to its own signal. As the handler emits the same signal on the children, a
    // child group's handler runs in turn and the news reaches the whole subtree.
    connect(this, &SystemViewBaseInstance::hasARunningAgentAncestorChanged, this,
            &SystemViewBaseGroupInstance::_notifyAncestorIsRunningAgent);
}

SystemViewBaseGroupInstance::~SystemViewBaseGroupInstance()
{
    // Comes first, so that signals sent by children during the teardown no longer recompute the
    // flags of this group.
    _unsubscribeFromChildren();
    // Links first, while the IOs they count on still exist; then the children, QObject children
    // deleted with the group (the list models drop them).
    _deleteHeldLinks();
    _instances.clear();
}

// Destroys the links at once rather than through the event loop. With endsGoing true, the links
// are first told that their ends go too.
void SystemViewBaseGroupInstance::_deleteHeldLinks(bool endsGoing)
{
    // The lists only forget the links destroyed below (each connection ends with its link).
    _frontLinks.forgetAllItems();
    _backLinks.forgetAllItems();
    // The pointers are copied before the list forgets them, as they are still needed for the
    // deletion at the end.
    const QList<SystemViewBaseLink*> links = _links.toList();
    _links.forgetAllItems();
    _linkIndex.clear();
    if (links.isEmpty())
        return;
    // A child leaving its parent is searched for from the head of the parent's children, where
    // the instances stand before the links: the instances move behind the links first (out and
    // back in, in their order), so that each link is found near the head and a large group does
    // not cost the product of its instances and its links.
    for (SystemViewBaseInstance* instance : _detachChildInstances())
        instance->setParent(this);
    if (endsGoing) {
        // Every link is told before the first one is deleted, so no link is destroyed while
        // another still waits for the notice.
        for (SystemViewBaseLink* link : links)
            link->goWithEnds();
    }
    qDeleteAll(links);
}

// Leaves the returned instances without a parent but still listed in _instances. The caller must
// give them a parent again or take charge of them, or nobody deletes them.
QList<SystemViewBaseInstance*> SystemViewBaseGroupInstance::_detachChildInstances()
{
    // In the order of the object children: each is then found at the head of what is left.
    QList<SystemViewBaseInstance*> detached;
    if (_instances.isEmpty())
        return detached;
    detached.reserve(_instances.count());
    // A copy is walked, because setParent(nullptr) takes the object out of children() during the
    // loop.
    const QObjectList objects = children();
    for (QObject* object : objects) {
        auto* instance = qobject_cast<SystemViewBaseInstance*>(object);
        // The links are object children of the group as well; the cast and the lookup leave them
        // in place.
        if (instance && _instances.holds(instance)) {
            instance->setParent(nullptr);
            detached.append(instance);
        }
    }
    return detached;
}

void SystemViewBaseGroupInstance::_unsubscribeFromChildren()
{
    // The flag lets this run once: a second call, for example from the base destructor after a
    // derived one, returns here.
    if (_childrenUnsubscribed)
        return;
    _childrenUnsubscribed = true;
    for (SystemViewBaseInstance* child : _instances.toList())
        _unsubscribeToInstance(child);
}

// --- Children -----------------------------------------------------------------------------------

void SystemViewBaseGroupInstance::_adopt(SystemViewBaseInstance* instance)
{
    if (instance->parentGroup() == this)
        return;
    // The former group lets the instance go without deleting it, which also removes the links that
    // used it there. That call clears the first-level flag, so the flag for this group has to be
    // set afterwards.
    if (SystemViewBaseGroupInstance* previous = instance->parentGroup())
        previous->removeInstance(instance, false);
    instance->_setisAtFirstLevel(isRoot());
    instance->setParent(this);
}

// The group becomes the owner, as the instance's parent. Null or an instance already listed gives
// false and changes nothing.
bool SystemViewBaseGroupInstance::addInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    if (!instance || _instances.contains(instance))
        return false;
    _adopt(instance);
    _subscribeToInstance(instance);
    // When the row appears in the model, the instance already has its parent and its connections.
    _instances.appendRow(instance);
    return true;
}

// Adds a batch with one model insertion. True says that the list was not empty: it is also
// returned when the instances were all here already.
bool SystemViewBaseGroupInstance::addInstances(const QList<SystemViewBaseInstance*>& instances)
{
    if (instances.isEmpty())
        return false;
    QList<SystemViewBaseInstance*> sorted = instances;
    // The rows are appended from the lowest z to the highest, whatever the order of the caller's
    // list.
    std::sort(sorted.begin(), sorted.end(), zLess);
    // Read before anything is added, since it decides two things: in an empty group the instances
    // keep their z and need no lookup among the children, while in a filled one their z is reset
    // to NaN.
    const bool wasEmpty = _instances.isEmpty();
    QList<SystemViewBaseInstance*> kept;
    // Needed because _instances does not grow until the loop is over, so it cannot reveal a repeat
    // within the batch.
    QSet<SystemViewBaseInstance*> seen;
    seen.reserve(sorted.size());
    for (SystemViewBaseInstance* instance : sorted) {
        if (!instance)
            continue;
        // An instance listed twice joins once.
        if ((!wasEmpty && _instances.contains(instance)) || seen.contains(instance))
            continue;
        seen.insert(instance);
        _adopt(instance);
        if (!wasEmpty)
            instance->setz(std::numeric_limits<double>::quiet_NaN());
        _subscribeToInstance(instance);
        kept.append(instance);
    }
    _instances.appendRows(kept);
    return true;
}

bool SystemViewBaseGroupInstance::addInstanceAt(SystemViewBaseInstance* instance, const QPointF& point)
{
    if (!addInstance(instance))
        return false;
    instance->setposition(point);
    return true;
}

// Moves the batch as a block, so that the top left of its bounding box lands on the point. With a
// box starting at (10, 20) and the point (100, 50), each instance moves by (90, 30) and the
// distances between them stay.
bool SystemViewBaseGroupInstance::addInstancesAt(const QList<SystemViewBaseInstance*>& instances, const QPointF& point)
{
    if (instances.isEmpty() || !addInstances(instances))
        return false;
    const QRectF box = computeBoundingBox(instances);
    const QPointF offset = point - box.topLeft();
    if (std::abs(offset.x()) <= GROUP_DELTA_EPSILON && std::abs(offset.y()) <= GROUP_DELTA_EPSILON)
        return true;
    // (An instance not placed yet counts at 0 in the box, as its geometry reads it, and moves from
    // there with the others.)
    for (SystemViewBaseInstance* instance : instances) {
        if (!instance)
            continue;
        const QPointF moved = instance->geometry().topLeft() + offset;
        // Both coordinates are set before the single notification, which is sent when _setPosition
        // returns true.
        if (instance->_setPosition(moved.x(), moved.y()))
            instance->_notifyGeometryChanged();
    }
    return true;
}

// With deleteIt false the instance comes out without a parent, so the caller becomes responsible
// for it. With deleteIt true the pointer is dead after the call.
bool SystemViewBaseGroupInstance::removeInstance(SystemViewBaseInstance* instance, bool deleteIt)
{
    Q_ASSERT(instance);
    if (!instance || _instances.isEmpty() || !_instances.contains(instance))
        return false;
    _unsubscribeToInstance(instance);
    instance->setParent(nullptr);
    // An instance about to be deleted does not need its flag corrected; a surviving one must no
    // longer claim to be at the first level.
    if (!deleteIt && instance->isAtFirstLevel())
        instance->_setisAtFirstLevel(false);
    _instances.remove(instance);
    // Has to run before the deletion below, as the links are compared with the instance.
    _removeLinksOfInstance(instance);
    // The instance no longer signals to this group, so the flag must be recomputed by hand. It has
    // already left the list and does not count.
    _updateContainsActiveSimulation();
    if (deleteIt)
        delete instance;
    return true;
}

// Batch form of removeInstance: the links are gone through once for all the children instead of
// once per child.
void SystemViewBaseGroupInstance::_removeAllInstances(bool deleteThem)
{
    const QList<SystemViewBaseInstance*> children = _instances.toList();
    if (children.isEmpty())
        return;
    for (SystemViewBaseInstance* child : children)
        _unsubscribeToInstance(child);
    _detachChildInstances();
    // Catches children that the detaching step did not find among the group's own objects but that
    // still have a parent.
    for (SystemViewBaseInstance* child : children) {
        if (child->parent())
            child->setParent(nullptr);
        if (!deleteThem && child->isAtFirstLevel())
            child->_setisAtFirstLevel(false);
    }
    _instances.clear();
    if (!_links.isEmpty()) {
        // A set makes the test of a link's two ends quick, however many children go.
        const QSet<const SystemViewBaseInstance*> removed(children.cbegin(), children.cend());
        for (SystemViewBaseLink* link : _links.toList()) {
            if (link && (removed.contains(link->source()) || removed.contains(link->destination()))) {
                // Deletion waits for the event loop, so whoever holds the pointer during this call
                // can still use it; the list and the index drop the link right away.
                link->deleteLater();
                _links.remove(link);
                _linkIndex.remove(link);
            }
        }
    }
    _updateContainsActiveSimulation();
    if (deleteThem)
        qDeleteAll(children);
}

// Puts the instance just above the highest child and leaves the others alone: with a top z of 5
// and an increment of 1 it gets 6. An instance that is already on top keeps its z, so repeated
// calls do not push it up.
void SystemViewBaseGroupInstance::raiseInstance(SystemViewBaseInstance* instance, double increment)
{
    if (_instances.count() < 2 || !_instances.contains(instance))
        return;
    SystemViewBaseInstance* top = nullptr;
    for (SystemViewBaseInstance* child : _instances.toList()) {
        // The strict comparison keeps the first of several equals. With two children at z 2,
        // raising the second one still lifts it above the first.
        if (!top || child->z() > top->z())
            top = child;
    }
    if (top == instance)
        return;
    instance->setz(top->z() + increment);
}

void SystemViewBaseGroupInstance::moveInstanceToIndex(SystemViewBaseInstance* instance, qsizetype index)
{
    const qsizetype last = _instances.count() - 1;
    // An index outside the list means the last place: with five children, both -1 and 9 become 4.
    _instances.moveTo(instance, (index < 0 || index > last) ? last : index);
}

bool SystemViewBaseGroupInstance::hasInstance(SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance);
    return instance && _instances.contains(instance);
}

// Compares exactly, case included, and looks at direct children without going into groups. An
// empty name matches nothing, even if a child has no name.
bool SystemViewBaseGroupInstance::hasInstanceNamed(const QString& name) const
{
    if (name.isEmpty())
        return false;
    for (SystemViewBaseInstance* child : _instances.toList()) {
        if (child->name() == name)
            return true;
    }
    return false;
}

// Returns a sorted copy; the model keeps its own order. std::sort does not preserve the order of
// equals, so callers must not count on it for children that share a z.
QList<SystemViewBaseInstance*> SystemViewBaseGroupInstance::instancesByZOrder(bool descending) const
{
    QList<SystemViewBaseInstance*> sorted = _instances.toList();
    if (sorted.size() < 2)
        return sorted;
    if (descending)
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return zLess(b, a); });
    else
        std::sort(sorted.begin(), sorted.end(), zLess);
    return sorted;
}

QList<SystemViewBaseInstance*> SystemViewBaseGroupInstance::instancesByCreationOrder() const
{
    QList<SystemViewBaseInstance*> sorted = _instances.toList();
    std::sort(sorted.begin(), sorted.end(),
              [](auto* a, auto* b) { return a->creationIndex() < b->creationIndex(); });
    return sorted;
}

QRectF SystemViewBaseGroupInstance::instancesBoundingBoxInContent() const
{
    return computeBoundingBox(_instances.toList());
}

void SystemViewBaseGroupInstance::_translateInstance(SystemViewBaseInstance* child, double dx, double dy)
{
    Q_ASSERT(child);
    if (child)
        child->_translate(dx, dy);
}

// --- Mappings -----------------------------------------------------------------------------------

QPointF SystemViewBaseGroupInstance::mapFromContentToParentContent(const QPointF& point) const
{
    // Goes through the coordinates in between: from the content to the group itself, then from the
    // group to its parent's content. The functions for the way back apply the inverse steps in
    // reverse order.
    return mapToParentContent(mapFromContent(point));
}

QRectF SystemViewBaseGroupInstance::mapFromContentToParentContent(const QRectF& rect) const
{
    return mapToParentContent(mapFromContent(rect));
}

QPointF SystemViewBaseGroupInstance::mapFromParentContentToContent(const QPointF& point) const
{
    return mapToContent(mapFromParentContent(point));
}

QRectF SystemViewBaseGroupInstance::mapFromParentContentToContent(const QRectF& rect) const
{
    return mapToContent(mapFromParentContent(rect));
}

// --- Agents -------------------------------------------------------------------------------------

bool SystemViewBaseGroupInstance::hasAnAgentDescendant() const
{
    for (SystemViewBaseInstance* child : _instances.toList()) {
        // The walk ends at the first agent found and enters a group when that group is not itself
        // an agent.
        if (child->isAgent() || (child->isGroup() && child->hasAnAgentDescendant()))
            return true;
    }
    return false;
}

QList<SystemViewClassInstance*> SystemViewBaseGroupInstance::getAgentDescendants() const
{
    QList<SystemViewClassInstance*> agents;
    for (SystemViewBaseInstance* child : _instances.toList()) {
        Q_ASSERT(child);
        if (child->isAgent()) {
            // The walk stops at an agent.
            if (auto* agent = qobject_cast<SystemViewClassInstance*>(child))
                agents.append(agent);
        } else if (child->isGroup()) {
            // The cast is unchecked: it relies on isGroup() being true for nothing but classes
            // derived from SystemViewBaseGroupInstance.
            agents.append(static_cast<SystemViewBaseGroupInstance*>(child)->getAgentDescendants());
        }
    }
    return agents;
}

// Gives a mutable pointer from a const method, hence the const_cast. The result can be null when
// neither the group nor an ancestor is an agent.
SystemViewBaseGroupInstance* SystemViewBaseGroupInstance::getSelfIfAgentOrAgentAncestor() const
{
    if (isAgent())
        return const_cast<SystemViewBaseGroupInstance*>(this);
    return getAgentAncestor();
}

// Outside an agent, a group that can have children can have agents too. Inside one, agents are
// refused when the enclosing agent is a pure agent or has records of running agents.
bool SystemViewBaseGroupInstance::canHaveAgentInstances() const
{
    if (!canHaveInstances())
        return false;
    SystemViewBaseGroupInstance* agent = getAgentAncestor();
    if (!agent)
        return true;
    if (agent->isPureAgent())
        return false;
    return !agent->_hasRunningAgentsInfo();
}

// --- Flags of the subtree -----------------------------------------------------------------------

void SystemViewBaseGroupInstance::sethoveredByExternalDragNDrop(bool value)
{
    if (value == _hoveredByExternalDragNDrop)
        return;
    _hoveredByExternalDragNDrop = value;
    Q_EMIT hoveredByExternalDragNDropChanged();
}

// Plain instances carry none of these states, so groups alone are connected. Signals added here
// must also be disconnected in _unsubscribeToInstance, or a child that has left would keep
// updating this group.
void SystemViewBaseGroupInstance::_subscribeToInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance);
    if (!group)
        return;
    // Qt::UniqueConnection stops a second subscription from running the slot twice per signal. It
    // needs a member function as the slot, which is why no lambda is used.
    connect(group, &SystemViewBaseGroupInstance::containsRunningAgentsChanged, this,
            &SystemViewBaseGroupInstance::_updateContainsRunningAgents, Qt::UniqueConnection);
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(group))
        connect(classInstance, &SystemViewClassInstance::agentIsRunningChanged, this,
                &SystemViewBaseGroupInstance::_updateContainsRunningAgents, Qt::UniqueConnection);
    connect(group, &SystemViewBaseGroupInstance::containsActiveSimulationsChanged, this,
            &SystemViewBaseGroupInstance::_updateContainsActiveSimulation, Qt::UniqueConnection);
    connect(group, &SystemViewBaseInstance::simulationActiveChanged, this,
            &SystemViewBaseGroupInstance::_updateContainsActiveSimulation, Qt::UniqueConnection);
}

void SystemViewBaseGroupInstance::_unsubscribeToInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance);
    if (!group)
        return;
    disconnect(group, &SystemViewBaseGroupInstance::containsRunningAgentsChanged, this,
               &SystemViewBaseGroupInstance::_updateContainsRunningAgents);
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(group))
        disconnect(classInstance, &SystemViewClassInstance::agentIsRunningChanged, this,
                   &SystemViewBaseGroupInstance::_updateContainsRunningAgents);
    disconnect(group, &SystemViewBaseGroupInstance::containsActiveSimulationsChanged, this,
               &SystemViewBaseGroupInstance::_updateContainsActiveSimulation);
    disconnect(group, &SystemViewBaseInstance::simulationActiveChanged, this,
               &SystemViewBaseGroupInstance::_updateContainsActiveSimulation);
}

namespace {
// Whether a child group answers yes; the scan stops at the first one.
template <typename Test>
bool anyChildGroup(const QList<SystemViewBaseInstance*>& children, Test test)
{
    return std::any_of(children.cbegin(), children.cend(), [&test](SystemViewBaseInstance* child) {
        auto* group = qobject_cast<SystemViewBaseGroupInstance*>(child);
        return group && test(group);
    });
}
} // namespace

// Looks one level down, as each child group already sums up its own subtree. A change thus climbs
// one parent at a time through the signal.
void SystemViewBaseGroupInstance::_updateContainsRunningAgents()
{
    const bool value = anyChildGroup(_instances.toList(), [](SystemViewBaseGroupInstance* group) {
        return group->_hasRunningAgentsInfo() || group->containsRunningAgents();
    });
    // Ends the climb where nothing changes: with two running agents below and one of them
    // stopping, the flag stays true and the parents are not told.
    if (value == _containsRunningAgents)
        return;
    _containsRunningAgents = value;
    Q_EMIT containsRunningAgentsChanged();
}

// Works like _updateContainsRunningAgents, for simulations. It is also called directly after
// removals, when the departed child can no longer signal.
void SystemViewBaseGroupInstance::_updateContainsActiveSimulation()
{
    const bool value = anyChildGroup(_instances.toList(), [](SystemViewBaseGroupInstance* group) {
        return group->simulationActive() || group->containsActiveSimulations();
    });
    if (value == _containsActiveSimulations)
        return;
    _containsActiveSimulations = value;
    Q_EMIT containsActiveSimulationsChanged();
}

// Emits on the children's behalf; those that are groups pass it on through the connection made in
// their constructor.
void SystemViewBaseGroupInstance::_notifyAncestorIsRunningAgent()
{
    for (SystemViewBaseInstance* child : _instances.toList())
        Q_EMIT child->hasARunningAgentAncestorChanged();
}

// --- Notifications and JSON ---------------------------------------------------------------------

void SystemViewBaseGroupInstance::onAllInstancesReady()
{
    for (SystemViewBaseInstance* child : _instances.toList())
        child->onAllInstancesReady();
}

void SystemViewBaseGroupInstance::onAllLinksReady()
{
    for (SystemViewBaseInstance* child : _instances.toList())
        child->onAllLinksReady();
}

QJsonObject SystemViewBaseGroupInstance::exportToJsonObject(bool withChildren) const
{
    QJsonObject json = SystemViewBaseInstance::exportToJsonObject(withChildren);
    // The key is left out, not written as an empty array, when there are no children or none are
    // wanted.
    if (withChildren && hasInstances())
        json.insert(JSON_KEY_CHILDREN, exportInstancesToJsonArray(true));
    return json;
}

// Writes the children in creation order with their z replaced by a rank. If A is created first
// with z 7 and B next with z 3, A comes first with 0.01 and B follows with 0.
QJsonArray SystemViewBaseGroupInstance::exportInstancesToJsonArray(bool withChildren) const
{
    QJsonArray array;
    if (_instances.isEmpty())
        return array;
    // Children in a group that may not have them are reported and not written, so the result is
    // empty.
    if (!canHaveInstances()) {
        qWarning().noquote() << QStringLiteral("Something went wrong: instance named '%1' with UUID '%2' can not have "
                                               "children. It has %3 children")
                                    .arg(name(), uuid())
                                    .arg(_instances.count());
        return array;
    }
    // A single child needs no rank: its z stays as its own export wrote it.
    if (_instances.count() == 1) {
        array.append(_instances.toList().first()->exportToJsonObject(withChildren));
        return array;
    }
    // Each child's rank in the z order, looked up once per child.
    const QList<SystemViewBaseInstance*> byZ = instancesByZOrder(false);
    QHash<const SystemViewBaseInstance*, qsizetype> rankOf;
    rankOf.reserve(byZ.size());
    for (qsizetype rank = 0; rank < byZ.size(); ++rank)
        rankOf.insert(byZ.at(rank), rank);
    for (SystemViewBaseInstance* child : instancesByCreationOrder()) {
        QJsonObject json = child->exportToJsonObject(withChildren);
        // insert replaces the value the child's export may have written under this key.
        json.insert(JSON_KEY_Z, double(rankOf.value(child, 0)) * EXPORTED_Z_STEP);
        array.append(json);
    }
    return array;
}

// --- Links held by the group --------------------------------------------------------------------

namespace {
// Whether the instance is the group itself or one of its direct children.
bool groupIsSelfOrChild(const SystemViewBaseGroupInstance* group, const SystemViewBaseInstance* instance)
{
    return instance && (instance == group || instance->parentGroup() == group);
}
} // namespace

// Finds the link that joins exactly these two ends, in this direction. The group itself may be one
// end, as its own IOs can be linked to those of its children. A missing argument, or the same
// instance at both ends, gives null.
SystemViewBaseLink* SystemViewBaseGroupInstance::getLink(SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO,
                                                         SystemViewBaseInstance* destination,
                                                         SystemViewBaseIO* destinationIO) const
{
    if (!source || !sourceIO || !destination || !destinationIO || source == destination)
        return nullptr;
    if (!groupIsSelfOrChild(this, source) || !groupIsSelfOrChild(this, destination))
        return nullptr;
    // An index entry counts while _links still holds the link, so a leftover entry does not yield
    // a link that was dropped.
    return _linkIndex.find(source, sourceIO, destination, destinationIO,
                           [this](const SystemViewBaseLink* link) { return _links.holds(link); });
}

QList<SystemViewBaseLink*> SystemViewBaseGroupInstance::getLinksForInstance(SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance);
    QList<SystemViewBaseLink*> result;
    for (SystemViewBaseLink* link : _links.toList()) {
        if (link && link->useInstance(instance))
            result.append(link);
    }
    return result;
}

QList<SystemViewBaseLink*> SystemViewBaseGroupInstance::getLinksForIO(SystemViewBaseIO* io) const
{
    Q_ASSERT(io);
    QList<SystemViewBaseLink*> result;
    for (SystemViewBaseLink* link : _links.toList()) {
        if (link && link->useIO(io))
            result.append(link);
    }
    return result;
}

// Keeps links with both ends on the group or its direct children; one reaching deeper or outside
// is left out. With recursive true, the child groups add their own inner links behind.
QList<SystemViewBaseLink*> SystemViewBaseGroupInstance::getInnerLinks(bool recursive) const
{
    QList<SystemViewBaseLink*> result;
    for (SystemViewBaseLink* link : _links.toList()) {
        if (link && groupIsSelfOrChild(this, link->source()) && groupIsSelfOrChild(this, link->destination()))
            result.append(link);
    }
    if (recursive) {
        for (SystemViewBaseInstance* child : _instances.toList()) {
            if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(child))
                result.append(group->getInnerLinks(true));
        }
    }
    return result;
}

// Takes ownership whatever the outcome: a duplicate is deleted here, so the caller must not touch
// the pointer after false.
bool SystemViewBaseGroupInstance::addLink(SystemViewBaseLink* link)
{
    Q_ASSERT(link);
    if (!link)
        return false;
    SystemViewBaseInstance* source = link->source();
    SystemViewBaseInstance* destination = link->destination();
    // A link that lacks an end cannot be compared and is accepted without the duplicate check, as
    // is one from an instance to itself.
    if (source && link->sourceIO() && destination && link->destinationIO() && source != destination
        && getLink(source, link->sourceIO(), destination, link->destinationIO())) {
        qWarning() << "SystemViewBaseGroupInstance::addLink: link already exists";
        delete link;
        return false;
    }
    // The group becomes the owner, then the link enters the list, the index and the list of its
    // side. Code that removes links must keep these consistent.
    link->setParent(this);
    _links.appendRow(link);
    _linkIndex.add(link);
    (link->onFront() ? _frontLinks : _backLinks).appendRow(link);
    return true;
}

// Deletes the link immediately, so the pointer must not be used after true. A link that this group
// does not hold is left untouched.
bool SystemViewBaseGroupInstance::removeLink(SystemViewBaseLink* link)
{
    Q_ASSERT(link);
    if (!link || !_links.contains(link))
        return false;
    (link->onFront() ? _frontLinks : _backLinks).remove(link);
    _links.remove(link);
    _linkIndex.remove(link);
    // By now the group's lists and index have let go of the link, so clearing and deleting it
    // leaves no entry for it there.
    link->setParent(nullptr);
    link->clear();
    delete link;
    return true;
}

// Empties the lists at once but leaves the deletion to the event loop, so links still in use
// further up the call stack stay valid until then.
void SystemViewBaseGroupInstance::_clearLinks()
{
    _frontLinks.clear();
    _backLinks.clear();
    for (SystemViewBaseLink* link : _links.toList())
        link->deleteLater();
    _links.clear();
    _linkIndex.clear();
}

void SystemViewBaseGroupInstance::_removeLinksOfInstance(SystemViewBaseInstance* instance)
{
    // The loop runs over the list returned by toList(), which allows links to be removed from
    // _links on the way.
    for (SystemViewBaseLink* link : _links.toList()) {
        if (link && link->useInstance(instance)) {
            link->deleteLater();
            _links.remove(link);
            _linkIndex.remove(link);
        }
    }
}

namespace {

// The room a new child of a group may take among the other children: kept GAP away from each,
// searched on a grid of at most MAXIMUM_STEPS steps a side (STEP at the finest).
class FreeSpace
{
public:
    // The ignored child does not count as an obstacle, which lets a child already in the group be
    // placed anew without its present place blocking it.
    FreeSpace(const QList<SystemViewBaseInstance*>& children, const QSizeF& size, const SystemViewBaseInstance* ignored)
        : _placed(usable(size.width()), usable(size.height()))
    {
        for (SystemViewBaseInstance* child : children) {
            if (!child || child == ignored)
                continue;
            // Widening the others by GAP turns the distance rule into a plain overlap test: a
            // child from x 100 to 200 blocks 80 to 220.
            const QRectF geometry = child->geometry().normalized().adjusted(-GAP, -GAP, GAP, GAP);
            // A child whose geometry is not made of finite numbers cannot be compared and is left
            // out.
            if (finite(geometry))
                _others.append(geometry);
        }
    }

    const QSizeF& placed() const { return _placed; }
    const QList<QRectF>& others() const { return _others; }
    static bool finite(const QRectF& r)
    {
        return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
    }

    bool isClear(const QPointF& topLeft) const { return isClearOf(_others, topLeft); }

    // The clear place of `searched` nearest to `wanted`, the whole child inside it.
    std::optional<QPointF> nearestClearIn(const QRectF& searched, const QPointF& wanted) const
    {
        // The possible top left corners, not the area itself: a 100 by 50 child in a 300 by 200
        // area leaves a room of 200 by 150. The room turns negative when the child does not fit.
        const QRectF room(searched.topLeft(),
                          QSizeF(searched.width() - _placed.width(), searched.height() - _placed.height()));
        if (!finite(room) || room.width() < 0 || room.height() < 0)
            return std::nullopt;
        // Only the children that may touch a rectangle placed in the area count.
        const QRectF reach = searched.adjusted(-_placed.width(), -_placed.height(), 0, 0);
        QList<QRectF> taken;
        for (const QRectF& other : _others) {
            if (other.intersects(reach))
                taken.append(other);
        }
        // The grid gets coarser with the room, to bound the number of candidates: a room 200 wide
        // uses steps of 10, one 1600 wide uses steps of 20.
        const double step = std::max({STEP, room.width() / MAXIMUM_STEPS, room.height() / MAXIMUM_STEPS});
        // The far edges count too: a child that just fits lies flush with them.
        const int columns = int(room.width() / step) + 1 + (std::fmod(room.width(), step) > 0 ? 1 : 0);
        const int rows = int(room.height() / step) + 1 + (std::fmod(room.height(), step) > 0 ? 1 : 0);
        std::vector<std::pair<double, QPointF>> candidates;
        candidates.reserve(size_t(columns) * size_t(rows));
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                // The extra last step is clamped to the edge. In a room 205 wide with steps of 10,
                // the columns lie at 0 to 200 and the last one falls at 205 instead of 210.
                const QPointF point(std::min(room.x() + column * step, room.right()),
                                    std::min(room.y() + row * step, room.bottom()));
                const QPointF offset = point - wanted;
                // The squared distance sorts like the distance itself and spares the square root.
                candidates.emplace_back(QPointF::dotProduct(offset, offset), point);
            }
        }
        // Being stable, the sort keeps the order of creation between equally near points: the
        // column further left wins, then the higher row.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
        for (const auto& candidate : candidates) {
            if (isClearOf(taken, candidate.second))
                return candidate.second;
        }
        return std::nullopt;
    }

private:
    static constexpr double GAP = 20;
    static constexpr double STEP = 10;
    static constexpr int MAXIMUM_STEPS = 80;

    // NaN, infinite, zero and negative sizes become 1, so the search still works with a real
    // rectangle.
    static double usable(double value) { return std::isfinite(value) && value > 0 ? value : 1.0; }
    bool isClearOf(const QList<QRectF>& taken, const QPointF& topLeft) const
    {
        const QRectF rect(topLeft, _placed);
        // Rectangles that merely touch do not intersect in Qt, so a distance of exactly GAP is
        // accepted.
        return std::none_of(taken.cbegin(), taken.cend(), [&](const QRectF& other) { return other.intersects(rect); });
    }

    QSizeF _placed;
    QList<QRectF> _others;
};

// The area as a usable rectangle (null when it is empty or not made of numbers).
QRectF usableArea(const QRectF& area)
{
    // Normalizing turns a rectangle with negative sizes the right way round before it is judged.
    const QRectF bound = area.normalized();
    return FreeSpace::finite(bound) && !bound.isEmpty() ? bound : QRectF();
}

// Tries three things in turn: the wanted place, the nearest clear place away from the edges, then
// the nearest one in the full area. In an area of 400 by 300 the margin is 30, so the second try
// searches 340 by 240. A child too big for that still gets the third.
std::optional<QPointF> clearPlaceInside(const FreeSpace& space, const QPointF& wanted, const QRectF& area)
{
    // The share of the area's smaller side left free along its edges when there is room.
    constexpr double EDGE_MARGIN = 0.1;
    const QRectF bound = usableArea(area);
    const QSizeF& placed = space.placed();
    if (!std::isfinite(wanted.x()) || !std::isfinite(wanted.y()) || bound.isEmpty()
        || placed.width() > bound.width() || placed.height() > bound.height())
        return std::nullopt;
    // A good wanted place is returned exactly, without being moved onto the grid, even if it lies
    // within the edge margin.
    if (space.isClear(wanted) && bound.contains(QRectF(wanted, placed)))
        return wanted;
    const double margin = EDGE_MARGIN * std::min(bound.width(), bound.height());
    if (const std::optional<QPointF> found = space.nearestClearIn(bound.adjusted(margin, margin, -margin, -margin), wanted))
        return found;
    return space.nearestClearIn(bound, wanted);
}

} // namespace

// The strict variant: nothing is returned when the area has no clear place, and the search does
// not go outside it. freePositionFor is the one that goes on looking.
std::optional<QPointF> SystemViewBaseGroupInstance::clearPositionInside(const QSizeF& size, const QPointF& wanted,
                                                                        const QRectF& area,
                                                                        const SystemViewBaseInstance* ignored) const
{
    return clearPlaceInside(FreeSpace(instances(), size, ignored), wanted, area);
}

// Gives a point in every case, going from the nearest choice to the last resort: inside the area,
// around it, then right of the other children.
QPointF SystemViewBaseGroupInstance::freePositionFor(const QSizeF& size, const QPointF& wanted, const QRectF& area,
                                                     const SystemViewBaseInstance* ignored) const
{
    // How many times the searched area grows around the given one before the new child goes
    // beside all the others.
    constexpr int GROWTHS = 4;
    // Distances to such a point could not be ordered, so it is handed back as it came.
    if (!std::isfinite(wanted.x()) || !std::isfinite(wanted.y()))
        return wanted;
    const FreeSpace space(instances(), size, ignored);
    const QRectF bound = usableArea(area);
    const QSizeF& placed = space.placed();
    const bool fitsInBound = !bound.isEmpty() && placed.width() <= bound.width() && placed.height() <= bound.height();
    // (Larger than the area, or without one: the wanted place when it is clear.)
    if (!fitsInBound && space.isClear(wanted))
        return wanted;
    if (const std::optional<QPointF> found = clearPlaceInside(space, wanted, bound))
        return *found;
    // When it is full (or too small, or unusable), an area grown around it each time by its own
    // size on every side, so that the place found is the nearest one outside it.
    QRectF searched = bound.isEmpty() ? QRectF(wanted, placed) : bound;
    for (int growth = 0; growth < GROWTHS; ++growth) {
        const double dx = std::max(searched.width(), placed.width());
        const double dy = std::max(searched.height(), placed.height());
        // Each pass at least triples both sides: a 400 by 300 area becomes 1200 by 900, then 3600
        // by 2700. A child larger than the area sets the growth instead.
        searched.adjust(-dx, -dy, dx, dy);
        if (const std::optional<QPointF> found = space.nearestClearIn(searched, wanted))
            return *found;
    }
    // Right of every other child, at the wanted height: nothing lies there.
    double right = wanted.x();
    // These rectangles already include GAP: a child ending at x 500 counts to 520, and the new one
    // starts there. Starting from wanted.x() keeps the result from lying left of the wanted place.
    for (const QRectF& other : space.others())
        right = std::max(right, other.right());
    return {right, wanted.y()};
}
