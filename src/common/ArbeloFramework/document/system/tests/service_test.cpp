// Services, replies and arguments: JSON round trips, errors with their paths, free names, signals.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "document/system/service.h"
#include "document/systemdocumenthandler.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::array;
using LibraryModelTest::messages;
using LibraryModelTest::object;
using LibraryModelTest::text;

namespace {
// Fills in what the constructor did not take. An absent key reads as an empty string or array, so
// a service with nothing but a name passes through the same calls. The suffixes extend the path
// that error messages start with.
void loadService(Service& service, const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path)
{
    service.setdescription(json.value("description").toString());
    service.loadArgumentsFromJson(json.value("arguments").toArray(), errors, path + ".arguments");
    service.loadRepliesFromJson(json.value("replies").toArray(), errors, path + ".replies");
}
} // namespace

// The export must equal the input exactly, so a field that was absent must not come back as an
// empty one: {"name":"s"} has to stay without description, arguments and replies. The descriptions
// are already HTML, so loading has no reason to convert them.
TEST(Services, JsonRoundTrips)
{
    const char* documents[] = {
        R"({"name":"s"})",
        R"({"name":"s","description":"<html>d</html>"})",
        R"({"name":"s","arguments":[{"name":"a","type":"INTEGER"},{"name":"b","type":"DATA"}]})",
        R"({"name":"s","arguments":[{"name":"a","type":"BOOL"}],"replies":[{"name":"r","arguments":[{"name":"x","type":"STRING"}]},{"name":"r2","description":"<html>x</html>"}]})",
    };
    for (const char* document : documents) {
        const QJsonObject json = object(document);
        Service service(json.value("name").toString());
        QList<JsonDocumentError> errors;
        loadService(service, json, &errors, "library.classes[0].definition.services[0]");
        EXPECT_TRUE(errors.isEmpty()) << LibraryModelTest::text(messages(errors));
        // QJsonObject compares keys and values, so the order of the keys in the text does not
        // matter.
        EXPECT_EQ(service.exportToJsonObject(), json) << document << " gave " << text(service.exportToJsonObject());
    }
}

// Loading goes on after an error. An entry with a wrong name is kept under a corrected one, while
// an entry that is no object, is empty or has an unusable type is left out. Each case checks both
// the names that remain and the exact messages.
TEST(Services, ArgumentErrorsWithTheirPaths)
{
    // The reply flag selects whether a Reply or a Service loads the arguments; the duplicate name
    // message begins with the kind of its owner.
    struct Case {
        const char* arguments;
        bool reply;
        QStringList expectedNames;
        QStringList expectedMessages;
    };
    // Generated names take account of arguments already loaded: two entries without a name become
    // "new_argument" and "new_argument_1". The index in a path is the position in the JSON array,
    // not among the arguments kept.
    const Case cases[] = {
        {R"([{"name":"a","type":"INTEGER"}, 5, {"name":"c","type":"BOOL"}])", false, {"a", "c"},
         {"[p[1]] must be an object"}},
        {R"([{"type":"INTEGER"}, {"type":"DOUBLE"}])", false, {"new_argument", "new_argument_1"},
         {"p[0].name does not have a name. Its name is set to 'new_argument'",
          "p[1].name does not have a name. Its name is set to 'new_argument_1'"}},
        {R"([{"name":"a","type":"INTEGER"}, {"name":"a","type":"INTEGER"}])", true, {"a", "a_1"},
         {"p[1].name Reply 'owner' already contains an argument named 'a'. Argument is renamed 'a_1"}},
        {R"([{"name":"a","type":"INTEGER"}, {"name":"a","type":"INTEGER"}])", false, {"a", "a_1"},
         {"p[1].name Service 'owner' already contains an argument named 'a'. Argument is renamed 'a_1"}},
        {R"([{"name":7,"type":"INTEGER"}])", false, {"new_argument"},
         {"p[0].name must be a string", "p[0].name does not have a name. Its name is set to 'new_argument'"}},
        {R"([{"name":"a\tb","type":"STRING"}])", false, {"ab"},
         {"p[0].name contains forbidden characters. Value 'a\\tb' is replaced by 'ab'"}},
        {R"([{}])", false, {}, {"p[0] must not be an empty object"}},
        // Value types an argument cannot have: reported, and the argument is left out.
        {R"([{"name":"a","type":"integer"},{"name":"b","type":"IMPULSION"},{"name":"c"},{"name":"d","type":1},{"name":"e","type":"DATA"}])",
         false, {"e"},
         {"p[0].type Invalid value 'integer'. Value is set to UNKNOWN", "p[1].type Invalid value 'IMPULSION'. Value is set to UNKNOWN",
          "p[2].type is missing. Value is set to UNKNOWN", "p[3].type must be a string. Value is set to UNKNOWN"}},
    };
    for (const Case& c : cases) {
        Service service("owner");
        Reply reply("owner");
        // One branch needs the cast because Reply* and Service* have no common type of their own;
        // both then go through ServiceCommon.
        ServiceCommon* owner = c.reply ? static_cast<ServiceCommon*>(&reply) : &service;
        QList<JsonDocumentError> errors;
        owner->loadArgumentsFromJson(array(c.arguments), &errors, "p");
        QStringList names;
        for (ServiceArgument* argument : owner->argumentsList())
            names.append(argument->name());
        EXPECT_EQ(names, c.expectedNames) << c.arguments;
        EXPECT_EQ(messages(errors), c.expectedMessages) << c.arguments << "\n" << text(messages(errors));

        // Without an error list the same arguments are read.
        Service silent("owner");
        // Fresh owners are needed, since loading into the first ones would find their names
        // already taken.
        Reply silentReply("owner");
        ServiceCommon* silentOwner = c.reply ? static_cast<ServiceCommon*>(&silentReply) : &silent;
        silentOwner->loadArgumentsFromJson(array(c.arguments), nullptr, "p");
        // Comparing the exports covers names and types, so a null error list may silence the
        // messages but not change the corrections.
        EXPECT_EQ(silentOwner->exportArgumentsToJson(), owner->exportArgumentsToJson());
    }
}

