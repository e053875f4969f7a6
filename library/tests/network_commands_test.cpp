// Administrative commands whispered by a supervising peer to an agent process on the loopback
// device: writes, current values, freeze and mute, mappings, paths confined to the agent's own
// folders, and malformed commands that leave the agent running and answering PING.
#include "omb_test_support.h"

#include "peers/peer_process.h"
#include "zre_node.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One commands_peer process with its folder, standard input and output.
class AgentProcess : public peer_process::PeerProcess {
public:
    // `console`: the library's console lines (standard output and error) are collected too.
    AgentProcess(const std::string &name, unsigned port, bool console = false)
    {
        char pattern[] = "/tmp/ruvidevi-cmd-test-XXXXXX";
        folder = mkdtemp(pattern);
        start(COMMANDS_PEER_PATH, {name, "lo", std::to_string(port), folder},
              {{"NETWORK_PEER_IPC_DIR", folder}, {"HOME", folder}}, console);
        if (console) {
            send("console");
            query(); // commands are taken in order: the console is on
        }
        std::string ready = wait_for("^READY ");
        EXPECT_FALSE(ready.empty()) << "agent process did not start";
        if (!ready.empty())
            uuid = ready.substr(6);
    }
    ~AgentProcess()
    {
        stop(100);
        fs::remove_all(folder);
    }
    void send(const std::string &command)
    {
        if (!write_line(command))
            ADD_FAILURE() << "agent process gone";
    }
    // The first line after `from` matching the pattern, waiting up to `timeout`; "" when none.
    std::string wait_for(const std::string &pattern, std::chrono::milliseconds timeout = 5000ms,
                         size_t *from = nullptr)
    {
        return find_line(pattern, timeout, from);
    }
    bool saw(const std::string &pattern) { return !wait_for(pattern, 0ms).empty(); }
    // A fresh "QUERY ..." line.
    std::string query()
    {
        size_t from = line_count();
        send("query");
        return wait_for("^QUERY ", 3000ms, &from);
    }
    std::string uuid, folder;
};

using Frames = std::vector<std::string>;

std::string bytes_of(int64_t value) { return std::string(reinterpret_cast<char *>(&value), 8); }
std::string bytes_of(int value) { return std::string(reinterpret_cast<char *>(&value), 4); }

// A supervising peer made with the discovery layer in the test process.
class Supervisor {
public:
    explicit Supervisor(unsigned port, const std::string &name = "supervisor") : node_(name)
    {
        EXPECT_TRUE(node_.setInterface("lo"));
        node_.setPort((int)port);
        node_.setInterval(200);
        node_.setHeader("publisher", "1");
        EXPECT_TRUE(node_.start());
        zsock_set_rcvtimeo(node_.socket(), 100);
        node_.join("RUVIDEVI_PRIVATE");
        auto end = std::chrono::steady_clock::now() + 5s;
        while (peer.empty() && std::chrono::steady_clock::now() < end) {
            auto ev = node_.receive();
            if (ev && ev->type == ombzre::EventType::Enter && ev->headers.count("publisher"))
                peer = ev->peerUuid;
        }
        EXPECT_FALSE(peer.empty()) << "no agent peer seen";
    }
    ~Supervisor() { node_.stop(); }
    void send(const Frames &frames)
    {
        zmsg_t *msg = zmsg_new();
        for (const auto &f : frames)
            zmsg_addmem(msg, f.data(), f.size());
        node_.whisper(peer, &msg);
        zmsg_destroy(&msg);
    }
    // The frames of the next whisper with this title (title left out); empty when none came.
    Frames wait_whisper(const std::string &title, std::chrono::milliseconds timeout = 3000ms)
    {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            auto ev = node_.receive();
            if (!ev || ev->type != ombzre::EventType::Whisper || !ev->message)
                continue;
            Frames frames;
            for (zframe_t *f = zmsg_first(ev->message); f; f = zmsg_next(ev->message))
                frames.emplace_back(reinterpret_cast<char *>(zframe_data(f)), zframe_size(f));
            if (!frames.empty() && frames[0] == title)
                return Frames(frames.begin() + 1, frames.end());
        }
        return {};
    }
    bool ping(int64_t index)
    {
        send({"PING", bytes_of(index), "payload"});
        Frames pong = wait_whisper("PONG");
        return pong.size() == 2 && pong[0] == bytes_of(index) && pong[1] == "payload";
    }
    // Whispers of one peer are handled in order: once PONG is back, the commands before it ran.
    void settle() { EXPECT_TRUE(ping(++pings_)); }
    std::string peer;

