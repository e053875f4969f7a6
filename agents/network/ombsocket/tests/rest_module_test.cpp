// The REST client and its services, in the test's process, against an HTTP server of the test's
// own on 127.0.0.1 (python3's http.server).
#include "module_support.h"
#include "ombREST.h"

using namespace ombsocket;
using namespace socket_test;

namespace {

// The body is optional so that a null body can be told from an empty one, and the kind starts at
// -1 so that an entry nobody filled in stands out.
struct Completion {
    std::string url;
    int kind = -1;
    std::optional<std::string> body;
};

// The user pointer must be a std::vector<Completion>. The text is built from the pointer and the
// size, so zero bytes inside a body are kept; "\0\1\2" would come out as three bytes and not as an
// empty string.
void collect(const char *url, int kind, const char *body, size_t size, void *user)
{
    auto *completions = static_cast<std::vector<Completion> *>(user);
    completions->push_back({url, kind, body ? std::optional<std::string>(std::string(body, size)) : std::nullopt});
    // Reads one byte past the reported size on purpose: the client has to put a zero there that
    // the size does not count.
    EXPECT_TRUE(!body || body[size] == '\0'); // the bytes can be read as text
}

// Starts a fresh HTTP server and a fresh client for each test. Called directly, as in the tests of
// this fixture, a request has finished when the function returns, so its completion can be checked
// on the next line without any waiting.
struct RestModule : testing::Test {
    TempDir dir;
    LogFile log{dir.file("agent.log")};
    AgentProcess server;
    std::string base;
    ombREST_t *client = nullptr;
    std::vector<Completion> completions;

