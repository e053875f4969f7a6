import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Private

// The default view of a group tool instance: the base frame with the painted look of the group,
// and the group's children over it (held by the base).
BasicGroupToolInstanceViewItem {
    id: root

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.instance
        palette: SystemViewTheme.palette
    }
}
