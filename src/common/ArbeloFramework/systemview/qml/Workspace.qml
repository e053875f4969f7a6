import QtQuick
import RuvideviArbelo.UI
import Arbelo.SystemView

// A zoomable, pannable surface: the wheel zooms about the pointer, a drag on the background with
// any button pans (a closed hand while it does), and so does a left drag anywhere over it while the
// space bar is held (the UI kit's keyboard tracker); a click on the background is reported to the
// view (backgroundSingleTapped, backgroundDoubleTapped), and so, to the view alone, is a left drag
// with Shift held there (the rubber band: the private _backgroundDrag... signals). Trackpad scrolling, pinching
// and dragging reach the plane at most once per 20 ms, with what came meanwhile summed up. Fitting,
// resetting the zoom and bringing an area into view are animated (linear, over
// panAndZoomAnimationDurationInMilliseconds), as are moves the view asks for with animated set;
// any other move first ends a running animation at its end.
Item {
    id: root
    default property alias contentData: plane.data
    readonly property alias contentItem: plane.contentItem
    property alias targetZoom: plane.targetZoom
    property alias targetOriginX: plane.targetOriginX
    property alias targetOriginY: plane.targetOriginY
    readonly property alias zoom: plane.zoom
    readonly property alias originX: plane.originX
    readonly property alias originY: plane.originY
    property alias minimumZoom: plane.minimumZoom
    property alias maximumZoom: plane.maximumZoom
    readonly property alias zoomIncrement: plane.zoomIncrement
    readonly property alias visibleArea: plane.visibleArea
    readonly property alias sceneBounds: plane.sceneBounds
    property alias fitAreaLeftMargin: plane.fitAreaLeftMargin
    property alias fitAreaTopMargin: plane.fitAreaTopMargin
    property alias fitAreaRightMargin: plane.fitAreaRightMargin
    property alias fitAreaBottomMargin: plane.fitAreaBottomMargin
    property int panAndZoomAnimationDurationInMilliseconds: 250
    // Where payloads are dropped onto the view: the drop area the plane lays over its content (see
    // WorkspaceDropArea).
    readonly property QtObject dropArea: {
        var items = plane.children
        for (var i = 0; i < items.length; ++i) {
            if (items[i].objectName === "workspaceDropArea")
                return items[i]
        }
        return null
    }

    signal backgroundSingleTapped(int modifiers)
    signal backgroundDoubleTapped(int modifiers)

    // For the view that holds the workspace: an animation of the content's position or scale is
    // running; the rubber band's drag on the background (Shift held, in the workspace's
    // coordinates).
    readonly property bool _animating: xAnimation.running || yAnimation.running || scaleAnimation.running
    signal _backgroundDragStarted(real x, real y, int modifiers)
    signal _backgroundDragged(real x, real y)
    signal _backgroundDragEnded(real x, real y)

    function mapToPlane(x, y) { return plane.mapToPlane(x, y) }
    function mapFromPlane(x, y) { return plane.mapFromPlane(x, y) }
    function zoomIn() { _stopAnimations(); plane.zoomIn() }
    function zoomOut() { _stopAnimations(); plane.zoomOut() }
    function resetZoom() { _animated(function () { plane.resetZoom(true) }) }
    function fitAllInView() { _animated(function () { plane.fitViewportToItems(true) }) }
    function fitToArea(area) { _animated(function () { plane.fitViewportToArea(area, true) }) }
    function translate(dx, dy) { _stopAnimations(); plane.translate(dx, dy) }
    function ensureAreaIsVisible(minimumZoom, area) {
        _animated(function () { plane.ensureAreaIsVisible(minimumZoom, area, true) })
    }
    // The same move animated (the manager's pans), for the view.
    function _animatedTranslate(dx, dy) { _animated(function () { plane.translate(dx, dy, true) }) }

    // The behaviours below animate only the writes made while this is set.
    property bool _animate: false
    function _animated(move) {
        _animate = true
        try {
            move()
        } finally {
            _animate = false
        }
    }
    // Written with the behaviours off, the content goes at once where it was heading and the
    // animations stop.
    function _stopAnimations() {
        if (!root._animating)
            return
        var content = plane.contentItem
        content.x = plane.targetOriginX
        content.y = plane.targetOriginY
        content.scale = plane.targetZoom
    }

    clip: true

    // Whether the space bar is held in the window (not while it is typed into a text field).
    KeyboardTracker {
        id: keyboard
    }

    SeamlessBackground {
        anchors.fill: parent
        originX: plane.originX
        originY: plane.originY
        zoom: plane.zoom
    }

    // Pans summed up between two calls of the plane.
    property int _panX: 0
    property int _panY: 0
    property real _panRestX: 0
    property real _panRestY: 0
    function _addPan(dx, dy) {
        _panRestX += dx
        _panRestY += dy
        var wholeX = Math.trunc(_panRestX), wholeY = Math.trunc(_panRestY)
        _panRestX -= wholeX
        _panRestY -= wholeY
        _panX += wholeX
        _panY += wholeY
        panThrottle.throttle()
    }
    Throttle {
        id: panThrottle
        delay: 20
        onTriggered: {
            if (root._panX === 0 && root._panY === 0)
                return
            var dx = root._panX, dy = root._panY
            root._panX = 0
            root._panY = 0
            root.translate(dx, dy)
        }
    }

    MouseArea {
        id: backgroundArea
        objectName: "workspaceBackground"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.MiddleButton | Qt.RightButton
        property point last
        property bool panning: false
        property bool selecting: false
        property point pressPoint

        onPressed: function (mouse) {
            // Fingers on a touch screen are the pinch's, not a pan's.
            if (mouse.source === Qt.MouseEventSynthesizedByQt) {
                mouse.accepted = false
                return
            }
            root.forceActiveFocus()
            last = Qt.point(mouse.x, mouse.y)
            pressPoint = last
            panning = mouse.button !== Qt.LeftButton || keyboard.spacePressed || !(mouse.modifiers & Qt.ShiftModifier)
            selecting = false
        }
        onPositionChanged: function (mouse) {
            if (panning) {
                if (!moved && Math.abs(mouse.x - pressPoint.x) + Math.abs(mouse.y - pressPoint.y) <= 4)
                    return
                moved = true
                root._addPan(mouse.x - last.x, mouse.y - last.y)
                last = Qt.point(mouse.x, mouse.y)
                return
            }
            if (!selecting && Math.abs(mouse.x - pressPoint.x) + Math.abs(mouse.y - pressPoint.y) > 4) {
                selecting = true
                moved = true
                root._backgroundDragStarted(pressPoint.x, pressPoint.y, mouse.modifiers)
            }
            if (selecting)
                root._backgroundDragged(mouse.x, mouse.y)
        }
        property bool moved: false
        cursorShape: panning && moved ? Qt.ClosedHandCursor : (pressed || keyboard.spacePressed ? Qt.OpenHandCursor : Qt.ArrowCursor)
        onReleased: function (mouse) {
            if (selecting)
                root._backgroundDragEnded(mouse.x, mouse.y)
            else if (!moved)
                root.backgroundSingleTapped(mouse.modifiers)
            panning = false
            selecting = false
            moved = false
        }
        onDoubleClicked: function (mouse) { root.backgroundDoubleTapped(mouse.modifiers) }
    }

    WorkspacePlane {
        id: plane
        objectName: "workspacePlane"
        anchors.fill: parent

        Behavior on contentItem.x {
            enabled: root._animate
            NumberAnimation { id: xAnimation; duration: root.panAndZoomAnimationDurationInMilliseconds; easing.type: Easing.Linear }
        }
        Behavior on contentItem.y {
            enabled: root._animate
            NumberAnimation { id: yAnimation; duration: root.panAndZoomAnimationDurationInMilliseconds; easing.type: Easing.Linear }
        }
        Behavior on contentItem.scale {
            enabled: root._animate
            NumberAnimation { id: scaleAnimation; duration: root.panAndZoomAnimationDurationInMilliseconds; easing.type: Easing.Linear }
        }
    }

    // While the space bar is held, a left drag anywhere over the workspace pans it, over the
    // instances too (a drag begun goes on until the button is let go).
    MouseArea {
        id: spaceDragArea
        objectName: "workspaceSpaceDrag"
        anchors.fill: parent
        enabled: keyboard.spacePressed || pressed
        acceptedButtons: Qt.LeftButton
        property point last
        property bool moved: false
        cursorShape: moved ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        onPressed: function (mouse) {
            root.forceActiveFocus()
            last = Qt.point(mouse.x, mouse.y)
            moved = false
        }
        onPositionChanged: function (mouse) {
            moved = true
            root._addPan(mouse.x - last.x, mouse.y - last.y)
            last = Qt.point(mouse.x, mouse.y)
        }
        onReleased: moved = false
        onCanceled: moved = false
    }

    // The wheel zooms about the pointer over the background and over the content; a trackpad's
    // scrolling (pixel steps) pans.
    WheelHandler {
        target: null
        onWheel: function (event) {
            if (event.pixelDelta.x !== 0 || event.pixelDelta.y !== 0) {
                root._addPan(event.pixelDelta.x, event.pixelDelta.y)
            } else if (event.angleDelta.y !== 0) {
                root._stopAnimations()
                plane.zoomOn(Math.pow(plane.zoomIncrement, event.angleDelta.y / 120), point.position.x,
                             point.position.y)
            }
        }
    }

    // Two fingers pinching zoom about their centre. (This Qt's PinchHandler gives the scale since
    // the pinch began: each step zooms by the ratio of two successive scales.) The steps of 20 ms
    // are multiplied into one zoom.
    property real _pinchFactor: 1
    property point _pinchCentre
    PinchHandler {
        id: pinch
        objectName: "workspacePinch"
        target: null
        property real lastScale: 1
        onActiveChanged: lastScale = 1
        onScaleChanged: {
            if (!active || lastScale <= 0 || scale <= 0)
                return
            root._pinchFactor *= scale / lastScale
            root._pinchCentre = Qt.point(centroid.position.x, centroid.position.y)
            lastScale = scale
            pinchThrottle.throttle()
        }
    }
    Throttle {
        id: pinchThrottle
        delay: 20
        onTriggered: {
            var factor = root._pinchFactor
            root._pinchFactor = 1
            if (factor === 1)
                return
            root._stopAnimations()
            plane.zoomOn(factor, root._pinchCentre.x, root._pinchCentre.y)
        }
    }
}
