import QtQuick 2.15
import ZkSketchQuick 1.0

// A text area drawn as a material rectangle per state; the look's paddings are its insets.
BaseSketchTextArea {
    id: control

    property RectangleData defaultBackground: null
    property RectangleData hoveredBackground: defaultBackground
    property RectangleData focusedBackground: defaultBackground
    property RectangleData disabledBackground: defaultBackground
    readonly property var _background: focusedState && focusedBackground ? focusedBackground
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
        visible: layerStyle !== null
        topLeftRadius: control.backgroundTopLeftRadius
        topRightRadius: control.backgroundTopRightRadius
        bottomLeftRadius: control.backgroundBottomLeftRadius
        bottomRightRadius: control.backgroundBottomRightRadius
    }
}
