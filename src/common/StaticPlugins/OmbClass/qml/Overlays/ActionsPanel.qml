import QtQuick
import Arbelo.UI.Sketch 1.0

// The panel of an actions overlay: its buttons in a row, on a background that hides what lies under
// the overlay.
Rectangle {
    default property alias buttons: row.data

    implicitWidth: row.width + 8
    implicitHeight: row.height + 6
    radius: 5
    color: ArbeloUISketchTheme.ombColorWhite
    border.color: ArbeloUISketchTheme.grey2

    Row {
        id: row
        x: 4
        y: 3
        spacing: 4
    }
}
