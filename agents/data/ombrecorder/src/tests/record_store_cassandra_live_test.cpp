// The record store and its database actor on a live Cassandra server (the storage layer's live
// test server, started once by the test setup).
#include "record_store_checks.h"

#include <fstream>

namespace {

int serverPort()
{
    std::ifstream in(std::string(CASSANDRA_TEST_FOLDER) + "/native_port");
    int port = 0;
    in >> port;
    return port;
}

std::unique_ptr<ombstorage::Session> openLive()
{
    ombstorage::CqlOptions o;
    o.port = static_cast<uint16_t>(serverPort());
    o.user = "cassandra";
    o.password = "cassandra";
    o.requestTimeoutMs = 60000;
    return ombstorage::openCqlSession(o);
}

} // namespace

TEST(RecordStoreOnCassandraTest, KeyspaceRowsInOrderRenameBlobAndDeletion)
{
    ASSERT_NE(serverPort(), 0);
    record_checks::checkRecordStore(openLive, "recorder_live");
}

TEST(RecordStoreOnCassandraTest, ImportExportRecordListAndBlobsOfRecords)
{
    ASSERT_NE(serverPort(), 0);
    record_checks::checkExchange(openLive, "recorder_live_exchange");
}
