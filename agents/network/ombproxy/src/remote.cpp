// The remote side: connects to the local side of another proxy and mirrors the agents exposed
// there as virtual agents of this network. What other agents do to a virtual agent (writes,
// calls, mapping changes) goes back to the other proxy for the real agent.
#include "proxy.h"

#include <ruvidevi_internal.h>

#include <cstring>
#include <set>
#include <vector>

namespace ombproxy {

namespace {

// Macros rather than functions, so that __func__ and __LINE__ name the place that takes or
// releases the library's model lock. Every return between a LOCK and its UNLOCK needs an UNLOCK of
// its own.
#define LOCK() model_read_write_lock(__func__, __LINE__)
#define UNLOCK() model_read_write_unlock(__func__, __LINE__)

// One mirrored agent. Two uuids are in play: realUuid is the agent's on the other proxy's network,
// while `agent` has a uuid of its own here, which is the one this network's mapping events carry.
struct VirtualAgent {
    const std::string *realUuid = nullptr; // in RemoteSide::realUuids
    ombagent_t *agent = nullptr;
    // the real agent's mapping as last received: a virtual agent showing it is no change of its
    // own, and a new virtual agent for the same agent starts from it
    std::string mirroredMapping;
};

// State of the side's thread, living on the stack of remote_initActor. The library's callbacks do
// not touch it: they run on other threads and go through the inbox instead.
struct RemoteSide {
    std::string endpoint;
    zsock_t *dealer = nullptr;
    zactor_t *monitor = nullptr;
    // A vector, so a VirtualAgent pointer or iterator holds only until the next push_back or
    // erase. The uuids sit in a std::set for the opposite reason: its nodes do not move when
    // others are added.
    std::vector<VirtualAgent> virtualAgents; // table order
    // The real uuids that virtual agents' observers and service handlers are given. They are kept
    // until the side ends: a destroyed agent's callback may still be running on the library's
    // thread (the library does not wait for it), and reads its uuid.
    std::set<std::string> realUuids;
    bool firstLatency = false;
    // Messages dropped because the other proxy refused the connection (see sendToProxy).
    size_t dropped = 0;
};
// Set just before the loop is built and cleared once the last virtual agent is gone. The loop's
// handlers and the functions they call rely on it being non-null.
RemoteSide *side = nullptr;
Inbox inbox;
// Atomic because handleEndpoints writes it on the side's thread while remote_handleIO reads it on
// the library's threads.
std::atomic<bool> symmetricalConnection{false};

using Frames = std::vector<std::string>;
// Builds a message without the timestamp that pipeMessage adds, as the other proxy and the library
// expect none. Each text is added with its length, so an empty one still makes a frame and the
// frames after it keep their positions.
zmsg_t *message(const Frames &texts)
{
    zmsg_t *msg = zmsg_new();
    for (const std::string &t : texts)
        zmsg_addmem(msg, t.data(), t.size());
    return msg;
}

// Sends a message (taken) to the other proxy without waiting. The dealer queues without limit
// for as long as it has a connection, made or being made again; it has none left once the other
// proxy refused its handshake (a key it does not know, say), which ZeroMQ does not try again. A
// message is then dropped: waiting for it would keep the side from answering its pipe, and the
// proxy from stopping. The first one dropped is logged, the count of all of them when the side
// ends (ZeroMQ itself drops what was queued when the refusal came, unsaid).
void sendToProxy(zmsg_t **msg)
{
    // On success zmsg_send destroys the message and sets the caller's pointer to null; on failure
    // the message stays ours, so its title can still be read below and it must be destroyed here.
    // Either way the caller ends up with a null pointer.
    if (zmsg_send(msg, side->dealer) == 0)
        return;
    if (side->dropped++ == 0) {
        char *title = zmsg_popstr(*msg);
        omb_log(OMB_LOG_WARN, "remote_sendToProxy",
                "%s for proxy %s dropped (and what follows until this proxy is restarted) : it refused the connection",
                title ? title : "message", side->endpoint.c_str());
        free(title);
    }
    zmsg_destroy(msg);
}

// Destroys the agent but leaves the entry in the table: the caller must erase it or clear the
// table afterwards. The uuid stays in realUuids.
void remote_freeVirtualAgent(VirtualAgent &entry)
{
    if (entry.agent) {
        omb_log(OMB_LOG_INFO, "remote_freeVirtualAgent", "delete virtual agent %s(%s)", agentName(entry.agent).c_str(),
                entry.realUuid->c_str());
        ombagent_destroy(&entry.agent);
    } else
        omb_log(OMB_LOG_INFO, "remote_freeVirtualAgent", "delete virtual agent %s", entry.realUuid->c_str());
}

// Linear search by the uuid on the other network. The pointer returned goes stale as soon as the
// table grows or loses an entry.
VirtualAgent *findByRealUuid(const std::string &uuid)
{
    for (VirtualAgent &entry : side->virtualAgents)
        if (*entry.realUuid == uuid)
            return &entry;
    return nullptr;
}

// ---- library callbacks (library threads) ----------------------------------------------------

void remote_handleIO(ombagent_t *agent, omb_io_type_t type, const char *name, omb_io_value_type_t valueType,
                     void *value, size_t size, void *data)
{
    // `data` is the pointer to the uuid in realUuids that makeVirtualAgent registered, not the
    // table entry, which may move or vanish while this runs.
    const std::string &realUuid = *static_cast<const std::string *>(data);
    const char *title;
    if (type == OMB_ATTRIBUTE_T) {
        title = "ATTRIBUTE";
        omb_log(OMB_LOG_INFO, "remote_handleIO", "relay attribute %s.%s to proxy", agentName(agent).c_str(), name);
    } else if (type == OMB_INPUT_T) {
        // With a symmetrical connection each proxy mirrors the other's agents, so input writes are
        // not relayed from here. Attributes still are, as their branch comes first and does not
        // test the flag.
        if (symmetricalConnection)
            return;
        title = "INPUT";
        omb_log(OMB_LOG_INFO, "remote_handleIO", "relay input %s.%s to proxy", agentName(agent).c_str(), name);
    } else
        return;
    // The command and its timestamp are for remote_manageParent, which takes both off. What is
    // left, from the title on, goes to the other proxy as it stands: title, real uuid, name, type
    // as decimal text, value.
    zmsg_t *msg = pipeMessage("SEND_VIA_DEALER");
    zmsg_addstr(msg, title);
    zmsg_addstr(msg, realUuid.c_str());
    zmsg_addstr(msg, name);
    zmsg_addstrf(msg, "%d", (int)valueType);
    zframe_t *frame = valueFrame(valueType, value, size);
    zmsg_append(msg, &frame);
    inbox.post(&msg);
}

// Runs when an agent of this network calls a service of a virtual agent. The call is not carried
// out here: it is packed for the real agent and handed to the side's thread.
void remote_handleServiceCall(ombagent_t *agent, const char *senderName, const char *senderUuid,
                              const char *service, omb_service_arg_t *args, size_t, const char *token, void *data)
{
    const std::string &realUuid = *static_cast<const std::string *>(data);
    omb_log(OMB_LOG_INFO, "remote_handleServiceCall", "relay service call %s.%s from %s to proxy",
            agentName(agent).c_str(), service, senderName ? senderName : "");
    zmsg_t *msg = pipeMessage("SEND_VIA_DEALER");
    zmsg_addstr(msg, "CALL_LOCAL_SERVICE");
    // Null texts become empty frames here and for the token, so that the arguments start at the
    // same position in every message.
    zmsg_addstr(msg, senderUuid ? senderUuid : "");
    zmsg_addstr(msg, realUuid.c_str());
    zmsg_addstr(msg, service);
    zmsg_addstr(msg, token ? token : "");
    for (omb_service_arg_t *arg = args; arg; arg = arg->next) {
        switch (arg->type) {
        case OMB_INTEGER_T: zmsg_addmem(msg, &arg->as_int, sizeof(int)); break;
        case OMB_DOUBLE_T: zmsg_addmem(msg, &arg->as_double, sizeof(double)); break;
        case OMB_BOOL_T: zmsg_addmem(msg, &arg->as_bool, 1); break;
        case OMB_STRING_T:
            // Strings travel with their zero byte: "ab" is a frame of 3 bytes, and a null or empty
            // string a frame holding one zero byte, not an empty frame.
            zmsg_addmem(msg, arg->as_string ? arg->as_string : "", arg->as_string ? strlen(arg->as_string) + 1 : 1);
            break;
        case OMB_DATA_T: zmsg_addmem(msg, arg->as_data, arg->as_data ? arg->size : 0); break;
        default: break; // an impulsion has no frame
        }
    }
    inbox.post(&msg);
}

// Posts the uuid for every agent that enters or changes its mapping, mirrored or not. The test of
// whether it concerns a virtual agent needs the table, so it waits for remote_manageParent on the
// side's thread.
void remote_agentEvents(omb_agent_event_t event, const char *uuid, const char *, const void *, void *)
{
    if ((event != OMB_AGENT_UPDATED_MAPPING && event != OMB_AGENT_ENTERED) || !uuid)
        return;
    zmsg_t *msg = pipeMessage(event == OMB_AGENT_ENTERED ? "AGENT_ENTERED" : "MAPPING_UPDATE");
    zmsg_addstr(msg, uuid);
    inbox.post(&msg);
}

// ---- messages from the other proxy (side's thread) ------------------------------------------

// Whether a mapping document holds no mapping and no split (or is no document).
bool isEmptyMapping(const std::string &json)
{
    if (json.empty())
        return true;
    omb_json_node_t *root = omb_json_node_parse_from_str(json.c_str());
    bool empty = true;
    for (const char *key : {"mappings", "splits"}) {
        const omb_json_node_t *list = jsonMember(root, key);
        // Either list with an element is enough: {"mappings": [], "splits": [one]} is not empty,
        // while a document with both lists empty, or without them, is.
        if (list && list->type == OMB_JSON_ARRAY && list->u.array.len > 0)
            empty = false;
    }
    omb_json_node_destroy(&root);
    return empty;
}

// Whether the agent `uuid` is itself an agent of this network: the proxy then reaches its own
// network, and a mirror would send every value round again.
bool isOnThisNetwork(const std::string &uuid)
{
    // The table belongs to the library and changes on its threads, so it is searched under the
    // lock. Only the yes or no leaves this function, not a pointer into the table.
    LOCK();
    bool known = core_context && core_context->remote_agents && zhash_lookup(core_context->remote_agents, uuid.c_str());
    UNLOCK();
    return known;
}

// Frees the agent first, since erase drops the entry that holds its pointer. The iterator is no
// longer valid afterwards, so callers looping over the table must leave the loop.
void removeEntry(std::vector<VirtualAgent>::iterator it)
{
    remote_freeVirtualAgent(*it);
    side->virtualAgents.erase(it);
}

// A virtual agent for `definition`, activated; null when the definition does not load.
ombagent_t *makeVirtualAgent(const std::string &name, const std::string &definition, const std::string *realUuid)
{
    ombagent_t *agent = ombagent_new(name.c_str(), false);
    ombagent_rt_set_timestamps(agent, shared.rt);
    // The definition comes from the other proxy and may not parse. The half-made agent is then
    // destroyed, and the caller still has its previous virtual agent.
    if (ombagent_definition_load_str(agent, definition.c_str()) != OMB_SUCCESS) {
        ombagent_destroy(&agent);
        return nullptr;
    }
    ombagent_set_family(agent, kCarriedFamily);
    // Set after the definition is loaded, so that the prefixed name is the one that stays. With
    // the prefix "b_", "cam" becomes "b_cam"; handleOutput builds the same text, with the same cut
    // at 1,023 characters, to find the agent again.
    if (!shared.prefix.empty())
        ombagent_set_name(agent, (shared.prefix + name).substr(0, 1023).c_str());
    LOCK();
    agent->is_virtual = true;
    UNLOCK();
    // The callbacks take a plain void pointer, hence the cast; they turn it back into a const
    // string and do not change it.
    observeAll(agent, remote_handleIO, remote_handleServiceCall, const_cast<std::string *>(realUuid));
    return agent;
}

// Serves both NEW_AGENT and AGENT_UPDATE. Whether an agent is created or replaced depends on the
// table, not on the title: an update for an unknown uuid creates one, and a second NEW_AGENT
// replaces the first.
void handleNewAgent(const std::string &title, zmsg_t *msg)
{
    const char *f = "remote_manageDealer";
    const char *t = title.c_str();
    std::optional<std::string> uuid = needText(msg, f, "uuid missing in %s command", t);
    if (!uuid)
        return;
    std::optional<std::string> name = needText(msg, f, "name missing in %s command", t);
    if (!name)
        return;
    // popText rather than needText, because an empty definition is refused like a missing one and
    // both are logged by the same line.
    std::optional<std::string> definition = popText(msg);
    if (!definition || definition->empty()) {
        omb_log(OMB_LOG_ERROR, f, "def missing in %s command", t);
        return;
    }
    VirtualAgent *entry = findByRealUuid(*uuid);
    if (isOnThisNetwork(*uuid)) {
        omb_log(OMB_LOG_WARN, f, "agent %s(%s) is also on this network: it is not mirrored", name->c_str(),
                uuid->c_str());
        // The agent may have been mirrored before it was known here, so its mirror has to go. The
        // pointer is turned into an iterator by its index in the table.
        if (entry)
            removeEntry(side->virtualAgents.begin() + (entry - side->virtualAgents.data()));
        return;
    }
    // Inserting a uuid that is already there returns the existing string, so a replaced agent gets
    // the same pointer as the one before and the entry's realUuid needs no update.
    const std::string *realUuid = &*side->realUuids.insert(*uuid).first;
    // Made before the old agent is touched: when the definition does not load, an existing virtual
    // agent goes on with its previous one.
    ombagent_t *agent = makeVirtualAgent(*name, *definition, realUuid);
    if (!agent) {
        omb_log(OMB_LOG_ERROR, f, "definition is invalid in %s command: ignoring.", t);
        return;
    }
    if (!entry) {
        omb_log(OMB_LOG_INFO, f, "create virtual agent %s (%s)", name->c_str(), uuid->c_str());
        side->virtualAgents.push_back(VirtualAgent{realUuid, agent, ""});
    } else {
        omb_log(OMB_LOG_INFO, f, "update virtual agent %s (%s)", name->c_str(), uuid->c_str());
        // The old agent goes before the new one is activated, so the two are not active side by
        // side under the same name.
        ombagent_destroy(&entry->agent);
        entry->agent = agent;
        // the new agent keeps the real agent's mapping: never sent back as emptied
        if (!entry->mirroredMapping.empty())
            ombagent_mapping_load_str(agent, entry->mirroredMapping.c_str());
    }
    // Last on purpose: definition, name, family, observers and any kept mapping are in place
    // before the network sees the agent.
    ombagent_activate(agent);
}

// Publishes a value of the real agent as the output of its mirror. Unlike the other messages, this
// one names the agent by its name and not by its uuid, so the table is searched by name.
void handleOutput(zmsg_t *msg)
{
    const char *f = "remote_manageDealer";
    const char *t = "OUTPUT";
    std::optional<std::string> realName = needText(msg, f, "agent_name missing in %s command", t);
    if (!realName)
        return;
    std::optional<std::string> output = needText(msg, f, "output name missing in %s command", t);
    if (!output)
        return;
    std::optional<std::string> type = needText(msg, f, "value type missing in %s command", t);
    if (!type)
        return;
    zframe_t *frame = zmsg_pop(msg);
    if (!frame) {
        omb_log(OMB_LOG_ERROR, f, "value missing in %s command", t);
        return;
    }
    std::string wanted = (shared.prefix + *realName).substr(0, 1023);
    ombagent_t *agent = nullptr;
    for (VirtualAgent &entry : side->virtualAgents)
        if (entry.agent && agentName(entry.agent) == wanted) {
            agent = entry.agent;
            break;
        }
    if (!agent) {
        omb_log(OMB_LOG_ERROR, f, "virtual agent with name %s is not registered", wanted.c_str());
        zframe_destroy(&frame);
        return;
    }
    // The type is the decimal text of the library's enumeration. The number is used unchecked here
    // because readValue decides whether the frame can hold such a value, and the message is
    // refused when it cannot.
    int valueType = atoi(type->c_str());
    std::optional<Value> value = readValue((omb_io_value_type_t)valueType, frame);
    zframe_destroy(&frame);
    if (!value) {
        omb_log(OMB_LOG_ERROR, f, "invalid value content : rejecting");
        return;
    }
    omb_log(OMB_LOG_INFO, f, "publish output %s.%s", wanted.c_str(), output->c_str());
    const char *o = output->c_str();
    switch (value->type) {
    case OMB_INTEGER_T: ombagent_output_set_int(agent, o, value->i); break;
    case OMB_DOUBLE_T: ombagent_output_set_double(agent, o, value->d); break;
    case OMB_STRING_T: ombagent_output_set_string(agent, o, value->bytes.c_str()); break;
    case OMB_BOOL_T: ombagent_output_set_bool(agent, o, value->b); break;
    case OMB_IMPULSION_T: ombagent_output_set_impulsion(agent, o); break;
    // Data is passed with its size since it may contain zero bytes; a string is passed as text,
    // already cut at its first zero byte by readValue.
    case OMB_DATA_T: ombagent_output_set_data(agent, o, value->bytes.data(), value->bytes.size()); break;
    default: break;
    }
}

// An agent of the other network calls a service of an agent of this one. `caller` is therefore a
// real uuid, looked up among the mirrors, and `callee` an agent known here. The call is made in
// the mirror's name, so the callee sees a caller on its own network.
void handleCallRemoteService(zmsg_t *msg)
{
    const char *f = "remote_manageDealer";
    const char *t = "CALL_REMOTE_SERVICE";
    std::optional<std::string> caller = needText(msg, f, "caller Uuid missing in %s command", t);
    if (!caller)
        return;
    std::optional<std::string> callee = needText(msg, f, "callee Uuid missing in %s command", t);
    if (!callee)
        return;
    std::optional<std::string> service = needText(msg, f, "service name missing in %s command", t);
    if (!service)
        return;
    // An absent token counts as an empty one. It must be popped before the arguments are read, as
    // all frames left in the message after it are taken as arguments.
    std::string token = popText(msg).value_or("");
    VirtualAgent *entry = findByRealUuid(*caller);
    if (!entry || !entry->agent) {
        omb_log(OMB_LOG_ERROR, f, "could not identify virtual agent for %s : discarding", caller->c_str());
        return;
    }
    std::string virtualName = agentName(entry->agent), virtualUuid = agentUuid(entry->agent);
    // `known` and `declared` point into the library's tables and hold only under this lock. The
    // callee's name and peer are copied so that logging and sending can happen after the release;
    // each way out below unlocks first.
    LOCK();
    auto *known = core_context && core_context->remote_agents
                      ? static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, callee->c_str()))
                      : nullptr;
    if (!known || !known->definition) {
        UNLOCK();
        omb_log(OMB_LOG_ERROR, f, "could not find callee agent (%s) : discarding", callee->c_str());
        return;
    }
    std::string calleeName = known->definition->name ? known->definition->name : "";
    std::string calleePeer = known->peer && known->peer->peer_id ? known->peer->peer_id : "";
    omb_service_t *declared = known->definition->services_table
                                  ? static_cast<omb_service_t *>(
                                        zhash_lookup(known->definition->services_table, service->c_str()))
                                  : nullptr;
    if (!declared) {
        UNLOCK();
        omb_log(OMB_LOG_INFO, f,
                "call service %s(%s).%s relayed from proxy with origin virtual agent %s(%s) (unknown service)",
                calleeName.c_str(), callee->c_str(), service->c_str(), virtualName.c_str(), virtualUuid.c_str());
        // Without a declaration the argument types are unknown, so the frames cannot be converted.
        // They are moved unread into a SERVICE message, after the mirror's uuid, the callee, the
        // service and the token, and whispered to the callee's peer.
        zmsg_t *call = message({"SERVICE", virtualUuid, *callee, *service, token});
        while (zframe_t *arg = zmsg_pop(msg))
            zmsg_append(call, &arg);
        std::string channel = virtualName + "-OMB";
        omb_channel_shout_str(channel.c_str(), "SERVICE %s(%s) called %s.%s(%s)", virtualName.c_str(),
                              virtualUuid.c_str(), calleeName.c_str(), service->c_str(), callee->c_str());
        // A callee without a peer id cannot be whispered to; this is logged like a failed send.
        // The destroy that follows does nothing if the send has already taken the message.
        if (calleePeer.empty() || omb_channel_whisper_zmsg(calleePeer.c_str(), &call) != OMB_SUCCESS)
            omb_log(OMB_LOG_ERROR, f, "could not relay call of %s.%s", calleeName.c_str(), service->c_str());
        zmsg_destroy(&call);
        return;
    }
    if (!declared->arguments) {
        UNLOCK();
        omb_log(OMB_LOG_INFO, f, "call service %s.%s relayed from proxy for origin virtual agent %s(%s) (no args)",
                calleeName.c_str(), service->c_str(), virtualName.c_str(), virtualUuid.c_str());
        ombagent_service_call(entry->agent, callee->c_str(), service->c_str(), nullptr, token.c_str());
        return;
    }
    omb_service_arg_t *args = nullptr;
    // Still under the lock, because the conversion reads the declared argument types from the
    // callee's definition. The resulting list is ours, which is why the call itself can be made
    // after the release.
    omb_result_t converted = service_make_values_to_arguments_from_message(&args, declared, msg);
    UNLOCK();
    if (converted != OMB_SUCCESS) {
        omb_log(OMB_LOG_ERROR, f, "received CALL_REMOTE_SERVICE %s.%s has invalid arguments in message",
                caller->c_str(), service->c_str());
        // A conversion that fails part way may leave arguments already built, so the list is freed
        // here too.
        omb_service_args_destroy(&args);
        return;
    }
    omb_log(OMB_LOG_INFO, f, "call service %s.%s relayed from proxy for origin virtual agent %s(%s)",
            calleeName.c_str(), service->c_str(), virtualName.c_str(), virtualUuid.c_str());
    ombagent_service_call(entry->agent, callee->c_str(), service->c_str(), args ? &args : nullptr,
                          token.c_str());
    omb_service_args_destroy(&args);
}

