// The CQL session: one TCP connection to a Cassandra node speaking the native protocol, version 4.
// Requests go one at a time (a mutex serialises them). Statements with values are prepared once per
// keyspace in use and executed with their values bound by the types the server gives; reads are
// paged. A lost connection is dropped; the next request connects again (to the first contact point
// that answers) and repeats the USE of the keyspace.
#include "cql_protocol.h"
#include "storage.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

namespace ombstorage {
namespace {

using namespace cql;
using Clock = std::chrono::steady_clock;

// Whether an ERROR of the server says that it could not do the work now (a node down or busy, a
// time-out, an internal failure) rather than that it refuses the statement.
Cause causeOf(int32_t code)
{
    // Every code not listed counts as a refusal, unknown ones included. BadCredentials and
    // Unprepared land there too: connect() turns a refused login into an outage, and the code that
    // executes statements handles Unprepared by its code before the cause matters.
    switch (code) {
    case cql::ServerError:
    case Unavailable:
    case Overloaded:
    case IsBootstrapping:
    case TruncateError:
    case WriteTimeout:
    case ReadTimeout:
    case ReadFailure:
    case WriteFailure:
        return Cause::Outage;
    default:
        return Cause::Refused;
    }
}

// An ERROR the server answered; converted to a StorageError with the server's message.
class ServerError : public StorageError
{
public:
    // The base class is built first, so body_ is still whole when its message and code are read;
    // only then is it moved into the member. A server that sends no message gets the name of its
    // error code instead.
    explicit ServerError(ErrorBody body_)
        : StorageError(body_.message.empty() ? std::string(errorName(body_.code)) : body_.message, causeOf(body_.code)),
          body(std::move(body_))
    {
    }
    // Kept whole because callers branch on body.code and need body.unpreparedId to drop the right
    // cache entry.
    ErrorBody body;
};

// Failures of the connection itself: the connection is dropped.
class ConnectionError : public StorageError
{
public:
    explicit ConnectionError(const std::string &what) : StorageError(what, Cause::Outage) {}
};

// Folds ASCII letters only and ignores the locale; other bytes pass unchanged. Cassandra folds
// unquoted names the same way, so "MyKs" is stored and compared here as "myks".
std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int remainingMs(Clock::time_point deadline)
{
    // Clamped at 0 because poll takes a negative time-out as "wait for ever". With the deadline
    // passed, poll only looks once and returns.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// One response as it came: the body still starts with whatever the header's flags announce
// (tracing id, warnings, payload), so skipResponsePrefixes must run before the message itself is
// read.
struct Frame
{
    Header header;
    std::string body;
};

// Owns one non-blocking socket and frames what goes through it. It has no lock of its own and its
// stream counter and read buffer are plain members, so the session's mutex must be held around its
// use. After a ConnectionError or a CqlProtocolError the position in the byte stream is unknown,
// and the object is to be thrown away.
class Connection
{
public:
    Connection(const std::string &host, uint16_t port, int timeoutMs) : m_endpoint(host + ":" + std::to_string(port))
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo *found = nullptr;
        const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
        if (rc != 0)
            throw ConnectionError("cannot resolve " + host + ": " + gai_strerror(rc));
        std::string error = "no address";
        // Tries the addresses in the resolver's order until one connects. `error` is overwritten
        // on each failure, so the exception below reports the last one.
        for (addrinfo *a = found; a && m_fd < 0; a = a->ai_next) {
            // Non-blocking from the start, so that connect returns at once and poll can bound the
            // wait. The sends and receives further down count on it as well.
            int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
            if (fd < 0) {
                error = strerror(errno);
                continue;
            }
            if (connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
                error = strerror(errno);
                ::close(fd);
                continue;
            }
            pollfd p{fd, POLLOUT, 0};
            // The time-out applies to each address: a host with three silent addresses takes up to
            // three times timeoutMs.
            const int ready = poll(&p, 1, timeoutMs);
            int soError = 0;
            socklen_t len = sizeof(soError);
            // A socket becomes writable when the connection attempt ends, well or badly. Only
            // SO_ERROR tells which, so a positive poll result alone is not taken as success.
            if (ready <= 0) {
                error = ready == 0 ? "connection timed out" : strerror(errno);
            } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
                error = strerror(soError ? soError : errno);
            } else {
                m_fd = fd;
                break;
            }
            ::close(fd);
        }
        freeaddrinfo(found);
        if (m_fd < 0)
            throw ConnectionError("cannot connect to " + m_endpoint + ": " + error);
        int one = 1;
        // Requests are small and their answers are waited for, so the kernel must not hold a
        // packet back to fill it up.
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    }
    // Runs only for a fully built object, and the constructor throws when it has no descriptor, so
    // m_fd is valid here.
    ~Connection() { ::close(m_fd); }
    // A copy would close the same descriptor twice.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const std::string &endpoint() const { return m_endpoint; }

