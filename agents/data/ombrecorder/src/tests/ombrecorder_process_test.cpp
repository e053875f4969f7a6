// ombRecorder as a program on the loopback device: its command line, and records of real agents
// (probe agents) written into the embedded store and read back through the storage layer.
#include "agent_process.h"
#include "cql_peer_process.h"
#include "incompatible_schema_check.h"

#include <storage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sqlite3.h>

using namespace agent_test;
using namespace ombstorage;

namespace {

const std::string kRecorder = OMBRECORDER_PATH;
const std::string kProbe = OMBPROBE_PATH;

// The command line alone: options that end the program at once.
TEST(RecorderCommandLine, OptionsThatEndTheProgram)
{
    TempDir home;
    const EnvChanges env{{"HOME", home.path()}};
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string out;   // a text of standard output (and error)
        std::string absent = {};   // and one that is not there
    } cases[] = {
        {{"--version"}, 0, "4.0.6\n"},
        // the self test runs at once: the options after it are not read
        {{"--test", "--nosuch", "--version"}, 0, "Self test mode\nSelf test ended successfuly\n"},
        {{"--help"}, 1, "--record_bucket_size : size of the record bucket (default : 50000)", "--snmp"},
        // a bad option prints the usage text alone and ends with status 1; a stray word is passed over
        {{"-n", "rec"}, 1, "Usage example: ombRecorder --verbose --device en0 --port 31520 --cassandra ", "ombRecorder:"},
        {{"--nosuch"}, 1, "To white-list an output add in file +agent_name.output_name", "unknown option"},
        {{"--name"}, 1, "\nCassandra options\n", "needs a value"},
        {{"stray", "words", "--version"}, 0, "4.0.6\n"},
        // --permanent is refused only when a part is missing; it needs a store (no time to live
        // given is no warning, a time to live of 0 is one)
        {{"--permanent", "10"}, 1, "Could not parse end of exploitation hour, aborting ..."},
        {{"--permanent", "10:"}, 1, "Could not parse end of exploitation hour, aborting ..."},
        {{"--device", "lo", "--permanent", "10:00"}, 1, "--cassandra is mandatory when using --permanent",
         "time_to_live is disable"},
        {{"--device", "lo", "--permanent", "25:99"}, 1, "--cassandra is mandatory when using --permanent"},
        {{"--device", "lo", "--permanent", "10:30pm"}, 1, "--cassandra is mandatory when using --permanent"},
        {{"--device", "lo", "--permanent", "10:00", "--time_to_live", "0"}, 1,
         "Either time_to_live was set to 0 or time_to_live could not be determined, time_to_live is disable"},
        {{"--device", "lo", "--snmp", home.file("missing.json")}, 255, ""},
        // the status file is taken as written: "~" is no home folder there, an empty path no file
        {{"--device", "lo", "--snmp", "~/status.json"}, 255, "SNMP file '~/status.json' does not exist: exiting."},
        {{"--device", "lo", "--snmp", ""}, 255, "SNMP file '' does not exist: exiting."},
        // the status file is checked before the certificate
        {{"--device", "lo", "--snmp", home.file("missing.json"), "--ombCert", home.file("missing.cert")}, 255,
         "ERROR;main;SNMP file '" + home.file("missing.json") + "' does not exist: exiting.", "certificate"},
        {{"--device", "lo", "--database", home.file("db"), "--filters", home.write("f", "[bad name]\n+a.b\n")}, 1, ""},
        {{"--device", "lo", "--cassandra", "127.0.0.1:0"}, 1, ""},
        // "~" in the folders of the options is the home folder, also when the shell left it
        {{"--device", "lo", "--database", "~/records", "--filters", home.write("f3", "[bad name]\n")}, 1,
         "INFO;db_actor_new;Connected to the record store in " + home.path() + "/records."},
        {{"--device", "lo", "--database", ""}, 1, "option '--database' needs a path"},
        {{"--help"}, 1, "", "Documentation"},
        {{"--device", "lo", "--database"}, 1, "--hwm : high water marks (HWM) for the publish/subscribe sockets (default : 10000)\n",
         "ombRecorder: option"},
    };
    for (const Case &c : cases) {
        const RunResult r = runProgram(kRecorder, c.args, env);
        EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.out), std::string::npos) << c.args.back() << "\n" << r.out << r.err;
        if (!c.absent.empty()) {
            EXPECT_EQ((r.out + r.err).find(c.absent), std::string::npos) << c.args.back() << "\n" << r.out << r.err;
        }
    }
}

