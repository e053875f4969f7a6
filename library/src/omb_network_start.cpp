// Start and stop of the network: the interface and the publication sockets, the headers
// announced to peers, the network thread started and ended, and the program's pipe to it.
#include "omb_network_private.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <mutex>
#include <random>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Start calls and omb_stop run one at a time (the monitor's thread and the program may both stop
// and start). Taken before the model mutex; recursive because a start stops first. The network
// thread never takes it: a start or stop from there (a forced-stop callback) is refused.
std::recursive_mutex s_start_stop_mutex;

// ---- setup -----------------------------------------------------------------------------------

bool s_interface_for(const char *device, const char *address, std::string &found_device,
                     std::string &found_address)
{
    struct ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (struct ifaddrs *i = list; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_name)
            continue;
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &reinterpret_cast<struct sockaddr_in *>(i->ifa_addr)->sin_addr, text,
                  sizeof(text));
        if ((device && strcmp(i->ifa_name, device) == 0) || (address && strcmp(text, address) == 0)) {
            found_device = i->ifa_name;
            found_address = text;
            found = true;
        }
    }
    freeifaddrs(list);
    return found;
}

std::string s_executable_path(int pid, bool log)
{
    char path[PATH_MAX + 1] = "";
    ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    if (n <= 0) {
        if (log)
            NET_LOG(OMB_LOG_DEBUG, "PID %d: proc_pidpath () - %s", pid, strerror(errno));
        return "";
    }
    path[n] = '\0';
    if (log)
        NET_LOG(OMB_LOG_DEBUG, "proc %d: %s", pid, path);
    return path;
}

std::string s_port_of(const char *endpoint)
{
    const char *colon = endpoint ? strrchr(endpoint, ':') : nullptr;
    return colon ? colon + 1 : "";
}

// Applies security and the high-water mark, then binds. Returns false on failure.
bool s_bind_pub(zsock_t *socket, const char *endpoint)
{
    if (core_context->security_enabled && core_context->security_cert) {
        zcert_apply(core_context->security_cert, socket);
        zsock_set_curve_server(socket, 1);
    }
    zsock_set_sndhwm(socket, core_context->network_hwm_value);
    return zsock_bind(socket, "%s", endpoint) >= 0;
}

// Binds on a free port of the dynamic range (49152-65535), scanning from a random port: when
// many agents start together, scans that all begin at the start of the range cost one failed
// bind per port the others already took.
bool s_bind_pub_dynamic(zsock_t *socket, const char *ip_address)
{
    static std::mutex mutex;
    static std::minstd_rand generator(std::random_device{}());
    unsigned first;
    {
        std::lock_guard<std::mutex> guard(mutex);
        first = 49152 + generator() % 16384;
    }
    std::string from = std::string("tcp://") + ip_address + ":*[" + std::to_string(first) + "-]";
    return s_bind_pub(socket, from.c_str()) ||
           s_bind_pub(socket, (std::string("tcp://") + ip_address + ":*").c_str());
}

void s_destroy_setup(omb_core_context *ctx)
{
    delete network_forget_node();
    network_close_socket(&ctx->publisher, ctx->network_publishing_port);
    zsock_destroy(&ctx->ipc_publisher);
    if (ctx->network_ipc_full_path)
        unlink(ctx->network_ipc_full_path);
    zsock_destroy(&ctx->inproc_publisher);
    network_close_log_stream(ctx, "network setup abandoned");
    s_free_string(&ctx->replay_channel);
    s_free_string(&ctx->network_ipc_full_path);
    s_free_string(&ctx->network_ipc_endpoint);
}

