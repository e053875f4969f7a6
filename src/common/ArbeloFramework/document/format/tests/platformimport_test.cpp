// The legacy platform document: snippets, events timeline, the classes of agent entries, the
// legacy reply readers and the family conversions, from documents written after its layout.
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "OmbClass/ombclass.h"
#include "document/format/platformimport.h"
#include "document/format/systemdocumentfile.h"
#include "document/system/library.h"
#include "format_test_support.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

using namespace FormatTest;

// Fixture for the tests that call the s_platform_ readers one at a time, each on the document
// DocumentTest provides. Every reader appends its messages to a caller's error list instead of
// throwing, so a test compares the exact texts and their order as well as the result. The
// PlatformDocument tests further down take the other route and run the whole import through the
// SystemDocumentHandler singleton.
class PlatformImport : public DocumentTest
{
protected:
    void TearDown() override
    {
        // The classes held here have not joined the library, so the fixture deletes them itself,
        // before the base teardown runs. A test that moved one into the library would also have to
        // take it out of this container, or it would be deleted here while the library still
        // points to it.
        qDeleteAll(pending.classes);
        DocumentTest::TearDown();
    }
    // Filled by s_platform_classOfAgentEntry across the calls of one test. It also makes earlier
    // entries count when a free class name is searched.
    PlatformImportClasses pending;
};

TEST_F(PlatformImport, SnippetsAndEventsTimelineSections)
{
    QList<JsonDocumentError> errors;
    // The legacy reader takes the uuid from "identity" alone. The second entry has only a "uuid"
    // key, so it counts as having none: it is reported with its index 1 and skipped, while the
    // entry before it is still imported.
    s_platform_parseSnippets(document.get(), object(R"({"snippets": [
        {"identity": "legacy-1", "name": "double", "code": "return 2 * x"},
        {"uuid": "current-key", "name": "ignored"}]})"), errors);
    ASSERT_EQ(library()->userSnippetsList().size(), 1);
    EXPECT_EQ(library()->userSnippetsList().first()->uuid(), "legacy-1");
    EXPECT_EQ(messages(errors), QStringList({"snippets[1].identity must not be empty. A snippet must have an UUID"}));

    errors.clear();
    // Four calls give three messages: the two sections of the wrong type are reported, and the
    // well-formed timeline gets as far as the plug-in check.
    s_platform_parseSnippets(document.get(), object(R"({"snippets": {}})"), errors);
    s_platform_parseEventsTimeline(object(R"({"eventsTimeline": []})"), errors);
    s_platform_parseEventsTimeline(object(R"({"eventsTimeline": {"events": []}})"), errors);
    // A section that is absent is no error, so this call must add nothing.
    s_platform_parseEventsTimeline(object("{}"), errors);
    EXPECT_EQ(messages(errors), QStringList({
        "snippets must be an array", "eventsTimeline must be an object",
        "eventsTimeline: Plugin com.ruvidevi.arbelo.extension.eventstimeline is not available, events & timeline cannot be imported."}))
        << lines(messages(errors));
}

