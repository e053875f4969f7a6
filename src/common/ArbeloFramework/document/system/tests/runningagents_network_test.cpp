// Running agent records fed from real agents of the agent-network library on the loopback device:
// the definition an agent announces becomes the record's definition, the class the editor builds
// from it, and its conflicts with a library class.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "OmbClass/ombclass.h"
#include "arbeloframework_test_support.h"
#include "document/system/conflict.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "ruvidevi.h"

namespace {
// Runs real agents as child processes and takes the definitions they announce through the document
// classes. The suite joins the network once; a callback stores announced definitions by agent
// name, and startAgent() waits until the one it launched shows up there. The callback runs on the
// network thread and the waiting on the test's thread, so both lock the same mutex. The test then
// uses one JSON definition for a record, a library class, a temporary class compared with it, and
// the agents known on a host.
const char* kThermostat = R"({"definition": {
    "name": "thermostat", "class": "Thermostat", "package": "building::heating", "family": "Controllers",
    "description": "Keeps a room at the wanted temperature.", "version": "1.2",
    "inputs": [{"name": "wanted_temperature", "type": "DOUBLE"}, {"name": "enabled", "type": "BOOL"}],
    "outputs": [{"name": "heater_power", "type": "INTEGER", "detailed_type": "percent",
                 "specification": "0 is off, 100 is full power"}, {"name": "alarm", "type": "IMPULSION"}],
    "attributes": [{"name": "room", "type": "STRING"}],
    "services": [{"name": "calibrate", "description": "Corrects the sensor by an offset.",
                  "arguments": [{"name": "offset", "type": "DOUBLE"}],
                  "replies": [{"name": "calibrated", "arguments": [{"name": "ok", "type": "BOOL"}]}]}]}})";

// Definitions announced by the agents of the network, as the library's network thread reports them.
struct AnnouncedDefinitions
{
    QMutex mutex;
    QHash<QString, QPair<QString, QByteArray>> byName; // agent name -> (agent uuid, definition JSON)
};

// The last argument is the AnnouncedDefinitions registered together with this callback in
// SetUpTestSuite().
void onAgentEvent(omb_agent_event_t event, const char* uuid, const char* name, const void* data, void* myData)
{
    // Both strings are needed below: the data is read as zero-terminated text and the name is the
    // key. Events of other kinds carry nothing to store.
    if ((event != OMB_AGENT_ENTERED && event != OMB_AGENT_UPDATED_DEFINITION) || !data || !name)
        return;
    auto* announced = static_cast<AnnouncedDefinitions*>(myData);
    QMutexLocker lock(&announced->mutex);
    // The conversions make deep copies, so the entry does not depend on how long the library keeps
    // its buffers. A newer definition under the same name replaces the older one.
    announced->byName.insert(QString::fromUtf8(name), {QString::fromUtf8(uuid), QByteArray(static_cast<const char*>(data))});
}

// The port and the store of definitions are static and shared by the suite, while the folder and
// the list of processes are new for each test.
class RunningAgentsOnLoopback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Spreads parallel test processes over the ports 20000 to 39999: process id 41234, for
        // example, gives 21234.
        port = 20000 + unsigned(getpid() % 20000);
        omb_agent_set_name("editor_under_test");
        // The observer is in place before the network starts, so no early announcement is missed.
        omb_observe_agent_events(&onAgentEvent, &announced);
        ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
    }
    static void TearDownTestSuite() { omb_stop(); }

    // Starts an agent process with the definition and waits until its definition arrives.
    QPair<QString, QJsonObject> startAgent(const char* definition, const QString& name)
    {
        QFile file(folder.filePath(name + ".json"));
        file.open(QIODevice::WriteOnly);
        file.write(definition);
        // The agent reads the definition from this file, so it must be written out and closed
        // before the process starts.
        file.close();
        auto* process = new QProcess();
        // Listed before the start, so that TearDown() also deletes a process that failed to start.
        agents.append(process);
        process->start(QStringLiteral(ARBELOFRAMEWORK_TEST_DEFINITION_AGENT_PATH), {QString::number(port), file.fileName()});
        // EXPECT instead of ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(process->waitForStarted(10000));
        QPair<QString, QByteArray> received;
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
            [&] {
                QMutexLocker lock(&announced.mutex);
                // Copied out under the lock, so the code after the wait can use it without
                // locking. An empty definition means that nothing has arrived yet.
                received = announced.byName.value(name);
                return !received.second.isEmpty();
            },
            30000))
            << "no definition from " << name.toStdString();
        // After a timeout the uuid and the object are both empty, and the caller's check for
        // "definition" ends the test.
        return {received.first, QJsonDocument::fromJson(received.second).object()};
    }

    void TearDown() override
    {
        for (QProcess* process : std::as_const(agents)) {
            // The end of its input asks the agent to finish. One that is still running after ten
            // seconds is killed.
            process->closeWriteChannel();
            if (!process->waitForFinished(10000))
                process->kill();
            delete process;
        }
        agents.clear();
        // The handler outlives the test and must not go on pointing to a document from the test's
        // stack.
        SystemDocumentHandler::instance()->setdocument(nullptr);
    }

    static inline unsigned port = 0;
    static inline AnnouncedDefinitions announced;
    QTemporaryDir folder;
    QList<QProcess*> agents;
};
} // namespace

