#include "replay.h"
#include <ruvidevi_internal.h>

#include "csv.h"
#include "exchange.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrecorder {

namespace {

constexpr const char *kLoadFunction = "loadActor";
// A load waits this long at most for the agents running at load time to know the recreated ones.
constexpr auto kAcknowledgeWait = std::chrono::seconds(10);

// Set on the threads that run the replay's work (see onReplayThread).
thread_local bool t_replayThread = false;

// Marks the calling thread as one of the replay's while it lives.
struct ReplayThreadMark
{
    // Initialised before the constructor body sets the flag, so it holds the earlier value and
    // nested marks restore correctly.
    bool before = t_replayThread;
    ReplayThreadMark() { t_replayThread = true; }
    ~ReplayThreadMark() { t_replayThread = before; }
};

// Taken from the steady clock: a change of the system time during a replay neither jumps nor
// stalls the progress that tick() computes from differences of this value.
int64_t monotonicUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Gives for instance "1970-01-01 00:00:00" for 0. gmtime_r fills the local struct, so the load
// worker shares no static buffer with other threads.
std::string formatUtc(int64_t seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    struct tm tm;
    gmtime_r(&t, &tm);
    char buffer[32];
    strftime(buffer, sizeof buffer, "%F %T", &tm);
    return buffer;
}

// Tells whether a kind has a stored value worth a query. Of the kinds isLoadedKind() accepts, 0, 5
// and 15 have none here, so valueOf() answers for them without going to the store.
bool hasPayload(int kind)
{
    switch (kind) {
    case 1: case 2: case 3: case 4: case 6: case 8: case 12: case 13: case 17: return true;
    default: return false;
    }
}

// Kinds a record load keeps; rows of other kinds are skipped, though the timestamp of such a row
// can still become the reference of a timestamped load. A kind added to emit() must be added here
// too, or records never deliver it.
bool isLoadedKind(int kind)
{
    return kind == 0 || (kind >= 1 && kind <= 6) || kind == 8 || kind == 12 || kind == 13 || kind == 15 || kind == 17;
}

// An empty list gives "[]", the same text the reply for an empty record spells out.
std::string jsonArray(const std::vector<std::string> &names)
{
    std::string json = "[";
    for (size_t i = 0; i < names.size(); ++i)
        json += (i ? "," : "") + csv::jsonString(names[i]);
    return json + "]";
}

} // namespace

struct Replayer::Replay
{
    // Set for a replay from the store and empty for one from a file. valueOf() and context() use
    // it to tell the two sources apart.
    std::optional<Uuid> record;
    std::string startDate;
    // Stays open for the life of the replay, since the values of a file's events are read again
    // from their line when they are needed. Closed by the destructor, also when a load fails
    // before the replay is installed.
    FILE *file = nullptr;
    std::string path;
    bool timestampColumn = false;          // the file's lines hold the library timestamp (field 5)
    // True from the load until checkAcknowledged() declares the replay ready. Meanwhile tick()
    // neither advances the progress nor takes from the queue, even if play() was called.
    bool waitingForAgents = false;
    // Set when the object is made, before the events are read, so the reading time counts in the
    // wait that tick() measures.
    std::chrono::steady_clock::time_point loadedAt = std::chrono::steady_clock::now();
    // Must not grow or be reordered once the queue holds entries: each Ready keeps a pointer to
    // its event in this vector.
    std::vector<Event> events;
    // Index of the next event that fill() will consider. It runs ahead of what has been played by
    // the length of the queue, and is moved by the load worker's jobs.
    size_t cursor = 0;
    std::vector<std::string> agents;
    // Names of the agents to replay; empty means all of them, as emit() tests.
    std::vector<std::string> filter;
    // Each entry gives the indexes in events of an opening marker and, once seen, of its closing
    // marker.
    std::vector<Snapshot> snapshots;
    std::optional<size_t> firstSnapshot;   // index in snapshots of the record's first one
    size_t startSnapshot = 0;              // index in snapshots the replay starts at
    // Set by fill() when the cursor has passed the last event. The queue may still hold events
    // then, so tick() also checks that it is empty before ending the replay.
    bool endReached = false;
    std::string loadedId;
    std::string caller, token;
    // The replay begins at a snapshot other than the first, so checkAcknowledged() has to play
    // that one before the queue is filled.
    bool laterSnapshot = false;
    // The keys are the agents that were running at load time and are still there. An empty list is
    // an agent that knows none of the recreated ones yet.
    std::map<std::string, std::vector<std::string>> acknowledgements;   // running uuid -> recreated uuids
    int64_t durationUs = 0, lastTick = 0, progressUs = 0;
    double speed = 1.0;
    bool running = false;
    // fill() drops events while this is set: a snapshot repeats a state that the replayed events
    // have already built up.
    bool insideSnapshot = false;
    std::deque<Ready> fifo;
    std::map<std::string, ombagent_t *> recreated;   // by agent name
    std::map<std::string, std::string> recreatedUuids;   // uuid -> name

    ~Replay()
    {
        if (file)
            fclose(file);
        // ombagent_destroy takes the address of the pointer, hence the non-const reference into
        // the map.
        for (auto &[name, agent] : recreated)
            ombagent_destroy(&agent);
    }
};

Replayer::Replayer(RecordStore *store, bool timestamped, std::string csvFolder)
    : m_store(store), m_timestamped(timestamped), m_csvFolder(std::move(csvFolder))
{
    // The play thread may start before m_load exists: tick() returns while no replay is installed,
    // and installing one takes a job of that worker.
    m_play = std::thread([this] {
        t_replayThread = true;
        playLoop();
    });
    m_load = std::make_unique<Worker>("Load actor");
    // Posted as the first job, so the mark is set on the worker's own thread before any load runs
    // there.
    m_load->post([] { t_replayThread = true; });
}

// The answer is for the calling thread: true on the play thread, on the load worker, and on the
// thread that runs shutdown() while it destroys the replay.
bool Replayer::onReplayThread()
{
    return t_replayThread;
}

Replayer::~Replayer()
{
    shutdown(false);
}

