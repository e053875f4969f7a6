import QtQuick
import Arbelo.SystemView

// A frame that floats over the view: dragged by its header strip anywhere inside its parent, and
// resized by the grip of its bottom right corner within its limits (a limit of -1: none), each
// direction only when allowed. A double click on the grip gives back the content's own size.
// The pointer over the frame is the frame's: a press, the wheel or hovering where its content
// takes none (a label, a gap, a disabled control) does not reach what lies under it.
Item {
    id: root
    default property alias content: body.data
    property int headerHeight: 14
    property bool allowsHorizontalResizing: true
    property bool allowsVerticalResizing: true
    property int minimumWidth: 0
    property int maximumWidth: -1
    property int minimumHeight: 0
    property int maximumHeight: -1
    // The content's own size; the frame takes it until the grip is used.
    property real contentImplicitWidth: 200
    property real contentImplicitHeight: 100
    property real chosenWidth: 0
    property real chosenHeight: 0
    readonly property alias dragArea: dragArea
    readonly property alias grip: grip

    function clampedSize(value, minimum, maximum) {
        var result = Math.max(value, minimum)
        return maximum >= 0 ? Math.min(result, maximum) : result
    }
    width: clampedSize(chosenWidth > 0 ? chosenWidth : contentImplicitWidth, minimumWidth, maximumWidth)
    height: headerHeight + clampedSize(chosenHeight > 0 ? chosenHeight : contentImplicitHeight, minimumHeight, maximumHeight)

    Rectangle {
        objectName: "popupHeader"
        width: root.width
        height: root.headerHeight
        radius: 3
        color: dragArea.pressed || dragArea.containsMouse ? SystemViewTheme.palette.toolDefaultBorderColor
                                                          : SystemViewTheme.palette.toolDefaultFillColor
        MouseArea {
            id: dragArea
            objectName: "popupDragArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.SizeAllCursor
            property point start
            property point startPosition
            // The frame follows the pointer from the first move, kept inside its parent (its header
            // at least).
            onPressed: function (mouse) {
                start = mapToItem(root.parent, mouse.x, mouse.y)
                startPosition = Qt.point(root.x, root.y)
                root.z = (root.parent ? root.parent.children.length : 1)
            }
            onPositionChanged: function (mouse) {
                if (!pressed || !root.parent)
                    return
                var p = mapToItem(root.parent, mouse.x, mouse.y)
                root.x = Math.max(0, Math.min(startPosition.x + p.x - start.x, root.parent.width - root.width))
                root.y = Math.max(0, Math.min(startPosition.y + p.y - start.y, root.parent.height - root.headerHeight))
            }
        }
    }
    Item {
        id: body
        objectName: "popupBody"
        y: root.headerHeight
        width: root.width
        height: root.height - root.headerHeight
        // (beneath the content)
        MouseArea {
            objectName: "popupBodyBlocker"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: function (wheel) { wheel.accepted = true }
        }
    }
    Rectangle {
        id: grip
        objectName: "popupResizeGrip"
        visible: root.allowsHorizontalResizing || root.allowsVerticalResizing
        x: root.width - width
        y: root.height - height
        width: 12; height: 12
        color: "transparent"
        // Three short strokes across the corner.
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                x: 12 - (index + 1) * 4; y: 10
                width: (index + 1) * 4; height: 1
                color: SystemViewTheme.palette.toolDefaultBorderColor
            }
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            cursorShape: root.allowsHorizontalResizing && root.allowsVerticalResizing ? Qt.SizeFDiagCursor
                         : root.allowsHorizontalResizing ? Qt.SizeHorCursor : Qt.SizeVerCursor
            property point start
            property size startSize
            onPressed: function (mouse) {
                start = mapToItem(root.parent, mouse.x, mouse.y)
                startSize = Qt.size(root.width, root.height - root.headerHeight)
            }
            onPositionChanged: function (mouse) {
                if (!pressed)
                    return
                var p = mapToItem(root.parent, mouse.x, mouse.y)
                if (root.allowsHorizontalResizing)
                    root.chosenWidth = root.clampedSize(startSize.width + p.x - start.x, root.minimumWidth, root.maximumWidth)
                if (root.allowsVerticalResizing)
                    root.chosenHeight = root.clampedSize(startSize.height + p.y - start.y, root.minimumHeight, root.maximumHeight)
            }
            onDoubleClicked: {
                root.chosenWidth = 0
                root.chosenHeight = 0
            }
        }
    }
}
