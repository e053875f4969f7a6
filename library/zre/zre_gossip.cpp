// Gossip service with CURVE, speaking the ZGOSSIP protocol.
#include "zre_gossip.h"
#include "zre_engine.h"

#include <map>
#include <set>
#include <vector>

namespace ombzre {

namespace {

std::string popString(zmsg_t* msg)
{
    // Null when the message has no frame left, which makes a missing argument read as "". The text
    // ends at the first zero byte, unlike popText.
    char* s = zmsg_popstr(msg);
    std::string text = s ? s : "";
    zstr_free(&s);
    return text;
}

// One node of the gossip network, run by a single thread, so nothing here is locked. It can serve
// clients through server_ and be a client of several brokers through remotes_ at the same time.
// Tuples from the node, the clients and the brokers all pass through accept(), which keeps the
// table and spreads what is new.
class Gossip {
public:
    Gossip(zsock_t* pipe, const GossipArgs& args) : pipe_(pipe), args_(args) {}
    ~Gossip()
    {
        for (auto* remote : remotes_)
            zsock_destroy(&remote);
        zsock_destroy(&server_);
    }

    void run()
    {
        // zactor_new waits for this signal, so it must come before the loop.
        zsock_signal(pipe_, 0);
        int64_t nextPing = zclock_mono() + kPingInterval;
        while (!terminated_) {
            // Rebuilt each turn because BIND and CONNECT change the set of sockets. The order
            // (pipe, server, remotes) is what the index below relies on.
            std::vector<zmq_pollitem_t> items;
            items.push_back({zsock_resolve(pipe_), 0, ZMQ_POLLIN, 0});
            if (server_)
                items.push_back({zsock_resolve(server_), 0, ZMQ_POLLIN, 0});
            for (auto* remote : remotes_)
                items.push_back({zsock_resolve(remote), 0, ZMQ_POLLIN, 0});
            // The 200 ms limit lets the ping timer run when no socket has anything to read.
            int rc = zmq_poll(items.data(), static_cast<int>(items.size()), 200);
            if (rc < 0 && errno != EINTR)
                break;
            if (rc > 0) {
                size_t i = 0;
                if (items[i++].revents & ZMQ_POLLIN)
                    handlePipe();
                if (server_ && i < items.size() && (items[i++].revents & ZMQ_POLLIN))
                    handleServer();
                std::vector<zsock_t*> remotes = remotes_;
                // A CONNECT handled just above makes this list longer than the poll items; the
                // bound on i leaves the new socket for the next turn.
                for (size_t r = 0; r < remotes.size() && i < items.size(); ++r, ++i)
                    if (items[i].revents & ZMQ_POLLIN)
                        handleRemote(remotes[r]);
            }
            if (zclock_mono() >= nextPing) {
                // keeps our registration alive at the brokers; an INVALID answer re-greets
                GossipMessage ping;
                ping.command = GossipCommand::Ping;
                for (auto* remote : remotes_)
                    sendTo(remote, ping);
                // Counted from now, so a late turn is not followed by a burst of pings.
                nextPing = zclock_mono() + kPingInterval;
            }
        }
    }

private:
    static constexpr int kPingInterval = 1000;

    void log(LogLevel level, const std::string& text)
    {
        if (args_.log)
            args_.log->write(level, "gossip: " + text);
    }

    // Both own keys must be set. Call it before connecting, as the CURVE options apply only to
    // connections made afterwards.
    void applyClientKeys(zsock_t* socket, const CurveKey& serverKey)
    {
        zsock_set_curve_publickey_bin(socket, args_.publicKey->data());
        zsock_set_curve_secretkey_bin(socket, args_.secretKey->data());
        zsock_set_curve_serverkey_bin(socket, serverKey.data());
    }

    // routing is the client's id, which a ROUTER socket needs as the first frame; leave it null
    // for a broker's DEALER. Encoding comes first so that a message that cannot be encoded leaves
    // no lone id frame behind. Sends do not block, so one full queue cannot stall the loop.
    bool sendTo(zsock_t* socket, const GossipMessage& m, const std::string* routing = nullptr)
    {
        auto frame = encodeGossip(m);
        if (!frame)
            return false;
        void* handle = zsock_resolve(socket);
        if (routing && zmq_send(handle, routing->data(), routing->size(), ZMQ_SNDMORE | ZMQ_DONTWAIT) < 0)
            return false;
        return zmq_send(handle, frame->data(), frame->size(), ZMQ_DONTWAIT) >= 0;
    }