// Stops both threads, then destroys what is left of the replay. The order matters: the play thread
// posts jobs to the worker and the worker's jobs use the replay, so play ends first, the worker
// second and the replay goes last. A second call, such as the destructor's after an explicit
// shutdown, returns at once.
void Replayer::shutdown(bool unloadFirst)
{
    if (m_down)
        return;
    m_down = true;
    if (unloadFirst)
        unload(std::nullopt, std::nullopt);
    {
        // The flag is set under the mutex that playLoop() waits with, so the wake-up cannot fall
        // between its test of the flag and its wait.
        std::lock_guard<std::mutex> guard(m_state);
        m_stopPlay = true;
        m_playWake.notify_all();
    }
    omb_log(OMB_LOG_DEBUG, "main", "Shutting down PLAY actor...");
    if (m_play.joinable())
        m_play.join();
    omb_log(OMB_LOG_DEBUG, "main", "Play stopped");
    // The jobs posted before (the unload) run first: the worker ends after the one it is running.
    std::mutex done;
    std::condition_variable cv;
    bool finished = false;
    m_load->post([&] {
        std::lock_guard<std::mutex> g(done);
        finished = true;
        cv.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(done);
        cv.wait_for(lock, std::chrono::seconds(30), [&] { return finished; });
    }
    omb_log(OMB_LOG_DEBUG, "main", "Shutting down load Actor...");
    m_load->stop();   // kept: posts made later (agents leaving) are dropped
    omb_log(OMB_LOG_DEBUG, "main", "Load stopped");
    // The agents are destroyed on the caller's thread here; the mark makes onReplayThread() answer
    // true for callbacks run on it meanwhile.
    const ReplayThreadMark mark;
    destroyReplay();
}

// Takes over args and frees them even when the caller is empty and no call is made, so callers
// must neither free nor reuse them. Called with m_state released throughout this code.
void Replayer::reply(const std::string &caller, const char *service, omb_service_arg_t *args, const std::optional<std::string> &token)
{
    if (!caller.empty())
        omb_service_call(caller.c_str(), service, args ? &args : nullptr, token ? token->c_str() : nullptr);
    omb_service_args_destroy(&args);
}

// Resolves path, relative to folder unless it starts with "/", and returns the real path of a
// regular file inside folder. On failure it returns an empty string and puts the reason in why.
std::string Replayer::confinedPath(const std::string &folder, const std::string &path, std::string &why)
{
    char root[PATH_MAX];
    if (!realpath(folder.c_str(), root)) {
        why = "The folder of the CSV files " + folder + " cannot be used: " + strerror(errno);
        return "";
    }
    const std::string candidate = !path.empty() && path[0] == '/' ? path : std::string(root) + "/" + path;
    char resolved[PATH_MAX];
    // realpath follows symbolic links and "..", so the comparison below is made on where the file
    // really is and not on how the request spelled it. It also fails for a file that does not
    // exist.
    if (!realpath(candidate.c_str(), resolved)) {
        why = strerror(errno);
        return "";
    }
    const std::string real = resolved, base = root;
    // The character after the prefix must be "/": with the folder /data/csv, the file
    // /data/csv/a.csv passes, while /data/csv2/a.csv shares the prefix but has "2" there and is
    // refused. The folder itself is refused by its length. A root of "/" already ends with the
    // slash, so it is handled apart.
    if (!(base == "/" || (real.size() > base.size() && real.compare(0, base.size(), base) == 0 && real[base.size()] == '/'))) {
        why = "It is outside the folder of the CSV files (" + base + "): put the file there, or start the recorder with "
              "--csv_folder and the folder of the file";
        return "";
    }
    struct stat st;
    if (stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "It is not a regular file";
        return "";
    }
    return real;
}

// ---- requests ---------------------------------------------------------------------------------------------

void Replayer::loadRecord(const std::string &record, const std::string &caller, const std::string &token, double begin, double end)
{
    if (!m_store)
        return;   // (the service exists only with a store)
    // A text that is no uuid names no record: the nil uuid, which no record has, is loaded (empty).
    const Uuid id = Uuid::parse(record).value_or(Uuid{});
    // Unload and load form a single job, so no other request can run between them. The arguments
    // are copied into the job because it runs after this call has returned.
    m_load->post([=, this] {
        doUnload(caller, token);
        doLoadRecord(id, caller, token, begin, end);
    });
}

void Replayer::loadFile(const std::string &path, const std::string &caller, const std::string &token)
{
    m_load->post([=, this] {
        doUnload(caller, token);
        doLoadFile(path, caller, token);
    });
}

// Also called by shutdown() with no caller, in which case doUnload() sends no reply.
void Replayer::unload(const std::optional<std::string> &caller, const std::optional<std::string> &token)
{
    if (m_load)
        m_load->post([=, this] { doUnload(caller, token); });
}

void Replayer::play()
{
    std::lock_guard<std::mutex> guard(m_state);
    if (!m_replay)
        return;
    // While the load waits for the agents, the clock starts once the replay is ready.
    m_replay->lastTick = monotonicUs();
    m_replay->running = true;
}

void Replayer::pause(const std::string &caller, const std::string &token)
{
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (!m_replay) {
            omb_log(OMB_LOG_ERROR, "replay_pause", "Can't pause : no current replay");
            return;
        }
        m_replay->running = false;
    }
    reply(caller, "paused", nullptr, token);
}

void Replayer::movedTo(int64_t positionUs, const std::string &caller, const std::string &token)
{
    omb_service_arg_t *args = nullptr;
    omb_service_args_add_double(&args, static_cast<double>(positionUs) / 1e6);
    reply(caller, "moved_to", args, token);
}

// Stops the progress at once, answers "paused", then leaves the move itself to the load worker,
// which answers "moved_to". The replay stays paused after the move until play() is called.
void Replayer::moveTo(double seconds, const std::string &caller, const std::string &token)
{
    bool loaded = false;
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (m_replay) {
            m_replay->running = false;
            loaded = true;
        }
    }
    if (!loaded) {
        omb_log(OMB_LOG_ERROR, "move_to_callback", "Can't pause : no current replay");
        // The caller waits for the move to end: nothing loaded is at 0.
        movedTo(0, caller, token);
        return;
    }
    reply(caller, "paused", nullptr, token);
    m_load->post([=, this] { doMoveTo(seconds, caller, token); });
}

void Replayer::setSpeed(double speed)
{
    std::lock_guard<std::mutex> guard(m_state);
    if (!m_replay)
        return;
    // A negative speed would take the progress backwards, one not finite has no whole number of
    // microseconds: both are refused.
    if (!(speed >= 0) || !std::isfinite(speed)) {
        omb_log(OMB_LOG_WARN, "speed_callback", "Replay speed %f refused: it must be a number of 0 or more", speed);
        return;
    }
    m_replay->speed = speed;
}

