import QtQuick
import ZkQuick
import Arbelo.SystemView

// A focusable container of an instance of a group's content, made by the instance's frame (given
// as `frame`: an item the content makes for the instance, at its geometry and stacking, a focus
// scope whose own area selects and moves the instance and which draws the plain block of a class
// instance far out), which it fills: the draggable header shown above it when asked for
// (showDraggableHeader; it selects and moves the instance as the frame does) and, while the
// instance is selected and not locked, handles on its corners and edges that resize it as one undo
// step (the edges only in the directions allowed), a double click on the bottom right handle
// fitting it to its content, and a frame that shows the selection. Handles and header are hidden
// far out.
Item {
    id: parts
    // The frame that made the parts (its instance, zoom, state and moves).
    property Item frame: null
    // What the parts read of their frame (a part made without one reads the defaults).
    readonly property var instance: frame ? frame.instance : null
    readonly property bool farOut: !!frame && frame.farOut
    readonly property bool isTool: !!frame && frame.isTool
    readonly property bool isSelected: !!frame && frame.isSelected
    readonly property bool drawsLook: !!frame && frame.drawsLook
    readonly property real zoom: frame ? frame.zoom : 1
    readonly property real screenScale: frame ? frame.screenScale : 1
    readonly property bool isDropTarget: !!frame && frame.isDropTarget
    readonly property rect parentVisibleArea: frame ? frame.parentVisibleArea : Qt.rect(0, 0, 0, 0)

    // The directions in which the handles resize the instance, and whether the header shows (the
    // instance container gives its item's).
    property bool allowsHorizontalResizing: true
    property bool allowsVerticalResizing: true
    property bool allowsCornerResizing: true
    property bool showDraggableHeader: false
    // Height of the draggable header, at the screen's size.
    readonly property real headerHeight: 14
    // Handles and header are hidden far out (too far to be edited).
    readonly property bool hideEditing: parts.farOut
    // The instance is pressed, or moved, by its frame or its header.
    readonly property bool pressed: (!!frame && frame.pressed) || headerLoader.pressed
    readonly property bool moving: (!!frame && frame.moving) || headerLoader.moving

    // The draggable header above the instance, made only for an item that asks for one.
    Loader {
        id: headerLoader
        active: parts.showDraggableHeader && !parts.hideEditing
        readonly property bool pressed: item ? item.area.pressed : false
        readonly property bool moving: item ? item.area.moving : false
        sourceComponent: Component {
            Rectangle {
                id: header
                objectName: "draggableHeader"
                readonly property alias area: headerArea
                readonly property real unit: 1 / Math.max(parts.screenScale, 0.01)
                width: parts.width
                height: parts.headerHeight * unit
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
                    instance: parts.instance
                    frame: parts.frame
                    onPressed: if (parts.frame) parts.frame.notePress()
                    onTapped: if (parts.frame) parts.frame.raiseRequested()
                }
            }
        }
    }

    // The frame and the handles, made while the instance is selected (a view holds many instances,
    // few of them selected).
    Loader {
        anchors.fill: parent
        z: 1999999
        active: parts.isSelected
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
                    border.color: parts.isTool ? SystemViewTheme.palette.toolSelectedBorderColor
                                                : SystemViewTheme.palette.selectionColor
                }
                Repeater {
                    model: [Item.TopLeft, Item.Top, Item.TopRight, Item.Left, Item.Right, Item.BottomLeft, Item.Bottom, Item.BottomRight]
                    // Resize handles of the selected instance: a drag resizes it by that corner or
                    // edge, as one undo step; a double click on the bottom right corner fits it to its
                    // content.
                    delegate: Rectangle {
                        id: handle
                        // The handle's place, as a transform origin (the part of the frame it moves).
                        required property int modelData
                        readonly property int origin: modelData
                        readonly property bool atLeft: origin === Item.TopLeft || origin === Item.Left || origin === Item.BottomLeft
                        readonly property bool atRight: origin === Item.TopRight || origin === Item.Right || origin === Item.BottomRight
                        readonly property bool atTop: origin === Item.TopLeft || origin === Item.Top || origin === Item.TopRight
                        readonly property bool atBottom: origin === Item.BottomLeft || origin === Item.Bottom || origin === Item.BottomRight
                        readonly property bool isCorner: (atLeft || atRight) && (atTop || atBottom)
                        readonly property bool allowed: isCorner ? parts.allowsCornerResizing
                                                                 : (atLeft || atRight) ? parts.allowsHorizontalResizing
                                                                                       : parts.allowsVerticalResizing
                        objectName: "resizeHandle_" + origin
                        readonly property real size: 9 / Math.max(parts.screenScale, 0.01)
                        width: size
                        height: size
                        x: (atLeft ? 0 : atRight ? parts.width : parts.width / 2) - size / 2
                        y: (atTop ? 0 : atBottom ? parts.height : parts.height / 2) - size / 2
                        z: 1
                        color: SystemViewTheme.palette.selectionColor
                        visible: allowed && parts.isSelected && !parts.instance.locked && !parts.hideEditing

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
                                start = mapToItem(parts.frame ? parts.frame.contentLayer : null, mouse.x, mouse.y)
                                startGeometry = Qt.rect(parts.instance.x, parts.instance.y, parts.instance.width, parts.instance.height)
                                resizing = false
                            }
                            onPositionChanged: function (mouse) {
                                var p = mapToItem(parts.frame ? parts.frame.contentLayer : null, mouse.x, mouse.y)
                                var dx = p.x - start.x, dy = p.y - start.y
                                if (!resizing) {
                                    if (Math.abs(dx) + Math.abs(dy) < 1)
                                        return
                                    resizing = true
                                    if (parts.frame) parts.frame.raiseRequired()
                                    SystemViewManager.startResizeInstance(parts.instance, handle.origin)
                                }
                                var g = startGeometry
                                var x = g.x, y = g.y, w = g.width, h = g.height
                                if (handle.atLeft) { x = g.x + dx; w = g.width - dx }
                                if (handle.atRight) w = g.width + dx
                                if (handle.atTop) { y = g.y + dy; h = g.height - dy }
                                if (handle.atBottom) h = g.height + dy
                                // Within the size limits, the opposite side staying in place.
                                var minW = Math.max(parts.instance.minimumWidth, 1), minH = Math.max(parts.instance.minimumHeight, 1)
                                if (w < minW) { if (handle.atLeft) x -= minW - w; w = minW }
                                if (h < minH) { if (handle.atTop) y -= minH - h; h = minH }
                                SystemViewManager.resizeInstance(parts.instance, handle.origin, x, y, w, h)
                            }
                            onReleased: {
                                if (resizing)
                                    SystemViewManager.finishResizeInstance(parts.instance, handle.origin)
                                resizing = false
                            }
                            onCanceled: {
                                if (resizing)
                                    SystemViewManager.finishResizeInstance(parts.instance, handle.origin)
                                resizing = false
                            }
                            onDoubleClicked: {
                                if (handle.origin === Item.BottomRight)
                                    SystemViewManager.fitInstanceToContent(parts.instance)
                            }
                        }
                    }
                }
            }
        }
    }
}
