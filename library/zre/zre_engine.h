// Internal: the engine thread of a node and what the node shares with it.
#pragma once

#include "zre_node.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ombzre {

struct LogSink {
    std::mutex mutex;
    LogFn fn;
    std::atomic<bool> verbose{false};
    void write(LogLevel level, const std::string& text);
};

// Events waiting for the caller beyond this count are dropped (with a log line) rather than
// stalling the engine.
constexpr int kEventQueueLimit = 100000;

// What each peer's whispers and shouts hold in memory while they wait for the application (in
// the event queue, not yet received): a message over kInboundSmallMessage bytes is taken while
// the peer's large messages waiting stay within kInboundLargeBytesPerPeer (and always when none
// waits, whatever its size); smaller ones while its small ones stay within
// kInboundSmallBytesPerPeer. A peer that sends faster than the application reads loses what is
// beyond (the engine logs it once a second), and never holds more than that; the other peers'
// messages keep flowing, large messages of one peer never hold back its small ones.
constexpr size_t kInboundSmallMessage = 64 * 1024;
// What waits to be sent to one peer: at most kMailboxQueueLimit messages in its mailbox (the
// transport's queue), then at most kOutboxBytesPerPeer bytes in the engine's own queue for it
// (one message always), sent on as the mailbox takes them; beyond that a message to the peer is
// dropped (logged once a second). A peer that stops reading thus never holds more than that of
// our memory, whatever it asks to be answered.
constexpr int kMailboxQueueLimit = 64;
// Messages of one peer the transport reads ahead of the engine (the inbox's queue for each
// connection): beyond, the peer's connection waits, so a peer that floods faster than the engine
// takes its messages holds no more than that of ours before they are counted above.
constexpr int kInboxQueueLimit = 4;
constexpr int64_t kOutboxBytesPerPeer = 64 * 1024 * 1024;
constexpr int64_t kInboundLargeBytesPerPeer = 32 * 1024 * 1024;
constexpr int64_t kInboundSmallBytesPerPeer = 16 * 1024 * 1024;

class InboundLedger {
public:
    // The engine: whether a message of `bytes` from `peer` may wait (then counted).
    bool take(const std::string& peer, size_t bytes);
    // The node: the application received a message of `bytes` from `peer`.
    void give(const std::string& peer, size_t bytes);
    void clear();

private:
    struct Held {
        int64_t large = 0;
        int64_t small = 0;
    };
    std::mutex mutex_;
    std::map<std::string, Held> held_;
};

struct EngineArgs {
    Uuid uuid{};
    std::string name;
    std::shared_ptr<LogSink> log;
    std::string eventsEndpoint;
    std::shared_ptr<InboundLedger> ledger;
};

// zactor function of the engine; args is an EngineArgs*.
void runEngine(zsock_t* pipe, void* args);

// Headers of an ENTER event, packed in one frame: number-4 count, then (string, longstr) pairs.
std::string encodeHeaders(const std::map<std::string, std::string>& headers);
bool decodeHeaders(const uint8_t* data, size_t size, std::map<std::string, std::string>& headers);

} // namespace ombzre
