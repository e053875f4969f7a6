/*
 * Shared ground for the proxy's sides: framing of messages between threads and proxies, typed
 * values to and from frames and JSON, URL and token checks, libwebsockets server creation and the
 * default CURVE certificate. A value leaves through valueFrame and comes back through readValue,
 * which refuses frames that do not fit the type, so the two must change together. Parsers here
 * report bad input with an empty optional or a null pointer and leave the reaction to the caller.
 * The settings in shared steer token checking and TLS, and are read here without a lock. Frames,
 * certificates, monitors and servers returned from here belong to the caller.
 */
#include "proxy.h"

#include <process.h>
#include <util.h>

#include <libwebsockets.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>

namespace ombproxy {

SharedSettings shared;
// Zero means that no side has reported a failed start.
std::atomic<int> sideStartFailure{0};

// Reports a failed start from inside an actor. The code is stored before the signal because
// zactor_new returns on that signal, so whoever created the actor can read the failure right away.
void failStart(zsock_t *pipe, int status)
{
    // A failure that comes with status 0 is stored as -1, since 0 would read as success.
    sideStartFailure = status == 0 ? -1 : status;
    zsock_signal(pipe, 0);
}

// Builds a two-frame message, the command and then the sending time in monotonic milliseconds,
// which analyzeDelay reads back. The time is a raw int64_t in host byte order, so it only suits
// threads of one process.
zmsg_t *pipeMessage(const char *command)
{
    zmsg_t *msg = zmsg_new();
    zmsg_addstr(msg, command);
    int64_t now = zclock_mono();
    zmsg_addmem(msg, &now, sizeof(now));
    return msg;
}

// Expects the command frame to be popped already, so that the next frame is the time; that frame
// is consumed even when its size is not that of a time.
void analyzeDelay(zmsg_t *msg, const char *command, bool &firstLatencySeen, const char *function)
{
    zframe_t *frame = zmsg_pop(msg);
    if (!frame)
        return;
    if (zframe_size(frame) == sizeof(int64_t)) {
        int64_t sent;
        memcpy(&sent, zframe_data(frame), sizeof(sent));
        int64_t delay = zclock_mono() - sent;
        // The first late message only sets the flag and later ones are logged. Sent at 100 and
        // handled at 107, the delay is 7 ms and counts as late; exactly 5 ms does not.
        if (delay > 5) {
            if (firstLatencySeen)
                omb_log(OMB_LOG_WARN, function, "thread latency detected : %lld ms (%s)", (long long)delay,
                        command);
            firstLatencySeen = true;
        }
    }
    zframe_destroy(&frame);
}

// Returns false when a socket cannot be made, bound or connected; close() then releases whatever
// was created.
bool Inbox::open()
{
    std::lock_guard<std::mutex> guard(mutex_);
    // a name of its own for each inbox: one named after its address could meet the endpoint of an
    // inbox just closed at that address, which stays taken until ZeroMQ has closed its socket
    static std::atomic<unsigned long> inboxes{0};
    std::string endpoint = "inproc://ombproxy-inbox-" + std::to_string(++inboxes);
    reader_ = zsock_new(ZMQ_PULL);
    writer_ = zsock_new(ZMQ_PUSH);
    if (!reader_ || !writer_)
        return false;
    // Zero removes the queue limits, so a slow reader does not make post() block or lose messages.
    // The limits must be set before bind and connect, as they apply to connections made
    // afterwards.
    zsock_set_rcvhwm(reader_, 0);
    zsock_set_sndhwm(writer_, 0);
    return zsock_bind(reader_, "%s", endpoint.c_str()) == 0 && zsock_connect(writer_, "%s", endpoint.c_str()) == 0;
}

// Takes ownership of the message in every case. The mutex lets several threads share the one
// writer socket, which ZeroMQ does not allow without locking.
void Inbox::post(zmsg_t **msg)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (writer_)
        zmsg_send(msg, writer_);
    // After a successful send the pointer is already null and this does nothing; after close() or
    // a failed send it frees the message, which is dropped silently.
    zmsg_destroy(msg);
}

void Inbox::close()
{
    std::lock_guard<std::mutex> guard(mutex_);
    zsock_destroy(&writer_);
    zsock_destroy(&reader_);
}

