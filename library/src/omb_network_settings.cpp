// Settings that shape the network: CURVE security, gossip brokers, elections, ports, folders,
// high-water marks and limits of the sockets, the machine's interfaces, and user timers that run
// on the network thread.
#include "omb_private.h"

#include "zre_node.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char *kElectionPrefix = "\\o/ ";

std::string s_expanded(const char *path)
{
    std::vector<char> out(OMB_MAX_PATH_LENGTH + 1, '\0');
    admin_make_file_path(path, out.data(), OMB_MAX_PATH_LENGTH);
    return out.data();
}

bool s_is_directory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Clearing the context: the network goes first, then the authenticator and our certificate.
void s_security_stop_hook(void)
{
    if (!core_context)
        return;
    if (core_context->network_actor)
        omb_stop();
    model_read_write_lock(__func__, __LINE__);
    zactor_destroy(&core_context->security_auth);
    zcert_destroy(&core_context->security_cert);
    model_read_write_unlock(__func__, __LINE__);
}

// The authenticator: verbose, then CURVE with the directory ("*" accepts any valid client).
// Model mutex held.
zactor_t *s_authenticator(void)
{
    omb_core_context *ctx = core_context;
    const char *directory = ctx->security_public_certificates_directory
                                ? ctx->security_public_certificates_directory
                                : "*";
    core_add_context_stop_hook(s_security_stop_hook);
    if (!ctx->security_auth) {
        ctx->security_auth = zactor_new(zauth, nullptr);
        if (!ctx->security_auth)
            return nullptr;
        zstr_sendx(ctx->security_auth, "VERBOSE", nullptr);
        zsock_wait(ctx->security_auth);
    }
    zstr_sendx(ctx->security_auth, "CURVE", directory, nullptr);
    zsock_wait(ctx->security_auth);
    return ctx->security_auth;
}

// The running node, with the zyre mutex taken; NULL (and no lock) without a network.
ombzre::Node *s_lock_node(void)
{
    if (!core_network_started())
        return nullptr;
    s_lock_zyre_peer(__func__, __LINE__);
    ombzre::Node *node = network_node();
    if (!node)
        s_unlock_zyre_peer(__func__, __LINE__);
    return node;
}

void s_unlock_node(void) { s_unlock_zyre_peer(__func__, __LINE__); }

// ---- user timers ---------------------------------------------------------------------------

// Plain record: the network teardown frees each one with free().
struct user_timer {
    int id;        // given to the caller
    int loop_id;   // of the loop, -1 until the loop has it
    size_t delay;
    size_t times;
    omb_timer_fn *callback;
    void *data;
};

int s_last_timer_id = 0;
zloop_t *s_timer_loop = nullptr;   // the loop the pipe below belongs to
zsock_t *s_timer_wake_in = nullptr;  // the loop reads it
zsock_t *s_timer_wake_out = nullptr; // callers write it, under the model mutex
std::vector<int> s_timers_to_end;    // loop ids of stopped timers, under the model mutex
int s_pending_sub_hwm = -1;          // receive mark for the peers' SUB sockets, under the model mutex

int s_user_timer_fired(zloop_t *, int, void *arg)
{
    const int id = (int)(intptr_t)arg;
    omb_timer_fn *callback = nullptr;
    void *data = nullptr;
    model_read_write_lock(__func__, __LINE__);
    if (core_context)
        for (void *t = zlist_first(core_context->timers); t; t = zlist_next(core_context->timers)) {
            auto *timer = static_cast<user_timer *>(t);
            if (timer->id == id) {
                callback = timer->callback;
                data = timer->data;
                break;
            }
        }
    model_read_write_unlock(__func__, __LINE__);
    if (callback)
        callback(id, data);
    return 0; // the loop goes on whatever the callback did
}

