/*  =========================================================================
    ruvidevi.h - the public interface of libruvidevi, the agent-network library

    A process hosts agents. An agent has a definition (what it is, its inputs, outputs,
    attributes and services) and a mapping (which outputs of other agents feed its inputs).
    Once the process joins the network, peers find each other without configuration, exchange
    definitions and mappings, publish the values written on outputs to the mapped inputs of
    other agents, call each other's services and obey administrative commands.

    Two forms of the agent API:
    - ombagent_xxx (agent, ...) acts on an agent the program created with ombagent_new;
    - omb_xxx (...) acts on the process's default agent, created (named "no_name" and
      activated) by the first omb_ call. Unless its comment says otherwise, each omb_xxx
      does exactly what ombagent_xxx does, on the default agent.

    Conventions (they hold for every function below unless its comment says otherwise):
    - No initialisation is needed: the first call creates the library's context.
    - Texts given to the library are copied; nothing the caller passes is kept.
    - A returned char * is a new copy: the caller frees it with free (). Name arrays are freed
      with omb_free_io_list or omb_free_services_list, interface arrays with the
      omb_free_net_ functions.
    - Argument lists and messages passed by their address (omb_service_arg_t **, zmsg_t **)
      are taken by the library, which sets the caller's pointer to NULL.
    - Values, texts and messages handed to callbacks are valid during the call only.
    - Failures are logged (see Logging) and reported as OMB_FAILURE, NULL, false or 0; the
      state stays as it was. A missing required argument (NULL agent, name or callback) is a
      programming error: the library prints the failed condition and aborts the process.
    - An agent destroyed through another copy of its handle does nothing any more: every call
      on it returns its failure or empty value without logging.
    - Names of agents, IOs, services and arguments have at most 1024 characters and none of
      the characters 9 to 13 (tab, line feed, vertical tab, form feed, carriage return).
    - Every function may be called from any thread. Callbacks run without the library's locks
      held and may call the library; those for received data run on the network thread, those
      for local writes on the writer's thread.

    Usable from C (C11 or later) and C++. Link with -lruvidevi (pkg-config ruvidevi, or
    find_package (Ruvidevi) and the target Ruvidevi::ruvidevi).
    =========================================================================
*/
#ifndef RUVIDEVI_H
#define RUVIDEVI_H

#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#if defined(__GNUC__)
#define OMB_EXPORT __attribute__((visibility("default")))
#define OMB_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#else
#define OMB_EXPORT
#define OMB_PRINTF(fmt_index, first_arg)
#endif

