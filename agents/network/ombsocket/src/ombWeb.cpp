/*
 * Opens and runs WebSocket endpoints, servers and clients, and joins each to an input and an
 * output of the agent that bear its name. The public functions send commands to one command
 * thread, which alone changes the table while it runs; each record has its own libwebsockets
 * context, served by its own listener thread. A value written to an input is queued in the ring of
 * each connected session and the listener is woken to send it; received fragments are joined, then
 * written to the output. A client that fails to connect or loses its connection retries after a
 * delay. Nested locks are taken in the order tableMutex, sessionsMutex, Session::mutex.
 */
#include "ombWeb.h"

#include "endpoints.h"
#include "util.h"

#include <ruvidevi.h>

#include <czmq.h>
#include <libwebsockets.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ombsocket {

namespace {

// Counts messages, not bytes, and holds for each session: with 4096 messages waiting, the next one
// is refused while those queued stay.
constexpr size_t kRingSize = 4096;

// The libwebsockets per-connection data holds a pointer to one of these.
struct Session {
    // Needs no lock: the receive and close callbacks that touch it run on the listener thread,
    // whereas the ring is also filled by the threads that write inputs.
    std::string receiving; // the parts of the message being received (listener thread)
    std::mutex mutex;      // guards the ring
    std::deque<std::string> ring; // outgoing messages: LWS_PRE free bytes, then the text
};

struct WsRecord;
struct RetryTimer {
    lws_sorted_usec_list_t sul; // first: the scheduler hands its address back
    WsRecord *record;
};

// Indexed by WsRecord::attempts: the first retry waits 1000 ms, the second 2000 ms, the fifth and
// all later ones 5000 ms. The jitter adds up to 20 percent, so the first wait lies between 1000
// and 1200 ms.
const uint32_t backoff_ms[] = {1000, 2000, 3000, 4000, 5000};
const lws_retry_bo_t retry = {
    backoff_ms,                                     // retry_ms_table
    LWS_ARRAY_SIZE(backoff_ms),                     // retry_ms_table_count
    LWS_RETRY_CONCEAL_ALWAYS,                       // conceal_count: attempts never stop
    0,                                              // secs_since_valid_ping
    0,                                              // secs_since_valid_hangup
    20,                                             // jitter_percent
};

// One endpoint with its context, listener thread and sessions. Its address is held by
// protocols[0].user, by the timer and by the listener's argument, so a record stays where it was
// allocated and only its unique_ptr moves.
struct WsRecord {
    std::string name;
    std::string url;
    std::string host;
    int port = 0;
    int isSecure = 0;
    bool isText = false;
    bool isServer = false;
    zactor_t *listener = nullptr;
    // Created on the command thread before the listener starts, and destroyed by the listener once
    // it runs. Other threads use it only to call lws_cancel_service.
    lws_context *context = nullptr;
    // Set by s_free_record on another thread. It ends the service loop and also keeps the
    // callbacks from scheduling retries or touching the IOs while the context is being torn down.
    std::atomic<int> stop{0};
    // Set once the owner has woken the service for the last time: the listener destroys the
    // context (and its wake-up descriptor) only after that. The $TERM that follows would order it
    // too, but through the messaging library, which the thread checker cannot see.
    std::atomic<bool> lastWakeDone{false};
    std::vector<lws *> connections; // listener thread only
    RetryTimer timer{};
    uint16_t attempts = 0;          // listener thread only
    // A client's attempt under way, from its start until it is established or has failed
    // (listener thread only): libwebsockets ends an attempt in several ways, and an attempt
    // ends once.
    bool attemptOpen = false;
    std::mutex sessionsMutex;       // guards clientSession and serverSessions
    Session *clientSession = nullptr;
    std::vector<Session *> serverSessions;
    // The second entry stays zeroed, which is how libwebsockets finds the end of the list.
    lws_protocols protocols[2]{};
    std::string bindAddress; // empty: every interface
    ombWeb_t *module = nullptr;
    const char *kindText() const { return isServer ? "server" : "client"; }
};

} // namespace

