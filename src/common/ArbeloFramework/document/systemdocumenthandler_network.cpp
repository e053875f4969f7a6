// The document handler's reactions to the network: agents seen with their definitions, the
// election between editors, peers and launchers entering and leaving, the mappings and splits
// that running agents publish, their reported state, and the requests that the user's wishes
// send to them. Everything runs on the GUI thread (the network bridge's signals arrive queued).
//
// Changes made here bypass the undo stack. They mark the document changed (hasNonUndoableChanges)
// when an agent is met anew (a record for an agent uuid the view did not know) or brings what the
// document lacked (an instance, a class, agent IOs), and when a link or split comes or goes because
// the agents' mappings say so. Every definition taken in empties the undo history.
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <memory>

#include "document/system/agentdefinition.h"
#include "document/system/class.h"
#include "document/system/io.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "global/ruvideviinterface.h"
#include "plugins/arbelosystemviewclasspluginattachedtoarbelo.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"

namespace {

// How long a follower waits before it takes from its view what an agent's first report lacks.
constexpr int FOLLOWER_FIRST_REPORT_DELAY_MS = 3000;

// These are the keys of one element of the mappings or splits that an agent reports. The element
// names the agent's own input, then the agent and the output that feed it: fromInput "a", toAgent
// "B", toOutput "x" means that B.x feeds a.
const QString KEY_FROM_INPUT = QStringLiteral("fromInput");
const QString KEY_TO_AGENT = QStringLiteral("toAgent");
const QString KEY_TO_OUTPUT = QStringLiteral("toOutput");

// "source(uuid).output to destination(uuid).input": what a split announces when it passes a value.
const QRegularExpression& splitMessageExpression()
{
    // Built once, at the first call. "A(u1).x to B(u2).y" gives the captures A, u1, x, B, u2 and
    // y, numbered from 1 to 6.
    static const QRegularExpression expression(
        QStringLiteral("^(.+)[\\(](.+)[\\)][\\.](.+) to (.+)[\\(](.+)[\\)][\\.](.+)$"));
    return expression;
}

bool isSplitter(SystemViewBaseInstance* instance)
{
    // The cast gives null for a null instance and for anything that is not a tool, so callers may
    // pass the end of a link unchecked.
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    return tool && tool->toolUuid() == ReservedAgentAndToolFamilies::SPLITTER;
}

// The first link of the view fed by `output` that ends on a splitter.
SystemViewLink* firstLinkIntoSplitter(SystemView* view, SystemViewBaseIO* output)
{
    // Links are taken in the view's order and the search stops at the first match. The result is
    // null when the output feeds no splitter directly.
    for (SystemViewLink* link : view->links()) {
        if (link && link->sourceIO() == output && isSplitter(link->destination()))
            return link;
    }
    return nullptr;
}

} // namespace

// --- Attachment ---------------------------------------------------------------------------------

bool SystemDocumentHandler::_isAttachedToArbelo(Peer* peer, Class* agentClass) const
{
    // An agent counts as attached when it runs on this machine, its class has a plug-in of the
    // attached kind and its peer was started with that plug-in's default command line. Any one of
    // these lacking makes it external.
    if (!peer || !peer->host() || !agentClass)
        return false;
    if (peer->host()->ipAddress() != NetworkConfiguration::instance()->currentIpAddress())
        return false;
    // Agents that the editor starts itself come from class plug-ins that know their executable.
    auto* plugin = qobject_cast<ArbeloSystemViewClassPluginAttachedToArbelo*>(
        PluginManager::instance()->getSystemViewClassPlugin(agentClass->uuid()));
    if (!plugin || !plugin->commandLineMatchesWithDefaultCommandLine(peer->commandLine()))
        return false;
    qDebug() << "The received instance is attached to arbelo";
    return true;
}

bool SystemDocumentHandler::isLeader() const
{
    // An editor that got no answer to the election acts as leader, since no other one took the
    // role. deleteMappingFromExternalArbelo and deleteSplitFromExternalArbelo are stricter and
    // want an election really won.
    return _electionResult == ElectionResult::NO_ANSWER || _electionResult == ElectionResult::WON;
}

// --- Definitions --------------------------------------------------------------------------------

