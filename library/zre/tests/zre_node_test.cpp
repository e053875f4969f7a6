// Nodes in separate processes on the loopback interface: discovery, headers, messages,
// elections, orderly and abrupt exits, gossip brokers and CURVE.
#include "peers/zre_peer_process.h"

#include <czmq.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

using Peers = std::vector<std::unique_ptr<PeerProcess>>;

int freeTcpPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// What the peers reported and nobody waited for, for failure messages.
std::string dump(const Peers& peers)
{
    std::string out;
    for (const auto& p : peers) {
        out += "\n-- " + p->uuid() + ":";
        for (const auto& l : p->lines())
            out += "\n   " + l;
    }
    return out;
}

std::string tcp(int port) { return "tcp://127.0.0.1:" + std::to_string(port); }

Peers spawn(int count, const std::function<std::vector<std::string>(int)>& args)
{
    Peers peers;
    for (int i = 0; i < count; ++i)
        peers.push_back(std::make_unique<PeerProcess>(args(i)));
    for (auto& p : peers) {
        EXPECT_TRUE(p->ready());
    }
    return peers;
}

// Every peer reports ENTER of every other one.
void expectMesh(Peers& peers, int timeoutMs = 5000)
{
    for (auto& p : peers)
        for (auto& q : peers)
            if (p != q) {
                ASSERT_TRUE(p->waitPrefix("ENTER " + q->uuid() + " ", timeoutMs)) << "peer does not see " << q->uuid();
            }
}

std::vector<std::string> beaconArgs(int port, const std::string& name)
{
    return {"--iface", "lo", "--port", std::to_string(port), "--interval", "100", "--name", name};
}

long msSince(PeerProcess::Clock::time_point t)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(PeerProcess::Clock::now() - t).count());
}

TEST(ZreNodes, ThreeNodesMeetWithHeadersAndExchangeMessages)
{
    const int port = 47311;
    auto peers = spawn(3, [&](int i) {
        auto a = beaconArgs(port, "node" + std::to_string(i));
        a.insert(a.end(), {"--expiry", "5000", "--header", "X-ROLE=role" + std::to_string(i), "--join", "G"});
        return a;
    });
    for (size_t i = 0; i < peers.size(); ++i)
        for (size_t j = 0; j < peers.size(); ++j) {
            if (i == j)
                continue;
            auto enter = peers[i]->waitPrefix("ENTER " + peers[j]->uuid() + " ", 5000);
            ASSERT_TRUE(enter);
            EXPECT_EQ(*enter, "ENTER " + peers[j]->uuid() + " node" + std::to_string(j) + " " + peers[j]->endpoint()
                    + " X-ROLE=role" + std::to_string(j));
            EXPECT_TRUE(peers[i]->waitPrefix("JOIN " + peers[j]->uuid() + " G", 3000));
        }
    EXPECT_EQ(peers[0]->endpoint().rfind("tcp://127.0.0.1:", 0), 0u);

    // whispers are binary safe and keep their frames, empty ones included
    peers[0]->send("whisper " + peers[1]->uuid() + " 00ff00,-,414243");
    EXPECT_TRUE(peers[1]->waitPrefix("WHISPER " + peers[0]->uuid() + " 00ff00,-,414243", 3000));
    peers[1]->send("whisper " + peers[0]->uuid() + " 7f");
    EXPECT_TRUE(peers[0]->waitPrefix("WHISPER " + peers[1]->uuid() + " 7f", 3000));

    // a batch of whispers arrives as separate whispers, whole and in order
    peers[0]->send("whispers " + peers[1]->uuid() + " 01;02,-,0304;ff");
    for (const char* frames : {"01", "02,-,0304", "ff"}) {
        auto got = peers[1]->waitPrefix("WHISPER " + peers[0]->uuid() + " ", 3000);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, "WHISPER " + peers[0]->uuid() + " " + frames);
    }

    // shouts reach every other member of the group, never the sender
    peers[1]->send("shout G 0102");
    EXPECT_TRUE(peers[0]->waitPrefix("SHOUT " + peers[1]->uuid() + " G 0102", 3000));
    EXPECT_TRUE(peers[2]->waitPrefix("SHOUT " + peers[1]->uuid() + " G 0102", 3000));
    EXPECT_FALSE(peers[1]->waitPrefix("SHOUT ", 200));

    // after leaving, a member gets no more shouts of the group
    peers[2]->send("leave G");
    EXPECT_TRUE(peers[0]->waitPrefix("LEAVE " + peers[2]->uuid() + " G", 3000));
    EXPECT_TRUE(peers[1]->waitPrefix("LEAVE " + peers[2]->uuid() + " G", 3000));
    peers[0]->send("shout G 03");
    EXPECT_TRUE(peers[1]->waitPrefix("SHOUT " + peers[0]->uuid() + " G 03", 3000));
    EXPECT_FALSE(peers[2]->waitPrefix("SHOUT " + peers[0]->uuid() + " G 03", 300));

    // an orderly stop is seen at once, long before the 5 s expiry
    auto before = PeerProcess::Clock::now();
    EXPECT_EQ(peers[2]->quit(), 0);
    EXPECT_TRUE(peers[0]->waitPrefix("EXIT " + peers[2]->uuid(), 3000));
    EXPECT_TRUE(peers[1]->waitPrefix("EXIT " + peers[2]->uuid(), 3000));
    EXPECT_LT(msSince(before), 1500);
}

