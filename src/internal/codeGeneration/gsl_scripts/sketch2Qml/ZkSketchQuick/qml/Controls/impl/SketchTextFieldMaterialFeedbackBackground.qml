// The feedback background of a text field: a material rectangle per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlMaterialPart {
    id: part

    property BaseSketchTextField control: null
    property RectangleData defaultBackground: null
    property RectangleData disabledBackground: null
    property RectangleData focusedBackground: null
    partData: !control ? defaultBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : control.focusedState && focusedBackground ? focusedBackground
        : defaultBackground
    property alias backgroundRadius: part.radius
    property alias backgroundTopLeftRadius: part.topLeftRadius
    property alias backgroundTopRightRadius: part.topRightRadius
    property alias backgroundBottomRightRadius: part.bottomRightRadius
    property alias backgroundBottomLeftRadius: part.bottomLeftRadius
}
