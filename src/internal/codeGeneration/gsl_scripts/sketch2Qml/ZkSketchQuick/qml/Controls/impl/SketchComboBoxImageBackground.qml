// The background of a combo box: a nine-patch image per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlImagePart {
    id: part

    property SketchComboBox control: null
    property ImageData defaultBackground: null
    property ImageData hoveredBackground: defaultBackground
    property ImageData pressedBackground: defaultBackground
    property ImageData disabledBackground: defaultBackground
    property ImageData openedBackground: defaultBackground
    partData: !control ? defaultBackground
        : control.openedState && openedBackground ? openedBackground
        : control.pressedState && pressedBackground ? pressedBackground
        : control.hoveredState && hoveredBackground ? hoveredBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
}
