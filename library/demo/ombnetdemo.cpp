// Network demonstration: two agents in two processes on the loopback device discover each other
// and print each other's definitions.
//
//   ombnetdemo [port]              starts the two agent processes and waits for them
//   ombnetdemo --agent NAME PORT   one agent (what the first form runs twice)
#include "ruvidevi.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Seen {
    std::mutex mutex;
    std::string name;
    bool entered = false;
    bool knows_us = false;
};

Seen g_seen;
std::string g_name;

void on_agent_event(omb_agent_event_t event, const char *uuid, const char *name,
                    const void *event_data, void *my_data)
{
    auto *seen = static_cast<Seen *>(my_data);
    if (event != OMB_AGENT_ENTERED && event != OMB_AGENT_KNOWS_US)
        return;
    std::lock_guard<std::mutex> guard(seen->mutex);
    if (event == OMB_AGENT_ENTERED) {
        printf("[%s] discovered agent %s (%s), its definition:\n%s\n", g_name.c_str(), name, uuid,
               event_data ? static_cast<const char *>(event_data) : "(none)");
        seen->name = name;
        seen->entered = true;
    } else {
        printf("[%s] agent %s knows us\n", g_name.c_str(), name);
        seen->knows_us = true;
    }
    fflush(stdout);
}

int run_agent(const char *name, unsigned port, int argc, char *argv[])
{
    // Supervising tools read how to restart us in the "commandline" header.
    omb_set_command_line_from_args(argc, argv);
    // The process's default agent takes part under the given name.
    g_name = name;
    omb_agent_set_name(name);
    omb_definition_set_description("an agent of the network demonstration");
    omb_definition_set_version("1.0");
    double gain = 1.5;
    omb_input_create("in", OMB_INTEGER_T, nullptr, 0);
    omb_output_create("out", OMB_STRING_T, nullptr, 0);
    omb_attribute_create("gain", OMB_DOUBLE_T, &gain, sizeof(gain));
    Seen &seen = g_seen;
    omb_observe_agent_events(on_agent_event, &seen);
    if (omb_start_with_device("lo", port) != OMB_SUCCESS) {
        fprintf(stderr, "[%s] could not start on the loopback device\n", name);
        return 1;
    }
    printf("[%s] started on lo, discovery port %u\n", name, port);
    fflush(stdout);
    // Wait until the other agent is known both ways, then give it time to see us as well.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard<std::mutex> guard(seen.mutex);
        done = seen.entered && seen.knows_us;
    }
    if (done)
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    omb_stop();
    omb_clear_context();
    if (!done) {
        fprintf(stderr, "[%s] no other agent was discovered\n", name);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && strcmp(argv[1], "--agent") == 0)
        return run_agent(argv[2], (unsigned)atoi(argv[3]), argc, argv);
    unsigned port = argc > 1 ? (unsigned)atoi(argv[1]) : 5670;
    if (port == 0) {
        fprintf(stderr, "usage: %s [port] | --agent NAME PORT\n", argv[0]);
        return 2;
    }
    std::string p = std::to_string(port);
    pid_t children[2];
    const char *names[2] = {"alpha", "beta"};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        if (children[i] == 0) {
            execl("/proc/self/exe", argv[0], "--agent", names[i], p.c_str(), (char *)nullptr);
            _exit(127);
        }
    }
    int failures = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failures;
    }
    printf(failures ? "demonstration failed\n" : "both agents discovered each other\n");
    return failures ? 1 : 0;
}
