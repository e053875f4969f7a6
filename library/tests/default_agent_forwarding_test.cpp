// The default agent's forms of the agent API: one row for every omb_ function, its first call
// creating the default agent, and each forwarding form acting on core_agent.
#include "omb_test_support.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Kind {
    Forward, // forwards to the ombagent_ function of the same name
    Wrapper, // keeps wrapper records; covered by default_agent_wrappers_test.cpp
    Alias,   // deprecated name; covered by default_agent_wrappers_test.cpp
    Process, // process-wide, no default agent involved
    Pending, // belongs to the network layer, not in the library yet
};

struct Row {
    const char *name;
    const void *address;         // the function itself; none for pending rows
    Kind kind;
    std::function<void()> probe; // a harmless call, made first in a fresh context
    std::function<void()> check; // Forward rows: the effect, seen on core_agent
};

#define FN(f) #f, reinterpret_cast<const void *>(&f)
#define PROCESS(f) Row{FN(f), Kind::Process, nullptr, nullptr}
#define PENDING(name) Row{name, nullptr, Kind::Pending, nullptr, nullptr}

std::string take(char *text)
{
    std::string s = text ? text : "<none>";
    free(text);
    return s;
}

const std::string kDefinitionDocument =
    R"({"definition": {"name": "loaded", "version": "3.1", "inputs": [{"name": "x", "type": "INTEGER"}]}})";

std::string temporary_path(const char *leaf)
{
    return (std::filesystem::temp_directory_path() /
            (std::string("ruvidevi-default-agent-") + std::to_string(getpid()) + "-" + leaf))
        .string();
}

