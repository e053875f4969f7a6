// The recorder's benchmark: values per second recorded from 8 publishing agent processes into the
// embedded store (and into Cassandra when one is given), with every value checked to be in the
// store; a baseline recorder (another build's) is measured first in the same run. Beside it: the
// storage layer alone writing the same rows in batches of 500 and each on its own with 500 in
// flight, and raw SQLite inserting them in transactions of 500.
//   (inside its own network: unshare -n; options at main)
#include "agent_process.h"

#include <storage.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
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

// The storage layer alone: the recorder's statements in windows of `window`, sent as one batch
// each (how the recorder wrote before) or each on its own with the whole window in flight (how
// it writes now).
// Rows the store did not take are counted in `failed`, with the first reason.
double storageRate(Session &session, const std::string &keyspace, int publishers, int count, size_t window, bool batches,
                   size_t &failed, std::string &reason)
{
    const Uuid record = makeTimeUuid();
    std::vector<Statement> rows;
    failed = 0;
    auto write = [&] {
        if (batches) {
            try {
                session.executeBatch(rows);
            } catch (const StorageError &e) {
                failed += rows.size();
                if (reason.empty())
                    reason = e.what();
            }
        } else {
            for (const auto &outcome : session.executeEach(rows, window))
                if (outcome) {
                    ++failed;
                    if (reason.empty())
                        reason = outcome->what();
                }
        }
        rows.clear();
    };
    const auto start = Clock::now();
    for (int i = 1; i <= count; ++i)
        for (int p = 0; p < publishers; ++p) {
            Statement row = eventRow(record, p, i);
            row.keyspace = keyspace;
            rows.push_back(std::move(row));
            if (rows.size() == window)
                write();
        }
    if (!rows.empty())
        write();
    return publishers * double(count) / seconds(start, Clock::now());
}

struct Store
{
    std::vector<std::string> recorderArgs;              // how the recorder reaches it
    std::function<std::unique_ptr<Session>()> open;     // how the benchmark reads it
};

struct Figures
{
    bool ok = false;
    size_t stored = 0, expected = 0;
    double published = 0, inStore = 0, takenIn = 0, rate = 0, cpuPerValue = 0;
};

