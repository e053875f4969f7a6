#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "document/documentproperties.h"
#include "document/system/agentdefinition.h"
#include "global/host.h"

class Class;

// The editor's record of one agent instance seen on the network: its peer and host, its uuid and
// name, its definition, mappings and splits as last received, and the state it reports. While no
// peer (resp. host) is set, the peer's (host's) values come from copies the record keeps.
class RunningAgentInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Peer* peer READ peer NOTIFY peerChanged)
    Q_PROPERTY(QString peerUuid READ peerUuid WRITE setpeerUuid NOTIFY peerUuidChanged)
    Q_PROPERTY(QString commandLine READ commandLine WRITE setcommandLine NOTIFY commandLineChanged)
    Q_PROPERTY(Host* host READ host NOTIFY hostChanged)
    Q_PROPERTY(QString ipAddress READ ipAddress WRITE setipAddress NOTIFY ipAddressChanged)
    Q_PROPERTY(QString hostname READ hostname WRITE sethostname NOTIFY hostnameChanged)
    Q_PROPERTY(QString macAddress READ macAddress WRITE setmacAddress NOTIFY macAddressChanged)
    Q_PROPERTY(QString agentUuid READ agentUuid WRITE setagentUuid NOTIFY agentUuidChanged)
    Q_PROPERTY(QString definitionFilePath READ definitionFilePath NOTIFY definitionFilePathChanged)
    Q_PROPERTY(QString mappingFilePath READ mappingFilePath NOTIFY mappingFilePathChanged)
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged)
    Q_PROPERTY(bool isFrozen READ isFrozen NOTIFY isFrozenChanged)
    Q_PROPERTY(QString logFilePath READ logFilePath NOTIFY logFilePathChanged)
    Q_PROPERTY(bool logInFile READ logInFile NOTIFY logInFileChanged)
    Q_PROPERTY(bool logInStream READ logInStream NOTIFY logInStreamChanged)
    Q_PROPERTY(bool isAttachedToArbelo READ isAttachedToArbelo NOTIFY isAttachedToArbeloChanged)
    Q_PROPERTY(bool isConflictingAgentInfo READ isConflictingAgentInfo NOTIFY isConflictingAgentInfoChanged)
    Q_PROPERTY(bool isStandIn READ isStandIn NOTIFY definitionJsonChanged)
    Q_PROPERTY(bool isReplayed READ isReplayed NOTIFY definitionJsonChanged)
    ZK_CPP_PROPERTY(Peer*, peer)
    ZK_CPP_PROPERTY(Host*, host)
    ZK_CPP_PROPERTY(QString, agentUuid)
    ZK_CPP_READONLY_PROPERTY(QString, agentName)
    ZK_CPP_PROPERTY(QJsonObject, definitionJson)
    ZK_CPP_PROPERTY(QJsonArray, mappingsJson)
    ZK_CPP_PROPERTY(QJsonArray, splitsJson)
    ZK_CPP_PROPERTY(QString, definitionFilePath)
    ZK_CPP_PROPERTY(QString, mappingFilePath)
    ZK_CPP_PROPERTY(QString, state)
    ZK_CPP_PROPERTY(bool, isMuted)
    ZK_CPP_PROPERTY(bool, isFrozen)
    ZK_CPP_PROPERTY(QString, logFilePath)
    ZK_CPP_PROPERTY(bool, logInFile)
    ZK_CPP_PROPERTY(bool, logInStream)
    ZK_CPP_PROPERTY(bool, isAttachedToArbelo)
    ZK_CPP_PROPERTY(bool, isConflictingAgentInfo)

public:
    // An agent seen through a peer (host and peer must not be null).
    RunningAgentInfo(Peer* peer, Host* host, const QString& agentUuid, const QString& agentName, QObject* parent);
    // An agent without peer and host; its uuid is a new random one.
    RunningAgentInfo(const QString& ipAddress, const QString& hostname, const QString& commandLine,
                     const QString& agentName, QObject* parent);

    QString peerUuid() const;
    QString commandLine() const;
    QString ipAddress() const;
    QString hostname() const;
    QString macAddress() const;
    void setpeerUuid(const QString& value);
    void setcommandLine(const QString& value);
    void setipAddress(const QString& value);
    void sethostname(const QString& value);
    void setmacAddress(const QString& value);

    // Whether the agent reported its mappings, its splits, at least once.
    bool mappingsReported = false;
    bool splitsReported = false;

    const AgentDefinition& definition() const { return _definition; }
    AgentDefinition* definitionObject() { return &_definition; }

    void loadDefinitionFromJson(const QJsonObject& json);
    void updateOutputIsMuted(const QString& outputName, bool isMuted);
    // Whether the agent is one that a recorder replaying it, or a proxy relaying it, made in its
    // own process: that process runs other agents, and an order to stop the agent is not for it.
    bool isStandIn() const;
    // Whether that stand-in is a recorder's, replaying the agent (else a proxy's, relaying it).
    bool isReplayed() const;
    // A plain record without parent (the caller owns it) with the same identity, definition,
    // mappings and state, which keeps answering the peer's and host's values once they are gone.
    RunningAgentInfo* clone() const;

Q_SIGNALS:
    void peerUuidChanged();
    void commandLineChanged();
    void ipAddressChanged();
    void hostnameChanged();
    void macAddressChanged();
    void outputIsMutedChanged(QString outputName);

private:
    AgentDefinition _definition;
    QString _ownPeerUuid;
    QString _ownCommandLine;
    QString _ownIpAddress;
    QString _ownMacAddress;
    QString _ownHostname;
};

// A running agent whose definition names another class than the class of the instance that
// carries its name; it keeps that class (not owned).
class ConflictingRunningAgentInfo : public RunningAgentInfo
{
    Q_OBJECT
    Q_PROPERTY(Class* agentClass READ agentClass WRITE setagentClass NOTIFY agentClassChanged)
    Q_PROPERTY(bool ownsAgentClass READ ownsAgentClass WRITE setownsAgentClass NOTIFY ownsAgentClassChanged)
    ZK_CPP_PROPERTY(Class*, agentClass)
    ZK_CPP_PROPERTY(bool, ownsAgentClass)

public:
    ConflictingRunningAgentInfo(Peer* peer, Host* host, const QString& agentUuid, const QString& agentName,
                                QObject* parent);
    // Deletes the agent's class when the record owns it.
    ~ConflictingRunningAgentInfo() override;
};