TEST_F(PlatformImport, ClassesOfAgentEntries)
{
    // Takes the name "Pump" in the library beforehand, so that the first entry below already needs
    // a free variant.
    Class* existing = library()->createClass(ReservedClassType::OMB_CLASS, "existing");
    existing->setname("Pump");
    library()->addClass(existing);
    // Keys that a class definition does not know, such as "version" and "isDynamic", are passed
    // over without a message. The last name, "::", has only a separator and so leaves no class
    // name at all.
    const QJsonArray agents = array(R"([
        {"definition": {"name": "Pump", "description": "<p>moves water</p>",
                        "inputs": [{"name": "speed", "type": "DOUBLE"}],
                        "parameters": [{"name": "gain", "type": "DOUBLE"}],
                        "attributes": [{"name": "max", "type": "INTEGER"}],
                        "services": [{"name": "reset"}], "version": "ignored", "isDynamic": true}},
        {"definition": {"name": "Pump"}},
        {"definition": {"name": "", "family": "27d9171748894a4c90d3573fd8289cf1"}},
        {"identity": "no definition"},
        {"definition": "text"},
        12,
        {"definition": {"name": "::"}}
    ])");
    QList<JsonDocumentError> errors;
    QList<Class*> classes;
    // The same pending container goes into each call because nothing is added to the library in
    // between. Without it the second "Pump" would be offered "Pump_1" again; with it the library's
    // Pump and the pending Pump_1 are both taken, and the result is "Pump_2".
    for (qsizetype i = 0; i < agents.size(); ++i)
        classes.append(s_platform_classOfAgentEntry(document.get(), agents.at(i), pending, errors,
                                                    QStringLiteral("platform.agents[%1]").arg(i)));
    // An entry without a "definition" key (index 3) is skipped silently, whereas a definition of
    // the wrong type (index 4) is reported. Index 6 gives two messages because the default name is
    // put in first and then found to be taken by the class of index 2.
    EXPECT_EQ(messages(errors), QStringList({
        "platform.agents[0].definition.name Name 'Pump' is already used by another class. Class is renamed 'Pump_1'",
        "platform.agents[1].definition.name Name 'Pump' is already used by another class. Class is renamed 'Pump_2'",
        "platform.agents[2].definition.name is missing or empty. Name 'Unnamed class' will be used instead",
        "platform.agents[4].definition must be an object",
        "platform.agents[5] must be an object",
        "platform.agents[6].definition.name is missing or empty. Name 'Unnamed class' will be used instead",
        "platform.agents[6].definition.name Name 'Unnamed class' is already used by another class. Class is renamed 'Unnamed class_1'",
    })) << lines(messages(errors));
    // Seven entries leave four classes, from indexes 0, 1, 2 and 6. The others return null but
    // keep their place in the local list, so its indexes still match the JSON array.
    ASSERT_EQ(pending.classes.size(), 4);
    EXPECT_EQ(classes.at(3), nullptr);
    EXPECT_EQ(classes.at(4), nullptr);
    // The uuid is the predictable one of the free name: a second import gives the same.
    Class* pump = classes.at(0);
    EXPECT_EQ(pump->uuid(), ArbeloUtils::generatePredictableUUID("Pump_1"));
    EXPECT_EQ(pump->package(), "");
    // Only the content is checked, since the description may be stored with other markup than the
    // paragraph tags given here.
    EXPECT_TRUE(pump->description().contains("moves water"));
    QStringList attributes;
    for (IO* io : pump->getAttributes())
        attributes.append(io->name());
    // Legacy parameters become attributes and are put after the definition's own attributes,
    // whatever the key order in the JSON: "max" comes before "gain" although "parameters" is
    // written first.
    EXPECT_EQ(attributes, QStringList({"max", "gain"}));
    EXPECT_EQ(pump->getInputs().size(), 1);
    EXPECT_EQ(pump->getServices().size(), 1);
    // The shipped agent's family without its plug-in: a class like any other.
    EXPECT_EQ(classes.at(2)->name(), "Unnamed class");
    // Nothing joined the library yet.
    EXPECT_EQ(library()->classesList().size(), 1);
}

