// Checks of the record store that every storage backend must pass: run on the embedded store by
// record_store_test.cpp and on a live Cassandra server by record_store_cassandra_live_test.cpp.
#pragma once

#include "csv.h"
#include "filters.h"
#include "exchange.h"
#include "record_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace record_checks {

using namespace ombrecorder;
using namespace ombstorage;

// A row of the agent "plant".
inline EventRow plantRow(const Uuid &record, const std::string &section, int32_t bucket, int64_t timeUs,
                         const std::string &source, int8_t type, std::optional<Blob> value)
{
    // Every call takes a fresh time UUID for the row id, so rows built one after another differ in
    // id even when the record, bucket and time are the same.
    EventRow row;
    row.section = section;
    row.id = makeTimeUuid();
    row.bucket = bucket;
    row.timeUs = timeUs;
    row.agent = "plant";
    row.source = source;
    row.type = type;
    row.record = record;
    row.value = std::move(value);
    return row;
}

// A keyspace made with a section table; a record row; rows of two buckets and of the section
// written by the database actor and read back in order; a second start on the keyspace; a rename
// to a quoted text; a blob; deletion of the record's main rows bucket by bucket.
inline void checkRecordStore(const std::function<std::unique_ptr<Session>()> &open, const std::string &keyspace)
{
    // The store sits in a unique_ptr that outlives both actors below, which are given a reference
    // to it. Each call of open() supplies a separate session.
    auto store = std::make_unique<RecordStore>(open(), keyspace, 1, 0);
    ASSERT_TRUE(store->prepare({kMainSection, "extra"}));
    auto tables = store->session().tables(keyspace);
    // The main section maps to the plain table "event", while any other section gets its own table
    // with its name as suffix, so "extra" becomes "event_extra".
    for (const char *t : {"record", "event", "blob", "event_extra"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), t), tables.end()) << t;
    // A second store with its own session prepares the same keyspace while the first is still
    // open, so prepare() must succeed when the keyspace and tables already exist.
    EXPECT_TRUE(RecordStore(open(), keyspace, 1, 0).prepare({kMainSection, "extra"}));   // made once, used again

    const Uuid record = makeTimeUuid();
    ASSERT_TRUE(store->insertRecord(record, 3600000000000LL, 20000, 3, "first", "tag"));
    // The actor's reply callback increments this counter while the test polls it, hence the
    // atomic. It is declared before the actor so that it outlives the callback that refers to it.
    std::atomic<int> replies{0};
    {
        DatabaseActor actor(*store, [&](const std::string &, const std::string &) { ++replies; }, size_t(1) << 30, 100, 4);
        actor.startRecord();
        // Rows 0 to 5 go to the main section, three per bucket: i = 0..2 in bucket 0 and i = 3..5
        // in bucket 1, at times 0 to 50. Row 6 goes to "extra" with bucket 2. Row 2 is the
        // impulsion, with type 5 and no value, and row 3 alone carries a timestamp.
        for (int i = 0; i < 7; ++i) {
            EventRow row = plantRow(record, i == 6 ? "extra" : kMainSection, i / 3, i * 10, i == 2 ? "go" : "level",
                                    i == 2 ? 5 : 1, i == 2 ? std::nullopt : std::optional<Blob>(Blob{static_cast<uint8_t>(i), 0, 0, 0}));
            row.timestamp = i == 3 ? std::optional<int64_t>(1234567) : std::nullopt;
            actor.append(std::move(row));
        }
        actor.endRecord("caller", "token");
        // The wait is bounded, so a reply that never comes shows up as a failed count after 60
        // seconds instead of a hung test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (replies == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(replies, 1);
        // The counter covers all sections: six main rows plus the one in "extra".
        EXPECT_EQ(actor.counters().written, 7u);
    }
    // 1201 rows, each its own insert, in windows of 500 in flight: all stored, in order.
    {
        std::atomic<int> ended{0};
        DatabaseActor actor(*store, [&](const std::string &, const std::string &) { ++ended; }, size_t(1) << 30, 60000, 500);
        // Bucket 5 keeps these rows apart from those of buckets 0 and 1, which are read separately
        // below. The value holds the low two bytes of i, low byte first: i = 1200 gives B0 04 00
        // 00.
        for (int i = 0; i < 1201; ++i)
            actor.append(plantRow(record, kMainSection, 5, 1000 + i, "level", 1,
                                  Blob{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0, 0}));
        actor.endRecord("caller", "token");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ended == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(actor.counters().written, 1201u);
        EXPECT_EQ(actor.counters().failed, 0u);
        const Result r = store->session().execute(Statement(StatementId::RecSelectEventsFull, {record, int32_t(5)}, keyspace));
        // The size is asserted before the loop so that a missing row is reported as a wrong count,
        // not as a run of shifted times.
        ASSERT_EQ(r.rows.size(), 1201u);
        for (size_t i = 0; i < r.rows.size(); ++i)
            ASSERT_EQ(valueOr<int64_t>(r.at(i, "time_us")), static_cast<int64_t>(1000 + i)) << i;
    }
    // The last two arguments are the duration and the highest bucket; both are read back after the
    // rename to show that renaming leaves them alone.
    ASSERT_TRUE(store->endRecord(record, 3700000000000LL, 20000, 60, 5));
    // Times are gathered across both buckets without sorting, so the comparison after the loop
    // checks the order within each bucket as well as the content. The row at time 60 is absent
    // because it belongs to "extra".
    std::vector<int64_t> times;
    for (int32_t bucket = 0; bucket <= 1; ++bucket) {
        const Result r = store->session().execute(Statement(StatementId::RecSelectEventsFull, {record, bucket}, keyspace));
        for (size_t i = 0; i < r.rows.size(); ++i) {
            const int64_t t = valueOr<int64_t>(r.at(i, "time_us"));
            times.push_back(t);
            if (t == 20) {
                EXPECT_TRUE(std::holds_alternative<std::monostate>(r.at(i, "value")));   // an impulsion has no value
                EXPECT_EQ(valueOr<int8_t>(r.at(i, "type")), 5);
            }
            if (t == 30) {
                EXPECT_EQ(valueOr<int64_t>(r.at(i, "omb_timestamp")), 1234567);
            }
            if (t == 10) {
                EXPECT_EQ(valueOr<Blob>(r.at(i, "value")), (Blob{1, 0, 0, 0}));
            }
        }
    }
    EXPECT_EQ(times, (std::vector<int64_t>{0, 10, 20, 30, 40, 50}));

    // The name holds both kinds of quote, so it comes back unchanged only if neither ends the text
    // early on its way to the server.
    ASSERT_TRUE(store->rename(record, "it's \"quoted\""));
    const Result rows = store->session().execute(Statement(StatementId::RecSelectRecordTimes, {record}, keyspace));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(valueOr<int32_t>(rows.at(0, "max_bucket")), 5);
    EXPECT_EQ(valueOr<int64_t>(rows.at(0, "duration_us")), 60);
    const Result all = store->session().execute(Statement(StatementId::RecSelectAllRecords, {}, keyspace));
    bool named = false;
    for (size_t i = 0; i < all.rows.size(); ++i)
        named |= valueOr<std::string>(all.at(i, "name")) == "it's \"quoted\"";
    EXPECT_TRUE(named);

    std::string error;
    EXPECT_TRUE(store->insertBlob("photo", 20000, 5, "plant", Blob{1, 2, 3}, record, makeTimeUuid(), error)) << error;
    const Result blobs = store->session().execute(Statement(StatementId::RecListBlobsOfName, {std::string("photo")}, keyspace));
    EXPECT_EQ(blobs.rows.size(), 1u);

    // The loop after this runs to bucket 5, the highest one given to endRecord, so it covers the
    // 1201 rows as well as the first six. Buckets 2 to 4 never held main rows and simply read as
    // empty.
    store->deleteRecord(record);
    for (int32_t bucket = 0; bucket <= 5; ++bucket)
        EXPECT_TRUE(store->session().execute(Statement(StatementId::RecSelectEventsFull, {record, bucket}, keyspace)).rows.empty());
    EXPECT_TRUE(store->session().execute(Statement(StatementId::RecSelectRecordTimes, {record}, keyspace)).rows.empty());
}

