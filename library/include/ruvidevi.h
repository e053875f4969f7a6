/*
 * ruvidevi.h: the public interface of libruvidevi, the agent-network library.
 * Usable from C and C++.
 */
#ifndef RUVIDEVI_H
#define RUVIDEVI_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define OMB_EXPORT __attribute__((visibility("default")))
#else
#define OMB_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    OMB_SUCCESS = 0,
    OMB_FAILURE = -1
} omb_result_t;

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
