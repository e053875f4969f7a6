// What the editor reads of the network: the channel and agent-event observers (network thread)
// and the GUI-thread parsing of the definitions and mappings they pass on.
#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>

#include <czmq.h>

#include "global/arbeloutils.h"
#include "global/ruvideviinterface.h"
#include "global/ruvideviinterface_titles.h"

// Receives bus events, sorts them by channel name and message title, and turns each recognised one
// into a signal. observeBusCallback splits events into entries, exits, shouts and whispers; the
// handlers then pop the message frames in wire order, so the order of reads is the message format.
// Definitions and mappings travel as raw JSON text, which two later methods parse and signal again
// as JSON objects and arrays. The set of peer ids belonging to other editors is shared state
// guarded by _arbelosMutex, and it decides which whispers are ignored.
const QString RuvideviInterface::OMB_CHANNEL_SUFFIX = QStringLiteral("-OMB");
// A name ending in this suffix does not end in "-OMB", so the two suffix tests in _onShout cannot
// both match one channel.
const QString RuvideviInterface::OMB_CALLS_CHANNEL_SUFFIX = QStringLiteral("-OMB-CALLS");
// The trailing space belongs to the prefix: cutting 7 characters from "CALLED reset" leaves
// "reset", with no leading blank.
const QString RuvideviInterface::OMB_CHANNEL_CALLED_PREFIX = QStringLiteral("CALLED ");
const QString RuvideviInterface::OMB_CHANNEL_SERVICE_PREFIX = QStringLiteral("SERVICE ");
const QString RuvideviInterface::OMB_CHANNEL_SPLIT_PREFIX = QStringLiteral("SPLIT ");

// The length is computed on the first call and then kept. C++ initialises a local static once even
// if several threads arrive together, and waiting for the first call avoids measuring the suffix
// before it has been constructed.
int RuvideviInterface::OMB_CHANNEL_SUFFIX_LENGTH()
{
    static const int length = int(OMB_CHANNEL_SUFFIX.length());
    return length;
}

int RuvideviInterface::OMB_CALLS_CHANNEL_SUFFIX_LENGTH()
{
    static const int length = int(OMB_CALLS_CHANNEL_SUFFIX.length());
    return length;
}

int RuvideviInterface::OMB_CHANNEL_CALLED_PREFIX_LENGTH()
{
    static const int length = int(OMB_CHANNEL_CALLED_PREFIX.length());
    return length;
}

int RuvideviInterface::OMB_CHANNEL_SERVICE_PREFIX_LENGTH()
{
    static const int length = int(OMB_CHANNEL_SERVICE_PREFIX.length());
    return length;
}

int RuvideviInterface::OMB_CHANNEL_SPLIT_PREFIX_LENGTH()
{
    static const int length = int(OMB_CHANNEL_SPLIT_PREFIX.length());
    return length;
}

namespace {

// The next frame as text (UTF-8); a missing frame reads as empty.
QString s_qstring_from_zmsg(zmsg_t* message)
{
    // zmsg_popstr removes the frame from the message and hands over a heap string, or null when no
    // frame is left. The QString is a copy, so the string is released here, and each call moves on
    // to the next frame.
    char* text = zmsg_popstr(message);
    const QString value = QString::fromUtf8(text ? text : "");
    zstr_free(&text);
    return value;
}

// The next frame as a flag: true exactly for "1". A missing frame reads as false.
bool s_bool_from_zmsg(zmsg_t* message)
{
    return s_qstring_from_zmsg(message) == QLatin1String("1");
}

// The hash keeps ownership of its strings, so the text is copied out. An absent header and an
// empty one both read as an empty string, and callers cannot tell them apart.
QString headerValue(zhash_t* headers, const char* key)
{
    const char* value = static_cast<const char*>(zhash_lookup(headers, key));
    return QString::fromUtf8(value ? value : "");
}

} // namespace

