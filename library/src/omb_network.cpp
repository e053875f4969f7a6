// The network: start and stop, the network thread with its loop, the publication sockets, and
// the peer messages (peers, remote agents, definitions, mappings and states).
#include "omb_private.h"

#include "zre_node.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Guards the building and the teardown of the loop, the node and the sockets. Where both are
// needed, the model mutex comes first: s_network_setup runs under it, and the teardown and
// omb_is_started take it before this one. It is not recursive, so no function may lock it twice on
// one thread.
std::mutex s_network_mutex;
// Start calls and omb_stop run one at a time (the monitor's thread and the program may both stop
// and start). Taken before the model mutex; recursive because a start stops first. The network
// thread never takes it: a start or stop from there (a forced-stop callback) is refused.
std::recursive_mutex s_start_stop_mutex;
// Each thread has its own copy, set once by s_network_actor. A stop made on that thread would make
// zactor_destroy wait for the very thread that is calling it.
thread_local bool s_on_network_thread = false;

// Hooks of the publication layer and of the administrative commands.
zloop_reader_fn *s_publication_reader = nullptr;
// Receives the frames that follow HANDLE_PUBLICATION on the pipe and becomes the owner of the
// message: s_pipe_reader drops its pointer after the call.
void (*s_inproc_publication_handler)(zmsg_t *) = nullptr;
// Called with one of our agents and one remote agent whenever a definition or a mapping changes on
// either side. The calls in this code come from loops over the context's tables, so it must not
// add or remove entries there.
void (*s_subscription_updater)(ombagent_t *, omb_remote_agent_t *) = nullptr;
// Called just before a remote agent leaves the table, while its record, uuid and definition can
// still be read.
void (*s_split_worker_forgetter)(omb_remote_agent_t *) = nullptr;
// Gets the whispers whose title s_handle_event does not know itself. It runs with the model mutex
// held, and a return of 0 keeps the message from the channel observers.
network_whisper_fn *s_whisper_handler = nullptr;

// Longest text accepted in a frame naming something (uuids, names, paths, states).
constexpr size_t kMaxNameFrame = OMB_MAX_PATH_LENGTH + 1;
// Longest definition or mapping document accepted from a peer.
constexpr size_t kMaxDocumentFrame = 64 * 1024 * 1024;
// More frames than this in one peer message is not something a library peer sends.
constexpr size_t kMaxFrames = 1u << 20;

// The node this module created; the context field is trusted only while it holds that node.
ombzre::Node *s_live_node = nullptr;

// Returns null before a setup and after a teardown, so callers test the result. s_whisper and
// s_shout then simply drop their message, which lets code that announces changes run without
// asking first whether the network is up.
ombzre::Node *s_node()
{
    void *node = core_context ? core_context->node : nullptr;
    return node && node == s_live_node ? static_cast<ombzre::Node *>(node) : nullptr;
}

// Closes the log-stream socket and forgets it. Log lines on other threads read the field once,
// under the log mutex: once it is cleared and that mutex passed, none still uses the socket.
void s_close_logger(omb_core_context *ctx, const char *line)
{
    // The exchange hands the socket to a single caller and leaves null for the others. The order
    // matters: clear the field, wait for log lines already in progress, then destroy. Destroying
    // first could close the socket under a thread that has just read the pointer.
    zsock_t *logger = __atomic_exchange_n(&ctx->logger, (zsock_t *)nullptr, __ATOMIC_ACQ_REL);
    admin_wait_for_log_lines();
    zsock_destroy(&logger);
    NET_LOG(OMB_LOG_DEBUG, "%s", line);
}

// ---- frames ----------------------------------------------------------------------------------

// Sequential reader over the frames of a message; texts are checked against a maximum length.
struct Frames {
    // The pointers are borrowed: the message still owns its frames, so it must outlive this object
    // and must not lose frames while it is in use. Gathering them once lets a handler go back by
    // setting index, as the replay branch of s_handle_event does.
    std::vector<zframe_t *> items;
    size_t index = 0;
    explicit Frames(zmsg_t *msg)
    {
        if (msg)
            for (zframe_t *f = zmsg_first(msg); f; f = zmsg_next(msg))
                items.push_back(f);
    }
    size_t remaining() const { return items.size() - index; }
    // Past the end this returns null without moving on, so index never exceeds the number of items
    // and remaining() cannot wrap around below zero.
    zframe_t *next() { return index < items.size() ? items[index++] : nullptr; }
    // False when there is no next frame or it is longer than `max`; a text ends at a NUL.
    bool text(std::string &out, size_t max = kMaxNameFrame)
    {
        // The frame is consumed even when it is refused. A handler that gets false therefore gives
        // up on the message rather than reading on, as the next frame would be taken for the wrong
        // field.
        return network_frame_text(next(), out, max);
    }
};

// Builds one text frame per argument. A null becomes an empty frame rather than being skipped,
// because receivers read fields by position: without that, a missing definition would move the
// uuid into the document's place.
zmsg_t *s_msg(std::initializer_list<const char *> frames)
{
    zmsg_t *msg = zmsg_new();
    omb_ASSERT_ALLOC(msg);
    for (const char *f : frames)
        zmsg_addstr(msg, f ? f : "");
    return msg;
}

// Whisper and shout under the zyre mutex; the message is consumed.
void s_whisper(const char *peer_id, zmsg_t *msg)
{
    // The caller gives up the message in both cases. The node gets the address of the pointer, and
    // whatever it leaves there is destroyed below; zmsg_destroy does nothing on a null pointer, so
    // a message the node has taken is not freed twice.
    ombzre::Node *node = s_node();
    if (node) {
        s_lock_zyre_peer(__func__, __LINE__);
        node->whisper(peer_id, &msg);
        s_unlock_zyre_peer(__func__, __LINE__);
    }
    zmsg_destroy(&msg);
}

void s_shout(const char *group, zmsg_t *msg)
{
    ombzre::Node *node = s_node();
    if (node) {
        s_lock_zyre_peer(__func__, __LINE__);
        node->shout(group, &msg);
        s_unlock_zyre_peer(__func__, __LINE__);
    }
    zmsg_destroy(&msg);
}

// ---- records ---------------------------------------------------------------------------------

void s_free_peer(omb_zyre_peer_t **peer_p)
{
    // The peer must already be out of the zyre_peers table, and its remote agents must be gone
    // before it: network_free_remote_agent still reaches the peer's subscriber to drop its topics.
    omb_zyre_peer_t *peer = *peer_p;
    if (!peer)
        return;
    if (peer->subscriber) {
        // The loop must forget the socket before it is destroyed, or it would go on polling a
        // closed one. During the teardown the loop has already been destroyed, and its field is
        // null here.
        network_unwatch_socket(core_context ? core_context->loop : nullptr, peer->subscriber);
        zsock_destroy(&peer->subscriber);
    }
    s_free_string(&peer->peer_id);
    s_free_string(&peer->name);
    s_free_string(&peer->protocol);
    free(peer);
    *peer_p = nullptr;
}

// Gives an empty text when there is no record, definition or name. s_handle_state relies on this:
// an empty name means that no event is raised.
std::string s_remote_name(const omb_remote_agent_t *remote)
{
    return (remote && remote->definition && remote->definition->name) ? remote->definition->name
                                                                       : "";
}

void s_describe_remote(void *item, std::string &name, std::string &json)
{
    // Installed by s_prepare_start as the core's describer of remote agents. Missing parts come
    // out as empty texts, so the outputs are set in each case.
    auto *remote = static_cast<omb_remote_agent_t *>(item);
    name = s_remote_name(remote);
    json = (remote->definition && remote->definition->json) ? remote->definition->json : "";
}

using Departure = std::pair<std::string, std::string>; // uuid, name

// Removes one remote agent from the table and frees it; model mutex held.
Departure s_drop_remote_agent(omb_remote_agent_t *remote)
{
    // The uuid and the name are copied first because freeing the record releases both, and the
    // caller needs them to raise the exit event once the model mutex is released.
    Departure gone{remote->uuid, s_remote_name(remote)};
    if (s_split_worker_forgetter)
        s_split_worker_forgetter(remote);
    // Out of the table before being freed, so that no lookup can return a dead record. The key
    // comes from the copy, which outlives the record's own uuid.
    zhash_delete(core_context->remote_agents, gone.first.c_str());
    network_free_remote_agent(&remote);
    return gone;
}

std::vector<Departure> s_drop_remote_agents_of(omb_zyre_peer_t *peer)
{
    // Two passes: the records are gathered first and dropped afterwards, because deleting from a
    // zhash while walking it disturbs its cursor. A null peer selects the agents of all peers,
    // which is what the teardown uses.
    std::vector<omb_remote_agent_t *> of_peer;
    zhash_t *table = core_context->remote_agents;
    for (void *r = zhash_first(table); r; r = zhash_next(table))
        if (!peer || static_cast<omb_remote_agent_t *>(r)->peer == peer)
            of_peer.push_back(static_cast<omb_remote_agent_t *>(r));
    std::vector<Departure> gone;
    for (auto *remote : of_peer)
        gone.push_back(s_drop_remote_agent(remote));
    return gone;
}

// Call this with the model mutex released, as the handlers here do. The texts belong to the caller
// and are passed as plain pointers, so they are copies made before the unlock and not fields of a
// record that may change.
void s_raise(omb_agent_event_t event, const std::string &uuid, const std::string &name,
             const void *data)
{
    agent_LOCKED_propagate_agent_event(event, uuid.c_str(), name.c_str(), data);
}

// Whispers several messages to one peer in one go (they leave together); consumes them.
void s_whisper_all(const char *peer_id, std::vector<zmsg_t *> &messages)
{
    ombzre::Node *node = s_node();
    if (node && !messages.empty()) {
        // One hold of the zyre mutex covers the whole batch, so no whisper from another thread
        // lands in its middle. Messages the node has not taken are destroyed below, also when
        // there is no node, and the vector comes back empty.
        s_lock_zyre_peer(__func__, __LINE__);
        node->whisperAll(peer_id, messages.data(), messages.size());
        s_unlock_zyre_peer(__func__, __LINE__);
    }
    for (zmsg_t *&msg : messages)
        zmsg_destroy(&msg);
    messages.clear();
}

// ---- state bundle ----------------------------------------------------------------------------

// The messages telling an agent's state, appended to `out`; model mutex held.
void s_state_bundle(ombagent_t *agent, std::vector<zmsg_t *> &out)
{
    // The uuid ends each message so that the receiver can tell which agent it concerns. An agent
    // with two outputs, no state and no file paths yields seven messages: two for the outputs,
    // then MUTED, FROZEN, LOG_IN_STREAM, LOG_IN_FILE and LOG_FILE_PATH. A state and both paths
    // bring that to ten.
    const char *uuid = agent->uuid;
    omb_definition_t *def = agent->definition;
    if (def && def->outputs_names)
        for (char *name = (char *)zlist_first(def->outputs_names); name;
             name = (char *)zlist_next(def->outputs_names)) {
            auto *io = static_cast<omb_io_t *>(zhash_lookup(def->outputs_table, name));
            if (io)
                out.push_back(s_msg({io->muted ? "OUTPUT_MUTED" : "OUTPUT_UNMUTED", name, uuid}));
        }
    out.push_back(s_msg({"MUTED", agent->is_whole_agent_muted ? "1" : "0", uuid}));
    if (agent->state)
        out.push_back(s_msg({"STATE", agent->state, uuid}));
    if (agent->definition_path)
        out.push_back(s_msg({"DEFINITION_FILE_PATH", agent->definition_path, uuid}));
    if (agent->mapping_path)
        out.push_back(s_msg({"MAPPING_FILE_PATH", agent->mapping_path, uuid}));
    out.push_back(s_msg({"FROZEN", core_context->is_frozen ? "1" : "0", uuid}));
    out.push_back(s_msg({"LOG_IN_STREAM", core_context->log_in_stream ? "1" : "0", uuid}));
    out.push_back(s_msg({"LOG_IN_FILE", core_context->log_in_file ? "1" : "0", uuid}));
    // The path sits in a fixed array. Bounding the length by the array's size keeps the read
    // inside it even when the text fills it completely.
    std::string path(core_context->log_file_path,
                     strnlen(core_context->log_file_path, sizeof(core_context->log_file_path)));
    out.push_back(s_msg({"LOG_FILE_PATH", path.c_str(), uuid}));
}

