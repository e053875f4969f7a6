// A security_peer process with its standard input and output, for the network tests.
#pragma once

#include "../omb_test_support.h"
#include "peer_process.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace security_peer {

using namespace std::chrono_literals;

// A folder of the test run, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        char pattern[] = "/tmp/ruvidevi-p4-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string &leaf) const { return path + "/" + leaf; }
    std::string path;
};

class Process : public peer_process::PeerProcess {
public:
    explicit Process(std::vector<std::string> args, const std::string &ipc_dir = "")
    {
        std::vector<std::pair<std::string, std::string>> env;
        if (!ipc_dir.empty())
            env.emplace_back("SECURITY_PEER_IPC_DIR", ipc_dir);
        start(SECURITY_PEER_PATH, args, env);
    }
    void send(const std::string &command) { ASSERT_TRUE(write_line(command)); }
    std::string wait_for(const std::string &pattern, std::chrono::milliseconds timeout = 5000ms)
    {
        return find_line(pattern, timeout);
    }
    bool saw(const std::string &pattern) { return !wait_for(pattern, 0ms).empty(); }
    // Waits for READY and keeps the agent uuid; false when the start failed.
    bool ready()
    {
        std::string line = wait_for("^(READY|FAILED)");
        if (line.rfind("READY ", 0) != 0)
            return false;
        uuid = line.substr(6);
        return true;
    }
    std::string uuid;
};

// Writes the output of `from` again and again until `to` reports the value on its input.
inline bool value_flows(Process &from, Process &to, int value,
                        std::chrono::milliseconds timeout = 5000ms)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        from.send("write " + std::to_string(value));
        if (!to.wait_for("^INPUT " + std::to_string(value) + "$", 100ms).empty())
            return true;
    }
    return false;
}

inline std::string event(int number, const std::string &uuid, const std::string &name = "\\S+")
{
    return "^EVENT " + std::to_string(number) + " " + uuid + " " + name + "( |$)";
}

} // namespace security_peer
