// Class instances: the agents running under their name, and the hosts they were seen on.
#include <QtDebug>

#include "document/system/io.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocument.h"
#include "global/arbeloutils.h"
#include "global/networkconfiguration.h"

// --- Running agent infos ------------------------------------------------------------------------

void SystemViewClassInstance::_registerRunningAgentInfo(RunningAgentInfo* info)
{
    Q_ASSERT_X(info, "_registerRunningAgentInfo", "info");
    Q_ASSERT_X(_classObject, "_registerRunningAgentInfo", "_classObject");
    if (!info)
        return;
    _runningAgentsInfo.appendRow(info);
    if (_classObject)
        _classObject->incrementRunningClassInstances();
    _runningAgentConnections.insert(
        info, {connect(info, &RunningAgentInfo::isMutedChanged, this, &SystemViewClassInstance::_updateIsMuted),
               connect(info, &RunningAgentInfo::outputIsMutedChanged, this,
                       &SystemViewClassInstance::_updateAgentOutputIsMutedFromInstances)});
    _setIsMutedFlag(_allAgentsMuted());
    Q_EMIT canBeLaunchedChanged();
}

void SystemViewClassInstance::_fillRunningAgentInfo(RunningAgentInfo* info, const QJsonObject& definition,
                                                    bool isAttachedToArbelo)
{
    info->setisAttachedToArbelo(isAttachedToArbelo);
    info->loadDefinitionFromJson(definition);
    _registerRunningAgentInfo(info);
    Q_EMIT runningAgentInfoCreated(info);
}

RunningAgentInfo* SystemViewClassInstance::createRunningAgentInfo(Peer* peer, Host* host, const QString& agentUuid,
                                                                  const QString& agentName,
                                                                  const QJsonObject& definition,
                                                                  bool isAttachedToArbelo)
{
    auto* info = new RunningAgentInfo(peer, host, agentUuid, agentName, nullptr);
    _fillRunningAgentInfo(info, definition, isAttachedToArbelo);
    return info;
}

ConflictingRunningAgentInfo* SystemViewClassInstance::createConflictingRunningAgentInfo(
    Peer* peer, Host* host, const QString& agentUuid, const QString& agentName, const QJsonObject& definition,
    bool isAttachedToArbelo, Class* agentClass, bool ownsAgentClass)
{
    Q_ASSERT_X(agentClass, "createConflictingRunningAgentInfo", "agentClass");
    auto* info = new ConflictingRunningAgentInfo(peer, host, agentUuid, agentName, nullptr);
    info->setagentClass(agentClass);
    info->setownsAgentClass(ownsAgentClass);
    _fillRunningAgentInfo(info, definition, isAttachedToArbelo);
    Q_EMIT hasConflictingAgentsChanged();
    return info;
}

void SystemViewClassInstance::addRunningAgentInfo(RunningAgentInfo* info)
{
    Q_ASSERT_X(info, "addRunningAgentInfo", "info");
    if (!info)
        return;
    _registerRunningAgentInfo(info);
    Q_EMIT runningAgentInfoCreated(info);
}

RunningAgentInfo* SystemViewClassInstance::getRunningAgentInfo(const QString& agentUuid) const
{
    if (agentUuid.isEmpty())
        return nullptr;
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        if (info && info->agentUuid() == agentUuid)
            return info;
    }
    return nullptr;
}

void SystemViewClassInstance::deleteRunningAgentInfo(RunningAgentInfo* info)
{
    Q_ASSERT_X(_classObject, "deleteRunningAgentInfo", "_classObject");
    Q_ASSERT_X(info, "deleteRunningAgentInfo", "info");
    if (!info || !_runningAgentsInfo.contains(info))
        return;
    clearConflictsForAgent(info->agentUuid());
    for (const QMetaObject::Connection& connection : _runningAgentConnections.take(info))
        disconnect(connection);
    _runningAgentsInfo.remove(info);
    if (_classObject)
        _classObject->decrementRunningClassInstances();
    if ((_runningAgentsInfo.isEmpty() && _isMuted) || _isMuted == info->isMuted()) {
        _setIsMutedFlag(_allAgentsMuted());
        for (SystemViewIO* io : _outputs.toList()) {
            if (io)
                _updateAgentOutputIsMutedFromInstances(io->io() ? io->io()->name() : io->name());
        }
    }
    Q_EMIT runningAgentInfoRemoved(info);
    if (info->isConflictingAgentInfo())
        Q_EMIT hasConflictingAgentsChanged();
    _updateIOsAreInRunningInstance();
    delete info;
}

