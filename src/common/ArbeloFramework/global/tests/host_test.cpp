// Hosts and peers met on the network: derived values and their signals, clones, and a peer
// outliving its host.
#include <gtest/gtest.h>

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
