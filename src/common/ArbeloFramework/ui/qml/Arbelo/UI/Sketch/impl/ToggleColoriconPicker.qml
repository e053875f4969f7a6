import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import "DocumentColors.js" as DocumentColors

// One instance icon (`iconValue`, a SystemDocumentIcon value) in one document colour (`colorValue`).
S.ToggleColoriconPicker {
    id: root
    antialiasing: UISettings.antialiasing

    property int iconValue: SystemDocumentIcon.ICON_CLASS
    property int colorValue: SystemDocumentColor.GREY

    text: OmbsystemFont.iconEnumValueToText(iconValue)
    readonly property color glyphColor: DocumentColors.colorOf(colorValue)

    // The design leaves some states without text data of their own.
    function _applyGlyphColor() {
        for (const data of [defaultText, hoveredText, pressedText, disabledText, checkedDefaultText, checkedHoveredText,
                            checkedPressedText, checkedDisabledText])
            if (data)
                data.color = glyphColor;
    }

    onGlyphColorChanged: _applyGlyphColor()
    Component.onCompleted: _applyGlyphColor()
}