void SystemViewClassInstance::_updateIOsAreInRunningInstance()
{
    for (const QList<SystemViewIO*>& list :
         {_inputs.toList(), _outputs.toList(), _agentInputs.toList(), _agentOutputs.toList()}) {
        for (SystemViewIO* io : list) {
            if (io)
                _updateIOIsInRunningInstance(io);
        }
    }
}

void SystemViewClassInstance::_updateIOIsInRunningInstance(SystemViewIO* viewIO)
{
    Q_ASSERT_X(viewIO, "_updateIOIsInRunningInstance", "viewIO");
    if (!viewIO)
        return;
    if (_runningAgentsInfo.isEmpty()) {
        viewIO->setisInRunningInstance(false);
        return;
    }
    const IOType::Value type = viewIO->type() == IOType::INPUT ? IOType::INPUT : IOType::OUTPUT;
    const QString name = viewIO->name();
    bool found = false;
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        if (info && info->definition().getIO(type, name)) {
            found = true;
            break;
        }
    }
    viewIO->setisInRunningInstance(found);
}

std::optional<IOValueType::Value> SystemViewClassInstance::getRunningAgentIOValueType(IOType::Value type,
                                                                                     const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        if (!info)
            continue;
        if (IO* io = info->definition().getIO(type, name))
            return io->valueType();
    }
    return std::nullopt;
}

// --- Encountered agents per host ----------------------------------------------------------------

QString SystemViewClassInstance::_keyByIpAndHost(const QString& ipAddress, const QString& hostname)
{
    return QStringLiteral("%1-%2").arg(ipAddress, hostname);
}

EncounteredAgentsOnHost* SystemViewClassInstance::getOrCreateEncounteredAgentsOnHost(const QString& ipAddress,
                                                                                     const QString& hostname)
{
    const QString key = _keyByIpAndHost(ipAddress, hostname);
    if (EncounteredAgentsOnHost* record = _encounteredAgentsOnHostByIpAndHost.value(key))
        return record;
    auto* record = new EncounteredAgentsOnHost(ipAddress, hostname, nullptr);
    _encounteredAgentsOnHostByIpAndHost.insert(key, record);
    return record;
}

EncounteredAgentsOnHost* SystemViewClassInstance::getOrCreateEncounteredAgentsOnHost(Host* host)
{
    Q_ASSERT_X(host, "getOrCreateEncounteredAgentsOnHost", "host");
    if (!host)
        return nullptr;
    if (EncounteredAgentsOnHost* record = _encounteredAgentsOnHostByHost.value(host))
        return record;
    auto* record = new EncounteredAgentsOnHost(host, nullptr);
    _registerEncounteredAgentsOnHost(record);
    return record;
}

void SystemViewClassInstance::_registerEncounteredAgentsOnHost(EncounteredAgentsOnHost* record)
{
    Q_ASSERT_X(record && record->host(), "_registerEncounteredAgentsOnHost", "record && record->host()");
    if (!record || !record->host())
        return;
    connect(record, &EncounteredAgentsOnHost::canBeLaunchedChanged, this,
            &SystemViewClassInstance::canBeLaunchedChanged);
    _allEncounteredAgentsOnHost.appendRow(record);
    _encounteredAgentsOnHostByHost.insert(record->host(), record);
    Q_EMIT canBeLaunchedChanged();
}

EncounteredAgentsOnHost* SystemViewClassInstance::getExistingEncounteredAgentsOnHost(Host* host) const
{
    return host ? _encounteredAgentsOnHostByHost.value(host) : nullptr;
}

