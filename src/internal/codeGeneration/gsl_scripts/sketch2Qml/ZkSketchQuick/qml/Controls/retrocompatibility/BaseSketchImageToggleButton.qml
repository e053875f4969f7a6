// Base of the legacy image toggle buttons: a nine-patch image per state (without the look's
// opacity), checked states falling back to the unchecked look of the same state, then to the
// checked default look; shown while not flat, or while hovered or pressed.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchToggleButton {
    id: control

    property ImageData defaultBackground: null
    property ImageData hoveredBackground: null
    property ImageData pressedBackground: null
    property ImageData disabledBackground: null
    property ImageData checkedDefaultBackground: null
    property ImageData checkedHoveredBackground: null
    property ImageData checkedPressedBackground: null
    property ImageData checkedDisabledBackground: null
    readonly property ImageData _background: checkedPressedState ? (checkedPressedBackground || pressedBackground || checkedDefaultBackground || defaultBackground)
        : checkedHoveredState ? (checkedHoveredBackground || hoveredBackground || checkedDefaultBackground || defaultBackground)
        : checkedDisabledState ? (checkedDisabledBackground || disabledBackground || checkedDefaultBackground || defaultBackground)
        : checkedDefaultState ? (checkedDefaultBackground || defaultBackground)
        : pressedState && pressedBackground ? pressedBackground
        : hoveredState && hoveredBackground ? hoveredBackground
        : disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    property int backgroundBorderTop: Math.max(0, Math.round(backgroundImage.implicitHeight / 3))
    property int backgroundBorderBottom: backgroundBorderTop
    property int backgroundBorderLeft: Math.max(0, Math.round(backgroundImage.implicitWidth / 3))
    property int backgroundBorderRight: backgroundBorderLeft
    property int backgroundHorizontalTileMode: BorderImage.Stretch
    property int backgroundVerticalTileMode: BorderImage.Stretch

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
