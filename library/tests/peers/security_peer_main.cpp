// One agent process for the security, broker and election tests. Prints what it sees as single
// lines on standard output and obeys one-line commands on standard input.
//
//   security_peer <agent name> [options]
//     --beacon <port>            start on "lo" with that beacon port
//     --endpoint <tcp endpoint>  start with brokers, our own endpoint
//     --broker <endpoint> [cert] gossip broker (secure with the broker's public certificate)
//     --serve <endpoint>         serve as gossip broker
//     --cert <file> --dir <dir>  security with a private certificate
//     --fresh -                  security with a generated certificate, accepting any key
//     --election <name>          join an election before the start
//     --timeout <ms>             expiry time-out of silent peers
// Output lines: "READY <agent uuid>", "FAILED", "EVENT <number> <uuid> <name> <election|->".
//               "INPUT <value>" (the integer input "in" was written).
// Commands: "leave <election>", "join <election>", "map <input> <agent> <output>",
// "write <integer>" (on the output "out"), "exit".
#include "peer_main_support.h"

namespace {

using peer_main::say;

void on_event(ombagent_t *, omb_agent_event_t event, const char *uuid, const char *name,
              const void *data, void *)
{
    std::string shown = "-";
    if (event == OMB_AGENT_WON_ELECTION || event == OMB_AGENT_LOST_ELECTION)
        shown = static_cast<const char *>(data);
    say("EVENT " + std::to_string(event) + " " + uuid + " " + name + " " + shown);
}

void on_input(ombagent_t *agent, omb_io_type_t, const char *name, omb_io_value_type_t, void *,
              size_t, void *)
{
    say("INPUT " + std::to_string(ombagent_input_int(agent, name)));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return peer_main::usage(argv[0], "name [options]");
    ombagent_t *agent = ombagent_new(argv[1], true);
    ombagent_observe_agent_events(agent, on_event, nullptr);
    ombagent_output_create(agent, "out", OMB_INTEGER_T, nullptr, 0);
    ombagent_input_create(agent, "in", OMB_INTEGER_T, nullptr, 0);
    ombagent_observe_input(agent, "in", on_input, nullptr);
    peer_main::use_ipc_folder_from("SECURITY_PEER_IPC_DIR");
    unsigned beacon = 0;
    const char *endpoint = nullptr;
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        std::string option = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) {
            fprintf(stderr, "missing value for %s\n", argv[i]);
            return 2;
        }
        ++i;
        if (option == "--beacon") {
            beacon = (unsigned)atoi(value);
        } else if (option == "--endpoint") {
            endpoint = value;
        } else if (option == "--broker") {
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                ok = ok && omb_broker_add_secure(value, argv[i + 1]) == OMB_SUCCESS;
                ++i;
            } else {
                ok = ok && omb_broker_add(value) == OMB_SUCCESS;
            }
        } else if (option == "--serve") {
            omb_broker_enable_with_endpoint(value);
        } else if (option == "--cert") {
            const char *dir = (i + 2 < argc && strcmp(argv[i + 1], "--dir") == 0) ? argv[i + 2] : nullptr;
            if (dir)
                i += 2;
            ok = ok && omb_enable_security(value, dir) == OMB_SUCCESS;
        } else if (option == "--fresh") {
            ok = ok && omb_enable_security(nullptr, nullptr) == OMB_SUCCESS;
        } else if (option == "--election") {
            ok = ok && ombagent_election_join(agent, value) == OMB_SUCCESS;
        } else if (option == "--timeout") {
            omb_net_set_timeout((unsigned)atoi(value));
        } else {
            fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (ok)
        ok = (endpoint ? omb_start_with_brokers(endpoint) : omb_start_with_device("lo", beacon)) ==
             OMB_SUCCESS;
    if (!ok) {
        say("FAILED");
        ombagent_destroy(&agent);
        omb_clear_context();
        return 1;
    }
    peer_main::say_ready(agent);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "exit")
            break;
        if (line.rfind("leave ", 0) == 0)
            say(ombagent_election_leave(agent, line.c_str() + 6) == OMB_SUCCESS ? "OK" : "ERROR");
        else if (line.rfind("write ", 0) == 0)
            ombagent_output_set_int(agent, "out", atoi(line.c_str() + 6));
        else if (line.rfind("map ", 0) == 0) {
            char input[256] = "", other[256] = "", output[256] = "";
            if (sscanf(line.c_str() + 4, "%255s %255s %255s", input, other, output) == 3)
                ombagent_mapping_add(agent, input, other, output);
        } else if (line.rfind("join ", 0) == 0)
            say(ombagent_election_join(agent, line.c_str() + 5) == OMB_SUCCESS ? "OK" : "ERROR");
    }
    omb_stop();
    ombagent_destroy(&agent);
    omb_clear_context();
    say("BYE");
    return 0;
}
