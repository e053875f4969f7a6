import QtQuick
import Arbelo.SystemView

// An instance of a kind the workspace has no item for: its painted look.
BaseToolInstanceViewRootItem {
    id: root
    // Any kind of instance: the container's (the root's own takes tools only).
    readonly property var shownInstance: parent && parent.instance ? parent.instance : null

    SystemViewInstancePainter {
        anchors.fill: parent
        instance: root.shownInstance
        palette: SystemViewTheme.palette
    }
}
