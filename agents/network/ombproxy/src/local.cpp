// The local side: exposes the agents of this network to remote proxies connected to its ROUTER
// socket, and applies what they send to the real agents. The library's callbacks only post
// messages to the side's thread, which alone uses the ROUTER socket and the side's tables.
#include "proxy.h"

#include <ruvidevi_internal.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <map>
#include <vector>

namespace ombproxy {

namespace {

// Both macros pass the name and line of the place where they are written, so a helper function
// wrapped around them would report itself instead of the code that takes the lock.
#define LOCK() model_read_write_lock(__func__, __LINE__)
#define UNLOCK() model_read_write_unlock(__func__, __LINE__)

// What is kept about a service call between its relay to an agent here and that agent's answer.
// The answer carries only the id under which this record is stored; the record gives back the
// remote caller, its own token and the proxy to send to.
struct Origin {
    std::string callerUuid;
    std::string token;
    int64_t created = 0; // seconds
    std::string proxy;   // identity text of the remote proxy
};

// Written by the program before the side starts.
std::vector<std::string> filter;

// The side's state: its thread only.
struct LocalSide {
    std::string endpoint;
    zsock_t *router = nullptr;
    zactor_t *monitor = nullptr;
    zactor_t *ownAuth = nullptr;
    // Keyed by the identity frame in hexadecimal text. The frames are owned here and freed when
    // the side ends. An entry is made at a proxy's first message and stays while the side runs; by
    // default a ROUTER socket drops what is sent to an identity no longer connected.
    std::map<std::string, zframe_t *> remoteProxies;
    // Keyed by the id that handleCallLocalService generates and gives the callee as token.
    std::map<std::string, Origin> serviceCallOrigins;
    // The last mapping seen for an agent uuid, whichever side it came from. No entry means that
    // none was seen yet; an entry holding nullopt means that the mapping is known to be empty. The
    // two are treated differently, so they must not be merged.
    std::map<std::string, std::optional<std::string>> mappingIndex;
    bool firstLatency = false;
};
// Points at a LocalSide on the stack of the function that runs the side, and is null outside that
// time. Handlers use it without a test, so they may run only in between.
LocalSide *side = nullptr;
Inbox inbox;

// ---- exposure (model lock held) -------------------------------------------------------------

omb_remote_agent_t *knownAgent(const char *uuid)
{
    // The result is borrowed from the library's table: it may be used only until the model lock is
    // released. Callers copy the strings they need before that.
    if (!core_context || !core_context->remote_agents || !uuid)
        return nullptr;
    return static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid));
}

// Takes the result of knownAgent as it is: an unknown agent, or one without a definition or name,
// counts as not exposed. After a true result, agent->definition->name can be used without a
// further test while the lock is held.
bool isExposed(omb_remote_agent_t *agent)
{
    if (!agent || !agent->definition || !agent->definition->name)
        return false;
    const char *family = agent->definition->family;
    // the editor never; nor the agents that a proxy carries, so that nothing goes round
    if (family && (streq(family, kEditorFamily) || streq(family, kCarriedFamily)))
        return false;
    // An empty filter means no restriction. Otherwise the definition's name must match an entry
    // exactly, so several agents that share a name are exposed together.
    return filter.empty() || std::find(filter.begin(), filter.end(), agent->definition->name) != filter.end();
}

// Whispers `msg` (taken) to the peer of the known agent `uuid`, the message exactly as built.
bool whisperToPeerOf(const std::string &uuid, zmsg_t *msg)
{
    // The peer id is copied so that the whisper happens outside the lock. An agent that left since
    // the caller's own check gives an empty peer here, and the function returns false.
    LOCK();
    omb_remote_agent_t *agent = knownAgent(uuid.c_str());
    std::string peer = agent && agent->peer && agent->peer->peer_id ? agent->peer->peer_id : "";
    UNLOCK();
    bool sent = !peer.empty() && omb_channel_whisper_zmsg(peer.c_str(), &msg) == OMB_SUCCESS;
    // Frees the message when it was not sent, for instance for an empty peer; zmsg_destroy does
    // nothing on a null pointer.
    zmsg_destroy(&msg);
    return sent;
}

// ---- towards remote proxies (side's thread) -------------------------------------------------

void sendTo(const zframe_t *identity, zmsg_t *msg)
{
    // zmsg_prepend takes the frame it is given, while the table must keep its own for later
    // messages, hence the copy. The ROUTER socket strips this first frame and uses it to choose
    // the connection.
    zframe_t *copy = zframe_dup(const_cast<zframe_t *>(identity));
    zmsg_prepend(msg, &copy);
    zmsg_send(&msg, side->router);
    // zmsg_send sets the pointer to null on success, so this frees the message only after a failed
    // send.
    zmsg_destroy(&msg);
}

// Takes `msg`. Each proxy gets a duplicate because sending consumes a message; the original is
// freed even when no proxy is known yet.
void sendToAll(zmsg_t *msg)
{
    for (auto &[text, identity] : side->remoteProxies)
        sendTo(identity, zmsg_dup(msg));
    zmsg_destroy(&msg);
}

// Builds one frame per text, with its exact length and no terminating zero. An empty text still
// makes an empty frame, so the frames after it keep their positions for the reader.
zmsg_t *message(std::initializer_list<std::string> texts)
{
    zmsg_t *msg = zmsg_new();
    for (const std::string &t : texts)
        zmsg_addmem(msg, t.data(), t.size());
    return msg;
}