    // Whether the server has closed the connection (or sent something unasked) while it was idle.
    bool stale() const
    {
        // A zero time-out makes this a glance: nothing to read and no error means the connection
        // is taken as alive.
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0)
            return false;
        char c;
        // MSG_PEEK leaves the byte in the socket, so a frame that is waiting is still read from
        // its start later. A result of 0 is the server's orderly close; a waiting byte alone does
        // not make the connection stale.
        const ssize_t n = recv(m_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || (p.revents & (POLLERR | POLLHUP));
    }

    // Sends one request and waits for the response of its stream; events and stale responses are
    // skipped.
    Frame request(uint8_t opcode, std::string_view body, int timeoutMs)
    {
        // One deadline covers the sending, the wait and any skipped frames, so a stream of events
        // cannot prolong the request.
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        const int16_t stream = send(opcode, body, deadline);
        for (;;) {
            Frame f = receive(deadline);
            // Frames of other streams are dropped here for good. This must therefore not be called
            // while answers to sendMany are still outstanding.
            if (f.header.stream == stream)
                return f;
        }
    }

    // Sends one request on a stream of its own and gives the stream; its response comes later,
    // through receive.
    int16_t send(uint8_t opcode, std::string_view body, Clock::time_point deadline)
    {
        // The number is used up even when the sending fails.
        const int16_t stream = takeStream();
        sendAll(requestFrame(stream, opcode, body), deadline);
        return stream;
    }

    // Sends requests at once (one write), each on a stream of its own: request i on the stream
    // (first + i) modulo 32768. Gives the first stream. At most 32768 requests.
    template <typename Requests> int16_t sendMany(const Requests &requests, Clock::time_point deadline)
    {
        // Read before takeStream moves the counter. With 32766 as the first stream, three requests
        // go out on 32766, 32767 and 0, which is why callers have to compute modulo 32768.
        const int16_t first = m_nextStream;
        std::string frames;
        for (const auto &r : requests)
            frames += requestFrame(takeStream(), r.opcode, r.body);
        sendAll(frames, deadline);
        return first;
    }

    // The next frame the server sends, whatever its stream.
    Frame receive(Clock::time_point deadline) { return readFrame(deadline); }

private:
    int16_t takeStream()
    {
        // Stays within 0 to 32767 and wraps to 0, since negative stream numbers belong to the
        // server, which uses them for events.
        const int16_t stream = m_nextStream;
        m_nextStream = static_cast<int16_t>(m_nextStream == 32767 ? 0 : m_nextStream + 1);
        return stream;
    }

