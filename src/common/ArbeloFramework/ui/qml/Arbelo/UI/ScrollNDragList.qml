import QtQuick
import ZkQuick 1.0
import RuvideviArbelo.UI 1.0

// A scrollable list whose items (ScrollNDragListItem) can be dragged to new places;
// `itemIndexBelowCursor` is the row under a dragged item.
ZkListView {
    id: root
    antialiasing: UISettings.antialiasing

    property Item parentItemWhenDragged: root
    property real placeholderHeight: 20
    property int draggedItemIndex: -1
    property real draggedItemYPos: 0
    property int itemIndexBelowCursor: -1
    readonly property bool isDraggedItemAboveList: draggedItemIndex >= 0 && draggedItemYPos <= 0
    readonly property bool isDraggedItemBelowList: draggedItemIndex >= 0 && draggedItemYPos >= height - placeholderHeight

    clip: true
    boundsBehavior: Flickable.StopAtBounds
}
