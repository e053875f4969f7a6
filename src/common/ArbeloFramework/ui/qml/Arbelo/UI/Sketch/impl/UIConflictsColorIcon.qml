import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import "DocumentColors.js" as DocumentColors

// The coloured instance icon of the conflicts view: the design's disc in `currentColor` with the
// glyph of `currentIcon`.
S.UIConflictsColorIcon {
    id: root
    antialiasing: UISettings.antialiasing

    property int currentColor: SystemDocumentColor.GREY
    property int currentIcon: SystemDocumentIcon.ICON_CLASS

    colorOval.fillColor: DocumentColors.colorOf(currentColor)

    Text {
        objectName: "icon"
        anchors.centerIn: parent
        font.family: OmbsystemFont.family
        font.pixelSize: Math.max(8, Math.min(root.width, root.height) - 6)
        text: OmbsystemFont.iconEnumValueToText(root.currentIcon)
        color: ArbeloTheme.white
    }
}