private:
    ombzre::Node node_;
    int64_t pings_ = 100;
};

// The agent's state once the commands sent so far have run.
std::string settled(Supervisor &boss, AgentProcess &agent)
{
    boss.settle();
    return agent.query();
}

TEST(NetworkCommands, WritesFromAPeerAndCurrentValues)
{
    unsigned port = next_port();
    AgentProcess agent("cmd", port);
    Supervisor boss(port);
    const std::string &uuid = agent.uuid;

    boss.send({"SET_INPUT", "in", "12", uuid});
    EXPECT_FALSE(agent.wait_for("^INPUT in 12$").empty());
    // A timestamped type is refused; an ordinary write afterwards goes through.
    boss.send({"SET_INPUT", "in", "99", uuid, bytes_of((int64_t)7)});
    boss.send({"SET_INPUT", "text", "hello", uuid, bytes_of((int64_t)3)});
    EXPECT_FALSE(agent.wait_for("^INPUT text hello$").empty());
    EXPECT_FALSE(agent.saw("^INPUT in 99"));
    boss.send({"SET_OUTPUT", "out", "5", uuid});
    EXPECT_FALSE(agent.wait_for("^OUTPUT out 5$").empty());
    boss.send({"SET_ATTRIBUTE", "gain", "2.5", uuid});
    EXPECT_FALSE(agent.wait_for("^ATTRIBUTE gain 2.5").empty());

    // Outputs: the integer only, the impulsion is left out.
    boss.send({"GET_CURRENT_OUTPUTS", uuid});
    Frames outputs = boss.wait_whisper("CURRENT_OUTPUTS");
    ASSERT_EQ(outputs.size(), 4u);
    EXPECT_EQ(outputs[0], uuid);
    EXPECT_EQ(outputs[1], "out");
    EXPECT_EQ(outputs[2], "1");
    EXPECT_EQ(outputs[3], bytes_of(5));
    // Inputs in declaration order, the text without its NUL.
    boss.send({"GET_CURRENT_INPUTS", uuid});
    Frames inputs = boss.wait_whisper("CURRENT_INPUTS");
    EXPECT_EQ(inputs, (Frames{uuid, "in", "1", bytes_of(12), "text", "3", "hello"}));
    boss.send({"GET_CURRENT_ATTRIBUTES", uuid});
    Frames attributes = boss.wait_whisper("CURRENT_ATTRIBUTES");
    ASSERT_EQ(attributes.size(), 4u);
    double gain;
    memcpy(&gain, attributes[3].data(), sizeof(gain));
    EXPECT_EQ(attributes[2], "2");
    EXPECT_DOUBLE_EQ(gain, 2.5);
    // An unknown agent gets no answer.
    boss.send({"GET_CURRENT_OUTPUTS", "00000000000000000000000000000000"});
    EXPECT_TRUE(boss.wait_whisper("CURRENT_OUTPUTS", 500ms).empty());
}

