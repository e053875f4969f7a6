import QtQuick
import Arbelo.SystemView

// The workspace's dotted background, following the plane's origin and zoom.
Rectangle {
    id: root
    property real originX: 0
    property real originY: 0
    property real zoom: 1
    color: SystemViewTheme.palette.windowColor
    clip: true

    PointGrid {
        objectName: "pointGrid"
        anchors.fill: parent
        pointColor: "#6d6f78"
        pointSize: 2
        spacing: 40 * root.zoom
        // Zoomed out, the dots fade: wholly shown at a zoom of 1 or more, gone at 0.2 or less.
        opacity: Math.max(0, Math.min(1, (root.zoom - 0.2) / 0.8))
        visible: opacity > 0
        offsetX: root.originX
        offsetY: root.originY
    }
}
