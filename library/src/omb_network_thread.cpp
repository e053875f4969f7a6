// The network thread: its loop over the pipe from the program and the discovery node, the
// pipe commands, its teardown when the loop ends; the discovery node it drives, and the sending
// of peer messages through that node.
#include "omb_network_private.h"

#include <arpa/inet.h>
#include <cerrno>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The network mutex (second in the order model -> network -> zyre): start, teardown and the
// sockets of a running network.
std::mutex s_network_mutex;
thread_local bool s_on_network_thread = false;

// "HANDLE_PUBLICATION" commands on the pipe go to the publication layer.
void (*s_inproc_publication_handler)(zmsg_t *) = nullptr;

// The node this module created; the context field is trusted only while it holds that node.
ombzre::Node *s_live_node = nullptr;

// ones already waiting are handled here, up to a bound, rather than one per turn of the loop.
// The node's socket and the pipe are watched by their descriptor like the subscribers: a
// ZeroMQ socket given to the loop as such costs each turn of the loop two questions to each
// socket (four system calls), whichever socket woke it.
constexpr int kEventBatch = 64;
constexpr int kCommandBatch = 16;

int s_node_reader(zloop_t *, zsock_t *socket, void *node)
{
    // read through the node: it then counts the peer's message as no longer waiting
    std::optional<ombzre::Event> ev = static_cast<ombzre::Node *>(node)->tryReceive();
    if (!ev) // nothing waiting, or a message that is not an event: then look again
        return zsock_events(socket) & ZMQ_POLLIN ? 0 : NETWORK_WATCH_EMPTY;
    if (ev->type == ombzre::EventType::Stop)
        return 0;
    return network_handle_event(*ev);
}


// ---- the pipe --------------------------------------------------------------------------------


int s_pipe_reader(zloop_t *, zsock_t *pipe, void *)
{
    zmsg_t *msg = zmsg_recv_nowait(pipe);
    if (!msg)
        return NETWORK_WATCH_EMPTY;
    char *command = zmsg_popstr(msg);
    if (!command) {
        NET_LOG(OMB_LOG_ERROR, "command is NULL for parent message: rejecting");
        zmsg_destroy(&msg);
        return 0;
    }
    int result = 0;
    if (streq(command, "STOP_LOOP") || streq(command, "$TERM"))
        result = -1;
    else if (streq(command, "HANDLE_PUBLICATION") && s_inproc_publication_handler) {
        s_inproc_publication_handler(msg);
        msg = nullptr;
    }
    zstr_free(&command);
    zmsg_destroy(&msg);
    return result;
}

// Until the pipe says "$TERM" (or closes).
void s_wait_for_term(zsock_t *pipe)
{
    for (;;) {
        char *command = zstr_recv(pipe);
        if (!command && zmq_errno() == EINTR)
            continue;
        const bool term = !command || streq(command, "$TERM");
        zstr_free(&command);
        if (term)
            return;
    }
}

} // namespace

// ---- the node --------------------------------------------------------------------------------

ombzre::Node *network_node(void)
{
    void *node = core_context ? core_context->node : nullptr;
    return node && node == s_live_node ? static_cast<ombzre::Node *>(node) : nullptr;
}

void network_adopt_node(ombzre::Node *node)
{
    s_lock_zyre_peer(__func__, __LINE__);
    core_context->node = node;
    s_live_node = node;
    s_unlock_zyre_peer(__func__, __LINE__);
}

ombzre::Node *network_forget_node(void)
{
    ombzre::Node *node = network_node();
    s_lock_zyre_peer(__func__, __LINE__);
    if (core_context)
        core_context->node = nullptr;
    s_live_node = nullptr;
    s_unlock_zyre_peer(__func__, __LINE__);
    return node;
}

ombzre::Node *network_lock_node(void)
{
    if (!core_network_started())
        return nullptr;
    s_lock_zyre_peer(__func__, __LINE__);
    ombzre::Node *node = network_node();
    if (!node)
        s_unlock_zyre_peer(__func__, __LINE__);
    return node;
}

void network_unlock_node(void) { s_unlock_zyre_peer(__func__, __LINE__); }

