// The hosts of an MQTT bridge's instance, each with its command line.
import QtQuick
import Arbelo.SystemView.Palette

CommonInstancesPage {
    hostItem: Component { MqttConfigItem {} }
}
