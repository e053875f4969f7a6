// The network configuration in a network namespace of the test's own, with a veth device named
// after the test's pid besides the loopback device: the default device, broker addresses, the
// port and security settings, connections through brokers, and a device that disappears while
// the editor's agent runs on it.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <czmq.h>

#include "global/arbelosettings.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "loopback_ports.h"
#include "network_test_support.h"
#include "ruvidevi.h"

namespace {

using ArbeloFrameworkTest::waitUntil;

const QString VETH_ADDRESS = QStringLiteral("10.213.0.1");

class NetworkConfigurationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!NetworkTest::enterPrivateNetwork())
            return;
        s_device = "vnb" + std::to_string(getpid()) + "a";
        const std::string peer = "vnb" + std::to_string(getpid()) + "b";
        const std::string commands = "ip link add " + s_device + " type veth peer name " + peer + " && ip addr add "
                                     + VETH_ADDRESS.toStdString() + "/24 dev " + s_device + " && ip link set "
                                     + s_device + " up && ip link set " + peer + " up";
        s_ready = std::system(commands.c_str()) == 0;
        // A port of 0 stored by an earlier run, which the first use applies.
        ArbeloSettings::instance()->setnetworkPort(0);
    }

    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "needs a network namespace of its own (root)";
    }

    static QString device() { return QString::fromStdString(s_device); }

    static inline std::string s_device;
    static inline bool s_ready = false;
};

TEST_F(NetworkConfigurationTest, ChoosesTheOnlyDeviceAvailable)
{
    // First use of the configuration: the veth device is the only one the library lists (it
    // leaves the loopback device out).
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    EXPECT_EQ(configuration->currentNetworkDevice(), device());
    EXPECT_EQ(configuration->currentIpAddress(), VETH_ADDRESS);
    EXPECT_EQ(ArbeloSettings::instance()->networkDevice(), device());
    EXPECT_TRUE(configuration->networkDeviceIsAvailable(device()));
    EXPECT_FALSE(configuration->networkDeviceIsAvailable(device().toUpper()));
    EXPECT_EQ(configuration->arbeloIpAddress(), VETH_ADDRESS);
    EXPECT_FALSE(configuration->arbeloMacAddress().isEmpty());
    EXPECT_FALSE(configuration->getNetworkDeviceFriendlyName(device()).isEmpty());
    EXPECT_TRUE(configuration->getNetworkDeviceFriendlyName(QStringLiteral("eth42")).isEmpty());

    // A device the library does not list leaves the address as it was.
    configuration->setcurrentNetworkDevice(QStringLiteral("eth42"));
    EXPECT_EQ(configuration->currentIpAddress(), VETH_ADDRESS);
    configuration->setcurrentNetworkDevice(device());

    // The command line's device, taken after that choice: one that is not there changes nothing;
    // the loopback device, which the library does not list, is taken while it is up.
    EXPECT_FALSE(configuration->takeStartDevice(QStringLiteral("nosuchdevice0")));
    EXPECT_EQ(configuration->currentNetworkDevice(), device());
    EXPECT_TRUE(configuration->takeStartDevice(QStringLiteral("lo")));
    EXPECT_EQ(configuration->currentNetworkDevice(), QStringLiteral("lo"));
    EXPECT_TRUE(configuration->takeStartDevice(device()));
    EXPECT_EQ(configuration->currentNetworkDevice(), device());

    // The stored port of 0 is taken as it is; connecting refuses it.
    EXPECT_EQ(configuration->currentPort(), 0u);
    QSignalSpy failed(configuration, &NetworkConfiguration::ombConnectionFailed);
    EXPECT_NE(configuration->connectToRuvidevi(), OMB_SUCCESS);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(configuration->isConnected());
}

