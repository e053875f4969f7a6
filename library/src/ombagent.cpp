// Identity of an agent: name, uuid, state, mute, timestamps; and their default-agent forms.
#include "omb_private.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Reads and changes an agent's name, state and mute flag under the model lock, and passes state
// and mute changes on to the network and to observers. An agent without a uuid is refused: setters
// change nothing and getters give null, false or 0. Strings needed after the lock is released are
// copied first, since another thread may then replace the originals. The functions without an
// agent parameter call core_init_agent, then forward to their counterpart with core_agent; their
// observers go through a wrapper and a trampoline.
omb_result_t ombagent_set_name(ombagent_t *agent, const char *name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    if (!name || name[0] == '\0') {
        omb_LOG_ERROR(agent, "agent name cannot be NULL or empty");
        return OMB_FAILURE;
    }
    if (!model_check_string(name, OMB_MAX_AGENT_NAME_LENGTH))
        return OMB_FAILURE;
    model_read_write_lock(__func__, __LINE__);
    omb_definition_t *def = agent->definition;
    // An unchanged name leaves the definition alone and only builds the channel name if there is
    // none yet. This also covers a caller passing def->name itself, which the code below would
    // free while still using it.
    if (def && def->name && strcmp(def->name, name) == 0) {
        if (!agent->omb_channel) {
            agent->omb_channel = zsys_sprintf("%s%s", name, OMB_CHANNEL_SUFFIX);
            omb_ASSERT_ALLOC(agent->omb_channel);
        }
        model_read_write_unlock(__func__, __LINE__);
        return OMB_SUCCESS;
    }
    // Copied because the original is freed below, while the class comparison and the final log
    // line still need it.
    std::string old_name = (def && def->name) ? def->name : "";
    if (def) {
        char *old = def->name;
        char *fresh = s_strndup(name, OMB_MAX_AGENT_NAME_LENGTH);
        // The new string is allocated before this lock and the old one freed after it, so the lock
        // covers just the pointer swap and whoever holds it never sees a freed name.
        core_lock_agent_identity();
        def->name = fresh;
        core_unlock_agent_identity();
        free(old);
        // The class follows the name when it is missing, or when it merely equals the old name and
        // was not set explicitly. Renaming "cam" to "lens" turns class "cam" into "lens", but a
        // class "sensor" stays as it is.
        if (!def->my_class ||
            (!def->class_set_explicitly && !old_name.empty() && strcmp(def->my_class, old_name.c_str()) == 0)) {
            s_free_string(&def->my_class);
            def->my_class = s_strndup(name, OMB_MAX_AGENT_CLASS_LENGTH);
        }
        definition_update_json(def);
    }
    agent->network_need_to_send_definition_update = true;
    char *old_channel = agent->omb_channel;
    agent->omb_channel = zsys_sprintf("%s%s", def ? def->name : name, OMB_CHANNEL_SUFFIX);
    omb_ASSERT_ALLOC(agent->omb_channel);
    // An activated agent is moved from the old channel's group to the new one. Both strings are
    // needed here, so the old one is freed only afterwards.
    if (old_channel && core_agent_is_activated_nolock(agent)) {
        core_node_group(old_channel, false);
        core_node_group(agent->omb_channel, true);
    }
    zstr_free(&old_channel);
    std::string uuid = agent->uuid;
    model_read_write_unlock(__func__, __LINE__);
    omb_LOG_DEBUG(agent, "Agent (%s) name changed from %s to %s", uuid.c_str(), old_name.c_str(),
                  name);
    return OMB_SUCCESS;
}

char *ombagent_name(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    model_read_write_lock(__func__, __LINE__);
    // The copy is made under the lock because a rename frees the stored string. The caller owns
    // the result, which is null when the agent has no definition.
    char *name = agent->definition ? s_strdup(agent->definition->name) : nullptr;
    model_read_write_unlock(__func__, __LINE__);
    return name;
}

char *ombagent_uuid(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    model_read_write_lock(__func__, __LINE__);
    char *uuid = s_strdup(agent->uuid);
    model_read_write_unlock(__func__, __LINE__);
    return uuid;
}

