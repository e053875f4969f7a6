// The topic store's blobs (read back with CZMQ's decoder), its database operations on the embedded
// store, and the database actor's flushes when the store fails.
#include "topic_store.h"
#include "topic_database_checks.h"

#include <czmq.h>
#include <gtest/gtest.h>
#include <ruvidevi.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace ombtopic;
using namespace ombstorage;

namespace {

// Checks the topic store from its byte format up to its background writer. The blob tests decode
// what the store encodes with CZMQ, so the frame layout is compared with an independent decoder.
// The database tests run shared checks on an SQLite session in a folder of their own. The actor
// tests put a session that fails on demand between the database and SQLite, post values, poll
// until the actor's thread has written them, then compare rows, outputs, counters and log lines.
std::vector<std::string> framesOf(const Blob &blob)
{
    std::vector<std::string> frames;
    zframe_t *frame = zframe_new(blob.data(), blob.size());
    zmsg_t *msg = zmsg_decode(frame);
    zframe_destroy(&frame);
    if (!msg)
        return {"<undecodable>"};
    for (zframe_t *f = zmsg_first(msg); f; f = zmsg_next(msg))
        frames.emplace_back(reinterpret_cast<const char *>(zframe_data(f)), zframe_size(f));
    zmsg_destroy(&msg);
    return frames;
}

// A folder for one test, named after the process and the running test, so that tests running side
// by side do not share a store. It must be declared before the sessions and logs that use it:
// locals are destroyed in reverse order, so the files are closed before the folder is removed.
struct Folder
{
    std::filesystem::path path = std::filesystem::temp_directory_path()
                                 / ("ombtopic-" + std::to_string(::getpid()) + "-"
                                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process number may have left, so that the store
    // starts empty.
    Folder() { std::filesystem::remove_all(path); }
    ~Folder() { std::filesystem::remove_all(path); }
};

// A session that is out of reach while told to, refuses the statements that bind the integer
// `refused`, and otherwise passes statements on (counting the batches written).
class FailingSession : public Session
{
public:
    explicit FailingSession(std::unique_ptr<Session> inner) : m_inner(std::move(inner)) {}
    std::atomic<bool> failing{false};
    // INT32_MIN stands for refusing nothing, as long as no test stores that value.
    std::atomic<int32_t> refused{INT32_MIN};
    std::atomic<int> batches{0}, batchesWritten{0};
    Result execute(const Statement &s) override
    {
        check(s);
        return m_inner->execute(s);
    }
    void executeBatch(const std::vector<Statement> &statements) override
    {
        ++batches;
        // Every statement is checked before any is passed on, so a refused batch leaves nothing
        // written. `batches` counts attempts, `batchesWritten` only those the inner session took.
        for (const Statement &s : statements)
            check(s);
        m_inner->executeBatch(statements);
        ++batchesWritten;
    }
    std::vector<std::string> keyspaces() override { return m_inner->keyspaces(); }
    std::vector<std::string> tables(const std::string &k) override { return m_inner->tables(k); }

private:
    void check(const Statement &s) const
    {
        // An outage hits reads as well as writes, and the actor keeps the values for later. The
        // refusal below carries no outage cause, so the value is dropped instead.
        if (failing)
            throw StorageError("store unreachable", Cause::Outage);
        // Only 32-bit integers are compared. Topic types are bound as 8-bit integers, so a refused
        // number never matches a type by accident.
        for (const ombstorage::Value &v : s.values)
            if (std::holds_alternative<int32_t>(v) && std::get<int32_t>(v) == refused)
                throw StorageError("value " + std::to_string(refused.load()) + " refused");
    }
    std::unique_ptr<Session> m_inner;
};

using topic_checks::bytesOf;

// The lines of the library's log written into a file of `folder` while it lives.
struct LogLines
{
    // `path` is set first, because the body passes its characters to the log. The folder is
    // created here since Folder itself only removes it.
    std::string path;
    explicit LogLines(const Folder &folder) : path((folder.path / "log.txt").string())
    {
        std::filesystem::create_directories(folder.path);
        omb_log_set_file(true, path.c_str());
    }
    ~LogLines() { omb_log_set_file(false, nullptr); }
    // How many lines end with `text`.
    size_t count(const std::string &text) const
    {
        std::ifstream in(path);
        size_t n = 0;
        // Only the end of a line is compared, so whatever the log puts before the given text does
        // not matter.
        for (std::string line; std::getline(in, line);)
            n += line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
        return n;
    }
};

} // namespace

TEST(TopicBlobs, DecodeWithTheMessageCodec)
{
    // 300 bytes do not fit the one-byte length, so this name takes the long form while "speed"
    // takes the short one.
    const std::string longName(300, 'n');
    const auto frames = framesOf(topicListBlob({{"speed", 2}, {longName, 6}}));
    // Two frames per topic, the name and then the type: frames[3] is the type of the second topic.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], "speed");
    EXPECT_EQ(frames[2], longName);
    int32_t type = 0;
    std::memcpy(&type, frames[3].data(), 4);
    EXPECT_EQ(type, 6);
    EXPECT_TRUE(topicListBlob({}).empty());

    // 70000 is above 65535, so three of the four length bytes carry a part of it.
    const Blob big(70000, 7);
    const auto records = framesOf(recordsBlob(6, {{1000, Blob{1, 2}}, {2000, big}}));
    // Three frames per record (time, type tag, value): records[3] is the second record's time and
    // records[5] its value.
    ASSERT_EQ(records.size(), 6u);
    int64_t ms = 0;
    std::memcpy(&ms, records[3].data(), 8);
    EXPECT_EQ(ms, 2000);
    // The tag travels with its closing NUL: 10 characters and the NUL make 11 bytes.
    EXPECT_EQ(records[1], std::string("OMB_DATA_T", 11));
    EXPECT_EQ(records[5].size(), big.size());
    // An impulsion carries no value but still has its third frame, which is empty.
    const auto impulsions = framesOf(recordsBlob(5, {{1, {}}}));
    ASSERT_EQ(impulsions.size(), 3u);
    EXPECT_EQ(impulsions[1], std::string("OMB_IMPULSION_T", 16));
    EXPECT_TRUE(impulsions[2].empty());
}

TEST(TopicTypes, Texts)
{
    // Only all-capital and all-lowercase spellings are known, so "Integer" gives 0 just as
    // "unknown" does.
    const std::pair<const char *, int> cases[] = {{"INTEGER", 1}, {"double", 2}, {"STRING", 3}, {"bool", 4}, {"IMPULSION", 5},
                                                  {"data", 6}, {"unknown", 0}, {"Integer", 0}, {"", 0}, {"float", 0}};
    for (const auto &[text, type] : cases)
        EXPECT_EQ(typeFromText(text), type) << text;
}

TEST(TopicDatabaseTest, TopicsRecordsAndTheirReturnCodes)
{
    Folder folder;
    // The checks get a function that opens a session rather than a session. Each one it opens
    // works on the same folder and so finds what an earlier one stored.
    topic_checks::checkTopicsRecordsAndReturnCodes([&] { return openSqliteSession(folder.path.string()); });
}

TEST(TopicDatabaseTest, EveryValueTypeWrittenReadAndDeleted)
{
    Folder folder;
    topic_checks::checkEveryValueType([&] { return openSqliteSession(folder.path.string()); });
}

TEST(TopicDatabaseTest, ManyRecordsPurgedAndRemoved)
{
    Folder folder;
    topic_checks::checkManyRecordsPurgedAndRemoved([&] { return openSqliteSession(folder.path.string()); });
}

TEST(TopicDatabaseTest, AgentNamesThatMakeNoKeyspaceNameAreRefused)
{
    Folder folder;
    for (const char *name : {"my topics", "a-b", "x\";DROP", "../up", "ééé"}) {
        TopicDatabase db(openSqliteSession(folder.path.string()));
        std::string error;
        EXPECT_FALSE(db.open(name, error)) << name;
        EXPECT_NE(error.find("is not valid"), std::string::npos) << error;
    }
    // The name is checked before the first statement is sent, so a refused name leaves no keyspace
    // behind.
    EXPECT_TRUE(openSqliteSession(folder.path.string())->keyspaces().empty());
}

TEST(DatabaseActorTest, ValuesWaitWhileTheStoreFailsAndTheOldestBeyondTheBoundAreCounted)
{
    Folder folder;
    auto failing = std::make_unique<FailingSession>(openSqliteSession(folder.path.string()));
    // The database takes ownership of the session. This plain pointer steers it and is valid only
    // while `db` lives.
    FailingSession *session = failing.get();
    TopicDatabase db(std::move(failing));
    std::string error;
    ASSERT_TRUE(db.open("Store", error));
    ASSERT_EQ(db.addTopic("n", 1), 0);

    const LogLines log(folder);
    // The hooks run on the actor's thread, hence the mutex and the atomic counter.
    std::mutex mutex;
    std::vector<int32_t> outputs;
    std::atomic<int> queries{0};
    DatabaseActor::Hooks hooks{nullptr,
                               [&](const TopicDatabase::Value &v) {
                                   int32_t x = 0;
                                   std::memcpy(&x, v.bytes.data(), 4);
                                   std::lock_guard lock(mutex);
                                   outputs.push_back(x);
                               },
                               [&](const Instruction &) { ++queries; }};
    {
        // At most 5 values may wait for the store, and a flush is due every 20 ms.
        DatabaseActor actor(db, hooks, 5, 20);
        // Set before the first post, so that no value can be written before the outage begins.
        session->failing = true;
        for (int i = 0; i < 8; ++i)
            actor.post({"recordReceived", "n", 1, bytesOf(i)});
        actor.post({"getTopicRange", "n"});
        for (int w = 0; w < 200 && actor.failedFlushes() == 0; ++w)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GE(actor.failedFlushes(), 1u);
        EXPECT_EQ(actor.lost(), 3u);   // 8 waiting, 5 kept
        session->failing = false;
        for (int w = 0; w < 200; ++w) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            int type = 0;
            std::vector<StoredRecord> r;
            if (db.records("n", type, r) == TopicDatabase::Read::Ok && r.size() == 5)
                break;
        }
    }
    int type = 0;
    std::vector<StoredRecord> records;
    ASSERT_EQ(db.records("n", type, records), TopicDatabase::Read::Ok);
    // Values 0, 1 and 2 were the oldest and made room, so record i holds i + 3, from 3 to 7.
    ASSERT_EQ(records.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(records[i].value, bytesOf(static_cast<int32_t>(i + 3)));
    std::lock_guard lock(mutex);
    EXPECT_EQ(outputs, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));   // once each, in order
    EXPECT_EQ(queries, 1);
    // Said once, not at every failing flush.
    EXPECT_EQ(log.count(";ERROR;flush_fifo;store unreachable, data may have been lost"), 1u);
}