EncounteredAgentsOnHost* SystemViewClassInstance::getOrCreateEncounteredAgentsOnHostAttachedToArbelo()
{
    if (_encounteredAgentsOnHostAttachedToArbelo)
        return _encounteredAgentsOnHostAttachedToArbelo;
    qDebug() << "Creating new encounteredAgentsOnHost attached to arbelo";
    auto* record = new EncounteredAgentsOnHost(static_cast<Host*>(nullptr), nullptr);
    _encounteredAgentsOnHostAttachedToArbelo = record;
    record->setisAttachedToArbelo(true);
    connect(record, &EncounteredAgentsOnHost::canBeLaunchedChanged, this,
            &SystemViewClassInstance::canBeLaunchedChanged);
    _allEncounteredAgentsOnHost.appendRow(record);
    return record;
}

void SystemViewClassInstance::deleteEncounteredAgentsOnHostAttachedToArbelo()
{
    EncounteredAgentsOnHost* record = _encounteredAgentsOnHostAttachedToArbelo;
    if (!record)
        return;
    disconnect(record, nullptr, this, nullptr);
    _allEncounteredAgentsOnHost.remove(record);
    _encounteredAgentsOnHostAttachedToArbelo = nullptr;
    delete record;
    Q_EMIT canBeLaunchedChanged();
    Q_EMIT encounteredAgentsOnHostAttachedToArbeloDeleted();
}

void SystemViewClassInstance::deleteEncounteredAgentsOnHost(EncounteredAgentsOnHost* record)
{
    Q_ASSERT_X(record, "deleteEncounteredAgentsOnHost", "record");
    if (!record)
        return;
    if (record == _encounteredAgentsOnHostAttachedToArbelo) {
        deleteEncounteredAgentsOnHostAttachedToArbelo();
        return;
    }
    disconnect(record, &EncounteredAgentsOnHost::canBeLaunchedChanged, this,
               &SystemViewClassInstance::canBeLaunchedChanged);
    _allEncounteredAgentsOnHost.remove(record);
    for (auto it = _encounteredAgentsOnHostByHost.begin(); it != _encounteredAgentsOnHostByHost.end();) {
        if (it.value() == record)
            it = _encounteredAgentsOnHostByHost.erase(it);
        else
            ++it;
    }
    Q_EMIT canBeLaunchedChanged();
    delete record;
}

void SystemViewClassInstance::deleteEncounteredAgentsOnHost(Host* host)
{
    Q_ASSERT_X(host, "deleteEncounteredAgentsOnHost", "host");
    if (EncounteredAgentsOnHost* record = getExistingEncounteredAgentsOnHost(host))
        deleteEncounteredAgentsOnHost(record);
}

void SystemViewClassInstance::updateHostOfEncounteredAgentsOnHost(EncounteredAgentsOnHost* record, Host* host)
{
    Q_ASSERT_X(record && host && record->host() && record->host() != host, "updateHostOfEncounteredAgentsOnHost",
               "record && host && record->host() && record->host() != host");
    if (!record || !host || !record->host() || record->host() == host)
        return;
    _encounteredAgentsOnHostByHost.remove(record->host());
    _encounteredAgentsOnHostByHost.insert(host, record);
    record->sethost(host);
}

void SystemViewClassInstance::updateEncounteredAgentsOnHostBackrefs(SystemDocument* document)
{
    Q_ASSERT_X(document, "updateEncounteredAgentsOnHostBackrefs", "document");
    if (!document)
        return;
    const QList<EncounteredAgentsOnHost*> records = _encounteredAgentsOnHostByIpAndHost.values();
    _encounteredAgentsOnHostByIpAndHost.clear();
    for (EncounteredAgentsOnHost* record : records) {
        record->updateBackrefs(document);
        Q_ASSERT_X(record->host(), "updateEncounteredAgentsOnHostBackrefs", "record->host()");
        if (!record->host()) {
            delete record;
            continue;
        }
        _registerEncounteredAgentsOnHost(record);
    }
    updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(document);
}

