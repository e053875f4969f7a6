import QtQuick
import Arbelo.UI.Sketch 1.0

// The expand and collapse toggle of a left-panel row: a right-pointing triangle turned down while
// `checked`. A click emits `toggled`; the owner expands or collapses its row, and `checked`
// follows the row's state (the toggle does not write it, so a binding to the row stays).
Item {
    id: root

    property bool checked: false
    property color textColor: ArbeloUISketchTheme.ombColorWhite

    signal toggled()

    implicitWidth: 20
    implicitHeight: 20

    Text {
        anchors.centerIn: parent
        text: "\u25B8"
        rotation: root.checked ? 90 : 0
        color: root.textColor
        font.pixelSize: 16
    }
    TapHandler {
        onTapped: root.toggled()
    }
}