    void sendAll(std::string_view data, Clock::time_point deadline)
    {
        while (!data.empty()) {
            // The kernel may take only part of the data, so the loop goes on with the rest.
            // MSG_NOSIGNAL turns a write to a closed connection into an error code; without it
            // SIGPIPE would end the process.
            const ssize_t n = ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n > 0) {
                data.remove_prefix(static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                throw ConnectionError("connection to " + m_endpoint + " lost: " + strerror(errno));
            // Reached when the send buffer is full or a signal interrupted the call. A time-out
            // here may leave half a frame sent, which is one reason why the connection is dropped
            // after it.
            wait(POLLOUT, deadline);
        }
    }

    void wait(short events, Clock::time_point deadline)
    {
        pollfd p{m_fd, events, 0};
        // An interrupted poll returns normally and the caller's loop tries again. As the deadline
        // is a fixed point in time, such repeats do not lengthen the wait. Socket errors also wake
        // poll, and the next send or recv reports them.
        const int ready = poll(&p, 1, remainingMs(deadline));
        if (ready == 0)
            throw ConnectionError("no answer from " + m_endpoint + " in time");
        if (ready < 0 && errno != EINTR)
            throw ConnectionError("connection to " + m_endpoint + " lost: " + strerror(errno));
    }

    // Reads through a buffer: many small responses come in one read.
    void readExactly(char *out, size_t size, Clock::time_point deadline)
    {
        size_t got = 0;
        while (got < size) {
            // Buffered bytes are used up first, even those of a later frame that came with an
            // earlier read. With 100 bytes buffered and a 9-byte header wanted, 91 stay for the
            // next call.
            if (m_inPos < m_in.size()) {
                const size_t take = std::min(size - got, m_in.size() - m_inPos);
                std::memcpy(out + got, m_in.data() + m_inPos, take);
                m_inPos += take;
                got += take;
                continue;
            }
            // Refilled only once everything in it has been taken, so nothing unread is
            // overwritten. Asks for at least kReadChunk bytes, or for all that is missing when
            // that is more.
            m_in.resize(size - got >= kReadChunk ? size - got : kReadChunk);
            m_inPos = 0;
            const ssize_t n = recv(m_fd, m_in.data(), m_in.size(), 0);
            // Cut back to what really arrived. On an error it becomes empty, so the next pass does
            // not take stale bytes for data.
            m_in.resize(n > 0 ? static_cast<size_t>(n) : 0);
            if (n > 0)
                continue;
            if (n == 0)
                throw ConnectionError("connection closed by " + m_endpoint
                                      + (got ? " in the middle of a frame" : ""));
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                throw ConnectionError("connection to " + m_endpoint + " lost: " + strerror(errno));
            wait(POLLIN, deadline);
        }
    }

    Frame readFrame(Clock::time_point deadline)
    {
        uint8_t header[headerSize];
        readExactly(reinterpret_cast<char *>(header), headerSize, deadline);
        Frame f;
        f.header = parseHeader(header);
        // The body arrives in pieces: memory grows with what actually came, not with the length
        // the header announces.
        constexpr size_t chunk = 1 << 16;
        // A length of 150000 is read as pieces of 65536, 65536 and 18928 bytes. A length of 0
        // skips the loop and leaves the body empty.
        while (f.body.size() < f.header.length) {
            const size_t old = f.body.size();
            const size_t piece = std::min<size_t>(chunk, f.header.length - old);
            f.body.resize(old + piece);
            readExactly(f.body.data() + old, piece, deadline);
        }
        // Checked after the body is read, because the server's explanation is in the body. The
        // high bit marks a response, whatever its version.
        if (f.header.version != responseVersion) {
            // A server that does not speak version 4 answers an ERROR in a version of its own.
            if ((f.header.version & 0x80) && f.header.opcode == Error) {
                Reader r(f.body, "error");
                ErrorBody e = readError(r);
                // Thrown as a ConnectionError and not as a ServerError, so connect() notes it and
                // goes on to the next contact point.
                throw ConnectionError("the server at " + m_endpoint + " does not accept protocol version 4: " + e.message);
            }
            throw CqlProtocolError("malformed frame from the server at " + m_endpoint + ": version byte "
                                   + std::to_string(f.header.version) + " is not a version 4 response (132)");
        }
        // handshake() offers no compression in STARTUP, so a compressed body could not be read as
        // the plain notations.
        if (f.header.flags & Compression)
            throw CqlProtocolError("malformed frame from the server at " + m_endpoint
                                   + ": a compressed body although no compression was agreed");
        return f;
    }

    static constexpr size_t kReadChunk = 1 << 16;
    std::string m_endpoint;
    int m_fd = -1;
    int16_t m_nextStream = 0;
    // Survives from one frame to the next, as one read can bring the end of one frame and the
    // start of another.
    std::string m_in;   // read from the socket, not taken yet from m_inPos on
    size_t m_inPos = 0;
};

// What PREPARE gave for one text: the id to execute it by, and the bind markers whose types decide
// how each value is encoded.
struct PreparedStatement
{
    std::string id;
    std::vector<ColumnSpec> markers;
};

// The public methods take m_mutex and the private ones expect it to be held. The mutex is not
// recursive, so a private method must not call a public one. Requests pass through run(), except
// for the windows of executeEach and the handshake, which use the connection directly.
class CqlSession final : public Session
{
public:
    explicit CqlSession(CqlOptions options) : m_options(std::move(options))
    {
        if (m_options.contactPoints.empty())
            throw StorageError("no Cassandra contact point given");
        std::lock_guard<std::mutex> lock(m_mutex);
        // Connects at once, so a wrong address or login shows when the session is opened and not
        // at the first statement.
        connect();
    }

    Result execute(const Statement &statement) override
    {
        const std::string text = cqlText(statement);
        const StatementInfo &info = statementInfo(statement.id);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (statement.id == StatementId::TopicUse || statement.id == StatementId::RecUse) {
            run(Query, queryBody(text, info.consistency, {}, false, {}));
            // Set only after the server accepted the USE; a refused one leaves the former keyspace
            // in force. The name is also repeated after a reconnection and is part of the key of
            // prepared statements.
            m_keyspace = lower(statement.keyspace);
            return {};
        }
        Result result = read(text, info.consistency, statement.values);
        // Names the store gives otherwise (an aggregate such as COUNT(id)) take the catalogue's.
        if (result.columns.size() == info.columns.size())
            for (size_t i = 0; i < result.columns.size(); ++i)
                if (result.column(info.columns[i].name) < 0 && result.columns[i].find('(') != std::string::npos)
                    result.columns[i] = info.columns[i].name;
        return result;
    }

