// The topic store as an agent class of the editor: its Cassandra endpoint in the command line.
#pragma once

#include "document/system/systemviewinternalagentcontroller.h"
#include "shippedagentplugin.h"

class TopicConfig : public SystemViewInternalAgentConfig
{
    Q_OBJECT
    Q_PROPERTY(bool isCassandraActivated READ isCassandraActivated NOTIFY isCassandraActivatedChanged)
    Q_PROPERTY(QString brokerEndpoint READ brokerEndpoint NOTIFY brokerEndpointChanged)

public:
    TopicConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host, EncounteredAgentInfo* agentInfo,
                QObject* parent = nullptr);
    // Writes the topics ("name type name type ...") after --topics; an empty list removes it.
    void doUpdateTopics(const QStringList& topics);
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
    void _readTopics();

    bool _isCassandraActivated = false;
    QString _brokerEndpoint;
};

// A topic is a pair of agent IOs of the instance, an input and an output of one name and one
// value type. While the agent is stopped, topic edits are undoable edits of the document, and the
// list of topics follows into the command lines (--topics) whatever changes the IOs, undo included.
class TopicInstanceController : public ReportingAgentController<SystemViewInternalAgentController>
{
    Q_OBJECT

public:
    static const QString DEFAULT_TOPIC_NAME;

    TopicInstanceController(SystemDocument* document, SystemViewClassInstance* instance, QString executablePath);
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override { _initFromArbelo<TopicConfig>(); }

    Q_INVOKABLE void createTopic();
    Q_INVOKABLE void updateTopicName(SystemViewIO* output, const QString& name);
    Q_INVOKABLE void updateTopicType(SystemViewIO* output, int valueType);
    Q_INVOKABLE void deleteTopic(SystemViewIO* output);
    Q_INVOKABLE bool isTopicNameAlreadyUsed(const QString& name, QVariant qmlExtraFlagToForceUpdate = QVariant()) const;
    // "name type name type ..." of the instance's topics, in the order of its outputs.
    QStringList topics() const;

public Q_SLOTS:
    // Writes the topics into every command line of the instance.
    void writeTopicsIntoCommandLines();

Q_SIGNALS:
    void agentStartFailed(const QString& program, const QString& reason);

protected:
    void reportStartFailure(const QString& program, const QString& reason) override
    {
        Q_EMIT agentStartFailed(program, reason);
    }

    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* host,
                                                 EncounteredAgentInfo* agentInfo) override;
};

class TopicPlugin : public ShippedAgentClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0" FILE "topicplug.json")

public:
    static const QString TOPIC_NAME;
    explicit TopicPlugin(QObject* parent = nullptr);

protected:
    SystemViewClassInstanceController* _createController(SystemDocument* doc,
                                                         SystemViewClassInstance* instance) override;
};
