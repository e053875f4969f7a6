// The open document's reactions to the network, driven by agent processes on the loopback device
// of the test's own network namespace: an agent appearing adds its class and instance, its
// mappings show as links, its reported state shows on the instance, it leaving the network empties
// the instance; another editor is seen as an editor, and its exit as that of a known peer; a peer
// calls the service "importSystem".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "global/ruvideviinterface.h"
#include "plugins/arbelosystemviewclasspluginattachedtoarbelo.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "network_test_support.h"
#include "ruvidevi.h"
#include "undoredo/undoredo.h"

namespace {

using ArbeloFrameworkTest::waitUntil;

const char* kSource = R"({"definition": {"name": "source", "class": "Source", "package": "plant",
    "outputs": [{"name": "out", "type": "INTEGER"}]}})";
const char* kListener = R"({"definition": {"name": "listener", "class": "Listener", "package": "plant",
    "inputs": [{"name": "in", "type": "INTEGER"}, {"name": "spare", "type": "INTEGER"}]}})";
const char* kListenerMapping = R"({"mappings": [{"fromInput": "in", "toAgent": "source", "toOutput": "out"}],
    "splits": []})";

// The messages logged, from any thread, while `action` runs, with their levels.
template <typename Action>
QList<QPair<QtMsgType, QString>> typedMessagesDuring(Action action)
{
    static QMutex s_mutex;
    static QList<QPair<QtMsgType, QString>>* s_lines = nullptr;
    QList<QPair<QtMsgType, QString>> lines;
    {
        QMutexLocker locker(&s_mutex);
        s_lines = &lines;
    }
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        QMutexLocker locker(&s_mutex);
        if (s_lines)
            s_lines->append({type, text});
    });
    action();
    qInstallMessageHandler(previous);
    QMutexLocker locker(&s_mutex);
    s_lines = nullptr;
    return lines;
}

// The same, without the levels.
template <typename Action>
QStringList messagesDuring(Action action)
{
    QStringList texts;
    for (const auto& [type, text] : typedMessagesDuring(action))
        texts.append(text);
    return texts;
}

// The level of the first message that starts with `start`, or -1 when none does.
int levelOf(const QList<QPair<QtMsgType, QString>>& messages, const QString& start)
{
    for (const auto& [type, text] : messages)
        if (text.startsWith(start))
            return type;
    return -1;
}

const QString kUnknownPeerExit = QStringLiteral("exited but was unknown to us");

// One process of the tests' network peer program.
class PeerProcess : public NetworkTest::PeerProgram
{
public:
    explicit PeerProcess(const std::vector<std::string>& arguments)
        : PeerProgram(ARBELOFRAMEWORK_TEST_NETWORK_PEER_PATH, arguments)
    {
    }
};

class NetworkReactions : public NetworkTest::LoopbackEditorTest
{
protected:
    void SetUp() override
    {
        handler = SystemDocumentHandler::instance();
        handler->clearCurrentDocument();
        UndoRedo::instance()->clear();
        handler->setdocument(handler->createEmptySystemDocument());
        view = handler->currentSystemView();
        LoopbackEditorTest::SetUp();
        omb_net_set_timeout(3000);
        connectEditor();
    }

    void TearDown() override
    {
        processes.clear();
        LoopbackEditorTest::TearDown();
        handler->setelectionResult(ElectionResult::NONE);
        handler->clearCurrentDocument();
        UndoRedo::instance()->clear();
    }

    QString file(const char* name, const char* content)
    {
        QFile out(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return out.fileName();
    }

    PeerProcess& startAgent(const char* name, const char* definition, const char* mapping = nullptr)
    {
        std::vector<std::string> arguments{"agent", std::to_string(s_port),
                                           file((std::string(name) + ".json").c_str(), definition).toStdString()};
        if (mapping)
            arguments.push_back(file((std::string(name) + "-mapping.json").c_str(), mapping).toStdString());
        processes.push_back(std::make_unique<PeerProcess>(arguments));
        return *processes.back();
    }

    // The instance of the view running the agent of that uuid, once the handler has it.
    SystemViewClassInstance* waitInstance(const QString& agentUuid, int timeoutMs = 15000)
    {
        waitUntil([&] { return view->getClassInstanceFromAgentUuid(agentUuid) != nullptr; }, timeoutMs);
        return view->getClassInstanceFromAgentUuid(agentUuid);
    }

    SystemViewLink* mappingBetween(SystemViewClassInstance* output, const QString& outputName,
                                   SystemViewClassInstance* input, const QString& inputName)
    {
        for (SystemViewLink* link : view->links()) {
            if (link->type() == SystemViewLinkType::MAPPING && link->source() == output
                && link->sourceIO()->name() == outputName && link->destination() == input
                && link->destinationIO()->name() == inputName)
                return link;
        }
        return nullptr;
    }

    SystemDocumentHandler* handler = nullptr;
    SystemView* view = nullptr;
    QTemporaryDir folder;
    std::vector<std::unique_ptr<PeerProcess>> processes;
};

TEST_F(NetworkReactions, AnAgentAppearsWithItsClassShowsItsStateAndLeaves)
{
    // The user's edit before anything runs.
    ASSERT_TRUE(handler->createPackage(QString(), QStringLiteral("mine"), QString(), SystemDocumentColor::GREY,
                                       SystemDocumentIcon::ICON_PACKAGE));
    ASSERT_EQ(UndoRedo::instance()->count(), 1);

    PeerProcess& source = startAgent("source", kSource);
    const QString uuid = source.waitReady();
    ASSERT_FALSE(uuid.isEmpty()) << source.dump();
    SystemViewClassInstance* instance = waitInstance(uuid);
    ASSERT_TRUE(instance) << source.dump();

    Package* plant = handler->library()->getPackageWithPath(QStringLiteral("plant"));
    ASSERT_TRUE(plant);
    Class* sourceClass = plant->getClassWithName(QStringLiteral("Source"));
    ASSERT_TRUE(sourceClass);
    EXPECT_EQ(instance->classObject(), sourceClass);
    EXPECT_EQ(instance->name(), QStringLiteral("source"));
    EXPECT_TRUE(instance->isAgent());
    EXPECT_EQ(view->getAgentByName(QStringLiteral("source")), instance);
    EXPECT_TRUE(instance->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("out"), false));
    EXPECT_EQ(instance->numberOfRunningInstances(), 1);
    RunningAgentInfo* info = view->getExistingRunningAgentInfo(uuid);
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->peer() && info->host());
    EXPECT_EQ(info->host()->ipAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(handler->document()->getPeer(info->peer()->uuid()), info->peer());
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    // The agent's host is where it was seen.
    ASSERT_EQ(instance->getAllEncounteredAgentsOnHost().size(), 1);
    EXPECT_EQ(instance->getAllEncounteredAgentsOnHost().first()->host(), info->host());

    // The definition taken in emptied the history.
    EXPECT_EQ(UndoRedo::instance()->count(), 0);

    // A state change: the request goes out, the agent reports back, the instance shows it.
    ASSERT_TRUE(waitUntil([&] { return handler->electionResult() != ElectionResult::NONE; }));
    handler->updateAgentInstanceIsFrozenFlag(info, true);
    EXPECT_TRUE(waitUntil([&] { return info->isFrozen(); })) << source.dump();
    QSignalSpy agentMutes(handler, &SystemDocumentHandler::updateAgentInstanceIsMutedRequest);
    QSignalSpy outputMutes(handler, &SystemDocumentHandler::updateAgentInstanceOutputIsMutedRequest);
    QSignalSpy freezes(handler, &SystemDocumentHandler::updateAgentInstanceIsFrozenRequest);
    handler->updateAgentInstanceIsFrozenFlag(info, true); // already frozen: nothing is asked
    EXPECT_EQ(freezes.count(), 0);
    // Muting the agent clears the mutes of its outputs.
    handler->updateAgentIsMutedFlag(info, true);
    EXPECT_EQ(agentMutes.count(), 1);
    ASSERT_EQ(outputMutes.count(), 1);
    EXPECT_FALSE(outputMutes.first().at(2).toBool());
    EXPECT_TRUE(waitUntil([&] { return instance->isMuted(); })) << source.dump();
    // Its only output heard again: the agent is unmuted (it has no other output to mute).
    handler->updateOutputIsMutedFlag(info, info->definition().getOutput("out"), false);
    EXPECT_EQ(outputMutes.count(), 1);
    ASSERT_EQ(agentMutes.count(), 2);
    EXPECT_FALSE(agentMutes.last().at(1).toBool());
    EXPECT_TRUE(waitUntil([&] { return !instance->isMuted(); })) << source.dump();

    // Leaving the network empties the instance, which stays in the view.
    const auto left = typedMessagesDuring([&] {
        source.sendSignal(SIGKILL);
        EXPECT_TRUE(waitUntil([&] { return !instance->agentIsRunning(); }, 20000));
    });
    EXPECT_EQ(levelOf(left, "Agent source ( " + uuid + " ) exited"), QtInfoMsg);
    EXPECT_EQ(view->getAgentByName(QStringLiteral("source")), instance);
    EXPECT_FALSE(view->getExistingRunningAgentInfo(uuid));
    EXPECT_TRUE(handler->library()->getPackageWithPath(QStringLiteral("mine")));
}

