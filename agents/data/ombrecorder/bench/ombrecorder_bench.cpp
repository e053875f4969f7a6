// The recorder's benchmark: values per second recorded into the embedded store from 8 publishing
// agent processes, with every value checked to be in the store, beside the rate at which SQLite
// itself inserts the same rows (the same table layout, transactions of the recorder's window size)
// and the rate of the storage layer alone, measured in the same run.
//   ombrecorder_bench [--count N] [--publishers P]   (inside its own network: unshare -n)
#include "agent_process.h"

#include <storage.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace agent_test;
using namespace ombstorage;

namespace {

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// CPU time of a running process (all its threads), in seconds.
double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod(field);   // utime, stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// The rows the recorder writes for one INTEGER value of one publisher.
Statement eventRow(const Uuid &record, int publisher, int i)
{
    const int32_t v = i;
    const uint8_t *b = reinterpret_cast<const uint8_t *>(&v);
    return Statement(StatementId::RecInsertEvent,
                     {makeTimeUuid(), int32_t(i / 50000), int64_t(i) * 10, "pub" + std::to_string(publisher), std::string("value"),
                      int8_t(1), record, Blob(b, b + 4), Value()},
                     "bench");
}

// Raw SQLite: the event table as the embedded store lays it out, rows bound and stepped in
// transactions of `window` rows.
double rawSqliteRate(const std::string &folder, int publishers, int count, size_t window)
{
    sqlite3 *db = nullptr;
    sqlite3_open((folder + "/raw.sqlite3").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE event (record_id BLOB, bucket_id INTEGER, id BLOB, time_us INTEGER, agent TEXT, source TEXT, "
                     "type INTEGER, omb_timestamp INTEGER, value BLOB, expires INTEGER, PRIMARY KEY (record_id, bucket_id, id)) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO event (id, bucket_id, time_us, agent, source, type, record_id, value, omb_timestamp, expires) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &stmt, nullptr);
    const Uuid record = makeTimeUuid();
    const auto start = Clock::now();
    size_t inWindow = 0;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 1; i <= count; ++i)
        for (int p = 0; p < publishers; ++p) {
            const Uuid id = makeTimeUuid();
            const std::string agent = "pub" + std::to_string(p);
            sqlite3_bind_blob(stmt, 1, id.bytes.data(), 16, SQLITE_TRANSIENT);
            sqlite3_bind_int(stmt, 2, i / 50000);
            sqlite3_bind_int64(stmt, 3, int64_t(i) * 10);
            sqlite3_bind_text(stmt, 4, agent.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 5, "value", -1, SQLITE_STATIC);
            sqlite3_bind_int(stmt, 6, 1);
            sqlite3_bind_blob(stmt, 7, record.bytes.data(), 16, SQLITE_TRANSIENT);
            sqlite3_bind_blob(stmt, 8, &i, 4, SQLITE_TRANSIENT);
            sqlite3_bind_null(stmt, 9);
            sqlite3_bind_null(stmt, 10);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (++inWindow == window) {
                sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
                inWindow = 0;
            }
        }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double rate = publishers * double(count) / seconds(start, Clock::now());
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rate;
}

// The storage layer alone: the recorder's statements in batches of `window`.
double storageRate(const std::string &folder, int publishers, int count, size_t window)
{
    auto session = openSqliteSession(folder + "/layer");
    session->execute(Statement(StatementId::RecCreateKeyspace, {}, "bench"));
    session->execute(Statement(StatementId::RecCreateEventTable, {}, "bench"));
    const Uuid record = makeTimeUuid();
    std::vector<Statement> batch;
    const auto start = Clock::now();
    for (int i = 1; i <= count; ++i)
        for (int p = 0; p < publishers; ++p) {
            batch.push_back(eventRow(record, p, i));
            if (batch.size() == window) {
                session->executeBatch(batch);
                batch.clear();
            }
        }
    if (!batch.empty())
        session->executeBatch(batch);
    return publishers * double(count) / seconds(start, Clock::now());
}

} // namespace

int main(int argc, char **argv)
{
    int count = 50000, publishers = 8;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--count"))
            count = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--publishers"))
            publishers = atoi(argv[i + 1]);
    }
    TempDir home;
    const std::string port = std::to_string(freePort(SOCK_DGRAM));
    const EnvChanges env{{"HOME", home.path()}};