// Splits at commas, turns blanks and tabs into underscores, skips empty entries and cuts long
// names: "a b,,c" gives "a_b" and "c". Duplicates are kept.
std::vector<std::string> parseAgentList(const char *list)
{
    std::vector<std::string> names;
    if (!list)
        return names;
    std::string text = list;
    for (char &c : text)
        if (c == ' ' || c == '\t')
            c = '_';
    size_t start = 0;
    // With "<=", a list ending in a comma makes one last pass on an empty entry, which is skipped;
    // start then passes the size and the loop ends.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        std::string name = text.substr(start, comma - start);
        if (!name.empty())
            names.push_back(name.substr(0, OMB_MAX_AGENT_NAME_LENGTH));
        start = comma + 1;
    }
    return names;
}

// An absent frame gives nullopt, while an empty frame gives an empty text; callers can tell the
// two apart.
std::optional<std::string> popText(zmsg_t *msg)
{
    zframe_t *frame = msg ? zmsg_pop(msg) : nullptr;
    if (!frame)
        return std::nullopt;
    std::string text(reinterpret_cast<const char *>(zframe_data(frame)), zframe_size(frame));
    zframe_destroy(&frame);
    text.resize(strnlen(text.c_str(), text.size())); // a text ends at its first zero byte
    return text;
}

// The frame stays the caller's. Numbers need their exact size, a boolean at least one byte, and an
// impulsion ignores whatever the frame holds.
std::optional<Value> readValue(omb_io_value_type_t type, zframe_t *frame)
{
    if (!frame)
        return std::nullopt;
    Value value;
    value.type = type;
    const auto *bytes = reinterpret_cast<const char *>(zframe_data(frame));
    size_t size = zframe_size(frame);
    switch (type) {
    case OMB_INTEGER_T:
        if (size != sizeof(int))
            return std::nullopt;
        memcpy(&value.i, bytes, sizeof(int));
        return value;
    case OMB_DOUBLE_T:
        if (size != sizeof(double))
            return std::nullopt;
        memcpy(&value.d, bytes, sizeof(double));
        return value;
    case OMB_BOOL_T:
        if (size < 1)
            return std::nullopt;
        value.b = bytes[0] != 0;
        return value;
    case OMB_STRING_T:
        // Stops at the first zero byte or at the end of the frame, so a text sent without its
        // terminator is still read within bounds.
        value.bytes.assign(bytes, strnlen(bytes, size));
        return value;
    case OMB_IMPULSION_T:
        return value;
    case OMB_DATA_T:
        value.bytes.assign(bytes, size);
        return value;
    default:
        return std::nullopt;
    }
}

// A null value gives an empty frame, which readValue refuses for integers, doubles and booleans
// but takes as empty for texts and data.
zframe_t *valueFrame(omb_io_value_type_t type, const void *value, size_t size)
{
    if (type == OMB_IMPULSION_T || !value)
        return zframe_new(nullptr, 0);
    // "abc" becomes 4 bytes, whatever size says; the value must therefore be zero-terminated.
    if (type == OMB_STRING_T) // the library's size counts the zero byte: keep exactly one
        return zframe_new(value, strlen(static_cast<const char *>(value)) + 1);
    return zframe_new(value, size);
}

std::optional<ServerUrl> parseServerUrl(const std::string &url)
{
    // Every ":" made a blank, then a scheme, "//", a host and a port, whatever follows the port's
    // digits ("ws://host:5000/x" is port 5000). The scheme is a whole word: cut at three
    // characters, "http" and "https" would leave "p //" or "ps //" where "//" is looked for.
    std::string text = url;
    std::replace(text.begin(), text.end(), ':', ' ');
    char scheme[1024] = "", host[1024] = "";
    int port = 0;
    if (url.size() >= 1024 || sscanf(text.c_str(), "%1023s //%1023s %d", scheme, host, &port) != 3)
        return std::nullopt;
    if (port < 1 || port > 65535)
        return std::nullopt;
    ServerUrl server;
    server.scheme = scheme;
    server.host = host;
    server.port = port;
    return server;
}

// Differences are gathered over the whole length instead of returning at the first one, so the
// time taken does not tell how many leading characters match. Only a different length ends early.
bool sameSecret(const std::string &given, const std::string &expected)
{
    if (given.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < given.size(); ++i)
        difference |= (unsigned char)(given[i] ^ expected[i]);
    return difference == 0;
}

// The format must hold exactly one %s, filled with title. An empty text is not an error; only a
// missing frame is logged.
std::optional<std::string> needText(zmsg_t *msg, const char *function, const char *format, const char *title)
{
    std::optional<std::string> text = popText(msg);
    if (!text)
        omb_log(OMB_LOG_ERROR, function, format, title);
    return text;
}

