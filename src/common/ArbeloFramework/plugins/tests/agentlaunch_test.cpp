// Agent launch configurations: the command lines the editor writes for the agents it starts.
#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

#include "OmbClass/ombclass.h"
#include "arbeloframework_test_support.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentconfig.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "testplugins/testagentcontroller.h"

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

using ClockController = TestAgentController<>;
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

namespace {
// The slots a class declares itself, in the order of its meta-object, one a line.
std::string declaredSlots(const QMetaObject& meta)
{
    QStringList names;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Slot)
            names << QString::fromLatin1(meta.method(i).methodSignature());
    }
    return names.join(QLatin1Char('\n')).toStdString();
}

std::string slotLines(const QStringList& names)
{
    return names.join(QLatin1Char('\n')).toStdString();
}
} // namespace

// What QML and the agent-launching plug-ins reach of a launch configuration by meta-call: its
// slots, in their order.
TEST(AgentLaunchConfiguration, SlotsOfTheMetaObject)
{
    EXPECT_EQ(declaredSlots(SystemViewInternalAgentConfig::staticMetaObject),
              slotLines({"_oninstanceDestroyed(QObject*)", "_onagentInfoDestroyed(QObject*)",
                         "_onencounteredAgentsOnHostDestroyed(QObject*)", "_onisVerboseDestroyed(QObject*)",
                         "_onisRuvideviSecurityActivatedDestroyed(QObject*)",
                         "_onprivateAgentCertificateFilePathDestroyed(QObject*)",
                         "_onpublicCertificatesDirectoryPathDestroyed(QObject*)", "updateNameInCommandLine()",
                         "markVerbose(bool)", "updateIsRuvideviSecurityActivated(bool)",
                         "updatePrivateAgentCertificateFilePath(QString)",
                         "updatePublicCertificatesDirectoryPath(QString)", "_recomputeDependentParameters()"}));
}

// What the agent-launching plug-ins build against and QML reaches of the internal agent
// controllers: the virtual operations they add after those of a class instance's controller (the
// agent's secret environment variables last), and the slots of both kinds in their order.
TEST(InternalAgentController, PluginInterface)
{
#if defined(__GNUC__)
    using ArbeloFrameworkTest::virtualSlot;
    using I = SystemViewInternalAgentController;
    const std::ptrdiff_t afterClassController = virtualSlot(&SystemViewClassInstanceController::secretOptions) + 1;
    EXPECT_EQ(virtualSlot(&I::attachToArbelo), afterClassController);
    EXPECT_EQ(virtualSlot(&I::updateInstanceDefinitionFromV3Json), afterClassController + 1);
    // Then the reaction to a new command line and the configurations' factory, not reachable here.
    EXPECT_EQ(virtualSlot(&I::secretOptionVariables), afterClassController + 4);
#endif
    EXPECT_EQ(
        declaredSlots(SystemViewInternalAgentController::staticMetaObject),
        slotLines({"_ondefaultSecurityDirectoryPathDestroyed(QObject*)", "_ondefaultExecutablePathDestroyed(QObject*)",
                   "startLocally(SystemViewInternalAgentConfig*)", "startLocally(SystemViewInternalAgentConfig*,bool)",
                   "deleteEncounteredAgentInfo(EncounteredAgentsOnHost*,EncounteredAgentInfo*)",
                   "_encounteredAgentInfoCreated(EncounteredAgentsOnHost*,EncounteredAgentInfo*)",
                   "_onAllEncounteredAgentOnHostCountChanged()", "_onEncounteredAgentsOnHostAttachedToArbeloDeleted()",
                   "_attachInstanceToArbeloIfNeeded()", "_updateCommandLineOfAgentsAttachedToArbelo()"}));
    EXPECT_EQ(declaredSlots(SystemViewInternalAgentControllerWithUniqueCmdLine::staticMetaObject),
              slotLines({"_onencounteredAgentsOnHostDestroyed(QObject*)", "_onencounteredAgentInfoDestroyed(QObject*)",
                         "_encounteredAgentInfoCreated(EncounteredAgentsOnHost*,EncounteredAgentInfo*)",
                         "_onNumberOfRunningInstancesChanged()", "_onConfigDestroyed()"}));
}

