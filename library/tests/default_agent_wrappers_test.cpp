// The default agent's callbacks without the agent argument, the wrappers kept for them, and the
// deprecated "parameter" names.
#include "omb_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Adds nothing to FreshContext and only gives these tests their own suite name. Tests that need
// the default agent up front create it themselves or rely on the call they exercise, whereas
// DefaultAgentIoObservers creates it in SetUp.
class DefaultAgentWrappers : public FreshContext {};

// Text log that the callbacks below reach through their void *data argument. The callbacks are
// captureless lambdas, since only those convert to plain C function pointers, so a local can be
// reached in no other way.
struct Calls {
    std::vector<std::string> seen;
};

TEST_F(DefaultAgentWrappers, MuteObserverGetsTheStateAndItsData)
{
    Calls calls;
    omb_observe_mute(
        [](bool muted, void *data) {
            static_cast<Calls *>(data)->seen.push_back(muted ? "muted" : "unmuted");
        },
        &calls);
    // One registration must leave exactly one wrapper in the context's list. The assertion is
    // fatal because the calls that follow mean little if the observer was never recorded.
    ASSERT_EQ(zlist_size(core_context->mute_cb_wrappers), 1u);
    // The state is changed once through the default agent's function and once through the
    // agent-level one. Both routes must reach the same observer, in this order.
    omb_agent_mute();
    ombagent_unmute(core_agent);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"muted", "unmuted"}));
}

TEST_F(DefaultAgentWrappers, AgentEventObserverGetsTheEventWithoutTheAgent)
{
    Calls calls;
    omb_observe_agent_events(
        [](omb_agent_event_t event, const char *uuid, const char *name, const void *, void *data) {
            // Each event becomes one string made of its numeric value, the agent's name and
            // whether a uuid was passed. Only the presence of the uuid is kept, so the expected
            // text does not depend on its value.
            static_cast<Calls *>(data)->seen.push_back(std::to_string(event) + " " + name + " " +
                                                       (uuid ? "uuid" : "none"));
        },
        &calls);
    // Creating the agent and then deactivating it must give exactly three events in all. The
    // expected strings pin the numeric values of the event enum, so renumbering it breaks this
    // test.
    ombagent_t *other = ombagent_new("other", true);
    ombagent_deactivate(other);
    EXPECT_EQ(calls.seen,
              (std::vector<std::string>{"3 other uuid", "5 other uuid", "6 other uuid"}));
}

TEST_F(DefaultAgentWrappers, ConstraintsEnforcementSwitch)
{
    omb_constraints_enforce(true);
    // The test has not created a default agent itself, and the flag is read through core_agent, so
    // a null pointer has to stop the test here.
    ASSERT_NE(core_agent, nullptr);
    EXPECT_TRUE(core_agent->enforce_constraints);
    omb_constraints_enforce(false);
    EXPECT_FALSE(core_agent->enforce_constraints);
}

// ---- IO observers ----------------------------------------------------------------------------

struct IoCall {
    omb_io_type_t type;
    std::string name;
    omb_io_value_type_t value_type;
    // Holds the raw bytes of the value, not printable text.
    std::string value;
    // Kept as an address and never dereferenced. It tells which registration made the call.
    void *data;
    // Compares every member, the data address included, which lets a whole vector of calls be
    // checked with one EXPECT_EQ.
    bool operator==(const IoCall &) const = default;
};
// Shared log of the recording observers. It is global because their data argument is itself
// something to record, so it cannot carry a pointer to the log. It outlives each test and must be
// cleared before a test counts on its contents.
std::vector<IoCall> g_io_calls;

void record_io(omb_io_type_t type, const char *name, omb_io_value_type_t value_type, void *value,
               size_t size, void *data)
{
    // Copies size bytes, so the entry does not depend on the value pointer after the callback
    // returns. Passing the length explicitly also keeps zero bytes, which a small integer
    // contains.
    g_io_calls.push_back(
        {type, name, value_type, std::string(static_cast<char *>(value), size), data});
}

