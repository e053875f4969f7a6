// The WebSocket side driven by a real WebSocket client (python3-websockets): pseudo-agents made,
// started, written and called from JSON, what the network does to them sent back as JSON, bad
// messages refused, the listening address and the access token.
#include "proxy_support.h"

#include <util.h>

#include <poll.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

using namespace proxy_test;

namespace {

const std::string kPython = "/usr/bin/python3";
const std::string kClient = OMBPROXY_TESTS_DIR "/ws_client.py";

std::string quoted(const std::string &pattern) { return std::regex_replace(pattern, std::regex(R"([.*+?^$()\[\]{}|\\])"), "\\$&"); }

struct WsSide : testing::Test {
    TempDir home;
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    int wsPort = freePort();
    std::string url = "ws://127.0.0.1:" + std::to_string(wsPort);
    AgentProcess proxy;
    Probe alpha;

    void startProxy(const std::vector<std::string> &extra = {})
    {
        std::vector<std::string> args{"--device", "lo", "--port", port, "--name", "pws", "--ws", url, "--verbose"};
        args.insert(args.end(), extra.begin(), extra.end());
        proxy.start(kProxy, args, {{"HOME", home.path()}});
        ASSERT_NE(proxy.findLine("ws proxy started at"), "") << proxy.dump();
        std::this_thread::sleep_for(300ms);
    }
    void TearDown() override
    {
        alpha.writeLine("exit");
        alpha.waitExit(5s);
        proxy.stop();
        EXPECT_EQ(proxy.waitExit(), 0) << proxy.dump();
    }
};

struct Client : AgentProcess {
    size_t seen = 0;
    bool open(const std::string &url, const std::string &token = "")
    {
        std::vector<std::string> args{kClient, url};
        if (!token.empty())
            args.push_back(token);
        start(kPython, args);
        return findLine("^(CONNECTED|REFUSED)") == "CONNECTED";
    }
    void send(const std::string &json)
    {
        size_t from = lineCount();
        writeLine("send " + json);
        findLine("^DONE send", 5s, &from);
    }
    // The next message received holding `pattern`.
    std::string next(const std::string &pattern, std::chrono::milliseconds timeout = 15s)
    {
        return findLine("^RECV .*" + pattern, timeout, &seen);
    }
};

// A raw TCP connection to 127.0.0.1:port (-1 when refused).
int connectTo(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        close(fd);
        fd = -1;
    }
    return fd;
}

// What the other end sends until it closes the connection ("" when it closes without a byte);
// nullopt when it is still open after `timeout`.
std::optional<std::string> readToClose(int fd, std::chrono::milliseconds timeout)
{
    std::string received;
    auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        pollfd one{fd, POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (poll(&one, 1, (int)std::max<long>(1, left.count())) <= 0)
            continue;
        char buffer[4096];
        ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return received; // closed (a reset included: input was left unread)
        received.append(buffer, (size_t)got);
    }
    return std::nullopt;
}

// CPU time used so far by a process, in clock ticks (user and system, every thread).
long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::stol(field);
    return ticks;
}

size_t lineCount(const std::string &path)
{
    std::ifstream in(path);
    return (size_t)std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
}

const char *kDefinition =
    R"({"definition": {"name": "pseudo", "inputs": [{"name": "in", "type": "STRING"}, {"name": "bytes", "type": "DATA"}],)"
    R"( "outputs": [{"name": "out", "type": "STRING"}, {"name": "count", "type": "INTEGER"}],)"
    R"( "attributes": [{"name": "level", "type": "DOUBLE"}],)"
    R"( "services": [{"name": "svc", "arguments": [{"name": "text", "type": "STRING"}, {"name": "n", "type": "INTEGER"}]}]}})";

