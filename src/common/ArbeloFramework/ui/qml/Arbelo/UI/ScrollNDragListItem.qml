import QtQuick
import RuvideviArbelo.UI 1.0

// Delegate of a ScrollNDragList: a DraggableListItem that moves right by `leftMarginWhenDragged`
// while dragged, stays within `forceMinY`/`forceMaxY` (-1: no bound) and scrolls
// `listViewToAutoScroll` near its edges.
DraggableListItem {
    id: root
    antialiasing: UISettings.antialiasing

    property real leftMarginWhenDragged: 0
    property real forceMinY: -1
    property real forceMaxY: -1
    property Flickable listViewToAutoScroll: listView

    flickableToAutoScroll: listViewToAutoScroll
    minimumDragY: forceMinY
    maximumDragY: forceMaxY
    draggedXOffset: leftMarginWhenDragged
}
