// The record store and its database actor on a live Cassandra server (the storage layer's live
// test server, started once by the test setup).
#include "record_store_checks.h"

#include "cassandra_live_server.h"

TEST(RecordStoreOnCassandraTest, KeyspaceRowsInOrderRenameBlobAndDeletion)
{
    ASSERT_NE(cassandra_live::port(), 0);
    record_checks::checkRecordStore(cassandra_live::open, "recorder_live");
}

TEST(RecordStoreOnCassandraTest, ImportExportRecordListAndBlobsOfRecords)
{
    ASSERT_NE(cassandra_live::port(), 0);
    record_checks::checkExchange(cassandra_live::open, "recorder_live_exchange");
}
