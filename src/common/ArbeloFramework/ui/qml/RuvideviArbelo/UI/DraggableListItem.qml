import QtQuick
import RuvideviArbelo.UI 1.0

// Delegate of a DraggableList: drags vertically (with `keys`) over a placeholder of
// `placeholderColor` at its drop place, scrolls the enclosing Flickable near its edges, and on drop
// emits updateItemModelIndex(from, to). An item of a list of one cannot be dragged, nor one whose
// `dragEnabled` is false.
FocusScope {
    id: root

    required property int index
    property ListView listView: ListView.view
    property var keys: ["DraggableListItem"]
    property color placeholderColor: ArbeloTheme.colorWithAlpha(ArbeloTheme.orange2, 0.3)
    property real autoscrollEdgeSize: 10
    property Flickable flickableToAutoScroll: null
    property real minimumDragY: -1
    property real maximumDragY: -1
    property real draggedXOffset: 0
    property bool dragEnabled: true
    readonly property bool canBeDragged: dragEnabled && listView !== null && listView.count > 1
    readonly property bool isDragged: dragArea.drag.active
    default property alias content: contentItemHolder.data
    property int _targetIndex: index

    signal updateItemModelIndex(int from, int to)

    width: listView ? listView.width : implicitWidth
    implicitHeight: contentItemHolder.childrenRect.height
    height: isDragged ? placeholder.height : implicitHeight

    function _indexAt(sceneY) {
        if (!listView)
            return index;
        const local = listView.mapFromItem(null, 0, sceneY);
        const row = listView.indexAt(10, local.y + listView.contentY);
        if (row >= 0)
            return row;
        return local.y < 0 ? 0 : listView.count - 1;
    }

    Rectangle {
        id: placeholder
        objectName: "placeholder"
        width: parent.width
        height: root.listView && root.listView.placeholderHeight !== undefined ? root.listView.placeholderHeight : 20
        color: root.placeholderColor
        visible: root.isDragged
    }

    Item {
        id: contentItemHolder
        objectName: "contentItemHolder"
        width: root.width
        height: root.implicitHeight
        Drag.active: dragArea.drag.active
        Drag.keys: root.keys
        Drag.source: root
        Drag.hotSpot.y: height / 2

        states: State {
            when: dragArea.drag.active
            ParentChange {
                target: contentItemHolder
                parent: root.listView && root.listView.parentItemWhenDragged ? root.listView.parentItemWhenDragged : root
            }
        }
    }

    MouseArea {
        id: dragArea
        objectName: "dragArea"
        anchors.fill: parent
        enabled: root.canBeDragged
        drag.target: enabled ? contentItemHolder : null
        drag.axis: Drag.YAxis
        drag.minimumY: root.minimumDragY >= 0 ? root.minimumDragY : -1e9
        drag.maximumY: root.maximumDragY >= 0 ? root.maximumDragY : 1e9
        Connections {
            target: dragArea.drag
            function onActiveChanged() {
                if (dragArea.drag.active)
                    contentItemHolder.x += root.draggedXOffset;
            }
        }
        propagateComposedEvents: true
        onPositionChanged: {
            if (!drag.active)
                return;
            const scene = contentItemHolder.mapToItem(null, 0, contentItemHolder.height / 2);
            root._targetIndex = root._indexAt(scene.y);
            if (root.listView) {
                root.listView.draggedItemIndex = root.index;
                root.listView.draggedItemYPos = root.listView.mapFromItem(null, 0, scene.y).y;
                if (root.listView.itemIndexBelowCursor !== undefined)
                    root.listView.itemIndexBelowCursor = root._targetIndex;
            }
            const flickable = root.flickableToAutoScroll;
            if (flickable) {
                const inFlickable = flickable.mapFromItem(null, 0, scene.y).y;
                if (inFlickable < root.autoscrollEdgeSize)
                    flickable.contentY = Math.max(0, flickable.contentY - 4);
                else if (inFlickable > flickable.height - root.autoscrollEdgeSize)
                    flickable.contentY = Math.min(flickable.contentHeight - flickable.height, flickable.contentY + 4);
            }
        }
        onReleased: {
            if (!root.isDragged)
                return;
            const from = root.index;
            const to = root._targetIndex;
            contentItemHolder.Drag.drop();
            contentItemHolder.x = 0;
            contentItemHolder.y = 0;
            if (root.listView) {
                root.listView.draggedItemIndex = -1;
                if (root.listView.itemIndexBelowCursor !== undefined)
                    root.listView.itemIndexBelowCursor = -1;
            }
            if (from !== to)
                root.updateItemModelIndex(from, to);
        }
    }
}
