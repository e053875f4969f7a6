// The background of a radio button: a material rectangle per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlMaterialPart {
    id: part

    property SketchRadioButton control: null
    property RectangleData defaultBackground: null
    property RectangleData hoveredBackground: null
    property RectangleData pressedBackground: null
    property RectangleData disabledBackground: null
    property RectangleData checkedDefaultBackground: null
    property RectangleData checkedHoveredBackground: null
    property RectangleData checkedPressedBackground: null
    property RectangleData checkedDisabledBackground: null
    partData: !control ? defaultBackground
        : control.checkedPressedState ? (checkedPressedBackground || pressedBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedHoveredState ? (checkedHoveredBackground || hoveredBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedDisabledState ? (checkedDisabledBackground || disabledBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedDefaultState && checkedDefaultBackground ? checkedDefaultBackground
        : control.pressedState && pressedBackground ? pressedBackground
        : control.hoveredState && hoveredBackground ? hoveredBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    visible: control !== null
}
