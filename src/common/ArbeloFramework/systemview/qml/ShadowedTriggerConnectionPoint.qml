import QtQuick
import Arbelo.SystemView

// A trigger connection point that draws its diamond, with a soft shadow under it, for the looks
// that lay it over a busy background (a tool's item holding its trigger's point).
TriggerConnectionPoint {
    id: root
    pointVisible: true
    // Whether the shadow shows: while the trigger has links.
    property bool shadowVisible: root._linked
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
