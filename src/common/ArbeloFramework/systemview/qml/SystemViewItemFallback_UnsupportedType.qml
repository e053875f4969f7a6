import QtQuick
import Arbelo.SystemView

// An instance of a kind the workspace has no item for: its painted look.
Item {
    id: root
    property var instance: null

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.instance
        palette: SystemViewTheme.palette
    }
}