// ---- library callbacks (library threads) ----------------------------------------------------

void local_handleAgentOutput(omb_io_type_t, const char *name, omb_io_value_type_t valueType, void *value,
                             size_t size, void *)
{
    std::string input = name;
    // The split is at the first dot: "pump.speed" gives agent "pump" and output "speed", while
    // "a.b.c" gives "a" and "b.c". A name without a dot is not one of the inputs made in
    // local_agentEvents and is ignored.
    size_t dot = input.find('.');
    if (dot == std::string::npos)
        return;
    std::string agent = input.substr(0, std::min<size_t>(dot, 1023));
    std::string output = input.substr(dot + 1, 1023);
    // The frames are popped by position under "RELAY_OUTPUT" in local_manageParent: title, agent,
    // input, output, type, value. A change of order here needs the same change there.
    zmsg_t *msg = pipeMessage("RELAY_OUTPUT");
    zmsg_addstr(msg, "OUTPUT");
    zmsg_addstr(msg, agent.c_str());
    zmsg_addstr(msg, input.c_str());
    zmsg_addstr(msg, output.c_str());
    zmsg_addstrf(msg, "%d", (int)valueType);
    zframe_t *frame = valueFrame(valueType, value, size);
    zmsg_append(msg, &frame);
    inbox.post(&msg);
}

// Whether another known agent named `agent` still offers `output` (model lock held).
bool outputStillOffered(const std::string &agent, const std::string &output)
{
    // zhash_first and zhash_next move a cursor kept inside the table itself, so the lock must be
    // held for the whole walk and nothing called from the loop may walk the same table.
    for (void *item = zhash_first(core_context->remote_agents); item; item = zhash_next(core_context->remote_agents)) {
        auto *known = static_cast<omb_remote_agent_t *>(item);
        if (!known->definition)
            return false;
        if (known->definition->name && agent == known->definition->name && known->definition->outputs_table
            && zhash_lookup(known->definition->outputs_table, output.c_str()))
            return true;
    }
    return false;
}

// Keeps one input per output of an exposed agent, named "agent.output" and mapped to it, so that
// the library delivers the agent's outputs to local_handleAgentOutput. Entering and definition
// updates create the missing inputs, an exit removes those no longer needed, and each change is
// then posted to the side's thread.
void local_agentEvents(omb_agent_event_t event, const char *uuid, const char *name, const void *, void *)
{
    if (!uuid || !name)
        return;
    if (event == OMB_AGENT_EXITED) {
        size_t count = 0;
        char **inputs = omb_input_list(&count);
        // The dot belongs to the prefix: with "pump." the input "pump2.speed" of another agent
        // does not match.
        std::string prefix = std::string(name) + ".";
        for (size_t i = 0; i < count; ++i) {
            if (strncmp(inputs[i], prefix.c_str(), prefix.size()) != 0)
                continue;
            LOCK();
            // Skipping the prefix leaves the output name: "pump.speed" plus 5 characters is
            // "speed". Agents of the same name share one input, so it must stay while another of
            // them still has that output. The lock covers only this question and is free again for
            // the library calls below.
            bool keep = outputStillOffered(name, inputs[i] + prefix.size());
            UNLOCK();
            if (!keep) {
                omb_clear_mappings_for_input(inputs[i]);
                omb_input_remove(inputs[i]);
            }
        }
        omb_free_io_list(inputs, count);
        // No exposure test is made for an exit, so remote proxies can be told of the exit of a
        // uuid that was never announced to them.
        zmsg_t *msg = pipeMessage("AGENT_EXIT");
        zmsg_addstr(msg, uuid);
        zmsg_addstr(msg, name);
        inbox.post(&msg);
        return;
    }
    if (event != OMB_AGENT_ENTERED && event != OMB_AGENT_UPDATED_DEFINITION && event != OMB_AGENT_UPDATED_MAPPING)
        return;
    LOCK();
    omb_remote_agent_t *agent = knownAgent(uuid);
    if (!isExposed(agent)) {
        UNLOCK();
        return;
    }
    // Copied because the definition may be used only under the lock, which is released before
    // anything is posted or created.
    std::string agentName = agent->definition->name;
    if (event == OMB_AGENT_UPDATED_MAPPING) {
        // The text is exported under the lock but posted after it. An agent without a mapping
        // gives an empty text, which the side's thread reads as an empty mapping.
        char *json = agent->mapping ? parser_export_mapping(agent->mapping) : nullptr;
        UNLOCK();
        zmsg_t *msg = pipeMessage("MAPPING_UPDATE");
        zmsg_addstr(msg, uuid);
        zmsg_addstr(msg, agentName.c_str());
        zmsg_addstr(msg, json ? json : "");
        free(json);
        inbox.post(&msg);
        return;
    }
    // Names and types are collected first, because the inputs are created, observed and mapped
    // below with the lock released.
    std::vector<std::pair<std::string, omb_io_value_type_t>> outputs;
    omb_definition_t *definition = agent->definition;
    if (definition->outputs_names)
        for (void *n = zlist_first(definition->outputs_names); n; n = zlist_next(definition->outputs_names)) {
            auto *io = static_cast<omb_io_t *>(zhash_lookup(definition->outputs_table, static_cast<char *>(n)));
            if (io)
                outputs.emplace_back(io->name, io->value_type);
        }
    char *json = parser_export_definition(definition);
    UNLOCK();
    for (const auto &[output, type] : outputs) {
        std::string input = (agentName + "." + output).substr(0, 1023);
        // An input that exists already is left alone, with its observer and mapping. This is the
        // usual case for a definition update and for a second agent of the same name; going on
        // would register the observer again.
        if (omb_input_exists(input.c_str()))
            continue;
        if (omb_input_create(input.c_str(), type, nullptr, 0) != OMB_SUCCESS)
            continue;
        omb_observe_input(input.c_str(), local_handleAgentOutput, nullptr);
        omb_mapping_add(input.c_str(), agentName.c_str(), output.c_str());
    }
    bool created = event == OMB_AGENT_ENTERED;
    omb_log(OMB_LOG_INFO, "local_agentEvents",
            created ? "relay new definition to remote proxies for %s(%s)"
                    : "relay updated definition to remote proxies for %s(%s)",
            agentName.c_str(), uuid);
    // The side's thread takes off the command and sends the remaining frames unchanged, so from
    // the second frame on this is already the message that remote proxies receive.
    zmsg_t *msg = pipeMessage("SEND_VIA_ROUTER");
    zmsg_addstr(msg, created ? "NEW_AGENT" : "AGENT_UPDATE");
    zmsg_addstr(msg, uuid);
    zmsg_addstr(msg, agentName.c_str());
    zmsg_addstr(msg, json ? json : "");
    free(json);
    inbox.post(&msg);
}

