// System views in the ".ombsystem" file: instances and links written and read back, the view
// reader's messages, the link readers, the agent rules and hostile views.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

#include "document/format/systemdocumentfile.h"
#include "document/format/systemdocumenthelpers.h"
#include "document/system/library.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "format_test_support.h"

using namespace FormatTest;

namespace {

// Two classes: Sensor (input gain, output value) and Display (input value, output shown).
const char* LIBRARY = R"({"classes":[
  {"uuid":"cl-s","plugin":"ruvidevi_class","className":"Sensor","package":"",
   "definition":{"inputs":[{"name":"gain","type":"DOUBLE"}],"outputs":[{"name":"value","type":"DOUBLE"}]}},
  {"uuid":"cl-d","plugin":"ruvidevi_class","className":"Display","package":"",
   "definition":{"inputs":[{"name":"value","type":"DOUBLE"}],"outputs":[{"name":"shown","type":"BOOL"}]}}]})";

// Takes the text of a "systemViews" array. The library is added each time because instances name
// their classes by uuid, and cl-s and cl-d must be found.
QJsonObject documentWithViews(const char* views)
{
    QJsonObject json;
    json.insert("extensions", QJsonObject());
    json.insert("library", object(LIBRARY));
    json.insert("systemViews", array(views));
    return json;
}

struct Loaded {
    // Owns the document, so the views, instances and links taken from it are valid only as long as
    // this object lives.
    std::unique_ptr<SystemDocument> document;
    QStringList errors;
};

// Reads the JSON as a whole document with no view asked for by name, and turns the errors into
// plain text that can be compared with a list.
Loaded load(const QJsonObject& json)
{
    QList<JsonDocumentError> errors;
    Loaded loaded;
    loaded.document.reset(SystemDocumentFile::fromJson(QJsonDocument(json), errors, QString()));
    loaded.errors = messages(errors);
    return loaded;
}

// The warnings logged while it lives.
class WarningCapture
{
public:
    // The handler is global to the process and replaces the earlier one, which is kept for the
    // destructor. Captures must therefore end in the reverse order of their creation.
    WarningCapture() { _previous = qInstallMessageHandler(&WarningCapture::handle); }
    ~WarningCapture() { qInstallMessageHandler(_previous); }
    // Hands over the warnings and leaves the list empty, so a second call returns only what was
    // logged in between.
    QStringList take() { return std::exchange(captured(), {}); }

private:
    // Qt takes a plain function as handler, with no room for a pointer to this object, so the list
    // has to be static. All captures share it: warnings that were not taken are still there for
    // the next capture.
    static QStringList& captured()
    {
        static QStringList messages;
        return messages;
    }
    // Messages of other levels are dropped, and the earlier handler is not called, so nothing
    // logged during a capture reaches the output.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            captured().append(message);
    }
    QtMessageHandler _previous;
};

// The views as the file would hold them, obtained by writing the whole document.
QJsonArray views(SystemDocument* document)
{
    return SystemDocumentFile::toJson(document).object().value("systemViews").toArray();
}

// The uuids of an instance array, depth first.
QStringList uuids(const QJsonArray& instances)
{
    // A parent comes before its children. A missing "children" reads as an empty array, which ends
    // the recursion. The order lets two trees be compared as flat lists.
    QStringList result;
    for (const QJsonValue& value : instances) {
        result.append(value.toObject().value("uuid").toString());
        result += uuids(value.toObject().value("children").toArray());
    }
    return result;
}

