// The HTTP side: `/call` calls a service of an agent of the network (and may wait for its
// reply), `/write` writes inputs; GET with URL arguments or POST with a JSON body. One
// libwebsockets server thread runs the requests; replies are seen by an observer of the
// network's messages and time-outs by library timers, on the library's threads, which store the
// answer under the side's lock and wake the server thread to write it.
#include "proxy.h"

#include <ruvidevi_internal.h>
#include <util.h>

#include <libwebsockets.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>

namespace ombproxy {

// Set once by http_interruptLoop and tested before each pass of the loop in http_initHTTPActor.
// Nothing here resets it, so a server started after an interrupt leaves its loop at once.
std::atomic<bool> http_interrupted{false};

namespace {
// Null except while the server runs. It is atomic because the threads that store answers and the
// one that interrupts the loop read it, while the server thread sets and clears it.
std::atomic<lws_context *> httpContext{nullptr};
RequestGate *httpGate = nullptr; // set while the server runs (server thread)
}

// The flag is set before the wake-up: a loop woken first could test the old flag and go back to
// wait in lws_service. When the context is still null there is nothing to wake, and the loop sees
// the flag before its first pass.
void http_interruptLoop()
{
    http_interrupted = true;
    if (lws_context *context = httpContext.load())
        lws_cancel_service(context);
}

namespace {

// The lock of the library's model, which covers `core_context` and the agents, definitions and
// tables reached from it. Caller name and line are passed along for each locking.
#define LOCK() model_read_write_lock(__func__, __LINE__)
#define UNLOCK() model_read_write_unlock(__func__, __LINE__)

const char *kCb = "protocol_callback";
// 16 << 20 is 16,777,216 bytes. A body of exactly that size is still accepted, since
// LWS_CALLBACK_HTTP_BODY tests with `>`.
constexpr size_t kMaxBodySize = 16u << 20;
constexpr int kDefaultTimeoutMs = 6000;

// The agents that requests may address; an empty list admits all but kEditorName. It is read
// without a lock, so it has to be filled before the server thread handles requests.
std::vector<std::string> http_agents;

// The state of one request, created in LWS_CALLBACK_HTTP and deleted by freeRecord, both on the
// server thread. Other threads hold bare pointers to it and may touch it only under sideMutex,
// after finding it in `records`.
struct Record {
    lws *wsi = nullptr;
    std::string body;
    bool isGet = false, isPost = false;
    // Stays set once the body passed kMaxBodySize, so that later pieces are not taken for the
    // start of a new body.
    bool tooLarge = false;
    std::string path;
    int status = 500;
    std::string contentType;
    std::string response;
    // Turns true once, in answerLocked, and makes that answer final: a reply, a time-out and an
    // error may compete, and the first one stored wins.
    bool answered = false;
};

struct ReplyDescription {
    std::string name;
    // In the declared order, which is also the order in which the observer pops the value frames
    // of the reply message.
    std::vector<std::pair<std::string, omb_io_value_type_t>> arguments;
};

// One call to one agent, as the observer needs it later: copies of the names and types, because
// the agent and its definition may be gone by the time the reply comes.
struct WaitingReply {
    // The client's own token, given back in the JSON answer when there was one. It never travels
    // to the agent, which sees the generated token instead.
    std::optional<std::string> clientToken;
    std::map<std::string, ReplyDescription> replies;
    std::string agent, agentUuid, service; // what was called
};

// One HTTP request that waits. It holds several calls when several agents bear the requested name;
// the first valid reply to one of them answers the request and removes the whole entry, so the
// other replies then find no token.
struct ClientWaiting {
    uint64_t id = 0;
    Record *record = nullptr;
    // Below 0 while no timer runs: between the registration in performCall and the start of the
    // timer, after the calls are sent.
    int timer = -1;
    std::map<std::string, WaitingReply> calls; // by the token the proxy generated
};

// The side's lock: waiting clients, answers stored by other threads, live records.
std::mutex sideMutex;
// A list, so that erasing one client leaves the iterators to the others valid, which the loops
// that remove while walking rely on.
std::list<ClientWaiting> clientsWaitingReply;
// The live records. A pointer is looked up here before it is followed, as its request may have
// been closed and deleted meanwhile.
std::set<Record *> records;
// Filled by answerLocked on whichever thread, emptied on the server thread in
// LWS_CALLBACK_EVENT_WAIT_CANCELLED: libwebsockets allows lws_callback_on_writable from its
// service thread, while lws_cancel_service may be called from others.
std::set<Record *> toWrite;
// Starts at 1, because performCall uses 0 for a request that does not wait.
uint64_t nextWaitingId = 1;

// ---- answers --------------------------------------------------------------------------------

// Stores the answer of a request (sideMutex held) and asks for the write. The text is taken
// whole: a reply's JSON of any size; the texts formatted here are bounded where they are made.
void answerLocked(Record *record, int status, bool json, const std::string &text)
{
    // The order of the two tests matters: `count` compares the pointer alone, and only a record
    // found there may be read. A second answer to the same request is dropped silently.
    if (!records.count(record) || record->answered)
        return;
    record->status = status;
    record->contentType = json ? "application/json" : "text/plain";
    record->response = text;
    record->answered = true;
    toWrite.insert(record);
    // Interrupts the wait in lws_service and brings LWS_CALLBACK_EVENT_WAIT_CANCELLED, which asks
    // for the write. Without it an answer stored by another thread would stay until some other
    // event.
    if (lws_context *context = httpContext.load())
        lws_cancel_service(context);
}

void http_closeHTTPRequest(Record *record, int status, bool json, const char *format, ...) OMB_PRINTF(4, 5);
// Takes sideMutex itself, and that mutex is not recursive: code that already holds it must call
// answerLocked instead. Longer texts are cut by vsnprintf, for example an error that quotes a
// large body; nothing is sent here, the answer is only stored.
void http_closeHTTPRequest(Record *record, int status, bool json, const char *format, ...)
{
    char text[4096]; // at most 4,095 characters
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::lock_guard<std::mutex> guard(sideMutex);
    answerLocked(record, status, json, text);
}

// For requests that are complete without a reply: a /write, or a /call that does not wait. The
// status alone carries the result.
void succeed(Record *record) { http_closeHTTPRequest(record, 200, false, "%s", ""); }

// Removes the waiting client of `id` (sideMutex held), stopping its timer.
void removeWaitingLocked(std::list<ClientWaiting>::iterator it)
{
    if (it->timer >= 0)
        omb_timer_stop(it->timer);
    clientsWaitingReply.erase(it);
}

// Searches by id rather than keeping an iterator from the registration, since between the two
// another thread may have answered and erased the entry. An id that is no longer there is no
// error.
void removeWaiting(uint64_t id)
{
    std::lock_guard<std::mutex> guard(sideMutex);
    for (auto it = clientsWaitingReply.begin(); it != clientsWaitingReply.end(); ++it)
        if (it->id == id) {
            removeWaitingLocked(it);
            return;
        }
}

// ---- admission and arguments ----------------------------------------------------------------

bool admitted(Record *record, const std::string &agent)
{
    if (agent == kEditorName
        || (!http_agents.empty() && std::find(http_agents.begin(), http_agents.end(), agent) == http_agents.end())) {
        http_closeHTTPRequest(record, 403, false, "Agent %s is unauthorised", agent.c_str());
        return false;
    }
    return true;
}

// One URL argument, at most `capacity` - 1 characters; nullopt when absent or longer.
std::optional<std::string> urlArgument(lws *wsi, const char *name, int capacity)
{
    std::vector<char> buffer((size_t)capacity + 1, '\0');
    // The "=" makes the match end with the whole name, so that looking for "agent" does not take
    // an argument "agentName".
    std::string key = std::string(name) + "=";
    const char *value = lws_get_urlarg_by_name(wsi, key.c_str(), buffer.data(), capacity);
    if (!value)
        return std::nullopt;
    // `value` points into `buffer`, which ends with this function; the string is a copy that
    // outlives it.
    return std::string(value);
}

// An argument value from its text (GET): nullopt when it does not convert.
bool addTextArgument(omb_service_arg_t **args, omb_io_value_type_t type, const std::string &text)
{
    switch (type) {
    case OMB_INTEGER_T: {
        int i;
        if (sscanf(text.c_str(), "%d", &i) != 1)
            return false;
        omb_service_args_add_int(args, i);
        return true;
    }
    case OMB_DOUBLE_T: {
        double d;
        if (sscanf(text.c_str(), "%lf", &d) != 1)
            return false;
        omb_service_args_add_double(args, d);
        return true;
    }
    case OMB_STRING_T: omb_service_args_add_string(args, text.c_str()); return true;
    case OMB_BOOL_T:
        // Only the digits are taken for a bool in the URL of a call; the words "true" and "false"
        // are accepted by /write, in unfitInputValue, not here.
        if (text != "0" && text != "1")
            return false;
        omb_service_args_add_bool(args, text == "1");
        return true;
    case OMB_DATA_T: {
        std::optional<std::string> bytes = ombsocket::base64Decode(text);
        if (!bytes)
            return false;
        // The size goes with the data because decoded bytes may contain zeros, which would end a C
        // string early.
        omb_service_args_add_data(args, bytes->data(), bytes->size());
        return true;
    }
    default: return false;
    }
}

// An argument value from JSON (POST).
bool http_convertAndAddJsonArgumentInList(omb_service_arg_t **args, omb_io_value_type_t type,
                                          const omb_json_node_t *value)
{
    // Reached when a declared argument has no member of its name in the JSON object: each declared
    // argument is required.
    if (!value)
        return false;
    switch (type) {
    case OMB_INTEGER_T:
        if (!omb_json_node_is_integer(value))
            return false;
        omb_service_args_add_int(args, (int)value->u.number.i);
        return true;
    case OMB_DOUBLE_T:
        if (!omb_json_node_is_double(value))
            return false;
        omb_service_args_add_double(args, value->u.number.d);
        return true;
    case OMB_STRING_T:
        if (value->type != OMB_JSON_STRING)
            return false;
        omb_service_args_add_string(args, value->u.string);
        return true;
    case OMB_BOOL_T:
        // A bool may also be given as a number, where anything other than zero is true: 0 gives
        // false, 2 and 0.5 give true. A string such as "true" is refused.
        if (value->type == OMB_JSON_TRUE || value->type == OMB_JSON_FALSE)
            omb_service_args_add_bool(args, value->type == OMB_JSON_TRUE);
        else if (value->type == OMB_JSON_NUMBER)
            omb_service_args_add_bool(args, omb_json_node_is_integer(value) ? value->u.number.i != 0
                                                                             : value->u.number.d != 0);
        else
            return false;
        return true;
    case OMB_DATA_T: {
        if (value->type != OMB_JSON_STRING)
            return false;
        std::optional<std::string> bytes = ombsocket::base64Decode(value->u.string);
        if (!bytes)
            return false;
        omb_service_args_add_data(args, bytes->data(), bytes->size());
        return true;
    }
    default: return false;
    }
}

// ---- bodies ---------------------------------------------------------------------------------

// The body's JSON, or null when it is none: the library's parser takes what follows the first
// value ("{...} garbage"), a body must hold that value alone (blanks and comments around it).
omb_json_node_t *parseBody(const std::string &body)
{
    // The parser takes a C string and would stop at an embedded zero byte, leaving the rest of the
    // body unread. A body with such a byte has a longer size than its C length and is refused.
    if (body.size() != strlen(body.c_str()))
        return nullptr;
    size_t i = 0;
    // Moves `i` past any mix of white space and comments, in as many rounds as needed. The cast is
    // there because isspace is undefined for negative values, which bytes above 127 can have as
    // plain char.
    auto skipBlanks = [&] {
        for (;;) {
            while (i < body.size() && isspace((unsigned char)body[i]))
                ++i;
            // With no line end left, `find` gives npos and the minimum turns it into the end of
            // the body. Otherwise `i` stops on the line end itself, which the next round skips as
            // a blank.
            if (body.compare(i, 2, "//") == 0)
                i = std::min(body.size(), body.find('\n', i));
            else if (body.compare(i, 2, "/*") == 0) {
                const size_t end = body.find("*/", i + 2);
                // A comment that is never closed takes up the rest of the body.
                i = end == std::string::npos ? body.size() : end + 2;
            }
            else
                return;
        }
    };
    skipBlanks();
    // Other first characters go to the parser unscanned: both POST handlers refuse a root that is
    // a plain value, so text after one changes nothing.
    if (i < body.size() && (body[i] == '{' || body[i] == '[')) {
        int depth = 0;
        bool text = false;
        for (; i < body.size(); ++i) {
            const char c = body[i];
            // Brackets inside a string do not count. In `{"a":"}"} x` the brace at index 6 is text
            // and the one at 8 brings the depth to 0; `i` goes to 9, the blank moves it to 10, and
            // 10 < 11 refuses the body because of the x.
            if (text) {
                if (c == '\\')
                    ++i;   // the escaped character
                else if (c == '"')
                    text = false;
            } else if (c == '"')
                text = true;
            else if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0) {
                ++i;
                break;
            }
        }
        skipBlanks();
        if (i < body.size())
            return nullptr;
    }
    return omb_json_node_parse_from_str(body.c_str());
}

// ---- /call ----------------------------------------------------------------------------------

struct CallRequest {
    std::string agent, service;
    bool wait = false;
    int timeoutMs = kDefaultTimeoutMs;
    std::optional<std::string> token;
    // the arguments of a declared service: from URL arguments (GET) or JSON (POST)
    std::function<bool(const omb_service_arg_t *declared, omb_service_arg_t **args)> arguments;
};

// The scan of the known agents, the calls and the answer (steps 6 to 8).
void performCall(Record *record, const CallRequest &request)
{
    uint64_t waitingId = 0;
    if (request.wait) {
        // Registered before the first call so that each token has a place to go. Until the timer
        // is started below, the entry can be ended by a reply or, on failure, by removeWaiting.
        std::lock_guard<std::mutex> guard(sideMutex);
        ClientWaiting waiting;
        waiting.id = waitingId = nextWaitingId++;
        waiting.record = record;
        clientsWaitingReply.push_back(std::move(waiting));
    }
    bool agentFound = false, serviceFound = false, argumentsValid = false, replyRegistered = false, called = false;
    // the known agents in table order, taken first: the calls below go through the same table
    std::vector<std::string> uuids;
    // The uuids are copied because zhash_first and zhash_next keep their position in the table
    // itself, which another walk would move, and because the lock is released around each call,
    // when agents may come or go.
    LOCK();
    for (void *item = zhash_first(core_context->remote_agents); item; item = zhash_next(core_context->remote_agents)) {
        auto *agent = static_cast<omb_remote_agent_t *>(item);
        if (!agent->uuid)
            break;
        uuids.push_back(agent->uuid);
    }
    // The model lock is held at the start of each round and after the last one. A round that makes
    // a call releases it and takes it again at its end, while each `continue` keeps it held.
    for (const std::string &known : uuids) {
        auto *agent = static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, known.c_str()));
        // The agent may have left the network while the lock was released for an earlier call.
        if (!agent)
            continue;
        if (!agent->definition || !agent->definition->name || request.agent != agent->definition->name)
            continue;
        agentFound = true;
        auto *service = agent->definition->services_table
                            ? static_cast<omb_service_t *>(
                                  zhash_lookup(agent->definition->services_table, request.service.c_str()))
                            : nullptr;
        if (!service)
            continue;
        serviceFound = true;
        omb_service_arg_t *args = nullptr;
        if (!request.arguments(service->arguments, &args)) {
            // Values converted before the one that failed are already in the list and have to be
            // freed.
            omb_service_args_destroy(&args);
            continue;
        }
        argumentsValid = true;
        std::string callToken;
        std::optional<WaitingReply> pending;
        if (request.wait) {
            // An agent whose service declares no reply could never answer a waiting client, so it
            // is not called at all. Another agent of the same name may still be.
            if (!service->replies_names || zlist_size(service->replies_names) == 0) {
                omb_service_args_destroy(&args);
                continue;
            }
            // http_saveServiceReply: the replies this call may get, under a token of ours
            zuuid_t *uuid = zuuid_new();
            // Copied before the destroy, since the returned text belongs to `uuid`. A fresh token
            // for each call keeps apart the replies of agents with the same name, and those of
            // clients that chose the same token of their own.
            callToken = zuuid_str_canonical(uuid);
            zuuid_destroy(&uuid);
            WaitingReply waiting;
            waiting.clientToken = request.token;
            waiting.agent = request.agent;
            waiting.agentUuid = agent->uuid;
            waiting.service = request.service;
            for (void *n = zlist_first(service->replies_names); n; n = zlist_next(service->replies_names)) {
                auto *reply = static_cast<omb_service_t *>(zhash_lookup(service->replies_table, static_cast<char *>(n)));
                if (!reply)
                    continue;
                // Name and argument types are copied out of the definition while the model lock
                // protects it; the observer later reads the reply with this copy alone.
                ReplyDescription description{reply->name, {}};
                for (omb_service_arg_t *a = reply->arguments; a; a = a->next)
                    description.arguments.emplace_back(a->name ? a->name : "", a->type);
                waiting.replies[reply->name] = description;
            }
            pending = std::move(waiting);
            replyRegistered = true;
        }
        // After UNLOCK neither `agent` nor `service` may be used, as their owner may free them.
        // What the call needs, the uuid and the converted arguments, is held here.
        std::string uuid = agent->uuid;
        UNLOCK();
        if (pending) {
            // registered before the call, so that a quick reply finds it (the model lock is not
            // held: the side's lock is never taken inside it)
            std::lock_guard<std::mutex> guard(sideMutex);
            // The entry may already be gone when an earlier agent of this loop has replied. The
            // token is then registered nowhere, the call is still made, and its reply is logged as
            // having an unknown token. Ids are unique, so the move happens at most once.
            for (ClientWaiting &client : clientsWaitingReply)
                if (client.id == waitingId)
                    client.calls[callToken] = std::move(*pending);
            pending.reset();
        }
        // each agent of that name is called once, by its uuid
        if (omb_service_call(uuid.c_str(), request.service.c_str(), args ? &args : nullptr,
                             request.wait ? callToken.c_str() : nullptr)
            == OMB_SUCCESS)
            called = true;
        omb_service_args_destroy(&args);
        LOCK();
    }
    UNLOCK();
    const char *a = request.agent.c_str(), *s = request.service.c_str();
    bool failed = true;
    // From the most general cause to the most special, each meaning that no agent got further than
    // that step.
    if (!agentFound)
        http_closeHTTPRequest(record, 400, false, "Agent %s is not in our platform", a);
    else if (!serviceFound)
        http_closeHTTPRequest(record, 400, false, "Service %s doesn't exist in agent %s in our platform", s, a);
    else if (request.wait && !replyRegistered)
        http_closeHTTPRequest(record, 400, false,
                              "Service %s doesn't have a reply in agent %s in our platform, can't wait reply from this "
                              "service call",
                              s, a);
    else if (!argumentsValid)
        http_closeHTTPRequest(record, 400, false, "Invalid arguments to call service %s in agent %s in our platform", s, a);
    else if (!called)
        http_closeHTTPRequest(record, 500, false, "Fail to call service %s of agent %s in our platform", s, a);
    else
        failed = false;
    // The answer is already stored; the waiting entry must go too, as no timer will be started to
    // remove it.
    if (failed) {
        if (waitingId)
            removeWaiting(waitingId);
        return;
    }
    if (!request.wait) {
        succeed(record);
        return;
    }
    omb_log(OMB_LOG_INFO, kCb, "Client waits a reply after %s service call", s);
    // The server closes a request without an answer after its time-out: the connection waits
    // until the reply or the time-out's answer, a little longer than the time-out (server thread).
    lws_set_timeout(record->wsi, PENDING_TIMEOUT_HTTP_CONTENT,
                    std::max(0, request.timeoutMs) / 1000 + kServerTimeoutSeconds);
    // If the reply came during the calls, the entry is gone and no timer is started. The lock is
    // held over the start, so a timer that fires at once waits until its number is stored in the
    // entry.
    std::lock_guard<std::mutex> guard(sideMutex);
    for (ClientWaiting &client : clientsWaitingReply)
        if (client.id == waitingId)
            client.timer = omb_timer_start((size_t)std::max(0, request.timeoutMs), 1,
                                           [](int, void *data) {
                                               // http_endTimerWaitingReply
                                               uint64_t id = (uint64_t)(uintptr_t)data;
                                               std::lock_guard<std::mutex> lock(sideMutex);
                                               for (auto it = clientsWaitingReply.begin(); it != clientsWaitingReply.end(); ++it)
                                                   if (it->id == id) {
                                                       answerLocked(it->record, 404, false,
                                                                    "TIMEOUT : Service was called but no agent replied to "
                                                                    "the service");
                                                       it->timer = -1; // a one-shot timer ends by itself
                                                       clientsWaitingReply.erase(it);
                                                       return;
                                                   }
                                           },
                                           (void *)(uintptr_t)waitingId);
}

