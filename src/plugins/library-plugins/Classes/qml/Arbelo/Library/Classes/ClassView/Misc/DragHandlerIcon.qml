import QtQuick
import Arbelo.UI.Sketch 1.0

// Dotted drag handle: rows of two dots.
Item {
    id: root

    property bool light: false

    implicitWidth: 6
    implicitHeight: 12

    Column {
        spacing: 1
        Repeater {
            model: Math.floor(root.height / 3)
            Row {
                spacing: 2
                Repeater {
                    model: 2
                    Rectangle {
                        width: 2
                        height: 2
                        radius: 1
                        color: root.light ? ArbeloUISketchTheme.missingSwatch9F9F9F : ArbeloUISketchTheme.missingSwatch4E5156
                    }
                }
            }
        }
    }
}
