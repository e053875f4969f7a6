import QtQuick

// A document operation is under way: a dark veil with the turning mark, fading in over 600 ms
// so that short operations never show it. It takes the wheel and the clicks meanwhile.
Rectangle {
    id: root
    objectName: "busyFeedback"
    property bool busy: false
    visible: busy
    color: Qt.rgba(0x1c / 255, 0x1d / 255, 0x26 / 255, 0.8)
    opacity: 0
    onVisibleChanged: {
        if (visible)
            fadeIn.restart()
        else {
            fadeIn.stop()
            opacity = 0
        }
    }
    NumberAnimation {
        id: fadeIn
        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: 600
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [1, -0.52, 0.64, 0.95, 1, 1]
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: function (wheel) { wheel.accepted = true }
    }
    Text {
        anchors.centerIn: parent
        text: "\u25CC"
        color: "#f39200"
        font.pixelSize: 96
        RotationAnimation on rotation {
            running: root.visible
            from: 0
            to: 360
            duration: 1900
            loops: Animation.Infinite
        }
    }
}
