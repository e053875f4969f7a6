/*
 * Turns event rows and record bookkeeping into Cassandra statements, and writes the rows from a
 * thread of their own. RecordStore must run prepare() first, so that the tables exist, and
 * prepareInserts() next, which tries the event inserts against them; its other methods are single
 * blocking statements that turn a StorageError into a return value. DatabaseActor takes rows from
 * producers through append(), which converts them with RecordStore::insert() and queues them under
 * m_mutex. Commands go into a second queue under the same mutex, and run() merges both queues in
 * order into m_fifo, which flushNow() writes window by window. m_fifo and the reply state belong
 * to the actor thread alone and are used without the lock.
 */
#include "record_store.h"

#include "filters.h"

#include <ruvidevi.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>

namespace ombrecorder {

// Only takes ownership of the session and keeps the settings; nothing is sent to the store here.
RecordStore::RecordStore(std::unique_ptr<Session> session, std::string keyspace, int replicationFactor, int timeToLive)
    : m_session(std::move(session)), m_keyspace(std::move(keyspace)), m_replicationFactor(replicationFactor),
      m_timeToLive(timeToLive)
{
}

// Runs one schema statement; a failure is logged with the statement.
bool RecordStore::run(const Statement &statement)
{
    try {
        m_session->execute(statement);
        return true;
    } catch (const StorageError &e) {
        std::string text;
        // Rendering the statement can itself throw a StorageError. The bare CQL of the statement's
        // id is logged then, so the failure is reported in either case and no exception leaves
        // run().
        try {
            text = ombstorage::cqlText(statement);
        } catch (const StorageError &) {
            text = ombstorage::statementInfo(statement.id).cql;
        }
        omb_log(OMB_LOG_ERROR, "s_run_statement", "Failed to execute statement %s", text.c_str());
        omb_log(OMB_LOG_ERROR, "s_run_statement", "  Code: %d", -1);
        omb_log(OMB_LOG_ERROR, "s_run_statement", "  Reason: %s", e.what());
        return false;
    }
}

bool RecordStore::prepare(const std::vector<std::string> &sections)
{
    const char *function = "create_keyspace";
    // CQL cannot bind keyspace or table names as values, so they become part of the statement text
    // and must be plain identifiers before a statement is built from them.
    if (!ombstorage::isValidIdentifier(m_keyspace)) {
        omb_log(OMB_LOG_FATAL, function, "Keyspace name '%s' is not valid: only letters, digits and underscore, 1 to %zu characters",
                m_keyspace.c_str(), ombstorage::maxIdentifierLength);
        return false;
    }
    // The name is checked with its "event_" prefix because that is the table name it leads to. The
    // prefix takes 6 characters, hence the limit minus 6 in the message.
    for (const std::string &section : sections)
        if (section != kMainSection && !ombstorage::isValidIdentifier("event_" + section)) {
            omb_log(OMB_LOG_FATAL, function,
                    "Filter section name '%s' is not valid: only letters, digits and underscore, at most %zu characters",
                    section.c_str(), ombstorage::maxIdentifierLength - 6);
            return false;
        }
    // Schema statements carry no bound values: the names, the replication factor and the time to
    // live all travel as fields of the statement.
    auto ks = [&](StatementId id, std::string section = {}) {
        return Statement(id, {}, m_keyspace, std::move(section), m_replicationFactor, m_timeToLive);
    };
    // Stays empty when the keyspace is created below, so has() is false for each table and they
    // are all created without asking the store again.
    std::vector<std::string> tables;
    try {
        const auto keyspaces = m_session->keyspaces();
        if (std::find(keyspaces.begin(), keyspaces.end(), m_keyspace) == keyspaces.end()) {
            omb_log(OMB_LOG_DEBUG, function, "Creating keyspace %s", m_keyspace.c_str());
            // run() catches and logs its own StorageError, so the catch below serves only the two
            // listings, keyspaces() and tables().
            if (!run(ks(StatementId::RecCreateKeyspace)))
                return false;
        } else {
            tables = m_session->tables(m_keyspace);
        }
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_FATAL, function, "Could not read the keyspaces of the store: %s", e.what());
        return false;
    }
    auto has = [&](const char *table) { return std::find(tables.begin(), tables.end(), table) != tables.end(); };
    // Only a record table that was there before is probed for its columns; otherwise the table is
    // created in the other branch.
    if (has("record")) {
        try {
            m_session->execute(ks(StatementId::RecCheckRecordTable));
        } catch (const StorageError &) {
            omb_log(OMB_LOG_FATAL, function, "Table record in keyspace %s does not appear to have a 'duration_us' column.",
                    m_keyspace.c_str());
            omb_log(OMB_LOG_FATAL, function, "This keyspace may have been initialized from a previous version of ombRecorder (< 4.0.0).");
            omb_log(OMB_LOG_FATAL, function, "It is incompatible with ombRecorder >= v4.0.0.");
            omb_log(OMB_LOG_FATAL, function, "You will have to use a different keyspace with this version of ombRecorder.");
            return false;
        }
    } else if (!run(ks(StatementId::RecCreateRecordTable))) {
        return false;
    }
    if (!has("event") && !run(ks(StatementId::RecCreateEventTable)))
        return false;
    if (!has("blob") && !run(ks(StatementId::RecCreateBlobTable)))
        return false;
    // There is no has() test here: the create statement is sent for each section at each start, so
    // it has to accept a table that already exists, or a second start on the same keyspace would
    // fail.
    for (const std::string &section : sections)
        if (section != kMainSection && !run(ks(StatementId::RecCreateSectionTable, section)))
            return false;
    try {
        m_session->execute(ks(StatementId::RecUse));
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_ERROR, function, "Can't use keyspace %s : %s", m_keyspace.c_str(), e.what());
        return false;
    }
    omb_log(OMB_LOG_INFO, function, "Using keyspace %s", m_keyspace.c_str());
    return true;
}

