// Robustness of a running agent: a peer floods it with random frames under every title it knows
// while another process writes to the output its input is mapped to; and start/stop calls made
// at the same time from two threads.
#include "omb_test_support.h"

#include "peers/peer_process.h"
#include "zre_node.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string chaos_ipc_folder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/ruvidevi-chaos-test-XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    return folder;
}

// The writer: a publication_peer process with the integer output "out".
class Writer : public peer_process::PeerProcess {
public:
    Writer(const std::string &name, unsigned port)
    {
        start(PUBLICATION_PEER_PATH, {name, "lo", std::to_string(port), "tcp"});
        EXPECT_FALSE(find_line("READY ", 5000ms).empty()) << name << " did not start";
    }
    void send(const std::string &command)
    {
        if (!write_line(command))
            ADD_FAILURE() << "could not send " << command;
    }
};

std::atomic<int> s_last_value{-1};

void on_input(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t type, void *value,
              size_t size, void *)
{
    if (type == OMB_INTEGER_T && size == sizeof(int))
        s_last_value = *static_cast<int *>(value);
}

// Every whisper title a peer of the library may send, but those that stop, freeze or mute a
// whole peer whatever the frames (they would rightly end the delivery checked here).
const char *const k_titles[] = {
    "EXTERNAL_DEFINITION#", "EXTERNAL_MAPPING#", "REMOTE_PEER_KNOWS_AGENT", "STATE",
    "REMOTE_AGENT_EXIT", "PING", "PONG", "SERVICE", "CALL", "ADD_SPLIT", "ADD_SPLIT_ENTRY",
    "REMOVE_SPLIT", "REMOVE_SPLIT_ENTRY_MSG", "SPLITTER_WORK", "WORKER_HELLO", "WORKER_READY",
    "WORKER_GOODBYE", "MAP", "UNMAP", "CLEAR_MAPPING", "UNFREEZE", "MUTE", "UNMUTE",
    "MUTE_AGENT", "UNMUTE_AGENT", "UNMUTE_ALL", "SET_INPUT", "SET_OUTPUT",
    "SET_ATTRIBUTE", "GET_CURRENT_INPUTS", "GET_CURRENT_OUTPUTS", "GET_CURRENT_ATTRIBUTES",
    "CURRENT_INPUTS", "CURRENT_OUTPUTS", "CURRENT_ATTRIBUTES", "LOAD_THIS_DEFINITION#",
    "LOAD_THIS_MAPPING#", "STOP_AGENT", "START_AGENT", "VERBOSE", "LOG_IN_STREAM",
    "LOG_IN_FILE", "SET_TIMER", "RT_SET_TIME", "UNKNOWN", "", "\xff\xfe"};

using NetworkChaos = FreshContext;

