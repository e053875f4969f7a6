// The model mutex, text helpers, IO lookup, value storage and constraints.
#include "omb_private.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
std::mutex s_model_read_write_mutex;
thread_local bool s_model_lock_held = false;
} // namespace

void model_read_write_lock(const char *function, int line)
{
    (void)function;
    (void)line;
    s_model_read_write_mutex.lock();
    s_model_lock_held = true;
}

void model_read_write_unlock(const char *function, int line)
{
    (void)function;
    (void)line;
    s_model_lock_held = false;
    s_model_read_write_mutex.unlock();
}

bool model_lock_held_by_this_thread(void) { return s_model_lock_held; }

[[noreturn]] void omb_out_of_memory(const char *file, unsigned line)
{
    fprintf(stderr, "FATAL ERROR at %s:%u\n", file, line);
    fprintf(stderr, "OUT OF MEMORY (malloc returned NULL)\n");
    fflush(stderr);
    abort();
}

[[noreturn]] void omb_programming_error(const char *function, const char *condition)
{
    fprintf(stderr, "%s: assertion failed: %s\n", function, condition);
    fflush(stderr);
    abort();
}

// ---- text helpers ----------------------------------------------------------------------------

char *s_strndup(const char *text, size_t n)
{
    if (!text)
        return nullptr;
    size_t len = strnlen(text, n);
    char *copy = static_cast<char *>(malloc(len + 1));
    omb_ASSERT_ALLOC(copy);
    memcpy(copy, text, len);
    copy[len] = '\0';
    return copy;
}

char *s_strdup(const char *text)
{
    if (!text)
        return nullptr;
    char *copy = strdup(text);
    omb_ASSERT_ALLOC(copy);
    return copy;
}

void s_free_string(char **text)
{
    if (text && *text) {
        free(*text);
        *text = nullptr;
    }
}

static bool s_is_forbidden(char c) { return c >= 9 && c <= 13; }

bool model_check_string(const char *text, int64_t max)
{
    if (!text)
        return false;
    for (const char *p = text; *p; ++p)
        if (s_is_forbidden(*p)) {
            omb_log(OMB_LOG_ERROR, __func__, "string '%s' contains invalid characters", text);
            return false;
        }
    if (max > 0 && strlen(text) > (size_t)max)
        return false;
    return true;
}

size_t model_clean_string(char *string, int64_t max)
{
    if (!string)
        return 0;
    size_t removed = 0;
    size_t r = 0, w = 0;
    while (true) {
        while (s_is_forbidden(string[r])) {
            ++r;
            ++removed;
        }
        string[w] = string[r];
        if (string[r] == '\0')
            return removed;
        ++r;
        ++w;
        if (max > 0 && w == (size_t)max) {
            string[w] = '\0';
            return removed + 1;
        }
    }
}

static int s_hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char *model_string_to_bytes(const char *text)
{
    if (!text)
        return nullptr;
    size_t len = strlen(text);
    if (len < 2 || len % 2 != 0)
        return nullptr;
    char *bytes = static_cast<char *>(malloc(len / 2));
    omb_ASSERT_ALLOC(bytes);
    for (size_t i = 0; i < len; i += 2) {
        int hi = s_hex_value(text[i]), lo = s_hex_value(text[i + 1]);
        if (hi < 0 || lo < 0) {
            free(bytes);
            return nullptr;
        }
        bytes[i / 2] = (char)((hi << 4) | lo);
    }
    return bytes;
}

// ---- IOs -------------------------------------------------------------------------------------

omb_io_t *model_find_io_by_name(ombagent_t *agent, const char *name, omb_io_type_t type)
{
    if (!agent || !agent->definition || !name)
        return nullptr;
    if (type < OMB_INPUT_T || type > OMB_ATTRIBUTE_T) {
        omb_LOG_ERROR(agent, "Unknown IOP type %d", (int)type);
        return nullptr;
    }
    return static_cast<omb_io_t *>(zhash_lookup(definition_io_table(agent->definition, type), name));
}