TEST(ZreNodes, ElectOneLeaderAndReelectAfterAKill)
{
    const int port = 47312;
    auto peers = spawn(4, [&](int i) {
        auto a = beaconArgs(port, "node" + std::to_string(i));
        a.insert(a.end(), {"--expiry", "1500", "--contest", "E"});
        if (i == 3) // a member that does not contest
            a = [&] { auto b = beaconArgs(port, "plain"); b.insert(b.end(), {"--expiry", "1500", "--join", "E"}); return b; }();
        return a;
    });
    expectMesh(peers);
    std::vector<std::string> contenders;
    for (int i = 0; i < 3; ++i)
        contenders.push_back(peers[i]->uuid());
    std::string leader = *std::min_element(contenders.begin(), contenders.end());
    for (auto& p : peers) {
        ASSERT_TRUE(p->waitPrefix("LEADER " + leader + " E", 5000)) << p->uuid() << dump(peers);
    }
    // once everyone sees everyone, nobody announces another leader
    for (auto& p : peers)
        p->clear();
    for (auto& p : peers)
        EXPECT_FALSE(p->waitFor([&](const std::string& l) { return l.rfind("LEADER ", 0) == 0; }, 300));

    auto killed = std::find_if(peers.begin(), peers.end(), [&](auto& p) { return p->uuid() == leader; });
    (*killed)->killHard();
    auto before = PeerProcess::Clock::now();
    peers.erase(killed);
    contenders.erase(std::find(contenders.begin(), contenders.end(), leader));
    std::string next = *std::min_element(contenders.begin(), contenders.end());
    for (auto& p : peers)
        ASSERT_TRUE(p->waitPrefix("EXIT " + leader, 5000));
    // a killed peer is reported after the expiry time-out, not before
    EXPECT_GE(msSince(before), 1000);
    for (auto& p : peers) {
        EXPECT_TRUE(p->waitPrefix("LEADER " + next + " E", 5000)) << p->uuid() << dump(peers);
    }

    // the member that did not contest joins the contest while running
    auto& member = *peers.back();
    member.send("contest E");
    std::string best = std::min(next, member.uuid());
    for (auto& p : peers)
        p->clear();
    if (best != next) {
        for (auto& p : peers) {
            EXPECT_TRUE(p->waitPrefix("LEADER " + best + " E", 5000)) << p->uuid() << dump(peers);
        }
    } else {
        int wait = 1500; // the others were listening meanwhile
        for (auto& p : peers) {
            EXPECT_FALSE(p->waitPrefix("LEADER ", wait)) << p->uuid() << dump(peers);
            wait = 50;
        }
    }
}

