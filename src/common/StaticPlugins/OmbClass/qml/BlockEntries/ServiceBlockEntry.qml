import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView.BlockEntries 1.0

// Entry of the table of contents: the element's name.
BaseBlockEntry {
    id: root

    implicitHeight: 24
    Text {
        objectName: "entryName"
        y: 4
        width: parent.width
        elide: Text.ElideRight
        text: root.block ? root.block.name : ""
        font.pixelSize: 13
        color: root.textColor
    }
}
