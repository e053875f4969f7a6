/*
 * Moves records between the event tables of the store and CSV text, lists records and blobs as
 * JSON, and runs queued jobs on a thread. Export walks a record's buckets in order and returns one
 * page of lines with the bucket and uuid at which the next page starts. Import turns each line
 * back into an event row and reports first and last instants, duration and last bucket;
 * importRecord and append write the record's own row from that report, after the events. The
 * store's session and keyspace are shared by all exchange methods, and storage errors are caught
 * and logged here, ending in an empty or partial result. Worker is independent of the store: a
 * mutex guards its queue and its stop flag.
 */
#include "exchange.h"

#include "csv.h"
#include "filters.h"

#include <ruvidevi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cinttypes>
#include <cstdlib>
#include <ctime>
#include <map>

namespace ombrecorder {

namespace {

constexpr const char *kExportFunction = "s_export_record";

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// An instant in milliseconds since the epoch as "%F %T.mmm", UTC or local time.
std::string formatMs(int64_t ms, bool local = false)
{
    // Rounds down to the whole second also before 1970, since integer division alone rounds toward
    // zero. For ms = -1 this gives second -1, and the milliseconds printed are -1 + 1000 = 999;
    // plain -1 / 1000 would give second 0 and a negative millisecond part.
    const time_t seconds = static_cast<time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    struct tm tm;
    if (local)
        localtime_r(&seconds, &tm);
    else
        gmtime_r(&seconds, &tm);
    char buffer[64];
    strftime(buffer, sizeof buffer, "%F %T", &tm);
    char out[96];
    snprintf(out, sizeof out, "%s.%03d", buffer, static_cast<int>(ms - static_cast<int64_t>(seconds) * 1000));
    return out;
}

// Joins a date column and a time column into milliseconds since the epoch; what is below a
// millisecond is dropped. Day 1 with 1,500,000 ns gives 86,400,001.
int64_t instantMs(const Value &date, const Value &time)
{
    return static_cast<int64_t>(valueOr<Date>(date).days) * 86400000 + valueOr<TimeOfDay>(time).nanoseconds / 1000000;
}

} // namespace

// ---- export -------------------------------------------------------------------------------------------

ExportPage RecordExchange::exportRecord(const std::string &recordText, int32_t fromBucket, const std::string &fromUuid,
                                        int32_t fromTime, bool withHeaders, bool withData, size_t pageLines)
{
    // The steady clock keeps the elapsed times right when the system clock is adjusted during a
    // long export.
    const auto started = std::chrono::steady_clock::now();
    auto elapsedMs = [&] {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    };
    omb_log(OMB_LOG_DEBUG, kExportFunction, withHeaders ? "Export WITH CSV headers" : "Export WITHOUT CSV headers");
    omb_log(OMB_LOG_DEBUG, kExportFunction, withData ? "Export with data" : "Export WITHOUT data");
    if (!fromUuid.empty())
        omb_log(OMB_LOG_INFO, kExportFunction, "Export record with id %s from id %s", recordText.c_str(), fromUuid.c_str());
    else
        omb_log(OMB_LOG_INFO, kExportFunction, "Export record with id %s from the top", recordText.c_str());

    // When the text is not a uuid, `record` stays empty and each later step that reads the store
    // is skipped: the page then holds the header at most, with nextBucket 0 and no nextUuid.
    ExportPage page;
    const auto record = Uuid::parse(recordText);
    int32_t maxBucket = 0;
    bool isRaw = false;
    auto &session = m_store.session();
    const std::string &ks = m_store.keyspace();
    if (record) {
        try {
            // The bounds of the walk. Without a row, or on an error, maxBucket stays 0 and isRaw
            // false, and the export goes on with these values.
            const Result r = session.execute(Statement(StatementId::RecSelectMaxBucketIsRaw, {*record}, ks));
            if (!r.rows.empty()) {
                maxBucket = valueOr<int32_t>(r.at(0, "max_bucket"));
                isRaw = valueOr<bool>(r.at(0, "is_raw"));
            }
        } catch (const StorageError &e) {
            omb_log(OMB_LOG_ERROR, kExportFunction, "Cassandra error %s", e.what());
        }
    }

    // Where the page starts: at the row of from_uuid, or at the first row from from_time.
    bool startedRows = fromUuid.empty() && fromTime == -1;
    // The caller's starting point; just the snapshot search below moves it. A startTime of -1
    // means no bound in time.
    int32_t startBucket = fromBucket;
    int64_t startTime = fromTime;
    // Entered for a first page only, as later pages carry a uuid. A raw record, or a page with a
    // uuid, skips this and starts at the first matching row in the main loop.
    if (record && !isRaw && fromUuid.empty() && fromTime != -1) {
        omb_log(OMB_LOG_INFO, kExportFunction, "Read from top requested with a lower bound timestamp on a consolidated record.");
        omb_log(OMB_LOG_INFO, kExportFunction, "In this special case, we look for the first anterior snapshot and export from there.");
        // The starting bucket lies beyond the last one, so there is nothing to search, and the
        // main loop will read no bucket either.
        if (maxBucket < fromBucket) {
            startedRows = true;
        } else {
            std::optional<std::pair<int32_t, int64_t>> marker;   // bucket and time of the last snapshot begun before
            int32_t stop = fromBucket;
            bool found = false;
            // Goes forward until the first row at or after fromTime, overwriting the marker at
            // each snapshot begun before it, so the last one wins. With snapshots begun at 1 s and
            // 5 s and fromTime 7,000,000, the marker ends at 5 s. The early stop relies on rows
            // coming in time order. `stop` remembers the bucket reached, for the case without a
            // marker.
            for (int32_t b = fromBucket; b <= maxBucket && !found; ++b) {
                stop = b;
                try {
                    // (the markers are known by their source: their value is null)
                    const Result r = session.execute(Statement(StatementId::RecSelectEventsFull, {*record, b}, ks));
                    for (size_t i = 0; i < r.rows.size() && !found; ++i) {
                        const int64_t t = valueOr<int64_t>(r.at(i, "time_us"));
                        // Strictly earlier snapshots count: one begun exactly at fromTime ends the
                        // scan and does not become the marker.
                        if (t >= fromTime) {
                            found = true;
                            break;
                        }
                        const Blob v = valueOr<Blob>(r.at(i, "value"));
                        // A marker is recognised by its source, or by a payload that holds the
                        // same text.
                        if (valueOr<int8_t>(r.at(i, "type")) == kSnapshot
                            && (valueOr<std::string>(r.at(i, "source")) == "SNAPSHOT_BEGIN" || std::string(v.begin(), v.end()) == "SNAPSHOT_BEGIN"))
                            marker = std::make_pair(b, t);
                    }
                } catch (const StorageError &e) {
                    omb_log(OMB_LOG_ERROR, kExportFunction, "Cassandra error %s", e.what());
                }
            }
            // The export starts at the snapshot begun last before from_time (in its own bucket), or
            // at the first row of the bucket where the scan stopped.
            if (marker) {
                // The main loop opens at the first row of this bucket whose time is not below the
                // marker's. Rows sharing the marker's time but placed before it are therefore
                // exported too.
                startBucket = marker->first;
                startTime = marker->second;
            } else {
                // Without a marker the whole bucket is exported from its first row, including rows
                // earlier than fromTime.
                startBucket = stop;
                startedRows = true;
            }
        }
    }

    // The header counts as a line of the page: with pageLines 100 and headers on, a full page has
    // 99 events.
    std::vector<std::string> lines;
    if (withHeaders)
        lines.emplace_back(csv::kHeader);
    bool full = false;
    bool readBucket = false;
    for (int32_t b = startBucket; record && b <= maxBucket && !full; ++b) {
        // Set before the read, so that when the page fills up, nextBucket names the bucket that
        // holds the row of nextUuid.
        page.nextBucket = b;
        readBucket = true;
        Result r;
        try {
            r = session.execute(Statement(StatementId::RecSelectEventsFull, {*record, b}, ks));
        } catch (const StorageError &e) {
            omb_log(OMB_LOG_ERROR, kExportFunction, "Cassandra error %s", e.what());
            // A bucket that cannot be read adds no lines; the walk goes on with the next one.
            continue;
        }
        // Column positions are looked up once per result rather than once per row.
        const int cId = r.column("id"), cTime = r.column("time_us"), cAgent = r.column("agent"), cSource = r.column("source"),
                  cType = r.column("type"), cValue = r.column("value"), cTs = r.column("omb_timestamp");
        for (const auto &row : r.rows) {
            const int kind = valueOr<int8_t>(row[cType]);
            // These kinds are passed over before the start test and the page test, so such a row
            // neither opens the export nor becomes nextUuid.
            if (kind == kBlobStored || kind == kRecordEnd)
                continue;
            const Uuid id = valueOr<Uuid>(row[cId]);
            const int64_t timeUs = valueOr<int64_t>(row[cTime]);
            if (!startedRows) {
                // The first match opens the export, and each row after it passes, in later buckets
                // too. The matching row is itself exported: nextUuid names the first row left out
                // of a page, so consecutive pages neither repeat nor lose an event.
                if ((!fromUuid.empty() && id.text() == fromUuid) || (startTime != -1 && timeUs >= startTime))
                    startedRows = true;
                else
                    continue;
            }
            // Tested before the line is added, so nextUuid is set only when one more event really
            // exists. If the page is filled by the very last event, the loops end with nextUuid
            // still empty, and the end line is dealt with below.
            if (lines.size() >= pageLines) {
                page.nextUuid = id.text();
                omb_log(OMB_LOG_INFO, kExportFunction, "    %zu counter reached. Using %s as next_uuid (next_bucket_id=%d)",
                        pageLines, page.nextUuid.c_str(), b);
                full = true;
                break;
            }
            // A null timestamp or payload is passed on as nullopt, which keeps it distinct from a
            // timestamp of 0 or a payload of no bytes.
            const Value &v = row[cValue];
            const Value &ts = row[cTs];
            lines.push_back(csv::eventLine(id, timeUs, valueOr<std::string>(row[cAgent]), valueOr<std::string>(row[cSource]), kind,
                                           std::holds_alternative<int64_t>(ts) ? std::optional<int64_t>(std::get<int64_t>(ts)) : std::nullopt,
                                           std::holds_alternative<Blob>(v) ? std::optional<Blob>(std::get<Blob>(v)) : std::nullopt,
                                           withData));
            if (lines.size() % 1000 == 0)
                omb_log(OMB_LOG_INFO, kExportFunction, "  - %zu lines treated so far in %lldms", lines.size(), elapsedMs());
        }
    }
    // No bucket was read: the record is not a uuid, or the page asked for starts beyond the last
    // bucket, as the extra page for the end line does.
    if (!readBucket)
        page.nextBucket = 0;
    // The last page ends with the record's end, which none of its events carries: the record
    // imported again lasts as long. A page already full leaves it to one more page, beyond the
    // record's last bucket (no event), from the end line's own uuid.
    if (record && page.nextUuid.empty()) {
        try {
            const Result r = session.execute(Statement(StatementId::RecSelectRecordForAppend, {*record}, ks));
            // A record whose end date or duration is still null gets no end line, and its last
            // page simply ends with its last event.
            if (!r.rows.empty() && std::holds_alternative<Date>(r.at(0, "end_date")) && std::holds_alternative<int64_t>(r.at(0, "duration_us"))) {
                const std::string end = csv::recordEndLine(instantMs(r.at(0, "end_date"), r.at(0, "end_time")),
                                                           valueOr<int64_t>(r.at(0, "duration_us")));
                // Example with pageLines 100: after 99 lines the end line becomes the hundredth.
                // After 100 the caller is sent to bucket maxBucket + 1; that call reads no bucket,
                // arrives here with room, and returns the end line.
                if (lines.size() < pageLines) {
                    lines.push_back(end);
                } else {
                    // The uuid matches no stored row and needs none: it tells the caller that a
                    // page remains, while the bucket number keeps the main loop from running.
                    page.nextBucket = maxBucket + 1;
                    page.nextUuid = end.substr(0, end.find(';'));
                }
            }
        } catch (const StorageError &e) {
            omb_log(OMB_LOG_ERROR, kExportFunction, "Cassandra error %s", e.what());
        }
    }
    omb_log(OMB_LOG_INFO, kExportFunction, "%zu lines in %lldms", lines.size(), elapsedMs());
    // Lines are joined without a line end after the last, so whoever puts pages together must add
    // one between them.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            page.content += '\n';
        page.content += lines[i];
    }
    omb_log(OMB_LOG_INFO, kExportFunction, "CSV generated");
    omb_log(OMB_LOG_INFO, kExportFunction, "Total export task completed in %lldms", elapsedMs());
    return page;
}

