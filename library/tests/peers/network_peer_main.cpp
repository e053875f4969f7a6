// One agent process for the network tests: starts on a device and UDP port, prints what it sees
// as single lines on standard output, and obeys one-line commands on standard input.
//
//   network_peer <agent name> <device> <port> [timeout ms]
// Output lines: "READY <agent uuid> <ipc socket path>", "EVENT <event number> <uuid> <name>
// <event data on one line>", "LOOP_STOPPED", "FORCED_STOP", "BYE".
// Commands: "output <name>", "attribute <name>", "rename <name>", "state <text>",
// "activate <name>" (a second agent), "deactivate" (the second agent, else the first),
// "map <input> <agent> <output>", "stop", "exit", "leave" (stop, then exit without clearing the
// library, as a program that only starts and stops would).
#include "peer_main_support.h"

#include <czmq.h>

#include <atomic>

namespace {

using peer_main::say;

std::string one_line(const char *text)
{
    std::string s = text ? text : "";
    for (auto &c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    return s;
}

void on_event(ombagent_t *, omb_agent_event_t event, const char *uuid, const char *name,
              const void *data, void *)
{
    std::string shown;
    if (event == OMB_AGENT_ENTERED || event == OMB_AGENT_UPDATED_DEFINITION ||
        event == OMB_AGENT_UPDATED_STATE || event == OMB_AGENT_UPDATED_MAPPING)
        shown = one_line(static_cast<const char *>(data));
    say("EVENT " + std::to_string(event) + " " + uuid + " " + name + " " + shown);
}

void on_forced_stop(void *) { say("FORCED_STOP"); }

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return peer_main::usage(argv[0], "name device port [timeout ms]");
    ombagent_t *agent = ombagent_new(argv[1], true);
    ombagent_observe_agent_events(agent, on_event, nullptr);
    ombagent_attribute_create(agent, "gain", OMB_DOUBLE_T, nullptr, 0);
    ombagent_output_create(agent, "out", OMB_INTEGER_T, nullptr, 0);
    ombagent_input_create(agent, "in", OMB_INTEGER_T, nullptr, 0);
    omb_observe_forced_stop(on_forced_stop, nullptr);
    if (argc > 4) {
        // The expiry time-out of silent peers, shorter than the default for the tests.
        core_context->network_agent_timeout = (unsigned)atoi(argv[4]);
    }
    peer_main::use_ipc_folder_from("NETWORK_PEER_IPC_DIR");
    if (!peer_main::start_on_device(argv[2], argv[3]))
        return 1;
    peer_main::say_ready(agent, core_context->network_ipc_full_path ? core_context->network_ipc_full_path : "-");

    // Commands are read on a thread and run on the main thread, between reads of the pipe.
    std::atomic<bool> done{false};
    bool clear_context = true;
    peer_main::CommandQueue input;
    ombagent_t *second = nullptr;
    while (!done) {
        zsock_t *pipe = core_context->network_actor ? zactor_sock(core_context->network_actor) : nullptr;
        if (pipe) {
            zpoller_t *poller = zpoller_new(pipe, nullptr);
            void *which = zpoller_wait(poller, 50);
            zpoller_destroy(&poller);
            if (which) {
                char *message = zstr_recv(pipe);
                if (message && streq(message, "LOOP_STOPPED"))
                    say("LOOP_STOPPED");
                zstr_free(&message);
            }
        } else {
            zclock_sleep(50);
        }
        for (const auto &line : input.take()) {
            std::string command = line.substr(0, line.find(' '));
            std::string arg = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
            if (command == "output")
                ombagent_output_create(agent, arg.c_str(), OMB_INTEGER_T, nullptr, 0);
            else if (command == "attribute")
                ombagent_attribute_create(agent, arg.c_str(), OMB_INTEGER_T, nullptr, 0);
            else if (command == "rename")
                ombagent_set_name(agent, arg.c_str());
            else if (command == "state")
                ombagent_set_state(agent, arg.c_str());
            else if (command == "activate")
                second = ombagent_new(arg.c_str(), true);
            else if (command == "deactivate")
                ombagent_deactivate(second ? second : agent);
            else if (command == "map") {
                // "map <input> <agent> <output>"
                char input[256], other[256], output[256];
                if (sscanf(arg.c_str(), "%255s %255s %255s", input, other, output) == 3)
                    ombagent_mapping_add(agent, input, other, output);
            }
            else if (command == "stop") {
                omb_stop();
                say(std::string("STOPPED ") + (omb_is_started() ? "started" : "not-started"));
            } else if (command == "exit") {
                done = true;
                break;
            } else if (command == "leave") {
                omb_stop();
                clear_context = false;
                done = true;
                break;
            }
            say("DONE " + command);
        }
    }
    input.join();
    (void)second;
    if (clear_context)
        omb_clear_context();
    say("BYE");
    return 0;
}