// Checks the request and turns the JSON array into a list of names, then posts the change. Entries
// that are not strings are ignored and a repeated name is kept once; an empty list stands for all
// agents.
void Replayer::setFilter(const char *json, const std::string &caller, const std::string &token)
{
    const char *function = "replay_set_filtered_agents";
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (!m_replay) {
            omb_log(OMB_LOG_ERROR, function,
                    "No replay currently loaded. Changing the list of agents that shall be replayed have no effect.");
            return;
        }
        // Accepted only before the first microsecond has been played, because applying a filter
        // plays the agents' beginning again.
        if (m_replay->running || m_replay->progressUs >= 1) {
            omb_log(OMB_LOG_ERROR, function, "Cannot change the list of agents that shall be replayed while a replay is in progress");
            return;
        }
    }
    std::vector<std::string> names;
    if (!json || !*json) {
        omb_log(OMB_LOG_WARN, function, "Received list of agents that shall be replayed is empty. All agents will be replayed");
    } else {
        omb_json_node_t *root = omb_json_node_parse_from_str(json);
        if (!root) {
            omb_log(OMB_LOG_WARN, function, "Received list of agents that shall be replayed is not valid JSON. Previous list will be unchanged.");
            return;
        }
        if (root->type == OMB_JSON_ARRAY && root->u.array.len > 0) {
            omb_log(OMB_LOG_INFO, function, "List of agents that shall be replayed updated with %s", json);
            for (size_t i = 0; i < root->u.array.len; ++i) {
                const omb_json_node_t *n = root->u.array.values[i];
                if (n->type == OMB_JSON_STRING && n->u.string && std::find(names.begin(), names.end(), n->u.string) == names.end())
                    names.emplace_back(n->u.string);
            }
        } else if (root->type == OMB_JSON_ARRAY) {
            omb_log(OMB_LOG_WARN, function, "Received list of agents that shall be replayed is empty. All agents will be replayed");
        }
        omb_json_node_destroy(&root);
    }
    m_load->post([=, this] { doFilter(names, caller, token); });
}

void Replayer::saveRunningAgent(const std::string &uuid, const std::string &name)
{
    if (uuid.empty())
        return;
    std::lock_guard<std::mutex> guard(m_state);
    if (m_replay && m_replay->recreatedUuids.count(uuid))
        return;   // our own recreated agents
    m_running.emplace(uuid, name);
}

bool Replayer::isStandIn(const std::string &uuid, bool forget)
{
    std::lock_guard<std::mutex> guard(m_state);
    return forget ? m_standIns.erase(uuid) > 0 : m_standIns.count(uuid) > 0;
}

// Besides forgetting the agent, this lets a load that waits for it go on. The check goes through
// the worker because it may lead to playing and filling.
void Replayer::unsaveRunningAgent(const std::string &uuid)
{
    bool listed = false;
    {
        std::lock_guard<std::mutex> guard(m_state);
        listed = m_running.erase(uuid) > 0;
    }
    // m_state is released by now, and the job takes it again itself.
    if (listed && m_load)
        m_load->post([=, this] { doRunningExit(uuid); });
}

// Copies everything under one lock, so the fields describe the same moment. Without a replay, the
// default Context is returned.
Replayer::Context Replayer::context() const
{
    std::lock_guard<std::mutex> guard(m_state);
    Context c;
    if (!m_replay)
        return c;
    if (m_replay->record)
        c.loadedRecord = m_replay->record->text();
    else
        c.loadedFile = m_replay->path;
    c.startDate = m_replay->startDate;
    c.durationUs = m_replay->durationUs;
    c.progressUs = m_replay->progressUs;
    c.speed = m_replay->speed;
    c.running = m_replay->running;
    c.agents = jsonArray(m_replay->agents);
    c.filter = jsonArray(m_replay->filter);
    return c;
}

bool Replayer::isLoaded(const Uuid &record) const
{
    std::lock_guard<std::mutex> guard(m_state);
    return m_replay && m_replay->record && *m_replay->record == record;
}

// ---- load actor ----------------------------------------------------------------------------------------------

void Replayer::install(std::unique_ptr<Replay> replay)
{
    std::lock_guard<std::mutex> guard(m_state);
    m_replay = std::move(replay);
    m_loadMorePosted = false;
}

// Waiting for m_emit lets a tick() that is emitting finish first, since it uses the replay through
// a plain pointer. The replay is moved out under the locks but destroyed after them, so that a
// callback needing m_state, such as recreatedAgentEvent(), is not blocked by the destruction of an
// agent.
void Replayer::destroyReplay()
{
    std::unique_ptr<Replay> old;
    {
        std::lock_guard<std::recursive_mutex> emit(m_emit);
        std::lock_guard<std::mutex> guard(m_state);
        old = std::move(m_replay);
    }
    old.reset();   // the recreated agents leave the network
}

// Does nothing, and sends no reply, when no replay is loaded. Otherwise the progress stops first,
// then the caller is answered, then the agents leave the network.
void Replayer::doUnload(std::optional<std::string> caller, std::optional<std::string> token)
{
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (!m_replay)
            return;
        m_replay->running = false;
    }
    if (caller)
        reply(*caller, "unloaded", nullptr, token);
    destroyReplay();
}

// Adds the event and updates what is derived from the order of events: the agents, by first
// appearance, and the snapshots. Markers are paired by alternation: one opens a snapshot if there
// is none or the last is closed, the next one closes it. The index is taken before the push, so
// events.size() is the marker's own.
void Replayer::appendEvent(Replay &r, Event event)
{
    if (event.kind != kSnapshot) {
        if (std::find(r.agents.begin(), r.agents.end(), event.agent) == r.agents.end())
            r.agents.push_back(event.agent);
    } else if (r.snapshots.empty() || r.snapshots.back().last) {
        r.snapshots.push_back({r.events.size(), std::nullopt});
        if (!r.firstSnapshot)
            r.firstSnapshot = r.snapshots.size() - 1;
    } else {
        r.snapshots.back().last = r.events.size();
    }
    r.events.push_back(std::move(event));
}