    AgentProcess recorder, ctl;
    std::vector<AgentProcess> pubs(static_cast<size_t>(publishers));
    recorder.start(OMBRECORDER_PATH, {"--device", "lo", "--port", port, "--database", home.file("db"), "--hwm", "0"}, env);
    ctl.start(OMBPROBE_PATH, {"--device", "lo", "--port", port, "--name", "ctl"});
    if (ctl.findLine("^READY", 10s).empty()) {
        fprintf(stderr, "the control agent did not start\n%s", ctl.dump().c_str());
        return 1;
    }
    ctl.writeLine("serve record_uuid uuid:string");
    ctl.writeLine("serve recording_stopped");
    for (int p = 0; p < publishers; ++p) {
        pubs[size_t(p)].start(OMBRECORDER_BENCH_PUBLISHER_PATH, {"lo", port, "pub" + std::to_string(p), std::to_string(count)});
        if (pubs[size_t(p)].findLine("^READY", 10s).empty()) {
            fprintf(stderr, "publisher %d did not start\n", p);
            return 1;
        }
    }
    size_t from = 0;
    for (int p = 0; p < publishers; ++p)
        if (ctl.findLine("^AGENT_ENTERED pub" + std::to_string(p), 20s).empty()) {
            fprintf(stderr, "publisher %d not seen\n", p);
            return 1;
        }
    std::this_thread::sleep_for(3s);   // the recorder maps every publisher and subscribes
    ctl.writeLine("callargs Recorder record r string:bench string:p string:t");
    const std::string started = ctl.findLine("^CALLED record_uuid", 10s, &from);
    const auto record = Uuid::parse(started.substr(started.find("uuid=") + 5));
    if (!record) {
        fprintf(stderr, "no record\n%s", recorder.dump().c_str());
        return 1;
    }
    // The actor logs every flush ("N rows written in T ms"): their times and running totals.
    std::vector<std::pair<Clock::time_point, size_t>> flushes;
    size_t written = 0, flushFrom = 0;
    auto readFlushes = [&](std::chrono::milliseconds wait) {
        for (std::string line; !(line = recorder.findLine("rows written in", wait, &flushFrom)).empty(); wait = 0ms) {
            written += std::stoull(line.substr(line.rfind(';') + 1));
            flushes.emplace_back(Clock::now(), written);
        }
    };
    readFlushes(0ms);
    const size_t before = written;
    const double cpuBefore = cpuSeconds(recorder.pid());
    const auto t0 = Clock::now();
    for (auto &p : pubs)
        p.writeLine("go");
    for (auto &p : pubs)
        p.findLine("^DONE", 300s);
    const auto published = Clock::now();
    // Every value and each publisher's "end" (which follows its values on the same connection)
    // written, with room for the rows of the snapshot and the calls.
    const size_t values = size_t(publishers) * size_t(count + 1);
    const auto deadline = Clock::now() + 300s;
    while (written < before + values && Clock::now() < deadline)
        readFlushes(50ms);
    readFlushes(1500ms);
    const double cpu = cpuSeconds(recorder.pid()) - cpuBefore;
    ctl.writeLine("callargs Recorder stop_recording s");
    if (ctl.findLine("^CALLED recording_stopped", 300s, &from).empty()) {
        fprintf(stderr, "no end of record\n");
        return 1;
    }
    for (auto &p : pubs)
        p.writeLine("exit");
    ctl.writeLine("exit");
    recorder.sendSignal(SIGTERM);
    recorder.waitExit(60s);
    if (getenv("BENCH_RECORDER_LOG"))
        fprintf(stderr, "%s", recorder.out().c_str());

    // The rows of the record in the order they were handed to the actor (which writes them in that
    // order): the last value or end among them tells which flush completed the run.
    auto session = openSqliteSession(home.file("db"));
    session->execute(Statement(StatementId::RecUse, {}, "ruvidevi"));
    const Result rec = session->execute(Statement(StatementId::RecSelectMaxBucketIsRaw, {*record}, "ruvidevi"));
    const int32_t maxBucket = rec.rows.empty() ? 0 : valueOr<int32_t>(rec.rows[0][0]);
    size_t stored = 0, rowIndex = 0, lastPublished = 0;
    int64_t firstTime = -1, lastTime = 0;
    for (int32_t b = 0; b <= maxBucket; ++b) {
        const Result r = session->execute(Statement(StatementId::RecSelectEventsFull, {*record, b}, "ruvidevi"));
        for (size_t i = 0; i < r.rows.size(); ++i, ++rowIndex) {
            const std::string agent = valueOr<std::string>(r.at(i, "agent"));
            if (agent.rfind("pub", 0) != 0 || valueOr<int8_t>(r.at(i, "type")) > 6)
                continue;
            lastPublished = rowIndex;
            if (valueOr<int8_t>(r.at(i, "type")) != 1)
                continue;
            ++stored;
            const int64_t t = valueOr<int64_t>(r.at(i, "time_us"));
            if (firstTime < 0)
                firstTime = t;
            lastTime = std::max(lastTime, t);
        }
    }
    Clock::time_point t1 = Clock::now();
    for (const auto &[when, total] : flushes)
        if (total >= lastPublished + 1) {
            t1 = when;
            break;
        }
    const size_t expected = size_t(publishers) * size_t(count);
    const double recorded = double(stored) / seconds(t0, t1);
    printf("publishers: %d, values each: %d\n", publishers, count);
    printf("published in %.2f s; every value in the store after %.2f s (the store is written once a second)\n",
           seconds(t0, published), seconds(t0, t1));
    printf("the recorder took the values in over %.2f s (record times of the first and the last)\n",
           double(lastTime - firstTime) / 1e6);
    printf("values in the store: %zu of %zu (%s)\n", stored, expected, stored == expected ? "nothing lost" : "LOST VALUES");
    printf("recorder into SQLite:     %10.0f values/s (goal 100000)\n", recorded);
    printf("recorder CPU per value:   %10.2f us (all its threads)\n", cpu * 1e6 / double(std::max<size_t>(stored, 1)));
    printf("storage layer, batches:   %10.0f rows/s\n", storageRate(home.path(), publishers, count, 500));
    printf("raw SQLite, same rows:    %10.0f rows/s\n", rawSqliteRate(home.path(), publishers, count, 500));
    return stored == expected ? 0 : 1;
}
