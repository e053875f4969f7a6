// ombSocket as a program on the loopback device: its command line, then its services called by
// the probe agent, with socat, python3-websockets and an HTTP server of the test's own as the
// outside peers.
#include "module_support.h"

#include <ruvidevi.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace socket_test;

namespace {

// Both paths are macros that the build must define as string literals; the tests start these
// programs as child processes.
const std::string kBridge = OMBSOCKET_PATH;
const std::string kProbe = OMBPROBE_PATH;

// Compared with the whole output of --help by equality, so a changed space or a missing closing
// empty line fails the test. Keep it in step with the program's option table.
const std::string kUsage =
    "Usage examples:\n"
    "    ./ombSocket --verbose --device en0 --port 5670\n"
    "\n"
    "Ruvidevi parameters:\n"
    "--verbose : enable verbose mode in the application (default is disabled)\n"
    "--device device_name : name of the network device to be used (useful if several devices are available)\n"
    "--port port_number : port used for autodiscovery between agents (default: 5670)\n"
    "--name agent_name : published name of this agent (default: Socket)\n"
    "--interactiveloop : enables interactive loop to pass commands in CLI (default: false)\n"
    "--version : prints out the version and exits\n"
    "Security:\n"
    "--ombCert filePath : path to a private certificate used to connect to a secure platform\n"
    "--publicCerts directoryPath : path to a directory providing public certificates usable by ruvidevi\n"
    "--wssCert filePath : path to the certificate for a secure server websocket (.crt, .pem)\n"
    "--wssPrivateKey filePath : path to the private key for a secure server websocket (.key, .pem)\n"
    "\n";

// "name:TYPE" of the inputs, outputs or services of a "DEFINITION <agent> <json>" line.
std::vector<std::string> definitionItems(const std::string &line, const char *kind)
{
    // Stays empty when the line has no '{', when the JSON does not parse and when the kind is
    // missing or is no array, so a caller cannot tell these from a list that is really empty.
    std::vector<std::string> items;
    size_t json = line.find('{');
    if (json == std::string::npos)
        return items;
    // Only the root is destroyed, at the end. The names and types are therefore copied into
    // std::string before that, and no node pointer leaves the function.
    omb_json_node_t *root = omb_json_node_parse_from_str(line.c_str() + json);
    const char *path[] = {"definition", kind, nullptr};
    omb_json_node_t *list = root ? omb_json_node_find(root, path) : nullptr;
    for (size_t i = 0; list && list->type == OMB_JSON_ARRAY && i < list->u.array.len; ++i) {
        omb_json_node_t *item = list->u.array.values[i];
        const char *namePath[] = {"name", nullptr}, *typePath[] = {"type", nullptr};
        omb_json_node_t *name = omb_json_node_find(item, namePath), *type = omb_json_node_find(item, typePath);
        // An input {"name": "tcp", "type": "STRING"} gives "tcp:STRING". An item without a type
        // gives its bare name, which is the form the services are compared in.
        items.push_back(std::string(name ? name->u.string : "") + (type ? std::string(":") + type->u.string : ""));
    }
    omb_json_node_destroy(&root);
    return items;
}

TEST(SocketCommandLine, OptionsAndFiles)
{
    TempDir home;
    // An existing file lets the "server key" case get past the certificate check and reach the
    // message about the key.
    std::string cert = home.write("present.pem", "not checked before the start");
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        // Searched, not matched as a whole: an empty pattern accepts whatever was printed, while
        // "^$" asks for no output.
        std::string out; // regex over standard output
        std::string err; // regex over standard error
    } cases[] = {
        {"version", {"--version"}, 0, "^1\\.2\\.0\n$", "^$"},
        {"options not in the table and stray words passed over", {"--log", "x", "-v", "--version"}, 0, "^1\\.2\\.0\n$", "^$"},
        {"help", {"--help"}, 0, "", "^$"},
        {"private certificate", {"--ombCert", home.file("none.cert")}, 255, "",
         "Could not find Ruvidevi certificate file '" + home.file("none.cert") + "': exiting"},
        {"server certificate", {"--wssCert", "~/none.crt"}, 255, "",
         "Could not find HTTP certificate file '" + home.file("none.crt") + "': exiting"},
        {"server key", {"--wssCert", cert, "--wssPrivateKey", "~/none.key"}, 255, "",
         "Could not find HTTP key file '" + home.file("none.key") + "': exiting"},
    };
    for (const Case &c : cases) {
        // HOME points at the temporary directory, so "~/none.crt" must come back in the message as
        // the full path home.file("none.crt"). That shows the tilde was expanded before the file
        // was looked for.
        RunResult run = runProgram(kBridge, c.args, {{"HOME", home.path()}});
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
        // The usage text is compared literally because its dots, brackets and parentheses would
        // act as operators in a regex. The empty pattern in the "help" row is not used.
        if (std::string(c.what) == "help")
            EXPECT_EQ(run.out, kUsage);
        else
            EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << c.what << "\n" << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << c.what << "\n" << run.err;
    }
}

