// Agents: default agent, activation, events and observers that destroy agents.
#include "omb_test_support.h"

#include <algorithm>
#include <string>
#include <set>
#include <thread>
#include <vector>

namespace {

// Exercises agents through the public C functions and checks the state behind them: core_context,
// core_agent and the agent tables. The observers are plain C callbacks that can't capture, so they
// hand results back through g_recorder or through the data pointer given at registration. Events
// arrive inside the call that activates or destroys an agent, so a test reads the counts straight
// after that call without waiting. The later tests repeat such calls from several threads and over
// ten thousand rebuilds. An Event holds its own copies of the names, so it can be read after its
// agent is destroyed.
struct Event {
    std::string observer;
    omb_agent_event_t event;
    std::string name;
    bool with_data;
};

// Two separate lists: order is kept within each one, but nothing tells how an event and an
// activation change followed each other.
struct Recorder {
    std::vector<Event> events;
    std::vector<std::pair<std::string, bool>> activations;
};

// Null turns recording off, and both record callbacks then return at once. It points to a Recorder
// on a test's stack, so it must not outlive that test body.
Recorder *g_recorder = nullptr;

class Agents : public FreshContext {
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves a test before its own reset, when the Recorder is already gone.
        // Clearing the pointer ahead of the base TearDown keeps a late callback from writing to
        // it.
        g_recorder = nullptr;
        FreshContext::TearDown();
    }
};


// ombagent_name hands over a heap string, which is copied and freed here. A null name becomes an
// empty string, and free accepts null.
std::string name_of(ombagent_t *agent)
{
    char *name = ombagent_name(agent);
    std::string result = name ? name : "";
    free(name);
    return result;
}

// Records events about the agents of the test (the default agent comes and goes with logging).
void record_event(ombagent_t *agent, omb_agent_event_t event, const char *, const char *name,
                  const void *event_data, void *)
{
    // The filter looks at the agent the event is about, not at the observer. The null check comes
    // first, so nothing else is evaluated while recording is off.
    if (!g_recorder || std::string(name) == "no_name")
        return;
    g_recorder->events.push_back({name_of(agent), event, name, event_data != nullptr});
}

void record_activation(ombagent_t *agent, bool activated, void *)
{
    if (g_recorder)
        g_recorder->activations.push_back({name_of(agent), activated});
}

TEST_F(Agents, DefaultAgentOnFirstUse)
{
    // Nothing exists until the first omb_ call; the next line is that call, and the defaults below
    // belong to the context it creates.
    EXPECT_EQ(core_context, nullptr);
    char *name = omb_agent_name();
    ASSERT_NE(core_agent, nullptr);
    EXPECT_STREQ(name, "no_name");
    free(name);
    EXPECT_TRUE(ombagent_is_activated(core_agent));
    EXPECT_EQ(core_context->log_level, OMB_LOG_WARN);
    EXPECT_EQ(core_context->log_file_max_line_length, 4096u);
    EXPECT_EQ(core_context->network_hwm_value, 1000);
    EXPECT_EQ(core_context->network_agent_timeout, 8000u);
    EXPECT_STREQ(core_context->network_ipc_folder_path, "/tmp/ruvidevi/");
    // INT64_MIN is what reads back while no real time has been set.
    EXPECT_EQ(omb_rt_time(), INT64_MIN);
    char *klass = omb_definition_class();
    EXPECT_EQ(klass, nullptr); // "no_name" keeps an unset class
    char *uuid = omb_agent_uuid();
    ASSERT_NE(uuid, nullptr);
    EXPECT_EQ(strlen(uuid), 32u);
    free(uuid);

    omb_clear_context();
    EXPECT_EQ(core_context, nullptr);
    EXPECT_EQ(core_agent, nullptr);
    // Clearing a second time checks that the call accepts a context that is already gone.
    omb_clear_context();
}

