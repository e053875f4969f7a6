// Replay: a record of the store, or a CSV file in the export format, played again on the network.
// Every recorded agent is made again inside the recorder (a library agent of its own, with the
// recorded name, definition and mapping), then the recorded values are written on its outputs at
// the recorded pace; channel messages are shouted again by the recorder itself.
//
// Threads: the load actor (a Worker) loads, makes the agents from the record's first snapshot,
// keeps the queue of the next events topped up, moves, filters and unloads; the play thread owns
// the clock and writes the events whose time has come, every 50 ms. The service callbacks (the
// library's network thread) only read the state or post work. `m_state` guards what the three
// share (running, speed, progress, the queue); `m_emit` guards the replay itself while events are
// written (its agents, its filter) and is never taken on the network thread.
#pragma once

#include "record_store.h"

#include <ruvidevi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ombrecorder {

class Worker;

inline constexpr const char *kMockFamily = "7E549E580E1D4D77802CD2831845C568";
inline constexpr size_t kReplayQueueSize = 1000;
inline constexpr size_t kReplayQueueLow = 599;

class Replayer
{
public:
    // store may be null (no database: files only). Paths of load_file must stay inside csvFolder.
    Replayer(RecordStore *store, bool timestamped, std::string csvFolder);
    ~Replayer();

    // Service requests; caller is the agent uuid replies go to.
    void loadRecord(const std::string &record, const std::string &caller, const std::string &token, double begin, double end);
    void loadFile(const std::string &path, const std::string &caller, const std::string &token);
    void unload(const std::optional<std::string> &caller, const std::optional<std::string> &token);
    void play();
    void pause(const std::string &caller, const std::string &token);
    void moveTo(double seconds, const std::string &caller, const std::string &token);
    void setSpeed(double speed);
    void setFilter(const char *json, const std::string &caller, const std::string &token);

    // Agents seen on the network (the recorder's agent events).
    void saveRunningAgent(const std::string &uuid, const std::string &name);
    void unsaveRunningAgent(const std::string &uuid);
    // Whether the uuid is one of the agents a replay made in this process to stand in for recorded
    // ones (forget: the agent has gone, the uuid is not asked about again).
    bool isStandIn(const std::string &uuid, bool forget);

    struct Context
    {
        std::string loadedRecord, loadedFile, startDate, agents = "[]", filter = "[]";
        int64_t durationUs = 0, progressUs = 0;
        double speed = 0;
        bool running = false;
    };
    // What the context reply says of the replay (all empty without one).
    Context context() const;
    bool isLoaded(const Uuid &record) const;

    // Unloads (unless keep) and ends both threads.
    void shutdown(bool unloadFirst = true);

    // Whether the caller runs on a thread of the replay (the load actor, the play thread, or the
    // thread that shuts the replay down while it destroys the recreated agents). The library tells
    // the process's other agents at once, on the calling thread, of the agents made, activated and
    // destroyed there: such events must not touch what the network thread owns.
    static bool onReplayThread();

    // Resolves a path received from the network inside the CSV folder; "" with the reason when it
    // leads elsewhere or is not a regular file.
    static std::string confinedPath(const std::string &folder, const std::string &path, std::string &why);

private:
    struct Event
    {
        int64_t at = 0;            // scheduling time, microseconds from the start of the replay
        Uuid id;
        int32_t bucket = 0;
        long offset = 0;           // of its line in a file
        std::string agent, source;
        int8_t kind = 0;
        std::optional<int64_t> timestamp;
    };
    struct Ready
    {
        const Event *event;
        std::optional<Blob> value;
    };
    struct Snapshot
    {
        size_t first;
        std::optional<size_t> last;
    };
    struct Replay;

    // load actor
    void doLoadRecord(Uuid record, std::string caller, std::string token, double begin, double end);
    void doLoadFile(std::string path, std::string caller, std::string token);
    void doUnload(std::optional<std::string> caller, std::optional<std::string> token);
    void doMoveTo(double seconds, std::string caller, std::string token);
    void doFilter(std::optional<std::vector<std::string>> filter, std::string caller, std::string token);
    void doAcknowledge(const std::string &running, const std::string &recreated);
    void doRunningExit(const std::string &uuid);
    void doFill();
    void install(std::unique_ptr<Replay> replay);
    void destroyReplay();
    void appendEvent(Replay &r, Event event);
    void initiateAgents(Replay &r);
    // Plays the record's first snapshot (when the record starts with it) and makes every agent
    // that joins later; the position after that snapshot.
    size_t makeAgents(Replay &r);
    void checkAcknowledged(bool force = false);
    std::optional<Blob> valueOf(Replay &r, const Event &e);
    void playInterval(Replay &r, size_t from, size_t to, bool withProgress);
    void fill(Replay &r);
    void emit(Replay &r, const Event &e, const std::optional<Blob> &value);
    ombagent_t *recreatedAgent(Replay &r, const std::string &name);
    static void recreatedAgentEvent(ombagent_t *agent, omb_agent_event_t event, const char *uuid, const char *name,
                                    const void *data, void *self);

    // play thread
    void playLoop();
    void tick();

    void reply(const std::string &caller, const char *service, omb_service_arg_t *args, const std::optional<std::string> &token);
    void movedTo(int64_t positionUs, const std::string &caller, const std::string &token);

    RecordStore *m_store;
    bool m_timestamped;
    std::string m_csvFolder;

    std::recursive_mutex m_emit;              // the replay while events are written (load and play threads)
    mutable std::mutex m_state;
    std::unique_ptr<Replay> m_replay;         // destroyed only by the load actor (or the shutdown)
    std::map<std::string, std::string> m_running;   // uuid -> name
    std::set<std::string> m_standIns;               // uuids of the replayed agents made, until they have gone
    bool m_loadMorePosted = false;
    bool m_stopPlay = false;
    std::condition_variable m_playWake;

    std::unique_ptr<Worker> m_load;
    bool m_down = false;
    std::thread m_play;
};

} // namespace ombrecorder