void handleAgentMapping(zmsg_t *msg)
{
    const char *f = "remote_manageDealer";
    const char *t = "AGENT_MAPPING";
    std::optional<std::string> uuid = needText(msg, f, "uuid missing in %s command", t);
    if (!uuid)
        return;
    std::optional<std::string> name = needText(msg, f, "name missing in %s command", t);
    if (!name)
        return;
    std::optional<std::string> mapping = needText(msg, f, "mapping missing in %s command", t);
    if (!mapping)
        return;
    VirtualAgent *entry = findByRealUuid(*uuid);
    if (!entry || !entry->agent)
        return;
    omb_log(OMB_LOG_INFO, f, "update mapping for virtual agent %s (%s)", name->c_str(), uuid->c_str());
    // Stored before the mapping is loaded, because loading it raises a mapping event for this
    // agent. When that event reaches remote_manageParent, the comparison with this text finds no
    // change and nothing is sent back.
    entry->mirroredMapping = *mapping;
    // An empty text is a valid message meaning no mapping at all, whereas a missing frame was
    // refused above.
    if (mapping->empty())
        ombagent_clear_mappings(entry->agent);
    else if (ombagent_mapping_load_str(entry->agent, mapping->c_str()) != OMB_SUCCESS)
        omb_log(OMB_LOG_ERROR, f, "mapping is invalid");
}

