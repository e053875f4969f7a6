// Splits without a network: split elements, the splitter's credits, rotation and queue, and the
// worker side of work messages. Whispers are caught by a hook.
#include "omb_test_support.h"

#include <cstring>
#include <functional>
#include <set>
#include <tuple>
#include <string>
#include <vector>

namespace {

// One caught whisper: the peer it was meant for and a copy of its frames.
struct Sent {
    std::string target;
    std::vector<std::string> frames; // title first
};
// Global because the hook is a plain function without a data pointer of its own.
std::vector<Sent> g_sent;
// Run once by the next whisper, while the model mutex is released as for a real one.
std::function<void()> g_while_released;

// Stands in for the network: runs the pending action if there is one, records the message and then
// destroys it, since the hook receives the message for good.
void s_catch(const char *target, zmsg_t **msg)
{
    if (g_while_released) {
        // The action is moved out and the global emptied before it runs, because the action may
        // itself cause a whisper and come back here; it must not run twice. The explicit null is
        // needed since a moved-from std::function has no defined content.
        auto action = std::move(g_while_released);
        g_while_released = nullptr;
        action();
    }
    Sent s{target, {}};
    // Frames are copied with their length and not as C strings, since values are binary and may
    // hold zero bytes.
    for (zframe_t *f = zmsg_first(*msg); f; f = zmsg_next(*msg))
        s.frames.emplace_back(reinterpret_cast<const char *>(zframe_data(f)), zframe_size(f));
    g_sent.push_back(s);
    zmsg_destroy(msg);
}

// Builds a message with one frame per string. An empty string still gives a frame, of length 0,
// which is not the same as a frame left out; the tests use both. The caller destroys the message.
zmsg_t *frames_of(const std::vector<std::string> &frames)
{
    zmsg_t *msg = zmsg_new();
    for (const auto &f : frames)
        zmsg_addmem(msg, f.data(), f.size());
    return msg;
}

// The integer's bytes as they lie in memory, which is the form of an integer value in a work
// message.
std::string bytes_of_int(int v) { return std::string(reinterpret_cast<char *>(&v), sizeof v); }

// The splitter side: an agent "owner" with an integer output "out", whispers caught in g_sent, and
// helpers that play the part of remote workers.
class Splits : public FreshContext {
protected:
    void SetUp() override
    {
        FreshContext::SetUp();
        // These are globals, so what an earlier test left in them has to go before anything can
        // whisper.
        g_sent.clear();
        g_while_released = nullptr;
        split_set_whisper_hook(s_catch);
        owner = ombagent_new("owner", true);
        ombagent_output_create(owner, "out", OMB_INTEGER_T, nullptr, 0);
        // A copy, so the helpers can still name the owner after a test has destroyed it.
        uuid = owner->uuid;
    }
    void TearDown() override
    {
        // Unhooked before the base class cleans up, so that nothing is recorded once the test is
        // over.
        split_set_whisper_hook(nullptr);
        FreshContext::TearDown();
    }
    // A message from a worker, handled as the network thread does.
    bool from_worker(const char *title, std::vector<std::string> frames)
    {
        zmsg_t *msg = frames_of(frames);
        // The handler is called with the model mutex held, as in the other direct calls into the
        // split code. It only reads the message, which is destroyed here afterwards.
        model_read_write_lock(__func__, __LINE__);
        bool ok = split_message_from_worker(title, msg, core_context);
        model_read_write_unlock(__func__, __LINE__);
        zmsg_destroy(&msg);
        return ok;
    }
    // Announces a worker. The credit is the number of values it will take before it reports ready,
    // and travels as text; the last frame names the splitting agent.
    void hello(const char *worker, const char *input = "in", const char *credit = "3")
    {
        EXPECT_TRUE(from_worker("WORKER_HELLO", {worker, input, "out", credit, uuid}));
    }
    // Reports one value as done, which returns one credit. Its frames are those of a hello without
    // the credit.
    void ready(const char *worker, const char *input = "in")
    {
        EXPECT_TRUE(from_worker("WORKER_READY", {worker, input, "out", uuid}));
    }
    // Without the network's publication hooks a write does not reach the splits, so the work is
    // queued by hand. The write comes first because the queued work carries the output's current
    // value.
    void publish(int value)
    {
        ombagent_output_set_int(owner, "out", value);
        model_read_write_lock(__func__, __LINE__);
        split_add_work_to_queue(core_context, uuid.c_str(),
                                model_find_io_by_name(owner, "out", OMB_OUTPUT_T));
        model_read_write_unlock(__func__, __LINE__);
    }
    // Workers that received the values, in order, and the values.
    std::vector<std::string> receivers(std::vector<int> *values = nullptr)
    {
        std::vector<std::string> who;
        // Other titles are skipped. A work message holds the title, the splitter's uuid, the
        // worker's input, the output, the value type and the value; "1" is the type of an integer.
        for (const Sent &s : g_sent) {
            if (s.frames[0] != "SPLITTER_WORK")
                continue;
            EXPECT_EQ(s.frames.size(), 6u);
            EXPECT_EQ(s.frames[1], uuid);
            EXPECT_EQ(s.frames[3], "out");
            EXPECT_EQ(s.frames[4], "1");
            who.push_back(s.target + "/" + s.frames[2]);
            if (values) {
                int v = 0;
                // Copied bytewise, since the characters of a string are not guaranteed to be
                // aligned for an int.
                memcpy(&v, s.frames[5].data(), sizeof v);
                values->push_back(v);
            }
        }
        return who;
    }
    // Null when the list of splitters is empty. The record belongs to the context and must not be
    // kept across the departure of its last worker.
    omb_splitter_t *splitter()
    {
        return static_cast<omb_splitter_t *>(zlist_first(core_context->splitters));
    }
    // Needs a splitter with at least one worker; it reads the first of them.
    int splitter_credit()
    {
        return static_cast<omb_worker_t *>(zlist_first(splitter()->workers))->credit;
    }

