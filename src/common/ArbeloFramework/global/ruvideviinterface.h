#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMultiHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "global/arbeloenums.h"
#include "global/ioenums.h"
#include "ruvidevi.h"

class EncounteredAgentInfo;
class IO;
class QJSEngine;
class QQmlEngine;
class RunningAgentInfo;
class SystemViewBaseIO;
class SystemViewIO;

// The editor's side of its own agent on the network (the library's default agent): its identity
// (peer header "isArbelo", the editors' family, the service "importSystem"), the observers that
// turn what the network reports into Qt signals for the document handler, the requests that the
// handler sends to running agents, launchers and other editors, the editors' election, and the
// automatic inputs with which the editor watches running agents' outputs.
//
// Threads: the object lives on the GUI thread and all its slots run there. The library's
// callbacks (channel and agent-event observers, importSystem, the election timer, the forced
// stop, the automatic inputs' observer) run on the library's network thread; they only emit
// signals (queued to the GUI thread) and read two things shared with the GUI thread under a
// lock of their own: the election timer's id and the peer ids of the other editors. The
// automatic inputs' observer copies the value's bytes and resolves document objects on the
// GUI thread.
class RuvideviInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList arbelosPeerId READ arbelosPeerId NOTIFY arbelosPeerIdChanged)

public:
    // What the editor knows of one watched output of a running agent.
    struct ObservedSystemViewAgentOutput {
        QString classInstanceUuid;
        QString agentName;
        QString outputName;
        IOValueType::Value outputType = IOValueType::UNKNOWN;
    };

    static const QString ELECTION_NAME;
    static const QString ARBELO_FAMILY;
    static const QString OMB_CHANNEL_SUFFIX;
    static const QString OMB_CALLS_CHANNEL_SUFFIX;
    static const QString OMB_CHANNEL_CALLED_PREFIX;
    static const QString OMB_CHANNEL_SERVICE_PREFIX;
    static const QString OMB_CHANNEL_SPLIT_PREFIX;
    static int OMB_CHANNEL_SUFFIX_LENGTH();
    static int OMB_CALLS_CHANNEL_SUFFIX_LENGTH();
    static int OMB_CHANNEL_CALLED_PREFIX_LENGTH();
    static int OMB_CHANNEL_SERVICE_PREFIX_LENGTH();
    static int OMB_CHANNEL_SPLIT_PREFIX_LENGTH();
    static constexpr int ELECTION_TIMEOUT_MS = 2000;

    static RuvideviInterface* instance();
    static RuvideviInterface* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);
    ~RuvideviInterface() override;

    QStringList arbelosPeerId() const { return _arbelosPeerId; }
    void setarbelosPeerId(const QStringList& list);
    // The peer is another editor (safe from any thread).
    bool isAnotherArbelo(const QString& peerId) const;
    // Stops the pending election timer, if any (safe from any thread).
    static void stopElectionTimer();
    // Id of the pending election timer, -1 when none.
    static int electionTimerId();
    // Tests only: run on the GUI thread right after the editor's agent joins the election, the
    // moment at which a result of the network may come before anything else happens.
    static void setElectionJoinedHookForTests(std::function<void()> hook);
    ElectionResult::Value electionResult() const { return _electionResult; }

    ObservedSystemViewAgentOutput getObservedSystemAgentOutput(const QString& inputName) const;
    static QString _buildAutoInputName(const QString& classInstanceUuid, const QString& outputName);

    static void joinAgentChannels(const QString& agentName);
    static void leaveAgentChannels(const QString& agentName);

    // Mute requests made before the election result was known, sent once it is.
    int pendingMuteRequestCount() const { return int(_pendingMutes.size()); }

