import QtQuick
import ZkQuick
import Arbelo.SystemView
import Arbelo.SystemView.Overlays

// One instance of a group's content: its painted look, its connection points and, for a group
// with children, its content. A press selects it (Control: switches it in the selection); a drag
// moves it with the other selected instances of its group, as one undo step.
Item {
    id: root
    required property var instance
    // The group content layer this item lies in (the drag is measured in its coordinates).
    property Item contentLayer: parent
    // The visible part of the group content this item lies in (in that content's coordinates).
    property rect parentVisibleArea: Qt.rect(0, 0, 0, 0)

    objectName: "instance_" + (instance ? instance.name : "")
    x: instance ? instance.x : 0
    y: instance ? instance.y : 0
    z: instance ? instance.z : 0
    width: instance ? instance.width : 0
    height: instance ? instance.height : 0

    ZkObjectAssociation.associatedObject: root.instance

    // First-level instances far from the visible scene are not drawn (nested ones follow their
    // group); far out, the look is a plain block.
    readonly property bool farOut: SystemViewManager.workspaceZoom < SystemViewTheme.headerMinimumZoom
    visible: {
        if (!instance || !instance.isAtFirstLevel)
            return true
        var area = SystemViewManager.sceneCullArea
        if (area.width <= 0 || area.height <= 0)
            return true
        return instance.x < area.x + area.width && instance.x + instance.width > area.x
               && instance.y < area.y + area.height && instance.y + instance.height > area.y
    }

    // The painted look, when the instance's item cannot be loaded.
    SystemViewInstancePainter {
        anchors.fill: parent
        visible: !root.farOut && viewContainer.hasQmlErrors
        instance: visible ? root.instance : null
        palette: SystemViewTheme.palette
    }
    Rectangle {
        anchors.fill: parent
        visible: root.farOut
        radius: 5
        color: SystemViewTheme.palette.toolDefaultFillColor
        border.width: 2 / Math.max(SystemViewManager.workspaceZoom, 0.01)
        border.color: SystemViewTheme.palette.classBorderColor
    }

    MouseArea {
        id: moveArea
        anchors.fill: parent
        property point last
        property bool moving: false
        onPressed: function (mouse) {
            var multiple = (mouse.modifiers & Qt.ControlModifier) !== 0
            if (multiple)
                SystemViewManager.switchInstanceSelection(root.instance, true)
            else if (!root.instance.selected)
                SystemViewManager.selectInstance(root.instance, false)
            last = mapToItem(root.contentLayer, mouse.x, mouse.y)
            moving = false
        }
        onPositionChanged: function (mouse) {
            var p = mapToItem(root.contentLayer, mouse.x, mouse.y)
            if (!moving) {
                if (Math.abs(p.x - last.x) + Math.abs(p.y - last.y) < 2)
                    return
                moving = true
                SystemViewManager.startMoving(root.instance)
            }
            SystemViewManager.moveBy(p.x - last.x, p.y - last.y)
            last = p
        }
        onReleased: {
            if (moving)
                SystemViewManager.endMoving()
            moving = false
        }
        onCanceled: {
            if (moving)
                SystemViewManager.endMoving()
            moving = false
        }
        // A double click opens the instance's palette.
        onDoubleClicked: SystemViewManager.openPalette(root.instance)
    }

    // The instance's own item: its plug-in's (a tool's content, a class's look) or the default of
    // its kind, in a container that hands it the instance, the zoom and the pointer state. It lies
    // above the move area, so that its buttons and fields take the pointer where they are;
    // elsewhere a press reaches the move area. A file that does not load shows the painted look
    // under a note naming the file.
    InstanceViewContainer {
        id: viewContainer
        objectName: "instanceView"
        anchors.fill: parent
        visible: !root.farOut
        instance: root.instance
        zoom: SystemViewManager.workspaceZoom
        parentVisibleArea: root.parentVisibleArea
        hovered: hover.hovered
        pressed: moveArea.pressed
        dragged: moveArea.moving
        source: root.instance ? SystemViewManager.getInstanceViewUrl(root.instance) : ""
        errorFallbackSource: "qrc:/qml/Arbelo/SystemView/SystemViewItemFallback_QmlErrors.qml"
        // Items whose root is a plain item take the instance, the zoom and the selection as
        // properties of their own.
        onItemChanged: {
            if (!item || item.updateContainer !== undefined)
                return
            if ("instance" in item)
                item.instance = Qt.binding(function () { return root.instance })
            if ("zoom" in item)
                item.zoom = Qt.binding(function () { return SystemViewManager.workspaceZoom })
            if ("isSelected" in item)
                item.isSelected = Qt.binding(function () { return root.instance ? root.instance.selected : false })
        }
        onOverlayInnerPress: function (modifiers) {
            if (!(modifiers & Qt.ControlModifier))
                SystemViewManager.clearSelection()
        }
    }
    HoverHandler { id: hover }

    // The children of a group, in its content coordinates. A nested group's content exists only
    // once the view is zoomed in far enough (and while the group is on screen).
    InstanceViewContentLoader {
        id: contentLoader
        objectName: "groupContent"
        readonly property bool hasContent: root.instance !== null && root.instance.isGroup
                                           && root.instance.instances.count > 0
        instance: hasContent ? root.instance : null
        visible: hasContent && !root.farOut
        zoom: SystemViewManager.workspaceZoom
        minimumZoom: !root.instance || root.instance.isAtFirstLevel ? 0
                     : 0.49 * root.instance.contentScaleRelativeCoefficient
        parentVisibleArea: root.parentVisibleArea
        readonly property point origin: {
            if (!root.instance || !root.instance.isGroup)
                return Qt.point(0, 0)
            root.instance.width
            root.instance.height
            root.instance.contentScale
            return SystemViewManager.contentOrigin(root.instance)
        }
        x: origin.x
        y: origin.y
        scale: root.instance && root.instance.isGroup ? root.instance.contentScale : 1
        transformOrigin: Item.TopLeft
        // By URL: the content item holds instance items in its turn.
        source: "qrc:/qml/Arbelo/SystemView/GroupInstanceViewContentItem.qml"
    }

    Repeater {
        model: root.instance && root.instance.inputs && !root.farOut ? root.instance.inputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }
    Repeater {
        model: root.instance && root.instance.agentInputs && !root.farOut ? root.instance.agentInputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: 1000 + index }
    }
    Repeater {
        model: root.instance && root.instance.outputs && !root.farOut ? root.instance.outputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }
    Repeater {
        model: root.instance && root.instance.agentOutputs && !root.farOut ? root.instance.agentOutputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: 1000 + index }
    }

    // A tool's IOs are its controller's.
    Repeater {
        model: root.instance && root.instance.toolUuid !== undefined && root.instance.controller && !root.farOut
               ? root.instance.controller.inputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }
    Repeater {
        model: root.instance && root.instance.toolUuid !== undefined && root.instance.controller && !root.farOut
               ? root.instance.controller.outputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }

    // The group a drag over the workspace would drop into.
    DragNDropTargetOverlay {
        anchors.fill: parent
        active: SystemViewManager.dropTargetGroup === root.instance
    }

    // The buttons of a selected instance above its top right corner (at the screen's size), and the
    // unlock button of a locked tool.
    readonly property bool isTool: root.instance !== null && root.instance.toolUuid !== undefined
    Loader {
        objectName: "actionsOverlay"
        active: root.instance !== null && root.instance.selected && !root.farOut
        anchors.right: parent.right
        anchors.bottom: parent.top
        anchors.bottomMargin: 4 / Math.max(SystemViewManager.workspaceZoom, 0.01)
        z: 2000001
        scale: 1 / Math.max(SystemViewManager.workspaceZoom, 0.01)
        transformOrigin: Item.BottomRight
        sourceComponent: root.isTool ? toolActions : classActions
        Component { id: classActions; ClassInstanceActionsOverlay { instance: root.instance } }
        Component { id: toolActions; ToolInstanceActionsOverlay { instance: root.instance } }
    }
    ToolInstanceLockedStateOverlay {
        anchors.fill: parent
        z: 2000001
        instance: root.isTool && !root.farOut ? root.instance : null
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
        objectName: "resizeHandle_" + origin
        readonly property real size: 9 / Math.max(SystemViewManager.workspaceZoom, 0.01)
        width: size
        height: size
        x: (atLeft ? 0 : atRight ? root.width : root.width / 2) - size / 2
        y: (atTop ? 0 : atBottom ? root.height : root.height / 2) - size / 2
        z: 2000000
        color: SystemViewTheme.selectionColor
        visible: root.instance ? root.instance.selected && !root.instance.locked && !root.farOut : false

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
    Repeater {
        model: [Item.TopLeft, Item.Top, Item.TopRight, Item.Left, Item.Right, Item.BottomLeft, Item.Bottom, Item.BottomRight]
        delegate: ResizeHandle { required property int modelData; origin: modelData }
    }

    // Selection frame.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        color: "transparent"
        radius: 8
        border.width: 2
        border.color: SystemViewTheme.selectionColor
        visible: root.instance ? root.instance.selected : false
    }
}
