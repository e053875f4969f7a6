// The feedback background of a menu item: a material rectangle per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlMaterialPart {
    id: part

    property SketchMenuItem control: null
    property RectangleData defaultBackground: null
    property RectangleData disabledBackground: defaultBackground
    partData: !control ? defaultBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
}