// ---- import and append ----------------------------------------------------------------------------------

RecordExchange::ImportResult RecordExchange::importEvents(const Uuid &record, const std::string &content, int32_t bucket)
{
    const char *function = "s_import_events";
    // Counts are filled as lines are read, but `failed` only as windows are flushed. `accepted`
    // counts each event handed to the store, including those whose insert then fails, so callers
    // must look at `failed` before trusting it.
    ImportResult result;
    result.lastBucket = bucket;
    auto &session = m_store.session();
    const std::string &ks = m_store.keyspace();
    // Events already in the starting bucket, so that an append fills it up before opening the
    // next. When the count fails it stays 0, and the bucket is treated as empty.
    int64_t existing = 0;
    try {
        const Result r = session.execute(Statement(StatementId::RecCountEvents, {record, bucket}, ks));
        if (!r.rows.empty())
            existing = valueOr<int64_t>(r.rows[0][0]);
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_WARN, function, "Could not count the events of bucket %d: %s", bucket, e.what());
    }
    omb_log(OMB_LOG_DEBUG, function, "Existing max bucket is %d with already %lld statements inside", bucket,
            static_cast<long long>(existing));

    // Each line is an insert of its own, a window of kImportWindow in flight at once (no batch:
    // the rows of a bucket would make one batch far above what a Cassandra node takes).
    std::vector<Statement> window;
    auto flush = [&] {
        if (window.empty())
            return;
        // One outcome per statement; an outcome that holds a value is an error. A failed insert is
        // logged and counted, and the others are not held back by it.
        for (const auto &outcome : session.executeEach(window, kImportWindow))
            if (outcome) {
                omb_log(OMB_LOG_ERROR, function, "Insert failed: %s", outcome->what());
                ++result.failed;
            }
        window.clear();
    };

    const std::string_view text(content);
    size_t number = 0;
    // First and last in the order of the text, not by comparing their times.
    Uuid first, last;
    // A last line without a line end is read like the others, which is how an exported page ends.
    // A text ending in a line end does not produce an extra empty line, as `pos` then equals the
    // size.
    for (size_t pos = 0; pos < text.size();) {
        size_t eol = csv::findEol(text, pos);
        const std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() : csv::nextLine(text, eol);
        // Numbers records of the text rather than physical lines: a quoted value spanning three
        // lines counts once, and empty lines count too.
        ++number;
        if (line.empty()) {
            omb_log(OMB_LOG_WARN, function, "Line #%zu is empty, skipping.", number);
            continue;
        }
        // The header of an export also comes out as a fault here, since its first field is not a
        // uuid, so it is skipped with a warning and needs no special case.
        const auto read = csv::readEvent(line);
        if (std::holds_alternative<csv::LineFault>(read)) {
            omb_log(OMB_LOG_WARN, function,
                    std::get<csv::LineFault>(read) == csv::LineFault::Format ? "Line #%zu from imported CSV is not properly formatted."
                                                                                : "Line #%zu does not have a valid UUID.",
                    number);
            omb_log(OMB_LOG_WARN, function, "  %.*s", static_cast<int>(line.size()), line.data());
            omb_log(OMB_LOG_WARN, function, "  This line will be skipped.");
            continue;
        }
        const csv::LineEvent &e = std::get<csv::LineEvent>(read);
        // Gives the end and duration that no event carries: with a last event at 9.2 s and an end
        // line at 10 s, durationUs becomes 10,000,000. It is not counted in `accepted`. Events
        // after it overwrite both again, so the last line read decides.
        if (e.kind == kRecordEnd) {
            // The end of the exported record: no event.
            last = e.id;
            result.durationUs = e.timeUs;
            result.ended = true;
            continue;
        }
        EventRow row;
        row.section = kMainSection;
        row.id = e.id;
        // Fills buckets by count, starting with what the first already holds. If kImportBucketSize
        // were 1000, with 990 events in bucket 4, the next ten would go to bucket 4 and the
        // eleventh, at (990 + 10) / 1000 = 1, to bucket 5. Skipped lines take no place, as
        // `accepted` does not move for them.
        row.bucket = static_cast<int32_t>((existing + static_cast<int64_t>(result.accepted)) / kImportBucketSize) + bucket;
        row.timeUs = e.timeUs;
        row.agent = e.agent;
        row.source = e.source;
        row.type = static_cast<int8_t>(e.kind);
        row.record = record;
        // A line without a value field leaves the payload null.
        if (e.value)
            row.value = csv::importedValue(e.kind, *e.value);
        row.timestamp = e.timestamp;
        // Must be tested before `accepted` is incremented below, or the first event would never be
        // kept.
        if (result.accepted == 0)
            first = e.id;
        last = e.id;
        // Taken from `row` here because the row is moved into the statement a few lines down and
        // must not be read afterwards.
        result.durationUs = row.timeUs;
        result.lastBucket = row.bucket;
        ++result.accepted;
        window.push_back(m_store.insert(std::move(row)));
        if (window.size() == kImportWindow) {
            flush();
            omb_log(OMB_LOG_INFO, function, "%zu lines imported", result.accepted);
        }
    }
    // Sends the last, partly filled window; until this has run, `failed` is not final.
    flush();
    // The dates come from the times inside the event uuids, not from the relative times. Without
    // an accepted event no start is set.
    if (result.accepted) {
        const csv::DayTime s = csv::dayTimeOf(first);
        result.startDate = s.date;
        result.startTimeNs = s.timeNs;
    }
    // An end line alone is enough to give an end, which lets append move a record's end without
    // adding an event.
    if (result.accepted || result.ended) {
        const csv::DayTime e = csv::dayTimeOf(last);
        result.endDate = e.date;
        result.endTimeNs = e.timeNs;
    }
    omb_log(OMB_LOG_TRACE, function, "Record ID: %s, Current bucket is %d, current duration is %lld", record.text().c_str(),
            result.lastBucket, static_cast<long long>(result.durationUs));
    return result;
}

