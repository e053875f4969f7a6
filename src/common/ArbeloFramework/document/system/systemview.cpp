/*
 * Holds one system view: a tree of instances under a root group, the links between their IOs, and
 * tables that find instances, agents and running agents without walking the tree. The add methods
 * register an instance and its descendants in these tables before its group takes it. Deletion
 * goes the other way: links first, then the tables, then the removal from the parent group. The
 * agents' lists follow the isAgent flag through a signal, and the merged model of their services
 * stays out of all this until it is first filled. Loading from JSON builds a subtree from the top
 * down and returns it for the caller to add.
 */
#include "document/system/systemview.h"

#include <QDebug>
#include <QJsonArray>
#include <QScopedValueRollback>
#include <cmath>
#include <QJSEngine>
#include <QPointer>
#include <QUuid>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"

const QString SystemView::FIRSTVIEW_NAME = QStringLiteral("Main view");
// Given to a view built without a name. It must not be empty, which the constructor asserts.
const QString SystemView::OTHERVIEWS_DEFAULTNAME = QStringLiteral("System view");

namespace {
// Tool instances of a snippet (group tools are not tool instances here).
SystemViewToolInstance* viewSnippetInstance(SystemViewBaseInstance* instance, const QString& snippetUuid)
{
    // The cast gives null for class instances and for groups, and the test of the uuid comes
    // before the data is looked at, so Snippet::isReferencedByData() sees the data of snippet
    // tools alone.
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    return tool && tool->toolUuid() == ReservedAgentAndToolFamilies::SNIPPET
            && Snippet::isReferencedByData(snippetUuid, tool->data())
        ? tool
        : nullptr;
}
} // namespace

// --- Construction and naming --------------------------------------------------------------------

SystemView::SystemView(const QString& uuid, const QString& name, QObject* parent)
    : QObject(parent)
    , _uuid(uuid)
    , _name(name)
{
    // Checked in debug builds only. The name is stored as given: unlike in setname(), it does not
    // pass through cleanName() here.
    Q_ASSERT(!uuid.isEmpty() && !name.isEmpty());
    // Without this, a view that has no parent and reaches QML as the result of a method call would
    // belong to the JavaScript engine, which could collect it while C++ still holds it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // The root is a member, built before it can know its view, so it is told here, before an
    // instance can be added to it.
    _rootInstance.setsystemView(this);
    // The services go through two models: the concatenation, then the sorted one that reads it.
    // The agents' models are not joined here but in _fillAllServices(), so a view whose services
    // nobody asks for does not pay for them.
    _allServices.addSourceModel(&_emptyServices);
    _sortedServices.setSourceModel(&_allServices);
}

SystemView::SystemView(const QString& uuid, QObject* parent)
    : SystemView(uuid, OTHERVIEWS_DEFAULTNAME, parent)
{
}

// The order counts. Members are destroyed after this body, and the QObject children after the
// members, so whatever needs the tables or the root instance has to be dealt with here: links,
// then registries, then the instances themselves.
SystemView::~SystemView()
{
    // Links first, all at once: they go with their ends (the whole view goes), which they leave as
    // they are, and nobody hears of each one (no request to the running agents, no search in the
    // view's lists).
    for (SystemViewLink* link : std::as_const(_links)) {
        link->_view = nullptr;
        link->_forwarding = Forwarding::None;
        link->goWithEnds();
        // Their segments too, which the groups hold and destroy with themselves.
        for (SystemViewSubLink* segment : link->_subLinks)
            segment->goWithEnds();
    }
    // Emptied before the links are destroyed below, so that these tables hold no pointer to a
    // destroyed link in the meantime.
    _links.clear();
    _linkIndex.clear();
    _propagatingLinksByIO.clear();
    _reportedForwardingLoops.clear();
    // The view's own links (between instances of different groups), before the segments that the
    // groups hold for them.
    QList<SystemViewLink*> ownLinks;
    // Collected first and deleted afterwards: deleting a child takes it out of children(), which
    // must not change while the loop walks it.
    for (QObject* child : children()) {
        if (auto* link = qobject_cast<SystemViewLink*>(child))
            ownLinks.append(link);
    }
    // Left to the QObject destructor, these links would outlive the root instance and the IOs they
    // join.
    qDeleteAll(ownLinks);
    _instancesByUuid.clear();
    // The three signals the view follows, each on its own: cutting every connection of an instance
    // to the view would visit each of its signals. The registries only forget their instances,
    // which the root instance destroys below (each connection ends with its instance).
    for (SystemViewClassInstance* instance : _classInstances.toList())
        _disconnectClassInstance(instance);
    _classInstances.forgetAllItems();
    _agentInstances.forgetAllItems();
    _runningAgentInfosByUuid.clear();
    _classInstancesByAgentUuid.clear();
    // The models come from the agents that the next line destroys, so the concatenation lets go of
    // them while they still exist.
    _allServices.removeAllSourceModels();
    _rootInstance.clear();
}