public Q_SLOTS:
    // Automatic observation inputs.
    void mapToSystemAgentOutput(const QString& classInstanceUuid, const QString& agentName, const QString& outputName,
                                IOValueType::Value outputType);
    void updateSystemAgentOutputType(const QString& classInstanceUuid, const QString& agentName,
                                     const QString& outputName, IOValueType::Value outputType);
    void removeAutoInputsAndMappingsForClassUuid(const QString& uuid);
    void removeAllAutoInputsAndMappings();

    // Election channel.
    void sendForceLeaderToElectionChannel();
    int sendUnmapToElectionChannel(RunningAgentInfo* fromAgent, const QString& fromInput, const QString& toAgentName,
                                   const QString& toOutput);
    int sendRemoveSplitToElectionChannel(RunningAgentInfo* fromAgent, const QString& fromInput,
                                         const QString& toAgentName, const QString& toOutput);

    // Requests to running agents.
    int sendMessageOnBusToAgent(const QString& peerUuid, const QStringList& messageParts);
    int sendMessageOnBusToChannel(const QString& channelName, const QStringList& messageParts);
    void updateAgentInstanceIsMutedRequest(RunningAgentInfo* agentInstance, bool isMuted);
    void updateAgentInstanceOutputIsMutedRequest(RunningAgentInfo* agentInstance, IO* output, bool isMuted);
    int sendIoValueToSystemAgent(RunningAgentInfo* agentInfo, SystemViewIO* io, IOValueType::Value sourceValueType,
                                 const QVariant& value);
    int sendFreezeAgentRequest(RunningAgentInfo* agent, bool freeze);
    int sendSaveAgentDefinitionRequest(RunningAgentInfo* agent);
    int sendSaveAgentMappingRequest(RunningAgentInfo* agent);
    int sendLogAgentInFileRequest(RunningAgentInfo* agent, bool logInFile);
    int sendLogAgentInStreamRequest(RunningAgentInfo* agent, bool logInStream);
    int sendSystemMappingRequest(RunningAgentInfo* fromAgent, const QString& fromInput, const QString& toAgentName,
                                 const QString& toOutput, bool map);
    int sendSystemSplitRequest(RunningAgentInfo* fromAgent, const QString& fromInput, const QString& toAgentName,
                               const QString& toOutput, bool split);

    // Processes and agents.
    int sendStartPeerRequest(const QString& launcherUuid, const QString& commandLine);
    int sendStopPeerRequest(const QString& peerUUID);
    int sendStartAgentRequest(const QString& peerId, const QString& agentName);
    int sendStopAgentRequest(const QString& peerId, const QString& agentUuid);
    int sendStopSystemAgentRequest(RunningAgentInfo* agentInfo);
    int sendStartSystemAgentRequest(EncounteredAgentInfo* agentInfo);

Q_SIGNALS:
    void arbelosPeerIdChanged();
    void ombExternalStopReceived();
    void definitionReceived(QString peerUuid, QString agentName, QString agentUuid, QString definition);
    void mappingsAndSplitsReceived(QString agentUuid, QString mapping);
    void agentInstanceExited(QString agentUuid);
    void launcherEntered(QString ipAddress, QString hostname, QString launcherUuid);
    void agentMutedStateChanged(QString agentUuid, bool isMuted);
    void outputMutedStateChanged(QString agentUuid, QString outputName, bool isMuted);
    void agentFrozenStateChanged(QString agentUuid, bool isFrozen);
    void agentDefinitionFilePathChanged(QString agentUuid, QString filePath);
    void agentMappingFilePathChanged(QString agentUuid, QString filePath);
    void agentLogFilePathChanged(QString agentUuid, QString filePath);
    void agentLogInFileStateChanged(QString agentUuid, bool logInFile);
    void agentLogInStreamStateChanged(QString agentUuid, bool logInStream);
    void agentStateChanged(QString agentUuid, QString state);
    void peerEntered(QString ipAddress, QString hostname, QString peedId, QString tcpEndpoint, QString commandLine,
                     QString protocol, QString libraryVersion, QString logPort);
    void peerExited(QString peedId);
    void receivedElectionResult(ElectionResult::Value electionResult);
    void newServiceEmitted(QString agentName, QString message);
    void newServiceEmittedWithArgs(QString agentUUID, QString serviceName, QString token, QList<QByteArray> args);
    void splitWorkEmitted(QString message);
    void deleteMappingFromExternalArbelo(QString fromAgentUUID, QString fromInputName, QString toAgentName,
                                         QString toOutputName);
    void deleteSplitFromExternalArbelo(QString fromAgentUUID, QString fromInputName, QString toAgentName,
                                       QString toOutputName);
    void muteAgentFromExternalArbelo(QString fromAgentUUID, bool mute);
    void muteAgentOutputFromExternalArbelo(QString fromAgentUUID, QString outputName, bool mute);
    void arbeloPeerEntered(QString peerID);
    void importSystem(QString name, QString json);

    // What the GUI thread made of a definition or a mapping received, for the document handler.
    void ombDefinitionParsed(QString peerUuid, QString agentName, QString agentUuid, QJsonObject definition);
    void ombMappingsAndSplitsParsed(QString agentUuid, QJsonArray mappings, QJsonArray splits);
    // Every running agent of the current view is to be forgotten (the agent disconnected).
    void allRunningAgentsStopped();

