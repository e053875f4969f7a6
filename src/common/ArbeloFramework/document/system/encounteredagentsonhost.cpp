#include "document/system/encounteredagentsonhost.h"

#include <QJSEngine>
#include <QtDebug>

#include "document/systemdocument.h"
#include "global/arbeloutils.h"

// --- EncounteredAgentInfo -----------------------------------------------------------------------

EncounteredAgentInfo::EncounteredAgentInfo(const QString& commandLine, Host* host, const QString& uuid, QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _uuid = uuid;
    _commandLine = commandLine;
    sethost(host);
    if (_uuid.isEmpty())
        _uuid = ArbeloUtils::generateUUID();
}

void EncounteredAgentInfo::sethost(Host* host)
{
    if (host == _host)
        return;
    if (_host) {
        disconnect(_host, &QObject::destroyed, this, &EncounteredAgentInfo::_onhostDestroyed);
        disconnect(_host, &QObject::destroyed, this, &EncounteredAgentInfo::_updateCanBeLaunched);
        disconnect(_host, &Host::hasLauncherChanged, this, &EncounteredAgentInfo::_updateCanBeLaunched);
    }
    _host = host;
    if (_host) {
        connect(_host, &QObject::destroyed, this, &EncounteredAgentInfo::_onhostDestroyed);
        connect(_host, &QObject::destroyed, this, &EncounteredAgentInfo::_updateCanBeLaunched);
        connect(_host, &Host::hasLauncherChanged, this, &EncounteredAgentInfo::_updateCanBeLaunched);
    }
    _updateCanBeLaunched();
    Q_EMIT hostChanged();
}

void EncounteredAgentInfo::_updateCanBeLaunched()
{
    setcanBeLaunched(_host && _host->hasLauncher() && !_commandLine.isEmpty());
}

bool EncounteredAgentInfo::isOnLocalMachine() const
{
    return _host && _host->isLocalMachine();
}

void EncounteredAgentInfo::loadDefinitionFromJson(const QJsonObject& json)
{
    _definition.loadFrom(json);
    setdefinitionJson(json);
}

// --- EncounteredAgentsOnHost --------------------------------------------------------------------

EncounteredAgentsOnHost::EncounteredAgentsOnHost(Host* host, QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    sethost(host);
}

EncounteredAgentsOnHost::EncounteredAgentsOnHost(const QString& ipAddress, const QString& hostname, QObject* parent)
    : QObject(parent)
    , _ownIpAddress(ipAddress)
    , _ownHostname(hostname)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

EncounteredAgentsOnHost::~EncounteredAgentsOnHost()
{
    disconnect(this, &EncounteredAgentsOnHost::canBeLaunchedChanged, nullptr, nullptr);
    for (EncounteredAgentInfo* agent : _agents.toList()) {
        if (agent)
            disconnect(agent, nullptr, this, nullptr);
    }
    _agents.deleteAllItems();
    _agentsByUuid.clear();
}

QString EncounteredAgentsOnHost::ipAddress() const
{
    return _host ? _host->ipAddress() : _ownIpAddress;
}

QString EncounteredAgentsOnHost::hostname() const
{
    return _host ? _host->hostName() : _ownHostname;
}

QString EncounteredAgentsOnHost::macAddress() const
{
    return _host ? _host->macAddress() : _ownMacAddress;
}

void EncounteredAgentsOnHost::setipAddress(const QString& value)
{
    if (value == _ownIpAddress)
        return;
    _ownIpAddress = value;
    Q_EMIT ipAddressChanged();
}

void EncounteredAgentsOnHost::sethostname(const QString& value)
{
    if (value == _ownHostname)
        return;
    _ownHostname = value;
    Q_EMIT hostnameChanged();
}

void EncounteredAgentsOnHost::setmacAddress(const QString& value)
{
    if (value == _ownMacAddress)
        return;
    _ownMacAddress = value;
    Q_EMIT macAddressChanged();
}