void SystemViewClassInstance::updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(SystemDocument* document)
{
    Q_ASSERT_X(document, "updateEncounteredAgentsOnHostAttachedToArbeloBackrefs", "document");
    if (!document)
        return;
    Host* arbeloHost = document->getOrCreateArbeloHost();
    EncounteredAgentsOnHost* record = _encounteredAgentsOnHostAttachedToArbelo;
    if (!record || record->host() == arbeloHost)
        return;
    qDebug() << "Update host of encounteredAgentsOnHost attached to arbelo (backrefs) :"
             << QStringLiteral("%1 / %2").arg(arbeloHost->hostName(), arbeloHost->ipAddress()) << "for instance"
             << name();
    record->sethost(arbeloHost);
}

void SystemViewClassInstance::keepOnlyThisEncounteredInfo(Host* host, const QString& commandLine)
{
    const QList<Host*> hosts = _encounteredAgentsOnHostByHost.keys();
    for (Host* other : hosts) {
        if (other != host) {
            if (EncounteredAgentsOnHost* record = _encounteredAgentsOnHostByHost.value(other))
                deleteEncounteredAgentsOnHost(record);
        }
    }
    EncounteredAgentsOnHost* record = host ? _encounteredAgentsOnHostByHost.value(host) : nullptr;
    if (!record)
        return;
    for (EncounteredAgentInfo* info : record->agents()) {
        if (info && info->commandLine() != commandLine) {
            record->_unregisterEncounteredAgentInfo(info);
            info->deleteLater();
        }
    }
    if (record->agents().isEmpty())
        deleteEncounteredAgentsOnHost(record);
}

EncounteredAgentInfo* SystemViewClassInstance::createEncounteredAgentInfo(EncounteredAgentsOnHost* record,
                                                                          const QString& commandLine)
{
    Q_ASSERT_X(record, "createEncounteredAgentInfo", "record");
    Q_ASSERT_X(!commandLine.isEmpty(), "createEncounteredAgentInfo", "!commandLine.isEmpty()");
    if (!record || commandLine.isEmpty())
        return nullptr;
    auto* info = new EncounteredAgentInfo(commandLine, record->host(), QString(), nullptr);
    record->_registerEncounteredAgentInfo(commandLine, info);
    Q_EMIT encounteredAgentInfoCreated(record, info);
    return info;
}

EncounteredAgentInfo* SystemViewClassInstance::getOrCreateEncounteredAgentInfo(EncounteredAgentsOnHost* record,
                                                                               const QString& commandLine)
{
    Q_ASSERT_X(record, "getOrCreateEncounteredAgentInfo", "record");
    Q_ASSERT_X(!commandLine.isEmpty(), "getOrCreateEncounteredAgentInfo", "!commandLine.isEmpty()");
    if (!record || commandLine.isEmpty())
        return nullptr;
    if (EncounteredAgentInfo* existing = record->getExistingEncounteredAgentInfo(commandLine)) {
        qWarning() << "Command line"
                   << ArbeloUtils::maskedCommandLine(commandLine, _controller ? _controller->secretOptions() : QStringList())
                   << "already exists for host"
                   << (record->host() ? record->host()->hostName() : QStringLiteral("null"));
        return existing;
    }
    return createEncounteredAgentInfo(record, commandLine);
}

bool SystemViewClassInstance::isRunningFrom(EncounteredAgentInfo* info, const QVariant& extraQmlFlag) const
{
    Q_UNUSED(extraQmlFlag);
    return runningAgentFrom(info) != nullptr;
}

RunningAgentInfo* SystemViewClassInstance::runningAgentFrom(EncounteredAgentInfo* info) const
{
    if (!info || _runningAgentsInfo.isEmpty())
        return nullptr;
    // The line's machine: the editor's for the lines attached to it, else its record's.
    const EncounteredAgentsOnHost* record = nullptr;
    for (EncounteredAgentsOnHost* each : _allEncounteredAgentsOnHost.toList()) {
        if (each && each->agents().contains(info)) {
            record = each;
            break;
        }
    }
    if (!record)
        return nullptr;
    const bool attached = record == _encounteredAgentsOnHostAttachedToArbelo;
    const QString address = attached ? NetworkConfiguration::instance()->currentIpAddress() : record->ipAddress();
    // An agent of that line on that machine (one that the editor started from an attached line is
    // shown under its machine's record when its program is not the plug-in's own).
    for (RunningAgentInfo* running : _runningAgentsInfo.toList()) {
        if (running && ArbeloUtils::commandLinesEqual(running->commandLine(), info->commandLine())
            && ((attached && running->isAttachedToArbelo()) || running->ipAddress() == address))
            return running;
    }
    return nullptr;
}

