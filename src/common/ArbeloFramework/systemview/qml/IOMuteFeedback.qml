import QtQuick
import Arbelo.SystemView

// A cross drawn over a muted output's connection point: two bars at 45 degrees.
Item {
    id: root
    property color color: SystemViewTheme.palette.ioAcceptDropFeedbackColor
    property real lineWidth: 2
    implicitWidth: 12
    implicitHeight: 12

    Repeater {
        model: [45, -45]
        delegate: Rectangle {
            required property int modelData
            anchors.centerIn: parent
            width: Math.SQRT2 * Math.min(root.width, root.height)
            height: root.lineWidth
            radius: height / 2
            antialiasing: true
            rotation: modelData
            color: root.color
        }
    }
}