// Loads the part of a record between begin and end, in seconds; an end of 0 or less means the
// record's end. This reads the events without their values, which valueOf() fetches one by one
// when needed. The replay is installed before the agents are made, because their events are
// matched against m_replay.
void Replayer::doLoadRecord(Uuid record, std::string caller, std::string token, double begin, double end)
{
    auto r = std::make_unique<Replay>();
    r->record = record;
    r->caller = caller;
    r->token = token;
    omb_output_set_double("replay_progress", 0);
    omb_log(OMB_LOG_INFO, kLoadFunction, "Loading record %s for replay", record.text().c_str());
    begin = std::max(begin, 0.0);
    int64_t endUs = end > 0 ? static_cast<int64_t>(end * 1e6) : INT64_MAX;
    auto &session = m_store->session();
    const std::string &ks = m_store->keyspace();
    int64_t startSeconds = 0;
    // Stays at -1 when the record is not found or the query fails, so the bucket loop does not run
    // and the load ends as an empty record.
    int32_t maxBucket = -1;
    try {
        const Result row = session.execute(Statement(StatementId::RecSelectRecordTimes, {record}, ks));
        if (row.rows.empty()) {
            omb_log(OMB_LOG_WARN, kLoadFunction, "No record found for loading");
        } else {
            // Days and time of day become seconds since 1970: day 1 at 01:00:00 gives 86400 + 3600
            // = 90000.
            startSeconds = static_cast<int64_t>(valueOr<Date>(row.at(0, "start_date")).days) * 86400
                           + valueOr<TimeOfDay>(row.at(0, "start_time")).nanoseconds / 1000000000;
            const int64_t durationUs = valueOr<int64_t>(row.at(0, "duration_us"));
            maxBucket = valueOr<int32_t>(row.at(0, "max_bucket"));
            // An end past the record's duration is cut to it, so the replay does not run on after
            // the record.
            endUs = end > 0 ? std::min(durationUs, endUs) : durationUs;
        }
    } catch (const StorageError &e) {
        omb_log(OMB_LOG_WARN, kLoadFunction, "Error while looking for record");
    }
    double lastReported = 0;
    std::optional<int64_t> reference, latest;
    int64_t previousAt = 0;
    bool stop = false;
    for (int32_t b = 0; b <= maxBucket && !stop; ++b) {
        omb_log(OMB_LOG_TRACE, kLoadFunction, "Querying bucket id %d over %d max", b, maxBucket);
        Result rows;
        try {
            rows = session.execute(Statement(StatementId::RecSelectEventHeaders, {record, b}, ks));
        } catch (const StorageError &) {
            // A bucket that cannot be read is skipped and the others are still loaded.
            continue;
        }
        const int cId = rows.column("id"), cTime = rows.column("time_us"), cAgent = rows.column("agent"),
                  cSource = rows.column("source"), cType = rows.column("type"), cTs = rows.column("omb_timestamp");
        for (const auto &row : rows.rows) {
            const int64_t timeUs = valueOr<int64_t>(row[cTime]);
            // Ends both loops at the first event past the end, which relies on rows and buckets
            // coming in time order.
            if (timeUs > endUs) {
                stop = true;
                break;
            }
            const int kind = valueOr<int8_t>(row[cType]);
            std::optional<int64_t> ts;
            if (std::holds_alternative<int64_t>(row[cTs]))
                ts = std::get<int64_t>(row[cTs]);
            // Taken before the kind is tested, so the first timestamp met is the origin even if
            // its event is not loaded.
            if (ts && !reference)
                reference = ts;
            // The default covers timestamped events that have no usable timestamp: they play
            // together with the event before them.
            int64_t at = previousAt;
            if (isLoadedKind(kind)) {
                if (!m_timestamped) {
                    at = timeUs;
                } else if (ts && (!latest || *ts >= *latest)) {
                    at = *ts - *reference;
                    latest = ts;
                } else if (ts) {
                    omb_log(OMB_LOG_WARN, kLoadFunction, "In timestamped replay mode -- Loaded omb_timestamp is before the first encountered timestamp.");
                    omb_log(OMB_LOG_WARN, kLoadFunction, "  - This event (%s, %s, %s) omb_timestamp: %lld",
                            valueOr<Uuid>(row[cId]).text().c_str(), valueOr<std::string>(row[cAgent]).c_str(),
                            valueOr<std::string>(row[cSource]).c_str(), static_cast<long long>(*ts));
                    omb_log(OMB_LOG_WARN, kLoadFunction, "  - Previous omb_timestamp: %lld", static_cast<long long>(*latest));
                    omb_log(OMB_LOG_WARN, kLoadFunction, "This event will be scheduled with the previous one.");
                }
                Event e;
                e.at = at;
                e.id = valueOr<Uuid>(row[cId]);
                e.bucket = b;
                e.agent = valueOr<std::string>(row[cAgent]);
                e.source = valueOr<std::string>(row[cSource]);
                e.kind = static_cast<int8_t>(kind);
                e.timestamp = ts;
                appendEvent(*r, std::move(e));
                previousAt = at;
            }
            // Reading takes the reported fraction up to 0.8: with an end of 10 s and the last
            // event at 5 s, p is 0.4. A report goes out after a gain of more than 0.02, to spare
            // the caller one call per event.
            const double p = endUs > 0 && endUs != INT64_MAX ? static_cast<double>(previousAt) * 0.8 / static_cast<double>(endUs) : 0;
            if (p > lastReported + 0.02) {
                lastReported = p;
                omb_service_arg_t *args = nullptr;
                omb_service_args_add_double(&args, p);
                reply(caller, "loading", args, token);
            }
        }
    }
    omb_log(OMB_LOG_DEBUG, kLoadFunction, "%zu elements to replay", r->events.size());
    const int64_t beginUs = static_cast<int64_t>(begin * 1e6);
    r->startDate = formatUtc(startSeconds + static_cast<int64_t>(begin));
    r->loadedId = record.text();
    // An empty record is still a successful load: it is installed with a duration of 0 and
    // answered with "loaded" and no agents. No agents are made, so there is nothing to wait for.
    if (r->events.empty()) {
        omb_log(OMB_LOG_WARN, kLoadFunction, "Record has been loaded but is empty");
        install(std::move(r));
        omb_service_arg_t *args = nullptr;
        omb_service_args_add_string(&args, record.text().c_str());
        omb_service_args_add_string(&args, formatUtc(startSeconds + static_cast<int64_t>(begin)).c_str());
        omb_service_args_add_double(&args, 0.0);
        omb_service_args_add_string(&args, "[]");
        reply(caller, "loaded", args, token);
        return;
    }
    // The start snapshot: the last one begun at or before begin.
    while (r->startSnapshot + 1 < r->snapshots.size() && r->events[r->snapshots[r->startSnapshot + 1].first].at <= beginUs)
        ++r->startSnapshot;
    if (r->snapshots.empty())
        omb_log(OMB_LOG_WARN, kLoadFunction, "No snapshot found at the beginning of the record");
    // The lower bound keeps the duration from being negative when begin lies after the end. A
    // begin of 5 s and an end of 12 s give 7 s.
    const int64_t endAt = std::max<int64_t>(endUs == INT64_MAX ? r->events.back().at : endUs, beginUs);
    r->durationUs = endAt - beginUs;
    r->waitingForAgents = true;
    // The reference stays valid after the move: install() hands over the pointer, not the object,
    // and destroying it takes a later job of this same worker.
    Replay &ref = *r;
    install(std::move(r));
    initiateAgents(ref);
    if (!ref.snapshots.empty() && ref.startSnapshot != 0)
        ref.laterSnapshot = true;
    // With a begin of 5 s, an event at 7.5 s moves to 2.5 s and one at 3 s moves to 0.
    if (beginUs > 0) {
        // The replay starts at begin: the events before it are played at once (time 0).
        for (Event &e : ref.events)
            e.at = e.at < beginUs ? 0 : e.at - beginUs;
    }
    // Needed even if no acknowledgement ever comes: without running agents the replay is ready
    // right away.
    checkAcknowledged();
}