// Stores the value as it comes when its type matches the IO's; the conversions between types
// are added with the IO value operations.
omb_io_t *model_write(ombagent_t *agent, const char *name, omb_io_type_t type,
                      omb_io_value_type_t value_type, void *value, size_t size)
{
    omb_io_t *io = model_find_io_by_name(agent, name, type);
    if (!io) {
        admin_log(agent, OMB_LOG_ERROR, "model_write", "%s not found for writing", name);
        return nullptr;
    }
    if (io->value_type == OMB_UNKNOWN_T || value_type != io->value_type)
        return nullptr;
    switch (io->value_type) {
    case OMB_INTEGER_T:
        io->value.i = (value && size >= sizeof(int)) ? *static_cast<int *>(value) : 0;
        io->value_size = sizeof(int);
        break;
    case OMB_DOUBLE_T:
        io->value.d = (value && size >= sizeof(double)) ? *static_cast<double *>(value) : 0.0;
        io->value_size = sizeof(double);
        break;
    case OMB_BOOL_T:
        io->value.b = (value && size >= 1) ? (*static_cast<char *>(value) != 0) : false;
        io->value_size = 1;
        break;
    case OMB_STRING_T:
        s_free_string(&io->value.s);
        io->value.s = s_strdup(static_cast<const char *>(value));
        io->value_size = io->value.s ? strlen(io->value.s) + 1 : 0;
        break;
    case OMB_IMPULSION_T:
        io->value_size = 0;
        break;
    case OMB_DATA_T:
        free(io->value.data);
        io->value.data = nullptr;
        io->value_size = 0;
        if (value && size > 0) {
            io->value.data = malloc(size);
            omb_ASSERT_ALLOC(io->value.data);
            memcpy(io->value.data, value, size);
            io->value_size = size;
        }
        break;
    default:
        return nullptr;
    }
    return io;
}

// ---- constraints -----------------------------------------------------------------------------

namespace {

char *s_error(const char *format, const char *arg)
{
    char buffer[4096];
    snprintf(buffer, sizeof(buffer), format, arg);
    return s_strdup(buffer);
}

char *s_error(const char *text) { return s_strdup(text); }

} // namespace

omb_constraint_t *model_parse_constraint(omb_io_value_type_t type, const char *expression,
                                         char **error)
{
    omb_REQUIRE(expression);
    omb_REQUIRE(error);
    *error = nullptr;
    static const char *const min_pattern = "min ([+-]?(\\d*[.])?\\d+)";
    static const char *const max_pattern = "max ([+-]?(\\d*[.])?\\d+)";
    static const char *const range_pattern =
        "\\[([+-]?(\\d*[.])?\\d+)\\s*,\\s*([+-]?(\\d*[.])?\\d+)\\]";
    static const char *const regexp_pattern = "~ ([^\n]+)";

    omb_constraint_t *constraint = nullptr;
    auto make = [&](omb_constraint_type_t kind) {
        constraint = static_cast<omb_constraint_t *>(calloc(1, sizeof(omb_constraint_t)));
        omb_ASSERT_ALLOC(constraint);
        constraint->type = kind;
    };
    zrex_t *rex = nullptr;
    const omb_constraint_type_t kinds[2] = {OMB_CONSTRAINT_MIN, OMB_CONSTRAINT_MAX};
    const char *const patterns[2] = {min_pattern, max_pattern};
    const char *const not_allowed[2] = {"min constraint is allowed on integer and double IOPs only",
                                        "max constraint is allowed on integer and double IOPs only"};
    for (int k = 0; k < 2; ++k) {
        rex = zrex_new(patterns[k]);
        if (zrex_matches(rex, expression)) {
            if (type == OMB_INTEGER_T) {
                make(kinds[k]);
                constraint->i.low = atoi(zrex_hit(rex, 1));
            } else if (type == OMB_DOUBLE_T) {
                make(kinds[k]);
                constraint->d.low = atof(zrex_hit(rex, 1));
            } else
                *error = s_error(not_allowed[k]);
            zrex_destroy(&rex);
            return constraint;
        }
        zrex_destroy(&rex);
    }
    rex = zrex_new(range_pattern);
    if (zrex_matches(rex, expression)) {
        if (type == OMB_INTEGER_T) {
            int low = atoi(zrex_hit(rex, 1)), high = atoi(zrex_hit(rex, 3));
            if (high < low)
                *error = s_error("range min is superior to range max in %s", expression);
            else {
                make(OMB_CONSTRAINT_RANGE);
                constraint->i.low = low;
                constraint->i.high = high;
            }
        } else if (type == OMB_DOUBLE_T) {
            make(OMB_CONSTRAINT_RANGE);
            constraint->d.low = atof(zrex_hit(rex, 1));
            constraint->d.high = atof(zrex_hit(rex, 3));
        } else
            *error = s_error("range constraint is allowed on integer and double IOPs only");
        zrex_destroy(&rex);
        return constraint;
    }
    zrex_destroy(&rex);
    rex = zrex_new(regexp_pattern);
    if (zrex_matches(rex, expression)) {
        if (type == OMB_STRING_T) {
            const char *pattern = zrex_hit(rex, 1);
            zrex_t *compiled = zrex_new(pattern);
            if (!zrex_valid(compiled)) {
                *error = s_error("regular expression '%s' is invalid", pattern);
                zrex_destroy(&compiled);
            } else {
                make(OMB_CONSTRAINT_REGEXP);
                constraint->r.regexp = compiled;
                constraint->r.pattern = s_strdup(pattern);
            }
        } else
            *error = s_error("regexp constraint is allowed on string IOPs only");
        zrex_destroy(&rex);
        return constraint;
    }
    zrex_destroy(&rex);
    *error = s_error("expression '%s' did not match the allowed syntax", expression);
    return nullptr;
}