TEST_F(PlatformImport, DefinitionConversion)
{
    OmbClass systemClass("c");
    QList<JsonDocumentError> errors;
    // Each row is a legacy definition and the class definition made from it. "parameters" is
    // appended to "attributes", so [1] and [2] give [1, 2]. "name" and "family" are left out.
    // Inputs, outputs and services are copied as they are, even a string or null, because this
    // step does not check their type.
    const struct {
        const char* definition;
        const char* expected;
    } cases[] = {
        {R"({"parameters": [1], "name": "x", "family": "f"})", R"({"attributes": [1]})"},
        {R"({"attributes": [1], "parameters": [2], "inputs": "as it stands", "services": null})",
         R"({"attributes": [1, 2], "inputs": "as it stands", "services": null})"},
        {R"({"attributes": {}, "parameters": 3, "outputs": []})", R"({"outputs": []})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s_platform_convertDefinitionToClassDefinition(&systemClass, object(c.definition), errors), object(c.expected))
            << c.definition;
    // In the last row neither "attributes" nor "parameters" is an array. The key is then missing
    // from the result instead of being empty, and nothing is reported.
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PlatformImport, LegacyRepliesAndArguments)
{
    // One service is shared by all rows and by the calls after the loop, so what an earlier step
    // added is still there for the later ones.
    OmbClassService service("s");
    QList<JsonDocumentError> errors;
    const struct {
        const char* reply;
        const char* message;
        // Whether the reply stays on the service. A reply is kept whole or not at all: in row "e"
        // the first argument x is valid, but the second one with the same name makes the reader
        // drop the entire reply.
        bool kept;
    } cases[] = {
        {R"({"name": "ok", "arguments": [{"name": "value", "type": "INTEGER"}]})", nullptr, true},
        {R"({"arguments": []})", "Reply could not be created: 'name' field is empty or missing.", false},
        {R"({"name": "a", "arguments": {}})", "Reply could not be created: 'arguments' field must be an array.", false},
        {R"({"name": "b", "arguments": [1]})", "Reply could not be created: argument must be an object.", false},
        {R"({"name": "c", "arguments": [{"name": "x"}]})", "Reply could not be created: failed to create argument.", false},
        {R"({"name": "d", "arguments": [{"name": "x", "type": "COMPLEX"}]})", "Reply could not be created: failed to create argument.", false},
        {R"({"name": "e", "arguments": [{"name": "x", "type": "BOOL"}, {"name": "x", "type": "BOOL"}]})",
         "Reply could not be created: failed to create argument.", false},
    };
    for (const auto& c : cases) {
        errors.clear();
        // Counted anew for each row because the accepted reply "ok" remains in the service. A
        // rejected row must leave the count as it was, so a half-built reply left behind would
        // show here.
        const qsizetype before = service.repliesList().size();
        s_platform_parseReplyFromJson(&service, object(c.reply), errors);
        EXPECT_EQ(service.repliesList().size(), before + (c.kept ? 1 : 0)) << c.reply;
        // Only the last message is compared, because a failing argument may first report its own
        // cause before the reply's general message.
        if (c.message)
            EXPECT_EQ(messages(errors).last(), c.message) << lines(messages(errors));
        else
            EXPECT_TRUE(errors.isEmpty()) << lines(messages(errors));
    }
    errors.clear();
    // The order of these four calls matters. The COMPLEX attempt must not reserve the name "n", or
    // the DOUBLE one after it would fail; once that one succeeds, repeating it is refused as a
    // duplicate.
    EXPECT_FALSE(s_platform_parseServiceCommonArgument(&service, object(R"({"type": "BOOL"})"), errors));
    EXPECT_FALSE(s_platform_parseServiceCommonArgument(&service, object(R"({"name": "n", "type": "COMPLEX"})"), errors));
    EXPECT_TRUE(s_platform_parseServiceCommonArgument(&service, object(R"({"name": "n", "type": "DOUBLE"})"), errors));
    EXPECT_FALSE(s_platform_parseServiceCommonArgument(&service, object(R"({"name": "n", "type": "DOUBLE"})"), errors));
    EXPECT_EQ(messages(errors), QStringList({
        "AgentServiceArgument could not be created: 'name' field is empty or missing.",
        "AgentServiceArgument could not be created: invalid type 'COMPLEX'",
        "AgentServiceArgument could not be created: argument 'n' already exists"}));
}

TEST(PlatformFamilies, LegacyToolFamiliesAreComparedAsText)
{
    using R = ReservedAgentAndToolFamilies;
    // Two legacy ids are not valid uuids: they are matched as text, in any letter case.
    EXPECT_EQ(R::convertLegacyToolFamily("7fc274c8-b06e-548p-9d09-d14878381016"), R::SERVICECALLER);
    // This id differs from the one above by an extra 7 in its last group, which makes 13 digits
    // instead of 12. Both contain a "p", which is no hex digit, so parsing them with QUuid would
    // give the null uuid twice and the two tools could not be told apart.
    EXPECT_EQ(R::convertLegacyToolFamily("7FC274C8-B06E-548P-9D09-D147878381016"), R::SERVICEOBSERVER);
    EXPECT_EQ(R::convertLegacyToolFamily("IO.RUVIDEVI.TOOL.BRANCH"), "com.ruvidevi.arbelo.tool.branch");
    // An empty result means that there is nothing to convert. That holds for an id the table does
    // not know and equally for a family already written in its present form, so a caller has to
    // keep the original text in that case.
    EXPECT_EQ(R::convertLegacyToolFamily("6669ba8f25d94aec8ec6b8760c2da8d4"), "");
    EXPECT_EQ(R::convertLegacyToolFamily("com.ruvidevi.arbelo.tool.task"), "");
    EXPECT_EQ(R::convertInternalAgentFamily(R::FMU), "");
    // The id is also accepted without dashes.
    EXPECT_EQ(R::convertInternalAgentFamily("d09737e3e86e43479e776f3e95053df6"), R::KAFKA_CLASS_UUID);
}

// --- The whole import ----------------------------------------------------------------------------

namespace {
// Valid and faulty entries are mixed on purpose, and the expected messages below name them by
// index, so inserting an entry shifts those texts. The "identity" values matter only within the
// import: mappings use them to find their two ends. The two empty "individuals", the agent without
// a definition and the splitter with an empty identity lead to no message.
const char* LEGACY_DOCUMENT = R"({
  "snippets": [{"identity": "sn-1", "name": "double it", "code": "return 2 * x"}],
  "platform": {
    "agents": [
      {"identity": "A1",
       "definition": {"name": "Pump", "description": "moves water", "inputs": [{"name": "speed", "type": "DOUBLE"}],
                      "outputs": [{"name": "flow", "type": "DOUBLE"}], "parameters": [{"name": "max", "type": "INTEGER"}]},
       "instances": [{"ipAddress": "127.0.0.2", "commandLine": "pump --name Pump", "hostname": "bench",
                      "mac": "02:00:00:00:00:01"},
                     {"commandLine": "pump"},
                     {"ipAddress": "127.0.0.2", "commandLine": "pump --name Pump", "mac": 7}],
       "view": {"positionX": 10, "positionY": 20, "positionZ": 1, "width": 250, "height": 180}},
      {"identity": "A2",
       "definition": {"name": "Tank", "inputs": [{"name": "flow", "type": "DOUBLE"}],
                      "outputs": [{"name": "level", "type": "DOUBLE"}]},
       "view": {"positionX": 400, "positionY": 20, "width": 240, "height": 300, "isCollapsed": true}},
      {"definition": {"name": "Pump", "inputs": [{"name": "speed", "type": "DOUBLE"}]}},
      {"identity": "no definition"},
      {"identity": "A4", "definition": {"name": "Valve"}, "instances": {}}
    ],
    "individuals": [{}, {}],
    "tools": [
      {"identity": "T1", "definition": {"family": "com.ruvidevi.arbelo.tool.task"},
       "data": {"task_name": "Fill", "duration": 1500}, "view": {"positionX": 5, "positionY": 400, "width": 999}},
      {"identity": "T2", "definition": {"family": "com.ruvidevi.arbelo.tool.task"}, "data": {"task_name": "Fill", "duration": -5}},
      {"identity": "T3", "definition": {"family": "com.ruvidevi.arbelo.tool.task"}, "data": {}},
      {"identity": "W", "definition": {"family": "fbba66d6-8d60-4694-b5fa-63b6f3f51e63"}},
      {"identity": "X"},
      "not a tool"
    ],
    "splitters": [{"identity": "S1", "view": {"positionX": 1}}, {"identity": ""}],
    "mappings": [
      {"fromAgent": "A2", "fromInput": "flow", "toAgent": "A1", "toOutput": "flow"},
      {"fromAgent": "A2", "fromInput": "flow", "toAgent": "A1", "toOutput": "flow"},
      {"fromAgent": "T2", "fromInput": "any", "toAgent": "T1", "toOutput": "any"},
      {"fromAgent": "A1", "fromInput": "speed", "toAgent": "S1", "toOutput": "output"},
      {"fromAgent": "A1", "fromInput": "nothing", "toAgent": "A2", "toOutput": "level"},
      {"fromAgent": "A1", "fromInput": "speed", "toAgent": "A2", "toOutput": "volume"},
      {"fromAgent": "A1", "toAgent": "A2"},
      3
    ],
    "splits": "none"
  }
})";
} // namespace

