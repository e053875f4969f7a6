import QtQuick
import Arbelo.SystemView

// The default view of a group tool instance: the base frame with the painted look of the group.
BasicGroupToolInstanceViewItem {
    id: root

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.instance
        palette: SystemViewTheme.palette
    }
}