    void SetUp() override
    {
        server.start(kPython, {kHttpServer});
        int port = reportedNumber(server, "LISTENING");
        ASSERT_NE(port, 0) << server.dump();
        base = "http://127.0.0.1:" + std::to_string(port);
        client = ombREST_new();
        ASSERT_NE(client, nullptr);
    }
    // The pointer is tested because a derived fixture or a test may have destroyed the client
    // already. This relies on ombREST_destroy, which takes the address of the pointer, setting it
    // to null.
    void TearDown() override
    {
        if (client)
            ombREST_destroy(&client);
        // The definition belongs to the process and not to the fixture, so services registered by
        // one test would otherwise still be there in the next.
        omb_clear_definition();
    }
    // The body of the one completion the last request gave.
    std::optional<std::string> lastBody()
    {
        // Gives no value both when nothing was completed and when the completion had no body.
        return completions.empty() ? std::nullopt : completions.back().body;
    }
};

TEST_F(RestModule, EveryVerbAndStatus)
{
    struct Case {
        // The requests are stored as lambdas and run one after another on the same client, so an
        // option left over from one verb would spoil the next. The order of the rows matters for
        // the GET after PUT and DELETE.
        std::function<void()> request;
        std::string path;
        int kind;
        std::optional<std::string> body;
    } cases[] = {
        {[&] { ombREST_get(client, (base + "/text").c_str(), collect, &completions); }, "/text", OMBREST_GET, "hello"},
        // an HTTP error is a completed request with its page
        {[&] { ombREST_get(client, (base + "/missing").c_str(), collect, &completions); }, "/missing", OMBREST_GET,
         "<html>not here</html>"},
        {[&] { ombREST_get(client, (base + "/error").c_str(), collect, &completions); }, "/error", OMBREST_GET, "boom"},
        // redirections are followed; the url reported is the one asked for
        {[&] { ombREST_get(client, (base + "/redirect").c_str(), collect, &completions); }, "/redirect", OMBREST_GET,
         "hello"},
        {[&] { ombREST_post(client, (base + "/echo").c_str(), "abc", 3, collect, &completions); }, "/echo",
         OMBREST_POST, "POST 3 616263"},
        {[&] { ombREST_post(client, (base + "/echo").c_str(), "abc", 4, collect, &completions); }, "/echo",
         OMBREST_POST, "POST 4 61626300"},
        {[&] { ombREST_post(client, (base + "/echo").c_str(), "", 0, collect, &completions); }, "/echo", OMBREST_POST,
         "POST 0 "},
        {[&] { ombREST_put(client, (base + "/echo").c_str(), "\0\1\2", 3, collect, &completions); }, "/echo",
         OMBREST_PUT, "PUT 3 000102"},
        {[&] { ombREST_delete(client, (base + "/item").c_str(), collect, &completions); }, "/item", OMBREST_DELETE,
         "DELETE done"},
        // after a PUT and a DELETE, a GET is a plain GET again
        {[&] { ombREST_get(client, (base + "/echo").c_str(), collect, &completions); }, "/echo", OMBREST_GET,
         "GET 0 "},
    };
    for (const Case &c : cases) {
        // Cleared for each row, so that a size of 1 means this very request called back exactly
        // once.
        completions.clear();
        c.request();
        ASSERT_EQ(completions.size(), 1u) << c.path;
        EXPECT_EQ(completions[0].url, base + c.path);
        EXPECT_EQ(completions[0].kind, c.kind) << c.path;
        EXPECT_EQ(completions[0].body, c.body) << c.path;
    }
    // One of the two comes from the plain request for /text and the other from following
    // /redirect.
    EXPECT_EQ(server.count("^REQUEST GET /text 0 - ombREST/1.0 -$"), 2u) << server.dump(); // redirected once
    EXPECT_EQ(server.count("^REQUEST PUT /echo 3 000102 "), 1u);
}

TEST_F(RestModule, LargeBodyArrivesWhole)
{
    ombREST_get(client, (base + "/big?n=300000").c_str(), collect, &completions);
    ASSERT_EQ(completions.size(), 1u);
    ASSERT_TRUE(completions[0].body);
    ASSERT_EQ(completions[0].body->size(), 300000u);
    // Letter i of the body is 'a' + i % 26; at i = 997 the remainder is 9, so 'j' is expected. As
    // 997 and 26 have no common factor, the samples run through all the letters, and a lost or
    // repeated stretch shifts the pattern.
    for (size_t i = 0; i < 300000; i += 997)
        ASSERT_EQ((*completions[0].body)[i], (char)('a' + i % 26)) << i;
}

TEST_F(RestModule, SettingsOfTheClient)
{
    ombREST_setUserAgent(client, "tester/2");
    ombREST_addHeader(client, "X-Test: first");
    // Both requests go without a callback, which the client must accept. What they carried is read
    // from the server's own lines instead.
    ombREST_get(client, (base + "/text").c_str(), nullptr, nullptr);
    ombREST_clearHeaders(client);
    ombREST_setUserAgent(client, nullptr);
    ombREST_get(client, (base + "/text").c_str(), nullptr, nullptr);
    // The last field of the server's line is the value of the X-Test header, or "-" without one,
    // so the two lines show the header present and then cleared.
    EXPECT_NE(server.findLine("^REQUEST GET /text 0 - tester/2 first$"), "") << server.dump();
    EXPECT_NE(server.findLine("^REQUEST GET /text 0 - tester/2 -$"), "") << server.dump(); // the handle keeps it

    std::string file = dir.write("part.txt", "file contents");
    // Kind 1 is a plain field with its value given directly. Kind 0 is a file: the value is a
    // path, the contents are sent, and only the last part of the path appears as the file name.
    ombREST_formItem items[2] = {};
    items[0].kind = 1;
    strcpy(items[0].name, "field");
    strcpy(items[0].value, "plain value");
    items[1].kind = 0;
    strcpy(items[1].name, "upload");
    strcpy(items[1].value, file.c_str());
    ombREST_form(client, (base + "/echo").c_str(), items, 2, collect, &completions);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].kind, 3); // a form reports the kind 3
    const std::string &echo = *completions[0].body;
    EXPECT_EQ(echo.rfind("POST ", 0), 0u) << echo;
    // The server echoes the body in hexadecimal, so each expected piece is converted before it is
    // searched for.
    for (const char *part : {"name=\"field\"", "plain value", "name=\"upload\"; filename=\"part.txt\"", "file contents"})
        EXPECT_NE(echo.find(hex(part)), std::string::npos) << part;
}

TEST_F(RestModule, FailuresAreLoggedAndNotAnswered)
{
    int closed = freePort();
    // Short enough for /slow to run into it; the requests of the other rows end before it matters.
    ombREST_setTimeout(client, 1);
    struct Case {
        std::string url;
        std::string reason;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed) + "/", "Couldn't connect to server"},
        {base + "/slow", "Timeout was reached"},
        // an HTTP client: other schemes are refused, so no local file is ever read
        {"file:///etc/hostname", "Unsupported protocol"},
        {"not a url", ""},
    };
    for (const Case &c : cases) {
        completions.clear();
        // Remembered before the request, so that only log lines written from here on can satisfy
        // the wait below.
        size_t from = log.lines();
        ombREST_get(client, c.url.c_str(), collect, &completions);
        EXPECT_TRUE(completions.empty()) << c.url;
        // The url goes into the pattern escaped. The last row has an empty reason and so accepts
        // whatever reason follows the url.
        EXPECT_TRUE(log.waitFor("ERROR;.*;http query failed \\(" + escaped(c.url)
                                    + "\\): " + c.reason,
                                5s, from))
            << c.url << "\n"
            << log.text();
    }
    // the client serves on
    ombREST_get(client, (base + "/text").c_str(), collect, &completions);
    // A refused connection, a timeout and a rejected url must leave nothing behind in the client
    // that disturbs a later request.
    EXPECT_EQ(lastBody(), "hello");
}

