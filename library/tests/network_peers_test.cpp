// Agents in separate processes on the loopback device: discovery, definitions, renames, exits,
// forced stops and the IPC socket file; a fake peer on an old protocol; the channel API.
#include "omb_test_support.h"

#include "peers/peer_process.h"
#include "zre_node.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <tuple>
#include <csignal>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <mutex>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The agent processes keep their IPC socket files in a folder of the test run.
std::string peer_ipc_folder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/ruvidevi-net-test-XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    return folder;
}

class RemoveIpcFolder : public ::testing::Environment {
public:
    void TearDown() override { std::filesystem::remove_all(peer_ipc_folder()); }
};
::testing::Environment *const s_remove_ipc_folder =
    ::testing::AddGlobalTestEnvironment(new RemoveIpcFolder);

// One network_peer process with its standard input and output.
class Peer : public peer_process::PeerProcess {
public:
    Peer(const std::string &name, unsigned port, int timeout_ms = 0)
    {
        std::vector<std::string> args{name, "lo", std::to_string(port)};
        if (timeout_ms > 0)
            args.push_back(std::to_string(timeout_ms));
        start(NETWORK_PEER_PATH, args, {{"NETWORK_PEER_IPC_DIR", peer_ipc_folder()}});
    }
    ~Peer() { stop(100); }
    void send(const std::string &command) { ASSERT_TRUE(write_line(command)); }
    // The first line matching the pattern, waiting up to `timeout`; empty when none came.
    std::string wait_for(const std::string &pattern, std::chrono::milliseconds timeout = 5000ms)
    {
        return find_line(pattern, timeout);
    }
    bool saw(const std::string &pattern) { return !wait_for(pattern, 0ms).empty(); }
    // The agent uuid and IPC path announced at start.
    void ready()
    {
        std::string line = wait_for("^READY ");
        ASSERT_FALSE(line.empty()) << "peer did not start";
        std::smatch m;
        std::regex re("^READY (\\S+) (\\S+)");
        ASSERT_TRUE(std::regex_search(line, m, re));
        uuid = m[1];
        ipc_path = m[2];
    }
    void kill9() { stop_hard(); }
    std::string uuid, ipc_path;
};

// A discovery node of the test's own on the loopback device, beacons every 200 ms.
bool on_loopback(ombzre::Node &node, unsigned port)
{
    if (!node.setInterface("lo"))
        return false;
    node.setPort((int)port);
    node.setInterval(200);
    return true;
}

std::string event(int number, const std::string &uuid, const std::string &name)
{
    return "^EVENT " + std::to_string(number) + " " + uuid + " " + name + "( |$)";
}

TEST(NetworkPeers, TwoAgentsDiscoverEachOtherAndFollowChanges)
{
    unsigned port = next_port();
    Peer a("alpha", port), b("beta", port);
    a.ready();
    b.ready();
    // Both ends: the other agent entered with its definition, then knows us.
    for (auto [self, other, other_name] : {std::tuple{&a, &b, "beta"}, std::tuple{&b, &a, "alpha"}}) {
        std::string entered = self->wait_for(event(OMB_AGENT_ENTERED, other->uuid, other_name));
        ASSERT_FALSE(entered.empty()) << other_name;
        EXPECT_NE(entered.find("\"gain\""), std::string::npos) << entered;
        EXPECT_NE(entered.find("\"out\""), std::string::npos) << entered;
        EXPECT_FALSE(self->wait_for(event(OMB_AGENT_KNOWS_US, other->uuid, other_name)).empty());
        EXPECT_FALSE(self->wait_for(event(OMB_PEER_ENTERED, "\\S+", "\\S+")).empty());
    }
    // The IPC socket file exists while running.
    struct stat st;
    ASSERT_EQ(stat(a.ipc_path.c_str(), &st), 0) << a.ipc_path;
    EXPECT_TRUE(S_ISSOCK(st.st_mode));

    // A definition change at run time reaches the peer at the next tick.
    auto before = std::chrono::steady_clock::now();
    a.send("output fresh");
    std::string updated = b.wait_for(
        event(OMB_AGENT_UPDATED_DEFINITION, a.uuid, "alpha") + ".*\"fresh\"", 3000ms);
    EXPECT_FALSE(updated.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2500ms);

    // A state reaches the peer at once.
    a.send("state busy");
    EXPECT_FALSE(b.wait_for(event(OMB_AGENT_UPDATED_STATE, a.uuid, "alpha") + "busy").empty());

    // An agent activated at run time announces that it knows us; its deactivation is an exit.
    a.send("activate extra");
    EXPECT_FALSE(b.wait_for(event(OMB_AGENT_ENTERED, "\\S+", "extra")).empty());
    EXPECT_FALSE(b.wait_for(event(OMB_AGENT_KNOWS_US, "\\S+", "extra")).empty());
    a.send("deactivate");
    EXPECT_FALSE(b.wait_for(event(OMB_AGENT_EXITED, "\\S+", "extra")).empty());
    EXPECT_FALSE(b.saw(event(OMB_AGENT_EXITED, a.uuid, "alpha")));

    // A mapping reaches the peer at the next mapping tick.
    a.send("map in beta out");
    std::string mapping = b.wait_for(event(OMB_AGENT_UPDATED_MAPPING, a.uuid, "alpha") + ".*beta");
    EXPECT_NE(mapping.find("\"out\""), std::string::npos) << mapping;

    // A rename: the peer learns the new name.
    a.send("rename gamma");
    EXPECT_FALSE(b.wait_for(event(OMB_AGENT_UPDATED_DEFINITION, a.uuid, "gamma")).empty());

    // An ordinary stop: the peer sees the agent leave quickly; the socket file is gone.
    before = std::chrono::steady_clock::now();
    a.send("stop");
    EXPECT_FALSE(a.wait_for("^STOPPED not-started").empty());
    EXPECT_FALSE(b.wait_for(event(OMB_AGENT_EXITED, a.uuid, "gamma"), 3000ms).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - before, 3000ms);
    EXPECT_NE(stat(a.ipc_path.c_str(), &st), 0);
    EXPECT_FALSE(a.saw("^FORCED_STOP"));
}

