import QtQuick
import Arbelo.UI.Sketch 1.0
import "../../Misc"

// Entry of one reply in the table of contents: its name, then its arguments.
Column {
    id: root

    property var reply: null
    property color textColor: ArbeloUISketchTheme.missingSwatch2A2A2A

    objectName: "replyEntry_" + (reply ? reply.name : "")
    Text {
        width: root.width
        height: 20
        elide: Text.ElideRight
        text: root.reply ? "\u21B3 " + root.reply.name : ""
        font.pixelSize: 12
        color: root.textColor
    }
    ElementListRepeater {
        list: root.reply ? root.reply.arguments : null
        delegate: ArgumentEntry {
            x: 14
            width: root.width - 14
            argument: model.QtObject
        }
    }
}
