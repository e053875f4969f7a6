// Settings that shape the network: gossip brokers, beacon interval and expiry time-out, ports,
// IPC and in-process publication and their folder, high-water marks, the limit of open files,
// and the machine's interfaces.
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

// ---- brokers ---------------------------------------------------------------------------------

bool network_endpoint_port_is_valid(const char *function, const char *endpoint)
{
    // The last colon is used because the scheme of an endpoint contains one too. Without a colon
    // the port is taken as empty.
    const char *colon = strrchr(endpoint, ':');
    const char *port = colon ? colon + 1 : "";
    const size_t digits = strspn(port, "0123456789");
    // Text that is not purely digits is not judged here and is accepted: an empty port, a
    // wildcard, or "5670a", where 4 digits are followed by a letter.
    if (digits == 0 || port[digits] != '\0')
        return true;
    // The digit count is tested first, so a very long number never reaches the conversion:
    // "123456" is refused for its 6 digits, "70000" for its value. Leading zeros count as digits,
    // so "00080" passes and "000080" does not.
    if (digits <= 5 && network_port_is_valid(strtoull(port, nullptr, 10)))
        return true;
    omb_log(OMB_LOG_ERROR, function, "endpoint %s has an invalid port (1 to 65535 expected)",
            endpoint);
    return false;
}

omb_result_t omb_broker_add(const char *broker_endpoint)
{
    omb_REQUIRE(broker_endpoint);
    core_init_agent();
    // The endpoint is checked before the mutex is taken, so this early return has nothing to
    // release.
    if (!network_endpoint_port_is_valid(__func__, broker_endpoint))
        return OMB_FAILURE;
    model_read_write_lock(__func__, __LINE__);
    omb_result_t result = OMB_SUCCESS;
    // With security enabled a broker needs a certificate, so the plain form is refused and nothing
    // is inserted.
    if (core_context->security_enabled) {
        NET_LOG(OMB_LOG_ERROR, "security is enabled : you must use omb_broker_add_secure instead");
        result = OMB_FAILURE;
    } else if (zhash_insert(core_context->brokers, broker_endpoint, (void *)"") != 0) {
        // zhash_insert refuses a key that is already present and leaves the first entry as it was;
        // adding the same endpoint twice therefore fails the second time.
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
    if (!network_endpoint_port_is_valid(__func__, broker_endpoint))
        return OMB_FAILURE;
    // The path is expanded before the file is looked for, and the expanded form is what the table
    // keeps.
    std::string path = admin_expanded_path(path_to_public_certificate_for_broker);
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
    // The walk restarts from the first entry after each deletion, because deleting an item while
    // continuing with zhash_next is not allowed for. zhash_first places the cursor, whose key is
    // then deleted, and the loop ends when the table is empty.
    while (zhash_size(core_context->brokers) > 0) {
        zhash_first(core_context->brokers);
        zhash_delete(core_context->brokers, zhash_cursor(core_context->brokers));
    }
    model_read_write_unlock(__func__, __LINE__);
}

void omb_broker_enable_with_endpoint(const char *our_broker_endpoint)
{
    core_init_agent();
    if (our_broker_endpoint && !network_endpoint_port_is_valid(__func__, our_broker_endpoint))
        return;
    model_read_write_lock(__func__, __LINE__);
    // The former endpoint is freed in every case, so passing NULL clears the setting. An endpoint
    // with an invalid port returned earlier and leaves the former one in place.
    s_free_string(&core_context->our_broker_endpoint);
    if (our_broker_endpoint)
        core_context->our_broker_endpoint = s_strdup(our_broker_endpoint);
    model_read_write_unlock(__func__, __LINE__);
}

void omb_broker_set_advertized_endpoint(const char *advertised_endpoint)
{
    core_init_agent();
    if (advertised_endpoint && !network_endpoint_port_is_valid(__func__, advertised_endpoint))
        return;
    model_read_write_lock(__func__, __LINE__);
    // The same rule applies here: NULL removes the advertised endpoint, and the log line tells
    // that advertisement is now off.
    s_free_string(&core_context->advertised_endpoint);
    if (advertised_endpoint)
        core_context->advertised_endpoint = s_strdup(advertised_endpoint);
    else
        NET_LOG(OMB_LOG_INFO, "endpoint advertisement is disabled");
    model_read_write_unlock(__func__, __LINE__);
}

// ---- network settings ------------------------------------------------------------------------

void omb_net_set_discovery_interval(unsigned int interval_ms)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // The value is kept in the context for a later start and, when a node exists, also given to it
    // at once. The node is used between network_lock_node and network_unlock_node so that it
    // cannot be taken away meanwhile; this happens inside the model mutex.
    core_context->network_discovery_interval = interval_ms;
    if (ombzre::Node *node = network_lock_node()) {
        node->setInterval((int)interval_ms);
        network_unlock_node();
    }
    model_read_write_unlock(__func__, __LINE__);
}

