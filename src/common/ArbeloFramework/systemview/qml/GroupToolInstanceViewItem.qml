import QtQuick
import Arbelo.SystemView

// The default view of a group tool instance: the base frame with the painted look of the group,
// and the group's children over it (held by the base).
BasicGroupToolInstanceViewItem {
    id: root

    // The painted look, made by the root item over this area.
    Item {
        objectName: "instanceLookArea"
        anchors.fill: parent
        readonly property var themePalette: SystemViewTheme.palette
    }
}
