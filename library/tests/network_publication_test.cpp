// Outputs reaching mapped inputs in another process (TCP and IPC) and in the same process;
// large data and text values arriving whole; unmapping, mute and freeze; malformed
// publications; a service call answered by a reply call.
#include "omb_test_support.h"
#include "peers/peer_process.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string ipc_folder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/ruvidevi-pub-test-XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    return folder;
}

class RemoveIpcFolder : public ::testing::Environment {
public:
    void TearDown() override { std::filesystem::remove_all(ipc_folder()); }
};
::testing::Environment *const s_remove_ipc_folder =
    ::testing::AddGlobalTestEnvironment(new RemoveIpcFolder);

// One publication_peer process on the loopback device.
class Peer : public peer_process::PeerProcess {
public:
    Peer(const std::string &name, unsigned port, bool tcp_only = false)
    {
        // The log's warnings and errors are collected too.
        start(PUBLICATION_PEER_PATH, {name, "lo", std::to_string(port), tcp_only ? "tcp" : "ipc"},
              {{"PUBLICATION_PEER_IPC_DIR", ipc_folder()}}, true);
        EXPECT_FALSE(wait_for("^READY ").empty()) << name << " did not start";
    }
    void send(const std::string &command)
    {
        if (!write_line(command))
            ADD_FAILURE() << "could not send " << command;
    }
    // Sends a command and waits until the peer has run it.
    void run(const std::string &command)
    {
        size_t before = count("^DONE ");
        send(command);
        auto end = std::chrono::steady_clock::now() + 5s;
        while (count("^DONE ") == before && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
    }
    std::string wait_for(const std::string &pattern, std::chrono::milliseconds timeout = 8000ms)
    {
        return find_line(pattern, timeout);
    }
};

// Writes increasing values on the publisher until the receiver's input shows one: discovery,
// definitions and the subscription take a moment. Returns the value seen.
std::string first_delivery(Peer &publisher, Peer &receiver, const std::string &input_line)
{
    for (int i = 1; i <= 80; ++i) {
        publisher.run("write " + std::to_string(i));
        std::string line = receiver.wait_for("^" + input_line + " ", 100ms);
        if (!line.empty())
            return line;
    }
    return "";
}

// A value written on the publisher reaches (or not) the receiver's input within a moment.
bool reaches(Peer &publisher, Peer &receiver, const std::string &input_line, int value,
             std::chrono::milliseconds timeout)
{
    publisher.run("write " + std::to_string(value));
    return !receiver.wait_for("^" + input_line + " " + std::to_string(value) + "$", timeout).empty();
}

class NetworkPublication : public ::testing::TestWithParam<bool> {};

TEST_P(NetworkPublication, OutputReachesMappedInputOfAnotherProcess)
{
    const bool tcp_only = GetParam();
    unsigned port = next_port();
    Peer publisher("pubA", port);
    Peer receiver("subB", port, tcp_only);
    receiver.run("map in pubA out");
    ASSERT_FALSE(first_delivery(publisher, receiver, "INPUT subB in").empty());
    // The receiver subscribed through the expected path.
    EXPECT_EQ(receiver.count("Subscription created for .* \\(ipc\\)$"), tcp_only ? 0u : 1u);
    EXPECT_EQ(receiver.count("Subscription created for .* \\(tcp\\)$"), tcp_only ? 1u : 0u);

    // More values at once than the receiver reads from one peer in a turn of its loop (and fewer
    // than the high-water mark): every one arrives, in order.
    const size_t before = receiver.line_count();
    publisher.run("burst 500");
    EXPECT_FALSE(receiver.wait_for("^INPUT subB in 500$", 8000ms).empty());
    std::vector<std::string> burst;
    const std::vector<std::string> lines = receiver.lines();
    for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].rfind("INPUT subB in ", 0) == 0)
            burst.push_back(lines[i].substr(14));
    ASSERT_EQ(burst.size(), 500u);
    for (size_t i = 0; i < burst.size(); ++i)
        ASSERT_EQ(burst[i], std::to_string(i + 1));

    // Hold-backs: a muted output, a frozen publisher, a frozen receiver.
    struct Case {
        Peer *who;
        const char *hold, *release;
    } cases[] = {{&publisher, "mute", "unmute"},
                 {&publisher, "freeze", "unfreeze"},
                 {&receiver, "freeze", "unfreeze"}};
    int value = 1000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hold);
        c.who->run(c.hold);
        EXPECT_FALSE(reaches(publisher, receiver, "INPUT subB in", ++value, 600ms));
        c.who->run(c.release);
        EXPECT_TRUE(reaches(publisher, receiver, "INPUT subB in", ++value, 3000ms));
    }

    // Malformed publications leave the receiver running and delivering.
    const size_t rejected = receiver.count("rejecting");
    publisher.run("garbage");
    EXPECT_TRUE(reaches(publisher, receiver, "INPUT subB in", 2000, 3000ms));
    EXPECT_GE(receiver.count("rejecting"), rejected + 10) << receiver.dump();
    EXPECT_TRUE(receiver.alive());

    // Unmapped: the value no longer reaches the input.
    receiver.run("unmap in pubA out");
    EXPECT_FALSE(reaches(publisher, receiver, "INPUT subB in", 3000, 600ms));

    // Mapped again: timestamped publications carry the process time to the receiver's write.
    receiver.run("map in pubA out");
    publisher.run("time 123456789");
    EXPECT_TRUE(reaches(publisher, receiver, "INPUT subB in", 2100, 3000ms));
    EXPECT_FALSE(receiver.wait_for("^STAMP subB 123456789$", 1000ms).empty());
    // Synchronous mode: values go out when the time is set.
    publisher.run("sync");
    EXPECT_FALSE(reaches(publisher, receiver, "INPUT subB in", 2200, 600ms));
    publisher.run("time 200");
    EXPECT_FALSE(receiver.wait_for("^INPUT subB in 2200$", 3000ms).empty());
    EXPECT_FALSE(receiver.wait_for("^STAMP subB 200$", 1000ms).empty());
}

