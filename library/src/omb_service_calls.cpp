// Service calls: the argument lists that callers build, calls delivered to agents of this
// process or handed to the network, the encoding of arguments into frames and their decoding
// from a received call, the log lines of calls, and received calls dispatched to the callee.
#include "omb_private.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Turns one call into either a message for remote agents or a direct callback in this process, and
// turns a received message back into a callback. Frames carry no type tag, so a value is decoded
// by the type the callee's service declares at that position, and encoder and decoder must agree
// on order and layout. Both dispatch paths hold the model mutex while they search and check,
// release it around the user callback, then take it again and look the callee up before touching
// it. The callee's rt_current_timestamp holds the call's time while its callback runs. Network
// access goes through a replaceable table of hooks.
const char *s_type_word(omb_io_value_type_t type)
{
    const char *word = parser_value_type_to_string(type);
    return word ? word : "UNKNOWN";
}

} // namespace

// ---- argument lists --------------------------------------------------------------------------

void omb_service_args_add_int(omb_service_arg_t **list, int value)
{
    // The list is passed by address because the first argument added to an empty list becomes its
    // head. Order of the add calls matters: arguments are later matched to the declared ones by
    // position, not by name.
    omb_REQUIRE(list);
    omb_service_arg_t *arg = service_new_argument(OMB_INTEGER_T);
    arg->as_int = value;
    arg->size = sizeof(int);
    service_append_argument(list, arg);
}

void omb_service_args_add_bool(omb_service_arg_t **list, bool value)
{
    omb_REQUIRE(list);
    omb_service_arg_t *arg = service_new_argument(OMB_BOOL_T);
    arg->as_bool = value;
    arg->size = sizeof(bool);
    service_append_argument(list, arg);
}

void omb_service_args_add_double(omb_service_arg_t **list, double value)
{
    omb_REQUIRE(list);
    omb_service_arg_t *arg = service_new_argument(OMB_DOUBLE_T);
    arg->as_double = value;
    arg->size = sizeof(double);
    service_append_argument(list, arg);
}

void omb_service_args_add_string(omb_service_arg_t **list, const char *value)
{
    omb_REQUIRE(list);
    omb_service_arg_t *arg = service_new_argument(OMB_STRING_T);
    // The size counts the terminating NUL, so "abc" gives 4 and an empty text gives 1. A null
    // value adds an argument without text, which keeps its place in the list, so the argument
    // count still matches the service's declaration.
    if (value) {
        arg->as_string = s_strdup(value);
        arg->size = strlen(value) + 1;
    }
    service_append_argument(list, arg);
}

void omb_service_args_add_data(omb_service_arg_t **list, void *value, size_t size)
{
    omb_REQUIRE(list);
    omb_service_arg_t *arg = service_new_argument(OMB_DATA_T);
    // The bytes are copied, so the caller may reuse or free its buffer at once. Null or
    // zero-length data still appends an argument, as dropping it would shift the ones after it.
    if (value && size > 0) {
        arg->as_data = malloc(size);
        omb_ASSERT_ALLOC(arg->as_data);
        memcpy(arg->as_data, value, size);
        arg->size = size;
    }
    service_append_argument(list, arg);
}

omb_service_arg_t *omb_service_args_clone(omb_service_arg_t *list)
{
    omb_REQUIRE(list);
    omb_service_arg_t *copy = nullptr;
    // tail points at the link to fill next: first the head, then the next field of the last copy.
    // This keeps the order of the source without walking the copy for each append.
    omb_service_arg_t **tail = &copy;
    for (const omb_service_arg_t *arg = list; arg; arg = arg->next) {
        omb_service_arg_t *c = service_new_argument(arg->type);
        c->name = s_strdup(arg->name);
        c->size = arg->size;
        // Text and data are duplicated because both lists free what they own; sharing the pointer
        // would release the same block twice.
        switch (arg->type) {
        case OMB_STRING_T:
            c->as_string = s_strdup(arg->as_string);
            break;
        case OMB_DATA_T:
            // A data argument with a size but no bytes is copied with size 0, so the copy does not
            // announce bytes it lacks.
            if (arg->as_data && arg->size > 0) {
                c->as_data = malloc(arg->size);
                omb_ASSERT_ALLOC(c->as_data);
                memcpy(c->as_data, arg->as_data, arg->size);
            } else
                c->size = 0;
            break;
        default:
            c->as_double = arg->as_double; // the whole value union
            break;
        }
        *tail = c;
        tail = &c->next;
    }
    return copy;
}