TEST(Services, ReplyErrorsWithTheirPaths)
{
    // The last case shows how paths nest: a bad argument at index 0 of reply 0 is reported with
    // both indices, as p[0][0].
    const std::pair<const char*, QStringList> cases[] = {
        {R"([{"name":"r","arguments":{"x":1}}])", {"p[0].arguments must be an array"}},
        {R"([{"name":"r"},{"name":"r"}])", {"p[1].name Service 's' already contains a reply named 'r'. Reply is renamed 'r_1"}},
        {R"([3,{}])", {"p[0] must be an object", "p[1] must not be an empty object"}},
        {R"([{"description":5}])",
         {"p[0].name does not have a name. Its name is set to 'new_reply'", "p[0].description must be a string"}},
        {R"([{"name":"r","arguments":[7]}])", {"[p[0][0]] must be an object"}},
    };
    for (const auto& [replies, expected] : cases) {
        Service service("s");
        QList<JsonDocumentError> errors;
        service.loadRepliesFromJson(array(replies), &errors, "p");
        EXPECT_EQ(messages(errors), expected) << replies << "\n" << text(messages(errors));
    }
}

TEST(Services, PlainTextDescriptionsMarkTheDocument)
{
    // The flag lives in a singleton that other tests share, so it is cleared before the test and
    // again at its end.
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
    Service service("s");
    // The position -1 appends the reply, and the null pointer means that no errors are collected.
    // A description that is already HTML leaves the flag alone.
    Reply* reply = service.loadReplyFromJson(object(R"({"name":"r","description":"<html>x</html>"})"), -1, nullptr, "");
    ASSERT_TRUE(reply);
    EXPECT_FALSE(SystemDocumentHandler::instance()->hasNonUndoableChanges());
    // Plain text is converted to HTML on loading. The document then differs from what was read,
    // which sets the flag for changes that cannot be undone.
    reply = service.loadReplyFromJson(object(R"({"name":"r2","description":"plain"})"), -1, nullptr, "");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->description().contains("<html>"));
    EXPECT_TRUE(SystemDocumentHandler::instance()->hasNonUndoableChanges());
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
}

TEST(Services, FreeNames)
{
    Service service("s");
    for (const char* name : {"in", "in_1", "value_7"})
        ASSERT_TRUE(service.createArgument(IOValueType::INTEGER, name, -1));
    // "in" and "in_1" are taken, so the next free number is 2.
    EXPECT_EQ(service.generateValidArgumentName("in"), "in_2");
    // A number at the end is counted up rather than given a second suffix: "value_7" leads to
    // "value_8", not "value_7_1".
    EXPECT_EQ(service.generateValidArgumentName("value_7"), "value_8");
    // An argument may keep its own name: "in" is taken, but by the argument whose previous name it
    // is.
    EXPECT_EQ(service.generateValidArgumentNameFromPreviousName("in", "in"), "in");
    EXPECT_EQ(service.generateValidArgumentName(""), "new_argument");
    // A wish that cleans to nothing starts from the default name.
    EXPECT_EQ(service.generateValidArgumentName("\t\n"), "new_argument");
    EXPECT_EQ(service.generateValidReplyName(""), "new_reply");
    // Occupies the default name, so that the next wish that cleans to nothing has to move on to
    // "new_reply_1".
    ASSERT_TRUE(service.createReply("new_reply", {}, -1, nullptr, {}));
    EXPECT_EQ(service.generateValidReplyName("\r"), "new_reply_1");
}

