// ombRecorder's records going out and coming back, on the loopback device: a record of a real
// agent exported and imported through the services, then replayed while a second recorder
// records what the replayed agent publishes (the same values, in order, with the same spacing at
// speed 1 and 4); a move to the middle, an agent filter, a CSV file replayed by a recorder without
// a database, paths outside the CSV folder refused; records started while the agents of an
// unloaded replay leave; moves asked for with nothing to move answered; two redundant recorders,
// the leader killed, the other one taking the record over; a recorder recording while it replays,
// whose record holds nothing of its replay.
#include "agent_process.h"

#include "csv.h"
#include "exchange.h"
#include "filters.h"

#include <storage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

using namespace agent_test;
using namespace ombstorage;

namespace {

const std::string kRecorder = OMBRECORDER_PATH;
const std::string kProbe = OMBPROBE_PATH;

struct Value1
{
    int64_t time;
    int32_t value;
};

// The integer values of an agent's output in a record of a store, in the store's order.
std::vector<Value1> countValues(const std::string &folder, const std::string &record, const std::string &source = "count")
{
    auto session = openSqliteSession(folder);
    session->execute(Statement(StatementId::RecUse, {}, "ruvidevi"));
    const auto id = Uuid::parse(record);
    std::vector<Value1> out;
    if (!id)
        return out;
    for (int32_t b = 0; b < 4; ++b) {
        const Result r = session->execute(Statement(StatementId::RecSelectEventsFull, {*id, b}, "ruvidevi"));
        for (size_t i = 0; i < r.rows.size(); ++i) {
            const Blob v = valueOr<Blob>(r.at(i, "value"));
            if (valueOr<std::string>(r.at(i, "source")) != source || valueOr<int8_t>(r.at(i, "type")) != 1 || v.size() != 4)
                continue;
            int32_t n = 0;
            memcpy(&n, v.data(), 4);
            out.push_back({valueOr<int64_t>(r.at(i, "time_us")), n});
        }
    }
    return out;
}

// The duration of a record as its row says it.
int64_t recordDurationUs(const std::string &folder, const std::string &record)
{
    auto session = openSqliteSession(folder);
    session->execute(Statement(StatementId::RecUse, {}, "ruvidevi"));
    const Result r = session->execute(Statement(StatementId::RecSelectRecordTimes, {*Uuid::parse(record)}, "ruvidevi"));
    return r.rows.empty() ? -1 : valueOr<int64_t>(r.at(0, "duration_us"));
}

// The agent and source of every row of a record of a store, in the store's order.
std::vector<std::pair<std::string, std::string>> recordRows(const std::string &folder, const std::string &record)
{
    auto session = openSqliteSession(folder);
    session->execute(Statement(StatementId::RecUse, {}, "ruvidevi"));
    const auto id = Uuid::parse(record);
    std::vector<std::pair<std::string, std::string>> out;
    for (int32_t b = 0; id && b < 4; ++b) {
        const Result r = session->execute(Statement(StatementId::RecSelectEventsFull, {*id, b}, "ruvidevi"));
        for (size_t i = 0; i < r.rows.size(); ++i)
            out.emplace_back(valueOr<std::string>(r.at(i, "agent")), valueOr<std::string>(r.at(i, "source")));
    }
    return out;
}

std::string after(const std::string &line, const std::string &key)
{
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size();
    return line.substr(start, line.find(' ', start) - start);
}

struct ReplayRun : testing::Test
{
    TempDir home;
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess plant, ctl, recorder, watcher;
    size_t from = 0;

    EnvChanges env() const { return {{"HOME", home.path()}}; }

