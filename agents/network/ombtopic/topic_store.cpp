// The topic store's table, blobs, database layer and database actor.
#include "topic_store.h"

#include <ruvidevi.h>

#include <chrono>
#include <cstring>
#include <map>

namespace ombtopic {

using namespace ombstorage;
using S = StatementId;

// Holds an agent's topics, packs them and their records into message blobs, and stores timestamped
// values through a storage session. Type numbers 1 to 6 choose the tag, the value table and the
// byte layout alike. `open` comes before the other database operations, since it selects the
// keyspace they work in. A value posted to the actor is stamped, queued by the actor's thread and
// written at the next flush by `writeValues`. The outcome returned for each value decides whether
// it is finished, dropped, or kept for the next flush.
int typeFromText(const std::string &text)
{
    static const std::pair<const char *, int> names[] = {
        {"INTEGER", 1}, {"integer", 1}, {"DOUBLE", 2}, {"double", 2}, {"STRING", 3}, {"string", 3},
        {"BOOL", 4},    {"bool", 4},    {"IMPULSION", 5}, {"impulsion", 5}, {"DATA", 6}, {"data", 6},
        {"UNKNOWN", 0}, {"unknown", 0}};
    // The match is exact, so mixed case such as "Integer" falls through to the logged error.
    // "unknown" gives the same 0 without a log line.
    for (const auto &[name, type] : names)
        if (text == name)
            return type;
    omb_log(OMB_LOG_ERROR, "string_to_value_type", "unknown value type \"%s\" to convert, returned OMB_UNKNOWN_T",
            text.c_str());
    return 0;
}

const char *typeTag(int type)
{
    // Indexed by type - 1, so the order must follow the type numbers: type 6 reads tags[5],
    // "OMB_DATA_T". Any number outside 1 to 6 gives a null pointer, which callers must not use as
    // text.
    static const char *tags[] = {"OMB_INTEGER_T", "OMB_DOUBLE_T", "OMB_STRING_T", "OMB_BOOL_T", "OMB_IMPULSION_T", "OMB_DATA_T"};
    return type >= 1 && type <= 6 ? tags[type - 1] : nullptr;
}

// Returns the reason a name cannot be used, or null when it is fit. The reasons are literals and
// need no freeing.
const char *unfitTopicName(const std::string &name)
{
    if (name.empty())
        return "the name is empty";
    // Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
    for (char c : name)
        if (c >= 9 && c <= 13)
            return "the name holds a tab or a line end";
    // The length is counted in bytes, so an accented letter in UTF-8 counts more than once. A name
    // of exactly the maximum length passes.
    if (name.size() > OMB_MAX_IO_NAME_LENGTH)
        return "the name is longer than 1024 characters";
    return nullptr;
}

std::optional<int> TopicTable::find(const std::string &name) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &[n, type] : m_topics)
        if (n == name)
            return type;
    return std::nullopt;
}

// Changes the type in place when the name is known, so names stay unique and keep the order in
// which they were first added.
void TopicTable::set(const std::string &name, int type)
{
    std::lock_guard lock(m_mutex);
    for (auto &[n, t] : m_topics)
        if (n == name) {
            t = type;
            return;
        }
    m_topics.emplace_back(name, type);
}

bool TopicTable::remove(const std::string &name)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_topics.begin(); it != m_topics.end(); ++it)
        if (it->first == name) {
            m_topics.erase(it);
            return true;
        }
    return false;
}

// Returns a copy made under the lock, so the caller can walk it while other threads change the
// table.
std::vector<std::pair<std::string, int>> TopicTable::list() const
{
    std::lock_guard lock(m_mutex);
    return m_topics;
}

