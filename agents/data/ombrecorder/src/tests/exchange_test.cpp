// Records as CSV and lists on the embedded store: pages of an export, an export without data, an
// import of an export (header skipped) giving back the same rows, appends, the record list by
// tags, blobs of a record, and imports the store refuses in part.
#include "csv.h"
#include "exchange.h"
#include "filters.h"
#include "record_store_checks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace ombrecorder;
using namespace ombstorage;

namespace {

struct ExchangeFolder
{
    std::string path;
    ExchangeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "recexchange-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~ExchangeFolder() { std::filesystem::remove_all(path); }
};

// Passes statements on, refusing the rows whose agent is "refused", and counts the batches of
// events it is given.
class RefusingSession : public Session
{
public:
    explicit RefusingSession(std::unique_ptr<Session> inner) : m_inner(std::move(inner)) {}
    size_t eventBatches = 0;
    Result execute(const Statement &s) override
    {
        if (s.id == StatementId::RecInsertEvent && s.values.size() > 3 && valueOr<std::string>(s.values[3]) == "refused")
            throw StorageError("refused");
        return m_inner->execute(s);
    }
    void executeBatch(const std::vector<Statement> &statements) override
    {
        eventBatches += !statements.empty() && statements.front().id == StatementId::RecInsertEvent;
        for (const Statement &s : statements)
            if (s.id == StatementId::RecInsertEvent && valueOr<std::string>(s.values[3]) == "refused")
                throw StorageError("refused");
        m_inner->executeBatch(statements);
    }
    std::vector<std::string> keyspaces() override { return m_inner->keyspaces(); }
    std::vector<std::string> tables(const std::string &k) override { return m_inner->tables(k); }

private:
    std::unique_ptr<Session> m_inner;
};

struct Exchange : testing::Test
{
    ExchangeFolder folder;
    std::unique_ptr<RecordStore> store;
    std::unique_ptr<RecordExchange> exchange;
    RefusingSession *session = nullptr;

    void SetUp() override
    {
        auto refusing = std::make_unique<RefusingSession>(openSqliteSession(folder.path));
        session = refusing.get();
        store = std::make_unique<RecordStore>(std::move(refusing), "ruvidevi", 1, 0);
        ASSERT_TRUE(store->prepare({kMainSection}));
        exchange = std::make_unique<RecordExchange>(*store, 50000);
    }

    // A record of `count` events after a snapshot: integers, a text with separators, data.
    Uuid makeRecord(int count, int32_t bucketSize, const std::string &tag = "RAW", bool isRaw = true)
    {
        const Uuid id = makeTimeUuid();
        store->session().execute(Statement(StatementId::RecImportRecord,
                                           {id, Date{20000}, TimeOfDay{1000}, Date{20000}, TimeOfDay{2000}, int64_t(count),
                                            bucketSize, (count + 1) / bucketSize, std::string("rec"), false, isRaw, tag},
                                           "ruvidevi"));
        std::vector<Statement> batch;
        auto add = [&](int n, int64_t t, std::string agent, std::string source, int8_t type, std::optional<Blob> value,
                       std::optional<int64_t> ts = std::nullopt) {
            EventRow row{kMainSection, makeTimeUuid(), n / bucketSize, t, agent, source, type, id, value, ts};
            batch.push_back(store->insert(row));
            if (batch.size() == 500) {
                store->session().executeBatch(batch);
                batch.clear();
            }
        };
        add(0, 0, "SNAPSHOT", "SNAPSHOT_BEGIN", 0, std::nullopt);
        add(1, 0, "SNAPSHOT", "SNAPSHOT_END", 0, std::nullopt);
        for (int i = 0; i < count; ++i) {
            const int32_t v = i;
            switch (i % 3) {
            case 0: add(i + 2, 10 + i, "gen", "n", 1, Blob(reinterpret_cast<const uint8_t *>(&v), reinterpret_cast<const uint8_t *>(&v) + 4), 1000000 + i); break;
            case 1: add(i + 2, 10 + i, "gen", "s", 3, Blob{'a', ';', '"', '\n', 'b'}); break;
            default: add(i + 2, 10 + i, "gen", "d", 6, Blob{uint8_t(i), 0xff}); break;
            }
        }
        if (!batch.empty())
            store->session().executeBatch(batch);
        return id;
    }