// Closes the log-stream socket and forgets it. Log lines on other threads read the field once,
// under the log mutex: once it is cleared and that mutex passed, none still uses the socket.
void network_close_log_stream(omb_core_context *ctx, const char *line)
{
    zsock_t *logger = __atomic_exchange_n(&ctx->logger, (zsock_t *)nullptr, __ATOMIC_ACQ_REL);
    admin_wait_for_log_lines();
    network_close_socket(&logger, ctx->network_log_stream_port);
    NET_LOG(OMB_LOG_DEBUG, "%s", line);
}

namespace {
// Whether a TCP socket can be bound on the address of `endpoint` ("tcp://<address>:<port>") as
// ZeroMQ binds it (address reuse on): no socket listens there any more.
bool s_port_is_free(const std::string &endpoint)
{
    const size_t colon = endpoint.rfind(':');
    if (endpoint.rfind("tcp://", 0) != 0 || colon == std::string::npos)
        return true;
    const std::string host = endpoint.substr(6, colon - 6);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)atoi(endpoint.c_str() + colon + 1));
    if (host != "*" && inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        return true;
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return true;
    const int on = 1;
    setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    const bool in_use = bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 &&
                        errno == EADDRINUSE;
    close(probe);
    return !in_use;
}
} // namespace

void network_close_socket(zsock_t **socket, unsigned fixed_port)
{
    if (!socket || !*socket)
        return;
    const char *bound = fixed_port ? zsock_endpoint(*socket) : nullptr;
    const std::string endpoint = bound ? bound : "";
    zsock_destroy(socket);
    if (endpoint.empty())
        return;
    for (int waited = 0; waited < 1000 && !s_port_is_free(endpoint); ++waited)
        usleep(1000);
}

void network_lock(void) { s_network_mutex.lock(); }
void network_unlock(void) { s_network_mutex.unlock(); }
bool network_on_network_thread(void) { return s_on_network_thread; }

void network_set_inproc_publication_handler(void (*handler)(zmsg_t *msg))
{
    s_inproc_publication_handler = handler;
}


// ---- peer messages through the node ----------------------------------------------------------

bool network_frame_text(zframe_t *frame, std::string &out, size_t max)
{
    if (!frame || zframe_size(frame) > max)
        return false;
    out.assign(reinterpret_cast<const char *>(zframe_data(frame)), zframe_size(frame));
    size_t nul = out.find('\0');
    if (nul != std::string::npos)
        out.resize(nul);
    return true;
}

zmsg_t *network_message(std::initializer_list<const char *> frames)
{
    zmsg_t *msg = zmsg_new();
    omb_ASSERT_ALLOC(msg);
    for (const char *f : frames)
        zmsg_addstr(msg, f ? f : "");
    return msg;
}

// Whisper and shout under the zyre mutex; the message is consumed.
void network_whisper(const char *peer_id, zmsg_t *msg)
{
    ombzre::Node *node = network_node();
    if (node) {
        s_lock_zyre_peer(__func__, __LINE__);
        node->whisper(peer_id, &msg);
        s_unlock_zyre_peer(__func__, __LINE__);
    }
    zmsg_destroy(&msg);
}

void network_shout(const char *group, zmsg_t *msg)
{
    ombzre::Node *node = network_node();
    if (node) {
        s_lock_zyre_peer(__func__, __LINE__);
        node->shout(group, &msg);
        s_unlock_zyre_peer(__func__, __LINE__);
    }
    zmsg_destroy(&msg);
}

// Whispers several messages to one peer in one go (they leave together); consumes them.
void network_whisper_all(const char *peer_id, std::vector<zmsg_t *> &messages)
{
    ombzre::Node *node = network_node();
    if (node && !messages.empty()) {
        s_lock_zyre_peer(__func__, __LINE__);
        node->whisperAll(peer_id, messages.data(), messages.size());
        s_unlock_zyre_peer(__func__, __LINE__);
    }
    for (zmsg_t *&msg : messages)
        zmsg_destroy(&msg);
    messages.clear();
}

// ---- the network thread ----------------------------------------------------------------------

