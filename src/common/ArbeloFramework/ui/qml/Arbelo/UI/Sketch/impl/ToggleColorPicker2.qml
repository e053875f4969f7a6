import QtQuick
import RuvideviArbelo 1.0
import ZkSketchQuick.Controls 1.0
import Arbelo.UI.Sketch 1.0 as S
import "DocumentColors.js" as DocumentColors
import RuvideviArbelo.UI 1.0

// A swatch of a document colour (`colorValue`, a SystemDocumentColor value).
S.ToggleColorPicker2 {
    id: root
    antialiasing: UISettings.antialiasing

    property int colorValue: SystemDocumentColor.GREY
    readonly property color color: DocumentColors.colorOf(colorValue)

    defaultBackground: RectangleData { fillColor: root.color; borderWidth: 0; radius: 3 }
    checkedDefaultBackground: RectangleData { fillColor: root.color; borderColor: S.ArbeloUISketchTheme.white; borderWidth: 2; radius: 3 }
}