void omb_service_args_destroy(omb_service_arg_t **list)
{
    // Takes the address of the list, and the pointer itself must not be null.
    omb_REQUIRE(list);
    service_free_arguments(list);
}


// ---- encoding and logging of calls -----------------------------------------------------------

zframe_t *service_encode_argument(const omb_service_arg_t *arg)
{
    // Produces exactly one frame per argument, even for absent values, since the receiver pops one
    // frame for each declared argument. zframe_new copies the bytes, so the frame does not depend
    // on the argument afterwards.
    omb_REQUIRE(arg);
    switch (arg->type) {
    case OMB_INTEGER_T:
        // Integers and doubles travel as their in-memory bytes, which the decoder copies straight
        // back into a value of the same type.
        return zframe_new(&arg->as_int, sizeof(int));
    case OMB_BOOL_T: {
        // A boolean takes four bytes with the value in the first: true is sent as 01 00 00 00. The
        // decoder looks at the first byte and accepts any frame of at least one.
        const unsigned char bytes[4] = {static_cast<unsigned char>(arg->as_bool ? 1 : 0), 0, 0, 0};
        return zframe_new(bytes, sizeof bytes);
    }
    case OMB_DOUBLE_T:
        return zframe_new(&arg->as_double, sizeof(double));
    case OMB_STRING_T:
        // An absent text becomes an empty frame, while an empty text becomes a frame holding one
        // NUL, so the receiver can tell them apart.
        if (!arg->as_string || arg->size == 0)
            return zframe_new(nullptr, 0);
        // The length comes from the text itself rather than from arg->size, and includes the NUL.
        return zframe_new(arg->as_string, strlen(arg->as_string) + 1);
    case OMB_DATA_T:
        if (!arg->as_data || arg->size == 0)
            return zframe_new(nullptr, 0);
        return zframe_new(arg->as_data, arg->size);
    default:
        // Lists built with the argument-list functions never hold other types; lists rebuilt
        // from a peer's definition (an impulsion argument read from its document) may, and
        // must not end a relaying process: such an argument travels as an empty frame.
        return zframe_new(nullptr, 0);
    }
}

zmsg_t *service_build_call_message(const char *title, const char *caller_uuid,
                                   const char *callee_uuid, const char *service_name,
                                   const omb_service_arg_t *args, const char *token,
                                   int64_t timestamp)
{
    zmsg_t *msg = zmsg_new();
    omb_ASSERT_ALLOC(msg);
    // The frame order is the contract with the receiving side: title, caller UUID, callee UUID,
    // service name, token, arguments, then the optional timestamp. Fields are recognised by
    // position alone.
    zmsg_addstr(msg, title);
    zmsg_addstr(msg, caller_uuid);
    zmsg_addstr(msg, callee_uuid);
    zmsg_addstr(msg, service_name);
    // A missing token is sent as an empty frame; leaving it out would make the receiver take the
    // first argument for the token.
    zmsg_addstr(msg, token ? token : "");
    for (const omb_service_arg_t *arg = args; arg; arg = arg->next) {
        zframe_t *frame = service_encode_argument(arg);
        // zmsg_append takes ownership of the frame and clears the pointer, so there is nothing to
        // destroy here.
        zmsg_append(msg, &frame);
    }
    // The timestamp goes last, so the receiver finds it as what remains once the declared
    // arguments are popped. An unset one adds no frame.
    if (timestamp != OMB_RT_UNSET)
        zmsg_addmem(msg, &timestamp, sizeof timestamp);
    return msg;
}

