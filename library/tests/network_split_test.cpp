// Splits between processes on the loopback device: workers share the values of one output, a
// late worker joins the rotation.
#include "omb_test_support.h"
#include "peers/peer_process.h"

#include <chrono>
#include <csignal>
#include <map>
#include <mutex>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One split_peer process; its output lines are collected on a thread.
class SplitPeer : public peer_process::PeerProcess {
public:
    SplitPeer(const std::string &name, unsigned port)
    {
        start(SPLIT_PEER_PATH, {name, std::to_string(port)});
    }
    ~SplitPeer() { stop(100); }
    void send(const std::string &command) { ASSERT_TRUE(write_line(command)); }
    bool wait_for(const std::string &pattern, std::chrono::milliseconds timeout = 8000ms)
    {
        return !find_line(pattern, timeout).empty();
    }
};

// Asks the owner for its worker count until it reaches n.
bool wait_workers(SplitPeer &owner, size_t n)
{
    for (int i = 0; i < 100; ++i) {
        owner.send("workers");
        std::this_thread::sleep_for(100ms);
        if (owner.wait_for("^WORKERS " + std::to_string(n) + "$", 0ms))
            return true;
    }
    return false;
}

// Which worker got each value, from the workers' "GOT" lines.
std::map<int, std::string> receivers(std::vector<SplitPeer *> workers)
{
    std::map<int, std::string> got;
    std::regex re("^GOT (\\S+) (-?\\d+)$");
    for (SplitPeer *w : workers)
        for (const auto &l : w->lines()) {
            std::smatch m;
            if (std::regex_match(l, m, re))
                got[std::stoi(m[2])] += m[1];
        }
    return got;
}

TEST(NetworkSplits, WorkersAlternateAndALateWorkerJoins)
{
    unsigned port = 47000 + (unsigned)(getpid() % 1000) * 3;
    SplitPeer owner("owner", port), a("wa", port), b("wb", port);
    ASSERT_TRUE(owner.wait_for("^READY "));
    ASSERT_TRUE(wait_workers(owner, 2)) << "the workers did not say hello";
    // Values a moment apart, so that every ready has come back before the next value.
    for (int v = 1; v <= 4; ++v) {
        owner.send("write " + std::to_string(v));
        std::this_thread::sleep_for(150ms);
    }
    ASSERT_TRUE(a.wait_for("^GOT wa ") && b.wait_for("^GOT wb "));
    std::this_thread::sleep_for(300ms);
    auto got = receivers({&a, &b});
    ASSERT_EQ(got.size(), 4u);
    for (int v = 1; v <= 4; ++v)
        EXPECT_TRUE(got[v] == "wa" || got[v] == "wb") << v << " went to '" << got[v] << "'";
    // Each value to one worker only, in turns.
    EXPECT_NE(got[1], got[2]);
    EXPECT_EQ(got[1], got[3]);
    EXPECT_EQ(got[2], got[4]);
    // The owner traces each value sent on its own group.
    EXPECT_TRUE(a.wait_for("^TRACE SPLIT owner\\([0-9A-F]+\\)\\.out to wa\\([0-9A-F]+\\)\\.in$"))
        << (a.lines().empty() ? "" : a.lines().back());

    // A late worker starts with the others' uses: it takes its turn, not every value.
    SplitPeer c("wc", port);
    ASSERT_TRUE(wait_workers(owner, 3));
    for (int v = 5; v <= 10; ++v) {
        owner.send("write " + std::to_string(v));
        std::this_thread::sleep_for(150ms);
    }
    ASSERT_TRUE(c.wait_for("^GOT wc "));
    std::this_thread::sleep_for(300ms);
    got = receivers({&a, &b, &c});
    std::map<std::string, int> per_worker;
    for (int v = 5; v <= 10; ++v)
        ++per_worker[got[v]];
    EXPECT_EQ(per_worker, (std::map<std::string, int>{{"wa", 2}, {"wb", 2}, {"wc", 2}}));

    // A muted output hands nothing to its workers.
    owner.send("mute");
    owner.send("write 11");
    owner.send("unmute");
    owner.send("write 12");
    for (int i = 0; i < 400 && !receivers({&a, &b, &c}).count(12); ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(receivers({&a, &b, &c}).count(12), 1u);
    EXPECT_EQ(receivers({&a, &b, &c}).count(11), 0u);

    // A worker whose process leaves is forgotten by the splitter.
    b.send("exit");
    ASSERT_TRUE(wait_workers(owner, 2));
}

} // namespace