// Entry point for bus events. The library passes back the interface as user, and the char
// pointers, any of which may be null, become QStrings before use. An event kind other than the
// four tested here is ignored.
void RuvideviInterface::observeBusCallback(const char* event, const char* peerId, const char* peerName,
                                           const char* address, const char* channel, zhash_t* headers,
                                           zmsg_t* message, void* user)
{
    Q_ASSERT(user);
    auto* self = static_cast<RuvideviInterface*>(user);
    if (headers) {
        // Any event whose headers carry isRecorder set to "1" is dropped here, before its kind is
        // looked at, so a recorder announced this way never shows up as a peer.
        const char* recorder = static_cast<const char*>(zhash_lookup(headers, "isRecorder"));
        if (recorder && streq(recorder, "1"))
            return;
    }
    const QString kind = QString::fromUtf8(event ? event : "");
    const QString peer = QString::fromUtf8(peerId ? peerId : "");
    const QString name = QString::fromUtf8(peerName ? peerName : "");
    if (kind == QLatin1String("ENTER")) {
        self->_onEnter(peer, name, QString::fromUtf8(address ? address : ""), headers);
    } else if (kind == QLatin1String("SHOUT")) {
        // The handlers consume frames as they read, so they work on a duplicate and leave the
        // caller's message whole. A null message becomes an empty one, whose frames all read as
        // empty text. The duplicate is owned here and destroyed as soon as the handler returns, so
        // handlers must not keep it.
        zmsg_t* copy = message ? zmsg_dup(message) : zmsg_new();
        self->_onShout(QString::fromUtf8(channel ? channel : ""), copy);
        zmsg_destroy(&copy);
    } else if (kind == QLatin1String("WHISPER")) {
        zmsg_t* copy = message ? zmsg_dup(message) : zmsg_new();
        self->_onWhisper(peer, copy);
        zmsg_destroy(&copy);
    } else if (kind == QLatin1String("EXIT")) {
        // Without an id there is nothing to remove from the set and nobody to name in peerExited,
        // so the event stops here.
        if (peer.isEmpty()) {
            qWarning() << "Invalid EXIT message - peed ID is empty (peer" << name << ")";
            return;
        }
        {
            // The inner block releases the mutex before peerExited is emitted, so a directly
            // connected slot never runs with it held. Removing an id that is not in the set does
            // nothing, which is why agents and editors share this path.
            QMutexLocker locker(&self->_arbelosMutex);
            self->_arbelosPeerIdSet.remove(peer);
        }
        qInfo() << "Peer" << name << "(" << peer << ")" << "exited";
        Q_EMIT self->peerExited(peer);
    }
}

// Sorts a newcomer by its headers. Another editor is remembered in the set and announced with
// arbeloPeerEntered only; any other peer is announced with peerEntered, followed by
// launcherEntered when it is a launcher.
void RuvideviInterface::_onEnter(const QString& peerId, const QString& peerName, const QString& address,
                                 zhash_t* headers)
{
    // A peer that announces no headers cannot be classified, so no signal is emitted for it.
    if (!headers || zhash_size(headers) == 0)
        return;
    const bool isArbelo = headerValue(headers, "isArbelo") == QLatin1String("1");
    const bool isLauncher = headerValue(headers, "isLauncher") == QLatin1String("1");
    const QString hostname = headerValue(headers, "hostname");
    // Kept in the editor's own form, in which it is compared with the lines the editor starts
    // agents from and split into the arguments of an agent started again from it.
    const char* commandLineText = static_cast<const char*>(zhash_lookup(headers, "commandline"));
    // The command line is decoded with the local 8-bit encoding, unlike the other headers, which
    // are read as UTF-8.
    const QString commandLine =
        ArbeloUtils::commandLineFromAnnounced(QString::fromLocal8Bit(commandLineText ? commandLineText : ""));
    const QString logPort = headerValue(headers, "logger");
    const QString protocol = headerValue(headers, "protocol");
    const QString libraryVersion = headerValue(headers, "ruvidevi");

    if (isArbelo) {
        // Known to the network thread at once, so that its whispers that follow are filtered even
        // before the GUI thread has added it to arbelosPeerId.
        {
            QMutexLocker locker(&_arbelosMutex);
            _arbelosPeerIdSet.insert(peerId);
        }
        Q_EMIT arbeloPeerEntered(peerId);
        qInfo() << "Peer" << peerName << "(" << peerId << ")" << "is a Arbelo app and won't be saved";
        return;
    }
    QString endpoint = address;
    QString ipAddress;
    if (endpoint.startsWith(QLatin1String("tcp://"))) {
        endpoint.remove(0, 6);
        const QStringList parts = endpoint.split(QLatin1Char(':'));
        if (parts.size() == 2)
            ipAddress = parts.first();
    }
    qInfo() << "Peer" << peerName << "(" << peerId << ")" << "entered";
    // Emitted before launcherEntered, so directly connected receivers learn of the peer itself
    // before they are told that it is a launcher.
    Q_EMIT peerEntered(ipAddress, hostname, peerId, endpoint, commandLine, protocol, libraryVersion, logPort);
    if (isLauncher) {
        qInfo() << "Peer" << peerName << "(" << peerId << ")" << "is a launcher";
        Q_EMIT launcherEntered(ipAddress, hostname, peerId);
    }
}