    ombagent_t *owner = nullptr;
    std::string uuid;
};

TEST_F(Splits, ElementsAddCountRemove)
{
    ombagent_t *w = ombagent_new("worker", true);
    uint64_t id = ombagent_split_add(w, "in", "owner", "out");
    // The id is a hash of the three names joined by dots, so the same combination gives the same
    // id each time.
    EXPECT_EQ(id, mapping_djb2_hash("in.owner.out"));
    EXPECT_TRUE(w->network_need_to_send_mapping_update);
    {
        ConsoleCapture capture;
        // A duplicate is not a failure: it gives the id of the element already there and adds
        // nothing, as the count of 2 below confirms.
        EXPECT_EQ(ombagent_split_add(w, "in", "owner", "out"), id);
        EXPECT_NE(capture.all().find(
                      "split combination in->owner.out already exists and will not be duplicated"),
                  std::string::npos);
    }
    EXPECT_NE(ombagent_split_add(w, "in2", "owner", "out"), 0u);
    EXPECT_EQ(ombagent_split_count(w), 2u);
    // Splits are counted apart from ordinary mappings, although both are written into the same
    // mapping document.
    EXPECT_EQ(ombagent_mapping_count(w), 0u);
    char *exported = ombagent_mapping_json(w);
    std::string json = exported;
    free(exported);
    EXPECT_NE(json.find("in2"), std::string::npos) << json;
    {
        ConsoleCapture capture;
        // Neither an unknown id nor an unknown combination removes anything; the two elements are
        // still there for the removals that follow.
        EXPECT_EQ(ombagent_split_remove_with_id(w, 12345), OMB_FAILURE);
        EXPECT_EQ(ombagent_split_remove_with_name(w, "x", "owner", "out"), OMB_FAILURE);
        std::string log = capture.all();
        EXPECT_NE(log.find("id 12345 is not part of the current split"), std::string::npos);
        EXPECT_NE(log.find("split combination x->owner.out does NOT exist"), std::string::npos);
    }
    EXPECT_EQ(ombagent_split_remove_with_id(w, id), OMB_SUCCESS);
    EXPECT_EQ(ombagent_split_remove_with_name(w, "in2", "owner", "out"), OMB_SUCCESS);
    EXPECT_EQ(ombagent_split_count(w), 0u);
    // No remote agent: nothing whispered.
    EXPECT_TRUE(g_sent.empty());

    const std::string too_long(1025, 'n');
    // Each case has one bad part: an empty input or agent, a tab, an output of 1025 characters, or
    // a byte 0xff, which cannot occur in UTF-8. The tuples hold bare pointers, so the long name
    // lives in a variable that outlasts the loop.
    for (auto [input, agent, output] :
         {std::tuple{"", "a", "o"}, {"i", "", "o"}, {"i", "a\tb", "o"}, {"i", "a", too_long.c_str()},
          {"in\xff", "a", "o"}}) {
        ConsoleCapture capture;
        // 0 is the answer for a refused element, so it can never be taken for the id of one that
        // was added.
        EXPECT_EQ(ombagent_split_add(w, input, agent, output), 0u);
        EXPECT_EQ(ombagent_split_remove_with_name(w, input, agent, output), OMB_FAILURE);
    }
    EXPECT_EQ(ombagent_split_count(w), 0u);

    // Default agent and destroyed agents.
    EXPECT_NE(omb_split_add("i", "a", "o"), 0u);
    // The default agent has a count of its own: 1 here, while the worker's is 0.
    EXPECT_EQ(omb_split_count(), 1u);
    ombagent_destroy(&w);
    ombagent_t *stale = ombagent_new("stale", false);
    ombagent_split_add(stale, "i", "a", "o");
    // Keeps the old handle, since the destroy call is given the address of the variable itself.
    ombagent_t *handle = stale;
    ombagent_destroy(&stale);
    EXPECT_EQ(ombagent_split_add(handle, "i", "a", "o"), 0u);
    EXPECT_EQ(ombagent_split_count(handle), 0u);
    EXPECT_EQ(ombagent_split_remove_with_id(handle, 1), OMB_FAILURE);
}

TEST_F(Splits, CreatedElementsKeepNamesCut)
{
    const std::string longer(1500, 'x');
    omb_split_element_t *e = split_create_split_element(longer.c_str(), "a", "o");
    // 1500 characters go in and 1024 are kept. The bare creation cuts a long name, whereas the
    // public add call above refuses one.
    EXPECT_EQ(strlen(e->from_input), 1024u);
    // Creation leaves the id at 0; the hash seen in the test before comes with the adding to an
    // agent.
    EXPECT_EQ(e->id, 0u);
    split_free_split_element(&e);
    EXPECT_EQ(e, nullptr);
}

TEST_F(Splits, HelloAndGoodbyeReachRemoteAgentsOfTheName)
{
    // Two remote agents named "owner" and one of another name.
    std::vector<omb_remote_agent_t *> remotes;
    // The records are made by hand, as no peer will ever connect. calloc leaves the fields not set
    // here at null or 0, and the uuid is a heap copy that goes with its record.
    for (auto [id, name] : {std::pair{"R1", "owner"}, {"R2", "owner"}, {"R3", "other"}}) {
        auto *r = static_cast<omb_remote_agent_t *>(calloc(1, sizeof(omb_remote_agent_t)));
        r->uuid = strdup(id);
        r->definition = definition_new(name);
        r->timer_id = -1;
        zhash_insert(core_context->remote_agents, id, r);
        remotes.push_back(r);
    }
    ombagent_t *w = ombagent_new("worker", true);
    ombagent_split_add(w, "in", "owner", "out");
    ombagent_split_add(w, "in", "owner", "out"); // duplicate: no second hello
    // "R3" has another name and gets nothing, and the duplicate added none: a second hello would
    // have made four.
    ASSERT_EQ(g_sent.size(), 2u);
    // Compared as a set because the hash table gives no promise about the order in which the
    // agents are visited.
    EXPECT_EQ(std::set<std::string>({g_sent[0].target, g_sent[1].target}),
              (std::set<std::string>{"R1", "R2"}));
    for (size_t i = 0; i < 2; ++i) {
        // Title, the worker's uuid, its input, the output and a credit of 3, which the worker
        // offers without being told to.
        EXPECT_EQ(g_sent[i].frames,
                  (std::vector<std::string>{"WORKER_HELLO", w->uuid, "in", "out", "3"}));
    }
    g_sent.clear();
    EXPECT_EQ(ombagent_split_remove_with_name(w, "in", "owner", "out"), OMB_SUCCESS);
    ASSERT_EQ(g_sent.size(), 2u);
    // A goodbye has the same frames as the hello but carries no credit.
    EXPECT_EQ(g_sent[1].frames, (std::vector<std::string>{"WORKER_GOODBYE", w->uuid, "in", "out"}));
    model_read_write_lock(__func__, __LINE__);
    for (auto *r : remotes) {
        // Taken out of the table before being freed. The key is the record's own uuid, so the
        // other order would read freed memory and leave a dangling entry.
        zhash_delete(core_context->remote_agents, r->uuid);
        network_free_remote_agent(&r);
    }
    model_read_write_unlock(__func__, __LINE__);
}

TEST_F(Splits, TwoWorkersAlternate)
{
    // Each worker has 3 credits for 4 values, so neither runs out and the order shows the rotation
    // alone: two values each, in turn.
    hello("A");
    hello("B");
    std::vector<int> values;
    for (int v = 1; v <= 4; ++v)
        publish(v);
    EXPECT_EQ(receivers(&values), (std::vector<std::string>{"A/in", "B/in", "A/in", "B/in"}));
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Splits, LateWorkerCatchesUpInUses)
{
    hello("A");
    // Each value spends one credit and each ready returns it, so A ends with 3 credits again and
    // has been used 10 times.
    for (int v = 0; v < 10; ++v) {
        publish(v);
        ready("A");
    }
    hello("B");
    auto *s = splitter();
    ASSERT_NE(s, nullptr);
    auto *b = static_cast<omb_worker_t *>(zlist_next(s->workers));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->uses, 10);
    // Drops the ten earlier works, so that only the shared ones are looked at.
    g_sent.clear();
    for (int v = 0; v < 4; ++v)
        publish(v);
    // Level counts make the two alternate. Had B started from 0 against A's 10, a choice by fewest
    // uses would have given it the first three values in a row.
    EXPECT_EQ(receivers(), (std::vector<std::string>{"A/in", "B/in", "A/in", "B/in"}));
}

