// Agent launch configurations: the command lines the editor writes for the agents it starts.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "OmbClass/ombclass.h"
#include "arbeloframework_test_support.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentconfig.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocument.h"
#include "global/arbeloutils.h"
#include "global/networkconfiguration.h"

namespace {
// The editor's network settings for one test, put back afterwards.
class NetworkSettings
{
public:
    NetworkSettings(uint port, const QString& device, const QString& ip)
    {
        NetworkConfiguration* network = NetworkConfiguration::instance();
        _port = network->currentPort();
        _device = network->currentNetworkDevice();
        _ip = network->currentIpAddress();
        network->setcurrentPort(port);
        network->setcurrentNetworkDevice(device);
        network->setcurrentIpAddress(ip);
    }
    ~NetworkSettings()
    {
        NetworkConfiguration* network = NetworkConfiguration::instance();
        network->setcurrentPort(_port);
        network->setcurrentNetworkDevice(_device);
        network->setcurrentIpAddress(_ip);
    }

private:
    uint _port;
    QString _device;
    QString _ip;
};
} // namespace

TEST(AgentLaunchConfiguration, CommandLineTable)
{
    const NetworkSettings settings(5670, QStringLiteral("lo"), QStringLiteral("127.0.0.1"));
    using Config = SystemViewInternalAgentConfig;
    const struct
    {
        const char* what;
        QString result;
        const char* expected;
    } cases[] = {
        {"words are re-joined with one blank, quotes go from words without blanks",
         ArbeloUtils::updateCommandLineWithArgumentOptionFor("\"/a/b\"  --x  1", "--name", "-n", QString()),
         "/a/b --x 1"},
        {"a last --name value is replaced",
         ArbeloUtils::updateCommandLineWithArgumentOptionFor("prog --name old", "--name", "-n", "new"),
         "prog --name new"},
        {"--name as the last word gets its value",
         ArbeloUtils::updateCommandLineWithArgumentOptionFor("prog --name", "--name", "-n", "new"), "prog --name new"},
        {"the short form is kept",
         ArbeloUtils::updateCommandLineWithArgumentOptionFor("prog -n old --v", "--name", "-n", "new"),
         "prog -n new --v"},
        {"only the long form changes when both are there",
         ArbeloUtils::updateCommandLineWithArgumentOptionFor("prog -n a --name b", "--name", "-n", "c"),
         "prog -n a --name c"},
        {"an empty value removes a last option alone",
         ArbeloUtils::updateCommandLineWithArgumentOptionFor("prog --x 1 --name", "--name", "-n", QString()),
         "prog --x 1"},
        {"a word with a blank is quoted, the program too",
         ArbeloUtils::updateCommandLineWithArgumentOptionFor("\"/my agents/a\"", "--name", "-n", "my clock"),
         "\"/my agents/a\" --name \"my clock\""},
        {"the program word is written as given",
         ArbeloUtils::updateCommandLineExe("/old --name a", "\"/new path/exe\""), "\"/new path/exe\" --name a"},
        {"the flag is added once", ArbeloUtils::updateCommandLineWithNoArgumentOptionFor("p -v", "--verbose", "-v", true),
         "p -v"},
        {"the flag is removed", ArbeloUtils::updateCommandLineWithNoArgumentOptionFor("p -v x", "--verbose", "-v", false),
         "p x"},
        {"default command line from a bare executable", Config::defaultCommandLineFromExe("/agents/ombTime", "clock", true),
         "/agents/ombTime --name clock --port 5670 --device lo"},
        {"default command line without network options",
         Config::defaultCommandLineFromExe("/agents/ombTime", "clock", false), "/agents/ombTime --name clock"},
        {"an empty shipped path leaves the options alone", Config::defaultCommandLineFromExe(QString(), "clock", false),
         "--name clock"},
        {"custom arguments", Config::getCommandLineCustomArguments("/a/ombTime --name c --port 1 --device lo --verbose"),
         "--verbose"},
        {"custom arguments keep the plug-in's options",
         Config::getCommandLineCustomArguments("/a/x -n c -p 1 -d eth9 --topics \"a b\" -6 key"),
         "--topics \"a b\" -6 key"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, QString::fromUtf8(c.expected)) << c.what;
}

namespace {
// An agent instance of a class whose instances are agents, in a view of a document.
struct AgentFixture
{
    AgentFixture()
        : document(true)
        , agentClass(QStringLiteral("agent-class"))
    {
        agentClass.setname(QStringLiteral("Clock"));
        agentClass.setinstanceIsAgentByDefault(true);
        agentClass.setinstanceCanChangeIsAgent(false);
        view = document.currentSystemView();
        instance.reset(view->createInstanceFromClass(&document, &agentClass, false, QString(), true, QStringLiteral("clock")));
    }
    SystemDocument document;
    OmbClass agentClass;
    SystemView* view = nullptr;
    std::unique_ptr<SystemViewClassInstance> instance;
};

class ClockController : public SystemViewInternalAgentController
{
public:
    using SystemViewInternalAgentController::SystemViewInternalAgentController;
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override
    {
        ++attachments;
        _initFromArbelo<SystemViewInternalAgentConfig>();
    }
    int attachments = 0;

protected:
    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* record, EncounteredAgentInfo* agent) override
    {
        return new SystemViewInternalAgentConfig(instance(), record, agent);
    }
};
} // namespace

