import QtQuick

// Adds an IO of the hovered one's kind before or after it.
AddDragOverlay {
    prefix: "io"
}
