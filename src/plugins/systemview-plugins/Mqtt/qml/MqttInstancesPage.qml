// The agents page of an MQTT bridge's instance: its running agents, then its one command line (the
// controller's, on its host) with its options, shown once the controller has the line, its host
// and its configuration.
import QtQuick
import Arbelo.SystemView.Palette

CommonInstancesPage {
    id: root
    readonly property var controller: instance ? instance.controller : null
    MqttConfigItem {
        width: root.rowWidth
        instance: root.instance
        encounteredAgentsOnHost: root.controller ? root.controller.encounteredAgentsOnHost : null
        isLast: true
        visible: root.controller !== null && root.controller.encounteredAgentsOnHost !== null
                 && root.controller.encounteredAgentInfo !== null && root.controller.config !== null
    }
}
