// The Kafka gateway as an agent class of the editor: its broker endpoints in the command line.
#pragma once

#include "document/system/systemviewinternalagentcontroller.h"
#include "shippedagentplugin.h"

// The endpoint property has no setter; QML changes it through updateBrokerEndpoint, so that a
// change made there goes through the command line.
class KafkaConfig : public SystemViewInternalAgentConfig
{
    Q_OBJECT
    Q_PROPERTY(QString brokerEndpoint READ brokerEndpoint NOTIFY brokerEndpointChanged)

public:
    KafkaConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host, EncounteredAgentInfo* agentInfo,
                QObject* parent = nullptr);
    QString brokerEndpoint() const { return _brokerEndpoint; }
    bool canBeLaunched() const override;
    Q_INVOKABLE void updateBrokerEndpoint(const QString& newBrokerEndpoint);

Q_SIGNALS:
    void brokerEndpointChanged();

protected:
    void _loadSpecificCommandLineParameters() override;

private:
    // Cache of the value last read from the command line; while it is empty the configuration
    // cannot be launched.
    QString _brokerEndpoint;
};

// Adds no constructor of its own: the inherited one takes the document, the instance and the path
// of the executable. The class passes itself as a template argument, which lets the base reach
// members declared here.
class KafkaInstanceController
    : public ReportingAgentController<SystemViewInternalAgentController, KafkaInstanceController>
{
    Q_OBJECT

public:
    using ReportingAgentController::ReportingAgentController;
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override { _initFromArbelo<KafkaConfig>(); }

Q_SIGNALS:
    // Declared here rather than in the base, because moc does not support signals in class
    // templates.
    void agentStartFailed(const QString& program, const QString& reason);

protected:
    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* host,
                                                 EncounteredAgentInfo* agentInfo) override;
};

class KafkaPlugin : public ShippedAgentClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0" FILE "kafkaplug.json")

public:
    static const QString KAFKA_NAME;
    explicit KafkaPlugin(QObject* parent = nullptr);

protected:
    SystemViewClassInstanceController* _createController(SystemDocument* doc,
                                                         SystemViewClassInstance* instance) override;
};
