// Demonstration of the agent library: an agent takes its definition from a JSON file and shows
// it in the current form and in the two legacy forms sent to older peers; then values are
// written with conversion, observers react, a constraint refuses a write, and a mapping is
// exported as JSON.
//
//   ombdemo [definition.json]
#include "ruvidevi_internal.h" // the legacy JSON forms are read from the definition record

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

void on_io(ombagent_t *agent, omb_io_type_t type, const char *name, omb_io_value_type_t,
           void *, size_t, void *)
{
    // Read the stored value back as text: the library converts it from the IO's own type.
    char *text = nullptr;
    if (type == OMB_INPUT_T)
        text = ombagent_input_string(agent, name);
    else if (type == OMB_OUTPUT_T)
        text = ombagent_output_string(agent, name);
    std::printf("-- observer: %s %s is now '%s'\n", type == OMB_INPUT_T ? "input" : "output", name,
                text ? text : "");
    std::free(text);
}

void print_result(const char *what, omb_result_t result)
{
    std::printf("-- %s: %s\n", what, result == OMB_SUCCESS ? "accepted" : "refused");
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

    print_section("values, observers and constraints", "");
    ombagent_observe_input(agent, "wanted_temperature", on_io, nullptr);
    ombagent_observe_input(agent, "enabled", on_io, nullptr);
    ombagent_observe_output(agent, "heater_power", on_io, nullptr);
    print_result("text \"21.5\" written on the double input wanted_temperature",
                 ombagent_input_set_string(agent, "wanted_temperature", "21.5"));
    print_result("integer 1 written on the bool input enabled",
                 ombagent_input_set_int(agent, "enabled", 1));
    print_result("double 42.7 written on the integer output heater_power",
                 ombagent_output_set_double(agent, "heater_power", 42.7));
    ombagent_constraints_enforce(agent, true);
    print_result("45.0 written on wanted_temperature, constrained to [5.0, 30.0]",
                 ombagent_input_set_double(agent, "wanted_temperature", 45.0));
    std::printf("-- wanted_temperature still holds %g\n",
                ombagent_input_double(agent, "wanted_temperature"));

    ombagent_mapping_add(agent, "wanted_temperature", "panel", "setpoint");
    ombagent_mapping_add(agent, "enabled", "panel", "heating_on");
    json = ombagent_mapping_json(agent);
    print_section("mapping (current form)", json);
    std::free(json);

    ombagent_destroy(&agent);
    omb_clear_context();
    return EXIT_SUCCESS;
}