void SystemDocumentHandler::createOrUpdateAgentInstanceWithOmbDefinition(const QString& peerUuid,
                                                                         const QString& agentName,
                                                                         const QString& agentUuid,
                                                                         const QJsonObject& definition)
{
    // Takes one announced agent into the current view. It finds or makes the class, the instance,
    // the agent IOs and the running record, tells the network side about the outputs, remembers
    // how the agent was started, reconciles the links, and last compares the class with the
    // definition. A repeated definition goes the same way and finds most of it in place.
    SystemView* view = currentSystemView();
    if (!_document || !view) {
        qWarning() << "Definition received for agent" << agentName << "(" << agentUuid
                   << ") while no system view is open: it won't be used";
        return;
    }
    // A record is known by its agent's uuid and an instance by its agent's name: without them the
    // definition cannot be matched with anything.
    if (agentUuid.isEmpty() || agentName.isEmpty()) {
        qWarning() << "Definition received without agent name or uuid (" << agentName << "," << agentUuid
                   << ") on peer" << peerUuid << ": it won't be used";
        return;
    }
    // The peer has to be known already: peerEntered creates it, and a definition that comes before
    // it is dropped, not kept for later.
    Peer* peer = _document->getPeer(peerUuid);
    if (!peer) {
        qCritical() << "Definition received for agent" << agentName << "(" << agentUuid << ") on peer" << peerUuid
                    << "which is unknown to us";
        qCritical() << "This definition won't be used";
        return;
    }
    Host* host = peer->host();
    if (!host) {
        qCritical() << "Definition received for agent" << agentName << "(" << agentUuid << ") on peer" << peerUuid
                    << "which cannot be attached to a known host";
        qCritical() << "This definition won't be used";
        return;
    }

    SystemViewClassInstance* instance = view->getAgentByName(agentName);
    // Gathers whether the document gains an instance, a class or an agent IO. It starts true when
    // no agent has this name, because an instance will then be created.
    bool changed = !instance;
    const auto [package, className] = Class::getPackageAndClassFromRuvideviDefinition(definition);
    // An agent that the filter refuses leaves here, before anything is created and before the
    // guard below exists, so it does not cost the user the undo history.
    if (!ReservedAgentAndToolFamilies::filterAcceptsAgent(package, className))
        return;
    // What the network changes is not undoable, and the user's edits before it may no longer apply
    // to it: the history goes once the definition is taken in.
    const auto clearHistory = qScopeGuard([] { UndoRedo::instance()->clear(); });

    Library* library = _document->library();
    Class* libraryClass = nullptr;
    // A definition that names no class, or one whose package or class the library does not have,
    // leaves libraryClass null. The two branches below treat that differently: one makes a class
    // for the record alone, the other adds it to the library.
    if (!className.isEmpty()) {
        Package* container = package.isEmpty() ? library->rootPackage() : library->getPackageWithPath(package);
        libraryClass = container ? container->getClassWithName(className) : nullptr;
    }

    // The name is taken by an instance of another class: the agent is shown on it as a conflict.
    if (instance && instance->classObject() != libraryClass) {
        Class* agentClass = libraryClass;
        bool ownsAgentClass = false;
        bool attached = false;
        if (libraryClass) {
            attached = _isAttachedToArbelo(peer, libraryClass);
        } else {
            // The class made here is not added to the library. It belongs to this method until the
            // record takes it, and ownsAgentClass tells the record that it is then the owner.
            agentClass = library->createClassFromRuvideviDefinition(definition, true);
            ownsAgentClass = true;
        }
        if (!agentClass)
            return;
        // An agent uuid has one record in the view. When it sits on another instance it is deleted
        // first, or the agent would still be shown there. A record already on this instance is
        // left for the call below to find.
        if (view->getExistingRunningAgentInfo(agentUuid)) {
            SystemViewClassInstance* owner = view->getClassInstanceFromAgentUuid(agentUuid);
            if (owner && owner != instance) {
                qDebug() << "Delete RunningAgentInfo" << agentUuid << "in" << owner->name() << "to recreate it in"
                         << instance->name();
                view->deleteRunningAgentInfo(agentUuid);
            }
        }
        RunningAgentInfo* info = view->getOrCreateConflictingRunningAgentInfo(
            instance, peer, host, agentUuid, agentName, definition, attached, agentClass, ownsAgentClass);
        // A record that already existed keeps its own class: the one made for it is not needed.
        auto* conflicting = qobject_cast<ConflictingRunningAgentInfo*>(info);
        // The new class is deleted when the record is not a conflicting one or holds another
        // class. A class that came from the library is never deleted here, as ownsAgentClass is
        // then false.
        if (ownsAgentClass && (!conflicting || conflicting->agentClass() != agentClass))
            delete agentClass;
    } else {
        Class* systemClass = libraryClass;
        if (!systemClass) {
            // Here the name is free, or its instance has the same class as the agent. A class that
            // the library lacks is made from the definition and added before any instance uses it.
            systemClass = library->createClassFromRuvideviDefinition(definition, true);
            if (!systemClass)
                return;
            library->addClass(systemClass);
            changed = true;
        }

        if (!instance) {
            instance = view->createInstanceFromClass(_document, systemClass, false, QString(), false, QString());
            if (!instance)
                return;
            // The instance takes the agent's name, by which getAgentByName finds it when the next
            // definition, mapping or split mentions that agent. The name, the agent flag and the
            // position are set before the view registers it.
            instance->setname(agentName);
            instance->setisAgent(true);
            // Near the centre of what the view shows.
            const QPointF position =
                SystemViewManager::instance()->randomInitialPositionInViewport(instance->width(), instance->height());
            instance->setposition(position.x(), position.y());
            view->_registerInstance(instance);
            view->rootInstance()->addInstance(instance);
        }

        // Agent IOs: what the definition has and the instance lacks (attributes and services stay
        // with the class).
        AgentDefinition parsed;
        // The IOs in the lists below come from this local definition. Only their names and value
        // types are handed on, so the instance does not depend on it after the block ends.
        parsed.loadFrom(definition);
        const std::pair<IOType::Value, QList<IO*>> kinds[] = {{IOType::INPUT, parsed.inputs()},
                                                              {IOType::OUTPUT, parsed.outputs()}};
        for (const auto& [type, ios] : kinds) {
            const SystemViewIOSubType::Value subType =
                type == IOType::INPUT ? SystemViewIOSubType::INPUT : SystemViewIOSubType::OUTPUT;
            for (IO* io : ios) {
                // An IO that the instance already has is kept as it is, even if the definition
                // gives it another value type. IOs that the definition lacks are not removed, so
                // the step only adds and repeating it adds nothing.
                if (!io || io->name().isEmpty() || instance->getIO(subType, io->name(), false))
                    continue;
                instance->addAgentIO(instance->createAgentIO(type, io->name(), io->valueType()), -1);
                changed = true;
            }
        }

        const bool attached = _isAttachedToArbelo(peer, systemClass);

        RunningAgentInfo* info = nullptr;
        bool newRecord = false;
        // Three cases: the agent has no record and gets one, its record is on this instance and
        // takes the new definition, or its record is on another instance and is made again here.
        if (RunningAgentInfo* existing = view->getExistingRunningAgentInfo(agentUuid)) {
            SystemViewClassInstance* owner = view->getClassInstanceFromAgentUuid(agentUuid);
            if (owner && owner != instance) {
                qDebug() << "Delete RunningAgentInfo" << agentUuid << "in" << owner->name() << "to recreate it in"
                         << instance->name();
                if (view->deleteRunningAgentInfo(agentUuid))
                    info = view->getOrCreateRunningAgentInfo(instance, peer, host, agentUuid, agentName, definition,
                                                             attached);
            }
            if (!info) {
                info = existing;
                info->loadDefinitionFromJson(definition);
            }
        } else {
            info = view->getOrCreateRunningAgentInfo(instance, peer, host, agentUuid, agentName, definition, attached);
            // Set only for an agent uuid that had no record. An agent that just moved from another
            // instance does not count as new, so by itself it does not mark the document changed.
            newRecord = true;
        }
        if (!info)
            return;

        // The value types that the diagram gives the agent's outputs follow its observation inputs.
        if (!_outputValueTypeConnections.contains(instance)) {
            // One connection is kept for each instance, however many agents run on it and however
            // often they are announced; a second one would send every type change twice.
            connect(instance, &QObject::destroyed, this, [this](QObject* object) {
                // The signal comes from the QObject destructor, when the derived part of the
                // instance is already gone. The cast pointer serves as a key of the map and must
                // not be followed here.
                const auto found = _outputValueTypeConnections.find(static_cast<SystemViewClassInstance*>(object));
                // The entry may be gone, since _arbeloConnectionChanged empties the map when the
                // connection is lost.
                if (found == _outputValueTypeConnections.end())
                    return;
                disconnect(found.value());
                _outputValueTypeConnections.erase(found);
            });
            // The lambda outlives this call and perhaps the record, so it holds copies of the name
            // and the uuid instead of the record's pointer.
            const QString name = info->agentName();
            const QString instanceUuid = instance->uuid();
            _outputValueTypeConnections.insert(
                instance, connect(instance, &SystemViewClassInstance::outputValueTypeChanged, this,
                                  [this, name, instanceUuid](SystemViewIO* io, IOValueType::Value valueType) {
                                      // An unknown type is not passed on: the output keeps the
                                      // last type that was sent for it.
                                      if (io && !io->name().isEmpty() && valueType != IOValueType::UNKNOWN)
                                          Q_EMIT updateSystemAgentOutputType(instanceUuid, name, io->name(),
                                                                             valueType);
                                  }));
        }

        for (IO* output : info->definition().outputs()) {
            if (!output)
                continue;
            IOValueType::Value type = output->valueType();
            // The type shown in the diagram takes precedence over the announced one, because links
            // may have given the output a more precise type. The definition's own type serves when
            // the instance shows no such output.
            if (SystemViewBaseIO* shown = instance->getIO(SystemViewIOSubType::OUTPUT, output->name(), false))
                type = shown->valueType();
            Q_EMIT newSystemAgentOutput(instance->uuid(), info->agentName(), output->name(), type);
        }

        // The count already includes this agent. The channels are joined by agent name, so a
        // second agent with the same name finds them joined. stopRunningAgentInfo leaves them
        // under the same condition, when the last agent goes.
        if (instance->numberOfRunningInstances() == 1)
            RuvideviInterface::joinAgentChannels(info->agentName());

        // Mock agents are shown like others but leave no trace among the encountered agents, which
        // remember how real ones were started.
        if (!ReservedAgentAndToolFamilies::isMockAgentDefinition(definition)) {
            EncounteredAgentsOnHost* record = nullptr;
            if (attached) {
                record = instance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
                if (!record) {
                    record = instance->getOrCreateEncounteredAgentsOnHostAttachedToArbelo();
                    // A record that was just made may have no host yet; the instance then sets its
                    // references from the document. One that was found is taken as it is.
                    if (!record->host())
                        instance->updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(_document);
                }
            } else {
                qDebug() << "The received instance is an external one";
                record = instance->getOrCreateEncounteredAgentsOnHost(host);
            }
            // A peer that announced no command line cannot be started again from the editor: it
            // leaves no line to remember.
            if (record && !peer->commandLine().isEmpty()) {
                // The entry is found by its command line, so agents started in the same way on the
                // same host share one entry, which keeps the latest definition.
                if (EncounteredAgentInfo* seen = instance->getOrCreateEncounteredAgentInfo(record, peer->commandLine()))
                    seen->loadDefinitionFromJson(definition);
            }
        }
        // Comes after the record has its definition and the agent IOs exist, since both sides of
        // the comparison have to be up to date.
        instance->updateIOsAreInRunningInstance();

        // An agent met anew, or one that brings what the document lacked, changes the document.
        if (changed || newRecord) {
            sethasNonUndoableChanges(true);
            qInfo() << "Cumulatively add mappings and splits from running agents that are not in the system yet";
            // What the agent already holds is added to the view first, and only then does a leader
            // impose its own links. The two sets are therefore merged: taking over an agent does
            // not lose the links it came with.
            view->addMissingMappingsOrSplits(SystemViewLinkType::MAPPING, info);
            view->addMissingMappingsOrSplits(SystemViewLinkType::SPLIT, info);
            if (isLeader()) {
                qInfo() << "As LEADER, we impose our mappings and splits to running agents";
                _imposeSystemMappingsOrSplitsToRunningAgent(SystemViewLinkType::MAPPING, instance, info);
                _imposeSystemMappingsOrSplitsToRunningAgent(SystemViewLinkType::SPLIT, instance, info);
            }
            // Mappings of agents seen before that name this one's outputs can be shown now.
            const QList<RunningAgentInfo*> records = view->getAllRunningAgentInfo();
            // When an earlier agent reported a mapping to an agent not yet in the view, the
            // element was skipped for lack of an output. Going through all the records again picks
            // it up now that the output exists.
            for (RunningAgentInfo* other : records) {
                if (!other)
                    continue;
                view->addMissingMappingsOrSplits(SystemViewLinkType::MAPPING, other);
                view->addMissingMappingsOrSplits(SystemViewLinkType::SPLIT, other);
            }
        }
    }

    // Differences between the instance's class and what the agent announces: the class that the
    // instance's palette and its conflicts window speak of, and into which the window applies them
    // (an agent naming another class is compared with the instance's class too, not with its own).
    Class* shownClass = instance ? instance->classObject() : nullptr;
    // An immutable class is not compared, because differences could not be applied to it.
    if (shownClass && !shownClass->immutable()) {
        // A second class is built from the definition just for the comparison and owned by the
        // pointer. It never enters the library.
        std::unique_ptr<Class> announced(library->createClassFromRuvideviDefinition(definition, false));
        const QList<Conflict*> conflicts =
            announced ? shownClass->computeConflictsWith(announced.get()) : QList<Conflict*>();
        // The announced class is deleted while the conflicts are still in use below, so they have
        // to stand without it.
        announced.reset();
        // An empty list takes back what an earlier definition of the same agent registered, so an
        // agent restarted with a matching definition loses its old conflicts. They are kept by
        // agent uuid: other agents of the instance keep theirs.
        if (conflicts.isEmpty())
            instance->clearConflictsForAgent(agentUuid);
        else
            instance->registerConflicts(agentUuid, conflicts);
    }
}

