// IO observers: order and arguments, observers that write, remove or destroy, concurrent
// writers; publication of outputs; output mute.
#include "omb_test_support.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Registers callbacks on inputs, outputs and attributes, writes values and compares the recorded
// calls with the expected sequence. Observers and hooks are plain functions, so they leave their
// results in globals: g_calls for observers, g_published for the publication hook and g_shouts for
// network messages. The fixture empties g_calls before each test, while the tests that use the
// other two lists clear them themselves. The label given as user data at registration tells
// observers that share one function apart.
struct Call {
    std::string observer;
    omb_io_type_t kind;
    std::string name;
    omb_io_value_type_t value_type;
    // Usually the raw bytes, with the terminator of a text included; counting_up stores decimal
    // digits instead.
    std::string value;
};

// Not protected by a lock, so it suits tests that write from one thread. The test with concurrent
// writers counts in atomics instead.
std::vector<Call> g_calls;

// Copies by size and not up to a zero byte, so an int such as 4 keeps its three zero bytes. A null
// value, as for an impulsion, becomes an empty string.
std::string bytes(const void *value, size_t size)
{
    return value ? std::string(static_cast<const char *>(value), size) : std::string();
}

// The user data must be a C string, because it is turned into the observer label without a null
// check.
void record(ombagent_t *, omb_io_type_t kind, const char *name, omb_io_value_type_t value_type,
            void *value, size_t size, void *data)
{
    // Observers may call back into the API, as several below do by writing or removing, so the
    // lock state is checked on each recorded call.
    EXPECT_FALSE(model_lock_held_by_this_thread()) << "observers run without the model mutex";
    g_calls.push_back({static_cast<const char *>(data), kind, name, value_type, bytes(value, size)});
}

class Observers : public FreshContext {
protected:
    void SetUp() override
    {
        FreshContext::SetUp();
        // Globals outlive a test, so calls left over from the previous one have to go.
        g_calls.clear();
        agent = ombagent_new("observed", false);
    }
    void TearDown() override
    {
        // The hooks are global as well; they are taken out before the agent is destroyed so that
        // neither its destruction nor a later test reaches them.
        core_set_output_publish_hook(nullptr);
        core_set_shout_hook(nullptr);
        // The mute test points the node at one of its local variables, and that address must not
        // be used once the test has returned.
        if (core_context)
            core_context->node = nullptr;
        ombagent_destroy(&agent);
        FreshContext::TearDown();
    }
    ombagent_t *agent = nullptr;
};