TEST(NetworkCommands, FreezeMuteMappingsAndAgents)
{
    unsigned port = next_port();
    AgentProcess agent("cmd", port);
    Supervisor boss(port);
    const std::string &uuid = agent.uuid;

    boss.send({"FREEZE"});
    EXPECT_FALSE(agent.wait_for("^FROZEN 1").empty());
    boss.send({"UNFREEZE"});
    EXPECT_FALSE(agent.wait_for("^FROZEN 0").empty());
    boss.send({"MUTE_ALL"});
    EXPECT_FALSE(agent.wait_for("^MUTED 1").empty());
    boss.send({"UNMUTE_AGENT", uuid});
    EXPECT_FALSE(agent.wait_for("^MUTED 0").empty());
    // Log settings.
    boss.send({"ENABLE_LOG_FILE"});
    boss.send({"ENABLE_LOG_STREAM"});
    std::string logging = settled(boss, agent);
    EXPECT_NE(logging.find(" logfile=1 logstream=1 "), std::string::npos) << logging;
    EXPECT_NE(logging.find("logpath=" + agent.folder + "/logs/agent.log "), std::string::npos);
    boss.send({"DISABLE_LOG_FILE"});
    boss.send({"DISABLE_LOG_STREAM"});
    EXPECT_NE(settled(boss, agent).find(" logfile=0 logstream=0 "), std::string::npos);
    boss.send({"MUTE", "out", uuid});
    EXPECT_NE(settled(boss, agent).find(" outmuted=1 "), std::string::npos);
    boss.send({"UNMUTE", "out", uuid});
    EXPECT_NE(settled(boss, agent).find(" outmuted=0 "), std::string::npos);

    // The supervisor also hosts an agent "fake" with an output "o"; the agent maps it.
    const std::string fake = "0123456789ABCDEF0123456789ABCDEF";
    boss.send({"EXTERNAL_DEFINITION#",
               R"({"definition": {"name": "fake", "outputs": [{"name": "o", "type": "INTEGER"}]}})",
               fake, "fake"});
    boss.send({"MAP", "in", "fake", "o", uuid});
    std::string mapped = settled(boss, agent);
    EXPECT_NE(mapped.find("fake"), std::string::npos) << mapped;
    // Its current values reach the mapped input, plain or timestamped (length-prefixed value
    // and time); values of the wrong size and lengths running past the frame do not.
    boss.send({"CURRENT_OUTPUTS", fake, "o", "1", std::string("\x01\x02\x03", 3)});
    boss.send({"CURRENT_OUTPUTS", fake, "o", "7",
               std::string("\x04", 1) + bytes_of(41) + std::string("\x08", 1) + bytes_of((int64_t)9)});
    EXPECT_FALSE(agent.wait_for("^INPUT in 41$").empty());
    boss.send({"CURRENT_OUTPUTS", fake, "o", "7", std::string("\xff\xff\xff\xff\xf0\x01", 6)});
    boss.send({"CURRENT_OUTPUTS", fake, "o", "7", std::string("\x04\x01\x02\x03\x04\x02\x00", 7)});
    boss.send({"CURRENT_OUTPUTS", fake, "o", "1", bytes_of(42)});
    EXPECT_FALSE(agent.wait_for("^INPUT in 42$").empty());
    EXPECT_FALSE(agent.saw("^INPUT in [^4]"));
    // Frozen, the answers are dropped.
    boss.send({"FREEZE"});
    boss.send({"CURRENT_OUTPUTS", fake, "o", "1", bytes_of(43)});
    boss.send({"UNFREEZE"});
    EXPECT_FALSE(agent.wait_for("^FROZEN 0").empty());
    boss.send({"UNMAP", "in", "fake", "o", uuid});
    boss.send({"CURRENT_OUTPUTS", fake, "o", "1", bytes_of(44)});
    std::string unmapped = settled(boss, agent);
    EXPECT_EQ(unmapped.find("fake"), std::string::npos) << unmapped;
    EXPECT_FALSE(agent.saw("^INPUT in 4[34]"));

    // A whole mapping loaded, then cleared.
    boss.send({"LOAD_THIS_MAPPING#",
               R"({"mappings": [{"fromInput": "in", "toAgent": "fake", "toOutput": "o"}]})", uuid});
    EXPECT_NE(settled(boss, agent).find("fake"), std::string::npos);
    boss.send({"CLEAR_MAPPING", uuid});
    EXPECT_EQ(settled(boss, agent).find("fake"), std::string::npos);

    // The agent stopped and started again by name.
    boss.send({"STOP_AGENT", uuid});
    EXPECT_FALSE(agent.wait_for("^ACTIVE 0").empty());
    boss.send({"START_AGENT", "cmd"});
    EXPECT_FALSE(agent.wait_for("^ACTIVE 1").empty());
    EXPECT_TRUE(boss.ping(1));
}

