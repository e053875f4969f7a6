// Sockets of the network loop watched by their file descriptor.
//
// At every turn, zmq_poll asks each ZeroMQ socket of the loop for its events, which costs a few
// system calls per socket whether it has anything or not: with one subscriber socket per peer,
// every value received paid for all the others. A socket watched here is polled by its
// descriptor instead, which only tells that its state may have changed; each time, the socket is
// read until it has nothing more, or up to a batch, in which case a timer of no delay brings the
// loop back to it after the other sockets have had their turn. "Nothing more" is a read without
// waiting that finds nothing: asking the socket for its events before each read would cost two
// system calls per message (ZeroMQ checks its command pipe and the process id), a read only
// checks them every hundred messages.
#include "omb_private.h"

#include <memory>
#include <unordered_map>

namespace {

struct Watch {
    zsock_t *socket;
    zloop_reader_fn *reader;
    void *arg;
    int batch;
    int retry_timer;
};

// Used by the network thread only.
std::unordered_map<zsock_t *, std::unique_ptr<Watch>> s_watches;

bool s_is_watched(const Watch *watch)
{
    auto found = s_watches.find(watch->socket);
    return found != s_watches.end() && found->second.get() == watch;
}

int s_retry(zloop_t *loop, int timer_id, void *arg);

int s_drain(zloop_t *loop, Watch *watch)
{
    zsock_t *socket = watch->socket;
    for (int read = 0;; ++read) {
        if (read == watch->batch) {
            if (watch->retry_timer < 0)
                watch->retry_timer = zloop_timer(loop, 0, 1, s_retry, watch);
            return 0;
        }
        const int result = watch->reader(loop, socket, watch->arg);
        if (result == -1)
            return -1;
        if (result == NETWORK_WATCH_EMPTY || !s_is_watched(watch))
            return 0; // nothing more, or the reader ended the watch
    }
}

int s_retry(zloop_t *loop, int, void *arg)
{
    auto *watch = static_cast<Watch *>(arg);
    watch->retry_timer = -1;
    return s_drain(loop, watch);
}

int s_signaled(zloop_t *loop, zmq_pollitem_t *, void *arg)
{
    return s_drain(loop, static_cast<Watch *>(arg));
}

zmq_pollitem_t s_item(zsock_t *socket)
{
    zmq_pollitem_t item{};
    item.fd = zsock_fd(socket);
    item.events = ZMQ_POLLIN;
    return item;
}

} // namespace

void network_watch_socket(zloop_t *loop, zsock_t *socket, zloop_reader_fn *reader, void *arg,
                          int batch)
{
    omb_REQUIRE(loop);
    omb_REQUIRE(socket);
    omb_REQUIRE(reader);
    network_unwatch_socket(loop, socket);
    auto watch = std::make_unique<Watch>(Watch{socket, reader, arg, batch > 0 ? batch : 1, -1});
    zmq_pollitem_t item = s_item(socket);
    zloop_poller(loop, &item, s_signaled, watch.get());
    zloop_poller_set_tolerant(loop, &item);
    // Whatever arrived before the descriptor was watched is read at the first turn.
    watch->retry_timer = zloop_timer(loop, 0, 1, s_retry, watch.get());
    s_watches[socket] = std::move(watch);
}

void network_unwatch_socket(zloop_t *loop, zsock_t *socket)
{
    auto found = s_watches.find(socket);
    if (found == s_watches.end())
        return;
    if (loop) {
        zmq_pollitem_t item = s_item(socket);
        zloop_poller_end(loop, &item);
        if (found->second->retry_timer >= 0)
            zloop_timer_end(loop, found->second->retry_timer);
    }
    s_watches.erase(found);
}
