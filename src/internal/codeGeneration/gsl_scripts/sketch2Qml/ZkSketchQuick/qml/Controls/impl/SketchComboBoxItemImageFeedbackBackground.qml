// The feedback background of a combo box row: a nine-patch image, selected or not.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BorderImage {
    id: part

    property BaseSketchComboBoxItem control: null
    property ImageData defaultBackground: null
    property ImageData selectedDefaultBackground: defaultBackground
    readonly property ImageData partData: !control ? defaultBackground
        : control.selected && selectedDefaultBackground ? selectedDefaultBackground
        : defaultBackground
    property int backgroundBorderTop: Math.max(0, Math.round(implicitHeight / 3))
    property int backgroundBorderBottom: backgroundBorderTop
    property int backgroundBorderLeft: Math.max(0, Math.round(implicitWidth / 3))
    property int backgroundBorderRight: backgroundBorderLeft
    property int backgroundHorizontalTileMode: BorderImage.Stretch
    property int backgroundVerticalTileMode: BorderImage.Stretch

    source: partData ? partData.source : ""
    opacity: partData ? partData.opacity : 1.0
    border.top: backgroundBorderTop
    border.bottom: backgroundBorderBottom
    border.left: backgroundBorderLeft
    border.right: backgroundBorderRight
    horizontalTileMode: backgroundHorizontalTileMode
    verticalTileMode: backgroundVerticalTileMode
}