TEST_F(NetworkChaos, AgentAnswersPingAndDeliversValuesUnderRandomFrames)
{
    unsigned port = next_port();
    omb_set_ipc_dir(chaos_ipc_folder().c_str());
    ombagent_t *sink = ombagent_new("chaos_sink", true);
    int zero = 0;
    ASSERT_EQ(ombagent_input_create(sink, "in", OMB_INTEGER_T, &zero, sizeof(zero)), OMB_SUCCESS);
    ombagent_observe_input(sink, "in", on_input, nullptr);
    ombagent_mapping_add(sink, "in", "chaos_src", "out");
    ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
    Writer writer("chaos_src", port);

    ombzre::Node chaos("chaos");
    chaos.setLogger([](ombzre::LogLevel, const std::string &) {});
    ASSERT_TRUE(chaos.setInterface("lo"));
    chaos.setPort((int)port);
    chaos.setInterval(100);
    ASSERT_TRUE(chaos.start());
    chaos.join("RUVIDEVI");

    // The value written before the flood arrives: the mapping works.
    s_last_value = -1;
    for (int i = 0; i < 100 && s_last_value != 1; ++i) {
        writer.send("write 1");
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(s_last_value.load(), 1);

    std::mt19937 random(12345);
    std::set<std::string> peers, groups;
    auto random_message = [&](const char *title) {
        zmsg_t *msg = zmsg_new();
        zmsg_addstr(msg, title);
        int frames = (int)(random() % 8);
        for (int f = 0; f < frames; ++f) {
            size_t size = random() % 4 == 0 ? random() % 70000 : random() % 48;
            std::string bytes(size, '\0');
            for (auto &b : bytes)
                b = (char)(random() % 4 == 0 ? random() % 256 : "{}[]\":,0 aZ-"[random() % 12]);
            if (random() % 3 == 0 && !peers.empty())
                bytes = *peers.begin(); // a plausible uuid frame
            zmsg_addmem(msg, bytes.data(), bytes.size());
        }
        return msg;
    };
    auto drain = [&] {
        zpoller_t *poller = zpoller_new(chaos.socket(), nullptr);
        while (zpoller_wait(poller, 0)) {
            auto event = ombzre::Event::receive(chaos.socket());
            if (!event)
                break;
            if (event->type == ombzre::EventType::Enter)
                peers.insert(event->peerUuid);
            else if (event->type == ombzre::EventType::Join)
                groups.insert(event->group);
        }
        zpoller_destroy(&poller);
    };
    for (int i = 0; i < 100 && peers.size() < 2; ++i) {
        drain();
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(peers.size(), 2u);

    auto end = std::chrono::steady_clock::now() + 4s;
    int value = 1, sent = 0;
    while (std::chrono::steady_clock::now() < end) {
        drain();
        for (int k = 0; k < 20; ++k) {
            const char *title = k_titles[random() % (sizeof(k_titles) / sizeof(*k_titles))];
            zmsg_t *msg = random_message(title);
            if (random() % 5 == 0 && !groups.empty()) {
                auto g = groups.begin();
                std::advance(g, random() % groups.size());
                chaos.shout(*g, &msg);
            } else {
                auto p = peers.begin();
                std::advance(p, random() % peers.size());
                chaos.whisper(*p, &msg);
            }
            zmsg_destroy(&msg);
            ++sent;
        }
        writer.send("write " + std::to_string(++value));
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(sent, 1000);
    ASSERT_TRUE(writer.alive());

    // Still answering PING, still delivering the mapped output.
    uint64_t index = 77;
    std::string our_agent;
    bool pong = false;
    for (int attempt = 0; attempt < 40 && !pong; ++attempt) {
        for (const auto &p : peers) {
            zmsg_t *ping = zmsg_new();
            zmsg_addstr(ping, "PING");
            zmsg_addmem(ping, &index, sizeof(index));
            zmsg_addstr(ping, "payload");
            chaos.whisper(p, &ping);
        }
        zpoller_t *poller = zpoller_new(chaos.socket(), nullptr);
        while (!pong && zpoller_wait(poller, 100)) {
            auto event = ombzre::Event::receive(chaos.socket());
            if (event && event->type == ombzre::EventType::Whisper && event->message) {
                char *title = zmsg_popstr(event->message);
                pong = title && std::string(title) == "PONG";
                zstr_free(&title);
            }
        }
        zpoller_destroy(&poller);
    }
    EXPECT_TRUE(pong);
    s_last_value = -1;
    for (int i = 0; i < 100 && s_last_value != 999999; ++i) {
        writer.send("write 999999");
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(s_last_value.load(), 999999);
    chaos.stop();
    omb_stop();
    std::filesystem::remove_all(chaos_ipc_folder());
}

// The peak resident memory of a process (VmHWM), in bytes; 0 when unknown.
long long peak_resident_bytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024;
    return 0;
}

// A peer that floods an agent process with 158 messages of 10 MB frames under the titles a peer
// may send: the agent's memory stays bounded (each peer's waiting messages are), and the values
// of an honest peer mapped to it keep flowing meanwhile and after.
TEST(NetworkFlood, HostilePeerOfLargeFramesLeavesMemoryBoundedAndValuesFlowing)
{
    unsigned port = next_port();
    peer_process::PeerProcess victim, honest;
    victim.start(PUBLICATION_PEER_PATH, {"victim", "lo", std::to_string(port), "tcp"});
    honest.start(PUBLICATION_PEER_PATH, {"honest", "lo", std::to_string(port), "tcp"});
    ASSERT_FALSE(victim.find_line("READY ", 5000ms).empty());
    ASSERT_FALSE(honest.find_line("READY ", 5000ms).empty());
    victim.write_line("map in honest out");
    ASSERT_FALSE(victim.find_line("^DONE map", 5000ms).empty());

    ombzre::Node hostile("hostile");
    hostile.setLogger([](ombzre::LogLevel, const std::string &) {});
    ASSERT_TRUE(hostile.setInterface("lo"));
    hostile.setPort((int)port);
    hostile.setInterval(100);
    ASSERT_TRUE(hostile.start());
    hostile.join("RUVIDEVI");
    zsock_set_rcvtimeo(hostile.socket(), 200);
    std::string target;
    for (auto end = std::chrono::steady_clock::now() + 10s; target.empty() && std::chrono::steady_clock::now() < end;)
        if (auto event = hostile.receive(); event && event->type == ombzre::EventType::Enter &&
                                            event->headers["pid"] == std::to_string(victim.pid()))
            target = event->peerUuid;
    ASSERT_FALSE(target.empty()) << "the victim was not seen";

    size_t from = 0;
    int value = 0;
    auto value_arrives = [&](std::chrono::milliseconds within) {
        honest.write_line("write " + std::to_string(++value));
        return !victim.find_line("^INPUT victim in " + std::to_string(value) + "$", within, &from).empty();
    };
    bool mapped = false;
    for (int i = 0; i < 50 && !mapped; ++i)
        mapped = value_arrives(200ms);
    ASSERT_TRUE(mapped) << "the mapping never delivered";

    std::mt19937 random(4242);
    std::string frame(10 * 1000 * 1000, '\0');
    for (auto &b : frame)
        b = "{}[]\":,0 aZ-"[random() % 12];
    int delivered_during = 0;
    for (int i = 0; i < 158; ++i) {
        zmsg_t *msg = zmsg_new();
        zmsg_addstr(msg, k_titles[i % (sizeof(k_titles) / sizeof(*k_titles))]);
        zmsg_addmem(msg, frame.data(), frame.size());
        hostile.whisper(target, &msg);
        zmsg_destroy(&msg);
        if (i % 16 == 15)
            delivered_during += value_arrives(2000ms) ? 1 : 0;
    }
    EXPECT_GE(delivered_during, 5) << "values stalled during the flood";
    bool after = false;
    for (int i = 0; i < 30 && !after; ++i)
        after = value_arrives(1000ms);
    EXPECT_TRUE(after) << "no value after the flood";
    const long long peak = peak_resident_bytes(victim.pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 200LL * 1024 * 1024) << "peak resident memory " << peak / (1024 * 1024) << " MiB";
    std::printf("victim's peak resident memory: %lld MiB; %d of 10 values delivered during the flood\n",
                peak / (1024 * 1024), delivered_during);
    hostile.stop();
    victim.write_line("exit");
    honest.write_line("exit");
}

// The monitor's thread and the program may stop and start the network at the same moment; a
// forced-stop callback that stops or starts is refused instead of waiting for its own thread.
TEST_F(NetworkChaos, StartsAndStopsFromTwoThreadsAtOnce)
{
    unsigned port = next_port();
    ombagent_new("chaos_racer", true);
    std::atomic<bool> go{false};
    auto loop = [&](int rounds) {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < rounds; ++i) {
            omb_start_with_device("lo", port);
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
            omb_stop();
        }
    };
    std::thread a(loop, 12), b(loop, 12);
    go = true;
    a.join();
    b.join();
    EXPECT_FALSE(omb_is_started());
    ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
    for (int i = 0; i < 100 && !omb_is_started(); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(omb_is_started());
    omb_stop();
    EXPECT_FALSE(omb_is_started());
}

std::atomic<int> s_forced_stop_results{0};

void on_forced_stop(void *)
{
    omb_stop(); // refused on the network thread instead of waiting for it
    s_forced_stop_results = omb_start_with_device("lo", 1) == OMB_FAILURE ? 1 : 2;
}

TEST_F(NetworkChaos, ForcedStopCallbackThatStopsAndStartsDoesNotBlock)
{
    unsigned port = next_port();
    ombagent_new("chaos_stopped", true);
    omb_observe_forced_stop(on_forced_stop, nullptr);
    s_forced_stop_results = 0;
    ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
    ombzre::Node stopper("stopper");
    stopper.setLogger([](ombzre::LogLevel, const std::string &) {});
    ASSERT_TRUE(stopper.setInterface("lo"));
    stopper.setPort((int)port);
    stopper.setInterval(100);
    ASSERT_TRUE(stopper.start());
    std::string agent_peer;
    zpoller_t *poller = zpoller_new(stopper.socket(), nullptr);
    for (int i = 0; i < 100 && agent_peer.empty(); ++i)
        if (zpoller_wait(poller, 50)) {
            auto event = ombzre::Event::receive(stopper.socket());
            if (event && event->type == ombzre::EventType::Enter)
                agent_peer = event->peerUuid;
        }
    zpoller_destroy(&poller);
    ASSERT_FALSE(agent_peer.empty());
    stopper.whisperString(agent_peer, "STOP_PEER");
    for (int i = 0; i < 250 && s_forced_stop_results == 0; ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(s_forced_stop_results.load(), 1);
    omb_stop(); // the program's own stop still ends the network
    EXPECT_FALSE(omb_is_started());
    stopper.stop();
}

// The program changes an agent's mappings from two threads of its own while a supervising peer
// maps, unmaps, loads and clears them through the network thread, and the agent whose output they
// name comes, goes and changes its definition (one thread also takes an input away and makes it
// again while the peer writes it): no element is lost, doubled or freed twice, the agent still
// answers PING, and the last change asked for is the mapping that stays.
TEST_F(NetworkChaos, MappingsChangedFromProgramThreadsWhileAPeerChangesThem)
{
    unsigned port = next_port();
    ombagent_t *agent = ombagent_new("chaos_mapped", true);
    int zero = 0;
    for (const char *input : {"in", "in2"})
        ASSERT_EQ(ombagent_input_create(agent, input, OMB_INTEGER_T, &zero, sizeof(zero)), OMB_SUCCESS);
    const std::string uuid = take_text(ombagent_uuid(agent));
    ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);

    ombzre::Node boss("chaos_boss");
    boss.setLogger([](ombzre::LogLevel, const std::string &) {});
    ASSERT_TRUE(boss.setInterface("lo"));
    boss.setPort((int)port);
    boss.setInterval(100);
    boss.setHeader("publisher", "1");
    ASSERT_TRUE(boss.start());
    boss.join("RUVIDEVI");
    boss.join("RUVIDEVI_PRIVATE");
    zsock_set_rcvtimeo(boss.socket(), 50);
    std::string peer;
    for (auto end = std::chrono::steady_clock::now() + 10s; peer.empty() && std::chrono::steady_clock::now() < end;)
        if (auto event = boss.receive(); event && event->type == ombzre::EventType::Enter)
            peer = event->peerUuid;
    ASSERT_FALSE(peer.empty()) << "the agent's peer was not seen";
    auto whisper = [&](std::initializer_list<std::string> frames) {
        zmsg_t *msg = zmsg_new();
        for (const auto &f : frames)
            zmsg_addmem(msg, f.data(), f.size());
        boss.whisper(peer, &msg);
        zmsg_destroy(&msg);
    };
    // The boss's own agent "fake", whose output the mappings name.
    const std::string fake = "00112233445566778899AABBCCDDEEFF";
    const std::string definition =
        R"({"definition": {"name": "fake", "outputs": [{"name": "o", "type": "INTEGER"}]}})";
    const std::string mapping = R"({"mappings": [{"fromInput": "in", "toAgent": "fake", "toOutput": "o"},)"
                                R"( {"fromInput": "in2", "toAgent": "fake", "toOutput": "o"}]})";
    whisper({"EXTERNAL_DEFINITION#", definition, fake, "fake"});

    std::atomic<bool> done{false};
    std::atomic<int> observed{0};
    // The second thread also takes its input away and makes it again, observed, while the peer
    // writes it.
    auto program = [&](const char *input, bool remakes) {
        while (!done) {
            ombagent_mapping_add(agent, input, "fake", "o");
            take_text(ombagent_mapping_json(agent));
            ombagent_mapping_remove_with_name(agent, input, "fake", "o");
            ombagent_mapping_count(agent);
            ombagent_clear_mappings_with_agent(agent, "fake");
            if (remakes) {
                ombagent_input_remove(agent, input);
                ombagent_input_create(agent, input, OMB_INTEGER_T, &zero, sizeof(zero));
                ombagent_observe_input(
                    agent, input,
                    [](ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t,
                       void *count) { ++*static_cast<std::atomic<int> *>(count); },
                    &observed);
            }
        }
    };
    std::thread first(program, "in", false), second(program, "in2", true);
    zsock_set_rcvtimeo(boss.socket(), 0); // what the agent sends meanwhile is only drained
    const auto end = std::chrono::steady_clock::now() + 1500ms;
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
        whisper({"MAP", "in", "fake", "o", uuid});
        whisper({"UNMAP", "in2", "fake", "o", uuid});
        whisper({"LOAD_THIS_MAPPING#", mapping, uuid});
        if (round % 4 == 0)
            whisper({"REMOTE_AGENT_EXIT", fake, "fake"});
        else
            whisper({"EXTERNAL_DEFINITION#", definition, fake, "fake"});
        whisper({"CLEAR_MAPPING", uuid});
        whisper({"SET_INPUT", "in2", std::to_string(round), uuid});
        while (boss.receive()) {
        }
        std::this_thread::sleep_for(1ms);
    }
    done = true;
    first.join();
    second.join();

    // The last change asked for stays: one element, from the network thread.
    zsock_set_rcvtimeo(boss.socket(), 50);
    ombagent_clear_mappings(agent);
    whisper({"EXTERNAL_DEFINITION#", definition, fake, "fake"});
    whisper({"MAP", "in2", "fake", "o", uuid});
    bool pong = false;
    for (auto until = std::chrono::steady_clock::now() + 10s; !pong && std::chrono::steady_clock::now() < until;) {
        whisper({"PING", std::string(8, '\x07'), "payload"});
        for (auto wait = std::chrono::steady_clock::now() + 200ms; !pong && std::chrono::steady_clock::now() < wait;)
            if (auto event = boss.receive(); event && event->type == ombzre::EventType::Whisper && event->message) {
                char *title = zmsg_popstr(event->message);
                pong = title && std::string(title) == "PONG";
                zstr_free(&title);
            }
    }
    EXPECT_TRUE(pong) << "the agent no longer answers";
    EXPECT_GT(observed.load(), 0) << "the input made again was never written";
    // Whispers of one peer are taken in order: the MAP ran before the PING was answered.
    EXPECT_EQ(ombagent_mapping_count(agent), 1u);
    const std::string json = take_text(ombagent_mapping_json(agent));
    EXPECT_NE(json.find("\"in2\""), std::string::npos) << json;
    EXPECT_EQ(json.find("\"in\""), std::string::npos) << json;
    boss.stop();
    omb_stop();
}

} // namespace
