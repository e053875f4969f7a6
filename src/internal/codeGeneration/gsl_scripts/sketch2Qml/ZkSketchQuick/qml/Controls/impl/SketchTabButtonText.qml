// The text of a tab button: one text look per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlTextPart {
    id: part

    property SketchTabButton control: null
    property TextData defaultText: TextData {
        color: part.control ? part.control.palette.text : "black"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    property TextData hoveredText: defaultText
    property TextData pressedText: defaultText
    property TextData disabledText: defaultText
    property TextData checkedDefaultText: defaultText
    property TextData checkedHoveredText: checkedDefaultText
    property TextData checkedPressedText: checkedDefaultText
    property TextData checkedDisabledText: disabledText
    textData: !control ? defaultText
        : control.checkedPressedState ? (checkedPressedText || checkedDefaultText || defaultText)
        : control.checkedHoveredState ? (checkedHoveredText || checkedDefaultText || defaultText)
        : control.checkedDisabledState ? (checkedDisabledText || checkedDefaultText || defaultText)
        : control.checkedDefaultState && checkedDefaultText ? checkedDefaultText
        : control.pressedState && pressedText ? pressedText
        : control.hoveredState && hoveredText ? hoveredText
        : control.disabledState && disabledText ? disabledText
        : defaultText
}