    void handlePipe()
    {
        zmsg_t* msg = zmsg_recv(pipe_);
        // An interrupted receive ends the actor just as $TERM does.
        if (!msg) {
            terminated_ = true;
            return;
        }
        std::string cmd = popString(msg);
        if (cmd == "$TERM") {
            terminated_ = true;
        } else if (cmd == "VERBOSE") {
            verbose_ = true;
        } else if (cmd == "BIND") {
            std::string endpoint = popString(msg);
            zsock_destroy(&server_);
            server_ = zsock_new(ZMQ_ROUTER);
            zsock_set_linger(server_, 0);
            // Leaves 512 bytes beyond the largest value for the rest of the message. libzmq drops
            // the connection of a peer that sends more.
            zsock_set_maxmsgsize(server_, static_cast<int>(kGossipMaxValue + 512));
            // Security options must be set before the bind. Without both keys the server accepts
            // plain connections.
            if (args_.publicKey && args_.secretKey) {
                zsock_set_curve_publickey_bin(server_, args_.publicKey->data());
                zsock_set_curve_secretkey_bin(server_, args_.secretKey->data());
                zsock_set_curve_server(server_, 1);
                zsock_set_zap_domain(server_, args_.zapDomain.c_str());
            }
            port_ = zsock_bind(server_, "%s", endpoint.c_str());
            if (port_ < 0) {
                log(LogLevel::Error, "could not bind to " + endpoint);
                zsock_destroy(&server_);
                port_ = -1;
            } else if (port_ == 0) {
                port_ = 1; // explicit endpoints without a port number to report
            }
        } else if (cmd == "PORT") {
            // Answers -1 when no bind has succeeded, so the node can tell failure from a port.
            zstr_sendx(pipe_, "PORT", std::to_string(port_).c_str(), NULL);
        } else if (cmd == "CONNECT") {
            std::string endpoint = popString(msg);
            // The broker's public key in Z85 text; empty, or left out, for a connection without
            // CURVE.
            std::string key = popString(msg);
            zsock_t* remote = zsock_new(ZMQ_DEALER);
            zsock_set_linger(remote, 0);
            zsock_set_maxmsgsize(remote, static_cast<int>(kGossipMaxValue + 512));
            zsock_set_sndtimeo(remote, 0);
            if (!key.empty()) {
                auto serverKey = keyFromZ85(key);
                if (serverKey && args_.publicKey && args_.secretKey)
                    applyClientKeys(remote, *serverKey);
                else
                    log(LogLevel::Error, "CURVE connection to " + endpoint + " without a usable key pair");
            }
            if (zsock_connect(remote, "%s", endpoint.c_str()) != 0) {
                log(LogLevel::Error, "bad gossip endpoint " + endpoint);
                zsock_destroy(&remote);
            } else {
                // The greeting is queued at once and leaves when the connection is up. The broker
                // ignores other messages from clients it has not greeted, answering INVALID.
                GossipMessage hello;
                hello.command = GossipCommand::Hello;
                sendTo(remote, hello);
                remotes_.push_back(remote);
            }
        } else if (cmd == "PUBLISH") {
            std::string key = popString(msg);
            std::string value = popString(msg);
            // No client to skip, so it goes to all of them. The node also gets its own tuple back
            // as DELIVER.
            accept(key, value, nullptr);
        }
        zmsg_destroy(&msg);
    }

    // Stores a new or changed tuple, tells the node and forwards it to everyone else.
    void accept(const std::string& key, const std::string& value, const std::string* fromClient)
    {
        auto it = tuples_.find(key);
        // This check ends the flooding. A tuple from a broker is forwarded to that same broker
        // too, which finds it unchanged and stops there.
        if (it != tuples_.end() && it->second == value)
            return;
        // The limit holds for new keys only; a known key can still change its value when the table
        // is full.
        if (it == tuples_.end() && tuples_.size() >= kGossipMaxTuples) {
            log(LogLevel::Warning, "tuple table full: " + key + " dropped");
            return;
        }
        tuples_[key] = value;
        zstr_sendx(pipe_, "DELIVER", key.c_str(), value.c_str(), NULL);
        GossipMessage publish;
        publish.command = GossipCommand::Publish;
        publish.key = key;
        publish.value = value;
        for (auto* remote : remotes_)
            sendTo(remote, publish);
        // The client that sent the tuple already has it.
        for (const auto& client : clients_)
            if (!fromClient || client != *fromClient)
                sendTo(server_, publish, &client);
    }