TEST_F(Agents, ActivationTellsBothSides)
{
    Recorder recorder;
    g_recorder = &recorder;
    ombagent_t *a = ombagent_new("A", true);
    ombagent_t *b = ombagent_new("B", false);
    ombagent_observe_agent_events(a, record_event, nullptr);
    ombagent_observe_agent_events(b, record_event, nullptr);
    ombagent_observe(b, record_activation, nullptr);
    ASSERT_EQ(ombagent_activate(b), OMB_SUCCESS);

    // A is active before B, so B's activation runs both ways: B's observers hear about A first,
    // then A's hear about B. ENTERED comes with data, KNOWS_US with none.
    std::vector<Event> expected = {
        {"B", OMB_AGENT_ENTERED, "A", true},  {"B", OMB_AGENT_KNOWS_US, "A", false},
        {"A", OMB_AGENT_ENTERED, "B", true},  {"A", OMB_AGENT_KNOWS_US, "B", false},
    };
    // This must be an ASSERT: the loop below indexes recorder.events up to expected.size(), and a
    // shorter list would be read past its end.
    ASSERT_EQ(recorder.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.events[i].observer, expected[i].observer) << i;
        EXPECT_EQ(recorder.events[i].event, expected[i].event) << i;
        EXPECT_EQ(recorder.events[i].name, expected[i].name) << i;
        EXPECT_EQ(recorder.events[i].with_data, expected[i].with_data) << i;
    }
    ASSERT_EQ(recorder.activations.size(), 1u);
    EXPECT_EQ(recorder.activations[0], std::make_pair(std::string("B"), true));

    // Repeated activation and deactivation of an inactive agent only warn.
    recorder.events.clear();
    {
        ConsoleCapture capture;
        EXPECT_EQ(ombagent_activate(b), OMB_SUCCESS);
        ASSERT_EQ(ombagent_deactivate(b), OMB_SUCCESS);
        EXPECT_EQ(ombagent_deactivate(b), OMB_SUCCESS);
        std::string text = capture.all();
        EXPECT_NE(text.find("agent B (" + std::string(b->uuid) + ") is already activated"),
                  std::string::npos);
        EXPECT_NE(text.find("is unknown or not activated"), std::string::npos);
    }
    // The list was cleared after the first activation, so this single entry shows that the
    // repeated calls sent no events and that B itself hears nothing when it leaves.
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].observer, "A");
    EXPECT_EQ(recorder.events[0].event, OMB_AGENT_EXITED);
    // activations was not cleared, so it now holds true and then false for B; back() is the
    // deactivation.
    EXPECT_EQ(recorder.activations.back(), std::make_pair(std::string("B"), false));
    ombagent_destroy(&a);
    ombagent_destroy(&b);
    g_recorder = nullptr;
}

// Observers that destroy agents while events are being delivered.
struct Killer {
    // Address of the test's handle variable, not of the agent. Destroying through it sets that
    // variable to null, which the test checks and which stops a second destroy.
    ombagent_t **victim;
    int calls = 0;
};

void destroy_victim(ombagent_t *, omb_agent_event_t, const char *, const char *, const void *,
                    void *data)
{
    auto *k = static_cast<Killer *>(data);
    // Counted before the null check, so a second delivery would show as 2 even with nothing left
    // to destroy.
    ++k->calls;
    if (*k->victim)
        ombagent_destroy(k->victim);
}

void count_calls(ombagent_t *, omb_agent_event_t, const char *, const char *, const void *,
                 void *data)
{
    ++*static_cast<int *>(data);
}

TEST_F(Agents, ObserverDestroyingItsOwnAgentStopsItsObserversOnly)
{
    ombagent_t *a = ombagent_new("A", true);
    ombagent_t *b = ombagent_new("B", true);
    ombagent_t *c = ombagent_new("C", true);
    Killer killer{&b};
    int b_second = 0, a_calls = 0, c_calls = 0;
    ombagent_observe_agent_events(b, destroy_victim, &killer);
    ombagent_observe_agent_events(b, count_calls, &b_second);
    ombagent_observe_agent_events(a, count_calls, &a_calls);
    ombagent_observe_agent_events(c, count_calls, &c_calls);

    ombagent_t *d = ombagent_new("D", true); // A, B and C are told about D
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(killer.calls, 1);
    // This observer was registered after the one that destroys B, so it must never run.
    EXPECT_EQ(b_second, 0);
    EXPECT_EQ(a_calls, 3); // ENTERED and KNOWS_US about D, EXITED of B
    // A and C reach the same count although zhash promises no order, so delivery went on past B
    // whichever of them came first.
    EXPECT_EQ(c_calls, 3);
    // Four agents were made and B is gone, which leaves A, C and D.
    EXPECT_EQ(zhash_size(core_context->agents), 3u);
    EXPECT_EQ(zhash_size(core_context->created_agents), 3u);
    ombagent_destroy(&a);
    ombagent_destroy(&c);
    ombagent_destroy(&d);
}

TEST_F(Agents, ObserverDestroyingTheNewAgentDuringItsActivation)
{
    ombagent_t *a = ombagent_new("A", true);
    ombagent_t *b = ombagent_new("B", true);
    ombagent_t *n = ombagent_new("N", false);
    Killer killer{&n};
    ombagent_observe_agent_events(n, destroy_victim, &killer);
    int a_calls = 0;
    ombagent_observe_agent_events(a, count_calls, &a_calls);
    // Destroying through &n sets n alone to null. The copy keeps the old address, which the checks
    // below use as a stale handle.
    ombagent_t *handle_copy = n;
    EXPECT_EQ(ombagent_activate(handle_copy), OMB_SUCCESS);
    EXPECT_EQ(n, nullptr);
    EXPECT_EQ(killer.calls, 1); // the pass over the other agents stops at once
    EXPECT_EQ(a_calls, 1);      // only OMB_AGENT_EXITED: N was destroyed before it was announced
    // The stale handle reads as destroyed.
    EXPECT_EQ(handle_copy->uuid, nullptr);
    EXPECT_EQ(ombagent_activate(handle_copy), OMB_FAILURE);
    EXPECT_EQ(ombagent_name(handle_copy), nullptr);
    // Destroying through the stale copy must change nothing: A and B are still the two agents
    // counted next.
    ombagent_destroy(&handle_copy);
    EXPECT_EQ(zhash_size(core_context->agents), 2u);
    ombagent_destroy(&a);
    ombagent_destroy(&b);
}