QList<RunningAgentInfo*> SystemDocumentHandler::getAllRunningAgentInfo() const
{
    // Like its neighbour below, gives an empty list while no view is open, so callers can loop
    // over it without a check.
    SystemView* view = currentSystemView();
    return view ? view->getAllRunningAgentInfo() : QList<RunningAgentInfo*>();
}

QList<SystemViewClassInstance*> SystemDocumentHandler::getAllSystemViewClassInstance() const
{
    SystemView* view = currentSystemView();
    return view ? view->getAllClassInstances() : QList<SystemViewClassInstance*>();
}

// --- Election -----------------------------------------------------------------------------------

void SystemDocumentHandler::setelectionResult(ElectionResult::Value value)
{
    // A repeated result does nothing and sends no signal, so the links are reconciled once for
    // each real change.
    if (value == _electionResult)
        return;
    // Stored before the reconciliation and announced after it: whoever reacts to the signal finds
    // the view already adjusted to the new role.
    _electionResult = value;
    // The result may come before a document is open: there is then nothing to reconcile.
    if (SystemView* view = currentSystemView()) {
        const QList<SystemViewClassInstance*> instances = view->getAllClassInstances();
        for (SystemViewClassInstance* instance : instances) {
            if (!instance || !instance->isAgent())
                continue;
            for (RunningAgentInfo* info : instance->getAllRunningAgentInfo()) {
                if (!info)
                    continue;
                // A leader leaves its view alone and asks the agents for what they lack. A
                // follower does the reverse just below. Any other result changes no link and only
                // sends the signal.
                if (value == ElectionResult::NO_ANSWER || value == ElectionResult::WON) {
                    _imposeSystemMappingsOrSplitsToRunningAgent(SystemViewLinkType::MAPPING, instance, info);
                    _imposeSystemMappingsOrSplitsToRunningAgent(SystemViewLinkType::SPLIT, instance, info);
                } else if (value == ElectionResult::LOST) {
                    // (What an agent has not reported yet is not known to lack anything.)
                    const qsizetype linksBefore = view->links().size();
                    // The agent's links are added first and those that only the view has are
                    // removed after, which leaves the view with what the agent holds.
                    view->addMissingMappingsOrSplits(SystemViewLinkType::MAPPING, info);
                    view->addMissingMappingsOrSplits(SystemViewLinkType::SPLIT, info);
                    // A comparison of counts is enough here, since the two calls above only add
                    // links.
                    if (view->links().size() != linksBefore)
                        sethasNonUndoableChanges(true);
                    // Before its first report an agent looks as if it held no mapping at all, and
                    // removing on that ground would empty the view of valid links. Splits have
                    // their own flag, as the two kinds are reported separately.
                    if (info->mappingsReported)
                        _removeSystemOnlyMappingsOrSplits(SystemViewLinkType::MAPPING, instance, info);
                    if (info->splitsReported)
                        _removeSystemOnlyMappingsOrSplits(SystemViewLinkType::SPLIT, instance, info);
                }
            }
        }
    }
    Q_EMIT electionResultChanged();
}

