#pragma once

// What the network tests of the editor's agent share: a private network namespace of the test
// process, and agent processes of the library's test peers on its loopback device.
#include <sched.h>
#include <unistd.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <regex>
#include <string>

#include "arbeloframework_test_support.h"
#include "child_process.h"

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

// One agent of the library's command test peer: inputs "in" (integer) and "text" (string),
// outputs "out" (integer) and "pulse", attribute "gain"; its observers print one line each.
class AgentPeer : public ruvidevi_test::ChildProcess
{
public:
    AgentPeer(const QString& name, unsigned port, const std::string& device = "lo")
        : _name(name)
    {
        start(COMMANDS_PEER_PATH, {name.toStdString(), device, std::to_string(port), _folder.path().toStdString()});
        const std::string ready = findLine("^READY ");
        if (ready.size() > 6)
            _uuid = QString::fromStdString(ready.substr(6));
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

} // namespace NetworkTest