TEST(DatabaseActorTest, AValueTheStoreRefusesIsDroppedAndTheOthersAreStored)
{
    Folder folder;
    auto refusing = std::make_unique<FailingSession>(openSqliteSession(folder.path.string()));
    FailingSession *session = refusing.get();
    TopicDatabase db(std::move(refusing));
    std::string error;
    ASSERT_TRUE(db.open("Store", error));
    ASSERT_EQ(db.addTopic("n", 1), 0);
    ASSERT_EQ(db.addTopic("d", 6), 0);
    // Set after the topics are added, so the refusal concerns only the values posted below.
    session->refused = 13;
    auto storedValues = [&] {
        int type = 0;
        std::vector<StoredRecord> r;
        db.records("n", type, r);
        std::vector<int32_t> out;
        for (const auto &record : r) {
            int32_t x = 0;
            std::memcpy(&x, record.value.data(), 4);
            out.push_back(x);
        }
        return out;
    };
    const LogLines log(folder);
    std::atomic<int> outputs{0};
    {
        DatabaseActor actor(db, {nullptr, [&](const TopicDatabase::Value &) { ++outputs; }, nullptr}, 1000, 20);
        // One flush: the refused value among others, a DATA value too.
        for (int32_t v : {11, 12, 13, 14})
            actor.post({"recordReceived", "n", 1, bytesOf(v)});
        actor.post({"recordReceived", "d", 6, Blob{1, 2}});
        // 11, 12 and 14 are awaited. Each is written on its own once the store has refused their
        // common batch because of 13.
        for (int w = 0; w < 300 && storedValues().size() < 3; ++w)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // And later flushes are not held up by it.
        actor.post({"recordReceived", "n", 1, bytesOf(15)});
        // Flushes run one after another on a single thread. Once 15 is stored, the flush that
        // dropped 13 has ended and the counters below are settled.
        for (int w = 0; w < 300 && storedValues().size() < 4; ++w)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(actor.dropped(), 1u);
        // A refusal is not an outage: nothing is kept for a retry, so neither `lost` nor
        // `failedFlushes` moves.
        EXPECT_EQ(actor.lost(), 0u);
        EXPECT_EQ(actor.failedFlushes(), 0u);
    }
    EXPECT_EQ(storedValues(), (std::vector<int32_t>{11, 12, 14, 15}));
    int type = 0;
    std::vector<StoredRecord> data;
    ASSERT_EQ(db.records("d", type, data), TopicDatabase::Read::Ok);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].value, (Blob{1, 2}));
    EXPECT_EQ(outputs, 6);   // every value goes on to its output
    EXPECT_EQ(log.count(";ERROR;flush_fifo;value 13 refused, data may have been lost"), 1u);
}

