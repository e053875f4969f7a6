// Base of the legacy material buttons: a rectangle per state whose paddings are the button's insets,
// flat while there is no default look, and then shown only while hovered or pressed.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchButton {
    id: control

    property RectangleData defaultBackground: null
    property RectangleData hoveredBackground: defaultBackground
    property RectangleData pressedBackground: defaultBackground
    property RectangleData disabledBackground: defaultBackground
    readonly property RectangleData _background: pressedState && pressedBackground ? pressedBackground
        : hoveredState && hoveredBackground ? hoveredBackground
        : disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    readonly property real backgroundRadius: _background ? _background.radius : 0
    readonly property real backgroundTopLeftRadius: _background ? _background.topLeftRadius : 0
    readonly property real backgroundTopRightRadius: _background ? _background.topRightRadius : 0
    readonly property real backgroundBottomRightRadius: _background ? _background.bottomRightRadius : 0
    readonly property real backgroundBottomLeftRadius: _background ? _background.bottomLeftRadius : 0

    flat: defaultBackground === null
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