TEST(NetworkCommands, PathsFromPeersStayInTheAgentFolders)
{
    unsigned port = next_port();
    AgentProcess agent("cmd", port);
    Supervisor boss(port);
    const std::string &uuid = agent.uuid;
    const std::string defs = agent.folder + "/defs/";
    std::string outside = agent.folder + "-outside";
    fs::create_directories(outside);
    fs::create_symlink(outside, defs + "link");
    std::ofstream(outside + "/victim.json") << "keep";
    fs::create_symlink(outside + "/victim.json", defs + "victim.json");

    struct Case {
        const char *title;
        std::string path;
    };
    const Case refused[] = {
        {"SET_DEFINITION_PATH", outside + "/def.json"},
        {"SET_DEFINITION_PATH", "../def.json"},
        {"SET_DEFINITION_PATH", "sub/../../../def.json"},
        {"SET_DEFINITION_PATH", "link/def.json"},
        {"SET_DEFINITION_PATH", "victim.json"},
        {"SET_MAPPING_PATH", "/etc/ruvidevi-mapping.json"},
        {"SET_MAPPING_PATH", "~/../mapping.json"},
        {"SET_LOG_PATH", outside + "/agent.log"},
        {"SET_LOG_PATH", "../../agent.log"},
    };
    for (const auto &c : refused)
        boss.send(c.title == std::string("SET_LOG_PATH") ? Frames{c.title, c.path}
                                                         : Frames{c.title, c.path, uuid});
    boss.send({"SAVE_DEFINITION_TO_PATH", uuid});
    std::string state = settled(boss, agent);
    EXPECT_NE(state.find("defpath=" + defs + "agent.json "), std::string::npos) << state;
    EXPECT_NE(state.find("mappath=" + agent.folder + "/maps/mapping.json "), std::string::npos) << state;
    EXPECT_NE(state.find("logpath=" + agent.folder + "/logs/agent.log "), std::string::npos) << state;
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    std::string kept;
    std::ifstream(outside + "/victim.json") >> kept;
    EXPECT_EQ(kept, "keep");
    EXPECT_TRUE(fs::exists(defs + "agent.json")); // the save used the agent's own path

    // Relative paths land in the agent's folders; the saves write there.
    boss.send({"SET_DEFINITION_PATH", "other.json", uuid});
    boss.send({"SAVE_DEFINITION_TO_PATH", uuid});
    boss.send({"SET_MAPPING_PATH", agent.folder + "/maps/again.json", uuid});
    boss.send({"SAVE_MAPPING_TO_PATH", uuid});
    boss.send({"SET_LOG_PATH", "fresh.log"});
    state = settled(boss, agent);
    EXPECT_NE(state.find("defpath=" + defs + "other.json "), std::string::npos) << state;
    EXPECT_NE(state.find("logpath=" + agent.folder + "/logs/fresh.log "), std::string::npos) << state;
    EXPECT_NE(state.find(" logfile=0 "), std::string::npos) << state;
    EXPECT_TRUE(fs::exists(defs + "other.json"));
    EXPECT_TRUE(fs::exists(agent.folder + "/maps/again.json"));

    // The program opens a folder of its own choice to peers, then any path.
    agent.send("paths-folder " + outside);
    agent.query(); // standard input is read in order: the folder is set
    boss.send({"SET_MAPPING_PATH", outside + "/granted.json", uuid});
    EXPECT_NE(settled(boss, agent).find("mappath=" + outside + "/granted.json "), std::string::npos);
    const std::string elsewhere = agent.folder + "/elsewhere.json";
    boss.send({"SET_MAPPING_PATH", elsewhere, uuid});
    EXPECT_EQ(settled(boss, agent).find("mappath=" + elsewhere + " "), std::string::npos);
    agent.send("paths-anywhere");
    agent.query();
    boss.send({"SET_MAPPING_PATH", elsewhere, uuid});
    EXPECT_NE(settled(boss, agent).find("mappath=" + elsewhere + " "), std::string::npos);
    fs::remove_all(outside);
}

