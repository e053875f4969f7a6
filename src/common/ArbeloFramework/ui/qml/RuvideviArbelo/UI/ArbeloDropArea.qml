import QtQuick
import ZkQuick 1.0
import RuvideviArbelo.UI 1.0

// Drop target of the system views. Drops of mime data go to `mimeDataHandler` (the editor's drop
// handler: an object with canHandleFormats(formats) and handleDrop(drop, x, y)); an IO dragged
// from an instance (key "IO", a source with `instance` and `io`) emits ioDroppedAt when the area
// can receive IOs; anything else is refused.
ZkDropArea {
    id: root

    property bool canReceiveIO: false
    property var mimeDataHandler: null
    readonly property bool containsInvalidDrag: _invalidDrags > 0
    readonly property var acceptedInternalKeys: ["BASIC_INSTANCE", "AGENT_INSTANCE", "IO"]
    property int _invalidDrags: 0

    signal ioDroppedAt(var instance, var io, real x, real y)

    function _isInvalid(drag) {
        if (!drag)
            return false;
        if (drag.hasMimeData)
            return !root.mimeDataHandler || !root.mimeDataHandler.canHandleFormats(drag.formats || []);
        for (let key of root.acceptedInternalKeys)
            if (drag.keys.indexOf(key) >= 0)
                return false;
        return true;
    }

    function _isIODrop(drop) {
        return drop.hasKey("IO") && drop.source && drop.source.instance !== undefined && drop.source.io !== undefined
               && drop.source.instance !== null && drop.source.io !== null;
    }

    function _refreshInvalidDrags() {
        let invalid = 0;
        for (let index = 0; index < drags.count; ++index)
            if (_isInvalid(drags.get(index)))
                ++invalid;
        _invalidDrags = invalid;
    }

    Connections {
        target: root.drags
        function onCountChanged() { root._refreshInvalidDrags() }
    }

    onEntered: (drag) => {
        if (_isInvalid(drag) || (_isIODrop(drag) && !root.canReceiveIO))
            drag.accepted = false;
    }

    onDropped: (drop) => {
        if (drop.hasMimeData) {
            if (root.mimeDataHandler && root.mimeDataHandler.canHandleFormats(drop.formats)) {
                root.mimeDataHandler.handleDrop(drop, drop.x, drop.y);
                drop.accept();
                return;
            }
        } else if (_isIODrop(drop) && root.canReceiveIO) {
            root.ioDroppedAt(drop.source.instance, drop.source.io, drop.x, drop.y);
            drop.accept();
            return;
        }
        drop.accepted = false;
    }
}
