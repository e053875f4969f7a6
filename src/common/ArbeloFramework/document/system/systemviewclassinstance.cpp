// Class instances of a view with their IOs, services, running agents and conflicts.
#include "document/system/systemviewclassinstance.h"

#include "document/system/conflict.h"

// --- Class instances ----------------------------------------------------------------------------

SystemViewClassInstance::SystemViewClassInstance(const QString& uuid, Class* systemClass, QObject* parent)
    : SystemViewBaseGroupInstance(uuid, parent)
{
    Q_ASSERT(systemClass);
    setsystemClass(systemClass);
    _isAgent = systemClass->instanceIsAgentByDefault();
    for (IOType::Value type : {IOType::INPUT, IOType::OUTPUT}) {
        for (IO* io : systemClass->getIOs(type))
            _list(type)->appendRow(new SystemViewIO(io, this));
    }
    for (Service* service : systemClass->getServices())
        _services.appendRow(new SystemViewService(this, service, false, this));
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
    _unsubscribeFromChildren();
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

SystemViewBaseIO* SystemViewClassInstance::getIO(SystemViewIOSubType::Value subType, const QString& name,
                                                 bool fallback) const
{
    Q_UNUSED(fallback);
    if (subType == SystemViewIOSubType::INPUT)
        return getIO(IOType::INPUT, name);
    if (subType == SystemViewIOSubType::OUTPUT)
        return getIO(IOType::OUTPUT, name);
    return nullptr;
}

SystemViewService* SystemViewClassInstance::getService(const QString& name) const
{
    for (SystemViewService* service : _services.toList()) {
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
    auto* io = new SystemViewIO(classIO, this);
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
    Service* classService = _systemClass ? _systemClass->getService(name) : nullptr;
    if (getService(name) || !classService)
        return;
    auto* service = new SystemViewService(this, classService, false, this);
    if (index >= 0 && index < _services.count())
        _services.insertRow(int(index), service);
    else
        _services.appendRow(service);
}

void SystemViewClassInstance::removeService(const QString& name)
{
    if (SystemViewService* service = getService(name)) {
        _services.remove(service);
        delete service;
    }
}

void SystemViewClassInstance::setisAgent(bool value)
{
    if (value == _isAgent)
        return;
    _isAgent = value;
    Q_EMIT isAgentChanged();
    Q_EMIT isAgentToggled(!value, value);
}

void SystemViewClassInstance::addRunningAgent(RunningAgentInfo* agent)
{
    Q_ASSERT(agent);
    _runningAgents.append(agent);
    if (_systemClass)
        _systemClass->incrementRunningClassInstances();
    // The groups above recompute whether they contain running agents.
    Q_EMIT containsRunningAgentsChanged();
}

void SystemViewClassInstance::removeRunningAgent(RunningAgentInfo* agent)
{
    if (!_runningAgents.removeOne(agent))
        return;
    clearConflictsForAgent(agent->agentUuid());
    if (_systemClass)
        _systemClass->decrementRunningClassInstances();
    delete agent;
    Q_EMIT containsRunningAgentsChanged();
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
            _services.appendRow(new SystemViewService(this, divergent, true, this));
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