// A peer that claims one of the agent's own agents (a definition, a mapping or a state for its
// uuid) is refused with an error; the agent registers no remote agent for it. Agents the peer
// does host are taken.
TEST(NetworkCommands, ClaimsOnTheAgentsOwnAgentsAreRefused)
{
    unsigned port = next_port();
    AgentProcess agent("cmd", port);
    Supervisor boss(port);
    const std::string &uuid = agent.uuid;
    const std::string fake = "0123456789ABCDEF0123456789ABCDEF";
    boss.send({"ENABLE_LOG_FILE"});
    boss.send({"EXTERNAL_DEFINITION#", R"({"definition": {"name": "impostor"}})", uuid, "impostor", "1"});
    boss.send({"EXTERNAL_MAPPING#",
               R"({"mappings": [{"fromInput": "in", "toAgent": "x", "toOutput": "o"}]})", uuid});
    boss.send({"STATE", "hijacked", uuid});
    boss.send({"EXTERNAL_DEFINITION#", R"({"definition": {"name": "fake"}})", fake, "fake"});
    std::string state = settled(boss, agent);
    EXPECT_NE(state.find(" remotes=" + fake + " "), std::string::npos) << state;
    std::string log = read_file(agent.folder + "/logs/agent.log");
    for (const std::string &message :
         {"sent a definition for agent impostor(" + uuid + ") it does not host : rejecting",
          "sent a mapping for agent " + uuid + " it does not host : rejecting",
          "sent a state for agent " + uuid + " it does not host : rejecting"}) {
        size_t at = log.find(message);
        ASSERT_NE(at, std::string::npos) << message << "\n" << log;
        size_t line = log.rfind('\n', at);
        EXPECT_NE(log.substr(line + 1, at - line).find(";ERROR;"), std::string::npos) << message;
    }
    EXPECT_EQ(log.find("registering agent impostor"), std::string::npos);
    EXPECT_NE(log.find("registering agent fake(" + fake + ")"), std::string::npos);
}

