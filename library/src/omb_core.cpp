// Process context and agents: creation, activation, events and destruction; the errors that end
// the process.
#include "omb_private.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <deque>
#include <vector>

// Readers outside the locks load this with acquire order. It is stored once the context is fully
// built and cleared at the very end of omb_clear_context.
omb_core_context *core_context = nullptr;
ombagent_t *core_agent = nullptr;

namespace {

// Guards the creation and the end of the context and of the default agent. It is recursive because
// code run while it is held, such as an observer called during omb_clear_context, can come back to
// core_init_agent on the same thread.
std::recursive_mutex s_init_mutex;
omb_remote_describe_fn *s_describe_remote_agent = nullptr;
std::vector<void (*)(void)> s_context_stop_hooks;
// Guards the change of an agent's uuid and definition pointers on destruction against
// core_agent_name_for_log, which does not take the model mutex. ombagent_destroy takes it while
// holding the model mutex.
std::mutex s_identity_mutex;
omb_shout_fn *s_shout_hook_fn = nullptr;
omb_group_fn *s_group_hook_fn = nullptr;
// Records of destroyed agents: their contents are freed, the record stays for a while so that
// stale handles (a copy kept by a caller, or by the library across a callback) still read a NULL
// uuid. The most recent ones are kept; older ones are freed, so that a process that makes and
// destroys agents for ever (a proxy's virtual agents) does not grow. The rest go with the context.
constexpr size_t kKeptDestroyedAgents = 1024;
std::deque<ombagent_t *> s_destroyed_agents;

struct Observer {
    void *cb;
    void *data;
};

// Callbacks run with the mutex released and may change the list, so callers loop over this copy.
// An observer added during a round is first called in the next one.
std::vector<Observer> s_copy_observers(zlist_t *list)
{
    std::vector<Observer> copy;
    if (!list)
        return copy;
    for (auto *o = static_cast<omb_observer_t *>(zlist_first(list)); o;
         o = static_cast<omb_observer_t *>(zlist_next(list)))
        copy.push_back({o->cb, o->data});
    return copy;
}

void s_free_observers(zlist_t **list)
{
    if (!list || !*list)
        return;
    for (void *o = zlist_first(*list); o; o = zlist_next(*list))
        free(o);
    zlist_destroy(list);
}

void s_add_observer(zlist_t *list, void *cb, void *data)
{
    auto *o = static_cast<omb_observer_t *>(calloc(1, sizeof(omb_observer_t)));
    omb_ASSERT_ALLOC(o);
    o->cb = cb;
    o->data = data;
    zlist_append(list, o);
}

// Created agents include the ones that are not activated. The test goes by uuid, not by pointer,
// so it stays valid after the agent's contents are freed; callers keep a copy of the uuid for it.
bool s_is_created(const char *uuid)
{
    return core_context && core_context->created_agents &&
           zhash_lookup(core_context->created_agents, uuid);
}
bool s_is_created(const std::string &uuid) { return s_is_created(uuid.c_str()); }

bool s_is_activated(const char *uuid)
{
    return core_context && core_context->agents && zhash_lookup(core_context->agents, uuid);
}
bool s_is_activated(const std::string &uuid) { return s_is_activated(uuid.c_str()); }

// Walks a table of agents while callbacks run with the model mutex released: each round takes
// the first entry not yet handled, so additions, removals and destructions are survived.
// Called and returns with the model mutex held; `visit` may release and retake it.
template <typename Visit> void s_safe_traverse(zhash_t *(*table)(), Visit visit)
{
    std::set<std::string> handled;
    while (true) {
        zhash_t *t = table();
        if (!t)
            return;
        // The key and the cursor belong to the table and can be gone once the mutex is released,
        // so the uuid is copied and each round starts again from the first entry.
        std::string uuid;
        void *item = nullptr;
        for (void *a = zhash_first(t); a; a = zhash_next(t)) {
            const char *key = zhash_cursor(t);
            if (!handled.count(key)) {
                uuid = key;
                item = a;
                break;
            }
        }
        if (!item)
            return;
        // Marked before the visit, so an entry is handled once even if the callback removes it and
        // puts it back. With A and B in the table and C added during the visit of A, later rounds
        // still take B and C.
        handled.insert(uuid);
        if (!visit(uuid, item))
            return;
    }
}

zhash_t *s_agents_table() { return core_context ? core_context->agents : nullptr; }
zhash_t *s_remote_agents_table() { return core_context ? core_context->remote_agents : nullptr; }

std::string s_agent_name(ombagent_t *agent)
{
    return (agent && agent->definition && agent->definition->name) ? agent->definition->name
                                                                     : OMB_DEFAULT_AGENT_NAME;
}

// Activation observers with `activated`; mutex held on entry and exit.
void s_call_activation_observers(ombagent_t *agent, bool activated)
{
    // Copied because a callback may destroy the agent, which frees agent->uuid.
    std::string uuid = agent->uuid;
    auto observers = s_copy_observers(agent->activity_cb_list);
    for (const auto &o : observers) {
        model_read_write_unlock(__func__, __LINE__);
        reinterpret_cast<ombagent_fn *>(o.cb)(agent, activated, o.data);
        model_read_write_lock(__func__, __LINE__);
        // Stops once the agent is destroyed. Being deactivated or activated again does not stop
        // the round: the remaining observers still get this event.
        if (!s_is_created(uuid))
            break;
    }
}

} // namespace

