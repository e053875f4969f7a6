// Constraints of IOs (language and enforcement), descriptions, detailed types, observer
// registration and output mute.
#include "omb_private.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- constraints -----------------------------------------------------------------------------

namespace {

char *s_error(const char *format, const char *arg)
{
    char buffer[4096];
    snprintf(buffer, sizeof(buffer), format, arg);
    return s_strdup(buffer);
}

char *s_error(const char *text) { return s_strdup(text); }

// czmq's expressions read a bracket class as a plain set of characters, so that [a-z] would hold
// only 'a', '-' and 'z'. Ranges are written out before compiling ([a-c] becomes [abc]); the
// characters that are special inside a class are escaped. A range whose end comes before its
// start stays as it was written.
std::string s_expand_ranges(const char *pattern)
{
    std::string out;
    const size_t len = strlen(pattern);
    bool in_class = false;
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c == '\\' && i + 1 < len) {
            out += pattern[i];
            out += pattern[++i];
            continue;
        }
        if (!in_class) {
            out += pattern[i];
            if (c == '[') {
                in_class = true;
                if (i + 1 < len && pattern[i + 1] == '^')
                    out += pattern[++i];
            }
            continue;
        }
        if (c == ']') {
            in_class = false;
            out += pattern[i];
            continue;
        }
        if (i + 2 < len && pattern[i + 1] == '-' && pattern[i + 2] != ']' &&
            pattern[i + 2] != '\\' && static_cast<unsigned char>(pattern[i + 2]) >= c) {
            const unsigned char last = static_cast<unsigned char>(pattern[i + 2]);
            for (unsigned int x = c; x <= last; ++x) {
                if (x == ']' || x == '\\' || x == '^' || x == '-')
                    out += '\\';
                out += static_cast<char>(x);
            }
            i += 2;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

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
            zrex_t *compiled = zrex_new(s_expand_ranges(pattern).c_str());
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

// ---- enforcement -----------------------------------------------------------------------------

namespace {

int s_truncate(double d)
{
    if (std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int>(d);
}

std::string s_bounded_text(const void *value, size_t size)
{
    const char *text = static_cast<const char *>(value);
    return std::string(text, strnlen(text, size));
}

// Checks a number against min, max or range bounds of the same type.
template <typename T>
bool s_check_bounds(ombagent_t *agent, const omb_io_t *io, omb_constraint_type_t kind, T value,
                    T low, T high)
{
    auto refuse = [&](const char *what) {
        admin_log(agent, OMB_LOG_ERROR, "model_write", "constraint error for %s (%s)", io->name,
                  what);
        return false;
    };
    switch (kind) {
    case OMB_CONSTRAINT_MIN:
        if (value < low)
            return refuse("too low");
        break;
    case OMB_CONSTRAINT_MAX:
        if (value > low)
            return refuse("too high");
        break;
    case OMB_CONSTRAINT_RANGE:
        if (value > high)
            return refuse("too high");
        if (value < low)
            return refuse("too low");
        break;
    default:
        break;
    }
    return true;
}

} // namespace

bool model_check_constraint(ombagent_t *agent, omb_io_t *io, omb_io_value_type_t value_type,
                            const void *value, size_t size)
{
    const omb_constraint_t *c = io->constraint;
    if (!c)
        return true;
    const bool has_value = value && size > 0 && value_type != OMB_IMPULSION_T;
    auto wrong_data_size = [&]() {
        admin_log(agent, OMB_LOG_ERROR, "model_write",
                  "constraint type error for %s: value is data with wrong size (%zu bytes)",
                  io->name, size);
        return false;
    };
    // Number and bool sources have their exact size (checked by model_write).
    if (io->value_type == OMB_INTEGER_T && c->type != OMB_CONSTRAINT_REGEXP) {
        int candidate = 0;
        if (has_value) {
            switch (value_type) {
            case OMB_INTEGER_T: memcpy(&candidate, value, sizeof(int)); break;
            case OMB_DOUBLE_T: {
                double d;
                memcpy(&d, value, sizeof(double));
                candidate = s_truncate(d);
                break;
            }
            case OMB_STRING_T: candidate = atoi(s_bounded_text(value, size).c_str()); break;
            case OMB_BOOL_T: candidate = *static_cast<const unsigned char *>(value); break;
            case OMB_DATA_T:
                if (size != sizeof(int))
                    return wrong_data_size();
                memcpy(&candidate, value, sizeof(int));
                break;
            default: break;
            }
        }
        return s_check_bounds<int>(agent, io, c->type, candidate, c->i.low, c->i.high);
    }
    if (io->value_type == OMB_DOUBLE_T && c->type != OMB_CONSTRAINT_REGEXP) {
        double candidate = 0;
        if (has_value) {
            switch (value_type) {
            case OMB_INTEGER_T: {
                int i;
                memcpy(&i, value, sizeof(int));
                candidate = i;
                break;
            }
            case OMB_DOUBLE_T: memcpy(&candidate, value, sizeof(double)); break;
            case OMB_STRING_T: candidate = atof(s_bounded_text(value, size).c_str()); break;
            case OMB_BOOL_T: candidate = *static_cast<const unsigned char *>(value); break;
            case OMB_DATA_T:
                if (size != sizeof(double))
                    return wrong_data_size();
                memcpy(&candidate, value, sizeof(double));
                break;
            default: break;
            }
        }
        return s_check_bounds<double>(agent, io, c->type, candidate, c->d.low, c->d.high);
    }
    if (io->value_type == OMB_STRING_T && c->type == OMB_CONSTRAINT_REGEXP && c->r.regexp) {
        if (!has_value) {
            admin_log(agent, OMB_LOG_ERROR, "model_write", "constraint error for %s (value is NULL)",
                      io->name);
            return false;
        }
        char number[256];
        std::string candidate;
        switch (value_type) {
        case OMB_INTEGER_T: {
            int i;
            memcpy(&i, value, sizeof(int));
            snprintf(number, sizeof(number), "%d", i);
            candidate = number;
            break;
        }
        case OMB_BOOL_T:
            snprintf(number, sizeof(number), "%d", *static_cast<const unsigned char *>(value));
            candidate = number;
            break;
        case OMB_DOUBLE_T: {
            double d;
            memcpy(&d, value, sizeof(double));
            snprintf(number, sizeof(number), "%f", d);
            candidate = number;
            break;
        }
        case OMB_STRING_T:
            candidate = s_bounded_text(value, size);
            break;
        case OMB_DATA_T:
            if (static_cast<const char *>(value)[size - 1] != '\0') {
                admin_log(agent, OMB_LOG_ERROR, "model_write",
                          "constraint type error for %s (value is data and IOP is string)",
                          io->name);
                return false;
            }
            candidate = s_bounded_text(value, size);
            break;
        default:
            break;
        }
        if (!zrex_matches(c->r.regexp, candidate.c_str())) {
            admin_log(agent, OMB_LOG_ERROR, "model_write",
                      "constraint error for %s (not matching regexp)", io->name);
            return false;
        }
    }
    return true;
}

void ombagent_constraints_enforce(ombagent_t *agent, bool enforce)
{
    omb_REQUIRE(agent);
    if (agent->uuid)
        agent->enforce_constraints = enforce;
}

// ---- constraints, descriptions and detailed types --------------------------------------------

namespace {

const char *const s_not_found_with_attribute[] = {"", "Input %s cannot be found",
                                                  "Output %s cannot be found",
                                                  "Attribute %s cannot be found"};
const char *const s_not_found_with_parameter[] = {"", "Input %s cannot be found",
                                                  "Output %s cannot be found",
                                                  "Parameter %s cannot be found"};

// Finds an IO for one of the operations below (mutex held); logs when it is absent.
omb_io_t *s_find(ombagent_t *agent, const char *name, omb_io_type_t type, const char *function,
                 const char *const *messages)
{
    if (type < OMB_INPUT_T || type > OMB_ATTRIBUTE_T) {
        admin_log(agent, OMB_LOG_ERROR, function, "Unknown IOP type %d", (int)type);
        return nullptr;
    }
    omb_io_t *io = model_find_io_by_name(agent, name, type);
    if (!io)
        admin_log(agent, OMB_LOG_ERROR, function, messages[type], name);
    return io;
}

void s_definition_changed(ombagent_t *agent)
{
    if (agent->definition)
        definition_update_json(agent->definition);
    agent->network_need_to_send_definition_update = true;
}

omb_result_t s_model_add_constraint(ombagent_t *agent, omb_io_type_t type, const char *name,
                                    const char *constraint)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(constraint);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find(agent, name, type, __func__, s_not_found_with_attribute);
    if (!io) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    if (io->constraint) {
        admin_log(agent, OMB_LOG_WARN, __func__, "%s already has a constraint that will be removed",
                  io->name);
        definition_free_constraint(&io->constraint);
    }
    char *error = nullptr;
    io->constraint = model_parse_constraint(io->value_type, constraint, &error);
    omb_result_t result = OMB_SUCCESS;
    if (!io->constraint) {
        admin_log(agent, OMB_LOG_ERROR, __func__, "%s", error ? error : "invalid constraint");
        result = OMB_FAILURE;
    }
    free(error);
    // The previous constraint is gone either way: the definition changed.
    s_definition_changed(agent);
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

omb_result_t s_model_set_description(ombagent_t *agent, omb_io_type_t type, const char *name,
                                     const char *description)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(description);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find(agent, name, type, __func__, s_not_found_with_parameter);
    if (!io) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    char *copy = s_strndup(description, OMB_MAX_DESCRIPTION_LENGTH);
    s_free_string(&io->description);
    io->description = copy;
    s_definition_changed(agent);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

char *s_model_get_description(ombagent_t *agent, omb_io_type_t type, const char *name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find(agent, name, type, __func__, s_not_found_with_parameter);
    char *copy = io ? s_strdup(io->description) : nullptr;
    model_read_write_unlock(__func__, __LINE__);
    return copy;
}

omb_result_t s_model_set_detailed_type(ombagent_t *agent, omb_io_type_t type, const char *name,
                                       const char *type_name, const char *specification)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(type_name);
    omb_REQUIRE(specification);
    if (!model_check_string(type_name, OMB_MAX_DETAILED_TYPE_LENGTH))
        return OMB_FAILURE;
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = s_find(agent, name, type, __func__, s_not_found_with_parameter);
    if (!io) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    char *detailed_type = s_strndup(type_name, OMB_MAX_DETAILED_TYPE_LENGTH);
    char *spec = s_strndup(specification, OMB_MAX_DESCRIPTION_LENGTH);
    s_free_string(&io->detailed_type);
    s_free_string(&io->specification);
    io->detailed_type = detailed_type;
    io->specification = spec;
    s_definition_changed(agent);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

void s_model_observe(ombagent_t *agent, omb_io_type_t type, const char *name, ombagent_io_fn cb,
                     void *my_data)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(cb);
    if (!agent->uuid)
        return;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = type >= OMB_INPUT_T && type <= OMB_ATTRIBUTE_T
                       ? model_find_io_by_name(agent, name, type)
                       : nullptr;
    if (type < OMB_INPUT_T || type > OMB_ATTRIBUTE_T)
        admin_log(agent, OMB_LOG_ERROR, __func__, "Unknown IOP type %d", (int)type);
    else if (!io)
        admin_log(agent, OMB_LOG_ERROR, __func__, "Cannot find %s %s",
                  definition_io_type_word(type), name);
    else {
        if (!io->callbacks)
            io->callbacks = zlist_new();
        auto *record = static_cast<omb_io_callback_t *>(calloc(1, sizeof(omb_io_callback_t)));
        omb_ASSERT_ALLOC(record);
        record->callback = cb;
        record->user_data = my_data;
        zlist_append(io->callbacks, record);
    }
    model_read_write_unlock(__func__, __LINE__);
}

} // namespace

#define OMB_DEFINE_IO_ATTRIBUTES(kind, KIND)                                                     \
    omb_result_t ombagent_##kind##_add_constraint(ombagent_t *agent, const char *name,          \
                                                  const char *constraint)                       \
    {                                                                                            \
        return s_model_add_constraint(agent, KIND, name, constraint);                            \
    }                                                                                            \
    omb_result_t ombagent_##kind##_set_description(ombagent_t *agent, const char *name,         \
                                                   const char *description)                     \
    {                                                                                            \
        return s_model_set_description(agent, KIND, name, description);                          \
    }                                                                                            \
    char *ombagent_##kind##_description(ombagent_t *agent, const char *name)                    \
    {                                                                                            \
        return s_model_get_description(agent, KIND, name);                                       \
    }                                                                                            \
    omb_result_t ombagent_##kind##_set_detailed_type(ombagent_t *agent, const char *name,       \
                                                     const char *type_name,                     \
                                                     const char *specification)                 \
    {                                                                                            \
        return s_model_set_detailed_type(agent, KIND, name, type_name, specification);           \
    }                                                                                            \
    void ombagent_observe_##kind(ombagent_t *agent, const char *name, ombagent_io_fn cb,        \
                                 void *my_data)                                                  \
    {                                                                                            \
        s_model_observe(agent, KIND, name, cb, my_data);                                         \
    }

