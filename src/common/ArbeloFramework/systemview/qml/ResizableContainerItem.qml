import QtQuick
import ZkQuick
import Arbelo.SystemView
import Arbelo.SystemView.Overlays

// What a container of one instance of a group's content shows beyond its frame: the frame (given
// as `frame`, an item the content makes for the instance, at its geometry and stacking, a focus
// scope whose own area selects and moves the instance and which draws the plain block of a class
// instance far out) makes these parts, which fill it, only while they can show
// (zoomed in, a tool, a selected instance or the group a drag would drop into): the instance's
// item (which holds a group's content) and its connection points; the draggable header shown
// above it when its item asks for one (it selects and moves the instance as the frame does);
// while the instance is selected and not locked, handles on its corners and edges resize it as one
// undo step (the edges only in the directions its item allows), a double click on the bottom right
// handle fits it to its content, and a frame shows the selection; the buttons of a selected
// instance.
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

    // What the instance's item allows.
    readonly property bool allowsHorizontalResizing: viewContainer.allowsHorizontalResizing
    readonly property bool allowsVerticalResizing: viewContainer.allowsVerticalResizing
    readonly property bool allowsCornerResizing: viewContainer.allowsCornerResizing
    readonly property bool showDraggableHeader: viewContainer.showDraggableHeader
    // Height of the draggable header, at the screen's size.
    readonly property real headerHeight: 14
    // Handles and header are hidden far out (too far to be edited).
    readonly property bool hideEditing: parts.farOut
    // The instance is pressed, or moved, by its frame or its header.
    readonly property bool pressed: (!!frame && frame.pressed) || headerLoader.pressed
    readonly property bool moving: (!!frame && frame.moving) || headerLoader.moving
    // (Far out, the item is not read: clearing it then would ask for this again while it changes.)
    readonly property bool lookMade: parts.drawsLook || (!parts.farOut && viewContainer.item !== null)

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

    // The instance's own item: its plug-in's (a tool's content, a class's look) or the default of
    // its kind, in a container that hands it the instance, the zoom and the pointer state. It lies
    // above the frame, so that its buttons and fields take the pointer where they are; elsewhere a
    // press reaches the frame. A file that does not load shows the painted look
    // under a note naming the file (the fallback item paints both).
    InstanceViewContainer {
        id: viewContainer
        objectName: "instanceView"
        anchors.fill: parent
        visible: !parts.farOut
        instance: parts.instance
        zoom: parts.zoom
        parentVisibleArea: parts.parentVisibleArea
        hovered: hover.hovered
        pressed: parts.pressed
        dragged: parts.moving
        source: parts.instance && parts.lookMade ? SystemViewManager.getInstanceViewUrl(parts.instance) : ""
        errorFallbackSource: "qrc:/qml/Arbelo/SystemView/SystemViewItemFallback_QmlErrors.qml"
        // Items whose root is a plain item take the instance, the zoom and the selection as
        // properties of their own.
        onItemChanged: {
            if (!item || item.updateContainer !== undefined)
                return
            if ("instance" in item)
                item.instance = Qt.binding(function () { return parts.instance })
            if ("zoom" in item)
                item.zoom = Qt.binding(function () { return parts.zoom })
            if ("isSelected" in item)
                item.isSelected = Qt.binding(function () { return parts.instance ? parts.instance.selected : false })
        }
        onOverlayInnerPress: function (modifiers) {
            if (!(modifiers & Qt.ControlModifier))
                SystemViewManager.unselectAll()
        }
    }

    // (Over the whole frame: it sees the pointer after the items over it.)
    HoverHandler { id: hover }

    // The group a drag over the workspace would drop into.
    DragNDropTargetOverlay {
        anchors.fill: parent
        z: 5
        active: parts.isDropTarget
    }

    // What only an instance seen from near enough has (made once the view is zoomed in): for an
    // item that does not hold them (a plug-in's own look, or the painted look of an item that does
    // not load), the connection points of its IOs and triggers, above the item.
    Loader {
        id: zoomedIn
        anchors.fill: parent
        z: 10
        active: !parts.farOut
        sourceComponent: Component {
            Item {
                id: zoomedParts
                // What the instance's item shows of its own: a look may leave out the connection
                // points or the trigger points (showsIOs, showsTriggers false); the framework's
                // class looks hold their IO columns, names and all (hostsIOs), the default class
                // look its trigger points (hostsTriggers).
                readonly property var shownItem: viewContainer.item
                readonly property bool showsIOs: !shownItem || shownItem.showsIOs !== false
                readonly property bool showsTriggers: !shownItem || shownItem.showsTriggers !== false
                readonly property bool itemHostsIOs: !!shownItem && shownItem.hostsIOs === true
                readonly property bool itemHostsTriggers: !!shownItem && shownItem.hostsTriggers === true

                // The trigger pair of a class instance whose class has triggers, or of a tool whose
                // controller has them.
                readonly property var triggers: !parts.instance ? null
                                                : parts.isTool ? parts.instance.controller : parts.instance
                Loader {
                    objectName: "triggerInLoader"
                    active: zoomedParts.showsTriggers && !zoomedParts.itemHostsTriggers && !!zoomedParts.triggers
                            && !!zoomedParts.triggers.triggerIn
                    sourceComponent: Component { TriggerConnectionPoint { instance: parts.instance; io: zoomedParts.triggers.triggerIn } }
                }
                Loader {
                    objectName: "triggerOutLoader"
                    active: zoomedParts.showsTriggers && !zoomedParts.itemHostsTriggers && !!zoomedParts.triggers
                            && !!zoomedParts.triggers.triggerOut
                    sourceComponent: Component { TriggerConnectionPoint { instance: parts.instance; io: zoomedParts.triggers.triggerOut } }
                }
                // The IOs of a class instance (class, agent and implicit ones), or a tool's, which
                // are its controller's.
                Loader {
                    anchors.fill: parent
                    active: zoomedParts.showsIOs && !zoomedParts.itemHostsIOs && parts.instance !== null
                    sourceComponent: parts.isTool ? toolIOs : parts.instance && parts.instance.inputs !== undefined ? classIOs : null
                    Component {
                        id: classIOs
                        ClassIOListView {
                            objectName: "classIOs"
                            anchors.fill: parent
                            instance: parts.instance
                            showLabels: false
                        }
                    }
                    Component {
                        id: toolIOs
                        ToolIOListView {
                            objectName: "toolIOs"
                            anchors.fill: parent
                            instance: parts.instance
                        }
                    }
                }
            }
        }
    }

    // The buttons of a selected instance above its top right corner (at the screen's size), and the
    // unlock button of a locked tool (made for a selected instance or a tool, zoomed in).
    Loader {
        anchors.fill: parent
        z: 2000001
        active: !parts.farOut && parts.instance !== null && (parts.instance.selected || parts.isTool)
        sourceComponent: Component {
            Item {
                Loader {
                    objectName: "actionsOverlay"
                    active: parts.instance !== null && parts.instance.selected
                    anchors.right: parent.right
                    anchors.bottom: parent.top
                    // (above the draggable header when there is one)
                    anchors.bottomMargin: (4 + (parts.showDraggableHeader ? parts.headerHeight + 2 : 0))
                                          / Math.max(parts.screenScale, 0.01)
                    scale: 1 / Math.max(parts.screenScale, 0.01)
                    transformOrigin: Item.BottomRight
                    sourceComponent: parts.isTool ? toolActions : classActions
                    Component { id: classActions; ClassInstanceActionsOverlay { instance: parts.instance } }
                    Component { id: toolActions; ToolInstanceActionsOverlay { instance: parts.instance } }
                }
                ToolInstanceLockedStateOverlay {
                    anchors.fill: parent
                    instance: parts.isTool ? parts.instance : null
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