// Loads a CSV file, keeping for each event the offset of its line so that valueOf() can read the
// value later. A failure is answered with "loading_failed" and its reason, and nothing is
// installed; the earlier replay was already unloaded by the same job.
void Replayer::doLoadFile(std::string path, std::string caller, std::string token)
{
    const char *function = kLoadFunction;
    auto r = std::make_unique<Replay>();
    r->caller = caller;
    r->token = token;
    r->path = path;
    omb_output_set_double("replay_progress", 0);
    std::string why;
    const std::string real = confinedPath(m_csvFolder, path, why);
    std::string reason;
    if (real.empty()) {
        reason = "Unable to load file " + path + ". " + why;
    } else {
        r->file = fopen(real.c_str(), "rb");
        if (!r->file)
            reason = "Unable to load file " + path + ". " + strerror(errno);
    }
    long size = 0;
    std::optional<std::string> header;
    if (reason.empty()) {
        // The size serves for the fraction read that is reported to the caller.
        fseek(r->file, 0, SEEK_END);
        size = ftell(r->file);
        rewind(r->file);
        header = csv::readLine(r->file);
        if (!header)
            reason = "Fail reading file " + path + ". " + (ferror(r->file) ? strerror(errno) : "It is empty");
    }
    const auto fail = [&](const std::string &why) {
        omb_service_arg_t *args = nullptr;
        omb_service_args_add_string(&args, path.c_str());
        omb_service_args_add_string(&args, why.c_str());
        reply(caller, "loading_failed", args, token);
    };
    if (!reason.empty()) {
        omb_log(OMB_LOG_ERROR, function, "Unable to load file %s", path.c_str());
        omb_log(OMB_LOG_ERROR, function, "%s", reason.c_str());
        fail(reason);
        return;
    }
    // The first line is the header, which tells whether the file has the timestamp column (six
    // ";"); a first line holding an event (the format's header is optional) is read as an event,
    // the timestamp column there when it has seven fields or more.
    long offset = ftell(r->file);
    const auto headerFields = csv::fields(*header);
    // A first line counts as an event when it has at least five fields and its first one reads as
    // a record uuid. The file is then rewound so that the loop below reads that line again.
    const bool headerIsEvent = headerFields.size() >= 5 && csv::recordUuid(headerFields[0]);
    r->timestampColumn = headerIsEvent ? headerFields.size() >= 7 : csv::headerHasTimestamp(*header);
    if (headerIsEvent) {
        rewind(r->file);
        offset = 0;
    }
    std::optional<int64_t> referenceMs, endUs;
    int64_t startMs = 0, lastAt = 0;
    // The negative start makes the first line report; later reports need a gain of more than 0.05.
    double lastReported = -1;
    std::string firstWrongLine;   // where the file first departs from the format, to tell the caller
    while (auto line = csv::readLine(r->file)) {
        // Position just after the line, which is where the next one starts. Each path through the
        // loop must copy it to offset, or the next event would later read its value from the wrong
        // line.
        const long next = ftell(r->file);
        const double fraction = size > 0 ? static_cast<double>(next) / static_cast<double>(size) : 1.0;
        if (lastReported < 0 || fraction > lastReported + 0.05) {
            lastReported = fraction;
            omb_service_arg_t *args = nullptr;
            omb_service_args_add_double(&args, fraction);
            reply(caller, "loading", args, token);
        }
        auto read = csv::fileEvent(*line, r->timestampColumn);
        if (!read) {
            const std::string wrong = "Wrong CSV format at position " + std::to_string(offset);
            omb_log(OMB_LOG_WARN, function, "%s", wrong.c_str());
            if (firstWrongLine.empty())
                firstWrongLine = wrong;
            offset = next;
            continue;
        }
        if (read->kind == kRecordEnd) {
            // An export's last line: the record's end, no event.
            endUs = read->timeUs;
            offset = next;
            continue;
        }
        Event e;
        e.offset = offset;
        e.id = read->id.value_or(Uuid{});
        const int64_t timeUs = read->timeUs;
        e.agent = std::move(read->agent);
        e.source = std::move(read->source);
        e.kind = static_cast<int8_t>(read->kind);
        e.timestamp = read->timestamp;
        if (!m_timestamped) {
            e.at = timeUs;
            // The start date comes from the first event whose uuid yields a time above 0; without
            // one it stays at 1970.
            const int64_t ms = read->id ? ombstorage::uuidMilliseconds(*read->id) : 0;
            if (!startMs && ms > 0)
                startMs = ms;
        } else if (e.timestamp) {
            // Times are cut to whole milliseconds: with a reference of 1000000, a timestamp of
            // 1234567 becomes 1234 ms and the event is set at 234000.
            const int64_t ms = *e.timestamp / 1000;
            if (!referenceMs) {
                referenceMs = ms;
                startMs = ms;
            }
            e.at = (ms - *referenceMs) * 1000;
            lastAt = e.at;
        } else {
            e.at = lastAt;
        }
        appendEvent(*r, std::move(e));
        offset = next;
    }
    omb_log(OMB_LOG_DEBUG, function, "%zu elements to replay", r->events.size());
    r->startDate = formatUtc(startMs / 1000);
    r->loadedId = path;
    if (r->events.empty()) {
        // Nothing to replay is a failed load: the caller is told why, and no replay stays loaded.
        omb_log(OMB_LOG_WARN, function, "Nothing has been loaded. Is the record empty ?");
        fail("Nothing has been loaded from file " + path + ". "
             + (firstWrongLine.empty() ? std::string("Is the record empty ?") : firstWrongLine));
        return;
    }
    // An export ends with the record's end, which may come after its last event.
    r->durationUs = std::max(r->events.back().at, !m_timestamped && endUs ? *endUs : 0);
    r->waitingForAgents = true;
    Replay &ref = *r;
    install(std::move(r));
    initiateAgents(ref);
    checkAcknowledged();
}

void Replayer::initiateAgents(Replay &r)
{
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (m_running.empty()) {
            omb_log(OMB_LOG_INFO, kLoadFunction, "No running agents on the network during initialization");
        } else {
            omb_log(OMB_LOG_INFO, kLoadFunction, "Running agents on the network during initialization :");
            for (const auto &[uuid, name] : m_running) {
                omb_log(OMB_LOG_INFO, kLoadFunction, "  - %s (%s)", uuid.c_str(), name.c_str());
                // The access alone creates the empty list that marks this agent as awaited.
                r.acknowledgements[uuid];
            }
        }
    }
    if (!r.firstSnapshot)
        omb_log(OMB_LOG_WARN, kLoadFunction, "No snapshot found at the beginning of the record to initiate agents context");
    else
        omb_log(OMB_LOG_INFO, kLoadFunction, "Replaying the first snapshot to initiate agents context");
    r.cursor = makeAgents(r);
    r.insideSnapshot = false;
}