// ---- peer messages ---------------------------------------------------------------------------

// The headers of an event in a table of its own (autofree: it stores copies).
zhash_t *s_headers_of(const ombzre::Event &ev)
{
    zhash_t *headers = zhash_new();
    omb_ASSERT_ALLOC(headers);
    // Must come before the first insert: from then on zhash_insert duplicates the text values, so
    // the table stays valid on its own and frees its copies when it is destroyed.
    zhash_autofree(headers);
    for (const auto &[k, v] : ev.headers)
        zhash_insert(headers, k.c_str(), (void *)v.c_str());
    return headers;
}

// Hands an event, as received, to the channel observers; what they get is built only when there
// are some (each gets its own copies).
void s_call_channel_observers(const ombzre::Event &ev)
{
    // The list is copied under the mutex and the callbacks run without it. A callback can thus
    // call functions that take the model mutex, and an observer added meanwhile does not disturb
    // this walk.
    model_read_write_lock(__func__, __LINE__);
    auto observers = core_copy_observers(core_context->zyre_callbacks);
    model_read_write_unlock(__func__, __LINE__);
    const char *event = ombzre::eventTypeName(ev.type);
    for (const auto &o : observers) {
        zhash_t *headers = s_headers_of(ev);
        // Events without a message, such as a peer entering, give the callback a null message.
        // Both the copy and the table are destroyed after the call, so a callback must neither
        // free them nor keep pointers to them.
        zmsg_t *copy = ev.message ? zmsg_dup(ev.message) : nullptr;
        reinterpret_cast<omb_channels_fn *>(o.cb)(event, ev.peerUuid.c_str(), ev.peerName.c_str(),
                                                  ev.peerAddress.c_str(), ev.group.c_str(),
                                                  headers, copy, o.data);
        zhash_destroy(&headers);
        zmsg_destroy(&copy);
    }
}

std::string s_address_host(const std::string &address)
{
    // "tcp://host:port" -> "host"
    std::string rest = address;
    size_t scheme = rest.find("://");
    if (scheme != std::string::npos)
        rest = rest.substr(scheme + 3);
    // The last colon is searched, so a host that itself holds colons stays whole. Without any
    // colon the remaining text is returned as it is.
    size_t colon = rest.rfind(':');
    return colon == std::string::npos ? rest : rest.substr(0, colon);
}

// At most this many publications are read from one peer per turn of the loop.
constexpr int kPublicationBatch = 64;

void s_handle_enter(const ombzre::Event &ev)
{
    NET_LOG(OMB_LOG_DEBUG, "->%s has entered the network with peer id %s and endpoint %s",
            ev.peerName.c_str(), ev.peerUuid.c_str(), ev.peerAddress.c_str());
    model_read_write_lock(__func__, __LINE__);
    auto *existing =
        static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    // A second entry for a known peer is only counted, and no event is raised. s_handle_exit takes
    // the count back: after enter, enter, exit the count is 1 and then 0 and the peer stays; the
    // next exit removes it.
    if (existing) {
        existing->reconnected++;
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    // The zeroed record means: no subscriber, no reconnection, private channel not joined. The
    // timers send nothing to the peer until s_handle_join sets that last flag.
    auto *peer = static_cast<omb_zyre_peer_t *>(calloc(1, sizeof(omb_zyre_peer_t)));
    omb_ASSERT_ALLOC(peer);
    peer->peer_id = s_strndup(ev.peerUuid.c_str(), 128);
    peer->name = s_strndup(ev.peerName.c_str(), OMB_MAX_AGENT_NAME_LENGTH);
    zhash_insert(core_context->zyre_peers, peer->peer_id, peer);
    if (!ev.headers.empty()) {
        NET_LOG(OMB_LOG_DEBUG, "Headers for peer %s (%s)", ev.peerName.c_str(), ev.peerUuid.c_str());
        for (const auto &[k, v] : ev.headers)
            NET_LOG(OMB_LOG_DEBUG, "\t%s -> %s", k.c_str(), v.c_str());
    }
    // Returns a pointer into the event's own map, or null when the header is absent. It is valid
    // as long as the event is, which covers this whole function.
    auto header = [&](const char *key) -> const std::string * {
        auto it = ev.headers.find(key);
        return it == ev.headers.end() ? nullptr : &it->second;
    };
    const std::string *public_key = header("X-PUBLICKEY");
    if (const std::string *protocol = header("protocol"))
        peer->protocol = s_strndup(protocol->c_str(), 16);
    const std::string *publisher = header("publisher");
    // A peer that announces no publisher port is still recorded and still raises its event; it
    // just gets no subscription.
    if (publisher) {
        std::string address = ev.peerAddress.substr(0, 127);
        size_t colon = address.rfind(':');
        // In a text such as "tcp:" the colon of the scheme is at index 3, so a last colon below 4
        // means that there is no port separator to replace.
        if (colon == std::string::npos || colon < 4) {
            NET_LOG(OMB_LOG_ERROR, "Could not extract port from address %s", address.c_str());
        } else {
            std::string host = s_address_host(address);
            bool same_host = core_context->ip_address && host == core_context->ip_address;
            bool same_process = false;
            if (same_host) {
                const std::string *pid = header("pid");
                const std::string *ns = header("pid_namespace");
                long their_ns = ns ? strtol(ns->c_str(), nullptr, 10) : 0;
                // Equal process ids mean the same process only within one pid namespace, so an
                // announced namespace other than 0 rules it out. A missing header counts as 0.
                same_process = pid && strtol(pid->c_str(), nullptr, 10) == core_context->process_id &&
                               their_ns == 0;
            }
            const std::string *inproc = header("inproc");
            const std::string *ipc = header("ipc");
            std::string endpoint;
            const char *kind = "tcp";
            // Chooses the shortest path both sides allow: in-process within one process, ipc
            // between processes of one machine, tcp otherwise. The ipc branch excludes our own
            // process, so a peer in this process without a usable inproc endpoint is reached by
            // tcp.
            if (same_process && inproc && core_context->network_allow_inproc) {
                endpoint = *inproc;
                kind = "inproc";
            } else if (same_host && !same_process && ipc && core_context->network_allow_ipc) {
                endpoint = *ipc;
                kind = "ipc";
            } else {
                endpoint = address.substr(0, colon + 1) + *publisher;
            }
            if (strcmp(kind, "tcp") != 0)
                NET_LOG(OMB_LOG_DEBUG, "Use address %s to subscribe to %s", endpoint.c_str(),
                        ev.peerName.c_str());
            zsock_t *sub = zsock_new(ZMQ_SUB);
            omb_ASSERT_ALLOC(sub);
            // The high-water mark and the keys are set before the connection because ZeroMQ
            // applies these options to the connections made after them.
            zsock_set_rcvhwm(sub, core_context->network_hwm_value);
            if (core_context->security_enabled && public_key && core_context->security_cert) {
                zcert_apply(core_context->security_cert, sub);
                zsock_set_curve_serverkey(sub, public_key->c_str());
            }
            if (zsock_connect(sub, "%s", endpoint.c_str()) != 0) {
                NET_LOG(OMB_LOG_ERROR, "could not connect to %s for %s", endpoint.c_str(),
                        ev.peerName.c_str());
                // The peer stays registered without a subscriber, and its agents can still send
                // definitions and mappings. Code that uses the subscriber therefore tests it for
                // null first.
                zsock_destroy(&sub);
            } else {
                peer->subscriber = sub;
                NET_LOG(OMB_LOG_DEBUG, "Subscription created for %s at %s (%s)", peer->name,
                        endpoint.c_str(), kind);
                if (core_context->loop)
                    network_watch_socket(core_context->loop, sub,
                                         s_publication_reader ? s_publication_reader
                                                              : [](zloop_t *, zsock_t *s, void *) {
                                                                    // Stands in when no publication reader is installed.
                                                                    // It must still receive and discard: an unread
                                                                    // message would keep the socket readable and make
                                                                    // the loop call this again at once.
                                                                    zmsg_t *m = zmsg_recv(s);
                                                                    zmsg_destroy(&m);
                                                                    return 0;
                                                                },
                                         peer, kPublicationBatch);
            }
        }
    }
    model_read_write_unlock(__func__, __LINE__);
    // The event is raised after the unlock, from a fresh table built out of the received event
    // rather than from the peer record. The table is destroyed right after, so an observer copies
    // what it wants to keep.
    zhash_t *headers = s_headers_of(ev);
    s_raise(OMB_PEER_ENTERED, ev.peerUuid, ev.peerName, headers);
    zhash_destroy(&headers);
}

// Whispers to a peer everything about our active agents, in one go; model mutex held.
void s_send_all_to_peer(omb_zyre_peer_t *peer)
{
    if (!s_node())
        return;
    std::vector<zmsg_t *> messages;
    for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        // The form depends on the protocol the peer announced when it entered;
        // network_definition_export and network_mapping_export make the choice. With no definition
        // the frame goes out empty, and a library peer then registers no agent.
        const char *def = network_definition_export(agent->definition, peer->protocol);
        std::string name = network_agent_name(agent);
        messages.push_back(
            s_msg({"EXTERNAL_DEFINITION#", def ? def : "", agent->uuid, name.c_str()}));
        // A missing mapping is sent as an empty document, which the receiver takes as having no
        // mapping (see s_handle_mapping). The definition goes first because a mapping for an
        // unknown agent is rejected there.
        const char *map = network_mapping_export(agent->mapping, peer->protocol);
        messages.push_back(s_msg({"EXTERNAL_MAPPING#", map ? map : "", agent->uuid}));
        if (agent->uuid)
            s_state_bundle(agent, messages);
    }
    s_whisper_all(peer->peer_id, messages);
}

void s_handle_join(const ombzre::Event &ev)
{
    NET_LOG(OMB_LOG_DEBUG, "+%s has joined %s", ev.peerName.c_str(), ev.group.c_str());
    // Joining the private channel is the sign that a peer speaks the library's protocol, so other
    // groups lead to no exchange.
    if (ev.group != OMB_PRIVATE_CHANNEL)
        return;
    model_read_write_lock(__func__, __LINE__);
    auto *peer =
        static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    if (peer) {
        // The full picture goes out and the flag is set under one hold of the mutex. From then on
        // the timers send the peer just the changes; setting the flag without this first sending
        // would leave the peer without the agents that never change.
        s_send_all_to_peer(peer);
        peer->has_joined_private_channel = true;
    }
    model_read_write_unlock(__func__, __LINE__);
}

