// Peers: their mailboxes, greetings, the messages of the inbox, and liveness.
#include "zre_engine_private.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace ombzre {

// Both * and an empty text end up as an empty folder_, for which contains says yes to every key.
// Clearing loaded_ makes the next question read the new folder at once.
void TrustedKeys::setFolder(const std::string& folder)
{
    folder_ = folder == "*" ? std::string() : folder;
    keys_.clear();
    loaded_ = false;
}

bool TrustedKeys::contains(const CurveKey& key, int64_t now)
{
    if (folder_.empty())
        return true;
    // At most one read of the folder per second: keys loaded at 5000 still answer at 5999 and are
    // read again at 6000. A certificate added or removed counts from that read on.
    if (!loaded_ || now - loadedAt_ >= 1000) {
        load();
        loaded_ = true;
        loadedAt_ = now;
    }
    return keys_.count(key) > 0;
}

void TrustedKeys::load()
{
    namespace fs = std::filesystem;
    // Emptied first, so keys of deleted files disappear. If the folder can't be opened, the set
    // stays empty and no key matches.
    keys_.clear();
    std::error_code ec;
    fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        zcert_t* cert = zcert_load(it->path().c_str());
        if (!cert)
            continue;
        CurveKey key{};
        memcpy(key.data(), zcert_public_key(cert), key.size());
        keys_.insert(key);
        zcert_destroy(&cert);
    }
}

void closeMailbox(void*& mailbox)
{
    if (mailbox)
        zmq_close(mailbox);
    mailbox = nullptr;
}

// Checks, connects and greets, in that order; null means the peer was refused and peers_ is
// unchanged. The id must not be in peers_ yet, since an existing entry would have its mailbox
// overwritten. greeted says that the peer's HELLO is already in hand.
Peer* Engine::createPeer(const Uuid& uuid, const std::string& endpoint, const std::optional<CurveKey>& key,
    bool greeted)
{
    std::string id = uuidToText(uuid);
    if (cert_ && !key) {
        ZRE_DEBUG("peer %s without a public key ignored", id.c_str());
        return nullptr;
    }
    // a secure node neither connects to nor greets a peer whose key it does not trust
    if (cert_ && !trusted_.contains(*key, zclock_mono())) {
        // An untrusted key is warned about once. The bound on untrustedSeen_ keeps a stream of new
        // keys from growing the set; further ones show up in debug lines only.
        if (untrustedSeen_.size() < kMaxPendingPeers && untrustedSeen_.insert(*key).second)
            log(LogLevel::Warning, format("peer %s at %s: its public key %s is not among the trusted "
                "certificates: ignored", id.c_str(), endpoint.c_str(), keyToZ85(*key).c_str()));
        else
            ZRE_DEBUG("peer %s with an untrusted public key ignored", id.c_str());
        return nullptr;
    }
    size_t pending = 0;
    for (const auto& [other, p] : peers_)
        pending += p.ready ? 0 : 1;
    // A peer that greeted us skips the limit because onHello marks it ready right after this call.
    if (!greeted && pending >= kMaxPendingPeers) {
        ZRE_DEBUG("too many peers that did not say HELLO yet: %s ignored", id.c_str());
        return nullptr;
    }
    void* mailbox = zmq_socket(zsys_init(), ZMQ_DEALER);
    if (!mailbox) {
        log(LogLevel::Error, format("no socket left for peer %s: %s", id.c_str(), zmq_strerror(zmq_errno())));
        return nullptr;
    }
    // A byte of 1 followed by our uuid, 17 bytes in all, which is the shape handleInbox demands
    // from a sender. libzmq uses the id when it connects, so it has to be set before.
    uint8_t routing[17];
    routing[0] = 1;
    memcpy(routing + 1, uuid_.data(), 16);
    zmq_setsockopt(mailbox, ZMQ_ROUTING_ID, routing, sizeof routing);
    zsock_set_sndhwm(mailbox, kMailboxQueueLimit);
    // A full queue makes a send fail at once instead of blocking the engine thread; sendTo counts
    // on that to fall back to the outbox.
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
    // The receiver takes this as its starting point, so our next JOIN or LEAVE must carry exactly
    // one more.
    hello.status = status_;
    hello.name = name_;
    for (const auto& [k, v] : headers_)
        hello.headers.emplace_back(k, v);
    if (cert_)
        hello.headers.emplace_back("X-PUBLICKEY", zcert_public_txt(cert_));
    // HELLO has to be the first message through this mailbox: it gets sequence 1, and onHello
    // drops a greeting with another number.
    sendTo(peer, hello);
    return &peer;
}

