import QtQuick
import ZkQuick
import RuvideviArbelo
import Arbelo.SystemView
import "Popups"

// A system view in its workspace: the instances and links of the view, selection by click and by
// rubber band (a drag on the background with Shift held; a plain drag pans, a double click fits
// the view into the part of it that nothing lies over). It has no keys of its own: deleting,
// undoing, zooming and the rest are the window's shortcuts, which reach the view through the
// manager's operations and navigation signals. The manager's refusals show as message boxes, and
// its confirmation requests as conflict popups.
FocusScope {
    id: root
    property var systemView: null
    readonly property alias workspace: workspace
    readonly property alias contentItem: rootContent
    // The window's drop controller (see WorkspaceDropArea), null for the view's own handling.
    property QtObject dropController: null
    // A drag the view takes is over it, and over its root (not over a group that would receive it).
    readonly property bool containsDrag: workspace.dropArea ? workspace.dropArea.containsDrag : false
    // Data the view does not take is dragged over it (it cannot be dropped there).
    readonly property bool containsInvalidDrag: workspace.dropArea ? workspace.dropArea.containsInvalidDrag : false
    readonly property bool dragNDropHoveringSystemViewRoot: containsDrag && !!workspace.dropArea && workspace.dropArea.dropTargetGroup === null
    // Dropped data that is not a payload of instances ("Dropped data is invalid and cannot be loaded").
    signal dropRefused(string message)
    // Margins kept free when the view is fitted or an area is brought into view (what the window
    // lays over the view's edges, its toolbar's column); negative values count as 0.
    property real fitAreaLeftMargin: 0
    property real fitAreaTopMargin: 0
    property real fitAreaRightMargin: 0
    property real fitAreaBottomMargin: 0
    // A link drawn out of an IO and let go over the view's background makes a tool linked to the IO
    // there (an observer of an output, a writer of an input) only while this is set.
    property bool canReceiveIO: true
    // Items of the window that lie over the view while they are shown (a panel that slides over
    // its top right): a link drawn out of an IO and let go over them makes no tool.
    property var fitAreaCoveringItems: []
    // The link being drawn out of a connection point of the view (its points' handles find it).
    readonly property Item linkDrawing: linkDrawing

    Workspace {
        id: workspace
        objectName: "systemViewWorkspace"
        anchors.fill: parent
        focus: true
        // Far enough out for a large view, and in deep enough for nested groups' content.
        minimumZoom: 0.05
        maximumZoom: 1000000
        // (the plane counts negative margins as 0)
        fitAreaLeftMargin: root.fitAreaLeftMargin
        fitAreaTopMargin: root.fitAreaTopMargin
        fitAreaRightMargin: root.fitAreaRightMargin
        fitAreaBottomMargin: root.fitAreaBottomMargin

        GroupInstanceViewContentItem {
            id: rootContent
            objectName: "rootContent"
            isRoot: true
            group: root.systemView ? root.systemView.rootInstance : null
            rootVisibleArea: root.itemsArea
            rootZoom: workspace.zoom
        }

        onBackgroundSingleTapped: SystemViewManager.unselectAll()
        onBackgroundDoubleTapped: SystemViewManager.fitAllInView()
        // The rubber band replaces the selection with what it takes as it grows: instances wholly
        // inside it and links whose curve it touches (the manager's two rubber band flags).
        on_BackgroundDragStarted: function (x, y, modifiers) {
            rubberBand.start = Qt.point(x, y)
            rubberBand.end = Qt.point(x, y)
            rubberBand.visible = true
            rubberBand.startSelection(rubberBand.start)
            SystemViewManager.startRubberBandSelection()
        }
        on_BackgroundDragged: function (x, y) {
            rubberBand.end = Qt.point(x, y)
            rubberBand.updateSelection(rubberBand.area)
            root.updateRubberBandSelection()
        }
        on_BackgroundDragEnded: function (x, y) {
            rubberBand.end = Qt.point(x, y)
            root.updateRubberBandSelection()
            rubberBand.visible = false
            rubberBand.endSelection(rubberBand.area)
            SystemViewManager.finishRubberBandSelection()
        }
    }

    LinkDrawing {
        id: linkDrawing
    }

    // Library classes, tools and instances dropped onto the view become instances of the group under
    // the pointer; refused data is reported by dropRefused.
    // (the drop area lies over the workspace's content, made by its plane)
    Binding {
        target: workspace.dropArea
        property: "dropController"
        value: root.dropController
    }
    Connections {
        target: workspace.dropArea
        function onDropRefused(message) { root.dropRefused(message) }
    }

    // The open palettes (SystemViewManager.openPalette): palette windows at their own size over the
    // view (below the top fit margin, what the window lays over the view's top). A new palette takes
    // the first place, from the top right downwards and then column by column leftwards, where it
    // covers no open palette; when none is left it lies over them at the top right, a little lower
    // than the one before. Each is dragged by its header and resized by its corner, and stays where
    // it is when others open or close, unless it grows past the view's bottom. A palette item's
    // close() signal closes it.
    Item {
        id: paletteLayer
        objectName: "paletteLayer"
        anchors.fill: parent
        anchors.margins: 12
        anchors.topMargin: Math.max(12, root.fitAreaTopMargin)
        // Between a new palette and the ones it is placed beside.
        readonly property real gap: 8
        // How many palettes were laid over others since the layer last had room.
        property int stacked: 0

        function overlapsAny(palette, x, y) {
            for (var i = 0; i < repeater.count; ++i) {
                var other = repeater.itemAt(i)
                if (!other || other === palette || !other.placed)
                    continue
                if (x < other.x + other.width + gap && other.x < x + palette.width + gap
                        && y < other.y + other.height + gap && other.y < y + palette.height + gap)
                    return true
            }
            return false
        }
        function place(palette) {
            var xs = [width - palette.width]
            var ys = [0]
            for (var i = 0; i < repeater.count; ++i) {
                var other = repeater.itemAt(i)
                if (!other || other === palette || !other.placed)
                    continue
                xs.push(other.x - gap - palette.width)
                ys.push(other.y + other.height + gap)
            }
            xs.sort(function (a, b) { return b - a })
            ys.sort(function (a, b) { return a - b })
            for (var c = 0; c < xs.length; ++c) {
                if (xs[c] < 0 || xs[c] > width - palette.width)
                    continue
                for (var r = 0; r < ys.length; ++r) {
                    if (ys[r] + palette.height > height)
                        break
                    if (!overlapsAny(palette, xs[c], ys[r])) {
                        palette.rightGap = width - palette.width - xs[c]
                        palette.y = ys[r]
                        stacked = 0
                        return
                    }
                }
            }
            palette.rightGap = 0
            palette.y = Math.max(0, Math.min(30 * stacked, height - palette.headerHeight))
            stacked = stacked + 1
        }

        Repeater {
            id: repeater
            model: SystemViewManager.palettes
            delegate: InstancePalette {
                id: shownPalette
                required property var model
                objectName: "palette_" + (instance ? instance.name : "")
                instance: model.QtObject
                // Placed once it has its size (after the palette item's limits and its own size
                // have all reached the frame: a palette at its minimum width first would be placed
                // too narrow); its right edge keeps its distance to the layer's (its content may
                // widen it later) until it is dragged.
                property bool placed: false
                property real rightGap: 0
                x: paletteLayer.width - width - rightGap
                function placeOnceSized() {
                    if (placed || width <= 0)
                        return
                    paletteLayer.place(shownPalette)
                    placed = true
                }
                Component.onCompleted: Qt.callLater(placeOnceSized)
                onWidthChanged: Qt.callLater(placeOnceSized)
                // Grown later (another tab shown, more content), it moves up as far as it must to
                // end inside the layer.
                onHeightChanged: if (placed && y + height > paletteLayer.height) y = Math.max(0, paletteLayer.height - height)
            }
        }
    }

    // The area whose instances and links have items: the visible area, except that while a pan or
    // zoom animation runs it stays where the animation began, and the items of what came into
    // view are made (and those of what left it destroyed) once it is over; made on the animation's
    // frames, they would make it stutter.
    property rect itemsArea
    function _updateItemsArea() {
        if (!workspace._animating)
            root.itemsArea = workspace.visibleArea
    }
    Connections {
        target: workspace
        function onVisibleAreaChanged() { root._updateItemsArea() }
        function on_AnimatingChanged() { root._updateItemsArea() }
    }

    // The manager's operations at a point of the view (its own coordinates; NaN for no point, a new
    // instance then lands in the part in sight): the group there that takes new instances, and the
    // creations, each true when it made the instance.
    function _toScene(x, y) {
        return isNaN(x) || isNaN(y) || !workspace.contentItem ? Qt.point(NaN, NaN) : root.mapToItem(workspace.contentItem, x, y)
    }
    function parentGroupAt(x, y, filter) {
        var p = _toScene(x, y)
        return filter === undefined ? SystemViewManager.parentGroupAt(null, p.x, p.y)
                                    : SystemViewManager.parentGroupAt(null, p.x, p.y, filter)
    }
    function createInstanceFromClassAt(x, y, classObject, color, icon, name, isAgent) {
        var p = _toScene(x, y)
        return SystemViewManager.createInstanceFromClassAt(null, p.x, p.y, classObject, color, icon, name, isAgent)
    }
    function createClassAndInstanceAt(x, y, classType, classFullyQualifiedName, color, icon, name, isAgent) {
        var p = _toScene(x, y)
        return SystemViewManager.createClassAndInstanceAt(null, p.x, p.y, classType, classFullyQualifiedName, color,
                                                          icon, name, isAgent)
    }
    function createInstanceFromClassUuid(x, y, classUuid, name) {
        var p = _toScene(x, y)
        return SystemViewManager.createInstanceFromClassUuidAt(null, p.x, p.y, classUuid, name)
    }
    function createInstanceFromPluginAt(x, y, plugin) {
        var p = _toScene(x, y)
        return SystemViewManager.createInstanceFromPluginAt(null, p.x, p.y, plugin)
    }
    function createInstanceFromToolUuid(x, y, toolUuid, data) {
        var p = _toScene(x, y)
        return SystemViewManager.createInstanceFromToolUuidAt(null, p.x, p.y, toolUuid, data !== undefined ? data : {})
    }
    function createInstancesFromDragNDrop(x, y, instancesData) {
        var p = _toScene(x, y)
        return SystemViewManager.createInstancesFromDragNDrop(null, p.x, p.y, instancesData)
    }

    // The view's instances fitted into the view less its fit margins; the zoom reset for a view
    // without instances.
    function fitAllInView() {
        var view = root.systemView
        if (view && view.rootInstance.instances.count > 0)
            workspace.fitToArea(view.boundingBox())
        else
            workspace.resetZoom()
    }

    // Whether the point (x, y) of the view lies under what the window lays over it: its fit margins
    // (the toolbar's column, the bar above), a shown covering item, an open palette.
    function _coveredAt(x, y) {
        if (x < Math.max(0, fitAreaLeftMargin) || y < Math.max(0, fitAreaTopMargin)
                || x > width - Math.max(0, fitAreaRightMargin) || y > height - Math.max(0, fitAreaBottomMargin))
            return true
        var covers = root._covers()
        for (var i = 0; i < covers.length; ++i) {
            var p = root.mapToItem(covers[i], x, y)
            if (p.x >= 0 && p.y >= 0 && p.x <= covers[i].width && p.y <= covers[i].height)
                return true
        }
        return false
    }
    // What lies over the view while shown: the open palettes, the shown covering items.
    function _covers() {
        var covers = []
        for (var i = 0; i < repeater.count; ++i) {
            var palette = repeater.itemAt(i)
            if (palette && palette.placed && palette.visible)
                covers.push(palette)
        }
        for (var j = 0; j < fitAreaCoveringItems.length; ++j) {
            var item = fitAreaCoveringItems[j]
            if (item && item.visible && item.width > 0 && item.height > 0)
                covers.push(item)
        }
        return covers
    }

    // Hands the rubber band's area to the manager, which replaces the selection with what it takes.
    function updateRubberBandSelection() {
        if (root.systemView)
            SystemViewManager.updateRubberBandSelection(root.systemView.rootInstance, root, rubberBand.area,
                                                        SystemViewManager.rubberBandSelectionInstancesFullyInside,
                                                        SystemViewManager.rubberBandSelectionLinksFullyInside)
    }

    RubberBandSelection {
        id: rubberBand
        objectName: "rubberBand"
    }

    Binding {
        target: SystemViewManager
        property: "sceneViewport"
        value: workspace.visibleArea
        when: root.visible
    }

    Binding {
        target: SystemViewManager
        property: "sceneItem"
        value: workspace.contentItem
        when: root.visible
    }

    // Where the workspace is heading, for the manager (new instances appear in the visible area).
    // A new view starts where the manager's last view was (its zoom and origin), and only then
    // tells the manager where it heads.
    property bool startedAtManagersView: false
    Component.onCompleted: {
        workspace.targetOriginX = SystemViewManager.targetOriginX
        workspace.targetOriginY = SystemViewManager.targetOriginY
        workspace.targetZoom = SystemViewManager.targetZoom
        startedAtManagersView = true
        _updateItemsArea()
    }
    Binding {
        target: SystemViewManager
        property: "targetZoom"
        value: workspace.targetZoom
        when: root.visible && root.startedAtManagersView
    }
    Binding {
        target: SystemViewManager
        property: "targetOriginX"
        value: workspace.targetOriginX
        when: root.visible && root.startedAtManagersView
    }
    Binding {
        target: SystemViewManager
        property: "targetOriginY"
        value: workspace.targetOriginY
        when: root.visible && root.startedAtManagersView
    }

    // The manager's navigation commands (the application's menus and shortcuts, a view made current).
    Connections {
        target: SystemViewManager
        enabled: root.visible
        function onEnsureAreaIsVisible(minimumZoom, area) { workspace.ensureAreaIsVisible(minimumZoom, area) }
        function onLeft() { workspace._animatedTranslate(workspace.width / 8, 0) }
        function onRight() { workspace._animatedTranslate(-workspace.width / 8, 0) }
        function onUp() { workspace._animatedTranslate(0, workspace.height / 8) }
        function onDown() { workspace._animatedTranslate(0, -workspace.height / 8) }
        function onZoomIn() { workspace.zoomIn() }
        function onZoomOut() { workspace.zoomOut() }
        function onResetZoom() { workspace.resetZoom() }
        function onFitAllInView() { root.fitAllInView() }
        function onFitToArea(area) { workspace.fitToArea(area) }
    }

    // The ring of a connection point while a link is drawn (as the points ring themselves): the
    // small one on the point the link comes from, the larger one (18) on a point that takes it.
    component LinkDropRing: Rectangle {
        anchors.centerIn: parent
        width: 18
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: SystemViewTheme.palette.ioAcceptDropFeedbackColor
    }

    // The link being drawn out of a connection point, one for the whole view: the handle of the point
    // the user drags from (its CreateLinkOverlay) hands it the pointer, and while the link is drawn it
    // lies in that point, filling it, under the point's own children. The drag's keys are the point's
    // `dragKeys` ("IO" or "TRIGGER", and a tool's own); the drop areas see the drag's source as an object
    // whose `owner` is the point, and refuse on entering a link they would not take. The drop area that
    // holds it is where the link ends (a connection point, with `instance` and `io`), or names it (its
    // `destination`: the point of a tool's body or of the IO a magnet chose), and the link snaps there
    // while the area tells `containsValidDrag`; let go, it asks the manager to create the link. It
    // shows the ring on the point it is drawn from, and the larger ring on the point it snaps to while
    // that point holds the link itself (a point whose tool's body holds it shows its own,
    // `forceContainsValidDragFeedback`).
    component LinkDrawing: Item {
        id: root
        // The handle that handed the pointer over (the CreateLinkOverlay of the point the link is drawn
        // from; null while none did): it bends the curve. The connection point the link is drawn from,
        // and the drop area under the link's end (kept at each move: the drag is over by the time the
        // button is released).
        property Item handle: null
        readonly property Item connectionPoint: root.handle ? root.handle.connectionPoint : null
        property bool dragging: false
        property Item target: null
        // Where the link ends: the drop area that holds it, or the point it names (an area with an
        // instance and an IO: any other drop area under the pointer, the window's own, is none); and
        // that point while the area tells it holds a link it takes (the link snaps there).
        readonly property Item destination: {
            var area = root.target
            var end = area && area.destination !== undefined ? area.destination : area
            return end && end.instance !== undefined && end.io !== undefined ? end : null
        }
        readonly property Item takingPoint: root.destination && root.target.containsValidDrag === true ? root.destination : null

        parent: root.connectionPoint
        anchors.fill: parent
        z: -1

        // On the point the link is drawn from.
        LinkDropRing { width: 12 }
        // On the point it snaps to while that point holds the link itself (a point a tool's body takes
        // the link for shows its own, forceContainsValidDragFeedback).
        LinkDropRing {
            objectName: "linkDropFeedback"
            parent: root.takingPoint && root.takingPoint.containsValidDrag === true ? root.takingPoint : null
            visible: parent !== null
            z: -1
        }

        // The end of the link being drawn: it follows the pointer while dragging.
        Item {
            id: dragEnd
            objectName: "createLinkEnd"
            property var owner: root.connectionPoint
            width: 1
            height: 1
            x: root.width / 2
            y: root.height / 2
            Drag.keys: root.connectionPoint && root.connectionPoint.dragKeys !== undefined ? root.connectionPoint.dragKeys : ["IO"]
            Drag.active: root.dragging
            Drag.hotSpot: Qt.point(0, 0)
            // The drop areas hear of the moves from the event loop: the target follows then.
            Drag.onTargetChanged: {
                if (root.dragging)
                    root.target = Drag.target
            }
        }

        // The curve of the link being drawn: from the connection point's centre to the pointer, or to
        // the centre of the connection point under it that would take the link (where the link will
        // end), with the control points the handle gives. Made while a link is drawn only (a curve
        // computes its vertices even while hidden).
        Loader {
            active: root.dragging
            sourceComponent: Component {
                ZkCubicBezierCurve {
                    objectName: "createLinkCurve"
                    readonly property point start: Qt.point(root.width / 2, root.height / 2)
                    readonly property point end: {
                        var point = root.takingPoint
                        return point ? root.mapFromItem(point, point.width / 2, point.height / 2) : Qt.point(dragEnd.x, dragEnd.y)
                    }
                    readonly property var controls: root.handle ? root.handle.previewControlPoints(start, end)
                                                                : ({"first": start, "second": end})
                    firstPoint: start
                    firstControlPoint: controls.first
                    secondControlPoint: controls.second
                    secondPoint: end
                    strokeWidth: 3
                    stroke: SystemViewTheme.palette.ioAcceptDropFeedbackColor
                }
            }
        }

        // The pointer, pressed on the handle's connection point, is at (x, y) of the point: past a few
        // pixels from its centre the link is drawn out of it, and its end follows the pointer.
        function moveTo(handle, x, y) {
            var point = handle.connectionPoint
            if (!root.dragging && Math.abs(x - point.width / 2) + Math.abs(y - point.height / 2) < 4)
                return
            root.handle = handle
            root.dragging = true
            dragEnd.x = x
            dragEnd.y = y
        }
        // The button is released: the link ends on the connection point it snaps to, or, let go over
        // the empty view (no drop area under its end), gives its IO a tool there.
        function release() {
            var other = root.takingPoint
            var over = root.target
            var from = root.connectionPoint
            // Where the link's end was let go, in the scene's coordinates.
            var scene = SystemViewManager.sceneItem
            var releasePoint = scene && root.dragging ? dragEnd.mapToItem(scene, 0, 0) : null
            var keys = from && from.dragKeys !== undefined ? from.dragKeys : []
            root.reset()
            if (from && other && other !== from)
                SystemViewManager.createLink(from.instance, from.io, other.instance, other.io)
            else if (from && !over && root.endsOnTheEmptyView(releasePoint, keys))
                SystemViewManager.createToolFromIORelativeToItem(SystemViewManager.sceneItem, from.instance, from.io,
                                                                 releasePoint.x, releasePoint.y)
        }
        function reset() {
            root.dragging = false
            root.target = null
            root.handle = null
            dragEnd.x = Qt.binding(function () { return root.width / 2 })
            dragEnd.y = Qt.binding(function () { return root.height / 2 })
        }

        // A link let go over the empty view (inside the workspace, over no instance, nor under what the
        // window lays over the view: its toolbar, its bars, a panel, a palette) gives its IO a
        // tool of its own there (an observer of an output, a writer of an input) when the view takes IOs
        // (its canReceiveIO); a link drawn from a splitter (the drag's key "SPLITTER") gives none.
        function endsOnTheEmptyView(scenePoint, keys) {
            var scene = SystemViewManager.sceneItem
            if (!scenePoint || !scene || !scene.parent || keys.indexOf("SPLITTER") >= 0)
                return false
            var inPlane = scene.mapToItem(scene.parent, scenePoint.x, scenePoint.y)
            if (inPlane.x < 0 || inPlane.y < 0 || inPlane.x > scene.parent.width || inPlane.y > scene.parent.height)
                return false
            // (the view around the scene, which may take no IOs, and what the window lays over it)
            for (var view = scene.parent; view; view = view.parent) {
                if (view.canReceiveIO !== undefined) {
                    if (!view.canReceiveIO)
                        return false
                    var inView = scene.mapToItem(view, scenePoint.x, scenePoint.y)
                    if (view._coveredAt !== undefined && view._coveredAt(inView.x, inView.y))
                        return false
                    break
                }
            }
            return !root.instanceFrameAt(scene, scene, scenePoint)
        }
        // Whether a shown instance's frame under `item`, or its connection points, hold the point (of
        // the scene item).
        function instanceFrameAt(item, scene, scenePoint) {
            for (var i = 0; i < item.children.length; ++i) {
                var child = item.children[i]
                if (!child.visible)
                    continue
                if (child.objectName.indexOf("instance_") === 0) {
                    // (its connection points stand out of it by half their size: a link let go on a
                    // point that refused it is over the instance)
                    var p = scene.mapToItem(child, scenePoint.x, scenePoint.y)
                    if (p.x >= -11 && p.y >= -11 && p.x <= child.width + 11 && p.y <= child.height + 11)
                        return true
                    continue
                }
                if (root.instanceFrameAt(child, scene, scenePoint))
                    return true
            }
            return false
        }
    }
}