// On the network thread: hands new timers to the loop and ends stopped ones; applies a new
// receive high-water mark to the SUB sockets, which this thread owns.
int s_user_timers_wake(zloop_t *loop, zsock_t *reader, void *)
{
    zmsg_t *msg = zmsg_recv(reader);
    zmsg_destroy(&msg);
    model_read_write_lock(__func__, __LINE__);
    if (s_pending_sub_hwm >= 0 && core_context) {
        for (void *p = zhash_first(core_context->zyre_peers); p;
             p = zhash_next(core_context->zyre_peers)) {
            auto *peer = static_cast<omb_zyre_peer_t *>(p);
            if (peer->subscriber)
                zsock_set_rcvhwm(peer->subscriber, s_pending_sub_hwm);
        }
        s_pending_sub_hwm = -1;
    }
    for (int loop_id : s_timers_to_end)
        zloop_timer_end(loop, loop_id);
    s_timers_to_end.clear();
    if (core_context)
        for (void *t = zlist_first(core_context->timers); t; t = zlist_next(core_context->timers)) {
            auto *timer = static_cast<user_timer *>(t);
            if (timer->loop_id < 0)
                timer->loop_id = zloop_timer(loop, timer->delay, timer->times, s_user_timer_fired,
                                             (void *)(intptr_t)timer->id);
        }
    model_read_write_unlock(__func__, __LINE__);
    return 0;
}

void s_wake_timer_loop(void)
{
    // Never blocks (send time-out 0): a full pipe already holds a wake-up for everything pending.
    if (s_timer_wake_out)
        zstr_send(s_timer_wake_out, "TIMERS");
}

} // namespace

void network_user_timers_attach(zloop_t *loop)
{
    s_timer_wake_in = zsys_create_pipe(&s_timer_wake_out);
    omb_ASSERT_ALLOC(s_timer_wake_in);
    zsock_set_sndtimeo(s_timer_wake_out, 0);
    s_timer_loop = loop;
    network_watch_socket(loop, s_timer_wake_in, s_user_timers_wake, nullptr, 16);
}

void network_user_timers_detach(void)
{
    s_timers_to_end.clear();
    s_pending_sub_hwm = -1;
    s_timer_loop = nullptr;
    network_unwatch_socket(nullptr, s_timer_wake_in);
    zsock_destroy(&s_timer_wake_in);
    zsock_destroy(&s_timer_wake_out);
}

// ---- security --------------------------------------------------------------------------------

omb_result_t omb_enable_security(const char *private_certificate_file,
                                 const char *public_certificates_directory)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    ctx->security_enabled = true;
    if (private_certificate_file) {
        std::string path = s_expanded(private_certificate_file);
        // czmq reads "<path>_secret" first, then the path itself.
        zcert_t *cert = zcert_load(path.c_str());
        // A public certificate alone has an empty secret key: no use for our own identity.
        if (cert) {
            const byte *secret = zcert_secret_key(cert);
            if (std::all_of(secret, secret + 32, [](byte b) { return b == 0; }))
                zcert_destroy(&cert);
        }
        if (!cert) {
            NET_LOG(OMB_LOG_ERROR, "could not load private certificate at '%s'", path.c_str());
            model_read_write_unlock(__func__, __LINE__);
            return OMB_FAILURE;
        }
        core_add_context_stop_hook(s_security_stop_hook);
        zcert_destroy(&ctx->security_cert);
        ctx->security_cert = cert;
        if (!public_certificates_directory) {
            NET_LOG(OMB_LOG_ERROR, "public certificates directory cannot be NULL when a private "
                                   "certificate is provided");
            model_read_write_unlock(__func__, __LINE__);
            return OMB_FAILURE;
        }
        std::string directory = s_expanded(public_certificates_directory);
        if (!s_is_directory(directory)) {
            NET_LOG(OMB_LOG_ERROR, "public certificates directory '%s' does not exist",
                    directory.c_str());
            model_read_write_unlock(__func__, __LINE__);
            return OMB_FAILURE;
        }
        s_free_string(&ctx->security_public_certificates_directory);
        ctx->security_public_certificates_directory =
            s_strndup(directory.c_str(), OMB_MAX_PATH_LENGTH);
    } else {
        zcert_t *cert = zcert_new();
        omb_ASSERT_ALLOC(cert);
        zcert_destroy(&ctx->security_cert);
        ctx->security_cert = cert;
        s_free_string(&ctx->security_public_certificates_directory);
        ctx->security_public_certificates_directory = s_strdup("*");
    }
    s_authenticator();
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

void omb_disable_security(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_context->security_enabled = false;
    zcert_destroy(&core_context->security_cert);
    s_free_string(&core_context->security_public_certificates_directory);
    zactor_destroy(&core_context->security_auth);
    model_read_write_unlock(__func__, __LINE__);
}