QString SystemView::cleanName(const QString& name)
{
    return ArbeloUtils::cleanSystemViewName(name);
}

void SystemView::setname(const QString& name)
{
    // Compared after cleaning: a name that differs from the present one only by what cleaning
    // takes away changes nothing and emits nothing.
    const QString cleaned = cleanName(name);
    if (cleaned == _name)
        return;
    _name = cleaned;
    Q_EMIT nameChanged();
}

// --- Registry -----------------------------------------------------------------------------------

bool SystemView::addInstance(SystemViewBaseInstance* instance, SystemViewBaseGroupInstance* parent)
{
    // The pattern used through the whole class: a null pointer stops a debug build at the
    // assertion, while a release build takes the test below and returns quietly.
    Q_ASSERT(instance);
    if (!instance)
        return false;
    // Registered before the group takes it, so code that reacts to the group's change already
    // finds the instance by its uuid.
    _registerInstance(instance);
    return (parent ? parent : &_rootInstance)->addInstance(instance);
}

void SystemView::addInstanceAt(SystemViewBaseInstance* instance, const QPointF& position,
                               SystemViewBaseGroupInstance* parent)
{
    Q_ASSERT(instance);
    if (!instance)
        return;
    _registerInstance(instance);
    if (parent) {
        // A given group receives the position along with the instance and applies it in its own
        // way; under the root, the position is set here, once the root has accepted the instance.
        parent->addInstanceAt(instance, position);
        return;
    }
    if (_rootInstance.addInstance(instance))
        instance->setposition(position);
}

void SystemView::addInstances(const QList<SystemViewBaseInstance*>& instances, SystemViewBaseGroupInstance* parent)
{
    if (instances.isEmpty())
        return;
    _registerInstances(instances);
    (parent ? parent : &_rootInstance)->addInstances(instances);
}

void SystemView::addInstancesAt(const QList<SystemViewBaseInstance*>& instances, const QPointF& position,
                                SystemViewBaseGroupInstance* parent)
{
    if (instances.isEmpty())
        return;
    _registerInstances(instances);
    (parent ? parent : &_rootInstance)->addInstancesAt(instances, position);
}

void SystemView::_registerInstances(const QList<SystemViewBaseInstance*>& instances)
{
    // Room made once for a large batch (a document's instances); small ones grow as they come.
    if (instances.size() > 64) {
        _instancesByUuid.reserve(_instancesByUuid.size() + instances.size());
        // An upper bound for the batch itself, since it counts tools as well: for 100 instances of
        // which 60 are class instances, room is made for 100. Descendants are not counted, and the
        // list grows for them as usual.
        _classInstances.reserve(int(_classInstances.count() + instances.size()));
    }
    for (SystemViewBaseInstance* instance : instances) {
        if (instance)
            _registerInstance(instance);
    }
}

// Can be called again on a known instance: its uuid is found, so it gets no second row, connection
// or announcement. Its children are still visited, which registers those a known group has gained
// since. For a new group G holding A, the table receives G then A, and the signals go out for A
// then G.
void SystemView::_registerInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    if (!instance)
        return;
    // Read before the insertion, because it also decides on the announcement at the very end.
    const bool isNew = !_instancesByUuid.contains(instance->uuid());
    if (isNew) {
        _instancesByUuid.insert(instance->uuid(), instance);
        if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance)) {
            _classInstances.appendRow(classInstance);
            // The connection carries its instance: no search for the sender among the connections
            // of every instance of the view.
            connect(classInstance, &SystemViewClassInstance::isAgentToggled, this,
                    [this, classInstance](bool oldValue, bool newValue) {
                        _onClassInstanceIsAgentToggled(classInstance, oldValue, newValue);
                    });
            connect(classInstance, &SystemViewClassInstance::stopAgentRequested, this, &SystemView::stopAgentRequested);
            connect(classInstance, &SystemViewClassInstance::startAgentRequested, this,
                    &SystemView::startAgentRequested);
            // An instance that is already an agent when it arrives sends no toggle for it, so it
            // enters the agents' list here. Later changes come through
            // _onClassInstanceIsAgentToggled().
            if (classInstance->isAgent()) {
                _agentInstances.appendRow(classInstance);
                if (_allServicesFilled)
                    _allServices.addSourceModel(classInstance->servicesModel());
            }
        }
    }
    // Children enter the table after their group but are announced before it.
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        for (SystemViewBaseInstance* child : group->instances())
            _registerInstance(child);
    }
    if (isNew)
        Q_EMIT systemViewBaseInstanceRegistered(instance);
}