TEST_F(NetworkReactions, MappingsOfRunningAgentsShowAsLinksAndLinksBecomeMappings)
{
    PeerProcess& source = startAgent("source", kSource);
    const QString sourceUuid = source.waitReady();
    SystemViewClassInstance* sourceInstance = waitInstance(sourceUuid);
    ASSERT_TRUE(sourceInstance) << source.dump();
    PeerProcess& listener = startAgent("listener", kListener, kListenerMapping);
    const QString listenerUuid = listener.waitReady();
    SystemViewClassInstance* listenerInstance = waitInstance(listenerUuid);
    ASSERT_TRUE(listenerInstance) << listener.dump();

    // The listener's own mapping shows as a link.
    EXPECT_TRUE(waitUntil([&] {
        return mappingBetween(sourceInstance, "out", listenerInstance, "in") != nullptr;
    })) << listener.dump();

    // As leader, a link drawn in the view becomes a mapping of the running agent.
    ASSERT_TRUE(waitUntil([&] { return handler->isLeader(); }));
    SystemViewLink* drawn = nullptr;
    const auto asked = typedMessagesDuring([&] {
        drawn = view->createLink(
            sourceInstance, sourceInstance->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("out"), false),
            listenerInstance, listenerInstance->getIO(SystemViewIOSubType::INPUT, QStringLiteral("spare"), false));
    });
    ASSERT_TRUE(drawn);
    EXPECT_EQ(levelOf(asked, "MAP FROM \"listener\" . \"spare\" TO \"source\" . \"out\""), QtDebugMsg);
    RunningAgentInfo* listenerInfo = view->getExistingRunningAgentInfo(listenerUuid);
    ASSERT_TRUE(listenerInfo);
    // The agent reports it back; the leader says that it imposes its links.
    const auto reported = typedMessagesDuring([&] {
        EXPECT_TRUE(waitUntil([&] {
            for (const QJsonValue& element : listenerInfo->mappingsJson())
                if (element.toObject().value("fromInput").toString() == QStringLiteral("spare"))
                    return true;
            return false;
        })) << listener.dump();
    });
    EXPECT_EQ(levelOf(reported, "We are LEADER, we impose our mappings and splits to the running agents"), QtInfoMsg);
    EXPECT_TRUE(mappingBetween(sourceInstance, "out", listenerInstance, "in"));
}

// Two editors, each with its document handler: this one follows, the other leads. A link deleted
// here while the agent of its input runs nowhere is told to no one: the leader keeps it, maps the
// agent with it when it starts again, and it comes back here as the agent's mapping.
TEST_F(NetworkReactions, ALinkAFollowerDeletesWhileItsAgentIsStoppedComesBackFromTheLeader)
{
    processes.push_back(
        std::make_unique<PeerProcess>(std::vector<std::string>{"editor", std::to_string(s_port), "document"}));
    PeerProcess& leader = *processes.back();
    ASSERT_FALSE(leader.waitReady().isEmpty()) << leader.dump();
    const auto leaderLinks = [&] {
        size_t from = leader.lineCount();
        leader.writeLine("links");
        return leader.findLine("^LINKS", std::chrono::seconds(10), &from);
    };

    PeerProcess& source = startAgent("source", kSource);
    SystemViewClassInstance* sourceInstance = waitInstance(source.waitReady());
    ASSERT_TRUE(sourceInstance) << source.dump();
    PeerProcess& listener = startAgent("listener", kListener, kListenerMapping);
    SystemViewClassInstance* listenerInstance = waitInstance(listener.waitReady());
    ASSERT_TRUE(listenerInstance) << listener.dump();
    ASSERT_TRUE(waitUntil([&] { return mappingBetween(sourceInstance, "out", listenerInstance, "in") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return leaderLinks() == "LINKS source.out>listener.in"; })) << leader.dump();

    // Once the two editors have held their election, the other one takes the lead.
    ASSERT_TRUE(waitUntil([&] {
        return handler->electionResult() == ElectionResult::WON || handler->electionResult() == ElectionResult::LOST;
    }, 15000));
    const auto led = typedMessagesDuring([&] {
        ASSERT_TRUE(leader.writeLine("lead"));
        ASSERT_FALSE(leader.findLine("^LEADING").empty()) << leader.dump();
        ASSERT_TRUE(waitUntil([&] { return handler->electionResult() == ElectionResult::LOST; }));
    });
    // (The order is logged with its frame, then with what it means here.)
    EXPECT_EQ(levelOf(led, "\"FORCE_LEADER\" \""), QtDebugMsg);
    EXPECT_EQ(levelOf(led, "\"FORCE_LEADER\" false"), QtDebugMsg);

    // The listener stops; its link is deleted here, and nothing is shouted for the leader.
    listener.closeInput();
    ASSERT_TRUE(waitUntil([&] { return !listenerInstance->agentIsRunning(); }, 20000)) << listener.dump();
    const auto told = typedMessagesDuring(
        [&] { handler->deleteLink(mappingBetween(sourceInstance, "out", listenerInstance, "in")); });
    EXPECT_EQ(levelOf(told, "ELECTION UNMAP FROM"), -1);
    EXPECT_FALSE(mappingBetween(sourceInstance, "out", listenerInstance, "in"));
    waitUntil([] { return false; }, 1000);
    EXPECT_EQ(leaderLinks(), "LINKS source.out>listener.in") << leader.dump();

    // Started again with no mapping of its own: the leader maps it, and the link is back here.
    PeerProcess& again = startAgent("listener", kListener);
    const QString againUuid = again.waitReady();
    ASSERT_TRUE(waitUntil([&] { return view->getExistingRunningAgentInfo(againUuid) != nullptr; }, 15000))
        << again.dump();
    RunningAgentInfo* record = view->getExistingRunningAgentInfo(againUuid);
    EXPECT_TRUE(waitUntil([&] { return record->mappingsJson().size() == 1; }, 15000)) << again.dump();
    EXPECT_TRUE(waitUntil([&] { return mappingBetween(sourceInstance, "out", listenerInstance, "in") != nullptr; }, 10000));
    EXPECT_EQ(leaderLinks(), "LINKS source.out>listener.in") << leader.dump();
}

