// The text of a push button: one text look per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlTextPart {
    id: part

    property SketchButton control: null
    property TextData defaultText: TextData {
        color: part.control ? part.control.palette.text : "black"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    property TextData hoveredText: defaultText
    property TextData pressedText: defaultText
    property TextData disabledText: defaultText
    textData: !control ? defaultText
        : control.pressedState && pressedText ? pressedText
        : control.hoveredState && hoveredText ? hoveredText
        : control.disabledState && disabledText ? disabledText
        : defaultText
}
