// The HTTP side driven by curl: /call with and without waiting (the reply comes from a
// pseudo-agent of another proxy's WebSocket side, so that it crosses the network), /write,
// refused agents, bad requests, the agent list, the access token and the listening address.
#include "proxy_support.h"

#include <algorithm>
#include <regex>

using namespace proxy_test;

namespace {

const std::string kCurl = "/usr/bin/curl";
const std::string kPython = "/usr/bin/python3";
const std::string kClient = OMBPROXY_TESTS_DIR "/ws_client.py";

struct Answer {
    int curlStatus = -1;
    int status = 0;
    std::string contentType;
    std::string body;
};

// One request; `body` given: a POST of that body (or `method`).
Answer request(const std::string &url, const std::optional<std::string> &body = std::nullopt,
               const std::string &method = "", const std::vector<std::string> &headers = {})
{
    std::vector<std::string> args{"-s", "-g", "--max-time", "20", "-w", "\n%{http_code} %{content_type}"};
    if (!method.empty())
        args.insert(args.end(), {"-X", method});
    if (body)
        args.insert(args.end(), {"--data-binary", *body, "-H", "Content-Type: application/json"});
    for (const std::string &h : headers)
        args.insert(args.end(), {"-H", h});
    args.push_back(url);
    RunResult run = runProgram(kCurl, args, {}, 30s);
    Answer answer;
    answer.curlStatus = run.status;
    size_t last = run.out.rfind('\n');
    if (last == std::string::npos)
        return answer;
    answer.body = run.out.substr(0, last);
    std::string tail = run.out.substr(last + 1);
    answer.status = atoi(tail.c_str());
    size_t space = tail.find(' ');
    answer.contentType = space == std::string::npos ? "" : tail.substr(space + 1);
    return answer;
}

struct Client : AgentProcess {
    size_t seen = 0;
    void send(const std::string &json)
    {
        size_t from = lineCount();
        writeLine("send " + json);
        findLine("^DONE send", 5s, &from);
    }
};

struct HttpSide : testing::Test {
    TempDir home;
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    int httpPort = freePort();
    std::string base = "http://127.0.0.1:" + std::to_string(httpPort);
    AgentProcess proxy;
    Probe alpha;

    void startProxy(const std::vector<std::string> &extra = {})
    {
        std::vector<std::string> args{"--device", "lo", "--port", port, "--name", "phttp", "--http", base, "--verbose"};
        args.insert(args.end(), extra.begin(), extra.end());
        proxy.start(kProxy, args, {{"HOME", home.path()}});
        ASSERT_NE(proxy.findLine("http proxy started at"), "") << proxy.dump();
    }
    // Calls svc of the agents named alpha until each of `probes` has got such a call, which means
    // the proxy knows them all with their services. The proxy refuses the call while it knows none
    // of them; a call it accepts goes to every agent of the name it knows, so one that has not
    // reached them all is made again.
    void waitUntilCalled(const std::vector<Probe *> &probes)
    {
        const std::string called = "^CALLED svc phttp - text=ping n=";
        auto allCalled = [&] {
            return std::all_of(probes.begin(), probes.end(), [&](Probe *p) { return p->count(called) > 0; });
        };
        auto end = Clock::now() + 20s;
        for (int n = 0; !allCalled() && Clock::now() < end; ++n) {
            const std::string number = std::to_string(n);
            if (request(base + "/call?agent=alpha&service=svc&text=ping&n=" + number).status != 200) {
                std::this_thread::sleep_for(50ms);
                continue;
            }
            // accepted: wait until the call has reached an agent, then see whether it reached all
            auto reached = [&] {
                return std::any_of(probes.begin(), probes.end(),
                                   [&](Probe *p) { return p->count(called + number + "$") > 0; });
            };
            while (!reached() && Clock::now() < end)
                std::this_thread::sleep_for(10ms);
        }
        for (Probe *p : probes)
            ASSERT_NE(p->count(called), 0u) << p->dump() << proxy.dump();
    }
    void waitForAlpha() { waitUntilCalled({&alpha}); }

