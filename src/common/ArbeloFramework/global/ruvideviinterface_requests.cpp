// What the editor asks of running agents, launchers and other editors: whispers to one peer,
// shouts on the editors' election channel, and the routing between the two.
#include <algorithm>

#include <QDebug>
#include <QProcess>

#include <czmq.h>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/io.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "global/arbeloutils.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "global/ruvideviinterface_titles.h"
#include "systemview/systemviewmanager.h"

namespace {

zmsg_t* messageOf(const QStringList& parts)
{
    zmsg_t* message = zmsg_new();
    Q_ASSERT_X(message, Q_FUNC_INFO, "zMsg");
    for (const QString& part : parts) {
        const QByteArray bytes = part.toUtf8();
        zmsg_addmem(message, bytes.constData(), size_t(bytes.size()));
    }
    return message;
}

QString peerUuidOf(RunningAgentInfo* agent)
{
    Q_ASSERT(agent);
    Q_ASSERT(agent->peer());
    const QString uuid = agent->peer()->uuid();
    Q_ASSERT(!uuid.isEmpty());
    return uuid;
}

// The value frame of a set request, by the type of the value handed in.
QByteArray valueFrame(IOValueType::Value sourceValueType, const QVariant& value)
{
    switch (sourceValueType) {
    case IOValueType::INTEGER:
        return QByteArray::number(value.toInt());
    case IOValueType::DOUBLE:
        return QByteArray::number(value.toDouble(), 'f', 20);
    case IOValueType::STRING: {
        if (value.isNull())
            return QByteArray();
        const QByteArray text = value.toString().toUtf8();
        // The receiver reads a 0-byte frame as no value: the empty text is one NUL byte.
        return text.isEmpty() ? QByteArray(1, '\0') : text;
    }
    case IOValueType::BOOL:
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case IOValueType::DATA:
        return value.isNull() ? QByteArray() : value.toByteArray().toHex();
    default:
        return QByteArray();
    }
}

} // namespace

int RuvideviInterface::sendMessageOnBusToAgent(const QString& peerUuid, const QStringList& messageParts)
{
    zmsg_t* message = messageOf(messageParts);
    const omb_result_t result = omb_channel_whisper_zmsg(peerUuid.toUtf8().constData(), &message);
    if (result == OMB_FAILURE)
        qCritical() << "Fail to send message" << messageParts.value(0) << "with" << messageParts.size()
                    << "frames to peer" << peerUuid;
    zmsg_destroy(&message);
    return result;
}

int RuvideviInterface::sendMessageOnBusToChannel(const QString& channelName, const QStringList& messageParts)
{
    zmsg_t* message = messageOf(messageParts);
    const QString group = QStringLiteral("\\o/ %1").arg(channelName);
    const omb_result_t result = omb_channel_shout_zmsg(group.toUtf8().constData(), &message);
    if (result == OMB_FAILURE)
        qCritical() << "Fail to send message" << messageParts.value(0) << "with" << messageParts.size()
                    << "frames to channel" << channelName;
    zmsg_destroy(&message);
    return result;
}

int RuvideviInterface::sendSystemMappingRequest(RunningAgentInfo* fromAgent, const QString& fromInput,
                                                const QString& toAgentName, const QString& toOutput, bool map)
{
    const QString peer = peerUuidOf(fromAgent);
    Q_ASSERT(!fromInput.isEmpty() && !toAgentName.isEmpty() && !toOutput.isEmpty());
    if (!map && _electionResult == ElectionResult::LOST)
        return sendUnmapToElectionChannel(fromAgent, fromInput, toAgentName, toOutput);
    const QString& title = map ? CMD_MAP : CMD_UNMAP;
    qDebug() << (map ? "MAP FROM" : "UNMAP FROM") << fromAgent->agentName() << "." << fromInput << "TO"
             << toAgentName << "." << toOutput;
    return sendMessageOnBusToAgent(peer, {title, fromInput, toAgentName, toOutput, fromAgent->agentUuid()});
}

