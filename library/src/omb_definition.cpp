// Agent definitions: descriptive fields, IOs, clearing and saving.
#include "omb_private.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- records ---------------------------------------------------------------------------------

omb_definition_t *definition_new(const char *name)
{
    auto *def = static_cast<omb_definition_t *>(calloc(1, sizeof(omb_definition_t)));
    omb_ASSERT_ALLOC(def);
    def->name = s_strndup(name ? name : OMB_DEFAULT_AGENT_NAME, OMB_MAX_AGENT_NAME_LENGTH);
    def->attributes_names = zlist_new();
    def->inputs_names = zlist_new();
    def->outputs_names = zlist_new();
    def->services_names = zlist_new();
    for (zlist_t *l : {def->attributes_names, def->inputs_names, def->outputs_names,
                       def->services_names}) {
        zlist_autofree(l);
        zlist_comparefn(l, (zlist_compare_fn *)strcmp);
    }
    def->attributes_table = zhash_new();
    def->inputs_table = zhash_new();
    def->outputs_table = zhash_new();
    def->services_table = zhash_new();
    return def;
}

zlist_t *definition_io_names(omb_definition_t *definition, omb_io_type_t type)
{
    switch (type) {
    case OMB_INPUT_T:
        return definition->inputs_names;
    case OMB_OUTPUT_T:
        return definition->outputs_names;
    case OMB_ATTRIBUTE_T:
        return definition->attributes_names;
    }
    return nullptr;
}

zhash_t *definition_io_table(omb_definition_t *definition, omb_io_type_t type)
{
    switch (type) {
    case OMB_INPUT_T:
        return definition->inputs_table;
    case OMB_OUTPUT_T:
        return definition->outputs_table;
    case OMB_ATTRIBUTE_T:
        return definition->attributes_table;
    }
    return nullptr;
}

const char *definition_io_type_word(omb_io_type_t type)
{
    switch (type) {
    case OMB_INPUT_T:
        return "input";
    case OMB_OUTPUT_T:
        return "output";
    case OMB_ATTRIBUTE_T:
        return "attribute";
    }
    return "unknown";
}

void definition_free_constraint(omb_constraint_t **constraint)
{
    omb_REQUIRE(constraint);
    if (!*constraint)
        return;
    if ((*constraint)->type == OMB_CONSTRAINT_REGEXP) {
        zrex_destroy(&(*constraint)->regexp);
        s_free_string(&(*constraint)->pattern);
    }
    free(*constraint);
    *constraint = nullptr;
}

void definition_free_io(omb_io_t **io)
{
    omb_REQUIRE(io);
    omb_io_t *p = *io;
    if (!p)
        return;
    s_free_string(&p->name);
    model_value_buffer_release(p->value_buffer);
    p->value_buffer = nullptr;
    if (p->value_type == OMB_STRING_T)
        p->value.s = nullptr;
    else if (p->value_type == OMB_DATA_T)
        p->value.data = nullptr;
    if (p->callbacks) {
        for (void *c = zlist_first(p->callbacks); c; c = zlist_next(p->callbacks))
            free(c);
        zlist_destroy(&p->callbacks);
    }
    definition_free_constraint(&p->constraint);
    s_free_string(&p->description);
    s_free_string(&p->detailed_type);
    s_free_string(&p->specification);
    free(p);
    *io = nullptr;
}

static void s_free_io_table(zhash_t **table)
{
    if (!*table)
        return;
    for (void *io = zhash_first(*table); io; io = zhash_next(*table)) {
        auto *p = static_cast<omb_io_t *>(io);
        definition_free_io(&p);
    }
    zhash_destroy(table);
}

void definition_free_definition(omb_definition_t **definition)
{
    omb_REQUIRE(definition);
    omb_definition_t *def = *definition;
    if (!def)
        return;
    s_free_string(&def->name);
    s_free_string(&def->my_class);
    s_free_string(&def->package);
    s_free_string(&def->family);
    s_free_string(&def->version);
    s_free_string(&def->description);
    s_free_string(&def->json);
    s_free_string(&def->json_legacy_v3);
    s_free_string(&def->json_legacy_v4);
    zlist_destroy(&def->attributes_names);
    zlist_destroy(&def->inputs_names);
    zlist_destroy(&def->outputs_names);
    zlist_destroy(&def->services_names);
    s_free_io_table(&def->attributes_table);
    s_free_io_table(&def->inputs_table);
    s_free_io_table(&def->outputs_table);
    if (def->services_table) {
        for (void *s = zhash_first(def->services_table); s; s = zhash_next(def->services_table)) {
            auto *service = static_cast<omb_service_t *>(s);
            service_free_service(&service);
        }
        zhash_destroy(&def->services_table);
    }
    free(def);
    *definition = nullptr;
}