// Stores the events under a new uuid first and the record's row last, so the row is not written
// unless each insert succeeded. Returns the new uuid, or an empty string when there was no event
// to import, an insert failed or the row could not be written. An end line without events counts
// as no event.
std::string RecordExchange::importRecord(const std::string &name, bool isRaw, const std::string &tag, const std::string &content)
{
    const char *function = "s_import_record";
    omb_log(OMB_LOG_INFO, function, "Import request received");
    const Uuid id = ombstorage::makeTimeUuid();
    const ImportResult result = importEvents(id, content, 0);
    if (!result.accepted)
        return "";
    const std::string &recordName = name;
    if (result.failed) {
        // A record missing some of its lines is not reported as imported: what was stored goes.
        omb_log(OMB_LOG_ERROR, function, "Import of \"%s\" refused: %zu of its %zu lines could not be stored", recordName.c_str(),
                result.failed, result.accepted);
        // The uuid was made for this import and its buckets start at 0, so deleting whole buckets
        // up to lastBucket touches no other data. An error on one bucket does not stop the
        // deletion of the next.
        for (int32_t b = 0; b <= result.lastBucket; ++b) {
            try {
                m_store.session().execute(Statement(StatementId::RecDeleteEventBucket, {id, b}, m_store.keyspace()));
            } catch (const StorageError &) {
            }
        }
        return "";
    }
    omb_log(OMB_LOG_INFO, function, "Importing new record \"%s\" (%s)", recordName.c_str(), id.text().c_str());
    omb_log(OMB_LOG_INFO, function, "Creating record starting at date time : %s",
            formatMs(static_cast<int64_t>(result.startDate) * 86400000 + result.startTimeNs / 1000000).c_str());
    omb_log(OMB_LOG_INFO, function, "Creating record ending at date time: %s",
            formatMs(static_cast<int64_t>(result.endDate) * 86400000 + result.endTimeNs / 1000000).c_str());
    omb_log(OMB_LOG_INFO, function, "Total record duration: %.6f seconds", static_cast<double>(result.durationUs) / 1e6);
    try {
        m_store.session().execute(Statement(StatementId::RecImportRecord,
                                            {id, Date{result.startDate}, TimeOfDay{result.startTimeNs}, Date{result.endDate},
                                             TimeOfDay{result.endTimeNs}, result.durationUs, m_bucketSize, result.lastBucket, recordName,
                                             false, isRaw, tag},
                                            m_store.keyspace()));
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_WARN, function, "Error while executing the statement: %s", e.what());
        return "";
    }
    return id.text();
}

