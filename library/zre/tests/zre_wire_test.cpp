// A node facing hand-made peers on the loopback interface: what it sends on the wire, and
// what it does with malformed, out-of-sequence and out-of-step input.
#include "zre_engine.h"
#include "zre_node.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

using namespace ombzre;

namespace {

constexpr int kPort = 47321;

// A fake peer: a DEALER towards the node under test and its own ROUTER inbox.
struct FakePeer {
    Uuid uuid = randomUuid();
    zsock_t* inbox = zsock_new(ZMQ_ROUTER);
    zsock_t* outbox = zsock_new(ZMQ_DEALER);
    int inboxPort = 0;
    uint16_t sequence = 0;
    uint8_t status = 0;

    explicit FakePeer(const std::string& nodeEndpoint, bool validId = true, const Uuid* fixedUuid = nullptr)
    {
        if (fixedUuid)
            uuid = *fixedUuid;
        // a random system port: a port another test used may still get late messages
        zsock_bind(inbox, "tcp://127.0.0.1:0");
        char* bound = zsock_last_endpoint(inbox);
        inboxPort = atoi(strrchr(bound, ':') + 1);
        zstr_free(&bound);
        uint8_t id[17];
        id[0] = validId ? 1 : 2;
        memcpy(id + 1, uuid.data(), 16);
        zmq_setsockopt(zsock_resolve(outbox), ZMQ_ROUTING_ID, id, sizeof id);
        zsock_set_linger(outbox, 0);
        zsock_set_linger(inbox, 0);
        zsock_connect(outbox, "%s", nodeEndpoint.c_str());
    }
    ~FakePeer()
    {
        zsock_destroy(&outbox);
        zsock_destroy(&inbox);
    }
    std::string id() const { return uuidToText(uuid); }
    void raw(const std::vector<uint8_t>& frame, const std::vector<std::string>& content = {})
    {
        zmsg_t* msg = zmsg_new();
        zmsg_addmem(msg, frame.data(), frame.size());
        for (const auto& c : content)
            zmsg_addmem(msg, c.data(), c.size());
        zmsg_send(&msg, outbox);
    }
    void send(Message m, const std::vector<std::string>& content = {}, std::optional<uint16_t> seq = {})
    {
        m.sequence = seq ? *seq : ++sequence;
        raw(*encodeMessage(m), content);
    }
    void hello(const std::string& group = "")
    {
        Message m;
        m.command = Command::Hello;
        m.endpoint = "tcp://127.0.0.1:" + std::to_string(inboxPort);
        if (!group.empty())
            m.groups.push_back(group);
        m.status = status;
        m.name = "fake";
        m.headers = {{"X-FAKE", "yes"}};
        send(m);
    }
    // ELECT or LEADER naming `candidate` in `group`.
    void sendGroup(Command command, const std::string& group, const std::string& candidate)
    {
        Message m;
        m.command = command;
        m.group = group;
        m.candidate = candidate;
        send(m);
    }
    // The next message of this command naming `candidate` that the node sent to our inbox
    // (others are skipped).
    std::optional<Message> receive(Command command, const std::string& candidate, int timeoutMs)
    {
        zpoller_t* poller = zpoller_new(inbox, nullptr);
        std::optional<Message> found;
        auto deadline = zclock_mono() + timeoutMs;
        while (!found && zclock_mono() < deadline && zpoller_wait(poller, static_cast<int>(deadline - zclock_mono()))) {
            zmsg_t* msg = zmsg_recv(inbox);
            zframe_t* body = nullptr; // after the routing id
            if (zmsg_size(msg) >= 2 && zmsg_first(msg))
                body = zmsg_next(msg);
            auto m = body ? decodeMessage(zframe_data(body), zframe_size(body)) : std::nullopt;
            zmsg_destroy(&msg);
            if (m && m->command == command && m->candidate == candidate)
                found = m;
        }
        zpoller_destroy(&poller);
        return found;
    }
};

class ZreWire : public ::testing::Test {
protected:
    void SetUp() override
    {
        node.setInterface("lo");
        node.setPort(kPort);
        node.setInterval(100);
        node.setExpiredTimeout(5000);
        node.setLogger([this](LogLevel, const std::string& text) {
            {
                std::lock_guard<std::mutex> lock(logMutex);
                logLines.push_back(text);
            }
        });
        ASSERT_TRUE(node.setHeader("X-NODE", "under-test"));
        node.join("G");
        ASSERT_TRUE(node.start());
    }
    // The next event within the time-out, or nullopt.
    std::optional<Event> next(int timeoutMs = 2000)
    {
        zpoller_t* poller = zpoller_new(node.socket(), nullptr);
        void* ready = zpoller_wait(poller, timeoutMs);
        zpoller_destroy(&poller);
        if (!ready)
            return std::nullopt;
        return node.receive();
    }
    // The next event of this type (others are skipped).
    std::optional<Event> nextOf(EventType type, int timeoutMs = 2000)
    {
        for (auto event = next(timeoutMs); event; event = next(timeoutMs))
            if (event->type == type)
                return event;
        return std::nullopt;
    }
    bool logged(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(logMutex);
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    Node node{"tested"};
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

TEST_F(ZreWire, HelloOnTheWireAndMessagesFromAFakePeer)
{
    FakePeer fake(node.endpoint());
    fake.hello("G");
    auto enter = next();
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->type, EventType::Enter);
    EXPECT_EQ(enter->peerUuid, fake.id());
    EXPECT_EQ(enter->peerName, "fake");
    EXPECT_EQ(enter->peerAddress, "tcp://127.0.0.1:" + std::to_string(fake.inboxPort));
    EXPECT_EQ(enter->headers.at("X-FAKE"), "yes");
    auto join = next();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->type, EventType::Join);
    EXPECT_EQ(join->group, "G");