void SystemView::_disconnectClassInstance(SystemViewClassInstance* classInstance)
{
    // This signal is connected to a lambda, which can not be named when disconnecting. The null
    // slot cuts whatever ties the signal to this view; the two others name their target.
    disconnect(classInstance, &SystemViewClassInstance::isAgentToggled, this, nullptr);
    disconnect(classInstance, &SystemViewClassInstance::stopAgentRequested, this, &SystemView::stopAgentRequested);
    disconnect(classInstance, &SystemViewClassInstance::startAgentRequested, this, &SystemView::startAgentRequested);
}

// Undoes _registerInstance() for the instance and its descendants, children being announced before
// their group here too. It reads the uuid, the flags and the children, so it has to run while the
// instance is alive. When the signal goes out, the pointer is still usable but a lookup by uuid no
// longer finds the instance.
void SystemView::_unregisterInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    if (!instance)
        return;
    _instancesByUuid.remove(instance->uuid());
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance)) {
        _disconnectClassInstance(classInstance);
        // The count is updated for each info in turn: an instance with three of the view's five
        // running agents takes it to 4, 3 and then 2, with a signal at each step.
        for (RunningAgentInfo* info : classInstance->getAllRunningAgentInfo()) {
            Q_ASSERT(info);
            if (info)
                _unregisterRunningAgentInfo(info);
        }
        // Mirrors the registration: an instance that is not an agent has neither a row in the
        // agents' list nor a services model in the concatenation.
        if (classInstance->isAgent()) {
            _agentInstances.remove(classInstance);
            if (_allServicesFilled)
                _allServices.removeSourceModel(classInstance->servicesModel());
        }
        _classInstances.remove(classInstance);
    }
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        for (SystemViewBaseInstance* child : group->instances())
            _unregisterInstance(child);
    }
    Q_EMIT systemViewBaseInstanceUnregistered(instance);
}

void SystemView::_onClassInstanceIsAgentToggled(SystemViewClassInstance* instance, bool oldValue, bool newValue)
{
    if (!instance)
        return;
    // The instance must have changed its flag before it sends the signal. One that reports no
    // change, or contradicts isAgent(), is logged and dropped, which keeps an agent from being
    // listed twice or a listed one from being lost.
    if (oldValue == newValue || instance->isAgent() != newValue) {
        qWarning() << "Improper use of SystemViewClassInstance::isAgentToggled()";
        return;
    }
    if (newValue) {
        _agentInstances.appendRow(instance);
        if (_allServicesFilled)
            _allServices.addSourceModel(instance->servicesModel());
    } else {
        _agentInstances.remove(instance);
        if (_allServicesFilled)
            _allServices.removeSourceModel(instance->servicesModel());
    }
}

// Takes in the agents known so far, once. From then on, registration, unregistration and toggling
// add or remove each agent's model themselves; until then they see the flag down and leave the
// concatenation alone.
void SystemView::_fillAllServices()
{
    if (_allServicesFilled)
        return;
    _allServicesFilled = true;
    for (SystemViewClassInstance* instance : _agentInstances.toList())
        _allServices.addSourceModel(instance->servicesModel());
}

// --- Running agents -----------------------------------------------------------------------------

void SystemView::_setRunningAgentsCount()
{
    const int count = int(_runningAgentInfosByUuid.size());
    // Compared with the last count announced: an info that replaces another under the same agent
    // uuid leaves the size of the table as it was, and nothing is emitted.
    if (count == _runningAgentsCount)
        return;
    _runningAgentsCount = count;
    Q_EMIT runningAgentsCountChanged();
}

// Both tables are keyed by the agent's uuid, not the instance's: the first leads to the info, the
// second to the instance that runs the agent. They are filled and emptied together.
void SystemView::_registerRunningAgentInfo(SystemViewClassInstance* instance, RunningAgentInfo* info)
{
    Q_ASSERT(instance && info);
    if (!instance || !info)
        return;
    _runningAgentInfosByUuid.insert(info->agentUuid(), info);
    _setRunningAgentsCount();
    _classInstancesByAgentUuid.insert(info->agentUuid(), instance);
}

void SystemView::_unregisterRunningAgentInfo(RunningAgentInfo* info)
{
    Q_ASSERT(info);
    if (!info)
        return;
    _runningAgentInfosByUuid.remove(info->agentUuid());
    _setRunningAgentsCount();
    _classInstancesByAgentUuid.remove(info->agentUuid());
}

