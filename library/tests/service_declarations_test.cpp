// Services declared on agents: arguments, replies, descriptions, their queries and refusals, the
// default agent's callback wrappers, and services read from definition documents.
#include "omb_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::string take(char *text)
{
    std::string s = text ? text : "<none>";
    free(text);
    return s;
}

// A callback with an empty body, for tests that look only at declarations. Its address matters
// too: it is compared with the callback stored in a service record.
void ignore(ombagent_t *, const char *, const char *, const char *, omb_service_arg_t *, size_t,
            const char *, void *)
{
}

// Gives each test an agent named "callee", made after the base class has done its own set-up.
class ServiceDeclarations : public FreshContext {
protected:
    void SetUp() override
    {
        FreshContext::SetUp();
        agent = ombagent_new("callee", true);
    }
    ombagent_t *agent = nullptr;
};

// The part of an argument record that two agents can have in common: name, type and size. The
// description and the link to the next record stay out, so lists read from different agents
// compare equal when their declarations do. The defaulted comparison is what lets whole vectors be
// compared.
struct ArgView {
    std::string name;
    omb_io_value_type_t type;
    size_t size;
    bool operator==(const ArgView &) const = default;
};

// Follows the next links from the first record. A null head, as for a service without arguments,
// gives an empty vector. Nothing is freed: the records still belong to the agent's definition.
std::vector<ArgView> view(const omb_service_arg_t *arg)
{
    std::vector<ArgView> out;
    for (; arg; arg = arg->next)
        out.push_back({arg->name ? arg->name : "<none>", arg->type, arg->size});
    return out;
}

// The count is read after the call that fills it.
std::vector<std::string> names(char **list, const size_t *count)
{
    // The range constructor copies every name, so the list can be freed right after. With a count
    // of 0 the range is empty and the vector too.
    std::vector<std::string> out(list, list + *count);
    omb_free_services_list(list, *count);
    return out;
}