EncounteredAgentInfo* SystemViewClassInstance::_getOrCreateEncounteredAgentInfo(EncounteredAgentsOnHost* record,
                                                                                const QString& uuid,
                                                                                const QString& commandLine)
{
    Q_ASSERT_X(record, "_getOrCreateEncounteredAgentInfo", "record");
    Q_ASSERT_X(!uuid.isEmpty() && !commandLine.isEmpty(), "_getOrCreateEncounteredAgentInfo",
               "!uuid.isEmpty() && !commandLine.isEmpty()");
    if (!record || uuid.isEmpty() || commandLine.isEmpty())
        return nullptr;
    if (EncounteredAgentInfo* existing = record->getExistingEncounteredAgentInfoFromUuid(uuid))
        return existing;
    auto* info = new EncounteredAgentInfo(commandLine, record->host(), uuid, nullptr);
    record->_registerEncounteredAgentInfo(commandLine, info);
    Q_EMIT encounteredAgentInfoCreated(record, info);
    return info;
}

// --- Launching ----------------------------------------------------------------------------------

bool SystemViewClassInstance::canBeLaunched() const
{
    if (_controller && _controller->canBeLaunched())
        return true;
    for (EncounteredAgentsOnHost* record : _allEncounteredAgentsOnHost.toList()) {
        if (record && record->canBeLaunched())
            return true;
    }
    return false;
}

void SystemViewClassInstance::startAllEncounteredAgentInfos()
{
    for (EncounteredAgentsOnHost* record : _allEncounteredAgentsOnHost.toList()) {
        if (!record)
            continue;
        for (EncounteredAgentInfo* info : record->agents()) {
            Q_ASSERT_X(info, "startAllEncounteredAgentInfos", "info");
            if (info)
                Q_EMIT startAgentRequested(info);
        }
    }
}

void SystemViewClassInstance::turnOn()
{
    if (!_isAgent) {
        qWarning() << "SystemViewClassInstance: can not turn on - it is not an agent";
        return;
    }
    if (_controller)
        _controller->turnOn();
    else
        startAllEncounteredAgentInfos();
}

void SystemViewClassInstance::turnOn(EncounteredAgentInfo* info)
{
    Q_ASSERT_X(info, "turnOn", "info");
    if (!info)
        return;
    if (!_isAgent) {
        qWarning() << "SystemViewClassInstance: can not turn on - it is not an agent";
        return;
    }
    if (_controller)
        _controller->turnOn(info);
    else
        Q_EMIT startAgentRequested(info);
}

void SystemViewClassInstance::turnOff()
{
    if (!_isAgent) {
        qWarning() << "SystemViewClassInstance: can not turn off - it is not an agent";
        return;
    }
    // A stop ends the agent's whole process: a recorder replaying the agent, or a proxy relaying
    // it, runs other agents and is not asked.
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        if (info && !info->isStandIn())
            Q_EMIT stopAgentRequested(info);
    }
}

void SystemViewClassInstance::turnOff(RunningAgentInfo* info)
{
    Q_ASSERT_X(info, "turnOff", "info");
    if (!info)
        return;
    if (!_isAgent) {
        qWarning() << "SystemViewClassInstance: can not turn off - it is not an agent";
        return;
    }
    if (info->isStandIn()) {
        qWarning().noquote() << "SystemViewClassInstance: not stopping" << info->agentName()
                             << "in the recorder or proxy that stands in for it";
        return;
    }
    Q_EMIT stopAgentRequested(info);
}
