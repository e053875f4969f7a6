// Repair of system JSON imported into the open document.
#include <gtest/gtest.h>

#include "document/format/systemdocumenthelpers.h"
#include "document/system/library.h"
#include "format_test_support.h"
#include "global/reservedagentandtoolfamilies.h"

using namespace FormatTest;
namespace H = SystemDocumentHelpers;

// Fixture for repairing imported JSON against a document that already holds one detailed type, one
// package, one class and one instance. The tests let the imported uuids and names clash with these
// four and check that the repair reuses, redraws or keeps each uuid, and that whatever refers to
// it follows.
class Repair : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        view = document->createAndAddSystemView("target", true);
        QList<JsonDocumentError> errors;
        // The uuids are fixed strings so that the imported JSON of the tests can collide with them
        // deliberately.
        H::parseLibrary(document.get(), object(R"({
            "detailedTypes": [{"uuid": "dt-lib", "name": "STRING::JSON::point", "specification": ""}],
            "classes": [{"uuid": "pk-lib", "isPackage": true, "plugin": "ruvidevi_class", "className": "plant"},
                        {"uuid": "cl-lib", "plugin": "ruvidevi_class", "className": "Pump", "package": "plant"}]})"),
                        LibraryParsingFlag::ALL, &errors, "library");
        ASSERT_TRUE(errors.isEmpty()) << lines(messages(errors));
        existing = view->createInstanceFromClass(document.get(), library()->getClassWithUUID("cl-lib"), false, QString(),
                                                 true, "Pump");
        ASSERT_TRUE(existing);
        // The instance must be in the target view for its uuid, and later its agent name, to count
        // as taken.
        view->addInstance(existing);
    }

    // Runs the repair with a fresh error list for each call. The messages replace what messagesOut
    // held before; without it they are discarded.
    QJsonObject fix(const QJsonObject& json, QStringList* messagesOut = nullptr)
    {
        QList<JsonDocumentError> errors;
        const QJsonObject fixed = H::fixSystemDocumentJson(document.get(), view, json, false, &errors);
        if (messagesOut)
            *messagesOut = messages(errors);
        return fixed;
    }

    SystemView* view = nullptr;
    SystemViewClassInstance* existing = nullptr;
};