TEST_F(RunningAgentsOnLoopback, RecordsAndClassesFromAnnouncedDefinitions)
{
    const auto [agentUuid, json] = startAgent(kThermostat, "thermostat");
    // The announced text is an outer object with the definition inside; the calls below take the
    // inner object.
    ASSERT_TRUE(json.value("definition").isObject()) << QJsonDocument(json).toJson().toStdString();
    const QJsonObject definition = json.value("definition").toObject();

    SystemDocument document;
    SystemDocumentHandler::instance()->setdocument(&document);
    Host* host = document.createHost("127.0.0.1", "localhost");
    Peer peer(host, "peer", "127.0.0.1:5000", "definition_agent", "", "", nullptr);
    RunningAgentInfo record(&peer, host, agentUuid, "thermostat", nullptr);
    record.loadDefinitionFromJson(definition);
    // The JSON is kept as it came, while the parsed definition has the family in lower case:
    // "Controllers" reads as "controllers".
    EXPECT_EQ(record.definitionJson(), definition);
    EXPECT_EQ(record.definition().family(), "controllers");
    EXPECT_EQ(record.definition().getInput("wanted_temperature")->valueType(), IOValueType::DOUBLE);
    EXPECT_EQ(record.definition().getOutput("alarm")->valueType(), IOValueType::IMPULSION);
    EXPECT_EQ(record.definition().getAttribute("room")->valueType(), IOValueType::STRING);
    ASSERT_TRUE(record.definition().getService("calibrate"));
    // A reply is found by its own name directly in the definition, without going through its
    // service.
    EXPECT_EQ(record.definition().getReply("calibrated")->argumentsCount(), 1);
    record.updateOutputIsMuted("heater_power", true);
    EXPECT_TRUE(record.definition().getOutput("heater_power")->isMuted());

    // The class the editor adds to the library from the agent, with its detailed type.
    Class* agentClass = document.library()->createClassFromRuvideviDefinition(definition, true);
    document.library()->addClass(agentClass);
    // Made of the package and the "class" value, not of the agent's name, which has a small t.
    EXPECT_EQ(agentClass->fullyQualifiedName(), "building::heating::Thermostat");
    IO* power = agentClass->getIO(IOType::OUTPUT, "heater_power");
    ASSERT_TRUE(power && power->detailedType());
    EXPECT_EQ(power->detailedType()->specification(), "0 is off, 100 is full power");
    EXPECT_TRUE(document.library()->isDetailedTypeUsed(power->detailedType()));
    // The uuid stored in the output must lead back to the very same object in the library.
    EXPECT_EQ(document.library()->getDetailedType(power->detailedTypeUuid()), power->detailedType());

    // A temporary class read from the same definition agrees with it; a changed class does not.
    std::unique_ptr<Class> temporary(document.library()->createClassFromRuvideviDefinition(definition, false));
    QList<Conflict*> none = agentClass->computeConflictsWith(temporary.get());
    EXPECT_TRUE(none.isEmpty());
    qDeleteAll(none);
    // Two changes for two conflicts: the input disappears, and version 1.1 now stands against the
    // 1.2 of the definition. The version is reported first although it was changed last.
    agentClass->removeIO(IOType::INPUT, "enabled");
    agentClass->setversion("1.1");
    QList<Conflict*> conflicts = agentClass->computeConflictsWith(temporary.get());
    // The temporary class goes before the conflicts are read, so their texts must not depend on
    // it.
    temporary.reset();
    QStringList texts;
    for (Conflict* conflict : conflicts)
        texts.append(conflict->explanation().isEmpty() ? conflict->section() : conflict->explanation());
    EXPECT_EQ(texts, QStringList({"Version", "Input enabled does not exist in the class"}));
    qDeleteAll(conflicts);

    // The agent's command line is remembered on its host.
    EncounteredAgentsOnHost encountered(host, nullptr);
    // The record answers with its peer's command line, "definition_agent", and this text alone
    // finds the entry again in the next line.
    encountered.createEncounteredAgentInfo(record.commandLine(), record.agentUuid())->loadDefinitionFromJson(definition);
    EXPECT_EQ(encountered.getExistingEncounteredAgentInfo("definition_agent")->definition().outputs().size(), 2);
}