// Gives the agent's present inputs and attributes one callback and its services another, all with
// the same data pointer. Anything added to the agent later needs its own registration.
void observeAll(ombagent_t *agent, ombagent_io_fn *io, ombagent_service_fn *service, void *data)
{
    size_t count = 0;
    char **inputs = ombagent_input_list(agent, &count);
    for (size_t i = 0; i < count; ++i)
        ombagent_observe_input(agent, inputs[i], io, data);
    omb_free_io_list(inputs, count);
    char **attributes = ombagent_attribute_list(agent, &count);
    for (size_t i = 0; i < count; ++i)
        ombagent_observe_attribute(agent, attributes[i], io, data);
    omb_free_io_list(attributes, count);
    char **services = ombagent_service_list(agent, &count);
    // A document may name a service "": no callback can be given to it.
    for (size_t i = 0; i < count; ++i)
        if (*services[i])
            ombagent_service_init(agent, services[i], service, data);
    omb_free_services_list(services, count);
}

std::string agentName(ombagent_t *agent)
{
    char *name = ombagent_name(agent);
    std::string text = name ? name : "";
    free(name);
    return text;
}

std::string agentUuid(ombagent_t *agent)
{
    char *uuid = ombagent_uuid(agent);
    std::string text = uuid ? uuid : "";
    free(uuid);
    return text;
}

// The caller owns the returned actor.
zactor_t *startMonitor(zsock_t *socket, bool verbose)
{
    zactor_t *monitor = zactor_new(zmonitor, socket);
    if (verbose)
        zstr_sendx(monitor, "VERBOSE", nullptr);
    for (const char *event : {"CONNECTED", "DISCONNECTED", "LISTENING", "BIND_FAILED", "ACCEPTED", "ACCEPT_FAILED",
                              "CLOSE_FAILED", "HANDSHAKE_SUCCEEDED", "HANDSHAKE_FAILED_NO_DETAIL",
                              "HANDSHAKE_FAILED_PROTOCOL", "HANDSHAKE_FAILED_AUTH"})
        zstr_sendx(monitor, "LISTEN", event, nullptr);
    zstr_sendx(monitor, "START", nullptr);
    // Waits for the monitor to confirm START, so events from a bind or connect made after this
    // call are not missed.
    zsock_wait(monitor);
    return monitor;
}

bool serversUseTls() { return !shared.httpCert.empty() && !shared.httpKey.empty(); }

// Returns null when the URL cannot be parsed, its host gives no listening address, or
// libwebsockets refuses the settings. With ownListener the context opens no port itself.
lws_context *makeServer(const std::string &url, const lws_protocols *protocols, bool ownListener)
{
    std::optional<ServerUrl> server = parseServerUrl(url);
    std::optional<ombsocket::BindAddress> address;
    if (server)
        address = ombsocket::listeningAddress(server->host);
    if (!server || !address)
        return nullptr;
    // libwebsockets keeps pointers to these texts for the life of the server
    static std::mutex keptMutex;
    // A deque, because adding at its end leaves earlier strings in place; a vector could move them
    // and break pointers held by running servers. Entries are never removed.
    static std::deque<std::string> kept;
    const char *iface = nullptr, *host = nullptr;
    {
        std::lock_guard<std::mutex> guard(keptMutex);
        // Without an interface name libwebsockets listens on all interfaces.
        if (!address->any)
            iface = kept.emplace_back(address->address).c_str();
        host = kept.emplace_back(server->host).c_str();
    }
    lws_context_creation_info info{};
    info.port = ownListener ? CONTEXT_PORT_NO_LISTEN_SERVER : server->port;
    // The field is 16 bits wide, so kMaxRequestHead plus 1024 must stay below 65536.
    if (ownListener)
        info.max_http_header_data = (unsigned short)(kMaxRequestHead + 1024);
    info.iface = iface;
    info.vhost_name = host;
    info.protocols = protocols;
    info.gid = -1;
    info.uid = -1;
    info.options = LWS_SERVER_OPTION_DISABLE_IPV6;
    info.timeout_secs = kServerTimeoutSeconds;
    if (serversUseTls()) {
        info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        info.ssl_cert_filepath = shared.httpCert.c_str();
        info.ssl_private_key_filepath = shared.httpKey.c_str();
    }
    return lws_create_context(&info);
}

// Linear search where the first of duplicate keys wins. The result points into the map's tree and
// lives no longer than it.
const omb_json_node_t *jsonMember(const omb_json_node_t *map, const char *key)
{
    if (!map || map->type != OMB_JSON_MAP)
        return nullptr;
    for (size_t i = 0; i < map->u.object.len; ++i)
        if (map->u.object.keys[i] && streq(map->u.object.keys[i], key))
            return map->u.object.values[i];
    return nullptr;
}