TEST_F(Agents, NamesAndStates)
{
    ombagent_t *agent = ombagent_new("first", false);
    char *klass = ombagent_definition_class(agent);
    EXPECT_STREQ(klass, "first");
    free(klass);
    // The channel name is the agent name followed by "-OMB", and it follows renames, as the last
    // check on it shows.
    EXPECT_STREQ(agent->omb_channel, "first-OMB");

    // The first two cases sit on the limit: 1024 characters is the longest name accepted and 1025
    // the first refused. A tab, a carriage return and an empty name are refused too.
    struct Case {
        std::string name;
        omb_result_t expected;
    } cases[] = {
        {std::string(1024, 'n'), OMB_SUCCESS},
        {std::string(1025, 'n'), OMB_FAILURE},
        {"with\ttab", OMB_FAILURE},
        {"with\rreturn", OMB_FAILURE},
        {"", OMB_FAILURE},
        {"dots.and spaces", OMB_SUCCESS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        ConsoleCapture quiet(OMB_LOG_FATAL);
        EXPECT_EQ(ombagent_set_name(agent, c.name.c_str()), c.expected);
        if (c.expected == OMB_SUCCESS) {
            EXPECT_EQ(name_of(agent), c.name);
        }
    }
    // The class followed every rename; an explicit class stays.
    klass = ombagent_definition_class(agent);
    EXPECT_STREQ(klass, "dots.and spaces");
    free(klass);
    ombagent_definition_set_class(agent, "Fixed");
    ombagent_set_name(agent, "renamed");
    klass = ombagent_definition_class(agent);
    EXPECT_STREQ(klass, "Fixed");
    free(klass);
    EXPECT_STREQ(agent->omb_channel, "renamed-OMB");

    EXPECT_EQ(ombagent_set_state(agent, "running"), OMB_SUCCESS);
    char *state = ombagent_state(agent);
    EXPECT_STREQ(state, "running");
    free(state);
    ombagent_destroy(&agent);
}

TEST_F(Agents, RealTimeSettings)
{
    ombagent_t *a = ombagent_new("A", true);
    // Inactive while the time is set, so it must not get timestamps then but on its later
    // activation.
    ombagent_t *later = ombagent_new("later", false);
    EXPECT_FALSE(ombagent_rt_timestamps(a));
    {
        ConsoleCapture capture(OMB_LOG_INFO);
        omb_rt_set_time(1234);
        EXPECT_NE(capture.all().find("INFO;omb_rt_set_time;set rt time to 1234"), std::string::npos);
    }
    EXPECT_EQ(omb_rt_time(), 1234);
    EXPECT_TRUE(ombagent_rt_timestamps(a));
    EXPECT_FALSE(ombagent_rt_timestamps(later));
    ombagent_activate(later);
    EXPECT_TRUE(ombagent_rt_timestamps(later));
    // Setting the process time turns timestamps on but leaves the agent's own current timestamp
    // unset.
    EXPECT_EQ(ombagent_rt_get_current_timestamp(a), INT64_MIN);
    ombagent_destroy(&a);
    ombagent_destroy(&later);
}

} // namespace