void core_lock_agent_identity(void) { s_identity_mutex.lock(); }
void core_unlock_agent_identity(void) { s_identity_mutex.unlock(); }

bool core_agent_name_for_log(const ombagent_t *agent, std::string &name)
{
    // The uuid and the definition are read under the same mutex that covers their clearing, so the
    // name is copied from a live definition, or the function returns false for a destroyed agent.
    std::lock_guard<std::mutex> guard(s_identity_mutex);
    if (!agent->uuid)
        return false;
    name = (agent->definition && agent->definition->name) ? agent->definition->name
                                                           : OMB_DEFAULT_AGENT_NAME;
    return true;
}

// ---- network hooks ---------------------------------------------------------------------------

bool core_network_started(void)
{
    return core_context && core_context->network_actor && core_context->node;
}

void core_set_shout_hook(omb_shout_fn *hook) { s_shout_hook_fn = hook; }
void core_add_context_stop_hook(void (*stop)(void))
{
    // A hook registered twice is kept once. omb_clear_context runs the hooks in the order of
    // registration and does not empty the list, so they serve a later context too.
    for (auto existing : s_context_stop_hooks)
        if (existing == stop)
            return;
    s_context_stop_hooks.push_back(stop);
}
void core_set_remote_agent_describer(omb_remote_describe_fn *describe)
{
    s_describe_remote_agent = describe;
}
void core_set_group_hook(omb_group_fn *hook) { s_group_hook_fn = hook; }

void core_shout_private(const char *title, const char *value, const char *agent_uuid)
{
    if (!s_shout_hook_fn || !core_context || !core_context->node)
        return;
    // Missing values become empty texts, so the message has three frames whichever are given.
    const char *frames[3] = {title, value ? value : "", agent_uuid ? agent_uuid : ""};
    s_shout_hook_fn(OMB_PRIVATE_CHANNEL, frames, 3);
}

void core_node_group(const char *group, bool join)
{
    // A null group is ignored, so an agent without a channel can be passed on without a test.
    if (s_group_hook_fn && core_context && core_context->node && group)
        s_group_hook_fn(group, join);
}

// ---- context ---------------------------------------------------------------------------------

// The socket layer (CZMQ) installs its handler of SIGINT and SIGTERM when it starts, on which the
// library's loops end. A handler the program installed before its first call of the library
// keeps its place: the signal then reaches the program, which stops the network itself.
static void s_start_socket_layer(void)
{
    static std::once_flag once;
    std::call_once(once, [] {
        const int signals[] = {SIGINT, SIGTERM};
        struct sigaction before[2];
        // A null new action makes sigaction read the present handler without changing it. This
        // must come before zsys_init, which puts its own in place.
        for (int i = 0; i < 2; ++i)
            sigaction(signals[i], nullptr, &before[i]);
        zsys_init();
        for (int i = 0; i < 2; ++i) {
            // The handler sits in one of two fields, and SA_SIGINFO tells which one is in use. A
            // signal left at its default or ignored does not count as a handler of the program, so
            // the one set by zsys_init stays.
            const bool own = (before[i].sa_flags & SA_SIGINFO)
                                 ? before[i].sa_sigaction != nullptr
                                 : before[i].sa_handler != SIG_DFL && before[i].sa_handler != SIG_IGN;
            if (own)
                sigaction(signals[i], &before[i], nullptr);
        }
    });
}