TEST_F(Splits, SpentCreditsQueueAndReadySendsOldest)
{
    hello("A");
    std::vector<int> values;
    for (int v = 1; v <= 5; ++v)
        publish(v);
    // Five values meet 3 credits: 1, 2 and 3 are sent, 4 and 5 wait in the queue.
    EXPECT_EQ(receivers(&values).size(), 3u);
    EXPECT_EQ(zlist_size(splitter()->queued_works), 2u);
    values.clear();
    g_sent.clear();
    // The returned credit is spent at once on the oldest waiting value, 4, which leaves 5 in the
    // queue.
    ready("A");
    EXPECT_EQ(receivers(&values).size(), 1u);
    EXPECT_EQ(values, (std::vector<int>{4}));
    // A ready for an unknown worker adds nothing but still tries a send (no credit: nothing).
    g_sent.clear();
    ready("ghost");
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(zlist_size(core_context->splitters), 1u);
    // A second hello adds its credit to what is left.
    hello("A");
    // No credit was left, so the hello brings it to 3, and sending 5 from the queue takes one
    // away.
    auto *a = static_cast<omb_worker_t *>(zlist_first(splitter()->workers));
    EXPECT_EQ(a->credit, 2); // 3 added, 1 spent on the last queued value
    EXPECT_EQ(zlist_size(splitter()->queued_works), 0u);
}

