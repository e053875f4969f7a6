// The record store: the keyspace of the recorder and its tables on a storage session, and the
// database actor, the thread that gathers the event rows produced while recording and writes them
// once per period and at the end of a record.
#pragma once

#include <storage.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ombrecorder {

// The names of the storage layer that the recorder's sources use as their own.
using ombstorage::Blob;
using ombstorage::Date;
using ombstorage::Result;
using ombstorage::Session;
using ombstorage::Statement;
using ombstorage::StatementId;
using ombstorage::StorageError;
using ombstorage::TimeOfDay;
using ombstorage::Uuid;
using ombstorage::Value;
using ombstorage::valueOr;

// Event kinds of the "type" column beyond the library's value types (1 INTEGER ... 6 DATA).
enum EventType : int8_t {
    kSnapshot = 0, kMapping = 8, kChannelPresence = 11, kChannelString = 12, kChannelData = 13,
    kServiceCall = 14, kAgentPresence = 15, kBlobStored = 16, kDefinition = 17,
    // Not stored: the last line of an export, the record's end and name (csv::recordEndLine).
    kRecordEnd = 18,
};

// One event row: where it goes (its filter section) and its columns.
struct EventRow
{
    std::string section;              // "main" or another section
    Uuid id;
    int32_t bucket = 0;
    int64_t timeUs = 0;
    std::string agent;
    std::string source;
    int8_t type = 0;
    Uuid record;
    std::optional<Blob> value;        // none: null
    std::optional<int64_t> timestamp; // the library timestamp in microseconds; none: null
};

// The keyspace of the recorder on a session.
class RecordStore
{
public:
    RecordStore(std::unique_ptr<ombstorage::Session> session, std::string keyspace, int replicationFactor,
                int timeToLive);

    // Makes what is missing of the keyspace (the keyspace, the tables "record", "event", "blob"
    // and "event_<section>" for every section but "main"), then uses it. False after the errors
    // are logged; a section name that is no identifier is refused before anything is sent.
    bool prepare(const std::vector<std::string> &sections);

    const std::string &keyspace() const { return m_keyspace; }
    ombstorage::Session &session() { return *m_session; }

    // The insert of one row (statement of its section).
    ombstorage::Statement insert(EventRow row) const;
    // Checks the event insert of every section ("main" first) against the tables as they stand,
    // so that a table that does not fit (an event table without omb_timestamp) is found before the
    // first record. False after the store's message is logged.
    bool prepareInserts(const std::vector<std::string> &sections);

    // Synchronous statements; each logs its own failure and says whether it worked.
    bool insertRecord(const Uuid &id, int64_t startTimeNs, int32_t startDate, int32_t bucketSize,
                      const std::string &name, const std::string &tag);
    bool endRecord(const Uuid &id, int64_t endTimeNs, int32_t endDate, int64_t durationUs, int32_t maxBucket);
    bool rename(const Uuid &id, const std::string &name);
    // Deletes the main events of a record bucket by bucket, then its row; false when the row
    // could not be deleted.
    bool deleteRecord(const Uuid &id);
    // The start of a record in milliseconds since the epoch, when it is known.
    std::optional<int64_t> recordStartMs(const Uuid &id);
    // The highest bucket of the record holding rows, looking upwards from `known` (a bucket known
    // to hold rows, or -1): buckets fill one after another, so the first empty one ends the search.
    int32_t highestBucketFrom(const Uuid &id, int32_t known);
    bool insertEventNow(const EventRow &row, std::string &error);
    bool insertBlob(const std::string &name, int32_t date, int64_t timeNs, const std::string &agent,
                    const Blob &content, const std::optional<Uuid> &record, const std::optional<Uuid> &event,
                    std::string &error);

private:
    bool run(const ombstorage::Statement &statement);

    std::unique_ptr<ombstorage::Session> m_session;
    std::string m_keyspace;
    int m_replicationFactor;
    int m_timeToLive;
};

// The database actor. Producers (the network thread) only append rows; the actor writes them
// every `periodMs` while a record runs, at the end of a record and on FLUSH and KILL, in windows of
// `window` rows: each row is its own insert, the whole window in flight at once. A row the store
// refuses is dropped and counted as failed, each with its warning ("Insert failed: %s"). Rows not
// written because the store could not be reached stay queued, in order, and are written again at
// the next flushes (the flush timer runs on while they wait). At most `maxPendingBytes` of rows
// wait; a row appended beyond that is dropped and counted as lost, with a warning at the first
// loss. The end of a record replies after its flush whatever became of the rows.
class DatabaseActor
{
public:
    struct Counters
    {
        uint64_t written = 0, failed = 0, lost = 0;
    };
    // Called on the actor thread once the rows of an ended record were tried (caller, token).
    using RecordingStopped = std::function<void(const std::string &caller, const std::string &token)>;

    DatabaseActor(RecordStore &store, RecordingStopped recordingStopped, size_t maxPendingBytes = size_t(256) << 20,
                  int periodMs = 1000, size_t window = 500);
    ~DatabaseActor();   // KILL if not done yet, then joins

    void startRecord();
    // With both a caller and a token, recordingStopped follows the final flush.
    void endRecord(std::optional<std::string> caller = std::nullopt, std::optional<std::string> token = std::nullopt);
    void append(EventRow row);
    void flush();
    void rename(const Uuid &record, const std::string &name);
    // Runs a job on the actor's thread in its turn among the commands (dropped once the actor has
    // ended).
    void runInTurn(std::function<void()> job);
    // Waits until the commands posted before it were handled (a rename asked for before reads back
    // done); false at once when the actor has ended.
    bool sync();
    // Writes everything pending and ends the actor.
    void kill();
    // Nothing waits to be written (also once the actor has ended).
    bool isEmpty() const;
    Counters counters() const;
    // What the rows waiting to be written take, as the bound counts it.
    size_t pendingBytes() const;
    static size_t footprint(const ombstorage::Statement &statement);

private:
    struct Command
    {
        enum Kind { Start, End, Flush, Rename, Sync, Job, Kill } kind;
        Uuid record;
        std::optional<std::string> caller, token;
        std::string name;
        size_t rowsBefore = 0;      // rows appended before the command
        uint64_t sync = 0;          // Sync: its number
        std::function<void()> job = {};   // Job
    };
    // False when the actor has ended (the command is dropped).
    bool post(Command command);
    void run();
    void flushNow();

    RecordStore &m_store;
    RecordingStopped m_recordingStopped;
    size_t m_maxPendingBytes;
    int m_periodMs;
    size_t m_window;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Command> m_inbox;
    uint64_t m_syncsAsked = 0, m_syncsReached = 0;
    std::condition_variable m_synced;   // a Sync was reached, or the actor ended
    std::deque<ombstorage::Statement> m_rows;   // appended since the actor last looked
    size_t m_pending = 0;           // rows appended and not written yet
    size_t m_pendingBytes = 0;      // and their footprints
    Counters m_counters;
    bool m_ended = false;

    // actor thread only
    std::deque<ombstorage::Statement> m_fifo;
    bool m_flushAtEndOfRecord = false;
    std::optional<std::pair<std::string, std::string>> m_replyTo;
    bool m_unreachable = false;
    std::thread m_thread;
};

} // namespace ombrecorder