    // the node greets back on the fake's inbox, with sequence 1 and its 17-octet id
    zpoller_t* poller = zpoller_new(fake.inbox, nullptr);
    ASSERT_TRUE(zpoller_wait(poller, 2000));
    zpoller_destroy(&poller);
    zmsg_t* greeting = zmsg_recv(fake.inbox);
    ASSERT_EQ(zmsg_size(greeting), 2u);
    zframe_t* id = zmsg_first(greeting);
    ASSERT_EQ(zframe_size(id), 17u);
    EXPECT_EQ(zframe_data(id)[0], 1);
    EXPECT_EQ(0, memcmp(zframe_data(id) + 1, node.uuidBytes().data(), 16));
    zframe_t* body = zmsg_next(greeting);
    auto hello = decodeMessage(zframe_data(body), zframe_size(body));
    zmsg_destroy(&greeting);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->command, Command::Hello);
    EXPECT_EQ(hello->sequence, 1);
    EXPECT_EQ(hello->endpoint, node.endpoint());
    EXPECT_EQ(hello->name, "tested");
    EXPECT_EQ(hello->groups, std::vector<std::string>{"G"});
    EXPECT_EQ(hello->status, 1);
    EXPECT_EQ(hello->headers, (std::vector<std::pair<std::string, std::string>>{{"X-NODE", "under-test"}}));

    Message whisper;
    whisper.command = Command::Whisper;
    fake.send(whisper, {std::string("a\0b", 3), ""});
    auto w = next();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->type, EventType::Whisper);
    ASSERT_EQ(zmsg_size(w->message), 2u);
    EXPECT_EQ(zframe_size(zmsg_first(w->message)), 3u);

    Message shout;
    shout.command = Command::Shout;
    shout.group = "OTHER"; // not ours: dropped silently
    fake.send(shout, {"x"});
    shout.group = "G";
    fake.send(shout, {"y"});
    auto s = next();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->type, EventType::Shout);
    EXPECT_EQ(s->group, "G");
    EXPECT_EQ(node.peersByGroup("G"), std::vector<std::string>{fake.id()});
    EXPECT_EQ(node.peerHeader(fake.id(), "X-FAKE"), "yes");
    EXPECT_EQ(node.peerName(fake.id()), "fake");

    Message goodbye;
    goodbye.command = Command::Goodbye;
    fake.send(goodbye);
    auto exit = next();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->type, EventType::Exit);
    EXPECT_TRUE(node.peers().empty());
}

