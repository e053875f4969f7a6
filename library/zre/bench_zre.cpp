// Benchmark of the discovery layer on the loopback interface, beside bare CZMQ sockets
// measured in the same run:
//  - time from start until N nodes all see each other (N = 2, 10, 30), against N ROUTER
//    mailboxes meshed by DEALERs that already know every endpoint;
//  - whisper round trip between two nodes, against a DEALER/ROUTER echo.
// Usage: bench_zre [beacon-interval-ms (default 100)] [round trips (default 2000)]
#include "zre_node.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace ombzre;
using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, so a change of the wall clock cannot distort a
// measurement: 1500 microseconds give 1.5.
static double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Starts n nodes and returns the time until each has reported ENTER of all others.
static double zreMesh(int n, int port, int interval, std::vector<std::unique_ptr<Node>>& nodes)
{
    for (int i = 0; i < n; ++i) {
        auto node = std::make_unique<Node>("bench" + std::to_string(i));
        node->setInterface("lo");
        node->setPort(port);
        node->setInterval(interval);
        // The caller's vector owns the nodes, so they outlive this function: tearing them down
        // stays out of the measured time, and main can reuse a finished mesh.
        nodes.push_back(std::move(node));
    }
    zpoller_t* poller = zpoller_new(nullptr);
    for (auto& node : nodes)
        zpoller_add(poller, node->socket());
    std::vector<int> seen(static_cast<size_t>(n), 0);
    int complete = 0;
    // Construction and poller set-up are already done, so the time covers only start() and the
    // discovery itself.
    auto start = Clock::now();
    for (auto& node : nodes)
        if (!node->start())
            fprintf(stderr, "node failed to start\n");
    // A node that fails to start is only reported above; its mesh then stays incomplete and the
    // loop runs to the 60-second limit. One wait may last a second, so the limit can be passed by
    // about that much.
    while (complete < n && msSince(start) < 60000) {
        void* which = zpoller_wait(poller, 1000);
        if (!which)
            continue;
        for (int i = 0; i < n; ++i) {
            if (nodes[static_cast<size_t>(i)]->socket() != which)
                continue;
            // Takes one event per wake-up. The test for exactly n - 1 counts a node as complete
            // once, however many events follow: with n = 30 it happens at the 29th Enter.
            auto event = nodes[static_cast<size_t>(i)]->receive();
            if (event && event->type == EventType::Enter && ++seen[static_cast<size_t>(i)] == n - 1)
                ++complete;
        }
    }
    double elapsed = msSince(start);
    zpoller_destroy(&poller);
    // -1 marks a mesh that did not complete, and main prints it as -1.0.
    return complete == n ? elapsed : -1;
}

// n ROUTER mailboxes; every one connects a DEALER to every other one and says hello; time
// until every mailbox has heard from all others.
static double bareMesh(int n)
{
    // Unlike in zreMesh, creating and binding the sockets falls inside the measured time.
    auto start = Clock::now();
    std::vector<zsock_t*> routers;
    std::vector<std::string> endpoints;
    for (int i = 0; i < n; ++i) {
        zsock_t* r = zsock_new(ZMQ_ROUTER);
        int port = zsock_bind(r, "tcp://127.0.0.1:*");
        routers.push_back(r);
        endpoints.push_back("tcp://127.0.0.1:" + std::to_string(port));
    }
    std::vector<zsock_t*> dealers;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j)
                continue;
            // One DEALER per ordered pair, n * (n - 1) in all: 870 for n = 30, beside the 30
            // ROUTERs.
            zsock_t* d = zsock_new(ZMQ_DEALER);
            // The identity must be set before connecting. DEALERs of the same i share it without a
            // clash, because each connects to a different ROUTER.
            zsock_set_identity(d, std::to_string(i).c_str());
            zsock_set_linger(d, 0);
            zsock_connect(d, "%s", endpoints[static_cast<size_t>(j)].c_str());
            // The connection may still be in progress; ZeroMQ queues the message until it is up.
            zstr_send(d, "hello");
            dealers.push_back(d);
        }
    zpoller_t* poller = zpoller_new(nullptr);
    for (auto* r : routers)
        zpoller_add(poller, r);
    std::vector<int> heard(static_cast<size_t>(n), 0);
    int complete = 0;
    while (complete < n) {
        void* which = zpoller_wait(poller, 1000);
        // One second without any message gives up, and the result becomes -1.
        if (!which)
            break;
        for (int i = 0; i < n; ++i)
            if (routers[static_cast<size_t>(i)] == which) {
                // The message has to be taken off the socket, or the poller would report it again.
                // Each DEALER sends just once, so the count equals the number of peers heard.
                zmsg_t* msg = zmsg_recv(which);
                zmsg_destroy(&msg);
                if (++heard[static_cast<size_t>(i)] == n - 1)
                    ++complete;
            }
    }
    double elapsed = msSince(start);
    zpoller_destroy(&poller);
    for (auto* d : dealers)
        zsock_destroy(&d);
    for (auto* r : routers) {
        zsock_set_linger(r, 0);
        zsock_destroy(&r);
    }
    return complete == n ? elapsed : -1;
}

