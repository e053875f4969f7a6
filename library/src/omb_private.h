// Internal interface shared by the modules of libruvidevi.
#pragma once

#include <locale.h>

#include "ruvidevi_internal.h"
#include "ruvidevi_home.h"

#include <czmq.h>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

typedef struct omb_value_buffer omb_value_buffer;

// Library code logs through these: agent, function name of the caller, message.
#define OMB_LOG(agent, level, ...) admin_log((agent), (level), __func__, __VA_ARGS__)
#define omb_LOG_TRACE(agent, ...) admin_log((agent), OMB_LOG_TRACE, __func__, __VA_ARGS__)
#define omb_LOG_DEBUG(agent, ...) admin_log((agent), OMB_LOG_DEBUG, __func__, __VA_ARGS__)
#define omb_LOG_INFO(agent, ...) admin_log((agent), OMB_LOG_INFO, __func__, __VA_ARGS__)
#define omb_LOG_WARN(agent, ...) admin_log((agent), OMB_LOG_WARN, __func__, __VA_ARGS__)
#define omb_LOG_ERROR(agent, ...) admin_log((agent), OMB_LOG_ERROR, __func__, __VA_ARGS__)
#define omb_LOG_FATAL(agent, ...) admin_log((agent), OMB_LOG_FATAL, __func__, __VA_ARGS__)

// Exhausted memory ends the process (omb_core.cpp).
#define omb_ASSERT_ALLOC(p)                                                                    \
    do {                                                                                       \
        if (!(p))                                                                              \
            omb_out_of_memory(__FILE__, __LINE__);                                             \
    } while (0)
[[noreturn]] void omb_out_of_memory(const char *file, unsigned line);

