// Figures of the agent library beside bare CZMQ sockets carrying the same frames, on the
// loopback device only. One program: the parent starts copies of itself in roles.
//
//   ombbench [throughput] [lossless] [latency] [fanout] [discovery] [idle] [--port P]
//            [--count N] [--runs N] [--sizes 8,1024,...] [--cpu]
// Without a section name every section runs. See README.md beside this file.
#include "ruvidevi.h"
#include "zre_node.h"

#include <czmq.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
// Marks a warm-up value. Sequence numbers run from 0 to count - 1, so the largest 64-bit number
// does not meet a counted value.
const uint64_t k_warmup = UINT64_MAX;
// The bare frames are those of a publication: a topic of the same length (an agent uuid, a dash,
// the output name), the value type as text, the value.
const char *const k_raw_topic = "0123456789ABCDEF0123456789ABCDEF-out";
const char *const k_raw_type = "6";

// On Linux the steady clock is shared by all processes of the machine, so a time printed by a
// source can be subtracted from one printed by a sink. It has no relation to the time of day.
int64_t now_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               clock_type::now().time_since_epoch())
        .count();
}

// In a child, standard output is a pipe and therefore block-buffered. Without the flush the line
// would stay in the buffer while the parent waits for it in expect.
void say(const std::string &line)
{
    printf("%s\n", line.c_str());
    fflush(stdout);
}

// Set by main before any Child exists; a Child executes this path to become a role.
std::string self_path;

