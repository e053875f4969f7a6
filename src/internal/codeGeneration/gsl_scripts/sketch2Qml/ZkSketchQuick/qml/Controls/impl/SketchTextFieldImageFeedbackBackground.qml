// The feedback background of a text field: a nine-patch image per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BorderImage {
    id: part

    property BaseSketchTextField control: null
    property ImageData defaultBackground: null
    property ImageData disabledBackground: null
    property ImageData focusedBackground: null
    readonly property ImageData partData: !control ? defaultBackground
        : control.disabledState && disabledBackground ? disabledBackground
        : control.focusedState && focusedBackground ? focusedBackground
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
    visible: control !== null
}