// Runs under the model mutex in the caller's thread.
omb_result_t s_network_setup(void)
{
    omb_core_context *ctx = core_context;
    NET_LOG(OMB_LOG_DEBUG, "loop init");
    split_install_network_hooks(); // splits: workers of departed agents are forgotten
    network_commands_install(); // administrative commands: the whisper dispatcher
    publication_install_network_hooks(); // publication and subscriptions
    service_install_network_hooks(); // service calls to agents of other processes
    network_lock();
    ctx->external_stop = false;
    std::string node_name = network_agent_name(core_agent);
    auto *node = new ombzre::Node(node_name);
    // The discovery layer's warnings and errors join our log; its chatter does not.
    node->setLogger([](ombzre::LogLevel level, const std::string &line) {
        AdminPeerTextScope peer_text; // the discovery layer's lines quote what peers sent
        if (level == ombzre::LogLevel::Error || level == ombzre::LogLevel::Warning)
            admin_log_named(OMB_DEFAULT_AGENT_NAME,
                            level == ombzre::LogLevel::Error ? OMB_LOG_ERROR : OMB_LOG_WARN,
                            "zyre", "%s", line.c_str());
    });
    node->setMaxMessageSize(OMB_MAX_PEER_MESSAGE_SIZE);
    network_adopt_node(node);
    auto fail = [&]() {
        s_destroy_setup(ctx);
        network_unlock();
        return OMB_FAILURE;
    };
    if (ctx->security_enabled) {
        if (!ctx->security_cert) {
            NET_LOG(OMB_LOG_ERROR, "security is enabled but certificate is missing : rejecting");
            if (!ctx->security_public_certificates_directory)
                NET_LOG(OMB_LOG_ERROR,
                        "security is enabled but public certificates directory is missing : rejecting");
            return fail();
        }
        if (!ctx->security_public_certificates_directory) {
            NET_LOG(OMB_LOG_ERROR,
                    "security is enabled but public certificates directory is missing : rejecting");
            return fail();
        }
        node->setCertificate(ctx->security_cert);
        node->setZapDomain("RUVIDEVI");
        // Peers whose key is not in the folder are not met at all: our mailbox refuses them
        // (the authenticator), and we neither connect to nor greet them.
        node->setTrustedCertificates(ctx->security_public_certificates_directory);
    }
    s_lock_zyre_peer(__func__, __LINE__);
    if (ctx->agent_endpoint) {
        for (void *v = zhash_first(ctx->brokers); v; v = zhash_next(ctx->brokers)) {
            const char *broker = zhash_cursor(ctx->brokers);
            const char *cert_path = static_cast<const char *>(v);
            if (ctx->security_enabled) {
                if (!cert_path || !*cert_path) {
                    NET_LOG(OMB_LOG_WARN, "no public certificate path for server '%s' : server has been ignored",
                            broker);
                    continue;
                }
                zcert_t *cert = zcert_load(cert_path);
                if (!cert) {
                    NET_LOG(OMB_LOG_WARN,
                            "could not open public certificate '%s' for server '%s' : server is ignored",
                            cert_path, broker);
                    continue;
                }
                node->gossipConnectCurve(zcert_public_txt(cert), broker);
                zcert_destroy(&cert);
            } else {
                node->gossipConnect(broker);
            }
        }
        node->setEndpoint(ctx->agent_endpoint);
        // Asked to serve as a broker, a process that cannot does not start.
        if (ctx->our_broker_endpoint && !node->gossipBind(ctx->our_broker_endpoint)) {
            s_unlock_zyre_peer(__func__, __LINE__);
            NET_LOG(OMB_LOG_ERROR, "could not serve as broker on %s : our agent will NOT start",
                    ctx->our_broker_endpoint);
            return fail();
        }
        if (ctx->advertised_endpoint)
            node->setAdvertisedEndpoint(ctx->advertised_endpoint);
    } else {
        if (!node->setInterface(ctx->network_device ? ctx->network_device : "")) {
            s_unlock_zyre_peer(__func__, __LINE__);
            NET_LOG(OMB_LOG_ERROR, "could not use device %s for discovery",
                    ctx->network_device ? ctx->network_device : "");
            return fail();
        }
        node->setPort((int)ctx->network_zyre_port);
    }
    node->setInterval((int)ctx->network_discovery_interval);
    int timeout = (int)ctx->network_agent_timeout;
    node->setExpiredTimeout(timeout);
    if (timeout / 2 < 5000) {
        node->setEvasiveTimeout(timeout / 2 > 0 ? timeout / 2 : 1);
        node->setSilentTimeout(timeout / 2 > 0 ? timeout / 2 : 1);
    }
    node->join(OMB_PRIVATE_CHANNEL);
    for (void *l = zhash_first(ctx->elections); l; l = zhash_next(ctx->elections)) {
        const char *election = zhash_cursor(ctx->elections);
        node->contest(election);
        node->join(election);
    }
    ctx->replay_channel = zsys_sprintf("%s-OMB-REPLAY", node_name.c_str());
    omb_ASSERT_ALLOC(ctx->replay_channel);
    node->join(ctx->replay_channel);
    for (void *a = zhash_first(ctx->agents); a; a = zhash_next(ctx->agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        if (agent->omb_channel)
            node->join(agent->omb_channel);
    }
    int version = omb_version();
    node->setHeader("ruvidevi", std::string("v") + std::to_string(version / 10000) + "." +
                                    std::to_string((version % 10000) / 100) + "." +
                                    std::to_string(version % 100));
    node->setHeader("protocol", "v" + std::to_string(omb_protocol()));
    for (void *v = zhash_first(ctx->peer_headers); v; v = zhash_next(ctx->peer_headers))
        node->setHeader(zhash_cursor(ctx->peer_headers), static_cast<const char *>(v));
    s_unlock_zyre_peer(__func__, __LINE__);

    // Publication socket.
    std::string endpoint = ctx->network_publishing_port
                               ? std::string("tcp://") + ctx->ip_address + ":" +
                                     std::to_string(ctx->network_publishing_port)
                               : std::string("tcp://") + ctx->ip_address + ":*";
    ctx->publisher = zsock_new(ZMQ_PUB);
    omb_ASSERT_ALLOC(ctx->publisher);
    if (!(ctx->network_publishing_port ? s_bind_pub(ctx->publisher, endpoint.c_str())
                                       : s_bind_pub_dynamic(ctx->publisher, ctx->ip_address))) {
        NET_LOG(OMB_LOG_ERROR, "zsock_new_pub(%s): %s", endpoint.c_str(), strerror(errno));
        return fail();
    }
    std::string headers_publisher = s_port_of(zsock_endpoint(ctx->publisher));

    std::string ipc_endpoint;
    if (ctx->network_allow_ipc) {
        const char *wanted = ctx->network_ipc_folder_path ? ctx->network_ipc_folder_path
                                                          : "/tmp/ruvidevi/";
        std::string folder = network_safe_ipc_folder(wanted);
        if (folder.empty()) {
            NET_LOG(OMB_LOG_FATAL, "could not create ipc folder path '%s'", wanted);
            return fail();
        }
        ctx->network_ipc_full_path = zsys_sprintf("%s/%s", folder.c_str(), node->uuid().c_str());
        ctx->network_ipc_endpoint = zsys_sprintf("ipc://%s/%s", folder.c_str(), node->uuid().c_str());
        omb_ASSERT_ALLOC(ctx->network_ipc_full_path);
        omb_ASSERT_ALLOC(ctx->network_ipc_endpoint);
        ctx->ipc_publisher = zsock_new(ZMQ_PUB);
        omb_ASSERT_ALLOC(ctx->ipc_publisher);
        if (!s_bind_pub(ctx->ipc_publisher, ctx->network_ipc_endpoint)) {
            NET_LOG(OMB_LOG_FATAL, "could not open ipc socket at %s, the ruvidevi agent will NOT start.",
                    ctx->network_ipc_endpoint);
            return fail();
        }
        ipc_endpoint = ctx->network_ipc_endpoint;
    }
    std::string inproc_endpoint;
    if (ctx->network_allow_inproc) {
        inproc_endpoint = "inproc://" + node->uuid();
        ctx->inproc_publisher = zsock_new(ZMQ_PUB);
        omb_ASSERT_ALLOC(ctx->inproc_publisher);
        if (!s_bind_pub(ctx->inproc_publisher, inproc_endpoint.c_str())) {
            NET_LOG(OMB_LOG_ERROR, "could not open in-process socket at %s", inproc_endpoint.c_str());
            return fail();
        }
    }
    std::string log_endpoint = ctx->network_log_stream_port
                                   ? std::string("tcp://") + ctx->ip_address + ":" +
                                         std::to_string(ctx->network_log_stream_port)
                                   : std::string("tcp://") + ctx->ip_address + ":*";
    zsock_t *logger = zsock_new(ZMQ_PUB);
    omb_ASSERT_ALLOC(logger);
    if (!(ctx->network_log_stream_port ? s_bind_pub(logger, log_endpoint.c_str())
                                       : s_bind_pub_dynamic(logger, ctx->ip_address))) {
        NET_LOG(OMB_LOG_ERROR, "could not open log stream socket at %s: %s", log_endpoint.c_str(),
                strerror(errno));
        zsock_destroy(&logger);
        return fail();
    }
    __atomic_store_n(&ctx->logger, logger, __ATOMIC_RELEASE);
    ctx->process_id = (int)getpid();
    std::string command_line;
    if (ctx->command_line)
        command_line = ctx->command_line;
    else
        command_line = s_executable_path(ctx->process_id, true);
    char hostname[1024] = "";
    gethostname(hostname, sizeof(hostname) - 1);

    s_lock_zyre_peer(__func__, __LINE__);
    node->setHeader("publisher", headers_publisher);
    if (!ipc_endpoint.empty())
        node->setHeader("ipc", ipc_endpoint);
    if (!inproc_endpoint.empty())
        node->setHeader("inproc", inproc_endpoint);
    node->setHeader("logger", s_port_of(zsock_endpoint(ctx->logger)));
    node->setHeader("pid", std::to_string(ctx->process_id));
    node->setHeader("commandline", network_mask_command_line(command_line.c_str()));
    node->setHeader("hostname", hostname);
    s_unlock_zyre_peer(__func__, __LINE__);
    network_unlock();

    ctx->network_actor = zactor_new(network_thread, ctx);
    omb_ASSERT_ALLOC(ctx->network_actor);
    // The thread answers once its loop runs, or ends when its node cannot start (a beacon port
    // the system refuses, say): then the start has failed, and nothing of it stays.
    network_lock();
    const bool running = ctx->loop != nullptr;
    network_unlock();
    if (!running) {
        zactor_destroy(&ctx->network_actor);
        network_lock();
        s_destroy_setup(ctx);
        network_unlock();
        return OMB_FAILURE;
    }
    if (ctx->unbounded_pipe) {
        zsock_set_sndhwm(zactor_sock(ctx->network_actor), 0);
        zsock_set_rcvhwm(zactor_sock(ctx->network_actor), 0);
    }
    return OMB_SUCCESS;
}


} // namespace

