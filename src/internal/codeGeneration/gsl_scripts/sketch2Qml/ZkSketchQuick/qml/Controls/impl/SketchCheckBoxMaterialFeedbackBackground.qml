// The feedback background of a check box: a material rectangle per state; hover, press and focus are drawn
// over it by the generated component.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlMaterialPart {
    id: part

    property SketchCheckBox control: null
    property RectangleData defaultBackground: null
    property RectangleData disabledBackground: null
    property RectangleData checkedDefaultBackground: null
    property RectangleData checkedDisabledBackground: null
    property RectangleData partiallyCheckedDefaultBackground: null
    property RectangleData partiallyCheckedDisabledBackground: null
    partData: !control ? defaultBackground
        : control.checkedDisabledState ? (checkedDisabledBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedPressedState && checkedDefaultBackground ? checkedDefaultBackground
        : control.checkedHoveredState && checkedDefaultBackground ? checkedDefaultBackground
        : control.checkedDefaultState && checkedDefaultBackground ? checkedDefaultBackground
        : control.partiallyCheckedDisabledState ? (partiallyCheckedDisabledBackground || partiallyCheckedDefaultBackground || defaultBackground)
        : control.partiallyCheckedPressedState && partiallyCheckedDefaultBackground ? partiallyCheckedDefaultBackground
        : control.partiallyCheckedHoveredState && partiallyCheckedDefaultBackground ? partiallyCheckedDefaultBackground
        : control.partiallyCheckedDefaultState && partiallyCheckedDefaultBackground ? partiallyCheckedDefaultBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    visible: control !== null
}
