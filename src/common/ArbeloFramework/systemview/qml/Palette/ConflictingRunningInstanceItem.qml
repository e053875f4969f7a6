import QtQuick
import Arbelo.SystemView

// A running agent whose definition differs from the class of its instance: the agent as a running
// agent, the difference said in red, and the ways out: see the differences (CONFLICTS); and, for an
// agent whose definition names a class of its own, give the instance that class or put the agent in
// a new instance of its own (offered while the instance runs this agent alone; the new instance
// only when the class lets the instance stop being an agent).
Column {
    id: root
    property var instance: null
    property var agentInfo: null
    readonly property bool hasClassOfItsOwn: agentInfo !== null && agentInfo.isConflictingAgentInfo
    // The differences the instance keeps for this agent, against its class, which CONFLICTS lists.
    readonly property bool hasDifferences: instance !== null && agentInfo !== null && instance.hasConflicts
                                           && instance.hasConflictsForAgent(agentInfo.agentUuid)
    readonly property bool runsAlone: instance !== null && instance.numberOfRunningInstances === 1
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
            // (Only while there are differences to list: an instance of a class that cannot change
            // keeps none.)
            visible: root.hasDifferences
            onClicked: SystemViewManager.openConflicts(root.instance, root.agentInfo)
        }
        SystemViewButtonIconDark {
            objectName: "changeClassButton"
            width: 106; height: 24
            text: qsTr("USE ITS CLASS")
            visible: root.hasClassOfItsOwn
            enabled: root.runsAlone && root.agentInfo.agentClass !== undefined && root.agentInfo.agentClass !== null
            onClicked: SystemViewManager.changeInstanceClass(root.instance, root.agentInfo.agentClass)
        }
        SystemViewButtonIconDark {
            objectName: "detachButton"
            width: 72; height: 24
            text: qsTr("DETACH")
            visible: root.hasClassOfItsOwn
            enabled: root.runsAlone && root.instance.canChangeIsAgent
            onClicked: SystemViewManager.detachRunningIntoNewAgent(root.instance, root.agentInfo)
        }
    }
}
