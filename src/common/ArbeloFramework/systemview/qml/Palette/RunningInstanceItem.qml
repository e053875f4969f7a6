import QtQuick
import Arbelo.SystemView

// One running agent of a class instance, in its palette: its host and address, a "STOP" button, a
// details button, and the definition and mapping files the agent uses (InstancePathItem; their
// actions are signalled with the agent).
Column {
    id: root
    property var instance: null
    property var agentInfo: null
    signal downloadDefinition(var agentInfo)
    signal saveDefinitionToHost(var agentInfo)
    signal downloadMapping(var agentInfo)
    signal saveMappingToHost(var agentInfo)
    objectName: "runningAgent"
    width: parent ? parent.width : 280
    spacing: 4

    Item {
        width: root.width
        height: 24
        Text {
            objectName: "runningHost"
            width: parent.width - 90; height: 24
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: root.agentInfo ? root.agentInfo.hostname + "  " + root.agentInfo.ipAddress : ""
            color: SystemViewTheme.palette.textColor
            font.pixelSize: 12
        }
        SystemViewButtonIconDark {
            objectName: "detailsButton"
            x: parent.width - 84; y: 1; width: 22; height: 22
            text: "i"
            onClicked: details.open()
        }
        SystemViewButtonIconDark {
            objectName: "stopButton"
            x: parent.width - 56; width: 56; height: 24
            text: qsTr("STOP")
            onClicked: if (root.instance && root.agentInfo) root.instance.turnOff(root.agentInfo)
        }
    }
    InstancePathItem {
        objectName: "definitionPath"
        width: root.width
        label: qsTr("Definition")
        path: root.agentInfo ? root.agentInfo.definitionFilePath : ""
        onDownload: root.downloadDefinition(root.agentInfo)
        onSaveToHost: root.saveDefinitionToHost(root.agentInfo)
    }
    InstancePathItem {
        objectName: "mappingPath"
        width: root.width
        label: qsTr("Mapping")
        path: root.agentInfo ? root.agentInfo.mappingFilePath : ""
        onDownload: root.downloadMapping(root.agentInfo)
        onSaveToHost: root.saveMappingToHost(root.agentInfo)
    }
    RunningInstanceDetailsPopup {
        id: details
        objectName: "runningAgentDetails"
        agentInfo: root.agentInfo
        y: 24
    }
}
