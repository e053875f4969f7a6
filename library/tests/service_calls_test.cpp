// Service calls: argument lists, their frames and decoding, delivery to agents of this process,
// calls handed to the network through its hooks, and received calls.
#include "omb_test_support.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Two lower-case digits per byte, so 0x0A 0xFF becomes "0aff". With size 0 the data is not touched
// and the result is empty, which lets null data pass.
std::string hex(const void *data, size_t size)
{
    std::string out;
    char b[3];
    for (size_t i = 0; i < size; ++i) {
        snprintf(b, sizeof b, "%02x", static_cast<const unsigned char *>(data)[i]);
        out += b;
    }
    return out;
}

// An empty frame gives "", which is how the expected frame lists below write it.
std::string frame_hex(zframe_t *frame) { return hex(zframe_data(frame), zframe_size(frame)); }

// One received call, with its arguments as text.
struct Received {
    // Kept to compare addresses; the agent may be destroyed before the test ends. The texts beside
    // it are copies, so they outlive the argument list and the message.
    ombagent_t *callee;
    std::string sender_name, sender_uuid, service, token, args;
    size_t count;
    int64_t timestamp;
};
std::vector<Received> g_calls;
// Run by record() inside the service callback, which lets a test change agents or make calls while
// a delivery is still under way.
std::function<void()> g_during_call;

// Turns a list into one comparable line. Each value has a letter or quotes for its type, so an
// integer 5 ("i5") and a double 5 ("d5.000000") cannot be mistaken for each other.
std::string describe(const omb_service_arg_t *arg)
{
    std::string out;
    for (; arg; arg = arg->next) {
        if (!out.empty())
            out += ",";
        // Lists built with the omb_service_args_add functions show no names here, while decoded
        // ones do: "i5" against "i=i5". The expected texts tell the two kinds apart by this.
        if (arg->name)
            out += std::string(arg->name) + "=";
        switch (arg->type) {
        case OMB_INTEGER_T:
            out += "i" + std::to_string(arg->as_int);
            break;
        case OMB_DOUBLE_T:
            out += "d" + std::to_string(arg->as_double);
            break;
        case OMB_BOOL_T:
            out += arg->as_bool ? "true" : "false";
            break;
        case OMB_STRING_T:
            out += arg->as_string ? "'" + std::string(arg->as_string) + "'" : "<none>";
            out += "/" + std::to_string(arg->size);
            break;
        case OMB_DATA_T:
            out += "x" + hex(arg->as_data, arg->size);
            break;
        default:
            out += "?";
        }
    }
    return out;
}

// The callback registered for the services in these tests. It asks for the timestamp here because
// the value is set only while the callback runs; afterwards the callee reports OMB_RT_UNSET.
void record(ombagent_t *callee, const char *sender_name, const char *sender_uuid,
            const char *service, omb_service_arg_t *first, size_t count, const char *token,
            void *)
{
    g_calls.push_back({callee, sender_name, sender_uuid, service, token ? token : "<none>",
                       describe(first), count, ombagent_rt_get_current_timestamp(callee)});
    // Runs after the push, so the hook finds the current call in g_calls.back().
    if (g_during_call)
        g_during_call();
}

// Two active agents in one process. The callee offers "all", with one argument of each type that
// has an encoding, and record() notes what arrives.
class ServiceCalls : public FreshContext {
protected:
    void SetUp() override
    {
        FreshContext::SetUp();
        // The globals outlive a test, so what the previous one left must go before the first call.
        g_calls.clear();
        g_during_call = nullptr;
        caller = ombagent_new("caller", true);
        callee = ombagent_new("callee", true);
        ombagent_service_init(callee, "all", record, nullptr);
        // The order i, d, s, b, raw is the order in which arguments are matched and frames
        // decoded. all_args() has to follow it.
        ombagent_service_arg_add(callee, "all", "i", OMB_INTEGER_T);
        ombagent_service_arg_add(callee, "all", "d", OMB_DOUBLE_T);
        ombagent_service_arg_add(callee, "all", "s", OMB_STRING_T);
        ombagent_service_arg_add(callee, "all", "b", OMB_BOOL_T);
        ombagent_service_arg_add(callee, "all", "raw", OMB_DATA_T);
    }
    void TearDown() override
    {
        // A test's lambda may refer to its local variables, which are gone by now, so it is
        // dropped before the agents are torn down.
        g_during_call = nullptr;
        FreshContext::TearDown();
    }
    // Builds a new list on each call, matching the arguments of "all" in count, order and type.
    // The test owns it until a service call takes it.
    static omb_service_arg_t *all_args()
    {
        omb_service_arg_t *list = nullptr;
        omb_service_args_add_int(&list, 5);
        omb_service_args_add_double(&list, 2.5);
        omb_service_args_add_string(&list, "x");
        omb_service_args_add_bool(&list, true);
        unsigned char bytes[] = {0x0A, 0xFF};
        omb_service_args_add_data(&list, bytes, sizeof bytes);
        return list;
    }
    // The result belongs to the agent's definition and must not be freed; it is null when the
    // agent has no such service.
    omb_service_t *service_of(ombagent_t *agent, const char *name)
    {
        return static_cast<omb_service_t *>(zhash_lookup(agent->definition->services_table, name));
    }
    ombagent_t *caller = nullptr;
    ombagent_t *callee = nullptr;
};

