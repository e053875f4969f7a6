import QtQuick
import RuvideviArbelo 1.0
import "DocumentColors.js" as DocumentColors
import RuvideviArbelo.UI 1.0

// A row of swatches of every document colour; a click selects one (colorSelected(value)).
Row {
    id: root
    antialiasing: UISettings.antialiasing

    property int currentColor: SystemDocumentColor.GREY
    property var colors: DocumentColors.allColors

    signal colorSelected(int value)

    spacing: 4

    Repeater {
        model: root.colors
        ToggleColorPicker2 {
            required property int modelData
            objectName: "swatch" + modelData
            colorValue: modelData
            checked: root.currentColor === modelData
            onClicked: {
                root.currentColor = modelData;
                root.colorSelected(modelData);
            }
        }
    }
}
