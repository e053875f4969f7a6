import QtQuick
import RuvideviArbelo.UI 1.0

// An orange badge with the number of items being dragged; it lies far outside the view until it
// is grabbed as a drag image.
Rectangle {
    id: root
    antialiasing: UISettings.antialiasing

    property int counter: 0

    x: -10000
    y: -10000
    height: 28
    width: Math.max(height, label.implicitWidth + 16)
    radius: 6
    color: ArbeloTheme.orange2

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        text: root.counter
        font.family: "Asap"
        font.pixelSize: 16
        font.weight: Font.Bold
        color: ArbeloTheme.white
    }
}
