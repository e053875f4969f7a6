import QtQuick
import Arbelo.SystemView

// A zoomable, pannable surface: the wheel zooms about the pointer, a drag on the background with
// any button pans (a closed hand while it does); a click, and a left drag with Shift held, on the
// background are reported to the view (selection and rubber band).
Item {
    id: root
    default property alias contentData: plane.data
    property alias plane: plane
    property alias contentItem: plane.contentItem
    readonly property alias zoom: plane.zoom
    readonly property alias visibleArea: plane.visibleArea
    property bool spaceHeld: false

    signal backgroundSingleTapped(real x, real y, int modifiers)
    signal backgroundDoubleTapped(real x, real y)
    signal backgroundDragStarted(real x, real y, int modifiers)
    signal backgroundDragged(real x, real y)
    signal backgroundDragEnded(real x, real y)

    function zoomIn() { plane.zoomIn() }
    function zoomOut() { plane.zoomOut() }
    function resetZoom() { plane.resetZoom() }
    function fit() { plane.fitViewportToItems() }
    function translate(dx, dy) { plane.translate(dx, dy) }

    clip: true

    SeamlessBackground {
        anchors.fill: parent
        originX: plane.originX
        originY: plane.originY
        zoom: plane.zoom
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
            panning = mouse.button !== Qt.LeftButton || root.spaceHeld || !(mouse.modifiers & Qt.ShiftModifier)
            selecting = false
        }
        onPositionChanged: function (mouse) {
            if (panning) {
                if (!moved && Math.abs(mouse.x - pressPoint.x) + Math.abs(mouse.y - pressPoint.y) <= 4)
                    return
                moved = true
                plane.translate(mouse.x - last.x, mouse.y - last.y)
                last = Qt.point(mouse.x, mouse.y)
                return
            }
            if (!selecting && Math.abs(mouse.x - pressPoint.x) + Math.abs(mouse.y - pressPoint.y) > 4) {
                selecting = true
                moved = true
                root.backgroundDragStarted(pressPoint.x, pressPoint.y, mouse.modifiers)
            }
            if (selecting)
                root.backgroundDragged(mouse.x, mouse.y)
        }
        property bool moved: false
        cursorShape: panning && moved ? Qt.ClosedHandCursor : (pressed || root.spaceHeld ? Qt.OpenHandCursor : Qt.ArrowCursor)
        onReleased: function (mouse) {
            if (selecting)
                root.backgroundDragEnded(mouse.x, mouse.y)
            else if (!moved)
                root.backgroundSingleTapped(mouse.x, mouse.y, mouse.modifiers)
            panning = false
            selecting = false
            moved = false
        }
        onDoubleClicked: function (mouse) { root.backgroundDoubleTapped(mouse.x, mouse.y) }
    }

    WorkspacePlane {
        id: plane
        objectName: "workspacePlane"
        anchors.fill: parent
        // Fitting takes what is shown.
        ignoreNonVisibleItemsInBoundingBoxCalculation: true
    }

    // The wheel zooms about the pointer over the background and over the content; a trackpad's
    // scrolling (pixel steps) pans.
    WheelHandler {
        target: null
        onWheel: function (event) {
            if (event.pixelDelta.x !== 0 || event.pixelDelta.y !== 0)
                plane.translate(event.pixelDelta.x, event.pixelDelta.y)
            else if (event.modifiers & Qt.ShiftModifier)
                plane.translate(event.angleDelta.y / 2, event.angleDelta.x / 2)
            else if (event.angleDelta.y !== 0)
                plane.zoomOn(Math.pow(plane.zoomIncrement, event.angleDelta.y / 120), point.position.x,
                             point.position.y)
        }
    }

    // Two fingers pinching zoom about their centre. (This Qt's PinchHandler gives the scale since
    // the pinch began: each step zooms by the ratio of two successive scales.)
    PinchHandler {
        id: pinch
        objectName: "workspacePinch"
        target: null
        property real lastScale: 1
        onActiveChanged: lastScale = 1
        onScaleChanged: {
            if (!active || lastScale <= 0 || scale <= 0)
                return
            plane.zoomOn(scale / lastScale, centroid.position.x, centroid.position.y)
            lastScale = scale
        }
    }
}