void core_init_context(void)
{
    // The quick test needs no lock. A thread that finds null takes the mutex and tests again,
    // since another may have built the context meanwhile; without the second test two contexts
    // could be made.
    if (__atomic_load_n(&core_context, __ATOMIC_ACQUIRE))
        return;
    std::lock_guard<std::recursive_mutex> guard(s_init_mutex);
    if (core_context)
        return;
    s_start_socket_layer();
    auto *ctx = static_cast<omb_core_context *>(calloc(1, sizeof(omb_core_context)));
    omb_ASSERT_ALLOC(ctx);
    ctx->peer_headers = zhash_new();
    // With autofree the table copies and frees its text values. The tables of agents and wrappers
    // are not set so: they hold plain pointers that others free.
    zhash_autofree(ctx->peer_headers);
    ctx->log_level = OMB_LOG_WARN;
    ctx->log_file_level = OMB_LOG_TRACE;
    ctx->log_file_max_line_length = OMB_MAX_LOG_LINE_LENGTH;
    ctx->observed_inputs = zhash_new();
    ctx->observed_outputs = zhash_new();
    ctx->observed_attributes = zhash_new();
    ctx->service_cb_wrappers = zhash_new();
    ctx->mute_cb_wrappers = zlist_new();
    ctx->agent_event_cb_wrappers = zlist_new();
    ctx->freeze_callbacks = zlist_new();
    ctx->forced_stop_callbacks = zlist_new();
    ctx->network_allow_ipc = true;
    ctx->network_allow_inproc = true;
    ctx->network_hwm_value = 1000;
    ctx->network_discovery_interval = 1000;
    ctx->network_agent_timeout = 8000;
    ctx->network_shall_raise_file_descriptors_limit = true;
    ctx->brokers = zhash_new();
    zhash_autofree(ctx->brokers);
    ctx->rt_current_time = OMB_RT_UNSET;
    ctx->monitor_callbacks = zlist_new();
    ctx->elections = zhash_new();
    ctx->timers = zlist_new();
    ctx->network_ipc_folder_path = s_strdup("/tmp/ruvidevi/");
    ctx->zyre_peers = zhash_new();
    ctx->zyre_callbacks = zlist_new();
    ctx->agents = zhash_new();
    mapping_note_change();
    ctx->created_agents = zhash_new();
    ctx->remote_agents = zhash_new();
    ctx->splitters = zlist_new();
    // Stored last and with release order, so a thread that passes the quick test sees every table
    // and default set above.
    __atomic_store_n(&core_context, ctx, __ATOMIC_RELEASE);
}

// Creates the default agent on first use. Another thread that arrives meanwhile waits on the mutex
// or, once the pointer is stored, goes on with an agent whose activation may not have ended yet.
void core_init_agent(void)
{
    // ombagent_new can lead back here through the functions it calls while core_agent is still
    // null. The flag stops that recursion; it is per thread, so other threads wait on the mutex
    // and do not go on without an agent.
    static thread_local bool s_creating = false;
    core_init_context();
    if (__atomic_load_n(&core_agent, __ATOMIC_ACQUIRE) || s_creating)
        return;
    std::lock_guard<std::recursive_mutex> guard(s_init_mutex);
    if (core_agent)
        return;
    s_creating = true;
    // The agent is stored before activation so that log lines written meanwhile carry its name.
    ombagent_t *agent = ombagent_new(OMB_DEFAULT_AGENT_NAME, false);
    __atomic_store_n(&core_agent, agent, __ATOMIC_RELEASE);
    s_creating = false;
    ombagent_activate(agent);
}

// ---- default-agent wrappers ------------------------------------------------------------------

static void s_free_io_wrapper(observed_io_wrapper *w)
{
    if (!w)
        return;
    s_free_string(&w->name);
    s_free_observers(&w->callbacks);
    free(w);
}

