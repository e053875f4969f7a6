import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView

// A running agent whose definition differs from the class of its instance: the agent as a running
// agent, the difference said in red, and the three ways out: see the conflicts, give the instance
// the agent's class, or put the agent in a new instance of its own.
Column {
    id: root
    property var instance: null
    property var agentInfo: null
    objectName: "conflictingRunningAgent"
    width: parent ? parent.width : 280
    spacing: 6

    RunningInstanceItem {
        width: root.width
        instance: root.instance
        agentInfo: root.agentInfo
    }
    Text {
        objectName: "conflictText"
        width: root.width
        wrapMode: Text.Wrap
        text: qsTr("The definition of this agent differs from the class of the instance")
        color: "#ff6b5b"
        font.family: "Asap"; font.pixelSize: 12
    }
    Row {
        spacing: 6
        S.ButtonTextDark {
            objectName: "openConflictsButton"
            width: 90; height: 24
            text: qsTr("CONFLICTS")
            horizontalAlignment: Text.AlignHCenter
            onClicked: SystemViewManager.openConflicts(root.instance, root.agentInfo)
        }
        S.ButtonTextDark {
            objectName: "changeClassButton"
            width: 90; height: 24
            text: qsTr("USE ITS CLASS")
            horizontalAlignment: Text.AlignHCenter
            enabled: root.agentInfo !== null && root.agentInfo.agentClass !== undefined && root.agentInfo.agentClass !== null
            onClicked: SystemViewManager.changeInstanceClass(root.instance, root.agentInfo.agentClass)
        }
        S.ButtonTextDark {
            objectName: "detachButton"
            width: 90; height: 24
            text: qsTr("DETACH")
            horizontalAlignment: Text.AlignHCenter
            onClicked: SystemViewManager.detachRunningIntoNewAgent(root.instance, root.agentInfo)
        }
    }
}
