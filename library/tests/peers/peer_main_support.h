// What the agent processes of the network tests share: one-line output, the start on a device,
// the "READY" line and standard input read on a thread for the main thread to obey.
#pragma once

#include "ruvidevi_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace peer_main {

// One line on standard output, whole even when observers print from other threads.
inline void say(const std::string &line)
{
    static std::mutex out;
    std::lock_guard<std::mutex> guard(out);
    fprintf(stdout, "%s\n", line.c_str());
    fflush(stdout);
}

inline int usage(const char *program, const char *arguments)
{
    fprintf(stderr, "usage: %s %s\n", program, arguments);
    return 2;
}

// The IPC sockets go to the folder named by the environment variable `variable`, when it is set.
inline void use_ipc_folder_from(const char *variable)
{
    if (const char *folder = getenv(variable)) {
        free(core_context->network_ipc_folder_path);
        core_context->network_ipc_folder_path = strdup(folder);
    }
}

// Starts on `device` and the UDP port given as text; says "START_FAILED" when that fails.
inline bool start_on_device(const char *device, const char *port)
{
    if (omb_start_with_device(device, (unsigned)atoi(port)) == OMB_SUCCESS)
        return true;
    say("START_FAILED");
    return false;
}

// "READY <agent uuid>", then " <extra>" when given.
inline void say_ready(ombagent_t *agent, const std::string &extra = "")
{
    char *uuid = ombagent_uuid(agent);
    say(std::string("READY ") + uuid + (extra.empty() ? "" : " " + extra));
    free(uuid);
}

// Lines of standard input, read on a thread and taken by the main thread between its other
// work. Reading stops after "exit"; the end of the input counts as "exit".
class CommandQueue
{
public:
    CommandQueue()
        : reader_([this] {
              std::string line;
              while (std::getline(std::cin, line)) {
                  std::lock_guard<std::mutex> guard(mutex_);
                  lines_.push_back(line);
                  if (line == "exit" || line == "leave") // the last command
                      break;
              }
              std::lock_guard<std::mutex> guard(mutex_);
              lines_.push_back("exit");
          })
    {
    }
    ~CommandQueue()
    {
        if (reader_.joinable())
            reader_.join();
    }
    CommandQueue(const CommandQueue &) = delete;
    CommandQueue &operator=(const CommandQueue &) = delete;

    // the lines read since the last call
    std::deque<std::string> take()
    {
        std::deque<std::string> lines;
        std::lock_guard<std::mutex> guard(mutex_);
        lines.swap(lines_);
        return lines;
    }
    void join() { reader_.join(); }
    void detach() { reader_.detach(); }

private:
    std::mutex mutex_;
    std::deque<std::string> lines_;
    std::thread reader_;
};

} // namespace peer_main