omb_result_t ombagent_set_state(ombagent_t *agent, const char *state)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(state);
    model_read_write_lock(__func__, __LINE__);
    // Compares as the state would be stored, that is, cut to OMB_MAX_STATE_LENGTH. If that were 4,
    // a stored "abcd" and a new "abcdef" would count as equal, and nothing would be sent or
    // reported.
    if (agent->state && strncmp(agent->state, state, OMB_MAX_STATE_LENGTH) == 0 &&
        strlen(agent->state) == strnlen(state, OMB_MAX_STATE_LENGTH)) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_SUCCESS;
    }
    s_free_string(&agent->state);
    agent->state = s_strndup(state, OMB_MAX_STATE_LENGTH);
    std::string uuid = agent->uuid;
    std::string name = agent->definition ? agent->definition->name : OMB_DEFAULT_AGENT_NAME;
    std::string copy = agent->state;
    core_shout_private("STATE", copy.c_str(), uuid.c_str());
    model_read_write_unlock(__func__, __LINE__);
    // Runs after the lock is released and works on the local copies, so a state change made
    // meanwhile cannot pull the strings away.
    agent_LOCKED_propagate_agent_event(OMB_AGENT_UPDATED_STATE, uuid.c_str(), name.c_str(),
                                       copy.c_str());
    return OMB_SUCCESS;
}

char *ombagent_state(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    model_read_write_lock(__func__, __LINE__);
    char *state = s_strdup(agent->state);
    model_read_write_unlock(__func__, __LINE__);
    return state;
}

static void s_set_mute(ombagent_t *agent, bool muted)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    // The message goes out only on a real change, and only once the network has started; before
    // that the flag is just recorded. The observers below are called even when the value was
    // already set.
    if (agent->is_whole_agent_muted != muted) {
        agent->is_whole_agent_muted = muted;
        if (core_network_started())
            core_shout_private("MUTED", muted ? "1" : "0", agent->uuid);
    }
    std::string uuid = agent->uuid;
    // The lock is dropped around each callback, so other threads can use the model while user code
    // runs. That code may also destroy the agent, so the loop checks for it by the copied uuid,
    // not through the agent pointer, before calling the next observer.
    for (const auto &o : core_copy_observers(agent->mute_cb_list)) {
        model_read_write_unlock(__func__, __LINE__);
        reinterpret_cast<ombagent_mute_fn *>(o.cb)(agent, muted, o.data);
        model_read_write_lock(__func__, __LINE__);
        if (!core_agent_is_created(uuid.c_str()))
            break;
    }
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_mute(ombagent_t *agent) { s_set_mute(agent, true); }
void ombagent_unmute(ombagent_t *agent) { s_set_mute(agent, false); }

bool ombagent_is_muted(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return false;
    model_read_write_lock(__func__, __LINE__);
    bool muted = agent->is_whole_agent_muted;
    model_read_write_unlock(__func__, __LINE__);
    return muted;
}

void ombagent_observe_mute(ombagent_t *agent, ombagent_mute_fn cb, void *my_data)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(cb);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    core_add_observer(agent->mute_cb_list, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}

// A result of 0 also stands for an agent without a uuid, so it does not by itself prove that a
// timestamp was set.
int64_t ombagent_rt_get_current_timestamp(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    return agent->uuid ? agent->rt_current_timestamp : 0;
}
void ombagent_rt_set_timestamps(ombagent_t *agent, bool enable)
{
    omb_REQUIRE(agent);
    if (agent->uuid)
        agent->rt_timestamps_enabled = enable;
}
bool ombagent_rt_timestamps(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    return agent->uuid && agent->rt_timestamps_enabled;
}
void ombagent_rt_set_synchronous_mode(ombagent_t *agent, bool enable)
{
    omb_REQUIRE(agent);
    if (agent->uuid)
        agent->rt_synchronous_mode = enable;
}
bool ombagent_rt_synchronous_mode(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    return agent->uuid && agent->rt_synchronous_mode;
}

// ---- default agent ---------------------------------------------------------------------------