TEST_F(Observers, CalledInRegistrationOrderWithTheirArguments)
{
    ombagent_input_create(agent, "in", OMB_INTEGER_T, nullptr, 0);
    ombagent_output_create(agent, "out", OMB_STRING_T, nullptr, 0);
    ombagent_attribute_create(agent, "attr", OMB_DATA_T, nullptr, 0);
    ombagent_input_create(agent, "tick", OMB_IMPULSION_T, nullptr, 0);
    ombagent_observe_input(agent, "in", record, (void *)"A");
    ombagent_observe_input(agent, "in", record, (void *)"B");
    // The same function with the same label a second time: registrations are not merged, so A is
    // called twice, before and after B.
    ombagent_observe_input(agent, "in", record, (void *)"A");
    ombagent_observe_output(agent, "out", record, (void *)"O");
    ombagent_observe_attribute(agent, "attr", record, (void *)"T");
    ombagent_observe_input(agent, "tick", record, (void *)"P");

    // Observers get the stored value and its type, not what was passed in: 4.7 arrives as the int
    // 4.
    ombagent_input_set_double(agent, "in", 4.7);
    ASSERT_EQ(g_calls.size(), 3u);
    const char *order[] = {"A", "B", "A"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_calls[i].observer, order[i]);
        EXPECT_EQ(g_calls[i].kind, OMB_INPUT_T);
        EXPECT_EQ(g_calls[i].name, "in");
        EXPECT_EQ(g_calls[i].value_type, OMB_INTEGER_T);
        int four = 4;
        EXPECT_EQ(g_calls[i].value, bytes(&four, 4));
    }
    g_calls.clear();
    ombagent_input_set_impulsion(agent, "in"); // resets to 0, still 4 bytes
    ombagent_output_set_int(agent, "out", 12);
    // A data attribute reads the text as hexadecimal, so "0aff" becomes the two bytes 0a and ff.
    ombagent_attribute_set_string(agent, "attr", "0aff");
    ombagent_input_set_impulsion(agent, "tick");
    // Three calls for "in", then one each for the output, the attribute and the tick, which puts
    // those at index 3, 4 and 5.
    ASSERT_EQ(g_calls.size(), 6u);
    EXPECT_EQ(g_calls[0].value, std::string(4, '\0'));
    EXPECT_EQ(g_calls[3].observer, "O");
    EXPECT_EQ(g_calls[3].kind, OMB_OUTPUT_T);
    // The explicit length 3 keeps the terminator in the expected string; the plain literal would
    // stop after "12".
    EXPECT_EQ(g_calls[3].value, std::string("12\0", 3));
    EXPECT_EQ(g_calls[4].kind, OMB_ATTRIBUTE_T);
    EXPECT_EQ(g_calls[4].value, "\x0a\xff");
    EXPECT_EQ(g_calls[5].value_type, OMB_IMPULSION_T);
    EXPECT_EQ(g_calls[5].value, "");

    // A refused write calls nobody; observing an unknown IO is refused with a log.
    g_calls.clear();
    unsigned char three[3] = {1, 2, 3};
    // Three bytes cannot fill a 4-byte integer, so the write fails before any observer is called.
    EXPECT_EQ(ombagent_input_set_data(agent, "in", three, 3), OMB_FAILURE);
    EXPECT_TRUE(g_calls.empty());
    ConsoleCapture capture;
    ombagent_observe_output(agent, "missing", record, nullptr);
    EXPECT_NE(capture.all().find("Cannot find output missing"), std::string::npos);
}

// An observer that writes its own input again, up to 3: each write runs its own call-out, and
// an observer added during a call-out only runs from the next write on.
void counting_up(ombagent_t *agent, omb_io_type_t, const char *name, omb_io_value_type_t,
                 void *value, size_t, void *)
{
    int v;
    // Copied out before the nested write below, which changes the stored value.
    memcpy(&v, value, sizeof v);
    g_calls.push_back({"up", OMB_INPUT_T, name, OMB_INTEGER_T, std::to_string(v)});
    // Limited to the first value, so that "late" is registered once.
    if (v == 1)
        ombagent_observe_input(agent, name, record, (void *)"late");
    // Ends the recursion: 1 writes 2, 2 writes 3, and 3 writes nothing.
    if (v < 3)
        ombagent_input_set_int(agent, name, v + 1);
}

TEST_F(Observers, ObserverThatWritesItsOwnInput)
{
    ombagent_input_create(agent, "n", OMB_INTEGER_T, nullptr, 0);
    ombagent_observe_input(agent, "n", counting_up, nullptr);
    ombagent_input_set_int(agent, "n", 1);
    std::vector<std::string> seen;
    // The value is added for "up" only, since "late" was recorded with raw bytes that would be
    // awkward to list.
    for (const Call &c : g_calls)
        seen.push_back(c.observer + (c.observer == "up" ? c.value : ""));
    // up(1) writes 2 and the nested call-out (now with "late") runs up(2), which writes 3 and
    // runs up(3) and late; back in the call-out of 2, late runs; the call-out of 1 had up only.
    EXPECT_EQ(seen, (std::vector<std::string>{"up1", "up2", "up3", "late", "late"}));
    int three = 3;
    // This last call belongs to the write of 2, yet it receives 3, because the nested write had
    // already replaced the value.
    EXPECT_EQ(g_calls[4].value, bytes(&three, 4)) << "an observer gets the value stored now";
    EXPECT_EQ(ombagent_input_int(agent, "n"), 3);
}

// Global so that the callback can pass its address to ombagent_destroy, which sets it to null.
ombagent_t *g_victim = nullptr;

