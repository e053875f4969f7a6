// What the proxy's process tests share: the programs, CZMQ certificates made by the test, and
// agent networks on the loopback device, each on a discovery port of its own, with a probe.
#pragma once

#include "agent_process.h"

#include <czmq.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace proxy_test {

using namespace agent_test;

inline const std::string kProxy = OMBPROXY_PATH;
inline const std::string kProbe = OMBPROBE_PATH;

// A new CZMQ certificate saved at `path` (public part) and `path`_secret; its public key.
inline std::string makeCertificate(const std::string &path)
{
    zcert_t *cert = zcert_new();
    zcert_save(cert, path.c_str());
    std::string key = zcert_public_txt(cert);
    zcert_destroy(&cert);
    return key;
}

// A probe on the network of discovery port `port`, named `name`.
struct Probe : AgentProcess {
    size_t seen = 0;
    void join(const std::string &name, const std::string &port)
    {
        start(kProbe, {"--device", "lo", "--port", port, "--name", name});
    }
    // Runs one command and waits for its "DONE".
    void command(const std::string &line)
    {
        size_t from = lineCount();
        writeLine(line);
        findLine("^DONE ", 5s, &from);
    }
    // The next line matching `pattern` after those already taken by next().
    std::string next(const std::string &pattern, std::chrono::milliseconds timeout = 15s)
    {
        return findLine(pattern, timeout, &seen);
    }
};

inline std::string endpoint(int port) { return "tcp://127.0.0.1:" + std::to_string(port); }

} // namespace proxy_test