namespace {

// Drops the agent argument, which the default-agent callback type lacks, and passes on the user's
// own data from the wrapper. The cast must name the very type the pointer had when it was wrapped,
// since void * keeps no record of it.
void s_mute_trampoline(ombagent_t *, bool is_muted, void *my_data)
{
    auto *w = static_cast<callback_wrapper *>(my_data);
    reinterpret_cast<omb_mute_fn *>(w->callback)(is_muted, w->data);
}

void s_agent_events_trampoline(ombagent_t *, omb_agent_event_t event, const char *uuid,
                               const char *name, const void *event_data, void *my_data)
{
    auto *w = static_cast<callback_wrapper *>(my_data);
    reinterpret_cast<omb_agent_events_fn *>(w->callback)(event, uuid, name, event_data, w->data);
}

// Call with the model lock held, as both callers do, because it appends to a shared list. The
// returned pointer is the one kept in the list and becomes the observer's data, so the wrapper
// must live as long as that observer can be called.
callback_wrapper *s_wrap(zlist_t *list, void *cb, void *data)
{
    auto *w = static_cast<callback_wrapper *>(calloc(1, sizeof(callback_wrapper)));
    omb_ASSERT_ALLOC(w);
    w->callback = cb;
    w->data = data;
    zlist_append(list, w);
    return w;
}

} // namespace

// core_init_agent has to come first, here and in the functions below, because core_agent is read
// straight after it.
omb_result_t omb_agent_set_name(const char *name)
{
    core_init_agent();
    return ombagent_set_name(core_agent, name);
}
char *omb_agent_name(void)
{
    core_init_agent();
    return ombagent_name(core_agent);
}
char *omb_agent_uuid(void)
{
    core_init_agent();
    return ombagent_uuid(core_agent);
}
void omb_agent_set_family(const char *family)
{
    core_init_agent();
    ombagent_set_family(core_agent, family);
}
char *omb_agent_family(void)
{
    core_init_agent();
    return ombagent_family(core_agent);
}
omb_result_t omb_agent_set_state(const char *state)
{
    core_init_agent();
    return ombagent_set_state(core_agent, state);
}
char *omb_agent_state(void)
{
    core_init_agent();
    return ombagent_state(core_agent);
}
void omb_agent_mute(void)
{
    core_init_agent();
    ombagent_mute(core_agent);
}
void omb_agent_unmute(void)
{
    core_init_agent();
    ombagent_unmute(core_agent);
}
bool omb_agent_is_muted(void)
{
    core_init_agent();
    return ombagent_is_muted(core_agent);
}
void omb_observe_mute(omb_mute_fn cb, void *my_data)
{
    omb_REQUIRE(cb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    callback_wrapper *w = s_wrap(core_context->mute_cb_wrappers, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
    // Registers the trampoline with w as its data, so a mute reaches cb as cb(true, my_data). The
    // lock is released beforehand because ombagent_observe_mute takes it itself.
    ombagent_observe_mute(core_agent, s_mute_trampoline, w);
}
// Same scheme as for mute, but the wrapper goes into its own list and is paired with the
// trampoline that casts back to omb_agent_events_fn. Swapping the trampolines would call cb with
// the wrong signature.
void omb_observe_agent_events(omb_agent_events_fn cb, void *my_data)
{
    omb_REQUIRE(cb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    callback_wrapper *w =
        s_wrap(core_context->agent_event_cb_wrappers, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
    ombagent_observe_agent_events(core_agent, s_agent_events_trampoline, w);
}
int64_t omb_rt_get_current_timestamp(void)
{
    core_init_agent();
    return ombagent_rt_get_current_timestamp(core_agent);
}
void omb_rt_set_timestamps(bool enable)
{
    core_init_agent();
    ombagent_rt_set_timestamps(core_agent, enable);
}
bool omb_rt_timestamps(void)
{
    core_init_agent();
    return ombagent_rt_timestamps(core_agent);
}
void omb_rt_set_synchronous_mode(bool enable)
{
    core_init_agent();
    ombagent_rt_set_synchronous_mode(core_agent, enable);
}
bool omb_rt_synchronous_mode(void)
{
    core_init_agent();
    return ombagent_rt_synchronous_mode(core_agent);
}
