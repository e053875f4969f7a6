// The handle of a slider: a material rectangle per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlMaterialPart {
    id: part

    property SketchSlider control: null
    property RectangleData defaultHandle: null
    property RectangleData hoveredHandle: defaultHandle
    property RectangleData pressedHandle: defaultHandle
    property RectangleData disabledHandle: defaultHandle
    property RectangleData focusedHandle: defaultHandle
    partData: !control ? defaultHandle
        : control.pressedState && pressedHandle ? pressedHandle
        : control.focusedState && focusedHandle ? focusedHandle
        : control.hoveredState && hoveredHandle ? hoveredHandle
        : control.disabledState && disabledHandle ? disabledHandle
        : defaultHandle
    visible: control !== null && partData !== null
}