// Records as CSV and blobs of records: an import read back by an export line for line, the record
// list, the latest blob of a name and of a record, the blobs of a record (the blob table is keyed
// by name and time only: those of a record are picked by their record id).
inline void checkExchange(const std::function<std::unique_ptr<Session>()> &open, const std::string &keyspace)
{
    auto store = std::make_unique<RecordStore>(open(), keyspace, 1, 0);
    ASSERT_TRUE(store->prepare({kMainSection}));
    RecordExchange exchange(*store, 50000);
    std::vector<std::string> ids;   // in time order
    for (int i = 0; i < 5; ++i)
        ids.push_back(makeTimeUuid().text());
    // The fourth record's value is quoted CSV: it contains a separator, doubled quotes and a line
    // break, and stands for a;"b" followed by c on a new line. The text has no final newline,
    // which is why the expected export adds one before the end line.
    const std::string lines = ids[0] + ";0;SNAPSHOT;SNAPSHOT_BEGIN;0;;\n" + ids[1] + ";0;SNAPSHOT;SNAPSHOT_END;0;;\n" + ids[2]
                              + ";250;gen;count;1;1748242743.123000;42\n" + ids[3] + ";300;gen;text;3;;\"a;\"\"b\"\"\nc\"\n" + ids[4]
                              + ";310;gen;raw;6;;0a0b";
    const std::string id = exchange.importRecord("imported", true, "live", lines);
    ASSERT_TRUE(Uuid::parse(id));
    // (an export ends with the record's end line)
    EXPECT_EQ(exchange.exportRecord(id, 0, "", -1, false, true).content,
              lines + "\n" + csv::recordEndLine(uuidMilliseconds(*Uuid::parse(ids[4])), 310));
    EXPECT_NE(exchange.records("live").find("\"uuid\":\"" + id + "\",\"name\":\"imported\""), std::string::npos);

    // No record row is inserted for these two ids; the blobs merely carry them.
    const Uuid r1 = makeTimeUuid(), r2 = makeTimeUuid();
    std::string error;
    const int32_t day = 20000;
    // The third argument is the time of day in nanoseconds, so this blob lies 5 seconds into the
    // day before the others. The "map" blob of r1 is thus the oldest, and the newest one has no
    // record at all.
    ASSERT_TRUE(store->insertBlob("map", day - 1, 5'000'000'000, "a", Blob{1}, r1, std::nullopt, error)) << error;
    ASSERT_TRUE(store->insertBlob("map", day, 1'000'000'000, "a", Blob{2}, r2, std::nullopt, error)) << error;
    ASSERT_TRUE(store->insertBlob("map", day, 2'000'000'000, "a", Blob{3}, std::nullopt, std::nullopt, error)) << error;
    ASSERT_TRUE(store->insertBlob("pic", day, 3'000'000'000, "a", Blob{4}, r1, std::nullopt, error)) << error;
    // Ten seconds into day 20000, that is 1728000010, is later than all four blobs, so with this
    // time only the name and record decide what is found.
    const std::string t = std::to_string(int64_t(day) * 86400 + 10);
    // The cases look for the newest blob at or before the given time. With no record the one at
    // second 2 wins; with r1 the search must go back to the previous day. A time equal to a blob's
    // own still finds it, and midnight of the earlier day precedes everything. When nothing
    // matches, content and timestamp are both empty.
    const struct
    {
        std::string name, time, record;
        Blob content;
        std::string timestamp;
    } cases[] = {
        {"map", t, "", Blob{3}, std::to_string(int64_t(day) * 86400 + 2)},
        {"map", t, r2.text(), Blob{2}, std::to_string(int64_t(day) * 86400 + 1)},
        {"map", t, r1.text(), Blob{1}, std::to_string(int64_t(day - 1) * 86400 + 5)},
        {"map", std::to_string(int64_t(day) * 86400 + 1), "", Blob{2}, std::to_string(int64_t(day) * 86400 + 1)},
        {"map", std::to_string(int64_t(day - 1) * 86400), "", Blob{}, ""},
        {"pic", t, r2.text(), Blob{}, ""},
        {"none", t, "", Blob{}, ""},
    };
    for (const auto &c : cases) {
        const FoundBlob found = exchange.blob(c.name, c.time, c.record);
        EXPECT_EQ(found.content, c.content) << c.name << " " << c.time << " " << c.record;
        EXPECT_EQ(found.timestamp, c.timestamp) << c.name << " " << c.time << " " << c.record;
    }
    EXPECT_EQ(exchange.blob("map", t, r1.text()).record, r1.text());
    // An empty name lists the blobs of the record under all names, so both "map" and "pic" must
    // appear, from two different days.
    const std::string ofR1 = exchange.blobList("", r1.text());
    EXPECT_NE(ofR1.find("{\"name\":\"map\",\"date\":\"2024-10-03 00:00:05.000\",\"record_id\":\"" + r1.text() + "\"}"),
              std::string::npos) << ofR1;
    EXPECT_NE(ofR1.find("{\"name\":\"pic\",\"date\":\"2024-10-04 00:00:03.000\",\"record_id\":\"" + r1.text() + "\"}"),
              std::string::npos) << ofR1;
    EXPECT_EQ(ofR1.find(r2.text()), std::string::npos);
    // The whole text is compared here, so a blob of another record or an extra field would fail.
    EXPECT_EQ(exchange.blobList("map", r2.text()), "[{\"name\":\"map\",\"date\":\"2024-10-04 00:00:01.000\",\"record_id\":\"" + r2.text() + "\"}]");
    // Without a record filter, the blob stored without a record is listed too, with an empty
    // record_id.
    EXPECT_NE(exchange.blobList("map", "").find("\"record_id\":\"\""), std::string::npos);
    EXPECT_EQ(exchange.blobList("none", ""), "[]");
}

} // namespace record_checks