// Adds events to an existing record and widens its dates to cover them. Returns the record's uuid,
// also when the content changes nothing, and an empty string for an invalid uuid, an unknown
// record or a storage failure.
std::string RecordExchange::append(const std::string &recordText, const std::string &content)
{
    const char *function = "s_append_record";
    omb_log(OMB_LOG_INFO, function, "Append request received");
    omb_log(OMB_LOG_DEBUG, function, "record_uuid received: %s", recordText.c_str());
    const auto id = csv::recordUuid(recordText);
    if (!id) {
        omb_log(OMB_LOG_WARN, function, "UUID given is not a valid UUID.");
        return "";
    }
    Result row;
    try {
        row = m_store.session().execute(Statement(StatementId::RecSelectRecordForAppend, {*id}, m_store.keyspace()));
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_WARN, function, "Error while executing the statement: %s", e.what());
        return "";
    }
    if (row.rows.empty()) {
        omb_log(OMB_LOG_WARN, function, "No record found at uuid : %s", recordText.c_str());
        return "";
    }
    omb_log(OMB_LOG_INFO, function, "Importing to record \"%s\" (%s)", valueOr<std::string>(row.at(0, "name")).c_str(),
            recordText.c_str());
    // Starts in the record's last bucket, which importEvents continues to fill.
    const ImportResult result = importEvents(*id, content, valueOr<int32_t>(row.at(0, "max_bucket")));
    // What was stored stays: the first bucket may also hold the record's earlier events, so
    // deleting by bucket, as importRecord does, would take those too.
    if (result.failed) {
        omb_log(OMB_LOG_ERROR, function, "Append to %s failed: %zu of its %zu lines could not be stored", recordText.c_str(),
                result.failed, result.accepted);
        return "";
    }
    // Neither an event nor an end line was found, so the record's row is left as it is.
    if (!result.accepted && !result.ended)
        return id->text();
    int32_t startDate = valueOr<Date>(row.at(0, "start_date")).days, endDate = valueOr<Date>(row.at(0, "end_date")).days;
    int64_t startTime = valueOr<TimeOfDay>(row.at(0, "start_time")).nanoseconds,
            endTime = valueOr<TimeOfDay>(row.at(0, "end_time")).nanoseconds;
    if (result.startDate == startDate && result.startTimeNs == startTime && result.endDate == endDate && result.endTimeNs == endTime)
        return id->text();
    // Compares day first, then time within the day: 23:00 on day 19000 is earlier than 01:00 on
    // day 19001, although its time part is larger.
    auto earlier = [](int32_t d1, int64_t t1, int32_t d2, int64_t t2) { return d1 < d2 || (d1 == d2 && t1 < t2); };
    // A zero day or time, on either side, counts as no usable instant, and the stored start is
    // kept. An append of just an end line comes through here, since importEvents then sets no
    // start.
    const bool zero = !result.startDate || !result.startTimeNs || !startDate || !startTime;
    if (!zero && earlier(result.startDate, result.startTimeNs, startDate, startTime)) {
        startDate = result.startDate;
        startTime = result.startTimeNs;
    }
    const bool zeroEnd = !result.endDate || !result.endTimeNs || !endDate || !endTime;
    // The start can only move earlier and the end only later. A record from 10:00 to 10:05 given
    // events from 10:03 to 10:08 becomes 10:00 to 10:08.
    if (!zeroEnd && earlier(endDate, endTime, result.endDate, result.endTimeNs)) {
        endDate = result.endDate;
        endTime = result.endTimeNs;
    }
    omb_log(OMB_LOG_INFO, function, "Updating record starting at date time : %s",
            formatMs(static_cast<int64_t>(startDate) * 86400000 + startTime / 1000000).c_str());
    omb_log(OMB_LOG_INFO, function, "Updating record ending at date time : %s",
            formatMs(static_cast<int64_t>(endDate) * 86400000 + endTime / 1000000).c_str());
    try {
        // The duration written is the relative time of the last line read, not a sum with the old
        // one: appended lines must count their times from the start of the existing record.
        m_store.session().execute(Statement(StatementId::RecUpdateRecordForAppend,
                                            {Date{startDate}, TimeOfDay{startTime}, Date{endDate}, TimeOfDay{endTime},
                                             result.lastBucket, result.durationUs, *id},
                                            m_store.keyspace()));
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_WARN, function, "Error while executing the statement: %s", e.what());
        return "";
    }
    return id->text();
}

