// The embedded session: one SQLite database file per keyspace, tables keyed as the CQL tables are
// (events in id order within a bucket, blobs newest first), time-based UUIDs stored so that their
// bytes sort by time, and a time to live kept as an expiry column that reads never see past and a
// purge removes.
#include "storage.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>

namespace ombstorage {
namespace {

namespace fs = std::filesystem;
using S = StatementId;

// A keyspace "omb" lives in "omb.sqlite3". The sidecar files SQLite puts beside it in WAL mode add
// "-wal" or "-shm" after this ending, so listKeyspaces does not take them for keyspaces.
constexpr const char *fileSuffix = ".sqlite3";

// Wall-clock seconds rather than a steady clock, because expiry times are stored in the file and
// compared again after a restart.
int64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Time-based UUIDs sort by their timestamp when the high, middle and low parts of the time come
// first.
Blob sortableUuid(const Uuid &u)
{
    // The UUID 00112233-4455-1677-... is stored as 16 77 44 55 00 11 22 33 and then its last eight
    // bytes unchanged. The version digit leads, but it is the same for all time-based UUIDs and so
    // does not disturb the order; the last eight bytes break ties between equal times.
    const auto &b = u.bytes;
    return {b[6], b[7], b[4], b[5], b[0], b[1], b[2], b[3], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]};
}

// Exact inverse of sortableUuid. The size is tested before the first byte is read, so a value that
// is not 16 bytes long yields a default Uuid.
Uuid uuidFromSortable(const void *data, int size)
{
    Uuid u;
    if (size != 16)
        return u;
    const auto *s = static_cast<const uint8_t *>(data);
    u.bytes = {s[4], s[5], s[6], s[7], s[2], s[3], s[0], s[1], s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15]};
    return u;
}

// An error of the database file: busy, locked, out of memory or disk, unreadable, read-only or
// damaged is an outage (the same statement may pass later); the others (no such table or column,
// constraints, values) are refusals of the statement.
Cause sqliteCause(int code)
{
    // Extended result codes keep the primary code in their low byte: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff is 10, SQLITE_IOERR. One case thus covers a whole family of errors.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOTADB:
        return Cause::Outage;
    default:
        return Cause::Refused;
    }
}

// Takes the message and code of the latest call on this connection, so it has to run before
// another SQLite call replaces them.
StorageError sqliteError(sqlite3 *db)
{
    return StorageError(sqlite3_errmsg(db), sqliteCause(sqlite3_extended_errcode(db)));
}

