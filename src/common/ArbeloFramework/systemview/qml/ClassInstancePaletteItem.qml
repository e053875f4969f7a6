import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Palette

// The base of a class instance's palette: its name, a close button and the pages (the plug-in's
// own pages are declared inside; the information page is the default).
ClassInstancePaletteRootItem {
    id: root
    default property alias pages: body.data
    implicitWidth: 280
    implicitHeight: 48 + Math.max(body.childrenRect.height, 80) + 10

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: SystemViewTheme.palette.windowColor
        border.width: 1
        border.color: SystemViewTheme.palette.toolDefaultBorderColor
    }
    Text {
        x: 12; y: 12; width: root.width - 56
        text: root.instance ? root.instance.name : ""
        color: SystemViewTheme.palette.textColor
        font.bold: true; font.pixelSize: 16; elide: Text.ElideRight
    }
    SystemViewButtonIconDark {
        objectName: "closeButton"
        x: root.width - width - 10; y: 10
        text: "\u2715"
        onClicked: root.close()
    }
    Item {
        id: body
        x: 12; y: 48
        width: root.width - 24
        height: root.height - 58
    }
}