// Writes a length and then the bytes, in the form that CZMQ's message decoder reads. Sizes up to
// 254 take one byte. Larger ones take the byte 255 and four length bytes, highest first: 300
// becomes 255, 0, 0, 1, 44. The length has 32 bits, so a frame must stay below 4 GiB.
void appendFrame(Blob &out, const void *data, size_t size)
{
    if (size < 255) {
        out.push_back(static_cast<uint8_t>(size));
    } else {
        out.push_back(255);
        const auto n = static_cast<uint32_t>(size);
        for (int shift : {24, 16, 8, 0})
            out.push_back(static_cast<uint8_t>(n >> shift));
    }
    const auto *bytes = static_cast<const uint8_t *>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Two frames per topic: the name without a closing NUL, then the type as 4 bytes in the machine's
// own byte order. No topics give an empty blob.
Blob topicListBlob(const std::vector<std::pair<std::string, int>> &topics)
{
    Blob out;
    for (const auto &[name, type] : topics) {
        appendFrame(out, name.data(), name.size());
        const int32_t t = type;
        appendFrame(out, &t, sizeof t);
    }
    return out;
}

// Three frames per record: the time as 8 bytes in the machine's byte order, the type tag, and the
// value. With records present the type must be 1 to 6, as the tag is measured without a null
// check.
Blob recordsBlob(int type, const std::vector<StoredRecord> &records)
{
    Blob out;
    const char *tag = typeTag(type);
    for (const StoredRecord &r : records) {
        const int64_t ms = r.milliseconds;
        appendFrame(out, &ms, sizeof ms);
        // The closing NUL is part of the frame, so a reader can use the tag as a C string.
        appendFrame(out, tag, std::strlen(tag) + 1);
        appendFrame(out, r.value.data(), r.value.size());
    }
    return out;
}

// ---- database ------------------------------------------------------------------------------

namespace {

// The statements of the value table of a type; none for IMPULSION (a record row only) and for
// numbers that are no value type.
struct ValueStatements
{
    StatementId insert, select, remove;
};
std::optional<ValueStatements> valueStatements(int type)
{
    // The three statements of a type must concern the same table, or values would be written where
    // reads and deletions do not look. Callers take the empty result to mean that the record row
    // stands alone.
    switch (type) {
    case OMB_INTEGER_T: return ValueStatements{S::TopicInsertInt, S::TopicSelectInt, S::TopicDeleteInt};
    case OMB_DOUBLE_T: return ValueStatements{S::TopicInsertDouble, S::TopicSelectDouble, S::TopicDeleteDouble};
    case OMB_STRING_T: return ValueStatements{S::TopicInsertString, S::TopicSelectString, S::TopicDeleteString};
    case OMB_BOOL_T: return ValueStatements{S::TopicInsertBool, S::TopicSelectBool, S::TopicDeleteBool};
    case OMB_DATA_T: return ValueStatements{S::TopicInsertData, S::TopicSelectData, S::TopicDeleteData};
    default: return std::nullopt;
    }
}

// The value of a record as the store binds it.
ombstorage::Value boundValue(int type, const Blob &bytes)
{
    switch (type) {
    case 1: {
        int32_t v = 0;
        // Copies at most 4 bytes. Shorter input leaves the remaining bytes of v at zero, and
        // longer input is cut.
        std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof v));
        return v;
    }
    case 2: {
        double v = 0;
        std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof v));
        return v;
    }
    // The text ends at the first NUL, or at the last byte if there is none, so unterminated bytes
    // are not read past their end.
    case 3: return std::string(reinterpret_cast<const char *>(bytes.data()), strnlen(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    // Any non-zero first byte is true and comes back as 1. Empty bytes are false.
    case 4: return !bytes.empty() && bytes[0] != 0;
    default: return bytes;
    }
}

// And back into the library's bytes.
Blob libraryBytes(int type, const ombstorage::Value &value)
{
    Blob out;
    switch (type) {
    case 1: { const int32_t v = valueOr<int32_t>(value); out.resize(4); std::memcpy(out.data(), &v, 4); break; }
    case 2: { const double v = valueOr<double>(value); out.resize(8); std::memcpy(out.data(), &v, 8); break; }
    // Puts back the closing NUL that `boundValue` left out: "ab" is stored as 2 characters and
    // returned as 3 bytes.
    case 3: { const std::string s = valueOr<std::string>(value); out.assign(s.begin(), s.end()); out.push_back(0); break; }
    case 4: out.push_back(valueOr<bool>(value) ? 1 : 0); break;
    case 6: out = valueOr<Blob>(value); break;
    default: break;
    }
    return out;
}

} // namespace

TopicDatabase::TopicDatabase(std::unique_ptr<Session> session) : m_session(std::move(session)) {}