TEST(AgentLaunchConfiguration, FollowsNameOptionsAndNetworkSettings)
{
    const NetworkSettings settings(5670, QStringLiteral("lo"), QStringLiteral("127.0.0.1"));
    AgentFixture fixture;
    auto* controller = new ClockController(&fixture.document, fixture.instance.get(), QStringLiteral("/agents/clock"));
    fixture.instance->setcontroller(controller);
    controller->attachToArbelo();
    ASSERT_EQ(controller->configs().size(), 1);
    SystemViewInternalAgentConfig* config = controller->configs().first();
    EXPECT_TRUE(config->isOnLocalMachine());
    EXPECT_TRUE(config->canBeLaunched());
    EXPECT_TRUE(controller->canBeLaunched());
    EXPECT_EQ(config->commandLine(), "/agents/clock --name clock --port 5670 --device lo");

    // Edits write the command line back; parsing reads the options again.
    config->markVerbose(true);
    config->updateIsRuvideviSecurityActivated(true);
    config->updatePrivateAgentCertificateFilePath("/keys/clock.cert");
    EXPECT_EQ(config->commandLine(), "/agents/clock --name clock --port 5670 --device lo --verbose --ombCert /keys/clock.cert");
    fixture.instance->setname("timer");
    EXPECT_EQ(config->commandLine(), "/agents/clock --name timer --port 5670 --device lo --verbose --ombCert /keys/clock.cert");
    config->updateIsRuvideviSecurityActivated(false);
    EXPECT_TRUE(config->privateAgentCertificateFilePath().isEmpty());
    EXPECT_FALSE(config->isRuvideviSecurityActivated());

    // The editor's port follows into the agents on its machine.
    QSignalSpy changed(config, &SystemViewInternalAgentConfig::commandLineChanged);
    NetworkConfiguration::instance()->setcurrentPort(6000);
    EXPECT_EQ(config->commandLine(), "/agents/clock --name timer --port 6000 --device lo --verbose");
    EXPECT_GE(changed.count(), 1);

    // Security files read from a command line.
    EncounteredAgentsOnHost* remote = fixture.instance->getOrCreateEncounteredAgentsOnHost("10.1.2.3", "far");
    EncounteredAgentInfo* agent =
        fixture.instance->getOrCreateEncounteredAgentInfo(remote, "/agents/clock --name timer -6 /k/c --publicCerts /k/pub");
    SystemViewInternalAgentConfig* remoteConfig = controller->getConfigFromEncounteredAgentInfo(agent);
    ASSERT_TRUE(remoteConfig);
    EXPECT_TRUE(remoteConfig->isRuvideviSecurityActivated());
    EXPECT_EQ(remoteConfig->privateAgentCertificateFilePath(), "/k/c");
    EXPECT_EQ(remoteConfig->publicCertificatesDirectoryPath(), "/k/pub");
    EXPECT_FALSE(remoteConfig->isOnLocalMachine());
    // The port of an agent on another host is not rewritten.
    NetworkConfiguration::instance()->setcurrentPort(6001);
    EXPECT_EQ(agent->commandLine(), "/agents/clock --name timer -6 /k/c --publicCerts /k/pub");
}

TEST(InternalAgentController, StartsOnlyShippedAgentsWithoutConfirmation)
{
    const NetworkSettings settings(5670, QStringLiteral("lo"), QStringLiteral("127.0.0.1"));
    QTemporaryDir agents;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(agents.isValid() && elsewhere.isValid());
    // A program that leaves a mark when it runs.
    const auto writeProgram = [](const QString& path, const QString& mark) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(mark).toUtf8());
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    };
    QDir(agents.path()).mkpath("clock");
    const QString shipped = agents.filePath("clock/clock");
    const QString foreign = elsewhere.filePath("clock");
    writeProgram(shipped, agents.filePath("shipped-ran"));
    writeProgram(foreign, agents.filePath("foreign-ran"));
    SystemViewInternalAgentController::setTrustedAgentsFolder(agents.path());

    AgentFixture fixture;
    auto* controller = new ClockController(&fixture.document, fixture.instance.get(), foreign);
    fixture.instance->setcontroller(controller);
    controller->attachToArbelo();
    SystemViewInternalAgentConfig* config = controller->configs().first();

    // A program outside the agents folder, as an untrusted document could hold: refused.
    EXPECT_FALSE(controller->startLocally(config));
    // Through a link inside the folder: still outside.
    QFile::link(foreign, agents.filePath("clock/link"));
    EncounteredAgentsOnHost* record = fixture.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    record->updateEncounteredAgentInfoCommandLine(config->agentInfo(), agents.filePath("clock/link") + " --name clock");
    EXPECT_FALSE(controller->startLocally(config));
    EXPECT_FALSE(controller->startLocally(config, false));
    // The user's confirmation starts it, and so does a shipped agent.
    EXPECT_TRUE(controller->startLocally(config, true));
    record->updateEncounteredAgentInfoCommandLine(config->agentInfo(), shipped + " --name clock");
    EXPECT_TRUE(controller->startLocally(config));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        return QFile::exists(agents.filePath("shipped-ran")) && QFile::exists(agents.filePath("foreign-ran"));
    }));
    // A missing program starts nothing.
    record->updateEncounteredAgentInfoCommandLine(config->agentInfo(), agents.filePath("clock/none") + " --name clock");
    EXPECT_FALSE(controller->startLocally(config, true));
    SystemViewInternalAgentController::setTrustedAgentsFolder(QString());
}
