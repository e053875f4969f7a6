import QtQuick
import Arbelo.SystemView

// A drop area over a tool's body: a link drawn from another instance's connection point and let
// go over it ends on the tool's `io`, as if it were let go on that IO's own connection point, when
// the view allows that link; any other drag is refused and goes on to what lies below. While it
// would take the link, the IO's place shows the connection points' drop feedback and the link
// being drawn ends there.
DropArea {
    id: root
    property var instance: null
    property var io: null
    keys: ["IO", "TRIGGER"]
    // What the link being drawn ends on, as a connection point offers it: the IO's place.
    readonly property Item point: destination
    // The connection point the link over the area comes from, and whether the area takes it.
    readonly property var sourcePoint: containsDrag && drag.source && drag.source.owner ? drag.source.owner : null
    readonly property bool accepting: sourcePoint !== null && root.takes(sourcePoint)

    function takes(from) {
        return from !== null && root.instance !== null && root.io !== null
               && SystemViewManager.canCreateLink(from.instance, from.io, root.instance, root.io)
    }
    onEntered: function (drag) {
        drag.accepted = root.takes(drag.source && drag.source.owner ? drag.source.owner : null)
    }

    Item {
        id: destination
        objectName: "linkDropDestination"
        readonly property var instance: root.instance
        readonly property var io: root.io
        readonly property bool canAcceptHoveringLink: root.accepting
        readonly property point position: {
            // Re-evaluated when the tool's size changes.
            root.width
            root.height
            return root.instance && root.io ? SystemViewManager.ioPosition(root.instance, root.io) : Qt.point(0, 0)
        }
        x: position.x - width / 2
        y: position.y - height / 2
        width: 22
        height: 22
        Rectangle {
            objectName: "linkDropFeedback"
            anchors.centerIn: parent
            width: 18; height: 18; radius: 9
            color: "transparent"
            border.width: 2
            border.color: SystemViewTheme.palette.ioAcceptDropFeedbackColor
            visible: root.accepting
        }
    }
}