void s_handle_exit(const ombzre::Event &ev)
{
    NET_LOG(OMB_LOG_DEBUG, "<-%s (%s) exited (peer)", ev.peerName.c_str(), ev.peerUuid.c_str());
    model_read_write_lock(__func__, __LINE__);
    auto *peer =
        static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    // Undoes one entry counted by s_handle_enter. The peer is still there through its newer
    // connection, so its agents and its subscription stay.
    if (peer && peer->reconnected > 0) {
        peer->reconnected--;
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    std::vector<Departure> gone;
    // The agents go before their peer, as freeing them uses its subscriber. Observers are told in
    // the same order: an exit for each agent, then the exit of the peer.
    if (peer)
        gone = s_drop_remote_agents_of(peer);
    model_read_write_unlock(__func__, __LINE__);
    for (const auto &g : gone)
        s_raise(OMB_AGENT_EXITED, g.first, g.second, nullptr);
    model_read_write_lock(__func__, __LINE__);
    // The mutex was released while the agent events were raised, so the pointer from the first
    // lookup may be stale. The peer is looked up again and freed only when it is still in the
    // table.
    peer = static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    if (peer) {
        zhash_delete(core_context->zyre_peers, ev.peerUuid.c_str());
        s_free_peer(&peer);
    }
    model_read_write_unlock(__func__, __LINE__);
    s_raise(OMB_PEER_EXITED, ev.peerUuid, ev.peerName, nullptr);
}

void s_handle_leader(const ombzre::Event &ev)
{
    ombzre::Node *node = s_node();
    bool us = node && node->uuid() == ev.peerUuid;
    if (us)
        NET_LOG(OMB_LOG_INFO, "\\o/ peer %s(%s) -that's us- is leader in '%s'", ev.peerName.c_str(),
                ev.peerUuid.c_str(), ev.group.c_str());
    else
        NET_LOG(OMB_LOG_INFO, "\\o/ peer %s(%s) is leader in '%s'", ev.peerName.c_str(),
                ev.peerUuid.c_str(), ev.group.c_str());
    model_read_write_lock(__func__, __LINE__);
    auto *voters = static_cast<zlist_t *>(zhash_lookup(core_context->elections, ev.group.c_str()));
    // The uuids are copied because the callbacks below run with the mutex released, and the
    // election's list may change during that time.
    std::vector<std::string> uuids;
    if (voters)
        for (char *u = (char *)zlist_first(voters); u; u = (char *)zlist_next(voters))
            uuids.emplace_back(u);
    for (const auto &uuid : uuids) {
        // The lookup is fresh for each uuid: an earlier callback may have removed the agent, which
        // is then skipped.
        auto *agent = static_cast<ombagent_t *>(zhash_lookup(core_context->agents, uuid.c_str()));
        if (!agent)
            continue;
        std::string name = network_agent_name(agent);
        if (us)
            NET_LOG(OMB_LOG_INFO, "\\o/ agent %s(%s) is leader in '%s'", name.c_str(), uuid.c_str(),
                    ev.group.c_str());
        else
            NET_LOG(OMB_LOG_INFO, "\\o/ agent %s(%s) is NOT leader in '%s'", name.c_str(),
                    uuid.c_str(), ev.group.c_str());
        for (const auto &o : core_copy_observers(agent->agent_event_cb_list)) {
            // Released so that the callback can use the library, then taken again before the
            // tables are touched. The lookup that follows ends the calls for this agent if a
            // callback has removed it, as the next observer would be handed a dead pointer.
            model_read_write_unlock(__func__, __LINE__);
            reinterpret_cast<ombagent_agent_events_fn *>(o.cb)(
                agent, us ? OMB_AGENT_WON_ELECTION : OMB_AGENT_LOST_ELECTION, uuid.c_str(),
                name.c_str(), ev.group.c_str(), o.data);
            model_read_write_lock(__func__, __LINE__);
            if (!zhash_lookup(core_context->agents, uuid.c_str()))
                break;
        }
    }
    model_read_write_unlock(__func__, __LINE__);
}

// Frames after the title of "STATE": state, uuid. Returns false when rejected.
bool s_handle_state(Frames &f, const ombzre::Event &ev)
{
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
    auto *remote =
        static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid.c_str()));
    // Only the peer hosting an agent speaks for it.
    std::string name =
        (remote && remote->peer && ev.peerUuid == remote->peer->peer_id) ? s_remote_name(remote) : "";
    model_read_write_unlock(__func__, __LINE__);
    // A state for an unknown agent, or one sent by a peer that does not host it, raises no event.
    // The function still returns true, so channel observers see the message; false is kept for
    // malformed frames.
    if (!name.empty())
        s_raise(OMB_AGENT_UPDATED_STATE, uuid, name, state.c_str());
    return true;
}

// Frames of the replay group: agent name, input name, value.
void s_handle_replay(Frames &f, const ombzre::Event &ev)
{
    std::string agent_name, input;
    if (!f.text(agent_name, OMB_MAX_AGENT_NAME_LENGTH)) {
        NET_LOG(OMB_LOG_ERROR, "agent name is NULL for replay message from %s(%s): rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str());
        return;
    }
    if (!f.text(input, OMB_MAX_IO_NAME_LENGTH)) {
        NET_LOG(OMB_LOG_ERROR, "input is NULL for replay message from %s(%s): rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str());
        return;
    }
    // May be null when the sender left out the third frame. That is reported below for each agent
    // bearing the name, since the log line belongs to an agent.
    zframe_t *value = f.next();
    model_read_write_lock(__func__, __LINE__);
    // Several of our agents may share a name, and each one gets the value. They are gathered first
    // because the table's cursor cannot be relied on once the mutex is released in the loop below.
    std::vector<ombagent_t *> targets;
    for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents))
        if (network_agent_name(static_cast<ombagent_t *>(a)) == agent_name)
            targets.push_back(static_cast<ombagent_t *>(a));
    for (ombagent_t *agent : targets) {
        if (!value) {
            // The mutex is released around the agent's log call and taken again before the loop
            // goes on; each turn of the loop must begin with it held.
            model_read_write_unlock(__func__, __LINE__);
            omb_LOG_ERROR(agent, "replay message for input %s is not correct and was ignored",
                          input.c_str());
            model_read_write_lock(__func__, __LINE__);
            continue;
        }
        omb_io_t *io = model_find_io_by_name(agent, input.c_str(), OMB_INPUT_T);
        if (!io)
            continue;
        NET_LOG(OMB_LOG_DEBUG, "replaying %s.%s", agent_name.c_str(), input.c_str());
        omb_io_t *written;
        if (io->value_type == OMB_STRING_T) {
            // The frame need not end with a NUL, so it is copied with its length and then cut at
            // the first NUL. The size passed includes the terminator: a frame of 3 bytes "abc" is
            // written as 4 bytes.
            std::string text(reinterpret_cast<const char *>(zframe_data(value)), zframe_size(value));
            text = text.c_str();
            written = model_write(agent, input.c_str(), OMB_INPUT_T, OMB_STRING_T,
                                  (void *)text.c_str(), text.size() + 1);
        } else {
            // Other types are handed over as raw bytes together with the frame's length;
            // model_write receives both and its result decides whether callbacks run.
            written = model_write(agent, input.c_str(), OMB_INPUT_T, io->value_type,
                                  zframe_data(value), zframe_size(value));
        }
        if (written) {
            // Input callbacks are user code and run with the mutex released. They are called only
            // when model_write returned the input it wrote.
            model_read_write_unlock(__func__, __LINE__);
            model_LOCKED_handle_io_callbacks(agent, written);
            model_read_write_lock(__func__, __LINE__);
        }
    }
    model_read_write_unlock(__func__, __LINE__);
}

// Frames after the title: uuid, agent name. Only the hosting peer may announce the exit.
bool s_handle_remote_agent_exit(Frames &f, const ombzre::Event &ev)
{
    std::string uuid;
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
    if (!remote->peer || ev.peerUuid != remote->peer->peer_id) {
        // Copied before the unlock: afterwards the peer record may go, and the log line would read
        // freed memory.
        std::string host = remote->peer ? remote->peer->peer_id : "";
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR,
                "peer %s(%s) announced the exit of agent %s hosted by peer %s : rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str(), uuid.c_str(), host.c_str());
        return true;
    }
    NET_LOG(OMB_LOG_DEBUG, "<-%s (%s) exited (agent)", s_remote_name(remote).c_str(), uuid.c_str());
    // The record is freed here under the mutex. The returned copies feed the event, which is
    // raised once the mutex is released.
    Departure gone = s_drop_remote_agent(remote);
    model_read_write_unlock(__func__, __LINE__);
    s_raise(OMB_AGENT_EXITED, gone.first, gone.second, nullptr);
    return true;
}

// "REMOTE_PEER_KNOWS_AGENT": uuid of one of our agents.
bool s_handle_knows_agent(Frames &f, const ombzre::Event &ev)
{
    std::string uuid;
    if (!f.text(uuid)) {
        NET_LOG(OMB_LOG_ERROR, "no valid uuid in %s message received from %s(%s): rejecting",
                "REMOTE_PEER_KNOWS_AGENT", ev.peerName.c_str(), ev.peerUuid.c_str());
        return false;
    }
    model_read_write_lock(__func__, __LINE__);
    auto *agent = static_cast<ombagent_t *>(zhash_lookup(core_context->agents, uuid.c_str()));
    if (agent) {
        // The message names one of our agents, but the event is about the sender's. Uuids and
        // names are copied since the callbacks run unlocked. With two observers and three agents
        // at the sender, six calls are made.
        std::vector<Departure> remotes; // uuid, name of the sender's agents
        for (void *r = zhash_first(core_context->remote_agents); r;
             r = zhash_next(core_context->remote_agents)) {
            auto *remote = static_cast<omb_remote_agent_t *>(r);
            if (remote->peer && ev.peerUuid == remote->peer->peer_id)
                remotes.emplace_back(remote->uuid, s_remote_name(remote));
        }
        auto observers = core_copy_observers(agent->agent_event_cb_list);
        for (const auto &o : observers) {
            for (const auto &r : remotes) {
                model_read_write_unlock(__func__, __LINE__);
                reinterpret_cast<ombagent_agent_events_fn *>(o.cb)(
                    agent, OMB_AGENT_KNOWS_US, r.first.c_str(), r.second.c_str(), nullptr, o.data);
                model_read_write_lock(__func__, __LINE__);
                // A callback may remove our own agent. This test leaves the inner loop, and the
                // same test after it leaves the outer one, so no further call gets the dead
                // pointer.
                if (!zhash_lookup(core_context->agents, uuid.c_str()))
                    break;
            }
            if (!zhash_lookup(core_context->agents, uuid.c_str()))
                break;
        }
    }
    model_read_write_unlock(__func__, __LINE__);
    return true;
}

