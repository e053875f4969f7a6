import QtQuick
import Arbelo.SystemView

// The default view of a tool instance: the base look with the tool's painted content.
BasicToolInstanceViewItem {
    id: root

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.instance
        palette: SystemViewTheme.palette
    }
}