// Empties one table of wrappers; the caller holds the model mutex.
static void s_clear_wrapper_tables(omb_core_context *ctx)
{
    for (zhash_t *table : {ctx->observed_inputs, ctx->observed_outputs, ctx->observed_attributes}) {
        if (!table)
            continue;
        for (void *w = zhash_first(table); w; w = zhash_next(table))
            s_free_io_wrapper(static_cast<observed_io_wrapper *>(w));
        // Deleting during a walk would upset the table's cursor, so the keys are copied to a list
        // first. The wrappers are already freed here and the table still points to them, so
        // nothing may look into it until the loop ends.
        zlist_t *keys = zhash_keys(table);
        for (char *k = (char *)zlist_first(keys); k; k = (char *)zlist_next(keys))
            zhash_delete(table, k);
        zlist_destroy(&keys);
    }
    if (ctx->service_cb_wrappers) {
        zhash_t *table = ctx->service_cb_wrappers;
        for (void *w = zhash_first(table); w; w = zhash_next(table)) {
            auto *sw = static_cast<service_cb_wrapper *>(w);
            s_free_string(&sw->name);
            free(sw);
        }
        zlist_t *keys = zhash_keys(table);
        for (char *k = (char *)zlist_first(keys); k; k = (char *)zlist_next(keys))
            zhash_delete(table, k);
        zlist_destroy(&keys);
    }
}

void core_drop_default_io_wrapper(omb_io_type_t type, const char *name)
{
    if (!core_context || !name)
        return;
    model_read_write_lock(__func__, __LINE__);
    zhash_t *table = type == OMB_INPUT_T    ? core_context->observed_inputs
                     : type == OMB_OUTPUT_T ? core_context->observed_outputs
                                            : core_context->observed_attributes;
    auto *w = static_cast<observed_io_wrapper *>(zhash_lookup(table, name));
    if (w) {
        // The entry is taken out before the wrapper is freed, so `name` is still readable here
        // even if it is the wrapper's own text.
        zhash_delete(table, name);
        s_free_io_wrapper(w);
    }
    model_read_write_unlock(__func__, __LINE__);
}

void core_clear_default_io_and_service_wrappers(void)
{
    if (!core_context)
        return;
    model_read_write_lock(__func__, __LINE__);
    s_clear_wrapper_tables(core_context);
    model_read_write_unlock(__func__, __LINE__);
}

// Ends the context in an order that matters: the stop hooks, then settings and observers, then the
// agents, then the tables and the context. Agent handles kept by the program are dead afterwards,
// since the records of destroyed agents are freed too. A call with no context does nothing.
void omb_clear_context(void)
{
    std::lock_guard<std::recursive_mutex> guard(s_init_mutex);
    if (!core_context)
        return;
    // The hooks run before the model mutex is taken, while the context is still whole.
    for (auto stop : s_context_stop_hooks)
        stop();
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    zhash_destroy(&ctx->peer_headers);
    admin_close_log_file();
    s_clear_wrapper_tables(ctx);
    zhash_destroy(&ctx->observed_inputs);
    zhash_destroy(&ctx->observed_outputs);
    zhash_destroy(&ctx->observed_attributes);
    zhash_destroy(&ctx->service_cb_wrappers);
    s_free_observers(&ctx->mute_cb_wrappers);
    s_free_observers(&ctx->agent_event_cb_wrappers);
    s_free_observers(&ctx->freeze_callbacks);
    s_free_observers(&ctx->forced_stop_callbacks);
    zhash_destroy(&ctx->brokers);
    s_free_string(&ctx->agent_endpoint);
    s_free_string(&ctx->advertised_endpoint);
    s_free_string(&ctx->our_broker_endpoint);
    s_free_string(&ctx->security_public_certificates_directory);
    s_free_observers(&ctx->monitor_callbacks);
    if (ctx->elections) {
        for (void *l = zhash_first(ctx->elections); l; l = zhash_next(ctx->elections)) {
            zlist_t *list = static_cast<zlist_t *>(l);
            zlist_destroy(&list);
        }
        zhash_destroy(&ctx->elections);
    }
    s_free_string(&ctx->network_device);
    s_free_string(&ctx->ip_address);
    s_free_string(&ctx->command_line);
    s_free_string(&ctx->replay_channel);
    s_free_string(&ctx->network_ipc_folder_path);
    s_free_string(&ctx->network_ipc_full_path);
    s_free_string(&ctx->network_ipc_endpoint);
    s_free_observers(&ctx->zyre_callbacks);
    // Takes the first agent again in each round, because ombagent_destroy removes it from this
    // table and its observers may create or destroy others.
    while (zhash_size(ctx->created_agents) > 0) {
        ombagent_t *agent = static_cast<ombagent_t *>(zhash_first(ctx->created_agents));
        // ombagent_destroy takes the mutex itself and calls observers, so it is not called with
        // the mutex held.
        model_read_write_unlock(__func__, __LINE__);
        ombagent_destroy(&agent);
        model_read_write_lock(__func__, __LINE__);
    }
    zhash_destroy(&ctx->created_agents);
    core_agent = nullptr;
    zhash_destroy(&ctx->agents);
    zhash_destroy(&ctx->remote_agents);
    zhash_destroy(&ctx->zyre_peers);
    zlist_destroy(&ctx->splitters);
    zlist_destroy(&ctx->timers);
    for (ombagent_t *dead : s_destroyed_agents)
        free(dead);
    s_destroyed_agents.clear();
    free(ctx);
    // Cleared after the agents are gone: ombagent_destroy reaches created_agents through
    // core_context, and with a null pointer here the loop above would find the same agent again.
    core_context = nullptr;
    model_read_write_unlock(__func__, __LINE__);
}