// The options an agent also reads from its environment leave its arguments for that variable: of
// an option given twice (or under two names) the last one counts, one without value stays, and
// the variable inherited from the editor never reaches the agent.
TEST(InternalAgentController, SecretOptionsMoveIntoTheEnvironment)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath("agent");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nprintf '%s|%s' \"$*\" \"${TEST_AGENT_SECRET-unset}\" > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    qputenv("TEST_AGENT_SECRET", "inherited");
    const QHash<QString, QString> variables{{QStringLiteral("--password"), QStringLiteral("TEST_AGENT_SECRET")},
                                            {QStringLiteral("-s"), QStringLiteral("TEST_AGENT_SECRET")}};
    const struct
    {
        QStringList arguments;
        QString seen; // the arguments, then the variable
    } cases[] = {
        {{"--name", "x", "--password", "a b", "--port", "5"}, "--name x --port 5|a b"},
        {{"-s", "first", "--password=second"}, "|second"},
        {{"--password=first", "-s", "second", "--verbose"}, "--verbose|second"},
        {{"--name", "x"}, "--name x|unset"},
        {{"--name", "x", "--password"}, "--name x --password|unset"},
    };
    for (const auto& c : cases) {
        QFile::remove(program + ".out");
        ASSERT_TRUE(SystemViewInternalAgentController::startDetached(program, c.arguments, variables));
        QFile out(program + ".out");
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return out.exists(); }, 5000)) << c.arguments.join(' ').toStdString();
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(out.readAll()), c.seen) << c.arguments.join(' ').toStdString();
    }
    qunsetenv("TEST_AGENT_SECRET");
}

// A copy of an agent that runs here already is found by its program and arguments, whatever the
// secret options that its start moved into the environment (they are not in its arguments).
TEST(InternalAgentController, ARunningCopyIsFoundWithoutTheSecretsOfItsEnvironment)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A program that waits, with the arguments it was given.
    const QString program = folder.filePath(QStringLiteral("agent"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    const QHash<QString, QString> variables{{QStringLiteral("--password"), QStringLiteral("TEST_AGENT_SECRET")},
                                            {QStringLiteral("-s"), QStringLiteral("TEST_AGENT_SECRET")}};
    const QString line = QStringLiteral("%1 30 --password \"a b\"").arg(program);
    qint64 pid = 0;
    QStringList words = QProcess::splitCommand(line);
    words.removeFirst();
    ASSERT_TRUE(SystemViewInternalAgentController::startDetached(program, words, variables, &pid));
    ASSERT_GT(pid, 0);
    // Found once the process runs the program (before, it is still a copy of the test).
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return SystemViewInternalAgentController::runningLocalProcess(line, variables).id == pid; }, 5000));
    const struct
    {
        QString commandLine;
        bool withVariables;
        bool found;
    } cases[] = {
        {line, true, true},
        {QStringLiteral("%1 30 -s other").arg(program), true, true},
        {QStringLiteral("%1 30 --password=other").arg(program), true, true},
        {QStringLiteral("%1 30").arg(program), true, true},
        {QStringLiteral("%1 31 --password \"a b\"").arg(program), true, false},
        {line, false, false}, // an option that is no secret of the agent stays compared
    };
    for (const auto& c : cases) {
        const auto process =
            SystemViewInternalAgentController::runningLocalProcess(c.commandLine, c.withVariables ? variables : QHash<QString, QString>());
        EXPECT_EQ(process.id == pid, c.found) << c.commandLine.toStdString() << " " << c.withVariables;
        EXPECT_FALSE(process.secured);
    }
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return SystemViewInternalAgentController::runningLocalProcess(line, variables).id == 0; }, 5000));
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

    // A program outside the agents folder, as an untrusted document could hold: refused, and the
    // user is told which program and why.
    QSignalSpy refusals(SystemViewManager::instance(), &SystemViewManager::agentStartRefused);
    EXPECT_FALSE(controller->startLocally(config));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals.at(0).at(0).toString().contains(foreign));
    EXPECT_TRUE(refusals.at(0).at(0).toString().contains(QStringLiteral("is not one of the agents")));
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
    // A missing program starts nothing; the log says so, and nothing else.
    record->updateEncounteredAgentInfoCommandLine(config->agentInfo(), agents.filePath("clock/none") + " --name clock");
    refusals.clear();
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("clock/none\\\" not found\\.$")));
    EXPECT_FALSE(controller->startLocally(config, true));
    EXPECT_EQ(refusals.size(), 0);
    SystemViewInternalAgentController::setTrustedAgentsFolder(QString());
}

namespace {
// Collects the warnings logged while it lives.
class WarningLog
{
public:
    WarningLog()
    {
        s_messages = &_messages;
        _previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (s_messages && type != QtDebugMsg && type != QtInfoMsg)
                s_messages->append(text);
        });
    }
    ~WarningLog()
    {
        qInstallMessageHandler(_previous);
        s_messages = nullptr;
    }
    bool contains(const QString& part) const
    {
        return std::any_of(_messages.begin(), _messages.end(), [&part](const QString& m) { return m.contains(part); });
    }
    QStringList messages() const { return _messages; }

