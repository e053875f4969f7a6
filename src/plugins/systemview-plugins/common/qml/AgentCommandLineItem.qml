// One command line of an instance on a host: the line as shown (secrets masked where the
// configuration offers it), editable in place when asked, a run button (while the editor is on the
// network and the configuration can be launched), a close button that forgets the line (while the
// instance's agent is not running), the member's detailed options below, and why a start failed.
import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView
import RuvideviArbelo 1.0

Column {
    id: root
    property var instance: null
    property var controller: instance ? instance.controller : null
    property var encounteredAgentsOnHost: null
    property var agentInfo: null
    property var config: null
    property bool commandLineEditable: false
    // Whether closing forgets the line as an undoable edit of the document (else the controller
    // forgets it outside the undo history).
    property bool closeIsUndoable: false
    property string startError: ""
    default property alias details: detailsColumn.data
    readonly property string shownLine: !config ? (agentInfo ? agentInfo.commandLine : "")
                                                : (config.displayedCommandLine !== undefined ? config.displayedCommandLine
                                                                                             : config.commandLine)
    width: parent ? parent.width : 300
    spacing: 6

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onAgentStartFailed(program, reason) { root.startError = reason }
    }
    Item {
        width: root.width
        height: Math.max(24, lineView.height)
        Text {
            id: lineView
            objectName: "commandLine"
            visible: !root.commandLineEditable
            width: parent.width - 80
            text: root.shownLine
            wrapMode: Text.WrapAnywhere
            color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 12
        }
        S.TextfieldSmallDark {
            id: lineInput
            objectName: "commandLineInput"
            visible: root.commandLineEditable
            width: parent.width - 80; height: 24
            selectByMouse: true
            Binding on text { when: !lineInput.activeFocus; value: root.agentInfo ? root.agentInfo.commandLine : ""; restoreMode: Binding.RestoreNone }
            onEditingFinished: {
                if (root.instance && root.agentInfo && text.trim().length > 0 && text !== root.agentInfo.commandLine)
                    SystemViewManager.udapteEncounteredAgentInfoCommandLineNoUndoRedo(
                        root.instance, root.encounteredAgentsOnHost, root.agentInfo, text)
            }
        }
        S.ButtonTextDark {
            objectName: "runButton"
            visible: NetworkConfiguration.isConnected && root.config !== null && root.config.canBeLaunched
            x: parent.width - 76; width: 48; height: 24
            text: qsTr("RUN")
            horizontalAlignment: Text.AlignHCenter
            onClicked: if (root.instance && root.agentInfo) root.instance.turnOn(root.agentInfo)
        }
        S.ButtonIconDark {
            objectName: "closeButton"
            visible: root.instance !== null && !root.instance.agentIsRunning
            x: parent.width - 24; width: 24; height: 24
            text: "\uE809"
            onClicked: {
                if (!root.instance || !root.agentInfo)
                    return
                if (root.closeIsUndoable)
                    SystemViewManager.deleteEncounteredAgentInfo(root.instance, root.encounteredAgentsOnHost, root.agentInfo)
                else if (root.controller)
                    root.controller.deleteEncounteredAgentInfo(root.encounteredAgentsOnHost, root.agentInfo)
            }
        }
    }
    Column {
        id: detailsColumn
        width: root.width
        spacing: 6
    }
    Text {
        objectName: "startError"
        visible: root.startError.length > 0
        width: root.width
        wrapMode: Text.Wrap
        color: "#ff6b5b"
        text: root.startError
    }
}
