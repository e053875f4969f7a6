/*
 * Keeps machines of the agent network and the processes on them as QObjects owned by C++. Whether
 * a host is the local machine is worked out on demand and not stored, so the Host constructor ties
 * the change signals of what the answer depends on to its own notification. A Peer refers to its
 * Host without owning it and lets go of the pointer when the host is destroyed.
 */
#include "global/host.h"

#include <QHostAddress>
#include <QJSEngine>

#include "global/networkconfiguration.h"

Host::Host(const QString& ipAddress, const QString& hostName, QObject* parent)
    : QObject(parent)
{
    // Without this, the JavaScript engine could take ownership of a parentless object handed to it
    // and garbage-collect it while C++ still uses it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _ipAddress = ipAddress;
    _hostName = hostName;
    connect(this, &Host::ipAddressChanged, this, &Host::isLocalMachineChanged);
    connect(NetworkConfiguration::instance(), &NetworkConfiguration::currentIpAddressChanged, this,
            &Host::isLocalMachineChanged);
    connect(NetworkConfiguration::instance(), &NetworkConfiguration::currentNetworkDeviceChanged, this,
            &Host::isLocalMachineChanged);
    connect(this, &Host::launcherUUIDChanged, this, &Host::hasLauncherChanged);
}

Host::~Host()
{
    disconnect(NetworkConfiguration::instance(), nullptr, this, nullptr);
}

bool Host::isLocalMachine() const
{
    NetworkConfiguration* network = NetworkConfiguration::instance();
    if (_ipAddress == network->currentIpAddress())
        return true;
    // On the loopback device, which the library does not list, the editor's address stays that
    // of the device chosen before, while the agents it meets here announce a loopback address.
    return network->joinsOnLoopbackDevice() && QHostAddress(_ipAddress).isLoopback();
}

Host* Host::clone() const
{
    // The copy has no parent, so the caller must delete it or give it one.
    auto* copy = new Host(_ipAddress, _hostName);
    copy->setmacAddress(_macAddress);
    copy->setlauncherUUID(_launcherUUID);
    return copy;
}

Peer::Peer(Host* host, const QString& uuid, const QString& tcpEndpoint, const QString& commandLine,
           const QString& protocol, const QString& libraryVersion, QObject* parent)
    : QObject(parent)
    , _host(host)
{
    Q_ASSERT(host);
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _uuid = uuid;
    _tcpEndpoint = tcpEndpoint;
    _commandLine = commandLine;
    _protocol = protocol;
    _libraryVersion = libraryVersion;
    if (_host)
        connect(_host, &QObject::destroyed, this, &Peer::_onhostDestroyed);
}

Peer::Peer(Host* host, const QString& commandLine)
    : Peer(host, QString(), QString(), commandLine, QString(), QString(), nullptr)
{
}

void Peer::_onhostDestroyed(QObject*)
{
    // The signal comes from the QObject destructor, when the Host part is already gone: the
    // pointer may be cleared here but not used.
    _host = nullptr;
    Q_EMIT hostChanged();
}