namespace {

// A log line cut to the room of a 4096-byte buffer.
class s_log_line {
public:
    void add(const char *text, size_t length)
    {
        // Appends at most what still fits and drops the rest. With 10 characters of room, a text
        // of 25 adds its first 10. The text therefore never grows past kRoom, which keeps the
        // subtraction in room() from wrapping.
        if (text_.size() < kRoom)
            text_.append(text, std::min(length, kRoom - text_.size()));
    }
    void add(const std::string &text) { add(text.data(), text.size()); }
    bool has_room() const { return text_.size() < kRoom; }
    size_t room() const { return kRoom - text_.size(); }
    const char *c_str() const { return text_.c_str(); }

private:
    // One character less than the buffer length, leaving a place for the terminating NUL.
    static constexpr size_t kRoom = OMB_MAX_LOG_LINE_LENGTH - 1;
    std::string text_;
};

// Appends the values separated by spaces, without their names, and stops at the first argument
// that finds the line full. Types other than the five handled here add nothing.
void s_add_arguments(s_log_line &line, const omb_service_arg_t *args, int64_t timestamp)
{
    char buffer[64];
    for (const omb_service_arg_t *arg = args; arg && line.has_room(); arg = arg->next) {
        switch (arg->type) {
        case OMB_INTEGER_T:
            snprintf(buffer, sizeof buffer, " %d", arg->as_int);
            line.add(buffer);
            break;
        case OMB_DOUBLE_T:
            omb_c_snprintf(buffer, sizeof buffer, " %f", arg->as_double);
            line.add(buffer, strlen(buffer));
            break;
        case OMB_STRING_T:
            line.add(" ");
            if (arg->as_string)
                line.add(arg->as_string, strlen(arg->as_string));
            break;
        case OMB_BOOL_T:
            snprintf(buffer, sizeof buffer, " %d", arg->as_bool ? 1 : 0);
            line.add(buffer);
            break;
        case OMB_DATA_T: {
            std::string hex = " ";
            const auto *bytes = static_cast<const unsigned char *>(arg->as_data);
            // Data is written as two hex digits per byte, so 0A FF becomes " 0AFF". The loop ends
            // once the text fills the room left, so a large block is not converted in full just to
            // be cut; a digit too many is dropped by add().
            for (size_t i = 0; bytes && i < arg->size && hex.size() < line.room(); ++i) {
                snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
                hex += buffer;
            }
            line.add(hex);
            break;
        }
        default:
            break;
        }
    }
    if (timestamp != OMB_RT_UNSET && line.has_room()) {
        snprintf(buffer, sizeof buffer, " with timestamp %lld", (long long)timestamp);
        line.add(buffer);
    }
}

} // namespace

void service_log_sent_service(ombagent_t *caller, const char *callee_name, const char *callee_uuid,
                              const char *service_name, const omb_service_arg_t *args,
                              int64_t timestamp, bool remote)
{
    // With detailed service logging off, or without a context, a short line without argument
    // values is logged. The full line is built after this test, so its cost is paid when the
    // option is on.
    if (!core_context || !core_context->log_include_services) {
        if (remote)
            omb_LOG_DEBUG(caller, "calling %s(%s).%s on the network", callee_name, callee_uuid,
                          service_name);
        else
            omb_LOG_DEBUG(caller, "calling %s.%s(%s) locally", callee_name, service_name,
                          callee_uuid);
        return;
    }
    s_log_line line;
    line.add(std::string("send service ") + callee_name + "(" + callee_uuid + ")." + service_name);
    s_add_arguments(line, args, timestamp);
    // The line is passed as a value for "%s", not as the format, because argument values may
    // contain percent signs.
    admin_log(caller, OMB_LOG_DEBUG, "s_service_log_sent_service", "%s", line.c_str());
}

void service_log_received_service(ombagent_t *callee, const char *caller_name,
                                  const char *caller_uuid, const char *service_name,
                                  const omb_service_arg_t *args, int64_t timestamp)
{
    // Does not test log_include_services itself: both callers here check it first. An unset
    // timestamp is simply left out of the line.
    s_log_line line;
    line.add(std::string("received service ") + service_name + " from " + caller_name + "(" +
             caller_uuid + ") ");
    s_add_arguments(line, args, timestamp);
    admin_log(callee, OMB_LOG_DEBUG, "service_log_received_service", "%s", line.c_str());
}

std::string service_call_shout_text(const char *caller_name, const char *caller_uuid,
                                    const char *callee_name, const char *service_name,
                                    const char *callee_uuid)
{
    // For a caller "a" with UUID "u1" and a service "start" of agent "b" with UUID "u2", the text
    // is "SERVICE a(u1) called b.start(u2)".
    return std::string("SERVICE ") + caller_name + "(" + caller_uuid + ") called " +
           callee_name + "." + service_name + "(" + callee_uuid + ")";
}

