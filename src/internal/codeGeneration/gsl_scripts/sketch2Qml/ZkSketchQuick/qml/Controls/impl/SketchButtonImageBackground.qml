// The background of a push button: a nine-patch image per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlImagePart {
    id: part

    property SketchButton control: null
    property ImageData defaultBackground: null
    property ImageData hoveredBackground: defaultBackground
    property ImageData pressedBackground: defaultBackground
    property ImageData disabledBackground: defaultBackground
    partData: !control ? defaultBackground
        : control.pressedState && pressedBackground ? pressedBackground
        : control.hoveredState && hoveredBackground ? hoveredBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    visible: control !== null && (!control.flat || control.down || control.hovered || !control.enabled) && partData !== null
}
