import QtQuick
import RuvideviArbelo
import Arbelo.SystemView
import Arbelo.SystemView.Private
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
    property alias dropController: dropArea.dropController
    // A drag the view takes is over it, and over its root (not over a group that would receive it).
    readonly property bool containsDrag: dropArea.containsDrag
    // Data the view does not take is dragged over it (it cannot be dropped there).
    readonly property bool containsInvalidDrag: dropArea.containsInvalidDrag
    readonly property bool dragNDropHoveringSystemViewRoot: dropArea.containsDrag && SystemViewSceneState.dropTargetGroup === null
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
    WorkspaceDropArea {
        id: dropArea
        objectName: "workspaceDropArea"
        anchors.fill: parent
        sceneItem: workspace.contentItem
        onDropRefused: function (message) { root.dropRefused(message) }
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

    Binding {
        target: SystemViewSceneState
        property: "zoom"
        value: workspace.zoom
        when: root.visible
    }

    Binding {
        target: SystemViewSceneState
        property: "animating"
        value: workspace._animating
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
}