TEST_F(NetworkReactions, AnotherEditorIsSeenAsAnEditor)
{
    QSignalSpy editors(bridge, &RuvideviInterface::arbelosPeerIdChanged);
    processes.push_back(std::make_unique<PeerProcess>(std::vector<std::string>{"editor", std::to_string(s_port)}));
    const QString uuid = processes.back()->waitReady();
    ASSERT_FALSE(uuid.isEmpty()) << processes.back()->dump();
    ASSERT_TRUE(waitUntil([&] { return bridge->arbelosPeerId().size() == 1; }, 15000)) << processes.back()->dump();
    const QString peerId = bridge->arbelosPeerId().first();
    // Nothing of it enters the document: no peer, no instance.
    QTest::qWait(500);
    EXPECT_FALSE(handler->document()->getPeer(peerId));
    EXPECT_TRUE(view->getAllClassInstances().isEmpty());
    EXPECT_FALSE(view->getClassInstanceFromAgentUuid(uuid));

    // Its exit is that of a peer the document does not hold: warned about as any such exit.
    const auto messages = typedMessagesDuring([&] {
        processes.back()->closeInput();
        EXPECT_TRUE(waitUntil([&] { return bridge->arbelosPeerId().isEmpty(); }, 20000));
        waitUntil([] { return false; }, 300); // (the exit reaches the document)
    });
    EXPECT_EQ(levelOf(messages, "Peer with uuid  \"" + peerId + "\"  exited but was unknown to us."), QtWarningMsg);
}

// Another peer stops this editor's agent ("STOP_PEER"): the editor shows itself off the network,
// where it would go on showing itself connected with its agent stopped.
TEST_F(NetworkReactions, AStopFromAnotherPeerTakesTheEditorOffTheNetwork)
{
    processes.push_back(std::make_unique<PeerProcess>(std::vector<std::string>{"editor", std::to_string(s_port)}));
    PeerProcess& other = *processes.back();
    ASSERT_FALSE(other.waitReady().isEmpty()) << other.dump();
    ASSERT_TRUE(waitUntil([&] { return bridge->arbelosPeerId().size() == 1; }, 15000)) << other.dump();
    QSignalSpy stops(bridge, &RuvideviInterface::ombExternalStopReceived);
    // (Until the other editor knows this one.)
    ASSERT_TRUE(waitUntil([&] {
        size_t from = other.lineCount();
        other.writeLine("stop-editors");
        return other.findLine("^STOPPED [1-9]", std::chrono::seconds(2), &from).size() > 0;
    }, 15000)) << other.dump();
    ASSERT_TRUE(waitUntil([&] { return stops.count() > 0; }, 15000)) << other.dump();
    EXPECT_TRUE(waitUntil([&] { return !configuration->isConnected(); }));
    EXPECT_FALSE(omb_is_started());
}

