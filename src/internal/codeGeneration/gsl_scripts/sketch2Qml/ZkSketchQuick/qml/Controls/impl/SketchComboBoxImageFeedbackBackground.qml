// The feedback background of a combo box: a nine-patch image per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlImagePart {
    id: part

    property SketchComboBox control: null
    property ImageData defaultBackground: null
    property ImageData disabledBackground: defaultBackground
    property ImageData openedBackground: defaultBackground
    partData: !control ? defaultBackground
        : control.openedState && openedBackground ? openedBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    visible: control !== null && (!control.flat || control.down || control.hovered || !control.enabled) && partData !== null
}