INSTANTIATE_TEST_SUITE_P(Transports, NetworkPublication, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Tcp" : "Ipc"; });

// The inputs of one agent that a patterned flow reached: the indices, in the order received, of
// the values that arrived whole and of the size written ("BLOB" lines after `from`).
std::vector<int> received_blobs(Peer &peer, const std::string &agent, const std::string &input,
                                size_t size, size_t from)
{
    std::vector<int> indices;
    const std::vector<std::string> lines = peer.lines();
    const std::string prefix = "BLOB " + agent + " " + input + " ";
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].rfind(prefix, 0) != 0)
            continue;
        int index = 0;
        size_t got = 0;
        char verdict[8] = "";
        if (sscanf(lines[i].c_str() + prefix.size(), "%d %zu %7s", &index, &got, verdict) == 3 &&
            got == size && strcmp(verdict, "ok") == 0)
            indices.push_back(index);
        else
            indices.push_back(-1);
    }
    return indices;
}

TEST_P(NetworkPublication, LargeValuesArriveWholeAndInOrder)
{
    // Values from 1 KiB on leave in the output's own buffer, shared with the sockets until sent,
    // while the writer goes on writing new values, and are kept as received by the inputs they
    // reach, two agents sharing one: each one must arrive as it was written, in the agents of
    // another process and in another agent of the same process.
    const bool tcp_only = GetParam();
    unsigned port = next_port();
    Peer publisher("pubA", port);
    Peer receiver("subB", port, tcp_only);
    receiver.run("second subB2");
    publisher.run("second pubA2");
    for (const char *io : {"blob", "text"}) {
        receiver.run(std::string("map ") + io + " pubA " + io);
        receiver.run(std::string("map2 ") + io + " pubA " + io);
        publisher.run(std::string("map2 ") + io + " pubA " + io);
    }
    receiver.run("map in pubA out");
    ASSERT_FALSE(first_delivery(publisher, receiver, "INPUT subB in").empty());

    const struct {
        const char *kind, *input;
        size_t size;
    } cases[] = {{"data", "blob", 8},     {"data", "blob", 1023}, {"data", "blob", 1024},
                 {"data", "blob", 65536}, {"text", "text", 40},   {"text", "text", 1024},
                 {"text", "text", 20000}};
    const int count = 60; // below the high-water mark: nothing may be dropped
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.size));
        const size_t from_receiver = receiver.line_count(), from_publisher = publisher.line_count();
        publisher.run("blobs " + std::to_string(count) + " " + std::to_string(c.size) + " " +
                      c.kind);
        const std::string last = std::string(c.input) + " " + std::to_string(count) + " " +
                                 std::to_string(c.size) + " ";
        EXPECT_FALSE(receiver.wait_for("^BLOB subB " + last).empty());
        EXPECT_FALSE(receiver.wait_for("^BLOB subB2 " + last).empty());
        EXPECT_FALSE(publisher.wait_for("^BLOB pubA2 " + last).empty());
        std::vector<int> expected(count);
        for (int i = 0; i < count; ++i)
            expected[i] = i + 1;
        EXPECT_EQ(received_blobs(receiver, "subB", c.input, c.size, from_receiver), expected);
        EXPECT_EQ(received_blobs(receiver, "subB2", c.input, c.size, from_receiver), expected);
        EXPECT_EQ(received_blobs(publisher, "pubA2", c.input, c.size, from_publisher), expected);
    }
}

