import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView.BlockEntries 1.0
import "Content"
import "../Misc"

// Entry of a service in the table of contents: its name, its arguments and its replies.
BaseBlockEntry {
    id: root

    implicitHeight: column.height + 8
    Column {
        id: column
        y: 4
        width: parent.width
        Text {
            objectName: "entryName"
            width: parent.width
            height: 20
            elide: Text.ElideRight
            text: root.block ? root.block.name : ""
            font.pixelSize: 13
            color: root.textColor
        }
        ElementListRepeater {
            list: root.block ? root.block.arguments : null
            delegate: ArgumentEntry {
                x: 10
                width: column.width - 10
                argument: model.QtObject
            }
        }
        ElementListRepeater {
            list: root.block ? root.block.replies : null
            delegate: ReplyEntry {
                x: 10
                width: column.width - 10
                reply: model.QtObject
                textColor: root.textColor
            }
        }
    }
}