// The terminal (--interactiveloop) knows "/quit" and "/help" alone: every other line, "/quit"
// followed by a word and a longer word beginning with quit among them, is ignored.
TEST(RecorderCommandLine, TheTerminalTakesQuitAndHelpAlone)
{
    TempDir home;
    AgentProcess recorder;
    recorder.start(kRecorder, {"--device", "lo", "--port", std::to_string(freePort(SOCK_DGRAM)), "--interactiveloop"},
                   {{"HOME", home.path()}});
    size_t from = 0;
    ASSERT_NE(recorder.findLine("^Available commands in the terminal:$", 10s, &from), "") << recorder.dump();
    for (const char *line : {"/quit now", "/quitter", "/q", "/status", "/set speed 2", "quit", "/help"})
        recorder.writeLine(line);
    ASSERT_NE(recorder.findLine("^\t/help : displays this message$", 10s, &from), "") << recorder.dump();
    recorder.writeLine("/quit");
    EXPECT_EQ(recorder.waitExit(), 0) << recorder.dump();
    for (const std::string &line : recorder.lines())
        EXPECT_EQ(line.find("Received command"), std::string::npos) << line;
}

// --cassandra against the storage layer's CQL peer: the address with its prefix and port, the
// login sent when both credentials are given (and only then), a refused login ending the start
// with status 1, the password in no output.
TEST(RecorderCommandLine, CassandraConnectionAndLogin)
{
    TempDir home;
    const EnvChanges env{{"HOME", home.path()}};
    // The password on the command line, or in the environment (which other users cannot read);
    // the peer checks the login it receives either way.
    for (const bool fromEnvironment : {false, true}) {
        CqlPeer peer("refused_login");
        std::vector<std::string> args{"--device", "lo", "--cassandra", "tcp://127.0.0.1:" + std::to_string(peer.port()),
                                      "--cassandra_username", "writer"};
        EnvChanges changes = env;
        if (fromEnvironment)
            changes.push_back({"RUVIDEVI_RECORDER_CASSANDRA_PASSWORD", "wrong"});
        else
            args.insert(args.end(), {"--cassandra_password", "wrong"});
        const RunResult r = runProgram(kRecorder, args, changes);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find("Could not connect to Cassandra at 127.0.0.1:" + std::to_string(peer.port())), std::string::npos) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find("DB initialization failed. Exiting."), std::string::npos) << r.out << r.err;
        if (!fromEnvironment) {
            EXPECT_NE((r.out + r.err).find("--cassandra_password ****"), std::string::npos) << r.out << r.err;
        }
        EXPECT_EQ((r.out + r.err).find("wrong"), std::string::npos);
        EXPECT_TRUE(peer.succeeded()) << fromEnvironment;
    }
    {
        CqlPeer peer("login_required");   // a user without a password: no login is tried
        const RunResult r = runProgram(kRecorder, {"--device", "lo", "--cassandra", "127.0.0.1:" + std::to_string(peer.port()),
                                                   "--cassandra_username", "writer"}, env);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find("If password or username are set they must be set at the same time"), std::string::npos) << r.out << r.err;
        EXPECT_TRUE(peer.succeeded());
    }
}

