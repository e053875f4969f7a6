#pragma once

// What the framework's network tests share: a private network namespace of the test process with
// only its loopback device up, test peer programs that say "READY <agent uuid>" once they are on
// the network, and the editor's agent started on that loopback device.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include "arbeloframework_test_support.h"
#include "child_process.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "loopback_ports.h"
#include "ruvidevi.h"

namespace NetworkTest {

// Moves the test's GUI thread, and so every thread and process it starts from now on, into a
// network namespace of its own with only its loopback device up. False when that is refused
// (not root): the test then runs on the loopback device it has.
inline bool enterPrivateNetwork()
{
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    return std::system("ip link set lo up") == 0;
}

// A test peer program, which prints "READY <agent uuid>" once its agent is on the network.
class PeerProgram : public ruvidevi_test::ChildProcess
{
public:
    PeerProgram() = default;
    PeerProgram(const std::string& program, const std::vector<std::string>& arguments) { start(program, arguments); }
    // The agent uuid of its "READY" line; empty when none came.
    QString waitReady()
    {
        const std::string ready = findLine("^READY ");
        return ready.size() > 6 ? QString::fromStdString(ready.substr(6)) : QString();
    }
};

#ifdef COMMANDS_PEER_PATH
// One agent of the library's command test peer: inputs "in" (integer) and "text" (string),
// outputs "out" (integer) and "pulse", attribute "gain"; its observers print one line each.
class AgentPeer : public PeerProgram
{
public:
    AgentPeer(const QString& name, unsigned port, const std::string& device = "lo")
        : _name(name)
    {
        start(COMMANDS_PEER_PATH, {name.toStdString(), device, std::to_string(port), _folder.path().toStdString()});
        _uuid = waitReady();
    }
    QString name() const { return _name; }
    QString uuid() const { return _uuid; }
    // Runs the GUI thread's event loop until a line matching `pattern` came.
    bool waitLine(const std::string& pattern, int timeoutMs = 10000)
    {
        return ArbeloFrameworkTest::waitUntil([&] { return count(pattern) > 0; }, timeoutMs);
    }

private:
    QString _name;
    QString _uuid;
    QTemporaryDir _folder;
};
#endif

// Tests of the editor's agent on the loopback device of the test's own network namespace, which
// the suite enters once, with a free port. SetUp points the editor's agent at that device and port
// (no broker, no security); connectEditor() starts it, once the test's signals are connected;
// TearDown stops it.
class LoopbackEditorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        enterPrivateNetwork();
        s_port = unsigned(ruvidevi_test::nextFreePort());
    }

    void SetUp() override
    {
        bridge = RuvideviInterface::instance();
        configuration = NetworkConfiguration::instance();
        configuration->setisBrokerActivated(false);
        configuration->setisRuvideviSecurityActivated(false);
        configuration->setcurrentNetworkDevice(QStringLiteral("lo"));
        configuration->setcurrentPort(s_port);
    }

    void TearDown() override
    {
        configuration->disconnectFromRuvidevi();
        QCoreApplication::processEvents();
    }

    void connectEditor()
    {
        ASSERT_EQ(configuration->connectToRuvidevi(), OMB_SUCCESS);
        ASSERT_TRUE(configuration->isConnected());
    }

    static inline unsigned s_port = 0;
    RuvideviInterface* bridge = nullptr;
    NetworkConfiguration* configuration = nullptr;
};

// The same, for a suite of a program whose other suites keep the network the program started in:
// the suite's end takes the test's GUI thread back to it (the processes and threads started meanwhile
// stay where they were).
class OwnNetworkEditorTest : public LoopbackEditorTest
{
protected:
    static void SetUpTestSuite()
    {
        s_startNetwork = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        LoopbackEditorTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        if (s_startNetwork >= 0) {
            setns(s_startNetwork, CLONE_NEWNET);
            close(s_startNetwork);
            s_startNetwork = -1;
        }
    }

    static inline int s_startNetwork = -1;
};

} // namespace NetworkTest