// Builds one service with five arguments and two replies beside a bare one, reads everything back
// through the queries, sends it through the definition document into a second agent, and then
// takes it apart again.
TEST_F(ServiceDeclarations, ArgumentsRepliesAndDescriptionsAreDeclaredInOrder)
{
    // Cleared by hand so that the check after the next call shows the declaration itself raised
    // the flag.
    agent->network_need_to_send_definition_update = false;
    ASSERT_EQ(ombagent_service_init(agent, "move", ignore, nullptr), OMB_SUCCESS);
    EXPECT_TRUE(agent->network_need_to_send_definition_update);
    ASSERT_EQ(ombagent_service_init(agent, "stop", ignore, nullptr), OMB_SUCCESS);
    // One argument for each type a service accepts here. The order of this list is the order
    // expected from the queries and from the document below.
    for (auto [name, type] : std::vector<std::pair<const char *, omb_io_value_type_t>>{
             {"x", OMB_INTEGER_T}, {"speed", OMB_DOUBLE_T}, {"label", OMB_STRING_T},
             {"fast", OMB_BOOL_T}, {"blob", OMB_DATA_T}})
        ASSERT_EQ(ombagent_service_arg_add(agent, "move", name, type), OMB_SUCCESS) << name;
    ASSERT_EQ(ombagent_service_reply_add(agent, "move", "moved"), OMB_SUCCESS);
    ASSERT_EQ(ombagent_service_reply_add(agent, "move", "failed"), OMB_SUCCESS);
    // Only "moved" gets an argument; "failed" stays bare, so that the counts 1 and 0 further down
    // show that arguments belong to one reply and not to the service.
    ASSERT_EQ(ombagent_service_reply_arg_add(agent, "move", "moved", "where", OMB_INTEGER_T),
              OMB_SUCCESS);
    ASSERT_EQ(ombagent_service_set_description(agent, "move", "moves it"), OMB_SUCCESS);
    ASSERT_EQ(ombagent_service_arg_set_description(agent, "move", "speed", "m/s"), OMB_SUCCESS);
    ASSERT_EQ(ombagent_service_reply_set_description(agent, "move", "moved", "done"), OMB_SUCCESS);
    ASSERT_EQ(ombagent_service_reply_arg_set_description(agent, "move", "moved", "where", "at"),
              OMB_SUCCESS);

    EXPECT_EQ(ombagent_service_count(agent), 2u);
    EXPECT_TRUE(ombagent_service_exists(agent, "move"));
    EXPECT_FALSE(ombagent_service_exists(agent, "jump"));
    // Shared by the list queries below; each one overwrites it, and names reads it through the
    // pointer only once the query has returned.
    size_t n = 0;
    EXPECT_EQ(names(ombagent_service_list(agent, &n), &n), (std::vector<std::string>{"move", "stop"}));
    // An integer takes 4 bytes, a double 8 and a boolean 1. String and data arguments have no size
    // fixed by their type, so a mere declaration shows 0.
    EXPECT_EQ(view(ombagent_service_args_first(agent, "move")),
              (std::vector<ArgView>{{"x", OMB_INTEGER_T, 4},
                                    {"speed", OMB_DOUBLE_T, 8},
                                    {"label", OMB_STRING_T, 0},
                                    {"fast", OMB_BOOL_T, 1},
                                    {"blob", OMB_DATA_T, 0}}));
    EXPECT_EQ(ombagent_service_args_count(agent, "move"), 5u);
    EXPECT_EQ(ombagent_service_args_count(agent, "stop"), 0u);
    EXPECT_TRUE(ombagent_service_arg_exists(agent, "move", "blob"));
    // An argument is looked up within its service: "blob" exists in "move" but is unknown to
    // "stop".
    EXPECT_FALSE(ombagent_service_arg_exists(agent, "stop", "blob"));
    EXPECT_TRUE(ombagent_service_has_replies(agent, "move"));
    EXPECT_FALSE(ombagent_service_has_replies(agent, "stop"));
    EXPECT_TRUE(ombagent_service_has_reply(agent, "move", "failed"));
    EXPECT_EQ(names(ombagent_service_reply_names(agent, "move", &n), &n),
              (std::vector<std::string>{"moved", "failed"}));
    EXPECT_EQ(view(ombagent_service_reply_args_first(agent, "move", "moved")),
              (std::vector<ArgView>{{"where", OMB_INTEGER_T, 4}}));
    EXPECT_EQ(ombagent_service_reply_args_count(agent, "move", "moved"), 1u);
    EXPECT_EQ(ombagent_service_reply_args_count(agent, "move", "failed"), 0u);
    EXPECT_TRUE(ombagent_service_reply_arg_exists(agent, "move", "moved", "where"));
    EXPECT_EQ(take(ombagent_service_description(agent, "move")), "moves it");
    EXPECT_EQ(take(ombagent_service_description(agent, "stop")), "<none>");
    EXPECT_EQ(take(ombagent_service_arg_description(agent, "move", "speed")), "m/s");
    EXPECT_EQ(take(ombagent_service_reply_description(agent, "move", "moved")), "done");
    EXPECT_EQ(take(ombagent_service_reply_arg_description(agent, "move", "moved", "where")), "at");

    // The definition document carries all of it, and reads back into the same records.
    const std::string json = take(ombagent_definition_json(agent));
    // "x" was declared first and "blob" last, so their positions in the text show that the
    // document keeps the order of declaration.
    EXPECT_LT(json.find("\"x\""), json.find("\"blob\""));
    EXPECT_NE(json.find("\"DATA\""), std::string::npos);
    EXPECT_NE(json.find("\"moved\""), std::string::npos);
    // The copy has no services of its own; all that is compared below comes from the loaded text.
    ombagent_t *copy = ombagent_new("copy", false);
    ASSERT_EQ(ombagent_definition_load_str(copy, json.c_str()), OMB_SUCCESS);
    // Compares names, types and sizes in order, so an argument lost, moved or given another type
    // on the way through the document would show.
    EXPECT_EQ(view(ombagent_service_args_first(copy, "move")),
              view(ombagent_service_args_first(agent, "move")));
    EXPECT_EQ(take(ombagent_service_arg_description(copy, "move", "speed")), "m/s");
    EXPECT_EQ(view(ombagent_service_reply_args_first(copy, "move", "moved")),
              (std::vector<ArgView>{{"where", OMB_INTEGER_T, 4}}));
    EXPECT_EQ(take(ombagent_definition_json(copy)).find("\"speed\"") != std::string::npos, true);

    // Removals.
    EXPECT_EQ(ombagent_service_arg_remove(agent, "move", "label"), OMB_SUCCESS);
    // Five arguments were declared and "label" is gone, which leaves four.
    EXPECT_EQ(ombagent_service_args_count(agent, "move"), 4u);
    EXPECT_EQ(ombagent_service_reply_arg_remove(agent, "move", "moved", "where"), OMB_SUCCESS);
    // "moved" stays, although its only argument has just been removed: a reply does not depend on
    // having arguments.
    EXPECT_EQ(ombagent_service_reply_remove(agent, "move", "failed"), OMB_SUCCESS);
    EXPECT_EQ(names(ombagent_service_reply_names(agent, "move", &n), &n),
              (std::vector<std::string>{"moved"}));
    EXPECT_EQ(ombagent_service_remove(agent, "move"), OMB_SUCCESS);
    EXPECT_EQ(names(ombagent_service_list(agent, &n), &n), (std::vector<std::string>{"stop"}));
    // Removing the service takes its remaining arguments and reply along. The search is for a bare
    // piece of text, so it would also find the reply name "moved" if that were left behind.
    EXPECT_EQ(take(ombagent_definition_json(agent)).find("move"), std::string::npos);
}

