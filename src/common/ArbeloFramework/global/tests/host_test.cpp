// Hosts and peers met on the network: derived values and their signals, clones, which records
// name this machine, and a peer outliving its host.
#include <gtest/gtest.h>

#include <QHostInfo>
#include <QSignalSpy>

#include "global/host.h"
#include "global/networkconfiguration.h"

namespace {

TEST(Host, DerivedValuesFollowTheirSources)
{
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    configuration->setcurrentIpAddress(QStringLiteral("10.0.0.5"));
    Host host(QStringLiteral("10.0.0.5"), QStringLiteral("machine"));
    EXPECT_TRUE(host.isLocalMachine());
    EXPECT_FALSE(host.hasLauncher());

    QSignalSpy local(&host, &Host::isLocalMachineChanged);
    configuration->setcurrentIpAddress(QStringLiteral("10.0.0.6"));
    EXPECT_EQ(local.count(), 1);
    EXPECT_FALSE(host.isLocalMachine());

    QSignalSpy uuid(&host, &Host::launcherUUIDChanged);
    QSignalSpy launcher(&host, &Host::hasLauncherChanged);
    host.setlauncherUUID(QStringLiteral("L1"));
    host.setlauncherUUID(QStringLiteral("L1"));
    EXPECT_EQ(uuid.count(), 1);
    EXPECT_EQ(launcher.count(), 1);
    EXPECT_TRUE(host.hasLauncher());

    std::unique_ptr<Host> clone(host.clone());
    EXPECT_NE(clone.get(), &host);
    EXPECT_TRUE(clone->hasLauncher());
    EXPECT_EQ(clone->ipAddress(), host.ipAddress());
    EXPECT_EQ(clone->hostName(), host.hostName());
    configuration->setcurrentIpAddress(NetworkConfiguration::NETWORK_CONFIGURATION_DEFAULT_IP);
}

TEST(Host, ThisMachineByLoopbackAddressOwnAddressOrName)
{
    const QStringList own{QStringLiteral("10.0.0.5"), QStringLiteral("fe80::1")};
    const QString ownName = QStringLiteral("bench-7");
    struct Case
    {
        const char* ip;
        const char* name;
        bool thisMachine;
    };
    const Case cases[] = {
        {"127.0.0.1", "bench-7", true},        // this machine's name and the loopback
        {"127.0.1.1", "bench-7", true},        // Debian's address for the machine's own name
        {"127.0.0.1", "elsewhere", true},      // a loopback address reaches only this machine
        {"::1", "", true},
        {"::ffff:127.0.0.1", "", true},
        {" 10.0.0.5 ", "", true},              // one of its interfaces' addresses
        {"fe80::1", "x", true},
        {"::ffff:10.0.0.5", "", true},
        {"10.0.0.6", "bench-7", false},        // another machine's address: names repeat
        {"192.0.2.7", "", false},
        {"", "bench-7", true},                 // no address: the name decides
        {"", "BENCH-7", true},
        {"", "bench-7.lab.example", true},
        {"not an address", "bench-7", true},
        {"", "localhost", true},
        {"", "bench-70", false},
        {"", "bench-7.lab.example.org", true},
        {"", "other.lab.example", false},
        {"", "", false},
        {"300.1.2.3", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkConfiguration::s_namesMachine(QString::fromLatin1(c.ip), QString::fromLatin1(c.name), own, ownName),
                  c.thisMachine)
            << c.ip << " / " << c.name;
    }
    // Without a name of its own, only a record's address can name this machine.
    EXPECT_FALSE(NetworkConfiguration::s_namesMachine(QString(), QStringLiteral("bench-7"), own, QString()));
    EXPECT_TRUE(NetworkConfiguration::s_namesMachine(QString(), QStringLiteral("localhost"), own, QString()));

    // A document's record of this machine by its name and the loopback, while the editor joins on
    // another address, is this machine; a record of another address is not.
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    configuration->setcurrentIpAddress(QStringLiteral("192.0.2.200"));
    EXPECT_TRUE(Host(QStringLiteral("127.0.0.1"), QHostInfo::localHostName()).isLocalMachine());
    EXPECT_TRUE(Host(QString(), QHostInfo::localHostName()).isLocalMachine());
    EXPECT_TRUE(Host(QStringLiteral("192.0.2.200"), QStringLiteral("x")).isLocalMachine());
    EXPECT_FALSE(Host(QStringLiteral("192.0.2.201"), QHostInfo::localHostName()).isLocalMachine());
    configuration->setcurrentIpAddress(NetworkConfiguration::NETWORK_CONFIGURATION_DEFAULT_IP);
}

TEST(Peer, FollowsTheEndOfItsHost)
{
    auto* host = new Host(QStringLiteral("10.0.0.7"), QStringLiteral("machine"));
    Peer peer(host, QStringLiteral("P1"), QStringLiteral("10.0.0.7:5000"), QStringLiteral("agent --x"),
              QStringLiteral("v4"), QStringLiteral("5.0"), nullptr);
    EXPECT_TRUE(peer.logPort().isEmpty());
    EXPECT_EQ(peer.tcpEndpoint(), QStringLiteral("10.0.0.7:5000"));
    QSignalSpy hostChanged(&peer, &Peer::hostChanged);
    delete host;
    EXPECT_EQ(peer.host(), nullptr);
    EXPECT_EQ(hostChanged.count(), 1);

    Host other(QStringLiteral("10.0.0.8"), QStringLiteral("other"));
    Peer restored(&other, QStringLiteral("agent --y"));
    EXPECT_EQ(restored.commandLine(), QStringLiteral("agent --y"));
    for (const QString& text : {restored.uuid(), restored.tcpEndpoint(), restored.protocol(),
                                restored.libraryVersion(), restored.logPort()})
        EXPECT_TRUE(text.isEmpty());
}

} // namespace
