// What the agents' process tests (and benchmarks) share: programs run with their own
// environment, their output collected line by line, signals, exit statuses (the project's
// ChildProcess, here AgentProcess), free loopback ports (the project's allocator) and scratch
// folders.
#pragma once

#include "child_process.h"
#include "loopback_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace agent_test {

using namespace std::chrono_literals;
using ruvidevi_test::Clock;
using ruvidevi_test::EnvChanges;
using ruvidevi_test::loopback;
using AgentProcess = ruvidevi_test::ChildProcess;

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombagents-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    std::string write(const std::string &name, const std::string &content) const
    {
        std::ofstream(file(name)) << content;
        return file(name);
    }

private:
    std::string path_;
};

// A port on 127.0.0.1 that nobody uses now (TCP and UDP alike) and that no earlier call of this
// process returned, below the ephemeral range so that the system does not hand it to an outgoing
// connection meanwhile; `type` is kept for the callers that name the kind of socket they open.
inline int freePort(int type = SOCK_STREAM)
{
    (void)type;
    return ruvidevi_test::nextFreePort();
}

// A program run to its end: status, standard output and standard error. A program still running
// after `timeout` is killed and reported with status -1.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};
inline RunResult runProgram(const std::string &program, const std::vector<std::string> &args,
                            const EnvChanges &env = {}, std::chrono::milliseconds timeout = 20s,
                            const std::string &workingDir = "")
{
    AgentProcess process;
    process.start(program, args, env, workingDir);
    process.closeInput();
    RunResult result;
    std::optional<int> status = process.waitExit(timeout);
    if (!status) {
        process.sendSignal(SIGKILL);
        process.waitExit(5s);
    }
    result.status = status ? *status : -1;
    result.out = process.out();
    result.err = process.err();
    return result;
}

// Types a "/" command of `length` characters into the terminal loop of `agent` (started with
// --interactiveloop), then "/quit": "" when the command was echoed whole, once, and the program
// ended with status 0; else what went wrong, with the program's output.
inline std::string longTerminalLineFault(AgentProcess &agent, size_t length)
{
    size_t from = 0;
    if (agent.findLine("^Available commands in the terminal:$", 10s, &from).empty())
        return "no command list\n" + agent.dump();
    const std::string word(length, 'w');
    agent.writeLine("/" + word);
    if (agent.findLine("^Received command: " + word + "$", 10s, &from).empty())
        return "the line was not echoed whole\n" + agent.dump();
    agent.writeLine("/quit");
    if (agent.waitExit() != 0 || agent.count("^Received command") != 1)
        return "no single echo and status 0\n" + agent.dump();
    return "";
}

// Runs `program` inside a network namespace of its own, prepared by the shell lines of `setup`
// (the loopback device is up first). Needs root; the namespace ends with the process.
inline std::vector<std::string> inOwnNetwork(const std::string &setup, const std::string &program,
                                             const std::vector<std::string> &args)
{
    std::string script = "ip link set lo up && " + (setup.empty() ? std::string("true") : setup) +
                         " && exec \"$0\" \"$@\"";
    std::vector<std::string> wrapped{"-n", "sh", "-c", script, program};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    return wrapped;
}
inline const char *kUnshare = "/usr/bin/unshare";
inline bool canMakeNetworks() { return geteuid() == 0 && access(kUnshare, X_OK) == 0; }

} // namespace agent_test