OMB_DEFINE_IO_ATTRIBUTES(input, OMB_INPUT_T)
OMB_DEFINE_IO_ATTRIBUTES(output, OMB_OUTPUT_T)
OMB_DEFINE_IO_ATTRIBUTES(attribute, OMB_ATTRIBUTE_T)

// ---- output mute -----------------------------------------------------------------------------

static void s_set_output_mute(ombagent_t *agent, const char *name, bool muted,
                              const char *function)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = model_find_io_by_name(agent, name, OMB_OUTPUT_T);
    if (!io) {
        admin_log(agent, OMB_LOG_ERROR, function, "Output '%s' not found", name);
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    io->muted = muted;
    // Peers are told on every call, also when the flag did not change.
    if (core_context && core_context->node)
        core_shout_private(muted ? "OUTPUT_MUTED" : "OUTPUT_UNMUTED", io->name, agent->uuid);
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_output_mute(ombagent_t *agent, const char *name)
{
    s_set_output_mute(agent, name, true, __func__);
}

void ombagent_output_unmute(ombagent_t *agent, const char *name)
{
    s_set_output_mute(agent, name, false, __func__);
}

bool ombagent_output_is_muted(ombagent_t *agent, const char *name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return false;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = model_find_io_by_name(agent, name, OMB_OUTPUT_T);
    bool muted = io && io->muted;
    if (!io)
        admin_log(agent, OMB_LOG_WARN, __func__, "Output '%s' not found", name);
    model_read_write_unlock(__func__, __LINE__);
    return muted;
}
