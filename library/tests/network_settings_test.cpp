// Network settings stored for the next start and applied to a running network; the IPC folder;
// the descriptor limit; the interface lists; user timers on the network thread.
#include "peers/security_peer_process.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

using namespace security_peer;

class NetworkSettings : public FreshContext {};

TEST_F(NetworkSettings, StoredAndRefusedWhileRunning)
{
    ConsoleCapture console;
    omb_net_set_publishing_port(0);
    omb_net_set_log_stream_port(0);
    omb_net_set_high_water_marks(-1);
    EXPECT_EQ(core_context->network_publishing_port, 0u);
    EXPECT_EQ(core_context->network_hwm_value, 1000);
    const unsigned publishing = next_port(), log_stream = next_port();
    omb_net_set_publishing_port(publishing);
    omb_net_set_log_stream_port(log_stream);
    omb_net_set_discovery_interval(300);
    omb_net_set_timeout(4000);
    omb_set_ipc(false);
    omb_set_inproc(false);
    EXPECT_FALSE(omb_has_ipc());
    EXPECT_FALSE(omb_get_inproc());
    omb_set_inproc(true);
    EXPECT_TRUE(omb_get_inproc());
    ASSERT_EQ(omb_start_with_device("lo", next_port()), OMB_SUCCESS);
    EXPECT_EQ(std::string(zsock_endpoint(core_context->publisher)),
              "tcp://127.0.0.1:" + std::to_string(publishing));
    EXPECT_EQ(core_context->ipc_publisher, nullptr);
    EXPECT_NE(core_context->inproc_publisher, nullptr);
    // Ports stay while running; the high-water marks change at once.
    omb_net_set_publishing_port(next_port());
    omb_net_set_log_stream_port(next_port());
    EXPECT_EQ(core_context->network_publishing_port, publishing);
    EXPECT_EQ(core_context->network_log_stream_port, log_stream);
    omb_net_set_high_water_marks(42);
    EXPECT_EQ(zsock_sndhwm(core_context->publisher), 42);
    EXPECT_EQ(zsock_sndhwm(core_context->inproc_publisher), 42);
    EXPECT_EQ(zsock_sndhwm(core_context->logger), 42);
    omb_set_ipc_dir("/tmp/elsewhere");
    char *dir = omb_ipc_dir();
    EXPECT_STREQ(dir, "/tmp/ruvidevi/");
    free(dir);
    omb_stop();
    std::string log = console.all();
    for (const char *message :
         {"agent is already started : stop it first to change its publishing port",
          "agent is already started : stop it first to change its logger port",
          "IPC folder path cannot be changed while the agent is running"})
        EXPECT_NE(log.find(message), std::string::npos) << message;
    // Stopped, the ports change; sockets made at the next start get them and the stored mark.
    // (Fresh ports: the ones just closed may not be free again at once.)
    const unsigned publishing_again = next_port();
    omb_net_set_publishing_port(publishing_again);
    omb_net_set_log_stream_port(next_port());
    ASSERT_EQ(omb_start_with_device("lo", next_port()), OMB_SUCCESS);
    EXPECT_EQ(std::string(zsock_endpoint(core_context->publisher)),
              "tcp://127.0.0.1:" + std::to_string(publishing_again));
    EXPECT_EQ(zsock_sndhwm(core_context->publisher), 42);
    EXPECT_EQ(zsock_sndhwm(core_context->logger), 42);
    omb_stop();
}

// A start that cannot open its publication or log-stream socket (the port is taken) fails with
// its message and leaves the network stopped, also after an earlier start and stop; the next
// start with a free port works, and log lines written meanwhile reach no freed socket.
TEST_F(NetworkSettings, FailedStartFailsCleanly)
{
    omb_log_set_stream(true);
    const unsigned taken = next_port();
    zsock_t *squatter = zsock_new(ZMQ_PUB);
    ASSERT_NE(squatter, nullptr);
    ASSERT_GE(zsock_bind(squatter, "tcp://127.0.0.1:%u", taken), 0);
    struct Case {
        bool taken_is_publishing;
        const char *message;
    } cases[] = {{true, "zsock_new_pub(tcp://127.0.0.1:"}, {false, "could not open log stream socket"}};
    // The second case fails after the first one's start and stop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        omb_net_set_publishing_port(c.taken_is_publishing ? taken : next_port());
        omb_net_set_log_stream_port(c.taken_is_publishing ? next_port() : taken);
        {
            ConsoleCapture console;
            EXPECT_EQ(omb_start_with_device("lo", next_port()), OMB_FAILURE);
            EXPECT_NE(console.all().find(c.message), std::string::npos);
        }
        EXPECT_FALSE(omb_is_started());
        EXPECT_EQ(core_context->network_actor, nullptr);
        EXPECT_EQ(core_context->node, nullptr);
        EXPECT_EQ(core_context->publisher, nullptr);
        omb_log(OMB_LOG_INFO, __func__, "a line for the log stream while stopped");
        omb_net_set_publishing_port(next_port());
        omb_net_set_log_stream_port(next_port());
        ASSERT_EQ(omb_start_with_device("lo", next_port()), OMB_SUCCESS);
        EXPECT_TRUE(omb_is_started());
        omb_log(OMB_LOG_INFO, __func__, "a line for the log stream while running");
        omb_stop();
    }
    zsock_destroy(&squatter);
}

