import QtQuick
import Arbelo.SystemView

// The workspace's dotted background, following the plane's origin and zoom.
Rectangle {
    id: root
    property real originX: 0
    property real originY: 0
    property real zoom: 1
    color: SystemViewTheme.backgroundColor
    clip: true

    PointGrid {
        objectName: "pointGrid"
        anchors.fill: parent
        pointColor: SystemViewTheme.gridPointColor
        pointSize: SystemViewTheme.gridPointSize
        // Below half the zoom of one spacing, the dots would crowd: double the spacing instead.
        spacing: {
            var s = SystemViewTheme.gridSpacing * root.zoom
            while (s < 16)
                s *= 2
            return s
        }
        offsetX: root.originX
        offsetY: root.originY
    }
}