TEST_F(NetworkConfigurationTest, BrokerAddressesAndPort)
{
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    const struct {
        const char* address;
        bool valid;
    } addresses[] = {
        {"tcp://192.168.1.20:5670", true}, {"192.168.1.20:5670", true}, {"broker.example.org:1", true},
        {"my-host:65535", true},           {"192.168.1.20", false},     {"192.168.1.20:0", false},
        {"192.168.1.20:65536", false},     {"192.168.1.20:05670", false}, {"256.1.1.1:80", false},
        {"-host:80", false},               {"", false},
        // A part with a leading zero, which the address's parser reads as octal (8.0.0.1).
        {"010.0.0.1:5670", false},
    };
    for (const auto& a : addresses)
        EXPECT_EQ(configuration->isValidTCPURL(QString::fromUtf8(a.address)), a.valid) << a.address;

    configuration->updateBrokerAddress(QStringLiteral("  10.0.0.2:5670 "));
    EXPECT_EQ(configuration->brokerAddress(), QStringLiteral("tcp://10.0.0.2:5670"));
    EXPECT_EQ(ArbeloSettings::instance()->brokerAddress(), QStringLiteral("tcp://10.0.0.2:5670"));
    configuration->updateBrokerAddress(QStringLiteral("   "));
    EXPECT_TRUE(configuration->brokerAddress().isEmpty());

    configuration->setcurrentPort(6000);
    QStringList order;
    QObject context;
    QObject::connect(configuration, &NetworkConfiguration::brokerEndpointChanged, &context,
                     [&] { order << QStringLiteral("endpoint"); });
    QObject::connect(configuration, &NetworkConfiguration::currentPortChanged, &context,
                     [&](uint) { order << QStringLiteral("port"); });
    configuration->setcurrentPort(6000);
    EXPECT_TRUE(order.isEmpty());
    configuration->setcurrentPort(6001);
    EXPECT_EQ(order, (QStringList{QStringLiteral("endpoint"), QStringLiteral("port")}));
    EXPECT_EQ(configuration->brokerEndpoint(),
              QStringLiteral("tcp://%1:6001").arg(configuration->currentIpAddress()));
    EXPECT_EQ(ArbeloSettings::instance()->networkPort(), 6001);
}

TEST_F(NetworkConfigurationTest, SecurityThatCannotStartClearsTheMissingFolder)
{
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    RuvideviInterface::instance();
    configuration->setcurrentNetworkDevice(QStringLiteral("lo"));
    configuration->setcurrentPort(unsigned(ruvidevi_test::nextFreePort()));
    QTemporaryDir folder;
    // A certificate made by the library for this test.
    const QString certificate = folder.filePath(QStringLiteral("editor.cert"));
    zcert_t* cert = zcert_new();
    ASSERT_EQ(zcert_save_secret(cert, certificate.toUtf8().constData()), 0);
    zcert_destroy(&cert);
    const QString missing = folder.filePath(QStringLiteral("no such folder"));
    configuration->setisRuvideviSecurityActivated(true);
    configuration->setprivateCertificateFilePath(certificate);
    configuration->setpublicCertificatesDirPath(missing);
    EXPECT_TRUE(configuration->isRuvideviSecurityConfigured());

    QSignalSpy failed(configuration, &NetworkConfiguration::ombConnectionFailed);
    EXPECT_EQ(configuration->connectToRuvidevi(), OMB_FAILURE);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(configuration->isConnected());
    EXPECT_EQ(configuration->privateCertificateFilePath(), certificate);
    EXPECT_TRUE(configuration->publicCertificatesDirPath().isEmpty());
    EXPECT_TRUE(ArbeloSettings::instance()->publicCertificatesDirPath().isEmpty());
    EXPECT_FALSE(configuration->isRuvideviSecurityConfigured());

    // Security off again: the refused attempt left nothing behind that refuses this one.
    configuration->setisRuvideviSecurityActivated(false);
    EXPECT_EQ(configuration->connectToRuvidevi(), OMB_SUCCESS);
    configuration->disconnectFromRuvidevi();
    EXPECT_FALSE(omb_is_started());
}

