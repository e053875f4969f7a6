// What the recorder must say and do when its keyspace's tables do not fit its inserts (an event
// table without omb_timestamp): shared by the tests on the embedded store and on a live Cassandra
// server.
#pragma once

#include "agent_process.h"

#include <gtest/gtest.h>

#include <string>

inline void expectIncompatibleSchemaRefused(const agent_test::RunResult &r, const std::string &keyspace)
{
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::string output = r.out + r.err;
    for (const std::string &line : {std::string("FATAL;main;An error occured while preparing the INSERT queries for futur use."),
                                   "FATAL;main;This usually means that the keyspace used (" + keyspace + ") has an incompatible schema.",
                                   std::string("FATAL;main;Please use a different keyspace or alter this one to match the expected schema."),
                                   std::string("omb_timestamp")})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_EQ(output.find("DB initialization failed"), std::string::npos) << output;
}
