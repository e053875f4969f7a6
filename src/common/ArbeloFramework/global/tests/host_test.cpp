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

TEST(Host, ThisMachineByTheAddressTheEditorJoinsOn)
{
    // The address the editor joins on, exactly; while it joins on the loopback device (whose
    // address the library does not list, so that the one of the device chosen before stays), a
    // loopback address too. The host name never decides.
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    configuration->setcurrentNetworkDevice(QStringLiteral("eth42"));
    configuration->setcurrentIpAddress(QStringLiteral("192.0.2.200"));
    struct Case
    {
        const char* device;
        const char* ip;
        bool thisMachine;
    };
    const Case cases[] = {
        {"eth42", "192.0.2.200", true},
        {"eth42", " 192.0.2.200", false},
        {"eth42", "192.0.2.201", false},
        {"eth42", "127.0.0.1", false},  // a document's record of this machine's loopback
        {"eth42", "127.0.1.1", false},
        {"eth42", "", false},           // a record without an address, named after this machine
        {"lo", "192.0.2.200", true},
        {"lo", "127.0.0.1", true},      // an agent met on the loopback network
        {"lo", "127.0.1.1", true},
        {"lo", "::1", true},
        {"lo", "192.0.2.201", false},
        {"lo", "", false},
        {"lo", "localhost", false},
    };
    for (const Case& c : cases) {
        configuration->setcurrentNetworkDevice(QString::fromLatin1(c.device));
        EXPECT_EQ(Host(QString::fromLatin1(c.ip), QHostInfo::localHostName()).isLocalMachine(), c.thisMachine)
            << c.device << " / " << c.ip;
    }
    EXPECT_EQ(configuration->currentIpAddress(), QStringLiteral("192.0.2.200"));

    // Which device the editor joins on is followed too; the host name is not.
    Host loopback(QStringLiteral("127.0.0.1"), QStringLiteral("elsewhere"));
    QSignalSpy local(&loopback, &Host::isLocalMachineChanged);
    configuration->setcurrentNetworkDevice(QStringLiteral("eth42"));
    EXPECT_EQ(local.count(), 1);
    EXPECT_FALSE(loopback.isLocalMachine());
    loopback.sethostName(QHostInfo::localHostName());
    EXPECT_EQ(local.count(), 1);
    configuration->setcurrentNetworkDevice(QString());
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
