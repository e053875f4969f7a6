// Class instances in JSON: what is written, what reading gives back, and the problems reported
// while reading the agent and its copies placed on hosts.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentconfig.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/agentsecrets.h"
#include "global/arbeloutils.h"
#include "librarymodel_test_support.h"
#include "private_keyring.h"

using LibraryModelTest::messages;
using LibraryModelTest::object;
using LibraryModelTest::text;

namespace {

// The tests never reach the user's session bus or credential store: without a bus there is none;
// the credential store's case runs in a child process with a private bus and keyring.
const bool s_noSessionBus = [] {
    if (qEnvironmentVariableIsEmpty("AGENT_SECRETS_KEYRING_CHILD"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/arbelo-test-bus");
    return true;
}();

// The command line of the copy of `instance` whose uuid is `agentUuid` (empty when none).
QString lineOf(SystemViewClassInstance* instance, const QString& agentUuid)
{
    for (EncounteredAgentsOnHost* record : instance->getAllEncounteredAgentsOnHost())
        for (EncounteredAgentInfo* info : record->agents())
            if (info->uuid() == agentUuid)
                return info->commandLine();
    return QString();
}

// A controller that keeps the data it is given.
class DataController : public SystemViewClassInstanceController
{
public:
    DataController(SystemDocument* document, SystemViewClassInstance* instance)
        : SystemViewClassInstanceController(document, instance)
    {
    }
    bool definesMinimumHeight() const override { return false; }
    QJsonObject exportData() const override { return data; }
    void updateFromData(const QJsonObject& value, bool) override { data = value; }
    QJsonObject data;
};

// The controller of an agent the editor can start itself.
class ShippedAgentController : public SystemViewInternalAgentController
{
public:
    ShippedAgentController(SystemDocument* document, SystemViewClassInstance* instance)
        : SystemViewInternalAgentController(document, instance, QStringLiteral("/opt/agents/probe/probe"))
    {
    }
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override { ++attached; }
    QStringList secretOptions() const override { return {QStringLiteral("-s")}; }
    int attached = 0;

protected:
    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* record, EncounteredAgentInfo* agent) override
    {
        return new SystemViewInternalAgentConfig(instance(), record, agent);
    }
};

class ClassInstanceJson : public ::testing::Test
{
protected:
    ClassInstanceJson()
    {
        agentClass = addClass("Sensor");
        agentClass->setinstanceCanChangeIsAgent(true);
        agentClass->setinstanceCanHaveChildren(true);
        agentClass->setdefaultInstanceName("sensor");
        plainClass = addClass("Board");
        plainClass->setinstanceCanChangeIsAgent(false);
        plainClass->setinstanceIsAgentByDefault(false);
        plainClass->setinstanceCanHaveChildren(true);
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    Class* addClass(const char* name)
    {
        Class* systemClass = document.library()->createClassFromRuvideviDefinition(
            object(QStringLiteral(R"({"class":"%1","version":"1","inputs":[{"name":"in","type":"INTEGER"}],
                                     "outputs":[{"name":"out","type":"DOUBLE"}]})")
                       .arg(name)
                       .toUtf8()
                       .constData()),
            true);
        document.library()->addClass(systemClass);
        return systemClass;
    }

    // The JSON with %A and %B replaced by the uuids of the agent class and the plain class.
    QJsonObject json(const char* text) const
    {
        return object(QString::fromUtf8(text)
                          .replace("%A", agentClass->uuid())
                          .replace("%B", plainClass->uuid())
                          .toUtf8()
                          .constData());
    }

    // Reads an instance as a document does: created, added to the view, then bound to the hosts.
    SystemViewClassInstance* read(const QJsonObject& object, QList<JsonDocumentError>* errors)
    {
        SystemViewBaseInstance* instance = view.createInstanceFromJson(&document, object, errors, "p");
        auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
        if (!classInstance) {
            delete instance;
            return nullptr;
        }
        view.addInstance(classInstance);
        classInstance->updateEncounteredAgentsOnHostBackrefs(&document);
        return classInstance;
    }

    SystemDocument document;
    SystemView view{QStringLiteral("view"), QStringLiteral("Main view")};
    Class* agentClass = nullptr;
    Class* plainClass = nullptr;
};

// Every key of expected is in actual with the same value.
::testing::AssertionResult holds(const QJsonObject& actual, const QJsonObject& expected)
{
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (actual.value(it.key()) != it.value())
            return ::testing::AssertionFailure() << "key " << it.key().toStdString() << " in " << text(actual);
    }
    return ::testing::AssertionSuccess();
}

// The JSON of an instance without the uuids that copies read without one were given.
std::string withoutCopyUuids(QJsonObject json)
{
    QJsonObject agent = json.value("agent").toObject();
    QJsonArray copies;
    for (const QJsonValue& copy : agent.value("instances").toArray()) {
        QJsonObject entry = copy.toObject();
        entry.remove("uuid");
        copies.append(entry);
    }
    if (!copies.isEmpty()) {
        agent.insert("instances", copies);
        json.insert("agent", agent);
    }
    return text(json);
}

} // namespace