// A start right after a stop on the same fixed publishing and log stream ports: the sockets of
// the stopped network close in the background and may still hold their ports for a moment.
// ZeroMQ closes a socket's listener later, in its own thread: omb_stop returns once the fixed
// ports are free again, so that a start right after, or another program, can bind them.
TEST_F(NetworkSettings, RestartOnTheSameFixedPorts)
{
    omb_log_set_stream(true);
    const unsigned ports[] = {next_port(), next_port()};
    omb_net_set_publishing_port(ports[0]);
    omb_net_set_log_stream_port(ports[1]);
    const unsigned port = next_port();
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
        omb_stop();
        for (unsigned fixed : ports) {
            // As ZeroMQ binds (address reuse on): refused only while a socket listens there.
            int probe = socket(AF_INET, SOCK_STREAM, 0);
            const int on = 1;
            setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons((uint16_t)fixed);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            EXPECT_EQ(bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0)
                << fixed << " still taken: " << strerror(errno);
            close(probe);
        }
    }
    omb_log_set_stream(false);
}

// Changes on a running network: the receive mark of the peer's SUB socket, and the expiry
// time-out: a peer killed without goodbye leaves after the new, short time-out instead of the
// long one in use at start.
TEST_F(NetworkSettings, TimeoutChangedLiveTakesEffect)
{
    TemporaryFolder folder;
    std::atomic<int> exited{0};
    std::string port = std::to_string(next_port());
    ombagent_t *watcher = ombagent_new("watcher", true);
    // The watcher goes before the counter its callback points at: clearing the context after the
    // test announces the peers' exits again, to a frame that is gone by then.
    std::unique_ptr<ombagent_t *, void (*)(ombagent_t **)> watcher_gone(&watcher, ombagent_destroy);
    ombagent_observe_agent_events(
        watcher,
        [](ombagent_t *, omb_agent_event_t event, const char *, const char *, const void *,
           void *data) {
            if (event == OMB_AGENT_EXITED)
                ++*static_cast<std::atomic<int> *>(data);
        },
        &exited);
    omb_net_set_timeout(30000);
    omb_set_ipc(false);
    ASSERT_EQ(omb_start_with_device("lo", (unsigned)std::stoi(port)), OMB_SUCCESS);
    Process peer({"victim", "--beacon", port}, folder.path);
    ASSERT_TRUE(peer.ready()) << peer.dump();
    ASSERT_FALSE(peer.wait_for(event(OMB_AGENT_ENTERED, "\\S+", "watcher")).empty()) << peer.dump();
    std::this_thread::sleep_for(300ms);
    // The receive mark of the SUB socket on the peer changes on the network thread.
    omb_net_set_high_water_marks(77);
    std::this_thread::sleep_for(200ms);
    model_read_write_lock(__func__, __LINE__);
    int subscribers = 0;
    for (void *p = zhash_first(core_context->zyre_peers); p; p = zhash_next(core_context->zyre_peers))
        if (auto *sub = static_cast<omb_zyre_peer_t *>(p)->subscriber) {
            ++subscribers;
            EXPECT_EQ(zsock_rcvhwm(sub), 77);
        }
    model_read_write_unlock(__func__, __LINE__);
    EXPECT_EQ(subscribers, 1);
    omb_net_set_timeout(1000);
    omb_net_set_discovery_interval(200);
    EXPECT_EQ(core_context->network_agent_timeout, 1000u);
    EXPECT_EQ(core_context->network_discovery_interval, 200u);
    auto killed = std::chrono::steady_clock::now();
    peer.stop_hard();
    while (exited == 0 && std::chrono::steady_clock::now() < killed + 8s)
        std::this_thread::sleep_for(20ms);
    EXPECT_GE(exited.load(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - killed, 8s);
    omb_stop();
}

TEST_F(NetworkSettings, IpcFolder)
{
    TemporaryFolder folder;
    ConsoleCapture console;
    omb_set_ipc_dir(nullptr);
    omb_set_ipc_dir("relative/path");
    std::string fresh = folder / "a/b";
    omb_set_ipc_dir(fresh.c_str());
    char *dir = omb_ipc_dir();
    EXPECT_EQ(std::string(dir), fresh);
    free(dir);
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01777u) << "shared, with the sticky bit";
    // A folder that cannot be made keeps the current one.
    std::string blocked = folder / "file";
    FILE *f = fopen(blocked.c_str(), "w");
    fclose(f);
    omb_set_ipc_dir((blocked + "/sub").c_str());
    dir = omb_ipc_dir();
    EXPECT_EQ(std::string(dir), fresh);
    free(dir);
    std::string log = console.all();
    for (const char *message : {"IPC folder path cannot be NULL",
                                "IPC folder path must be absolute (invalid path: relative/path)",
                                "was created automatically", "could not create ",
                                "IPC folder remains set to "})
        EXPECT_NE(log.find(message), std::string::npos) << message;
}