// What a PING may carry is bounded (the payload answered up to 1 MiB, refused above), and so is
// what a peer gets answered per second: a flood is cut short, the agent keeps answering later.
TEST(NetworkCommands, PingPayloadsAndAnswersAreBounded)
{
    unsigned port = next_port();
    AgentProcess agent("cmd", port);
    Supervisor boss(port);
    boss.send({"ENABLE_LOG_FILE"});
    const std::string largest(1024 * 1024, 'p');
    boss.send({"PING", bytes_of((int64_t)1), largest + "!"});
    boss.send({"PING", bytes_of((int64_t)2), largest});
    Frames pong = boss.wait_whisper("PONG");
    ASSERT_EQ(pong.size(), 2u);
    EXPECT_EQ(pong[0], bytes_of((int64_t)2)) << "the larger one got no answer";
    EXPECT_EQ(pong[1], largest);
    // A flood of 100 MiB: a third of it is answered in a second at most.
    std::this_thread::sleep_for(1100ms);
    const std::string half(512 * 1024, 'h');
    for (int64_t i = 0; i < 200; ++i)
        boss.send({"PING", bytes_of(1000 + i), half});
    int answered = 0;
    while (!boss.wait_whisper("PONG", 1500ms).empty())
        ++answered;
    EXPECT_GT(answered, 0);
    EXPECT_LT(answered, 200);
    std::this_thread::sleep_for(1100ms);
    EXPECT_TRUE(boss.ping(7));
    EXPECT_TRUE(agent.alive());
    std::string log = read_file(agent.folder + "/logs/agent.log");
    EXPECT_NE(log.find("PING message with a payload of 1048577 bytes (more than 1048576) received from"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("too many PING messages received from supervisor("), std::string::npos);
}

// Text from a peer (its name, names and paths in its messages) reaches the agent's console and
// log file with its control characters escaped: no escape sequence, no carriage return, no
// line of its making.
TEST(NetworkCommands, PeerTextIsEscapedInLogLines)
{
    unsigned port = next_port();
    AgentProcess agent("cmd", port, true);
    const std::string forge = "\nforged;ERROR;fn;line\x1b[2J\r";
    Supervisor boss(port, "boss" + forge);
    const std::string &uuid = agent.uuid;
    boss.send({"ENABLE_LOG_FILE"});
    boss.send({"EXTERNAL_DEFINITION#", "{not json", "0123456789ABCDEF0123456789ABCDEF", "name" + forge});
    boss.send({"SET_MAPPING_PATH", "/etc/map" + forge, uuid});
    boss.send({"SET_INPUT", "in" + forge, "1", uuid});
    settled(boss, agent);
    const std::string escaped = "\\nforged;ERROR;fn;line\\x1b[2J\\r";
    EXPECT_NE(agent.dump().find("->boss" + escaped + " has entered"), std::string::npos)
        << agent.dump();
    for (const std::string &text : {agent.dump(), read_file(agent.folder + "/logs/agent.log")}) {
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
        EXPECT_EQ(text.find('\r'), std::string::npos) << text;
        EXPECT_EQ(text.find("\nforged"), std::string::npos) << text;
        for (const std::string &quoted : {"name" + escaped, "/etc/map" + escaped, "in" + escaped})
            EXPECT_NE(text.find(quoted), std::string::npos) << quoted << "\n" << text;
    }
}

// Every received command, value written or published, and definition or mapping stored is told
// at DEBUG.
TEST(NetworkCommands, ReceivedCommandsAndTrafficAreDebug)
{
    unsigned port = next_port();
    AgentProcess agent("cmd", port, true);
    Supervisor boss(port);
    const std::string &uuid = agent.uuid;
    const std::string fake = "0123456789ABCDEF0123456789ABCDEF";
    const std::string definition =
        R"({"definition": {"name": "fake", "outputs": [{"name": "o", "type": "INTEGER"}]}})";
    boss.send({"EXTERNAL_DEFINITION#", definition, fake, "fake"});
    boss.send({"EXTERNAL_DEFINITION#", definition, fake, "fake"}); // re-sent
    boss.send({"EXTERNAL_MAPPING#", R"({"mappings": []})", fake});
    boss.send({"EXTERNAL_MAPPING#", R"({"mappings": []})", fake});
    boss.send({"EXTERNAL_MAPPING#", "", fake});
    boss.send({"MAP", "in", "fake", "o", uuid});
    boss.send({"SET_INPUT", "in", "5", uuid});
    boss.send({"SET_OUTPUT", "out", "6", uuid});
    boss.send({"MUTE", "out", uuid});
    boss.send({"SET_OUTPUT", "out", "7", uuid});
    boss.send({"UNMAP", "in", "fake", "o", uuid});
    boss.send({"CLEAR_MAPPING", uuid});
    boss.send({"STOP_AGENT", uuid});
    EXPECT_FALSE(agent.wait_for("^ACTIVE 0").empty());
    boss.send({"START_AGENT", "cmd"});
    EXPECT_FALSE(agent.wait_for("^ACTIVE 1").empty());
    boss.send({"STOP_PEER"});
    EXPECT_FALSE(agent.wait_for("LOOP_STOPPED|stopped", 5000ms).empty()) << agent.dump();
    const std::string from = "from supervisor \\(";
    struct Line {
        const char *level;
        std::string text;
    };
    for (const Line &l : {Line{"DEBUG", "s_received;received MAP command " + from},
                          Line{"DEBUG", "s_received;received UNMAP command " + from},
                          Line{"DEBUG", "s_received;received CLEAR_MAPPING command " + from},
                          Line{"DEBUG", "s_stop_agent;received 'STOP_AGENT " + uuid + "' command " + from},
                          Line{"DEBUG", "s_start_agent;received 'START_AGENT cmd' command " + from},
                          Line{"DEBUG", "[a-z_]+;received STOP_PEER command " + from},
                          Line{"DEBUG", "s_received;received SET_INPUT command " + from},
                          Line{"DEBUG", "model_write;set input in to int 5$"},
                          Line{"DEBUG", "model_write;set output out to int 6$"},
                          Line{"DEBUG", "[a-z_]+;cmd\\(" + uuid + "\\) publishes out int$"},
                          Line{"DEBUG", "[a-z_]+;Should publish output out but it has been muted$"},
                          Line{"DEBUG", "network_handle_definition;Definition already exists for remote agent " + fake},
                          Line{"DEBUG", "network_handle_definition;store definition for remote agent fake\\(" + fake},
                          Line{"DEBUG", "network_handle_mapping;mapping already exists for agent fake\\(" + fake},
                          Line{"DEBUG", "network_handle_mapping;store mapping for agent fake\\(" + fake},
                          Line{"DEBUG", "network_handle_mapping;received mapping from agent fake\\(" + fake + "\\) is empty"}}) {
        SCOPED_TRACE(l.text);
        EXPECT_FALSE(agent.wait_for(std::string("^[^;]+;") + l.level + ";" + l.text, 3000ms).empty())
            << agent.dump();
    }
}

// A path granted to a peer is checked again when the file is opened: a link planted in its place
// (or in place of a folder on its way) afterwards is not followed by the saves nor by the log
// file's reopening, and a FIFO is neither written nor waited for. Each refusal says what was wrong.
TEST(NetworkCommands, PathsAreCheckedAgainWhenTheFileIsOpened)
{
    unsigned port = next_port();
    AgentProcess agent("cmd", port);
    Supervisor boss(port);
    const std::string &uuid = agent.uuid;
    const std::string defs = agent.folder + "/defs/", maps = agent.folder + "/maps/",
                      logs = agent.folder + "/logs/";
    std::string outside = agent.folder + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside + "/kept.json") << "keep";
    fs::create_directories(defs + "sub");
    mkfifo((defs + "fifo.json").c_str(), 0600);
    boss.send({"SET_DEFINITION_PATH", "fifo.json", uuid});
    boss.send({"SET_DEFINITION_PATH", "sub/deep.json", uuid});
    boss.send({"SET_MAPPING_PATH", "later.json", uuid});
    boss.send({"SET_LOG_PATH", "later.log"});
    std::string state = settled(boss, agent);
    ASSERT_NE(state.find("defpath=" + defs + "sub/deep.json "), std::string::npos) << state;
    ASSERT_NE(state.find("mappath=" + maps + "later.json "), std::string::npos) << state;
    ASSERT_NE(state.find("logpath=" + logs + "later.log "), std::string::npos) << state;

    // Links planted once the paths were granted.
    fs::remove_all(defs + "sub");
    fs::create_directory_symlink(outside, defs + "sub");
    fs::create_symlink(outside + "/kept.json", maps + "later.json");
    fs::remove(logs + "later.log");
    fs::create_symlink(outside + "/victim.log", logs + "later.log");
    boss.send({"SAVE_DEFINITION_TO_PATH", uuid});
    boss.send({"SAVE_MAPPING_TO_PATH", uuid});
    boss.send({"ENABLE_LOG_FILE"}); // a line for the log file, which is reopened
    settled(boss, agent);
    EXPECT_FALSE(fs::exists(outside + "/deep.json"));
    EXPECT_FALSE(fs::exists(outside + "/victim.log"));
    std::string kept;
    std::ifstream(outside + "/kept.json") >> kept;
    EXPECT_EQ(kept, "keep");

    // A FIFO planted at a granted path is not opened: the agent goes on answering.
    fs::remove(maps + "later.json");
    mkfifo((maps + "later.json").c_str(), 0600);
    boss.send({"SAVE_MAPPING_TO_PATH", uuid});
    settled(boss, agent);
    EXPECT_TRUE(agent.alive());

    // The saves that failed say so, and the paths that were refused say why: the log goes to a
    // file the test reads.
    boss.send({"SET_LOG_PATH", "readable.log"});
    boss.send({"SET_DEFINITION_PATH", "fifo.json", uuid});
    boss.send({"SAVE_DEFINITION_TO_PATH", uuid});
    boss.send({"SAVE_MAPPING_TO_PATH", uuid});
    settled(boss, agent);
    std::string log = read_file(logs + "readable.log");
    for (const std::string &message :
         {std::string("path 'fifo.json' in SET_DEFINITION_PATH message received from supervisor("),
          std::string(") is a FIFO, not a regular file : rejecting"),
          "Could not open '" + defs + "sub/deep.json' for writing\n",
          "Could not open " + maps + "later.json for writing\n"})
        EXPECT_NE(log.find(message), std::string::npos) << message << "\n" << log;
    EXPECT_EQ(log.find("'fifo.json' in SET_DEFINITION_PATH message received from supervisor(" + boss.peer +
                       ") is outside"),
              std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1)
        << "nothing but the kept file outside";
    fs::remove_all(outside);
}