class SystemViewsTest : public ::testing::Test
{
protected:
    // Runs after the test body, when the test's local documents are already gone. The handler
    // outlives them as one object for the process, so it is given no document and a cleared flag
    // before the next test.
    void TearDown() override
    {
        SystemDocumentHandler::instance()->setdocument(nullptr);
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
        // Objects released with deleteLater() wait for an event loop, which these tests do not
        // run, so their deletion is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// Every kind of instance and link a view holds comes back from the file as it was written.
TEST_F(SystemViewsTest, LoadSaveLoadGivesTheSameViews)
{
    // In a mapping, "from" names the agent whose input is fed and "to" the agent whose output
    // feeds it, both by name. The entries under "others" name their ends by uuid and give the kind
    // of port, so they can join instances that are not agents.
    const char* cases[] = {
        // An empty view is only its name.
        R"([{"name":"Empty"}])",
        // Agents with colour, icon, comment, simulation time and copies on hosts; a mapping.
        R"([{"name":"Agents","children":[
              {"uuid":"s1","class":"cl-s","name":"sensor","x":0,"y":0,"width":200,"height":150,"z":0,"color":3,"icon":9,
               "comment":"north wall","simulationTime":800,
               "agent":{"instances":[{"uuid":"e1","isAttachedToArbelo":false,"commandLine":"sensor --name sensor",
                                      "ip":"127.0.0.2","hostname":"bench","mac":"02:00:00:00:00:01"}]}},
              {"uuid":"d1","class":"cl-d","name":"display","x":400,"y":0,"width":200,"height":150,"z":0.01,
               "simulationTime":5000,"agent":{}}],
            "links":{"mappings":[{"from":"display","fromInput":"value","to":"sensor","toOutput":"value"}]}}])",
        // Resizable groups inside each other (a class instance holding instances, with its
        // viewport), a mapping that leaves a group through its border, a plain link between
        // instances that are not agents, and a second view.
        R"([{"name":"Groups","children":[
              {"uuid":"rack","class":"cl-d","name":"rack","x":0,"y":0,"width":700,"height":500,"z":0,"simulationTime":5000,
               "childrenViewport":{"width":700,"height":500},
               "children":[
                 {"uuid":"shelf","class":"cl-d","name":"shelf","x":20,"y":20,"width":400,"height":300,"z":0,
                  "simulationTime":5000,"childrenViewport":{"width":400,"height":300},
                  "children":[{"uuid":"inner","class":"cl-s","name":"inner","x":10,"y":10,"width":200,"height":150,
                               "simulationTime":5000,"agent":{}}]},
                 {"uuid":"p1","class":"cl-s","name":"p1","x":450,"y":20,"width":200,"height":150,"z":0.01,
                  "simulationTime":5000}]},
              {"uuid":"screen","class":"cl-d","name":"screen","x":900,"y":0,"width":200,"height":150,"z":0.01,
               "simulationTime":5000,"agent":{}},
              {"uuid":"p2","class":"cl-d","name":"p2","x":900,"y":300,"width":200,"height":150,"z":0.02,
               "simulationTime":5000}],
            "links":{"mappings":[{"from":"screen","fromInput":"value","to":"inner","toOutput":"value"}],
                     "others":[{"source":"p1","sourceIO":{"type":"OUTPUT","name":"value"},
                                "destination":"p2","destinationIO":{"type":"INPUT","name":"value"}}]}},
           {"name":"Second","children":[{"uuid":"s1","class":"cl-s","name":"sensor","x":0,"y":0,"width":200,
              "height":150,"simulationTime":5000,"agent":{}}]}])",
    };
    for (const char* c : cases) {
        const QJsonObject input = documentWithViews(c);
        Loaded first = load(input);
        ASSERT_TRUE(first.document) << c;
        EXPECT_EQ(first.errors, QStringList()) << lines(first.errors);
        const QJsonArray written = views(first.document.get());
        const QJsonArray expected = input.value("systemViews").toArray();
        ASSERT_EQ(written.size(), expected.size()) << c;
        // Only the name, the uuids and the links are compared with the input. The writer may add
        // fields that the input leaves out, such as the "z" missing from the sensor of the second
        // view; the later checks compare written views with each other.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QJsonObject view = written.at(i).toObject();
            const QJsonObject wanted = expected.at(i).toObject();
            EXPECT_EQ(view.value("name"), wanted.value("name"));
            // Depth first, so a lost, added or reordered instance shows up at whatever level it
            // sits.
            EXPECT_EQ(uuids(view.value("children").toArray()), uuids(wanted.value("children").toArray()));
            EXPECT_EQ(view.value("links"), wanted.value("links")) << text(view);
        }

        // Read without an error list, each view is the same.
        {
            SystemDocument silent;
            // The helpers are called directly here, without fromJson(), so the library has to be
            // set and filled before the views whose instances refer to its classes.
            SystemDocumentHandler::instance()->_setlibrary(silent.library());
            // Null in place of the error list must be accepted, here and for each view below.
            SystemDocumentHelpers::parseLibrary(&silent, object(LIBRARY), LibraryParsingFlag::ALL, nullptr, QString());
            for (qsizetype i = 0; i < expected.size(); ++i) {
                // The view is not added to the document and belongs to the caller. It is declared
                // after "silent" and inside the loop, so it is destroyed before the document it
                // was read for.
                std::unique_ptr<SystemView> view(
                    SystemDocumentHelpers::parseSystemView(&silent, expected.at(i).toObject(), QString(), nullptr, QString()));
                EXPECT_EQ(text(view->exportToJsonObject()), text(written.at(i).toObject()));
            }
        }

        QJsonObject again = input;
        // The written views go back in beside the original library, so an error in this reading
        // can come only from what the writer produced.
        again.insert("systemViews", written);
        Loaded second = load(again);
        EXPECT_EQ(second.errors, QStringList()) << lines(second.errors);
        // Here the whole documents are compared, which includes the positions, comments, agents
        // and viewports not looked at above.
        EXPECT_EQ(text(SystemDocumentFile::toJson(second.document.get()).object()),
                  text(SystemDocumentFile::toJson(first.document.get()).object()));
    }
}