bool TopicDatabase::open(const std::string &agentName, std::string &error)
{
    m_keyspace = agentName + "_topic";
    // Checked before anything is sent, because the keyspace name later goes into statements as a
    // name and not as a bound value.
    if (!isValidIdentifier(m_keyspace)) {
        error = "the keyspace name \"" + m_keyspace + "\" is not valid (only letters, digits and underscore, at most "
                + std::to_string(maxIdentifierLength) + " characters): choose another agent name";
        return false;
    }
    // Cassandra folds unquoted names to lower case, so agent "Store" gives "Store_topic" here but
    // is listed as "store_topic". Without this the keyspace would look missing at each start.
    std::string lowered = m_keyspace;
    for (char &c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Result keyspaces;
    try {
        keyspaces = m_session->execute({S::TopicListKeyspaces});
    } catch (const StorageError &e) {
        error = std::string("Could not find or create keyspace for agent ") + agentName + " : " + e.what();
        return false;
    }
    bool exists = false;
    for (size_t i = 0; i < keyspaces.rows.size(); ++i)
        exists = exists || valueOr<std::string>(keyspaces.at(i, "keyspace_name")) == lowered;
    // The tables are created only together with the keyspace. One that is already listed is taken
    // as it is.
    if (!exists) {
        static const std::pair<StatementId, const char *> steps[] = {
            {S::TopicCreateKeyspace, "Keyspace %s"}, {S::TopicCreateTopicTable, "Table %s.topic"},
            {S::TopicCreateTopicIndex, "Index on %s.topic"}, {S::TopicCreateRecordTable, "Table %s.record"},
            {S::TopicCreateIntTable, "Table %s.int"}, {S::TopicCreateDoubleTable, "Table %s.double"},
            {S::TopicCreateStringTable, "Table %s.string"}, {S::TopicCreateBoolTable, "Table %s.bool"},
            {S::TopicCreateDataTable, "Table %s.data"}};
        // The order matters: the keyspace comes before its tables, and the topic table before its
        // index. A step that fails is logged and the following ones are still tried.
        for (const auto &[id, what] : steps) {
            char subject[256];
            std::snprintf(subject, sizeof subject, what, m_keyspace.c_str());
            try {
                m_session->execute({id, {}, m_keyspace});
                omb_log(OMB_LOG_DEBUG, "init_cassandra_connection", "%s created \n", subject);
            } catch (const StorageError &e) {
                omb_log(OMB_LOG_ERROR, "init_cassandra_connection", "%s could not be created : %s\n", subject, e.what());
            }
        }
    }
    try {
        // The statements sent after this one carry no keyspace name, so they depend on this
        // selection.
        m_session->execute({S::TopicUse, {}, m_keyspace});
        omb_log(OMB_LOG_DEBUG, "init_cassandra_connection", "Using keyspace %s \n", m_keyspace.c_str());
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_ERROR, "init_cassandra_connection", "Can't use keyspace %s : %s\n", m_keyspace.c_str(), e.what());
    }
    // Reached whenever the name is valid and the keyspaces could be listed. Failures to create or
    // select the keyspace show in the log only.
    return true;
}

// Lets StorageError through, so that `writeValues` can tell an outage from a refusal. `topics`
// turns the same error into an empty optional.
std::vector<StoredTopic> TopicDatabase::readTopics()
{
    const Result r = m_session->execute({S::TopicSelectTopics});
    std::vector<StoredTopic> out;
    for (size_t i = 0; i < r.rows.size(); ++i)
        out.push_back({valueOr<std::string>(r.at(i, "topic_name")), valueOr<int8_t>(r.at(i, "topic_type")),
                       valueOr<Uuid>(r.at(i, "id"))});
    return out;
}

std::optional<std::vector<StoredTopic>> TopicDatabase::topics()
{
    try {
        return readTopics();
    } catch (const StorageError &) {
        return std::nullopt;
    }
}

// Reads the whole topic list and searches it here, so each call costs a query. An empty result
// means either that the name is not stored or that the list could not be read.
std::optional<StoredTopic> TopicDatabase::stored(const std::string &name)
{
    if (auto list = topics())
        for (auto &t : *list)
            if (t.name == name)
                return t;
    return std::nullopt;
}

// Returns 0 for a new topic, 1 when it is already stored with this type, 2 when its type was
// changed, and 3 when the store failed.
int TopicDatabase::addTopic(const std::string &name, int type)
{
    if (auto found = stored(name)) {
        if (found->type == type)
            return 1;
        omb_log(OMB_LOG_INFO, "addTopicToDatabase", "Topic %s already exists with different type : %i, changing type.",
                name.c_str(), found->type);
        return alterTopic(name, type) == 0 ? 2 : 3;
    }
    try {
        m_session->execute({S::TopicInsertTopic, {makeTimeUuid(), name, static_cast<int8_t>(type)}});
        return 0;
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_ERROR, "addTopicToDatabase", "%s, data may have been lost", e.what());
        return 3;
    }
}

