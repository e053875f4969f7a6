// What an IO carries besides its value: its constraint, description, detailed type and
// observers, set through the agent API; and the mute of single outputs.
#include "omb_private.h"

#include <cstring>
#include <string>

// ---- constraints, descriptions, detailed types and observers --------------------------------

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
    definition_changed(agent);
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
    definition_changed(agent);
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
    definition_changed(agent);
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