// Runs SQL on a keyspace file of the embedded store, as another program would.
void sqlOn(const std::string &file, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
    sqlite3_busy_timeout(db, 5000);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << " " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// A keyspace whose event table lacks omb_timestamp: the inserts cannot be prepared, the start is
// refused with the three fatal lines.
TEST(RecorderCommandLine, AnEventTableThatDoesNotFitIsRefusedAtStart)
{
    TempDir home;
    const EnvChanges env{{"HOME", home.path()}};
    {
        auto session = openSqliteSession(home.file("db"));
        for (StatementId id : {StatementId::RecCreateKeyspace, StatementId::RecCreateRecordTable, StatementId::RecCreateBlobTable})
            session->execute(Statement(id, {}, "old_layout"));
    }
    sqlOn(home.file("db") + "/old_layout.sqlite3",
          "CREATE TABLE event (record_id BLOB, bucket_id INTEGER, id BLOB, time_us INTEGER, agent TEXT, source TEXT, "
          "type INTEGER, value BLOB, expires INTEGER, PRIMARY KEY (record_id, bucket_id, id)) WITHOUT ROWID");
    expectIncompatibleSchemaRefused(
        runProgram(kRecorder, {"--device", "lo", "--database", home.file("db"), "--keyspace", "old_layout"}, env), "old_layout");
}

struct RecorderRun : testing::Test
{
    TempDir home;
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess plant, ctl, recorder;
    size_t from = 0;

    EnvChanges env() const { return {{"HOME", home.path()}}; }

    void startProbes()
    {
        plant.start(kProbe, {"--device", "lo", "--port", port, "--name", "plant"});
        ctl.start(kProbe, {"--device", "lo", "--port", port, "--name", "ctl"});
        ASSERT_NE(plant.findLine("^READY"), "") << plant.dump();
        ASSERT_NE(ctl.findLine("^READY"), "") << ctl.dump();
        for (const char *command : {"output level double", "output word string", "output go impulsion", "output count int",
                                    "output raw data", "output flag bool"})
            plant.writeLine(command);
        for (const char *command : {"serve record_uuid uuid:string", "serve recording_stopped",
                                    "serve record_filters loaded:bool filters:string"})
            ctl.writeLine(command);
    }
    void startRecorder(std::vector<std::string> extra)
    {
        std::vector<std::string> args{"--device", "lo", "--port", port, "--database", home.file("db"), "--verbose"};
        args.insert(args.end(), extra.begin(), extra.end());
        recorder.start(kRecorder, args, env());
        ASSERT_NE(ctl.findLine("^AGENT_ENTERED Recorder", 10s), "") << recorder.dump();
        ASSERT_NE(recorder.findLine("Recorder peer entered|DEFINITION|plant", 10s), "");
    }
    std::string ask(const std::string &call, const std::string &reply)
    {
        ctl.writeLine("callargs Recorder " + call);
        return ctl.findLine(reply, 10s, &from);
    }
    void stopRecorder()
    {
        recorder.sendSignal(SIGTERM);
        ASSERT_EQ(recorder.waitExit(20s), std::optional<int>(0)) << recorder.dump();
    }

    struct Row
    {
        int32_t bucket;
        int64_t time;
        std::string agent, source;
        int type;
        std::optional<Blob> value;
    };
    // Every row of a record in its main table, bucket by bucket, in the order the store keeps.
    std::unique_ptr<Session> openStore()
    {
        auto session = openSqliteSession(home.file("db"));
        session->execute(Statement(StatementId::RecUse, {}, "ruvidevi"));
        return session;
    }
    std::vector<Row> rows(const Uuid &record, int32_t maxBucket)
    {
        auto session = openStore();
        std::vector<Row> out;
        for (int32_t b = 0; b <= maxBucket; ++b) {
            const Result r = session->execute(Statement(StatementId::RecSelectEventsFull, {record, b}, "ruvidevi"));
            for (size_t i = 0; i < r.rows.size(); ++i) {
                const Value &v = r.at(i, "value");
                out.push_back({b, valueOr<int64_t>(r.at(i, "time_us")), valueOr<std::string>(r.at(i, "agent")),
                               valueOr<std::string>(r.at(i, "source")), valueOr<int8_t>(r.at(i, "type")),
                               std::holds_alternative<Blob>(v) ? std::optional<Blob>(std::get<Blob>(v)) : std::nullopt});
            }
        }
        return out;
    }
    Result recordRows()
    {
        auto session = openStore();
        return session->execute(Statement(StatementId::RecSelectAllRecords, {}, "ruvidevi"));
    }
};

Blob text(const std::string &s) { return Blob(s.begin(), s.end()); }

// One record of a real agent: the snapshot, every kind of value in order, a channel and a service
// call, buckets of two rows, pause and resume, the record row, and the masked password.
TEST_F(RecorderRun, RecordsRealAgentsAndReadsEveryRowBackInOrder)
{
    startProbes();
    startRecorder({"--record_bucket_size", "2", "--cassandra_username", "u", "--cassandra_password", "hunter2"});
    // The command line peers see and the one logged hide the password.
    const std::string peer = ctl.findLine("^PEER Recorder ", 10s);
    EXPECT_NE(peer.find("--cassandra_password ****"), std::string::npos) << peer;
    EXPECT_EQ(peer.find("hunter2"), std::string::npos);
    EXPECT_NE(recorder.findLine("Command line: .*--cassandra_password \\*\\*\\*\\*"), "");
    // The plant's inputs exist on the recorder once it has its definition.
    std::this_thread::sleep_for(2500ms);   // the recorder maps the plant and subscribes to it

    const std::string started = ask("record t1 string:first string:platform string:tagA", "^CALLED record_uuid Recorder t1 uuid=");
    ASSERT_NE(started, "") << ctl.dump() << recorder.dump();
    const auto uuid = Uuid::parse(started.substr(started.find("uuid=") + 5));
    ASSERT_TRUE(uuid);
    std::this_thread::sleep_for(300ms);
    for (const char *w : {"write level 1.5", "write word hello", "write go", "write count 7", "write raw 00ff10", "write flag true"})
        plant.writeLine(w);
    std::this_thread::sleep_for(500ms);   // values and channel events travel by different sockets
    plant.writeLine("join CHAN");
    std::this_thread::sleep_for(500ms);
    plant.writeLine("shout CHAN a b");
    std::this_thread::sleep_for(500ms);
    ctl.writeLine("callargs Recorder pause_record -");
    std::this_thread::sleep_for(300ms);
    plant.writeLine("write count 8");   // paused: no row
    std::this_thread::sleep_for(300ms);
    ctl.writeLine("callargs Recorder resume_record -");
    std::this_thread::sleep_for(300ms);
    plant.writeLine("write count 9");
    std::this_thread::sleep_for(500ms);
    ASSERT_NE(ask("stop_recording t2", "^CALLED recording_stopped Recorder t2"), "") << recorder.dump();
    // A second stop: nothing to stop, no reply.
    ctl.writeLine("callargs Recorder stop_recording t3");
    EXPECT_NE(recorder.findLine("Record was already stopped"), "");
    stopRecorder();

    const Result records = recordRows();
    ASSERT_EQ(records.rows.size(), 1u);
    EXPECT_EQ(valueOr<std::string>(records.at(0, "name")), "first");
    EXPECT_EQ(valueOr<std::string>(records.at(0, "tag")), "tagA");
    EXPECT_EQ(valueOr<int32_t>(records.at(0, "bucket_size")), 2);
    const int32_t maxBucket = valueOr<int32_t>(records.at(0, "max_bucket"));
    const auto all = rows(*uuid, maxBucket);
    ASSERT_FALSE(all.empty());
    // Rows numbered 0, 1, 2...: two a bucket, the last one in max_bucket.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].bucket, static_cast<int32_t>(i / 2)) << i;
    EXPECT_EQ(maxBucket, static_cast<int32_t>((all.size() - 1) / 2));
    EXPECT_EQ(all.front().source, "SNAPSHOT_BEGIN");
    size_t end = 0;
    while (end < all.size() && all[end].source != "SNAPSHOT_END")
        ++end;
    ASSERT_LT(end, all.size());
    std::vector<std::string> snapshot;
    for (size_t i = 1; i < end; ++i)
        snapshot.push_back(all[i].agent + " " + all[i].source);
    for (const char *s : {"plant ENTERED", "plant DEFINITION", "plant MAPPING", "ctl ENTERED"})
        EXPECT_NE(std::find(snapshot.begin(), snapshot.end(), s), snapshot.end()) << s;
    for (size_t i = 0; i <= end; ++i)
        EXPECT_EQ(all[i].time, 0);

    // After the snapshot: the values in the order written, then the channel and the call.
    std::vector<Row> after(all.begin() + static_cast<std::ptrdiff_t>(end) + 1, all.end());
    double level = 1.5;
    int seven = 7, nine = 9;
    const std::vector<std::tuple<std::string, std::string, int, std::optional<Blob>>> expected = {
        {"plant", "level", 2, Blob(reinterpret_cast<uint8_t *>(&level), reinterpret_cast<uint8_t *>(&level) + 8)},
        {"plant", "word", 3, text("hello")},
        {"plant", "go", 5, std::nullopt},
        {"plant", "count", 1, Blob(reinterpret_cast<uint8_t *>(&seven), reinterpret_cast<uint8_t *>(&seven) + 4)},
        {"plant", "raw", 6, text("00ff10")},   // the probe writes the bytes of its text
        {"plant", "flag", 4, Blob{1}},
        {"plant", "CHAN", 11, text("JOIN")},
        {"plant", "CHAN", 12, text("a|b")},
        {"ctl", "service", 14, text("Recorder|pause_record")},
        // (the announcement of resume_record reaches the recorder while it is still paused)
        {"plant", "count", 1, Blob(reinterpret_cast<uint8_t *>(&nine), reinterpret_cast<uint8_t *>(&nine) + 4)},
        {"ctl", "service", 14, text("Recorder|stop_recording")},
    };
    std::string got;
    for (const Row &r : after)
        got += r.agent + " " + r.source + " " + std::to_string(r.type) + "\n";
    ASSERT_EQ(after.size(), expected.size()) << got;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(after[i].agent, std::get<0>(expected[i])) << i;
        EXPECT_EQ(after[i].source, std::get<1>(expected[i])) << i;
        EXPECT_EQ(after[i].type, std::get<2>(expected[i])) << i;
        EXPECT_EQ(after[i].value, std::get<3>(expected[i])) << i;
        if (i) {
            EXPECT_GE(after[i].time, after[i - 1].time) << i;
        }
    }
    EXPECT_EQ(valueOr<int64_t>(records.at(0, "duration_us")) >= after.back().time, true);
}

