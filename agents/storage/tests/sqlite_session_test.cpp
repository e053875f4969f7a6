// The embedded session: both agents' keyspaces made and used through their own statements, rows
// read back in the orders the tables keep, time to live, batches and errors.
#include "storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace ombstorage;
using S = StatementId;

namespace {

// Gives each test its own folder and one open session on it. The helpers build a keyspace in the
// order its statements depend on each other and end with USE, so a test can go on with statements
// that name no keyspace.
class SqliteSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's folders. What an earlier run left under the same name is deleted
        // before the session opens.
        folder = std::filesystem::temp_directory_path() / ("ombstorage-" + std::to_string(::getpid()) + "-"
                                                            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        session = openSqliteSession(folder.string());
    }
    void TearDown() override
    {
        // The session must be destroyed before the folder is deleted, because its files lie in
        // there.
        session.reset();
        std::filesystem::remove_all(folder);
    }

    void makeTopicKeyspace(const std::string &name)
    {
        // The order counts: the keyspace comes before its tables, the topic table before the index
        // on it, and USE last, once there is something to select.
        for (S id : {S::TopicCreateKeyspace, S::TopicCreateTopicTable, S::TopicCreateTopicIndex, S::TopicCreateRecordTable,
                     S::TopicCreateIntTable, S::TopicCreateDoubleTable, S::TopicCreateStringTable, S::TopicCreateBoolTable,
                     S::TopicCreateDataTable, S::TopicUse})
            session->execute({id, {}, name});
    }

    void makeRecorderKeyspace(const std::string &name, int ttl, const std::vector<std::string> &sections = {})
    {
        // The last two fields are the replication factor and the time to live in seconds. Only the
        // table statements below get ttl; 0 means that rows do not expire.
        session->execute({S::RecCreateKeyspace, {}, name, "", 1, 0});
        for (S id : {S::RecCreateRecordTable, S::RecCreateEventTable, S::RecCreateBlobTable})
            session->execute({id, {}, name, "", 1, ttl});
        // Each section has an event table of its own, so section "keyspace2" adds event_keyspace2
        // beside event.
        for (const auto &section : sections)
            session->execute({S::RecCreateSectionTable, {}, name, section, 1, ttl});
        session->execute({S::RecUse, {}, name});
    }

    // Builds an event insert with its nine values in the order of the statement's column list: id,
    // bucket_id, time_us, agent, source, type, record_id, value, omb_timestamp. The values are
    // bound by position, so a swap here would put them in the wrong columns. The last is left
    // null.
    static Statement event(S id, const Uuid &record, int32_t bucket, const Uuid &eventId, int64_t timeUs,
                           const std::string &source, Value value, const std::string &section = "")
    {
        return {id, {eventId, bucket, timeUs, std::string("agent"), source, int8_t{1}, record, std::move(value), std::monostate{}},
                "rec", section};
    }

    std::filesystem::path folder;
    std::unique_ptr<Session> session;
};

} // namespace

