// The feedback background of a push button: a nine-patch image per state; hover, press and focus are drawn
// over it by the generated component.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlImagePart {
    id: part

    property SketchButton control: null
    property ImageData defaultBackground: null
    property ImageData disabledBackground: defaultBackground
    partData: !control ? defaultBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    visible: control !== null && (!control.flat || control.down || control.hovered || !control.enabled) && partData !== null
}
