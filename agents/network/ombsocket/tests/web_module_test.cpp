// The WebSocket module on the loopback, in the test's process: python3-websockets peers (servers
// and clients, plain and with TLS), the agent's IOs read and written directly.
#include "module_support.h"
#include "ombWeb.h"
#include "util.h"

using namespace ombsocket;
using namespace socket_test;

namespace {

// Repeats the alphabet: 28 characters give "a" to "z", then "ab". It must stay the same text as
// the peer makes for "sendsize", with which it is compared. It holds no zero byte, so it can be
// passed whole as a C string.
std::string pattern(size_t count)
{
    std::string text(count, 'a');
    for (size_t i = 0; i < count; ++i)
        text[i] = (char)('a' + i % 26);
    return text;
}

// A python3-websockets peer.
struct WsPeer {
    // The peer is a process of its own: commands go to it as lines, and its reports (LISTENING,
    // CONNECTED, RECV, DISCONNECTED) are read back as lines.
    AgentProcess process;
    // With port 0 the peer chooses a port, which listeningPort() then tells. A certificate makes
    // it a TLS server; the key must be given along with it.
    void serve(int port = 0, const std::string &cert = "", const std::string &key = "")
    {
        std::vector<std::string> args{kWsPeer, "serve", "127.0.0.1", std::to_string(port)};
        if (!cert.empty())
            args.insert(args.end(), {cert, key});
        process.start(kPython, args);
    }
    int listeningPort() { return reportedNumber(process, "LISTENING"); }
    void connect(const std::string &url, const std::string &cafile = "")
    {
        std::vector<std::string> args{kWsPeer, "connect", url};
        // Without this argument the peer has no authority file, which a self-signed server needs
        // the client to have.
        if (!cafile.empty())
            args.push_back(cafile);
        process.start(kPython, args);
    }
    void command(const std::string &line) { process.writeLine(line); }
    // The next "RECV" line from index *at on.
    std::string received(size_t *at, std::chrono::milliseconds timeout = 10s)
    {
        // The index moves on past the line found, so repeated calls with the same variable give
        // the messages in the order of arrival. A test starts it at 0 for each peer.
        return process.findLine("^RECV ", timeout, at);
    }
};

// The line the peer prints for a short text: its length, then its bytes in hex. "v0" gives "RECV
// text 2 7630".
std::string recvLine(const std::string &text) { return "RECV text " + std::to_string(text.size()) + " " + hex(text); }

struct WebModule : testing::Test {
    TempDir dir;
    LogFile log{dir.file("agent.log")};
    std::string cert, key;
    ombWeb_t *module = nullptr;