// ---- decoding of received arguments ----------------------------------------------------------

omb_result_t service_make_values_to_arguments_from_message(omb_service_arg_t **args,
                                                           omb_service_t *service, zmsg_t *msg)
{
    omb_REQUIRE(args);
    // The list must start empty, because on failure everything reachable from args is freed, and
    // entries already there would go with it.
    omb_REQUIRE(*args == nullptr);
    omb_REQUIRE(service);
    omb_REQUIRE(msg);
    const char *function = "service_make_values_to_arguments_from_message";
    omb_service_arg_t **tail = args;
    for (const omb_service_arg_t *declared = service->arguments; declared;
         declared = declared->next) {
        // The new argument is linked into the list before its frame is read, so the frees on the
        // error paths release it together with those already decoded.
        omb_service_arg_t *arg = service_new_argument(declared->type);
        arg->name = s_strdup(declared->name);
        *tail = arg;
        tail = &arg->next;
        // Popping consumes the message: on success, msg is left with just the frames that follow
        // the declared arguments, where the caller looks for the timestamp.
        zframe_t *frame = zmsg_pop(msg);
        if (!frame) {
            omb_log(OMB_LOG_ERROR, function,
                      "passed message misses elements to match with the expected args for "
                      "service %s (stopped at %s)",
                      service->name, declared->name ? declared->name : "");
            service_free_arguments(args);
            return OMB_FAILURE;
        }
        const size_t size = zframe_size(frame);
        const byte *bytes = zframe_data(frame);
        // Fixed-size values are read only from frames that hold them whole.
        const size_t width = declared->type == OMB_INTEGER_T  ? sizeof(int)
                             : declared->type == OMB_DOUBLE_T ? sizeof(double)
                             : declared->type == OMB_BOOL_T   ? 1
                                                              : 0;
        if (size < width) {
            omb_log(OMB_LOG_ERROR, function,
                      "argument %s of service %s holds %zu bytes, too few for its type %s",
                      declared->name ? declared->name : "", service->name, size,
                      s_type_word(declared->type));
            zframe_destroy(&frame);
            service_free_arguments(args);
            return OMB_FAILURE;
        }
        // This is the length of the received frame, not of the C type: a boolean encoded by
        // service_encode_argument arrives with size 4, while a locally added one has sizeof(bool).
        arg->size = size;
        switch (declared->type) {
        case OMB_INTEGER_T:
            // Copied with memcpy because frame bytes have no guaranteed alignment for an int or a
            // double.
            memcpy(&arg->as_int, bytes, sizeof(int));
            break;
        case OMB_DOUBLE_T:
            memcpy(&arg->as_double, bytes, sizeof(double));
            break;
        case OMB_BOOL_T:
            arg->as_bool = bytes[0] != 0;
            break;
        case OMB_STRING_T:
            // An empty frame leaves the argument without text, matching how an absent text is
            // encoded.
            if (size > 0) {
                // A text sent without its terminating NUL gets one.
                const bool terminated = bytes[size - 1] == '\0';
                // The two bytes "ab" without a NUL need 3 bytes, and the size becomes 3. "ab" with
                // its NUL is already 3 bytes and is copied as it is.
                arg->as_string = static_cast<char *>(malloc(size + (terminated ? 0 : 1)));
                omb_ASSERT_ALLOC(arg->as_string);
                memcpy(arg->as_string, bytes, size);
                if (!terminated) {
                    arg->as_string[size] = '\0';
                    arg->size = size + 1;
                }
            }
            break;
        case OMB_DATA_T:
            if (size > 0) {
                arg->as_data = malloc(size);
                omb_ASSERT_ALLOC(arg->as_data);
                memcpy(arg->as_data, bytes, size);
            }
            break;
        default:
            break;
        }
        zframe_destroy(&frame);
    }
    return OMB_SUCCESS;
}

// ---- calls -----------------------------------------------------------------------------------

