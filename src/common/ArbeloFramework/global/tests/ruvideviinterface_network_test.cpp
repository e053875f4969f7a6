// The editor's agent against real agent processes on the loopback device of the test's own
// network namespace: agents seen entering with their definitions, requests taking effect
// (values, mappings, mute, freeze, log stream), log lines arriving through an agent's stream,
// an agent killed with SIGKILL seen gone, the election and the disconnection, a stop ordered by
// another peer, and a whisper of a kind the editor does not know.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>

#include <QMutex>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "document/system/class.h"
#include "document/system/io.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemviewclassinstance.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "logs/logstream/logstream.h"
#include "network_test_support.h"
#include "ruvidevi.h"

namespace {

using ArbeloFrameworkTest::waitUntil;
using NetworkTest::AgentPeer;

// The warnings logged meanwhile, from any thread (the intake logs on the network thread).
class Warnings
{
public:
    Warnings() { _previous = qInstallMessageHandler(&Warnings::handler); }
    ~Warnings() { qInstallMessageHandler(_previous); }
    QStringList all() const
    {
        QMutexLocker locker(&mutex());
        return lines();
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtWarningMsg)
            return;
        QMutexLocker locker(&mutex());
        lines().append(text);
    }
    QtMessageHandler _previous = nullptr;
};

// A peer of the test that whispers one message to the editor's agent once it knows it.
struct Whisperer : ruvidevi_test::ChildProcess
{
    Whisperer(unsigned port, bool secure, const std::vector<std::string>& frames)
    {
        char* uuid = omb_agent_uuid();
        std::vector<std::string> arguments{"lo", std::to_string(port), uuid ? uuid : ""};
        std::free(uuid);
        if (secure)
            arguments.emplace_back("--secure");
        arguments.emplace_back("--");
        arguments.insert(arguments.end(), frames.begin(), frames.end());
        start(ARBELOFRAMEWORK_TEST_WHISPER_PEER_PATH, arguments);
    }
    ~Whisperer()
    {
        closeInput();
        waitExit();
    }
};

// What the editor learnt of one peer from its "ENTER".
struct EnteredPeer {
    QString ipAddress;
    QString peerId;
    QString logPort;
};

class EditorAgent : public NetworkTest::LoopbackEditorTest
{
protected:
    void SetUp() override
    {
        LoopbackEditorTest::SetUp();
        omb_net_set_timeout(3000);
        connect();
    }

    void connect()
    {
        QObject::connect(bridge, &RuvideviInterface::ombDefinitionParsed, &context,
                         [this](QString peerUuid, QString, QString agentUuid, QJsonObject definition) {
                             definitions.append({peerUuid, agentUuid, definition});
                         });
        QObject::connect(bridge, &RuvideviInterface::peerEntered, &context,
                         [this](QString ip, QString, QString peerId, QString, QString, QString, QString, QString logPort) {
                             entered.append({ip, peerId, logPort});
                         });
        connectEditor();
    }

    // The peer id of the process that runs `agent`, once the editor has seen it enter.
    std::optional<EnteredPeer> waitPeerOf(AgentPeer& agent)
    {
        std::optional<EnteredPeer> found;
        waitUntil([&] {
            for (const ParsedDefinition& definition : std::as_const(definitions)) {
                if (definition.agentUuid != agent.uuid())
                    continue;
                for (const EnteredPeer& peer : std::as_const(entered))
                    if (peer.peerId == definition.peerUuid)
                        found = peer;
            }
            return found.has_value();
        });
        return found;
    }

    // The editor's record of a running agent, as the document would hold it.
    RunningAgentInfo* runningAgent(AgentPeer& agent, const EnteredPeer& peer)
    {
        hosts.emplace_back(std::make_unique<Host>(peer.ipAddress, QStringLiteral("localhost")));
        peers.emplace_back(std::make_unique<Peer>(hosts.back().get(), peer.peerId, QString(), QString(), QString(),
                                                  QString(), nullptr));
        agents.emplace_back(std::make_unique<RunningAgentInfo>(peers.back().get(), hosts.back().get(), agent.uuid(),
                                                               agent.name(), nullptr));
        return agents.back().get();
    }