// Stopped while a record runs: the recorder leaves the network first, then ends the record and
// writes its rows, and only then stops its actors; the record row tells the end.
TEST_F(RecorderRun, StopsInOrderWhileARecordRuns)
{
    startProbes();
    startRecorder({});
    const std::string started = ask("record t1 string:last string:p string:t", "^CALLED record_uuid Recorder t1 uuid=");
    ASSERT_NE(started, "") << recorder.dump();
    std::this_thread::sleep_for(300ms);
    stopRecorder();
    std::vector<size_t> at;
    for (const char *step : {"DEBUG;main;Stop ruvidevi", "DEBUG;main;Stop recording", "DEBUG;main;Shutdown database actor",
                             "DEBUG;main;Stop actors", "DEBUG;main;Play stopped", "DEBUG;main;Load stopped",
                             "DEBUG;main;Export destroyed", "DEBUG;main;DB destroyed"}) {
        size_t from = 0;
        EXPECT_NE(recorder.findLine(step, 0ms, &from), "") << step << recorder.dump();
        at.push_back(from);
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << recorder.dump();
    EXPECT_EQ(recorder.count(";ERROR;"), 0u) << recorder.dump();   // nothing asked of the stopped network
    // every flush is told
    EXPECT_GE(recorder.count(";INFO;flushFifoNow;Flushing FIFO now\\. [0-9]+ elements to write$"), 1u) << recorder.dump();
    const Result records = recordRows();
    ASSERT_EQ(records.rows.size(), 1u);
    EXPECT_FALSE(std::holds_alternative<std::monostate>(records.at(0, "end_date")));
}

// A filters file that cannot be read is no filter: the recorder starts and records everything
// into "main". Its log file takes every line at the library's level, debug lines among them.
TEST_F(RecorderRun, AFiltersFileThatCannotBeReadRecordsEverything)
{
    startProbes();
    recorder.start(kRecorder, {"--device", "lo", "--port", port, "--database", home.file("db"), "--filters", home.file("missing.txt"),
                               "--log", home.file("recorder.log")}, env());
    ASSERT_NE(ctl.findLine("^AGENT_ENTERED Recorder", 10s), "") << recorder.dump();
    EXPECT_NE(recorder.findLine("INFO;filters_log_filters;In BLACKLIST mode$"), "") << recorder.dump();
    std::this_thread::sleep_for(2500ms);   // the recorder maps the plant and subscribes to it
    const std::string started = ask("record t1 string:all string:p string:t", "^CALLED record_uuid Recorder t1 uuid=");
    ASSERT_NE(started, "") << recorder.dump();
    std::this_thread::sleep_for(300ms);
    plant.writeLine("write count 7");
    std::this_thread::sleep_for(500ms);
    ASSERT_NE(ask("stop_recording t2", "^CALLED recording_stopped Recorder t2"), "");
    stopRecorder();
    EXPECT_EQ(recorder.count(";ERROR;"), 0u) << recorder.dump();
    bool recorded = false;
    for (const Row &r : rows(*Uuid::parse(started.substr(started.find("uuid=") + 5)), 0))
        recorded |= r.agent == "plant" && r.source == "count";
    EXPECT_TRUE(recorded);
    std::ifstream log(home.file("recorder.log"));
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(";DEBUG;main;Agent stopping..."), std::string::npos) << text.substr(0, 2000);
}

