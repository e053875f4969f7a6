import QtQuick
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo.UI 1.0

// Block shown when no plug-in supplies an item for it.
BaseBlock {
    id: root

    noHeader: true
    emptyBlock: true
    bodyComponent: Component {
        Item {
            height: label.height + 16
            Text {
                id: glyph
                x: 8
                y: 8
                text: OmbarbeloFont.iconWarning
                font.family: OmbarbeloFont.font ? OmbarbeloFont.font.family : ""
                color: ArbeloUISketchTheme.ombColorErrorOmb
            }
            Text {
                id: label
                objectName: "fallbackText"
                anchors.left: glyph.right
                anchors.leftMargin: 8
                y: 8
                text: qsTr("No plugin available to render this item (%1)").arg(String(root.block))
                font.family: "Asap"
                font.pixelSize: 16
                font.bold: true
                color: ArbeloUISketchTheme.grey10
            }
        }
    }
}