    QObject context;
    QList<EnteredPeer> entered;
    struct ParsedDefinition {
        QString peerUuid;
        QString agentUuid;
        QJsonObject definition;
    };
    QList<ParsedDefinition> definitions;
    std::vector<std::unique_ptr<Host>> hosts;
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<std::unique_ptr<RunningAgentInfo>> agents;
};

TEST_F(EditorAgent, SeesAnAgentEnterWithItsDefinitionAndLeaveWhenKilled)
{
    QSignalSpy exits(bridge, &RuvideviInterface::agentInstanceExited);
    QSignalSpy peerExits(bridge, &RuvideviInterface::peerExited);
    AgentPeer robot(QStringLiteral("robot"), s_port);
    ASSERT_FALSE(robot.uuid().isEmpty()) << robot.dump();

    const std::optional<EnteredPeer> peer = waitPeerOf(robot);
    ASSERT_TRUE(peer) << robot.dump();
    EXPECT_EQ(peer->ipAddress, QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(peer->logPort.isEmpty());
    QJsonObject definition;
    for (const ParsedDefinition& parsed : std::as_const(definitions))
        if (parsed.agentUuid == robot.uuid())
            definition = parsed.definition;
    EXPECT_EQ(definition.value("name").toString(), QStringLiteral("robot"));
    EXPECT_TRUE(definition.value("outputs").isArray() || definition.value("outputs").isObject())
        << QJsonDocument(definition).toJson().constData();

    robot.sendSignal(SIGKILL);
    ASSERT_TRUE(waitUntil([&] {
        for (const QList<QVariant>& args : std::as_const(exits))
            if (args.at(0).toString() == robot.uuid())
                return true;
        return false;
    }, 15000));
    ASSERT_TRUE(waitUntil([&] {
        for (const QList<QVariant>& args : std::as_const(peerExits))
            if (args.at(0).toString() == peer->peerId)
                return true;
        return false;
    }, 15000));
}

TEST_F(EditorAgent, RequestsTakeEffectAndTheAgentReportsBack)
{
    QSignalSpy frozen(bridge, &RuvideviInterface::agentFrozenStateChanged);
    QSignalSpy muted(bridge, &RuvideviInterface::agentMutedStateChanged);
    QSignalSpy mappings(bridge, &RuvideviInterface::ombMappingsAndSplitsParsed);
    AgentPeer robot(QStringLiteral("robot"), s_port);
    AgentPeer listener(QStringLiteral("listener"), s_port);
    const std::optional<EnteredPeer> robotPeer = waitPeerOf(robot);
    const std::optional<EnteredPeer> listenerPeer = waitPeerOf(listener);
    ASSERT_TRUE(robotPeer && listenerPeer);
    RunningAgentInfo* robotInfo = runningAgent(robot, *robotPeer);
    RunningAgentInfo* listenerInfo = runningAgent(listener, *listenerPeer);

    // Values, by the type of the value handed in.
    SystemViewIO in(IOType::INPUT, QStringLiteral("in"), IOValueType::UNKNOWN, false);
    SystemViewIO text(IOType::INPUT, QStringLiteral("text"), IOValueType::UNKNOWN, false);
    SystemViewIO out(IOType::OUTPUT, QStringLiteral("out"), IOValueType::UNKNOWN, false);
    EXPECT_EQ(bridge->sendIoValueToSystemAgent(robotInfo, &in, IOValueType::INTEGER, 42), OMB_SUCCESS);
    EXPECT_TRUE(robot.waitLine("^INPUT in 42$")) << robot.dump();
    EXPECT_EQ(bridge->sendIoValueToSystemAgent(robotInfo, &in, IOValueType::DOUBLE, 2.75), OMB_SUCCESS);
    EXPECT_TRUE(robot.waitLine("^INPUT in [23]$")) << robot.dump();
    EXPECT_EQ(bridge->sendIoValueToSystemAgent(robotInfo, &text, IOValueType::STRING, QStringLiteral("hi there")),
              OMB_SUCCESS);
    EXPECT_TRUE(robot.waitLine("^INPUT text hi_there$")) << robot.dump();

    // A mapping asked for by the document: the listener's input follows the robot's output.
    EXPECT_EQ(bridge->sendSystemMappingRequest(listenerInfo, QStringLiteral("in"), robot.name(), QStringLiteral("out"),
                                               true),
              OMB_SUCCESS);
    EXPECT_TRUE(waitUntil([&] {
        for (const QList<QVariant>& args : std::as_const(mappings))
            if (args.at(0).toString() == listener.uuid() && !args.at(1).toJsonArray().isEmpty())
                return true;
        return false;
    })) << listener.dump();
    // The subscription settles while the output is written.
    int value = 100;
    EXPECT_TRUE(waitUntil([&] {
        bridge->sendIoValueToSystemAgent(robotInfo, &out, IOValueType::INTEGER, ++value);
        return listener.count("^INPUT in 1[0-9][0-9]$") > 0;
    }, 15000)) << listener.dump();

    // Freeze and unfreeze act on the whole peer, which reports its state back.
    EXPECT_EQ(bridge->sendFreezeAgentRequest(robotInfo, true), OMB_SUCCESS);
    EXPECT_TRUE(robot.waitLine("^FROZEN 1$")) << robot.dump();
    EXPECT_TRUE(waitUntil([&] { return !frozen.isEmpty() && frozen.last().at(1).toBool(); }));
    EXPECT_EQ(bridge->sendFreezeAgentRequest(robotInfo, false), OMB_SUCCESS);
    EXPECT_TRUE(robot.waitLine("^FROZEN 0$")) << robot.dump();

    // A mute: whispered once the election has a result (alone here: no answer after 2 s).
    if (bridge->electionResult() == ElectionResult::NONE) {
        bridge->updateAgentInstanceIsMutedRequest(robotInfo, true);
        EXPECT_EQ(bridge->pendingMuteRequestCount(), 1);
    }
    ASSERT_TRUE(waitUntil([&] { return bridge->electionResult() != ElectionResult::NONE; }));
    EXPECT_TRUE(bridge->electionResult() == ElectionResult::NO_ANSWER || bridge->electionResult() == ElectionResult::WON);
    EXPECT_EQ(bridge->pendingMuteRequestCount(), 0);
    if (robot.count("^MUTED 1$") == 0)
        bridge->updateAgentInstanceIsMutedRequest(robotInfo, true);
    EXPECT_TRUE(robot.waitLine("^MUTED 1$")) << robot.dump();
    EXPECT_TRUE(waitUntil([&] {
        return !muted.isEmpty() && muted.last().at(0).toString() == robot.uuid() && muted.last().at(1).toBool();
    }));
    IO outIO(IOType::OUTPUT, QStringLiteral("out"), IOValueType::INTEGER);
    bridge->updateAgentInstanceIsMutedRequest(robotInfo, false);
    EXPECT_TRUE(robot.waitLine("^MUTED 0$")) << robot.dump();
    // Watched before the request: the agent's report can come back before the next line runs.
    QSignalSpy outputMuted(bridge, &RuvideviInterface::outputMutedStateChanged);
    bridge->updateAgentInstanceOutputIsMutedRequest(robotInfo, &outIO, true);
    EXPECT_TRUE(waitUntil([&] { return !outputMuted.isEmpty() && outputMuted.last().at(2).toBool(); }));
}

TEST_F(EditorAgent, StreamsAnAgentsLogLines)
{
    QSignalSpy logInStream(bridge, &RuvideviInterface::agentLogInStreamStateChanged);
    AgentPeer robot(QStringLiteral("robot"), s_port);
    const std::optional<EnteredPeer> peer = waitPeerOf(robot);
    ASSERT_TRUE(peer);
    ASSERT_FALSE(peer->logPort.isEmpty());
    RunningAgentInfo* info = runningAgent(robot, *peer);

    EXPECT_EQ(bridge->sendLogAgentInStreamRequest(info, true), OMB_SUCCESS);
    EXPECT_TRUE(waitUntil([&] { return !logInStream.isEmpty() && logInStream.last().at(1).toBool(); }));

    LogStream stream(robot.name(), robot.uuid(), QStringLiteral("localhost"),
                     QStringLiteral("tcp://%1:%2").arg(peer->ipAddress, peer->logPort));
    SystemViewIO in(IOType::INPUT, QStringLiteral("in"), IOValueType::UNKNOWN, false);
    int value = 0;
    // Every write of the input is logged by the agent; the subscription settles meanwhile.
    ASSERT_TRUE(waitUntil([&] {
        bridge->sendIoValueToSystemAgent(info, &in, IOValueType::INTEGER, ++value);
        return stream.logList().count() > 0;
    }, 15000));
    const Log* first = stream.logList().at(0);
    EXPECT_FALSE(first->content().isEmpty());
    EXPECT_FALSE(first->content().endsWith(QLatin1Char('\n')));
    EXPECT_FALSE(first->typeAsString().isEmpty());
}

TEST_F(EditorAgent, WatchesAnOutputThroughAnAutomaticInput)
{
    AgentPeer robot(QStringLiteral("robot"), s_port);
    const std::optional<EnteredPeer> peer = waitPeerOf(robot);
    ASSERT_TRUE(peer);
    RunningAgentInfo* info = runningAgent(robot, *peer);
    SystemViewIO out(IOType::OUTPUT, QStringLiteral("out"), IOValueType::UNKNOWN, false);
    int value = 0;
    auto publish = [&] { bridge->sendIoValueToSystemAgent(info, &out, IOValueType::INTEGER, ++value); };

    // An open document whose view shows the robot, and another instance that its output may feed.
    SystemDocument document;
    Class* agentClass = document.library()->createClassFromRuvideviDefinition(
        QJsonDocument::fromJson(R"({"class":"C","version":"1","inputs":[{"name":"in","type":"INTEGER"}],
                                    "outputs":[{"name":"out","type":"INTEGER"}]})")
            .object(),
        true);
    document.library()->addClass(agentClass);
    agentClass->setinstanceIsAgentByDefault(true);
    SystemView* view = document.createAndAddSystemView(QStringLiteral("view"), true);
    SystemViewClassInstance* shown = view->createInstanceFromClass(&document, agentClass, false, "", true, "robot");
    SystemViewClassInstance* fed = view->createInstanceFromClass(&document, agentClass, false, "", true, "fed");
    view->addInstance(shown);
    view->addInstance(fed);
    SystemDocumentHandler::instance()->setdocument(&document);
    SystemViewBaseIO* shownOut = shown->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("out"), false);
    ASSERT_TRUE(shownOut);
    QSignalSpy written(shownOut, &SystemViewBaseIO::written);

    const QString input = RuvideviInterface::_buildAutoInputName(shown->uuid(), QStringLiteral("out"));
    EXPECT_EQ(input, shown->uuid() + QStringLiteral(".out"));
    bridge->mapToSystemAgentOutput(shown->uuid(), robot.name(), QStringLiteral("out"), IOValueType::INTEGER);
    bridge->mapToSystemAgentOutput(shown->uuid(), robot.name(), QStringLiteral("out"), IOValueType::DOUBLE);
    EXPECT_EQ(bridge->getObservedSystemAgentOutput(input).outputType, IOValueType::INTEGER);
    ASSERT_TRUE(omb_input_exists(input.toUtf8().constData()));

    // Nothing consumes the output yet: only its activity shows, the value is not converted.
    ASSERT_TRUE(waitUntil([&] {
        publish();
        return !written.isEmpty();
    }, 15000));
    EXPECT_FALSE(shownOut->currentValue().isValid());
    EXPECT_GT(omb_input_int(input.toUtf8().constData()), 0);

    // Once a link leaves the output, values are written into it with the publication's time.
    ASSERT_TRUE(view->createLink(shown, shownOut, fed, fed->getIO(SystemViewIOSubType::INPUT, "in", false)));
    ASSERT_TRUE(waitUntil([&] {
        publish();
        return shownOut->currentValue().toInt() > 0;
    }, 15000));

    // A wildcard output is watched through an input of unknown type; retyping recreates it.
    bridge->updateSystemAgentOutputType(shown->uuid(), robot.name(), QStringLiteral("out"), IOValueType::WILDCARD);
    EXPECT_EQ(omb_input_type(input.toUtf8().constData()), OMB_UNKNOWN_T);
    EXPECT_EQ(bridge->getObservedSystemAgentOutput(input).outputType, IOValueType::WILDCARD);

    // Values arriving after the document closed change nothing.
    SystemDocumentHandler::instance()->setdocument(nullptr);
    const QVariant shownValue = shownOut->currentValue();
    const int published = value;
    ASSERT_TRUE(waitUntil([&] {
        publish();
        QTest::qWait(20);
        return omb_input_type(input.toUtf8().constData()) == OMB_UNKNOWN_T && value > published + 5;
    }));
    EXPECT_EQ(shownOut->currentValue(), shownValue);

    bridge->removeAutoInputsAndMappingsForClassUuid(shown->uuid());
    EXPECT_FALSE(omb_input_exists(input.toUtf8().constData()));
    EXPECT_TRUE(bridge->getObservedSystemAgentOutput(input).classInstanceUuid.isEmpty());
    bridge->removeAllAutoInputsAndMappings();
}

