// Agent definitions read from the network.
#include <QPointer>
#include <gtest/gtest.h>

#include "document/system/agentdefinition.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::object;

namespace {
// Gives "name:TYPE" for each IO in list order, so one comparison checks names, types, order and
// the absence of extra entries.
QStringList definitionNames(const QList<IO*>& ios)
{
    QStringList names;
    for (IO* io : ios)
        names.append(io->name() + ":" + IOValueType::instance()->enumToString(io->valueType()));
    return names;
}
} // namespace

TEST(AgentDefinitions, LenientReading)
{
    AgentDefinition definition;
    // Of the inputs, the second "a" is dropped although its type differs, as are the lower-case
    // type, UNKNOWN, the missing type, the empty name and the 7. The JSON escape in "t\tab" is a
    // tab, which cleaning removes to give "tab".
    definition.loadFrom(object(R"({
        "name":"ignored", "family":"Camera", "parameters":[{"name":"p","type":"INTEGER"}],
        "inputs":[{"name":"a","type":"INTEGER"},{"name":"a","type":"DOUBLE"},{"name":"l","type":"integer"},
                  {"name":"u","type":"UNKNOWN"},{"name":"m"},{"name":"","type":"BOOL"},{"name":"\t","type":"BOOL"},
                  {"name":"im","type":"IMPULSION"},{"name":"t\tab","type":"STRING"},7],
        "outputs":[{"name":"a","type":"DATA"},{"name":"\n","type":"DATA"}],
        "attributes":[{"name":"imp","type":"IMPULSION"},{"name":"b","type":"BOOL"},{"name":"\r","type":"BOOL"},
                      {"name":"\f","type":"STRING"}]
    })"));
    EXPECT_EQ(definition.family(), "camera");
    // A name that cleans to nothing is kept empty, each time (no lookup finds it), but for an
    // output: the editor observes the outputs by name.
    EXPECT_EQ(definitionNames(definition.inputs()), QStringList({"a:INTEGER", ":BOOL", "im:IMPULSION", "tab:STRING"}));
    EXPECT_EQ(definitionNames(definition.outputs()), QStringList({"a:DATA"}));
    // An impulsion is accepted as an input but not as an attribute. The two nameless entries both
    // stay, so they do not count as duplicates of each other.
    EXPECT_EQ(definitionNames(definition.attributes()), QStringList({"b:BOOL", ":BOOL", ":STRING"}));
    // Lookups do not clean the name they are given: the IO is found as "tab", not by its spelling
    // in the JSON.
    EXPECT_EQ(definition.getInput("t\tab"), nullptr);
    EXPECT_EQ(definition.getInput("tab")->name(), "tab");
    EXPECT_EQ(definition.getIO(IOType::OUTPUT, "a")->valueType(), IOValueType::DATA);
    EXPECT_EQ(definition.getIO(IOType::INPUT, ""), nullptr);
    // There is an "a" among the inputs and the outputs, but a type value that is neither must not
    // find one.
    EXPECT_EQ(definition.getIO(static_cast<IOType::Value>(4), "a"), nullptr);
    // Entries under "parameters" do not become attributes.
    EXPECT_EQ(definition.getAttribute("p"), nullptr);
}

TEST(AgentDefinitions, ServicesAndReplies)
{
    AgentDefinition definition;
    // In s1 the argument of type "bad" is dropped, which leaves one, and three of the five reply
    // entries survive, the last being the one named by a tab. The second s1 is dropped whole.
    // "s\t2" is kept as "s2" but loses its reply, since cleaning changed its name.
    definition.loadFrom(object(R"({"services":[
        {"name":"s1","description":"d","arguments":[{"name":"x","type":"INTEGER"},{"name":"y","type":"bad"}],
         "replies":[{"name":"r","arguments":[{"name":"z","type":"BOOL"}],"description":"rd"},{"name":"r"},{"name":""},3,
                    {"name":"\t","description":"unnamed"}]},
        {"name":"s1","replies":[{"name":"other"}]},
        {"name":"s\t2","replies":[{"name":"lost"}]},
        {"name":""}, 4,
        {"name":"\n","description":"first","replies":[{"name":"lost"}]},
        {"name":"\r","description":"second"},
        {"name":"s3","replies":[{"name":"r"}]}
    ]})"));
    QStringList names;
    for (Service* service : definition.services())
        names.append(service->name() + ":" + service->description() + ":"
                     + QString::number(service->repliesList().size()));
    // Names that clean to nothing give services without name, none of them indexed nor given replies.
    EXPECT_EQ(names, QStringList({"s1:d:3", "s2::0", ":first:0", ":second:0", "s3::1"}));
    Service* s1 = definition.getService("s1");
    ASSERT_TRUE(s1);
    EXPECT_EQ(s1->argumentsCount(), 1);
    ASSERT_EQ(s1->repliesList().size(), 3);
    EXPECT_EQ(s1->repliesList().at(0)->description(), "rd");
    EXPECT_EQ(s1->repliesList().at(0)->argumentsCount(), 1);
    EXPECT_EQ(s1->repliesList().at(2)->name(), "");
    EXPECT_EQ(s1->repliesList().at(2)->description(), "unnamed");
    EXPECT_EQ(definition.getService("s2")->repliesList().size(), 0);
    // Both s1 and s3 have a reply "r"; the search across services gives the first one of s1.
    EXPECT_EQ(definition.getReply("r"), s1->repliesList().at(0));
    // This reply was declared in the dropped second s1 and must not be merged into the first.
    EXPECT_EQ(definition.getReply("other"), nullptr);
    EXPECT_EQ(definition.getReply(""), nullptr);
    EXPECT_EQ(definition.getService(""), nullptr);
}

TEST(AgentDefinitions, ReloadingReplacesEverything)
{
    AgentDefinition definition;
    definition.loadFrom(object(R"({"family":"a","inputs":[{"name":"i","type":"BOOL"}],"services":[{"name":"s"}]})"));
    // A QPointer turns null when its object is deleted, so the checks below prove that reloading
    // destroys the old objects and does not merely take them off the lists. Pointers from
    // getInput() or getService() must not be kept across a reload.
    QPointer<IO> input = definition.getInput("i");
    QPointer<Service> service = definition.getService("s");
    definition.loadFrom(object(R"({"outputs":[{"name":"o","type":"BOOL"}]})"));
    EXPECT_TRUE(input.isNull());
    EXPECT_TRUE(service.isNull());
    // A key missing from the new JSON resets its value; nothing is carried over from the first
    // load.
    EXPECT_EQ(definition.family(), "");
    EXPECT_EQ(definition.inputs().size(), 0);
    EXPECT_EQ(definition.outputs().size(), 1);
    definition.clear();
    EXPECT_TRUE(definition.outputs().isEmpty());
}