// The copy is described only after the original has been destroyed, so it has to own its values.
TEST_F(ServiceCalls, ArgumentListsCloneAndDestroy)
{
    omb_service_arg_t *list = all_args();
    omb_service_args_add_string(&list, nullptr);
    // Null data with a stated size of 3 must end up with size 0, as the last entry of the sizes
    // below shows.
    omb_service_args_add_data(&list, nullptr, 3);
    EXPECT_EQ(describe(list), "i5,d2.500000,'x'/2,true,x0aff,<none>/0,x");
    std::vector<size_t> sizes;
    for (omb_service_arg_t *a = list; a; a = a->next)
        sizes.push_back(a->size);
    // In order: a 4-byte integer, an 8-byte double, "x" with its NUL, a bool counted as 1, two raw
    // bytes, then the null text and the null data.
    EXPECT_EQ(sizes, (std::vector<size_t>{4, 8, 2, 1, 2, 0, 0}));

    list->description = strdup("not copied");
    omb_service_arg_t *copy = omb_service_args_clone(list);
    // Only the source has a description, so a null here shows that cloning leaves it out.
    EXPECT_EQ(copy->description, nullptr);
    // Four steps lead to the fifth argument, the raw bytes. Different addresses mean that the
    // buffer was copied and not shared.
    EXPECT_NE(copy->next->next->next->next->as_data, list->next->next->next->next->as_data);
    omb_service_args_destroy(&list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(describe(copy), "i5,d2.500000,'x'/2,true,x0aff,<none>/0,x");
    omb_service_args_destroy(&copy);
    omb_service_args_destroy(&copy); // nothing when already none
}

// The whisper's frames, byte for byte, and their decoding back into typed arguments.
TEST_F(ServiceCalls, FramesAndTheirDecoding)
{
    omb_service_arg_t *list = all_args();
    omb_service_args_add_string(&list, nullptr);
    // The null token still takes a frame, an empty one, so the arguments start at the sixth frame
    // whether a token is given or not.
    zmsg_t *msg = service_build_call_message("SERVICE", "U1", "U2", "all", list, nullptr, 77);
    std::vector<std::string> frames;
    for (zframe_t *f = zmsg_first(msg); f; f = zmsg_next(msg))
        frames.push_back(frame_hex(f));
    double d = 2.5;
    int64_t t = 77;
    // Twelve frames: title, both uuids, service, token, six arguments, timestamp. The bool travels
    // as four bytes although its size in the list is 1. The integer is written out as
    // little-endian bytes, while the double and the timestamp are compared with this machine's own
    // memory.
    EXPECT_EQ(frames, (std::vector<std::string>{hex("SERVICE", 7), hex("U1", 2), hex("U2", 2),
                                                hex("all", 3), "", "05000000", hex(&d, 8),
                                                "7800", "01000000", "0aff", "", hex(&t, 8)}));
    zmsg_destroy(&msg);

    // Without timestamp no last frame; a token is sent as given.
    msg = service_build_call_message("CALL", "U1", "U2", "all", list, "tok", OMB_RT_UNSET);
    // Five leading frames and six arguments; OMB_RT_UNSET leaves out the twelfth.
    EXPECT_EQ(zmsg_size(msg), 11u);
    zframe_t *title = zmsg_first(msg);
    EXPECT_EQ(frame_hex(title), hex("CALL", 4));
    // Four steps from the title pass both uuids and the service name and stop at the token.
    for (int i = 0; i < 4; ++i)
        title = zmsg_next(msg);
    EXPECT_EQ(frame_hex(title), hex("tok", 3));
    zmsg_destroy(&msg);

    // Round trip through the decoder of received calls; frames after the arguments stay.
    msg = service_build_call_message("SERVICE", "U1", "U2", "all", list, nullptr, 77);
    // Takes off the five leading frames, because the decoder expects the first argument at the
    // front. Seven frames are left: six arguments and the timestamp.
    for (int i = 0; i < 5; ++i)
        zframe_destroy(&(title = zmsg_pop(msg)));
    omb_service_arg_t *args = nullptr;
    // The decoder takes as many frames as the service declares arguments, here five of the seven.
    // It reads types and names from the definition, as the frames carry neither.
    ASSERT_EQ(service_make_values_to_arguments_from_message(&args, service_of(callee, "all"), msg),
              OMB_SUCCESS);
    EXPECT_EQ(describe(args), "i=i5,d=d2.500000,s='x'/2,b=true,raw=x0aff");
    EXPECT_EQ(zmsg_size(msg), 2u); // the extra string argument and the timestamp
    service_free_arguments(&args);
    zmsg_destroy(&msg);
    omb_service_args_destroy(&list);

    // An argument of a type without encoding (read from a peer's definition and relayed)
    // travels as an empty frame instead of ending the process.
    omb_service_arg_t impulsion{};
    impulsion.type = OMB_IMPULSION_T;
    zframe_t *frame = service_encode_argument(&impulsion);
    EXPECT_EQ(zframe_size(frame), 0u);
    zframe_destroy(&frame);
}

// Frames too short for their type are refused before anything is read; texts without their
// NUL are terminated; a bool is any non-zero byte.
TEST_F(ServiceCalls, MalformedArgumentFramesAreRefused)
{
    omb_service_t *service = service_of(callee, "all");
    // One message for the decoder. `expected` is compared in full when decoding succeeds, and
    // searched for in the log when it is refused.
    struct Case {
        const char *what;
        std::vector<std::string> frames; // i, d, s, b, raw
        const char *expected;            // decoded arguments, or the refusal message
    };
    // The lengths are given because a plain literal would stop at its first NUL. i4 is the integer
    // 5 in four bytes, d8 the double 0.
    const std::string i4("\x05\0\0\0", 4), d8(8, '\0');
    // In the first two cases "ab" ends with size 3, whether its NUL came in the frame or was
    // added. Bools come as one byte or as four. Each refused case breaks a single argument, so its
    // message must name that one; "missing frames" stops at s after i and d were read.
    const std::vector<Case> cases = {
        {"well formed", {i4, d8, std::string("ab\0", 3), "\x01", ""},
         "i=i5,d=d0.000000,s='ab'/3,b=true,raw=x"},
        {"text without its NUL", {i4, d8, "ab", std::string("\x02\0\0\0", 4), "z"},
         "i=i5,d=d0.000000,s='ab'/3,b=true,raw=x7a"},
        {"empty text", {i4, d8, "", std::string(4, '\0'), ""},
         "i=i5,d=d0.000000,s=<none>/0,b=false,raw=x"},
        {"short integer", {"\x05", d8, "", "\x01", ""}, "argument i of service all holds 1 bytes"},
        {"short double", {i4, "1234567", "", "\x01", ""}, "argument d of service all holds 7"},
        {"empty bool", {i4, d8, "", "", ""}, "argument b of service all holds 0"},
        {"missing frames", {i4, d8},
         "passed message misses elements to match with the expected args for service all "
         "(stopped at s)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        zmsg_t *msg = zmsg_new();
        // The size is passed on its own, so zero bytes inside a frame survive.
        for (const std::string &f : c.frames)
            zmsg_addmem(msg, f.data(), f.size());
        omb_service_arg_t *args = nullptr;
        // A new capture for each case, so that a message of an earlier one cannot satisfy the
        // search.
        ConsoleCapture capture;
        const omb_result_t result =
            service_make_values_to_arguments_from_message(&args, service, msg);
        const std::string log = capture.all();
        // A case meant to be refused fails here too if it is accepted, since its decoded text
        // cannot equal the refusal message.
        if (result == OMB_SUCCESS)
            EXPECT_EQ(describe(args), c.expected);
        else {
            // A refusal after some good arguments, as with the short double, must not leave a
            // partial list behind.
            EXPECT_EQ(args, nullptr);
            EXPECT_NE(log.find(c.expected), std::string::npos) << log;
        }
        service_free_arguments(&args);
        zmsg_destroy(&msg);
    }
}

TEST_F(ServiceCalls, LocalCallDeliversTypedArgumentsAndConsumesTheList)
{
    omb_service_arg_t *list = all_args();
    // The list goes in by address: the call takes it over and leaves null, so the test has nothing
    // to free.
    EXPECT_EQ(ombagent_service_call(caller, "callee", "all", &list, "tok"), OMB_SUCCESS);
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(g_calls.size(), 1u);
    const Received &r = g_calls[0];
    EXPECT_EQ(r.callee, callee);
    EXPECT_EQ(r.sender_name, "caller");
    EXPECT_EQ(r.sender_uuid, caller->uuid);
    EXPECT_EQ(r.service, "all");
    EXPECT_EQ(r.token, "tok");
    // No "i=" prefixes: a local callee gets the list as the caller built it, without a trip
    // through frames.
    EXPECT_EQ(r.args, "i5,d2.500000,'x'/2,true,x0aff");
    EXPECT_EQ(r.count, 5u);
    // The caller has not turned timestamps on, so none is set for the callback.
    EXPECT_EQ(r.timestamp, OMB_RT_UNSET);

    // By uuid, without arguments and token, to a service without arguments: no arguments is a
    // null list; the address of an empty list is a programming error that stops the process.
    ombagent_service_init(callee, "none", record, nullptr);
    // The null here is the argument list itself, not the address of a variable that holds null.
    EXPECT_EQ(ombagent_service_call(caller, callee->uuid, "none", nullptr, nullptr), OMB_SUCCESS);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].token, "<none>");
    EXPECT_EQ(g_calls[1].count, 0u);
    // This style starts the test program anew for the death test, and does not go on in a bare
    // fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // list is null since the first call took it, so &list is the address of an empty list.
    EXPECT_DEATH(ombagent_service_call(caller, "callee", "none", &list, nullptr),
                 "ombagent_service_call: assertion failed: !list \\|\\| \\*list");
}