TEST_F(SqliteSessionTest, TopicKeyspaceIsMadeOnceAndKeepsTopicsRecordsAndValues)
{
    // Listing keyspaces works before any USE and gives no rows in a fresh folder.
    EXPECT_TRUE(session->execute({S::TopicListKeyspaces}).rows.empty());
    makeTopicKeyspace("Store_topic");
    const Result keyspaces = session->execute({S::TopicListKeyspaces});
    ASSERT_EQ(keyspaces.rows.size(), 1u);
    EXPECT_EQ(valueOr<std::string>(keyspaces.at(0, "keyspace_name")), "store_topic");   // folded as Cassandra does
    // The names come sorted, and the index on topic is not listed as a table.
    EXPECT_EQ(session->tables("store_topic"),
              (std::vector<std::string>{"bool", "data", "double", "int", "record", "string", "topic"}));
    // These creations are not repeatable: a second one is an error, also when the name differs
    // from the first only in case.
    EXPECT_THROW(session->execute({S::TopicCreateKeyspace, {}, "store_topic"}), StorageError);
    EXPECT_THROW(session->execute({S::TopicCreateTopicTable, {}, "store_topic"}), StorageError);

    const Uuid a = makeTimeUuid(), b = makeTimeUuid();
    session->execute({S::TopicInsertTopic, {a, std::string("speed"), int8_t{2}}});
    session->execute({S::TopicInsertTopic, {b, std::string("label"), int8_t{3}}});
    // The new type is bound first and the topic's id last, the reverse of the insert's order.
    session->execute({S::TopicUpdateType, {int8_t{1}, a}});
    Result topics = session->execute({S::TopicSelectTopics});
    ASSERT_EQ(topics.rows.size(), 2u);
    // The update changed the type of the first topic from 2 to 1 in its own row, so there are
    // still two rows and this one is still first.
    EXPECT_EQ(valueOr<Uuid>(topics.at(0, "id")), a);
    EXPECT_EQ(valueOr<std::string>(topics.at(0, "topic_name")), "speed");
    EXPECT_EQ(valueOr<int8_t>(topics.at(0, "topic_type")), 1);
    EXPECT_EQ(valueOr<int8_t>(topics.at(1, "topic_type")), 3);

    // Values made in one order and stored in another come back in time order.
    std::vector<Uuid> times;
    for (int i = 0; i < 5; ++i)
        times.push_back(makeTimeUuid());
    std::vector<Statement> batch;
    // makeTimeUuid only ever increases, so the index in times is also the place in time. Storing
    // 3, 0, 4, 1, 2 must still read back as v0 to v4.
    for (int i : {3, 0, 4, 1, 2}) {
        batch.push_back({S::TopicInsertRecord, {b, times[i], int8_t{3}}});
        batch.push_back({S::TopicInsertString, {b, times[i], std::string("v") + std::to_string(i)}});
    }
    session->executeBatch(batch);
    const Result records = session->execute({S::TopicSelectRecords, {b}});
    const Result values = session->execute({S::TopicSelectString, {b}});
    ASSERT_EQ(records.rows.size(), 5u);
    ASSERT_EQ(values.rows.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(valueOr<Uuid>(records.at(i, "time")), times[i]);
        EXPECT_EQ(valueOr<std::string>(values.at(i, "value")), "v" + std::to_string(i));
        EXPECT_EQ(uuidMilliseconds(valueOr<Uuid>(values.at(i, "id_record"))), uuidMilliseconds(times[i]));
    }
    // Records are selected by topic: the five of b do not show under a.
    EXPECT_TRUE(session->execute({S::TopicSelectRecords, {a}}).rows.empty());

    // Every value kind round trips.
    const Uuid t = makeTimeUuid();
    // The blob has zero bytes at its start and inside, so a value cut at the first zero would fail
    // the comparison below.
    session->executeBatch({{S::TopicInsertInt, {a, t, int32_t{-7}}}, {S::TopicInsertDouble, {a, t, 2.5}},
                           {S::TopicInsertBool, {a, t, true}}, {S::TopicInsertData, {a, t, Blob{0, 255, 0, 1}}}});
    EXPECT_EQ(valueOr<int32_t>(session->execute({S::TopicSelectInt, {a}}).at(0, "value")), -7);
    EXPECT_EQ(valueOr<double>(session->execute({S::TopicSelectDouble, {a}}).at(0, "value")), 2.5);
    EXPECT_EQ(valueOr<bool>(session->execute({S::TopicSelectBool, {a}}).at(0, "value")), true);
    EXPECT_EQ(valueOr<Blob>(session->execute({S::TopicSelectData, {a}}).at(0, "value")), (Blob{0, 255, 0, 1}));

    // Deletions as the store batches them.
    session->executeBatch({{S::TopicDeleteTopic, {b}}, {S::TopicDeleteRecord, {b, times[0]}}, {S::TopicDeleteString, {b, times[0]}}});
    // Only topic a is left. Deleting topic b does not take its records along: each needs its own
    // statement, so one deletion out of five leaves four.
    EXPECT_EQ(session->execute({S::TopicSelectTopics}).rows.size(), 1u);
    EXPECT_EQ(session->execute({S::TopicSelectRecords, {b}}).rows.size(), 4u);

    // A new session on the same folder finds everything.
    session = openSqliteSession(folder.string());
    // The keyspace in use belongs to the session and is not kept in the folder, so a new session
    // has to select it again.
    session->execute({S::TopicUse, {}, "store_topic"});
    EXPECT_EQ(session->execute({S::TopicSelectString, {b}}).rows.size(), 4u);
}