TEST_F(ZreWire, MalformedFramesAreDroppedAndTheNodeCarriesOn)
{
    FakePeer fake(node.endpoint());
    // before HELLO: everything but HELLO from an unknown peer is dropped
    Message ping;
    ping.command = Command::Ping;
    fake.send(ping);
    const std::vector<std::vector<uint8_t>> garbage = {
        {}, {0xAA}, {0xAA, 0xA1, 3, 2, 0}, {0xBB, 0xA1, 6, 2, 0, 1}, {0xAA, 0xA1, 6, 9, 0, 1},
        {0xAA, 0xA1, 42, 2, 0, 1}, {0xAA, 0xA1, 1, 2, 0, 1, 200, 't'},
        {0xAA, 0xA1, 1, 2, 0, 1, 0, 0x7F, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& g : garbage)
        fake.raw(g);
    FakePeer badId(node.endpoint(), false);
    badId.hello();
    EXPECT_FALSE(next(300));
    EXPECT_TRUE(logged("unknown command id"));
    EXPECT_TRUE(logged("wrong message signature"));
    EXPECT_TRUE(logged("wrong protocol version"));
    EXPECT_TRUE(logged("without a valid sender id"));

    // a HELLO whose sequence is not 1 does not make a peer
    fake.sequence = 4;
    fake.hello();
    EXPECT_FALSE(next(300));
    fake.sequence = 0;
    fake.hello();
    auto enter = next();
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->type, EventType::Enter);
    // garbage from a known peer is dropped without dropping the peer
    for (const auto& g : garbage)
        fake.raw(g);
    fake.send(ping);
    EXPECT_FALSE(next(300));
    EXPECT_EQ(node.peers().size(), 1u);
}

TEST_F(ZreWire, LostMessagesAndStatusOutOfStepDropThePeer)
{
    struct Case {
        const char* what;
        std::function<void(FakePeer&)> fault;
    };
    const Case cases[] = {
        {"sequence gap", [](FakePeer& f) {
             Message w;
             w.command = Command::Whisper;
             f.send(w, {"x"}, uint16_t(5));
         }},
        {"repeated sequence", [](FakePeer& f) {
             Message w;
             w.command = Command::Whisper;
             f.send(w, {"x"}, uint16_t(1));
         }},
        {"join status out of step", [](FakePeer& f) {
             Message j;
             j.command = Command::Join;
             j.group = "G";
             j.status = 3;
             f.send(j);
         }},
        {"leave status out of step", [](FakePeer& f) {
             Message l;
             l.command = Command::Leave;
             l.group = "G";
             l.status = 0;
             f.send(l);
         }},
    };
    for (const auto& c : cases) {
        FakePeer fake(node.endpoint());
        fake.hello();
        auto enter = next();
        ASSERT_TRUE(enter) << c.what;
        ASSERT_EQ(enter->type, EventType::Enter) << c.what;
        c.fault(fake);
        auto exit = next();
        ASSERT_TRUE(exit) << c.what;
        EXPECT_EQ(exit->type, EventType::Exit) << c.what;
        EXPECT_EQ(exit->peerUuid, fake.id()) << c.what;
    }
    // a second HELLO means the peer restarted: it leaves and enters again
    {
        FakePeer fake(node.endpoint());
        fake.hello();
        ASSERT_TRUE(next());
        fake.sequence = 0;
        fake.hello();
        auto exit = next();
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->type, EventType::Exit);
        auto again = next();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->type, EventType::Enter);
        EXPECT_EQ(again->peerUuid, fake.id());
    }
    // in step: status 1 after a HELLO carrying 0
    FakePeer fake(node.endpoint());
    fake.hello();
    ASSERT_TRUE(next());
    Message join;
    join.command = Command::Join;
    join.group = "H";
    join.status = 1;
    fake.send(join);
    auto j = next();
    ASSERT_TRUE(j);
    EXPECT_EQ(j->type, EventType::Join);
    EXPECT_EQ(j->group, "H");
}