void destroy_agent(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t,
                   void *)
{
    g_calls.push_back({"destroy", OMB_INPUT_T, "", OMB_UNKNOWN_T, ""});
    ombagent_destroy(&g_victim);
}

void remove_input(ombagent_t *agent, omb_io_type_t, const char *name, omb_io_value_type_t, void *,
                  size_t, void *)
{
    g_calls.push_back({"remove", OMB_INPUT_T, name, OMB_UNKNOWN_T, ""});
    ombagent_input_remove(agent, name);
}

TEST_F(Observers, ObserversThatDestroyTheAgentOrRemoveTheIo)
{
    // A separate agent, so that the fixture's own is still there for the second half and for
    // TearDown.
    g_victim = ombagent_new("victim", false);
    ombagent_input_create(g_victim, "in", OMB_STRING_T, nullptr, 0);
    ombagent_observe_input(g_victim, "in", destroy_agent, nullptr);
    ombagent_observe_input(g_victim, "in", record, (void *)"after destroy");
    // Keeps the old address for the calls below, as g_victim is null after the first write.
    ombagent_t *stale = g_victim;
    // The write counts as successful because the value was stored before the observer destroyed
    // the agent.
    EXPECT_EQ(ombagent_input_set_string(stale, "in", "bye"), OMB_SUCCESS);
    ASSERT_EQ(g_calls.size(), 1u) << "observers after the destruction are not called";
    EXPECT_EQ(g_victim, nullptr);
    EXPECT_EQ(ombagent_input_set_string(stale, "in", "again"), OMB_FAILURE);

    g_calls.clear();
    ombagent_input_create(agent, "gone", OMB_DATA_T, nullptr, 0);
    ombagent_observe_input(agent, "gone", remove_input, nullptr);
    ombagent_observe_input(agent, "gone", record, (void *)"after removal");
    EXPECT_EQ(ombagent_input_set_data(agent, "gone", (void *)"xy", 2), OMB_SUCCESS);
    // The call-out stops once its IO is gone, so the second observer is not reached.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_FALSE(ombagent_input_exists(agent, "gone"));
}

// Concurrent writers of one text input: every observer call sees one whole value of one write.
std::atomic<int> g_torn{0};
// Counted from both writer threads, hence atomic.
std::atomic<int> g_seen{0};

void check_whole(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *value,
                 size_t size, void *)
{
    const char *text = static_cast<const char *>(value);
    std::string s(text, size ? size - 1 : 0);
    // The size test comes first, so text[size - 1] is not read for an empty value. The two writers
    // use different letters and lengths, so a mixture of both would fail the comparison.
    if (size == 0 || text[size - 1] != '\0' ||
        (s != std::string(64, 'a') && s != std::string(300, 'b')))
        ++g_torn;
    ++g_seen;
}

// An observer may be handed the other thread's newer value, so the test does not ask whose text
// arrives, only that it is complete.
TEST_F(Observers, ConcurrentWritersGiveWholeValues)
{
    ombagent_input_create(agent, "shared", OMB_STRING_T, nullptr, 0);
    ombagent_observe_input(agent, "shared", check_whole, nullptr);
    const std::string a(64, 'a'), b(300, 'b');
    auto writer = [&](const std::string &text) {
        for (int i = 0; i < 2000; ++i)
            ombagent_input_set_string(agent, "shared", text.c_str());
    };
    std::thread t1(writer, a), t2(writer, b);
    t1.join();
    t2.join();
    // Two threads with 2000 writes each: no call-out is lost or merged when writes overlap.
    EXPECT_EQ(g_seen.load(), 4000);
    EXPECT_EQ(g_torn.load(), 0);
}

struct Published {
    std::string name;
    std::string value;
    bool locked;
};
std::vector<Published> g_published;

// Records what the hook sees at the moment of publication, including whether the lock is held. The
// converted text is allocated and freed here.
void publish(ombagent_t *, omb_io_t *io)
{
    char *text = s_model_get_io_value_as_string(io);
    g_published.push_back({io->name, text ? text : "", model_lock_held_by_this_thread()});
    free(text);
}