    std::vector<std::string> exportAll(const Uuid &id, bool withData, std::vector<size_t> *pages = nullptr)
    {
        std::vector<std::string> lines;
        int32_t bucket = 0;
        std::string from;
        for (int guard = 0; guard < 100; ++guard) {
            const ExportPage page = exchange->exportRecord(id.text(), bucket, from, -1, true, withData);
            size_t n = 0;
            for (size_t pos = 0; pos < page.content.size();) {
                const size_t eol = csv::findEol(page.content, pos);
                const std::string line = page.content.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
                if (line != csv::kHeader) {
                    lines.push_back(line);
                    ++n;
                }
                pos = eol == std::string::npos ? page.content.size() : csv::nextLine(page.content, eol);
            }
            if (pages)
                pages->push_back(n);
            if (page.nextUuid.empty())
                break;
            bucket = page.nextBucket;
            from = page.nextUuid;
        }
        return lines;
    }
};

TEST_F(Exchange, ExportPagesImportAndExportAgain)
{
    const Uuid id = makeRecord(24998, 7000);   // 25000 events with the snapshot, over four buckets
    std::vector<size_t> pages;
    const auto lines = exportAll(id, true, &pages);
    // (the last page ends with the record's end line)
    EXPECT_EQ(pages, (std::vector<size_t>{10000, 10000, 5001}));
    ASSERT_EQ(lines.size(), 25001u);
    EXPECT_EQ(lines[2].substr(36), ";10;gen;n;1;1.000000;0");
    EXPECT_EQ(lines[3].substr(36), ";11;gen;s;3;;\"a;\"\"\n" "b\"");
    EXPECT_EQ(lines[4].substr(36), ";12;gen;d;6;;02ff");

    // The whole export, header included, imports as a new record with the same lines, each line
    // an insert of its own (a batch of a bucket's rows is more than a Cassandra node takes).
    std::string content = csv::kHeader;
    for (const auto &l : lines)
        content += "\n" + l;
    session->eventBatches = 0;
    const std::string imported = exchange->importRecord("copy", false, "demo", content);
    ASSERT_TRUE(Uuid::parse(imported)) << imported;
    EXPECT_EQ(session->eventBatches, 0u);
    EXPECT_EQ(exportAll(*Uuid::parse(imported), true), lines);

    // Without data, data events say so.
    const ExportPage page = exchange->exportRecord(id.text(), 0, "", -1, false, false, 6);
    EXPECT_NE(page.content.find(";gen;d;6;;DATA NOT EXPORTED"), std::string::npos) << page.content;
    EXPECT_EQ(page.content.find(csv::kHeader), std::string::npos);

    // The record list, by tags.
    makeRecord(3, 100, "other");
    const std::string all = exchange->records("");
    const std::string some = exchange->records("RAW,demo");
    EXPECT_NE(all.find("\"tag\":\"other\""), std::string::npos);
    EXPECT_EQ(some.find("\"tag\":\"other\""), std::string::npos) << some;
    EXPECT_NE(some.find("{\"uuid\":\"" + imported + "\",\"name\":\"copy\",\"start_date\":\""), std::string::npos) << some;
    EXPECT_NE(some.find("\"end_date\":\"2024-10-04 00:00:00.000\",\"duration_us\":24998,\"tag\":\"RAW\"}"), std::string::npos) << some;
}

// The record's end line is one of the page's lines: a page the events fill leaves it to one page
// more, which holds it alone (a line without value: an export carries no name).
TEST_F(Exchange, TheEndLineKeepsThePageWithinItsLines)
{
    const Uuid id = makeRecord(3, 100);   // the snapshot's markers and three events
    const auto linesOf = [](const std::string &content) {
        std::vector<std::string> lines;
        for (size_t pos = 0; pos < content.size();) {   // (a quoted value holds a line feed)
            const size_t eol = csv::findEol(content, pos);
            lines.push_back(content.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos));
            pos = eol == std::string::npos ? content.size() : csv::nextLine(content, eol);
        }
        return lines;
    };
    const ExportPage full = exchange->exportRecord(id.text(), 0, "", -1, true, true, 6);
    ASSERT_EQ(linesOf(full.content).size(), 6u) << full.content;
    ASSERT_FALSE(full.nextUuid.empty());
    const ExportPage last = exchange->exportRecord(id.text(), full.nextBucket, full.nextUuid, -1, false, true, 6);
    const auto end = linesOf(last.content);
    ASSERT_EQ(end.size(), 1u) << last.content;
    EXPECT_EQ(end[0], full.nextUuid + ";3;RECORD;RECORD_END;18;;");
    EXPECT_TRUE(last.nextUuid.empty());
    // One line more: the end line on the same page.
    const ExportPage whole = exchange->exportRecord(id.text(), 0, "", -1, true, true, 7);
    EXPECT_EQ(linesOf(whole.content).size(), 7u);
    EXPECT_EQ(linesOf(whole.content).back(), end[0]);
    EXPECT_TRUE(whole.nextUuid.empty());
}