// Looks the topic up again because the update needs its id. Only the topic's row changes: records
// already stored stay in the table of their former type. Returns 0, or -1 on failure.
int TopicDatabase::alterTopic(const std::string &name, int type)
{
    Result r;
    try {
        r = m_session->execute({S::TopicSelectTopics});
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_ERROR, "alter_topic_in_database", "Could not retrieve topic list : %s", e.what());
        return -1;
    }
    for (size_t i = 0; i < r.rows.size(); ++i) {
        if (valueOr<std::string>(r.at(i, "topic_name")) != name)
            continue;
        try {
            m_session->execute({S::TopicUpdateType, {static_cast<int8_t>(type), valueOr<Uuid>(r.at(i, "id"))}});
            return 0;
        } catch (const StorageError &e) {
            omb_log(OMB_LOG_ERROR, "alter_topic_in_database", "Topic %s could not be altered : %s", name.c_str(), e.what());
            return -1;
        }
    }
    omb_log(OMB_LOG_ERROR, "alter_topic_in_database", "Topic %s could not be found in topic list from database", name.c_str());
    return -1;
}

// Deletes a topic's records in batches, and the topic's own row with the first batch if asked.
// Returns 2 when the records cannot be listed, at which point nothing has been deleted, and 0
// otherwise.
int TopicDatabase::deleteRecords(const StoredTopic &topic, bool withTopicRow, size_t rowsPerBatch)
{
    std::vector<Statement> batch;
    if (withTopicRow)
        batch.push_back({S::TopicDeleteTopic, {topic.id}});
    Result records;
    try {
        records = m_session->execute({S::TopicSelectRecords, {topic.id}});
    } catch (const StorageError &) {
        return 2;
    }
    size_t rows = 0;
    for (size_t i = 0; i < records.rows.size(); ++i) {
        // The limit counts records, not statements: 50 records with values make 100 statements,
        // plus the topic's row in the first batch. Sending before adding leaves the last group to
        // the call after the loop, so 120 records go as 50, 50 and 20.
        if (rows == rowsPerBatch) {
            try { m_session->executeBatch(batch); } catch (const StorageError &) {}
            batch.clear();
            rows = 0;
        }
        const Uuid time = valueOr<Uuid>(records.at(i, "time"));
        // The type comes from the record and not from the topic, so values written before a change
        // of type are deleted from the right table.
        const int type = valueOr<int8_t>(records.at(i, "type"));
        batch.push_back({S::TopicDeleteRecord, {topic.id, time}});
        if (const auto statements = valueStatements(type))
            batch.push_back({statements->remove, {topic.id, time}});
        ++rows;
    }
    try {
        m_session->executeBatch(batch);
    } catch (const StorageError &e) {
        if (!withTopicRow)
            omb_log(OMB_LOG_ERROR, "purgeTopic", "%s, data may have been lost", e.what());
    }
    return 0;
}

int TopicDatabase::removeTopic(const std::string &name)
{
    auto found = stored(name);
    if (!found) {
        omb_log(OMB_LOG_INFO, "removeTopicFromDatabase", "Topic %s does not exist.", name.c_str());
        return 1;
    }
    return deleteRecords(*found, true, 50);
}

int TopicDatabase::purgeTopic(const std::string &name)
{
    auto found = stored(name);
    if (!found) {
        omb_log(OMB_LOG_INFO, "purgeTopic", "Topic %s does not exist.", name.c_str());
        return 1;
    }
    // Same deletion without the topic's row, so the topic stays known and can receive values
    // again.
    return deleteRecords(*found, false, 1000);
}

