// Records as CSV text and lists: the export of a record page by page, the import of CSV text as a
// new record and its append to an existing one, the list of records, the lookup and the list of
// stored blobs; and the export actor, the thread that runs these requests one after the other
// and replies to their callers.
#pragma once

#include "record_store.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ombrecorder {

// Lines of one export page at most (the header included).
inline constexpr size_t kExportPageLines = 10001;
// Events of one bucket of an import.
inline constexpr int64_t kImportBucketSize = 50000;
// Inserts of an import in flight at once.
inline constexpr size_t kImportWindow = 500;

struct ExportPage
{
    int32_t nextBucket = 0;
    std::string nextUuid;   // empty when the export is complete
    std::string content;
};

struct FoundBlob
{
    std::string timestamp;   // seconds since the epoch, empty when nothing was found
    std::string record;      // record uuid text, empty when none
    Blob content;
};

class RecordExchange
{
public:
    RecordExchange(RecordStore &store, int32_t bucketSize) : m_store(store), m_bucketSize(bucketSize) {}

    // One page of a record from a bucket and a row (from_uuid) or a time (from_time, -1 none).
    ExportPage exportRecord(const std::string &record, int32_t fromBucket, const std::string &fromUuid, int32_t fromTime,
                            bool withHeaders, bool withData, size_t pageLines = kExportPageLines);
    // The new record's uuid, or "" when no line was accepted or the record could not be stored whole.
    std::string importRecord(const std::string &name, bool isRaw, const std::string &tag, const std::string &content);
    // The record's uuid, or "" when it is not a valid uuid, unknown, or the chunk could not be stored whole.
    std::string append(const std::string &record, const std::string &content);
    // The record list JSON of the records whose tag is one of the comma-separated tags (all when
    // empty); "" when the records cannot be read.
    std::string records(const std::string &tags);
    // The latest blob of a name at or before a time (seconds since the epoch; "0" or not a number:
    // now), of a record when one is given.
    FoundBlob blob(const std::string &name, const std::string &timestamp, const std::string &record);
    // The blob list JSON of a name and/or a record ("[]" on failure).
    std::string blobList(const std::string &name, const std::string &record);

private:
    struct ImportResult
    {
        int32_t startDate = 0, endDate = 0;
        int64_t startTimeNs = 0, endTimeNs = 0;
        int64_t durationUs = 0;
        int32_t lastBucket = 0;
        size_t accepted = 0;
        size_t failed = 0;      // accepted lines the store refused
        bool ended = false;     // the chunk ends with the record's end line
    };
    ImportResult importEvents(const Uuid &record, const std::string &content, int32_t bucket);

    RecordStore &m_store;
    int32_t m_bucketSize;
};

// A worker thread running its jobs one after the other in the order posted. The recorder's export
// actor, load actor and play actor are such workers.
class Worker
{
public:
    explicit Worker(std::string name);
    ~Worker();   // stop()
    // Refused once stopped.
    void post(std::function<void()> job);
    // Ends once the jobs posted before are done.
    void stop();

private:
    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace ombrecorder