// --- Lookups ------------------------------------------------------------------------------------
// The scans are plain loops on the GUI thread: their tests only compare pointers, names and flags,
// which costs less than handing the work to the thread pool and waiting for it, and leaves the
// pool's threads to exports and file loading.

SystemViewBaseInstance* SystemView::getInstanceByUuid(const QString& uuid) const
{
    // An unknown uuid gives null as well, which callers have to expect.
    return uuid.isEmpty() ? nullptr : _instancesByUuid.value(uuid);
}

SystemViewClassInstance* SystemView::getClassInstance(const QString& uuid) const
{
    // Null too when the uuid is known but belongs to something else, such as a tool. The cast
    // accepts the null of a failed lookup.
    return qobject_cast<SystemViewClassInstance*>(getInstanceByUuid(uuid));
}

SystemViewClassInstance* SystemView::getClassInstanceFromAgentUuid(const QString& agentUuid) const
{
    // Finds an agent only while its info is registered: the uuid is that of a running agent, not
    // of an instance.
    return _classInstancesByAgentUuid.value(agentUuid);
}

SystemViewClassInstance* SystemView::getAgentByName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // Returns the first match in the order of the list. Several agents may bear the same name;
    // getAllAgentInstancesWithName() gives them all.
    for (SystemViewClassInstance* instance : _classInstances.toList()) {
        if (instance && instance->isAgent() && instance->name() == name)
            return instance;
    }
    return nullptr;
}

QList<SystemViewClassInstance*> SystemView::getAllAgentInstancesWithName(const QString& name) const
{
    QList<SystemViewClassInstance*> result;
    if (name.isEmpty())
        return result;
    for (SystemViewClassInstance* instance : _agentInstances.toList()) {
        // The list follows the flag by way of a signal, so for a moment an instance may be listed
        // and no longer be an agent. The test covers that gap.
        if (instance && instance->isAgent() && instance->name() == name)
            result.append(instance);
    }
    return result;
}

QSet<QString> SystemView::getAllAgentInstanceNames() const
{
    // A set: agents that share a name count once, and nameless ones are left out, so an empty
    // string is not among the names in use.
    QSet<QString> names;
    for (SystemViewClassInstance* instance : _agentInstances.toList()) {
        if (instance && instance->isAgent() && !instance->name().isEmpty())
            names.insert(instance->name());
    }
    return names;
}

QList<SystemViewClassInstance*> SystemView::getAllInstancesOfClass(Class* classObject) const
{
    Q_ASSERT(classObject);
    QList<SystemViewClassInstance*> result;
    for (SystemViewClassInstance* instance : _classInstances.toList()) {
        // Compared by pointer: another Class object with the same uuid or name does not match.
        // Instances that are not agents are included.
        if (instance && instance->classObject() == classObject)
            result.append(instance);
    }
    return result;
}

QList<SystemViewToolInstance*> SystemView::getAllInstancesOfTool(const QString& toolUuid) const
{
    Q_ASSERT(!toolUuid.isEmpty());
    QList<SystemViewToolInstance*> result;
    // Tools have no list of their own, so the whole table is scanned. The result follows the
    // iteration order of the table, which callers should not take for the order of creation.
    for (SystemViewBaseInstance* instance : _instancesByUuid) {
        auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
        if (tool && tool->toolUuid() == toolUuid)
            result.append(tool);
    }
    return result;
}

QList<SystemViewToolInstance*> SystemView::getAllInstancesOfSnippet(Snippet* snippet) const
{
    Q_ASSERT(snippet);
    QList<SystemViewToolInstance*> result;
    if (!snippet)
        return result;
    const QString snippetUuid = snippet->uuid();
    for (SystemViewBaseInstance* instance : _instancesByUuid) {
        if (SystemViewToolInstance* tool = viewSnippetInstance(instance, snippetUuid))
            result.append(tool);
    }
    return result;
}

bool SystemView::isSnippetUsed(Snippet* snippet) const
{
    Q_ASSERT(snippet);
    if (!snippet)
        return false;
    const QString snippetUuid = snippet->uuid();
    // Uses the same test as getAllInstancesOfSnippet(), so the two agree, but stops at the first
    // match and builds no list.
    return std::any_of(_instancesByUuid.cbegin(), _instancesByUuid.cend(),
                       [&snippetUuid](SystemViewBaseInstance* instance) {
                           return viewSnippetInstance(instance, snippetUuid) != nullptr;
                       });
}

// --- Names and uuids ----------------------------------------------------------------------------

QString SystemView::generateValidAgentName(const QString& name) const
{
    // No previous name: the agent is new, so a name already in use is refused whoever bears it.
    return generateValidAgentNameFromPreviousName(QString(), name);
}