    void handleServer()
    {
        zmsg_t* msg = zmsg_recv(server_);
        if (!msg)
            return;
        zframe_t* routing = zmsg_pop(msg);
        zframe_t* body = zmsg_pop(msg);
        if (routing && body) {
            std::string client(reinterpret_cast<const char*>(zframe_data(routing)), zframe_size(routing));
            std::string error;
            auto m = decodeGossip(zframe_data(body), zframe_size(body), &error);
            GossipMessage answer;
            if (!m) {
                log(LogLevel::Warning, "message dropped: " + error);
            } else if (m->command == GossipCommand::Hello) {
                // A client already registered may greet again even when the limit is reached, and
                // gets the whole table once more.
                if (!clients_.count(client) && clients_.size() >= kGossipMaxTuples) {
                    log(LogLevel::Warning, "too many gossip clients: HELLO dropped");
                    zframe_destroy(&routing);
                    zframe_destroy(&body);
                    zmsg_destroy(&msg);
                    return;
                }
                clients_.insert(client);
                answer.command = GossipCommand::Publish;
                for (const auto& [key, value] : tuples_) {
                    answer.key = key;
                    answer.value = value;
                    sendTo(server_, answer, &client);
                }
            } else if (!clients_.count(client)) {
                // Typically a client from before a restart: its next ping lands here, and INVALID
                // makes it greet again and republish (see handleRemote).
                answer.command = GossipCommand::Invalid;
                sendTo(server_, answer, &client);
            } else if (m->command == GossipCommand::Publish) {
                // Needed besides the socket's limit, whose extra 512 bytes can let a slightly
                // oversized value through.
                if (m->value.size() > kGossipMaxValue)
                    log(LogLevel::Warning, "oversized tuple value dropped");
                else
                    accept(m->key, m->value, &client);
            } else if (m->command == GossipCommand::Ping) {
                answer.command = GossipCommand::Pong;
                sendTo(server_, answer, &client);
            } else {
                // Any other command ends the registration, so accept() no longer forwards to this
                // client.
                clients_.erase(client);
                answer.command = GossipCommand::Invalid;
                sendTo(server_, answer, &client);
            }
        }
        zframe_destroy(&routing);
        zframe_destroy(&body);
        zmsg_destroy(&msg);
    }

    void handleRemote(zsock_t* remote)
    {
        zmsg_t* msg = zmsg_recv(remote);
        if (!msg)
            return;
        // A DEALER receives no routing frame, so the body comes first. The frame stays owned by
        // msg and must not be destroyed separately.
        zframe_t* body = zmsg_first(msg);
        std::string error;
        auto m = body ? decodeGossip(zframe_data(body), zframe_size(body), &error) : std::nullopt;
        if (!m) {
            log(LogLevel::Warning, "message from broker dropped: " + error);
        } else if (m->command == GossipCommand::Publish) {
            if (m->value.size() > kGossipMaxValue)
                log(LogLevel::Warning, "oversized tuple value dropped");
            else
                accept(m->key, m->value, nullptr);
        } else if (m->command == GossipCommand::Invalid) {
            // the broker forgot us (it restarted): greet again and republish what we know
            GossipMessage hello;
            // HELLO must precede the tuples: a PUBLISH from an unknown client would only bring
            // another INVALID.
            hello.command = GossipCommand::Hello;
            sendTo(remote, hello);
            GossipMessage publish;
            publish.command = GossipCommand::Publish;
            for (const auto& [key, value] : tuples_) {
                publish.key = key;
                publish.value = value;
                sendTo(remote, publish);
            }
        }
        zmsg_destroy(&msg);
    }

    zsock_t* pipe_;
    GossipArgs args_;
    bool terminated_ = false;
    bool verbose_ = false;
    zsock_t* server_ = nullptr;
    int port_ = -1;
    std::vector<zsock_t*> remotes_;
    // Routing ids of the clients that greeted, as raw bytes.
    std::set<std::string> clients_;
    // Values are replaced, but no key is ever removed.
    std::map<std::string, std::string> tuples_;
};

} // namespace

void runGossip(zsock_t* pipe, void* args)
{
    // The arguments are copied before run() signals readiness, so the caller's GossipArgs need
    // only live until zactor_new returns.
    Gossip gossip(pipe, *static_cast<GossipArgs*>(args));
    gossip.run();
}

} // namespace ombzre