// Elections end the way every ZRE node ends them: a member that learns the leader passes
// LEADER on to every member, the one it heard it from included, and the winner reports itself
// once LEADER has come back from each member.
TEST_F(ZreWire, AMemberPassesLeaderBackToTheWinner)
{
    Uuid lowest{}; // no node's id is lower
    FakePeer fake(node.endpoint(), true, &lowest);
    fake.hello("G");
    ASSERT_TRUE(nextOf(EventType::Join));
    node.contest("G");
    node.ownGroups(); // answered once the contest is in place
    fake.sendGroup(Command::Elect, "G", fake.id());
    ASSERT_TRUE(fake.receive(Command::Elect, fake.id(), 2000)) << "the wave is not echoed";
    fake.sendGroup(Command::Leader, "G", fake.id());
    auto leader = nextOf(EventType::Leader);
    ASSERT_TRUE(leader);
    EXPECT_EQ(leader->peerUuid, fake.id());
    EXPECT_EQ(leader->group, "G");
    EXPECT_TRUE(fake.receive(Command::Leader, fake.id(), 2000)) << "LEADER is not passed back to the winner";
}

TEST_F(ZreWire, TheWinnerCompletesWhenEveryMemberPassedLeaderBack)
{
    Uuid highest;
    highest.fill(0xFF);
    FakePeer fake(node.endpoint(), true, &highest);
    fake.hello("G");
    ASSERT_TRUE(nextOf(EventType::Join));
    node.contest("G");
    // the node's wave; its only member echoes it
    ASSERT_TRUE(fake.receive(Command::Elect, node.uuid(), 3000));
    fake.sendGroup(Command::Elect, "G", node.uuid());
    ASSERT_TRUE(fake.receive(Command::Leader, node.uuid(), 2000));
    EXPECT_FALSE(nextOf(EventType::Leader, 300)) << "reported before the member passed LEADER back";
    // a win that is never passed back starts over after a while
    ASSERT_TRUE(fake.receive(Command::Elect, node.uuid(), 3000));
    EXPECT_FALSE(nextOf(EventType::Leader, 10));
    fake.sendGroup(Command::Elect, "G", node.uuid());
    ASSERT_TRUE(fake.receive(Command::Leader, node.uuid(), 2000));
    fake.sendGroup(Command::Leader, "G", node.uuid());
    auto leader = nextOf(EventType::Leader);
    ASSERT_TRUE(leader);
    EXPECT_EQ(leader->peerUuid, node.uuid());
    EXPECT_EQ(leader->group, "G");
}