TEST(ZreNodes, FrozenPeerIsEvasiveThenExpiresWithTimeoutsChangedLive)
{
    const int port = 47314;
    auto peers = spawn(2, [&](int i) {
        auto a = beaconArgs(port, "node" + std::to_string(i));
        a.insert(a.end(), {"--evasive", "400", "--expiry", "6000"});
        return a;
    });
    expectMesh(peers);
    auto& watcher = *peers[0];
    auto& frozen = *peers[1];

    frozen.signal(SIGSTOP);
    auto before = PeerProcess::Clock::now();
    EXPECT_TRUE(watcher.waitPrefix("EVASIVE " + frozen.uuid(), 3000));
    EXPECT_GE(msSince(before), 300);
    frozen.signal(SIGCONT);
    watcher.send("whisper " + frozen.uuid() + " 01");
    EXPECT_TRUE(frozen.waitPrefix("WHISPER " + watcher.uuid() + " 01", 3000));
    EXPECT_FALSE(watcher.waitPrefix("EXIT ", 200));

    // a shorter expiry and a faster beacon, set while running, take effect at once
    watcher.send("expiry 800");
    watcher.send("interval 50");
    frozen.signal(SIGSTOP);
    before = PeerProcess::Clock::now();
    EXPECT_TRUE(watcher.waitPrefix("EXIT " + frozen.uuid(), 4000));
    EXPECT_LT(msSince(before), 3000);
    frozen.signal(SIGCONT);
}

TEST(ZreNodes, TwoNodesMeetThroughAGossipBroker)
{
    int gossip = freeTcpPort();
    int mailboxA = freeTcpPort();
    int mailboxB = freeTcpPort();
    Peers peers;
    peers.push_back(std::make_unique<PeerProcess>(std::vector<std::string>{
        "--name", "broker", "--gossip-bind", tcp(gossip), "--endpoint", tcp(mailboxA), "--expiry", "3000"}));
    peers.push_back(std::make_unique<PeerProcess>(std::vector<std::string>{
        "--name", "client", "--gossip-connect", tcp(gossip), "--endpoint", tcp(mailboxB), "--expiry", "3000",
        "--advertise", "tcp://localhost:" + std::to_string(mailboxB)}));
    for (auto& p : peers)
        ASSERT_TRUE(p->ready());
    EXPECT_EQ(peers[0]->endpoint(), tcp(mailboxA));
    auto enter = peers[0]->waitPrefix("ENTER " + peers[1]->uuid(), 5000);
    ASSERT_TRUE(enter);
    // the client is known by the endpoint it advertises
    EXPECT_NE(enter->find(" client tcp://localhost:" + std::to_string(mailboxB)), std::string::npos) << *enter;
    ASSERT_TRUE(peers[1]->waitPrefix("ENTER " + peers[0]->uuid(), 5000));
    peers[1]->send("whisper " + peers[0]->uuid() + " 6869");
    EXPECT_TRUE(peers[0]->waitPrefix("WHISPER " + peers[1]->uuid() + " 6869", 3000));
    // idle peers stay alive past the expiry thanks to PING / PING-OK
    EXPECT_FALSE(peers[0]->waitPrefix("EXIT ", 3500));
    // a node that stops and starts again is met again through what the gossip told it
    peers[1]->send("stop");
    EXPECT_TRUE(peers[0]->waitPrefix("EXIT " + peers[1]->uuid(), 1500));
    EXPECT_TRUE(peers[1]->waitPrefix("STOP " + peers[1]->uuid(), 1500));
    peers[1]->send("start");
    EXPECT_TRUE(peers[1]->waitPrefix("STARTED", 1500));
    EXPECT_TRUE(peers[0]->waitPrefix("ENTER " + peers[1]->uuid(), 3000));
    EXPECT_TRUE(peers[1]->waitPrefix("ENTER " + peers[0]->uuid(), 3000));
    EXPECT_EQ(peers[1]->quit(), 0);
    EXPECT_TRUE(peers[0]->waitPrefix("EXIT " + peers[1]->uuid(), 1500));
}

class ZreCurve : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ombzre-curve-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        allowed_ = dir_ + "/allowed";
        zsys_dir_create("%s", allowed_.c_str());
    }
    void TearDown() override
    {
        zdir_t* d = zdir_new(dir_.c_str(), nullptr);
        if (d) {
            zdir_remove(d, true);
            zdir_destroy(&d);
        }
    }
    // A certificate file; its public part goes to the allowed folder when `allowed`.
    std::string makeCert(const std::string& name, bool allowed, std::string* publicKey = nullptr)
    {
        zcert_t* cert = zcert_new();
        std::string path = dir_ + "/" + name + ".cert";
        zcert_save(cert, path.c_str());
        if (allowed)
            zcert_save_public(cert, (allowed_ + "/" + name + ".cert").c_str());
        if (publicKey)
            *publicKey = zcert_public_txt(cert);
        zcert_destroy(&cert);
        return path;
    }
    std::string dir_, allowed_;
};

