import QtQuick
import Arbelo.SystemView

// A drop area over a tool's body: a link drawn from another instance's connection point and let
// go over it ends on the tool's `io`, as if it were let go on that IO's own connection point (its
// `destination`, wherever the tool shows it), when the view allows that link; any other drag is
// refused on entering and goes on to what lies below. While it holds a link it takes
// (`containsValidDrag`), the link being drawn ends on that point, which shows the connection
// points' drop feedback.
DropArea {
    id: root
    property var instance: null
    property var io: null
    keys: ["IO", "TRIGGER"]
    // The connection point of `io`, and whether the area holds a link it takes (it refuses others).
    readonly property Item destination: shown.item
    // (the point itself, where it lies over the area, holds a link let over it)
    readonly property bool containsValidDrag: root.containsDrag || (shown.item !== null && shown.item.containsValidDrag === true)
    // The connection point the link over the area comes from.
    readonly property var sourcePoint: containsDrag && drag.source && drag.source.owner ? drag.source.owner : null

    // Whether a link drawn from the connection point `source` (with its `instance` and `io`) ends here.
    function canCreateLink(source) {
        return !!source && root.instance !== null && root.io !== null && root.destination !== null
               && SystemViewManager.canCreateLink(source.instance, source.io, root.instance, root.io)
    }
    onEntered: function (drag) {
        drag.accepted = root.canCreateLink(drag.source ? drag.source.owner : null)
    }

    // (ringed while the area holds the link; while the point holds it, the link drawing rings it)
    IOConnectionPointOf {
        id: shown
        requiredObject: root.io
        feedback: root.containsDrag
    }
}