struct Stats {
    double mean = 0, median = 0, p99 = 0;
};

// Takes a copy because it sorts. No samples give all zeros. The percentiles are plain indexes
// without interpolation: of 2000 samples, the median is v[1000] and p99 is v[1980].
static Stats stats(std::vector<double> v)
{
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    return s;
}

// One thread plays both sides in turn, so the nodes must already know each other, as they do after
// a completed zreMesh.
static Stats zreRoundTrip(Node& a, Node& b, int count)
{
    std::vector<double> samples;
    for (int i = 0; i < count; ++i) {
        auto t = Clock::now();
        a.whisperString(b.uuid(), "ping");
        std::optional<Event> e;
        // Skips empty results and other events, such as an Enter left over from the mesh. There is
        // no time limit: the loop ends only when a whisper arrives.
        while (!(e = b.receive()) || e->type != EventType::Whisper) {}
        b.whisperString(a.uuid(), "pong");
        while (!(e = a.receive()) || e->type != EventType::Whisper) {}
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
    }
    return stats(samples);
}

static Stats bareRoundTrip(int count)
{
    zsock_t* router = zsock_new(ZMQ_ROUTER);
    int port = zsock_bind(router, "tcp://127.0.0.1:*");
    zsock_t* dealer = zsock_new(ZMQ_DEALER);
    zsock_connect(dealer, "tcp://127.0.0.1:%d", port);
    std::vector<double> samples;
    for (int i = 0; i < count; ++i) {
        auto t = Clock::now();
        zstr_send(dealer, "ping");
        zmsg_t* msg = zmsg_recv(router);
        // The ROUTER puts the sender's identity in front of the message. Popping that frame
        // transfers its ownership, so it survives the destruction of msg and can lead the reply,
        // which routes "pong" back to the DEALER.
        zframe_t* id = zmsg_pop(msg);
        zmsg_destroy(&msg);
        zmsg_t* reply = zmsg_new();
        zmsg_append(reply, &id);
        zmsg_addstr(reply, "pong");
        zmsg_send(&reply, router);
        char* pong = zstr_recv(dealer);
        zstr_free(&pong);
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
    }
    zsock_set_linger(dealer, 0);
    zsock_set_linger(router, 0);
    zsock_destroy(&dealer);
    zsock_destroy(&router);
    return stats(samples);
}

int main(int argc, char** argv)
{
    int interval = argc > 1 ? atoi(argv[1]) : 100;
    int trips = argc > 2 ? atoi(argv[2]) : 2000;
    // 30 nodes hold about a thousand sockets: lift the socket and file limits first
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Zero asks for the maximum the system allows; this has to come before the first socket is
    // created.
    zsys_set_max_sockets(0);
    zsys_init();
    printf("discovery on loopback, beacon interval %d ms\n", interval);
    printf("%6s %22s %26s\n", "nodes", "ZRE all see all (ms)", "bare DEALER/ROUTER mesh (ms)");
    std::vector<std::unique_ptr<Node>> pair;
    int port = 47450;
    for (int n : {2, 10, 30}) {
        std::vector<std::unique_ptr<Node>> nodes;
        double zre = zreMesh(n, port++, interval, nodes);
        // Larger meshes are torn down before the bare measurement so that they do not load it. The
        // two-node mesh stays alive for the round trips below.
        if (n != 2)
            nodes.clear();
        double bare = bareMesh(n);
        printf("%6d %22.1f %26.1f\n", n, zre, bare);
        fflush(stdout);
        if (n == 2)
            pair = std::move(nodes);
        else
            nodes.clear();
    }
    if (pair.size() == 2) {
        zreRoundTrip(*pair[0], *pair[1], 100); // warm-up
        Stats zre = zreRoundTrip(*pair[0], *pair[1], trips);
        bareRoundTrip(100);
        Stats bare = bareRoundTrip(trips);
        printf("\nwhisper round trip over %d trips (us)   mean   median   p99\n", trips);
        printf("  ZRE nodes                        %8.1f %8.1f %8.1f\n", zre.mean, zre.median, zre.p99);
        printf("  bare DEALER/ROUTER               %8.1f %8.1f %8.1f\n", bare.mean, bare.median, bare.p99);
    }
    return 0;
}
