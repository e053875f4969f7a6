// What this process and its peers tell each other about their agents: definitions, mappings
// and states (sent when they change, and to each peer that joins), the records of the agents of
// other processes, agents that leave or learn about ours, process time and replays, the freeze.
#include "omb_network_private.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Subscriptions of our agents to the outputs of remote agents (the publication layer's), and the
// splitters' record of remote workers (the splits').
void (*s_subscription_updater)(ombagent_t *, omb_remote_agent_t *) = nullptr;
void (*s_split_worker_forgetter)(omb_remote_agent_t *) = nullptr;

// One of the agents of this process (active or not); model mutex held. No peer speaks for them.
bool s_is_local_agent(const std::string &uuid)
{
    // The table pointer is tested first because zhash_lookup asserts on a null table. The handlers
    // for states, definitions and mappings call this to refuse a peer that describes one of our
    // own agents.
    return core_context->created_agents && zhash_lookup(core_context->created_agents, uuid.c_str());
}

// ---- state bundle ----------------------------------------------------------------------------

// The messages telling an agent's state, appended to `out`; model mutex held.
void s_state_bundle(ombagent_t *agent, std::vector<zmsg_t *> &out)
{
    const char *uuid = agent->uuid;
    omb_definition_t *def = agent->definition;
    // zlist_first and zlist_next share one cursor stored in the list, so nothing called in this
    // loop may walk outputs_names as well.
    if (def && def->outputs_names)
        for (char *name = (char *)zlist_first(def->outputs_names); name;
             name = (char *)zlist_next(def->outputs_names)) {
            auto *io = static_cast<omb_io_t *>(zhash_lookup(def->outputs_table, name));
            // A name without an entry in the outputs table is passed over, so the bundle holds one
            // muted or unmuted message for each output actually found.
            if (io)
                out.push_back(network_message({io->muted ? "OUTPUT_MUTED" : "OUTPUT_UNMUTED", name, uuid}));
        }
    out.push_back(network_message({"MUTED", agent->is_whole_agent_muted ? "1" : "0", uuid}));
    // State and the two paths below are sent when set; a receiver gets no message for an absent
    // one, rather than an empty value.
    if (agent->state)
        out.push_back(network_message({"STATE", agent->state, uuid}));
    if (agent->definition_path)
        out.push_back(network_message({"DEFINITION_FILE_PATH", agent->definition_path, uuid}));
    if (agent->mapping_path)
        out.push_back(network_message({"MAPPING_FILE_PATH", agent->mapping_path, uuid}));
    // The freeze and log settings belong to the process, yet they are repeated under each agent's
    // uuid, as in the messages above. With three active agents, a joining peer gets three FROZEN
    // messages.
    out.push_back(network_message({"FROZEN", core_context->is_frozen ? "1" : "0", uuid}));
    out.push_back(network_message({"LOG_IN_STREAM", core_context->log_in_stream ? "1" : "0", uuid}));
    out.push_back(network_message({"LOG_IN_FILE", core_context->log_in_file ? "1" : "0", uuid}));
    // The path sits in a fixed-size array. Bounding the length with strnlen keeps the read inside
    // it even when the text fills the array and leaves no room for a NUL.
    std::string path(core_context->log_file_path,
                     strnlen(core_context->log_file_path, sizeof(core_context->log_file_path)));
    out.push_back(network_message({"LOG_FILE_PATH", path.c_str(), uuid}));
}

// ---- announcements of changes ----------------------------------------------------------------

struct Announcement {
    // Copies made under the mutex, so that the event can be raised after its release without
    // reading an agent that may have changed meanwhile.
    std::string uuid, name, json;
    // Tells a missing document from an empty one: when false, observers get a null pointer instead
    // of "".
    bool has_json;
};

// Calls `f` on each peer that has joined the private channel; model mutex held.
template <typename F> void s_each_joined_peer(F f)
{
    // zhash keeps its iteration position inside the table, so `f` must neither walk zyre_peers
    // itself nor add or remove peers.
    for (void *p = zhash_first(core_context->zyre_peers); p;
         p = zhash_next(core_context->zyre_peers)) {
        auto *peer = static_cast<omb_zyre_peer_t *>(p);
        if (peer->has_joined_private_channel)
            f(peer);
    }
}

