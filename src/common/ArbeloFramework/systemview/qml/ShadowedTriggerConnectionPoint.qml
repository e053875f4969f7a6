import QtQuick
import Arbelo.SystemView

// A trigger connection point with a soft shadow under it, for looks that lay it over a busy
// background.
TriggerConnectionPoint {
    id: root
    // Whether the shadow shows (a tool shows it while its trigger has links).
    property bool shadowVisible: true
    Rectangle {
        objectName: "triggerShadow"
        visible: root.shadowVisible
        z: -1
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 1
        anchors.verticalCenterOffset: 2
        width: 16; height: 16; radius: 8
        color: "#000000"
        opacity: 0.35
    }
}