// --- Peers, hosts and launchers -----------------------------------------------------------------

void SystemDocumentHandler::peerEntered(const QString& ipAddress, const QString& hostname, const QString& uuid,
                                        const QString& tcpEndpoint, const QString& commandLine,
                                        const QString& protocol, const QString& libraryVersion,
                                        const QString& logPort)
{
    if (!_document)
        return;
    // These four identify the peer and its host and let it be reached. The command line, the
    // protocol, the version and the log port may be empty.
    if (ipAddress.isEmpty() || hostname.isEmpty() || uuid.isEmpty() || tcpEndpoint.isEmpty()) {
        qWarning() << "Peer" << uuid << "entered without address, host name, uuid or endpoint: it is not kept";
        return;
    }
    // Hosts are found by address. One with the same address and another name is taken for the same
    // machine renamed and is updated in place, so the peers already attached to it stay attached.
    Host* host = _document->getHost(ipAddress);
    if (host) {
        if (host->hostName() != hostname) {
            qDebug() << "IP address or hostname of peer has changed";
            qDebug() << "From" << host->hostName() << "(" << host->ipAddress() << ")";
            qDebug() << "To" << hostname << "(" << ipAddress << ")";
            host->setipAddress(ipAddress);
            host->sethostName(hostname);
        }
    } else {
        host = _document->createHost(ipAddress, hostname);
    }
    Peer* peer = _document->getPeer(uuid);
    // A peer that is already known keeps its host, endpoint and command line as first recorded;
    // the new values are ignored except for the log port, set below in both cases.
    if (peer)
        qWarning() << "Peer with uuid" << uuid << " entered but already exists in our model.";
    else
        peer = _document->createPeer(host, uuid, tcpEndpoint, commandLine, protocol, libraryVersion);
    peer->setlogPort(logPort);
}

void SystemDocumentHandler::peerExited(const QString& uuid)
{
    if (!_document || uuid.isEmpty())
        return;
    Peer* peer = _document->getPeer(uuid);
    if (!peer) {
        // (Another editor too: its peer is never kept.)
        qWarning() << "Peer with uuid " << uuid << " exited but was unknown to us.";
        return;
    }
    // The peer is taken off only while a view is open, as it is the view's agents that its
    // departure concerns.
    if (_document->currentSystemView())
        _document->disconnectPeer(peer);
}

void SystemDocumentHandler::setLauncherForHost(const QString& ipAddress, const QString& hostname,
                                               const QString& uuid)
{
    if (!_document || ipAddress.isEmpty() || hostname.isEmpty())
        return;
    // The editor's own host is an object of its own, apart from the list searched by address. Both
    // get the launcher, so it is found whichever of them is asked.
    Host* own = _document->arbeloHost();
    if (own && own->ipAddress() == ipAddress && own->hostName() == hostname)
        own->setlauncherUUID(uuid);
    // A launcher may show up before any peer of its machine, hence the creation of the host. The
    // uuid is not checked: an empty one replaces the former launcher.
    Host* host = _document->getHost(ipAddress);
    if (!host)
        host = _document->createHost(ipAddress, hostname);
    host->setlauncherUUID(uuid);
}

void SystemDocumentHandler::_arbeloConnectionChanged(bool value)
{
    if (value) {
        _updateHostsWithArbeloNetInfoIfNecessary();
        return;
    }
    // With the connection gone no output type has to be announced. Emptying the map as well
    // matters: the next definition connects an instance only when it finds no entry for it.
    for (const QMetaObject::Connection& connection : std::as_const(_outputValueTypeConnections))
        disconnect(connection);
    _outputValueTypeConnections.clear();
}

void SystemDocumentHandler::_updateHostsWithArbeloNetInfoIfNecessary()
{
    if (!_document)
        return;
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    const QString hostname = configuration->arbeloHostname();
    const QString ipAddress = configuration->arbeloIpAddress();
    const QString macAddress = configuration->arbeloMacAddress();
    // All three values are needed. With an empty one the comparisons below would match hosts that
    // merely lack it, and overwrite good data with nothing.
    if (hostname.isEmpty() || ipAddress.isEmpty() || macAddress.isEmpty())
        return;
    for (Host* host : _document->hosts()) {
        if (!host)
            continue;
        // The MAC address stands for the network interface and so tells which machine it is. A
        // saved host with our MAC but an old name or address is this machine after a network
        // change and takes the current values.
        if (host->macAddress() == macAddress && (host->hostName() != hostname || host->ipAddress() != ipAddress)) {
            qDebug() << "IP address or hostname linked to the network interface with MAC addr" << macAddress
                     << "has changed";
            qDebug() << "From" << host->hostName() << "(" << host->ipAddress() << ")";
            qDebug() << "To" << hostname << "(" << ipAddress << ")";
            host->sethostName(hostname);
            host->setipAddress(ipAddress);
            // The hosts belong to the document, so the correction has to be saved, although the
            // user did nothing and cannot undo it.
            sethasNonUndoableChanges(true);
        } else if (host->ipAddress() == ipAddress && host->macAddress() != macAddress) {
            qDebug() << "MAC addr linked to the network interface with hostname" << host->hostName() << "has changed";
            qDebug() << "From" << host->hostName() << "(" << host->ipAddress() << ") :" << host->macAddress();
            qDebug() << "To" << hostname << "(" << ipAddress << ") :" << macAddress;
            host->sethostName(hostname);
            host->setipAddress(ipAddress);
            host->setmacAddress(macAddress);
            sethasNonUndoableChanges(true);
        }
    }
}

// --- Agents leaving -----------------------------------------------------------------------------

void SystemDocumentHandler::stopRunningAgentInfo(const QString& agentUuid)
{
    SystemView* view = currentSystemView();
    if (!view)
        return;
    SystemViewClassInstance* instance = view->getClassInstanceFromAgentUuid(agentUuid);
    // Counted before the record is deleted: 1 means that the agent leaving is the last one of the
    // instance. Doing this after the deletion would make the count 0 and leave the channels
    // joined.
    if (instance && instance->numberOfRunningInstances() == 1) {
        RuvideviInterface::leaveAgentChannels(instance->name());
        RuvideviInterface::instance()->removeAutoInputsAndMappingsForClassUuid(instance->uuid());
    }
    // Done even when no instance was found, so that no record stays behind for an agent that has
    // gone.
    view->deleteRunningAgentInfo(agentUuid);
}