size_t Replayer::makeAgents(Replay &r)
{
    size_t after = 0;
    std::set<std::string> inSnapshot;
    if (r.firstSnapshot) {
        const Snapshot &s = r.snapshots[*r.firstSnapshot];
        if (s.first != 0) {
            omb_log(OMB_LOG_WARN, kLoadFunction, "No snapshot found at the beginning of the record");
        } else {
            const size_t last = s.last.value_or(r.events.size() - 1);
            playInterval(r, s.first, last, false);
            // The interval stops before the closing marker, and the replay resumes after it.
            after = last + 1;
            for (size_t i = s.first; i < after && i < r.events.size(); ++i)
                if (r.events[i].kind == kDefinition || r.events[i].kind == kMapping)
                    inSnapshot.insert(r.events[i].agent);
        }
    }
    // An agent that joined after the record began is made now too, with its first definition and
    // mapping: the agents running at load time know it before its first value is played, where
    // made at its time it published its first values before anyone had subscribed to them.
    std::set<std::string> definitionMade, mappingMade;
    // Recursive, because doFilter() already holds it when it calls here.
    std::lock_guard<std::recursive_mutex> emitGuard(m_emit);
    for (size_t i = after; i < r.events.size(); ++i) {
        const Event &e = r.events[i];
        if (inSnapshot.count(e.agent) || (e.kind != kDefinition && e.kind != kMapping))
            continue;
        // The insertion fails for an agent already handled, so only the first of each kind is
        // emitted now. These events stay in the list and are played again at their own time.
        if ((e.kind == kDefinition ? definitionMade : mappingMade).insert(e.agent).second)
            emit(r, e, valueOf(r, e));
    }
    return after;
}

void Replayer::doAcknowledge(const std::string &running, const std::string &recreated)
{
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (!m_replay)
            return;
        auto it = m_replay->acknowledgements.find(running);
        if (it == m_replay->acknowledgements.end())
            return;
        // The same pair may be reported more than once; counting it twice would make the replay
        // ready too early, since checkAcknowledged() compares counts.
        if (std::find(it->second.begin(), it->second.end(), recreated) == it->second.end())
            it->second.push_back(recreated);
    }
    checkAcknowledged();
}

// An agent that left will acknowledge nothing more, so its entry goes and the others alone decide.
void Replayer::doRunningExit(const std::string &uuid)
{
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (!m_replay)
            return;
        m_replay->acknowledgements.erase(uuid);
    }
    checkAcknowledged();
}

void Replayer::checkAcknowledged(bool force)
{
    Replay *r = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (!m_replay || !m_replay->waitingForAgents)
            return;
        r = m_replay.get();
        if (!force) {
            for (const auto &[uuid, known] : r->acknowledgements)
                if (known.size() < r->recreated.size())
                    return;
            omb_log(OMB_LOG_INFO, kLoadFunction, "All agents that were online at init know our replayed agents, we can start to play");
        } else {
            omb_log(OMB_LOG_WARN, kLoadFunction, "Some agents that were online at init do not know our replayed agents yet: the replay is ready anyway");
        }
    }
    // Still waiting until the queue is filled: a replay played meanwhile starts from there.
    if (r->laterSnapshot) {
        omb_log(OMB_LOG_INFO, kLoadFunction, "Replay snapshot at first position");
        const size_t from = r->snapshots[r->startSnapshot].first;
        size_t to = from;
        // The events up to begin were all moved to 0, so this covers the start snapshot and what
        // followed it until begin.
        while (to < r->events.size() && r->events[to].at < 1)
            ++to;
        playInterval(*r, from, to, true);
        r->cursor = to;
    }
    fill(*r);
    {
        std::lock_guard<std::mutex> guard(m_state);
        r->waitingForAgents = false;
        // The clock starts here, so the time spent waiting is not added to the progress if play()
        // was called meanwhile.
        r->lastTick = monotonicUs();
    }
    omb_service_arg_t *args = nullptr;
    omb_service_args_add_string(&args, r->loadedId.c_str());
    omb_service_args_add_string(&args, r->startDate.c_str());
    // The integer division drops the microseconds: 1234567 is sent as 1.234.
    omb_service_args_add_double(&args, static_cast<double>(r->durationUs / 1000) / 1000.0);
    omb_service_args_add_string(&args, jsonArray(r->agents).c_str());
    reply(r->caller, "loaded", args, r->token);
}

// Fetches the value of one event, from the store by record, bucket and id, or from its line in the
// file. No value is returned when the kind has none, the row is missing or the query fails; emit()
// decides what that means for each kind. It may be slow, so fill() calls it without m_state.
std::optional<Blob> Replayer::valueOf(Replay &r, const Event &e)
{
    if (r.record) {
        if (!hasPayload(e.kind) || !m_store)
            return std::nullopt;
        try {
            const Result v = m_store->session().execute(
                Statement(StatementId::RecSelectEventValue, {*r.record, e.bucket, e.id}, m_store->keyspace()));
            if (v.rows.empty() || !std::holds_alternative<Blob>(v.rows[0][0]))
                return std::nullopt;
            return std::get<Blob>(v.rows[0][0]);
        } catch (const StorageError &) {
            return std::nullopt;
        }
    }
    return csv::fileValue(r.file, e.offset, e.kind, r.timestampColumn);
}

// Emits the events from "from" up to but not including "to" at once, whatever their times, and
// leaves the cursor at the end. m_emit is held throughout, so the play thread cannot mix its
// events in. Snapshot markers are passed over but still count in the reported progress.
void Replayer::playInterval(Replay &r, size_t from, size_t to, bool withProgress)
{
    if (from >= to || from + 1 >= r.events.size() + 1)
        return;
    to = std::min(to, r.events.size());
    double lastReported = 0.6;
    const size_t count = to - from;
    size_t done = 0;
    std::lock_guard<std::recursive_mutex> emitGuard(m_emit);
    for (size_t i = from; i < to; ++i) {
        const Event &e = r.events[i];
        if (e.kind != kSnapshot) {
            const auto value = valueOf(r, e);
            emit(r, e, value);
            if (r.record)
                omb_output_set_double("replay_progress", static_cast<double>(e.at / 1000) / 1000.0);
        }
        if (withProgress) {
            ++done;
            // Covers the last part of the reported fraction, from 0.6 to 1: halfway through the
            // interval gives 0.8.
            const double x = 0.6 + 0.4 * static_cast<double>(done) / static_cast<double>(count);
            if (x > lastReported + 0.02) {
                lastReported = x;
                omb_service_arg_t *args = nullptr;
                omb_service_args_add_double(&args, x);
                reply(r.caller, "loading", args, r.token);
            }
        }
    }
    r.cursor = to;
}

