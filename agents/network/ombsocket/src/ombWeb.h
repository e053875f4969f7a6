// The WebSocket module of the socket bridge. A command thread (an actor with an event loop)
// creates and removes endpoints; each endpoint has its own libwebsockets context, served by its
// own listener thread. An endpoint bears a name: the agent gets an input and an output of that
// name. A value written to the input is queued for every connected peer and sent as one text
// message; each complete message received is written to the output. Data endpoints carry their
// bytes as Base64 text.
//
// Threads and what they share:
// - the command thread builds and frees the endpoint records; the table of records is changed
//   under the module's table mutex;
// - each listener thread runs every libwebsockets event of its endpoint (connections, reads,
//   writes, a client's reconnection timer) and owns its list of open connections;
// - the thread that writes an input (the library's network thread) finds the record under the
//   table mutex and queues the message on the sessions under the record's session mutex, then
//   wakes the listener (lws_cancel_service); a listener adds and frees its sessions under that
//   same session mutex, and each session's queue has a mutex of its own.
#pragma once

namespace ombsocket {

struct ombWeb_t;

// Creates the module and starts its command thread. The paths are those of the certificate
// and private key of secure ("wss://") servers; empty or null when not configured.
ombWeb_t *ombWeb_new(const char *certPath, const char *keyPath);
// Ends the command thread and closes every endpoint; the IOs stay with the agent. Clears *self_p.
void ombWeb_destroy(ombWeb_t **self_p);
// Asks for a server (isServer) or client at `url` ("ws://host:port" or "wss://host:port"). An
// empty name or one the module holds is refused with an ERROR.
void ombWeb_createWebSocket(ombWeb_t *self, const char *name, const char *url, bool isServer,
                            bool isText);
// Asks for the endpoint of that name to be closed, if any.
void ombWeb_removeWebSocket(ombWeb_t *self, const char *name);

// The libwebsockets log lines, routed to the agent's log.
void log_emit_function(int level, const char *line);

// For tests: whether the module holds an endpoint of that name, and its connected peers (a
// client: 1 when connected).
bool ombWeb_hasWebSocket(ombWeb_t *self, const char *name, int *peers = nullptr);

} // namespace ombsocket