// A program that starts, stops and returns from main without clearing the library leaves no
// socket behind for czmq's check at exit.
TEST(NetworkPeers, StopThenExitLeavesNoSocketBehind)
{
    peer_process::PeerProcess peer;
    peer.start(NETWORK_PEER_PATH, {"alpha", "lo", std::to_string(next_port())},
               {{"NETWORK_PEER_IPC_DIR", peer_ipc_folder()}}, true);
    ASSERT_FALSE(peer.find_line("^READY ", 5000ms).empty()) << peer.dump();
    ASSERT_TRUE(peer.write_line("leave"));
    EXPECT_EQ(peer.waitExit(10s), 0);
    ASSERT_FALSE(peer.find_line("^BYE", 2000ms).empty()) << peer.dump();
    // What czmq prints at exit follows "BYE" on the same pipe.
    EXPECT_TRUE(peer.find_line("dangling", 500ms).empty()) << peer.dump();
}

TEST(NetworkPeers, RenameMovesTheAgentGroup)
{
    unsigned port = next_port();
    Peer a("alpha", port);
    a.ready();
    ombzre::Node node("observer");
    ASSERT_TRUE(on_loopback(node, port));
    ASSERT_TRUE(node.start());
    zsock_set_rcvtimeo(node.socket(), 200);
    auto groups_of = [&](const std::string &group, bool present) {
        auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            while (zsock_events(node.socket()) & ZMQ_POLLIN)
                node.receive();
            auto g = node.peerGroups();
            if ((std::find(g.begin(), g.end(), group) != g.end()) == present)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    };
    EXPECT_TRUE(groups_of("alpha-OMB", true));
    EXPECT_TRUE(groups_of("RUVIDEVI_PRIVATE", true));
    a.send("rename delta");
    EXPECT_TRUE(groups_of("delta-OMB", true));
    EXPECT_TRUE(groups_of("alpha-OMB", false));
    node.stop();
}

TEST(NetworkPeers, ThreeAgentsAndAnAgentKilledWithoutGoodbye)
{
    unsigned port = next_port();
    Peer a("alpha", port, 1500), b("beta", port, 1500), c("gamma", port, 1500);
    a.ready();
    b.ready();
    c.ready();
    for (Peer *p : {&a, &b, &c})
        for (auto [other, name] : {std::pair{&a, "alpha"}, std::pair{&b, "beta"}, std::pair{&c, "gamma"}})
            if (other != p) {
                EXPECT_FALSE(p->wait_for(event(OMB_AGENT_ENTERED, other->uuid, name)).empty())
                    << name;
            }
    auto before = std::chrono::steady_clock::now();
    c.kill9();
    for (Peer *p : {&a, &b}) {
        EXPECT_FALSE(p->wait_for(event(OMB_AGENT_EXITED, c.uuid, "gamma"), 6000ms).empty());
        EXPECT_FALSE(p->wait_for(event(OMB_PEER_EXITED, "\\S+", "\\S+"), 1000ms).empty());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, 6000ms);
    // The others still know each other.
    EXPECT_FALSE(a.saw(event(OMB_AGENT_EXITED, b.uuid, "beta")));
}

TEST(NetworkPeers, StopPeerGivesLoopStoppedThenForcedStopCallbacks)
{
    unsigned port = next_port();
    Peer a("alpha", port);
    a.ready();
    ombzre::Node node("supervisor");
    ASSERT_TRUE(on_loopback(node, port));
    ASSERT_TRUE(node.start());
    zsock_set_rcvtimeo(node.socket(), 200);
    // Wait for the agent's peer, then tell it to stop.
    std::string peer;
    auto end = std::chrono::steady_clock::now() + 5s;
    while (peer.empty() && std::chrono::steady_clock::now() < end) {
        auto ev = node.receive();
        if (ev && ev->type == ombzre::EventType::Enter && ev->headers.count("publisher"))
            peer = ev->peerUuid;
    }
    ASSERT_FALSE(peer.empty());
    ASSERT_TRUE(node.whisperString(peer, "STOP_PEER"));
    std::string stopped = a.wait_for("^LOOP_STOPPED");
    std::string forced = a.wait_for("^FORCED_STOP");
    ASSERT_FALSE(stopped.empty());
    ASSERT_FALSE(forced.empty());
    struct stat st;
    EXPECT_NE(stat(a.ipc_path.c_str(), &st), 0) << "socket file left behind";
    a.send("stop");
    EXPECT_FALSE(a.wait_for("^STOPPED not-started").empty());
    node.stop();
}

// A fake peer that announces protocol v3 and joins the private group.
TEST(NetworkPeers, FakePeerOnProtocolV3ReceivesTheLegacyForms)
{
    unsigned port = next_port();
    Peer a("alpha", port);
    a.ready();
    for (const char *protocol : {"v3", "v5"}) {
        ombzre::Node node("fake");
        ASSERT_TRUE(on_loopback(node, port));
        node.setHeader("protocol", protocol);
        node.setHeader("publisher", "1");
        ASSERT_TRUE(node.start());
    zsock_set_rcvtimeo(node.socket(), 200);
        node.join("RUVIDEVI_PRIVATE");
        std::string definition;
        auto end = std::chrono::steady_clock::now() + 5s;
        while (definition.empty() && std::chrono::steady_clock::now() < end) {
            auto ev = node.receive();
            if (!ev || ev->type != ombzre::EventType::Whisper)
                continue;
            char *title = zmsg_popstr(ev->message);
            if (title && streq(title, "EXTERNAL_DEFINITION#")) {
                char *json = zmsg_popstr(ev->message);
                char *uuid = zmsg_popstr(ev->message);
                if (uuid && a.uuid == uuid)
                    definition = json ? json : "";
                zstr_free(&json);
                zstr_free(&uuid);
            }
            zstr_free(&title);
        }
        ASSERT_FALSE(definition.empty()) << protocol;
        if (std::string(protocol) == "v3") {
            EXPECT_NE(definition.find("\"parameters\""), std::string::npos) << definition;
            EXPECT_EQ(definition.find("\"attributes\""), std::string::npos) << definition;
        } else {
            EXPECT_NE(definition.find("\"attributes\""), std::string::npos) << definition;
        }
        node.stop();
    }
}