// Checks run in a fixed order, and the first that fails answers. Admission comes right after the
// name of the agent, so that a refused agent gives 403 whatever the other arguments are.
void http_callEndpointGET(Record *record)
{
    lws *wsi = record->wsi;
    CallRequest request;
    std::optional<std::string> agent = urlArgument(wsi, "agent", 1024);
    if (!agent)
        return http_closeHTTPRequest(record, 400, false, "URL does not contain a valid 'agent' argument");
    if (!admitted(record, *agent))
        return;
    std::optional<std::string> service = urlArgument(wsi, "service", 4096);
    if (!service)
        return http_closeHTTPRequest(record, 400, false, "URL does not contain a valid 'service' argument");
    std::optional<std::string> wait = urlArgument(wsi, "wait", 2048);
    // Without the argument the call does not wait; a value other than 0 or 1 is refused rather
    // than read as one of them.
    if (wait && *wait != "0" && *wait != "1")
        return http_closeHTTPRequest(record, 400, false, "URL does not contain a valid 'wait' argument (1 or 0 expected)");
    std::optional<std::string> timeout = urlArgument(wsi, "timeout_ms", 2048);
    // Writes straight into the request; without the argument kDefaultTimeoutMs stays in place.
    if (timeout && sscanf(timeout->c_str(), "%d", &request.timeoutMs) != 1)
        return http_closeHTTPRequest(record, 400, false,
                                     "URL does not contain a valid 'timeout_ms' argument (integer) expected)");
    request.token = urlArgument(wsi, "token", 2048);
    request.agent = *agent;
    request.service = *service;
    request.wait = wait && *wait == "1";
    omb_log(OMB_LOG_INFO, kCb, "Receive GET on /call endpoint (agentName:%s, serviceName:%s, wait:%d, timeout:%d, token:%s)",
            agent->c_str(), service->c_str(), request.wait, request.timeoutMs,
            request.token ? request.token->c_str() : "");
    // Each declared argument is looked up in the URL under its own name: a service with an integer
    // x and a double y is called with `x=3&y=1.5` in either order. Arguments the service does not
    // declare are not looked at.
    request.arguments = [wsi](const omb_service_arg_t *declared, omb_service_arg_t **args) {
        for (; declared; declared = declared->next) {
            std::optional<std::string> text = urlArgument(wsi, declared->name ? declared->name : "", 2048);
            if (!text || !addTextArgument(args, declared->type, *text))
                return false;
        }
        return true;
    };
    performCall(record, request);
}