// A record that ran on after its last event, exported and imported again (whole, or as an import
// and appends, as the editor sends a file), keeps its duration and its end; it takes the name the
// import is given, and an append does not rename it. A CSV text without the record's end line
// ends at its last event.
TEST_F(Exchange, AnExportImportedAgainKeepsTheRecordsDurationAndEnd)
{
    const Uuid id = makeRecord(30, 100);   // events up to 39 us, then 12.483 s long, ending in 2052
    const std::string name = "Morning run: 12/05 \"a;b\"";
    ASSERT_TRUE(store->rename(id, name));
    store->session().execute(Statement(StatementId::RecUpdateRecordForAppend,
                                       {Date{20000}, TimeOfDay{1000}, Date{30000}, TimeOfDay{3723456000000}, 0, int64_t(12483000), id},
                                       "ruvidevi"));
    std::string content = csv::kHeader;
    for (const auto &l : exportAll(id, true))
        content += "\n" + l;
    const auto row = [&](const std::string &record) {
        return store->session().execute(Statement(StatementId::RecSelectRecordForAppend, {*Uuid::parse(record)}, "ruvidevi"));
    };
    const auto expectKept = [&](const std::string &record, const char *how) {
        ASSERT_TRUE(Uuid::parse(record)) << how;
        const Result r = row(record);
        EXPECT_EQ(valueOr<std::string>(r.at(0, "name")), "the file") << how;
        EXPECT_EQ(valueOr<int64_t>(r.at(0, "duration_us")), 12483000) << how;
        EXPECT_EQ(valueOr<Date>(r.at(0, "end_date")).days, 30000) << how;
        EXPECT_EQ(valueOr<TimeOfDay>(r.at(0, "end_time")).nanoseconds, 3723456000000) << how;
        EXPECT_EQ(valueOr<int32_t>(r.at(0, "max_bucket")), 0) << how;
    };
    expectKept(exchange->importRecord("the file", true, "", content), "imported whole");

    // The editor's blocks: the first lines imported, the others appended, the end line alone last.
    const size_t cut = content.find('\n', content.size() / 2), endLine = content.rfind('\n');
    const std::string first = exchange->importRecord("the file", true, "", content.substr(0, cut));
    EXPECT_EQ(exchange->append(first, content.substr(cut + 1, endLine - cut - 1)), first);
    EXPECT_EQ(exchange->append(first, content.substr(endLine + 1) + "\n"), first);
    expectKept(first, "imported and appended");

    EXPECT_EQ(content.substr(endLine + 1).find(name), std::string::npos) << content.substr(endLine + 1);
    // Without its end line: the end and duration of the last event.
    const std::string bare = exchange->importRecord("the file", true, "", content.substr(0, endLine));
    EXPECT_EQ(valueOr<std::string>(row(bare).at(0, "name")), "the file");
    EXPECT_EQ(valueOr<int64_t>(row(bare).at(0, "duration_us")), 39);
}

TEST_F(Exchange, ExportFromATimeStartsAtTheSnapshotBefore)
{
    const Uuid id = makeRecord(10, 4, "RAW", false);
    const ExportPage page = exchange->exportRecord(id.text(), 0, "", 15, false, true);
    EXPECT_EQ(page.content.substr(36, 25), ";0;SNAPSHOT;SNAPSHOT_BEGI") << page.content;
    const Uuid raw = makeRecord(10, 4, "RAW", true);
    EXPECT_EQ(exchange->exportRecord(raw.text(), 0, "", 15, false, true).content.substr(36, 12), ";15;gen;d;6;");
}