// A child process in a role, talking by lines on its standard input and output.
class Child {
public:
    // Each pipe has one end per process: the child reads `in` and writes `out`, the parent the
    // reverse. The parent closes its copy of the child's writing end, so that reading gives the
    // end of output once the child is gone.
    explicit Child(const std::vector<std::string> &args)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            abort();
        pid_ = fork();
        if (pid_ == 0) {
            // Standard error is left as it is, so messages of a child go where those of the parent
            // go.
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::vector<char *> argv{const_cast<char *>(self_path.c_str())};
            for (auto &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(self_path.c_str(), argv.data());
            // Reached when execv failed. _exit leaves the stdio buffers copied from the parent
            // unflushed; the parent sees the end of output and expect returns an empty string.
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = fdopen(out[0], "r");
    }
    // Asks the child to end, gives it about 2 seconds (100 looks, 20 ms apart) and then kills it.
    // When the loop has already reaped the child, the next waitpid returns -1 instead of 0, so the
    // kill is skipped and no reused process id is signalled.
    ~Child()
    {
        send("exit");
        close(to_);
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fclose(from_);
    }
    // A failed write is ignored: the child may have ended already. This relies on main ignoring
    // SIGPIPE, which would otherwise end the parent here.
    void send(const std::string &line)
    {
        std::string l = line + "\n";
        if (write(to_, l.data(), l.size()) < 0)
            return;
    }
    // The next line that starts with the prefix (others are skipped); empty at end of output.
    std::string expect(const std::string &prefix)
    {
        char buffer[4096];
        // Blocks without a time limit, so a role that is waited for must print its line or end.
        // The limits in report_sink serve this.
        while (fgets(buffer, sizeof(buffer), from_)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        }
        return "";
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int to_ = -1;
    FILE *from_ = nullptr;
};

// The end of standard input also counts as readable, so true does not promise a line. A timeout of
// 20 becomes 0 s and 20000 us.
bool stdin_has_line(int timeout_ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(0, &set);
    timeval tv{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    return select(1, &set, nullptr, nullptr, &tv) > 0;
}

std::string read_stdin_line()
{
    std::string line;
    std::getline(std::cin, line);
    return line;
}

// until "exit" or the end of standard input
void wait_for_exit()
{
    while (std::cin && read_stdin_line() != "exit") {
    }
}

// Reads the messages of a socket on a thread and hands each to `handle`, which may take frames
// out of it; the message is destroyed afterwards. Stops when destroyed. Reads block (with a
// timeout to see the stop), as a bare reader does: no poll per message.
class MessageReader
{
public:
    // The thread starts while the object is being built and has the socket to itself until the
    // destructor returns. ZeroMQ sockets are not thread-safe, so the owner creates the socket
    // before and destroys it after the reader.
    MessageReader(zsock_t *socket, std::function<void(zmsg_t *)> handle)
        : thread_([this, socket, handle = std::move(handle)] {
              // The receive gives up after 50 ms and returns null, which is when the loop looks at
              // stop_ on a silent socket. Without the timeout the join in the destructor could
              // wait forever.
              zsock_set_rcvtimeo(socket, 50);
              while (!stop_) {
                  zmsg_t *msg = zmsg_recv(socket);
                  if (!msg)
                      continue;
                  handle(msg);
                  zmsg_destroy(&msg);
              }
          })
    {
    }
    ~MessageReader()
    {
        stop_ = true;
        // After the join `handle` is no longer called, so what it captured by reference may go.
        thread_.join();
    }
    MessageReader(const MessageReader &) = delete;
    MessageReader &operator=(const MessageReader &) = delete;

private:
    // Declared before thread_, because members are initialised in the order of their declaration
    // and the thread reads this as soon as it starts.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Standard output of a role is its line channel to the parent, so the library's console log is
// switched off before the library starts.
void quiet_library()
{
    omb_log_set_console(false);
    omb_log_set_console_level(OMB_LOG_ERROR);
}

// ---- sources: warm-up values until "go", then `count` values, then wait for "exit" ---------

struct Sender {
    // The one step in which the library and the bare source differ. run_source does the rest for
    // both, so both flows have the same payload and pacing.
    virtual ~Sender() = default;
    virtual void send(const std::string &payload) = 0;
};

// The first eight bytes of the payload carry the sequence number and the rest is filler. A size
// below 8 is raised to 8, so a size of 1 is measured with 8 bytes.
void run_source(Sender &sender, uint64_t count, size_t size)
{
    std::string payload(std::max<size_t>(size, sizeof(uint64_t)), 'x');
    payload.resize(size < sizeof(uint64_t) ? sizeof(uint64_t) : size);
    for (;;) {
        memcpy(payload.data(), &k_warmup, sizeof(uint64_t));
        sender.send(payload);
        // The wait for input also paces the warm-up, to about 50 values a second. Warm-up has to
        // repeat because a publisher drops what it sends before a subscriber is connected.
        if (stdin_has_line(20) && read_stdin_line() == "go")
            break;
    }
    // Taken before the first counted value; the parent measures the flow from here to the last
    // arrival at any sink.
    say("START " + std::to_string(now_us()));
    for (uint64_t i = 0; i < count; ++i) {
        memcpy(payload.data(), &i, sizeof(uint64_t));
        sender.send(payload);
    }
    // Sent does not mean delivered: values may still be queued. Staying until "exit" keeps the
    // sockets open while the sinks drain them, and the process there for the parent to read its
    // CPU time.
    say("SENT");
    wait_for_exit();
}

struct LibrarySender : Sender {
    ombagent_t *agent;
    explicit LibrarySender(ombagent_t *a) : agent(a) {}
    void send(const std::string &p) override
    {
        // The cast is for the parameter type of the call, which is not const.
        ombagent_output_set_data(agent, "out", const_cast<char *>(p.data()), p.size());
    }
};

struct RawSender : Sender {
    zsock_t *pub;
    explicit RawSender(zsock_t *s) : pub(s) {}
    void send(const std::string &p) override
    {
        // The frames of a publication: topic, value type, value.
        zmsg_t *msg = zmsg_new();
        // Three frames, which the bare receivers check before they take the last one as the value.
        zmsg_addstr(msg, k_raw_topic);
        zmsg_addstr(msg, k_raw_type);
        zmsg_addmem(msg, p.data(), p.size());
        // zmsg_send takes ownership of the message and destroys it once sent. A publishing socket
        // does not wait at its high-water mark: it drops the message for that subscriber.
        zmsg_send(&msg, pub);
    }
};

// ---- sinks: "READY" at the first warm-up value, then "RESULT <count> <last us> <disorder>" ----
// A sink counts on the thread that receives (the network thread, or the bare reader) without
// waking anyone: the reporting thread looks at the counters every few milliseconds, so that
// counting costs neither side a system call per value.

struct SinkState {
    // One thread writes these counters, through value, and report_sink reads them from another.
    // There is one instance per process, so a process is one sink.
    std::atomic<bool> ready{false};
    std::atomic<uint64_t> received{0}, last_seq{0}, disorder{0};
    std::atomic<int64_t> last_us{0};
    // Tells the first value apart: last_seq starts at 0, so without this flag the value 0 would
    // count as out of order.
    bool any = false; // receiving thread only
    void value(const void *data, size_t size)
    {
        if (size < sizeof(uint64_t))
            return;
        // Copied rather than read through a cast pointer, since the data may not be aligned for a
        // 64-bit integer.
        uint64_t seq;
        memcpy(&seq, data, sizeof(seq));
        if (seq == k_warmup) {
            ready.store(true, std::memory_order_release);
            return;
        }
        // A value that does not come after the previous one arrived out of order.
        if (any && seq <= last_seq.load(std::memory_order_relaxed))
            disorder.fetch_add(1, std::memory_order_relaxed);
        // Gaps are not disorder: for 0, 1, 3, 2 the 3 passes and the 2 adds one. The missing
        // values show up as the difference between the count and `received`.
        any = true;
        last_seq.store(seq, std::memory_order_relaxed);
        last_us.store(now_us(), std::memory_order_relaxed);
        // Written last and with release order: a thread that reads this count with acquire order
        // also sees the last_seq and last_us stored before it.
        received.fetch_add(1, std::memory_order_release);
    }
};
SinkState s_sink;

// Prints one READY and one RESULT line on each path, since the parent waits for both. The count
// decides when to stop; what was received is reported as it is, complete or not.
void report_sink(uint64_t count)
{
    using std::chrono::milliseconds;
    // A source that could not start sends nothing: the flow then counts as nothing received.
    for (int waited = 0; !s_sink.ready.load(std::memory_order_acquire); waited += 5) {
        if (waited >= 30000) {
            say("READY");
            say("RESULT 0 0 0");
            return;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    say("READY");
    uint64_t seen = 0;
    int64_t quiet_since = now_us();
    for (;;) {
        std::this_thread::sleep_for(milliseconds(2));
        const uint64_t received = s_sink.received.load(std::memory_order_acquire);
        // The last sequence number ends the wait at once, even if earlier values were lost: for
        // 20000 values that is 19999. When the last value itself is lost, the quiet time below
        // ends the wait.
        if (received > 0 && s_sink.last_seq.load(std::memory_order_relaxed) + 1 == count)
            break;
        if (received != seen) {
            seen = received;
            quiet_since = now_us();
        } else if (seen > 0 && now_us() - quiet_since > 1500000) {
            break; // nothing more for a while: the rest is lost
        } else if (seen == 0 && now_us() - quiet_since > 30000000) {
            // Before the first value the limit is 30 s instead of 1.5 s, because the source is
            // told to start after all sinks are ready and settle has returned, which may take ten
            // seconds.
            break;
        }
    }
    say("RESULT " + std::to_string(s_sink.received.load()) + " " +
        std::to_string(s_sink.last_us.load()) + " " + std::to_string(s_sink.disorder.load()));
}

// Runs in the library's thread for each value of the mapped input, so it does no more than count.
void on_sink_input(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *value,
                   size_t size, void *)
{
    s_sink.value(value, size);
}

// Called once the agent with its inputs, outputs, mappings and observers is set up. Transport and
// high-water marks are set before the start. On failure the process exits, and the parent, which
// skips the FAILED line, reads the end of output.
void start_library(unsigned port, bool ipc, int hwm = 1000)
{
    quiet_library();
    omb_set_ipc(ipc);
    omb_net_set_high_water_marks(hwm);
    if (omb_start_with_device("lo", port) != OMB_SUCCESS) {
        say("FAILED start");
        exit(1);
    }
}

// The agent name and the output name here must stay the ones that role_lib_sink maps its input to.
int role_lib_source(unsigned port, bool ipc, uint64_t count, size_t size, int hwm)
{
    ombagent_t *agent = ombagent_new("bsrc", true);
    ombagent_output_create(agent, "out", OMB_DATA_T, nullptr, 0);
    start_library(port, ipc, hwm);
    LibrarySender sender(agent);
    run_source(sender, count, size);
    omb_stop();
    return 0;
}

// Each sink has its own agent name, bsink0, bsink1 and so on. The observer is registered before
// the library starts, so that no value comes in before it is there.
int role_lib_sink(const std::string &name, unsigned port, bool ipc, uint64_t count, int hwm)
{
    ombagent_t *agent = ombagent_new(name.c_str(), true);
    ombagent_input_create(agent, "in", OMB_DATA_T, nullptr, 0);
    ombagent_observe_input(agent, "in", on_sink_input, nullptr);
    ombagent_mapping_add(agent, "in", "bsrc", "out");
    start_library(port, ipc, hwm);
    report_sink(count);
    wait_for_exit();
    omb_stop();
    return 0;
}

int role_raw_source(const std::string &endpoint, uint64_t count, size_t size, int hwm)
{
    zsock_t *pub = zsock_new(ZMQ_PUB);
    // ZeroMQ applies a high-water mark to connections made afterwards, so it has to be set before
    // the bind. The sink does the same before its connect.
    zsock_set_sndhwm(pub, hwm);
    if (zsock_bind(pub, "%s", endpoint.c_str()) < 0) {
        say("FAILED bind");
        return 1;
    }
    RawSender sender(pub);
    run_source(sender, count, size);
    zsock_destroy(&pub);
    return 0;
}

int role_raw_sink(const std::string &endpoint, uint64_t count, int hwm)
{
    zsock_t *sub = zsock_new(ZMQ_SUB);
    zsock_set_rcvhwm(sub, hwm);
    // Subscriptions match by prefix, so the topic sent by RawSender must begin with this one.
    zsock_set_subscribe(sub, k_raw_topic);
    // The sinks are started before the source, so usually nothing is bound here yet; ZeroMQ keeps
    // trying in the background until the source is there.
    zsock_connect(sub, "%s", endpoint.c_str());
    {
        // What a bare subscriber does: the message whole, its value frame read in place.
        MessageReader reader(sub, [](zmsg_t *msg) {
            zframe_t *value = zmsg_last(msg);
            if (zmsg_size(msg) == 3 && value)
                s_sink.value(zframe_data(value), zframe_size(value));
        });
        report_sink(count);
        wait_for_exit();
    }
    // The reader has gone with the block above and its thread is joined, so the socket is no
    // longer in use.
    zsock_destroy(&sub);
    return 0;
}

// ---- latency: a pinger and an echo ---------------------------------------------------------

struct Echo {
    // The latest answer seen by the pinger, handed from the receiving thread to run_pinger. `last`
    // is read and written under the mutex.
    std::mutex mutex;
    std::condition_variable changed;
    // Starts as a number that is neither the warm-up mark nor a round, so no wait is satisfied
    // before an answer has come.
    uint64_t last = k_warmup - 1;
    void got(const void *data, size_t size)
    {
        if (size < sizeof(uint64_t))
            return;
        std::lock_guard<std::mutex> guard(mutex);
        memcpy(&last, data, sizeof(last));
        changed.notify_all();
    }
};
Echo s_echo;
// Set before the library starts, since on_echo_input uses it as soon as a value arrives.
ombagent_t *s_echo_agent = nullptr;

// Sends the value back unchanged from within the callback, so warm-up values return too and the
// pinger learns that both directions work.
void on_echo_input(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *value,
                   size_t size, void *)
{
    ombagent_output_set_data(s_echo_agent, "out", value, size);
}

void on_pinger_input(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *value,
                     size_t size, void *)
{
    s_echo.got(value, size);
}

// Round trips through `send`: warm-up until the first answer, then `rounds` timed ones.
void run_pinger(const std::function<void(uint64_t)> &send, int rounds)
{
    // Repeated every 50 ms, because a value sent before both mappings or subscriptions are
    // connected is lost.
    for (;;) {
        send(k_warmup);
        std::unique_lock<std::mutex> lock(s_echo.mutex);
        // The answer may arrive before the lock is taken. The condition is tested before waiting,
        // so that answer is found and its missed notification does no harm.
        if (s_echo.changed.wait_for(lock, std::chrono::milliseconds(50),
                                    [] { return s_echo.last == k_warmup; }))
            break;
    }
    std::vector<int64_t> rtt;
    int lost = 0;
    // One round is under way at a time. An answer that comes after its 200 ms carries an older
    // number and does not satisfy the next round: a late 7 is ignored while 8 is awaited.
    for (int i = 0; i < rounds; ++i) {
        int64_t t0 = now_us();
        send((uint64_t)i);
        std::unique_lock<std::mutex> lock(s_echo.mutex);
        if (s_echo.changed.wait_for(lock, std::chrono::milliseconds(200),
                                    [i] { return s_echo.last == (uint64_t)i; }))
            rtt.push_back(now_us() - t0);
        else
            ++lost;
    }
    std::sort(rtt.begin(), rtt.end());
    int64_t median = rtt.empty() ? 0 : rtt[rtt.size() / 2];
    // With 2000 answers the median is element 1000 and the 99th percentile element 1980 of the
    // sorted times. Lost rounds are in neither; they are printed as the third number.
    int64_t p99 = rtt.empty() ? 0 : rtt[std::min(rtt.size() - 1, rtt.size() * 99 / 100)];
    say("LATENCY " + std::to_string(median) + " " + std::to_string(p99) + " " +
        std::to_string(lost));
}

// Both roles create the same agent shape and map their input to the other's output, which closes
// the loop bping, becho, bping. They differ in the observer and in who starts the rounds.
int role_lib_latency(bool pinger, unsigned port, int rounds)
{
    ombagent_t *agent = ombagent_new(pinger ? "bping" : "becho", true);
    ombagent_input_create(agent, "in", OMB_DATA_T, nullptr, 0);
    ombagent_output_create(agent, "out", OMB_DATA_T, nullptr, 0);
    ombagent_mapping_add(agent, "in", pinger ? "becho" : "bping", "out");
    s_echo_agent = agent;
    ombagent_observe_input(agent, "in", pinger ? on_pinger_input : on_echo_input, nullptr);
    start_library(port, false);
    if (pinger) {
        std::string payload(8, 'x');
        run_pinger(
            [&](uint64_t seq) {
                memcpy(payload.data(), &seq, sizeof(seq));
                ombagent_output_set_data(agent, "out", payload.data(), payload.size());
            },
            rounds);
    }
    wait_for_exit();
    omb_stop();
    return 0;
}

int role_raw_latency(bool pinger, unsigned base, int rounds)
{
    // The two roles swap ports: the pinger binds base and connects to base + 1, the echo binds
    // base + 1 and connects to base.
    std::string mine = "tcp://127.0.0.1:" + std::to_string(base + (pinger ? 0 : 1));
    std::string theirs = "tcp://127.0.0.1:" + std::to_string(base + (pinger ? 1 : 0));
    zsock_t *pub = zsock_new(ZMQ_PUB);
    zsock_bind(pub, "%s", mine.c_str());
    zsock_t *sub = zsock_new(ZMQ_SUB);
    zsock_set_subscribe(sub, "");
    zsock_connect(sub, "%s", theirs.c_str());
    // `send` runs on the main thread in the pinger and on the reader's thread in the echo. The
    // lock keeps uses of the publishing socket from overlapping.
    std::mutex pub_mutex;
    auto send = [&](const void *data, size_t size) {
        std::lock_guard<std::mutex> guard(pub_mutex);
        zmsg_t *msg = zmsg_new();
        zmsg_addstr(msg, k_raw_topic);
        zmsg_addstr(msg, k_raw_type);
        zmsg_addmem(msg, data, size);
        zmsg_send(&msg, pub);
    };
    {
        MessageReader reader(sub, [&](zmsg_t *msg) {
            zframe_t *value = zmsg_last(msg);
            if (zmsg_size(msg) == 3 && value) {
                if (pinger)
                    s_echo.got(zframe_data(value), zframe_size(value));
                else
                    send(zframe_data(value), zframe_size(value));
            }
        });
        if (pinger)
            run_pinger([&](uint64_t seq) { send(&seq, sizeof(seq)); }, rounds);
        wait_for_exit();
    }
    // The reader is joined at the end of the block above. That must come first, as its thread
    // reads `sub` and, in the echo, writes to `pub`.
    zsock_destroy(&sub);
    zsock_destroy(&pub);
    return 0;
}

// ---- discovery: each process tells when it knows the definitions of all the others ---------

std::mutex s_known_mutex;
// The uuids of the other measured agents, guarded by s_known_mutex. Being a set, it counts an
// agent once although it may be reported by more than one event.
std::set<std::string> s_known;
size_t s_expected = 0;
// Keeps the line to one per process: events go on after the set is complete.
bool s_told = false;

void on_agent_event(ombagent_t *, omb_agent_event_t event, const char *uuid, const char *name,
                    const void *, void *)
{
    if (event != OMB_AGENT_UPDATED_DEFINITION && event != OMB_AGENT_ENTERED)
        return;
    // Only the measured agents count: each process also announces its default agent.
    if (!name || strncmp(name, "bdisc", 5) != 0)
        return;
    std::lock_guard<std::mutex> guard(s_known_mutex);
    s_known.insert(uuid);
    if (s_known.size() >= s_expected && !s_told) {
        s_told = true;
        say("KNOWN " + std::to_string(now_us()));
    }
}

int role_lib_discovery(const std::string &name, unsigned port, size_t others)
{
    // Set before the observer is registered; with the initial 0 the first event would already
    // complete the set.
    s_expected = others;
    ombagent_t *agent = ombagent_new(name.c_str(), true);
    ombagent_output_create(agent, "out", OMB_INTEGER_T, nullptr, 0);
    ombagent_observe_agent_events(agent, on_agent_event, nullptr);
    // The same 200 ms as the bare node uses, so that both sides wait equally long for beacons.
    omb_net_set_discovery_interval(200);
    start_library(port, true);
    wait_for_exit();
    omb_stop();
    return 0;
}

int role_raw_discovery(const std::string &name, unsigned port, size_t others)
{
    ombzre::Node node(name);
    node.setLogger([](ombzre::LogLevel, const std::string &) {});
    node.setInterface("lo");
    node.setPort((int)port);
    node.setInterval(200);
    node.setHeader("X-BENCH", name);
    node.start();
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        // The 50 ms wait lets the loop see `stop` when no event comes. The thread receives from
        // the node's socket until it is joined.
        zpoller_t *poller = zpoller_new(node.socket(), nullptr);
        std::set<std::string> known;
        while (!stop) {
            if (!zpoller_wait(poller, 50))
                continue;
            auto ev = ombzre::Event::receive(node.socket());
            if (ev && ev->type == ombzre::EventType::Enter) {
                // With 30 processes each one waits for 29 distinct uuids.
                known.insert(ev->peerUuid);
                if (known.size() == others)
                    say("KNOWN " + std::to_string(now_us()));
            }
        }
        zpoller_destroy(&poller);
    });
    wait_for_exit();
    stop = true;
    // The reader uses the node's socket, so it has to be finished before the node is stopped.
    reader.join();
    node.stop();
    return 0;
}

// ---- idle ----------------------------------------------------------------------------------

int role_lib_idle(unsigned port)
{
    ombagent_t *agent = ombagent_new("bidle", true);
    int zero = 0;
    ombagent_input_create(agent, "in", OMB_INTEGER_T, &zero, sizeof(zero));
    ombagent_output_create(agent, "out", OMB_INTEGER_T, &zero, sizeof(zero));
    start_library(port, true);
    // Printed after the start, so the parent's measurement does not begin while the library is
    // still being set up.
    say("READY");
    wait_for_exit();
    omb_stop();
    return 0;
}

// The counterpart of the idle agent: two connected sockets in one process. The subscriber has no
// subscription and nothing is published, so what is measured is the cost of the sockets
// themselves.
int role_raw_idle(unsigned port)
{
    zsock_t *pub = zsock_new(ZMQ_PUB);
    zsock_bind(pub, "tcp://127.0.0.1:%u", port);
    zsock_t *sub = zsock_new(ZMQ_SUB);
    zsock_connect(sub, "tcp://127.0.0.1:%u", port);
    say("READY");
    wait_for_exit();
    zsock_destroy(&sub);
    zsock_destroy(&pub);
    return 0;
}

// ---- parent --------------------------------------------------------------------------------

struct Flow {
    // Values per second at one sink, averaged over the sinks, while the losses and disorder below
    // are sums over them.
    double per_second = 0;
    uint64_t lost = 0, disorder = 0;
    double reader_us = 0, writer_us = 0; // CPU time per value of a reader and of the writer
};

double cpu_seconds(pid_t pid);

// Waits until no process of a flow uses more than a tenth of a core (the source's warm-up values
// cost far less), at most ten seconds.
void settle(const std::vector<std::unique_ptr<Child>> &children, const Child &source)
{
    // The source comes first and the sinks follow in their order, so an index means the same
    // process in two samples.
    auto sample = [&] {
        std::vector<double> cpu{cpu_seconds(source.pid())};
        for (const auto &c : children)
            cpu.push_back(cpu_seconds(c->pid()));
        return cpu;
    };
    const int64_t deadline = now_us() + 10000000;
    std::vector<double> before = sample();
    while (now_us() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::vector<double> after = sample();
        double busiest = 0;
        // CPU seconds divided by the 0.2 s between samples give the share of a core: with clock
        // ticks of 10 ms, one tick is 0.05 and passes the test below.
        for (size_t i = 0; i < after.size(); ++i)
            busiest = std::max(busiest, (after[i] - before[i]) / 0.2);
        if (busiest < 0.1)
            return;
        before = after;
    }
}

// One source and `sinks` sinks; library or raw by the role names. `hwm` is the high-water mark
// of every publishing and subscribing socket (0: none, nothing may be dropped).
Flow measure_flow(bool library, bool ipc, unsigned port, uint64_t count, size_t size, int sinks,
                  int hwm)
{
    // Gives each measurement its own bare endpoint, so it does not meet a socket left by the
    // previous one. With port 23611 the first TCP port is 23712 and the highest 23860, below those
    // of the raw latency and idle sections.
    static unsigned serial = 0;
    ++serial;
    std::string endpoint = ipc ? "ipc:///tmp/ombbench-" + std::to_string(getpid()) + "-" +
                                     std::to_string(serial)
                               : "tcp://127.0.0.1:" + std::to_string(port + 100 + serial % 150);
    std::string p = std::to_string(port), n = std::to_string(count), s = std::to_string(size),
                h = std::to_string(hwm);
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < sinks; ++i)
        children.push_back(std::make_unique<Child>(
            library ? std::vector<std::string>{"lib-sink", "bsink" + std::to_string(i), p,
                                               ipc ? "1" : "0", n, h}
                    : std::vector<std::string>{"raw-sink", endpoint, n, h}));
    // Started after the sinks and, as a local object, still alive until this function returns, so
    // its CPU time can be read below. The order of the arguments is the one main reads back by
    // position.
    Child source(library ? std::vector<std::string>{"lib-source", p, ipc ? "1" : "0", n, s, h}
                         : std::vector<std::string>{"raw-source", endpoint, n, s, h});
    for (auto &c : children)
        c->expect("READY");
    // The flow starts once every process is at rest: the library's processes may still be
    // meeting each other (with many subscribers, each one learns every other's definition),
    // which is not the path measured here (see the discovery section).
    settle(children, source);
    // Read after the processes have settled, so that the cost of starting and connecting is not
    // charged to the values.
    double cpu_before = cpu_seconds(source.pid());
    std::vector<double> sink_cpu_before;
    for (auto &c : children)
        sink_cpu_before.push_back(cpu_seconds(c->pid()));
    source.send("go");
    // The leading zero keeps the conversion from throwing when the source ended without the line:
    // an empty answer becomes 0, and "12345" read as "012345" is still 12345.
    int64_t start = (int64_t)std::stoll("0" + source.expect("START "));
    Flow flow;
    uint64_t total = 0;
    int64_t last = start;
    double reader_cpu = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        // An empty answer leaves the three numbers at 0, so a sink that ended early counts with
        // all its values lost.
        std::istringstream in(children[i]->expect("RESULT "));
        uint64_t got = 0, disorder = 0;
        int64_t at = 0;
        in >> got >> at >> disorder;
        total += got;
        // The minimum keeps the unsigned subtraction from wrapping should more than `count`
        // arrive. With 19950 of 20000 received, 50 are lost.
        flow.lost += count - std::min(count, got);
        flow.disorder += disorder;
        last = std::max(last, at);
        reader_cpu += cpu_seconds(children[i]->pid()) - sink_cpu_before[i];
    }
    // At least one microsecond, so there is no division by zero when nothing arrived and `last` is
    // still the start.
    double seconds = std::max<int64_t>(1, last - start) / 1e6;
    // With 8 sinks, 160000 values in 0.5 s are 320000 a second in all and 40000 per sink.
    flow.per_second = total / seconds / sinks;
    // The readers waited 1.5 s after the last value when values were lost: idle, no CPU.
    flow.reader_us = total ? reader_cpu / total * 1e6 : 0;
    flow.writer_us = (cpu_seconds(source.pid()) - cpu_before) / count * 1e6;
    children.clear();
    if (ipc)
        unlink(endpoint.substr(6).c_str());
    return flow;
}

int s_runs = 1;
std::vector<size_t> s_sizes = {8, 1024, 65536};

// Takes a copy, so sorting does not disturb the caller's order. An empty list gives 0, an even
// number of values the upper of the two middle ones.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `s_runs` measurements of each side, alternating which goes first; the medians are compared.
struct Compared {
    // One entry per run on each side. In the texts built here the library comes first, the bare
    // sockets second.
    std::vector<Flow> lib, raw;
    double rate(bool library) const
    {
        std::vector<double> v;
        for (const Flow &f : library ? lib : raw)
            v.push_back(f.per_second);
        return median(v);
    }
    // Losses are summed over the runs, unlike the rates, so a loss in a single run is not hidden
    // by a median. `of` is the number for one run: "lost 12 / 0 of 20000 x 3" means 12 of 60000.
    std::string losses(uint64_t of) const
    {
        uint64_t lost[2] = {0, 0}, disorder[2] = {0, 0};
        for (int side = 0; side < 2; ++side)
            for (const Flow &f : side == 0 ? lib : raw) {
                lost[side] += f.lost;
                disorder[side] += f.disorder;
            }
        std::string text = "lost " + std::to_string(lost[0]) + " / " + std::to_string(lost[1]) +
                           " of " + std::to_string(of) +
                           (s_runs > 1 ? " x " + std::to_string(s_runs) : std::string());
        if (disorder[0] || disorder[1])
            text += ", out of order " + std::to_string(disorder[0]) + " / " +
                    std::to_string(disorder[1]);
        return text;
    }
    std::string cpu() const
    {
        std::vector<double> r[2], w[2];
        for (int side = 0; side < 2; ++side)
            for (const Flow &f : side == 0 ? lib : raw) {
                r[side].push_back(f.reader_us);
                w[side].push_back(f.writer_us);
            }
        char text[128];
        snprintf(text, sizeof text, "; cpu us/value reader %.2f / %.2f, writer %.2f / %.2f",
                 median(r[0]), median(r[1]), median(w[0]), median(w[1]));
        return text;
    }
};

bool s_show_cpu = false;

Compared compare_flows(bool ipc, unsigned port, uint64_t count, size_t size, int sinks, int hwm)
{
    Compared c;
    for (int run = 0; run < s_runs; ++run)
        for (int k = 0; k < 2; ++k) {
            // Run 0 measures library then raw, run 1 raw then library, and so on, so that a drift
            // of the machine's load does not favour one side.
            const bool library = (k == 0) == (run % 2 == 0);
            (library ? c.lib : c.raw)
                .push_back(measure_flow(library, ipc, port, count, size, sinks, hwm));
        }
    return c;
}

void print_row(const std::string &what, double library, double raw, const std::string &unit,
               const std::string &extra = "")
{
    // The ratio is library over raw: above 1 is better for rates, but worse for times and memory.
    // It prints as 0.00 when the raw figure is 0.
    printf("%-34s %14.0f %14.0f %8.2f  %s %s\n", what.c_str(), library, raw,
           raw > 0 ? library / raw : 0.0, unit.c_str(), extra.c_str());
    fflush(stdout);
}

void header(const char *title)
{
    printf("\n== %s\n%-34s %14s %14s %8s\n", title, "", "library", "bare czmq", "ratio");
}

// User and system time of all threads of a process since its start, in seconds; callers subtract
// two readings. The process must not have been reaped, or there is no stat file to parse.
double cpu_seconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program name in parentheses and may itself hold spaces or
    // parentheses. Counting therefore starts after the last one, where the next field is number 3.
    size_t close_paren = text.rfind(')');
    std::istringstream in(text.substr(close_paren + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14)
            utime = std::stoul(field);
        if (i == 15)
            stime = std::stoul(field);
    }
    // Fields 14 and 15 are in clock ticks: 30 + 20 ticks at 100 per second are 0.5 s.
    return (double)(utime + stime) / sysconf(_SC_CLK_TCK);
}

// The number after "VmRSS:" is in KiB; the conversion skips the blanks before it and stops at the
// unit. Without such a line the result is 0.
long rss_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

double load_average()
{
    double load = 0;
    std::ifstream in("/proc/loadavg");
    in >> load;
    return load;
}

void flow_row(const std::string &what, const Compared &c, uint64_t of)
{
    print_row(what, c.rate(true), c.rate(false), "values/s",
              c.losses(of) + (s_show_cpu ? c.cpu() : std::string()));
}

int parent(std::set<std::string> sections, unsigned port, uint64_t count)
{
    // An empty set means every section. Since main puts each argument it does not know into the
    // set, a misspelt name alone runs no section.
    auto want = [&](const char *s) { return sections.empty() || sections.count(s); };
    printf("ombbench: loopback, beacon port %u, %llu values per flow, %d run%s per side "
           "(median), load average %.1f on %ld cores\n",
           port, (unsigned long long)count, s_runs, s_runs > 1 ? "s" : "", load_average(),
           sysconf(_SC_NPROCESSORS_ONLN));
    const struct {
        const char *section, *title;
        int hwm;
    } throughput[] = {
        {"throughput", "throughput: values/s from an output to a mapped input in another process "
                       "(high-water marks 1000)", 1000},
        {"lossless", "lossless throughput: the same with high-water marks 0 (nothing dropped, "
                     "every value counted in order)", 0},
    };
    for (const auto &t : throughput) {
        if (!want(t.section))
            continue;
        header(t.title);
        for (bool ipc : {false, true})
            for (size_t size : s_sizes) {
                // Large values are sent in a tenth of the number, at least one: 2000 instead of
                // 20000 for 64 KiB. The same n goes to the row, so its losses refer to what was
                // really sent.
                uint64_t n = size >= 65536 ? std::max<uint64_t>(1, count / 10) : count;
                flow_row(std::string(ipc ? "ipc " : "tcp ") + std::to_string(size) + " B",
                         compare_flows(ipc, port, n, size, 1, t.hwm), n);
            }
        if (t.hwm == 1000)
            // A burst that fits in the high-water mark must arrive whole.
            for (bool ipc : {false, true})
                flow_row(std::string(ipc ? "ipc" : "tcp") + " 1024 B, burst of 800 < HWM",
                         compare_flows(ipc, port, 800, 1024, 1, t.hwm), 800);
    }
    if (want("latency")) {
        header("latency: write to observer and back through two mappings (tcp, 8 B)");
        const int rounds = 2000;
        std::string p = std::to_string(port), r = std::to_string(rounds);
        std::vector<double> median_us[2], p99_us[2];
        for (int run = 0; run < s_runs; ++run)
            for (int k = 0; k < 2; ++k) {
                const bool library = (k == 0) == (run % 2 == 0);
                const std::string who = library ? "lib-" : "raw-";
                // The library roles meet through the beacon port; the bare ones take two TCP ports
                // from port + 300, clear of those used by the flows.
                const std::string where = library ? p : std::to_string(port + 300);
                // Declared before the pinger, so it is destroyed after it. Which one is ready
                // first does not matter, as the pinger repeats its warm-up until it is answered.
                Child echo({who + "echo", where, r});
                Child pinger({who + "ping", where, r});
                std::istringstream in(pinger.expect("LATENCY "));
                double m = 0, p99 = 0;
                in >> m >> p99;
                // Index 0 is the library and 1 the bare sockets, the order in which print_row
                // takes them.
                median_us[library ? 0 : 1].push_back(m);
                p99_us[library ? 0 : 1].push_back(p99);
            }
        print_row("round trip median", median(median_us[0]), median(median_us[1]), "us");
        print_row("round trip p99", median(p99_us[0]), median(p99_us[1]), "us");
    }
    if (want("fanout")) {
        for (int hwm : {1000, 0}) {
            header(hwm ? "fan-out: values/s per subscriber process (tcp, 8 B, high-water marks 1000)"
                       : "lossless fan-out: the same with high-water marks 0");
            for (int sinks : {1, 8, 32}) {
                // Losses are added up over the subscribers, so the row's total is n times their
                // number: 10000 values to 8 subscribers are 80000.
                uint64_t n = std::max<uint64_t>(1, count / 2);
                flow_row(std::to_string(sinks) + " subscribers",
                         compare_flows(false, port, n, 8, sinks, hwm), n * sinks);
            }
        }
    }
    if (want("discovery")) {
        printf("\n== discovery: time until N processes know each other (beacons every 200 ms)\n"
               "%-34s %14s %14s %8s\n", "", "library", "bare zre node", "ratio");
        for (int n : {10, 30}) {
            double times[2] = {0, 0};
            // Measured once per side, library first, whatever the number of runs. The two sides
            // use different beacon ports, port + 2 and port + 1, so their processes do not
            // discover each other.
            for (int library = 1; library >= 0; --library) {
                std::vector<std::unique_ptr<Child>> children;
                // Taken before the first process is started, so the figure includes starting all
                // of them.
                int64_t t0 = now_us();
                for (int i = 0; i < n; ++i)
                    children.push_back(std::make_unique<Child>(std::vector<std::string>{
                        library ? "lib-discovery" : "raw-discovery", "bdisc" + std::to_string(i),
                        std::to_string(port + 1 + library), std::to_string(n - 1)}));
                // The slowest process decides. Reading the lines one after the other is no
                // distortion, because each carries the time at which it was printed.
                int64_t last = t0;
                for (auto &c : children)
                    last = std::max<int64_t>(last, std::stoll("0" + c->expect("KNOWN ")));
                times[library ? 0 : 1] = (last - t0) / 1000.0;
                children.clear();
            }
            print_row(std::to_string(n) + " processes", times[0], times[1], "ms");
        }
    }
    if (want("idle")) {
        printf("\n== cost at rest over 5 s\n%-34s %14s %14s %8s\n", "", "library", "bare czmq",
               "ratio");
        double cpu[2];
        long rss[2];
        for (int library = 1; library >= 0; --library) {
            Child c({library ? "lib-idle" : "raw-idle", std::to_string(port + (library ? 3 : 400))});
            c.expect("READY");
            // Lets the work that follows a start die down before the first reading.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            double before = cpu_seconds(c.pid());
            std::this_thread::sleep_for(std::chrono::seconds(5));
            // CPU time over the 5 s as a percentage of one core: 0.05 s used is 1 %.
            cpu[library ? 0 : 1] = (cpu_seconds(c.pid()) - before) / 5 * 100;
            rss[library ? 0 : 1] = rss_kib(c.pid());
        }
        printf("%-34s %14.2f %14.2f %8s  %% of a core\n", "CPU", cpu[0], cpu[1], "");
        print_row("resident memory", rss[0], rss[1], "KiB");
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    char path[4096];
    // readlink does not terminate the string, hence the explicit length. The resolved path also
    // works when the program was found through PATH, which execv does not search.
    ssize_t len = readlink("/proc/self/exe", path, sizeof(path) - 1);
    self_path = len > 0 ? std::string(path, (size_t)len) : argv[0];
    std::vector<std::string> a(argv + 1, argv + argc);
    // A missing argument reads as "0", so a role called with too few arguments gets zeros instead
    // of an access past the end.
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : std::string("0"); };
    auto num = [&](size_t i) { return std::stoull(arg(i)); };
    // The first argument selects a role before any option is parsed. The positions used below must
    // match the argument lists with which the parent builds each Child.
    std::string role = a.empty() ? "" : a[0];
    if (role == "lib-source")
        return role_lib_source(num(1), num(2), num(3), num(4), (int)num(5));
    if (role == "lib-sink")
        return role_lib_sink(arg(1), num(2), num(3), num(4), (int)num(5));
    if (role == "raw-source")
        return role_raw_source(arg(1), num(2), num(3), (int)num(4));
    if (role == "raw-sink")
        return role_raw_sink(arg(1), num(2), (int)num(3));
    if (role == "lib-ping" || role == "lib-echo")
        return role_lib_latency(role == "lib-ping", num(1), (int)num(2));
    if (role == "raw-ping" || role == "raw-echo")
        return role_raw_latency(role == "raw-ping", num(1), (int)num(2));
    if (role == "lib-discovery")
        return role_lib_discovery(arg(1), num(2), num(3));
    if (role == "raw-discovery")
        return role_raw_discovery(arg(1), num(2), num(3));
    if (role == "lib-idle")
        return role_lib_idle(num(1));
    if (role == "raw-idle")
        return role_raw_idle(num(1));
    std::set<std::string> sections;
    // Below the system's range of ephemeral ports (32768 and up), so that no outgoing connection
    // of another process holds one of the TCP ports derived from it.
    unsigned port = 23611;
    uint64_t count = 20000;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--port" && i + 1 < a.size())
            port = (unsigned)std::stoul(a[++i]);
        else if (a[i] == "--count" && i + 1 < a.size())
            count = std::stoull(a[++i]);
        else if (a[i] == "--runs" && i + 1 < a.size())
            s_runs = std::max(1, std::stoi(a[++i]));
        else if (a[i] == "--cpu")
            s_show_cpu = true;
        else if (a[i] == "--sizes" && i + 1 < a.size()) {
            // The given list replaces the default sizes instead of adding to them; "8,1024" leaves
            // two rows per transport.
            s_sizes.clear();
            std::istringstream in(a[++i]);
            for (std::string size; std::getline(in, size, ',');)
                s_sizes.push_back(std::stoul(size));
        }
        else if (a[i] == "-h" || a[i] == "--help") {
            printf("usage: %s [throughput] [lossless] [latency] [fanout] [discovery] [idle] "
                   "[--port P] [--count N] [--runs N] [--sizes 8,1024,...] [--cpu]\n", argv[0]);
            return 0;
        } else
            sections.insert(a[i]);
    }
    // Writing to a child that has ended must fail with an error instead of ending the parent. An
    // ignored signal stays ignored across fork and execv, so this holds in the children as well.
    signal(SIGPIPE, SIG_IGN);
    return parent(sections, port, count);
}