// Whether the IPC folder can hold our sockets; made sticky when it is ours and shared.
static bool s_usable_ipc_folder(const std::string &folder, bool created_by_us)
{
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid == geteuid()) {
        // A folder shared by the users of the machine keeps their sockets apart.
        if ((st.st_mode & S_IWOTH) || created_by_us)
            if (chmod(folder.c_str(), 01777) != 0)
                NET_LOG(OMB_LOG_ERROR, "failed chmod 01777 for IPC folder at '%s'", folder.c_str());
        if (lstat(folder.c_str(), &st) != 0)
            return false;
    }
    bool writable_by_others = (st.st_mode & (S_IWOTH | S_IWGRP)) != 0;
    if (writable_by_others && !(st.st_mode & S_ISVTX))
        return false;
    if (st.st_uid != geteuid() && st.st_uid != 0 && !(st.st_mode & S_ISVTX))
        return false;
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string network_safe_ipc_folder(const char *wanted)
{
    std::string folder = wanted ? wanted : "/tmp/ruvidevi/";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    bool created = false;
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) {
        created = zsys_dir_create("%s", folder.c_str()) == 0;
    }
    if (s_usable_ipc_folder(folder, created))
        return wanted;
    NET_LOG(OMB_LOG_WARN, "IPC folder '%s' is not safe for our sockets : using a private folder",
            folder.c_str());
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    std::string fallback = (runtime && *runtime)
                               ? std::string(runtime) + "/ruvidevi"
                               : "/tmp/ruvidevi-" + std::to_string((unsigned)geteuid());
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
        return "";
    if (lstat(fallback.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & (S_IWOTH | S_IWGRP)))
        return "";
    return fallback + "/";
}