TEST_F(Splits, GoodbyeAndDepartureRemoveWorkers)
{
    hello("A", "in");
    // The same agent with another input counts as another worker, so A and B make three entries.
    hello("A", "in2");
    hello("B");
    EXPECT_EQ(zlist_size(splitter()->workers), 3u);
    // Names the input "in2", so A stays on as the worker for "in".
    EXPECT_TRUE(from_worker("WORKER_GOODBYE", {"A", "in2", "out", uuid}));
    EXPECT_EQ(zlist_size(splitter()->workers), 2u);
    model_read_write_lock(__func__, __LINE__);
    // A departed agent sends no goodbye. With null as the last argument no input is named, and
    // what is left of A goes. The model mutex must be held, as for the messages.
    split_remove_worker(core_context, "A", nullptr);
    model_read_write_unlock(__func__, __LINE__);
    EXPECT_EQ(zlist_size(splitter()->workers), 1u);
    // The last worker leaves: the splitter and its queue go; a new hello starts afresh.
    for (int v = 0; v < 5; ++v)
        publish(v);
    // B had 3 credits for five values, so two are still queued when it leaves and the splitter
    // goes.
    EXPECT_TRUE(from_worker("WORKER_GOODBYE", {"B", "in", "out", uuid}));
    EXPECT_EQ(zlist_size(core_context->splitters), 0u);
    hello("B");
    ASSERT_NE(splitter(), nullptr);
    // A count of 0 and an empty queue show a new splitter and not the former one found again.
    EXPECT_EQ(static_cast<omb_worker_t *>(zlist_first(splitter()->workers))->uses, 0);
    EXPECT_EQ(zlist_size(splitter()->queued_works), 0u);
}