// "EXTERNAL_DEFINITION#": JSON, uuid, name, optional "1".
bool s_handle_definition(Frames &f, const ombzre::Event &ev)
{
    const char *title = "EXTERNAL_DEFINITION#";
    std::string json, uuid, name;
    // The frames are read in their fixed order before anything is looked up. A missing or overlong
    // one returns false, which also keeps the message from the channel observers.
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
    // The frame after the name is present when the sender activated the agent while its network
    // was already running (see s_definition_timer). Its presence alone counts, not its content.
    bool knows_us = f.remaining() > 0;
    // Parsing needs no table, so a large document does not hold up other threads on the model
    // mutex. Until the record takes it over below, this function owns the definition and frees it
    // on each way out.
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
    // Only the current form is kept for a remote agent: the older forms are what our own agents
    // send to peers of older versions.
    s_free_string(&definition->json);
    // The stored text is exported again from the parsed structure, so it agrees with what was
    // understood and not with the sender's exact wording.
    definition->json = parser_export_definition(definition);
    model_read_write_lock(__func__, __LINE__);
    auto *peer =
        static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    auto *remote =
        static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid.c_str()));
    // Refuses a peer that never entered, and one that speaks for an agent registered under another
    // peer. A uuid seen for the first time passes and is bound to its sender.
    if (!peer || (remote && remote->peer != peer)) {
        // An agent is described only by the peer that hosts it.
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR,
                "peer %s(%s) sent a definition for agent %s(%s) it does not host : rejecting",
                ev.peerName.c_str(), ev.peerUuid.c_str(), name.c_str(), uuid.c_str());
        definition_free_definition(&definition);
        return false;
    }
    const bool known = remote != nullptr;
    if (known) {
        NET_LOG(OMB_LOG_DEBUG,
                "Definition already exists for remote agent %s : new definition will overwrite the previous one...",
                uuid.c_str());
        std::string old_name = s_remote_name(remote);
        if (old_name != name)
            NET_LOG(OMB_LOG_DEBUG, "Remote agent is changing name from %s to %s", old_name.c_str(),
                    name.c_str());
        // The old definition is freed and the new one takes its place in the same record, so the
        // uuid, the subscriptions and the mapping of the agent are kept.
        definition_free_definition(&remote->definition);
        remote->definition = definition;
    } else {
        remote = static_cast<omb_remote_agent_t *>(calloc(1, sizeof(omb_remote_agent_t)));
        omb_ASSERT_ALLOC(remote);
        remote->uuid = s_strdup(uuid.c_str());
        remote->peer = peer;
        remote->context = core_context;
        remote->definition = definition;
        // With autofree the list keeps its own copies of the topics. network_free_remote_agent
        // walks it to unsubscribe each one from the peer's socket.
        remote->subscriptions = zlist_new();
        zlist_autofree(remote->subscriptions);
        // Minus one means that there is no timer. The 0 left by calloc would pass the test for a
        // valid id in network_free_remote_agent, which would then end a timer that is not this
        // agent's.
        remote->timer_id = -1;
        zhash_insert(core_context->remote_agents, remote->uuid, remote);
        NET_LOG(OMB_LOG_DEBUG, "registering agent %s(%s)", name.c_str(), uuid.c_str());
    }
    NET_LOG(OMB_LOG_DEBUG, "store definition for remote agent %s(%s)", name.c_str(), uuid.c_str());
    // Done for new and for changed definitions alike: the outputs of the remote agent decide what
    // our mappings can subscribe to. It follows the insertion, so the agent is already in the
    // table.
    if (s_subscription_updater)
        for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents))
            s_subscription_updater(static_cast<ombagent_t *>(a), remote);
    // A copy for the update event: once the mutex is released, the definition and its text may be
    // replaced.
    std::string stored_json = remote->definition->json ? remote->definition->json : "";
    // An update ends here. The greeting, the hellos to split workers and the entry event belong to
    // the first definition of an agent.
    if (known) {
        model_read_write_unlock(__func__, __LINE__);
        s_raise(OMB_AGENT_UPDATED_DEFINITION, uuid, name, stored_json.c_str());
        return true;
    }
    // Tells the sender that its agent is now known. On its side s_handle_knows_agent turns this
    // into OMB_AGENT_KNOWS_US for the observers of that agent.
    s_whisper(ev.peerUuid.c_str(), s_msg({"REMOTE_PEER_KNOWS_AGENT", uuid.c_str()}));
    // Split workers: our splits on this agent say hello to it.
    std::vector<std::vector<std::string>> hellos;
    // The hellos are gathered under the mutex, as the agents and their splits may change, and are
    // sent after it is released. Splits name their target by agent name, so the match is on the
    // name and not on the uuid.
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
        zmsg_t *msg = s_msg({"WORKER_HELLO", h[0].c_str(), h[1].c_str(), h[2].c_str(), "3"});
        // The message is destroyed here when the call fails or leaves the pointer set; a message
        // that was taken is not touched again.
        if (omb_channel_whisper_zmsg(uuid.c_str(), &msg) != OMB_SUCCESS || msg)
            zmsg_destroy(&msg);
    }
    // The entry comes before OMB_AGENT_KNOWS_US, so an observer does not hear that an unannounced
    // agent knows us.
    s_raise(OMB_AGENT_ENTERED, uuid, name, json.c_str());
    if (knows_us)
        s_raise(OMB_AGENT_KNOWS_US, uuid, name, nullptr);
    return true;
}

// "EXTERNAL_MAPPING#": JSON (may be empty), uuid.
bool s_handle_mapping(Frames &f, const ombzre::Event &ev)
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
    // A mapping does not create an agent: the definition must have come first, from the same peer.
    // The false return keeps the message from the channel observers.
    if (!remote || !remote->peer || ev.peerUuid != remote->peer->peer_id) {
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR, "no known remote agent with uuid '%s': rejecting", uuid.c_str());
        return false;
    }
    std::string name = s_remote_name(remote);
    if (json.empty()) {
        NET_LOG(OMB_LOG_DEBUG, "received mapping from agent %s(%s) is empty", name.c_str(),
                uuid.c_str());
        // An empty mapping clears the stored one, and an event follows only if there was one. An
        // agent without a mapping sends an empty document when a peer joins, which would otherwise
        // be reported as a change.
        bool had = remote->mapping != nullptr;
        mapping_free_mapping(&remote->mapping);
        model_read_write_unlock(__func__, __LINE__);
        if (had)
            s_raise(OMB_AGENT_UPDATED_MAPPING, uuid, name, nullptr);
        return true;
    }
    model_read_write_unlock(__func__, __LINE__);
    // Parsed with the mutex released, since the document may be long. The price is the second
    // lookup below: the agent may have left in the meantime, and the mapping then has no owner and
    // is freed here.
    omb_mapping_t *mapping = parser_load_mapping(json.c_str());
    if (!mapping) {
        NET_LOG(OMB_LOG_ERROR, "received mapping for agent %s(%s) could not be parsed properly",
                name.c_str(), uuid.c_str());
        return true;
    }
    mapping_update_json(mapping);
    model_read_write_lock(__func__, __LINE__);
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
    // The record takes the new mapping over after the old one is freed, both under one hold of the
    // mutex, so readers see one or the other and not a freed pointer.
    mapping_free_mapping(&remote->mapping);
    remote->mapping = mapping;
    model_read_write_unlock(__func__, __LINE__);
    s_raise(OMB_AGENT_UPDATED_MAPPING, uuid, name, json.c_str());
    return true;
}

// "RT_SET_TIME <microseconds>" in the title frame.
void s_handle_rt_set_time(const std::string &title)
{
    // The caller has checked the prefix with s_is_rt_set_time, so the offset stays inside the
    // text. "RT_SET_TIME 1500" leaves "1500".
    const char *number = title.c_str() + strlen("RT_SET_TIME ");
    char *end = nullptr;
    // strtoll reports an out-of-range value through errno but does not reset it on success, so an
    // old error would look like a new one.
    errno = 0;
    long long value = strtoll(number, &end, 10);
    if (*number == '\0' || end == number || errno == ERANGE) {
        NET_LOG(OMB_LOG_ERROR, "timestamp missing in RT_SET_TIME command : rejecting");
        return;
    }
    omb_rt_set_time(value);
}

// Searching backwards from position 0 can only match at the very start, which makes this a prefix
// test. The trailing space is part of the prefix, so the bare word is not taken for the command.
bool s_is_rt_set_time(const std::string &title) { return title.rfind("RT_SET_TIME ", 0) == 0; }

// "PING" / "PONG": 8-byte index, payload; the answers go back to the sender.
void s_handle_ping_pong(const std::string &title, Frames &f, const ombzre::Event &ev)
{
    zframe_t *index_frame = f.next();
    zframe_t *payload = f.next();
    // The index must be exactly 8 bytes for the copy below. A payload frame may be empty but has
    // to be there, since it is sent back.
    if (!index_frame || zframe_size(index_frame) != sizeof(uint64_t) || !payload) {
        NET_LOG(OMB_LOG_ERROR, "malformed %s message received from %s(%s): rejecting",
                title.c_str(), ev.peerName.c_str(), ev.peerUuid.c_str());
        return;
    }
    uint64_t index;
    // Copied rather than read through a cast pointer, because the data of a frame need not be
    // aligned for a 64-bit integer.
    memcpy(&index, zframe_data(index_frame), sizeof(index));
    // Builds a new message with the same payload, so the size stays constant over the whole
    // measure. The index is passed by value and sent as its raw bytes.
    auto answer = [&](const char *what, uint64_t i) {
        zmsg_t *msg = zmsg_new();
        omb_ASSERT_ALLOC(msg);
        zmsg_addstr(msg, what);
        zmsg_addmem(msg, &i, sizeof(i));
        zmsg_addmem(msg, zframe_data(payload), zframe_size(payload));
        s_whisper(ev.peerUuid.c_str(), msg);
    };
    // The answering side keeps no state: a PING is returned with its own index. The counters below
    // belong to the side that started the measure.
    if (title == "PING") {
        answer("PONG", index);
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    // One message is under way at a time, so a PONG must carry the index expected next. With the
    // counter at 4, PONG 4 sets it to 5 and sends PING 5; any other index ends the exchange, as no
    // further PING follows.
    if ((int64_t)index != ctx->performance_msg_counter) {
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR, "pong message lost at index %zu from %s", (size_t)index,
                ev.peerUuid.c_str());
        return;
    }
    // The last answer stops the clock. The figures are copied to locals before the unlock, so that
    // logging does not hold the mutex.
    if ((int64_t)index == ctx->performance_msg_count_target) {
        struct timeval tv;
        gettimeofday(&tv, nullptr);
        ctx->performance_stop = (int64_t)tv.tv_sec * 1000000 + tv.tv_usec;
        double elapsed = (double)(ctx->performance_stop - ctx->performance_start);
        size_t count = (size_t)ctx->performance_msg_count_target;
        size_t size = (size_t)ctx->performance_msg_size;
        ctx->performance_msg_count_target = 0;
        model_read_write_unlock(__func__, __LINE__);
        // The wall clock may give the same microsecond twice or be set back during the measure.
        // One microsecond keeps the divisions below valid.
        if (elapsed <= 0)
            elapsed = 1;
        // Elapsed time is in microseconds. 1000 roundtrips in 500000 give a latency of 500 µs and
        // 2000 msg/s; with messages of 1024 bytes that is 1024 * 2000 / 1048576, about 1.953 MB/s.
        size_t per_second = (size_t)((double)count / elapsed * 1000000);
        NET_LOG(OMB_LOG_INFO, "message size: %zu bytes", size);
        NET_LOG(OMB_LOG_INFO, "roundtrip count: %zu", count);
        NET_LOG(OMB_LOG_INFO, "average latency: %.3f µs", elapsed / (double)(count ? count : 1));
        NET_LOG(OMB_LOG_INFO, "average roundtrip throughput: %zu msg/s", per_second);
        NET_LOG(OMB_LOG_INFO, "average roundtrip throughput: %.3f MB/s",
                (double)size * (double)per_second / 1048576.0);
        return;
    }
    ctx->performance_msg_counter = (int64_t)index + 1;
    model_read_write_unlock(__func__, __LINE__);
    // Sent after the unlock with the next index, which the updated counter already expects. The
    // order matters: the answer is compared with that counter.
    answer("PING", index + 1);
}

