// The CQL protocol peer (tests/cql_peer.py) as a process of a test: started with a scenario, its
// port read from its first line, its verdict from its exit status. PYTHON3_PATH and CQL_PEER_PATH
// come from the build.
#pragma once

#include "child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

class CqlPeer
{
public:
    explicit CqlPeer(const std::string &scenario)
    {
        using namespace std::chrono_literals;
        m_process.start(PYTHON3_PATH, {CQL_PEER_PATH, scenario});
        const std::string line = m_process.findLine("^port [0-9]+", 20s);
        if (line.empty())
            ADD_FAILURE() << "the peer did not start: " << m_process.dump();
        else
            m_port = static_cast<uint16_t>(std::stoi(line.substr(5)));
    }
    uint16_t port() const { return m_port; }
    // Waits for the peer's end: true when the scenario ran through with every request as expected.
    bool succeeded()
    {
        using namespace std::chrono_literals;
        auto status = m_process.waitExit(20s);
        if (status != std::optional<int>(0))
            ADD_FAILURE() << "peer: " << m_process.dump();
        return status == std::optional<int>(0);
    }

private:
    ruvidevi_test::ChildProcess m_process;
    uint16_t m_port = 0;
};