TEST_F(ClassInstanceJson, WrittenThenReadGivesTheSameInstance)
{
    const char* cases[] = {
        // A plain instance: the simulation time is always written.
        R"({"uuid":"u1","class":"%B","name":"board","x":10,"y":20,"width":200,"height":150,"simulationTime":5000})",
        // Explicit colour and icon, a comment, another simulation time, locked.
        R"({"uuid":"u2","class":"%B","name":"painted","x":0,"y":0,"width":180,"height":160,"color":4,"icon":12,
            "comment":"checked on site","simulationTime":1200})",
        // An agent without copies on hosts.
        R"({"uuid":"u3","class":"%A","name":"temperature","x":5,"y":5,"width":200,"height":150,"simulationTime":5000,
            "agent":{}})",
        // An agent placed on two hosts, written in host order, with a MAC address on one of them.
        R"({"uuid":"u4","class":"%A","name":"pressure","x":5,"y":5,"width":200,"height":150,"simulationTime":5000,
            "agent":{"instances":[
              {"uuid":"e1","isAttachedToArbelo":false,"commandLine":"sensor --name pressure","ip":"127.0.0.2",
               "hostname":"alpha","mac":"02:00:00:00:00:01"},
              {"uuid":"e2","isAttachedToArbelo":false,"commandLine":"sensor --name pressure --verbose",
               "ip":"127.0.0.2","hostname":"alpha","mac":"02:00:00:00:00:01"},
              {"uuid":"e3","isAttachedToArbelo":false,"commandLine":"sensor --name pressure","ip":"127.0.0.3",
               "hostname":"Beta"}]}})",
        // A container holding an agent and a plain instance, with its viewport.
        R"({"uuid":"u5","class":"%B","name":"rack","x":0,"y":0,"width":600,"height":400,"simulationTime":5000,
            "children":[
              {"uuid":"c1","class":"%A","name":"inner","x":10,"y":10,"width":200,"height":150,"z":0,
               "simulationTime":5000,"agent":{}},
              {"uuid":"c2","class":"%B","name":"shelf","x":250,"y":10,"width":200,"height":150,"z":0.01,
               "simulationTime":300}]})",
    };
    for (const char* c : cases) {
        const QJsonObject input = json(c);
        QList<JsonDocumentError> errors;
        SystemViewClassInstance* instance = read(input, &errors);
        ASSERT_TRUE(instance) << c;
        EXPECT_TRUE(errors.isEmpty()) << text(messages(errors));
        const QJsonObject written = instance->exportToJsonObject(true);
        EXPECT_TRUE(holds(written, input)) << c;
        view.deleteInstance(instance);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Read again (same uuids, now free again), written again: the same JSON.
        SystemViewClassInstance* again = read(written, &errors);
        ASSERT_TRUE(again);
        EXPECT_EQ(text(again->exportToJsonObject(true)), text(written));
        EXPECT_TRUE(errors.isEmpty()) << text(messages(errors));
        view.deleteInstance(again);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ClassInstanceJson, AgentCopiesAreWrittenByHostWithTheEditorsOwnFirst)
{
    SystemViewClassInstance* instance = view.createInstanceFromClass(&document, agentClass, false, "i", true, "probe");
    view.addInstance(instance);
    instance->setisAgent(true);
    Host beta("127.0.0.3", "Beta");
    Host alpha("127.0.0.2", "alpha");
    instance->createEncounteredAgentInfo(instance->getOrCreateEncounteredAgentsOnHost(&beta), "probe --name probe");
    EncounteredAgentsOnHost* onAlpha = instance->getOrCreateEncounteredAgentsOnHost(&alpha);
    instance->createEncounteredAgentInfo(onAlpha, "probe --name probe");
    // The same words in another order are the same command line: written once.
    instance->createEncounteredAgentInfo(onAlpha, "probe --port 5670 --name probe");
    instance->_getOrCreateEncounteredAgentInfo(onAlpha, "twin", "probe --name probe --port 5670");
    EncounteredAgentsOnHost* own = instance->getOrCreateEncounteredAgentsOnHostAttachedToArbelo();
    instance->createEncounteredAgentInfo(own, "\"/opt/agents/probe\" --name probe --port 5670 --device lo --verbose");

    const auto summary = [instance] {
        QStringList lines;
        for (const QJsonValue& entry :
             instance->exportToJsonObject(false).value("agent").toObject().value("instances").toArray()) {
            const QJsonObject e = entry.toObject();
            lines.append(e.value("isAttachedToArbelo").toBool()
                             ? "own:" + e.value("commandLineCustomArguments").toString()
                             : e.value("hostname").toString() + ":" + e.value("commandLine").toString());
        }
        return lines;
    };
    const QStringList placed = {"alpha:probe --name probe", "alpha:probe --port 5670 --name probe",
                                "Beta:probe --name probe"};
    // A record without host is skipped, the editor's own too until it is bound to the document's
    // host of the editor's machine.
    EXPECT_EQ(summary(), placed);
    instance->updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(&document);
    EXPECT_EQ(summary(), QStringList({"own:--verbose"}) + placed);
}

