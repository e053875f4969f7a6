// The topic store's database operations on a live Cassandra server (the storage layer's live test
// server, started once by the test setup).
#include "topic_database_checks.h"

#include <fstream>

namespace {

int livePort()
{
    std::ifstream in(std::string(CASSANDRA_TEST_FOLDER) + "/native_port");
    int port = 0;
    in >> port;
    return port;
}

std::unique_ptr<ombstorage::Session> openLive()
{
    ombstorage::CqlOptions o;
    o.port = static_cast<uint16_t>(livePort());
    o.user = "cassandra";
    o.password = "cassandra";
    o.requestTimeoutMs = 60000;
    return ombstorage::openCqlSession(o);
}

} // namespace

TEST(TopicDatabaseOnCassandraTest, TopicsRecordsAndTheirReturnCodes)
{
    ASSERT_NE(livePort(), 0);
    topic_checks::checkTopicsRecordsAndReturnCodes(openLive);
}

TEST(TopicDatabaseOnCassandraTest, EveryValueTypeWrittenReadAndDeleted)
{
    ASSERT_NE(livePort(), 0);
    topic_checks::checkEveryValueType(openLive);
}