// Reads the history from the value table of the topic's present type, so values stored under a
// former type are not returned. Records are appended to `out`, which is not cleared first. `type`
// is left untouched when the topic is not found.
TopicDatabase::Read TopicDatabase::records(const std::string &name, int &type, std::vector<StoredRecord> &out)
{
    auto found = stored(name);
    if (!found) {
        omb_log(OMB_LOG_INFO, "getRecordsForTopic", "Topic %s does not exist.", name.c_str());
        return Read::NotStored;
    }
    type = found->type;
    if (type < 1 || type > 6) {
        omb_log(OMB_LOG_WARN, "getRecordsForTopic", "Unknown type : history has no interest");
        return Read::UnknownType;
    }
    const auto statements = valueStatements(type);
    // An impulsion has no value table, so its history is read from the record rows.
    const StatementId id = statements ? statements->select : S::TopicSelectRecords;
    Result r;
    try {
        r = m_session->execute({id, {found->id}});
    } catch (const StorageError &) {
        omb_log(OMB_LOG_WARN, "getRecordsForTopic", "Could not retrieve record list from database");
        return Read::Error;
    }
    // The time column is called "time" in the record rows and "id_record" in the value tables. The
    // milliseconds are taken from the time UUID itself.
    for (size_t i = 0; i < r.rows.size(); ++i)
        out.push_back({uuidMilliseconds(valueOr<Uuid>(r.at(i, type == 5 ? "time" : "id_record"))),
                       type == 5 ? Blob{} : libraryBytes(type, r.at(i, "value"))});
    return Read::Ok;
}

TopicDatabase::Read TopicDatabase::range(const std::string &name, size_t &count, int64_t &first, int64_t &last)
{
    count = 0;
    first = last = 0;
    auto found = stored(name);
    if (!found)
        return Read::NotStored;
    try {
        const Result r = m_session->execute({S::TopicSelectRecords, {found->id}});
        count = r.rows.size();
        if (count) {
            // Takes the first and last rows as they come, so it relies on the store returning
            // records in time order. A single record gives the same time twice.
            first = uuidMilliseconds(valueOr<Uuid>(r.at(0, "time")));
            last = uuidMilliseconds(valueOr<Uuid>(r.at(count - 1, "time")));
        }
        return Read::Ok;
    } catch (const StorageError &) {
        return Read::Error;
    }
}

std::vector<TopicDatabase::Outcome> TopicDatabase::writeValues(const std::vector<Value> &values,
                                                               const std::function<void(size_t)> &found,
                                                               std::string *batchError)
{
    std::vector<Outcome> outcomes(values.size());
    // Marks the values from index `from` on as failed, except those whose topic is gone: these
    // must not be retried. Entries before `from` keep the outcome they already have.
    auto failAll = [&](const StorageError &e, size_t from) {
        for (size_t i = from; i < values.size(); ++i)
            if (outcomes[i].written != Written::TopicGone)
                outcomes[i] = {e.isOutage() ? Written::Outage : Written::Refused, e.what()};
    };
    std::vector<StoredTopic> list;
    try {
        list = readTopics();
    } catch (const StorageError &e) {
        // No topic is known to be gone.
        for (size_t i = 0; found && i < values.size(); ++i)
            found(i);
        // The topic list could not be read, so no value has been written and all of them get the
        // cause of this error.
        failAll(e, 0);
        return outcomes;
    }
    // The statements of each value: its record row, then its value row.
    std::vector<std::vector<Statement>> rows(values.size());
    std::vector<Statement> batch;
    for (size_t i = 0; i < values.size(); ++i) {
        const Value &v = values[i];
        const StoredTopic *topic = nullptr;
        for (const auto &t : list)
            if (t.name == v.topic)
                topic = &t;
        if (!topic) {
            outcomes[i].written = Written::TopicGone;   // removed meanwhile: dropped
            continue;
        }
        // `v.time` is the moment the value was posted, so a value written late after an outage
        // keeps its original time.
        rows[i].push_back({S::TopicInsertRecord, {topic->id, v.time, static_cast<int8_t>(v.type)}});
        if (const auto statements = valueStatements(v.type))
            rows[i].push_back({statements->insert, {topic->id, v.time, boundValue(v.type, v.bytes)}});
        // The batch gets copies. The statements of each value stay apart in `rows` in case they
        // must be sent one by one.
        batch.insert(batch.end(), rows[i].begin(), rows[i].end());
        if (found)
            found(i);
    }
    if (batch.empty())
        return outcomes;
    try {
        m_session->executeBatch(batch);
        return outcomes;
    } catch (const StorageError &e) {
        // With the store out of reach, trying each value alone would only fail again, so all are
        // handed back for a later attempt.
        if (e.isOutage()) {
            failAll(e, 0);
            return outcomes;
        }
        if (batchError)
            *batchError = e.what();
    }
    // The store refused the batch for something in it: each value on its own, so that only those
    // it refuses are left out.
    for (size_t i = 0; i < values.size(); ++i) {
        // No rows means that the topic was gone, and that outcome stands.
        if (rows[i].empty())
            continue;
        try {
            // An impulsion has one statement and goes alone. Other types send their record row and
            // value row as one batch.
            if (rows[i].size() == 1)
                m_session->execute(rows[i].front());
            else
                m_session->executeBatch(rows[i]);
        } catch (const StorageError &e) {
            if (e.isOutage()) {
                // The store went away part-way: this value and those after it are marked as an
                // outage. Earlier ones were already written or refused and must not be sent again.
                failAll(e, i);
                return outcomes;
            }
            outcomes[i] = {Written::Refused, e.what()};
        }
    }
    return outcomes;
}

