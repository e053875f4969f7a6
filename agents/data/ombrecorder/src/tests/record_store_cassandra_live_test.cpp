// The record store and its database actor on a live Cassandra server (the storage layer's live
// test server, started once by the test setup).
#include "record_store_checks.h"

#include <fstream>

TEST(RecordStoreOnCassandraTest, KeyspaceRowsInOrderRenameBlobAndDeletion)
{
    std::ifstream in(std::string(CASSANDRA_TEST_FOLDER) + "/native_port");
    int port = 0;
    in >> port;
    ASSERT_NE(port, 0);
    record_checks::checkRecordStore([&] {
        ombstorage::CqlOptions o;
        o.port = static_cast<uint16_t>(port);
        o.user = "cassandra";
        o.password = "cassandra";
        o.requestTimeoutMs = 60000;
        return ombstorage::openCqlSession(o);
    }, "recorder_live");
}
