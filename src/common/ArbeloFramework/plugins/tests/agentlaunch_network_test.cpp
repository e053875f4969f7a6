// Starting agents against real processes on the loopback device of the test's own network
// namespace: a shipped agent of this project started locally from an agents folder (also when its
// record names another loopback address, the editor joining on the loopback device) and seen by
// the editor's agent, "RUN" with the command line whispered to the launcher of another host, and a
// start for a machine without launcher refused.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "OmbClass/ombclass.h"
#include "arbeloframework_test_support.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "network_test_support.h"
#include "systemview/systemviewmanager.h"
#include "testplugins/testagentcontroller.h"

namespace {

using ArbeloFrameworkTest::waitUntil;

using LaunchController = TestAgentController<>;

class AgentLaunch : public NetworkTest::LoopbackEditorTest
{
protected:
    void SetUp() override
    {
        LoopbackEditorTest::SetUp();
        QObject::connect(bridge, &RuvideviInterface::ombDefinitionParsed, &context,
                         [this](QString peerUuid, QString, QString, QJsonObject definition) {
                             definitions.append({peerUuid, QString::fromUtf8(QJsonDocument(definition).toJson())});
                         });
        QObject::connect(bridge, &RuvideviInterface::launcherEntered, &context,
                         [this](QString, QString, QString launcherUuid) { launchers.append(launcherUuid); });
        connectEditor();

        agentClass.setname(QStringLiteral("Clock"));
        agentClass.setinstanceIsAgentByDefault(true);
        agentClass.setinstanceCanChangeIsAgent(false);
    }

    SystemViewClassInstance* makeInstance(const QString& name, const QString& executable)
    {
        SystemView* view = document.currentSystemView();
        instance.reset(view->createInstanceFromClass(&document, &agentClass, false, QString(), true, name));
        controller = new LaunchController(&document, instance.get(), executable);
        instance->setcontroller(controller);
        return instance.get();
    }

    QObject context;
    struct Definition {
        QString peerUuid;
        QString text;
    };
    QList<Definition> definitions;
    QStringList launchers;
    SystemDocument document{true};
    OmbClass agentClass{QStringLiteral("launch-test-class")};
    std::unique_ptr<SystemViewClassInstance> instance;
    LaunchController* controller = nullptr;
};

} // namespace

