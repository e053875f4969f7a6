import QtQuick
import ZkQuick 1.0
import Arbelo.UI.Sketch 1.0

// Two create-line buttons left of a hovered row, 2 px from it: one on its top edge (add before) and
// one on its bottom edge (add after). Hovering a button draws a guide line from it to the row's
// right edge, where the new element goes, and keeps the overlay shown (its custom flag, which the
// row's request reads as `ZkOverlayItem.itemCustomFlag`).
ZkOverlayItem {
    id: root

    property alias createBeforeButton: before
    property alias createAfterButton: after

    signal addItem(bool after)

    group: "add_drag_block"
    reparent: true
    customFlag: before.hovered || after.hovered

    ButtonCreateLine {
        id: before
        objectName: "addBefore"
        x: -width - 2
        y: -height / 2
        onClicked: root.addItem(false)
    }
    ButtonCreateLine {
        id: after
        objectName: "addAfter"
        x: -width - 2
        y: root.height - height / 2
        onClicked: root.addItem(true)
    }
    Rectangle {
        objectName: "addGuideLine"
        readonly property var button: before.hovered ? before : after.hovered ? after : null
        visible: button !== null
        x: button ? button.x + button.width : 0
        y: button ? Math.round(button.y + button.height / 2) : 0
        width: root.width - x
        height: 1
        color: ArbeloUISketchTheme.ombGreyGrey4
    }
}
