import QtQuick
import RuvideviArbelo.UI 1.0

// A list as tall as its content whose items (DraggableListItem) can be dragged to new places.
ListView {
    id: root
    antialiasing: UISettings.antialiasing

    property Item parentItemWhenDragged: root
    property real placeholderHeight: 20
    property int draggedItemIndex: -1
    property real draggedItemYPos: 0
    readonly property bool isDraggedItemAboveList: draggedItemIndex >= 0 && draggedItemYPos <= 0
    readonly property bool isDraggedItemBelowList: draggedItemIndex >= 0 && draggedItemYPos >= height - placeholderHeight

    interactive: false
    implicitHeight: contentHeight
    height: contentHeight
    boundsBehavior: Flickable.StopAtBounds
}