namespace {

struct FakeRemote {
    std::string name;
    std::string json;
};

// The remote_agents table holds untyped pointers; this callback turns one into the name and
// definition text that observers receive.
void describe_fake_remote(void *remote, std::string &name, std::string &json)
{
    auto *r = static_cast<FakeRemote *>(remote);
    name = r->name;
    json = r->json;
}

struct RemoteEvents {
    std::vector<std::pair<omb_agent_event_t, std::string>> seen;
};

void record_remote(ombagent_t *, omb_agent_event_t event, const char *, const char *name,
                   const void *data, void *my_data)
{
    if (std::string(name) == "no_name")
        return;
    static_cast<RemoteEvents *>(my_data)->seen.push_back(
        {event, std::string(name) + "|" + (data ? static_cast<const char *>(data) : "")});
}

TEST_F(Agents, ActivationAnnouncesKnownRemoteAgents)
{
    // The table of remote agents is filled before any agent exists, so the context has to be
    // created by hand here.
    core_init_context();
    FakeRemote r1{"far1", "{\"definition\": 1}"}, r2{"far2", "{\"definition\": 2}"};
    core_set_remote_agent_describer(describe_fake_remote);
    zhash_insert(core_context->remote_agents, "r1", &r1);
    zhash_insert(core_context->remote_agents, "r2", &r2);

    RemoteEvents first, second;
    ombagent_t *agent = ombagent_new("local", false);
    ombagent_observe_agent_events(agent, record_remote, &first);
    ombagent_observe_agent_events(agent, record_remote, &second);
    ombagent_activate(agent);
    for (RemoteEvents *events : {&first, &second}) {
        ASSERT_EQ(events->seen.size(), 2u);
        // zhash gives no fixed order, so the two announcements are compared as a set; the size
        // check above rules out duplicates.
        std::set<std::string> names;
        for (auto &e : events->seen) {
            EXPECT_EQ(e.first, OMB_AGENT_ENTERED);
            names.insert(e.second);
        }
        EXPECT_EQ(names, (std::set<std::string>{"far1|{\"definition\": 1}", "far2|{\"definition\": 2}"}));
    }
    // The table holds pointers to r1 and r2 on this stack, so both entries go before the function
    // returns.
    zhash_delete(core_context->remote_agents, "r1");
    zhash_delete(core_context->remote_agents, "r2");
    core_set_remote_agent_describer(nullptr);
    ombagent_destroy(&agent);
}

} // namespace

namespace {

TEST_F(Agents, ConcurrentFirstCallsMakeOneDefaultAgent)
{
    std::vector<std::thread> threads;
    // Odd threads log and even ones ask for the name, so either kind of call may be the one that
    // creates the default agent.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([i] {
            if (i % 2)
                omb_log(OMB_LOG_INFO, "worker", "line %d", i);
            else
                free(omb_agent_name());
        });
    for (auto &t : threads)
        t.join();
    ASSERT_NE(core_context, nullptr);
    // Two threads that both found no agent and each made one would give 2 here.
    EXPECT_EQ(zhash_size(core_context->created_agents), 1u);
    EXPECT_EQ(zhash_size(core_context->agents), 1u);
}

} // namespace

namespace {

// Log lines name their agent while another thread renames it or replaces its definition.
TEST_F(Agents, LoggingWhileRenaming)
{
    TemporaryHome home;
    omb_log_set_file(true, (home.path() + "/race.log").c_str());
    ombagent_t *agent = ombagent_new("racer", true);
    std::thread writer([agent] {
        for (int i = 0; i < 300; ++i) {
            ombagent_set_name(agent, i % 2 ? "odd" : "even");
            // True at 0, 50, 100, 150, 200 and 250, so the definition is replaced six times among
            // the 300 renames.
            if (i % 50 == 0)
                ombagent_clear_definition(agent);
        }
    });
    for (int i = 0; i < 300; ++i)
        ombagent_log(OMB_LOG_INFO, "reader", agent, "line %d", i);
    // The writer still uses the agent, so it has to end before the agent is destroyed.
    writer.join();
    std::string text = read_file(home.path() + "/race.log");
    EXPECT_NE(text.find(";INFO;reader;line 299\n"), std::string::npos);
    ombagent_destroy(&agent);
}

} // namespace

// A process that makes an agent again at every update of what it mirrors (a proxy's virtual
// agents): the records kept for stale handles stay bounded through 10,000 updates, and a handle
// destroyed a moment ago still reads as destroyed.
TEST_F(Agents, AgentsMadeAgainAtEveryUpdateKeepABoundedNumberOfRecords)
{
    const char *definition = R"({"definition": {"name": "mirror", "outputs": [{"name": "o", "type": "INTEGER"}]}})";
    ombagent_t *current = nullptr;
    ombagent_t *stale = nullptr;
    size_t most = 0;
    for (int update = 0; update < 10000; ++update) {
        ombagent_t *next = ombagent_new("mirror", false);
        ASSERT_EQ(ombagent_definition_load_str(next, definition), OMB_SUCCESS);
        ombagent_activate(next);
        // Copied before the destroy, which sets current to null. After the last pass it is the
        // agent made in update 9998; in the first pass it is null.
        stale = current;
        ombagent_destroy(&current);
        current = next;
        // The peak over the whole run is kept, since a count taken at the end could hide a higher
        // one in between.
        most = std::max(most, core_destroyed_agent_records());
    }
    EXPECT_LE(most, 1024u);
    // Without this check, a library that kept no records at all would meet the bound as well.
    EXPECT_GT(most, 0u);
    EXPECT_EQ(ombagent_uuid(stale), nullptr);   // the last one destroyed: still a readable record
    EXPECT_FALSE(ombagent_is_activated(stale));
    ombagent_destroy(&stale);                   // a second destroy through a copy does nothing
    ombagent_destroy(&current);
}
