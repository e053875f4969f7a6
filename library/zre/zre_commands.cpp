// Commands from the node over the engine's pipe: settings, life cycle, groups, messages
// and queries.
#include "zre_engine_private.h"

#include <algorithm>

namespace ombzre {

namespace {

// A batch of whispers packed in one frame by Node::whisperAll: per message its frame count,
// then per frame its size (4 bytes each, network order) and its bytes. False when malformed.
bool unpackBatch(const uint8_t* data, size_t size, std::vector<Parts>& messages)
{
    // A message of two frames, "ab" and "c", takes 15 bytes: the count 2, the size 2, "ab", the
    // size 1, "c". Empty input gives true and no messages. After a false return, messages may
    // still hold those unpacked before the bad spot, so the caller must not use them.
    size_t pos = 0;
    auto get4 = [&](uint32_t& v) { return readUint32(data, size, pos, v); };
    while (pos < size) {
        uint32_t frames = 0;
        // Each frame needs at least its 4-byte size, so the count is checked against what is left
        // before looping. In the 15-byte example, 11 bytes remain after the count and 11 / 4 = 2,
        // so 2 frames pass and a claimed 3 is refused.
        if (!get4(frames) || frames > (size - pos) / 4)
            return false;
        Parts parts;
        for (uint32_t i = 0; i < frames; ++i) {
            uint32_t length = 0;
            // Compares with the remainder instead of testing pos + length, a sum that could wrap
            // where size_t has 32 bits.
            if (!get4(length) || size - pos < length)
                return false;
            parts.emplace_back(data + pos, length);
            pos += length;
        }
        messages.push_back(std::move(parts));
    }
    return true;
}

} // namespace

// Owns msg and destroys it at the end, so a branch must not return early without doing that
// itself. The first frame names the command and each branch pops its arguments in order. Whether a
// command is answered is part of the contract with the node: a reply added or left out would put
// later answers out of step. Shutdown is signalled through terminated_, not through the return
// value.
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
        // The key is popped in its own statement because both frames come off the front of the
        // same message and their order matters.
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
        // The keys are the raw 32 bytes, not Z85 text. They are left alone once started, because
        // start() has by then applied the certificate to the bound mailbox.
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
    } else if (cmd == "SET TRUST") {
        if (!started_)
            trusted_.setFolder(popText(msg));
    } else if (cmd == "SET INTERVAL") {
        interval_ = std::max(10, toInt(popText(msg), interval_));
        // Pulls the next beacon closer when the interval shrinks: if it was due in 900 ms and the
        // interval becomes 100, it goes out in 100 ms. A longer interval leaves the beacon already
        // scheduled where it is and counts from there.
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
            // BIND itself brings no answer, so the port is asked for afterwards, and a positive
            // number is taken as proof that the bind worked.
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
        // secureGossip_ is set only when ensureGossip() created the service with a certificate in
        // place. A certificate set after the service exists does not turn it into a secure one, so
        // SET CERT has to come before the first GOSSIP command.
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
        // True means only that the request was handed to the gossip service, not that the
        // connection stands.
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
        // The flag goes in first because membershipChanged() schedules an election only for a
        // contested group. Before START nothing is scheduled here; start() later sets the timer
        // for each contested group the node belongs to.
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
                // The command and group frames are popped already, so msg holds just the content.
                // The same msg goes to each peer in turn, so sendTo() must leave it intact; it is
                // destroyed once, at the end of this method.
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
        // One malformed message discards the whole batch, including those unpacked before it.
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
        // Has to stay after the sends, since the parts were built from pointers into this frame.
        zframe_destroy(&packed);
    } else if (cmd == "ENDPOINT") {
        // After a stop the endpoint is empty, and the answer is then OK followed by an empty
        // frame.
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
            // The set merges the peers' groups, so a group that two peers share is listed once.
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
        // Keeps a missing value apart from an empty one: an unknown header answers NONE, while a
        // header set to "" answers OK with an empty frame. A peer that is unknown or not ready
        // also gives NONE.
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

} // namespace ombzre