// Same steps as the GET handler, from a JSON object whose fields must have the right JSON type.
// Pointers into the tree are used up to the end of performCall.
void http_callEndpointPOST(Record *record)
{
    omb_json_node_t *root = parseBody(record->body);
    // Destroys the tree on every way out. It is declared before `request`, so it is destroyed
    // after it, and the pointer captured by `request.arguments` stays valid while the request
    // exists.
    struct Free {
        omb_json_node_t *&node;
        ~Free() { omb_json_node_destroy(&node); }
    } free{root};
    // Null also stands for a body that is no valid JSON or has text after its value, so this
    // answer covers these cases as well.
    if (!root)
        return http_closeHTTPRequest(record, 400, false, "Empty JSON body received");
    if (root->type != OMB_JSON_MAP)
        return http_closeHTTPRequest(record, 400, false, "Invalid JSON body received, expected JSON object");
    const omb_json_node_t *agent = jsonMember(root, "agent");
    if (!agent || agent->type != OMB_JSON_STRING)
        return http_closeHTTPRequest(record, 400, false, "Body does not contain a valid 'agent' field");
    if (!admitted(record, agent->u.string))
        return;
    const omb_json_node_t *service = jsonMember(root, "service");
    if (!service || service->type != OMB_JSON_STRING)
        return http_closeHTTPRequest(record, 400, false, "Body does not contain a valid 'service' field");
    const omb_json_node_t *arguments = jsonMember(root, "arguments");
    if (arguments && arguments->type != OMB_JSON_MAP && arguments->type != OMB_JSON_ARRAY)
        return http_closeHTTPRequest(record, 400, false, "Body does not contain a valid 'arguments' field");
    const omb_json_node_t *wait = jsonMember(root, "wait");
    // Only the JSON values true and false are taken; the 0 and 1 of the URL form are refused here.
    if (wait && wait->type != OMB_JSON_TRUE && wait->type != OMB_JSON_FALSE)
        return http_closeHTTPRequest(record, 400, false, "Body does not contain a valid 'wait' field");
    const omb_json_node_t *timeout = jsonMember(root, "timeout_ms");
    if (timeout && timeout->type != OMB_JSON_NUMBER)
        return http_closeHTTPRequest(record, 400, false, "Body does not contain a valid 'timeout_ms' field");
    const omb_json_node_t *token = jsonMember(root, "token");
    if (token && token->type != OMB_JSON_STRING)
        return http_closeHTTPRequest(record, 400, false, "Body does not contain a valid 'token' field");
    CallRequest request;
    request.agent = agent->u.string;
    request.service = service->u.string;
    request.wait = wait && wait->type == OMB_JSON_TRUE;
    if (timeout) {
        double ms = omb_json_node_is_integer(timeout) ? (double)timeout->u.number.i : timeout->u.number.d;
        // Limited to 0 up to 86,400,000 ms, which is 24 hours, while still a double: converting
        // one that an int cannot hold is undefined. So -5 becomes 0 and 1e12 becomes 86,400,000.
        request.timeoutMs = (int)std::clamp(ms, 0.0, 86400000.0);
    }
    if (token)
        request.token = token->u.string;
    omb_log(OMB_LOG_INFO, kCb, "Receive POST on /call endpoint (agentName:%s, serviceName:%s, wait:%d, timeout:%d)",
            request.agent.c_str(), request.service.c_str(), request.wait, request.timeoutMs);
    // Two forms are accepted. An array gives the values by position and must have exactly the
    // declared number; an object gives them by name, in any order, and members that are not
    // declared are ignored. For an integer x and a double y, `[3, 1.5]` and `{"y": 1.5, "x": 3}`
    // make the same call, while `[3]` is refused because 1 is not 2.
    request.arguments = [arguments](const omb_service_arg_t *declared, omb_service_arg_t **args) {
        size_t count = 0;
        for (const omb_service_arg_t *d = declared; d; d = d->next)
            ++count;
        if (arguments && arguments->type == OMB_JSON_ARRAY) {
            if (arguments->u.array.len != count)
                return false;
            size_t i = 0;
            for (; declared; declared = declared->next, ++i)
                if (!http_convertAndAddJsonArgumentInList(args, declared->type, arguments->u.array.values[i]))
                    return false;
            return true;
        }
        for (; declared; declared = declared->next)
            if (!http_convertAndAddJsonArgumentInList(args, declared->type,
                                                      jsonMember(arguments, declared->name ? declared->name : "")))
                return false;
        return true;
    };
    performCall(record, request);
}