    // The replying agent: the pseudo-agent "replier" of another proxy's WebSocket side, so that
    // replies cross the network, with the service "ask" (q: string) and its reply `reply` (the
    // JSON of its declaration); callable once this returns.
    AgentProcess wsProxy;
    Client client;
    void startReplier(const std::string &reply)
    {
        int wsPort = freePort();
        std::string wsUrl = "ws://127.0.0.1:" + std::to_string(wsPort);
        wsProxy.start(kProxy, {"--device", "lo", "--port", port, "--name", "pws", "--ws", wsUrl},
                      {{"HOME", home.path()}});
        std::this_thread::sleep_for(500ms);
        client.start(kPython, {kClient, wsUrl});
        ASSERT_NE(client.findLine("^CONNECTED"), "") << client.dump() << wsProxy.dump();
        client.send(R"({"uuid": "r", "event": "init_pseudo_agent", "name": "replier"})");
        client.send(R"({"uuid": "r", "event": "update_definition", "definition": {"name": "replier", "services": [)"
                    R"({"name": "ask", "arguments": [{"name": "q", "type": "STRING"}], "replies": [)"
                    + reply + "]}]}})");
        client.send(R"({"uuid": "r", "event": "start"})");
        auto end = Clock::now() + 20s;
        while (Clock::now() < end && request(base + "/call?agent=replier&service=ask&q=ready").status != 200)
            std::this_thread::sleep_for(300ms);
    }
    // The token of the next call of "ask" with `q` that the replier receives.
    std::string tokenOfCall(const std::string &q)
    {
        std::string call = client.findLine(R"("call_name":"ask".*"value":")" + q + "\"", 15s, &client.seen);
        std::smatch m;
        EXPECT_TRUE(std::regex_search(call, m, std::regex(R"x("token":"([^"]+)")x"))) << call << client.dump();
        return m.size() > 1 ? m[1].str() : "";
    }

    void TearDown() override
    {
        if (client.alive()) {
            client.writeLine("exit");
            client.waitExit(10s);
        }
        if (wsProxy.alive()) {
            wsProxy.stop();
            EXPECT_EQ(wsProxy.waitExit(), 0) << wsProxy.dump();
        }
        alpha.writeLine("exit");
        alpha.waitExit(5s);
        proxy.stop();
        EXPECT_EQ(proxy.waitExit(), 0) << proxy.dump();
    }
};

TEST_F(HttpSide, CallsWritesAndRefusals)
{
    const std::string kLineEnd =
        "URL holds an encoded line end (%0A or %0D), which cuts it short: send such a text in the JSON body of a POST";
    startProxy();
    alpha.join("alpha", port);
    alpha.command("input in string");
    alpha.command("input bin data");
    alpha.command("input num int");
    alpha.command("input real double");
    alpha.command("input flag bool");
    alpha.command("serve svc text:string n:int");
    waitForAlpha();

    struct Case {
        std::string path;
        std::optional<std::string> body; // POST
        int status;
        std::string answer;  // the whole body
        std::string method = ""; // other than GET and POST
    } cases[] = {
        {"/call?agent=alpha&service=svc&text=hi&n=4&token=t", {}, 200, ""},
        // URLs of 5 KB (answered as the rules for long values say) and of 40 KB (over the
        // longest request head: refused at once); the side goes on serving
        {"/call?agent=alpha&service=" + std::string(5000, 's'), {}, 400, "URL does not contain a valid 'service' argument"},
        {"/call?agent=alpha&service=" + std::string(40000, 's'), {}, 414,
         "URL too long: the request line is over 32768 bytes"},
        {"/call", R"({"agent": "alpha", "service": "svc", "arguments": {"text": "by name", "n": 2}})", 200, ""},
        {"/call", R"({"agent": "alpha", "service": "svc", "arguments": ["by place", 5]})", 200, ""},
        {"/call", R"({"agent": "alpha", "service": "svc", "arguments": ["one short"]})", 400,
         "Invalid arguments to call service svc in agent alpha in our platform"},
        {"/call", R"({"agent": "alpha", "service": "svc", "arguments": {"text": 3, "n": 2}})", 400,
         "Invalid arguments to call service svc in agent alpha in our platform"},
        {"/call?agent=alpha&service=svc&text=x&n=notanumber", {}, 400,
         "Invalid arguments to call service svc in agent alpha in our platform"},
        {"/call?agent=alpha&service=svc&wait=true", {}, 400, "URL does not contain a valid 'wait' argument (1 or 0 expected)"},
        {"/call?agent=alpha&service=svc&timeout_ms=abc", {}, 400,
         "URL does not contain a valid 'timeout_ms' argument (integer) expected)"},
        {"/call?service=svc", {}, 400, "URL does not contain a valid 'agent' argument"},
        {"/call?agent=alpha", {}, 400, "URL does not contain a valid 'service' argument"},
        {"/call?agent=ghost&service=svc", {}, 400, "Agent ghost is not in our platform"},
        {"/call?agent=alpha&service=nope", {}, 400, "Service nope doesn't exist in agent alpha in our platform"},
        {"/call?agent=alpha&service=svc&text=x&n=1&wait=1", {}, 400,
         "Service svc doesn't have a reply in agent alpha in our platform, can't wait reply from this service call"},
        {"/call?agent=Ruvidevi-Editor&service=svc", {}, 403, "Agent Ruvidevi-Editor is unauthorised"},
        {"/call", "not json", 400, "Empty JSON body received"},
        {"/call", "", 400, "Empty JSON body received"},
        // a value followed by more is no JSON body, whatever the JSON parser takes
        {"/call", R"({"agent": "alpha", "service": "svc", "arguments": ["x", 1]} and more)", 400, "Empty JSON body received"},
        {"/write", R"({"agent": "alpha", "input": "in", "value": "tail"} {"x": 1})", 400, "Empty JSON body received"},
        {"/write", R"( /* a comment */ {"agent": "alpha", "input": "in", "value": "br}ace\"s"} // end)", 200, ""},
        {"/call", "[1]", 400, "Invalid JSON body received, expected JSON object"},
        {"/call", R"({"agent": 1})", 400, "Body does not contain a valid 'agent' field"},
        {"/call", R"({"agent": "alpha"})", 400, "Body does not contain a valid 'service' field"},
        {"/call", R"({"agent": "alpha", "service": "svc", "arguments": 3})", 400,
         "Body does not contain a valid 'arguments' field"},
        {"/call", R"({"agent": "alpha", "service": "svc", "wait": 1})", 400, "Body does not contain a valid 'wait' field"},
        {"/call", R"({"agent": "alpha", "service": "svc", "timeout_ms": "x"})", 400,
         "Body does not contain a valid 'timeout_ms' field"},
        {"/call", R"({"agent": "alpha", "service": "svc", "token": 5})", 400, "Body does not contain a valid 'token' field"},
        {"/elsewhere", {}, 404, "Receive GET on /elsewhere : unhandled endpoint"},
        {"/elsewhere", "{}", 404, "Receive POST on /elsewhere : unhandled endpoint"},
        {"/call", {}, 405, "Request not allowed", "PUT"},
        {"/write?agent=alpha&input=in&value=by%20get", {}, 200, ""},
        // the server cuts a URL at an encoded line end: refused, not written or called cut short
        {"/write?agent=alpha&input=in&value=A%0AB", {}, 400, kLineEnd},
        {"/write?agent=alpha&input=in&value=A%0DB", {}, 400, kLineEnd},
        {"/write?agent=alpha&input=in&value=%0Alead", {}, 400, kLineEnd},
        {"/call?agent=alpha&service=svc&text=L%0AM&n=4", {}, 400, kLineEnd},
        {"/write", R"({"agent": "alpha", "input": "in", "value": "two\nlines"})", 200, ""},
        {"/write?agent=alpha&input=in", {}, 400, "URL does not contain a valid 'value' argument"},
        {"/write?agent=alpha&input=nothing&value=1", {}, 400, "Input nothing doesn't exist in agent alpha in our platform"},
        {"/write", R"({"agent": "alpha", "input": "bin", "value": "AAH/"})", 200, ""},
        {"/write", R"({"agent": "alpha", "input": "bin", "value": "not base64!"})", 400,
         "Value for input bin of agent alpha is not Base64"},
        {"/write", R"([{"agent": "alpha", "input": "in", "value": 3}, {"agent": "ghost", "input": "in", "value": true}])",
         400, "Agent ghost is not in our platform"},
        {"/write", R"([{"agent": "alpha", "input": "in", "value": true}, 7])", 400,
         "JSON body does not contain a valid JSON structure, JSON array must contains JSON objects. Received : "
         R"([{"agent": "alpha", "input": "in", "value": true}, 7])"},
        {"/write", "7", 400, "JSON body does not contain a valid JSON structure. Received : 7"},
        {"/write", R"({"agent": "alpha", "input": "in"})", 400, "Body does not contain a valid 'value' field"},
        // a value that its input's type cannot take is refused (it was written as 0)
        {"/write?agent=alpha&input=num&value=abc", {}, 400, "Value for input num of agent alpha is not an integer"},
        {"/write?agent=alpha&input=num&value=99999999999", {}, 400, "Value for input num of agent alpha is not an integer"},
        {"/write", R"({"agent": "alpha", "input": "num", "value": 2.5})", 400,
         "Value for input num of agent alpha is not an integer"},
        {"/write?agent=alpha&input=num&value=-12", {}, 200, ""},
        {"/write?agent=alpha&input=real&value=1.5x", {}, 400, "Value for input real of agent alpha is not a number"},
        {"/write?agent=alpha&input=real&value=1.5e3", {}, 200, ""},
        {"/write?agent=alpha&input=flag&value=yes", {}, 400,
         "Value for input flag of agent alpha is not a bool (0, 1, true or false)"},
        {"/write", R"({"agent": "alpha", "input": "flag", "value": true})", 200, ""},
    };
    for (const Case &c : cases) {
        Answer answer = request(base + c.path, c.body, c.method);
        EXPECT_EQ(answer.status, c.status) << c.path << " " << c.body.value_or("") << "\n" << answer.body;
        EXPECT_EQ(answer.body, c.answer) << c.path << " " << c.body.value_or("");
        EXPECT_EQ(answer.contentType, "text/plain") << c.path;
    }
    // a header that makes the request head too long: 431, and the side still serves
    Answer big = request(base + "/call?agent=alpha&service=svc&text=x&n=1", std::nullopt, "",
                         {"X-Filler: " + std::string(40000, 'f')});
    EXPECT_EQ(big.status, 431) << big.body;
    EXPECT_EQ(big.body, "Request header fields too large: the request head is over 32768 bytes");
    EXPECT_EQ(big.contentType, "text/plain");
    EXPECT_EQ(request(base + "/call?agent=alpha&service=svc&text=after&n=9").status, 200);
    // what was done reached alpha
    for (const char *line : {"^CALLED svc phttp - text=hi n=4$", "^CALLED svc phttp - text=by name n=2$",
                             "^CALLED svc phttp - text=by place n=5$", "^INPUT in by get$", "^INPUT bin 0001ff$",
                             "^INPUT in 3$", "^CALLED svc phttp - text=after n=9$", "^INPUT num -12$",
                             "^INPUT real 1500\\.000000$", "^INPUT flag true$", "^INPUT in two lines$", "^INPUT in br}ace\"s$"})
        EXPECT_NE(alpha.findLine(line), "") << line << "\n" << alpha.dump();
    EXPECT_EQ(alpha.count("^INPUT in 1$"), 0u) << "nothing after the first failure of an array";
    EXPECT_EQ(alpha.count("^INPUT (num|real|flag) "), 3u) << alpha.dump();
    EXPECT_EQ(alpha.count("^CALLED svc phttp - text=one short"), 0u);
    EXPECT_EQ(alpha.count("^INPUT in (A|lead|tail)$|^CALLED svc phttp - text=(L|x)"), 0u) << alpha.dump();
}

TEST_F(HttpSide, WaitedCallsGetTheirReplyOrTimeOut)
{
    startProxy();
    startReplier(R"({"name": "answer", "arguments": [{"name": "a", "type": "STRING"}, {"name": "n", "type": "INTEGER"},)"
                 R"( {"name": "d", "type": "DATA"}]})");

    // the reply of a waited call comes back as JSON with the client's token
    std::thread caller([&] {
        Answer answer = request(base + "/call?agent=replier&service=ask&q=question&wait=1&token=mine");
        EXPECT_EQ(answer.status, 200) << answer.body << proxy.dump();
        EXPECT_EQ(answer.contentType, "application/json");
        EXPECT_EQ(answer.body, R"({"reply":"answer","arguments":{"a":"yes","n":42,"d":"AQI="},"token":"mine"})");
    });
    std::string token = tokenOfCall("question");
    // a reply that the service does not declare is not taken: the client waits on
    client.send(std::string(R"({"uuid": "r", "event": "send_call", "agent_name": "phttp", "call_name": "other", "token": ")")
                + token + R"("})");
    EXPECT_NE(proxy.findLine("Wrong reply 'other' received from"), "") << proxy.dump();
    client.send(std::string(R"({"uuid": "r", "event": "send_call", "agent_name": "phttp", "call_name": "answer", "token": ")")
                + token
                + R"(", "arguments_call": [{"type": 3, "value": "yes"}, {"type": 1, "value": 42}, {"type": 6, "value": "AQI="}]})");
    caller.join();

