#pragma once

#include <QObject>
#include <QString>

#include "document/documentproperties.h"

// One machine met on the agent network.
class Host : public QObject
{
    Q_OBJECT
    ARBELO_QML_READONLY_PROPERTY(QString, ipAddress)
    ARBELO_QML_READONLY_PROPERTY(QString, macAddress)
    ARBELO_QML_READONLY_PROPERTY(QString, hostName)
    ARBELO_QML_READONLY_PROPERTY(QString, launcherUUID)
    Q_PROPERTY(bool isLocalMachine READ isLocalMachine NOTIFY isLocalMachineChanged)
    Q_PROPERTY(bool hasLauncher READ hasLauncher NOTIFY hasLauncherChanged)

public:
    Host(const QString& ipAddress, const QString& hostName, QObject* parent = nullptr);
    ~Host() override;

    // The machine the editor runs on: the address the editor joins on (the network
    // configuration's currentIpAddress) or, while it joins on the loopback device, a loopback
    // address.
    bool isLocalMachine() const;
    // A launcher peer can start agents on this machine.
    bool hasLauncher() const { return !_launcherUUID.isEmpty(); }
    Host* clone() const;

Q_SIGNALS:
    void isLocalMachineChanged();
    void hasLauncherChanged();
};

// One process of the agent network, on its host.
class Peer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Host* host READ host NOTIFY hostChanged)
    ARBELO_QML_READONLY_PROPERTY(QString, uuid)
    ARBELO_QML_READONLY_PROPERTY(QString, commandLine)
    ZK_CPP_PROPERTY(QString, tcpEndpoint)
    ZK_CPP_PROPERTY(QString, protocol)
    ZK_CPP_PROPERTY(QString, libraryVersion)
    ARBELO_QML_READONLY_PROPERTY(QString, logPort)

public:
    Peer(Host* host, const QString& uuid, const QString& tcpEndpoint, const QString& commandLine,
         const QString& protocol, const QString& libraryVersion, QObject* parent);
    Peer(Host* host, const QString& commandLine);

    Host* host() const { return _host; }

Q_SIGNALS:
    void hostChanged();

private Q_SLOTS:
    void _onhostDestroyed(QObject*);

private:
    Host* _host = nullptr;
};
