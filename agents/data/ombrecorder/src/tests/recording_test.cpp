// The pieces of recording that need no network: kept definitions and mappings and their merges,
// the service call announcements, and the hexadecimal message encoding checked against CZMQ's.
#include "recording.h"

#include <czmq.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using namespace ombrecorder;
using ombstorage::openSqliteSession;

TEST(Recording, DefinitionsAndMappingsOnlyGrowWhenMerged)
{
    JsonDocument kept = JsonDocument::parse(R"({"definition": {"name": "plant", "family": "F1",
        "outputs": [{"name": "level", "type": "DOUBLE"}, {"name": "alarm", "type": "IMPULSION"}, {"name": "odd", "type": "FLOAT"}],
        "services": [{"name": "reset"}]}})");
    ASSERT_TRUE(kept);
    EXPECT_EQ(definitionFamily(kept), "F1");
    auto outputs = definitionOutputs(kept);
    ASSERT_EQ(outputs.size(), 2u);   // an unknown type makes no input
    EXPECT_EQ(outputs[0].name, "level");
    EXPECT_EQ(outputs[0].type, OMB_DOUBLE_T);
    EXPECT_EQ(outputs[1].type, OMB_IMPULSION_T);

    // A second definition with one more output and a changed type: the output is added, the
    // type of the known one is kept; nothing is removed.
    kept.mergeDefinition(JsonDocument::parse(R"({"definition": {"name": "plant",
        "outputs": [{"name": "level", "type": "STRING"}, {"name": "flow", "type": "INTEGER"}],
        "inputs": [{"name": "valve", "type": "BOOL"}], "services": [{"name": "start"}]}})"));
    outputs = definitionOutputs(kept);
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[0].type, OMB_DOUBLE_T);
    EXPECT_EQ(outputs[2].name, "flow");
    const std::string text = kept.text();
    for (const char *part : {"\"valve\"", "\"reset\"", "\"start\"", "\"alarm\""})
        EXPECT_NE(text.find(part), std::string::npos) << part;

    JsonDocument mapping = JsonDocument::parse(R"({"mappings": [{"fromInput": "in", "toAgent": "a", "toOutput": "o"}], "splits": []})");
    mapping.mergeMapping(JsonDocument::parse(R"({"mappings": [{"fromInput": "in", "toAgent": "a", "toOutput": "o"},
        {"fromInput": "in", "toAgent": "b", "toOutput": "o"}], "splits": [{"fromInput": "w", "toAgent": "c", "toOutput": "x"}]})"));
    const omb_json_node_t *root = mapping.root();
    ASSERT_EQ(root->type, OMB_JSON_MAP);
    const char *mappings[] = {"mappings", nullptr};
    const char *splits[] = {"splits", nullptr};
    EXPECT_EQ(omb_json_node_find(root, mappings)->u.array.len, 2u);
    EXPECT_EQ(omb_json_node_find(root, splits)->u.array.len, 1u);

    // Texts that are not JSON keep nothing.
    EXPECT_FALSE(JsonDocument::parse("{not json"));
    EXPECT_FALSE(JsonDocument::parse(nullptr));
    EXPECT_TRUE(definitionOutputs(JsonDocument::parse(R"({"other": 1})")).empty());
}

TEST(Recording, ServiceCallAnnouncements)
{
    struct Case
    {
        const char *text;
        bool parsed;
        const char *caller, *callerUuid, *agent, *service;
    } cases[] = {
        {"SERVICE editor(E-1) called plant.reset(P-2)", true, "editor", "E-1", "plant", "reset"},
        {"SERVICE a b(u) called my agent.do_it(x)", true, "a b", "u", "my agent", "do_it"},
        {"SERVICE editor(E-1) called plant", false, "", "", "", ""},
        {"SERVICES x(y) called a.b(c)", false, "", "", "", ""},
        {"NOTICE editor(E-1) called plant.reset(P-2)", false, "", "", "", ""},
        {"SERVICE editor called plant.reset", false, "", "", "", ""},
        {"", false, "", "", "", ""},
    };
    for (const Case &c : cases) {
        const auto call = parseServiceAnnouncement(c.text);
        ASSERT_EQ(call.has_value(), c.parsed) << c.text;
        if (!call)
            continue;
        EXPECT_EQ(call->caller, c.caller);
        EXPECT_EQ(call->callerUuid, c.callerUuid);
        EXPECT_EQ(call->agent, c.agent);
        EXPECT_EQ(call->service, c.service);
    }
}