// Returns -1 to end the loop (a forced stop), else 0.
int s_handle_event(ombzre::Event &ev)
{
    // Handlers clear this for a message they reject. Observers are called at the very end, so they
    // see the model as it is after the event.
    bool to_observers = true; // the handlers only read the event: observers get it as received
    int result = 0;
    switch (ev.type) {
    case ombzre::EventType::Enter:
        s_handle_enter(ev);
        break;
    case ombzre::EventType::Join:
        s_handle_join(ev);
        break;
    case ombzre::EventType::Leave:
        NET_LOG(OMB_LOG_DEBUG, "-%s has left %s", ev.peerName.c_str(), ev.group.c_str());
        break;
    case ombzre::EventType::Exit:
        s_handle_exit(ev);
        break;
    case ombzre::EventType::Leader:
        s_handle_leader(ev);
        break;
    case ombzre::EventType::Shout:
    case ombzre::EventType::Whisper: {
        zmsg_t *msg = ev.message;
        if (!msg)
            return 0;
        // Checked before Frames gathers the pointers, so an excessive message costs neither the
        // vector nor a walk over its frames. It reaches no handler and no observer.
        if (zmsg_size(msg) > kMaxFrames) {
            NET_LOG(OMB_LOG_ERROR, "message with %zu frames received from %s(%s): rejecting",
                    zmsg_size(msg), ev.peerName.c_str(), ev.peerUuid.c_str());
            return 0;
        }
        Frames f(msg);
        std::string title;
        bool has_title = f.text(title);
        if (ev.type == ombzre::EventType::Shout) {
            model_read_write_lock(__func__, __LINE__);
            bool replay = core_context->replay_channel && ev.group == core_context->replay_channel;
            model_read_write_unlock(__func__, __LINE__);
            if (replay) {
                // Replay messages have no title: their first frame is already the agent name,
                // which the title read above has consumed. Going back to 0 lets s_handle_replay
                // read name, input and value in order.
                f.index = 0;
                s_handle_replay(f, ev);
            } else if (ev.group == OMB_PRIVATE_CHANNEL) {
                if (!has_title)
                    NET_LOG(OMB_LOG_ERROR,
                            "whisper message to private channel is missing title : rejecting");
                else if (title == "REMOTE_AGENT_EXIT")
                    s_handle_remote_agent_exit(f, ev);
                else if (s_is_rt_set_time(title))
                    s_handle_rt_set_time(title);
                else if (title == "STATE")
                    s_handle_state(f, ev);
            }
            break;
        }
        if (!has_title) {
            NET_LOG(OMB_LOG_ERROR, "no header in message received from %s(%s): rejecting",
                    ev.peerName.c_str(), ev.peerUuid.c_str());
            to_observers = false;
            break;
        }
        if (title == "EXTERNAL_DEFINITION#")
            to_observers = s_handle_definition(f, ev);
        else if (title == "EXTERNAL_MAPPING#")
            to_observers = s_handle_mapping(f, ev);
        else if (title == "REMOTE_PEER_KNOWS_AGENT")
            to_observers = s_handle_knows_agent(f, ev);
        else if (title == "STATE")
            to_observers = s_handle_state(f, ev);
        else if (s_is_rt_set_time(title))
            s_handle_rt_set_time(title);
        else if (title == "STOP_PEER") {
            // The flag tells the teardown that the stop came from outside, so that it calls the
            // forced-stop observers. The -1 then ends the loop through s_node_reader.
            model_read_write_lock(__func__, __LINE__);
            core_context->external_stop = true;
            model_read_write_unlock(__func__, __LINE__);
            NET_LOG(OMB_LOG_DEBUG, "received STOP_PEER command from %s (%s)", ev.peerName.c_str(),
                    ev.peerUuid.c_str());
            to_observers = false;
            result = -1;
        } else if (title == "PING" || title == "PONG")
            s_handle_ping_pong(title, f, ev);
        else if (s_whisper_handler) {
            // The remaining frames are copied into a new message because the event keeps its own
            // for the observers. The title is passed apart, so the handler finds its first
            // argument in the first frame.
            zmsg_t *rest = zmsg_new();
            omb_ASSERT_ALLOC(rest);
            for (zframe_t *fr = f.next(); fr; fr = f.next())
                zmsg_addmem(rest, zframe_data(fr), zframe_size(fr));
            model_read_write_lock(__func__, __LINE__);
            int handled =
                s_whisper_handler(title.c_str(), rest, ev.peerUuid.c_str(), ev.peerName.c_str());
            model_read_write_unlock(__func__, __LINE__);
            // The handler does not get the address of the pointer, so the message is still owned
            // and freed here.
            zmsg_destroy(&rest);
            to_observers = handled != 0;
        }
        break;
    }
    default:
        break;
    }
    if (to_observers)
        s_call_channel_observers(ev);
    return result;
}

// Events come in bursts (a peer's definitions, mappings and states one after the other): the
// ones already waiting are handled here, up to a bound, rather than one per turn of the loop,
// which polls every socket of the loop at each turn.
constexpr int kEventBatch = 64;

int s_node_reader(zloop_t *, zsock_t *socket, void *)
{
    for (int i = 0; i < kEventBatch; ++i) {
        // The loop calls this because the socket is readable, so the first read expects an event.
        // The later ones use tryReceive, and the first empty result ends the batch.
        std::optional<ombzre::Event> ev =
            i == 0 ? ombzre::Event::receive(socket) : ombzre::Event::tryReceive(socket);
        if (!ev)
            return 0;
        if (ev->type == ombzre::EventType::Stop)
            continue;
        // A non-zero result leaves at once: events still waiting after a STOP_PEER are not
        // handled, since the loop is about to end.
        int result = s_handle_event(*ev);
        if (result != 0)
            return result;
    }
    return 0;
}

// ---- timers ----------------------------------------------------------------------------------

struct Announcement {
    // Copies taken under the mutex for use after it. has_json tells a missing document, passed to
    // observers as null, from an empty one.
    std::string uuid, name, json;
    bool has_json;
};

// Calls `f` on each peer that has joined the private channel; model mutex held.
template <typename F> void s_each_joined_peer(F f)
{
    // `f` runs in the middle of a walk over the table, so it must not add or remove peers.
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
    // Two phases: the messages go out under the mutex, then the events are raised from the copies
    // without it. `announce` must clear the flag, or the same agent would be announced again at
    // the next tick.
    std::vector<Announcement> sent;
    model_read_write_lock(__func__, __LINE__);
    for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        if (agent->*pending)
            sent.push_back(announce(agent));
    }
    model_read_write_unlock(__func__, __LINE__);
    for (const auto &s : sent)
        s_raise(event, s.uuid, s.name, s.has_json ? s.json.c_str() : nullptr);
}

int s_definition_timer(zloop_t *, int, void *)
{
    s_announce_pending(
        &ombagent_t::network_need_to_send_definition_update, OMB_AGENT_UPDATED_DEFINITION,
        [](ombagent_t *agent) {
            std::string name = network_agent_name(agent);
            // The document is chosen per peer, as peers of different protocols may be connected at
            // once. A null means that there is no such form for this agent, and the peer is
            // skipped.
            s_each_joined_peer([&](omb_zyre_peer_t *peer) {
                const char *def = network_definition_export(agent->definition, peer->protocol);
                if (!def)
                    return;
                zmsg_t *msg = s_msg({"EXTERNAL_DEFINITION#", def, agent->uuid, name.c_str()});
                // The optional last frame, which s_handle_definition reads as "this agent already
                // knows us". Every joined peer gets it, so the flag behind it is cleared after the
                // walk.
                if (agent->network_activation_during_runtime)
                    zmsg_addstr(msg, "1");
                s_whisper(peer->peer_id, msg);
            });
            agent->network_activation_during_runtime = false;
            // The states follow the definition because receivers look the agent up by uuid: a
            // STATE for an agent not registered yet raises no event there.
            network_send_state_bundle(agent, nullptr, OMB_PRIVATE_CHANNEL);
            agent->network_need_to_send_definition_update = false;
            // Asks for the mapping to be sent again after a new definition. s_mapping_timer does
            // it on its own tick, when the definition has already gone out.
            agent->network_need_to_send_mapping_update = true;
            const char *json = agent->definition ? agent->definition->json : nullptr;
            return Announcement{agent->uuid, name, json ? json : "", json != nullptr};
        });
    return 0;
}

