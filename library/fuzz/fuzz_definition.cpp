// Feeds arbitrary bytes to the definition and mapping readers, then writes what was read in
// every form and reads the current form back.
#include "omb_private.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ombagent_t *agent = nullptr;
    if (!agent)
        agent = ombagent_new("fuzzed", false);
    std::string text(reinterpret_cast<const char *>(data), size);

    if (ombagent_definition_load_str(agent, text.c_str()) == OMB_SUCCESS) {
        char *json = ombagent_definition_json(agent);
        if (json) {
            // What the library writes it must read again.
            if (ombagent_definition_load_str(agent, json) != OMB_SUCCESS)
                __builtin_trap();
            free(json);
        }
    }
    omb_mapping_t *mapping = parser_load_mapping(text.c_str());
    if (mapping) {
        mapping_update_json(mapping);
        omb_mapping_t *again = parser_load_mapping(mapping->json);
        if (!again)
            __builtin_trap();
        mapping_free_mapping(&again);
        mapping_free_mapping(&mapping);
    }
    return 0;
}