// The services, called by another agent of the process, answer with its service "reply".
struct RestServices : RestModule {
    ombagent_t *caller = nullptr;
    // Guards the replies, which arrive on another thread than the one the test runs on. Tests that
    // read them directly take it first.
    std::mutex mutex;
    std::condition_variable arrived;
    // The body and the token are optional so that an absent one can be told from an empty one; a
    // call without a token must give a reply without a token.
    struct Reply {
        std::string url;
        std::optional<std::string> body;
        std::optional<std::string> token;
    };
    std::vector<Reply> replies;

    // The base fixture comes first, as it makes the client that is registered here. The name
    // "rest" is the one call() addresses, and "reply" declares its arguments in the order in which
    // s_on_reply reads them.
    void SetUp() override
    {
        RestModule::SetUp();
        omb_agent_set_name("rest");
        ombREST_registerInRuvidevi(client);
        caller = ombagent_new("caller", true);
        ombagent_service_init(caller, "reply", s_on_reply, this);
        ombagent_service_arg_add(caller, "reply", "url", OMB_STRING_T);
        ombagent_service_arg_add(caller, "reply", "body", OMB_STRING_T);
    }
    // The order matters: the client goes first, so that no request can still answer while the
    // calling agent is being destroyed. The base class then finds the pointer null and only clears
    // the rest.
    void TearDown() override
    {
        if (client)
            ombREST_destroy(&client);
        ombagent_destroy(&caller);
        RestModule::TearDown();
    }
    // The arguments are a linked list read by position, the url first and the body next. A null
    // url is recorded as an empty string, a null or absent body as no value.
    static void s_on_reply(ombagent_t *, const char *, const char *, const char *, omb_service_arg_t *args, size_t,
                           const char *token, void *self)
    {
        auto *test = static_cast<RestServices *>(self);
        Reply reply{args && args->as_string ? args->as_string : "", std::nullopt, token ? std::optional<std::string>(token) : std::nullopt};
        if (args && args->next && args->next->as_string)
            reply.body = args->next->as_string;
        // Locked only after the reply has been built; the entry is in place before the waiting
        // test is woken.
        std::lock_guard<std::mutex> guard(test->mutex);
        test->replies.push_back(reply);
        test->arrived.notify_all();
    }
    bool waitReplies(size_t n, std::chrono::milliseconds timeout = 10s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before sleeping too, so replies that came before the call
        // count. It asks for at least n: a test that forbids further replies has to check the size
        // itself.
        return arrived.wait_for(lock, timeout, [&] { return replies.size() >= n; });
    }
    void call(const char *service, const std::string &url, const char *token,
              std::function<void(omb_service_arg_t **)> more = nullptr)
    {
        omb_service_arg_t *args = nullptr;
        // An empty url is passed on as a null string, which is how a test makes a call without a
        // url. The second argument, if the service has one, is appended by "more".
        omb_service_args_add_string(&args, url.empty() ? nullptr : url.c_str());
        if (more)
            more(&args);
        ASSERT_EQ(ombagent_service_call(caller, "rest", service, &args, token), OMB_SUCCESS);
    }
};

TEST_F(RestServices, DeclaredWithTheirReply)
{
    struct Declared {
        const char *name;
        std::vector<std::pair<std::string, omb_io_value_type_t>> args;
    } services[] = {
        {"get", {{"url", OMB_STRING_T}}},
        {"post", {{"url", OMB_STRING_T}, {"data", OMB_DATA_T}}},
        {"posts", {{"url", OMB_STRING_T}, {"string", OMB_STRING_T}}},
        {"put", {{"url", OMB_STRING_T}, {"data", OMB_DATA_T}}},
        {"puts", {{"url", OMB_STRING_T}, {"string", OMB_STRING_T}}},
        {"delete", {{"url", OMB_STRING_T}}},
    };
    for (const Declared &service : services) {
        std::vector<std::pair<std::string, omb_io_value_type_t>> args;
        // Walks the declared arguments in order, so an argument that is renamed, retyped or moved
        // fails the comparison.
        for (omb_service_arg_t *a = omb_service_args_first(service.name); a; a = a->next)
            args.emplace_back(a->name, a->type);
        EXPECT_EQ(args, service.args) << service.name;
        EXPECT_TRUE(omb_service_has_reply(service.name, "reply")) << service.name;
        std::vector<std::pair<std::string, omb_io_value_type_t>> replyArgs;
        for (omb_service_arg_t *a = omb_service_reply_args_first(service.name, "reply"); a; a = a->next)
            replyArgs.emplace_back(a->name, a->type);
        EXPECT_EQ(replyArgs, (std::vector<std::pair<std::string, omb_io_value_type_t>>{{"url", OMB_STRING_T},
                                                                                      {"body", OMB_STRING_T}}))
            << service.name;
    }
}

