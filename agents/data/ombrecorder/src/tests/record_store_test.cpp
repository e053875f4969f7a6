// The record store on the embedded session: the keyspace and its tables, the database actor's
// flushes, replies and shutdown, and what happens to rows when the store fails.
#include "filters.h"
#include "record_store.h"
#include "record_store_checks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace ombrecorder;
using namespace ombstorage;
using namespace std::chrono_literals;

namespace {

struct TempFolder
{
    std::string path;
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "recstore-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// A session that passes statements on to a real one, notes the batches and the windows of
// statements executed each on their own, and fails on demand: out of reach (every statement, or
// the next few), or refusing the rows whose agent is "bad".
class ProbeSession : public Session
{
public:
    explicit ProbeSession(Session &inner) : m_inner(inner) {}
    Result execute(const Statement &s) override
    {
        check(s);
        return m_inner.execute(s);
    }
    void executeBatch(const std::vector<Statement> &statements) override
    {
        {
            std::lock_guard lock(mutex);
            batches.push_back(statements.size());
        }
        for (const Statement &s : statements)
            check(s);
        m_inner.executeBatch(statements);
    }
    std::vector<std::optional<StorageError>> executeEach(const std::vector<Statement> &statements, size_t inFlight) override
    {
        {
            std::lock_guard lock(mutex);
            windows.push_back(statements.size());
        }
        std::vector<std::optional<StorageError>> outcomes(statements.size());
        std::vector<Statement> passed;
        std::vector<size_t> where;
        for (size_t i = 0; i < statements.size(); ++i) {
            try {
                check(statements[i]);
                passed.push_back(statements[i]);
                where.push_back(i);
            } catch (const StorageError &e) {
                outcomes[i] = e;
            }
        }
        const auto inner = m_inner.executeEach(passed, inFlight);
        for (size_t j = 0; j < inner.size(); ++j)
            outcomes[where[j]] = inner[j];
        return outcomes;
    }
    void prepare(const Statement &s) override { m_inner.prepare(s); }
    std::vector<std::string> keyspaces() override { return m_inner.keyspaces(); }
    std::vector<std::string> tables(const std::string &k) override { return m_inner.tables(k); }

    std::atomic<bool> down{false};
    std::atomic<int> refuseNext{0};   // statements not reaching the store before it is back
    std::mutex mutex;
    std::vector<size_t> batches, windows;

private:
    void check(const Statement &s)
    {
        if (down || refuseNext.fetch_sub(1) > 0)
            throw StorageError("connection refused", Cause::Outage);
        if (s.values.size() > 3 && std::holds_alternative<std::string>(s.values[3]) && std::get<std::string>(s.values[3]) == "bad")
            throw StorageError("refused row");
    }
    Session &m_inner;
};

EventRow row(const Uuid &record, int n, const std::string &agent = "a", const std::string &section = kMainSection)
{
    EventRow r;
    r.section = section;
    r.id = makeTimeUuid();
    r.bucket = 0;
    r.timeUs = n;
    r.agent = agent;
    r.source = "out";
    r.type = 1;
    r.record = record;
    r.value = Blob{static_cast<uint8_t>(n), 0, 0, 0};
    return r;
}

std::vector<int64_t> storedTimes(Session &session, const Uuid &record, const std::string &keyspace)
{
    const Result r = session.execute(Statement(StatementId::RecSelectEventsFull, {record, int32_t(0)}, keyspace));
    std::vector<int64_t> times;
    for (size_t i = 0; i < r.rows.size(); ++i)
        times.push_back(valueOr<int64_t>(r.at(i, "time_us")));
    return times;
}

template <typename F> bool waitFor(F condition, std::chrono::milliseconds timeout = 10s)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

struct StoreTest : testing::Test
{
    TempFolder folder;
    std::unique_ptr<Session> inner = openSqliteSession(folder.path);
    ProbeSession *probe = nullptr;