TEST_F(NetworkReactions, APeerCallsImportSystem)
{
    // The editor application's answer to the service: the system goes to the root of the current
    // view, with its library, as a change without undo step.
    PluginManager* plugins = PluginManager::instance();
    plugins->initPlugins();
    plugins->loadPlugins();
    ASSERT_TRUE(plugins->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::CONTAINER));
    QList<QPair<QString, QString>> calls;
    QList<JsonDocumentError> errors;
    QObject context;
    QObject::connect(bridge, &RuvideviInterface::importSystem, &context, [&](QString name, QString json) {
        calls.append({name, json});
        handler->createInstanceWithContentOfSystemJson(QJsonDocument::fromJson(json.toUtf8()), false, name, nullptr,
                                                       QPointF(0, 0), true, false, false, &errors);
    });
    char* ownUuid = omb_agent_uuid();
    const std::string editorUuid = ownUuid ? ownUuid : "";
    free(ownUuid);
    const char* system = R"({"library": {"classes": [{"uuid": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
        "className": "Pump", "package": "plant", "plugin": "ruvidevi_class", "definition": {"name": "Pump", "inputs": [{"name": "flow",
        "type": "DOUBLE"}]}}]}, "systemViews": [{"name": "imported", "children": [{"uuid": "pump-1",
        "class": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70", "name": "pump", "x": 10, "y": 10}]}]})";
    processes.push_back(std::make_unique<PeerProcess>(std::vector<std::string>{
        "call", std::to_string(s_port), editorUuid, "line", file("system.json", system).toStdString()}));
    EXPECT_FALSE(processes.back()->findLine("^CALLED$").empty()) << processes.back()->dump();
    ASSERT_TRUE(waitUntil([&] { return !calls.isEmpty(); })) << processes.back()->dump();
    EXPECT_EQ(calls.first().first, QStringLiteral("line"));
    EXPECT_EQ(QJsonDocument::fromJson(calls.first().second.toUtf8()), QJsonDocument::fromJson(system));

    // One container named as asked, holding the instance of the imported class.
    QStringList texts;
    for (const JsonDocumentError& error : errors)
        texts.append(error.message());
    // (The calling agent itself shows as an instance of its own.)
    QList<SystemViewGroupToolInstance*> containers;
    for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
        if (auto* container = qobject_cast<SystemViewGroupToolInstance*>(instance))
            containers.append(container);
    ASSERT_EQ(containers.size(), 1) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();
    SystemViewGroupToolInstance* container = containers.first();
    EXPECT_EQ(container->name(), QStringLiteral("line"));
    Class* pump = handler->library()->getClassWithUUID("6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70");
    ASSERT_TRUE(pump);
    ASSERT_EQ(container->instances().size(), 1);
    auto* instance = qobject_cast<SystemViewClassInstance*>(container->instances().first());
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->classObject(), pump);
    EXPECT_EQ(UndoRedo::instance()->count(), 0);
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    plugins->unloadPlugins();
}

// The same reactions without processes, where the network's timing would make a case hard to
// build: definitions and the undo history, new agents and their conflicts, the follower's and the
// other editors' side of mappings, and malformed announcements.
class ReactionsWithoutProcesses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handler = SystemDocumentHandler::instance();
        handler->clearCurrentDocument();
        UndoRedo::instance()->clear();
        handler->setdocument(handler->createEmptySystemDocument());
        view = handler->currentSystemView();
        handler->peerEntered("10.0.0.7", "plc", "peer-1", "10.0.0.7:5670", "source --port 5670", "v4", "4.0", "5671");
    }
    void TearDown() override
    {
        handler->clearCurrentDocument();
        UndoRedo::instance()->clear();
    }
    static QJsonObject definition(const char* json)
    {
        return QJsonDocument::fromJson(json).object().value("definition").toObject();
    }
    // The source (agent-1) and the listener (agent-2) met on peer-1, with their IOs.
    void meetSourceAndListener()
    {
        handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "source", "agent-1", definition(kSource));
        handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "listener", "agent-2", definition(kListener));
        source = view->getAgentByName("source");
        listener = view->getAgentByName("listener");
        ASSERT_TRUE(source && listener);
        out = source->getIO(SystemViewIOSubType::OUTPUT, "out", false);
        in = listener->getIO(SystemViewIOSubType::INPUT, "in", false);
        spare = listener->getIO(SystemViewIOSubType::INPUT, "spare", false);
    }

    // The splitters that links of the view feed, in the order of the links.
    QList<SystemViewBaseInstance*> splitters() const
    {
        QList<SystemViewBaseInstance*> found;
        for (SystemViewLink* link : view->links()) {
            auto* tool = qobject_cast<SystemViewToolInstance*>(link->destination());
            if (tool && tool->toolUuid() == ReservedAgentAndToolFamilies::SPLITTER && !found.contains(tool))
                found.append(tool);
        }
        return found;
    }
    // The names of the instances a splitter's branches go into, sorted, once per branch.
    QStringList branches(SystemViewBaseInstance* splitter) const
    {
        QStringList names;
        for (SystemViewLink* link : view->links())
            if (link->source() == splitter)
                names.append(link->destination()->name() + "." + link->destinationIO()->name());
        names.sort();
        return names;
    }

    SystemDocumentHandler* handler = nullptr;
    SystemView* view = nullptr;
    SystemViewClassInstance* source = nullptr;
    SystemViewClassInstance* listener = nullptr;
    SystemViewBaseIO* out = nullptr;
    SystemViewBaseIO* in = nullptr;
    SystemViewBaseIO* spare = nullptr;
};

// Every definition taken in empties the undo history, one that changes nothing too; one that is
// not taken in (a peer unknown, an agent of the script runner) leaves it.
TEST_F(ReactionsWithoutProcesses, EveryDefinitionTakenInEmptiesTheUndoHistory)
{
    const char* kScriptRunner = R"({"definition": {"name": "runner", "class": "OmbScript",
        "package": "ruvidevi::network"}})";
    const char* kOtherClass = R"({"definition": {"name": "source", "class": "Other", "package": "plant",
        "outputs": [{"name": "out", "type": "INTEGER"}]}})";
    const struct {
        const char* what;
        const char* peer;
        const char* name;
        const char* uuid;
        const char* json;
        bool emptied;
        bool warnsOfKnownLine;
    } cases[] = {
        {"a new agent", "peer-1", "source", "agent-1", kSource, true, false},
        {"the same again", "peer-1", "source", "agent-1", kSource, true, true},
        {"an agent of another class under the name", "peer-1", "source", "agent-2", kOtherClass, true, false},
        {"an unknown peer", "peer-9", "pump", "agent-3", kSource, false, false},
        {"the script runner", "peer-1", "runner", "agent-4", kScriptRunner, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(handler->createPackage(QString(), QString::fromLatin1(c.uuid), QString(), SystemDocumentColor::GREY,
                                           SystemDocumentIcon::ICON_PACKAGE));
        ASSERT_TRUE(UndoRedo::instance()->canUndo());
        const QStringList messages = messagesDuring(
            [&] { handler->createOrUpdateAgentInstanceWithOmbDefinition(c.peer, c.name, c.uuid, definition(c.json)); });
        EXPECT_EQ(UndoRedo::instance()->count() == 0, c.emptied);
        EXPECT_EQ(messages.join('\n').contains("already exists for host"), c.warnsOfKnownLine)
            << messages.join('\n').toStdString();
    }
    EXPECT_EQ(view->getAllClassInstances().size(), 1);
    EXPECT_TRUE(handler->library()->getPackageWithPath("agent-1"));
}

// An agent that no instance names gets one near the centre of what the view shows (its size before
// its IOs, so over one another), with an agent IO for every input and output of its definition.
TEST_F(ReactionsWithoutProcesses, ANewAgentIsPlacedAtTheViewsCentreWithEachIOOfItsDefinition)
{
    const char* kOdd = R"({"definition": {"name": "odd", "class": "Odd", "package": "plant",
        "inputs": [{"name": "in", "type": "INTEGER"}, {"name": "other", "type": "STRING"}],
        "outputs": [{"name": "out", "type": "DOUBLE"}], "attributes": [{"name": "gain", "type": "DOUBLE"}]}})";
    // (Its class, without IOs: the instances get them all as agent IOs.)
    ASSERT_TRUE(handler->createClass(QString(), QStringLiteral("Odd"), QStringLiteral("plant"),
                                     SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS));
    const QRectF shown = SystemViewManager::instance()->sceneViewport();
    for (int round = 0; round < 8; ++round) {
        const QString name = QStringLiteral("odd%1").arg(round);
        QJsonObject json = definition(kOdd);
        json.insert("name", name);
        handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", name, "agent-" + name, json);
        SystemViewClassInstance* instance = view->getAgentByName(name);
        ASSERT_TRUE(instance);
        EXPECT_LE(std::abs(instance->x() + instance->width() / 2 - shown.center().x()), 25) << instance->x();
        EXPECT_EQ(instance->agentInputs().size(), 2);
        EXPECT_EQ(instance->agentOutputs().size(), 1);
        EXPECT_TRUE(instance->getIO(SystemViewIOSubType::INPUT, "other", false));
    }
}

