import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import "DocumentColors.js" as DocumentColors

// Shows the current colour and icon and opens a ColorsIconsPopup to change them.
S.ButtonColoriconPicker {
    id: root
    antialiasing: UISettings.antialiasing

    property int initialColor: SystemDocumentColor.GREY
    property int initialIcon: SystemDocumentIcon.ICON_CLASS
    property int currentColor: initialColor
    property int currentIcon: initialIcon
    readonly property alias popup: popup

    signal colorSelected(int value)
    signal iconSelected(int value)

    // Back to following the initial colour and icon (a popup whose initial icon changes with a
    // choice made after a reset shows the new one).
    function reset() {
        currentColor = Qt.binding(function () { return root.initialColor; });
        currentIcon = Qt.binding(function () { return root.initialIcon; });
        popup.close();
    }

    text: OmbsystemFont.iconEnumValueToText(currentIcon)
    readonly property color glyphColor: DocumentColors.colorOf(currentColor)

    // The design leaves some states without text data of their own.
    function _applyGlyphColor() {
        for (const data of [defaultText, hoveredText, pressedText, disabledText])
            if (data)
                data.color = glyphColor;
    }

    onGlyphColorChanged: _applyGlyphColor()
    Component.onCompleted: _applyGlyphColor()
    onClicked: popup.opened ? popup.close() : popup.open()

    ColorsIconsPopup {
        id: popup
        objectName: "colorsIconsPopup"
        y: root.height + 4
        currentColor: root.currentColor
        currentIcon: root.currentIcon
        onColorSelected: (value) => {
            root.currentColor = value;
            root.colorSelected(value);
        }
        onIconSelected: (value) => {
            root.currentIcon = value;
            root.iconSelected(value);
        }
    }
}