// Calls that reach no callback: each logged, the list always freed.
TEST_F(ServiceCalls, RefusedLocalCalls)
{
    // ghost is never activated and shadow is marked virtual. Both have a valid target and valid
    // arguments below, so only the state of the caller can stop the call.
    ombagent_t *ghost = ombagent_new("ghost", false);
    ombagent_t *shadow = ombagent_new("shadow", true);
    shadow->is_virtual = true;
    struct Case {
        const char *what;
        ombagent_t *from;
        const char *to, *service;
        // A function and not a list, because each call consumes its list.
        std::function<omb_service_arg_t *()> args;
        omb_result_t expected;
        const char *message;
    };
    auto one_int = [] {
        omb_service_arg_t *l = nullptr;
        omb_service_args_add_int(&l, 1);
        return l;
    };
    // Five arguments, the right number, so the check of the count passes and the check of the
    // types is reached. Only the first type is wrong.
    auto wrong_types = [] {
        omb_service_arg_t *l = nullptr;
        omb_service_args_add_double(&l, 5);
        omb_service_args_add_double(&l, 2.5);
        omb_service_args_add_string(&l, "x");
        omb_service_args_add_bool(&l, true);
        omb_service_args_add_data(&l, nullptr, 0);
        return l;
    };
    // Only the last type is wrong, which shows that the comparison goes on to the end of the list.
    auto text_for_data = [] {
        omb_service_arg_t *l = nullptr;
        omb_service_args_add_int(&l, 5);
        omb_service_args_add_double(&l, 2.5);
        omb_service_args_add_string(&l, "x");
        omb_service_args_add_bool(&l, true);
        omb_service_args_add_string(&l, "not bytes");
        return l;
    };
    // The result tells whether an agent was reached, not whether the callback ran: a missing
    // service or wrong arguments on a found agent still return OMB_SUCCESS. That is why each case
    // also checks its log message and that g_calls stays empty.
    const std::vector<Case> cases = {
        {"unknown agent", caller, "nobody", "all", all_args, OMB_FAILURE,
         "could not find an agent with name or UUID nobody. Agent is missing or deactivated."},
        {"unknown service", caller, "callee", "none", all_args, OMB_SUCCESS,
         "could not find service named none for callee"},
        {"too few arguments", caller, "callee", "all", one_int, OMB_SUCCESS,
         "passed number of arguments is not correct (received: 1 / expected: 5) : service will "
         "not be called"},
        {"wrong first type", caller, "callee", "all", wrong_types, OMB_SUCCESS,
         "caller;ERROR;ombagent_service_call;argument 1 (i) of service all has type DOUBLE "
         "instead of INTEGER : service will not be called"},
        {"text for bytes", caller, "callee", "all", text_for_data, OMB_SUCCESS,
         "caller;ERROR;ombagent_service_call;argument 5 (raw) of service all has type STRING "
         "instead of DATA : service will not be called"},
        {"caller not activated", ghost, "callee", "all", all_args, OMB_FAILURE,
         "agent is not activated, service was not called"},
        {"virtual caller", shadow, "callee", "all", all_args, OMB_FAILURE,
         "could not find an agent with name or UUID callee"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        omb_service_arg_t *list = c.args();
        ConsoleCapture capture;
        EXPECT_EQ(ombagent_service_call(c.from, c.to, c.service, &list, nullptr), c.expected);
        const std::string log = capture.all();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        // Holds for both results: the caller never gets the list back.
        EXPECT_EQ(list, nullptr);
        EXPECT_TRUE(g_calls.empty());
    }
}

// A name shared by two local agents reaches both; a callback that destroys the next callee
// and calls back does not disturb the loop.
TEST_F(ServiceCalls, SharedNamesAndCallbacksThatChangeTheAgents)
{
    ombagent_t *twin = ombagent_new("callee", true);
    ombagent_service_init(twin, "none", record, nullptr);
    ombagent_service_init(callee, "none", record, nullptr);
    EXPECT_EQ(ombagent_service_call(caller, "callee", "none", nullptr, nullptr), OMB_SUCCESS);
    EXPECT_EQ(g_calls.size(), 2u);

    g_calls.clear();
    ombagent_t *first = nullptr;
    // The reply below runs record() and so this lambda again; `first` being set ends that inner
    // run at once.
    g_during_call = [&] {
        if (first)
            return;
        first = g_calls.back().callee;
        // Which of the two agents is served first is left open, so the test destroys whichever one
        // is not running now.
        ombagent_t *other = first == twin ? callee : twin;
        ombagent_destroy(&other);
        // A reply is a call in turn, made from the callback.
        ombagent_service_init(caller, "reply", record, nullptr);
        EXPECT_EQ(ombagent_service_call(first, "caller", "reply", nullptr, nullptr), OMB_SUCCESS);
    };
    EXPECT_EQ(ombagent_service_call(caller, "callee", "none", nullptr, nullptr), OMB_SUCCESS);
    // Two calls and not three: the delivery to the first agent and its reply. The destroyed agent
    // is skipped when the outer loop goes on.
    ASSERT_EQ(g_calls.size(), 2u);
    // The reply comes second because record() stores a call before it runs the hook.
    EXPECT_EQ(g_calls[1].callee, caller);
    EXPECT_EQ(g_calls[1].service, "reply");
}

TEST_F(ServiceCalls, TimestampsReachTheCalleeDuringItsCallback)
{
    ombagent_service_init(callee, "none", record, nullptr);
    // The setting is made on the caller, though the value is read through the callee inside
    // record().
    ombagent_rt_set_timestamps(caller, true);
    EXPECT_EQ(ombagent_service_call(caller, "callee", "none", nullptr, nullptr), OMB_SUCCESS);
    // zclock_time() gives milliseconds, and the factor 1000 turns them into microseconds. The
    // tolerance below is therefore 5 s.
    const int64_t now = zclock_time() * 1000;
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_LE(std::llabs(g_calls[0].timestamp - now), 5000000);
    // With the time set by hand the callee must see exactly this value, where the clock allowed
    // only a range.
    omb_rt_set_time(123456);
    EXPECT_EQ(ombagent_service_call(caller, "callee", "none", nullptr, nullptr), OMB_SUCCESS);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].timestamp, 123456);
    // The timestamp belongs to the one callback and is taken back after it.
    EXPECT_EQ(ombagent_rt_get_current_timestamp(callee), OMB_RT_UNSET);
}