// Takes the row by value so that its strings and blob can be moved into the statement. The order
// of the nine values is the order in which both insert statements bind them; a change here must be
// made in both.
Statement RecordStore::insert(EventRow row) const
{
    // Decided before row.section is moved from at the end.
    const bool main = row.section == kMainSection;
    std::vector<Value> values;
    values.reserve(9);
    values.emplace_back(row.id);
    values.emplace_back(row.bucket);
    values.emplace_back(row.timeUs);
    values.emplace_back(std::move(row.agent));
    values.emplace_back(std::move(row.source));
    values.emplace_back(row.type);
    values.emplace_back(row.record);
    // A missing value or timestamp still takes its place in the list as a null, which keeps the
    // later values at their positions.
    values.push_back(row.value ? Value(std::move(*row.value)) : Value());
    values.push_back(row.timestamp ? Value(*row.timestamp) : Value());
    // Rows of "main" go to the table "event", which has no suffix, so the section stays empty for
    // them.
    return Statement(main ? StatementId::RecInsertEvent : StatementId::RecInsertSectionEvent, std::move(values), m_keyspace,
                     main ? std::string() : std::move(row.section));
}

bool RecordStore::prepareInserts(const std::vector<std::string> &sections)
{
    // "main" is placed first and skipped in the loop, so it is prepared once whether or not the
    // caller lists it: {a, main, b} gives main, a, b.
    std::vector<std::string> ordered{kMainSection};
    for (const std::string &section : sections)
        if (section != kMainSection)
            ordered.push_back(section);
    for (const std::string &section : ordered) {
        // Only the section matters in this row, since it selects the statement; the other columns
        // keep their defaults.
        EventRow row;
        row.section = section;
        try {
            m_session->prepare(insert(std::move(row)));
        } catch (const StorageError &e) {
            omb_log(OMB_LOG_ERROR, "rec_register_prepared_event_insert", "%s", e.what());
            return false;
        }
    }
    return true;
}

