import QtQuick
import Arbelo.SystemView

// A script of the library on the diagram: "SCRIPT" and the bound script's name (empty while none is
// bound), on the theme's tool body (its texts read on it in both themes); the tool's IOs have no
// connection points drawn here.
ToolInstanceViewItem {
    id: root
    cornerRadius: 6
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: true
    allowsVerticalResizing: true
    implicitWidth: 256
    implicitHeight: 70
    // No connection points for "run", "stop" and "finished".
    showsIOs: false

    Row {
        x: 50; width: root.width - 60; anchors.verticalCenter: parent.verticalCenter; spacing: 10
        Text {
            id: title
            objectName: "scriptTitle"
            text: "SCRIPT"
            color: SystemViewTheme.palette.textColor
            font.family: "Asap Condensed"; font.pixelSize: 18; font.bold: true
        }
        Text {
            objectName: "scriptName"
            width: parent.width - title.width - 10
            text: root.controller && root.controller.script ? root.controller.script.name : ""
            color: SystemViewTheme.palette.textColor
            font.family: "Asap Condensed"; font.pixelSize: 16; elide: Text.ElideRight
        }
    }
}