struct ombWeb_t {
    zactor_t *actor = nullptr;
    // Guards sending on the actor's pipe and its destruction: a CZMQ socket must not be used by
    // two threads at once, and the public functions may be called from several.
    std::mutex pipeMutex;
    zloop_t *loop = nullptr; // the command thread's
    std::mutex tableMutex;   // the table changes on the command thread only, under it
    std::map<std::string, std::unique_ptr<WsRecord>> table;
    std::string certPath;
    std::string keyPath;
};

// Receives the log lines of libwebsockets, which end in a newline; it is cut because the agent's
// log calls get the text as one line. Levels other than error and warning become debug lines that
// keep the level's number.
void log_emit_function(int level, const char *line)
{
    std::string text = line ? line : "";
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (level == LLL_ERR)
        omb_error("[LWS] %s", text.c_str());
    else if (level == LLL_WARN)
        omb_warn("[LWS] %s", text.c_str());
    else
        omb_debug("[LWS] (log level : %d) : %s", level, text.c_str());
}

namespace {

// The way from a callback back to its endpoint: s_create_ws stores the record in the protocol's
// user pointer. The result is null for a wsi that has no protocol bound yet, and
// lws_protocol_callback then falls back to the library's default handling.
WsRecord *recordOf(lws *wsi)
{
    const lws_protocols *protocol = wsi ? lws_get_protocol(wsi) : nullptr;
    return protocol ? static_cast<WsRecord *>(protocol->user) : nullptr;
}

void s_ombweb_manage_inputs(omb_io_type_t, const char *name, omb_io_value_type_t value_type, void *value,
                            size_t value_size, void *my_data);

// Runs when the endpoint is created and again when a client reconnects after its IOs were removed.
// The observer is set on each call, also when the input was already there, since values reach the
// sessions only through it.
void s_create_io(WsRecord *record)
{
    // a TCP or UDP socket of the same name may have made them: both then share them
    omb_io_value_type_t type = record->isText ? OMB_STRING_T : OMB_DATA_T;
    if (!omb_input_exists(record->name.c_str()))
        omb_input_create(record->name.c_str(), type, nullptr, 0);
    if (!omb_output_exists(record->name.c_str()))
        omb_output_create(record->name.c_str(), type, nullptr, 0);
    omb_observe_input(record->name.c_str(), s_ombweb_manage_inputs, record->module);
}

// A client's IOs go when its connection is lost or an attempt fails, and come back in
// LWS_CALLBACK_CLIENT_ESTABLISHED. A server's stay until REMOVE_WS, whether or not anyone is
// connected.
void s_remove_io(WsRecord *record)
{
    omb_input_remove(record->name.c_str());
    omb_output_remove(record->name.c_str());
}

// addWSMessageToRingBuffer: false when the ring is full (the message is then dropped).
bool addWSMessageToRingBuffer(WsRecord *record, Session *session, const std::string &text)
{
    std::lock_guard<std::mutex> guard(session->mutex);
    if (session->ring.size() >= kRingSize) {
        omb_error("Insertion in ring buffer failed");
        return false;
    }
    // lws_write puts the frame header into the LWS_PRE bytes before the text, so they are reserved
    // here. A text of 5 bytes makes a payload of LWS_PRE + 5.
    std::string payload(LWS_PRE, '\0');
    payload += text;
    session->ring.push_back(std::move(payload));
    // This is the libwebsockets call meant for use from another thread. It raises
    // LWS_CALLBACK_EVENT_WAIT_CANCELLED on the listener thread, which then asks for the writeable
    // callbacks itself.
    lws_cancel_service(record->context);
    return true;
}

void s_ombweb_manage_inputs(omb_io_type_t, const char *name, omb_io_value_type_t value_type, void *value,
                            size_t value_size, void *my_data)
{
    auto *self = static_cast<ombWeb_t *>(my_data);
    if (!value)
        return;
    // Held to the end of the function: a record is taken out of the table under this mutex before
    // it is freed, so the one found here stays alive while its sessions are used.
    std::lock_guard<std::mutex> tableGuard(self->tableMutex);
    auto found = self->table.find(name);
    if (found == self->table.end())
        return;
    WsRecord *record = found->second.get();
    const char *bytes = static_cast<const char *>(value);
    // A string value ends at its first NUL or at value_size, whichever comes first.
    size_t size = value_type == OMB_STRING_T ? strnlen(bytes, value_size) : value_size;
    // Frames go out as text, so a data endpoint sends Base64: the bytes 01 02 03 travel as "AQID".
    // A text endpoint given bytes sends them up to the first NUL.
    std::string text = record->isText ? std::string(bytes, strnlen(bytes, size)) : base64Encode(bytes, size);
    std::lock_guard<std::mutex> sessionsGuard(record->sessionsMutex);
    if (!record->isServer) {
        // Without a connection the value is dropped, not kept for the next one; a server with no
        // client does the same below.
        if (!record->clientSession)
            return;
        omb_info("Send input %s value on websocket", name);
        addWSMessageToRingBuffer(record, record->clientSession, text);
    } else {
        if (record->serverSessions.empty())
            return;
        omb_info("Send input %s value on %zu client websockets", name, record->serverSessions.size());
        for (Session *session : record->serverSessions)
            addWSMessageToRingBuffer(record, session, text);
    }
}

void s_connect_ws_client(lws_sorted_usec_list_t *sul);

void s_schedule_retry(WsRecord *record)
{
    omb_info("Try to reconnect ws client %s(%s) ... (attempt %d)", record->name.c_str(), record->url.c_str(),
             (int)record->attempts);
    // Picks the delay from the table by attempts and increments the counter. It must run on the
    // listener thread, as the scheduler is not made for calls from others while the context is
    // being served.
    lws_retry_sul_schedule(record->context, 0, &record->timer.sul, &retry, s_connect_ws_client,
                           &record->attempts);
}

void s_connect_ws_client(lws_sorted_usec_list_t *sul)
{
    // Valid because sul is the first member of RetryTimer, so both have the same address.
    WsRecord *record = reinterpret_cast<RetryTimer *>(sul)->record;
    if (record->stop)
        return;
    lws_client_connect_info info{};
    info.context = record->context;
    info.address = record->host.c_str();
    info.port = record->port;
    // LCCSCF_USE_SSL stands alone, without the flags that relax the checks of the server's
    // certificate.
    info.ssl_connection = record->isSecure ? LCCSCF_USE_SSL : 0;
    info.path = "/";
    info.host = record->host.c_str();
    info.origin = nullptr;
    info.protocol = nullptr;
    // No subprotocol is asked of the server, so the connection is bound to ours by its local name.
    // Without that binding, recordOf could not find the record in the callbacks.
    info.local_protocol_name = record->protocols[0].name;
    info.retry_and_idle_policy = &retry;
    // Set before the call, because libwebsockets may report the failure through the callback
    // before lws_client_connect_via_info returns. The callback then clears the flag and schedules
    // the retry, and the test below avoids scheduling a second one.
    record->attemptOpen = true;
    if (!lws_client_connect_via_info(&info) && record->attemptOpen) {
        record->attemptOpen = false;
        s_schedule_retry(record);
    }
}

// A client's attempt that ends before its connection is established (refused, a handshake
// that never comes or is refused): the IOs go, the next attempt is scheduled.
void s_client_attempt_failed(WsRecord *record, const char *error)
{
    // Cleared first, so that the further callbacks libwebsockets raises for the same attempt, such
    // as LWS_CALLBACK_WSI_DESTROY, do not count it again.
    record->attemptOpen = false;
    omb_log(OMB_LOG_INFO, "lws_protocol_callback", "[LWS_PROTOCOL] Connection error on ws client %s(%s) : %s",
            record->name.c_str(), record->url.c_str(), error ? error : "(null)");
    if (record->stop)
        return;
    if (omb_input_exists(record->name.c_str())) {
        // Blocks this record's listener thread for a second; other endpoints go on, each having
        // its own context and thread. Later failures in a row skip the wait, as the IOs are then
        // gone.
        zclock_sleep(1000);
        s_remove_io(record);
    }
    s_schedule_retry(record);
}

// The per-connection memory of libwebsockets is zeroed raw storage in which no constructor runs,
// so it holds just a pointer. The pointer is null until the connection is established and again
// after it has closed.
Session *&sessionSlot(void *user) { return *static_cast<Session **>(user); }

void s_free_session(Session *session) { delete session; }

// A complete message received: written to the output (a data endpoint's after Base64 decoding).
void s_deliver(WsRecord *record, const std::string &message)
{
    if (record->isText) {
        // Each piece is written to the output on its own, so one message can give several values.
        // A string_view need not end in NUL, hence the copy before c_str().
        for (std::string_view piece : textPieces(message.data(), message.size()))
            omb_output_set_string(record->name.c_str(), std::string(piece).c_str());
        return;
    }
    // Decoding stops at the first NUL, if there is one. A text that is not Base64 is reported and
    // dropped whole, so the output keeps its last value.
    std::string_view text(message.data(), strnlen(message.data(), message.size()));
    std::optional<std::string> bytes = base64Decode(text);
    if (!bytes) {
        omb_error("message of %zu bytes received on ws %s %s(%s) is not Base64: it is dropped", message.size(),
                  record->kindText(), record->name.c_str(), record->url.c_str());
        return;
    }
    omb_output_set_data(record->name.c_str(), bytes->data(), bytes->size());
}

// The bytes of a message cut by the end of its connection are reported, never passed on as a
// whole message.
void s_report_unfinished(WsRecord *record, Session *session)
{
    if (session && !session->receiving.empty())
        omb_error("connection of ws %s %s(%s) closed in the middle of a message: its first %zu bytes are dropped",
                  record->kindText(), record->name.c_str(), record->url.c_str(), session->receiving.size());
}

// Runs on the thread that serves or destroys the context, normally the listener. Returning 0 keeps
// the connection, and a negative value makes libwebsockets close it.
int lws_protocol_callback(lws *wsi, lws_callback_reasons reason, void *user, void *in, size_t len)
{
    WsRecord *record = recordOf(wsi);
    if (!record)
        return lws_callback_http_dummy(wsi, reason, user, in, len);
    const char *name = record->name.c_str();
    const char *url = record->url.c_str();
    switch (reason) {
    case LWS_CALLBACK_PROTOCOL_INIT: omb_debug("[LWS_CALLBACK_PROTOCOL_INIT] Initiate a lws protocol"); break;

    case LWS_CALLBACK_FILTER_PROTOCOL_CONNECTION:
        omb_info("[LWS_PROTOCOL] Handshake has been received from a client on ws server %s(%s). Response is not "
                 "sent yet.",
                 name, url);
        break;

    case LWS_CALLBACK_ESTABLISHED: {
        omb_info("[LWS_PROTOCOL] New connection established on ws server %s(%s). Handshake completed", name, url);
        record->connections.push_back(wsi);
        Session *session = new Session();
        sessionSlot(user) = session;
        // The session goes into its slot before it is published here; from then on the threads
        // that write inputs can queue messages for it.
        std::lock_guard<std::mutex> guard(record->sessionsMutex);
        record->serverSessions.push_back(session);
        break;
    }

    case LWS_CALLBACK_CLIENT_ESTABLISHED: {
        record->attemptOpen = false;
        record->connections.push_back(wsi);
        // The next loss of the connection starts again at the shortest delay.
        record->attempts = 0;
        if (!omb_input_exists(name))
            s_create_io(record);
        omb_info("[LWS_PROTOCOL] Connection established on ws client %s(%s). Handshake completed", name, url);
        Session *session = new Session();
        sessionSlot(user) = session;
        std::lock_guard<std::mutex> guard(record->sessionsMutex);
        record->clientSession = session;
        break;
    }

    case LWS_CALLBACK_RECEIVE:
    case LWS_CALLBACK_CLIENT_RECEIVE: {
        Session *session = user ? sessionSlot(user) : nullptr;
        if (!session)
            break;
        if (in && len > 0)
            session->receiving.append(static_cast<const char *>(in), len);
        // A message may come in several callbacks, as fragments or because it exceeds the receive
        // buffer: "hel" then "lo" is delivered once, as "hello".
        if (!lws_is_final_fragment(wsi))
            break;
        omb_info("[LWS_PROTOCOL] Receive message on ws %s %s(%s)", record->kindText(), name, url);
        std::string message;
        // Empties the buffer for the next message before this one is delivered. An empty message
        // is not written to the output.
        message.swap(session->receiving);
        if (!message.empty())
            s_deliver(record, message);
        break;
    }

    case LWS_CALLBACK_RECEIVE_PONG:
        omb_info("[LWS_PROTOCOL] Receive PONG packets on ws server %s(%s)", name, url);
        break;
    case LWS_CALLBACK_CLIENT_RECEIVE_PONG:
        omb_info("[LWS_PROTOCOL] Receive PONG packets on ws client %s(%s)", name, url);
        break;

    case LWS_CALLBACK_SERVER_WRITEABLE:
    case LWS_CALLBACK_CLIENT_WRITEABLE: {
        Session *session = user ? sessionSlot(user) : nullptr;
        if (!session)
            break;
        std::string payload;
        bool more = false;
        {
            std::lock_guard<std::mutex> guard(session->mutex);
            // The usual case for a connection that was woken because of another one's message:
            // every connection is asked at each wake-up.
            if (session->ring.empty())
                break;
            // The message is taken out under the lock but written after its release, so a slow
            // write does not hold up the threads that write inputs.
            payload = std::move(session->ring.front());
            session->ring.pop_front();
            more = !session->ring.empty();
        }
        omb_debug("[LWS_PROTOCOL] Send a message from ws %s %s(%s). Message : %s", record->kindText(), name, url,
                  payload.c_str() + LWS_PRE);
        size_t size = payload.size() - LWS_PRE;
        if (lws_write(wsi, reinterpret_cast<unsigned char *>(payload.data()) + LWS_PRE, size, LWS_WRITE_TEXT)
            < (int)size) {
            omb_error("could not write a message of %zu bytes on ws %s %s(%s)", size, record->kindText(), name, url);
            return -1;
        }
        // One message is written per writeable callback, as libwebsockets expects. With three
        // queued, this asks for two more callbacks.
        if (more)
            lws_callback_on_writable(wsi);
        break;
    }

    case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
        omb_debug("[LWS_CALLBACK_EVENT_WAIT_CANCELLED]");
        // Only this thread may ask for writeable callbacks. The wake-up does not say which session
        // has a message, so all connections are asked.
        for (lws *connection : record->connections)
            lws_callback_on_writable(connection);
        break;

    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
        if (record->isServer)
            omb_info("[LWS_PROTOCOL] Client initiated close on ws server %s(%s)", name, url);
        break;

    case LWS_CALLBACK_CLOSED: {
        omb_info("[LWS_PROTOCOL] Connection closed on ws server %s(%s)", name, url);
        record->connections.erase(std::remove(record->connections.begin(), record->connections.end(), wsi),
                                  record->connections.end());
        Session *session = user ? sessionSlot(user) : nullptr;
        if (!session)
            break;
        s_report_unfinished(record, session);
        {
            // The session leaves the list under the mutex before it is freed: a thread writing an
            // input walks the list under the same mutex and so cannot meet a freed session.
            std::lock_guard<std::mutex> guard(record->sessionsMutex);
            auto &sessions = record->serverSessions;
            sessions.erase(std::remove(sessions.begin(), sessions.end(), session), sessions.end());
        }
        sessionSlot(user) = nullptr;
        s_free_session(session);
        break;
    }

    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        if (record->attemptOpen)
            s_client_attempt_failed(record, in ? static_cast<const char *>(in) : nullptr);
        break;

    // An attempt dropped without a connection error (a server that takes the connection but
    // never answers the handshake, which libwebsockets gives up after its time-out) is one too.
    case LWS_CALLBACK_CLIENT_HTTP_DROP_PROTOCOL:
    case LWS_CALLBACK_CLOSED_CLIENT_HTTP:
    case LWS_CALLBACK_WSI_DESTROY:
        // These reasons also come for connections that were established and closed normally;
        // attemptOpen is false then and nothing is scheduled.
        if (!record->isServer && record->attemptOpen)
            s_client_attempt_failed(record, nullptr);
        return lws_callback_http_dummy(wsi, reason, user, in, len);

    case LWS_CALLBACK_CLIENT_CLOSED: {
        omb_info("[LWS_PROTOCOL] Connection closed on ws client %s(%s)", name, url);
        record->connections.erase(std::remove(record->connections.begin(), record->connections.end(), wsi),
                                  record->connections.end());
        Session *session = user ? sessionSlot(user) : nullptr;
        if (session) {
            s_report_unfinished(record, session);
            {
                std::lock_guard<std::mutex> guard(record->sessionsMutex);
                if (record->clientSession == session)
                    record->clientSession = nullptr;
            }
            sessionSlot(user) = nullptr;
            s_free_session(session);
        }
        // When the endpoint is being stopped, its context is about to go or is being destroyed, so
        // no retry may be scheduled on it.
        if (record->stop)
            break;
        s_remove_io(record);
        s_schedule_retry(record);
        break;
    }

    case LWS_CALLBACK_PROTOCOL_DESTROY: omb_info("%s websocket removed at %s", record->kindText(), url); break;

    default: return lws_callback_http_dummy(wsi, reason, user, in, len);
    }
    return 0;
}

void lws_listener_actor(zsock_t *pipe, void *args)
{
    auto *record = static_cast<WsRecord *>(args);
    // zactor_new blocks in the creating thread until this signal.
    zsock_signal(pipe, 0);
    // lws_service sleeps until something happens, so setting stop is not enough: s_free_record
    // also has to wake it.
    while (!record->stop && lws_service(record->context, 0) >= 0) {
    }
    // The service loop may also end by an error, long before the endpoint is removed. Waiting for
    // $TERM keeps the context alive meanwhile, since threads writing inputs may still call
    // lws_cancel_service on it.
    for (;;) {
        char *message = zstr_recv(pipe);
        if (!message)
            break;
        bool term = streq(message, "$TERM");
        zstr_free(&message);
        if (term)
            break;
    }
    while (!record->lastWakeDone.load(std::memory_order_acquire))
        std::this_thread::yield();
    lws_context_destroy(record->context);
    record->context = nullptr;
}

// s_ombweb_free_internal_connection
void s_free_record(std::unique_ptr<WsRecord> record)
{
    // The order matters: stop is set before the wake-up, so that the woken loop sees it, and
    // lastWakeDone comes after the last use of the context here. zactor_destroy then waits until
    // the listener has returned.
    record->stop = 1;
    if (record->listener) {
        lws_cancel_service(record->context);
        record->lastWakeDone.store(true, std::memory_order_release);
        // A record whose context was created but whose listener never started is handled by the
        // branch below.
        zactor_destroy(&record->listener); // the listener destroys the context
    } else if (record->context) {
        lws_context_destroy(record->context);
        record->context = nullptr;
    }
    // Destroying the context raises the close callbacks, which free their sessions; this frees
    // what is left. The guard is a local, so the mutex is released before the record that contains
    // it is destroyed.
    std::lock_guard<std::mutex> guard(record->sessionsMutex);
    for (Session *session : record->serverSessions)
        s_free_session(session);
    record->serverSessions.clear();
    if (record->clientSession)
        s_free_session(record->clientSession);
    record->clientSession = nullptr;
}

bool s_create_ws(ombWeb_t *self, WsRecord *record)
{
    std::optional<HostPort> hostPort;
    if (strncmp(record->url.c_str(), "ws://", 5) == 0)
        hostPort = splitHostPort(record->url, "ws://");
    else if (strncmp(record->url.c_str(), "wss://", 6) == 0) {
        hostPort = splitHostPort(record->url, "wss://");
        record->isSecure = 1;
    }
    if (!hostPort) {
        urlPortUsable(record->url); // says why
        return false;
    }
    record->host = hostPort->host;
    record->port = hostPort->port;

    record->protocols[0].name = "lws_protocol";
    record->protocols[0].callback = lws_protocol_callback;
    record->protocols[0].per_session_data_size = sizeof(Session *);
    record->protocols[0].rx_buffer_size = 0;
    record->protocols[0].user = record;
    lws_context_creation_info info{};
    info.protocols = record->protocols;
    // IPv4 only: with IPv6 on, libwebsockets would listen on every address whatever the url says
    info.options = LWS_SERVER_OPTION_DISABLE_IPV6;
    // -1 leaves the process's group and user as they are.
    info.gid = -1;
    info.uid = -1;
    if (record->isServer) {
        // the server listens on the address of its url only ("*" or 0.0.0.0: every interface)
        std::optional<BindAddress> address = listeningAddress(record->host);
        if (!address) {
            omb_error("could not resolve %s to listen on it", record->host.c_str());
            return false;
        }
        record->bindAddress = address->any ? "" : address->address;
        info.port = record->port;
        info.iface = record->bindAddress.empty() ? nullptr : record->bindAddress.c_str();
        info.vhost_name = record->host.c_str();
        info.options |= LWS_SERVER_OPTION_HTTP_HEADERS_SECURITY_BEST_PRACTICES_ENFORCE;
    } else {
        // A client's context opens no listening port.
        info.port = CONTEXT_PORT_NO_LISTEN;
    }
    if (record->isSecure)
        info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    if (record->isSecure && record->isServer) {
        // Both settings are checked before returning, so one try reports everything that is
        // missing. A secure client needs neither.
        bool missing = false;
        if (self->certPath.empty()) {
            omb_error("no http certificate has been configured");
            missing = true;
        }
        if (self->keyPath.empty()) {
            omb_error("no http private key has been configured");
            missing = true;
        }
        if (missing)
            return false;
        omb_info("server websocket at %s will use cert %s and key %s", record->url.c_str(), self->certPath.c_str(),
                 self->keyPath.c_str());
        info.ssl_cert_filepath = self->certPath.c_str();
        info.ssl_private_key_filepath = self->keyPath.c_str();
    }
    record->context = lws_create_context(&info);
    if (!record->context)
        return false;
    record->timer.record = record;
    return true;
}

void s_create_websocket(ombWeb_t *self, const char *name, const char *url, bool isServer, bool isText)
{
    {
        std::lock_guard<std::mutex> guard(self->tableMutex);
        // Checked again on the command thread, because two creations of one name may both be
        // queued before the first is carried out. Nothing can take the name between this check and
        // the insertion, as only this thread inserts.
        if (self->table.count(name)) {
            omb_error("socket with name %s already exists, command will be ignored", name);
            return;
        }
    }
    auto record = std::make_unique<WsRecord>();
    record->name = name;
    record->url = url;
    record->isServer = isServer;
    record->isText = isText;
    record->module = self;
    if (!s_create_ws(self, record.get())) {
        omb_error("could not create connection at %s", url);
        s_free_record(std::move(record));
        return;
    }
    // Stays valid after the move below: the table takes over the ownership, and the record keeps
    // its address.
    WsRecord *r = record.get();
    s_create_io(r);
    {
        std::lock_guard<std::mutex> guard(self->tableMutex);
        self->table[r->name] = std::move(record);
    }
    if (r->isServer) {
        r->listener = zactor_new(lws_listener_actor, r);
        omb_info("server websocket created at %s", r->url.c_str());
    } else {
        // Scheduled before the listener starts, while no other thread uses the context. The delay
        // of 1 microsecond makes the first attempt run as soon as the listener serves the context,
        // on its thread like all later attempts.
        lws_sul_schedule(r->context, 0, &r->timer.sul, s_connect_ws_client, 1);
        r->listener = zactor_new(lws_listener_actor, r);
        omb_info("client websocket created at %s", r->url.c_str());
    }
}

void s_remove_websocket(ombWeb_t *self, const char *name)
{
    std::unique_ptr<WsRecord> removed;
    {
        std::lock_guard<std::mutex> guard(self->tableMutex);
        auto found = self->table.find(name);
        if (found == self->table.end())
            return;
        // Taken out under the lock but freed after it: s_free_record waits for the listener
        // thread, and holding tableMutex meanwhile would block every thread that writes an input
        // or looks up a name.
        removed = std::move(found->second);
        self->table.erase(found);
    }
    if (omb_input_exists(name))
        s_remove_io(removed.get());
    s_free_record(std::move(removed));
}

// Handles one command per call; returning -1 ends the loop and with it the command thread. The
// frames are read in the order they are sent: command, name, url, isServer, isText. The popped
// strings and frames belong to this function, which frees them.
int s_web_manage_parent(zloop_t *, zsock_t *pipe, void *arg)
{
    auto *self = static_cast<ombWeb_t *>(arg);
    zmsg_t *msg = zmsg_recv(pipe);
    if (!msg)
        return -1;
    char *command = zmsg_popstr(msg);
    int result = 0;
    if (!command) {
        omb_error("command is NULL for parent message: rejecting");
    } else if (streq(command, "CREATE_WS")) {
        char *name = zmsg_popstr(msg);
        char *url = zmsg_popstr(msg);
        zframe_t *isServer = zmsg_pop(msg);
        zframe_t *isText = zmsg_pop(msg);
        assert(name && url && isServer && isText);
        s_create_websocket(self, name, url, frameFlag(isServer), frameFlag(isText));
        zstr_free(&name);
        zstr_free(&url);
        zframe_destroy(&isServer);
        zframe_destroy(&isText);
    } else if (streq(command, "REMOVE_WS")) {
        char *name = zmsg_popstr(msg);
        assert(name);
        s_remove_websocket(self, name);
        zstr_free(&name);
    } else if (streq(command, "STOP_LOOP") || streq(command, "$TERM")) {
        // $TERM is what zactor_destroy sends.
        omb_info("ombweb stopping...");
        result = -1;
    }
    zstr_free(&command);
    zmsg_destroy(&msg);
    return result;
}

void s_command_actor(zsock_t *pipe, void *args)
{
    auto *self = static_cast<ombWeb_t *>(args);
    self->loop = zloop_new();
    zloop_reader(self->loop, pipe, s_web_manage_parent, self);
    // Without this, zloop drops a reader whose socket reports an error.
    zloop_reader_set_tolerant(self->loop, pipe);
    zsock_signal(pipe, 0);
    zloop_start(self->loop);
    zloop_destroy(&self->loop);
}

} // namespace