// Sends, under the model mutex, what changed for each active agent with `pending` set (`announce`
// clears it), then raises `event` with each agent's document, the mutex released.
template <typename F>
void s_announce_pending(bool ombagent_t::*pending, omb_agent_event_t event, F announce)
{
    // Events wait in this list because network_raise ends in a function that takes the model mutex
    // itself and runs observers, which may call back into the library.
    std::vector<Announcement> sent;
    model_read_write_lock(__func__, __LINE__);
    for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        // `pending` is a pointer to a bool member, which lets the definition and mapping timers
        // share this loop. `announce` runs in the middle of the walk over the agents table, so it
        // may walk the peers or remote agents but not that table. If it left the flag set, the
        // same change would be sent again on the next timer call.
        if (agent->*pending)
            sent.push_back(announce(agent));
    }
    model_read_write_unlock(__func__, __LINE__);
    for (const auto &s : sent)
        network_raise(event, s.uuid, s.name, s.has_json ? s.json.c_str() : nullptr);
}


} // namespace

std::string network_agent_name(const ombagent_t *agent)
{
    // Agents without a definition, or with an unnamed one, all share the default name, so a replay
    // addressed to that name reaches each of them.
    return (agent && agent->definition && agent->definition->name) ? agent->definition->name
                                                                     : OMB_DEFAULT_AGENT_NAME;
}

// ---- records of remote agents ----------------------------------------------------------------

std::string network_remote_agent_name(const omb_remote_agent_t *remote)
{
    // An unnamed remote agent gives "" instead of the default name. network_handle_state relies on
    // this: it takes an empty name as the sign that no event is to be raised.
    return (remote && remote->definition && remote->definition->name) ? remote->definition->name
                                                                       : "";
}

// Has the signature of omb_remote_describe_fn, which is why the record arrives as void*. Both
// strings are overwritten in any case, with "" for whatever the record lacks.
void network_describe_remote_agent(void *item, std::string &name, std::string &json)
{
    auto *remote = static_cast<omb_remote_agent_t *>(item);
    name = network_remote_agent_name(remote);
    json = (remote->definition && remote->definition->json) ? remote->definition->json : "";
}

// Removes one remote agent from the table and frees it; model mutex held.
network_departure network_drop_remote_agent(omb_remote_agent_t *remote)
{
    // The uuid and name are copied before anything is freed, since the caller still needs them to
    // raise the exit event once the mutex is released.
    network_departure gone{remote->uuid, network_remote_agent_name(remote)};
    // The splitters are told while the record is still whole, because the hook receives the record
    // itself and may read its uuid.
    if (s_split_worker_forgetter)
        s_split_worker_forgetter(remote);
    // This takes out the table entry, and the next line frees the record. A free function attached
    // to this table's items would therefore free the record twice.
    zhash_delete(core_context->remote_agents, gone.first.c_str());
    network_free_remote_agent(&remote);
    return gone;
}

// Drops the agents hosted by `peer`, or every remote agent when `peer` is null, and returns their
// uuids and names so that the caller can raise the exits. The model mutex must be held, as
// network_drop_remote_agent requires.
std::vector<network_departure> network_drop_remote_agents_of(omb_zyre_peer_t *peer)
{
    // The records are gathered before any is dropped, because deleting entries while zhash_next
    // walks the same table would upset its cursor.
    std::vector<omb_remote_agent_t *> of_peer;
    zhash_t *table = core_context->remote_agents;
    for (void *r = zhash_first(table); r; r = zhash_next(table))
        if (!peer || static_cast<omb_remote_agent_t *>(r)->peer == peer)
            of_peer.push_back(static_cast<omb_remote_agent_t *>(r));
    std::vector<network_departure> gone;
    for (auto *remote : of_peer)
        gone.push_back(network_drop_remote_agent(remote));
    return gone;
}

// The propagation takes the model mutex itself, so the functions here release it before calling.
// `data` is passed on as a bare pointer: the caller keeps the text behind it alive until this
// returns.
void network_raise(omb_agent_event_t event, const std::string &uuid, const std::string &name,
             const void *data)
{
    agent_LOCKED_propagate_agent_event(event, uuid.c_str(), name.c_str(), data);
}


void network_free_remote_agent(omb_remote_agent_t **remote_p)
{
    // A null record is accepted and does nothing. Otherwise the caller's pointer is reset at the
    // end, so a second call with the same variable is harmless. The record must already be out of
    // the remote agents table, or the table would keep a dangling pointer.
    omb_remote_agent_t *remote = *remote_p;
    if (!remote)
        return;
    // A negative id means that no timer is set, and 0 counts as a real one. This is why new
    // records set the field to -1 explicitly.
    if (remote->timer_id >= 0 && core_context && core_context->loop)
        zloop_timer_end(core_context->loop, remote->timer_id);
    // The SUB socket belongs to the peer and outlives this agent, so each topic subscribed for it
    // is withdrawn here. This has to come before the list is destroyed, and the peer record must
    // still exist at this point.
    if (remote->peer && remote->peer->subscriber && remote->subscriptions)
        for (char *topic = (char *)zlist_first(remote->subscriptions); topic;
             topic = (char *)zlist_next(remote->subscriptions))
            zsock_set_unsubscribe(remote->peer->subscriber, topic);
    zlist_destroy(&remote->subscriptions);
    definition_free_definition(&remote->definition);
    mapping_free_mapping(&remote->mapping);
    s_free_string(&remote->uuid);
    free(remote);
    *remote_p = nullptr;
}