TEST_F(ZreWire, BadBeaconsAreIgnoredAndAGoodOneIsFollowed)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto sendDatagram = [&](const std::vector<uint8_t>& d) {
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    };
    FakePeer fake(node.endpoint());
    Beacon beacon;
    beacon.uuid = fake.uuid;
    beacon.port = static_cast<uint16_t>(fake.inboxPort);
    auto good = encodeBeacon(beacon);
    auto secureOnPlainNode = good;
    secureOnPlainNode[3] = 3;
    secureOnPlainNode.resize(kBeaconSizeV3);
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {'Z'}, {'Z', 'R', 'E', 1}, std::vector<uint8_t>(good.begin(), good.end() - 1),
        std::vector<uint8_t>(300, 'Z'), {'Z', 'R', 'E', 9, 1, 2, 3}, secureOnPlainNode,
    };
    for (const auto& d : bad)
        sendDatagram(d);
    zpoller_t* poller = zpoller_new(fake.inbox, nullptr);
    // (a mailbox of an earlier node may still flush its GOODBYE to a reused port: only this
    // node's id counts)
    while (zpoller_wait(poller, 300)) {
        zmsg_t* early = zmsg_recv(fake.inbox);
        zframe_t* id = zmsg_first(early);
        EXPECT_FALSE(zframe_size(id) == 17 && !memcmp(zframe_data(id) + 1, node.uuidBytes().data(), 16))
            << "greeted before a valid beacon";
        zmsg_destroy(&early);
    }
    // a valid beacon makes the node connect and greet
    sendDatagram(good);
    EXPECT_TRUE(zpoller_wait(poller, 2000));
    zpoller_destroy(&poller);
    zmsg_t* greeting = zmsg_recv(fake.inbox);
    zframe_t* body = zmsg_last(greeting);
    auto hello = decodeMessage(zframe_data(body), zframe_size(body));
    zmsg_destroy(&greeting);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->command, Command::Hello);
    close(fd);
}

TEST_F(ZreWire, AFloodOfForgedBeaconsIsCapped)
{
    node.setVerbose(true);
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // forged peers stay pending until they expire: beacons lost to a full socket buffer on a
    // busy machine are made up by more of them
    for (int i = 0; i < 4000 && !(i % 400 == 0 && logged("too many peers")); ++i) {
        Beacon forged;
        forged.uuid = randomUuid();
        forged.port = 1; // nobody there
        auto d = encodeBeacon(forged);
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (i % 50 == 0)
            usleep(5000);
    }
    close(fd);
    // the node goes on: it answers and still meets a real peer
    FakePeer fake(node.endpoint());
    fake.hello();
    auto enter = next();
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->peerUuid, fake.id());
    EXPECT_TRUE(logged("too many peers"));
    node.setVerbose(false);
}

TEST_F(ZreWire, PeerHeardOnlyByBeaconsIsSilent)
{
    node.setSilentTimeout(300);
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    FakePeer fake(node.endpoint());
    fake.hello();
    auto enter = next();
    ASSERT_TRUE(enter);
    // no beacons: a quiet peer is not silent (only evasive, much later)
    EXPECT_FALSE(next(600));
    Beacon beacon;
    beacon.uuid = fake.uuid;
    beacon.port = static_cast<uint16_t>(fake.inboxPort);
    auto datagram = encodeBeacon(beacon);
    std::optional<Event> event;
    for (int i = 0; i < 20 && !event; ++i) {
        sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        event = next(100);
    }
    close(fd);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, EventType::Silent);
    EXPECT_EQ(event->peerUuid, fake.id());
}

TEST(ZreNodeApi, FramesOverTheSizeLimitCutThePeerOff)
{
    Node node;
    node.setInterface("lo");
    node.setPort(kPort + 2);
    ASSERT_TRUE(node.setMaxMessageSize(1000));
    ASSERT_TRUE(node.start());
    EXPECT_FALSE(node.setMaxMessageSize(2000));
    auto next = [&](int timeoutMs) -> std::optional<Event> {
        zpoller_t* poller = zpoller_new(node.socket(), nullptr);
        void* ready = zpoller_wait(poller, timeoutMs);
        zpoller_destroy(&poller);
        return ready ? node.receive() : std::nullopt;
    };
    FakePeer big(node.endpoint());
    big.hello();
    ASSERT_TRUE(next(2000));
    Message whisper;
    whisper.command = Command::Whisper;
    big.send(whisper, {std::string(2000, 'x')});
    EXPECT_FALSE(next(300));
    FakePeer small(node.endpoint());
    small.hello();
    ASSERT_TRUE(next(2000));
    small.send(whisper, {std::string(900, 'y')});
    auto w = next(2000);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->type, EventType::Whisper);
    EXPECT_EQ(w->peerUuid, small.id());
}