// A store that refuses the rows for a lasting reason during a record (its event table dropped by
// someone else): the rows are dropped with a warning, nothing piles up, and the end of the record
// is answered.
TEST_F(RecorderRun, ARecordWhoseRowsTheStoreRefusesStillEnds)
{
    startProbes();
    startRecorder({});
    std::this_thread::sleep_for(2500ms);   // the recorder maps the plant and subscribes to it
    ASSERT_NE(ask("record t1 string:doomed string:p string:t", "^CALLED record_uuid Recorder t1 uuid="), "") << recorder.dump();
    plant.writeLine("write count 1");
    std::this_thread::sleep_for(1500ms);   // written at the first flush
    sqlOn(home.file("db") + "/ruvidevi.sqlite3", "DROP TABLE event");
    for (int i = 2; i <= 50; ++i)
        plant.writeLine("write count " + std::to_string(i));
    size_t seen = 0;
    EXPECT_NE(recorder.findLine("WARNING;flushFifoNow;Insert failed: no such table: event$", 10s, &seen), "") << recorder.dump();
    ASSERT_NE(ask("stop_recording t2", "^CALLED recording_stopped Recorder t2"), "") << recorder.dump();
    EXPECT_EQ(recorder.findLine("rows wait for the store", 0ms), "") << recorder.dump();
    // Stopped through its library, it says so and stops its actors in order.
    ctl.writeLine("stop_peer Recorder");
    ASSERT_EQ(recorder.waitExit(20s), std::optional<int>(0)) << recorder.dump();
    size_t at = 0;
    for (const char *line : {"INFO;ruvideviSentMessage;LOOP_STOPPED received in main app from ruvidevi$", "DEBUG;main;Play stopped$",
                             "DEBUG;main;Load stopped$", "DEBUG;main;Export destroyed$", "DEBUG;main;Clean actors memory$",
                             "DEBUG;main;Play destroyed$", "DEBUG;main;Load destroyed$", "DEBUG;main;DB destroyed$"})
        EXPECT_NE(recorder.findLine(line, 0ms, &at), "") << line << "\n" << recorder.dump();
    // each refused row is told (the 49 values among them); the stop tells no counts
    EXPECT_GE(recorder.count("WARNING;flushFifoNow;Insert failed: "), 49u) << recorder.dump();
    EXPECT_EQ(recorder.findLine("rows written, [0-9]+ failed", 0ms), "") << recorder.dump();
    const Result records = recordRows();
    ASSERT_EQ(records.rows.size(), 1u);
    EXPECT_EQ(valueOr<std::string>(records.at(0, "name")), "doomed");
    EXPECT_FALSE(std::holds_alternative<std::monostate>(records.at(0, "end_date")));   // the record was ended
}

