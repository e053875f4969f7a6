import QtQuick
import QtQuick.Controls
import Arbelo.SystemView

// The details of a running agent: its name, host, addresses, identifier, state, command line and
// log file, each on a line that can be selected and copied.
Popup {
    id: root
    property var agentInfo: null
    width: 320
    padding: 12
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 6
        color: SystemViewTheme.palette.windowColor
        border.width: 1
        border.color: SystemViewTheme.palette.toolDefaultBorderColor
    }
    contentItem: Column {
        spacing: 4
        Repeater {
            model: root.agentInfo ? [
                [qsTr("Host"), root.agentInfo.hostname],
                [qsTr("IP address"), root.agentInfo.ipAddress],
                [qsTr("MAC address"), root.agentInfo.macAddress],
                [qsTr("Identifier"), root.agentInfo.agentUuid],
                [qsTr("State"), root.agentInfo.state],
                [qsTr("Command line"), root.agentInfo.commandLine],
                [qsTr("Log file"), root.agentInfo.logFilePath]
            ] : []
            delegate: Column {
                required property var modelData
                width: root.availableWidth
                Text {
                    text: modelData[0]
                    color: SystemViewTheme.palette.textColor
                    font.pixelSize: 11; font.bold: true
                }
                TextEdit {
                    objectName: "detail_" + modelData[0]
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    text: modelData[1] ? modelData[1] : ""
                    color: SystemViewTheme.palette.ioTextColor
                    font.pixelSize: 11
                }
            }
        }
    }
}
