// The network monitor, each test in a network namespace of its own: a veth pair made there goes
// down and up and changes its address; the monitor reports it and, when allowed, stops and starts
// the network on it. Nothing leaves the namespace.
#include "omb_test_support.h"

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <optional>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace std::chrono_literals;

// Set in the child that runs a test inside its namespace: the file where it reports.
constexpr const char *kReportVariable = "RUVIDEVI_MONITOR_NAMESPACE_REPORT";
constexpr unsigned kPeriod = 40;    // ms
constexpr unsigned kPort = 31250;   // beacon port, private to the namespace
constexpr auto kWait = 5s;

bool inside_namespace() { return getenv(kReportVariable) != nullptr; }

bool sh(const std::string &command)
{
    return system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool wait_until(const std::function<bool()> &condition, std::chrono::milliseconds timeout = kWait)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

bool is_running(const std::string &device)
{
    struct ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool running = false;
    for (struct ifaddrs *i = list; i; i = i->ifa_next)
        if (i->ifa_name && device == i->ifa_name && i->ifa_addr &&
            i->ifa_addr->sa_family == AF_INET && (i->ifa_flags & IFF_UP) &&
            (i->ifa_flags & IFF_RUNNING))
            running = true;
    freeifaddrs(list);
    return running;
}

// A veth pair `device` / `device`p, both up, `device` with an IPv4 address.
bool make_veth(const std::string &device, const std::string &address)
{
    return sh("ip link add " + device + " type veth peer name " + device + "p") &&
           sh("ip addr add " + address + "/24 dev " + device) &&
           sh("ip link set " + device + "p up") && sh("ip link set " + device + " up") &&
           wait_until([&] { return is_running(device); });
}

struct MonitorEvent {
    omb_monitor_event_t event;
    std::string device;
    std::optional<std::string> address;
};

std::ostream &operator<<(std::ostream &out, const MonitorEvent &e)
{
    return out << "(" << e.event << ", " << e.device << ", " << e.address.value_or("<none>")
               << ")";
}

bool operator==(const MonitorEvent &a, const MonitorEvent &b)
{
    return a.event == b.event && a.device == b.device && a.address == b.address;
}

// The events of the monitor, as its thread delivers them.
class Events {
public:
    static void callback(omb_monitor_event_t event, const char *device, const char *address,
                         void *self)
    {
        auto *events = static_cast<Events *>(self);
        std::lock_guard<std::mutex> guard(events->mutex_);
        events->events_.push_back({event, device ? device : "<null>",
                                   address ? std::optional<std::string>(address) : std::nullopt});
        events->changed_.notify_all();
    }
    // The n-th event (from 1), once it arrived.
    std::optional<MonitorEvent> wait(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, kWait, [&] { return events_.size() >= n; }))
            return std::nullopt;
        return events_[n - 1];
    }
    size_t count()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return events_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<MonitorEvent> events_;
};

std::string network_address()
{
    model_read_write_lock(__func__, __LINE__);
    std::string address = core_context->ip_address ? core_context->ip_address : "<none>";
    model_read_write_unlock(__func__, __LINE__);
    return address;
}

std::string network_device()
{
    model_read_write_lock(__func__, __LINE__);
    std::string device = core_context->network_device ? core_context->network_device : "<none>";
    model_read_write_unlock(__func__, __LINE__);
    return device;
}

// Every test runs twice: the test process forks a child into a new network namespace, which
// runs the same test again from a fresh program image and reports to a file; the parent waits.
class MonitorInNamespace : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!inside_namespace())
            return;
        omb_clear_context();
        if (!sh("ip link set lo up")) {
            skip_inside("the ip tool cannot configure the namespace");
            GTEST_SKIP();
        }
    }
    void TearDown() override
    {
        if (!inside_namespace())
            return;
        omb_clear_context();
        if (!skipped_)
            report(HasFailure() ? "failed" : "done");
    }
    // Inside: creating the interfaces is not possible here.
    void skip_inside(const std::string &why)
    {
        skipped_ = true;
        report("skip: " + why);
    }
    static void report(const std::string &text) { std::ofstream(getenv(kReportVariable)) << text; }

    // Outside: runs the current test in the child and checks what it reported.
    void run_in_namespace()
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter =
            std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
        char report_path[] = "/tmp/ruvidevi-monitor-XXXXXX";
        int fd = mkstemp(report_path);
        ASSERT_GE(fd, 0);
        close(fd);
        // The child writes no test report of gtest's and runs the whole test, not a shard.
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "GTEST_", 6) != 0)
                env.push_back(*e);
        env.push_back(std::string(kReportVariable) + "=" + report_path);
        std::vector<char *> envp;
        for (auto &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::vector<char *> argv = {self.data(), const_cast<char *>(filter.c_str()), nullptr};
        fflush(stdout);
        fflush(stderr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (unshare(CLONE_NEWNET) != 0)
                _exit(77);
            execve(argv[0], argv.data(), envp.data());
            _exit(78);
        }
        int status = 0;
        bool ended = wait_until([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60s);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        std::string reported = read_file(report_path);
        unlink(report_path);
        ASSERT_TRUE(ended) << "the test did not end in its namespace";
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "no network namespace can be made here (unshare needs root)";
        if (reported.rfind("skip: ", 0) == 0)
            GTEST_SKIP() << reported.substr(6);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the test failed in its namespace (status " << status << ")";
        EXPECT_EQ(reported, "done");
    }

    bool skipped_ = false;
};

