/*  =========================================================================
    ruvidevi_internal.h - internals of libruvidevi for the suite's own programs

    NOT PART OF THE LIBRARY'S PUBLIC INTERFACE, NOT INSTALLED. The programs of this project
    that relay or mirror other agents (the recorder, the proxy and bridge agents, the editor)
    read the library's records and call a few of its internals; they include this header
    after ruvidevi.h (CMake target Ruvidevi::internal). The records may change with any
    release of the library; other programs use ruvidevi.h only.

    Rules for readers of these records:
    - read and change them only under the model mutex (model_read_write_lock), and call the
      discovery node (core_context->node) only under s_lock_zyre_peer, taken inside the model
      mutex;
    - texts, lists and tables in them are owned by the record that holds them.
    =========================================================================
*/
#ifndef RUVIDEVI_INTERNAL_H
#define RUVIDEVI_INTERNAL_H

#include "ruvidevi.h"

#ifdef __cplusplus
extern "C" {
#endif

//  czmq types of the records; programs that read them include czmq.h.
typedef struct _zlist_t zlist_t;
typedef struct _zloop_t zloop_t;
typedef struct _zcert_t zcert_t;
typedef struct _zrex_t zrex_t;

/*  -------------------------------------------------------------------------
    Records of the library
    ------------------------------------------------------------------------- */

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
    double low;                   /* bound of min and max, minimum of a range; on integer IOs
                                     a whole number (every int is a double exactly) */
    double high;                  /* maximum of a range */
    zrex_t *regexp;               /* regexp constraints: the compiled expression, */
    char *pattern;                /* and the expression as given; NULL otherwise */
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
    struct omb_value_buffer *value_buffer; /* holds the bytes of value.s or value.data; NULL
                                              for other types and empty values */
} omb_io_t;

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

//  The process-wide context (NULL until the first call of the library, and again after
//  omb_clear_context) and the default agent (NULL until the first omb_ call).
OMB_EXPORT extern omb_core_context *core_context;
OMB_EXPORT extern ombagent_t *core_agent;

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

/*  -------------------------------------------------------------------------
    Internal functions used by the suite's programs
    ------------------------------------------------------------------------- */

//  The model mutex: one process-wide, non-recursive mutex around every record above. The
//  arguments name the calling place (__func__, __LINE__) for diagnostics only.
OMB_EXPORT void model_read_write_lock(const char *function, int line);
OMB_EXPORT void model_read_write_unlock(const char *function, int line);
//  The mutex around every call on the discovery node (core_context->node), taken after the
//  model mutex when both are needed.
OMB_EXPORT void s_lock_zyre_peer(const char *function, int line);
OMB_EXPORT void s_unlock_zyre_peer(const char *function, int line);

//  Removes the characters 9 to 13 from `string` in place and cuts it to `max` characters
//  (0 or less: no limit). Not 0 when the text was changed.
OMB_EXPORT size_t model_clean_string(char *string, int64_t max);
//  Hexadecimal text to bytes: a new buffer of strlen(text) / 2 bytes, or NULL for a text of
//  odd length, shorter than 2 characters or with other characters than 0-9, A-F, a-f.
OMB_EXPORT char *model_string_to_bytes(const char *text);

//  Frees a definition with everything it holds and sets *definition to NULL.
OMB_EXPORT void definition_free_definition(omb_definition_t **definition);
//  A new definition read from JSON text (current or legacy form), or NULL (logged).
OMB_EXPORT omb_definition_t *parser_load_definition(const char *json_str);
//  A definition as JSON (current form), a new text.
OMB_EXPORT char *parser_export_definition(omb_definition_t *definition);
//  A new mapping read from JSON text, or NULL (logged).
OMB_EXPORT omb_mapping_t *parser_load_mapping(const char *json_str);
//  A mapping as JSON, a new text: {"mappings": [...], "splits": [...]}.
OMB_EXPORT char *parser_export_mapping(omb_mapping_t *mapping);

//  The 64-bit djb2 hash of a text (start 5381, times 33 plus each byte read as unsigned): the
//  id of the element "input.agent.output".
OMB_EXPORT uint64_t mapping_djb2_hash(const char *text);
//  New mapping and split elements holding copies of the three names, id 0 (the caller sets it).
OMB_EXPORT omb_mapping_element_t *mapping_create_mapping_element(const char *from_input,
                                                                 const char *to_agent,
                                                                 const char *to_output);
OMB_EXPORT omb_split_element_t *mapping_create_split_element(const char *from_input,
                                                             const char *to_agent,
                                                             const char *to_output);
//  Frees a mapping with its elements and sets *mapping to NULL.
OMB_EXPORT void mapping_free_mapping(omb_mapping_t **mapping);
//  Whether two mapping documents hold the same mapping and split element ids (order and names
//  not compared); two NULL texts are equal, one NULL text is not.
OMB_EXPORT bool mapping_is_equal(const char *first_json, const char *second_json);

//  Rebuilds the arguments of a received call: one record per declared argument of `service`,
//  each taken from the next frame of `msg` (popped); *args must be NULL. Frames after the
//  last declared argument stay in `msg`. On failure the list is freed and *args is NULL.
OMB_EXPORT omb_result_t service_make_values_to_arguments_from_message(omb_service_arg_t **args,
                                                                      omb_service_t *service,
                                                                      zmsg_t *msg);

#ifdef __cplusplus
}
#endif

#endif /* RUVIDEVI_INTERNAL_H */