int s_mapping_timer(zloop_t *, int, void *)
{
    s_announce_pending(
        &ombagent_t::network_need_to_send_mapping_update, OMB_AGENT_UPDATED_MAPPING,
        [](ombagent_t *agent) {
            s_each_joined_peer([&](omb_zyre_peer_t *peer) {
                const char *map = network_mapping_export(agent->mapping, peer->protocol);
                if (map)
                    s_whisper(peer->peer_id, s_msg({"EXTERNAL_MAPPING#", map, agent->uuid}));
            });
            // A new mapping changes which outputs our agent listens to, so its subscriptions are
            // worked out again against each known remote agent.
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

// ---- the pipe --------------------------------------------------------------------------------

int s_pipe_reader(zloop_t *, zsock_t *pipe, void *)
{
    // An interrupted read gives null, and 0 keeps the loop going; s_pipe_reader ends it only on an
    // explicit command.
    zmsg_t *msg = zmsg_recv(pipe);
    if (!msg)
        return 0;
    char *command = zmsg_popstr(msg);
    if (!command) {
        NET_LOG(OMB_LOG_ERROR, "command is NULL for parent message: rejecting");
        zmsg_destroy(&msg);
        return 0;
    }
    int result = 0;
    // "$TERM" is what zactor_destroy sends, so omb_stop ends the loop through this line. STOP_LOOP
    // does the same for code that writes to the pipe itself.
    if (streq(command, "STOP_LOOP") || streq(command, "$TERM"))
        result = -1;
    else if (streq(command, "HANDLE_PUBLICATION") && s_inproc_publication_handler) {
        s_inproc_publication_handler(msg);
        // The handler now owns the message. Clearing the pointer makes the zmsg_destroy below
        // harmless; without a handler the message is freed there.
        msg = nullptr;
    }
    zstr_free(&command);
    zmsg_destroy(&msg);
    return result;
}

// ---- the network thread ----------------------------------------------------------------------

void s_network_actor(zsock_t *pipe, void *args)
{
    auto *ctx = static_cast<omb_core_context *>(args);
    s_on_network_thread = true;
    // s_network_setup has released this mutex before creating the thread. The caller still holds
    // the model mutex and waits for the signal below, so this part must not take the model mutex:
    // both threads would wait for each other.
    s_network_mutex.lock();
    ctx->internal_pipe = pipe;
    // The authenticator runs before the node starts, so it is there for the first handshakes.
    // zsock_wait holds the thread until the folder of certificates has been accepted as its
    // configuration.
    if (ctx->security_enabled && !ctx->security_auth && ctx->security_public_certificates_directory) {
        ctx->security_auth = zactor_new(zauth, nullptr);
        if (ctx->security_auth) {
            zstr_sendx(ctx->security_auth, "CURVE", ctx->security_public_certificates_directory,
                       nullptr);
            zsock_wait(ctx->security_auth);
        }
    }
    // Peers that join get a full copy from s_send_all_to_peer. Changes still pending from before
    // the start would just be sent a second time. The table is read under the model mutex the
    // starting thread holds.
    for (void *a = zhash_first(ctx->agents); a; a = zhash_next(ctx->agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        agent->network_need_to_send_definition_update = false;
        agent->network_need_to_send_mapping_update = false;
        agent->network_activation_during_runtime = false;
    }
    auto *node = s_node();
    if (!node || !node->start()) {
        NET_LOG(OMB_LOG_ERROR, "could not start zyre node : Ruvidevi will interrupt immediately.");
        // The loop field stays null on this path. omb_stop recognises the state by it and frees
        // the node and the sockets of the setup, which the teardown below never reaches.
        ctx->internal_pipe = nullptr;
        s_network_mutex.unlock();
        return;
    }
    ctx->loop = zloop_new();
    omb_ASSERT_ALLOC(ctx->loop);
    zloop_reader(ctx->loop, pipe, s_pipe_reader, nullptr);
    // By default zloop drops a reader whose socket reports an error. Tolerant readers stay
    // registered, so the thread keeps listening to its stop command and to its node.
    zloop_reader_set_tolerant(ctx->loop, pipe);
    zloop_reader(ctx->loop, node->socket(), s_node_reader, nullptr);
    zloop_reader_set_tolerant(ctx->loop, node->socket());
    // Repeats every 1000 ms without end (0 means no limit). Changes made in quick succession to
    // one agent are thus announced together at the next tick.
    zloop_timer(ctx->loop, 1000, 0, s_definition_timer, nullptr);
    zloop_timer(ctx->loop, 1000, 0, s_mapping_timer, nullptr);
    network_user_timers_attach(ctx->loop); // user timers
    // Releases zactor_new in s_network_setup. The loop exists and is fully set up by now, so a
    // start that has returned normally is seen by omb_is_started.
    zsock_signal(pipe, 0);
    s_network_mutex.unlock();
    NET_LOG(OMB_LOG_DEBUG, "loop starting");
    zloop_start(ctx->loop);

    // Teardown: model mutex first, then the network mutex (the order everywhere).
    NET_LOG(OMB_LOG_DEBUG, "loop stopping...");
    model_read_write_lock(__func__, __LINE__);
    s_network_mutex.lock();
    // Destroyed first and set to null: sockets freed below are then no longer polled, and
    // omb_is_started answers false.
    zloop_destroy(&ctx->loop);
    network_user_timers_detach(); // user timers
    ctx->internal_pipe = nullptr;
    NET_LOG(OMB_LOG_DEBUG, "cleaning network stack...");
    s_lock_zyre_peer(__func__, __LINE__);
    // Both pointers are cleared under the zyre mutex, so a whisper in progress ends first and
    // later callers of s_node get null. Only then is the node stopped and deleted.
    ctx->node = nullptr;
    s_live_node = nullptr;
    s_unlock_zyre_peer(__func__, __LINE__);
    node->stop();
    delete node;
    zsock_destroy(&ctx->publisher);
    zsock_destroy(&ctx->ipc_publisher);
    NET_LOG(OMB_LOG_DEBUG, "cleaning internall communication stack...");
    // The file of the ipc socket lies in the folder under the node's uuid; removing it keeps old
    // names from piling up there.
    if (ctx->network_ipc_full_path)
        unlink(ctx->network_ipc_full_path);
    zsock_destroy(&ctx->inproc_publisher);
    s_close_logger(ctx, "cleaning network structures...");
    // Before the peers, whose subscribers are used to drop the topics of these agents.
    std::vector<Departure> gone = s_drop_remote_agents_of(nullptr);
    (void)gone; // agents of a stopped network leave without events
    // Takes the first peer again at each turn instead of walking on, because the deletion moves
    // the table's cursor.
    while (zhash_size(ctx->zyre_peers) > 0) {
        auto *peer = static_cast<omb_zyre_peer_t *>(zhash_first(ctx->zyre_peers));
        zhash_delete(ctx->zyre_peers, peer->peer_id);
        s_free_peer(&peer);
    }
    // User timers lived in the loop just destroyed; their records go with it.
    for (void *t = zlist_first(ctx->timers); t; t = zlist_next(ctx->timers))
        free(t);
    // The records were freed just above, and the list only forgets the pointers. Leaving them in
    // place would hand freed records to the next start.
    zlist_purge(ctx->timers);
    s_free_string(&ctx->replay_channel);
    s_free_string(&ctx->network_ipc_full_path);
    s_free_string(&ctx->network_ipc_endpoint);
    zactor_destroy(&ctx->security_auth);
    NET_LOG(OMB_LOG_DEBUG, "loop stopped");
    // Copied under the mutex for the calls further down. An ordinary stop leaves external_stop
    // false, and the list stays empty.
    auto forced = ctx->external_stop ? core_copy_observers(ctx->forced_stop_callbacks)
                                     : std::vector<omb_observer_t>();
    bool actor_alive = ctx->network_actor != nullptr;
    model_read_write_unlock(__func__, __LINE__);
    // Goes to the end that omb_pipe_to_ruvidevi hands out, so a program listening there learns
    // that the loop ended, also when a peer caused it.
    if (actor_alive)
        zstr_send(pipe, "LOOP_STOPPED");
    // Forced-stop callbacks run while the network mutex is held.
    for (const auto &o : forced)
        reinterpret_cast<omb_forced_stop_fn *>(o.cb)(o.data);
    s_network_mutex.unlock();
}

// ---- setup -----------------------------------------------------------------------------------

bool s_interface_for(const char *device, const char *address, std::string &found_device,
                     std::string &found_address)
{
    // Finds the missing half of a device and address pair. The first IPv4 entry that matches wins,
    // so a device with several addresses gives the one the system lists first. Callers pass one of
    // the two inputs and null for the other.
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
    // One byte more than readlink may fill, as it writes no terminator: the NUL set at path[n]
    // fits even for the longest result. The pid serves the log lines only; the link is that of the
    // running process.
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
        // Keys, server role and send limit are set before the bind, since they apply to
        // connections accepted afterwards. zsock_bind returns the port for tcp and 0 for other
        // transports, hence the test for 0 or more.
        zcert_apply(core_context->security_cert, socket);
        zsock_set_curve_server(socket, 1);
    }
    zsock_set_sndhwm(socket, core_context->network_hwm_value);
    return zsock_bind(socket, "%s", endpoint) >= 0;
}

// Binds on a port the program fixed. The socket of the previous start may still hold it: sockets
// close in the background after the network stops, so a start right after a stop tries again
// for up to a second while the port is in use.
bool s_bind_pub_fixed(zsock_t *socket, const char *endpoint)
{
    for (int attempt = 0;; ++attempt) {
        if (s_bind_pub(socket, endpoint))
            return true;
        // errno is read right after the failed bind, before another call can change it. Errors
        // other than a busy port fail at once. Attempts 0 to 50 make 51 binds with 50 pauses of 20
        // ms, one second in all, during which the caller keeps the model mutex.
        if (errno != EADDRINUSE || attempt == 50)
            return false;
        zclock_sleep(20);
    }
}

// Binds on a free port of the dynamic range (49152-65535), scanning from a random port: when
// many agents start together, scans that all begin at the start of the range cost one failed
// bind per port the others already took.
bool s_bind_pub_dynamic(zsock_t *socket, const char *ip_address)
{
    // Static, so that one sequence serves all calls of the process and is seeded once. The mutex
    // guards the generator, whose state changes at each draw.
    static std::mutex mutex;
    static std::minstd_rand generator(std::random_device{}());
    unsigned first;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // The remainder lies between 0 and 16383, so the port lies between 49152 and 65535. A
        // remainder of 848 gives 50000.
        first = 49152 + generator() % 16384;
    }
    // The czmq form ":*[50000-]" takes the first free port from 50000 to the end of the dynamic
    // range. If that part is full, the second bind below tries the whole range.
    std::string from = std::string("tcp://") + ip_address + ":*[" + std::to_string(first) + "-]";
    return s_bind_pub(socket, from.c_str()) ||
           s_bind_pub(socket, (std::string("tcp://") + ip_address + ":*").c_str());
}

void s_destroy_setup(omb_core_context *ctx)
{
    // Undoes a setup whose loop never ran, for `fail` in s_network_setup and for omb_stop. Unlike
    // the teardown it does not call stop() on the node. Fields not reached by the setup are still
    // null, which these calls accept.
    auto *node = s_node();
    s_lock_zyre_peer(__func__, __LINE__);
    ctx->node = nullptr;
    s_live_node = nullptr;
    s_unlock_zyre_peer(__func__, __LINE__);
    delete node;
    zsock_destroy(&ctx->publisher);
    zsock_destroy(&ctx->ipc_publisher);
    if (ctx->network_ipc_full_path)
        unlink(ctx->network_ipc_full_path);
    zsock_destroy(&ctx->inproc_publisher);
    s_close_logger(ctx, "network setup abandoned");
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
    publication_install_network_hooks(); // publication, subscriptions, remote service calls
    s_network_mutex.lock();
    // Reset for each run; otherwise a stop asked for by a peer earlier would make the next
    // ordinary stop call the forced-stop observers.
    ctx->external_stop = false;
    std::string node_name = network_agent_name(core_agent);
    auto *node = new ombzre::Node(node_name);
    // The discovery layer's warnings and errors join our log; its chatter does not.
    node->setLogger([](ombzre::LogLevel level, const std::string &line) {
        if (level == ombzre::LogLevel::Error || level == ombzre::LogLevel::Warning)
            admin_log_named(OMB_DEFAULT_AGENT_NAME,
                            level == ombzre::LogLevel::Error ? OMB_LOG_ERROR : OMB_LOG_WARN,
                            "zyre", "%s", line.c_str());
    });
    s_lock_zyre_peer(__func__, __LINE__);
    // Both pointers are set together, as s_node accepts the context's field only when they agree.
    // From here on the node belongs to this module and is deleted by s_destroy_setup or by the
    // teardown.
    ctx->node = node;
    s_live_node = node;
    s_unlock_zyre_peer(__func__, __LINE__);
    // Call it with the network mutex held, which it releases, and without the zyre mutex, which
    // s_destroy_setup takes. That is why the failure of setInterface below unlocks the latter
    // first.
    auto fail = [&]() {
        s_destroy_setup(ctx);
        s_network_mutex.unlock();
        return OMB_FAILURE;
    };
    if (ctx->security_enabled) {
        // Security needs both our certificate and the folder of public ones. A start that lacks
        // either is refused instead of going on unencrypted.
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
        // security: say loudly that any key is accepted
        if (streq(ctx->security_public_certificates_directory, "*"))
            NET_LOG(OMB_LOG_WARN, "security is enabled with '*' : traffic is encrypted but peers "
                                  "with any certificate are accepted");
    }
    s_lock_zyre_peer(__func__, __LINE__);
    // The endpoint chooses the way of discovery: set, the node meets peers through brokers; null,
    // it uses beacons on one interface. omb_start_with_brokers sets it and s_start clears it.
    if (ctx->agent_endpoint) {
        for (void *v = zhash_first(ctx->brokers); v; v = zhash_next(ctx->brokers)) {
            const char *broker = zhash_cursor(ctx->brokers);
            const char *cert_path = static_cast<const char *>(v);
            if (ctx->security_enabled) {
                // With security on, a broker is usable only with its public certificate. One that
                // lacks it is left out with a warning, and the start goes on with the others.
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
        if (ctx->our_broker_endpoint)
            node->gossipBind(ctx->our_broker_endpoint);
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
    // Shortens the waits before a quiet peer is checked when the agent timeout is short. A timeout
    // of 6000 gives 3000 for both; one of 30000 gives 15000 and leaves the node's own values; one
    // of 1 would give 0, so 1 is used.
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
    // An agent named "cam" listens on "cam-OMB-REPLAY". s_handle_event compares the group of each
    // shout with this text to recognise a replay.
    ctx->replay_channel = zsys_sprintf("%s-OMB-REPLAY", node_name.c_str());
    omb_ASSERT_ALLOC(ctx->replay_channel);
    node->join(ctx->replay_channel);
    for (void *a = zhash_first(ctx->agents); a; a = zhash_next(ctx->agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        if (agent->omb_channel)
            node->join(agent->omb_channel);
    }
    int version = omb_version();
    // The version is one number with two digits for each of the lower parts: 40312 gives 4, then
    // 312 / 100 = 3, then 12, announced as "v4.3.12".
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
    if (!(ctx->network_publishing_port ? s_bind_pub_fixed(ctx->publisher, endpoint.c_str())
                                       : s_bind_pub_dynamic(ctx->publisher, ctx->ip_address))) {
        NET_LOG(OMB_LOG_ERROR, "zsock_new_pub(%s): %s", endpoint.c_str(), strerror(errno));
        return fail();
    }
    // Only the port is announced. Peers join it to the address they know the node by (see
    // s_handle_enter).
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
        // In-process names need to be unique within the process only, which the uuid gives for
        // several nodes as well.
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
    // Kept in a local until it is bound, because other threads may log at any moment and would use
    // the field as soon as it is set. A failed bind therefore destroys it here: s_destroy_setup
    // looks only at the field.
    zsock_t *logger = zsock_new(ZMQ_PUB);
    omb_ASSERT_ALLOC(logger);
    if (!(ctx->network_log_stream_port ? s_bind_pub_fixed(logger, log_endpoint.c_str())
                                       : s_bind_pub_dynamic(logger, ctx->ip_address))) {
        NET_LOG(OMB_LOG_ERROR, "could not open log stream socket at %s: %s", log_endpoint.c_str(),
                strerror(errno));
        zsock_destroy(&logger);
        return fail();
    }
    // The release order pairs with the atomic reads of the field: a thread that sees the pointer
    // also sees the socket completely set up.
    __atomic_store_n(&ctx->logger, logger, __ATOMIC_RELEASE);
    // Kept for s_handle_enter, which compares it with the pid header of a peer to find out whether
    // both run in one process.
    ctx->process_id = (int)getpid();
    std::string command_line;
    if (ctx->command_line)
        command_line = ctx->command_line;
    else
        command_line = s_executable_path(ctx->process_id, true);
    char hostname[1024] = "";
    // The last byte is left out of the size, as gethostname may not terminate a name it has to
    // cut.
    gethostname(hostname, sizeof(hostname) - 1);

    s_lock_zyre_peer(__func__, __LINE__);
    // These headers depend on the sockets bound above and must be set before s_network_actor
    // starts the node. Optional transports are announced only when they are open, and peers choose
    // their way to subscribe from what they find.
    node->setHeader("publisher", headers_publisher);
    if (!ipc_endpoint.empty())
        node->setHeader("ipc", ipc_endpoint);
    if (!inproc_endpoint.empty())
        node->setHeader("inproc", inproc_endpoint);
    node->setHeader("logger", s_port_of(zsock_endpoint(ctx->logger)));
    node->setHeader("pid", std::to_string(ctx->process_id));
    // Headers go to each peer, so values of options that look like passwords or keys are masked
    // first.
    node->setHeader("commandline", network_mask_command_line(command_line.c_str()));
    node->setHeader("hostname", hostname);
    s_unlock_zyre_peer(__func__, __LINE__);
    // Must precede zactor_new, which waits for the new thread's signal: that thread locks this
    // mutex first, and holding it here would block both for good.
    s_network_mutex.unlock();

    ctx->network_actor = zactor_new(s_network_actor, ctx);
    omb_ASSERT_ALLOC(ctx->network_actor);
    if (ctx->unbounded_pipe) {
        // 0 means no limit for a ZeroMQ high-water mark, so messages exchanged over the pipe are
        // queued and not blocked. It is set on the program's end of the pipe.
        zsock_set_sndhwm(zactor_sock(ctx->network_actor), 0);
        zsock_set_rcvhwm(zactor_sock(ctx->network_actor), 0);
    }
    return OMB_SUCCESS;
}

} // namespace

std::string network_agent_name(const ombagent_t *agent)
{
    return (agent && agent->definition && agent->definition->name) ? agent->definition->name
                                                                     : OMB_DEFAULT_AGENT_NAME;
}

bool network_frame_text(zframe_t *frame, std::string &out, size_t max)
{
    // The limit applies to the whole frame, before the cut at a NUL. A missing frame fails, but an
    // empty one succeeds with an empty text. The 5 bytes "ab", NUL, "cd" give "ab".
    if (!frame || zframe_size(frame) > max)
        return false;
    out.assign(reinterpret_cast<const char *>(zframe_data(frame)), zframe_size(frame));
    size_t nul = out.find('\0');
    if (nul != std::string::npos)
        out.resize(nul);
    return true;
}

// ---- internal interface ----------------------------------------------------------------------

ombzre::Node *network_node(void) { return s_node(); }
int network_handle_event(ombzre::Event &event) { return s_handle_event(event); }
void network_lock(void) { s_network_mutex.lock(); }
void network_unlock(void) { s_network_mutex.unlock(); }

// The reader is taken when a peer's subscription is created, so it has to be installed before the
// network starts: peers already connected keep the one they got.
void network_set_publication_reader(zloop_reader_fn *reader) { s_publication_reader = reader; }
void network_set_inproc_publication_handler(void (*handler)(zmsg_t *msg))
{
    s_inproc_publication_handler = handler;
}
void network_set_subscription_updater(void (*update)(ombagent_t *, omb_remote_agent_t *))
{
    s_subscription_updater = update;
}
void network_set_split_worker_forgetter(void (*forget)(omb_remote_agent_t *))
{
    s_split_worker_forgetter = forget;
}
void network_set_whisper_handler(network_whisper_fn *handler) { s_whisper_handler = handler; }
void network_update_subscriptions(ombagent_t *agent)
{
    // Walks the table without taking a lock itself, so the caller holds the model mutex. Without
    // an installed updater it does nothing.
    if (s_subscription_updater && agent && agent->uuid)
        for (void *r = zhash_first(core_context->remote_agents); r;
             r = zhash_next(core_context->remote_agents))
            s_subscription_updater(agent, static_cast<omb_remote_agent_t *>(r));
}

const char *network_definition_export(omb_definition_t *definition, const char *protocol)
{
    if (!definition)
        return nullptr;
    // "v2" and "v3" share one older form and "v4" has its own; any other protocol, and a peer that
    // announced none, gets the current document. The pointer belongs to the definition, and the
    // chosen form may be null.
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
    // Mappings have a single older form, used for "v2". The rules for the result are those of
    // network_definition_export.
    if (protocol && streq(protocol, "v2"))
        return mapping->json_legacy;
    return mapping->json;
}

void network_send_state_bundle(ombagent_t *agent, const char *peer_id, const char *group)
{
    if (!s_node() || !agent || !agent->uuid)
        return;
    std::vector<zmsg_t *> bundle;
    s_state_bundle(agent, bundle);
    // With a peer id the bundle is whispered in one go and `group` is not used; otherwise each
    // message is shouted to the group. Both ways consume the messages. The caller holds the model
    // mutex, as building the bundle reads the agent.
    if (peer_id) {
        s_whisper_all(peer_id, bundle);
        return;
    }
    for (zmsg_t *msg : bundle)
        s_shout(group, msg);
}

void network_free_remote_agent(omb_remote_agent_t **remote_p)
{
    omb_remote_agent_t *remote = *remote_p;
    if (!remote)
        return;
    // After the loop is gone its timers went with it, so there is nothing to end.
    if (remote->timer_id >= 0 && core_context && core_context->loop)
        zloop_timer_end(core_context->loop, remote->timer_id);
    // The socket belongs to the peer and goes on serving its other agents, so the topics of this
    // one are taken off it. The peer must still be alive here.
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

std::string network_mask_command_line(const char *line)
{
    if (!line)
        return "";
    static const char *const secret_words[] = {"password", "passwd", "pwd",   "secret",
                                               "token",    "key",    "credential"};
    // An option is a word that begins with a dash and holds one of the words above anywhere, in
    // any case: "--API-Key" matches "key". A plain word or one made of dashes alone does not.
    auto is_secret_option = [](std::string option) {
        size_t start = option.find_first_not_of('-');
        if (start == std::string::npos || start == 0)
            return false; // not an option
        option = option.substr(start);
        for (auto &c : option)
            c = (char)tolower((unsigned char)c);
        for (const char *w : secret_words)
            if (option.find(w) != std::string::npos)
                return true;
        return false;
    };
    // Words are separated by spaces; a double-quoted word may hold spaces ("" is a quote).
    std::vector<std::string> words;
    std::string current;
    bool quoted = false, in_word = false;
    for (const char *p = line; *p; ++p) {
        char c = *p;
        if (c == '"') {
            // Within quotes a doubled quote stands for one quote and does not end the word. This
            // is the form omb_set_command_line_from_args writes; the pair is kept as it is, so the
            // shown line stays readable the same way.
            if (quoted && p[1] == '"') {
                current += "\"\"";
                ++p;
                continue;
            }
            quoted = !quoted;
            current += c;
            in_word = true;
        } else if (c == ' ' && !quoted) {
            // Several spaces in a row give no empty words, so the result has single spaces between
            // words.
            if (in_word)
                words.push_back(current);
            current.clear();
            in_word = false;
        } else {
            current += c;
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(current);
    std::string out;
    // Set when a secret option has no "=", because its value is then the next word.
    // "--password=abc" becomes "--password=****", and "--token abc" becomes "--token ****".
    bool mask_next = false;
    for (auto &word : words) {
        std::string shown = word;
        if (mask_next) {
            shown = "****";
            mask_next = false;
        } else {
            size_t eq = word.find('=');
            std::string option = eq == std::string::npos ? word : word.substr(0, eq);
            if (is_secret_option(option)) {
                if (eq != std::string::npos)
                    shown = option + "=****";
                else
                    mask_next = true;
            }
        }
        if (!out.empty())
            out += ' ';
        out += shown;
    }
    return out;
}

std::string network_safe_ipc_folder(const char *wanted)
{
    // Decides whether our sockets may live in a folder. lstat does not follow a symbolic link, so
    // a link put in the folder's place is refused as not being a directory.
    auto usable = [](const std::string &folder, bool created_by_us) {
        struct stat st;
        if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        if (st.st_uid == geteuid()) {
            // A folder shared by the users of the machine keeps their sockets apart.
            if ((st.st_mode & S_IWOTH) || created_by_us)
                if (chmod(folder.c_str(), 01777) != 0)
                    NET_LOG(OMB_LOG_ERROR, "failed chmod 01777 for IPC folder at '%s'", folder.c_str());
            // Read again because chmod may have changed the mode, and the tests below must judge
            // the folder as it is now.
            if (lstat(folder.c_str(), &st) != 0)
                return false;
        }
        // In a folder that others can write to, the sticky bit keeps users from removing or
        // renaming files they do not own. Without it they could put a socket of their own in place
        // of ours.
        bool writable_by_others = (st.st_mode & (S_IWOTH | S_IWGRP)) != 0;
        if (writable_by_others && !(st.st_mode & S_ISVTX))
            return false;
        // The owner of a folder can replace its entries whatever the mode, so the owner has to be
        // us or root unless the sticky bit is set.
        if (st.st_uid != geteuid() && st.st_uid != 0 && !(st.st_mode & S_ISVTX))
            return false;
        return access(folder.c_str(), W_OK | X_OK) == 0;
    };
    std::string folder = wanted ? wanted : "/tmp/ruvidevi/";
    // "/tmp/ruvidevi/" becomes "/tmp/ruvidevi", because with a trailing slash lstat would follow a
    // link; the root "/" itself is kept. On success the text is returned as it was passed in.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    bool created = false;
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) {
        // Remembered because a folder made by us is opened to the other users of the machine with
        // mode 01777, while an existing one of ours is changed only if others can already write to
        // it.
        created = zsys_dir_create("%s", folder.c_str()) == 0;
    }
    if (usable(folder, created))
        return wanted;
    NET_LOG(OMB_LOG_WARN, "IPC folder '%s' is not safe for our sockets : using a private folder",
            folder.c_str());
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    std::string fallback = (runtime && *runtime)
                               ? std::string(runtime) + "/ruvidevi"
                               : "/tmp/ruvidevi-" + std::to_string((unsigned)geteuid());
    // An existing folder is accepted at this point and judged just below: it must be a real
    // directory, ours, and closed to writing by others. An empty result makes s_network_setup give
    // up the start.
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
        return "";
    if (lstat(fallback.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & (S_IWOTH | S_IWGRP)))
        return "";
    return fallback + "/";
}

// ---- public interface ------------------------------------------------------------------------

// Called when the context is cleared: the network stops first.
static void s_stop_hook(void) { omb_stop(); }

static bool s_refused_on_network_thread(const char *function)
{
    // The flag exists per thread, so a start or stop from any other thread passes. The caller's
    // name is handed in so that the log shows the public function and not this helper.
    if (!s_on_network_thread)
        return false;
    omb_log(OMB_LOG_ERROR, function, "cannot be called from the network thread");
    return true;
}

// Every start, under the start/stop mutex: the network stops with the context, and a running one
// stops first.
static void s_prepare_start(void)
{
    core_add_context_stop_hook(s_stop_hook);
    core_set_remote_agent_describer(s_describe_remote);
    // omb_stop takes the start/stop mutex again on this thread, which the recursive mutex allows.
    // It must run before the model mutex is taken, because the ending thread needs that one for
    // its teardown.
    if (core_context->network_actor)
        omb_stop();
}

// One of `device` and `address` is given and the other is null. Neither may point to the context's
// own texts: those are freed by the stop and again below, before the inputs are last used.
static omb_result_t s_start(const char *device, const char *address, unsigned int port)
{
    core_init_agent();
    if (s_refused_on_network_thread(device ? "omb_start_with_device" : "omb_start_with_ip"))
        return OMB_FAILURE;
    std::lock_guard<std::recursive_mutex> serial(s_start_stop_mutex);
    s_prepare_start();
    model_read_write_lock(__func__, __LINE__);
    std::string found_device, found_address;
    // Looked up at each start, as the address of a device may have changed since the last one.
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
        // Called after the unlock, since it waits for the network thread when there is one. With
        // nothing running it clears the device and address stored above, so a refused start leaves
        // none behind.
        omb_stop();
        return OMB_FAILURE;
    }
    if (device) {
        // Completes the pair with what was found, so both fields are set before the setup, which
        // builds its endpoints from ip_address and its discovery from network_device.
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

omb_result_t omb_start_with_device(const char *network_device, unsigned int port)
{
    if (!network_device || port == 0)
        return OMB_FAILURE;
    return s_start(network_device, nullptr, port);
}

omb_result_t omb_start_with_ip(const char *ip_address, unsigned int port)
{
    if (!ip_address || port == 0)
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
        port <= 0) {
        omb_log(OMB_LOG_ERROR, __func__, "endpoint %s is not a valid TCP endpoint", agent_endpoint);
        return OMB_FAILURE;
    }
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&core_context->ip_address);
    s_free_string(&core_context->agent_endpoint);
    core_context->ip_address = s_strndup(address, 1024);
    core_context->agent_endpoint = s_strndup(agent_endpoint, 1024);
    // Brokers are the only way to meet peers in this mode, so there must be one to connect to
    // unless this agent serves as one itself.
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
    // The model mutex must not be held here: zactor_destroy waits for the thread, and the teardown
    // of that thread takes this mutex. The start/stop mutex alone keeps two stops from destroying
    // the same actor.
    if (core_context->network_actor) {
        zactor_destroy(&core_context->network_actor);
        omb_log(OMB_LOG_INFO, __func__, "ruvidevi stopped properly");
    } else {
        omb_log(OMB_LOG_DEBUG, __func__, "ruvidevi already stopped");
    }
    model_read_write_lock(__func__, __LINE__);
    // The thread may have ended before its loop ran: nothing of the setup stays behind.
    if (s_node() && !core_context->loop)
        s_destroy_setup(core_context);
    // Cleared after the thread has ended, since the node and the monitor read them while the
    // network runs. The next start sets them again.
    s_free_string(&core_context->network_device);
    s_free_string(&core_context->ip_address);
    s_free_string(&core_context->agent_endpoint);
    model_read_write_unlock(__func__, __LINE__);
}

bool omb_is_started(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    s_network_mutex.lock();
    // The loop exists from the moment the thread has started its node until the teardown destroys
    // it, so a start whose node failed counts as not started.
    bool started = core_context->loop != nullptr;
    s_network_mutex.unlock();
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
    // The socket belongs to the actor and is gone after the next stop, so callers must not destroy
    // it or keep it beyond that.
    return zactor_sock(core_context->network_actor);
}

zsock_t *omb_pipe_inside_ruvidevi(void)
{
    core_init_agent();
    if (!core_context->internal_pipe) {
        omb_log(OMB_LOG_WARN, __func__, "ruvidevi is not started yet");
        return nullptr;
    }
    // This is the thread's own end of the pipe. ZeroMQ sockets are not thread-safe, so it is for
    // code that runs on the network thread, such as callbacks.
    return core_context->internal_pipe;
}

void omb_unbind_pipe(void)
{
    core_init_agent();
    // The limits are applied once, when s_network_setup creates the actor, so setting the flag
    // during a run would have no effect on that run.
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
    // The observers run on the network thread after its teardown, and only when a peer sent
    // STOP_PEER. Starts and stops are refused on that thread, so a callback that wants a restart
    // has to pass the request to another one.
    core_add_observer(core_context->forced_stop_callbacks, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}

void omb_set_command_line(const char *line)
{
    omb_REQUIRE(line);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&core_context->command_line);
    core_context->command_line = s_strndup(line, OMB_MAX_PATH_LENGTH);
    // Copied while the mutex is held, so the log line does not read a text that another thread may
    // replace.
    std::string copy = core_context->command_line;
    model_read_write_unlock(__func__, __LINE__);
    omb_log(OMB_LOG_DEBUG, __func__, "Command line set to %s", copy.c_str());
}

void omb_set_command_line_from_args(int argc, char **argv)
{
    core_init_agent();
    // argv[0] has to be present but is not used: the real path of the executable takes its place,
    // and the arguments are added from index 1.
    if (argc < 1 || !argv || !argv[0]) {
        omb_log(OMB_LOG_ERROR, __func__, "passed args must at least contain one element");
        return;
    }
    int pid = (int)getpid();
    char path[PATH_MAX + 1] = "";
    ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    if (n <= 0) {
        omb_log(OMB_LOG_ERROR, __func__, "PID %d: proc_pidpath () - %s", pid, strerror(errno));
        return;
    }
    path[n] = '\0';
    omb_log(OMB_LOG_DEBUG, __func__, "proc %d: %s", pid, path);
    if (strlen(path) > OMB_MAX_PATH_LENGTH) {
        omb_log(OMB_LOG_ERROR, __func__, "path is too long: %s", path);
        return;
    }
    // Words with a space or a quote are put in quotes and their own quotes doubled: a "b becomes
    // "a ""b". network_mask_command_line splits lines written this way back into the same words.
    auto quoted = [](const char *element) {
        std::string text = element;
        if (text.find(' ') == std::string::npos && text.find('"') == std::string::npos)
            return text;
        std::string out = "\"";
        for (char c : text) {
            if (c == '"')
                out += '"';
            out += c;
        }
        return out + "\"";
    };
    std::string line = quoted(path);
    if (line.size() > OMB_MAX_PATH_LENGTH) {
        omb_log(OMB_LOG_ERROR, __func__,
                "Path to our executable exceeds the maximum buffer size of %d. Command line won't be set.",
                OMB_MAX_PATH_LENGTH);
        return;
    }
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            break;
        std::string element = quoted(argv[i]);
        // The 1 is for the separating space. The first argument that does not fit ends the line,
        // so no argument is stored in part and none is left out in the middle.
        if (line.size() + 1 + element.size() > OMB_MAX_PATH_LENGTH) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "passed arguments exceed buffer size: concatenation will stop here with '%s'",
                    line.c_str());
            break;
        }
        line += ' ';
        line += element;
    }
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&core_context->command_line);
    core_context->command_line = s_strdup(line.c_str());
    model_read_write_unlock(__func__, __LINE__);
}

char *omb_command_line(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // The caller owns the copy and frees it.
    char *copy = s_strndup(core_context->command_line, OMB_MAX_PATH_LENGTH);
    model_read_write_unlock(__func__, __LINE__);
    return copy;
}

// ---- freeze and channel observers ------------------------------------------------------------

static void s_set_frozen(bool frozen)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // Setting the same value again is silent: peers get no message and observers no call.
    if (core_context->is_frozen == frozen) {
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    // Peers track the state per agent, so one FROZEN message goes out for each of ours. Peers that
    // join later learn the state from the bundle, which reads is_frozen.
    if (core_network_started())
        for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents))
            s_shout(OMB_PRIVATE_CHANNEL,
                    s_msg({"FROZEN", frozen ? "1" : "0", static_cast<ombagent_t *>(a)->uuid}));
    core_context->is_frozen = frozen;
    // The new value is stored before the first call, so a callback that asks omb_is_frozen gets
    // it. The mutex is released around each call, while the walk goes over a copy of the list.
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
    omb_REQUIRE(cb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    core_add_observer(core_context->freeze_callbacks, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}

void omb_observe_channels(omb_channels_fn cb, void *my_data)
{
    omb_REQUIRE(cb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // These observers run on the network thread, after the library's own handling of the event, so
    // a callback that takes long delays the loop, and starts and stops are refused there.
    core_add_observer(core_context->zyre_callbacks, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}