TEST(Recording, MessageEncodingMatchesTheMessagingLibrary)
{
    const std::vector<std::string> frames[] = {{"a", "b"}, {""}, {std::string(254, 'x'), std::string(255, 'y')}, {std::string(70000, 'z'), "end"}};
    for (const auto &list : frames) {
        zmsg_t *msg = zmsg_new();
        for (const std::string &f : list)
            zmsg_addmem(msg, f.data(), f.size());
        zframe_t *encoded = zmsg_encode(msg);
        std::string expected;
        static const char *hex = "0123456789ABCDEF";
        for (size_t i = 0; i < zframe_size(encoded); ++i) {
            expected += hex[zframe_data(encoded)[i] >> 4];
            expected += hex[zframe_data(encoded)[i] & 15];
        }
        EXPECT_EQ(encodedMessageHex(msg), expected) << list.size() << " frames";
        zframe_destroy(&encoded);
        zmsg_destroy(&msg);
    }
}

// Permanent mode: the delay to the next rotation (UTC time of day).
TEST(PermanentRotation, DelayToTheNextDay)
{
    const struct
    {
        int hour, minute, now, delay;
    } cases[] = {
        {0, 0, 23 * 3600 + 59 * 60 + 30, 30},
        {0, 0, 0, 86400},
        {10, 0, 9 * 3600, 3600},
        {10, 0, 11 * 3600, 23 * 3600},
        {10, 30, 10 * 3600 + 30 * 60 - 1, 1},
        // the command line takes any numbers
        {25, 99, 0, 25 * 3600 + 99 * 60},
        {-1, 0, 0, 86400 - 3600},
        {2000000000, 0, 0, INT_MAX},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rotationDelaySeconds(c.hour, c.minute, c.now), c.delay) << c.hour << ":" << c.minute << " at " << c.now;
}

// Passes statements on to the embedded store, refusing the end of a record's row.
class RefusingTheEnd : public ombstorage::Session
{
public:
    explicit RefusingTheEnd(std::unique_ptr<Session> inner) : m_inner(std::move(inner)) {}
    Result execute(const Statement &s) override
    {
        if (s.id == StatementId::RecEndRecord)
            throw StorageError("refused");
        return m_inner->execute(s);
    }
    void executeBatch(const std::vector<Statement> &statements) override { m_inner->executeBatch(statements); }
    std::vector<std::string> keyspaces() override { return m_inner->keyspaces(); }
    std::vector<std::string> tables(const std::string &k) override { return m_inner->tables(k); }

private:
    std::unique_ptr<Session> m_inner;
};

// A recorder on an embedded store of its own (no network): the rows of a record read back once
// the database actor has written them all.
struct RecorderOnStore
{
    std::string folder;
    RecordFilters filters;
    std::unique_ptr<RecordStore> store;
    std::unique_ptr<DatabaseActor> actor;
    std::unique_ptr<Recorder> recorder;