// Bad options are passed over: the bridge starts with the others, a last option without its
// value included, and says nothing of them.
TEST(SocketCommandLine, BadOptionsArePassedOver)
{
    TempDir home;
    // Agents find each other only on a shared discovery port, so both programs get the same one,
    // picked free for this test to keep other agents on the machine out of it.
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess probe, bridge;
    probe.start(kProbe, {"--device", "lo", "--port", port});
    ASSERT_NE(probe.findLine("^READY"), "") << probe.dump();
    // The valid options stand after the bad ones, and "--wssCert" comes last with no value. Seeing
    // the name "sock" on the network proves that parsing went on past "--bogus", "stray" and "-x".
    bridge.start(kBridge, {"--bogus", "stray", "-x", "--device", "lo", "--port", port, "--name", "sock", "--wssCert"},
                 {{"HOME", home.path()}});
    EXPECT_NE(probe.findLine("^AGENT_ENTERED sock$", 20s), "") << probe.dump() << bridge.dump();
    // Counted only after the bridge has been seen on the network, when its command line has been
    // dealt with; an earlier count of zero would prove nothing.
    EXPECT_EQ(bridge.count("Usage|unknown option|needs a value|unexpected argument"), 0u) << bridge.dump();
    probe.writeLine("exit");
    probe.waitExit(5s);
    bridge.stop();
    EXPECT_EQ(bridge.waitExit(), 0) << bridge.dump();
}

// The terminal loop (--interactiveloop) takes lines of up to 4,095 characters as one.
TEST(SocketCommandLine, TheTerminalTakesLongLines)
{
    TempDir home;
    AgentProcess bridge;
    bridge.start(kBridge, {"--device", "lo", "--port", std::to_string(freePort(SOCK_DGRAM)), "--interactiveloop"},
                 {{"HOME", home.path()}});
    // The helper returns a description of what went wrong, so the empty string is success. 3000
    // characters stay below the limit of 4,095.
    EXPECT_EQ(longTerminalLineFault(bridge, 3000), "");
}

// The bridge "sock" and the probe on the loopback device.
struct SocketRun : testing::Test {
    // Declared before the processes: members are destroyed in reverse order, so the directory the
    // bridge uses as HOME outlives both process objects.
    TempDir home;
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess bridge, probe;
    size_t definitions = 0; // probe lines looked at for definitions

    // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, so both
    // programs are asked to end even after a bad start.
    void SetUp() override
    {
        bridge.start(kBridge, {"--device", "lo", "--port", port, "--name", "sock"}, {{"HOME", home.path()}});
        probe.start(kProbe, {"--device", "lo", "--port", port});
        ASSERT_NE(probe.findLine("^READY"), "") << probe.dump();
        ASSERT_NE(probe.findLine("^AGENT_ENTERED sock$", 20s), "") << probe.dump() << bridge.dump();
    }
    // Runs after each test of the fixture, so a bridge that crashed or ended with an error during
    // the test is reported here even if all the expectations of the body held.
    void TearDown() override
    {
        probe.writeLine("exit");
        probe.waitExit(5s);
        bridge.stop();
        EXPECT_EQ(bridge.waitExit(), 0) << bridge.dump();
    }
    // Sends one command to the probe and waits for its "DONE" line. This orders the probe's
    // commands only: what the bridge does in response may come later, which is why the tests wait
    // for its log or its definition. A missing "DONE" is not reported here and shows up as a later
    // expectation that fails.
    void command(const std::string &line)
    {
        // Taken before the line is written, so that the "DONE" of an earlier command cannot be
        // mistaken for the answer to this one.
        size_t from = probe.lineCount();
        probe.writeLine(line);
        probe.findLine("^DONE ", 5s, &from);
    }
    void createSocket(const std::string &name, const std::string &url, bool isServer, bool isText)
    {
        command("callargs sock createSocket - string:" + name + " string:" + url + " bool:"
                + (isServer ? "true" : "false") + " bool:" + (isText ? "true" : "false"));
    }
    // The next definition of the bridge whose inputs and outputs are the ones given.
    bool definitionWith(const std::vector<std::string> &inputs, const std::vector<std::string> &outputs,
                        std::chrono::milliseconds timeout = 10s)
    {
        // The definition is looked for at least once, even with a timeout of zero, and the last
        // look may run up to 200 ms past the end.
        auto end = Clock::now() + timeout;
        do {
            // The position is kept in the fixture between calls, so definitions already looked at
            // are not considered again. That is what makes definitionWith({}, {}) after a removal
            // wait for a new empty definition instead of accepting the one from before the socket
            // was created.
            std::string line = probe.findLine("^DEFINITION sock ", 200ms, &definitions);
            // Names, types and their order must all agree; a definition that differs is passed
            // over and the search goes on with the next.
            if (!line.empty() && definitionItems(line, "inputs") == inputs
                && definitionItems(line, "outputs") == outputs)
                return true;
        } while (Clock::now() < end);
        return false;
    }
    // Maps the probe's input `in` on the bridge's output, and the bridge's input on the probe's
    // output `out`.
    void mapBothWays(const std::string &name, const std::string &type)
    {
        // With name "tcp" the probe runs "map in sock tcp" and "remote_map sock tcp probe out".
        // From then on, what the socket receives is printed by the probe as "INPUT in ...", and
        // "write out ..." leaves through the socket. The probe's own input and output must exist
        // before they are mapped.
        command("input in " + type);
        command("output out " + type);
        command("map in sock " + name);
        command("remote_map sock " + name + " probe out");
        std::this_thread::sleep_for(1500ms); // mappings reach the peers within a second
    }
};

TEST_F(SocketRun, DefinitionAndRefusedCalls)
{
    std::string line = probe.findLine("^DEFINITION sock ");
    ASSERT_NE(line, "");
    // These are searches in the raw text, so they depend on the single space the definition has
    // after each colon.
    EXPECT_NE(line.find("\"family\": \"089886580BE147449CBE2613F734AC5E\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"version\": \"dynamic\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"class\": \"Socket\""), std::string::npos) << line;
    EXPECT_EQ(definitionItems(line, "services"),
              (std::vector<std::string>{"createSocket", "removeSocket", "get", "post", "posts", "put", "puts",
                                        "delete"}));
    EXPECT_TRUE(definitionItems(line, "inputs").empty());

    // Each call breaks one rule: an empty url, a scheme in capitals, a scheme that is not offered,
    // a name of 1025 characters, an empty name. The second and the third account for the two "url
    // must start with" lines counted below, which also shows that schemes are case-sensitive.
    createSocket("n1", "", true, true);
    createSocket("n2", "UDP://127.0.0.1:5000", true, true);
    createSocket("n3", "http://127.0.0.1:80", true, true);
    createSocket(std::string(1025, 'n'), "udp://127.0.0.1:5000", true, true);
    createSocket("", "udp://127.0.0.1:5000", true, true);
    // Made after the refused creations; it names a socket that does not exist.
    command("callargs sock removeSocket - string:nothing");
    EXPECT_NE(bridge.findLine("ERROR;createSocketCallback;url cannot be empty$"), "") << bridge.dump();
    EXPECT_NE(bridge.findLine("ERROR;createSocketCallback;name 'n+' cannot name an input or an output"), "");
    EXPECT_NE(bridge.findLine("ERROR;ombSocket_createSocket;name cannot be empty$"), "");
    // Counted once the refusals of the calls made after them are in: each call is answered in turn.
    EXPECT_EQ(bridge.count("ERROR;createSocketCallback;url must start with one of the following: tcp:// udp:// ws:// "
                           "wss://$"),
              2u);
    // Silence can only be checked after leaving the bridge time to handle the call.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(bridge.count("removeSocket|nothing"), 0u) << bridge.dump(); // an unknown name: not a word
    // No definition with "n1" may appear, so this waits out its full second and is expected to
    // return false.
    EXPECT_FALSE(definitionWith({"n1:STRING"}, {"n1:STRING"}, 1s));
}

