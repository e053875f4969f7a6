// Engine thread of a node: its main loop, start and stop, events and timers.
#include "zre_engine_private.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ombzre {

// ---------------------------------------------------------------- events

bool Engine::emit(EventType type, const std::string& id, const std::string& name,
    std::vector<std::string> extra, zmsg_t* content)
{
    const char* typeName = eventTypeName(type);
    Parts parts;
    // The event's frames are type, id, name, the extras and then the content's frames, so one
    // extra and two content frames make 3 + 1 + 2 = 6.
    parts.reserve(3 + extra.size() + (content ? zmsg_size(content) : 0));
    parts.emplace_back(typeName, strlen(typeName));
    parts.emplace_back(id.data(), id.size());
    parts.emplace_back(name.data(), name.size());
    for (const auto& e : extra)
        parts.emplace_back(e.data(), e.size());
    if (content)
        for (zframe_t* f = zmsg_first(content); f; f = zmsg_next(content))
            parts.emplace_back(zframe_data(f), zframe_size(f));
    if (sendParts(zsock_resolve(events_), {}, parts))
        return true;
    log(LogLevel::Warning, format("event queue full: %s event of %s dropped", eventTypeName(type), id.c_str()));
    return false;
}

void Engine::emitContent(EventType type, Peer& peer, std::vector<std::string> extra, zmsg_t* content)
{
    const size_t bytes = content ? zmsg_content_size(content) : 0;
    const bool tooLarge = maxMessageSize_ > 0 && static_cast<int64_t>(bytes) > maxMessageSize_;
    // The size test comes first, so an oversized message is dropped without being charged to the
    // ledger.
    if (tooLarge || (ledger_ && !ledger_->take(peer.id, bytes))) {
        int64_t now = zclock_mono();
        auto [reported, fresh] = droppedReported_.try_emplace(peer.id, now);
        // At most one warning per peer and second: of drops at 0, 400 and 1000 ms, the first and
        // the last are logged. The time moves on only when a warning is written, so a steady
        // stream of drops still shows up.
        if (fresh || now - reported->second >= 1000) {
            reported->second = now;
            log(LogLevel::Warning, format("%s of %zu bytes from %s dropped: %s", eventTypeName(type), bytes,
                peer.id.c_str(), tooLarge ? "larger than a message may be"
                                          : "the peer's messages waiting for the application are over their bound"));
        }
        return;
    }
    // The event never reached the queue, so nobody downstream will give these bytes back; without
    // this the peer's allowance would shrink for good.
    if (!emit(type, peer.id, peer.name, std::move(extra), content) && ledger_)
        ledger_->give(peer.id, bytes);
}

// Reserves room for one message of a peer, with separate counts for large and small ones, so that
// a few big messages do not use up the room of the small ones. A refusal leaves both counts
// unchanged.
bool InboundLedger::take(const std::string& peer, size_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Held& held = held_[peer];
    const int64_t size = static_cast<int64_t>(bytes);
    if (bytes > kInboundSmallMessage) {
        // The held.large > 0 test lets a single large message through when no other is
        // outstanding, even if it alone exceeds the bound; otherwise it could never be delivered.
        if (held.large > 0 && held.large + size > kInboundLargeBytesPerPeer)
            return false;
        held.large += size;
    } else {
        if (held.small + size > kInboundSmallBytesPerPeer)
            return false;
        held.small += size;
    }
    return true;
}

// Must get the same byte count that take() was given, because the size alone selects which of the
// two counts is lowered.
void InboundLedger::give(const std::string& peer, size_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = held_.find(peer);
    if (it == held_.end())
        return;
    int64_t& count = bytes > kInboundSmallMessage ? it->second.large : it->second.small;
    // Messages charged before a clear() may be given back after it, so the count stops at zero
    // instead of going negative and granting extra room.
    count = std::max<int64_t>(0, count - static_cast<int64_t>(bytes));
    if (it->second.large == 0 && it->second.small == 0)
        held_.erase(it);
}

void InboundLedger::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    held_.clear();
}

// ---------------------------------------------------------------- main loop