TEST_F(ClassInstanceJson, ProblemsAreReportedAndTheRestIsRead)
{
    const struct
    {
        const char* json;
        QStringList messages;
        int copies; // encountered agents read
    } cases[] = {
        {R"({"uuid":"u","class":"%A","name":"a","agent":[]})", {"p.agent must be an object"}, 0},
        {R"({"uuid":"u","class":"%B","name":"b","agent":{}})", {"p.agent instance can not be an agent"}, 0},
        {R"({"uuid":"u","class":"%A","agent":{}})", {"p does not have a name. It is renamed sensor"}, 0},
        {R"({"uuid":"u","class":"%A","name":"a","agent":{"instances":{}}})", {"p.agent.instances must be an array"}, 0},
        {R"({"uuid":"u","class":"%A","name":"a","agent":{"instances":[3,
            {"commandLine":"x --name a","ip":"127.0.0.2","hostname":"h"}]}})",
         {"p.agent.instances[0] must be an object"}, 1},
        {R"({"uuid":"u","class":"%A","name":"a","agent":{"instances":[{"commandLine":"x"}]}})",
         {"p.agent.instances[0].ip is missing"}, 0},
        {R"({"uuid":"u","class":"%A","name":"a","agent":{"instances":[{"commandLine":"x","ip":""}]}})",
         {"p.agent.instances[0].ip is empty"}, 0},
        {R"({"uuid":"u","class":"%A","name":"a","agent":{"instances":[{"ip":"127.0.0.2"},{"ip":"127.0.0.2","commandLine":""}]}})",
         {"p.agent.instances[0].commandLine is missing", "p.agent.instances[1].commandLine is empty"}, 0},
        // An empty uuid spoils the entry; an entry with several faults has one message for each,
        // in the order of its keys.
        {R"({"uuid":"u","class":"%A","name":"a","agent":{"instances":[
            {"ip":"127.0.0.2","commandLine":"x --name a","uuid":""},
            {"isAttachedToArbelo":1,"ip":2,"commandLineCustomArguments":3,"commandLine":"","uuid":"","hostname":4}]}})",
         {"p.agent.instances[0].uuid is empty", "p.agent.instances[1].isAttachedToArbelo must be a boolean",
          "p.agent.instances[1].ip must be a string", "p.agent.instances[1].commandLineCustomArguments must be a string",
          "p.agent.instances[1].commandLine is empty", "p.agent.instances[1].uuid is empty",
          "p.agent.instances[1].hostname must be a string"},
         0},
        {R"({"uuid":"u","class":"%A","name":"a","agent":{"instances":[
            {"ip":"127.0.0.2","commandLine":"x","isAttachedToArbelo":"yes"},
            {"ip":"127.0.0.2","commandLine":"x","uuid":5},
            {"ip":"127.0.0.2","commandLine":"x","hostname":[]},
            {"ip":"127.0.0.2","commandLine":"x","mac":1},
            {"ip":"127.0.0.2","commandLine":"x","commandLineCustomArguments":false}]}})",
         {"p.agent.instances[0].isAttachedToArbelo must be a boolean", "p.agent.instances[1].uuid must be a string",
          "p.agent.instances[2].hostname must be a string", "p.agent.instances[3].mac must be a string",
          "p.agent.instances[4].commandLineCustomArguments must be a string"},
         0},
        // Equal command lines on one host (one MAC address, two IP addresses) keep the first.
        {R"({"uuid":"u","class":"%A","name":"a","agent":{"instances":[
            {"ip":"127.0.0.2","hostname":"h","mac":"02:00:00:00:00:09","commandLine":"x --name a --port 1"},
            {"ip":"127.0.0.4","hostname":"h","mac":"02:00:00:00:00:09","commandLine":"x --port 1 --name a"},
            {"ip":"127.0.0.5","hostname":"other","commandLine":"x --port 1 --name a"}]}})",
         {"p.agent.instances[1]: Skipping instance because another instance attached to the same host has the same "
          "command line (x --port 1 --name a)"},
         2},
        // Without a controller "data" is ignored; colour, icon and time that are not numbers.
        {R"({"uuid":"u","class":"%B","name":"b","data":3,"color":"red","simulationTime":"long"})", {}, 0},
    };
    for (const auto& c : cases) {
        QList<JsonDocumentError> errors;
        SystemViewClassInstance* instance = read(json(c.json), &errors);
        ASSERT_TRUE(instance) << c.json;
        EXPECT_EQ(messages(errors), c.messages) << c.json;
        int copies = 0;
        for (EncounteredAgentsOnHost* record : instance->getAllEncounteredAgentsOnHost())
            copies += int(record->agents().size());
        EXPECT_EQ(copies, c.copies) << c.json;
        if (QString(c.json).contains("\"data\":3")) {
            EXPECT_TRUE(instance->colorIsExplicit());
            EXPECT_EQ(instance->color(), SystemDocumentColor::Value(0));
            EXPECT_EQ(instance->simulationDuration(), SystemViewClassInstance::DEFAULT_SIMULATION_DURATION_MS);
        }

        // The same reading without an error list gives the same instance.
        const bool wasAgent = instance->isAgent();
        const std::string written = withoutCopyUuids(instance->exportToJsonObject(true));
        view.deleteInstance(instance);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SystemViewClassInstance* silent = read(json(c.json), nullptr);
        ASSERT_TRUE(silent);
        EXPECT_EQ(silent->isAgent(), wasAgent) << c.json;
        EXPECT_EQ(withoutCopyUuids(silent->exportToJsonObject(true)), written) << c.json;
        view.deleteInstance(silent);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The record of the copies attached to the editor is bound to the document's host of the editor's
// machine while the instance is read, before the view is whole.
TEST_F(ClassInstanceJson, TheEditorsCopiesAreBoundToTheEditorsHostWhileRead)
{
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemViewBaseInstance> instance(view.createInstanceFromJson(
        &document, json(R"({"uuid":"u","class":"%A","name":"a","agent":{"instances":[
            {"isAttachedToArbelo":true,"commandLine":"x --name a"}]}})"),
        &errors, "p"));
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance.get());
    ASSERT_TRUE(classInstance) << text(messages(errors));
    EncounteredAgentsOnHost* own = classInstance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->agents().size(), 1);
    EXPECT_EQ(own->host(), document.getOrCreateArbeloHost());
}