// Picks service calls out of the whispers this agent receives, since an agent answers a relayed
// call by calling a service back. Whether a call is such an answer is decided later in
// relayAnswer, on the thread that owns the table of origins.
void local_busMessageIncoming(const char *event, const char *, const char *, const char *, const char *, zhash_t *,
                              zmsg_t *msg, void *)
{
    if (!event || !streq(event, "WHISPER") || !msg || zmsg_size(msg) == 0)
        return;
    zframe_t *title = zmsg_first(msg);
    if (!zframe_streq(title, "CALL") && !zframe_streq(title, "SERVICE"))
        return;
    zmsg_t *out = pipeMessage("CALL_REMOTE_SERVICE");
    // Starts at the second frame, leaving the title out: relayAnswer expects caller, callee,
    // service, token and then the arguments. The frames are copied, as `msg` is only read here and
    // not taken.
    zframe_t *frame = zmsg_next(msg);
    while (frame) {
        zmsg_addmem(out, zframe_data(frame), zframe_size(frame));
        frame = zmsg_next(msg);
    }
    inbox.post(&out);
}

// ---- the side's thread ----------------------------------------------------------------------

// A value frame as the text of a SET_* command; nullopt when it does not fit its type.
std::optional<std::string> valueText(omb_io_value_type_t type, zframe_t *frame)
{
    std::optional<Value> value = readValue(type, frame);
    if (!value)
        return std::nullopt;
    char buffer[64];
    switch (type) {
    case OMB_INTEGER_T: snprintf(buffer, sizeof(buffer), "%d", value->i); return std::string(buffer);
    case OMB_DOUBLE_T: snprintf(buffer, sizeof(buffer), "%f", value->d); return std::string(buffer);
    case OMB_BOOL_T: return std::string(value->b ? "1" : "0");
    case OMB_STRING_T: return value->bytes;
    case OMB_IMPULSION_T: return std::string();
    // Two hexadecimal digits per byte, because the command carries its value as text. The byte
    // 0xAF has the high half 10 and the low half 15 and becomes "AF". The loop variable is
    // unsigned so that the shift gives an index from 0 to 15.
    case OMB_DATA_T: {
        static const char *hex = "0123456789ABCDEF";
        std::string text;
        for (unsigned char c : value->bytes) {
            text += hex[c >> 4];
            text += hex[c & 15];
        }
        return text;
    }
    default: return std::nullopt;
    }
}