void SystemDocumentHandler::stopAllRunningAgentInfo()
{
    if (SystemView* view = currentSystemView())
        view->stopAllRunningAgentInfo();
}

// --- Mappings and splits ------------------------------------------------------------------------

void SystemDocumentHandler::updateAgentInstanceMappingsAndSplitsWithOmbMappings(const QString& agentUuid,
                                                                                const QJsonArray& mappings,
                                                                                const QJsonArray& splits)
{
    // The two kinds are handled one after the other and apart: each has its own reported flag,
    // stored array and reconciliation. An empty array is a report too and says that the agent
    // holds none.
    _updateAgentInstanceSplitsOrMappingWithOmbMappings(SystemViewLinkType::MAPPING, agentUuid, mappings);
    _updateAgentInstanceSplitsOrMappingWithOmbMappings(SystemViewLinkType::SPLIT, agentUuid, splits);
}

void SystemDocumentHandler::_updateAgentInstanceSplitsOrMappingWithOmbMappings(SystemViewLinkType::Value type,
                                                                               const QString& agentUuid,
                                                                               const QJsonArray& array)
{
    Q_ASSERT(type == SystemViewLinkType::MAPPING || type == SystemViewLinkType::SPLIT);
    if (type != SystemViewLinkType::MAPPING && type != SystemViewLinkType::SPLIT)
        return;
    SystemView* view = currentSystemView();
    const bool isMapping = type == SystemViewLinkType::MAPPING;
    // (Without a view, or without an agent uuid, no record holds what the agent reported.)
    RunningAgentInfo* info = view ? view->getExistingRunningAgentInfo(agentUuid) : nullptr;
    if (!info) {
        if (isMapping)
            qCritical() << "Mappings received from agent" << agentUuid
                        << "which is unknown to us (no definition received for this agent, yet). The mappings "
                           "won't be saved.";
        else
            qCritical() << "Splits received from agent" << agentUuid
                        << "which is unknown to us (no definition received for this agent, yet). The splits won't "
                           "be saved.";
        return;
    }
    // A reference into the record, so the assignment two lines down sets the record's own flag.
    // The former value has to be read before that, as a follower treats the first report
    // differently.
    bool& reported = isMapping ? info->mappingsReported : info->splitsReported;
    const bool firstReport = !reported;
    reported = true;
    // The array is stored as received, elements that cannot be shown yet included. It is what the
    // record offers when the links are compared or completed later.
    if (isMapping)
        info->setmappingsJson(array);
    else
        info->setsplitsJson(array);

    SystemViewClassInstance* instance = view->getClassInstanceFromAgentUuid(agentUuid);
    Q_ASSERT(instance && instance->classObject());
    if (!instance || !instance->classObject())
        return;
    // The number of links is noted to find out whether the loop added any. An agent repeating what
    // the view already shows then leaves the document unmarked.
    const qsizetype linksBefore = view->links().size();
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            continue;
        const QJsonObject element = value.toObject();
        SystemViewBaseIO* input =
            instance->getIO(SystemViewIOSubType::INPUT, element.value(KEY_FROM_INPUT).toString(), false);
        // The report names the other agent by its name, not by a uuid, so it is the instance of
        // that name that gets linked, whichever agent runs on it.
        SystemViewClassInstance* other = view->getAgentByName(element.value(KEY_TO_AGENT).toString());
        SystemViewBaseIO* output =
            other ? other->getIO(SystemViewIOSubType::OUTPUT, element.value(KEY_TO_OUTPUT).toString(), false)
                  : nullptr;
        // The other agent may not have been announced yet. The element is skipped without a
        // warning and tried again from the stored array when a new agent enters the view.
        if (!input || !output)
            continue;
        if (isMapping) {
            // The view decides whether the link may exist, and both ends have to be agents. The
            // link goes straight into the view without an undo command.
            if (view->canCreateLink(instance, input, other, output) && instance->isAgent() && other->isAgent())
                view->_addLink(SystemViewLink::_createLink(SystemViewLinkType::MAPPING, instance, input, other, output));
        } else {
            view->createSplit(instance, input, other, output);
        }
    }
    // What the agent holds and the document lacked is now in it: the document changed.
    if (view->links().size() != linksBefore)
        sethasNonUndoableChanges(true);

    // A recorder is the exception to the leader's rule: even a leader adapts its view to what the
    // recorder holds and sends it nothing.
    if (instance->classObject()->fullyQualifiedName() == ReservedAgentAndToolFamilies::RECORDER_FQN) {
        qInfo() << ReservedAgentAndToolFamilies::RECORDER_FQN << "mappings are never overriden";
        _removeSystemOnlyMappingsOrSplits(type, instance, info);
    } else if (isLeader()) {
        qInfo() << "We are LEADER, we impose our mappings and splits to the running agents";
        _imposeSystemMappingsOrSplitsToRunningAgent(type, instance, info);
    } else if (_electionResult == ElectionResult::LOST) {
        qInfo() << "We are FOLLOWER, we reset our mapping to match the one from the running agent";
        // From the second report on, the agent is taken at its word at once and what only the view
        // has is removed.
        if (!firstReport) {
            _removeSystemOnlyMappingsOrSplits(type, instance, info);
            return;
        }
        // An agent that has just started reports what it holds before the leader imposes its
        // links: what the view has beyond that goes only if the agent still lacks it a while later.
        QTimer::singleShot(FOLLOWER_FIRST_REPORT_DELAY_MS, this, [this, type, agentUuid] {
            // Everything is looked up again from the uuid, since during the delay the view may
            // change, the agent may leave or a new election may be held. If this editor is no
            // longer a follower, nothing is removed. The timer is bound to the handler and does
            // not fire once that is destroyed.
            SystemView* current = currentSystemView();
            RunningAgentInfo* record = current ? current->getExistingRunningAgentInfo(agentUuid) : nullptr;
            SystemViewClassInstance* agent = current ? current->getClassInstanceFromAgentUuid(agentUuid) : nullptr;
            if (record && agent && _electionResult == ElectionResult::LOST)
                _removeSystemOnlyMappingsOrSplits(type, agent, record);
        });
    }
}

void SystemDocumentHandler::_imposeSystemMappingsOrSplitsToRunningAgent(SystemViewLinkType::Value type,
                                                                       SystemViewClassInstance* instance,
                                                                       RunningAgentInfo* info)
{
    SystemView* view = currentSystemView();
    Q_ASSERT(view && instance && info);
    // Only agents with a class receive requests. The view itself is not changed here: a leader's
    // links are already in it.
    if (!view || !instance || !info || !instance->isAgent() || !instance->classObject())
        return;
    if (type == SystemViewLinkType::MAPPING) {
        // The extra mappings are the links that the view has and the agent does not report. Each
        // request gives the instance's input, then the name of the feeding agent and its output,
        // the same three values as one element of the agent's report.
        for (SystemViewLink* link : view->getExtraMappings(instance, info)) {
            if (!link->destinationIO() || !link->source() || !link->sourceIO())
                continue;
            Q_EMIT mappingRequest(info, link->destinationIO()->name(), link->source()->name(), link->sourceIO()->name(),
                                  true);
        }
    } else if (type == SystemViewLinkType::SPLIT) {
        // A split is two links in the view and one relation for the agent. With A.x linked to a
        // splitter and the splitter to B.y, the request to B says y, A, x: the outer ends are
        // taken and the splitter is not mentioned.
        for (const auto& [into, outOf] : view->getExtraSplits(instance, info)) {
            if (!into || !outOf || !outOf->destinationIO() || !into->source() || !into->sourceIO())
                continue;
            Q_EMIT splitRequest(info, outOf->destinationIO()->name(), into->source()->name(), into->sourceIO()->name(),
                                true);
        }
    }
}

