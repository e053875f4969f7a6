// Checks of the topic store's database operations shared by its tests on the embedded session
// and on a live Cassandra server: return codes, records in order, range, purge, delete, the
// keyspace found again by a new session.
#pragma once

#include "topic_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace topic_checks {

using namespace ombtopic;
using namespace ombstorage;

// Copies the four bytes in the order the machine keeps them, so 10 is 0a 00 00 00 on a
// little-endian host. Values written and values expected are both built here, so the comparisons
// hold for either byte order.
inline Blob bytesOf(int32_t v)
{
    Blob b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// openSession is called twice and both sessions must reach the same storage, which must hold no
// topic "speed" or "beat" yet: the first addTopic of each expects 0. A failed ASSERT returns from
// this function only; the calling test goes on unless it checks for it.
inline void checkTopicsRecordsAndReturnCodes(const std::function<std::unique_ptr<Session>()> &openSession)
{
    TopicDatabase db(openSession());
    std::string error;
    ASSERT_TRUE(db.open("Store", error)) << error;
    EXPECT_EQ(db.keyspace(), "Store_topic");
    // addTopic gives 0 for a new name, 1 for a name already there with the same type, and 2 for a
    // known name with another type. alterTopic then puts "speed" back to type 1, which the values
    // and the type check below rely on.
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
    // "gone" was never added, so this value must be turned down without keeping the four before it
    // from being stored.
    values.push_back({"gone", 1, bytesOf(1), makeTimeUuid()});
    std::vector<TopicDatabase::Written> written;
    for (const auto &outcome : db.writeValues(values))
        written.push_back(outcome.written);
    using W = TopicDatabase::Written;
    // Outcomes come one for each value, in the order given. The inner parentheses keep the macro
    // from splitting the braced list at its commas.
    EXPECT_EQ(written, (std::vector<W>{W::Stored, W::Stored, W::Stored, W::Stored, W::TopicGone}));

    int type = 0;
    std::vector<StoredRecord> records;
    ASSERT_EQ(db.records("speed", type, records), TopicDatabase::Read::Ok);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(records.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].value, bytesOf(i * 10));
        // Compared index by index with the ids made before the write, so this checks the order as
        // well as the time. Records made within the same millisecond are still told apart by their
        // values 0, 10 and 20.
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
    // Indexes 0 and 2 are the first and last "speed" values; 3 and 4 belong to other topics.
    EXPECT_EQ(first, uuidMilliseconds(values[0].time));
    EXPECT_EQ(last, uuidMilliseconds(values[2].time));

    EXPECT_EQ(db.purgeTopic("speed"), 0);
    EXPECT_EQ(db.purgeTopic("missing"), 1);
    // A purge keeps the topic itself: the range is still Ok, with a count of 0, and both topics
    // stay listed.
    ASSERT_EQ(db.range("speed", count, first, last), TopicDatabase::Read::Ok);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(db.topics()->size(), 2u);
    EXPECT_EQ(db.removeTopic("beat"), 0);
    EXPECT_EQ(db.removeTopic("beat"), 1);
    EXPECT_EQ(db.topics()->size(), 1u);

    // The keyspace is found again, not made again.
    TopicDatabase again(openSession());
    // The name differs from "Store" only in case and must still reach the same keyspace, where
    // "speed" is the one topic left. A keyspace made anew would list none.
    ASSERT_TRUE(again.open("store", error));
    EXPECT_EQ(again.topics()->size(), 1u);
}

