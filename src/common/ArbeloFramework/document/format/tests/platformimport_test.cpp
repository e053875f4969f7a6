// The legacy platform document: snippets, events timeline, the classes of agent entries, the
// legacy reply readers and the family conversions, from documents written after its layout.
#include <gtest/gtest.h>

#include "OmbClass/ombclass.h"
#include "document/format/platformimport.h"
#include "document/system/library.h"
#include "format_test_support.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

using namespace FormatTest;

class PlatformImport : public DocumentTest
{
protected:
    void TearDown() override
    {
        qDeleteAll(pending.classes);
        DocumentTest::TearDown();
    }
    PlatformImportClasses pending;
};

TEST_F(PlatformImport, SnippetsAndEventsTimelineSections)
{
    QList<JsonDocumentError> errors;
    s_platform_parseSnippets(document.get(), object(R"({"snippets": [
        {"identity": "legacy-1", "name": "double", "code": "return 2 * x"},
        {"uuid": "current-key", "name": "ignored"}]})"), errors);
    ASSERT_EQ(library()->userSnippetsList().size(), 1);
    EXPECT_EQ(library()->userSnippetsList().first()->uuid(), "legacy-1");
    EXPECT_EQ(messages(errors), QStringList({"snippets[1].identity must not be empty. A snippet must have an UUID"}));

    errors.clear();
    s_platform_parseSnippets(document.get(), object(R"({"snippets": {}})"), errors);
    s_platform_parseEventsTimeline(object(R"({"eventsTimeline": []})"), errors);
    s_platform_parseEventsTimeline(object(R"({"eventsTimeline": {"events": []}})"), errors);
    s_platform_parseEventsTimeline(object("{}"), errors);
    EXPECT_EQ(messages(errors), QStringList({
        "snippets must be an array", "eventsTimeline must be an object",
        "eventsTimeline: Plugin com.ruvidevi.arbelo.extension.eventstimeline is not available, events & timeline cannot be imported."}))
        << lines(messages(errors));
}

TEST_F(PlatformImport, ClassesOfAgentEntries)
{
    Class* existing = library()->createClass(ReservedClassType::OMB_CLASS, "existing");
    existing->setname("Pump");
    library()->addClass(existing);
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
    for (qsizetype i = 0; i < agents.size(); ++i)
        classes.append(s_platform_classOfAgentEntry(document.get(), agents.at(i), pending, errors,
                                                    QStringLiteral("platform.agents[%1]").arg(i)));
    EXPECT_EQ(messages(errors), QStringList({
        "platform.agents[0].definition.name Name 'Pump' is already used by another class. Class is renamed 'Pump_1'",
        "platform.agents[1].definition.name Name 'Pump' is already used by another class. Class is renamed 'Pump_2'",
        "platform.agents[2].definition.name is missing or empty. Name 'Unnamed class' will be used instead",
        "platform.agents[4].definition must be an object",
        "platform.agents[5] must be an object",
        "platform.agents[6].definition.name is missing or empty. Name 'Unnamed class' will be used instead",
        "platform.agents[6].definition.name Name 'Unnamed class' is already used by another class. Class is renamed 'Unnamed class_1'",
    })) << lines(messages(errors));
    ASSERT_EQ(pending.classes.size(), 4);
    EXPECT_EQ(classes.at(3), nullptr);
    EXPECT_EQ(classes.at(4), nullptr);
    // The uuid is the predictable one of the free name: a second import gives the same.
    Class* pump = classes.at(0);
    EXPECT_EQ(pump->uuid(), ArbeloUtils::generatePredictableUUID("Pump_1"));
    EXPECT_EQ(pump->package(), "");
    EXPECT_TRUE(pump->description().contains("moves water"));
    QStringList attributes;
    for (IO* io : pump->getAttributes())
        attributes.append(io->name());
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
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PlatformImport, LegacyRepliesAndArguments)
{
    OmbClassService service("s");
    QList<JsonDocumentError> errors;
    const struct {
        const char* reply;
        const char* message;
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
        const qsizetype before = service.repliesList().size();
        s_platform_parseReplyFromJson(&service, object(c.reply), errors);
        EXPECT_EQ(service.repliesList().size(), before + (c.kept ? 1 : 0)) << c.reply;
        if (c.message)
            EXPECT_EQ(messages(errors).last(), c.message) << lines(messages(errors));
        else
            EXPECT_TRUE(errors.isEmpty()) << lines(messages(errors));
    }
    errors.clear();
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
    EXPECT_EQ(R::convertLegacyToolFamily("7FC274C8-B06E-548P-9D09-D147878381016"), R::SERVICEOBSERVER);
    EXPECT_EQ(R::convertLegacyToolFamily("IO.RUVIDEVI.TOOL.BRANCH"), "com.ruvidevi.arbelo.tool.branch");
    EXPECT_EQ(R::convertLegacyToolFamily("6669ba8f25d94aec8ec6b8760c2da8d4"), "");
    EXPECT_EQ(R::convertLegacyToolFamily("com.ruvidevi.arbelo.tool.task"), "");
    EXPECT_EQ(R::convertInternalAgentFamily(R::FMU), "");
    EXPECT_EQ(R::convertInternalAgentFamily("d09737e3e86e43479e776f3e95053df6"), R::KAFKA_CLASS_UUID);
}