void definition_update_json(omb_definition_t *definition)
{
    omb_REQUIRE(definition);
    char *json = parser_export_definition(definition);
    char *v3 = parser_export_definition_legacy_v3(definition);
    char *v4 = parser_export_definition_legacy_v4(definition);
    s_free_string(&definition->json);
    s_free_string(&definition->json_legacy_v3);
    s_free_string(&definition->json_legacy_v4);
    definition->json = json;
    definition->json_legacy_v3 = v3;
    definition->json_legacy_v4 = v4;
}

void definition_changed(ombagent_t *agent)
{
    if (agent->definition)
        definition_update_json(agent->definition);
    agent->network_need_to_send_definition_update = true;
}

// ---- IOs -------------------------------------------------------------------------------------

omb_result_t definition_add_io_to_definition(ombagent_t *agent, omb_io_t *io, omb_io_type_t type,
                                             omb_definition_t *definition)
{
    omb_REQUIRE(io);
    omb_REQUIRE(definition);
    zhash_t *table = definition_io_table(definition, type);
    zlist_t *names = definition_io_names(definition, type);
    if (!table || !names)
        return OMB_FAILURE;
    if (zhash_lookup(table, io->name)) {
        if (agent)
            admin_log(agent, OMB_LOG_ERROR, "definition_add_io_to_definition",
                      "%s already exists and cannot be overwritten", io->name);
        return OMB_FAILURE;
    }
    zlist_append(names, io->name);
    zhash_insert(table, io->name, io);
    return OMB_SUCCESS;
}

omb_io_t *definition_create_io(ombagent_t *agent, const char *name, omb_io_type_t type,
                               omb_io_value_type_t value_type, void *value, size_t size)
{
    omb_REQUIRE(agent);
    if (!model_check_string(name, OMB_MAX_IO_NAME_LENGTH))
        return nullptr;
    if ((unsigned)value_type > OMB_DATA_T) {
        admin_log(agent, OMB_LOG_ERROR, "definition_create_io", "invalid value type %d",
                  (int)value_type);
        return nullptr;
    }
    auto *io = static_cast<omb_io_t *>(calloc(1, sizeof(omb_io_t)));
    omb_ASSERT_ALLOC(io);
    io->name = s_strndup(name, OMB_MAX_IO_NAME_LENGTH);
    io->type = type;
    io->value_type = value_type;
    io->callbacks = zlist_new();
    if (definition_add_io_to_definition(agent, io, type, agent->definition) != OMB_SUCCESS) {
        definition_free_io(&io);
        return nullptr;
    }
    model_write(agent, io->name, type, value_type, value, size);
    return io;
}

static omb_result_t s_create_io(ombagent_t *agent, const char *name, omb_io_type_t type,
                                omb_io_value_type_t value_type, void *value, size_t size)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name && strlen(name) > 0);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = definition_create_io(agent, name, type, value_type, value, size);
    if (io)
        definition_changed(agent);
    model_read_write_unlock(__func__, __LINE__);
    return io ? OMB_SUCCESS : OMB_FAILURE;
}

omb_result_t ombagent_input_create(ombagent_t *agent, const char *name,
                                   omb_io_value_type_t value_type, void *value, size_t size)
{
    return s_create_io(agent, name, OMB_INPUT_T, value_type, value, size);
}
omb_result_t ombagent_output_create(ombagent_t *agent, const char *name,
                                    omb_io_value_type_t value_type, void *value, size_t size)
{
    return s_create_io(agent, name, OMB_OUTPUT_T, value_type, value, size);
}
omb_result_t ombagent_attribute_create(ombagent_t *agent, const char *name,
                                       omb_io_value_type_t value_type, void *value, size_t size)
{
    return s_create_io(agent, name, OMB_ATTRIBUTE_T, value_type, value, size);
}

