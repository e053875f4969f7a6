// Checks of the topic store's database operations shared by its tests on the embedded session
// and on a live Cassandra server: return codes, records in order, range, purge, delete, the
// keyspace found again by a new session.
#pragma once

#include "topic_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace topic_checks {

using namespace ombtopic;
using namespace ombstorage;

inline Blob bytesOf(int32_t v)
{
    Blob b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

inline void checkTopicsRecordsAndReturnCodes(const std::function<std::unique_ptr<Session>()> &openSession)
{
    TopicDatabase db(openSession());
    std::string error;
    ASSERT_TRUE(db.open("Store", error)) << error;
    EXPECT_EQ(db.keyspace(), "Store_topic");
    EXPECT_EQ(db.addTopic("speed", 1), 0);
    EXPECT_EQ(db.addTopic("speed", 1), 1);
    EXPECT_EQ(db.addTopic("speed", 2), 2);
    EXPECT_EQ(db.alterTopic("speed", 1), 0);
    EXPECT_EQ(db.alterTopic("missing", 1), -1);
    EXPECT_EQ(db.addTopic("beat", 5), 0);

    std::vector<TopicDatabase::Value> values;
    for (int i = 0; i < 3; ++i)
        values.push_back({"speed", 1, bytesOf(i * 10), makeTimeUuid()});
    values.push_back({"beat", 5, {}, makeTimeUuid()});
    values.push_back({"gone", 1, bytesOf(1), makeTimeUuid()});
    std::vector<bool> written;
    db.writeValues(values, written);
    EXPECT_EQ(written, (std::vector<bool>{true, true, true, true, false}));

    int type = 0;
    std::vector<StoredRecord> records;
    ASSERT_EQ(db.records("speed", type, records), TopicDatabase::Read::Ok);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(records.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].value, bytesOf(i * 10));
        EXPECT_EQ(records[i].milliseconds, uuidMilliseconds(values[i].time));
    }
    records.clear();
    ASSERT_EQ(db.records("beat", type, records), TopicDatabase::Read::Ok);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].value.empty());
    EXPECT_EQ(db.records("missing", type, records), TopicDatabase::Read::NotStored);

    size_t count = 0;
    int64_t first = 0, last = 0;
    ASSERT_EQ(db.range("speed", count, first, last), TopicDatabase::Read::Ok);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(first, uuidMilliseconds(values[0].time));
    EXPECT_EQ(last, uuidMilliseconds(values[2].time));

    EXPECT_EQ(db.purgeTopic("speed"), 0);
    EXPECT_EQ(db.purgeTopic("missing"), 1);
    ASSERT_EQ(db.range("speed", count, first, last), TopicDatabase::Read::Ok);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(db.topics()->size(), 2u);
    EXPECT_EQ(db.removeTopic("beat"), 0);
    EXPECT_EQ(db.removeTopic("beat"), 1);
    EXPECT_EQ(db.topics()->size(), 1u);

    // The keyspace is found again, not made again.
    TopicDatabase again(openSession());
    ASSERT_TRUE(again.open("store", error));
    EXPECT_EQ(again.topics()->size(), 1u);
}

} // namespace topic_checks
