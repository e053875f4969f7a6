// Elections: names and bookkeeping of join and leave, one winner among three agent processes and
// a new one when the winner stops, the outcome for every local agent taking part.
#include "peers/security_peer_process.h"

#include <algorithm>
#include <atomic>

namespace {

using namespace security_peer;

// Checks elections at two levels: the join and leave bookkeeping inside core_context, and the
// outcomes that agents report once the network runs. In-process tests hand an Outcome to
// on_outcome, which fills it under its mutex while the test polls the same object until a
// deadline. The multi-process test has no such access, so it reads outcomes from the EVENT lines
// its peers print. In both cases an agent joins, the network decides, and a won or lost event
// carries the prefixed group name.
class Elections : public FreshContext {};

size_t voters(const char *election)
{
    // Elections are stored under a prefixed name: "vote" becomes "\o/ vote". The prefix takes 4
    // characters, so the longest accepted name, 251, makes a key of 255.
    std::string group = std::string("\\o/ ") + election;
    auto *list = static_cast<zlist_t *>(zhash_lookup(core_context->elections, group.c_str()));
    // A missing entry and an empty list both give 0, so a test that an election is really gone has
    // to look up the key itself.
    return list ? zlist_size(list) : 0;
}

TEST_F(Elections, JoinAndLeaveKeepTheBooks)
{
    ombagent_t *a = ombagent_new("a", true);
    ombagent_t *b = ombagent_new("b", true);
    ConsoleCapture console;
    EXPECT_EQ(ombagent_election_join(a, "RUVIDEVI_PRIVATE"), OMB_FAILURE);
    EXPECT_EQ(ombagent_election_join(a, std::string(251, 'x').c_str()), OMB_SUCCESS);
    EXPECT_EQ(ombagent_election_join(a, std::string(252, 'x').c_str()), OMB_FAILURE);
    EXPECT_EQ(ombagent_election_join(a, "vote"), OMB_SUCCESS);
    EXPECT_EQ(ombagent_election_join(a, "vote"), OMB_FAILURE);
    EXPECT_EQ(ombagent_election_join(b, "vote"), OMB_SUCCESS);
    EXPECT_EQ(voters("vote"), 2u);
    // The 251-character name and "vote"; the refused joins have left nothing behind.
    EXPECT_EQ(zlist_size(a->elections), 2u);
    // Leaving with one keeps the election, leaving with the second drops it.
    EXPECT_EQ(ombagent_election_leave(a, "vote"), OMB_SUCCESS);
    EXPECT_EQ(voters("vote"), 1u);
    EXPECT_EQ(ombagent_election_leave(b, "vote"), OMB_SUCCESS);
    EXPECT_EQ(zhash_lookup(core_context->elections, "\\o/ vote"), nullptr);
    EXPECT_EQ(b->elections, nullptr) << "dropped when empty";
    // With no election left, leaving succeeds and is merely logged. Agent a below is still in one,
    // so leaving an election it never joined is a failure.
    EXPECT_EQ(ombagent_election_leave(b, "vote"), OMB_SUCCESS) << "in no election at all";
    EXPECT_EQ(ombagent_election_leave(a, "other"), OMB_FAILURE);
    EXPECT_EQ(ombagent_election_leave(a, std::string(252, 'x').c_str()), OMB_FAILURE);
    EXPECT_EQ(ombagent_election_leave(a, std::string(251, 'x').c_str()), OMB_SUCCESS);
    EXPECT_EQ(a->elections, nullptr);
    std::string log = console.all();
    for (const char *message : {"this name is reserved and not allowed for an election name",
                                "election name is limited to 251 characters",
                                "already participates in election '\\o/ vote'",
                                "does not participate in any election",
                                "election '\\o/ other' has no attendee"})
        EXPECT_NE(log.find(message), std::string::npos) << message;
}

struct Outcome {
    // Guards both vectors: events arrive while the test is polling them.
    std::mutex mutex;
    std::vector<std::pair<std::string, omb_agent_event_t>> events; // agent name, event
    std::vector<std::string> groups;
};

void on_outcome(ombagent_t *agent, omb_agent_event_t event, const char *, const char *name,
                const void *data, void *my_data)
{
    // Must come before the cast of data below, which is read as the group name for these two
    // events.
    if (event != OMB_AGENT_WON_ELECTION && event != OMB_AGENT_LOST_ELECTION)
        return;
    auto *outcome = static_cast<Outcome *>(my_data);
    EXPECT_EQ(std::string(name), agent->definition->name);
    std::lock_guard<std::mutex> guard(outcome->mutex);
    outcome->events.emplace_back(name, event);
    outcome->groups.emplace_back(static_cast<const char *>(data));
}

// Alone on the network, every local agent taking part wins, also in an election joined while
// the network runs.
TEST_F(Elections, LocalAgentsWinAnElectionAlone)
{
    // The observers keep a pointer to this local, so it has to outlive the network runs that
    // report to it.
    Outcome outcome;
    ombagent_t *a = ombagent_new("first", true);
    ombagent_t *b = ombagent_new("second", true);
    ombagent_observe_agent_events(a, on_outcome, &outcome);
    ombagent_observe_agent_events(b, on_outcome, &outcome);
    ASSERT_EQ(ombagent_election_join(a, "solo"), OMB_SUCCESS);
    ASSERT_EQ(omb_start_with_device("lo", next_port()), OMB_SUCCESS);
    auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        // The guard is released at the end of each turn, which lets the callback in between two
        // polls.
        std::lock_guard<std::mutex> guard(outcome.mutex);
        if (!outcome.events.empty())
            break;
    }
    // Leaves time for a surplus event, so that the count of 1 also shows that "second", which
    // observes but has not joined, gets no outcome.
    std::this_thread::sleep_for(200ms);
    {
        std::lock_guard<std::mutex> guard(outcome.mutex);
        ASSERT_EQ(outcome.events.size(), 1u);
        EXPECT_EQ(outcome.events[0], std::make_pair(std::string("first"), OMB_AGENT_WON_ELECTION));
    }
    omb_stop();
    // The election is joined again at the next start, now with both agents.
    ASSERT_EQ(ombagent_election_join(b, "solo"), OMB_SUCCESS);
    {
        std::lock_guard<std::mutex> guard(outcome.mutex);
        // Without this the win of the first run would count towards the two events awaited below.
        outcome.events.clear();
        outcome.groups.clear();
    }
    ASSERT_EQ(omb_start_with_device("lo", next_port()), OMB_SUCCESS);
    end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        std::lock_guard<std::mutex> guard(outcome.mutex);
        if (outcome.events.size() >= 2)
            break;
    }
    {
        std::lock_guard<std::mutex> guard(outcome.mutex);
        // The two agents may report in either order; sorting the pairs puts "first" ahead of
        // "second". The groups stay unsorted, which is harmless as both are the same.
        std::sort(outcome.events.begin(), outcome.events.end());
        ASSERT_EQ(outcome.events.size(), 2u);
        EXPECT_EQ(outcome.events[0], std::make_pair(std::string("first"), OMB_AGENT_WON_ELECTION));
        EXPECT_EQ(outcome.events[1], std::make_pair(std::string("second"), OMB_AGENT_WON_ELECTION));
        EXPECT_EQ(outcome.groups, std::vector<std::string>(2, "\\o/ solo"));
        outcome.events.clear();
        outcome.groups.clear();
    }
    // An election joined while running is contested at once.
    ombagent_t *c = ombagent_new("third", true);
    ombagent_observe_agent_events(c, on_outcome, &outcome);
    ASSERT_EQ(ombagent_election_join(c, "late"), OMB_SUCCESS);
    end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        std::lock_guard<std::mutex> guard(outcome.mutex);
        if (!outcome.events.empty())
            break;
    }
    {
        std::lock_guard<std::mutex> guard(outcome.mutex);
        ASSERT_EQ(outcome.events.size(), 1u);
        EXPECT_EQ(outcome.events[0], std::make_pair(std::string("third"), OMB_AGENT_WON_ELECTION));
        EXPECT_EQ(outcome.groups[0], "\\o/ late");
    }
    omb_stop();
}