    std::unique_ptr<RecordStore> makeStore(const std::string &keyspace = "rec")
    {
        auto session = std::make_unique<ProbeSession>(*inner);
        probe = session.get();
        return std::make_unique<RecordStore>(std::move(session), keyspace, 1, 0);
    }
};

} // namespace

TEST_F(StoreTest, KeyspaceTablesAndSectionTablesAreMadeOnceAndNamesAreChecked)
{
    auto store = makeStore();
    ASSERT_TRUE(store->prepare({"main", "extra", "second"}));
    auto tables = inner->tables("rec");
    for (const char *t : {"record", "event", "blob", "event_extra", "event_second"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), t), tables.end()) << t;
    // A second start on the same keyspace makes nothing and uses it; a new section gets its table.
    auto again = makeStore();
    ASSERT_TRUE(again->prepare({"main", "extra", "third"}));
    tables = inner->tables("rec");
    EXPECT_NE(std::find(tables.begin(), tables.end(), "event_third"), tables.end());

    // Section and keyspace names that are no identifiers are refused before anything is made.
    for (const std::string &bad : std::vector<std::string>{"x y", "a;DROP", "sec-tion", std::string(43, 's'), "é"}) {
        auto s = makeStore("other");
        EXPECT_FALSE(s->prepare({"main", bad})) << bad;
    }
    EXPECT_EQ(inner->keyspaces(), (std::vector<std::string>{"rec"}));
    EXPECT_FALSE(makeStore("bad name")->prepare({"main"}));
    EXPECT_FALSE(makeStore("")->prepare({"main"}));
}

TEST_F(StoreTest, TheChecksOfEveryBackend)
{
    record_checks::checkRecordStore([&] { return openSqliteSession(folder.path); }, "shared");
}

TEST_F(StoreTest, AKeyspaceWhoseRecordTableLacksDurationIsRefused)
{
    // A record table of an older layout: made by hand in the keyspace's file.
    ASSERT_NO_THROW(inner->execute(Statement(StatementId::RecCreateKeyspace, {}, "old")));
    ASSERT_NO_THROW(inner->execute(Statement(StatementId::TopicCreateRecordTable, {}, "old")));
    auto tables = inner->tables("old");
    ASSERT_NE(std::find(tables.begin(), tables.end(), "record"), tables.end());
    EXPECT_FALSE(makeStore("old")->prepare({"main"}));
}

