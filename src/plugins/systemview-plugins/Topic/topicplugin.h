// The topic store as an agent class of the editor: its Cassandra endpoint in the command line, its
// topics edited in the document while it is stopped and through its services while it runs, and a
// poll that learns whether a running store is connected to its database.
#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include "document/system/systemviewinternalagentcontroller.h"
#include "ruvidevi.h"
#include "shippedagentplugin.h"

class TopicConfig : public TopicsConfig
{
    Q_OBJECT
    Q_PROPERTY(bool isCassandraActivated READ isCassandraActivated NOTIFY isCassandraActivatedChanged)
    Q_PROPERTY(QString brokerEndpoint READ brokerEndpoint NOTIFY brokerEndpointChanged)

public:
    TopicConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host, EncounteredAgentInfo* agentInfo,
                QObject* parent = nullptr);
    bool isCassandraActivated() const { return _isCassandraActivated; }
    QString brokerEndpoint() const { return _brokerEndpoint; }
    Q_INVOKABLE void updateIsCassandraActivated(bool isCassandraActivated);
    Q_INVOKABLE void updateBrokerEndpoint(const QString& newBrokerEndpoint);

Q_SIGNALS:
    void isCassandraActivatedChanged();
    void brokerEndpointChanged();

protected:
    void _loadSpecificCommandLineParameters() override;
    void _recomputeSpecificDependentParameters() override;

private:
    void _setIsCassandraActivated(bool value);
    // Creates the topics ("name type name type ...") of --topics that the instance lacks.
    void _readTopics();

    bool _isCassandraActivated = false;
    QString _brokerEndpoint;
};

// A topic is a pair of agent IOs of the instance, an input and an output of one name and one
// value type. While the agent is stopped, topic edits are undoable edits of the document, and the
// list of topics follows into the command lines (--topics) whatever changes the IOs, undo included.
// While the agent runs, topic edits change the instance directly (no undo) and are sent to the
// running store: "topicCreate" when a name is committed, "topicAlter" for a new type, and
// "topicRemove" or, when the store is connected to its database, "admin_topicDelete". The line
// from which a store runs then stays and shows the topics that store serves (its own edits or
// another editor's, as its definition tells them, not those of another store of the instance);
// the other lines take the instance's topics at once, and that line once the store stops.
class TopicInstanceController : public TopicPairsController<SystemViewInternalAgentController, TopicInstanceController>
{
    Q_OBJECT
    Q_PROPERTY(bool isConnectedToCassandra READ isConnectedToCassandra NOTIFY isConnectedToCassandraChanged)

public:
    static const QString DEFAULT_TOPIC_NAME;

    TopicInstanceController(SystemDocument* document, SystemViewClassInstance* instance, QString executablePath);
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override { _initFromArbelo<TopicConfig>(); }
    // The topics, kept in the document only while its command lines lack some of them (those of a
    // running store list the topics it was started with): {"topics": [{"name", "type"}, ...]}.
    QJsonObject exportData() const override;
    void updateFromData(const QJsonObject& data, bool fromDocument) override;

    Q_INVOKABLE void createTopic();
    Q_INVOKABLE void updateTopicName(SystemViewIO* output, const QString& name);
    Q_INVOKABLE void updateTopicType(SystemViewIO* output, IOValueType::Value type);
    Q_INVOKABLE void deleteTopic(SystemViewIO* output);
    // Asks a running store connected to its database to empty the topic.
    Q_INVOKABLE void purgeTopic(const QString& topicName);
    Q_INVOKABLE bool isTopicNameAlreadyUsed(const QString& name, QVariant qmlExtraFlagToForceUpdate = QVariant()) const;
    // The first of fromName, fromName_1, fromName_2 ... that no IO of the instance has (a topic's
    // own name counts as taken).
    QString validTopicName(const QString& fromName) const;

    bool isConnectedToCassandra() const { return _isConnectedToCassandra; }
    // The last answer of the poll.
    void allTopicsReceived(bool isConnectedToCassandra);

Q_SIGNALS:
    void agentStartFailed(const QString& program, const QString& reason);
    void isConnectedToCassandraChanged();

protected:
    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* host,
                                                 EncounteredAgentInfo* agentInfo) override;
    // "name type name type ..."
    QStringList topicWords(const QList<TopicPairs::Topic>& topics) const override;
    // A legacy definition's output becomes a topic of its value type, unless its type is not one
    // of a topic or the instance has an input or an output of its name.
    void addLegacyTopic(const QString& name, IOValueType::Value type) override;

private:
    // Calls a service of the running store (every agent named like the instance) with texts.
    void _callStore(const char* service, const QStringList& arguments) const;
    void _markChangedOutsideUndo() const;

    bool _isConnectedToCassandra = false;
    // The names of the agent inputs and outputs.
    mutable TopicPairs::NameIndex* _names = nullptr;
};

// Hears the agent network for the topic plug-in: the agent events and the answers of the
// "allTopics" service arrive on the library's thread and leave as queued signals. It lives as long
// as the process, since the library keeps its address for good; the observer and the service are
// installed once, when it is made (by the first plug-in, before the editor's agent starts), and
// never removed.
class TopicNetworkRelay : public QObject
{
    Q_OBJECT

public:
    static TopicNetworkRelay* instance();

    static void agentEventsCallback(omb_agent_event_t event, const char* uuid, const char* name, const void* data,
                                    void* relay);
    static void allTopicsCallback(const char* callerName, const char* callerUuid, const char* serviceName,
                                  omb_service_arg_t* firstArgument, size_t count, const char* token, void* relay);

Q_SIGNALS:
    void agentKnowsUs(const QString& name, const QString& uuid);
    void agentExited(const QString& uuid);
    void allTopicsReceived(const QString& token, bool isConnectedToCassandra);

private:
    TopicNetworkRelay() = default;
};

class TopicPlugin : public ShippedAgentClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0" FILE "topicplug.json")

public:
    static const QString TOPIC_NAME;
    static constexpr int POLL_INTERVAL_MS = 1000;
    explicit TopicPlugin(QObject* parent = nullptr);


public Q_SLOTS:
    void _onConnectedChanged();
    void _onAllTopicsReceived(const QString& token, bool isConnectedToCassandra);
    void _onAgentExited(const QString& uuid);
    void _onAgentKnowsUs(const QString& name, const QString& uuid);
    // One tick: "getAllTopics" to every running store that knows the editor.
    void poll();

protected:
    SystemViewClassInstanceController* _createController(SystemDocument* doc,
                                                         SystemViewClassInstance* instance) override;

private:
    QSet<QString> _agentsKnowingUs;
    QHash<QString, QPointer<TopicInstanceController>> _topicControllers;
    // (Named "getAllTopicsTimer", a child of the plug-in.)
    QTimer _getAllTopicsTimer{this};
    quint64 _lastToken = 0;
};