// Filters from a file: a second section gets its own table and only what it allows, main what it
// allows; the filters are logged, answered by get_record_filters and replaced by set_record_filters.
TEST_F(RecorderRun, FilterSectionsAndFiltersGivenAtRunTime)
{
    startProbes();
    const std::string filters = home.write("filters", "-plant.word\n[levels]\n+plant.level\n+#CHAN data\n");
    startRecorder({"--filters", filters});
    EXPECT_NE(recorder.findLine("## Keyspace \\[levels\\]"), "");
    EXPECT_NE(recorder.findLine("     Only level"), "");
    std::this_thread::sleep_for(2500ms);   // the recorder maps the plant and subscribes to it
    EXPECT_NE(ask("get_record_filters t0", "^CALLED record_filters Recorder t0 loaded=true filters=-plant.word .*levels"), "")
        << ctl.dump();
    const std::string started = ask("record t1 string:r string:p string:t", "^CALLED record_uuid Recorder t1 uuid=");
    ASSERT_NE(started, "");
    const auto uuid = Uuid::parse(started.substr(started.find("uuid=") + 5));
    std::this_thread::sleep_for(300ms);
    plant.writeLine("write level 2.5");
    plant.writeLine("write word refused");
    std::this_thread::sleep_for(500ms);   // values and channel events travel by different sockets
    plant.writeLine("join CHAN");
    std::this_thread::sleep_for(500ms);
    plant.writeLine("shout CHAN x");
    std::this_thread::sleep_for(500ms);
    ASSERT_NE(ask("stop_recording t2", "^CALLED recording_stopped Recorder t2"), "");
    // New filters name a section that has no table: nothing is written into it (and main, without
    // agent rules now, takes nothing of the plant) until the recorder starts again.
    ctl.writeLine("callargs Recorder set_record_filters - lines:[later]|+plant.count");
    EXPECT_NE(ask("get_record_filters t3", "^CALLED record_filters Recorder t3 loaded=false filters=\\[later\\] \\+plant.count$"), "");
    const std::string second = ask("record t4 string:r2 string:p string:t", "^CALLED record_uuid Recorder t4 uuid=");
    ASSERT_NE(second, "");
    std::this_thread::sleep_for(300ms);
    plant.writeLine("write count 3");
    std::this_thread::sleep_for(500ms);
    ASSERT_NE(ask("stop_recording t5", "^CALLED recording_stopped Recorder t5"), "");
    stopRecorder();
    EXPECT_EQ(recorder.out().find("Insert failed"), std::string::npos);
    for (const Row &r : rows(*Uuid::parse(second.substr(second.find("uuid=") + 5)), 0))
        EXPECT_NE(r.source, "count");

    auto main = rows(*uuid, 0);
    std::vector<std::string> sources;
    for (const Row &r : main)
        if (r.agent == "plant" && r.type != 15 && r.type != 17 && r.type != 8)
            sources.push_back(r.source + ":" + std::to_string(r.type));
    // main: everything but plant.word; the channel as text (no rule in main).
    EXPECT_EQ(sources, (std::vector<std::string>{"level:2", "CHAN:11", "CHAN:12"}));

    // The section's table holds the level and the channel as encoded data ("x": 01 78).
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(home.file("db/ruvidevi.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT source, type, hex(value) FROM event_levels ORDER BY bucket_id, id", -1, &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::string> section;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        section.push_back(std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))) + ":"
                          + std::to_string(sqlite3_column_int(stmt, 1)) + ":"
                          + reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(section, (std::vector<std::string>{"level:2:" + std::string("0000000000000440"), "CHAN:11:4A4F494E", "CHAN:13:30313738"}));   // the text "0178"
}