TEST_F(StoreTest, RecordRowsRenameAndDeleteByBucket)
{
    auto store = makeStore();
    ASSERT_TRUE(store->prepare({"main", "extra"}));
    const Uuid id = makeTimeUuid();
    ASSERT_TRUE(store->insertRecord(id, 5000, 20000, 2, "first", "tag"));
    ASSERT_TRUE(store->endRecord(id, 9000, 20001, 1234, 3));
    ASSERT_TRUE(store->rename(id, "it's \"quoted\"; DROP TABLE record"));
    const Result r = inner->execute(Statement(StatementId::RecSelectAllRecords, {}, "rec"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(valueOr<std::string>(r.at(0, "name")), "it's \"quoted\"; DROP TABLE record");
    EXPECT_EQ(valueOr<int64_t>(r.at(0, "duration_us")), 1234);
    EXPECT_EQ(valueOr<int32_t>(r.at(0, "max_bucket")), 3);
    EXPECT_EQ(valueOr<int32_t>(r.at(0, "bucket_size")), 2);
    EXPECT_EQ(valueOr<bool>(r.at(0, "is_raw")), true);

    // Rows in buckets 0 to 3: deletion walks buckets 0..max_bucket and removes the record row.
    for (int32_t bucket = 0; bucket <= 3; ++bucket) {
        EventRow e = row(id, bucket);
        e.bucket = bucket;
        std::string error;
        ASSERT_TRUE(store->insertEventNow(e, error)) << error;
    }
    // A recorder that took the record over counted fewer rows than its leader wrote: the buckets
    // above its own count that hold rows are found, from any bucket known to hold rows.
    EXPECT_EQ(store->highestBucketFrom(id, 1), 3);
    EXPECT_EQ(store->highestBucketFrom(id, -1), 3);
    EXPECT_EQ(store->highestBucketFrom(id, 3), 3);
    EXPECT_EQ(store->highestBucketFrom(makeTimeUuid(), 0), 0);
    std::string error;
    ASSERT_TRUE(store->insertEventNow(row(id, 9, "a", "extra"), error)) << error;   // a section's row
    store->deleteRecord(id);
    EXPECT_TRUE(inner->execute(Statement(StatementId::RecSelectAllRecords, {}, "rec")).rows.empty());
    for (int32_t bucket = 0; bucket <= 3; ++bucket)
        EXPECT_TRUE(inner->execute(Statement(StatementId::RecSelectEventsFull, {id, bucket}, "rec")).rows.empty()) << bucket;
}

TEST_F(StoreTest, FlushesInWindowsRepliesAfterTheLastRowAndKillWritesEverything)
{
    auto store = makeStore();
    ASSERT_TRUE(store->prepare({"main"}));
    std::mutex m;
    std::vector<std::pair<std::string, std::string>> replies;
    auto stopped = [&](const std::string &caller, const std::string &token) {
        std::lock_guard lock(m);
        replies.emplace_back(caller, token);
    };
    const Uuid record = makeTimeUuid();
    {
        DatabaseActor actor(*store, stopped, size_t(1) << 30, 60000, 500);
        // Outside a record rows wait; END_RECORD writes 1201 rows, each its own insert, in
        // windows of 500, 500, 201 (no batch), then replies to the caller with its token.
        for (int i = 0; i < 1201; ++i)
            actor.append(row(record, i));
        actor.endRecord("caller-uuid", "token-1");
        ASSERT_TRUE(waitFor([&] { std::lock_guard lock(m); return !replies.empty(); }));
        EXPECT_EQ(replies[0], std::make_pair(std::string("caller-uuid"), std::string("token-1")));
        {
            std::lock_guard lock(probe->mutex);
            EXPECT_EQ(probe->windows, (std::vector<size_t>{500, 500, 201}));
            EXPECT_TRUE(probe->batches.empty());
        }
        const auto times = storedTimes(*inner, record, "rec");
        ASSERT_EQ(times.size(), 1201u);
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));   // ids in time order, as written
        EXPECT_EQ(actor.counters().written, 1201u);

        // END_RECORD on an empty FIFO still replies; without caller and token nothing is sent.
        actor.endRecord("c2", "t2");
        ASSERT_TRUE(waitFor([&] { std::lock_guard lock(m); return replies.size() == 2; }));
        actor.endRecord();
        actor.endRecord("only-caller");
        actor.flush();
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(replies.size(), 2u);

        // KILL during a record writes what is pending before the actor ends.
        actor.startRecord();
        for (int i = 0; i < 10; ++i)
            actor.append(row(record, 2000 + i));
        actor.kill();
        ASSERT_TRUE(waitFor([&] { return actor.isEmpty(); }));
    }
    EXPECT_EQ(storedTimes(*inner, record, "rec").size(), 1211u);
    EXPECT_EQ(replies.size(), 2u);
}

// A rename goes through the actor behind the rows it is writing: sync() waits for it, so that a
// list of the records read after it (on another thread) carries the new name; once the actor ends,
// sync() returns all the same.
TEST_F(StoreTest, SyncWaitsForTheRenamesAskedForBeforeIt)
{
    auto store = makeStore();
    ASSERT_TRUE(store->prepare({"main"}));
    const Uuid record = makeTimeUuid();
    ASSERT_TRUE(store->insertRecord(record, 5000, 20000, 2, "first", "tag"));
    auto name = [&] {
        const Result r = inner->execute(Statement(StatementId::RecSelectAllRecords, {}, "rec"));
        return r.rows.empty() ? std::string() : valueOr<std::string>(r.at(0, "name"));
    };
    DatabaseActor actor(*store, [](const std::string &, const std::string &) {}, size_t(1) << 30, 60000, 500);
    for (int i = 0; i < 1201; ++i)
        actor.append(row(record, i));
    actor.endRecord();
    actor.rename(record, "second");
    std::string listed;
    std::thread reader([&] {
        EXPECT_TRUE(actor.sync());
        listed = name();
    });
    reader.join();
    EXPECT_EQ(listed, "second");
    EXPECT_EQ(storedTimes(*inner, record, "rec").size(), 1201u) << "the rows before it were written too";
    // Asked while the actor ends (dropped with the commands after the end), then after it: it
    // returns all the same, at once the second time.
    actor.kill();
    actor.sync();
    EXPECT_FALSE(actor.sync());
}

