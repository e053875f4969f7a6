// Internals shared by the JSON tree (omb_json_node.cpp) and the generator and event parser
// (omb_json.cpp).
#pragma once

#include "omb_private.h"

#include <cstdio>
#include <cstdlib>
#include <locale.h>

// Deepest nesting of maps and arrays accepted when parsing. Deeper input is refused: it would
// make the recursive copy, write and release of trees overflow the stack, and no document of
// the suite comes near it.
#define OMB_JSON_MAX_PARSE_DEPTH 1024

// Deepest nesting yajl's generator can write (its YAJL_MAX_DEPTH is 128 and it refuses the
// 128th level). We refuse it ourselves before calling yajl: yajl counts a refused open as a
// level anyway, and a close without an open drives its depth below zero; both then make it
// index its state array out of bounds.
#define OMB_JSON_MAX_GEN_DEPTH 127

// Size of the buffer for yajl's error texts.
#define OMB_JSON_ERROR_BUFFER_SIZE 1024

// Errors go to the library's log on behalf of the default agent, under the name of the
// public function that failed.
#define OMB_JSON_ERROR(function, ...) omb_log(OMB_LOG_ERROR, (function), __VA_ARGS__)

// Allocation helpers that never return none.
void *omb_json_malloc(size_t size);
void *omb_json_calloc(size_t count, size_t size);
char *omb_json_strdup(const char *text);
char *omb_json_strndup(const char *text, size_t length);

// The "C" locale, for reading and writing numbers whatever the program's locale is.
locale_t omb_json_c_locale(void);

// Writes a tree into a generator; false (after an error line) when the generator refused an
// element, in which case the rest of the tree is not written.
bool omb_json_write_node(omb_json_t *json, const omb_json_node_t *node);