void handleAgentExit(zmsg_t *msg)
{
    const char *f = "remote_manageDealer";
    std::optional<std::string> uuid = needText(msg, f, "uuid missing in %s command", "AGENT_EXIT");
    if (!uuid)
        return;
    for (auto it = side->virtualAgents.begin(); it != side->virtualAgents.end(); ++it)
        if (*it->realUuid == *uuid) {
            omb_log(OMB_LOG_INFO, f, "remove virtual agent %s (%s)", it->agent ? agentName(it->agent).c_str() : "",
                    it->agent ? agentUuid(it->agent).c_str() : "");
            removeEntry(it);
            return;
        }
    omb_log(OMB_LOG_ERROR, f, "could not find virtual agent with uuid %s", uuid->c_str());
}

void handleEndpoints(zmsg_t *msg)
{
    const char *f = "remote_manageDealer";
    std::optional<std::string> distantLocal = needText(msg, f, "distant local info missing in %s command", "ENDPOINTS");
    if (!distantLocal)
        return;
    std::optional<std::string> distantRemote = needText(msg, f, "distant remote info missing in %s command", "ENDPOINTS");
    if (!distantRemote)
        return;
    // Both endpoints have to match crosswise: with --local A and --remote B here, the other proxy
    // must report local B and remote A. The comparison is on the text, and an empty endpoint on
    // the other side rules it out.
    if (!shared.localEndpoint.empty() && !distantLocal->empty() && !distantRemote->empty()
        && shared.localEndpoint == *distantRemote && shared.remoteEndpoint == *distantLocal) {
        omb_log(OMB_LOG_WARN, f, "symmetrical connection detected, inputs of virtualized remote agents will not be relayed");
        symmetricalConnection = true;
    }
}

