// Data-flow demonstration: two agents in two processes on the loopback device. "counter" writes
// a counter on its output "count"; "display" maps its input "value" to it and prints every value
// it receives. Then "display" calls the service "reset" of "counter", which answers by calling
// the service "resetDone" of its caller; both calls are printed. Both processes end by themselves.
//
//   ombflowdemo [port]           starts the two agent processes (UDP port, default 5670)
//   ombflowdemo --counter PORT   the writing agent
//   ombflowdemo --display PORT   the reading agent
#include "ruvidevi.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> g_counter{0};
std::atomic<bool> g_reply_seen{false};

void on_value(omb_io_type_t, const char *name, omb_io_value_type_t type, void *value,
              size_t size, void *)
{
    if (type == OMB_INTEGER_T && size == sizeof(int))
        printf("[display] input %s received %d\n", name, *static_cast<int *>(value));
    fflush(stdout);
}

void on_reset(const char *caller, const char *caller_uuid, const char *service,
              omb_service_arg_t *args, size_t count, const char *, void *)
{
    int to = count > 0 && args->type == OMB_INTEGER_T ? args->as_int : 0;
    printf("[counter] service %s called by %s with %d\n", service, caller, to);
    fflush(stdout);
    g_counter = to;
    omb_service_arg_t *reply = nullptr;
    omb_service_args_add_int(&reply, to);
    omb_service_call(caller_uuid, "resetDone", &reply, nullptr);
}

void on_reset_done(const char *caller, const char *, const char *service,
                   omb_service_arg_t *args, size_t count, const char *, void *)
{
    printf("[display] reply %s from %s: counter set to %d\n", service, caller,
           count > 0 && args->type == OMB_INTEGER_T ? args->as_int : 0);
    fflush(stdout);
    g_reply_seen = true;
}

int run_agent(bool counter, unsigned port)
{
    omb_log_set_console(false);
    if (counter) {
        omb_agent_set_name("counter");
        omb_output_create("count", OMB_INTEGER_T, nullptr, 0);
        omb_service_init("reset", on_reset, nullptr);
        omb_service_arg_add("reset", "to", OMB_INTEGER_T);
    } else {
        omb_agent_set_name("display");
        omb_input_create("value", OMB_INTEGER_T, nullptr, 0);
        omb_observe_input("value", on_value, nullptr);
        omb_service_init("resetDone", on_reset_done, nullptr);
        omb_service_arg_add("resetDone", "to", OMB_INTEGER_T);
        omb_mapping_add("value", "counter", "count");
    }
    if (omb_start_with_device("lo", port) != OMB_SUCCESS) {
        fprintf(stderr, "could not start on the loopback device, port %u\n", port);
        return 1;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    bool called = false;
    int tick = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ++tick;
        if (counter) {
            omb_output_set_int("count", ++g_counter);
        } else if (!called && tick >= 12) {
            // After three seconds of values, ask the counter to start again from 100.
            omb_service_arg_t *args = nullptr;
            omb_service_args_add_int(&args, 100);
            printf("[display] calling counter.reset(100)\n");
            fflush(stdout);
            called = omb_service_call("counter", "reset", &args, nullptr) == OMB_SUCCESS;
        }
    }
    omb_stop();
    omb_clear_context();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && (strcmp(argv[1], "--counter") == 0 || strcmp(argv[1], "--display") == 0))
        return run_agent(strcmp(argv[1], "--counter") == 0, (unsigned)atoi(argv[2]));
    unsigned port = argc > 1 ? (unsigned)atoi(argv[1]) : 5670;
    if (port == 0 || port > 65535) {
        fprintf(stderr, "usage: %s [port]\n", argv[0]);
        return 2;
    }
    std::string p = std::to_string(port);
    pid_t children[2];
    const char *roles[2] = {"--counter", "--display"};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        if (children[i] == 0) {
            execl("/proc/self/exe", argv[0], roles[i], p.c_str(), (char *)nullptr);
            _exit(127);
        }
    }
    int result = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            result = 1;
    }
    return result;
}