static omb_result_t s_remove_io(ombagent_t *agent, const char *name, omb_io_type_t type)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = model_find_io_by_name(agent, name, type);
    if (!io) {
        static const char *const messages[] = {"", "The input %s could not be found",
                                               "The output %s could not be found",
                                               "The attribute %s could not be found"};
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_ERROR(agent, messages[type], name);
        return OMB_FAILURE;
    }
    zhash_delete(definition_io_table(agent->definition, type), name);
    zlist_remove(definition_io_names(agent->definition, type), (void *)name);
    definition_free_io(&io);
    definition_changed(agent);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

omb_result_t ombagent_input_remove(ombagent_t *agent, const char *name)
{
    return s_remove_io(agent, name, OMB_INPUT_T);
}
omb_result_t ombagent_output_remove(ombagent_t *agent, const char *name)
{
    return s_remove_io(agent, name, OMB_OUTPUT_T);
}
omb_result_t ombagent_attribute_remove(ombagent_t *agent, const char *name)
{
    return s_remove_io(agent, name, OMB_ATTRIBUTE_T);
}

// ---- descriptive fields ----------------------------------------------------------------------

void ombagent_clear_definition(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    std::string name = (agent->definition && agent->definition->name) ? agent->definition->name
                                                                      : OMB_DEFAULT_AGENT_NAME;
    omb_definition_t *old = agent->definition;
    omb_definition_t *fresh = definition_new(name.c_str());
    core_lock_agent_identity();
    agent->definition = fresh;
    core_unlock_agent_identity();
    definition_free_definition(&old);
    definition_changed(agent);
    model_read_write_unlock(__func__, __LINE__);
}

static char *s_copy_field(ombagent_t *agent, char *omb_definition_t::*field)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    model_read_write_lock(__func__, __LINE__);
    char *copy = agent->definition ? s_strdup(agent->definition->*field) : nullptr;
    model_read_write_unlock(__func__, __LINE__);
    return copy;
}

char *ombagent_definition_json(ombagent_t *agent) { return s_copy_field(agent, &omb_definition_t::json); }
char *ombagent_definition_package(ombagent_t *agent)
{
    return s_copy_field(agent, &omb_definition_t::package);
}
char *ombagent_definition_class(ombagent_t *agent)
{
    return s_copy_field(agent, &omb_definition_t::my_class);
}
char *ombagent_family(ombagent_t *agent) { return s_copy_field(agent, &omb_definition_t::family); }
char *ombagent_definition_description(ombagent_t *agent)
{
    return s_copy_field(agent, &omb_definition_t::description);
}
char *ombagent_definition_version(ombagent_t *agent)
{
    return s_copy_field(agent, &omb_definition_t::version);
}

// Replaces one text field; `max` < 0 means no character check.
static void s_set_field(ombagent_t *agent, char *omb_definition_t::*field, const char *value,
                        size_t max, bool check)
{
    if (check && !model_check_string(value, (int64_t)max))
        return;
    model_read_write_lock(__func__, __LINE__);
    if (agent->definition) {
        s_free_string(&(agent->definition->*field));
        agent->definition->*field = s_strndup(value, max);
        definition_changed(agent);
    }
    model_read_write_unlock(__func__, __LINE__);
}

static bool s_is_running_on_network(ombagent_t *agent)
{
    return agent->context && core_context && core_context->node;
}

void ombagent_definition_set_package(ombagent_t *agent, const char *package)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(package);
    if (!model_check_string(package, OMB_MAX_AGENT_PACKAGE_LENGTH))
        return;
    if (s_is_running_on_network(agent)) {
        omb_LOG_ERROR(agent, "Agent is started and cannot change its package");
        return;
    }
    s_set_field(agent, &omb_definition_t::package, package, OMB_MAX_AGENT_PACKAGE_LENGTH, false);
}

void ombagent_definition_set_class(ombagent_t *agent, const char *my_class)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(my_class);
    if (!model_check_string(my_class, OMB_MAX_AGENT_CLASS_LENGTH))
        return;
    if (s_is_running_on_network(agent)) {
        omb_LOG_ERROR(agent, "Agent is started and cannot change its class");
        return;
    }
    s_set_field(agent, &omb_definition_t::my_class, my_class, OMB_MAX_AGENT_CLASS_LENGTH, false);
    model_read_write_lock(__func__, __LINE__);
    if (agent->definition)
        agent->definition->class_set_explicitly = true;
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_set_family(ombagent_t *agent, const char *family)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(family);
    s_set_field(agent, &omb_definition_t::family, family, OMB_MAX_FAMILY_LENGTH, true);
}

