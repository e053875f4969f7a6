import QtQuick
import Arbelo.SystemView
import Arbelo.UI.Sketch 1.0 as S

// The agents page of a class instance's default palette: its running agents (those whose definition
// differs from the class with their conflict), then the command lines remembered per host. Says so
// when there is neither.
Column {
    id: root
    property var instance: null
    // The width of the rows, inside the padding.
    readonly property real rowWidth: width - 24
    width: parent ? parent.width : 280
    leftPadding: 12
    topPadding: 8
    spacing: 12

    Text {
        objectName: "noAgents"
        visible: root.instance !== null && root.instance.numberOfRunningInstances === 0
                 && root.instance.allEncounteredAgentsOnHost.count === 0
        width: root.rowWidth
        wrapMode: Text.Wrap
        text: qsTr("No agent of this instance has run yet")
        color: S.ArbeloUISketchTheme.ombGreyGrey4
        font.pixelSize: 12
    }
    Repeater {
        model: root.instance ? root.instance.runningAgentsInfo : null
        delegate: Loader {
            id: running
            required property var model
            readonly property var info: model.qtObject
            width: root.rowWidth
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
            width: root.rowWidth
            instance: root.instance
            encounteredAgentsOnHost: model.qtObject
            isLast: index === (root.instance ? root.instance.allEncounteredAgentsOnHost.count - 1 : 0)
        }
    }
}
