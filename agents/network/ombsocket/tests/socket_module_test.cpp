// The TCP and UDP module on the loopback, in the test's process: raw sockets and socat as the
// outside peers, the agent's IOs read and written directly (the network is not started).
#include "module_support.h"
#include "ombSocket.h"

#include <sched.h>
#include <sys/wait.h>

#include <random>

using namespace ombsocket;
using namespace socket_test;

namespace {

// Members are built in declaration order: the directory must exist before the log file in it, and
// the log before the module, so that lines of the module's creation are not lost. GoogleTest makes
// a new fixture for each test, so a test starts with its own log and its own module.
struct SocketModule : testing::Test {
    TempDir dir;
    LogFile log{dir.file("agent.log")};
    ombSocket_t *module = ombSocket_new();

    // IOs are found by name alone, without a module handle: they are state of the whole process.
    // The module is destroyed first, then the rest of the definition is cleared, so that the next
    // test can use the same names.
    void TearDown() override
    {
        ombSocket_destroy(&module);
        omb_clear_definition();
    }
    // Creates an endpoint and waits for its IOs and its input's observer (logged last).
    bool create(const std::string &name, const std::string &url, bool isServer, bool isText, bool input, bool output)
    {
        // Taken before the call, so that only lines logged from here on count.
        // EachNewModuleSendsItsValues creates the same url 100 times in one log: a search from the
        // start would be satisfied by the line of round 0.
        size_t from = log.lines();
        ombSocket_createSocket(module, name.c_str(), url.c_str(), isServer, isText);
        // The "$" keeps a url from matching a longer one, as port 5000 would match 50001, and
        // escaped() keeps the dots and "*" of the url literal. The log wait must stand first: the
        // checks after it look once and do not wait. A false input or output means "not checked";
        // tests that need an IO to be absent assert that themselves.
        return log.waitFor("INFO;.*socket created at " + escaped(url) + "$", 10s,
                           from)
               && ombSocket_hasSocket(module, name.c_str()) && (!input || omb_input_exists(name.c_str()))
               && (!output || omb_output_exists(name.c_str()));
    }
    std::string url(const char *scheme, const std::string &host, int port)
    {
        return std::string(scheme) + "://" + host + ":" + std::to_string(port);
    }
};

TEST_F(SocketModule, TcpServerTextBothWays)
{
    int port = freePort();
    ASSERT_TRUE(create("tcp", url("tcp", "127.0.0.1", port), true, true, true, true));
    EXPECT_EQ(omb_input_type("tcp"), OMB_STRING_T);
    EXPECT_EQ(omb_output_type("tcp"), OMB_STRING_T);
    EXPECT_TRUE(log.waitFor("INFO;.*;TCP server socket created at tcp://127.0.0.1:" + std::to_string(port)));
    Outputs out("tcp");

    // nothing connected: a value goes nowhere and nothing breaks
    EXPECT_EQ(omb_input_set_string("tcp", "nobody"), OMB_SUCCESS);

    // three connections, each known to the module once its first bytes came through
    std::vector<RawSocket> peers;
    // A TCP connect can succeed while the connection still waits in the kernel's backlog. Text
    // coming out of the endpoint is the proof that the module has accepted it; without that wait,
    // the values sent below could miss a peer.
    for (int i = 0; i < 3; ++i) {
        peers.push_back(RawSocket::tcpConnectWhenReady("127.0.0.1", port));
        ASSERT_TRUE(peers.back().valid());
        ASSERT_TRUE(peers.back().sendAll("hello" + std::to_string(i)));
        // The text is searched in the joined output because TCP keeps no message borders: "hello0"
        // may arrive in more than one piece.
        ASSERT_TRUE(waitFor([&] { return out.joined().find("hello" + std::to_string(i)) != std::string::npos; }));
    }

    // one value, sent once on each connection, without its terminating zero; an empty text
    // sends nothing and leaves the connections open
    omb_input_set_string("tcp", "to all");
    omb_input_set_string("tcp", "");
    omb_input_set_string("tcp", " and more");
    // The three values make 6 + 0 + 9 = 15 characters. A terminating zero or a second copy of a
    // value would shift the text and break the comparison.
    for (RawSocket &peer : peers)
        EXPECT_EQ(peer.receive(15), "to all and more");

    // zero bytes in what a peer sends separate texts; a leading zero is no connection event
    size_t before = out.count();
    // The length must be given, since a string built from the literal alone would end at its first
    // zero. The 9 bytes are 1 + 3 + 1 + 3 + 1: a leading zero, "abc", a zero, "def" and a last
    // zero.
    ASSERT_TRUE(peers[0].sendAll(std::string("\0abc\0def\0", 9)));
    ASSERT_TRUE(waitFor([&] { return out.joined().find("abcdef") != std::string::npos; }));
    std::vector<std::string> values = out.values();
    // Skips the values recorded before the send, the greetings of the three peers. What remains
    // must be exactly two texts: no empty one for the leading zero, none after the last.
    EXPECT_EQ(std::vector<std::string>(values.begin() + (long)before, values.end()),
              (std::vector<std::string>{"abc", "def"}));
    // The zeros must not have cost the peer its connection: it still gets what is written to the
    // input.
    omb_input_set_string("tcp", "still there");
    EXPECT_EQ(peers[0].receive(11), "still there");
}

TEST_F(SocketModule, TcpServerDataKeepsEveryByteOfAHugeStream)
{
    int port = freePort();
    ASSERT_TRUE(create("bytes", url("tcp", "127.0.0.1", port), true, false, true, true));
    EXPECT_EQ(omb_output_type("bytes"), OMB_DATA_T);
    Outputs out("bytes");
    RawSocket peer = RawSocket::tcpConnectWhenReady("127.0.0.1", port);
    ASSERT_TRUE(peer.valid());

    // 100 MB in one stream: every byte reaches the output, in order
    const size_t total = 100u << 20;
    // The fixed seed makes the same byte sequence in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string block(1 << 20, '\0');
    uint64_t sentSum = 0;
    // The thread writes sentSum and the test reads it only after join(), so no lock is needed. If
    // a send fails the thread stops early, and the byte count below then never reaches the total.
    std::thread writer([&] {
        // 100 blocks of 1 MiB each, 104857600 bytes in all. The block is refilled each time, so a
        // lost or repeated block changes the sum.
        for (size_t sent = 0; sent < total; sent += block.size()) {
            for (char &c : block)
                c = (char)random();
            // The sum depends on the order: bytes 1, 2 give 33 while 2, 1 give 63. It wraps modulo
            // 2^64 in the same way on both sides, and it runs on across blocks, so it doesn't
            // matter how the stream is cut into values on arrival.
            for (unsigned char c : block)
                sentSum = sentSum * 31 + c;
            if (!peer.sendAll(block))
                return;
        }
    });
    writer.join();
    // The wait ends at "at least total"; the equality below then catches bytes that are too many.
    ASSERT_TRUE(waitFor([&] { return out.bytes() >= total; }, 120s)) << out.bytes();
    uint64_t receivedSum = 0;
    for (const std::string &value : out.values())
        for (unsigned char c : value)
            receivedSum = receivedSum * 31 + c;
    EXPECT_EQ(out.bytes(), total);
    EXPECT_EQ(receivedSum, sentSum);

    // data values leave as they are, zero bytes included
    std::string bytes("\0\1\2\0", 4);
    // The size goes along with the pointer because the value begins with a zero byte: no
    // terminator could mark its end.
    omb_input_set_data("bytes", bytes.data(), bytes.size());
    EXPECT_EQ(peer.receive(4), bytes);
}

TEST_F(SocketModule, TcpClientWithSocatServer)
{
    int port = freePort();
    const std::string endpoint = url("tcp", "127.0.0.1", port);
    // the client exists before its server listens: it connects when the server comes
    ASSERT_TRUE(create("cli", endpoint, false, true, true, true));
    EXPECT_TRUE(log.waitFor("TCP client socket created at " + endpoint));
    Outputs out("cli");

    // The second round starts a new server for the same endpoint, which is not created again: the
    // client has to notice the loss and connect anew by itself.
    for (int round = 0; round < 2; ++round) {
        AgentProcess server;
        // The doubled "-d" makes socat print its notices, among them the "accepting connection"
        // line awaited below. With reuseaddr the second round can listen on the port while
        // connections of the first still linger in the kernel.
        server.start(kSocat, {"-d", "-d", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr", "STDIO"});
        ASSERT_NE(server.findLine("accepting connection from", 15s), "") << server.dump();
        std::string greeting = "from server " + std::to_string(round);
        server.writeLine(greeting);
        // The greeting is compared with its line end, since the text endpoint passes the newline
        // on like any other character.
        ASSERT_TRUE(waitFor([&] { return out.joined().find(greeting + "\n") != std::string::npos; })) << out.joined();
        // The newline ends the line in socat's output, so that the pattern below can match it from
        // "^" to "$".
        omb_input_set_string("cli", ("to server " + std::to_string(round) + "\n").c_str());
        EXPECT_NE(server.findLine("^to server " + std::to_string(round) + "$"), "") << server.dump();
        // Counted before the server stops, so that round 1 can't be satisfied by the loss logged
        // in round 0.
        size_t linesBefore = log.lines();
        server.stop();
        EXPECT_TRUE(log.waitFor("ERROR;.*;client cli lost connection to server " + endpoint, 10s, linesBefore));
    }
}

TEST_F(SocketModule, UdpListenerWithSocatAndRawSenders)
{
    int port = freePort(SOCK_DGRAM);
    ASSERT_TRUE(create("udp", url("udp", "127.0.0.1", port), true, true, false, true));
    EXPECT_FALSE(omb_input_exists("udp")); // a listener has no input
    EXPECT_TRUE(log.waitFor("UDP listener socket created at udp://127.0.0.1:" + std::to_string(port)));
    Outputs out("udp");

    // "-u" makes socat copy one way only, from the program to the socket. echo ends its text with
    // a newline, which is therefore part of the expected value.
    RunResult sent = runProgram(kSocat, {"-u", "EXEC:echo from-socat", "UDP-SENDTO:127.0.0.1:" + std::to_string(port)});
    EXPECT_EQ(sent.status, 0) << sent.err;
    ASSERT_TRUE(out.waitCount(1));
    EXPECT_EQ(out.values()[0], "from-socat\n");

    RawSocket sender = RawSocket::udp();
    // The three datagrams give 0 + 1 + 2 values: nothing for the empty one, "ab" without its zero,
    // then "cd" and "ef". With the value from socat that makes the 4 awaited below.
    for (const std::string &datagram : {std::string(""), std::string("ab\0", 3), std::string("\0cd\0ef", 6)})
        ASSERT_TRUE(sender.sendTo(datagram, "127.0.0.1", port));
    ASSERT_TRUE(out.waitCount(4));
    // Gives a surplus value, such as an empty text, time to show up before the whole list is
    // compared.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(out.values(), (std::vector<std::string>{"from-socat\n", "ab", "cd", "ef"}));
}

TEST_F(SocketModule, UdpDataListenerTakesTheLargestDatagramWhole)
{
    int port = freePort(SOCK_DGRAM);
    ASSERT_TRUE(create("udpdata", url("udp", "127.0.0.1", port), true, false, false, true));
    EXPECT_EQ(omb_output_type("udpdata"), OMB_DATA_T);
    Outputs out("udpdata");
    RawSocket sender = RawSocket::udp();
    // 65535 bytes is the limit of an IPv4 packet; 20 for the IP header and 8 for the UDP header
    // leave 65507.
    std::string largest(65507, '\0'); // the largest IPv4 datagram
    // As 13 is odd, each run of 256 bytes holds each byte value once. Zeros are thus spread over
    // the whole datagram, and a listener that cut data at zeros would be found out.
    for (size_t i = 0; i < largest.size(); ++i)
        largest[i] = (char)(i * 13);
    ASSERT_TRUE(sender.sendTo("", "127.0.0.1", port)); // an empty datagram writes nothing
    ASSERT_TRUE(sender.sendTo(largest, "127.0.0.1", port));
    ASSERT_TRUE(out.waitCount(1));
    std::this_thread::sleep_for(200ms);
    // One value for two datagrams: the empty one gave none and the large one came in a single
    // piece. This is an ASSERT because the next line reads the first value.
    ASSERT_EQ(out.count(), 1u);
    EXPECT_EQ(out.values()[0], largest);
}

TEST_F(SocketModule, UdpSenders)
{
    // Port 0 lets the system choose a free port. The receiver is bound before the senders exist,
    // so no datagram can be sent to a port without a socket.
    RawSocket receiver = RawSocket::udp("127.0.0.1", 0);
    int port = receiver.localPort();
    ASSERT_TRUE(create("say", url("udp", "127.0.0.1", port), false, true, true, false));
    ASSERT_TRUE(create("raw", url("udp", "localhost", port), false, false, true, false)); // a name, resolved
    EXPECT_FALSE(omb_output_exists("say")); // a sender has no output
    EXPECT_TRUE(log.waitFor("UDP sender socket created at udp://127.0.0.1:" + std::to_string(port)));

    // a text leaves with its terminating zero, data as it is
    omb_input_set_string("say", "hi");
    // The expected string is built with length 3 to hold the zero. This differs from TCP text
    // endpoints, which leave the terminating zero out.
    EXPECT_EQ(receiver.datagram(), std::string("hi\0", 3));
    std::string bytes("\x01\0\x02", 3);
    omb_input_set_data("raw", bytes.data(), bytes.size());
    EXPECT_EQ(receiver.datagram(), bytes);

    // socat as the outside receiver
    int socatPort = freePort(SOCK_DGRAM);
    AgentProcess listener;
    listener.start(kSocat, {"-u", "UDP-RECV:" + std::to_string(socatPort) + ",bind=127.0.0.1", "STDOUT"});
    // UDP doesn't tell a sender that nobody listens, so a datagram sent before socat has bound its
    // port would be lost. The port is taken as ready once it can no longer be bound here.
    ASSERT_TRUE(canBind("127.0.0.1", socatPort, SOCK_DGRAM) == false || waitFor([&] {
        return !canBind("127.0.0.1", socatPort, SOCK_DGRAM);
    }));
    ASSERT_TRUE(create("tosocat", url("udp", "127.0.0.1", socatPort), false, false, true, false));
    // 9 is the 8 characters of "to socat" and the newline: the literal's terminating zero is not
    // sent.
    omb_input_set_data("tosocat", (void *)"to socat\n", 9);
    EXPECT_NE(listener.findLine("^to socat$"), "") << listener.dump();
}

TEST_F(SocketModule, ListenersBindOnlyTheAddressGiven)
{
    // The type serves twice: it selects the kind of port to probe, and it tells whether create()
    // must find an input, as TCP servers have one and UDP listeners don't.
    struct Case {
        const char *scheme;
        const char *host;
        int type;
        bool wildcard;
    } cases[] = {
        {"tcp", "127.0.0.1", SOCK_STREAM, false},
        {"tcp", "*", SOCK_STREAM, true},
        {"udp", "127.0.0.1", SOCK_DGRAM, false},
        {"udp", "*", SOCK_DGRAM, true},
    };
    int index = 0;
    for (const Case &c : cases) {
        int port = freePort(c.type);
        // Endpoints of earlier cases stay open until TearDown, so each case needs a name of its
        // own.
        std::string name = std::string("bound") + std::to_string(index++);
        ASSERT_TRUE(create(name, url(c.scheme, c.host, port), true, true, c.type == SOCK_STREAM, true));
        // another address of the loopback on the same port is free unless the wildcard was asked
        EXPECT_EQ(canBind("127.0.0.2", port, c.type), !c.wildcard) << c.scheme << "://" << c.host;
        // The address asked for must be taken in all four cases. Without this check, an endpoint
        // that bound nothing at all would pass the line above.
        EXPECT_FALSE(canBind("127.0.0.1", port, c.type)) << c.scheme << "://" << c.host;
    }
}

TEST_F(SocketModule, CreationFailuresLeaveNothingBehind)
{
    // Both holders stay bound until the test ends, so the two busy ports can't become free while
    // the cases run.
    int busyTcp = freePort();
    RawSocket tcpHolder = RawSocket::tcpListen("127.0.0.1", busyTcp);
    RawSocket udpHolder = RawSocket::udp("127.0.0.1", 0);
    int busyUdp = udpHolder.localPort();
    // The errors are messages expected in addition to the general "could not create socket" line.
    // An empty list means that only the general line is checked.
    struct Case {
        std::string url;
        bool isServer;
        std::vector<std::string> errors;
    } cases[] = {
        {"udp://239.1.2.300:5000", true, {"ipv4 address 239.1.2.300 seems invalid"}},
        {"udp://1.2.3.999:5000", false, {"ipv4 address 1.2.3.999 seems invalid"}},
        {"udp://127.0.0.1", true, {}},
        {"udp://127.0.0.1:port", true, {}},
        {"udp://127.0.0.1:" + std::to_string(busyUdp), true,
         {"socket bind failed on 127.0.0.1:" + std::to_string(busyUdp)}},
        {"tcp://127.0.0.1:" + std::to_string(busyTcp), true, {}},
        {"tcp://not an endpoint", false, {}},
        {"sctp://127.0.0.1:5000", true, {}},
    };
    int index = 0;
    for (const Case &c : cases) {
        std::string name = "failed" + std::to_string(index++);
        size_t from = log.lines();
        // Called directly, since create() waits for the line of a success.
        ombSocket_createSocket(module, name.c_str(), c.url.c_str(), c.isServer, true);
        EXPECT_TRUE(log.waitFor("ERROR;.*;could not create socket at " + escaped(c.url),
                                10s, from))
            << c.url;
        // The counts are taken once, without waiting. That works because the general line just
        // awaited comes after the specific ones; each of those must appear exactly once.
        for (const std::string &error : c.errors)
            EXPECT_EQ(log.count("ERROR;.*;" + escaped(error), from), 1u)
                << c.url;
        EXPECT_FALSE(ombSocket_hasSocket(module, name.c_str())) << c.url;
        EXPECT_FALSE(omb_input_exists(name.c_str())) << c.url;
        EXPECT_FALSE(omb_output_exists(name.c_str())) << c.url;
    }

    // names: empty, or one the module holds
    size_t from = log.lines();
    // No wait follows: the count below relies on the error being logged before the call returns.
    // The same goes for the repeated name.
    ombSocket_createSocket(module, "", "udp://127.0.0.1:5000", false, true);
    EXPECT_EQ(log.count("ERROR;.*;name cannot be empty", from), 1u);
    RawSocket receiver = RawSocket::udp("127.0.0.1", 0);
    ASSERT_TRUE(create("twice", url("udp", "127.0.0.1", receiver.localPort()), false, true, true, false));
    // The url is of another kind and was not used before, so the name alone must cause the
    // refusal.
    ombSocket_createSocket(module, "twice", "tcp://127.0.0.1:1", false, true);
    EXPECT_EQ(log.count("ERROR;.*;socket with name twice already exists, command will be ignored", from), 1u);
}

TEST_F(SocketModule, RemovingClosesAndRemovesTheIosOfTheKind)
{
    int tcpPort = freePort(), udpPort = freePort(SOCK_DGRAM);
    RawSocket receiver = RawSocket::udp("127.0.0.1", 0);
    // One endpoint of each kind: "t" has both IOs, "l" only an output and "s" only an input.
    // Removal has to cope with each of these and take away 2 + 1 + 1 IOs.
    ASSERT_TRUE(create("t", url("tcp", "127.0.0.1", tcpPort), true, true, true, true));
    ASSERT_TRUE(create("l", url("udp", "127.0.0.1", udpPort), true, true, false, true));
    ASSERT_TRUE(create("s", url("udp", "127.0.0.1", receiver.localPort()), false, true, true, false));
    RawSocket peer = RawSocket::tcpConnectWhenReady("127.0.0.1", tcpPort);
    ASSERT_TRUE(peer.valid());

    ombSocket_removeSocket(module, "t");
    ombSocket_removeSocket(module, "l");
    ombSocket_removeSocket(module, "s");
    // A name the module doesn't hold must do no harm to the removals before it.
    ombSocket_removeSocket(module, "unknown");
    // The removals are awaited, not assumed done when the calls return.
    ASSERT_TRUE(waitFor([&] {
        return !ombSocket_hasSocket(module, "t") && !ombSocket_hasSocket(module, "l")
               && !ombSocket_hasSocket(module, "s");
    }));
    // Counts the IOs of the whole process, so one left behind under another name would show as
    // well.
    EXPECT_EQ(omb_input_count() + omb_output_count(), 0u);
    EXPECT_EQ(peer.receive(1, 5s), ""); // the connection was closed
    EXPECT_TRUE(canBind("127.0.0.1", udpPort, SOCK_DGRAM));
    // the name is free again
    ASSERT_TRUE(create("t", url("udp", "127.0.0.1", receiver.localPort()), false, true, true, false));
}

// Multicast runs in a child process inside a network namespace of its own, made before any
// thread exists: joining a group then concerns the loopback device of that namespace only.
TEST(SocketModuleMulticast, ListenerTakesItsGroupOnly)
{
    if (!canMakeNetworks())
        GTEST_SKIP() << "needs root to make a network namespace";
    // In this style GoogleTest runs the test program anew for the child, so no thread of an
    // earlier test is in it. The child reports by its exit code: 2 for the network setup, 3 and 4
    // for creating the two endpoints, 5 to 7 for the values, 0 for success.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (unshare(CLONE_NEWNET) != 0
                || system("ip link set lo up && ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo") != 0)
                _exit(2);
            ombSocket_t *module = ombSocket_new();
            auto ready = [&](const char *name, bool input) {
                // The child has no log file to wait on, so readiness is polled through the
                // socket's name and the one IO its kind has: an input for the sender, an output
                // for the listener.
                return waitFor([&] {
                    return ombSocket_hasSocket(module, name) && (input ? omb_input_exists(name) : omb_output_exists(name));
                });
            };
            int port = freePort(SOCK_DGRAM);
            const std::string group = "udp://239.1.2.3:" + std::to_string(port);
            ombSocket_createSocket(module, "group", group.c_str(), true, false);
            SocketKind kind;
            if (!ready("group", false) || !ombSocket_hasSocket(module, "group", &kind)
                || kind != SOCKET_UDP_MULTICAST_LISTENER)
                _exit(3);
            // the same url without isServer makes a sender to the group
            ombSocket_createSocket(module, "togroup", group.c_str(), false, false);
            if (!ready("togroup", true))
                _exit(4);
            Outputs out("group");
            omb_input_set_data("togroup", (void *)"m1", 2);
            if (!out.waitCount(1) || out.values()[0] != "m1")
                _exit(5);
            // a datagram to the port on an address of the machine is not the group's
            RawSocket::udp().sendTo("unicast", "127.0.0.1", port);
            omb_input_set_data("togroup", (void *)"m2", 2);
            if (!out.waitCount(2))
                _exit(6);
            std::this_thread::sleep_for(300ms);
            _exit(out.values() == std::vector<std::string>{"m1", "m2"} ? 0 : 7);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

// Modules made one after another (a new one often at the address of the one just destroyed) each
// hand their values to their own worker thread.
TEST_F(SocketModule, EachNewModuleSendsItsValues)
{
    // The receiver outlives all the modules, so one port and one url serve each round.
    RawSocket receiver = RawSocket::udp("127.0.0.1", 0);
    const std::string target = url("udp", "127.0.0.1", receiver.localPort());
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        // Same order as in TearDown, which later does this for the module of the last round. Round
        // 0 replaces the module made by the fixture.
        ombSocket_destroy(&module);
        omb_clear_definition();
        module = ombSocket_new();
        ASSERT_TRUE(create("say", target, false, true, true, false));
        const std::string text = "round " + std::to_string(round);
        omb_input_set_string("say", text.c_str());
        // The round number makes each text different, so a datagram left from an earlier round
        // can't pass for this one. Round 7 expects the 7 characters of "round 7" and the
        // terminating zero.
        EXPECT_EQ(receiver.datagram(), text + '\0');
    }
}