void Engine::run()
{
    // Tells zactor_new(), which is waiting in the creating thread, that the engine is up.
    zsock_signal(pipe_, 0);
    while (!terminated_) {
        // pipe, inbox, beacon and gossip, then the mailboxes of peers whose outbox waits
        std::vector<zmq_pollitem_t>& items = pollItems_;
        // Rebuilt on every pass, since commands can create or close the sockets in between. The
        // pipe stays at index 0; an index of -1 marks a source that is not polled this time.
        items.clear();
        items.push_back({zsock_resolve(pipe_), 0, ZMQ_POLLIN, 0});
        int inboxIndex = -1, beaconIndex = -1, gossipIndex = -1;
        if (inbox_) {
            inboxIndex = static_cast<int>(items.size());
            items.push_back({zsock_resolve(inbox_), 0, ZMQ_POLLIN, 0});
        }
        if (beaconOn_) {
            beaconIndex = static_cast<int>(items.size());
            items.push_back({nullptr, beacon_.fd(), ZMQ_POLLIN, 0});
        }
        if (gossip_) {
            gossipIndex = static_cast<int>(items.size());
            items.push_back({zsock_resolve(gossip_), 0, ZMQ_POLLIN, 0});
        }
        bool outboxesWait = false;
        for (const auto& [id, peer] : peers_)
            if (!peer.outbox.empty() && peer.mailbox) {
                // Only mailboxes with queued messages are polled for output. An idle mailbox is
                // nearly always writable and would make the poll return at once, turning the loop
                // into a busy one.
                items.push_back({peer.mailbox, 0, ZMQ_POLLOUT, 0});
                outboxesWait = true;
            }
        // The 50 ms limit keeps tick() running when nothing arrives, so timers can fire late by
        // about that much.
        int rc = zmq_poll(items.data(), static_cast<int>(items.size()), 50);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (items[0].revents & ZMQ_POLLIN) {
            // commands come in bursts (a whisper per message): take those already waiting
            bool ended = false;
            for (int i = 0; i < 100 && !terminated_ && !ended; ++i) {
                // The poll has reported the first message, so a plain receive will do; the later
                // ones must not block when the burst is over.
                zmsg_t* msg = i == 0 ? zmsg_recv(pipe_) : zmsg_recv_nowait(pipe_);
                if (!msg) {
                    // Only a terminated context ends the engine here; an interrupted receive just
                    // ends this burst.
                    ended = i == 0 && zmq_errno() == ETERM;
                    break;
                }
                ended = !handlePipe(msg);
            }
            if (ended)
                break;
        }
        // inbox_ is tested again because a STOP handled just above may have destroyed it after the
        // poll.
        if (inboxIndex >= 0 && inbox_ && (items[inboxIndex].revents & ZMQ_POLLIN)) {
            // drain a bounded batch so that commands and timers keep their turn
            for (int i = 0; i < 100 && inbox_ && handleInbox(); ++i) {
            }
        }
        if (beaconIndex >= 0 && beaconOn_ && (items[beaconIndex].revents & ZMQ_POLLIN))
            handleBeacon();
        if (gossipIndex >= 0 && gossip_ && (items[gossipIndex].revents & ZMQ_POLLIN))
            handleGossip();
        if (outboxesWait)
            flushOutboxes();
        tick();
    }
}

// ---------------------------------------------------------------- start and stop

bool Engine::start()
{
    if (started_)
        return true;
    // Charges left from an earlier run would count against peers that return.
    if (ledger_)
        ledger_->clear();
    inbox_ = zsock_new(ZMQ_ROUTER);
    // Lets a peer that reconnects under the same identity take over from its old connection; by
    // default a ROUTER refuses the newcomer.
    zsock_set_router_handover(inbox_, 1);
    zsock_set_rcvhwm(inbox_, kInboxQueueLimit);
    // The limit is held in 64 bits but this setter takes an int, so larger values are capped at
    // INT32_MAX.
    if (maxMessageSize_ > 0)
        zsock_set_maxmsgsize(inbox_, static_cast<int>(std::min<int64_t>(maxMessageSize_, INT32_MAX)));
    zsock_set_linger(inbox_, 0);
    if (cert_) {
        // Security options, like the others set above, must precede the bind, as libzmq applies
        // them only to later binds.
        zcert_apply(cert_, inbox_);
        zsock_set_curve_server(inbox_, 1);
        zsock_set_zap_domain(inbox_, zapDomain_.c_str());
    }
    if (!endpointSetting_.empty()) {
        // after a stop the previous listener closes in the background: give it a moment
        int rc = zsock_bind(inbox_, "%s", endpointSetting_.c_str());
        // Retries up to 20 times, 25 ms apart, so the engine thread can be held here for about
        // half a second. Any error other than an address in use fails at once.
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
        // Due immediately, so the next tick() sends the first beacon without waiting for a full
        // interval.
        nextBeacon_ = zclock_mono();
        ZRE_DEBUG("%s beacons on %s (%s) port %d, mailbox %s", id_.c_str(), iface->name.c_str(),
            iface->address.c_str(), udpPort_, endpoint_.c_str());
    }
    // Must be set before the gossip table is replayed, because deliverGossip() creates peers only
    // on a started node.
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
        // Loops over a copy because deliverGossip() writes to gossipTable_ itself.
        auto table = gossipTable_;
        for (const auto& [key, value] : table)
            deliverGossip(key, value);
    }
    // a contender alone in its group wins: give discovery a couple of beacons first
    int64_t firstElection = zclock_mono() + std::min(2 * interval_ + 300, 3000);
    for (auto& [group, election] : elections_) {
        election.wave.clear();
        election.leader.clear();
        // With this cleared, a leader that was known before the stop is reported again.
        election.reported.clear();
        if (election.contest && ownGroups_.count(group))
            election.restartAt = firstElection;
    }
    return true;
}

// The gossip service and its table are left in place, so a later start() can publish and replay
// entries without a new GOSSIP command.
void Engine::stop()
{
    if (beaconOn_) {
        // The farewell has to go out before the beacon socket is closed.
        sendBeacon(0);
        beacon_.close();
        beaconOn_ = false;
    }
    for (auto& [id, peer] : peers_) {
        if (peer.mailbox) {
            // Gives the GOODBYE up to 500 ms to leave after the mailbox is closed.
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
        // Resets the round, its timers and the reported leader, while the wish to contest survives
        // for the next start().
        election = Election();
        election.contest = contest;
    }
    emit(EventType::Stop, id_, name_);
}

// ---------------------------------------------------------------- timers

void Engine::tick()
{
    int64_t now = zclock_mono();
    if (beaconOn_ && now >= nextBeacon_) {
        sendBeacon(mailboxPort_);
        // Counts from now rather than from the missed due time, so a delayed loop does not send a
        // burst of beacons to catch up.
        nextBeacon_ = now + interval_;
    }
    if (!started_)
        return;
    checkLiveness(now);
    regreetGossipPeers(now);
    runElectionTimers(now);
}

void runEngine(zsock_t* pipe, void* args)
{
    // The engine lives on this thread's stack, so it is destroyed as soon as run() returns.
    Engine engine(pipe, *static_cast<EngineArgs*>(args));
    engine.run();
}

} // namespace ombzre