TEST_F(Exchange, ImportAndAppendCheckTheirLines)
{
    const std::string u1 = "f4e148c0-b412-11ee-8ec9-2b8b1bdd84d4", u2 = "4f8db0e0-e160-11ee-8b80-ada30f85b793";
    const std::string chunk = u1 + ";0;SNAPSHOT;SNAPSHOT_BEGIN;0\n"   // a marker needs no value
                              "\n"                                    // empty line
                              "not-a-uuid;1;a;b;1;;5\n"
                              "00000000-0000-0000-0000-000000000000;1;a;b;1;;5\n"
                              + u1 + ";1;a;b\n"                        // too few fields
                              + u2 + ";500;a;b;1;1748242743.123000;7";
    const std::string id = exchange->importRecord("imp", true, "t", chunk);
    ASSERT_TRUE(Uuid::parse(id));
    const Result rec = store->session().execute(Statement(StatementId::RecSelectRecordForAppend, {*Uuid::parse(id)}, "ruvidevi"));
    EXPECT_EQ(valueOr<Date>(rec.at(0, "start_date")).days, 19738);
    EXPECT_EQ(valueOr<TimeOfDay>(rec.at(0, "start_time")).nanoseconds, 7200588LL * 1000000);
    EXPECT_EQ(valueOr<Date>(rec.at(0, "end_date")).days, 19795);
    EXPECT_EQ(valueOr<int64_t>(rec.at(0, "duration_us")), 500);
    const Result rows = store->session().execute(Statement(StatementId::RecSelectEventsFull, {*Uuid::parse(id), 0}, "ruvidevi"));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(valueOr<int64_t>(rows.at(1, "omb_timestamp")), 1748242743123000);

    // Nothing acceptable: no record.
    EXPECT_EQ(exchange->importRecord("none", true, "t", "garbage\n;;;\n"), "");
    // An append whose lines are all refused keeps the record and answers its id.
    EXPECT_EQ(exchange->append(id, "bad line\n"), id);
    EXPECT_EQ(store->session().execute(Statement(StatementId::RecSelectRecordForAppend, {*Uuid::parse(id)}, "ruvidevi")).rows,
              rec.rows);
    // An append of a later line moves the end.
    const Uuid later = makeTimeUuid();
    EXPECT_EQ(exchange->append(id, later.text() + ";900;a;b;3;;x"), id);
    const Result after = store->session().execute(Statement(StatementId::RecSelectRecordForAppend, {*Uuid::parse(id)}, "ruvidevi"));
    EXPECT_EQ(valueOr<Date>(after.at(0, "end_date")).days, csv::dayTimeOf(later).date);
    EXPECT_EQ(valueOr<Date>(after.at(0, "start_date")).days, 19738);
    EXPECT_EQ(valueOr<int64_t>(after.at(0, "duration_us")), 900);
    for (const std::string &bad : std::vector<std::string>{"", "nope", "00000000-0000-0000-0000-000000000000", makeTimeUuid().text()})
        EXPECT_EQ(exchange->append(bad, later.text() + ";1;a;b;3;;x"), "") << bad;

    // Lines the store refuses: the import is not reported and leaves no rows; nor is the append.
    const std::string refused = u1 + ";0;ok;b;3;;x\n" + u2 + ";1;refused;b;3;;y";
    EXPECT_EQ(exchange->importRecord("partial", true, "t", refused), "");
    EXPECT_EQ(exchange->records("").find("partial"), std::string::npos);
    EXPECT_EQ(exchange->append(id, refused), "");
}

// The blob list tells a blob's storage instant in local time; the record list its UTC wall clock.
TEST_F(Exchange, BlobDatesAreLocalTimeRecordDatesUtc)
{
    const char *zone = getenv("TZ");
    const std::optional<std::string> before = zone ? std::optional<std::string>(zone) : std::nullopt;
    setenv("TZ", "XST-02:00", 1);   // two hours east of UTC
    tzset();
    std::string error;
    ASSERT_TRUE(store->insertBlob("map", 20000, 5'000'000'000, "a", Blob{1}, std::nullopt, std::nullopt, error)) << error;
    const Uuid id = makeRecord(1, 100);
    const std::string blobs = exchange->blobList("map", ""), records = exchange->records("");
    if (before)
        setenv("TZ", before->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(blobs, "[{\"name\":\"map\",\"date\":\"2024-10-04 02:00:05.000\",\"record_id\":\"\"}]");
    EXPECT_NE(records.find("{\"uuid\":\"" + id.text() + "\",\"name\":\"rec\",\"start_date\":\"2024-10-04 00:00:00.000\""),
              std::string::npos) << records;
}

// The export actor stopped ends once the requests posted before are done (an import asked for just
// before the stop is stored); nothing posted after is run.
TEST(ExchangeWorker, StopsOnceTheJobsPostedBeforeAreDone)
{
    Worker worker("Export actor");
    std::atomic<int> done{0};
    worker.post([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ++done;
    });
    for (int i = 0; i < 2; ++i)
        worker.post([&] { ++done; });
    worker.stop();
    EXPECT_EQ(done, 3);
    worker.post([&] { ++done; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(done, 3);
}

TEST(ExchangeChecks, OnTheEmbeddedStore)
{
    ExchangeFolder folder;
    record_checks::checkExchange([&] { return openSqliteSession(folder.path); }, "ruvidevi");
}

} // namespace
