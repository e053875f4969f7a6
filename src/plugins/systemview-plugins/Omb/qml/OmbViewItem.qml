import QtQuick

// A script of the library on the diagram: "SCRIPT" and the script's name.
Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property bool allowsHorizontalResizing: true
    readonly property bool allowsVerticalResizing: true
    implicitWidth: 256
    implicitHeight: 70

    Rectangle { anchors.fill: parent; radius: 6; color: "#33363C" }
    Row {
        x: 50; width: root.width - 60; anchors.verticalCenter: parent.verticalCenter; spacing: 10
        Text { id: title; text: "SCRIPT"; color: "white"; font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true }
        Text {
            width: parent.width - title.width - 10
            text: root.controller && root.controller.script ? root.controller.script.name : ""
            color: "white"; font.family: "Asap Condensed"; font.pixelSize: 16; elide: Text.ElideRight
        }
    }
}