#define IN_OWN_NETWORK_NAMESPACE()                                                                 \
    do {                                                                                           \
        if (!inside_namespace()) {                                                                 \
            run_in_namespace();                                                                    \
            return;                                                                                \
        }                                                                                          \
    } while (0)

#define MAKE_VETH(device, address)                                                                 \
    do {                                                                                           \
        if (!make_veth(device, address)) {                                                         \
            skip_inside("no veth interface can be made in the namespace");                         \
            GTEST_SKIP();                                                                          \
        }                                                                                          \
    } while (0)

// The network on mon0; the interface goes down, comes back, then gets an address in another
// subnet. Without the switch: events only, and the network keeps running; with it: the network
// stops, starts again on mon0 with its beacon port, and restarts on the new address.
TEST_F(MonitorInNamespace, DownUpAndNewAddress)
{
    IN_OWN_NETWORK_NAMESPACE();
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "the monitor stops and starts the network" : "events only");
        omb_clear_context();
        MAKE_VETH("mon0", "10.201.0.1");
        core_init_agent();
        core_context->network_allow_ipc = false;
        ASSERT_EQ(omb_start_with_device("mon0", kPort), OMB_SUCCESS);
        Events events;
        omb_observe_monitor(Events::callback, &events);
        omb_monitor_set_start_stop(restart);
        omb_monitor_start(kPeriod);
        ASSERT_TRUE(omb_monitor_is_running());

        ASSERT_TRUE(sh("ip link set mon0 down"));
        EXPECT_EQ(events.wait(1),
                  (MonitorEvent{OMB_NETWORK_DEVICE_NOT_AVAILABLE, "mon0", "10.201.0.1"}));
        if (restart) {
            EXPECT_TRUE(wait_until([] { return !omb_is_started(); }));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4 * kPeriod));
        EXPECT_EQ(omb_is_started(), !restart);
        EXPECT_EQ(events.count(), 1u);

        ASSERT_TRUE(sh("ip link set mon0 up"));
        // Back while stopped, the monitor knows no address; back while running, the network's.
        const std::optional<std::string> back_address =
            restart ? std::nullopt : std::optional<std::string>("10.201.0.1");
        EXPECT_EQ(events.wait(2), (MonitorEvent{OMB_NETWORK_DEVICE_AVAILABLE, "mon0", back_address}));
        EXPECT_TRUE(wait_until([] { return omb_is_started(); }));
        EXPECT_EQ(network_device(), "mon0");
        EXPECT_EQ(network_address(), "10.201.0.1");
        EXPECT_EQ(core_context->network_zyre_port, kPort);

        // The new address comes first, then the old one goes: the interface never lacks one.
        ASSERT_TRUE(sh("ip addr add 10.202.0.1/24 dev mon0"));
        ASSERT_TRUE(sh("ip addr del 10.201.0.1/24 dev mon0"));
        EXPECT_EQ(events.wait(3), (MonitorEvent{OMB_NETWORK_ADDRESS_CHANGED, "mon0", "10.202.0.1"}));
        const char *expected = restart ? "10.202.0.1" : "10.201.0.1";
        EXPECT_TRUE(wait_until([&] { return network_address() == expected; }))
            << network_address();
        EXPECT_TRUE(wait_until([] { return omb_is_started(); }));
        // While the network keeps its old address, the change is reported at every check; a
        // restart on the new address ends it.
        if (restart) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * kPeriod));
            EXPECT_EQ(events.count(), 3u);
        } else {
            EXPECT_EQ(events.wait(5), (MonitorEvent{OMB_NETWORK_ADDRESS_CHANGED, "mon0", "10.202.0.1"}));
        }
        EXPECT_EQ(network_address(), expected);

        omb_monitor_stop();
        EXPECT_FALSE(omb_monitor_is_running());
        omb_stop();
        ASSERT_TRUE(sh("ip link del mon0"));
    }
}

