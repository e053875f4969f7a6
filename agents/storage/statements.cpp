// The catalogue of statements: CQL texts exactly as the agents send them, their consistency and the
// columns of what they read.
#include "storage.h"

#include <cstdio>

namespace ombstorage {
namespace {

using K = Kind;
using S = StatementId;
// Used by all the topic entries, and by the recorder's entries from RecCreateKeyspace to
// RecInsertSectionEvent, which includes RecRename and both event inserts.
constexpr Consistency D = Consistency::Default;
// Used by every recorder entry from RecInsertRecord on. A write at this level waits for a majority
// of the replicas in the local datacenter, and a read asks such a majority, so a read of a record
// row sees what RecInsertRecord or RecEndRecord has stored there.
constexpr Consistency LQ = Consistency::LocalQuorum;

const std::vector<Column> topicColumns{{"id", K::TimeUuid}, {"topic_name", K::Text}, {"topic_type", K::TinyInt}};
// The column called "time" holds a time-based UUID here, not a time of day, and is the clustering
// key of the topic store's record table. In the recorder's blob table the same name is a CQL time.
const std::vector<Column> topicRecordColumns{{"id_topic", K::TimeUuid}, {"time", K::TimeUuid}, {"type", K::TinyInt}};
// The five value tables differ only in the type of "value", so one builder serves them all:
// K::Text for the string table and K::Blob for the data table, for example. "id_topic" is the
// partition key, which is why one bound topic id is enough to read all values of a topic.
std::vector<Column> topicValueColumns(Kind kind)
{
    return {{"id_topic", K::TimeUuid}, {"id_record", K::TimeUuid}, {"value", kind}};
}
// Mirrors the column list in the text of RecCreateRecordTable, because RecSelectAllRecords reads
// with "SELECT *". A column added to that table has to be added here too, with the matching kind.
const std::vector<Column> recordColumns{
    {"id", K::TimeUuid}, {"start_date", K::Date}, {"start_time", K::Time}, {"end_time", K::Time},
    {"end_date", K::Date}, {"duration_us", K::BigInt}, {"name", K::Text},
    {"has_been_consolidated", K::Boolean}, {"tag", K::Text}, {"platform", K::Text},
    {"is_raw", K::Boolean}, {"bucket_size", K::Int}, {"max_bucket", K::Int}};
// Leaves "content" out, so listing blobs does not carry their bytes.
const std::vector<Column> blobListColumns{{"name", K::Text}, {"date", K::Date}, {"time", K::Time}, {"record_id", K::TimeUuid}};
// Has no "name" column because the four statements that use it all bind the name with "name = ?",
// so the caller already knows it.
const std::vector<Column> blobContentColumns{{"content", K::Blob}, {"date", K::Date}, {"time", K::Time}, {"record_id", K::TimeUuid}};

// Builds the table that statementInfo indexes by enum value. Texts that start from "%s." carry
// their keyspace themselves, as RecInsertEvent and RecInsertBlob do. Texts that name a bare table,
// such as TopicInsertTopic or RecInsertRecord, work on the keyspace chosen by an earlier TopicUse
// or RecUse, so that statement has to run first.
std::vector<StatementInfo> makeCatalogue()
{
    // Each "?" is bound by position, so changing the order in a text means changing its callers as
    // well. The order differs between similar texts: RecInsertRecord takes start_time before
    // start_date, RecImportRecord the reverse. The event table is partitioned by record and
    // bucket, so its reads and deletes cover one bucket each, and a whole record takes one
    // statement per bucket. Blobs are clustered newest first, so "LIMIT 1" gives the latest match:
    // the AtTime texts look within one day up to a time, the BeforeDay texts at earlier days.
    std::vector<StatementInfo> c{
        {S::TopicListKeyspaces, "SELECT * FROM system_schema.keyspaces; ", D, "", {{"keyspace_name", K::Text}}},
        {S::TopicCreateKeyspace, "CREATE KEYSPACE %s WITH replication = {'class': 'SimpleStrategy', 'replication_factor': '1'} AND durable_writes = true ;", D, "", {}},
        {S::TopicCreateTopicTable, "CREATE TABLE %s.topic (id timeuuid, topic_name text, topic_type tinyint,  PRIMARY KEY (id)) WITH gc_grace_seconds = 0;", D, "topic", {}},
        {S::TopicCreateTopicIndex, "CREATE INDEX ON %s.topic (topic_name);", D, "topic", {}},
        {S::TopicCreateRecordTable, "CREATE TABLE %s.record (id_topic timeuuid, time timeuuid, type tinyint, PRIMARY KEY (id_topic, time)) WITH CLUSTERING ORDER BY (time ASC) AND gc_grace_seconds = 0;", D, "record", {}},
        {S::TopicCreateIntTable, "CREATE TABLE %s.int (id_topic timeuuid, id_record timeuuid, value int, PRIMARY KEY (id_topic, id_record)) WITH CLUSTERING ORDER BY (id_record ASC) AND gc_grace_seconds = 0;", D, "int", {}},
        {S::TopicCreateDoubleTable, "CREATE TABLE %s.double (id_topic timeuuid, id_record timeuuid, value double, PRIMARY KEY (id_topic, id_record)) WITH CLUSTERING ORDER BY (id_record ASC) AND gc_grace_seconds = 0;", D, "double", {}},
        {S::TopicCreateStringTable, "CREATE TABLE %s.string (id_topic timeuuid, id_record timeuuid, value text, PRIMARY KEY (id_topic, id_record)) WITH CLUSTERING ORDER BY (id_record ASC) AND gc_grace_seconds = 0;", D, "string", {}},
        {S::TopicCreateBoolTable, "CREATE TABLE %s.bool (id_topic timeuuid, id_record timeuuid, value boolean, PRIMARY KEY (id_topic, id_record)) WITH CLUSTERING ORDER BY (id_record ASC) AND gc_grace_seconds = 0;", D, "bool", {}},
        {S::TopicCreateDataTable, "CREATE TABLE %s.data (id_topic timeuuid, id_record timeuuid, value blob, PRIMARY KEY (id_topic, id_record)) WITH CLUSTERING ORDER BY (id_record ASC) AND gc_grace_seconds = 0;", D, "data", {}},
        {S::TopicUse, "USE %s; ", D, "", {}},
        {S::TopicSelectTopics, "SELECT * FROM topic;", D, "topic", topicColumns},
        {S::TopicInsertTopic, "INSERT INTO topic (id, topic_name, topic_type) VALUES (?, ?, ?);", D, "topic", {}},
        {S::TopicUpdateType, "UPDATE topic SET topic_type = ? WHERE id = ? ;", D, "topic", {}},
        {S::TopicDeleteTopic, "DELETE FROM topic WHERE id  = ?;", D, "topic", {}},
        {S::TopicSelectRecords, "SELECT * FROM record WHERE id_topic = ? ; ", D, "record", topicRecordColumns},
        {S::TopicDeleteRecord, "DELETE FROM record WHERE id_topic = ? AND time = ? ;", D, "record", {}},
        {S::TopicDeleteInt, "DELETE FROM int WHERE id_topic = ? AND id_record = ?;", D, "int", {}},
        {S::TopicDeleteDouble, "DELETE FROM double WHERE id_topic = ? AND id_record = ?;", D, "double", {}},
        {S::TopicDeleteString, "DELETE FROM string WHERE id_topic = ? AND id_record = ?;", D, "string", {}},
        {S::TopicDeleteBool, "DELETE FROM bool WHERE id_topic = ? AND id_record = ?;", D, "bool", {}},
        {S::TopicDeleteData, "DELETE FROM data WHERE id_topic = ? AND id_record = ?;", D, "data", {}},
        {S::TopicInsertRecord, "INSERT INTO record (id_topic, time, type) VALUES (?, ?, ?);", D, "record", {}},
        {S::TopicInsertInt, "INSERT INTO int (id_topic, id_record, value) VALUES (?, ?, ?);", D, "int", {}},
        {S::TopicInsertDouble, "INSERT INTO double (id_topic, id_record, value) VALUES (?, ?, ?);", D, "double", {}},
        {S::TopicInsertString, "INSERT INTO string (id_topic, id_record, value) VALUES (?, ?, ?);", D, "string", {}},
        {S::TopicInsertBool, "INSERT INTO bool (id_topic, id_record, value) VALUES (?, ?, ?);", D, "bool", {}},
        {S::TopicInsertData, "INSERT INTO data (id_topic, id_record, value) VALUES (?, ?, ?);", D, "data", {}},
        {S::TopicSelectInt, "SELECT * FROM int WHERE id_topic = ? ; ", D, "int", topicValueColumns(K::Int)},
        {S::TopicSelectDouble, "SELECT * FROM double WHERE id_topic = ? ; ", D, "double", topicValueColumns(K::Double)},
        {S::TopicSelectString, "SELECT * FROM string WHERE id_topic = ? ; ", D, "string", topicValueColumns(K::Text)},
        {S::TopicSelectBool, "SELECT * FROM bool WHERE id_topic = ? ; ", D, "bool", topicValueColumns(K::Boolean)},
        {S::TopicSelectData, "SELECT * FROM data WHERE id_topic = ? ; ", D, "data", topicValueColumns(K::Blob)},

        {S::RecCreateKeyspace, "CREATE KEYSPACE %s WITH replication = {'class': 'SimpleStrategy', 'replication_factor': '%i'} AND durable_writes = true ;", D, "", {}},
        {S::RecCheckRecordTable, "SELECT duration_us FROM %s.record LIMIT 1", D, "record", {{"duration_us", K::BigInt}}},
        {S::RecCreateRecordTable, "CREATE TABLE %s.record (id timeuuid,start_date date,start_time time,end_time time,end_date date,duration_us bigint,name text,has_been_consolidated boolean,tag text,platform text,is_raw boolean,bucket_size int,max_bucket int,PRIMARY KEY (id)) WITH default_time_to_live = %i;", D, "record", {}},
        {S::RecCreateEventTable, "CREATE TABLE %s.event (record_id timeuuid,bucket_id int,id timeuuid,time_us bigint,agent text,source text,type tinyint,omb_timestamp bigint,value blob,PRIMARY KEY ((record_id, bucket_id), id)) WITH CLUSTERING ORDER BY (id ASC) AND default_time_to_live = %i;", D, "event", {}},
        {S::RecCreateBlobTable, "CREATE TABLE %s.blob (name text, date date, time time, agent text, content blob, record_id timeuuid, event_id timeuuid, PRIMARY KEY (name, date, time)) WITH CLUSTERING ORDER BY (date DESC, time DESC) AND default_time_to_live = %i;", D, "blob", {}},
        {S::RecCreateSectionTable, "CREATE TABLE IF NOT EXISTS %s.%s (record_id timeuuid,bucket_id int,id timeuuid,time_us bigint,agent text,source text,type tinyint,omb_timestamp bigint,value blob,PRIMARY KEY ((record_id, bucket_id), id)) WITH CLUSTERING ORDER BY (id ASC) AND default_time_to_live = %i;", D, "event_", {}},
        {S::RecUse, "USE %s ;", D, "", {}},
        {S::RecRename, "UPDATE record SET name = ? WHERE id = ?;", D, "record", {}},
        {S::RecInsertEvent, "INSERT INTO %s.event (id,bucket_id,time_us,agent,source,type,record_id,value,omb_timestamp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", D, "event", {}},
        {S::RecInsertSectionEvent, "INSERT INTO %s.event_%s (id,bucket_id,time_us,agent,source,type,record_id,value,omb_timestamp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", D, "event_", {}},
        {S::RecInsertRecord, "INSERT INTO record (id, start_time, start_date, bucket_size, name, has_been_consolidated, is_raw, tag) VALUES (?, ?, ?, ?, ?, ?, ?, ?);", LQ, "record", {}},
        {S::RecEndRecord, "UPDATE record SET end_time = ?, end_date = ?, duration_us = ?, max_bucket = ? WHERE id = ?;", LQ, "record", {}},
        {S::RecInsertBlob, "INSERT INTO %s.blob (name, date, time, agent, content, record_id, event_id) VALUES (?, ?, ?, ?, ?, ?, ?)", LQ, "blob", {}},
        {S::RecSelectMaxBucket, "SELECT max_bucket FROM record WHERE id = ?;", LQ, "record", {{"max_bucket", K::Int}}},
        {S::RecDeleteEventBucket, "DELETE FROM event WHERE record_id = ? and bucket_id = ?;", LQ, "event", {}},
        {S::RecDeleteRecord, "DELETE FROM record WHERE id = ? ;", LQ, "record", {}},
        {S::RecSelectRecordTimes, "SELECT start_date, start_time, end_date, end_time, max_bucket, duration_us FROM record WHERE id = ? ;", LQ, "record",
         {{"start_date", K::Date}, {"start_time", K::Time}, {"end_date", K::Date}, {"end_time", K::Time}, {"max_bucket", K::Int}, {"duration_us", K::BigInt}}},
        {S::RecSelectEventHeaders, "SELECT id, time_us, agent, source, type, omb_timestamp FROM event WHERE record_id = ? AND bucket_id = ? ;", LQ, "event",
         {{"id", K::TimeUuid}, {"time_us", K::BigInt}, {"agent", K::Text}, {"source", K::Text}, {"type", K::TinyInt}, {"omb_timestamp", K::BigInt}}},
        {S::RecSelectEventValue, "SELECT value FROM event WHERE record_id = ? AND bucket_id = ? AND id = ?", LQ, "event", {{"value", K::Blob}}},
        {S::RecSelectMaxBucketIsRaw, "SELECT max_bucket, is_raw FROM record WHERE id = ?;", LQ, "record", {{"max_bucket", K::Int}, {"is_raw", K::Boolean}}},
        {S::RecSelectEventsForExport, "SELECT id, time_us, type, value FROM event WHERE record_id = ? AND bucket_id = ?;", LQ, "event",
         {{"id", K::TimeUuid}, {"time_us", K::BigInt}, {"type", K::TinyInt}, {"value", K::Blob}}},
        {S::RecSelectEventsFull, "SELECT id, time_us, agent, source, type, value, omb_timestamp FROM event WHERE record_id = ? AND bucket_id = ?;", LQ, "event",
         {{"id", K::TimeUuid}, {"time_us", K::BigInt}, {"agent", K::Text}, {"source", K::Text}, {"type", K::TinyInt}, {"value", K::Blob}, {"omb_timestamp", K::BigInt}}},
        {S::RecSelectAllRecords, "SELECT * FROM record ;", LQ, "record", recordColumns},
        {S::RecCountEvents, "SELECT COUNT(id) FROM event WHERE record_id = ? AND bucket_id = ?;", LQ, "event", {{"count", K::BigInt}}},
        {S::RecImportRecord, "INSERT INTO record (id, start_date, start_time, end_date, end_time, duration_us, bucket_size, max_bucket, name, has_been_consolidated, is_raw, tag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);", LQ, "record", {}},
        {S::RecSelectRecordForAppend, "SELECT name, start_time, start_date, end_time, end_date, duration_us, max_bucket FROM record WHERE id = ?;", LQ, "record",
         {{"name", K::Text}, {"start_time", K::Time}, {"start_date", K::Date}, {"end_time", K::Time}, {"end_date", K::Date}, {"duration_us", K::BigInt}, {"max_bucket", K::Int}}},
        {S::RecUpdateRecordForAppend, "UPDATE record SET start_date = ?, start_time = ?, end_date = ?, end_time = ?, max_bucket = ?, duration_us = ? WHERE id = ?;", LQ, "record", {}},
        {S::RecSelectBlobAtTimeOfRecord, "SELECT content, date, time, record_id FROM blob WHERE name = ? AND date = ? AND time <= ? AND record_id = ? LIMIT 1;", LQ, "blob", blobContentColumns},
        {S::RecSelectBlobAtTime, "SELECT content, date, time, record_id FROM blob WHERE name = ? AND date = ? AND time <= ? LIMIT 1;", LQ, "blob", blobContentColumns},
        {S::RecSelectBlobBeforeDayOfRecord, "SELECT content, date, time, record_id FROM blob WHERE name = ? AND date < ? AND record_id = ? LIMIT 1;", LQ, "blob", blobContentColumns},
        {S::RecSelectBlobBeforeDay, "SELECT content, date, time, record_id FROM blob WHERE name = ? AND date < ? LIMIT 1;", LQ, "blob", blobContentColumns},
        {S::RecListBlobsOfNameAndRecord, "SELECT name, date, time, record_id FROM blob WHERE name = ? AND record_id = ?;", LQ, "blob", blobListColumns},
        {S::RecListBlobsOfRecord, "SELECT name, date, time, record_id FROM blob WHERE record_id = ?;", LQ, "blob", blobListColumns},
        {S::RecListBlobsOfName, "SELECT name, date, time, record_id FROM blob WHERE name = ?;", LQ, "blob", blobListColumns},
        {S::RecListAllBlobs, "SELECT name, date, time, record_id FROM blob;", LQ, "blob", blobListColumns},
    };
    // The position of an entry must equal its enum value, since the lookup does not search. If the
    // entry for value 2 were left out, position 2 would hold value 3 and this would throw; an
    // entry given twice is caught the same way.
    for (size_t i = 0; i < c.size(); ++i)
        if (static_cast<size_t>(c[i].id) != i)
            throw std::logic_error("statement catalogue out of order");
    // Catches what the loop cannot: when only the last entries are left out, every remaining one
    // is still in its place. Count_ must therefore stay the last enumerator, as its value is the
    // number of statements.
    if (c.size() != static_cast<size_t>(StatementId::Count_))
        throw std::logic_error("statement catalogue incomplete");
    return c;
}

} // namespace

// The returned reference stays valid until the process ends, because the catalogue is built once
// and never changed afterwards.
const StatementInfo &statementInfo(StatementId id)
{
    // Built on the first call, and the language makes that initialisation safe when several
    // threads arrive together. A catalogue that fails its checks throws std::logic_error from
    // here, which a handler for StorageError does not catch; the next call then tries to build it
    // again.
    static const std::vector<StatementInfo> catalogue = makeCatalogue();
    const auto index = static_cast<size_t>(id);
    // Count_ itself ends up here, as its value equals the size. A negative value cast to size_t
    // becomes very large and is refused as well.
    if (index >= catalogue.size())
        throw StorageError("unknown statement");
    return catalogue[index];
}

// Expands "%s" and "%i" in one pass and leaves each "?" for the bound values. The names are
// checked only when the text asks for them: TopicSelectTopics works with an empty keyspace, while
// RecInsertEvent with an empty keyspace throws.
std::string cqlText(const Statement &statement)
{
    const StatementInfo &info = statementInfo(statement.id);
    std::string out;
    int names = 0;
    // Looking at p[1] is always within the string: when p[0] is the last character, p[1] is the
    // terminating zero and matches neither placeholder.
    for (const char *p = info.cql; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            // The first "%s" is the keyspace; the second (only in the section texts) the section
            // table's name, which the texts write either as "event_%s" or as a whole "%s".
            const bool sectionTable = names > 0;
            const std::string &name = sectionTable ? statement.section : statement.keyspace;
            // This check must come before the name is appended. A name cannot be bound as a
            // parameter, so it becomes part of the CQL text, and a space, quote, dot or semicolon
            // in it would change the statement.
            if (!isValidIdentifier(name))
                throw StorageError(std::string(sectionTable ? "invalid section name \"" : "invalid keyspace name \"")
                                   + name + "\": only letters, digits and underscore, 1 to 48 characters");
            // Only RecCreateSectionTable has a bare second "%s", so the prefix is added here. With
            // keyspace "ks" and section "gps" it gives "ks.event_gps", the same table that
            // RecInsertSectionEvent reaches through its own "event_%s". Adding the prefix for both
            // would give "event_event_gps" there.
            if (sectionTable && statement.id == StatementId::RecCreateSectionTable)
                out += "event_";
            out += name;
            ++names;
            // Steps over the letter of the placeholder; the loop's own increment then moves past
            // it.
            ++p;
        } else if (p[0] == '%' && p[1] == 'i') {
            // RecCreateKeyspace is the only text whose "%i" is a replication factor; in the others
            // it is the default_time_to_live of a table. TopicCreateKeyspace has its factor of 1
            // written in the text and ignores the field.
            const int number = statement.id == StatementId::RecCreateKeyspace ? statement.replicationFactor
                                                                              : statement.timeToLive;
            out += std::to_string(number);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Compares names exactly, including case, and gives the first match when a name occurs twice. It
// scans the columns on each call, so a loop over many rows does better to look the index up once.
int Result::column(std::string_view name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Never throws for a missing cell: an unknown column, a row past the end and a row shorter than
// the column list all read as null. A misspelt name therefore looks like a stored null, and
// column() is the way to tell them apart. The reference points into this Result and must not
// outlive it.
const Value &Result::at(size_t row, std::string_view name) const
{
    // Static so that a reference to it can be returned; a local value would be gone when the call
    // ends.
    static const Value null;
    const int index = column(name);
    // The test for a negative index comes first, because -1 cast to size_t would be a huge number.
    if (index < 0 || row >= rows.size() || static_cast<size_t>(index) >= rows[row].size())
        return null;
    return rows[row][static_cast<size_t>(index)];
}

Kind kindOf(const Value &value)
{
    // Must follow the order of the alternatives in Value, as the variant's index picks the entry.
    // An int64_t is alternative 3 and gives BigInt; a Uuid is alternative 8 and gives TimeUuid
    // whatever its version.
    static constexpr Kind kinds[] = {K::Null, K::TinyInt, K::Int, K::BigInt, K::Double, K::Boolean,
                                     K::Text, K::Blob, K::TimeUuid, K::Date, K::Time};
    return kinds[value.index()];
}

const char *kindName(Kind kind)
{
    // Must follow the order of the enumerators in Kind: BigInt has the value 3 and gives "bigint".
    static constexpr const char *names[] = {"null", "tinyint", "int", "bigint", "double", "boolean",
                                            "text", "blob", "timeuuid", "date", "time"};
    return names[static_cast<size_t>(kind)];
}

// The default for sessions that do not override it: it sends one statement at a time, waits for
// each and ignores the in-flight limit. Any rows returned are dropped. Errors other than
// StorageError leave the method, and the outcomes gathered so far are lost with them.
std::vector<std::optional<StorageError>> Session::executeEach(const std::vector<Statement> &statements, size_t)
{
    // Every outcome starts empty, which means written, so only failures need to be filled in.
    std::vector<std::optional<StorageError>> outcomes(statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        try {
            execute(statements[i]);
        } catch (const StorageError &e) {
            outcomes[i] = e;
            // A refusal concerns one statement, so the loop goes on after it; an outage would most
            // likely hit the rest too. With five statements where index 1 is refused and index 3
            // meets an outage, the outcomes are none, refusal, none, outage, outage, and index 4
            // is never sent.
            if (e.isOutage()) {
                for (size_t j = i + 1; j < statements.size(); ++j)
                    outcomes[j] = e;
                break;
            }
        }
    }
    return outcomes;
}

// cqlText relies on this for every name it puts into a statement, so allowing another character
// here widens what can enter the CQL text.
bool isValidIdentifier(std::string_view name)
{
    // A name of 48 characters passes, one of 49 does not.
    if (name.empty() || name.size() > maxIdentifierLength)
        return false;
    // Compares against plain ASCII ranges, so the result does not depend on the locale, and the
    // bytes of an accented letter in UTF-8 are refused.
    for (char ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'))
            return false;
    return true;
}

} // namespace ombstorage
