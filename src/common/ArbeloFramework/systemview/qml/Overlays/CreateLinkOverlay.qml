import QtQuick
import ZkQuick
import Arbelo.SystemView

// The handle from which a link is dragged out of a connection point: a drag from it draws the
// link's curve to the pointer; released on another connection point (a drop area whose `point`
// has `instance` and `io`), it asks the manager to create the link. The drag's keys are the
// connection point's `dragKeys` ("IO" or "TRIGGER", and a tool's own); the drop areas see the
// drag's source as an object whose `owner` is the connection point. The handle is its mouse area
// itself (a view shows many connection points).
MouseArea {
    id: root
    // The connection point the link starts from (with `instance` and `io`).
    property Item connectionPoint: parent
    // Whether a link is being drawn, and the drop area under its end (kept at each move: the drag is
    // over by the time the button is released).
    property bool dragging: false
    property Item target: null
    cursorShape: Qt.CrossCursor
    preventStealing: true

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
    // end), bent as a link is (CubicBezierUtils; a curve drawn leftwards is computed from its end and
    // its control points swapped back). Made while a link is drawn only: a view shows many
    // connection points, and a curve computes its vertices even while hidden.
    Loader {
        active: root.dragging
        sourceComponent: Component {
            ZkCubicBezierCurve {
                objectName: "createLinkCurve"
                readonly property var takingPoint: root.target && root.target.point && root.target.point.canAcceptHoveringLink
                                                   ? root.target.point : null
                readonly property point start: Qt.point(root.width / 2, root.height / 2)
                readonly property point end: {
                    var point = takingPoint
                    return point ? root.mapFromItem(point, point.width / 2, point.height / 2) : Qt.point(dragEnd.x, dragEnd.y)
                }
                readonly property bool forward: end.x >= start.x
                readonly property var controls: forward ? CubicBezierUtils.controlPoints(start, end)
                                                        : CubicBezierUtils.controlPoints(end, start)
                firstPoint: start
                firstControlPoint: forward ? controls.first : controls.second
                secondControlPoint: forward ? controls.second : controls.first
                secondPoint: end
                strokeWidth: 3
                stroke: SystemViewTheme.palette.ioAcceptDropFeedbackColor
            }
        }
    }

    // A link let go over the empty view (inside the workspace, over no instance) gives its IO a
    // tool of its own there (an observer of an output, a writer of an input) when the view takes IOs
    // (its canReceiveIO); a link drawn from a splitter (the drag's key "SPLITTER") gives none.
    function endsOnTheEmptyView(scenePoint) {
        var scene = SystemViewManager.sceneItem
        var keys = root.connectionPoint && root.connectionPoint.dragKeys !== undefined ? root.connectionPoint.dragKeys : []
        if (!scenePoint || !scene || !scene.parent || keys.indexOf("SPLITTER") >= 0)
            return false
        var inPlane = scene.mapToItem(scene.parent, scenePoint.x, scenePoint.y)
        if (inPlane.x < 0 || inPlane.y < 0 || inPlane.x > scene.parent.width || inPlane.y > scene.parent.height)
            return false
        // (the view around the scene, which may take no IOs)
        for (var view = scene.parent; view; view = view.parent) {
            if (view.canReceiveIO !== undefined) {
                if (!view.canReceiveIO)
                    return false
                break
            }
        }
        return !root.instanceFrameAt(scene, scene, scenePoint)
    }
    // Whether a shown instance's frame under `item` contains the point (of the scene item).
    function instanceFrameAt(item, scene, scenePoint) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (!child.visible)
                continue
            if (child.objectName.indexOf("instance_") === 0) {
                var p = scene.mapToItem(child, scenePoint.x, scenePoint.y)
                if (p.x >= 0 && p.y >= 0 && p.x <= child.width && p.y <= child.height)
                    return true
                continue
            }
            if (root.instanceFrameAt(child, scene, scenePoint))
                return true
        }
        return false
    }

    function reset() {
        dragging = false
        target = null
        dragEnd.x = root.width / 2
        dragEnd.y = root.height / 2
    }
    onPositionChanged: function (mouse) {
        if (!dragging && Math.abs(mouse.x - root.width / 2) + Math.abs(mouse.y - root.height / 2) < 4)
            return
        dragging = true
        dragEnd.x = mouse.x
        dragEnd.y = mouse.y
    }
    onReleased: {
        var other = target && target.point ? target.point : null
        // Where the link's end was let go, in the scene's coordinates.
        var scene = SystemViewManager.sceneItem
        var releasePoint = scene && dragging ? dragEnd.mapToItem(scene, 0, 0) : null
        reset()
        var from = root.connectionPoint
        if (from && other && other !== from)
            SystemViewManager.createLink(from.instance, from.io, other.instance, other.io)
        else if (from && !other && root.endsOnTheEmptyView(releasePoint))
            SystemViewManager.createToolFromIORelativeToItem(SystemViewManager.sceneItem, from.instance, from.io,
                                                             releasePoint.x, releasePoint.y)
    }
    onCanceled: reset()
}