TEST_F(ServiceCalls, LogLinesOfCalls)
{
    omb_service_arg_t *list = all_args();
    {
        // This block ends the first capture before the second begins, so each one holds only the
        // lines of its own call.
        ConsoleCapture capture;
        ombagent_service_call(caller, "callee", "all", &list, nullptr);
        EXPECT_NE(capture.all().find("calling callee.all(" + std::string(callee->uuid) + ") locally"),
                  std::string::npos);
    }
    // From here on the lines carry the argument values: the bool as 1 and the bytes in upper case,
    // unlike hex() above.
    omb_log_include_services(true);
    list = all_args();
    ConsoleCapture capture;
    ombagent_service_call(caller, "callee", "all", &list, nullptr);
    const std::string log = capture.all();
    EXPECT_NE(log.find("send service callee(" + std::string(callee->uuid) +
                       ").all 5 2.500000 x 1 0AFF"),
              std::string::npos)
        << log;
    // This line has two blanks before the values where the sending line has one.
    EXPECT_NE(log.find("received service all from caller(" + std::string(caller->uuid) +
                       ")  5 2.500000 x 1 0AFF"),
              std::string::npos)
        << log;
}

// Every call has its line, a call repeated moments later (a poll) too.
TEST_F(ServiceCalls, EveryCallIsLogged)
{
    ombagent_service_init(callee, "poll", record, nullptr);
    const std::string line = "calling callee.poll(" + std::string(callee->uuid) + ") locally";
    auto count = [](const std::string &log, const std::string &text) {
        size_t n = 0;
        // Searching on from one character past each hit finds the next line and ends at npos.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    // The text of the line depends on the setting, so each round counts the one that belongs to
    // it. Five calls per round make the ten deliveries checked at the end.
    for (bool services : {false, true}) {
        omb_log_include_services(services);
        ConsoleCapture capture;
        for (int i = 0; i < 5; ++i)
            ombagent_service_call(caller, "callee", "poll", nullptr, nullptr);
        const std::string log = capture.all();
        EXPECT_EQ(count(log, services ? "send service callee(" + std::string(callee->uuid) + ").poll"
                                      : line),
                  5u)
            << log;
    }
    EXPECT_EQ(g_calls.size(), 10u);
}

// ---- the network side, through the hooks the network layer installs

struct Whisper {
    // What the sending hook was given. An empty peer stands for a null one, meaning that the text
    // was for the group alone.
    std::string group, text, peer;
    std::vector<std::string> frames;
};
std::vector<Whisper> g_sent;
std::vector<service_remote_callee> g_remote;

// Replaces the network layer with three hooks that read g_remote and write g_sent, so that calls
// to other processes can be tested without a socket.
class RemoteServiceCalls : public ServiceCalls {
protected:
    void SetUp() override
    {
        ServiceCalls::SetUp();
        g_sent.clear();
        g_remote.clear();
        // The hooks go by position: find the remote agents for a name or uuid, give the name for a
        // uuid, send. The lambdas capture nothing and reach the test's data through globals.
        service_network_hooks hooks{
            [](const char *name_or_uuid, std::vector<service_remote_callee> &found) {
                // Appends every match without stopping at the first, because several remote agents
                // may share a name.
                for (const auto &r : g_remote)
                    if (r.name == name_or_uuid || r.uuid == name_or_uuid)
                        found.push_back(r);
            },
            [](const char *uuid, std::string &name) {
                for (const auto &r : g_remote)
                    if (r.uuid == uuid) {
                        name = r.name;
                        return true;
                    }
                return false;
            },
            [](const char *group, const char *text, const char *peer, zmsg_t **msg) {
                Whisper w{group, text, peer ? peer : "", {}};
                if (msg && *msg) {
                    // The frames are copied out before the message is destroyed.
                    for (zframe_t *f = zmsg_first(*msg); f; f = zmsg_next(*msg))
                        w.frames.emplace_back(reinterpret_cast<char *>(zframe_data(f)),
                                              zframe_size(f));
                    // The hook takes over the message: destroying it through the pointer also sets
                    // the sender's variable to null.
                    zmsg_destroy(msg);
                }
                g_sent.push_back(w);
            }};
        // The former hooks are kept and put back in TearDown, so that later tests do not run with
        // these.
        previous = service_set_network_hooks(&hooks);
    }
    void TearDown() override
    {
        // fake_node is a plain int whose address only has to be non-null. It must be out of the
        // context before the base class tears that down, as it is no real node.
        if (core_context)
            core_context->node = nullptr;
        service_set_network_hooks(&previous);
        ServiceCalls::TearDown();
    }
    // Pretends the discovery node runs; set after activations, cleared before the context.
    void node_runs() { core_context->node = &fake_node; }
    // Builds a message as it looks after its title has been taken off. The test owns it and
    // destroys it.
    zmsg_t *received(std::vector<std::string> frames)
    {
        zmsg_t *msg = zmsg_new();
        for (const std::string &f : frames)
            zmsg_addmem(msg, f.data(), f.size());
        return msg;
    }
    service_network_hooks previous{};
    int fake_node = 0;
};

TEST_F(RemoteServiceCalls, WithoutNodeOnlyLocalAgentsAreReached)
{
    // A remote agent matches the name, yet nothing is sent while the context has no node. The
    // success comes from the local callee.
    g_remote.push_back({"R1", "callee", "P1", false});
    ombagent_service_init(callee, "none", record, nullptr);
    ConsoleCapture capture;
    EXPECT_EQ(ombagent_service_call(caller, "callee", "none", nullptr, nullptr), OMB_SUCCESS);
    EXPECT_NE(capture.all().find("peer is not started, service was not called on the network"),
              std::string::npos);
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(g_calls.size(), 1u);
}

// Two remote agents and one local agent share the name: two whispers, one local callback.
TEST_F(RemoteServiceCalls, EveryMatchingRemoteAgentGetsItsWhisper)
{
    g_remote.push_back({"R1", "callee", "P1", false});
    // The true in the last place marks an agent that gets the title "CALL" in place of "SERVICE",
    // together with the warning checked below. R3 has another name and must get nothing from the
    // first call.
    g_remote.push_back({"R2", "callee", "P2", true});
    g_remote.push_back({"R3", "elsewhere", "P3", false});
    ombagent_rt_set_timestamps(caller, true);
    // A fixed time lets the timestamp frame be compared exactly.
    omb_rt_set_time(42);
    node_runs();
    omb_service_arg_t *list = all_args();
    ConsoleCapture capture;
    EXPECT_EQ(ombagent_service_call(caller, "callee", "all", &list, nullptr), OMB_SUCCESS);
    const std::string log = capture.all();
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(g_sent.size(), 3u); // two whispers and the local call's shout
    const std::string me = caller->uuid;
    EXPECT_EQ(g_sent[0].group, "caller-OMB");
    EXPECT_EQ(g_sent[0].text, "SERVICE caller(" + me + ") called callee.all(R1)");
    EXPECT_EQ(g_sent[0].peer, "P1");
    // Five leading frames, five arguments and the timestamp, which is why the time is read from
    // index 10.
    ASSERT_EQ(g_sent[0].frames.size(), 11u);
    EXPECT_EQ(g_sent[0].frames[0], "SERVICE");
    EXPECT_EQ(g_sent[0].frames[1], me);
    EXPECT_EQ(g_sent[0].frames[2], "R1");
    EXPECT_EQ(g_sent[0].frames[3], "all");
    EXPECT_EQ(g_sent[0].frames[4], "");
    int64_t t = 0;
    // Copied out, since the bytes of a string need not be aligned for an int64_t.
    memcpy(&t, g_sent[0].frames[10].data(), 8);
    EXPECT_EQ(t, 42);
    EXPECT_EQ(g_sent[1].frames[0], "CALL");
    EXPECT_NE(log.find("Remote agent callee(R2) uses an older version of Ruvidevi with deprecated "
                       "protocol. Please upgrade this agent."),
              std::string::npos);
    EXPECT_EQ(g_sent[2].text,
              "SERVICE caller(" + me + ") called callee.all(" + std::string(callee->uuid) + ")");
    // The local delivery only tells the caller's group about the call; it names no peer.
    EXPECT_TRUE(g_sent[2].peer.empty());
    EXPECT_NE(log.find("calling callee(R1).all on the network"), std::string::npos);
    EXPECT_EQ(g_calls.size(), 1u);

    // A remote agent alone is enough for success.
    g_calls.clear();
    // No local agent has this name, and the service "x" is defined nowhere here: the caller does
    // not check it for a remote agent.
    EXPECT_EQ(ombagent_service_call(caller, "elsewhere", "x", nullptr, nullptr), OMB_SUCCESS);
    EXPECT_EQ(g_sent.back().peer, "P3");
}

// Received calls are handled by the function the network thread calls with the frames after
// the title; built here by the same encoder a caller uses.
TEST_F(RemoteServiceCalls, ReceivedCallIsDecodedAndDelivered)
{
    // Gives R9 a name for the lookup hook. The callee must then see "far" as the sender and not
    // "peer", the name passed along with the message.
    g_remote.push_back({"R9", "far", "P9", false});
    node_runs();
    omb_service_arg_t *list = all_args();
    zmsg_t *msg = service_build_call_message("SERVICE", "R9", callee->uuid, "all", list, "tok", 99);
    // The handler gets the title as a parameter of its own, so the message must start with the
    // caller's uuid.
    zframe_t *title = zmsg_pop(msg);
    zframe_destroy(&title);
    const size_t frames = zmsg_size(msg);
    EXPECT_EQ(service_LOCKED_handle_received_call("SERVICE", "peer", "P9", msg), OMB_SUCCESS);
    EXPECT_EQ(zmsg_size(msg), frames); // the message stays the caller's, unchanged
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].callee, callee);
    EXPECT_EQ(g_calls[0].sender_name, "far");
    EXPECT_EQ(g_calls[0].sender_uuid, "R9");
    EXPECT_EQ(g_calls[0].token, "tok");
    // The names come from the callee's own definition, as the frames carry only values.
    EXPECT_EQ(g_calls[0].args, "i=i5,d=d2.500000,s='x'/2,b=true,raw=x0aff");
    EXPECT_EQ(g_calls[0].count, 5u);
    EXPECT_EQ(g_calls[0].timestamp, 99);
    EXPECT_EQ(ombagent_rt_get_current_timestamp(callee), OMB_RT_UNSET);
    ASSERT_FALSE(g_sent.empty());
    // A delivered call is also announced in the callee's own group.
    EXPECT_EQ(g_sent.back().group, "callee-OMB");
    EXPECT_EQ(g_sent.back().text, "CALLED all from far (R9)");
    zmsg_destroy(&msg);
    omb_service_args_destroy(&list);
}

