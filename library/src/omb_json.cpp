// JSON generator (omb_json_t) on yajl's generator, and the event parser.

#include "omb_json_private.h"

#include <yajl/yajl_gen.h>
#include <yajl/yajl_parse.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

struct _omb_json_t {
    yajl_gen gen;
    // Open maps and arrays, kept alongside yajl's own count so that we never ask yajl for a
    // level it cannot hold nor for a close without an open (see OMB_JSON_MAX_GEN_DEPTH).
    size_t depth;
};

/* ------------------------------------------------------------------------------------------
 * Generator
 * ---------------------------------------------------------------------------------------- */

static const char *s_reason(yajl_gen_status status)
{
    switch (status) {
    case yajl_gen_keys_must_be_strings:
        return "a JSON key must be a string";
    case yajl_max_depth_exceeded:
        return "maximum generation depth was exceeded";
    case yajl_gen_in_error_state:
        return "impossible to add new elements while in error state (correct error first)";
    case yajl_gen_generation_complete:
        return "a complete JSON document has been generated";
    case yajl_gen_invalid_number:
        return "an invalid floating point value has been passed";
    case yajl_gen_no_buf:
        return "a print callback was passed in, so there is no internal buffer to get from";
    case yajl_gen_invalid_string:
        return "an invalid string was passed";
    default:
        return "";
    }
}

// True on success; otherwise logs the operation that failed with yajl's reason.
static bool s_check(const char *operation, yajl_gen_status status)
{
    if (status == yajl_gen_status_ok)
        return true;
    OMB_JSON_ERROR("s_omb_json_error", "%s - %s", operation, s_reason(status));
    return false;
}

static omb_json_t *s_new(bool beautify)
{
    omb_json_t *json = static_cast<omb_json_t *>(omb_json_calloc(1, sizeof(omb_json_t)));
    json->gen = yajl_gen_alloc(nullptr);
    omb_ASSERT_ALLOC(json->gen);
    yajl_gen_config(json->gen, yajl_gen_beautify, beautify ? 1 : 0);
    yajl_gen_config(json->gen, yajl_gen_validate_utf8, 1);
    return json;
}

static bool s_open(omb_json_t *json, bool map, const char *operation)
{
    if (json->depth >= OMB_JSON_MAX_GEN_DEPTH)
        return s_check(operation, yajl_max_depth_exceeded);
    yajl_gen_status status = map ? yajl_gen_map_open(json->gen) : yajl_gen_array_open(json->gen);
    if (!s_check(operation, status))
        return false;
    json->depth++;
    return true;
}

static bool s_close(omb_json_t *json, bool map, const char *operation)
{
    if (json->depth == 0)
        return s_check(operation, yajl_gen_generation_complete);
    yajl_gen_status status =
        map ? yajl_gen_map_close(json->gen) : yajl_gen_array_close(json->gen);
    if (!s_check(operation, status))
        return false;
    json->depth--;
    return true;
}

static bool s_add_null(omb_json_t *json)
{
    return s_check("omb_json_add_null", yajl_gen_null(json->gen));
}

static bool s_add_bool(omb_json_t *json, bool value)
{
    return s_check("omb_json_add_bool", yajl_gen_bool(json->gen, value ? 1 : 0));
}

static bool s_add_int(omb_json_t *json, int64_t value)
{
    return s_check("omb_json_add_int",
                   yajl_gen_integer(json->gen, static_cast<long long>(value)));
}

static bool s_add_double(omb_json_t *json, double value)
{
    // yajl prints doubles with sprintf: switch this thread to the "C" locale meanwhile so
    // that a program's own LC_NUMERIC cannot turn the decimal point into a comma.
    locale_t previous = uselocale(omb_json_c_locale());
    yajl_gen_status status = yajl_gen_double(json->gen, value);
    uselocale(previous);
    return s_check("omb_json_add_double", status);
}

// A string that yajl refuses (not UTF-8, or in a bad place) is replaced by null.
static bool s_add_string(omb_json_t *json, const char *value)
{
    if (!value)
        value = "";
    yajl_gen_status status = yajl_gen_string(
        json->gen, reinterpret_cast<const unsigned char *>(value), strlen(value));
    if (s_check("omb_json_add_string", status))
        return true;
    OMB_JSON_ERROR("omb_json_add_string", "Trying to add 'null' instead");
    return s_add_null(json);
}

