// The network monitor: a thread of its own that polls the machine's interfaces, reports when the
// interface of the agent network disappears, comes back or changes its IPv4 address, and, when
// allowed, stops the network and starts it again.
#include "omb_private.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <vector>

// The monitor record (core_context->monitor).
struct omb_monitor_t {
    unsigned int period = 0;          // polling period, milliseconds
    int status = 1;                   // 1: the watched interface is available, 2: missing
    zactor_t *monitor_actor = nullptr;
    zloop_t *loop = nullptr;          // owned by the monitor thread
    unsigned int port = 0;            // beacon port for a start by the monitor
    char *network_device = nullptr;   // device watched while the network is stopped, or none
    bool stopping = false;            // a stop is waiting for the thread
};

namespace {

#define MON_LOG(level, ...) omb_log((level), __func__, __VA_ARGS__)

enum { AVAILABLE = 1, MISSING = 2 };

// Set on the monitor thread, where a stop of the monitor would wait for itself.
thread_local bool s_on_monitor_thread = false;

struct Interface {
    std::string name;
    std::string address;
};

// Interfaces that are up and running, with their IPv4 addresses, in the system's order.
bool s_list_interfaces(std::vector<Interface> &found)
{
    struct ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    for (struct ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_name)
            continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        char text[INET_ADDRSTRLEN] = "";
        if (!inet_ntop(AF_INET, &reinterpret_cast<struct sockaddr_in *>(i->ifa_addr)->sin_addr,
                       text, sizeof(text)))
            continue;
        found.push_back({i->ifa_name, text});
    }
    freeifaddrs(list);
    return true;
}

struct Plan {
    std::optional<omb_monitor_event_t> event;
    std::string device;
    std::optional<std::string> address;
    bool stop = false;                // stop the network
    std::optional<std::string> start; // (re)start the network on this device
    unsigned int start_port = 0;
};