// Records kept and removed through the services: a blob attached to a record (its row of type 16),
// a rename, a deletion refused while the record runs and done after; another recorder's outputs
// never become inputs.
TEST_F(RecorderRun, BlobsRenameDeletionAndOtherRecorders)
{
    startProbes();
    startRecorder({});
    AgentProcess other;
    other.start(kRecorder, {"--device", "lo", "--port", port, "--name", "Other", "--database", home.file("db2")}, env());
    ASSERT_NE(ctl.findLine("^AGENT_ENTERED Other", 10s), "") << other.dump();
    std::this_thread::sleep_for(2500ms);   // the recorder maps the plant and subscribes to it

    const std::string started = ask("record t1 string:kept string:p string:t", "^CALLED record_uuid Recorder t1 uuid=");
    ASSERT_NE(started, "");
    const std::string id = started.substr(started.find("uuid=") + 5);
    ctl.writeLine("callargs Recorder store_blob - string:photo data:0a0b0c string:" + id);
    ctl.writeLine("callargs Recorder store_blob - string:lost data:0a string:not-a-uuid");
    EXPECT_NE(recorder.findLine("'not-a-uuid' is not a valid record uuid: the blob lost is not stored"), "");
    ctl.writeLine("callargs Recorder delete - string:" + id);
    EXPECT_NE(recorder.findLine("This record is currently being recorded. It cannot be deleted at the moment."), "");
    plant.writeLine("write count 5");
    std::this_thread::sleep_for(500ms);
    ASSERT_NE(ask("stop_recording t2", "^CALLED recording_stopped Recorder t2"), "");
    ctl.writeLine("callargs Recorder rename - string:" + id + " string:it's_renamed");

    // The recorder made inputs for the plant and the control agent, none for the other recorder.
    const std::string definition = ctl.findLine("^DEFINITION Recorder .*plant\\.count", 10s);
    EXPECT_NE(definition, "");
    EXPECT_EQ(definition.find("Other."), std::string::npos) << definition;

    std::this_thread::sleep_for(500ms);
    {
        const Result records = recordRows();
        ASSERT_EQ(records.rows.size(), 1u);
        EXPECT_EQ(valueOr<std::string>(records.at(0, "name")), "it's_renamed");
        const auto rowsOf = rows(*Uuid::parse(id), valueOr<int32_t>(records.at(0, "max_bucket")));
        const auto blob = std::find_if(rowsOf.begin(), rowsOf.end(), [](const Row &r) { return r.type == 16; });
        ASSERT_NE(blob, rowsOf.end());
        EXPECT_EQ(blob->agent, "ctl");
        EXPECT_EQ(blob->source, "photo");
        auto session = openStore();
        const Result blobs = session->execute(Statement(StatementId::RecListBlobsOfName, {std::string("photo")}, "ruvidevi"));
        ASSERT_EQ(blobs.rows.size(), 1u);
        EXPECT_EQ(valueOr<Uuid>(blobs.at(0, "record_id")).text(), id);
        EXPECT_TRUE(session->execute(Statement(StatementId::RecListBlobsOfName, {std::string("lost")}, "ruvidevi")).rows.empty());
    }
    ctl.writeLine("callargs Recorder delete - string:" + id);
    EXPECT_NE(recorder.findLine("Deleting record " + id), "");
    std::this_thread::sleep_for(500ms);
    stopRecorder();
    other.sendSignal(SIGTERM);
    EXPECT_EQ(other.waitExit(20s), std::optional<int>(0));
    EXPECT_TRUE(recordRows().rows.empty());
    EXPECT_TRUE(rows(*Uuid::parse(id), 0).empty());
}