std::vector<Row> rows()
{
    std::vector<Row> t;
    // ---- identity and mute
    t.push_back({FN(omb_agent_set_name), Kind::Forward, [] { omb_agent_set_name("probe"); }, [] {
                     EXPECT_EQ(omb_agent_set_name("renamed"), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_name(core_agent)), "renamed");
                 }});
    t.push_back({FN(omb_agent_name), Kind::Forward, [] { free(omb_agent_name()); }, [] {
                     ombagent_set_name(core_agent, "direct");
                     EXPECT_EQ(take(omb_agent_name()), "direct");
                 }});
    t.push_back({FN(omb_agent_set_family), Kind::Forward, [] { omb_agent_set_family("f"); }, [] {
                     omb_agent_set_family("fam");
                     EXPECT_EQ(take(ombagent_family(core_agent)), "fam");
                 }});
    t.push_back({FN(omb_agent_family), Kind::Forward, [] { free(omb_agent_family()); }, [] {
                     ombagent_set_family(core_agent, "fam2");
                     EXPECT_EQ(take(omb_agent_family()), "fam2");
                 }});
    t.push_back({FN(omb_agent_uuid), Kind::Forward, [] { free(omb_agent_uuid()); }, [] {
                     EXPECT_EQ(take(omb_agent_uuid()), std::string(core_agent->uuid));
                 }});
    t.push_back({FN(omb_agent_set_state), Kind::Forward, [] { omb_agent_set_state("s"); }, [] {
                     EXPECT_EQ(omb_agent_set_state("busy"), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_state(core_agent)), "busy");
                 }});
    t.push_back({FN(omb_agent_state), Kind::Forward, [] { free(omb_agent_state()); }, [] {
                     ombagent_set_state(core_agent, "idle");
                     EXPECT_EQ(take(omb_agent_state()), "idle");
                 }});
    t.push_back({FN(omb_agent_mute), Kind::Forward, [] { omb_agent_mute(); }, [] {
                     omb_agent_mute();
                     EXPECT_TRUE(ombagent_is_muted(core_agent));
                 }});
    t.push_back({FN(omb_agent_unmute), Kind::Forward, [] { omb_agent_unmute(); }, [] {
                     ombagent_mute(core_agent);
                     omb_agent_unmute();
                     EXPECT_FALSE(ombagent_is_muted(core_agent));
                 }});
    t.push_back({FN(omb_agent_is_muted), Kind::Forward, [] { omb_agent_is_muted(); }, [] {
                     EXPECT_FALSE(omb_agent_is_muted());
                     ombagent_mute(core_agent);
                     EXPECT_TRUE(omb_agent_is_muted());
                 }});
    t.push_back({FN(omb_observe_mute), Kind::Wrapper,
                 [] { omb_observe_mute([](bool, void *) {}, nullptr); }, nullptr});
    t.push_back({FN(omb_observe_agent_events), Kind::Wrapper,
                 [] {
                     omb_observe_agent_events(
                         [](omb_agent_event_t, const char *, const char *, const void *, void *) {},
                         nullptr);
                 },
                 nullptr});

    // ---- real-time settings
    t.push_back({FN(omb_rt_get_current_timestamp), Kind::Forward,
                 [] { omb_rt_get_current_timestamp(); }, [] {
                     core_agent->rt_current_timestamp = 1234;
                     EXPECT_EQ(omb_rt_get_current_timestamp(), 1234);
                 }});
    t.push_back({FN(omb_rt_set_timestamps), Kind::Forward, [] { omb_rt_set_timestamps(false); },
                 [] {
                     omb_rt_set_timestamps(true);
                     EXPECT_TRUE(ombagent_rt_timestamps(core_agent));
                 }});
    t.push_back({FN(omb_rt_timestamps), Kind::Forward, [] { omb_rt_timestamps(); }, [] {
                     ombagent_rt_set_timestamps(core_agent, true);
                     EXPECT_TRUE(omb_rt_timestamps());
                 }});
    t.push_back({FN(omb_rt_set_synchronous_mode), Kind::Forward,
                 [] { omb_rt_set_synchronous_mode(false); }, [] {
                     omb_rt_set_synchronous_mode(true);
                     EXPECT_TRUE(ombagent_rt_synchronous_mode(core_agent));
                 }});
    t.push_back({FN(omb_rt_synchronous_mode), Kind::Forward, [] { omb_rt_synchronous_mode(); },
                 [] {
                     ombagent_rt_set_synchronous_mode(core_agent, true);
                     EXPECT_TRUE(omb_rt_synchronous_mode());
                 }});
    t.push_back({FN(omb_constraints_enforce), Kind::Wrapper, [] { omb_constraints_enforce(false); },
                 nullptr});

    // ---- definition
    t.push_back({FN(omb_definition_load_str), Kind::Forward,
                 [] { omb_definition_load_str("{}"); }, [] {
                     EXPECT_EQ(omb_definition_load_str(kDefinitionDocument.c_str()), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_definition_version(core_agent)), "3.1");
                 }});
    t.push_back({FN(omb_definition_load_file), Kind::Forward,
                 [] { omb_definition_load_file("/nonexistent/definition.json"); }, [] {
                     std::string path = temporary_path("load.json");
                     std::ofstream(path) << kDefinitionDocument;
                     EXPECT_EQ(omb_definition_load_file(path.c_str()), OMB_SUCCESS);
                     EXPECT_EQ(take(ombagent_definition_version(core_agent)), "3.1");
                     std::filesystem::remove(path);
                 }});
    t.push_back({FN(omb_clear_definition), Kind::Wrapper, [] { omb_clear_definition(); }, nullptr});
    t.push_back({FN(omb_definition_json), Kind::Forward, [] { free(omb_definition_json()); }, [] {
                     EXPECT_EQ(take(omb_definition_json()),
                               take(ombagent_definition_json(core_agent)));
                     EXPECT_NE(take(omb_definition_json()).find("no_name"), std::string::npos);
                 }});
    t.push_back({FN(omb_definition_set_package), Kind::Forward,
                 [] { omb_definition_set_package("p"); }, [] {
                     omb_definition_set_package("pkg");
                     EXPECT_EQ(take(ombagent_definition_package(core_agent)), "pkg");
                 }});
    t.push_back({FN(omb_definition_package), Kind::Forward,
                 [] { free(omb_definition_package()); }, [] {
                     ombagent_definition_set_package(core_agent, "pkg2");
                     EXPECT_EQ(take(omb_definition_package()), "pkg2");
                 }});
    t.push_back({FN(omb_definition_set_class), Kind::Forward, [] { omb_definition_set_class("c"); },
                 [] {
                     omb_definition_set_class("Klass");
                     EXPECT_EQ(take(ombagent_definition_class(core_agent)), "Klass");
                 }});
    t.push_back({FN(omb_definition_class), Kind::Forward, [] { free(omb_definition_class()); },
                 [] {
                     ombagent_definition_set_class(core_agent, "Klass2");
                     EXPECT_EQ(take(omb_definition_class()), "Klass2");
                 }});
    t.push_back({FN(omb_definition_set_description), Kind::Forward,
                 [] { omb_definition_set_description("d"); }, [] {
                     omb_definition_set_description("about");
                     EXPECT_EQ(take(ombagent_definition_description(core_agent)), "about");
                 }});
    t.push_back({FN(omb_definition_description), Kind::Forward,
                 [] { free(omb_definition_description()); }, [] {
                     ombagent_definition_set_description(core_agent, "about2");
                     EXPECT_EQ(take(omb_definition_description()), "about2");
                 }});
    t.push_back({FN(omb_definition_set_version), Kind::Forward,
                 [] { omb_definition_set_version("1"); }, [] {
                     omb_definition_set_version("4.2");
                     EXPECT_EQ(take(ombagent_definition_version(core_agent)), "4.2");
                 }});
    t.push_back({FN(omb_definition_version), Kind::Forward,
                 [] { free(omb_definition_version()); }, [] {
                     ombagent_definition_set_version(core_agent, "4.3");
                     EXPECT_EQ(take(omb_definition_version()), "4.3");
                 }});
    t.push_back({FN(omb_definition_set_path), Kind::Forward,
                 [] { omb_definition_set_path("/nonexistent/d.json"); }, [] {
                     omb_definition_set_path("/some/where.json");
                     ASSERT_NE(core_agent->definition_path, nullptr);
                     EXPECT_STREQ(core_agent->definition_path, "/some/where.json");
                 }});
    t.push_back({FN(omb_definition_save), Kind::Forward, [] { omb_definition_save(); }, [] {
                     std::string path = temporary_path("save.json");
                     ombagent_definition_set_path(core_agent, path.c_str());
                     ombagent_definition_set_version(core_agent, "9.9");
                     omb_definition_save();
                     EXPECT_EQ(read_file(path), take(ombagent_definition_json(core_agent)));
                     std::filesystem::remove(path);
                 }});
    t.push_back({FN(omb_input_create), Kind::Forward,
                 [] { omb_input_create("p", OMB_INTEGER_T, nullptr, 0); }, [] {
                     EXPECT_EQ(omb_input_create("fresh", OMB_INTEGER_T, nullptr, 0), OMB_SUCCESS);
                     EXPECT_NE(model_find_io_by_name(core_agent, "fresh", OMB_INPUT_T), nullptr);
                 }});
    t.push_back({FN(omb_output_create), Kind::Forward,
                 [] { omb_output_create("p", OMB_INTEGER_T, nullptr, 0); }, [] {
                     EXPECT_EQ(omb_output_create("fresh", OMB_DOUBLE_T, nullptr, 0), OMB_SUCCESS);
                     EXPECT_NE(model_find_io_by_name(core_agent, "fresh", OMB_OUTPUT_T), nullptr);
                 }});
    t.push_back({FN(omb_attribute_create), Kind::Forward,
                 [] { omb_attribute_create("p", OMB_INTEGER_T, nullptr, 0); }, [] {
                     EXPECT_EQ(omb_attribute_create("fresh", OMB_BOOL_T, nullptr, 0), OMB_SUCCESS);
                     EXPECT_NE(model_find_io_by_name(core_agent, "fresh", OMB_ATTRIBUTE_T),
                               nullptr);
                 }});
    t.push_back({FN(omb_input_remove), Kind::Wrapper, [] { omb_input_remove("p"); }, nullptr});
    t.push_back({FN(omb_output_remove), Kind::Wrapper, [] { omb_output_remove("p"); }, nullptr});
    t.push_back({FN(omb_attribute_remove), Kind::Wrapper, [] { omb_attribute_remove("p"); },
                 nullptr});

    // ---- deprecated names
    t.push_back({FN(omb_parameter_create), Kind::Alias,
                 [] { omb_parameter_create("p", OMB_INTEGER_T, nullptr, 0); }, nullptr});
    t.push_back({FN(omb_parameter_remove), Kind::Alias, [] { omb_parameter_remove("p"); }, nullptr});

    // ---- process-wide functions
    for (Row r : {PROCESS(omb_clear_context), PROCESS(omb_rt_set_time), PROCESS(omb_rt_time),
                  PROCESS(omb_log), PROCESS(omb_log_set_console), PROCESS(omb_log_console),
                  PROCESS(omb_log_set_console_level), PROCESS(omb_log_console_level),
                  PROCESS(omb_log_set_console_color), PROCESS(omb_log_console_color),
                  PROCESS(omb_log_set_syslog), PROCESS(omb_log_syslog),
                  PROCESS(omb_log_set_stream), PROCESS(omb_log_stream), PROCESS(omb_log_set_file),
                  PROCESS(omb_log_file), PROCESS(omb_log_set_file_path),
                  PROCESS(omb_log_file_path), PROCESS(omb_log_set_file_level),
                  PROCESS(omb_log_set_file_max_line_length), PROCESS(omb_log_include_data),
                  PROCESS(omb_log_include_services),
                  PROCESS(omb_log_no_warning_if_undefined_service), PROCESS(omb_version),
                  PROCESS(omb_protocol), PROCESS(omb_json_node_parse_from_str),
                  PROCESS(omb_json_node_parse_from_str2), PROCESS(omb_json_node_parse_from_file),
                  PROCESS(omb_json_node_dup), PROCESS(omb_json_node_dump),
                  PROCESS(omb_json_node_insert), PROCESS(omb_json_node_insert2),
                  PROCESS(omb_json_node_find), PROCESS(omb_json_node_is_integer),
                  PROCESS(omb_json_node_is_double), PROCESS(omb_json_node_new),
                  PROCESS(omb_json_node_destroy), PROCESS(omb_json_node_test),
                  PROCESS(omb_json_new), PROCESS(omb_json_destroy), PROCESS(omb_json_open_map),
                  PROCESS(omb_json_close_map), PROCESS(omb_json_open_array),
                  PROCESS(omb_json_close_array), PROCESS(omb_json_add_null),
                  PROCESS(omb_json_add_bool), PROCESS(omb_json_add_int),
                  PROCESS(omb_json_add_double), PROCESS(omb_json_add_string),
                  PROCESS(omb_json_print), PROCESS(omb_json_dump), PROCESS(omb_json_compact_dump),
                  PROCESS(omb_json_node_for), PROCESS(omb_json_insert_node),
                  PROCESS(omb_json_parse_from_str), PROCESS(omb_json_parse_from_file),
                  PROCESS(omb_json_test)})
        t.push_back(r);

    // ---- default-agent forms of functions the library does not have yet
    for (const char *name : {
             // IO values, constraints, observers and output mute
             "omb_input_bool", "omb_input_int", "omb_input_double", "omb_input_string",
             "omb_input_data", "omb_output_bool", "omb_output_int", "omb_output_double",
             "omb_output_string", "omb_output_data", "omb_attribute_bool", "omb_attribute_int",
             "omb_attribute_double", "omb_attribute_string", "omb_attribute_data",
             "omb_input_set_bool", "omb_input_set_int", "omb_input_set_double",
             "omb_input_set_string", "omb_input_set_data", "omb_output_set_bool",
             "omb_output_set_int", "omb_output_set_double", "omb_output_set_string",
             "omb_output_set_data", "omb_attribute_set_bool", "omb_attribute_set_int",
             "omb_attribute_set_double", "omb_attribute_set_string", "omb_attribute_set_data",
             "omb_input_set_impulsion", "omb_output_set_impulsion", "omb_output_set_zmsg",
             "omb_input_zmsg", "omb_input_add_constraint", "omb_output_add_constraint",
             "omb_attribute_add_constraint", "omb_input_set_description",
             "omb_output_set_description", "omb_attribute_set_description",
             "omb_input_description", "omb_output_description", "omb_attribute_description",
             "omb_input_set_detailed_type", "omb_output_set_detailed_type",
             "omb_attribute_set_detailed_type", "omb_input_type", "omb_output_type",
             "omb_attribute_type", "omb_input_count", "omb_output_count", "omb_attribute_count",
             "omb_input_list", "omb_output_list", "omb_attribute_list", "omb_input_exists",
             "omb_output_exists", "omb_attribute_exists", "omb_clear_input", "omb_clear_output",
             "omb_clear_attribute", "omb_output_mute", "omb_output_unmute", "omb_output_is_muted",
             "omb_observe_input", "omb_observe_output", "omb_observe_attribute",
             "omb_free_io_list", "omb_parameter_type", "omb_parameter_count",
             "omb_parameter_list", "omb_parameter_exists", "omb_parameter_bool",
             "omb_parameter_int", "omb_parameter_double", "omb_parameter_string",
             "omb_parameter_data", "omb_parameter_set_bool", "omb_parameter_set_int",
             "omb_parameter_set_double", "omb_parameter_set_string", "omb_parameter_set_data",
             "omb_parameter_add_constraint", "omb_parameter_set_description",
             "omb_parameter_set_detailed_type", "omb_clear_parameter", "omb_observe_parameter",
             "omb_free_iop_list",
             // mappings
             "omb_mapping_load_str", "omb_mapping_load_file", "omb_mapping_json",
             "omb_mapping_count", "omb_mapping_add", "omb_mapping_remove_with_id",
             "omb_mapping_remove_with_name", "omb_clear_mappings", "omb_clear_mappings_with_agent",
             "omb_clear_mappings_for_input", "omb_mapping_set_outputs_request",
             "omb_mapping_outputs_request", "omb_mapping_set_path", "omb_mapping_save",
             // splits, elections, services
             "omb_split_count", "omb_split_add", "omb_split_remove_with_id",
             "omb_split_remove_with_name", "omb_election_join", "omb_election_leave",
             "omb_service_init", "omb_service_remove", "omb_service_call",
             "omb_service_set_description", "omb_service_description", "omb_service_arg_add",
             "omb_service_arg_remove", "omb_service_arg_set_description",
             "omb_service_arg_description", "omb_service_reply_add", "omb_service_reply_remove",
             "omb_service_reply_set_description", "omb_service_reply_description",
             "omb_service_reply_arg_add", "omb_service_reply_arg_remove",
             "omb_service_reply_arg_set_description", "omb_service_reply_arg_description",
             "omb_service_count", "omb_service_exists", "omb_service_list",
             "omb_service_args_first", "omb_service_args_count", "omb_service_arg_exists",
             "omb_service_has_replies", "omb_service_has_reply", "omb_service_reply_names",
             "omb_service_reply_args_first", "omb_service_reply_args_count",
             "omb_service_reply_arg_exists", "omb_free_services_list"})
        t.push_back(PENDING(name));
    return t;
}

