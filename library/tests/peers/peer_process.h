// A peer program run by the network tests: commands go to its standard input, its standard output
// is collected line by line, and it is asked to exit (then killed) at the end. Ports for the
// peers come from ruvidevi_test::nextFreePort.
#pragma once

#include "child_process.h"
#include "loopback_ports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

// Beacon (UDP) ports of the network tests, each one unused and returned once per test process.
inline unsigned next_port() { return (unsigned)ruvidevi_test::nextFreePort(); }

namespace peer_process {

using namespace std::chrono_literals;

class PeerProcess : public ruvidevi_test::ChildProcess {
public:
    ~PeerProcess() override { stop(); }

    // Runs `program` with `args` and these environment variables; `with_stderr` sends its
    // standard error to the collected lines too, else it goes to the test's own.
    void start(const std::string &program, const std::vector<std::string> &args,
               const std::vector<std::pair<std::string, std::string>> &env = {},
               bool with_stderr = false)
    {
        ruvidevi_test::EnvChanges changes(env.begin(), env.end());
        ChildProcess::start(program, args, changes, "",
                            with_stderr ? ruvidevi_test::Stderr::Merge
                                        : ruvidevi_test::Stderr::Inherit);
    }

    // An orderly end first ("exit", so that the peer stops its network), then no mercy.
    void stop(int tries = 150)
    {
        if (pid() <= 0)
            return;
        if (!writeLine("exit"))
            sendSignal(SIGKILL);
        if (!waitExit(tries * 20ms)) {
            sendSignal(SIGKILL);
            waitExit(5s);
        }
    }
    void stop_hard()
    {
        sendSignal(SIGKILL);
        waitExit(5s);
    }

    // One command line; false when the peer cannot take it.
    bool write_line(const std::string &command) { return writeLine(command); }
    // The first line (from index `*from` on, which then moves past it) matching the pattern,
    // waiting up to `timeout`; "" when none came.
    std::string find_line(const std::string &pattern, std::chrono::milliseconds timeout,
                          size_t *from = nullptr)
    {
        return findLine(pattern, timeout, from);
    }
    size_t line_count() { return lineCount(); }
};

} // namespace peer_process