namespace {

// Entries may be null; each use tests its hook first, so without hooks nothing goes out on the
// network and local calls still work.
service_network_hooks s_hooks = {nullptr, nullptr, nullptr};

// An agent without a definition, or whose definition has no name, goes by the default name, so the
// result can be put in messages and logs without a null test.
std::string s_caller_name_of(const ombagent_t *agent)
{
    return agent->definition && agent->definition->name ? agent->definition->name
                                                        : OMB_DEFAULT_AGENT_NAME;
}

bool s_node_exists() { return core_context && core_context->node; }

void s_shout(const char *group, const std::string &text)
{
    // Sends text to a channel with no peer and no message attached, and does nothing when there is
    // no channel, no node or no hook.
    if (group && s_node_exists() && s_hooks.shout_and_whisper)
        s_hooks.shout_and_whisper(group, text.c_str(), nullptr, nullptr);
}

int64_t s_real_time_us()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Microseconds since the epoch: 1 s and 500000 ns give 1000500. The cast comes before the
    // multiplication so that it is done in 64 bits.
    return (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

// The arguments of a local call must have the declared types, as received arguments are read
// with them. Logs the first mismatch under `function`, the call's.
bool s_local_types_match(ombagent_t *caller, const char *function, const omb_service_t *service,
                         const omb_service_arg_t *args)
{
    // Walks both lists side by side and stops at the end of the shorter one, so a difference in
    // length goes unnoticed; the caller compares the counts beforehand. The index is logged from
    // 1.
    size_t index = 0;
    const omb_service_arg_t *declared = service->arguments;
    for (const omb_service_arg_t *arg = args; arg && declared;
         arg = arg->next, declared = declared->next, ++index) {
        if (arg->type != declared->type) {
            admin_log(caller, OMB_LOG_ERROR, function,
                      "argument %zu (%s) of service %s has type %s instead of %s : service "
                      "will not be called",
                      index + 1, declared->name ? declared->name : "", service->name,
                      s_type_word(arg->type), s_type_word(declared->type));
            return false;
        }
    }
    return true;
}

} // namespace

service_network_hooks service_set_network_hooks(const service_network_hooks *hooks)
{
    // The table is copied, so the caller's structure need not outlive the call. Null clears all
    // hooks, and the returned table allows the former ones to be put back.
    const service_network_hooks previous = s_hooks;
    s_hooks = hooks ? *hooks : service_network_hooks{nullptr, nullptr, nullptr};
    return previous;
}

// Calls the service on all matching remote agents, then on local ones. Success means that a
// matching agent was found, not that a callback ran: a local agent lacking the service, or given
// the wrong arguments, logs an error and still counts. Past the opening checks the argument list
// is consumed, whatever the result, and must not be used again by the caller.
omb_result_t ombagent_service_call(ombagent_t *agent, const char *agent_name_or_uuid,
                                   const char *service_name, omb_service_arg_t **list,
                                   const char *token)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(agent_name_or_uuid);
    omb_REQUIRE(service_name);
    // No arguments is a null list, not the address of an empty one.
    omb_REQUIRE(!list || *list);
    omb_service_arg_t *no_args = nullptr;
    // args now points to a valid list address in both cases, so the code below needs no separate
    // path for a call without arguments.
    omb_service_arg_t **args = list ? list : &no_args;