private Q_SLOTS:
    void _onIsConnectedChanged(bool isConnected);
    void _onConnectedToRuvidevi();
    void _onDisconnectedToRuvidevi();
    void _onDefinitionReceived(const QString& peerUuid, const QString& agentName, const QString& agentUuid,
                               const QString& definition);
    void _onMappingsAndSplitsReceived(const QString& agentUuid, const QString& mapping);
    void _onReceivedElectionResult(ElectionResult::Value electionResult);
    int _sendMuteAgentRequest(RunningAgentInfo* agent, bool mute);
    int _sendMuteAgentOutputRequest(RunningAgentInfo* agent, IO* output, bool mute);
    int _sendMuteToElectionChannel(RunningAgentInfo* agent, bool mute);
    int _sendMuteOutputToElectionChannel(RunningAgentInfo* instance, IO* output, bool mute);
    void _onArbeloPeerEntered(const QString& peerID);
    void _onPeerExited(const QString& peerID);
    void _onObservedInputValue(const QString& inputName, int valueType, const QByteArray& value, qint64 timestamp);

private:
    explicit RuvideviInterface(QObject* parent = nullptr);

    // A mute asked for before the election result was known: only texts, so that the record of
    // the agent may go meanwhile.
    struct PendingMute {
        QString peerUuid;
        QString agentUuid;
        QString outputName; // empty: the whole agent
        bool mute = false;
    };
    int _sendMute(const PendingMute& request, bool toElectionChannel);
    int _shoutDeletionOrder(const QString& title, const QString& agentName, const QString& agentUuid,
                            const QString& fromInput, const QString& toAgentName, const QString& toOutput);
    void _routeMute(const PendingMute& request);
    void _flushPendingMutes();
    void _connectHandler();
    void _forcedStop();
    static void _removeAutoInputAndMappings(const ObservedSystemViewAgentOutput& record);
    static omb_io_value_type_t _libraryValueType(IOValueType::Value type);

    // Network-thread callbacks.
    static void observeBusCallback(const char* event, const char* peerId, const char* peerName, const char* address,
                                   const char* channel, zhash_t* headers, zmsg_t* message, void* user);
    static void agentEventsCallback(omb_agent_event_t event, const char* agentUuid, const char* agentName,
                                    const void* eventData, void* user);
    static void externalStopCallback(void* user);
    static void electionTimerCallback(int timerId, void* user);
    static void importSystemCallback(const char* callerName, const char* callerUuid, const char* serviceName,
                                     omb_service_arg_t* arguments, size_t argumentCount, const char* token,
                                     void* user);
    static void observeInputCallback(omb_io_type_t ioType, const char* inputName, omb_io_value_type_t valueType,
                                     void* value, size_t size, void* user);
    void _onEnter(const QString& peerId, const QString& peerName, const QString& address, zhash_t* headers);
    void _onShout(const QString& channel, zmsg_t* message);
    void _onWhisper(const QString& peerId, zmsg_t* message);
    bool _emitAgentState(const QString& title, zmsg_t* message);

    QStringList _arbelosPeerId;
    ElectionResult::Value _electionResult = ElectionResult::NONE;
    QHash<QString, ObservedSystemViewAgentOutput> _observedOutputs;
    QMultiHash<QString, QString> _classIndex;
    QList<PendingMute> _pendingMutes;

    // The other editors' peer ids as the network thread sees them (added on their ENTER before
    // any of their whispers is read, removed on EXIT), under _arbelosMutex.
    mutable QMutex _arbelosMutex;
    QSet<QString> _arbelosPeerIdSet;
};

Q_DECLARE_METATYPE(RuvideviInterface::ObservedSystemViewAgentOutput)