TEST_F(Repair, LibraryUuidsReusedOrRedrawnAndFollowedByTheirUsers)
{
    // A full name known to the library wins over the imported uuid, which is then replaced by the
    // library's. If only the uuid is known, under another name, a new one is drawn. An entry that
    // clashes in neither way keeps its uuid.
    const QJsonObject fixed = fix(object(R"({"library": {
        "detailedTypes": [{"uuid": "DT-OTHER", "name": "STRING::JSON::point", "specification": ""},
                          {"uuid": "dt-lib", "name": "STRING::JSON::clash", "specification": ""},
                          {"uuid": "dt-free", "name": "STRING::JSON::free", "specification": ""}],
        "classes": [
          {"uuid": "imported-pump", "plugin": "ruvidevi_class", "className": "Pump", "package": "plant"},
          {"uuid": "cl-lib", "plugin": "ruvidevi_class", "className": "Valve", "package": "plant",
           "definition": {"inputs": [{"name": "a", "detailed_type": "dt-lib"}, {"name": "b", "detailed_type": "dt-other"}, {}]}},
          {"uuid": "twin", "plugin": "ruvidevi_class", "className": "Valve", "package": "plant",
           "definition": {"inputs": [{"name": "c", "detailed_type": "dt-lib"}]}},
          {"uuid": "pk-lib", "isPackage": true, "plugin": "ruvidevi_class", "className": "other"},
          {"uuid": "PK-X", "isPackage": true, "plugin": "ruvidevi_class", "className": "plant"}]},
      "systemViews": [{"name": "v", "children": [
          {"uuid": "i1", "class": "IMPORTED-PUMP"}, {"uuid": "i2", "class": "cl-lib"}, {"uuid": "i3", "class": "twin"}]}]})"));
    const QJsonArray types = fixed["library"]["detailedTypes"].toArray();
    EXPECT_EQ(types[0]["uuid"], "dt-lib");                 // same full name: the library's uuid
    // "dt-lib" is here both an old uuid and a new one: DT-OTHER becomes dt-lib, while the imported
    // dt-lib becomes a redrawn uuid. References must therefore be translated exactly once from
    // their original value; a second pass would move input "b" from dt-lib on to the redrawn type.
    const QString redrawnType = types[1]["uuid"].toString(); // uuid of another type: redrawn
    EXPECT_NE(redrawnType, "dt-lib");
    EXPECT_EQ(types[2]["uuid"], "dt-free");
    const QJsonArray classes = fixed["library"]["classes"].toArray();
    EXPECT_EQ(classes[0]["uuid"], "cl-lib"); // same package and name as a library class
    const QString redrawnClass = classes[1]["uuid"].toString();
    EXPECT_NE(redrawnClass, "cl-lib");
    // Its IO entries follow the detailed types (lower case lookup); the empty entry goes.
    EXPECT_EQ(classes[1]["definition"]["inputs"].toArray(),
              QJsonArray({QJsonObject{{"name", "a"}, {"detailed_type", redrawnType}},
                          QJsonObject{{"name", "b"}, {"detailed_type", "dt-lib"}}}));
    // The same full name again takes the first one's uuid; its definition is not repaired.
    EXPECT_EQ(classes[2]["uuid"], redrawnClass);
    EXPECT_EQ(classes[2]["definition"]["inputs"][0]["detailed_type"], "dt-lib");
    // Packages follow the same rule as classes: pk-lib under the name "other" is redrawn, and
    // PK-X, named "plant" like the library's package, takes pk-lib.
    EXPECT_NE(classes[3]["uuid"], "pk-lib");
    EXPECT_EQ(classes[4]["uuid"], "pk-lib");
    const QJsonArray instances = fixed["systemViews"][0]["children"].toArray();
    // The reference is found although its letter case differs from the uuid declared above. In the
    // next instance "cl-lib" means the imported Valve and not the library's Pump, so it has to
    // follow the redrawn uuid.
    EXPECT_EQ(instances[0]["class"], "cl-lib");
    EXPECT_EQ(instances[1]["class"], redrawnClass);
    EXPECT_EQ(instances[2]["class"], redrawnClass);

    // Without detailed-type changes class objects pass through unchanged.
    const QJsonObject plain = object(R"({"library": {"classes": [
        {"uuid": "n", "plugin": "ruvidevi_class", "className": "N", "definition": {"inputs": [{}, 5]}}]}})");
    // Even the empty input and the number 5 stay, although the empty input above was removed: IO
    // lists are only rewritten when a detailed type's uuid has changed.
    EXPECT_EQ(fix(plain), plain);
}

TEST_F(Repair, InstanceUuidsAndWhatNamesThem)
{
    // EXISTING stands for a uuid known only at run time. It occurs three times, as an instance's
    // uuid, as a service caller's selected agent and as a link's destination, and all three are
    // replaced together below.
    QByteArray source = R"({"systemViews": [{"name": "v", "children": [
        {"uuid": "EXISTING", "class": "cl-lib"},
        {"uuid": "dup", "tool": "com.ruvidevi.arbelo.tool.text"},
        {"uuid": "dup", "class": "cl-lib", "agent": {}, "name": "Pump"},
        {"uuid": "  spaced  ", "tool": "com.ruvidevi.arbelo.tool.observer", "children": [
            {"uuid": "caller", "tool": "COM.RUVIDEVI.ARBELO.TOOL.SERVICECALLER", "data": {"selectedAgentUuid": "EXISTING"}}]}],
      "links": {"others": [{"source": "dup", "destination": "EXISTING", "sourceIO": {}}, {"source": "keep"}],
                "mappings": [{"from": "a"}, 3], "splits": "no"}}]})";
    // The first instance takes the uuid of the instance the target view already has.
    source.replace("EXISTING", existing->uuid().toUtf8());
    const QJsonObject json = object(source.constData());

    QStringList errors;
    const QJsonObject fixed = fix(json, &errors);
    const QJsonObject fixedView = fixed["systemViews"][0].toObject();
    const QJsonArray instances = fixedView["children"].toArray();
    // Redrawn because the target view already uses this uuid. Of the two "dup" instances the first
    // may keep it, and only the second gets a new one.
    const QString moved = instances[0]["uuid"].toString();
    EXPECT_NE(moved, existing->uuid());
    EXPECT_EQ(instances[1]["uuid"], "dup");
    const QString second = instances[2]["uuid"].toString();
    EXPECT_NE(second, "dup");
    // Spaces around a uuid are trimmed, and this alone does not cause a new one to be drawn.
    EXPECT_EQ(instances[3]["uuid"], "spaced");
    // The reference sits in the data of a nested tool, so the repair must go down into children
    // and know every change before it rewrites such data.
    EXPECT_EQ(instances[3]["children"][0]["data"]["selectedAgentUuid"], moved);
    // Links follow the last change of each uuid; mappings and splits name agents and stay.
    const QJsonObject links = fixedView["links"].toObject();
    EXPECT_EQ(links["others"].toArray(),
              QJsonArray({QJsonObject{{"source", second}, {"destination", moved}, {"sourceIO", QJsonObject()}},
                          QJsonObject{{"source", "keep"}}}));
    EXPECT_EQ(links["mappings"].toArray(), QJsonArray({QJsonObject{{"from", "a"}}}));
    EXPECT_FALSE(links.contains("splits"));
    EXPECT_EQ(errors, QStringList({"systemViews[0].links.mappings[1] must be an object",
                                   "systemViews[0].links.splits must be an array"}))
        << lines(errors);
}