// Reads events ahead, with their values, until the queue is full or the events end. Events inside
// a snapshot are left out. m_state is released while a value is read, so the play thread can keep
// taking from the queue.
void Replayer::fill(Replay &r)
{
    while (r.cursor < r.events.size()) {
        {
            std::lock_guard<std::mutex> guard(m_state);
            if (r.fifo.size() >= kReplayQueueSize)
                break;
        }
        const Event &e = r.events[r.cursor++];
        if (e.kind == kSnapshot) {
            // Markers are known by their source (their value is empty), or by their value.
            std::string marker = e.source;
            if (marker != "SNAPSHOT_BEGIN" && marker != "SNAPSHOT_END") {
                const auto v = valueOf(r, e);
                marker = v ? std::string(v->begin(), v->end()) : std::string();
            }
            if (marker == "SNAPSHOT_BEGIN")
                r.insideSnapshot = true;
            else if (marker == "SNAPSHOT_END")
                r.insideSnapshot = false;
            else
                r.insideSnapshot = !r.insideSnapshot;
            continue;
        }
        if (r.insideSnapshot)
            continue;
        // For a file, valueOf() is called for every kind; for a record, kinds without a value skip
        // it.
        auto value = hasPayload(e.kind) || !r.record ? valueOf(r, e) : std::nullopt;
        std::lock_guard<std::mutex> guard(m_state);
        r.fifo.push_back({&e, std::move(value)});
    }
    std::lock_guard<std::mutex> guard(m_state);
    // Lets tick() ask for more again. Cleared under m_state, where tick() tests it.
    m_loadMorePosted = false;
    if (r.cursor >= r.events.size() && !r.endReached) {
        r.endReached = true;
        if (r.record)
            omb_log(OMB_LOG_INFO, kLoadFunction, "end of record reached");
    }
}

// The job tick() posts when the queue runs low. The request may be outdated by now, with the
// replay unloaded or another still waiting, so the state is checked again.
void Replayer::doFill()
{
    Replay *r = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_state);
        m_loadMorePosted = false;
        if (!m_replay || m_replay->waitingForAgents)
            return;
        r = m_replay.get();
    }
    fill(*r);
}

// Rebuilds the state at the target by playing from the last snapshot begun at or before it, then
// refills the queue from the first later event. With snapshots at 0 and 60 s and a target of 75 s,
// the events from 60 to 75 s are emitted at once. moveTo() has already stopped the progress.
void Replayer::doMoveTo(double seconds, std::string caller, std::string token)
{
    Replay *r = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (m_replay) {
            r = m_replay.get();
            // The queued events belong to the old position and would otherwise be played after the
            // move.
            r->fifo.clear();
        }
    }
    // Unloaded meanwhile, or a record without events (its duration is 0): the move ends at 0.
    if (!r || r->events.empty()) {
        movedTo(0, caller, token);
        return;
    }
    // A negative request goes to the start and one past the end is cut to the duration: with 10 s
    // of replay and a first event at 0, asking for 12 s gives 10000000.
    const int64_t target = std::min<int64_t>(static_cast<int64_t>(std::max(seconds, 0.0) * 1e6), r->durationUs) + r->events.front().at;
    std::optional<size_t> snapshot;
    for (size_t i = 0; i < r->snapshots.size(); ++i)
        if (r->events[r->snapshots[i].first].at <= target)
            snapshot = i;
    size_t cursor = 0;
    while (cursor < r->events.size() && r->events[cursor].at <= target)
        ++cursor;
    if (snapshot && cursor < r->events.size())
        playInterval(*r, r->snapshots[*snapshot].first, cursor, false);
    r->cursor = cursor;
    {
        std::lock_guard<std::mutex> guard(m_state);
        r->progressUs = target;
        // The end may have been reached before a move backwards; left set, tick() would no longer
        // ask for more events.
        r->endReached = false;
        r->insideSnapshot = false;
    }
    omb_output_set_double("replay_progress", static_cast<double>(target / 1000) / 1000.0);
    fill(*r);
    movedTo(target, caller, token);
}

void Replayer::doFilter(std::optional<std::vector<std::string>> filter, std::string caller, std::string token)
{
    Replay *r = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (!m_replay)
            return;
        r = m_replay.get();
        std::vector<std::string> sortedNew = *filter, sortedOld = r->filter;
        std::sort(sortedNew.begin(), sortedNew.end());
        std::sort(sortedOld.begin(), sortedOld.end());
        if (sortedNew == sortedOld) {
            omb_log(OMB_LOG_INFO, "replay_set_filtered_agents",
                    "Given list of agents that shall be replayed is the same as the previous one. Nothing to do.");
            r = nullptr;
        }
    }
    if (r) {
        // Held over the whole change, so the play thread emits nothing between the emptied queue
        // and the remade agents.
        std::lock_guard<std::recursive_mutex> emitGuard(m_emit);
        {
            std::lock_guard<std::mutex> guard(m_state);
            r->filter = *filter;
            r->fifo.clear();
        }
        // Deactivated agents are kept in the map. emit() activates one again when it gets its
        // definition, which the filter prevents for the agents left out.
        for (auto &[name, agent] : r->recreated)
            if (ombagent_is_activated(agent))
                ombagent_deactivate(agent);
        r->cursor = makeAgents(*r);
        r->insideSnapshot = false;
        r->endReached = false;
        fill(*r);
    }
    reply(caller, "filter_applied", nullptr, token);
}

// ---- agents and events --------------------------------------------------------------------------------------

void Replayer::recreatedAgentEvent(ombagent_t *agent, omb_agent_event_t event, const char *uuid, const char *, const void *,
                                   void *self)
{
    if (event != OMB_AGENT_KNOWS_US || !uuid)
        return;
    auto *replayer = static_cast<Replayer *>(self);
    char *own = ombagent_uuid(agent);
    const std::string recreated = own ? own : "";
    // The uuid string belongs to this code once returned, hence the copy and the free, here and in
    // recreatedAgent().
    free(own);
    const std::string running = uuid;
    {
        std::lock_guard<std::mutex> guard(replayer->m_state);
        if (!replayer->m_replay || !replayer->m_replay->acknowledgements.count(running))
            return;
    }
    omb_log(OMB_LOG_DEBUG, "agent_observe_agent_events_callback", "Remote agent %s knows replayed agent %s", running.c_str(),
            recreated.c_str());
    if (replayer->m_load)
        replayer->m_load->post([=] { replayer->doAcknowledge(running, recreated); });
}

ombagent_t *Replayer::recreatedAgent(Replay &r, const std::string &name)
{
    auto it = r.recreated.find(name);
    if (it != r.recreated.end())
        return it->second;
    ombagent_t *agent = ombagent_new(name.c_str(), false);
    if (!agent)
        return nullptr;
    // A stand-in for the recorded agent: its values and calls reach no agent of this process (the
    // recorder's own inputs among them), and it enters the network as a replayed agent.
    model_read_write_lock(__func__, __LINE__);
    agent->is_virtual = true;
    model_read_write_unlock(__func__, __LINE__);
    ombagent_set_family(agent, kMockFamily);
    // Observed before the activation, so that no acknowledgement is missed.
    ombagent_observe_agent_events(agent, recreatedAgentEvent, this);
    char *uuid = ombagent_uuid(agent);
    {
        // The uuid is registered before the agent is activated: saveRunningAgent() then recognises
        // it as one of the replay's own when it shows up on the network.
        std::lock_guard<std::mutex> guard(m_state);
        r.recreated.emplace(name, agent);
        if (uuid) {
            r.recreatedUuids.emplace(uuid, name);
            m_standIns.insert(uuid);
            m_running.erase(uuid);
        }
    }
    free(uuid);
    ombagent_activate(agent);
    return agent;
}