// Routes a shout by the end of its channel name: service and split lines first, then agent states,
// and finally the orders between editors, which are accepted only on a channel ending in
// ELECTION_NAME.
void RuvideviInterface::_onShout(const QString& channel, zmsg_t* message)
{
    if (channel.endsWith(OMB_CHANNEL_SUFFIX)) {
        // The agent's name is what precedes the suffix: "camera-OMB" has 10 characters, the suffix
        // takes 4, and "camera" remains. CALLED and SERVICE lines raise the same signal, while a
        // SPLIT line passes on its text without the agent's name. A line with none of these
        // prefixes is ignored.
        const QString agentName = channel.left(channel.length() - OMB_CHANNEL_SUFFIX_LENGTH());
        const QString line = s_qstring_from_zmsg(message);
        if (line.startsWith(OMB_CHANNEL_CALLED_PREFIX))
            Q_EMIT newServiceEmitted(agentName, line.mid(OMB_CHANNEL_CALLED_PREFIX_LENGTH()));
        else if (line.startsWith(OMB_CHANNEL_SERVICE_PREFIX))
            Q_EMIT newServiceEmitted(agentName, line.mid(OMB_CHANNEL_SERVICE_PREFIX_LENGTH()));
        else if (line.startsWith(OMB_CHANNEL_SPLIT_PREFIX))
            Q_EMIT splitWorkEmitted(line.mid(OMB_CHANNEL_SPLIT_PREFIX_LENGTH()));
        return;
    }
    if (channel.endsWith(OMB_CALLS_CHANNEL_SUFFIX)) {
        const QString agentName = channel.left(channel.length() - OMB_CALLS_CHANNEL_SUFFIX_LENGTH());
        // On this channel the whole first frame is the service text, with no prefix to cut.
        Q_EMIT newServiceEmitted(agentName, s_qstring_from_zmsg(message));
        return;
    }
    const QString title = s_qstring_from_zmsg(message);
    if (!channel.endsWith(ELECTION_NAME)) {
        // The title has already been popped, so _emitAgentState starts at the first value. Its
        // result is not used: a shout with an unknown title is dropped silently, whereas
        // _onWhisper logs unknown titles.
        _emitAgentState(title, message);
        return;
    }
    if (title == CMD_UNMAP || title == CMD_REMOVE_SPLIT) {
        // Both orders carry the same four frames in this order, but the signals take the agent's
        // uuid first. Each frame is read into its own variable because C++ does not fix the order
        // in which call arguments are evaluated.
        const QString inputName = s_qstring_from_zmsg(message);
        const QString outputAgentName = s_qstring_from_zmsg(message);
        const QString outputName = s_qstring_from_zmsg(message);
        const QString inputAgentUuid = s_qstring_from_zmsg(message);
        qDebug() << title << inputName << outputAgentName << outputName << inputAgentUuid;
        if (title == CMD_UNMAP)
            Q_EMIT deleteMappingFromExternalArbelo(inputAgentUuid, inputName, outputAgentName, outputName);
        else
            Q_EMIT deleteSplitFromExternalArbelo(inputAgentUuid, inputName, outputAgentName, outputName);
    } else if (title == CMD_MUTE_AGENT || title == CMD_UNMUTE_AGENT) {
        const QString agentUuid = s_qstring_from_zmsg(message);
        qDebug() << title << agentUuid;
        Q_EMIT muteAgentFromExternalArbelo(agentUuid, title == CMD_MUTE_AGENT);
    } else if (title == CMD_MUTE_AGENT_OUTPUT || title == CMD_UNMUTE_AGENT_OUTPUT) {
        // The output name comes before the agent's uuid on the wire, the reverse of the signal's
        // argument order.
        const QString outputName = s_qstring_from_zmsg(message);
        const QString agentUuid = s_qstring_from_zmsg(message);
        qDebug() << title << outputName << agentUuid;
        Q_EMIT muteAgentOutputFromExternalArbelo(agentUuid, outputName, title == CMD_MUTE_AGENT_OUTPUT);
    } else if (title == CMD_FORCE_LEADER) {
        // An order without the leader's uuid names nobody: it is dropped rather than read as
        // another editor taking the lead.
        if (zmsg_size(message) == 0) {
            qWarning() << "FORCE_LEADER received without the uuid of the editor taking the lead";
            return;
        }
        const QString leaderUuid = s_qstring_from_zmsg(message);
        qDebug() << title << leaderUuid;
        // omb_agent_uuid returns an allocated string that the caller must free, so it is compared
        // first and released straight after.
        char* ownUuid = omb_agent_uuid();
        const bool isUs = leaderUuid == QString::fromUtf8(ownUuid ? ownUuid : "");
        free(ownUuid);
        qDebug() << title << (isUs ? "true" : "false");
        // The timer is stopped before the result is announced, whether this editor won or lost,
        // just as agentEventsCallback does when the library reports the outcome.
        stopElectionTimer();
        Q_EMIT receivedElectionResult(isUs ? ElectionResult::WON : ElectionResult::LOST);
    }
}

