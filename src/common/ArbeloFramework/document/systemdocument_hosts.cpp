// The document's record of the editor's own machine, and what a peer leaving the network takes
// away with it.
#include <QtDebug>

#include "document/system/runningagentinfo.h"
#include "document/systemdocument.h"
#include "global/networkconfiguration.h"

// Keeps a single record for the editor's own machine and removes what a departing peer leaves
// behind. The record is made on first request, refreshed in place from the network configuration,
// and forgotten when destroyed, so a later request makes another.
Host* SystemDocument::getOrCreateArbeloHost()
{
    if (!_arbeloHost) {
        NetworkConfiguration* configuration = NetworkConfiguration::instance();
        _arbeloHost = new Host(configuration->arbeloIpAddress(), configuration->arbeloHostname());
        connect(_arbeloHost, &QObject::destroyed, this, &SystemDocument::_onarbeloHostDestroyed);
    }
    return _arbeloHost;
}

void SystemDocument::_onarbeloHostDestroyed(QObject*)
{
    // Cleared before the signal, so a receiver asking for the host gets a new record instead of
    // the dying one.
    _arbeloHost = nullptr;
    Q_EMIT arbeloHostChanged();
}

void SystemDocument::_updateArbeloHost()
{
    Host* host = getOrCreateArbeloHost();
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    host->sethostName(configuration->arbeloHostname());
    host->setipAddress(configuration->arbeloIpAddress());
    host->setmacAddress(configuration->arbeloMacAddress());
}

void SystemDocument::disconnectPeer(Peer* peer)
{
    Q_ASSERT(peer && _currentSystemView);
    if (!peer || !_currentSystemView)
        return;
    const QString uuid = peer->uuid();
    // This list is separate from the view's own storage, so deleting entries does not disturb the
    // loop.
    const QList<RunningAgentInfo*> infos = _currentSystemView->getAllRunningAgentInfo();
    for (RunningAgentInfo* info : infos) {
        if (info && info->peer() && info->peer()->uuid() == uuid)
            _currentSystemView->deleteRunningAgentInfo(info->agentUuid());
    }
    // Appending to a local copy covers the editor's own machine without adding it to _hosts. Host
    // records stay; only a matching launcher uuid is emptied.
    QList<Host*> hosts = _hosts.toList();
    if (_arbeloHost)
        hosts.append(_arbeloHost);
    for (Host* host : std::as_const(hosts)) {
        if (host && host->launcherUUID() == uuid)
            host->setlauncherUUID(QString());
    }
}
