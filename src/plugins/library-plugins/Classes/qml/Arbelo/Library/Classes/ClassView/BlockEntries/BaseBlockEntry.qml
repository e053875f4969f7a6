import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.UI.Sketch 1.0
import "../Misc"

// Base of the entries of a table of contents.
ClassBlockEntryRootItem {
    id: root

    default property alias contentData: content.data
    readonly property color textColor: dragged ? ArbeloUISketchTheme.missingSwatchFFFFFF : ArbeloUISketchTheme.missingSwatch2A2A2A

    Rectangle {
        anchors.fill: parent
        color: root.dragged ? ArbeloUISketchTheme.grey7 : ArbeloUISketchTheme.grey1
    }
    Item {
        id: dragStrip
        x: 5
        y: 5
        width: 5
        height: Math.max(0, root.height - 8)
        DragHandlerIcon {
            objectName: "dragHandle"
            anchors.fill: parent
            visible: root.block !== null && (root.hovered || root.dragged) && root.packageOrClass !== null
                     && !root.packageOrClass.immutable && root.height > 8
            light: root.dragged
        }
    }
    Item {
        id: content
        x: 16
        width: root.width - 16
        height: root.height
    }
}
