// The background of a check box: a material rectangle per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlMaterialPart {
    id: part

    property SketchCheckBox control: null
    property RectangleData defaultBackground: null
    property RectangleData hoveredBackground: null
    property RectangleData pressedBackground: null
    property RectangleData disabledBackground: null
    property RectangleData checkedDefaultBackground: null
    property RectangleData checkedHoveredBackground: null
    property RectangleData checkedPressedBackground: null
    property RectangleData checkedDisabledBackground: null
    property RectangleData partiallyCheckedDefaultBackground: null
    property RectangleData partiallyCheckedHoveredBackground: null
    property RectangleData partiallyCheckedPressedBackground: null
    property RectangleData partiallyCheckedDisabledBackground: null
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