// ---- public interface ------------------------------------------------------------------------

// Called when the context is cleared: the network stops first.
static void s_network_stop_hook(void) { omb_stop(); }

static bool s_refused_on_network_thread(const char *function)
{
    if (!network_on_network_thread())
        return false;
    omb_log(OMB_LOG_ERROR, function, "cannot be called from the network thread");
    return true;
}

// Every start, under the start/stop mutex: the network stops with the context, and a running one
// stops first.
static void s_prepare_start(void)
{
    core_add_context_stop_hook(s_network_stop_hook);
    core_set_remote_agent_describer(network_describe_remote_agent);
    if (core_context->network_actor)
        omb_stop();
}

static omb_result_t s_start(const char *device, const char *address, unsigned int port)
{
    core_init_agent();
    if (s_refused_on_network_thread(device ? "omb_start_with_device" : "omb_start_with_ip"))
        return OMB_FAILURE;
    std::lock_guard<std::recursive_mutex> serial(s_start_stop_mutex);
    s_prepare_start();
    model_read_write_lock(__func__, __LINE__);
    std::string found_device, found_address;
    bool found = s_interface_for(device, address, found_device, found_address);
    s_free_string(&core_context->network_device);
    s_free_string(&core_context->ip_address);
    // A refused start with brokers leaves its endpoint behind: a start on a device or an
    // address is a beacon start, never a broker one.
    s_free_string(&core_context->agent_endpoint);
    if (device)
        core_context->network_device = s_strndup(device, 1024);
    else
        core_context->ip_address = s_strndup(address, 1024);
    if (!found) {
        model_read_write_unlock(__func__, __LINE__);
        if (device)
            omb_log(OMB_LOG_ERROR, "omb_start_with_device",
                    "IP address could not be determined on device %s : our agent will NOT start",
                    device);
        else
            omb_log(OMB_LOG_ERROR, "omb_start_with_ip",
                    "device name could not be determined for IP address %s : our agent will NOT start",
                    address);
        omb_stop();
        return OMB_FAILURE;
    }
    if (device) {
        core_context->ip_address = s_strndup(found_address.c_str(), 1024);
        NET_LOG(OMB_LOG_INFO, "Starting with ip address %s and port %d on device %s",
                found_address.c_str(), port, device);
    } else {
        core_context->network_device = s_strndup(found_device.c_str(), 1024);
        NET_LOG(OMB_LOG_INFO, "starting with ip address %s and port %d on device %s", address,
                port, found_device.c_str());
    }
    core_context->network_zyre_port = port;
    omb_result_t result = s_network_setup();
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

// The device (or address) and the beacon port of a start, checked before anything changes.
static bool s_start_arguments_are_valid(const char *function, const char *where, const char *what,
                                        unsigned int port)
{
    core_init_agent();
    if (!where) {
        omb_log(OMB_LOG_ERROR, function, "%s cannot be NULL : our agent will NOT start", what);
        return false;
    }
    if (!network_port_is_valid(port)) {
        omb_log(OMB_LOG_ERROR, function,
                "invalid beacon port %u (1 to 65535 expected) : our agent will NOT start", port);
        return false;
    }
    return true;
}

omb_result_t omb_start_with_device(const char *network_device, unsigned int port)
{
    if (!s_start_arguments_are_valid(__func__, network_device, "network device", port))
        return OMB_FAILURE;
    return s_start(network_device, nullptr, port);
}

omb_result_t omb_start_with_ip(const char *ip_address, unsigned int port)
{
    if (!s_start_arguments_are_valid(__func__, ip_address, "IP address", port))
        return OMB_FAILURE;
    return s_start(nullptr, ip_address, port);
}

omb_result_t omb_start_with_brokers(const char *agent_endpoint)
{
    omb_REQUIRE(agent_endpoint);
    core_init_agent();
    if (s_refused_on_network_thread(__func__))
        return OMB_FAILURE;
    std::lock_guard<std::recursive_mutex> serial(s_start_stop_mutex);
    s_prepare_start();
    char address[1025] = "";
    ssize_t port = 0;
    if (sscanf(agent_endpoint, "tcp://%1024[^:]:%zd", address, &port) != 2 || !*address ||
        port <= 0 || !network_port_is_valid((unsigned long long)port)) {
        omb_log(OMB_LOG_ERROR, __func__, "endpoint %s is not a valid TCP endpoint", agent_endpoint);
        return OMB_FAILURE;
    }
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&core_context->ip_address);
    s_free_string(&core_context->agent_endpoint);
    core_context->ip_address = s_strndup(address, 1024);
    core_context->agent_endpoint = s_strndup(agent_endpoint, 1024);
    if (zhash_size(core_context->brokers) == 0 && !core_context->our_broker_endpoint) {
        model_read_write_unlock(__func__, __LINE__);
        omb_log(OMB_LOG_ERROR, __func__,
                "no broker to connect to and we do not serve as broker : our agent will NOT start");
        return OMB_FAILURE;
    }
    omb_result_t result = s_network_setup();
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

void omb_stop(void)
{
    core_init_agent();
    if (s_refused_on_network_thread(__func__))
        return;
    std::lock_guard<std::recursive_mutex> serial(s_start_stop_mutex);
    if (core_context->network_actor) {
        zactor_destroy(&core_context->network_actor);
        omb_log(OMB_LOG_INFO, __func__, "ruvidevi stopped properly");
    } else {
        omb_log(OMB_LOG_DEBUG, __func__, "ruvidevi already stopped");
    }
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&core_context->network_device);
    s_free_string(&core_context->ip_address);
    s_free_string(&core_context->agent_endpoint);
    model_read_write_unlock(__func__, __LINE__);
}

bool omb_is_started(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    network_lock();
    bool started = core_context->loop != nullptr;
    network_unlock();
    model_read_write_unlock(__func__, __LINE__);
    return started;
}

zsock_t *omb_pipe_to_ruvidevi(void)
{
    core_init_agent();
    if (!core_context->network_actor) {
        omb_log(OMB_LOG_WARN, __func__, "ruvidevi is not started yet");
        return nullptr;
    }
    return zactor_sock(core_context->network_actor);
}

zsock_t *omb_pipe_inside_ruvidevi(void)
{
    core_init_agent();
    if (!core_context->internal_pipe) {
        omb_log(OMB_LOG_WARN, __func__, "ruvidevi is not started yet");
        return nullptr;
    }
    return core_context->internal_pipe;
}

void omb_unbind_pipe(void)
{
    core_init_agent();
    if (core_network_started()) {
        omb_log(OMB_LOG_ERROR, __func__, "Peer must be stopped for this function to work.");
        return;
    }
    core_context->unbounded_pipe = true;
}

void omb_observe_forced_stop(omb_forced_stop_fn cb, void *my_data)
{
    omb_REQUIRE(cb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_add_observer(core_context->forced_stop_callbacks, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}
