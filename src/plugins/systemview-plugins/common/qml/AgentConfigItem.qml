// The command lines of an agent class's instance on one host, each with the member's options
// (details: an item with the properties config and controller) below it and the reason its last
// start failed. RUN shows while the editor is on the network, the line can be launched and no
// agent started from it runs, and starts the agent; the close button shows while the instance's agent is stopped and forgets the
// line (as an undoable edit of the document with closeIsUndoable, else outside the undo history);
// a line edited in place (commandLineEditable) is stored outside the undo history.
import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Palette
import RuvideviArbelo 1.0

EncounteredAgentsOnHostItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    property Component details: null
    property bool commandLineEditable: false
    property bool closeIsUndoable: false

    Repeater {
        model: root.encounteredAgentsOnHost ? root.encounteredAgentsOnHost.encounteredAgentsInfo : null
        delegate: InstanceCmdLineItem {
            id: line
            required property var model
            readonly property var config: root.controller ? root.controller.getConfigFromEncounteredAgentInfo(
                                                                model.qtObject, root.controller.isAgentConfigListChanged) : null
            property string startError: ""
            encounteredAgentInfo: model.qtObject
            instance: root.instance
            shownCommandLine: !config ? (encounteredAgentInfo ? ArbeloUtils.maskedCommandLine(encounteredAgentInfo.commandLine) : "")
                                      : (config.displayedCommandLine !== undefined ? config.displayedCommandLine
                                                                                   : ArbeloUtils.maskedCommandLine(config.commandLine))
            isCmdLineEditable: root.commandLineEditable
            runButtonVisible: NetworkConfiguration.isConnected && config !== null && config.canBeLaunched
            closeButtonVisible: root.instance !== null && !root.instance.agentIsRunning
            onRun: if (root.instance && encounteredAgentInfo) root.instance.turnOn(encounteredAgentInfo)
            onClose: {
                if (!root.instance || !encounteredAgentInfo)
                    return
                if (root.closeIsUndoable)
                    SystemViewManager.deleteEncounteredAgentInfo(root.instance, root.encounteredAgentsOnHost, encounteredAgentInfo)
                else if (root.controller)
                    root.controller.deleteEncounteredAgentInfo(root.encounteredAgentsOnHost, encounteredAgentInfo)
            }
            onEditingFinished: function (text) {
                if (root.instance)
                    SystemViewManager.udapteEncounteredAgentInfoCommandLineNoUndoRedo(
                        root.instance, root.encounteredAgentsOnHost, encounteredAgentInfo, text)
            }
            Connections {
                target: root.controller
                ignoreUnknownSignals: true
                function onAgentStartFailed(program, reason) { line.startError = reason }
            }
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
            Text {
                objectName: "startError"
                visible: line.startError.length > 0
                width: line.width
                wrapMode: Text.Wrap
                color: "#ff6b5b"
                text: line.startError
            }
        }
    }
}