// A value goes on to its output as soon as its flush has found its topic, before the store takes
// the batch: a slow store does not hold up what passes through.
TEST(DatabaseActorTest, TheOutputsOfAFlushAreWrittenBeforeItsBatch)
{
    Folder folder;
    auto counting = std::make_unique<FailingSession>(openSqliteSession(folder.path.string()));
    FailingSession *session = counting.get();
    TopicDatabase db(std::move(counting));
    std::string error;
    ASSERT_TRUE(db.open("Store", error));
    ASSERT_EQ(db.addTopic("n", 1), 0);
    std::mutex mutex;
    std::vector<int> writtenBefore;   // batches written when each output was written
    {
        DatabaseActor actor(db, {nullptr,
                                 [&](const TopicDatabase::Value &) {
                                     std::lock_guard lock(mutex);
                                     // Adding the topic went through `execute`, so the count of
                                     // batches is still 0 when the actor starts.
                                     writtenBefore.push_back(session->batchesWritten);
                                 },
                                 nullptr},
                            1000, 20);
        actor.post({"recordReceived", "n", 1, bytesOf(1)});
        actor.post({"recordReceived", "n", 1, bytesOf(2)});
        for (int w = 0; w < 300 && session->batchesWritten == 0; ++w)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Both values are posted within one period and share a single batch.
    EXPECT_EQ(session->batchesWritten, 1);
    std::lock_guard lock(mutex);
    EXPECT_EQ(writtenBefore, (std::vector<int>{0, 0}));
}