TEST_F(WsSide, PseudoAgentsLiveTheirLifeThroughJson)
{
    startProxy();
    alpha.join("alpha", port);
    Client client;
    ASSERT_TRUE(client.open(url)) << client.dump() << proxy.dump();
    client.send(R"({"uuid": "c1", "event": "init_pseudo_agent", "name": "pseudo"})");
    EXPECT_NE(proxy.findLine("Initiate agent pseudo\\("), "") << proxy.dump();
    client.send(R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 2, "name": "out", "value_type": 3, "value": "x"}})");
    EXPECT_NE(proxy.findLine("Agent pseudo\\(.*\\) is not started : can't write IO out"), "") << proxy.dump();
    client.send(std::string(R"({"uuid": "c1", "event": "update_definition", "definition": )") + kDefinition + "}");
    client.send(R"({"uuid": "c1", "event": "start"})");
    ASSERT_NE(alpha.next("^AGENT_ENTERED pseudo$", 20s), "") << alpha.dump() << proxy.dump();
    // the network's agent events reach the client, definitions in Base64
    std::string entered = client.next(R"("event":"agent_event_raised","uuid":"c1","agent_event":3,.*"agent_name":"alpha")");
    ASSERT_NE(entered, "") << client.dump();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(entered, m, std::regex(R"x("event_data":"([^"]+)")x")));
    std::optional<std::string> definition = ombsocket::base64Decode(m[1].str());
    ASSERT_TRUE(definition);
    EXPECT_NE(definition->find("\"alpha\""), std::string::npos) << *definition;

    // outputs written by the client are published; inputs, attributes and calls come back
    alpha.command("input in string");
    alpha.command("map in pseudo out");
    std::this_thread::sleep_for(2s);
    client.send(R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 2, "name": "out", "value_type": 3, "value": "from the client"}})");
    EXPECT_NE(alpha.findLine("^INPUT in from the client$"), "") << alpha.dump() << proxy.dump();
    alpha.command("set_input pseudo in from the probe");
    EXPECT_NE(client.next(quoted(R"({"event":"iop_written","uuid":"c1","type":1,"name":"in","value_type":3,"value":"from the probe"})")), "")
        << client.dump() << proxy.dump();
    alpha.command("set_input pseudo bytes 00ff");
    EXPECT_NE(client.next(quoted(R"("name":"bytes","value_type":6,"value":"AP8="})")), "") << client.dump();
    client.send(R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 3, "name": "level", "value_type": 2, "value": 0.5}})");
    EXPECT_NE(client.next(quoted(R"("type":3,"name":"level","value_type":2,"value":0.5)")), "") << client.dump();
    alpha.command("callargs pseudo svc tok string:hello int:3");
    EXPECT_NE(client.next(quoted(R"({"event":"call_received","uuid":"c1","sender_name":"alpha",)") + ".*"
                          + quoted(R"("call_name":"svc","service_name":"svc","arguments":[{"name":"text","type":3,"value":"hello"},{"name":"n","type":1,"value":3}],"token":"tok"})")),
              "")
        << client.dump();

    // calls from the pseudo-agent, "service_name" standing for a missing "call_name"
    alpha.command("serve echo v:int d:data");
    std::this_thread::sleep_for(1500ms);
    client.send(R"({"uuid": "c1", "event": "send_call", "agent_name": "alpha", "service_name": "echo", "token": "t1",)"
                R"( "arguments_call": [{"type": 1, "value": 5}, {"type": 6, "value": "AQI="}]})");
    EXPECT_NE(alpha.findLine("^CALLED echo pseudo t1 v=5 d=0102$"), "") << alpha.dump() << proxy.dump();

    // a message in fragments is handled once, whole
    size_t from = client.lineCount();
    client.writeLine(R"(sendfrag 4 {"uuid": "c1", "event": "write_iop", "iop": {"type": 2, "name": "out", "value_type": 3, "value": "in pieces"}})");
    client.findLine("^DONE sendfrag", 5s, &from);
    EXPECT_NE(alpha.findLine("^INPUT in in pieces$"), "") << alpha.dump();

    // a pseudo-agent with binary messages gets its events as binary frames
    client.send(R"({"uuid": "c2", "event": "init_pseudo_agent", "name": "binary", "use_binary_messages": true})");
    client.send(R"({"uuid": "c2", "event": "update_definition", "definition": {"name": "binary", "inputs": [{"name": "in", "type": "INTEGER"}]}})");
    client.send(R"({"uuid": "c2", "event": "start"})");
    ASSERT_NE(alpha.findLine("^AGENT_ENTERED binary$", 20s), "") << alpha.dump();
    alpha.command("set_input binary in 12");
    EXPECT_NE(client.findLine(quoted(R"(RECV binary {"event":"iop_written","uuid":"c2","type":1,"name":"in","value_type":1,"value":12})")), "")
        << client.dump();

    // the close of the connection takes its pseudo-agents off the network
    client.writeLine("exit");
    EXPECT_NE(alpha.findLine("^AGENT_EXITED pseudo$", 15s), "") << alpha.dump() << proxy.dump();
    EXPECT_NE(alpha.findLine("^AGENT_EXITED binary$", 15s), "") << alpha.dump();

    // libwebsockets' lines of every level are in the log file, its debugging ones as DEBUG
    std::ifstream log(home.file("Documents/Ruvidevi/logs/pws.log"));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find(";DEBUG;log_emit_function;[LWS] (log level : 16) : "), std::string::npos);
}

