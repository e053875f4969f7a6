#include "document/system/systemview.h"

#include "document/system/conflict.h"
#include "global/arbeloutils.h"

// --- IOs and links ------------------------------------------------------------------------------

SystemViewIO::SystemViewIO(SystemViewClassInstance* instance, IOType::Value type, const QString& name, IO* io)
    : QObject(nullptr)
    , _instance(instance)
    , _type(type)
    , _name(name)
{
    setio(io);
}

SystemViewLink::SystemViewLink(const QString& uuid, SystemViewIO* source, SystemViewIO* destination, QObject* parent)
    : QObject(parent)
    , _uuid(uuid)
    , _source(source)
    , _destination(destination)
{
}

// --- Groups -------------------------------------------------------------------------------------

SystemViewGroupInstance::SystemViewGroupInstance(const QString& uuid, QObject* parent)
    : QObject(parent)
    , _uuid(uuid)
{
}

void SystemViewGroupInstance::addChild(SystemViewGroupInstance* child)
{
    Q_ASSERT(child);
    child->setParent(this);
    _children.append(child);
}

void SystemViewGroupInstance::removeChild(SystemViewGroupInstance* child)
{
    _children.removeAll(child);
    if (child && child->parent() == this)
        child->setParent(nullptr);
}

bool SystemViewGroupInstance::containsRunningAgents() const
{
    for (SystemViewGroupInstance* child : _children) {
        if (child->hasRunningAgents() || child->containsRunningAgents())
            return true;
    }
    return false;
}

// --- Class instances ----------------------------------------------------------------------------

SystemViewClassInstanceService::SystemViewClassInstanceService(const QString& name, Service* agentOnlyService,
                                                               QObject* parent)
    : QObject(parent)
    , _name(name)
    , _agentOnlyService(agentOnlyService)
{
}

SystemViewClassInstanceService::~SystemViewClassInstanceService()
{
    delete _agentOnlyService;
}

SystemViewClassInstance::SystemViewClassInstance(const QString& uuid, Class* systemClass, QObject* parent)
    : SystemViewGroupInstance(uuid, parent)
{
    Q_ASSERT(systemClass);
    setsystemClass(systemClass);
    for (IOType::Value type : {IOType::INPUT, IOType::OUTPUT}) {
        for (IO* io : systemClass->getIOs(type))
            _list(type)->appendRow(new SystemViewIO(this, type, io->name(), io));
    }
    for (Service* service : systemClass->getServices())
        _services.appendRow(new SystemViewClassInstanceService(service->name(), nullptr));
}

SystemViewClassInstance::~SystemViewClassInstance()
{
    for (const QList<Conflict*>& conflicts : std::as_const(_conflicts))
        qDeleteAll(conflicts);
    _conflicts.clear();
    for (RunningAgentInfo* agent : std::as_const(_runningAgents)) {
        if (_systemClass)
            _systemClass->decrementRunningClassInstances();
        delete agent;
    }
    _runningAgents.clear();
    _inputs.deleteAllItems();
    _outputs.deleteAllItems();
    _services.deleteAllItems();
}

ZkCustomItemListModel<SystemViewIO>* SystemViewClassInstance::_list(IOType::Value type)
{
    return type == IOType::INPUT ? &_inputs : type == IOType::OUTPUT ? &_outputs : nullptr;
}

SystemViewIO* SystemViewClassInstance::getIO(IOType::Value type, const QString& name) const
{
    const ZkCustomItemListModel<SystemViewIO>& list = type == IOType::INPUT ? _inputs : _outputs;
    for (SystemViewIO* io : list.toList()) {
        if (io->name() == name)
            return io;
    }
    return nullptr;
}

SystemViewClassInstanceService* SystemViewClassInstance::getService(const QString& name) const
{
    for (SystemViewClassInstanceService* service : _services.toList()) {
        if (service->name() == name)
            return service;
    }
    return nullptr;
}

SystemViewIO* SystemViewClassInstance::showClassIO(IOType::Value type, const QString& name, qlonglong index)
{
    ZkCustomItemListModel<SystemViewIO>* list = _list(type);
    IO* classIO = _systemClass ? _systemClass->getIO(type, name) : nullptr;
    if (!list || !classIO)
        return nullptr;
    if (SystemViewIO* agentOnly = getIO(type, name); agentOnly && !agentOnly->io()) {
        agentOnly->setio(classIO);
        return agentOnly;
    }
    auto* io = new SystemViewIO(this, type, name, classIO);
    if (index >= 0 && index < list->count())
        list->insertRow(int(index), io);
    else
        list->appendRow(io);
    return io;
}

qlonglong SystemViewClassInstance::hideClassIO(IO* io)
{
    ZkCustomItemListModel<SystemViewIO>* list = io ? _list(io->type()) : nullptr;
    if (!list)
        return -1;
    for (SystemViewIO* instanceIO : list->toList()) {
        if (instanceIO->io() == io) {
            const qlonglong position = list->indexOf(instanceIO);
            list->remove(instanceIO);
            delete instanceIO;
            return position;
        }
    }
    return -1;
}

void SystemViewClassInstance::addService(const QString& name, qlonglong index)
{
    if (getService(name))
        return;
    auto* service = new SystemViewClassInstanceService(name, nullptr);
    if (index >= 0 && index < _services.count())
        _services.insertRow(int(index), service);
    else
        _services.appendRow(service);
}

void SystemViewClassInstance::removeService(const QString& name)
{
    if (SystemViewClassInstanceService* service = getService(name)) {
        _services.remove(service);
        delete service;
    }
}

void SystemViewClassInstance::addRunningAgent(RunningAgentInfo* agent)
{
    Q_ASSERT(agent);
    _runningAgents.append(agent);
    if (_systemClass)
        _systemClass->incrementRunningClassInstances();
}

