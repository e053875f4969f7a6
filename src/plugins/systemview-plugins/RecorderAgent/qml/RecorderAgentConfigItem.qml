// The command lines of a recorder on one host: each edited in place (the recorder's own options are
// written there), run, or forgotten as an undoable edit.
import QtQuick

AgentHostItem {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null

    Repeater {
        model: root.encounteredAgentsOnHost ? root.encounteredAgentsOnHost.encounteredAgentsInfo : null
        delegate: AgentCommandLineItem {
            required property var model
            instance: root.instance
            encounteredAgentsOnHost: root.encounteredAgentsOnHost
            agentInfo: model.qtObject
            config: root.controller ? root.controller.getConfigFromEncounteredAgentInfo(
                                          model.qtObject, root.controller.isAgentConfigListChanged) : null
            commandLineEditable: true
            closeIsUndoable: true
        }
    }
}