TEST_F(WsSide, BadMessagesAreRefusedAndTheConnectionServesOn)
{
    startProxy();
    Client client;
    ASSERT_TRUE(client.open(url)) << client.dump();
    client.send(R"({"uuid": "c1", "event": "init_pseudo_agent", "name": "pseudo"})");
    client.send(std::string(R"({"uuid": "c1", "event": "update_definition", "definition": )") + kDefinition + "}");
    client.send(R"({"uuid": "c1", "event": "start"})");
    struct Case {
        std::string message;
        std::string logged; // a regular expression; empty: nothing logged
    } cases[] = {
        {"not json at all", ""},
        {"[1, 2]", quoted("'[1, 2]' does not contain a valid JSON structure")},
        {R"({"event": "start"})", "does not contain an 'uuid' field"},
        {R"({"uuid": 7, "event": "start"})", "does not contain an 'uuid' field"},
        {R"({"uuid": "c1"})", "does not contain an 'event' field"},
        {R"({"uuid": "c1", "event": "dance"})", "'dance' is an unknown event"},
        {R"({"uuid": "nobody", "event": "start"})", "Agent is not initiated for this socket$"},
        {R"({"uuid": "nobody", "event": "write_iop", "iop": {"type": 1, "name": "in", "value_type": 3, "value": "x"}})",
         "Agent is not initiate for this socket$"},
        {R"({"uuid": "nobody", "event": "update_mapping", "mapping": {}})", "Agent is not initiate for this socket$"},
        {R"({"uuid": "nobody", "event": "send_call", "agent_name": "x", "call_name": "y"})",
         "Agent is not initiated for this socket$"},
        {R"({"uuid": "c1", "event": "init_pseudo_agent", "name": "again"})", "Agent pseudo\\(.*\\) is already initiated for this socket"},
        {R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 9, "name": "in", "value_type": 3, "value": "x"}})", "Unknown io type 9"},
        {R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 1, "name": "in", "value_type": 8, "value": "x"}})", "Unknown value type 8"},
        {R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 3, "name": "level", "value_type": 5}})", "Attribute cannot be an impulsion"},
        {R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 1, "name": "bytes", "value_type": 6, "value": "not base64!"}})",
         "value of IO bytes is not Base64 : rejecting"},
        {R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 1, "value_type": 3, "value": "x"}})", "has no name : can't write it"},
        {R"({"uuid": "c1", "event": "send_call", "agent_name": "x"})", "doe snot contain a service name"},
        {R"({"uuid": "c1", "event": "send_call", "call_name": "x"})", "does not contain an 'agent_name' field"},
        {R"({"uuid": "c1", "event": "send_call", "agent_name": "x", "call_name": "y", "arguments_call": [{"type": 5}]})",
         "Service argument can't has impulsion type"},
        {R"({"uuid": "c1", "event": "send_call", "agent_name": "x", "call_name": "y", "arguments_call": [{"type": 17}]})",
         "Unknown service argument type"},
        {R"({"uuid": "c1", "event": "update_definition", "definition": {"inputs": "none"}})", "definition is invalid"},
        // a service without a name is carried, without a callback
        {R"({"uuid": "c1", "event": "update_definition", "definition": {"name": "pseudo", "services": [{"name": ""}]}})",
         "Update definition for agent pseudo"},
        {std::string(R"({"uuid": "c1", "event": "update_definition", "definition": )") + kDefinition + "}",
         "Update definition for agent pseudo"},
    };
    for (const Case &c : cases) {
        size_t from = proxy.lineCount();
        client.send(c.message);
        if (!c.logged.empty()) {
            EXPECT_NE(proxy.findLine(c.logged, 5s, &from), "") << c.message << "\n" << proxy.dump();
        }
    }
    // Without a value, or with a value of the wrong JSON type, a write stops before its IO type
    // is looked at.
    size_t from = proxy.lineCount();
    for (const char *quiet : {
             R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 9, "name": "in", "value_type": 3}})",
             R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 9, "name": "in", "value_type": 3, "value": 5}})",
             R"({"uuid": "c1", "event": "marker"})"})
        client.send(quiet);
    EXPECT_NE(proxy.findLine("'marker' is an unknown event", 5s), "") << proxy.dump();
    for (const std::string &line : proxy.linesFrom(from))
        EXPECT_EQ(line.find("Unknown io type"), std::string::npos) << line;
    // a message beyond the size limit is dropped whole
    from = proxy.lineCount();
    client.writeLine("send " + std::string(17u << 20, 'x'));
    EXPECT_NE(proxy.findLine("message of more than [0-9]+ bytes received : dropped", 20s, &from), "") << proxy.dump();
    // the connection and its pseudo-agent serve on
    client.send(R"({"uuid": "c1", "event": "write_iop", "iop": {"type": 3, "name": "level", "value_type": 2, "value": 1.5}})");
    EXPECT_NE(client.next(quoted(R"("name":"level","value_type":2,"value":1.5)")), "") << client.dump() << proxy.dump();
    client.writeLine("exit");
    client.waitExit(10s);
}