TEST_F(EditorAgent, ForcingTheLeadAndLeavingTheNetwork)
{
    QSignalSpy results(bridge, &RuvideviInterface::receivedElectionResult);
    QSignalSpy peerIds(bridge, &RuvideviInterface::arbelosPeerIdChanged);
    // A pending election timer is stopped by taking the lead: no NO_ANSWER follows.
    bridge->sendForceLeaderToElectionChannel();
    EXPECT_EQ(RuvideviInterface::electionTimerId(), -1);
    EXPECT_EQ(bridge->electionResult(), ElectionResult::WON);
    QTest::qWait(RuvideviInterface::ELECTION_TIMEOUT_MS + 300);
    ASSERT_GE(results.count(), 1);
    for (const QList<QVariant>& args : std::as_const(results))
        EXPECT_NE(args.at(0).value<ElectionResult::Value>(), ElectionResult::NO_ANSWER);

    bridge->mapToSystemAgentOutput(QStringLiteral("V"), QStringLiteral("nobody"), QStringLiteral("out"),
                                   IOValueType::INTEGER);
    bridge->setarbelosPeerId({QStringLiteral("another editor")});
    EXPECT_TRUE(bridge->isAnotherArbelo(QStringLiteral("another editor")));

    // A forced stop with no document open: the editor leaves the network without a crash,
    // forgets the other editors and its automatic inputs, and keeps its election result.
    Q_EMIT bridge->ombExternalStopReceived();
    EXPECT_FALSE(configuration->isConnected());
    EXPECT_FALSE(omb_is_started());
    EXPECT_TRUE(bridge->arbelosPeerId().isEmpty());
    EXPECT_FALSE(bridge->isAnotherArbelo(QStringLiteral("another editor")));
    EXPECT_FALSE(omb_input_exists("V.out"));
    EXPECT_EQ(bridge->electionResult(), ElectionResult::WON);
    EXPECT_EQ(peerIds.count(), 2);
}

