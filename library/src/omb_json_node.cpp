// Parsed JSON trees: parsing of texts and files, lookup, copy, insertion, release.
//
// Trees are built here on yajl's event parser rather than with yajl_tree_parse, which refuses
// text after the complete document and has no bound on the nesting depth. The node record has
// the layout of yajl's tree value, so the two kinds of tree are interchangeable.

#include "omb_json_private.h"

#include <yajl/yajl_parse.h>
#include <yajl/yajl_tree.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

// Turns JSON text into a tree of heap nodes and offers lookup, deep copy, insertion and release on
// that tree. Each parse entry point ends in s_parse, which feeds the text to yajl; the event
// callbacks share one builder_t and hang each new node on the innermost open container through
// s_attach. A container is attached before its children arrive, so the tree under the root can be
// released whole at any moment of a parse. Trees returned by parsing and copying belong to the
// caller and go back through omb_json_node_destroy, while lookup returns a pointer into the tree
// it was given.
static_assert(sizeof(omb_json_node_t) == sizeof(struct yajl_val_s));
// Equal size alone would not catch swapped members, so the offsets are compared too. A difference
// stops the build here instead of letting one library read the other's nodes wrongly.
static_assert(offsetof(omb_json_node_t, u.number.i) == offsetof(struct yajl_val_s, u.number.i));
static_assert(offsetof(omb_json_node_t, u.number.d) == offsetof(struct yajl_val_s, u.number.d));
static_assert(offsetof(omb_json_node_t, u.number.r) == offsetof(struct yajl_val_s, u.number.r));
static_assert(offsetof(omb_json_node_t, u.number.flags) ==
              offsetof(struct yajl_val_s, u.number.flags));
static_assert(offsetof(omb_json_node_t, u.object.len) ==
              offsetof(struct yajl_val_s, u.object.len));
static_assert(offsetof(omb_json_node_t, u.array.len) == offsetof(struct yajl_val_s, u.array.len));
// The type tag decides which member of the union is read and freed, so the tag values must agree
// as strictly as the layout does.
static_assert(int(OMB_JSON_STRING) == int(yajl_t_string) &&
              int(OMB_JSON_NUMBER) == int(yajl_t_number) &&
              int(OMB_JSON_MAP) == int(yajl_t_object) && int(OMB_JSON_ARRAY) == int(yajl_t_array) &&
              int(OMB_JSON_TRUE) == int(yajl_t_true) && int(OMB_JSON_FALSE) == int(yajl_t_false) &&
              int(OMB_JSON_NULL) == int(yajl_t_null));
static_assert(OMB_JSON_NUMBER_INT_VALID == YAJL_NUMBER_INT_VALID &&
              OMB_JSON_NUMBER_DOUBLE_VALID == YAJL_NUMBER_DOUBLE_VALID);

/* ------------------------------------------------------------------------------------------
 * Shared helpers
 * ---------------------------------------------------------------------------------------- */

void *omb_json_malloc(size_t size)
{
    // malloc(0) may return null, which the check below would take for a failed allocation; asking
    // for one byte keeps null meaning failure only.
    void *p = malloc(size ? size : 1);
    omb_ASSERT_ALLOC(p);
    return p;
}

void *omb_json_calloc(size_t count, size_t size)
{
    // Both factors are raised to at least 1 for the same reason. Copying an empty map or array
    // comes here with a count of 0 and gets a real, freeable block.
    void *p = calloc(count ? count : 1, size ? size : 1);
    omb_ASSERT_ALLOC(p);
    return p;
}

// Grows or shrinks a block, or allocates one when p is null, which is how the first child of an
// empty container gets its array. The old pointer must not be used afterwards, so callers store
// the result straight back.
static void *s_realloc(void *p, size_t size)
{
    void *q = realloc(p, size ? size : 1);
    omb_ASSERT_ALLOC(q);
    return q;
}

