import QtQuick

// Adds an argument before or after the hovered one, in the same service or reply.
AddDragOverlay {
    prefix: "argument"
    buttonSize: 14
    onEdges: true
}