void network_set_subscription_updater(void (*update)(ombagent_t *, omb_remote_agent_t *))
{
    s_subscription_updater = update;
}
void network_set_split_worker_forgetter(void (*forget)(omb_remote_agent_t *))
{
    s_split_worker_forgetter = forget;
}
void network_update_subscriptions(ombagent_t *agent)
{
    // Without a publication layer there is no hook and nothing happens. The hook runs during the
    // walk over remote_agents, so it must not add or remove entries there.
    if (s_subscription_updater && agent && agent->uuid)
        for (void *r = zhash_first(core_context->remote_agents); r;
             r = zhash_next(core_context->remote_agents))
            s_subscription_updater(agent, static_cast<omb_remote_agent_t *>(r));
}


// ---- documents and states sent to peers ------------------------------------------------------

const char *network_definition_export(omb_definition_t *definition, const char *protocol)
{
    if (!definition)
        return nullptr;
    // A v2 peer and a v3 peer get the same definition export. A null or unlisted protocol falls
    // through to the current format at the end.
    if (protocol && (streq(protocol, "v2") || streq(protocol, "v3")))
        return definition->json_legacy_v3;
    if (protocol && streq(protocol, "v4"))
        return definition->json_legacy_v4;
    return definition->json;
}

const char *network_mapping_export(omb_mapping_t *mapping, const char *protocol)
{
    if (!mapping)
        return nullptr;
    // The older mapping format is for v2 alone. A v3 peer thus receives an older definition
    // document together with a mapping in the current format.
    if (protocol && streq(protocol, "v2"))
        return mapping->json_legacy;
    return mapping->json;
}

void network_send_state_bundle(ombagent_t *agent, const char *peer_id, const char *group)
{
    // Tested before the bundle is built, so that no messages are created when there is no node to
    // send them.
    if (!network_node() || !agent || !agent->uuid)
        return;
    std::vector<zmsg_t *> bundle;
    s_state_bundle(agent, bundle);
    // `peer_id` takes precedence: when it is given, `group` is not looked at and may be null.
    // Otherwise each message is shouted separately on the group.
    if (peer_id) {
        network_whisper_all(peer_id, bundle);
        return;
    }
    for (zmsg_t *msg : bundle)
        network_shout(group, msg);
}

// Whispers to a peer everything about our active agents, in one go; model mutex held.
void network_send_all_to_peer(omb_zyre_peer_t *peer)
{
    if (!network_node())
        return;
    // Messages for all agents are collected first and handed over in a single call. For each agent
    // the definition comes before the mapping and the states, an order the receiver needs: it
    // refuses a mapping for an agent it has no record of.
    std::vector<zmsg_t *> messages;
    for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        const char *def = network_definition_export(agent->definition, peer->protocol);
        std::string name = network_agent_name(agent);
        messages.push_back(
            network_message({"EXTERNAL_DEFINITION#", def ? def : "", agent->uuid, name.c_str()}));
        const char *map = network_mapping_export(agent->mapping, peer->protocol);
        // An agent without a mapping still sends this message with an empty document, which
        // network_handle_mapping reads as "no mapping" and not as an error.
        messages.push_back(network_message({"EXTERNAL_MAPPING#", map ? map : "", agent->uuid}));
        if (agent->uuid)
            s_state_bundle(agent, messages);
    }
    network_whisper_all(peer->peer_id, messages);
}

// Sends the definitions marked as changed to the joined peers, then their states, then hands over
// to network_mapping_timer by marking the mapping as changed too. The zloop signature is required
// by the timer; its arguments are not used.
int network_definition_timer(zloop_t *, int, void *)
{
    s_announce_pending(
        &ombagent_t::network_need_to_send_definition_update, OMB_AGENT_UPDATED_DEFINITION,
        [](ombagent_t *agent) {
            std::string name = network_agent_name(agent);
            s_each_joined_peer([&](omb_zyre_peer_t *peer) {
                const char *def = network_definition_export(agent->definition, peer->protocol);
                // A peer whose protocol has no export of this definition is skipped, while the
                // remaining peers are still served.
                if (!def)
                    return;
                zmsg_t *msg = network_message({"EXTERNAL_DEFINITION#", def, agent->uuid, name.c_str()});
                // The optional fourth frame tells the receiver that this agent was activated while
                // the network was running. network_handle_definition tests for its presence and
                // then raises OMB_AGENT_KNOWS_US as well.
                if (agent->network_activation_during_runtime)
                    zmsg_addstr(msg, "1");
                network_whisper(peer->peer_id, msg);
            });
            // Cleared after the loop over the peers, so that each of them got the extra frame.
            // Later definition updates of this agent go out without it.
            agent->network_activation_during_runtime = false;
            // States follow the definition because a peer ignores the state of an agent it has no
            // record of yet.
            network_send_state_bundle(agent, nullptr, OMB_PRIVATE_CHANNEL);
            agent->network_need_to_send_definition_update = false;
            // The mapping is sent again after each definition, even if it did not change. A peer
            // that has just created its record from the definition thus gets the mapping from the
            // next run of the mapping timer.
            agent->network_need_to_send_mapping_update = true;
            const char *json = agent->definition ? agent->definition->json : nullptr;
            return Announcement{agent->uuid, name, json ? json : "", json != nullptr};
        });
    // A zloop handler that returns -1 ends the loop, so 0 keeps the network thread running.
    return 0;
}