bool omb_json_write_node(omb_json_t *json, const omb_json_node_t *node)
{
    if (!node)
        return true;
    switch (node->type) {
    case OMB_JSON_STRING:
        return s_add_string(json, node->u.string);
    case OMB_JSON_NUMBER:
        if (node->u.number.flags & OMB_JSON_NUMBER_INT_VALID)
            return s_add_int(json, node->u.number.i);
        return s_add_double(json, node->u.number.d);
    case OMB_JSON_MAP:
        if (!s_open(json, true, "omb_json_open_map"))
            return false;
        for (size_t i = 0; i < node->u.object.len; i++) {
            if (!s_add_string(json, node->u.object.keys[i]) ||
                !omb_json_write_node(json, node->u.object.values[i]))
                return false;
        }
        return s_close(json, true, "omb_json_close_map");
    case OMB_JSON_ARRAY:
        if (!s_open(json, false, "omb_json_open_array"))
            return false;
        for (size_t i = 0; i < node->u.array.len; i++) {
            if (!omb_json_write_node(json, node->u.array.values[i]))
                return false;
        }
        return s_close(json, false, "omb_json_close_array");
    case OMB_JSON_TRUE:
        return s_add_bool(json, true);
    case OMB_JSON_FALSE:
        return s_add_bool(json, false);
    case OMB_JSON_NULL:
        return s_add_null(json);
    default:
        return true;
    }
}

// The text produced so far, not NUL-terminated; false after an error line naming operation.
static bool s_text(omb_json_t *json, const char *operation, const char **text, size_t *length)
{
    const unsigned char *buffer = nullptr;
    size_t len = 0;
    if (!s_check(operation, yajl_gen_get_buf(json->gen, &buffer, &len)))
        return false;
    *text = reinterpret_cast<const char *>(buffer);
    *length = len;
    return true;
}

omb_json_t *omb_json_new(void)
{
    return s_new(true);
}

void omb_json_destroy(omb_json_t **self_p)
{
    omb_REQUIRE(self_p);
    if (!*self_p)
        return;
    yajl_gen_free((*self_p)->gen);
    free(*self_p);
    *self_p = nullptr;
}

void omb_json_open_map(omb_json_t *json)
{
    omb_REQUIRE(json);
    s_open(json, true, "omb_json_open_map");
}

void omb_json_close_map(omb_json_t *json)
{
    omb_REQUIRE(json);
    s_close(json, true, "omb_json_close_map");
}

void omb_json_open_array(omb_json_t *json)
{
    omb_REQUIRE(json);
    s_open(json, false, "omb_json_open_array");
}

void omb_json_close_array(omb_json_t *json)
{
    omb_REQUIRE(json);
    s_close(json, false, "omb_json_close_array");
}

void omb_json_add_null(omb_json_t *json)
{
    omb_REQUIRE(json);
    s_add_null(json);
}

void omb_json_add_bool(omb_json_t *json, bool value)
{
    omb_REQUIRE(json);
    s_add_bool(json, value);
}

void omb_json_add_int(omb_json_t *json, int64_t value)
{
    omb_REQUIRE(json);
    s_add_int(json, value);
}

void omb_json_add_double(omb_json_t *json, double value)
{
    omb_REQUIRE(json);
    s_add_double(json, value);
}

void omb_json_add_string(omb_json_t *json, const char *value)
{
    omb_REQUIRE(json);
    s_add_string(json, value);
}

void omb_json_insert_node(omb_json_t *json, const omb_json_node_t *node)
{
    omb_REQUIRE(json);
    omb_REQUIRE(node);
    omb_json_write_node(json, node);
}