#ifdef __cplusplus
extern "C" {
#endif

//  czmq types that appear in this interface; programs that use them include czmq.h.
typedef struct _zhash_t zhash_t;
typedef struct _zactor_t zactor_t;
typedef struct _zsock_t zsock_t;
typedef struct _zmsg_t zmsg_t;

typedef enum {
    OMB_SUCCESS = 0,
    OMB_FAILURE = -1
} omb_result_t;

//  Limits of texts, in characters. Longer names are refused; longer descriptions, paths and
//  states are cut.
#define OMB_MAX_AGENT_NAME_LENGTH 1024
#define OMB_MAX_AGENT_CLASS_LENGTH 1024
#define OMB_MAX_AGENT_PACKAGE_LENGTH 4096
#define OMB_MAX_FAMILY_LENGTH 64
#define OMB_MAX_VERSION_LENGTH 64
#define OMB_MAX_IO_NAME_LENGTH 1024
#define OMB_MAX_SERVICE_NAME_LENGTH 1024
#define OMB_MAX_SERVICE_ARG_NAME_LENGTH 1024
#define OMB_MAX_DETAILED_TYPE_LENGTH 1024
#define OMB_MAX_PATH_LENGTH 4096
#define OMB_MAX_STATE_LENGTH 4096
#define OMB_MAX_DESCRIPTION_LENGTH 16777216
#define OMB_MAX_LOG_LINE_LENGTH 4096
//  Largest frame of a message that another process may send to this one (its whispers and
//  shouts, and each published value): twice the largest definition or mapping document a peer
//  may send (64 MiB). A peer that sends a larger frame is disconnected by the transport, and a
//  whole message over this size is dropped. So a value, a service call or a document of more
//  than this never reaches another process. Besides, what one peer's messages hold while they
//  wait for this process's network thread is bounded (32 MiB of messages over 64 KiB, 16 MiB of
//  smaller ones; one message always passes), and so is what waits to be sent to one peer (64
//  messages in the transport, then 64 MiB): a peer that sends faster, or stops reading, loses
//  what is beyond, with a warning, and the other peers' messages keep flowing.
#define OMB_MAX_PEER_MESSAGE_SIZE (128 * 1024 * 1024)

//  An agent of this process. Its record is the library's: programs hold handles only.
typedef struct ombagent ombagent_t;

/*  -------------------------------------------------------------------------
    Logging

    One log line names the agent, the level, the logging function and the message, and goes
    to each output that is on: the console (stdout below WARNING, stderr from WARNING on), a
    log file, the log stream that log viewers on other machines subscribe to, and syslog.
    Every output is off until switched on.
    ------------------------------------------------------------------------- */

typedef enum {
    OMB_LOG_TRACE = 0,
    OMB_LOG_DEBUG = 1,
    OMB_LOG_INFO = 2,
    OMB_LOG_WARN = 3,
    OMB_LOG_ERROR = 4,
    OMB_LOG_FATAL = 5
} omb_log_level_t;

//  Logs a printf-formatted message (at most 4094 characters) on behalf of the default agent;
//  `function` names the logging place (the macros below pass __func__).
OMB_EXPORT void omb_log(omb_log_level_t level, const char *function, const char *format, ...)
    OMB_PRINTF(3, 4);
//  The same on behalf of `agent`; a destroyed agent logs nothing.
OMB_EXPORT void ombagent_log(omb_log_level_t level, const char *function, ombagent_t *agent,
                             const char *format, ...) OMB_PRINTF(4, 5);

#define omb_trace(...) omb_log(OMB_LOG_TRACE, __func__, __VA_ARGS__)
#define omb_debug(...) omb_log(OMB_LOG_DEBUG, __func__, __VA_ARGS__)
#define omb_info(...) omb_log(OMB_LOG_INFO, __func__, __VA_ARGS__)
#define omb_warn(...) omb_log(OMB_LOG_WARN, __func__, __VA_ARGS__)
#define omb_error(...) omb_log(OMB_LOG_ERROR, __func__, __VA_ARGS__)
#define omb_fatal(...) omb_log(OMB_LOG_FATAL, __func__, __VA_ARGS__)
#define ombagent_trace(agent, ...) ombagent_log(OMB_LOG_TRACE, __func__, agent, __VA_ARGS__)
#define ombagent_debug(agent, ...) ombagent_log(OMB_LOG_DEBUG, __func__, agent, __VA_ARGS__)
#define ombagent_info(agent, ...) ombagent_log(OMB_LOG_INFO, __func__, agent, __VA_ARGS__)
#define ombagent_warn(agent, ...) ombagent_log(OMB_LOG_WARN, __func__, agent, __VA_ARGS__)
#define ombagent_error(agent, ...) ombagent_log(OMB_LOG_ERROR, __func__, agent, __VA_ARGS__)
#define ombagent_fatal(agent, ...) ombagent_log(OMB_LOG_FATAL, __func__, agent, __VA_ARGS__)

//  Switches console output on or off.
OMB_EXPORT void omb_log_set_console(bool verbose);
//  Whether console output is on.
OMB_EXPORT bool omb_log_console(void);
//  Sets the lowest level printed on the console (default OMB_LOG_WARN).
OMB_EXPORT void omb_log_set_console_level(omb_log_level_t level);
//  The lowest level printed on the console.
OMB_EXPORT omb_log_level_t omb_log_console_level(void);
//  Colours the level word on the console, or not.
OMB_EXPORT void omb_log_set_console_color(bool use_color);
//  Whether the console is coloured.
OMB_EXPORT bool omb_log_console_color(void);
//  Sends every line, whatever its level, to syslog (identity "ruvidevi"), or stops.
OMB_EXPORT void omb_log_set_syslog(bool use_syslog);
//  Whether lines go to syslog.
OMB_EXPORT bool omb_log_syslog(void);
//  Publishes every line on the log stream while the network runs, or stops; peers are told.
OMB_EXPORT void omb_log_set_stream(bool stream);
//  Whether lines go to the log stream.
OMB_EXPORT bool omb_log_stream(void);
//  Switches file output on or off and, when `path` is given and not empty, uses that file
//  (a leading "~" is the home folder; the file and its folders are created). A path that is
//  not writable is refused with an ERROR line and the current file stays. With no path the
//  file is "~/Documents/Ruvidevi/logs/<agent name>.log", chosen at the first line written.
OMB_EXPORT void omb_log_set_file(bool use_log_file, const char *path);
//  Whether file output is on.
OMB_EXPORT bool omb_log_file(void);
//  Uses another log file, as omb_log_set_file does, without switching file output on or off.
OMB_EXPORT void omb_log_set_file_path(const char *path);
//  The path of the log file as a new text, or NULL while none is chosen.
OMB_EXPORT char *omb_log_file_path(void);
//  Sets the lowest level written to the file (default OMB_LOG_TRACE: everything).
OMB_EXPORT void omb_log_set_file_level(omb_log_level_t level);
//  Cuts the message of file and stream lines to `size` characters (default 4096).
OMB_EXPORT void omb_log_set_file_max_line_length(size_t size);
//  Includes the bytes of data values in the log lines of writes, or not (default not).
OMB_EXPORT void omb_log_include_data(bool enable);
//  Logs the arguments of every service call sent and received, or not (default not).
OMB_EXPORT void omb_log_include_services(bool enable);
//  Silences the warning about received calls of services this agent does not declare.
OMB_EXPORT void omb_log_no_warning_if_undefined_service(bool enable);

//  The library's version as major * 10000 + minor * 100 + patch.
OMB_EXPORT int omb_version(void);
//  The number of the peer protocol this library speaks.
OMB_EXPORT int omb_protocol(void);

/*  -------------------------------------------------------------------------
    Types of IOs, values, events and callbacks
    ------------------------------------------------------------------------- */

//  Kind of an IO.
typedef enum {
    OMB_INPUT_T = 1,
    OMB_OUTPUT_T = 2,
    OMB_ATTRIBUTE_T = 3
} omb_io_type_t;

//  Value type of an IO or a service argument. How each is held: integer a 32-bit int, double
//  an IEEE double, string a NUL-terminated text (size: length + 1), bool one byte 0 or 1,
//  impulsion nothing (an event without value), data any bytes.
//  7 to 12 exist on the wire only: the types of publications that carry a timestamp (the
//  type above + 6), which programs reading publications themselves meet; no IO or argument
//  has them.
typedef enum {
    OMB_UNKNOWN_T = 0,
    OMB_INTEGER_T = 1,
    OMB_DOUBLE_T = 2,
    OMB_STRING_T = 3,
    OMB_BOOL_T = 4,
    OMB_IMPULSION_T = 5,
    OMB_DATA_T = 6,
    OMB_TIMESTAMPED_INTEGER_T = 7,
    OMB_TIMESTAMPED_DOUBLE_T = 8,
    OMB_TIMESTAMPED_STRING_T = 9,
    OMB_TIMESTAMPED_BOOL_T = 10,
    OMB_TIMESTAMPED_IMPULSION_T = 11,
    OMB_TIMESTAMPED_DATA_T = 12
} omb_io_value_type_t;

//  Events about peers and agents, delivered to agent-event observers with the uuid and name
//  of the peer or agent concerned and the event data below.
typedef enum {
    OMB_PEER_ENTERED = 1,             //  a peer joined; data: its headers (zhash_t *)
    OMB_PEER_EXITED = 2,              //  a peer left; no data
    OMB_AGENT_ENTERED = 3,            //  an agent became known; data: its definition JSON
    OMB_AGENT_UPDATED_DEFINITION = 4, //  data: the new definition JSON
    OMB_AGENT_KNOWS_US = 5,           //  the agent knows the observing agent; no data
    OMB_AGENT_EXITED = 6,             //  the agent left or was deactivated; no data
    OMB_AGENT_UPDATED_MAPPING = 7,    //  data: the new mapping JSON, NULL when it became empty
    OMB_AGENT_WON_ELECTION = 8,       //  the observing agent leads; data: the election name
    OMB_AGENT_LOST_ELECTION = 9,      //  another agent leads; data: the election name
    OMB_AGENT_UPDATED_STATE = 10      //  data: the new state text
} omb_agent_event_t;

//  Argument of a service: a list of them is its first record, the others following `next`.
typedef struct _omb_service_arg_t omb_service_arg_t;

//  Activation observer: called with true after activation, false after deactivation.
typedef void (ombagent_fn)(ombagent_t *agent, bool is_activated, void *my_data);
//  Agent-event observer, on the network thread for events about other processes.
typedef void (ombagent_agent_events_fn)(ombagent_t *agent, omb_agent_event_t event,
                                        const char *uuid, const char *name,
                                        const void *event_data, void *my_data);
//  Mute observer: called on every mute and unmute of the agent.
typedef void (ombagent_mute_fn)(ombagent_t *agent, bool is_muted, void *my_data);
//  IO observer, called after each successful write of the IO. `value` holds the new value
//  as described for omb_io_value_type_t (NULL for an impulsion), `value_size` its size.
typedef void (ombagent_io_fn)(ombagent_t *agent, omb_io_type_t type, const char *name,
                              omb_io_value_type_t value_type, void *value, size_t value_size,
                              void *my_data);
//  Service callback: called for each call of the service with the caller's name and uuid,
//  the arguments (one per declared argument, each of its declared type, owned by the
//  library), their count and the caller's token: as the caller gave it for a call from this
//  process (NULL when it gave none); for a call from another process an empty text when the
//  caller gave none (never NULL).
typedef void (ombagent_service_fn)(ombagent_t *agent, const char *sender_agent_name,
                                   const char *sender_agent_uuid, const char *service_name,
                                   omb_service_arg_t *first_argument, size_t args_nb,
                                   const char *token, void *my_data);
//  The default agent's forms of the callbacks: the same without the agent argument.
typedef void (omb_agent_events_fn)(omb_agent_event_t event, const char *uuid, const char *name,
                                   const void *event_data, void *my_data);
typedef void (omb_mute_fn)(bool is_muted, void *my_data);
typedef void (omb_io_fn)(omb_io_type_t type, const char *name, omb_io_value_type_t value_type,
                         void *value, size_t value_size, void *my_data);
typedef void (omb_service_fn)(const char *sender_agent_name, const char *sender_agent_uuid,
                              const char *service_name, omb_service_arg_t *first_argument,
                              size_t args_nb, const char *token, void *my_data);

//  Argument record, read by service callbacks and by callers of the declaration queries.
struct _omb_service_arg_t {
    char *name;                   //  declared name; NULL in lists built by the caller
    char *description;            //  declared arguments only, or NULL
    omb_io_value_type_t type;     //  integer, double, string, bool or data
    union {                       //  the member of `type`; unset in declarations
        bool as_bool;
        int as_int;
        double as_double;
        char *as_string;          //  owned text, or NULL
        void *as_data;            //  owned bytes, or NULL
    };
    size_t size;                  //  4, 8, text length + 1, 1, byte count (0 for NULL)
    struct _omb_service_arg_t *next;
};

/*  -------------------------------------------------------------------------
    Context and agents
    ------------------------------------------------------------------------- */

//  Stops the network and the monitor, destroys every agent (the default one too) and frees
//  everything the library holds, settings included. The next call starts afresh.
OMB_EXPORT void omb_clear_context(void);

//  Creates an agent named `name` (refused names give "no_name") with an empty definition and
//  mapping, and activates it when `activate` is true. The agent is the program's: it is
//  freed by ombagent_destroy or omb_clear_context.
OMB_EXPORT ombagent_t *ombagent_new(const char *name, bool activate);
//  Deactivates the agent when activated, frees it and sets *agent to NULL. Other copies of
//  the handle then refer to a destroyed agent. Never pass the default agent.
OMB_EXPORT void ombagent_destroy(ombagent_t **agent);
//  Makes the agent known to the other agents of the process and, while the network runs, to
//  the peers (its definition and mapping go out within a second). OMB_FAILURE for a destroyed
//  agent; activating an active agent only logs a warning.
OMB_EXPORT omb_result_t ombagent_activate(ombagent_t *agent);
//  Withdraws the agent: peers and local agents are told it exited. OMB_FAILURE for a
//  destroyed agent; deactivating an inactive agent only logs a warning.
OMB_EXPORT omb_result_t ombagent_deactivate(ombagent_t *agent);
//  Whether the agent is activated.
OMB_EXPORT bool ombagent_is_activated(ombagent_t *agent);
//  Adds an activation observer (several may be added; each runs once per change).
OMB_EXPORT void ombagent_observe(ombagent_t *agent, ombagent_fn cb, void *my_data);
//  Adds an agent-event observer. At activation it first hears OMB_AGENT_ENTERED (and, for
//  local agents, OMB_AGENT_KNOWS_US) about every agent already known.
OMB_EXPORT void ombagent_observe_agent_events(ombagent_t *agent, ombagent_agent_events_fn cb,
                                              void *my_data);

//  Renames the agent (its definition's name, and its class while the class follows the
//  name). OMB_FAILURE for an empty or invalid name.
OMB_EXPORT omb_result_t ombagent_set_name(ombagent_t *agent, const char *name);
//  The agent's name as a new text.
OMB_EXPORT char *ombagent_name(ombagent_t *agent);
//  The agent's uuid (32 hexadecimal digits, fixed at creation) as a new text.
OMB_EXPORT char *ombagent_uuid(ombagent_t *agent);
//  Sets the agent's free-text state (cut to 4096 characters), announced to peers and local
//  agents (OMB_AGENT_UPDATED_STATE).
OMB_EXPORT omb_result_t ombagent_set_state(ombagent_t *agent, const char *state);
//  The agent's state as a new text, or NULL while unset.
OMB_EXPORT char *ombagent_state(ombagent_t *agent);
//  Mutes the whole agent: its outputs still change and call their observers but are not
//  published. Peers are told; mute observers are called.
OMB_EXPORT void ombagent_mute(ombagent_t *agent);
//  Ends the agent's mute; peers are told; mute observers are called.
OMB_EXPORT void ombagent_unmute(ombagent_t *agent);
//  Whether the whole agent is muted.
OMB_EXPORT bool ombagent_is_muted(ombagent_t *agent);
//  Adds a mute observer.
OMB_EXPORT void ombagent_observe_mute(ombagent_t *agent, ombagent_mute_fn cb, void *my_data);

//  The timestamp (microseconds) of the publication or service call being handled for this
//  agent: valid inside its IO observers and service callbacks; INT64_MIN when there is none.
OMB_EXPORT int64_t ombagent_rt_get_current_timestamp(ombagent_t *agent);
//  Makes the agent's publications and service calls carry a timestamp (the process time set
//  with omb_rt_set_time), or not.
OMB_EXPORT void ombagent_rt_set_timestamps(ombagent_t *agent, bool enable);
//  Whether the agent's publications carry timestamps.
OMB_EXPORT bool ombagent_rt_timestamps(ombagent_t *agent);
//  In synchronous mode an output write publishes nothing by itself: every output of the agent
//  is published each time the process time is set (omb_rt_set_time).
OMB_EXPORT void ombagent_rt_set_synchronous_mode(ombagent_t *agent, bool enable);
//  Whether the agent is in synchronous mode.
OMB_EXPORT bool ombagent_rt_synchronous_mode(ombagent_t *agent);
//  Sets the process time in microseconds: every activated agent gets timestamps on, and
//  those in synchronous mode publish all their outputs.
OMB_EXPORT void omb_rt_set_time(int64_t microseconds);
//  The process time, INT64_MIN until set.
OMB_EXPORT int64_t omb_rt_time(void);

//  The default agent's forms.
OMB_EXPORT omb_result_t omb_agent_set_name(const char *name);
OMB_EXPORT char *omb_agent_name(void);
OMB_EXPORT char *omb_agent_uuid(void);
OMB_EXPORT omb_result_t omb_agent_set_state(const char *state);
OMB_EXPORT char *omb_agent_state(void);
OMB_EXPORT void omb_agent_mute(void);
OMB_EXPORT void omb_agent_unmute(void);
OMB_EXPORT bool omb_agent_is_muted(void);
//  The callback gets the arguments of ombagent_mute_fn without the agent.
OMB_EXPORT void omb_observe_mute(omb_mute_fn cb, void *my_data);
//  The callback gets the arguments of ombagent_agent_events_fn without the agent.
OMB_EXPORT void omb_observe_agent_events(omb_agent_events_fn cb, void *my_data);
OMB_EXPORT int64_t omb_rt_get_current_timestamp(void);
OMB_EXPORT void omb_rt_set_timestamps(bool enable);
OMB_EXPORT bool omb_rt_timestamps(void);
OMB_EXPORT void omb_rt_set_synchronous_mode(bool enable);
OMB_EXPORT bool omb_rt_synchronous_mode(void);

/*  -------------------------------------------------------------------------
    Definitions

    What an agent is and offers. Every change is sent to the peers within a second
    (OMB_AGENT_UPDATED_DEFINITION).
    ------------------------------------------------------------------------- */

//  Replaces the definition with one read from JSON text (current or legacy form); the agent
//  takes the definition's name. OMB_FAILURE, definition unchanged, when the text does not parse.
OMB_EXPORT omb_result_t ombagent_definition_load_str(ombagent_t *agent, const char *json_str);
//  The same from a JSON file.
OMB_EXPORT omb_result_t ombagent_definition_load_file(ombagent_t *agent, const char *file_path);
//  Replaces the definition with an empty one that keeps only the agent's name.
OMB_EXPORT void ombagent_clear_definition(ombagent_t *agent);
//  The definition as JSON (current form), a new text.
OMB_EXPORT char *ombagent_definition_json(ombagent_t *agent);
//  The package of the agent's class, a new text or NULL while unset.
OMB_EXPORT char *ombagent_definition_package(ombagent_t *agent);
//  The agent's class, a new text or NULL while unset. The class follows the agent's name
//  until set explicitly.
OMB_EXPORT char *ombagent_definition_class(ombagent_t *agent);
//  The agent's family identifier, a new text or NULL while unset.
OMB_EXPORT char *ombagent_family(ombagent_t *agent);
//  The definition's description, a new text or NULL while unset.
OMB_EXPORT char *ombagent_definition_description(ombagent_t *agent);
//  The definition's version, a new text or NULL while unset.
OMB_EXPORT char *ombagent_definition_version(ombagent_t *agent);
//  Sets the package (at most 4096 characters). Refused (logged) while the agent is active on
//  a running network.
OMB_EXPORT void ombagent_definition_set_package(ombagent_t *agent, const char *package);
//  Sets the class (at most 1024 characters), which then no longer follows the name. Refused
//  (logged) while the agent is active on a running network.
OMB_EXPORT void ombagent_definition_set_class(ombagent_t *agent, const char *my_class);
//  Sets the family identifier (at most 64 characters) by which peers recognise the agent's kind.
OMB_EXPORT void ombagent_set_family(ombagent_t *agent, const char *family);
//  Sets the description (cut to 16,777,216 characters).
OMB_EXPORT void ombagent_definition_set_description(ombagent_t *agent, const char *description);
//  Sets the version text (at most 64 characters).
OMB_EXPORT void ombagent_definition_set_version(ombagent_t *agent, const char *version);
//  Create an input, output or attribute `name` of `value_type` (0 to 6) with the initial value
//  `value` of `size` bytes (NULL and 0 for none), converted as a write would. OMB_FAILURE for
//  an invalid name or type, or a name already used by an IO of that kind.
OMB_EXPORT omb_result_t ombagent_input_create(ombagent_t *agent, const char *name,
                                              omb_io_value_type_t value_type, void *value,
                                              size_t size);
OMB_EXPORT omb_result_t ombagent_output_create(ombagent_t *agent, const char *name,
                                               omb_io_value_type_t value_type, void *value,
                                               size_t size);
OMB_EXPORT omb_result_t ombagent_attribute_create(ombagent_t *agent, const char *name,
                                                  omb_io_value_type_t value_type, void *value,
                                                  size_t size);
//  Remove an IO with its value, constraint and observers; OMB_FAILURE when there is none.
//  Mapping elements that name it stay.
OMB_EXPORT omb_result_t ombagent_input_remove(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_output_remove(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_attribute_remove(ombagent_t *agent, const char *name);
//  Sets the file that ombagent_definition_save writes (no "~" expansion).
OMB_EXPORT void ombagent_definition_set_path(ombagent_t *agent, const char *path);
//  Writes the definition JSON to the file set by ombagent_definition_set_path, replacing it;
//  failures (no path, file not writable) are logged.
OMB_EXPORT void ombagent_definition_save(ombagent_t *agent);

//  The default agent's forms.
OMB_EXPORT omb_result_t omb_definition_load_str(const char *json_str);
OMB_EXPORT omb_result_t omb_definition_load_file(const char *file_path);
//  Also drops every observer and service callback registered through the omb_ functions.
OMB_EXPORT void omb_clear_definition(void);
OMB_EXPORT char *omb_definition_json(void);
OMB_EXPORT char *omb_definition_package(void);
OMB_EXPORT char *omb_definition_class(void);
OMB_EXPORT char *omb_agent_family(void);
OMB_EXPORT char *omb_definition_description(void);
OMB_EXPORT char *omb_definition_version(void);
OMB_EXPORT void omb_definition_set_package(const char *package);
OMB_EXPORT void omb_definition_set_class(const char *my_class);
OMB_EXPORT void omb_agent_set_family(const char *family);
OMB_EXPORT void omb_definition_set_description(const char *description);
OMB_EXPORT void omb_definition_set_version(const char *version);
OMB_EXPORT omb_result_t omb_input_create(const char *name, omb_io_value_type_t value_type,
                                         void *value, size_t size);
OMB_EXPORT omb_result_t omb_output_create(const char *name, omb_io_value_type_t value_type,
                                          void *value, size_t size);
OMB_EXPORT omb_result_t omb_attribute_create(const char *name, omb_io_value_type_t value_type,
                                             void *value, size_t size);
//  The removals also drop the observers registered through omb_observe_ for that IO.
OMB_EXPORT omb_result_t omb_input_remove(const char *name);
OMB_EXPORT omb_result_t omb_output_remove(const char *name);
OMB_EXPORT omb_result_t omb_attribute_remove(const char *name);
OMB_EXPORT void omb_definition_set_path(const char *path);
OMB_EXPORT void omb_definition_save(void);

/*  -------------------------------------------------------------------------
    IO values

    A write converts the value into the IO's value type (numbers, texts, bools and data
    convert into each other; a conversion that makes no sense is refused), checks the
    constraint when constraints are enforced, stores the value, publishes it for an output,
    then calls the IO's observers. A refused write returns OMB_FAILURE, logs why and changes
    nothing. Readers convert the stored value into the type asked for, logging a warning for
    an implicit conversion.
    ------------------------------------------------------------------------- */

//  Write a bool (stored as 0 or 1 in a bool IO).
OMB_EXPORT omb_result_t ombagent_input_set_bool(ombagent_t *agent, const char *name, bool value);
OMB_EXPORT omb_result_t ombagent_output_set_bool(ombagent_t *agent, const char *name, bool value);
OMB_EXPORT omb_result_t ombagent_attribute_set_bool(ombagent_t *agent, const char *name,
                                                    bool value);
//  Write an integer.
OMB_EXPORT omb_result_t ombagent_input_set_int(ombagent_t *agent, const char *name, int value);
OMB_EXPORT omb_result_t ombagent_output_set_int(ombagent_t *agent, const char *name, int value);
OMB_EXPORT omb_result_t ombagent_attribute_set_int(ombagent_t *agent, const char *name, int value);
//  Write a double.
OMB_EXPORT omb_result_t ombagent_input_set_double(ombagent_t *agent, const char *name,
                                                  double value);
OMB_EXPORT omb_result_t ombagent_output_set_double(ombagent_t *agent, const char *name,
                                                   double value);
OMB_EXPORT omb_result_t ombagent_attribute_set_double(ombagent_t *agent, const char *name,
                                                      double value);
//  Write a text (NULL writes no text).
OMB_EXPORT omb_result_t ombagent_input_set_string(ombagent_t *agent, const char *name,
                                                  const char *value);
OMB_EXPORT omb_result_t ombagent_output_set_string(ombagent_t *agent, const char *name,
                                                   const char *value);
OMB_EXPORT omb_result_t ombagent_attribute_set_string(ombagent_t *agent, const char *name,
                                                      const char *value);
//  Write an impulsion: an event without value (attributes have none).
OMB_EXPORT omb_result_t ombagent_input_set_impulsion(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_output_set_impulsion(ombagent_t *agent, const char *name);
//  Write `size` bytes of data (copied).
OMB_EXPORT omb_result_t ombagent_input_set_data(ombagent_t *agent, const char *name, void *data,
                                                size_t size);
OMB_EXPORT omb_result_t ombagent_output_set_data(ombagent_t *agent, const char *name, void *data,
                                                 size_t size);
OMB_EXPORT omb_result_t ombagent_attribute_set_data(ombagent_t *agent, const char *name,
                                                    void *data, size_t size);
//  Writes a multipart message, encoded into one data value with czmq's message encoding.
//  The message stays the caller's.
OMB_EXPORT omb_result_t ombagent_output_set_zmsg(ombagent_t *agent, const char *name,
                                                 zmsg_t *msg);

//  Read as a bool; false when the IO is missing.
OMB_EXPORT bool ombagent_input_bool(ombagent_t *agent, const char *name);
OMB_EXPORT bool ombagent_output_bool(ombagent_t *agent, const char *name);
OMB_EXPORT bool ombagent_attribute_bool(ombagent_t *agent, const char *name);
//  Read as an integer; 0 when the IO is missing.
OMB_EXPORT int ombagent_input_int(ombagent_t *agent, const char *name);
OMB_EXPORT int ombagent_output_int(ombagent_t *agent, const char *name);
OMB_EXPORT int ombagent_attribute_int(ombagent_t *agent, const char *name);
//  Read as a double; 0 when the IO is missing.
OMB_EXPORT double ombagent_input_double(ombagent_t *agent, const char *name);
OMB_EXPORT double ombagent_output_double(ombagent_t *agent, const char *name);
OMB_EXPORT double ombagent_attribute_double(ombagent_t *agent, const char *name);
//  Read as a new text; NULL when the IO is missing or holds no text.
OMB_EXPORT char *ombagent_input_string(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_output_string(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_attribute_string(ombagent_t *agent, const char *name);
//  Read the value's bytes: *data gets a new buffer (the caller frees it) and *size its size,
//  NULL and 0 for no value. OMB_FAILURE, with NULL and 0, when the IO is missing.
OMB_EXPORT omb_result_t ombagent_input_data(ombagent_t *agent, const char *name, void **data,
                                            size_t *size);
OMB_EXPORT omb_result_t ombagent_output_data(ombagent_t *agent, const char *name, void **data,
                                             size_t *size);
OMB_EXPORT omb_result_t ombagent_attribute_data(ombagent_t *agent, const char *name, void **data,
                                                size_t *size);
//  As the _data readers, but *data and *size are left untouched when the IO is missing.
OMB_EXPORT omb_result_t ombagent_input_buffer(ombagent_t *agent, const char *name, void **data,
                                              size_t *size);
OMB_EXPORT omb_result_t ombagent_output_buffer(ombagent_t *agent, const char *name, void **data,
                                               size_t *size);
OMB_EXPORT omb_result_t ombagent_attribute_buffer(ombagent_t *agent, const char *name,
                                                  void **data, size_t *size);
//  Reads an input's data as a multipart message (czmq's encoding): *msg gets a new message
//  that the caller destroys, NULL when the bytes do not decode.
OMB_EXPORT omb_result_t ombagent_input_zmsg(ombagent_t *agent, const char *name, zmsg_t **msg);

//  The value type of an IO; OMB_UNKNOWN_T (logged) when it is missing.
OMB_EXPORT omb_io_value_type_t ombagent_input_type(ombagent_t *agent, const char *name);
OMB_EXPORT omb_io_value_type_t ombagent_output_type(ombagent_t *agent, const char *name);
OMB_EXPORT omb_io_value_type_t ombagent_attribute_type(ombagent_t *agent, const char *name);
//  The number of inputs, outputs or attributes.
OMB_EXPORT size_t ombagent_input_count(ombagent_t *agent);
OMB_EXPORT size_t ombagent_output_count(ombagent_t *agent);
OMB_EXPORT size_t ombagent_attribute_count(ombagent_t *agent);
//  The names of the inputs, outputs or attributes in order of creation, as a new array of
//  *nb_of_elements new texts (NULL when there are none); free it with omb_free_io_list.
OMB_EXPORT char **ombagent_input_list(ombagent_t *agent, size_t *nb_of_elements);
OMB_EXPORT char **ombagent_output_list(ombagent_t *agent, size_t *nb_of_elements);
OMB_EXPORT char **ombagent_attribute_list(ombagent_t *agent, size_t *nb_of_elements);
//  Frees a name array and its texts.
OMB_EXPORT void omb_free_io_list(char **list, size_t nb_of_elements);
//  Whether the agent has that IO.
OMB_EXPORT bool ombagent_input_exists(ombagent_t *agent, const char *name);
OMB_EXPORT bool ombagent_output_exists(ombagent_t *agent, const char *name);
OMB_EXPORT bool ombagent_attribute_exists(ombagent_t *agent, const char *name);
//  Reset an IO's value (0, false, no text, no data) without calling observers or
//  publishing; nothing for a missing IO.
OMB_EXPORT void ombagent_clear_input(ombagent_t *agent, const char *name);
OMB_EXPORT void ombagent_clear_output(ombagent_t *agent, const char *name);
OMB_EXPORT void ombagent_clear_attribute(ombagent_t *agent, const char *name);

/*  -------------------------------------------------------------------------
    Constraints, descriptions, detailed types, observers and output mute
    ------------------------------------------------------------------------- */

//  Turns the checking of constraints on writes on or off (off for a new agent). Constraints
//  are kept and sent to peers either way.
OMB_EXPORT void ombagent_constraints_enforce(ombagent_t *agent, bool enforce);
//  Give an IO a constraint, replacing any previous one: "min N", "max N" or "[A, B]" on
//  integer and double IOs, "~ REGEX" on string IOs (bounds inclusive, expression searched,
//  not anchored). OMB_FAILURE, logged, for a missing IO or a text that does not fit the IO;
//  the IO is then left without constraint.
OMB_EXPORT omb_result_t ombagent_input_add_constraint(ombagent_t *agent, const char *name,
                                                      const char *constraint);
OMB_EXPORT omb_result_t ombagent_output_add_constraint(ombagent_t *agent, const char *name,
                                                       const char *constraint);
OMB_EXPORT omb_result_t ombagent_attribute_add_constraint(ombagent_t *agent, const char *name,
                                                          const char *constraint);
//  Set an IO's description (cut to 16,777,216 characters); OMB_FAILURE for a missing IO.
OMB_EXPORT omb_result_t ombagent_input_set_description(ombagent_t *agent, const char *name,
                                                       const char *description);
OMB_EXPORT omb_result_t ombagent_output_set_description(ombagent_t *agent, const char *name,
                                                        const char *description);
OMB_EXPORT omb_result_t ombagent_attribute_set_description(ombagent_t *agent, const char *name,
                                                           const char *description);
//  An IO's description as a new text, NULL when unset or the IO is missing.
OMB_EXPORT char *ombagent_input_description(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_output_description(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_attribute_description(ombagent_t *agent, const char *name);
//  Set an IO's detailed type: a type name (a valid name of at most 1024 characters, such as
//  "PROTOBUF::gps") and its specification text. OMB_FAILURE for a missing IO or a bad name.
OMB_EXPORT omb_result_t ombagent_input_set_detailed_type(ombagent_t *agent, const char *name,
                                                         const char *type_name,
                                                         const char *specification);
OMB_EXPORT omb_result_t ombagent_output_set_detailed_type(ombagent_t *agent, const char *name,
                                                          const char *type_name,
                                                          const char *specification);
OMB_EXPORT omb_result_t ombagent_attribute_set_detailed_type(ombagent_t *agent, const char *name,
                                                             const char *type_name,
                                                             const char *specification);
//  Add an observer to an IO, called after each successful write in registration order (a
//  callback added twice runs twice). Observers live until the IO is removed or the
//  definition cleared or replaced. A missing IO is logged.
OMB_EXPORT void ombagent_observe_input(ombagent_t *agent, const char *name, ombagent_io_fn cb,
                                       void *my_data);
OMB_EXPORT void ombagent_observe_output(ombagent_t *agent, const char *name, ombagent_io_fn cb,
                                        void *my_data);
OMB_EXPORT void ombagent_observe_attribute(ombagent_t *agent, const char *name, ombagent_io_fn cb,
                                           void *my_data);
//  Mutes one output: it still changes value and calls its observers but is not published.
//  Peers are told. A missing output is logged.
OMB_EXPORT void ombagent_output_mute(ombagent_t *agent, const char *name);
//  Ends the mute of one output; peers are told.
OMB_EXPORT void ombagent_output_unmute(ombagent_t *agent, const char *name);
//  Whether the output is muted (false when it is missing).
OMB_EXPORT bool ombagent_output_is_muted(ombagent_t *agent, const char *name);

/*  -------------------------------------------------------------------------
    The default agent's IOs: each omb_ function does what the ombagent_ function of the same
    name does, on the default agent.
    ------------------------------------------------------------------------- */
OMB_EXPORT bool omb_input_bool(const char *name);
OMB_EXPORT int omb_input_int(const char *name);
OMB_EXPORT double omb_input_double(const char *name);
OMB_EXPORT char *omb_input_string(const char *name);
OMB_EXPORT omb_result_t omb_input_data(const char *name, void **data, size_t *size);
OMB_EXPORT bool omb_output_bool(const char *name);
OMB_EXPORT int omb_output_int(const char *name);
OMB_EXPORT double omb_output_double(const char *name);
OMB_EXPORT char *omb_output_string(const char *name);
OMB_EXPORT omb_result_t omb_output_data(const char *name, void **data, size_t *size);
OMB_EXPORT bool omb_attribute_bool(const char *name);
OMB_EXPORT int omb_attribute_int(const char *name);
OMB_EXPORT double omb_attribute_double(const char *name);
OMB_EXPORT char *omb_attribute_string(const char *name);
OMB_EXPORT omb_result_t omb_attribute_data(const char *name, void **data, size_t *size);
OMB_EXPORT omb_result_t omb_input_set_bool(const char *name, bool value);
OMB_EXPORT omb_result_t omb_input_set_int(const char *name, int value);
OMB_EXPORT omb_result_t omb_input_set_double(const char *name, double value);
OMB_EXPORT omb_result_t omb_input_set_string(const char *name, const char *value);
OMB_EXPORT omb_result_t omb_input_set_data(const char *name, void *data, size_t size);
OMB_EXPORT omb_result_t omb_input_set_impulsion(const char *name);
OMB_EXPORT omb_result_t omb_output_set_bool(const char *name, bool value);
OMB_EXPORT omb_result_t omb_output_set_int(const char *name, int value);
OMB_EXPORT omb_result_t omb_output_set_double(const char *name, double value);
OMB_EXPORT omb_result_t omb_output_set_string(const char *name, const char *value);
OMB_EXPORT omb_result_t omb_output_set_data(const char *name, void *data, size_t size);
OMB_EXPORT omb_result_t omb_output_set_impulsion(const char *name);
OMB_EXPORT omb_result_t omb_output_set_zmsg(const char *name, zmsg_t *msg);
OMB_EXPORT omb_result_t omb_attribute_set_bool(const char *name, bool value);
OMB_EXPORT omb_result_t omb_attribute_set_int(const char *name, int value);
OMB_EXPORT omb_result_t omb_attribute_set_double(const char *name, double value);
OMB_EXPORT omb_result_t omb_attribute_set_string(const char *name, const char *value);
OMB_EXPORT omb_result_t omb_attribute_set_data(const char *name, void *data, size_t size);
OMB_EXPORT omb_result_t omb_input_zmsg(const char *name, zmsg_t **msg);
OMB_EXPORT omb_io_value_type_t omb_input_type(const char *name);
OMB_EXPORT omb_io_value_type_t omb_output_type(const char *name);
OMB_EXPORT omb_io_value_type_t omb_attribute_type(const char *name);
OMB_EXPORT size_t omb_input_count(void);
OMB_EXPORT size_t omb_output_count(void);
OMB_EXPORT size_t omb_attribute_count(void);
OMB_EXPORT char **omb_input_list(size_t *nb_of_elements);
OMB_EXPORT char **omb_output_list(size_t *nb_of_elements);
OMB_EXPORT char **omb_attribute_list(size_t *nb_of_elements);
OMB_EXPORT bool omb_input_exists(const char *name);
OMB_EXPORT bool omb_output_exists(const char *name);
OMB_EXPORT bool omb_attribute_exists(const char *name);
OMB_EXPORT void omb_clear_input(const char *name);
OMB_EXPORT void omb_clear_output(const char *name);
OMB_EXPORT void omb_clear_attribute(const char *name);
OMB_EXPORT void omb_constraints_enforce(bool enforce);
OMB_EXPORT omb_result_t omb_input_add_constraint(const char *name, const char *constraint);
OMB_EXPORT omb_result_t omb_output_add_constraint(const char *name, const char *constraint);
OMB_EXPORT omb_result_t omb_attribute_add_constraint(const char *name, const char *constraint);
OMB_EXPORT omb_result_t omb_input_set_description(const char *name, const char *description);
OMB_EXPORT omb_result_t omb_output_set_description(const char *name, const char *description);
OMB_EXPORT omb_result_t omb_attribute_set_description(const char *name, const char *description);
OMB_EXPORT char *omb_input_description(const char *name);
OMB_EXPORT char *omb_output_description(const char *name);
OMB_EXPORT char *omb_attribute_description(const char *name);
OMB_EXPORT omb_result_t omb_input_set_detailed_type(const char *name, const char *type_name,
                                                    const char *specification);
OMB_EXPORT omb_result_t omb_output_set_detailed_type(const char *name, const char *type_name,
                                                     const char *specification);
OMB_EXPORT omb_result_t omb_attribute_set_detailed_type(const char *name, const char *type_name,
                                                        const char *specification);
OMB_EXPORT void omb_output_mute(const char *name);
OMB_EXPORT void omb_output_unmute(const char *name);
OMB_EXPORT bool omb_output_is_muted(const char *name);
//  The observers get the arguments of ombagent_io_fn without the agent; they are dropped
//  with the IO (omb_input_remove ...) or the definition (omb_clear_definition).
OMB_EXPORT void omb_observe_input(const char *name, omb_io_fn cb, void *my_data);
OMB_EXPORT void omb_observe_output(const char *name, omb_io_fn cb, void *my_data);
OMB_EXPORT void omb_observe_attribute(const char *name, omb_io_fn cb, void *my_data);

/*  -------------------------------------------------------------------------
    Mappings

    A mapping element says that one of the agent's inputs takes the values of an output of
    another agent (by name). Elements are identified by a 64-bit id, the same in every process:
    the djb2 hash of "input.agent.output". Every change is sent to the peers within a second
    and the agent subscribes to the outputs it maps.
    ------------------------------------------------------------------------- */

//  Replaces the mapping with one read from JSON text; a mapping equal to the current one
//  changes nothing. OMB_FAILURE, mapping unchanged, when the text does not parse.
OMB_EXPORT omb_result_t ombagent_mapping_load_str(ombagent_t *agent, const char *json_str);
//  The same from a JSON file, which also becomes the mapping's save path.
OMB_EXPORT omb_result_t ombagent_mapping_load_file(ombagent_t *agent, const char *file_path);
//  The mapping as JSON, a new text.
OMB_EXPORT char *ombagent_mapping_json(ombagent_t *agent);
//  The number of mapping elements.
OMB_EXPORT size_t ombagent_mapping_count(ombagent_t *agent);
//  Removes every mapping and split element.
OMB_EXPORT void ombagent_clear_mappings(ombagent_t *agent);
//  Removes the mapping elements on outputs of the agent named `agent_name`.
OMB_EXPORT void ombagent_clear_mappings_with_agent(ombagent_t *agent, const char *agent_name);
//  Removes the mapping elements that feed the input `input_name`.
OMB_EXPORT void ombagent_clear_mappings_for_input(ombagent_t *agent, const char *input_name);
//  Maps our input to `with_output` of the agent `to_agent`. Returns the element's id, also
//  when it already existed (then nothing changes); 0 for refused names.
OMB_EXPORT uint64_t ombagent_mapping_add(ombagent_t *agent, const char *from_our_input,
                                         const char *to_agent, const char *with_output);
//  Removes the mapping element with that id; OMB_FAILURE when there is none.
OMB_EXPORT omb_result_t ombagent_mapping_remove_with_id(ombagent_t *agent, uint64_t id);
//  Removes the mapping element with those names; OMB_FAILURE when there is none.
OMB_EXPORT omb_result_t ombagent_mapping_remove_with_name(ombagent_t *agent,
                                                          const char *from_our_input,
                                                          const char *to_agent,
                                                          const char *with_output);
//  When on, the agent asks each agent it becomes mapped to for its current output values.
OMB_EXPORT void ombagent_mapping_set_outputs_request(ombagent_t *agent, bool notify);
//  Whether the agent asks mapped agents for their current outputs.
OMB_EXPORT bool ombagent_mapping_outputs_request(ombagent_t *agent);
//  Sets the file that ombagent_mapping_save writes (no "~" expansion).
OMB_EXPORT void ombagent_mapping_set_path(ombagent_t *agent, const char *path);
//  Writes the mapping JSON to the file set by ombagent_mapping_set_path, replacing it;
//  failures are logged.
OMB_EXPORT void ombagent_mapping_save(ombagent_t *agent);

//  The default agent's forms.
OMB_EXPORT omb_result_t omb_mapping_load_str(const char *json_str);
OMB_EXPORT omb_result_t omb_mapping_load_file(const char *file_path);
OMB_EXPORT char *omb_mapping_json(void);
OMB_EXPORT size_t omb_mapping_count(void);
OMB_EXPORT void omb_clear_mappings(void);
OMB_EXPORT void omb_clear_mappings_with_agent(const char *agent_name);
OMB_EXPORT void omb_clear_mappings_for_input(const char *input_name);
OMB_EXPORT uint64_t omb_mapping_add(const char *from_our_input, const char *to_agent,
                                    const char *with_output);
OMB_EXPORT omb_result_t omb_mapping_remove_with_id(uint64_t id);
OMB_EXPORT omb_result_t omb_mapping_remove_with_name(const char *from_our_input,
                                                     const char *to_agent,
                                                     const char *with_output);
OMB_EXPORT void omb_mapping_set_outputs_request(bool notify);
OMB_EXPORT bool omb_mapping_outputs_request(void);
OMB_EXPORT void omb_mapping_set_path(const char *path);
OMB_EXPORT void omb_mapping_save(void);

/*  -------------------------------------------------------------------------
    Splits

    A split element makes one of the agent's inputs a worker for an output of an agent of
    another process: each value of that output goes to one of its workers only, by credit.
    Ids as for mapping elements; split elements are part of the mapping.
    ------------------------------------------------------------------------- */

//  Makes our input a worker of `with_output` of `to_agent`. Returns the element's id, also
//  when it already existed; 0 for refused names.
OMB_EXPORT uint64_t ombagent_split_add(ombagent_t *agent, const char *from_our_input,
                                       const char *to_agent, const char *with_output);
//  Removes the split element with that id (the splitter is told); OMB_FAILURE when none.
OMB_EXPORT omb_result_t ombagent_split_remove_with_id(ombagent_t *agent, uint64_t id);
//  Removes the split element with those names; OMB_FAILURE when there is none.
OMB_EXPORT omb_result_t ombagent_split_remove_with_name(ombagent_t *agent,
                                                        const char *from_our_input,
                                                        const char *to_agent,
                                                        const char *with_output);
//  The number of split elements.
OMB_EXPORT size_t ombagent_split_count(ombagent_t *agent);

//  The default agent's forms.
OMB_EXPORT uint64_t omb_split_add(const char *from_our_input, const char *to_agent,
                                  const char *with_output);
OMB_EXPORT omb_result_t omb_split_remove_with_id(uint64_t id);
OMB_EXPORT omb_result_t omb_split_remove_with_name(const char *from_our_input,
                                                   const char *to_agent, const char *with_output);
OMB_EXPORT size_t omb_split_count(void);

/*  -------------------------------------------------------------------------
    Services

    A service is a named operation of an agent: typed arguments, optional named replies
    (each with its own arguments; a callee answers by calling a service of the caller) and,
    in the process that owns the agent, a callback.
    ------------------------------------------------------------------------- */

//  Append an unnamed argument to the list *list (NULL for a new list): an integer (size 4),
//  a bool (size 1), a double (size 8), a copy of a text (size length + 1; NULL gives no value
//  and size 0) or a copy of `size` bytes (NULL or 0 give no value and size 0).
OMB_EXPORT void omb_service_args_add_int(omb_service_arg_t **list, int value);
OMB_EXPORT void omb_service_args_add_bool(omb_service_arg_t **list, bool value);
OMB_EXPORT void omb_service_args_add_double(omb_service_arg_t **list, double value);
OMB_EXPORT void omb_service_args_add_string(omb_service_arg_t **list, const char *value);
OMB_EXPORT void omb_service_args_add_data(omb_service_arg_t **list, void *value, size_t size);
//  A new copy of a non-empty list (names, types and values; not descriptions), for the caller.
OMB_EXPORT omb_service_arg_t *omb_service_args_clone(omb_service_arg_t *list);
//  Frees a list with its texts and data and sets *list to NULL.
OMB_EXPORT void omb_service_args_destroy(omb_service_arg_t **list);

//  Calls the service on every agent whose name or uuid is `agent_name_or_uuid`: remote
//  agents get a message, agents of this process are called before this returns. `list` is
//  NULL or the address of the arguments, which the call takes (freed, *list set to NULL)
//  whatever the result; `token` (may be NULL) is handed to the callee: as it is to an agent of
//  this process, as "" (an empty text) to a remote agent when NULL. OMB_FAILURE when no
//  agent was found. A callee whose declaration the arguments do not match (count or types)
//  is not called; that is logged.
OMB_EXPORT omb_result_t ombagent_service_call(ombagent_t *agent, const char *agent_name_or_uuid,
                                              const char *service_name, omb_service_arg_t **list,
                                              const char *token);

//  Declares the service `name` with its callback, or gives a callback to a service declared
//  by a loaded definition. OMB_FAILURE when the service already has a callback. A name that is
//  empty, longer than 1024 characters or holds a tab, line feed, vertical tab, form feed or
//  carriage return stops the process (a programming error), as in omb_service_init.
OMB_EXPORT omb_result_t ombagent_service_init(ombagent_t *agent, const char *name,
                                              ombagent_service_fn cb, void *my_data);
//  Removes a service with its arguments and replies; OMB_FAILURE when there is none.
OMB_EXPORT omb_result_t ombagent_service_remove(ombagent_t *agent, const char *name);
//  Sets a service's description; OMB_FAILURE for a missing service.
OMB_EXPORT omb_result_t ombagent_service_set_description(ombagent_t *agent, const char *name,
                                                         const char *description);
//  A service's description as a new text, NULL when unset or missing.
OMB_EXPORT char *ombagent_service_description(ombagent_t *agent, const char *name);
//  Appends an argument of `type` (integer, double, string, bool or data) to a service's
//  declaration; OMB_FAILURE for a missing service or another type.
OMB_EXPORT omb_result_t ombagent_service_arg_add(ombagent_t *agent, const char *service_name,
                                                 const char *arg_name, omb_io_value_type_t type);
//  Removes the first argument of that name; OMB_FAILURE only for a missing service.
OMB_EXPORT omb_result_t ombagent_service_arg_remove(ombagent_t *agent, const char *service_name,
                                                    const char *arg_name);
//  Sets an argument's description; OMB_FAILURE for a missing service or argument.
OMB_EXPORT omb_result_t ombagent_service_arg_set_description(ombagent_t *agent,
                                                             const char *service_name,
                                                             const char *arg_name,
                                                             const char *description);
//  An argument's description as a new text, NULL when unset or missing.
OMB_EXPORT char *ombagent_service_arg_description(ombagent_t *agent, const char *service_name,
                                                  const char *arg_name);
//  Declares a reply of a service; OMB_FAILURE for a missing service or an existing reply.
OMB_EXPORT omb_result_t ombagent_service_reply_add(ombagent_t *agent, const char *service_name,
                                                   const char *reply_name);
//  Removes a reply; OMB_FAILURE for a missing service or reply.
OMB_EXPORT omb_result_t ombagent_service_reply_remove(ombagent_t *agent, const char *service_name,
                                                      const char *reply_name);
//  Sets a reply's description; OMB_FAILURE for a missing service or reply.
OMB_EXPORT omb_result_t ombagent_service_reply_set_description(ombagent_t *agent,
                                                               const char *service_name,
                                                               const char *reply_name,
                                                               const char *description);
//  A reply's description as a new text, NULL when unset or missing.
OMB_EXPORT char *ombagent_service_reply_description(ombagent_t *agent, const char *service_name,
                                                    const char *reply_name);
//  Appends an argument to a reply's declaration; OMB_FAILURE for a missing service or reply,
//  or a type other than integer, double, string, bool or data.
OMB_EXPORT omb_result_t ombagent_service_reply_arg_add(ombagent_t *agent,
                                                       const char *service_name,
                                                       const char *reply_name,
                                                       const char *arg_name,
                                                       omb_io_value_type_t type);
//  Removes the first argument of that name from a reply; OMB_FAILURE when it is missing.
OMB_EXPORT omb_result_t ombagent_service_reply_arg_remove(ombagent_t *agent,
                                                          const char *service_name,
                                                          const char *reply_name,
                                                          const char *arg_name);
//  Sets a reply argument's description; OMB_FAILURE when it is missing.
OMB_EXPORT omb_result_t ombagent_service_reply_arg_set_description(ombagent_t *agent,
                                                                   const char *service_name,
                                                                   const char *reply_name,
                                                                   const char *arg_name,
                                                                   const char *description);
//  A reply argument's description as a new text, NULL when unset or missing.
OMB_EXPORT char *ombagent_service_reply_arg_description(ombagent_t *agent,
                                                        const char *service_name,
                                                        const char *reply_name,
                                                        const char *arg_name);
//  The number of services the agent declares.
OMB_EXPORT size_t ombagent_service_count(ombagent_t *agent);
//  Whether the agent declares that service.
OMB_EXPORT bool ombagent_service_exists(ombagent_t *agent, const char *name);
//  The service names in order of declaration, as a new array of *nb_of_elements new texts
//  (NULL when none); free it with omb_free_services_list.
OMB_EXPORT char **ombagent_service_list(ombagent_t *agent, size_t *nb_of_elements);
//  The first declared argument of a service (NULL when none or missing). The list is the
//  library's, valid until the definition changes: read it, never free it.
OMB_EXPORT omb_service_arg_t *ombagent_service_args_first(ombagent_t *agent,
                                                          const char *service_name);
//  The number of a service's declared arguments (0 when missing).
OMB_EXPORT size_t ombagent_service_args_count(ombagent_t *agent, const char *service_name);
//  Whether a service declares that argument.
OMB_EXPORT bool ombagent_service_arg_exists(ombagent_t *agent, const char *service_name,
                                            const char *arg_name);
//  Whether a service declares at least one reply.
OMB_EXPORT bool ombagent_service_has_replies(ombagent_t *agent, const char *service_name);
//  Whether a service declares that reply.
OMB_EXPORT bool ombagent_service_has_reply(ombagent_t *agent, const char *service_name,
                                           const char *reply_name);
//  A service's reply names in order of declaration, as a new array of *service_replies_nbr
//  new texts (NULL when none); free it with omb_free_services_list.
OMB_EXPORT char **ombagent_service_reply_names(ombagent_t *agent, const char *service_name,
                                               size_t *service_replies_nbr);
//  The first declared argument of a reply, the library's as for ombagent_service_args_first.
OMB_EXPORT omb_service_arg_t *ombagent_service_reply_args_first(ombagent_t *agent,
                                                                const char *service_name,
                                                                const char *reply_name);
//  The number of a reply's declared arguments (0 when missing).
OMB_EXPORT size_t ombagent_service_reply_args_count(ombagent_t *agent, const char *service_name,
                                                    const char *reply_name);
//  Whether a reply declares that argument.
OMB_EXPORT bool ombagent_service_reply_arg_exists(ombagent_t *agent, const char *service_name,
                                                  const char *reply_name, const char *arg_name);
//  Frees a name array of services or replies and its texts.
OMB_EXPORT void omb_free_services_list(char **list, size_t nb_of_elements);

//  The default agent's forms.
OMB_EXPORT omb_result_t omb_service_call(const char *agent_name_or_uuid, const char *service_name,
                                         omb_service_arg_t **list, const char *token);
//  The callback gets the arguments of ombagent_service_fn without the agent.
OMB_EXPORT omb_result_t omb_service_init(const char *name, omb_service_fn cb, void *my_data);
OMB_EXPORT omb_result_t omb_service_remove(const char *name);
OMB_EXPORT omb_result_t omb_service_set_description(const char *name, const char *description);
OMB_EXPORT char *omb_service_description(const char *name);
OMB_EXPORT omb_result_t omb_service_arg_add(const char *service_name, const char *arg_name,
                                            omb_io_value_type_t type);
OMB_EXPORT omb_result_t omb_service_arg_remove(const char *service_name, const char *arg_name);
OMB_EXPORT omb_result_t omb_service_arg_set_description(const char *service_name,
                                                        const char *arg_name,
                                                        const char *description);
OMB_EXPORT char *omb_service_arg_description(const char *service_name, const char *arg_name);
OMB_EXPORT omb_result_t omb_service_reply_add(const char *service_name, const char *reply_name);
OMB_EXPORT omb_result_t omb_service_reply_remove(const char *service_name,
                                                 const char *reply_name);
OMB_EXPORT omb_result_t omb_service_reply_set_description(const char *service_name,
                                                          const char *reply_name,
                                                          const char *description);
OMB_EXPORT char *omb_service_reply_description(const char *service_name, const char *reply_name);
OMB_EXPORT omb_result_t omb_service_reply_arg_add(const char *service_name,
                                                  const char *reply_name, const char *arg_name,
                                                  omb_io_value_type_t type);
OMB_EXPORT omb_result_t omb_service_reply_arg_remove(const char *service_name,
                                                     const char *reply_name,
                                                     const char *arg_name);
OMB_EXPORT omb_result_t omb_service_reply_arg_set_description(const char *service_name,
                                                              const char *reply_name,
                                                              const char *arg_name,
                                                              const char *description);
OMB_EXPORT char *omb_service_reply_arg_description(const char *service_name,
                                                   const char *reply_name, const char *arg_name);
OMB_EXPORT size_t omb_service_count(void);
OMB_EXPORT bool omb_service_exists(const char *name);
OMB_EXPORT char **omb_service_list(size_t *nb_of_elements);
OMB_EXPORT omb_service_arg_t *omb_service_args_first(const char *service_name);
OMB_EXPORT size_t omb_service_args_count(const char *service_name);
OMB_EXPORT bool omb_service_arg_exists(const char *service_name, const char *arg_name);
OMB_EXPORT bool omb_service_has_replies(const char *service_name);
OMB_EXPORT bool omb_service_has_reply(const char *service_name, const char *reply_name);
OMB_EXPORT char **omb_service_reply_names(const char *service_name, size_t *service_replies_nbr);
OMB_EXPORT omb_service_arg_t *omb_service_reply_args_first(const char *service_name,
                                                           const char *reply_name);
OMB_EXPORT size_t omb_service_reply_args_count(const char *service_name, const char *reply_name);
OMB_EXPORT bool omb_service_reply_arg_exists(const char *service_name, const char *reply_name,
                                             const char *arg_name);

/*  -------------------------------------------------------------------------
    Network: start, stop, freeze, channels and peer headers

    One start call joins the network; the library then runs its own network thread, which
    handles discovery, peer messages, received values and timers. Create and activate agents
    and set security, brokers and ports first.

    Signals. At its first call the library starts its socket layer (CZMQ), which handles
    SIGINT and SIGTERM unless the environment sets ZSYS_SIGHANDLER=false: the signal no longer
    ends the process; it ends the network thread's loop instead (and the CZMQ loops of the
    program, the monitor's aside), so that the network stops ("LOOP_STOPPED" on the pipe of
    omb_pipe_to_ruvidevi, omb_is_started false) and the program, seeing it, calls omb_stop
    and ends. A handler of these signals that the program
    installed before its first call of the library keeps its place, and one installed later
    replaces the library's: the signal then reaches the program's handler alone, the network
    goes on, and the program stops it (omb_stop, from its own thread, not from the handler).
    Signals ignored (SIG_IGN) when the library starts are handled by the library.
    ------------------------------------------------------------------------- */

//  Called on the network thread after a peer stopped this process ("STOP_PEER").
typedef void (omb_forced_stop_fn)(void *my_data);
//  Called on every freeze and unfreeze of the process.
typedef void (omb_freeze_fn)(bool is_frozen, void *my_data);
//  Called on the network thread for every discovery event: `event` is "ENTER", "EXIT",
//  "JOIN", "LEAVE", "SHOUT", "WHISPER", "LEADER", "EVASIVE" or "SILENT"; `channel` is empty
//  and `msg` NULL when the event has none; `headers` holds the peer's headers (a copy). All is
//  valid during the call only.
typedef void (omb_channels_fn)(const char *event, const char *peer_id, const char *peer_name,
                               const char *peer_address, const char *channel, zhash_t *headers,
                               zmsg_t *msg, void *my_data);

//  Joins the network on the interface `network_device` with discovery beacons on UDP `port`
//  (1 to 65535); a running network is stopped first. OMB_FAILURE, with its reason in the log
//  and the network stopped, when the device is NULL or has no IPv4 address, the port is out of
//  range, or a socket or the discovery cannot start. Not from the network thread.
OMB_EXPORT omb_result_t omb_start_with_device(const char *network_device, unsigned int port);
//  The same on the interface that has the IPv4 address `ip_address`.
OMB_EXPORT omb_result_t omb_start_with_ip(const char *ip_address, unsigned int port);
//  Joins without beacons, through the brokers added with omb_broker_add (or serving as a
//  broker, omb_broker_enable_with_endpoint), bound on `agent_endpoint` ("tcp://address:port").
//  OMB_FAILURE for an invalid endpoint or when there is no broker.
OMB_EXPORT omb_result_t omb_start_with_brokers(const char *agent_endpoint);
//  Leaves the network and waits for the network thread to end. Not from the network thread.
OMB_EXPORT void omb_stop(void);
//  Whether the network runs.
OMB_EXPORT bool omb_is_started(void);
//  The program's end of the pipe to the network thread, or NULL while stopped: it receives
//  "LOOP_STOPPED" when the network thread ends. The socket is the library's.
OMB_EXPORT zsock_t *omb_pipe_to_ruvidevi(void);
//  The network thread's end of that pipe, or NULL while stopped, for code on that thread.
OMB_EXPORT zsock_t *omb_pipe_inside_ruvidevi(void);
//  Asks for an unbounded pipe at the next start; refused (logged) while started.
OMB_EXPORT void omb_unbind_pipe(void);
//  Prints the count of in-process deliveries waiting for the network thread, or stops.
OMB_EXPORT void omb_monitor_pipe_stack(bool monitor);
//  Adds an observer of forced stops.
OMB_EXPORT void omb_observe_forced_stop(omb_forced_stop_fn cb, void *my_data);
//  Sets the command line announced to peers (cut to 4096 characters), so that a supervising
//  tool can restart the program. Announced from the next start.
OMB_EXPORT void omb_set_command_line(const char *line);
//  Builds that command line from main's arguments: the absolute path of the running program,
//  then argv[1] onwards, quoted where needed. argc below 1 or a NULL argv[0] is logged and
//  changes nothing. The arguments are only read (C++ also accepts const arrays, below).
OMB_EXPORT void omb_set_command_line_from_args(int argc, char **argv);
//  The announced command line as a new text, or NULL while unset.
OMB_EXPORT char *omb_command_line(void);

//  Freezes the process: no publication is sent or handled until unfrozen. Peers are told;
//  freeze observers are called.
OMB_EXPORT void omb_freeze(void);
//  Ends the freeze.
OMB_EXPORT void omb_unfreeze(void);
//  Whether the process is frozen.
OMB_EXPORT bool omb_is_frozen(void);
//  Adds a freeze observer.
OMB_EXPORT void omb_observe_freeze(omb_freeze_fn cb, void *my_data);

//  Adds an observer of every discovery event and channel message.
OMB_EXPORT void omb_observe_channels(omb_channels_fn cb, void *my_data);
//  Joins a channel (a discovery group); OMB_FAILURE while stopped or for the reserved
//  "RUVIDEVI_PRIVATE".
OMB_EXPORT omb_result_t omb_channel_join(const char *channel);
//  Leaves a channel; logged and ignored while stopped.
OMB_EXPORT void omb_channel_leave(const char *channel);
//  Shouts a printf-formatted text (one frame) to a channel; OMB_FAILURE while stopped, for
//  the reserved channel or when it cannot be sent.
OMB_EXPORT omb_result_t omb_channel_shout_str(const char *channel, const char *format, ...)
    OMB_PRINTF(2, 3);
//  Shouts a copy of `size` bytes (one frame) to a channel.
OMB_EXPORT omb_result_t omb_channel_shout_data(const char *channel, void *data, size_t size);
//  Shouts a message to a channel. A message sent is the library's (*msg_p set to NULL); a
//  refused one stays the caller's.
OMB_EXPORT omb_result_t omb_channel_shout_zmsg(const char *channel, zmsg_t **msg_p);
//  Whispers a printf-formatted text to every agent of other processes with that name or uuid
//  or, when none matches, to every peer with that name or uuid. OMB_FAILURE while stopped or
//  when a whisper fails; nothing matching is not a failure.
OMB_EXPORT omb_result_t omb_channel_whisper_str(const char *agent_name_or_agent_id_or_peer_id,
                                                const char *format, ...) OMB_PRINTF(2, 3);
//  Whispers a copy of `size` bytes, as omb_channel_whisper_str.
OMB_EXPORT omb_result_t omb_channel_whisper_data(const char *agent_name_or_agent_id_or_peer_id,
                                                 void *data, size_t size);
//  Whispers a message, as omb_channel_whisper_str. When a target matched the message is
//  destroyed (*msg_p set to NULL); otherwise it stays the caller's.
OMB_EXPORT omb_result_t omb_channel_whisper_zmsg(const char *agent_name_or_agent_id_or_peer_id,
                                                 zmsg_t **msg_p);
//  Adds a header announced to peers from the next start; OMB_FAILURE for a reserved or
//  existing key.
OMB_EXPORT omb_result_t omb_peer_add_header(const char *key, const char *value);
//  Removes a header; OMB_FAILURE while started, or for a reserved or missing key.
OMB_EXPORT omb_result_t omb_peer_remove_header(const char *key);

/*  -------------------------------------------------------------------------
    Paths received from peers

    Supervising peers may set the log file path (SET_LOG_PATH), an agent's definition and
    mapping paths (SET_DEFINITION_PATH, SET_MAPPING_PATH) and save those files. Such a path
    must stay inside a folder chosen in this process: the folder of the current log file (or
    the default log folder), the folders of the agent's current definition and mapping paths,
    and the folder given with omb_remote_paths_set_folder (a path a peer set counts for the
    folder it was confined to, not for its own). A relative path is taken in the first of those
    folders; absolute paths elsewhere, "..", symbolic links leading out and existing files that
    are not regular files are refused with an ERROR line saying which. When such a file is
    opened later (a save, the log file), it is opened inside its folder again, following no
    symbolic link and only as a regular file, whatever was put in its place meanwhile. Settings
    are cleared with the context.
    ------------------------------------------------------------------------- */

//  Adds a folder where peers may write (NULL or "": none).
OMB_EXPORT void omb_remote_paths_set_folder(const char *folder);
//  That folder as a new text, or NULL.
OMB_EXPORT char *omb_remote_paths_folder(void);
//  Lets peers use any path this process may write (true), or confines them again (false).
OMB_EXPORT void omb_remote_paths_allow_anywhere(bool allow);
//  Whether peers may use any path.
OMB_EXPORT bool omb_remote_paths_anywhere(void);

/*  -------------------------------------------------------------------------
    Security, brokers, elections, network settings and timers
    ------------------------------------------------------------------------- */

//  Turns CURVE security on from the next start. With a private certificate file (a leading
//  "~" is the home folder), peers are accepted only when their public certificate is in
//  `public_certificates_directory`, and other peers are not even connected to or greeted, so
//  they learn nothing of this peer; with NULL, a certificate is generated and any peer with a
//  valid handshake is accepted. OMB_FAILURE when the certificate cannot be loaded or the
//  directory is missing.
OMB_EXPORT omb_result_t omb_enable_security(const char *private_certificate_file,
                                            const char *public_certificates_directory);
//  Turns security off from the next start.
OMB_EXPORT void omb_disable_security(void);
//  The process's authenticator, created on demand, for other sockets of the program that
//  accept the same peers. The actor is the library's.
OMB_EXPORT zactor_t *omb_zmq_authenticator(void);

//  Adds a gossip broker endpoint for omb_start_with_brokers; OMB_FAILURE when security is on
//  (use omb_broker_add_secure), the endpoint is already added or its port is not 1 to 65535.
OMB_EXPORT omb_result_t omb_broker_add(const char *broker_endpoint);
//  The same with the path of the broker's public certificate; OMB_FAILURE when the file is
//  missing or the endpoint is already added.
OMB_EXPORT omb_result_t omb_broker_add_secure(const char *broker_endpoint,
                                              const char *path_to_public_certificate_for_broker);
//  Forgets every broker.
OMB_EXPORT void omb_clear_brokers(void);
//  Makes this process also serve as a gossip broker on that endpoint (NULL: not); an endpoint
//  whose port is not 1 to 65535 is refused (logged). A start that cannot bind it fails.
OMB_EXPORT void omb_broker_enable_with_endpoint(const char *our_broker_endpoint);
//  Advertises that endpoint to peers instead of the bound one (NULL: the bound one); refused
//  (logged) when its port is not 1 to 65535.
OMB_EXPORT void omb_broker_set_advertized_endpoint(const char *advertised_endpoint);

//  Longest election name.
#define OMB_MAX_ELECTION_NAME_LENGTH 251
//  The agent joins the election: the outcome arrives as OMB_AGENT_WON_ELECTION or
//  OMB_AGENT_LOST_ELECTION. OMB_FAILURE for a reserved or too long name, or when it already
//  takes part.
OMB_EXPORT omb_result_t ombagent_election_join(ombagent_t *agent, const char *election_name);
//  The agent leaves the election (nothing when it takes part in none); OMB_FAILURE for an
//  election that no agent of this process joined.
OMB_EXPORT omb_result_t ombagent_election_leave(ombagent_t *agent, const char *election_name);
//  The default agent's forms.
OMB_EXPORT omb_result_t omb_election_join(const char *election_name);
OMB_EXPORT omb_result_t omb_election_leave(const char *election_name);

//  Sets the interval between discovery beacons (default 1000 ms), also on a running network.
OMB_EXPORT void omb_net_set_discovery_interval(unsigned int interval_ms);
//  Sets the silence after which a peer counts as gone (default 8000 ms), also when running.
OMB_EXPORT void omb_net_set_timeout(unsigned int duration_ms);
//  Fixes the TCP port of publications (1 to 65535; default: chosen at start); refused while
//  started.
OMB_EXPORT void omb_net_set_publishing_port(unsigned int port);
//  Fixes the TCP port of the log stream (1 to 65535; default: chosen at start); refused while
//  started.
OMB_EXPORT void omb_net_set_log_stream_port(unsigned int port);
//  Sets the high-water mark of the publishing, log-stream and subscribing sockets (default
//  1000; 0: no limit, nothing is dropped), also on a running network. Negative values are
//  refused.
OMB_EXPORT void omb_net_set_high_water_marks(int hwm_value);
//  Sets the folder of the IPC socket files (an absolute path, created when missing, made
//  01777 when it is ours); refused while started.
OMB_EXPORT void omb_set_ipc_dir(const char *path);
//  The IPC folder as a new text.
OMB_EXPORT char *omb_ipc_dir(void);
//  Also publishes on an IPC endpoint for peers of this machine (default on).
OMB_EXPORT void omb_set_ipc(bool allow);
//  Whether IPC publication is on.
OMB_EXPORT bool omb_has_ipc(void);
//  Also publishes on an in-process endpoint for peers of this process (default on).
OMB_EXPORT void omb_set_inproc(bool allow);
//  Whether in-process publication is on.
OMB_EXPORT bool omb_get_inproc(void);
//  Raises the soft limit of open files to 10240 (or the hard limit when lower) so that many
//  peers can be reached, once per process; a soft limit already above it is kept.
OMB_EXPORT void omb_net_raise_sockets_limit(void);
//  Most interfaces listed below.
#define OMB_MAX_NET_DEVICES 16
//  The names of the machine's network interfaces: a new array of *nb new texts, freed with
//  omb_free_net_devices_list.
OMB_EXPORT char **omb_net_devices_list(int *nb);
//  Their IPv4 addresses in the same order, freed with omb_free_net_addresses_list.
OMB_EXPORT char **omb_net_addresses_list(int *nb);
//  Free those arrays and their texts.
OMB_EXPORT void omb_free_net_devices_list(char **devices, int nb);
OMB_EXPORT void omb_free_net_addresses_list(char **addresses, int nb);

//  Timer callback, on the network thread.
typedef void (omb_timer_fn)(int timer_id, void *my_data);
//  Runs `cb` every `delay_ms` milliseconds, `times` times (0: for ever), while the network
//  runs. Returns the timer's id, or OMB_FAILURE while stopped.
OMB_EXPORT int omb_timer_start(size_t delay_ms, size_t times, omb_timer_fn cb, void *my_data);
//  Stops a timer; an unknown id is logged.
OMB_EXPORT void omb_timer_stop(int timer_id);

/*  -------------------------------------------------------------------------
    Network monitor: watches the network interface from a thread of its own
    ------------------------------------------------------------------------- */

typedef enum {
    OMB_NETWORK_DEVICE_AVAILABLE = 1,             //  the watched interface is back
    OMB_NETWORK_DEVICE_NOT_AVAILABLE = 2,         //  the watched interface disappeared
    OMB_NETWORK_ADDRESS_CHANGED = 3,              //  the interface in use has another address
    OMB_NETWORK_DEVICE_AVAILABLE_AFTER_RESTART = 4 //  for programs; never raised by the monitor
} omb_monitor_event_t;

//  Monitor callback, on the monitor thread; `ip_address` may be NULL.
typedef void (omb_monitor_fn)(omb_monitor_event_t event, const char *device,
                              const char *ip_address, void *my_data);

//  Starts watching the interface of the running network every `period` ms (above 0). A
//  second start is only logged.
OMB_EXPORT void omb_monitor_start(unsigned int period);
//  The same, knowing an interface and a beacon port (1 to 65535) to start the network with
//  when the interface appears.
OMB_EXPORT void omb_monitor_start_with_network(unsigned int period, const char *network_device,
                                               unsigned int port);
//  Stops the monitor and waits for its thread; never from a monitor callback.
OMB_EXPORT void omb_monitor_stop(void);
//  Whether the monitor runs.
OMB_EXPORT bool omb_monitor_is_running(void);
//  Adds a monitor observer.
OMB_EXPORT void omb_observe_monitor(omb_monitor_fn cb, void *my_data);
//  Lets the monitor stop the network when its interface disappears and start it again when
//  it is back or its address changed.
OMB_EXPORT void omb_monitor_set_start_stop(bool flag);

/*  -------------------------------------------------------------------------
    Deprecated: an attribute was formerly called a parameter. Each of these logs a warning,
    then does what its omb_attribute_ / ombagent_attribute_ replacement does.
    ------------------------------------------------------------------------- */
OMB_EXPORT omb_result_t omb_parameter_create(const char *name, omb_io_value_type_t value_type,
                                             void *value, size_t size);
OMB_EXPORT omb_result_t omb_parameter_remove(const char *name);
OMB_EXPORT omb_io_value_type_t omb_parameter_type(const char *name);
OMB_EXPORT size_t omb_parameter_count(void);
OMB_EXPORT char **omb_parameter_list(size_t *nb_of_elements);
OMB_EXPORT bool omb_parameter_exists(const char *name);
OMB_EXPORT bool omb_parameter_bool(const char *name);
OMB_EXPORT int omb_parameter_int(const char *name);
OMB_EXPORT double omb_parameter_double(const char *name);
OMB_EXPORT char *omb_parameter_string(const char *name);
OMB_EXPORT omb_result_t omb_parameter_data(const char *name, void **data, size_t *size);
OMB_EXPORT omb_result_t omb_parameter_set_bool(const char *name, bool value);
OMB_EXPORT omb_result_t omb_parameter_set_int(const char *name, int value);
OMB_EXPORT omb_result_t omb_parameter_set_double(const char *name, double value);
OMB_EXPORT omb_result_t omb_parameter_set_string(const char *name, const char *value);
OMB_EXPORT omb_result_t omb_parameter_set_data(const char *name, void *data, size_t size);
OMB_EXPORT omb_result_t omb_parameter_add_constraint(const char *name, const char *constraint);
OMB_EXPORT omb_result_t omb_parameter_set_description(const char *name, const char *description);
OMB_EXPORT omb_result_t omb_parameter_set_detailed_type(const char *name, const char *type_name,
                                                        const char *specification);
OMB_EXPORT void omb_clear_parameter(const char *name);
OMB_EXPORT void omb_observe_parameter(const char *name, omb_io_fn cb, void *my_data);
//  Replaced by omb_free_io_list.
OMB_EXPORT void omb_free_iop_list(char **list, size_t nb_of_elements);
OMB_EXPORT omb_result_t ombagent_parameter_create(ombagent_t *agent, const char *name,
                                                  omb_io_value_type_t value_type, void *value,
                                                  size_t size);
OMB_EXPORT omb_result_t ombagent_parameter_remove(ombagent_t *agent, const char *name);
OMB_EXPORT omb_io_value_type_t ombagent_parameter_type(ombagent_t *agent, const char *name);
OMB_EXPORT size_t ombagent_parameter_count(ombagent_t *agent);
OMB_EXPORT char **ombagent_parameter_list(ombagent_t *agent, size_t *nb_of_elements);
OMB_EXPORT bool ombagent_parameter_exists(ombagent_t *agent, const char *name);
OMB_EXPORT bool ombagent_parameter_bool(ombagent_t *agent, const char *name);
OMB_EXPORT int ombagent_parameter_int(ombagent_t *agent, const char *name);
OMB_EXPORT double ombagent_parameter_double(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_parameter_string(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_parameter_data(ombagent_t *agent, const char *name, void **data,
                                                size_t *size);
OMB_EXPORT omb_result_t ombagent_parameter_set_bool(ombagent_t *agent, const char *name,
                                                    bool value);
OMB_EXPORT omb_result_t ombagent_parameter_set_int(ombagent_t *agent, const char *name, int value);
OMB_EXPORT omb_result_t ombagent_parameter_set_double(ombagent_t *agent, const char *name,
                                                      double value);
OMB_EXPORT omb_result_t ombagent_parameter_set_string(ombagent_t *agent, const char *name,
                                                      const char *value);
OMB_EXPORT omb_result_t ombagent_parameter_set_data(ombagent_t *agent, const char *name, void *data,
                                                    size_t size);
OMB_EXPORT omb_result_t ombagent_parameter_add_constraint(ombagent_t *agent, const char *name,
                                                          const char *constraint);
OMB_EXPORT omb_result_t ombagent_parameter_set_description(ombagent_t *agent, const char *name,
                                                           const char *description);
OMB_EXPORT omb_result_t ombagent_parameter_set_detailed_type(ombagent_t *agent, const char *name,
                                                             const char *type_name,
                                                             const char *specification);
OMB_EXPORT void ombagent_clear_parameter(ombagent_t *agent, const char *name);
OMB_EXPORT void ombagent_observe_parameter(ombagent_t *agent, const char *name, ombagent_io_fn cb,
                                           void *my_data);

/*  -------------------------------------------------------------------------
    JSON: a parsed tree (omb_json_node_t), a streaming generator (omb_json_t) and an event
    parser. Parsing accepts comments and text after the complete document.
    ------------------------------------------------------------------------- */

typedef enum {
    OMB_JSON_STRING = 1,
    OMB_JSON_NUMBER = 2,
    OMB_JSON_MAP = 3,
    OMB_JSON_ARRAY = 4,
    OMB_JSON_TRUE = 5,
    OMB_JSON_FALSE = 6,
    OMB_JSON_NULL = 7,
    //  Events of the event parser only.
    OMB_JSON_KEY = 9,
    OMB_JSON_MAP_END = 10,
    OMB_JSON_ARRAY_END = 11,
    OMB_JSON_BOOL = 12
} omb_json_value_type_t;

//  Bits of u.number.flags.
#define OMB_JSON_NUMBER_INT_VALID 0x01    //  u.number.i holds the value
#define OMB_JSON_NUMBER_DOUBLE_VALID 0x02 //  u.number.d holds the value

//  One node of a parsed tree, laid out like yajl's tree value. A tree owns all its texts and
//  children (allocated with malloc) and is freed as a whole by omb_json_node_destroy. Keys of
//  a map keep their order, duplicates included.
typedef struct _omb_json_node_t omb_json_node_t;
struct _omb_json_node_t {
    int type; //  an omb_json_value_type_t from 1 to 7, 0 for a node not filled yet
    union {
        char *string;
        struct {
            int64_t i;          //  valid when flags has OMB_JSON_NUMBER_INT_VALID
            double d;           //  valid when flags has OMB_JSON_NUMBER_DOUBLE_VALID
            char *r;            //  the number as written in the input
            unsigned int flags;
        } number;
        struct {
            const char **keys;
            omb_json_node_t **values;
            size_t len;
        } object;
        struct {
            omb_json_node_t **values;
            size_t len;
        } array;
    } u;
};

//  Parses a JSON text into a new tree, or NULL when it does not parse.
OMB_EXPORT omb_json_node_t *omb_json_node_parse_from_str(const char *content);
//  Parses the printf-formatted text, as omb_json_node_parse_from_str.
OMB_EXPORT omb_json_node_t *omb_json_node_parse_from_str2(const char *format, ...)
    OMB_PRINTF(1, 2);
//  Parses a JSON file into a new tree, or NULL when it cannot be read or does not parse.
OMB_EXPORT omb_json_node_t *omb_json_node_parse_from_file(const char *path);
//  A new deep copy of a tree.
OMB_EXPORT omb_json_node_t *omb_json_node_dup(const omb_json_node_t *root);
//  The tree as indented text, new; NULL when it cannot be generated.
OMB_EXPORT char *omb_json_node_dump(const omb_json_node_t *value);
//  Inserts a copy of `node_to_insert` under `key` into a map (replacing the value of an
//  existing key in place), or at the end of an array (key ignored). The caller keeps its node.
OMB_EXPORT void omb_json_node_insert(omb_json_node_t *parent, const char *key,
                                     const omb_json_node_t *node_to_insert);
//  The same below `parent` at `path` (a NULL-terminated array of keys and indexes; NULL:
//  `parent` itself). On success the tree takes *node_to_insert and sets it to NULL; on
//  failure the caller keeps it.
OMB_EXPORT void omb_json_node_insert2(omb_json_node_t *parent, const char *key,
                                      const char **path, omb_json_node_t **node_to_insert);
//  The node at a NULL-terminated path of keys and array indexes, inside the tree (not a
//  copy), or NULL.
OMB_EXPORT omb_json_node_t *omb_json_node_find(const omb_json_node_t *node, const char **path);
//  Whether the node is a number that holds an integer.
OMB_EXPORT bool omb_json_node_is_integer(const omb_json_node_t *value);
//  Whether the node is a number that holds a double.
OMB_EXPORT bool omb_json_node_is_double(const omb_json_node_t *value);
//  A new zero-filled node (type 0) for the caller to fill with malloc'ed payload.
OMB_EXPORT omb_json_node_t *omb_json_node_new(void);
//  Frees a tree and sets *self_p to NULL; nothing when it is NULL.
OMB_EXPORT void omb_json_node_destroy(omb_json_node_t **self_p);
//  Self-test of the tree functions: prints its outcome on stdout.
OMB_EXPORT void omb_json_node_test(void);

//  Streaming generator: indented output with UTF-8 validation of strings.
typedef struct _omb_json_t omb_json_t;
//  A new generator, freed with omb_json_destroy.
OMB_EXPORT omb_json_t *omb_json_new(void);
//  Frees a generator and sets *self_p to NULL.
OMB_EXPORT void omb_json_destroy(omb_json_t **self_p);
//  Open and close a map or an array. Keys of a map are added with omb_json_add_string just
//  before their value.
OMB_EXPORT void omb_json_open_map(omb_json_t *json);
OMB_EXPORT void omb_json_close_map(omb_json_t *json);
OMB_EXPORT void omb_json_open_array(omb_json_t *json);
OMB_EXPORT void omb_json_close_array(omb_json_t *json);
//  Add one value.
OMB_EXPORT void omb_json_add_null(omb_json_t *json);
OMB_EXPORT void omb_json_add_bool(omb_json_t *json, bool value);
OMB_EXPORT void omb_json_add_int(omb_json_t *json, int64_t value);
OMB_EXPORT void omb_json_add_double(omb_json_t *json, double value);
//  Adds a text value or a map key; NULL is written as an empty string.
OMB_EXPORT void omb_json_add_string(omb_json_t *json, const char *value);
//  Prints the text produced so far on stdout, with a line feed.
OMB_EXPORT void omb_json_print(omb_json_t *json);
//  The text produced so far, new; NULL on failure.
OMB_EXPORT char *omb_json_dump(omb_json_t *json);
//  The same without indentation, new; NULL on failure.
OMB_EXPORT char *omb_json_compact_dump(omb_json_t *json);
//  A new tree parsed from the text produced so far, or NULL.
OMB_EXPORT omb_json_node_t *omb_json_node_for(omb_json_t *json);
//  Writes the whole tree at the current place.
OMB_EXPORT void omb_json_insert_node(omb_json_t *json, const omb_json_node_t *node);

//  Event parser callback: one call per JSON event in document order. `value` is a
//  NUL-terminated text (`size` its length) for OMB_JSON_STRING, OMB_JSON_NUMBER and
//  OMB_JSON_KEY, an int 0 or 1 (size 4) for OMB_JSON_BOOL, NULL otherwise (size 0).
typedef void (*omb_json_fn)(omb_json_value_type_t type, void *value, size_t size,
                            void *my_data);
//  Parses a text event by event; OMB_SUCCESS when the whole document was read, OMB_FAILURE
//  after an ERROR line.
OMB_EXPORT omb_result_t omb_json_parse_from_str(const char *content, omb_json_fn cb,
                                                void *my_data);
//  The same for a file.
OMB_EXPORT omb_result_t omb_json_parse_from_file(const char *path, omb_json_fn cb,
                                                 void *my_data);
//  Self-test of the generator and the event parser: prints its outcome on stdout.
OMB_EXPORT void omb_json_test(void);

#ifdef __cplusplus
}

//  omb_set_command_line_from_args for arrays of constant texts.
inline void omb_set_command_line_from_args(int argc, const char *const *argv)
{
    omb_set_command_line_from_args(argc, const_cast<char **>(argv));
}
#endif

#endif /* RUVIDEVI_H */
