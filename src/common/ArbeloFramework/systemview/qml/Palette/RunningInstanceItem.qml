import QtQuick
import RuvideviArbelo
import Arbelo.SystemView
import Arbelo.UI.Sketch 1.0 as S

// One running agent of a class instance, in its palette: whether a recorder replays it or a proxy
// relays it, its host and address, the command line it runs with, a "STOP" button
// (not for an agent that a recorder replays or a proxy relays), a details button, its log-stream
// switch with, while the agent streams its log, a button that opens the agent's log window (one
// window per agent, kept by LogStreamManager), and the definition and mapping files the agent uses
// (InstancePathItem; their actions are signalled with the agent, then done). Saving a file on the agent's host is a request to the agent. Downloading it is the
// application's: its controller, the singleton `Arbelo` of this module (with
// saveAgentInstanceDefinition and saveAgentInstanceMapping, called with the agent once the click is
// over), asks where and writes the file.
Column {
    id: root
    property var instance: null
    property var agentInfo: null
    signal downloadDefinition(var agentInfo)
    signal saveDefinitionToHost(var agentInfo)
    signal downloadMapping(var agentInfo)
    signal saveMappingToHost(var agentInfo)
    signal openLogStream(var agentInfo)
    // The agent's log stream: the host's name and the address of the agent's logger socket, made of
    // the host's address and the port its peer announced; empty while either is unknown.
    readonly property var _host: agentInfo ? agentInfo.host : null
    readonly property string logHostName: _host ? _host.hostName : (agentInfo ? agentInfo.hostname : "")
    readonly property string logAddress: {
        const peer = agentInfo ? agentInfo.peer : null
        const address = _host ? _host.ipAddress : (agentInfo ? agentInfo.ipAddress : "")
        const port = peer && /^[0-9]{1,5}$/.test(peer.logPort) ? parseInt(peer.logPort, 10) : 0
        return address.length > 0 && port > 0 && port <= 65535 ? "tcp://" + address + ":" + port : ""
    }
    objectName: "runningAgent"
    onDownloadDefinition: function (info) { root._download(info, false) }
    onDownloadMapping: function (info) { root._download(info, true) }
    onSaveDefinitionToHost: function (info) { if (info) SystemDocumentHandler.saveAgentInstanceDefinitionOnHost(info) }
    onSaveMappingToHost: function (info) { if (info) SystemDocumentHandler.saveAgentInstanceMappingOnHost(info) }
    // Once the click is over: the window that opens (or comes forward) then keeps the focus.
    onOpenLogStream: function (info) {
        if (!info || root.logAddress.length === 0)
            return
        const hostName = root.logHostName
        const address = root.logAddress
        // The record may be gone by then (its agent left): a null agent opens nothing.
        Qt.callLater(function () { if (info) LogStreamManager.openLogStream(info, hostName, address) })
    }
    function _download(info, mapping) {
        if (!info)
            return
        // (A program without the editor's controller, such as the framework's tests, has none.)
        if (typeof Arbelo === "undefined" || !Arbelo) {
            console.warn("Nothing saves the files of running agents in this application")
            return
        }
        const handler = Arbelo
        Qt.callLater(function () {
            if (mapping)
                handler.saveAgentInstanceMapping(info)
            else
                handler.saveAgentInstanceDefinition(info)
        })
    }
    width: parent ? parent.width : 280
    spacing: 4

    // A recorder replaying the agent, or a proxy relaying it, in its own process: no copy of the
    // agent that runs, and said so above its host.
    Text {
        objectName: "standInLabel"
        visible: root.agentInfo !== null && root.agentInfo.isStandIn
        width: root.width
        elide: Text.ElideRight
        text: root.agentInfo && root.agentInfo.isReplayed ? qsTr("Replayed by a recorder") : qsTr("Relayed by a proxy")
        color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 12; font.italic: true
    }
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
            // (A recorder's or a proxy's agent in place of this one is not stopped from here: the
            // order would end that whole process.)
            visible: !(root.agentInfo && root.agentInfo.isStandIn)
            x: parent.width - 56; width: 56; height: 24
            text: qsTr("STOP")
            onClicked: if (root.instance && root.agentInfo) root.instance.turnOff(root.agentInfo)
        }
    }
    // The command line this agent runs with, as it reports it (its secret options' values masked):
    // each running agent shows its own, whatever lines the instance keeps for its hosts.
    Text {
        objectName: "runningCommandLine"
        visible: text.length > 0
        width: root.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: root.agentInfo ? ArbeloUtils.maskedCommandLine(root.agentInfo.commandLine) : ""
        color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 12
    }
    // "Log stream": on while the agent publishes its log lines; a click asks the agent to start or
    // stop, and the switch moves once the agent reports its new state.
    Item {
        objectName: "logStreamRow"
        width: root.width
        height: 24
        readonly property bool streaming: root.agentInfo ? root.agentInfo.logInStream : false
        Text {
            id: logStreamLabel
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Log stream")
            color: "#dfe3e6"; font.family: "Asap"; font.pixelSize: 12
        }
        Rectangle {
            id: logStreamSwitch
            objectName: "logStreamSwitch"
            readonly property bool checked: parent.streaming
            x: logStreamLabel.implicitWidth + 10; y: 3
            width: 34; height: 18; radius: 9
            color: checked ? S.ArbeloUISketchTheme.ombColorOrangeOmb : S.ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
            border.width: 1
            border.color: S.ArbeloUISketchTheme.ombGreyGrey5
            opacity: root.agentInfo ? 1 : 0.45
            Rectangle {
                objectName: "logStreamSwitchKnob"
                width: 14; height: 14; radius: 7
                y: 2
                x: logStreamSwitch.checked ? parent.width - width - 2 : 2
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.agentInfo !== null
                cursorShape: Qt.PointingHandCursor
                onClicked: SystemDocumentHandler.updateAgentInstanceLogInStreamFlag(root.agentInfo, !logStreamSwitch.checked)
            }
        }
        SystemViewButtonIconDark {
            objectName: "openLogButton"
            visible: parent.streaming
            enabled: root.logAddress.length > 0
            x: logStreamSwitch.x + logStreamSwitch.width + 10; width: 76; height: 24
            text: qsTr("OPEN LOG")
            onClicked: root.openLogStream(root.agentInfo)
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
