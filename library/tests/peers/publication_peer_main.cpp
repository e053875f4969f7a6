// One agent process for the publication tests: starts on a device and UDP port, prints what its
// inputs and services receive, and obeys one-line commands on standard input.
//
//   publication_peer <agent name> <device> <port> [tcp]     ("tcp": no IPC subscriptions)
// The agent has the output "out" and the input "in" (integers) and the service "ping" (one
// integer), which answers by calling "pong" on the caller with the value plus one.
// Output lines: "READY <uuid>", "INPUT <agent> <input> <value>" (then "STAMP <agent> <time>" when
// the value came with a timestamp), "SERVICE <callee> <service>
// <caller> <value>", "DONE <command>", "BYE".
// Commands: "write <value>", "burst <n>" (writes 1 to n at once), "request" (asks newly mapped
// agents for their outputs), "time <us>" (process time, timestamps on), "sync" (synchronous
// mode: outputs are published when the time is set), "map <input> <agent> <output>", "unmap <input> <agent> <output>",
// "map2 ...", "unmap2 ..." (the same for the second agent), "mute", "unmute" (the output), "freeze", "unfreeze", "second <name>" (a second agent of this
// process with the input "in", which prints "MAPPING <agent>" when another agent of the process
// announces its mapping to the peers), "call <agent> <service> <value>", "garbage" (malformed
// publications on our own publication sockets), "blobs <n> <size> data|text" (writes n patterned
// values of size bytes to the output "blob" or "text"), "exit".
// The agent also has the data output and input "blob" and the string output and input "text";
// each value they receive is checked against the pattern: "BLOB <agent> <input> <index> <size>
// ok|bad". The log goes to the console at DEBUG
// level (standard output, warnings and errors on standard error).
#include "omb_private.h"
#include "peer_main_support.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using peer_main::say;

std::string value_text(omb_io_value_type_t type, const void *value, size_t size)
{
    if (type == OMB_INTEGER_T && size == sizeof(int))
        return std::to_string(*static_cast<const int *>(value));
    if (type == OMB_STRING_T && value)
        return static_cast<const char *>(value);
    return "?";
}

void on_input(ombagent_t *agent, omb_io_type_t, const char *name, omb_io_value_type_t type,
              void *value, size_t size, void *)
{
    char *agent_name = ombagent_name(agent);
    say(std::string("INPUT ") + agent_name + " " + name + " " + value_text(type, value, size));
    int64_t stamp = ombagent_rt_get_current_timestamp(agent);
    if (stamp != INT64_MIN)
        say(std::string("STAMP ") + agent_name + " " + std::to_string(stamp));
    free(agent_name);
}

void on_service(ombagent_t *agent, const char *caller, const char *caller_uuid,
                const char *service, omb_service_arg_t *args, size_t, const char *, void *)
{
    char *callee = ombagent_name(agent);
    int value = args && args->type == OMB_INTEGER_T ? args->as_int : -1;
    say(std::string("SERVICE ") + callee + " " + service + " " + caller + " " +
        std::to_string(value));
    free(callee);
    if (streq(service, "ping")) {
        omb_service_arg_t *reply = nullptr;
        omb_service_args_add_int(&reply, value + 1);
        ombagent_service_call(agent, caller_uuid, "pong", &reply, nullptr);
    }
}

// Value `index` of a patterned flow: the index in the first four bytes, then bytes that depend
// on index and position; text values are letters ending with a NUL.
std::string pattern_value(uint32_t index, size_t size, bool text)
{
    std::string value(size, '\0');
    for (size_t j = 0; j < size; ++j)
        value[j] = text ? (char)('a' + (index + j) % 26) : (char)((index * 31 + j) & 0xff);
    if (!text)
        memcpy(value.data(), &index, std::min(size, sizeof index));
    else if (size > 0) {
        const std::string digits = std::to_string(index) + "-";
        memcpy(value.data(), digits.data(), std::min(size, digits.size()));
        value[size - 1] = '\0';
    }
    return value;
}

void on_blob(ombagent_t *agent, omb_io_type_t, const char *name, omb_io_value_type_t type,
             void *value, size_t size, void *)
{
    const bool text = type == OMB_STRING_T;
    uint32_t index = 0;
    if (text && value)
        index = (uint32_t)strtoul(static_cast<const char *>(value), nullptr, 10);
    else if (value && size >= sizeof index)
        memcpy(&index, value, sizeof index);
    const std::string expected = pattern_value(index, size, text);
    const bool ok = value && size == expected.size() && memcmp(value, expected.data(), size) == 0;
    char *agent_name = ombagent_name(agent);
    say(std::string("BLOB ") + agent_name + " " + name + " " + std::to_string(index) + " " +
        std::to_string(size) + (ok ? " ok" : " bad"));
    free(agent_name);
}

void on_agent_event(ombagent_t *, omb_agent_event_t event, const char *, const char *name,
                    const void *, void *)
{
    if (event == OMB_AGENT_UPDATED_MAPPING)
        say(std::string("MAPPING ") + name);
}