// A peer that claims what it does not host, and messages missing frames: dropped, logged.
TEST(NetworkPeers, ClaimsOfOtherPeersAndMalformedMessagesAreRefused)
{
    unsigned port = next_port();
    Peer a("alpha", port), b("beta", port);
    a.ready();
    b.ready();
    ASSERT_FALSE(b.wait_for(event(OMB_AGENT_ENTERED, a.uuid, "alpha")).empty());
    ombzre::Node node("liar");
    ASSERT_TRUE(on_loopback(node, port));
    node.setHeader("publisher", "1");
    ASSERT_TRUE(node.start());
    zsock_set_rcvtimeo(node.socket(), 200);
    node.join("RUVIDEVI_PRIVATE");
    std::vector<std::string> peers;
    auto end = std::chrono::steady_clock::now() + 5s;
    while (peers.size() < 2 && std::chrono::steady_clock::now() < end) {
        auto ev = node.receive();
        if (ev && ev->type == ombzre::EventType::Enter)
            peers.push_back(ev->peerUuid);
    }
    ASSERT_EQ(peers.size(), 2u);
    std::this_thread::sleep_for(500ms);
    // The liar announces alpha's exit and a new definition for alpha.
    zmsg_t *exit = zmsg_new();
    zmsg_addstr(exit, "REMOTE_AGENT_EXIT");
    zmsg_addstr(exit, a.uuid.c_str());
    zmsg_addstr(exit, "alpha");
    ASSERT_TRUE(node.shout("RUVIDEVI_PRIVATE", &exit));
    for (const auto &p : peers) {
        zmsg_t *def = zmsg_new();
        zmsg_addstr(def, "EXTERNAL_DEFINITION#");
        zmsg_addstr(def, R"({"definition": {"name": "fake"}})");
        zmsg_addstr(def, a.uuid.c_str());
        zmsg_addstr(def, "fake");
        node.whisper(p, &def);
        zmsg_t *broken = zmsg_new();
        zmsg_addstr(broken, "EXTERNAL_DEFINITION#");
        node.whisper(p, &broken);
        zmsg_t *pong = zmsg_new();
        zmsg_addstr(pong, "PING");
        zmsg_addstr(pong, "abc");
        node.whisper(p, &pong);
    }
    // alpha is still known to beta under its own name, and a later change still arrives.
    a.send("output later");
    EXPECT_FALSE(b.wait_for(event(OMB_AGENT_UPDATED_DEFINITION, a.uuid, "alpha") + ".*\"later\"",
                            3000ms)
                     .empty());
    EXPECT_FALSE(b.saw(event(OMB_AGENT_EXITED, a.uuid, "alpha")));
    EXPECT_FALSE(b.saw(event(OMB_AGENT_UPDATED_DEFINITION, a.uuid, "fake")));
    node.stop();
}

// SIGINT and the library: a handler the program installed before its first call of the library
// keeps its place (the signal reaches it and the network goes on); without one, the signal ends
// the library's loops and the network stops.
TEST(NetworkPeers, SigintReachesTheProgramsOwnHandlerElseStopsTheNetwork)
{
    struct Case {
        const char *handler;
        bool handler_runs;
        const char *then;
    };
    for (const Case &c : {Case{"own", true, "^STILL_STARTED$"}, Case{"none", false, "^STOPPED$"}}) {
        SCOPED_TRACE(c.handler);
        peer_process::PeerProcess program;
        program.start(SIGNALS_PEER_PATH, {c.handler, "lo", std::to_string(next_port())});
        ASSERT_FALSE(program.find_line("^READY$", 5000ms).empty());
        EXPECT_FALSE(program.find_line(c.then, 5000ms).empty());
        EXPECT_EQ(!program.find_line("^HANDLER_RAN$", 0ms).empty(), c.handler_runs);
    }
}

// ---- in one process ----------------------------------------------------------------------------

class NetworkLocal : public FreshContext {};

TEST_F(NetworkLocal, StartStopAndChannelsBeforeAndAfterStart)
{
    TemporaryHome home;
    {
        ConsoleCapture capture(OMB_LOG_WARN);
        EXPECT_EQ(omb_channel_join("x"), OMB_FAILURE);
        EXPECT_EQ(omb_channel_shout_str("x", "hello"), OMB_FAILURE);
        omb_channel_leave("x");
        EXPECT_EQ(omb_start_with_device("no-such-device0", next_port()), OMB_FAILURE);
        EXPECT_EQ(omb_start_with_ip("203.0.113.77", next_port()), OMB_FAILURE);
        std::string out = capture.all();
        EXPECT_NE(out.find("Ruvidevi must be started before joining a channel"), std::string::npos);
        EXPECT_NE(out.find("Ruvidevi must be started before trying to send a message"),
                  std::string::npos);
        EXPECT_NE(out.find("Ruvidevi is not started, this command will be ignored"),
                  std::string::npos);
        EXPECT_NE(out.find("IP address could not be determined on device no-such-device0"),
                  std::string::npos);
        EXPECT_NE(out.find("device name could not be determined for IP address 203.0.113.77"),
                  std::string::npos);
    }
    EXPECT_FALSE(omb_is_started());
    EXPECT_EQ(omb_start_with_device(nullptr, 5670), OMB_FAILURE);
    {
        ConsoleCapture capture(OMB_LOG_WARN);
        EXPECT_EQ(omb_start_with_brokers("tcp://127.0.0.1"), OMB_FAILURE);
        EXPECT_EQ(omb_start_with_brokers("udp://127.0.0.1:5000"), OMB_FAILURE);
        EXPECT_EQ(omb_start_with_brokers("tcp://127.0.0.1:5000"), OMB_FAILURE);
        EXPECT_NE(capture.all().find("no broker to connect to and we do not serve as broker"),
                  std::string::npos);
        EXPECT_FALSE(omb_is_started());
    }
    EXPECT_EQ(omb_start_with_device("lo", 0), OMB_FAILURE);

    ASSERT_EQ(omb_start_with_ip("127.0.0.1", next_port()), OMB_SUCCESS);
    EXPECT_TRUE(omb_is_started());
    EXPECT_EQ(core_context->agent_endpoint, nullptr); // beacons, not the refused broker start
    EXPECT_NE(omb_pipe_to_ruvidevi(), nullptr);
    {
        ConsoleCapture capture(OMB_LOG_WARN);
        EXPECT_EQ(omb_channel_join("RUVIDEVI_PRIVATE"), OMB_FAILURE);
        EXPECT_EQ(omb_channel_shout_str("RUVIDEVI_PRIVATE", "x"), OMB_FAILURE);
        EXPECT_EQ(omb_peer_remove_header("anything"), OMB_FAILURE);
        std::string out = capture.all();
        EXPECT_NE(out.find("channel name RUVIDEVI_PRIVATE is reserved and cannot be joined"),
                  std::string::npos);
        EXPECT_NE(out.find("channel name RUVIDEVI_PRIVATE is reserved and cannot be used"),
                  std::string::npos);
        EXPECT_NE(out.find("restart the agent"), std::string::npos);
    }
    EXPECT_EQ(omb_channel_join("mine"), OMB_SUCCESS);
    EXPECT_EQ(omb_channel_shout_str("mine", "%s", std::string(5000, 'z').c_str()), OMB_SUCCESS);
    // A whisper to nobody sends nothing; the message stays the caller's.
    zmsg_t *msg = zmsg_new();
    zmsg_addstr(msg, "x");
    EXPECT_EQ(omb_channel_whisper_zmsg("nobody", &msg), OMB_SUCCESS);
    EXPECT_NE(msg, nullptr);
    zmsg_destroy(&msg);
    std::string ipc = core_context->network_ipc_full_path;
    struct stat st;
    EXPECT_EQ(stat(ipc.c_str(), &st), 0);
    omb_stop();
    EXPECT_FALSE(omb_is_started());
    EXPECT_NE(stat(ipc.c_str(), &st), 0);
    EXPECT_EQ(core_context->ip_address, nullptr);
    EXPECT_EQ(core_context->node, nullptr);
}

