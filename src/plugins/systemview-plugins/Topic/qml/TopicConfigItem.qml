// The command lines of a topic store on one host, each with its options.
import QtQuick

AgentHostItem {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null

    Repeater {
        model: root.encounteredAgentsOnHost ? root.encounteredAgentsOnHost.encounteredAgentsInfo : null
        delegate: AgentCommandLineItem {
            id: line
            required property var model
            instance: root.instance
            encounteredAgentsOnHost: root.encounteredAgentsOnHost
            agentInfo: model.qtObject
            config: root.controller ? root.controller.getConfigFromEncounteredAgentInfo(
                                          model.qtObject, root.controller.isAgentConfigListChanged) : null
            DetailedTopicConfig {
                config: line.config
                controller: root.controller
            }
        }
    }
}
