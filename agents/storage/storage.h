// The storage layer of the recorder and the topic store: one catalogue of statements (each with
// its CQL text, the consistency it asks for and the columns it returns) and sessions that execute
// them. The embedded SQLite session keeps one database file per keyspace in a folder; the CQL
// session speaks the native protocol to a Cassandra cluster. Values always travel as bound
// parameters; the only names placed into a statement (keyspace, filter section) are checked
// identifiers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ombstorage {

// Why a statement failed. Refused: the store answered and will not take it as it is (its text,
// its values, the schema); sending it again gives the same answer. Outage: the store could not be
// reached, lost the connection, did not answer in time or was too busy; the same statement may
// pass later.
enum class Cause : uint8_t { Refused, Outage };

class StorageError : public std::runtime_error
{
public:
    explicit StorageError(const std::string &what, Cause cause = Cause::Refused) : std::runtime_error(what), m_cause(cause) {}
    explicit StorageError(const char *what, Cause cause = Cause::Refused) : std::runtime_error(what), m_cause(cause) {}
    Cause cause() const { return m_cause; }
    bool isOutage() const { return m_cause == Cause::Outage; }

private:
    Cause m_cause;
};

// A 16-byte UUID; the time-based ones (version 1) order by their timestamp.
struct Uuid
{
    std::array<uint8_t, 16> bytes{};

    bool isNull() const;
    std::string text() const;                               // 8-4-4-4-12 lower-case hexadecimal
    static std::optional<Uuid> parse(std::string_view text);
    bool operator==(const Uuid &other) const = default;
};

// A new time-based UUID (version 1): strictly increasing timestamps within the process, a random
// clock sequence and node. Safe from any thread.
Uuid makeTimeUuid();
// The timestamp of a time-based UUID: 100 ns intervals since 1582-10-15, and milliseconds or
// microseconds since the Unix epoch.
int64_t uuidTimestamp(const Uuid &uuid);
int64_t uuidMilliseconds(const Uuid &uuid);
int64_t uuidMicroseconds(const Uuid &uuid);
// The smallest time-based UUID of a given Unix time in milliseconds (for range reads).
Uuid minTimeUuid(int64_t milliseconds);

// Names placed into statements: letters, digits and underscore, 1 to 48 characters.
bool isValidIdentifier(std::string_view name);
constexpr size_t maxIdentifierLength = 48;

struct Date      // CQL date: days since the Unix epoch
{
    int32_t days = 0;
    bool operator==(const Date &) const = default;
};
struct TimeOfDay // CQL time: nanoseconds since midnight
{
    int64_t nanoseconds = 0;
    bool operator==(const TimeOfDay &) const = default;
};
using Blob = std::vector<uint8_t>;

enum class Kind : uint8_t { Null, TinyInt, Int, BigInt, Double, Boolean, Text, Blob, TimeUuid, Date, Time };

// One bound parameter or one column value; monostate is null.
using Value = std::variant<std::monostate, int8_t, int32_t, int64_t, double, bool, std::string, Blob,
                           Uuid, Date, TimeOfDay>;
Kind kindOf(const Value &value);
const char *kindName(Kind kind);

enum class Consistency : uint16_t { Default = 0xffff, One = 0x0001, Quorum = 0x0004, LocalQuorum = 0x0006 };

// Every statement of the two agents. Topic* are the topic store's, Rec* the recorder's.
enum class StatementId {
    // topic store
    TopicListKeyspaces, TopicCreateKeyspace, TopicCreateTopicTable, TopicCreateTopicIndex,
    TopicCreateRecordTable, TopicCreateIntTable, TopicCreateDoubleTable, TopicCreateStringTable,
    TopicCreateBoolTable, TopicCreateDataTable, TopicUse,
    TopicSelectTopics, TopicInsertTopic, TopicUpdateType, TopicDeleteTopic,
    TopicSelectRecords, TopicDeleteRecord,
    TopicDeleteInt, TopicDeleteDouble, TopicDeleteString, TopicDeleteBool, TopicDeleteData,
    TopicInsertRecord,
    TopicInsertInt, TopicInsertDouble, TopicInsertString, TopicInsertBool, TopicInsertData,
    TopicSelectInt, TopicSelectDouble, TopicSelectString, TopicSelectBool, TopicSelectData,
    // recorder, in the order of its catalogue
    RecCreateKeyspace, RecCheckRecordTable, RecCreateRecordTable, RecCreateEventTable,
    RecCreateBlobTable, RecCreateSectionTable, RecUse, RecRename, RecInsertEvent,
    RecInsertSectionEvent, RecInsertRecord, RecEndRecord, RecInsertBlob, RecSelectMaxBucket,
    RecDeleteEventBucket, RecDeleteRecord, RecSelectRecordTimes, RecSelectEventHeaders,
    RecSelectEventValue, RecSelectMaxBucketIsRaw, RecSelectEventsForExport,
    RecSelectEventsFull, RecSelectAllRecords, RecCountEvents, RecImportRecord,
    RecSelectRecordForAppend, RecUpdateRecordForAppend,
    RecSelectBlobAtTimeOfRecord, RecSelectBlobAtTime, RecSelectBlobBeforeDayOfRecord,
    RecSelectBlobBeforeDay, RecListBlobsOfNameAndRecord, RecListBlobsOfRecord,
    RecListBlobsOfName, RecListAllBlobs,
    Count_
};