// ---- lists and blobs ------------------------------------------------------------------------------------

std::string RecordExchange::records(const std::string &tags)
{
    // A read error returns an empty string, whereas a store without matching records returns "[]",
    // so a caller can tell the two apart.
    Result r;
    try {
        r = m_store.session().execute(Statement(StatementId::RecSelectAllRecords, {}, m_store.keyspace()));
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_ERROR, "s_get_records", "Could not read the records: %s", e.what());
        return "";
    }
    std::vector<std::string> wanted;
    // Cuts the text at commas, keeping pieces as they are: "a, b" gives "a" and " b", and "a,,b"
    // includes an empty piece that matches an empty tag. Without a further comma the piece runs to
    // the end of the text, and start = size + 1 ends the loop. An empty text leaves `wanted`
    // empty, which lists every record.
    for (size_t start = 0; !tags.empty() && start <= tags.size();) {
        const size_t comma = std::min(tags.find(',', start), tags.size());
        wanted.push_back(tags.substr(start, comma - start));
        start = comma + 1;
    }
    std::string json = "[";
    bool first = true;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        const std::string tag = valueOr<std::string>(r.at(i, "tag"));
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), tag) == wanted.end())
            continue;
        json += first ? "{" : ",{";
        first = false;
        json += "\"uuid\":" + csv::jsonString(valueOr<Uuid>(r.at(i, "id")).text());
        json += ",\"name\":" + csv::jsonString(valueOr<std::string>(r.at(i, "name")));
        json += ",\"start_date\":" + csv::jsonString(formatMs(instantMs(r.at(i, "start_date"), r.at(i, "start_time"))));
        // A record without an end is given as null; formatting the missing value would show a date
        // that was never stored.
        if (std::holds_alternative<std::monostate>(r.at(i, "end_date")))
            json += ",\"end_date\":null";
        else
            json += ",\"end_date\":" + csv::jsonString(formatMs(instantMs(r.at(i, "end_date"), r.at(i, "end_time"))));
        json += ",\"duration_us\":" + std::to_string(valueOr<int64_t>(r.at(i, "duration_us")));
        json += ",\"tag\":" + csv::jsonString(tag) + "}";
    }
    return json + "]";
}