TEST_F(ZreCurve, NodeWithAWrongCertificateIsRefused)
{
    const int port = 47313;
    std::string keyB;
    std::vector<std::string> certs = {makeCert("a", true), makeCert("b", true, &keyB), makeCert("c", false)};
    Peers peers;
    for (int i = 0; i < 3; ++i) {
        auto a = beaconArgs(port, std::string(1, static_cast<char>('a' + i)));
        a.insert(a.end(), {"--cert", certs[static_cast<size_t>(i)], "--allow", allowed_, "--zap", "TESTS", "--expiry", "3000"});
        peers.push_back(std::make_unique<PeerProcess>(a));
    }
    // and one without any certificate
    peers.push_back(std::make_unique<PeerProcess>(beaconArgs(port, "plain")));
    for (auto& p : peers)
        ASSERT_TRUE(p->ready());
    auto enter = peers[0]->waitPrefix("ENTER " + peers[1]->uuid(), 5000);
    ASSERT_TRUE(enter);
    EXPECT_NE(enter->find("X-PUBLICKEY=" + keyB), std::string::npos) << *enter;
    ASSERT_TRUE(peers[1]->waitPrefix("ENTER " + peers[0]->uuid(), 5000));
    auto enterOf = [](const std::string& uuid) {
        return [uuid](const std::string& l) { return l.rfind("ENTER " + uuid, 0) == 0; };
    };
    EXPECT_FALSE(peers[0]->waitFor(enterOf(peers[2]->uuid()), 1500));
    EXPECT_FALSE(peers[1]->waitFor(enterOf(peers[2]->uuid()), 100));
    EXPECT_FALSE(peers[0]->waitFor(enterOf(peers[3]->uuid()), 100));
    EXPECT_FALSE(peers[3]->waitPrefix("ENTER ", 100));
    peers[0]->send("whisper " + peers[1]->uuid() + " 01");
    EXPECT_TRUE(peers[1]->waitPrefix("WHISPER " + peers[0]->uuid() + " 01", 3000));
}