    // without a reply: the time-out answers
    auto start = Clock::now();
    Answer late = request(base + "/call", R"({"agent": "replier", "service": "ask", "arguments": ["q"], "wait": true, "timeout_ms": 700})");
    EXPECT_EQ(late.status, 404);
    EXPECT_EQ(late.body, "TIMEOUT : Service was called but no agent replied to the service");
    EXPECT_GE(Clock::now() - start, 600ms);

    // without timeout_ms, the 6 s time-out, and a replier that is gone meanwhile: the time-out
    // still answers (the server closed the connection after 5 s, without an answer)
    start = Clock::now();
    std::thread gone([&] {
        Answer answer = request(base + "/call?agent=replier&service=ask&q=gone&wait=1");
        EXPECT_EQ(answer.status, 404) << answer.body;
        EXPECT_EQ(answer.body, "TIMEOUT : Service was called but no agent replied to the service");
    });
    tokenOfCall("gone");
    client.writeLine("exit");
    client.waitExit(10s);
    gone.join();
    EXPECT_GE(Clock::now() - start, 5900ms);
}

// A reply sent without the call's token cannot be told apart from the reply of another call: the
// waiting client is told so at once, instead of a time-out saying that no agent replied.
TEST_F(HttpSide, AReplyWithoutTheTokenIsAnsweredAtOnce)
{
    startProxy();
    startReplier(R"({"name": "answer", "arguments": [{"name": "a", "type": "STRING"}]})");
    Answer answer;
    auto start = Clock::now();
    std::thread caller([&] { answer = request(base + "/call?agent=replier&service=ask&q=untold&wait=1&timeout_ms=15000"); });
    tokenOfCall("untold");
    client.send(R"({"uuid": "r", "event": "send_call", "agent_name": "phttp", "call_name": "answer",)"
                R"( "arguments_call": [{"type": 3, "value": "no token"}]})");
    caller.join();
    EXPECT_EQ(answer.status, 502) << answer.body << proxy.dump();
    EXPECT_EQ(answer.body, "Agent replier replied answer to service ask without the token of the call: a waited call "
                           "cannot receive this reply");
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_NE(proxy.findLine("WARNING;http_observeChannelsCallback;Reply 'answer' received from pws\\([0-9A-F]+\\) "
                             "without the token of its call: a waited call cannot receive it$"),
              "")
        << proxy.dump();
}

// A reply of any size reaches the HTTP client whole, as valid JSON: a text of 1 MiB here (the
// answer was cut at 4,095 bytes).
TEST_F(HttpSide, AReplyOfAnySizeArrivesWhole)
{
    startProxy();
    alpha.join("alpha", port);
    startReplier(R"({"name": "answer", "arguments": [{"name": "text", "type": "STRING"}]})");
    std::string text;
    for (size_t i = 0; text.size() < (1u << 20); ++i)
        text += "line" + std::to_string(i) + "_";
    std::string file = home.write("big.txt", text);

    Answer answer;
    std::thread caller([&] { answer = request(base + "/call?agent=replier&service=ask&q=big&wait=1&timeout_ms=15000"); });
    std::string token = tokenOfCall("big");
    // the reply, sent by alpha with the call's token
    alpha.command("callargs phttp answer " + token + " file:" + file);
    caller.join();
    EXPECT_EQ(answer.status, 200) << proxy.dump();
    EXPECT_EQ(answer.contentType, "application/json");
    const std::string expected = R"({"reply":"answer","arguments":{"text":")" + text + "\"}}";
    EXPECT_EQ(answer.body.size(), expected.size());
    EXPECT_TRUE(answer.body == expected) << answer.body.substr(0, 200);
}

