// Events of the discovery network: peers entering (with the subscription to their
// publications), joining the private channel, exiting and leading elections; the dispatch of
// the messages they shout and whisper; the channel observers, which see every event.
#include "omb_network_private.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/time.h>
#include <vector>

namespace {

// Reader of a peer's SUB socket (the publication layer's); without it, messages are dropped.
zloop_reader_fn *s_publication_reader = nullptr;
// Whispered titles that this module does not handle itself (the administrative commands).
network_whisper_fn *s_whisper_handler = nullptr;

// What the PINGs and PONGs of a peer were answered in the current second (see
// s_ping_budget_allows): peer uuid -> budget; network thread only.
struct PingBudget {
    // Milliseconds of the monotonic clock. The 0 of a new entry makes the first message open a
    // window of its own.
    int64_t window_start = 0;
    // Bytes charged in this window: the payload of each answer plus kPingAnswerCost.
    size_t spent = 0;
    bool warned = false;
};
// An entry appears with the first PING or PONG that reaches the budget check, and goes when its
// peer really exits or when all budgets are forgotten.
std::map<std::string, PingBudget> s_ping_budgets;

// The headers of an event in a table of its own (autofree: it stores copies).
zhash_t *s_headers_of(const ombzre::Event &ev)
{
    zhash_t *headers = zhash_new();
    omb_ASSERT_ALLOC(headers);
    // Must precede the inserts: only from here on does the table duplicate the values, which
    // otherwise would point into the event's own strings.
    zhash_autofree(headers);
    for (const auto &[k, v] : ev.headers)
        zhash_insert(headers, k.c_str(), (void *)v.c_str());
    return headers;
}

// Hands an event, as received, to the channel observers; what they get is built only when there
// are some (each gets its own copies).
void s_call_channel_observers(const ombzre::Event &ev)
{
    // The mutex covers only the copy of the list. The observers run without it, and one that adds
    // or removes observers does not disturb the loop below.
    model_read_write_lock(__func__, __LINE__);
    auto observers = core_copy_observers(core_context->zyre_callbacks);
    model_read_write_unlock(__func__, __LINE__);
    const char *event = ombzre::eventTypeName(ev.type);
    for (const auto &o : observers) {
        zhash_t *headers = s_headers_of(ev);
        zmsg_t *copy = ev.message ? zmsg_dup(ev.message) : nullptr;
        reinterpret_cast<omb_channels_fn *>(o.cb)(event, ev.peerUuid.c_str(), ev.peerName.c_str(),
                                                  ev.peerAddress.c_str(), ev.group.c_str(),
                                                  headers, copy, o.data);
        // Table and message last for one call only: an observer that wants to keep something must
        // copy it. For events without a message, copy is null and zmsg_destroy does nothing.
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
    size_t colon = rest.rfind(':');
    return colon == std::string::npos ? rest : rest.substr(0, colon);
}

// At most this many publications are read from one peer per turn of the loop.
constexpr int kPublicationBatch = 64;

// Registers the peer under its uuid, chooses the shortest way to its publications (inproc, ipc or
// tcp) and subscribes. The peer stays registered and OMB_PEER_ENTERED is raised even when no
// subscription could be made.
void s_handle_enter(const ombzre::Event &ev)
{
    NET_LOG(OMB_LOG_DEBUG, "->%s has entered the network with peer id %s and endpoint %s",
            ev.peerName.c_str(), ev.peerUuid.c_str(), ev.peerAddress.c_str());
    model_read_write_lock(__func__, __LINE__);
    auto *existing =
        static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    // A peer that is already known is only counted: no second subscription, no second
    // OMB_PEER_ENTERED. s_handle_exit undoes the count, so enter, enter, exit, exit gives 0, 1, 0
    // and then the removal.
    if (existing) {
        existing->reconnected++;
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    // Zeroed memory matters: a null subscriber tells network_free_peer that there is no socket to
    // stop watching and destroy.
    auto *peer = static_cast<omb_zyre_peer_t *>(calloc(1, sizeof(omb_zyre_peer_t)));
    omb_ASSERT_ALLOC(peer);
    peer->peer_id = s_strndup(ev.peerUuid.c_str(), 128);
    peer->name = s_strndup(ev.peerName.c_str(), OMB_MAX_AGENT_NAME_LENGTH);
    zhash_insert(core_context->zyre_peers, peer->peer_id, peer);
    if (!ev.headers.empty()) {
        NET_LOG(OMB_LOG_DEBUG, "Headers for peer %s (%s)", ev.peerName.c_str(), ev.peerUuid.c_str());
        // A peer of another program may announce its command line with its secrets in clear:
        // the log shows it as this library announces its own.
        for (const auto &[k, v] : ev.headers)
            NET_LOG(OMB_LOG_DEBUG, "\t%s -> %s", k.c_str(),
                    k == "commandline" ? network_mask_command_line(v.c_str()).c_str() : v.c_str());
    }
    // Null means that the header is absent, which differs from an empty value. The pointers lead
    // into the event and hold only as long as it does.
    auto header = [&](const char *key) -> const std::string * {
        auto it = ev.headers.find(key);
        return it == ev.headers.end() ? nullptr : &it->second;
    };
    const std::string *public_key = header("X-PUBLICKEY");
    if (const std::string *protocol = header("protocol"))
        peer->protocol = s_strndup(protocol->c_str(), 16);
    const std::string *publisher = header("publisher");
    if (publisher) {
        std::string address = ev.peerAddress.substr(0, 127);
        size_t colon = address.rfind(':');
        // A last colon at index 3 is the one of "tcp:", which means that the address has no port
        // to replace.
        if (colon == std::string::npos || colon < 4) {
            NET_LOG(OMB_LOG_ERROR, "Could not extract port from address %s", address.c_str());
        } else {
            std::string host = s_address_host(address);
            // A plain text comparison with our own address: another address of this same machine
            // counts as another host and leads to tcp.
            bool same_host = core_context->ip_address && host == core_context->ip_address;
            bool same_process = false;
            if (same_host) {
                const std::string *pid = header("pid");
                const std::string *ns = header("pid_namespace");
                long their_ns = ns ? strtol(ns->c_str(), nullptr, 10) : 0;
                // Equal process ids prove the same process only within one pid namespace, so an
                // announced namespace other than 0 rules it out. An absent header counts as 0.
                same_process = pid && strtol(pid->c_str(), nullptr, 10) == core_context->process_id &&
                               their_ns == 0;
            }
            const std::string *inproc = header("inproc");
            const std::string *ipc = header("ipc");
            std::string endpoint;
            const char *kind = "tcp";
            // inproc works only inside one process, ipc only between processes of one host. A peer
            // in our own process that cannot use inproc goes to tcp, not to ipc.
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
            // No filter is set here, and a SUB socket delivers nothing until it has one.
            zsock_t *sub = zsock_new(ZMQ_SUB);
            omb_ASSERT_ALLOC(sub);
            // ZeroMQ applies these options to later connections only, so they and the CURVE keys
            // below must be set before zsock_connect.
            zsock_set_rcvhwm(sub, core_context->network_hwm_value);
            zsock_set_maxmsgsize(sub, OMB_MAX_PEER_MESSAGE_SIZE);
            if (core_context->security_enabled && public_key && core_context->security_cert) {
                // As a CURVE client the socket needs our own key pair, from the certificate, and
                // the public key that the peer announced as the server's.
                zcert_apply(core_context->security_cert, sub);
                zsock_set_curve_serverkey(sub, public_key->c_str());
            }
            // The endpoint is built from what the peer sent. Passed as an argument of "%s", a
            // percent sign in it is not read as a format.
            if (zsock_connect(sub, "%s", endpoint.c_str()) != 0) {
                zsock_destroy(&sub); // an endpoint that cannot be used: no subscription
            } else {
                // From here on the peer owns the socket, and network_free_peer destroys it.
                peer->subscriber = sub;
                NET_LOG(OMB_LOG_DEBUG, "Subscription created for %s at %s (%s)", peer->name,
                        endpoint.c_str(), kind);
                // The reader is chosen now, once: a publication reader set later serves only the
                // peers that enter after it. Without one, the fallback takes messages off the
                // socket and discards them.
                if (core_context->loop)
                    network_watch_socket(core_context->loop, sub,
                                         s_publication_reader ? s_publication_reader
                                                              : [](zloop_t *, zsock_t *s, void *) {
                                                                    zmsg_t *m = zmsg_recv_nowait(s);
                                                                    // Noted before zmsg_destroy, which sets m to null.
                                                                    // The result tells a message taken (0) from an empty
                                                                    // socket.
                                                                    const bool got = m != nullptr;
                                                                    zmsg_destroy(&m);
                                                                    return got ? 0 : NETWORK_WATCH_EMPTY;
                                                                },
                                         peer, kPublicationBatch);
            }
        }
    }
    // Released before the event is raised, so that the callbacks do not run under the mutex taken
    // here.
    model_read_write_unlock(__func__, __LINE__);
    zhash_t *headers = s_headers_of(ev);
    network_raise(OMB_PEER_ENTERED, ev.peerUuid, ev.peerName, headers);
    zhash_destroy(&headers);
}

// Whispers to a peer everything about our active agents, in one go; model mutex held.

void s_handle_join(const ombzre::Event &ev)
{
    NET_LOG(OMB_LOG_DEBUG, "+%s has joined %s", ev.peerName.c_str(), ev.group.c_str());
    if (ev.group != OMB_PRIVATE_CHANNEL)
        return;
    model_read_write_lock(__func__, __LINE__);
    auto *peer =
        static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    // The peer may be unknown, and then nothing is sent. The flag is set only after the peer has
    // been sent everything about our agents.
    if (peer) {
        network_send_all_to_peer(peer);
        peer->has_joined_private_channel = true;
    }
    model_read_write_unlock(__func__, __LINE__);
}

// Mirror of s_handle_enter. The agents of the peer leave first, then the peer itself, and
// OMB_PEER_EXITED comes last, when the peer is no longer in the table.
void s_handle_exit(const ombzre::Event &ev)
{
    NET_LOG(OMB_LOG_DEBUG, "<-%s (%s) exited (peer)", ev.peerName.c_str(), ev.peerUuid.c_str());
    model_read_write_lock(__func__, __LINE__);
    auto *peer =
        static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    // One of several entries ends: the peer, its agents and its subscription stay, and nothing is
    // raised.
    if (peer && peer->reconnected > 0) {
        peer->reconnected--;
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    std::vector<network_departure> gone;
    if (peer)
        gone = network_drop_remote_agents_of(peer);
    // The departures were collected under the mutex and are raised without it. During these
    // callbacks the peer is still in the table.
    model_read_write_unlock(__func__, __LINE__);
    for (const auto &g : gone)
        network_raise(OMB_AGENT_EXITED, g.first, g.second, nullptr);
    model_read_write_lock(__func__, __LINE__);
    // The mutex was free during the callbacks, so the earlier pointer may be stale and the peer is
    // looked up again.
    peer = static_cast<omb_zyre_peer_t *>(zhash_lookup(core_context->zyre_peers, ev.peerUuid.c_str()));
    if (peer) {
        // The entry leaves the table before the peer is freed, so that no lookup can find a freed
        // peer.
        zhash_delete(core_context->zyre_peers, ev.peerUuid.c_str());
        network_free_peer(&peer);
    }
    model_read_write_unlock(__func__, __LINE__);
    // Keeps the map from growing with each peer that comes and goes. A peer that merely lost one
    // of several entries keeps its budget.
    s_ping_budgets.erase(ev.peerUuid);
    network_raise(OMB_PEER_EXITED, ev.peerUuid, ev.peerName, nullptr);
}

// Tells each of our agents that takes part in the election of this group whether it won. Our
// agents win together, when the elected peer is this one, and lose together otherwise.
void s_handle_leader(const ombzre::Event &ev)
{
    ombzre::Node *node = network_node();
    // Without a running node the leader counts as another peer.
    bool us = node && node->uuid() == ev.peerUuid;
    if (us)
        NET_LOG(OMB_LOG_INFO, "\\o/ peer %s(%s) -that's us- is leader in '%s'", ev.peerName.c_str(),
                ev.peerUuid.c_str(), ev.group.c_str());
    else
        NET_LOG(OMB_LOG_INFO, "\\o/ peer %s(%s) is leader in '%s'", ev.peerName.c_str(),
                ev.peerUuid.c_str(), ev.group.c_str());
    model_read_write_lock(__func__, __LINE__);
    auto *voters = static_cast<zlist_t *>(zhash_lookup(core_context->elections, ev.group.c_str()));
    // The uuids are copied because the mutex is released around each callback below, and the list
    // of voters may change meanwhile.
    std::vector<std::string> uuids;
    if (voters)
        for (char *u = (char *)zlist_first(voters); u; u = (char *)zlist_next(voters))
            uuids.emplace_back(u);
    for (const auto &uuid : uuids) {
        auto *agent = static_cast<ombagent_t *>(zhash_lookup(core_context->agents, uuid.c_str()));
        // A uuid still on the list of voters whose agent is gone, perhaps removed by an earlier
        // callback, is skipped.
        if (!agent)
            continue;
        std::string name = network_agent_name(agent);
        if (us)
            NET_LOG(OMB_LOG_INFO, "\\o/ agent %s(%s) is leader in '%s'", name.c_str(), uuid.c_str(),
                    ev.group.c_str());
        else
            NET_LOG(OMB_LOG_INFO, "\\o/ agent %s(%s) is NOT leader in '%s'", name.c_str(),
                    uuid.c_str(), ev.group.c_str());
        // The loop runs over a copy, since a callback may change the agent's own list.
        for (const auto &o : core_copy_observers(agent->agent_event_cb_list)) {
            model_read_write_unlock(__func__, __LINE__);
            reinterpret_cast<ombagent_agent_events_fn *>(o.cb)(
                agent, us ? OMB_AGENT_WON_ELECTION : OMB_AGENT_LOST_ELECTION, uuid.c_str(),
                name.c_str(), ev.group.c_str(), o.data);
            model_read_write_lock(__func__, __LINE__);
            // The callback may have removed the agent, so its pointer is used again only if the
            // uuid is still in the table. The break is taken with the mutex held, as the next
            // agent and the final unlock need.
            if (!zhash_lookup(core_context->agents, uuid.c_str()))
                break;
        }
    }
    model_read_write_unlock(__func__, __LINE__);
}

// What a PING or PONG may carry: plenty for a network performance test.
constexpr size_t kMaxPingPayload = 1024 * 1024;
// Answers (payload bytes, plus kPingAnswerCost per message) given to one peer per second; the
// PINGs and PONGs beyond are dropped, as cheaply as unknown titles, so that a flood neither keeps
// the network thread copying nor piles answers up on their way to the peer.
constexpr size_t kPingAnswerBytesPerSecond = 32 * 1024 * 1024;
// Gives a price to empty answers too: at most 131072 of them fit into one second (32 MiB / 256),
// against 31 answers with a payload of 1 MiB.
constexpr size_t kPingAnswerCost = 256;

// Whether an answer of `payload` bytes to the sender fits its budget; says once per second
// when it does not.
bool s_ping_budget_allows(const std::string &title, size_t payload, const ombzre::Event &ev)
{
    PingBudget &budget = s_ping_budgets[ev.peerUuid];
    int64_t now = zclock_mono();
    // The window is fixed, not sliding: it opens with the first message that comes 1000 ms or more
    // after the previous opening, and the whole budget is available again.
    if (now - budget.window_start >= 1000) {
        budget.window_start = now;
        budget.spent = 0;
        budget.warned = false;
    }
    size_t cost = payload + kPingAnswerCost;
    // A refused answer costs nothing, so a smaller one may still fit into the same window.
    if (budget.spent + cost > kPingAnswerBytesPerSecond) {
        if (!budget.warned)
            NET_LOG(OMB_LOG_WARN,
                    "too many %s messages received from %s(%s): dropped for the rest of the second",
                    title.c_str(), ev.peerName.c_str(), ev.peerUuid.c_str());
        budget.warned = true;
        return false;
    }
    budget.spent += cost;
    return true;
}

// "PING" / "PONG": 8-byte index, payload; the answers go back to the sender.
void s_handle_ping_pong(const std::string &title, network_frames &f, const ombzre::Event &ev)
{
    zframe_t *index_frame = f.next();
    zframe_t *payload = f.next();
    // The payload may be empty, but its frame must be there.
    if (!index_frame || zframe_size(index_frame) != sizeof(uint64_t) || !payload) {
        NET_LOG(OMB_LOG_ERROR, "malformed %s message received from %s(%s): rejecting",
                title.c_str(), ev.peerName.c_str(), ev.peerUuid.c_str());
        return;
    }
    if (zframe_size(payload) > kMaxPingPayload) {
        NET_LOG(OMB_LOG_ERROR,
                "%s message with a payload of %zu bytes (more than %zu) received from %s(%s): rejecting",
                title.c_str(), zframe_size(payload), kMaxPingPayload, ev.peerName.c_str(),
                ev.peerUuid.c_str());
        return;
    }
    uint64_t index;
    // Copied rather than read through a cast, since the data of a frame need not be aligned for a
    // 64-bit integer.
    memcpy(&index, zframe_data(index_frame), sizeof(index));
    // Sends the payload back unchanged, so that each message of a test has the same size in both
    // directions.
    auto answer = [&](const char *what, uint64_t i) {
        zmsg_t *msg = zmsg_new();
        omb_ASSERT_ALLOC(msg);
        zmsg_addstr(msg, what);
        zmsg_addmem(msg, &i, sizeof(i));
        zmsg_addmem(msg, zframe_data(payload), zframe_size(payload));
        network_whisper(ev.peerUuid.c_str(), msg);
    };
    // The answering side keeps no state of the test: it returns the index that it got.
    if (title == "PING") {
        if (s_ping_budget_allows(title, zframe_size(payload), ev))
            answer("PONG", index);
        return;
    }
    model_read_write_lock(__func__, __LINE__);
    omb_core_context *ctx = core_context;
    // Only the PONG with the expected index moves the test on. A duplicate, late or unrequested
    // one is logged and dropped, and the counter stays.
    if ((int64_t)index != ctx->performance_msg_counter) {
        model_read_write_unlock(__func__, __LINE__);
        NET_LOG(OMB_LOG_ERROR, "pong message lost at index %zu from %s", (size_t)index,
                ev.peerUuid.c_str());
        return;
    }
    if ((int64_t)index == ctx->performance_msg_count_target) {
        struct timeval tv;
        gettimeofday(&tv, nullptr);
        // In microseconds, the unit that the figures below start from.
        ctx->performance_stop = (int64_t)tv.tv_sec * 1000000 + tv.tv_usec;
        double elapsed = (double)(ctx->performance_stop - ctx->performance_start);
        // Count and size are copied while the mutex is held, before the target is reset, because
        // the report is written after the unlock.
        size_t count = (size_t)ctx->performance_msg_count_target;
        size_t size = (size_t)ctx->performance_msg_size;
        ctx->performance_msg_count_target = 0;
        model_read_write_unlock(__func__, __LINE__);
        // Avoids a division by zero, or a negative rate if the system clock was set back during
        // the test.
        if (elapsed <= 0)
            elapsed = 1;
        // For example, 1000 round trips of 1024 bytes in 500000 µs give 2000 msg/s, an average
        // latency of 500 µs and 1.953 MB/s.
        size_t per_second = (size_t)((double)count / elapsed * 1000000);
        NET_LOG(OMB_LOG_INFO, "message size: %zu bytes", size);
        NET_LOG(OMB_LOG_INFO, "roundtrip count: %zu", count);
        NET_LOG(OMB_LOG_INFO, "average latency: %.3f µs", elapsed / (double)(count ? count : 1));
        NET_LOG(OMB_LOG_INFO, "average roundtrip throughput: %zu msg/s", per_second);
        NET_LOG(OMB_LOG_INFO, "average roundtrip throughput: %.3f MB/s",
                (double)size * (double)per_second / 1048576.0);
        return;
    }
    // The test is a chain with one message under way: the PONG with index n sets the counter to n
    // + 1 and triggers the PING n + 1, whose PONG must carry that same index.
    ctx->performance_msg_counter = (int64_t)index + 1;
    model_read_write_unlock(__func__, __LINE__);
    if (s_ping_budget_allows(title, zframe_size(payload), ev))
        answer("PING", index + 1);
}


} // namespace

// Frees a peer and sets the caller's pointer to null; a null peer is accepted. It does not touch
// the table of peers, so the caller must take the entry out.
void network_free_peer(omb_zyre_peer_t **peer_p)
{
    omb_zyre_peer_t *peer = *peer_p;
    if (!peer)
        return;
    if (peer->subscriber) {
        // The loop must let go of the socket before it is destroyed, or it would go on polling a
        // dead one.
        network_unwatch_socket(core_context ? core_context->loop : nullptr, peer->subscriber);
        zsock_destroy(&peer->subscriber);
    }
    s_free_string(&peer->peer_id);
    s_free_string(&peer->name);
    s_free_string(&peer->protocol);
    free(peer);
    *peer_p = nullptr;
}

// Returns -1 to end the loop (a forced stop), else 0.
int network_handle_event(ombzre::Event &ev)
{
    // Lives until the function returns, so the handlers and the observers both run within its
    // scope.
    AdminPeerTextScope peer_text;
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
        // Leaving a group changes nothing in the model: only an exit drops the peer and its
        // agents.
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
        // Checked before any frame is read. Such a message, like an event without one, reaches
        // neither handlers nor observers.
        if (zmsg_size(msg) > kMaxFrames) {
            NET_LOG(OMB_LOG_ERROR, "message with %zu frames received from %s(%s): rejecting",
                    zmsg_size(msg), ev.peerName.c_str(), ev.peerUuid.c_str());
            return 0;
        }
        network_frames f(msg);
        std::string title;
        // Reading the title moves the cursor of f, so the handlers below start at the first frame
        // after it.
        bool has_title = f.text(title);
        if (ev.type == ombzre::EventType::Shout) {
            model_read_write_lock(__func__, __LINE__);
            // The name is compared under the mutex and only the result is kept. The replay channel
            // is tested first and so takes precedence over the private channel.
            bool replay = core_context->replay_channel && ev.group == core_context->replay_channel;
            model_read_write_unlock(__func__, __LINE__);
            if (replay) {
                // Rewinds to the first frame: what was read as a title belongs to the content of a
                // replay message, which may also have no readable title.
                f.index = 0;
                to_observers = network_handle_replay(f, ev);
            } else if (ev.group == OMB_PRIVATE_CHANNEL) {
                if (!has_title) {
                    NET_LOG(OMB_LOG_ERROR,
                            "whisper message to private channel is missing title : rejecting");
                    to_observers = false;
                } else if (title == "REMOTE_AGENT_EXIT")
                    network_handle_remote_agent_exit(f, ev);
                else if (network_is_rt_set_time(title))
                    network_handle_rt_set_time(title);
                else if (title == "STATE")
                    to_observers = network_handle_state(f, ev);
            }
            // Shouts end here. Those of other groups had no handler and go to the observers as
            // they are.
            break;
        }
        if (!has_title) {
            NET_LOG(OMB_LOG_ERROR, "no header in message received from %s(%s): rejecting",
                    ev.peerName.c_str(), ev.peerUuid.c_str());
            to_observers = false;
            break;
        }
        if (title == "EXTERNAL_DEFINITION#")
            to_observers = network_handle_definition(f, ev);
        else if (title == "EXTERNAL_MAPPING#")
            to_observers = network_handle_mapping(f, ev);
        else if (title == "REMOTE_PEER_KNOWS_AGENT")
            to_observers = network_handle_knows_agent(f, ev);
        else if (title == "STATE")
            to_observers = network_handle_state(f, ev);
        else if (network_is_rt_set_time(title))
            network_handle_rt_set_time(title);
        else if (title == "STOP_PEER") {
            model_read_write_lock(__func__, __LINE__);
            // The flag records that the stop was asked from outside; the -1 returned below is what
            // ends the loop. The observers are not told of this command.
            core_context->external_stop = true;
            model_read_write_unlock(__func__, __LINE__);
            NET_LOG(OMB_LOG_DEBUG, "received STOP_PEER command from %s (%s)", ev.peerName.c_str(),
                    ev.peerUuid.c_str());
            to_observers = false;
            result = -1;
        } else if (title == "PING" || title == "PONG")
            s_handle_ping_pong(title, f, ev);
        else if (s_whisper_handler) {
            // The handler gets a message of its own, with copies of the frames after the title, so
            // that it may consume them while the event stays whole for the observers.
            zmsg_t *rest = zmsg_new();
            omb_ASSERT_ALLOC(rest);
            for (zframe_t *fr = f.next(); fr; fr = f.next())
                zmsg_addmem(rest, zframe_data(fr), zframe_size(fr));
            // Unlike the observers, the whisper handler runs with the model mutex held.
            model_read_write_lock(__func__, __LINE__);
            int handled =
                s_whisper_handler(title.c_str(), rest, ev.peerUuid.c_str(), ev.peerName.c_str());
            model_read_write_unlock(__func__, __LINE__);
            zmsg_destroy(&rest);
            // A result of 0 hides the whisper from the observers. When no handler is set, an
            // unknown title goes to them.
            to_observers = handled != 0;
        }
        break;
    }
    default:
        break;
    }
    // Comes after the handlers, so that an observer finds the model already changed by the event.
    if (to_observers)
        s_call_channel_observers(ev);
    return result;
}


// The map has no lock of its own, so this must not run while the network thread is handling
// events.
void network_forget_ping_budgets(void) { s_ping_budgets.clear(); }

// To be set before peers enter, since s_handle_enter reads it once for each new subscription. Null
// brings back the reader that discards.
void network_set_publication_reader(zloop_reader_fn *reader) { s_publication_reader = reader; }
// Read again for each whisper, so a change applies from the next message on.
void network_set_whisper_handler(network_whisper_fn *handler) { s_whisper_handler = handler; }