TEST_F(Splits, WorkerMessagesRejected)
{
    // The messages are cut off at different frames, and the log must name the first one missing.
    // The last case is complete but names a splitter that is not one of our agents.
    struct Case {
        const char *title;
        std::vector<std::string> frames;
        const char *log;
    } cases[] = {
        {"WORKER_HELLO", {}, "no valid worker uuid in message WORKER_HELLO from worker : rejecting"},
        {"WORKER_HELLO", {"A"}, "no valid input name in message WORKER_HELLO from worker A"},
        {"WORKER_READY", {"A", "in"}, "no valid output name in message WORKER_READY from worker A"},
        {"WORKER_HELLO", {"A", "in", "out", "3"}, "no valid splitter uuid in message WORKER_HELLO"},
        {"WORKER_READY", {"A", "in", "out"}, "no valid splitter uuid in message WORKER_READY"},
        {"WORKER_HELLO", {"A", "in", "out", "3", "nobody"}, "nobody is not a known UUID for our agents"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.log);
        ConsoleCapture capture;
        EXPECT_FALSE(from_worker(c.title, c.frames));
        EXPECT_NE(capture.all().find(c.log), std::string::npos);
    }
    // An unknown output is ignored.
    EXPECT_TRUE(from_worker("WORKER_HELLO", {"A", "in", "nothing", "3", uuid}));
    // The message was well formed, so it was accepted; only the output is unknown, and no splitter
    // is made for it.
    EXPECT_EQ(zlist_size(core_context->splitters), 0u);
    // The dispatcher entry.
    zmsg_t *msg = frames_of({"A", "in", "out", "3", uuid});
    model_read_write_lock(__func__, __LINE__);
    // 1 answers a title that belongs to the splits and was handled, -1 a title that is not theirs.
    EXPECT_EQ(split_handle_whisper("WORKER_HELLO", msg, "peer", "peer"), 1);
    EXPECT_EQ(split_handle_whisper("SOMETHING", msg, "peer", "peer"), -1);
    model_read_write_unlock(__func__, __LINE__);
    zmsg_destroy(&msg);
    EXPECT_EQ(zlist_size(core_context->splitters), 1u);
}

TEST_F(Splits, QueueIsBounded)
{
    // With a credit of 0 the worker is known but can be sent nothing, so every value goes to the
    // queue.
    hello("A", "in", "0");
    {
        ConsoleCapture capture(OMB_LOG_WARN);
        // The bound is included on purpose: the values 0 to the limit are one more than the queue
        // holds.
        for (int v = 0; v <= OMB_SPLIT_QUEUE_LIMIT; ++v)
            publish(v);
        EXPECT_NE(capture.all().find("is full"), std::string::npos);
    }
    EXPECT_EQ(zlist_size(splitter()->queued_works), (size_t)OMB_SPLIT_QUEUE_LIMIT);
    // The oldest went: the first sent value is 1.
    std::vector<int> values;
    // Gives a single credit, which sends one value. As 0 was pushed out to make room, that value
    // is 1.
    ready("A");
    receivers(&values);
    EXPECT_EQ(values, (std::vector<int>{1}));
}

