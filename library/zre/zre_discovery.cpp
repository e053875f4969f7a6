// Discovery: beacons sent and heard, the gossip service and what it delivers.
#include "zre_engine_private.h"
#include "zre_gossip.h"

#include <cstring>

namespace ombzre {

// A real port announces the node, while port 0, sent by stop(), tells the others that it leaves.
// With a certificate the beacon becomes version 3 and grows by the 32-byte public key, from 22 to
// 54 bytes.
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
    // Takes at most 64 datagrams per call, so that a flood of beacons cannot keep the main loop
    // from its other work. A failed receive uses up one of these turns too, unless nothing is
    // waiting, which ends the call.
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
        // The node's own broadcasts can come back to it.
        if (beacon->uuid == uuid_)
            continue;
        bool secure = cert_ != nullptr;
        // Secure and plain nodes do not meet: with a certificate only version 3 counts, without
        // one only version 1.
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
        // A beacon carries only a port, so the peer's address is the one the datagram came from.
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
    // Created on first use and kept. Whether a certificate is present at that moment decides which
    // service runs, and the verbose setting is also read only then.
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
            // zactor_new() waits for the new thread's signal before returning, so runGossip must
            // be done with args, a local of this block, by the time it signals.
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
    // A secure node publishes "endpoint|key", a plain one just the endpoint. The Z85 alphabet has
    // no '|', so the bar cannot be part of the key.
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
    // Stored even while the node is stopped or uses beacons: start() replays the table, and
    // regreetGossipPeers() looks entries up in it.
    gossipTable_[key] = value;
    if (started_ && !beaconOn_ && !findPeer(uuidToText(*uuid))) {
        if (cert_ && !peerKey) {
            ZRE_DEBUG("gossip entry of %s has no key: ignored by a secure node", key.c_str());
            return;
        }
        createPeer(*uuid, endpoint, peerKey);
    }
}

void Engine::regreetGossipPeers(int64_t now)
{
    // Each entry gets a single try once its time has come, and is erased whether or not a peer was
    // created. Entries not yet due stay.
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
}

} // namespace ombzre
