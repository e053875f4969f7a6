import QtQuick
import QtQuick.Controls
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo.UI 1.0

// One small button of an actions overlay: its text, or an icon of the icon font with the text as
// its tool tip.
Rectangle {
    id: root

    property string text
    property string icon: ""
    signal clicked()

    implicitWidth: icon.length > 0 ? 24 : label.implicitWidth + 12
    implicitHeight: 22
    radius: 4
    color: tap.pressed ? ArbeloUISketchTheme.grey7 : hover.hovered ? ArbeloUISketchTheme.grey4 : ArbeloUISketchTheme.grey1
    border.color: ArbeloUISketchTheme.grey4

    Text {
        id: label
        anchors.centerIn: parent
        text: root.icon.length > 0 ? root.icon : root.text
        font.family: root.icon.length > 0 ? OmbarbeloFont.family : ""
        font.pixelSize: root.icon.length > 0 ? 14 : 12
        color: ArbeloUISketchTheme.missingSwatch2A2A2A
    }
    HoverHandler { id: hover }
    ToolTip.visible: icon.length > 0 && hover.hovered
    ToolTip.delay: 400
    ToolTip.text: text
    TapHandler {
        id: tap
        onTapped: root.clicked()
    }
}