// ---- /write ---------------------------------------------------------------------------------

// What `text` should be to be written to an input of `type` ("an integer", ...), or null when it
// can be written: the receiving agent would turn a text that is no number into 0.
const char *unfitInputValue(omb_io_value_type_t type, const std::string &text)
{
    char *end = nullptr;
    // strtol and strtod set errno on overflow but never clear it, so a value left by an earlier
    // call would refuse a good number.
    errno = 0;
    switch (type) {
    case OMB_INTEGER_T: {
        long number = strtol(text.c_str(), &end, 10);
        // The whole text must be the number: "12" passes, "12abc" leaves `end` on the a. Empty
        // text needs its own test, since `end` then also points at a zero. 3000000000 is refused
        // by the INT_MAX test, or through errno where long has 32 bits.
        bool fits = !text.empty() && *end == '\0' && errno == 0 && number >= INT_MIN && number <= INT_MAX;
        return fits ? nullptr : "an integer";
    }
    case OMB_DOUBLE_T:
        strtod(text.c_str(), &end);
        // A number beyond the range of a double, such as "1e999", gives ERANGE and is refused.
        return !text.empty() && *end == '\0' && errno != ERANGE ? nullptr : "a number";
    case OMB_BOOL_T:
        for (const char *word : {"0", "1", "true", "false", "True", "False", "TRUE", "FALSE"})
            if (text == word)
                return nullptr;
        return "a bool (0, 1, true or false)";
    case OMB_DATA_T: return ombsocket::base64Decode(text) ? nullptr : "Base64";
    // Strings take any text, and the remaining types are not checked.
    default: return nullptr;
    }
}