void network_thread(zsock_t *pipe, void *args)
{
    auto *ctx = static_cast<omb_core_context *>(args);
    s_on_network_thread = true;
    network_lock();
    ctx->internal_pipe = pipe;
    if (ctx->security_enabled && !ctx->security_auth && ctx->security_public_certificates_directory) {
        ctx->security_auth = zactor_new(zauth, nullptr);
        if (ctx->security_auth) {
            zstr_sendx(ctx->security_auth, "CURVE", ctx->security_public_certificates_directory,
                       nullptr);
            zsock_wait(ctx->security_auth);
        }
    }
    for (void *a = zhash_first(ctx->agents); a; a = zhash_next(ctx->agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        agent->network_need_to_send_definition_update = false;
        agent->network_need_to_send_mapping_update = false;
        agent->network_activation_during_runtime = false;
    }
    auto *node = network_node();
    if (!node || !node->start()) {
        NET_LOG(OMB_LOG_ERROR, "could not start zyre node : Ruvidevi will interrupt immediately.");
        ctx->internal_pipe = nullptr;
        // The start sees no loop and ends this thread as any actor's: answer, then wait for it.
        zsock_signal(pipe, 0);
        network_unlock();
        s_wait_for_term(pipe);
        return;
    }
    ctx->loop = zloop_new();
    omb_ASSERT_ALLOC(ctx->loop);
    network_watch_socket(ctx->loop, pipe, s_pipe_reader, nullptr, kCommandBatch);
    network_watch_socket(ctx->loop, node->socket(), s_node_reader, node, kEventBatch);
    zloop_timer(ctx->loop, 1000, 0, network_definition_timer, nullptr);
    zloop_timer(ctx->loop, 1000, 0, network_mapping_timer, nullptr);
    network_user_timers_attach(ctx->loop); // user timers
    zsock_signal(pipe, 0);
    network_unlock();
    NET_LOG(OMB_LOG_DEBUG, "loop starting");
    zloop_start(ctx->loop);

    // Teardown: model mutex first, then the network mutex (the order everywhere).
    NET_LOG(OMB_LOG_DEBUG, "loop stopping...");
    model_read_write_lock(__func__, __LINE__);
    network_lock();
    zloop_destroy(&ctx->loop);
    network_unwatch_socket(nullptr, pipe);
    network_unwatch_socket(nullptr, node->socket());
    network_user_timers_detach(); // user timers
    ctx->internal_pipe = nullptr;
    NET_LOG(OMB_LOG_DEBUG, "cleaning network stack...");
    network_forget_node();
    node->stop();
    delete node;
    network_close_socket(&ctx->publisher, ctx->network_publishing_port);
    zsock_destroy(&ctx->ipc_publisher);
    NET_LOG(OMB_LOG_DEBUG, "cleaning internall communication stack...");
    if (ctx->network_ipc_full_path)
        unlink(ctx->network_ipc_full_path);
    zsock_destroy(&ctx->inproc_publisher);
    network_close_log_stream(ctx, "cleaning network structures...");
    std::vector<network_departure> gone = network_drop_remote_agents_of(nullptr);
    (void)gone; // agents of a stopped network leave without events
    network_forget_ping_budgets();
    while (zhash_size(ctx->zyre_peers) > 0) {
        auto *peer = static_cast<omb_zyre_peer_t *>(zhash_first(ctx->zyre_peers));
        zhash_delete(ctx->zyre_peers, peer->peer_id);
        network_free_peer(&peer);
    }
    // User timers lived in the loop just destroyed; their records go with it.
    for (void *t = zlist_first(ctx->timers); t; t = zlist_next(ctx->timers))
        free(t);
    zlist_purge(ctx->timers);
    s_free_string(&ctx->replay_channel);
    s_free_string(&ctx->network_ipc_full_path);
    s_free_string(&ctx->network_ipc_endpoint);
    zactor_destroy(&ctx->security_auth);
    NET_LOG(OMB_LOG_DEBUG, "loop stopped");
    auto forced = ctx->external_stop ? core_copy_observers(ctx->forced_stop_callbacks)
                                     : std::vector<omb_observer_t>();
    bool actor_alive = ctx->network_actor != nullptr;
    model_read_write_unlock(__func__, __LINE__);
    if (actor_alive)
        zstr_send(pipe, "LOOP_STOPPED");
    // Forced-stop callbacks run while the network mutex is held.
    for (const auto &o : forced)
        reinterpret_cast<omb_forced_stop_fn *>(o.cb)(o.data);
    network_unlock();
}