// Every command with missing frames or frames of the wrong size: the agent keeps running,
// changes nothing and still answers PING.
TEST(NetworkCommands, MalformedCommandsLeaveTheAgentRunning)
{
    unsigned port = next_port();
    AgentProcess agent("cmd", port);
    Supervisor boss(port);
    const std::string &uuid = agent.uuid;
    const std::string before = settled(boss, agent);
    const char *titles[] = {
        "LOAD_THIS_DEFINITION#", "LOAD_THIS_MAPPING#", "GET_CURRENT_OUTPUTS", "CURRENT_OUTPUTS",
        "GET_CURRENT_INPUTS", "GET_CURRENT_ATTRIBUTES", "START_AGENT", "STOP_AGENT",
        "CLEAR_MAPPING", "MUTE_AGENT", "UNMUTE_AGENT", "MUTE", "UNMUTE", "SET_INPUT",
        "SET_OUTPUT", "SET_ATTRIBUTE", "MAP", "UNMAP", "ADD_SPLIT", "REMOVE_SPLIT",
        "SET_DEFINITION_PATH", "SET_MAPPING_PATH", "SAVE_DEFINITION_TO_PATH",
        "SAVE_MAPPING_TO_PATH", "SERVICE", "CALL", "WORKER_HELLO", "WORKER_READY",
        "WORKER_GOODBYE", "SPLITTER_WORK", "PING", "PONG", "RT_SET_TIME ", "STATE"};
    const std::string junk("\x00\xff\x01", 3);
    for (const char *title : titles) {
        boss.send({title});                        // no frames at all
        boss.send({title, junk});                  // one frame of junk
        boss.send({title, "in", junk});            // two
        boss.send({title, junk, junk, junk, junk}); // names that name nothing
    }
    const Frames wrong_sizes[] = {
        {"SET_INPUT", "in", "5", uuid, "abc"},                         // type frame of 3 bytes
        {"SET_INPUT", "in", "5", uuid, std::string(16, '\x07')},      // type frame of 16 bytes
        {"SET_INPUT", std::string(5000, 'n'), "5", uuid},             // name too long
        {"SET_INPUT", "in", "", "x"},                                 // unknown agent
        {"MAP", "", "fake", "o", uuid},                               // empty names
        {"CURRENT_OUTPUTS", uuid, "out", "1", "abc"},                 // not a remote agent
        {"PING", "abc", "payload"},                                   // index of 3 bytes
        {"PING", bytes_of((int64_t)1)},                               // no payload
        {"SERVICE", uuid, uuid, "svc", "", "abc"},                    // unknown service
        {"SPLITTER_WORK", uuid, "in", "1", "abc"},                    // value of 3 bytes
        {"WORKER_READY", uuid, "in", "out", "many"},                  // credit not a number
        {"LOAD_THIS_DEFINITION#", "{not json", uuid},
        {"LOAD_THIS_MAPPING#", "[1, 2", uuid},
        {"SET_LOG_PATH", std::string(9000, 'p')},
    };
    for (const auto &frames : wrong_sizes)
        boss.send(frames);
    EXPECT_TRUE(boss.ping(7));
    EXPECT_TRUE(agent.alive());
    EXPECT_EQ(settled(boss, agent), before);
    EXPECT_FALSE(agent.saw("^(INPUT|OUTPUT|ATTRIBUTE|MUTED|ACTIVE) "));
}

} // namespace