// An editor alone on the network: the library's result stops the election timer, and the 2 s
// without an answer do not turn it into NO_ANSWER afterwards.
class Election : public NetworkTest::LoopbackEditorTest
{
};

TEST_F(Election, AResultReceivedIsNotTurnedIntoNoAnswer)
{
    QList<ElectionResult::Value> results;
    QObject context;
    QObject::connect(bridge, &RuvideviInterface::receivedElectionResult, &context,
                     [&](ElectionResult::Value value) { results.append(value); }, Qt::DirectConnection);
    connectEditor();
    QTest::qWait(RuvideviInterface::ELECTION_TIMEOUT_MS + 500);
    ASSERT_FALSE(results.isEmpty());
    const auto answer = std::find_if(results.cbegin(), results.cend(), [](ElectionResult::Value value) {
        return value == ElectionResult::WON || value == ElectionResult::LOST;
    });
    EXPECT_EQ(std::find(answer, results.cend(), ElectionResult::NO_ANSWER), results.cend());
    EXPECT_NE(bridge->electionResult(), ElectionResult::NONE);
}

// A result that comes at once, before the thread that joined the election goes on (on the network
// thread, as the library's or another editor's answer): it finds the election timer and stops it,
// and no NO_ANSWER overwrites it 2 s later.
TEST_F(Election, AResultThatComesAtOnceStopsTheTimer)
{
    QList<ElectionResult::Value> results;
    QObject context;
    QObject::connect(bridge, &RuvideviInterface::receivedElectionResult, &context,
                     [&](ElectionResult::Value value) { results.append(value); }, Qt::DirectConnection);
    RuvideviInterface::setElectionJoinedHookForTests([this] {
        // What the network thread does with an answer.
        RuvideviInterface::stopElectionTimer();
        Q_EMIT bridge->receivedElectionResult(ElectionResult::LOST);
    });
    connectEditor();
    RuvideviInterface::setElectionJoinedHookForTests({});
    EXPECT_EQ(RuvideviInterface::electionTimerId(), -1);
    QTest::qWait(RuvideviInterface::ELECTION_TIMEOUT_MS + 500);
    ASSERT_FALSE(results.isEmpty());
    EXPECT_EQ(results.first(), ElectionResult::LOST);
    EXPECT_FALSE(results.contains(ElectionResult::NO_ANSWER));
}