bool RecordStore::insertRecord(const Uuid &id, int64_t startTimeNs, int32_t startDate, int32_t bucketSize,
                               const std::string &name, const std::string &tag)
{
    try {
        m_session->execute(Statement(StatementId::RecInsertRecord,
                                     {id, TimeOfDay{startTimeNs}, Date{startDate}, bucketSize, name, false, true, tag}, m_keyspace));
        return true;
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_ERROR, "startRecord", "Error trying to insert into the record table: %s", e.what());
        return false;
    }
}

bool RecordStore::endRecord(const Uuid &id, int64_t endTimeNs, int32_t endDate, int64_t durationUs, int32_t maxBucket)
{
    try {
        // The id comes last here and in rename(), after the columns being set, whereas
        // insertRecord() binds it first.
        m_session->execute(Statement(StatementId::RecEndRecord,
                                     {TimeOfDay{endTimeNs}, Date{endDate}, durationUs, maxBucket, id}, m_keyspace));
        return true;
    } catch (const StorageError &) {
        return false;   // (the end of a record is not checked)
    }
}

bool RecordStore::rename(const Uuid &id, const std::string &name)
{
    try {
        m_session->execute(Statement(StatementId::RecRename, {name, id}, m_keyspace));
        return true;
    } catch (const StorageError &) {
        omb_log(OMB_LOG_ERROR, "manageMessageForDatabaseActor", "Failed to rename the record %s to %s", id.text().c_str(),
                name.c_str());
        return false;
    }
}

// Empty both when the record has no row and when the query fails; the caller cannot tell the two
// apart.
std::optional<int64_t> RecordStore::recordStartMs(const Uuid &id)
{
    try {
        const auto r = m_session->execute(Statement(StatementId::RecSelectRecordTimes, {id}, m_keyspace));
        if (r.rows.empty())
            return std::nullopt;
        // Days become milliseconds and the nanoseconds of the day are cut to milliseconds. Day 1
        // at 01:00 gives 86400000 + 3600000 = 90000000. The cast comes before the multiplication
        // because a 32-bit product would overflow from day 25 on.
        return static_cast<int64_t>(ombstorage::valueOr<Date>(r.at(0, "start_date")).days) * 86400000
               + ombstorage::valueOr<TimeOfDay>(r.at(0, "start_time")).nanoseconds / 1000000;
    } catch (const StorageError &) {
        return std::nullopt;
    }
}

int32_t RecordStore::highestBucketFrom(const Uuid &id, int32_t known)
{
    int32_t highest = known;
    try {
        // Sends one query per bucket. With known = 2 and rows in buckets 3 and 4, it asks for 3, 4
        // and 5 and returns 4; with known = -1 and no rows in bucket 0 it returns -1. The limit
        // test comes first so that highest + 1 cannot overflow.
        while (highest < std::numeric_limits<int32_t>::max()
               && !m_session->execute(Statement(StatementId::RecSelectEventHeaders, {id, highest + 1}, m_keyspace)).rows.empty())
            ++highest;
    } catch (const StorageError &e) {
        // A failed query ends the search, and the highest bucket confirmed so far is returned.
        omb_log(OMB_LOG_ERROR, "stopRecord", "Failed to look for the last bucket of record %s: %s", id.text().c_str(), e.what());
    }
    return highest;
}