void omb_net_set_timeout(unsigned int duration_ms)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // As with the discovery interval, the time-out is stored first and then applied to a node that
    // is already there.
    core_context->network_agent_timeout = duration_ms;
    if (ombzre::Node *node = network_lock_node()) {
        node->setExpiredTimeout((int)duration_ms);
        network_unlock_node();
    }
    model_read_write_unlock(__func__, __LINE__);
}

void omb_net_set_publishing_port(unsigned int port)
{
    core_init_agent();
    // Port 0 is refused like any number above 65535, so this setter cannot be used to ask for an
    // automatic port.
    if (!network_port_is_valid(port)) {
        NET_LOG(OMB_LOG_ERROR, "invalid port %u (1 to 65535 expected)", port);
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    // The port cannot move once the publisher socket exists. The refusal is just logged, as the
    // function returns nothing, and the former port is kept.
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
    if (!network_port_is_valid(port)) {
        NET_LOG(OMB_LOG_ERROR, "invalid port %u (1 to 65535 expected)", port);
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    // What matters here is the log-stream socket itself: while the network runs without one, the
    // port can still be changed.
    if (core_context->network_actor && core_context->logger)
        NET_LOG(OMB_LOG_ERROR, "agent is already started : stop it first to change its logger port");
    else
        core_context->network_log_stream_port = port;
    model_read_write_unlock(__func__, __LINE__);
}

void omb_net_set_high_water_marks(int hwm_value)
{
    core_init_agent();
    // Zero is accepted because ZeroMQ reads a high-water mark of 0 as no limit.
    if (hwm_value < 0) {
        NET_LOG(OMB_LOG_ERROR, "HWM value must be zero or higher");
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    // Without a running publisher there is no socket to adjust and the value is just stored,
    // further down, for later use.
    if (ctx->network_actor && ctx->publisher) {
        // The sockets belong to the network thread, which only touches them under this mutex.
        network_lock();
        zsock_set_sndhwm(ctx->publisher, hwm_value);
        // The IPC and in-process publishers are optional, so each is tested before it is changed.
        if (ctx->ipc_publisher)
            zsock_set_sndhwm(ctx->ipc_publisher, hwm_value);
        if (ctx->inproc_publisher)
            zsock_set_sndhwm(ctx->inproc_publisher, hwm_value);
        // The log lines of every thread write on the log-stream socket under the log mutex.
        admin_set_log_stream_hwm(hwm_value);
        // The network thread reads the SUB sockets: it changes them itself.
        network_set_subscribers_hwm(hwm_value);
        network_unlock();
    }
    // The value is recorded whether or not sockets were changed, so a later start finds the latest
    // one.
    ctx->network_hwm_value = hwm_value;
    model_read_write_unlock(__func__, __LINE__);
}

void omb_set_ipc(bool allow)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // Only the flag changes here: this function neither opens nor closes a socket.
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
    // As with IPC, this records the choice and leaves existing sockets alone.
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
    // The check comes after core_init_agent, so that the context exists when the error is logged.
    if (!path) {
        NET_LOG(OMB_LOG_ERROR, "IPC folder path cannot be NULL");
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    // The tests run in order: a running agent refuses any change, even to the same path; then an
    // identical path ends the call without touching the folder; then a relative path is refused.
    if (ctx->network_actor) {
        NET_LOG(OMB_LOG_ERROR, "IPC folder path cannot be changed while the agent is running");
    } else if (ctx->network_ipc_folder_path && streq(path, ctx->network_ipc_folder_path)) {
        // nothing changes
    } else if (path[0] != '/') {
        NET_LOG(OMB_LOG_ERROR, "IPC folder path must be absolute (invalid path: %s)", path);
    } else {
        // `usable` becomes false when a missing folder could not be created, and the stored path
        // is then kept.
        bool usable = true;
        if (!zsys_file_exists(path)) {
            // The path is passed as an argument of "%s" because zsys_dir_create takes a printf
            // format: a percent sign in the folder name would otherwise be interpreted.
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
            // The old path is released only now that its replacement is known to be usable. The
            // copy is cut at OMB_MAX_PATH_LENGTH characters.
            s_free_string(&ctx->network_ipc_folder_path);
            ctx->network_ipc_folder_path = s_strndup(path, OMB_MAX_PATH_LENGTH);
        }
        // A folder shared by the users of the machine: writable by all, and sticky so that no
        // one removes the socket files of another user.
        const char *folder = ctx->network_ipc_folder_path;
        // The mode is changed only for a directory owned by the effective user, since changing
        // someone else's folder would fail. A folder made earlier by another user is therefore
        // left as it is, without an error. The test uses the stored path, which is the former one
        // if the creation failed.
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
    // The copy is made under the mutex because omb_set_ipc_dir may free the stored string. The
    // caller owns the result and must free it; NULL means that no folder is set.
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
    // The flag asks for one successful raise. It is cleared after the last step, so a failure in
    // any system call leaves it set and a later call tries again.
    if (core_context->network_shall_raise_file_descriptors_limit) {
        struct rlimit limit;
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
            NET_LOG(OMB_LOG_ERROR, "getrlimit() failed with errno=%d", errno);
        } else {
            // The old soft limit is kept apart because the structure is overwritten below.
            // Examples: soft 256 and hard 4096 give 4096; soft 1024 and hard 1048576 give 10240;
            // soft 65536 stays 65536. The hard limit is passed back unchanged.
            rlim_t old_soft = limit.rlim_cur;
            // Up to 10240 within the hard limit; a soft limit already above that is kept (a raise
            // never takes descriptors away from a process that was given more).
            limit.rlim_cur = std::max<rlim_t>(old_soft, std::min<rlim_t>(limit.rlim_max, 10240));
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                // After a successful change the limit is read again, so the final log line shows
                // what the system really granted.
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
    // All the slots are allocated at once and zeroed, so those beyond the returned count are NULL.
    char **list = static_cast<char **>(calloc(OMB_MAX_NET_DEVICES, sizeof(char *)));
    omb_ASSERT_ALLOC(list);
    int count = 0;
    ziflist_t *interfaces = ziflist_new();
    // If the interfaces cannot be listed, the caller still gets an allocated list, with a count of
    // 0, and must free it like any other.
    if (interfaces) {
        for (const char *name = ziflist_first(interfaces); name && count < OMB_MAX_NET_DEVICES;
             name = ziflist_next(interfaces)) {
            // The address is that of the interface the cursor stands on. Names and addresses from
            // two calls thus match by index, as long as the interfaces did not change in between.
            const char *text = names ? name : ziflist_address(interfaces);
            // Each entry is its own copy, because the texts of czmq belong to the interface list
            // destroyed below. A missing text becomes an empty string, so no counted entry is
            // NULL.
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
    // A NULL list is accepted and ignored.
    if (!list)
        return;
    // The count is capped at the number of allocated slots, so a larger `nb` does not read past
    // the array. It should be the count returned with the list: with a smaller one, the remaining
    // strings would not be freed.
    for (int i = 0; i < nb && i < OMB_MAX_NET_DEVICES; ++i)
        free(list[i]);
    free(list);
}

} // namespace

// Both lists come from the same walk and differ by the flag alone; `nb` must not be NULL, and the
// caller owns the result.
char **omb_net_devices_list(int *nb) { return s_interfaces(nb, true); }
char **omb_net_addresses_list(int *nb) { return s_interfaces(nb, false); }
// Names and addresses are allocated in the same way, so both release functions share one
// implementation.
void omb_free_net_devices_list(char **devices, int nb) { s_free_interfaces(devices, nb); }
void omb_free_net_addresses_list(char **addresses, int nb) { s_free_interfaces(addresses, nb); }