private:
    static inline QStringList* s_messages = nullptr;
    QStringList _messages;
    QtMessageHandler _previous = nullptr;
};

// An agent instance with the clock controller in a view of the handler's open document, attached
// to the editor's machine, with two command lines remembered on host 10.1.2.3.
class RememberedCommandLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handler->clearCurrentDocument();
        document = handler->createEmptySystemDocument();
        handler->setdocument(document);
        view = document->systemViews().first();
        Class* clock = handler->createClassWithRuvideviDefinition(QJsonObject{{"class", "Clock"}, {"version", "1"}});
        ASSERT_TRUE(clock);
        uuid = handler->createInstanceFromClass(view, nullptr, {10, 10}, false, clock, clock->color(), clock->icon(),
                                                "clock", true);
        ASSERT_TRUE(instance());
        controller = new ClockController(document, instance(), QStringLiteral("/agents/clock"));
        instance()->setcontroller(controller);
        controller->attachToArbelo();
        host = document->createHost("10.1.2.3", "far");
        EncounteredAgentsOnHost* far = instance()->getOrCreateEncounteredAgentsOnHost(host);
        instance()->createEncounteredAgentInfo(far, "/agents/clock --name clock --one");
        instance()->createEncounteredAgentInfo(far, "/agents/clock --name clock --two");
        stack->clear();
        handler->resetChangesCount();
        handler->sethasNonUndoableChanges(false);
    }
    void TearDown() override
    {
        stack->clear();
        handler->clearCurrentDocument();
        deleteLaterNow();
    }
    static void deleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    SystemViewClassInstance* instance() const { return view->getClassInstance(uuid); }
    EncounteredAgentsOnHost* far() const { return instance()->getExistingEncounteredAgentsOnHost(host); }
    // Every remembered command line with whether it has a configuration, by host address.
    QStringList remembered() const
    {
        QStringList lines;
        for (EncounteredAgentsOnHost* record : instance()->getAllEncounteredAgentsOnHost()) {
            for (EncounteredAgentInfo* agent : record->agents())
                lines << QStringLiteral("%1 %2%3").arg(record->isAttachedToArbelo() ? "editor" : record->ipAddress(),
                                                       agent->commandLine(),
                                                       controller->getConfigFromEncounteredAgentInfo(agent) ? "" : " (no config)");
        }
        lines.sort();
        return lines;
    }

    const NetworkSettings settings{5670, QStringLiteral("lo"), QStringLiteral("127.0.0.1")};
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo* stack = UndoRedo::instance();
    SystemDocument* document = nullptr;
    SystemView* view = nullptr;
    QString uuid;
    ClockController* controller = nullptr;
    Host* host = nullptr;
};
} // namespace

