// The MQTT bridge's instances: their topics, kept in the document and sent to a running bridge.
#pragma once

#include "mqttconfig.h"

// A topic of the bridge is a pair of agent IOs of one name, an input and an output, both STRING.
// While the bridge is stopped topic edits are undoable and --topics follows them; while it runs a
// committed name is sent to it ("mqtt_create_topic"), and the line from which it runs shows the
// topics it serves: those it was started with (it takes them on once its broker answers) and those
// its definition adds (its own edits or another editor's); the line takes the instance's topics
// once it stops.
// The topics are kept in the instance's data, and a link read from a document that names a missing
// topic brings the topic back.
class MqttInstanceController
    : public TopicPairsController<SystemViewInternalAgentControllerWithUniqueCmdLine, MqttInstanceController>
{
    Q_OBJECT

public:
    static const QString MQTT_JSON_KEY_TOPICS;
    static const QString MQTT_SERVICE_CREATE_TOPIC;
    static const QString DEFAULT_TOPIC_NAME;

    MqttInstanceController(SystemDocument* document, SystemViewClassInstance* instance, QString executablePath);
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override { _initFromArbelo<MqttConfig>(); }
    QJsonObject exportData() const override;
    void updateFromData(const QJsonObject& data, bool fromDocument) override;
    SystemViewBaseIO* fallbackMissingInput(const QString& name) override;
    SystemViewBaseIO* fallbackMissingOutput(const QString& name) override;

    Q_INVOKABLE void createTopic();
    Q_INVOKABLE void deleteTopic(SystemViewIO* output);
    Q_INVOKABLE void updateTopicName(SystemViewIO* output, const QString& newTopicName);
    Q_INVOKABLE bool isTopicNameAlreadyUsed(const QString& name, QVariant qmlExtraFlagToForceUpdate = QVariant()) const;
    // The first of fromName, fromName_1, fromName_2 ... that no input of the instance has.
    QString validTopicName(const QString& fromName) const;
    // The broker password reaches a bridge started here, or by a launcher, in its environment, not
    // its arguments, which every user of the machine can read.
    QHash<QString, QString> secretOptionVariables() const override
    {
        return {{QStringLiteral("--password"), PASSWORD_VARIABLE}, {QStringLiteral("-s"), PASSWORD_VARIABLE}};
    }
    static const QString PASSWORD_VARIABLE;

Q_SIGNALS:
    void agentStartFailed(const QString& program, const QString& reason);

protected:
    QStringList secretOptions() const override { return MqttConfig::SECRET_OPTIONS; }
    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* host,
                                                 EncounteredAgentInfo* agentInfo) override;
    // The names.
    QStringList topicWords(const QList<TopicPairs::Topic>& topics) const override;
    // A running bridge serves the topics of its start line from its start (it makes their IOs once
    // its broker answers), and those its definition holds.
    QList<TopicPairs::Topic> servedTopics(const RunningAgentInfo& agent) const override;
    // A legacy definition's output makes sure its topic exists (a string one whatever its type).
    void addLegacyTopic(const QString& name, IOValueType::Value) override { _addIOsForTopic(name, true); }

private:
    // The topic's input and output: the existing ones with onlyIfMissing, else new ones.
    QPair<SystemViewIO*, SystemViewIO*> _addIOsForTopic(const QString& name, bool onlyIfMissing) const;

    // The names of the class inputs and the agent inputs.
    TopicPairs::NameIndex* _names = nullptr;
};
