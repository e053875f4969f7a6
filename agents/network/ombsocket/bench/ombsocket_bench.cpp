// ombsocket_bench: messages per second from one client through ombSocket to an input mapped on
// the bridge's output in another agent process (the probe), beside the same client talking
// straight to a bare socket, in the same run, on 127.0.0.1 only.
//
//   ombsocket_bench [--count N]
//
// TCP: the bench's own client sends N messages of 7 bytes ("m00042\n"), one send each, to a TCP
// server socket of the bridge, then to a bare TCP server of the bench's own. WebSocket: a
// python3-websockets client sends N text messages to a WebSocket server of the bridge, then to a
// bare libwebsockets server of the bench's own. Messages per second count what each sink
// received, from the client's first message to the last one received; a sink that receives
// nothing more for 3 seconds is done.
#include "agent_process.h"

#include <libwebsockets.h>

#include <atomic>
#include <cstdio>
#include <cstring>

using namespace agent_test;

namespace {

const std::string kPython = "/usr/bin/python3";
const std::string kWsPeer = OMBSOCKET_TESTS_DIR "/ws_peer.py";

// What a sink received: messages and the time of the last one.
struct Tally {
    std::atomic<size_t> received{0};
    std::atomic<int64_t> lastNs{0};
    void add(size_t n)
    {
        received += n;
        lastNs = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    }
    double rate(Clock::time_point start) const
    {
        double seconds = (double)(lastNs - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               start.time_since_epoch())
                                               .count())
                         / 1e9;
        return received && seconds > 0 ? (double)received / seconds : 0;
    }
};

// Waits until the tally has `count` or nothing came for 3 s.
void follow(const Tally &tally, size_t count)
{
    size_t seen = 0;
    auto quietSince = Clock::now();
    while (tally.received < count) {
        if (tally.received != seen) {
            seen = tally.received;
            quietSince = Clock::now();
        } else if (Clock::now() - quietSince > 3s) {
            return;
        }
        std::this_thread::sleep_for(2ms);
    }
}

// Counts, in a thread, the probe's input lines and the messages they hold: TCP values are pieces
// of the stream, holding one "m" a message; WebSocket values are one message each.
struct ProbeCounter {
    AgentProcess &probe;
    Tally tally;
    bool byMarker;
    std::atomic<bool> running{true};
    std::thread thread;
    ProbeCounter(AgentProcess &p, bool marker) : probe(p), byMarker(marker)
    {
        size_t next = probe.lineCount();
        thread = std::thread([this, next]() mutable {
            while (running) {
                std::vector<std::string> lines = probe.linesFrom(next);
                next += lines.size();
                size_t n = 0;
                for (const std::string &line : lines) {
                    if (line.rfind("INPUT in ", 0) != 0)
                        continue;
                    if (!byMarker) {
                        n += line.rfind("INPUT in m", 0) == 0 ? 1 : 0;
                        continue;
                    }
                    n += (size_t)std::count(line.begin() + 9, line.end(), 'm'); // one "m" a message

                }
                if (n)
                    tally.add(n);
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~ProbeCounter()
    {
        running = false;
        thread.join();
    }
};

int connectTcp(int port)
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to = loopback(port);
        if (connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof(to)) == 0)
            return fd;
        close(fd);
        std::this_thread::sleep_for(10ms);
    }
    return -1;
}

// The client: `count` messages of 7 bytes, one send each.
void sendMessages(int fd, size_t count)
{
    char message[16];
    for (size_t i = 0; i < count; ++i) {
        snprintf(message, sizeof(message), "m%05zu\n", i % 100000);
        if (send(fd, message, 7, MSG_NOSIGNAL) != 7)
            return;
    }
}

// The bare TCP server: accepts one connection and counts the lines.
struct BareTcp {
    int listener = -1;
    int port = 0;
    Tally tally;
    std::thread thread;
    BareTcp()
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at = loopback(0);
        bind(listener, reinterpret_cast<sockaddr *>(&at), sizeof(at));
        listen(listener, 4);
        socklen_t length = sizeof(at);
        getsockname(listener, reinterpret_cast<sockaddr *>(&at), &length);
        port = ntohs(at.sin_port);
        thread = std::thread([this] {
            int fd = accept(listener, nullptr, nullptr);
            char buffer[65536];
            ssize_t n;
            while ((n = recv(fd, buffer, sizeof(buffer), 0)) > 0)
                tally.add((size_t)std::count(buffer, buffer + n, '\n'));
            close(fd);
        });
    }
    ~BareTcp()
    {
        shutdown(listener, SHUT_RDWR);
        close(listener);
        thread.join();
    }
};

// The bare WebSocket server: one libwebsockets context on 127.0.0.1, counting whole messages.
struct BareWs {
    Tally tally;
    lws_context *context = nullptr;
    std::atomic<bool> stop{false};
    std::thread thread;
    lws_protocols protocols[2]{};
    int port;
    static int callback(lws *wsi, lws_callback_reasons reason, void *user, void *in, size_t len)
    {
        const lws_protocols *protocol = lws_get_protocol(wsi);
        if (reason == LWS_CALLBACK_RECEIVE && protocol && lws_is_final_fragment(wsi))
            static_cast<BareWs *>(protocol->user)->tally.add(1);
        return lws_callback_http_dummy(wsi, reason, user, in, len);
    }
    explicit BareWs(int p) : port(p)
    {
        protocols[0].name = "bare";
        protocols[0].callback = callback;
        protocols[0].user = this;
        lws_context_creation_info info{};
        info.protocols = protocols;
        info.port = port;
        info.iface = "127.0.0.1";
        info.options = LWS_SERVER_OPTION_DISABLE_IPV6;
        info.gid = -1;
        info.uid = -1;
        context = lws_create_context(&info);
        thread = std::thread([this] {
            while (!stop && lws_service(context, 0) >= 0) {
            }
        });
    }
    ~BareWs()
    {
        stop = true;
        lws_cancel_service(context);
        thread.join();
        lws_context_destroy(context);
    }
};