// Handles a remote write: the frames are uuid, name, type and value, popped in that order.
// Everything is checked before the command is built, so a rejected message has no effect on the
// agent. The caller frees whatever is left in `msg`.
void handleIoWrite(const std::string &title, zmsg_t *msg)
{
    const char *t = title.c_str();
    std::optional<std::string> uuid = needText(msg, "local_manageRouter", "uuid in %s message is missing", t);
    if (!uuid)
        return;
    std::optional<std::string> io = needText(msg, "local_manageRouter", "io name in %s message is missing", t);
    if (!io)
        return;
    zframe_t *typeFrame = zmsg_pop(msg);
    // The type is a single character, so the frame must be exactly one byte long; this also makes
    // reading byte 0 below valid.
    if (!typeFrame || zframe_size(typeFrame) != 1) {
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "value type in %s message has wrong size", t);
        zframe_destroy(&typeFrame);
        return;
    }
    // The character '3' gives 3. A character that is not a digit gives a number that the range
    // test below has to catch before the cast to the enum.
    int type = zframe_data(typeFrame)[0] - '0';
    zframe_destroy(&typeFrame);
    // The frame is required even for an impulsion, whose value is empty: a missing frame and an
    // empty one are not the same.
    zframe_t *valueFrame = zmsg_pop(msg);
    if (!valueFrame) {
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "value in %s message is missing", t);
        return;
    }
    if (type < OMB_INTEGER_T || type > OMB_DATA_T) {
        omb_log(OMB_LOG_WARN, "local_manageRouter", "value type %lld is out of range for IO injection : rejecting",
                (long long)type);
        zframe_destroy(&valueFrame);
        return;
    }
    std::optional<std::string> text = valueText((omb_io_value_type_t)type, valueFrame);
    zframe_destroy(&valueFrame);
    if (!text) {
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "value in %s message does not fit its type %d : rejecting", t,
                type);
        return;
    }
    LOCK();
    // An unknown uuid is refused here as well, because isExposed is false for a null agent.
    bool exposed = isExposed(knownAgent(uuid->c_str()));
    UNLOCK();
    if (!exposed) {
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "agent %s in %s message is not exposed : rejecting",
                uuid->c_str(), t);
        return;
    }
    // "ATTRIBUTE" and "PARAM" both end up as SET_ATTRIBUTE; the caller lets no other titles
    // through.
    const char *command = title == "INPUT" ? "SET_INPUT" : title == "OUTPUT" ? "SET_OUTPUT" : "SET_ATTRIBUTE";
    const char *word = title == "INPUT" ? "input" : title == "OUTPUT" ? "output" : "attribute";
    zmsg_t *out = zmsg_new();
    zmsg_addstr(out, command);
    zmsg_addstr(out, io->c_str());
    zmsg_addstr(out, text->c_str());
    zmsg_addstr(out, uuid->c_str());
    // Unlike the text frames before it, the type goes as the eight raw bytes of an int64_t in this
    // machine's byte order.
    int64_t type64 = type;
    zmsg_addmem(out, &type64, sizeof(type64));
    omb_log(OMB_LOG_INFO, "local_manageRouter", "write to %s %s.%s", word, uuid->c_str(), io->c_str());
    if (!whisperToPeerOf(*uuid, out))
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "could not send %s to agent %s", command, uuid->c_str());
}

// Answers a greeting with the present state: for each exposed agent its definition, followed by
// its mapping if there is one, and the endpoints last. Later changes reach the proxy through
// sendToAll, as it is already in the table when this runs.
void handleHello(const zframe_t *identity, const std::string &identityText)
{
    omb_log(OMB_LOG_INFO, "local_manageRouter", "HELLO from %s", identityText.c_str());
    // Messages are built while the model is locked and sent only after the unlock, so that no
    // socket work is done under the lock.
    std::vector<zmsg_t *> answers;
    bool whole = true; // a definition that cannot be exported drops the rest of the greeting
    LOCK();
    for (void *item = zhash_first(core_context->remote_agents); item; item = zhash_next(core_context->remote_agents)) {
        auto *agent = static_cast<omb_remote_agent_t *>(item);
        if (!isExposed(agent))
            continue;
        char *json = parser_export_definition(agent->definition);
        if (!json) {
            omb_log(OMB_LOG_ERROR, "local_manageRouter", "definition in HELLO message is invalid");
            whole = false;
            break;
        }
        omb_log(OMB_LOG_INFO, "local_manageRouter", "send definition to remote proxy for %s(%s)",
                agent->definition->name, agent->uuid);
        answers.push_back(message({"NEW_AGENT", agent->uuid, agent->definition->name, json}));
        free(json);
        if (agent->mapping) {
            char *mapping = parser_export_mapping(agent->mapping);
            omb_log(OMB_LOG_INFO, "local_manageRouter", "send mapping to remote proxy newcomer for %s(%s)",
                    agent->definition->name, agent->uuid);
            answers.push_back(message({"AGENT_MAPPING", agent->uuid, agent->definition->name, mapping ? mapping : ""}));
            free(mapping);
        }
    }
    UNLOCK();
    for (zmsg_t *answer : answers)
        sendTo(identity, answer);
    // When an export failed, the agents collected before it are still sent, but not the endpoints.
    // They are also left out when no remote endpoint is configured.
    if (whole && !shared.remoteEndpoint.empty())
        sendTo(identity, message({"ENDPOINTS", shared.localEndpoint, shared.remoteEndpoint}));
}

