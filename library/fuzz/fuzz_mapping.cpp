// Feeds arbitrary bytes to an agent's mapping: as a document to load, and as three names to add
// and remove. What the agent writes it must read back with the same elements, in both forms.
#include "omb_private.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void s_fail() { __builtin_trap(); }

void s_check_exports(ombagent_t *agent)
{
    omb_mapping_t *current = agent->mapping;
    omb_mapping_t *again = parser_load_mapping(current->json);
    if (!again || !mapping_have_same_elements(again, current))
        s_fail();
    mapping_free_mapping(&again);
    omb_mapping_t *legacy = parser_load_mapping(current->json_legacy);
    if (!legacy || zlist_size(legacy->split_elements) != 0
        || zlist_size(legacy->map_elements) != zlist_size(current->map_elements))
        s_fail();
    mapping_free_mapping(&legacy);
    if (!mapping_is_equal(current->json, current->json))
        s_fail();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ombagent_t *agent = nullptr;
    if (!agent)
        agent = ombagent_new("fuzzed", false);
    std::string text(reinterpret_cast<const char *>(data), size);

    if (ombagent_mapping_load_str(agent, text.c_str()) == OMB_SUCCESS) {
        s_check_exports(agent);
        // Every element can be removed by its id, and then the mapping is empty.
        std::vector<uint64_t> ids;
        for (void *e = zlist_first(agent->mapping->map_elements); e;
             e = zlist_next(agent->mapping->map_elements))
            ids.push_back(static_cast<omb_mapping_element_t *>(e)->id);
        for (uint64_t id : ids)
            if (ombagent_mapping_remove_with_id(agent, id) != OMB_SUCCESS)
                s_fail();
        if (ombagent_mapping_count(agent) != 0)
            s_fail();
    }

    // The first three lines as input, agent and output names.
    std::vector<std::string> names;
    size_t start = 0;
    while (names.size() < 3) {
        size_t end = text.find('\n', start);
        names.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (names.size() == 3) {
        ombagent_clear_mappings(agent);
        uint64_t id = ombagent_mapping_add(agent, names[0].c_str(), names[1].c_str(), names[2].c_str());
        if (id != 0) {
            if (ombagent_mapping_count(agent) != 1
                || id != mapping_element_id(names[0].c_str(), names[1].c_str(), names[2].c_str()))
                s_fail();
            s_check_exports(agent);
            if (ombagent_mapping_remove_with_name(agent, names[0].c_str(), names[1].c_str(),
                                                  names[2].c_str())
                != OMB_SUCCESS)
                s_fail();
        } else if (ombagent_mapping_count(agent) != 0)
            s_fail();
    }
    return 0;
}