// The differences shown on an instance are those between what the agent announces and the
// instance's class, also for an agent naming another class, of the library or not: that is the
// class the conflicts window names and applies them to.
TEST_F(ReactionsWithoutProcesses, ConflictsAreWithTheInstancesClass)
{
    const char* kMore = R"({"definition": {"name": "source", "class": "%1", "package": "plant",
        "outputs": [{"name": "out", "type": "INTEGER"}, {"name": "more", "type": "INTEGER"}]}})";
    handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "source", "agent-1", definition(kSource));
    SystemViewClassInstance* instance = view->getAgentByName("source");
    ASSERT_TRUE(instance);
    const QByteArray unknownClass = QString::fromLatin1(kMore).arg("Elsewhere").toUtf8();
    handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "source", "agent-2", definition(unknownClass));
    EXPECT_TRUE(instance->hasConflictsForAgent("agent-2"));
    // A class of the library that holds the agent's outputs: still compared with the instance's.
    ASSERT_TRUE(handler->createClassWithRuvideviDefinition(definition(QString::fromLatin1(kMore).arg("Known").toUtf8())));
    const QByteArray knownClass = QString::fromLatin1(kMore).arg("Known").toUtf8();
    handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "source", "agent-3", definition(knownClass));
    EXPECT_TRUE(instance->hasConflictsForAgent("agent-3"));
    // Its own class, announced as the class holds it: none.
    handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "source", "agent-1", definition(kSource));
    EXPECT_FALSE(instance->hasConflictsForAgent("agent-1"));
}

TEST_F(ReactionsWithoutProcesses, AFollowerAdoptsTheAgentsMappingsAndOnlyAWinnerObeysOtherEditors)
{
    ASSERT_NO_FATAL_FAILURE(meetSourceAndListener());
    ASSERT_TRUE(view->createLink(source, out, listener, spare));
    ASSERT_TRUE(view->createSplit(listener, spare, source, out));
    auto linked = [&](SystemViewBaseIO* input) { return view->getLink(source, out, listener, input) != nullptr; };
    auto splitters = [&] {
        return std::count_if(view->links().cbegin(), view->links().cend(), [](SystemViewLink* link) {
            auto* tool = link ? qobject_cast<SystemViewToolInstance*>(link->destination()) : nullptr;
            return tool && tool->toolUuid() == ReservedAgentAndToolFamilies::SPLITTER;
        });
    };
    ASSERT_EQ(splitters(), 1);

    // The listener runs with "in" mapped only: a follower shows that and nothing else. Catching up
    // asks nothing of the network: the agent does not hold what the view drops (while another
    // editor leads, such a request would reach it as a user's deletion).
    QSignalSpy mappingRequests(handler, &SystemDocumentHandler::mappingRequest);
    QSignalSpy splitRequests(handler, &SystemDocumentHandler::splitRequest);
    const auto report = [&](const char* agent, const char* json) {
        const QJsonObject mapping = QJsonDocument::fromJson(json).object();
        handler->updateAgentInstanceMappingsAndSplitsWithOmbMappings(agent, mapping.value("mappings").toArray(),
                                                                     mapping.value("splits").toArray());
    };
    handler->resetChangesCount();
    const auto caughtUp = typedMessagesDuring([&] {
        // Before the agents report anything, the election lost takes nothing from the view.
        handler->setelectionResult(ElectionResult::LOST);
        EXPECT_TRUE(linked(spare));
        EXPECT_EQ(splitters(), 1);
        // An agent's first report may come before the leader imposes its links: the view keeps
        // them a while, then drops what the agent still lacks.
        report("agent-2", kListenerMapping);
        EXPECT_TRUE(linked(spare));
        EXPECT_TRUE(waitUntil([&] { return !linked(spare) && splitters() == 0; }, 6000));
    });
    // (The log says what happened, once; and the document changed, as another editor's user
    // changed the agents.)
    const QString removal = QStringLiteral("Remove extra mapping \"source\" . \"out\"  =>  \"listener\" . \"spare\"");
    EXPECT_EQ(levelOf(caughtUp, removal), QtInfoMsg);
    EXPECT_EQ(levelOf(caughtUp, "We are FOLLOWER, we reset our mapping to match the one from the running agent"), QtInfoMsg);
    int removals = 0;
    for (const auto& [type, text] : caughtUp)
        removals += text.startsWith("Remove extra mapping");
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(handler->hasChanges());
    EXPECT_TRUE(linked(in));
    EXPECT_FALSE(linked(spare));
    EXPECT_EQ(splitters(), 0);
    EXPECT_EQ(mappingRequests.count(), 0);
    EXPECT_EQ(splitRequests.count(), 0);

    // Later reports are followed at once, either way; one that changes nothing leaves the document
    // as saved and says nothing.
    const char* bothMapped = R"({"mappings": [{"fromInput": "in", "toAgent": "source", "toOutput": "out"},
        {"fromInput": "spare", "toAgent": "source", "toOutput": "out"}], "splits": []})";
    const struct
    {
        const char* json;
        bool spareLinked;
        bool changes;
        bool removalLogged;
    } reports[] = {
        {bothMapped, true, true, false},
        {bothMapped, true, false, false},
        {kListenerMapping, false, true, true},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.json);
        handler->resetChangesCount();
        const QStringList messages = messagesDuring([&] { report("agent-2", r.json); });
        EXPECT_EQ(linked(spare), r.spareLinked);
        EXPECT_EQ(handler->hasChanges(), r.changes);
        EXPECT_EQ(messages.join('\n').contains("Remove extra mapping"), r.removalLogged) << messages.join('\n').toStdString();
    }
    // Other editors' orders to unmap: obeyed by the winner only.
    for (ElectionResult::Value result : {ElectionResult::NO_ANSWER, ElectionResult::LOST, ElectionResult::NONE}) {
        handler->setelectionResult(result);
        handler->deleteMappingFromExternalArbelo("agent-2", "in", "source", "out");
        EXPECT_TRUE(linked(in)) << int(result);
    }
    // The winner's document changes as the other editor's did.
    handler->setelectionResult(ElectionResult::WON);
    handler->resetChangesCount();
    ASSERT_FALSE(handler->hasChanges());
    handler->deleteMappingFromExternalArbelo("agent-2", "in", "source", "out");
    EXPECT_FALSE(linked(in));
    EXPECT_TRUE(handler->hasChanges());
    ASSERT_TRUE(view->createSplit(listener, spare, source, out));
    handler->resetChangesCount();
    handler->deleteSplitFromExternalArbelo("agent-2", "spare", "source", "out");
    EXPECT_EQ(splitters(), 0);
    EXPECT_TRUE(handler->hasChanges());
    handler->deleteMappingFromExternalArbelo("agent-2", "in", "source", "out");
    handler->deleteMappingFromExternalArbelo("unknown-agent", "in", "source", "out");
    handler->splitWorkEmitted("not a split line");
    handler->splitWorkEmitted("source(agent-1).out to listener(agent-2).in");

    // The listener started again: its first report, without mappings, followed by the links the
    // leader imposes; nothing goes from the view, nothing is said, the document stays as saved.
    handler->stopRunningAgentInfo("agent-2");
    handler->setelectionResult(ElectionResult::LOST);
    handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "listener", "agent-5", definition(kListener));
    ASSERT_EQ(view->getAgentByName("listener"), listener);
    ASSERT_TRUE(view->createLink(source, out, listener, in));
    ASSERT_TRUE(view->createLink(source, out, listener, spare));
    handler->resetChangesCount();
    const QStringList imposed = messagesDuring([&] {
        report("agent-5", R"({"mappings": [], "splits": []})");
        report("agent-5", bothMapped);
        waitUntil([] { return false; }, 4000);
    });
    EXPECT_TRUE(linked(in));
    EXPECT_TRUE(linked(spare));
    EXPECT_FALSE(handler->hasChanges());
    EXPECT_FALSE(imposed.join('\n').contains("Remove extra mapping")) << imposed.join('\n').toStdString();
}

