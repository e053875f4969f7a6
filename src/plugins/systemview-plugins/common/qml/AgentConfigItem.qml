// The command lines of an agent class's instance on one host, each with the member's options
// (details: an item with the properties config and controller) below it.
import QtQuick

AgentHostItem {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    property Component details: null
    property bool commandLineEditable: false
    property bool closeIsUndoable: false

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
            commandLineEditable: root.commandLineEditable
            closeIsUndoable: root.closeIsUndoable
            Loader {
                width: line.width
                active: root.details !== null
                sourceComponent: root.details
                onLoaded: {
                    item.width = Qt.binding(() => line.width)
                    item.config = Qt.binding(() => line.config)
                    item.controller = Qt.binding(() => root.controller)
                }
            }
        }
    }
}