TEST(PlatformDocument, WholeLegacyDocument)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // The handler is a singleton shared by all tests of the process, so the test first makes sure
    // that no document is open.
    handler->setdocument(nullptr);
    const qint64 changesBefore = handler->changesCount();
    QList<JsonDocumentError> errors;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    // The loader returns a plain pointer and the caller takes ownership of the new document.
    // Faulty entries do not make it null; they are only listed in errors.
    std::unique_ptr<SystemDocument> document(
        handler->loadDocumentFromArbeloV3PlatformJson(QJsonDocument(object(LEGACY_DOCUMENT)), errors));
    ASSERT_TRUE(document);
    // Messages come in the order the sections are read: agents, tools, mappings, splits. The third
    // agent is renamed twice, once as a class and once as an agent, since both names must be free.
    // Mapping 1 repeats mapping 0 and is refused because that link already exists.
    EXPECT_EQ(messages(errors), QStringList({
        "Failed to create Pump instance. The key 'ipAddress' is missing",
        "Failed to create Pump instance. 'mac' value is not a string",
        "platform.agents[2].definition.name Name 'Pump' is already used by another class. Class is renamed 'Pump_1'",
        "An agent named 'Pump' is already defined. Agent is renamed 'Pump_1'",
        "platform.agents[2].identity is missing. Agent 'Pump_1' cannot be used to create mappings during the import "
        "process. Therefore, mappings with this agent won't be loaded",
        "platform.agents[4].instances must be an array",
        "platform.tools[3] Failed to create tool fbba66d6-8d60-4694-b5fa-63b6f3f51e63",
        "platform.tools[4] Failed to create tool unknown",
        "platform.tools[5] must be an object",
        "platform.mappings[1]: can not create mapping from (A2, flow) to (A1, flow)",
        "platform.mappings[4].fromInput Instance 'A1' does not have an input named 'nothing'",
        "platform.mappings[5].toOutput Instance 'A2' does not have an output named 'volume'",
        "platform.mappings[6].fromInput is empty or not defined",
        "platform.mappings[7] must be an object",
        "platform.splits must be an array",
    })) << lines(messages(errors));

    // The library: a class per agent definition, with predictable uuids, and the task's class.
    Library* library = document->library();
    Class* pump = library->getClassWithPackageAndName(QString(), "Pump");
    ASSERT_TRUE(pump);
    EXPECT_EQ(pump->uuid(), ArbeloUtils::generatePredictableUUID("Pump"));
    EXPECT_TRUE(pump->description().contains("moves water"));
    ASSERT_TRUE(pump->getIO(IOType::ATTRIBUTE, "max"));
    EXPECT_TRUE(library->getClassWithPackageAndName(QString(), "Pump_1"));
    // A task has no class of its own in the legacy file. One is made from its "task_name", and T1
    // and T2, both named "Fill", share it.
    Class* fill = library->getClassWithPackageAndName(QString(), "Fill");
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->uuid(), ArbeloUtils::generatePredictableUUID("Fill"));
    EXPECT_EQ(library->userSnippetsList().size(), 1);

    // The first view: agents with their geometry, tasks with their durations, every instance at
    // the root, the links that resolved.
    SystemView* view = document->currentSystemView();
    ASSERT_TRUE(view);
    SystemViewClassInstance* pumpAgent = view->getAgentByName("Pump");
    SystemViewClassInstance* tank = view->getAgentByName("Tank");
    ASSERT_TRUE(pumpAgent && tank);
    EXPECT_EQ(pumpAgent->geometry(), QRectF(10, 20, 250, 180));
    EXPECT_EQ(pumpAgent->z(), 1);
    EXPECT_EQ(tank->width(), 240);
    EXPECT_NE(tank->height(), 300); // collapsed: the height is not applied
    EXPECT_TRUE(view->getAgentByName("Pump_1"));
    EXPECT_TRUE(view->getAgentByName("Valve"));
    // T3 has no "task_name" and therefore is not among the instances of this class. The checks
    // below rely on the list keeping the file's order, with T1 first and T2 last.
    const QList<SystemViewClassInstance*> tasks = view->getAllInstancesOfClass(fill);
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_FALSE(tasks.first()->isAgent());
    EXPECT_EQ(tasks.first()->position(), QPointF(5, 400));
    EXPECT_NE(tasks.first()->width(), 999); // position only
    EXPECT_EQ(tasks.first()->simulationDuration(), 1500);
    // T2 asks for a duration of -5, which is not applied, so the default stays.
    EXPECT_EQ(tasks.last()->simulationDuration(), SystemViewClassInstance::DEFAULT_SIMULATION_DURATION_MS);
    for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
        EXPECT_EQ(instance->parentGroup(), view->rootInstance());

    // A legacy mapping is written from the receiving side: "fromAgent" and "fromInput" become the
    // link's destination, "toAgent" and "toOutput" its source. Mapping 0 goes from A2 (Tank) flow
    // to A1 (Pump) flow and so becomes "Pump.flow -> Tank.flow".
    QStringList links;
    for (SystemViewLink* link : view->links())
        links.append(QStringLiteral("%1.%2 -> %3.%4").arg(link->source()->name(), link->sourceIO()->name(),
                                                          link->destination()->name(), link->destinationIO()->name()));
    // Of the eight mappings, 0, 2 and 3 become links: pump to tank, task T1 to task T2, and
    // splitter to pump. The other five each have a message above.
    EXPECT_EQ(links.size(), 3) << text(links);
    EXPECT_TRUE(links.contains("Pump.flow -> Tank.flow")) << text(links);
    // The splitter S1 (the built-in splitter, nameless) feeds the pump.
    EXPECT_TRUE(links.contains(".output -> Pump.speed")) << text(links);

    // The running instance joined the document's host of its address.
    Host* bench = document->getHost("127.0.0.2");
    ASSERT_TRUE(bench);
    EXPECT_EQ(bench->macAddress(), "02:00:00:00:00:01");
    // A1 lists three running instances, but one lacks the "ipAddress" and one has a number as
    // "mac". Both are dropped, and the agent itself is still imported.
    ASSERT_EQ(pumpAgent->getAllEncounteredAgentsOnHost().size(), 1);
    EXPECT_EQ(pumpAgent->getAllEncounteredAgentsOnHost().first()->agents().first()->commandLine(), "pump --name Pump");
    // The import counts as a change of the document, so the handler's counter must have moved on.
    EXPECT_GT(handler->changesCount(), changesBefore);

    // Saved and read again, the imported system stays whole.
    errors.clear();
    // The document is written, read and written again, and the two texts must be equal. A value
    // that the writer puts out but the reader loses or alters would show as a difference.
    const QJsonDocument saved = SystemDocumentFile::toJson(document.get());
    std::unique_ptr<SystemDocument> again(SystemDocumentFile::fromJson(saved, errors, QString()));
    EXPECT_EQ(messages(errors), QStringList()) << lines(messages(errors));
    EXPECT_EQ(text(SystemDocumentFile::toJson(again.get()).object()), text(saved.object()));

    // Importing the same file again gives the classes the same uuids.
    errors.clear();
    // The first document is still alive here, yet the second import gets the same names because it
    // searches for free ones in its own library. "Pump_1" is compared because its uuid depends on
    // a name chosen during the import.
    std::unique_ptr<SystemDocument> second(
        handler->loadDocumentFromArbeloV3PlatformJson(QJsonDocument(object(LEGACY_DOCUMENT)), errors));
    EXPECT_EQ(second->library()->getClassWithPackageAndName(QString(), "Pump_1")->uuid(),
              library->getClassWithPackageAndName(QString(), "Pump_1")->uuid());
    // The handler outlives the test, while the documents and their libraries are deleted when it
    // ends, so it must not keep a library from here.
    handler->_setlibrary(nullptr);
}

