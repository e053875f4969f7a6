// What the proxy's program and its four sides share: the settings written by the program
// before the sides start, the sides' entry points, and helpers for the messages on their pipes
// and for names, values and certificates.
#pragma once

#include <czmq.h>
#include <ruvidevi.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct lws_context;
struct lws_protocols;

namespace ombproxy {

inline constexpr const char *kProxyFamily = "CA2FFA9FAABE4781A21E590FABEABC67";
// The family of the agents that a proxy carries: virtual agents and pseudo-agents.
inline constexpr const char *kCarriedFamily = "582E79F9B5B44C8EADBDEE6E613CC5AC";
inline constexpr const char *kEditorFamily = "A05A3E677E0842B4BE8C2C29BE55BF7E";
inline constexpr const char *kEditorName = "Ruvidevi-Editor";
// The default certificate of the local and remote sides (CZMQ certificate format, secret keys
// included; CZMQ keeps the secret keys in the file named "<path>_secret"): the path in this
// variable, or else the file below.
inline constexpr const char *kDefaultCertVariable = "RUVIDEVI_PROXY_CERT";
inline constexpr const char *kDefaultCertPath = "~/Documents/Ruvidevi/proxy_default.cert";

// Settings written by the program before the sides start, read by them afterwards.
struct SharedSettings {
    std::string localCert;         // --localCert
    std::string publicCerts;       // --publicCerts
    std::string remoteCert;        // --remoteCert
    std::string localPublicCert;   // --localPublicCert
    std::string httpCert;          // --httpCert: WebSocket and HTTP servers
    std::string httpKey;           // --httpPrivateKey
    std::string accessToken;       // from --tokenFile: WebSocket and HTTP clients must present it
    std::string localEndpoint;     // --local, for "ENDPOINTS"
    std::string remoteEndpoint;    // --remote
    bool readOnly = false;
    std::string prefix;
    bool rt = false;
    bool localVerbose = false;
    bool remoteVerbose = false;
    bool wsVerbose = false;
};
extern SharedSettings shared;

// Set by a side that cannot start, before it signals the main thread: the status that the
// process ends with (a side reporting "STOPPED" leaves it unset).
extern std::atomic<int> sideStartFailure;
// Records the failure above and signals the main thread; the side's thread then ends.
void failStart(zsock_t *pipe, int status = -1);

// ---- the sides ------------------------------------------------------------------------------

void local_setAgentsFilter(const char *list);
void local_initActor(zsock_t *pipe, void *endpoint);
void remote_initActor(zsock_t *pipe, void *endpoint);
void ws_initWSActor(zsock_t *pipe, void *url);
void ws_interruptLWSLoop();
void http_setAgents(const char *list);
void http_initHTTPActor(zsock_t *pipe, void *url);
extern std::atomic<bool> http_interrupted;
// Sets the flag above and wakes the HTTP server's loop.
void http_interruptLoop();

// For the fuzz targets: messages handled as the sides' threads handle them, on sides of their
// own without endpoint (what they would send goes nowhere). The message is taken.
void local_fuzzRouterMessage(zmsg_t *msg);
void remote_fuzzDealerMessage(zmsg_t *msg, bool last);
void ws_fuzzMessages(const std::vector<std::string> &messages);

// ---- pipe messages --------------------------------------------------------------------------

// A message for a side's pipe: the command, then the writer's monotonic time in milliseconds
// as an 8-byte frame.
zmsg_t *pipeMessage(const char *command);
// Takes the timestamp frame of a pipe message; a delay above 5 ms is logged, except the first.
void analyzeDelay(zmsg_t *msg, const char *command, bool &firstLatencySeen, const char *function);

// Where the library's callbacks, on the library's threads, post messages for a side's thread:
// one in-process queue without limit, written under a mutex, read by the side's loop.
class Inbox {
public:
    // Makes the queue; false when it cannot be made.
    bool open();
    // The socket that the side's loop reads.
    zsock_t *reader() const { return reader_; }
    // Posts a message (taken); dropped once the queue is closed.
    void post(zmsg_t **msg);
    void close();

private:
    std::mutex mutex_;
    zsock_t *reader_ = nullptr;
    zsock_t *writer_ = nullptr;
};

// ---- names, values, frames ------------------------------------------------------------------

// The agent names of an --agents text: blanks become "_", cut at commas, empty pieces skipped,
// each name at most 1,024 characters.
std::vector<std::string> parseAgentList(const char *list);

// The text of a frame, or nullopt when there is no frame.
std::optional<std::string> popText(zmsg_t *msg);
// The same; a missing frame is logged as an ERROR under `function` with `format` and `title`.
std::optional<std::string> needText(zmsg_t *msg, const char *function, const char *format, const char *title);

// Observes every input and attribute of an agent with `io` and gives every service without a
// handler `service`, all with `data`.
void observeAll(ombagent_t *agent, ombagent_io_fn *io, ombagent_service_fn *service, void *data);

// The name and the uuid of a library agent.
std::string agentName(ombagent_t *agent);
std::string agentUuid(ombagent_t *agent);
// The value of a proxy-to-proxy value frame checked against its type: integer 4 bytes, double
// 8 bytes, bool at least 1 byte, string a text (cut at its first zero byte), impulsion
// anything, data any bytes. nullopt when the frame cannot hold a value of that type.
struct Value {
    omb_io_value_type_t type = OMB_UNKNOWN_T;
    int i = 0;
    double d = 0;
    bool b = false;
    std::string bytes; // string and data
};
std::optional<Value> readValue(omb_io_value_type_t type, zframe_t *frame);
// The frame of a value as the library hands it over (strings with their zero byte).
zframe_t *valueFrame(omb_io_value_type_t type, const void *value, size_t size);

// The server settings of a --ws or --http url: "scheme://host:port", read as "scheme //host port"
// once every ":" is a blank; what follows the port's digits is passed over. None without the
// three, or with a port outside 1-65535.
struct ServerUrl {
    std::string scheme;
    std::string host;
    int port = 0;
};
std::optional<ServerUrl> parseServerUrl(const std::string &url);

// Whether `given` equals `expected`, in a time that does not depend on where they differ.
bool sameSecret(const std::string &given, const std::string &expected);

// ---- JSON ------------------------------------------------------------------------------------

// The member `key` of a JSON map (the first of that key), or null.
const omb_json_node_t *jsonMember(const omb_json_node_t *map, const char *key);
// Adds a value of the library's form to a generator: integer, double, string, true/false, data
// in Base64 (null when empty with `emptyDataIsNull`, else an empty text), null for the others.
void jsonAddValue(omb_json_t *json, omb_io_value_type_t type, const void *value, size_t size, bool emptyDataIsNull);

// ---- WebSocket and HTTP servers -------------------------------------------------------------

// Where libwebsockets' own lines go (errors, warnings, notices), logged under `function`.
void routeServerLog(const char *function);
// A libwebsockets server for the url "scheme://host:port" with `protocols`: listening on the
// url's address only ("*" or 0.0.0.0: every interface; IPv4), TLS with the --httpCert and
// --httpPrivateKey files when both are given. Null when the url or the server is refused.
// With `ownListener` the server listens nowhere and takes the connections a RequestGate hands
// over, with header space for kMaxRequestHead.
lws_context *makeServer(const std::string &url, const lws_protocols *protocols, bool ownListener = false);
// How long the servers let a connection wait on the other end (a request without its answer,
// a handshake, a body) before closing it: libwebsockets' default, given so that a side that
// holds a connection back can arm the same time-out.
inline constexpr int kServerTimeoutSeconds = 5;
// Whether the WebSocket and HTTP servers use TLS.
bool serversUseTls();

// The longest request head (request line and headers) the HTTP side takes.
inline constexpr size_t kMaxRequestHead = 32768;
// The HTTP side's own listener in front of its server (http_gate.cpp): a request whose head is
// longer than kMaxRequestHead is answered "text/plain" 414 (request line) or 431 (headers) and
// closed by the gate; other connections are handed to the server (makeServer with
// `ownListener`), which then reads them.
class RequestGate {
public:
    ~RequestGate();
    // Listens on the url's address and port as makeServer would; false when it cannot.
    bool listen(const std::string &url);
    // The gate thread, handing connections over to `context` (woken by lws_cancel_service).
    void start(lws_context *context);
    // Ends the thread and closes what it still holds; before the server is destroyed.
    void stop();
    // On the server thread, on LWS_CALLBACK_EVENT_WAIT_CANCELLED: adopts the connections let
    // through.
    void adoptPassed(lws_context *context);

private:
    void run();
    int listener_ = -1;
    int wake_ = -1;
    lws_context *context_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<int> passed_;
};
// A monitor of a proxy-to-proxy socket, started, for the events that the sides log.
zactor_t *startMonitor(zsock_t *socket, bool verbose);
// Whether an "Authorization" header value carries the access token (always, without one).
bool tokenAccepted(const std::string &authorization);

// ---- certificates ---------------------------------------------------------------------------

// The default certificate of the local and remote sides: read from its file; when that file
// does not exist it is made (secret keys included, readable by its owner only) and a WARNING
// says that the proxies that must reach each other need the same file. NULL (logged under
// `function`) when it can be neither read nor made.
zcert_t *loadDefaultCertificate(const char *function);

} // namespace ombproxy