// Blobs of a record are read by name (or all of them) and picked by their record id: the blob
// table is keyed by name and time only, and a store keyed so refuses a filter on the record id.
FoundBlob RecordExchange::blob(const std::string &name, const std::string &timestamp, const std::string &recordText)
{
    const char *function = "s_get_blob";
    FoundBlob found;
    char *end = nullptr;
    // Anything but a positive whole number of seconds, such as an empty text, "12x" or "-5", means
    // the present instant.
    long long t = strtoll(timestamp.c_str(), &end, 10);
    if (timestamp.empty() || *end || t <= 0)
        t = nowMs() / 1000;
    // The blob of second T is at or before the end of that second (a timestamp given in a reply,
    // whole seconds, finds its blob again).
    const int32_t day = static_cast<int32_t>(t / 86400);
    // The last nanosecond of the second asked for: t = 86405 is day 1 and 5,999,999,999 ns, so a
    // blob stored at 5.3 s of that day is still found.
    const int64_t timeNs = (t % 86400) * 1000000000LL + 999999999;
    // A text that is given but is not a uuid leaves this empty. The branches below test recordText
    // itself, so such a request finds nothing instead of falling back to blobs of all records.
    const auto record = recordText.empty() ? std::nullopt : Uuid::parse(recordText);
    auto &session = m_store.session();
    const std::string &ks = m_store.keyspace();
    try {
        std::optional<std::pair<Date, TimeOfDay>> at;
        if (!recordText.empty()) {
            // As the list is newest first, the first row of this record at or before the instant
            // is the latest one, and the loop stops there.
            const Result list = session.execute(Statement(StatementId::RecListBlobsOfName, {name}, ks));   // newest first
            for (size_t i = 0; i < list.rows.size() && record && !at; ++i) {
                const Date d = valueOr<Date>(list.at(i, "date"));
                const TimeOfDay tod = valueOr<TimeOfDay>(list.at(i, "time"));
                const Value &rid = list.at(i, "record_id");
                // Blobs stored without a record never match a request that names one.
                if (!std::holds_alternative<Uuid>(rid) || std::get<Uuid>(rid) != *record)
                    continue;
                if ((d.days == day && tod.nanoseconds <= timeNs) || d.days < day)
                    at = std::make_pair(d, tod);
            }
        }
        Result r;
        if (recordText.empty()) {
            // Looks on the day of the instant first, and turns to earlier days only when that
            // gives no row.
            r = session.execute(Statement(StatementId::RecSelectBlobAtTime, {name, Date{day}, TimeOfDay{timeNs}}, ks));
            if (r.rows.empty())
                r = session.execute(Statement(StatementId::RecSelectBlobBeforeDay, {name, Date{day}}, ks));
        } else if (at) {
            // The list serves only to find the key; the content is read with the exact date and
            // time found.
            r = session.execute(Statement(StatementId::RecSelectBlobAtTime, {name, at->first, at->second}, ks));
        }
        if (r.rows.empty()) {
            omb_log(OMB_LOG_ERROR, function, "Query returned no results. Return empty blob content.");
            return found;
        }
        found.content = valueOr<Blob>(r.at(0, "content"));
        const int64_t ms = instantMs(r.at(0, "date"), r.at(0, "time"));
        found.timestamp = std::to_string(ms / 1000);
        if (const Value &rid = r.at(0, "record_id"); std::holds_alternative<Uuid>(rid))
            found.record = std::get<Uuid>(rid).text();
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_ERROR, function, "SELECT FROM blob query failed. Reason: %s", e.what());
        omb_log(OMB_LOG_ERROR, function, "Return empty blob content.");
        // A fresh object rather than `found`, so that an error never returns a partly filled
        // answer.
        return FoundBlob{};
    }
    return found;
}

