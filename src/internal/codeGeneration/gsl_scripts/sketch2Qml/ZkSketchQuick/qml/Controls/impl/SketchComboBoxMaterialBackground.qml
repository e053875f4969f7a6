// The background of a combo box: a material rectangle per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlMaterialPart {
    id: part

    property SketchComboBox control: null
    property RectangleData defaultBackground: null
    property RectangleData hoveredBackground: defaultBackground
    property RectangleData pressedBackground: defaultBackground
    property RectangleData disabledBackground: defaultBackground
    property RectangleData openedBackground: defaultBackground
    partData: !control ? defaultBackground
        : control.openedState && openedBackground ? openedBackground
        : control.pressedState && pressedBackground ? pressedBackground
        : control.hoveredState && hoveredBackground ? hoveredBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : defaultBackground
}