// Writes an input of every agent of that name; false when the request was answered with an error.
bool http_writeInput(Record *record, const std::string &agent, const std::string &input, const std::string &value)
{
    if (!admitted(record, agent))
        return false;
    bool agentFound = false, inputFound = false, sent = false;
    const char *unfit = nullptr; // what the value should have been
    LOCK();
    // Holds a copy of each peer id, because the peer may be gone when the messages are sent. Each
    // message is owned by this list until its destroy below.
    std::vector<std::pair<std::string, zmsg_t *>> commands;
    for (void *item = zhash_first(core_context->remote_agents); item; item = zhash_next(core_context->remote_agents)) {
        auto *known = static_cast<omb_remote_agent_t *>(item);
        if (!known->uuid)
            break;
        // `peer` is needed for its id, to which the message is sent; an agent without one is
        // passed over as if it were not in the platform.
        if (!known->peer || !known->definition || !known->definition->name || agent != known->definition->name)
            continue;
        agentFound = true;
        auto *io = known->definition->inputs_table
                       ? static_cast<omb_io_t *>(zhash_lookup(known->definition->inputs_table, input.c_str()))
                       : nullptr;
        if (!io)
            continue;
        inputFound = true;
        // Agents of the same name may declare the input with different types. One that cannot take
        // the value is left out, and the error is reported only if no other agent got it.
        if (const char *expected = unfitInputValue(io->value_type, value)) {
            unfit = expected;
            continue;
        }
        std::string text = value;
        // The client sends bytes as Base64, and the message carries them as hexadecimal text, two
        // digits a byte, high half first: "AP8=" decodes to the bytes 0 and 255 and is sent as
        // "00FF". The decoding was already proved possible by unfitInputValue.
        if (io->value_type == OMB_DATA_T) {
            static const char *hex = "0123456789ABCDEF";
            text.clear();
            const std::string bytes = ombsocket::base64Decode(value).value_or("");
            for (unsigned char c : bytes) {
                text += hex[c >> 4];
                text += hex[c & 15];
            }
        }
        // The order of the frames is the message's format: command, input, value, uuid of the
        // agent. The uuid is there beside the peer id because the message goes to a peer.
        zmsg_t *msg = zmsg_new();
        zmsg_addstr(msg, "SET_INPUT");
        zmsg_addstr(msg, input.c_str());
        zmsg_addstr(msg, text.c_str());
        zmsg_addstr(msg, known->uuid);
        commands.emplace_back(known->peer->peer_id, msg);
    }
    UNLOCK();
    for (auto &[peer, msg] : commands) {
        if (omb_channel_whisper_zmsg(peer.c_str(), &msg) == OMB_SUCCESS)
            sent = true;
        // Frees the message if the sending left it here; zmsg_destroy does nothing when the
        // pointer has been set to null.
        zmsg_destroy(&msg);
    }
    if (!agentFound)
        http_closeHTTPRequest(record, 400, false, "Agent %s is not in our platform", agent.c_str());
    else if (!inputFound)
        http_closeHTTPRequest(record, 400, false, "Input %s doesn't exist in agent %s in our platform", input.c_str(),
                              agent.c_str());
    else if (unfit && !sent)
        http_closeHTTPRequest(record, 400, false, "Value for input %s of agent %s is not %s", input.c_str(),
                              agent.c_str(), unfit);
    else if (!sent)
        http_closeHTTPRequest(record, 500, false, "Fail to send message %s in our platforme", "SET_INPUT");
    else
        return true;
    return false;
}

void http_writeEndpointGET(Record *record)
{
    std::optional<std::string> agent = urlArgument(record->wsi, "agent", 1024);
    if (!agent)
        return http_closeHTTPRequest(record, 400, false, "URL does not contain a valid 'agent' argument");
    std::optional<std::string> input = urlArgument(record->wsi, "input", 1024);
    if (!input)
        return http_closeHTTPRequest(record, 400, false, "URL does not contain a valid 'input' argument");
    std::optional<std::string> value = urlArgument(record->wsi, "value", 2048);
    if (!value)
        return http_closeHTTPRequest(record, 400, false, "URL does not contain a valid 'value' argument");
    omb_log(OMB_LOG_INFO, kCb, "Receive GET on /write endpoint (agentName:%s, inputName:%s, value:%s)", agent->c_str(),
            input->c_str(), value->c_str());
    if (http_writeInput(record, *agent, *input, *value))
        succeed(record);
}

// Handles one object, either the whole body or an element of the array. False means an error is
// already stored and the caller must stop; true leaves the success answer to the caller.
bool http_writePostBodyObject(Record *record, const omb_json_node_t *object)
{
    const omb_json_node_t *agent = jsonMember(object, "agent");
    if (!agent || agent->type != OMB_JSON_STRING) {
        http_closeHTTPRequest(record, 400, false, "Body does not contain a valid 'agent' field");
        return false;
    }
    const omb_json_node_t *input = jsonMember(object, "input");
    if (!input || input->type != OMB_JSON_STRING) {
        http_closeHTTPRequest(record, 400, false, "Body does not contain a valid 'input' field");
        return false;
    }
    const omb_json_node_t *value = jsonMember(object, "value");
    if (!value) {
        http_closeHTTPRequest(record, 400, false, "Body does not contain a valid 'value' field");
        return false;
    }
    std::string text;
    char buffer[64];
    if (value->type == OMB_JSON_STRING)
        text = value->u.string;
    else if (value->type == OMB_JSON_NUMBER) {
        // An integer is written without decimals because an integer input must take it: 5 gives
        // "5", where the other format would give "5.000000", which unfitInputValue refuses at the
        // point.
        if (omb_json_node_is_integer(value))
            snprintf(buffer, sizeof(buffer), "%lld", (long long)value->u.number.i);
        else
            snprintf(buffer, sizeof(buffer), "%f", value->u.number.d);
        text = buffer;
    } else if (value->type == OMB_JSON_TRUE)
        text = "1";
    else if (value->type == OMB_JSON_FALSE)
        text = "0";
    omb_log(OMB_LOG_INFO, kCb, "Receive POST on /write endpoint (agentName:%s, inputName:%s, value:%s)",
            agent->u.string, input->u.string, text.c_str());
    return http_writeInput(record, agent->u.string, input->u.string, text);
}

