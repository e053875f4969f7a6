// The modules under load from several threads at once, built with ThreadSanitizer: values written
// to inputs from several threads while peers come and go and endpoints are made and removed. Any
// data race ends the program (and so fails the test); the values of each input must arrive in the
// order written. Each writer thread has an input of its own: the library hands an observer the
// value its IO holds when the observer runs, so two threads writing one input at once may see
// each other's values.
#include "module_support.h"
#include "ombREST.h"
#include "ombSocket.h"
#include "ombWeb.h"

#include <atomic>

extern "C" const char *__tsan_default_options()
{
    return "halt_on_error=1:abort_on_error=0:exitcode=66:second_deadlock_stack=1";
}

// Not ours, and not built with ThreadSanitizer:
// - libwebsockets formats its log lines in one static buffer, whatever the thread: lines logged at
//   once by two endpoints' threads may mix (their text only);
// - ZeroMQ hands messages between its threads through lock-free queues, which the sanitizer does
//   not see, so memory made on one of its threads and freed on another looks raced.
extern "C" const char *__tsan_default_suppressions() { return "race:_lws_logv\nrace:libzmq.so\n"; }

using namespace ombsocket;
using namespace socket_test;

namespace {

constexpr int kWriters = 4;
constexpr int kValues = 300;

std::string nameOf(const std::string &prefix, int writer) { return prefix + std::to_string(writer); }

// Writes "w<writer>:<index>;" values from `writers` threads at once, each to its input
// <prefix><writer>.
void writeFromThreads(const std::string &prefix, int writers, bool text)
{
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([=] {
            const std::string input = nameOf(prefix, w);
            for (int i = 0; i < kValues; ++i) {
                std::string value = "w" + std::to_string(w) + ":" + std::to_string(i) + ";";
                if (text)
                    omb_input_set_string(input.c_str(), value.c_str());
                else
                    omb_input_set_data(input.c_str(), value.data(), value.size());
            }
        });
    for (auto &t : threads)
        t.join();
}

// Whether the values of writers [first, first + count) appear in `received` in the order
// written, all of them, and no other.
::testing::AssertionResult inWriterOrder(const std::string &received, int first = 0, int count = kWriters)
{
    std::vector<int> next(kWriters, 0);
    std::regex value("w([0-9]+):([0-9]+);");
    for (auto it = std::sregex_iterator(received.begin(), received.end(), value); it != std::sregex_iterator(); ++it) {
        int w = std::stoi((*it)[1]), i = std::stoi((*it)[2]);
        if (w < first || w >= first + count || i != next[(size_t)w])
            return ::testing::AssertionFailure() << "writer " << w << " value " << i << " after " << next[(size_t)w];
        ++next[(size_t)w];
    }
    for (int w = first; w < first + count; ++w)
        if (next[(size_t)w] != kValues)
            return ::testing::AssertionFailure() << "writer " << w << ": " << next[(size_t)w] << " values";
    return ::testing::AssertionSuccess();
}

struct Concurrency : testing::Test {
    TempDir dir;
    LogFile log{dir.file("agent.log")};
    void TearDown() override { omb_clear_definition(); }
};

TEST_F(Concurrency, TcpAndUdpModule)
{
    ombSocket_t *module = ombSocket_new();
    // per writer: a TCP server with one peer, and a UDP sender; all senders to one receiver
    RawSocket udpReceiver = RawSocket::udp("127.0.0.1", 0);
    int buffer = 8 << 20;
    setsockopt(udpReceiver.fd(), SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    const std::string udpUrl = "udp://127.0.0.1:" + std::to_string(udpReceiver.localPort());
    std::vector<int> tcpPorts;
    for (int w = 0; w < kWriters; ++w) {
        tcpPorts.push_back(freePort());
        ombSocket_createSocket(module, nameOf("tcp", w).c_str(),
                               ("tcp://127.0.0.1:" + std::to_string(tcpPorts.back())).c_str(), true, false);
        ombSocket_createSocket(module, nameOf("udp", w).c_str(), udpUrl.c_str(), false, false);
    }
    ASSERT_TRUE(waitFor([] {
        for (int w = 0; w < kWriters; ++w)
            if (!omb_input_exists(nameOf("tcp", w).c_str()) || !omb_input_exists(nameOf("udp", w).c_str()))
                return false;
        return true;
    }));
    // each peer known to the module once its first bytes came through
    std::vector<RawSocket> peers;
    for (int w = 0; w < kWriters; ++w) {
        Outputs out(nameOf("tcp", w));
        peers.push_back(RawSocket::tcpConnectWhenReady("127.0.0.1", tcpPorts[(size_t)w]));
        ASSERT_TRUE(peers.back().sendAll("hello"));
        ASSERT_TRUE(out.waitCount(1));
    }

    // meanwhile: peers that come, talk and go, and endpoints made and removed
    std::atomic<bool> busy{true};
    std::thread churn([&] {
        for (int round = 0; busy; ++round) {
            RawSocket passing = RawSocket::tcpConnect("127.0.0.1", tcpPorts[(size_t)round % kWriters]);
            passing.sendAll("passing");
            std::string name = "tmp" + std::to_string(round % 3);
            ombSocket_createSocket(module, name.c_str(), "udp://127.0.0.1:9", false, true);
            ombSocket_hasSocket(module, name.c_str());
            ombSocket_removeSocket(module, name.c_str());
            std::this_thread::sleep_for(2ms);
        }
    });
    // datagrams are taken as they come: the receiver's buffer would overflow otherwise
    std::string datagrams;
    std::thread udpReader([&] {
        while (std::optional<std::string> d = udpReceiver.datagram(2s))
            datagrams += *d;
    });
    std::thread udpWriters([] { writeFromThreads("udp", kWriters, false); });
    writeFromThreads("tcp", kWriters, false);
    udpWriters.join();
    busy = false;
    churn.join();
    udpReader.join();

    for (int w = 0; w < kWriters; ++w)
        EXPECT_TRUE(inWriterOrder(peers[(size_t)w].receive(kValues * 8, 3s), w, 1)) << w;
    EXPECT_TRUE(inWriterOrder(datagrams));
    ombSocket_destroy(&module);
}

TEST_F(Concurrency, WebSocketModule)
{
    constexpr int kServers = 2;
    ombWeb_t *module = ombWeb_new("", "");
    std::vector<std::string> urls;
    for (int w = 0; w < kServers; ++w) {
        urls.push_back("ws://127.0.0.1:" + std::to_string(freePort()));
        ombWeb_createWebSocket(module, nameOf("ws", w).c_str(), urls.back().c_str(), true, true);
    }
    ASSERT_TRUE(waitFor([] { return omb_input_exists("ws0") && omb_input_exists("ws1"); }));
    Outputs out("ws0");

    AgentProcess steady[kServers];
    for (int w = 0; w < kServers; ++w) {
        steady[w].start(kPython, {kWsPeer, "connect", urls[(size_t)w]});
        ASSERT_NE(steady[w].findLine("^CONNECTED"), "");
        int peers = 0;
        ASSERT_TRUE(waitFor([&] { return ombWeb_hasWebSocket(module, nameOf("ws", w).c_str(), &peers) && peers == 1; }));
    }

    // a client endpoint of our own, peers that come and go, messages coming in
    ombWeb_createWebSocket(module, "own", urls[0].c_str(), false, true);
    std::atomic<bool> busy{true};
    std::thread churn([&] {
        for (int round = 0; busy; ++round) {
            AgentProcess passing;
            passing.start(kPython, {kWsPeer, "connect", urls[(size_t)round % kServers]});
            passing.findLine("^CONNECTED", 5s);
            passing.writeLine("repeat 20 in");
            passing.findLine("^DONE", 5s);
            passing.writeLine("exit");
            passing.waitExit(5s);
        }
    });
    steady[0].writeLine("repeat 200 steady");
    writeFromThreads("ws", kServers, true);
    busy = false;
    churn.join();

    for (int w = 0; w < kServers; ++w) {
        AgentProcess &peer = steady[w];
        ASSERT_TRUE(waitFor([&] { return peer.count("^RECV text") >= (size_t)kValues; }, 30s))
            << peer.count("^RECV text");
        std::string received;
        for (const std::string &line : peer.linesFrom(0))
            if (line.rfind("RECV text ", 0) == 0) {
                std::string hexText = line.substr(line.rfind(' ') + 1);
                for (size_t i = 0; i + 1 < hexText.size(); i += 2)
                    received += (char)std::stoi(hexText.substr(i, 2), nullptr, 16);
            }
        EXPECT_TRUE(inWriterOrder(received, w, 1)) << w;
    }
    EXPECT_TRUE(waitFor([&] { return out.joined().find("steady199") != std::string::npos; }));
    ombWeb_removeWebSocket(module, "own");
    ombWeb_destroy(&module);
}

TEST_F(Concurrency, RestServicesFromSeveralThreads)
{
    AgentProcess server;
    server.start(kPython, {kHttpServer});
    int port = reportedNumber(server, "LISTENING");
    ASSERT_NE(port, 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/echo";
    omb_agent_set_name("rest");
    ombREST_t *client = ombREST_new();
    ombREST_registerInRuvidevi(client);
    ombagent_t *caller = ombagent_new("caller", true);
    std::atomic<int> replies{0};
    ombagent_service_init(
        caller, "reply",
        [](ombagent_t *, const char *, const char *, const char *, omb_service_arg_t *, size_t, const char *,
           void *count) { ++*static_cast<std::atomic<int> *>(count); },
        &replies);
    ombagent_service_arg_add(caller, "reply", "url", OMB_STRING_T);
    ombagent_service_arg_add(caller, "reply", "body", OMB_STRING_T);

    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                omb_service_arg_t *args = nullptr;
                omb_service_args_add_string(&args, url.c_str());
                omb_service_args_add_string(&args, "body");
                ombagent_service_call(caller, "rest", "posts", &args, "t");
            }
        });
    for (auto &t : callers)
        t.join();
    EXPECT_TRUE(waitFor([&] { return replies == 40; }, 30s)) << replies;
    ombREST_destroy(&client);
    ombagent_destroy(&caller);
}

} // namespace