TEST_F(HttpSide, EachAgentOfTheNameIsCalledOnce)
{
    startProxy();
    alpha.join("alpha", port);
    alpha.command("serve svc text:string n:int");
    Probe twin;
    twin.join("alpha", port);
    twin.command("serve svc text:string n:int");
    waitUntilCalled({&alpha, &twin});
    EXPECT_EQ(request(base + "/call?agent=alpha&service=svc&text=once&n=1").status, 200);
    // the proxy's calls reach an agent in the order it makes them: once both have the call made
    // after it, a repeated first call would have come before
    EXPECT_EQ(request(base + "/call?agent=alpha&service=svc&text=after&n=2").status, 200);
    for (Probe *p : {&alpha, &twin}) {
        EXPECT_NE(p->findLine("^CALLED svc phttp - text=after n=2$"), "") << p->dump();
        EXPECT_EQ(p->count("^CALLED svc phttp - text=once n=1$"), 1u) << p->dump();
    }
    twin.writeLine("exit");
}

TEST_F(HttpSide, AgentListTokenAndAddress)
{
    std::string token = "another secret";
    startProxy({"--agents", "alpha", "--tokenFile", home.write("token", token)});
    EXPECT_NE(proxy.findLine("http proxy is configured to expose 1 agents accordingly to --agents option"), "");
    alpha.join("alpha", port);
    alpha.command("serve svc text:string n:int");
    const std::vector<std::string> bearer{"Authorization: Bearer " + token};
    Answer none = request(base + "/call?agent=alpha&service=svc&text=a&n=1");
    EXPECT_EQ(none.status, 401) << none.body;
    Answer wrong = request(base + "/call?agent=alpha&service=svc&text=a&n=1", std::nullopt, "",
                           {"Authorization: Bearer not it"});
    EXPECT_EQ(wrong.status, 401) << wrong.body;
    Answer other = request(base + "/call?agent=beta&service=svc", std::nullopt, "", bearer);
    EXPECT_EQ(other.status, 403);
    EXPECT_EQ(other.body, "Agent beta is unauthorised");
    auto end = Clock::now() + 20s;
    int status = 0;
    while (Clock::now() < end && (status = request(base + "/call?agent=alpha&service=svc&text=a&n=1", std::nullopt, "", bearer).status) != 200)
        std::this_thread::sleep_for(300ms);
    EXPECT_EQ(status, 200);
    EXPECT_NE(alpha.findLine("^CALLED svc phttp - text=a n=1$"), "") << alpha.dump();
    // the server listens on 127.0.0.1 only
    Answer elsewhere = request("http://127.0.0.2:" + std::to_string(httpPort) + "/call?agent=alpha&service=svc",
                               std::nullopt, "", bearer);
    EXPECT_EQ(elsewhere.status, 0);
    EXPECT_EQ(elsewhere.curlStatus, 7) << "connection refused";
}

