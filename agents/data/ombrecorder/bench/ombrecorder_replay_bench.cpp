// The replay benchmark: events per second replayed at the highest speed from a record of the
// embedded store (load, then play until the end is announced), beside the rate at which the same
// events are read from the store alone (the headers bucket by bucket and every value by its key,
// the reads a replay makes), in the same run.
//   ombrecorder_replay_bench [--events N]   (inside its own network: unshare -n)
#include "agent_process.h"

#include "exchange.h"
#include "filters.h"

#include <storage.h>

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace agent_test;
using namespace ombstorage;

namespace {

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

} // namespace

int main(int argc, char **argv)
{
    int events = 100000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--events") == 0)
            events = std::max(1, atoi(argv[++i]));
    TempDir home;
    const std::string folder = home.file("db");

    // A record: a snapshot making the agent "gen" with an integer output, then its values 10 us apart.
    std::string content = makeTimeUuid().text() + ";0;SNAPSHOT;SNAPSHOT_BEGIN;0;;\n";
    content += makeTimeUuid().text() + ";0;gen;DEFINITION;17;;\"{\"\"definition\"\":{\"\"name\"\":\"\"gen\"\",\"\"outputs\"\":[{\"\"name\"\":\"\"n\"\",\"\"type\"\":\"\"INTEGER\"\"}]}}\"\n";
    content += makeTimeUuid().text() + ";0;SNAPSHOT;SNAPSHOT_END;0;;";
    for (int i = 0; i < events; ++i)
        content += "\n" + makeTimeUuid().text() + ";" + std::to_string(10 + int64_t(i) * 10) + ";gen;n;1;;" + std::to_string(i);
    std::string record;
    {
        ombrecorder::RecordStore store(openSqliteSession(folder), "ruvidevi", 1, 0);
        if (!store.prepare({ombrecorder::kMainSection}))
            return 1;
        ombrecorder::RecordExchange exchange(store, 50000);
        record = exchange.importRecord("bench", true, "bench", content);
    }
    const auto id = Uuid::parse(record);
    if (!id) {
        fprintf(stderr, "the record could not be made\n");
        return 1;
    }

    // The store alone: headers by bucket, then every value by its key.
    size_t read = 0;
    const auto readStart = Clock::now();
    {
        auto session = openSqliteSession(folder);
        session->execute(Statement(StatementId::RecUse, {}, "ruvidevi"));
        for (int32_t b = 0; b <= (events + 3) / 50000; ++b) {
            const Result r = session->execute(Statement(StatementId::RecSelectEventHeaders, {*id, b}, "ruvidevi"));
            for (size_t i = 0; i < r.rows.size(); ++i) {
                session->execute(Statement(StatementId::RecSelectEventValue, {*id, b, valueOr<Uuid>(r.at(i, "id"))}, "ruvidevi"));
                ++read;
            }
        }
    }
    const double readSeconds = seconds(readStart, Clock::now());

    // The replay, at the highest speed, to a probe agent that asked for it.
    const std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess ctl, recorder;
    ctl.start(OMBPROBE_PATH, {"--device", "lo", "--port", port, "--name", "ctl"});
    if (ctl.findLine("^READY") == "")
        return 1;
    ctl.writeLine("serve loaded record_uuid:string start_date:string duration:double agents_list:string");
    ctl.writeLine("serve loading progress:double");
    ctl.writeLine("serve replay_ended");
    recorder.start(OMBRECORDER_PATH, {"--device", "lo", "--port", port, "--database", folder}, {{"HOME", home.path()}});
    if (ctl.findLine("^AGENT_ENTERED Recorder", 20s) == "") {
        fprintf(stderr, "%s", recorder.dump().c_str());
        return 1;
    }
    std::this_thread::sleep_for(1000ms);
    size_t from = 0;
    const auto loadStart = Clock::now();
    ctl.writeLine("callargs Recorder load t1 string:" + record + " double:0 double:0");
    if (ctl.findLine("^CALLED loaded Recorder t1 ", 300s, &from) == "") {
        fprintf(stderr, "not loaded\n%s", recorder.dump().c_str());
        return 1;
    }
    const auto loaded = Clock::now();
    ctl.writeLine("callargs Recorder speed - double:1000000000");
    std::this_thread::sleep_for(200ms);
    const auto playStart = Clock::now();
    ctl.writeLine("callargs Recorder play -");
    if (ctl.findLine("^CALLED replay_ended Recorder", 600s, &from) == "") {
        fprintf(stderr, "the replay did not end\n");
        return 1;
    }
    const double playSeconds = seconds(playStart, Clock::now());
    recorder.sendSignal(SIGTERM);
    recorder.waitExit(20s);

    printf("record: %d values (one agent, one integer output)\n", events);
    printf("replay at the highest speed: %.0f events/s (%.3f s from play to its end; load %.3f s)\n", events / playSeconds,
           playSeconds, seconds(loadStart, loaded));
    printf("the same events read from the store alone: %.0f events/s (%zu events, %.3f s)\n", double(read) / readSeconds, read,
           readSeconds);
    return 0;
}
