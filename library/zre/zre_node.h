// Peer discovery and peer messaging over the ZRE protocol.
//
// A Node owns one engine thread (a CZMQ actor) that runs discovery (UDP beacons or gossip),
// the mailbox sockets, liveness and elections. Calls on the Node talk to that thread through a
// pipe; the Node serialises them with its own mutex, so any thread may call it. Events reach
// the caller on socket(): poll it with zpoller/zloop/zmq_poll and read them with receive().
#pragma once

#include "zre_codec.h"

#include <czmq.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ombzre {

enum class LogLevel { Debug, Info, Warning, Error };
// Called from the engine thread: must be thread-safe and must not call the node. Replaces the
// default sink, which writes warnings and errors (and, in verbose mode, everything) on standard
// error. Debug lines reach it only in verbose mode.
using LogFn = std::function<void(LogLevel, const std::string&)>;

enum class EventType { Enter, Exit, Join, Leave, Shout, Whisper, Leader, Evasive, Silent, Stop };
const char* eventTypeName(EventType type); // "ENTER", "EXIT", ... "STOP"

// One event read from Node::socket().
class Event {
public:
    Event() = default;
    ~Event();
    Event(Event&& other) noexcept;
    Event& operator=(Event&& other) noexcept;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Reads one event message (blocking); nullopt when the read was interrupted or the message
    // is not an event.
    static std::optional<Event> receive(zsock_t* socket);
    // Reads one event only when one is waiting (nullopt otherwise), without a system call while
    // events are queued: the way to drain a burst after a poll said the socket is readable.
    static std::optional<Event> tryReceive(zsock_t* socket);

    EventType type = EventType::Stop;
    std::string peerUuid;    // 32 upper-case hex characters (own uuid for STOP)
    std::string peerName;
    std::string peerAddress; // ENTER: "tcp://ip:port"
    std::map<std::string, std::string> headers; // ENTER
    std::string group;       // JOIN, LEAVE, SHOUT, LEADER
    // SHOUT and WHISPER: the content frames (never null for those two; owned by the event).
    zmsg_t* message = nullptr;
    // Takes the content away from the event (the caller owns it afterwards).
    zmsg_t* takeMessage();

private:
    static std::optional<Event> fromMessage(zmsg_t* msg); // takes the message
};

struct LogSink;
class InboundLedger;

class Node {
public:
    // A new node with a random UUID. An empty name gives the first six characters of the UUID.
    explicit Node(const std::string& name = std::string());
    ~Node(); // stops (orderly) when started
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string uuid() const { return uuidText_; }
    const Uuid& uuidBytes() const { return uuid_; }
    std::string name() const;

    // ---- settings before start
    bool setName(const std::string& name);                       // at most 255 bytes
    bool setHeader(const std::string& key, const std::string& value); // key at most 255 bytes
    void setVerbose(bool verbose);
    void setLogger(LogFn logger);
    void setPort(int udpPort);                                   // beacon port (default 5670)
    // Beacon interface by name (such as "lo") or IPv4 address ("127.0.0.1"); empty = the first
    // broadcast-capable interface. False when no such interface is up.
    bool setInterface(const std::string& nameOrAddress);
    // Gossip discovery: bind the mailbox on this TCP endpoint and send no beacons.
    bool setEndpoint(const std::string& endpoint);
    void setAdvertisedEndpoint(const std::string& endpoint);     // published instead of ours
    // CURVE: the node's key pair (copied) and the ZAP domain of its mailbox (default "global").
    // Before start and before any gossip call; the process must run a zauth actor for the
    // keys it accepts (without one, libzmq accepts any client key).
    void setCertificate(zcert_t* certificate);
    // Largest frame a peer may send to our mailbox; a peer that sends a larger one is
    // disconnected, a whisper or shout whose frames add up to more is dropped. 0 = no limit
    // (default). Before start.
    bool setMaxMessageSize(int64_t bytes);
    void setZapDomain(const std::string& domain);
    // CURVE: the peers this node meets. With a certificate set, only peers whose public key
    // (from their beacon, gossip entry or HELLO) is that of a certificate file in `folder` or
    // its sub-folders (read again when asked, at most once a second) are connected to, greeted
    // or accepted; others are ignored. Empty or "*" = any key (default). Before start.
    void setTrustedCertificates(const std::string& folder);

    // ---- settings before start and while running
    void setInterval(int milliseconds);  // beacon interval (default 1000)
    void setEvasiveTimeout(int milliseconds); // default 5000
    void setSilentTimeout(int milliseconds);  // default 5000
    void setExpiredTimeout(int milliseconds); // default 30000

    // ---- gossip (any time; the broker side works without start)
    bool gossipBind(const std::string& endpoint);
    bool gossipConnect(const std::string& endpoint);
    // Broker secured with CURVE: its public key in Z85 text (needs setCertificate first).
    bool gossipConnectCurve(const std::string& publicKeyZ85, const std::string& endpoint);

    // ---- life cycle
    bool start();
    void stop(); // beacon with port 0, GOODBYE to every peer, STOP event
    bool started() const;

    // ---- groups and messages (frames are copied; binary safe)
    bool join(const std::string& group);
    bool leave(const std::string& group);
    // Contest leadership in a group (before start or while running); joins the group as well.
    bool contest(const std::string& group);
    // Takes ownership of *message and sets it to null.
    bool shout(const std::string& group, zmsg_t** message);
    bool whisper(const std::string& peerUuid, zmsg_t** message);
    // Several messages to one peer in one call, in order; takes every message and sets each
    // pointer to null. The engine sends them together, so they leave in as few packets as fit.
    bool whisperAll(const std::string& peerUuid, zmsg_t** messages, size_t count);
    bool shoutString(const std::string& group, const std::string& text);
    bool whisperString(const std::string& peerUuid, const std::string& text);

    // ---- events
    zsock_t* socket() const { return events_; }
    // The next event (waiting for it / none when nothing waits). Read events through these: the
    // node then knows that a peer's message left its queue (see the inbound bounds).
    std::optional<Event> receive() { return received(Event::receive(events_)); }
    std::optional<Event> tryReceive() { return received(Event::tryReceive(events_)); }

    // ---- state queries (answered by the engine thread)
    std::string endpoint();                      // own mailbox endpoint, empty before start
    std::vector<std::string> peers();            // uuids of peers that said HELLO
    std::vector<std::string> peersByGroup(const std::string& group);
    std::vector<std::string> ownGroups();
    std::vector<std::string> peerGroups();       // groups known from peers
    std::optional<std::string> peerAddress(const std::string& peerUuid);
    std::optional<std::string> peerName(const std::string& peerUuid);
    std::optional<std::string> peerHeader(const std::string& peerUuid, const std::string& key);

private:
    bool command(zmsg_t* request, bool wantReply);
    zmsg_t* request(zmsg_t* request);
    std::vector<std::string> listQuery(const char* what, const std::string& argument);
    std::optional<std::string> textQuery(const char* what, const std::string& peer, const std::string& key);

    Uuid uuid_{};
    std::string uuidText_;
    mutable std::mutex mutex_;
    zactor_t* actor_ = nullptr;
    std::optional<Event> received(std::optional<Event> event);
    zsock_t* events_ = nullptr;
    std::shared_ptr<InboundLedger> ledger_;
    std::shared_ptr<LogSink> log_;
    std::atomic<bool> running_{false}; // started by start(), until stop()
};

} // namespace ombzre