// The --http url is read up to the digits of its port ("/rest/v1" after it is passed over), and
// the answers carry the status line and the common headers only, without a content length.
TEST_F(HttpSide, TheUrlIsReadUpToItsPortAndAnswersCarryTheCommonHeaders)
{
    const std::string served = base;
    base += "/rest/v1";
    startProxy();
    Answer ghost = request(served + "/call?agent=ghost&service=x");
    EXPECT_EQ(ghost.status, 400) << proxy.dump();
    EXPECT_EQ(ghost.body, "Agent ghost is not in our platform");
    RunResult heads = runProgram(kCurl, {"-s", "-D", "-", "-o", "/dev/null", served + "/call?agent=ghost&service=x"});
    // no content length: the answer ends with its connection
    EXPECT_EQ(heads.out.find("content-length:"), std::string::npos) << heads.out;
    EXPECT_NE(heads.out.find("connection: close"), std::string::npos) << heads.out;
    for (const char *added : {"content-security-policy", "x-content-type-options", "x-xss-protection",
                              "x-frame-options", "referrer-policy"})
        EXPECT_EQ(heads.out.find(added), std::string::npos) << added << "\n" << heads.out;
}

// With --httpCert and --httpPrivateKey the server speaks TLS only.
TEST_F(HttpSide, ServesOverTls)
{
    RunResult made = runProgram("/usr/bin/openssl",
                                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-days", "1",
                                 "-keyout", home.file("key.pem"), "-out", home.file("cert.pem")});
    ASSERT_EQ(made.status, 0) << made.err;
    base = "https://127.0.0.1:" + std::to_string(httpPort);
    startProxy({"--httpCert", home.file("cert.pem"), "--httpPrivateKey", home.file("key.pem")});
    EXPECT_NE(proxy.findLine("http server use SSL"), "");
    // trusted through the server's own certificate
    std::vector<std::string> args{"-s", "--cacert", home.file("cert.pem"), "-w", "\n%{http_code}",
                                  base + "/call?agent=ghost&service=x"};
    RunResult secure = runProgram(kCurl, args);
    EXPECT_EQ(secure.out, "Agent ghost is not in our platform\n400") << secure.err << proxy.dump();
    Answer plain = request("http://127.0.0.1:" + std::to_string(httpPort) + "/call?agent=ghost&service=x");
    EXPECT_NE(plain.status, 400) << "no answer in clear";
}

} // namespace