void Engine::removePeer(const std::string& id, const char* reason, bool fault)
{
    auto it = peers_.find(id);
    if (it == peers_.end())
        return;
    // With beacons off, a peer that was dropped for a fault and is still in the gossip table gets
    // a time in regreet_. The delay is the interval held between 100 and 1000 ms: 5000 gives 1000,
    // 20 gives 100.
    if (fault && !beaconOn_ && gossipTable_.count(id))
        regreet_[id] = zclock_mono() + std::clamp(interval_, 100, 1000);
    // Taken out of the map before any event or membershipChanged, so groupPeers no longer returns
    // it. References to the entry are invalid from here on, including those held by callers.
    Peer peer = std::move(it->second);
    peers_.erase(it);
    droppedReported_.erase(id);
    closeMailbox(peer.mailbox);
    ZRE_DEBUG("peer %s (%s) removed: %s", id.c_str(), peer.name.c_str(), reason);
    // No ENTER was emitted for this peer, so there is no EXIT either.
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
    // Counted per peer, starting at 1. The failure paths below take the number back, because the
    // receiver treats a gap as lost messages and drops us.
    message.sequence = ++peer.sentSequence;
    auto frame = encodeMessage(message);
    if (!frame) {
        --peer.sentSequence;
        log(LogLevel::Warning, format("%s not sent to %s: a field is too long", commandName(message.command), peer.id.c_str()));
        return false;
    }
    std::vector<std::string> head = {std::string(frame->begin(), frame->end())};
    // Once anything waits in the outbox, newer messages must line up behind it, or they would
    // overtake it and arrive out of sequence.
    if (peer.outbox.empty() && sendParts(peer.mailbox, head, content))
        return true;
    // the mailbox's queue is full: the message waits in the outbox, within its bound
    int64_t bytes = static_cast<int64_t>(head[0].size());
    for (const auto& part : content)
        bytes += static_cast<int64_t>(part.second);
    // The bound applies only when something waits already, so a single message larger than the
    // bound still gets into an empty outbox.
    if (!peer.outbox.empty() && peer.outboxBytes + bytes > kOutboxBytesPerPeer) {
        --peer.sentSequence;
        int64_t now = zclock_mono();
        if (now - peer.droppedReported >= 1000) {
            peer.droppedReported = now;
            log(LogLevel::Warning, format("%s to %s dropped: its queue is full (%lld bytes wait)",
                commandName(message.command), peer.id.c_str(), static_cast<long long>(peer.outboxBytes)));
        }
        return false;
    }
    for (const auto& [data, size] : content)
        head.emplace_back(static_cast<const char*>(data), size);
    peer.outbox.push_back(std::move(head));
    peer.outboxBytes += bytes;
    return true;
}

void Engine::flushOutboxes()
{
    for (auto& [id, peer] : peers_) {
        // Stops at the first message the mailbox refuses, which keeps the order for this peer, and
        // moves on to the next peer.
        while (!peer.outbox.empty() && peer.mailbox && sendParts(peer.mailbox, peer.outbox.front(), {})) {
            for (const auto& frame : peer.outbox.front())
                peer.outboxBytes -= static_cast<int64_t>(frame.size());
            peer.outbox.pop_front();
        }
    }
}

// Clearing the flags lets EVASIVE and SILENT be reported again after the next quiet spell. When
// message is false, the silent clock runs on.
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

// Returns true whenever a message was taken, even a dropped one, so a caller can repeat until the
// inbox is empty. The content frames are destroyed at the end, so handlers must not keep the
// pointer they are given.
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
                // Counted before the dispatch, since handleMessage may remove the peer and leave
                // this pointer dangling.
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
    // The HELLO was number 1, so the next message must be 2.
    peer->wantSequence = 2;
    peer->name = hello.name;
    peer->headers = std::move(headers);
    peer->status = hello.status;
    // Set before the groups are announced below, as groupPeers skips peers that are not ready.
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
    // A copy, because removePeer erases the peer and goes on using the id it was given; a
    // reference to peer.id would dangle.
    std::string id = peer.id;
    switch (m.command) {
    case Command::Whisper:
        emitContent(EventType::Whisper, peer, {}, content);
        break;
    case Command::Shout:
        if (ownGroups_.count(m.group))
            emitContent(EventType::Shout, peer, {m.group}, content);
        break;
    case Command::Join:
    case Command::Leave: {
        // The status is one byte and wraps: after 255 the next one is 0.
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
        // The refresh in handleInbox has already recorded the sign of life.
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

void Engine::checkLiveness(int64_t now)
{
    // Evasive 5000 and expired 30000 give a ping every 5000 ms; with expired at 6000 it is 2000. A
    // third of the expiry leaves room for more than one ping before the peer is given up, and 50
    // is the floor.
    int pingEvery = std::max(50, std::min(evasive_, expired_ / 3));
    std::vector<std::string> expired;
    for (auto& [id, peer] : peers_) {
        int64_t heard = now - peer.lastHeard;
        int64_t quiet = now - peer.lastMessage;
        if (heard >= expired_) {
            // Collected here and removed after the loop, as erasing inside it would invalidate the
            // iteration.
            expired.push_back(id);
            continue;
        }
        if (!peer.ready)
            continue;
        if (quiet >= pingEvery && now >= peer.nextPing) {
            Message ping;
            ping.command = Command::Ping;
            sendTo(peer, ping);
            // Keeps a quiet peer from being pinged again on every call.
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
}

} // namespace ombzre