// The omb_ names the library must export, from the list the export check uses.
std::set<std::string> exported_omb_names()
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "exported_functions.txt");
    EXPECT_TRUE(in.good());
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t") + 1);
        if (line.rfind("omb_", 0) == 0)
            names.insert(line);
    }
    return names;
}

class DefaultAgentForms : public FreshContext {};

// The table is the exported list: built functions have a row with their address, pending ones
// are not exported yet, and no name appears twice.
TEST_F(DefaultAgentForms, TableMatchesTheExportedList)
{
    const std::set<std::string> exported = exported_omb_names();
    std::set<std::string> seen;
    for (const Row &row : rows()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(seen.insert(row.name).second) << "duplicate row";
        if (row.kind == Kind::Pending)
            EXPECT_EQ(exported.count(row.name), 0u) << "built: give it a full row";
        else
            EXPECT_EQ(exported.count(row.name), 1u) << "missing from exported_functions.txt";
    }
    for (const std::string &name : exported)
        EXPECT_EQ(seen.count(name), 1u) << name << " has no row";
}

// Whatever the first call is, it creates the context and the activated default agent first.
TEST_F(DefaultAgentForms, FirstCallCreatesTheDefaultAgent)
{
    for (const Row &row : rows()) {
        if (!row.probe)
            continue;
        SCOPED_TRACE(row.name);
        omb_clear_context();
        ASSERT_EQ(core_agent, nullptr);
        row.probe();
        ASSERT_NE(core_agent, nullptr);
        EXPECT_TRUE(ombagent_is_activated(core_agent));
    }
}

// Each forwarding form acts on the default agent; its twin sees the effect, and the reverse.
TEST_F(DefaultAgentForms, ForwardingFormsActOnTheDefaultAgent)
{
    for (const Row &row : rows()) {
        if (row.kind != Kind::Forward)
            continue;
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.check) << "forwarding row without check";
        omb_clear_context();
        core_init_agent();
        // Another activated agent that must stay untouched.
        ombagent_t *other = ombagent_new("other", true);
        char *before = ombagent_definition_json(other);
        row.check();
        EXPECT_EQ(take(ombagent_definition_json(other)), take(before));
        EXPECT_EQ(take(ombagent_name(other)), "other");
    }
}

} // namespace
