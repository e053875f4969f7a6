// Engine thread of a node: discovery, mailboxes, liveness and elections.
#include "zre_engine.h"
#include "zre_beacon.h"
#include "zre_gossip.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <set>

namespace ombzre {

// ---------------------------------------------------------------- header packing

std::string encodeHeaders(const std::map<std::string, std::string>& headers)
{
    std::string out;
    auto put4 = [&out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    put4(static_cast<uint32_t>(headers.size()));
    for (const auto& [key, value] : headers) {
        out.push_back(static_cast<char>(std::min<size_t>(key.size(), 255)));
        out.append(key, 0, 255);
        put4(static_cast<uint32_t>(value.size()));
        out += value;
    }
    return out;
}

// Reads a 4-byte number in network order at `pos` and moves past it; false past the end.
static bool readUint32(const uint8_t* data, size_t size, size_t& pos, uint32_t& v)
{
    if (size - pos < 4)
        return false;
    v = static_cast<uint32_t>(data[pos]) << 24 | static_cast<uint32_t>(data[pos + 1]) << 16
        | static_cast<uint32_t>(data[pos + 2]) << 8 | data[pos + 3];
    pos += 4;
    return true;
}

bool decodeHeaders(const uint8_t* data, size_t size, std::map<std::string, std::string>& headers)
{
    size_t pos = 0;
    auto get4 = [&](uint32_t& v) { return readUint32(data, size, pos, v); };
    uint32_t count = 0;
    if (!get4(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (size - pos < 1)
            return false;
        size_t keySize = data[pos++];
        if (size - pos < keySize)
            return false;
        std::string key(reinterpret_cast<const char*>(data + pos), keySize);
        pos += keySize;
        uint32_t valueSize = 0;
        if (!get4(valueSize) || size - pos < valueSize)
            return false;
        headers[key] = std::string(reinterpret_cast<const char*>(data + pos), valueSize);
        pos += valueSize;
    }
    return true;
}

namespace {

// Debug lines are formatted only in verbose mode (members of Engine).
#define ZRE_DEBUG(...)                                                                             \
    do {                                                                                           \
        if (log_->verbose.load())                                                                  \
            debug(format(__VA_ARGS__));                                                            \
    } while (0)

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// JOIN, LEAVE, ELECT or LEADER for one group; ELECT and LEADER name a candidate
Message groupMessage(Command command, const std::string& group, const std::string& candidate = {})
{
    Message m;
    m.command = command;
    m.group = group;
    m.candidate = candidate;
    return m;
}
std::string format(const char* fmt, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

std::string frameText(zframe_t* frame)
{
    return frame ? std::string(reinterpret_cast<const char*>(zframe_data(frame)), zframe_size(frame))
                 : std::string();
}

std::string popText(zmsg_t* msg)
{
    zframe_t* frame = zmsg_pop(msg);
    std::string text = frameText(frame);
    zframe_destroy(&frame);
    return text;
}

int toInt(const std::string& text, int fallback)
{
    char* end = nullptr;
    long v = strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000000)
        return fallback;
    return static_cast<int>(v);
}

// Content frames given by place and size.
using Parts = std::vector<std::pair<const void*, size_t>>;

// Sends the frames of a message without blocking: the first frame decides (a full queue
// refuses it), the others follow. The content is left untouched.
bool sendParts(void* handle, const std::vector<std::string>& head, const Parts& content)
{
    size_t total = head.size() + content.size();
    size_t index = 0;
    auto sendOne = [&](const void* data, size_t size) {
        bool first = index == 0;
        ++index;
        int flags = (index < total ? ZMQ_SNDMORE : 0) | (first ? ZMQ_DONTWAIT : 0);
        return zmq_send(handle, data, size, flags) >= 0 || !first;
    };
    for (const auto& frame : head)
        if (!sendOne(frame.data(), frame.size()))
            return false;
    for (const auto& [data, size] : content)
        if (!sendOne(data, size))
            return false;
    return true;
}

Parts partsOf(zmsg_t* content)
{
    Parts parts;
    if (content)
        for (zframe_t* f = zmsg_first(content); f; f = zmsg_next(content))
            parts.emplace_back(zframe_data(f), zframe_size(f));
    return parts;
}

// A batch of whispers packed in one frame by Node::whisperAll: per message its frame count,
// then per frame its size (4 bytes each, network order) and its bytes. False when malformed.
bool unpackBatch(const uint8_t* data, size_t size, std::vector<Parts>& messages)
{
    size_t pos = 0;
    auto get4 = [&](uint32_t& v) { return readUint32(data, size, pos, v); };
    while (pos < size) {
        uint32_t frames = 0;
        if (!get4(frames) || frames > (size - pos) / 4)
            return false;
        Parts parts;
        for (uint32_t i = 0; i < frames; ++i) {
            uint32_t length = 0;
            if (!get4(length) || size - pos < length)
                return false;
            parts.emplace_back(data + pos, length);
            pos += length;
        }
        messages.push_back(std::move(parts));
    }
    return true;
}

// Peers that did not greet yet (known from a beacon or gossip only) are capped, so that a
// flood of forged beacons cannot make us open sockets without end.
constexpr size_t kMaxPendingPeers = 256;

void closeMailbox(void*& mailbox)
{
    if (mailbox)
        zmq_close(mailbox);
    mailbox = nullptr;
}

struct Peer {
    Uuid uuid{};
    std::string id;         // uuid text
    std::string endpoint;
    std::string name;
    std::map<std::string, std::string> headers;
    std::optional<CurveKey> key;
    void* mailbox = nullptr; // raw libzmq DEALER: running out of sockets must not abort
    uint16_t sentSequence = 0;
    uint16_t wantSequence = 0;
    uint8_t status = 0;
    bool ready = false;
    std::set<std::string> groups;
    int64_t lastHeard = 0;
    int64_t lastMessage = 0;
    int64_t lastBeacon = 0;
    int64_t nextPing = 0;
    bool evasiveReported = false;
    bool silentReported = false;
};

struct Election {
    bool contest = false;
    std::string wave;     // challenger of the current wave
    std::string father;   // peer that brought the wave; empty for its originator
    size_t count = 0;     // ELECT messages counted for the wave
    bool echoed = false;  // answered the father / decided
    std::string leader;   // known leader for the wave
    std::string reported; // last leader reported to the application
    int64_t restartAt = 0;
    int64_t waveSince = 0; // when the current wave reached us
};

class Engine {
public:
    Engine(zsock_t* pipe, const EngineArgs& args)
        : pipe_(pipe), uuid_(args.uuid), id_(uuidToText(args.uuid)), name_(args.name), log_(args.log)
    {
        events_ = zsock_new(ZMQ_PAIR);
        zsock_set_sndhwm(events_, kEventQueueLimit);
        zsock_set_sndtimeo(events_, 0);
        zsock_set_linger(events_, 0);
        zsock_connect(events_, "%s", args.eventsEndpoint.c_str());
    }

    ~Engine()
    {
        if (started_)
            stop();
        zactor_destroy(&gossip_);
        zcert_destroy(&cert_);
        zsock_destroy(&events_);
    }

    void run();

private:
    // ---- logging
    void log(LogLevel level, const std::string& text) { log_->write(level, text); }
    void debug(const std::string& text) { log(LogLevel::Debug, text); }

    // ---- commands
    bool handlePipe(zmsg_t* msg); // takes the message; false when the engine must end
    void reply(bool ok) { zstr_send(pipe_, ok ? "OK" : "FAILED"); }
    bool start();
    void stop();

    // ---- discovery
    void handleBeacon();
    void sendBeacon(uint16_t port);
    void handleGossip();
    void deliverGossip(const std::string& key, const std::string& value);
    bool ensureGossip();

    // ---- peers
    Peer* findPeer(const std::string& id)
    {
        auto it = peers_.find(id);
        return it == peers_.end() ? nullptr : &it->second;
    }
    // `greeted`: the peer has just said HELLO on our mailbox (not subject to the pending cap)
    Peer* createPeer(const Uuid& uuid, const std::string& endpoint, const std::optional<CurveKey>& key,
        bool greeted = false);
    // `fault`: dropped for a protocol fault; a peer known from gossip is then greeted again
    void removePeer(const std::string& id, const char* reason, bool fault = false);
    bool sendTo(Peer& peer, Message message, zmsg_t* content = nullptr)
    {
        return sendTo(peer, std::move(message), partsOf(content));
    }
    bool sendTo(Peer& peer, Message message, const Parts& content);
    bool handleInbox(); // false when no message was waiting
    void handleMessage(Peer& peer, const Message& message, zmsg_t* content);
    void onHello(const Uuid& uuid, const Message& message);
    void refresh(Peer& peer, bool message);
    void tick();

    // ---- groups and elections
    std::vector<Peer*> groupPeers(const std::string& group);
    void joinGroup(const std::string& group);
    void leaveGroup(const std::string& group);
    // JOIN or LEAVE with our next status, to every peer
    void announceMembership(Command command, const std::string& group);
    // ELECT or LEADER naming `candidate`, to every ready member of `group` but `except`
    void sendToMembers(Command command, const std::string& group, const std::string& candidate,
        const Peer* except = nullptr);
    void membershipChanged(const std::string& group);
    void scheduleElection(const std::string& group);
    void startWave(const std::string& group);
    void onElect(Peer& peer, const std::string& group, const std::string& challenger);
    void onLeader(Peer& peer, const std::string& group, const std::string& leader);
    void checkWave(const std::string& group);
    // we, or a member of the group that we still know
    bool present(const std::string& group, const std::string& id)
    {
        if (id == id_)
            return true;
        Peer* p = findPeer(id);
        return p && p->ready && p->groups.count(group);
    }
    void reportLeader(const std::string& group, Election& election);
    int settleDelay() const { return std::clamp(interval_, 200, 1000); }

    // ---- events
    void emit(EventType type, const std::string& id, const std::string& name,
        std::vector<std::string> extra = {}, zmsg_t* content = nullptr);
    std::string nameOf(const std::string& id)
    {
        if (id == id_)
            return name_;
        Peer* p = findPeer(id);
        return p ? p->name : std::string();
    }

    zsock_t* pipe_;
    zsock_t* events_ = nullptr;
    Uuid uuid_;
    std::string id_;
    std::string name_;
    std::shared_ptr<LogSink> log_;

    // settings
    std::map<std::string, std::string> headers_;
    int udpPort_ = 5670;
    std::string interfaceName_;
    std::string endpointSetting_; // gossip mode when set
    std::string advertised_;
    zcert_t* cert_ = nullptr;
    std::string zapDomain_ = "global";
    int64_t maxMessageSize_ = 0;
    int interval_ = 1000;
    int evasive_ = 5000;
    int silent_ = 5000;
    int expired_ = 30000;

    // running state
    bool started_ = false;
    bool terminated_ = false;
    zsock_t* inbox_ = nullptr;
    std::string endpoint_;
    UdpBeacon beacon_;
    bool beaconOn_ = false;
    uint16_t mailboxPort_ = 0;
    int64_t nextBeacon_ = 0;
    zactor_t* gossip_ = nullptr;
    bool secureGossip_ = false;
    bool gossipPublished_ = false;
    std::map<std::string, std::string> gossipTable_; // uuid text -> published value
    std::map<std::string, int64_t> regreet_;         // uuid text -> when to connect again
    std::map<std::string, Peer> peers_;
    std::set<std::string> ownGroups_;
    uint8_t status_ = 0;
    std::map<std::string, Election> elections_;
};

// ---------------------------------------------------------------- events

void Engine::emit(EventType type, const std::string& id, const std::string& name,
    std::vector<std::string> extra, zmsg_t* content)
{
    const char* typeName = eventTypeName(type);
    Parts parts;
    parts.reserve(3 + extra.size() + (content ? zmsg_size(content) : 0));
    parts.emplace_back(typeName, strlen(typeName));
    parts.emplace_back(id.data(), id.size());
    parts.emplace_back(name.data(), name.size());
    for (const auto& e : extra)
        parts.emplace_back(e.data(), e.size());
    if (content)
        for (zframe_t* f = zmsg_first(content); f; f = zmsg_next(content))
            parts.emplace_back(zframe_data(f), zframe_size(f));
    if (!sendParts(zsock_resolve(events_), {}, parts))
        log(LogLevel::Warning, format("event queue full: %s event of %s dropped", eventTypeName(type), id.c_str()));
}

// ---------------------------------------------------------------- main loop

void Engine::run()
{
    zsock_signal(pipe_, 0);
    while (!terminated_) {
        zmq_pollitem_t items[4];
        int count = 0;
        items[count++] = {zsock_resolve(pipe_), 0, ZMQ_POLLIN, 0};
        int inboxIndex = -1, beaconIndex = -1, gossipIndex = -1;
        if (inbox_) {
            inboxIndex = count;
            items[count++] = {zsock_resolve(inbox_), 0, ZMQ_POLLIN, 0};
        }
        if (beaconOn_) {
            beaconIndex = count;
            items[count++] = {nullptr, beacon_.fd(), ZMQ_POLLIN, 0};
        }
        if (gossip_) {
            gossipIndex = count;
            items[count++] = {zsock_resolve(gossip_), 0, ZMQ_POLLIN, 0};
        }
        int rc = zmq_poll(items, count, 50);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (items[0].revents & ZMQ_POLLIN) {
            // commands come in bursts (a whisper per message): take those already waiting
            bool ended = false;
            for (int i = 0; i < 100 && !terminated_ && !ended; ++i) {
                zmsg_t* msg = i == 0 ? zmsg_recv(pipe_) : zmsg_recv_nowait(pipe_);
                if (!msg) {
                    ended = i == 0 && zmq_errno() == ETERM;
                    break;
                }
                ended = !handlePipe(msg);
            }
            if (ended)
                break;
        }
        if (inboxIndex >= 0 && inbox_ && (items[inboxIndex].revents & ZMQ_POLLIN)) {
            // drain a bounded batch so that commands and timers keep their turn
            for (int i = 0; i < 100 && inbox_ && handleInbox(); ++i) {
            }
        }
        if (beaconIndex >= 0 && beaconOn_ && (items[beaconIndex].revents & ZMQ_POLLIN))
            handleBeacon();
        if (gossipIndex >= 0 && gossip_ && (items[gossipIndex].revents & ZMQ_POLLIN))
            handleGossip();
        tick();
    }
}

bool Engine::handlePipe(zmsg_t* msg)
{
    std::string cmd = popText(msg);
    if (cmd == "$TERM") {
        terminated_ = true;
    } else if (cmd == "SET NAME") {
        // settings are not answered (the node knows the outcome), except the certificate's
        if (!started_)
            name_ = popText(msg);
    } else if (cmd == "NAME") {
        zstr_send(pipe_, name_.c_str());
    } else if (cmd == "SET HEADER") {
        std::string key = popText(msg);
        headers_[key] = popText(msg);
    } else if (cmd == "SET PORT") {
        udpPort_ = toInt(popText(msg), udpPort_);
    } else if (cmd == "SET INTERFACE") {
        interfaceName_ = popText(msg);
    } else if (cmd == "SET ENDPOINT") {
        endpointSetting_ = popText(msg);
    } else if (cmd == "SET ADVERTISED") {
        advertised_ = popText(msg);
    } else if (cmd == "SET CERT") {
        std::string pub = popText(msg), sec = popText(msg);
        if (pub.size() == 32 && sec.size() == 32 && !started_) {
            zcert_destroy(&cert_);
            cert_ = zcert_new_from(reinterpret_cast<const byte*>(pub.data()),
                reinterpret_cast<const byte*>(sec.data()));
        }
        reply(cert_ != nullptr);
    } else if (cmd == "SET MAXMSGSIZE") {
        // applied when the mailbox is bound (its listener copies the option then)
        if (!started_)
            maxMessageSize_ = strtoll(popText(msg).c_str(), nullptr, 10);
    } else if (cmd == "SET ZAP") {
        zapDomain_ = popText(msg);
    } else if (cmd == "SET INTERVAL") {
        interval_ = std::max(10, toInt(popText(msg), interval_));
        nextBeacon_ = std::min<int64_t>(nextBeacon_, zclock_mono() + interval_);
    } else if (cmd == "SET EVASIVE") {
        evasive_ = std::max(10, toInt(popText(msg), evasive_));
    } else if (cmd == "SET SILENT") {
        silent_ = std::max(10, toInt(popText(msg), silent_));
    } else if (cmd == "SET EXPIRED") {
        expired_ = std::max(10, toInt(popText(msg), expired_));
    } else if (cmd == "GOSSIP BIND") {
        std::string endpoint = popText(msg);
        bool ok = ensureGossip();
        if (ok) {
            zstr_sendx(gossip_, "BIND", endpoint.c_str(), NULL);
            zstr_sendx(gossip_, "PORT", NULL);
            // deliveries may come first: handle them on the way to the answer
            for (;;) {
                zmsg_t* answer = zmsg_recv(gossip_);
                if (!answer) {
                    ok = false;
                    break;
                }
                std::string head = popText(answer);
                if (head == "PORT") {
                    ok = toInt(popText(answer), -1) > 0;
                    zmsg_destroy(&answer);
                    break;
                }
                if (head == "DELIVER") {
                    std::string key = popText(answer);
                    deliverGossip(key, popText(answer));
                }
                zmsg_destroy(&answer);
            }
            if (!ok)
                log(LogLevel::Error, format("could not bind gossip service on %s", endpoint.c_str()));
        }
        reply(ok);
    } else if (cmd == "GOSSIP CONNECT") {
        std::string endpoint = popText(msg);
        std::string serverKey = popText(msg);
        bool ok = ensureGossip();
        if (ok && !serverKey.empty() && !secureGossip_) {
            log(LogLevel::Error, format("CURVE gossip to %s needs the node's certificate first", endpoint.c_str()));
            ok = false;
        }
        if (ok) {
            if (serverKey.empty())
                zstr_sendx(gossip_, "CONNECT", endpoint.c_str(), NULL);
            else
                zstr_sendx(gossip_, "CONNECT", endpoint.c_str(), serverKey.c_str(), NULL);
        }
        reply(ok);
    } else if (cmd == "START") {
        reply(start());
    } else if (cmd == "STOP") {
        if (started_)
            stop();
        reply(true);
    } else if (cmd == "STARTED") {
        reply(started_);
    } else if (cmd == "JOIN") {
        joinGroup(popText(msg));
    } else if (cmd == "LEAVE") {
        leaveGroup(popText(msg));
    } else if (cmd == "CONTEST") {
        std::string group = popText(msg);
        elections_[group].contest = true;
        if (ownGroups_.count(group))
            membershipChanged(group);
        else
            joinGroup(group);
    } else if (cmd == "SHOUT") {
        std::string group = popText(msg);
        if (started_) {
            for (Peer* peer : groupPeers(group)) {
                Message m;
                m.command = Command::Shout;
                m.group = group;
                sendTo(*peer, m, msg);
            }
        }
    } else if (cmd == "WHISPER") {
        std::string id = popText(msg);
        Peer* peer = started_ ? findPeer(id) : nullptr;
        if (peer && peer->ready) {
            Message m;
            m.command = Command::Whisper;
            sendTo(*peer, m, msg);
        } else
            ZRE_DEBUG("whisper to unknown peer %s dropped", id.c_str());
    } else if (cmd == "WHISPERS") {
        std::string id = popText(msg);
        zframe_t* packed = zmsg_pop(msg);
        Peer* peer = started_ ? findPeer(id) : nullptr;
        std::vector<Parts> messages;
        if (!packed || !unpackBatch(zframe_data(packed), zframe_size(packed), messages))
            log(LogLevel::Error, "malformed whisper batch dropped");
        else if (!peer || !peer->ready)
            ZRE_DEBUG("whispers to unknown peer %s dropped", id.c_str());
        else
            for (const auto& content : messages) {
                Message m;
                m.command = Command::Whisper;
                sendTo(*peer, m, content);
            }
        zframe_destroy(&packed);
    } else if (cmd == "ENDPOINT") {
        zstr_sendx(pipe_, "OK", endpoint_.c_str(), NULL);
    } else if (cmd == "PEERS" || cmd == "PEERS BY GROUP" || cmd == "OWN GROUPS" || cmd == "PEER GROUPS") {
        std::string argument = popText(msg);
        zmsg_t* out = zmsg_new();
        zmsg_addstr(out, "OK"); // a message is never empty
        if (cmd == "PEERS") {
            for (auto& [id, peer] : peers_)
                if (peer.ready)
                    zmsg_addstr(out, id.c_str());
        } else if (cmd == "PEERS BY GROUP") {
            for (Peer* peer : groupPeers(argument))
                zmsg_addstr(out, peer->id.c_str());
        } else if (cmd == "OWN GROUPS") {
            for (const auto& g : ownGroups_)
                zmsg_addmem(out, g.data(), g.size());
        } else {
            std::set<std::string> all;
            for (auto& [id, peer] : peers_)
                all.insert(peer.groups.begin(), peer.groups.end());
            for (const auto& g : all)
                zmsg_addmem(out, g.data(), g.size());
        }
        zmsg_send(&out, pipe_);
    } else if (cmd == "PEER ADDRESS" || cmd == "PEER NAME" || cmd == "PEER HEADER") {
        std::string id = popText(msg);
        std::string key = popText(msg);
        Peer* peer = findPeer(id);
        std::optional<std::string> value;
        if (peer && peer->ready) {
            if (cmd == "PEER ADDRESS")
                value = peer->endpoint;
            else if (cmd == "PEER NAME")
                value = peer->name;
            else if (auto it = peer->headers.find(key); it != peer->headers.end())
                value = it->second;
        }
        zmsg_t* out = zmsg_new();
        zmsg_addstr(out, value ? "OK" : "NONE");
        if (value)
            zmsg_addmem(out, value->data(), value->size());
        zmsg_send(&out, pipe_);
    } else {
        log(LogLevel::Error, format("unknown node command '%s'", cmd.c_str()));
    }
    zmsg_destroy(&msg);
    return true;
}

// ---------------------------------------------------------------- start and stop

bool Engine::start()
{
    if (started_)
        return true;
    inbox_ = zsock_new(ZMQ_ROUTER);
    zsock_set_router_handover(inbox_, 1);
    if (maxMessageSize_ > 0)
        zsock_set_maxmsgsize(inbox_, static_cast<int>(std::min<int64_t>(maxMessageSize_, INT32_MAX)));
    zsock_set_linger(inbox_, 0);
    if (cert_) {
        zcert_apply(cert_, inbox_);
        zsock_set_curve_server(inbox_, 1);
        zsock_set_zap_domain(inbox_, zapDomain_.c_str());
    }
    if (!endpointSetting_.empty()) {
        // after a stop the previous listener closes in the background: give it a moment
        int rc = zsock_bind(inbox_, "%s", endpointSetting_.c_str());
        for (int i = 0; rc < 0 && zmq_errno() == EADDRINUSE && i < 20; ++i) {
            zclock_sleep(25);
            rc = zsock_bind(inbox_, "%s", endpointSetting_.c_str());
        }
        if (rc < 0) {
            log(LogLevel::Error, format("could not bind mailbox on %s: %s", endpointSetting_.c_str(), zmq_strerror(zmq_errno())));
            zsock_destroy(&inbox_);
            return false;
        }
        endpoint_ = endpointSetting_;
        beaconOn_ = false;
    } else {
        auto iface = findInterface(interfaceName_);
        if (!iface) {
            log(LogLevel::Error, format("no network interface '%s' with an IPv4 address", interfaceName_.c_str()));
            zsock_destroy(&inbox_);
            return false;
        }
        if (udpPort_ <= 0 || udpPort_ > 65535) {
            log(LogLevel::Error, format("invalid beacon port %d", udpPort_));
            zsock_destroy(&inbox_);
            return false;
        }
        // a port chosen by the system (at random), so that a restarted node rarely takes the
        // port that another node just left
        int port = -1;
        if (zsock_bind(inbox_, "tcp://%s:0", iface->address.c_str()) == 0) {
            char* bound = zsock_last_endpoint(inbox_);
            const char* colon = bound ? strrchr(bound, ':') : nullptr;
            port = colon ? atoi(colon + 1) : -1;
            zstr_free(&bound);
        }
        if (port <= 0) {
            log(LogLevel::Error, format("could not bind mailbox on %s: %s", iface->address.c_str(), zmq_strerror(zmq_errno())));
            zsock_destroy(&inbox_);
            return false;
        }
        std::string error;
        if (!beacon_.open(*iface, static_cast<uint16_t>(udpPort_), &error)) {
            log(LogLevel::Error, format("could not open beacon on port %d: %s", udpPort_, error.c_str()));
            zsock_destroy(&inbox_);
            return false;
        }
        mailboxPort_ = static_cast<uint16_t>(port);
        endpoint_ = format("tcp://%s:%d", iface->address.c_str(), port);
        beaconOn_ = true;
        nextBeacon_ = zclock_mono();
        ZRE_DEBUG("%s beacons on %s (%s) port %d, mailbox %s", id_.c_str(), iface->name.c_str(),
            iface->address.c_str(), udpPort_, endpoint_.c_str());
    }
    started_ = true;
    if (!beaconOn_) {
        if (!gossip_)
            log(LogLevel::Warning, "no gossip broker to connect to: this node will meet no peer");
        else {
            std::string value = advertised_.empty() ? endpoint_ : advertised_;
            if (cert_)
                value += "|" + std::string(zcert_public_txt(cert_));
            zstr_sendx(gossip_, "PUBLISH", id_.c_str(), value.c_str(), NULL);
            gossipPublished_ = true;
        }
        auto table = gossipTable_;
        for (const auto& [key, value] : table)
            deliverGossip(key, value);
    }
    // a contender alone in its group wins: give discovery a couple of beacons first
    int64_t firstElection = zclock_mono() + std::min(2 * interval_ + 300, 3000);
    for (auto& [group, election] : elections_) {
        election.wave.clear();
        election.leader.clear();
        election.reported.clear();
        if (election.contest && ownGroups_.count(group))
            election.restartAt = firstElection;
    }
    return true;
}

void Engine::stop()
{
    if (beaconOn_) {
        sendBeacon(0);
        beacon_.close();
        beaconOn_ = false;
    }
    for (auto& [id, peer] : peers_) {
        if (peer.mailbox) {
            zsock_set_linger(peer.mailbox, 500);
            Message m;
            m.command = Command::Goodbye;
            sendTo(peer, m);
            closeMailbox(peer.mailbox);
        }
    }
    peers_.clear();
    regreet_.clear();
    zsock_destroy(&inbox_);
    endpoint_.clear();
    started_ = false;
    for (auto& [group, election] : elections_) {
        bool contest = election.contest;
        election = Election();
        election.contest = contest;
    }
    emit(EventType::Stop, id_, name_);
}

// ---------------------------------------------------------------- discovery

void Engine::sendBeacon(uint16_t port)
{
    Beacon b;
    b.uuid = uuid_;
    b.port = port;
    if (cert_) {
        b.version = 3;
        CurveKey key{};
        memcpy(key.data(), zcert_public_key(cert_), key.size());
        b.publicKey = key;
    }
    if (!beacon_.send(encodeBeacon(b)))
        ZRE_DEBUG("beacon not sent: %s", strerror(errno));
}

void Engine::handleBeacon()
{
    std::vector<uint8_t> data;
    std::string sender;
    for (int i = 0; i < 64; ++i) {
        data.clear();
        if (!beacon_.receive(data, sender)) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            continue;
        }
        std::string error;
        auto beacon = decodeBeacon(data.data(), data.size(), &error);
        if (!beacon) {
            ZRE_DEBUG("beacon from %s dropped: %s", sender.c_str(), error.c_str());
            continue;
        }
        if (beacon->uuid == uuid_)
            continue;
        bool secure = cert_ != nullptr;
        if ((secure && beacon->version != 3) || (!secure && beacon->version != 1)) {
            ZRE_DEBUG("beacon version %d from %s ignored", beacon->version, sender.c_str());
            continue;
        }
        std::string id = uuidToText(beacon->uuid);
        Peer* peer = findPeer(id);
        if (beacon->port == 0) {
            if (peer)
                removePeer(id, "left (beacon)");
            continue;
        }
        if (!peer)
            peer = createPeer(beacon->uuid, format("tcp://%s:%u", sender.c_str(), beacon->port), beacon->publicKey);
        else
            refresh(*peer, false);
        if (peer)
            peer->lastBeacon = zclock_mono();
    }
}

bool Engine::ensureGossip()
{
    if (!gossip_) {
        if (cert_) {
            // CZMQ's stable zgossip has no CURVE: our own service speaks the same protocol
            GossipArgs args;
            args.name = id_;
            CurveKey pub{}, sec{};
            memcpy(pub.data(), zcert_public_key(cert_), pub.size());
            memcpy(sec.data(), zcert_secret_key(cert_), sec.size());
            args.publicKey = pub;
            args.secretKey = sec;
            args.zapDomain = zapDomain_;
            args.log = log_;
            gossip_ = zactor_new(runGossip, &args);
            secureGossip_ = true;
        } else {
            gossip_ = zactor_new(zgossip, const_cast<char*>(id_.c_str()));
        }
        if (gossip_ && log_->verbose.load())
            zstr_send(gossip_, "VERBOSE");
    }
    return gossip_ != nullptr;
}

void Engine::handleGossip()
{
    zmsg_t* msg = zmsg_recv(gossip_);
    if (!msg)
        return;
    std::string head = popText(msg);
    if (head == "DELIVER") {
        std::string key = popText(msg);
        deliverGossip(key, popText(msg));
    }
    zmsg_destroy(&msg);
}

void Engine::deliverGossip(const std::string& key, const std::string& value)
{
    auto uuid = uuidFromText(key);
    if (!uuid || key == id_)
        return;
    std::string endpoint = value;
    std::optional<CurveKey> peerKey;
    if (auto bar = value.find('|'); bar != std::string::npos) {
        endpoint = value.substr(0, bar);
        peerKey = keyFromZ85(value.substr(bar + 1));
        if (!peerKey) {
            log(LogLevel::Warning, format("gossip entry of %s with a malformed key dropped", key.c_str()));
            return;
        }
    }
    if (endpoint.rfind("tcp://", 0) != 0 || endpoint.size() > 255) {
        log(LogLevel::Warning, format("gossip entry of %s with a bad endpoint dropped", key.c_str()));
        return;
    }
    gossipTable_[key] = value;
    if (started_ && !beaconOn_ && !findPeer(uuidToText(*uuid))) {
        if (cert_ && !peerKey) {
            ZRE_DEBUG("gossip entry of %s has no key: ignored by a secure node", key.c_str());
            return;
        }
        createPeer(*uuid, endpoint, peerKey);
    }
}

// ---------------------------------------------------------------- peers

Peer* Engine::createPeer(const Uuid& uuid, const std::string& endpoint, const std::optional<CurveKey>& key,
    bool greeted)
{
    std::string id = uuidToText(uuid);
    if (cert_ && !key) {
        ZRE_DEBUG("peer %s without a public key ignored", id.c_str());
        return nullptr;
    }
    size_t pending = 0;
    for (const auto& [other, p] : peers_)
        pending += p.ready ? 0 : 1;
    if (!greeted && pending >= kMaxPendingPeers) {
        ZRE_DEBUG("too many peers that did not say HELLO yet: %s ignored", id.c_str());
        return nullptr;
    }
    void* mailbox = zmq_socket(zsys_init(), ZMQ_DEALER);
    if (!mailbox) {
        log(LogLevel::Error, format("no socket left for peer %s: %s", id.c_str(), zmq_strerror(zmq_errno())));
        return nullptr;
    }
    uint8_t routing[17];
    routing[0] = 1;
    memcpy(routing + 1, uuid_.data(), 16);
    zmq_setsockopt(mailbox, ZMQ_ROUTING_ID, routing, sizeof routing);
    zsock_set_sndhwm(mailbox, 100000);
    zsock_set_sndtimeo(mailbox, 0);
    zsock_set_linger(mailbox, 0);
    if (cert_) {
        zcert_apply(cert_, mailbox);
        zsock_set_curve_serverkey_bin(mailbox, key->data());
    }
    if (zmq_connect(mailbox, endpoint.c_str()) != 0) {
        log(LogLevel::Warning, format("could not connect to peer %s at %s", id.c_str(), endpoint.c_str()));
        closeMailbox(mailbox);
        return nullptr;
    }
    Peer& peer = peers_[id];
    peer.uuid = uuid;
    peer.id = id;
    peer.endpoint = endpoint;
    peer.key = key;
    peer.mailbox = mailbox;
    int64_t now = zclock_mono();
    peer.lastHeard = peer.lastMessage = now;
    peer.nextPing = now;
    ZRE_DEBUG("%s connects to peer %s at %s", id_.c_str(), id.c_str(), endpoint.c_str());

    Message hello;
    hello.command = Command::Hello;
    hello.endpoint = advertised_.empty() ? endpoint_ : advertised_;
    hello.groups.assign(ownGroups_.begin(), ownGroups_.end());
    hello.status = status_;
    hello.name = name_;
    for (const auto& [k, v] : headers_)
        hello.headers.emplace_back(k, v);
    if (cert_)
        hello.headers.emplace_back("X-PUBLICKEY", zcert_public_txt(cert_));
    sendTo(peer, hello);
    return &peer;
}

void Engine::removePeer(const std::string& id, const char* reason, bool fault)
{
    auto it = peers_.find(id);
    if (it == peers_.end())
        return;
    if (fault && !beaconOn_ && gossipTable_.count(id))
        regreet_[id] = zclock_mono() + std::clamp(interval_, 100, 1000);
    Peer peer = std::move(it->second);
    peers_.erase(it);
    closeMailbox(peer.mailbox);
    ZRE_DEBUG("peer %s (%s) removed: %s", id.c_str(), peer.name.c_str(), reason);
    if (!peer.ready)
        return;
    emit(EventType::Exit, id, peer.name);
    for (const auto& group : peer.groups)
        membershipChanged(group);
}

bool Engine::sendTo(Peer& peer, Message message, const Parts& content)
{
    if (!peer.mailbox)
        return false;
    message.sequence = ++peer.sentSequence;
    auto frame = encodeMessage(message);
    if (!frame) {
        --peer.sentSequence;
        log(LogLevel::Warning, format("%s not sent to %s: a field is too long", commandName(message.command), peer.id.c_str()));
        return false;
    }
    std::vector<std::string> head = {std::string(frame->begin(), frame->end())};
    if (!sendParts(peer.mailbox, head, content)) {
        --peer.sentSequence;
        log(LogLevel::Warning, format("%s to %s dropped: its queue is full", commandName(message.command), peer.id.c_str()));
        return false;
    }
    return true;
}

void Engine::refresh(Peer& peer, bool message)
{
    int64_t now = zclock_mono();
    peer.lastHeard = now;
    peer.evasiveReported = false;
    if (message) {
        peer.lastMessage = now;
        peer.silentReported = false;
    }
}

bool Engine::handleInbox()
{
    // without waiting: no system call while messages are queued
    zmsg_t* msg = zmsg_recv_nowait(inbox_);
    if (!msg)
        return false;
    zframe_t* routing = zmsg_pop(msg);
    zframe_t* first = zmsg_pop(msg);
    if (!routing || !first || zframe_size(routing) != 17 || zframe_data(routing)[0] != 1) {
        log(LogLevel::Warning, "mailbox message without a valid sender id dropped");
    } else {
        Uuid uuid{};
        memcpy(uuid.data(), zframe_data(routing) + 1, 16);
        std::string id = uuidToText(uuid);
        std::string error;
        auto message = decodeMessage(zframe_data(first), zframe_size(first), &error);
        if (!message) {
            log(LogLevel::Warning, format("message from %s dropped: %s", id.c_str(), error.c_str()));
        } else if (message->command == Command::Hello) {
            onHello(uuid, *message);
        } else {
            Peer* peer = findPeer(id);
            if (!peer || !peer->ready) {
                ZRE_DEBUG("%s from unknown peer %s dropped", commandName(message->command), id.c_str());
            } else if (message->sequence != peer->wantSequence) {
                log(LogLevel::Warning, format("%s from %s out of sequence (%u, expected %u): peer dropped",
                    commandName(message->command), id.c_str(), message->sequence, peer->wantSequence));
                removePeer(id, "lost messages", true);
            } else {
                ++peer->wantSequence;
                refresh(*peer, true);
                handleMessage(*peer, *message, msg);
            }
        }
    }
    zframe_destroy(&routing);
    zframe_destroy(&first);
    zmsg_destroy(&msg);
    return true;
}

void Engine::onHello(const Uuid& uuid, const Message& hello)
{
    std::string id = uuidToText(uuid);
    if (uuid == uuid_) {
        log(LogLevel::Warning, "HELLO carrying our own id dropped");
        return;
    }
    Peer* peer = findPeer(id);
    if (peer && peer->ready) {
        ZRE_DEBUG("second HELLO from %s: the peer restarted", id.c_str());
        removePeer(id, "restarted");
        peer = nullptr;
    }
    if (hello.sequence != 1) {
        log(LogLevel::Warning, format("HELLO from %s with sequence %u dropped", id.c_str(), hello.sequence));
        if (peer)
            removePeer(id, "bad HELLO");
        return;
    }
    std::map<std::string, std::string> headers(hello.headers.begin(), hello.headers.end());
    if (!peer) {
        if (hello.endpoint.rfind("tcp://", 0) != 0) {
            log(LogLevel::Warning, format("HELLO from %s without a TCP endpoint dropped", id.c_str()));
            return;
        }
        std::optional<CurveKey> key;
        if (auto it = headers.find("X-PUBLICKEY"); it != headers.end())
            key = keyFromZ85(it->second);
        if (cert_ && !key) {
            log(LogLevel::Warning, format("HELLO from %s without a usable public key dropped", id.c_str()));
            return;
        }
        peer = createPeer(uuid, hello.endpoint, key, true);
        if (!peer)
            return;
    }
    peer->wantSequence = 2;
    peer->name = hello.name;
    peer->headers = std::move(headers);
    peer->status = hello.status;
    peer->ready = true;
    refresh(*peer, true);
    emit(EventType::Enter, id, peer->name, {encodeHeaders(peer->headers), peer->endpoint});
    for (const auto& group : hello.groups) {
        if (group.size() > 255 || !peer->groups.insert(group).second)
            continue;
        emit(EventType::Join, id, peer->name, {group});
        membershipChanged(group);
    }
}

void Engine::handleMessage(Peer& peer, const Message& m, zmsg_t* content)
{
    std::string id = peer.id;
    switch (m.command) {
    case Command::Whisper:
        emit(EventType::Whisper, id, peer.name, {}, content);
        break;
    case Command::Shout:
        if (ownGroups_.count(m.group))
            emit(EventType::Shout, id, peer.name, {m.group}, content);
        break;
    case Command::Join:
    case Command::Leave: {
        uint8_t expected = static_cast<uint8_t>(peer.status + 1);
        if (m.status != expected) {
            log(LogLevel::Warning, format("%s from %s with status %u, expected %u: peer dropped",
                commandName(m.command), id.c_str(), m.status, expected));
            removePeer(id, "status out of step", true);
            return;
        }
        peer.status = m.status;
        if (m.command == Command::Join) {
            if (peer.groups.insert(m.group).second) {
                emit(EventType::Join, id, peer.name, {m.group});
                membershipChanged(m.group);
            }
        } else if (peer.groups.erase(m.group)) {
            emit(EventType::Leave, id, peer.name, {m.group});
            membershipChanged(m.group);
        }
        break;
    }
    case Command::Ping: {
        Message ok;
        ok.command = Command::PingOk;
        sendTo(peer, ok);
        break;
    }
    case Command::PingOk:
        break;
    case Command::Elect:
        onElect(peer, m.group, m.candidate);
        break;
    case Command::Leader:
        onLeader(peer, m.group, m.candidate);
        break;
    case Command::Goodbye:
        removePeer(id, "said GOODBYE");
        break;
    case Command::Hello:
        break;
    }
}

void Engine::tick()
{
    int64_t now = zclock_mono();
    if (beaconOn_ && now >= nextBeacon_) {
        sendBeacon(mailboxPort_);
        nextBeacon_ = now + interval_;
    }
    if (!started_)
        return;
    int pingEvery = std::max(50, std::min(evasive_, expired_ / 3));
    std::vector<std::string> expired;
    for (auto& [id, peer] : peers_) {
        int64_t heard = now - peer.lastHeard;
        int64_t quiet = now - peer.lastMessage;
        if (heard >= expired_) {
            expired.push_back(id);
            continue;
        }
        if (!peer.ready)
            continue;
        if (quiet >= pingEvery && now >= peer.nextPing) {
            Message ping;
            ping.command = Command::Ping;
            sendTo(peer, ping);
            peer.nextPing = now + pingEvery;
        }
        if (heard >= evasive_ && !peer.evasiveReported) {
            peer.evasiveReported = true;
            emit(EventType::Evasive, id, peer.name);
        }
        // silent: present (its beacons arrive) but its mailbox messages do not
        if (quiet >= silent_ && now - peer.lastBeacon < silent_ && !peer.silentReported) {
            peer.silentReported = true;
            emit(EventType::Silent, id, peer.name);
        }
    }
    for (const auto& id : expired)
        removePeer(id, "expired");
    for (auto it = regreet_.begin(); it != regreet_.end();) {
        if (now < it->second) {
            ++it;
            continue;
        }
        auto entry = gossipTable_.find(it->first);
        if (entry != gossipTable_.end() && !findPeer(it->first))
            deliverGossip(entry->first, entry->second);
        it = regreet_.erase(it);
    }
    for (auto& [group, election] : elections_) {
        if (election.restartAt && now >= election.restartAt) {
            election.restartAt = 0;
            startWave(group);
        } else if (election.contest && election.leader.empty() && !election.restartAt && election.waveSince
            && now - election.waveSince > 5 * settleDelay()) {
            // a wave that never came back (members changed under it): start over
            ZRE_DEBUG("election in %s stalled: starting again", group.c_str());
            election.wave.clear();
            election.father.clear();
            election.count = 0;
            election.echoed = false;
            election.waveSince = 0;
            scheduleElection(group);
        }
    }
}

// ---------------------------------------------------------------- groups

std::vector<Peer*> Engine::groupPeers(const std::string& group)
{
    std::vector<Peer*> out;
    for (auto& [id, peer] : peers_)
        if (peer.ready && peer.groups.count(group))
            out.push_back(&peer);
    return out;
}

void Engine::joinGroup(const std::string& group)
{
    if (group.empty() || group.size() > 255 || !ownGroups_.insert(group).second)
        return;
    announceMembership(Command::Join, group);
    ZRE_DEBUG("%s joined %s", id_.c_str(), group.c_str());
    membershipChanged(group);
}

void Engine::leaveGroup(const std::string& group)
{
    if (!ownGroups_.erase(group))
        return;
    announceMembership(Command::Leave, group);
    elections_.erase(group);
    ZRE_DEBUG("%s left %s", id_.c_str(), group.c_str());
}

void Engine::announceMembership(Command command, const std::string& group)
{
    ++status_;
    Message m = groupMessage(command, group);
    m.status = status_;
    for (auto& [id, peer] : peers_)
        sendTo(peer, m);
}

void Engine::sendToMembers(Command command, const std::string& group, const std::string& candidate, const Peer* except)
{
    Message m = groupMessage(command, group, candidate);
    for (Peer* peer : groupPeers(group))
        if (!except || peer->id != except->id)
            sendTo(*peer, m);
}

// ---------------------------------------------------------------- elections
//
// Echo waves among the members of a group; the contender with the lowest id text wins. A
// change of the group's members ends the running wave everywhere and the contenders start
// again after a short settling delay, so that late comers and leavers are counted right.

void Engine::membershipChanged(const std::string& group)
{
    auto it = elections_.find(group);
    if (it == elections_.end() || !ownGroups_.count(group))
        return;
    Election& e = it->second;
    e.wave.clear();
    e.father.clear();
    e.count = 0;
    e.echoed = false;
    e.leader.clear();
    if (e.contest)
        scheduleElection(group);
}

void Engine::scheduleElection(const std::string& group)
{
    if (started_)
        elections_[group].restartAt = zclock_mono() + settleDelay();
}

void Engine::startWave(const std::string& group)
{
    Election& e = elections_[group];
    if (!e.contest || !started_ || !ownGroups_.count(group))
        return;
    if (!e.wave.empty() && e.wave < id_)
        return; // a better contender runs its wave already
    e.wave = id_;
    e.father.clear();
    e.count = 0;
    e.echoed = false;
    e.leader.clear();
    e.waveSince = zclock_mono();
    ZRE_DEBUG("%s starts a wave in %s", id_.c_str(), group.c_str());
    sendToMembers(Command::Elect, group, id_);
    checkWave(group);
}

void Engine::onElect(Peer& peer, const std::string& group, const std::string& challenger)
{
    if (!ownGroups_.count(group) || !peer.groups.count(group))
        return;
    Election& e = elections_[group];
    // The originator sends ELECT with its own id only when it starts a wave: from it, that
    // always opens a new round, whatever is left of an earlier one.
    bool fromOriginator = challenger == peer.id;
    ZRE_DEBUG("%s: ELECT %s in %s from %s (wave %s, count %zu)", id_.c_str(), challenger.c_str(), group.c_str(),
        peer.id.c_str(), e.wave.c_str(), e.count);
    if (!present(group, challenger)) {
        // the wave of a contender that has gone: let it die out
        return;
    }
    if (e.wave.empty() || challenger < e.wave || (challenger == e.wave && challenger != id_ && fromOriginator)) {
        // a better wave, or a new round of the current one
        e.wave = challenger;
        e.father = peer.id;
        e.count = 1;
        e.echoed = false;
        e.leader.clear();
        if (challenger < id_)
            e.restartAt = 0; // a better contender runs: ours would be swallowed
        e.waveSince = zclock_mono();
        sendToMembers(Command::Elect, group, challenger, &peer);
    } else if (challenger == e.wave) {
        ++e.count;
    } else {
        // a worse wave: tell the sender who leads when we know it
        if (!e.leader.empty() && present(group, e.leader))
            sendTo(peer, groupMessage(Command::Leader, group, e.leader));
        return;
    }
    checkWave(group);
}

void Engine::checkWave(const std::string& group)
{
    Election& e = elections_[group];
    if (e.wave.empty() || e.echoed || !e.leader.empty())
        return;
    auto members = groupPeers(group);
    if (e.count < members.size())
        return;
    ZRE_DEBUG("%s: wave %s complete in %s", id_.c_str(), e.wave.c_str(), group.c_str());
    e.echoed = true;
    if (!e.father.empty()) {
        if (Peer* father = findPeer(e.father))
            sendTo(*father, groupMessage(Command::Elect, group, e.wave));
    } else if (e.wave == id_) {
        e.leader = id_;
        sendToMembers(Command::Leader, group, id_);
        reportLeader(group, e);
    }
}

void Engine::onLeader(Peer& peer, const std::string& group, const std::string& leader)
{
    if (!ownGroups_.count(group) || !peer.groups.count(group) || leader.size() != 32)
        return;
    Election& e = elections_[group];
    if (leader == e.leader)
        return;
    if (!present(group, leader)) {
        // news of a leader that has gone already (it left before the sender noticed)
        ZRE_DEBUG("LEADER %s in %s from %s ignored: not a member", leader.c_str(), group.c_str(), peer.id.c_str());
        return;
    }
    if (e.contest && id_ < leader) {
        // a worse contender won where we were not counted: run our own wave, which wins
        if (!e.restartAt && (e.wave.empty() || e.wave >= id_))
            scheduleElection(group);
        return;
    }
    if (!e.wave.empty() && leader > e.wave) {
        if (!e.leader.empty() && present(group, e.leader))
            sendTo(peer, groupMessage(Command::Leader, group, e.leader));
        return;
    }
    e.wave = leader;
    e.leader = leader;
    e.echoed = true;
    e.father.clear();
    if (leader < id_)
        e.restartAt = 0;
    sendToMembers(Command::Leader, group, leader, &peer);
    reportLeader(group, e);
}

void Engine::reportLeader(const std::string& group, Election& e)
{
    if (e.leader == e.reported)
        return;
    e.reported = e.leader;
    ZRE_DEBUG("%s: %s leads %s", id_.c_str(), e.leader.c_str(), group.c_str());
    emit(EventType::Leader, e.leader, nameOf(e.leader), {group});
}

} // namespace

void runEngine(zsock_t* pipe, void* args)
{
    Engine engine(pipe, *static_cast<EngineArgs*>(args));
    engine.run();
}

} // namespace ombzre
