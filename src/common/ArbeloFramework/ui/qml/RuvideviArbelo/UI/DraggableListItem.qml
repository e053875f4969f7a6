import QtQuick
import RuvideviArbelo.UI 1.0

// Delegate of a DraggableList: drags vertically (with `keys`) over a placeholder of
// `placeholderColor` at its drop place and on drop emits updateItemModelIndex(from, to); a press
// released without a drag emits tapped(). While the pointer of a drag is within
// `autoscrollEdgeSize` of the top or the bottom of the list's scrolling area, that area scrolls
// (the dragged item staying under the pointer), also while the pointer rests:
// `flickableToAutoScroll` when given, else the list itself when it scrolls, else the Flickable the
// list lies in. An item of a list of one cannot be dragged, nor one whose `dragEnabled` is false
// (it takes no presses).
FocusScope {
    id: root
    antialiasing: UISettings.antialiasing

    required property int index
    property ListView listView: ListView.view
    property var keys: ["DraggableListItem"]
    property color placeholderColor: ArbeloTheme.colorWithAlpha(ArbeloTheme.orange2, 0.3)
    property real autoscrollEdgeSize: 10
    property Flickable flickableToAutoScroll: null
    // What a drag scrolls (see above); null when nothing around the list scrolls.
    readonly property Flickable autoScrolled: {
        if (flickableToAutoScroll)
            return flickableToAutoScroll
        if (!listView)
            return null
        if (listView.contentHeight > listView.height)
            return listView
        // (A Flickable: a content position and a flicking direction.)
        for (let item = listView.parent; item; item = item.parent)
            if (item.contentY !== undefined && item.flickableDirection !== undefined)
                return item
        return null
    }
    property real minimumDragY: -1
    property real maximumDragY: -1
    property real draggedXOffset: 0
    property bool dragEnabled: true
    readonly property bool canBeDragged: dragEnabled && listView !== null && listView.count > 1
    readonly property bool isDragged: dragArea.drag.active
    default property alias content: contentItemHolder.data
    property int _targetIndex: index
    // Where the pointer was last, in the window (it stays there while the list scrolls under it).
    property real _pointerSceneY: 0

    signal updateItemModelIndex(int from, int to)
    signal tapped()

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
        onPositionChanged: (mouse) => {
            root._pointerSceneY = dragArea.mapToItem(null, mouse.x, mouse.y).y;
            if (drag.active)
                root._follow();
        }
        onReleased: {
            autoScroll.running = false;
            if (!root.isDragged) {
                root.tapped();
                return;
            }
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

    // The drop place and the list's view of the drag follow the dragged item; near an edge of the
    // scrolled area, scrolling goes on while the pointer rests there.
    function _follow() {
        const scene = contentItemHolder.mapToItem(null, 0, contentItemHolder.height / 2);
        root._targetIndex = root._indexAt(scene.y);
        if (root.listView) {
            root.listView.draggedItemIndex = root.index;
            root.listView.draggedItemYPos = root.listView.mapFromItem(null, 0, scene.y).y;
            if (root.listView.itemIndexBelowCursor !== undefined)
                root.listView.itemIndexBelowCursor = root._targetIndex;
        }
        autoScroll.running = root._autoScrollStep() !== 0;
    }

    // -1 (upwards), 1 (downwards) or 0: where the pointer lies in the scrolled area.
    function _autoScrollStep() {
        const flickable = root.autoScrolled;
        if (!flickable || !root.isDragged)
            return 0;
        const inFlickable = flickable.mapFromItem(null, 0, root._pointerSceneY).y;
        if (inFlickable < root.autoscrollEdgeSize && flickable.contentY > flickable.originY)
            return -1;
        if (inFlickable > flickable.height - root.autoscrollEdgeSize
                && flickable.contentY < flickable.originY + flickable.contentHeight - flickable.height)
            return 1;
        return 0;
    }

    Timer {
        id: autoScroll
        interval: 16
        repeat: true
        onTriggered: {
            const step = root._autoScrollStep();
            const flickable = root.autoScrolled;
            if (step === 0 || !flickable) {
                running = false;
                return;
            }
            const scene = contentItemHolder.mapToItem(null, 0, 0);
            const top = flickable.originY;
            const bottom = flickable.originY + flickable.contentHeight - flickable.height;
            flickable.contentY = Math.max(top, Math.min(bottom, flickable.contentY + 4 * step));
            // The dragged item stays under the pointer while what it lies on scrolls.
            const kept = contentItemHolder.parent.mapFromItem(null, scene.x, scene.y);
            contentItemHolder.y = kept.y;
            root._follow();
        }
    }
}
