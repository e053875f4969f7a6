// The gossip service used by secure nodes against CZMQ's own zgossip actor, both ways, and
// the refusal of malformed gossip frames.
#include "zre_gossip.h"

#include <gtest/gtest.h>

using namespace ombzre;

namespace {

// Reads DELIVER messages until key arrives (true) or the time-out passes.
bool delivered(zactor_t* gossip, const std::string& key, const std::string& value, int timeoutMs = 3000)
{
    zpoller_t* poller = zpoller_new(gossip, nullptr);
    int64_t deadline = zclock_mono() + timeoutMs;
    bool found = false;
    while (!found && zclock_mono() < deadline) {
        // A null result means that the time ran out or the wait was interrupted; receiving after
        // it could block for good.
        if (!zpoller_wait(poller, static_cast<int>(deadline - zclock_mono())))
            break;
        // zstr_recvx allocates the strings, so each must be freed on every turn. A message with
        // fewer frames leaves the later pointers null, hence the tests before they are compared.
        char *cmd = nullptr, *k = nullptr, *v = nullptr;
        zstr_recvx(gossip, &cmd, &k, &v, NULL);
        // Messages for other keys are consumed as well, so a later call can't find them. Wait for
        // keys in the order in which they will arrive.
        found = cmd && k && v && std::string(cmd) == "DELIVER" && key == k && value == v;
        zstr_free(&cmd);
        zstr_free(&k);
        zstr_free(&v);
    }
    zpoller_destroy(&poller);
    return found;
}

// The '*' lets the system pick a free port, and the PORT command then asks the actor which one it
// got. Returns -1 if the reply holds no port.
int bindPort(zactor_t* gossip)
{
    zstr_sendx(gossip, "BIND", "tcp://127.0.0.1:*", NULL);
    zstr_sendx(gossip, "PORT", NULL);
    char *cmd = nullptr, *port = nullptr;
    zstr_recvx(gossip, &cmd, &port, NULL);
    int p = port ? atoi(port) : -1;
    zstr_free(&cmd);
    zstr_free(&port);
    return p;
}

TEST(ZreGossip, SpeaksTheProtocolOfCzmqZgossipBothWays)
{
    GossipArgs args;
    args.name = "ours";
    // Runs the same exchange twice with the roles swapped, so each implementation serves once as
    // broker and once as client.
    for (bool oursIsBroker : {true, false}) {
        zactor_t* ours = zactor_new(runGossip, &args);
        zactor_t* theirs = zactor_new(zgossip, const_cast<char*>("theirs"));
        zactor_t* broker = oursIsBroker ? ours : theirs;
        zactor_t* client = oursIsBroker ? theirs : ours;
        int port = bindPort(broker);
        ASSERT_GT(port, 0);
        // Published before the client connects, so the broker must pass on what it already holds.
        // The key "late" tests the other way: an entry published by a connected client reaches the
        // broker.
        zstr_sendx(broker, "PUBLISH", "early", "tcp://127.0.0.1:1001", NULL);
        std::string endpoint = "tcp://127.0.0.1:" + std::to_string(port);
        zstr_sendx(client, "CONNECT", endpoint.c_str(), NULL);
        EXPECT_TRUE(delivered(client, "early", "tcp://127.0.0.1:1001")) << oursIsBroker;
        zstr_sendx(client, "PUBLISH", "late", "tcp://127.0.0.1:1002", NULL);
        EXPECT_TRUE(delivered(broker, "late", "tcp://127.0.0.1:1002")) << oursIsBroker;
        zactor_destroy(&ours);
        zactor_destroy(&theirs);
    }
}

TEST(ZreGossip, BrokerForwardsBetweenClientsAndSurvivesGarbage)
{
    GossipArgs args;
    zactor_t* broker = zactor_new(runGossip, &args);
    int port = bindPort(broker);
    ASSERT_GT(port, 0);
    std::string endpoint = "tcp://127.0.0.1:" + std::to_string(port);

    // garbage from a raw client: short frames, wrong signature, version, command, lengths
    zsock_t* raw = zsock_new_dealer(endpoint.c_str());
    // In the last two frames the header is right and a length is wrong: one claims a key of 200
    // bytes with a single byte present, the other has a whole key but a value length of 0xFFFFFFFF
    // with nothing after it.
    const std::vector<std::vector<uint8_t>> garbage = {
        {}, {0xAA}, {0xAA, 0xA1, 1, 1}, {0xAA, 0xA0, 1, 2}, {0xAA, 0xA0, 9, 1},
        {0xAA, 0xA0, 2, 1, 200, 'k'}, {0xAA, 0xA0, 2, 1, 1, 'k', 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& g : garbage)
        zsock_send(raw, "b", g.data(), g.size());
    // PUBLISH before HELLO is answered with INVALID
    GossipMessage publish;
    publish.command = GossipCommand::Publish;
    publish.key = "sneaky";
    publish.value = "tcp://127.0.0.1:1";
    // Dereferenced directly, because these short strings fit their length fields.
    auto frame = *encodeGossip(publish);
    zsock_send(raw, "b", frame.data(), frame.size());
    // Without a time limit, a broker that doesn't answer would hang the test; with it, zframe_recv
    // returns null and the assertion reports it.
    zsock_set_rcvtimeo(raw, 2000);
    zframe_t* answer = zframe_recv(raw);
    ASSERT_TRUE(answer);
    auto decoded = decodeGossip(zframe_data(answer), zframe_size(answer));
    zframe_destroy(&answer);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->command, GossipCommand::Invalid);
    zsock_destroy(&raw);

    // The two clients use different implementations, a being CZMQ's and b ours, and neither
    // connects to the other. What one publishes can reach the other only through the broker, which
    // also shows that the broker still works after the malformed frames.
    zactor_t* a = zactor_new(zgossip, const_cast<char*>("a"));
    zactor_t* b = zactor_new(runGossip, &args);
    zstr_sendx(a, "CONNECT", endpoint.c_str(), NULL);
    zstr_sendx(b, "CONNECT", endpoint.c_str(), NULL);
    zstr_sendx(a, "PUBLISH", "from-a", "1", NULL);
    EXPECT_TRUE(delivered(b, "from-a", "1"));
    zstr_sendx(b, "PUBLISH", "from-b", "2", NULL);
    EXPECT_TRUE(delivered(a, "from-b", "2"));
    // The entry sent before HELLO must not have been stored or forwarded. The time-out is short
    // because a check for absence always uses all of it when it succeeds.
    EXPECT_FALSE(delivered(a, "sneaky", "tcp://127.0.0.1:1", 200));
    zactor_destroy(&a);
    zactor_destroy(&b);
    zactor_destroy(&broker);
}

} // namespace
