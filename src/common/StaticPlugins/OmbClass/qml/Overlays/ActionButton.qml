import QtQuick
import Arbelo.UI.Sketch 1.0

// One small text button of an actions overlay.
Rectangle {
    id: root

    property alias text: label.text
    signal clicked()

    implicitWidth: label.implicitWidth + 12
    implicitHeight: 22
    radius: 4
    color: tap.pressed ? ArbeloUISketchTheme.grey7 : hover.hovered ? ArbeloUISketchTheme.grey4 : ArbeloUISketchTheme.grey1
    border.color: ArbeloUISketchTheme.grey4

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 12
        color: ArbeloUISketchTheme.missingSwatch2A2A2A
    }
    HoverHandler { id: hover }
    TapHandler {
        id: tap
        onTapped: root.clicked()
    }
}