TEST_F(SystemViewsTest, LinksThroughGroupsAreRoutedAcrossTheirBorders)
{
    Loaded loaded = load(documentWithViews(R"([{"name":"Groups","children":[
        {"uuid":"rack","class":"cl-d","name":"rack","x":0,"y":0,"width":700,"height":500,
         "children":[{"uuid":"inner","class":"cl-s","name":"inner","x":10,"y":10,"agent":{}}]},
        {"uuid":"screen","class":"cl-d","name":"screen","x":900,"y":0,"agent":{}}],
      "links":{"mappings":[{"from":"screen","fromInput":"value","to":"inner","toOutput":"value"}]}}])"));
    ASSERT_TRUE(loaded.document);
    SystemView* view = loaded.document->systemViews().first();
    // The view counts one link, from end to end, although it crosses the border of the rack.
    ASSERT_EQ(view->links().size(), 1);
    SystemViewLink* link = view->links().first();
    // The JSON says "from":"screen", but the link starts at "inner": its source is the side with
    // the output, and its destination the side with the input.
    EXPECT_EQ(link->source()->uuid(), "inner");
    EXPECT_EQ(link->destination()->uuid(), "screen");
    EXPECT_EQ(link->type(), SystemViewLinkType::MAPPING);
    // The rack holds the part of the link inside it and a port on its border.
    auto* rack = qobject_cast<SystemViewBaseResizableGroupWithImplicitIOsInstance*>(view->getInstanceByUuid("rack"));
    // The cast gives null when the rack was not built as a group that can have ports on its
    // border, which would make the next line fail badly.
    ASSERT_TRUE(rack);
    EXPECT_TRUE(rack->hasImplicitIOs());
}