zactor_t *omb_zmq_authenticator(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    zactor_t *auth = core_context->security_auth ? core_context->security_auth : s_authenticator();
    model_read_write_unlock(__func__, __LINE__);
    return auth;
}

// ---- brokers ---------------------------------------------------------------------------------

omb_result_t omb_broker_add(const char *broker_endpoint)
{
    omb_REQUIRE(broker_endpoint);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    omb_result_t result = OMB_SUCCESS;
    if (core_context->security_enabled) {
        NET_LOG(OMB_LOG_ERROR, "security is enabled : you must use omb_broker_add_secure instead");
        result = OMB_FAILURE;
    } else if (zhash_insert(core_context->brokers, broker_endpoint, (void *)"") != 0) {
        NET_LOG(OMB_LOG_ERROR, "could not add '%s' (certainly because it is already added)",
                broker_endpoint);
        result = OMB_FAILURE;
    }
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

omb_result_t omb_broker_add_secure(const char *broker_endpoint,
                                   const char *path_to_public_certificate_for_broker)
{
    omb_REQUIRE(broker_endpoint);
    omb_REQUIRE(path_to_public_certificate_for_broker);
    core_init_agent();
    std::string path = s_expanded(path_to_public_certificate_for_broker);
    if (!zsys_file_exists(path.c_str())) {
        NET_LOG(OMB_LOG_ERROR, "'%s' does not exist for %s", path.c_str(), broker_endpoint);
        return OMB_FAILURE;
    }
    model_read_write_lock(__func__, __LINE__);
    omb_result_t result = OMB_SUCCESS;
    // The table copies the value (autofree).
    if (zhash_insert(core_context->brokers, broker_endpoint, (void *)path.c_str()) != 0) {
        NET_LOG(OMB_LOG_ERROR, "could not add '%s' (certainly because it is already added)",
                broker_endpoint);
        result = OMB_FAILURE;
    }
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

void omb_clear_brokers(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    while (zhash_size(core_context->brokers) > 0) {
        zhash_first(core_context->brokers);
        zhash_delete(core_context->brokers, zhash_cursor(core_context->brokers));
    }
    model_read_write_unlock(__func__, __LINE__);
}

void omb_broker_enable_with_endpoint(const char *our_broker_endpoint)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&core_context->our_broker_endpoint);
    if (our_broker_endpoint)
        core_context->our_broker_endpoint = s_strdup(our_broker_endpoint);
    model_read_write_unlock(__func__, __LINE__);
}

void omb_broker_set_advertized_endpoint(const char *advertised_endpoint)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&core_context->advertised_endpoint);
    if (advertised_endpoint)
        core_context->advertised_endpoint = s_strdup(advertised_endpoint);
    else
        NET_LOG(OMB_LOG_INFO, "endpoint advertisement is disabled");
    model_read_write_unlock(__func__, __LINE__);
}

// ---- elections -------------------------------------------------------------------------------

namespace {

// The group of an election, or "" (logged on the agent) when the name is too long.
std::string s_election_group(ombagent_t *agent, const char *election_name)
{
    std::string group = std::string(kElectionPrefix) + election_name;
    if (group.size() > 255) {
        omb_LOG_ERROR(agent, "election name is limited to %lu characters",
                      (unsigned long)OMB_MAX_ELECTION_NAME_LENGTH);
        return "";
    }
    return group;
}

} // namespace

