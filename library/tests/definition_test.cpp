// Definitions: IO creation and removal, limits of texts, clearing and saving.
#include "omb_test_support.h"

#include <string>

namespace {

// Fixture for the definition API, working on the agent that its base provides under the name
// "tester".
class Definitions : public OneAgent {
protected:
    std::string json() { return definition_json(); }
};

// Compares the whole text, so indentation and the blank line inside empty lists count too. The
// class starts as a copy of the agent's name, while unset fields such as package and version are
// left out instead of being written empty.
TEST_F(Definitions, NewAgentHasOnlyItsNameAndClass)
{
    EXPECT_EQ(json(), "{\n"
                      "    \"definition\": {\n"
                      "        \"name\": \"tester\",\n"
                      "        \"class\": \"tester\",\n"
                      "        \"inputs\": [\n\n        ],\n"
                      "        \"outputs\": [\n\n        ],\n"
                      "        \"attributes\": [\n\n        ],\n"
                      "        \"services\": [\n\n        ]\n"
                      "    }\n"
                      "}\n");
    EXPECT_EQ(ombagent_definition_package(agent), nullptr);
    EXPECT_EQ(ombagent_family(agent), nullptr);
}

// The cases run in order on one agent and build on each other: "duplicate" fails only because
// "spaces and dots" created the same name just before.
TEST_F(Definitions, IoCreation)
{
    struct Case {
        const char *label;
        std::string name;
        // Kept as an int so that values outside the enumeration, 7 and -1, can be listed; they are
        // cast at the call.
        int value_type;
        omb_result_t expected;
        // Null demands that no ERROR text is logged. This also holds for the name of 1025
        // characters, which is refused although 1024 is accepted.
        const char *log;
    } cases[] = {
        {"longest name", std::string(1024, 'i'), OMB_INTEGER_T, OMB_SUCCESS, nullptr},
        {"name too long", std::string(1025, 'i'), OMB_INTEGER_T, OMB_FAILURE, nullptr},
        {"tab", "a\tb", OMB_INTEGER_T, OMB_FAILURE, "contains invalid characters"},
        {"unknown type", "u", OMB_UNKNOWN_T, OMB_SUCCESS, "u has an invalid value type 0"},
        {"type 7", "seven", 7, OMB_FAILURE, "invalid value type 7"},
        {"type -1", "minus", -1, OMB_FAILURE, "invalid value type -1"},
        {"spaces and dots", "a b.c", OMB_STRING_T, OMB_SUCCESS, nullptr},
        {"duplicate", "a b.c", OMB_DOUBLE_T, OMB_FAILURE,
         "a b.c already exists and cannot be overwritten"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ConsoleCapture capture;
        EXPECT_EQ(ombagent_input_create(agent, c.name.c_str(), (omb_io_value_type_t)c.value_type,
                                        nullptr, 0),
                  c.expected);
        std::string text = capture.all();
        if (c.log)
            EXPECT_NE(text.find(c.log), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    }
    // An output may share an input's name.
    EXPECT_EQ(ombagent_output_create(agent, "a b.c", OMB_DOUBLE_T, nullptr, 0), OMB_SUCCESS);
    double initial = 2.5;
    EXPECT_EQ(ombagent_attribute_create(agent, "gain", OMB_DOUBLE_T, &initial, sizeof(initial)),
              OMB_SUCCESS);
    omb_io_t *gain = model_find_io_by_name(agent, "gain", OMB_ATTRIBUTE_T);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->value.d, 2.5);
    // Of the eight attempts three inputs remain: the name of 1024 characters, "u" and "a b.c". The
    // output and the attribute are kept in lists of their own.
    EXPECT_EQ(zlist_size(agent->definition->inputs_names), 3u);
    EXPECT_TRUE(agent->network_need_to_send_definition_update);
}

TEST_F(Definitions, IoRemoval)
{
    // The size of 5 covers the four letters and the terminating zero.
    ASSERT_EQ(ombagent_input_create(agent, "x", OMB_STRING_T, (void *)"text", 5), OMB_SUCCESS);
    ASSERT_EQ(ombagent_input_create(agent, "y", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS);
    {
        ConsoleCapture capture;
        EXPECT_EQ(ombagent_input_remove(agent, "missing"), OMB_FAILURE);
        // "x" exists, but as an input; removal looks only among IOs of the requested kind.
        EXPECT_EQ(ombagent_output_remove(agent, "x"), OMB_FAILURE);
        std::string text = capture.all();
        EXPECT_NE(text.find("The input missing could not be found"), std::string::npos);
        EXPECT_NE(text.find("The output x could not be found"), std::string::npos);
    }
    EXPECT_EQ(ombagent_input_remove(agent, "x"), OMB_SUCCESS);
    EXPECT_EQ(zlist_size(agent->definition->inputs_names), 1u);
    // The ordered list of names must shrink together with the table, and the survivor must be the
    // right one.
    EXPECT_STREQ(static_cast<char *>(zlist_first(agent->definition->inputs_names)), "y");
    EXPECT_EQ(json().find("\"x\""), std::string::npos);
    // A removed name is free again, even for another value type, which would fail as a duplicate
    // if anything of the old input were left.
    EXPECT_EQ(ombagent_input_create(agent, "x", OMB_BOOL_T, nullptr, 0), OMB_SUCCESS);
}

// Values that are too long or malformed are refused as a whole, never cut short, and the field
// keeps what it held before.
TEST_F(Definitions, DescriptiveFieldLimits)
{
    ConsoleCapture quiet(OMB_LOG_FATAL);
    ombagent_set_family(agent, std::string(64, 'f').c_str());
    // One character over the limit of 64. The letter differs from the accepted value, so the check
    // below can tell a refusal from a truncated overwrite.
    ombagent_set_family(agent, std::string(65, 'g').c_str());
    char *family = ombagent_family(agent);
    EXPECT_EQ(std::string(family), std::string(64, 'f'));
    free(family);

    ombagent_definition_set_version(agent, "bad\nversion");
    EXPECT_EQ(ombagent_definition_version(agent), nullptr);

    std::string description(100000, 'd');
    // Unlike the version, a description may contain a line break, and 100000 characters are stored
    // unchanged.
    description[10] = '\n';
    ombagent_definition_set_description(agent, description.c_str());
    char *kept = ombagent_definition_description(agent);
    EXPECT_EQ(std::string(kept), description);
    free(kept);

    // Refused for its length, so the package is still unset and the getter returns null.
    ombagent_definition_set_package(agent, std::string(4097, 'p').c_str());
    EXPECT_EQ(ombagent_definition_package(agent), nullptr);
    ombagent_definition_set_package(agent, "pkg/sub");
    char *package = ombagent_definition_package(agent);
    EXPECT_STREQ(package, "pkg/sub");
    free(package);
}

TEST_F(Definitions, ClearKeepsTheName)
{
    ombagent_definition_set_class(agent, "K");
    ombagent_definition_set_version(agent, "1");
    ombagent_output_create(agent, "o", OMB_INTEGER_T, nullptr, 0);
    ombagent_clear_definition(agent);
    char *name = ombagent_name(agent);
    EXPECT_STREQ(name, "tester");
    free(name);
    // Clearing does not bring back the initial state: a new agent has its name as class, but after
    // a clear the class is null.
    EXPECT_EQ(ombagent_definition_class(agent), nullptr);
    EXPECT_EQ(ombagent_definition_version(agent), nullptr);
    EXPECT_EQ(zhash_size(agent->definition->outputs_table), 0u);
}

// Saving reports its problems through the log only, so each failure is recognised by its message.
TEST_F(Definitions, Saving)
{
    TemporaryHome home;
    {
        ConsoleCapture capture;
        ombagent_definition_save(agent);
        EXPECT_NE(capture.all().find("no path configured to save definition"), std::string::npos);
    }
    std::string path = home.path() + "/def.json";
    ombagent_definition_set_path(agent, path.c_str());
    // The output is added after the path is set, so the file has to reflect the definition at the
    // time of saving.
    ombagent_output_create(agent, "o", OMB_INTEGER_T, nullptr, 0);
    ombagent_definition_save(agent);
    EXPECT_EQ(read_file(path), json());

    // Opening a file for writing does not create the directories above it, so this path cannot be
    // opened.
    ombagent_definition_set_path(agent, (home.path() + "/missing/def.json").c_str());
    ConsoleCapture capture;
    ombagent_definition_save(agent);
    EXPECT_NE(capture.all().find("Could not open"), std::string::npos);
}

// Removing an input of the default agent must also drop the observer entry registered under that
// name, or the entry would outlive the input it refers to.
TEST_F(Definitions, DefaultAgentRemovalDropsItsIoObserverWrappers)
{
    ASSERT_EQ(omb_input_create("in", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS);
    // The wrapper is built by hand instead of through an observe call. calloc leaves the fields
    // that are not set here at zero, and after the insertion the test no longer frees it.
    auto *w = static_cast<observed_io_wrapper *>(calloc(1, sizeof(observed_io_wrapper)));
    w->name = strdup("in");
    w->callbacks = zlist_new();
    zhash_insert(core_context->observed_inputs, "in", w);
    // A removal that finds no input must leave the observers of other inputs alone.
    EXPECT_EQ(omb_input_remove("nothing"), OMB_FAILURE);
    EXPECT_EQ(zhash_size(core_context->observed_inputs), 1u);
    EXPECT_EQ(omb_input_remove("in"), OMB_SUCCESS);
    EXPECT_EQ(zhash_size(core_context->observed_inputs), 0u);
}

} // namespace

namespace {

// While the process is on the network, package and class are frozen; the rest still changes.
TEST_F(Definitions, PackageAndClassRefusedWhileStarted)
{
    ombagent_definition_set_package(agent, "before");
    ombagent_activate(agent);
    int fake_node = 0;
    // A non-null node is what makes the process look started. The address of a local int is enough
    // for the setters called below, and no real network is needed.
    core_context->node = &fake_node;
    {
        ConsoleCapture capture;
        ombagent_definition_set_package(agent, "after");
        ombagent_definition_set_class(agent, "Other");
        std::string text = capture.all();
        EXPECT_NE(text.find("Agent is started and cannot change its package"), std::string::npos);
        EXPECT_NE(text.find("Agent is started and cannot change its class"), std::string::npos);
    }
    ombagent_set_family(agent, "fam");
    ombagent_definition_set_version(agent, "9");
    // Reset before the test ends, because the pointer refers to a local variable and the tear-down
    // must not take it for a real node.
    core_context->node = nullptr;
    char *package = ombagent_definition_package(agent);
    char *klass = ombagent_definition_class(agent);
    char *family = ombagent_family(agent);
    EXPECT_STREQ(package, "before");
    // The class still has the value it was given at creation, since no class was set before the
    // start.
    EXPECT_STREQ(klass, "tester");
    EXPECT_STREQ(family, "fam");
    free(package);
    free(klass);
    free(family);
}

} // namespace
