/*
 * ruvidevi.h: the public interface of libruvidevi, the agent-network library.
 * Usable from C and C++.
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

/* The records below hold czmq containers; programs that read them include czmq.h. */
typedef struct _zhash_t zhash_t;
typedef struct _zhashx_t zhashx_t;
typedef struct _zlist_t zlist_t;
typedef struct _zactor_t zactor_t;
typedef struct _zsock_t zsock_t;
typedef struct _zloop_t zloop_t;
typedef struct _zcert_t zcert_t;
typedef struct _zrex_t zrex_t;

typedef enum {
    OMB_SUCCESS = 0,
    OMB_FAILURE = -1
} omb_result_t;

/* ---------------------------------------------------------------------------------------------
 * Limits of texts
 * ------------------------------------------------------------------------------------------- */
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

/* ---------------------------------------------------------------------------------------------
 * Logging
 * ------------------------------------------------------------------------------------------- */
typedef enum {
    OMB_LOG_TRACE = 0,
    OMB_LOG_DEBUG = 1,
    OMB_LOG_INFO = 2,
    OMB_LOG_WARN = 3,
    OMB_LOG_ERROR = 4,
    OMB_LOG_FATAL = 5
} omb_log_level_t;

typedef struct ombagent ombagent_t;

/* Log on behalf of the default agent. */
OMB_EXPORT void omb_log(omb_log_level_t level, const char *function, const char *format, ...)
    OMB_PRINTF(3, 4);
/* Log on behalf of a given agent. */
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

OMB_EXPORT void omb_log_set_console(bool verbose);
OMB_EXPORT bool omb_log_console(void);
OMB_EXPORT void omb_log_set_console_level(omb_log_level_t level);
OMB_EXPORT omb_log_level_t omb_log_console_level(void);
OMB_EXPORT void omb_log_set_console_color(bool use_color);
OMB_EXPORT bool omb_log_console_color(void);
OMB_EXPORT void omb_log_set_syslog(bool use_syslog);
OMB_EXPORT bool omb_log_syslog(void);
OMB_EXPORT void omb_log_set_stream(bool stream);
OMB_EXPORT bool omb_log_stream(void);
OMB_EXPORT void omb_log_set_file(bool use_log_file, const char *path);
OMB_EXPORT bool omb_log_file(void);
OMB_EXPORT void omb_log_set_file_path(const char *path);
OMB_EXPORT char *omb_log_file_path(void); /* caller frees */
OMB_EXPORT void omb_log_set_file_level(omb_log_level_t level);
OMB_EXPORT void omb_log_set_file_max_line_length(size_t size);
OMB_EXPORT void omb_log_include_data(bool enable);
OMB_EXPORT void omb_log_include_services(bool enable);
OMB_EXPORT void omb_log_no_warning_if_undefined_service(bool enable);

/* Library version as major * 10000 + minor * 100 + patch, and the peer protocol number. */
OMB_EXPORT int omb_version(void);
OMB_EXPORT int omb_protocol(void);

/* ---------------------------------------------------------------------------------------------
 * IOs, values and agent events
 * ------------------------------------------------------------------------------------------- */
typedef enum {
    OMB_INPUT_T = 1,
    OMB_OUTPUT_T = 2,
    OMB_ATTRIBUTE_T = 3
} omb_io_type_t;

typedef enum {
    OMB_UNKNOWN_T = 0,
    OMB_INTEGER_T = 1,
    OMB_DOUBLE_T = 2,
    OMB_STRING_T = 3,
    OMB_BOOL_T = 4,
    OMB_IMPULSION_T = 5,
    OMB_DATA_T = 6
} omb_io_value_type_t;

typedef enum {
    OMB_PEER_ENTERED = 1,
    OMB_PEER_EXITED = 2,
    OMB_AGENT_ENTERED = 3,
    OMB_AGENT_UPDATED_DEFINITION = 4,
    OMB_AGENT_KNOWS_US = 5,
    OMB_AGENT_EXITED = 6,
    OMB_AGENT_UPDATED_MAPPING = 7,
    OMB_AGENT_WON_ELECTION = 8,
    OMB_AGENT_LOST_ELECTION = 9,
    OMB_AGENT_UPDATED_STATE = 10
} omb_agent_event_t;

/* Callbacks. Values and texts handed to callbacks are valid during the call only. */
typedef void (ombagent_fn)(ombagent_t *agent, bool is_activated, void *my_data);
typedef void (ombagent_agent_events_fn)(ombagent_t *agent, omb_agent_event_t event,
                                        const char *uuid, const char *name,
                                        const void *event_data, void *my_data);
typedef void (ombagent_mute_fn)(ombagent_t *agent, bool is_muted, void *my_data);
typedef void (ombagent_io_fn)(ombagent_t *agent, omb_io_type_t type, const char *name,
                              omb_io_value_type_t value_type, void *value, size_t value_size,
                              void *my_data);
typedef struct _omb_service_arg_t omb_service_arg_t;
typedef void (ombagent_service_fn)(ombagent_t *agent, const char *sender_agent_name,
                                   const char *sender_agent_uuid, const char *service_name,
                                   omb_service_arg_t *first_argument, size_t args_nb,
                                   const char *token, void *my_data);
/* Default-agent forms: the same without the agent argument. */
typedef void (omb_agent_events_fn)(omb_agent_event_t event, const char *uuid, const char *name,
                                   const void *event_data, void *my_data);
typedef void (omb_mute_fn)(bool is_muted, void *my_data);
typedef void (omb_io_fn)(omb_io_type_t type, const char *name, omb_io_value_type_t value_type,
                         void *value, size_t value_size, void *my_data);
typedef void (omb_service_fn)(const char *sender_agent_name, const char *sender_agent_uuid,
                              const char *service_name, omb_service_arg_t *first_argument,
                              size_t args_nb, const char *token, void *my_data);

/* ---------------------------------------------------------------------------------------------
 * Records shared with the other programs of the suite (read under the model mutex)
 * ------------------------------------------------------------------------------------------- */

/* One observer registration: a callback and its user data. */
typedef struct omb_observer {
    void *cb;
    void *data;
} omb_observer_t;

/* IO observer record. */
typedef struct omb_io_callback {
    ombagent_io_fn *callback;
    void *user_data;
} omb_io_callback_t;

/* Constraint of an IO: kind 0 min, 1 max, 2 range, 3 regexp. */
typedef enum {
    OMB_CONSTRAINT_MIN = 0,
    OMB_CONSTRAINT_MAX = 1,
    OMB_CONSTRAINT_RANGE = 2,
    OMB_CONSTRAINT_REGEXP = 3
} omb_constraint_type_t;

typedef struct omb_constraint {
    omb_constraint_type_t type;
    union {
        struct {
            int low;              /* bound of min and max, minimum of a range */
            int high;             /* maximum of a range */
        } i;                      /* integer IOs */
        struct {
            double low;
            double high;
        } d;                      /* double IOs */
        struct {
            zrex_t *regexp;       /* compiled expression */
            char *pattern;        /* the expression as given */
        } r;                      /* string IOs */
    };
} omb_constraint_t;

/* IO record: one input, output or attribute of a definition. */
typedef struct omb_io {
    char *name;
    char *description;
    char *detailed_type;
    char *specification;
    omb_io_value_type_t value_type;
    omb_io_type_t type;
    union {
        int i;
        double d;
        char *s;
        bool b;
        void *data;
    } value;
    size_t value_size;
    bool muted;
    zlist_t *callbacks;           /* of omb_io_callback_t */
    omb_constraint_t *constraint;
} omb_io_t;

/* Argument of a service declaration or of a call; a list is its first record. */
struct _omb_service_arg_t {
    char *name;
    char *description;
    omb_io_value_type_t type;
    union {
        bool b;
        int i;
        double d;
        char *c;
        void *data;
    };
    size_t size;
    struct _omb_service_arg_t *next;
};

