// Mappings: the record of mapping and split elements of an agent.
#include "omb_private.h"

#include <cstdlib>

omb_mapping_t *mapping_new(void)
{
    auto *mapping = static_cast<omb_mapping_t *>(calloc(1, sizeof(omb_mapping_t)));
    omb_ASSERT_ALLOC(mapping);
    mapping->map_elements = zlist_new();
    mapping->split_elements = zlist_new();
    return mapping;
}

uint64_t mapping_djb2_hash(const unsigned char *text)
{
    uint64_t hash = 5381;
    if (text)
        for (; *text; ++text)
            hash = hash * 33 + *text;
    return hash;
}

omb_mapping_element_t *mapping_create_mapping_element(const char *from_input, const char *to_agent,
                                                      const char *to_output)
{
    omb_REQUIRE(from_input);
    omb_REQUIRE(to_agent);
    omb_REQUIRE(to_output);
    auto *element = static_cast<omb_mapping_element_t *>(calloc(1, sizeof(omb_mapping_element_t)));
    omb_ASSERT_ALLOC(element);
    element->from_input = s_strdup(from_input);
    element->to_agent = s_strdup(to_agent);
    element->to_output = s_strdup(to_output);
    return element;
}

omb_split_element_t *mapping_create_split_element(const char *from_input, const char *to_agent,
                                                  const char *to_output)
{
    return mapping_create_mapping_element(from_input, to_agent, to_output);
}

void mapping_free_mapping_element(omb_mapping_element_t **element)
{
    omb_REQUIRE(element);
    if (!*element)
        return;
    s_free_string(&(*element)->from_input);
    s_free_string(&(*element)->to_agent);
    s_free_string(&(*element)->to_output);
    free(*element);
    *element = nullptr;
}

static void s_free_elements(zlist_t **list)
{
    if (!*list)
        return;
    for (void *e = zlist_first(*list); e; e = zlist_next(*list)) {
        auto *element = static_cast<omb_mapping_element_t *>(e);
        mapping_free_mapping_element(&element);
    }
    zlist_destroy(list);
}

void mapping_free_mapping(omb_mapping_t **mapping)
{
    omb_REQUIRE(mapping);
    omb_mapping_t *m = *mapping;
    if (!m)
        return;
    s_free_string(&m->json);
    s_free_string(&m->json_legacy);
    s_free_elements(&m->map_elements);
    s_free_elements(&m->split_elements);
    free(m);
    *mapping = nullptr;
}

void mapping_update_json(omb_mapping_t *mapping)
{
    omb_REQUIRE(mapping);
    char *json = parser_export_mapping(mapping);
    char *legacy = parser_export_mapping_legacy(mapping);
    s_free_string(&mapping->json);
    s_free_string(&mapping->json_legacy);
    mapping->json = json;
    mapping->json_legacy = legacy;
}

void ombagent_clear_mappings(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    mapping_free_mapping(&agent->mapping);
    agent->mapping = mapping_new();
    mapping_update_json(agent->mapping);
    agent->network_need_to_send_mapping_update = true;
    model_read_write_unlock(__func__, __LINE__);
}