// ---- agents ----------------------------------------------------------------------------------

ombagent_t *ombagent_new(const char *name, bool activate)
{
    omb_REQUIRE(name);
    core_init_context();
    model_read_write_lock(__func__, __LINE__);
    auto *agent = static_cast<ombagent_t *>(calloc(1, sizeof(ombagent_t)));
    omb_ASSERT_ALLOC(agent);
    zuuid_t *uuid = zuuid_new();
    // The text belongs to the zuuid object, so it is copied before that is destroyed.
    agent->uuid = s_strdup(zuuid_str(uuid));
    zuuid_destroy(&uuid);
    agent->activity_cb_list = zlist_new();
    agent->agent_event_cb_list = zlist_new();
    agent->mute_cb_list = zlist_new();
    agent->rt_current_timestamp = OMB_RT_UNSET;
    zhash_insert(core_context->created_agents, agent->uuid, agent);
    model_read_write_unlock(__func__, __LINE__);

    ombagent_clear_definition(agent);
    if (ombagent_set_name(agent, name) != OMB_SUCCESS)
        ombagent_set_name(agent, OMB_DEFAULT_AGENT_NAME);
    ombagent_clear_mappings(agent);
    if (activate)
        ombagent_activate(agent);
    return agent;
}

// Clears the caller's handle on every path and does nothing for an agent already destroyed. Other
// copies of the handle lead to a record with a null uuid, which the functions of this file test
// before they use an agent.
void ombagent_destroy(ombagent_t **agent_handle)
{
    omb_REQUIRE(agent_handle);
    ombagent_t *agent = *agent_handle;
    if (!agent || !agent->uuid) {
        *agent_handle = nullptr;
        return;
    }
    // Deactivation comes first and without the mutex held here, because it calls observers and
    // tells peers of the exit, for which the uuid and the name must still exist.
    if (ombagent_is_activated(agent))
        ombagent_deactivate(agent);
    model_read_write_lock(__func__, __LINE__);
    if (!agent->uuid) { // destroyed meanwhile by an observer
        model_read_write_unlock(__func__, __LINE__);
        *agent_handle = nullptr;
        return;
    }
    if (core_context) {
        zhash_delete(core_context->created_agents, agent->uuid);
        // Deactivation has removed this entry already; the second delete covers an agent that an
        // observer activated again.
        zhash_delete(core_context->agents, agent->uuid);
    mapping_note_change();
    }
    if (core_agent == agent)
        core_agent = nullptr;
    char *uuid_text = agent->uuid;
    omb_definition_t *definition = agent->definition;
    // Both pointers are cleared in one step under the identity mutex, and the memory is freed
    // after it. A log line written at that moment has either copied the name already or finds a
    // null uuid.
    core_lock_agent_identity();
    agent->uuid = nullptr;
    agent->definition = nullptr;
    core_unlock_agent_identity();
    free(uuid_text);
    s_free_string(&agent->state);
    s_free_string(&agent->definition_path);
    s_free_string(&agent->mapping_path);
    s_free_string(&agent->omb_channel);
    s_free_observers(&agent->activity_cb_list);
    s_free_observers(&agent->agent_event_cb_list);
    s_free_observers(&agent->mute_cb_list);
    if (agent->elections) {
        zlist_destroy(&agent->elections);
    }
    mapping_free_mapping(&agent->mapping);
    definition_free_definition(&definition);
    agent->context = nullptr;
    if (core_context) {
        s_destroyed_agents.push_back(agent);
        // The record itself is small and is kept for stale handles: when the 1025th is added, the
        // oldest is freed and 1024 remain.
        if (s_destroyed_agents.size() > kKeptDestroyedAgents) {
            free(s_destroyed_agents.front());
            s_destroyed_agents.pop_front();
        }
    } else {
        // Without a context there is no later clean-up to free a kept record, so it goes at once.
        free(agent);
    }
    model_read_write_unlock(__func__, __LINE__);
    *agent_handle = nullptr;
}