void http_writeEndpointPOST(Record *record)
{
    omb_json_node_t *root = parseBody(record->body);
    if (!root) {
        return http_closeHTTPRequest(record, 400, false, "Empty JSON body received");
    }
    bool done = true;
    // The first pass writes nothing and checks that each element is an object, so that a malformed
    // array changes no input. The second writes in order and stops at the first error; the inputs
    // written before it stay written. An empty array succeeds.
    if (root->type == OMB_JSON_ARRAY) {
        for (size_t i = 0; i < root->u.array.len; ++i)
            if (root->u.array.values[i]->type != OMB_JSON_MAP) {
                http_closeHTTPRequest(record, 400, false,
                                      "JSON body does not contain a valid JSON structure, JSON array must contains JSON "
                                      "objects. Received : %s",
                                      record->body.c_str());
                done = false;
                break;
            }
        for (size_t i = 0; done && i < root->u.array.len; ++i)
            done = http_writePostBodyObject(record, root->u.array.values[i]);
    } else if (root->type == OMB_JSON_MAP)
        done = http_writePostBodyObject(record, root);
    else {
        http_closeHTTPRequest(record, 400, false, "JSON body does not contain a valid JSON structure. Received : %s",
                              record->body.c_str());
        done = false;
    }
    omb_json_node_destroy(&root);
    if (done)
        succeed(record);
}

// ---- replies (library thread) ---------------------------------------------------------------

// A reply without a token (an agent that answers its calls without their token) cannot be told
// apart from the reply of another call: the clients waiting for that reply of that agent are
// answered at once that their call cannot receive it, rather than a time-out saying that nobody
// replied. False when no client waits for it (sideMutex held).
bool answerTokenlessReply(const std::string &sender, const std::string &reply, const char *name, const char *id)
{
    bool answered = false;
    for (auto it = clientsWaitingReply.begin(); it != clientsWaitingReply.end();) {
        // The sender's uuid is compared, not its name, so that only clients that called this very
        // agent are concerned. One matching call is enough, as the request gets a single answer
        // for all its calls.
        auto call = std::find_if(it->calls.begin(), it->calls.end(), [&](const auto &entry) {
            return entry.second.agentUuid == sender && entry.second.replies.count(reply);
        });
        if (call == it->calls.end()) {
            ++it;
            continue;
        }
        // Logged once for a message, however many clients it ends.
        if (!answered)
            omb_log(OMB_LOG_WARN, "http_observeChannelsCallback",
                    "Reply '%s' received from %s(%s) without the token of its call: a waited call cannot receive it",
                    reply.c_str(), name, id);
        answerLocked(it->record, 502, false,
                     "Agent " + call->second.agent + " replied " + reply + " to service " + call->second.service
                         + " without the token of the call: a waited call cannot receive this reply");
        answered = true;
        // Taken before the removal, which invalidates `it` and also `call`, which points into it.
        auto next = std::next(it);
        removeWaitingLocked(it);
        it = next;
    }
    return answered;
}

// Called by the library for the events of its channels, on its own thread. A service message
// holds, in this order, the title "SERVICE", the caller's uuid, the callee, the name of the reply,
// the token and one frame for each argument. From the token on it runs with sideMutex held, so
// that neither a time-out nor a closing connection can remove the client in between.
void http_observeChannelsCallback(const char *event, const char *peerId, const char *peerName, const char *,
                                  const char *, zhash_t *, zmsg_t *msg, void *)
{
    if (!event || !streq(event, "WHISPER") || !msg)
        return;
    // Reading takes the frames out of the message, and the one given here belongs to the library,
    // which still has to handle it. Each return below must destroy the copy.
    zmsg_t *copy = zmsg_dup(msg);
    std::optional<std::string> title = popText(copy);
    if (!title || *title != "SERVICE") {
        zmsg_destroy(&copy);
        return;
    }
    const char *t = title->c_str(), *name = peerName ? peerName : "", *id = peerId ? peerId : "";
    // The four initialisers run from left to right, which makes each name receive its own frame;
    // changing their order would mix up the fields.
    std::optional<std::string> caller = popText(copy), callee = popText(copy), service = popText(copy),
                               token = popText(copy);
    const char *f = "http_observeChannelsCallback";
    if (!caller)
        omb_log(OMB_LOG_ERROR, f, "no caller agent in %s message received from %s(%s): rejecting", t, name, id);
    else if (!callee)
        omb_log(OMB_LOG_ERROR, f, "no callee agent in %s message received from %s(%s): rejecting", t, name, id);
    else if (!service)
        omb_log(OMB_LOG_ERROR, f, "no service name in %s message received from %s(%s): rejecting", t, name, id);
    else if (!token)
        omb_log(OMB_LOG_ERROR, f, "No token in %s message received from %s(%s): rejecting", t, name, id);
    if (!token) {
        zmsg_destroy(&copy);
        return;
    }
    std::lock_guard<std::mutex> guard(sideMutex);
    // An empty token that no client is concerned by falls through to the search, matches no
    // generated token and ends in the warning at the bottom.
    if (token->empty() && answerTokenlessReply(*caller, *service, name, id)) {
        zmsg_destroy(&copy);
        return;
    }
    for (auto it = clientsWaitingReply.begin(); it != clientsWaitingReply.end(); ++it) {
        auto call = it->calls.find(*token);
        if (call == it->calls.end())
            continue;
        auto reply = call->second.replies.find(*service);
        // The token is right but the service does not declare this reply. The client is not
        // answered: it goes on waiting for a declared one, or for its time-out.
        if (reply == call->second.replies.end()) {
            omb_log(OMB_LOG_WARN, f, "Wrong reply '%s' received from %s(%s)", service->c_str(), name, id);
            std::string expected;
            for (const auto &[replyName, description] : call->second.replies)
                expected += (expected.empty() ? "" : ", ") + replyName;
            if (!expected.empty())
                omb_log(OMB_LOG_WARN, f, "    Expected one of: %s", expected.c_str());
            zmsg_destroy(&copy);
            return;
        }
        // For a reply "done" with an integer x, called with the client token "t", the answer is
        // `{"reply":"done","arguments":{"x":3},"token":"t"}`. The arguments are left out when the
        // reply declares none, the token when the client gave none.
        omb_json_t *json = omb_json_new();
        omb_json_open_map(json);
        omb_json_add_string(json, "reply");
        omb_json_add_string(json, service->c_str());
        if (!reply->second.arguments.empty()) {
            omb_json_add_string(json, "arguments");
            omb_json_open_map(json);
            for (const auto &[argName, type] : reply->second.arguments) {
                omb_json_add_string(json, argName.c_str());
                // One frame for each declared argument, in declared order. A message that ends
                // early gives null for the rest, so the answer names all the declared arguments in
                // any case.
                zframe_t *frame = zmsg_pop(copy);
                if (!frame) {
                    omb_log(OMB_LOG_WARN, f,
                            "Missing argument %s value of reply %s in %s bus message, interpret it as null json value",
                            argName.c_str(), service->c_str(), "SERVICE");
                    omb_json_add_null(json);
                    continue;
                }
                std::optional<Value> value = readValue(type, frame);
                // An impulsion carries no value and becomes null, as does a frame that readValue
                // cannot turn into the declared type.
                if (!value || type == OMB_IMPULSION_T) {
                    if (type < OMB_INTEGER_T || type > OMB_DATA_T || type == OMB_IMPULSION_T)
                        omb_log(OMB_LOG_WARN, f,
                                "Unknown argument type %d for argument %s of reply %s, interpret it as null json value",
                                (int)type, argName.c_str(), service->c_str());
                    omb_json_add_null(json);
                } else if (type == OMB_INTEGER_T)
                    omb_json_add_int(json, value->i);
                else if (type == OMB_DOUBLE_T)
                    omb_json_add_double(json, value->d);
                else if (type == OMB_BOOL_T)
                    omb_json_add_bool(json, value->b);
                else
                    jsonAddValue(json, type, value->bytes.c_str(), type == OMB_STRING_T ? value->bytes.size() + 1 : value->bytes.size(), true);
                zframe_destroy(&frame);
            }
            omb_json_close_map(json);
        }
        if (call->second.clientToken) {
            omb_json_add_string(json, "token");
            omb_json_add_string(json, call->second.clientToken->c_str());
        }
        omb_json_close_map(json);
        char *text = omb_json_compact_dump(json);
        omb_json_destroy(&json);
        omb_log(OMB_LOG_INFO, f, "Service %s called from %s(%s) : send response to client", service->c_str(), name, id);
        // Stored before the removal because `call`, `reply` and the record pointer are reached
        // through the entry. The record itself stays alive after it, until its connection ends.
        answerLocked(it->record, 200, true, text ? text : "");
        free(text);
        removeWaitingLocked(it);
        zmsg_destroy(&copy);
        return;
    }
    omb_log(OMB_LOG_WARN, f, "Unknown token '%s' received in %s message received from %s(%s): no http response to send",
            token->c_str(), t, name, id);
    zmsg_destroy(&copy);
}

