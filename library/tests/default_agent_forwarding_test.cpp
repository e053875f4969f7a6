// The default agent's forms of the agent API: one row for every omb_ function, its first call
// creating the default agent, and each forwarding form acting on core_agent.
#include "omb_test_support.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the default-agent functions from one table that rows() builds and three tests read in
// different ways. The first compares the names with the exported list, the second runs each probe
// as the first call after the context is cleared, and the third runs each Forward check on a new
// default agent with another active agent beside it. The row lambdas capture nothing, so a check
// first builds the IOs, services or mappings it needs on core_agent. The impulsion counter and the
// list of service calls are globals, so the checks that read them reset them first.
enum class Kind {
    // The one kind whose check is run. A row of this kind without a check fails the forwarding
    // test instead of being passed over.
    Forward, // forwards to the ombagent_ function of the same name
    // Has a probe but a null check: the tests here cover its exported name and the creation of the
    // default agent, not its effect.
    Wrapper, // keeps wrapper records; covered by default_agent_wrappers_test.cpp
    // Treated like Wrapper by the tests here: the name and the first call are covered, the effect
    // is not.
    Alias,   // deprecated name; covered by default_agent_wrappers_test.cpp
    // Has neither probe nor check, so the exported-list test is the only one here that looks at
    // such a row.
    Process, // process-wide, no default agent involved
    // Must be absent from the exported list. Once the function is exported, the table test fails
    // until the row gets an address and another kind.
    Pending, // belongs to the network layer, not in the library yet
};

// One line of the table. Both function members may be empty, and the tests ask for that before
// calling them, because calling an empty std::function throws.
struct Row {
    // Compared letter for letter with the exported list, and shown by SCOPED_TRACE when a check of
    // this row fails.
    const char *name;
    // Taking the address makes the build need both a declaration and a linked definition of the
    // function, so a name that the library lacks stops the test program from being built.
    const void *address; // the function itself; none for pending rows
    Kind kind;
    // Results are ignored, and most names it passes, such as "p", exist nowhere in a new context.
    // The call may therefore fail; what counts is that the default agent exists afterwards.
    std::function<void()> probe; // a harmless call, made first in a fresh context
    // Runs after core_init_agent, so it may use core_agent in its first statement. It returns
    // void, as the ASSERT macros need; an ASSERT that fails inside it ends this check and not the
    // loop over the rows.
    std::function<void()> check; // Forward rows: the effect, seen on core_agent
};

// Gives two initialisers, the name as text and the address: FN(omb_stop) becomes "omb_stop" and
// &omb_stop. Inside IO_KIND_ROWS the name is pasted together before FN is expanded, so the text is
// the full function name. The address must be unambiguous; the row for
// omb_set_command_line_from_args writes out its own cast to choose one signature.
#define FN(f) #f, reinterpret_cast < const void *>(&f)
// The two nulls are the probe and the check, which keeps the row out of both tests that make
// calls.
#define PROCESS(f)                                                                                 \
    Row { FN(f), Kind::Process, nullptr, nullptr }
// Takes the name as a string, not as an identifier, because there is no function whose address
// could be taken.
#define PENDING(name)                                                                              \
    Row { name, nullptr, Kind::Pending, nullptr, nullptr }

std::string take(char *text)
{
    std::string s = text ? text : "<none>";
    free(text);
    return s;
}

// Shared by the string and the file loading checks. Both read back version "3.1", which appears
// nowhere else in this table, so it can only have come from this document.
const std::string kDefinitionDocument =
    R"({"definition": {"name": "loaded", "version": "3.1", "inputs": [{"name": "x", "type": "INTEGER"}]}})";

// The process id keeps test programs that run at the same time off each other's files: process 42
// with leaf "load.json" gets "ruvidevi-default-agent-42-load.json" in the temporary folder. The
// caller removes the file.
std::string temporary_path(const char *leaf)
{
    return (std::filesystem::temp_directory_path() /
            (std::string("ruvidevi-default-agent-") + std::to_string(getpid()) + "-" + leaf))
        .string();
}

// IOs of every value type under the same names in each kind.
void make_ios()
{
    // The three create functions share one signature, so one loop can serve them. Using equal
    // names in each kind is deliberate in effect: an omb_input_ form that reached the output or
    // the attribute "i" would leave the input unchanged, and the check would notice.
    for (auto create : {ombagent_input_create, ombagent_output_create, ombagent_attribute_create}) {
        create(core_agent, "b", OMB_BOOL_T, nullptr, 0);
        create(core_agent, "i", OMB_INTEGER_T, nullptr, 0);
        create(core_agent, "d", OMB_DOUBLE_T, nullptr, 0);
        create(core_agent, "s", OMB_STRING_T, nullptr, 0);
        create(core_agent, "raw", OMB_DATA_T, nullptr, 0);
    }
    // Impulsions are made for inputs and outputs but not for attributes. An attribute therefore
    // has five IOs and the other two kinds have six, which the count and list checks have to allow
    // for.
    ombagent_input_create(core_agent, "imp", OMB_IMPULSION_T, nullptr, 0);
    ombagent_output_create(core_agent, "imp", OMB_IMPULSION_T, nullptr, 0);
}

// Works for each kind, since the read function is passed in. The reader hands over a heap copy
// that is freed here. The string is built from the size and not from a terminator, so a zero byte
// in the middle is kept. EXPECT is used because gtest's ASSERT needs a function that returns void.
std::string data_of(omb_result_t (*read)(ombagent_t *, const char *, void **, size_t *),
                    const char *name)
{
    void *data = nullptr;
    size_t size = 0;
    EXPECT_EQ(read(core_agent, name, &data, &size), OMB_SUCCESS);
    std::string bytes(static_cast<char *>(data), size);
    free(data);
    return bytes;
}

// Copies the names first and then frees the list, so the caller is left with nothing to release.
// The count must be the one returned with the list, as it is used both for the copy and for the
// release.
std::vector<std::string> names_of(char **list, size_t count)
{
    std::vector<std::string> names(list, list + count);
    omb_free_io_list(list, count);
    return names;
}

// An impulsion carries no value that could be read back, so its effect is seen by counting
// observer calls. The check sets this to 0 just before it fires one.
int g_impulsions = 0;
void count_impulsion(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t,
                     void *)
{
    ++g_impulsions;
}

// Has no agent parameter, unlike count_impulsion: observers registered through the omb_ forms
// aren't told the agent. That difference in signature is why those forms can't simply pass the
// callback on and are listed as Wrapper.
void ignore_io(omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t, void *) {}

// Filled by record_service and cleared at the start of the service call check, so calls from an
// earlier row can't be counted.
std::vector<std::string> g_service_calls; // "sender-name sender-uuid" per call
void record_service(ombagent_t *, const char *sender_name, const char *sender_uuid, const char *,
                    omb_service_arg_t *, size_t, const char *, void *)
{
    // Name and uuid are joined in one string so that a single comparison shows who the sender was.
    g_service_calls.push_back(std::string(sender_name) + " " + sender_uuid);
}
// The omb_ form of a service callback, again without the agent parameter, used where a probe
// merely needs something to register.
void ignore_service(const char *, const char *, const char *, omb_service_arg_t *, size_t,
                    const char *, void *)
{
}

// A service "s" on the default agent: argument "a", reply "r" with argument "ra".
void make_service()
{
    // The order matters: the argument and the reply are added to a service that exists, and the
    // reply argument to a reply that exists. The checks below rely on exactly one service, one
    // argument and one reply with one argument.
    ombagent_service_init(core_agent, "s", record_service, nullptr);
    ombagent_service_arg_add(core_agent, "s", "a", OMB_INTEGER_T);
    ombagent_service_reply_add(core_agent, "s", "r");
    ombagent_service_reply_arg_add(core_agent, "s", "r", "ra", OMB_STRING_T);
}

// One mapping entry, so the checks that load it expect a count of exactly 1.
const char *const kMappingDocument =
    R"({"mappings": [{"fromInput": "in", "toAgent": "far", "toOutput": "out"}]})";

