// Demonstration of the agent library: an agent takes its definition from a JSON file and shows
// it in the current form and in the two legacy forms sent to older peers.
//
//   ombdemo [definition.json]
#include "ruvidevi.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef OMBDEMO_SOURCE_DIR
#define OMBDEMO_SOURCE_DIR "."
#endif

namespace {

void on_activation(ombagent_t *agent, bool is_activated, void *)
{
    char *name = ombagent_name(agent);
    std::printf("-- agent %s is now %s\n", name, is_activated ? "activated" : "deactivated");
    std::free(name);
}

void print_section(const char *title, const char *text)
{
    std::printf("\n==== %s ====\n%s", title, text ? text : "(none)\n");
}

} // namespace

int main(int argc, char *argv[])
{
    std::string path = argc > 1 ? argv[1] : OMBDEMO_SOURCE_DIR "/sample_definition.json";

    omb_log_set_console(true);
    omb_log_set_console_level(OMB_LOG_INFO);

    ombagent_t *agent = ombagent_new("demo", false);
    ombagent_observe(agent, on_activation, nullptr);
    ombagent_activate(agent);

    if (ombagent_definition_load_file(agent, path.c_str()) != OMB_SUCCESS) {
        std::fprintf(stderr, "could not load the definition in %s\n", path.c_str());
        ombagent_destroy(&agent);
        omb_clear_context();
        return EXIT_FAILURE;
    }
    char *name = ombagent_name(agent);
    char *klass = ombagent_definition_class(agent);
    std::printf("-- loaded %s: agent %s of class %s\n", path.c_str(), name, klass);
    std::free(name);
    std::free(klass);

    ombagent_output_create(agent, "status", OMB_STRING_T, (void *)"idle", 5);
    char *json = ombagent_definition_json(agent);
    print_section("definition (current form)", json);
    std::free(json);

    // The legacy forms are kept in the agent's definition record, read under the model mutex.
    model_read_write_lock(__func__, __LINE__);
    std::string v4 = agent->definition->json_legacy_v4 ? agent->definition->json_legacy_v4 : "";
    std::string v3 = agent->definition->json_legacy_v3 ? agent->definition->json_legacy_v3 : "";
    model_read_write_unlock(__func__, __LINE__);
    print_section("definition (legacy v4 form)", v4.c_str());
    print_section("definition (legacy v3 form)", v3.c_str());

    ombagent_destroy(&agent);
    omb_clear_context();
    return EXIT_SUCCESS;
}