// A node that trusts a folder neither connects to nor greets a peer whose key is not in it,
// whether it heard of that peer by beacon or by gossip, even when that peer would accept it;
// without a trusted folder a node meets any key, as before.
TEST_F(ZreCurve, UntrustedPeersAreNeitherConnectedToNorGreeted)
{
    auto enterOf = [](const std::string& uuid) {
        return [uuid](const std::string& l) { return l.rfind("ENTER " + uuid, 0) == 0; };
    };
    {
        SCOPED_TRACE("beacons");
        const int port = 47317;
        std::vector<std::string> certs = {makeCert("a", true), makeCert("b", true), makeCert("c", false),
            makeCert("d", false)};
        // a and b trust the folder; c trusts nobody in particular but its mailbox accepts a and
        // b; d accepts anyone.
        std::vector<std::vector<std::string>> extra = {{"--allow", allowed_, "--trust", allowed_},
            {"--allow", allowed_, "--trust", allowed_}, {"--allow", allowed_}, {}};
        Peers peers;
        for (size_t i = 0; i < 4; ++i) {
            auto a = beaconArgs(port, std::string(1, static_cast<char>('a' + i)));
            a.insert(a.end(), {"--cert", certs[i], "--expiry", "3000"});
            a.insert(a.end(), extra[i].begin(), extra[i].end());
            peers.push_back(std::make_unique<PeerProcess>(a));
        }
        for (auto& p : peers)
            ASSERT_TRUE(p->ready());
        ASSERT_TRUE(peers[0]->waitPrefix("ENTER " + peers[1]->uuid(), 5000)) << dump(peers);
        ASSERT_TRUE(peers[1]->waitPrefix("ENTER " + peers[0]->uuid(), 5000)) << dump(peers);
        // without a trusted folder, c greets d, which accepts it
        EXPECT_TRUE(peers[3]->waitPrefix("ENTER " + peers[2]->uuid(), 5000)) << dump(peers);
        // several beacon rounds later, nobody else met
        EXPECT_FALSE(peers[2]->waitFor(enterOf(peers[0]->uuid()), 1000)) << dump(peers);
        for (size_t untrusted : {2u, 3u})
            for (size_t trusting : {0u, 1u}) {
                EXPECT_FALSE(peers[untrusted]->waitFor(enterOf(peers[trusting]->uuid()), 10)) << dump(peers);
                EXPECT_FALSE(peers[trusting]->waitFor(enterOf(peers[untrusted]->uuid()), 10)) << dump(peers);
            }
    }
    {
        SCOPED_TRACE("gossip");
        std::string brokerKey;
        std::vector<std::string> certs = {makeCert("broker", true, &brokerKey), makeCert("member", true),
            makeCert("stranger", false)};
        int gossip = freeTcpPort();
        // the broker accepts anyone (no authenticator), so the stranger's entry is published
        Peers peers;
        const char* names[] = {"broker", "member", "stranger"};
        for (size_t i = 0; i < 3; ++i) {
            std::vector<std::string> a = {"--name", names[i], "--cert", certs[i], "--endpoint",
                tcp(freeTcpPort()), "--expiry", "3000"};
            if (i == 0)
                a.insert(a.end(), {"--gossip-bind", tcp(gossip)});
            else
                a.insert(a.end(), {"--gossip-connect-curve", brokerKey + "@" + tcp(gossip)});
            if (i == 1)
                a.insert(a.end(), {"--allow", allowed_, "--trust", allowed_});
            peers.push_back(std::make_unique<PeerProcess>(a));
            ASSERT_TRUE(peers.back()->ready());
        }
        ASSERT_TRUE(peers[1]->waitPrefix("ENTER " + peers[0]->uuid(), 5000)) << dump(peers);
        ASSERT_TRUE(peers[2]->waitPrefix("ENTER " + peers[0]->uuid(), 5000)) << dump(peers);
        EXPECT_FALSE(peers[2]->waitFor(enterOf(peers[1]->uuid()), 1500)) << dump(peers);
        EXPECT_FALSE(peers[1]->waitFor(enterOf(peers[2]->uuid()), 10)) << dump(peers);
    }
}

TEST_F(ZreCurve, SecureNodesMeetThroughASecureBroker)
{
    std::string brokerKey;
    std::vector<std::string> certs = {makeCert("broker", true, &brokerKey), makeCert("member", true), makeCert("stranger", false)};
    int gossip = freeTcpPort();
    Peers peers;
    const char* names[] = {"broker", "member", "stranger"};
    for (size_t i = 0; i < 3; ++i) {
        std::vector<std::string> a = {"--name", names[i], "--cert", certs[i], "--allow", allowed_,
            "--endpoint", tcp(freeTcpPort()), "--expiry", "3000"};
        if (i == 0)
            a.insert(a.end(), {"--gossip-bind", tcp(gossip)});
        else
            a.insert(a.end(), {"--gossip-connect-curve", brokerKey + "@" + tcp(gossip)});
        peers.push_back(std::make_unique<PeerProcess>(a));
        ASSERT_TRUE(peers.back()->ready());
    }
    ASSERT_TRUE(peers[0]->waitPrefix("ENTER " + peers[1]->uuid(), 5000));
    ASSERT_TRUE(peers[1]->waitPrefix("ENTER " + peers[0]->uuid(), 5000));
    peers[1]->send("whisper " + peers[0]->uuid() + " 5a");
    EXPECT_TRUE(peers[0]->waitPrefix("WHISPER " + peers[1]->uuid() + " 5a", 3000));
    // the stranger's key is not allowed: the broker refuses it and nobody meets it
    EXPECT_FALSE(peers[2]->waitPrefix("ENTER ", 1500));
    EXPECT_FALSE(peers[0]->waitPrefix("ENTER " + peers[2]->uuid(), 100));
    EXPECT_FALSE(peers[1]->waitPrefix("ENTER " + peers[2]->uuid(), 100));
}

