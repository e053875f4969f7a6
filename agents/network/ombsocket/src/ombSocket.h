// The TCP and UDP module of the socket bridge. One worker thread (an actor with an event loop)
// creates, watches and frees every TCP and UDP endpoint; each endpoint bears a name, which is
// also the name of its input and/or output on the agent.
//
// - TCP endpoints are ZeroMQ STREAM sockets (raw TCP, one identity per connection), bound
//   (isServer) or connected; they get an input and an output.
// - UDP endpoints are IPv4 datagram sockets: a listener (isServer; also a multicast listener for
//   a group address) gets an output, a sender gets an input.
// - A value written to an input is handed to the worker thread, which alone touches the sockets:
//   the values of one input leave in the order they were written.
// - isText: values are texts (STRING IOs), otherwise bytes (DATA IOs).
#pragma once

#include <cstdint>

namespace ombsocket {

struct ombSocket_t;

enum SocketKind : int32_t {
    SOCKET_TCP = 0,
    SOCKET_UDP_SENDER = 1,
    SOCKET_UDP_LISTENER = 2,
    SOCKET_UDP_MULTICAST_LISTENER = 3,
};

// Creates the module and starts its thread.
ombSocket_t *ombSocket_new();
// Ends the thread and closes every socket; the IOs stay with the agent. Clears *self_p.
void ombSocket_destroy(ombSocket_t **self_p);
// Asks the thread to open an endpoint at `url` ("tcp://..." or "udp://host:port"). An empty name
// or one the module holds is refused with an ERROR; the outcome shows in the log and the agent's
// definition.
void ombSocket_createSocket(ombSocket_t *self, const char *name, const char *url, bool isServer,
                            bool isText);
// Asks the thread to close the endpoint of that name, if any.
void ombSocket_removeSocket(ombSocket_t *self, const char *name);

// For tests: whether the module holds an endpoint of that name, and its kind.
bool ombSocket_hasSocket(ombSocket_t *self, const char *name, SocketKind *kind = nullptr);

} // namespace ombsocket
