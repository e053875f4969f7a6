// A view's registry of the running agents of its class instances: created, found, moved and
// forgotten by agent uuid as agents enter, change and leave the network.
#include <QtDebug>

#include "document/system/systemview.h"
#include "systemview/systemviewmanager.h"

// An agent uuid has one record in the whole view. When it is already known, its record is returned
// unchanged: the instance, peer, host, name and definition passed here are not applied to it.
RunningAgentInfo* SystemView::getOrCreateRunningAgentInfo(SystemViewClassInstance* instance, Peer* peer, Host* host,
                                                          const QString& agentUuid, const QString& agentName,
                                                          const QJsonObject& definition, bool isAttachedToArbelo)
{
    Q_ASSERT(instance && peer && host);
    if (!instance || !peer || !host)
        return nullptr;
    if (RunningAgentInfo* existing = getExistingRunningAgentInfo(agentUuid))
        return existing;
    RunningAgentInfo* info =
        instance->createRunningAgentInfo(peer, host, agentUuid, agentName, definition, isAttachedToArbelo);
    // From here on the record can be found by its uuid, which deleteRunningAgentInfo and the
    // lookups depend on.
    _registerRunningAgentInfo(instance, info);
    return info;
}

// Same path as getOrCreateRunningAgentInfo, for an agent that comes with its own class. If the
// uuid is already known, agentClass and ownsAgentClass are not used.
RunningAgentInfo* SystemView::getOrCreateConflictingRunningAgentInfo(SystemViewClassInstance* instance, Peer* peer,
                                                                     Host* host, const QString& agentUuid,
                                                                     const QString& agentName,
                                                                     const QJsonObject& definition,
                                                                     bool isAttachedToArbelo, Class* agentClass,
                                                                     bool ownsAgentClass)
{
    Q_ASSERT(instance && peer && host && agentClass);
    if (!instance || !peer || !host || !agentClass)
        return nullptr;
    if (RunningAgentInfo* existing = getExistingRunningAgentInfo(agentUuid))
        return existing;
    RunningAgentInfo* info = instance->createConflictingRunningAgentInfo(peer, host, agentUuid, agentName, definition,
                                                                         isAttachedToArbelo, agentClass,
                                                                         ownsAgentClass);
    _registerRunningAgentInfo(instance, info);
    // Runs for a newly made record alone, since a known uuid has returned above: seeing the same
    // agent again does not reopen the palette.
    SystemViewManager::instance()->openPalette(instance);
    return info;
}

// Takes in a record that was built beforehand, for instance one leaving another class instance. It
// must be unregistered first, because the uuid is checked across the whole view and not just in
// this instance.
void SystemView::addRunningAgentInfo(SystemViewClassInstance* instance, RunningAgentInfo* info)
{
    Q_ASSERT(instance && info);
    if (!instance || !info)
        return;
    if (getExistingRunningAgentInfo(info->agentUuid())) {
        qWarning() << "Agent info for UUID" << info->agentUuid()
                   << "already exists. Running agent info won't be added to agent" << instance->name();
        // The refused record is neither stored nor deleted, so it stays with the caller.
        return;
    }
    instance->addRunningAgentInfo(info);
    _registerRunningAgentInfo(instance, info);
}

// Goes from the uuid to the owning class instance, then to the record that instance holds. False
// means that one of the two was not found and nothing changed.
bool SystemView::deleteRunningAgentInfo(const QString& agentUuid)
{
    SystemViewClassInstance* instance = _classInstancesByAgentUuid.value(agentUuid);
    if (!instance)
        return false;
    RunningAgentInfo* info = instance->getRunningAgentInfo(agentUuid);
    if (!info)
        return false;
    // The registry lets go first, while the record still exists; afterwards the instance deletes
    // it. In the other order, unregistering would be handed a dangling pointer.
    _unregisterRunningAgentInfo(info);
    instance->deleteRunningAgentInfo(info);
    return true;
}

void SystemView::stopAllRunningAgentInfo()
{
    // The list is taken before the loop because each deletion unregisters a record, which would
    // disturb a walk over the registry itself.
    const QList<RunningAgentInfo*> infos = _runningAgentInfosByUuid.values();
    for (RunningAgentInfo* info : infos) {
        Q_ASSERT(info);
        // Deletion goes by uuid, so a record without one is passed over.
        if (info && !info->agentUuid().isEmpty())
            deleteRunningAgentInfo(info->agentUuid());
    }
}

RunningAgentInfo* SystemView::getExistingRunningAgentInfo(const QString& agentUuid) const
{
    // An unknown uuid gives null as well, the default value of a pointer in the lookup.
    return agentUuid.isEmpty() ? nullptr : _runningAgentInfosByUuid.value(agentUuid);
}

QList<RunningAgentInfo*> SystemView::getAllRunningAgentInfo() const
{
    return _runningAgentInfosByUuid.values();
}

// Joins the lists of the class instances one after the other, in the order of _classInstances.
// Records are not merged or sorted between instances.
QList<EncounteredAgentsOnHost*> SystemView::getAllEncounteredAgentsOnHost() const
{
    QList<EncounteredAgentsOnHost*> records;
    for (SystemViewClassInstance* instance : _classInstances.toList()) {
        if (instance)
            records.append(instance->getAllEncounteredAgentsOnHost());
    }
    return records;
}