void SystemDocumentHandler::_removeSystemOnlyMappingsOrSplits(SystemViewLinkType::Value type,
                                                             SystemViewClassInstance* instance, RunningAgentInfo* info)
{
    SystemView* view = currentSystemView();
    Q_ASSERT(view && instance && info);
    if (!view || !instance || !info)
        return;
    // The view catches up with what the agent holds: the links go from the view alone. Asking the
    // agent to drop what it does not hold would, while another editor leads, reach that editor as
    // a user's deletion and take the links from its document and from the agent.
    // What goes from the view goes from the document: it changed.
    if (type == SystemViewLinkType::MAPPING) {
        for (SystemViewLink* link : view->getExtraMappings(instance, info)) {
            // All four ends are needed for the line logged below; a link that lacks one is left in
            // the view.
            if (!link->source() || !link->sourceIO() || !link->destination() || !link->destinationIO())
                continue;
            qInfo() << "Remove extra mapping" << link->source()->name() << "." << link->sourceIO()->name() << " => "
                    << link->destination()->name() << "." << link->destinationIO()->name();
            view->_deleteLinkOfViewOnly(link);
            sethasNonUndoableChanges(true);
        }
    } else if (type == SystemViewLinkType::SPLIT) {
        // Only the branch into the instance goes: the splitter may feed other agents, which keep
        // their splits. A splitter left without a branch goes with its last one.
        for (const auto& [into, outOf] : view->getExtraSplits(instance, info)) {
            auto* splitter = into && outOf ? qobject_cast<SystemViewToolInstance*>(into->destination()) : nullptr;
            if (!splitter)
                continue;
            // The branches are counted anew in each turn, as an earlier one may have taken a
            // branch. With two branches, both to go, the first turn counts 2 and deletes a link,
            // and the second counts 1 and deletes the splitter.
            if (view->getDestinationLinksOfSplitter(splitter).size() > 1)
                view->_deleteLinkOfViewOnly(outOf);
            else
                view->deleteInstanceOfViewOnly(splitter);
            sethasNonUndoableChanges(true);
        }
    }
}

void SystemDocumentHandler::_createMissingMappingsOrSplitsFromRunningAgent(SystemViewLinkType::Value type,
                                                                          RunningAgentInfo* info)
{
    // Only adds links to the view. It does not mark the document changed, which is left to the
    // caller.
    if (SystemView* view = currentSystemView())
        view->addMissingMappingsOrSplits(type, info);
}

namespace {

// The agent instance of the running agent that another editor's order names, or null after the
// warnings of a deletion that finds no agent.
SystemViewClassInstance* orderedAgent(SystemView* view, const char* failure, const QString& agentUuid)
{
    SystemViewClassInstance* instance = view->getClassInstanceFromAgentUuid(agentUuid);
    if (!instance) {
        qWarning() << failure;
        qWarning() << "Agent" << agentUuid << "unknown";
    }
    return instance;
}

void warnOrderNotFound(const char* failure, const QString& agentUuid, const QString& toAgentName,
                       const QString& toOutputName, const QString& instanceName, const QString& fromInputName)
{
    // Written in the direction of the data's receiver: the output named on the left feeds the
    // input named on the right.
    qWarning() << failure;
    qWarning() << "Agent" << agentUuid;
    qWarning() << toAgentName << "." << toOutputName << "<==" << instanceName << "." << fromInputName;
}

} // namespace

// An order with no agent uuid (as no editor sends it) names no running agent: it is refused with
// the warnings of an unknown agent.
void SystemDocumentHandler::deleteMappingFromExternalArbelo(const QString& fromAgentUUID,
                                                            const QString& fromInputName, const QString& toAgentName,
                                                            const QString& toOutputName)
{
    SystemView* view = currentSystemView();
    // Only an editor that won the election obeys, so a single document takes the order. Having had
    // no answer is not enough here, although isLeader accepts it.
    if (_electionResult != ElectionResult::WON || !view)
        return;
    const char* failure = "Could not find mapping for deletion from external Arbelo:";
    SystemViewClassInstance* instance = orderedAgent(view, failure, fromAgentUUID);
    if (!instance)
        return;
    SystemViewBaseIO* input = instance->getIO(SystemViewIOSubType::INPUT, fromInputName, false);
    SystemViewClassInstance* other = view->getAgentByName(toAgentName);
    SystemViewBaseIO* output = other ? other->getIO(SystemViewIOSubType::OUTPUT, toOutputName, false) : nullptr;
    if (input && output) {
        for (SystemViewLink* link : view->links()) {
            if (!link)
                continue;
            // The link may be stored with either agent as its source, so both directions are
            // compared. All four ends have to match, or a neighbouring link between the same
            // agents could go instead.
            const bool forward = link->source() == other && link->sourceIO() == output
                                 && link->destination() == instance && link->destinationIO() == input;
            const bool backward = link->source() == instance && link->sourceIO() == input
                                  && link->destination() == other && link->destinationIO() == output;
            if (forward || backward) {
                // Another editor's user deleted it: this document changes as theirs did.
                view->_deleteLink(link);
                sethasNonUndoableChanges(true);
                // Leaves right after the deletion, so the loop does not go on over a list of links
                // that has just changed.
                return;
            }
        }
    }
    warnOrderNotFound(failure, fromAgentUUID, toAgentName, toOutputName, instance->name(), fromInputName);
}