TEST_F(NetworkConfigurationTest, BrokersNeedNoDevice)
{
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    RuvideviInterface::instance();
    configuration->setcurrentNetworkDevice(QString());
    configuration->setcurrentIpAddress(NetworkConfiguration::NETWORK_CONFIGURATION_DEFAULT_IP);
    const int port = ruvidevi_test::nextFreePort();

    // A port no setting should hold (a corrupt settings file): a failure, not an assertion.
    configuration->setcurrentNetworkDevice(QStringLiteral("lo"));
    for (const unsigned bad : {0u, 70000u}) {
        configuration->setcurrentPort(bad);
        EXPECT_EQ(configuration->connectToRuvidevi(), OMB_FAILURE) << bad;
        EXPECT_FALSE(omb_is_started()) << bad;
    }
    configuration->setcurrentNetworkDevice(QString());
    configuration->setcurrentPort(unsigned(port));

    // Without device nor brokers: a failure, not a crash.
    QSignalSpy failed(configuration, &NetworkConfiguration::ombConnectionFailed);
    EXPECT_EQ(configuration->connectToRuvidevi(), OMB_FAILURE);
    EXPECT_EQ(failed.count(), 1);

    // Serving as its own broker on the loopback device.
    configuration->setisBrokerActivated(true);
    configuration->setserveAsBroker(true);
    configuration->updateBrokerAddress(QStringLiteral("127.0.0.1:%1").arg(ruvidevi_test::nextFreePort()));
    QSignalSpy connected(configuration, &NetworkConfiguration::isConnectedChanged);
    ASSERT_EQ(configuration->connectToRuvidevi(), OMB_SUCCESS);
    EXPECT_TRUE(configuration->isConnected());
    EXPECT_FALSE(omb_monitor_is_running());
    // Connecting again while started changes nothing.
    EXPECT_EQ(configuration->connectToRuvidevi(), OMB_SUCCESS);
    EXPECT_EQ(connected.count(), 1);

    configuration->disconnectFromRuvidevi();
    EXPECT_FALSE(configuration->isConnected());
    EXPECT_FALSE(omb_is_started());
    configuration->setisBrokerActivated(false);
    configuration->setserveAsBroker(false);
}

TEST_F(NetworkConfigurationTest, ADeviceThatDisappearsDisconnectsTheEditorWithoutACrash)
{
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    RuvideviInterface* bridge = RuvideviInterface::instance();
    configuration->setcurrentNetworkDevice(device());
    ASSERT_EQ(configuration->currentIpAddress(), VETH_ADDRESS);
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    configuration->setcurrentPort(port);
    ASSERT_EQ(configuration->connectToRuvidevi(), OMB_SUCCESS);
    EXPECT_TRUE(omb_monitor_is_running());
    QSignalSpy entered(bridge, &RuvideviInterface::peerEntered);
    NetworkTest::AgentPeer robot(QStringLiteral("robot"), port, device().toStdString());
    EXPECT_TRUE(waitUntil([&] { return !entered.isEmpty(); }, 20000)) << robot.dump();

    QSignalSpy opened(configuration, &NetworkConfiguration::openNetworkConfiguration);
    ASSERT_EQ(std::system(("ip link del " + s_device).c_str()), 0);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_FALSE(configuration->isConnected());
    EXPECT_FALSE(omb_is_started());
    EXPECT_FALSE(omb_monitor_is_running());
    EXPECT_TRUE(configuration->currentNetworkDevice().isEmpty());
    EXPECT_TRUE(ArbeloSettings::instance()->networkDevice().isEmpty());
    // A device that never was the current one is ignored.
    Q_EMIT configuration->deviceNoMoreAvailable(QStringLiteral("eth42"));
    EXPECT_EQ(opened.count(), 1);
}

} // namespace
