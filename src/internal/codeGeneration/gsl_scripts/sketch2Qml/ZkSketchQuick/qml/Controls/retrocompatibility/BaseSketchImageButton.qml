// Base of the legacy image buttons: a nine-patch image per state (without the look's opacity),
// flat while there is no default image, and then shown only while hovered or pressed.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchButton {
    id: control

    property ImageData defaultBackground: null
    property ImageData hoveredBackground: defaultBackground
    property ImageData pressedBackground: defaultBackground
    property ImageData disabledBackground: defaultBackground
    readonly property ImageData _background: pressedState && pressedBackground ? pressedBackground
        : hoveredState && hoveredBackground ? hoveredBackground
        : disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    property int backgroundBorderTop: Math.max(0, Math.round(backgroundImage.implicitHeight / 3))
    property int backgroundBorderBottom: backgroundBorderTop
    property int backgroundBorderLeft: Math.max(0, Math.round(backgroundImage.implicitWidth / 3))
    property int backgroundBorderRight: backgroundBorderLeft
    property int backgroundHorizontalTileMode: BorderImage.Stretch
    property int backgroundVerticalTileMode: BorderImage.Stretch

    flat: defaultBackground === null || defaultBackground.source == ""
    background: BorderImage {
        id: backgroundImage
        visible: !control.flat || control.down || control.hovered
        source: control._background ? control._background.source : ""
        border.top: control.backgroundBorderTop
        border.bottom: control.backgroundBorderBottom
        border.left: control.backgroundBorderLeft
        border.right: control.backgroundBorderRight
        horizontalTileMode: control.backgroundHorizontalTileMode
        verticalTileMode: control.backgroundVerticalTileMode
    }
}