// A user's deletion of a link reaches the network only through the running agent of its input:
// asked to drop the mapping or split (the network bridge shouts that for the leader while this
// editor follows). Into an agent that runs nowhere, no one hears of it, follower or not.
TEST_F(ReactionsWithoutProcesses, ADeletedLinkIsToldOnlyToARunningAgent)
{
    ASSERT_NO_FATAL_FAILURE(meetSourceAndListener());
    const auto splitterLink = [&](bool into) -> SystemViewLink* {
        for (SystemViewLink* link : view->links()) {
            auto* tool = qobject_cast<SystemViewToolInstance*>(into ? link->destination() : link->source());
            if (tool && tool->toolUuid() == ReservedAgentAndToolFamilies::SPLITTER)
                return link;
        }
        return nullptr;
    };
    const struct {
        const char* what;
        ElectionResult::Value result;
        bool listenerRuns;
        bool split;
        bool intoSplitter;
    } cases[] = {
        {"a mapping of a stopped agent, following", ElectionResult::LOST, false, false, false},
        {"a split of a stopped agent, into its splitter", ElectionResult::LOST, false, true, true},
        {"a split of a stopped agent, out of its splitter", ElectionResult::LOST, false, true, false},
        {"a mapping of a stopped agent, leading", ElectionResult::WON, false, false, false},
        {"a mapping of a running agent, following", ElectionResult::LOST, true, false, false},
        {"a split of a running agent, following", ElectionResult::LOST, true, true, false},
        {"a mapping of a running agent, leading", ElectionResult::WON, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.listenerRuns) {
            handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "listener", "agent-3", definition(kListener));
        } else {
            handler->stopRunningAgentInfo("agent-2");
            handler->stopRunningAgentInfo("agent-3");
        }
        ASSERT_EQ(listener->agentIsRunning(), c.listenerRuns);
        handler->setelectionResult(c.result);
        SystemViewLink* link = nullptr;
        if (c.split) {
            ASSERT_TRUE(view->createSplit(listener, in, source, out));
            link = splitterLink(c.intoSplitter);
        } else {
            link = view->createLink(source, out, listener, in);
        }
        ASSERT_TRUE(link);
        QSignalSpy mappings(handler, &SystemDocumentHandler::mappingRequest);
        QSignalSpy splits(handler, &SystemDocumentHandler::splitRequest);
        handler->deleteLink(link);
        QSignalSpy& told = c.split ? splits : mappings;
        ASSERT_EQ(told.count(), c.listenerRuns ? 1 : 0);
        EXPECT_EQ((c.split ? mappings : splits).count(), 0);
        if (c.listenerRuns) {
            const QList<QVariant> request = told.first();
            EXPECT_EQ(QStringList({request.at(1).toString(), request.at(2).toString(), request.at(3).toString()}).join(' '),
                      "in source out");
            EXPECT_FALSE(request.at(4).toBool());
        }
        // (What is left of the splitter goes too.)
        for (SystemViewLink* left = splitterLink(true); left; left = splitterLink(true))
            view->deleteInstance(left->destination());
        for (SystemViewLink* left = splitterLink(false); left; left = splitterLink(false))
            view->deleteInstance(left->source());
    }

    // The leader's side: an order without agent uuid names no running agent and deletes nothing.
    handler->stopRunningAgentInfo("agent-3");
    handler->setelectionResult(ElectionResult::WON);
    ASSERT_TRUE(view->createLink(source, out, listener, in));
    const auto refused = typedMessagesDuring([&] {
        handler->deleteMappingFromExternalArbelo(QString(), "in", "source", "out");
        handler->deleteSplitFromExternalArbelo(QString(), "in", "source", "out");
    });
    EXPECT_TRUE(view->getLink(source, out, listener, in));
    EXPECT_EQ(levelOf(refused, "Could not find mapping for deletion from external Arbelo:"), QtWarningMsg);
    EXPECT_EQ(levelOf(refused, "Could not find split for deletion from external Arbelo:"), QtWarningMsg);
    EXPECT_EQ(levelOf(refused, "Agent \"\" unknown"), QtWarningMsg);
}

// Another editor's order to remove a split takes the branch into the input it names, not the
// splitter, which feeds another agent's input too; the splitter goes with its last branch.
TEST_F(ReactionsWithoutProcesses, ASplitOrderTakesItsBranchOnly)
{
    ASSERT_NO_FATAL_FAILURE(meetSourceAndListener());
    handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "other", "agent-7", definition(kListener));
    SystemViewClassInstance* other = view->getAgentByName("other");
    ASSERT_TRUE(other);
    SystemViewBaseIO* otherIn = other->getIO(SystemViewIOSubType::INPUT, "in", false);
    handler->setelectionResult(ElectionResult::WON);
    ASSERT_TRUE(view->createSplit(listener, in, source, out));
    ASSERT_TRUE(view->createSplit(other, otherIn, source, out));
    ASSERT_EQ(splitters().size(), 1);
    SystemViewBaseInstance* splitter = splitters().first();
    const QString splitterUuid = splitter->uuid();
    ASSERT_EQ(branches(splitter), QStringList({"listener.in", "other.in"}));
    QSignalSpy splits(handler, &SystemDocumentHandler::splitRequest);

    handler->resetChangesCount();
    handler->deleteSplitFromExternalArbelo("agent-7", "in", "source", "out");
    ASSERT_EQ(splitters().size(), 1);
    EXPECT_EQ(splitters().first()->uuid(), splitterUuid);
    EXPECT_EQ(branches(splitters().first()), QStringList({"listener.in"}));
    EXPECT_TRUE(handler->hasChanges());
    // That agent alone is asked to drop its split.
    ASSERT_EQ(splits.count(), 1);
    EXPECT_EQ(qvariant_cast<RunningAgentInfo*>(splits.first().at(0))->agentUuid(), "agent-7");
    EXPECT_FALSE(splits.first().at(4).toBool());

    handler->deleteSplitFromExternalArbelo("agent-2", "in", "source", "out");
    EXPECT_TRUE(splitters().isEmpty());
    EXPECT_FALSE(view->getInstanceByUuid(splitterUuid));
}

