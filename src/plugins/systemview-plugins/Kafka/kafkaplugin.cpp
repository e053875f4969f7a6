/*
 * Offers the Kafka gateway as an agent class, configured by the broker endpoints in its command
 * line. The command line is the single source: an edit is written there, and reading it back
 * updates the cached endpoint and emits its signal, which is forwarded as a change of the launch
 * condition.
 */
#include "kafkaplugin.h"

#include "global/reservedagentandtoolfamilies.h"

const QString KafkaPlugin::KAFKA_NAME = QStringLiteral("Kafka");

namespace {
const QString OPTION_BROKERS = QStringLiteral("--brokers");
const QString OPTION_BROKERS_SHORT = QStringLiteral("-b");
} // namespace

KafkaConfig::KafkaConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host,
                         EncounteredAgentInfo* agentInfo, QObject* parent)
    : SystemViewInternalAgentConfig(instance, host, agentInfo, parent)
{
    AgentOptions::followCommandLine(this);
    connect(this, &KafkaConfig::brokerEndpointChanged, this, &SystemViewInternalAgentConfig::canBeLaunchedChanged);
}

// Any non-empty text passes: the form of the endpoint is not checked and no connection is tried.
bool KafkaConfig::canBeLaunched() const
{
    return !_brokerEndpoint.isEmpty() && SystemViewInternalAgentConfig::canBeLaunched();
}

void KafkaConfig::updateBrokerEndpoint(const QString& newBrokerEndpoint)
{
    if (newBrokerEndpoint == _brokerEndpoint)
        return;
    // The field is left alone here: it changes only when _loadSpecificCommandLineParameters reads
    // the new command line, which is also what emits brokerEndpointChanged.
    _updateConfigCommandLineNoUndoRedo(
        AgentOptions::write(commandLine(), OPTION_BROKERS, OPTION_BROKERS_SHORT, newBrokerEndpoint));
}

void KafkaConfig::_loadSpecificCommandLineParameters()
{
    const QString value = AgentOptions::read(commandLine(), OPTION_BROKERS, OPTION_BROKERS_SHORT);
    // The command line holds other options too, so the signal is kept for a reading in which this
    // value differs.
    if (value != _brokerEndpoint) {
        _brokerEndpoint = value;
        Q_EMIT brokerEndpointChanged();
    }
}

SystemViewInternalAgentConfig* KafkaInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                      EncounteredAgentInfo* agentInfo)
{
    Q_ASSERT(agentInfo && instance());
    return new KafkaConfig(instance(), host, agentInfo);
}

KafkaPlugin::KafkaPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    _setUp<KafkaConfig, KafkaInstanceController>(
        {tr("Apache Kafka"), 0, QStringLiteral("iconKafka"), QStringLiteral("Kafka"), QStringLiteral("ombKafka"), true,
         ReservedAgentAndToolFamilies::KAFKA_CLASS_UUID, QStringLiteral(":/resources/kafka_agent.json"),
         SystemDocumentIcon::ICON_OMB_KAFKA, "KafkaPlugin", QStringLiteral("Internal Class")});
}

SystemViewClassInstanceController* KafkaPlugin::_createController(SystemDocument* doc,
                                                                  SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    return new KafkaInstanceController(doc, instance, agentExecutablePath());
}