QString SystemView::generateValidAgentNameFromPreviousName(const QString& previousName, const QString& name) const
{
    const QString cleaned = ArbeloUtils::cleanSystemViewInstanceName(name);
    if (cleaned.isEmpty()) {
        // A name from a document or a paste may hold nothing but what cleaning takes away: the
        // agent keeps its name, or a new one is named as a nameless one is.
        qWarning() << "Agent name" << name << "holds no character of a name";
        // The second call cleans and searches in its turn, so a nameless agent in a view that
        // already has an agent "instance" receives a numbered name.
        return previousName.isEmpty() ? generateValidAgentNameFromPreviousName(QString(), QStringLiteral("instance"))
                                      : previousName;
    }
    const QSet<QString> used = getAllAgentInstanceNames();
    if (used.isEmpty())
        return cleaned;
    auto [base, number] = ArbeloUtils::splitNameAndNumberSuffix(cleaned);
    QString candidate = cleaned;
    // Stops at a free name or at the agent's own, which is in the used set but is no conflict. If
    // "agent_2" splits into "agent" and 2, with "agent_2" and "agent_3" in use, a new agent tries
    // 3 and then gets "agent_4", while the agent named "agent_3" keeps its name.
    while (!(!previousName.isEmpty() && candidate == previousName) && used.contains(candidate)) {
        ++number;
        candidate = QStringLiteral("%1_%2").arg(base).arg(number);
    }
    return candidate;
}

QString SystemView::generateInstanceUUID(const QString& wishedUuid) const
{
    // A wish made of spaces counts as none. A wish already taken is not numbered as a name would
    // be, but replaced by a random uuid. Only instances registered in this view are compared, so
    // two calls with the same wish give the same answer until the first instance is registered.
    QString candidate = wishedUuid.trimmed();
    if (candidate.isEmpty())
        candidate = QUuid::createUuid().toString(QUuid::WithoutBraces);
    while (_instancesByUuid.contains(candidate))
        candidate = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return candidate;
}

// --- Deletion and conversion --------------------------------------------------------------------

bool SystemView::_canDelete(SystemViewBaseInstance* instance, CanDeleteSystemViewInstanceFlags& reasons) const
{
    Q_ASSERT(instance);
    // Reset first, so that flags left by an earlier call do not mix with these.
    reasons = {};
    // Tested before the casts: the root is a group too, and would otherwise pass as deletable
    // whenever it holds no running agent.
    if (instance == &_rootInstance) {
        reasons = CannotDeleteRoot;
        return false;
    }
    // The only kind that can give two reasons at once: its own agent runs, and agents run inside
    // it.
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance)) {
        if (classInstance->agentIsRunning())
            reasons |= CannotDeleteRunningAgent;
        if (classInstance->containsRunningAgents())
            reasons |= CannotDeleteContainsRunningAgents;
        return !reasons;
    }
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        if (group->containsRunningAgents())
            reasons = CannotDeleteContainsRunningAgents;
        return !reasons;
    }
    // Reached by what is neither a class instance nor a group. A tool that is a group has been
    // judged above, by the agents it contains.
    if (instance->isTool())
        return true;
    reasons = CannotDeleteUnsupportedKind;
    return false;
}

bool SystemView::canDeleteInstance(SystemViewBaseInstance* instance, CanDeleteSystemViewInstanceFlags* reasons) const
{
    CanDeleteSystemViewInstanceFlags found;
    const bool result = _canDelete(instance, found);
    if (reasons)
        *reasons = found;
    return result;
}

bool SystemView::canDeleteInstances(const QList<SystemViewBaseInstance*>& instances,
                                    CanDeleteSystemViewInstanceFlags* reasons) const
{
    bool result = true;
    CanDeleteSystemViewInstanceFlags all;
    // Goes through the whole list even after a refusal, so that the reasons gather those of all
    // the instances: a running agent together with the root gives CannotDeleteRunningAgent and
    // CannotDeleteRoot. An empty list can be deleted, with no reason set.
    for (SystemViewBaseInstance* instance : instances) {
        CanDeleteSystemViewInstanceFlags found;
        if (!_canDelete(instance, found)) {
            result = false;
            all |= found;
        }
    }
    if (reasons)
        *reasons = all;
    return result;
}

bool SystemView::canDeleteClassInstances(const QList<SystemViewClassInstance*>& instances,
                                         CanDeleteSystemViewInstanceFlags* reasons) const
{
    // A list of derived pointers does not convert to a list of base pointers, hence the copy.
    return canDeleteInstances(QList<SystemViewBaseInstance*>(instances.cbegin(), instances.cend()), reasons);
}