// The client: python3-websockets sending `count` text messages "m<index>".
void sendWsMessages(const std::string &url, size_t count, Clock::time_point *start)
{
    AgentProcess client;
    client.start(kPython, {kWsPeer, "connect", url});
    if (client.findLine("^CONNECTED", 10s).empty()) {
        fprintf(stderr, "the WebSocket client did not connect to %s:\n%s", url.c_str(), client.dump().c_str());
        return;
    }
    *start = Clock::now();
    client.writeLine("repeat " + std::to_string(count) + " m");
    client.findLine("^DONE repeat", 600s);
    client.writeLine("exit");
    client.waitExit(10s);
}

void printRow(const char *what, const Tally &bridge, Clock::time_point bridgeStart, const Tally &bare,
              Clock::time_point bareStart, size_t count)
{
    double through = bridge.rate(bridgeStart), alone = bare.rate(bareStart);
    printf("%-14s %16.0f %16.0f %8.2f   received %zu / %zu of %zu\n", what, through, alone,
           alone > 0 ? through / alone : 0.0, (size_t)bridge.received, (size_t)bare.received, count);
    fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    size_t count = 20000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--count"))
            count = (size_t)atol(argv[i + 1]);
        else {
            fprintf(stderr, "usage: %s [--count N]\n", argv[0]);
            return 2;
        }
    }
    lws_set_log_level(LLL_ERR, nullptr);
    TempDir home;
    const std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess bridge, sink;
    bridge.start(OMBSOCKET_PATH, {"--device", "lo", "--port", port, "--name", "bench_bridge"}, {{"HOME", home.path()}});
    sink.start(OMBPROBE_PATH, {"--device", "lo", "--port", port, "--name", "bench_sink"});
    if (sink.findLine("^AGENT_ENTERED bench_bridge$", 20s).empty()) {
        fprintf(stderr, "the bridge did not start:\n%s%s", bridge.dump().c_str(), sink.dump().c_str());
        return 1;
    }
    int tcpPort = freePort(), wsPort = freePort(), bareWsPort = freePort();
    sink.writeLine("input in string");
    sink.writeLine("callargs bench_bridge createSocket - string:tcp string:tcp://127.0.0.1:" + std::to_string(tcpPort)
                   + " bool:true bool:true");
    sink.writeLine("callargs bench_bridge createSocket - string:ws string:ws://127.0.0.1:" + std::to_string(wsPort)
                   + " bool:true bool:true");
    std::this_thread::sleep_for(500ms);

    printf("== messages/s from one client to one receiver (127.0.0.1, %zu messages of 7 bytes)\n", count);
    printf("%-14s %16s %16s %8s\n", "", "through bridge", "bare socket", "ratio");

    // TCP
    {
        sink.writeLine("map in bench_bridge tcp");
        int fd = connectTcp(tcpPort);
        // the mapping subscribes within a second: a first message shows it done
        for (int i = 0; i < 100 && sink.findLine("^INPUT in warm", 200ms).empty(); ++i)
            send(fd, "warm ", 5, MSG_NOSIGNAL);
        Tally *bridgeTally;
        Clock::time_point bridgeStart, bareStart;
        ProbeCounter counter(sink, true);
        bridgeTally = &counter.tally;
        bridgeStart = Clock::now();
        sendMessages(fd, count);
        follow(*bridgeTally, count);
        close(fd);
        BareTcp bare;
        int bareFd = connectTcp(bare.port);
        bareStart = Clock::now();
        sendMessages(bareFd, count);
        follow(bare.tally, count);
        close(bareFd);
        printRow("tcp", *bridgeTally, bridgeStart, bare.tally, bareStart, count);
        sink.writeLine("callargs bench_bridge removeSocket - string:tcp");
    }

    // WebSocket
    {
        const std::string url = "ws://127.0.0.1:" + std::to_string(wsPort);
        sink.writeLine("map in bench_bridge ws");
        {
            AgentProcess warm;
            warm.start(kPython, {kWsPeer, "connect", url});
            warm.findLine("^CONNECTED", 10s);
            for (int i = 0; i < 100 && sink.findLine("^INPUT in warm", 200ms).empty(); ++i)
                warm.writeLine("send 7761726d"); // "warm"
            warm.writeLine("exit");
            warm.waitExit(5s);
        }
        Clock::time_point bridgeStart, bareStart;
        ProbeCounter counter(sink, false);
        sendWsMessages(url, count, &bridgeStart);
        follow(counter.tally, count);
        BareWs bare(bareWsPort);
        sendWsMessages("ws://127.0.0.1:" + std::to_string(bareWsPort), count, &bareStart);
        follow(bare.tally, count);
        printRow("websocket", counter.tally, bridgeStart, bare.tally, bareStart, count);
    }
    sink.writeLine("exit");
    sink.waitExit(5s);
    bridge.stop();
    return 0;
}
