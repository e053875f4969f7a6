// The CQL session against a real single-node Cassandra server on 127.0.0.1, started once for these
// tests by the test setup (tests/cassandra/cassandra-server.sh): both agents' keyspaces and tables
// made with their own statements, every statement of the catalogue sent, rows read back in order
// over several pages, time to live, deletes.
#include "cassandra_live_server.h"
#include "storage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

using namespace ombstorage;
using namespace std::chrono_literals;
using S = StatementId;

namespace {

uint16_t serverPort() { return cassandra_live::port(); }

CqlOptions options(const std::string &password = "cassandra")
{
    CqlOptions o = cassandra_live::options(password);
    // A read of the 250 values below takes three pages of 100, 100 and 50 rows, so a session that
    // stopped after the first page would fail the row counts.
    o.pageSize = 100;             // reads of a few hundred rows span pages
    return o;
}

// Runs statements and remembers which of the catalogue were sent; those the server refuses are
// kept with its message.
class Runner
{
public:
    explicit Runner(Session &session) : m_session(session) {}

    Result run(const Statement &statement)
    {
        // Noted before the call, so a statement counts as sent even when execute throws.
        m_sent.insert(statement.id);
        return m_session.execute(statement);
    }
    void batch(const std::vector<Statement> &statements)
    {
        for (const Statement &s : statements)
            m_sent.insert(s.id);
        m_session.executeBatch(statements);
    }
    // A statement the server refuses: its message.
    std::string refused(const Statement &statement)
    {
        m_sent.insert(statement.id);
        try {
            m_session.execute(statement);
        } catch (const StorageError &e) {
            return e.what();
        }
        // Stands in for the server's message and contains none of the texts the callers search
        // for, so an unexpected success fails their check.
        return "(accepted)";
    }
    // One set for the whole process, filled by the Runners of the tests and read by the last test.
    // Nothing locks it, so the tests have to run one after another in one process.
    static std::set<StatementId> &sent()
    {
        static std::set<StatementId> all;
        return all;
    }
    // Merging in the destructor keeps the ids of a test that a failed ASSERT ended early, since
    // its return still destroys the Runner.
    ~Runner() { sent().insert(m_sent.begin(), m_sent.end()); }

private:
    // Not owned: the session must outlive the Runner, so the tests declare the session first and
    // the Runner after it.
    Session &m_session;
    std::set<StatementId> m_sent;
};

// The server is shared and the tests drop none of their keyspaces, so a repeated run needs fresh
// names. Prefix live_ttl, process 4242 and a clock count ending in 12345 give live_ttl4242_12345,
// well within Cassandra's limit of 48 characters for a keyspace name.
std::string uniqueName(const char *prefix)
{
    return prefix + std::to_string(getpid()) + "_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000);
}

} // namespace

TEST(CassandraLiveTest, LoginIsCheckedByTheServer)
{
    ASSERT_NE(serverPort(), 0) << "no server port in " << CASSANDRA_TEST_FOLDER;
    try {
        openCqlSession(options("not the password"));
        FAIL() << "a wrong password was accepted";
    } catch (const StorageError &e) {
        const std::string error = e.what();
        EXPECT_NE(error.find("login as cassandra refused"), std::string::npos) << error;
        EXPECT_EQ(error.find("not the password"), std::string::npos) << error;
    }
    auto session = openCqlSession(options());
    const auto keyspaces = session->keyspaces();
    EXPECT_NE(std::find(keyspaces.begin(), keyspaces.end(), "system_schema"), keyspaces.end());
}