// Copies exactly length bytes and adds the terminator. The text itself needs none, which matters
// because yajl hands its events a pointer and a length, not a C string. The caller frees the
// result.
char *omb_json_strndup(const char *text, size_t length)
{
    char *copy = static_cast<char *>(omb_json_malloc(length + 1));
    if (length) // an empty generator hands out no buffer at all
        memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char *omb_json_strdup(const char *text)
{
    return omb_json_strndup(text, strlen(text));
}

// Numbers are read in the "C" locale whatever the program's locale is: JSON writes a full
// stop, while a program that set, say, a German LC_NUMERIC would expect a comma.
locale_t omb_json_c_locale(void) { return omb_c_locale(); }

/* ------------------------------------------------------------------------------------------
 * Building a tree from yajl's events
 * ---------------------------------------------------------------------------------------- */

namespace {

// One open map or array: the node (already attached to its parent) and the room of its
// arrays. A map keeps the key read last until its value arrives.
struct frame_t {
    // Borrowed: the tree owns the node, so closing a frame does not release it.
    omb_json_node_t *node;
    // Number of slots allocated, as opposed to the len in the node, which counts the slots in use.
    // It exists only while the container is open; the finished node does not record it.
    size_t capacity;
    // Owned by the frame until s_attach moves it into the map; stays null for arrays.
    char *pending_key;
};

struct builder_t {
    omb_json_node_t *root;
    // Count of open containers. The innermost one is frames[depth - 1], and 0 means the next value
    // is the root.
    size_t depth;
    // Tells a parse cancelled for its depth from one yajl rejected itself, so that s_parse can
    // word the reason.
    bool too_deep;
    frame_t frames[OMB_JSON_MAX_PARSE_DEPTH];
};

} // namespace

// Takes ownership of node and links it in as the root or as the last child of the innermost open
// container. Members with the same key are not merged here: {"a":1,"a":2} gives a map of length 2,
// in which omb_json_node_find returns the first.
static void s_attach(builder_t *b, omb_json_node_t *node)
{
    if (b->depth == 0) {
        // yajl delivers one top-level value only (no multiple values allowed).
        omb_json_node_destroy(&b->root);
        b->root = node;
        return;
    }
    frame_t *frame = &b->frames[b->depth - 1];
    omb_json_node_t *parent = frame->node;
    if (parent->type == OMB_JSON_MAP) {
        size_t len = parent->u.object.len;
        if (len == frame->capacity) {
            // Room goes 0, 4, 8, 16 and so on, so the fifth child causes the second allocation.
            // For a map, keys and values share this one capacity and therefore have to be resized
            // together.
            frame->capacity = frame->capacity ? frame->capacity * 2 : 4;
            parent->u.object.keys = static_cast<const char **>(
                s_realloc(parent->u.object.keys, frame->capacity * sizeof(char *)));
            parent->u.object.values = static_cast<omb_json_node_t **>(
                s_realloc(parent->u.object.values, frame->capacity * sizeof(omb_json_node_t *)));
        }
        // yajl reports a key before every value of a map.
        parent->u.object.keys[len] = frame->pending_key ? frame->pending_key : omb_json_strdup("");
        parent->u.object.values[len] = node;
        parent->u.object.len = len + 1;
        // The map owns the key now. Were the pointer left here, the next key event would free a
        // string the tree still uses.
        frame->pending_key = nullptr;
    } else {
        size_t len = parent->u.array.len;
        if (len == frame->capacity) {
            frame->capacity = frame->capacity ? frame->capacity * 2 : 4;
            parent->u.array.values = static_cast<omb_json_node_t **>(
                s_realloc(parent->u.array.values, frame->capacity * sizeof(omb_json_node_t *)));
        }
        parent->u.array.values[len] = node;
        parent->u.array.len = len + 1;
    }
}

// The node comes zeroed, so its pointers are null and its lengths 0 until filled in; it can be
// destroyed right away.
static omb_json_node_t *s_node(int type)
{
    omb_json_node_t *node = omb_json_node_new();
    node->type = type;
    return node;
}

// Sets the number's flags from its text: bit 0 when the text is an integer that fits in
// 64 bits, bit 1 when the whole text converts to a double without range error.
static void s_fill_number(omb_json_node_t *node, const char *text, size_t length)
{
    // The original text is kept even if neither conversion succeeds, so 1e400 ends with no flag
    // set but its digits are still there.
    node->u.number.r = omb_json_strndup(text, length);
    node->u.number.flags = 0;
    const char *r = node->u.number.r;
    // A fraction or an exponent rules out the integer reading whatever the value: 20.5 and 1e3 get
    // the double flag alone, while 10 gets both flags.
    bool integer_text = (strpbrk(r, ".eE") == nullptr);
    if (integer_text) {
        char *end = nullptr;
        // strtoll_l sets errno only on failure and never clears it, so an old error would
        // otherwise be taken for an overflow. With 9223372036854775808, one above the largest
        // 64-bit value, it becomes ERANGE and the integer flag stays off, while the double below
        // is still valid.
        errno = 0;
        long long i = strtoll_l(r, &end, 10, omb_json_c_locale());
        if (errno == 0 && end != r && *end == '\0') {
            node->u.number.i = static_cast<int64_t>(i);
            node->u.number.flags |= OMB_JSON_NUMBER_INT_VALID;
        }
    }
    char *end = nullptr;
    errno = 0;
    double d = strtod_l(r, &end, omb_json_c_locale());
    // Stored even when the conversion went out of range, so d means something only if the double
    // flag is set.
    node->u.number.d = d;
    if (errno == 0 && end != r && *end == '\0')
        node->u.number.flags |= OMB_JSON_NUMBER_DOUBLE_VALID;
}

static int s_on_null(void *ctx)
{
    s_attach(static_cast<builder_t *>(ctx), s_node(OMB_JSON_NULL));
    return 1;
}

static int s_on_boolean(void *ctx, int value)
{
    s_attach(static_cast<builder_t *>(ctx), s_node(value ? OMB_JSON_TRUE : OMB_JSON_FALSE));
    return 1;
}

static int s_on_number(void *ctx, const char *text, size_t length)
{
    omb_json_node_t *node = s_node(OMB_JSON_NUMBER);
    s_fill_number(node, text, length);
    s_attach(static_cast<builder_t *>(ctx), node);
    return 1;
}

// The text arrives with its escapes already decoded by yajl and is valid only during the event,
// hence the copy.
static int s_on_string(void *ctx, const unsigned char *text, size_t length)
{
    omb_json_node_t *node = s_node(OMB_JSON_STRING);
    node->u.string = omb_json_strndup(reinterpret_cast<const char *>(text), length);
    s_attach(static_cast<builder_t *>(ctx), node);
    return 1;
}

static int s_open(builder_t *b, int type)
{
    // The frames array has exactly this many entries, so the test has to come before the write
    // below. Depth 0 up to the limit minus 1 may still open a container.
    if (b->depth >= OMB_JSON_MAX_PARSE_DEPTH) {
        b->too_deep = true;
        return 0; // cancels the parse
    }
    omb_json_node_t *node = s_node(type);
    // Must run before depth is raised: s_attach looks at the innermost open frame, which at this
    // point is still the parent. Afterwards the node would be attached to itself.
    s_attach(b, node);
    b->frames[b->depth] = frame_t{node, 0, nullptr};
    b->depth++;
    return 1;
}

static int s_on_start_map(void *ctx)
{
    return s_open(static_cast<builder_t *>(ctx), OMB_JSON_MAP);
}

static int s_on_start_array(void *ctx)
{
    return s_open(static_cast<builder_t *>(ctx), OMB_JSON_ARRAY);
}

// Only keeps the key; the entry is made when its value arrives, so keys and values always grow in
// step. A key event comes only inside a map, so depth is at least 1 here.
static int s_on_map_key(void *ctx, const unsigned char *text, size_t length)
{
    builder_t *b = static_cast<builder_t *>(ctx);
    frame_t *frame = &b->frames[b->depth - 1];
    free(frame->pending_key);
    frame->pending_key = omb_json_strndup(reinterpret_cast<const char *>(text), length);
    return 1;
}

// Serves the end of both maps and arrays. The node needs no work, as it was attached when it was
// opened; only the frame is given up.
static int s_on_end(void *ctx)
{
    builder_t *b = static_cast<builder_t *>(ctx);
    // Lowered first, so that the index now names the frame being closed.
    b->depth--;
    free(b->frames[b->depth].pending_key);
    b->frames[b->depth].pending_key = nullptr;
    return 1;
}

// Numbers come as text (yajl_number), never through yajl's own integer and double events.
static const yajl_callbacks s_tree_callbacks = {
    s_on_null,      s_on_boolean, nullptr,  nullptr,          s_on_number, s_on_string,
    s_on_start_map, s_on_map_key, s_on_end, s_on_start_array, s_on_end,
};

// Parses length bytes of text into a tree. On failure logs
// "parsing error (<subject>) : <reason>" from function and returns none.
static omb_json_node_t *s_parse(const char *text, size_t length, const char *function,
                                const char *subject)
{
    // Zeroed memory is the builder's valid start state: no root, depth 0, no pending keys.
    builder_t *b = static_cast<builder_t *>(omb_json_calloc(1, sizeof(builder_t)));
    yajl_handle handle = yajl_alloc(&s_tree_callbacks, nullptr, b);
    omb_ASSERT_ALLOC(handle);
    // Comments are not part of standard JSON, and yajl rejects them unless told otherwise.
    yajl_config(handle, yajl_allow_comments, 1);
    // Lets the parse succeed when more text follows the first complete value, as in {"a":1} rest.
    yajl_config(handle, yajl_allow_trailing_garbage, 1);

    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    yajl_status status = yajl_parse(handle, bytes, length);
    // Tells yajl that no more input follows. A number at the very end, such as a lone 12, is
    // reported only now, since further digits could have come; an unclosed [1 is turned into an
    // error here.
    if (status == yajl_status_ok)
        status = yajl_complete_parse(handle);

    omb_json_node_t *result = nullptr;
    // A tree is handed out only if a value was seen and each container was closed again. On this
    // path ownership of the root passes to the caller.
    if (status == yajl_status_ok && b->root && b->depth == 0) {
        result = b->root;
    } else {
        char reason[OMB_JSON_ERROR_BUFFER_SIZE];
        if (b->too_deep) {
            // yajl knows only that a callback cancelled the parse, so its own message would not
            // mention the depth.
            snprintf(reason, sizeof(reason), "nesting deeper than %d levels",
                     OMB_JSON_MAX_PARSE_DEPTH);
        } else {
            // The first argument after the handle asks for the verbose message, which quotes the
            // text around the error. It has to be fetched while the handle still exists, and is
            // copied because it is freed with yajl's own function.
            unsigned char *error = yajl_get_error(handle, 1, bytes, length);
            snprintf(reason, sizeof(reason), "%s", error ? reinterpret_cast<char *>(error) : "");
            if (error)
                yajl_free_error(handle, error);
        }
        OMB_JSON_ERROR(function, "parsing error (%s) : %s", subject, reason);
        // Keys still waiting for a value are not in the tree yet, so destroying the root would
        // miss them. Frames at depth and above are closed and hold none.
        for (size_t i = 0; i < b->depth; i++)
            free(b->frames[i].pending_key);
        // Open containers are reachable from the root as well, so this one call releases all that
        // was built.
        omb_json_node_destroy(&b->root);
    }
    yajl_free(handle);
    free(b);
    return result;
}

/* ------------------------------------------------------------------------------------------
 * Public interface
 * ---------------------------------------------------------------------------------------- */

omb_json_node_t *omb_json_node_parse_from_str(const char *content)
{
    omb_REQUIRE(content);
    // The text doubles as the subject of the error message. The caller owns the returned tree.
    return s_parse(content, strlen(content), "omb_json_node_parse_from_str", content);
}

omb_json_node_t *omb_json_node_parse_from_str2(const char *format, ...)
{
    omb_REQUIRE(format);
    // Holds the formatted text only during the call; the nodes have their own copies of what they
    // need.
    char content[4096] = {0};
    va_list args;
    va_start(args, format);
    int length = omb_c_vsnprintf(content, 4095, format, args);
    va_end(args);
    // A negative length means that formatting failed. A length of 4094 is still parsed, 4095 is
    // refused, so a cut-off text never reaches the parser.
    if (length < 0 || length > 4094) {
        OMB_JSON_ERROR("omb_json_node_parse_from_str2",
                       "resulting string was longer than allowed (%d), returning NULL", 4095);
        return nullptr;
    }
    return s_parse(content, static_cast<size_t>(length), "omb_json_node_parse_from_str", content);
}

omb_json_node_t *omb_json_node_parse_from_file(const char *path)
{
    omb_REQUIRE(path);
    static const char *function = "omb_json_node_parse_from_file";
    struct stat info;
    // The mode is looked at only if stat succeeded, as info is not filled in otherwise.
    bool regular = (stat(path, &info) == 0 && S_ISREG(info.st_mode));
    if (!regular)
        OMB_JSON_ERROR(function, "not a regular file : %s", path);
    // The checks do not stop at the first failure: a path that does not exist logs all three
    // messages before the function returns.
    bool readable = (access(path, R_OK) == 0);
    if (!readable)
        OMB_JSON_ERROR(function, "not readable file : %s", path);
    // Non-blocking open: a FIFO at the path must not hang the caller.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        OMB_JSON_ERROR(function, "could not open %s", path);
    if (!regular || !readable || fd < 0) {
        // The open can succeed although an earlier check failed, for instance on a directory, so
        // the descriptor has to be closed here too.
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    // The file may have been replaced since the checks above: trust only the open one.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        OMB_JSON_ERROR(function, "not a regular file : %s", path);
        close(fd);
        return nullptr;
    }
    // This is the size from fstat on the open descriptor, which has overwritten the result of the
    // earlier stat.
    size_t size = static_cast<size_t>(info.st_size);
    // A file larger than the memory we can get is refused, not a reason to stop the process.
    char *content = static_cast<char *>(malloc(size + 1));
    if (!content) {
        OMB_JSON_ERROR(function, "parsing error (%s) : file too large (%zu bytes)", path, size);
        close(fd);
        return nullptr;
    }
    size_t done = 0;
    // read may deliver less than asked for, so it is repeated until size bytes are in. Text
    // appended to the file after the fstat is left out, which keeps the reads within the buffer.
    while (done < size) {
        ssize_t n = read(fd, content + done, size - done);
        // A signal arrived before any data was read; nothing is lost, so the same read is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a file that shrank meanwhile is parsed as it is now
        done += static_cast<size_t>(n);
    }
    close(fd);
    // done is at most size, and the buffer has size + 1 bytes, so the terminator fits even for an
    // empty file.
    content[done] = '\0';
    omb_json_node_t *tree = s_parse(content, done, function, path);
    free(content);
    return tree;
}

// All bytes are zero, which s_node and the copy rely on: unset pointers are null and can be passed
// to free or realloc.
omb_json_node_t *omb_json_node_new(void)
{
    return static_cast<omb_json_node_t *>(omb_json_calloc(1, sizeof(omb_json_node_t)));
}

// Frees the node with everything below it and sets the caller's pointer to null, so a second call
// on the same variable does nothing. Descends by recursion, one call level per level of nesting.
void omb_json_node_destroy(omb_json_node_t **self_p)
{
    omb_REQUIRE(self_p);
    omb_json_node_t *node = *self_p;
    if (!node)
        return;
    switch (node->type) {
    case OMB_JSON_STRING:
        free(node->u.string);
        break;
    case OMB_JSON_NUMBER:
        free(node->u.number.r);
        break;
    case OMB_JSON_MAP:
        for (size_t i = 0; i < node->u.object.len; i++) {
            // Keys are declared const for readers, yet the map owns them; the cast is needed
            // because free takes a non-const pointer.
            free(const_cast<char *>(node->u.object.keys[i]));
            omb_json_node_destroy(&node->u.object.values[i]);
        }
        free(node->u.object.keys);
        free(node->u.object.values);
        break;
    case OMB_JSON_ARRAY:
        for (size_t i = 0; i < node->u.array.len; i++)
            omb_json_node_destroy(&node->u.array.values[i]);
        free(node->u.array.values);
        break;
    // True, false and null own no memory besides the node itself.
    default:
        break;
    }
    free(node);
    *self_p = nullptr;
}

// Makes a deep copy that shares no memory with root, so either tree can be changed or destroyed
// without touching the other.
omb_json_node_t *omb_json_node_dup(const omb_json_node_t *root)
{
    omb_REQUIRE(root);
    omb_json_node_t *copy = s_node(root->type);
    switch (root->type) {
    case OMB_JSON_STRING:
        copy->u.string = root->u.string ? omb_json_strdup(root->u.string) : nullptr;
        break;
    case OMB_JSON_NUMBER:
        copy->u.number.r = root->u.number.r ? omb_json_strdup(root->u.number.r) : nullptr;
        copy->u.number.flags = root->u.number.flags;
        // Values are copied only if their flag vouches for them. Otherwise the copy keeps the 0
        // from its allocation, and the number's text remains the only record.
        if (root->u.number.flags & OMB_JSON_NUMBER_INT_VALID)
            copy->u.number.i = root->u.number.i;
        if (root->u.number.flags & OMB_JSON_NUMBER_DOUBLE_VALID)
            copy->u.number.d = root->u.number.d;
        break;
    case OMB_JSON_MAP: {
        size_t len = root->u.object.len;
        // Sized for exactly len entries, with no spare room; omb_json_node_insert resizes on each
        // append and so does not depend on any.
        copy->u.object.keys = static_cast<const char **>(omb_json_calloc(len, sizeof(char *)));
        copy->u.object.values =
            static_cast<omb_json_node_t **>(omb_json_calloc(len, sizeof(omb_json_node_t *)));
        for (size_t i = 0; i < len; i++) {
            const char *key = root->u.object.keys[i];
            const omb_json_node_t *value = root->u.object.values[i];
            copy->u.object.keys[i] = key ? omb_json_strdup(key) : nullptr;
            // Empty slots stay empty, so positions in the copy match those in the source.
            copy->u.object.values[i] = value ? omb_json_node_dup(value) : nullptr;
        }
        copy->u.object.len = len;
        break;
    }
    case OMB_JSON_ARRAY: {
        size_t len = root->u.array.len;
        copy->u.array.values =
            static_cast<omb_json_node_t **>(omb_json_calloc(len, sizeof(omb_json_node_t *)));
        for (size_t i = 0; i < len; i++) {
            const omb_json_node_t *value = root->u.array.values[i];
            copy->u.array.values[i] = value ? omb_json_node_dup(value) : nullptr;
        }
        copy->u.array.len = len;
        break;
    }
    default:
        break;
    }
    return copy;
}

// Writes the tree through a temporary generator and returns its text, which the caller frees, or
// null if the node could not be written.
char *omb_json_node_dump(const omb_json_node_t *value)
{
    omb_REQUIRE(value);
    omb_json_t *json = omb_json_new();
    char *text = nullptr;
    if (omb_json_write_node(json, value))
        text = omb_json_dump(json);
    omb_json_destroy(&json);
    return text;
}

// Follows a null-terminated list of steps: a key for each map, a decimal index for each array. In
// {"a":[10,20.5]} the path "a", "1" leads to 20.5. A path with no steps gives node itself. The
// result is still owned by the tree and must not be destroyed on its own.
omb_json_node_t *omb_json_node_find(const omb_json_node_t *node, const char **path)
{
    omb_REQUIRE(node);
    if (!path)
        return nullptr;
    const omb_json_node_t *current = node;
    for (const char **element = path; *element && current; element++) {
        if (current->type == OMB_JSON_MAP) {
            const omb_json_node_t *next = nullptr;
            for (size_t i = 0; i < current->u.object.len; i++) {
                const char *key = current->u.object.keys[i];
                if (key && strcmp(key, *element) == 0) {
                    next = current->u.object.values[i];
                    break;
                }
            }
            // Null if no key matched, which ends the loop and becomes the result.
            current = next;
        } else if (current->type == OMB_JSON_ARRAY) {
            char *end = nullptr;
            errno = 0;
            long long index = strtoll(*element, &end, 10);
            // Refuses a step without digits, a negative index and one past the end. An index too
            // large for long long is clamped by strtoll to its maximum and fails the length test
            // as well.
            if (end == *element || index < 0 ||
                static_cast<unsigned long long>(index) >= current->u.array.len)
                return nullptr;
            current = current->u.array.values[index];
        } else {
            // Strings, numbers, booleans and null have no children, so a further step cannot
            // match.
            return nullptr;
        }
    }
    return const_cast<omb_json_node_t *>(current);
}

// Goes by the flag set at parsing, so an integer too large for 64 bits does not count as one.
bool omb_json_node_is_integer(const omb_json_node_t *value)
{
    omb_REQUIRE(value);
    return value->type == OMB_JSON_NUMBER && (value->u.number.flags & OMB_JSON_NUMBER_INT_VALID);
}

// Also true for integers, as the text 10 converts to a double too. Callers that need to tell the
// two apart should test omb_json_node_is_integer first.
bool omb_json_node_is_double(const omb_json_node_t *value)
{
    omb_REQUIRE(value);
    return value->type == OMB_JSON_NUMBER &&
           (value->u.number.flags & OMB_JSON_NUMBER_DOUBLE_VALID);
}

// Stores a copy, so the caller keeps node_to_insert. In a map the first entry with the same key is
// replaced in place, otherwise a new one is appended; an array always appends and ignores key,
// which may then be null.
void omb_json_node_insert(omb_json_node_t *parent, const char *key,
                          const omb_json_node_t *node_to_insert)
{
    omb_REQUIRE(parent);
    omb_REQUIRE(node_to_insert);
    if (parent->type == OMB_JSON_MAP) {
        omb_REQUIRE(key);
        // Copy first: the node to insert may be the very value it replaces.
        omb_json_node_t *copy = omb_json_node_dup(node_to_insert);
        for (size_t i = 0; i < parent->u.object.len; i++) {
            const char *existing = parent->u.object.keys[i];
            if (existing && strcmp(existing, key) == 0) {
                omb_json_node_destroy(&parent->u.object.values[i]);
                parent->u.object.values[i] = copy;
                return;
            }
        }
        size_t len = parent->u.object.len;
        // Resized to the exact new length each time, because the node does not say how much spare
        // room the parser left.
        parent->u.object.keys = static_cast<const char **>(
            s_realloc(parent->u.object.keys, (len + 1) * sizeof(char *)));
        parent->u.object.values = static_cast<omb_json_node_t **>(
            s_realloc(parent->u.object.values, (len + 1) * sizeof(omb_json_node_t *)));
        parent->u.object.keys[len] = omb_json_strdup(key);
        parent->u.object.values[len] = copy;
        parent->u.object.len = len + 1;
    } else if (parent->type == OMB_JSON_ARRAY) {
        // Copied before the array changes, so inserting an array into itself adds its earlier
        // content rather than a cycle.
        omb_json_node_t *copy = omb_json_node_dup(node_to_insert);
        size_t len = parent->u.array.len;
        parent->u.array.values = static_cast<omb_json_node_t **>(
            s_realloc(parent->u.array.values, (len + 1) * sizeof(omb_json_node_t *)));
        parent->u.array.values[len] = copy;
        parent->u.array.len = len + 1;
    } else {
        OMB_JSON_ERROR("omb_json_node_insert", "parent node must be an array or a map");
    }
}

// Unlike omb_json_node_insert, takes the node over: on success it is destroyed and the caller's
// pointer becomes null. If the target is missing or of the wrong type, the caller still owns it. A
// null path means parent itself.
void omb_json_node_insert2(omb_json_node_t *parent, const char *key, const char **path,
                           omb_json_node_t **node_to_insert)
{
    omb_REQUIRE(parent);
    omb_REQUIRE(node_to_insert);
    omb_REQUIRE(*node_to_insert);
    omb_json_node_t *target = path ? omb_json_node_find(parent, path) : parent;
    if (!target) {
        OMB_JSON_ERROR("omb_json_node_insert2", "subpath does not exist");
        return;
    }
    // Checked here although omb_json_node_insert checks it too: that function only logs and
    // returns nothing, so the node would be destroyed below without having been stored.
    if (target->type != OMB_JSON_MAP && target->type != OMB_JSON_ARRAY) {
        OMB_JSON_ERROR("omb_json_node_insert2", "insertion node must be an array or a map");
        return;
    }
    omb_json_node_insert(target, key, *node_to_insert);
    omb_json_node_destroy(node_to_insert);
}

void omb_json_node_test(void)
{
    printf(" * omb_json_node: ");
    fflush(stdout);
    // The sample begins with a comment and ends in stray text, so both parser options are
    // exercised along with each value type.
    omb_json_node_t *tree = omb_json_node_parse_from_str(
        "// sample\n{\"a\": [10, 20.5, \"x\", true, false, null], \"b\": {\"c\": 1}} trailing");
    if (tree) {
        const char *path[] = {"a", "1", nullptr};
        omb_json_node_t *found = omb_json_node_find(tree, path);
        if (!found || !omb_json_node_is_double(found))
            OMB_JSON_ERROR("omb_json_node_test", "lookup of a/1 failed");
        // The insertion below is made in the copy, so tree keeps its original content.
        omb_json_node_t *copy = omb_json_node_dup(tree);
        omb_json_node_t *value = omb_json_node_parse_from_str("[1, 2]");
        const char *sub[] = {"b", nullptr};
        if (value)
            omb_json_node_insert2(copy, "d", sub, &value);
        // Does nothing after a successful insertion, which left value null; otherwise it releases
        // the node that was not taken over.
        omb_json_node_destroy(&value);
        char *text = omb_json_node_dump(copy);
        free(text);
        omb_json_node_destroy(&copy);
        omb_json_node_destroy(&tree);
    }
    printf("OK\n");
    fflush(stdout);
}