// The counterpart of ignore for the default agent's functions, whose callbacks get no agent as
// first parameter.
void ignore_default(const char *, const char *, const char *, omb_service_arg_t *, size_t,
                    const char *, void *)
{
}

// A new service name that is empty, too long or holds a control character is a programming
// error, in both forms: the process stops, naming the condition that failed.
TEST_F(ServiceDeclarations, InvalidNewServiceNamesStopTheProcess)
{
    // The threadsafe style runs the test program anew for each death check instead of only
    // forking, which matters when the process may hold several threads. The child therefore goes
    // through the test from its beginning up to the statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string long_name(1025, 'n');
    // Each name is tried through both forms. The texts are regular expressions matched against
    // what the dying process wrote to its error stream.
    struct Case {
        const char *what;
        std::string name;
        const char *logged; // before the assertion
        // Parentheses are escaped because they stand for themselves in the asserted condition and
        // would otherwise form a group.
        const char *condition;
    } cases[] = {
        {"empty", "", "", "name && strlen\\(name\\) > 0"},
        {"too long", long_name, "", "model_check_string\\(name, OMB_MAX_SERVICE_NAME_LENGTH\\)"},
        {"tab", "a\tb", "string 'a\tb' contains invalid characters.*",
         "model_check_string\\(name, OMB_MAX_SERVICE_NAME_LENGTH\\)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The statement runs in a child process, so the console is switched on inside it: the
        // parent's logging stays as it was.
        EXPECT_DEATH(
            {
                omb_log_set_console(true);
                ombagent_service_init(agent, c.name.c_str(), ignore, nullptr);
            },
            std::string(c.logged) + "ombagent_service_init: assertion failed: " + c.condition);
        // The same name through the default agent's form must be reported under omb_service_init,
        // although the condition is the same.
        EXPECT_DEATH(
            {
                omb_log_set_console(true);
                omb_service_init(c.name.c_str(), ignore_default, nullptr);
            },
            std::string(c.logged) + "omb_service_init: assertion failed: " + c.condition);
    }
    // The calls ran in children that died, so the agent of this process has gained no service.
    EXPECT_EQ(ombagent_service_count(agent), 0u);
    // The names of arguments and replies: an empty argument name, a name too long or holding a
    // character 9 to 13 stop the process too.
    ASSERT_EQ(ombagent_service_init(agent, "s", ignore, nullptr), OMB_SUCCESS);
    // The service "s" and the reply "r" exist so that the cases below are stopped by the name
    // check and not by a missing service or reply.
    ASSERT_EQ(ombagent_service_reply_add(agent, "s", "r"), OMB_SUCCESS);
    // These operations have different signatures, so each is wrapped in a function without
    // parameters. Most messages stop at "model_check_string", ahead of the parenthesis, and so
    // need no escaping.
    struct Other {
        const char *what;
        std::function<void()> op;
        const char *message;
    } others[] = {
        {"empty argument", [&] { ombagent_service_arg_add(agent, "s", "", OMB_INTEGER_T); },
         "ombagent_service_arg_add: assertion failed: arg_name && strlen\\(arg_name\\) > 0"},
        {"argument with a tab", [&] { ombagent_service_arg_add(agent, "s", "a\tb", OMB_INTEGER_T); },
         "ombagent_service_arg_add: assertion failed: model_check_string"},
        {"long reply argument",
         [&] { ombagent_service_reply_arg_add(agent, "s", "r", long_name.c_str(), OMB_INTEGER_T); },
         "ombagent_service_reply_arg_add: assertion failed: model_check_string"},
        {"reply with a line feed", [&] { ombagent_service_reply_add(agent, "s", "a\nb"); },
         "ombagent_service_reply_add: assertion failed: model_check_string"},
        {"described reply too long",
         [&] { ombagent_service_reply_set_description(agent, "s", long_name.c_str(), "d"); },
         "ombagent_service_reply_set_description: assertion failed: model_check_string"},
        {"reply description asked with a tab",
         [&] { free(ombagent_service_reply_description(agent, "s", "a\tb")); },
         "ombagent_service_reply_description: assertion failed: model_check_string"},
    };
    for (const Other &o : others) {
        SCOPED_TRACE(o.what);
        // The check fails if the operation returns, even when it returns an error: a refusal alone
        // is not enough here.
        EXPECT_DEATH(o.op(), o.message);
    }
    // A reply named "" is no fault.
    EXPECT_EQ(ombagent_service_reply_add(agent, "s", ""), OMB_SUCCESS);
}

// Lines are logged under the name of the public operation that was called, also those of the
// lookups it shares with others.
TEST_F(ServiceDeclarations, LinesCarryThePublicOperationsName)
{
    // "s" with reply "r" is all that exists. In the cases "x" is an unknown service, "q" an
    // unknown reply and "z" an unknown argument, so each name decides which refusal is reached.
    ASSERT_EQ(ombagent_service_init(agent, "s", ignore, nullptr), OMB_SUCCESS);
    ombagent_service_reply_add(agent, "s", "r");
    struct Case {
        std::function<void()> op;
        // The parts are the agent's name, the level, the public function and the message,
        // separated by semicolons. Among these cases a refused change is logged as an error, while
        // the count query that finds nothing logs at debug level.
        const char *line;
    } cases[] = {
        {[&] { ombagent_service_init(agent, "s", ignore, nullptr); },
         "callee;ERROR;ombagent_service_init;service with name s exists and already has a callback"},
        {[&] { ombagent_service_reply_remove(agent, "s", "q"); },
         "callee;ERROR;ombagent_service_reply_remove;service with name s has no reply named q"},
        {[&] { ombagent_service_reply_remove(agent, "x", "q"); },
         "callee;ERROR;ombagent_service_reply_remove;service with name x does not exist"},
        {[&] { ombagent_service_reply_args_count(agent, "s", "q"); },
         "callee;DEBUG;ombagent_service_reply_args_count;could not find service with name s and reply q"},
        {[&] { ombagent_service_reply_arg_add(agent, "s", "r", "a", OMB_IMPULSION_T); },
         "callee;ERROR;ombagent_service_reply_arg_add;impulsion type is not allowed as a service argument"},
        {[&] { ombagent_service_arg_add(agent, "x", "a", OMB_INTEGER_T); },
         "callee;ERROR;ombagent_service_arg_add;service with name x does not exist"},
        {[&] { ombagent_service_arg_set_description(agent, "s", "z", "d"); },
         "callee;ERROR;ombagent_service_arg_set_description;no argument named z for service s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Made anew for each case, so that a line from an earlier operation cannot satisfy the
        // search.
        ConsoleCapture capture;
        c.op();
        const std::string log = capture.all();
        // The added line feed requires the message to end where the expected text ends; without it
        // a longer message would pass too.
        EXPECT_NE(log.find(std::string(c.line) + "\n"), std::string::npos) << log;
    }
}

// Every refusal logs its reason, changes nothing and leaves the update flag alone.
TEST_F(ServiceDeclarations, RefusalsLeaveTheDefinitionUnchanged)
{
    // The definition that every case must leave as it is: service "s" with argument "a" and reply
    // "r". The names "x", "z" and "q" in the cases are missing from it.
    ASSERT_EQ(ombagent_service_init(agent, "s", ignore, nullptr), OMB_SUCCESS);
    ombagent_service_arg_add(agent, "s", "a", OMB_INTEGER_T);
    ombagent_service_reply_add(agent, "s", "r");
    // One refused operation with its result and the text it must log. The text in absent must not
    // be logged; it proves the order of two checks.
    struct Case {
        const char *what;
        std::function<omb_result_t()> op;
        // Not a failure in every case: removing a missing argument of a service logs a message and
        // still gives OMB_SUCCESS, whereas removing a missing argument of a reply gives
        // OMB_FAILURE.
        omb_result_t expected;
        const char *message;
        const char *absent = nullptr;
    };
    // The messages are matched literally, down to the quotes around 'x' in some and a double space
    // in one. In "impulsion before lookup" both the type and the service are wrong; only the type
    // may be reported, so the type is checked first.
    const std::vector<Case> cases = {
        {"second callback", [&] { return ombagent_service_init(agent, "s", ignore, nullptr); },
         OMB_FAILURE, "service with name s exists and already has a callback"},
        {"remove unknown", [&] { return ombagent_service_remove(agent, "x"); }, OMB_FAILURE,
         "service with name 'x' does not exist"},
        {"describe unknown", [&] { return ombagent_service_set_description(agent, "x", "d"); },
         OMB_FAILURE, "service with name 'x' does not exist"},
        {"impulsion before lookup",
         [&] { return ombagent_service_arg_add(agent, "x", "a", OMB_IMPULSION_T); }, OMB_FAILURE,
         "impulsion type is not allowed as a service argument", "does not exist"},
        {"unknown type", [&] { return ombagent_service_arg_add(agent, "s", "a", OMB_UNKNOWN_T); },
         OMB_FAILURE, "unknown type is not allowed as a service argument"},
        {"argument of unknown service",
         [&] { return ombagent_service_arg_add(agent, "x", "a", OMB_INTEGER_T); }, OMB_FAILURE,
         "service with name x does not exist"},
        {"remove missing argument", [&] { return ombagent_service_arg_remove(agent, "s", "z"); },
         OMB_SUCCESS, "no argument named z for service s"},
        {"describe missing argument",
         [&] { return ombagent_service_arg_set_description(agent, "s", "z", "d"); }, OMB_FAILURE,
         "no argument named z for service s"},
        {"duplicate reply", [&] { return ombagent_service_reply_add(agent, "s", "r"); },
         OMB_FAILURE, "service reply with name r already exists"},
        {"reply of unknown service", [&] { return ombagent_service_reply_add(agent, "x", "r"); },
         OMB_FAILURE, "service with name x does not exist"},
        {"remove unknown reply", [&] { return ombagent_service_reply_remove(agent, "s", "q"); },
         OMB_FAILURE, "service with name s has no reply named q"},
        {"impulsion reply argument",
         [&] { return ombagent_service_reply_arg_add(agent, "s", "r", "a", OMB_IMPULSION_T); },
         OMB_FAILURE, "impulsion type is not allowed as a service argument"},
        {"reply argument of unknown reply",
         [&] { return ombagent_service_reply_arg_add(agent, "s", "q", "a", OMB_INTEGER_T); },
         OMB_FAILURE, "service with name s has no reply named q"},
        {"remove missing reply argument",
         [&] { return ombagent_service_reply_arg_remove(agent, "s", "r", "z"); }, OMB_FAILURE,
         "no argument named z for reply r in service s"},
        {"remove argument of unknown reply",
         [&] { return ombagent_service_reply_arg_remove(agent, "s", "q", "z"); }, OMB_FAILURE,
         "service with name s  has no reply named q"},
        {"describe missing reply argument",
         [&] { return ombagent_service_reply_arg_set_description(agent, "s", "r", "z", "d"); },
         OMB_FAILURE, "no argument named z for reply r in service s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the capture starts, so that the log searched below belongs to the operation
        // alone.
        const std::string before = take(ombagent_definition_json(agent));
        // Cleared for every case, because the declarations before the loop may have raised it; a
        // flag found set afterwards comes from the refused operation.
        agent->network_need_to_send_definition_update = false;
        ConsoleCapture capture;
        EXPECT_EQ(c.op(), c.expected);
        const std::string log = capture.all();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        if (c.absent) {
            EXPECT_EQ(log.find(c.absent), std::string::npos) << log;
        }
        // Comparing the whole document also catches a change to something the case did not name,
        // such as a reply left half declared.
        EXPECT_EQ(take(ombagent_definition_json(agent)), before);
        EXPECT_FALSE(agent->network_need_to_send_definition_update);
    }
    // Lookups of unknown entries give none, 0 or false.
    size_t n = 7;
    // The count starts at 7, so the 0 expected next shows that the query wrote it even though it
    // found nothing.
    EXPECT_EQ(ombagent_service_reply_names(agent, "x", &n), nullptr);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(ombagent_service_args_first(agent, "x"), nullptr);
    EXPECT_EQ(ombagent_service_reply_args_first(agent, "s", "q"), nullptr);
    EXPECT_EQ(ombagent_service_description(agent, "x"), nullptr);
    EXPECT_EQ(ombagent_service_reply_arg_description(agent, "s", "r", "z"), nullptr);
    EXPECT_FALSE(ombagent_service_reply_arg_exists(agent, "x", "r", "a"));
    ombagent_t *empty = ombagent_new("empty", false);
    // Set to 7 again for the same reason: an agent without services must give null and also write
    // the 0.
    n = 7;
    EXPECT_EQ(ombagent_service_list(empty, &n), nullptr);
    EXPECT_EQ(n, 0u);
}

// Declaring "a" twice is accepted and keeps both records. Since names are searched from the front,
// describing and removing reach the integer one; after the removal the string one is left and can
// be reached by the same name.
TEST_F(ServiceDeclarations, RepeatedArgumentNamesActOnTheFirst)
{
    ombagent_service_init(agent, "s", ignore, nullptr);
    ombagent_service_arg_add(agent, "s", "a", OMB_INTEGER_T);
    ombagent_service_arg_add(agent, "s", "a", OMB_STRING_T);
    ombagent_service_arg_set_description(agent, "s", "a", "first");
    // The std::string on the right makes this a comparison of text and not of pointers.
    EXPECT_EQ(ombagent_service_args_first(agent, "s")->description, std::string("first"));
    EXPECT_EQ(ombagent_service_args_first(agent, "s")->next->description, nullptr);
    ombagent_service_arg_remove(agent, "s", "a");
    EXPECT_EQ(view(ombagent_service_args_first(agent, "s")),
              (std::vector<ArgView>{{"a", OMB_STRING_T, 0}}));
}

// A service read from a definition document gets its callback without a new definition.
TEST_F(ServiceDeclarations, CallbackAttachedToAServiceReadFromADocument)
{
    ASSERT_EQ(ombagent_definition_load_str(
                  agent, R"({"definition": {"name": "callee", "services": [{"name": "ping",
                  "arguments": [{"name": "n", "type": "INTEGER"}]}]}})"),
              OMB_SUCCESS);
    // The record is taken from the table itself to look at its callback. The pointer is kept
    // across the call below, so the later checks also show that the existing record was filled in
    // and not replaced by a new one.
    omb_service_t *service =
        static_cast<omb_service_t *>(zhash_lookup(agent->definition->services_table, "ping"));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->cb, nullptr);
    const std::string before = take(ombagent_definition_json(agent));
    // Cleared so that the check below speaks of the registration alone. A new service raises this
    // flag; giving a callback to a known one must not, since the document stays the same.
    agent->network_need_to_send_definition_update = false;
    // Only its address is used, to recognise the pointer stored with the callback.
    int data = 0;
    EXPECT_EQ(ombagent_service_init(agent, "ping", ignore, &data), OMB_SUCCESS);
    EXPECT_EQ(service->cb, ignore);
    EXPECT_EQ(service->cb_data, &data);
    EXPECT_FALSE(agent->network_need_to_send_definition_update);
    EXPECT_EQ(take(ombagent_definition_json(agent)), before);
}