void ombagent_definition_set_version(ombagent_t *agent, const char *version)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(version);
    s_set_field(agent, &omb_definition_t::version, version, OMB_MAX_VERSION_LENGTH, true);
}

void ombagent_definition_set_description(ombagent_t *agent, const char *description)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(description);
    s_set_field(agent, &omb_definition_t::description, description, OMB_MAX_DESCRIPTION_LENGTH,
                false);
}

// ---- saving ----------------------------------------------------------------------------------

void ombagent_definition_set_path(ombagent_t *agent, const char *path)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(path);
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&agent->definition_path);
    agent->definition_path = s_strndup(path, OMB_MAX_PATH_LENGTH);
    if (core_network_started())
        core_shout_private("DEFINITION_FILE_PATH", agent->definition_path, agent->uuid);
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_definition_save(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    if (!agent->definition_path) {
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_ERROR(agent, "no path configured to save definition");
        return;
    }
    std::string path = agent->definition_path;
    FILE *file = network_open_file(path.c_str(), "w");
    if (!file) {
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_ERROR(agent, "Could not open '%s' for writing", path.c_str());
        return;
    }
    omb_LOG_INFO(agent, "save to path %s", path.c_str());
    if (agent->definition && agent->definition->json)
        fputs(agent->definition->json, file);
    fclose(file);
    model_read_write_unlock(__func__, __LINE__);
}

// ---- default agent ---------------------------------------------------------------------------

void omb_clear_definition(void)
{
    core_init_agent();
    ombagent_clear_definition(core_agent);
    core_clear_default_io_and_service_wrappers();
}
char *omb_definition_json(void)
{
    core_init_agent();
    return ombagent_definition_json(core_agent);
}
char *omb_definition_package(void)
{
    core_init_agent();
    return ombagent_definition_package(core_agent);
}
char *omb_definition_class(void)
{
    core_init_agent();
    return ombagent_definition_class(core_agent);
}
char *omb_definition_description(void)
{
    core_init_agent();
    return ombagent_definition_description(core_agent);
}
char *omb_definition_version(void)
{
    core_init_agent();
    return ombagent_definition_version(core_agent);
}
void omb_definition_set_package(const char *package)
{
    core_init_agent();
    ombagent_definition_set_package(core_agent, package);
}
void omb_definition_set_class(const char *my_class)
{
    core_init_agent();
    ombagent_definition_set_class(core_agent, my_class);
}
void omb_definition_set_description(const char *description)
{
    core_init_agent();
    ombagent_definition_set_description(core_agent, description);
}
void omb_definition_set_version(const char *version)
{
    core_init_agent();
    ombagent_definition_set_version(core_agent, version);
}
omb_result_t omb_input_create(const char *name, omb_io_value_type_t value_type, void *value,
                              size_t size)
{
    core_init_agent();
    return ombagent_input_create(core_agent, name, value_type, value, size);
}
omb_result_t omb_output_create(const char *name, omb_io_value_type_t value_type, void *value,
                               size_t size)
{
    core_init_agent();
    return ombagent_output_create(core_agent, name, value_type, value, size);
}
omb_result_t omb_attribute_create(const char *name, omb_io_value_type_t value_type, void *value,
                                  size_t size)
{
    core_init_agent();
    return ombagent_attribute_create(core_agent, name, value_type, value, size);
}
omb_result_t omb_input_remove(const char *name)
{
    core_init_agent();
    omb_result_t result = ombagent_input_remove(core_agent, name);
    if (result == OMB_SUCCESS)
        core_drop_default_io_wrapper(OMB_INPUT_T, name);
    return result;
}
omb_result_t omb_output_remove(const char *name)
{
    core_init_agent();
    omb_result_t result = ombagent_output_remove(core_agent, name);
    if (result == OMB_SUCCESS)
        core_drop_default_io_wrapper(OMB_OUTPUT_T, name);
    return result;
}
omb_result_t omb_attribute_remove(const char *name)
{
    core_init_agent();
    omb_result_t result = ombagent_attribute_remove(core_agent, name);
    if (result == OMB_SUCCESS)
        core_drop_default_io_wrapper(OMB_ATTRIBUTE_T, name);
    return result;
}
void omb_definition_set_path(const char *path)
{
    core_init_agent();
    ombagent_definition_set_path(core_agent, path);
}
void omb_definition_save(void)
{
    core_init_agent();
    ombagent_definition_save(core_agent);
}