TEST_F(SystemViewsTest, ViewReaderMessages)
{
    const struct {
        const char* views;
        // Everything the reader reports, in order. In the case with the tab, the name is cleaned
        // first and compared afterwards: "A\tB" becomes "AB", so the second view, whose own name
        // is fine, is the one renamed to "AB_1".
        QStringList messages;
        // The view names after reading. The two views without a name get different names, and no
        // renaming warning is expected for them.
        QStringList names;
        QStringList warnings; // of the document, which renames a view whose name is taken
    } cases[] = {
        {R"([{"children":[]}, {"name":""}])",
         {"systemViews[0] does not have a name. New name is System view",
          "systemViews[1] does not have a name. New name is System view_1"},
         {"System view", "System view_1"},
         {}},
        {R"([{"name":"A\tB"}, {"name":"AB"}])",
         {"systemViews[0].name contains forbidden characters. Value 'A\\tB' is replaced by 'AB'",
          "systemViews[1].name Document already contains a system view named 'AB'. View is renamed 'AB_1'"},
         {"AB", "AB_1"},
         {"SystemView with named \"AB\" already exist in document. New name is \"AB_1\""}},
        {R"([{"name":"V","children":{},"links":[]}])",
         {"systemViews[0].children must be an array", "systemViews[0].links must be an object"},
         {"V"},
         {}},
        {R"([{"name":"V","children":[3,{"uuid":"s1","class":"cl-s","name":"a"}]}])",
         {"systemViews[0].children[0] must be an object"},
         {"V"},
         {}},
        // Two agents with one name: the first keeps its agent flag.
        {R"([{"name":"V","children":[{"uuid":"a","class":"cl-s","name":"twin","agent":{}},
                                      {"uuid":"b","class":"cl-d","name":"twin","agent":{}}]}])",
         {"Several instances have been unmarked agent to keep uniqueness of agents consistent.\n - twin"},
         {"V"},
         {}},
    };
    for (const auto& c : cases) {
        // A new capture for each case, set up before the reading so that the warnings it logs are
        // caught.
        WarningCapture capture;
        Loaded loaded = load(documentWithViews(c.views));
        // Other warnings may be logged as well; only those about the naming of views are compared.
        EXPECT_EQ(capture.take().filter(QRegularExpression("^SystemView with")), c.warnings) << c.views;
        ASSERT_TRUE(loaded.document);
        EXPECT_EQ(loaded.errors, c.messages) << c.views;
        QStringList names;
        for (SystemView* view : loaded.document->systemViews())
            names.append(view->name());
        EXPECT_EQ(names, c.names) << c.views;
    }

    // Index 4 is the case of the two agents named "twin". A case inserted before it would shift
    // this index, and the one used here must follow.
    Loaded twins = load(documentWithViews(cases[4].views));
    SystemView* view = twins.document->systemViews().first();
    // Looked up by uuid, since both instances bear the same name. "b" loses only its agent flag
    // and stays in the view.
    EXPECT_TRUE(view->getClassInstance("a")->isAgent());
    EXPECT_FALSE(view->getClassInstance("b")->isAgent());
}

TEST_F(SystemViewsTest, AgentRules)
{
    // An agent inside a plain group inside an agent is unmarked; the outer one stays an agent.
    // Of two agents bearing one name in different groups, the one met first (depth first) stays.
    SystemDocument document;
    // parseLibrary() and parseSystemView() are called directly in this test, so the document is
    // made current by hand first.
    SystemDocumentHandler::instance()->setdocument(&document);
    QList<JsonDocumentError> errors;
    SystemDocumentHelpers::parseLibrary(&document, object(LIBRARY), LibraryParsingFlag::ALL, &errors, "library");
    // The library was read just before, so the classes named here are known. The last argument,
    // "v", is what paths in the messages start with.
    SystemView* view = SystemDocumentHelpers::parseSystemView(&document, object(R"({"name":"Rules","children":[
        {"uuid":"outer","class":"cl-d","name":"outer","agent":{},"children":[
           {"uuid":"plain","class":"cl-d","name":"plain","children":[
              {"uuid":"deep","class":"cl-s","name":"deep","agent":{}}]}]},
        {"uuid":"g1","class":"cl-d","name":"g1","children":[{"uuid":"first","class":"cl-s","name":"same","agent":{}}]},
        {"uuid":"g2","class":"cl-d","name":"g2","children":[{"uuid":"second","class":"cl-s","name":"same","agent":{}}]}]})"),
                                                              QString(), &errors, "v");
    // The view was not added to the document. Declared after it, the owner deletes the view while
    // the document still exists.
    std::unique_ptr<SystemView> owned(view);
    EXPECT_TRUE(view->getClassInstance("outer")->isAgent());
    EXPECT_FALSE(view->getClassInstance("deep")->isAgent());
    // Both agents are named "same" and differ only by uuid. g1 comes before g2 in the array, so
    // "first" is met first and keeps its flag.
    EXPECT_TRUE(view->getClassInstance("first")->isAgent());
    EXPECT_FALSE(view->getClassInstance("second")->isAgent());
    ASSERT_FALSE(errors.isEmpty());
    // One message covers both rules, and it is the last one because the check looks at the
    // finished tree.
    EXPECT_TRUE(messages(errors).last().startsWith("Several instances have been unmarked agent to keep uniqueness of agents consistent."));
    // Names are listed, not uuids: "same" stands for the instance with uuid "second". The order of
    // the list is left open.
    EXPECT_TRUE(messages(errors).last().contains("\n - deep"));
    EXPECT_TRUE(messages(errors).last().contains("\n - same"));

    // A view without instances: nothing happens.
    QSet<QString> names;
    SystemView empty("e", "E");
    SystemDocumentHelpers::checkSystemViewConsistency(&empty, &names);
    EXPECT_TRUE(names.isEmpty());
}