    model_read_write_lock(__func__, __LINE__);
    // The code below uses core_context without a null test on the strength of this flag.
    const bool activated = agent->context && core_agent_is_activated_nolock(agent);
    int64_t timestamp = OMB_RT_UNSET;
    // One timestamp is taken for the whole call, so all callees see the same time. The context's
    // current time wins when it is set; otherwise the wall clock is used. Agents without the
    // option send none.
    if (agent->rt_timestamps_enabled)
        timestamp = activated && core_context->rt_current_time != OMB_RT_UNSET
                        ? core_context->rt_current_time
                        : s_real_time_us();
    bool reached = false;
    if (activated) {
        // These are copies because callbacks run unlocked and may change or remove the agent while
        // the strings are still needed.
        const std::string caller_uuid = agent->uuid;
        const std::string caller_name = s_caller_name_of(agent);
        const std::string caller_channel = agent->omb_channel ? agent->omb_channel : "";

        // Agents of other processes.
        if (!s_node_exists())
            omb_LOG_DEBUG(agent, "peer is not started, service was not called on the network");
        else if (s_hooks.find_remote_agents) {
            std::vector<service_remote_callee> callees;
            s_hooks.find_remote_agents(agent_name_or_uuid, callees);
            for (const service_remote_callee &callee : callees) {
                const char *name = callee.name.empty() ? callee.uuid.c_str() : callee.name.c_str();
                if (callee.old_protocol)
                    omb_log(OMB_LOG_WARN, __func__,
                            "Remote agent %s(%s) uses an older version of Ruvidevi with "
                            "deprecated protocol. Please upgrade this agent.",
                            name, callee.uuid.c_str());
                // One message is built per callee, as it carries the callee's UUID. The title
                // depends on the protocol: "CALL" for the old one, "SERVICE" otherwise.
                zmsg_t *msg = service_build_call_message(
                    callee.old_protocol ? "CALL" : "SERVICE", caller_uuid.c_str(),
                    callee.uuid.c_str(), service_name, *args, token, timestamp);
                const std::string text =
                    service_call_shout_text(caller_name.c_str(), caller_uuid.c_str(), name,
                                            service_name, callee.uuid.c_str());
                if (s_hooks.shout_and_whisper)
                    s_hooks.shout_and_whisper(caller_channel.c_str(), text.c_str(),
                                              callee.peer_uuid.c_str(), &msg);
                // Needed when no hook took the message; if the hook consumed it and cleared the
                // pointer, this does nothing.
                zmsg_destroy(&msg);
                service_log_sent_service(agent, name, callee.uuid.c_str(), service_name, *args,
                                         timestamp, true);
                reached = true;
            }
        }

        // Agents of this process, from a snapshot: callbacks run with the mutex released.
        std::vector<std::pair<std::string, ombagent_t *>> locals;
        // A virtual agent reaches no local agents through this function, since its snapshot stays
        // empty. The UUID is stored beside the pointer so that an agent's existence can be checked
        // without dereferencing it.
        if (!agent->is_virtual)
            for (void *a = zhash_first(core_context->agents); a;
                 a = zhash_next(core_context->agents))
                locals.emplace_back(zhash_cursor(core_context->agents),
                                    static_cast<ombagent_t *>(a));
        for (auto &[uuid, callee] : locals) {
            // An earlier callback in this loop may have removed the caller.
            if (!agent->uuid || !core_agent_is_created(caller_uuid.c_str()))
                break;
            if (!core_agent_is_created(uuid.c_str()) || !callee->uuid)
                break;
            const std::string callee_name = s_caller_name_of(callee);
            // Names need not be unique: all local agents with the given name are called, whereas a
            // UUID picks out one. The caller itself is not excluded from the search.
            if (callee_name != agent_name_or_uuid && uuid != agent_name_or_uuid)
                continue;
            // Set before the service is looked up, so the errors below do not turn into "could not
            // find an agent" at the end.
            reached = true;
            omb_service_t *service = service_find(callee, service_name);
            if (!service) {
                omb_LOG_ERROR(agent,
                              "could not find service named %s for %s (%s) : service will not "
                              "be called",
                              service_name, callee_name.c_str(), uuid.c_str());
                continue;
            }
            // The counts must be equal before types are compared, and the callback may then read
            // all its declared arguments from the list.
            const size_t given = service_count_arguments(*args), expected = service_count_arguments(service->arguments);
            if (given != expected) {
                omb_LOG_ERROR(agent,
                              "passed number of arguments is not correct (received: %zu / "
                              "expected: %zu) : service will not be called",
                              given, expected);
                continue;
            }
            if (!s_local_types_match(agent, __func__, service, *args))
                continue;
            // Set before the callback so that it can be read during the call, and reset to unset
            // once the callback returns.
            callee->rt_current_timestamp = timestamp;
            if (core_context->log_include_services)
                service_log_received_service(callee, caller_name.c_str(), caller_uuid.c_str(),
                                             service_name, *args, timestamp);
            s_shout(caller_channel.c_str(),
                    service_call_shout_text(caller_name.c_str(), caller_uuid.c_str(),
                                            callee_name.c_str(), service_name, uuid.c_str()));
            service_log_sent_service(agent, callee_name.c_str(), uuid.c_str(), service_name,
                                     *args, timestamp, false);
            // The callback and its data are read out while the mutex is held, because the service
            // may be altered or removed once it is released.
            ombagent_service_fn *cb = service->cb;
            void *cb_data = service->cb_data;
            const bool call = cb && agent->uuid && callee->uuid;
            model_read_write_unlock(__func__, __LINE__);
            // The callback borrows the argument list, which also serves the next local callee and
            // is freed after the loop.
            if (call)
                cb(callee, caller_name.c_str(), caller_uuid.c_str(), service_name, *args, given,
                   token, cb_data);
            model_read_write_lock(__func__, __LINE__);
            // The callback may have destroyed the callee, so its stored UUID is looked up before
            // the pointer is used.
            if (core_agent_is_created(uuid.c_str()) && callee->uuid)
                callee->rt_current_timestamp = OMB_RT_UNSET;
        }
    }
    // Done after the loop because remote messages, logs and local callbacks all share this one
    // list. It also runs when the agent was not activated.
    service_free_arguments(args);
    omb_result_t result = OMB_SUCCESS;
    if (!activated) {
        omb_LOG_DEBUG(agent, "agent is not activated, service was not called");
        result = OMB_FAILURE;
    } else if (!reached) {
        omb_LOG_DEBUG(agent,
                      "could not find an agent with name or UUID %s. Agent is missing or "
                      "deactivated.",
                      agent_name_or_uuid);
        result = OMB_FAILURE;
    }
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

// ---- received calls --------------------------------------------------------------------------

omb_result_t service_LOCKED_handle_received_call(const char *title, const char *peer_name,
                                                 const char *peer_uuid, zmsg_t *msg)
{
    omb_REQUIRE(title);
    omb_REQUIRE(peer_name);
    omb_REQUIRE(peer_uuid);
    omb_REQUIRE(msg);
    if (!core_context)
        return OMB_FAILURE;
    // All popping is done on a duplicate, so the message passed in stays whole and remains the
    // caller's. The title must already have been removed from it: the first frame read here is the
    // caller's UUID.
    zmsg_t *frames = zmsg_dup(msg);
    omb_ASSERT_ALLOC(frames);
    char *caller_uuid = zmsg_popstr(frames);
    if (!caller_uuid) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid caller_uuid in %s message received from %s(%s): rejecting", title,
                peer_name, peer_uuid);
        zmsg_destroy(&frames);
        return OMB_FAILURE;
    }
    char *callee_uuid = zmsg_popstr(frames);
    if (!callee_uuid) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid callee_uuid in %s message received from %s(%s): rejecting", title,
                peer_name, peer_uuid);
        free(caller_uuid);
        zmsg_destroy(&frames);
        return OMB_FAILURE;
    }
    // Failure is returned when the envelope is unusable: a missing UUID, service name or token, or
    // an unknown callee. An unknown service, arguments that do not decode, a bad timestamp or a
    // service without callback end the handling but leave the result at success.
    omb_result_t result = OMB_SUCCESS;
    char *service_name = nullptr;
    char *token = nullptr;
    omb_service_arg_t *args = nullptr;
    ombagent_service_fn *cb = nullptr;
    void *cb_data = nullptr;
    size_t declared = 0;
    ombagent_t *callee = nullptr;
    // The peer's name stands in for the caller's until the hook below supplies the agent's own
    // name.
    std::string caller_name = peer_name;

    model_read_write_lock(__func__, __LINE__);
    // The loop runs once; it exists so that break leads from any check to the single unlock and
    // cleanup at the end. The mutex must therefore be held at each break.
    do {
        if (strcmp(title, "CALL") == 0)
            omb_log(OMB_LOG_WARN, __func__,
                    "Remote agent %s(%s) uses an older version of Ruvidevi with deprecated "
                    "messages. Please upgrade this agent.",
                    peer_name, caller_uuid);
        std::string remote_name;
        if (s_hooks.remote_agent_name && s_hooks.remote_agent_name(caller_uuid, remote_name))
            caller_name = remote_name;
        callee = core_context->agents
                     ? static_cast<ombagent_t *>(zhash_lookup(core_context->agents, callee_uuid))
                     : nullptr;
        if (!callee || !callee->uuid) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "no callee agent with uuid '%s' in %s message received from %s(%s): "
                    "rejecting",
                    callee_uuid, title, peer_name, peer_uuid);
            callee = nullptr;
            result = OMB_FAILURE;
            break;
        }
        service_name = zmsg_popstr(frames);
        if (!service_name) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "no service name in %s message received from %s(%s): rejecting", title,
                    peer_name, peer_uuid);
            result = OMB_FAILURE;
            break;
        }
        // An empty token frame gives an empty string rather than null, so null here means the
        // frame is absent.
        token = zmsg_popstr(frames);
        if (!token) {
            omb_log(OMB_LOG_ERROR, __func__, "no token in %s message received from %s(%s): rejecting",
                    title, peer_name, peer_uuid);
            result = OMB_FAILURE;
            break;
        }
        const std::string callee_name = s_caller_name_of(callee);
        omb_service_t *service = service_find(callee, service_name);
        if (!service) {
            if (!core_context->log_no_warning_if_undefined_service)
                omb_LOG_WARN(callee, "agent %s(%s) has no service named %s", callee_name.c_str(),
                             callee->uuid, service_name);
            break;
        }
        s_shout(callee->omb_channel, std::string("CALLED ") + service_name + " from " +
                                         caller_name + " (" + caller_uuid + ")");
        declared = service_count_arguments(service->arguments);
        // Four frames are gone by now, so this counts arguments plus a possible timestamp. A
        // service with two arguments sees 2 without a timestamp and 3 with one; fewer than 2 is
        // refused.
        const size_t left = zmsg_size(frames);
        if (left < declared) {
            omb_LOG_ERROR(callee,
                          "arguments count do not match in received message for service %s "
                          "(%zu vs. %zu expected)",
                          service_name, left, declared);
            break;
        }
        if (service_make_values_to_arguments_from_message(&args, service, frames) != OMB_SUCCESS)
            break;
        // Clears any earlier value, so a call without a timestamp frame does not show the time of
        // a previous one.
        callee->rt_current_timestamp = OMB_RT_UNSET;
        // The frame after the arguments, when there is one, is the caller's 8-byte timestamp;
        // frames after it are not read.
        if (zmsg_size(frames) > 0) {
            zframe_t *last = zmsg_first(frames);
            if (zframe_size(last) != sizeof(int64_t)) {
                omb_LOG_ERROR(callee,
                              "received data is corrupted and will be ignored for service %s "
                              "called from %s(%s)",
                              service_name, caller_name.c_str(), caller_uuid);
                service_free_arguments(&args);
                break;
            }
            int64_t timestamp = 0;
            // Copied bytewise into the variable, as the frame data may not be aligned for a 64-bit
            // integer.
            memcpy(&timestamp, zframe_data(last), sizeof timestamp);
            callee->rt_current_timestamp = timestamp;
        }
        if (core_context->log_include_services)
            service_log_received_service(callee, caller_name.c_str(), caller_uuid, service_name,
                                         args, callee->rt_current_timestamp);
        // Read under the mutex, like the callee's UUID below, since the service must not be relied
        // on after the release.
        cb = service->cb;
        cb_data = service->cb_data;
        if (!cb) {
            service_free_arguments(&args);
            callee->rt_current_timestamp = OMB_RT_UNSET;
            break;
        }
        // The callback runs below, with the mutex released.
        const std::string uuid = callee->uuid;
        model_read_write_unlock(__func__, __LINE__);
        // The declared count equals the length of args, because decoding makes one argument per
        // declaration. The arguments belong to this function and are freed after the callback
        // returns, so a callback that wants to keep them has to clone them.
        cb(callee, caller_name.c_str(), caller_uuid, service_name, args, declared, token,
               cb_data);
        model_read_write_lock(__func__, __LINE__);
        service_free_arguments(&args);
        // The callee is looked up by the copied UUID first, as the callback may have destroyed it
        // and left the pointer dangling.
        if (core_agent_is_created(uuid.c_str()) && callee->uuid)
            callee->rt_current_timestamp = OMB_RT_UNSET;
    } while (false);
    model_read_write_unlock(__func__, __LINE__);
    // Paths that already released the arguments come through here as well, so this relies on the
    // earlier release having reset args to null.
    service_free_arguments(&args);
    free(caller_uuid);
    free(callee_uuid);
    free(service_name);
    free(token);
    zmsg_destroy(&frames);
    return result;
}

