import QtQuick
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
        font.pixelSize: 12
    }
    Row {
        spacing: 6
        SystemViewButtonIconDark {
            objectName: "openConflictsButton"
            width: 84; height: 24
            text: qsTr("CONFLICTS")
            onClicked: SystemViewManager.openConflicts(root.instance, root.agentInfo)
        }
        SystemViewButtonIconDark {
            objectName: "changeClassButton"
            width: 106; height: 24
            text: qsTr("USE ITS CLASS")
            enabled: root.agentInfo !== null && root.agentInfo.agentClass !== undefined && root.agentInfo.agentClass !== null
            onClicked: SystemViewManager.changeInstanceClass(root.instance, root.agentInfo.agentClass)
        }
        SystemViewButtonIconDark {
            objectName: "detachButton"
            width: 72; height: 24
            text: qsTr("DETACH")
            onClicked: SystemViewManager.detachRunningIntoNewAgent(root.instance, root.agentInfo)
        }
    }
}
