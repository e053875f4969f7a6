// The background of a menu item: a nine-patch image per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlImagePart {
    id: part

    property SketchMenuItem control: null
    property ImageData defaultBackground: null
    property ImageData pressedBackground: defaultBackground
    property ImageData disabledBackground: defaultBackground
    property ImageData activeBackground: defaultBackground
    partData: !control ? defaultBackground
        : control.pressedState && pressedBackground ? pressedBackground
        : control.activeState && activeBackground ? activeBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
}
