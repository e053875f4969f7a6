import QtQuick

// The agents page of a class instance's palette: the agents of the instance that run (each with its
// host, its files and a "STOP" button; one whose definition differs from the class with the ways
// out of the conflict), then the hosts of its command lines, one item of the plug-in's (hostItem:
// an item with the properties instance, encounteredAgentsOnHost and isLast) per host, the last one
// marked. Items the plug-in places inside (its own repeater of hosts, or one item for an agent with
// a single command line) come after them.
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
        spacing: 8
        Text {
            text: qsTr("Running")
            color: "white"; font.family: "Asap"; font.pixelSize: 13; font.weight: Font.Medium
        }
        Repeater {
            model: root.instance ? root.instance.runningAgentsInfo : null
            delegate: Loader {
                id: running
                required property var model
                readonly property var info: model.qtObject
                // Its definition names another class than the instance's, or differs from the
                // instance's class (the instance keeps the differences per agent).
                readonly property bool differs: info !== null && (info.isConflictingAgentInfo
                    || (root.instance !== null && root.instance.hasConflicts
                        && root.instance.hasConflictsForAgent(info.agentUuid)))
                width: root.rowWidth
                sourceComponent: differs ? conflicting : plain
                Component {
                    id: plain
                    RunningInstanceItem { width: running.width; instance: root.instance; agentInfo: running.info }
                }
                Component {
                    id: conflicting
                    ConflictingRunningInstanceItem { width: running.width; instance: root.instance; agentInfo: running.info }
                }
            }
        }
    }
    Repeater {
        model: root.instance && root.hostItem ? root.instance.allEncounteredAgentsOnHost : null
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