// Checks the agent and then drops it, so that entries from agent observers and default agent
// observers have the same form and can be compared in one list.
void record_agent_io(ombagent_t *agent, omb_io_type_t type, const char *name,
                     omb_io_value_type_t value_type, void *value, size_t size, void *data)
{
    EXPECT_EQ(agent, core_agent);
    record_io(type, name, value_type, value, size, data);
}

// What the tests need of one IO kind.
struct IoKind {
    // Used only to label failures through SCOPED_TRACE.
    const char *word;
    omb_io_type_t type;
    // The functions differ in scope: create, agent_observe and write take an agent, while observe
    // and remove work on the default agent without naming it. Tests using this table therefore
    // pass core_agent to the first group.
    omb_result_t (*create)(ombagent_t *, const char *, omb_io_value_type_t, void *, size_t);
    void (*observe)(const char *, omb_io_fn, void *);
    void (*agent_observe)(ombagent_t *, const char *, ombagent_io_fn, void *);
    omb_result_t (*remove)(const char *);
    omb_result_t (*write)(ombagent_t *, const char *, int);
    // A function and not a stored pointer, because the table is initialised before any test runs.
    // The lambda reads core_context at the time of the call and so finds the table in use then.
    zhash_t *(*wrappers)();
};

// One row per IO kind. A row added here is run through the argument, removal and clearing tests
// below, while the invalid name and reentrancy tests use inputs only.
const IoKind kIoKinds[] = {
    {"input", OMB_INPUT_T, ombagent_input_create, omb_observe_input, ombagent_observe_input,
     omb_input_remove, ombagent_input_set_int, [] { return core_context->observed_inputs; }},
    {"output", OMB_OUTPUT_T, ombagent_output_create, omb_observe_output, ombagent_observe_output,
     omb_output_remove, ombagent_output_set_int, [] { return core_context->observed_outputs; }},
    {"attribute", OMB_ATTRIBUTE_T, ombagent_attribute_create, omb_observe_attribute,
     ombagent_observe_attribute, omb_attribute_remove, ombagent_attribute_set_int,
     [] { return core_context->observed_attributes; }},
};

class DefaultAgentIoObservers : public FreshContext {
  protected:
    // The base set-up runs first and the default agent is created last, because the tests hand
    // core_agent straight to agent-level functions. The log is emptied since it may still hold
    // calls from an earlier test.
    void SetUp() override
    {
        FreshContext::SetUp();
        g_io_calls.clear();
        core_init_agent();
    }
};

