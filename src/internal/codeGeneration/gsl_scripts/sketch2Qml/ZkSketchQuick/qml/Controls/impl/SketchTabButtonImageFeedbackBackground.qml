// The feedback background of a tab button: a nine-patch image per state; hover, press and focus are drawn
// over it by the generated component.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlImagePart {
    id: part

    property SketchTabButton control: null
    property ImageData defaultBackground: null
    property ImageData disabledBackground: null
    property ImageData checkedDefaultBackground: null
    property ImageData checkedDisabledBackground: null
    partData: !control ? defaultBackground
        : control.checkedDisabledState ? (checkedDisabledBackground || checkedDefaultBackground || defaultBackground)
        : control.checkedPressedState && checkedDefaultBackground ? checkedDefaultBackground
        : control.checkedHoveredState && checkedDefaultBackground ? checkedDefaultBackground
        : control.checkedDefaultState && checkedDefaultBackground ? checkedDefaultBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    visible: control !== null
}
