// The hosts of an agent class's instance, one member's item (hostItem) per host, the last marked.
import QtQuick

Column {
    id: root
    property var instance: null
    // An item with the properties instance, encounteredAgentsOnHost and isLast.
    property Component hostItem: null
    // The width of the rows, inside the padding.
    readonly property real rowWidth: width - 24
    width: parent ? parent.width : 300
    leftPadding: 12
    spacing: 12
    topPadding: 8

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