// Passes a remote caller's service call on to a local agent under this proxy's own uuid, so that
// the agent's answer comes back here. The caller's token is replaced by a fresh id, which leads
// from the answer to the stored Origin.
void handleCallLocalService(zmsg_t *msg, const std::string &identityText)
{
    const char *t = "CALL_LOCAL_SERVICE";
    std::optional<std::string> caller = needText(msg, "local_manageRouter", "caller uuid in %s message is missing", t);
    if (!caller)
        return;
    std::optional<std::string> callee = needText(msg, "local_manageRouter", "callee uuid in %s message is missing", t);
    if (!callee)
        return;
    std::optional<std::string> service = needText(msg, "local_manageRouter", "service name in %s message is missing", t);
    if (!service)
        return;
    // A call without a token is accepted and recorded with an empty one, which relayAnswer later
    // hands back as it is.
    std::string token = popText(msg).value_or("");
    LOCK();
    omb_remote_agent_t *agent = knownAgent(callee->c_str());
    if (!agent) {
        UNLOCK();
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "could not find any remote agent with uuid %s", callee->c_str());
        return;
    }
    if (!isExposed(agent)) {
        UNLOCK();
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "agent %s in %s message is not exposed : rejecting",
                callee->c_str(), t);
        return;
    }
    std::string calleeName = agent->definition->name;
    UNLOCK();
    zuuid_t *uuid = zuuid_new();
    std::string origin = zuuid_str_canonical(uuid);
    zuuid_destroy(&uuid);
    // Kept whether or not the whisper below succeeds; local_cleanServiceCallsOrigins removes it
    // after its time.
    side->serviceCallOrigins[origin] = Origin{*caller, token, zclock_time() / 1000, identityText};

    char *proxyUuid = omb_agent_uuid();
    char *proxyName = omb_agent_name();
    zmsg_t *call = zmsg_new();
    // The callee gets title, caller, callee, service, token and arguments. When it calls back in
    // the same layout with this token, local_busMessageIncoming drops the title and relayAnswer
    // reads the rest.
    zmsg_addstr(call, "SERVICE");
    zmsg_addstr(call, proxyUuid ? proxyUuid : "");
    zmsg_addstr(call, callee->c_str());
    zmsg_addstr(call, service->c_str());
    zmsg_addstr(call, origin.c_str());
    // Moves the remaining frames over untouched: zmsg_append takes each one, so arguments of
    // whatever content are neither copied nor converted.
    while (zframe_t *arg = zmsg_pop(msg))
        zmsg_append(call, &arg);
    omb_log(OMB_LOG_INFO, "local_manageRouter", "call service %s.%s relayed from remote %s", calleeName.c_str(),
            service->c_str(), caller->c_str());
    if (!whisperToPeerOf(*callee, call))
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "could not relay call of %s.%s", calleeName.c_str(),
                service->c_str());
    std::string channel = std::string(proxyName ? proxyName : "") + "-OMB";
    omb_channel_shout_str(channel.c_str(), "SERVICE %s(%s) called %s.%s(%s)", proxyName ? proxyName : "",
                          proxyUuid ? proxyUuid : "", calleeName.c_str(), service->c_str(), callee->c_str());
    free(proxyUuid);
    free(proxyName);
}

void handleVirtualAgentMapping(zmsg_t *msg)
{
    const char *t = "VIRTUAL_AGENT_MAPPING";
    std::optional<std::string> uuid = needText(msg, "local_manageRouter", "uuid in %s message is missing", t);
    if (!uuid)
        return;
    std::optional<std::string> name = needText(msg, "local_manageRouter", "name in %s message is missing", t);
    if (!name)
        return;
    std::optional<std::string> mapping = needText(msg, "local_manageRouter", "mapping in %s message is missing", t);
    if (!mapping)
        return;
    LOCK();
    omb_remote_agent_t *agent = knownAgent(uuid->c_str());
    bool exposed = isExposed(agent);
    UNLOCK();
    // After the unlock the pointer is only compared with null and must not be followed. An unknown
    // agent is passed over silently, one that is known but not exposed is logged.
    if (!agent)
        return;
    if (!exposed) {
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "agent %s in %s message is not exposed : rejecting",
                uuid->c_str(), t);
        return;
    }
    auto found = side->mappingIndex.find(*uuid);
    if (found == side->mappingIndex.end()) {
        side->mappingIndex[*uuid] = mapping->empty() ? std::nullopt : std::optional<std::string>(*mapping);
        return; // a first mapping is recorded, not propagated
    }
    // A reference into the table, so the assignment below updates the stored entry. With something
    // stored, an empty mapping counts as a change and is propagated, as is a first text after an
    // empty one.
    std::optional<std::string> &stored = found->second;
    if (!stored && mapping->empty()) {
        omb_log(OMB_LOG_INFO, "local_manageRouter", "mapping is still empty for %s(%s) : do not propagate",
                name->c_str(), uuid->c_str());
        return;
    }
    if (stored && !mapping->empty() && mapping_is_equal(stored->c_str(), mapping->c_str())) {
        omb_log(OMB_LOG_INFO, "local_manageRouter", "mapping has not changed for %s(%s) : do not propagate",
                name->c_str(), uuid->c_str());
        return;
    }
    // The index is shared with "MAPPING_UPDATE" in local_manageParent. When the agent then reports
    // the mapping it was just given, it equals this entry and is not relayed, which keeps a change
    // from travelling back and forth between the proxies.
    stored = mapping->empty() ? std::nullopt : std::optional<std::string>(*mapping);
    zmsg_t *out = message({"LOAD_THIS_MAPPING#", *mapping, *uuid});
    omb_log(OMB_LOG_INFO, "local_manageRouter", "propagate mapping update to %s(%s)", name->c_str(), uuid->c_str());
    if (!whisperToPeerOf(*uuid, out))
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "could not propagate mapping to %s(%s)", name->c_str(),
                uuid->c_str());
}