int RuvideviInterface::sendSystemSplitRequest(RunningAgentInfo* fromAgent, const QString& fromInput,
                                              const QString& toAgentName, const QString& toOutput, bool split)
{
    const QString peer = peerUuidOf(fromAgent);
    Q_ASSERT(!fromInput.isEmpty() && !toAgentName.isEmpty() && !toOutput.isEmpty());
    if (!split && _electionResult == ElectionResult::LOST)
        return sendRemoveSplitToElectionChannel(fromAgent, fromInput, toAgentName, toOutput);
    const QString& title = split ? CMD_ADD_SPLIT : CMD_REMOVE_SPLIT;
    qDebug() << (split ? "ADD_SPLIT FROM" : "REMOVE_SPLIT FROM") << fromAgent->agentName() << "." << fromInput
             << "TO" << toAgentName << "." << toOutput;
    return sendMessageOnBusToAgent(peer, {title, fromInput, toAgentName, toOutput, fromAgent->agentUuid()});
}

int RuvideviInterface::sendIoValueToSystemAgent(RunningAgentInfo* agentInfo, SystemViewIO* io,
                                                IOValueType::Value sourceValueType, const QVariant& value)
{
    const QString peer = peerUuidOf(agentInfo);
    Q_ASSERT(io);
    const IOType::Value kind = io->io() ? io->io()->type() : io->type();
    const char* title = nullptr;
    switch (kind) {
    case IOType::INPUT: title = "SET_INPUT"; break;
    case IOType::OUTPUT: title = "SET_OUTPUT"; break;
    // The receiving library writes attributes with their own title (its "SET_OUTPUT" only
    // writes outputs); the frames are the same.
    case IOType::ATTRIBUTE: title = "SET_ATTRIBUTE"; break;
    default: return OMB_FAILURE;
    }
    zmsg_t* message = zmsg_new();
    Q_ASSERT_X(message, Q_FUNC_INFO, "zMsg");
    zmsg_addstr(message, title);
    const QString name = io->io() ? io->io()->name() : io->name();
    const QByteArray nameBytes = name.toUtf8();
    zmsg_addmem(message, nameBytes.constData(), size_t(nameBytes.size()));
    const QByteArray frame = valueFrame(sourceValueType, value);
    zmsg_addmem(message, frame.constData(), size_t(frame.size()));
    const QByteArray agentUuid = agentInfo->agentUuid().toUtf8();
    zmsg_addmem(message, agentUuid.constData(), size_t(agentUuid.size()));
    const omb_result_t result = omb_channel_whisper_zmsg(peer.toUtf8().constData(), &message);
    if (result == OMB_FAILURE)
        qCritical() << "Fail to send value" << value << "for IO" << name << "to peer" << peer;
    zmsg_destroy(&message);
    return result;
}

int RuvideviInterface::sendFreezeAgentRequest(RunningAgentInfo* agent, bool freeze)
{
    return sendMessageOnBusToAgent(peerUuidOf(agent), {freeze ? CMD_FREEZE_AGENT : CMD_UNFREEZE_AGENT});
}

int RuvideviInterface::sendSaveAgentDefinitionRequest(RunningAgentInfo* agent)
{
    return sendMessageOnBusToAgent(peerUuidOf(agent), {CMD_SAVE_DEFINITION_TO_PATH, agent->agentUuid()});
}

int RuvideviInterface::sendSaveAgentMappingRequest(RunningAgentInfo* agent)
{
    return sendMessageOnBusToAgent(peerUuidOf(agent), {CMD_SAVE_MAPPING_TO_PATH, agent->agentUuid()});
}

int RuvideviInterface::sendLogAgentInFileRequest(RunningAgentInfo* agent, bool logInFile)
{
    return sendMessageOnBusToAgent(peerUuidOf(agent), {logInFile ? CMD_ENABLE_LOG_FILE : CMD_DISABLE_LOG_FILE});
}

int RuvideviInterface::sendLogAgentInStreamRequest(RunningAgentInfo* agent, bool logInStream)
{
    return sendMessageOnBusToAgent(peerUuidOf(agent),
                                   {logInStream ? CMD_ENABLE_LOG_STREAM : CMD_DISABLE_LOG_STREAM});
}

// Mutes: whispered to the agent while this editor leads or is alone, shouted for the leader
// while another editor leads. Asked before any result is known, they wait for it (a shout then
// could reach no leader and be lost).
void RuvideviInterface::updateAgentInstanceIsMutedRequest(RunningAgentInfo* agentInstance, bool isMuted)
{
    _routeMute({peerUuidOf(agentInstance), agentInstance->agentUuid(), QString(), isMuted});
}