// A plain HTTP request (no upgrade) on the WebSocket port gets no answer: its connection waits
// without waking the server until the server's time-out closes it, whatever else the client sends
// meanwhile. What the proxy writes to its log and the processor time it uses while such
// connections wait are those of the same proxy idle.
TEST_F(WsSide, PlainHttpRequestsWaitAtNoCostUntilTheServerClosesThem)
{
    startProxy();
    const std::string log = home.file("Documents/Ruvidevi/logs/pws.log");
    const std::string get = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string post = "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4\r\n\r\n";
    struct Case {
        const char *what;
        std::string request;
        std::string later; // sent once the request has been taken
        bool endWriting;   // then the client ends its writing (as nc does at the end of its input)
    } cases[] = {
        {"left open", get, "", false},
        {"its client's writing ended", get, "", true},
        {"another request behind it", get, "GET /again HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", false},
        {"its body sent later", post, "body", false},
        {"its body with it", post + "body", "", false},
        {"its body with it, its client's writing ended", post + "body", "", true},
    };

    auto measure = [&] {
        size_t lines = lineCount(log);
        long ticks = cpuTicks(proxy.pid());
        std::this_thread::sleep_for(2s);
        return std::pair<size_t, long>(lineCount(log) - lines, cpuTicks(proxy.pid()) - ticks);
    };
    auto [idleLines, idleTicks] = measure();

    std::vector<int> connections;
    for (const Case &c : cases) {
        int fd = connectTo(wsPort);
        ASSERT_GE(fd, 0) << c.what;
        ASSERT_EQ(send(fd, c.request.data(), c.request.size(), MSG_NOSIGNAL), (ssize_t)c.request.size()) << c.what;
        connections.push_back(fd);
    }
    std::this_thread::sleep_for(300ms);
    for (size_t i = 0; i < connections.size(); ++i) {
        const Case &c = cases[i];
        if (!c.later.empty())
            EXPECT_EQ(send(connections[i], c.later.data(), c.later.size(), MSG_NOSIGNAL), (ssize_t)c.later.size());
        if (c.endWriting)
            shutdown(connections[i], SHUT_WR);
    }
    std::this_thread::sleep_for(500ms);
    auto [waitingLines, waitingTicks] = measure();
    // a few lines of libwebsockets' own timers at most (a busy server writes thousands a second)
    EXPECT_LE(waitingLines, idleLines + 50) << "lines written while the connections wait";
    EXPECT_LE(waitingTicks, idleTicks + 25) << "processor time (clock ticks) used while the connections wait";

    for (size_t i = 0; i < connections.size(); ++i) {
        std::optional<std::string> received = readToClose(connections[i], 15s);
        ASSERT_TRUE(received) << "a request " << cases[i].what << ": its connection was never closed";
        EXPECT_EQ(*received, "") << "a request " << cases[i].what;
        close(connections[i]);
    }

    // the side serves WebSocket clients on
    Client client;
    EXPECT_TRUE(client.open(url)) << client.dump() << proxy.dump();
    client.writeLine("exit");
    client.waitExit(10s);
}

TEST_F(WsSide, ListensOnItsAddressOnlyAndAsksForTheToken)
{
    std::string token = "a shared secret";
    startProxy({"--tokenFile", home.write("token", token + "\n")});
    Client other, none, wrong, right;
    EXPECT_FALSE(other.open("ws://127.0.0.2:" + std::to_string(wsPort), token)) << other.dump();
    EXPECT_FALSE(none.open(url)) << none.dump();
    EXPECT_FALSE(wrong.open(url, "not the secret")) << wrong.dump();
    EXPECT_TRUE(right.open(url, token)) << right.dump() << proxy.dump();
    EXPECT_EQ(proxy.count("websocket client refused: no valid access token"), 2u) << proxy.dump();
    right.writeLine("exit");
    right.waitExit(10s);
}

} // namespace
