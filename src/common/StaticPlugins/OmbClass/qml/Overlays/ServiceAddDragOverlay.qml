import QtQuick

// Adds a service before or after the hovered one.
AddDragOverlay {
    prefix: "service"
}