bool SystemView::canConvertInstanceIntoContainer(SystemViewBaseInstance* instance,
                                                 CanConvertSystemViewInstanceIntoContainerFlags* reasons) const
{
    Q_ASSERT(instance);
    CanConvertSystemViewInstanceIntoContainerFlags found;
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    // A chain, so a single reason is given, the first that applies. The root comes first, or it
    // would be reported as not being a class instance. An agent is refused whether it runs or not;
    // for the others, what counts is the running agents inside.
    if (instance == &_rootInstance)
        found = CannotConvertRoot;
    else if (!classInstance)
        found = CannotConvertNotAClassInstance;
    else if (classInstance->isAgent())
        found = CannotConvertAgent;
    else if (classInstance->containsRunningAgents())
        found = CannotConvertContainsRunningAgents;
    if (reasons)
        *reasons = found;
    return !found;
}

bool SystemView::deleteInstance(SystemViewBaseInstance* instance)
{
    if (!canDeleteInstance(instance)) {
        qWarning() << "Can not delete instance" << instance->uuid() << instance;
        return false;
    }
    // Checked before anything is touched. An instance in the view has a group as its QObject
    // parent; without one there is nobody to remove it from, and qFatal() ends the program.
    auto* parent = qobject_cast<SystemViewBaseGroupInstance*>(instance->parent());
    if (!parent)
        qFatal("SystemView::deleteInstance: instance is orphan or its parent is invalid");
    // Links go while both their ends still exist and are registered, those of the descendants
    // included, as the descendants leave with the instance.
    for (SystemViewLink* link : getLinksForInstanceAndDescendants(instance))
        _deleteLink(link);
    _unregisterInstance(instance);
    return parent->removeInstance(instance, true);
}

bool SystemView::deleteInstanceOfViewOnly(SystemViewBaseInstance* instance)
{
    // Put back to its previous value when the method returns, also when the deletion is refused.
    // An outer hold therefore stays in force after this one ends.
    const QScopedValueRollback held(_linkRequestsHeld, true);
    return deleteInstance(instance);
}

void SystemView::removeAgentIO(SystemViewClassInstance* instance, SystemViewIO* io)
{
    Q_ASSERT(instance && io);
    if (!instance || !io)
        return;
    // The links go before the instance drops the IO, so that none is left pointing to an IO that
    // is gone. The test spares the search for an IO without links.
    if (io->hasLinks()) {
        for (SystemViewLink* link : getLinksForInstanceIO(io))
            _deleteLink(link);
    }
    instance->removeAgentIO(io);
}

void SystemView::removeAllAgentIOs(SystemViewClassInstance* instance)
{
    Q_ASSERT(instance);
    if (!instance)
        return;
    // The sum of the two lists is a copy, which the deletions can not change under the loop. Links
    // are looked up IO by IO: gathered beforehand, one that joins an output of the instance to one
    // of its own inputs would come up twice.
    for (SystemViewIO* io : instance->agentInputs() + instance->agentOutputs()) {
        if (io && io->hasLinks()) {
            for (SystemViewLink* link : getLinksForInstanceIO(io))
                _deleteLink(link);
        }
    }
    instance->removeAllAgentIOs();
}

// --- Geometry candidates ------------------------------------------------------------------------

void SystemView::computeCandidateInstancesToUpdateGeometry(QList<SystemViewBaseInstance*>& candidates,
                                                           const QList<SystemViewBaseInstance*>& instances)
{
    if (instances.isEmpty())
        return;
    SystemViewBaseInstance* first = instances.first();
    // The first climb does without the search for known candidates, which costs a pass over the
    // list for every instance. The following ones need it, since their ancestors are often the
    // same.
    computeCandidateInstancesToUpdateGeometry(candidates, first, nullptr);
    for (qsizetype i = 1; i < instances.size(); ++i) {
        SystemViewBaseInstance* instance = instances.at(i);
        if (instance && instance != first)
            computeCandidateInstancesToUpdateGeometry(candidates, true, instance, nullptr);
    }
}

void SystemView::computeCandidateInstancesToUpdateGeometry(QList<SystemViewBaseInstance*>& candidates,
                                                           SystemViewBaseInstance* instance,
                                                           SystemViewBaseInstance* comingFrom)
{
    // Adds without looking at what the list already holds. A single climb does not meet an
    // instance twice, so a list that is empty at the start ends without duplicates.
    computeCandidateInstancesToUpdateGeometry(candidates, false, instance, comingFrom);
}

