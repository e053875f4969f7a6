import QtQuick
import Arbelo.SystemView

// The default view of a tool instance: the base look with the tool's painted content and its IO
// column. A tool painted the default way shows its IOs' names as the column's labels; a tool that
// paints itself keeps the names it paints.
BasicToolInstanceViewItem {
    id: root
    property bool showsIOs: true
    // The item holds its IO column itself: its frame makes none for it.
    readonly property bool hostsIOs: true

    SystemViewInstancePainter {
        id: look
        objectName: "instanceLook"
        anchors.fill: parent
        instance: root.instance
        palette: SystemViewTheme.palette
        paintIOLabels: !toolIOs.active
    }

    ToolIOListView {
        id: toolIOs
        objectName: "toolIOs"
        z: 10
        anchors.fill: parent
        instance: root.instance
        active: root.showsIOs && root.zoom >= SystemViewTheme.headerMinimumZoom
        showLabels: !look.paintsIOLabels
    }
}
