#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "base/ZkCustomItemListModel.h"
#include "document/documentproperties.h"
#include "document/system/agentdefinition.h"
#include "global/host.h"

class SystemDocument;

// An agent once seen running on a host: the command line it ran with, a uuid and its definition.
// It can be launched again when its host has a launcher and its command line is known.
class EncounteredAgentInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Host* host READ host NOTIFY hostChanged)
    Q_PROPERTY(QString commandLine READ commandLine NOTIFY commandLineChanged)
    Q_PROPERTY(bool canBeLaunched READ canBeLaunched NOTIFY canBeLaunchedChanged)
    ZK_CPP_READONLY_PROPERTY(QString, uuid)
    // sethost also follows the host's launcher.
    ZK_CPP_CUSTOM_PROPERTY(Host*, host)
    ZK_CPP_READONLY_PROPERTY(QString, commandLine)
    ZK_CPP_READONLY_PROPERTY(QJsonObject, definitionJson)
    ZK_CPP_READONLY_PROPERTY(bool, canBeLaunched)

public:
    // An empty uuid gets a new random one.
    EncounteredAgentInfo(const QString& commandLine, Host* host, const QString& uuid, QObject* parent);

    bool isOnLocalMachine() const;
    const AgentDefinition& definition() const { return _definition; }
    void loadDefinitionFromJson(const QJsonObject& json);

private Q_SLOTS:
    void _updateCanBeLaunched();

private:
    friend class EncounteredAgentsOnHost;
    AgentDefinition _definition;
};

// The agents of one class instance seen running on one host (or, for the record attached to the
// editor, the agents it starts on its own machine). The record owns its agents.
class EncounteredAgentsOnHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Host* host READ host NOTIFY hostChanged)
    Q_PROPERTY(QString ipAddress READ ipAddress WRITE setipAddress NOTIFY ipAddressChanged)
    Q_PROPERTY(QString hostname READ hostname WRITE sethostname NOTIFY hostnameChanged)
    Q_PROPERTY(QString macAddress READ macAddress WRITE setmacAddress NOTIFY macAddressChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* encounteredAgentsInfo READ encounteredAgentsInfo CONSTANT)
    Q_PROPERTY(bool canBeLaunched READ canBeLaunched NOTIFY canBeLaunchedChanged)
    Q_PROPERTY(bool isAttachedToArbelo READ isAttachedToArbelo NOTIFY isAttachedToArbeloChanged)
    // sethost gives the host to every agent of the record too.
    ZK_CPP_CUSTOM_PROPERTY(Host*, host)
    ZK_CPP_READONLY_PROPERTY(bool, canBeLaunched)
    ZK_CPP_PROPERTY(bool, isAttachedToArbelo)

public:
    EncounteredAgentsOnHost(Host* host, QObject* parent);
    EncounteredAgentsOnHost(const QString& ipAddress, const QString& hostname, QObject* parent);
    ~EncounteredAgentsOnHost() override;

    QString ipAddress() const;
    QString hostname() const;
    QString macAddress() const;
    void setipAddress(const QString& value);
    void sethostname(const QString& value);
    void setmacAddress(const QString& value);
    AbstractZkCustomItemListModel* encounteredAgentsInfo() { return &_agents; }
    QList<EncounteredAgentInfo*> agents() const { return _agents.toList(); }

    // Binds a record read from a document to the document's host of its IP address.
    void updateBackrefs(SystemDocument* document);

    EncounteredAgentInfo* getExistingEncounteredAgentInfoFromUuid(const QString& uuid) const;
    // The first agent whose command line is equivalent (same program, same words in any order).
    EncounteredAgentInfo* getExistingEncounteredAgentInfo(const QString& commandLine) const;
    EncounteredAgentInfo* createEncounteredAgentInfo(const QString& commandLine, const QString& uuid);
    void _registerEncounteredAgentInfo(const QString& commandLine, EncounteredAgentInfo* agent);
    void _unregisterEncounteredAgentInfo(EncounteredAgentInfo* agent);
    void deleteEncounteredAgentInfo(EncounteredAgentInfo* agent);
    void deleteEncounteredAgentInfo(const QString& uuid);
    void updateEncounteredAgentInfoCommandLine(EncounteredAgentInfo* agent, const QString& commandLine);

Q_SIGNALS:
    void ipAddressChanged();
    void hostnameChanged();
    void macAddressChanged();

private Q_SLOTS:
    void _updateCanBeLaunched();

private:
    ZkCustomItemListModel<EncounteredAgentInfo> _agents;
    QHash<QString, EncounteredAgentInfo*> _agentsByUuid;
    QString _ownIpAddress;
    QString _ownHostname;
    QString _ownMacAddress;
};