// ---- database actor ------------------------------------------------------------------------

DatabaseActor::DatabaseActor(TopicDatabase &database, Hooks hooks, size_t maxPending, int flushMs)
    : m_database(database), m_hooks(std::move(hooks)), m_maxPending(maxPending), m_flushMs(flushMs)
{
    // The thread works on the caller's database, which must therefore outlive the actor.
    m_thread = std::thread([this] { run(); });
}

DatabaseActor::~DatabaseActor()
{
    // Wakes the thread with a last message. The join then makes sure that no hook runs once the
    // destructor is done.
    post({"KILL"});
    if (m_thread.joinable())
        m_thread.join();
}

void DatabaseActor::post(Instruction instruction)
{
    // Stamped on the caller's side, so the time does not include the wait for the flush. Any time
    // set by the caller is replaced.
    instruction.time = makeTimeUuid();   // the time of this message
    {
        std::lock_guard lock(m_mutex);
        m_inbox.push_back(std::move(instruction));
    }
    m_wake.notify_one();
}

// Counts values pushed out of the waiting queue during an outage, whereas `dropped` counts those
// the store refused. The lock is needed because the actor's thread changes these counters.
uint64_t DatabaseActor::lost() const
{
    std::lock_guard lock(m_mutex);
    return m_lost;
}

uint64_t DatabaseActor::dropped() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

uint64_t DatabaseActor::failedFlushes() const
{
    std::lock_guard lock(m_mutex);
    return m_failedFlushes;
}

void DatabaseActor::run()
{
    using Clock = std::chrono::steady_clock;
    std::vector<Instruction> queued;
    std::optional<Clock::time_point> nextTick;
    for (;;) {
        std::unique_lock lock(m_mutex);
        // No tick is set until the first value or query arrives, so an unused actor sleeps without
        // waking. After that the thread wakes at least once per period.
        if (nextTick)
            m_wake.wait_until(lock, *nextTick, [this] { return !m_inbox.empty(); });
        else
            m_wake.wait(lock, [this] { return !m_inbox.empty(); });
        std::deque<Instruction> inbox;
        // Takes the whole inbox in one swap, so posting threads do not wait while messages are
        // handled or the store is slow.
        inbox.swap(m_inbox);
        lock.unlock();
        for (Instruction &in : inbox) {
            // Ends the thread at once, with no last flush. A caller that needs its values stored
            // must wait for them before destroying the actor.
            if (in.command == "KILL") {
                omb_log(OMB_LOG_INFO, "databaseActor", "Shutting down database Actor...");
                return;
            }
            if (in.command == "recordReceived" || in.command == "getLastRecordsForTopic"
                || in.command == "getRecordsForTopicSince" || in.command == "getTopicRange") {
                // Queries wait in the same queue as values, so they are answered after the values
                // of their period have been handed to the store.
                queued.push_back(std::move(in));
                if (!nextTick)
                    nextTick = Clock::now() + std::chrono::milliseconds(m_flushMs);
            } else if (in.command == "topicCreate" || in.command == "admin_topicDelete" || in.command == "admin_topicPurge") {
                // Runs at once, ahead of values still queued. A topic deleted here makes its
                // queued values end as TopicGone at the next flush.
                if (m_hooks.immediate)
                    m_hooks.immediate(in);
            }
        }
        if (nextTick && Clock::now() >= *nextTick) {
            // Skips the ticks that a slow flush or hook has missed instead of running them in a
            // row: with 20 ms periods, a tick due at 100 seen at 145 moves to 160. The period must
            // be above zero, or this loop would not end.
            while (*nextTick <= Clock::now())
                *nextTick += std::chrono::milliseconds(m_flushMs);
            if (!queued.empty() || !m_retry.empty())
                flush(queued);
        }
    }
}