TEST(Services, CreationPositionsAndRefusals)
{
    Service service("s");
    // Appending b, then inserting a at 0 gives a, b. Position 2 equals the size at that moment and
    // is still valid, so c ends up last.
    ASSERT_TRUE(service.createArgument(IOValueType::STRING, "b", -1));
    ASSERT_TRUE(service.createArgument(IOValueType::STRING, "a", 0));
    ASSERT_TRUE(service.createArgument(IOValueType::STRING, "c", 2));
    EXPECT_EQ(service.getArgumentIndex(service.getArgument("a")), 0);
    EXPECT_EQ(service.getArgumentIndex(service.getArgument("c")), 2);
    // A name already taken and the types IMPULSION and UNKNOWN are refused with a null pointer,
    // and the count stays at 3.
    EXPECT_EQ(service.createArgument(IOValueType::STRING, "a", -1), nullptr);
    EXPECT_EQ(service.createArgument(IOValueType::IMPULSION, "z", -1), nullptr);
    EXPECT_EQ(service.createArgument(IOValueType::UNKNOWN, "z", -1), nullptr);
    EXPECT_EQ(service.argumentsCount(), 3);
    // A name that cleans to nothing gives an argument or a reply without name, each time: an
    // empty name is taken by nothing, and no lookup finds it.
    for (const char* name : {"\t", "\r\n"}) {
        ServiceArgument* argument = service.createArgument(IOValueType::STRING, name, 0);
        ASSERT_TRUE(argument) << name;
        EXPECT_EQ(argument->name(), "");
        EXPECT_EQ(service.getArgumentIndex(argument), 0);
        Reply* reply = service.createReply(name, {}, -1, nullptr, {});
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(reply->name(), "");
    }
    // The three named arguments and one without a name from each of the two rounds.
    EXPECT_EQ(service.argumentsCount(), 5);
    EXPECT_EQ(service.repliesList().size(), 2);
    EXPECT_EQ(service.getArgument(""), nullptr);
    EXPECT_EQ(service.getReply(""), nullptr);
}

// A change in an argument or reply must reach the service's own signal. The spy counts up through
// the test, so each expected number includes the steps before it.
TEST(Services, RecomputeConflictsTravelsUp)
{
    Service service("s");
    QSignalSpy spy(&service, &ServiceCommon::recomputeConflicts);
    ServiceArgument* argument = service.createArgument(IOValueType::STRING, "a", -1);
    EXPECT_EQ(spy.count(), 1);
    // The type and the name each emit once, which takes the count from 1 to 3.
    argument->setvalueType(IOValueType::BOOL);
    argument->setname("b");
    EXPECT_EQ(spy.count(), 3);
    // Moving an argument onto its own place still emits.
    service.moveArgument(0, 0);
    EXPECT_EQ(spy.count(), 4);
    Reply* reply = service.createReply("r", {}, -1, nullptr, {});
    EXPECT_EQ(spy.count(), 5);
    reply->setdescription("x");
    EXPECT_EQ(spy.count(), 6);
    // The new reply brings the count to 7, and the move that follows leaves it there.
    ASSERT_TRUE(service.createReply("r2", {}, -1, nullptr, {}));
    service.moveReply(0, 1);
    EXPECT_EQ(spy.count(), 7); // moving a reply emits nothing
    EXPECT_EQ(service.getReplyIndex(reply), 1);
    // Renaming the reply, deleting it and removing the argument emit once each: 7 + 3 = 10.
    service.updateReplyName("r", "renamed");
    EXPECT_EQ(reply->name(), "renamed");
    service.deleteReply(reply);
    service.removeArgument(argument);
    EXPECT_EQ(spy.count(), 10);
    // Runs pending deleteLater() calls. The list must still be valid afterwards and hold just
    // "r2".
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(service.repliesList().size(), 1);
}

TEST(Services, CodeGeneration)
{
    Service service("s");
    // Empty fields are left out of the dictionary, so templates see no description key until there
    // is one.
    EXPECT_EQ(service.exportToCodeGen().keys(), QStringList({"name"}));
    service.setdescription("<html><body>say \"hi\"</body></html>");
    const QHash<QString, QString> dict = service.exportToCodeGen();
    // The plain text has lost its tags and keeps its quotes as they are, while the HTML form below
    // has a backslash before each quote.
    EXPECT_EQ(dict.value("plainTextDescription"), "say \"hi\"");
    EXPECT_TRUE(dict.value("description").contains("\\\"hi\\\""));
    // An argument can be exported without belonging to a service.
    ServiceArgument argument("a", IOValueType::DOUBLE);
    EXPECT_EQ(argument.exportToCodeGen().value("type"), "DOUBLE");
    EXPECT_EQ(text(argument.exportToJsonObject()), R"({"name":"a","type":"DOUBLE"})");
}
