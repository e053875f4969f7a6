// The background of a check box: a nine-patch image per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlImagePart {
    id: part

    property SketchCheckBox control: null
    property ImageData defaultBackground: null
    property ImageData hoveredBackground: null
    property ImageData pressedBackground: null
    property ImageData disabledBackground: null
    property ImageData checkedDefaultBackground: null
    property ImageData checkedHoveredBackground: null
    property ImageData checkedPressedBackground: null
    property ImageData checkedDisabledBackground: null
    property ImageData partiallyCheckedDefaultBackground: null
    property ImageData partiallyCheckedHoveredBackground: null
    property ImageData partiallyCheckedPressedBackground: null
    property ImageData partiallyCheckedDisabledBackground: null
    partData: !control ? defaultBackground
        : control.checkedPressedState ? (checkedPressedBackground || pressedBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedHoveredState ? (checkedHoveredBackground || hoveredBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedDisabledState ? (checkedDisabledBackground || disabledBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedDefaultState && checkedDefaultBackground ? checkedDefaultBackground
        : control.partiallyCheckedPressedState ? (partiallyCheckedPressedBackground || pressedBackground || partiallyCheckedDefaultBackground || defaultBackground)
        : control.partiallyCheckedHoveredState ? (partiallyCheckedHoveredBackground || hoveredBackground || partiallyCheckedDefaultBackground || defaultBackground)
        : control.partiallyCheckedDisabledState ? (partiallyCheckedDisabledBackground || disabledBackground || partiallyCheckedDefaultBackground || defaultBackground)
        : control.partiallyCheckedDefaultState && partiallyCheckedDefaultBackground ? partiallyCheckedDefaultBackground
        : control.pressedState && pressedBackground ? pressedBackground
        : control.hoveredState && hoveredBackground ? hoveredBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    visible: control !== null
}