TEST_F(SqliteSessionTest, RecorderEventsComeBackInIdOrderWithinABucketAndBlobsNewestFirst)
{
    makeRecorderKeyspace("rec", 0, {"keyspace2"});
    EXPECT_EQ(session->tables("rec"), (std::vector<std::string>{"blob", "event", "event_keyspace2", "record"}));
    // The table exists but has no record yet, so the check succeeds with an empty result.
    EXPECT_TRUE(session->execute({S::RecCheckRecordTable, {}, "rec"}).rows.empty());

    const Uuid record = makeTimeUuid();
    session->execute({S::RecInsertRecord, {record, TimeOfDay{3600'000'000'000}, Date{20000}, int32_t{2}, std::string("first"),
                                           false, true, std::string("tag")}});
    std::vector<Uuid> ids;
    for (int i = 0; i < 6; ++i)
        ids.push_back(makeTimeUuid());
    // The bucket is i / 2, so ids 0 and 1 go to bucket 0, 2 and 3 to bucket 1, 4 and 5 to bucket
    // 2. They are written out of order to show that reading sorts by id.
    for (int i : {5, 2, 0, 4, 1, 3})
        session->execute(event(S::RecInsertEvent, record, i / 2, ids[i], i * 10, "out" + std::to_string(i),
                               Blob{static_cast<uint8_t>(i)}));
    // This has the same record, bucket and id as an event above, but goes to the section's table.
    // Bucket 0 of the main table must still hold two rows.
    session->execute(event(S::RecInsertSectionEvent, record, 0, ids[0], 0, "other", std::monostate{}, "keyspace2"));
    for (int32_t bucket = 0; bucket < 3; ++bucket) {
        const Result rows = session->execute({S::RecSelectEventsFull, {record, bucket}});
        ASSERT_EQ(rows.rows.size(), 2u);
        for (size_t r = 0; r < 2; ++r) {
            // Turns bucket and row back into the index used for writing: bucket 1, row 1 is event
            // 3, with time_us 30 and the blob {3}.
            const int i = bucket * 2 + static_cast<int>(r);
            EXPECT_EQ(valueOr<Uuid>(rows.at(r, "id")), ids[i]);
            EXPECT_EQ(valueOr<int64_t>(rows.at(r, "time_us")), i * 10);
            EXPECT_EQ(valueOr<Blob>(rows.at(r, "value")), Blob{static_cast<uint8_t>(i)});
            // A value bound as null comes back as null, not as 0.
            EXPECT_EQ(kindOf(rows.at(r, "omb_timestamp")), Kind::Null);
        }
        EXPECT_EQ(valueOr<int64_t>(session->execute({S::RecCountEvents, {record, bucket}}).at(0, "count")), 2);
    }
    // A single event is found only with its whole key, bucket included: event 3 lies in bucket 3 /
    // 2 = 1.
    EXPECT_EQ(valueOr<Blob>(session->execute({S::RecSelectEventValue, {record, int32_t{1}, ids[3]}}).at(0, "value")), Blob{3});

    session->execute({S::RecEndRecord, {TimeOfDay{3601'000'000'000}, Date{20000}, int64_t{1'000'000}, int32_t{2}, record}});
    // The name is a bound value and never part of the statement's text, so quotes and SQL words in
    // it are stored as they are.
    session->execute({S::RecRename, {std::string("it's \"renamed\"; DROP TABLE record"), record}});
    const Result times = session->execute({S::RecSelectRecordForAppend, {record}});
    ASSERT_EQ(times.rows.size(), 1u);
    EXPECT_EQ(valueOr<std::string>(times.at(0, "name")), "it's \"renamed\"; DROP TABLE record");
    EXPECT_EQ(valueOr<int32_t>(times.at(0, "max_bucket")), 2);
    // Ending and renaming the record leave the start time from the insert alone.
    EXPECT_EQ(valueOr<TimeOfDay>(times.at(0, "start_time")).nanoseconds, 3600'000'000'000);
    EXPECT_EQ(valueOr<int64_t>(times.at(0, "duration_us")), 1'000'000);
    // Both updates worked on the existing row, so there is still just one.
    const Result all = session->execute({S::RecSelectAllRecords});
    ASSERT_EQ(all.rows.size(), 1u);
    EXPECT_EQ(valueOr<bool>(all.at(0, "is_raw")), true);
    EXPECT_EQ(kindOf(all.at(0, "platform")), Kind::Null);

    // Blobs: newest first, by day then time of day.
    const std::pair<int32_t, int64_t> stamps[] = {{100, 5}, {101, 1}, {100, 9}, {101, 7}};
    // Each blob's content is its time of day, so the content alone tells below which row was
    // found.
    for (auto [day, time] : stamps)
        session->execute({S::RecInsertBlob, {std::string("map"), Date{day}, TimeOfDay{time}, std::string("agent"),
                                             Blob{static_cast<uint8_t>(time)}, record, std::monostate{}}, "rec"});
    const Result listed = session->execute({S::RecListBlobsOfName, {std::string("map")}});
    ASSERT_EQ(listed.rows.size(), 4u);
    // The day outranks the time: time 1 of day 101 comes before time 9 of day 100.
    const int64_t expected[] = {7, 1, 9, 5};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(valueOr<TimeOfDay>(listed.at(i, "time")).nanoseconds, expected[i]);
    // On day 100 there are blobs at 5 and 9. Asked for 8, the statement gives the latest one not
    // after it, which is 5.
    const Result atTime = session->execute({S::RecSelectBlobAtTime, {std::string("map"), Date{100}, TimeOfDay{8}}});
    EXPECT_EQ(valueOr<Blob>(atTime.at(0, "content")), Blob{5});
    // Day 101 itself does not count, so the newest blob before it is the one of day 100 at time 9.
    const Result before = session->execute({S::RecSelectBlobBeforeDayOfRecord, {std::string("map"), Date{101}, record}});
    EXPECT_EQ(valueOr<Blob>(before.at(0, "content")), Blob{9});

    // Deleting a record bucket by bucket leaves the other section's rows.
    for (int32_t bucket = 0; bucket <= 2; ++bucket)
        session->execute({S::RecDeleteEventBucket, {record, bucket}});
    // The loop emptied the event buckets only; the record's own row needs this statement.
    session->execute({S::RecDeleteRecord, {record}});
    EXPECT_TRUE(session->execute({S::RecSelectAllRecords}).rows.empty());
    EXPECT_TRUE(session->execute({S::RecSelectEventsFull, {record, int32_t{0}}}).rows.empty());
}

TEST_F(SqliteSessionTest, RowsOfTablesWithATimeToLiveExpire)
{
    // One second is the shortest time to live that can be set in whole seconds.
    makeRecorderKeyspace("rec", 1);
    const Uuid record = makeTimeUuid();
    session->execute(event(S::RecInsertEvent, record, 0, makeTimeUuid(), 0, "out", Blob{1}));
    EXPECT_EQ(session->execute({S::RecSelectEventsFull, {record, int32_t{0}}}).rows.size(), 1u);
    // Waits for more than twice the time to live, so the row has expired even if its age is
    // counted in whole seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_TRUE(session->execute({S::RecSelectEventsFull, {record, int32_t{0}}}).rows.empty());

    // Without a time to live nothing expires; the setting survives a new session.
    makeRecorderKeyspace("keep", 0);
    // The insert names no keyspace and lands in "keep", which the helper has just put in use.
    session->execute({S::RecInsertRecord, {record, TimeOfDay{}, Date{}, int32_t{1}, std::string("r"), false, true, std::string()}});
    // The new session is opened before the assignment destroys the old one, so for a moment both
    // exist on the same folder.
    session = openSqliteSession(folder.string(), 0);
    // The event insert names "rec" itself, but the select after it does not and relies on this
    // USE.
    session->execute({S::RecUse, {}, "rec"});
    session->execute(event(S::RecInsertEvent, record, 0, makeTimeUuid(), 0, "out", Blob{1}));
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    session->purgeExpired();
    EXPECT_TRUE(session->execute({S::RecSelectEventsFull, {record, int32_t{0}}}).rows.empty());
    // The record in "keep" is older than the expired event and has outlived the purge, since its
    // table was made with 0.
    session->execute({S::RecUse, {}, "keep"});
    EXPECT_EQ(session->execute({S::RecSelectAllRecords}).rows.size(), 1u);
}

TEST_F(SqliteSessionTest, FailuresAreReportedAndABatchIsWrittenWholeOrNotAtAll)
{
    EXPECT_THROW(session->execute({S::TopicSelectTopics}), StorageError);            // no USE yet
    EXPECT_THROW(session->execute({S::TopicUse, {}, "missing"}), StorageError);
    // Names with path characters are refused, so a keyspace name cannot lead out of the session's
    // folder.
    EXPECT_THROW(session->execute({S::TopicUse, {}, "../escape"}), StorageError);
    EXPECT_THROW(session->execute({S::RecCreateKeyspace, {}, "a/b"}), StorageError);
    // None of the refused statements left a keyspace behind.
    EXPECT_TRUE(session->keyspaces().empty());

    makeRecorderKeyspace("rec", 0);
    // A section becomes part of a table's name and cannot be bound like a value, so it has to pass
    // the identifier rule.
    EXPECT_THROW(session->execute({S::RecCreateSectionTable, {}, "rec", "x\"; DROP TABLE event; --"}), StorageError);
    EXPECT_THROW(session->execute({S::RecInsertSectionEvent, {}, "rec", "missing"}), StorageError);
    EXPECT_THROW(session->execute({S::RecSelectMaxBucket, {}}), StorageError);        // too few values
    // Too many values are refused as well: this statement takes the record's id alone.
    EXPECT_THROW(session->execute({S::RecDeleteRecord, {makeTimeUuid(), int32_t{1}}}), StorageError);

    const Uuid record = makeTimeUuid();
    // The first statement is good and the second lacks its value. The event must not be found
    // afterwards, although it came before the failure.
    std::vector<Statement> batch{event(S::RecInsertEvent, record, 0, makeTimeUuid(), 0, "a", Blob{1}),
                                 {S::RecDeleteRecord, {}}};
    EXPECT_THROW(session->executeBatch(batch), StorageError);
    EXPECT_TRUE(session->execute({S::RecSelectEventsFull, {record, int32_t{0}}}).rows.empty());
    // A batch takes writes only; a select in it is an error.
    EXPECT_THROW(session->executeBatch({{S::RecSelectAllRecords}}), StorageError);
    // Without the bad statement the same event is stored, which shows that nothing else in the
    // batch was at fault.
    batch.pop_back();
    session->executeBatch(batch);
    EXPECT_EQ(session->execute({S::RecSelectEventsFull, {record, int32_t{0}}}).rows.size(), 1u);
}

TEST_F(SqliteSessionTest, WritesEachOnTheirOwnAndStatementsCheckedBeforeUse)
{
    makeRecorderKeyspace("rec", 0, {"extra"});
    const Uuid record = makeTimeUuid();
    // A write the store refuses (too few values) leaves the others of its window in place.
    std::vector<Statement> writes;
    for (int i = 0; i < 5; ++i)
        writes.push_back(event(S::RecInsertEvent, record, 0, makeTimeUuid(), i, "a", Blob{static_cast<uint8_t>(i)}));
    // Replaces one of the five events by a delete without its value, so four events remain to be
    // stored.
    writes[2] = {S::RecDeleteRecord, {}};
    writes.push_back(event(S::RecInsertSectionEvent, record, 0, makeTimeUuid(), 9, "s", Blob{}, "extra"));
    // Gives one outcome for each write, in the same order: empty for success, otherwise the error.
    const auto outcomes = session->executeEach(writes, 500);
    ASSERT_EQ(outcomes.size(), 6u);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].has_value(), i == 2) << i;
        if (outcomes[i]) {
            // A refused statement must not look like an outage, since the store itself is still
            // answering.
            EXPECT_FALSE(outcomes[i]->isOutage());
        }
    }
    // The sixth write went to event_extra and is not counted here.
    EXPECT_EQ(session->execute({S::RecSelectEventsFull, {record, int32_t{0}}}).rows.size(), 4u);

    // A statement is checked against the tables as they are: the section tables that exist, and
    // not those that do not.
    EXPECT_NO_THROW(session->prepare({S::RecInsertEvent, {}, "rec"}));
    // No values are given: preparing looks at the statement and its table, while executing it like
    // this would fail.
    EXPECT_NO_THROW(session->prepare({S::RecInsertSectionEvent, {}, "rec", "extra"}));
    // Uses try instead of EXPECT_THROW because the message is checked too: it has to name the
    // table that does not exist.
    try {
        session->prepare({S::RecInsertSectionEvent, {}, "rec", "other"});
        ADD_FAILURE() << "a missing table passed";
    } catch (const StorageError &e) {
        EXPECT_NE(std::string(e.what()).find("event_other"), std::string::npos) << e.what();
        EXPECT_FALSE(e.isOutage());
    }
    EXPECT_THROW(session->prepare({S::RecInsertEvent, {}, "missing"}), StorageError);
}

TEST_F(SqliteSessionTest, SessionIsSharedByThreads)
{
    makeRecorderKeyspace("rec", 0);
    const Uuid record = makeTimeUuid();
    std::vector<std::thread> threads;
    // The thread number is captured by value, as the loop changes t while the threads run. It is
    // also the bucket, so each thread writes rows of its own.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                session->execute(event(S::RecInsertEvent, record, t, makeTimeUuid(), i, "o", Blob{}));
        });
    // All writers must be done before the rows are counted.
    for (auto &thread : threads)
        thread.join();
    for (int32_t t = 0; t < 4; ++t) {
        const Result rows = session->execute({S::RecSelectEventHeaders, {record, t}});
        ASSERT_EQ(rows.rows.size(), 200u);
        // Ids are handed out in increasing order across all threads, so within one bucket the id
        // order is the order in which its thread wrote, and row i has time_us i.
        for (size_t i = 0; i < rows.rows.size(); ++i)
            EXPECT_EQ(valueOr<int64_t>(rows.at(i, "time_us")), static_cast<int64_t>(i));
    }
}