    void executeBatch(const std::vector<Statement> &statements) override
    {
        if (statements.empty())
            return;
        std::vector<std::string> texts;
        // The batch carries a single consistency, so one statement that asks for LocalQuorum
        // raises it for all of them.
        Consistency consistency = Consistency::Default;
        for (const Statement &s : statements) {
            if (s.id == StatementId::TopicUse || s.id == StatementId::RecUse)
                throw StorageError("a USE statement cannot be part of a batch");
            texts.push_back(cqlText(s));
            if (statementInfo(s.id).consistency == Consistency::LocalQuorum)
                consistency = Consistency::LocalQuorum;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // The body is built again on each attempt, because the ids in it may have changed.
        // prepare() can send requests of its own, which is fine here as the batch goes out only
        // when complete.
        for (int attempt = 0;; ++attempt) {
            Writer w;
            w.byte(1);   // unlogged
            w.shortInt(static_cast<uint16_t>(statements.size()));
            for (size_t i = 0; i < statements.size(); ++i) {
                // Statements without values travel as text, marked 0 and followed by a count of
                // zero values; the others go by prepared id, marked 1.
                if (statements[i].values.empty()) {
                    w.byte(0);
                    w.longString(texts[i]);
                    w.shortInt(0);
                } else {
                    const PreparedStatement &p = prepare(texts[i]);
                    w.byte(1);
                    w.shortBytes(p.id);
                    writeValues(w, p, statements[i].values, texts[i]);
                }
            }
            w.shortInt(consistencyCode(consistency));
            w.byte(0);
            try {
                run(Batch, w.data());
                return;
            } catch (const ServerError &e) {
                // Only a forgotten statement is tried again, and only once. Other errors go to the
                // caller, as do failures of the connection: part of the batch may already have
                // been applied.
                if (e.body.code != Unprepared || attempt > 0)
                    throw;
                forgetPrepared(e.body.unpreparedId);
            }
        }
    }

    // Each statement is one request; a window of up to `inFlight` requests is sent before their
    // responses are read, in whatever order the server answers them. The statements of a window
    // are prepared (or their failed preparation noted) before anything of it is sent, as a
    // preparation is a request of its own.
    std::vector<std::optional<StorageError>> executeEach(const std::vector<Statement> &statements, size_t inFlight) override
    {
        std::vector<std::optional<StorageError>> outcomes(statements.size());
        // A window of 0 would never advance `next` and the loop would not end. Ten statements with
        // inFlight 4 give windows of 4, 4 and 2.
        inFlight = std::max<size_t>(inFlight, 1);
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t next = 0;
        // From `from` on, every statement without an outcome shares the outage.
        auto outage = [&](size_t from, const StorageError &e) {
            for (size_t i = from; i < statements.size(); ++i)
                if (!outcomes[i])
                    outcomes[i] = StorageError(e.what(), Cause::Outage);
        };
        while (next < statements.size()) {
            const size_t end = std::min(statements.size(), next + inFlight);
            struct Request
            {
                size_t index;
                uint8_t opcode;
                std::string body;
            };
            std::vector<Request> requests;
            // Spares a round trip for each further statement with the same text. It lives for one
            // window, so the next window asks the server again.
            std::map<std::string, StorageError> refusedTexts;   // preparations the server refused
            for (size_t i = next; i < end; ++i) {
                const Statement &statement = statements[i];
                try {
                    if (statement.id == StatementId::TopicUse || statement.id == StatementId::RecUse)
                        throw StorageError("a USE statement is executed on its own");
                    const std::string text = cqlText(statement);
                    const Consistency consistency = statementInfo(statement.id).consistency;
                    if (statement.values.empty()) {
                        requests.push_back({i, Query, queryBody(text, consistency, {}, false, {})});
                        continue;
                    }
                    // The throw ends in the handler at the bottom of the loop body, so it becomes
                    // the outcome of this statement alone.
                    if (auto refused = refusedTexts.find(text); refused != refusedTexts.end())
                        throw refused->second;
                    const PreparedStatement *p = nullptr;
                    try {
                        p = &prepare(text);
                    } catch (const ServerError &e) {
                        if (!e.isOutage())
                            refusedTexts.emplace(text, StorageError(e.what()));
                        throw;
                    }
                    Writer w;
                    w.shortBytes(p->id);
                    Writer bound;
                    writeValues(bound, *p, statement.values, text);
                    // Page size and paging state stay unset: the rows of an answer are not
                    // gathered here, only its success or error counts.
                    writeParameters(w, consistency, bound.data(), false, {}, 0, true);
                    requests.push_back({i, Execute, w.data()});
                } catch (const StorageError &e) {
                    if (e.isOutage()) {
                        outage(i, e);
                        return outcomes;
                    }
                    outcomes[i] = StorageError(e.what());
                }
            }
            // Advanced before sending, so that a failure below can give the outage to all later
            // windows by starting at `next`.
            next = end;
            // Request i of the window goes on stream (first + i) modulo 32768.
            std::vector<char> answered(requests.size(), 0);
            size_t left = requests.size();
            std::vector<size_t> again;   // forgotten by the node: executed once more on their own
            try {
                Connection &c = connection();
                // One deadline for the whole window, not for each of its requests.
                const auto deadline = Clock::now() + std::chrono::milliseconds(m_options.requestTimeoutMs);
                // With nothing to send, for instance when each statement of the window was
                // refused, no bytes go out and the reading loop is skipped.
                const int16_t first = left ? c.sendMany(requests, deadline) : 0;
                while (left) {
                    Frame f = c.receive(deadline);
                    // Undoes the wrap of the stream numbers. With first = 32766, an answer on
                    // stream 0 gives (0 + 32768 - 32766) % 32768 = 2, the third request.
                    const size_t slot = (static_cast<size_t>(static_cast<uint16_t>(f.header.stream))
                                         + 32768 - static_cast<size_t>(first)) % 32768;
                    // The sign needs its own test: with first = 32767, an event on stream -1 would
                    // come out as slot 0. The range is tested before `answered` is indexed.
                    if (f.header.stream < 0 || slot >= requests.size() || answered[slot])
                        continue;   // an event, or the answer of an abandoned request
                    answered[slot] = 1;
                    --left;
                    const size_t index = requests[slot].index;
                    try {
                        // Called for its exceptions and for the logging of warnings; the decoded
                        // result is dropped.
                        resultOf(f);
                    } catch (const ServerError &e) {
                        if (e.body.code == Unprepared) {
                            forgetPrepared(e.body.unpreparedId);
                            // Not repeated on the spot: preparing uses request(), which would
                            // throw away the answers of this window still on their way.
                            again.push_back(index);
                        } else {
                            outcomes[index] = StorageError(e.what(), e.cause());
                        }
                    }
                }
            } catch (const StorageError &e) {
                // Lost, timed out or malformed: what was not answered shares the outage.
                if (m_connection)
                    log(LogLevel::Warning, std::string("dropping the connection to Cassandra: ") + e.what());
                m_connection.reset();
                // Answers that came before the failure keep their outcomes. Whether the others
                // were carried out is unknown, and they are reported as an outage.
                for (size_t slot = 0; slot < requests.size(); ++slot)
                    if (!answered[slot])
                        outcomes[requests[slot].index] = StorageError(e.what(), Cause::Outage);
                outage(next, e);
                return outcomes;
            }
            for (size_t index : again) {
                try {
                    // forgetPrepared has removed the entry, so read() prepares the text anew
                    // before executing it.
                    read(cqlText(statements[index]), statementInfo(statements[index].id).consistency, statements[index].values);
                } catch (const StorageError &e) {
                    outcomes[index] = StorageError(e.what(), e.cause());
                    if (e.isOutage()) {
                        outage(next, e);
                        return outcomes;
                    }
                }
            }
        }
        return outcomes;
    }

    void prepare(const Statement &statement) override
    {
        if (statement.id == StatementId::TopicUse || statement.id == StatementId::RecUse)
            return;
        const std::string text = cqlText(statement);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only fills the cache; a later execution with the same text and keyspace then needs no
        // PREPARE.
        prepare(text);
    }

    std::vector<std::string> keyspaces() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return firstColumn(read("SELECT keyspace_name FROM system_schema.keyspaces", Consistency::Default, {}));
    }