int network_mapping_timer(zloop_t *, int, void *)
{
    s_announce_pending(
        &ombagent_t::network_need_to_send_mapping_update, OMB_AGENT_UPDATED_MAPPING,
        [](ombagent_t *agent) {
            s_each_joined_peer([&](omb_zyre_peer_t *peer) {
                const char *map = network_mapping_export(agent->mapping, peer->protocol);
                if (map)
                    network_whisper(peer->peer_id, network_message({"EXTERNAL_MAPPING#", map, agent->uuid}));
            });
            // A changed mapping can need other outputs of remote agents, so this agent's
            // subscriptions are worked out again against each known one. This happens even when no
            // peer has joined the private channel.
            if (s_subscription_updater)
                for (void *r = zhash_first(core_context->remote_agents); r;
                     r = zhash_next(core_context->remote_agents))
                    s_subscription_updater(agent, static_cast<omb_remote_agent_t *>(r));
            agent->network_need_to_send_mapping_update = false;
            const char *json = agent->mapping ? agent->mapping->json : nullptr;
            return Announcement{agent->uuid, network_agent_name(agent), json ? json : "",
                                json != nullptr};
        });
    return 0;
}

// ---- received documents and states -----------------------------------------------------------

bool network_handle_state(network_frames &f, const ombzre::Event &ev)
{
    // The state is not stored in the remote record; it is checked, then passed to observers
    // through the event. False is returned for a missing or overlong frame and for one of our own
    // agents. An unknown agent or a sender that does not host it gives true, without an event.
    std::string state, uuid;
    if (!f.text(state, OMB_MAX_STATE_LENGTH + 1)) {
        NET_LOG(OMB_LOG_ERROR, "no valid state in %s message received from %s(%s): rejecting",
                "STATE", ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    if (!f.text(uuid)) {
        NET_LOG(OMB_LOG_ERROR, "no valid uuid in %s message received from %s(%s): rejecting",
                "STATE", ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    model_read_write_lock(__func__, __LINE__);
    if (s_is_local_agent(uuid)) {
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR,
                "peer %s(%s) sent a state for agent %s it does not host : rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str(), uuid.c_str());
        return false;
    }
    auto *remote =
        static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid.c_str()));
    // Only the peer hosting an agent speaks for it.
    std::string name =
        (remote && remote->peer && ev.peerUuid == remote->peer->peer_id) ? network_remote_agent_name(remote) : "";
    model_read_write_unlock(__func__, __LINE__);
    // The name is empty when the agent is unknown, when another peer hosts it, or when its
    // definition has no name. One test thus covers all the cases in which the state is dropped.
    if (!name.empty())
        network_raise(OMB_AGENT_UPDATED_STATE, uuid, name, state.c_str());
    return true;
}

// network_frames of the replay group: agent name, input name, value. False when a name frame is
// missing: the message then does not reach the channel observers.
bool network_handle_replay(network_frames &f, const ombzre::Event &ev)
{
    std::string agent_name, input;
    if (!f.text(agent_name, OMB_MAX_AGENT_NAME_LENGTH)) {
        NET_LOG(OMB_LOG_ERROR, "agent name is NULL for replay message from %s(%s): rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    if (!f.text(input, OMB_MAX_IO_NAME_LENGTH)) {
        NET_LOG(OMB_LOG_ERROR, "input is NULL for replay message from %s(%s): rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    // A missing value does not reject the message here. It is reported below in the log of each
    // agent concerned, which needs the targets to be found first.
    zframe_t *value = f.next();
    model_read_write_lock(__func__, __LINE__);
    // Names are not unique, so one replay can write to several agents. They are listed first
    // because the loop below releases the mutex, and a walk over the table cannot continue across
    // changes made by other code.
    std::vector<ombagent_t *> targets;
    for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents))
        if (network_agent_name(static_cast<ombagent_t *>(a)) == agent_name)
            targets.push_back(static_cast<ombagent_t *>(a));
    for (ombagent_t *agent : targets) {
        if (!value) {
            model_read_write_unlock(__func__, __LINE__);
            omb_LOG_ERROR(agent, "replay message for input %s is not correct and was ignored",
                          input.c_str());
            model_read_write_lock(__func__, __LINE__);
            continue;
        }
        NET_LOG(OMB_LOG_DEBUG, "replaying %s.%s", agent_name.c_str(), input.c_str());
        // An input that does not exist is refused by the write itself ("... not found for
        // writing"): the type it is written with does not matter then.
        omb_io_t *io = model_find_io_by_name(agent, input.c_str(), OMB_INPUT_T);
        omb_io_t *written;
        if (io && io->value_type == OMB_STRING_T) {
            // The frame need not end with a NUL, so its bytes are first copied with their exact
            // size, then cut at the first NUL. A frame holding a, b, NUL, c, d (5 bytes) becomes
            // "ab" and is written with size 3, terminator included.
            std::string text(reinterpret_cast<const char *>(zframe_data(value)), zframe_size(value));
            text = text.c_str();
            written = model_write(agent, input.c_str(), OMB_INPUT_T, OMB_STRING_T,
                                  (void *)text.c_str(), text.size() + 1);
        } else {
            // For other types the bytes are handed over as they came, labelled with the input's
            // own type, and model_write decides whether their size and value are acceptable.
            written = model_write(agent, input.c_str(), OMB_INPUT_T,
                                  io ? io->value_type : OMB_DATA_T, zframe_data(value),
                                  zframe_size(value));
        }
        if (written) {
            // The callback function takes the mutex itself and must be called without it. A
            // refused write returns null and so calls no observer.
            model_read_write_unlock(__func__, __LINE__);
            model_LOCKED_handle_io_callbacks(agent, written);
            model_read_write_lock(__func__, __LINE__);
        }
    }
    model_read_write_unlock(__func__, __LINE__);
    return true;
}

// network_frames after the title: uuid, agent name. Only the hosting peer may announce the exit.
bool network_handle_remote_agent_exit(network_frames &f, const ombzre::Event &ev)
{
    std::string uuid;
    // Unlike in the state and document handlers, each outcome here returns true, rejections
    // included; they differ in the log line and in whether an event is raised.
    if (!f.text(uuid)) {
        NET_LOG(OMB_LOG_ERROR, "exit message without UUID : rejecting");
        return true;
    }
    model_read_write_lock(__func__, __LINE__);
    auto *remote =
        static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid.c_str()));
    if (!remote) {
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR, "%s is not a known remote agent", uuid.c_str());
        return true;
    }
    // A record without a peer cannot be tied to the sender, so it is refused like a wrong host.
    if (!remote->peer || ev.peerUuid != remote->peer->peer_id) {
        // Copied before the unlock because the log line below is written when the record may
        // already be gone.
        std::string host = remote->peer ? remote->peer->peer_id : "";
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR,
                "peer %s(%s) announced the exit of agent %s hosted by peer %s : rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str(), uuid.c_str(), host.c_str());
        return true;
    }
    NET_LOG(OMB_LOG_DEBUG, "<-%s (%s) exited (agent)", network_remote_agent_name(remote).c_str(), uuid.c_str());
    // The record is removed first and the event raised afterwards, so an observer that looks the
    // agent up during OMB_AGENT_EXITED no longer finds it. The event uses the copies in `gone`.
    network_departure gone = network_drop_remote_agent(remote);
    model_read_write_unlock(__func__, __LINE__);
    network_raise(OMB_AGENT_EXITED, gone.first, gone.second, nullptr);
    return true;
}

