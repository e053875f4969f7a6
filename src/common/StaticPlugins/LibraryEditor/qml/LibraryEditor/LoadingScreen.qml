import QtQuick

// A white veil with a turning loader over the window while a view's centre loads.
Rectangle {
    id: root
    objectName: "loadingScreen"
    property bool loading: false
    color: Qt.rgba(1, 1, 1, 0.8)
    opacity: loading ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 100 } }

    MouseArea { anchors.fill: parent; enabled: root.visible; hoverEnabled: true }
    Image {
        anchors.centerIn: parent
        source: "qrc:/resources/svg/loader/loader.svg"
        sourceSize: Qt.size(44, 44)
        RotationAnimator on rotation {
            running: root.visible
            from: 0; to: 360; duration: 2200
            loops: Animation.Infinite
        }
    }
}