    void SetUp() override
    {
        plant.start(kProbe, {"--device", "lo", "--port", port, "--name", "plant"});
        ctl.start(kProbe, {"--device", "lo", "--port", port, "--name", "ctl"});
        ASSERT_NE(plant.findLine("^READY"), "") << plant.dump();
        ASSERT_NE(ctl.findLine("^READY"), "") << ctl.dump();
        plant.writeLine("output count int");
        for (const char *command : {"serve record_uuid uuid:string", "serve recording_stopped",
                                    "serve receive_export record_uuid:string next_bucket_id:int next_uuid:string content:string",
                                    "serve loading progress:double",
                                    "serve loaded record_uuid:string start_date:string duration:double agents_list:string",
                                    "serve loading_failed path:string reason:string", "serve replay_ended", "serve paused",
                                    "serve moved_to duration:double", "serve filter_applied", "serve unloaded",
                                    "serve recordDeleted uuid:string success:bool", "serve records records_list:string",
                                    "serve context id:string start:string duration:double progress:double speed:double running:bool agents:string filter:string record:string"})
            ctl.writeLine(command);
    }
    void startRecorder(AgentProcess &p, const std::string &name, std::vector<std::string> extra)
    {
        std::vector<std::string> args{"--device", "lo", "--port", port, "--name", name, "--verbose"};
        args.insert(args.end(), extra.begin(), extra.end());
        p.start(kRecorder, args, env());
        ASSERT_NE(ctl.findLine("^AGENT_ENTERED " + name, 10s), "") << p.dump();
    }
    void startSecondRecorder(AgentProcess &a, AgentProcess &b, AgentProcess *&leader, AgentProcess *&follower);
    std::string ask(const std::string &call, const std::string &reply, std::chrono::milliseconds timeout = 10s)
    {
        ctl.writeLine("callargs " + call);
        return ctl.findLine(reply, timeout, &from);
    }
    void stop(AgentProcess &p)
    {
        p.sendSignal(SIGTERM);
        ASSERT_EQ(p.waitExit(20s), std::optional<int>(0)) << p.dump();
    }
};

// Spacing of consecutive values against the original's divided by the speed.
void expectSameSpacing(const std::vector<Value1> &original, const std::vector<Value1> &replayed, double speed, int64_t toleranceUs)
{
    ASSERT_EQ(replayed.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(replayed[i].value, original[i].value) << i;
        if (i) {
            const double want = static_cast<double>(original[i].time - original[i - 1].time) / speed;
            const double got = static_cast<double>(replayed[i].time - replayed[i - 1].time);
            EXPECT_NEAR(got, want, static_cast<double>(toleranceUs)) << "values " << i - 1 << " and " << i << " at speed " << speed;
        }
    }
}

TEST_F(ReplayRun, RecordExportImportAndReplay)
{
    startRecorder(recorder, "Recorder", {"--database", home.file("db")});
    startRecorder(watcher, "Watcher", {"--database", home.file("watch")});
    std::this_thread::sleep_for(2500ms);   // the recorders map the plant and subscribe to it

    // A record of eight values 400 ms apart.
    const std::string started = ask("Recorder record t1 string:source string:p string:demo", "^CALLED record_uuid Recorder t1 uuid=");
    ASSERT_NE(started, "") << recorder.dump();
    const std::string record = after(started, "uuid=");
    std::this_thread::sleep_for(300ms);
    for (int i = 1; i <= 8; ++i) {
        plant.writeLine("write count " + std::to_string(i));
        std::this_thread::sleep_for(400ms);
    }
    ASSERT_NE(ask("Recorder stop_recording t2", "^CALLED recording_stopped Recorder t2"), "");
    const auto original = countValues(home.file("db"), record);
    ASSERT_EQ(original.size(), 8u);
    const int64_t durationUs = recordDurationUs(home.file("db"), record);
    ASSERT_GT(durationUs, original.back().time);

    // Exported through the service: the same text as the export of the store (the probe shows
    // line feeds as spaces).
    std::string content;
    {
        auto session = openSqliteSession(home.file("db"));
        ombrecorder::RecordStore store(std::move(session), "ruvidevi", 1, 0);
        ASSERT_TRUE(store.prepare({ombrecorder::kMainSection}));
        ombrecorder::RecordExchange exchange(store, 50000);
        content = exchange.exportRecord(record, 0, "", -1, true, true).content;
    }
    std::string oneLine = content;
    for (char &c : oneLine)
        if (c == '\n' || c == '\r')
            c = ' ';
    const std::string exported = ask("Recorder export t3 string:" + record + " int:0 string: int:-1 bool:true bool:false",
                                     "^CALLED receive_export Recorder t3 ");
    EXPECT_NE(exported.find("next_uuid= content=" + oneLine), std::string::npos) << exported << "\n" << oneLine;
    const std::string csvFile = home.write("record.csv", content);

    // Imported as a new record: the same values at the same times, the same duration; the name given.
    const std::string imported = ask("Recorder import t4 string:copy bool:true string:demo file:" + csvFile,
                                     "^CALLED record_uuid Recorder t4 uuid=");
    const std::string copy = after(imported, "uuid=");
    ASSERT_TRUE(Uuid::parse(copy)) << imported << recorder.dump();
    const auto copied = countValues(home.file("db"), copy);
    ASSERT_EQ(copied.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(copied[i].time, original[i].time);
    EXPECT_NE(ask("Recorder get_records t5 string:demo", "^CALLED records Recorder t5 records_list=.*\"uuid\":\"" + copy + "\",\"name\":\"copy\""), "");
    EXPECT_EQ(recordDurationUs(home.file("db"), copy), durationUs);

    // The real plant leaves: what the watcher records now comes from the replayed one.
    plant.writeLine("exit");
    ASSERT_NE(ctl.findLine("^AGENT_EXITED plant", 20s), "");
    // (the line of its peer's exit ends with a line feed, written out as it comes from a peer)
    EXPECT_NE(recorder.findLine("DEBUG;zyreIncoming;<-plant exited\\\\n$", 10s), "") << recorder.dump();

    for (const double speed : {1.0, 4.0}) {
        const std::string token = "s" + std::to_string(static_cast<int>(speed));
        const std::string watched = ask("Watcher record " + token + " string:w string:p string:t", "^CALLED record_uuid Watcher " + token);
        ASSERT_NE(watched, "");
        const std::string loaded = ask("Recorder load " + token + " string:" + copy + " double:0 double:0",
                                       "^CALLED loaded Recorder " + token + " ", 20s);
        ASSERT_NE(loaded, "") << recorder.dump();
        // the agents of the record, in the order the record first names them
        EXPECT_TRUE(loaded.find("agents_list=[\"ctl\",\"plant\"]") != std::string::npos
                    || loaded.find("agents_list=[\"plant\",\"ctl\"]") != std::string::npos) << loaded;
        std::this_thread::sleep_for(1500ms);   // the watcher maps the replayed plant
        ctl.writeLine("callargs Recorder speed - double:" + std::to_string(speed));
        ctl.writeLine("callargs Recorder play -");
        ASSERT_NE(ctl.findLine("^CALLED replay_ended Recorder -", 20s, &from), "") << recorder.dump();
        std::this_thread::sleep_for(300ms);
        ASSERT_NE(ask("Watcher stop_recording e" + token, "^CALLED recording_stopped Watcher e" + token), "");
        expectSameSpacing(original, countValues(home.file("watch"), after(watched, "uuid=")), speed, 80000);
    }

    // Moved to the middle: what comes before is played at once, the rest in order from there.
    {
        const std::string watched = ask("Watcher record m1 string:w string:p string:t", "^CALLED record_uuid Watcher m1");
        const std::string loaded = ask("Recorder load m2 string:" + copy + " double:0 double:0", "^CALLED loaded Recorder m2 ", 20s);
        ASSERT_NE(loaded, "");
        std::this_thread::sleep_for(1500ms);
        const double middle = static_cast<double>(original[3].time + 100000) / 1e6;
        EXPECT_NE(ask("Recorder move_to m3 double:" + std::to_string(middle), "^CALLED moved_to Recorder m3 duration="), "");
        ctl.writeLine("callargs Recorder play -");
        ASSERT_NE(ctl.findLine("^CALLED replay_ended Recorder -", 20s, &from), "");
        std::this_thread::sleep_for(300ms);
        ASSERT_NE(ask("Watcher stop_recording m4", "^CALLED recording_stopped Watcher m4"), "");
        const auto got = countValues(home.file("watch"), after(watched, "uuid="));
        ASSERT_GE(got.size(), 4u);
        std::vector<int32_t> tail;
        for (size_t i = got.size() - 4; i < got.size(); ++i)
            tail.push_back(got[i].value);
        EXPECT_EQ(tail, (std::vector<int32_t>{5, 6, 7, 8}));
        // The context tells the loaded record and its progress at the end.
        EXPECT_NE(ask("Recorder get_context m5", "^CALLED context Recorder m5 id=" + copy + " start=.* running=false agents=\\[(\"ctl\",\"plant\"|\"plant\",\"ctl\")\\] filter=\\[\\] record=$"), "");
    }

    // Filtered on another agent: the plant is not replayed.
    {
        const std::string watched = ask("Watcher record f1 string:w string:p string:t", "^CALLED record_uuid Watcher f1");
        ASSERT_NE(ask("Recorder load f2 string:" + copy + " double:0 double:0", "^CALLED loaded Recorder f2 ", 20s), "");
        EXPECT_NE(ask("Recorder filter_replaying_agents f3 string:[\"nobody\"]", "^CALLED filter_applied Recorder f3"), "");
        std::this_thread::sleep_for(500ms);
        ctl.writeLine("callargs Recorder speed - double:8");
        ctl.writeLine("callargs Recorder play -");
        ASSERT_NE(ctl.findLine("^CALLED replay_ended Recorder -", 20s, &from), "");
        std::this_thread::sleep_for(300ms);
        ASSERT_NE(ask("Watcher stop_recording f4", "^CALLED recording_stopped Watcher f4"), "");
        EXPECT_TRUE(countValues(home.file("watch"), after(watched, "uuid=")).empty());
        // The loaded record cannot be deleted; another one can, and the caller is told.
        EXPECT_NE(ask("Recorder delete f5 string:" + copy, "^CALLED recordDeleted Recorder f5 uuid=" + copy + " success=false"), "");
        EXPECT_NE(ask("Recorder delete f6 string:" + record, "^CALLED recordDeleted Recorder f6 uuid=" + record + " success=true"), "");
        EXPECT_NE(ask("Recorder unload f7", "^CALLED unloaded Recorder f7"), "");
    }
    stop(recorder);

    // A recorder without a database replays the CSV file; paths leading out of its folder, by
    // default the home folder, are refused.
    AgentProcess offline;
    startRecorder(offline, "Offline", {});
    const std::string watched = ask("Watcher record c1 string:w string:p string:t", "^CALLED record_uuid Watcher c1");
    // Files with nothing to replay are refused too, with what is wrong with them: empty, a header
    // alone, lines that are not events, bytes that are no text at all. No replay stays loaded.
    const std::string header = ombrecorder::csv::kHeader;
    home.write("empty.csv", "");
    home.write("header.csv", header + "\n");
    home.write("bad.csv", header + "\nnot;an;event\n");
    const char noise[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\x80\x08\x06\xf4\x78\xd4\xfa\n\xa7\x13";
    home.write("noise.csv", std::string(noise, sizeof noise - 1));
    // Lines of five fields are events, a uuid or a value missing (which import refuses).
    home.write("nouuid.csv", header + "\nnot-a-uuid;0;2;count;1;;5\n");
    home.write("novalue.csv", header + "\n" + makeTimeUuid().text() + ";250000;mill;count;1\n");
    const struct
    {
        std::string path, reason;   // the reason as a pattern
    } refusals[] = {
        {"/etc/hostname", "Unable to load file /etc/hostname\\. It is outside the folder of the CSV files \\("},
        {"../x.csv", "Unable to load file \\.\\./x\\.csv\\. "},
        {"missing.csv", "Unable to load file missing\\.csv\\. No such file or directory$"},
        {"empty.csv", "Fail reading file empty\\.csv\\. It is empty$"},
        {"header.csv", "Nothing has been loaded from file header\\.csv\\. Is the record empty \\?$"},
        {"bad.csv", "Nothing has been loaded from file bad\\.csv\\. Wrong CSV format at position "
                        + std::to_string(header.size() + 1) + "$"},
        {"noise.csv", "Nothing has been loaded from file noise\\.csv\\. Wrong CSV format at position 6$"},
    };
    for (const auto &refused : refusals) {
        EXPECT_NE(ask("Offline load_file c2 string:" + refused.path,
                      "^CALLED loading_failed Offline c2 path=" + refused.path + " reason=" + refused.reason), "")
            << refused.path << offline.dump();
        EXPECT_NE(ask("Offline get_context c2", "^CALLED context Offline c2 id= start= "), "") << refused.path;
    }
    for (const auto &[file, loaded] : {std::pair<std::string, std::string>{"nouuid.csv", "duration=0(\\.0+)? agents_list=\\[\"2\"\\]"},
                                       {"novalue.csv", "duration=0\\.250* agents_list=\\[\"mill\"\\]"}})
        EXPECT_NE(ask("Offline load_file c2 string:" + file, "^CALLED loaded Offline c2 record_uuid=" + file + " .*" + loaded), "")
            << file << offline.dump();
    // The export's own file lasts as long as the record, after its last value too.
    const std::string fileLoaded = ask("Offline load_file c3 string:record.csv", "^CALLED loaded Offline c3 record_uuid=record.csv ", 20s);
    ASSERT_NE(fileLoaded, "") << offline.dump();
    EXPECT_NEAR(std::stod(after(fileLoaded, "duration=")), static_cast<double>(durationUs) / 1e6, 0.002)
        << fileLoaded;
    std::this_thread::sleep_for(1500ms);
    ctl.writeLine("callargs Offline speed - double:2");
    ctl.writeLine("callargs Offline play -");
    ASSERT_NE(ctl.findLine("^CALLED replay_ended Offline -", 20s, &from), "") << offline.dump();
    std::this_thread::sleep_for(300ms);
    ASSERT_NE(ask("Watcher stop_recording c4", "^CALLED recording_stopped Watcher c4"), "");
    expectSameSpacing(original, countValues(home.file("watch"), after(watched, "uuid=")), 2.0, 80000);
    stop(offline);
    stop(watcher);
}

// A CSV file of events in the export format, line by line.
struct CsvFile
{
    std::string content = std::string(ombrecorder::csv::kHeader) + "\n";
    void line(int64_t timeUs, const std::string &agent, const std::string &source, int kind, std::optional<Blob> value)
    {
        content += ombrecorder::csv::eventLine(makeTimeUuid(), timeUs, agent, source, kind, std::nullopt, value, true) + "\n";
    }
    static std::optional<Blob> text(const std::string &t) { return Blob(t.begin(), t.end()); }
};

// A record of the agent "mill": its snapshot, then the values 1 to `values` of its output "count",
// `stepUs` apart.
CsvFile millRecord(int32_t values, int64_t stepUs)
{
    CsvFile file;
    file.line(0, "SNAPSHOT", "SNAPSHOT_BEGIN", 0, std::nullopt);
    file.line(0, "mill", "DEFINITION", 17, CsvFile::text(R"({"definition": {"name": "mill", "outputs": [{"name": "count", "type": "INTEGER"}]}})"));
    file.line(0, "SNAPSHOT", "SNAPSHOT_END", 0, std::nullopt);
    for (int32_t i = 1; i <= values; ++i) {
        Blob v(4);
        memcpy(v.data(), &i, 4);
        file.line(i * stepUs, "mill", "count", 1, v);
    }
    return file;
}

// An agent that joined the network after the record began (its definition and mapping a second
// into the record, its first value 100 ms after them) is replayed from its first value at speed 2
// to an agent mapped to it before the load; then a plain stop of the recorder, its replay still
// loaded, logs no error.
TEST_F(ReplayRun, AnAgentThatJoinedLaterIsReplayedFromItsFirstValue)
{
    CsvFile file;
    file.line(0, "SNAPSHOT", "SNAPSHOT_BEGIN", 0, std::nullopt);
    file.line(0, "SNAPSHOT", "SNAPSHOT_END", 0, std::nullopt);
    file.line(1000000, "late", "ENTERED", 15, CsvFile::text("0123456789abcdef0123456789abcdef"));
    file.line(1000000, "late", "DEFINITION", 17,
              CsvFile::text(R"({"definition": {"name": "late", "outputs": [{"name": "count", "type": "INTEGER"}]}})"));
    file.line(1000000, "late", "MAPPING", 8, CsvFile::text(R"({"mappings": []})"));
    for (int32_t i = 1; i <= 6; ++i) {
        Blob v(4);
        memcpy(v.data(), &i, 4);
        file.line(1000000 + i * 100000, "late", "count", 1, v);
    }
    home.write("late.csv", file.content);

    startRecorder(recorder, "Offline", {"--csv_folder", home.path()});
    ctl.writeLine("input got int");
    ctl.writeLine("map got late count");
    ASSERT_NE(ask("Offline load_file l1 string:late.csv", "^CALLED loaded Offline l1 record_uuid=late.csv .* agents_list=\\[\"late\"\\]", 20s),
              "") << recorder.dump();
    ctl.writeLine("callargs Offline speed - double:2");
    ctl.writeLine("callargs Offline play -");
    for (int i = 1; i <= 6; ++i)
        EXPECT_NE(ctl.findLine("^INPUT got " + std::to_string(i) + "$", 5s, &from), "") << i << ctl.dump() << recorder.dump();
    ASSERT_NE(ctl.findLine("^CALLED replay_ended Offline -", 10s), "") << recorder.dump();

    stop(recorder);
    EXPECT_EQ(recorder.count("ERROR"), 0u) << recorder.dump();
}

// A stop order for an agent the recorder replays stops that agent, not the recorder: the replay
// and the recorder's services go on.
TEST_F(ReplayRun, AStopOrderForAReplayedAgentStopsThatAgentAlone)
{
    home.write("mill.csv", millRecord(8, 500000).content);

    startRecorder(recorder, "Offline", {"--csv_folder", home.path()});
    ASSERT_NE(ask("Offline load_file l1 string:mill.csv", "^CALLED loaded Offline l1 record_uuid=mill.csv ", 20s), "")
        << recorder.dump();
    ASSERT_NE(ctl.findLine("^AGENT_ENTERED mill", 10s), "") << recorder.dump();
    ctl.writeLine("input got int");
    ctl.writeLine("map got mill count");
    ctl.writeLine("callargs Offline play -");
    ASSERT_NE(ctl.findLine("^INPUT got [0-9]", 10s, &from), "") << ctl.dump() << recorder.dump();

    ctl.writeLine("stop_agent mill");
    ASSERT_NE(ctl.findLine("^AGENT_EXITED mill", 10s, &from), "") << ctl.dump() << recorder.dump();
    // The recorder goes on: it answers, plays the record to its end and stops only when asked.
    EXPECT_NE(ask("Offline get_context g1", "^CALLED context Offline g1 id=mill.csv "), "") << recorder.dump();
    EXPECT_NE(ctl.findLine("^CALLED replay_ended Offline -", 20s, &from), "") << recorder.dump();
    EXPECT_EQ(recorder.findLine("LOOP_STOPPED", 0ms), "") << recorder.dump();
    EXPECT_TRUE(recorder.alive()) << recorder.dump();
    EXPECT_NE(ask("Offline unload u1", "^CALLED unloaded Offline u1"), "");
    stop(recorder);
}

// "play" asked for while the load still waits for an agent running at load time to know the
// replayed ones (here an agent whose library answers nothing for 30 s, while its peer stays on the
// network: it would hold the load for as long, and for good if it never came back): the replay is
// running at once, the load is ready after 10 s all the same, and the replay's clock starts then,
// so that every value is played in its time.
TEST_F(ReplayRun, APlayAskedForWhileTheLoadWaitsStartsOnceItIsReady)
{
    home.write("mill.csv", millRecord(4, 300000).content);
    startRecorder(recorder, "Offline", {"--csv_folder", home.path()});
    AgentProcess sleeper;
    sleeper.start(kProbe, {"--device", "lo", "--port", port, "--name", "sleeper"});
    ASSERT_NE(ctl.findLine("^AGENT_ENTERED sleeper", 10s), "") << sleeper.dump();
    std::this_thread::sleep_for(1s);   // the recorder knows it too
    sleeper.writeLine("block 30000");

    ctl.writeLine("callargs Offline load_file l1 string:mill.csv");
    ASSERT_NE(ctl.findLine("^AGENT_ENTERED mill", 10s), "") << recorder.dump();
    ctl.writeLine("input got int");
    ctl.writeLine("map got mill count");
    ctl.writeLine("callargs Offline play -");
    EXPECT_NE(ask("Offline get_context g1", "^CALLED context Offline g1 id=mill.csv .* running=true "), "") << recorder.dump();
    EXPECT_EQ(ctl.findLine("^CALLED loaded Offline l1 ", 0ms), "") << "the load did not wait";
    ASSERT_NE(ctl.findLine("^CALLED loaded Offline l1 record_uuid=mill.csv ", 20s), "") << recorder.dump();
    // Played from the start in its time, to its end. (The end is a call to ctl, the last value a
    // publication of the replayed agent: ctl may hear the call first.)
    size_t played = from;
    for (int i = 1; i <= 4; ++i)
        EXPECT_NE(ctl.findLine("^INPUT got " + std::to_string(i) + "$", 5s, &from), "") << i << ctl.dump() << recorder.dump();
    EXPECT_NE(ctl.findLine("^CALLED replay_ended Offline -", 5s, &played), "") << ctl.dump() << recorder.dump();
    EXPECT_NE(recorder.findLine("Some agents that were online at init do not know our replayed agents yet", 0ms), "");
    EXPECT_EQ(ctl.findLine("^AGENT_EXITED sleeper", 0ms), "") << "the agent that did not answer left the network";
    stop(recorder);
}

// A load of a text that names no record unloads the replay loaded and loads the record of the nil
// uuid, which no record has: an empty replay. A speed of 0 holds the replay where it is; a
// negative or an infinite one, or no number, is refused.
TEST_F(ReplayRun, ALoadOfNoRecordAndSpeedsOfZeroAndLess)
{
    home.write("mill.csv", millRecord(4, 300000).content);
    startRecorder(recorder, "Recorder", {"--database", home.file("db"), "--csv_folder", home.path()});
    ASSERT_NE(ask("Recorder load_file l1 string:mill.csv", "^CALLED loaded Recorder l1 record_uuid=mill.csv ", 20s), "")
        << recorder.dump();
    ctl.writeLine("callargs Recorder speed - double:0");
    ctl.writeLine("callargs Recorder play -");
    std::this_thread::sleep_for(600ms);
    EXPECT_NE(ask("Recorder get_context g1", "^CALLED context Recorder g1 id=mill.csv .* progress=0\\.0+ speed=0\\.0+ running=true "), "")
        << ctl.dump() << recorder.dump();
    for (const char *speed : {"-1", "inf", "nan"})
        ctl.writeLine(std::string("callargs Recorder speed - double:") + speed);
    EXPECT_NE(ask("Recorder get_context g2", "^CALLED context Recorder g2 id=mill.csv .* speed=0\\.0+ "), "") << ctl.dump();
    std::this_thread::sleep_for(200ms);   // the recorder's log lines come by another pipe
    EXPECT_EQ(recorder.count("WARNING;speed_callback;Replay speed .* refused: it must be a number of 0 or more$"), 3u) << recorder.dump();

    EXPECT_NE(ask("Recorder load l2 string:not-a-uuid double:0 double:0", "^CALLED unloaded Recorder l2$"), "") << recorder.dump();
    EXPECT_NE(ctl.findLine("^CALLED loaded Recorder l2 record_uuid=00000000-0000-0000-0000-000000000000 start_date=1970-01-01 00:00:00 "
                           "duration=0\\.0+ agents_list=\\[\\]$", 10s, &from), "")
        << ctl.dump() << recorder.dump();
    EXPECT_NE(recorder.findLine("WARNING;loadActor;No record found for loading$", 0ms), "") << recorder.dump();
    EXPECT_NE(ask("Recorder get_context g3", "^CALLED context Recorder g3 id=00000000-0000-0000-0000-000000000000 "), "");
    stop(recorder);
}

// A leader tells the others of every record it starts and stops, with the record's uuid: a record
// that replaces a running one is told as the stop of the one (flag 0 and its uuid), then the start
// of the other; the stop asked for, with the uuid of the record it stops.
TEST_F(ReplayRun, ALeaderTellsTheStartAndStopOfEveryRecord)
{
    startRecorder(recorder, "Recorder", {"--database", home.file("db"), "--redundancy"});
    ASSERT_NE(recorder.findLine("Context is initiated", 15s), "") << recorder.dump();   // it leads, and has told so
    ctl.writeLine("listen Recorder");
    ctl.writeLine("join Recorder");
    std::this_thread::sleep_for(1s);
    const std::string first = after(ask("Recorder record t1 string:one string:p string:t", "^CALLED record_uuid Recorder t1 uuid="), "uuid=");
    const std::string second = after(ask("Recorder record t2 string:two string:p string:t", "^CALLED record_uuid Recorder t2 uuid="), "uuid=");
    ASSERT_TRUE(Uuid::parse(first) && Uuid::parse(second)) << recorder.dump();
    ASSERT_NE(ask("Recorder stop_recording t3", "^CALLED recording_stopped Recorder t3"), "") << recorder.dump();
    size_t heard = 0;
    for (const std::string &context : {"0x01 " + first, "0x00 " + first, "0x01 " + second, "0x00 " + second})
        EXPECT_NE(ctl.findLine("^HEARD Recorder Recorder " + context + "$", 5s, &heard), "") << context << "\n" << ctl.dump();
    EXPECT_EQ(ctl.findLine("^HEARD Recorder Recorder ", 0ms, &heard), "") << ctl.dump();
    stop(recorder);
}

// A redundant recorder without a store that takes a context from a peer writes nothing and says
// nothing of it: no progress published (it has no "record_progress" output).
TEST_F(ReplayRun, AnOfflineRecorderTakingAContextSaysNothing)
{
    startRecorder(recorder, "Recorder", {"--redundancy"});
    ctl.writeLine("join Recorder");
    std::this_thread::sleep_for(1s);
    ctl.writeLine("shout Recorder 1 " + makeTimeUuid().text());
    ASSERT_NE(recorder.findLine("INFO;zyreIncoming;Context received$", 10s), "") << recorder.dump();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(recorder.count("record_progress"), 0u) << recorder.dump();
    EXPECT_EQ(recorder.count("Recording into"), 0u) << recorder.dump();
    stop(recorder);
}

// A recorder that records while it replays keeps what the network does, not its own replay: the
// agent it stands in for is neither entered nor heard in its record, while a real agent's values
// written meanwhile are.
TEST_F(ReplayRun, ARecordMadeWhileReplayingHoldsNothingOfTheReplay)
{
    home.write("mill.csv", millRecord(5, 200000).content);

    startRecorder(recorder, "Recorder", {"--database", home.file("db"), "--csv_folder", home.path()});
    std::this_thread::sleep_for(2500ms);   // the recorder maps the plant and subscribes to it
    ASSERT_NE(ask("Recorder load_file l1 string:mill.csv", "^CALLED loaded Recorder l1 record_uuid=mill.csv ", 20s), "")
        << recorder.dump();
    ASSERT_NE(ctl.findLine("^AGENT_ENTERED mill", 10s), "") << recorder.dump();
    std::this_thread::sleep_for(1500ms);   // time enough for the recorder to map the replayed mill
    const std::string started = ask("Recorder record r1 string:meanwhile string:p string:demo", "^CALLED record_uuid Recorder r1 uuid=");
    ASSERT_NE(started, "") << recorder.dump();
    const std::string record = after(started, "uuid=");
    ctl.writeLine("callargs Recorder play -");
    plant.writeLine("write count 42");
    ASSERT_NE(ctl.findLine("^CALLED replay_ended Recorder -", 20s, &from), "") << recorder.dump();
    std::this_thread::sleep_for(300ms);
    ASSERT_NE(ask("Recorder stop_recording s1", "^CALLED recording_stopped Recorder s1"), "") << recorder.dump();

    const auto rows = recordRows(home.file("db"), record);
    for (const auto &[agent, source] : rows)
        EXPECT_NE(agent, "mill") << source;
    std::vector<int32_t> plantValues;
    for (const auto &v : countValues(home.file("db"), record))
        plantValues.push_back(v.value);
    EXPECT_EQ(plantValues, (std::vector<int32_t>{42}));
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::pair<std::string, std::string>("plant", "ENTERED")), rows.end());
    stop(recorder);
}

// A record started while the agents of an unloaded replay leave, as the editor's "START
// RECORDING" does on a recorder that holds a replay played to its end ("unload", then "record"):
// the recorder learns of the replayed agents leaving on the thread that destroys them, and keeps
// its record's snapshot of the agents present on the network thread. Many replayed agents, and a
// burst of records sent as they start leaving, make the two meet; freed memory is overwritten
// (glibc's malloc perturbation) so that any use of it fails at once. The recorder goes on and
// answers every request.
TEST_F(ReplayRun, RecordsStartedWhileTheReplayedAgentsLeaveKeepTheRecorderRunning)
{
    CsvFile file;
    constexpr int kAgents = 150;
    const std::string description(2000, 'd');
    file.line(0, "SNAPSHOT", "SNAPSHOT_BEGIN", 0, std::nullopt);
    for (int a = 0; a < kAgents; ++a) {
        const std::string name = "mill" + std::to_string(a);
        file.line(0, name, "DEFINITION", 17,
             CsvFile::text("{\"definition\": {\"name\": \"" + name + "\", \"description\": \"" + description
                  + "\", \"outputs\": [{\"name\": \"count\", \"type\": \"INTEGER\"}]}}"));
    }
    file.line(0, "SNAPSHOT", "SNAPSHOT_END", 0, std::nullopt);
    Blob one(4);
    const int32_t value = 1;
    memcpy(one.data(), &value, 4);
    file.line(400000, "mill0", "count", 1, one);
    home.write("mills.csv", file.content);

    EnvChanges perturbed = env();
    perturbed.push_back({"GLIBC_TUNABLES", "glibc.malloc.perturb=165"});
    recorder.start(kRecorder, {"--device", "lo", "--port", port, "--name", "Recorder", "--database", home.file("db"),
                               "--csv_folder", home.path()}, perturbed);
    ASSERT_NE(ctl.findLine("^AGENT_ENTERED Recorder", 10s), "") << recorder.dump();
    constexpr int kRecordsAtOnce = 20;
    for (int cycle = 0; cycle < 10; ++cycle) {
        const std::string c = std::to_string(cycle);
        ASSERT_NE(ask("Recorder load_file l" + c + " string:mills.csv", "^CALLED loaded Recorder l" + c + " ", 30s), "")
            << recorder.dump();
        // Played to its end at x2.0.
        ctl.writeLine("callargs Recorder speed - double:2");
        ctl.writeLine("callargs Recorder play -");
        ASSERT_NE(ctl.findLine("^CALLED replay_ended Recorder -", 10s, &from), "") << recorder.dump();
        ctl.writeLine("callargs Recorder unload u" + c);
        ASSERT_NE(ctl.findLine("^AGENT_EXITED mill", 10s, &from), "") << recorder.dump();
        for (int k = 0; k < kRecordsAtOnce; ++k)
            ctl.writeLine("callargs Recorder record r" + c + "_" + std::to_string(k) + " string:again string:p string:demo");
        ASSERT_NE(ctl.findLine("^CALLED record_uuid Recorder r" + c + "_" + std::to_string(kRecordsAtOnce - 1) + " uuid=", 20s, &from), "")
            << recorder.dump();
        ASSERT_NE(ask("Recorder stop_recording s" + c, "^CALLED recording_stopped Recorder s" + c, 20s), "") << recorder.dump();
    }
    EXPECT_TRUE(recorder.alive()) << recorder.dump();
    stop(recorder);
}

// A move asked for while nothing can move is answered all the same, at 0 (the editor waits for
// the answer behind its busy screen): with no replay loaded, and with a replay of nothing but its
// snapshot's markers.
TEST_F(ReplayRun, AMoveWithNothingToMoveIsAnsweredAtZero)
{
    CsvFile file;
    file.line(0, "SNAPSHOT", "SNAPSHOT_BEGIN", 0, std::nullopt);
    file.line(0, "SNAPSHOT", "SNAPSHOT_END", 0, std::nullopt);
    home.write("markers.csv", file.content);
    startRecorder(recorder, "Offline", {"--csv_folder", home.path()});
    EXPECT_NE(ask("Offline move_to m1 double:3.5", "^CALLED moved_to Offline m1 duration=0(\\.0+)?$"), "") << recorder.dump();
    ASSERT_NE(ask("Offline load_file l1 string:markers.csv", "^CALLED loaded Offline l1 record_uuid=markers.csv .* duration=0"), "")
        << recorder.dump();
    EXPECT_NE(ask("Offline move_to m2 double:3.5", "^CALLED moved_to Offline m2 duration=0(\\.0+)?$"), "") << recorder.dump();
    EXPECT_NE(ask("Offline unload u1", "^CALLED unloaded Offline u1"), "");
    EXPECT_NE(ask("Offline move_to m3 double:1", "^CALLED moved_to Offline m3 duration=0(\\.0+)?$"), "") << recorder.dump();
    stop(recorder);
}

// A second redundant recorder of the name, beside the leading `a`: either may win the election
// between them; the one that loses follows. Returns once the new leader has had its context.
void ReplayRun::startSecondRecorder(AgentProcess &a, AgentProcess &b, AgentProcess *&leader, AgentProcess *&follower)
{
    b.start(kRecorder, {"--device", "lo", "--port", port, "--name", "Recorder", "--verbose", "--database", home.file("db"),
                        "--redundancy"}, env());
    for (int i = 0; i < 150 && !leader; ++i) {
        if (a.findLine("Agent has lost election and is now looser", 50ms) != "") {
            leader = &b;
            follower = &a;
        } else if (b.findLine("Agent has lost election and is now looser", 50ms) != "") {
            leader = &a;
            follower = &b;
        }
    }
    std::this_thread::sleep_for(2500ms);
}

// The end of a record as its row says it (nullopt while the record runs).
std::optional<int32_t> recordEndDate(const std::string &folder, const std::string &record)
{
    auto session = openSqliteSession(folder);
    session->execute(Statement(StatementId::RecUse, {}, "ruvidevi"));
    const Result r = session->execute(Statement(StatementId::RecSelectRecordTimes, {*Uuid::parse(record)}, "ruvidevi"));
    if (r.rows.empty() || std::holds_alternative<std::monostate>(r.at(0, "end_date")))
        return std::nullopt;
    return valueOr<Date>(r.at(0, "end_date")).days;
}

// Two redundant recorders of one name: one leads and answers, the other follows its record; the
// leader killed, the other takes over and the record goes on.
TEST_F(ReplayRun, RedundantRecorderTakesOver)
{
    AgentProcess a, b;
    startRecorder(a, "Recorder", {"--database", home.file("db"), "--redundancy"});
    // A request made before the role is known waits for it, then runs with its token.
    ctl.writeLine("callargs Recorder record t0 string:early string:p string:t");
    ASSERT_NE(a.findLine("I'm the leader, execution of 1 service\\(s\\) received before election", 15s), "") << a.dump();
    EXPECT_NE(ctl.findLine("^CALLED record_uuid Recorder t0 uuid=", 10s), "");
    AgentProcess *leader = nullptr, *follower = nullptr;
    startSecondRecorder(a, b, leader, follower);
    ASSERT_NE(leader, nullptr) << a.dump() << b.dump();
    AgentProcess &first = *leader, &second = *follower;
    size_t seen = second.lines().size();
    const std::string started = ask("Recorder record t1 string:kept string:p string:t", "^CALLED record_uuid Recorder t1 uuid=");
    ASSERT_NE(started, "");
    const std::string record = after(started, "uuid=");
    EXPECT_NE(second.findLine("INFO;zyreIncoming;Context received$", 10s, &seen), "") << second.dump();
    plant.writeLine("write count 1");
    std::this_thread::sleep_for(1500ms);   // written once a second

    first.sendSignal(SIGKILL);
    first.waitExit(5s);
    ASSERT_NE(second.findLine("Agent has won election and is now leader", 30s), "") << second.dump();
    ASSERT_NE(ctl.findLine("^AGENT_EXITED Recorder", 30s), "");
    std::this_thread::sleep_for(3500ms);   // the new leader waits for a context, then goes on with its own
    plant.writeLine("write count 2");
    std::this_thread::sleep_for(500ms);
    ASSERT_NE(ask("Recorder stop_recording t2", "^CALLED recording_stopped Recorder t2"), "") << second.dump();
    stop(second);
    std::vector<int32_t> values;
    for (const auto &v : countValues(home.file("db"), record))
        values.push_back(v.value);
    // The value before the kill was written by both; the one after by the new leader.
    EXPECT_EQ(values, (std::vector<int32_t>{1, 1, 2}));
}

// A recorder that loses the election handles what waited for its role only once the leader's
// context reaches it, not as it loses. (The lowest peer id wins: a second recorder is started again
// until it is the one that loses.)
TEST_F(ReplayRun, ARecorderThatLosesWaitsForTheLeadersContext)
{
    AgentProcess a;
    startRecorder(a, "Recorder", {"--database", home.file("db"), "--redundancy"});
    ASSERT_NE(a.findLine("Context is initiated", 15s), "") << a.dump();
    for (int attempt = 0; attempt < 8; ++attempt) {
        AgentProcess b;
        b.start(kRecorder, {"--device", "lo", "--port", port, "--name", "Recorder", "--verbose", "--database", home.file("db"),
                            "--redundancy"}, env());
        size_t lost = 0;
        const std::string loss = b.findLine("Agent has lost election and is now looser|Agent has won election", 15s, &lost);
        ASSERT_NE(loss, "") << b.dump();
        if (loss.find("lost") == std::string::npos) {
            stop(b);
            ASSERT_NE(a.findLine("Agent has won election and is now leader", 15s), "") << a.dump();
            continue;
        }
        // The leader shouts its context as it starts a record, if it has not already.
        ASSERT_NE(ask("Recorder record t" + std::to_string(attempt) + " string:r string:p string:t",
                      "^CALLED record_uuid Recorder t" + std::to_string(attempt) + " uuid="), "");
        size_t initiated = lost, received = lost;
        ASSERT_NE(b.findLine("Context is initiated", 10s, &initiated), "") << b.dump();
        ASSERT_NE(b.findLine("Context received", 0ms, &received), "") << b.dump();
        EXPECT_LT(received, initiated) << b.dump();
        stop(b);
        stop(a);
        return;
    }
    GTEST_SKIP() << "the second recorder won every election";
}

// A recorder that follows the leader's record and stops leaves that record running: its row is not
// ended by the follower, and the leader ends it.
TEST_F(ReplayRun, AFollowerThatStopsLeavesTheRecordRunning)
{
    AgentProcess a, b;
    startRecorder(a, "Recorder", {"--database", home.file("db"), "--redundancy"});
    ASSERT_NE(a.findLine("Agent was alone and is now master|Agent has won election", 15s), "") << a.dump();
    AgentProcess *leader = nullptr, *follower = nullptr;
    startSecondRecorder(a, b, leader, follower);
    ASSERT_NE(leader, nullptr) << a.dump() << b.dump();
    size_t seen = follower->lines().size();
    const std::string started = ask("Recorder record t1 string:led string:p string:t", "^CALLED record_uuid Recorder t1 uuid=");
    ASSERT_NE(started, "");
    const std::string record = after(started, "uuid=");
    ASSERT_NE(follower->findLine("INFO;zyreIncoming;Context received$", 10s, &seen), "") << follower->dump();
    stop(*follower);
    EXPECT_EQ(recordEndDate(home.file("db"), record), std::nullopt) << follower->dump();
    ASSERT_NE(ask("Recorder stop_recording t2", "^CALLED recording_stopped Recorder t2"), "") << leader->dump();
    EXPECT_NE(recordEndDate(home.file("db"), record), std::nullopt);
    stop(*leader);
}

} // namespace
