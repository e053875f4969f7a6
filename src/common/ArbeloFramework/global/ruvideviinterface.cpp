/*
 * Builds the single bridge object and runs its connection life cycle. The constructor declares the
 * agent's identity, observers and service once, then wires signals both ways with the document
 * handler. From then on a change of the connected state drives the work: connecting starts a timer
 * and joins the election, while disconnecting stops the timer and clears the observation inputs,
 * the waiting mutes and the list of other editors. The election ends with a network result or with
 * the timer's NO_ANSWER, and the atomic timer id decides which one counts. Library callbacks emit
 * signals, and the slots behind them change the object's state on its own thread.
 */
#include "global/ruvideviinterface.h"

#include <QDebug>
#include <QJSEngine>
#include <QMutexLocker>

#include <atomic>

#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/networkconfiguration.h"

namespace {

// Id of the pending one-shot election timer, -1 when none. Set on the GUI thread, taken back
// (exchanged for -1) by whichever thread stops it first, so that one stop and one result only.
std::atomic<int> electionTimer{-1};

// Returns a reference to one function-local object, so the setter and _onConnectedToRuvidevi share
// the same hook. It is empty until set, and an empty hook tests false and is skipped.
std::function<void()>& electionJoinedHook()
{
    static std::function<void()> hook;
    return hook;
}

const char* const PEER_HEADER_IS_ARBELO = "isArbelo";

} // namespace

const QString RuvideviInterface::ELECTION_NAME = QStringLiteral("Ruvidevi-Arbelos");
const QString RuvideviInterface::ARBELO_FAMILY = QStringLiteral("A05A3E677E0842B4BE8C2C29BE55BF7E");

// The object is built on the first call and belongs to the thread that makes it. That first call
// must come from the GUI thread, or the queued slots would run elsewhere.
RuvideviInterface* RuvideviInterface::instance()
{
    static RuvideviInterface s_instance;
    return &s_instance;
}

// Both engine arguments are ignored: QML gets the same object as C++ does, not one per engine.
RuvideviInterface* RuvideviInterface::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

RuvideviInterface::RuvideviInterface(QObject* parent)
    : QObject(parent)
{
    // These two types travel in signals such as receivedElectionResult and
    // newServiceEmittedWithArgs. A queued connection must copy its arguments, which Qt can only do
    // for types its meta-type system knows.
    qRegisterMetaType<ElectionResult::Value>();
    qRegisterMetaType<QList<QByteArray>>();
    // The object has static storage, so a QML engine must not take ownership and delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);

    omb_peer_add_header(PEER_HEADER_IS_ARBELO, "1");
    omb_agent_set_family(ARBELO_FAMILY.toUtf8().constData());

    // The observers get this as their user pointer and cast it back, so the object has to outlive
    // any callback.
    omb_observe_channels(&RuvideviInterface::observeBusCallback, this);
    omb_observe_agent_events(&RuvideviInterface::agentEventsCallback, this);
    omb_observe_forced_stop(&RuvideviInterface::externalStopCallback, this);

    omb_log_no_warning_if_undefined_service(true);

    omb_service_init("importSystem", &RuvideviInterface::importSystemCallback, this);
    // The order of declaration matters: importSystemCallback reads its arguments by position, name
    // first and json second.
    omb_service_arg_add("importSystem", "name", OMB_STRING_T);
    omb_service_arg_add("importSystem", "json", OMB_STRING_T);

    // Has to stay ahead of the connects below, because Qt calls the slots of a signal in the order
    // in which they were connected.
    _connectHandler();

    // The signal is emitted on the network thread. Passing this as context queues the lambda to
    // the object's thread, so omb_stop() is not called from inside the library's own callback.
    connect(this, &RuvideviInterface::ombExternalStopReceived, this, [this]() { _forcedStop(); });
    connect(NetworkConfiguration::instance(), &NetworkConfiguration::isConnectedChanged, this,
            &RuvideviInterface::_onIsConnectedChanged);
    connect(this, &RuvideviInterface::definitionReceived, this, &RuvideviInterface::_onDefinitionReceived);
    connect(this, &RuvideviInterface::mappingsAndSplitsReceived, this,
            &RuvideviInterface::_onMappingsAndSplitsReceived);
    connect(this, &RuvideviInterface::receivedElectionResult, this, &RuvideviInterface::_onReceivedElectionResult);
    connect(this, &RuvideviInterface::arbeloPeerEntered, this, &RuvideviInterface::_onArbeloPeerEntered);
    connect(this, &RuvideviInterface::peerExited, this, &RuvideviInterface::_onPeerExited);
}