omb_result_t ombagent_election_join(ombagent_t *agent, const char *election_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(election_name);
    if (streq(election_name, OMB_PRIVATE_CHANNEL)) {
        omb_LOG_ERROR(agent, "this name is reserved and not allowed for an election name");
        return OMB_FAILURE;
    }
    std::string group = s_election_group(agent, election_name);
    if (group.empty())
        return OMB_FAILURE;
    model_read_write_lock(__func__, __LINE__);
    if (!agent->uuid) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    auto *voters = static_cast<zlist_t *>(zhash_lookup(core_context->elections, group.c_str()));
    if (!voters) {
        voters = zlist_new();
        omb_ASSERT_ALLOC(voters);
        zlist_autofree(voters);
        zhash_insert(core_context->elections, group.c_str(), voters);
        if (ombzre::Node *node = s_lock_node()) {
            node->contest(group);
            node->join(group);
            s_unlock_node();
        }
    } else {
        for (char *u = (char *)zlist_first(voters); u; u = (char *)zlist_next(voters))
            if (streq(u, agent->uuid)) {
                std::string name = network_agent_name(agent);
                omb_LOG_DEBUG(agent, "agent %s(%s) already participates in election '%s'",
                              name.c_str(), agent->uuid, group.c_str());
                model_read_write_unlock(__func__, __LINE__);
                return OMB_FAILURE;
            }
    }
    zlist_append(voters, agent->uuid);
    if (!agent->elections) {
        agent->elections = zlist_new();
        omb_ASSERT_ALLOC(agent->elections);
        zlist_autofree(agent->elections);
    }
    zlist_append(agent->elections, (void *)group.c_str());
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

omb_result_t ombagent_election_leave(ombagent_t *agent, const char *election_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(election_name);
    model_read_write_lock(__func__, __LINE__);
    bool none = !agent->uuid || !agent->elections || zlist_size(agent->elections) == 0;
    model_read_write_unlock(__func__, __LINE__);
    if (none) {
        std::string name = agent->uuid ? network_agent_name(agent) : "";
        omb_LOG_DEBUG(agent, "%s(%s) does not participate in any election", name.c_str(),
                      agent->uuid ? agent->uuid : "");
        return OMB_SUCCESS;
    }
    std::string group = s_election_group(agent, election_name);
    if (group.empty())
        return OMB_FAILURE;
    model_read_write_lock(__func__, __LINE__);
    auto *voters = static_cast<zlist_t *>(zhash_lookup(core_context->elections, group.c_str()));
    if (!voters || !agent->uuid) {
        omb_LOG_ERROR(agent, "election '%s' has no attendee", group.c_str());
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    for (char *u = (char *)zlist_first(voters); u; u = (char *)zlist_next(voters))
        if (streq(u, agent->uuid)) {
            zlist_remove(voters, u); // autofree list: frees the copy
            break;
        }
    if (zlist_size(voters) == 0) {
        zhash_delete(core_context->elections, group.c_str());
        zlist_destroy(&voters);
        if (ombzre::Node *node = s_lock_node()) {
            node->leave(group);
            s_unlock_node();
        }
    }
    if (agent->elections) {
        for (char *g = (char *)zlist_first(agent->elections); g;
             g = (char *)zlist_next(agent->elections))
            if (group == g) {
                zlist_remove(agent->elections, g);
                break;
            }
        if (zlist_size(agent->elections) == 0)
            zlist_destroy(&agent->elections);
    }
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

omb_result_t omb_election_join(const char *election_name)
{
    core_init_agent();
    return ombagent_election_join(core_agent, election_name);
}

omb_result_t omb_election_leave(const char *election_name)
{
    core_init_agent();
    return ombagent_election_leave(core_agent, election_name);
}

// ---- network settings ------------------------------------------------------------------------

void omb_net_set_discovery_interval(unsigned int interval_ms)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_context->network_discovery_interval = interval_ms;
    if (ombzre::Node *node = s_lock_node()) {
        node->setInterval((int)interval_ms);
        s_unlock_node();
    }
    model_read_write_unlock(__func__, __LINE__);
}

void omb_net_set_timeout(unsigned int duration_ms)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_context->network_agent_timeout = duration_ms;
    if (ombzre::Node *node = s_lock_node()) {
        node->setExpiredTimeout((int)duration_ms);
        s_unlock_node();
    }
    model_read_write_unlock(__func__, __LINE__);
}

void omb_net_set_publishing_port(unsigned int port)
{
    core_init_agent();
    if (port == 0) {
        NET_LOG(OMB_LOG_ERROR, "port cannot be zero");
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    if (core_context->network_actor && core_context->publisher)
        NET_LOG(OMB_LOG_ERROR,
                "agent is already started : stop it first to change its publishing port");
    else
        core_context->network_publishing_port = port;
    model_read_write_unlock(__func__, __LINE__);
}

void omb_net_set_log_stream_port(unsigned int port)
{
    core_init_agent();
    if (port == 0) {
        NET_LOG(OMB_LOG_ERROR, "port cannot be zero");
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    if (core_context->network_actor && core_context->logger)
        NET_LOG(OMB_LOG_ERROR, "agent is already started : stop it first to change its logger port");
    else
        core_context->network_log_stream_port = port;
    model_read_write_unlock(__func__, __LINE__);
}

void omb_net_set_high_water_marks(int hwm_value)
{
    core_init_agent();
    if (hwm_value < 0) {
        NET_LOG(OMB_LOG_ERROR, "HWM value must be zero or higher");
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    if (ctx->network_actor && ctx->publisher) {
        // The sockets belong to the network thread, which only touches them under this mutex.
        network_lock();
        zsock_set_sndhwm(ctx->publisher, hwm_value);
        if (ctx->ipc_publisher)
            zsock_set_sndhwm(ctx->ipc_publisher, hwm_value);
        if (ctx->inproc_publisher)
            zsock_set_sndhwm(ctx->inproc_publisher, hwm_value);
        // The network thread reads the SUB sockets: it changes them itself.
        if (s_timer_wake_out) {
            s_pending_sub_hwm = hwm_value;
            s_wake_timer_loop();
        }
        network_unlock();
    }
    ctx->network_hwm_value = hwm_value;
    model_read_write_unlock(__func__, __LINE__);
}

void omb_set_ipc(bool allow)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_context->network_allow_ipc = allow;
    model_read_write_unlock(__func__, __LINE__);
}

bool omb_has_ipc(void)
{
    core_init_agent();
    return core_context->network_allow_ipc;
}

void omb_set_inproc(bool allow)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_context->network_allow_inproc = allow;
    model_read_write_unlock(__func__, __LINE__);
}

bool omb_get_inproc(void)
{
    core_init_agent();
    return core_context->network_allow_inproc;
}

void omb_set_ipc_dir(const char *path)
{
    core_init_agent();
    if (!path) {
        NET_LOG(OMB_LOG_ERROR, "IPC folder path cannot be NULL");
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    if (ctx->network_actor) {
        NET_LOG(OMB_LOG_ERROR, "IPC folder path cannot be changed while the agent is running");
    } else if (ctx->network_ipc_folder_path && streq(path, ctx->network_ipc_folder_path)) {
        // nothing changes
    } else if (path[0] != '/') {
        NET_LOG(OMB_LOG_ERROR, "IPC folder path must be absolute (invalid path: %s)", path);
    } else {
        bool usable = true;
        if (!zsys_file_exists(path)) {
            if (zsys_dir_create("%s", path) == 0) {
                NET_LOG(OMB_LOG_INFO, "folder %s was created automatically", path);
            } else {
                NET_LOG(OMB_LOG_ERROR, "could not create %s", path);
                NET_LOG(OMB_LOG_ERROR, "IPC folder remains set to %s",
                        ctx->network_ipc_folder_path ? ctx->network_ipc_folder_path : "");
                usable = false;
            }
        }
        if (usable) {
            s_free_string(&ctx->network_ipc_folder_path);
            ctx->network_ipc_folder_path = s_strndup(path, OMB_MAX_PATH_LENGTH);
        }
        // A folder shared by the users of the machine: writable by all, and sticky so that no
        // one removes the socket files of another user.
        const char *folder = ctx->network_ipc_folder_path;
        struct stat st;
        if (folder && stat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
            chmod(folder, 01777) != 0)
            NET_LOG(OMB_LOG_ERROR, "failed chmod 01777 for IPC folder at '%s'", folder);
    }
    model_read_write_unlock(__func__, __LINE__);
}

char *omb_ipc_dir(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    char *copy = core_context->network_ipc_folder_path
                     ? s_strdup(core_context->network_ipc_folder_path)
                     : nullptr;
    model_read_write_unlock(__func__, __LINE__);
    return copy;
}

void omb_net_raise_sockets_limit(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    if (core_context->network_shall_raise_file_descriptors_limit) {
        struct rlimit limit;
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
            NET_LOG(OMB_LOG_ERROR, "getrlimit() failed with errno=%d", errno);
        } else {
            rlim_t old_soft = limit.rlim_cur;
            limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 10240);
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                NET_LOG(OMB_LOG_ERROR, "setrlimit() failed with errno=%d", errno);
            } else if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
                NET_LOG(OMB_LOG_ERROR, "getrlimit() failed with errno=%d", errno);
            } else {
                // As many sockets as the system allows. czmq's own setter aborts the process
                // once a socket exists; the context option is safe at any time and counts
                // when set before the first socket.
                zmq_ctx_set(zsys_init(), ZMQ_MAX_SOCKETS, (int)zsys_socket_limit());
                NET_LOG(OMB_LOG_DEBUG, "raised file descriptors limit from %llu to %llu",
                        (unsigned long long)old_soft, (unsigned long long)limit.rlim_cur);
                core_context->network_shall_raise_file_descriptors_limit = false;
            }
        }
    }
    model_read_write_unlock(__func__, __LINE__);
}

