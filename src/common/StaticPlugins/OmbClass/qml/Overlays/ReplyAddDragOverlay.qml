import QtQuick

// Adds a reply before or after the hovered one, in the same service.
AddDragOverlay {
    prefix: "reply"
    buttonSize: 14
    onEdges: true
}