TEST(PlatformDocument, RootsAndPlatformOfTheWrongType)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    QList<JsonDocumentError> errors;
    // A root that is not an object is the case in which no document is returned at all.
    EXPECT_EQ(handler->loadDocumentFromArbeloV3PlatformJson(QJsonDocument(QJsonArray()), errors), nullptr);
    EXPECT_EQ(messages(errors), QStringList({"Root value of JSON structure must be an object"}));

    // A missing or wrong "platform" still gives a usable document with a current view and an empty
    // root group. Only the wrong type is reported; an absent key is accepted.
    for (const char* json : {R"({})", R"({"platform": {"agents": []}})", R"({"platform": "none"})"}) {
        errors.clear();
        std::unique_ptr<SystemDocument> document(handler->loadDocumentFromArbeloV3PlatformJson(QJsonDocument(object(json)), errors));
        ASSERT_TRUE(document) << json;
        ASSERT_TRUE(document->currentSystemView());
        EXPECT_FALSE(document->currentSystemView()->rootInstance()->hasInstances());
        EXPECT_EQ(messages(errors), QString(json).contains("none") ? QStringList({"platform must be an object"}) : QStringList())
            << json;
    }
    handler->_setlibrary(nullptr);
}

TEST(PlatformDocument, ToolDataConversions)
{
    using R = ReservedAgentAndToolFamilies;
    const struct {
        // The family is compared without regard to letter case, which the upper-case branch row
        // covers.
        QString family;
        // The legacy definition is needed because part of the tool's data comes from it: the
        // writer's value type from its single output, the branch names from its outputs, the
        // motion's name from "name".
        const char* definition;
        // For the writer each value becomes an entry in the order of the keys, which QJsonObject
        // keeps sorted: "b" is written first, but "a" supplies the first entry.
        const char* data;
        // An empty object means the data could not be converted, as for a writer with two outputs
        // or a branch without any. Branch outputs with an empty name are left out. The motion's
        // ranges follow the text order of their keys, "range 1", "range 10", "range 2", hence [1,
        // 10, 2]; the prefix is case-sensitive, so "Range 3" is ignored.
        const char* expected;
    } cases[] = {
        {R::OMBPLATFORM_WRITER, R"({"outputs": [{"name": "o", "type": "STRING"}]})", R"({"b": "two", "a": "one"})",
         R"({"value_type": "STRING", "entries": ["one", "two"]})"},
        {R::OMBPLATFORM_WRITER, R"({"outputs": [{"type": "STRING"}, {"type": "INTEGER"}]})", R"({"a": 1})", R"({})"},
        {R::OMBPLATFORM_BRANCH.toUpper(), R"({"outputs": [{"name": "a"}, {"name": ""}, {"name": "b"}]})", R"({"x": 1})",
         R"({"x": 1, "branches": ["a", "b"]})"},
        {R::OMBPLATFORM_BRANCH, R"({"outputs": []})", R"({"x": 1})", R"({})"},
        {R::OMBPLATFORM_MOTION, R"({"name": "slide"})",
         R"({"command": "go", "range 2": 2, "range 10": 10, "range 1": 1, "Range 3": 3, "easing": "linear", "other": 0})",
         R"({"name": "slide", "command": "go", "easing": "linear", "ranges": [1, 10, 2]})"},
        {R::OMBPLATFORM_TIMER, R"({})", R"({"period": 5})", R"({"period": 5})"},
    };
    // A family without a conversion of its own, like the timer, gets its data back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(s_platform_parseToolDataFromJson(c.family, object(c.definition), object(c.data)), object(c.expected))
            << c.family.toStdString() << " " << c.data;

    // The pair holds width first, then height. A motion tool takes a width from the legacy view
    // but no height.
    EXPECT_EQ(s_platform_canSetWidthAndHeightOfTool(R::OMBPLATFORM_SYNCHRO.toUpper()), qMakePair(false, false));
    EXPECT_EQ(s_platform_canSetWidthAndHeightOfTool(R::OMBPLATFORM_MOTION), qMakePair(true, false));
    EXPECT_EQ(s_platform_canSetWidthAndHeightOfTool(R::OMBPLATFORM_WRITER), qMakePair(true, true));
}