TEST(CassandraLiveTest, TopicStoreKeyspaceThroughItsOwnStatements)
{
    auto session = openCqlSession(options());
    Runner r(*session);
    const std::string ks = uniqueName("Live_topic");

    Result keyspaces = r.run({S::TopicListKeyspaces});
    EXPECT_GT(keyspaces.rows.size(), 3u);
    EXPECT_EQ(keyspaces.column("keyspace_name"), 0);
    // The keyspace must exist before its tables and the topic table before its index, so the order
    // of this list matters.
    for (S id : {S::TopicCreateKeyspace, S::TopicCreateTopicTable, S::TopicCreateTopicIndex, S::TopicCreateRecordTable,
                 S::TopicCreateIntTable, S::TopicCreateDoubleTable, S::TopicCreateStringTable, S::TopicCreateBoolTable,
                 S::TopicCreateDataTable})
        r.run({id, {}, ks});
    // Nine statements ran; taking away the keyspace and the index leaves seven tables.
    EXPECT_EQ(session->tables(ks).size(), 7u);
    EXPECT_NE(r.refused({S::TopicCreateKeyspace, {}, ks}).find("existing keyspace"), std::string::npos);
    // The statements after this one carry no keyspace name and rely on the one chosen here.
    r.run({S::TopicUse, {}, ks});

    const Uuid topic = makeTimeUuid();
    r.run({S::TopicInsertTopic, {topic, std::string("temperature"), int8_t(2)}});
    // The values follow the order of the statement's markers, new type first and id second. An
    // UPDATE in Cassandra creates a missing row, so the single row below also shows that it hit
    // the topic inserted above.
    r.run({S::TopicUpdateType, {int8_t(1), topic}});
    Result topics = r.run({S::TopicSelectTopics});
    ASSERT_EQ(topics.rows.size(), 1u);
    EXPECT_EQ(valueOr<std::string>(topics.at(0, "topic_name")), "temperature");
    EXPECT_EQ(valueOr<int8_t>(topics.at(0, "topic_type")), 1);
    EXPECT_EQ(valueOr<Uuid>(topics.at(0, "id")), topic);

    // 250 values of each kind, written in batches of 50: read back in time order over pages of 100.
    std::vector<Uuid> times;
    // The read check compares row i with times[i], so it depends on makeTimeUuid giving rising ids
    // in the order of the calls.
    for (int i = 0; i < 250; ++i)
        times.push_back(makeTimeUuid());
    for (int start = 0; start < 250; start += 50) {
        std::vector<Statement> batch;
        for (int i = start; i < start + 50; ++i) {
            // The type cycles through 1 to 6 while all six tables get a row for each time, so here
            // the type does not tell which table holds the value.
            batch.push_back({S::TopicInsertRecord, {topic, times[i], int8_t(i % 6 + 1)}});
            batch.push_back({S::TopicInsertInt, {topic, times[i], int32_t(i - 100)}});
            // Quarters are exact in binary, for instance 249 / 4.0 is 62.25, so EXPECT_EQ can
            // compare them after the round trip.
            batch.push_back({S::TopicInsertDouble, {topic, times[i], i / 4.0}});
            batch.push_back({S::TopicInsertString, {topic, times[i], "value " + std::to_string(i)}});
            batch.push_back({S::TopicInsertBool, {topic, times[i], i % 2 == 0}});
            batch.push_back({S::TopicInsertData, {topic, times[i], Blob{uint8_t(i), 0, 0xff}}});
        }
        r.batch(batch);
    }
    Result records = r.run({S::TopicSelectRecords, {topic}});
    ASSERT_EQ(records.rows.size(), 250u);
    Result ints = r.run({S::TopicSelectInt, {topic}});
    Result doubles = r.run({S::TopicSelectDouble, {topic}});
    Result strings = r.run({S::TopicSelectString, {topic}});
    Result bools = r.run({S::TopicSelectBool, {topic}});
    Result data = r.run({S::TopicSelectData, {topic}});
    for (const Result *result : {&ints, &doubles, &strings, &bools, &data})
        ASSERT_EQ(result->rows.size(), 250u);
    for (size_t i = 0; i < 250; ++i) {
        EXPECT_EQ(valueOr<Uuid>(records.at(i, "time")), times[i]);
        EXPECT_EQ(valueOr<int8_t>(records.at(i, "type")), int8_t(i % 6 + 1));
        EXPECT_EQ(valueOr<int32_t>(ints.at(i, "value")), int32_t(i) - 100);
        EXPECT_EQ(valueOr<double>(doubles.at(i, "value")), i / 4.0);
        EXPECT_EQ(valueOr<std::string>(strings.at(i, "value")), "value " + std::to_string(i));
        EXPECT_EQ(valueOr<bool>(bools.at(i, "value")), i % 2 == 0);
        EXPECT_EQ(valueOr<Blob>(data.at(i, "value")), (Blob{uint8_t(i), 0, 0xff}));
        EXPECT_EQ(valueOr<Uuid>(data.at(i, "id_record")), times[i]);
    }

    // Deletes of single values, then of the topic.
    r.batch({{S::TopicDeleteRecord, {topic, times[0]}}, {S::TopicDeleteInt, {topic, times[0]}},
             {S::TopicDeleteDouble, {topic, times[0]}}, {S::TopicDeleteString, {topic, times[0]}},
             {S::TopicDeleteBool, {topic, times[0]}}, {S::TopicDeleteData, {topic, times[0]}}});
    EXPECT_EQ(r.run({S::TopicSelectRecords, {topic}}).rows.size(), 249u);
    EXPECT_EQ(r.run({S::TopicSelectData, {topic}}).rows.size(), 249u);
    r.run({S::TopicDeleteTopic, {topic}});
    EXPECT_TRUE(r.run({S::TopicSelectTopics}).rows.empty());
}

