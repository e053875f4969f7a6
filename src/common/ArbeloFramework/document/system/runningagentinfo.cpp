/*
 * Keeps the live record of one agent and answers questions about its peer and host. Getters ask
 * the peer or host while one is set and otherwise use the record's own copies; the matching
 * setters write only those copies. The definition is held twice, as received JSON and as a loaded
 * object, and loadDefinitionFromJson brings both up to date. clone() fills the copies from the
 * current answers, so that a duplicate can outlast its peer and host.
 */
#include "document/system/runningagentinfo.h"

#include <QJSEngine>
#include <QtDebug>

#include "document/system/class.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

RunningAgentInfo::RunningAgentInfo(Peer* peer, Host* host, const QString& agentUuid, const QString& agentName,
                                   QObject* parent)
    : QObject(parent)
{
    Q_ASSERT(host);
    Q_ASSERT(peer);
    _agentUuid = agentUuid;
    _agentName = agentName;
    // Without this the QML engine may take over an object that has no parent and garbage collect
    // it while C++ still uses it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    sethost(host);
    setpeer(peer);
}

RunningAgentInfo::RunningAgentInfo(const QString& ipAddress, const QString& hostname, const QString& commandLine,
                                   const QString& agentName, QObject* parent)
    : QObject(parent)
    , _ownCommandLine(commandLine)
    , _ownIpAddress(ipAddress)
    , _ownHostname(hostname)
{
    _agentName = agentName;
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    setagentUuid(ArbeloUtils::generateUUID());
}

QString RunningAgentInfo::peerUuid() const
{
    return _peer ? _peer->uuid() : _ownPeerUuid;
}

QString RunningAgentInfo::commandLine() const
{
    return _peer ? _peer->commandLine() : _ownCommandLine;
}

QString RunningAgentInfo::ipAddress() const
{
    return _host ? _host->ipAddress() : _ownIpAddress;
}

QString RunningAgentInfo::hostname() const
{
    return _host ? _host->hostName() : _ownHostname;
}

QString RunningAgentInfo::macAddress() const
{
    return _host ? _host->macAddress() : _ownMacAddress;
}

namespace {
// Stores the value and notifies only on a real change, so setting the same value twice emits one
// signal.
void setOwnCopy(QString& copy, const QString& value, const std::function<void()>& notify)
{
    if (copy == value)
        return;
    copy = value;
    notify();
}
} // namespace

void RunningAgentInfo::setpeerUuid(const QString& value)
{
    setOwnCopy(_ownPeerUuid, value, [this] { Q_EMIT peerUuidChanged(); });
}

void RunningAgentInfo::setcommandLine(const QString& value)
{
    setOwnCopy(_ownCommandLine, value, [this] { Q_EMIT commandLineChanged(); });
}

void RunningAgentInfo::setipAddress(const QString& value)
{
    setOwnCopy(_ownIpAddress, value, [this] { Q_EMIT ipAddressChanged(); });
}

void RunningAgentInfo::sethostname(const QString& value)
{
    setOwnCopy(_ownHostname, value, [this] { Q_EMIT hostnameChanged(); });
}

void RunningAgentInfo::setmacAddress(const QString& value)
{
    setOwnCopy(_ownMacAddress, value, [this] { Q_EMIT macAddressChanged(); });
}

void RunningAgentInfo::loadDefinitionFromJson(const QJsonObject& json)
{
    // The object is loaded before the JSON property is set, so that a reaction to
    // definitionJsonChanged already finds the new outputs in _definition.
    _definition.loadFrom(json);
    setdefinitionJson(json);
}

void RunningAgentInfo::updateOutputIsMuted(const QString& outputName, bool isMuted)
{
    // An empty name skips the lookup; like an unknown name it ends in a warning, with no signal.
    IO* output = outputName.isEmpty() ? nullptr : _definition.getOutput(outputName);
    if (!output) {
        qWarning() << "Output" << outputName << "doesn't exist for" << _agentName << _agentUuid;
        return;
    }
    output->setisMuted(isMuted);
    Q_EMIT outputIsMutedChanged(outputName);
}

bool RunningAgentInfo::isStandIn() const
{
    return ReservedAgentAndToolFamilies::isMockAgentDefinition(_definitionJson);
}

bool RunningAgentInfo::isReplayed() const
{
    return _definitionJson.value(QStringLiteral("family")).toString() == ReservedAgentAndToolFamilies::RECORDER_MOCK_AGENT;
}

RunningAgentInfo* RunningAgentInfo::clone() const
{
    RunningAgentInfo* copy = nullptr;
    // The first constructor asserts both pointers, so a record with only one of them, or none,
    // takes the other branch.
    if (_peer && _host) {
        copy = new RunningAgentInfo(_peer, _host, _agentUuid, _agentName, nullptr);
        // The constructor leaves the own copies empty. The getters still ask the peer and host
        // here, and the setters store those answers for the time when the pointers are no longer
        // set.
        copy->setcommandLine(commandLine());
        copy->setipAddress(ipAddress());
        copy->sethostname(hostname());
        copy->setmacAddress(macAddress());
    } else {
        copy = new RunningAgentInfo(ipAddress(), hostname(), commandLine(), _agentName, nullptr);
        copy->setpeer(_peer);
        copy->sethost(_host);
    }
    copy->setpeerUuid(peerUuid());
    // Replaces the random uuid that the second constructor generates; without this line such a
    // clone would have another identity.
    copy->setagentUuid(_agentUuid);
    // The clone loads its own definition object from the JSON instead of pointing to this
    // record's.
    copy->loadDefinitionFromJson(_definitionJson);
    copy->setdefinitionFilePath(_definitionFilePath);
    copy->setmappingsJson(_mappingsJson);
    copy->setsplitsJson(_splitsJson);
    copy->setmappingFilePath(_mappingFilePath);
    copy->setstate(_state);
    copy->setisFrozen(_isFrozen);
    copy->setisMuted(_isMuted);
    copy->setlogFilePath(_logFilePath);
    copy->setlogInFile(_logInFile);
    copy->setlogInStream(_logInStream);
    copy->setisAttachedToArbelo(_isAttachedToArbelo);
    // A clone of a ConflictingRunningAgentInfo is a plain RunningAgentInfo: it keeps this flag but
    // has no agentClass, so its destruction can't delete the class a second time.
    copy->setisConflictingAgentInfo(_isConflictingAgentInfo);
    return copy;
}

ConflictingRunningAgentInfo::ConflictingRunningAgentInfo(Peer* peer, Host* host, const QString& agentUuid,
                                                         const QString& agentName, QObject* parent)
    : RunningAgentInfo(peer, host, agentUuid, agentName, parent)
{
    setisConflictingAgentInfo(true);
}

ConflictingRunningAgentInfo::~ConflictingRunningAgentInfo()
{
    // Whoever sets ownsAgentClass hands the class over, and nothing else may delete it then. The
    // header only declares Class, so the include of class.h is needed for this delete to run its
    // destructor.
    if (_ownsAgentClass)
        delete _agentClass;
}