// The document handler's side of the bridge, in this order: a new election result and a peer's
// exit reach the handler before this object's own slots.
void RuvideviInterface::_connectHandler()
{
    using H = SystemDocumentHandler;
    using R = RuvideviInterface;
    H* handler = H::instance();
    connect(this, &R::agentDefinitionFilePathChanged, handler, &H::updateAgentInstanceDefinitionFilePath);
    connect(this, &R::agentMappingFilePathChanged, handler, &H::updateAgentInstanceMappingFilePath);
    connect(this, &R::agentStateChanged, handler, &H::updateAgentInstanceState);
    connect(this, &R::agentMutedStateChanged, handler, &H::updateAgentInstanceIsMuted);
    connect(this, &R::muteAgentFromExternalArbelo, handler, &H::muteAgentFromExternalArbelo);
    connect(this, &R::muteAgentOutputFromExternalArbelo, handler, &H::muteAgentOutputFromExternalArbelo);
    connect(this, &R::outputMutedStateChanged, handler, &H::updateAgentInstanceOutputIsMuted);
    connect(this, &R::agentFrozenStateChanged, handler, &H::updateAgentInstanceIsFrozen);
    connect(this, &R::agentInstanceExited, handler, &H::stopRunningAgentInfo);
    connect(this, &R::newServiceEmitted, handler, &H::serviceEmitted);
    connect(this, &R::newServiceEmittedWithArgs, handler, &H::serviceEmittedWithArgs);
    connect(this, &R::splitWorkEmitted, handler, &H::splitWorkEmitted);
    connect(this, &R::peerEntered, handler, &H::peerEntered);
    connect(this, &R::peerExited, handler, &H::peerExited);
    connect(this, &R::launcherEntered, handler, &H::setLauncherForHost);
    connect(this, &R::agentLogFilePathChanged, handler, &H::updateAgentInstanceLogFilePath);
    connect(this, &R::agentLogInFileStateChanged, handler, &H::updateAgentInstanceLogInFile);
    connect(this, &R::agentLogInStreamStateChanged, handler, &H::updateAgentInstanceLogInStream);
    connect(this, &R::deleteMappingFromExternalArbelo, handler, &H::deleteMappingFromExternalArbelo);
    connect(this, &R::deleteSplitFromExternalArbelo, handler, &H::deleteSplitFromExternalArbelo);
    connect(this, &R::receivedElectionResult, handler, &H::setelectionResult);
    connect(this, &R::ombDefinitionParsed, handler, &H::createOrUpdateAgentInstanceWithOmbDefinition);
    connect(this, &R::ombMappingsAndSplitsParsed, handler, &H::updateAgentInstanceMappingsAndSplitsWithOmbMappings);
    connect(this, &R::allRunningAgentsStopped, handler, &H::stopAllRunningAgentInfo);

    connect(handler, &H::newSystemAgentOutput, this, &R::mapToSystemAgentOutput);
    connect(handler, &H::updateSystemAgentOutputType, this, &R::updateSystemAgentOutputType);
    connect(handler, &H::mappingRequest, this, &R::sendSystemMappingRequest);
    connect(handler, &H::splitRequest, this, &R::sendSystemSplitRequest);
    connect(handler, &H::sendIoValueToSystemAgentRequest, this, &R::sendIoValueToSystemAgent);
    connect(handler, &H::stopAgentRequested, this, &R::sendStopSystemAgentRequest);
    connect(handler, &H::startAgentRequested, this, &R::sendStartSystemAgentRequest);
    connect(handler, &H::saveAgentInstanceDefinitionOnHostRequest, this, &R::sendSaveAgentDefinitionRequest);
    connect(handler, &H::saveAgentInstanceMappingOnHostRequest, this, &R::sendSaveAgentMappingRequest);
    connect(handler, &H::updateAgentInstanceIsMutedRequest, this, &R::updateAgentInstanceIsMutedRequest);
    connect(handler, &H::updateAgentInstanceOutputIsMutedRequest, this, &R::updateAgentInstanceOutputIsMutedRequest);
    connect(handler, &H::updateAgentInstanceIsFrozenRequest, this, &R::sendFreezeAgentRequest);
    connect(handler, &H::updateAgentInstanceLogInFileRequest, this, &R::sendLogAgentInFileRequest);
    connect(handler, &H::updateAgentInstanceLogInStreamRequest, this, &R::sendLogAgentInStreamRequest);
}

