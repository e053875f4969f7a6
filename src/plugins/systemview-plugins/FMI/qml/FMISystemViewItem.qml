// The box of a FMI instance in a system view: its name and, when present, its warning.
import QtQuick

Rectangle {
    id: root
    property var instance: null
    property var controller: instance ? instance.controller : null
    implicitWidth: 160
    implicitHeight: 48
    color: "#2b3137"
    radius: 4
    Text {
        anchors.centerIn: parent
        text: root.instance ? root.instance.name : ""
        color: "white"
        font.pixelSize: 14
    }
}