// A peer's messages waiting for the application are bounded (large ones by bytes, small ones
// apart), and so is what waits to be sent to a peer that does not read.
TEST(ZreNodeApi, WaitingMessagesOfAPeerAreBoundedBothWays)
{
    Node node;
    node.setInterface("lo");
    node.setPort(kPort + 3);
    std::mutex linesMutex;
    std::vector<std::string> lines;
    node.setLogger([&](LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> guard(linesMutex);
        lines.push_back(line);
    });
    ASSERT_TRUE(node.start());
    auto next = [&](int timeoutMs) -> std::optional<Event> {
        zpoller_t* poller = zpoller_new(node.socket(), nullptr);
        void* ready = zpoller_wait(poller, timeoutMs);
        zpoller_destroy(&poller);
        return ready ? node.tryReceive() : std::nullopt;
    };
    // waits until the line is logged, within the bound given: on a machine busy with other tests
    // the node may take tens of seconds to push 200 MB to its bound
    auto logged = [&](const std::string& text, int timeoutMs = 20000) {
        for (int i = 0; i < timeoutMs / 50; ++i) {
            {
                std::lock_guard<std::mutex> guard(linesMutex);
                for (const auto& line : lines)
                    if (line.find(text) != std::string::npos)
                        return true;
            }
            zclock_sleep(50);
        }
        return false;
    };
    // Each wait ends with what it waits for; its bound is only there for a node that never answers
    // (on a machine busy with other tests, moving the megabytes below takes seconds).
    constexpr int kEventMs = 20000;
    FakePeer flood(node.endpoint());
    zsock_set_rcvhwm(flood.inbox, 1); // before the node connects to it: it barely reads
    flood.hello();
    auto enter = next(kEventMs);
    ASSERT_TRUE(enter);

    // inbound: 40 whispers of 4 MB nobody reads yet, then a small one
    Message whisper;
    whisper.command = Command::Whisper;
    const std::string large(4 * 1000 * 1000, 'L');
    for (int i = 0; i < 40; ++i)
        flood.send(whisper, {large});
    flood.send(whisper, {"small"});
    // the node answers a PING once it has taken everything before it
    Message ping;
    ping.command = Command::Ping;
    flood.send(ping);
    ASSERT_TRUE(flood.receive(Command::PingOk, "", 20000));
    EXPECT_TRUE(logged("the peer's messages waiting for the application are over their bound"));
    // Read up to the small one, the last sent: the large ones the node kept come before it.
    size_t largeCount = 0, smallCount = 0;
    while (smallCount == 0) {
        auto event = next(kEventMs);
        if (!event)
            break;
        if (event->type == EventType::Whisper && event->message)
            (zmsg_content_size(event->message) > 1000 ? largeCount : smallCount) += 1;
    }
    EXPECT_GE(largeCount, 1u);
    EXPECT_LE(largeCount * large.size(), static_cast<size_t>(kInboundLargeBytesPerPeer) + large.size());
    EXPECT_EQ(smallCount, 1u) << "a small message passes beside the large ones";
    flood.send(whisper, {large}); // read out: the peer may send again
    auto again = next(kEventMs);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->type, EventType::Whisper);

    // outbound: 200 whispers of 1 MB to the peer that does not read
    const std::string megabyte(1000 * 1000, 'M');
    for (int i = 0; i < 200; ++i) {
        zmsg_t* msg = zmsg_new();
        zmsg_addmem(msg, megabyte.data(), megabyte.size());
        node.whisper(flood.id(), &msg);
    }
    const auto sentAt = zclock_mono();
    const bool dropped = logged("dropped: its queue is full", 45000);
    EXPECT_TRUE(dropped) << [&] {
        std::lock_guard<std::mutex> guard(linesMutex);
        std::string all;
        for (const auto& line : lines)
            all += line + "\n";
        while (auto event = next(100))
            all += "event " + std::to_string(int(event->type)) + " after " + std::to_string(zclock_mono() - sentAt) + " ms\n";
        return all;
    }();
}