// "REMOTE_PEER_KNOWS_AGENT": uuid of one of our agents.
bool network_handle_knows_agent(network_frames &f, const ombzre::Event &ev)
{
    std::string uuid;
    if (!f.text(uuid)) {
        NET_LOG(OMB_LOG_ERROR, "no valid uuid in %s message received from %s(%s): rejecting",
                "REMOTE_PEER_KNOWS_AGENT", ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    model_read_write_lock(__func__, __LINE__);
    // Looked up among the active agents, not the created ones: a notice about an agent that is no
    // longer active is ignored, and true is still returned.
    auto *agent = static_cast<ombagent_t *>(zhash_lookup(core_context->agents, uuid.c_str()));
    if (agent) {
        // Plain copies, because the mutex is released for each callback and the remote records may
        // be freed in the meantime.
        std::vector<network_departure> remotes; // uuid, name of the sender's agents
        for (void *r = zhash_first(core_context->remote_agents); r;
             r = zhash_next(core_context->remote_agents)) {
            auto *remote = static_cast<omb_remote_agent_t *>(r);
            if (remote->peer && ev.peerUuid == remote->peer->peer_id)
                remotes.emplace_back(remote->uuid, network_remote_agent_name(remote));
        }
        // Works on a copy of the list, so a callback may change the agent's observers. Each
        // observer is called once per agent of the sending peer: two observers and three remote
        // agents give six calls.
        auto observers = core_copy_observers(agent->agent_event_cb_list);
        for (const auto &o : observers) {
            for (const auto &r : remotes) {
                model_read_write_unlock(__func__, __LINE__);
                reinterpret_cast<ombagent_agent_events_fn *>(o.cb)(
                    agent, OMB_AGENT_KNOWS_US, r.first.c_str(), r.second.c_str(), nullptr, o.data);
                model_read_write_lock(__func__, __LINE__);
                // The callback may have deactivated or destroyed the agent, so it is looked up
                // again by uuid before `agent` is used for the next call.
                if (!zhash_lookup(core_context->agents, uuid.c_str()))
                    break;
            }
            // The break above leaves just the inner loop; this second test ends the outer one, so
            // that no further observer is called for an agent that is gone.
            if (!zhash_lookup(core_context->agents, uuid.c_str()))
                break;
        }
    }
    model_read_write_unlock(__func__, __LINE__);
    return true;
}

// "EXTERNAL_DEFINITION#": JSON, uuid, name, optional "1".
bool network_handle_definition(network_frames &f, const ombzre::Event &ev)
{
    const char *title = "EXTERNAL_DEFINITION#";
    std::string json, uuid, name;
    if (!f.text(json, kMaxDocumentFrame)) {
        NET_LOG(OMB_LOG_ERROR, "no valid definition in %s message received from %s(%s): rejecting",
                title, ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    if (!f.text(uuid)) {
        NET_LOG(OMB_LOG_ERROR, "no valid uuid in %s message received from %s(%s): rejecting",
                title, ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    if (!f.text(name, OMB_MAX_AGENT_NAME_LENGTH)) {
        NET_LOG(OMB_LOG_ERROR, "no valid agent name in %s message received from %s(%s): rejecting",
                title, ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    // The optional frame counts by its presence; its content is not read.
    bool knows_us = f.remaining() > 0;
    // Parsed before the mutex is taken, so a large document does not hold up the other threads.
    // Until the definition is stored in a record, each early return has to free it.
    omb_definition_t *definition = json.empty() ? nullptr : parser_load_definition(json.c_str());
    if (!definition) {
        NET_LOG(OMB_LOG_ERROR,
                "received definition from remote agent %s(%s) is empty or invalid : agent will not be registered",
                name.c_str(), uuid.c_str());
        return true;
    }
    if (!definition->name) {
        NET_LOG(OMB_LOG_ERROR,
                "received definition from remote agent %s(%s) does not contain a name : rejecting",
                name.c_str(), uuid.c_str());
        definition_free_definition(&definition);
        return true;
    }
    definition_update_json(definition);
    model_read_write_lock(__func__, __LINE__);
    auto *peer =
        static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    auto *remote =
        static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid.c_str()));
    // Three refusals in one: a sender that is not a known peer, an agent already recorded under
    // another peer, and an agent of this process. A uuid therefore stays with the peer that first
    // described it until its record is dropped.
    if (!peer || (remote && remote->peer != peer) || s_is_local_agent(uuid)) {
        // An agent is described only by the peer that hosts it; ours only by us.
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR,
                "peer %s(%s) sent a definition for agent %s(%s) it does not host : rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str(), name.c_str(), uuid.c_str());
        definition_free_definition(&definition);
        return false;
    }
    // Decides the rest of the function: a known agent gets an updated definition and one event,
    // while a new one is also acknowledged, greeted by our splits and announced as entered.
    const bool known = remote != nullptr;
    if (known) {
        NET_LOG(OMB_LOG_DEBUG,
                "Definition already exists for remote agent %s : new definition will overwrite the previous one...",
                uuid.c_str());
        std::string old_name = network_remote_agent_name(remote);
        if (old_name != name)
            NET_LOG(OMB_LOG_DEBUG, "Remote agent is changing name from %s to %s", old_name.c_str(),
                    name.c_str());
        // Just the definition is replaced. The mapping, the subscriptions and the peer of the
        // record stay as they are.
        definition_free_definition(&remote->definition);
        remote->definition = definition;
    } else {
        // calloc leaves the mapping null, which the other functions read as "none received yet".
        remote = static_cast<omb_remote_agent_t *>(calloc(1, sizeof(omb_remote_agent_t)));
        omb_ASSERT_ALLOC(remote);
        remote->uuid = s_strdup(uuid.c_str());
        remote->peer = peer;
        remote->context = core_context;
        remote->definition = definition;
        remote->subscriptions = zlist_new();
        // With autofree the list keeps its own copies of the topics and frees them when it is
        // destroyed.
        zlist_autofree(remote->subscriptions);
        // calloc would leave 0, which network_free_remote_agent takes for a running timer and
        // would try to end.
        remote->timer_id = -1;
        zhash_insert(core_context->remote_agents, remote->uuid, remote);
        NET_LOG(OMB_LOG_DEBUG, "registering agent %s(%s)", name.c_str(), uuid.c_str());
    }
    NET_LOG(OMB_LOG_DEBUG, "store definition for remote agent %s(%s)", name.c_str(), uuid.c_str());
    // Runs for known and new agents alike, once the definition is in place, since a new definition
    // may add or remove outputs that our agents map.
    if (s_subscription_updater)
        for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents))
            s_subscription_updater(static_cast<ombagent_t *>(a), remote);
    // Copied under the mutex: after the unlock another thread could replace the definition this
    // text belongs to.
    std::string stored_json = remote->definition->json ? remote->definition->json : "";
    if (known) {
        model_read_write_unlock(__func__, __LINE__);
        network_raise(OMB_AGENT_UPDATED_DEFINITION, uuid, name, stored_json.c_str());
        return true;
    }
    // Sent once, when the record is created, and not for updates. On the other side it arrives in
    // network_handle_knows_agent, with the uuid of that peer's own agent.
    network_whisper(ev.peerUuid.c_str(), network_message({"REMOTE_PEER_KNOWS_AGENT", uuid.c_str()}));
    // Split workers: our splits on this agent say hello to it.
    std::vector<std::vector<std::string>> hellos;
    // The greetings are gathered as strings under the mutex and sent after its release. One entry
    // is made per matching split element: an agent with two splits on this name sends two hellos.
    for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        if (!agent->mapping || !agent->mapping->split_elements)
            continue;
        zlist_t *splits = agent->mapping->split_elements;
        for (auto *e = static_cast<omb_split_element_t *>(zlist_first(splits)); e;
             e = static_cast<omb_split_element_t *>(zlist_next(splits)))
            if (e->to_agent && name == e->to_agent)
                hellos.push_back({agent->uuid, e->from_input, e->to_output});
    }
    model_read_write_unlock(__func__, __LINE__);
    for (const auto &h : hellos) {
        zmsg_t *msg = network_message({"WORKER_HELLO", h[0].c_str(), h[1].c_str(), h[2].c_str(), "3"});
        // The call may take the message over and set `msg` to null. Whatever is left, after a
        // failure or otherwise, is destroyed here so that it does not leak.
        if (omb_channel_whisper_zmsg(uuid.c_str(), &msg) != OMB_SUCCESS || msg)
            zmsg_destroy(&msg);
    }
    // Entered comes before knows-us, so observers hear of an agent before they are told that it
    // knows them.
    network_raise(OMB_AGENT_ENTERED, uuid, name, json.c_str());
    if (knows_us)
        network_raise(OMB_AGENT_KNOWS_US, uuid, name, nullptr);
    return true;
}

// "EXTERNAL_MAPPING#": JSON (may be empty), uuid.
bool network_handle_mapping(network_frames &f, const ombzre::Event &ev)
{
    const char *title = "EXTERNAL_MAPPING#";
    std::string json, uuid;
    if (!f.text(json, kMaxDocumentFrame)) {
        NET_LOG(OMB_LOG_ERROR, "no valid mapping in %s message received from %s(%s): rejecting",
                title, ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    if (!f.text(uuid)) {
        NET_LOG(OMB_LOG_ERROR, "uuid is NULL in %s message received from %s(%s): rejecting", title,
                ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    model_read_write_lock(__func__, __LINE__);
    auto *remote =
        static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid.c_str()));
    // Our own agents are tested separately from unknown ones so that the log names the real
    // reason; both cases are rejected.
    if (s_is_local_agent(uuid)) {
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR,
                "peer %s(%s) sent a mapping for agent %s it does not host : rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str(), uuid.c_str());
        return false;
    }
    // The mapping needs a record made by an earlier definition from the same peer. A mapping that
    // arrives before its definition is refused, not kept for later.
    if (!remote || !remote->peer || ev.peerUuid != remote->peer->peer_id) {
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR, "no known remote agent with uuid '%s': rejecting", uuid.c_str());
        return false;
    }
    std::string name = network_remote_agent_name(remote);
    if (json.empty()) {
        NET_LOG(OMB_LOG_DEBUG, "received mapping from agent %s(%s) is empty", name.c_str(),
                uuid.c_str());
        // Remembered before the mapping is freed, so that the event is raised when a mapping was
        // really removed. A second empty mapping in a row raises nothing.
        bool had = remote->mapping != nullptr;
        mapping_free_mapping(&remote->mapping);
        model_read_write_unlock(__func__, __LINE__);
        if (had)
            network_raise(OMB_AGENT_UPDATED_MAPPING, uuid, name, nullptr);
        return true;
    }
    // Released while the document is parsed, which can take long. From here on `remote` may be
    // stale and is not used until it has been looked up again.
    model_read_write_unlock(__func__, __LINE__);
    omb_mapping_t *mapping = parser_load_mapping(json.c_str());
    if (!mapping) {
        NET_LOG(OMB_LOG_ERROR, "received mapping for agent %s(%s) could not be parsed properly",
                name.c_str(), uuid.c_str());
        return true;
    }
    mapping_update_json(mapping);
    model_read_write_lock(__func__, __LINE__);
    // The agent may have left during the parsing. If so, the new mapping has no owner and is
    // freed, and no event is raised.
    remote =
        static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid.c_str()));
    if (!remote) {
        model_read_write_unlock(__func__, __LINE__);
        mapping_free_mapping(&mapping);
        return true;
    }
    if (remote->mapping)
        NET_LOG(OMB_LOG_DEBUG,
                "mapping already exists for agent %s(%s) : new mapping will overwrite the previous one...",
                name.c_str(), uuid.c_str());
    NET_LOG(OMB_LOG_DEBUG, "store mapping for agent %s(%s)", name.c_str(), uuid.c_str());
    // The old mapping is freed before the new one takes its place. When there was none the pointer
    // is null, as it also is in the empty-document case above.
    mapping_free_mapping(&remote->mapping);
    remote->mapping = mapping;
    model_read_write_unlock(__func__, __LINE__);
    network_raise(OMB_AGENT_UPDATED_MAPPING, uuid, name, json.c_str());
    return true;
}

// "RT_SET_TIME <microseconds>" in the title frame.
void network_handle_rt_set_time(const std::string &title)
{
    // The title must start with the prefix, which network_is_rt_set_time checks; otherwise this
    // would point past the text. For "RT_SET_TIME 1500000", `number` points at "1500000" and the
    // value becomes 1500000.
    const char *number = title.c_str() + strlen("RT_SET_TIME ");
    char *end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would otherwise reject a good number.
    errno = 0;
    long long value = strtoll(number, &end, 10);
    // `end == number` means that no digit was found, as in "RT_SET_TIME abc". ERANGE covers
    // numbers that do not fit in 64 bits.
    if (*number == '\0' || end == number || errno == ERANGE) {
        NET_LOG(OMB_LOG_ERROR, "timestamp missing in RT_SET_TIME command : rejecting");
        return;
    }
    omb_rt_set_time(value);
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test that
// does not scan the whole title. The space is part of the prefix: a bare "RT_SET_TIME" is not
// recognised.
bool network_is_rt_set_time(const std::string &title) { return title.rfind("RT_SET_TIME ", 0) == 0; }


// ---- freeze ----------------------------------------------------------------------------------

static void s_set_frozen(bool frozen)
{
    // Makes sure the context exists, since a program may freeze before it has created any agent.
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // Asking for the current state again sends nothing to peers and calls no observer.
    if (core_context->is_frozen == frozen) {
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    // Peers are told per agent, in the same form as in the state bundle. Without a network this is
    // skipped and the freeze stays local.
    if (core_network_started())
        for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents))
            network_shout(OMB_PRIVATE_CHANNEL,
                    network_message({"FROZEN", frozen ? "1" : "0", static_cast<ombagent_t *>(a)->uuid}));
    // Set before the observers run, so one that calls omb_is_frozen sees the new value.
    core_context->is_frozen = frozen;
    // The loop runs over a copy of the list, and the mutex is free during each callback, so an
    // observer may register others or call the library. One added meanwhile is first called at the
    // next change.
    for (const auto &o : core_copy_observers(core_context->freeze_callbacks)) {
        model_read_write_unlock(__func__, __LINE__);
        reinterpret_cast<omb_freeze_fn *>(o.cb)(frozen, o.data);
        model_read_write_lock(__func__, __LINE__);
    }
    model_read_write_unlock(__func__, __LINE__);
}

void omb_freeze(void) { s_set_frozen(true); }
void omb_unfreeze(void) { s_set_frozen(false); }

bool omb_is_frozen(void)
{
    core_init_agent();
    return core_context->is_frozen;
}

void omb_observe_freeze(omb_freeze_fn cb, void *my_data)
{
    // A null callback is a programming error and stops the process here, rather than failing later
    // when the freeze changes.
    omb_REQUIRE(cb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // The observer is told of later changes; it is not called now, even if the process is already
    // frozen.
    core_add_observer(core_context->freeze_callbacks, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}