// Three agent processes: exactly one wins, the others lose; when the winner stops, one of the
// two others wins.
TEST(ElectionPeers, OneWinnerThenANewOne)
{
    TemporaryFolder folder;
    // One beacon port shared by the three processes, so that they discover each other.
    std::string port = std::to_string(next_port());
    std::vector<std::unique_ptr<Process>> peers;
    for (const char *name : {"one", "two", "three"})
        peers.push_back(std::make_unique<Process>(
            std::vector<std::string>{name, "--beacon", port, "--timeout", "1500", "--election", "E"},
            folder.path));
    for (auto &p : peers)
        ASSERT_TRUE(p->ready()) << p->dump();
    // Four backslashes in the source are two in the regex, which match the single one in "\o/".
    // The anchors belong to each pattern, so joining the two with "|" keeps both whole.
    const std::string won = "^EVENT 8 \\S+ \\S+ \\\\o/ E$";
    const std::string lost = "^EVENT 9 \\S+ \\S+ \\\\o/ E$";
    // The outcome settles once everyone sees everyone; the last word of each agent counts.
    auto last_outcomes = [&](std::vector<std::unique_ptr<Process>> &group) {
        std::vector<bool> winners;
        for (auto &p : group) {
            // The dump needs a name of its own: the regex iterator points into the string while it
            // walks it.
            std::string lines = p->dump(), last;
            std::regex re("EVENT (8|9) \\S+ \\S+ \\\\o/ E");
            for (auto it = std::sregex_iterator(lines.begin(), lines.end(), re);
                 it != std::sregex_iterator(); ++it)
                last = (*it)[1];
            // An agent that printed EVENT 8 and then EVENT 9 ends with "9" and is no winner. One
            // without any outcome also gives false, hence the wait for a first outcome before this
            // is called.
            winners.push_back(last == "8");
        }
        return winners;
    };
    for (auto &p : peers)
        ASSERT_FALSE(p->wait_for(won + "|" + lost).empty()) << p->dump();
    // A first outcome can precede the discovery of the other peers and be replaced by a later one.
    std::this_thread::sleep_for(1500ms);
    std::vector<bool> winners = last_outcomes(peers);
    ASSERT_EQ(std::count(winners.begin(), winners.end(), true), 1)
        << peers[0]->dump() << peers[1]->dump() << peers[2]->dump();
    // The flags are in the order of the processes, so this index also selects the process to stop.
    size_t winner = (size_t)(std::find(winners.begin(), winners.end(), true) - winners.begin());
    // Done before the stop, since outcomes of the first round would otherwise satisfy the next
    // wait.
    for (auto &p : peers)
        p->clear();
    peers[winner]->stop();
    // Removes the stopped process, whose outcome must not be counted, and leaves the survivors at
    // 0 and 1.
    peers.erase(peers.begin() + (long)winner);
    for (auto &p : peers)
        ASSERT_FALSE(p->wait_for(won + "|" + lost, 6000ms).empty()) << p->dump();
    std::this_thread::sleep_for(500ms);
    winners = last_outcomes(peers);
    EXPECT_EQ(std::count(winners.begin(), winners.end(), true), 1)
        << peers[0]->dump() << peers[1]->dump();
}

} // namespace