// A port out of 1-65535 (or 0, which would bind a port that nobody is told) makes no endpoint,
// with the reason in the log.
TEST_F(SocketRun, PortsOutOfRangeAreRefused)
{
    struct Case {
        std::string url;
        bool isServer;
        const char *failure;
    } cases[] = {
        {"tcp://127.0.0.1:70000", true, "could not create socket at "},
        {"tcp://127.0.0.1:0", true, "could not create socket at "},
        {"tcp://127.0.0.1:99999", false, "could not create socket at "},
        {"udp://127.0.0.1:70000", true, "could not create socket at "},
        {"udp://127.0.0.1:0", false, "could not create socket at "},
        {"ws://127.0.0.1:70000", true, "could not create connection at "},
        {"wss://127.0.0.1:0", false, "could not create connection at "},
    };
    for (const Case &c : cases) {
        // The name "bad" can serve for all the cases only because a refused creation leaves it
        // free; otherwise the next call of the same kind would be refused for its name and not for
        // its port.
        createSocket("bad", c.url, c.isServer, true);
        const std::string url = std::regex_replace(c.url, std::regex("[.]"), "\\.");
        EXPECT_NE(bridge.findLine("ERROR;.*;invalid port in '" + url
                                  + "': a number from 1 to 65535 is expected after the last ':'$"),
                  "")
            << c.url << "\n" << bridge.dump();
        // A second line follows the one with the reason. It speaks of a "socket" for tcp and udp
        // and of a "connection" for ws and wss.
        EXPECT_NE(bridge.findLine(std::string("ERROR;.*;") + c.failure + url + "$"), "") << c.url;
    }
    EXPECT_EQ(bridge.count("socket created at|websocket created at"), 0u) << bridge.dump();
    std::this_thread::sleep_for(1s);
    // Checked a second after the last refusal, so that a definition published late would still be
    // caught.
    EXPECT_EQ(probe.count("^DEFINITION sock .*\"bad\""), 0u) << probe.dump();
}

TEST_F(SocketRun, TcpThroughTheNetwork)
{
    int tcp = freePort();
    createSocket("tcp", "tcp://127.0.0.1:" + std::to_string(tcp), true, true);
    // A TCP endpoint works in both directions, so one name gives both an input and an output. The
    // last argument of createSocket chooses their type: STRING for true, DATA for false.
    ASSERT_TRUE(definitionWith({"tcp:STRING"}, {"tcp:STRING"})) << probe.dump() << bridge.dump();
    EXPECT_NE(bridge.findLine("INFO;.*;TCP server socket created at tcp://127.0.0.1:" + std::to_string(tcp)), "");
    mapBothWays("tcp", "string");

    AgentProcess client;
    client.start(kSocat, {"STDIO", "TCP:127.0.0.1:" + std::to_string(tcp)});
    client.writeLine("from outside");
    // writeLine ends the text with a newline, which shows as the trailing space in the probe's
    // line. The WebSocket test sends its bytes without a newline and expects no such space.
    EXPECT_NE(probe.findLine("^INPUT in from outside $"), "") << probe.dump() << bridge.dump();
    command("write out from inside");
    // the text reaches the peer without its terminating zero
    EXPECT_TRUE(waitFor([&] { return client.out() == "from inside"; })) << client.out() << bridge.dump();

    // Removal must do two things: withdraw the input and the output from the definition, and close
    // the open connection, on which socat ends by itself.
    command("callargs sock removeSocket - string:tcp");
    EXPECT_TRUE(definitionWith({}, {})) << probe.dump();
    EXPECT_TRUE(client.waitExit(10s)) << "the connection was closed";
}

