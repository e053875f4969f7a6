// Recording: the traffic of the agent network turned into event rows of the record store. For
// every output of every other agent the recorder makes an input "<agent>.<output>", maps it when the
// filters allow the output, and writes every value that arrives while a record runs; channel
// messages, presence on channels, announced service calls, agents entering and leaving, their
// definitions and mappings, and stored blobs give rows of their own. Everything here runs on the
// library's network thread (and on the main thread before the start and after the stop).
#pragma once

#include "filters.h"
#include "record_store.h"

#include <czmq.h>
#include <ruvidevi.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace ombrecorder {

inline constexpr const char *kRecorderFamily = "406089B492A3467DBB36C2A68D59F95A";
inline constexpr const char *kEditorFamily = "A05A3E677E0842B4BE8C2C29BE55BF7E";

// A definition or mapping document kept for an agent; merging only adds what is missing.
class JsonDocument
{
public:
    JsonDocument() = default;
    explicit JsonDocument(omb_json_node_t *root) : m_root(root) {}
    JsonDocument(JsonDocument &&other) noexcept : m_root(other.m_root) { other.m_root = nullptr; }
    JsonDocument &operator=(JsonDocument &&other) noexcept;
    ~JsonDocument() { omb_json_node_destroy(&m_root); }

    static JsonDocument parse(const char *text);
    explicit operator bool() const { return m_root != nullptr; }
    omb_json_node_t *root() const { return m_root; }
    std::string text() const;

    // Definitions: every input, output, attribute and service of `received` whose name this one
    // lacks is added. Mappings: every mapping and split element not held yet is added.
    void mergeDefinition(const JsonDocument &received);
    void mergeMapping(const JsonDocument &received);

private:
    omb_json_node_t *m_root = nullptr;
};

// An output as a definition declares it.
struct DeclaredOutput
{
    std::string name;
    omb_io_value_type_t type;
};
std::vector<DeclaredOutput> definitionOutputs(const JsonDocument &definition);
std::string definitionFamily(const JsonDocument &definition);

// The parts of a service call announcement "SERVICE caller(uuid) called agent.service(uuid)".
struct ServiceAnnouncement
{
    std::string caller, callerUuid, agent, service;
};
std::optional<ServiceAnnouncement> parseServiceAnnouncement(const std::string &text);

// The messaging library's message encoding (each frame preceded by its size: one byte below 255,
// else 255 and four bytes in network order) as upper-case hexadecimal text.
std::string encodedMessageHex(zmsg_t *msg);

// Seconds from a time of day (seconds since midnight) to the next HH:MM; a delay below one second
// is a whole day.
int rotationDelaySeconds(int hour, int minute, int nowSeconds);

class Recorder
{
public:
    // The filters' sections at this point are those the store has tables for.
    Recorder(RecordFilters &filters, RecordStore *store, DatabaseActor *actor, int32_t bucketSize);
    ~Recorder();

    // Observers, registered by main.
    void agentEvent(omb_agent_event_t event, const char *uuid, const char *name, const char *data);
    void channelEvent(const char *event, const char *peerId, const char *peerName, const char *channel, zmsg_t *msg);
    void inputWritten(const char *input, omb_io_value_type_t type, const void *value, size_t size, const std::string &agent);

    // Records. startRecord gives the new record's uuid.
    Uuid startRecord(const std::string &name, const std::string &tag);
    void stopRecord(const std::optional<std::string> &caller, const std::optional<std::string> &token);
    void pauseRecord();
    void resumeRecord();
    // Refuses the running record; an invalid uuid deletes nothing. Whether it was deleted.
    bool deleteRecord(const std::string &uuid);
    // The recording state a redundant leader shares: a follower writes its rows into the leader's
    // record, timed from that record's start.
    void adoptRecord(bool recording, const Uuid &record);
    void storeBlob(const std::string &caller, const char *name, const void *content, size_t size, const char *recordUuid);
    // Called once a record has started, and once one has stopped (a record that replaces a running
    // one: first for the stop, then for the start), the state already changed.
    void onRecordStartedOrStopped(std::function<void()> told) { m_told = std::move(told); }
    // Mappings rebuilt from the inputs after new filters.
    void remapInputs();
    // Joins every channel that has a rule in some section.
    void joinFilterChannels();

    bool recording() const { return m_recording; }
    bool paused() const { return m_paused; }
    const Uuid &currentRecord() const { return m_current; }
    void clearCurrentRecord() { m_current = Uuid{}; }
    void progressTick();

private:
    struct Row
    {
        std::string agent, source;
        int8_t type;
        std::optional<Blob> value;
        std::optional<int64_t> timestamp;
    };
    void advanceTime();
    // One numbered row of the running record into a section (skipped without a store).
    void write(const std::string &section, Row row);
    void writeAllowedChannel(const std::string &channel, const Row &row, bool data, zmsg_t *msg);
    void saveDefinition(const std::string &name, JsonDocument definition);
    void saveMapping(const std::string &name, JsonDocument mapping);
    void makeInputs(const std::string &agent, const JsonDocument &definition);
    bool isIgnoredPeer(const std::string &uuid) const;

    RecordFilters &m_filters;
    RecordStore *m_store;
    DatabaseActor *m_actor;
    int32_t m_bucketSize;

    bool m_recording = false;
    bool m_paused = false;
    Uuid m_current;
    int32_t m_eventCounter = 0;
    // The record was started by another recorder (the leader) and taken over: its rows may reach
    // buckets beyond this recorder's own count.
    bool m_adopted = false;
    bool m_firstRow = true;
    int64_t m_timeUs = 0;
    std::chrono::steady_clock::time_point m_lastClock;
    int m_progressTimer = 0;

    // The sections whose tables were made at the start: the only ones written into (a section that
    // first appears in filters set later records nothing until the recorder starts again).
    std::set<std::string> m_storedSections;
    std::map<std::string, JsonDocument> m_definitions;   // by agent name
    std::map<std::string, JsonDocument> m_mappings;
    std::set<std::string> m_mapped;                       // uuids of the agents the library holds a mapping of
    std::map<std::string, std::string> m_present;        // agent uuid -> name
    std::set<std::string> m_editors, m_recorders;        // agent uuids
    std::deque<std::pair<Recorder *, std::string>> m_inputAgents;   // observer data of the inputs
    std::function<void()> m_told;
};

} // namespace ombrecorder