// The status file: the version written at start and the heartbeat every second, the rest of the
// file kept; an entry missing from the file is reported. Permanent mode starts a record at once.
TEST_F(RecorderRun, StatusFileAndPermanentRecord)
{
    startProbes();
    const std::string status = home.write("status.json", "{\"version\":{\"value\":\"\"},\"signe_de_vie\":{\"value\":0},\"other\":{\"value\":[1,2]}}");
    const std::string partial = home.write("partial.json", "{\"version\":{\"value\":\"\"}}");
    startRecorder({"--snmp", status, "--permanent", "00:00"});
    AgentProcess other;
    other.start(kRecorder, {"--device", "lo", "--port", port, "--name", "Other", "--snmp", partial}, env());
    EXPECT_NE(other.findLine("La donnée signe_de_vie n'existe pas dans le fichier " + partial, 10s), "") << other.dump();
    EXPECT_NE(recorder.findLine("A new record will start at 00:00 UTC every day"), "");
    std::this_thread::sleep_for(2500ms);
    const std::string before = std::to_string(time(nullptr) - 5);
    std::ifstream in(status);
    std::string text;   // the file as written, without its white space
    for (char c : std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()))
        if (!isspace(static_cast<unsigned char>(c)))
            text += c;
    EXPECT_NE(text.find("\"version\":{\"value\":\"4.0.6\"}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"other\":{\"value\":[1,2]}"), std::string::npos) << text;
    const size_t at = text.find("\"signe_de_vie\":{\"value\":");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_GE(text.substr(at + 26, before.size()), before) << text;
    // The missing entry is told at every heartbeat, a second apart; so is a file of no JSON.
    EXPECT_GE(other.count("ERROR;snmp_update;La donnée signe_de_vie n'existe pas dans le fichier " + partial + "$"), 2u) << other.dump();
    home.write("partial.json", "not json");
    size_t invalid = 0;
    EXPECT_NE(other.findLine("ERROR;snmp_update;JSON invalide dans le fichier " + partial + "$", 5s, &invalid), "") << other.dump();
    ++invalid;
    EXPECT_NE(other.findLine("ERROR;snmp_update;JSON invalide dans le fichier " + partial + "$", 5s, &invalid), "") << other.dump();
    // In permanent mode the record runs from the start and cannot be stopped.
    ctl.writeLine("callargs Recorder stop_recording t1");
    EXPECT_NE(recorder.findLine("It is forbidden to stop the current record while in 'permanent' mode"), "");
    stopRecorder();
    other.sendSignal(SIGTERM);
    EXPECT_EQ(other.waitExit(20s), std::optional<int>(0));
    const Result records = recordRows();
    ASSERT_EQ(records.rows.size(), 1u);
    EXPECT_EQ(valueOr<std::string>(records.at(0, "tag")), "RAW");
    EXPECT_EQ(valueOr<std::string>(records.at(0, "name")).size(), 19u);
}

} // namespace