struct Column
{
    const char *name;
    Kind kind;
};

// What the catalogue holds of one statement.
struct StatementInfo
{
    StatementId id;
    const char *cql;         // the CQL text, with "%s" (keyspace, section table) and "%i" as given
    Consistency consistency;
    const char *table;       // table it reads or writes (empty for schema statements)
    std::vector<Column> columns;   // result columns of a read, in order
};
const StatementInfo &statementInfo(StatementId id);

// One statement to execute: its id, the bound values by position and the names it takes.
struct Statement
{
    Statement(StatementId id_, std::vector<Value> values_ = {}, std::string keyspace_ = {}, std::string section_ = {},
              int replicationFactor_ = 1, int timeToLive_ = 0)
        : id(id_), values(std::move(values_)), keyspace(std::move(keyspace_)), section(std::move(section_)),
          replicationFactor(replicationFactor_), timeToLive(timeToLive_)
    {
    }

    StatementId id;
    std::vector<Value> values;
    std::string keyspace;        // for the texts that name the keyspace
    std::string section;         // for the texts that name a section table ("event_<section>")
    int replicationFactor = 1;   // RecCreateKeyspace
    int timeToLive = 0;          // the recorder's table creations (seconds, 0 none)
};

// The CQL text of a statement with its names put in; StorageError when a name is not a valid
// identifier.
std::string cqlText(const Statement &statement);

// The rows a statement returned, with its column names.
struct Result
{
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;

    // The index of a column, or -1.
    int column(std::string_view name) const;
    const Value &at(size_t row, std::string_view name) const;
};

class Session
{
public:
    virtual ~Session() = default;
    // Executes one statement and waits; StorageError with the store's message on failure.
    virtual Result execute(const Statement &statement) = 0;
    // Executes statements as one unlogged batch (writes only).
    virtual void executeBatch(const std::vector<Statement> &statements) = 0;
    // Executes writes each on its own, with up to `inFlight` of them sent before their answers are
    // awaited, and gives one outcome per statement, in order: none when it was written, else its
    // error. After an outage the statements not sent yet are not tried: they get that outage too.
    virtual std::vector<std::optional<StorageError>> executeEach(const std::vector<Statement> &statements,
                                                                 size_t inFlight);
    // Checks that a statement can be executed as the store stands (the CQL session prepares it,
    // the embedded one compiles it), so that a schema that does not fit is found before use.
    // StorageError with the store's message when it cannot.
    virtual void prepare(const Statement &statement) { (void)statement; }
    // Keyspace names as the store knows them (lower case), and the tables of one keyspace.
    virtual std::vector<std::string> keyspaces() = 0;
    virtual std::vector<std::string> tables(const std::string &keyspace) = 0;
    // Removes expired rows now (rows stored with a time to live); the SQLite session also does it
    // periodically on its own.
    virtual void purgeExpired() {}
};

// Typed access to column values: the value, or the default when it is null or of another kind.
template <typename T> T valueOr(const Value &value, T fallback = T{})
{
    if (const T *v = std::get_if<T>(&value))
        return *v;
    return fallback;
}

// The embedded session: one SQLite database file "<keyspace>.sqlite3" per keyspace in folder
// (created when missing). purgeSeconds is the period of the purge of expired rows.
std::unique_ptr<Session> openSqliteSession(const std::string &folder, int purgeSeconds = 60);

// The CQL session: the native protocol (version 4) over TCP to a Cassandra cluster.
enum class LogLevel { Error, Warning, Info, Debug };
struct CqlOptions
{
    std::vector<std::string> contactPoints{"127.0.0.1"};   // host names or addresses, tried in order
    uint16_t port = 9042;
    std::string user;        // with a user, the server's password authentication (SASL PLAIN)
    std::string password;    // never logged, never part of an error text
    int connectTimeoutMs = 5000;
    int requestTimeoutMs = 12000;
    int reconnectDelayMs = 1000;   // after a failed connection, requests fail at once for this long
    int pageSize = 5000;           // rows per page of a read
    // Connections made and lost, warnings of the server; may be empty.
    std::function<void(LogLevel, const std::string &)> log;
};
// Connects (StorageError with the reason when no contact point answers or the login fails). The
// session reconnects on its own when the connection is lost, and repeats its USE there.
std::unique_ptr<Session> openCqlSession(CqlOptions options);

} // namespace ombstorage