// Forgetting a command line takes its configuration along and is one undoable edit; the host's
// record goes with its last command line; undo brings both back with a configuration.
TEST_F(RememberedCommandLines, DeletedAsUndoableEditsWithTheirConfigurations)
{
    const QStringList all = remembered();
    ASSERT_EQ(all, QStringList({"10.1.2.3 /agents/clock --name clock --one", "10.1.2.3 /agents/clock --name clock --two",
                                "editor /agents/clock --name clock --port 5670 --device lo"}));
    QSignalSpy listChanged(controller, &SystemViewInternalAgentController::agentConfigListChanged);

    controller->deleteEncounteredAgentInfo(far(), far()->agents().first());
    deleteLaterNow();
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->command(0)->childCount(), 0) << "one of two command lines: no macro";
    EXPECT_GE(listChanged.count(), 1);
    EXPECT_EQ(controller->configs().size(), 2);
    const QStringList withoutOne = remembered();
    EXPECT_EQ(withoutOne, QStringList({"10.1.2.3 /agents/clock --name clock --two",
                                       "editor /agents/clock --name clock --port 5670 --device lo"}));
    stack->undo();
    EXPECT_EQ(remembered(), all);
    stack->redo();
    deleteLaterNow();
    EXPECT_EQ(remembered(), withoutOne);

    // The last command line of the host takes the host's record along, in one step.
    controller->deleteEncounteredAgentInfo(far(), far()->agents().first());
    deleteLaterNow();
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->command(1)->text(), "Delete EncounteredAgentsOnHost with his EncounteredAgentInfo");
    EXPECT_FALSE(far());
    EXPECT_EQ(remembered(), QStringList({"editor /agents/clock --name clock --port 5670 --device lo"}));
    stack->undo();
    EXPECT_EQ(remembered(), withoutOne);
    stack->undo();
    EXPECT_EQ(remembered(), all);

    // A command line without configuration is forgotten all the same, with a warning.
    EncounteredAgentInfo* bare = far()->createEncounteredAgentInfo("/agents/clock --name clock --bare", QString());
    stack->clear();
    WarningLog log;
    controller->deleteEncounteredAgentInfo(far(), bare);
    deleteLaterNow();
    EXPECT_TRUE(log.contains("No config exists for"));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(remembered(), all);

    // The only command line on the editor's machine: the instance is put back there at once with
    // the default command line, and undo leaves that command line once, not twice.
    EncounteredAgentsOnHost* attached = instance()->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    const int attachments = controller->attachments;
    controller->deleteEncounteredAgentInfo(attached, attached->agents().first());
    deleteLaterNow();
    EXPECT_EQ(controller->attachments, attachments + 1);
    EXPECT_EQ(remembered(), all);
    for (int i = 0; i < 2; ++i) {
        stack->undo();
        deleteLaterNow();
        EXPECT_EQ(remembered(), all);
        stack->redo();
        deleteLaterNow();
        EXPECT_EQ(remembered(), all);
    }

    // A command line of its own there: undo gives it back alone, without the default one the
    // instance was given meanwhile.
    attached = instance()->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    controller->getConfigFromEncounteredAgentInfo(attached->agents().first())->markVerbose(true);
    const QStringList custom = remembered();
    ASSERT_TRUE(custom.contains("editor /agents/clock --name clock --port 5670 --device lo --verbose"));
    stack->clear();
    controller->deleteEncounteredAgentInfo(attached, attached->agents().first());
    deleteLaterNow();
    EXPECT_EQ(remembered(), all);
    for (int i = 0; i < 2; ++i) {
        stack->undo();
        deleteLaterNow();
        EXPECT_EQ(remembered(), custom);
        stack->redo();
        deleteLaterNow();
        EXPECT_EQ(remembered(), all);
    }
}

