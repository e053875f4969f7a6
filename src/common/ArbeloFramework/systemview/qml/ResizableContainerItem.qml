import QtQuick
import Arbelo.SystemView

// A focusable container of one instance at the instance's geometry: its area, and the draggable
// header shown above it when showDraggableHeader is set, select and move it
// (ResizableContainerItemMouseArea);
// while the instance is selected and not locked, handles on its corners and edges resize it as
// one undo step (the edges only in the directions it allows), a double click on the bottom right
// handle fits it to its content, and a frame shows the selection. Content declared inside lies
// above the mouse area, below the handles and the frame.
FocusScope {
    id: root
    property var instance: null
    // The group content layer this item lies in (moves and resizes are measured in it).
    property Item contentLayer: parent
    property bool allowsHorizontalResizing: true
    property bool allowsVerticalResizing: true
    property bool allowsCornerResizing: allowsHorizontalResizing && allowsVerticalResizing
    property bool showDraggableHeader: false
    // Height of the draggable header, at the screen's size.
    property real headerHeight: 14
    // Handles and frame are hidden (a look too far out to be edited).
    property bool hideEditing: false
    // How much one unit of this item measures on screen (the workspace's zoom times the content
    // scales of the groups it lies in): handles, frame and header keep their size on screen.
    property real screenScale: SystemViewManager.workspaceZoom
    readonly property alias mouseArea: moveArea
    // The instance is pressed, or moved, by its area or its header.
    readonly property bool pressed: moveArea.pressed || headerLoader.pressed
    readonly property bool moving: moveArea.moving || headerLoader.moving
    readonly property bool isSelected: root.instance ? root.instance.selected : false

    activeFocusOnTab: false
    // A press on the instance (by its area or its header): the content it lies in raises it when a
    // sibling covers it. A press on one of several selected instances may start moving them all,
    // which raises them keeping their order: it is raised by a tap instead.
    signal raiseRequested()
    function _pressed() {
        root.forceActiveFocus()
        if (!root.instance || !root.instance.selected || SystemViewManager.selectedInstancesCount < 2)
            root.raiseRequested()
    }

    ResizableContainerItemMouseArea {
        id: moveArea
        objectName: "moveArea"
        anchors.fill: parent
        instance: root.instance
        contentLayer: root.contentLayer
        onPressed: root._pressed()
        onTapped: root.raiseRequested()
    }

    // The draggable header above the instance, made only for an item that asks for one.
    Loader {
        id: headerLoader
        active: root.showDraggableHeader && !root.hideEditing
        readonly property bool pressed: item ? item.area.pressed : false
        readonly property bool moving: item ? item.area.moving : false
        sourceComponent: Component {
            Rectangle {
                id: header
                objectName: "draggableHeader"
                readonly property alias area: headerArea
                readonly property real unit: 1 / Math.max(root.screenScale, 0.01)
                width: root.width
                height: root.headerHeight * unit
                y: -height - 2 * unit
                radius: 3 * unit
                color: headerArea.pressed || headerArea.containsMouse ? SystemViewTheme.palette.toolDefaultBorderColor
                                                                      : SystemViewTheme.palette.toolDefaultFillColor
                border.width: unit
                border.color: SystemViewTheme.palette.toolDefaultBorderColor
                ResizableContainerItemMouseArea {
                    id: headerArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.SizeAllCursor
                    instance: root.instance
                    contentLayer: root.contentLayer
                    onPressed: root._pressed()
                    onTapped: root.raiseRequested()
                }
            }
        }
    }

    // Resize handles of a selected instance: a drag resizes it by that corner or edge, as one undo
    // step; a double click on the bottom right corner fits it to its content.
    component ResizeHandle: Rectangle {
        id: handle
        // The handle's place, as a transform origin (the part of the frame it moves).
        required property int origin
        readonly property bool atLeft: origin === Item.TopLeft || origin === Item.Left || origin === Item.BottomLeft
        readonly property bool atRight: origin === Item.TopRight || origin === Item.Right || origin === Item.BottomRight
        readonly property bool atTop: origin === Item.TopLeft || origin === Item.Top || origin === Item.TopRight
        readonly property bool atBottom: origin === Item.BottomLeft || origin === Item.Bottom || origin === Item.BottomRight
        readonly property bool isCorner: (atLeft || atRight) && (atTop || atBottom)
        readonly property bool allowed: isCorner ? root.allowsCornerResizing
                                                 : (atLeft || atRight) ? root.allowsHorizontalResizing
                                                                       : root.allowsVerticalResizing
        objectName: "resizeHandle_" + origin
        readonly property real size: 9 / Math.max(root.screenScale, 0.01)
        width: size
        height: size
        x: (atLeft ? 0 : atRight ? root.width : root.width / 2) - size / 2
        y: (atTop ? 0 : atBottom ? root.height : root.height / 2) - size / 2
        z: 1
        color: SystemViewTheme.palette.selectionColor
        visible: allowed && root.isSelected && !root.instance.locked && !root.hideEditing

        MouseArea {
            anchors.fill: parent
            anchors.margins: -2
            cursorShape: (handle.atLeft && handle.atTop) || (handle.atRight && handle.atBottom) ? Qt.SizeFDiagCursor
                       : (handle.atLeft && handle.atBottom) || (handle.atRight && handle.atTop) ? Qt.SizeBDiagCursor
                       : handle.atLeft || handle.atRight ? Qt.SizeHorCursor : Qt.SizeVerCursor
            property point start
            property rect startGeometry
            property bool resizing: false
            onPressed: function (mouse) {
                start = mapToItem(root.contentLayer, mouse.x, mouse.y)
                startGeometry = Qt.rect(root.instance.x, root.instance.y, root.instance.width, root.instance.height)
                resizing = false
            }
            onPositionChanged: function (mouse) {
                var p = mapToItem(root.contentLayer, mouse.x, mouse.y)
                var dx = p.x - start.x, dy = p.y - start.y
                if (!resizing) {
                    if (Math.abs(dx) + Math.abs(dy) < 1)
                        return
                    resizing = true
                    SystemViewManager.startResizing(root.instance, handle.origin)
                }
                var g = startGeometry
                var x = g.x, y = g.y, w = g.width, h = g.height
                if (handle.atLeft) { x = g.x + dx; w = g.width - dx }
                if (handle.atRight) w = g.width + dx
                if (handle.atTop) { y = g.y + dy; h = g.height - dy }
                if (handle.atBottom) h = g.height + dy
                // Within the size limits, the opposite side staying in place.
                var minW = Math.max(root.instance.minimumWidth, 1), minH = Math.max(root.instance.minimumHeight, 1)
                if (w < minW) { if (handle.atLeft) x -= minW - w; w = minW }
                if (h < minH) { if (handle.atTop) y -= minH - h; h = minH }
                SystemViewManager.resizeTo(x, y, w, h)
            }
            onReleased: {
                if (resizing)
                    SystemViewManager.endResizing()
                resizing = false
            }
            onCanceled: {
                if (resizing)
                    SystemViewManager.endResizing()
                resizing = false
            }
            onDoubleClicked: {
                if (handle.origin === Item.BottomRight)
                    SystemViewManager.fitInstanceToContent(root.instance)
            }
        }
    }
    // The frame and the handles, made while the instance is selected (a view holds many instances,
    // few of them selected).
    Loader {
        anchors.fill: parent
        z: 1999999
        active: root.isSelected
        sourceComponent: Component {
            Item {
                Rectangle {
                    objectName: "selectionFrame"
                    anchors.fill: parent
                    anchors.margins: -3
                    color: "transparent"
                    radius: 8
                    border.width: 2
                    // A selected tool takes the tools' selected border colour (the same as the
                    // selection's in both themes).
                    border.color: root.instance && root.instance.toolUuid !== undefined ? SystemViewTheme.palette.toolSelectedBorderColor
                                                                                        : SystemViewTheme.palette.selectionColor
                }
                Repeater {
                    model: [Item.TopLeft, Item.Top, Item.TopRight, Item.Left, Item.Right, Item.BottomLeft, Item.Bottom, Item.BottomRight]
                    delegate: ResizeHandle { required property int modelData; origin: modelData }
                }
            }
        }
    }
}