    std::vector<std::string> tables(const std::string &keyspace) override
    {
        // An invalid name cannot belong to a keyspace, so the answer is empty without asking the
        // server.
        if (!isValidIdentifier(keyspace))
            return {};
        std::lock_guard<std::mutex> lock(m_mutex);
        // The schema tables hold unquoted names in lower case, and a bound value is compared as it
        // is, so it must be folded first.
        return firstColumn(read("SELECT table_name FROM system_schema.tables WHERE keyspace_name = ?", Consistency::Default,
                                {lower(keyspace)}));
    }

private:
    void log(LogLevel level, const std::string &message) const
    {
        if (m_options.log)
            m_options.log(level, message);
    }

    static std::vector<std::string> firstColumn(const Result &result)
    {
        std::vector<std::string> out;
        for (const auto &row : result.rows)
            if (!row.empty())
                out.push_back(valueOr<std::string>(row[0]));
        return out;
    }

    // Connects to the first contact point that answers and logs in; then the keyspace in use, if any.
    void connect()
    {
        // The old socket is closed first, while m_keyspace and m_prepared outlive it. A node that
        // does not know a cached id answers Unprepared, which leads to a new preparation.
        m_connection.reset();
        std::string errors;
        for (const std::string &host : m_options.contactPoints) {
            try {
                // Held in a local until the handshake is over, so m_connection never points to a
                // connection that has not logged in.
                auto connection = std::make_unique<Connection>(host, m_options.port, m_options.connectTimeoutMs);
                handshake(*connection);
                m_connection = std::move(connection);
                break;
            } catch (const ServerError &e) {
                // The server answered: a refused login is final whatever the other contact points.
                m_failedAt = Clock::now();
                m_lastError = e.what();
                // Thrown as a plain StorageError with an Outage cause: as a ServerError, callers
                // would take it for the server's answer to their statement.
                throw StorageError(e.what(), Cause::Outage);
            } catch (const StorageError &e) {
                errors += (errors.empty() ? "" : "; ") + std::string(e.what());
            }
        }
        if (!m_connection) {
            m_failedAt = Clock::now();
            m_lastError = errors;
            throw StorageError(errors, Cause::Outage);
        }
        log(LogLevel::Info, "connected to Cassandra at " + m_connection->endpoint());
        // m_connection must be set by now, because run() asks connection() for it and would
        // otherwise connect again.
        if (!m_keyspace.empty())
            run(Query, queryBody("USE " + m_keyspace, Consistency::Default, {}, false, {}));
    }

