import QtQuick
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo.UI 1.0

// Entry shown when no plug-in supplies one.
BaseBlockEntry {
    id: root

    implicitHeight: label.height + 16
    Text {
        id: glyph
        x: -8
        y: 8
        text: OmbarbeloFont.iconWarning
        font.family: OmbarbeloFont.font ? OmbarbeloFont.font.family : ""
        color: ArbeloUISketchTheme.ombColorErrorOmb
    }
    Text {
        id: label
        anchors.left: glyph.right
        anchors.leftMargin: 2
        anchors.right: parent.right
        y: 8
        wrapMode: Text.Wrap
        text: qsTr("No plugin available to render this item (%1)").arg(String(root.block))
        font.family: "Asap"
        font.pixelSize: 10
        font.bold: true
        color: ArbeloUISketchTheme.grey10
    }
}