// At each level, adds the children of the group, then the group itself, so in a single climb a
// group comes after its content. With G at the first level holding H and B, and H holding A and C,
// a climb from A gives A, C, H, B, G. A second climb from C with skipKnown stops at once.
void SystemView::computeCandidateInstancesToUpdateGeometry(QList<SystemViewBaseInstance*>& candidates, bool skipKnown,
                                                           SystemViewBaseInstance* instance,
                                                           SystemViewBaseInstance* comingFrom)
{
    // Climbs from the instance to its first-level ancestor.
    while (instance) {
        if (skipKnown && candidates.contains(instance))
            return;
        if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
            for (SystemViewBaseInstance* child : group->instances()) {
                // The child the climb comes from was added one step earlier.
                if (child && child != comingFrom && !(skipKnown && candidates.contains(child)))
                    candidates.append(child);
            }
        }
        candidates.append(instance);
        // The climb ends below the root group, which is not added.
        if (instance->isAtFirstLevel())
            return;
        SystemViewBaseGroupInstance* parent = instance->parentGroup();
        // A known parent was added by a climb that went on to the first level, so its own
        // ancestors are in the list already.
        if (!parent || (skipKnown && candidates.contains(parent)))
            return;
        comingFrom = instance;
        instance = parent;
    }
}

// --- Instance creation --------------------------------------------------------------------------

QString SystemView::_chooseInstanceUUID(const QString& wishedUuid) const
{
    // A wish already taken is no failure: the instance gets another uuid, and the log gives both.
    // Whatever refers to the wished uuid still means the instance that held it first, so callers
    // must go on with the value returned here.
    const QString uuid = generateInstanceUUID(wishedUuid);
    if (!wishedUuid.isEmpty() && uuid != wishedUuid)
        qWarning() << "Instance with UUID" << wishedUuid << "already exist in SystemView" << _uuid << ". New UUID is"
                   << uuid;
    return uuid;
}

// createInstanceFromClass, createInstanceForTool and the plug-in paths: systemview_plugins.cpp

// --- Instances from JSON ------------------------------------------------------------------------

namespace {
void addInstanceJsonError(QList<JsonDocumentError>* errors, const QString& message)
{
    // The list is optional. Without it the message is dropped, and a null instance is all the
    // caller sees of the failure.
    if (errors)
        errors->append(JsonDocumentError(message));
}
} // namespace