bool RecordStore::deleteRecord(const Uuid &id)
{
    const char *function = "rec_delete_record";
    const std::string text = id.text();
    omb_log(OMB_LOG_INFO, function, "Deleting record %s from cassandra", text.c_str());
    int32_t maxBucket = 0;
    try {
        const auto result = m_session->execute(Statement(StatementId::RecSelectMaxBucket, {id}, m_keyspace));
        // Without a result row maxBucket stays 0, so bucket 0 is still cleared.
        if (!result.rows.empty())
            maxBucket = ombstorage::valueOr<int32_t>(result.rows[0][0]);
    } catch (const StorageError &) {
        omb_log(OMB_LOG_FATAL, function, "Failed to get max bucket for record %s", text.c_str());
        // With -1 the bucket loop does not run at all; the record row is still deleted.
        maxBucket = -1;
    }
    if (maxBucket >= 0)
        omb_log(OMB_LOG_DEBUG, function, "Max bucket for record %s is %d", text.c_str(), maxBucket);
    // Both ends are included: a maximum of 2 sends three deletes, for buckets 0, 1 and 2. A bucket
    // that fails is logged and the next one is tried; only the record row decides the return
    // value.
    for (int32_t bucket = 0; bucket <= maxBucket; ++bucket) {
        try {
            m_session->execute(Statement(StatementId::RecDeleteEventBucket, {id, bucket}, m_keyspace));
        } catch (const StorageError &e) {
            omb_log(OMB_LOG_ERROR, function, "Failed to delete event for record %s in bucket %d: %s", text.c_str(), bucket, e.what());
        }
    }
    try {
        m_session->execute(Statement(StatementId::RecDeleteRecord, {id}, m_keyspace));
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_ERROR, function, "Failed to delete record %s in 'record' table: %s", text.c_str(), e.what());
        return false;
    }
    return true;
}

// Writes on the calling thread and bypasses the actor's queue, so it has no fixed order relative
// to rows passed to append(). The error text is set only on failure.
bool RecordStore::insertEventNow(const EventRow &row, std::string &error)
{
    try {
        m_session->execute(insert(row));   // a copy of the row
        return true;
    } catch (const StorageError &e) {
        error = e.what();
        return false;
    }
}

bool RecordStore::insertBlob(const std::string &name, int32_t date, int64_t timeNs, const std::string &agent,
                             const Blob &content, const std::optional<Uuid> &record, const std::optional<Uuid> &event,
                             std::string &error)
{
    try {
        // The links to a record and to an event are independent; each one that is absent is bound
        // as null.
        m_session->execute(Statement(StatementId::RecInsertBlob,
                                     {name, Date{date}, TimeOfDay{timeNs}, agent, content, record ? Value(*record) : Value(),
                                      event ? Value(*event) : Value()},
                                     m_keyspace));
        return true;
    } catch (const StorageError &e) {
        error = e.what();
        return false;
    }
}

// ---- database actor ---------------------------------------------------------------------------

DatabaseActor::DatabaseActor(RecordStore &store, RecordingStopped recordingStopped, size_t maxPendingBytes, int periodMs,
                             size_t window)
    : m_store(store), m_recordingStopped(std::move(recordingStopped)), m_maxPendingBytes(maxPendingBytes), m_periodMs(periodMs),
      m_window(std::max<size_t>(window, 1))
{
    // Started in the body, once the members that run() reads are initialized.
    m_thread = std::thread([this] { run(); });
}

// The join waits for the last flush, so the store must outlive the actor. The destructor must not
// run on the actor thread, for instance from a job or the recordingStopped callback, since a
// thread cannot join itself.
DatabaseActor::~DatabaseActor()
{
    kill();
    if (m_thread.joinable())
        m_thread.join();
}

// An estimate of the memory a queued row holds, using capacity rather than size because that is
// what is allocated. append() adds this number and flushNow() subtracts it, so both must measure
// with the same function.
size_t DatabaseActor::footprint(const Statement &statement)
{
    size_t bytes = sizeof(Statement) + statement.values.capacity() * sizeof(Value) + statement.keyspace.capacity()
                   + statement.section.capacity();
    for (const Value &v : statement.values) {
        if (const auto *text = std::get_if<std::string>(&v))
            bytes += text->capacity();
        else if (const auto *blob = std::get_if<Blob>(&v))
            bytes += blob->capacity();
    }
    return bytes;
}

bool DatabaseActor::post(Command command)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return false;
        // Marks the command's place among the rows, under the lock that guards both queues. Three
        // rows, a Flush and two more rows give rowsBefore = 3: the flush covers the first three
        // and the others follow it.
        command.rowsBefore = m_rows.size();
        m_inbox.push_back(std::move(command));
    }
    // Notified after the lock is released, so the woken actor does not run straight into a held
    // mutex.
    m_wake.notify_one();
    return true;
}

