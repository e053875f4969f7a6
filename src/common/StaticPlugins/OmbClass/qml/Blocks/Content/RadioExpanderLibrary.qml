import QtQuick
import Arbelo.UI.Sketch 1.0

// An expander: a triangle and a label; a click opens or closes what it governs.
Item {
    id: root

    property bool expanded: true
    property alias text: label.text

    implicitWidth: arrow.width + 6 + label.implicitWidth
    implicitHeight: 22

    Text {
        id: arrow
        anchors.verticalCenter: parent.verticalCenter
        text: root.expanded ? "\u25BE" : "\u25B8"
        font.pixelSize: 14
        color: ArbeloUISketchTheme.grey10
    }
    Text {
        id: label
        x: arrow.width + 6
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 13
        font.bold: true
        color: ArbeloUISketchTheme.grey10
    }
    TapHandler { onTapped: root.expanded = !root.expanded }
}
