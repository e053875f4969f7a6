// The topic store's own parts: the topic table, the type texts, the blobs of its replies, the
// database layer on a storage session and the database actor that writes values and answers the
// record queries.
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
#include <utility>
#include <vector>

namespace ombtopic {

using ombstorage::Blob;
using ombstorage::Uuid;

// Value type numbers of the library (INTEGER 1 ... DATA 6; 0 unknown).
int typeFromText(const std::string &text);
const char *typeTag(int type);   // "OMB_INTEGER_T" ...; nullptr for others
// Why a topic name cannot name the topic's input and output (empty, a tab or line end in it,
// longer than the library takes), or nullptr when it can.
const char *unfitTopicName(const std::string &name);

// The topics known in memory, in insertion order, guarded by one mutex.
class TopicTable
{
public:
    std::optional<int> find(const std::string &name) const;
    // Adds the topic or changes its type.
    void set(const std::string &name, int type);
    bool remove(const std::string &name);
    std::vector<std::pair<std::string, int>> list() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, int>> m_topics;
};

// Frames encoded one after the other: one length byte, or 255 and a 4-byte big-endian length
// for frames of 255 bytes or more, then the bytes.
void appendFrame(Blob &out, const void *data, size_t size);
// The topic list blob: per topic its name (no NUL) and its type (4 bytes, host order).
Blob topicListBlob(const std::vector<std::pair<std::string, int>> &topics);

struct StoredTopic
{
    std::string name;
    int type = 0;
    Uuid id;
};

// One stored record: its time (milliseconds since the epoch) and value bytes as the library holds
// them (INTEGER 4 bytes, DOUBLE 8, STRING the text with its NUL, BOOL 1, IMPULSION none, DATA the
// bytes).
struct StoredRecord
{
    int64_t milliseconds = 0;
    Blob value;
};
// The records blob: per record the timestamp (8 bytes, host order), the type tag with its NUL and
// the value.
Blob recordsBlob(int type, const std::vector<StoredRecord> &records);

// The database operations of the store on one storage session.
class TopicDatabase
{
public:
    explicit TopicDatabase(std::unique_ptr<ombstorage::Session> session);

    // The keyspace "<agent>_topic": made with its tables when missing, then used. False with a
    // message when it cannot be used: the keyspaces cannot be listed, or the agent name makes no
    // valid keyspace name.
    bool open(const std::string &agentName, std::string &error);
    const std::string &keyspace() const { return m_keyspace; }

    // The stored topics in the order the store returns them; none when unreadable.
    std::optional<std::vector<StoredTopic>> topics();
    // 0 stored as new, 1 already stored with this type, 2 stored with another type and changed,
    // 3 database error.
    int addTopic(const std::string &name, int type);
    // 0 changed, -1 not stored or database error.
    int alterTopic(const std::string &name, int type);
    // 0 removed with its records, 1 not stored, 2 database error.
    int removeTopic(const std::string &name);
    // 0 every record removed (the topic stays), 1 not stored, 2 database error.
    int purgeTopic(const std::string &name);

    enum class Read { Ok, NotStored, Error, UnknownType };
    // Every record of a topic, oldest first, with the topic's type.
    Read records(const std::string &name, int &type, std::vector<StoredRecord> &out);
    // Number of records and the first and last timestamps (0 when none).
    Read range(const std::string &name, size_t &count, int64_t &first, int64_t &last);

    // One value to store: topic, type, bytes, the time it was received.
    struct Value
    {
        std::string topic;
        int type = 0;
        Blob bytes;
        Uuid time;
    };
    // What became of one value.
    enum class Written { Stored, TopicGone, Refused, Outage };
    struct Outcome
    {
        Written written = Written::Stored;
        std::string error;   // the store's reason, when refused or out of reach
    };
    // Writes the values of topics still stored in one batch, and gives one outcome per value.
    // `found` is called with the index of each value whose topic is still stored (of every value
    // when the topics cannot be read), before the batch is sent. When the store refuses the
    // batch, `batchError` takes its reason and the values are written one by one: only those it
    // refuses are left out. When it cannot be reached, no value is written (outages).
    std::vector<Outcome> writeValues(const std::vector<Value> &values, const std::function<void(size_t)> &found = {},
                                     std::string *batchError = nullptr);

    ombstorage::Session &session() { return *m_session; }

private:
    std::vector<StoredTopic> readTopics();   // StorageError when unreadable
    int deleteRecords(const StoredTopic &topic, bool withTopicRow, size_t rowsPerBatch);
    std::optional<StoredTopic> stored(const std::string &name);

    std::unique_ptr<ombstorage::Session> m_session;
    std::string m_keyspace;
};

// A request to the database actor.
struct Instruction
{
    Instruction(std::string command_ = {}, std::string topic_ = {}, int type_ = 0, Blob value_ = {}, std::string caller_ = {})
        : command(std::move(command_)), topic(std::move(topic_)), type(type_), value(std::move(value_)), caller(std::move(caller_))
    {
    }

    std::string command;   // "recordReceived", "topicCreate", "admin_topicDelete", "admin_topicPurge",
                           // "getLastRecordsForTopic", "getRecordsForTopicSince", "getTopicRange", "KILL"
    std::string topic;
    int type = 0;
    Blob value;
    std::string caller;
    int32_t count = 0;
    double timestamp = 0;
    Uuid time;
};

// The worker thread that owns value writes and record queries. Writes are gathered and flushed
// every 50 ms in one batch; the other requests are handled in arrival order. Values the store
// refused are dropped, counted, with one warning per topic and flush naming the store's reason;
// they never hold up the values behind them. Values not written because the store could not be
// reached are kept (at most `maxPending` values and kMaxPendingBytes of their bytes) and written
// again at the next flush; beyond that the oldest are dropped, counted, with a warning at the
// first loss.
class DatabaseActor
{
public:
    struct Hooks
    {
        std::function<void(const Instruction &)> immediate;        // topicCreate, admin_*
        std::function<void(const TopicDatabase::Value &)> stored;  // a value of a stored topic, before its write
        std::function<void(const Instruction &)> query;            // queries, after the values
    };
    static constexpr size_t kMaxPendingBytes = size_t(256) << 20;
    DatabaseActor(TopicDatabase &database, Hooks hooks, size_t maxPending = 100000,
                  int flushMs = 50);
    ~DatabaseActor();   // "KILL": ends the thread; what is queued is discarded

    void post(Instruction instruction);
    uint64_t lost() const;
    uint64_t dropped() const;   // refused by the store
    uint64_t failedFlushes() const;

private:
    void run();
    void flush(std::vector<Instruction> &queued);

    TopicDatabase &m_database;
    Hooks m_hooks;
    size_t m_maxPending;
    int m_flushMs;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Instruction> m_inbox;
    std::deque<TopicDatabase::Value> m_retry;
    uint64_t m_lost = 0, m_dropped = 0, m_failedFlushes = 0;
    bool m_unreachable = false;
    std::thread m_thread;
};

} // namespace ombtopic