// Only the branch of the split into the input goes: the splitter may feed other inputs, which
// keep their splits. A splitter left without a branch goes with its last one.
void SystemDocumentHandler::deleteSplitFromExternalArbelo(const QString& fromAgentUUID, const QString& fromInputName,
                                                          const QString& toAgentName, const QString& toOutputName)
{
    SystemView* view = currentSystemView();
    if (_electionResult != ElectionResult::WON || !view)
        return;
    const char* failure = "Could not find split for deletion from external Arbelo:";
    SystemViewClassInstance* instance = orderedAgent(view, failure, fromAgentUUID);
    if (!instance)
        return;
    SystemViewBaseIO* input = instance->getIO(SystemViewIOSubType::INPUT, fromInputName, false);
    SystemViewClassInstance* other = view->getAgentByName(toAgentName);
    SystemViewBaseIO* output = other ? other->getIO(SystemViewIOSubType::OUTPUT, toOutputName, false) : nullptr;
    if (input && output) {
        for (SystemViewLink* into : view->links()) {
            // An output may feed several splitters. Those without a branch into the wanted input
            // are passed over and the search goes on with the next.
            if (!into || into->sourceIO() != output || !isSplitter(into->destination()))
                continue;
            // The plain cast is valid because isSplitter has just checked that the instance is a
            // tool.
            auto* splitter = static_cast<SystemViewToolInstance*>(into->destination());
            const QList<SystemViewLink*> branches = view->getDestinationLinksOfSplitter(splitter);
            const auto branch = std::find_if(branches.cbegin(), branches.cend(), [&](SystemViewLink* link) {
                return link && link->destination() == instance && link->destinationIO() == input;
            });
            if (branch == branches.cend())
                continue;
            // Another editor's user deleted it: this document changes as theirs did.
            if (branches.size() > 1)
                view->_deleteLink(*branch);
            else
                view->deleteInstance(splitter);
            sethasNonUndoableChanges(true);
            return;
        }
    }
    warnOrderNotFound(failure, fromAgentUUID, toAgentName, toOutputName, instance->name(), fromInputName);
}

void SystemDocumentHandler::splitWorkEmitted(const QString& message)
{
    // Finds the link that a split has just used and highlights it. The message is followed step by
    // step: source agent, output, splitter, destination agent, input, link. Each step that fails
    // ends the search with its own warning, and the document is never changed.
    const QRegularExpressionMatch match = splitMessageExpression().match(message);
    if (!match.hasMatch()) {
        qCritical() << "Received message has bad format" << message;
        return;
    }
    SystemView* view = currentSystemView();
    if (!view)
        return;
    // The captures 2 and 5, the agents' uuids, are not used: the diagram shows one instance for an
    // agent name, whichever of its running agents did the work.
    const QString sourceName = match.captured(1);
    const QString outputName = match.captured(3);
    const QString destinationName = match.captured(4);
    const QString inputName = match.captured(6);
    SystemViewClassInstance* source = view->getAgentByName(sourceName);
    if (!source) {
        qWarning() << "Can not handle splitWorkEmitted message (" << message << "): no agent named" << sourceName;
        return;
    }
    SystemViewBaseIO* output = source->getIO(SystemViewIOSubType::OUTPUT, outputName, false);
    if (!output) {
        qWarning() << "Can not handle splitWorkEmitted message (" << message << "): agent" << sourceName
                   << "does not have an output named" << outputName;
        return;
    }
    SystemViewLink* into = firstLinkIntoSplitter(view, output);
    if (!into) {
        qWarning() << "Can not handle splitWorkEmitted message (" << message << "): no splitter associated to output"
                   << outputName << "of agent" << sourceName;
        return;
    }
    SystemViewClassInstance* destination = view->getAgentByName(destinationName);
    if (!destination) {
        qWarning() << "Can not handle splitWorkEmitted message (" << message << "): no agent named" << destinationName;
        return;
    }
    SystemViewBaseIO* input = destination->getIO(SystemViewIOSubType::INPUT, inputName, false);
    if (!input) {
        qWarning() << "Can not handle splitWorkEmitted message (" << message << "): agent" << destinationName
                   << "does not have an input named" << inputName;
        return;
    }
    for (SystemViewLink* link : view->links()) {
        // The destination input has to be fed by the splitter found above. A direct mapping into
        // the same input has another source and is not highlighted.
        if (link && link->source() == into->destination() && link->destinationIO() == input) {
            link->_highlight();
            return;
        }
    }
    qWarning() << "Can not handle splitWorkEmitted message (" << message << "): no split found";
}

// --- What running agents report -----------------------------------------------------------------

namespace {

// The record of a running agent of the current view, or null after the line that says what is
// not kept (also for another editor's agent, and while no view is open: no record holds it).
template <typename Log>
RunningAgentInfo* reportedRecord(SystemDocumentHandler* handler, const QString& agentUuid, Log log)
{
    // The log call is passed in as a callable and runs only when there is no record, so each
    // caller keeps its own message at no cost in the normal case.
    SystemView* view = handler->currentSystemView();
    RunningAgentInfo* info = view ? view->getExistingRunningAgentInfo(agentUuid) : nullptr;
    if (!info)
        log();
    return info;
}

// The same, saying that what the agent reported (`what`) is not kept (`notKept`, the end of the line).
RunningAgentInfo* reportedRecord(SystemDocumentHandler* handler, const QString& agentUuid, const char* what,
                                 const char* notKept)
{
    // Only builds the usual message and leaves the lookup to the template, so both overloads agree
    // on what counts as a known agent.
    return reportedRecord(handler, agentUuid, [&] {
        qCritical() << what << "from agent" << agentUuid
                    << "which is unknown to us (no definition received for this agent, yet)." << notKept;
    });
}

} // namespace

void SystemDocumentHandler::updateAgentInstanceDefinitionFilePath(const QString& agentUuid, const QString& path)
{
    // This method and the update methods after it store in the record what the agent says of
    // itself and send nothing back. Requests to the agent go through the Flag methods further
    // down, whose effect comes back here as a report.
    if (RunningAgentInfo* info = reportedRecord(this, agentUuid, "Definition file path", "The path won't be saved."))
        info->setdefinitionFilePath(path);
}

void SystemDocumentHandler::updateAgentInstanceMappingFilePath(const QString& agentUuid, const QString& path)
{
    if (RunningAgentInfo* info = reportedRecord(this, agentUuid, "Mapping file path", "The path won't be saved."))
        info->setmappingFilePath(path);
}

void SystemDocumentHandler::updateAgentInstanceState(const QString& agentUuid, const QString& state)
{
    if (RunningAgentInfo* info = reportedRecord(this, agentUuid, "State", "The state won't be saved."))
        info->setstate(state);
}

void SystemDocumentHandler::updateAgentInstanceIsMuted(const QString& agentUuid, bool isMuted)
{
    // updateOutputIsMutedFlag later reads this stored state to decide how a single output can be
    // heard again.
    if (RunningAgentInfo* info = reportedRecord(this, agentUuid, "Mute state", "The mute state won't be saved."))
        info->setisMuted(isMuted);
}

void SystemDocumentHandler::updateAgentInstanceIsFrozen(const QString& agentUuid, bool isFrozen)
{
    // The stored value is also what updateAgentInstanceIsFrozenFlag compares with, so a report
    // that gets lost makes it judge by an old state.
    if (RunningAgentInfo* info = reportedRecord(this, agentUuid, "Freeze state", "The freeze state won't be saved"))
        info->setisFrozen(isFrozen);
}

void SystemDocumentHandler::updateAgentInstanceLogFilePath(const QString& agentUuid, const QString& path)
{
    if (RunningAgentInfo* info = reportedRecord(this, agentUuid, "Log file path", "The path won't be saved."))
        info->setlogFilePath(path);
}

