import QtQuick
import Arbelo.SystemView 1.0
import Arbelo.UI 1.0 as UIKit

// While instances wait to be pasted, their number beside the pointer (3, 5 pixels right and
// below it) as long as it is over the window; it takes no input.
UIKit.GhostDragCounter {
    id: root
    objectName: "pasteFeedback"
    // The pointer's position in the window, and whether it is over it.
    property point pointer: Qt.point(0, 0)
    property bool pointerInside: false
    x: pointer.x + 3
    y: pointer.y + 5
    enabled: false
    visible: pointerInside && SystemViewManager.canPasteInstances
    counter: SystemViewManager.numberOfInstancesToPaste
}