// The editor's agent stopped from outside while connected with security on leaves its security
// behind: the next connection, with Security unticked, sees agents without security. The same
// for a start refused once security was turned on (a broker whose certificate is missing).
class SecurityLeft : public NetworkTest::LoopbackEditorTest
{
protected:
    // True when an agent without security is seen by the editor within 10 s.
    bool seesAnAgentWithoutSecurity()
    {
        bool seen = false;
        QObject watch;
        QObject::connect(bridge, &RuvideviInterface::ombDefinitionParsed, &watch,
                         [&](QString, QString agentName, QString, QJsonObject) { seen |= agentName == "plain"; });
        AgentPeer plain(QStringLiteral("plain"), s_port);
        EXPECT_FALSE(plain.uuid().isEmpty());
        return waitUntil([&] { return seen; }, 10000);
    }
};

TEST_F(SecurityLeft, NextConnectionWithoutSecuritySeesAgentsWithoutIt)
{
    configuration->setprivateCertificateFilePath(QString());
    configuration->setpublicCertificatesDirPath(QString());
    QTemporaryDir folder;
    const struct
    {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"another peer's STOP_PEER",
         [&] {
             configuration->setisRuvideviSecurityActivated(true);
             connectEditor();
             EXPECT_TRUE(configuration->isConnectionSecured());
             QSignalSpy stopped(bridge, &RuvideviInterface::ombExternalStopReceived);
             Whisperer stopper(s_port, true, {"STOP_PEER"});
             EXPECT_FALSE(stopper.findLine("^SENT").empty());
             EXPECT_TRUE(waitUntil([&] { return !configuration->isConnected(); }, 10000));
             EXPECT_EQ(stopped.count(), 1);
         }},
        {"a start refused after security was on",
         [&] {
             configuration->setisRuvideviSecurityActivated(true);
             configuration->setisBrokerActivated(true);
             configuration->setserveAsBroker(false);
             configuration->setbrokerAddress(QStringLiteral("tcp://127.0.0.1:%1").arg(s_port));
             configuration->setbrokerPublicCertificate(folder.filePath(QStringLiteral("missing.cert")));
             QSignalSpy failed(configuration, &NetworkConfiguration::ombConnectionFailed);
             EXPECT_NE(configuration->connectToRuvidevi(), OMB_SUCCESS);
             EXPECT_EQ(failed.count(), 1);
             configuration->setisBrokerActivated(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        ASSERT_FALSE(configuration->isConnected());
        configuration->setisRuvideviSecurityActivated(false);
        connectEditor();
        EXPECT_FALSE(configuration->isConnectionSecured());
        EXPECT_TRUE(seesAnAgentWithoutSecurity());
        configuration->disconnectFromRuvidevi();
    }
}

// A whisper of a title the editor does not know is logged with the usual quoting: the peer's text
// stays on one line, its line breaks escaped.
TEST_F(EditorAgent, AWhisperOfAnUnknownKindIsLoggedQuoted)
{
    Warnings warnings;
    Whisperer peer(s_port, false, {"NOT_A_TITLE", "one", "two\nthree"});
    ASSERT_FALSE(peer.findLine("^SENT").empty());
    QString line;
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& text : warnings.all())
            if (text.startsWith(QStringLiteral("Unhandled whisper message received from")))
                line = text;
        return !line.isEmpty();
    }, 10000));
    // (the library adds the uuid of the agent whispered to as the last frame)
    EXPECT_TRUE(line.contains(QStringLiteral(" : \"NOT_A_TITLE one two\\nthree "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QLatin1Char('"'))) << line.toStdString();
    EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
}

} // namespace
