import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.UI.Sketch 1.0
import ZkQuick 1.0

// Base of the entries of a table of contents.
ClassBlockEntryRootItem {
    id: root

    default property alias contentData: content.data
    readonly property color textColor: dragged ? ArbeloUISketchTheme.missingSwatchFFFFFF : ArbeloUISketchTheme.missingSwatch2A2A2A

    Rectangle {
        anchors.fill: parent
        color: root.dragged ? ArbeloUISketchTheme.grey7 : ArbeloUISketchTheme.grey1
    }
    // The strip that asks the table of contents' "drag_block" overlay for the drag handle.
    Item {
        id: dragStrip
        objectName: "dragStrip"
        readonly property bool dragged: root.dragged
        readonly property bool immutable: root.packageOrClass === null || root.packageOrClass.immutable
        x: 5
        y: 5
        width: 5
        height: Math.max(0, root.height - 8)
        ZkOverlayItem.group: "drag_block"
        ZkOverlayItem.enabled: root.block !== null && root.height > 8
        ZkOverlayItem.visible: root.hovered || root.dragged || dragStrip.ZkOverlayItem.itemCustomFlag
    }
    Item {
        id: content
        x: 16
        width: root.width - 16
        height: root.height
    }
}
