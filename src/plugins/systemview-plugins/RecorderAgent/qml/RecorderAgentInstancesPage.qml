// The hosts of a recorder's instance, each with its command lines.
import QtQuick

Column {
    id: root
    property var instance: null
    // The width of the rows, inside the padding.
    readonly property real rowWidth: width - 24
    width: parent ? parent.width : 300
    leftPadding: 12
    spacing: 12
    topPadding: 8

    Repeater {
        model: root.instance ? root.instance.allEncounteredAgentsOnHost : null
        delegate: RecorderAgentConfigItem {
            required property var model
            required property int index
            instance: root.instance
            encounteredAgentsOnHost: model.qtObject
            isLast: index === (root.instance ? root.instance.allEncounteredAgentsOnHost.count - 1 : 0)
            width: root.rowWidth
        }
    }
}