// Calls through the handle of a destroyed agent give OMB_FAILURE, 0, false or null according to
// their return type, and write no line.
TEST_F(ServiceDeclarations, DestroyedAgentDoesNothingSilently)
{
    ombagent_service_init(agent, "s", ignore, nullptr);
    // The destroy call takes the address of the variable, so the old handle is copied first.
    ombagent_t *stale = agent;
    ombagent_destroy(&agent);
    // Starts after the destruction, whose own lines are of no interest here.
    ConsoleCapture capture;
    EXPECT_EQ(ombagent_service_init(stale, "t", ignore, nullptr), OMB_FAILURE);
    EXPECT_EQ(ombagent_service_arg_add(stale, "s", "a", OMB_INTEGER_T), OMB_FAILURE);
    EXPECT_EQ(ombagent_service_remove(stale, "s"), OMB_FAILURE);
    EXPECT_EQ(ombagent_service_count(stale), 0u);
    EXPECT_FALSE(ombagent_service_exists(stale, "s"));
    EXPECT_EQ(ombagent_service_description(stale, "s"), nullptr);
    // A call takes the argument list by address. Since this call is refused, the list must still
    // be there afterwards, and the test has to free it.
    omb_service_arg_t *list = nullptr;
    omb_service_args_add_int(&list, 1);
    EXPECT_EQ(ombagent_service_call(stale, "callee", "s", &list, nullptr), OMB_FAILURE);
    EXPECT_NE(list, nullptr); // left to the caller
    omb_service_args_destroy(&list);
    EXPECT_EQ(capture.all(), "");
}

