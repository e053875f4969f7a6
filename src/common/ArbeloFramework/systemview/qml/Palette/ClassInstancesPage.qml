import QtQuick
import Arbelo.SystemView

// The agents page of a class instance's default palette: its running agents (those whose definition
// differs from the class with their conflict), then the command lines remembered per host. Says so
// when there is neither.
Column {
    id: root
    property var instance: null
    width: parent ? parent.width : 280
    spacing: 12

    Text {
        objectName: "noAgents"
        visible: root.instance !== null && root.instance.numberOfRunningInstances === 0
                 && root.instance.allEncounteredAgentsOnHost.count === 0
        width: root.width
        wrapMode: Text.Wrap
        text: qsTr("No agent of this instance has run yet")
        color: SystemViewTheme.palette.ioTextColor
        font.pixelSize: 12
    }
    Repeater {
        model: root.instance ? root.instance.runningAgentsInfo : null
        delegate: Loader {
            id: running
            required property var model
            readonly property var info: model.qtObject
            width: root.width
            sourceComponent: info && info.isConflictingAgentInfo ? conflicting : plain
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
    Repeater {
        model: root.instance ? root.instance.allEncounteredAgentsOnHost : null
        delegate: DefaultInstanceItem {
            required property var model
            required property int index
            width: root.width
            instance: root.instance
            encounteredAgentsOnHost: model.qtObject
            isLast: index === (root.instance ? root.instance.allEncounteredAgentsOnHost.count - 1 : 0)
        }
    }
}