void RuvideviInterface::updateAgentInstanceOutputIsMutedRequest(RunningAgentInfo* agentInstance, IO* output,
                                                                bool isMuted)
{
    Q_ASSERT(output);
    Q_ASSERT_X(output->type() == IOType::OUTPUT, Q_FUNC_INFO, "output->type() == IOType::OUTPUT");
    _routeMute({peerUuidOf(agentInstance), agentInstance->agentUuid(), output->name(), isMuted});
}

void RuvideviInterface::_routeMute(const PendingMute& request)
{
    switch (_electionResult) {
    case ElectionResult::NONE: _pendingMutes.append(request); break;
    case ElectionResult::LOST: _sendMute(request, true); break;
    default: _sendMute(request, false); break;
    }
}

void RuvideviInterface::_flushPendingMutes()
{
    if (_electionResult == ElectionResult::NONE)
        return;
    const QList<PendingMute> pending = std::exchange(_pendingMutes, {});
    for (const PendingMute& request : pending)
        _sendMute(request, _electionResult == ElectionResult::LOST);
}

int RuvideviInterface::_sendMute(const PendingMute& request, bool toElectionChannel)
{
    QStringList parts;
    if (request.outputName.isEmpty())
        parts = {request.mute ? CMD_MUTE_AGENT : CMD_UNMUTE_AGENT, request.agentUuid};
    else
        parts = {request.mute ? CMD_MUTE_AGENT_OUTPUT : CMD_UNMUTE_AGENT_OUTPUT, request.outputName,
                 request.agentUuid};
    return toElectionChannel ? sendMessageOnBusToChannel(ELECTION_NAME, parts)
                             : sendMessageOnBusToAgent(request.peerUuid, parts);
}

int RuvideviInterface::_sendMuteAgentRequest(RunningAgentInfo* agent, bool mute)
{
    return _sendMute({peerUuidOf(agent), agent->agentUuid(), QString(), mute}, false);
}

int RuvideviInterface::_sendMuteAgentOutputRequest(RunningAgentInfo* agent, IO* output, bool mute)
{
    Q_ASSERT(output);
    Q_ASSERT_X(output->type() == IOType::OUTPUT, Q_FUNC_INFO, "output->type() == IOType::OUTPUT");
    return _sendMute({peerUuidOf(agent), agent->agentUuid(), output->name(), mute}, false);
}

int RuvideviInterface::_sendMuteToElectionChannel(RunningAgentInfo* agent, bool mute)
{
    Q_ASSERT(agent);
    return _sendMute({QString(), agent->agentUuid(), QString(), mute}, true);
}

int RuvideviInterface::_sendMuteOutputToElectionChannel(RunningAgentInfo* instance, IO* output, bool mute)
{
    Q_ASSERT(instance);
    Q_ASSERT(output);
    Q_ASSERT_X(output->type() == IOType::OUTPUT, Q_FUNC_INFO, "output->type() == IOType::OUTPUT");
    return _sendMute({QString(), instance->agentUuid(), output->name(), mute}, true);
}

void RuvideviInterface::sendForceLeaderToElectionChannel()
{
    stopElectionTimer();
    char* uuid = omb_agent_uuid();
    sendMessageOnBusToChannel(ELECTION_NAME, {CMD_FORCE_LEADER, QString::fromUtf8(uuid ? uuid : "")});
    free(uuid);
    Q_EMIT receivedElectionResult(ElectionResult::WON);
}

int RuvideviInterface::sendUnmapToElectionChannel(RunningAgentInfo* fromAgent, const QString& fromInput,
                                                  const QString& toAgentName, const QString& toOutput)
{
    peerUuidOf(fromAgent);
    return _shoutDeletionOrder(CMD_UNMAP, fromAgent->agentName(), fromAgent->agentUuid(), fromInput, toAgentName,
                               toOutput);
}

int RuvideviInterface::sendRemoveSplitToElectionChannel(RunningAgentInfo* fromAgent, const QString& fromInput,
                                                        const QString& toAgentName, const QString& toOutput)
{
    peerUuidOf(fromAgent);
    return _shoutDeletionOrder(CMD_REMOVE_SPLIT, fromAgent->agentName(), fromAgent->agentUuid(), fromInput,
                               toAgentName, toOutput);
}