namespace {

// Names (or addresses) of czmq's interface list, at most 16, each cut to 1024 characters.
char **s_interfaces(int *nb, bool names)
{
    omb_REQUIRE(nb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    char **list = static_cast<char **>(calloc(OMB_MAX_NET_DEVICES, sizeof(char *)));
    omb_ASSERT_ALLOC(list);
    int count = 0;
    ziflist_t *interfaces = ziflist_new();
    if (interfaces) {
        for (const char *name = ziflist_first(interfaces); name && count < OMB_MAX_NET_DEVICES;
             name = ziflist_next(interfaces)) {
            const char *text = names ? name : ziflist_address(interfaces);
            list[count] = s_strndup(text ? text : "", 1024);
            ++count;
        }
        ziflist_destroy(&interfaces);
    }
    model_read_write_unlock(__func__, __LINE__);
    *nb = count;
    return list;
}

void s_free_interfaces(char **list, int nb)
{
    if (!list)
        return;
    for (int i = 0; i < nb && i < OMB_MAX_NET_DEVICES; ++i)
        free(list[i]);
    free(list);
}

} // namespace

char **omb_net_devices_list(int *nb) { return s_interfaces(nb, true); }
char **omb_net_addresses_list(int *nb) { return s_interfaces(nb, false); }
void omb_free_net_devices_list(char **devices, int nb) { s_free_interfaces(devices, nb); }
void omb_free_net_addresses_list(char **addresses, int nb) { s_free_interfaces(addresses, nb); }

// ---- user timers -----------------------------------------------------------------------------

int omb_timer_start(size_t delay_ms, size_t times, omb_timer_fn cb, void *my_data)
{
    core_init_agent();
    if (!cb) {
        NET_LOG(OMB_LOG_ERROR, "timer callback cannot be NULL");
        return OMB_FAILURE;
    }
    model_read_write_lock(__func__, __LINE__);
    network_lock();
    if (!core_context->loop || !s_timer_loop) {
        network_unlock();
        NET_LOG(OMB_LOG_ERROR, "Ruvidevi must be started to create a timer");
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    auto *timer = static_cast<user_timer *>(calloc(1, sizeof(user_timer)));
    omb_ASSERT_ALLOC(timer);
    timer->id = ++s_last_timer_id;
    timer->loop_id = -1;
    timer->delay = delay_ms;
    timer->times = times;
    timer->callback = cb;
    timer->data = my_data;
    zlist_append(core_context->timers, timer);
    s_wake_timer_loop();
    network_unlock();
    model_read_write_unlock(__func__, __LINE__);
    return timer->id;
}

void omb_timer_stop(int timer_id)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    network_lock();
    if (!core_context->loop || !s_timer_loop) {
        network_unlock();
        NET_LOG(OMB_LOG_ERROR, "Ruvidevi must be started to destroy a timer");
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    user_timer *found = nullptr;
    for (void *t = zlist_first(core_context->timers); t; t = zlist_next(core_context->timers))
        if (static_cast<user_timer *>(t)->id == timer_id) {
            found = static_cast<user_timer *>(t);
            break;
        }
    if (found) {
        zlist_remove(core_context->timers, found);
        if (found->loop_id >= 0) {
            s_timers_to_end.push_back(found->loop_id);
            s_wake_timer_loop();
        }
        free(found);
    }
    network_unlock();
    if (!found)
        NET_LOG(OMB_LOG_ERROR, "could not find timer with id %d", timer_id);
    model_read_write_unlock(__func__, __LINE__);
}