// One run: P publishers write N values each while the recorder records them into the store of
// `keyspace`; every value is then read back from the store.
Figures recordRun(const std::string &recorderPath, const Store &store, const std::string &keyspace, int publishers, int count)
{
    Figures f;
    TempDir home;
    const std::string port = std::to_string(freePort(SOCK_DGRAM));
    const EnvChanges env{{"HOME", home.path()}};

    AgentProcess recorder, ctl;
    std::vector<AgentProcess> pubs(static_cast<size_t>(publishers));
    std::vector<std::string> args{"--device", "lo", "--port", port, "--hwm", "0", "--keyspace", keyspace};
    args.insert(args.end(), store.recorderArgs.begin(), store.recorderArgs.end());
    recorder.start(recorderPath, args, env);
    ctl.start(OMBPROBE_PATH, {"--device", "lo", "--port", port, "--name", "ctl"});
    if (ctl.findLine("^READY", 10s).empty()) {
        fprintf(stderr, "the control agent did not start\n%s", ctl.dump().c_str());
        return f;
    }
    ctl.writeLine("serve record_uuid uuid:string");
    ctl.writeLine("serve recording_stopped");
    for (int p = 0; p < publishers; ++p) {
        pubs[size_t(p)].start(OMBRECORDER_BENCH_PUBLISHER_PATH, {"lo", port, "pub" + std::to_string(p), std::to_string(count)});
        if (pubs[size_t(p)].findLine("^READY", 10s).empty()) {
            fprintf(stderr, "publisher %d did not start\n", p);
            return f;
        }
    }
    size_t from = 0;
    for (int p = 0; p < publishers; ++p)
        if (ctl.findLine("^AGENT_ENTERED pub" + std::to_string(p), 20s).empty()) {
            fprintf(stderr, "publisher %d not seen\n", p);
            return f;
        }
    if (ctl.findLine("^AGENT_ENTERED Recorder", 60s).empty()) {
        fprintf(stderr, "the recorder did not start\n%s", recorder.dump().c_str());
        return f;
    }
    std::this_thread::sleep_for(3s);   // the recorder maps every publisher and subscribes
    ctl.writeLine("callargs Recorder record r string:bench string:p string:t");
    const std::string started = ctl.findLine("^CALLED record_uuid", 30s, &from);
    const auto record = Uuid::parse(started.substr(started.find("uuid=") + 5));
    if (!record) {
        fprintf(stderr, "no record\n%s", recorder.dump().c_str());
        return f;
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
        return f;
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
    auto session = store.open();
    session->execute(Statement(StatementId::RecUse, {}, keyspace));
    const Result rec = session->execute(Statement(StatementId::RecSelectMaxBucketIsRaw, {*record}, keyspace));
    const int32_t maxBucket = rec.rows.empty() ? 0 : valueOr<int32_t>(rec.rows[0][0]);
    size_t rowIndex = 0, lastPublished = 0;
    int64_t firstTime = -1, lastTime = 0;
    for (int32_t b = 0; b <= maxBucket; ++b) {
        const Result r = session->execute(Statement(StatementId::RecSelectEventsFull, {*record, b}, keyspace));
        for (size_t i = 0; i < r.rows.size(); ++i, ++rowIndex) {
            const std::string agent = valueOr<std::string>(r.at(i, "agent"));
            if (agent.rfind("pub", 0) != 0 || valueOr<int8_t>(r.at(i, "type")) > 6)
                continue;
            lastPublished = rowIndex;
            if (valueOr<int8_t>(r.at(i, "type")) != 1)
                continue;
            ++f.stored;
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
    f.expected = size_t(publishers) * size_t(count);
    f.published = seconds(t0, published);
    f.inStore = seconds(t0, t1);
    f.takenIn = double(lastTime - firstTime) / 1e6;
    f.rate = double(f.stored) / f.inStore;
    f.cpuPerValue = cpu * 1e6 / double(std::max<size_t>(f.stored, 1));
    f.ok = f.stored == f.expected;
    return f;
}

void print(const char *what, const Figures &f)
{
    printf("%s\n", what);
    printf("  published in %.2f s; every value in the store after %.2f s (the store is written once a second)\n", f.published,
           f.inStore);
    printf("  the recorder took the values in over %.2f s (record times of the first and the last)\n", f.takenIn);
    printf("  values in the store: %zu of %zu (%s)\n", f.stored, f.expected, f.ok ? "nothing lost" : "LOST VALUES");
    printf("  into the store:        %10.0f values/s\n", f.rate);
    printf("  CPU per value:         %10.2f us (all the recorder's threads)\n", f.cpuPerValue);
}

} // namespace

// ombrecorder_bench [--count N] [--publishers P] [--baseline <another build's ombRecorder>]
//                   [--cassandra host:port [--cassandra_username U --cassandra_password P]]
//                   [--layer-only: the storage layer and raw SQLite alone]
int main(int argc, char **argv)
{
    int count = 50000, publishers = 8;
    std::string baseline, cassandra, user, password;
    bool recorders = true;
    for (int i = 1; i < argc; ++i)
        if (!strcmp(argv[i], "--layer-only"))
            recorders = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--layer-only"))
            --i;
        else if (!strcmp(argv[i], "--count"))
            count = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--publishers"))
            publishers = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--baseline"))
            baseline = argv[i + 1];
        else if (!strcmp(argv[i], "--cassandra"))
            cassandra = argv[i + 1];
        else if (!strcmp(argv[i], "--cassandra_username"))
            user = argv[i + 1];
        else if (!strcmp(argv[i], "--cassandra_password"))
            password = argv[i + 1];
    }
    TempDir data;
    std::vector<std::pair<std::string, Store>> stores;
    stores.push_back({"embedded store", {{"--database", data.file("db")}, [&] { return openSqliteSession(data.file("db")); }}});
    CqlOptions cql;
    if (!cassandra.empty()) {
        const size_t colon = cassandra.rfind(':');
        cql.contactPoints = {cassandra.substr(0, colon)};
        cql.port = colon == std::string::npos ? 9042 : static_cast<uint16_t>(atoi(cassandra.c_str() + colon + 1));
        cql.user = user;
        cql.password = password;
        cql.requestTimeoutMs = 60000;
        std::vector<std::string> args{"--cassandra", cassandra};
        if (!user.empty())
            args.insert(args.end(), {"--cassandra_username", user, "--cassandra_password", password});
        stores.push_back({"Cassandra", {args, [&] { return openCqlSession(cql); }}});
    }
    printf("publishers: %d, values each: %d\n", publishers, count);
    bool ok = true;
    int run = 0;
    for (const auto &[name, store] : stores) {
        if (!recorders)
            break;
        for (const std::string &recorder : {baseline, std::string(OMBRECORDER_PATH)}) {
            if (recorder.empty())
                continue;
            const std::string keyspace = "bench_" + std::to_string(getpid()) + "_" + std::to_string(run++);
            const Figures f = recordRun(recorder, store, keyspace, publishers, count);
            const std::string what = "recorder into the " + name + " (" + (recorder == baseline ? "baseline: " : "this build: ")
                                     + recorder + ")";
            print(what.c_str(), f);
            fflush(stdout);
            ok = ok && f.ok;
        }
    }
    // The storage layer alone, the same rows both ways, in the same run.
    auto layer = [&](const char *name, std::unique_ptr<Session> session, const std::string &keyspace) {
        session->execute(Statement(StatementId::RecCreateKeyspace, {}, keyspace));
        session->execute(Statement(StatementId::RecCreateEventTable, {}, keyspace));
        for (const bool batches : {true, false}) {
            size_t failed = 0;
            std::string reason;
            const double rate = storageRate(*session, keyspace, publishers, count, 500, batches, failed, reason);
            printf("storage layer, %s, %-33s %10.0f rows/s", name, batches ? "batches of 500:" : "each on its own, 500 in flight:",
                   rate);
            if (failed)
                printf(" (%zu rows refused: %s)", failed, reason.c_str());
            printf("\n");
            fflush(stdout);
        }
    };
    layer("embedded store", openSqliteSession(data.file("layer")), "bench");
    if (!cassandra.empty())
        layer("Cassandra", openCqlSession(cql), "bench_layer_" + std::to_string(getpid()));
    printf("raw SQLite, same rows:    %10.0f rows/s (transactions of 500)\n", rawSqliteRate(data.path(), publishers, count, 500));
    return ok ? 0 : 1;
}