    // Works on the connection passed in, not on m_connection, and gives each request the connect
    // time-out. The server answers STARTUP with READY, which ends it, or with AUTHENTICATE, which
    // starts the login rounds.
    void handshake(Connection &c)
    {
        Writer startup;
        startup.stringMap({{"CQL_VERSION", "3.0.0"}});
        Frame f = c.request(Startup, startup.data(), m_options.connectTimeoutMs);
        checkError(f);
        if (f.header.opcode == Ready)
            return;
        if (f.header.opcode != Authenticate)
            throw CqlProtocolError(std::string("the server answered STARTUP with ") + opcodeName(f.header.opcode));
        Reader r(f.body, "AUTHENTICATE");
        skipResponsePrefixes(r, f.header.flags);
        const std::string authenticator = r.string();
        if (m_options.user.empty())
            throw ServerError({BadCredentials, "the server at " + c.endpoint() + " asks for a login (" + authenticator
                                                   + "): give a user name and a password", {}});
        // NUL separates the fields of the token below, so one inside a name or password would
        // shift their borders.
        if (m_options.user.find('\0') != std::string::npos || m_options.password.find('\0') != std::string::npos)
            throw ServerError({BadCredentials, "a user name or password holding a NUL character cannot be sent", {}});
        // The SASL PLAIN form: an empty identity, NUL, the user, NUL, the password. User "ann"
        // with password "pw" gives 7 bytes. The NULs are added as characters, since a "\0" literal
        // would append nothing.
        std::string token;
        token += '\0';
        token += m_options.user;
        token += '\0';
        token += m_options.password;
        for (int round = 0; round < 8; ++round) {
            Writer w;
            // The token goes in the first round only; any later challenge gets an empty answer.
            // The limit on rounds stops a server that keeps on challenging.
            w.bytes(round == 0 ? token : std::string());
            f = c.request(AuthResponse, w.data(), m_options.connectTimeoutMs);
            if (f.header.opcode == Error) {
                Reader e(f.body, "error");
                skipResponsePrefixes(e, f.header.flags);
                ErrorBody body = readError(e);
                // The server's code is kept and only the text gains the user name; the password
                // does not appear in it.
                body.message = "login as " + m_options.user + " refused: " + body.message;
                throw ServerError(std::move(body));
            }
            if (f.header.opcode == AuthSuccess)
                return;
            if (f.header.opcode != AuthChallenge)
                throw CqlProtocolError(std::string("the server answered AUTH_RESPONSE with ") + opcodeName(f.header.opcode));
        }
        throw CqlProtocolError("the server's login did not end after 8 rounds");
    }

