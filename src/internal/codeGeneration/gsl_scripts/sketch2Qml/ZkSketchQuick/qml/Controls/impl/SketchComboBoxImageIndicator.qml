// The indicator of a combo box: a nine-patch image, enabled or disabled.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchControlImagePart {
    id: part

    property SketchComboBox control: null
    property ImageData defaultIndicator: null
    property ImageData disabledIndicator: defaultIndicator
    partData: !control ? defaultIndicator
        : control.disabledState && disabledIndicator ? disabledIndicator
        : defaultIndicator
}
