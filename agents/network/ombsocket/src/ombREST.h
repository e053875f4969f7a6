// The REST client of the socket bridge: an HTTP client on libcurl, published on the agent
// network as the services get, post, posts, put, puts and delete, each answered with a call of
// the caller's service "reply" (url, body).
//
// The request operations (ombREST_get ...) run on the caller's thread and return when the
// request is over; one process-wide mutex makes the requests of all clients strictly one at a
// time. The services do not run their requests on the library's network thread: they queue them
// for the client's own request thread, which performs them in the order of the calls and sends
// the replies, so that a slow or silent server never holds up the rest of the agent.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ombsocket {

struct ombREST_t;

// Request kinds as reported to completion handlers (a form post reports 3 as well).
enum ombREST_kind { OMBREST_GET = 0, OMBREST_POST = 1, OMBREST_PUT = 2, OMBREST_DELETE = 3 };

// Called when a request completed (whatever its HTTP status): the url, the kind, the response
// bytes (null when none came; always followed by a zero byte) and their count, the user data.
typedef void (ombREST_handler)(const char *url, int kind, const char *body, size_t size, void *user);

// One item of a multipart form: kind 0 sends the contents of the file named by the value (with
// its file name); any other kind sends the value itself.
struct ombREST_formItem {
    int32_t kind;
    char name[1024];
    char value[1024];
};

// A new client, or null (after an ERROR) when libcurl gives no handle.
ombREST_t *ombREST_new();
// Ends the request thread (a request under way is aborted, queued ones are dropped with a log
// line), frees the client and clears *self_p.
void ombREST_destroy(ombREST_t **self_p);
// Time-out of each request in seconds, 0 for none (the default).
void ombREST_setTimeout(ombREST_t *self, int64_t seconds);
// User agent sent with each request (null: libcurl's own; "ombREST/1.0" at creation).
void ombREST_setUserAgent(ombREST_t *self, const char *userAgent);
// Extra request header lines ("Name: value").
void ombREST_addHeader(ombREST_t *self, const char *header);
void ombREST_clearHeaders(ombREST_t *self);

// One request each; a failure (no connection, time-out, bad url, a scheme other than http or
// https) is logged as ERROR "http query failed (<url>): <reason>" and the handler is not called.
void ombREST_get(ombREST_t *self, const char *url, ombREST_handler *handler, void *user);
void ombREST_post(ombREST_t *self, const char *url, const void *bytes, size_t count,
                  ombREST_handler *handler, void *user);
void ombREST_put(ombREST_t *self, const char *url, const void *bytes, size_t count,
                 ombREST_handler *handler, void *user);
void ombREST_delete(ombREST_t *self, const char *url, ombREST_handler *handler, void *user);
void ombREST_form(ombREST_t *self, const char *url, const ombREST_formItem *items, size_t count,
                  ombREST_handler *handler, void *user);

// Declares the six services on the default agent, with this client as their user data.
void ombREST_registerInRuvidevi(ombREST_t *self);

} // namespace ombsocket