ombWeb_t *ombWeb_new(const char *certPath, const char *keyPath)
{
    auto *self = new ombWeb_t();
    self->certPath = certPath ? certPath : "";
    // Takes one bit per level: with three levels the mask would be (1 << 3) - 1 = 7, binary 111.
    // The setting is global to the process, not tied to this module.
    self->keyPath = keyPath ? keyPath : "";
    // every level libwebsockets has (the debugging ones as DEBUG lines)
    lws_set_log_level((1 << LLL_COUNT) - 1, log_emit_function);
    self->actor = zactor_new(s_command_actor, self);
    return self;
}

void ombWeb_destroy(ombWeb_t **self_p)
{
    if (!self_p || !*self_p)
        return;
    // The command thread is ended first, so that no new record can enter the table. The table is
    // then emptied under its mutex, after which a value written to an input finds no record, and
    // the records are freed without the lock.
    ombWeb_t *self = *self_p;
    {
        std::lock_guard<std::mutex> guard(self->pipeMutex);
        zactor_destroy(&self->actor);
    }
    std::map<std::string, std::unique_ptr<WsRecord>> table;
    {
        std::lock_guard<std::mutex> guard(self->tableMutex);
        table.swap(self->table);
    }
    for (auto &entry : table)
        s_free_record(std::move(entry.second));
    delete self;
    *self_p = nullptr;
}