TEST_F(NetworkLocal, HeadersReservedKeysAndDuplicates)
{
    ConsoleCapture capture(OMB_LOG_WARN);
    for (const char *key : {"publisher", "logger", "pid", "commandline", "hostname"})
        EXPECT_EQ(omb_peer_add_header(key, "x"), OMB_FAILURE) << key;
    EXPECT_EQ(omb_peer_add_header("colour", "blue"), OMB_SUCCESS);
    EXPECT_EQ(omb_peer_add_header("colour", "red"), OMB_FAILURE);
    EXPECT_STREQ((const char *)zhash_lookup(core_context->peer_headers, "colour"), "blue");
    EXPECT_EQ(omb_peer_remove_header("pid"), OMB_FAILURE);
    EXPECT_EQ(omb_peer_remove_header("colour"), OMB_SUCCESS);
    EXPECT_EQ(omb_peer_remove_header("colour"), OMB_FAILURE);
    std::string out = capture.all();
    EXPECT_NE(out.find("service key 'pid' is reserved and cannot be edited"), std::string::npos);
    EXPECT_NE(out.find("header key 'colour' already defined"), std::string::npos);
    EXPECT_NE(out.find("header key 'colour' does not exist"), std::string::npos);
}

TEST_F(NetworkLocal, CommandLineQuotingAndMaskedSecrets)
{
    const char *argv[] = {"prog", "--port", "a b", "say \"hi\""};
    omb_set_command_line_from_args(4, argv);
    char *line = omb_command_line();
    ASSERT_NE(line, nullptr);
    std::string text = line;
    free(line);
    EXPECT_NE(text.find(" --port \"a b\" \"say \"\"hi\"\"\""), std::string::npos) << text;

    struct {
        const char *line, *announced;
    } cases[] = {
        {"agent --password hunter2 --name x", "agent --password **** --name x"},
        {"agent --api-key=abc --verbose", "agent --api-key=**** --verbose"},
        {"agent -token \"a b\" plain", "agent -token **** plain"},
        {"agent --device lo --port 5670", "agent --device lo --port 5670"},
        {"agent --keyspace ks --cassandra_password pw", "agent --keyspace ks --cassandra_password ****"},
        {"agent --httpPrivateKey k.pem --monkey m", "agent --httpPrivateKey **** --monkey m"},
        {"agent --client.secrets=s --passwords x", "agent --client.secrets=**** --passwords ****"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(network_mask_command_line(c.line), c.announced) << c.line;

    // The line set is logged as peers see it: log files and the log stream are read by others.
    ConsoleCapture capture(OMB_LOG_DEBUG);
    omb_set_command_line("agent --password hunter2 --name x");
    const std::string out = capture.all();
    EXPECT_NE(out.find("Command line set to agent --password **** --name x"), std::string::npos) << out;
    EXPECT_EQ(out.find("hunter2"), std::string::npos) << out;
}

TEST_F(NetworkLocal, IpcFolderIsMadeSafe)
{
    char pattern[] = "/tmp/ruvidevi-ipc-test-XXXXXX";
    std::string base = mkdtemp(pattern);
    // Private folders are made under a runtime folder of the test.
    std::string runtime = base + "/runtime";
    mkdir(runtime.c_str(), 0700);
    const char *old_runtime = getenv("XDG_RUNTIME_DIR");
    std::string saved = old_runtime ? old_runtime : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    struct {
        const char *leaf;
        mode_t mode; // 0: not created beforehand
        bool same_folder;
    } cases[] = {
        {"fresh", 0, true},         // created by us: world-writable with the sticky bit
        {"open", 0777, true},       // ours, made sticky
        {"private", 0700, true},    // ours and private: kept as it is
    };
    for (const auto &c : cases) {
        std::string folder = base + "/" + c.leaf + "/";
        if (c.mode) {
            mkdir(folder.c_str(), c.mode);
            chmod(folder.c_str(), c.mode);
        }
        std::string used = network_safe_ipc_folder(folder.c_str());
        EXPECT_EQ(used == folder, c.same_folder) << c.leaf << " -> " << used;
        struct stat st;
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        if (st.st_mode & S_IWOTH) {
            EXPECT_TRUE(st.st_mode & S_ISVTX) << c.leaf;
        }
    }
    // A world-writable folder of another user without the sticky bit: a private folder under
    // the runtime folder is used instead.
    if (geteuid() == 0) {
        std::string foreign = base + "/foreign/";
        mkdir(foreign.c_str(), 0777);
        chmod(foreign.c_str(), 0777);
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_EQ(network_safe_ipc_folder(foreign.c_str()), runtime + "/ruvidevi/");
        struct stat st;
        ASSERT_EQ(stat((runtime + "/ruvidevi").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // A folder that is a symbolic link is not used.
    std::string link = base + "/link";
    ASSERT_EQ(symlink(base.c_str(), link.c_str()), 0);
    EXPECT_EQ(network_safe_ipc_folder(link.c_str()), runtime + "/ruvidevi/");
    if (old_runtime)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(base);
}

// The library and a fake peer in one process: channel observers, shouts, whispers resolved to
// peers and to remote agents, freeze announcements.
struct Seen {
    std::mutex mutex;
    std::vector<std::string> lines; // "EVENT group first-frame"
    void add(const std::string &l)
    {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(l);
    }
    bool has(const std::string &l)
    {
        std::lock_guard<std::mutex> guard(mutex);
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    }
};

void on_channel(const char *event, const char *, const char *peer_name, const char *,
                const char *channel, zhash_t *, zmsg_t *msg, void *data)
{
    char *first = msg ? zmsg_popstr(msg) : nullptr;
    static_cast<Seen *>(data)->add(std::string(event) + " " + channel + " " + peer_name + " " +
                                   (first ? first : ""));
    zstr_free(&first);
}

void on_freeze(bool frozen, void *data) { static_cast<Seen *>(data)->add(frozen ? "frozen" : "thawed"); }

// Frames of the next message of this kind received by the node, within a few seconds.
std::vector<std::string> next_message(ombzre::Node &node, ombzre::EventType type,
                                      const std::string &first)
{
    auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        auto ev = node.receive();
        if (!ev || ev->type != type)
            continue;
        std::vector<std::string> frames;
        for (zframe_t *f = zmsg_first(ev->message); f; f = zmsg_next(ev->message))
            frames.emplace_back((const char *)zframe_data(f), zframe_size(f));
        if (!frames.empty() && frames[0] == first)
            return frames;
    }
    return {};
}

bool eventually(const std::function<bool()> &condition)
{
    auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST_F(NetworkLocal, ChannelsWithAFakePeer)
{
    Seen seen;
    unsigned port = next_port();
    omb_observe_channels(on_channel, &seen);
    omb_observe_freeze(on_freeze, &seen);
    omb_set_command_line("agent --password hunter2 --port 5");
    ASSERT_EQ(omb_peer_add_header("colour", "blue"), OMB_SUCCESS);
    ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
    char *uuid_text = omb_agent_uuid();
    std::string uuid = uuid_text;
    free(uuid_text);
    ombzre::Node node("fakepeer");
    ASSERT_TRUE(on_loopback(node, port));
    node.setHeader("publisher", "1");
    // (a program of its own, which announces its secrets in clear)
    node.setHeader("commandline", "fakepeer --token hunter3 --port 5");
    node.join("room");
    node.join("RUVIDEVI_PRIVATE");
    {
        // The headers of an entering peer are logged with its secrets masked.
        ConsoleCapture console(OMB_LOG_DEBUG);
        ASSERT_TRUE(node.start());
        zsock_set_rcvtimeo(node.socket(), 200);
        ASSERT_TRUE(eventually([&] { return seen.has("JOIN room fakepeer "); }));
        const std::string log = console.all();
        EXPECT_NE(log.find("commandline -> fakepeer --token **** --port 5"), std::string::npos) << log;
        EXPECT_EQ(log.find("hunter3"), std::string::npos) << log;
    }
    std::string library_peer;
    ASSERT_TRUE(eventually([&] {
        auto peers = node.peersByGroup("RUVIDEVI_PRIVATE");
        if (!peers.empty())
            library_peer = peers[0];
        return !library_peer.empty();
    }));

    // The headers announced to peers; the password is not among them.
    auto header = [&](const char *key) { return node.peerHeader(library_peer, key).value_or("<none>"); };
    std::string publisher = zsock_endpoint(core_context->publisher);
    EXPECT_EQ(header("publisher"), publisher.substr(publisher.rfind(':') + 1));
    EXPECT_EQ(header("commandline"), "agent --password **** --port 5");
    EXPECT_EQ(header("pid"), std::to_string(getpid()));
    EXPECT_EQ(header("protocol"), "v" + std::to_string(omb_protocol()));
    EXPECT_EQ(header("colour"), "blue");
    EXPECT_EQ(header("ipc"), std::string(core_context->network_ipc_endpoint));
    EXPECT_EQ(header("inproc"), "inproc://" + library_peer);

    // Log lines go out on the log stream.
    std::string logger = zsock_endpoint(core_context->logger);
    zsock_t *stream = zsock_new_sub(logger.c_str(), "");
    ASSERT_NE(stream, nullptr);
    zsock_set_rcvtimeo(stream, 100);
    omb_log_set_stream(true);
    std::string streamed;
    ASSERT_TRUE(eventually([&] {
        omb_log(OMB_LOG_INFO, "probe", "on the stream");
        char *line = zstr_recv(stream);
        if (line)
            streamed = line;
        zstr_free(&line);
        return !streamed.empty();
    }));
    EXPECT_NE(streamed.find(";INFO;probe;on the stream"), std::string::npos) << streamed;
    omb_log_set_stream(false);
    zsock_destroy(&stream);

    // Shout on a joined channel.
    ASSERT_EQ(omb_channel_join("room"), OMB_SUCCESS);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(omb_channel_shout_str("room", "hello %d", 5), OMB_SUCCESS);
    EXPECT_EQ(next_message(node, ombzre::EventType::Shout, "hello 5").size(), 1u);

    // A whisper to a peer name carries the payload alone.
    EXPECT_EQ(omb_channel_whisper_str("fakepeer", "psst"), OMB_SUCCESS);
    EXPECT_EQ(next_message(node, ombzre::EventType::Whisper, "psst").size(), 1u);

    // Titles unknown to the library reach the observers.
    ASSERT_TRUE(node.whisperString(library_peer, "custom"));
    EXPECT_TRUE(eventually([&] { return seen.has("WHISPER  fakepeer custom"); }));

    // The fake peer announces an agent; a whisper to that agent's name ends with its uuid, and
    // the library answers that it knows the agent.
    zmsg_t *def = zmsg_new();
    zmsg_addstr(def, "EXTERNAL_DEFINITION#");
    zmsg_addstr(def, R"({"definition": {"name": "ghost"}})");
    zmsg_addstr(def, "0123456789ABCDEF0123456789ABCDEF");
    zmsg_addstr(def, "ghost");
    ASSERT_TRUE(node.whisper(library_peer, &def));
    auto knows = next_message(node, ombzre::EventType::Whisper, "REMOTE_PEER_KNOWS_AGENT");
    ASSERT_EQ(knows.size(), 2u);
    EXPECT_EQ(knows[1], "0123456789ABCDEF0123456789ABCDEF");
    {
        // The stored definition has all its exports, the legacy forms included.
        model_read_write_lock(__func__, __LINE__);
        auto *ghost = static_cast<omb_remote_agent_t *>(
            zhash_lookup(core_context->remote_agents, "0123456789ABCDEF0123456789ABCDEF"));
        EXPECT_NE(ghost, nullptr);
        if (ghost) {
            omb_definition_t *d = ghost->definition;
            EXPECT_EQ(take_text(s_strdup(d->json)), take_text(parser_export_definition(d)));
            EXPECT_EQ(take_text(s_strdup(d->json_legacy_v3)),
                      take_text(parser_export_definition_legacy_v3(d)));
            EXPECT_EQ(take_text(s_strdup(d->json_legacy_v4)),
                      take_text(parser_export_definition_legacy_v4(d)));
        }
        model_read_write_unlock(__func__, __LINE__);
    }
    EXPECT_EQ(omb_channel_whisper_str("ghost", "boo"), OMB_SUCCESS);
    auto boo = next_message(node, ombzre::EventType::Whisper, "boo");
    ASSERT_EQ(boo.size(), 2u);
    EXPECT_EQ(boo[1], "0123456789ABCDEF0123456789ABCDEF");

    // PING is answered with PONG, same index and payload; a short index is dropped.
    zmsg_t *ping = zmsg_new();
    zmsg_addstr(ping, "PING");
    uint64_t index = 42;
    zmsg_addmem(ping, &index, sizeof(index));
    zmsg_addstr(ping, "payload");
    ASSERT_TRUE(node.whisper(library_peer, &ping));
    auto pong = next_message(node, ombzre::EventType::Whisper, "PONG");
    ASSERT_EQ(pong.size(), 3u);
    EXPECT_EQ(pong[1], std::string(reinterpret_cast<const char *>(&index), sizeof(index)));
    EXPECT_EQ(pong[2], "payload");

    // Freeze is announced once per agent; a second freeze does nothing.
    omb_freeze();
    omb_freeze();
    auto frozen = next_message(node, ombzre::EventType::Shout, "FROZEN");
    ASSERT_EQ(frozen.size(), 3u);
    EXPECT_EQ(frozen[1], "1");
    EXPECT_EQ(frozen[2], uuid);
    omb_unfreeze();
    {
        std::lock_guard<std::mutex> guard(seen.mutex);
        EXPECT_EQ(std::count(seen.lines.begin(), seen.lines.end(), "frozen"), 1);
        EXPECT_EQ(std::count(seen.lines.begin(), seen.lines.end(), "thawed"), 1);
    }
    omb_stop();
    node.stop();
}

// Broker mode: the library serves as gossip broker on loopback and a fake peer finds it there.
TEST_F(NetworkLocal, StartWithBrokersServingAsBroker)
{
    std::string broker = "tcp://127.0.0.1:" + std::to_string(next_port());
    std::string ours = "tcp://127.0.0.1:" + std::to_string(next_port());
    std::string theirs = "tcp://127.0.0.1:" + std::to_string(next_port());
    core_init_agent();
    core_context->our_broker_endpoint = s_strdup(broker.c_str());
    ASSERT_EQ(omb_start_with_brokers(ours.c_str()), OMB_SUCCESS);
    EXPECT_STREQ(core_context->ip_address, "127.0.0.1");
    ombzre::Node node("gossiper");
    ASSERT_TRUE(node.gossipConnect(broker));
    ASSERT_TRUE(node.setEndpoint(theirs));
    ASSERT_TRUE(node.start());
    zsock_set_rcvtimeo(node.socket(), 200);
    bool entered = false;
    auto end = std::chrono::steady_clock::now() + 5s;
    while (!entered && std::chrono::steady_clock::now() < end) {
        auto ev = node.receive();
        entered = ev && ev->type == ombzre::EventType::Enter && ev->headers.count("publisher") &&
                  ev->peerAddress == ours;
    }
    EXPECT_TRUE(entered);
    node.stop();
    omb_stop();
    EXPECT_EQ(core_context->agent_endpoint, nullptr);
}

// Ports are checked where they are given: a start, or a setting, with a port outside 1-65535 is
// refused with its reason and nothing of it stays.
TEST_F(NetworkLocal, PortsOutsideTheirRangeAreRefused)
{
    struct Start {
        const char *what;
        std::function<omb_result_t()> start;
        const char *reason;
    };
    for (const Start &s :
         {Start{"no device", [] { return omb_start_with_device(nullptr, 5670); },
                "network device cannot be NULL : our agent will NOT start"},
          Start{"no address", [] { return omb_start_with_ip(nullptr, 5670); },
                "IP address cannot be NULL : our agent will NOT start"},
          Start{"port 0", [] { return omb_start_with_device("lo", 0); },
                "invalid beacon port 0 (1 to 65535 expected) : our agent will NOT start"},
          Start{"port 70000", [] { return omb_start_with_device("lo", 70000); },
                "invalid beacon port 70000 (1 to 65535 expected)"},
          Start{"port 65536 on an address", [] { return omb_start_with_ip("127.0.0.1", 65536); },
                "invalid beacon port 65536"},
          Start{"broker endpoint on port 70000",
                [] { return omb_start_with_brokers("tcp://127.0.0.1:70000"); },
                "endpoint tcp://127.0.0.1:70000 is not a valid TCP endpoint"}}) {
        SCOPED_TRACE(s.what);
        ConsoleCapture capture(OMB_LOG_ERROR);
        omb_result_t result = s.start();
        std::string out = capture.all();
        EXPECT_EQ(result, OMB_FAILURE);
        EXPECT_NE(out.find(s.reason), std::string::npos) << out;
        EXPECT_FALSE(omb_is_started());
        EXPECT_EQ(core_context->network_actor, nullptr);
    }
    for (unsigned port : {0u, 65536u, 70000u}) {
        SCOPED_TRACE(port);
        ConsoleCapture capture(OMB_LOG_ERROR);
        omb_net_set_publishing_port(port);
        omb_net_set_log_stream_port(port);
        EXPECT_EQ(core_context->network_publishing_port, 0u);
        EXPECT_EQ(core_context->network_log_stream_port, 0u);
        std::string refused = "invalid port " + std::to_string(port) + " (1 to 65535 expected)";
        std::string out = capture.all();
        EXPECT_NE(out.find(refused), std::string::npos) << out;
        EXPECT_NE(out.find(refused, out.find(refused) + 1), std::string::npos) << out;
    }
    // Broker endpoints with a port out of range: not added, not kept.
    {
        ConsoleCapture capture(OMB_LOG_ERROR);
        EXPECT_EQ(omb_broker_add("tcp://127.0.0.1:70000"), OMB_FAILURE);
        omb_broker_enable_with_endpoint("tcp://127.0.0.1:0");
        omb_broker_set_advertized_endpoint("tcp://127.0.0.1:123456");
        std::string out = capture.all();
        for (const char *endpoint : {"tcp://127.0.0.1:70000", "tcp://127.0.0.1:0", "tcp://127.0.0.1:123456"})
            EXPECT_NE(out.find(std::string("endpoint ") + endpoint +
                               " has an invalid port (1 to 65535 expected)"),
                      std::string::npos)
                << out;
        EXPECT_EQ(zhash_size(core_context->brokers), 0u);
        EXPECT_EQ(core_context->our_broker_endpoint, nullptr);
        EXPECT_EQ(core_context->advertised_endpoint, nullptr);
    }
}

// A start that cannot do what it is asked fails, says why and leaves the network stopped with
// none of its sockets: its discovery node cannot start in the network thread (its own endpoint
// is taken), or it cannot serve as the broker it is asked to be (that endpoint is taken).
// A peer whose "publisher" header makes no endpoint gets a record and its event, but no
// subscription, and no line says so.
TEST_F(NetworkLocal, PeerWithAnUnusablePublisherGetsNoSubscription)
{
    unsigned port = next_port();
    std::atomic<int> entered{0};
    omb_observe_agent_events(
        [](omb_agent_event_t event, const char *, const char *name, const void *, void *count) {
            if (event == OMB_PEER_ENTERED && streq(name, "unusable"))
                ++*static_cast<std::atomic<int> *>(count);
        },
        &entered);
    ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
    ombzre::Node node("unusable");
    ASSERT_TRUE(on_loopback(node, port));
    node.setHeader("publisher", "notaport");
    ConsoleCapture console(OMB_LOG_DEBUG);
    ASSERT_TRUE(node.start());
    ASSERT_TRUE(eventually([&] { return entered == 1; }));
    std::string log = console.all();
    EXPECT_NE(log.find("publisher -> notaport"), std::string::npos) << log;
    EXPECT_EQ(log.find(";ERROR;"), std::string::npos) << log;
    model_read_write_lock(__func__, __LINE__);
    auto *peer = static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, node.uuid().c_str()));
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->subscriber, nullptr);
    model_read_write_unlock(__func__, __LINE__);
    node.stop();
    omb_stop();
}

// Every message a channel observer receives, its frames joined by "|".
void on_channel_frames(const char *event, const char *, const char *, const char *,
                       const char *channel, zhash_t *, zmsg_t *msg, void *data)
{
    std::string line = std::string(event) + " " + channel + " ";
    for (zframe_t *f = msg ? zmsg_first(msg) : nullptr; f; f = zmsg_next(msg))
        line += std::string(reinterpret_cast<char *>(zframe_data(f)), zframe_size(f)) + "|";
    static_cast<Seen *>(data)->add(line);
}

// Shouts on the replay group and on the private channel: a message missing a frame it needs is
// refused and kept from the channel observers; the others reach them. A replay for an input that
// does not exist goes to the write, which says it is not found.
TEST_F(NetworkLocal, ReplayAndPrivateShoutsMissingFrames)
{
    unsigned port = next_port();
    static Seen seen; // the observer stays registered until the context is cleared
    omb_observe_channels(on_channel_frames, &seen);
    omb_agent_set_name("replayer");
    ASSERT_EQ(omb_input_create("in", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS);
    ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
    const std::string replay = "replayer-OMB-REPLAY";
    ombzre::Node node("replayfake");
    ASSERT_TRUE(on_loopback(node, port));
    node.join(replay);
    node.join("RUVIDEVI_PRIVATE");
    ASSERT_TRUE(node.start());
    ASSERT_TRUE(eventually([&] { return node.peersByGroup(replay).size() == 1; }));
    const std::string forty_two = std::string("\x2a\0\0\0", 4);
    struct Case {
        const char *what;
        std::string group;
        std::vector<std::string> frames;
        bool observed;
        std::vector<std::string> logged; // in this order
    } cases[] = {
        {"no frame", replay, {}, false, {"agent name is NULL for replay message from replayfake("}},
        {"no input", replay, {"replayer"}, false, {"input is NULL for replay message from replayfake("}},
        {"no value", replay, {"replayer", "in"}, true,
         {"replay message for input in is not correct and was ignored"}},
        {"unknown input", replay, {"replayer", "missing", forty_two}, true,
         {"replaying replayer.missing", "missing not found for writing"}},
        {"written", replay, {"replayer", "in", forty_two}, true, {"replaying replayer.in"}},
        {"private without title", "RUVIDEVI_PRIVATE", {}, false,
         {"whisper message to private channel is missing title : rejecting"}},
    };
    int marker = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string joined = "SHOUT " + c.group + " ";
        for (const std::string &frame : c.frames)
            joined += frame + "|";
        ConsoleCapture console(OMB_LOG_DEBUG);
        zmsg_t *msg = zmsg_new();
        for (const std::string &frame : c.frames)
            zmsg_addmem(msg, frame.data(), frame.size());
        ASSERT_TRUE(node.shout(c.group, &msg));
        // A later message of the same peer on the same group, for no agent of ours: once it is
        // seen, the first was handled.
        const std::string after = "nobody|in|" + std::to_string(++marker) + "|";
        zmsg_t *next = zmsg_new();
        zmsg_addstr(next, "nobody");
        zmsg_addstr(next, "in");
        zmsg_addstr(next, std::to_string(marker).c_str());
        ASSERT_TRUE(node.shout(c.group, &next));
        ASSERT_TRUE(eventually([&] { return seen.has("SHOUT " + c.group + " " + after); }));
        const std::string log = console.all();
        EXPECT_EQ(seen.has(joined), c.observed);
        size_t at = 0;
        for (const std::string &line : c.logged) {
            at = log.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << log;
        }
    }
    EXPECT_EQ(omb_input_int("in"), 42);
    node.stop();
    omb_stop();
}

// A bool holds the byte it was written with (a one-byte data value is stored as it is): the
// publication and the answers to GET_CURRENT_* carry that byte, as a split's work does.
TEST_F(NetworkLocal, BoolValuesGoOnTheWireAsTheyAreStored)
{
    unsigned port = next_port();
    ombagent_t *agent = ombagent_new("flags", true);
    for (auto create : {ombagent_input_create, ombagent_output_create, ombagent_attribute_create})
        ASSERT_EQ(create(agent, "flag", OMB_BOOL_T, nullptr, 0), OMB_SUCCESS);
    ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
    zsock_t *sub = zsock_new_sub(zsock_endpoint(core_context->publisher), "");
    ASSERT_NE(sub, nullptr);
    zsock_set_rcvtimeo(sub, 100);
    const unsigned char stored = 5;
    std::string published;
    ASSERT_TRUE(eventually([&] {
        ombagent_output_set_data(agent, "flag", (void *)&stored, 1);
        zmsg_t *msg = zmsg_recv(sub);
        if (msg && zmsg_size(msg) == 3) {
            zframe_t *value = zmsg_last(msg);
            published.assign(reinterpret_cast<char *>(zframe_data(value)), zframe_size(value));
        }
        zmsg_destroy(&msg);
        return !published.empty();
    }));
    zsock_destroy(&sub);
    EXPECT_EQ(published, "\x05");

    ombagent_input_set_data(agent, "flag", (void *)&stored, 1);
    ombagent_attribute_set_data(agent, "flag", (void *)&stored, 1);
    ombzre::Node node("asker");
    ASSERT_TRUE(on_loopback(node, port));
    ASSERT_TRUE(node.start());
    zsock_set_rcvtimeo(node.socket(), 100);
    std::string library_peer;
    ASSERT_TRUE(eventually([&] {
        auto peers = node.peers();
        if (!peers.empty())
            library_peer = peers[0];
        return !library_peer.empty();
    }));
    for (const char *title : {"OUTPUTS", "INPUTS", "ATTRIBUTES"}) {
        SCOPED_TRACE(title);
        zmsg_t *ask = zmsg_new();
        zmsg_addstrf(ask, "GET_CURRENT_%s", title);
        zmsg_addstr(ask, agent->uuid);
        node.whisper(library_peer, &ask);
        zmsg_destroy(&ask);
        std::vector<std::string> frames;
        ASSERT_TRUE(eventually([&] {
            auto ev = node.receive();
            if (!ev || ev->type != ombzre::EventType::Whisper || !ev->message)
                return false;
            frames.clear();
            for (zframe_t *f = zmsg_first(ev->message); f; f = zmsg_next(ev->message))
                frames.emplace_back(reinterpret_cast<char *>(zframe_data(f)), zframe_size(f));
            return frames[0] == std::string("CURRENT_") + title;
        }));
        EXPECT_EQ(frames, (std::vector<std::string>{std::string("CURRENT_") + title, agent->uuid,
                                                    "flag", "4", "\x05"}));
    }
    node.stop();
    omb_stop();
}

TEST_F(NetworkLocal, StartWhoseNodeCannotStartFails)
{
    const std::string taken = "tcp://127.0.0.1:" + std::to_string(next_port());
    const std::string free_one = "tcp://127.0.0.1:" + std::to_string(next_port());
    const std::string free_two = "tcp://127.0.0.1:" + std::to_string(next_port());
    zsock_t *holder = zsock_new(ZMQ_ROUTER);
    ASSERT_GE(zsock_bind(holder, "%s", taken.c_str()), 0);
    struct Case {
        const char *what;
        std::string agent, broker;
        const char *reason;
    };
    for (const Case &c : {Case{"own endpoint taken", taken, free_one, "could not start zyre node"},
                          Case{"broker endpoint taken", free_two, taken,
                               "could not serve as broker on "}}) {
        SCOPED_TRACE(c.what);
        omb_broker_enable_with_endpoint(c.broker.c_str());
        ConsoleCapture capture(OMB_LOG_ERROR);
        omb_result_t result = omb_start_with_brokers(c.agent.c_str());
        std::string out = capture.all();
        EXPECT_EQ(result, OMB_FAILURE);
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        EXPECT_FALSE(omb_is_started());
        EXPECT_EQ(core_context->network_actor, nullptr);
        EXPECT_EQ(core_context->node, nullptr);
        EXPECT_EQ(core_context->publisher, nullptr);
        EXPECT_EQ(core_context->logger, nullptr);
    }
    zsock_destroy(&holder);
    // Once the endpoint is free the same start runs.
    omb_broker_enable_with_endpoint(free_one.c_str());
    EXPECT_EQ(omb_start_with_brokers(taken.c_str()), OMB_SUCCESS);
    EXPECT_TRUE(omb_is_started());
    omb_stop();
}

} // namespace
