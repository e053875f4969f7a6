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
// from which a store runs then shows the topics that store serves (its own edits or another
// editor's, as its definition tells them, not those of another store of the instance), and the
// lines take the instance's topics once it stops.
class TopicInstanceController : public TopicPairsController<SystemViewInternalAgentController, TopicInstanceController>
{
    Q_OBJECT
    Q_PROPERTY(bool isConnectedToCassandra READ isConnectedToCassandra NOTIFY isConnectedToCassandraChanged)
    Q_PROPERTY(QString pollToken READ pollToken CONSTANT)
    // The configuration on the editor's machine (else the first one), which the palette edits.
    Q_PROPERTY(SystemViewInternalAgentConfig* config READ localConfig NOTIFY agentConfigListChanged)

public:
    static const QString DEFAULT_TOPIC_NAME;

    TopicInstanceController(SystemDocument* document, SystemViewClassInstance* instance, QString executablePath,
                            QString pollToken = QString());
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
    // The token of this controller's "getAllTopics" calls: a serial number, never reused.
    QString pollToken() const { return _pollToken; }

    // Writes the topics into every command line of the instance now when a write is pending.
    Q_INVOKABLE void writeTopicsIntoCommandLines() { flushTopicsWrite(); }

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

    QString _pollToken;
    bool _isConnectedToCassandra = false;
    // The names of the agent inputs and outputs.
    mutable TopicPairs::NameIndex* _names = nullptr;
};

// Hears the agent network for the topic plug-in: the agent events and the answers of the
// "allTopics" service arrive on the library's thread and leave as queued signals. It lives as long
// as the process, since the library keeps its address for good; the service is declared while a
// plug-in uses it.
class TopicNetworkRelay : public QObject
{
    Q_OBJECT

public:
    static TopicNetworkRelay* instance();
    void declareAllTopics();
    void removeAllTopics();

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
    // Whether running stores are polled for their database connection.
    Q_PROPERTY(bool polling READ isPolling)

public:
    static const QString TOPIC_NAME;
    static constexpr int POLL_INTERVAL_MS = 1000;
    explicit TopicPlugin(QObject* parent = nullptr);
    ~TopicPlugin() override;

    bool isPolling() const { return _getAllTopicsTimer.isActive(); }
    QSet<QString> agentsKnowingUs() const { return _agentsKnowingUs; }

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
    QTimer _getAllTopicsTimer;
    quint64 _lastToken = 0;
};