// One message from a remote proxy (taken): its identity frame first.
void handleRouterMessage(zmsg_t *msg)
{
    zframe_t *identity = zmsg_pop(msg);
    if (!identity) {
        omb_log(OMB_LOG_ERROR, "local_manageRouter",
                "local_router received information without identity prefix : dropping message");
        zmsg_destroy(&msg);
        return;
    }
    // An identity may hold arbitrary bytes, including zeros, so its hexadecimal text serves as
    // table key and in the logs.
    char *hex = zframe_strhex(identity);
    std::string identityText = hex;
    free(hex);
    // Whatever the first message is, even an invalid one, its sender is entered here and receives
    // the later updates. The table gets a duplicate, since the received frame is destroyed just
    // below.
    auto entry = side->remoteProxies.find(identityText);
    if (entry == side->remoteProxies.end())
        entry = side->remoteProxies.emplace(identityText, zframe_dup(identity)).first;
    zframe_destroy(&identity);
    std::optional<std::string> title = popText(msg);
    if (!title) {
        omb_log(OMB_LOG_ERROR, "local_manageRouter", "local_router received invalid message from %s)",
                identityText.c_str());
        zmsg_destroy(&msg);
        return;
    }
    if (*title == "HELLO")
        handleHello(entry->second, identityText);
    else if (shared.readOnly)
        ; // a read-only side takes nothing but the greeting
    else if (*title == "INPUT" || *title == "OUTPUT" || *title == "ATTRIBUTE" || *title == "PARAM")
        handleIoWrite(*title, msg);
    else if (*title == "CALL_LOCAL_SERVICE")
        handleCallLocalService(msg, identityText);
    else if (*title == "VIRTUAL_AGENT_MAPPING")
        handleVirtualAgentMapping(msg);
    // The handlers only pop frames and never take the message, so this frees the rest on each
    // path, including that of a title matching none of the above.
    zmsg_destroy(&msg);
}

// Returning 0 keeps the loop running; -1 from a handler would end it and with it the side.
int local_manageRouter(zloop_t *, zsock_t *router, void *)
{
    if (zmsg_t *msg = zmsg_recv(router))
        handleRouterMessage(msg);
    return 0;
}

// "CALL_REMOTE_SERVICE" from the bus observer: a call made with an origin id as token goes back
// to the remote proxy that relayed the original call.
void relayAnswer(zmsg_t *msg)
{
    // The declarations are evaluated from left to right, which is what matches each variable to
    // its frame. What remains in `msg` afterwards are the arguments.
    std::optional<std::string> caller = popText(msg), callee = popText(msg), service = popText(msg),
                               token = popText(msg);
    if (!caller || !callee || !service || !token || token->empty()) {
        omb_log(OMB_LOG_ERROR, "local_manageParent", "invalid SERVICE message : rejecting");
        return;
    }
    // A token not in the table is an ordinary call, or an answer that came after its origin was
    // purged; neither is an error. A found entry is kept, so an agent may answer the same call
    // more than once until the purge.
    auto origin = side->serviceCallOrigins.find(*token);
    if (origin == side->serviceCallOrigins.end())
        return;
    auto proxy = side->remoteProxies.find(origin->second.proxy);
    if (proxy == side->remoteProxies.end())
        return;
    // If caller A sent token "t1", the proxy gets the answering agent as caller, A as callee, the
    // service and "t1" again. The id generated here does not leave this network.
    zmsg_t *out = message({"CALL_REMOTE_SERVICE", *caller, origin->second.callerUuid, *service, origin->second.token});
    while (zframe_t *arg = zmsg_pop(msg))
        zmsg_append(out, &arg);
    omb_log(OMB_LOG_INFO, "local_manageParent", "relay call %s.%s from %s to remote proxy on %s", callee->c_str(),
            service->c_str(), caller->c_str(), origin->second.callerUuid.c_str());
    sendTo(proxy->second, out);
}

// Serves two sockets, the actor's pipe and the inbox, with one set of commands. It ends the loop
// on "$TERM" or when nothing can be read; a message without a command is dropped and the loop goes
// on.
int local_manageParent(zloop_t *, zsock_t *pipe, void *)
{
    zmsg_t *msg = zmsg_recv(pipe);
    if (!msg) {
        omb_log(OMB_LOG_ERROR, "local_manageParent", "Could not read message from main thread : interrupt immediately.");
        return -1;
    }
    std::optional<std::string> command = popText(msg);
    if (!command || *command == "$TERM") {
        zmsg_destroy(&msg);
        return command ? -1 : 0;
    }
    analyzeDelay(msg, command->c_str(), side->firstLatency, "local_analyzeDelay");
    if (*command == "SEND_VIA_ROUTER") {
        sendToAll(msg);
        // Returns at once because sendToAll has taken the message; going on to the end of the
        // function would destroy it a second time.
        return 0;
    }
    if (*command == "RELAY_OUTPUT") {
        std::optional<std::string> title = popText(msg), agent = popText(msg), input = popText(msg),
                                   output = popText(msg), type = popText(msg);
        int valueType = type ? atoi(type->c_str()) : 0;
        if (valueType < OMB_INTEGER_T || valueType > OMB_DATA_T)
            omb_log(OMB_LOG_ERROR, "local_manageParent", "value type %d is invalid for output %s : rejecting",
                    valueType, input ? input->c_str() : "");
        else if (agent && output) {
            omb_log(OMB_LOG_INFO, "local_manageParent", "relay output %s to remote proxies", input->c_str());
            // The name of the input serves only the log: a remote proxy gets agent and output
            // apart, then the type as text and the value frame as it was posted.
            zmsg_t *out = message({"OUTPUT", *agent, *output, *type});
            zframe_t *value = zmsg_pop(msg);
            // An empty frame stands in for a missing value, so that "OUTPUT" has the same number
            // of frames in either case.
            if (!value)
                value = zframe_new(nullptr, 0);
            zmsg_append(out, &value);
            sendToAll(out);
        }
    } else if (*command == "AGENT_EXIT") {
        std::optional<std::string> uuid = popText(msg), name = popText(msg);
        if (uuid) {
            omb_log(OMB_LOG_INFO, "local_manageParent", "relay agent exit for %s(%s)", name ? name->c_str() : "",
                    uuid->c_str());
            sendToAll(message({"AGENT_EXIT", *uuid}));
            // Should the same uuid appear again, it starts without a known mapping, and the first
            // one from a remote proxy is again only recorded.
            side->mappingIndex.erase(*uuid);
        }
    } else if (*command == "MAPPING_UPDATE") {
        std::optional<std::string> uuid = popText(msg), name = popText(msg), mapping = popText(msg);
        if (uuid && name && mapping) {
            auto found = side->mappingIndex.find(*uuid);
            // Same means an entry exists and either both mappings are empty or both are present
            // and equal. With no entry the result is false, so a first mapping from an agent is
            // relayed even when empty, unlike a first one from a remote proxy.
            bool same = found != side->mappingIndex.end()
                        && (found->second ? (!mapping->empty() && mapping_is_equal(found->second->c_str(), mapping->c_str()))
                                          : mapping->empty());
            if (same)
                omb_log(OMB_LOG_INFO, "local_manageParent", "mapping has not changed for %s(%s) : do not relay",
                        name->c_str(), uuid->c_str());
            else {
                side->mappingIndex[*uuid] = mapping->empty() ? std::nullopt : std::optional<std::string>(*mapping);
                omb_log(OMB_LOG_INFO, "local_manageParent", "relay mapping to remote proxies for %s(%s)", name->c_str(),
                        uuid->c_str());
                sendToAll(message({"AGENT_MAPPING", *uuid, *name, *mapping}));
            }
        }
    } else if (*command == "CALL_REMOTE_SERVICE")
        relayAnswer(msg);
    zmsg_destroy(&msg);
    return 0;
}