// Lists blobs, of one name or of all when the name is empty, optionally kept to one record. Unlike
// the list of records, a read error gives an empty array here.
std::string RecordExchange::blobList(const std::string &name, const std::string &recordText)
{
    const char *function = "s_get_blobs_list";
    auto &session = m_store.session();
    const std::string &ks = m_store.keyspace();
    Result r;
    try {
        r = name.empty() ? session.execute(Statement(StatementId::RecListAllBlobs, {}, ks))
                         : session.execute(Statement(StatementId::RecListBlobsOfName, {name}, ks));
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_ERROR, function, "SELECT FROM blob query failed. Reason: %s", e.what());
        omb_log(OMB_LOG_ERROR, function, "Return empty JSON array.");
        return "[]";
    }
    // Two levels of optional: the outer one is empty when no record was asked for, the inner one
    // when the text given is not a uuid. The first lists everything, the second nothing.
    const auto record = recordText.empty() ? std::nullopt : std::optional<std::optional<Uuid>>(Uuid::parse(recordText));
    std::string json = "[";
    bool first = true;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        const Value &rid = r.at(i, "record_id");
        const bool hasRecord = std::holds_alternative<Uuid>(rid);
        if (record && (!*record || !hasRecord || std::get<Uuid>(rid) != **record))
            continue;
        json += first ? "{" : ",{";
        first = false;
        json += "\"name\":" + csv::jsonString(valueOr<std::string>(r.at(i, "name")));
        // Shown in local time, while the dates of the record list are in UTC.
        json += ",\"date\":" + csv::jsonString(formatMs(instantMs(r.at(i, "date"), r.at(i, "time")), true));
        // A blob without a record gets an empty string here, not null.
        json += ",\"record_id\":" + csv::jsonString(hasRecord ? std::get<Uuid>(rid).text() : std::string()) + "}";
    }
    return json + "]";
}