// ---- the server (server thread) -------------------------------------------------------------

Record *&recordSlot(void *user) { return *static_cast<Record **>(user); }

// Runs on the server thread once the connection can take data. A non-zero result tells
// libwebsockets to close the connection.
int writeAnswer(lws *wsi, Record *record)
{
    // lws_write needs LWS_PRE bytes that it may use in front of the data, here and in `body`
    // below; the remaining 2048 hold the headers.
    unsigned char buffer[LWS_PRE + 2048];
    unsigned char *start = buffer + LWS_PRE, *p = start, *end = buffer + sizeof(buffer);
    std::string response, contentType;
    int status;
    {
        // The answer is copied so that the lock is not held during logging and writing.
        std::lock_guard<std::mutex> guard(sideMutex);
        response = record->response;
        contentType = record->contentType;
        status = record->status;
    }
    // The status line and the common headers, without a content length: the answer then ends
    // with its connection, which libwebsockets closes once it is sent (so every request comes
    // through the gate).
    if (lws_add_http_common_headers(wsi, (unsigned)status, contentType.empty() ? nullptr : contentType.c_str(),
                                    LWS_ILLEGAL_HTTP_CONTENT_LEN, &p, end)
        || lws_finalize_write_http_header(wsi, start, &p, end))
        return 1;
    if (status == 200)
        omb_log(OMB_LOG_INFO, kCb, "Request succeed, response status = 200");
    else
        omb_log(OMB_LOG_ERROR, kCb, "Request failed, response status = %d; reason : %s", status, response.c_str());
    std::vector<unsigned char> body(LWS_PRE + response.size());
    memcpy(body.data() + LWS_PRE, response.data(), response.size());
    // The body is given in one piece; libwebsockets keeps what the socket does not take at once
    // and sends it later. FINAL marks the end of the answer.
    if (lws_write(wsi, body.data() + LWS_PRE, response.size(), LWS_WRITE_HTTP_FINAL) < (int)response.size())
        return 1;
    return lws_http_transaction_completed(wsi) ? -1 : 0;
}

// Server thread only. All under one lock: the client's waiting entries with their timers, then the
// two sets, then the record. Once the lock is released no other thread can find the pointer, so a
// late reply or timer ends without touching it.
void freeRecord(Record *record)
{
    std::lock_guard<std::mutex> guard(sideMutex);
    for (auto it = clientsWaitingReply.begin(); it != clientsWaitingReply.end();)
        if (it->record == record) {
            auto next = std::next(it);
            removeWaitingLocked(it);
            it = next;
        } else
            ++it;
    records.erase(record);
    toWrite.erase(record);
    delete record;
}