TEST(NetworkPublicationInProcess, OutputReachesAnotherAgentOfTheSameProcess)
{
    Peer process("pubA", next_port());
    process.run("second subA2");
    // Who maps what is learnt again after each change of the mappings.
    EXPECT_FALSE(reaches(process, process, "INPUT subA2 in", 6, 300ms));
    process.run("map2 in pubA out");
    EXPECT_TRUE(reaches(process, process, "INPUT subA2 in", 7, 3000ms));
    process.run("unmap2 in pubA out");
    EXPECT_FALSE(reaches(process, process, "INPUT subA2 in", 70, 300ms));
    process.run("map2 in pubA out");
    EXPECT_TRUE(reaches(process, process, "INPUT subA2 in", 71, 3000ms));
    // The publisher does not map its own output: only the second agent's input moved.
    EXPECT_EQ(process.count("^INPUT pubA "), 0u);
    process.run("mute");
    EXPECT_FALSE(reaches(process, process, "INPUT subA2 in", 8, 500ms));
    process.run("unmute");
    EXPECT_TRUE(reaches(process, process, "INPUT subA2 in", 9, 3000ms));
}

TEST(NetworkPublicationInProcess, WriterBurstDoesNotWaitForTheNetworkThread)
{
    // Far more values than the network thread's pipe holds, written while its handling of each
    // one needs the mutex that the writer holds: every value arrives, in order, and the writer
    // is never stuck.
    Peer process("pubA", next_port());
    process.run("second subA2");
    process.run("map2 in pubA out");
    process.run("burst 20000");
    EXPECT_FALSE(process.wait_for("^INPUT subA2 in 20000$", 20000ms).empty());
    EXPECT_EQ(process.count("^INPUT subA2 in "), 20000u);
}

TEST(NetworkPublicationRequest, NewlyMappedAgentAsksForCurrentOutputs)
{
    unsigned port = next_port();
    Peer publisher("pubA", port);
    Peer receiver("subB", port);
    publisher.run("write 77");
    receiver.run("request");
    receiver.run("map in pubA out");
    // No further write: the value comes with the answer to the outputs request.
    EXPECT_FALSE(receiver.wait_for("^INPUT subB in 77$", 8000ms).empty());
}

// A mapping added while its publisher is known subscribes to the output with the receiver's next
// announcement of its mappings (once a second): the first value arrives after it, not before.
TEST(NetworkPublicationRequest, NewMappingSubscribesWithTheNextAnnouncement)
{
    unsigned port = next_port();
    Peer publisher("pubA", port);
    Peer receiver("subB", port);
    receiver.run("second watch"); // prints the announcements of subB's mappings
    // The publisher known and its socket connected: another of its outputs delivers.
    receiver.run("map text pubA text");
    bool connected = false;
    for (int i = 0; i < 80 && !connected; ++i) {
        publisher.run("blobs 1 16 text");
        connected = !receiver.wait_for("^BLOB subB text ", 100ms).empty();
    }
    ASSERT_TRUE(connected);
    // Just after an announcement (here of a mapping to an absent agent), the output is mapped.
    size_t from = receiver.line_count();
    receiver.send("map in absent out");
    ASSERT_FALSE(receiver.find_line("^MAPPING subB$", 5000ms, &from).empty()) << receiver.dump();
    receiver.run("map in pubA out");
    ASSERT_FALSE(first_delivery(publisher, receiver, "INPUT subB in").empty());
    size_t input_at = from, next_at = from;
    receiver.find_line("^INPUT subB in ", 0ms, &input_at);
    ASSERT_FALSE(receiver.find_line("^MAPPING subB$", 0ms, &next_at).empty()) << receiver.dump();
    EXPECT_LT(next_at, input_at) << receiver.dump();
}

TEST(NetworkPublicationServices, RemoteCallIsAnsweredByAReplyCall)
{
    unsigned port = next_port();
    Peer caller("pubA", port);
    Peer callee("subB", port);
    // The callee becomes known once its definition arrived: call until it is.
    std::string line;
    for (int i = 0; i < 40 && line.empty(); ++i) {
        caller.run("call subB ping 41");
        line = callee.wait_for("^SERVICE subB ping pubA 41$", 200ms);
    }
    ASSERT_FALSE(line.empty());
    EXPECT_FALSE(caller.wait_for("^SERVICE pubA pong subB 42$", 3000ms).empty());
}

} // namespace