// Two namespaces joined by a veth pair: beacons go out as real broadcasts on a broadcast
// interface, and a node on the loopback interface of the same namespace, listening on the same
// port, hears none of them.
class ZreNetns : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0 || system("ip -V >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs root and iproute2";
        std::string id = std::to_string(getpid());
        nsA_ = "ombzre-a-" + id;
        nsB_ = "ombzre-b-" + id;
        vethA_ = "zrea" + id;
        vethB_ = "zreb" + id;
        if (system(("ip netns add " + nsA_ + " 2>/dev/null").c_str()) != 0) {
            nsA_.clear();
            GTEST_SKIP() << "cannot create network namespaces here";
        }
        const std::vector<std::string> steps = {
            "ip netns add " + nsB_,
            "ip link add " + vethA_ + " type veth peer name " + vethB_,
            "ip link set " + vethA_ + " netns " + nsA_,
            "ip link set " + vethB_ + " netns " + nsB_,
            "ip -n " + nsA_ + " addr add 10.213.7.1/24 dev " + vethA_,
            "ip -n " + nsB_ + " addr add 10.213.7.2/24" + (broadcastOnB_ ? " brd +" : "") + " dev " + vethB_,
            "ip -n " + nsA_ + " link set lo up",
            "ip -n " + nsB_ + " link set lo up",
            "ip -n " + nsA_ + " link set " + vethA_ + " up",
            "ip -n " + nsB_ + " link set " + vethB_ + " up",
        };
        for (const auto& step : steps)
            ASSERT_EQ(system((step + " 2>&1").c_str()), 0) << step;
    }
    void TearDown() override
    {
        if (!nsA_.empty()) {
            (void)!system(("ip netns del " + nsA_ + " 2>/dev/null").c_str());
            (void)!system(("ip netns del " + nsB_ + " 2>/dev/null").c_str());
        }
    }
    std::vector<std::string> in(const std::string& ns) { return {"ip", "netns", "exec", ns}; }
    std::string nsA_, nsB_, vethA_, vethB_;
    bool broadcastOnB_ = true; // the address of A's end never has one
};

TEST_F(ZreNetns, BeaconsStayOnTheirInterface)
{
    const std::string port = "47315";
    Peers peers;
    peers.push_back(std::make_unique<PeerProcess>(
        std::vector<std::string>{"--iface", vethA_, "--port", port, "--interval", "100", "--name", "a"}, in(nsA_)));
    peers.push_back(std::make_unique<PeerProcess>(
        std::vector<std::string>{"--iface", "10.213.7.2", "--port", port, "--interval", "100", "--name", "b"}, in(nsB_)));
    peers.push_back(std::make_unique<PeerProcess>(
        std::vector<std::string>{"--iface", "lo", "--port", port, "--interval", "100", "--name", "local"}, in(nsA_)));
    for (auto& p : peers)
        ASSERT_TRUE(p->ready());
    EXPECT_EQ(peers[0]->endpoint().rfind("tcp://10.213.7.1:", 0), 0u);
    auto enter = peers[0]->waitPrefix("ENTER " + peers[1]->uuid(), 5000);
    ASSERT_TRUE(enter);
    EXPECT_NE(enter->find(" " + peers[1]->endpoint() + " "), std::string::npos);
    ASSERT_TRUE(peers[1]->waitPrefix("ENTER " + peers[0]->uuid(), 5000));
    peers[1]->send("whisper " + peers[0]->uuid() + " 0a0b");
    EXPECT_TRUE(peers[0]->waitPrefix("WHISPER " + peers[1]->uuid() + " 0a0b", 3000));
    EXPECT_FALSE(peers[2]->waitPrefix("ENTER ", 500));
    EXPECT_FALSE(peers[0]->waitPrefix("ENTER " + peers[2]->uuid(), 100));
}

// Both ends' addresses added without a broadcast address, for which the system gives the
// address itself as the broadcast address: beacons go to the subnet's broadcast address.
class ZreNetnsNoBroadcast : public ZreNetns {
protected:
    ZreNetnsNoBroadcast() { broadcastOnB_ = false; }
};