    // No certificate and no key: enough for ws urls, while a wss server can't be made with this
    // module. The TLS test replaces it.
    void SetUp() override { module = ombWeb_new("", ""); }
    void TearDown() override
    {
        ombWeb_destroy(&module);
        omb_clear_definition();
    }
    // Creates an endpoint and waits for its IOs and its input's observer (logged last).
    bool create(const std::string &name, const std::string &url, bool isServer, bool isText)
    {
        // Lines logged before this call don't count, so a url that was used and removed earlier in
        // the test can be awaited again.
        size_t from = log.lines();
        ombWeb_createWebSocket(module, name.c_str(), url.c_str(), isServer, isText);
        // Servers and clients, text and data, have both an input and an output here, so both are
        // required. The log wait comes first because the checks after it look only once.
        return log.waitFor("INFO;.*websocket created at " + escaped(url) + "$",
                           10s, from)
               && ombWeb_hasWebSocket(module, name.c_str()) && omb_input_exists(name.c_str())
               && omb_output_exists(name.c_str());
    }
    int peers(const std::string &name)
    {
        // Starts at -1 so that a call that writes no count can't be taken for an endpoint without
        // peers.
        int n = -1;
        ombWeb_hasWebSocket(module, name.c_str(), &n);
        return n;
    }
    // A self-signed certificate for localhost and 127.0.0.1.
    void makeCertificate()
    {
        // Fills cert and key, which are empty until then. The files lie in the test's own
        // directory.
        cert = dir.file("cert.pem");
        key = dir.file("key.pem");
        // "-nodes" leaves the key unencrypted, so that nothing asks for a pass phrase. The
        // alternative names matter because TLS clients check the host of the url against them.
        RunResult made = runProgram("/usr/bin/openssl",
                                    {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                                     "-days", "2", "-subj", "/CN=localhost", "-addext",
                                     "subjectAltName=DNS:localhost,IP:127.0.0.1"});
        ASSERT_EQ(made.status, 0) << made.err;
    }
};

TEST_F(WebModule, ServerWithThreePeers)
{
    int port = freePort();
    const std::string url = "ws://127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(create("ws", url, true, true));
    EXPECT_EQ(omb_input_type("ws"), OMB_STRING_T);
    EXPECT_TRUE(log.waitFor("INFO;.*;server websocket created at " + url));
    Outputs out("ws");

    // no peer: nothing is sent and nothing is logged
    size_t from = log.lines();
    omb_input_set_string("ws", "nobody");
    // An absence can't be waited for: the pause gives a wrongly logged line time to appear before
    // the count.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(log.count("Send input", from), 0u);

    WsPeer clients[3];
    for (WsPeer &client : clients) {
        client.connect(url);
        // CONNECTED tells only that the client's end is up. The count of peers awaited below tells
        // that the module knows all three, without which the first values could miss one.
        ASSERT_NE(client.process.findLine("^CONNECTED"), "") << client.process.dump();
    }
    ASSERT_TRUE(waitFor([&] { return peers("ws") == 3; }));

    // each value once on each connection, in the order written
    for (int i = 0; i < 20; ++i)
        omb_input_set_string("ws", ("v" + std::to_string(i)).c_str());
    // Each client is read from its own start: all 20 values must be there, in order and without a
    // repeat, as the n-th line is compared with the n-th value.
    for (WsPeer &client : clients) {
        size_t at = 0;
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(client.received(&at), recvLine("v" + std::to_string(i))) << client.process.dump();
    }
    // One line per value, not per connection: 20 values to 3 peers give 20 lines.
    EXPECT_GE(log.count("INFO;.*;Send input ws value on 3 client websockets"), 20u);

    // messages from the peers: whole, also when sent in fragments or large
    clients[0].command("send " + hex("hello"));
    // One message in three fragments; it must come out as the single value "fragmented".
    clients[1].command("sendfrag " + hex("frag") + " " + hex("ment") + " " + hex("ed"));
    ASSERT_TRUE(out.waitCount(2));
    std::vector<std::string> values = out.values();
    // The two messages came on different connections, so their order is not fixed; sorting makes
    // the comparison independent of it.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"fragmented", "hello"}));
    // Sent only after the first two values are in, so the large message is sure to be the third
    // value.
    clients[2].command("sendsize 3000000");
    ASSERT_TRUE(out.waitCount(3, 30s));
    EXPECT_EQ(out.values()[2], pattern(3000000));
    EXPECT_TRUE(log.waitFor("INFO;.*;\\[LWS_PROTOCOL\\] Receive message on ws server ws\\(" + url + "\\)"));

    // a large value leaves whole
    std::string large = pattern(2000000);
    omb_input_set_string("ws", large.c_str());
    size_t at = 0;
    // For a text this large the peer prints a digest in place of the hex bytes. The line is
    // matched up to the digest, so the check is on the length: one message of 2000000 characters.
    EXPECT_NE(clients[0].process.findLine("^RECV text 2000000 sha256:", 30s, &at), "");

    // a peer that leaves is forgotten; the others stay
    clients[0].command("exit");
    // The module has to notice the closed connection by itself; the count goes from 3 to 2.
    ASSERT_TRUE(waitFor([&] { return peers("ws") == 2; }));
    EXPECT_TRUE(log.waitFor("INFO;.*;\\[LWS_PROTOCOL\\] Connection closed on ws server ws\\("));
}

TEST_F(WebModule, DataEndpointsCarryBase64)
{
    int port = freePort();
    const std::string url = "ws://127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(create("wsdata", url, true, false));
    EXPECT_EQ(omb_output_type("wsdata"), OMB_DATA_T);
    Outputs out("wsdata");
    WsPeer client;
    client.connect(url);
    ASSERT_NE(client.process.findLine("^CONNECTED"), "");
    // The value below is sent once, to the peers known at that time, so the connection must be
    // known first.
    ASSERT_TRUE(waitFor([&] { return peers("wsdata") == 1; }));

    std::string bytes("\0\1\2\xff", 4);
    omb_input_set_data("wsdata", bytes.data(), bytes.size());
    size_t at = 0;
    // The peer gets text: 00 01 02 becomes "AAEC" and ff becomes "/w==", so the message is
    // "AAEC/w==".
    EXPECT_EQ(client.received(&at), recvLine(base64Encode(bytes.data(), bytes.size())));

    // text that is not Base64 is reported and dropped; the endpoint goes on
    client.command("send " + hex("AAEC"));
    // 11 characters, the number in the error expected below. The space and the "!" are outside the
    // Base64 alphabet.
    client.command("send " + hex("not base64!"));
    client.command("send " + hex("/w=="));
    // The three messages come in order on one connection. When the value of the third is there,
    // the second has been dealt with, so its error can be counted without waiting.
    ASSERT_TRUE(out.waitCount(2));
    EXPECT_EQ(out.values(), (std::vector<std::string>{std::string("\0\1\2", 3), "\xff"}));
    EXPECT_EQ(log.count("ERROR;.*;message of 11 bytes received on ws server wsdata\\(" + url
                        + "\\) is not Base64: it is dropped"),
              1u);
}

TEST_F(WebModule, MessageCutByItsConnectionIsReported)
{
    int port = freePort();
    const std::string url = "ws://127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(create("cut", url, true, true));
    Outputs out("cut");
    WsPeer client;
    client.connect(url);
    ASSERT_NE(client.process.findLine("^CONNECTED"), "");
    client.command("send " + hex("whole"));
    // A complete message first shows that the connection works, so the missing value below is due
    // to the cut alone.
    ASSERT_TRUE(out.waitCount(1));
    // The peer announces a message of 1000 bytes and leaves after half of it, hence the 500 in the
    // error.
    client.command("cut " + hex(pattern(1000)));
    EXPECT_TRUE(log.waitFor("ERROR;.*;connection of ws server cut\\(" + url
                            + "\\) closed in the middle of a message: its first 500 bytes are dropped"));
    // The half message must not come out as a value, not even in part.
    EXPECT_EQ(out.values(), std::vector<std::string>{"whole"});

    // the server goes on with other peers
    WsPeer next;
    next.connect(url);
    ASSERT_NE(next.process.findLine("^CONNECTED"), "");
    next.command("send " + hex("next"));
    // "next" as the second value shows that nothing of the cut message was kept and put in front
    // of it.
    ASSERT_TRUE(out.waitCount(2));
    EXPECT_EQ(out.values()[1], "next");
}

TEST_F(WebModule, ClientFollowsItsServer)
{
    int port = freePort();
    const std::string url = "ws://127.0.0.1:" + std::to_string(port);
    // no server yet: the IOs exist at creation, go after the first failure, attempts go on
    ASSERT_TRUE(create("wc", url, false, true));
    EXPECT_TRUE(log.waitFor("INFO;.*;client websocket created at " + url));
    EXPECT_TRUE(log.waitFor("INFO;.*;\\[LWS_PROTOCOL\\] Connection error on ws client wc\\(" + url + "\\)"));
    EXPECT_TRUE(waitFor([] { return !omb_input_exists("wc") && !omb_output_exists("wc"); }));
    EXPECT_TRUE(log.waitFor("INFO;.*;Try to reconnect ws client wc\\(" + url + "\\) ... \\(attempt 1\\)"));
    omb_input_set_string("wc", "lost"); // no input: refused by the library, nothing sent

    // Twice, because the client must also come back after a connection that had worked, not only
    // after failed attempts. The endpoint is not created again.
    for (int round = 0; round < 2; ++round) {
        WsPeer server;
        // The port is fixed this time: the client keeps trying the url it was made with.
        server.serve(port);
        ASSERT_EQ(server.listeningPort(), port) << server.process.dump();
        ASSERT_NE(server.process.findLine("^CONNECTED 1", 20s), "") << server.process.dump();
        // The IOs went with the failed or lost connection and come back with a new one. They must
        // be there before the observer below is attached and the input is written.
        ASSERT_TRUE(waitFor([] { return omb_input_exists("wc") && omb_output_exists("wc"); }));
        ASSERT_TRUE(waitFor([&] { return peers("wc") == 1; }));
        // Made anew in each round, as the output of the round before was removed with its
        // connection.
        Outputs out("wc");
        omb_input_set_string("wc", ("up " + std::to_string(round)).c_str());
        size_t at = 0;
        EXPECT_EQ(server.received(&at), recvLine("up " + std::to_string(round)));
        server.command("send " + hex("down " + std::to_string(round)));
        ASSERT_TRUE(out.waitCount(1));
        EXPECT_EQ(out.values()[0], "down " + std::to_string(round));
        // Counted before the stop, so that the second round needs a close line of its own.
        size_t from = log.lines();
        server.process.stop();
        EXPECT_TRUE(log.waitFor("INFO;.*;\\[LWS_PROTOCOL\\] Connection closed on ws client wc\\(", 10s, from));
        // Awaiting the removal also protects the next round: its wait for the IOs can't be
        // satisfied by those of this one.
        EXPECT_TRUE(waitFor([] { return !omb_input_exists("wc"); }));
    }
}

TEST_F(WebModule, ServersListenOnTheirAddressOnly)
{
    struct Case {
        const char *host;
        bool wildcard;
    } cases[] = {{"127.0.0.1", false}, {"localhost", false}, {"*", true}};
    int index = 0;
    for (const Case &c : cases) {
        int port = freePort();
        std::string name = "listen" + std::to_string(index++);
        ASSERT_TRUE(create(name, std::string("ws://") + c.host + ":" + std::to_string(port), true, true)) << c.host;
        EXPECT_EQ(canBind("127.0.0.2", port, SOCK_STREAM), !c.wildcard) << c.host;
        EXPECT_FALSE(canBind("127.0.0.1", port, SOCK_STREAM)) << c.host;
    }
}

TEST_F(WebModule, CreationFailuresLeaveNothingBehind)
{
    // Listens until the test ends and so keeps its port busy for the server case below.
    RawSocket holder = RawSocket::tcpListen("127.0.0.1", 0);
    // The errors come in addition to the general "could not create connection" line, which is
    // expected for each case.
    struct Case {
        std::string url;
        bool isServer;
        std::vector<std::string> errors;
    } cases[] = {
        {"ws://localhost", true, {}},
        {"ws://localhost:", false, {}},
        {"wss://127.0.0.1:9443", true,
         {"no http certificate has been configured", "no http private key has been configured"}},
        {"ws://127.0.0.1:" + std::to_string(holder.localPort()), true, {}},
        {"http://127.0.0.1:80", true, {}},
    };
    int index = 0;
    for (const Case &c : cases) {
        std::string name = "failed" + std::to_string(index++);
        size_t from = log.lines();
        ombWeb_createWebSocket(module, name.c_str(), c.url.c_str(), c.isServer, true);
        EXPECT_TRUE(log.waitFor("ERROR;.*;could not create connection at " + c.url, 10s, from)) << c.url;
        // A wss server without certificate and key must report both, each once, and not stop at
        // the first.
        for (const std::string &error : c.errors)
            EXPECT_EQ(log.count("ERROR;.*;" + error, from), 1u) << c.url;
        EXPECT_FALSE(ombWeb_hasWebSocket(module, name.c_str())) << c.url;
        EXPECT_FALSE(omb_input_exists(name.c_str()) || omb_output_exists(name.c_str())) << c.url;
    }
    size_t from = log.lines();
    ombWeb_createWebSocket(module, "", "ws://127.0.0.1:1", true, true);
    // Counted without a wait: the test relies on the refusal being logged before the call returns.
    EXPECT_EQ(log.count("ERROR;.*;name cannot be empty", from), 1u);
    ASSERT_TRUE(create("twice", "ws://127.0.0.1:" + std::to_string(freePort()), true, true));
    // Another url and a client in place of a server: the name alone leads to the refusal.
    ombWeb_createWebSocket(module, "twice", "ws://127.0.0.1:1", false, true);
    EXPECT_EQ(log.count("ERROR;.*;socket with name twice already exists, command will be ignored", from), 1u);
}

TEST_F(WebModule, SecureServerAndClient)
{
    makeCertificate();
    // The certificate and key are given when a module is made, so the fixture's module, made
    // without them, is replaced. TearDown then destroys the new one.
    ombWeb_destroy(&module);
    module = ombWeb_new(cert.c_str(), key.c_str());

    // our server, a client that trusts its certificate
    int port = freePort();
    // The host must be one of the names in the certificate, or the client's check of it would
    // fail.
    const std::string url = "wss://localhost:" + std::to_string(port);
    ASSERT_TRUE(create("wss", url, true, true));
    EXPECT_TRUE(log.waitFor("INFO;.*;server websocket at " + url + " will use cert " + cert + " and key " + key));
    Outputs out("wss");
    WsPeer client;
    // The certificate is self-signed, so it serves as its own authority and can be given as the CA
    // file.
    client.connect(url, cert);
    ASSERT_NE(client.process.findLine("^CONNECTED"), "") << client.process.dump();
    client.command("send " + hex("over tls"));
    ASSERT_TRUE(out.waitCount(1));
    EXPECT_EQ(out.values()[0], "over tls");

    // our client checks the server's certificate: unknown, it does not connect
    WsPeer server;
    server.serve(0, cert, key);
    int serverPort = server.listeningPort();
    ASSERT_NE(serverPort, 0);
    const std::string serverUrl = "wss://localhost:" + std::to_string(serverPort);
    // Creation succeeds although the server will not be accepted: the endpoint and its IOs exist
    // before the first attempt to connect has ended.
    ASSERT_TRUE(create("untrusted", serverUrl, false, true));
    EXPECT_TRUE(log.waitFor("INFO;.*;\\[LWS_PROTOCOL\\] Connection error on ws client untrusted\\("));
    // The refusal must come before the WebSocket connection is up: the server has not seen a
    // single one.
    EXPECT_EQ(server.process.count("^CONNECTED"), 0u);
    // Removed so that its further attempts don't mix with the next endpoint, which uses the same
    // url.
    ombWeb_removeWebSocket(module, "untrusted");
    ASSERT_TRUE(waitFor([&] { return !ombWeb_hasWebSocket(module, "untrusted"); }));

    // trusted (the authorities are read when the endpoint is made), it does
    setenv("SSL_CERT_FILE", cert.c_str(), 1);
    ASSERT_TRUE(create("trusted", serverUrl, false, true));
    unsetenv("SSL_CERT_FILE");
    // The number 1 also confirms that the untrusted client never got through: this is the server's
    // first connection.
    ASSERT_NE(server.process.findLine("^CONNECTED 1", 20s), "") << server.process.dump();
    ASSERT_TRUE(waitFor([&] { return peers("trusted") == 1; }));
    omb_input_set_string("trusted", "secret");
    size_t at = 0;
    EXPECT_EQ(server.received(&at), recvLine("secret"));
}

TEST_F(WebModule, RemovingClosesEverything)
{
    int port = freePort();
    const std::string url = "ws://127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(create("gone", url, true, true));
    WsPeer client;
    client.connect(url);
    ASSERT_NE(client.process.findLine("^CONNECTED"), "");
    ombWeb_removeWebSocket(module, "gone");
    // Removing a name that isn't there must not disturb the removal before it.
    ombWeb_removeWebSocket(module, "never there");
    // The socket leaves the module first, its IOs right after.
    ASSERT_TRUE(waitFor([&] {
        return !ombWeb_hasWebSocket(module, "gone") && !omb_input_exists("gone") && !omb_output_exists("gone");
    }));
    // The client has to see its connection end, not just find the server gone from the module.
    EXPECT_NE(client.process.findLine("^DISCONNECTED 0"), "");
    EXPECT_TRUE(log.waitFor("INFO;.*;server websocket removed at " + url));
    // The listening socket must be closed too: polled until a new connection to the port fails.
    EXPECT_TRUE(waitFor([&] { return !RawSocket::tcpConnect("127.0.0.1", port).valid(); }));
    // Creating the endpoint again at the same url shows that neither the name, the IOs nor the
    // port is still held.
    ASSERT_TRUE(create("gone", url, true, true)); // the name and the port serve again
}

} // namespace
