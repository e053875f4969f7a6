// Popup background of older generated combo boxes: a material rectangle.
import QtQuick 2.15
import ZkSketchQuick.Controls.impl 1.0

SketchControlMaterialPart {
    id: part

    property alias popupBackground: part.partData
}