TEST(CassandraLiveTest, RecorderKeyspaceThroughItsOwnStatements)
{
    auto session = openCqlSession(options());
    Runner r(*session);
    const std::string ks = uniqueName("live_rec");
    r.run({S::RecCreateKeyspace, {}, ks, "", 1});
    for (S id : {S::RecCreateRecordTable, S::RecCreateEventTable, S::RecCreateBlobTable})
        r.run({id, {}, ks, "", 1, 0});
    r.run({S::RecCreateSectionTable, {}, ks, "news", 1, 0});
    r.run({S::RecCreateSectionTable, {}, ks, "news", 1, 0});   // IF NOT EXISTS
    // An empty table gives no rows and a missing one an error that run lets through, so this
    // checks that the table is there. It names the keyspace because RecUse comes after it.
    EXPECT_TRUE(r.run({S::RecCheckRecordTable, {}, ks}).rows.empty());
    r.run({S::RecUse, {}, ks});

    const Uuid record = makeTimeUuid();
    r.run({S::RecInsertRecord, {record, TimeOfDay{3600000000000}, Date{20000}, int32_t(100), std::string("first"), false,
                                true, std::string("RAW")}});
    r.run({S::RecRename, {std::string("renamed"), record}});

    // 300 events in buckets of 100, their ids in the order they were made.
    std::vector<Uuid> ids;
    std::vector<Statement> events;
    for (int i = 0; i < 300; ++i) {
        ids.push_back(makeTimeUuid());
        // Events whose number divides by 3 have a null value; the others hold their number in two
        // bytes, low byte first: event 257 gives {1, 1}.
        const Value value = i % 3 == 0 ? Value{} : Value{Blob{uint8_t(i), uint8_t(i >> 8)}};
        // Integer division puts events 0 to 99 in bucket 0, 100 to 199 in bucket 1 and the rest in
        // bucket 2. The last value is null for multiples of 7, so event 21 has two nulls.
        events.push_back({S::RecInsertEvent,
                          {ids.back(), int32_t(i / 100), int64_t(i) * 1000, std::string("agent"), std::string("out"),
                           int8_t(i % 3 == 0 ? 5 : 6), record, value, i % 7 == 0 ? Value{} : Value{int64_t(i)}},
                          ks});
    }
    // Written out of order: the table's clustering order gives them back in id order.
    for (int start : {200, 0, 100})
        r.batch(std::vector<Statement>(events.begin() + start, events.begin() + start + 100));
    // This event has the same record and bucket 0 but goes to the table of section news, so the
    // counts of 100 below also show that it stayed out of the main event table.
    r.run({S::RecInsertSectionEvent,
           {makeTimeUuid(), int32_t(0), int64_t(5), std::string("agent"), std::string("out"), int8_t(3), record,
            Blob{'h', 'i'}, Value{}},
           ks, "news"});
    // The end time is 100 seconds after the start, which is the 100000000 microseconds passed
    // here, and 2 is the highest bucket written above.
    r.run({S::RecEndRecord, {TimeOfDay{3700000000000}, Date{20000}, int64_t(100000000), int32_t(2), record}});

    for (int bucket = 0; bucket < 3; ++bucket) {
        Result headers = r.run({S::RecSelectEventHeaders, {record, int32_t(bucket)}});
        ASSERT_EQ(headers.rows.size(), 100u);
        for (size_t i = 0; i < 100; ++i) {
            const size_t n = bucket * 100 + i;
            EXPECT_EQ(valueOr<Uuid>(headers.at(i, "id")), ids[n]);
            EXPECT_EQ(valueOr<int64_t>(headers.at(i, "time_us")), int64_t(n) * 1000);
            // Whole Values are compared so that a null is told from a stored 0: event 0 must come
            // back null, event 1 as 1.
            EXPECT_EQ(headers.at(i, "omb_timestamp"), n % 7 == 0 ? Value{} : Value{int64_t(n)});
        }
        Result count = r.run({S::RecCountEvents, {record, int32_t(bucket)}});
        EXPECT_EQ(valueOr<int64_t>(count.at(0, "count")), 100);
    }
    Result full = r.run({S::RecSelectEventsFull, {record, int32_t(1)}});
    ASSERT_EQ(full.rows.size(), 100u);
    // Row 1 of bucket 1 is event 101, stored as {101, 0}; row 2 is event 102, a multiple of 3 and
    // so null.
    EXPECT_EQ(valueOr<Blob>(full.at(1, "value")), (Blob{101, 0}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(full.at(2, "value")));
    EXPECT_EQ(r.run({S::RecSelectEventsForExport, {record, int32_t(2)}}).rows.size(), 100u);
    Result one = r.run({S::RecSelectEventValue, {record, int32_t(0), ids[1]}});
    EXPECT_EQ(valueOr<Blob>(one.at(0, "value")), (Blob{1, 0}));

    Result times = r.run({S::RecSelectRecordTimes, {record}});
    EXPECT_EQ(valueOr<Date>(times.at(0, "start_date")).days, 20000);
    EXPECT_EQ(valueOr<TimeOfDay>(times.at(0, "end_time")).nanoseconds, 3700000000000);
    EXPECT_EQ(valueOr<int64_t>(times.at(0, "duration_us")), 100000000);
    EXPECT_EQ(valueOr<int32_t>(r.run({S::RecSelectMaxBucket, {record}}).at(0, "max_bucket")), 2);
    Result raw = r.run({S::RecSelectMaxBucketIsRaw, {record}});
    EXPECT_EQ(valueOr<bool>(raw.at(0, "is_raw")), true);
    // Has to run before the import below, which adds a second record to this keyspace.
    Result all = r.run({S::RecSelectAllRecords});
    ASSERT_EQ(all.rows.size(), 1u);
    EXPECT_EQ(valueOr<std::string>(all.at(0, "name")), "renamed");
    EXPECT_EQ(valueOr<std::string>(all.at(0, "tag")), "RAW");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(all.at(0, "platform")));

    const Uuid imported = makeTimeUuid();
    r.run({S::RecImportRecord, {imported, Date{19000}, TimeOfDay{1}, Date{19001}, TimeOfDay{2}, int64_t(86400000000),
                                int32_t(50000), int32_t(0), std::string("imported"), false, false, Value{}}});
    Result append = r.run({S::RecSelectRecordForAppend, {imported}});
    EXPECT_EQ(valueOr<std::string>(append.at(0, "name")), "imported");
    r.run({S::RecUpdateRecordForAppend, {Date{18999}, TimeOfDay{0}, Date{19002}, TimeOfDay{5}, int32_t(1),
                                         int64_t(200000000000), imported}});
    EXPECT_EQ(valueOr<Date>(r.run({S::RecSelectRecordForAppend, {imported}}).at(0, "end_date")).days, 19002);

    // Blobs of one name come back newest first.
    for (int i = 0; i < 3; ++i)
        r.run({S::RecInsertBlob, {std::string("map"), Date{20000 + i % 2}, TimeOfDay{int64_t(i) * 1000}, std::string("agent"),
                                  Blob{uint8_t(i)}, record, makeTimeUuid()},
               ks});
    // The loop stored blob 0 on day 20000 at time 0, blob 1 on day 20001 at 1000 and blob 2 on day
    // 20000 at 2000. Seen from day 20001 at 5000, the newest is blob 1.
    Result latest = r.run({S::RecSelectBlobAtTime, {std::string("map"), Date{20001}, TimeOfDay{5000}}});
    ASSERT_EQ(latest.rows.size(), 1u);
    EXPECT_EQ(valueOr<Blob>(latest.at(0, "content")), Blob{1});
    // Day 20000 holds blobs 0 and 2, and the later time wins, so blob 2 is expected.
    Result before = r.run({S::RecSelectBlobBeforeDay, {std::string("map"), Date{20001}}});
    ASSERT_EQ(before.rows.size(), 1u);
    EXPECT_EQ(valueOr<Blob>(before.at(0, "content")), Blob{2});
    Result named = r.run({S::RecListBlobsOfName, {std::string("map")}});
    ASSERT_EQ(named.rows.size(), 3u);
    EXPECT_EQ(valueOr<Date>(named.at(0, "date")).days, 20001);
    EXPECT_EQ(r.run({S::RecListAllBlobs}).rows.size(), 3u);

    // Reads on a column outside the key: the server asks for ALLOW FILTERING, which the texts lack.
    for (const Statement &s : std::vector<Statement>{
             {S::RecSelectBlobAtTimeOfRecord, {std::string("map"), Date{20001}, TimeOfDay{5000}, record}},
             {S::RecSelectBlobBeforeDayOfRecord, {std::string("map"), Date{20001}, record}},
             {S::RecListBlobsOfNameAndRecord, {std::string("map"), record}},
             {S::RecListBlobsOfRecord, {record}}}) {
        const std::string error = r.refused(s);
        EXPECT_NE(error.find("ALLOW FILTERING"), std::string::npos) << statementInfo(s.id).cql << ": " << error;
    }

    r.run({S::RecDeleteEventBucket, {record, int32_t(0)}});
    EXPECT_TRUE(r.run({S::RecSelectEventHeaders, {record, int32_t(0)}}).rows.empty());
    EXPECT_EQ(r.run({S::RecSelectEventHeaders, {record, int32_t(1)}}).rows.size(), 100u);
    r.run({S::RecDeleteRecord, {record}});
    EXPECT_TRUE(r.run({S::RecSelectMaxBucket, {record}}).rows.empty());
}