TEST_F(RemoteServiceCalls, MalformedReceivedCallsAreRejected)
{
    node_runs();
    ombagent_service_init(callee, "none", record, nullptr);
    const std::string me = callee->uuid;
    // One well-formed frame for each type that the cases need, with lengths given so that the zero
    // bytes are kept.
    const std::string i4("\x05\0\0\0", 4), d8(8, '\0'), s2("x\0", 2), b4("\x01\0\0\0", 4);
    struct Case {
        const char *what;
        const char *title;
        std::vector<std::string> frames;
        omb_result_t expected;
        const char *message;
        // Text that must not be in the log; it shows that the missing callee is reported before
        // the missing service name.
        const char *absent = nullptr;
    };
    // The first cases add one frame at a time, and each stops at the next check: caller, callee,
    // service name, token. Up to there the result is OMB_FAILURE; once these frames are present, a
    // bad service or argument gives OMB_SUCCESS and only a log line. "C" is in no list of remote
    // agents, so the log falls back to "peer". The trailer is refused because a timestamp takes
    // eight bytes and i4 has four.
    const std::vector<Case> cases = {
        {"nothing", "SERVICE", {}, OMB_FAILURE, "no valid caller_uuid in SERVICE message received from peer(P): rejecting"},
        {"no callee", "SERVICE", {"C"}, OMB_FAILURE, "no valid callee_uuid"},
        {"unknown callee without service name", "SERVICE", {"C", "nobody"}, OMB_FAILURE,
         "no callee agent with uuid 'nobody' in SERVICE message received from peer(P): rejecting",
         "no service name"},
        {"no service name", "SERVICE", {"C", me}, OMB_FAILURE, "no service name in SERVICE message"},
        {"no token", "SERVICE", {"C", me, "all"}, OMB_FAILURE, "no token in SERVICE message"},
        {"unknown service", "SERVICE", {"C", me, "jump", ""}, OMB_SUCCESS,
         "has no service named jump"},
        {"too few arguments", "SERVICE", {"C", me, "all", "", i4, d8}, OMB_SUCCESS,
         "arguments count do not match in received message for service all (2 vs. 5 expected)"},
        {"short integer", "SERVICE", {"C", me, "all", "", "\x05", d8, s2, b4, ""}, OMB_SUCCESS,
         "argument i of service all holds 1 bytes"},
        {"four-byte trailer", "SERVICE", {"C", me, "all", "", i4, d8, s2, b4, "", i4}, OMB_SUCCESS,
         "received data is corrupted and will be ignored for service all called from peer(C)"},
        {"old title", "CALL", {"C", me, "jump", ""}, OMB_SUCCESS,
         "Remote agent peer(C) uses an older version of Ruvidevi with deprecated messages."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        zmsg_t *msg = received(c.frames);
        ConsoleCapture capture;
        EXPECT_EQ(service_LOCKED_handle_received_call(c.title, "peer", "P", msg), c.expected);
        const std::string log = capture.all();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        if (c.absent) {
            EXPECT_EQ(log.find(c.absent), std::string::npos) << log;
        }
        // Whatever the result, no callback may have run.
        EXPECT_TRUE(g_calls.empty());
        zmsg_destroy(&msg);
    }

    // Only the frame after the arguments is the timestamp: what follows it is not read.
    const int64_t at = 77;
    // "none" declares no arguments, so the frame right after the empty token is the timestamp, and
    // "x" is the one left unread.
    zmsg_t *stamped = received({"C", me, "none", "", std::string((const char *)&at, 8), "x"});
    EXPECT_EQ(service_LOCKED_handle_received_call("SERVICE", "peer", "P", stamped), OMB_SUCCESS);
    zmsg_destroy(&stamped);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].timestamp, 77);
    g_calls.clear();

    // Undefined services warn unless told not to.
    zmsg_t *msg = received({"C", me, "jump", ""});
    {
        ConsoleCapture capture;
        service_LOCKED_handle_received_call("SERVICE", "peer", "P", msg);
        EXPECT_NE(capture.all().find("agent callee(" + me + ") has no service named jump"),
                  std::string::npos);
    }
    omb_log_no_warning_if_undefined_service(true);
    {
        ConsoleCapture capture;
        service_LOCKED_handle_received_call("SERVICE", "peer", "P", msg);
        // The call is still turned down; only the warning is gone.
        EXPECT_EQ(capture.all().find("has no service named"), std::string::npos);
    }
    zmsg_destroy(&msg);
}

} // namespace