TEST_F(Repair, AgentNamesAndTheClassOrToolRule)
{
    QStringList errors;
    // In a raw string the \t and \n reach the JSON parser as escapes, so these names really
    // contain control characters.
    const QJsonObject fixed = fix(object(R"({"systemViews": [{"children": [
        {"uuid": "a", "class": "cl-lib", "agent": {}, "name": ""},
        {"uuid": "b", "class": "", "agent": {}, "children": [{"uuid": "lost", "tool": "t"}]},
        {"uuid": "c", "class": "unknown", "agent": {}},
        {"uuid": "d", "class": "cl-lib", "name": "kept"},
        {"uuid": "e", "tool": "t", "name": "Pump", "agent": {}},
        {"uuid": "f", "tool": "t", "class": "cl-lib", "agent": {}, "name": "Tab\tbed"},
        {"uuid": "g", "class": "cl-lib", "agent": {}, "name": "\t\n"}]}]})"),
                                  &errors);
    const QJsonArray instances = fixed["systemViews"][0]["children"].toArray();
    // Entry "b" is an agent without a class and is removed with its child, so from here on the
    // result's index is one less than the input's: instances[1] is "c". The class of "c" is
    // unknown but not empty, which is accepted without a message.
    ASSERT_EQ(instances.size(), 6);
    // An empty name is checked under the class's name (or "instance" for an unknown class) and
    // written only when a free variant had to be chosen.
    EXPECT_EQ(instances[0]["name"], "");
    EXPECT_FALSE(instances[1].toObject().contains("name"));
    // Without an "agent" key the entry is not an agent, and its name is not checked.
    EXPECT_EQ(instances[2]["name"], "kept");
    EXPECT_EQ(instances[3]["name"], "Pump");     // a tool keeps its name
    // "class" and "tool" together: a class instance, as the system view reader reads it.
    EXPECT_EQ(instances[4]["name"], "Tabbed");
    // A name that cleaning empties takes the default agent name.
    EXPECT_EQ(instances[5]["name"], "instance");
    EXPECT_EQ(errors, QStringList({"systemViews[0].children[1] class reference is empty or not defined"})) << lines(errors);
}

TEST_F(Repair, AgentNamesFreeInTheTargetViewAndAmongSiblings)
{
    // Only agents reserve a name in the view, so the fixture's instance has to become one before
    // "Pump" counts as taken.
    existing->setisAgent(true);
    ASSERT_TRUE(view->getAgentByName("Pump"));
    const QJsonObject fixed = fix(object(R"({"systemViews": [{"children": [
        {"uuid": "a", "class": "cl-lib", "agent": {}, "name": "Pump"},
        {"uuid": "b", "class": "cl-lib", "agent": {}, "name": "Pump"},
        {"uuid": "c", "class": "cl-lib", "agent": {}},
        {"uuid": "d", "class": "cl-lib", "name": "Pump"}]}]})"));
    const QJsonArray instances = fixed["systemViews"][0]["children"].toArray();
    // Each chosen name is reserved for the siblings that follow: "Pump" is taken in the view, so
    // "a" gets Pump_1, "b" then finds both taken and gets Pump_2, and "c" gets Pump_3.
    EXPECT_EQ(instances[0]["name"], "Pump_1");
    EXPECT_EQ(instances[1]["name"], "Pump_2");
    EXPECT_EQ(instances[2]["name"], "Pump_3"); // the class's name, taken: a free variant is written
    EXPECT_EQ(instances[3]["name"], "Pump");   // not an agent: kept
}

