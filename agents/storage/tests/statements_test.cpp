// The statement catalogue's texts with their names put in, the identifier rule, and time-based UUIDs.
#include "storage.h"

#include <gtest/gtest.h>

#include <set>

using namespace ombstorage;

TEST(StatementTexts, NamesArePutIntoTheTextsAsTheAgentsSendThem)
{
    // Texts are compared character by character, spaces included, so "USE Clock_topic; " and "USE
    // rec ;" are both meant literally.
    struct Case { Statement statement; const char *text; };
    // The section is appended to event_ to give event_keyspace2, and 3600 becomes
    // default_time_to_live.
    Statement section{StatementId::RecCreateSectionTable, {}, "rec", "keyspace2", 1, 3600};
    Statement sectionInsert{StatementId::RecInsertSectionEvent, {}, "rec", "keyspace2"};
    // The 3 shows up as the replication factor.
    Statement keyspace{StatementId::RecCreateKeyspace, {}, "rec", "", 3, 0};
    const Case cases[] = {
        {{StatementId::TopicCreateKeyspace, {}, "Clock_topic"},
         "CREATE KEYSPACE Clock_topic WITH replication = {'class': 'SimpleStrategy', 'replication_factor': '1'} AND durable_writes = true ;"},
        {{StatementId::TopicCreateTopicIndex, {}, "Clock_topic"}, "CREATE INDEX ON Clock_topic.topic (topic_name);"},
        {{StatementId::TopicUse, {}, "Clock_topic"}, "USE Clock_topic; "},
        {{StatementId::TopicSelectRecords}, "SELECT * FROM record WHERE id_topic = ? ; "},
        {keyspace, "CREATE KEYSPACE rec WITH replication = {'class': 'SimpleStrategy', 'replication_factor': '3'} AND durable_writes = true ;"},
        {section, "CREATE TABLE IF NOT EXISTS rec.event_keyspace2 (record_id timeuuid,bucket_id int,id timeuuid,time_us bigint,agent text,source text,type tinyint,omb_timestamp bigint,value blob,PRIMARY KEY ((record_id, bucket_id), id)) WITH CLUSTERING ORDER BY (id ASC) AND default_time_to_live = 3600;"},
        {sectionInsert, "INSERT INTO rec.event_keyspace2 (id,bucket_id,time_us,agent,source,type,record_id,value,omb_timestamp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"},
        {{StatementId::RecUse, {}, "rec"}, "USE rec ;"},
        {{StatementId::RecDeleteEventBucket}, "DELETE FROM event WHERE record_id = ? and bucket_id = ?;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cqlText(c.statement), c.text);
}

// Statements on the record and blob lists ask for LocalQuorum, while the event and topic inserts
// checked here keep the default.
TEST(StatementTexts, ConsistencyOfTheRecordersStatements)
{
    EXPECT_EQ(statementInfo(StatementId::RecInsertEvent).consistency, Consistency::Default);
    EXPECT_EQ(statementInfo(StatementId::RecInsertRecord).consistency, Consistency::LocalQuorum);
    EXPECT_EQ(statementInfo(StatementId::RecListAllBlobs).consistency, Consistency::LocalQuorum);
    EXPECT_EQ(statementInfo(StatementId::TopicInsertRecord).consistency, Consistency::Default);
}

TEST(StatementTexts, NamesThatAreNoIdentifiersAreRefused)
{
    // One character longer than the 48 that are still accepted below.
    const std::string tooLong(49, 'a');
    // Covers an empty name, separators, quotes, a letter outside ASCII and a name that is too
    // long.
    for (const std::string bad : {"", "a b", "ks;DROP", "k\"s", "k.s", "é", "a-b", tooLong.c_str()}) {
        EXPECT_FALSE(isValidIdentifier(bad)) << bad;
        // Both places where a name enters a text are tried: the keyspace here and the section on
        // the next line.
        EXPECT_THROW(cqlText({StatementId::RecUse, {}, bad}), StorageError) << bad;
        EXPECT_THROW(cqlText({StatementId::RecInsertSectionEvent, {}, "rec", bad}), StorageError) << bad;
    }
    for (const std::string &good : {std::string("a"), std::string("Recorder_topic"), std::string("keyspace2"), std::string("_x"), std::string(48, 'z')})
        EXPECT_TRUE(isValidIdentifier(good)) << good;
}

TEST(TimeUuids, AreVersionOneUniqueAndIncreasing)
{
    std::set<std::string> seen;
    Uuid previous = makeTimeUuid();
    for (int i = 0; i < 10000; ++i) {
        const Uuid u = makeTimeUuid();
        // The upper half of byte 6 is the version, and the two top bits of byte 8 are the variant,
        // which must be binary 10.
        EXPECT_EQ(u.bytes[6] >> 4, 1);
        EXPECT_EQ(u.bytes[8] & 0xc0, 0x80);
        // Must hold even when many ids are made within one tick of the clock.
        EXPECT_GT(uuidTimestamp(u), uuidTimestamp(previous));
        // insert reports false in second if the text was seen before.
        EXPECT_TRUE(seen.insert(u.text()).second);
        previous = u;
    }
}

TEST(TimeUuids, TimestampsAndTexts)
{
    // 2015-10-21 07:28:00.123 UTC
    const int64_t ms = 1445412480123;
    const Uuid u = minTimeUuid(ms);
    EXPECT_EQ(uuidMilliseconds(u), ms);
    // minTimeUuid starts from whole milliseconds, so the microseconds are exactly a thousand times
    // as many.
    EXPECT_EQ(uuidMicroseconds(u), ms * 1000);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    // One second of tolerance covers the time between the two clock readings.
    EXPECT_NEAR(static_cast<double>(uuidMilliseconds(makeTimeUuid())), static_cast<double>(now), 1000.0);

    const auto parsed = Uuid::parse("a0b1c2d3-e4f5-1a7b-8c9d-0e1f2a3b4c5d");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->text(), "a0b1c2d3-e4f5-1a7b-8c9d-0e1f2a3b4c5d");
    // Capital digits are read too, but the text is written in small letters.
    EXPECT_EQ(Uuid::parse("A0B1C2D3-E4F5-1A7B-8C9D-0E1F2A3B4C5D")->text(), parsed->text());
    // In turn: empty, without hyphens, one digit short, a character that is no hex digit, and an
    // underscore in place of the last hyphen.
    for (const char *bad : {"", "a0b1c2d3e4f51a7b8c9d0e1f2a3b4c5d", "a0b1c2d3-e4f5-1a7b-8c9d-0e1f2a3b4c5", "g0b1c2d3-e4f5-1a7b-8c9d-0e1f2a3b4c5d",
                            "a0b1c2d3-e4f5-1a7b-8c9d_0e1f2a3b4c5d"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    // A default Uuid is all zeros, which is what counts as null.
    EXPECT_TRUE(Uuid{}.isNull());
    EXPECT_FALSE(parsed->isNull());
}
