// The feedback background of a combo box row: a material rectangle, selected or not.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlMaterialPart {
    id: part

    property BaseSketchComboBoxItem control: null
    property RectangleData defaultBackground: null
    property RectangleData selectedDefaultBackground: defaultBackground
    partData: !control ? defaultBackground
        : control.selected && selectedDefaultBackground ? selectedDefaultBackground
        : defaultBackground
    property alias backgroundRadius: part.radius
    property alias backgroundTopLeftRadius: part.topLeftRadius
    property alias backgroundTopRightRadius: part.topRightRadius
    property alias backgroundBottomRightRadius: part.bottomRightRadius
    property alias backgroundBottomLeftRadius: part.bottomLeftRadius
}
