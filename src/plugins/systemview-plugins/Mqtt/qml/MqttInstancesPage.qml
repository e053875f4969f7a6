// The hosts of an MQTT bridge's instance, each with its command line.
import QtQuick

AgentInstancesPage {
    hostItem: Component { MqttConfigItem {} }
}