TEST_F(ClassInstanceJson, ControllerData)
{
    SystemViewClassInstance* instance = view.createInstanceFromClass(&document, plainClass, false, "d", true, "data");
    view.addInstance(instance);
    auto* controller = new DataController(&document, instance);
    instance->setcontroller(controller);
    EXPECT_FALSE(instance->exportToJsonObject(false).contains("data")); // empty data is not written
    controller->data = QJsonObject{{"gain", 2}};
    const QJsonObject written = instance->exportToJsonObject(false);
    EXPECT_EQ(written.value("data").toObject(), QJsonObject({{"gain", 2}}));

    controller->data = {};
    QList<JsonDocumentError> errors;
    instance->initFromJsonObject(written, &errors, "p");
    EXPECT_EQ(controller->data, QJsonObject({{"gain", 2}}));
    QJsonObject wrong = written;
    wrong.insert("data", "gain");
    instance->initFromJsonObject(wrong, &errors, "p");
    EXPECT_EQ(messages(errors), QStringList({"p.data must be an object"}));
    instance->setcontroller(nullptr);
    delete controller;
}

TEST_F(ClassInstanceJson, CopiesOfAShippedAgent)
{
    SystemViewClassInstance* instance = view.createInstanceFromClass(&document, agentClass, false, "s", true, "probe");
    view.addInstance(instance);
    auto* controller = new ShippedAgentController(&document, instance);
    instance->setcontroller(controller);

    // The editor's own copy takes the controller's program and the agent's name; a copy on
    // another host keeps its program and gets the name.
    QList<JsonDocumentError> errors;
    instance->initFromJsonObject(json(R"({"agent":{"instances":[
        {"isAttachedToArbelo":true,"commandLineCustomArguments":"--verbose"},
        {"isAttachedToArbelo":false,"commandLine":"/usr/bin/probe --verbose","ip":"127.0.0.2","hostname":"bench"}]}})"),
                                 &errors, "p");
    instance->updateEncounteredAgentsOnHostBackrefs(&document); // as a document binds what it read
    EXPECT_TRUE(errors.isEmpty()) << text(messages(errors));
    EXPECT_EQ(controller->attached, 0);
    EncounteredAgentsOnHost* own = instance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    ASSERT_TRUE(own);
    ASSERT_EQ(own->agents().size(), 1);
    const QString commandLine = own->agents().first()->commandLine();
    EXPECT_TRUE(QString(commandLine).remove('"').startsWith("/opt/agents/probe/probe ")) << commandLine.toStdString();
    EXPECT_TRUE(commandLine.contains("--verbose") && commandLine.contains("--name probe")) << commandLine.toStdString();

    // Written again: the arguments the user added, without the program and the editor's options.
    const QJsonArray copies = instance->exportToJsonObject(false).value("agent").toObject().value("instances").toArray();
    ASSERT_FALSE(copies.isEmpty());
    EXPECT_EQ(copies.first().toObject().value("commandLineCustomArguments"), "--verbose");

    // An agent read without any copy is placed on the editor's machine; a record that makes no
    // agent places nothing and leaves the document as it was.
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    const struct {
        const char* record;
        int attached;
        const char* message;
    } cases[] = {
        {R"({"agent":{}})", 1, nullptr},
        {R"({"agent":{"instances":"none"}})", 1, "p.agent.instances must be an array"},
        {R"({})", 0, nullptr},
        {R"({"agent":3})", 0, "p.agent must be an object"},
        {R"({"agent":[]})", 0, "p.agent must be an object"},
    };
    for (const auto& c : cases) {
        errors.clear();
        controller->attached = 0;
        handler->sethasNonUndoableChanges(false);
        instance->initFromJsonObject(json(c.record), &errors, "p");
        EXPECT_EQ(controller->attached, c.attached) << c.record;
        EXPECT_EQ(messages(errors), c.message ? QStringList({c.message}) : QStringList()) << c.record;
        if (c.attached == 0) {
            EXPECT_FALSE(handler->hasNonUndoableChanges()) << c.record;
        }
    }
    instance->setcontroller(nullptr);
    delete controller;
}