namespace {
// A splitter's ports: "input" and "output".
class SplitterController : public SystemViewToolInstanceController
{
public:
    explicit SplitterController(SystemViewToolInstance* instance)
        : SystemViewToolInstanceController(instance)
    {
        // An entry under "splits" gives only the splitter's uuid and no port of it, so a splitter
        // must have these ports for a link to attach to. With the wildcard type they can be joined
        // to the DOUBLE ports used below.
        _appendInput(new SystemViewIO(IOType::INPUT, "input", IOValueType::WILDCARD, false, this));
        _appendOutput(new SystemViewIO(IOType::OUTPUT, "output", IOValueType::WILDCARD, false, this));
    }
};
} // namespace

TEST_F(SystemViewsTest, LinkReaders)
{
    SystemDocument document;
    SystemDocumentHandler::instance()->setdocument(&document);
    QList<JsonDocumentError> errors;
    SystemDocumentHelpers::parseLibrary(&document, object(LIBRARY), LibraryParsingFlag::ALL, &errors, "library");
    // "sensor" and "display" are agents; "idle" is not. That difference matters below, as mappings
    // find their ends among agents by name.
    SystemView* view = SystemDocumentHelpers::parseSystemView(&document, object(R"({"name":"Links","children":[
        {"uuid":"s","class":"cl-s","name":"sensor","agent":{}},
        {"uuid":"d","class":"cl-d","name":"display","agent":{}},
        {"uuid":"other","class":"cl-d","name":"idle"}]})"), QString(), &errors, "v");
    std::unique_ptr<SystemView> owned(view);
    ASSERT_TRUE(errors.isEmpty()) << lines(messages(errors));
    // The splitter is built in code and added to the view, not read from the JSON above. The links
    // refer to it by its uuid, "split-1".
    auto* splitter = new SystemViewToolInstance("split-1", ReservedAgentAndToolFamilies::SPLITTER, "Splitter");
    splitter->setcontroller(new SplitterController(splitter));
    view->addInstance(splitter);

    // Each bad entry gives one message, and the reader goes on to the next, so six bad mappings
    // give six messages. "idle" is reported as not found although it is in the view, because it is
    // no agent. "display" has no port of the wrong name, so the port is reported and not the
    // instance.
    const struct {
        const char* links;
        // Expected messages for the splits depend on the form. An entry with "fromInput" joins an
        // agent's input to a splitter named in "to"; one with "toOutput" joins a splitter named in
        // "from" to an agent's output. Both fields at once, or neither, leave the form undecided.
        // An uuid that exists but is no splitter ("s") gets another message than one that does not
        // exist.
        QStringList messages;
    } cases[] = {
        {R"({})", {}},
        {R"({"mappings":{},"splits":[{},{},3],"others":[[]]})",
         {"p.mappings must be an array", "p.splits[0].from is not defined or empty",
          "p.splits[1].from is not defined or empty", "p.splits[2] must be an object", "p.others[0] must be an object"}},
        {R"({"mappings":[{"from":"nobody","fromInput":"value","to":"sensor","toOutput":"value"},
                         {"from":"display","to":"sensor","toOutput":"value"},
                         {"from":"display","fromInput":"missing","to":"sensor","toOutput":"value"},
                         {"from":"display","fromInput":"value","to":"sensor","toOutput":"gone"},
                         {"from":"display","fromInput":"value","to":"","toOutput":"value"},
                         {"from":"display","fromInput":"value","to":"idle","toOutput":"shown"}]})",
         {"p.mappings[0].from Instance 'nobody' not found", "p.mappings[1].fromInput is not defined or empty",
          "p.mappings[2].fromInput Instance 'display' does not have an input name 'missing'",
          "p.mappings[3].toOutput Instance 'sensor' does not have an output named 'gone'",
          "p.mappings[4].to is not defined or empty", "p.mappings[5].to Instance 'idle' not found"}},
        {R"({"splits":[{"from":"display","fromInput":"value","to":"split-1","toOutput":"value"},
                       {"from":"display","to":"split-1"},
                       {"from":"display","fromInput":"value","to":"s"},
                       {"from":"display","fromInput":"value","to":"nothing"},
                       {"from":"nothing","to":"sensor","toOutput":"value"},
                       {"from":"d","to":"sensor","toOutput":"value"}]})",
         {"p.splits[0].fromInput and p.splits[0].toOutput are both defined",
          "p.splits[1].fromInput or p.splits[1].toOutput is not defined",
          "p.splits[2].to 's' is not a splitter uuid", "p.splits[3].to 'nothing' not found",
          "p.splits[4].from Instance 'nothing' not found", "p.splits[5].from 'd' is not a splitter uuid"}},
        {R"({"others":[{"source":"ghost","sourceIO":{"type":"OUTPUT","name":"value"},
                         "destination":"d","destinationIO":{"type":"INPUT","name":"value"}}]})",
         {"p.others[0].source Instance with UUID 'ghost' not found"}},
    };
    for (const auto& c : cases) {
        errors.clear();
        SystemDocumentHelpers::parseSystemViewLinks(view, object(c.links), &errors, "p");
        EXPECT_EQ(messages(errors), c.messages) << c.links;
        // A bad entry must not leave a half-made link behind. This also keeps the cases
        // independent and makes the count of 3 below exact.
        EXPECT_TRUE(view->links().isEmpty()) << c.links;
    }

    // A mapping whose input name holds a tab is read with the tab removed; splits in both forms.
    errors.clear();
    // The raw string passes the two characters \t on to the JSON parser, which makes them a tab.
    // Without its tab, "val\tue" is "value", an input that Display has.
    SystemDocumentHelpers::parseSystemViewLinks(view, object(R"({
        "mappings":[{"from":"display","fromInput":"val\tue","to":"sensor","toOutput":"value"}],
        "splits":[{"from":"split-1","to":"sensor","toOutput":"value"},
                  {"from":"display","fromInput":"value","to":"split-1"}]})"), &errors, "p");
    EXPECT_EQ(messages(errors), QStringList()) << lines(messages(errors));
    // One mapping and two splits, one split for each side of the splitter.
    ASSERT_EQ(view->links().size(), 3);
    EXPECT_EQ(view->mappings().size(), 1);
    EXPECT_EQ(view->splits().size(), 2);
    // The written mapping must hold the cleaned name, not the one that was read.
    const QJsonObject written = SystemView::exportLinksToJson(view->links());
    EXPECT_EQ(written.value("mappings").toArray().first().toObject().value("fromInput"), "value");

    // The instance-list form finds agents among the given instances only and returns every link.
    SystemViewClassInstance* fresh = view->createInstanceFromClass(&document, document.library()->getClassWithUUID("cl-s"),
                                                                   false, "fresh", false, QString());
    // Mappings and splits look for an agent by its name, so both the name and the flag have to be
    // set before the links are read.
    fresh->setname("newcomer");
    fresh->setisAgent(true);
    view->addInstance(fresh);
    errors.clear();
    // Only "fresh" is in the list. "display" is an agent of the view but not of the list, so the
    // mapping fails, while "split-1" is found although it is not listed either: splitters are
    // looked up in the view.
    const QList<SystemViewLink*> created = SystemDocumentHelpers::parseSystemViewLinks(
        {fresh}, view, object(R"({"mappings":[{"from":"display","fromInput":"value","to":"newcomer","toOutput":"value"}],
                                 "splits":[{"from":"split-1","to":"newcomer","toOutput":"value"}]})"),
        &errors, "p");
    EXPECT_EQ(messages(errors), QStringList({"p.mappings[0].from Instance 'display' not found"}));
    // Only the link made by this call is returned, not the three that the view already had.
    ASSERT_EQ(created.size(), 1); // splits are returned as well
    EXPECT_EQ(created.first()->type(), SystemViewLinkType::SPLIT);
}

