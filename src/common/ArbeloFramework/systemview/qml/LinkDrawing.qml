import QtQuick
import ZkQuick
import Arbelo.SystemView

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
Item {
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