size_t core_destroyed_agent_records(void)
{
    model_read_write_lock(__func__, __LINE__);
    const size_t count = s_destroyed_agents.size();
    model_read_write_unlock(__func__, __LINE__);
    return count;
}

bool ombagent_is_activated(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid || !core_context)
        return false;
    model_read_write_lock(__func__, __LINE__);
    // The uuid and the context are tested again, since both may have gone between the first test
    // and the lock.
    bool activated = agent->uuid && core_context && zhash_lookup(core_context->agents, agent->uuid);
    model_read_write_unlock(__func__, __LINE__);
    return activated;
}

// Adds the agent to the table of active agents, tells it about the agents already there, then
// tells them about it, and last calls its own activation observers. Callbacks run with the mutex
// released and may destroy any agent, so created and active states are looked up by uuid after
// each one. An agent that is already active gives a warning and OMB_SUCCESS.
omb_result_t ombagent_activate(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    core_init_context();
    model_read_write_lock(__func__, __LINE__);
    agent->context = core_context;
    // omb_rt_set_time turns timestamps on for the agents active at that moment; an agent activated
    // later gets the same here.
    if (core_context->rt_current_time != OMB_RT_UNSET)
        agent->rt_timestamps_enabled = true;
    if (zhash_lookup(core_context->agents, agent->uuid)) {
        std::string name = s_agent_name(agent);
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_WARN(agent, "agent %s (%s) is already activated", name.c_str(), agent->uuid);
        return OMB_SUCCESS;
    }
    agent->network_need_to_send_definition_update = true;
    agent->network_activation_during_runtime = true;
    zhash_insert(core_context->agents, agent->uuid, agent);
    mapping_note_change();
    core_node_group(agent->omb_channel, true);

    // From here on callbacks may free agent->uuid, so the checks use this copy.
    const std::string my_uuid = agent->uuid;
    auto observers = s_copy_observers(agent->agent_event_cb_list);

    // Tell the new agent about the agents of this process.
    s_safe_traverse(s_agents_table, [&](const std::string &uuid, void *item) {
        // Returning false ends the whole walk, as there is nobody left to tell; returning true
        // goes on with the next agent.
        if (!s_is_created(my_uuid))
            return false;
        if (uuid == my_uuid)
            return true;
        auto *other = static_cast<ombagent_t *>(item);
        // Name and definition are copied while the mutex is held, since the other agent may change
        // or be destroyed during the callbacks.
        std::string name = s_agent_name(other);
        std::string json = (other->definition && other->definition->json) ? other->definition->json
                                                                           : "";
        for (const auto &o : observers) {
            model_read_write_unlock(__func__, __LINE__);
            reinterpret_cast<ombagent_agent_events_fn *>(o.cb)(
                agent, OMB_AGENT_ENTERED, uuid.c_str(), name.c_str(), json.c_str(), o.data);
            model_read_write_lock(__func__, __LINE__);
            if (!s_is_created(my_uuid))
                return false;
            // The other agent left during a callback: the remaining observers are not told that it
            // entered, and the test after the loop skips the second event.
            if (!s_is_activated(uuid))
                break;
        }
        if (!s_is_activated(uuid))
            return true;
        for (const auto &o : observers) {
            model_read_write_unlock(__func__, __LINE__);
            reinterpret_cast<ombagent_agent_events_fn *>(o.cb)(
                agent, OMB_AGENT_KNOWS_US, uuid.c_str(), name.c_str(), nullptr, o.data);
            model_read_write_lock(__func__, __LINE__);
            if (!s_is_created(my_uuid))
                return false;
            if (!s_is_activated(uuid))
                break;
        }
        return true;
    });

    // And about the agents of other processes.
    if (s_is_created(my_uuid)) {
        s_safe_traverse(s_remote_agents_table, [&](const std::string &uuid, void *item) {
            std::string name, json;
            // Without a describer the event is still sent, with an empty name and definition.
            if (s_describe_remote_agent)
                s_describe_remote_agent(item, name, json);
            for (const auto &o : observers) {
                model_read_write_unlock(__func__, __LINE__);
                reinterpret_cast<ombagent_agent_events_fn *>(o.cb)(
                    agent, OMB_AGENT_ENTERED, uuid.c_str(), name.c_str(), json.c_str(), o.data);
                model_read_write_lock(__func__, __LINE__);
                if (!s_is_created(my_uuid))
                    return false;
                // A remote agent that left meanwhile ends its own round alone; the walk goes on
                // with the others.
                if (!core_context->remote_agents ||
                    !zhash_lookup(core_context->remote_agents, uuid.c_str()))
                    break;
            }
            return true;
        });
    }

    // An observer destroyed the agent: its name and definition are freed, so the function leaves
    // before it reads them. The activation did take place, hence OMB_SUCCESS.
    if (!s_is_created(my_uuid)) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_SUCCESS;
    }
    // Read only now, because the callbacks above may have changed the definition.
    std::string name = s_agent_name(agent);
    std::string json = (agent->definition && agent->definition->json) ? agent->definition->json : "";
    model_read_write_unlock(__func__, __LINE__);
    // Example: with A and B active when C is activated, C has by now heard of both; here A and B
    // get OMB_AGENT_ENTERED for C, and then OMB_AGENT_KNOWS_US. The call takes the mutex itself,
    // which is why it was released.
    agent_LOCKED_propagate_agent_event(OMB_AGENT_ENTERED, my_uuid.c_str(), name.c_str(),
                                       json.c_str());
    agent_LOCKED_propagate_agent_event(OMB_AGENT_KNOWS_US, my_uuid.c_str(), name.c_str(), nullptr);

    model_read_write_lock(__func__, __LINE__);
    if (s_is_created(my_uuid))
        s_call_activation_observers(agent, true);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