// Null, with one message, when the instance itself can not be made. A faulty child costs only
// itself and its own descendants: its message is added and its siblings are still created. The
// errors can therefore hold entries although an instance is returned. Nothing here puts the
// returned instance into a group; that is left to the caller.
SystemViewBaseInstance* SystemView::createInstanceFromJson(SystemDocument* document, const QJsonObject& json,
                                                           QList<JsonDocumentError>* errors, const QString& path)
{
    Q_ASSERT(document);
    if (!document)
        return nullptr;
    const QString uuidPath = QStringLiteral("%1.%2").arg(path, SystemViewBaseInstance::JSON_KEY_UUID);
    const QJsonValue uuidValue = json.value(SystemViewBaseInstance::JSON_KEY_UUID);
    // A missing key gives an undefined value, a JSON null does not: the latter is reported below
    // as not being a string.
    if (uuidValue.isUndefined()) {
        addInstanceJsonError(errors, QStringLiteral("%1 is not defined. An instance must have an UUID").arg(uuidPath));
        return nullptr;
    }
    if (!uuidValue.isString()) {
        addInstanceJsonError(errors, QStringLiteral("%1 must be a string").arg(uuidPath));
        return nullptr;
    }
    const QString uuid = uuidValue.toString();
    if (uuid.isEmpty()) {
        addInstanceJsonError(errors, QStringLiteral("%1 is empty. An instance must have a non-empty UUID").arg(uuidPath));
        return nullptr;
    }

    SystemViewBaseInstance* instance = nullptr;
    const QString classKey = QStringLiteral("class");
    const QString toolKey = QStringLiteral("tool");
    // The class wins when both keys are present, and the tool is then not read.
    if (json.contains(classKey)) {
        const QString classPath = QStringLiteral("%1.%2").arg(path, classKey);
        const QJsonValue value = json.value(classKey);
        if (!value.isString()) {
            addInstanceJsonError(errors, QStringLiteral("%1 must be a string").arg(classPath));
            return nullptr;
        }
        const QString classUuid = value.toString();
        if (classUuid.isEmpty()) {
            addInstanceJsonError(errors, QStringLiteral("%1 can not be empty").arg(classPath));
            return nullptr;
        }
        // Found by uuid in the document's library, which must hold its classes before instances
        // are read.
        Class* classObject = document->library()->getClassWithUUID(classUuid);
        if (!classObject) {
            addInstanceJsonError(errors, QStringLiteral("%1 class with UUID '%2' does not exist").arg(classPath, classUuid));
            return nullptr;
        }
        // Refused before anything is created. Its children go with it, since their array is read
        // further down.
        if (!ReservedAgentAndToolFamilies::filterAcceptsAgent(classObject->package(), classObject->name())) {
            addInstanceJsonError(errors, QStringLiteral("%1 Agent with package '%2' and class '%3' has been filtered.")
                                     .arg(classPath, classObject->package(), classObject->name()));
            return nullptr;
        }
        SystemViewClassInstance* classInstance =
            createInstanceFromClass(document, classObject, false, uuid, false, QString());
        classInstance->initFromJsonObject(json, errors, path);
        // Comes after initFromJsonObject(), so that running agents present once the JSON is read
        // are counted and can be found by their uuid.
        for (RunningAgentInfo* info : classInstance->getAllRunningAgentInfo()) {
            if (info)
                _registerRunningAgentInfo(classInstance, info);
        }
        classInstance->updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(document);
        instance = classInstance;
    } else if (json.contains(toolKey)) {
        const QString toolPath = QStringLiteral("%1.%2").arg(path, toolKey);
        const QJsonValue value = json.value(toolKey);
        if (!value.isString()) {
            addInstanceJsonError(errors, QStringLiteral("%1 must be a string").arg(toolPath));
            return nullptr;
        }
        const QString toolUuid = value.toString();
        if (toolUuid.isEmpty()) {
            addInstanceJsonError(errors, QStringLiteral("%1 can not be empty").arg(toolPath));
            return nullptr;
        }
        BaseArbeloSystemViewToolPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(toolUuid);
        if (!plugin) {
            addInstanceJsonError(errors, QStringLiteral("%1 No plugin available to handle tool '%2'").arg(toolPath, toolUuid));
            return nullptr;
        }
        // Created with empty data: what the JSON says is applied by initFromJsonObject() below, as
        // for a class instance.
        instance = createInstanceFromToolPlugin(plugin, uuid, true, QJsonObject());
        if (!instance) {
            addInstanceJsonError(errors, QStringLiteral("%1 failed to create instance of tool '%2'").arg(toolPath, toolUuid));
            return nullptr;
        }
        instance->initFromJsonObject(json, errors, path);
    } else {
        addInstanceJsonError(errors,
                     QStringLiteral("%1 - unsupported instance type. '%2' or '%3' must be defined").arg(path, classKey, toolKey));
        return nullptr;
    }

    auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance);
    const QString childrenKey = SystemViewBaseGroupInstance::JSON_KEY_CHILDREN;
    // Children are optional, and the key is ignored without a message on an instance that is no
    // group. From here on, errors no longer cost the instance: it is returned, if need be without
    // children.
    if (group && json.contains(childrenKey)) {
        const QString childrenPath = QStringLiteral("%1.%2").arg(path, childrenKey);
        const QJsonValue children = json.value(childrenKey);
        if (!children.isArray()) {
            addInstanceJsonError(errors, QStringLiteral("%1 must be an array").arg(childrenPath));
        } else if (!group->canHaveInstances()) {
            // An empty array asks for nothing, so it is accepted in silence.
            if (!children.toArray().isEmpty())
                addInstanceJsonError(errors,
                             QStringLiteral("%1 Instance can not have any children. Children will be ignored").arg(childrenPath));
        } else {
            QList<SystemViewBaseInstance*> created;
            double z = 0.0;
            const QJsonArray array = children.toArray();
            for (qsizetype i = 0; i < array.size(); ++i) {
                // The index is the position in the document: after a rejected element 0, the next
                // one is still reported as [1].
                const QString elementPath = QStringLiteral("%1[%2]").arg(childrenPath).arg(i);
                if (!array.at(i).isObject()) {
                    addInstanceJsonError(errors, QStringLiteral("%1 must be an object").arg(elementPath));
                    continue;
                }
                SystemViewBaseInstance* child = createInstanceFromJson(document, array.at(i).toObject(), errors, elementPath);
                if (!child)
                    continue;
                // A child still without a z takes its rank among the children created, in steps of
                // 0.01, so later ones lie above earlier ones. If the second of three has a z of
                // its own, it keeps it, and the others get 0.00 and 0.02. A rejected element uses
                // up no step.
                if (std::isnan(child->z()))
                    child->setz(z);
                z += 0.01;
                created.append(child);
            }
            // Handed to the group in one go, and not through SystemView::addInstances(). Adding
            // the top instance to the view reaches them all, as _registerInstance() descends into
            // groups.
            if (!created.isEmpty())
                group->addInstances(created);
        }
    }
    return instance;
}
