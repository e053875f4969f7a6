import QtQuick 2.15
import ZkSketchQuick 1.0

// A text area drawn on a nine-patch image per state.
BaseSketchTextArea {
    id: control

    property ImageData defaultBackground: null
    property ImageData hoveredBackground: defaultBackground
    property ImageData focusedBackground: defaultBackground
    property ImageData disabledBackground: defaultBackground
    readonly property var _background: focusedState && focusedBackground ? focusedBackground
        : hoveredState && hoveredBackground ? hoveredBackground
        : disabledState && disabledBackground ? disabledBackground
        : defaultBackground
    property int backgroundBorderTop: Math.round(backgroundImage.implicitHeight / 3)
    property int backgroundBorderBottom: backgroundBorderTop
    property int backgroundBorderLeft: Math.round(backgroundImage.implicitWidth / 3)
    property int backgroundBorderRight: backgroundBorderLeft
    property int backgroundHorizontalTileMode: BorderImage.Stretch
    property int backgroundVerticalTileMode: BorderImage.Stretch

    background: BorderImage {
        id: backgroundImage
        source: control._background ? control._background.source : ""
        opacity: control._background ? control._background.opacity : 1.0
        border.top: control.backgroundBorderTop
        border.bottom: control.backgroundBorderBottom
        border.left: control.backgroundBorderLeft
        border.right: control.backgroundBorderRight
        horizontalTileMode: control.backgroundHorizontalTileMode
        verticalTileMode: control.backgroundVerticalTileMode
    }
}