// The agent-state titles, whispered or shouted: true when the title was one of them.
bool RuvideviInterface::_emitAgentState(const QString& title, zmsg_t* message)
{
    if (title == MSG_MUTED) {
        const bool flag = s_bool_from_zmsg(message);
        Q_EMIT agentMutedStateChanged(s_qstring_from_zmsg(message), flag);
    } else if (title == MSG_OUTPUT_MUTED || title == MSG_OUTPUT_UNMUTED) {
        const QString outputName = s_qstring_from_zmsg(message);
        // The title itself carries the state, so these messages hold only an output name and a
        // uuid: MSG_OUTPUT_MUTED gives true and MSG_OUTPUT_UNMUTED gives false.
        Q_EMIT outputMutedStateChanged(s_qstring_from_zmsg(message), outputName, title == MSG_OUTPUT_MUTED);
    } else if (title == MSG_FROZEN) {
        const bool flag = s_bool_from_zmsg(message);
        Q_EMIT agentFrozenStateChanged(s_qstring_from_zmsg(message), flag);
    } else if (title == MSG_DEFINITION_FILE_PATH) {
        const QString path = s_qstring_from_zmsg(message);
        Q_EMIT agentDefinitionFilePathChanged(s_qstring_from_zmsg(message), path);
    } else if (title == MSG_STATE) {
        const QString state = s_qstring_from_zmsg(message);
        Q_EMIT agentStateChanged(s_qstring_from_zmsg(message), state);
    } else if (title == MSG_MAPPING_FILE_PATH) {
        const QString path = s_qstring_from_zmsg(message);
        Q_EMIT agentMappingFilePathChanged(s_qstring_from_zmsg(message), path);
    } else if (title == MSG_LOG_FILE_PATH) {
        const QString path = s_qstring_from_zmsg(message);
        Q_EMIT agentLogFilePathChanged(s_qstring_from_zmsg(message), path);
    } else if (title == MSG_LOG_IN_FILE) {
        const bool flag = s_bool_from_zmsg(message);
        Q_EMIT agentLogInFileStateChanged(s_qstring_from_zmsg(message), flag);
    } else if (title == MSG_LOG_IN_STREAM) {
        const bool flag = s_bool_from_zmsg(message);
        Q_EMIT agentLogInStreamStateChanged(s_qstring_from_zmsg(message), flag);
    } else {
        return false;
    }
    return true;
}