// Without a network, work and readies reach nobody: the value is consumed and the credit spent,
// without a line; a splitter that leaves with its last worker drops its queue without one too.
TEST_F(Splits, UndeliveredMessagesAndDroppedQueuesAreQuiet)
{
    // Takes the hook away again, so that messages follow the ordinary path, on which no peer
    // exists.
    split_set_whisper_hook(nullptr);
    hello("A");
    ombagent_t *worker = ombagent_new("worker", true);
    ombagent_input_create(worker, "in", OMB_INTEGER_T, nullptr, 0);
    // Captures down to debug level, so that a line at a low level would be found as well.
    ConsoleCapture capture(OMB_LOG_DEBUG);
    for (int v = 1; v <= 5; ++v)
        publish(v);
    // The 3 credits are gone although nobody received anything, and of the five values two remain
    // queued.
    EXPECT_EQ(splitter_credit(), 0);
    EXPECT_EQ(zlist_size(splitter()->queued_works), 2u);
    // The other direction, with this agent as the worker: splitter, input, output, type, value and
    // worker uuid, in that order.
    zmsg_t *msg = frames_of({uuid, "in", "out", "1", bytes_of_int(9), worker->uuid});
    model_read_write_lock(__func__, __LINE__);
    EXPECT_TRUE(split_message_from_splitter(msg, core_context));
    model_read_write_unlock(__func__, __LINE__);
    zmsg_destroy(&msg);
    // The last worker goes while two values are still queued, which is the case that must drop
    // them without a line.
    EXPECT_TRUE(from_worker("WORKER_GOODBYE", {"A", "in", "out", uuid}));
    EXPECT_EQ(zlist_size(core_context->splitters), 0u);
    std::string log = capture.all();
    for (const char *word : {"could not be sent", "dropped"})
        EXPECT_EQ(log.find(word), std::string::npos) << log;
    // The value was written even though the ready that answers it reached nobody.
    EXPECT_EQ(ombagent_input_int(worker, "in"), 9);
    ombagent_destroy(&worker);
}

