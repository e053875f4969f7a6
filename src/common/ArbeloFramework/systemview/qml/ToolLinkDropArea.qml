import QtQuick
import Arbelo.SystemView

// A drop area over a tool's body: a link drawn from another instance's connection point and let
// go over it ends on the tool's `io`, as if it were let go on that IO's own connection point, when
// the view allows that link; any other drag is refused and goes on to what lies below.
DropArea {
    id: root
    property var instance: null
    property var io: null
    keys: ["IO", "TRIGGER"]
    // What the link being drawn ends on, as a connection point offers it.
    readonly property QtObject point: QtObject {
        readonly property var instance: root.instance
        readonly property var io: root.io
    }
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
}
