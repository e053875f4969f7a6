// Popup background of older generated combo boxes: a nine-patch image.
import QtQuick 2.15
import ZkSketchQuick.Controls.impl 1.0

SketchControlImagePart {
    id: part

    property alias popupBackground: part.partData
}