/* Service declared by an agent; a reply is a record of the same type. */
typedef struct omb_service {
    char *name;
    char *description;
    ombagent_service_fn *cb;
    void *cb_data;
    omb_service_arg_t *arguments;
    zlist_t *replies_names;       /* of char* */
    zhash_t *replies_table;       /* name -> omb_service_t* */
} omb_service_t;

/* Definition of an agent: what it is and what it offers. */
typedef struct omb_definition {
    char *name;
    char *my_class;
    bool class_set_explicitly;
    char *package;
    char *family;
    char *version;
    char *description;
    char *json;
    char *json_legacy_v3;
    char *json_legacy_v4;
    zlist_t *attributes_names;    /* of char*, declaration order */
    zlist_t *inputs_names;
    zlist_t *outputs_names;
    zlist_t *services_names;
    zhash_t *attributes_table;    /* name -> omb_io_t* */
    zhash_t *inputs_table;
    zhash_t *outputs_table;
    zhash_t *services_table;      /* name -> omb_service_t* */
} omb_definition_t;

/* Mapping and split elements: our input takes the values of an output of another agent. */
typedef struct omb_mapping_element {
    uint64_t id;
    char *from_input;
    char *to_agent;
    char *to_output;
} omb_mapping_element_t;
typedef omb_mapping_element_t omb_split_element_t;

typedef struct omb_mapping {
    char *json;
    char *json_legacy;
    zlist_t *map_elements;        /* of omb_mapping_element_t*, order of addition */
    zlist_t *split_elements;      /* of omb_split_element_t* */
} omb_mapping_t;

typedef struct omb_core_context omb_core_context;

/* Agent record. */
struct ombagent {
    char *uuid;                   /* NULL once the agent is destroyed */
    char *state;
    bool is_virtual;
    omb_core_context *context;    /* set while activated */
    char *omb_channel;
    zlist_t *activity_cb_list;    /* of omb_observer_t*, cb is ombagent_fn* */
    zlist_t *agent_event_cb_list; /* of omb_observer_t*, cb is ombagent_agent_events_fn* */
    bool enforce_constraints;
    char *definition_path;
    char *mapping_path;
    omb_definition_t *definition;
    omb_mapping_t *mapping;
    bool rt_timestamps_enabled;
    int64_t rt_current_timestamp;
    bool rt_synchronous_mode;
    bool network_need_to_send_definition_update;
    bool network_need_to_send_mapping_update;
    bool network_request_outputs_from_mapped_agents;
    bool network_activation_during_runtime;
    bool is_whole_agent_muted;
    zlist_t *mute_cb_list;        /* of omb_observer_t*, cb is ombagent_mute_fn* */
    zlist_t *elections;           /* of char*, or NULL */
};

/* The process-wide context of the library. */
struct omb_core_context {
    zhash_t *peer_headers;
    FILE *log_file;
    bool log_in_stream;
    bool log_in_file;
    bool log_in_console;
    bool use_syslog;
    bool use_color_in_console;
    bool log_include_data;
    bool log_include_services;
    omb_log_level_t log_level;
    omb_log_level_t log_file_level;
    size_t log_file_max_line_length;
    char log_file_path[OMB_MAX_PATH_LENGTH];
    uint32_t log_nb_of_entries;
    bool log_no_warning_if_undefined_service;

    /* default-agent wrappers */
    zhash_t *observed_inputs;     /* name -> observed IO wrapper */
    zhash_t *observed_outputs;
    zhash_t *observed_attributes;
    zhash_t *service_cb_wrappers; /* name -> service wrapper */
    zlist_t *mute_cb_wrappers;
    zlist_t *agent_event_cb_wrappers;
    zlist_t *freeze_callbacks;
    zlist_t *forced_stop_callbacks;

    /* network settings */
    bool network_allow_ipc;
    bool network_allow_inproc;
    unsigned int network_zyre_port;
    int network_hwm_value;
    unsigned int network_discovery_interval;
    unsigned int network_agent_timeout;
    unsigned int network_publishing_port;
    unsigned int network_log_stream_port;
    bool network_shall_raise_file_descriptors_limit;
    bool external_stop;
    bool is_frozen;
    zhash_t *brokers;
    char *agent_endpoint;
    char *advertised_endpoint;
    char *our_broker_endpoint;
    int64_t rt_current_time;

    /* security */
    bool security_enabled;
    zactor_t *security_auth;
    zcert_t *security_cert;
    char *security_public_certificates_directory;

    /* network performance test */
    int64_t performance_msg_counter;
    int64_t performance_msg_count_target;
    int64_t performance_msg_size;
    int64_t performance_start;
    int64_t performance_stop;
    bool enable_publication_debug;

    /* network monitor */
    void *monitor;
    zlist_t *monitor_callbacks;
    bool monitor_shall_start_stop_agent;

    zhash_t *elections;           /* election name -> zlist_t* of agent uuids */
    char *network_device;
    char *ip_address;
    char *command_line;
    char *replay_channel;
    zlist_t *timers;
    int process_id;
    bool unbounded_pipe;
    char *network_ipc_folder_path;
    char *network_ipc_full_path;
    char *network_ipc_endpoint;
    zhash_t *zyre_peers;          /* peer uuid -> peer record */
    zlist_t *zyre_callbacks;      /* channel observers */
    zhash_t *agents;              /* uuid -> ombagent_t*, activated agents, not owning */
    zhash_t *created_agents;      /* uuid -> ombagent_t*, owning */
    zhash_t *remote_agents;       /* uuid -> remote agent */
    zlist_t *splitters;

    /* live only while the network runs */
    zactor_t *network_actor;
    zsock_t *internal_pipe;
    void *node;                   /* discovery node */
    zsock_t *publisher;
    zsock_t *ipc_publisher;
    zsock_t *inproc_publisher;
    zsock_t *logger;
    zloop_t *loop;
};

OMB_EXPORT extern omb_core_context *core_context;
OMB_EXPORT extern ombagent_t *core_agent;

/* ---------------------------------------------------------------------------------------------
 * Context and agents
 * ------------------------------------------------------------------------------------------- */
OMB_EXPORT void omb_clear_context(void);

OMB_EXPORT ombagent_t *ombagent_new(const char *name, bool activate);
OMB_EXPORT void ombagent_destroy(ombagent_t **agent);
OMB_EXPORT omb_result_t ombagent_activate(ombagent_t *agent);
OMB_EXPORT omb_result_t ombagent_deactivate(ombagent_t *agent);
OMB_EXPORT bool ombagent_is_activated(ombagent_t *agent);
OMB_EXPORT void ombagent_observe(ombagent_t *agent, ombagent_fn cb, void *my_data);
OMB_EXPORT void ombagent_observe_agent_events(ombagent_t *agent, ombagent_agent_events_fn cb,
                                              void *my_data);

