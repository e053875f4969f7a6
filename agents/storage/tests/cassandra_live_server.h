// The live Cassandra server of the tests labelled cassandra_live: started once for all of them by
// tests/cassandra/cassandra-server.sh, which writes its CQL port into CASSANDRA_TEST_FOLDER (a
// definition of each live test target), with the default login.
#pragma once

#include "storage.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace cassandra_live {

// The server's CQL port, or 0 when it is not running.
inline uint16_t port()
{
    std::ifstream in(std::string(CASSANDRA_TEST_FOLDER) + "/native_port");
    int value = 0;
    in >> value;
    return static_cast<uint16_t>(value);
}

inline ombstorage::CqlOptions options(const std::string &password = "cassandra")
{
    ombstorage::CqlOptions o;
    o.contactPoints = {"127.0.0.1"};
    o.port = port();
    o.user = "cassandra";
    o.password = password;
    o.requestTimeoutMs = 60000;   // schema changes of a small server take their time
    return o;
}

inline std::unique_ptr<ombstorage::Session> open() { return ombstorage::openCqlSession(options()); }

} // namespace cassandra_live