RuvideviInterface::~RuvideviInterface()
{
    disconnect(NetworkConfiguration::instance(), &NetworkConfiguration::isConnectedChanged, this,
               &RuvideviInterface::_onIsConnectedChanged);
    // Null signal and null slot act as wildcards: this drops every connection from the handler to
    // this object in one call.
    disconnect(SystemDocumentHandler::instance(), nullptr, this, nullptr);
}

void RuvideviInterface::setarbelosPeerId(const QStringList& list)
{
    // The comparison includes order. An equal list leaves the set alone and emits nothing, so
    // callers must pass a changed copy.
    if (list == _arbelosPeerId)
        return;
    _arbelosPeerId = list;
    {
        // The lock covers only the set, which other threads read. It is released before the signal
        // is emitted, since a slot that called isAnotherArbelo would otherwise block on this
        // non-recursive mutex.
        QMutexLocker locker(&_arbelosMutex);
        _arbelosPeerIdSet = QSet<QString>(list.begin(), list.end());
    }
    Q_EMIT arbelosPeerIdChanged();
}

bool RuvideviInterface::isAnotherArbelo(const QString& peerId) const
{
    QMutexLocker locker(&_arbelosMutex);
    return _arbelosPeerIdSet.contains(peerId);
}

void RuvideviInterface::stopElectionTimer()
{
    // Reading and clearing are one atomic step. If two threads arrive while the id is 7, one gets
    // 7 and stops the timer, and the other gets -1 and does nothing.
    const int id = electionTimer.exchange(-1);
    if (id != -1)
        omb_timer_stop(id);
}

int RuvideviInterface::electionTimerId()
{
    // A snapshot only: another thread may take the id back right after it is read.
    return electionTimer.load();
}

void RuvideviInterface::setElectionJoinedHookForTests(std::function<void()> hook)
{
    electionJoinedHook() = std::move(hook);
}

void RuvideviInterface::joinAgentChannels(const QString& agentName)
{
    for (const QString& suffix : {OMB_CALLS_CHANNEL_SUFFIX, OMB_CHANNEL_SUFFIX}) {
        // The two-argument arg() fills both places in one pass. An agent named "a%2" keeps its
        // name as it is, whereas chained arg() calls would put the suffix inside it.
        const QString name = QStringLiteral("%1%2").arg(agentName, suffix);
        omb_channel_join(name.toUtf8().constData());
        qDebug() << "Joining channel" << name;
    }
}

// Mirror of joinAgentChannels: both must build the same names from the same suffixes, or a joined
// channel would never be left.
void RuvideviInterface::leaveAgentChannels(const QString& agentName)
{
    for (const QString& suffix : {OMB_CALLS_CHANNEL_SUFFIX, OMB_CHANNEL_SUFFIX}) {
        const QString name = QStringLiteral("%1%2").arg(agentName, suffix);
        omb_channel_leave(name.toUtf8().constData());
        qDebug() << "Leaving channel" << name;
    }
}

// The arguments form a linked list, so the count, the first node and the second node are checked
// in turn. A call that fails a check is logged and dropped, with no signal emitted.
void RuvideviInterface::importSystemCallback(const char*, const char*, const char*, omb_service_arg_t* arguments,
                                             size_t argumentCount, const char*, void* user)
{
    Q_ASSERT(user);
    auto* self = static_cast<RuvideviInterface*>(user);
    if (argumentCount != 2) {
        qWarning() << "'importSystem': service called with an invalid number of arguments" << argumentCount
                   << "(2 arguments expected)";
        return;
    }
    if (!arguments || arguments->type != OMB_STRING_T) {
        qWarning() << "'importSystem': first argument is not a string";
        return;
    }
    omb_service_arg_t* second = arguments->next;
    if (!second || second->type != OMB_STRING_T) {
        qWarning() << "'importSystem': second argument is not a string";
        return;
    }
    // The texts are copied into QStrings here, so the queued signal does not depend on the
    // library's argument list. A null text is passed on as an empty one.
    Q_EMIT self->importSystem(QString::fromUtf8(arguments->as_string ? arguments->as_string : ""),
                              QString::fromUtf8(second->as_string ? second->as_string : ""));
}