// One message from the other proxy (taken).
void handleDealerMessage(zmsg_t *msg)
{
    std::optional<std::string> title = popText(msg);
    if (title) {
        if (*title == "NEW_AGENT" || *title == "AGENT_UPDATE")
            handleNewAgent(*title, msg);
        else if (*title == "OUTPUT")
            handleOutput(msg);
        else if (*title == "CALL_REMOTE_SERVICE")
            handleCallRemoteService(msg);
        else if (*title == "AGENT_MAPPING")
            handleAgentMapping(msg);
        else if (*title == "AGENT_EXIT")
            handleAgentExit(msg);
        else if (*title == "ENDPOINTS")
            handleEndpoints(msg);
    }
    zmsg_destroy(&msg);
}

// Returns 0 whatever the message held, since -1 would end the loop and with it the whole side.
int remote_manageDealer(zloop_t *, zsock_t *dealer, void *)
{
    if (zmsg_t *msg = zmsg_recv(dealer))
        handleDealerMessage(msg);
    return 0;
}

// Reads both the main thread's pipe and the inbox, which use the same message form. Returning -1
// ends the loop: on "$TERM", or when nothing could be read.
int remote_manageParent(zloop_t *, zsock_t *pipe, void *)
{
    zmsg_t *msg = zmsg_recv(pipe);
    if (!msg) {
        omb_log(OMB_LOG_ERROR, "remote_manageParent",
                "Could not read message from main thread : we will interrupt immediately.");
        return -1;
    }
    std::optional<std::string> command = popText(msg);
    // "$TERM" is what CZMQ sends when the actor is destroyed. It has no timestamp frame, so it is
    // handled before analyzeDelay takes one.
    if (!command || *command == "$TERM") {
        zmsg_destroy(&msg);
        return command ? -1 : 0;
    }
    analyzeDelay(msg, command->c_str(), side->firstLatency, "remote_analyzeDelay");
    if (*command == "SEND_VIA_DEALER") {
        // This leaves msg null, so the destroy at the end of the function does nothing for this
        // command.
        sendToProxy(&msg);
    } else if (*command == "AGENT_ENTERED") {
        // Covers the agent that appears on this network after it was mirrored; handleNewAgent
        // covers the one that was here before. The uuid is compared with the real one, as the
        // entering agent is the real agent itself.
        std::optional<std::string> uuid = popText(msg);
        for (auto it = side->virtualAgents.begin(); uuid && it != side->virtualAgents.end(); ++it)
            if (*it->realUuid == *uuid) {
                omb_log(OMB_LOG_WARN, "remote_manageParent",
                        "agent %s is also on this network: its virtual agent is removed", uuid->c_str());
                removeEntry(it);
                break;
            }
    } else if (*command == "MAPPING_UPDATE") {
        std::optional<std::string> uuid = popText(msg);
        // Here the uuid is compared with the virtual agent's own. Mapping events of the network's
        // other agents find no match and end here.
        for (VirtualAgent &entry : side->virtualAgents)
            if (uuid && entry.agent && agentUuid(entry.agent) == *uuid) {
                std::string name = agentName(entry.agent);
                LOCK();
                char *json = entry.agent->mapping ? parser_export_mapping(entry.agent->mapping) : nullptr;
                UNLOCK();
                std::string current = json ? json : "";
                // Texts are compared as mappings only when both exist. Otherwise it is enough that
                // both are empty: a document with no mapping in it against "" counts as the same,
                // while one mapping against "" is a change and is sent.
                bool mirrored = current.empty() || entry.mirroredMapping.empty()
                                    ? isEmptyMapping(current) && isEmptyMapping(entry.mirroredMapping)
                                    : mapping_is_equal(current.c_str(), entry.mirroredMapping.c_str());
                if (mirrored) {
                    free(json);
                    break; // what the real agent has: nothing to send back
                }
                omb_log(OMB_LOG_INFO, "remote_manageParent", "propagate mapping update to proxy for %s(%s)",
                        name.c_str(), entry.realUuid->c_str());
                // mirroredMapping is left alone: it changes only when the other proxy sends
                // AGENT_MAPPING, so it keeps showing what the real agent was last said to have.
                zmsg_t *out = message({"VIRTUAL_AGENT_MAPPING", *entry.realUuid, name, json ? json : ""});
                free(json);
                sendToProxy(&out);
                break;
            }
    }
    zmsg_destroy(&msg);
    return 0;
}