// Queues its command by hand instead of through post(), because the number must be taken in inbox
// order under the lock that the wait then uses. Calling it from a job or callback on the actor
// thread would block forever, as that thread is the one to handle the command.
bool DatabaseActor::sync()
{
    std::unique_lock lock(m_mutex);
    if (m_ended)
        return false;
    Command command{Command::Sync, {}, {}, {}, {}};
    command.rowsBefore = m_rows.size();
    const uint64_t number = command.sync = ++m_syncsAsked;
    m_inbox.push_back(std::move(command));
    m_wake.notify_one();
    // The end drops what was not handled yet: it ends the wait too.
    m_synced.wait(lock, [&] { return m_syncsReached >= number || m_ended; });
    return true;
}

// Rows wait for the flush timer or the next command: appending wakes nobody. A row becomes its
// statement here, on the producer's thread, so that the actor only writes.
void DatabaseActor::append(EventRow row)
{
    Statement statement = m_store.insert(std::move(row));
    const size_t bytes = footprint(statement);
    // The statement is built and measured before the lock is taken, which keeps the time other
    // producers and the actor wait short.
    std::lock_guard lock(m_mutex);
    if (m_ended)
        return;
    // The bound itself still fits: with a limit of 1000 and 900 pending, a row of 100 is taken and
    // one of 101 is lost.
    if (m_pendingBytes + bytes > m_maxPendingBytes) {
        // The counter is never reset, so this warning appears at most once in the life of the
        // actor.
        if (m_counters.lost++ == 0)
            omb_log(OMB_LOG_WARN, "db_fifo_append",
                    "%zu rows (%zu bytes) wait to be written: rows are lost from now on until the store catches up", m_pending,
                    m_pendingBytes);
        return;
    }
    // Counts the row until flushNow() has its outcome, whether it sits in m_rows, in m_fifo or in
    // the window being written.
    ++m_pending;
    m_pendingBytes += bytes;
    m_rows.push_back(std::move(statement));
}

// These commands ignore the result of post(): once the actor has ended, they do nothing.
void DatabaseActor::startRecord() { post({Command::Start, {}, {}, {}, {}}); }
void DatabaseActor::endRecord(std::optional<std::string> caller, std::optional<std::string> token)
{
    post({Command::End, {}, std::move(caller), std::move(token), {}});
}
void DatabaseActor::flush() { post({Command::Flush, {}, {}, {}, {}}); }
void DatabaseActor::rename(const Uuid &record, const std::string &name)
{
    post({Command::Rename, record, {}, {}, name});
}
// Returns without waiting for the final flush; only the destructor waits for the thread.
void DatabaseActor::kill() { post({Command::Kill, {}, {}, {}, {}}); }
// Whatever the job captures must stay valid until the actor runs or drops it, which may be after
// this call returns.
void DatabaseActor::runInTurn(std::function<void()> job)
{
    Command command{Command::Job, {}, {}, {}, {}};
    command.job = std::move(job);
    post(std::move(command));
}

bool DatabaseActor::isEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_pending == 0 || m_ended;
}

DatabaseActor::Counters DatabaseActor::counters() const
{
    std::lock_guard lock(m_mutex);
    return m_counters;
}

size_t DatabaseActor::pendingBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_pendingBytes;
}