TEST_F(SocketRun, UdpThroughTheNetwork)
{
    int listenPort = freePort(SOCK_DGRAM);
    // Port 0 lets the system choose, and localPort() then tells which port the bridge has to send
    // to.
    RawSocket receiver = RawSocket::udp("127.0.0.1", 0);
    createSocket("udpin", "udp://127.0.0.1:" + std::to_string(listenPort), true, false);
    createSocket("udpout", "udp://127.0.0.1:" + std::to_string(receiver.localPort()), false, false);
    // UDP endpoints work one way. The server only receives, so it gives an output; the client only
    // sends, so it gives an input. The two names differ, which is why the mappings are written out
    // here instead of using mapBothWays.
    ASSERT_TRUE(definitionWith({"udpout:DATA"}, {"udpin:DATA"})) << probe.dump() << bridge.dump();
    command("input in data");
    command("output out data");
    command("map in sock udpin");
    command("remote_map sock udpout probe out");
    std::this_thread::sleep_for(1500ms);

    // socat's "-u" copies one way only, from the output of echo to the datagram. The newline of
    // echo is part of the payload, and values of type DATA are printed by the probe in
    // hexadecimal.
    RunResult sent = runProgram(kSocat, {"-u", "EXEC:echo datagram", "UDP-SENDTO:127.0.0.1:" + std::to_string(listenPort)});
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_NE(probe.findLine("^INPUT in " + hex("datagram\n") + "$"), "") << probe.dump();
    command("write out payload");
    EXPECT_EQ(receiver.datagram(), "payload");
}

TEST_F(SocketRun, WebSocketsAndSharedNames)
{
    int wsPort = freePort();
    const std::string url = "ws://127.0.0.1:" + std::to_string(wsPort);
    int tcp = freePort();
    createSocket("both", url, true, true);
    createSocket("both", "tcp://127.0.0.1:" + std::to_string(tcp), true, true); // other module: allowed
    createSocket("both", "ws://127.0.0.1:1", false, true);                      // same module: refused
    EXPECT_NE(bridge.findLine("ERROR;.*;socket with name both already exists, command will be ignored"), "");
    // Two endpoints share the name, yet the definition holds a single input and a single output
    // for them.
    ASSERT_TRUE(definitionWith({"both:STRING"}, {"both:STRING"})) << probe.dump() << bridge.dump();
    mapBothWays("both", "string");

    AgentProcess wsClient, tcpClient;
    wsClient.start(kPython, {kWsPeer, "connect", url});
    // The peer must be connected before it is told to send, and before the shared value is
    // written, or it would miss it.
    ASSERT_NE(wsClient.findLine("^CONNECTED"), "") << wsClient.dump();
    tcpClient.start(kSocat, {"STDIO", "TCP:127.0.0.1:" + std::to_string(tcp)});
    tcpClient.writeLine("by tcp");
    EXPECT_NE(probe.findLine("^INPUT in by tcp $"), "") << probe.dump();
    wsClient.writeLine("send " + hex("by websocket"));
    EXPECT_NE(probe.findLine("^INPUT in by websocket$"), "") << probe.dump();

    // one value of the shared input leaves on both endpoints
    std::this_thread::sleep_for(300ms);
    command("write out shared");
    // Six bytes in a text frame: like the TCP peer, the WebSocket peer gets the string without its
    // terminating zero.
    EXPECT_NE(wsClient.findLine("^RECV text 6 " + hex("shared") + "$"), "") << wsClient.dump() << bridge.dump();
    EXPECT_TRUE(waitFor([&] { return tcpClient.out() == "shared"; })) << tcpClient.out();

    // removeSocket closes both
    command("callargs sock removeSocket - string:both");
    EXPECT_TRUE(definitionWith({}, {})) << probe.dump();
    EXPECT_NE(wsClient.findLine("^DISCONNECTED 0"), "");
    EXPECT_TRUE(tcpClient.waitExit(10s));

    // libwebsockets' lines of every level are in the log file, its debugging ones as DEBUG
    std::stringstream text;
    // The logs are under the HOME given to the bridge, so only this test's run is read. If the
    // directory does not exist, the iterator throws and the test fails.
    for (const auto &file : std::filesystem::directory_iterator(home.path() + "/Documents/Ruvidevi/logs"))
        text << std::ifstream(file.path()).rdbuf();
    EXPECT_NE(text.str().find(";DEBUG;log_emit_function;[LWS] (log level : 16) : "), std::string::npos);
}