// Command lines written outside the undo history: by the configurations (without the duplicate
// check) and by the view's manager (with it), the document counting a change that cannot be undone.
TEST_F(RememberedCommandLines, WrittenOutsideTheUndoHistory)
{
    EncounteredAgentInfo* one = far()->agents().at(0);
    EncounteredAgentInfo* two = far()->agents().at(1);
    SystemViewInternalAgentConfig* config = controller->getConfigFromEncounteredAgentInfo(one);
    ASSERT_TRUE(config);

    config->markVerbose(true);
    EXPECT_EQ(one->commandLine(), "/agents/clock --name clock --one --verbose");
    EXPECT_TRUE(config->isVerbose());
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    EXPECT_EQ(stack->count(), 0);

    struct Case {
        const char* name;
        QString commandLine;
        bool checkExisting;
        QString expected;  // the command line of "two" afterwards
        QString warning;
    };
    SystemViewManager* manager = SystemViewManager::instance();
    const QList<Case> cases = {
        {"Empty", "", true, "/agents/clock --name clock --two", "Command line for host"},
        {"TakenInAnotherOrder", "/agents/clock --verbose --one --name clock", true, "/agents/clock --name clock --two",
         "already exists"},
        {"TakenWithoutCheck", "/agents/clock --name clock --one --verbose", false,
         "/agents/clock --name clock --one --verbose", ""},
        {"New", "/agents/clock --name clock --three", true, "/agents/clock --name clock --three", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        handler->sethasNonUndoableChanges(false);
        QSignalSpy changed(two, &EncounteredAgentInfo::commandLineChanged);
        WarningLog log;
        manager->udapteEncounteredAgentInfoCommandLineNoUndoRedo(instance(), far(), two, row.commandLine,
                                                                 row.checkExisting);
        EXPECT_EQ(two->commandLine(), row.expected);
        EXPECT_EQ(handler->hasNonUndoableChanges(), row.warning.isEmpty());
        EXPECT_EQ(changed.count(), row.warning.isEmpty() ? 1 : 0);
        if (!row.warning.isEmpty()) {
            EXPECT_TRUE(log.contains(row.warning)) << log.messages().join('\n').toStdString();
        }
        EXPECT_EQ(stack->count(), 0);
    }

    // An agent running on that host gets its command line remembered on the next write.
    instance()->addRunningAgentInfo(
        new RunningAgentInfo("10.1.2.3", "far", "/agents/clock --name clock --running", "clock", nullptr));
    instance()->addRunningAgentInfo(
        new RunningAgentInfo("10.9.9.9", "other", "/agents/clock --name clock --elsewhere", "clock", nullptr));
    manager->udapteEncounteredAgentInfoCommandLineNoUndoRedo(instance(), far(), two, "/agents/clock --name clock --four");
    EXPECT_TRUE(far()->getExistingEncounteredAgentInfo("/agents/clock --name clock --running"));
    EXPECT_EQ(far()->agents().size(), 3);
}

namespace {
using ClockWithOneCommandLine = TestAgentController<SystemViewInternalAgentControllerWithUniqueCmdLine>;
} // namespace

// The variant with one current command line: the first one stays current when others come; the
// only running agent makes its own command line current (remembered when new); with two running
// agents nothing moves; when the current configuration goes, another one becomes current.
TEST(InternalAgentController, OneCommandLineFollowsTheOnlyRunningAgent)
{
    const NetworkSettings settings(5670, QStringLiteral("lo"), QStringLiteral("127.0.0.1"));
    AgentFixture fixture;
    SystemViewClassInstance* instance = fixture.instance.get();
    auto* controller = new ClockWithOneCommandLine(&fixture.document, instance, QStringLiteral("/agents/clock"));
    instance->setcontroller(controller);
    controller->attachToArbelo();
    ASSERT_TRUE(controller->config());
    SystemViewInternalAgentConfig* first = controller->config();
    EXPECT_EQ(first->commandLine(), "/agents/clock --name clock --port 5670 --device lo");

    Host* far = fixture.document.createHost("10.1.2.3", "far");
    EncounteredAgentsOnHost* farRecord = instance->getOrCreateEncounteredAgentsOnHost(far);
    {
        WarningLog log;
        instance->createEncounteredAgentInfo(farRecord, "/agents/clock --name clock --two");
        EXPECT_TRUE(log.contains("already has a command line"));
    }
    EXPECT_EQ(controller->configs().size(), 2);
    EXPECT_EQ(controller->config(), first);

    // The only running agent, with a command line not remembered yet.
    QSignalSpy configChanged(controller, &SystemViewInternalAgentControllerWithUniqueCmdLine::configChanged);
    Peer runningPeer(far, "/agents/clock --name clock --running");
    instance->createRunningAgentInfo(&runningPeer, far, "running-1", "clock", QJsonObject(), false);
    ASSERT_TRUE(controller->config());
    EXPECT_EQ(controller->config()->commandLine(), "/agents/clock --name clock --running");
    EXPECT_EQ(controller->encounteredAgentsOnHost(), farRecord);
    EXPECT_TRUE(farRecord->getExistingEncounteredAgentInfo("/agents/clock --name clock --running"));
    EXPECT_EQ(configChanged.count(), 1);
    SystemViewInternalAgentConfig* followed = controller->config();

    // A second running agent: nothing moves.
    Peer otherPeer(far, "/agents/clock --name clock --two");
    instance->createRunningAgentInfo(&otherPeer, far, "running-2", "clock", QJsonObject(), false);
    EXPECT_EQ(controller->config(), followed);
    EXPECT_EQ(configChanged.count(), 1);

    // The current configuration goes with its command line: another one becomes current.
    farRecord->deleteEncounteredAgentInfo(controller->encounteredAgentInfo());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(controller->config());
    EXPECT_NE(controller->config()->commandLine(), "/agents/clock --name clock --running");
    EXPECT_EQ(controller->configs().size(), 2);
}

// A document destroyed before the controller of one of its instances: the controller forgets it
// and says so once; the instance and its controller go later without touching it.
TEST(InternalAgentController, DocumentGoneBeforeTheController)
{
    auto document = std::make_unique<SystemDocument>(true);
    OmbClass agentClass(QStringLiteral("agent-class"));
    agentClass.setname(QStringLiteral("Clock"));
    std::unique_ptr<SystemViewClassInstance> instance(document->currentSystemView()->createInstanceFromClass(
        document.get(), &agentClass, false, QString(), true, QStringLiteral("clock")));
    ASSERT_TRUE(instance);
    auto* controller = new ClockController(document.get(), instance.get(), QStringLiteral("/agents/clock"));
    instance->setcontroller(controller);
    EXPECT_EQ(controller->document(), document.get());
    QSignalSpy documentChanged(controller, &SystemViewClassInstanceController::documentChanged);
    document.reset();
    EXPECT_EQ(controller->document(), nullptr);
    EXPECT_EQ(documentChanged.count(), 1);
    instance.reset();
}
