/*
 * Ties the MQTT bridge to the shared plugin base: one _setUp call names its config and controller
 * types with their metadata, and _createController later builds a controller for an instance,
 * passing on the path of the agent's executable.
 */
#include "mqtt_plugin.h"

#include "global/reservedagentandtoolfamilies.h"

const QString MqttPlugin::MQTT_NAME = QStringLiteral("MQTT");

MqttPlugin::MqttPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    _setUp<MqttConfig, MqttInstanceController>(
        {tr("MQTT"), 2, QStringLiteral("iconMQTT"), QStringLiteral("Mqtt"), QStringLiteral("ombMQTT"), true,
         ReservedAgentAndToolFamilies::MQTT_CLASS_UUID, QStringLiteral(":/resources/mqtt_agent.json"),
         SystemDocumentIcon::ICON_OMB_MQTT, "MqttPlugin", QStringLiteral("Internal class")});
}

SystemViewClassInstanceController* MqttPlugin::_createController(SystemDocument* doc, SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    return new MqttInstanceController(doc, instance, agentExecutablePath());
}
