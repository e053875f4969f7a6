// Base of the legacy material toggle buttons: a rectangle per state whose paddings are the
// button's insets, checked states falling back to the unchecked look of the same state, then to
// the checked default look; shown while not flat, or while hovered or pressed.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchToggleButton {
    id: control

    property RectangleData defaultBackground: null
    property RectangleData hoveredBackground: null
    property RectangleData pressedBackground: null
    property RectangleData disabledBackground: null
    property RectangleData checkedDefaultBackground: null
    property RectangleData checkedHoveredBackground: null
    property RectangleData checkedPressedBackground: null
    property RectangleData checkedDisabledBackground: null
    readonly property RectangleData _background: checkedPressedState ? (checkedPressedBackground || pressedBackground || checkedDefaultBackground || defaultBackground)
        : checkedHoveredState ? (checkedHoveredBackground || hoveredBackground || checkedDefaultBackground || defaultBackground)
        : checkedDisabledState ? (checkedDisabledBackground || disabledBackground || checkedDefaultBackground || defaultBackground)
        : checkedDefaultState ? (checkedDefaultBackground || defaultBackground)
        : pressedState && pressedBackground ? pressedBackground
        : hoveredState && hoveredBackground ? hoveredBackground
        : disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    readonly property real backgroundRadius: _background ? _background.radius : 0
    readonly property real backgroundTopLeftRadius: _background ? _background.topLeftRadius : 0
    readonly property real backgroundTopRightRadius: _background ? _background.topRightRadius : 0
    readonly property real backgroundBottomRightRadius: _background ? _background.bottomRightRadius : 0
    readonly property real backgroundBottomLeftRadius: _background ? _background.bottomLeftRadius : 0

    leftInset: _background ? _background.leftPadding : 0
    rightInset: _background ? _background.rightPadding : 0
    topInset: _background ? _background.topPadding : 0
    bottomInset: _background ? _background.bottomPadding : 0
    background: SketchRectangle {
        implicitWidth: 100
        implicitHeight: 40
        layerStyle: control._background
        visible: layerStyle !== null && (!control.flat || control.down || control.hovered)
        topLeftRadius: control.backgroundTopLeftRadius
        topRightRadius: control.backgroundTopRightRadius
        bottomLeftRadius: control.backgroundBottomLeftRadius
        bottomRightRadius: control.backgroundBottomRightRadius
    }
}