TEST_F(Observers, OutputsGoToThePublicationHookBeforeObservers)
{
    g_published.clear();
    core_set_output_publish_hook(publish);
    ombagent_output_create(agent, "o", OMB_DOUBLE_T, nullptr, 0);
    ombagent_input_create(agent, "i", OMB_DOUBLE_T, nullptr, 0);
    ombagent_observe_output(agent, "o", record, (void *)"O");
    ombagent_output_set_double(agent, "o", 1.5);
    ombagent_input_set_double(agent, "i", 2.5);
    // Three bytes do not make a double, so neither the hook nor the observer runs.
    ombagent_output_set_data(agent, "o", (void *)"abc", 3); // refused: wrong size
    ombagent_rt_set_synchronous_mode(agent, true);
    ombagent_output_set_double(agent, "o", 3.5); // published later by the process time
    // Of four writes just the first is published: the second goes to an input, the third is
    // refused and the fourth is held back by synchronous mode.
    ASSERT_EQ(g_published.size(), 1u);
    EXPECT_EQ(g_published[0].name, "o");
    EXPECT_EQ(g_published[0].value, "1.500000");
    EXPECT_TRUE(g_published[0].locked) << "publication happens under the model mutex";
    // The writes of 1.5 and 3.5, so synchronous mode delays publication but not the observers.
    EXPECT_EQ(g_calls.size(), 2u);
}

std::vector<std::string> g_shouts;
// Joins the group and the frames with "|", so that a whole message can be compared as one string.
void record_shout(const char *group, const char *const *frames, size_t count)
{
    std::string line = group;
    for (size_t i = 0; i < count; ++i)
        line += std::string("|") + frames[i];
    g_shouts.push_back(line);
}

TEST_F(Observers, MutedOutputsStillChangeAndCallObservers)
{
    g_shouts.clear();
    ombagent_output_create(agent, "o", OMB_INTEGER_T, nullptr, 0);
    ombagent_observe_output(agent, "o", record, (void *)"O");
    EXPECT_FALSE(ombagent_output_is_muted(agent, "o"));
    ombagent_output_mute(agent, "o"); // no network: nothing is shouted
    EXPECT_TRUE(g_shouts.empty());
    EXPECT_TRUE(ombagent_output_is_muted(agent, "o"));
    // Muting concerns the network: the local value still changes and the observer still runs.
    EXPECT_EQ(ombagent_output_set_int(agent, "o", 5), OMB_SUCCESS);
    EXPECT_EQ(ombagent_output_int(agent, "o"), 5);
    EXPECT_EQ(g_calls.size(), 1u);

    int fake_node = 0;
    core_context->node = &fake_node;
    core_set_shout_hook(record_shout);
    // The output is already muted, and both calls are still expected to shout, so repeated
    // requests are not filtered out.
    ombagent_output_mute(agent, "o");
    ombagent_output_mute(agent, "o");
    ombagent_output_unmute(agent, "o");
    core_context->node = nullptr;
    char *uuid = ombagent_uuid(agent);
    // The expected message is the group, the command, the name of the output and the uuid of the
    // agent, in that order.
    const std::string muted = std::string("RUVIDEVI_PRIVATE|OUTPUT_MUTED|o|") + uuid;
    const std::string unmuted = std::string("RUVIDEVI_PRIVATE|OUTPUT_UNMUTED|o|") + uuid;
    free(uuid);
    EXPECT_EQ(g_shouts, (std::vector<std::string>{muted, muted, unmuted}));
    EXPECT_FALSE(ombagent_output_is_muted(agent, "o"));

    ConsoleCapture capture;
    ombagent_output_mute(agent, "nope");
    // An unknown output counts as not muted, so the log is the way to tell it from a real one.
    EXPECT_FALSE(ombagent_output_is_muted(agent, "nope"));
    std::string log = capture.all();
    EXPECT_NE(log.find("ERROR;ombagent_output_mute;Output 'nope' not found"), std::string::npos)
        << log;
    EXPECT_NE(log.find("ombagent_output_is_muted;Output 'nope' not found"), std::string::npos);
}

} // namespace