// Returns once the command is sent; the endpoint is made later on the command thread, and a
// failure there shows only in the log. An empty url fails the assertion.
void ombWeb_createWebSocket(ombWeb_t *self, const char *name, const char *url, bool isServer, bool isText)
{
    assert(self && url && *url);
    if (!ombsocket::endpointNameIsFree(__func__, self->tableMutex, self->table, name))
        return;
    ombsocket::sendEndpointCreation(self->actor, self->pipeMutex, "CREATE_WS", name, url, isServer, isText);
}

void ombWeb_removeWebSocket(ombWeb_t *self, const char *name)
{
    assert(self);
    if (!name)
        return;
    // Keeps the two frames of this command from mixing with those of another thread. The NULL ends
    // the argument list of zstr_sendx.
    std::lock_guard<std::mutex> guard(self->pipeMutex);
    zstr_sendx(self->actor, "REMOVE_WS", name, NULL);
}

bool ombWeb_hasWebSocket(ombWeb_t *self, const char *name, int *peers)
{
    std::lock_guard<std::mutex> guard(self->tableMutex);
    auto found = self->table.find(name);
    if (found == self->table.end())
        return false;
    // Optional, and left untouched when the name is unknown. A server with three clients gives 3;
    // a client gives 1 when connected, otherwise 0.
    if (peers) {
        WsRecord *record = found->second.get();
        std::lock_guard<std::mutex> sessionsGuard(record->sessionsMutex);
        *peers = record->isServer ? (int)record->serverSessions.size() : record->clientSession ? 1 : 0;
    }
    return true;
}

} // namespace ombsocket