// Agents' secret values never reach what is written (document, recovery copy, clipboard): an older
// document that holds them in clear opens with them, so the agent starts as before, counts a change
// and is written masked; read again in the same session the values come back; a masked value known
// nowhere (a line met on the network) stays masked. Without a credential store the user is told once.
TEST_F(ClassInstanceJson, SecretOptionsOfCopiesStayOutOfWhatIsWritten)
{
    AgentSecrets* secrets = AgentSecrets::instance();
    secrets->clearForTests();
    QSignalSpy told(secrets, &AgentSecrets::notKept);
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
    SystemViewClassInstance* instance = view.createInstanceFromClass(&document, agentClass, false, "s", true, "probe");
    view.addInstance(instance);
    auto* controller = new ShippedAgentController(&document, instance);
    instance->setcontroller(controller);
    QList<JsonDocumentError> errors;
    const char* older = R"({"agent":{"instances":[
        {"uuid":"c1","isAttachedToArbelo":true,"commandLineCustomArguments":"--cassandra_password \"hunter 2\" --verbose"},
        {"uuid":"c2","isAttachedToArbelo":true,"commandLineCustomArguments":"--api-key=k3y -s pw2"},
        {"uuid":"c3","isAttachedToArbelo":true,"commandLineCustomArguments":"--password ****"}]}})";
    instance->initFromJsonObject(json(older), &errors, "p");
    instance->updateEncounteredAgentsOnHostBackrefs(&document);
    ASSERT_TRUE(errors.isEmpty()) << text(messages(errors));
    EXPECT_TRUE(lineOf(instance, "c1").contains("--cassandra_password \"hunter 2\"")) << lineOf(instance, "c1").toStdString();
    EXPECT_TRUE(lineOf(instance, "c2").contains("--api-key=k3y")) << lineOf(instance, "c2").toStdString();
    EXPECT_TRUE(SystemDocumentHandler::instance()->hasNonUndoableChanges());

    const QByteArray written = QJsonDocument(instance->exportToJsonObject(false)).toJson(QJsonDocument::Compact);
    for (const char* secret : {"hunter", "k3y", "pw2"})
        EXPECT_FALSE(written.contains(secret)) << written.toStdString();
    EXPECT_TRUE(written.contains("--cassandra_password **** --verbose")) << written.toStdString();
    EXPECT_TRUE(written.contains("--api-key=**** -s ****")) << written.toStdString();

    SystemViewClassInstance* again = view.createInstanceFromClass(&document, agentClass, false, "s2", true, "probe");
    again->forceUUID(instance->uuid());
    view.addInstance(again);
    auto* otherController = new ShippedAgentController(&document, again);
    again->setcontroller(otherController);
    again->initFromJsonObject(QJsonDocument::fromJson(written).object(), &errors, "p");
    EXPECT_EQ(lineOf(again, "c1"), lineOf(instance, "c1"));
    EXPECT_EQ(lineOf(again, "c2"), lineOf(instance, "c2"));
    EXPECT_TRUE(lineOf(again, "c3").contains("--password **** ")) << lineOf(again, "c3").toStdString();
    EXPECT_TRUE(ArbeloUtils::hasUnknownSecrets(lineOf(again, "c3")));

    // No credential store in the tests (no session bus): said once, however many values it missed.
    EXPECT_TRUE(told.wait(10000) || told.size() == 1);
    QTest::qWait(300);
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(secrets->storeUnavailable());
    for (SystemViewClassInstance* each : {instance, again}) {
        SystemViewClassInstanceController* owned = each->controller();
        each->setcontroller(nullptr);
        delete owned;
    }
}

