// The command line of an MQTT bridge on one host, with its options.
import QtQuick

AgentConfigItem {
    details: Component { DetailedMqttConfig {} }
}