TEST(ZreNodeApi, GossipPeerDroppedForLostMessagesIsGreetedAgain)
{
    // a broker that knows a fake peer's mailbox
    zactor_t* broker = zactor_new(zgossip, const_cast<char*>("broker"));
    zstr_sendx(broker, "BIND", "tcp://127.0.0.1:*", NULL);
    zstr_sendx(broker, "PORT", NULL);
    char *cmd = nullptr, *port = nullptr;
    zstr_recvx(broker, &cmd, &port, NULL);
    std::string brokerEndpoint = std::string("tcp://127.0.0.1:") + port;
    zstr_free(&cmd);
    zstr_free(&port);

    zsock_t* holder = zsock_new(ZMQ_ROUTER);
    int mailboxPort = zsock_bind(holder, "tcp://127.0.0.1:*");
    zsock_destroy(&holder);
    Node node;
    node.setEndpoint("tcp://127.0.0.1:" + std::to_string(mailboxPort));
    node.setInterval(100);
    ASSERT_TRUE(node.gossipConnect(brokerEndpoint));
    ASSERT_TRUE(node.start());
    FakePeer fake(node.endpoint());
    std::string fakeEndpoint = "tcp://127.0.0.1:" + std::to_string(fake.inboxPort);
    zstr_sendx(broker, "PUBLISH", fake.id().c_str(), fakeEndpoint.c_str(), NULL);

    zpoller_t* poller = zpoller_new(fake.inbox, nullptr);
    auto nextHello = [&]() -> bool {
        while (zpoller_wait(poller, 3000)) {
            zmsg_t* msg = zmsg_recv(fake.inbox);
            zframe_t* body = zmsg_last(msg);
            auto m = decodeMessage(zframe_data(body), zframe_size(body));
            zmsg_destroy(&msg);
            if (m && m->command == Command::Hello)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(nextHello()); // the node learnt the fake from the broker
    fake.hello();
    Message whisper;
    whisper.command = Command::Whisper;
    fake.send(whisper, {"x"}, uint16_t(9));
    // dropped for the gap, then greeted again from what the gossip told
    EXPECT_TRUE(nextHello());
    zpoller_destroy(&poller);
    zactor_destroy(&broker);
}

TEST(ZreNodeApi, SettingsAndRefusals)
{
    Node node;
    EXPECT_EQ(node.uuid().size(), 32u);
    EXPECT_EQ(node.name(), node.uuid().substr(0, 6));
    EXPECT_TRUE(node.setName("renamed"));
    EXPECT_EQ(node.name(), "renamed");
    EXPECT_FALSE(node.setName(std::string(256, 'n')));
    EXPECT_FALSE(node.setHeader(std::string(256, 'k'), "v"));
    EXPECT_FALSE(node.setInterface("no-such-interface0"));
    EXPECT_FALSE(node.join(std::string(256, 'g')));
    EXPECT_FALSE(node.started());
    node.setPort(0);
    ASSERT_TRUE(node.setInterface("127.0.0.1"));
    EXPECT_FALSE(node.start()); // no beacon port
    node.setPort(kPort + 1);
    EXPECT_TRUE(node.start());
    EXPECT_TRUE(node.started());
    EXPECT_EQ(node.endpoint().rfind("tcp://127.0.0.1:", 0), 0u);
    EXPECT_FALSE(node.setName("late"));
    node.stop();
    auto stop = node.receive();
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->type, EventType::Stop);
    EXPECT_EQ(stop->peerUuid, node.uuid());
    EXPECT_FALSE(node.started());
    // a mailbox endpoint that cannot be bound fails the start
    zsock_t* holder = zsock_new(ZMQ_ROUTER);
    int taken = zsock_bind(holder, "tcp://127.0.0.1:*");
    Node other;
    other.setEndpoint("tcp://127.0.0.1:" + std::to_string(taken));
    EXPECT_FALSE(other.start());
    zsock_destroy(&holder);
}

} // namespace
