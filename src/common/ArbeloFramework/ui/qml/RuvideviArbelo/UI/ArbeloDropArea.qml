import QtQuick
import ZkQuick 1.0
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

// Drop target of the editor's window. A drag carrying MIME data (files, addresses, the library's
// and the views' payloads) goes to `dropController`, the editor's controller (the application's
// `Arbelo`) unless another is given: it tells which drags it takes
// (canHandleMimeDataOfDropAreaDrag, canHandleMimeDataOfDropAreaEvent) and performs the drops
// (handleMimeDataOfDropAreaEvent(drop, area)). A drag it refuses counts as invalid and is let go at
// once (no further events of it reach the area). A drag inside the window is valid with the keys
// BASIC_INSTANCE, AGENT_INSTANCE or IO; an IO dropped from an instance (a source with `instance`
// and `io`) emits ioDroppedAt when the area can receive IOs; anything else is refused.
ZkDropArea {
    id: root
    antialiasing: UISettings.antialiasing

    property bool canReceiveIO: false
    property var dropController: typeof Arbelo !== "undefined" ? Arbelo : null
    readonly property bool containsInvalidDrag: _invalidDrags > 0
    // A drag is over the area and none of those over it is invalid.
    readonly property bool containsValidDrag: containsDrag && _invalidDrags === 0
    readonly property var acceptedInternalKeys: ["BASIC_INSTANCE", "AGENT_INSTANCE", "IO"]
    property int _invalidDrags: 0

    signal ioDroppedAt(var instance, var io, real x, real y)

    function _controllerTakes(drag, asEvent) {
        if (!root.dropController)
            return false
        return asEvent ? root.dropController.canHandleMimeDataOfDropAreaEvent(drag)
                       : root.dropController.canHandleMimeDataOfDropAreaDrag(drag)
    }

    function _isInvalid(drag) {
        if (!drag)
            return false
        if (drag.hasMimeData)
            return !_controllerTakes(drag, false)
        for (let key of root.acceptedInternalKeys)
            if (drag.keys.indexOf(key) >= 0)
                return false
        return true
    }

    function _isIODrop(drop) {
        return drop.hasKey("IO") && drop.source && drop.source.instance !== undefined && drop.source.io !== undefined
               && drop.source.instance !== null && drop.source.io !== null
    }

    function _refreshInvalidDrags() {
        let invalid = 0
        for (let index = 0; index < drags.count; ++index)
            if (_isInvalid(drags.get(index)))
                ++invalid
        _invalidDrags = invalid
    }

    function _refuseUnlessTaken(drag) {
        const refused = drag.hasMimeData ? !_controllerTakes(drag, true)
                                         : _isInvalid(drag) || (_isIODrop(drag) && !root.canReceiveIO)
        if (!refused)
            return
        drag.accepted = false
        if (drag.hasMimeData)
            drag.ignoreRawEvent()
    }

    Connections {
        target: root.drags
        function onCountChanged() { root._refreshInvalidDrags() }
    }

    onEntered: (drag) => root._refuseUnlessTaken(drag)
    onPositionChanged: (drag) => {
        if (drag.hasMimeData)
            root._refuseUnlessTaken(drag)
    }

    onDropped: (drop) => {
        if (drop.hasMimeData) {
            if (drop.proposedAction !== Qt.IgnoreAction && root._controllerTakes(drop, true)) {
                root.dropController.handleMimeDataOfDropAreaEvent(drop, root)
                drop.acceptProposedAction()
                return
            }
        } else if (_isIODrop(drop) && root.canReceiveIO) {
            root.ioDroppedAt(drop.source.instance, drop.source.io, drop.x, drop.y)
            drop.accept()
            return
        }
        drop.accepted = false
    }
}
