// The recorder program recording real agents (probe agents on the loopback device) into a live
// Cassandra server (the storage layer's live test server on 127.0.0.1), its rows read back in
// order through a CQL session, and the record listed, exported and replayed through its services.
#include "agent_process.h"
#include "cassandra_live_server.h"
#include "cql_raw_query.h"
#include "incompatible_schema_check.h"

#include <storage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

using namespace agent_test;
using namespace ombstorage;

namespace {

// Drives three processes over one port: a plant agent that writes values, a control agent that
// calls the recorder's services and prints the replies, and the recorder itself, which stores into
// the server. The first test records five rounds of values, then lists, exports and replays the
// record. It stops the recorder before reading the rows bucket by bucket through a session of its
// own. The second test prepares a keyspace by hand and hands the recorder's refusal to the shared
// check. The keyspaces have fixed names on the server, so both tests must cope with what an
// earlier run left there.
TEST(RecorderOnCassandra, RecordsRealAgentsAndReadsThemBack)
{
    const int cql = cassandra_live::port();
    // A zero port ends the test here, before a process is started.
    ASSERT_NE(cql, 0);
    TempDir home;
    const EnvChanges env{{"HOME", home.path()}};
    // One port for all three processes: they must share it to meet on the loopback device.
    const std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess plant, ctl, recorder;
    plant.start(OMBPROBE_PATH, {"--device", "lo", "--port", port, "--name", "plant"});
    ctl.start(OMBPROBE_PATH, {"--device", "lo", "--port", port, "--name", "ctl"});
    ASSERT_NE(plant.findLine("^READY"), "");
    ASSERT_NE(ctl.findLine("^READY"), "");
    // The outputs are declared before the recorder starts, so they are part of the plant it maps.
    plant.writeLine("output count int");
    plant.writeLine("output word string");
    for (const char *c : {"serve record_uuid uuid:string", "serve recording_stopped", "serve records records_list:string",
                          "serve receive_export record_uuid:string next_bucket_id:int next_uuid:string content:string",
                          "serve loaded record_uuid:string start_date:string duration:double agents_list:string",
                          "serve loading progress:double", "serve replay_ended"})
        ctl.writeLine(c);
    // Buckets of 3 rows make this short record span several buckets, which the reading loop below
    // depends on.
    recorder.start(OMBRECORDER_PATH, {"--device", "lo", "--port", port, "--cassandra", "127.0.0.1:" + std::to_string(cql),
                                      "--cassandra_username", "cassandra", "--cassandra_password", "cassandra", "--keyspace",
                                      "recorder_agents_live", "--record_bucket_size", "3"}, env);
    ASSERT_NE(ctl.findLine("^AGENT_ENTERED Recorder", 60s), "") << recorder.dump();
    std::this_thread::sleep_for(3000ms);   // the recorder maps the plant and subscribes to it
    // Position in the control agent's output, carried from one search to the next so that the
    // replies must come in the order of the calls.
    size_t from = 0;
    ctl.writeLine("callargs Recorder record t1 string:live string:p string:cassandra");
    const std::string started = ctl.findLine("^CALLED record_uuid Recorder t1 uuid=", 60s, &from);
    ASSERT_NE(started, "") << recorder.dump();
    // Skips the five characters of "uuid=" and keeps the rest of the line, so the uuid must be the
    // last field of the reply.
    const std::string record = started.substr(started.find("uuid=") + 5);
    std::this_thread::sleep_for(300ms);
    for (int i = 1; i <= 5; ++i) {
        plant.writeLine("write count " + std::to_string(i));
        plant.writeLine("write word w" + std::to_string(i));
        std::this_thread::sleep_for(100ms);
    }
    // The values come from the plant and the stop from the control agent, two processes with no
    // order between them: without this pause the stop could overtake the last writes.
    std::this_thread::sleep_for(500ms);
    ctl.writeLine("callargs Recorder stop_recording t2");
    ASSERT_NE(ctl.findLine("^CALLED recording_stopped Recorder t2", 60s, &from), "") << recorder.dump();
    ctl.writeLine("callargs Recorder get_records t3 string:cassandra");
    // The pattern wants this record directly after the opening bracket, so it must come first in
    // the list, ahead of any record left by an earlier run.
    EXPECT_NE(ctl.findLine("^CALLED records Recorder t3 records_list=\\[\\{\"uuid\":\"" + record + "\",\"name\":\"live\"", 60s, &from), "");
    ctl.writeLine("callargs Recorder export t4 string:" + record + " int:0 string: int:-1 bool:false bool:false");
    const std::string exported = ctl.findLine("^CALLED receive_export Recorder t4 ", 60s, &from);
    EXPECT_NE(exported.find(";plant;count;1;"), std::string::npos) << exported;
    // Replayed from the server to its end.
    ctl.writeLine("callargs Recorder load t5 string:" + record + " double:0 double:0");
    const std::string loaded = ctl.findLine("^CALLED loaded Recorder t5 record_uuid=" + record + " ", 60s, &from);
    EXPECT_NE(loaded.find("\"plant\""), std::string::npos) << loaded << recorder.dump();
    ctl.writeLine("callargs Recorder speed - double:4");
    ctl.writeLine("callargs Recorder play -");
    EXPECT_NE(ctl.findLine("^CALLED replay_ended Recorder -", 60s, &from), "") << recorder.dump();
    recorder.sendSignal(SIGTERM);
    // The exit is awaited before the rows are read, so no write of the recorder is still under
    // way.
    ASSERT_EQ(recorder.waitExit(60s), std::optional<int>(0)) << recorder.dump();

    auto session = cassandra_live::open();
    session->execute(Statement(StatementId::RecUse, {}, "recorder_agents_live"));
    const auto id = *Uuid::parse(record);
    // The keyspace may hold older records; the lookup by this run's uuid keeps them out of the
    // counts below.
    const Result row = session->execute(Statement(StatementId::RecSelectRecordTimes, {id}, "recorder_agents_live"));
    ASSERT_EQ(row.rows.size(), 1u);
    const int32_t maxBucket = valueOr<int32_t>(row.at(0, "max_bucket"));
    std::vector<std::string> values;
    std::string first;
    int64_t last = 0;
    // max_bucket is the number of the last bucket, not a count: with a value of 4, buckets 0 to 4
    // are read, hence "<=".
    for (int32_t b = 0; b <= maxBucket; ++b) {
        const Result r = session->execute(Statement(StatementId::RecSelectEventsFull, {id, b}, "recorder_agents_live"));
        // An upper bound only, since the last bucket may be partly filled.
        EXPECT_LE(r.rows.size(), 3u);
        for (size_t i = 0; i < r.rows.size(); ++i) {
            if (first.empty())
                first = valueOr<std::string>(r.at(i, "source"));
            const int64_t t = valueOr<int64_t>(r.at(i, "time_us"));
            // "last" is carried across buckets, so time may not step back at a bucket boundary
            // either; equal times are accepted.
            EXPECT_GE(t, last);
            last = t;
            const Blob v = valueOr<Blob>(r.at(i, "value"));
            const std::string source = valueOr<std::string>(r.at(i, "source"));
            // The size test guards the four-byte copy below; a "count" row of another size is left
            // out and would show as a missing value in the final comparison.
            if (source == "count" && v.size() == 4) {
                int32_t n = 0;
                memcpy(&n, v.data(), 4);
                values.push_back(std::to_string(n));
            } else if (source == "word") {
                values.emplace_back(v.begin(), v.end());
            }
        }
    }
    EXPECT_EQ(first, "SNAPSHOT_BEGIN");
    // Exact equality catches a lost, doubled or swapped row, also between the two outputs of one
    // round.
    EXPECT_EQ(values, (std::vector<std::string>{"1", "w1", "2", "w2", "3", "w3", "4", "w4", "5", "w5"}));
}

// A keyspace whose event table lacks omb_timestamp (made by hand): the recorder cannot prepare its
// inserts and refuses to start, with the three fatal lines.
TEST(RecorderOnCassandra, AnEventTableWithoutTheLibraryTimestampIsRefusedAtStart)
{
    const int cql = cassandra_live::port();
    ASSERT_NE(cql, 0);
    const std::string keyspace = "recorder_old_event";
    {
        auto session = cassandra_live::open();
        const auto keyspaces = session->keyspaces();
        if (!std::count(keyspaces.begin(), keyspaces.end(), keyspace))
            session->execute(Statement(StatementId::RecCreateKeyspace, {}, keyspace));
        // Listed once the keyspace exists. The record and blob tables are created if absent, which
        // leaves the event table as the one that does not fit.
        const auto tables = session->tables(keyspace);
        for (auto [id, table] : {std::pair{StatementId::RecCreateRecordTable, "record"}, {StatementId::RecCreateBlobTable, "blob"}})
            if (!std::count(tables.begin(), tables.end(), table))
                session->execute(Statement(id, {}, keyspace));
    }
    const uint16_t port = static_cast<uint16_t>(cql);
    // The creation below has no IF NOT EXISTS and would fail on the table of an earlier run, so
    // that one goes first. An empty string from the call means success.
    ASSERT_EQ(cql_raw::run(port, "cassandra", "cassandra", "DROP TABLE IF EXISTS " + keyspace + ".event"), "");
    ASSERT_EQ(cql_raw::run(port, "cassandra", "cassandra",
                           "CREATE TABLE " + keyspace + ".event (record_id timeuuid, bucket_id int, id timeuuid, time_us bigint, "
                           "agent text, source text, type tinyint, value blob, PRIMARY KEY ((record_id, bucket_id), id))"), "");
    TempDir home;
    expectIncompatibleSchemaRefused(runProgram(OMBRECORDER_PATH, {"--device", "lo", "--cassandra", "127.0.0.1:" + std::to_string(cql),
                                                                  "--cassandra_username", "cassandra", "--cassandra_password",
                                                                  "cassandra", "--keyspace", keyspace},
                                               {{"HOME", home.path()}}, 120s),
                                    keyspace);
}

} // namespace