// The forms of one IO kind: written through the default-agent form, read through the agent
// function on core_agent, and the reverse.
#define IO_KIND_ROWS(kind, TYPE)                                                                   \
    t.push_back({FN(omb_##kind##_set_bool), Kind::Forward,                                         \
                 [] { omb_##kind##_set_bool("p", true); },                                         \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     EXPECT_EQ(omb_##kind##_set_bool("b", true), OMB_SUCCESS);                     \
                     EXPECT_TRUE(ombagent_##kind##_bool(core_agent, "b"));                         \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_set_int), Kind::Forward, [] { omb_##kind##_set_int("p", 1); },    \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     EXPECT_EQ(omb_##kind##_set_int("i", 7), OMB_SUCCESS);                         \
                     EXPECT_EQ(ombagent_##kind##_int(core_agent, "i"), 7);                         \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_set_double), Kind::Forward,                                       \
                 [] { omb_##kind##_set_double("p", 1); },                                          \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     EXPECT_EQ(omb_##kind##_set_double("d", 2.5), OMB_SUCCESS);                    \
                     EXPECT_EQ(ombagent_##kind##_double(core_agent, "d"), 2.5);                    \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_set_string), Kind::Forward,                                       \
                 [] { omb_##kind##_set_string("p", "x"); },                                        \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     EXPECT_EQ(omb_##kind##_set_string("s", "text"), OMB_SUCCESS);                 \
                     EXPECT_EQ(take(ombagent_##kind##_string(core_agent, "s")), "text");           \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_set_data), Kind::Forward,                                         \
                 [] { omb_##kind##_set_data("p", nullptr, 0); },                                   \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     char bytes[3] = {1, 0, 3};                                                    \
                     EXPECT_EQ(omb_##kind##_set_data("raw", bytes, 3), OMB_SUCCESS);               \
                     EXPECT_EQ(data_of(ombagent_##kind##_data, "raw"), std::string(bytes, 3));     \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_bool), Kind::Forward, [] { omb_##kind##_bool("p"); },             \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     ombagent_##kind##_set_bool(core_agent, "b", true);                            \
                     EXPECT_TRUE(omb_##kind##_bool("b"));                                          \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_int), Kind::Forward, [] { omb_##kind##_int("p"); },               \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     ombagent_##kind##_set_int(core_agent, "i", -4);                               \
                     EXPECT_EQ(omb_##kind##_int("i"), -4);                                         \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_double), Kind::Forward, [] { omb_##kind##_double("p"); },         \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     ombagent_##kind##_set_double(core_agent, "d", -0.25);                         \
                     EXPECT_EQ(omb_##kind##_double("d"), -0.25);                                   \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_string), Kind::Forward, [] { free(omb_##kind##_string("p")); },   \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     ombagent_##kind##_set_string(core_agent, "s", "word");                        \
                     EXPECT_EQ(take(omb_##kind##_string("s")), "word");                            \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_data), Kind::Forward,                                             \
                 [] {                                                                              \
                     void *data = nullptr;                                                         \
                     size_t size = 0;                                                              \
                     omb_##kind##_data("p", &data, &size);                                         \
                     free(data);                                                                   \
                 },                                                                                \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     char bytes[2] = {9, 8};                                                       \
                     ombagent_##kind##_set_data(core_agent, "raw", bytes, 2);                      \
                     void *data = nullptr;                                                         \
                     size_t size = 0;                                                              \
                     EXPECT_EQ(omb_##kind##_data("raw", &data, &size), OMB_SUCCESS);               \
                     EXPECT_EQ(std::string(static_cast<char *>(data), size),                       \
                               std::string(bytes, 2));                                             \
                     free(data);                                                                   \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_type), Kind::Forward, [] { omb_##kind##_type("p"); },             \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     EXPECT_EQ(omb_##kind##_type("d"), OMB_DOUBLE_T);                              \
                     EXPECT_EQ(omb_##kind##_type("raw"), OMB_DATA_T);                              \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_count), Kind::Forward, [] { omb_##kind##_count(); },              \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     ombagent_##kind##_create(core_agent, "extra", OMB_INTEGER_T, nullptr, 0);     \
                     EXPECT_EQ(omb_##kind##_count(), ombagent_##kind##_count(core_agent));         \
                     EXPECT_GE(omb_##kind##_count(), 6u);                                          \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_list), Kind::Forward,                                             \
                 [] {                                                                              \
                     size_t n = 0;                                                                 \
                     char **list = omb_##kind##_list(&n);                                          \
                     omb_free_io_list(list, n);                                                    \
                 },                                                                                \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     size_t n = 0, m = 0;                                                          \
                     char **list = omb_##kind##_list(&n);                                          \
                     char **twin = ombagent_##kind##_list(core_agent, &m);                         \
                     auto mine = names_of(list, n);                                                \
                     EXPECT_EQ(mine, names_of(twin, m));                                           \
                     ASSERT_GE(mine.size(), 5u);                                                   \
                     EXPECT_EQ(mine.front(), "b");                                                 \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_exists), Kind::Forward, [] { omb_##kind##_exists("p"); },         \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     EXPECT_TRUE(omb_##kind##_exists("i"));                                        \
                     EXPECT_FALSE(omb_##kind##_exists("nope"));                                    \
                 }});                                                                              \
    t.push_back({FN(omb_clear_##kind), Kind::Forward, [] { omb_clear_##kind("p"); },               \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     ombagent_##kind##_set_int(core_agent, "i", 3);                                \
                     omb_clear_##kind("i");                                                        \
                     EXPECT_EQ(ombagent_##kind##_int(core_agent, "i"), 0);                         \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_add_constraint), Kind::Forward,                                   \
                 [] { omb_##kind##_add_constraint("p", "max 1"); },                                \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     EXPECT_EQ(omb_##kind##_add_constraint("i", "max 5"), OMB_SUCCESS);            \
                     ombagent_constraints_enforce(core_agent, true);                               \
                     EXPECT_EQ(ombagent_##kind##_set_int(core_agent, "i", 6), OMB_FAILURE);        \
                     EXPECT_EQ(ombagent_##kind##_set_int(core_agent, "i", 5), OMB_SUCCESS);        \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_set_description), Kind::Forward,                                  \
                 [] { omb_##kind##_set_description("p", "x"); },                                   \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     EXPECT_EQ(omb_##kind##_set_description("i", "about"), OMB_SUCCESS);           \
                     EXPECT_EQ(take(ombagent_##kind##_description(core_agent, "i")), "about");     \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_description), Kind::Forward,                                      \
                 [] { free(omb_##kind##_description("p")); },                                      \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     ombagent_##kind##_set_description(core_agent, "d", "told");                   \
                     EXPECT_EQ(take(omb_##kind##_description("d")), "told");                       \
                 }});                                                                              \
    t.push_back({FN(omb_##kind##_set_detailed_type), Kind::Forward,                                \
                 [] { omb_##kind##_set_detailed_type("p", "t", "s"); },                            \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     EXPECT_EQ(omb_##kind##_set_detailed_type("s", "colour", "rgb"), OMB_SUCCESS); \
                     omb_io_t *io = model_find_io_by_name(core_agent, "s", TYPE);                  \
                     ASSERT_NE(io, nullptr);                                                       \
                     EXPECT_STREQ(io->detailed_type, "colour");                                    \
                     EXPECT_STREQ(io->specification, "rgb");                                       \
                 }});                                                                              \
    t.push_back({FN(omb_observe_##kind), Kind::Wrapper,                                            \
                 [] { omb_observe_##kind("p", ignore_io, nullptr); }, nullptr})

// The impulsion setters, observed through the agent-level observer.
#define IMPULSION_ROW(kind)                                                                        \
    t.push_back({FN(omb_##kind##_set_impulsion), Kind::Forward,                                    \
                 [] { omb_##kind##_set_impulsion("p"); },                                          \
                 [] {                                                                              \
                     make_ios();                                                                   \
                     g_impulsions = 0;                                                             \
                     ombagent_observe_##kind(core_agent, "imp", count_impulsion, nullptr);         \
                     EXPECT_EQ(omb_##kind##_set_impulsion("imp"), OMB_SUCCESS);                    \
                     EXPECT_EQ(g_impulsions, 1);                                                   \
                 }})

// Builds the table anew on each call without calling the API, so it can run before any context
// exists. A setter is checked by writing through the omb_ form and reading through the ombagent_
// function on core_agent, a getter the other way round. Two omb_ forms checked against each other
// could agree while both worked on the wrong agent.
std::vector<Row> rows()
{
    std::vector<Row> t;
    // ---- identity and mute
    t.push_back({FN(omb_agent_set_name), Kind::Forward, [] { omb_agent_set_name("probe"); },
                 [] {
                     // The agent starts as "no_name", so reading "renamed" through the agent
                     // function shows that the form changed core_agent.
                     EXPECT_EQ(omb_agent_set_name("renamed"), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_name(core_agent)), "renamed");
                 }});
    t.push_back({FN(omb_agent_name), Kind::Forward, [] { free(omb_agent_name()); },
                 [] {
                     // The reverse direction: the name is set on core_agent and must be seen by
                     // the omb_ form.
                     ombagent_set_name(core_agent, "direct");
                     EXPECT_EQ(take(omb_agent_name()), "direct");
                 }});
    t.push_back({FN(omb_agent_set_family), Kind::Forward, [] { omb_agent_set_family("f"); },
                 [] {
                     omb_agent_set_family("fam");
                     EXPECT_EQ(take(ombagent_family(core_agent)), "fam");
                 }});
    t.push_back({FN(omb_agent_family), Kind::Forward, [] { free(omb_agent_family()); },
                 [] {
                     // "fam2" differs from the value in the setter's row, so each of the two rows
                     // proves its own direction.
                     ombagent_set_family(core_agent, "fam2");
                     EXPECT_EQ(take(omb_agent_family()), "fam2");
                 }});
    // Compared with the uuid field of core_agent itself, so a uuid of the other active agent would
    // not match.
    t.push_back({FN(omb_agent_uuid), Kind::Forward, [] { free(omb_agent_uuid()); },
                 [] { EXPECT_EQ(take(omb_agent_uuid()), std::string(core_agent->uuid)); }});
    t.push_back({FN(omb_agent_set_state), Kind::Forward, [] { omb_agent_set_state("s"); },
                 [] {
                     EXPECT_EQ(omb_agent_set_state("busy"), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_state(core_agent)), "busy");
                 }});
    t.push_back({FN(omb_agent_state), Kind::Forward, [] { free(omb_agent_state()); },
                 [] {
                     ombagent_set_state(core_agent, "idle");
                     EXPECT_EQ(take(omb_agent_state()), "idle");
                 }});
    t.push_back({FN(omb_agent_mute), Kind::Forward, [] { omb_agent_mute(); },
                 [] {
                     omb_agent_mute();
                     EXPECT_TRUE(ombagent_is_muted(core_agent));
                 }});
    t.push_back({FN(omb_agent_unmute), Kind::Forward, [] { omb_agent_unmute(); },
                 [] {
                     // Muted through the agent function first; otherwise the agent would be
                     // unmuted anyway and the check would prove nothing about the form.
                     ombagent_mute(core_agent);
                     omb_agent_unmute();
                     EXPECT_FALSE(ombagent_is_muted(core_agent));
                 }});
    t.push_back({FN(omb_agent_is_muted), Kind::Forward, [] { omb_agent_is_muted(); },
                 [] {
                     // Asked before and after muting, so a form that returned a constant would
                     // fail one of the two.
                     EXPECT_FALSE(omb_agent_is_muted());
                     ombagent_mute(core_agent);
                     EXPECT_TRUE(omb_agent_is_muted());
                 }});
    t.push_back({FN(omb_observe_mute), Kind::Wrapper,
                 [] { omb_observe_mute([](bool, void *) {}, nullptr); }, nullptr});
    t.push_back({FN(omb_observe_agent_events), Kind::Wrapper,
                 [] {
                     // A lambda without captures converts to the plain function pointer that the C
                     // function takes. The callback has no agent parameter, as with the other
                     // observers registered through omb_ forms.
                     omb_observe_agent_events(
                         [](omb_agent_event_t, const char *, const char *, const void *, void *) {},
                         nullptr);
                 },
                 nullptr});

    // ---- real-time settings
    t.push_back({FN(omb_rt_get_current_timestamp), Kind::Forward,
                 [] { omb_rt_get_current_timestamp(); },
                 [] {
                     // Written straight into the field, so the getter is tested without depending
                     // on any setter. The value differs from INT64_MIN, which an agent reports
                     // while it has no timestamp.
                     core_agent->rt_current_timestamp = 1234;
                     EXPECT_EQ(omb_rt_get_current_timestamp(), 1234);
                 }});
    t.push_back({FN(omb_rt_set_timestamps), Kind::Forward, [] { omb_rt_set_timestamps(false); },
                 [] {
                     // A new agent has timestamps off while no real time is set, so true is the
                     // value that shows a change. The probe passes false, since its effect doesn't
                     // matter.
                     omb_rt_set_timestamps(true);
                     EXPECT_TRUE(ombagent_rt_timestamps(core_agent));
                 }});
    t.push_back({FN(omb_rt_timestamps), Kind::Forward, [] { omb_rt_timestamps(); },
                 [] {
                     ombagent_rt_set_timestamps(core_agent, true);
                     EXPECT_TRUE(omb_rt_timestamps());
                 }});
    t.push_back({FN(omb_rt_set_synchronous_mode), Kind::Forward,
                 [] { omb_rt_set_synchronous_mode(false); },
                 [] {
                     // Set to true and read through the agent function; the next row tests the
                     // getter from the other side.
                     omb_rt_set_synchronous_mode(true);
                     EXPECT_TRUE(ombagent_rt_synchronous_mode(core_agent));
                 }});
    t.push_back({FN(omb_rt_synchronous_mode), Kind::Forward, [] { omb_rt_synchronous_mode(); },
                 [] {
                     ombagent_rt_set_synchronous_mode(core_agent, true);
                     EXPECT_TRUE(omb_rt_synchronous_mode());
                 }});
    // Listed as Wrapper, so its effect isn't checked here. The constraint checks in the IO rows
    // turn enforcement on through the agent function instead.
    t.push_back({FN(omb_constraints_enforce), Kind::Wrapper, [] { omb_constraints_enforce(false); },
                 nullptr});

    // ---- definition
    t.push_back({FN(omb_definition_load_str), Kind::Forward, [] { omb_definition_load_str("{}"); },
                 [] {
                     // Success alone would not show which agent took the document, so the version
                     // is read back from core_agent.
                     EXPECT_EQ(omb_definition_load_str(kDefinitionDocument.c_str()), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_definition_version(core_agent)), "3.1");
                 }});
    // The probe loads a path that doesn't exist: the default agent must be created even when the
    // call itself can't succeed.
    t.push_back({FN(omb_definition_load_file), Kind::Forward,
                 [] { omb_definition_load_file("/nonexistent/definition.json"); },
                 [] {
                     std::string path = temporary_path("load.json");
                     // The temporary stream is destroyed at the end of this statement, which
                     // flushes and closes the file. The load on the next line therefore sees the
                     // whole document.
                     std::ofstream(path) << kDefinitionDocument;
                     EXPECT_EQ(omb_definition_load_file(path.c_str()), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_definition_version(core_agent)), "3.1");
                     // Removed once the version has been read; the earlier expectations don't
                     // leave the function, so the file goes even when they fail.
                     std::filesystem::remove(path);
                 }});
    t.push_back({FN(omb_clear_definition), Kind::Wrapper, [] { omb_clear_definition(); }, nullptr});
    t.push_back({FN(omb_definition_json), Kind::Forward, [] { free(omb_definition_json()); },
                 [] {
                     // Each side is a new string that take() frees, so the two texts are compared
                     // and not the pointers.
                     EXPECT_EQ(take(omb_definition_json()),
                               take(ombagent_definition_json(core_agent)));
                     EXPECT_NE(take(omb_definition_json()).find("no_name"), std::string::npos);
                 }});
    t.push_back({FN(omb_definition_set_package), Kind::Forward,
                 [] { omb_definition_set_package("p"); },
                 [] {
                     omb_definition_set_package("pkg");
                     EXPECT_EQ(take(ombagent_definition_package(core_agent)), "pkg");
                 }});
    t.push_back({FN(omb_definition_package), Kind::Forward, [] { free(omb_definition_package()); },
                 [] {
                     ombagent_definition_set_package(core_agent, "pkg2");
                     EXPECT_EQ(take(omb_definition_package()), "pkg2");
                 }});
    t.push_back({FN(omb_definition_set_class), Kind::Forward, [] { omb_definition_set_class("c"); },
                 [] {
                     // An explicit class is needed for a visible result: an agent still called
                     // "no_name" has no class, as the tests of agents show.
                     omb_definition_set_class("Klass");
                     EXPECT_EQ(take(ombagent_definition_class(core_agent)), "Klass");
                 }});
    t.push_back({FN(omb_definition_class), Kind::Forward, [] { free(omb_definition_class()); },
                 [] {
                     // Set on core_agent and read through the omb_ form; the value differs from
                     // the one in the setter's row.
                     ombagent_definition_set_class(core_agent, "Klass2");
                     EXPECT_EQ(take(omb_definition_class()), "Klass2");
                 }});
    t.push_back({FN(omb_definition_set_description), Kind::Forward,
                 [] { omb_definition_set_description("d"); },
                 [] {
                     omb_definition_set_description("about");
                     EXPECT_EQ(take(ombagent_definition_description(core_agent)), "about");
                 }});
    t.push_back({FN(omb_definition_description), Kind::Forward,
                 [] { free(omb_definition_description()); },
                 [] {
                     // The same pairing as for package and class: a different text here than in
                     // the setter's row.
                     ombagent_definition_set_description(core_agent, "about2");
                     EXPECT_EQ(take(omb_definition_description()), "about2");
                 }});
    t.push_back({FN(omb_definition_set_version), Kind::Forward,
                 [] { omb_definition_set_version("1"); },
                 [] {
                     omb_definition_set_version("4.2");
                     EXPECT_EQ(take(ombagent_definition_version(core_agent)), "4.2");
                 }});
    t.push_back({FN(omb_definition_version), Kind::Forward, [] { free(omb_definition_version()); },
                 [] {
                     // "4.3" against "4.2" in the setter's row, so neither check could pass on the
                     // other's value.
                     ombagent_definition_set_version(core_agent, "4.3");
                     EXPECT_EQ(take(omb_definition_version()), "4.3");
                 }});
    t.push_back({FN(omb_definition_set_path), Kind::Forward,
                 [] { omb_definition_set_path("/nonexistent/d.json"); },
                 [] {
                     // No file is made at this path; the check is about the string stored in
                     // core_agent.
                     omb_definition_set_path("/some/where.json");
                     ASSERT_NE(core_agent->definition_path, nullptr);
                     EXPECT_STREQ(core_agent->definition_path, "/some/where.json");
                 }});
    // The probe saves while no path has been set, which must still create the default agent.
    t.push_back({FN(omb_definition_save), Kind::Forward, [] { omb_definition_save(); },
                 [] {
                     std::string path = temporary_path("save.json");
                     // Path and version are set through the agent functions, so the save is the
                     // single omb_ form under test here.
                     ombagent_definition_set_path(core_agent, path.c_str());
                     ombagent_definition_set_version(core_agent, "9.9");
                     omb_definition_save();
                     // The file must hold exactly the text that the agent gives as its definition,
                     // byte for byte, so a trailing newline added on saving would fail here.
                     EXPECT_EQ(read_file(path), take(ombagent_definition_json(core_agent)));
                     std::filesystem::remove(path);
                 }});
    t.push_back({FN(omb_input_create), Kind::Forward,
                 [] { omb_input_create("p", OMB_INTEGER_T, nullptr, 0); },
                 [] {
                     EXPECT_EQ(omb_input_create("fresh", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS);
                     // The lookup includes the kind, so an IO that was created under the wrong
                     // kind is not found.
                     EXPECT_NE(model_find_io_by_name(core_agent, "fresh", OMB_INPUT_T), nullptr);
                 }});
    t.push_back({FN(omb_output_create), Kind::Forward,
                 [] { omb_output_create("p", OMB_INTEGER_T, nullptr, 0); },
                 [] {
                     // The probe makes an integer and the check a double; each runs in its own
                     // context, so the names don't meet.
                     EXPECT_EQ(omb_output_create("fresh", OMB_DOUBLE_T, nullptr, 0), OMB_SUCCESS);
                     EXPECT_NE(model_find_io_by_name(core_agent, "fresh", OMB_OUTPUT_T), nullptr);
                 }});
    t.push_back({FN(omb_attribute_create), Kind::Forward,
                 [] { omb_attribute_create("p", OMB_INTEGER_T, nullptr, 0); },
                 [] {
                     EXPECT_EQ(omb_attribute_create("fresh", OMB_BOOL_T, nullptr, 0), OMB_SUCCESS);
                     // As for inputs and outputs, the kind in the lookup shows that an attribute
                     // was made and not another IO of that name.
                     EXPECT_NE(model_find_io_by_name(core_agent, "fresh", OMB_ATTRIBUTE_T),
                               nullptr);
                 }});
    // The three remove forms have probes alone. "p" doesn't exist in the new context, so the probe
    // also covers removing something unknown.
    t.push_back({FN(omb_input_remove), Kind::Wrapper, [] { omb_input_remove("p"); }, nullptr});
    t.push_back({FN(omb_output_remove), Kind::Wrapper, [] { omb_output_remove("p"); }, nullptr});
    t.push_back(
        {FN(omb_attribute_remove), Kind::Wrapper, [] { omb_attribute_remove("p"); }, nullptr});

    // ---- IO values, queries, constraints, descriptions, detailed types and observers
    IO_KIND_ROWS(input, OMB_INPUT_T);
    // One use adds 20 rows: 19 Forward ones with a check and the observer as Wrapper. The kind is
    // pasted into the function names, while TYPE is passed separately for the lookup of the
    // detailed type. The macro ends without a semicolon, so the one written here completes its
    // last push_back. In the constraint check "max 5" refuses 6 and accepts 5, once enforcement is
    // on.
    IO_KIND_ROWS(output, OMB_OUTPUT_T);
    // Attributes set the lower limits in the shared checks. make_ios gives them five IOs, and the
    // count check adds "extra", which makes 6; inputs and outputs reach 7 because of "imp". The
    // list check adds nothing, hence its limit of 5.
    IO_KIND_ROWS(attribute, OMB_ATTRIBUTE_T);
    // Used for inputs and outputs only, the two kinds for which make_ios creates "imp". The
    // observer is registered through the agent function on core_agent, so one count means that the
    // impulsion arrived at the default agent.
    IMPULSION_ROW(input);
    IMPULSION_ROW(output);
    t.push_back({FN(omb_output_set_zmsg), Kind::Forward,
                 [] {
                     // The message stays the caller's: it is destroyed here after the call, and
                     // the check below still encodes it after the call.
                     zmsg_t *msg = zmsg_new();
                     omb_output_set_zmsg("p", msg);
                     zmsg_destroy(&msg);
                 },
                 [] {
                     make_ios();
                     zmsg_t *msg = zmsg_new();
                     zmsg_addstr(msg, "one");
                     zmsg_addstr(msg, "two");
                     EXPECT_EQ(omb_output_set_zmsg("raw", msg), OMB_SUCCESS);
                     // The expected bytes come from encoding the same message again, so the check
                     // needs no knowledge of the encoding. This works because the setter left the
                     // message whole.
                     zframe_t *encoded = zmsg_encode(msg);
                     // Both strings are built with an explicit size, as an encoded message is
                     // binary and may hold zero bytes. The cast is needed because zframe_data
                     // returns unsigned bytes.
                     EXPECT_EQ(data_of(ombagent_output_data, "raw"),
                               std::string(reinterpret_cast<char *>(zframe_data(encoded)),
                                           zframe_size(encoded)));
                     // zmsg_encode returns a frame that belongs to the caller, so both the frame
                     // and the message are released here.
                     zframe_destroy(&encoded);
                     zmsg_destroy(&msg);
                 }});
    t.push_back({FN(omb_input_zmsg), Kind::Forward,
                 [] {
                     // Starts as null so that the destroy below is valid whether or not the call
                     // filled it in; zmsg_destroy accepts a null message.
                     zmsg_t *msg = nullptr;
                     omb_input_zmsg("p", &msg);
                     zmsg_destroy(&msg);
                 },
                 [] {
                     make_ios();
                     zmsg_t *msg = zmsg_new();
                     zmsg_addstr(msg, "hello");
                     zframe_t *encoded = zmsg_encode(msg);
                     // Destroying the message sets msg to null. The non-null check further down
                     // can then be met only by a message that omb_input_zmsg returned.
                     zmsg_destroy(&msg);
                     // The encoded bytes are written to the data input "raw" through the agent
                     // function, so the form has to decode what it finds on core_agent.
                     ombagent_input_set_data(core_agent, "raw", zframe_data(encoded),
                                             zframe_size(encoded));
                     // The frame is gone before the input is read, so the input must have kept its
                     // own copy of the bytes.
                     zframe_destroy(&encoded);
                     EXPECT_EQ(omb_input_zmsg("raw", &msg), OMB_SUCCESS);
                     ASSERT_NE(msg, nullptr);
                     // zmsg_popstr removes the first frame and returns it as a heap string, which
                     // take() frees.
                     char *first = zmsg_popstr(msg);
                     EXPECT_EQ(take(first), "hello");
                     zmsg_destroy(&msg);
                 }});
    t.push_back({FN(omb_output_mute), Kind::Forward, [] { omb_output_mute("p"); },
                 [] {
                     make_ios();
                     // Mutes one output, which is separate from muting the whole agent in the rows
                     // at the top.
                     omb_output_mute("i");
                     EXPECT_TRUE(ombagent_output_is_muted(core_agent, "i"));
                 }});
    t.push_back({FN(omb_output_unmute), Kind::Forward, [] { omb_output_unmute("p"); },
                 [] {
                     make_ios();
                     // Muted first through the agent function, so that unmuting has something to
                     // change.
                     ombagent_output_mute(core_agent, "i");
                     omb_output_unmute("i");
                     EXPECT_FALSE(ombagent_output_is_muted(core_agent, "i"));
                 }});
    t.push_back({FN(omb_output_is_muted), Kind::Forward, [] { omb_output_is_muted("p"); },
                 [] {
                     make_ios();
                     ombagent_output_mute(core_agent, "d");
                     EXPECT_TRUE(omb_output_is_muted("d"));
                     // "d" is muted and "i" is not, which shows that the form looks at the named
                     // output and not at the agent as a whole.
                     EXPECT_FALSE(omb_output_is_muted("i"));
                 }});

    // ---- mappings
    t.push_back({FN(omb_mapping_load_str), Kind::Forward, [] { omb_mapping_load_str("{}"); },
                 [] {
                     EXPECT_EQ(omb_mapping_load_str(kMappingDocument), OMB_SUCCESS);
                     // A new default agent has no mappings, so the single entry of the document
                     // gives exactly 1.
                     EXPECT_EQ(ombagent_mapping_count(core_agent), 1u);
                 }});
    t.push_back({FN(omb_mapping_load_file), Kind::Forward,
                 [] { omb_mapping_load_file("/nonexistent/mapping.json"); },
                 [] {
                     std::string path = temporary_path("mapping.json");
                     // As with the definition file, the temporary stream closes the file at the
                     // end of the statement, before the load.
                     std::ofstream(path) << kMappingDocument;
                     EXPECT_EQ(omb_mapping_load_file(path.c_str()), OMB_SUCCESS);
                     EXPECT_EQ(ombagent_mapping_count(core_agent), 1u);
                     std::filesystem::remove(path);
                 }});
    t.push_back({FN(omb_mapping_json), Kind::Forward, [] { free(omb_mapping_json()); },
                 [] {
                     ombagent_mapping_add(core_agent, "in", "far", "out");
                     std::string json = take(omb_mapping_json());
                     EXPECT_EQ(json, take(ombagent_mapping_json(core_agent)));
                     // Equal texts could also mean two nulls or two empty documents. Finding "far"
                     // shows that the mapping added above is in there.
                     EXPECT_NE(json.find("far"), std::string::npos);
                 }});
    t.push_back({FN(omb_mapping_count), Kind::Forward, [] { omb_mapping_count(); },
                 [] {
                     ombagent_mapping_add(core_agent, "in", "far", "out");
                     // Differs from the first mapping in the input alone and still counts as a
                     // second one.
                     ombagent_mapping_add(core_agent, "in2", "far", "out");
                     EXPECT_EQ(omb_mapping_count(), 2u);
                 }});
    t.push_back({FN(omb_mapping_add), Kind::Forward, [] { omb_mapping_add("a", "b", "c"); },
                 [] {
                     uint64_t id = omb_mapping_add("in", "far", "out");
                     // The id is the hash of input, agent and output joined by dots, here
                     // "in.far.out". It therefore depends on the names and not on the order in
                     // which mappings are added.
                     EXPECT_EQ(id, mapping_djb2_hash("in.far.out"));
                     EXPECT_EQ(ombagent_mapping_count(core_agent), 1u);
                 }});
    t.push_back({FN(omb_mapping_remove_with_id), Kind::Forward,
                 [] { omb_mapping_remove_with_id(1); },
                 [] {
                     // The id returned by the add is the one to remove with; the check has no need
                     // to compute the hash.
                     uint64_t id = ombagent_mapping_add(core_agent, "in", "far", "out");
                     EXPECT_EQ(omb_mapping_remove_with_id(id), OMB_SUCCESS);
                     EXPECT_EQ(ombagent_mapping_count(core_agent), 0u);
                 }});
    t.push_back({FN(omb_mapping_remove_with_name), Kind::Forward,
                 [] { omb_mapping_remove_with_name("a", "b", "c"); },
                 [] {
                     ombagent_mapping_add(core_agent, "in", "far", "out");
                     // All three names are needed to point to one mapping, because an input may be
                     // mapped to several agents.
                     EXPECT_EQ(omb_mapping_remove_with_name("in", "far", "out"), OMB_SUCCESS);
                     EXPECT_EQ(ombagent_mapping_count(core_agent), 0u);
                 }});
    t.push_back({FN(omb_clear_mappings), Kind::Forward, [] { omb_clear_mappings(); },
                 [] {
                     ombagent_mapping_add(core_agent, "in", "far", "out");
                     omb_clear_mappings();
                     // Goes from 1 to 0; without the mapping added first, a call that did nothing
                     // would pass.
                     EXPECT_EQ(ombagent_mapping_count(core_agent), 0u);
                 }});
    t.push_back({FN(omb_clear_mappings_with_agent), Kind::Forward,
                 [] { omb_clear_mappings_with_agent("a"); },
                 [] {
                     ombagent_mapping_add(core_agent, "in", "far", "out");
                     ombagent_mapping_add(core_agent, "in", "near", "out");
                     // Both mappings share the input "in" and differ in the agent. The one to
                     // "near" must remain, so the count is 1 and not 0.
                     omb_clear_mappings_with_agent("far");
                     EXPECT_EQ(ombagent_mapping_count(core_agent), 1u);
                 }});
    t.push_back({FN(omb_clear_mappings_for_input), Kind::Forward,
                 [] { omb_clear_mappings_for_input("a"); },
                 [] {
                     ombagent_mapping_add(core_agent, "in", "far", "out");
                     ombagent_mapping_add(core_agent, "in2", "far", "out");
                     // Here the agent is shared and the input differs: "in" goes and "in2" stays.
                     // The name has to match in full, since "in" is also the beginning of "in2".
                     omb_clear_mappings_for_input("in");
                     EXPECT_EQ(ombagent_mapping_count(core_agent), 1u);
                 }});
    t.push_back({FN(omb_mapping_set_outputs_request), Kind::Forward,
                 [] { omb_mapping_set_outputs_request(false); },
                 [] {
                     // The probe uses false and the check true, the value that is then read back
                     // from core_agent.
                     omb_mapping_set_outputs_request(true);
                     EXPECT_TRUE(ombagent_mapping_outputs_request(core_agent));
                 }});
    t.push_back({FN(omb_mapping_outputs_request), Kind::Forward,
                 [] { omb_mapping_outputs_request(); },
                 [] {
                     ombagent_mapping_set_outputs_request(core_agent, true);
                     EXPECT_TRUE(omb_mapping_outputs_request());
                 }});
    t.push_back({FN(omb_mapping_set_path), Kind::Forward,
                 [] { omb_mapping_set_path("/nonexistent/m.json"); },
                 [] {
                     omb_mapping_set_path("/some/mapping.json");
                     // The field is looked at directly; the ASSERT ends the check when no path was
                     // stored.
                     ASSERT_NE(core_agent->mapping_path, nullptr);
                     EXPECT_STREQ(core_agent->mapping_path, "/some/mapping.json");
                 }});
    t.push_back({FN(omb_mapping_save), Kind::Forward, [] { omb_mapping_save(); },
                 [] {
                     std::string path = temporary_path("saved-mapping.json");
                     ombagent_mapping_set_path(core_agent, path.c_str());
                     // One mapping is added before the save, so that the file holds a name to
                     // search for.
                     ombagent_mapping_add(core_agent, "in", "far", "out");
                     omb_mapping_save();
                     // The search is for the agent name alone, so this check does not depend on
                     // the layout of the saved document.
                     EXPECT_NE(read_file(path).find("far"), std::string::npos);
                     std::filesystem::remove(path);
                 }});

    // ---- services
    t.push_back({FN(omb_service_init), Kind::Wrapper,
                 [] { omb_service_init("s", ignore_service, nullptr); }, nullptr});
    // Removes a service that was never made in this context; the call must still create the
    // default agent.
    t.push_back({FN(omb_service_remove), Kind::Wrapper, [] { omb_service_remove("s"); }, nullptr});
    t.push_back({FN(omb_service_call), Kind::Forward,
                 [] { omb_service_call("nobody", "s", nullptr, nullptr); },
                 [] {
                     // Earlier rows may have used the callback, so the list is emptied before the
                     // call.
                     g_service_calls.clear();
                     ombagent_service_init(core_agent, "s", record_service, nullptr);
                     ombagent_service_arg_add(core_agent, "s", "n", OMB_INTEGER_T);
                     // The list starts as null, and adding the first argument creates it. The
                     // single integer matches the one argument declared for the service above.
                     omb_service_arg_t *list = nullptr;
                     omb_service_args_add_int(&list, 4);
                     // The default agent calls its own service, addressed by uuid. The callback
                     // has run by the time the call returns, so the count can be checked without
                     // waiting.
                     EXPECT_EQ(omb_service_call(core_agent->uuid, "s", &list, "t"), OMB_SUCCESS);
                     // The call takes over the argument list and sets the caller's pointer to
                     // null, so there is nothing to destroy here.
                     EXPECT_EQ(list, nullptr);
                     // The ASSERT guards the access to element 0 on the next line.
                     ASSERT_EQ(g_service_calls.size(), 1u);
                     // Both name and uuid must be those of the default agent: this shows on whose
                     // behalf the omb_ form calls.
                     EXPECT_EQ(g_service_calls[0], std::string("no_name ") + core_agent->uuid);
                 }});
    t.push_back({FN(omb_service_set_description), Kind::Forward,
                 [] { omb_service_set_description("s", "d"); },
                 [] {
                     make_service();
                     // make_service gives no description, so "about" can come from this call
                     // alone.
                     EXPECT_EQ(omb_service_set_description("s", "about"), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_service_description(core_agent, "s")), "about");
                 }});
    t.push_back({FN(omb_service_description), Kind::Forward,
                 [] { free(omb_service_description("s")); },
                 [] {
                     make_service();
                     ombagent_service_set_description(core_agent, "s", "about");
                     EXPECT_EQ(take(omb_service_description("s")), "about");
                 }});
    t.push_back({FN(omb_service_arg_add), Kind::Forward,
                 [] { omb_service_arg_add("s", "a", OMB_INTEGER_T); },
                 [] {
                     make_service();
                     // "x" is added beside the existing "a", so the check can't be met by what
                     // make_service built.
                     EXPECT_EQ(omb_service_arg_add("s", "x", OMB_DOUBLE_T), OMB_SUCCESS);
                     EXPECT_TRUE(ombagent_service_arg_exists(core_agent, "s", "x"));
                 }});
    t.push_back({FN(omb_service_arg_remove), Kind::Forward,
                 [] { omb_service_arg_remove("s", "a"); },
                 [] {
                     make_service();
                     // Removes the argument that make_service added; the lookup afterwards goes
                     // through the agent function.
                     EXPECT_EQ(omb_service_arg_remove("s", "a"), OMB_SUCCESS);
                     EXPECT_FALSE(ombagent_service_arg_exists(core_agent, "s", "a"));
                 }});
    t.push_back({FN(omb_service_arg_set_description), Kind::Forward,
                 [] { omb_service_arg_set_description("s", "a", "d"); },
                 [] {
                     make_service();
                     EXPECT_EQ(omb_service_arg_set_description("s", "a", "about"), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_service_arg_description(core_agent, "s", "a")),
                               "about");
                 }});
    t.push_back({FN(omb_service_arg_description), Kind::Forward,
                 [] { free(omb_service_arg_description("s", "a")); },
                 [] {
                     make_service();
                     // Set on core_agent and read through the form, the reverse of the row before.
                     ombagent_service_arg_set_description(core_agent, "s", "a", "about");
                     EXPECT_EQ(take(omb_service_arg_description("s", "a")), "about");
                 }});
    t.push_back({FN(omb_service_reply_add), Kind::Forward,
                 [] { omb_service_reply_add("s", "r"); },
                 [] {
                     make_service();
                     // "r2" is a second reply next to "r", so its presence is due to this call.
                     EXPECT_EQ(omb_service_reply_add("s", "r2"), OMB_SUCCESS);
                     EXPECT_TRUE(ombagent_service_has_reply(core_agent, "s", "r2"));
                 }});
    t.push_back({FN(omb_service_reply_remove), Kind::Forward,
                 [] { omb_service_reply_remove("s", "r"); },
                 [] {
                     make_service();
                     // "r" still has its argument "ra" at this point, so a reply can be removed
                     // without emptying it first.
                     EXPECT_EQ(omb_service_reply_remove("s", "r"), OMB_SUCCESS);
                     EXPECT_FALSE(ombagent_service_has_reply(core_agent, "s", "r"));
                 }});
    t.push_back({FN(omb_service_reply_set_description), Kind::Forward,
                 [] { omb_service_reply_set_description("s", "r", "d"); },
                 [] {
                     make_service();
                     EXPECT_EQ(omb_service_reply_set_description("s", "r", "about"), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_service_reply_description(core_agent, "s", "r")),
                               "about");
                 }});
    t.push_back({FN(omb_service_reply_description), Kind::Forward,
                 [] { free(omb_service_reply_description("s", "r")); },
                 [] {
                     make_service();
                     // The description belongs to the reply and not to the service: the service
                     // name and the reply name are both needed to find it.
                     ombagent_service_reply_set_description(core_agent, "s", "r", "about");
                     EXPECT_EQ(take(omb_service_reply_description("s", "r")), "about");
                 }});
    t.push_back({FN(omb_service_reply_arg_add), Kind::Forward,
                 [] { omb_service_reply_arg_add("s", "r", "a", OMB_BOOL_T); },
                 [] {
                     make_service();
                     // "y" joins "ra" on the same reply; the probe of this row names a reply that
                     // doesn't exist.
                     EXPECT_EQ(omb_service_reply_arg_add("s", "r", "y", OMB_BOOL_T), OMB_SUCCESS);
                     EXPECT_TRUE(ombagent_service_reply_arg_exists(core_agent, "s", "r", "y"));
                 }});
    t.push_back({FN(omb_service_reply_arg_remove), Kind::Forward,
                 [] { omb_service_reply_arg_remove("s", "r", "a"); },
                 [] {
                     make_service();
                     // The argument is found through three names: service, reply and argument.
                     EXPECT_EQ(omb_service_reply_arg_remove("s", "r", "ra"), OMB_SUCCESS);
                     EXPECT_FALSE(ombagent_service_reply_arg_exists(core_agent, "s", "r", "ra"));
                 }});
    t.push_back({FN(omb_service_reply_arg_set_description), Kind::Forward,
                 [] { omb_service_reply_arg_set_description("s", "r", "a", "d"); },
                 [] {
                     make_service();
                     EXPECT_EQ(omb_service_reply_arg_set_description("s", "r", "ra", "about"),
                               OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_service_reply_arg_description(core_agent, "s", "r",
                                                                          "ra")),
                               "about");
                 }});
    t.push_back({FN(omb_service_reply_arg_description), Kind::Forward,
                 [] { free(omb_service_reply_arg_description("s", "r", "a")); },
                 [] {
                     make_service();
                     // The deepest level of the service rows, again written on core_agent and read
                     // through the omb_ form.
                     ombagent_service_reply_arg_set_description(core_agent, "s", "r", "ra", "about");
                     EXPECT_EQ(take(omb_service_reply_arg_description("s", "r", "ra")), "about");
                 }});
    t.push_back({FN(omb_service_count), Kind::Forward, [] { omb_service_count(); },
                 [] {
                     make_service();
                     EXPECT_EQ(omb_service_count(), 1u);
                 }});
    t.push_back({FN(omb_service_exists), Kind::Forward, [] { omb_service_exists("s"); },
                 [] {
                     make_service();
                     EXPECT_TRUE(omb_service_exists("s"));
                     // The negative case: a form that returned true for any name would pass the
                     // line above but not this one.
                     EXPECT_FALSE(omb_service_exists("t"));
                 }});
    t.push_back({FN(omb_service_list), Kind::Forward,
                 [] {
                     size_t n = 0;
                     omb_free_services_list(omb_service_list(&n), n);
                 },
                 [] {
                     make_service();
                     size_t n = 0;
                     char **list = omb_service_list(&n);
                     // An ASSERT, because the next line reads list[0].
                     ASSERT_EQ(n, 1u);
                     EXPECT_STREQ(list[0], "s");
                     // The names belong to the list, so they are compared first and released
                     // together with it.
                     omb_free_services_list(list, n);
                 }});
    t.push_back({FN(omb_service_args_first), Kind::Forward, [] { omb_service_args_first("s"); },
                 [] {
                     make_service();
                     omb_service_arg_t *first = omb_service_args_first("s");
                     ASSERT_NE(first, nullptr);
                     // The pointers themselves are compared: both forms must return the same
                     // argument, not an equal copy. It belongs to the service, so nothing is freed
                     // here.
                     EXPECT_EQ(first, ombagent_service_args_first(core_agent, "s"));
                 }});
    t.push_back({FN(omb_service_args_count), Kind::Forward, [] { omb_service_args_count("s"); },
                 [] {
                     make_service();
                     // One, for "a"; the reply's argument "ra" is not counted with the arguments
                     // of the service.
                     EXPECT_EQ(omb_service_args_count("s"), 1u);
                 }});
    t.push_back({FN(omb_service_arg_exists), Kind::Forward,
                 [] { omb_service_arg_exists("s", "a"); },
                 [] {
                     make_service();
                     EXPECT_TRUE(omb_service_arg_exists("s", "a"));
                 }});
    t.push_back({FN(omb_service_has_replies), Kind::Forward, [] { omb_service_has_replies("s"); },
                 [] {
                     make_service();
                     // True because of "r" alone. The row after it asks for that reply by name.
                     EXPECT_TRUE(omb_service_has_replies("s"));
                 }});
    t.push_back({FN(omb_service_has_reply), Kind::Forward,
                 [] { omb_service_has_reply("s", "r"); },
                 [] {
                     make_service();
                     EXPECT_TRUE(omb_service_has_reply("s", "r"));
                 }});
    t.push_back({FN(omb_service_reply_names), Kind::Forward,
                 [] {
                     size_t n = 0;
                     omb_free_services_list(omb_service_reply_names("s", &n), n);
                 },
                 [] {
                     make_service();
                     size_t n = 0;
                     char **names = omb_service_reply_names("s", &n);
                     ASSERT_EQ(n, 1u);
                     // Names the reply "r", not its argument "ra".
                     EXPECT_STREQ(names[0], "r");
                     omb_free_services_list(names, n);
                 }});
    t.push_back({FN(omb_service_reply_args_first), Kind::Forward,
                 [] { omb_service_reply_args_first("s", "r"); },
                 [] {
                     make_service();
                     omb_service_arg_t *first = omb_service_reply_args_first("s", "r");
                     ASSERT_NE(first, nullptr);
                     // "ra" is the argument of the reply; getting "a" here would mean that the
                     // service's own arguments had been returned.
                     EXPECT_STREQ(first->name, "ra");
                 }});
    t.push_back({FN(omb_service_reply_args_count), Kind::Forward,
                 [] { omb_service_reply_args_count("s", "r"); },
                 [] {
                     make_service();
                     // Counts the arguments of the reply "r" and not those of the service.
                     EXPECT_EQ(omb_service_reply_args_count("s", "r"), 1u);
                 }});
    t.push_back({FN(omb_service_reply_arg_exists), Kind::Forward,
                 [] { omb_service_reply_arg_exists("s", "r", "a"); },
                 [] {
                     make_service();
                     EXPECT_TRUE(omb_service_reply_arg_exists("s", "r", "ra"));
                 }});
    // These work on an argument list that the caller holds, so they need no agent and have no
    // probe. The loop copies each Row, because the elements of a braced list are const.
    for (Row r : {PROCESS(omb_service_args_add_int), PROCESS(omb_service_args_add_bool),
                  PROCESS(omb_service_args_add_double), PROCESS(omb_service_args_add_string),
                  PROCESS(omb_service_args_add_data), PROCESS(omb_service_args_clone),
                  PROCESS(omb_service_args_destroy), PROCESS(omb_free_services_list)})
        t.push_back(r);

    // ---- deprecated names
    t.push_back({FN(omb_parameter_create), Kind::Alias,
                 [] { omb_parameter_create("p", OMB_INTEGER_T, nullptr, 0); }, nullptr});
    // The alias rows carry no check. Their probes mirror those of the attribute rows: each names
    // an IO "p" that doesn't exist in the new context.
    t.push_back(
        {FN(omb_parameter_remove), Kind::Alias, [] { omb_parameter_remove("p"); }, nullptr});
    t.push_back({FN(omb_parameter_type), Kind::Alias, [] { omb_parameter_type("p"); }, nullptr});
    t.push_back({FN(omb_parameter_count), Kind::Alias, [] { omb_parameter_count(); }, nullptr});
    t.push_back({FN(omb_parameter_list), Kind::Alias,
                 [] {
                     size_t n = 0;
                     // The list is kept in a variable so that the count is filled in before it is
                     // passed on to the release.
                     char **list = omb_parameter_list(&n);
                     omb_free_io_list(list, n);
                 },
                 nullptr});
    t.push_back(
        {FN(omb_parameter_exists), Kind::Alias, [] { omb_parameter_exists("p"); }, nullptr});
    t.push_back({FN(omb_parameter_bool), Kind::Alias, [] { omb_parameter_bool("p"); }, nullptr});
    t.push_back({FN(omb_parameter_int), Kind::Alias, [] { omb_parameter_int("p"); }, nullptr});
    t.push_back(
        {FN(omb_parameter_double), Kind::Alias, [] { omb_parameter_double("p"); }, nullptr});
    t.push_back(
        {FN(omb_parameter_string), Kind::Alias, [] { free(omb_parameter_string("p")); }, nullptr});
    t.push_back({FN(omb_parameter_data), Kind::Alias,
                 [] {
                     // Both start empty, so freeing is valid even when the call finds no "p" and
                     // leaves the pointer alone.
                     void *d = nullptr;
                     size_t n = 0;
                     omb_parameter_data("p", &d, &n);
                     free(d);
                 },
                 nullptr});
    t.push_back({FN(omb_parameter_set_bool), Kind::Alias, [] { omb_parameter_set_bool("p", true); },
                 nullptr});
    t.push_back(
        {FN(omb_parameter_set_int), Kind::Alias, [] { omb_parameter_set_int("p", 1); }, nullptr});
    t.push_back({FN(omb_parameter_set_double), Kind::Alias,
                 [] { omb_parameter_set_double("p", 1); }, nullptr});
    t.push_back({FN(omb_parameter_set_string), Kind::Alias,
                 [] { omb_parameter_set_string("p", "x"); }, nullptr});
    t.push_back({FN(omb_parameter_set_data), Kind::Alias,
                 [] { omb_parameter_set_data("p", nullptr, 0); }, nullptr});
    t.push_back({FN(omb_parameter_add_constraint), Kind::Alias,
                 [] { omb_parameter_add_constraint("p", "max 1"); }, nullptr});
    t.push_back({FN(omb_parameter_set_description), Kind::Alias,
                 [] { omb_parameter_set_description("p", "x"); }, nullptr});
    t.push_back({FN(omb_parameter_set_detailed_type), Kind::Alias,
                 [] { omb_parameter_set_detailed_type("p", "t", "s"); }, nullptr});
    t.push_back({FN(omb_clear_parameter), Kind::Alias, [] { omb_clear_parameter("p"); }, nullptr});
    t.push_back({FN(omb_observe_parameter), Kind::Alias,
                 [] { omb_observe_parameter("p", ignore_io, nullptr); }, nullptr});
    // Has a probe although it merely releases a list: as an alias it must create the default agent
    // on its first call. omb_free_io_list, by contrast, is listed as process-wide and has no such
    // duty. Null with a count of 0 makes the release itself empty.
    t.push_back(
        {FN(omb_free_iop_list), Kind::Alias, [] { omb_free_iop_list(nullptr, 0); }, nullptr});

    // ---- process-wide functions
    for (Row r : {PROCESS(omb_clear_context),
                  PROCESS(omb_rt_set_time),
                  PROCESS(omb_rt_time),
                  PROCESS(omb_log),
                  PROCESS(omb_log_set_console),
                  PROCESS(omb_log_console),
                  PROCESS(omb_log_set_console_level),
                  PROCESS(omb_log_console_level),
                  PROCESS(omb_log_set_console_color),
                  PROCESS(omb_log_console_color),
                  PROCESS(omb_log_set_syslog),
                  PROCESS(omb_log_syslog),
                  PROCESS(omb_log_set_stream),
                  PROCESS(omb_log_stream),
                  PROCESS(omb_log_set_file),
                  PROCESS(omb_log_file),
                  PROCESS(omb_log_set_file_path),
                  PROCESS(omb_log_file_path),
                  PROCESS(omb_log_set_file_level),
                  PROCESS(omb_log_set_file_max_line_length),
                  PROCESS(omb_log_include_data),
                  PROCESS(omb_log_include_services),
                  PROCESS(omb_log_no_warning_if_undefined_service),
                  PROCESS(omb_version),
                  PROCESS(omb_protocol),
                  PROCESS(omb_json_node_parse_from_str),
                  PROCESS(omb_json_node_parse_from_str2),
                  PROCESS(omb_json_node_parse_from_file),
                  PROCESS(omb_json_node_dup),
                  PROCESS(omb_json_node_dump),
                  PROCESS(omb_json_node_insert),
                  PROCESS(omb_json_node_insert2),
                  PROCESS(omb_json_node_find),
                  PROCESS(omb_json_node_is_integer),
                  PROCESS(omb_json_node_is_double),
                  PROCESS(omb_json_node_new),
                  PROCESS(omb_json_node_destroy),
                  PROCESS(omb_json_node_test),
                  PROCESS(omb_json_new),
                  PROCESS(omb_json_destroy),
                  PROCESS(omb_json_open_map),
                  PROCESS(omb_json_close_map),
                  PROCESS(omb_json_open_array),
                  PROCESS(omb_json_close_array),
                  PROCESS(omb_json_add_null),
                  PROCESS(omb_json_add_bool),
                  PROCESS(omb_json_add_int),
                  PROCESS(omb_json_add_double),
                  PROCESS(omb_json_add_string),
                  PROCESS(omb_json_print),
                  PROCESS(omb_json_dump),
                  PROCESS(omb_json_compact_dump),
                  PROCESS(omb_json_node_for),
                  PROCESS(omb_json_insert_node),
                  PROCESS(omb_json_parse_from_str),
                  PROCESS(omb_json_parse_from_file),
                  PROCESS(omb_json_test),
                  PROCESS(omb_free_io_list)})
        t.push_back(r);

    // ---- network start and stop, freeze, channels and headers
    for (Row r : {PROCESS(omb_start_with_device),
                  PROCESS(omb_start_with_ip),
                  PROCESS(omb_start_with_brokers),
                  PROCESS(omb_stop),
                  PROCESS(omb_is_started),
                  PROCESS(omb_pipe_to_ruvidevi),
                  PROCESS(omb_pipe_inside_ruvidevi),
                  PROCESS(omb_unbind_pipe),
                  PROCESS(omb_monitor_pipe_stack),
                  PROCESS(omb_observe_forced_stop),
                  PROCESS(omb_set_command_line),
                  Row{"omb_set_command_line_from_args",
                      reinterpret_cast<const void *>(static_cast<void (*)(int, char **)>(
                          &omb_set_command_line_from_args)),
                      Kind::Process, nullptr, nullptr},
                  PROCESS(omb_command_line),
                  PROCESS(omb_freeze),
                  PROCESS(omb_unfreeze),
                  PROCESS(omb_is_frozen),
                  PROCESS(omb_observe_freeze),
                  PROCESS(omb_observe_channels),
                  PROCESS(omb_channel_join),
                  PROCESS(omb_channel_leave),
                  PROCESS(omb_channel_shout_str),
                  PROCESS(omb_channel_shout_data),
                  PROCESS(omb_channel_shout_zmsg),
                  PROCESS(omb_channel_whisper_str),
                  PROCESS(omb_channel_whisper_data),
                  PROCESS(omb_channel_whisper_zmsg),
                  PROCESS(omb_peer_add_header),
                  PROCESS(omb_peer_remove_header)})
        t.push_back(r);

    // ---- network monitor
    for (Row r : {PROCESS(omb_monitor_start),
                  PROCESS(omb_monitor_start_with_network),
                  PROCESS(omb_monitor_stop),
                  PROCESS(omb_monitor_is_running),
                  PROCESS(omb_observe_monitor),
                  PROCESS(omb_monitor_set_start_stop)})
        t.push_back(r);

    // ---- administrative commands: paths accepted from peers
    for (Row r : {PROCESS(omb_remote_paths_set_folder),
                  PROCESS(omb_remote_paths_folder),
                  PROCESS(omb_remote_paths_allow_anywhere),
                  PROCESS(omb_remote_paths_anywhere)})
        t.push_back(r);

    // ---- splits
    t.push_back({FN(omb_split_count), Kind::Forward, [] { omb_split_count(); },
                 [] {
                     // Added through the agent function, so the count of 1 shows that the form
                     // looks at core_agent.
                     ombagent_split_add(core_agent, "in", "far", "out");
                     EXPECT_EQ(omb_split_count(), 1u);
                 }});
    t.push_back({FN(omb_split_add), Kind::Forward, [] { omb_split_add("a", "b", "c"); },
                 [] {
                     uint64_t id = omb_split_add("in", "far", "out");
                     // Splits use the same id scheme as mappings: the hash of the three names
                     // joined by dots. A mapping and a split with equal names therefore have the
                     // same id, and the count below shows that this one is a split.
                     EXPECT_EQ(id, mapping_djb2_hash("in.far.out"));
                     EXPECT_EQ(ombagent_split_count(core_agent), 1u);
                 }});
    t.push_back({FN(omb_split_remove_with_id), Kind::Forward,
                 [] { omb_split_remove_with_id(1); },
                 [] {
                     uint64_t id = ombagent_split_add(core_agent, "in", "far", "out");
                     // Removing by the id that the add returned brings the count from 1 back to 0.
                     EXPECT_EQ(omb_split_remove_with_id(id), OMB_SUCCESS);
                     EXPECT_EQ(ombagent_split_count(core_agent), 0u);
                 }});
    t.push_back({FN(omb_split_remove_with_name), Kind::Forward,
                 [] { omb_split_remove_with_name("a", "b", "c"); },
                 [] {
                     ombagent_split_add(core_agent, "in", "far", "out");
                     // Takes the same three names as the add, in the same order: input, agent,
                     // output.
                     EXPECT_EQ(omb_split_remove_with_name("in", "far", "out"), OMB_SUCCESS);
                     EXPECT_EQ(ombagent_split_count(core_agent), 0u);
                 }});

    // ---- elections, security, brokers, network settings, timers
    t.push_back({FN(omb_election_join), Kind::Forward, [] { omb_election_join("e"); },
                 [] {
                     EXPECT_EQ(omb_election_join("vote"), OMB_SUCCESS);
                     // The list of elections must exist before its first entry is read on the next
                     // line.
                     ASSERT_NE(core_agent->elections, nullptr);
                     // An election is stored with the prefix "\o/ " in front of its name; the
                     // doubled backslash is the C++ escape for one.
                     EXPECT_STREQ((const char *)zlist_first(core_agent->elections), "\\o/ vote");
                     // Joining the same election again is refused. As this second call goes
                     // through the agent function, it also shows that the omb_ form joined on
                     // core_agent.
                     EXPECT_EQ(ombagent_election_join(core_agent, "vote"), OMB_FAILURE);
                 }});
    t.push_back({FN(omb_election_leave), Kind::Forward, [] { omb_election_leave("e"); },
                 [] {
                     ombagent_election_join(core_agent, "vote");
                     EXPECT_EQ(omb_election_leave("vote"), OMB_SUCCESS);
                     // Leaving the last election drops the list as well, so the field is null
                     // again and not an empty list.
                     EXPECT_EQ(core_agent->elections, nullptr);
                 }});
    // Process-wide settings and queries, so they get a name and an address but no call here.
    for (Row r : {PROCESS(omb_enable_security),
                  PROCESS(omb_disable_security),
                  PROCESS(omb_zmq_authenticator),
                  PROCESS(omb_broker_add),
                  PROCESS(omb_broker_add_secure),
                  PROCESS(omb_clear_brokers),
                  PROCESS(omb_broker_enable_with_endpoint),
                  PROCESS(omb_broker_set_advertized_endpoint),
                  PROCESS(omb_net_set_discovery_interval),
                  PROCESS(omb_net_set_timeout),
                  PROCESS(omb_net_set_publishing_port),
                  PROCESS(omb_net_set_log_stream_port),
                  PROCESS(omb_net_set_high_water_marks),
                  PROCESS(omb_set_ipc_dir),
                  PROCESS(omb_ipc_dir),
                  PROCESS(omb_set_ipc),
                  PROCESS(omb_has_ipc),
                  PROCESS(omb_set_inproc),
                  PROCESS(omb_get_inproc),
                  PROCESS(omb_net_raise_sockets_limit),
                  PROCESS(omb_net_devices_list),
                  PROCESS(omb_net_addresses_list),
                  PROCESS(omb_free_net_devices_list),
                  PROCESS(omb_free_net_addresses_list),
                  PROCESS(omb_timer_start),
                  PROCESS(omb_timer_stop)})
        t.push_back(r);
    return t;
}

// The omb_ names the library must export, from the list the export check uses.
std::set<std::string> exported_omb_names()
{
    // The macro has to expand to the path of the list. It is the same file that the export check
    // reads, so the two can't drift apart.
    std::ifstream in(RUVIDEVI_EXPORTED_FUNCTIONS);
    // An unreadable file gives an empty set. The caller then reports each built function as
    // missing, and this failure comes first and tells why.
    EXPECT_TRUE(in.good());
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        // Cuts off a comment. Without a '#', find returns npos and substr keeps the whole line.
        // For example, "  omb_stop  # note" becomes "  omb_stop  " here and "omb_stop" after the
        // next two lines.
        line = line.substr(0, line.find('#'));
        // On a blank line find_first_not_of returns npos, and erasing that many characters empties
        // the line, so it is skipped below.
        line.erase(0, line.find_first_not_of(" \t"));
        // On an empty line find_last_not_of returns npos, and adding 1 wraps to 0, so the erase
        // starts at 0 and stays in range.
        line.erase(line.find_last_not_of(" \t") + 1);
        // rfind with position 0 tests for a prefix without searching the rest. Names that begin
        // with "ombagent_" don't match, so the agent functions stay out of the set.
        if (line.rfind("omb_", 0) == 0)
            names.insert(line);
    }
    return names;
}

// Adds nothing to FreshContext; it gives these tests a group name of their own.
class DefaultAgentForms : public FreshContext {};

// The table is the exported list: built functions have a row with their address, pending ones
// are not exported yet, and no name appears twice.
TEST_F(DefaultAgentForms, TableMatchesTheExportedList)
{
    // Reading the list and building the rows makes no library call, so this test leaves the
    // library untouched.
    const std::set<std::string> exported = exported_omb_names();
    std::set<std::string> seen;
    for (const Row &row : rows()) {
        SCOPED_TRACE(row.name);
        // insert reports false when the name is already there, which is how a function listed
        // twice is caught.
        EXPECT_TRUE(seen.insert(row.name).second) << "duplicate row";
        if (row.kind == Kind::Pending)
            EXPECT_EQ(exported.count(row.name), 0u) << "built: give it a full row";
        else
            EXPECT_EQ(exported.count(row.name), 1u) << "missing from exported_functions.txt";
    }
    // The opposite direction: a function that was added to the exported list without a row here is
    // reported by name.
    for (const std::string &name : exported)
        EXPECT_EQ(seen.count(name), 1u) << name << " has no row";
}

// Whatever the first call is, it creates the context and the activated default agent first.
TEST_F(DefaultAgentForms, FirstCallCreatesTheDefaultAgent)
{
    for (const Row &row : rows()) {
        // Leaves out the Process and Pending rows, whose probe is null.
        if (!row.probe)
            continue;
        SCOPED_TRACE(row.name);
        // Clearing in every pass makes each probe the first call of a new context. Without it, the
        // first row would create the agent and the others would prove nothing.
        omb_clear_context();
        // Confirms the starting point, so that the agent found after the probe must have been made
        // by it.
        ASSERT_EQ(core_agent, nullptr);
        row.probe();
        // An ASSERT, as the next line passes core_agent on. A failure here ends the whole test, so
        // the rows after it are not tried; the trace names the row at fault.
        ASSERT_NE(core_agent, nullptr);
        EXPECT_TRUE(ombagent_is_activated(core_agent));
    }
}

// Each forwarding form acts on the default agent; its twin sees the effect, and the reverse.
TEST_F(DefaultAgentForms, ForwardingFormsActOnTheDefaultAgent)
{
    for (const Row &row : rows()) {
        // Rows of the other kinds carry no check and are passed over before anything is set up.
        if (row.kind != Kind::Forward)
            continue;
        SCOPED_TRACE(row.name);
        // Catches a Forward row that was added without a check; calling the empty function would
        // throw instead of naming the row.
        ASSERT_TRUE(row.check) << "forwarding row without check";
        // Each check starts from nothing, so counts such as one mapping or one service can be
        // exact whatever the earlier rows left behind.
        omb_clear_context();
        // The checks use core_agent before any omb_ call, for instance to create IOs, so the
        // default agent has to be there first.
        core_init_agent();
        // Another activated agent that must stay untouched.
        ombagent_t *other = ombagent_new("other", true);
        // Taken before the check and owned by this test; the comparison after the check frees it
        // through take().
        char *before = ombagent_definition_json(other);
        row.check();
        // A form that acted on the wrong active agent and changed its definition, say by adding an
        // IO or a service there, would show as a difference here.
        EXPECT_EQ(take(ombagent_definition_json(other)), take(before));
        EXPECT_EQ(take(ombagent_name(other)), "other");
    }
}

} // namespace
