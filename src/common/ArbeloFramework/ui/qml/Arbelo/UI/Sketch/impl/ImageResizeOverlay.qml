import QtQuick
import RuvideviArbelo.UI 1.0

// A frame with corner handles over an image of the rich-text area: dragging a corner grows the
// image away from that corner, kept at least `minimumWidth` x `minimumHeight` and, when a maximum
// exceeds its minimum, at most `maximumWidth` x `maximumHeight` (-1: no maximum); emits
// resize(width, height) between startResize() and finishResize().
Item {
    id: root
    antialiasing: UISettings.antialiasing

    property bool active: true
    property real minimumWidth: 16
    property real minimumHeight: 16
    property real maximumWidth: -1
    property real maximumHeight: -1
    property color frameColor: ArbeloTheme.orange2
    property real _startWidth: 0
    property real _startHeight: 0
    property real _accumulatedDx: 0
    property real _accumulatedDy: 0

    signal startResize()
    signal resize(real width, real height)
    signal finishResize()

    function clampedWidth(value) {
        let result = Math.max(minimumWidth, value);
        if (maximumWidth >= 0 && maximumWidth > minimumWidth)
            result = Math.min(maximumWidth, result);
        return result;
    }
    function clampedHeight(value) {
        let result = Math.max(minimumHeight, value);
        if (maximumHeight >= 0 && maximumHeight > minimumHeight)
            result = Math.min(maximumHeight, result);
        return result;
    }
    // signX/signY: +1 when the corner is on the right/bottom (dragging outwards grows).
    function _drag(signX, signY, dx, dy) {
        _accumulatedDx += dx;
        _accumulatedDy += dy;
        resize(clampedWidth(_startWidth + signX * _accumulatedDx), clampedHeight(_startHeight + signY * _accumulatedDy));
    }
    function _press(pressed) {
        if (pressed) {
            _startWidth = width;
            _startHeight = height;
            _accumulatedDx = 0;
            _accumulatedDy = 0;
            startResize();
        } else {
            finishResize();
        }
    }

    visible: active

    Rectangle {
        objectName: "frame"
        anchors.fill: parent
        color: "transparent"
        border.color: root.frameColor
        border.width: 1
    }

    Repeater {
        model: [
            { name: "topLeft", sx: -1, sy: -1, diagonal: true },
            { name: "topRight", sx: 1, sy: -1, diagonal: false },
            { name: "bottomLeft", sx: -1, sy: 1, diagonal: false },
            { name: "bottomRight", sx: 1, sy: 1, diagonal: true }
        ]
        ImageResizeOverlayCornerHandle {
            required property var modelData
            objectName: modelData.name + "Handle"
            active: root.active
            isTopLeftOrBottomRight: modelData.diagonal
            x: (modelData.sx < 0 ? 0 : root.width) - width / 2
            y: (modelData.sy < 0 ? 0 : root.height) - height / 2
            onPressedChanged: root._press(pressed)
            onDeltaDrag: (dx, dy) => root._drag(modelData.sx, modelData.sy, dx, dy)
        }
    }
}