std::optional<std::string> s_text(const char *text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// One check: decides under the model mutex, then acts and reports without it.
int s_check_network_device(zloop_t *, int, void *arg)
{
    auto *m = static_cast<omb_monitor_t *>(arg);
    std::vector<Interface> interfaces;
    if (!s_list_interfaces(interfaces))
        return 0;

    Plan plan;
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    const bool started = core_network_started();
    // Started, the monitor follows the network's device; stopped, its own, if any. A network
    // started without a device (brokers) has no interface to watch.
    const char *watched = started ? ctx->network_device : m->network_device;
    const Interface *seen = nullptr;
    if (watched)
        for (const Interface &i : interfaces)
            if (i.name == watched) {
                seen = &i;
                break;
            }

    if (!watched) {
        // nothing to watch
    } else if (seen && m->status == AVAILABLE && started) {
        // the interface in use: same address? A different one is reported at every check.
        const std::string current = ctx->ip_address ? ctx->ip_address : "";
        if (seen->address != current) {
            MON_LOG(OMB_LOG_WARN, "IP address has changed from %s to %s", current.c_str(),
                    seen->address.c_str());
            plan.event = OMB_NETWORK_ADDRESS_CHANGED;
            plan.device = watched;
            plan.address = seen->address;
            if (ctx->monitor_shall_start_stop_agent) {
                MON_LOG(OMB_LOG_WARN, "restarting peer after IP address has changed on %s",
                        watched);
                plan.start = watched;
                plan.start_port = ctx->network_zyre_port;
            }
        }
    } else if (seen && m->status == MISSING && started) {
        // back while the network runs
        m->status = AVAILABLE;
        plan.event = OMB_NETWORK_DEVICE_AVAILABLE;
        plan.device = m->network_device ? m->network_device : watched;
        plan.address = s_text(ctx->ip_address);
        s_free_string(&m->network_device);
    } else if (seen && m->status == MISSING) {
        // back while the network is stopped
        MON_LOG(OMB_LOG_WARN, "network device %s has come back", watched);
        m->status = AVAILABLE;
        plan.event = OMB_NETWORK_DEVICE_AVAILABLE;
        plan.device = watched;
        if (ctx->monitor_shall_start_stop_agent) {
            MON_LOG(OMB_LOG_WARN, "restarting agent after network device %s is back", watched);
            plan.start = watched;
            plan.start_port = m->port;
        }
        s_free_string(&m->network_device);
    } else if (seen) {
        // available and the network is stopped: nothing to do
    } else if (m->status == MISSING) {
        // still missing: already reported
    } else if (started) {
        MON_LOG(OMB_LOG_WARN, "network device %s has disappeared", watched);
        m->status = MISSING;
        m->port = ctx->network_zyre_port;
        char *device = s_strdup(watched);
        omb_ASSERT_ALLOC(device);
        s_free_string(&m->network_device);
        m->network_device = device;
        plan.event = OMB_NETWORK_DEVICE_NOT_AVAILABLE;
        plan.device = device;
        plan.address = s_text(ctx->ip_address);
        if (ctx->monitor_shall_start_stop_agent) {
            MON_LOG(OMB_LOG_WARN, "stopping agent after network device %s has disappeared",
                    device);
            plan.stop = true;
        }
    } else {
        MON_LOG(OMB_LOG_WARN, "network device %s not found", watched);
        m->status = MISSING;
        plan.event = OMB_NETWORK_DEVICE_NOT_AVAILABLE;
        plan.device = watched;
    }
    std::vector<omb_observer_t> observers;
    if (plan.event)
        observers = core_copy_observers(ctx->monitor_callbacks);
    model_read_write_unlock(__func__, __LINE__);

    if (plan.stop)
        omb_stop();
    if (plan.start) {
        omb_stop();
        omb_start_with_device(plan.start->c_str(), plan.start_port);
    }
    if (plan.event)
        for (const omb_observer_t &o : observers)
            reinterpret_cast<omb_monitor_fn *>(o.cb)(*plan.event, plan.device.c_str(),
                                                    plan.address ? plan.address->c_str()
                                                                 : nullptr,
                                                    o.data);
    return 0;
}

int s_read_pipe(zloop_t *, zsock_t *pipe, void *)
{
    zmsg_t *msg = zmsg_recv(pipe);
    if (!msg) {
        MON_LOG(OMB_LOG_ERROR,
                "Could not read message from main thread : Ruvidevi will interrupt immediately.");
        return -1;
    }
    char *command = zmsg_popstr(msg);
    const bool term = command && strcmp(command, "$TERM") == 0;
    zstr_free(&command);
    zmsg_destroy(&msg);
    return term ? -1 : 0;
}

void s_monitor_actor(zsock_t *pipe, void *arg)
{
    auto *m = static_cast<omb_monitor_t *>(arg);
    s_on_monitor_thread = true;
    zloop_t *loop = zloop_new();
    omb_ASSERT_ALLOC(loop);
    m->loop = loop;
    zloop_reader(loop, pipe, s_read_pipe, m);
    zloop_timer(loop, m->period, 0, s_check_network_device, m);
    // The monitor ends only by its stop, not by an interrupt of the process.
    zloop_set_nonstop(loop, true);
    zsock_signal(pipe, 0);
    zloop_start(loop);
    m->loop = nullptr;
    zloop_destroy(&loop);
}

void s_free_monitor(omb_monitor_t *m)
{
    if (!m)
        return;
    s_free_string(&m->network_device);
    delete m;
}

// Clearing the context ends the monitor. When the network ran before the monitor started, the
// network's own stop has already run: a start made by the monitor meanwhile is undone here.
void s_monitor_stop_hook(void)
{
    omb_monitor_stop();
    model_read_write_lock(__func__, __LINE__);
    const bool running = core_context && core_context->network_actor;
    model_read_write_unlock(__func__, __LINE__);
    if (running)
        omb_stop();
}

void s_start(unsigned int period, const char *network_device, unsigned int port)
{
    core_init_agent();
    core_add_context_stop_hook(s_monitor_stop_hook);
    if (period == 0) {
        omb_log(OMB_LOG_ERROR, "omb_monitor_start", "monitor period must be above 0 ms");
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    if (core_context->monitor) {
        model_read_write_unlock(__func__, __LINE__);
        omb_log(OMB_LOG_WARN, "omb_monitor_start", "monitor is already started");
        return;
    }
    auto *m = new omb_monitor_t;
    m->period = period;
    m->status = AVAILABLE;
    if (network_device) {
        m->network_device = s_strndup(network_device, OMB_MAX_AGENT_NAME_LENGTH);
        omb_ASSERT_ALLOC(m->network_device);
        m->port = port;
    }
    core_context->monitor = m;
    // Returns once the thread's loop is ready; the thread takes the model mutex only later.
    m->monitor_actor = zactor_new(s_monitor_actor, m);
    omb_ASSERT_ALLOC(m->monitor_actor);
    model_read_write_unlock(__func__, __LINE__);
}

} // namespace

void omb_monitor_start(unsigned int period) { s_start(period, nullptr, 0); }

void omb_monitor_start_with_network(unsigned int period, const char *network_device,
                                    unsigned int port)
{
    if (!network_device || !*network_device) {
        omb_log(OMB_LOG_ERROR, __func__, "network device must be a non-empty name");
        return;
    }
    if (!network_port_is_valid(port)) {
        omb_log(OMB_LOG_ERROR, __func__, "invalid beacon port %u (1 to 65535 expected)", port);
        return;
    }
    s_start(period, network_device, port);
}

void omb_monitor_stop(void)
{
    core_init_agent();
    if (s_on_monitor_thread) {
        omb_log(OMB_LOG_ERROR, __func__,
                "the monitor cannot be stopped from its own thread (a monitor callback)");
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    auto *m = static_cast<omb_monitor_t *>(core_context->monitor);
    if (!m || m->stopping) {
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    m->stopping = true;
    zactor_t *actor = m->monitor_actor;
    m->monitor_actor = nullptr;
    model_read_write_unlock(__func__, __LINE__);

    // Sends "$TERM" and waits for the thread, which may need the model mutex meanwhile.
    zactor_destroy(&actor);

    model_read_write_lock(__func__, __LINE__);
    if (core_context->monitor == m)
        core_context->monitor = nullptr;
    s_free_monitor(m);
    model_read_write_unlock(__func__, __LINE__);
}

bool omb_monitor_is_running(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    const bool running = core_context->monitor != nullptr;
    model_read_write_unlock(__func__, __LINE__);
    return running;
}

void omb_observe_monitor(omb_monitor_fn cb, void *my_data)
{
    omb_REQUIRE(cb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_add_observer(core_context->monitor_callbacks, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}

void omb_monitor_set_start_stop(bool flag)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_context->monitor_shall_start_stop_agent = flag;
    model_read_write_unlock(__func__, __LINE__);
}