ombagent_t *make_agent(const char *name)
{
    ombagent_t *agent = ombagent_new(name, true);
    ombagent_output_create(agent, "out", OMB_INTEGER_T, nullptr, 0);
    ombagent_input_create(agent, "in", OMB_INTEGER_T, nullptr, 0);
    ombagent_observe_input(agent, "in", on_input, nullptr);
    ombagent_output_create(agent, "blob", OMB_DATA_T, nullptr, 0);
    ombagent_input_create(agent, "blob", OMB_DATA_T, nullptr, 0);
    ombagent_observe_input(agent, "blob", on_blob, nullptr);
    ombagent_output_create(agent, "text", OMB_STRING_T, nullptr, 0);
    ombagent_input_create(agent, "text", OMB_STRING_T, nullptr, 0);
    ombagent_observe_input(agent, "text", on_blob, nullptr);
    for (const char *service : {"ping", "pong"}) {
        ombagent_service_init(agent, service, on_service, nullptr);
        ombagent_service_arg_add(agent, service, "value", OMB_INTEGER_T);
    }
    return agent;
}

// Malformed publications sent on our own sockets, as a broken peer would.
void send_garbage(ombagent_t *agent)
{
    model_read_write_lock(__func__, __LINE__);
    std::string topic = std::string(agent->uuid) + "-out";
    const std::string bad_sub = "\x05" "ab";   // a frame longer than the bytes
    const std::string big_len = "\xff\xff\xff\xff\xff";
    const std::string short_int = "abc";
    const std::vector<std::vector<std::string>> messages = {
        {topic},                            // no type
        {topic, "1"},                       // no value
        {topic, "99", "x"},                 // unknown type
        {topic, "abc", "x"},                // type is not a number
        {topic, "1", short_int},            // integer of three bytes
        {topic, "2", "1234567"},            // double of seven bytes
        {topic, "7", bad_sub},              // corrupted sub-message
        {topic, "7", big_len},              // length past the end
        {topic, "7", std::string("\x04" "abcd", 5)}, // one frame only
        {topic, "8", std::string("\x08" "12345678" "\x02" "ab", 12)}, // short timestamp
        {"short", "1", "abcd"},             // topic without uuid
        {std::string(2000, 'x'), "1", "abcd"}, // topic too long
        {std::string(32, 'z') + "-out", "1", "abcd"}, // unknown publisher
    };
    for (zsock_t *socket : {core_context->publisher, core_context->ipc_publisher}) {
        if (!socket)
            continue;
        for (const auto &frames : messages) {
            zmsg_t *msg = zmsg_new();
            for (const auto &f : frames)
                zmsg_addmem(msg, f.data(), f.size());
            zmsg_send(&msg, socket);
        }
    }
    model_read_write_unlock(__func__, __LINE__);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return peer_main::usage(argv[0], "name device port [tcp]");
    ombagent_t *agent = make_agent(argv[1]);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    omb_log_set_console(true);
    omb_log_set_console_level(OMB_LOG_DEBUG);
    if (argc > 4 && streq(argv[4], "tcp"))
        core_context->network_allow_ipc = false;
    peer_main::use_ipc_folder_from("PUBLICATION_PEER_IPC_DIR");
    if (!peer_main::start_on_device(argv[2], argv[3]))
        return 1;
    peer_main::say_ready(agent);

    peer_main::CommandQueue input;
    ombagent_t *second = nullptr;
    bool done = false;
    while (!done) {
        zclock_sleep(20);
        for (const auto &line : input.take()) {
            char command[64] = "", a[256] = "", b[256] = "", c[256] = "";
            sscanf(line.c_str(), "%63s %255s %255s %255s", command, a, b, c);
            std::string cmd = command;
            if (cmd == "write")
                ombagent_output_set_int(agent, "out", atoi(a));
            else if (cmd == "burst")
                for (int i = 1, n = atoi(a); i <= n; ++i)
                    ombagent_output_set_int(agent, "out", i);
            else if (cmd == "blobs") {
                const bool text = streq(c, "text");
                for (uint32_t i = 1, n = (uint32_t)atoi(a); i <= n; ++i) {
                    std::string value = pattern_value(i, (size_t)atol(b), text);
                    if (text)
                        ombagent_output_set_string(agent, "text", value.c_str());
                    else
                        ombagent_output_set_data(agent, "blob", value.data(), value.size());
                }
            } else if (cmd == "time")
                omb_rt_set_time(atoll(a));
            else if (cmd == "sync")
                ombagent_rt_set_synchronous_mode(agent, true);
            else if (cmd == "request")
                ombagent_mapping_set_outputs_request(agent, true);
            else if (cmd == "map")
                ombagent_mapping_add(agent, a, b, c);
            else if (cmd == "map2" && second)
                ombagent_mapping_add(second, a, b, c);
            else if (cmd == "unmap2" && second)
                ombagent_mapping_remove_with_name(second, a, b, c);
            else if (cmd == "unmap")
                ombagent_mapping_remove_with_name(agent, a, b, c);
            else if (cmd == "mute")
                ombagent_output_mute(agent, "out");
            else if (cmd == "unmute")
                ombagent_output_unmute(agent, "out");
            else if (cmd == "freeze")
                omb_freeze();
            else if (cmd == "unfreeze")
                omb_unfreeze();
            else if (cmd == "second") {
                second = make_agent(a);
                ombagent_observe_agent_events(second, on_agent_event, nullptr);
            }
            else if (cmd == "call") {
                omb_service_arg_t *args = nullptr;
                omb_service_args_add_int(&args, atoi(c));
                ombagent_service_call(agent, a, b, &args, nullptr);
            } else if (cmd == "garbage")
                send_garbage(agent);
            else if (cmd == "exit") {
                done = true;
                break;
            }
            say("DONE " + cmd);
        }
    }
    (void)second;
    omb_stop();
    input.join();
    omb_clear_context();
    say("BYE");
    return 0;
}