TEST_F(Repair, MalformedElements)
{
    QStringList errors;
    const QJsonObject fixed = fix(object(R"({
        "library": {"detailedTypes": [1, {"uuid": "x"}], "classes": [2, {"className": "no uuid"}]},
        "systemViews": [3, {}, {"name": "no children", "links": {"others": []}},
                        {"name": "bad children", "children": 4, "links": {}},
                        {"name": "bad", "children": [5, {}, {"name": "no uuid"}, {"uuid": "g", "tool": "t", "children": 6}],
                         "links": []}],
        "extensions": {"kept": 1}})"),
                                  &errors);
    // The paths give the positions in the input, not in the repaired result, so removing an
    // element does not shift the index of later messages.
    EXPECT_EQ(errors, QStringList({
        "library.detailedTypes[0] must be an object",
        "library.classes[0] must be an object",
        "systemViews[0] must be an object",
        "systemViews[1] must not be an empty object",
        "systemViews[3].children must be an array",
        "systemViews[4].children[0] must be an object",
        "systemViews[4].children[1] must not be an empty object",
        "systemViews[4].children[2] UUID is empty or not defined",
        "systemViews[4].children[3].children must be an array",
        "systemViews[4].links must be an object",
    })) << lines(errors);
    // The detailed type that has a uuid but no name disappears without a message, while the class
    // without a uuid below is kept as it is.
    EXPECT_EQ(fixed["library"]["detailedTypes"].toArray(), QJsonArray());
    EXPECT_EQ(fixed["library"]["classes"].toArray(), QJsonArray({QJsonObject{{"className", "no uuid"}}}));
    const QJsonArray views = fixed["systemViews"].toArray();
    // The number and the empty object are removed, which leaves three of five views.
    ASSERT_EQ(views.size(), 3);
    // A view without children also loses its links, and this is not reported.
    EXPECT_EQ(views[0].toObject(), QJsonObject({{"name", "no children"}}));
    const QJsonObject badChildren{{"name", "bad children"}, {"children", 4}};
    // A view keeps a "children" value of the wrong type, whereas the instance "g" below loses its
    // own. Both cases are reported.
    EXPECT_EQ(views[1].toObject(), badChildren);
    EXPECT_EQ(views[2]["children"].toArray(), QJsonArray({QJsonObject{{"uuid", "g"}, {"tool", "t"}}}));
    // Sections that the repair does not handle are passed through untouched.
    EXPECT_EQ(fixed["extensions"], QJsonValue(QJsonObject{{"kept", 1}}));
    EXPECT_EQ(fix(QJsonObject()), QJsonObject());
    // Without an error list every element is handled the same way (nothing here draws a uuid).
    EXPECT_EQ(H::fixSystemDocumentJson(document.get(), view, object(R"({"systemViews": [3, {}, {"children": [5, {"uuid": "z"}]}]})"), false, nullptr),
              object(R"({"systemViews": [{"children": [{"uuid": "z"}]}]})"));

    // Pasted content keeps its links as a flat array; an object there is dropped.
    QList<JsonDocumentError> list;
    // The fourth argument is the prefix of the message paths. With the last one true, "links" must
    // be an array; in a whole document it is an object with lists such as "others" and "mappings".
    const SystemViewJsonFixResult pasted = H::fixSystemViewJson(
        document.get(), view, object(R"({"children": [{"uuid": "p", "class": "cl-lib", "agent": {}, "name": "x"}], "links": {}})"),
        &list, "pasted", true);
    // Set because the pasted child has both a class and an "agent" key.
    EXPECT_TRUE(pasted.containsAgents);
    EXPECT_FALSE(pasted.json.contains("links"));
    EXPECT_EQ(messages(list), QStringList({"pasted.links must be an array"}));
}

TEST(RepairFilter, AgentsAtAnyDepthAskForAnAgentGroup)
{
    using F = SystemViewParentGroupFilter;
    // The search counts an "agent" key only on a class instance; on a tool it is ignored. It skips
    // malformed children and goes down into groups, so an agent nested in a tool is enough to
    // change the filter.
    const std::pair<const char*, F::Value> cases[] = {
        {"{}", F::DEFAULT},
        {R"({"children": 1})", F::DEFAULT},
        {R"({"children": [{"class": "c"}, {"tool": "t", "agent": {}}]})", F::DEFAULT},
        {R"({"children": [1, {}, {"class": "c", "agent": {}}]})", F::ADD_AGENT_INSTANCE},
        {R"({"children": [{"tool": "g", "children": [{"class": "c", "agent": {}}]}]})", F::ADD_AGENT_INSTANCE},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(H::parentGroupFilterForSystemViewJson(object(json)), expected) << json;
}