void DatabaseActor::run()
{
    using Clock = std::chrono::steady_clock;
    const char *function = "manageMessageForDatabaseActor";
    // The flush timer: armed while a record runs or rows wait for the store.
    bool armed = false;
    Clock::time_point nextFlush = Clock::now();
    bool recording = false;
    // The period counts from the end of a flush, so a slow store does not cause flushes back to
    // back. Call it after flushNow(), which updates m_unreachable: that flag keeps the timer going
    // after a record has ended while rows still wait.
    auto rearm = [&] {
        armed = recording || m_unreachable;
        nextFlush = Clock::now() + std::chrono::milliseconds(m_periodMs);
    };
    for (;;) {
        std::deque<Command> inbox;
        std::deque<Statement> rows;
        {
            std::unique_lock lock(m_mutex);
            // Woken by a command or by the flush timer; rows come along.
            auto commandWaits = [this] { return !m_inbox.empty(); };
            // Waits no later than nextFlush and returns at once if that time has passed. Unarmed,
            // the actor sleeps until a command arrives, and rows appended meanwhile stay queued.
            if (armed)
                m_wake.wait_until(lock, nextFlush, commandWaits);
            else
                m_wake.wait(lock, commandWaits);
            // Both queues are taken under one lock, so each rowsBefore is a valid position in this
            // batch of rows. The slow writes then happen without the lock, and producers can go on
            // appending.
            inbox.swap(m_inbox);
            rows.swap(m_rows);
        }
        // Rows appended before a command go into the FIFO before the command is handled.
        size_t moved = 0;
        // Moves rows up to a position and remembers how far it got, so repeated calls in one batch
        // never move a row twice.
        auto takeRows = [&](size_t upTo) {
            for (; moved < upTo && moved < rows.size(); ++moved)
                m_fifo.push_back(std::move(rows[moved]));
        };
        for (Command &c : inbox) {
            takeRows(c.rowsBefore);
            switch (c.kind) {
            case Command::Start:
                // Rows queued before the start are written first; the timer then begins a full
                // period.
                flushNow();
                recording = true;
                rearm();
                break;
            case Command::End:
                omb_log(OMB_LOG_INFO, function, "Stopping record ... Filling database");
                recording = false;
                // Tells flushNow() to finish the record, reply included. The flag and the reply
                // address must therefore be set before the call.
                m_flushAtEndOfRecord = true;
                m_replyTo.reset();
                if (c.caller && c.token)
                    m_replyTo = std::make_pair(*c.caller, *c.token);
                flushNow();
                rearm();
                break;
            case Command::Flush:
                flushNow();
                rearm();
                break;
            case Command::Rename:
                m_store.rename(c.record, c.name);
                break;
            case Command::Job:
                // Runs without the lock, so a job may append rows or post commands. It must handle
                // its own exceptions: one that escaped would leave the thread function and
                // terminate the process.
                c.job();
                break;
            case Command::Sync: {
                std::lock_guard lock(m_mutex);
                // Sync numbers rise in inbox order, so reaching one also satisfies the lower ones.
                // Several threads may wait for different numbers, hence notify_all.
                m_syncsReached = c.sync;
                m_synced.notify_all();
                break;
            }
            case Command::Kill: {
                omb_log(OMB_LOG_INFO, function, "%s message received in database actor. Stopping now.", "KILL");
                m_flushAtEndOfRecord = true;
                // A kill sends no reply, even though it goes through the end-of-record branch of
                // flushNow().
                m_replyTo.reset();
                flushNow();
                omb_log(OMB_LOG_DEBUG, "zactorDatabase", "Database actor loop stopped");
                // The end flag, the counters and the emptied queues change under one lock, so a
                // producer sees the actor either running or fully ended. Rows still in the FIFO
                // after the last flush count as lost.
                std::lock_guard lock(m_mutex);
                m_ended = true;
                m_counters.lost += m_fifo.size();
                if (!m_fifo.empty())
                    omb_log(OMB_LOG_ERROR, "zactorDatabase", "%zu rows could not be written before the end: they are lost",
                            m_fifo.size());
                m_fifo.clear();
                m_pending = 0;
                m_pendingBytes = 0;
                m_inbox.clear();
                m_rows.clear();
                m_synced.notify_all();
                return;
            }
            }
        }
        // Rows appended after the last command of the batch, or with no command at all.
        takeRows(rows.size());
        // Checked after each batch and not only on a timeout: renames, jobs and syncs wake the
        // actor early and do not rearm, so a steady stream of them cannot put off the flush.
        if (armed && Clock::now() >= nextFlush) {
            flushNow();
            rearm();
        }
    }
}

