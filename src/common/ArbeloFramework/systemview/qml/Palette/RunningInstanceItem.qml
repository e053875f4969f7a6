import QtQuick
import RuvideviArbelo
import Arbelo.SystemView

// One running agent of a class instance, in its palette: its host and address, a "STOP" button, a
// details button, and the definition and mapping files the agent uses (InstancePathItem; their
// actions are signalled with the agent, then done). Saving a file on the agent's host is a request
// to the agent. Downloading it is the application's: the object it gives as the context property
// `agentFilesHandler` (with saveAgentInstanceDefinition and saveAgentInstanceMapping, called with
// the agent once the click is over) asks where and writes the file.
Column {
    id: root
    property var instance: null
    property var agentInfo: null
    signal downloadDefinition(var agentInfo)
    signal saveDefinitionToHost(var agentInfo)
    signal downloadMapping(var agentInfo)
    signal saveMappingToHost(var agentInfo)
    objectName: "runningAgent"
    onDownloadDefinition: function (info) { root._download(info, false) }
    onDownloadMapping: function (info) { root._download(info, true) }
    onSaveDefinitionToHost: function (info) { if (info) SystemDocumentHandler.saveAgentInstanceDefinitionOnHost(info) }
    onSaveMappingToHost: function (info) { if (info) SystemDocumentHandler.saveAgentInstanceMappingOnHost(info) }
    function _download(info, mapping) {
        if (!info)
            return
        if (typeof agentFilesHandler === "undefined" || !agentFilesHandler) {
            console.warn("Nothing saves the files of running agents in this application")
            return
        }
        const handler = agentFilesHandler
        Qt.callLater(function () {
            if (mapping)
                handler.saveAgentInstanceMapping(info)
            else
                handler.saveAgentInstanceDefinition(info)
        })
    }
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
            color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 12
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
