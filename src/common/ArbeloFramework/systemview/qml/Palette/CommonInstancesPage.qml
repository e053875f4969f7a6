import QtQuick
import Arbelo.UI.Sketch 1.0 as S

// The agents page of a class instance's palette: the agents of the instance that run (each with its
// host, whether its definition differs from the class, and a "STOP" button), then the hosts of its
// command lines, one item of the plug-in's (hostItem: an item with the properties instance,
// encounteredAgentsOnHost and isLast) per host, the last one marked. Items the plug-in places inside
// (its own repeater of hosts, or one item for an agent with a single command line) come after them.
Column {
    id: root
    required property var instance
    // An item with the properties instance, encounteredAgentsOnHost and isLast.
    property Component hostItem: null
    // The width of the rows, inside the padding.
    readonly property real rowWidth: width - 24
    width: parent ? parent.width : 300
    leftPadding: 12
    spacing: 12
    topPadding: 8

    Column {
        objectName: "running"
        visible: root.instance !== null && root.instance.numberOfRunningInstances > 0
        width: root.rowWidth
        spacing: 4
        Text {
            text: qsTr("Running")
            color: "white"; font.family: "Asap"; font.pixelSize: 13; font.weight: Font.Medium
        }
        Repeater {
            model: root.instance ? root.instance.runningAgentsInfo : null
            delegate: Item {
                id: running
                required property var model
                readonly property var info: model.qtObject
                objectName: "runningAgent"
                width: root.rowWidth; height: 24
                Text {
                    objectName: "runningHost"
                    width: parent.width - 60; height: 24
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: running.info ? (running.info.hostname + "  " + running.info.ipAddress
                                          + (running.info.isConflictingAgentInfo ? "  " + qsTr("(definition differs from the class)") : ""))
                                       : ""
                    color: running.info && running.info.isConflictingAgentInfo ? "#ff6b5b" : "#dfe3e6"
                    font.family: "Asap"; font.pixelSize: 12
                }
                S.ButtonTextDark {
                    objectName: "stopButton"
                    x: parent.width - 56; width: 56; height: 24
                    text: qsTr("STOP")
                    horizontalAlignment: Text.AlignHCenter
                    onClicked: if (root.instance && running.info) root.instance.turnOff(running.info)
                }
            }
        }
    }
    Repeater {
        model: root.instance ? root.instance.allEncounteredAgentsOnHost : null
        delegate: Loader {
            id: host
            required property var model
            required property int index
            readonly property var record: model.qtObject
            readonly property bool isLast: index === (root.instance ? root.instance.allEncounteredAgentsOnHost.count - 1 : 0)
            width: root.rowWidth
            sourceComponent: root.hostItem
            onLoaded: {
                item.width = Qt.binding(() => host.width)
                item.instance = Qt.binding(() => root.instance)
                item.encounteredAgentsOnHost = Qt.binding(() => host.record)
                item.isLast = Qt.binding(() => host.isLast)
            }
        }
    }
}
