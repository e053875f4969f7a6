// The topic store's database operations on a live Cassandra server (the storage layer's live test
// server, started once by the test setup).
#include "topic_database_checks.h"

#include "cassandra_live_server.h"

TEST(TopicDatabaseOnCassandraTest, TopicsRecordsAndTheirReturnCodes)
{
    ASSERT_NE(cassandra_live::port(), 0);
    topic_checks::checkTopicsRecordsAndReturnCodes(cassandra_live::open);
}

TEST(TopicDatabaseOnCassandraTest, EveryValueTypeWrittenReadAndDeleted)
{
    ASSERT_NE(cassandra_live::port(), 0);
    topic_checks::checkEveryValueType(cassandra_live::open);
}

TEST(TopicDatabaseOnCassandraTest, ManyRecordsPurgedAndRemoved)
{
    ASSERT_NE(cassandra_live::port(), 0);
    topic_checks::checkManyRecordsPurgedAndRemoved(cassandra_live::open);
}