    explicit RecorderOnStore(const std::string &keyspace, bool refuseTheEnd = false)
    {
        std::string pattern = "/tmp/recording-XXXXXX";
        folder = mkdtemp(pattern.data()) ? pattern : "";
        filters.clear();
        std::unique_ptr<ombstorage::Session> session = openSqliteSession(folder + "/db");
        if (refuseTheEnd)
            session = std::make_unique<RefusingTheEnd>(std::move(session));
        store = std::make_unique<RecordStore>(std::move(session), keyspace, 1, 0);
        EXPECT_TRUE(store->prepare(filters.sections()));
        actor = std::make_unique<DatabaseActor>(*store, nullptr);
        recorder = std::make_unique<Recorder>(filters, store.get(), actor.get(), 50000);
    }
    ~RecorderOnStore()
    {
        recorder.reset();
        actor.reset();
        store.reset();
        std::filesystem::remove_all(folder);
    }
    Result rows(const Uuid &record)
    {
        actor->kill();
        while (!actor->isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return store->session().execute(Statement(StatementId::RecSelectEventsFull, {record, int32_t(0)}, store->keyspace()));
    }
};

// A record's snapshot holds every agent the library has both a definition and a mapping of: its
// entry, and the documents kept of it; a document the recorder could not keep is said in a FATAL
// line and its row is not made up. An agent without a mapping is not in it.
TEST(Recording, TheSnapshotSaysWhichAgentsHaveNoDocumentKept)
{
    char pattern[] = "/tmp/snapshot-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string log = std::string(pattern) + "/recorder.log";
    omb_log_set_file(true, log.c_str());
    {
        RecorderOnStore on("snap");
        Recorder &recorder = *on.recorder;
        const char *definition = R"({"definition": {"name": "plain", "outputs": [{"name": "o", "type": "INTEGER"}]}})";
        const char *mapping = R"({"mappings": []})";
        recorder.agentEvent(OMB_AGENT_ENTERED, "U1", "ghost", "{not json");
        recorder.agentEvent(OMB_AGENT_UPDATED_MAPPING, "U1", "ghost", mapping);
        recorder.agentEvent(OMB_AGENT_ENTERED, "U2", "plain", definition);
        recorder.agentEvent(OMB_AGENT_UPDATED_MAPPING, "U2", "plain", "{not json either");
        recorder.agentEvent(OMB_AGENT_ENTERED, "U3", "quiet", R"({"definition": {"name": "quiet"}})");   // no mapping at all
        recorder.agentEvent(OMB_AGENT_ENTERED, "U4", "emptied", R"({"definition": {"name": "emptied"}})");
        recorder.agentEvent(OMB_AGENT_UPDATED_MAPPING, "U4", "emptied", mapping);
        recorder.agentEvent(OMB_AGENT_UPDATED_MAPPING, "U4", "emptied", nullptr);   // its mapping became empty
        const Uuid record = recorder.startRecord("snap", "t");
        recorder.stopRecord(std::nullopt, std::nullopt);
        const Result rows = on.rows(record);
        std::vector<std::string> snapshot;
        for (size_t i = 0; i < rows.rows.size(); ++i)
            snapshot.push_back(valueOr<std::string>(rows.at(i, "agent")) + " " + valueOr<std::string>(rows.at(i, "source")));
        EXPECT_EQ(snapshot, (std::vector<std::string>{"SNAPSHOT SNAPSHOT_BEGIN", "ghost ENTERED", "plain ENTERED", "plain DEFINITION",
                                                      "ghost MAPPING", "SNAPSHOT SNAPSHOT_END"}));
    }
    omb_log_set_file(false, nullptr);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("FATAL;startRecord;Remote agent ghost listed in ruvidevi model but no definition has been received from it."),
              std::string::npos) << text;
    EXPECT_NE(text.find("FATAL;startRecord;Remote agent plain listed in ruvidevi model but no mapping has been received from it."),
              std::string::npos) << text;
    EXPECT_EQ(text.find("Remote agent quiet"), std::string::npos) << text;
    EXPECT_EQ(text.find("Remote agent emptied"), std::string::npos) << text;
    std::filesystem::remove_all(pattern);
}