// Only logs the socket's events and takes them off the monitor; the table of proxies does not
// depend on them.
int local_monitorRouter(zloop_t *, zsock_t *monitor, void *)
{
    zmsg_t *msg = zmsg_recv(monitor);
    if (!msg)
        return 0;
    char *event = zmsg_popstr(msg);
    omb_log(OMB_LOG_INFO, "local_monitorRouter", "remote socket triggered %s", event ? event : "");
    free(event);
    zmsg_destroy(&msg);
    return 0;
}

// Runs every 5 seconds and drops calls older than 15: one created at second 100 survives a pass at
// 115 and goes at 116 or later. An answer is thus relayed for at least 15 seconds and at most
// about 5 more. erase returns the next iterator, so the walk stays valid.
int local_cleanServiceCallsOrigins(zloop_t *, int, void *)
{
    int64_t now = zclock_time() / 1000;
    for (auto it = side->serviceCallOrigins.begin(); it != side->serviceCallOrigins.end();)
        it = now - it->second.created > 15 ? side->serviceCallOrigins.erase(it) : std::next(it);
    return 0;
}

// The shared end of a failed start. It is called before the inbox is open, the monitor started or
// an observer registered, so only these two can exist, and destroying a null one does nothing. The
// certificate belongs to the caller.
void stopFatal(zsock_t *pipe, LocalSide &state)
{
    zsock_destroy(&state.router);
    zactor_destroy(&state.ownAuth);
    failStart(pipe);
}

} // namespace

// Runs one message through the same handling as the real side, with a temporary state and neither
// thread, loop nor observers. Takes `msg`, whose first frame must be the identity. It replaces
// `side`, so it must not run while a real side does.
void local_fuzzRouterMessage(zmsg_t *msg)
{
    LocalSide fuzzSide;
    fuzzSide.router = zsock_new(ZMQ_ROUTER); // bound nowhere: what it would send is dropped
    side = &fuzzSide;
    handleRouterMessage(msg);
    side = nullptr;
    for (auto &[text, identity] : fuzzSide.remoteProxies)
        zframe_destroy(&identity);
    zsock_destroy(&fuzzSide.router);
}

void local_setAgentsFilter(const char *list)
{
    omb_log(OMB_LOG_INFO, "local_setAgentsFilter", "analyzing --agents with %s", list ? list : "");
    // Replaces the whole list. If it comes out empty, isExposed reads that as no restriction
    // rather than as nothing to expose.
    filter = parseAgentList(list);
    omb_log(OMB_LOG_INFO, "local_setAgentsFilter",
            "local proxy is configured to expose %ld agents accordingly to --agents option", (long)filter.size());
}

