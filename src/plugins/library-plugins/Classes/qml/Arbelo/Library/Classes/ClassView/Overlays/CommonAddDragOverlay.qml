import QtQuick
import ZkQuick 1.0
import Arbelo.UI.Sketch 1.0

// Two buttons left of a hovered row: add an element before it or after it.
ZkOverlayItem {
    id: root

    property alias createBeforeButton: before
    property alias createAfterButton: after

    signal addItem(bool after)

    group: "add_drag_block"
    reparent: true

    Text {
        id: before
        objectName: "addBefore"
        x: -width - 2
        y: -height / 2
        text: "+"
        color: ArbeloUISketchTheme.ombGreyGrey4
        TapHandler { onTapped: root.addItem(false) }
    }
    Text {
        id: after
        objectName: "addAfter"
        x: -width - 2
        y: root.height - height / 2
        text: "+"
        color: ArbeloUISketchTheme.ombGreyGrey4
        TapHandler { onTapped: root.addItem(true) }
    }
}
