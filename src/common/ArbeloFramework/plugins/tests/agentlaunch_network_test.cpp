// Starting agents against real processes on the loopback device of the test's own network
// namespace: a shipped agent of this project started locally from an agents folder and seen by
// the editor's agent, and "RUN" with the command line whispered to the launcher of another host.
#include <QDir>
#include <QFile>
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
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "network_test_support.h"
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
    // The detached agent is stopped through the network, as the editor does.
    if (!peer.isEmpty()) {
        bool exited = false;
        QObject::connect(bridge, &RuvideviInterface::peerExited, &context, [&](QString id) { exited |= id == peer; });
        bridge->sendStopPeerRequest(peer);
        EXPECT_TRUE(waitUntil([&] { return exited; }, 20000));
    }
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