// Handles messages addressed directly to this editor. Definitions, mappings and agent states are
// ignored when they come from another editor, but service calls are accepted from any peer.
void RuvideviInterface::_onWhisper(const QString& peerId, zmsg_t* message)
{
    const bool fromArbelo = isAnotherArbelo(peerId);
    // Counted before the title is popped, since each read shortens the message. The warning for
    // unknown titles uses this count to print the remaining frames.
    const size_t frameCount = zmsg_size(message);
    const QString title = s_qstring_from_zmsg(message);
    if (title == DEFINITION_MSG) {
        if (fromArbelo)
            return;
        const QString definition = s_qstring_from_zmsg(message);
        const QString agentUuid = s_qstring_from_zmsg(message);
        const QString agentName = s_qstring_from_zmsg(message);
        Q_EMIT definitionReceived(peerId, agentName, agentUuid, definition);
    } else if (title == MAPPING_MSG) {
        if (fromArbelo)
            return;
        const QString mapping = s_qstring_from_zmsg(message);
        Q_EMIT mappingsAndSplitsReceived(s_qstring_from_zmsg(message), mapping);
    } else if (title == MSG_MUTED || title == MSG_OUTPUT_MUTED || title == MSG_OUTPUT_UNMUTED || title == MSG_FROZEN
               || title == MSG_DEFINITION_FILE_PATH || title == MSG_STATE || title == MSG_MAPPING_FILE_PATH
               || title == MSG_LOG_FILE_PATH || title == MSG_LOG_IN_FILE || title == MSG_LOG_IN_STREAM) {
        if (!fromArbelo)
            _emitAgentState(title, message);
    } else if (title == MSG_SERVICE) {
        const QString callerUuid = s_qstring_from_zmsg(message);
        const QString calleeUuid = s_qstring_from_zmsg(message);
        const QString serviceName = s_qstring_from_zmsg(message);
        const QString token = s_qstring_from_zmsg(message);
        char* ownUuid = omb_agent_uuid();
        // The call names its target, and only one that carries this editor's own agent uuid goes
        // further.
        const bool forUs = calleeUuid == QString::fromUtf8(ownUuid ? ownUuid : "");
        free(ownUuid);
        if (!forUs)
            return;
        QList<QByteArray> args;
        // Whatever follows the token is an argument, kept as raw bytes because it may hold zeros
        // or text that is not UTF-8. The QByteArray copies the data before the frame is destroyed,
        // and the loop ends when zmsg_pop returns null. A call without arguments gives an empty
        // list.
        while (zframe_t* frame = zmsg_pop(message)) {
            args.append(QByteArray(reinterpret_cast<const char*>(zframe_data(frame)), int(zframe_size(frame))));
            zframe_destroy(&frame);
        }
        Q_EMIT newServiceEmittedWithArgs(callerUuid, serviceName, token, args);
    } else if (title == MSG_REMOTE_PEER_KNOWS_AGENT) {
        // Recognised and deliberately without effect; without this branch the message would reach
        // the warning below.
        return;
    } else {
        QStringList rest;
        // Starts at 1 because the title is already gone: with 3 frames, two more are read.
        for (size_t i = 1; i < frameCount; ++i)
            rest.append(s_qstring_from_zmsg(message));
        qWarning() << "Unhandled whisper message received from" << peerId << ":"
                   << (QStringList{title} + rest).join(QLatin1Char(' '));
    }
}

// Handles events of the agent library itself. Exits are passed on with the uuid, and both election
// outcomes stop the timer and share one signal; other events are ignored.
void RuvideviInterface::agentEventsCallback(omb_agent_event_t event, const char* agentUuid, const char* agentName,
                                            const void*, void* user)
{
    Q_ASSERT(user);
    auto* self = static_cast<RuvideviInterface*>(user);
    switch (event) {
    case OMB_AGENT_EXITED:
        qInfo() << "Agent" << (agentName ? agentName : "") << "(" << (agentUuid ? agentUuid : "") << ") exited";
        Q_EMIT self->agentInstanceExited(QString::fromUtf8(agentUuid ? agentUuid : ""));
        break;
    case OMB_AGENT_WON_ELECTION:
        qInfo() << "Arbelo won election";
        stopElectionTimer();
        Q_EMIT self->receivedElectionResult(ElectionResult::WON);
        break;
    case OMB_AGENT_LOST_ELECTION:
        qInfo() << "Arbelo lost election";
        stopElectionTimer();
        Q_EMIT self->receivedElectionResult(ElectionResult::LOST);
        break;
    default:
        break;
    }
}

void RuvideviInterface::_onDefinitionReceived(const QString& peerUuid, const QString& agentName,
                                              const QString& agentUuid, const QString& definition)
{
    // Definitions sent under the editor's own agent name are skipped before any parsing.
    if (agentName == QLatin1String("Ruvidevi_Arbelo"))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(definition.toUtf8(), &error);
    // Valid JSON whose root is an array is refused as well, because the fields are looked up by
    // name in an object.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << "Invalid JSON received for" << agentUuid << "definition:" << error.errorString();
        return;
    }
    qInfo() << "Definition received from" << agentName << "(" << agentUuid << ")";
    // The definition sits under the "definition" key. If that key is absent or is not an object,
    // the signal still goes out, with an empty object.
    Q_EMIT ombDefinitionParsed(peerUuid, agentName, agentUuid, document.object().value("definition").toObject());
}

void RuvideviInterface::_onMappingsAndSplitsReceived(const QString& agentUuid, const QString& mapping)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(mapping.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << "Invalid JSON received for" << agentUuid << "mapping:" << error.errorString();
        return;
    }
    qInfo() << "Mapping received from agent" << agentUuid;
    const QJsonObject object = document.object();
    // A missing list becomes an empty array, so the receiver gets both arrays even when the agent
    // sent only one.
    Q_EMIT ombMappingsAndSplitsParsed(agentUuid, object.value("mappings").toArray(), object.value("splits").toArray());
}
