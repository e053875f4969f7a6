// Internal interface shared by the files of the network layer: the network thread and its
// discovery node (omb_network_thread.cpp), start and stop (omb_network_start.cpp), the events of
// peers (omb_peer_events.cpp), and the exchange of definitions, mappings and states with them
// (omb_peer_exchange.cpp).
#pragma once

#include "omb_private.h"

#include "zre_node.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Longest text accepted in a frame naming something (uuids, names, paths, states).
constexpr size_t kMaxNameFrame = OMB_MAX_PATH_LENGTH + 1;
// Longest definition or mapping document accepted from a peer.
constexpr size_t kMaxDocumentFrame = 64 * 1024 * 1024;
// More frames than this in one peer message is not something a library peer sends.
constexpr size_t kMaxFrames = 1u << 20;

// ---- the network thread and its node (omb_network_thread.cpp) ------------------------------

// The body of the network thread (a czmq actor); its argument is the context.
void network_thread(zsock_t *pipe, void *args);
// Whether the caller runs on the network thread.
bool network_on_network_thread(void);
// The node made by the start in progress or running becomes the context's node / is taken out
// of the context (returned, for its owner to stop and delete), under the zyre mutex.
void network_adopt_node(ombzre::Node *node);
ombzre::Node *network_forget_node(void);
// Closes the log-stream socket and forgets it, then logs `line`. Log lines on other threads read
// the field once, under the log mutex: once it is cleared and that mutex passed, none uses it.
void network_close_log_stream(omb_core_context *ctx, const char *line);
// Destroys a TCP socket; when it was bound on a port chosen by the program (`fixed_port` not 0),
// returns only once that port can be bound again, waiting at most a second: ZeroMQ closes the
// listening socket later, in its own thread, and a start right after would find the port taken.
void network_close_socket(zsock_t **socket, unsigned fixed_port);

// Sequential reader over the frames of a message; texts are checked against a maximum length.
struct network_frames {
    std::vector<zframe_t *> items;
    size_t index = 0;
    explicit network_frames(zmsg_t *msg)
    {
        if (msg)
            for (zframe_t *f = zmsg_first(msg); f; f = zmsg_next(msg))
                items.push_back(f);
    }
    size_t remaining() const { return items.size() - index; }
    zframe_t *next() { return index < items.size() ? items[index++] : nullptr; }
    // False when there is no next frame or it is longer than `max`; a text ends at a NUL.
    bool text(std::string &out, size_t max = kMaxNameFrame)
    {
        return network_frame_text(next(), out, max);
    }
};

// A message of text frames (NULL gives an empty frame).
zmsg_t *network_message(std::initializer_list<const char *> frames);
// Whisper to a peer and shout on a group under the zyre mutex; the message is consumed. Nothing
// is sent without a node.
void network_whisper(const char *peer_id, zmsg_t *msg);
void network_shout(const char *group, zmsg_t *msg);
// Whispers several messages to one peer in one go (they leave together); consumes them.
void network_whisper_all(const char *peer_id, std::vector<zmsg_t *> &messages);

// ---- events of peers (omb_peer_events.cpp) ---------------------------------------------------

// Frees a peer record with its SUB socket; model mutex held.
void network_free_peer(omb_zyre_peer_t **peer);
// Forgets what each peer's PINGs were answered (network teardown).
void network_forget_ping_budgets(void);

// ---- definitions, mappings and states exchanged with peers (omb_peer_exchange.cpp) ---------

// A remote agent that left: uuid, name.
using network_departure = std::pair<std::string, std::string>;
// The name of a remote agent's definition, "" while unknown.
std::string network_remote_agent_name(const omb_remote_agent_t *remote);
// Name and definition JSON of a remote agent (the context's describer of remote agents).
void network_describe_remote_agent(void *item, std::string &name, std::string &json);
// Remove remote agents from the table and free them (those of `peer`, or all for NULL); model
// mutex held. The events are the caller's to raise once the mutex is released.
network_departure network_drop_remote_agent(omb_remote_agent_t *remote);
std::vector<network_departure> network_drop_remote_agents_of(omb_zyre_peer_t *peer);
// Raises an agent event to the local agents; model mutex not held.
void network_raise(omb_agent_event_t event, const std::string &uuid, const std::string &name,
                   const void *data);
// Whispers to a peer everything about our active agents, in one go; model mutex held.
void network_send_all_to_peer(omb_zyre_peer_t *peer);
// Received messages, the frames after the title; false when rejected (kept from the channel
// observers).
bool network_handle_state(network_frames &f, const ombzre::Event &ev);
bool network_handle_remote_agent_exit(network_frames &f, const ombzre::Event &ev);
bool network_handle_knows_agent(network_frames &f, const ombzre::Event &ev);
bool network_handle_definition(network_frames &f, const ombzre::Event &ev);
bool network_handle_mapping(network_frames &f, const ombzre::Event &ev);
// A shout on the replay group: every frame (agent name, input name, value); false when a name
// frame is missing (the message then does not reach the channel observers).
bool network_handle_replay(network_frames &f, const ombzre::Event &ev);
// "RT_SET_TIME <microseconds>", the whole title.
bool network_is_rt_set_time(const std::string &title);
void network_handle_rt_set_time(const std::string &title);
// The loop's timers that send changed definitions and mappings to the peers.
int network_definition_timer(zloop_t *loop, int timer_id, void *arg);
int network_mapping_timer(zloop_t *loop, int timer_id, void *arg);