void EncounteredAgentsOnHost::sethost(Host* host)
{
    if (host == _host)
        return;
    if (_host)
        disconnect(_host, &QObject::destroyed, this, &EncounteredAgentsOnHost::_onhostDestroyed);
    for (EncounteredAgentInfo* agent : _agents.toList())
        agent->sethost(host);
    _host = host;
    if (_host)
        connect(_host, &QObject::destroyed, this, &EncounteredAgentsOnHost::_onhostDestroyed);
    Q_EMIT hostChanged();
}

void EncounteredAgentsOnHost::updateBackrefs(SystemDocument* document)
{
    Q_ASSERT(!_host && document);
    if (_host || !document)
        return;
    Host* host = document->getHost(_ownIpAddress);
    if (!host)
        host = document->createHost(_ownIpAddress, _ownHostname);
    host->setmacAddress(_ownMacAddress);
    sethost(host);
}

EncounteredAgentInfo* EncounteredAgentsOnHost::getExistingEncounteredAgentInfoFromUuid(const QString& uuid) const
{
    return uuid.isEmpty() ? nullptr : _agentsByUuid.value(uuid);
}

EncounteredAgentInfo* EncounteredAgentsOnHost::getExistingEncounteredAgentInfo(const QString& commandLine) const
{
    if (commandLine.isEmpty())
        return nullptr;
    for (EncounteredAgentInfo* agent : _agents.toList()) {
        if (agent && ArbeloUtils::commandLinesEqual(agent->commandLine(), commandLine))
            return agent;
    }
    return nullptr;
}

EncounteredAgentInfo* EncounteredAgentsOnHost::createEncounteredAgentInfo(const QString& commandLine, const QString& uuid)
{
    Q_ASSERT(!commandLine.isEmpty());
    auto* agent = new EncounteredAgentInfo(commandLine, _host, uuid, nullptr);
    _registerEncounteredAgentInfo(commandLine, agent);
    return agent;
}

void EncounteredAgentsOnHost::_registerEncounteredAgentInfo(const QString& commandLine, EncounteredAgentInfo* agent)
{
    Q_ASSERT(agent && !commandLine.isEmpty());
    if (!agent)
        return;
    connect(agent, &EncounteredAgentInfo::canBeLaunchedChanged, this, &EncounteredAgentsOnHost::_updateCanBeLaunched);
    _agents.appendRow(agent);
    _agentsByUuid.insert(agent->uuid(), agent);
    _updateCanBeLaunched();
}

void EncounteredAgentsOnHost::_unregisterEncounteredAgentInfo(EncounteredAgentInfo* agent)
{
    Q_ASSERT(agent && !agent->commandLine().isEmpty());
    if (!agent)
        return;
    disconnect(agent, &EncounteredAgentInfo::canBeLaunchedChanged, this, &EncounteredAgentsOnHost::_updateCanBeLaunched);
    _agents.remove(agent);
    if (_agentsByUuid.value(agent->uuid()) == agent)
        _agentsByUuid.remove(agent->uuid());
    _updateCanBeLaunched();
}

void EncounteredAgentsOnHost::deleteEncounteredAgentInfo(EncounteredAgentInfo* agent)
{
    Q_ASSERT(agent);
    if (!agent)
        return;
    _unregisterEncounteredAgentInfo(agent);
    agent->deleteLater();
}

void EncounteredAgentsOnHost::deleteEncounteredAgentInfo(const QString& uuid)
{
    Q_ASSERT(!uuid.isEmpty());
    EncounteredAgentInfo* agent = getExistingEncounteredAgentInfoFromUuid(uuid);
    if (!agent) {
        qWarning() << "EncounteredAgentInfo does not exist with uuid" << uuid;
        return;
    }
    deleteEncounteredAgentInfo(agent);
}

void EncounteredAgentsOnHost::updateEncounteredAgentInfoCommandLine(EncounteredAgentInfo* agent,
                                                                    const QString& commandLine)
{
    Q_ASSERT(agent && !commandLine.isEmpty());
    if (agent)
        agent->setcommandLine(commandLine);
}

void EncounteredAgentsOnHost::_updateCanBeLaunched()
{
    bool launchable = false;
    for (EncounteredAgentInfo* agent : _agents.toList()) {
        if (agent && agent->canBeLaunched()) {
            launchable = true;
            break;
        }
    }
    setcanBeLaunched(launchable);
}
