import QtQuick

// An instance of a pattern: a bar from its start time as long as the pattern's duration. The
// instances of its reference events are drawn on the rows of the pattern's line under it.
EventInstanceItem {
    id: patternInstance

    lengthMs: instance ? instance.duration : 0

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: "#9a62d8"
        border.color: "#ffffff"; border.width: patternInstance.instance && patternInstance.instance.selected ? 2 : 0
    }
}