// ---- default agent

std::vector<std::string> g_default_calls;
// Writes one line per call: the registration's own text, the sender, the service, the number of
// arguments and the first value if there is one. It needs my_data to be a C string and the first
// argument to be an integer.
void record_default(const char *sender_name, const char *, const char *service_name,
                    omb_service_arg_t *first, size_t count, const char *, void *my_data)
{
    g_default_calls.push_back(std::string(static_cast<const char *>(my_data)) + " " +
                              sender_name + " " + service_name + " " + std::to_string(count) +
                              (first ? " " + std::to_string(first->as_int) : ""));
}

class DefaultAgentServices : public FreshContext {};

TEST_F(DefaultAgentServices, CallbackWithoutAgentKeepsTheFirstRegistration)
{
    // The record is global and would otherwise still hold calls from an earlier test.
    g_default_calls.clear();
    // Two texts to tell the registrations apart. They are arrays and not literals because the
    // callback data is passed as a pointer to non-const void.
    static char first[] = "first", second[] = "second";
    ASSERT_EQ(omb_service_init("s", record_default, first), OMB_SUCCESS);
    omb_service_arg_add("s", "n", OMB_INTEGER_T);
    {
        // The inner block ends the capture before the service is called below.
        ConsoleCapture capture;
        EXPECT_EQ(omb_service_init("s", record_default, second), OMB_FAILURE);
        EXPECT_NE(capture.all().find("service with name s exists and already has a callback"),
                  std::string::npos);
    }
    omb_service_arg_t *list = nullptr;
    omb_service_args_add_int(&list, 9);
    // The default agent calls itself by its name "no_name". The callback has already run when the
    // call returns, as the next check needs.
    EXPECT_EQ(omb_service_call("no_name", "s", &list, nullptr), OMB_SUCCESS);
    // "first" shows that the refused registration did not replace the stored data; then come
    // sender "no_name", service "s", 1 argument and its value 9.
    EXPECT_EQ(g_default_calls, (std::vector<std::string>{"first no_name s 1 9"}));

    // Removal drops the wrapper; a new registration under the same name is accepted again.
    EXPECT_EQ(omb_service_remove("s"), OMB_SUCCESS);
    // The wrapper table must shrink together with the definition, or an entry would outlive its
    // service.
    EXPECT_EQ(zhash_size(core_context->service_cb_wrappers), 0u);
    EXPECT_EQ(omb_service_remove("s"), OMB_FAILURE);
    // Registers with the other data, so there is again a wrapper for the clearing of the whole
    // definition to drop.
    ASSERT_EQ(omb_service_init("s", record_default, second), OMB_SUCCESS);
    omb_clear_definition();
    EXPECT_EQ(zhash_size(core_context->service_cb_wrappers), 0u);
    EXPECT_FALSE(omb_service_exists("s"));

    // A refused agent-level registration (a callback given through the agent form first) leaves
    // no wrapper behind.
    ASSERT_EQ(ombagent_service_init(core_agent, "t", ignore, nullptr), OMB_SUCCESS);
    // The service "t" already has a callback from the agent form, so this fails in the shared
    // registration; the wrapper must not stay in the table after that.
    EXPECT_EQ(omb_service_init("t", record_default, first), OMB_FAILURE);
    EXPECT_EQ(zhash_size(core_context->service_cb_wrappers), 0u);
}

} // namespace