// With a keyring daemon on a private D-Bus (a child run of this program): values written masked into
// a document are kept in the credential store, and a document read in a new session (nothing in
// memory) gets them back from it.
TEST_F(ClassInstanceJson, SecretOptionsComeBackFromTheCredentialStore)
{
    if (qEnvironmentVariableIsSet("AGENT_SECRETS_KEYRING_CHILD")) {
        AgentSecrets* secrets = AgentSecrets::instance();
        secrets->clearForTests();
        QSignalSpy written(secrets, &AgentSecrets::written);
        SystemViewClassInstance* instance = view.createInstanceFromClass(&document, agentClass, false, "s", true, "probe");
        view.addInstance(instance);
        instance->setcontroller(new ShippedAgentController(&document, instance));
        QList<JsonDocumentError> errors;
        instance->initFromJsonObject(json(R"({"agent":{"instances":[
            {"uuid":"k1","isAttachedToArbelo":true,"commandLineCustomArguments":"--cassandra_password \"hunter 2\""}]}})"),
                                     &errors, "p");
        instance->updateEncounteredAgentsOnHostBackrefs(&document);
        ASSERT_TRUE(written.wait(10000) || !written.isEmpty());
        EXPECT_TRUE(written.first().at(1).toBool()) << "the credential store took the values";
        const QJsonObject saved = instance->exportToJsonObject(false);
        EXPECT_FALSE(QJsonDocument(saved).toJson().contains("hunter"));

        secrets->clearForTests();
        SystemViewClassInstance* again = view.createInstanceFromClass(&document, agentClass, false, "s2", true, "probe");
        again->forceUUID(instance->uuid());
        view.addInstance(again);
        again->setcontroller(new ShippedAgentController(&document, again));
        again->initFromJsonObject(saved, &errors, "p");
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return lineOf(again, "k1") == lineOf(instance, "k1"); }))
            << lineOf(again, "k1").toStdString();
        for (SystemViewClassInstance* each : {instance, again}) {
            SystemViewClassInstanceController* owned = each->controller();
            each->setcontroller(nullptr);
            delete owned;
        }
        return;
    }
    if (!ArbeloFrameworkTest::privateKeyringAvailable())
        GTEST_SKIP() << "no keyring daemon or dbus-daemon";
    QString output;
    EXPECT_TRUE(ArbeloFrameworkTest::runInPrivateKeyring("ClassInstanceJson.SecretOptionsComeBackFromTheCredentialStore",
                                                         "AGENT_SECRETS_KEYRING_CHILD", &output))
        << output.toStdString();
}