// The end of a record's row is written in the database actor's turn and not checked: a store that
// refuses it says nothing of it, and the record's rows are written all the same.
TEST(Recording, TheEndOfARecordsRowIsNotChecked)
{
    char pattern[] = "/tmp/recordend-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string log = std::string(pattern) + "/recorder.log";
    omb_log_set_file(true, log.c_str());
    size_t rowCount = 0;
    {
        RecorderOnStore on("ended", true);
        const Uuid record = on.recorder->startRecord("ended", "t");
        on.recorder->stopRecord(std::nullopt, std::nullopt);
        rowCount = on.rows(record).rows.size();
    }
    omb_log_set_file(false, nullptr);
    EXPECT_EQ(rowCount, 2u);   // the snapshot's markers
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Stop recording (ending record with UUID"), std::string::npos) << text;
    EXPECT_EQ(text.find("record table"), std::string::npos) << text;
    std::filesystem::remove_all(pattern);
}

// Agents entering and leaving during a record are rows at the record time of the moment, also
// while the record is paused (the time then stands where the pause stopped it).
TEST(Recording, AgentsEnteringAndLeavingAreRowsAtTheRecordTime)
{
    RecorderOnStore on("presence");
    Recorder &recorder = *on.recorder;
    const char *definition = R"({"definition": {"name": "late", "outputs": [{"name": "o", "type": "INTEGER"}]}})";
    const Uuid record = recorder.startRecord("presence", "t");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    recorder.agentEvent(OMB_AGENT_ENTERED, "U4", "late", definition);
    recorder.pauseRecord();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    recorder.agentEvent(OMB_AGENT_EXITED, "U4", "late", nullptr);
    recorder.resumeRecord();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    recorder.agentEvent(OMB_AGENT_ENTERED, "U4", "late", definition);
    recorder.stopRecord(std::nullopt, std::nullopt);
    const Result rows = on.rows(record);
    // after the snapshot: ENTERED, DEFINITION, (paused) EXITED, ENTERED, DEFINITION
    std::vector<std::string> sources;
    std::vector<int64_t> times;
    for (size_t i = 2; i < rows.rows.size(); ++i) {
        sources.push_back(valueOr<std::string>(rows.at(i, "source")));
        times.push_back(valueOr<int64_t>(rows.at(i, "time_us")));
    }
    ASSERT_EQ(sources, (std::vector<std::string>{"ENTERED", "DEFINITION", "EXITED", "ENTERED", "DEFINITION"}));
    EXPECT_GE(times[0], 120000);
    EXPECT_EQ(times[2], times[1]);   // paused: the time stood still
    EXPECT_GE(times[3], times[2] + 60000);
}

// An editor (or recorder) whose peer has left is one no more: its mappings are recorded like any
// agent's, where those of an editor present are not.
TEST(Recording, APeerThatLeftIsNoLongerAnEditor)
{
    RecorderOnStore on("peers");
    Recorder &recorder = *on.recorder;
    const std::string editor = std::string(R"({"definition": {"name": "editor", "family": ")") + kEditorFamily + R"("}})";
    const char *mapping = R"({"mappings": [{"fromInput": "in", "toAgent": "plant", "toOutput": "out"}]})";
    const Uuid record = recorder.startRecord("peers", "t");
    recorder.agentEvent(OMB_AGENT_ENTERED, "E1", "editor", editor.c_str());
    recorder.agentEvent(OMB_AGENT_UPDATED_MAPPING, "E1", "editor", mapping);
    recorder.agentEvent(OMB_PEER_EXITED, "E1", "editor", nullptr);
    recorder.agentEvent(OMB_AGENT_UPDATED_MAPPING, "E1", "editor", mapping);
    recorder.stopRecord(std::nullopt, std::nullopt);
    const Result rows = on.rows(record);
    std::vector<std::string> sources;   // after the snapshot
    for (size_t i = 2; i < rows.rows.size(); ++i)
        sources.push_back(valueOr<std::string>(rows.at(i, "source")));
    EXPECT_EQ(sources, (std::vector<std::string>{"ENTERED", "MAPPING"}));
}
