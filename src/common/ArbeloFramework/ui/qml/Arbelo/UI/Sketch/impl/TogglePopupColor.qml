import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// A colour choice through a palette popup: the bar under the glyph shows `currentColor`; checking
// the toggle opens the palette (`colorPalette`) `popupYOffset` below it.
S.TogglePopupColor {
    id: root
    antialiasing: UISettings.antialiasing

    property var colorPalette: S.ArbeloUISketchTheme.defaultRichTextAreaForegroundColorPalette
    property color currentColor: colorPalette.length > 0 ? colorPalette[0] : "black"
    property real popupYOffset: 4
    readonly property alias palettePopup: palettePopup

    signal colorSelected(color color)
    signal openingPopup()

    function closePopup() {
        palettePopup.close();
    }

    color.fillColor: currentColor
    onCheckedChanged: {
        if (checked) {
            openingPopup();
            palettePopup.open();
        } else {
            palettePopup.close();
        }
    }

    T.Popup {
        id: palettePopup
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        objectName: "palettePopup"
        y: root.height + root.popupYOffset
        padding: 4
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        onClosed: root.checked = false
        background: ShadowedRectangle {
            radius: 3
            color: S.ArbeloUISketchTheme.grey0
            shadowBlur: 4
        }
        contentItem: Row {
            spacing: 4
            Repeater {
                model: root.colorPalette
                ToggleColorPicker1 {
                    required property var modelData
                    required property int index
                    objectName: "paletteColor" + index
                    color: modelData
                    checked: Qt.colorEqual(root.currentColor, modelData)
                    onClicked: {
                        root.currentColor = modelData;
                        root.colorSelected(modelData);
                        palettePopup.close();
                    }
                }
            }
        }
    }
}
