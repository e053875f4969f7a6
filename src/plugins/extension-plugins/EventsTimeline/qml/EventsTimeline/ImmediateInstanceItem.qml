import QtQuick

// An instance of an immediate event (or a reference-event instance of one): a diamond centred on
// its start time.
EventInstanceItem {
    id: immediate

    diamond: true
    lengthMs: 0

    Rectangle {
        anchors.centerIn: parent
        width: 11; height: 11; rotation: 45
        color: immediate.instance && immediate.instance.selected ? "#ffffff" : "#4da3ff"
        border.color: "#ffffff"; border.width: immediate.instance && immediate.instance.selected ? 2 : 0
    }
}