// Hostile views: nothing crashes, problems are reported, the rest of the document is read.
TEST_F(SystemViewsTest, HostileViews)
{
    const struct {
        const char* views;
        // Others may be reported too, so the list is not compared as a whole. In the case of the
        // wrong types, a number for "from" counts as not defined.
        QStringList expected; // messages that must be among the reported ones
    } cases[] = {
        // A link to an instance that does not exist, and a mapping naming no agent.
        {R"([{"name":"V","children":[{"uuid":"a","class":"cl-s","name":"a","agent":{}}],
              "links":{"mappings":[{"from":"ghost","fromInput":"value","to":"a","toOutput":"value"}],
                       "others":[{"source":"a","sourceIO":{"type":"OUTPUT","name":"value"},
                                  "destination":"ghost","destinationIO":{"type":"INPUT","name":"value"}}]}}])",
         {"systemViews[0].links.mappings[0].from Instance 'ghost' not found",
          "systemViews[0].links.others[0].destination Instance with UUID 'ghost' not found"}},
        // Duplicated uuids: the first instance keeps it, the others get uuids of their own; a link
        // naming the uuid reaches the first one.
        {R"([{"name":"V","children":[{"uuid":"a","class":"cl-s","name":"x"},{"uuid":"a","class":"cl-d","name":"y"},
              {"uuid":"a","class":"cl-d","name":"z","children":[{"uuid":"a","class":"cl-s","name":"w"}]},
              {"uuid":"b","class":"cl-d","name":"v"}],
              "links":{"others":[{"source":"a","sourceIO":{"type":"OUTPUT","name":"value"},
                                 "destination":"b","destinationIO":{"type":"INPUT","name":"value"}}]}}])",
         {}},
        // Wrong types everywhere.
        {R"([{"name":5,"children":[{"uuid":"a","class":"cl-s","name":[],"x":"far","width":-1e300,"height":1e300,
              "childrenViewport":{"width":"w","height":0},"agent":{"instances":[{"ip":1,"commandLine":{}}]},
              "children":"none"}],"links":{"mappings":[{"from":1,"to":2}],"splits":[{"from":"a","to":"a","fromInput":1}]}}])",
         {"systemViews[0].name must be a string", "systemViews[0].children[0].children must be an array",
          "systemViews[0].links.mappings[0].from is not defined or empty"}},
        // Unknown classes and tools, instances without kind.
        {R"([{"name":"V","children":[{"uuid":"a","class":"nope"},{"uuid":"b","tool":"nope"},{"uuid":"c"},{}]}])",
         {"systemViews[0].children[0].class class with UUID 'nope' does not exist",
          "systemViews[0].children[1].tool No plugin available to handle tool 'nope'",
          "systemViews[0].children[2] - unsupported instance type. 'class' or 'tool' must be defined",
          "systemViews[0].children[3].uuid is not defined. An instance must have an UUID"}},
    };
    for (const auto& c : cases) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        Loaded loaded = load(documentWithViews(c.views));
        // However bad a view is, the document itself must still be read.
        ASSERT_TRUE(loaded.document) << c.views;
        for (const QString& message : c.expected)
            EXPECT_TRUE(loaded.errors.contains(message)) << message.toStdString() << "\n" << lines(loaded.errors);
        // Whatever was read is written and read again without new problems.
        QJsonObject again = documentWithViews("[]");
        // Only the views are replaced; the library stays, so their classes are still known. What
        // the first reading repaired must now be valid: a uuid that was doubled, for example, must
        // not clash again.
        again.insert("systemViews", views(loaded.document.get()));
        Loaded second = load(again);
        EXPECT_EQ(second.errors, QStringList()) << lines(second.errors);
    }

    // Duplicated uuids: every instance is kept, each with a uuid of its own, with a warning for
    // each new uuid and no problem in the document's list.
    WarningCapture warnings;
    // Index 1 is the case of the duplicated uuids and has to follow when cases are moved.
    Loaded duplicated = load(documentWithViews(cases[1].views));
    const QStringList renamed = warnings.take().filter(QRegularExpression(
        "^Instance with UUID \"a\" already exist in SystemView \"[^\"]+\" . New UUID is \"[^\"]+\"$"));
    // Four instances bear the uuid "a": x, y, z and w, the last one inside z. The first keeps it,
    // so three are renamed, which shows that uuids are unique over the whole view and not just
    // within one group.
    EXPECT_EQ(renamed.size(), 3) << renamed.join('\n').toStdString();
    EXPECT_EQ(duplicated.errors, QStringList());
    const QStringList kept = uuids(views(duplicated.document.get()).first().toObject().value("children").toArray());
    // The four instances above and "b", written with five different uuids.
    EXPECT_EQ(kept.size(), 5);
    EXPECT_EQ(QSet<QString>(kept.cbegin(), kept.cend()).size(), 5);
    // The message ends with the new uuid in quotes. Split at the quotes, the last section is the
    // empty text after the final one, so the section before it is the uuid.
    for (const QString& message : renamed)
        EXPECT_TRUE(kept.contains(message.section('"', -2, -2))) << message.toStdString();
    SystemView* view = duplicated.document->systemViews().first();
    // The index by uuid must still lead to the first instance, and the link below that names "a"
    // starts there.
    EXPECT_EQ(view->getInstanceByUuid("a")->name(), "x");
    ASSERT_EQ(view->links().size(), 1);
    EXPECT_EQ(view->links().first()->source()->name(), "x");
    // Renaming must keep the index in step: an instance found under its old uuid, or not at all,
    // would fail here.
    for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
        EXPECT_EQ(view->getInstanceByUuid(instance->uuid()), instance);
}

