import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0

// The loader image (22 x 22) turning once every 2 s while running; visible only while running.
T.BusyIndicator {
    id: root
    antialiasing: UISettings.antialiasing

    implicitWidth: 22
    implicitHeight: 22
    visible: running
    padding: 0

    contentItem: Image {
        objectName: "loader"
        source: "qrc:/resources/svg/loader/loader.svg"
        sourceSize: Qt.size(22, 22)
        RotationAnimator on rotation {
            running: root.running && root.visible
            from: 0
            to: 360
            duration: 2000
            loops: Animation.Infinite
        }
    }
}
