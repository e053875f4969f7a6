import QtQuick
import RuvideviArbelo.UI 1.0

// An orange frame shown while a valid drag hovers its parent: the border grows to 5 pixels and
// fades in.
Rectangle {
    id: root

    property bool containsValidDrag: false

    color: "transparent"
    radius: 3
    border.color: ArbeloTheme.ombcolorOrange1
    border.width: containsValidDrag ? 5 : 0
    opacity: containsValidDrag ? 1 : 0
    antialiasing: UISettings.antialiasing

    Behavior on border.width {
        NumberAnimation { duration: ArbeloTheme.motion.duration.fast }
    }
    Behavior on opacity {
        NumberAnimation { duration: ArbeloTheme.motion.duration.fast }
    }
}