// A split's whisper releases the model mutex in the middle of a publication: the output, its
// agent or the tables being walked may change then. The writer and the walks of the process
// time look again for what they use (run under a sanitizer, a stale record would be reported).
TEST_F(Splits, PublishingSurvivesChangesWhileTheSplitsWhisper)
{
    // Static so that the observer below can count without capturing anything; a lambda with
    // captures would not convert to a plain function pointer.
    static int observed = 0;
    // Captured by reference, so the last case sees the agents that the loop creates later.
    std::vector<ombagent_t *> others;
    struct Case {
        const char *what;
        // Chooses between the two ways into a publication: a direct write, or setting the time for
        // an agent in synchronous mode.
        bool synchronous; // published by the process time
        std::function<void()> meanwhile;
    } cases[] = {
        {"output removed during its write", false, [&] { ombagent_output_remove(owner, "out"); }},
        {"agent destroyed during its write", false, [&] { ombagent_destroy(&owner); }},
        {"output removed during the time's republication", true,
         [&] { ombagent_output_remove(owner, "out"); }},
        {"agent deactivated during the time's walk", true, [&] { ombagent_deactivate(owner); }},
        {"agent destroyed during the time's walk", true, [&] { ombagent_destroy(&owner); }},
        {"every other agent goes during the time's walk", true,
         [&] {
             // A reference to the element, so that the destroy call works on the pointer held in
             // the vector and not on a copy.
             for (ombagent_t *&other : others)
                 ombagent_destroy(&other);
             ombagent_deactivate(core_agent);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty context. The hooks are set again after it and the agents
        // made anew, as the case before may have destroyed them.
        omb_clear_context();
        publication_install_network_hooks(); // writes publish as they do with a network
        split_set_whisper_hook(s_catch);
        g_sent.clear();
        owner = ombagent_new("owner", true);
        ombagent_output_create(owner, "out", OMB_INTEGER_T, nullptr, 0);
        // Leaves the owner with an output after "out" has been removed, so that the walk over its
        // outputs still has something to visit.
        ombagent_output_create(owner, "second", OMB_INTEGER_T, nullptr, 0);
        ombagent_observe_output(owner, "out",
                                [](ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t,
                                   void *, size_t, void *) { ++observed; },
                                nullptr);
        others.clear();
        // The last case deactivates core_agent, so the default agent is set up again after the
        // clearing.
        core_init_agent();
        // Eight more agents surround the owner in the table. The walk is then likely to have
        // neighbours to go on to when the action changes the table under it.
        for (int i = 0; i < 8; ++i)
            others.push_back(ombagent_new(("other" + std::to_string(i)).c_str(), true));
        uuid = owner->uuid;
        hello("A");
        observed = 0;
        // Armed only after the worker has joined, so that the first whisper to run it is the work
        // sent by the publication under test.
        g_while_released = c.meanwhile;
        if (c.synchronous) {
            ombagent_rt_set_synchronous_mode(owner, true);
            omb_rt_set_time(1000);
        } else {
            // The write itself still succeeds, even though its output or agent is gone by the time
            // the whisper returns.
            EXPECT_EQ(ombagent_output_set_int(owner, "out", 5), OMB_SUCCESS);
        }
        // s_catch empties the function when it runs it. If it is still set, no whisper took place
        // and the case has tested nothing.
        EXPECT_FALSE(g_while_released) << "the splits did not whisper";
        EXPECT_EQ(observed, 0); // the output or its agent is gone: nobody is told
        ombagent_destroy(&owner);
    }
    // These hooks are global and outlive the test; without this the writes of later tests would
    // publish as well.
    core_set_output_publish_hook(nullptr);
    core_set_output_republisher(nullptr);
}

// ---- worker side

class WorkMessages : public Splits {
protected:
    // Adds the receiving agent to the base fixture. Only "i" and "imp" are observed, so writes to
    // the string input do not change the count.
    void SetUp() override
    {
        Splits::SetUp();
        worker = ombagent_new("worker", true);
        ombagent_input_create(worker, "i", OMB_INTEGER_T, nullptr, 0);
        ombagent_input_create(worker, "s", OMB_STRING_T, nullptr, 0);
        ombagent_input_create(worker, "imp", OMB_IMPULSION_T, nullptr, 0);
        ombagent_observe_input(worker, "i", observed, nullptr);
        ombagent_observe_input(worker, "imp", observed, nullptr);
        observed_count = 0;
    }
    // Static because it is registered as a plain callback; the counter has to be static too, as no
    // fixture is passed in.
    static void observed(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *,
                         size_t, void *)
    {
        ++observed_count;
    }
    // Hands over a message as if it came from a splitter, under the model mutex. The result says
    // whether the message was well formed, not whether a value was written.
    bool work(std::vector<std::string> frames)
    {
        zmsg_t *msg = frames_of(frames);
        model_read_write_lock(__func__, __LINE__);
        bool ok = split_message_from_splitter(msg, core_context);
        model_read_write_unlock(__func__, __LINE__);
        zmsg_destroy(&msg);
        return ok;
    }
    ombagent_t *worker = nullptr;
    static inline int observed_count = 0;
};

TEST_F(WorkMessages, ValuesAreWrittenAndAnswered)
{
    std::string w = worker->uuid;
    EXPECT_TRUE(work({"S", "i", "out", "1", bytes_of_int(42), w}));
    EXPECT_EQ(ombagent_input_int(worker, "i"), 42);
    EXPECT_EQ(observed_count, 1);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].target, "S");
    // The answer goes to the uuid in the first frame, and names the worker, input and output so
    // that the splitter can find whom to credit.
    EXPECT_EQ(g_sent[0].frames, (std::vector<std::string>{"WORKER_READY", w, "i", "out"}));

    // The length 6 includes the closing zero, so the text arrives as a complete C string.
    EXPECT_TRUE(work({"S", "s", "out", "3", std::string("hello", 6), w}));
    char *hello = ombagent_input_string(worker, "s");
    EXPECT_STREQ(hello, "hello");
    free(hello);
    // An empty frame is a valid string value; the check accepts either null or an empty text when
    // it is read back.
    EXPECT_TRUE(work({"S", "s", "out", "3", "", w}));
    char *text = ombagent_input_string(worker, "s");
    EXPECT_STREQ(text ? text : "", "");
    free(text);
    EXPECT_TRUE(work({"S", "imp", "out", "5", "", w}));
    // One call for the integer and one for the impulsion, which carries no value.
    EXPECT_EQ(observed_count, 2);
    // Unknown input or agent: answered, nothing written.
    g_sent.clear();
    EXPECT_TRUE(work({"S", "missing", "out", "1", bytes_of_int(1), w}));
    EXPECT_TRUE(work({"S", "i", "out", "1", bytes_of_int(7), "nobody"}));
    EXPECT_EQ(g_sent.size(), 2u);
    // Neither the 1 nor the 7 arrived, so the first value stands.
    EXPECT_EQ(ombagent_input_int(worker, "i"), 42);
    // A value that does not have its type's size is not written, and still answered: the credit
    // comes back to the splitter.
    struct Wrong {
        // The type is the one stated in the message, not that of the input: "i" is an integer, yet
        // a message of type "2" is held to 8 bytes and its 4 are refused.
        std::string type, value;
        const char *log;
    } wrong[] = {{"1", "ab", "Value for i has a wrong size for its type (2 bytes vs 4 bytes expected)"},
                 {"2", bytes_of_int(1), "Value for i has a wrong size for its type (4 bytes vs 8 bytes expected)"}};
    for (const Wrong &c : wrong) {
        SCOPED_TRACE(c.log);
        g_sent.clear();
        ConsoleCapture capture;
        EXPECT_TRUE(work({"S", "i", "out", c.type, c.value, w}));
        EXPECT_NE(capture.all().find(c.log), std::string::npos) << capture.all();
        ASSERT_EQ(g_sent.size(), 1u);
        EXPECT_EQ(g_sent[0].frames, (std::vector<std::string>{"WORKER_READY", w, "i", "out"}));
    }
    EXPECT_EQ(ombagent_input_int(worker, "i"), 42);
    // A value refused for its size must not reach the observers either.
    EXPECT_EQ(observed_count, 2);
}

