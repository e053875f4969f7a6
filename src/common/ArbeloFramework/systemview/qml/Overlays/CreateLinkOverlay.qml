import QtQuick
import Arbelo.SystemView

// The handle from which a link is dragged out of a connection point: it hands the pointer to the
// view's link drawing (the `linkDrawing` of the first item around the point that has one), which
// draws the link's curve to the pointer, bent as the handle computes it, and creates the link where
// it is let go. The handle is its mouse area itself (a view shows many connection points, and one
// link is drawn at a time).
MouseArea {
    id: root
    // The connection point the link starts from (with `instance` and `io`).
    property Item connectionPoint: parent
    // The link drawing the pointer is handed to, found when the point is pressed.
    property Item drawing: null
    cursorShape: Qt.CrossCursor
    preventStealing: true

    onPressed: {
        var item = root.connectionPoint
        while (item && item.linkDrawing === undefined)
            item = item.parent
        root.drawing = item ? item.linkDrawing : null
    }
    onPositionChanged: function (mouse) {
        if (root.drawing && root.connectionPoint)
            root.drawing.moveTo(root, mouse.x, mouse.y)
    }
    onReleased: {
        if (root.drawing)
            root.drawing.release()
        root.drawing = null
    }
    onCanceled: {
        if (root.drawing)
            root.drawing.reset()
        root.drawing = null
    }
    // (A point that goes while its link is drawn, its instance zoomed out of view or its IO removed,
    // leaves the view's drawing free for the next one.)
    Component.onDestruction: {
        if (root.drawing)
            root.drawing.reset()
    }

    // The control points of the preview curve from `start` to `end`, bent as a link is: a curve
    // drawn leftwards is computed from its end, its two control points then swapped back.
    function previewControlPoints(start, end) {
        if (end.x >= start.x)
            return CubicBezierUtils.controlPoints(start, end)
        var reversed = CubicBezierUtils.controlPoints(end, start)
        return {"first": reversed.second, "second": reversed.first}
    }
}