TEST_F(ZreNetnsNoBroadcast, NodesMeetAndSeeAStopAtOnce)
{
    const std::string port = "47316";
    auto node = [&](const std::string& name, const std::string& iface) {
        return std::vector<std::string>{
            "--iface", iface, "--port", port, "--interval", "100", "--expiry", "10000", "--name", name};
    };
    Peers peers;
    peers.push_back(std::make_unique<PeerProcess>(node("a", vethA_), in(nsA_)));
    peers.push_back(std::make_unique<PeerProcess>(node("b", "10.213.7.2"), in(nsB_)));
    // what each namespace hears, beside its node
    peers.push_back(std::make_unique<PeerProcess>(std::vector<std::string>{"--beacons", "--port", port}, in(nsA_)));
    peers.push_back(std::make_unique<PeerProcess>(std::vector<std::string>{"--beacons", "--port", port}, in(nsB_)));
    for (auto& p : peers)
        ASSERT_TRUE(p->ready());
    auto &a = *peers[0], &b = *peers[1], &heardInA = *peers[2], &heardInB = *peers[3];
    ASSERT_TRUE(a.waitPrefix("ENTER " + b.uuid(), 5000)) << dump(peers);
    ASSERT_TRUE(b.waitPrefix("ENTER " + a.uuid(), 5000)) << dump(peers);
    // the beacons of each node cross the link
    EXPECT_TRUE(heardInB.waitPrefix("BEACON 10.213.7.1 " + a.uuid() + " ", 3000));
    EXPECT_TRUE(heardInA.waitPrefix("BEACON 10.213.7.2 " + b.uuid() + " ", 3000));

    // a stop is seen at once (the expiry is 10 s), and its beacon with port 0 crosses too
    auto before = PeerProcess::Clock::now();
    EXPECT_EQ(a.quit(), 0);
    EXPECT_TRUE(b.waitPrefix("EXIT " + a.uuid(), 3000));
    EXPECT_LT(msSince(before), 1500);
    const std::string leaving = "BEACON 10.213.7.1 " + a.uuid() + " 0";
    EXPECT_TRUE(heardInB.waitFor([&](const std::string& l) { return l == leaving; }, 1000));
}

// Groups of our own nodes in which the one with the lowest id starts first, second ... last:
// every node, the winner included, ends up reporting it as the leader, and no other after it.
class ZreElections : public ::testing::TestWithParam<int> {};

TEST_P(ZreElections, EveryNodeReportsTheLowestContender)
{
    const int size = GetParam();
    const int port = 47330 + size;
    auto peers = spawn(size, [&](int i) {
        auto a = beaconArgs(port, "node" + std::to_string(i));
        a.insert(a.end(), {"--expiry", "3000", "--contest", "E", "--hold"});
        return a;
    });
    std::vector<PeerProcess*> byId;
    for (auto& p : peers)
        byId.push_back(p.get());
    std::sort(byId.begin(), byId.end(), [](auto* x, auto* y) { return x->uuid() < y->uuid(); });
    const std::string expected = "LEADER " + byId.front()->uuid() + " E";
    for (int place = 0; place < size; ++place) {
        SCOPED_TRACE("lowest id started in place " + std::to_string(place));
        std::vector<PeerProcess*> order(byId.begin() + 1, byId.end());
        order.insert(order.begin() + place, byId.front());
        for (auto* p : order) {
            p->clear();
            p->send("start");
            ASSERT_TRUE(p->waitPrefix("STARTED", 2000));
            usleep(100 * 1000);
        }
        // leaders reported on the way (before the last nodes came) are allowed, in order
        for (auto* p : order) {
            std::optional<std::string> line;
            while ((line = p->waitPrefix("LEADER ", 5000)) && *line != expected) {
            }
            ASSERT_TRUE(line) << p->uuid() << dump(peers);
        }
        int wait = 500;
        for (auto* p : order) {
            EXPECT_FALSE(p->waitPrefix("LEADER ", wait)) << p->uuid() << dump(peers);
            wait = 50;
        }
        for (auto* p : order) {
            p->send("stop");
            ASSERT_TRUE(p->waitPrefix("STOP " + p->uuid(), 2000));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GroupSizes, ZreElections, ::testing::Values(3, 4, 5));

} // namespace