void SystemViewClassInstance::removeRunningAgent(RunningAgentInfo* agent)
{
    if (!_runningAgents.removeOne(agent))
        return;
    clearConflictsForAgent(agent->agentUuid());
    if (_systemClass)
        _systemClass->decrementRunningClassInstances();
    delete agent;
}

void SystemViewClassInstance::registerConflicts(const QString& agentUuid, const QList<Conflict*>& conflicts)
{
    if (agentUuid.isEmpty())
        return;
    qDeleteAll(_conflicts.take(agentUuid));
    if (!conflicts.isEmpty()) {
        _conflicts.insert(agentUuid, conflicts);
        for (Conflict* conflict : conflicts) {
            auto* serviceConflict = qobject_cast<ServiceConflict*>(conflict);
            if (!serviceConflict || serviceConflict->originalService() || !serviceConflict->divergentService())
                continue;
            Service* divergent = serviceConflict->divergentService();
            if (getService(divergent->name()))
                continue;
            serviceConflict->setownsDivergentService(false);
            _services.appendRow(new SystemViewClassInstanceService(divergent->name(), divergent));
        }
    }
    Q_EMIT hasConflictsChanged();
    Q_EMIT agentsCountWithConflictsChanged();
}

void SystemViewClassInstance::clearConflictsForAgent(const QString& agentUuid)
{
    if (agentUuid.isEmpty() || !_conflicts.contains(agentUuid))
        return;
    qDeleteAll(_conflicts.take(agentUuid));
    Q_EMIT hasConflictsChanged();
    Q_EMIT agentsCountWithConflictsChanged();
}

bool SystemViewClassInstance::hasConflicts() const
{
    return !_conflicts.isEmpty();
}

int SystemViewClassInstance::agentsCountWithConflicts() const
{
    return int(_conflicts.size());
}

// --- View ---------------------------------------------------------------------------------------

SystemView::SystemView(const QString& uuid, const QString& name, QObject* parent)
    : QObject(parent)
    , _uuid(uuid)
    , _root(new SystemViewGroupInstance(ArbeloUtils::generateUUID(), this))
{
    _name = name;
}

SystemView::~SystemView()
{
    qDeleteAll(_links);
    _links.clear();
    delete _root;
}

SystemViewClassInstance* SystemView::createClassInstance(Class* systemClass, SystemViewGroupInstance* parentGroup)
{
    auto* instance = new SystemViewClassInstance(ArbeloUtils::generateUUID(), systemClass);
    (parentGroup ? parentGroup : _root)->addChild(instance);
    return instance;
}

namespace {
void collectClassInstances(SystemViewGroupInstance* group, QList<SystemViewClassInstance*>& instances)
{
    for (SystemViewGroupInstance* child : group->children()) {
        if (auto* instance = qobject_cast<SystemViewClassInstance*>(child))
            instances.append(instance);
        collectClassInstances(child, instances);
    }
}
} // namespace

SystemViewClassInstance* SystemView::getClassInstance(const QString& uuid) const
{
    QList<SystemViewClassInstance*> instances;
    collectClassInstances(_root, instances);
    for (SystemViewClassInstance* instance : instances) {
        if (instance->uuid() == uuid)
            return instance;
    }
    return nullptr;
}

SystemViewLink* SystemView::createLink(SystemViewIO* source, SystemViewIO* destination)
{
    auto* link = new SystemViewLink(ArbeloUtils::generateUUID(), source, destination, this);
    _links.append(link);
    return link;
}

SystemViewLink* SystemView::getLink(const QString& uuid) const
{
    for (SystemViewLink* link : _links) {
        if (link->uuid() == uuid)
            return link;
    }
    return nullptr;
}

void SystemView::takeLink(SystemViewLink* link)
{
    if (_links.removeOne(link))
        link->setParent(nullptr);
}

void SystemView::addLink(SystemViewLink* link)
{
    Q_ASSERT(link);
    link->setParent(this);
    _links.append(link);
}

QList<SystemViewClassInstance*> SystemView::getAllInstancesOfClass(Class* systemClass) const
{
    QList<SystemViewClassInstance*> all;
    collectClassInstances(_root, all);
    QList<SystemViewClassInstance*> instances;
    for (SystemViewClassInstance* instance : all) {
        if (instance->systemClass() == systemClass)
            instances.append(instance);
    }
    return instances;
}

QList<SystemViewLink*> SystemView::getLinksForInstanceIO(SystemViewIO* io) const
{
    QList<SystemViewLink*> links;
    for (SystemViewLink* link : _links) {
        if (link->source() == io || link->destination() == io)
            links.append(link);
    }
    return links;
}

bool SystemView::canDeleteClassInstances(const QList<SystemViewClassInstance*>& instances,
                                         CanDeleteSystemViewInstanceFlags* flags) const
{
    CanDeleteSystemViewInstanceFlags reasons;
    for (SystemViewClassInstance* instance : instances) {
        if (!instance)
            reasons |= CanDeleteSystemViewInstanceFlag::NOT_A_CLASS_GROUP_OR_TOOL_INSTANCE;
        else if (instance == _root)
            reasons |= CanDeleteSystemViewInstanceFlag::ROOT_INSTANCE;
        else {
            if (instance->hasRunningAgents())
                reasons |= CanDeleteSystemViewInstanceFlag::CLASS_INSTANCE_HAS_RUNNING_AGENTS;
            if (instance->containsRunningAgents())
                reasons |= CanDeleteSystemViewInstanceFlag::GROUP_CONTAINS_RUNNING_AGENTS;
        }
    }
    if (flags)
        *flags = reasons;
    return reasons == CanDeleteSystemViewInstanceFlags();
}
