import QtQuick
import Arbelo.SystemView

// The palette of a class instance without one of its plug-in: its name and its comment.
ClassInstancePaletteRootItem {
    id: root
    implicitWidth: 250
    implicitHeight: 90

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: SystemViewTheme.palette.toolDefaultFillColor
    }

    Column {
        x: 12; y: 10; width: root.width - 24; spacing: 6
        Text {
            width: parent.width
            text: root.instance ? root.instance.name : ""
            color: SystemViewTheme.palette.textColor
            font.bold: true; font.pixelSize: 16; elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: root.instance && root.instance.comment ? root.instance.comment : ""
            color: SystemViewTheme.palette.textColor
            font.pixelSize: 12; wrapMode: Text.WordWrap; maximumLineCount: 3; elide: Text.ElideRight
        }
    }
}