    // Throws the ERROR a frame holds.
    static void checkError(const Frame &f)
    {
        if (f.header.opcode != Error)
            return;
        Reader r(f.body, "error");
        skipResponsePrefixes(r, f.header.flags);
        throw ServerError(readError(r));
    }

    // The connection, made first when there is none (or the server closed it while idle).
    Connection &connection()
    {
        // Looked at before each use, so a connection closed while idle is replaced instead of
        // costing a request its failure.
        if (m_connection && m_connection->stale()) {
            log(LogLevel::Warning, "connection to Cassandra at " + m_connection->endpoint() + " closed by the server");
            m_connection.reset();
        }
        if (!m_connection) {
            const int sinceFailure = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_failedAt).count());
            // After a failed attempt, requests fail at once until reconnectDelayMs has passed,
            // without waiting for the network each time. With a delay of 1000, a request 300 ms
            // after the failure is turned away. The text is empty until a first failure, when
            // m_failedAt means nothing yet.
            if (!m_lastError.empty() && sinceFailure < m_options.reconnectDelayMs)
                throw StorageError("not connected to Cassandra (" + m_lastError + ")", Cause::Outage);
            connect();
        }
        return *m_connection;
    }

    // The RESULT a response holds; its ERROR thrown.
    ResultBody resultOf(const Frame &f)
    {
        checkError(f);
        if (f.header.opcode != ResultOp)
            throw CqlProtocolError(std::string("malformed reply from the server: ") + opcodeName(f.header.opcode)
                                   + " instead of a RESULT");
        Reader r(f.body, "result");
        // The call also moves r past the prefixes, so it has to come before readResult.
        for (const std::string &warning : skipResponsePrefixes(r, f.header.flags))
            log(LogLevel::Warning, "Cassandra: " + warning);
        return readResult(r);
    }

    // Sends one request on the connection (connecting first when there is none) and returns the
    // RESULT; a failure of the connection drops it.
    ResultBody run(uint8_t opcode, const std::string &body)
    {
        // Outside the try: when no connection can be made, there is none to drop.
        Connection &c = connection();
        try {
            return resultOf(c.request(opcode, body, m_options.requestTimeoutMs));
        } catch (const ServerError &) {
            // Must stand before the StorageError handler, its base class. The server answered with
            // a whole frame, so the connection remains usable and is kept.
            throw;
        } catch (const StorageError &e) {
            // Lost, timed out or malformed: the connection's state is unknown, start afresh.
            log(LogLevel::Warning, std::string("dropping the connection to Cassandra: ") + e.what());
            // `c` dangles from here on. The request is not repeated, since the server may have
            // carried it out before the connection failed.
            m_connection.reset();
            throw;
        }
    }

    static std::string queryBody(const std::string &text, Consistency consistency, const std::string &values,
                                 bool paged, const std::string &pagingState, int pageSize = 0)
    {
        Writer w;
        w.longString(text);
        // Passes false for hasValues, so `values` has to be empty: bytes written without the flag
        // would be read as the next parameter.
        writeParameters(w, consistency, values, paged, pagingState, pageSize, false);
        return w.data();
    }

    // The query parameters; `values` is the count and the values already written, or empty.
    static void writeParameters(Writer &w, Consistency consistency, const std::string &values, bool paged,
                                const std::string &pagingState, int pageSize, bool hasValues)
    {
        w.shortInt(consistencyCode(consistency));
        // The flags announce which optional parts follow, and the server reads those in the order
        // written below. A later page of a statement with values has 0x01 | 0x04 | 0x08 = 0x0D.
        uint8_t flags = 0;
        if (hasValues)
            flags |= Values;
        if (paged)
            flags |= PageSize;
        if (!pagingState.empty())
            flags |= WithPagingState;
        w.byte(flags);
        w.raw(values);
        if (paged)
            w.intValue(pageSize);
        if (!pagingState.empty())
            w.bytes(pagingState);
    }

    const PreparedStatement &prepare(const std::string &text)
    {
        // The keyspace is part of the key because an unqualified table name means another table
        // after a USE.
        const auto key = std::make_pair(m_keyspace, text);
        if (auto it = m_prepared.find(key); it != m_prepared.end())
            return it->second;
        Writer w;
        w.longString(text);
        ResultBody r = run(Prepare, w.data());
        // Nothing is cached unless the reply is a proper Prepared result; a refused text is sent
        // again the next time.
        if (r.kind != cql::Prepared)
            throw CqlProtocolError("malformed reply from the server: PREPARE answered with result kind " + std::to_string(r.kind));
        // The reference points into the map. Later insertions leave it valid, but forgetPrepared
        // may erase the entry, so callers use it at once and do not keep it.
        return m_prepared[key] = PreparedStatement{r.preparedId, r.bindMarkers};
    }