int remote_monitorDealer(zloop_t *, zsock_t *monitor, void *)
{
    const char *f = "remote_monitorDealer";
    zmsg_t *msg = zmsg_recv(monitor);
    if (!msg)
        return 0;
    // A monitor message is event, value, address. The initializers run from left to right, so the
    // three frames are popped in that order.
    std::optional<std::string> event = popText(msg), fd = popText(msg), address = popText(msg);
    if (!event)
        omb_log(OMB_LOG_ERROR, f, "command is missing");
    else if (!fd)
        omb_log(OMB_LOG_ERROR, f, "fd is missing");
    else if (!address)
        omb_log(OMB_LOG_ERROR, f, "remote endpoint is missing");
    else if (*event == "CONNECTED") {
        // Also reached after a reconnection, so HELLO is sent again each time; that matters
        // because the disconnection removed all mirrors.
        omb_log(OMB_LOG_INFO, f, "connected to proxy %s", address->c_str());
        zmsg_t *hello = message({"HELLO", *address});
        sendToProxy(&hello);
    } else if (*event == "DISCONNECTED") {
        omb_log(OMB_LOG_INFO, f, "disconnected from proxy %s : clean all virtual agents", address->c_str());
        // The real agents can no longer be reached, so their mirrors leave this network. Their
        // uuids stay in realUuids for callbacks that may still be running.
        for (VirtualAgent &entry : side->virtualAgents)
            remote_freeVirtualAgent(entry);
        side->virtualAgents.clear();
    } else
        omb_log(OMB_LOG_INFO, f, "connection with %s triggered %s", address->c_str(), event->c_str());
    zmsg_destroy(&msg);
    return 0;
}

} // namespace