// A GET is handled as soon as its headers are in, a POST when its body is complete. The handlers
// store an answer, or leave the request waiting; LWS_CALLBACK_HTTP_WRITEABLE then sends it.
int protocol_callback(lws *wsi, lws_callback_reasons reason, void *user, void *in, size_t len)
{
    switch (reason) {
    case LWS_CALLBACK_HTTP: {
        omb_log(OMB_LOG_INFO, kCb, "[LWS_CALLBACK_HTTP] HTTP Request");
        if (!user) {
            omb_log(OMB_LOG_ERROR, kCb, "Per connection data are not initialized");
            return -1;
        }
        // a connection may carry several requests: a fresh record for each
        if (Record *previous = recordSlot(user))
            freeRecord(previous);
        auto *record = new Record();
        record->wsi = wsi;
        recordSlot(user) = record;
        {
            std::lock_guard<std::mutex> guard(sideMutex);
            // Must come before the first answer, since answerLocked ignores a record that is not
            // in the set.
            records.insert(record);
        }
        record->path = in ? static_cast<const char *>(in) : "";
        record->isGet = lws_hdr_total_length(wsi, WSI_TOKEN_GET_URI) > 0;
        record->isPost = lws_hdr_total_length(wsi, WSI_TOKEN_POST_URI) > 0;
        char authorization[1024] = "";
        lws_hdr_copy(wsi, authorization, sizeof(authorization), WSI_TOKEN_HTTP_AUTHORIZATION);
        // The access check comes before the method, the path and the arguments, so a request
        // without a valid token learns nothing about them. A POST refused here keeps its answer,
        // and its body is then ignored.
        if (!tokenAccepted(authorization))
            http_closeHTTPRequest(record, 401, false, "Unauthorized: no valid access token");
        else if (!record->isGet && !record->isPost)
            http_closeHTTPRequest(record, 405, false, "Request not allowed");
        else if (record->isGet && lws_hdr_total_length(wsi, WSI_TOKEN_HTTP) == 0
                 && lws_hdr_total_length(wsi, WSI_TOKEN_HTTP1_0) == 0
                 && lws_hdr_total_length(wsi, WSI_TOKEN_HTTP_COLON_PATH) == 0)
            // The server's HTTP/1 parser ends the request line at an encoded line end ("%0A",
            // "%0D"): what follows, the rest of the arguments and the HTTP version, is lost.
            http_closeHTTPRequest(record, 400, false,
                                  "URL holds an encoded line end (%%0A or %%0D), which cuts it short: send such a text "
                                  "in the JSON body of a POST");
        else if (record->isGet) {
            if (record->path == "/call")
                http_callEndpointGET(record);
            else if (record->path == "/write")
                http_writeEndpointGET(record);
            else
                http_closeHTTPRequest(record, 404, false, "Receive GET on %s : unhandled endpoint", record->path.c_str());
        }
        // For an answer made during this callback. One that comes later, for a waiting call, is
        // asked for in LWS_CALLBACK_EVENT_WAIT_CANCELLED.
        if (record->answered)
            lws_callback_on_writable(wsi);
        return 0;
    }
    case LWS_CALLBACK_HTTP_BODY: {
        omb_log(OMB_LOG_INFO, kCb, "[LWS_CALLBACK_HTTP_BODY] HTTP Request body");
        Record *record = user ? recordSlot(user) : nullptr;
        if (!record || !record->isPost || record->answered)
            return 0;
        // With 16,777,000 bytes held, a piece of 300 makes 16,777,300, above 16,777,216: the body
        // is dropped and the request is marked, and the 413 follows when the body is complete.
        if (record->body.size() + len > kMaxBodySize) {
            record->tooLarge = true;
            record->body.clear();
        } else if (!record->tooLarge && in)
            record->body.append(static_cast<const char *>(in), len);
        return 0;
    }
    case LWS_CALLBACK_HTTP_BODY_COMPLETION: {
        omb_log(OMB_LOG_INFO, kCb, "[LWS_CALLBACK_HTTP_BODY_COMPLETION] HTTP Request body complete");
        Record *record = user ? recordSlot(user) : nullptr;
        if (!record)
            return -1;
        if (record->isPost && !record->answered) {
            if (record->tooLarge)
                http_closeHTTPRequest(record, 413, false, "Request body of more than %zu bytes", kMaxBodySize);
            else if (record->path == "/write")
                http_writeEndpointPOST(record);
            else if (record->path == "/call")
                http_callEndpointPOST(record);
            else
                http_closeHTTPRequest(record, 404, false, "Receive POST on %s : unhandled endpoint", record->path.c_str());
        }
        if (record->answered)
            lws_callback_on_writable(wsi);
        return 0;
    }
    case LWS_CALLBACK_HTTP_WRITEABLE: {
        omb_log(OMB_LOG_INFO, kCb, "[LWS_CALLBACK_HTTP_WRITEABLE] HTTP Request writable, send response");
        Record *record = user ? recordSlot(user) : nullptr;
        // The connection may become writable before there is an answer, while a call waits;
        // nothing is sent then, and the answer will ask again.
        if (!record || !record->answered)
            return 0;
        return writeAnswer(wsi, record);
    }
    case LWS_CALLBACK_CLOSED_HTTP: {
        omb_log(OMB_LOG_INFO, kCb, "[LWS_CALLBACK_CLOSED_HTTP] HTTP Request closed");
        if (user && recordSlot(user)) {
            freeRecord(recordSlot(user));
            // Without this, a later callback on the same slot would find a deleted record.
            recordSlot(user) = nullptr;
        }
        return 0;
    }
    case LWS_CALLBACK_HTTP_CONFIRM_UPGRADE:
        omb_log(OMB_LOG_WARN, kCb, "[LWS_CALLBACK_HTTP_CONFIRM_UPGRADE] Confirm upgrade to %s",
                in ? static_cast<const char *>(in) : "");
        // Non-zero keeps libwebsockets from upgrading the connection: this server speaks plain
        // HTTP only.
        return 1;
    // Brought by lws_cancel_service and run on the server thread. `wsi` is no client's connection
    // here and serves only to get the context; the connections to write are in `toWrite`, whose
    // records are alive because freeRecord takes them out.
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED: {
        if (httpGate)
            httpGate->adoptPassed(lws_get_context(wsi));
        std::lock_guard<std::mutex> guard(sideMutex);
        for (Record *record : toWrite)
            lws_callback_on_writable(record->wsi);
        toWrite.clear();
        return 0;
    }
    default:
        omb_log(OMB_LOG_DEBUG, kCb, "Unhandled reason %d", (int)reason);
        return lws_callback_http_dummy(wsi, reason, user, in, len);
    }
}

// The per-connection size is that of a pointer, which recordSlot relies on. The entry of nulls
// ends the table.
lws_protocols protocols[] = {{"http", protocol_callback, sizeof(Record *), 0, 0, nullptr, 0},
                             {nullptr, nullptr, 0, 0, 0, nullptr, 0}};

} // namespace

// To be called before the server starts, since `http_agents` is replaced without a lock.
void http_setAgents(const char *list)
{
    omb_log(OMB_LOG_INFO, "http_setAgents", "analyzing --agents with %s", list ? list : "");
    http_agents = parseAgentList(list);
    omb_log(OMB_LOG_INFO, "http_setAgents", "http proxy is configured to expose %ld agents accordingly to --agents option",
            (long)http_agents.size());
}

// The body of a CZMQ actor, on its own thread, which becomes the server thread. The creator waits
// for the signal on `pipe`, so it is sent on failure too. The loop does not read `pipe`: it ends
// through http_interruptLoop or an error of lws_service.
void http_initHTTPActor(zsock_t *pipe, void *urlArg)
{
    const char *f = "http_initHTTPActor";
    std::string url = static_cast<const char *>(urlArg);
    routeServerLog("http_logEmit");
    if (serversUseTls())
        omb_log(OMB_LOG_INFO, f, "http server use SSL");
    RequestGate gate;
    lws_context *context = gate.listen(url) ? makeServer(url, protocols, true) : nullptr;
    if (!context) {
        omb_log(OMB_LOG_FATAL, f, "Could not create http server on %s : our agent will STOP", url.c_str());
        zsock_signal(pipe, 0);
        zstr_send(pipe, "STOPPED");
        return;
    }
    // Published before the observer is registered, so that an answer stored by the first reply can
    // wake the server.
    httpContext = context;
    httpGate = &gate;
    gate.start(context);
    omb_observe_channels(http_observeChannelsCallback, nullptr);
    omb_log(OMB_LOG_INFO, f, "http proxy started at %s", url.c_str());
    zsock_signal(pipe, 0);
    while (!http_interrupted && lws_service(context, 0) >= 0) {
    }
    omb_log(OMB_LOG_INFO, f, "http proxy stopping...");
    // The pointers are cleared before the context is destroyed, so that later answers and wake-ups
    // find null. `httpGate` points to a local object and must not outlive this function.
    gate.stop();
    httpGate = nullptr;
    httpContext = nullptr;
    lws_context_destroy(context);
    {
        // Entries still left lose their timers here, so that none fires for a request of a stopped
        // server.
        std::lock_guard<std::mutex> guard(sideMutex);
        while (!clientsWaitingReply.empty())
            removeWaitingLocked(clientsWaitingReply.begin());
    }
    omb_log(OMB_LOG_INFO, f, "http proxy stopped.");
}

} // namespace ombproxy