// A monitor given a device that does not exist yet, the network stopped: one "not found", then
// silence; when the device appears, it is back and the network starts on it with the port given.
TEST_F(MonitorInNamespace, DeviceAppearsAndTheNetworkStarts)
{
    IN_OWN_NETWORK_NAMESPACE();
    core_init_agent();
    core_context->network_allow_ipc = false;
    Events events;
    omb_observe_monitor(Events::callback, &events);
    omb_monitor_set_start_stop(true);
    std::string log;
    {
        ConsoleCapture console(OMB_LOG_WARN);
        omb_monitor_start_with_network(kPeriod, "mon5", kPort);
        EXPECT_EQ(events.wait(1),
                  (MonitorEvent{OMB_NETWORK_DEVICE_NOT_AVAILABLE, "mon5", std::nullopt}));
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * kPeriod));
        log = console.all();
    }
    EXPECT_EQ(events.count(), 1u);
    EXPECT_FALSE(omb_is_started());
    size_t first = log.find("network device mon5 not found");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("network device mon5 not found", first + 1), std::string::npos) << log;

    MAKE_VETH("mon5", "10.203.0.1");
    EXPECT_EQ(events.wait(2), (MonitorEvent{OMB_NETWORK_DEVICE_AVAILABLE, "mon5", std::nullopt}));
    EXPECT_TRUE(wait_until([] { return omb_is_started(); }));
    EXPECT_EQ(network_device(), "mon5");
    EXPECT_EQ(network_address(), "10.203.0.1");
    EXPECT_EQ(core_context->network_zyre_port, kPort);
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * kPeriod));
    EXPECT_EQ(events.count(), 2u);
}

// A network started with brokers has no device: the monitor has nothing to watch and never
// stops it.
TEST_F(MonitorInNamespace, NetworkWithoutDeviceIsLeftAlone)
{
    IN_OWN_NETWORK_NAMESPACE();
    core_init_agent();
    core_context->network_allow_ipc = false;
    core_context->our_broker_endpoint = s_strdup("tcp://127.0.0.1:31300");
    ASSERT_EQ(omb_start_with_brokers("tcp://127.0.0.1:31301"), OMB_SUCCESS);
    Events events;
    omb_observe_monitor(Events::callback, &events);
    omb_monitor_set_start_stop(true);
    omb_monitor_start(kPeriod);
    std::this_thread::sleep_for(std::chrono::milliseconds(6 * kPeriod));
    EXPECT_EQ(events.count(), 0u);
    EXPECT_TRUE(omb_is_started());
}

// Lifecycle: refused starts, a second start that changes nothing, a stop from a callback that
// is refused, and the context clean-up that ends the monitor.
TEST_F(MonitorInNamespace, StartsStopsAndCleanUp)
{
    IN_OWN_NETWORK_NAMESPACE();
    omb_monitor_stop(); // no monitor: nothing happens
    EXPECT_FALSE(omb_monitor_is_running());

    struct Refused {
        const char *what;
        std::function<void()> start;
    };
    for (const Refused &r : {Refused{"period 0", [] { omb_monitor_start(0); }},
                             Refused{"no device", [] { omb_monitor_start_with_network(kPeriod, nullptr, kPort); }},
                             Refused{"empty device", [] { omb_monitor_start_with_network(kPeriod, "", kPort); }},
                             Refused{"port 0", [] { omb_monitor_start_with_network(kPeriod, "mon0", 0); }},
                             Refused{"port 70000", [] { omb_monitor_start_with_network(kPeriod, "mon0", 70000); }}}) {
        SCOPED_TRACE(r.what);
        ConsoleCapture console(OMB_LOG_ERROR);
        r.start();
        EXPECT_FALSE(omb_monitor_is_running());
        EXPECT_NE(console.all().find("ERROR"), std::string::npos);
    }

    // A callback that tries to stop the monitor: refused, the monitor goes on.
    struct Probe {
        Events events;
        std::atomic<int> running_after_stop{-1};
    } probe;
    omb_observe_monitor(Events::callback, &probe.events);
    omb_observe_monitor(
        [](omb_monitor_event_t, const char *, const char *, void *data) {
            auto *p = static_cast<Probe *>(data);
            omb_monitor_stop();
            p->running_after_stop = omb_monitor_is_running() ? 1 : 0;
        },
        &probe);
    {
        ConsoleCapture console(OMB_LOG_WARN);
        omb_monitor_start_with_network(kPeriod, "absent0", kPort);
        omb_monitor_start_with_network(60000, "absent1", kPort);
        // The first period and device hold: "absent0" is reported within a few periods.
        EXPECT_EQ(probe.events.wait(1),
                  (MonitorEvent{OMB_NETWORK_DEVICE_NOT_AVAILABLE, "absent0", std::nullopt}));
        EXPECT_TRUE(wait_until([&] { return probe.running_after_stop != -1; }));
        std::string log = console.all();
        EXPECT_NE(log.find("monitor is already started"), std::string::npos) << log;
    }
    EXPECT_EQ(probe.running_after_stop, 1);
    EXPECT_TRUE(omb_monitor_is_running());

    omb_clear_context();
    EXPECT_FALSE(omb_monitor_is_running());
    omb_monitor_start(kPeriod);
    EXPECT_TRUE(omb_monitor_is_running());
    omb_monitor_stop();
    EXPECT_FALSE(omb_monitor_is_running());
}

} // namespace