omb_result_t ombagent_deactivate(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    core_init_context();
    model_read_write_lock(__func__, __LINE__);
    if (!zhash_lookup(core_context->agents, agent->uuid)) {
        std::string name = s_agent_name(agent);
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_WARN(agent, "agent %s (%s) is unknown or not activated", name.c_str(),
                     agent->uuid);
        return OMB_SUCCESS;
    }
    // Both texts are copied because the observers called below may destroy the agent, while the
    // exit event sent after them still needs its uuid and name.
    const std::string uuid = agent->uuid;
    const std::string name = s_agent_name(agent);
    if (agent->context && core_network_started()) {
        if (s_shout_hook_fn) {
            // Peers are told of the exit before the agent's group is left and before it is taken
            // out of the table.
            const char *frames[3] = {"REMOTE_AGENT_EXIT", uuid.c_str(), name.c_str()};
            s_shout_hook_fn(OMB_PRIVATE_CHANNEL, frames, 3);
        }
        core_node_group(agent->omb_channel, false);
    }
    // Removed before the observers run, so ombagent_is_activated already answers false inside
    // their callbacks.
    zhash_delete(core_context->agents, agent->uuid);
    mapping_note_change();
    agent->context = nullptr;
    s_call_activation_observers(agent, false);
    model_read_write_unlock(__func__, __LINE__);
    agent_LOCKED_propagate_agent_event(OMB_AGENT_EXITED, uuid.c_str(), name.c_str(), nullptr);
    return OMB_SUCCESS;
}