void SystemDocumentHandler::updateAgentInstanceLogInFile(const QString& agentUuid, bool logInFile)
{
    if (RunningAgentInfo* info = reportedRecord(this, agentUuid, "Log in file state", "The state won't be saved."))
        info->setlogInFile(logInFile);
}

void SystemDocumentHandler::updateAgentInstanceLogInStream(const QString& agentUuid, bool logInStream)
{
    if (RunningAgentInfo* info = reportedRecord(this, agentUuid, "Log in stream state", "The state won't be saved."))
        info->setlogInStream(logInStream);
}

void SystemDocumentHandler::updateAgentInstanceOutputIsMuted(const QString& agentUuid, const QString& outputName,
                                                             bool isMuted)
{
    // An empty uuid or output name is dropped without a word, before the lookup that would log an
    // unknown agent.
    if (agentUuid.isEmpty() || outputName.isEmpty())
        return;
    if (RunningAgentInfo* info = reportedRecord(this, agentUuid, [&] {
            qWarning() << "Agent instance with uuid " << agentUuid << " doesn't exist";
        }))
        info->updateOutputIsMuted(outputName, isMuted);
}

// --- Orders of other editors and wishes of the user ---------------------------------------------

void SystemDocumentHandler::muteAgentFromExternalArbelo(const QString& fromAgentUUID, bool mute)
{
    SystemView* view = currentSystemView();
    if (!view || fromAgentUUID.isEmpty())
        return;
    // Another editor's order takes the same way as the local user's wish, so the outputs are
    // treated alike and the connection is checked in one place.
    if (RunningAgentInfo* info = view->getExistingRunningAgentInfo(fromAgentUUID))
        updateAgentIsMutedFlag(info, mute);
    else
        qWarning() << "Agent instance with uuid " << fromAgentUUID << " doesn't exist";
}

void SystemDocumentHandler::muteAgentOutputFromExternalArbelo(const QString& fromAgentUUID, const QString& outputName,
                                                              bool mute)
{
    SystemView* view = currentSystemView();
    if (!view || fromAgentUUID.isEmpty())
        return;
    RunningAgentInfo* info = view->getExistingRunningAgentInfo(fromAgentUUID);
    if (!info) {
        qWarning() << "Agent instance with uuid " << fromAgentUUID << " doesn't exist";
        return;
    }
    // The output is looked up in the agent's own definition, not among the IOs shown on the
    // instance, because only an output that the agent really announced can be muted.
    IO* output = outputName.isEmpty() ? nullptr : info->definition().getOutput(outputName);
    if (!output) {
        qWarning() << fromAgentUUID << " output " << outputName << " doesn't exist";
        return;
    }
    updateOutputIsMutedFlag(info, output, mute);
}

void SystemDocumentHandler::updateAgentIsMutedFlag(RunningAgentInfo* agentInstance, bool isMuted)
{
    Q_ASSERT(agentInstance);
    if (!agentInstance)
        return;
    // The wish is refused, not kept for later: it is not sent when the connection comes back. The
    // record stays unchanged as well, so what is shown remains the last reported state.
    if (!NetworkConfiguration::instance()->isConnected()) {
        qWarning() << "Not connected to the network: agent" << agentInstance->agentName() << "can not be (un)muted";
        return;
    }
    Q_EMIT updateAgentInstanceIsMutedRequest(agentInstance, isMuted);
    // Muting an agent clears the mutes of its outputs.
    if (isMuted) {
        for (IO* output : agentInstance->definition().outputs())
            Q_EMIT updateAgentInstanceOutputIsMutedRequest(agentInstance, output, false);
    }
}

void SystemDocumentHandler::updateOutputIsMutedFlag(RunningAgentInfo* agent, IO* output, bool mute)
{
    Q_ASSERT(agent && output);
    if (!agent || !output)
        return;
    if (!NetworkConfiguration::instance()->isConnected()) {
        qWarning() << "Not connected to the network: output" << output->name() << "of" << agent->agentName()
                   << "can not be (un)muted";
        return;
    }
    // The simple cases: an output is muted, or it is unmuted while the agent itself is not muted.
    // One request for that output is enough.
    if (mute || !agent->isMuted()) {
        Q_EMIT updateAgentInstanceOutputIsMutedRequest(agent, output, mute);
        return;
    }
    // One output of a muted agent is to be heard: the agent is unmuted with its other outputs muted.
    for (IO* other : agent->definition().outputs()) {
        if (other && other->name() != output->name())
            Q_EMIT updateAgentInstanceOutputIsMutedRequest(agent, other, true);
    }
    Q_EMIT updateAgentInstanceIsMutedRequest(agent, false);
}

void SystemDocumentHandler::updateAgentInstanceIsFrozenFlag(RunningAgentInfo* agentInstance, bool isFrozen)
{
    Q_ASSERT(agentInstance);
    // Sends a request only when the wish differs from the last reported state. The record is not
    // changed here: it follows when the agent reports its new state, so a control bound to it
    // shows what the agent does and not what was asked.
    if (agentInstance && agentInstance->isFrozen() != isFrozen)
        Q_EMIT updateAgentInstanceIsFrozenRequest(agentInstance, isFrozen);
}

void SystemDocumentHandler::updateAgentInstanceLogInFileFlag(RunningAgentInfo* agentInstance, bool logInFile)
{
    Q_ASSERT(agentInstance);
    // As for freezing, an unchanged value sends nothing, which also stops a control that is set
    // from a report from sending the same value back.
    if (agentInstance && agentInstance->logInFile() != logInFile)
        Q_EMIT updateAgentInstanceLogInFileRequest(agentInstance, logInFile);
}

void SystemDocumentHandler::updateAgentInstanceLogInStreamFlag(RunningAgentInfo* agentInstance, bool logInStream)
{
    Q_ASSERT(agentInstance);
    if (agentInstance && agentInstance->logInStream() != logInStream)
        Q_EMIT updateAgentInstanceLogInStreamRequest(agentInstance, logInStream);
}

void SystemDocumentHandler::saveAgentInstanceDefinitionOnHost(RunningAgentInfo* agentInstance)
{
    Q_ASSERT(agentInstance);
    if (!agentInstance)
        return;
    // The host may be null, in which case the line ends with an empty name. The request is sent
    // all the same, as it is addressed by the record.
    qInfo() << "Saving" << agentInstance->agentName() << "definiton on host"
            << (agentInstance->host() ? agentInstance->host()->hostName() : QString());
    Q_EMIT saveAgentInstanceDefinitionOnHostRequest(agentInstance);
}

void SystemDocumentHandler::saveAgentInstanceMappingOnHost(RunningAgentInfo* agentInstance)
{
    Q_ASSERT(agentInstance);
    if (!agentInstance)
        return;
    // Works like the saving of the definition but asks for the mapping. In both, the handler only
    // sends the request and writes no file itself.
    qInfo() << "Saving" << agentInstance->agentName() << "mapping on host"
            << (agentInstance->host() ? agentInstance->host()->hostName() : QString());
    Q_EMIT saveAgentInstanceMappingOnHostRequest(agentInstance);
}