// "UNMAP" or "REMOVE_SPLIT", the input, the agent and output it reads, the input's agent uuid.
int RuvideviInterface::_shoutDeletionOrder(const QString& title, const QString& agentName, const QString& agentUuid,
                                           const QString& fromInput, const QString& toAgentName,
                                           const QString& toOutput)
{
    Q_ASSERT(!fromInput.isEmpty() && !toAgentName.isEmpty() && !toOutput.isEmpty());
    qDebug() << ("ELECTION " + title + " FROM").toUtf8().constData() << agentName << "." << fromInput << "TO"
             << toAgentName << "." << toOutput;
    return sendMessageOnBusToChannel(ELECTION_NAME, {title, fromInput, toAgentName, toOutput, agentUuid});
}

int RuvideviInterface::sendStartPeerRequest(const QString& launcherUuid, const QString& commandLine)
{
    Q_ASSERT(!launcherUuid.isEmpty() && !commandLine.isEmpty());
    return sendMessageOnBusToAgent(launcherUuid, {CMD_START_PEER, commandLine});
}

int RuvideviInterface::sendStopPeerRequest(const QString& peerUUID)
{
    Q_ASSERT(!peerUUID.isEmpty());
    return sendMessageOnBusToAgent(peerUUID, {QStringLiteral("STOP_PEER")});
}

int RuvideviInterface::sendStartAgentRequest(const QString& peerId, const QString& agentName)
{
    return sendMessageOnBusToAgent(peerId, {CMD_START_AGENT, agentName});
}

int RuvideviInterface::sendStopAgentRequest(const QString& peerId, const QString& agentUuid)
{
    Q_ASSERT(!peerId.isEmpty() && !agentUuid.isEmpty());
    return sendMessageOnBusToAgent(peerId, {QStringLiteral("STOP_AGENT"), agentUuid});
}

int RuvideviInterface::sendStopSystemAgentRequest(RunningAgentInfo* agentInfo)
{
    return sendStopPeerRequest(peerUuidOf(agentInfo));
}

int RuvideviInterface::sendStartSystemAgentRequest(EncounteredAgentInfo* agentInfo)
{
    Q_ASSERT_X(agentInfo, Q_FUNC_INFO, "encounteredAgentInfo");
    Host* host = agentInfo ? agentInfo->host() : nullptr;
    if (!host)
        return OMB_FAILURE;
    const QString launcher = host->launcherUUID();
    if (launcher.isEmpty()) {
        qCritical() << "Cannot send start agent command for a peer on a machine that does not have a laucher";
        return OMB_FAILURE;
    }
    // A launcher starts what it is sent, "RUN" and the command line as the agent takes it: a line
    // that holds a secret value crosses the network only encrypted.
    SystemViewInternalAgentController* controller = SystemViewInternalAgentController::controllerOf(agentInfo);
    const QStringList secretOptions = controller ? controller->secretOptions() : QStringList();
    const QString commandLine = agentInfo->commandLine();
    const QString program = QProcess::splitCommand(commandLine).value(0);
    if (ArbeloUtils::hasUnknownSecrets(commandLine, secretOptions)) {
        qCritical() << "Cannot start" << program << "on" << host->hostName() << ": a secret option of its command line is masked";
        SystemViewManager::instance()->refuseAgentStart(SystemViewInternalAgentController::unknownSecretsReason(program));
        return OMB_FAILURE;
    }
    const QStringList secrets = ArbeloUtils::commandLineSecrets(commandLine, secretOptions);
    const bool holdsSecrets =
        std::any_of(secrets.cbegin(), secrets.cend(), [](const QString& secret) { return !secret.isEmpty(); });
    if (holdsSecrets && !NetworkConfiguration::instance()->isConnectionSecured()) {
        qCritical() << "Cannot start" << program << "on" << host->hostName() << host->ipAddress()
                    << ": its command line holds a secret and the network's security is off";
        SystemViewManager::instance()->refuseAgentStart(
            tr("%1 was not started on %2 (%3): its command line holds a password or another secret, which would "
               "cross the network unencrypted. Turn the network's security on, or start the agent on its machine.")
                .arg(program, host->hostName(), host->ipAddress()));
        return OMB_FAILURE;
    }
    qDebug() << "Running agent command on host" << host->hostName() << ArbeloUtils::maskedCommandLine(commandLine, secretOptions);
    return sendStartPeerRequest(launcher, commandLine);
}
