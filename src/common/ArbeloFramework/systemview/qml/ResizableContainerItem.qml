import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Private

// A focusable container of one instance of a group's content, at the instance's geometry and
// stacking: its mouse area selects and moves the instance, and, while it can show them, its
// parts give it its own item, a draggable header and resize handles (the frame, InstanceFrame).
// The instance, the content it lies in (contentLayer), the visible part of that content and the
// content scales above it are the container's user's to give.
InstanceFrame {
}