OMB_EXPORT omb_result_t ombagent_set_name(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_name(ombagent_t *agent);
OMB_EXPORT char *ombagent_uuid(ombagent_t *agent);
OMB_EXPORT omb_result_t ombagent_set_state(ombagent_t *agent, const char *state);
OMB_EXPORT char *ombagent_state(ombagent_t *agent);
OMB_EXPORT void ombagent_mute(ombagent_t *agent);
OMB_EXPORT void ombagent_unmute(ombagent_t *agent);
OMB_EXPORT bool ombagent_is_muted(ombagent_t *agent);
OMB_EXPORT void ombagent_observe_mute(ombagent_t *agent, ombagent_mute_fn cb, void *my_data);

OMB_EXPORT int64_t ombagent_rt_get_current_timestamp(ombagent_t *agent);
OMB_EXPORT void ombagent_rt_set_timestamps(ombagent_t *agent, bool enable);
OMB_EXPORT bool ombagent_rt_timestamps(ombagent_t *agent);
OMB_EXPORT void ombagent_rt_set_synchronous_mode(ombagent_t *agent, bool enable);
OMB_EXPORT bool ombagent_rt_synchronous_mode(ombagent_t *agent);
OMB_EXPORT void omb_rt_set_time(int64_t microseconds);
OMB_EXPORT int64_t omb_rt_time(void);

/* ---------------------------------------------------------------------------------------------
 * Definitions
 * ------------------------------------------------------------------------------------------- */
OMB_EXPORT omb_result_t ombagent_definition_load_str(ombagent_t *agent, const char *json_str);
OMB_EXPORT omb_result_t ombagent_definition_load_file(ombagent_t *agent, const char *file_path);
OMB_EXPORT void ombagent_clear_definition(ombagent_t *agent);
OMB_EXPORT char *ombagent_definition_json(ombagent_t *agent);
OMB_EXPORT char *ombagent_definition_package(ombagent_t *agent);
OMB_EXPORT char *ombagent_definition_class(ombagent_t *agent);
OMB_EXPORT char *ombagent_family(ombagent_t *agent);
OMB_EXPORT char *ombagent_definition_description(ombagent_t *agent);
OMB_EXPORT char *ombagent_definition_version(ombagent_t *agent);
OMB_EXPORT void ombagent_definition_set_package(ombagent_t *agent, const char *package);
OMB_EXPORT void ombagent_definition_set_class(ombagent_t *agent, const char *my_class);
OMB_EXPORT void ombagent_set_family(ombagent_t *agent, const char *family);
OMB_EXPORT void ombagent_definition_set_description(ombagent_t *agent, const char *description);
OMB_EXPORT void ombagent_definition_set_version(ombagent_t *agent, const char *version);
OMB_EXPORT omb_result_t ombagent_input_create(ombagent_t *agent, const char *name,
                                              omb_io_value_type_t value_type, void *value,
                                              size_t size);
OMB_EXPORT omb_result_t ombagent_output_create(ombagent_t *agent, const char *name,
                                               omb_io_value_type_t value_type, void *value,
                                               size_t size);
OMB_EXPORT omb_result_t ombagent_attribute_create(ombagent_t *agent, const char *name,
                                                  omb_io_value_type_t value_type, void *value,
                                                  size_t size);
OMB_EXPORT omb_result_t ombagent_input_remove(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_output_remove(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_attribute_remove(ombagent_t *agent, const char *name);
OMB_EXPORT void ombagent_definition_set_path(ombagent_t *agent, const char *path);
OMB_EXPORT void ombagent_definition_save(ombagent_t *agent);

/* Default-agent forms. */
OMB_EXPORT omb_result_t omb_agent_set_name(const char *name);
OMB_EXPORT char *omb_agent_name(void);
OMB_EXPORT char *omb_agent_uuid(void);
OMB_EXPORT void omb_agent_set_family(const char *family);
OMB_EXPORT char *omb_agent_family(void);
OMB_EXPORT omb_result_t omb_agent_set_state(const char *state);
OMB_EXPORT char *omb_agent_state(void);
OMB_EXPORT void omb_agent_mute(void);
OMB_EXPORT void omb_agent_unmute(void);
OMB_EXPORT bool omb_agent_is_muted(void);
OMB_EXPORT void omb_observe_mute(omb_mute_fn cb, void *my_data);
OMB_EXPORT void omb_observe_agent_events(omb_agent_events_fn cb, void *my_data);
OMB_EXPORT int64_t omb_rt_get_current_timestamp(void);
OMB_EXPORT void omb_rt_set_timestamps(bool enable);
OMB_EXPORT bool omb_rt_timestamps(void);
OMB_EXPORT void omb_rt_set_synchronous_mode(bool enable);
OMB_EXPORT bool omb_rt_synchronous_mode(void);
OMB_EXPORT omb_result_t omb_definition_load_str(const char *json_str);
OMB_EXPORT omb_result_t omb_definition_load_file(const char *file_path);
OMB_EXPORT void omb_clear_definition(void);
OMB_EXPORT char *omb_definition_json(void);
OMB_EXPORT char *omb_definition_package(void);
OMB_EXPORT char *omb_definition_class(void);
OMB_EXPORT char *omb_definition_description(void);
OMB_EXPORT char *omb_definition_version(void);
OMB_EXPORT void omb_definition_set_package(const char *package);
OMB_EXPORT void omb_definition_set_class(const char *my_class);
OMB_EXPORT void omb_definition_set_description(const char *description);
OMB_EXPORT void omb_definition_set_version(const char *version);
OMB_EXPORT omb_result_t omb_input_create(const char *name, omb_io_value_type_t value_type,
                                         void *value, size_t size);
OMB_EXPORT omb_result_t omb_output_create(const char *name, omb_io_value_type_t value_type,
                                          void *value, size_t size);
OMB_EXPORT omb_result_t omb_attribute_create(const char *name, omb_io_value_type_t value_type,
                                             void *value, size_t size);
OMB_EXPORT omb_result_t omb_input_remove(const char *name);
OMB_EXPORT omb_result_t omb_output_remove(const char *name);
OMB_EXPORT omb_result_t omb_attribute_remove(const char *name);
OMB_EXPORT void omb_definition_set_path(const char *path);
OMB_EXPORT void ombagent_clear_mappings(ombagent_t *agent);
OMB_EXPORT void omb_definition_save(void);

/* ---- IO values, constraints, descriptions, detailed types, observers, output mute: begin ---- */
typedef struct _zmsg_t zmsg_t;

/* Writers: the value is converted into the IO's value type. */
OMB_EXPORT omb_result_t ombagent_input_set_bool(ombagent_t *agent, const char *name, bool value);
OMB_EXPORT omb_result_t ombagent_input_set_int(ombagent_t *agent, const char *name, int value);
OMB_EXPORT omb_result_t ombagent_input_set_double(ombagent_t *agent, const char *name,
                                                  double value);
OMB_EXPORT omb_result_t ombagent_input_set_string(ombagent_t *agent, const char *name,
                                                  const char *value);
OMB_EXPORT omb_result_t ombagent_input_set_impulsion(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_input_set_data(ombagent_t *agent, const char *name, void *data,
                                                size_t size);
OMB_EXPORT omb_result_t ombagent_output_set_bool(ombagent_t *agent, const char *name, bool value);
OMB_EXPORT omb_result_t ombagent_output_set_int(ombagent_t *agent, const char *name, int value);
OMB_EXPORT omb_result_t ombagent_output_set_double(ombagent_t *agent, const char *name,
                                                   double value);
OMB_EXPORT omb_result_t ombagent_output_set_string(ombagent_t *agent, const char *name,
                                                   const char *value);
OMB_EXPORT omb_result_t ombagent_output_set_impulsion(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_output_set_data(ombagent_t *agent, const char *name, void *data,
                                                 size_t size);
/* The message stays the caller's. */
OMB_EXPORT omb_result_t ombagent_output_set_zmsg(ombagent_t *agent, const char *name,
                                                 zmsg_t *msg);
OMB_EXPORT omb_result_t ombagent_attribute_set_bool(ombagent_t *agent, const char *name,
                                                    bool value);
OMB_EXPORT omb_result_t ombagent_attribute_set_int(ombagent_t *agent, const char *name, int value);
OMB_EXPORT omb_result_t ombagent_attribute_set_double(ombagent_t *agent, const char *name,
                                                      double value);
OMB_EXPORT omb_result_t ombagent_attribute_set_string(ombagent_t *agent, const char *name,
                                                      const char *value);
OMB_EXPORT omb_result_t ombagent_attribute_set_data(ombagent_t *agent, const char *name,
                                                    void *data, size_t size);

/* Readers: implicit conversions log a warning. Texts and buffers returned belong to the caller. */
OMB_EXPORT bool ombagent_input_bool(ombagent_t *agent, const char *name);
OMB_EXPORT int ombagent_input_int(ombagent_t *agent, const char *name);
OMB_EXPORT double ombagent_input_double(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_input_string(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_input_data(ombagent_t *agent, const char *name, void **data,
                                            size_t *size);
OMB_EXPORT omb_result_t ombagent_input_buffer(ombagent_t *agent, const char *name, void **data,
                                              size_t *size);
/* The message returned belongs to the caller; none when the bytes do not decode. */
OMB_EXPORT omb_result_t ombagent_input_zmsg(ombagent_t *agent, const char *name, zmsg_t **msg);
OMB_EXPORT bool ombagent_output_bool(ombagent_t *agent, const char *name);
OMB_EXPORT int ombagent_output_int(ombagent_t *agent, const char *name);
OMB_EXPORT double ombagent_output_double(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_output_string(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_output_data(ombagent_t *agent, const char *name, void **data,
                                             size_t *size);
OMB_EXPORT omb_result_t ombagent_output_buffer(ombagent_t *agent, const char *name, void **data,
                                               size_t *size);
OMB_EXPORT bool ombagent_attribute_bool(ombagent_t *agent, const char *name);
OMB_EXPORT int ombagent_attribute_int(ombagent_t *agent, const char *name);
OMB_EXPORT double ombagent_attribute_double(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_attribute_string(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_attribute_data(ombagent_t *agent, const char *name, void **data,
                                                size_t *size);
OMB_EXPORT omb_result_t ombagent_attribute_buffer(ombagent_t *agent, const char *name,
                                                  void **data, size_t *size);

/* Queries. Name lists are freed with omb_free_io_list. */
OMB_EXPORT omb_io_value_type_t ombagent_input_type(ombagent_t *agent, const char *name);
OMB_EXPORT omb_io_value_type_t ombagent_output_type(ombagent_t *agent, const char *name);
OMB_EXPORT omb_io_value_type_t ombagent_attribute_type(ombagent_t *agent, const char *name);
OMB_EXPORT size_t ombagent_input_count(ombagent_t *agent);
OMB_EXPORT size_t ombagent_output_count(ombagent_t *agent);
OMB_EXPORT size_t ombagent_attribute_count(ombagent_t *agent);
OMB_EXPORT char **ombagent_input_list(ombagent_t *agent, size_t *nb_of_elements);
OMB_EXPORT char **ombagent_output_list(ombagent_t *agent, size_t *nb_of_elements);
OMB_EXPORT char **ombagent_attribute_list(ombagent_t *agent, size_t *nb_of_elements);
OMB_EXPORT void omb_free_io_list(char **list, size_t nb_of_elements);
OMB_EXPORT bool ombagent_input_exists(ombagent_t *agent, const char *name);
OMB_EXPORT bool ombagent_output_exists(ombagent_t *agent, const char *name);
OMB_EXPORT bool ombagent_attribute_exists(ombagent_t *agent, const char *name);
/* Reset the stored value without calling observers or publishing. */
OMB_EXPORT void ombagent_clear_input(ombagent_t *agent, const char *name);
OMB_EXPORT void ombagent_clear_output(ombagent_t *agent, const char *name);
OMB_EXPORT void ombagent_clear_attribute(ombagent_t *agent, const char *name);

/* Constraints: "min N", "max N", "[A, B]" on numbers, "~ REGEX" on texts. */
OMB_EXPORT void ombagent_constraints_enforce(ombagent_t *agent, bool enforce);
OMB_EXPORT omb_result_t ombagent_input_add_constraint(ombagent_t *agent, const char *name,
                                                      const char *constraint);
OMB_EXPORT omb_result_t ombagent_output_add_constraint(ombagent_t *agent, const char *name,
                                                       const char *constraint);
OMB_EXPORT omb_result_t ombagent_attribute_add_constraint(ombagent_t *agent, const char *name,
                                                          const char *constraint);
OMB_EXPORT omb_result_t ombagent_input_set_description(ombagent_t *agent, const char *name,
                                                       const char *description);
OMB_EXPORT omb_result_t ombagent_output_set_description(ombagent_t *agent, const char *name,
                                                        const char *description);
OMB_EXPORT omb_result_t ombagent_attribute_set_description(ombagent_t *agent, const char *name,
                                                           const char *description);
OMB_EXPORT char *ombagent_input_description(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_output_description(ombagent_t *agent, const char *name);
OMB_EXPORT char *ombagent_attribute_description(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_input_set_detailed_type(ombagent_t *agent, const char *name,
                                                         const char *type_name,
                                                         const char *specification);
OMB_EXPORT omb_result_t ombagent_output_set_detailed_type(ombagent_t *agent, const char *name,
                                                          const char *type_name,
                                                          const char *specification);
OMB_EXPORT omb_result_t ombagent_attribute_set_detailed_type(ombagent_t *agent, const char *name,
                                                             const char *type_name,
                                                             const char *specification);

/* Observers, called after each successful write, in registration order, without locks held. */
OMB_EXPORT void ombagent_observe_input(ombagent_t *agent, const char *name, ombagent_io_fn cb,
                                       void *my_data);
OMB_EXPORT void ombagent_observe_output(ombagent_t *agent, const char *name, ombagent_io_fn cb,
                                        void *my_data);
OMB_EXPORT void ombagent_observe_attribute(ombagent_t *agent, const char *name, ombagent_io_fn cb,
                                           void *my_data);

/* A muted output still changes value and calls its observers; it is not published. */
OMB_EXPORT void ombagent_output_mute(ombagent_t *agent, const char *name);
OMB_EXPORT void ombagent_output_unmute(ombagent_t *agent, const char *name);
OMB_EXPORT bool ombagent_output_is_muted(ombagent_t *agent, const char *name);

/* Hexadecimal text to bytes: a new buffer of strlen(text) / 2 bytes, or none. */
OMB_EXPORT char *model_string_to_bytes(const char *text);
/* ---- IO values, constraints, descriptions, detailed types, observers, output mute: end ---- */

/* ---------------------------------------------------------------------------------------------
 * Internals used by other programs of the suite
 * ------------------------------------------------------------------------------------------- */
OMB_EXPORT void model_read_write_lock(const char *function, int line);
OMB_EXPORT void model_read_write_unlock(const char *function, int line);
OMB_EXPORT size_t model_clean_string(char *string, int64_t max);
OMB_EXPORT void definition_free_definition(omb_definition_t **definition);
OMB_EXPORT omb_definition_t *parser_load_definition(const char *json_str);
OMB_EXPORT char *parser_export_definition(omb_definition_t *definition);
OMB_EXPORT omb_mapping_t *parser_load_mapping(const char *json_str);
OMB_EXPORT char *parser_export_mapping(omb_mapping_t *mapping);
OMB_EXPORT uint64_t mapping_djb2_hash(const unsigned char *text);
OMB_EXPORT omb_mapping_element_t *mapping_create_mapping_element(const char *from_input,
                                                                 const char *to_agent,
                                                                 const char *to_output);
OMB_EXPORT omb_split_element_t *mapping_create_split_element(const char *from_input,
                                                             const char *to_agent,
                                                             const char *to_output);
OMB_EXPORT void mapping_free_mapping(omb_mapping_t **mapping);

/* ---- Mappings: begin ---- */
/*
 * A mapping element says that one of our inputs takes the values of an output of another
 * agent. Elements are identified by mapping_djb2_hash of "input.agent.output".
 */
OMB_EXPORT omb_result_t ombagent_mapping_load_str(ombagent_t *agent, const char *json_str);
OMB_EXPORT omb_result_t ombagent_mapping_load_file(ombagent_t *agent, const char *file_path);
OMB_EXPORT char *ombagent_mapping_json(ombagent_t *agent); /* caller frees */
OMB_EXPORT size_t ombagent_mapping_count(ombagent_t *agent);
OMB_EXPORT void ombagent_clear_mappings(ombagent_t *agent);
OMB_EXPORT void ombagent_clear_mappings_with_agent(ombagent_t *agent, const char *agent_name);
OMB_EXPORT void ombagent_clear_mappings_for_input(ombagent_t *agent, const char *input_name);
/* Returns the element's id (also for an element that already exists), 0 when refused. */
OMB_EXPORT uint64_t ombagent_mapping_add(ombagent_t *agent, const char *from_our_input,
                                         const char *to_agent, const char *with_output);
OMB_EXPORT omb_result_t ombagent_mapping_remove_with_id(ombagent_t *agent, uint64_t id);
OMB_EXPORT omb_result_t ombagent_mapping_remove_with_name(ombagent_t *agent,
                                                          const char *from_our_input,
                                                          const char *to_agent,
                                                          const char *with_output);
/* Ask newly mapped agents for their current output values. */
OMB_EXPORT void ombagent_mapping_set_outputs_request(ombagent_t *agent, bool notify);
OMB_EXPORT bool ombagent_mapping_outputs_request(ombagent_t *agent);
OMB_EXPORT void ombagent_mapping_set_path(ombagent_t *agent, const char *path);
OMB_EXPORT void ombagent_mapping_save(ombagent_t *agent);

/* Default-agent forms. */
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

/* Whether two mapping documents hold the same element ids (order and names not compared). */
OMB_EXPORT bool mapping_is_equal(const char *first_json, const char *second_json);
/* ---- Mappings: end ---- */

/* ---- Splits: begin ---- */
/*
 * A split element makes one of our inputs a worker for an output of another agent: each value
 * of that output goes to only one of its workers, by credit. Ids as for mapping elements.
 */
OMB_EXPORT uint64_t ombagent_split_add(ombagent_t *agent, const char *from_our_input,
                                       const char *to_agent, const char *with_output);
OMB_EXPORT omb_result_t ombagent_split_remove_with_id(ombagent_t *agent, uint64_t id);
OMB_EXPORT omb_result_t ombagent_split_remove_with_name(ombagent_t *agent,
                                                        const char *from_our_input,
                                                        const char *to_agent,
                                                        const char *with_output);
OMB_EXPORT size_t ombagent_split_count(ombagent_t *agent);
OMB_EXPORT uint64_t omb_split_add(const char *from_our_input, const char *to_agent,
                                  const char *with_output);
OMB_EXPORT omb_result_t omb_split_remove_with_id(uint64_t id);
OMB_EXPORT omb_result_t omb_split_remove_with_name(const char *from_our_input,
                                                   const char *to_agent, const char *with_output);
OMB_EXPORT size_t omb_split_count(void);
/* ---- Splits: end ---- */

/* ---- Network, peers and channels: begin ---- */
/* One record per remote peer of the discovery network (core_context->zyre_peers). */
typedef struct omb_zyre_peer {
    char *peer_id;                    /* peer uuid */
    char *name;
    zsock_t *subscriber;              /* SUB socket on its publications, or none */
    int reconnected;                  /* ENTER events received while the record existed */
    bool has_joined_private_channel;
    char *protocol;                   /* its "protocol" header, or none */
} omb_zyre_peer_t;

/* One record per agent of another process (core_context->remote_agents). */
typedef struct omb_remote_agent {
    char *uuid;
    omb_zyre_peer_t *peer;
    omb_core_context *context;
    omb_definition_t *definition;     /* never none */
    bool shall_send_outputs_request;
    omb_mapping_t *mapping;           /* or none */
    zlist_t *subscriptions;           /* of char*, topics subscribed at that agent */
    int timer_id;                     /* planned outputs request, -1 when none */
} omb_remote_agent_t;

typedef void (omb_forced_stop_fn)(void *my_data);
typedef void (omb_freeze_fn)(bool is_frozen, void *my_data);
/* Every discovery event: "ENTER", "EXIT", "JOIN", "LEAVE", "SHOUT", "WHISPER", "LEADER",
 * "EVASIVE", "SILENT"; headers and message are copies valid during the call. */
typedef void (omb_channels_fn)(const char *event, const char *peer_id, const char *peer_name,
                               const char *peer_address, const char *channel, zhash_t *headers,
                               zmsg_t *msg, void *my_data);

/* Start and stop of the network. */
OMB_EXPORT omb_result_t omb_start_with_device(const char *network_device, unsigned int port);
OMB_EXPORT omb_result_t omb_start_with_ip(const char *ip_address, unsigned int port);
OMB_EXPORT omb_result_t omb_start_with_brokers(const char *agent_endpoint);
OMB_EXPORT void omb_stop(void);
OMB_EXPORT bool omb_is_started(void);
OMB_EXPORT zsock_t *omb_pipe_to_ruvidevi(void);
OMB_EXPORT zsock_t *omb_pipe_inside_ruvidevi(void);
OMB_EXPORT void omb_unbind_pipe(void);
/* Prints the count of in-process deliveries waiting for the network thread (debug aid). */
OMB_EXPORT void omb_monitor_pipe_stack(bool monitor);
OMB_EXPORT void omb_observe_forced_stop(omb_forced_stop_fn cb, void *my_data);
OMB_EXPORT void omb_set_command_line(const char *line);
OMB_EXPORT void omb_set_command_line_from_args(int argc, const char *const argv[]);
OMB_EXPORT char *omb_command_line(void);

/* Freeze: no publication is sent or handled while frozen. */
OMB_EXPORT void omb_freeze(void);
OMB_EXPORT void omb_unfreeze(void);
OMB_EXPORT bool omb_is_frozen(void);
OMB_EXPORT void omb_observe_freeze(omb_freeze_fn cb, void *my_data);

/* Channels (discovery groups), messages to peers and agents, extra headers. */
OMB_EXPORT void omb_observe_channels(omb_channels_fn cb, void *my_data);
OMB_EXPORT omb_result_t omb_channel_join(const char *channel);
OMB_EXPORT void omb_channel_leave(const char *channel);
OMB_EXPORT omb_result_t omb_channel_shout_str(const char *channel, const char *format, ...)
    OMB_PRINTF(2, 3);
OMB_EXPORT omb_result_t omb_channel_shout_data(const char *channel, void *data, size_t size);
/* Takes the message when it is sent (handle set to none); a refused message stays the caller's. */
OMB_EXPORT omb_result_t omb_channel_shout_zmsg(const char *channel, zmsg_t **msg_p);
OMB_EXPORT omb_result_t omb_channel_whisper_str(const char *agent_name_or_agent_id_or_peer_id,
                                                const char *format, ...) OMB_PRINTF(2, 3);
OMB_EXPORT omb_result_t omb_channel_whisper_data(const char *agent_name_or_agent_id_or_peer_id,
                                                 void *data, size_t size);
/* Destroys the message (handle set to none) when at least one target matched. */
OMB_EXPORT omb_result_t omb_channel_whisper_zmsg(const char *agent_name_or_agent_id_or_peer_id,
                                                 zmsg_t **msg_p);
OMB_EXPORT omb_result_t omb_peer_add_header(const char *key, const char *value);
OMB_EXPORT omb_result_t omb_peer_remove_header(const char *key);

/* The mutex around every call on the discovery node (core_context->node). */
OMB_EXPORT void s_lock_zyre_peer(const char *function, int line);
OMB_EXPORT void s_unlock_zyre_peer(const char *function, int line);
/* ---- Network, peers and channels: end ---- */

/* ---- Network monitor: begin ---- */
/* Watches the network interface of the agent network from a thread of its own. */
typedef enum {
    OMB_NETWORK_DEVICE_AVAILABLE = 1,             /* the watched interface is back */
    OMB_NETWORK_DEVICE_NOT_AVAILABLE = 2,         /* the watched interface disappeared */
    OMB_NETWORK_ADDRESS_CHANGED = 3,              /* the interface in use has another IPv4 address */
    OMB_NETWORK_DEVICE_AVAILABLE_AFTER_RESTART = 4 /* for programs; never raised by the monitor */
} omb_monitor_event_t;

/* Runs on the monitor thread; texts valid during the call, ip_address may be none. */
typedef void (omb_monitor_fn)(omb_monitor_event_t event, const char *device,
                              const char *ip_address, void *my_data);

/* Period in milliseconds. A second start is only logged. */
OMB_EXPORT void omb_monitor_start(unsigned int period);
/* Also knows a device and a beacon port to start the network with when the device appears. */
OMB_EXPORT void omb_monitor_start_with_network(unsigned int period, const char *network_device,
                                               unsigned int port);
/* Waits for the monitor thread; never call it from a monitor callback. */
OMB_EXPORT void omb_monitor_stop(void);
OMB_EXPORT bool omb_monitor_is_running(void);
OMB_EXPORT void omb_observe_monitor(omb_monitor_fn cb, void *my_data);
/* Let the monitor stop the network when its device disappears and start it again when it is
 * back or its address changed. */
OMB_EXPORT void omb_monitor_set_start_stop(bool flag);
/* ---- Network monitor: end ---- */

/* ---- Administrative commands: begin ---- */
/*
 * Supervising peers may whisper commands that set the log file path (SET_LOG_PATH), the
 * definition and mapping paths of an agent (SET_DEFINITION_PATH, SET_MAPPING_PATH) and save
 * those files. By default such a path must stay inside a folder chosen in this process: the
 * folder of the current log file (or the default log folder), the folders of the agent's current
 * definition and mapping paths, and the folder given with omb_remote_paths_set_folder. A relative
 * path is taken in the first of those folders; absolute paths elsewhere, "..", symbolic links
 * leading out and existing files that are not regular files are refused with an ERROR line.
 * An agent without definition or mapping path thus accepts none from peers until the program
 * sets one, sets a folder here, or opts in with omb_remote_paths_allow_anywhere(true), which
 * lets peers use any path this process may write. Settings are cleared with the context.
 */
OMB_EXPORT void omb_remote_paths_set_folder(const char *folder); /* NULL or "": none */
OMB_EXPORT char *omb_remote_paths_folder(void);                  /* caller frees; NULL: none */
OMB_EXPORT void omb_remote_paths_allow_anywhere(bool allow);
OMB_EXPORT bool omb_remote_paths_anywhere(void);
/* ---- Administrative commands: end ---- */

/* ---- Security, brokers, elections, network settings and timers: begin ---- */
/* CURVE security. With a private certificate file, peers are accepted only when their public
 * certificate is in the directory; without one, a certificate is generated and any peer with a
 * valid handshake is accepted ("*"). Read at the next start. */
OMB_EXPORT omb_result_t omb_enable_security(const char *private_certificate_file,
                                            const char *public_certificates_directory);
OMB_EXPORT void omb_disable_security(void);
/* The process's authenticator (created on demand), for other sockets that accept the same peers. */
OMB_EXPORT zactor_t *omb_zmq_authenticator(void);

/* Gossip brokers, used by omb_start_with_brokers. */
OMB_EXPORT omb_result_t omb_broker_add(const char *broker_endpoint);
OMB_EXPORT omb_result_t omb_broker_add_secure(const char *broker_endpoint,
                                              const char *path_to_public_certificate_for_broker);
OMB_EXPORT void omb_clear_brokers(void);
OMB_EXPORT void omb_broker_enable_with_endpoint(const char *our_broker_endpoint);
OMB_EXPORT void omb_broker_set_advertized_endpoint(const char *advertised_endpoint);

/* Elections: the outcome arrives as OMB_AGENT_WON_ELECTION or OMB_AGENT_LOST_ELECTION. */
#define OMB_MAX_ELECTION_NAME_LENGTH 251
OMB_EXPORT omb_result_t ombagent_election_join(ombagent_t *agent, const char *election_name);
OMB_EXPORT omb_result_t ombagent_election_leave(ombagent_t *agent, const char *election_name);
OMB_EXPORT omb_result_t omb_election_join(const char *election_name);
OMB_EXPORT omb_result_t omb_election_leave(const char *election_name);

/* Network settings: the interval, time-out and high-water marks also act on a running network. */
OMB_EXPORT void omb_net_set_discovery_interval(unsigned int interval_ms);
OMB_EXPORT void omb_net_set_timeout(unsigned int duration_ms);
OMB_EXPORT void omb_net_set_publishing_port(unsigned int port);
OMB_EXPORT void omb_net_set_log_stream_port(unsigned int port);
OMB_EXPORT void omb_net_set_high_water_marks(int hwm_value);
OMB_EXPORT void omb_set_ipc_dir(const char *path);
OMB_EXPORT char *omb_ipc_dir(void);
OMB_EXPORT void omb_set_ipc(bool allow);
OMB_EXPORT bool omb_has_ipc(void);
OMB_EXPORT void omb_set_inproc(bool allow);
OMB_EXPORT bool omb_get_inproc(void);
OMB_EXPORT void omb_net_raise_sockets_limit(void);
/* Names and IPv4 addresses of the machine's interfaces (at most 16), freed with the functions below. */
#define OMB_MAX_NET_DEVICES 16
OMB_EXPORT char **omb_net_devices_list(int *nb);
OMB_EXPORT char **omb_net_addresses_list(int *nb);
OMB_EXPORT void omb_free_net_devices_list(char **devices, int nb);
OMB_EXPORT void omb_free_net_addresses_list(char **addresses, int nb);

/* Timers on the network thread: the callback runs every delay_ms, `times` times (0: for ever),
 * without the model mutex. Only while the network runs. */
typedef void (omb_timer_fn)(int timer_id, void *my_data);
OMB_EXPORT int omb_timer_start(size_t delay_ms, size_t times, omb_timer_fn cb, void *my_data);
OMB_EXPORT void omb_timer_stop(int timer_id);
/* ---- Security, brokers, elections, network settings and timers: end ---- */

/* ---- Services: begin ---- */
/*
 * A service is a named operation of an agent: typed arguments, optional named replies (each
 * with its own arguments) and, in the process that owns the agent, a callback. Argument lists
 * passed to the library are consumed by it; name lists are freed with omb_free_services_list.
 */
OMB_EXPORT void omb_service_args_add_int(omb_service_arg_t **list, int value);
OMB_EXPORT void omb_service_args_add_bool(omb_service_arg_t **list, bool value);
OMB_EXPORT void omb_service_args_add_double(omb_service_arg_t **list, double value);
OMB_EXPORT void omb_service_args_add_string(omb_service_arg_t **list, const char *value);
OMB_EXPORT void omb_service_args_add_data(omb_service_arg_t **list, void *value, size_t size);
OMB_EXPORT omb_service_arg_t *omb_service_args_clone(omb_service_arg_t *list);
OMB_EXPORT void omb_service_args_destroy(omb_service_arg_t **list);

/* The list is consumed (freed, *list set to none) whatever the result. */
OMB_EXPORT omb_result_t ombagent_service_call(ombagent_t *agent, const char *agent_name_or_uuid,
                                              const char *service_name, omb_service_arg_t **list,
                                              const char *token);

OMB_EXPORT omb_result_t ombagent_service_init(ombagent_t *agent, const char *name,
                                              ombagent_service_fn cb, void *my_data);
OMB_EXPORT omb_result_t ombagent_service_remove(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_service_set_description(ombagent_t *agent, const char *name,
                                                         const char *description);
OMB_EXPORT char *ombagent_service_description(ombagent_t *agent, const char *name);
OMB_EXPORT omb_result_t ombagent_service_arg_add(ombagent_t *agent, const char *service_name,
                                                 const char *arg_name, omb_io_value_type_t type);
OMB_EXPORT omb_result_t ombagent_service_arg_remove(ombagent_t *agent, const char *service_name,
                                                    const char *arg_name);
OMB_EXPORT omb_result_t ombagent_service_arg_set_description(ombagent_t *agent,
                                                             const char *service_name,
                                                             const char *arg_name,
                                                             const char *description);
OMB_EXPORT char *ombagent_service_arg_description(ombagent_t *agent, const char *service_name,
                                                  const char *arg_name);
OMB_EXPORT omb_result_t ombagent_service_reply_add(ombagent_t *agent, const char *service_name,
                                                   const char *reply_name);
OMB_EXPORT omb_result_t ombagent_service_reply_remove(ombagent_t *agent, const char *service_name,
                                                      const char *reply_name);
OMB_EXPORT omb_result_t ombagent_service_reply_set_description(ombagent_t *agent,
                                                               const char *service_name,
                                                               const char *reply_name,
                                                               const char *description);
OMB_EXPORT char *ombagent_service_reply_description(ombagent_t *agent, const char *service_name,
                                                    const char *reply_name);
OMB_EXPORT omb_result_t ombagent_service_reply_arg_add(ombagent_t *agent,
                                                       const char *service_name,
                                                       const char *reply_name,
                                                       const char *arg_name,
                                                       omb_io_value_type_t type);
OMB_EXPORT omb_result_t ombagent_service_reply_arg_remove(ombagent_t *agent,
                                                          const char *service_name,
                                                          const char *reply_name,
                                                          const char *arg_name);
OMB_EXPORT omb_result_t ombagent_service_reply_arg_set_description(ombagent_t *agent,
                                                                   const char *service_name,
                                                                   const char *reply_name,
                                                                   const char *arg_name,
                                                                   const char *description);
OMB_EXPORT char *ombagent_service_reply_arg_description(ombagent_t *agent,
                                                        const char *service_name,
                                                        const char *reply_name,
                                                        const char *arg_name);
OMB_EXPORT size_t ombagent_service_count(ombagent_t *agent);
OMB_EXPORT bool ombagent_service_exists(ombagent_t *agent, const char *name);
OMB_EXPORT char **ombagent_service_list(ombagent_t *agent, size_t *nb_of_elements);
/* The declared arguments themselves, not a copy: valid until the definition changes. */
OMB_EXPORT omb_service_arg_t *ombagent_service_args_first(ombagent_t *agent,
                                                          const char *service_name);
OMB_EXPORT size_t ombagent_service_args_count(ombagent_t *agent, const char *service_name);
OMB_EXPORT bool ombagent_service_arg_exists(ombagent_t *agent, const char *service_name,
                                            const char *arg_name);
OMB_EXPORT bool ombagent_service_has_replies(ombagent_t *agent, const char *service_name);
OMB_EXPORT bool ombagent_service_has_reply(ombagent_t *agent, const char *service_name,
                                           const char *reply_name);
OMB_EXPORT char **ombagent_service_reply_names(ombagent_t *agent, const char *service_name,
                                               size_t *service_replies_nbr);
OMB_EXPORT omb_service_arg_t *ombagent_service_reply_args_first(ombagent_t *agent,
                                                                const char *service_name,
                                                                const char *reply_name);
OMB_EXPORT size_t ombagent_service_reply_args_count(ombagent_t *agent, const char *service_name,
                                                    const char *reply_name);
OMB_EXPORT bool ombagent_service_reply_arg_exists(ombagent_t *agent, const char *service_name,
                                                  const char *reply_name, const char *arg_name);
OMB_EXPORT void omb_free_services_list(char **list, size_t nb_of_elements);

/* Default-agent forms. */
OMB_EXPORT omb_result_t omb_service_call(const char *agent_name_or_uuid, const char *service_name,
                                         omb_service_arg_t **list, const char *token);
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

/*
 * Rebuilds the arguments of a received call: one record per declared argument of `service`,
 * each taken from the next frame of `msg` (popped); `*args` must be none. Frames after the
 * last declared argument stay in `msg`. On failure the list is freed and *args is none.
 */
OMB_EXPORT omb_result_t service_make_values_to_arguments_from_message(omb_service_arg_t **args,
                                                                      omb_service_t *service,
                                                                      zmsg_t *msg);
/* ---- Services: end ---- */

/* ---- Default-agent API: begin ---- */
/* The default agent's forms of the agent API act on core_agent, created on first use. */
OMB_EXPORT void omb_constraints_enforce(bool enforce);

/* IO values: readers and writers of the default agent's inputs, outputs and attributes. */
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
OMB_EXPORT omb_result_t omb_output_set_bool(const char *name, bool value);
OMB_EXPORT omb_result_t omb_output_set_int(const char *name, int value);
OMB_EXPORT omb_result_t omb_output_set_double(const char *name, double value);
OMB_EXPORT omb_result_t omb_output_set_string(const char *name, const char *value);
OMB_EXPORT omb_result_t omb_output_set_data(const char *name, void *data, size_t size);
OMB_EXPORT omb_result_t omb_attribute_set_bool(const char *name, bool value);
OMB_EXPORT omb_result_t omb_attribute_set_int(const char *name, int value);
OMB_EXPORT omb_result_t omb_attribute_set_double(const char *name, double value);
OMB_EXPORT omb_result_t omb_attribute_set_string(const char *name, const char *value);
OMB_EXPORT omb_result_t omb_attribute_set_data(const char *name, void *data, size_t size);
OMB_EXPORT omb_result_t omb_input_set_impulsion(const char *name);
OMB_EXPORT omb_result_t omb_output_set_impulsion(const char *name);
OMB_EXPORT omb_result_t omb_output_set_zmsg(const char *name, zmsg_t *msg);
OMB_EXPORT omb_result_t omb_input_zmsg(const char *name, zmsg_t **msg);
/* Queries, constraints, descriptions, detailed types and output mute. */
OMB_EXPORT omb_io_value_type_t omb_input_type(const char *name);
OMB_EXPORT size_t omb_input_count(void);
OMB_EXPORT char **omb_input_list(size_t *nb_of_elements);
OMB_EXPORT bool omb_input_exists(const char *name);
OMB_EXPORT void omb_clear_input(const char *name);
OMB_EXPORT omb_result_t omb_input_add_constraint(const char *name, const char *constraint);
OMB_EXPORT omb_result_t omb_input_set_description(const char *name, const char *description);
OMB_EXPORT char *omb_input_description(const char *name);
OMB_EXPORT omb_result_t omb_input_set_detailed_type(const char *name, const char *type_name,
                                                    const char *specification);
OMB_EXPORT omb_io_value_type_t omb_output_type(const char *name);
OMB_EXPORT size_t omb_output_count(void);
OMB_EXPORT char **omb_output_list(size_t *nb_of_elements);
OMB_EXPORT bool omb_output_exists(const char *name);
OMB_EXPORT void omb_clear_output(const char *name);
OMB_EXPORT omb_result_t omb_output_add_constraint(const char *name, const char *constraint);
OMB_EXPORT omb_result_t omb_output_set_description(const char *name, const char *description);
OMB_EXPORT char *omb_output_description(const char *name);
OMB_EXPORT omb_result_t omb_output_set_detailed_type(const char *name, const char *type_name,
                                                     const char *specification);
OMB_EXPORT omb_io_value_type_t omb_attribute_type(const char *name);
OMB_EXPORT size_t omb_attribute_count(void);
OMB_EXPORT char **omb_attribute_list(size_t *nb_of_elements);
OMB_EXPORT bool omb_attribute_exists(const char *name);
OMB_EXPORT void omb_clear_attribute(const char *name);
OMB_EXPORT omb_result_t omb_attribute_add_constraint(const char *name, const char *constraint);
OMB_EXPORT omb_result_t omb_attribute_set_description(const char *name, const char *description);
OMB_EXPORT char *omb_attribute_description(const char *name);
OMB_EXPORT omb_result_t omb_attribute_set_detailed_type(const char *name, const char *type_name,
                                                        const char *specification);
OMB_EXPORT void omb_output_mute(const char *name);
OMB_EXPORT void omb_output_unmute(const char *name);
OMB_EXPORT bool omb_output_is_muted(const char *name);
/* IO observers: the callback gets the agent-level arguments without the agent. */
OMB_EXPORT void omb_observe_input(const char *name, omb_io_fn cb, void *my_data);
OMB_EXPORT void omb_observe_output(const char *name, omb_io_fn cb, void *my_data);
OMB_EXPORT void omb_observe_attribute(const char *name, omb_io_fn cb, void *my_data);

/* Deprecated: an attribute was formerly called a parameter. Each of these logs a warning and
 * does what its omb_attribute_ / ombagent_attribute_ replacement does. */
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
/* ---- Default-agent API: end ---- */

/* ---- JSON tree and generator: begin ---- */
/*
 * JSON: a parsed tree (omb_json_node_t), a streaming generator (omb_json_t) and an event
 * parser (omb_json_parse_from_str / omb_json_parse_from_file).
 */
typedef enum {
    OMB_JSON_STRING = 1,
    OMB_JSON_NUMBER = 2,
    OMB_JSON_MAP = 3,
    OMB_JSON_ARRAY = 4,
    OMB_JSON_TRUE = 5,
    OMB_JSON_FALSE = 6,
    OMB_JSON_NULL = 7,
    /* Events of the event parser only. */
    OMB_JSON_KEY = 9,
    OMB_JSON_MAP_END = 10,
    OMB_JSON_ARRAY_END = 11,
    OMB_JSON_BOOL = 12
} omb_json_value_type_t;

/* Bits of u.number.flags. */
#define OMB_JSON_NUMBER_INT_VALID 0x01    /* u.number.i holds the value */
#define OMB_JSON_NUMBER_DOUBLE_VALID 0x02 /* u.number.d holds the value */

/*
 * One node of a parsed tree, laid out exactly like yajl's tree value. A tree owns all its
 * texts and children (allocated with malloc) and is freed as a whole by
 * omb_json_node_destroy. Keys of a map keep their order, duplicates included.
 */
typedef struct _omb_json_node_t omb_json_node_t;
struct _omb_json_node_t {
    int type; /* an omb_json_value_type_t from 1 to 7, 0 for a node not filled yet */
    union {
        char *string;
        struct {
            int64_t i;          /* valid when flags has OMB_JSON_NUMBER_INT_VALID */
            double d;           /* valid when flags has OMB_JSON_NUMBER_DOUBLE_VALID */
            char *r;            /* the number as written in the input */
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

/* Parsing accepts comments and text after the complete document. Returns none on failure. */
OMB_EXPORT omb_json_node_t *omb_json_node_parse_from_str(const char *content);
OMB_EXPORT omb_json_node_t *omb_json_node_parse_from_str2(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
OMB_EXPORT omb_json_node_t *omb_json_node_parse_from_file(const char *path);
/* Deep copy. */
OMB_EXPORT omb_json_node_t *omb_json_node_dup(const omb_json_node_t *root);
/* Indented text of the tree, caller frees; none when it cannot be generated. */
OMB_EXPORT char *omb_json_node_dump(const omb_json_node_t *value);
/* Inserts a copy of node_to_insert: under key into a map (replacing the value of an
 * existing key in place), or at the end of an array (key ignored). */
OMB_EXPORT void omb_json_node_insert(omb_json_node_t *parent, const char *key,
                                     const omb_json_node_t *node_to_insert);
/* Same below parent at path (none: parent itself); on success *node_to_insert is freed
 * and set to none, otherwise the caller keeps it. */
OMB_EXPORT void omb_json_node_insert2(omb_json_node_t *parent, const char *key,
                                      const char **path, omb_json_node_t **node_to_insert);
/* Node at a none-terminated path of keys and array indexes, pointing into the tree. */
OMB_EXPORT omb_json_node_t *omb_json_node_find(const omb_json_node_t *node, const char **path);
OMB_EXPORT bool omb_json_node_is_integer(const omb_json_node_t *value);
OMB_EXPORT bool omb_json_node_is_double(const omb_json_node_t *value);
/* A zero-filled node (kind 0) for the caller to fill with malloc'ed payload. */
OMB_EXPORT omb_json_node_t *omb_json_node_new(void);
OMB_EXPORT void omb_json_node_destroy(omb_json_node_t **self_p);
OMB_EXPORT void omb_json_node_test(void);

/* Streaming generator: indented output with UTF-8 validation of strings. */
typedef struct _omb_json_t omb_json_t;
OMB_EXPORT omb_json_t *omb_json_new(void);
OMB_EXPORT void omb_json_destroy(omb_json_t **self_p);
OMB_EXPORT void omb_json_open_map(omb_json_t *json);
OMB_EXPORT void omb_json_close_map(omb_json_t *json);
OMB_EXPORT void omb_json_open_array(omb_json_t *json);
OMB_EXPORT void omb_json_close_array(omb_json_t *json);
OMB_EXPORT void omb_json_add_null(omb_json_t *json);
OMB_EXPORT void omb_json_add_bool(omb_json_t *json, bool value);
OMB_EXPORT void omb_json_add_int(omb_json_t *json, int64_t value);
OMB_EXPORT void omb_json_add_double(omb_json_t *json, double value);
/* Also adds the keys of maps; none is written as an empty string. */
OMB_EXPORT void omb_json_add_string(omb_json_t *json, const char *value);
OMB_EXPORT void omb_json_print(omb_json_t *json);
/* Copies of the text produced so far (caller frees), or none on failure. */
OMB_EXPORT char *omb_json_dump(omb_json_t *json);
OMB_EXPORT char *omb_json_compact_dump(omb_json_t *json);
/* Tree parsed from the text produced so far, or none. */
OMB_EXPORT omb_json_node_t *omb_json_node_for(omb_json_t *json);
/* Writes the whole tree at the current place. */
OMB_EXPORT void omb_json_insert_node(omb_json_t *json, const omb_json_node_t *node);

/* Event parser: one call per JSON event in document order. value is a NUL-terminated text
 * (size its length) for OMB_JSON_STRING, OMB_JSON_NUMBER and OMB_JSON_KEY, an int 0 or 1
 * (size 4) for OMB_JSON_BOOL, none otherwise (size 0); valid during the call only. */
typedef void (*omb_json_fn)(omb_json_value_type_t type, void *value, size_t size,
                            void *my_data);
/* OMB_SUCCESS when the whole document was read, OMB_FAILURE after an error line. */
OMB_EXPORT omb_result_t omb_json_parse_from_str(const char *content, omb_json_fn cb,
                                                void *my_data);
OMB_EXPORT omb_result_t omb_json_parse_from_file(const char *path, omb_json_fn cb,
                                                 void *my_data);
OMB_EXPORT void omb_json_test(void);
/* ---- JSON tree and generator: end ---- */

#ifdef __cplusplus
}
#endif

#endif /* RUVIDEVI_H */
