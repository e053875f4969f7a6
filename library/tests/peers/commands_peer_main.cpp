// One agent process for the tests of administrative commands: starts on a device and UDP port,
// prints what its observers see as single lines on standard output, and answers one-line
// commands on standard input.
//
//   commands_peer <agent name> <device> <port> <folder>
// The agent keeps its definition in <folder>/defs/agent.json, its mapping in
// <folder>/maps/mapping.json and its log in <folder>/logs/agent.log.
// Output lines: "READY <agent uuid>", "INPUT <name> <value>", "OUTPUT <name> <value>",
// "ATTRIBUTE <name> <value>", "MUTED <0|1>", "FROZEN <0|1>", "ACTIVE <0|1>", "QUERY key=value ..."
// (remotes= lists the uuids of the remote agents known),
// "BYE". Commands: "query", "console" (every log line on the console),
// "paths-folder <folder>" (peers' files may go there too),
// "paths-anywhere" (peers' paths are used as they come), "exit".
#include "peer_main_support.h"

#include <czmq.h>

#include <sys/stat.h>

namespace {

using peer_main::say;

std::string one_line(const char *text)
{
    std::string s = text ? text : "";
    for (auto &c : s)
        if (c == '\n' || c == '\r' || c == ' ')
            c = '_';
    return s.empty() ? "-" : s;
}

void on_io(ombagent_t *agent, omb_io_type_t type, const char *name, omb_io_value_type_t value_type,
           void *value, size_t, void *)
{
    const char *kind = type == OMB_INPUT_T ? "INPUT" : type == OMB_OUTPUT_T ? "OUTPUT" : "ATTRIBUTE";
    std::string shown;
    switch (value_type) {
    case OMB_INTEGER_T: shown = std::to_string(*static_cast<int *>(value)); break;
    case OMB_DOUBLE_T: shown = std::to_string(*static_cast<double *>(value)); break;
    case OMB_STRING_T: shown = one_line(static_cast<const char *>(value)); break;
    case OMB_BOOL_T: shown = *static_cast<bool *>(value) ? "true" : "false"; break;
    default: shown = "-"; break;
    }
    (void)agent;
    say(std::string(kind) + " " + name + " " + shown);
}

void on_mute(ombagent_t *, bool muted, void *) { say(std::string("MUTED ") + (muted ? "1" : "0")); }
void on_freeze(bool frozen, void *) { say(std::string("FROZEN ") + (frozen ? "1" : "0")); }
void on_activity(ombagent_t *, bool active, void *) { say(std::string("ACTIVE ") + (active ? "1" : "0")); }

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5)
        return peer_main::usage(argv[0], "name device port folder");
    const std::string folder = argv[4];
    for (const char *sub : {"/defs", "/maps", "/logs"})
        mkdir((folder + sub).c_str(), 0700);
    ombagent_t *agent = ombagent_new(argv[1], true);
    ombagent_input_create(agent, "in", OMB_INTEGER_T, nullptr, 0);
    ombagent_input_create(agent, "text", OMB_STRING_T, nullptr, 0);
    int seven = 7;
    ombagent_output_create(agent, "out", OMB_INTEGER_T, &seven, sizeof(seven));
    ombagent_output_create(agent, "pulse", OMB_IMPULSION_T, nullptr, 0);
    ombagent_attribute_create(agent, "gain", OMB_DOUBLE_T, nullptr, 0);
    for (const char *name : {"in", "text"})
        ombagent_observe_input(agent, name, on_io, nullptr);
    ombagent_observe_output(agent, "out", on_io, nullptr);
    ombagent_observe_attribute(agent, "gain", on_io, nullptr);
    ombagent_observe_mute(agent, on_mute, nullptr);
    ombagent_observe(agent, on_activity, nullptr);
    omb_observe_freeze(on_freeze, nullptr);
    ombagent_definition_set_path(agent, (folder + "/defs/agent.json").c_str());
    ombagent_mapping_set_path(agent, (folder + "/maps/mapping.json").c_str());
    omb_log_set_file(false, (folder + "/logs/agent.log").c_str());
    peer_main::use_ipc_folder_from("NETWORK_PEER_IPC_DIR");
    if (!peer_main::start_on_device(argv[2], argv[3]))
        return 1;
    peer_main::say_ready(agent);

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "exit")
            break;
        if (line.rfind("paths-folder ", 0) == 0)
            omb_remote_paths_set_folder(line.substr(13).c_str());
        else if (line == "paths-anywhere")
            omb_remote_paths_allow_anywhere(true);
        else if (line == "console") {
            omb_log_set_console_level(OMB_LOG_TRACE);
            omb_log_set_console(true);
        }
        if (line == "query") {
            char *json = ombagent_mapping_json(agent);
            char *log_path = omb_log_file_path();
            model_read_write_lock(__func__, __LINE__);
            std::string def_path = one_line(agent->definition_path);
            std::string map_path = one_line(agent->mapping_path);
            std::string remotes;
            for (void *r = zhash_first(core_context->remote_agents); r;
                 r = zhash_next(core_context->remote_agents))
                remotes += (remotes.empty() ? "" : ",") +
                           std::string(static_cast<omb_remote_agent_t *>(r)->uuid);
            model_read_write_unlock(__func__, __LINE__);
            say("QUERY defpath=" + def_path + " mappath=" + map_path + " logpath=" +
                one_line(log_path) + " logfile=" + (omb_log_file() ? "1" : "0") +
                " logstream=" + (omb_log_stream() ? "1" : "0") +
                " muted=" + (ombagent_is_muted(agent) ? "1" : "0") +
                " outmuted=" + (ombagent_output_is_muted(agent, "out") ? "1" : "0") +
                " frozen=" + (omb_is_frozen() ? "1" : "0") +
                " active=" + (ombagent_is_activated(agent) ? "1" : "0") +
                " started=" + (omb_is_started() ? "1" : "0") + " remotes=" + one_line(remotes.c_str()) +
                " mapping=" + one_line(json));
            free(json);
            free(log_path);
        }
    }
    omb_clear_context();
    say("BYE");
    return 0;
}