// A follower catching up with an agent's splits takes from the splitter only the branch into
// that agent that it lacks: the branch into another agent, which holds it, stays with the
// splitter. The splitter goes with its last branch, and nothing is asked of the agents.
TEST_F(ReactionsWithoutProcesses, AFollowerTakesOnlyTheSplitBranchesAnAgentLacks)
{
    ASSERT_NO_FATAL_FAILURE(meetSourceAndListener());
    handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "other", "agent-7", definition(kListener));
    SystemViewClassInstance* other = view->getAgentByName("other");
    ASSERT_TRUE(other);
    const auto reportSplits = [&](const char* agent, const char* json) {
        handler->updateAgentInstanceMappingsAndSplitsWithOmbMappings(agent, QJsonArray(),
                                                                     QJsonDocument::fromJson(json).array());
    };
    const char* fromSource = R"([{"fromInput": "in", "toAgent": "source", "toOutput": "out"}])";
    // Before the election: the listener holds no split, the other agent the one from the source.
    reportSplits("agent-2", "[]");
    reportSplits("agent-7", fromSource);
    ASSERT_TRUE(view->createSplit(listener, in, source, out));
    ASSERT_EQ(splitters().size(), 1);
    const QString splitterUuid = splitters().first()->uuid();
    ASSERT_EQ(branches(splitters().first()), QStringList({"listener.in", "other.in"}));
    QSignalSpy splitRequests(handler, &SystemDocumentHandler::splitRequest);

    handler->resetChangesCount();
    handler->setelectionResult(ElectionResult::LOST);
    ASSERT_EQ(splitters().size(), 1);
    EXPECT_EQ(splitters().first()->uuid(), splitterUuid);
    EXPECT_EQ(branches(splitters().first()), QStringList({"other.in"}));
    EXPECT_TRUE(handler->hasChanges());

    // The other agent drops its split too: the splitter goes with that last branch.
    reportSplits("agent-7", "[]");
    EXPECT_TRUE(splitters().isEmpty());
    EXPECT_FALSE(view->getInstanceByUuid(splitterUuid));
    EXPECT_EQ(splitRequests.count(), 0);
}

// The document is changed by an agent met anew (a record for an agent uuid the view did not
// know: met for the first time, gone and back under another uuid, seen on another host), by what
// an agent brings that it lacked (an IO more), and by a link that the agents' mappings add or take
// away. An agent heard again under its uuid changes nothing.
TEST_F(ReactionsWithoutProcesses, WhatOfTheAgentsChangesTheDocument)
{
    const char* kSourceWithMore = R"({"definition": {"name": "source", "class": "Source", "package": "plant",
        "outputs": [{"name": "out", "type": "INTEGER"}, {"name": "more", "type": "INTEGER"}]}})";
    const auto changedBy = [&](const std::function<void()>& news) {
        handler->resetChangesCount(); // (as a save leaves it)
        news();
        return handler->hasChanges();
    };
    const auto seen = [&](const char* peer, const char* name, const char* uuid, const char* json) {
        return [=, this] { handler->createOrUpdateAgentInstanceWithOmbDefinition(peer, name, uuid, definition(json)); };
    };
    const auto mappings = [&](const char* json) {
        return [=, this] {
            handler->updateAgentInstanceMappingsAndSplitsWithOmbMappings(
                "agent-2", QJsonDocument::fromJson(json).object().value("mappings").toArray(), QJsonArray());
        };
    };
    EXPECT_TRUE(changedBy(seen("peer-1", "source", "agent-1", kSource)));
    EXPECT_TRUE(changedBy(seen("peer-1", "listener", "agent-2", kListener)));
    EXPECT_FALSE(changedBy(seen("peer-1", "source", "agent-1", kSource)));
    EXPECT_TRUE(changedBy([&] {
        handler->stopRunningAgentInfo("agent-1");
        seen("peer-1", "source", "agent-3", kSource)();
    }));
    source = view->getAgentByName("source");
    listener = view->getAgentByName("listener");
    ASSERT_TRUE(source && listener);
    const auto linked = [&] {
        return view->getLink(source, source->getIO(SystemViewIOSubType::OUTPUT, "out", false), listener,
                             listener->getIO(SystemViewIOSubType::INPUT, "in", false)) != nullptr;
    };
    // A follower: the listener starts without mappings, then holds the one its leader imposes, then
    // loses it: the document follows, changed each time by another editor.
    handler->setelectionResult(ElectionResult::LOST);
    EXPECT_FALSE(changedBy(mappings(R"({"mappings": []})")));
    EXPECT_TRUE(changedBy(mappings(kListenerMapping)));
    EXPECT_TRUE(linked());
    EXPECT_TRUE(changedBy(mappings(R"({"mappings": []})")));
    EXPECT_FALSE(linked());
    // The source met on another host, then with an output more.
    handler->peerEntered("10.0.0.8", "rig", "peer-2", "10.0.0.8:5670", "source --port 5670", "v4", "4.0", "5671");
    EXPECT_TRUE(changedBy(seen("peer-2", "source", "agent-4", kSource)));
    EXPECT_EQ(source->getAllEncounteredAgentsOnHost().size(), 2);
    EXPECT_TRUE(changedBy(seen("peer-2", "source", "agent-4", kSourceWithMore)));
    EXPECT_TRUE(source->getIO(SystemViewIOSubType::OUTPUT, "more", false));
}

// A recorder's mappings are its own, whoever leads: what the view has beyond them goes, and the
// log says why, at the level of the other reconciliation lines.
TEST_F(ReactionsWithoutProcesses, ARecordersMappingsAreNeverOverridden)
{
    const char* kRecorder = R"({"definition": {"name": "rec", "class": "Recorder", "package": "ruvidevi::data",
        "inputs": [{"name": "in", "type": "INTEGER"}]}})";
    ASSERT_NO_FATAL_FAILURE(meetSourceAndListener());
    handler->createOrUpdateAgentInstanceWithOmbDefinition("peer-1", "rec", "agent-9", definition(kRecorder));
    SystemViewClassInstance* recorder = view->getAgentByName("rec");
    ASSERT_TRUE(recorder && recorder->classObject());
    ASSERT_EQ(recorder->classObject()->fullyQualifiedName(), ReservedAgentAndToolFamilies::RECORDER_FQN);
    SystemViewBaseIO* recorded = recorder->getIO(SystemViewIOSubType::INPUT, "in", false);
    handler->setelectionResult(ElectionResult::WON);
    ASSERT_TRUE(view->createLink(source, out, recorder, recorded));
    QSignalSpy mappingRequests(handler, &SystemDocumentHandler::mappingRequest);
    const auto messages = typedMessagesDuring([&] {
        handler->updateAgentInstanceMappingsAndSplitsWithOmbMappings("agent-9", QJsonArray(), QJsonArray());
    });
    EXPECT_EQ(levelOf(messages, "\"ruvidevi::data::Recorder\" mappings are never overriden"), QtInfoMsg);
    EXPECT_EQ(levelOf(messages, "We are LEADER"), -1);
    EXPECT_FALSE(view->getLink(source, out, recorder, recorded));
    EXPECT_EQ(mappingRequests.count(), 0);
}

