import QtQuick
import Arbelo.SystemView

// A horizontal gradient that travels along its width without a seam: one ramp as wide as the item
// followed by a gap as wide, shifted by a looping animation.
HorizontalGradientBar {
    id: root
    // One trip of the ramp, in milliseconds.
    property int duration: 1500
    property bool running: visible

    blank: width
    NumberAnimation on value {
        from: 0
        to: 1
        duration: root.duration
        loops: Animation.Infinite
        running: root.running
    }
}
