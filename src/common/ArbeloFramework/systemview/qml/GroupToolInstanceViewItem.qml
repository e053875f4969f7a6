import QtQuick
import Arbelo.SystemView

// The default view of a group tool instance: the base frame with the painted look of the group,
// and the group's children over it (the frame puts the instance's content into childrenHost).
BasicGroupToolInstanceViewItem {
    id: root
    readonly property Item childrenHost: host

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.instance
        palette: SystemViewTheme.palette
    }
    Item {
        id: host
        objectName: "childrenHost"
        anchors.fill: parent
    }
}