void omb_json_print(omb_json_t *json)
{
    omb_REQUIRE(json);
    const char *text = nullptr;
    size_t length = 0;
    if (!s_text(json, "omb_json_print", &text, &length))
        return;
    fwrite(text, 1, length, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

char *omb_json_dump(omb_json_t *json)
{
    omb_REQUIRE(json);
    const char *text = nullptr;
    size_t length = 0;
    if (!s_text(json, "omb_json_dump", &text, &length))
        return nullptr;
    return omb_json_strndup(text, length);
}

omb_json_node_t *omb_json_node_for(omb_json_t *json)
{
    omb_REQUIRE(json);
    const char *text = nullptr;
    size_t length = 0;
    if (!s_text(json, "omb_json_node_for", &text, &length))
        return nullptr;
    char *copy = omb_json_strndup(text, length);
    omb_json_node_t *tree = omb_json_node_parse_from_str(copy);
    free(copy);
    return tree;
}

char *omb_json_compact_dump(omb_json_t *json)
{
    omb_REQUIRE(json);
    omb_json_node_t *tree = omb_json_node_for(json);
    if (!tree)
        return nullptr; // the parse error is logged; an unfinished document has no compact form
    omb_json_t *compact = s_new(false);
    char *text = nullptr;
    if (omb_json_write_node(compact, tree))
        text = omb_json_dump(compact);
    omb_json_destroy(&compact);
    omb_json_node_destroy(&tree);
    return text;
}

/* ------------------------------------------------------------------------------------------
 * Event parser
 * ---------------------------------------------------------------------------------------- */

#define OMB_JSON_READ_BUFFER_SIZE 65536

namespace {
struct event_parser_t {
    yajl_handle handle;
    omb_json_fn cb;
    void *my_data;
    size_t depth;
    bool too_deep;
    char buffer[OMB_JSON_READ_BUFFER_SIZE];
};
} // namespace

static void s_emit(void *ctx, omb_json_value_type_t type, void *value, size_t size)
{
    event_parser_t *parser = static_cast<event_parser_t *>(ctx);
    parser->cb(type, value, size, parser->my_data);
}

static void s_emit_text(void *ctx, omb_json_value_type_t type, const void *text, size_t length)
{
    char *copy = omb_json_strndup(static_cast<const char *>(text), length);
    s_emit(ctx, type, copy, length);
    free(copy);
}

static int s_ev_null(void *ctx)
{
    s_emit(ctx, OMB_JSON_NULL, nullptr, 0);
    return 1;
}

static int s_ev_boolean(void *ctx, int value)
{
    int b = value ? 1 : 0;
    s_emit(ctx, OMB_JSON_BOOL, &b, sizeof(b));
    return 1;
}

static int s_ev_number(void *ctx, const char *text, size_t length)
{
    s_emit_text(ctx, OMB_JSON_NUMBER, text, length);
    return 1;
}

static int s_ev_string(void *ctx, const unsigned char *text, size_t length)
{
    s_emit_text(ctx, OMB_JSON_STRING, text, length);
    return 1;
}

static int s_ev_key(void *ctx, const unsigned char *text, size_t length)
{
    s_emit_text(ctx, OMB_JSON_KEY, text, length);
    return 1;
}

static int s_ev_open(void *ctx, omb_json_value_type_t type)
{
    event_parser_t *parser = static_cast<event_parser_t *>(ctx);
    if (parser->depth >= OMB_JSON_MAX_PARSE_DEPTH) {
        parser->too_deep = true;
        return 0; // cancels the parse
    }
    parser->depth++;
    s_emit(ctx, type, nullptr, 0);
    return 1;
}

static int s_ev_close(void *ctx, omb_json_value_type_t type)
{
    event_parser_t *parser = static_cast<event_parser_t *>(ctx);
    parser->depth--;
    s_emit(ctx, type, nullptr, 0);
    return 1;
}

static int s_ev_start_map(void *ctx)
{
    return s_ev_open(ctx, OMB_JSON_MAP);
}

static int s_ev_end_map(void *ctx)
{
    return s_ev_close(ctx, OMB_JSON_MAP_END);
}

static int s_ev_start_array(void *ctx)
{
    return s_ev_open(ctx, OMB_JSON_ARRAY);
}

static int s_ev_end_array(void *ctx)
{
    return s_ev_close(ctx, OMB_JSON_ARRAY_END);
}

static const yajl_callbacks s_event_callbacks = {
    s_ev_null,      s_ev_boolean, nullptr,      nullptr,          s_ev_number,    s_ev_string,
    s_ev_start_map, s_ev_key,     s_ev_end_map, s_ev_start_array, s_ev_end_array,
};

static event_parser_t *s_event_parser_new(omb_json_fn cb, void *my_data)
{
    event_parser_t *parser =
        static_cast<event_parser_t *>(omb_json_calloc(1, sizeof(event_parser_t)));
    parser->cb = cb;
    parser->my_data = my_data;
    parser->handle = yajl_alloc(&s_event_callbacks, nullptr, parser);
    omb_ASSERT_ALLOC(parser->handle);
    yajl_config(parser->handle, yajl_allow_trailing_garbage, 1);
    return parser;
}

static void s_event_parser_destroy(event_parser_t **parser_p)
{
    yajl_free((*parser_p)->handle);
    free(*parser_p);
    *parser_p = nullptr;
}

// Logs the parse error, rendered against the text yajl was given last.
static void s_event_error(event_parser_t *parser, const char *function, const char *text,
                          size_t length)
{
    if (parser->too_deep) {
        OMB_JSON_ERROR(function, "nesting deeper than %d levels", OMB_JSON_MAX_PARSE_DEPTH);
        return;
    }
    unsigned char *error = yajl_get_error(
        parser->handle, 1, reinterpret_cast<const unsigned char *>(text), length);
    OMB_JSON_ERROR(function, "%s", error ? reinterpret_cast<char *>(error) : "");
    if (error)
        yajl_free_error(parser->handle, error);
}

omb_result_t omb_json_parse_from_str(const char *content, omb_json_fn cb, void *my_data)
{
    omb_REQUIRE(content);
    omb_REQUIRE(cb);
    event_parser_t *parser = s_event_parser_new(cb, my_data);
    size_t length = strlen(content);
    yajl_status status =
        yajl_parse(parser->handle, reinterpret_cast<const unsigned char *>(content), length);
    if (status == yajl_status_ok)
        status = yajl_complete_parse(parser->handle);
    if (status != yajl_status_ok)
        s_event_error(parser, "omb_json_parse_from_str", content, length);
    s_event_parser_destroy(&parser);
    return status == yajl_status_ok ? OMB_SUCCESS : OMB_FAILURE;
}

// Reads one line (its line feed included) of at most capacity bytes; returns its length,
// 0 at the end of the file or on a read error.
static size_t s_read_line(FILE *file, char *buffer, size_t capacity)
{
    size_t length = 0;
    while (length < capacity) {
        int c = getc(file);
        if (c == EOF)
            break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return length;
}

omb_result_t omb_json_parse_from_file(const char *path, omb_json_fn cb, void *my_data)
{
    omb_REQUIRE(path);
    omb_REQUIRE(cb);
    static const char *function = "omb_json_parse_from_file";
    FILE *file = fopen(path, "re");
    if (!file) {
        OMB_JSON_ERROR(function, "could not open %s", path);
        return OMB_FAILURE;
    }
    event_parser_t *parser = s_event_parser_new(cb, my_data);
    yajl_status status = yajl_status_ok;
    size_t length = 0;
    bool read_error = false;
    while (true) {
        size_t n = s_read_line(file, parser->buffer, OMB_JSON_READ_BUFFER_SIZE - 2);
        if (n == 0) {
            if (ferror(file)) {
                OMB_JSON_ERROR(function, "could not read %s", path);
                read_error = true;
            }
            break;
        }
        length = n;
        parser->buffer[length] = '\0';
        status = yajl_parse(parser->handle, reinterpret_cast<unsigned char *>(parser->buffer),
                            length);
        if (status != yajl_status_ok)
            break;
    }
    if (status == yajl_status_ok)
        status = yajl_complete_parse(parser->handle);
    if (status != yajl_status_ok)
        s_event_error(parser, function, parser->buffer, length);
    fclose(file);
    s_event_parser_destroy(&parser);
    return (status == yajl_status_ok && !read_error) ? OMB_SUCCESS : OMB_FAILURE;
}

/* ------------------------------------------------------------------------------------------
 * Self-test
 * ---------------------------------------------------------------------------------------- */

static void s_print_event(omb_json_value_type_t type, void *value, size_t size, void *my_data)
{
    (void)size;
    int *level = static_cast<int *>(my_data);
    switch (type) {
    case OMB_JSON_MAP:
    case OMB_JSON_ARRAY:
        printf("\n%*s%s\n", 2 * *level, "", type == OMB_JSON_MAP ? "{" : "[");
        (*level)++;
        break;
    case OMB_JSON_MAP_END:
    case OMB_JSON_ARRAY_END:
        (*level)--;
        printf("%*s%s\n", 2 * *level, "", type == OMB_JSON_MAP_END ? "}" : "]");
        break;
    case OMB_JSON_KEY:
        printf("%*sK:%s : ", 2 * *level, "", static_cast<char *>(value));
        break;
    case OMB_JSON_STRING:
    case OMB_JSON_NUMBER:
        printf("%s\n", static_cast<char *>(value));
        break;
    case OMB_JSON_BOOL:
        printf("%s\n", *static_cast<int *>(value) ? "true" : "false");
        break;
    case OMB_JSON_NULL:
        printf("null\n");
        break;
    default:
        break;
    }
}

static void s_add_io(omb_json_t *json, const char *name, const char *type, const char *value)
{
    omb_json_open_map(json);
    omb_json_add_string(json, "name");
    omb_json_add_string(json, name);
    omb_json_add_string(json, "type");
    omb_json_add_string(json, type);
    omb_json_add_string(json, "value");
    omb_json_add_string(json, value);
    omb_json_close_map(json);
}

void omb_json_test(void)
{
    static const char *separator = "\n***************\n\n";
    printf(" * omb_json: ");
    omb_json_t *json = omb_json_new();
    omb_json_open_map(json);
    omb_json_add_string(json, "string");
    omb_json_add_string(json, "text with \"quotes\" and é");
    omb_json_add_string(json, "integer");
    omb_json_add_int(json, -42);
    omb_json_add_string(json, "double");
    omb_json_add_double(json, 3.25);
    omb_json_add_string(json, "true");
    omb_json_add_bool(json, true);
    omb_json_add_string(json, "false");
    omb_json_add_bool(json, false);
    omb_json_add_string(json, "null");
    omb_json_add_null(json);
    omb_json_add_string(json, "definition");
    omb_json_open_map(json);
    omb_json_add_string(json, "name");
    omb_json_add_string(json, "sample");
    omb_json_add_string(json, "inputs");
    omb_json_open_array(json);
    s_add_io(json, "in1", "INTEGER", "1");
    s_add_io(json, "in2", "STRING", "two");
    omb_json_close_array(json);
    omb_json_add_string(json, "services");
    omb_json_open_array(json);
    omb_json_open_map(json);
    omb_json_add_string(json, "name");
    omb_json_add_string(json, "svc");
    omb_json_add_string(json, "arguments");
    omb_json_open_array(json);
    s_add_io(json, "arg1", "DOUBLE", "0.5");
    s_add_io(json, "arg2", "BOOL", "true");
    omb_json_close_array(json);
    omb_json_close_map(json);
    omb_json_close_array(json);
    omb_json_close_map(json);
    omb_json_close_map(json);

    omb_json_print(json);
    printf("%s", separator);
    char *dump = omb_json_dump(json);
    if (dump) {
        printf("%s%s", dump, separator);
        int level = 0;
        omb_json_parse_from_str(dump, s_print_event, &level);
        printf("%s", separator);

        // The sample file: the same document, in a private temporary file.
        char path[] = "/tmp/omb_json_test_XXXXXX";
        int fd = mkstemp(path);
        if (fd >= 0) {
            size_t length = strlen(dump);
            bool written = (write(fd, dump, length) == static_cast<ssize_t>(length));
            close(fd);
            if (written) {
                level = 0;
                omb_json_parse_from_file(path, s_print_event, &level);
            }
            unlink(path);
        }
        free(dump);
    }
    omb_json_destroy(&json);
    printf("\nOK\n");
    fflush(stdout);
}