void DatabaseActor::flush(std::vector<Instruction> &queued)
{
    // Values of earlier flushes that could not be written go first, then this period's.
    std::vector<TopicDatabase::Value> values(m_retry.begin(), m_retry.end());
    // Marks the border between old and new values: indexes below it come from earlier flushes.
    const size_t retried = values.size();
    for (const Instruction &in : queued)
        if (in.command == "recordReceived")
            values.push_back({in.topic, in.type, in.value, in.time});
    // The outputs follow the values of this period as their topics are found, before the store
    // is written (a slow store does not hold them up), whatever the outcome of the write.
    std::string batchError;
    const auto outcomes = m_database.writeValues(
        values,
        [&](size_t i) {
            // Retried values already went to their output in their first flush. Without this test
            // they would be sent again at each attempt.
            if (i >= retried && m_hooks.stored)
                m_hooks.stored(values[i]);
        },
        &batchError);
    using Written = TopicDatabase::Written;
    // Its values were copied into `values` above, and those that meet an outage again are put back
    // below in the same order. Only the actor's thread uses this queue, so no lock is held here.
    m_retry.clear();
    if (!batchError.empty())
        omb_log(OMB_LOG_ERROR, "flush_fifo", "%s, data may have been lost", batchError.c_str());
    // What the store refused is dropped: one warning per topic, with the store's reason.
    std::map<std::string, std::pair<size_t, std::string>> refused;
    std::string outage;
    for (size_t i = 0; i < values.size(); ++i) {
        if (outcomes[i].written == Written::Refused) {
            // Keeps the reason of the first refusal and counts the rest: three refused values of
            // one topic give one line.
            auto &[count, reason] = refused[values[i].topic];
            if (count++ == 0)
                reason = outcomes[i].error;
        } else if (outcomes[i].written == Written::Outage) {
            if (outage.empty())
                outage = outcomes[i].error;
            m_retry.push_back(std::move(values[i]));
        }
    }
    for (const auto &[topic, what] : refused)
        omb_log(OMB_LOG_WARN, "flush_fifo", "%zu value%s of topic %s refused by the store and dropped: %s", what.first,
                what.first == 1 ? "" : "s", topic.c_str(), what.second.c_str());
    std::unique_lock lock(m_mutex);
    for (const auto &[topic, what] : refused)
        m_dropped += what.first;
    // Any value left to retry makes this a failed flush. Refused values alone do not.
    if (!m_retry.empty()) {
        ++m_failedFlushes;
        // Logged only on the change from reachable to unreachable, not at each failing flush.
        if (!m_unreachable) {
            omb_log(OMB_LOG_ERROR, "flush_fifo", "%s, data may have been lost", outage.c_str());
            omb_log(OMB_LOG_WARN, "flush_fifo", "the store is unreachable: the values are kept and written again at the next flushes");
        }
        m_unreachable = true;
        size_t bytes = 0;
        for (const auto &v : m_retry)
            bytes += v.bytes.size() + v.topic.size();
        // Drops from the front, where the oldest values are: with a bound of 5 and 8 waiting,
        // three go. The limit on bytes always leaves one value, so a single very large one can
        // still wait for the store.
        while (m_retry.size() > m_maxPending || (bytes > kMaxPendingBytes && m_retry.size() > 1)) {
            bytes -= m_retry.front().bytes.size() + m_retry.front().topic.size();
            m_retry.pop_front();
            // The count is never reset, so this warning appears once in the actor's life.
            if (m_lost++ == 0)
                omb_log(OMB_LOG_WARN, "flush_fifo",
                        "the store stays unreachable and more than %zu values (or %zu MiB) wait: the oldest are lost from now on",
                        m_maxPending, kMaxPendingBytes >> 20);
        }
    } else if (m_unreachable) {
        m_unreachable = false;
        omb_log(OMB_LOG_INFO, "flush_fifo", "the store is reachable again (%llu values lost meanwhile)",
                static_cast<unsigned long long>(m_lost));
    }
    // Released before the query hooks run, so a hook may post messages or read the counters
    // without blocking on this mutex.
    lock.unlock();
    // Queries run in the order they were posted, and also when the write failed: they then see
    // only what the store holds.
    for (const Instruction &in : queued) {
        if (in.command == "recordReceived")
            continue;
        if (m_hooks.query)
            m_hooks.query(in);
    }
    queued.clear();
}

} // namespace ombtopic