TEST_F(StoreTest, RowsWaitWhileTheStoreIsOutOfReachWithinTheirBoundAndTheEndOfTheRecordIsAnswered)
{
    auto store = makeStore();
    ASSERT_TRUE(store->prepare({"main"}));
    const Uuid record = makeTimeUuid();
    const size_t rowBytes = DatabaseActor::footprint(store->insert(row(record, 0)));
    std::atomic<int> replies{0};
    DatabaseActor actor(*store, [&](const std::string &, const std::string &) { ++replies; }, 50 * rowBytes, 50, 500);
    actor.startRecord();
    probe->down = true;
    for (int i = 0; i < 30; ++i)
        actor.append(row(record, i));
    std::this_thread::sleep_for(300ms);   // several flushes fail: nothing is dropped
    EXPECT_EQ(actor.counters().written, 0u);
    EXPECT_EQ(actor.counters().lost, 0u);
    // Beyond the bound of 50 waiting rows, new rows are lost and counted: what waits stays bounded.
    for (int i = 30; i < 60; ++i)
        actor.append(row(record, i));
    EXPECT_EQ(actor.counters().lost, 10u);
    EXPECT_LE(actor.pendingBytes(), 50 * rowBytes);
    // The end of the record is answered while the store is still out of reach...
    actor.endRecord("c", "t");
    ASSERT_TRUE(waitFor([&] { return replies == 1; }));
    EXPECT_EQ(actor.counters().written, 0u);
    EXPECT_FALSE(actor.isEmpty());
    // ...and the rows kept are written, in order, once it is back.
    probe->down = false;
    ASSERT_TRUE(waitFor([&] { return actor.isEmpty(); }));
    EXPECT_EQ(actor.counters().written, 50u);
    EXPECT_EQ(actor.pendingBytes(), 0u);
    auto times = storedTimes(*inner, record, "rec");
    ASSERT_EQ(times.size(), 50u);
    EXPECT_EQ(times.front(), 0);
    EXPECT_EQ(times.back(), 49);
    EXPECT_EQ(replies, 1);

    // Rows the store refuses are dropped and counted; the others of their window are written,
    // and they hold up nothing behind them.
    actor.append(row(record, 100));
    actor.append(row(record, 101, "bad"));
    actor.append(row(record, 102));
    actor.endRecord("c", "t");
    ASSERT_TRUE(waitFor([&] { return replies == 2; }));
    EXPECT_EQ(actor.counters().failed, 1u);
    EXPECT_TRUE(actor.isEmpty());
    actor.append(row(record, 103));
    actor.endRecord("c", "t");
    ASSERT_TRUE(waitFor([&] { return replies == 3; }));
    times = storedTimes(*inner, record, "rec");
    EXPECT_EQ(std::vector<int64_t>(times.end() - 3, times.end()), (std::vector<int64_t>{100, 102, 103}));
}

TEST_F(StoreTest, AStoreOutOfReachForAWhileLosesNoRow)
{
    auto store = makeStore();
    ASSERT_TRUE(store->prepare({"main"}));
    const Uuid record = makeTimeUuid();
    std::atomic<int> replies{0};
    DatabaseActor actor(*store, [&](const std::string &, const std::string &) { ++replies; }, size_t(1) << 20, 50, 2);
    // The first inserts do not reach the store, then it answers again: the rows of the window that
    // failed and those behind it are written at the next flush, in order.
    probe->refuseNext = 3;
    actor.startRecord();
    for (int i = 0; i < 5; ++i)
        actor.append(row(record, i));
    actor.endRecord("c", "t");
    ASSERT_TRUE(waitFor([&] { return replies == 1 && actor.isEmpty(); }));
    EXPECT_EQ(actor.counters().written, 5u);
    EXPECT_EQ(actor.counters().failed, 0u);
    EXPECT_EQ(storedTimes(*inner, record, "rec"), (std::vector<int64_t>{0, 1, 2, 3, 4}));
}
