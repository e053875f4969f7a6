// The background of a tab button: a nine-patch image per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlImagePart {
    id: part

    property SketchTabButton control: null
    property ImageData defaultBackground: null
    property ImageData hoveredBackground: null
    property ImageData pressedBackground: null
    property ImageData disabledBackground: null
    property ImageData checkedDefaultBackground: null
    property ImageData checkedHoveredBackground: null
    property ImageData checkedPressedBackground: null
    property ImageData checkedDisabledBackground: null
    partData: !control ? defaultBackground
        : control.checkedPressedState ? (checkedPressedBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedHoveredState ? (checkedHoveredBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedDisabledState ? (checkedDisabledBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedDefaultState && checkedDefaultBackground ? checkedDefaultBackground
        : control.pressedState && pressedBackground ? pressedBackground
        : control.hoveredState && hoveredBackground ? hoveredBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    visible: control !== null
}
