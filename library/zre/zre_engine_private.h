// Internal to the engine thread: the Engine class, its peer and election records, and the
// frame helpers its source files share. Each source file holds one of its jobs:
//   zre_engine.cpp     main loop, start and stop, events, timers
//   zre_commands.cpp   commands from the node over the pipe
//   zre_discovery.cpp  beacons heard and sent, gossip deliveries
//   zre_peers.cpp      peers, their mailboxes, the inbox and liveness
//   zre_groups.cpp     own groups and messages to a group's members
//   zre_election.cpp   elections (echo waves)
//   zre_frames.cpp     frame and text helpers, header packing
#pragma once

#include "zre_beacon.h"
#include "zre_engine.h"

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ombzre {

// Debug lines are formatted only in verbose mode (members of Engine).
#define ZRE_DEBUG(...)                                                                             \
    do {                                                                                           \
        if (log_->verbose.load())                                                                  \
            debug(format(__VA_ARGS__));                                                            \
    } while (0)

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// JOIN, LEAVE, ELECT or LEADER for one group; ELECT and LEADER name a candidate
Message groupMessage(Command command, const std::string& group, const std::string& candidate = {});

std::string frameText(zframe_t* frame);
std::string popText(zmsg_t* msg); // pops the first frame as text ("" when none)
// A decimal number in 0..1000000000, else `fallback`.
int toInt(const std::string& text, int fallback);
// Reads a 4-byte number in network order at `pos` and moves past it; false past the end.
bool readUint32(const uint8_t* data, size_t size, size_t& pos, uint32_t& v);

// Content frames given by place and size.
using Parts = std::vector<std::pair<const void*, size_t>>;

// Sends the frames of a message without blocking: the first frame decides (a full queue
// refuses it), the others follow. The content is left untouched.
bool sendParts(void* handle, const std::vector<std::string>& head, const Parts& content);
Parts partsOf(zmsg_t* content);

// Peers that did not greet yet (known from a beacon or gossip only) are capped, so that a
// flood of forged beacons cannot make us open sockets without end.
constexpr size_t kMaxPendingPeers = 256;

// Closes a peer's mailbox socket (when open) and clears the handle.
void closeMailbox(void*& mailbox);

// The public keys a secure node meets: those of the certificate files in a folder and its
// sub-folders (as the authenticator reads them), read again at most once a second when asked.
class TrustedKeys {
public:
    void setFolder(const std::string& folder); // "" or "*": any key
    bool contains(const CurveKey& key, int64_t now);

private:
    void load();
    std::string folder_;
    std::set<CurveKey> keys_;
    int64_t loadedAt_ = 0;
    bool loaded_ = false;
};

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
    // Messages for the peer while its mailbox's queue is full (whole messages, frames in order),
    // and their bytes: at most kOutboxBytesPerPeer (one message always).
    std::deque<std::vector<std::string>> outbox;
    int64_t outboxBytes = 0;
    int64_t droppedReported = 0; // when a drop for a full outbox was last logged
};

struct Election {
    bool contest = false;
    std::string wave;     // challenger of the current wave
    std::string father;   // peer that brought the wave; empty for its originator
    size_t count = 0;     // ELECT messages counted for the wave
    bool echoed = false;  // answered the father / decided
    std::string leader;   // known leader for the wave
    // Our own win: the members that sent LEADER naming us; the win completes (and is
    // reported) once every member of the group did.
    std::set<std::string> confirmed;
    bool complete = false;
    std::string reported; // last leader reported to the application
    int64_t restartAt = 0;
    int64_t waveSince = 0; // when the current wave reached us
};

class Engine {
public:
    Engine(zsock_t* pipe, const EngineArgs& args)
        : pipe_(pipe), uuid_(args.uuid), id_(uuidToText(args.uuid)), name_(args.name), log_(args.log),
          ledger_(args.ledger)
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
    // gossip peers dropped for a protocol fault are greeted again when their time comes
    void regreetGossipPeers(int64_t now);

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
    // PING for quiet peers, EVASIVE and SILENT, and the expiry of peers not heard for long
    void checkLiveness(int64_t now);
    // timers of every turn of the loop: beacons, liveness, gossip greetings, elections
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
    void checkConfirmed(const std::string& group);
    // elections due to start, and waves that never came back
    void runElectionTimers(int64_t now);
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
    // Moves what waits in the peers' outboxes to their mailboxes, while they take it.
    void flushOutboxes();
    bool emit(EventType type, const std::string& id, const std::string& name,
        std::vector<std::string> extra = {}, zmsg_t* content = nullptr);
    // A whisper or shout of the peer for the application, within the peer's inbound budget.
    void emitContent(EventType type, Peer& peer, std::vector<std::string> extra, zmsg_t* content);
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
    std::shared_ptr<InboundLedger> ledger_;
    std::map<std::string, int64_t> droppedReported_; // peer -> when its drops were last logged
    std::vector<zmq_pollitem_t> pollItems_;          // the main loop's, kept between turns

    // settings
    std::map<std::string, std::string> headers_;
    int udpPort_ = 5670;
    std::string interfaceName_;
    std::string endpointSetting_; // gossip mode when set
    std::string advertised_;
    zcert_t* cert_ = nullptr;
    std::string zapDomain_ = "global";
    TrustedKeys trusted_;
    std::set<CurveKey> untrustedSeen_; // keys refused so far, each logged once (bounded)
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

} // namespace ombzre