TEST_F(RestServices, EveryServiceReplies)
{
    // All seven calls are made before any reply is awaited. The table below compares by position,
    // which holds because the requests are sent and answered one at a time in the order of the
    // calls.
    call("get", base + "/missing", "t1");
    call("posts", base + "/echo", "t2", [](omb_service_arg_t **a) { omb_service_args_add_string(a, "abc"); });
    call("post", base + "/echo", "t3", [](omb_service_arg_t **a) { omb_service_args_add_data(a, (void *)"abc", 3); });
    call("puts", base + "/echo", nullptr, [](omb_service_arg_t **a) { omb_service_args_add_string(a, "xy"); });
    // Null data of length 0 is still a request with a body of no bytes, and the server must see
    // "PUT 0 ".
    call("put", base + "/echo", "t5", [](omb_service_arg_t **a) { omb_service_args_add_data(a, nullptr, 0); });
    call("delete", base + "/item", "t6");
    call("get", base + "/big?n=20000", "t7");
    ASSERT_TRUE(waitReplies(7)) << replies.size();
    std::lock_guard<std::mutex> guard(mutex);
    struct Expected {
        std::string url;
        std::optional<std::string> body;
        std::optional<std::string> token;
    } expected[] = {
        {base + "/missing", "<html>not here</html>", "t1"},
        {base + "/echo", "POST 4 61626300", "t2"}, // a text body ends with its zero byte
        {base + "/echo", "POST 3 616263", "t3"},
        {base + "/echo", "PUT 3 787900", std::nullopt}, // no token, none in the reply
        {base + "/echo", "PUT 0 ", "t5"},
        {base + "/item", "DELETE done", "t6"},
        {base + "/big?n=20000", std::nullopt, "t7"},
    };
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(replies[i].url, expected[i].url) << i;
        // The seventh body is too long for the table, so its row has no body and only its size is
        // checked, after the loop.
        if (i < 6) {
            EXPECT_EQ(replies[i].body, expected[i].body) << i;
        }
        EXPECT_EQ(replies[i].token, expected[i].token) << i;
    }
    ASSERT_TRUE(replies[6].body);
    EXPECT_EQ(replies[6].body->size(), 20000u);
}

TEST_F(RestServices, SlowOrFailingRequestsHoldNobody)
{
    // the calls return at once, the requests run in call order on the client's thread
    auto start = Clock::now();
    call("get", base + "/slow", "slow");
    call("get", "http://127.0.0.1:" + std::to_string(freePort()) + "/", "refused");
    // Queued between two valid calls, like the refused connection before it, to show that neither
    // stops the queue.
    call("get", "", "no url");
    call("get", base + "/text", "after");
    EXPECT_LT(Clock::now() - start, 2s);
    ASSERT_TRUE(waitReplies(2, 20s));
    // Time for an unwanted third reply to arrive before the size is checked for equality.
    std::this_thread::sleep_for(300ms);
    std::lock_guard<std::mutex> guard(mutex);
    ASSERT_EQ(replies.size(), 2u); // a failed request and a call without url get no reply
    EXPECT_EQ(replies[0].token, "slow");
    // The timeout is left as it was here, so /slow is waited for and its late answer still comes
    // first.
    EXPECT_EQ(replies[0].body, "late");
    EXPECT_EQ(replies[1].token, "after");
    EXPECT_EQ(log.count("ERROR;.*;http query failed \\(http://127.0.0.1:[0-9]+/\\): Couldn't connect to server"), 1u);
}

TEST_F(RestServices, StoppingDropsWhatIsQueued)
{
    call("get", base + "/slow", "slow");
    call("get", base + "/text", "queued");
    // Waits until the server has received the first request. From then on exactly one request is
    // under way and one is queued, which is what makes the count of 1 in the warning certain.
    ASSERT_NE(server.findLine("^REQUEST GET /slow"), "");
    auto start = Clock::now();
    ombREST_destroy(&client); // the request under way is aborted
    // The bound shows that closing does not wait for the queue to be worked off. The pointer is
    // null afterwards, so TearDown does not destroy the client again.
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_EQ(log.count("WARNING;.*;1 http requests were not sent: the client is closing"), 1u) << log.text();
    std::lock_guard<std::mutex> guard(mutex);
    // Neither the aborted request nor the dropped one may be answered; the log is the only trace
    // of the dropped one.
    EXPECT_TRUE(replies.empty());
}

} // namespace