TEST_F(SocketRun, WebSocketClient)
{

    AgentProcess server;
    server.start(kPython, {kWsPeer, "serve", "127.0.0.1", "0"});
    // The peer was started on port 0 and reports the port it got; 0 here means that none was
    // reported.
    int wsPort = reportedNumber(server, "LISTENING");
    ASSERT_NE(wsPort, 0);
    createSocket("wsc", "ws://127.0.0.1:" + std::to_string(wsPort), false, false);
    ASSERT_NE(server.findLine("^CONNECTED 1", 20s), "") << server.dump() << bridge.dump();
    ASSERT_TRUE(definitionWith({"wsc:DATA"}, {"wsc:DATA"})) << probe.dump();
    mapBothWays("wsc", "data");
    server.writeLine("send " + hex("AAEC")); // Base64 of 00 01 02
    EXPECT_NE(probe.findLine("^INPUT in 000102$"), "") << probe.dump() << bridge.dump();
    // A DATA endpoint carries its bytes as Base64 in text frames: 61 62 63 become the four
    // characters "YWJj", the reverse of the step above.
    command("write out abc");
    EXPECT_NE(server.findLine("^RECV text 4 " + hex("YWJj") + "$"), "") << server.dump();
}

// A server that takes the connection and never answers the handshake: the attempt ends as a
// connection error (its line, the IOs removed) and the client tries again.
TEST_F(SocketRun, WebSocketClientOfASilentServer)
{
    int silentPort = freePort();
    RawSocket listener = RawSocket::tcpListen("127.0.0.1", silentPort);
    ASSERT_TRUE(listener.valid());
    const std::string url = "ws://127.0.0.1:" + std::to_string(silentPort);
    createSocket("mute", url, false, true);
    // The input and the output are published as soon as the client is created, before any
    // handshake has succeeded. Their later removal is thus a visible change.
    ASSERT_TRUE(definitionWith({"mute:STRING"}, {"mute:STRING"})) << probe.dump() << bridge.dump();
    // Accepted but never written to, and held until the end of the test, so that it is the bridge
    // that gives up the attempt and not the peer that hangs up.
    RawSocket first = listener.accept(10s);
    ASSERT_TRUE(first.valid()) << bridge.dump();
    const std::string quotedUrl = std::regex_replace(url, std::regex("[.]"), "\\.");
    EXPECT_NE(bridge.findLine("INFO;.*;\\[LWS_PROTOCOL\\] Connection error on ws client mute\\(" + quotedUrl + "\\) : ", 20s),
              "")
        << bridge.dump();
    EXPECT_TRUE(definitionWith({}, {})) << probe.dump();
    EXPECT_NE(bridge.findLine("INFO;.*;Try to reconnect ws client mute\\(" + quotedUrl + "\\) \\.\\.\\. \\(attempt [0-9]+\\)", 5s), "")
        << bridge.dump();
    // The log line only announces a retry; a second connection arriving at the listener proves it
    // was made.
    RawSocket second = listener.accept(10s);
    EXPECT_TRUE(second.valid()) << "no second attempt\n" << bridge.dump();
}

TEST_F(SocketRun, RestServicesReply)
{
    AgentProcess http;
    http.start(kPython, {kHttpServer});
    int httpPort = reportedNumber(http, "LISTENING");
    ASSERT_NE(httpPort, 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(httpPort);
    // The bridge answers a REST call by calling the service "reply" on the agent that made the
    // call, so the probe has to offer it before the first request.
    command("serve reply url:string body:string");
    command("callargs sock get t1 string:" + base + "/missing");
    EXPECT_NE(probe.findLine("^CALLED reply sock t1 url=" + base + "/missing body=<html>not here</html>$"), "")
        << probe.dump() << bridge.dump();
    // "posts" sends a string together with its terminating zero, hence 4 bytes and the closing 00
    // for "abc".
    command("callargs sock posts - string:" + base + "/echo string:abc");
    EXPECT_NE(probe.findLine("^CALLED reply sock - url=" + base + "/echo body=POST 4 61626300$"), "") << probe.dump();
    command("callargs sock delete t3 string:" + base + "/x");
    EXPECT_NE(probe.findLine("^CALLED reply sock t3 url=" + base + "/x body=DELETE done$"), "") << probe.dump();
    // Nobody listens on a port just found free, so the connection is refused.
    command("callargs sock get t4 string:http://127.0.0.1:" + std::to_string(freePort()) + "/");
    EXPECT_NE(bridge.findLine("ERROR;.*;http query failed \\(http://127.0.0.1:[0-9]+/\\): Couldn't connect to server"),
              "")
        << bridge.dump();
    // Looked at after the error has been logged: the request is over by then, and no reply with
    // the token "t4" may have come from it.
    EXPECT_EQ(probe.count("^CALLED reply sock t4"), 0u);
}

} // namespace