// A deep tree of groups is read and written without running out of stack.
TEST_F(SystemViewsTest, DeeplyNestedGroups)
{
    QJsonObject inner{{"uuid", "leaf"}, {"class", "cl-s"}, {"name", "leaf"}};
    // Built from the inside out: g0 holds the leaf and g199 ends up outermost. All groups are
    // named "g", which is allowed because only agents need names of their own; the uuids differ.
    for (int depth = 0; depth < 200; ++depth)
        inner = QJsonObject{{"uuid", QStringLiteral("g%1").arg(depth)}, {"class", "cl-d"}, {"name", "g"},
                            {"children", QJsonArray{inner}}};
    QJsonObject view{{"name", "Deep"}, {"children", QJsonArray{inner}}};
    Loaded loaded = load(documentWithViews("[]"));
    QJsonObject json = documentWithViews("[]");
    json.insert("systemViews", QJsonArray{view});
    loaded = load(json);
    ASSERT_TRUE(loaded.document);
    // The leaf sits below 200 groups and is still found by its uuid directly from the view.
    EXPECT_TRUE(loaded.document->systemViews().first()->getInstanceByUuid("leaf"));
    // The 200 groups and the leaf, so no level was cut off in reading or in writing.
    EXPECT_EQ(uuids(views(loaded.document.get()).first().toObject().value("children").toArray()).size(), 201);
}
