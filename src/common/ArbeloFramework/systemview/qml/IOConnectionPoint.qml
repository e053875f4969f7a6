import QtQuick
import ZkQuick
import Arbelo.SystemView

// The connection point of one IO of an instance: a 22 x 22 area centred where the instance paints
// the IO. Dragging from it draws a link that ends on another connection point; dropping there
// creates the link when the manager allows it.
Item {
    id: root
    required property var instance
    required property var io
    property int row: 0

    readonly property point position: {
        // Re-evaluated when the instance's size or the IO's row changes.
        root.instance.width
        root.instance.height
        root.row
        return SystemViewManager.ioPosition(root.instance, root.io)
    }

    objectName: "io_" + (io ? io.name : "") + (io && io.isInput ? "_in" : "_out")
    width: 22
    height: 22
    x: position.x - width / 2
    y: position.y - height / 2
    z: 10

    ZkObjectAssociation.associatedObject: root.io

    // What a drop from another connection point would do here.
    property bool canAcceptHoveringLink: dropArea.containsDrag && dropArea.drag.source && dropArea.drag.source.owner
                                         && SystemViewManager.canCreateLink(dropArea.drag.source.owner.instance,
                                                                            dropArea.drag.source.owner.io,
                                                                            root.instance, root.io)

    Rectangle {
        anchors.centerIn: parent
        width: root.canAcceptHoveringLink ? 18 : 12
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: SystemViewTheme.palette.ioAcceptDropFeedbackColor
        visible: root.canAcceptHoveringLink || mouseArea.dragging
    }

    DropArea {
        id: dropArea
        // The connection point a link drawn from another one ends on.
        readonly property Item point: root
        anchors.fill: parent
        keys: ["arbelo/io-connection-point"]
    }

    // The end of the link being drawn: it follows the pointer while dragging.
    Item {
        id: dragEnd
        property var owner: root
        width: 1
        height: 1
        x: root.width / 2
        y: root.height / 2
        Drag.keys: ["arbelo/io-connection-point"]
        Drag.active: mouseArea.dragging
        Drag.hotSpot: Qt.point(0, 0)
        // The drop areas hear of the moves from the event loop: the target follows then.
        Drag.onTargetChanged: {
            if (mouseArea.dragging)
                mouseArea.target = Drag.target
        }
    }

    ZkCubicBezierCurve {
        visible: mouseArea.dragging
        readonly property real side: root.io && root.io.isInput ? -1 : 1
        readonly property real half: Math.max(25, Math.abs(dragEnd.x - root.width / 2) / 2)
        firstPoint: Qt.point(root.width / 2, root.height / 2)
        firstControlPoint: Qt.point(root.width / 2 + side * half, root.height / 2)
        secondControlPoint: Qt.point(dragEnd.x - side * half, dragEnd.y)
        secondPoint: Qt.point(dragEnd.x, dragEnd.y)
        strokeWidth: 3
        stroke: SystemViewTheme.palette.ioAcceptDropFeedbackColor
    }

    MouseArea {
        id: mouseArea
        // Whether a link is being drawn, and the drop area under its end (kept at each move: the
        // drag is over by the time the button is released).
        property bool dragging: false
        property Item target: null
        anchors.fill: parent
        cursorShape: Qt.CrossCursor
        preventStealing: true
        onPositionChanged: function (mouse) {
            if (!dragging && Math.abs(mouse.x - root.width / 2) + Math.abs(mouse.y - root.height / 2) < 4)
                return
            dragging = true
            dragEnd.x = mouse.x
            dragEnd.y = mouse.y
        }
        onReleased: {
            var other = target && target.point ? target.point : null
            dragging = false
            target = null
            dragEnd.x = root.width / 2
            dragEnd.y = root.height / 2
            if (other && other !== root)
                SystemViewManager.createLink(root.instance, root.io, other.instance, other.io)
        }
        onCanceled: {
            dragging = false
            target = null
            dragEnd.x = root.width / 2
            dragEnd.y = root.height / 2
        }
    }
}
