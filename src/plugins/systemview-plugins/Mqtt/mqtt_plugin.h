// The MQTT bridge as an agent class of the editor.
#pragma once

#include "mqttinstancecontroller.h"
#include "shippedagentplugin.h"

class MqttPlugin : public ShippedAgentClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0" FILE "mqttplug.json")

public:
    static const QString MQTT_NAME;
    explicit MqttPlugin(QObject* parent = nullptr);

protected:
    // Both arguments must be non-null, which debug builds assert. A call makes a new
    // MqttInstanceController and hands it back as a bare pointer.
    SystemViewClassInstanceController* _createController(SystemDocument* doc,
                                                         SystemViewClassInstance* instance) override;
};