// Every value type written, read back byte for byte (DATA between integers), its records
// purged and its topic removed with its value rows.
inline void checkEveryValueType(const std::function<std::unique_ptr<Session>()> &openSession)
{
    TopicDatabase db(openSession());
    std::string error;
    ASSERT_TRUE(db.open("Kinds", error)) << error;
    auto bytes = [](const void *p, size_t n) {
        const auto *b = static_cast<const uint8_t *>(p);
        return Blob(b, b + n);
    };
    const double pi = 3.25;
    // Longer than 65535 bytes, the most a 16-bit length can count.
    const Blob big(70000, 0xa5);
    const struct
    {
        const char *topic;
        int type;
        // Text is held with its closing zero byte: "café" is 5 bytes in UTF-8 and is given as 6,
        // and the empty text is 1 byte. An empty Blob is a value too and must come back as a
        // record.
        std::vector<Blob> values;   // as the library holds them
    } cases[] = {
        {"t_int", 1, {bytesOf(-7), bytesOf(2147483647)}},
        {"t_dbl", 2, {bytes(&pi, 8)}},
        {"t_str", 3, {bytes("caf\xc3\xa9", 6), bytes("", 1)}},
        {"t_bool", 4, {Blob{1}, Blob{0}}},
        {"t_imp", 5, {Blob{}, Blob{}}},
        {"t_dat", 6, {Blob{0, 1, 0xff, 0}, big, Blob{}}},
    };
    for (const auto &c : cases)
        ASSERT_EQ(db.addTopic(c.topic, c.type), 0) << c.topic;
    // Interleaved: a DATA value between integers, and each type beside the others.
    std::vector<TopicDatabase::Value> values;
    // Round 0 takes a value from all six topics, round 1 from all but t_dbl, round 2 from t_dat
    // alone: 12 values. The bound must be at least the length of the longest list, or the size
    // check below fails.
    for (size_t round = 0; round < 3; ++round)
        for (const auto &c : cases)
            if (round < c.values.size())
                values.push_back({c.topic, c.type, c.values[round], makeTimeUuid()});
    for (const auto &outcome : db.writeValues(values))
        EXPECT_EQ(outcome.written, TopicDatabase::Written::Stored) << outcome.error;

    // Ids are kept now because the value rows are looked up by id after a removal, when the topic
    // list no longer gives them.
    std::map<std::string, Uuid> ids;
    const auto stored = db.topics();
    ASSERT_TRUE(stored);
    for (const auto &t : *stored)
        ids[t.name] = t.id;
    for (const auto &c : cases) {
        int type = 0;
        std::vector<StoredRecord> records;
        ASSERT_EQ(db.records(c.topic, type, records), TopicDatabase::Read::Ok) << c.topic;
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(records.size(), c.values.size()) << c.topic;
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i].value, c.values[i]) << c.topic << " " << i;
        size_t count = 0;
        int64_t first = 0, last = 0;
        ASSERT_EQ(db.range(c.topic, count, first, last), TopicDatabase::Read::Ok);
        EXPECT_EQ(count, c.values.size()) << c.topic;
    }

    // A purge of the DATA topic empties it; removing it takes its value rows too.
    EXPECT_EQ(db.purgeTopic("t_dat"), 0);
    // Asks for the value rows directly, since rows left behind without their record might not show
    // in a read through the topic.
    EXPECT_TRUE(db.session().execute({StatementId::TopicSelectData, {ids["t_dat"]}}).rows.empty());
    // Puts a row back after the purge, so that the removal has something to delete and the empty
    // results below prove it.
    ASSERT_EQ(db.writeValues({{"t_dat", 6, Blob{9}, makeTimeUuid()}}).front().written, TopicDatabase::Written::Stored);
    EXPECT_EQ(db.removeTopic("t_dat"), 0);
    EXPECT_TRUE(db.session().execute({StatementId::TopicSelectData, {ids["t_dat"]}}).rows.empty());
    EXPECT_TRUE(db.session().execute({StatementId::TopicSelectRecords, {ids["t_dat"]}}).rows.empty());
    EXPECT_EQ(db.removeTopic("t_str"), 0);
    EXPECT_TRUE(db.session().execute({StatementId::TopicSelectString, {ids["t_str"]}}).rows.empty());
    int type = 0;
    std::vector<StoredRecord> records;
    // The removals must leave the rows of other topics alone: t_int still has its two records.
    ASSERT_EQ(db.records("t_int", type, records), TopicDatabase::Read::Ok);
    EXPECT_EQ(records.size(), 2u);
}

// Many records: a purge and a removal leave none of them (their deletions go out in parts).
inline void checkManyRecordsPurgedAndRemoved(const std::function<std::unique_ptr<Session>()> &openSession)
{
    TopicDatabase db(openSession());
    std::string error;
    ASSERT_TRUE(db.open("Many", error)) << error;
    for (const char *topic : {"m_purged", "m_removed"}) {
        // The result is ignored, as a topic that is not there gives 1 and that is fine here.
        db.removeTopic(topic);   // from an earlier run on the same server
        ASSERT_EQ(db.addTopic(topic, 1), 0);
        // Six parts of 500 make 3000 records for each topic, with values from 0 to 2999.
        for (int part = 0; part < 6; ++part) {
            std::vector<TopicDatabase::Value> values;
            for (int i = 0; i < 500; ++i)
                values.push_back({topic, 1, bytesOf(part * 500 + i), makeTimeUuid()});
            for (const auto &outcome : db.writeValues(values))
                ASSERT_EQ(outcome.written, TopicDatabase::Written::Stored) << outcome.error;
        }
    }
    size_t count = 0;
    int64_t first = 0, last = 0;
    ASSERT_EQ(db.range("m_purged", count, first, last), TopicDatabase::Read::Ok);
    // Stops here if the records are not all there, as an empty result after the purge would then
    // prove little.
    ASSERT_EQ(count, 3000u);
    std::map<std::string, Uuid> ids;
    const auto stored = db.topics();
    ASSERT_TRUE(stored);
    for (const auto &t : *stored)
        ids[t.name] = t.id;
    EXPECT_EQ(db.purgeTopic("m_purged"), 0);
    ASSERT_EQ(db.range("m_purged", count, first, last), TopicDatabase::Read::Ok);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(db.session().execute({StatementId::TopicSelectInt, {ids["m_purged"]}}).rows.empty());
    EXPECT_EQ(db.removeTopic("m_removed"), 0);
    // The record rows and the value rows are separate queries, so both are checked, by the id
    // saved before the removal.
    EXPECT_TRUE(db.session().execute({StatementId::TopicSelectRecords, {ids["m_removed"]}}).rows.empty());
    EXPECT_TRUE(db.session().execute({StatementId::TopicSelectInt, {ids["m_removed"]}}).rows.empty());
}

} // namespace topic_checks