// ---- workers -------------------------------------------------------------------------------------------

Worker::Worker(std::string name) : m_name(std::move(name))
{
    // Started in the constructor's body, when all members exist, as the thread uses the mutex, the
    // condition and the queue at once.
    m_thread = std::thread([this] {
        omb_log(OMB_LOG_DEBUG, m_name.c_str(), "%s started", m_name.c_str());
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            // The condition is checked under the lock before sleeping, so a job posted before the
            // thread gets here is not missed, and a spurious wake-up goes back to waiting.
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                break;   // stopped, every job posted before done
            auto job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // The job runs without the lock, so others can post meanwhile, and so can the job
            // itself. It must not let an exception escape: leaving the thread's function that way
            // terminates the process.
            lock.unlock();
            job();
            lock.lock();
        }
        omb_log(OMB_LOG_DEBUG, m_name.c_str(), "%s stopped", m_name.c_str());
    });
}

// The thread must be joined before the members it uses are destroyed; destroying a joinable
// std::thread would also terminate the process.
Worker::~Worker()
{
    stop();
}

// Jobs run one at a time in the order posted. After stop() a job is dropped without notice to the
// caller.
void Worker::post(std::function<void()> job)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_stop)
        m_jobs.push_back(std::move(job));
    m_wake.notify_one();
}

// Waits for the running job and for those already queued. It can be called again, as the
// destructor does, because a joined thread is no longer joinable. It must not be called from a
// job: a thread cannot join itself.
void Worker::stop()
{
    {
        // The lock is released before the join; holding it would block the thread, which needs the
        // mutex to wake up and finish.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stop = true;
        m_wake.notify_one();
    }
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace ombrecorder