// Runs on the actor thread without m_mutex, which it takes only to update the counters.
void DatabaseActor::flushNow()
{
    const char *function = "flushFifoNow";
    if (m_fifo.empty()) {
        omb_log(OMB_LOG_INFO, function, "FIFO is empty. Nothing to flush");
    } else {
        omb_log(OMB_LOG_INFO, function, "Flushing FIFO now. %zu elements to write", m_fifo.size());
        const auto started = std::chrono::steady_clock::now();
        uint64_t written = 0, failed = 0;
        size_t doneBytes = 0;
        std::optional<StorageError> outage;
        while (!m_fifo.empty() && !outage) {
            // With 1200 rows and a window of 500, the rounds take 500, 500 and 200. The
            // constructor raises a window of 0 to 1; a zero here would take no rows and the loop
            // would never end.
            const size_t n = std::min(m_window, m_fifo.size());
            std::vector<Statement> window(std::make_move_iterator(m_fifo.begin()),
                                          std::make_move_iterator(m_fifo.begin() + static_cast<std::ptrdiff_t>(n)));
            m_fifo.erase(m_fifo.begin(), m_fifo.begin() + static_cast<std::ptrdiff_t>(n));
            const auto outcomes = m_store.session().executeEach(window, m_window);
            // Rows not written for an outage go back to the head of the FIFO, in their order.
            std::vector<Statement> kept;
            // Outcomes are matched to rows by index, and an empty one means written. For written,
            // refused, outage, written, outage, the counts are 2 written and 1 failed, while the
            // third and fifth rows return to the FIFO ahead of the rest. The outage then stops the
            // outer loop.
            for (size_t i = 0; i < n; ++i) {
                const auto &outcome = outcomes[i];
                if (outcome && outcome->isOutage()) {
                    if (!outage)
                        outage = *outcome;
                    kept.push_back(std::move(window[i]));
                    continue;
                }
                // Only finished rows give back their bytes; kept rows go on counting against the
                // bound.
                doneBytes += footprint(window[i]);
                if (outcome) {
                    omb_log(OMB_LOG_WARN, function, "Insert failed: %s", outcome->what());
                    ++failed;
                } else {
                    ++written;
                }
            }
            m_fifo.insert(m_fifo.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
        }
        omb_log(OMB_LOG_TRACE, function, "%llu rows written in %lld ms", static_cast<unsigned long long>(written),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()));
        uint64_t lost = 0;
        {
            std::lock_guard lock(m_mutex);
            m_counters.written += written;
            m_counters.failed += failed;
            m_pending -= static_cast<size_t>(written + failed);
            // The subtraction is capped because an unsigned value would otherwise wrap to a huge
            // number, and append() would then refuse each row.
            m_pendingBytes -= std::min(m_pendingBytes, doneBytes);
            lost = m_counters.lost;
        }
        if (outage) {
            // Logged only on the change from reachable to unreachable, not at each retry.
            if (!m_unreachable)
                omb_log(OMB_LOG_ERROR, function, "the store is unreachable (%s): %zu rows are kept and written again at the next flush",
                        outage->what(), m_fifo.size());
            m_unreachable = true;
        } else if (m_unreachable) {
            omb_log(OMB_LOG_INFO, function, "the store is reachable again (%llu rows lost meanwhile)",
                    static_cast<unsigned long long>(lost));
            m_unreachable = false;
        }
    }
    // Only End and Kill set this flag, so a periodic flush stops here. An empty FIFO still gets
    // this far, which lets a record without rows be answered too.
    if (!m_flushAtEndOfRecord)
        return;
    // The end of a record is answered once its rows were tried, also when some wait for the store.
    if (m_fifo.empty())
        omb_log(OMB_LOG_INFO, function, "Record ended. FIFO flushed.");
    else
        omb_log(OMB_LOG_INFO, function, "Record ended. %zu rows wait for the store.", m_fifo.size());
    m_flushAtEndOfRecord = false;
    // The callback runs on this thread with no lock held, and later rows and commands wait until
    // it returns.
    if (m_replyTo && m_recordingStopped)
        m_recordingStopped(m_replyTo->first, m_replyTo->second);
    m_replyTo.reset();
}

} // namespace ombrecorder
