import QtQuick
import Arbelo.SystemView

// The palette frame of a tool instance: its name, a close button and the tool's own content
// (declared inside, below the title).
ToolInstancePaletteRootItem {
    id: root
    default property alias content: body.data
    property string title: root.instance ? root.instance.name : ""
    implicitWidth: Math.max(220, body.childrenRect.width + 20)
    implicitHeight: 40 + body.childrenRect.height + 10

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: SystemViewTheme.palette.windowColor
    }
    Text {
        x: 10; y: 10; width: root.width - 50
        text: root.title
        color: SystemViewTheme.palette.textColor
        font.bold: true; font.pixelSize: 14; elide: Text.ElideRight
    }
    SystemViewButtonIconDark {
        objectName: "closeButton"
        x: root.width - width - 8; y: 8
        text: "\u2715"
        onClicked: root.close()
    }
    Item {
        id: body
        x: 10; y: 40
        width: root.width - 20
        height: root.height - 50
    }
}
