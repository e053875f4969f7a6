// The topic store's benchmark: values per second stored by ombTopic into the embedded store, fed by
// a publishing agent whose outputs are mapped to the store's topics: integers alone, the value
// types mixed without DATA, and every type mixed. Every stored value is counted in the store's file; a baseline
// store (another build's ombTopic) is measured first in the same run.
//   ombtopic_bench [--count N] [--baseline <another build's ombTopic>]   (inside its own network: unshare -n)
#include "agent_process.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace agent_test;

namespace {

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Records stored so far (one a value), read as another program would.
long long storedRecords(const std::string &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    sqlite3_busy_timeout(db, 1000);
    long long n = 0;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM record", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

struct Figures
{
    long long stored = 0, expected = 0;
    double rate = 0;
};

// The workloads: the number of topics and the publisher's word for them.
struct Workload
{
    const char *name;
    size_t topics;
    const char *go;
};
constexpr Workload kWorkloads[] = {{"integers", 1, "go int"}, {"no DATA", 5, "go nodata"}, {"mixed", 6, "go mixed"}};

Figures storeRun(const std::string &topicPath, const Workload &work, int count)
{
    Figures f;
    TempDir home;
    const std::string port = std::to_string(freePort(SOCK_DGRAM));
    const EnvChanges env{{"HOME", home.path()}};
    const char *kinds[][3] = {{"t_int", "INTEGER", "o_int"}, {"t_dbl", "DOUBLE", "o_dbl"}, {"t_str", "STRING", "o_str"},
                              {"t_bool", "BOOL", "o_bool"}, {"t_imp", "IMPULSION", "o_imp"}, {"t_dat", "DATA", "o_dat"}};
    const size_t topics = work.topics;
    std::string list;
    for (size_t k = 0; k < topics; ++k)
        list += std::string(list.empty() ? "" : " ") + kinds[k][0] + " " + kinds[k][1];
    AgentProcess store, pub, ctl;
    store.start(topicPath, {"--device", "lo", "--port", port, "--database", home.file("db"), "--topics", list}, env);
    pub.start(OMBTOPIC_BENCH_PUBLISHER_PATH, {"lo", port, "pub", std::to_string(count)});
    ctl.start(OMBPROBE_PATH, {"--device", "lo", "--port", port, "--name", "ctl"});
    if (pub.findLine("^READY", 10s).empty() || ctl.findLine("^READY", 10s).empty()) {
        fprintf(stderr, "the agents did not start\n");
        return f;
    }
    if (ctl.findLine(std::string("^DEFINITION Topic .*\"") + kinds[topics - 1][0] + "\"", 20s).empty()
        || ctl.findLine("^AGENT_ENTERED pub", 20s).empty()) {
        fprintf(stderr, "the topic store or the publisher was not seen\n%s", store.dump().c_str());
        return f;
    }
    for (size_t k = 0; k < topics; ++k)
        ctl.writeLine(std::string("remote_map Topic ") + kinds[k][0] + " pub " + kinds[k][2]);
    std::this_thread::sleep_for(3s);   // the store subscribes to the publisher
    const std::string file = home.file("db") + "/topic_topic.sqlite3";
    const long long before = storedRecords(file);
    const auto t0 = Clock::now();
    pub.writeLine(work.go);
    // Until every value is stored, or nothing more comes for 3 s.
    f.expected = static_cast<long long>(topics) * count;
    auto last = Clock::now();
    long long stored = 0;
    while (stored < f.expected && Clock::now() - last < 3s) {
        std::this_thread::sleep_for(20ms);
        const long long now = storedRecords(file) - before;
        if (now != stored) {
            stored = now;
            last = Clock::now();
        }
    }
    f.stored = stored;
    f.rate = double(stored) / std::max(seconds(t0, last), 1e-6);
    pub.writeLine("exit");
    ctl.writeLine("exit");
    store.sendSignal(SIGTERM);
    store.waitExit(30s);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    int count = 20000;
    std::string baseline;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--count"))
            count = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--baseline"))
            baseline = argv[i + 1];
    }
    printf("rounds: %d (one value a topic each)\n", count);
    bool ok = true;
    for (const Workload &work : kWorkloads)
        for (const std::string &topic : {baseline, std::string(OMBTOPIC_PATH)}) {
            if (topic.empty())
                continue;
            const Figures f = storeRun(topic, work, count);
            printf("%-12s %-10s %10.0f values/s stored, %lld of %lld (%s)\n", topic == baseline ? "baseline" : "this build",
                   work.name, f.rate, f.stored, f.expected, f.stored == f.expected ? "nothing lost" : "VALUES LOST");
            ok = ok && (f.stored == f.expected || topic == baseline);
        }
    return ok ? 0 : 1;
}