// Programming errors (missing mandatory arguments) stop the process with the failed condition.
#define omb_REQUIRE(cond)                                                                      \
    do {                                                                                       \
        if (!(cond))                                                                           \
            omb_programming_error(__func__, #cond);                                            \
    } while (0)
[[noreturn]] void omb_programming_error(const char *function, const char *condition);

#define OMB_RT_UNSET INT64_MIN
#define OMB_DEFAULT_AGENT_NAME "no_name"
#define OMB_PRIVATE_CHANNEL "RUVIDEVI_PRIVATE"
#define OMB_CHANNEL_SUFFIX "-OMB"
#define OMB_DEFAULT_LOG_DIR "~/Documents/Ruvidevi/logs/"
#define OMB_VERSION_NUMBER 40604
#define OMB_PROTOCOL_NUMBER 5

// ---- text helpers (omb_text.cpp) ------------------------------------------------------------
char *s_strndup(const char *text, size_t n);     // bounded copy, NULL for NULL
char *s_strdup(const char *text);                // full copy, NULL for NULL
void s_free_string(char **text);
bool model_check_string(const char *text, int64_t max);
// Numbers and texts are converted in the "C" locale, whatever the program's locale is (the
// editor sets the user's): "1.5" is one and a half under a decimal-comma locale too, and a double
// is written with a full stop, as documents and peers read it back. omb_text.cpp.
locale_t omb_c_locale(void);
double omb_text_to_double(const char *text);
int omb_c_snprintf(char *buffer, size_t size, const char *format, ...) OMB_PRINTF(3, 4);
int omb_c_vsnprintf(char *buffer, size_t size, const char *format, va_list args);
char *model_string_to_bytes(const char *text);

// ---- core ----------------------------------------------------------------------------------
void core_init_context(void);
void core_init_agent(void);
// The network is started when its thread and the discovery node exist.
bool core_network_started(void);
// Whether an agent record is still alive (not destroyed).
inline bool agent_alive(const ombagent_t *agent) { return agent && agent->uuid; }
// Raise an event about (uuid, name) to every other activated agent; takes the model mutex.
void agent_LOCKED_propagate_agent_event(omb_agent_event_t event, const char *uuid,
                                        const char *name, const void *event_data);

// Shouts to peers on the private group. The network layer installs the real sender; without it
// (no network) nothing is sent. Frames: title, value, agent uuid.
typedef void (omb_shout_fn)(const char *group, const char *const *frames, size_t count);
void core_set_shout_hook(omb_shout_fn *hook);
void core_shout_private(const char *title, const char *value, const char *agent_uuid);
// Group membership of the discovery node (join/leave); no-op without a network.
typedef void (omb_group_fn)(const char *group, bool join);
void core_set_group_hook(omb_group_fn *hook);
void core_node_group(const char *group, bool join);

// Called first by omb_clear_context, without any lock held: the network layer registers its
// stop (omb_stop) and the monitor's, so that clearing ends every thread before freeing.
void core_add_context_stop_hook(void (*stop)(void));
// Name and definition JSON of a remote agent record (installed by the network layer).
typedef void (omb_remote_describe_fn)(void *remote_agent, std::string &name, std::string &json);
void core_set_remote_agent_describer(omb_remote_describe_fn *describe);
// Republishes every output of an agent (installed by the publication module).
void core_set_output_republisher(void (*republish)(ombagent_t *));
// Observer lists of agents: zlist_t of omb_observer_t*.
void core_add_observer(zlist_t *list, void *cb, void *data);
std::vector<omb_observer_t> core_copy_observers(zlist_t *list);
bool core_agent_is_created(const char *uuid);
// Records of destroyed agents kept for stale handles (bounded); model mutex taken.
size_t core_destroyed_agent_records(void);
// Whether the agent is in the activated table; the caller holds the model mutex.
bool core_agent_is_activated_nolock(const ombagent_t *agent);

// Default-agent wrappers kept in the context tables.
struct callback_wrapper {
    void *callback;
    void *data;
};
struct observed_io_wrapper {
    char *name;
    zlist_t *callbacks; // of callback_wrapper*
};
struct service_cb_wrapper {
    char *name;
    void *callback;
    void *data;
};
// Drops the default-agent observers of one IO, or all IO observers and service callbacks.
void core_drop_default_io_wrapper(omb_io_type_t type, const char *name);
void core_clear_default_io_and_service_wrappers(void);

// Log lines read the agent's uuid and name from any thread, with or without the model mutex.
// Whoever frees or replaces the uuid, the definition or its name also holds this leaf lock
// (nothing else is taken inside it) while swapping the pointers.
void core_lock_agent_identity(void);
void core_unlock_agent_identity(void);
// The name for log lines; false for a destroyed agent.
bool core_agent_name_for_log(const ombagent_t *agent, std::string &name);

// ---- logging (omb_log.cpp; its functions keep the admin_ prefix of the library's log module) ---
void admin_log(ombagent_t *agent, omb_log_level_t level, const char *function, const char *format,
               ...) OMB_PRINTF(4, 5);
void admin_vlog(ombagent_t *agent, omb_log_level_t level, const char *function,
                const char *format, va_list args);
void admin_log_named(const char *agent_name, omb_log_level_t level, const char *function,
                     const char *format, ...) OMB_PRINTF(4, 5);
// Writes `source` with a leading "~" replaced by the home folder into `destination`, which holds
// at least length + 1 bytes; the result is cut to length characters. With no home folder known
// an error is logged and `destination` is left as it was.
void admin_make_file_path(const char *source, char *destination, size_t length);
// The same as a new text of at most OMB_MAX_PATH_LENGTH characters.
std::string admin_expanded_path(const char *source);
const char *admin_log_level_word(omb_log_level_t level);
// Whether a line of this level goes to any output: work that only feeds a log line is skipped
// when it does not.
bool admin_log_is_wanted(omb_log_level_t level);
// While one lives, the lines this thread logs come from handling what a peer sent: their line
// feeds are escaped on the console and in syslog too (the other control characters always are),
// so that a peer's text cannot forge log lines.
class AdminPeerTextScope {
public:
    AdminPeerTextScope();
    ~AdminPeerTextScope();
    AdminPeerTextScope(const AdminPeerTextScope &) = delete;
    AdminPeerTextScope &operator=(const AdminPeerTextScope &) = delete;
};
void admin_close_log_file(void);  // under the model mutex, by omb_clear_context
// Returns once no log line is being written: a line reads the log-stream socket once, under the
// log mutex, so after the field was cleared and this returned, the old socket is unused.
void admin_wait_for_log_lines(void);
// Sets the send high-water mark of the log-stream socket, if any, between two log lines.
void admin_set_log_stream_hwm(int hwm_value);

// ---- definitions ---------------------------------------------------------------------------
omb_definition_t *definition_new(const char *name);
omb_io_t *definition_create_io(ombagent_t *agent, const char *name, omb_io_type_t type,
                               omb_io_value_type_t value_type, void *value, size_t size);
omb_result_t definition_add_io_to_definition(ombagent_t *agent, omb_io_t *io, omb_io_type_t type,
                                             omb_definition_t *definition);
void definition_update_json(omb_definition_t *definition);
// Called under the model mutex once an agent's definition changed: its JSON is made again and
// the network is told.
void definition_changed(ombagent_t *agent);
void definition_free_io(omb_io_t **io);
void definition_free_constraint(omb_constraint_t **constraint);
// The list and table of one IO kind in a definition.
zlist_t *definition_io_names(omb_definition_t *definition, omb_io_type_t type);
zhash_t *definition_io_table(omb_definition_t *definition, omb_io_type_t type);
const char *definition_io_type_word(omb_io_type_t type);

// ---- model ---------------------------------------------------------------------------------
bool model_lock_held_by_this_thread(void);
omb_io_t *model_find_io_by_name(ombagent_t *agent, const char *name, omb_io_type_t type);
// Size every value of this type has: integer 4, double 8, bool 1; 0 for types of any size.
size_t model_value_size(omb_io_value_type_t type);
// The byte a bool value holds as it was written (0 false, any other byte true), read as a byte:
// `value` is the value field of an IO or of a queued work. It goes on the wire as it is.
unsigned char model_bool_byte(const void *value);
// Converts a value into the IO's value type and stores it; NULL when refused (logged).
omb_io_t *model_write(ombagent_t *agent, const char *name, omb_io_type_t type,
                      omb_io_value_type_t value_type, void *value, size_t size);
// Text and data values of IOs live in shared buffers with a reference count (io->value_buffer
// holds the bytes that value.s or value.data point to). Observers and the publication sockets
// take a reference instead of copying the bytes; a new value always goes into a new buffer, so
// the bytes of a buffer never change once stored. Any thread may take or release a reference.
// A new buffer holds one reference; an adopted one holds the bytes of a received ZeroMQ message,
// which it takes over (the message is left empty).
omb_value_buffer *model_value_buffer_new(size_t size);
omb_value_buffer *model_value_buffer_adopt(zmq_msg_t *message);
char *model_value_buffer_bytes(omb_value_buffer *buffer);
void model_value_buffer_retain(omb_value_buffer *buffer);
void model_value_buffer_release(omb_value_buffer *buffer); // NULL does nothing
// The same on an IO record just found by model_find_io_by_name (mutex held since).
// `shared`, when given, is a buffer holding exactly the `size` bytes of `value`, which a text or
// data IO then shares instead of copying them.
omb_io_t *model_write_io(ombagent_t *agent, omb_io_t *io, omb_io_type_t type,
                         omb_io_value_type_t value_type, void *value, size_t size,
                         omb_value_buffer *shared = nullptr);
// The matcher of regular-expression constraints (omb_regex.cpp, czmq's zrex dialect): whether an
// expression is well formed (and czmq can compile it), and whether it matches somewhere in a text.
bool model_regex_is_valid(const char *pattern);
bool model_regex_search(const char *pattern, const char *text, size_t length);
// The constraint parser; returns NULL and a new error text in *error on failure.
omb_constraint_t *model_parse_constraint(omb_io_value_type_t type, const char *expression,
                                         char **error);
// ---- IO values: write path, observers, publication hook (omb_model.cpp, omb_constraint.cpp,
// omb_io_details.cpp) -------------------------------------------------------------------------
// Calls the observers of an IO after a write; takes the model mutex itself and releases it
// around each callback; called without holding it.
void model_LOCKED_handle_io_callbacks(ombagent_t *agent, omb_io_t *io);
// The same, called with the mutex held and returning with it held, for an IO record just found
// or written: `uuid` and `name` (the agent's uuid, the IO's name) are the caller's and stay
// valid meanwhile. Returns false when the agent was destroyed by an observer; `released` tells
// whether the mutex was released (an observer ran).
bool model_call_io_observers(ombagent_t *agent, const char *uuid, omb_io_type_t type,
                             const char *name, omb_io_t *io, bool *released);
// The current value of an IO as a new text (caller frees), or NULL.
char *s_model_get_io_value_as_string(omb_io_t *io);
// Checks a value against the IO's constraint; logs the refusal and returns false.
bool model_check_constraint(ombagent_t *agent, omb_io_t *io, omb_io_value_type_t value_type,
                            const void *value, size_t size);
// Publication of an output after a local write: called with the model mutex held, on the
// writer's thread, unless the agent is in synchronous mode. The network layer installs it;
// without it nothing is published.
typedef void (omb_publish_output_fn)(ombagent_t *agent, omb_io_t *io);
void core_set_output_publish_hook(omb_publish_output_fn *hook);

// ---- mappings ------------------------------------------------------------------------------
omb_mapping_t *mapping_new(void);
void mapping_free_mapping(omb_mapping_t **mapping);
void mapping_update_json(omb_mapping_t *mapping);
// A counter that moves whenever a mapping changes or an agent joins or leaves the agents table,
// for caches of who maps what.
void mapping_note_change(void);
uint64_t mapping_generation(void);
void mapping_free_mapping_element(omb_mapping_element_t **element);
// Mapping internals shared with the reader and the splits.
// The id of an element: mapping_djb2_hash of "input.agent.output".
uint64_t mapping_element_id(const char *from_input, const char *to_agent, const char *to_output);
// The first element of a list with this id, or NULL.
omb_mapping_element_t *mapping_find_element(zlist_t *elements, uint64_t id);
// Same mapping and split element ids on both sides (order and names not compared).
bool mapping_have_same_elements(omb_mapping_t *first, omb_mapping_t *second);
// Names given to the mapping and split operations: not empty, at most their maximum length, no
// characters 9-13, valid UTF-8; logs the refusal on the agent under `function`.
bool mapping_check_element_names(ombagent_t *agent, const char *function, const char *input,
                                 const char *agent_name, const char *output);
// Checks the names of a mapping or split element, then takes the model mutex for a live agent:
// true with the mutex held; false, without it, for refused names or a destroyed agent.
bool mapping_lock_for_element(ombagent_t *agent, const char *function, const char *input,
                              const char *agent_name, const char *output);
// Gives `element` its id and appends it to `list` of the agent's mapping, which is marked
// changed; the caller holds the model mutex.
void mapping_append_element(ombagent_t *agent, zlist_t *list, omb_mapping_element_t *element,
                            uint64_t id);
// The number of elements in that list of a live agent's mapping, read under the model mutex.
size_t mapping_count_elements(ombagent_t *agent, zlist_t *omb_mapping_t::*list);

// ---- splits (omb_split.cpp) ----------------------------------------------------------------
// Splitter records in core_context->splitters, guarded by the model mutex.
struct omb_worker_t {
    char *input_name;  // the worker's input
    char *worker_uuid; // the worker agent
    int credit;        // values it may receive now
    int uses;          // values sent to it
};
struct omb_queued_work_t {
    omb_io_value_type_t value_type;
    union {
        int i;
        double d;
        char *s;     // owned, or none
        bool b;
        void *data;  // owned
    } value;
    size_t value_size;
};
struct omb_splitter_t {
    char *agent_uuid;     // local agent owning the output
    char *output_name;
    zlist_t *workers;     // of omb_worker_t*, order of arrival
    zlist_t *queued_works; // of omb_queued_work_t*, oldest first
    size_t dropped;        // values dropped from the full queue
};
// Values waiting in one splitter's queue at most; beyond it the oldest is dropped (logged).
#define OMB_SPLIT_QUEUE_LIMIT 10000
omb_split_element_t *split_create_split_element(const char *input, const char *agent_name,
                                                const char *output);
void split_free_split_element(omb_split_element_t **element);
void split_free_splitter(omb_splitter_t **splitter);
// Frees every splitter of the context; takes the model mutex (context clearing).
void split_free_all_splitters_LOCKED(void);
// Splitter side of "WORKER_HELLO", "WORKER_READY", "WORKER_GOODBYE" and worker side of
// "SPLITTER_WORK"; `msg` holds the frames after the title and stays the caller's. Model mutex
// held (released around whispers). False when the message is rejected.
bool split_message_from_worker(const char *title, zmsg_t *msg, omb_core_context *context);
bool split_message_from_splitter(zmsg_t *msg, omb_core_context *context);
// Queues the current value of a published output for its workers; model mutex held.
void split_add_work_to_queue(omb_core_context *context, const char *agent_uuid, omb_io_t *output);
// Removes a worker (every input of it when `input` is none) from every splitter.
void split_remove_worker(omb_core_context *context, const char *worker_uuid, const char *input);
// Received split whispers (model mutex held): 1 handled, 0 rejected, -1 not a split title.
int split_handle_whisper(const char *title, zmsg_t *msg, const char *peer_id,
                         const char *peer_name);
// Installs the split hooks of the network layer (at network start).
void split_install_network_hooks(void);
// Replaces the whisper used by the splits (tests); returns the previous one. The hook gets the
// target uuid and the message (it may consume it).
typedef void (split_whisper_fn)(const char *target, zmsg_t **msg);
split_whisper_fn *split_set_whisper_hook(split_whisper_fn *hook);

// ---- services ------------------------------------------------------------------------------
// Records and declarations (omb_service_declarations.cpp), calls (omb_service_calls.cpp), the
// network side of calls (omb_service_network.cpp).
omb_service_t *service_new(const char *name);
void service_free_service(omb_service_t **service);
void service_free_values_in_arguments(omb_service_arg_t *arg);
void service_free_arguments(omb_service_arg_t **first);
// Declared size of an argument type: integer 4, double 8, bool 1, others 0.
size_t service_declared_size(omb_io_value_type_t type);
// Argument lists: the number of records, one record appended, a new zero-filled record.
size_t service_count_arguments(const omb_service_arg_t *arg);
void service_append_argument(omb_service_arg_t **list, omb_service_arg_t *arg);
omb_service_arg_t *service_new_argument(omb_io_value_type_t type);
// The service of that name declared by a live agent, or NULL; model mutex held.
omb_service_t *service_find(ombagent_t *agent, const char *name);
// The "SERVICE" (or "CALL") whisper of a call: title, caller uuid, callee uuid, service name,
// token (empty frame for none), one frame per argument, and the 8-byte timestamp unless it is
// OMB_RT_UNSET. The message belongs to the caller.
zmsg_t *service_build_call_message(const char *title, const char *caller_uuid,
                                   const char *callee_uuid, const char *service_name,
                                   const omb_service_arg_t *args, const char *token,
                                   int64_t timestamp);
// The frame of one argument (new bytes, the caller frees) and its size.
zframe_t *service_encode_argument(const omb_service_arg_t *arg);
// Log lines of calls (DEBUG). The sent line goes to the caller's log: the short form
// ("calling ... on the network" / "... locally") unless services are included in the log.
void service_log_sent_service(ombagent_t *caller, const char *callee_name, const char *callee_uuid,
                              const char *service_name, const omb_service_arg_t *args,
                              int64_t timestamp, bool remote);
void service_log_received_service(ombagent_t *callee, const char *caller_name,
                                  const char *caller_uuid, const char *service_name,
                                  const omb_service_arg_t *args, int64_t timestamp);
// The monitoring line shouted on the caller's own group with every call.
std::string service_call_shout_text(const char *caller_name, const char *caller_uuid,
                                    const char *callee_name, const char *service_name,
                                    const char *callee_uuid);

// What the network layer gives the service calls. Every hook is optional (no network: none).
struct service_remote_callee {
    std::string uuid;      // the remote agent
    std::string name;      // its definition's name, empty while unknown
    std::string peer_uuid; // the peer it lives on
    bool old_protocol;     // the peer announced "v2" or "v3": the title is "CALL"
};
struct service_network_hooks {
    // Remote agents whose definition name (uuid while the definition is unknown) or uuid equals
    // `name_or_uuid`, in table order. Called with the model mutex held.
    void (*find_remote_agents)(const char *name_or_uuid, std::vector<service_remote_callee> &found);
    // The name of the remote agent with this uuid; false when there is none. Model mutex held.
    bool (*remote_agent_name)(const char *uuid, std::string &name);
    // Under the zyre lock: shout `text` as one frame on `group`, then, when `msg` is given,
    // whisper it to the peer `peer_uuid` (the message is consumed, *msg set to none).
    // Called with the model mutex held (order: model mutex, then zyre lock).
    void (*shout_and_whisper)(const char *group, const char *text, const char *peer_uuid,
                              zmsg_t **msg);
};
// Installs the hooks (none: remove them) and returns those installed before.
service_network_hooks service_set_network_hooks(const service_network_hooks *hooks);
// Installs the network's hooks (omb_service_network.cpp), at network start.
void service_install_network_hooks(void);
// A received "SERVICE" or "CALL" whisper, on the network thread, without the model mutex held.
// `msg` holds the frames after the title and stays the caller's (it is not changed). Returns
// OMB_FAILURE when the message is rejected for a missing frame or an unknown callee, and so must
// be kept from the channel observers; OMB_SUCCESS otherwise (also when the call was dropped
// later, which the callee's log tells).
omb_result_t service_LOCKED_handle_received_call(const char *title, const char *peer_name,
                                                 const char *peer_uuid, zmsg_t *msg);

// ---- parser (definition and mapping documents) ---------------------------------------------
char *parser_export_definition_legacy_v4(omb_definition_t *definition);
char *parser_export_definition_legacy_v3(omb_definition_t *definition);
omb_definition_t *parser_load_definition_from_path(const char *path);
// Readers of parsed documents; the tree is always consumed and *json set to NULL.
omb_definition_t *parser_parse_definition_from_node(omb_json_node_t **json);
omb_mapping_t *parser_parse_mapping_from_node(omb_json_node_t **json);
char *parser_export_mapping_legacy(omb_mapping_t *mapping);
omb_mapping_t *parser_load_mapping_from_path(const char *path);
const char *parser_value_type_to_string(omb_io_value_type_t type);
omb_io_value_type_t parser_string_to_value_type(const char *text);

// ---- network layer: the thread (omb_network_thread.cpp), start and stop (omb_network_start.cpp),
// peer events (omb_peer_events.cpp), definitions, mappings and states (omb_peer_exchange.cpp),
// channels (omb_channels.cpp); what its files share is in omb_network_private.h --------------
// Log line of the network modules: under the default agent, or under its name before it exists.
#define NET_LOG(level, ...)                                                                    \
    do {                                                                                       \
        if (core_agent)                                                                        \
            admin_log(core_agent, (level), __func__, __VA_ARGS__);                             \
        else                                                                                   \
            admin_log_named(OMB_DEFAULT_AGENT_NAME, (level), __func__, __VA_ARGS__);           \
    } while (0)
// The agent's name, or the default agent's name while it has none.
std::string network_agent_name(const ombagent_t *agent);
// Whether `port` is a TCP or UDP port number (1 to 65535).
inline bool network_port_is_valid(unsigned long long port) { return port >= 1 && port <= 65535; }
// Whether an endpoint's port, when it is written as a number after its last ':', is one; logged
// (with `function`) when it is not. Other forms ("*") are left to the socket layer.
bool network_endpoint_port_is_valid(const char *function, const char *endpoint);
// The text of a received frame, cut at its first NUL; false when there is no frame or it is
// longer than `max`.
bool network_frame_text(zframe_t *frame, std::string &out, size_t max);
// The discovery node of the running network, or NULL; calls on it go under s_lock_zyre_peer.
namespace ombzre { class Node; class Event; }
ombzre::Node *network_node(void);
// The node of the running network with the zyre mutex taken, released by network_unlock_node;
// NULL (and no lock) without a running network.
ombzre::Node *network_lock_node(void);
void network_unlock_node(void);
// Handles one discovery event as the network thread does (also used by the fuzz target);
// returns -1 when the event ends the loop (a forced stop).
int network_handle_event(ombzre::Event &event);
// The network mutex (second in the order model -> network -> zyre).
void network_lock(void);
void network_unlock(void);
// Export of a definition or mapping that a peer of this protocol reads ("v2", "v3", "v4" ...);
// NULL when that export does not exist.
const char *network_definition_export(omb_definition_t *definition, const char *protocol);
const char *network_mapping_export(omb_mapping_t *mapping, const char *protocol);
// Whispers to one peer / shouts on one group the state messages of an agent; model mutex held.
void network_send_state_bundle(ombagent_t *agent, const char *peer_id, const char *group);
// Hooks for the publication layer and the administrative commands, installed by their modules.
// Reader of a peer's SUB socket (arg is the omb_zyre_peer_t*); without it, messages are dropped.
void network_set_publication_reader(zloop_reader_fn *reader);
// "HANDLE_PUBLICATION" on the pipe: the message without its command frame (owned by the hook).
void network_set_inproc_publication_handler(void (*handler)(zmsg_t *msg));
// Updates an agent's subscriptions to one remote agent; model mutex held.
void network_set_subscription_updater(void (*update)(ombagent_t *agent, omb_remote_agent_t *remote));
// Forgets a remote agent as split worker before it is freed; model mutex held.
void network_set_split_worker_forgetter(void (*forget)(omb_remote_agent_t *remote));
// Whispered titles the peer events do not handle themselves. The handler runs on the
// network thread with the model mutex held and may release it around operations (it returns
// with it held); it gets the message after the title. It returns 1 when handled (the message
// goes on to the channel observers), 0 after a rejection, -1 for a title it does not know.
typedef int (network_whisper_fn)(const char *title, zmsg_t *msg, const char *peer_id,
                                 const char *peer_name);
void network_set_whisper_handler(network_whisper_fn *handler);
// Frees a remote agent record (subscriptions, definition, mapping); model mutex held.
void network_free_remote_agent(omb_remote_agent_t **remote);
// The "commandline" header: values of options carrying passwords, keys or tokens masked.
std::string network_mask_command_line(const char *line);
// IPC folder checked for safety: an existing folder must be ours or sticky, one we create gets
// the sticky bit; otherwise a per-user folder is used. Returns the folder to use, "" on failure.
std::string network_safe_ipc_folder(const char *wanted);

// ---- sockets of the network loop watched by their descriptor (omb_loop_watch.cpp) ----------
// When `socket` may have messages, the loop calls `reader` until it answers NETWORK_WATCH_EMPTY,
// up to `batch` times per turn; the rest waits for the next turn. The reader reads one message
// without waiting (zmsg_recv_nowait, or ZMQ_DONTWAIT) and answers NETWORK_WATCH_EMPTY when
// there was none, 0 after a message, -1 to end the loop. Sockets watched this way cost the loop
// nothing while they are quiet, unlike sockets given to zloop_reader, and a message costs no
// system call of its own. The network thread only reads them inside `reader`. A loop of NULL
// only forgets the socket (the loop is gone).
constexpr int NETWORK_WATCH_EMPTY = 1;
void network_watch_socket(zloop_t *loop, zsock_t *socket, zloop_reader_fn *reader, void *arg,
                          int batch);
void network_unwatch_socket(zloop_t *loop, zsock_t *socket);

// ---- output publication and subscription (omb_publication.cpp) -----------------------------
// Publishes the current value of one output (model mutex held; not for destroyed agents).
omb_result_t network_publish_output(ombagent_t *agent, omb_io_t *io);
// One received value: its type (1 to 6), its bytes (strings end with their NUL, impulsions have
// none) and its timestamp (OMB_RT_UNSET when plain).
struct publication_value {
    omb_io_value_type_t type = OMB_UNKNOWN_T;
    // The value's bytes: inside the decoded frame, which must outlive this record, or in
    // `storage` when they had to be changed (a string given its NUL).
    const char *data = nullptr;
    size_t size = 0;
    int64_t timestamp = OMB_RT_UNSET;
    std::string storage;
    // The received message holding exactly `data`, when the value may be kept instead of copied,
    // and the buffer that took it over once an input shares it.
    zmq_msg_t *message = nullptr;
    omb_value_buffer *shared = nullptr;

    publication_value() = default;
    ~publication_value() { model_value_buffer_release(shared); }
    publication_value(const publication_value &) = delete;
    publication_value &operator=(const publication_value &) = delete;
};
// Whether a value of this type may have this many bytes: integer 4, double 8, bool 1; strings,
// impulsions and data any.
bool publication_value_size_is_valid(omb_io_value_type_t type, size_t size);
// Decodes the value frame of a received publication of type 1 to 12 (7 to 12: timestamped);
// NULL on success, otherwise the reason for a log line on the value ("is NULL", "is corrupted",
// "has a wrong size for its type"), or "timestamp" for a missing or short timestamp. The frame
// is only read.
const char *publication_decode_value(int type, zframe_t *frame, publication_value &out);
// Delivers groups of (output name, "%d" type, value) frames published by the agent
// `publisher_name` to the mapped inputs of the local agents. `remote_uuid` is the publishing
// remote agent, or NULL for an agent of this process. Model mutex held; it is released around
// input observers. The message is only read; it stays the caller's.
void network_deliver_publication(const char *remote_uuid, const char *publisher_name, zmsg_t *msg);
// A message read on a peer's SUB socket (topic, type, value) / a "HANDLE_PUBLICATION" message
// without its command frame (agent name, output name, type, value). Model mutex held.
void publication_handle_received(zmsg_t *msg);
void publication_handle_inproc(zmsg_t *msg);
// Installs the publication and subscription hooks (at network start).
void publication_install_network_hooks(void);
// Forgets in-process deliveries still waiting (at network start).
void publication_drop_pending_deliveries(void);

// ---- user timers and the wake-up pipe of the network thread (omb_timers.cpp) -----------------
// On the network thread: after the loop is made (network mutex held), and after it is destroyed
// (model and network mutexes held). User timers are handed to the loop through a pipe of their own.
void network_user_timers_attach(zloop_t *loop);
void network_user_timers_detach(void);
// Has the network thread apply a new receive high-water mark to the peers' SUB sockets, which it
// owns; model and network mutexes held. Nothing without a running network.
void network_set_subscribers_hwm(int hwm_value);

// ---- administrative commands (omb_network_commands.cpp) ------------------------------------
// Installs the one dispatcher of whispered titles (at network start): administrative commands,
// "SERVICE"/"CALL" to the services, split titles to split_handle_whisper.
void network_commands_install(void);
// Updates an agent's subscriptions to every remote agent; model mutex held.
void network_update_subscriptions(ombagent_t *agent);

// ---- paths received from peers (omb_remote_paths.cpp) --------------------------------------
// A path a peer sent, confined: the path to use, or "" when it is refused with the reason in
// `why` ("" for a path outside the folders allowed, else what the file is).
struct network_confined_path {
    std::string path;
    std::string why;
};
// `folders` are the folders this process chose for that kind of file, the first one taking
// relative paths; the folder set with omb_remote_paths_set_folder is added, and
// omb_remote_paths_allow_anywhere lifts it all. A path granted is remembered with its folder,
// for network_open_file.
network_confined_path network_confine_remote_path(const std::string &received,
                                                  std::vector<std::string> folders);
// Forgets those settings and the paths granted (when the context is cleared).
void network_reset_remote_paths(void);
// The folder of a path: "." for a bare name, "/" for a file at the root.
std::string network_path_folder(const std::string &path);
// The folder that a current path stands for when a peer sends another: the folder a peer's path
// was confined to, else the path's own folder (chosen by the program). A peer moving a path into
// a sub-folder thus does not move the folders allowed, whatever that sub-folder becomes.
std::string network_allowed_folder_of(const std::string &path);
// Opens a file the library writes (a saved definition or mapping, the log file) with fopen's
// `mode` ("w", "w+" or "a"). A path that a peer chose is opened inside the folder it was confined
// to, following no symbolic link, and only as a regular file; NULL on failure. Logs nothing: the
// log sink calls it.
FILE *network_open_file(const char *path, const char *mode);
