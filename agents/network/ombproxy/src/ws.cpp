// The WebSocket side: clients that speak JSON over WebSocket ("main_protocol") make
// pseudo-agents, agents of this process living on their behalf, and get back as JSON what
// happens to them. One libwebsockets server thread runs every callback; the library's observers
// queue texts on the connection and wake that thread, which alone writes.
#include "proxy.h"

#include <util.h>

#include <libwebsockets.h>

#include <climits>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace ombproxy {

namespace {

// Limit on the texts waiting in one session. When a client reads too slowly and 4096 are queued,
// the next text is logged as an error and dropped, while those already queued stay in order.
constexpr size_t kRingSize = 4096;
// A message from a client larger than this is dropped (its fragments are not kept).
constexpr size_t kMaxMessageSize = 16u << 20;
// Function name given to the log by the whole message path, including helpers such as writeIop and
// sendCall, so their entries appear under the callback that led to them.
const char *kCb = "protocol_callback";

// One agent created for a client. The session's table owns it: whoever removes the entry must also
// destroy the agent, as destroy_pseudo_agent and closeSession do. `binary` picks the WebSocket
// frame type for its events; the content is the same JSON either way.
struct PseudoAgent {
    ombagent_t *agent = nullptr;
    bool binary = false;
};

// A text ready to be written. The free bytes in front are there because lws_write puts the frame
// header just before the pointer it is given, so the real text starts at LWS_PRE and its length is
// payload.size() - LWS_PRE.
struct Outgoing {
    std::string payload; // LWS_PRE free bytes, then the JSON text
    bool binary = false;
};

// State of one connection, created when it is established and freed by closeSession. Observers
// receive a plain pointer to it as their `data`, so they must go through entryOf before touching
// it.
struct Session {
    // Null in a session that has no connection (ws_fuzzMessages) and again at the end of
    // closeSession; nothing is queued while it is null.
    lws *wsi = nullptr;
    std::map<std::string, PseudoAgent> agents; // by the client's uuid, under wsMutex
    // Fragments of the message being received, joined until the final one arrives. The thread that
    // handles this session's messages is its sole user, so no mutex covers it.
    std::string receiving;
    // Stays set from the moment a message passes the limit until its final fragment, so that the
    // rest of it is not taken for the start of a new message.
    bool tooLarge = false;
    // Guards `ring`. Where both mutexes are needed, wsMutex is taken first and this one second;
    // the reverse order could deadlock with an observer that is queuing a text.
    std::mutex ringMutex;
    std::deque<Outgoing> ring;
    // Set before the pseudo-agents are torn down. It is atomic because the write path reads it
    // without wsMutex, whereas entryOf reads it with that mutex held.
    std::atomic<bool> closing{false};
};

// ws_readWriteMutex: the sessions' tables of pseudo-agents and the set of live sessions.
std::mutex wsMutex;
// Tells whether an observer's session pointer still points to something: closeSession removes the
// session here, under wsMutex, before deleting it.
std::set<Session *> sessions;
// Ends the service loop. Nothing resets it, so a loop entered after ws_interruptLWSLoop stops
// before its first lws_service.
std::atomic<bool> wsInterrupted{false};
// Non-null while the service loop runs. Other threads read it to wake the loop, and skip the
// wake-up when it is null.
std::atomic<lws_context *> wsContext{nullptr};

// Queues a text from whatever thread an observer runs on. It does not write or ask for a writable
// callback itself, since libwebsockets allows that from its service thread alone;
// lws_cancel_service is the call meant for other threads, and it leads to
// LWS_CALLBACK_EVENT_WAIT_CANCELLED below.
void addWSMessageToRingBuffer(Session *session, const std::string &text, bool binary)
{
    {
        std::lock_guard<std::mutex> guard(session->ringMutex);
        // Tested under ringMutex because closeSession clears `wsi` under the same mutex.
        if (!session->wsi || session->closing)
            return;
        if (session->ring.size() >= kRingSize) {
            omb_log(OMB_LOG_ERROR, "addWSMessageToRingBuffer", "Insertion in ring buffer failed");
            return;
        }
        Outgoing out;
        out.payload.assign(LWS_PRE, '\0');
        out.payload += text;
        out.binary = binary;
        session->ring.push_back(std::move(out));
    }
    if (lws_context *context = wsContext.load())
        lws_cancel_service(context); // the server thread asks for the write
}

// The entry of `agent` in a live session (wsMutex held); null when gone or closing.
const std::pair<const std::string, PseudoAgent> *entryOf(Session *session, ombagent_t *agent)
{
    // The order of the two tests matters: the set compares the pointer's value without following
    // it, so `closing` is read only in a session that still exists.
    if (!sessions.count(session) || session->closing)
        return nullptr;
    // A linear scan, because the table is keyed by the client's uuid whereas the library
    // identifies the agent by pointer.
    for (const auto &entry : session->agents)
        if (entry.second.agent == agent)
            return &entry;
    return nullptr;
}

// Takes over `json` and destroys it, so the caller must not use it afterwards. The dump is a C
// string released with free; a failed dump gives an empty text.
std::string dumpAndFree(omb_json_t *json)
{
    char *text = omb_json_compact_dump(json);
    std::string result = text ? text : "";
    free(text);
    omb_json_destroy(&json);
    return result;
}

// Called with wsMutex held, as `session` may otherwise be freed by closeSession in the meantime.
void queueLogged(Session *session, const std::string &text, bool binary)
{
    omb_log(OMB_LOG_DEBUG, "ws_queue", "%s", text.c_str());
    addWSMessageToRingBuffer(session, text, binary);
}

// ---- observers (library threads) ------------------------------------------------------------

void ws_handleIO(ombagent_t *agent, omb_io_type_t type, const char *name, omb_io_value_type_t valueType,
                 void *value, size_t size, void *data)
{
    auto *session = static_cast<Session *>(data);
    // Held until the text is queued, not just for the lookup. closeSession needs this mutex to
    // unregister the session, so it cannot delete it while an observer is still using it. For the
    // same reason, code that calls into the library in a way that may run observers must not hold
    // wsMutex: it is not recursive.
    std::lock_guard<std::mutex> guard(wsMutex);
    const auto *entry = entryOf(session, agent);
    if (!entry)
        return;
    omb_json_t *json = omb_json_new();
    omb_json_open_map(json);
    omb_json_add_string(json, "event");
    omb_json_add_string(json, "iop_written");
    omb_json_add_string(json, "uuid");
    // The uuid the client chose in init_pseudo_agent, which is the key of the table. The agent's
    // own uuid, from agentUuid, is a different value and appears in the log alone.
    omb_json_add_string(json, entry->first.c_str());
    omb_json_add_string(json, "type");
    omb_json_add_int(json, type);
    omb_json_add_string(json, "name");
    omb_json_add_string(json, name);
    omb_json_add_string(json, "value_type");
    omb_json_add_int(json, valueType);
    omb_json_add_string(json, "value");
    jsonAddValue(json, valueType, value, size, false);
    omb_json_close_map(json);
    omb_log(OMB_LOG_INFO, "ws_handleIO", "Add IO %s (%d) written for pseudo-agent %s(%s) in ring buffer", name,
            (int)type, agentName(agent).c_str(), agentUuid(agent).c_str());
    queueLogged(session, dumpAndFree(json), entry->second.binary);
}

// Tells the client that a service of its pseudo-agent was called. The number of arguments is
// ignored, since the linked list is followed to its null end. The service name goes out twice, as
// "call_name" and as "service_name", so a client may read either key; sendCall accepts both in the
// other direction too.
void ws_handleServiceCall(ombagent_t *agent, const char *senderName, const char *senderUuid, const char *service,
                          omb_service_arg_t *args, size_t, const char *token, void *data)
{
    auto *session = static_cast<Session *>(data);
    std::lock_guard<std::mutex> guard(wsMutex);
    const auto *entry = entryOf(session, agent);
    if (!entry)
        return;
    omb_json_t *json = omb_json_new();
    omb_json_open_map(json);
    for (const auto &[key, value] :
         std::initializer_list<std::pair<const char *, std::string>>{{"event", "call_received"},
                                                                     {"uuid", entry->first},
                                                                     {"sender_name", senderName ? senderName : ""},
                                                                     {"sender_uuid", senderUuid ? senderUuid : ""},
                                                                     {"call_name", service},
                                                                     {"service_name", service}}) {
        omb_json_add_string(json, key);
        omb_json_add_string(json, value.c_str());
    }
    omb_json_add_string(json, "arguments");
    omb_json_open_array(json);
    for (omb_service_arg_t *arg = args; arg; arg = arg->next) {
        omb_json_open_map(json);
        omb_json_add_string(json, "name");
        omb_json_add_string(json, arg->name ? arg->name : "");
        omb_json_add_string(json, "type");
        omb_json_add_int(json, arg->type);
        omb_json_add_string(json, "value");
        // jsonAddValue takes a pointer to the value. For strings and data the member already is
        // that pointer; for the other types the address of the member is passed. An impulsion is
        // logged as an error but still gets its entry in the array, so the arguments keep their
        // positions.
        const void *value = &arg->as_int;
        if (arg->type == OMB_STRING_T)
            value = arg->as_string;
        else if (arg->type == OMB_DATA_T)
            value = arg->as_data;
        else if (arg->type == OMB_BOOL_T)
            value = &arg->as_bool;
        else if (arg->type == OMB_DOUBLE_T)
            value = &arg->as_double;
        else if (arg->type == OMB_IMPULSION_T)
            omb_log(OMB_LOG_ERROR, "ws_handleServiceCall", "Impulsion type is not handling by services");
        jsonAddValue(json, arg->type, value, arg->size, false);
        omb_json_close_map(json);
    }
    omb_json_close_array(json);
    omb_json_add_string(json, "token");
    omb_json_add_string(json, token ? token : "");
    omb_json_close_map(json);
    omb_log(OMB_LOG_INFO, "ws_handleServiceCall", "Add service %s raised for pseudo-agent %s(%s) in ring buffer",
            service, agentName(agent).c_str(), agentUuid(agent).c_str());
    queueLogged(session, dumpAndFree(json), entry->second.binary);
}

// Reports an event about another agent to the client. "uuid" is the pseudo-agent that observed it,
// while "agent_uuid" and "agent_name" are the agent the event is about. A missing uuid or name
// becomes an empty string, so every key is present in each message.
void ws_handleAgentEvents(ombagent_t *agent, omb_agent_event_t event, const char *uuid, const char *name,
                          const void *eventData, void *data)
{
    auto *session = static_cast<Session *>(data);
    std::lock_guard<std::mutex> guard(wsMutex);
    const auto *entry = entryOf(session, agent);
    if (!entry)
        return;
    std::string payload;
    // Events whose data is read here as a C string. For the others `eventData` is not looked at
    // and "event_data" stays empty, because strlen on something that is not text could read past
    // its end.
    bool textual = event == OMB_AGENT_ENTERED || event == OMB_AGENT_UPDATED_DEFINITION
                   || event == OMB_AGENT_UPDATED_MAPPING || event == OMB_AGENT_WON_ELECTION
                   || event == OMB_AGENT_LOST_ELECTION;
    if (textual && eventData) {
        const char *text = static_cast<const char *>(eventData);
        // Encoded, so that the client gets the text as one plain JSON string: a payload of {}
        // arrives as "e30=".
        payload = ombsocket::base64Encode(text, strlen(text));
    }
    omb_json_t *json = omb_json_new();
    omb_json_open_map(json);
    omb_json_add_string(json, "event");
    omb_json_add_string(json, "agent_event_raised");
    omb_json_add_string(json, "uuid");
    omb_json_add_string(json, entry->first.c_str());
    omb_json_add_string(json, "agent_event");
    omb_json_add_int(json, event);
    omb_json_add_string(json, "agent_uuid");
    omb_json_add_string(json, uuid ? uuid : "");
    omb_json_add_string(json, "agent_name");
    omb_json_add_string(json, name ? name : "");
    omb_json_add_string(json, "event_data");
    omb_json_add_string(json, payload.c_str());
    omb_json_close_map(json);
    omb_log(OMB_LOG_INFO, "ws_handleAgentEvents",
            "Add agent event received %d from agent %s to our pseudo-agent %s(%s) in ring buffer", (int)event,
            name ? name : "", agentName(agent).c_str(), agentUuid(agent).c_str());
    queueLogged(session, dumpAndFree(json), entry->second.binary);
}

// ---- messages from clients (server thread) --------------------------------------------------

const char *stringOf(const omb_json_node_t *node)
{
    // Accepts a null node, so the result of jsonMember can be passed straight in and a missing
    // member looks the same as one of another type. The pointer belongs to the parsed tree and is
    // valid until the tree is destroyed.
    return node && node->type == OMB_JSON_STRING ? node->u.string : nullptr;
}

bool isNumber(const omb_json_node_t *node) { return node && node->type == OMB_JSON_NUMBER; }

// The node must already have passed isNumber: neither null nor the type is checked here. Integers
// beyond 2^53 may be rounded by the conversion.
double numberOf(const omb_json_node_t *node)
{
    if (node->u.number.flags & OMB_JSON_NUMBER_INT_VALID)
        return (double)node->u.number.i;
    return node->u.number.d;
}

// An integer member; `fallback` when it is missing, not a number or outside the range of int
// (a client's 1e40 must not become an arbitrary type code).
int intOf(const omb_json_node_t *node, int fallback)
{
    // With a fallback of 0, a missing member, "12" in quotes and 5000000000 all give 0, whereas
    // 3.9 is cut to 3.
    if (!isNumber(node))
        return fallback;
    if (node->u.number.flags & OMB_JSON_NUMBER_INT_VALID) {
        auto i = node->u.number.i;
        return i >= INT_MIN && i <= INT_MAX ? (int)i : fallback;
    }
    double d = node->u.number.d;
    // The range is tested before the cast because converting a double that does not fit into int
    // is undefined behaviour. A NaN fails both comparisons and gives the fallback too.
    return d >= (double)INT_MIN && d <= (double)INT_MAX ? (int)d : fallback;
}

// The pseudo-agent of `uuid` in this session; null when there is none.
ombagent_t *agentOf(Session *session, const std::string &uuid)
{
    // The mutex covers the lookup, not the later use of the agent. The pointer stays good after it
    // is released because pseudo-agents are created and destroyed by the same thread that handles
    // the session's messages.
    std::lock_guard<std::mutex> guard(wsMutex);
    auto found = session->agents.find(uuid);
    return found == session->agents.end() ? nullptr : found->second.agent;
}

// Writes one input, output or attribute as asked by "write_iop". The checks run in a fixed order:
// name, activation, presence of a value, value type, IO type. Nothing is set until all have
// passed, and the client gets no answer when one fails; at most the log tells.
void writeIop(ombagent_t *agent, const omb_json_node_t *iop)
{
    int ioType = intOf(jsonMember(iop, "type"), -1);
    const char *name = stringOf(jsonMember(iop, "name"));
    int valueType = intOf(jsonMember(iop, "value_type"), 0);
    std::string pseudoName = agentName(agent), pseudoUuid = agentUuid(agent);
    if (!name) {
        omb_log(OMB_LOG_ERROR, kCb, "IO of agent %s(%s) has no name : can't write it", pseudoName.c_str(),
                pseudoUuid.c_str());
        return;
    }
    if (!ombagent_is_activated(agent)) {
        omb_log(OMB_LOG_ERROR, kCb, "Agent %s(%s) is not started : can't write IO %s", pseudoName.c_str(),
                pseudoUuid.c_str(), name);
        return;
    }
    omb_log(OMB_LOG_INFO, kCb, "Write IO %s (%d) for agent %s(%s)", name, ioType, pseudoName.c_str(),
            pseudoUuid.c_str());
    // without a value nothing more happens (an impulsion needs none); a value of the wrong JSON
    // type is ignored without a word, before the IO type is looked at
    const omb_json_node_t *value = jsonMember(iop, "value");
    if (!value && valueType != OMB_IMPULSION_T)
        return;
    // From here `value` is null for an impulsion at most, which is why the boolean case can read
    // value->type directly. The later switch relies on the result: numberOf, for instance, would
    // follow a null pointer without it.
    bool fits = true;
    switch (valueType) {
    case OMB_INTEGER_T:
    case OMB_DOUBLE_T: fits = isNumber(value); break;
    case OMB_STRING_T:
    case OMB_DATA_T: fits = stringOf(value) != nullptr; break;
    case OMB_BOOL_T: fits = value->type == OMB_JSON_TRUE || value->type == OMB_JSON_FALSE; break;
    case OMB_IMPULSION_T: break;
    default: omb_log(OMB_LOG_ERROR, kCb, "Unknown value type %d", valueType); return;
    }
    if (!fits)
        return;
    if (ioType != OMB_INPUT_T && ioType != OMB_OUTPUT_T && ioType != OMB_ATTRIBUTE_T) {
        omb_log(OMB_LOG_ERROR, kCb, "Unknown io type %d", ioType);
        return;
    }
    // What is neither input nor output must be an attribute, given the test above, and is written
    // through the library's parameter setters.
    bool input = ioType == OMB_INPUT_T, output = ioType == OMB_OUTPUT_T;
    switch (valueType) {
    case OMB_INTEGER_T:
        input    ? ombagent_input_set_int(agent, name, intOf(value, 0))
        : output ? ombagent_output_set_int(agent, name, intOf(value, 0))
                 : ombagent_parameter_set_int(agent, name, intOf(value, 0));
        break;
    case OMB_DOUBLE_T:
        input    ? ombagent_input_set_double(agent, name, numberOf(value))
        : output ? ombagent_output_set_double(agent, name, numberOf(value))
                 : ombagent_parameter_set_double(agent, name, numberOf(value));
        break;
    case OMB_STRING_T:
        input    ? ombagent_input_set_string(agent, name, stringOf(value))
        : output ? ombagent_output_set_string(agent, name, stringOf(value))
                 : ombagent_parameter_set_string(agent, name, stringOf(value));
        break;
    case OMB_BOOL_T: {
        bool b = value->type == OMB_JSON_TRUE;
        input ? ombagent_input_set_bool(agent, name, b)
        : output ? ombagent_output_set_bool(agent, name, b)
                 : ombagent_parameter_set_bool(agent, name, b);
        break;
    }
    case OMB_IMPULSION_T:
        if (input)
            ombagent_input_set_impulsion(agent, name);
        else if (output)
            ombagent_output_set_impulsion(agent, name);
        else
            omb_log(OMB_LOG_ERROR, kCb, "Attribute cannot be an impulsion");
        break;
    case OMB_DATA_T: {
        // Data travels as Base64 in a JSON string. Text that does not decode is refused before any
        // setter runs, so the IO keeps its former value.
        std::optional<std::string> bytes = ombsocket::base64Decode(stringOf(value));
        if (!bytes) {
            omb_log(OMB_LOG_ERROR, kCb, "value of IO %s is not Base64 : rejecting", name);
            return;
        }
        // Points into `bytes`, which lives until the end of this case.
        void *data = bytes->data();
        input    ? ombagent_input_set_data(agent, name, data, bytes->size())
        : output ? ombagent_output_set_data(agent, name, data, bytes->size())
                 : ombagent_parameter_set_data(agent, name, data, bytes->size());
        break;
    }
    }
}

// Calls a service of another agent in the name of the pseudo-agent. `text` is the raw message and
// serves for the error logs. The strings taken from `root` are not copied, so handleMessage must
// keep the tree until this returns.
void sendCall(ombagent_t *agent, const omb_json_node_t *root, const std::string &text)
{
    const char *service = stringOf(jsonMember(root, "call_name"));
    // "call_name" wins when both keys are given; "service_name" is tried when the first is missing
    // or is not a string.
    if (!service)
        service = stringOf(jsonMember(root, "service_name"));
    if (!service) {
        omb_log(OMB_LOG_ERROR, kCb, "'%s' doe snot contain a service name", text.c_str());
        return;
    }
    const char *callee = stringOf(jsonMember(root, "agent_name"));
    if (!callee || !*callee) {
        omb_log(OMB_LOG_ERROR, kCb, "'%s' does not contain an 'agent_name' field", text.c_str());
        return;
    }
    std::string pseudoName = agentName(agent), pseudoUuid = agentUuid(agent);
    if (!ombagent_is_activated(agent)) {
        omb_log(OMB_LOG_ERROR, kCb, "Agent %s(%s) is not started : can't call service %s", pseudoName.c_str(),
                pseudoUuid.c_str(), service);
        return;
    }
    // Head of a linked list that the add functions extend through its address. It stays null until
    // a first argument is accepted, and then a null list is passed to the call instead of the
    // address of an empty one.
    omb_service_arg_t *args = nullptr;
    const omb_json_node_t *list = jsonMember(root, "arguments_call");
    // An argument whose value does not match its type is left out and the call still goes ahead.
    // With an integer whose value is "3" in quotes followed by a valid boolean, the service is
    // called with the boolean alone.
    for (size_t i = 0; list && list->type == OMB_JSON_ARRAY && i < list->u.array.len; ++i) {
        const omb_json_node_t *item = list->u.array.values[i];
        if (!item || item->type != OMB_JSON_MAP)
            continue;
        int type = intOf(jsonMember(item, "type"), 0);
        const omb_json_node_t *value = jsonMember(item, "value");
        switch (type) {
        case OMB_INTEGER_T:
            if (isNumber(value))
                omb_service_args_add_int(&args, intOf(value, 0));
            break;
        case OMB_DOUBLE_T:
            if (isNumber(value))
                omb_service_args_add_double(&args, numberOf(value));
            break;
        case OMB_STRING_T:
            if (stringOf(value))
                omb_service_args_add_string(&args, stringOf(value));
            break;
        case OMB_BOOL_T:
            if (value && (value->type == OMB_JSON_TRUE || value->type == OMB_JSON_FALSE))
                omb_service_args_add_bool(&args, value->type == OMB_JSON_TRUE);
            break;
        case OMB_DATA_T:
            if (stringOf(value)) {
                std::optional<std::string> bytes = ombsocket::base64Decode(stringOf(value));
                if (bytes)
                    omb_service_args_add_data(&args, bytes->data(), bytes->size());
                else
                    omb_log(OMB_LOG_ERROR, kCb, "data argument of service %s is not Base64 : skipped", service);
            }
            break;
        case OMB_IMPULSION_T: omb_log(OMB_LOG_ERROR, kCb, "Service argument can't has impulsion type"); break;
        default: omb_log(OMB_LOG_ERROR, kCb, "Unknown service argument type"); break;
        }
    }
    omb_log(OMB_LOG_INFO, kCb, "Call service %s from agent %s(%s)", service, pseudoName.c_str(), pseudoUuid.c_str());
    // The token is optional: without one, or with one that is not a string, null is passed.
    ombagent_service_call(agent, callee, service, args ? &args : nullptr, stringOf(jsonMember(root, "token")));
    omb_service_args_destroy(&args);
}

// Parses one complete message and carries out its event on the pseudo-agent named by "uuid". Once
// parsing has succeeded, each way out must destroy `root`, because the strings and nodes used
// below belong to it.
void handleMessage(Session *session, const std::string &text)
{
    omb_json_node_t *root = omb_json_node_parse_from_str(text.c_str());
    if (!root)
        return; // not JSON: dropped without a word
    // `event` is set in the last test of the chain, so a null `event` means that one of them
    // failed, and a single exit below serves them all.
    const char *uuidText = nullptr, *event = nullptr;
    if (root->type != OMB_JSON_MAP)
        omb_log(OMB_LOG_ERROR, kCb, "'%s' does not contain a valid JSON structure", text.c_str());
    else if (!(uuidText = stringOf(jsonMember(root, "uuid"))))
        omb_log(OMB_LOG_ERROR, kCb, "'%s' does not contain an 'uuid' field", text.c_str());
    else if (!(event = stringOf(jsonMember(root, "event"))))
        omb_log(OMB_LOG_ERROR, kCb, "'%s' does not contain an 'event' field", text.c_str());
    if (!event) {
        omb_json_node_destroy(&root);
        return;
    }
    std::string uuid = uuidText, e = event;
    // Null when this session has no such pseudo-agent: init_pseudo_agent requires that, the other
    // events refuse it. Uuids are looked up per session, so two clients may use the same one
    // without meeting.
    ombagent_t *agent = agentOf(session, uuid);
    if (e == "init_pseudo_agent") {
        const char *name = stringOf(jsonMember(root, "name"));
        // A request without a name is ignored without a log entry.
        if (name) {
            if (agent)
                omb_log(OMB_LOG_ERROR, kCb, "Agent %s(%s) is already initiated for this socket", agentName(agent).c_str(),
                        agentUuid(agent).c_str());
            else {
                const omb_json_node_t *binary = jsonMember(root, "use_binary_messages");
                agent = ombagent_new(name, false);
                ombagent_set_family(agent, kCarriedFamily);
                {
                    std::lock_guard<std::mutex> guard(wsMutex);
                    // Stored before the observer is attached below, because ws_handleAgentEvents
                    // drops events for an agent that entryOf does not find. Binary frames need a
                    // JSON true; a missing member or any other value means text frames.
                    session->agents[uuid] = PseudoAgent{agent, binary && binary->type == OMB_JSON_TRUE};
                }
                ombagent_mapping_set_outputs_request(agent, true);
                ombagent_observe_agent_events(agent, ws_handleAgentEvents, session);
                omb_log(OMB_LOG_INFO, kCb, "Initiate agent %s(%s)", agentName(agent).c_str(), agentUuid(agent).c_str());
            }
        }
    } else if (e == "destroy_pseudo_agent" || e == "start" || e == "stop" || e == "write_iop"
               || e == "update_definition" || e == "update_mapping" || e == "send_call") {
        const omb_json_node_t *definition = jsonMember(root, "definition");
        const omb_json_node_t *mapping = jsonMember(root, "mapping");
        // A missing or malformed document is passed over before the agent is looked at, so it
        // causes no error entry even when the uuid is unknown.
        if ((e == "update_definition" && (!definition || definition->type != OMB_JSON_MAP))
            || (e == "update_mapping" && (!mapping || mapping->type != OMB_JSON_MAP)))
            ; // nothing to do
        else if (!agent)
            omb_log(OMB_LOG_ERROR, kCb, "%s",
                    e == "write_iop" || e == "update_mapping" ? "Agent is not initiate for this socket"
                                                              : "Agent is not initiated for this socket");
        else if (e == "destroy_pseudo_agent") {
            omb_log(OMB_LOG_INFO, kCb, "Destroy pseudo-agent %s(%s)", agentName(agent).c_str(), agentUuid(agent).c_str());
            {
                std::lock_guard<std::mutex> guard(wsMutex);
                // Removed from the table before it is destroyed, so an observer that fires
                // meanwhile finds no entry and returns. The destruction comes after the mutex is
                // released, since an observer called during it would need the same mutex.
                session->agents.erase(uuid);
            }
            ombagent_destroy(&agent);
        } else if (e == "start") {
            omb_log(OMB_LOG_INFO, kCb, "Activate agent %s(%s)", agentName(agent).c_str(), agentUuid(agent).c_str());
            ombagent_activate(agent);
        } else if (e == "stop") {
            omb_log(OMB_LOG_INFO, kCb, "Deactivate agent %s(%s)", agentName(agent).c_str(), agentUuid(agent).c_str());
            ombagent_deactivate(agent);
        } else if (e == "write_iop") {
            const omb_json_node_t *iop = jsonMember(root, "iop");
            if (iop && iop->type == OMB_JSON_MAP)
                writeIop(agent, iop);
        } else if (e == "update_definition") {
            char *json = omb_json_node_dump(definition);
            // a whole definition document, or the definition alone
            std::string document = jsonMember(definition, "definition")
                                       ? std::string(json ? json : "{}")
                                       : std::string("{\"definition\": ") + (json ? json : "{}") + "}";
            free(json);
            omb_log(OMB_LOG_INFO, kCb, "Update definition for agent %s(%s)", agentName(agent).c_str(),
                    agentUuid(agent).c_str());
            if (ombagent_definition_load_str(agent, document.c_str()) != OMB_SUCCESS)
                omb_log(OMB_LOG_ERROR, kCb, "definition is invalid");
            else {
                ombagent_set_family(agent, kCarriedFamily);
                // Attached after a successful load, so that the observers cover what the new
                // definition declares. A refused definition reaches neither this nor the family.
                observeAll(agent, ws_handleIO, ws_handleServiceCall, session);
            }
        } else if (e == "update_mapping") {
            char *json = omb_json_node_dump(mapping);
            omb_log(OMB_LOG_INFO, kCb, "Update mapping for agent %s(%s)", agentName(agent).c_str(), agentUuid(agent).c_str());
            ombagent_mapping_load_str(agent, json ? json : "");
            free(json);
        } else
            sendCall(agent, root, text);
    } else
        omb_log(OMB_LOG_ERROR, kCb, "'%s' is an unknown event", event);
    omb_json_node_destroy(&root);
}

// Deactivates, then destroys the pseudo-agents of a closing connection and frees its session.
void closeSession(Session *session)
{
    // Set first: the deactivation below may run observers, and entryOf then turns them away, so
    // nothing more is queued for a connection that is going.
    session->closing = true;
    // A copy of the pointers, so that the library can be called without wsMutex, which its
    // observers take.
    std::vector<ombagent_t *> agents;
    {
        std::lock_guard<std::mutex> guard(wsMutex);
        for (auto &[uuid, entry] : session->agents)
            agents.push_back(entry.agent);
    }
    for (ombagent_t *agent : agents)
        if (ombagent_is_activated(agent))
            ombagent_deactivate(agent);
    {
        std::lock_guard<std::mutex> guard(wsMutex);
        // Once this block ends, no observer can reach the session: those already running have
        // finished, as they hold wsMutex throughout, and later ones do not find it in the set.
        // Only then may it be deleted.
        sessions.erase(session);
        session->agents.clear();
    }
    for (ombagent_t *agent : agents) {
        omb_log(OMB_LOG_INFO, kCb, "Destroy pseudo-agent %s(%s)", agentName(agent).c_str(), agentUuid(agent).c_str());
        ombagent_destroy(&agent);
    }
    {
        std::lock_guard<std::mutex> guard(session->ringMutex);
        session->wsi = nullptr;
    }
    delete session;
}

// libwebsockets reserves the size of one pointer per connection, zeroed, and passes it as `user`.
// Returning a reference lets the callback both read and replace the pointer. `user` must not be
// null, so callers test it first.
Session *&sessionSlot(void *user) { return *static_cast<Session **>(user); }

int protocol_callback(lws *wsi, lws_callback_reasons reason, void *user, void *in, size_t len)
{
    switch (reason) {
    case LWS_CALLBACK_FILTER_PROTOCOL_CONNECTION: {
        // With no token configured, every client is let in. Otherwise the Authorization header
        // must hold an accepted one; a header that is absent or does not fit the buffer gives a
        // length of 0 or less and is refused. A non-zero return rejects the connection before the
        // handshake completes, so no session is created for it.
        if (shared.accessToken.empty())
            return 0;
        char header[1024] = "";
        int length = lws_hdr_copy(wsi, header, sizeof(header), WSI_TOKEN_HTTP_AUTHORIZATION);
        if (length <= 0 || !tokenAccepted(header)) {
            omb_log(OMB_LOG_WARN, kCb, "websocket client refused: no valid access token");
            return 1;
        }
        return 0;
    }
    case LWS_CALLBACK_ESTABLISHED: {
        omb_log(OMB_LOG_INFO, kCb, "[LWS_PROTOCOL_CB] New connection established : handshake completed");
        auto *session = new Session();
        // Filled in before the session enters the set, where other callbacks may find it.
        session->wsi = wsi;
        sessionSlot(user) = session;
        std::lock_guard<std::mutex> guard(wsMutex);
        sessions.insert(session);
        break;
    }
    case LWS_CALLBACK_CLOSED: {
        omb_log(OMB_LOG_INFO, kCb, "[LWS_PROTOCOL_CB] Connection closed");
        Session *session = user ? sessionSlot(user) : nullptr;
        if (session) {
            // Cleared before the session is freed, so that no later callback for this connection
            // finds a dangling pointer.
            sessionSlot(user) = nullptr;
            closeSession(session);
        }
        break;
    }
    case LWS_CALLBACK_RECEIVE: {
        Session *session = user ? sessionSlot(user) : nullptr;
        if (!session)
            break;
        // The test comes before the append, so the buffer never passes the limit. With 16777000
        // bytes held, a fragment of 300 would make 16777300, above 16777216, and the message is
        // given up; one of exactly 16777216 bytes is accepted.
        if (!session->tooLarge && session->receiving.size() + len > kMaxMessageSize) {
            omb_log(OMB_LOG_ERROR, kCb, "message of more than %zu bytes received : dropped", kMaxMessageSize);
            session->tooLarge = true;
            session->receiving.clear();
            session->receiving.shrink_to_fit();
        }
        if (!session->tooLarge && in && len)
            session->receiving.append(static_cast<const char *>(in), len);
        // Both tests are needed: a message may span several frames, and one frame may arrive over
        // several callbacks. The message is complete when this is the last frame and none of its
        // payload is still to come.
        if (lws_is_final_fragment(wsi) && !lws_remaining_packet_payload(wsi)) {
            std::string text;
            // Leaves `receiving` empty for the next message and hands the text over without
            // copying it.
            text.swap(session->receiving);
            bool dropped = session->tooLarge;
            session->tooLarge = false;
            if (!dropped)
                handleMessage(session, text);
        }
        break;
    }
    case LWS_CALLBACK_SERVER_WRITEABLE: {
        Session *session = user ? sessionSlot(user) : nullptr;
        if (!session || session->closing)
            break;
        // Moved out of the queue so that the write happens without ringMutex and does not hold up
        // observers that are queuing.
        Outgoing out;
        bool more = false;
        {
            std::lock_guard<std::mutex> guard(session->ringMutex);
            if (session->ring.empty())
                break;
            out = std::move(session->ring.front());
            session->ring.pop_front();
            more = !session->ring.empty();
        }
        if (shared.wsVerbose)
            omb_log(OMB_LOG_DEBUG, kCb, "Write on websocket : %s", out.payload.c_str() + LWS_PRE);
        size_t size = out.payload.size() - LWS_PRE;
        // One write per callback, as libwebsockets expects; if more is waiting, another writable
        // callback is requested. A result below the requested size counts as a failure, and
        // returning -1 makes the library close the connection.
        if (lws_write(wsi, reinterpret_cast<unsigned char *>(out.payload.data()) + LWS_PRE, size,
                      out.binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT)
            < (int)size)
            return -1;
        if (more)
            lws_callback_on_writable(wsi);
        break;
    }
    // Where a wake-up by lws_cancel_service ends up, on the server thread. The wake-up does not
    // say which session has something to send, so all are looked through and each with a waiting
    // text asks for its writable callback.
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED: {
        std::lock_guard<std::mutex> guard(wsMutex);
        for (Session *session : sessions) {
            std::lock_guard<std::mutex> ring(session->ringMutex);
            if (!session->ring.empty() && session->wsi)
                lws_callback_on_writable(session->wsi);
        }
        break;
    }
    case LWS_CALLBACK_HTTP:
        // A plain HTTP request (no upgrade) gets no answer here. libwebsockets waits for one and
        // reads nothing more meanwhile, yet polls for input: whatever else the client sends (a
        // body, another request, the end of its writing) would wake the loop again and again.
        // Not polled, the connection waits at no cost until the server's time-out closes it.
        lws_rx_flow_control(wsi, 0);
        break;
    case LWS_CALLBACK_HTTP_BODY_COMPLETION:
        // a body that came with the request ends the server's time-out: armed again
        lws_set_timeout(wsi, PENDING_TIMEOUT_HTTP_CONTENT, kServerTimeoutSeconds);
        break;
    case LWS_CALLBACK_RECEIVE_PONG: omb_log(OMB_LOG_INFO, kCb, "[LWS_PROTOCOL_CB] Receive PONG packets"); break;
    case LWS_CALLBACK_FILTER_HTTP_CONNECTION:
        omb_log(OMB_LOG_INFO, kCb, "[LWS_PROTOCOL_CB] Handshake has been received from a client (response is not sent yet)");
        break;
    case LWS_CALLBACK_CONFIRM_EXTENSION_OKAY:
        omb_log(OMB_LOG_INFO, kCb,
                "[LWS_PROTOCOL_CB] Client request an extension in handshake, extension will be accepted");
        break;
    case LWS_CALLBACK_PROTOCOL_INIT: omb_log(OMB_LOG_INFO, kCb, "[LWS_PROTOCOL_CB] Initiate our main_protocol"); break;
    case LWS_CALLBACK_PROTOCOL_DESTROY: omb_log(OMB_LOG_INFO, kCb, "[LWS_PROTOCOL_CB] Destroy our main_protocol"); break;
    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: omb_log(OMB_LOG_INFO, kCb, "[LWS_PROTOCOL_CB] Peer initiated close"); break;
    default: break;
    }
    return 0;
}

// Clients must name "main_protocol" in their handshake. The entry with a null name ends the table.
// As the first protocol, it also gets the callbacks of plain HTTP connections, which have no
// session.
lws_protocols protocols[] = {{"main_protocol", protocol_callback, sizeof(Session *), 0, 0, nullptr, 0},
                             {nullptr, nullptr, 0, 0, 0, nullptr, 0}};

} // namespace