// The body of the side's actor. zactor_new in the creating thread waits for a signal on `pipe`, so
// each way through sends one: failStart after an error, zsock_signal once everything is ready. The
// state lives on this stack for as long as the loop runs.
void local_initActor(zsock_t *pipe, void *endpointArg)
{
    LocalSide state;
    state.endpoint = static_cast<const char *>(endpointArg);
    const char *f = "local_initActor";

    // security: the side's own certificate and the library's authenticator, or the default
    // certificate and an authenticator that knows it alone
    zcert_t *cert = nullptr;
    if (!shared.localCert.empty()) {
        cert = zcert_load(shared.localCert.c_str());
        if (!cert) {
            omb_log(OMB_LOG_FATAL, f, "Could not load certificate at '%s' : our agent will STOP", shared.localCert.c_str());
            return stopFatal(pipe, state);
        }
        // Belongs to the library, so it is used but not stored in `ownAuth`, which is destroyed at
        // the end.
        zactor_t *auth = omb_zmq_authenticator();
        if (shared.localVerbose) {
            zstr_send(auth, "VERBOSE");
            // The authenticator signals after each command. That signal must be taken before the
            // next command is sent, or the next wait would return on the older one.
            zsock_wait(auth);
        }
        if (!std::filesystem::is_directory(shared.publicCerts)) {
            omb_log(OMB_LOG_FATAL, f, "Public certificates directory at '%s' does not exist: our agent will STOP",
                    shared.publicCerts.c_str());
            zcert_destroy(&cert);
            return stopFatal(pipe, state);
        }
        if (zstr_sendx(auth, "CURVE", shared.publicCerts.c_str(), nullptr) != 0 || zsock_wait(auth) != 0) {
            omb_log(OMB_LOG_FATAL, f, "Could not start secure authentication : our agent will STOP");
            zcert_destroy(&cert);
            return stopFatal(pipe, state);
        }
    } else {
        cert = loadDefaultCertificate(f);
        if (!cert)
            return stopFatal(pipe, state);
        if (core_context && core_context->security_auth) {
            // one authenticator per process: the network's own one is running
            omb_log(OMB_LOG_FATAL, f,
                    "the default certificate cannot be used while the network is secured: give --localCert : our "
                    "agent will STOP");
            zcert_destroy(&cert);
            return stopFatal(pipe, state);
        }
        // Without a directory the store lives in memory only. It takes the certificate put into
        // it, so a duplicate goes in and `cert` remains for the socket.
        zcertstore_t *store = zcertstore_new(nullptr);
        zcert_t *known = zcert_dup(cert);
        zcertstore_insert(store, &known);
        state.ownAuth = zactor_new(zauth, store);
        if (shared.localVerbose) {
            zstr_send(state.ownAuth, "VERBOSE");
            zsock_wait(state.ownAuth);
        }
        // the store given at creation is the one consulted: no "CURVE" command, which would
        // replace it by a directory's
    }

    state.router = zsock_new(ZMQ_ROUTER);
    if (!state.router) {
        omb_log(OMB_LOG_FATAL, f, "Could not create proxy local_router socket on %s with error %s : our agent will STOP",
                state.endpoint.c_str(), strerror(errno));
        zcert_destroy(&cert);
        return stopFatal(pipe, state);
    }
    // Certificate, server role and queue limit must be set before the bind, as they apply to
    // connections made afterwards.
    zcert_apply(cert, state.router);
    zsock_set_curve_server(state.router, 1);
    // Zero removes the limit on queued messages. With the usual limit, a ROUTER socket would
    // silently drop messages to a proxy that reads too slowly.
    zsock_set_sndhwm(state.router, 0);
    if (zsock_bind(state.router, "%s", state.endpoint.c_str()) == -1) {
        omb_log(OMB_LOG_FATAL, f, "Could not bind socket to %s with error %s : our agent will STOP",
                state.endpoint.c_str(), strerror(errno));
        zcert_destroy(&cert);
        return stopFatal(pipe, state);
    }
    state.monitor = startMonitor(state.router, shared.localVerbose);

    // From here the order matters: the inbox is open before an observer can post to it, and `side`
    // is set before the loop can call a handler. What is posted before zloop_start waits in the
    // inbox.
    inbox.open();
    side = &state;
    omb_observe_channels(local_busMessageIncoming, nullptr);
    zloop_t *loop = zloop_new();
    zloop_reader(loop, pipe, local_manageParent, nullptr);
    zloop_reader(loop, inbox.reader(), local_manageParent, nullptr);
    zloop_reader(loop, state.router, local_manageRouter, nullptr);
    zloop_reader(loop, zactor_sock(state.monitor), local_monitorRouter, nullptr);
    // Without this, zloop removes a reader from the loop after an error on its socket, and the
    // side would go on without hearing it.
    for (zsock_t *s : {pipe, inbox.reader(), state.router, zactor_sock(state.monitor)})
        zloop_reader_set_tolerant(loop, s);
    // The repeat count 0 means without end.
    zloop_timer(loop, 5000, 0, local_cleanServiceCallsOrigins, nullptr);
    omb_observe_agent_events(local_agentEvents, nullptr);
    omb_log(OMB_LOG_INFO, f, "local proxy started at %s", state.endpoint.c_str());
    zsock_signal(pipe, 0);
    // Blocks until a handler returns -1, normally on "$TERM". Everything below is the shutdown.
    zloop_start(loop);

    omb_log(OMB_LOG_INFO, f, "local proxy stopping...");
    // The observers are not unregistered here, so the inbox is closed before what serves it is
    // taken down.
    inbox.close();
    side = nullptr;
    zsock_destroy(&state.router);
    zactor_destroy(&state.monitor);
    zcert_destroy(&cert);
    zloop_destroy(&loop);
    zactor_destroy(&state.ownAuth);
    for (auto &[text, identity] : state.remoteProxies)
        zframe_destroy(&identity);
    omb_log(OMB_LOG_INFO, f, "local proxy stopped.");
}

} // namespace ombproxy