// Tells the observers of the other active agents in this process; the agent the event is about is
// skipped. It takes the model mutex itself and releases it around each callback, so `uuid`, `name`
// and `event_data` must stay valid for the whole call and should not point into an agent that a
// callback can destroy.
void agent_LOCKED_propagate_agent_event(omb_agent_event_t event, const char *uuid,
                                        const char *name, const void *event_data)
{
    if (!uuid || !name || !core_context)
        return;
    const std::string source = uuid;
    model_read_write_lock(__func__, __LINE__);
    s_safe_traverse(s_agents_table, [&](const std::string &key, void *item) {
        if (key == source)
            return true;
        auto *agent = static_cast<ombagent_t *>(item);
        auto observers = s_copy_observers(agent->agent_event_cb_list);
        for (const auto &o : observers) {
            model_read_write_unlock(__func__, __LINE__);
            reinterpret_cast<ombagent_agent_events_fn *>(o.cb)(agent, event, uuid, name,
                                                                event_data, o.data);
            model_read_write_lock(__func__, __LINE__);
            // When a callback deactivated or destroyed this receiver, its remaining observers are
            // dropped and the walk goes on with the next agent.
            if (!s_is_activated(key))
                break;
        }
        return true;
    });
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_observe(ombagent_t *agent, ombagent_fn cb, void *my_data)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(cb);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    s_add_observer(agent->activity_cb_list, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_observe_agent_events(ombagent_t *agent, ombagent_agent_events_fn cb, void *my_data)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(cb);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    s_add_observer(agent->agent_event_cb_list, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}

// Takes no lock: the caller holds the model mutex, as omb_observe_channels does. The list must
// exist already.
void core_add_observer(zlist_t *list, void *cb, void *data) { s_add_observer(list, cb, data); }

std::vector<omb_observer_t> core_copy_observers(zlist_t *list)
{
    std::vector<omb_observer_t> out;
    for (const auto &o : s_copy_observers(list))
        out.push_back({o.cb, o.data});
    return out;
}

bool core_agent_is_created(const char *uuid) { return uuid && s_is_created(uuid); }

// For callers that hold the model mutex already; ombagent_is_activated takes it by itself.
bool core_agent_is_activated_nolock(const ombagent_t *agent)
{
    return agent && agent->uuid && s_is_activated(agent->uuid);
}

// ---- real-time settings ----------------------------------------------------------------------

static void (*s_output_republisher)(ombagent_t *) = nullptr;
void core_set_output_republisher(void (*republish)(ombagent_t *)) { s_output_republisher = republish; }

void omb_rt_set_time(int64_t microseconds)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // A replay sets the time for every value it writes: a line of value traffic.
    admin_log(core_agent, OMB_LOG_INFO, "omb_rt_set_time", "set rt time to %lld",
              (long long)microseconds);
    // Set before the loop below, so the outputs published again there go out when the new time is
    // already in place.
    core_context->rt_current_time = microseconds;
    // Publishing may release the mutex (a split's whisper): agents are taken from a list of
    // their uuids, each looked up again, rather than by walking the table as it changes.
    std::vector<std::string> uuids;
    for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents))
        uuids.emplace_back(zhash_cursor(core_context->agents));
    for (const std::string &uuid : uuids) {
        auto *agent = static_cast<ombagent_t *>(zhash_lookup(core_context->agents, uuid.c_str()));
        // The agent was deactivated or destroyed while an earlier one was publishing.
        if (!agent)
            continue;
        agent->rt_timestamps_enabled = true;
        // Each active agent gets timestamps, but only those in synchronous mode publish their
        // outputs again, and only once a republisher has been set.
        if (agent->rt_synchronous_mode && s_output_republisher)
            s_output_republisher(agent);
    }
    model_read_write_unlock(__func__, __LINE__);
}

// Gives OMB_RT_UNSET until omb_rt_set_time has been called in this context.
int64_t omb_rt_time(void)
{
    core_init_agent();
    return core_context->rt_current_time;
}

// ---- errors that end the process -------------------------------------------------------------

[[noreturn]] void omb_out_of_memory(const char *file, unsigned line)
{
    fprintf(stderr, "FATAL ERROR at %s:%u\n", file, line);
    fprintf(stderr, "OUT OF MEMORY (malloc returned NULL)\n");
    // abort does not have to write out what is still buffered, so the message is flushed first.
    fflush(stderr);
    abort();
}

// Does not return, so code after a failed check may rely on the condition. It writes to stderr
// directly and not through the log, which needs the context and its locks.
[[noreturn]] void omb_programming_error(const char *function, const char *condition)
{
    fprintf(stderr, "%s: assertion failed: %s\n", function, condition);
    fflush(stderr);
    abort();
}