TEST_F(WorkMessages, MalformedMessagesAreRejectedUnanswered)
{
    std::string w = worker->uuid;
    // Most messages end one frame too early, each at another place. Two are complete but have a
    // bad type: "7" is outside the range, and "abc" is read as 0.
    struct Case {
        std::vector<std::string> frames;
        const char *log;
    } cases[] = {
        {{}, "no valid splitter uuid in work message from splitter : rejecting"},
        {{"S"}, "no valid input name in work message from splitter S : rejecting"},
        {{"S", "i"}, "no valid output name in work message from splitter S"},
        {{"S", "i", "out"}, "no valid value type in work message from splitter S"},
        {{"S", "i", "out", "7", bytes_of_int(1), w}, "input type is not valid (7) in received publication"},
        {{"S", "i", "out", "abc", bytes_of_int(1), w}, "input type is not valid (0) in received publication"},
        {{"S", "i", "out", "1"}, "value is NULL in received publication : rejecting"},
        {{"S", "i", "out", "1", bytes_of_int(1)}, "no valid worker uuid in work message from splitter S"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.log);
        ConsoleCapture capture;
        EXPECT_FALSE(work(c.frames));
        EXPECT_NE(capture.all().find(c.log), std::string::npos);
    }
    // Unlike a value of the wrong size, a message that cannot be read gets no ready, so its credit
    // does not return to the splitter.
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(observed_count, 0);
}

} // namespace