void RuvideviInterface::_onIsConnectedChanged(bool isConnected)
{
    if (isConnected)
        _onConnectedToRuvidevi();
    else
        _onDisconnectedToRuvidevi();
}

// A timer still pending from an earlier connection is stopped first, because storing the new id
// would lose the old one and leave it impossible to stop.
void RuvideviInterface::_onConnectedToRuvidevi()
{
    // The timer is there before the election is joined: a result that comes at once (on the
    // network thread, before this thread goes on) finds it and stops it, and no NO_ANSWER follows.
    stopElectionTimer();
    // One shot after 2000 ms: if nothing has taken the id back by then, electionTimerCallback
    // reports NO_ANSWER.
    electionTimer.store(omb_timer_start(ELECTION_TIMEOUT_MS, 1, &RuvideviInterface::electionTimerCallback, this));
    omb_election_join(ELECTION_NAME.toUtf8().constData());
    if (electionJoinedHook())
        electionJoinedHook()();
}

void RuvideviInterface::_onDisconnectedToRuvidevi()
{
    stopElectionTimer();
    removeAllAutoInputsAndMappings();
    // A disconnection (a forced stop, the loss of the device) may come while no document or no
    // view is open: there is then nothing to forget.
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (document && document->currentSystemView())
        Q_EMIT allRunningAgentsStopped();
    // Left in place, these requests would be flushed by the first election result of the next
    // connection.
    _pendingMutes.clear();
    setarbelosPeerId(QStringList());
}

// A disconnection also takes the id back, so a timer firing just after it emits nothing.
void RuvideviInterface::electionTimerCallback(int, void* user)
{
    if (!user)
        return;
    // The one-shot timer has fired: taking its id back is what stops it. When a result took it
    // first, that result stands and no NO_ANSWER follows.
    if (electionTimer.exchange(-1) == -1)
        return;
    Q_EMIT static_cast<RuvideviInterface*>(user)->receivedElectionResult(ElectionResult::NO_ANSWER);
}

void RuvideviInterface::_onReceivedElectionResult(ElectionResult::Value electionResult)
{
    // Stored before the flush, so that whatever the flush runs reads the new result.
    _electionResult = electionResult;
    _flushPendingMutes();
}

void RuvideviInterface::_onArbeloPeerEntered(const QString& peerID)
{
    if (_arbelosPeerId.contains(peerID)) {
        qWarning() << "Arbelo" << peerID << " already exist";
        return;
    }
    qDebug() << "Arbelo " << peerID << " added";
    // Work on a copy: changing _arbelosPeerId directly would make the setter see an equal list and
    // return without updating the locked set or emitting the signal.
    QStringList list = _arbelosPeerId;
    list.append(peerID);
    setarbelosPeerId(list);
}

// The exit of a peer that is not in the list is ignored silently, whereas a repeated entry is
// logged as a warning.
void RuvideviInterface::_onPeerExited(const QString& peerID)
{
    if (!_arbelosPeerId.contains(peerID))
        return;
    qDebug() << "Arbelo " << peerID << " removed";
    QStringList list = _arbelosPeerId;
    // Removing one occurrence is enough, as _onArbeloPeerEntered refuses duplicates.
    list.removeOne(peerID);
    setarbelosPeerId(list);
}

void RuvideviInterface::externalStopCallback(void* user)
{
    Q_ASSERT(user);
    qInfo() << "External stop request received";
    Q_EMIT static_cast<RuvideviInterface*>(user)->ombExternalStopReceived();
}

// The same steps as NetworkConfiguration::disconnectFromRuvidevi(true).
void RuvideviInterface::_forcedStop()
{
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    if (omb_monitor_is_running())
        omb_monitor_stop();
    // Three cases: agent started, agent already stopped while the editor still reads as connected,
    // and neither. In the last one, security and the connected state are left untouched.
    if (omb_is_started()) {
        omb_disable_security();
        if (configuration->isConnected())
            configuration->setisConnected(false);
    } else if (configuration->isConnected()) {
        // The network loop ended by itself: the agent reads as stopped already, and the editor
        // must still leave its connected state, its security with it (the library keeps it for
        // the next start, which would be secured whatever the network panel then says).
        omb_disable_security();
        configuration->setisConnected(false);
    }
    // Reached in all cases, and last, so the monitor, the security and the connected state are
    // dealt with before the agent is stopped.
    omb_stop();
}