    void forgetPrepared(const std::string &id)
    {
        // The server names only the id, while the map is keyed by keyspace and text, hence the
        // scan. Each entry with that id goes.
        for (auto it = m_prepared.begin(); it != m_prepared.end();)
            it = it->second.id == id ? m_prepared.erase(it) : std::next(it);
    }

    static void writeValues(Writer &w, const PreparedStatement &p, const std::vector<Value> &values, const std::string &text)
    {
        // Checked before anything is written, so a mismatch costs no request and the loop below
        // can index both lists alike.
        if (values.size() != p.markers.size())
            throw StorageError(std::to_string(values.size()) + " values for the " + std::to_string(p.markers.size())
                               + " bind markers of \"" + text + "\"");
        w.shortInt(static_cast<uint16_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) {
            // A null is a length of -1 without bytes and needs no type, so it bypasses
            // encodeValue.
            if (std::holds_alternative<std::monostate>(values[i])) {
                w.nullValue();
                continue;
            }
            try {
                w.bytes(encodeValue(values[i], p.markers[i].type));
            } catch (const CqlProtocolError &) {
                // Passed on unchanged, so that its type and its Outage cause are not lost in the
                // rewrapping below.
                throw;
            } catch (const StorageError &e) {
                // Positions count from 1, so the first value is "value 1".
                throw StorageError("value " + std::to_string(i + 1) + " (" + p.markers[i].name + ") of \"" + text + "\": " + e.what());
            }
        }
    }

    // Runs a statement, prepared when it has values, and gathers every page of its rows.
    Result read(const std::string &text, Consistency consistency, const std::vector<Value> &values)
    {
        // The test is for upper case at the very start of the text. A page size of 0 or less turns
        // paging off and the server then gives the rows in one reply.
        const bool paged = text.compare(0, 6, "SELECT") == 0 && m_options.pageSize > 0;
        Result result;
        std::string pagingState;
        // The counter covers the whole read, not each page: a second Unprepared on a later page is
        // thrown.
        for (int unprepared = 0;;) {
            ResultBody r;
            try {
                if (values.empty()) {
                    r = run(Query, queryBody(text, consistency, {}, paged, pagingState, m_options.pageSize));
                } else {
                    // After the first page this is a lookup in the cache; asking again picks up a
                    // new id when the statement had to be forgotten in between.
                    const PreparedStatement &p = prepare(text);
                    Writer w;
                    w.shortBytes(p.id);
                    Writer bound;
                    writeValues(bound, p, values, text);
                    writeParameters(w, consistency, bound.data(), paged, pagingState, m_options.pageSize, true);
                    r = run(Execute, w.data());
                }
            } catch (const ServerError &e) {
                // The node forgot the statement (restarted, or another node): prepare it again, once.
                if (e.body.code != Unprepared || unprepared++ > 0)
                    throw;
                // pagingState and the rows so far are kept, so the repeat asks for the same page
                // and no row is lost or doubled.
                forgetPrepared(e.body.unpreparedId);
                continue;
            }
            // A statement that gives no rows, such as a write, ends here with an empty result.
            if (r.kind != Rows)
                return result;
            // The names are taken from the first page that has any; later pages only add rows.
            if (result.columns.empty())
                for (const ColumnSpec &c : r.metadata.columns)
                    result.columns.push_back(c.name);
            for (auto &row : r.rows)
                result.rows.push_back(std::move(row));
            // An empty state must end the loop too: writeParameters would leave it out, and the
            // server would start again from the first page.
            if (!r.metadata.hasPagingState || r.metadata.pagingState.empty())
                return result;
            pagingState = r.metadata.pagingState;
        }
    }

    CqlOptions m_options;
    std::mutex m_mutex;
    // Null whenever no usable connection exists; connection() fills it on demand.
    std::unique_ptr<Connection> m_connection;
    // In lower case, and empty until a first USE succeeds; connect() then sends no USE.
    std::string m_keyspace;
    // Keyed by keyspace and text. Entries leave only through forgetPrepared.
    std::map<std::pair<std::string, std::string>, PreparedStatement> m_prepared;
    Clock::time_point m_failedAt{};
    std::string m_lastError;
};

} // namespace

// Returns a session that is already connected and logged in, or throws a StorageError.
std::unique_ptr<Session> openCqlSession(CqlOptions options)
{
    return std::make_unique<CqlSession>(std::move(options));
}

} // namespace ombstorage