TEST_F(ReactionsWithoutProcesses, AnAgentIsAttachedWhenThisEditorStartedItHere)
{
    // The plug-in's agent program, where the editor looks for the programs it ships (made for the
    // test when the build holds none).
    const QString programFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../agents/ombTime");
    QFile program(programFolder + QStringLiteral("/ombTime"));
    const bool madeProgram = !program.exists();
    if (madeProgram) {
        ASSERT_TRUE(QDir().mkpath(programFolder));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.close();
    }
    PluginManager* plugins = PluginManager::instance();
    plugins->addPluginPath(QStringLiteral(ARBELO_TEST_PLUGIN_DIR));
    plugins->initPlugins();
    plugins->loadPlugins();
    auto* plugin =
        qobject_cast<ArbeloSystemViewClassPluginAttachedToArbelo*>(plugins->getSystemViewClassPlugin("test-agent-class"));
    ASSERT_TRUE(plugin);
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    const QString ownAddress = configuration->currentIpAddress();
    const QString executable = plugin->getDefaultExecutablePath();
    const QString port = QString::number(configuration->currentPort());
    Host here(ownAddress, "here");
    Host elsewhere("10.9.9.9", "elsewhere");
    const struct {
        Host* host;
        QString commandLine;
        bool attached;
    } cases[] = {
        {&here, executable + " --port " + port, true},
        {&here, executable + " --device lo -p " + port, true},
        {&here, executable + " --port 1", false},
        {&here, "/usr/bin/other --port " + port, false},
        {&elsewhere, executable + " --port " + port, false},
        {&here, QString(), false},
    };
    for (const auto& c : cases) {
        Peer peer(c.host, "peer-x", "x:1", c.commandLine, "v4", "4.0", nullptr);
        EXPECT_EQ(handler->_isAttachedToArbelo(&peer, plugin->classObject()), c.attached) << c.commandLine.toStdString();
    }
    // A class of no plug-in: its agents are always started elsewhere.
    Peer peer(&here, "peer-x", "x:1", executable + " --port " + port, "v4", "4.0", nullptr);
    std::unique_ptr<Class> plain(handler->library()->createClassFromRuvideviDefinition(definition(kSource), true));
    EXPECT_FALSE(handler->_isAttachedToArbelo(&peer, plain.get()));
    plugins->unloadPlugins();
    if (madeProgram) {
        program.remove();
        QDir().rmdir(programFolder);
    }
}

TEST_F(ReactionsWithoutProcesses, BadAnnouncementsChangeNothing)
{
    const struct {
        const char* peer;
        const char* name;
        const char* uuid;
    } cases[] = {
        {"unknown-peer", "source", "agent-1"},
        {"peer-1", "", "agent-1"},
        {"peer-1", "source", ""},
    };
    for (const auto& c : cases) {
        handler->createOrUpdateAgentInstanceWithOmbDefinition(c.peer, c.name, c.uuid, definition(kSource));
        EXPECT_TRUE(view->getAllClassInstances().isEmpty()) << c.peer << " " << c.name << " " << c.uuid;
        EXPECT_EQ(view->runningAgentsCount(), 0);
    }
    // A peer that never entered is said to be unknown when it exits; one that entered is not.
    EXPECT_FALSE(messagesDuring([&] { handler->peerExited("unknown-peer"); }).filter(kUnknownPeerExit).isEmpty());
    EXPECT_TRUE(messagesDuring([&] { handler->peerExited("peer-1"); }).filter(kUnknownPeerExit).isEmpty());
    // Reports about an agent without a definition keep nothing.
    handler->updateAgentInstanceState("agent-1", "busy");
    handler->_updateAgentInstanceSplitsOrMappingWithOmbMappings(SystemViewLinkType::MAPPING, "agent-1", QJsonArray());
    EXPECT_EQ(view->runningAgentsCount(), 0);
}

// What an agent without a definition reports is not kept, each report with its own line.
TEST_F(ReactionsWithoutProcesses, ReportsOfAnUnknownAgentSayWhatIsNotKept)
{
    const QString unknown = QStringLiteral(" from agent \"agent-9\" which is unknown to us (no definition received for "
                                           "this agent, yet). ");
    const struct {
        std::function<void()> report;
        QString line;
    } cases[] = {
        {[&] { handler->updateAgentInstanceDefinitionFilePath("agent-9", "/tmp/d.json"); },
         "Definition file path" + unknown + "The path won't be saved."},
        {[&] { handler->updateAgentInstanceMappingFilePath("agent-9", "/tmp/m.json"); },
         "Mapping file path" + unknown + "The path won't be saved."},
        {[&] { handler->updateAgentInstanceState("agent-9", "busy"); }, "State" + unknown + "The state won't be saved."},
        {[&] { handler->updateAgentInstanceIsMuted("agent-9", true); },
         "Mute state" + unknown + "The mute state won't be saved."},
        {[&] { handler->updateAgentInstanceIsFrozen("agent-9", true); },
         "Freeze state" + unknown + "The freeze state won't be saved"},
        {[&] { handler->updateAgentInstanceOutputIsMuted("agent-9", "out", true); },
         "Agent instance with uuid  \"agent-9\"  doesn't exist"},
        {[&] { handler->_updateAgentInstanceSplitsOrMappingWithOmbMappings(SystemViewLinkType::MAPPING, "agent-9", {}); },
         "Mappings received" + unknown + "The mappings won't be saved."},
        {[&] { handler->_updateAgentInstanceSplitsOrMappingWithOmbMappings(SystemViewLinkType::SPLIT, "agent-9", {}); },
         "Splits received" + unknown + "The splits won't be saved."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messagesDuring(c.report).join('\n').toStdString(), c.line.toStdString());
    EXPECT_EQ(view->runningAgentsCount(), 0);
    // While no document is open no record holds anything: the same lines, as critical ones.
    handler->clearCurrentDocument();
    for (const auto& c : cases) {
        const auto messages = typedMessagesDuring(c.report);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first().second.toStdString(), c.line.toStdString());
        if (!c.line.startsWith("Agent instance"))
            EXPECT_EQ(messages.first().first, QtCriticalMsg) << c.line.toStdString();
    }
}

} // namespace