// Runs messages through handleMessage without a network connection. The session is registered so
// that observers find it and build their JSON as usual, but its `wsi` is null, so the texts are
// discarded instead of queued. closeSession destroys what the messages created and frees the
// session.
void ws_fuzzMessages(const std::vector<std::string> &messages)
{
    auto *session = new Session();
    {
        std::lock_guard<std::mutex> guard(wsMutex);
        sessions.insert(session);
    }
    for (const std::string &message : messages)
        handleMessage(session, message);
    closeSession(session);
}

void ws_interruptLWSLoop()
{
    // Set before the wake-up, so that the loop sees it when lws_service returns. If the server has
    // not been created yet, the flag alone keeps the loop from starting.
    wsInterrupted = true;
    if (lws_context *context = wsContext.load())
        lws_cancel_service(context);
}

// Body of a CZMQ actor: it stays in the service loop until interrupted or until lws_service fails,
// and the thread ends when it returns.
void ws_initWSActor(zsock_t *pipe, void *urlArg)
{
    const char *f = "ws_initWSActor";
    // Copied before the signal below, after which the thread that created the actor runs on and
    // may release its string.
    std::string url = static_cast<const char *>(urlArg);
    routeServerLog("log_emit_function");
    if (serversUseTls())
        omb_log(OMB_LOG_INFO, f, "websocket server use SSL");
    // zactor_new blocks until this signal arrives. It is sent before the server exists, so a
    // failure to create it is reported separately, by "STOPPED" on the pipe.
    zsock_signal(pipe, 0);
    omb_log(OMB_LOG_INFO, f, "ws proxy started at %s", url.c_str());
    lws_context *context = makeServer(url, protocols);
    if (!context) {
        omb_log(OMB_LOG_FATAL, f, "Could not create websocket server on %s : our agent will STOP", url.c_str());
        zstr_send(pipe, "STOPPED");
        return;
    }
    wsContext = context;
    while (!wsInterrupted && lws_service(context, 0) >= 0) {
    }
    omb_log(OMB_LOG_INFO, f, "ws proxy stopping...");
    // Cleared before the context is destroyed, so that threads that look from now on skip the
    // wake-up. Destroying the context closes the remaining connections, whose LWS_CALLBACK_CLOSED
    // then frees their sessions on this thread.
    wsContext = nullptr;
    lws_context_destroy(context);
    omb_log(OMB_LOG_INFO, f, "ws proxy stopped.");
}

} // namespace ombproxy
