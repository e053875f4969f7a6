import QtQuick
import ZkQuick
import Arbelo.SystemView
import Arbelo.SystemView.Overlays

// The base of the connection points of an instance's IOs and triggers: a 22 x 22 area centred where
// the instance paints the IO. Dragging from it (its link-creation overlay, with the view's one link
// drawing) draws a link that ends on another connection point. A link dragged over it is taken on
// entering only when the manager allows it (any other is refused there, and goes on to what lies
// below); while it holds one (containsValidDrag) the link drawing rings it, and a tool whose body
// takes the link for it asks it for its own ring (forceContainsValidDragFeedback). The point is the
// drop area itself (a view shows many points).
DropArea {
    id: root
    required property var instance
    required property var io
    property int row: 0
    // The keys of the drag that draws a link out of the point: "IO" or "TRIGGER" (the manager's
    // DRAGNDROP_KEY_IO and DRAGNDROP_KEY_TRIGGER); a tool adds its own (a splitter "SPLITTER").
    property var dragKeys: [root.io && root.io.isTrigger ? "TRIGGER" : "IO"]

    // The instance frame the point lies in (the nearest item above it that places IOs): found
    // again when the point or an item above it gets another parent. A point outside a view's
    // frame (a look shown on its own) lies at the look's origin.
    readonly property Item _frame: {
        for (var item = root.parent; item; item = item.parent) {
            if (typeof item.ioPosition === "function")
                return item
        }
        return null
    }
    readonly property point position: {
        // (an item placing its points before it has its instance or lies in a frame)
        if (!root.instance || !root._frame)
            return Qt.point(0, 0)
        // Re-evaluated when the instance's size or the IO's row changes.
        root.instance.width
        root.instance.height
        root.row
        return root._frame.ioPosition(root.instance, root.io)
    }

    objectName: "io_" + (io ? io.name : "") + (io && io.isInput ? "_in" : "_out")
    width: 22
    height: 22
    x: position.x - width / 2
    y: position.y - height / 2
    z: 10

    ZkObjectAssociation.associatedObject: root.io

    // Whether the point holds a link drawn from another one that it takes (a drag it would not take
    // is refused on entering, and goes on to what lies below: a tool's or a class's body, a magnet).
    readonly property alias containsValidDrag: root.containsDrag
    // Set by a tool whose body takes the link for this point: the point shows the drop feedback
    // then, its ring made while asked for (most points never are).
    property bool forceContainsValidDragFeedback: false
    property Item _forcedFeedback: null
    onForceContainsValidDragFeedbackChanged: {
        if (root._forcedFeedback) {
            // (out of the point and the picture at once: it is deleted later)
            root._forcedFeedback.parent = null
            root._forcedFeedback.destroy()
        }
        root._forcedFeedback = root.forceContainsValidDragFeedback
                ? ringComponent.createObject(root, {objectName: "linkDropFeedback", z: -1})
                : null
    }
    Component { id: ringComponent; LinkDropRing {} }

    // The ring of a connection point while a link is drawn: the small one on the point the link
    // comes from, the larger one (18) on a point that takes the link.
    component LinkDropRing: Rectangle {
        anchors.centerIn: parent
        width: 18
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: SystemViewTheme.palette.ioAcceptDropFeedbackColor
    }
    keys: ["IO", "TRIGGER"]
    onEntered: function (drag) {
        var from = drag.source ? drag.source.owner : null
        drag.accepted = !!from && SystemViewManager.canCreateLink(from.instance, from.io, root.instance, root.io)
    }

    // Dragging from the point draws a link to another connection point.
    CreateLinkOverlay {
        objectName: "createLinkOverlay"
        anchors.fill: parent
        connectionPoint: root
    }
}