TEST_F(AgentLaunch, ShippedAgentStartedLocallyJoinsTheNetwork)
{
    // The clock agent of this project, placed in a test agents folder.
    QTemporaryDir agents;
    ASSERT_TRUE(agents.isValid());
    ASSERT_TRUE(QDir(agents.path()).mkpath(QStringLiteral("ombTime")));
    const QString program = agents.filePath(QStringLiteral("ombTime/ombTime"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(OMBTIME_PATH), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    SystemViewInternalAgentController::setTrustedAgentsFolder(agents.path());

    makeInstance(QStringLiteral("launched_clock"), program);
    controller->attachToArbelo();
    ASSERT_EQ(controller->configs().size(), 1);
    SystemViewInternalAgentConfig* config = controller->configs().first();
    EXPECT_EQ(config->commandLine(), QStringLiteral("%1 --name launched_clock --port %2 --device lo").arg(program).arg(s_port));
    EXPECT_TRUE(config->isOnLocalMachine());

    controller->turnOn();
    QString peer;
    EXPECT_TRUE(waitUntil([&] {
        for (const Definition& definition : std::as_const(definitions)) {
            if (definition.text.contains(QStringLiteral("launched_clock")))
                peer = definition.peerUuid;
        }
        return !peer.isEmpty();
    }, 20000));
    // The detached agent is stopped through the network, as the editor does, and awaited: one left
    // running would hold the test's output open after the program ends.
    auto stopAndAwait = [&](const QString& id) {
        if (id.isEmpty())
            return;
        bool exited = false;
        // The watch has a context of its own: a peerExited still queued when the wait ends goes with
        // it (a queued call is delivered even once disconnected, and `exited` and `id` are gone).
        QObject watch;
        QObject::connect(bridge, &RuvideviInterface::peerExited, &watch,
                         [&](QString exitedId) { exited |= exitedId == id; });
        bridge->sendStopPeerRequest(id);
        EXPECT_TRUE(waitUntil([&] { return exited; }, 20000));
    };
    stopAndAwait(peer);

    // The same agent in a record of another loopback address (the one Debian gives the machine's
    // name, 127.0.1.1), while the editor joins on the loopback device: it is started here too.
    Host here(QStringLiteral("127.0.1.1"), QHostInfo::localHostName());
    EncounteredAgentsOnHost* record = instance->getOrCreateEncounteredAgentsOnHost(&here);
    ASSERT_TRUE(record);
    EncounteredAgentInfo* agent = instance->getOrCreateEncounteredAgentInfo(
        record, QStringLiteral("%1 --name named_clock --port %2 --device lo").arg(program).arg(s_port));
    ASSERT_TRUE(agent);
    SystemViewInternalAgentConfig* named = controller->getConfigFromEncounteredAgentInfo(agent);
    ASSERT_TRUE(named);
    EXPECT_TRUE(named->isOnLocalMachine());
    EXPECT_TRUE(named->canBeLaunched());
    controller->turnOn(agent);
    peer.clear();
    EXPECT_TRUE(waitUntil([&] {
        for (const Definition& definition : std::as_const(definitions)) {
            if (definition.text.contains(QStringLiteral("named_clock")))
                peer = definition.peerUuid;
        }
        return !peer.isEmpty();
    }, 20000));
    stopAndAwait(peer);
    instance.reset();
    SystemViewInternalAgentController::setTrustedAgentsFolder(QString());
}

TEST_F(AgentLaunch, AgentOfAnotherHostIsStartedByItsLauncher)
{
    ruvidevi_test::ChildProcess launcher;
    launcher.start(ARBELOFRAMEWORK_TEST_LAUNCHER_PATH, {"lo", std::to_string(s_port)});
    ASSERT_FALSE(launcher.findLine("^READY").empty());
    ASSERT_TRUE(waitUntil([&] { return !launchers.isEmpty(); }, 20000));

    makeInstance(QStringLiteral("far_clock"), QStringLiteral("/opt/agents/ombTime/ombTime"));
    // Another machine, whose launcher is the test's launcher peer.
    Host farHost(QStringLiteral("192.0.2.77"), QStringLiteral("far"));
    farHost.setlauncherUUID(launchers.first());
    EncounteredAgentsOnHost* record = instance->getOrCreateEncounteredAgentsOnHost(&farHost);
    ASSERT_TRUE(record);
    EncounteredAgentInfo* agent =
        instance->getOrCreateEncounteredAgentInfo(record, QStringLiteral("/opt/agents/ombTime/ombTime --name far_clock"));
    ASSERT_TRUE(agent);
    SystemViewInternalAgentConfig* config = controller->getConfigFromEncounteredAgentInfo(agent);
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->isOnLocalMachine());
    EXPECT_TRUE(config->canBeLaunched());

    // The instance's start request goes to the editor's agent, which whispers "RUN".
    QObject::connect(instance.get(), &SystemViewClassInstance::startAgentRequested, bridge,
                     &RuvideviInterface::sendStartSystemAgentRequest);
    controller->turnOn(agent);
    EXPECT_TRUE(waitUntil([&] {
        return launcher.count("^WHISPER RUN /opt/agents/ombTime/ombTime --name far_clock$") > 0;
    }, 20000));
    instance.reset();
    launcher.closeInput();
    launcher.waitExit();
}

// A start that goes to a machine's launcher: a host without a launcher of its own sends nothing,
// even when a launcher runs on this machine under another address: the log says why, and the
// user is not told.
TEST_F(AgentLaunch, AgentWithoutLauncherOnItsMachineIsRefusedInTheLog)
{
    SystemDocumentHandler::instance()->setdocument(&document);
    makeInstance(QStringLiteral("generic"), QStringLiteral("/opt/agents/ombTime/ombTime"));
    QStringList messages;
    QObject::connect(SystemViewManager::instance(), &SystemViewManager::agentStartRefused, &context,
                     [&](QString message) { messages.append(message); });
    Host lone(QStringLiteral("192.0.2.78"), QStringLiteral("lone"));
    Host here(QStringLiteral("127.0.1.1"), QHostInfo::localHostName());
    const auto agentOn = [&](Host* host, const QString& name) {
        EncounteredAgentsOnHost* record = instance->getOrCreateEncounteredAgentsOnHost(host);
        return record ? instance->getOrCreateEncounteredAgentInfo(
                            record, QStringLiteral("/opt/agents/ombTime/ombTime --name ") + name)
                      : nullptr;
    };
    EncounteredAgentInfo* far = agentOn(&lone, QStringLiteral("lone_clock"));
    EncounteredAgentInfo* near = agentOn(&here, QStringLiteral("near_clock"));
    ASSERT_TRUE(far && near);
    for (EncounteredAgentInfo* agent : {far, near}) {
        QTest::ignoreMessage(QtCriticalMsg,
                             "Cannot send start agent command for a peer on a machine that does not have a laucher");
        EXPECT_EQ(bridge->sendStartSystemAgentRequest(agent), OMB_FAILURE);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();

    // A launcher joins on this machine's loopback address: the record of the other loopback
    // address does not go to it, nor does another machine's.
    ruvidevi_test::ChildProcess launcher;
    launcher.start(ARBELOFRAMEWORK_TEST_LAUNCHER_PATH, {"lo", std::to_string(s_port)});
    ASSERT_FALSE(launcher.findLine("^READY").empty());
    ASSERT_TRUE(waitUntil([&] { return !launchers.isEmpty(); }, 20000));
    ASSERT_TRUE(waitUntil([&] {
        const QList<Host*> hosts = document.hosts();
        return std::any_of(hosts.begin(), hosts.end(), [](Host* h) { return h->hasLauncher() && h->isLocalMachine(); });
    }, 10000));
    for (EncounteredAgentInfo* agent : {near, far}) {
        QTest::ignoreMessage(QtCriticalMsg,
                             "Cannot send start agent command for a peer on a machine that does not have a laucher");
        EXPECT_EQ(bridge->sendStartSystemAgentRequest(agent), OMB_FAILURE);
    }
    QTest::qWait(500);
    EXPECT_EQ(launcher.count("^WHISPER RUN"), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    instance.reset();
    SystemDocumentHandler::instance()->setdocument(nullptr);
    launcher.closeInput();
    launcher.waitExit();
}
