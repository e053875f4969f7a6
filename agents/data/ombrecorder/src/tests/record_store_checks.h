// Checks of the record store that every storage backend must pass: run on the embedded store by
// record_store_test.cpp and on a live Cassandra server by record_store_cassandra_live_test.cpp.
#pragma once

#include "filters.h"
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

// A keyspace made with a section table; a record row; rows of two buckets and of the section
// written by the database actor and read back in order; a second start on the keyspace; a rename
// to a quoted text; a blob; deletion of the record's main rows bucket by bucket.
inline void checkRecordStore(const std::function<std::unique_ptr<Session>()> &open, const std::string &keyspace)
{
    auto store = std::make_unique<RecordStore>(open(), keyspace, 1, 0);
    ASSERT_TRUE(store->prepare({kMainSection, "extra"}));
    auto tables = store->session().tables(keyspace);
    for (const char *t : {"record", "event", "blob", "event_extra"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), t), tables.end()) << t;
    EXPECT_TRUE(RecordStore(open(), keyspace, 1, 0).prepare({kMainSection, "extra"}));   // made once, used again

    const Uuid record = makeTimeUuid();
    ASSERT_TRUE(store->insertRecord(record, 3600000000000LL, 20000, 3, "first", "tag"));
    std::atomic<int> replies{0};
    {
        DatabaseActor actor(*store, [&](const std::string &, const std::string &) { ++replies; }, 100000, 100, 4);
        actor.startRecord();
        for (int i = 0; i < 7; ++i) {
            EventRow row;
            row.section = i == 6 ? "extra" : kMainSection;
            row.id = makeTimeUuid();
            row.bucket = i / 3;
            row.timeUs = i * 10;
            row.agent = "plant";
            row.source = i == 2 ? "go" : "level";
            row.type = i == 2 ? 5 : 1;
            row.record = record;
            if (i != 2)
                row.value = Blob{static_cast<uint8_t>(i), 0, 0, 0};
            row.timestamp = i == 3 ? std::optional<int64_t>(1234567) : std::nullopt;
            actor.append(std::move(row));
        }
        actor.endRecord("caller", "token");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (replies == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(replies, 1);
        EXPECT_EQ(actor.counters().written, 7u);
    }
    ASSERT_TRUE(store->endRecord(record, 3700000000000LL, 20000, 60, 1));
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

    ASSERT_TRUE(store->rename(record, "it's \"quoted\""));
    const Result rows = store->session().execute(Statement(StatementId::RecSelectRecordTimes, {record}, keyspace));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(valueOr<int32_t>(rows.at(0, "max_bucket")), 1);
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

    store->deleteRecord(record);
    for (int32_t bucket = 0; bucket <= 1; ++bucket)
        EXPECT_TRUE(store->session().execute(Statement(StatementId::RecSelectEventsFull, {record, bucket}, keyspace)).rows.empty());
    EXPECT_TRUE(store->session().execute(Statement(StatementId::RecSelectRecordTimes, {record}, keyspace)).rows.empty());
}

} // namespace record_checks
