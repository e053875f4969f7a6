import QtQuick
import RuvideviArbelo 1.0

// An instance of an event that lasts (or a reference-event instance of one): a bar from its start
// time, as long as the event's duration, or up to the right end of the view for a permanent event.
EventInstanceItem {
    id: lasting

    readonly property var triggering: instance && instance.baseEvent ? instance.baseEvent.triggering : null
    // -1: up to the end of the view.
    lengthMs: !instance ? 0 : triggering && triggering.temporality === Temporality.DURATION ? triggering.duration : -1

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: "#4da3ff"
        border.color: "#ffffff"; border.width: lasting.instance && lasting.instance.selected ? 2 : 0
    }
}