// A null value is written as 0, false or an empty text according to its type. Only data uses size:
// the three bytes "abc" are written as "YWJj". Impulsions and unknown types become null.
void jsonAddValue(omb_json_t *json, omb_io_value_type_t type, const void *value, size_t size, bool emptyDataIsNull)
{
    switch (type) {
    case OMB_INTEGER_T: omb_json_add_int(json, value ? *static_cast<const int *>(value) : 0); break;
    case OMB_DOUBLE_T: omb_json_add_double(json, value ? *static_cast<const double *>(value) : 0); break;
    case OMB_STRING_T: omb_json_add_string(json, value ? static_cast<const char *>(value) : ""); break;
    case OMB_BOOL_T: omb_json_add_bool(json, value && *static_cast<const bool *>(value)); break;
    case OMB_DATA_T:
        if (!value || size == 0) {
            if (emptyDataIsNull)
                omb_json_add_null(json);
            else
                omb_json_add_string(json, "");
        } else
            omb_json_add_string(json, ombsocket::base64Encode(value, size).c_str());
        break;
    default: omb_json_add_null(json); break;
    }
}

namespace {
// The libwebsockets log callback has no user argument, so the name shown in log lines is kept here
// for the whole process. Only the pointer is stored: the text must outlive the logging.
const char *serverLogFunction = "log_emit_function";

void serverLog(int level, const char *line)
{
    std::string text = line ? line : "";
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (level == LLL_ERR)
        omb_log(OMB_LOG_ERROR, serverLogFunction, "[LWS] %s", text.c_str());
    else if (level == LLL_WARN)
        omb_log(OMB_LOG_WARN, serverLogFunction, "[LWS] %s", text.c_str());
    else
        omb_log(OMB_LOG_DEBUG, serverLogFunction, "[LWS] (log level : %d) : %s", level, text.c_str());
}
} // namespace

void routeServerLog(const char *function)
{
    serverLogFunction = function;
    // every level libwebsockets has (the debugging ones as DEBUG lines)
    lws_set_log_level((1 << LLL_COUNT) - 1, serverLog);
}

// With no token configured everything is accepted. Otherwise the header must start with exactly
// "Bearer ", case and single blank included, and the rest must equal the token.
bool tokenAccepted(const std::string &authorization)
{
    if (shared.accessToken.empty())
        return true;
    const std::string scheme = "Bearer ";
    if (authorization.compare(0, scheme.size(), scheme) != 0)
        return false;
    return sameSecret(authorization.substr(scheme.size()), shared.accessToken);
}

// Loads the certificate at the path from the environment variable, or at the built-in path when
// that is unset or empty, and creates one there if no file exists. A file that exists but cannot
// be loaded gives null and is not replaced.
zcert_t *loadDefaultCertificate(const char *function)
{
    const char *variable = getenv(kDefaultCertVariable);
    char path[OMB_MAX_PATH_LENGTH];
    ombagents::copyCut(path, variable && *variable ? variable : kDefaultCertPath);
    ombagents::expandHome(path, sizeof(path));
    if (zsys_file_exists(path)) {
        zcert_t *cert = zcert_load(path);
        if (!cert)
            omb_log(OMB_LOG_FATAL, function, "Could not load default certificate at '%s' : our agent will STOP", path);
        return cert;
    }
    zcert_t *cert = zcert_new();
    // The folder is cut out of a copy, since the full path is still needed for saving and for the
    // log. A file directly under "/" needs no folder.
    char *folder = strdup(path);
    if (char *slash = strrchr(folder, '/'); slash && slash != folder) {
        *slash = '\0';
        zsys_dir_create("%s", folder);
    }
    free(folder);
    // Files created by the save are open to their owner only, the secret key among them. The mask
    // belongs to the whole process, so it is put back at once, before the result is examined.
    mode_t previous = umask(077);
    int rc = cert ? zcert_save(cert, path) : -1;
    umask(previous);
    if (rc != 0) {
        omb_log(OMB_LOG_FATAL, function, "Could not create default certificate at '%s' : our agent will STOP", path);
        zcert_destroy(&cert);
        return nullptr;
    }
    omb_log(OMB_LOG_WARN, function,
            "default certificate created at '%s': proxies that reach each other without certificate options "
            "need a copy of this file (or %s naming it)",
            path, kDefaultCertVariable);
    return cert;
}

} // namespace ombproxy