void remote_fuzzDealerMessage(zmsg_t *msg, bool last)
{
    // Static, so that a run of messages builds on the agents made by earlier ones. The table is
    // emptied on the last message or once it holds 17 agents, which bounds its growth.
    static RemoteSide fuzzSide;
    side = &fuzzSide;
    handleDealerMessage(msg);
    if (last || fuzzSide.virtualAgents.size() > 16) {
        for (VirtualAgent &entry : fuzzSide.virtualAgents)
            remote_freeVirtualAgent(entry);
        fuzzSide.virtualAgents.clear();
        fuzzSide.realUuids.clear(); // no library thread here to call a destroyed agent back
    }
    side = nullptr;
}

void remote_initActor(zsock_t *pipe, void *endpointArg)
{
    const char *f = "remote_initActor";
    RemoteSide state;
    // Every failure below frees what has been made so far and returns through failStart, before
    // the loop or any observer exists.
    state.endpoint = static_cast<const char *>(endpointArg);
    state.dealer = zsock_new(ZMQ_DEALER);
    if (!state.dealer) {
        omb_log(OMB_LOG_FATAL, f, "Could not create socket on %s with error %s : our agent will STOP",
                state.endpoint.c_str(), strerror(errno));
        return failStart(pipe);
    }
    zcert_t *clientCert = nullptr, *serverCert = nullptr;
    if (!shared.remoteCert.empty()) {
        clientCert = zcert_load(shared.remoteCert.c_str());
        if (!clientCert) {
            omb_log(OMB_LOG_FATAL, f, "Could not load certificate at '%s' : our agent will STOP",
                    shared.remoteCert.c_str());
            zsock_destroy(&state.dealer);
            return failStart(pipe);
        }
        omb_log(OMB_LOG_INFO, f, "using private certificate at %s", shared.remoteCert.c_str());
        // CURVE needs the server's public key in advance to connect, so a private certificate
        // alone is not enough.
        if (shared.localPublicCert.empty()) {
            omb_log(OMB_LOG_FATAL, f, "Public certificate for proxy is missing : our agent will STOP");
            zcert_destroy(&clientCert);
            zsock_destroy(&state.dealer);
            return failStart(pipe);
        }
        serverCert = zcert_load(shared.localPublicCert.c_str());
        if (!serverCert) {
            omb_log(OMB_LOG_FATAL, f, "Could not load certificate at '%s' : our agent will STOP",
                    shared.localPublicCert.c_str());
            zcert_destroy(&clientCert);
            zsock_destroy(&state.dealer);
            return failStart(pipe);
        }
    } else {
        clientCert = loadDefaultCertificate(f);
        if (!clientCert) {
            zsock_destroy(&state.dealer);
            return failStart(pipe);
        }
        // With the default certificate both proxies hold the same key pair, so our own public key
        // is also the server's. It is a copy, not a second pointer, because the two certificates
        // are destroyed separately.
        serverCert = zcert_dup(clientCert);
    }
    // Keys and limits must be set before the connect below, as ZeroMQ applies them to later
    // connections only. A send limit of 0 means no limit.
    zcert_apply(clientCert, state.dealer);
    zsock_set_curve_serverkey(state.dealer, zcert_public_txt(serverCert));
    zsock_set_sndhwm(state.dealer, 0);
    // sends never wait (see sendToProxy)
    zsock_set_sndtimeo(state.dealer, 0);
    // the monitor first, so that the first connection is seen too
    state.monitor = startMonitor(state.dealer, shared.remoteVerbose);

    // zsock_connect takes a format string; passing the endpoint through "%s" keeps a "%" in it
    // from being read as a conversion.
    if (zsock_connect(state.dealer, "%s", state.endpoint.c_str()) == -1) {
        omb_log(OMB_LOG_FATAL, f, "Could not connect socket to %s with error %s : our agent will STOP",
                state.endpoint.c_str(), strerror(errno));
        zcert_destroy(&clientCert);
        zcert_destroy(&serverCert);
        zactor_destroy(&state.monitor);
        zsock_destroy(&state.dealer);
        return failStart(pipe);
    }
    inbox.open();
    side = &state;
    zloop_t *loop = zloop_new();
    zloop_reader(loop, pipe, remote_manageParent, nullptr);
    zloop_reader(loop, inbox.reader(), remote_manageParent, nullptr);
    zloop_reader(loop, state.dealer, remote_manageDealer, nullptr);
    zloop_reader(loop, zactor_sock(state.monitor), remote_monitorDealer, nullptr);
    // Without this, zloop silently drops a reader whose socket reports an error, and the side
    // would go on without hearing that socket.
    for (zsock_t *s : {pipe, inbox.reader(), state.dealer, zactor_sock(state.monitor)})
        zloop_reader_set_tolerant(loop, s);
    // Registered once the inbox is open and `side` is set, since events may arrive from the
    // library's threads at once.
    omb_observe_agent_events(remote_agentEvents, nullptr);
    omb_log(OMB_LOG_INFO, f, "starting remote proxy to %s...", state.endpoint.c_str());
    // Lets the thread that created the actor go on, as zactor_new waits for this signal. The loop
    // then runs until a handler returns -1 or the process is interrupted.
    zsock_signal(pipe, 0);
    zloop_start(loop);

    omb_log(OMB_LOG_INFO, f, "remote proxy stopping...");
    // A single dropped message was already logged by sendToProxy, so the count adds something only
    // from the second on.
    if (state.dropped > 1)
        omb_log(OMB_LOG_WARN, f, "%zu messages for proxy %s dropped : it refused the connection", state.dropped,
                state.endpoint.c_str());
    // Closed before the rest is taken down: whatever the callbacks still post, including while the
    // agents are destroyed below, is dropped instead of queued for a loop that has ended.
    inbox.close();
    zsock_destroy(&state.dealer);
    zactor_destroy(&state.monitor);
    zcert_destroy(&clientCert);
    zcert_destroy(&serverCert);
    zloop_destroy(&loop);
    for (VirtualAgent &entry : state.virtualAgents)
        remote_freeVirtualAgent(entry);
    state.virtualAgents.clear();
    side = nullptr;
    omb_log(OMB_LOG_INFO, f, "remote proxy stopped.");
}

} // namespace ombproxy