TEST(CassandraLiveTest, RowsOfTablesWithATimeToLiveExpire)
{
    auto session = openCqlSession(options());
    Runner r(*session);
    const std::string ks = uniqueName("live_ttl");
    r.run({S::RecCreateKeyspace, {}, ks, "", 1});
    // The last number is the time to live in seconds: 2 here, against 0 for the tables of the test
    // above, whose rows stay.
    r.run({S::RecCreateRecordTable, {}, ks, "", 1, 2});
    r.run({S::RecUse, {}, ks});
    const Uuid record = makeTimeUuid();
    r.run({S::RecInsertRecord, {record, TimeOfDay{0}, Date{20000}, int32_t(10), std::string("short"), false, true, Value{}}});
    EXPECT_EQ(r.run({S::RecSelectMaxBucketIsRaw, {record}}).rows.size(), 1u);
    // One second more than the time to live, as Cassandra keeps expiry times in whole seconds. The
    // read before it has to come within the two seconds.
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(r.run({S::RecSelectMaxBucketIsRaw, {record}}).rows.empty());
}

// Needs the tests above in the same process: picked alone by a filter, or shuffled ahead of them,
// it reports statements that have not been sent yet.
TEST(CassandraLiveTest, EveryStatementOfTheCatalogueWasSent)
{
    // Runs last (tests run in their order): the ones above sent the whole catalogue.
    std::vector<std::string> missing;
    // Counts on the ids running from 0 to Count_ without gaps. A statement added to the catalogue
    // is then checked at once, and its text is reported here until some test sends it.
    for (int i = 0; i < static_cast<int>(S::Count_); ++i)
        if (!Runner::sent().count(static_cast<S>(i)))
            missing.push_back(statementInfo(static_cast<S>(i)).cql);
    EXPECT_TRUE(missing.empty()) << missing.size() << " not sent, the first: " << (missing.empty() ? "" : missing[0]);
}
