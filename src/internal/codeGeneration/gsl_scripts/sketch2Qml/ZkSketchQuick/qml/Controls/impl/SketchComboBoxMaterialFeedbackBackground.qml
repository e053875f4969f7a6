// The feedback background of a combo box: a material rectangle per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlMaterialPart {
    id: part

    property SketchComboBox control: null
    property RectangleData defaultBackground: null
    property RectangleData disabledBackground: defaultBackground
    property RectangleData openedBackground: defaultBackground
    partData: !control ? defaultBackground
        : control.openedState && openedBackground ? openedBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
}