std::string lowerText(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Quotes inside the name are not doubled, so the name has to be a constant or an identifier that
// was already checked.
std::string sqlName(std::string_view name)
{
    return "\"" + std::string(name) + "\"";
}

// Cassandra's INSERT and UPDATE both write the given columns of a row, making it when missing.
std::string upsert(const char *table, std::vector<const char *> columns, std::vector<const char *> key)
{
    // upsert("record", {"name", "id"}, {"id"}) gives INSERT INTO record (name, id, expires) VALUES
    // (?1, ?2, :expires) ON CONFLICT (id) DO UPDATE SET name = excluded.name, expires =
    // excluded.expires. Columns that are not listed keep their values in an existing row. The
    // order of the columns is the order in which run binds statement.values, so changing it here
    // moves values into other columns.
    std::string names, values, updates;
    for (size_t i = 0; i < columns.size(); ++i) {
        names += std::string(columns[i]) + ", ";
        values += "?" + std::to_string(i + 1) + ", ";
        // Key columns are left out of the update, as they already match. The comparison goes
        // through string_view because comparing two const char pointers would compare addresses.
        if (std::find_if(key.begin(), key.end(), [&](const char *k) { return std::string_view(k) == columns[i]; }) == key.end())
            updates += std::string(columns[i]) + " = excluded." + columns[i] + ", ";
    }
    std::string keyList;
    for (const char *k : key)
        keyList += (keyList.empty() ? "" : ", ") + std::string(k);
    // The expiry belongs to the row and not to single columns, so a later write of one column
    // restarts the life of the whole row, or ends its expiry when the table has no time to live.
    return std::string("INSERT INTO ") + table + " (" + names + "expires) VALUES (" + values + ":expires) ON CONFLICT ("
           + keyList + ") DO UPDATE SET " + updates + "expires = excluded.expires";
}

// The select list comes from the statement's declared columns in their order, which lets run read
// column i with the kind of info.columns[i].
std::string select(StatementId id, const std::string &rest)
{
    const StatementInfo &info = statementInfo(id);
    std::string columns;
    for (const Column &c : info.columns)
        columns += (columns.empty() ? "" : ", ") + std::string(c.name);
    // The count replaces the declared column name in the SQL text; the declared kind still decides
    // how the result is read.
    if (id == S::RecCountEvents)
        columns = "COUNT(id)";
    return "SELECT " + columns + " FROM " + sqlName(info.table) + " " + rest;
}

// The distance from the first statement of a group picks the table, so the five statements of each
// group must follow each other in StatementId in the order int, double, string, bool, data. With
// first + 2 the table is "string".
const char *valueTable(StatementId id, StatementId first)
{
    static const char *names[] = {"int", "double", "string", "bool", "data"};
    return names[static_cast<int>(id) - static_cast<int>(first)];
}

// Parallel to valueTable: the same index must mean the same kind in both arrays. SQLite has no
// boolean type, so the fourth entry is INTEGER.
const char *valueSqlType(StatementId id, StatementId first)
{
    static const char *types[] = {"INTEGER", "REAL", "TEXT", "INTEGER", "BLOB"};
    return types[static_cast<int>(id) - static_cast<int>(first)];
}

// Shared by the event table and the section tables. WITHOUT ROWID stores the rows in primary key
// order, so one bucket of a record lies together, and its ids, being sortable UUIDs, follow time.
constexpr const char *eventColumns =
    "(record_id BLOB, bucket_id INTEGER, id BLOB, time_us INTEGER, agent TEXT, source TEXT, type INTEGER, "
    "omb_timestamp INTEGER, value BLOB, expires INTEGER, PRIMARY KEY (record_id, bucket_id, id)) WITHOUT ROWID";

// The SQLite text of a statement; "@T" stands for the section table.
std::string sqliteText(StatementId id)
{
    // The grouped statements are handled by range before the switch. This relies on the
    // enumerators between the Int and the Data one being just those of the group.
    if (id >= S::TopicCreateIntTable && id <= S::TopicCreateDataTable)
        return std::string("CREATE TABLE ") + sqlName(valueTable(id, S::TopicCreateIntTable)) + " (id_topic BLOB, id_record BLOB, value "
               + valueSqlType(id, S::TopicCreateIntTable) + ", expires INTEGER, PRIMARY KEY (id_topic, id_record)) WITHOUT ROWID";
    if (id >= S::TopicDeleteInt && id <= S::TopicDeleteData)
        return std::string("DELETE FROM ") + sqlName(valueTable(id, S::TopicDeleteInt)) + " WHERE id_topic = ?1 AND id_record = ?2";
    if (id >= S::TopicInsertInt && id <= S::TopicInsertData)
        return upsert(valueTable(id, S::TopicInsertInt), {"id_topic", "id_record", "value"}, {"id_topic", "id_record"});
    if (id >= S::TopicSelectInt && id <= S::TopicSelectData)
        return select(id, "WHERE id_topic = ?1 ORDER BY id_record");
    switch (id) {
    case S::TopicCreateTopicTable:
        return "CREATE TABLE topic (id BLOB PRIMARY KEY, topic_name TEXT, topic_type INTEGER, expires INTEGER)";
    case S::TopicCreateTopicIndex: return "CREATE INDEX topic_topic_name_idx ON topic (topic_name)";
    case S::TopicCreateRecordTable:
        return "CREATE TABLE record (id_topic BLOB, time BLOB, type INTEGER, expires INTEGER, PRIMARY KEY (id_topic, time)) WITHOUT ROWID";
    // The rowid gives the order in which topics were first inserted. An upsert updates a
    // conflicting row in place, so changing a topic's type does not move it.
    case S::TopicSelectTopics: return select(id, "ORDER BY rowid");
    case S::TopicInsertTopic: return upsert("topic", {"id", "topic_name", "topic_type"}, {"id"});
    case S::TopicUpdateType: return upsert("topic", {"topic_type", "id"}, {"id"});
    case S::TopicDeleteTopic: return "DELETE FROM topic WHERE id = ?1";
    case S::TopicSelectRecords: return select(id, "WHERE id_topic = ?1 ORDER BY time");
    case S::TopicDeleteRecord: return "DELETE FROM record WHERE id_topic = ?1 AND time = ?2";
    case S::TopicInsertRecord: return upsert("record", {"id_topic", "time", "type"}, {"id_topic", "time"});

    // Works as a probe: SQLite resolves names when it compiles, so this fails if the table or the
    // column is missing, even where no row would be found.
    case S::RecCheckRecordTable: return "SELECT duration_us FROM record LIMIT 1";
    case S::RecCreateRecordTable:
        return "CREATE TABLE record (id BLOB PRIMARY KEY, start_date INTEGER, start_time INTEGER, end_time INTEGER, "
               "end_date INTEGER, duration_us INTEGER, name TEXT, has_been_consolidated INTEGER, tag TEXT, platform TEXT, "
               "is_raw INTEGER, bucket_size INTEGER, max_bucket INTEGER, expires INTEGER) WITHOUT ROWID";
    case S::RecCreateEventTable: return std::string("CREATE TABLE event ") + eventColumns;
    case S::RecCreateBlobTable:
        return "CREATE TABLE blob (name TEXT, date INTEGER, time INTEGER, agent TEXT, content BLOB, record_id BLOB, "
               "event_id BLOB, expires INTEGER, PRIMARY KEY (name, date, time)) WITHOUT ROWID";
    case S::RecCreateSectionTable: return std::string("CREATE TABLE IF NOT EXISTS @T ") + eventColumns;
    case S::RecRename: return upsert("record", {"name", "id"}, {"id"});
    case S::RecInsertEvent:
    case S::RecInsertSectionEvent: {
        std::string text = upsert("event", {"id", "bucket_id", "time_us", "agent", "source", "type", "record_id", "value", "omb_timestamp"},
                                  {"record_id", "bucket_id", "id"});
        // The first "event" in the text is the table name after INSERT INTO; replacing just that
        // one leaves the columns as they are. The compiled function later puts the quoted section
        // table in place of the mark.
        if (id == S::RecInsertSectionEvent)
            text.replace(text.find("event"), 5, "@T");
        return text;
    }
    case S::RecInsertRecord:
        return upsert("record", {"id", "start_time", "start_date", "bucket_size", "name", "has_been_consolidated", "is_raw", "tag"}, {"id"});
    case S::RecEndRecord: return upsert("record", {"end_time", "end_date", "duration_us", "max_bucket", "id"}, {"id"});
    case S::RecInsertBlob:
        return upsert("blob", {"name", "date", "time", "agent", "content", "record_id", "event_id"}, {"name", "date", "time"});
    // These differ only in the columns they declare, which select takes from the statement's info.
    case S::RecSelectMaxBucket:
    case S::RecSelectRecordTimes:
    case S::RecSelectMaxBucketIsRaw:
    case S::RecSelectRecordForAppend: return select(id, "WHERE id = ?1");
    case S::RecDeleteEventBucket: return "DELETE FROM event WHERE record_id = ?1 AND bucket_id = ?2";
    case S::RecDeleteRecord: return "DELETE FROM record WHERE id = ?1";
    case S::RecSelectEventHeaders:
    case S::RecSelectEventsForExport:
    case S::RecSelectEventsFull: return select(id, "WHERE record_id = ?1 AND bucket_id = ?2 ORDER BY id");
    case S::RecCountEvents: return select(id, "WHERE record_id = ?1 AND bucket_id = ?2");
    case S::RecSelectEventValue: return select(id, "WHERE record_id = ?1 AND bucket_id = ?2 AND id = ?3");
    case S::RecSelectAllRecords: return select(id, "ORDER BY id");
    case S::RecImportRecord:
        return upsert("record", {"id", "start_date", "start_time", "end_date", "end_time", "duration_us", "bucket_size",
                                 "max_bucket", "name", "has_been_consolidated", "is_raw", "tag"}, {"id"});
    case S::RecUpdateRecordForAppend:
        return upsert("record", {"start_date", "start_time", "end_date", "end_time", "max_bucket", "duration_us", "id"}, {"id"});
    // Finds the newest blob at or before a time within one day. A blob of an earlier day is found
    // by the BeforeDay statements, which compare the date alone: for day 10 at 08:00, one from day
    // 9 at 23:00 matches there and not here.
    case S::RecSelectBlobAtTimeOfRecord:
        return select(id, "WHERE name = ?1 AND date = ?2 AND time <= ?3 AND record_id = ?4 ORDER BY date DESC, time DESC LIMIT 1");
    case S::RecSelectBlobAtTime: return select(id, "WHERE name = ?1 AND date = ?2 AND time <= ?3 ORDER BY date DESC, time DESC LIMIT 1");
    case S::RecSelectBlobBeforeDayOfRecord:
        return select(id, "WHERE name = ?1 AND date < ?2 AND record_id = ?3 ORDER BY date DESC, time DESC LIMIT 1");
    case S::RecSelectBlobBeforeDay: return select(id, "WHERE name = ?1 AND date < ?2 ORDER BY date DESC, time DESC LIMIT 1");
    case S::RecListBlobsOfNameAndRecord: return select(id, "WHERE name = ?1 AND record_id = ?2 ORDER BY date DESC, time DESC");
    case S::RecListBlobsOfRecord: return select(id, "WHERE record_id = ?1 ORDER BY name, date DESC, time DESC");
    case S::RecListBlobsOfName: return select(id, "WHERE name = ?1 ORDER BY date DESC, time DESC");
    case S::RecListAllBlobs: return select(id, "ORDER BY name, date DESC, time DESC");
    // An empty text means that there is no SQLite form, and compiled turns it into an error. The
    // keyspace statements end here too, but run and prepare handle them before asking for a text.
    default: return {};
    }
}

bool isCreateTable(StatementId id)
{
    // The topic index lies within the first range but makes no table. Its statement is therefore
    // cached like an ordinary one, and no time to live is recorded for it.
    return (id >= S::TopicCreateTopicTable && id <= S::TopicCreateDataTable && id != S::TopicCreateTopicIndex)
           || (id >= S::RecCreateRecordTable && id <= S::RecCreateSectionTable);
}

// One open database with what was learned or compiled for it. It owns the connection and the
// cached statements, so it must not be copied; the session holds it through a unique_ptr.
struct Keyspace
{
    sqlite3 *db = nullptr;
    // Mirrors the storage_ttl table: filled when the file is opened and extended when a table is
    // made. A table without an entry gets rows that do not expire.
    std::map<std::string, int> timeToLive;     // tables made with a default time to live
    // Keyed by statement number and section table; compiled fills it.
    std::map<std::string, sqlite3_stmt *> cache;
    // Second of the last purge. The initial 0 makes a purge due on first use when a table has a
    // time to live.
    int64_t lastPurge = 0;

    ~Keyspace()
    {
        // Statements go before the connection, since sqlite3_close refuses to close one that still
        // has unfinalized statements.
        for (auto &[key, stmt] : cache)
            sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
};

class SqliteSession final : public Session
{
public:
    SqliteSession(std::string folder, int purgeSeconds) : m_folder(std::move(folder)), m_purgeSeconds(purgeSeconds)
    {
        std::error_code ec;
        // The error code is not looked at, because the directory test that follows decides: a
        // folder that already exists is fine, however the call ended.
        fs::create_directories(m_folder, ec);
        if (!fs::is_directory(m_folder))
            throw StorageError("cannot use the storage folder " + m_folder);
    }

    Result execute(const Statement &statement) override
    {
        std::lock_guard lock(m_mutex);
        return run(statement);
    }

    void executeBatch(const std::vector<Statement> &statements) override
    {
        std::lock_guard lock(m_mutex);
        if (statements.empty())
            return;
        // The first statement fixes the keyspace of the batch. Comparing addresses is enough, as
        // open returns the same Keyspace object for the same name.
        Keyspace &ks = keyspaceOf(statements.front());
        exec(ks.db, "BEGIN");
        try {
            for (const Statement &s : statements) {
                if (&keyspaceOf(s) != &ks)
                    throw StorageError("a batch writes into one keyspace");
                // A declared result column marks a read, and its rows would have nowhere to go in
                // a batch.
                if (!statementInfo(s.id).columns.empty())
                    throw StorageError("a batch holds writes only");
                run(s);
            }
            exec(ks.db, "COMMIT");
        } catch (...) {
            // Called directly and not through exec, because SQLite may already have rolled back by
            // itself. The error this would give must not replace the one being rethrown.
            sqlite3_exec(ks.db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Each write on its own within one transaction per keyspace: a refused write leaves the others
    // of the transaction in place; an error that ends the transaction (or a failed commit) makes
    // the writes it held outages, to be written again.
    std::vector<std::optional<StorageError>> executeEach(const std::vector<Statement> &statements, size_t) override
    {
        // The last parameter is not used: the writes run one after another under the lock.
        std::lock_guard lock(m_mutex);
        std::vector<std::optional<StorageError>> outcomes(statements.size());
        Keyspace *open = nullptr;   // the keyspace whose transaction is open
        size_t begun = 0;           // its first statement
        // Marks the writes from begun up to, but not including, end as outages. Writes that
        // already have an outcome keep their own error.
        auto undo = [&](size_t end, const std::string &why) {
            for (size_t j = begun; j < end; ++j)
                if (!outcomes[j])
                    outcomes[j] = StorageError("the transaction of the write was rolled back: " + why, Cause::Outage);
            open = nullptr;
        };
        // Ends the open transaction, if there is one, and leaves none open. When COMMIT fails, the
        // writes that seemed to succeed are given an error after all.
        auto commit = [&](size_t end) {
            if (!open)
                return;
            if (sqlite3_exec(open->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                // The message is copied first because the ROLLBACK would overwrite it.
                const std::string why = sqlite3_errmsg(open->db);
                sqlite3_exec(open->db, "ROLLBACK", nullptr, nullptr, nullptr);
                undo(end, why);
            }
            open = nullptr;
        };
        for (size_t i = 0; i < statements.size(); ++i) {
            try {
                Keyspace &ks = keyspaceOf(statements[i]);
                if (&ks != open) {
                    // With writes 0 and 1 for one keyspace and 2 for another, commit(2) settles 0
                    // and 1 and then begun becomes 2. As commit clears open first, a BEGIN that
                    // throws leaves no transaction recorded as open.
                    commit(i);
                    exec(ks.db, "BEGIN");
                    open = &ks;
                    begun = i;
                }
                run(statements[i]);
            } catch (const StorageError &e) {
                outcomes[i] = e;
                // Autocommit being on again means that SQLite ended the transaction itself, as it
                // can on a full disk. The earlier writes went with it; write i already holds its
                // own error. The next write then begins a new transaction.
                if (open && sqlite3_get_autocommit(open->db))
                    undo(i, e.what());
                // After an outage the remaining writes are not tried and get the same error.
                // Earlier writes whose transaction is still open are committed.
                if (e.isOutage()) {
                    for (size_t j = i + 1; j < statements.size(); ++j)
                        outcomes[j] = e;
                    commit(i);
                    return outcomes;
                }
            }
        }
        commit(statements.size());
        return outcomes;
    }

    void prepare(const Statement &statement) override
    {
        std::lock_guard lock(m_mutex);
        // The keyspace statements have no SQLite text, so only their name is checked, through
        // cqlText.
        switch (statement.id) {
        case S::TopicListKeyspaces:
        case S::TopicCreateKeyspace:
        case S::RecCreateKeyspace:
        case S::TopicUse:
        case S::RecUse:
            cqlText(statement);
            return;
        default:
            break;
        }
        Keyspace &ks = keyspaceOf(statement);
        // Compiling reports a missing table or column now rather than at the first execution, and
        // leaves the statement in the cache for run. A CREATE TABLE is not cached and has to be
        // finalized here.
        sqlite3_stmt *stmt = compiled(statement, ks, sectionTableOf(statement));
        if (isCreateTable(statement.id))
            sqlite3_finalize(stmt);
    }

    std::vector<std::string> keyspaces() override
    {
        std::lock_guard lock(m_mutex);
        return listKeyspaces();
    }

    // Takes no lock, because run calls it with m_mutex already held and a std::mutex cannot be
    // locked twice by one thread. Other callers go through keyspaces().
    std::vector<std::string> listKeyspaces() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder)) {
            const std::string file = entry.path().filename().string();
            // The name must be longer than the ending, so a file called just ".sqlite3" is passed
            // over. "omb.sqlite3" has 11 characters, less 8 for the ending, which leaves "omb".
            if (entry.is_regular_file() && file.size() > std::string_view(fileSuffix).size()
                && file.ends_with(fileSuffix))
                names.push_back(file.substr(0, file.size() - std::string_view(fileSuffix).size()));
        }
        // A directory iterator promises no order.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> tables(const std::string &keyspace) override
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> names;
        // The name is checked before it becomes part of a path. An invalid or unknown keyspace
        // gives an empty list, not an error.
        if (!isValidIdentifier(keyspace) || !fs::exists(path(lowerText(keyspace))))
            return names;
        Keyspace &ks = open(lowerText(keyspace), false);
        sqlite3_stmt *stmt = nullptr;
        // Leaves out the store's own storage_keyspace and storage_ttl. The underscore is escaped
        // because LIKE would otherwise let it match any character.
        sqlite3_prepare_v2(ks.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'storage\\_%' ESCAPE '\\' ORDER BY name",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return names;
    }

    // Covers the keyspaces this session has opened; files not yet opened keep their expired rows
    // until they are.
    void purgeExpired() override
    {
        std::lock_guard lock(m_mutex);
        for (auto &[name, ks] : m_keyspaces)
            purge(*ks);
    }

private:
    std::string path(const std::string &keyspace) const { return m_folder + "/" + keyspace + fileSuffix; }

    static void exec(sqlite3 *db, const char *sql)
    {
        char *error = nullptr;
        if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error); rc != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StorageError(message, sqliteCause(rc));
        }
    }

    // Returns the open keyspace or opens its file and keeps it open for the life of the session.
    // The name must already be checked and in lower case, since it is both the map key and part of
    // the path.
    Keyspace &open(const std::string &name, bool create)
    {
        if (auto it = m_keyspaces.find(name); it != m_keyspaces.end())
            return *it->second;
        const std::string file = path(name);
        // The open flags include CREATE, so without this test a mistyped name would make a new,
        // empty keyspace.
        if (!create && !fs::exists(file))
            throw StorageError("Keyspace '" + name + "' does not exist");
        auto ks = std::make_unique<Keyspace>();
        // NOMUTEX leaves out SQLite's own locking of the connection, which therefore relies on
        // m_mutex. A failed open still gives a handle that carries the message, and the Keyspace
        // destructor closes it.
        if (sqlite3_open_v2(file.c_str(), &ks->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw StorageError("cannot open " + file + ": " + sqlite3_errmsg(ks->db), Cause::Outage);
        // Waits up to five seconds for another connection's lock before reporting SQLITE_BUSY,
        // which sqliteCause takes as an outage.
        sqlite3_busy_timeout(ks->db, 5000);
        // The synchronous setting belongs to the connection and not to the file, so it is set on
        // each open. The tables are made here too, so that the query below finds storage_ttl even
        // in a new file.
        exec(ks->db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                     "CREATE TABLE IF NOT EXISTS storage_keyspace (replication_factor INTEGER);"
                     "CREATE TABLE IF NOT EXISTS storage_ttl (table_name TEXT PRIMARY KEY, seconds INTEGER)");
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(ks->db, "SELECT table_name, seconds FROM storage_ttl", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ks->timeToLive[reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
        // The keyspace enters the map only once it is set up; an error before this closes the file
        // and a later call starts afresh.
        return *m_keyspaces.emplace(name, std::move(ks)).first->second;
    }

    Keyspace &keyspaceOf(const Statement &statement)
    {
        const StatementInfo &info = statementInfo(statement.id);
        // A "%s" in the CQL text is the place of a keyspace name, so such a statement names its
        // own; the others use the one chosen by USE.
        if (std::string_view(info.cql).find("%s") != std::string_view::npos) {
            if (!isValidIdentifier(statement.keyspace))
                throw StorageError("invalid keyspace name \"" + statement.keyspace + "\"");
            return open(lowerText(statement.keyspace), false);
        }
        if (m_current.empty())
            throw StorageError("No keyspace has been specified. USE a keyspace, or explicitly specify keyspace.tablename");
        return open(m_current, false);
    }

    void purge(Keyspace &ks)
    {
        const int64_t now = nowSeconds();
        for (const auto &[table, seconds] : ks.timeToLive) {
            if (seconds <= 0)
                continue;
            // Rows without an expiry hold NULL, for which the comparison is not true, so they
            // stay. A row written at second 1000 with 3600 seconds to live expires at 4600 and
            // goes with the first purge from that second on.
            const std::string sql = "DELETE FROM " + sqlName(table) + " WHERE expires <= " + std::to_string(now);
            sqlite3_exec(ks.db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        ks.lastPurge = now;
    }

    // The section table a statement names ("event_<section>"), or none.
    static std::string sectionTableOf(const Statement &statement)
    {
        if (statement.id != S::RecCreateSectionTable && statement.id != S::RecInsertSectionEvent)
            return {};
        if (!isValidIdentifier(statement.section))
            throw StorageError("invalid section name \"" + statement.section + "\": only letters, digits and underscore, 1 to 48 characters");
        // Lower case makes "Main" and "main" the same table, "event_main". The result is used for
        // the cache key, the SQL text and the time to live, so they agree.
        return "event_" + lowerText(statement.section);
    }

    // The compiled SQLite statement of a statement: kept in the keyspace's cache, except schema
    // changes, which the caller finalizes.
    static sqlite3_stmt *compiled(const Statement &statement, Keyspace &ks, const std::string &sectionTable)
    {
        // The section table is part of the key because one statement compiles to different SQL for
        // each section; for other statements that part is empty.
        const std::string key = std::to_string(static_cast<int>(statement.id)) + "/" + sectionTable;
        if (auto it = ks.cache.find(key); it != ks.cache.end())
            return it->second;
        std::string sql = sqliteText(statement.id);
        if (sql.empty())
            throw StorageError("statement not supported by the embedded store");
        if (auto at = sql.find("@T"); at != std::string::npos)
            sql.replace(at, 2, sqlName(sectionTable));
        sqlite3_stmt *stmt = nullptr;
        // Statements prepared with the v2 call are compiled again by SQLite when the schema
        // changes, so cached ones stay usable after a new table is made.
        if (sqlite3_prepare_v2(ks.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw sqliteError(ks.db);
        if (!isCreateTable(statement.id))   // schema changes are not kept prepared
            ks.cache.emplace(key, stmt);
        return stmt;
    }

    // Runs one statement; the caller must hold m_mutex. Keyspace statements act on files and
    // m_current, and the rest go through purge, compile, bind and step.
    Result run(const Statement &statement)
    {
        switch (statement.id) {
        case S::TopicListKeyspaces: {
            Result result;
            result.columns = {"keyspace_name"};
            for (auto &name : listKeyspaces())
                result.rows.push_back({Value(name)});
            return result;
        }
        case S::TopicCreateKeyspace:
        case S::RecCreateKeyspace: {
            cqlText(statement);   // checks the name
            const std::string name = lowerText(statement.keyspace);
            // Tested before open, which would otherwise accept the existing file and let the
            // creation seem to succeed.
            if (fs::exists(path(name)))
                throw StorageError("Cannot add existing keyspace \"" + name + "\"");
            Keyspace &ks = open(name, true);
            const std::string sql = "INSERT INTO storage_keyspace VALUES (" + std::to_string(statement.replicationFactor) + ")";
            exec(ks.db, sql.c_str());
            return {};
        }
        case S::TopicUse:
        case S::RecUse:
            cqlText(statement);
            // Opening comes before the assignment, so a USE of a missing keyspace throws and
            // leaves the current one chosen.
            open(lowerText(statement.keyspace), false);
            m_current = lowerText(statement.keyspace);
            return {};
        default:
            break;
        }

        const StatementInfo &info = statementInfo(statement.id);
        Keyspace &ks = keyspaceOf(statement);
        const std::string sectionTable = sectionTableOf(statement);
        const bool reads = !info.columns.empty();
        const int64_t now = nowSeconds();
        // The SELECT texts have no condition on expires, so it is this purge that hides expired
        // rows from reads. Once per second is enough: the purge removes rows up to and including
        // now, and a row written later in that second expires after it. Writes purge only every
        // m_purgeSeconds.
        if (!ks.timeToLive.empty() && (reads ? now != ks.lastPurge : now - ks.lastPurge >= m_purgeSeconds))
            purge(ks);

        sqlite3_stmt *stmt = compiled(statement, ks, sectionTable);
        // Runs on errors as well. A cached statement left without a reset could keep its read
        // transaction open, and old bindings would carry over to the next use. A CREATE TABLE is
        // not in the cache, so it is finalized here instead.
        struct Reset {
            sqlite3_stmt *stmt; bool own;
            ~Reset() { if (own) sqlite3_finalize(stmt); else { sqlite3_reset(stmt); sqlite3_clear_bindings(stmt); } }
        } reset{stmt, isCreateTable(statement.id)};

        const int parameters = sqlite3_bind_parameter_count(stmt);
        const int expiresIndex = sqlite3_bind_parameter_index(stmt, ":expires");
        // SQLite numbers :expires after the positional parameters, so an upsert of three columns
        // has four parameters, of which the caller gives three. Deletes and selects have no
        // :expires, and the index is then 0.
        const int positional = expiresIndex > 0 ? parameters - 1 : parameters;
        if (static_cast<int>(statement.values.size()) != positional)
            throw StorageError("Invalid amount of bind variables: " + std::to_string(statement.values.size())
                               + " given, " + std::to_string(positional) + " expected");
        for (int i = 0; i < positional; ++i)
            bind(stmt, i + 1, statement.values[static_cast<size_t>(i)]);
        if (expiresIndex > 0) {
            const std::string table = sectionTable.empty() ? info.table : sectionTable;
            auto ttl = ks.timeToLive.find(table);
            if (ttl != ks.timeToLive.end() && ttl->second > 0)
                sqlite3_bind_int64(stmt, expiresIndex, now + ttl->second);
            else
                sqlite3_bind_null(stmt, expiresIndex);
        }

        Result result;
        for (const Column &c : info.columns)
            result.columns.emplace_back(c.name);
        // A write normally reaches SQLITE_DONE on the first step. A read gathers its rows in
        // memory, so nothing depends on the statement once it is reset.
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                throw sqliteError(ks.db);
            std::vector<Value> row;
            for (size_t i = 0; i < info.columns.size(); ++i)
                row.push_back(column(stmt, static_cast<int>(i), info.columns[i].kind));
            result.rows.push_back(std::move(row));
        }
        // Recorded only after the table was made, in memory for this session and in storage_ttl
        // for later ones. Section tables use IF NOT EXISTS, so repeating the statement for an
        // existing table changes the time to live of later writes, while rows already there keep
        // their expiry.
        if (isCreateTable(statement.id) && statement.timeToLive > 0) {
            const std::string table = sectionTable.empty() ? info.table : sectionTable;
            ks.timeToLive[table] = statement.timeToLive;
            const std::string sql = "INSERT OR REPLACE INTO storage_ttl VALUES ('" + table + "', "
                                    + std::to_string(statement.timeToLive) + ")";   // a checked identifier
            exec(ks.db, sql.c_str());
        }
        return result;
    }

    static void bind(sqlite3_stmt *stmt, int index, const Value &value)
    {
        // Chosen at compile time by the type the Value holds. A new type in Value needs a branch
        // here, as its parameter would otherwise stay NULL without an error.
        std::visit([&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) sqlite3_bind_null(stmt, index);
            else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, bool>)
                sqlite3_bind_int(stmt, index, v);
            else if constexpr (std::is_same_v<T, int64_t>) sqlite3_bind_int64(stmt, index, v);
            else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(stmt, index, v);
            else if constexpr (std::is_same_v<T, std::string>)
                sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            else if constexpr (std::is_same_v<T, Blob>)
                sqlite3_bind_blob(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            else if constexpr (std::is_same_v<T, Uuid>) {
                // The reordered bytes live only in this branch, so SQLITE_TRANSIENT is needed to
                // make SQLite take its own copy before the step.
                const Blob b = sortableUuid(v);
                sqlite3_bind_blob(stmt, index, b.data(), 16, SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, Date>) sqlite3_bind_int(stmt, index, v.days);
            else if constexpr (std::is_same_v<T, TimeOfDay>) sqlite3_bind_int64(stmt, index, v.nanoseconds);
        }, value);
    }

    // Reads by the declared kind, since SQLite's storage classes do not tell a date, a boolean and
    // a small integer apart. It must mirror bind: days for dates, nanoseconds for times, sortable
    // bytes for UUIDs.
    static Value column(sqlite3_stmt *stmt, int i, Kind kind)
    {
        if (sqlite3_column_type(stmt, i) == SQLITE_NULL)
            return {};
        switch (kind) {
        case Kind::TinyInt: return static_cast<int8_t>(sqlite3_column_int(stmt, i));
        case Kind::Int: return static_cast<int32_t>(sqlite3_column_int(stmt, i));
        case Kind::BigInt: return static_cast<int64_t>(sqlite3_column_int64(stmt, i));
        case Kind::Double: return sqlite3_column_double(stmt, i);
        case Kind::Boolean: return sqlite3_column_int(stmt, i) != 0;
        case Kind::Text: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
            // The length is asked for after the text, as fetching the text may convert the value.
            // Using it instead of a terminating zero keeps zeros inside the text.
            return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
        }
        case Kind::Blob: {
            // For an empty blob the pointer may be null with a length of 0, which makes an empty
            // range and so an empty Blob.
            const auto *data = static_cast<const uint8_t *>(sqlite3_column_blob(stmt, i));
            return Blob(data, data + sqlite3_column_bytes(stmt, i));
        }
        case Kind::TimeUuid: return uuidFromSortable(sqlite3_column_blob(stmt, i), sqlite3_column_bytes(stmt, i));
        case Kind::Date: return Date{sqlite3_column_int(stmt, i)};
        case Kind::Time: return TimeOfDay{sqlite3_column_int64(stmt, i)};
        case Kind::Null: break;
        }
        return {};
    }

    // Held by the public operations for their whole run; it guards the map of keyspaces, the
    // current one and the connections.
    std::mutex m_mutex;
    std::string m_folder;
    // Shortest time between purges started by writes; reads do not wait for it.
    int m_purgeSeconds;
    // Name in lower case set by a USE statement; empty until then, which keyspaceOf reports as an
    // error.
    std::string m_current;
    std::map<std::string, std::unique_ptr<Keyspace>> m_keyspaces;
};

} // namespace

std::unique_ptr<Session> openSqliteSession(const std::string &folder, int purgeSeconds)
{
    return std::make_unique<SqliteSession>(folder, purgeSeconds);
}

} // namespace ombstorage