TEST_F(NetworkSettings, DescriptorLimitAndInterfaces)
{
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    ConsoleCapture console;
    // With sockets already open (as in any program that started the network once).
    zsock_t *open_socket = zsock_new(ZMQ_PUB);
    omb_net_raise_sockets_limit();
    omb_net_raise_sockets_limit();
    zsock_destroy(&open_socket);
    struct rlimit after;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, std::max<rlim_t>(before.rlim_cur, std::min<rlim_t>(before.rlim_max, 10240)));
    std::string log = console.all();
    size_t first = log.find("raised file descriptors limit from");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("raised file descriptors limit from", first + 1), std::string::npos)
        << "the second call does nothing";
    EXPECT_FALSE(core_context->network_shall_raise_file_descriptors_limit);
    // Soft limits below and above the target, within the hard limit: raised to the target, or
    // kept (never lowered).
    for (rlim_t soft : {rlim_t(256), rlim_t(10240), rlim_t(20000)}) {
        if (soft > before.rlim_max)
            continue;
        struct rlimit given = before;
        given.rlim_cur = soft;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &given), 0);
        core_context->network_shall_raise_file_descriptors_limit = true;
        omb_net_raise_sockets_limit();
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
        EXPECT_EQ(after.rlim_cur, std::max<rlim_t>(soft, std::min<rlim_t>(before.rlim_max, 10240))) << soft;
    }
    setrlimit(RLIMIT_NOFILE, &before);

    int names = -1, addresses = -1;
    char **devices = omb_net_devices_list(&names);
    char **ips = omb_net_addresses_list(&addresses);
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(names, addresses);
    EXPECT_LE(names, 16);
    ziflist_t *list = ziflist_new();
    int i = 0;
    for (const char *name = ziflist_first(list); name && i < names; name = ziflist_next(list), ++i) {
        EXPECT_STREQ(devices[i], name);
        EXPECT_STREQ(ips[i], ziflist_address(list));
    }
    ziflist_destroy(&list);
    omb_free_net_devices_list(devices, names);
    omb_free_net_addresses_list(ips, addresses);
}

struct Ticks {
    std::atomic<int> count{0};
    std::atomic<int> last_id{-1};
    std::atomic<bool> on_network_thread{true};
};

void on_tick(int id, void *data)
{
    auto *ticks = static_cast<Ticks *>(data);
    ticks->last_id = id;
    ++ticks->count;
    // No model mutex: the callback may use the library.
    if (model_lock_held_by_this_thread())
        ticks->on_network_thread = false;
    omb_agent_set_state("ticking");
}

TEST_F(NetworkSettings, UserTimers)
{
    ConsoleCapture console;
    Ticks counted, forever;
    EXPECT_EQ(omb_timer_start(10, 1, on_tick, &counted), OMB_FAILURE);
    EXPECT_EQ(omb_timer_start(10, 1, nullptr, &counted), OMB_FAILURE);
    omb_timer_stop(1);
    omb_set_ipc(false);
    ASSERT_EQ(omb_start_with_device("lo", next_port()), OMB_SUCCESS);
    int three = omb_timer_start(50, 3, on_tick, &counted);
    int endless = omb_timer_start(20, 0, on_tick, &forever);
    ASSERT_GT(three, 0);
    ASSERT_GT(endless, 0);
    EXPECT_NE(three, endless);
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(counted.count.load(), 3);
    EXPECT_EQ(counted.last_id.load(), three);
    EXPECT_TRUE(counted.on_network_thread.load());
    EXPECT_GT(forever.count.load(), 5);
    EXPECT_EQ(zlist_size(core_context->timers), 2u) << "a spent timer keeps its record";
    omb_timer_stop(endless);
    std::this_thread::sleep_for(100ms);
    int stopped_at = forever.count.load();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(forever.count.load(), stopped_at);
    omb_timer_stop(endless);
    omb_timer_stop(three);
    EXPECT_EQ(zlist_size(core_context->timers), 0u);
    // Timers left running go with the network.
    omb_timer_start(20, 0, on_tick, &forever);
    omb_stop();
    EXPECT_EQ(zlist_size(core_context->timers), 0u);
    std::string log = console.all();
    for (const std::string &message :
         {std::string("Ruvidevi must be started to create a timer"),
          std::string("Ruvidevi must be started to destroy a timer"),
          "could not find timer with id " + std::to_string(endless)})
        EXPECT_NE(log.find(message), std::string::npos) << message;
}

} // namespace