void Replayer::emit(Replay &r, const Event &e, const std::optional<Blob> &value)
{
    if (!r.filter.empty() && std::find(r.filter.begin(), r.filter.end(), e.agent) == r.filter.end())
        return;
    const std::string text = value ? std::string(value->begin(), value->end()) : std::string();
    switch (e.kind) {
    case 1: case 2: case 3: case 4: case 5: case 6: {
        auto it = r.recreated.find(e.agent);
        // A value recorded for an agent that was never defined or mapped has nowhere to go and is
        // dropped.
        if (it == r.recreated.end())
            return;
        ombagent_t *agent = it->second;
        if (e.timestamp)
            omb_rt_set_time(*e.timestamp);
        else
            ombagent_rt_set_timestamps(agent, false);
        const char *output = e.source.c_str();
        const Blob empty;
        const Blob &bytes = value ? *value : empty;
        switch (ombagent_output_type(agent, output)) {
        case OMB_INTEGER_T: {
            int32_t v = 0;
            if (bytes.size() < sizeof v)
                return;   // no value read: nothing is written
            // Copied because the bytes of a Blob need not be aligned for the type.
            memcpy(&v, bytes.data(), sizeof v);
            ombagent_output_set_int(agent, output, v);
            break;
        }
        case OMB_DOUBLE_T: {
            double v = 0;
            if (bytes.size() < sizeof v)
                return;
            memcpy(&v, bytes.data(), sizeof v);
            ombagent_output_set_double(agent, output, v);
            break;
        }
        case OMB_STRING_T: ombagent_output_set_string(agent, output, text.c_str()); break;
        case OMB_BOOL_T:
            if (bytes.empty())
                return;
            ombagent_output_set_bool(agent, output, bytes[0] != 0);
            break;
        case OMB_IMPULSION_T: ombagent_output_set_impulsion(agent, output); break;
        case OMB_DATA_T: ombagent_output_set_data(agent, output, const_cast<uint8_t *>(bytes.data()), bytes.size()); break;
        default: break;
        }
        break;
    }
    case kMapping:
        if (ombagent_t *agent = recreatedAgent(r, e.agent))
            ombagent_mapping_load_str(agent, text.c_str());
        break;
    case kDefinition:
        if (ombagent_t *agent = recreatedAgent(r, e.agent)) {
            // Brings back an agent that doFilter() deactivated; a new one was already activated
            // when made.
            if (!ombagent_is_activated(agent))
                ombagent_activate(agent);
            ombagent_definition_load_str(agent, text.c_str());
            ombagent_set_family(agent, kMockFamily);
        }
        break;
    // The text is passed through "%s" because a "%" in it would otherwise be read as a format. A
    // missing value is sent as an empty text, where the data case below sends nothing.
    case kChannelString: omb_channel_shout_str(e.source.c_str(), "%s", text.c_str()); break;
    case kChannelData:
        if (value)
            omb_channel_shout_data(e.source.c_str(), const_cast<uint8_t *>(value->data()), value->size());
        break;
    default: break;
    }
}

// ---- play thread ---------------------------------------------------------------------------------------------

void Replayer::playLoop()
{
    std::unique_lock<std::mutex> lock(m_state);
    while (!m_stopPlay) {
        m_playWake.wait_for(lock, std::chrono::milliseconds(50));
        if (m_stopPlay)
            break;
        // tick() takes m_emit and then m_state, so m_state must be free here: it is not recursive,
        // and holding it would reverse the order of the two locks.
        lock.unlock();
        tick();
        lock.lock();
    }
}

// One step of the play thread: under m_state it advances the progress and takes the due events
// from the queue, then it emits them with m_state released, since emit() may take that mutex.
// m_emit is held for the whole step, which keeps the replay from being destroyed and its events
// from mixing with a move or a filter change.
void Replayer::tick()
{
    std::lock_guard<std::recursive_mutex> emitGuard(m_emit);
    Replay *r = nullptr;
    std::vector<Ready> due;
    bool loadMore = false, ended = false, forceReady = false, playing = false;
    int64_t progress = 0;
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (!m_replay)
            return;
        r = m_replay.get();
        // m_loadMorePosted also serves here, so that the ticks after the deadline do not post the
        // same job again and again.
        if (r->waitingForAgents && std::chrono::steady_clock::now() - r->loadedAt > kAcknowledgeWait && !m_loadMorePosted) {
            forceReady = true;
            m_loadMorePosted = true;
        }
        playing = r->running && !r->waitingForAgents;
        if (playing) {
            const int64_t now = monotonicUs();
            // 50 ms at a speed of 2 add 100000 µs. The progress stops at the duration, which makes
            // the end test below exact.
            r->progressUs = std::min<int64_t>(r->durationUs,
                                              r->progressUs + static_cast<int64_t>(static_cast<double>(now - r->lastTick) * r->speed));
            r->lastTick = now;
            // Events are taken in queue order up to the first one that is not due, so several may
            // leave in one tick after a delay or at a high speed.
            while (!r->fifo.empty() && r->fifo.front().event->at <= r->progressUs) {
                due.push_back(std::move(r->fifo.front()));
                r->fifo.pop_front();
            }
            // Asks for more before the queue is empty, leaving the worker time to read values; the
            // flag keeps it to one request at a time.
            if (!r->endReached && r->fifo.size() <= kReplayQueueLow && !m_loadMorePosted) {
                loadMore = true;
                m_loadMorePosted = true;
            }
            progress = r->progressUs;
            // All three are needed: the queue may be empty while more events are being read, and a
            // record may last beyond its last event.
            if (r->fifo.empty() && r->endReached && r->progressUs >= r->durationUs) {
                r->running = false;
                ended = true;
            }
        }
    }
    if (forceReady)
        m_load->post([this] {
            {
                std::lock_guard<std::mutex> guard(m_state);
                m_loadMorePosted = false;
            }
            checkAcknowledged(true);
        });
    if (!playing && due.empty() && !ended)
        return;
    for (const Ready &ready : due)
        emit(*r, *ready.event, ready.value);
    if (loadMore)
        m_load->post([this] { doFill(); });
    omb_output_set_double("replay_progress", static_cast<double>(progress / 1000) / 1000.0);
    // Sent after the last events have been emitted, to the caller that loaded the replay, without
    // its token.
    if (ended)
        reply(r->caller, "replay_ended", nullptr, std::nullopt);
}

} // namespace ombrecorder