TEST_F(DefaultAgentIoObservers, SameArgumentsAsAnAgentObserverWithoutTheAgent)
{
    // Only the addresses of these two matter, as tags for who registered. Their values are never
    // read.
    int mine = 0, theirs = 0;
    for (const IoKind &k : kIoKinds) {
        SCOPED_TRACE(k.word);
        // The expected list below is exact, so calls from the previous kind must not remain.
        g_io_calls.clear();
        // The name "x" is reused for every kind without removing the earlier ones, so this also
        // needs inputs, outputs and attributes to keep their names apart.
        ASSERT_EQ(k.create(core_agent, "x", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS);
        k.observe("x", record_io, &mine);
        k.agent_observe(core_agent, "x", record_agent_io, &theirs);
        k.observe("x", record_io, &mine); // once per registration, in registration order
        ASSERT_EQ(k.write(core_agent, "x", 42), OMB_SUCCESS);
        const int value = 42;
        // The observer receives the integer in its native memory form. With a four-byte
        // little-endian int, 42 is the bytes 2a 00 00 00, and all four must match.
        const std::string bytes(reinterpret_cast<const char *>(&value), sizeof value);
        EXPECT_EQ(g_io_calls, (std::vector<IoCall>{{k.type, "x", OMB_INTEGER_T, bytes, &mine},
                                                   {k.type, "x", OMB_INTEGER_T, bytes, &theirs},
                                                   {k.type, "x", OMB_INTEGER_T, bytes, &mine}}));
        // Wrappers are stored per IO name, each with a list of callbacks. Three observers were
        // called, but the list holds two, because the one registered directly on the agent needs
        // no wrapper.
        auto *wrapper = static_cast<observed_io_wrapper *>(zhash_lookup(k.wrappers(), "x"));
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(zlist_size(wrapper->callbacks), 2u);
    }
}

// A failed removal keeps the wrappers of the name; a successful one drops them, so that an IO
// created again under that name starts without the earlier observers.
TEST_F(DefaultAgentIoObservers, RemovalDropsTheWrappersOfWhatItRemoved)
{
    for (const IoKind &k : kIoKinds) {
        SCOPED_TRACE(k.word);
        g_io_calls.clear();
        k.create(core_agent, "x", OMB_INTEGER_T, nullptr, 0);
        k.observe("x", record_io, nullptr);
        k.observe("ghost", record_io, nullptr); // no such IO yet: the wrapper stays anyway
        // The failing removal runs while both names have wrappers, so the next line can show that
        // a failure leaves the entry in place.
        EXPECT_EQ(k.remove("ghost"), OMB_FAILURE);
        EXPECT_NE(zhash_lookup(k.wrappers(), "ghost"), nullptr);
        EXPECT_EQ(k.remove("x"), OMB_SUCCESS);
        EXPECT_EQ(zhash_lookup(k.wrappers(), "x"), nullptr);
        // Creating "x" again succeeds only if the removal freed the name. No value has been
        // written so far in this pass, so the log is still empty.
        EXPECT_EQ(k.create(core_agent, "x", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS);
        // This is the only write in the pass. If the old observer were still attached to the name,
        // it would add an entry and the check below would fail.
        k.write(core_agent, "x", 1);
        EXPECT_TRUE(g_io_calls.empty());
    }
}

TEST_F(DefaultAgentIoObservers, ClearingTheDefinitionDropsEveryWrapper)
{
    // All three kinds are set up before the single clear, so that one call has to empty all three
    // wrapper tables.
    for (const IoKind &k : kIoKinds) {
        k.create(core_agent, "x", OMB_INTEGER_T, nullptr, 0);
        k.observe("x", record_io, nullptr);
    }
    omb_clear_definition();
    for (const IoKind &k : kIoKinds) {
        SCOPED_TRACE(k.word);
        EXPECT_EQ(zhash_size(k.wrappers()), 0u);
        // Success here shows that the former "x" is gone from the definition as well as from the
        // wrapper table.
        EXPECT_EQ(k.create(core_agent, "x", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS);
        k.write(core_agent, "x", 1);
    }
    // The log was emptied in SetUp and the only writes came after the clear, so any entry would
    // come from an observer that survived it.
    EXPECT_TRUE(g_io_calls.empty());
}

TEST_F(DefaultAgentIoObservers, InvalidNamesAreRefused)
{
    // One character over the limit, the shortest name that is too long.
    const std::string too_long(OMB_MAX_IO_NAME_LENGTH + 1, 'n');
    for (const std::string &name : {std::string("bad\tname"), too_long}) {
        omb_observe_input(name.c_str(), record_io, nullptr);
        // The observe function returns nothing, so a refusal shows only in the table. Its total
        // size is checked rather than a lookup, which would miss an entry stored under an altered
        // or shortened name.
        EXPECT_EQ(zhash_size(core_context->observed_inputs), 0u);
    }
}

// An observer may write, remove and create IOs: a later observer of the same write whose
// wrapper went with the removed input is not called, and nothing dangles.
TEST_F(DefaultAgentIoObservers, ObserversThatWriteRemoveAndRecreate)
{
    ombagent_input_create(core_agent, "x", OMB_INTEGER_T, nullptr, 0);
    ombagent_input_create(core_agent, "y", OMB_INTEGER_T, nullptr, 0);
    omb_observe_input("y", record_io, nullptr);
    // This observer is registered first and so runs before the late one. It changes the inputs
    // while the write to "x" is still being delivered.
    omb_observe_input(
        "x",
        [](omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t, void *) {
            omb_input_set_int("y", 5); // reaches y's observer at once
            // Removes the input whose observers are being called, and with it the wrapper holding
            // both this callback and the late one. The delivery loop must cope with its own list
            // going away.
            omb_input_remove("x");
            // The new input has the same name, so code that looked "x" up again by name would find
            // this one. It must not inherit the remaining observer.
            omb_input_create("x", OMB_INTEGER_T, nullptr, 0);
        },
        nullptr);
    int late = 0;
    omb_observe_input(
        "x",
        [](omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t, void *data) {
            ++*static_cast<int *>(data);
        },
        &late);
    // The write reports success even though the input it addressed was removed during delivery.
    EXPECT_EQ(omb_input_set_int("x", 1), OMB_SUCCESS);
    EXPECT_EQ(late, 0);
    // The single entry is the nested write to "y", since the observers of "x" do not use the log.
    ASSERT_EQ(g_io_calls.size(), 1u);
    EXPECT_EQ(g_io_calls[0].name, "y");
    // Had the first observer survived, this write would set "y" again and the log would grow to 2.
    // Both counters staying as they were shows that neither observer is attached.
    EXPECT_EQ(omb_input_set_int("x", 2), OMB_SUCCESS); // the new x has no observers
    EXPECT_EQ(late, 0);
    EXPECT_EQ(g_io_calls.size(), 1u);
}

// One deprecated name: how to call it, the replacement it names and what must be seen after.
struct Alias {
    // The text expected in the warning, also used as the trace label.
    const char *name;
    const char *replacement;
    // Makes the deprecated call while console output is captured. It is a std::function because
    // many entries capture an agent, which a plain function pointer could not do.
    std::function<void()> call;
    // Runs after the captured output has been read and inspects the result through the current
    // names. It is empty where the call's own return value is all there is to verify.
    std::function<void()> check;
};

// Any agent's observer, recorded as the default agent's are.
void record_agent_io_any(ombagent_t *, omb_io_type_t type, const char *name,
                         omb_io_value_type_t value_type, void *value, size_t size, void *data)
{
    // Unlike record_agent_io, this does not compare the agent with core_agent, because the agent
    // observed through it is a different one.
    record_io(type, name, value_type, value, size, data);
}

// Every deprecated name, with the attributes "b", "i", "d", "s" and "raw" present on the default
// agent and on `agent`.
std::vector<Alias> aliases(ombagent_t *agent)
{
    // The agent pointer is captured by value and used only when an entry runs, so building the
    // list with a null agent is allowed. Entries starting with omb_ read core_agent when they run,
    // and those starting with ombagent_ use the captured agent.
    return {
        {"omb_parameter_create", "omb_attribute_create",
         [] { EXPECT_EQ(omb_parameter_create("fresh", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS); },
         [] { EXPECT_NE(model_find_io_by_name(core_agent, "fresh", OMB_ATTRIBUTE_T), nullptr); }},
        {"omb_parameter_remove", "omb_attribute_remove",
         [] { EXPECT_EQ(omb_parameter_remove("i"), OMB_SUCCESS); },
         [] { EXPECT_EQ(model_find_io_by_name(core_agent, "i", OMB_ATTRIBUTE_T), nullptr); }},
        {"omb_parameter_type", "omb_attribute_type",
         [] { EXPECT_EQ(omb_parameter_type("d"), OMB_DOUBLE_T); }, [] {}},
        {"omb_parameter_count", "omb_attribute_count", [] { EXPECT_EQ(omb_parameter_count(), 5u); },
         [] {}},
        {"omb_parameter_list", "omb_attribute_list",
         [] {
             size_t n = 0;
             char **list = omb_parameter_list(&n);
             // Five is the number of attributes the test creates beforehand. Changing that set
             // means changing the count and list entries of both families, and the
             // omb_free_iop_list entry.
             EXPECT_EQ(n, 5u);
             omb_free_io_list(list, n);
         },
         [] {}},
        {"omb_parameter_exists", "omb_attribute_exists",
         [] { EXPECT_TRUE(omb_parameter_exists("s")); }, [] {}},
        {"omb_parameter_bool", "omb_attribute_bool",
         [] {
             // The value is set through the current name, so the deprecated function is the only
             // one under test in this entry.
             ombagent_attribute_set_bool(core_agent, "b", true);
             EXPECT_TRUE(omb_parameter_bool("b"));
         },
         [] {}},
        {"omb_parameter_int", "omb_attribute_int",
         [] {
             ombagent_attribute_set_int(core_agent, "i", 12);
             EXPECT_EQ(omb_parameter_int("i"), 12);
         },
         [] {}},
        {"omb_parameter_double", "omb_attribute_double",
         [] {
             ombagent_attribute_set_double(core_agent, "d", 1.5);
             EXPECT_EQ(omb_parameter_double("d"), 1.5);
         },
         [] {}},
        {"omb_parameter_string", "omb_attribute_string",
         [] {
             ombagent_attribute_set_string(core_agent, "s", "w");
             char *text = omb_parameter_string("s");
             EXPECT_STREQ(text, "w");
             // The returned string belongs to the caller and is released with free.
             free(text);
         },
         [] {}},
        {"omb_parameter_data", "omb_attribute_data",
         [] {
             char bytes[2] = {4, 5};
             // Two bytes are stored here and three in the setter's entry, so the size check tells
             // one from the other.
             ombagent_attribute_set_data(core_agent, "raw", bytes, 2);
             void *data = nullptr;
             size_t size = 0;
             EXPECT_EQ(omb_parameter_data("raw", &data, &size), OMB_SUCCESS);
             EXPECT_EQ(size, 2u);
             free(data);
         },
         [] {}},
        {"omb_parameter_set_bool", "omb_attribute_set_bool",
         [] { EXPECT_EQ(omb_parameter_set_bool("b", true), OMB_SUCCESS); },
         [] { EXPECT_TRUE(ombagent_attribute_bool(core_agent, "b")); }},
        {"omb_parameter_set_int", "omb_attribute_set_int",
         [] { EXPECT_EQ(omb_parameter_set_int("i", 8), OMB_SUCCESS); },
         [] { EXPECT_EQ(ombagent_attribute_int(core_agent, "i"), 8); }},
        {"omb_parameter_set_double", "omb_attribute_set_double",
         [] { EXPECT_EQ(omb_parameter_set_double("d", 0.5), OMB_SUCCESS); },
         [] { EXPECT_EQ(ombagent_attribute_double(core_agent, "d"), 0.5); }},
        {"omb_parameter_set_string", "omb_attribute_set_string",
         [] { EXPECT_EQ(omb_parameter_set_string("s", "v"), OMB_SUCCESS); },
         [] {
             char *text = ombagent_attribute_string(core_agent, "s");
             EXPECT_STREQ(text, "v");
             free(text);
         }},
        {"omb_parameter_set_data", "omb_attribute_set_data",
         [] {
             char bytes[3] = {1, 2, 3};
             EXPECT_EQ(omb_parameter_set_data("raw", bytes, 3), OMB_SUCCESS);
         },
         [] {
             void *data = nullptr;
             size_t size = 0;
             ombagent_attribute_data(core_agent, "raw", &data, &size);
             EXPECT_EQ(size, 3u);
             free(data);
         }},
        {"omb_parameter_add_constraint", "omb_attribute_add_constraint",
         [] { EXPECT_EQ(omb_parameter_add_constraint("i", "max 1"), OMB_SUCCESS); },
         [] {
             omb_io_t *io = model_find_io_by_name(core_agent, "i", OMB_ATTRIBUTE_T);
             // A fatal assertion inside a lambda leaves only that lambda, not the test. It
             // protects the dereference on the next line, and the loop then goes on.
             ASSERT_NE(io, nullptr);
             // Only the presence of a constraint is checked. No value is written to see whether
             // the limit applies.
             EXPECT_NE(io->constraint, nullptr);
         }},
        {"omb_parameter_set_description", "omb_attribute_set_description",
         [] { EXPECT_EQ(omb_parameter_set_description("i", "about"), OMB_SUCCESS); },
         [] {
             char *text = ombagent_attribute_description(core_agent, "i");
             EXPECT_STREQ(text, "about");
             free(text);
         }},
        {"omb_parameter_set_detailed_type", "omb_attribute_set_detailed_type",
         [] { EXPECT_EQ(omb_parameter_set_detailed_type("s", "t", "spec"), OMB_SUCCESS); },
         [] {
             omb_io_t *io = model_find_io_by_name(core_agent, "s", OMB_ATTRIBUTE_T);
             ASSERT_NE(io, nullptr);
             EXPECT_STREQ(io->detailed_type, "t");
         }},
        {"omb_clear_parameter", "omb_clear_attribute",
         [] {
             // A nonzero value is stored first. Without it, reading 0 afterwards would not show
             // that anything had been cleared.
             ombagent_attribute_set_int(core_agent, "i", 3);
             omb_clear_parameter("i");
         },
         [] { EXPECT_EQ(ombagent_attribute_int(core_agent, "i"), 0); }},
        {"omb_observe_parameter", "omb_observe_attribute",
         [] {
             omb_observe_parameter("i", record_io, nullptr);
             // The write comes after the registration and must give exactly one log entry, which
             // depends on the log having been emptied just before the entry runs.
             ombagent_attribute_set_int(core_agent, "i", 3);
         },
         [] { EXPECT_EQ(g_io_calls.size(), 1u); }},
        {"omb_free_iop_list", "omb_free_io_list",
         [] {
             size_t n = 0;
             // The list comes from the current name, so that releasing it is the only deprecated
             // call here.
             char **list = omb_attribute_list(&n);
             ASSERT_EQ(n, 5u);
             omb_free_iop_list(list, n);
         },
         [] {}},
        {"ombagent_parameter_create", "ombagent_attribute_create",
         [agent] {
             // The ombagent_ entries repeat the checks above on the captured agent, which shows
             // that the agent argument is passed on and not replaced by the default agent.
             EXPECT_EQ(ombagent_parameter_create(agent, "fresh", OMB_INTEGER_T, nullptr, 0),
                       OMB_SUCCESS);
         },
         [agent] { EXPECT_NE(model_find_io_by_name(agent, "fresh", OMB_ATTRIBUTE_T), nullptr); }},
        {"ombagent_parameter_remove", "ombagent_attribute_remove",
         [agent] { EXPECT_EQ(ombagent_parameter_remove(agent, "i"), OMB_SUCCESS); },
         [agent] { EXPECT_EQ(model_find_io_by_name(agent, "i", OMB_ATTRIBUTE_T), nullptr); }},
        {"ombagent_parameter_type", "ombagent_attribute_type",
         [agent] { EXPECT_EQ(ombagent_parameter_type(agent, "d"), OMB_DOUBLE_T); }, [] {}},
        {"ombagent_parameter_count", "ombagent_attribute_count",
         [agent] { EXPECT_EQ(ombagent_parameter_count(agent), 5u); }, [] {}},
        {"ombagent_parameter_list", "ombagent_attribute_list",
         [agent] {
             size_t n = 0;
             char **list = ombagent_parameter_list(agent, &n);
             EXPECT_EQ(n, 5u);
             omb_free_io_list(list, n);
         },
         [] {}},
        {"ombagent_parameter_exists", "ombagent_attribute_exists",
         [agent] { EXPECT_TRUE(ombagent_parameter_exists(agent, "s")); }, [] {}},
        {"ombagent_parameter_bool", "ombagent_attribute_bool",
         [agent] {
             ombagent_attribute_set_bool(agent, "b", true);
             EXPECT_TRUE(ombagent_parameter_bool(agent, "b"));
         },
         [] {}},
        {"ombagent_parameter_int", "ombagent_attribute_int",
         [agent] {
             ombagent_attribute_set_int(agent, "i", 12);
             EXPECT_EQ(ombagent_parameter_int(agent, "i"), 12);
         },
         [] {}},
        {"ombagent_parameter_double", "ombagent_attribute_double",
         [agent] {
             ombagent_attribute_set_double(agent, "d", 1.5);
             EXPECT_EQ(ombagent_parameter_double(agent, "d"), 1.5);
         },
         [] {}},
        {"ombagent_parameter_string", "ombagent_attribute_string",
         [agent] {
             ombagent_attribute_set_string(agent, "s", "w");
             char *text = ombagent_parameter_string(agent, "s");
             EXPECT_STREQ(text, "w");
             free(text);
         },
         [] {}},
        {"ombagent_parameter_data", "ombagent_attribute_data",
         [agent] {
             char bytes[2] = {4, 5};
             ombagent_attribute_set_data(agent, "raw", bytes, 2);
             void *data = nullptr;
             size_t size = 0;
             EXPECT_EQ(ombagent_parameter_data(agent, "raw", &data, &size), OMB_SUCCESS);
             EXPECT_EQ(size, 2u);
             // As with strings, the data handed back is the caller's to free.
             free(data);
         },
         [] {}},
        {"ombagent_parameter_set_bool", "ombagent_attribute_set_bool",
         [agent] { EXPECT_EQ(ombagent_parameter_set_bool(agent, "b", true), OMB_SUCCESS); },
         [agent] { EXPECT_TRUE(ombagent_attribute_bool(agent, "b")); }},
        {"ombagent_parameter_set_int", "ombagent_attribute_set_int",
         [agent] { EXPECT_EQ(ombagent_parameter_set_int(agent, "i", 8), OMB_SUCCESS); },
         [agent] { EXPECT_EQ(ombagent_attribute_int(agent, "i"), 8); }},
        {"ombagent_parameter_set_double", "ombagent_attribute_set_double",
         [agent] { EXPECT_EQ(ombagent_parameter_set_double(agent, "d", 0.5), OMB_SUCCESS); },
         [agent] { EXPECT_EQ(ombagent_attribute_double(agent, "d"), 0.5); }},
        {"ombagent_parameter_set_string", "ombagent_attribute_set_string",
         [agent] { EXPECT_EQ(ombagent_parameter_set_string(agent, "s", "v"), OMB_SUCCESS); },
         [agent] {
             char *text = ombagent_attribute_string(agent, "s");
             EXPECT_STREQ(text, "v");
             free(text);
         }},
        {"ombagent_parameter_set_data", "ombagent_attribute_set_data",
         [agent] {
             char bytes[3] = {1, 2, 3};
             EXPECT_EQ(ombagent_parameter_set_data(agent, "raw", bytes, 3), OMB_SUCCESS);
         },
         [agent] {
             void *data = nullptr;
             size_t size = 0;
             ombagent_attribute_data(agent, "raw", &data, &size);
             EXPECT_EQ(size, 3u);
             free(data);
         }},
        {"ombagent_parameter_add_constraint", "ombagent_attribute_add_constraint",
         [agent] {
             EXPECT_EQ(ombagent_parameter_add_constraint(agent, "i", "max 1"), OMB_SUCCESS);
         },
         [agent] {
             omb_io_t *io = model_find_io_by_name(agent, "i", OMB_ATTRIBUTE_T);
             ASSERT_NE(io, nullptr);
             EXPECT_NE(io->constraint, nullptr);
         }},
        {"ombagent_parameter_set_description", "ombagent_attribute_set_description",
         [agent] {
             EXPECT_EQ(ombagent_parameter_set_description(agent, "i", "about"), OMB_SUCCESS);
         },
         [agent] {
             char *text = ombagent_attribute_description(agent, "i");
             EXPECT_STREQ(text, "about");
             free(text);
         }},
        {"ombagent_parameter_set_detailed_type", "ombagent_attribute_set_detailed_type",
         [agent] {
             EXPECT_EQ(ombagent_parameter_set_detailed_type(agent, "s", "t", "spec"), OMB_SUCCESS);
         },
         [agent] {
             omb_io_t *io = model_find_io_by_name(agent, "s", OMB_ATTRIBUTE_T);
             ASSERT_NE(io, nullptr);
             // Checks the type name "t" only. The specification text passed with it is not read
             // back.
             EXPECT_STREQ(io->detailed_type, "t");
         }},
        {"ombagent_clear_parameter", "ombagent_clear_attribute",
         [agent] {
             ombagent_attribute_set_int(agent, "i", 3);
             ombagent_clear_parameter(agent, "i");
         },
         [agent] { EXPECT_EQ(ombagent_attribute_int(agent, "i"), 0); }},
        {"ombagent_observe_parameter", "ombagent_observe_attribute",
         [agent] {
             // Needs the recorder that accepts any agent, since this one is not the default agent.
             ombagent_observe_parameter(agent, "i", record_agent_io_any, nullptr);
             ombagent_attribute_set_int(agent, "i", 3);
         },
         [] { EXPECT_EQ(g_io_calls.size(), 1u); }},
        // Failing replacements: the warning is still given once and the failure returned.
        {"omb_parameter_remove", "omb_attribute_remove",
         [] { EXPECT_EQ(omb_parameter_remove("missing"), OMB_FAILURE); }, [] {}},
        {"ombagent_parameter_create", "ombagent_attribute_create",
         [agent] {
             // The tab makes the name invalid, as in the observer test above, so creation has to
             // fail while the warning is still printed.
             EXPECT_EQ(ombagent_parameter_create(agent, "bad\tname", OMB_INTEGER_T, nullptr, 0),
                       OMB_FAILURE);
         },
         [] {}},
    };
}

// Counts the places where part starts in text. The search resumes one character after each match,
// so overlapping matches count too: "aa" occurs twice in "aaa".
size_t count_of(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(DefaultAgentWrappers, DeprecatedNamesWarnOnceAndDoWhatTheirReplacementDoes)
{
    // The list built here with a null agent serves only for its size, and none of its entries is
    // run.
    for (size_t i = 0; i < aliases(nullptr).size(); ++i) {
        // Every entry starts from a new context because entries change the attributes. The first
        // one adds "fresh", for example, and would leave six where the count entry expects five.
        omb_clear_context();
        // Both agents are created after the clear, so that no pointer from the previous pass is
        // used.
        core_init_agent();
        ombagent_t *agent = ombagent_new("pump", true);
        // Both agents get the same five attributes, so the two families of entries can share names
        // and expected counts.
        for (ombagent_t *a : {core_agent, agent}) {
            ombagent_attribute_create(a, "b", OMB_BOOL_T, nullptr, 0);
            ombagent_attribute_create(a, "i", OMB_INTEGER_T, nullptr, 0);
            ombagent_attribute_create(a, "d", OMB_DOUBLE_T, nullptr, 0);
            ombagent_attribute_create(a, "s", OMB_STRING_T, nullptr, 0);
            ombagent_attribute_create(a, "raw", OMB_DATA_T, nullptr, 0);
        }
        // The observer entries expect exactly one call, so anything recorded in an earlier pass
        // has to go.
        g_io_calls.clear();
        // The list is built again so that its lambdas capture the agent of this pass.
        Alias alias = aliases(agent)[i];
        SCOPED_TRACE(alias.name);
        // Capture starts after the set-up, so the text read below begins with the deprecated call.
        ConsoleCapture capture(OMB_LOG_WARN);
        alias.call();
        // Read before the check runs, so that output from the verifying calls is not counted.
        std::string lines = capture.all();
        alias.check();
        // For omb_parameter_int the line reads "no_name;WARNING;omb_parameter_int;this function is
        // deprecated, please use omb_attribute_int instead." The prefix is the same for entries
        // that act on "pump". The semicolons around the name keep one alias from matching another
        // whose name is longer.
        const std::string warning = std::string("no_name;WARNING;") + alias.name +
                                    ";this function is deprecated, please use " +
                                    alias.replacement + " instead.\n";
        // Exactly one match is required, so both a missing warning and a repeated one fail. The
        // captured text is printed on failure to show what was logged instead.
        EXPECT_EQ(count_of(lines, warning), 1u) << lines;
    }
}

} // namespace
