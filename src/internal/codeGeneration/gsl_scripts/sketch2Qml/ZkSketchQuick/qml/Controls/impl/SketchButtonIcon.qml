// The icon of a push button: an unscaled, centred image of the look of its state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Image {
    id: part

    property SketchButton control: null
    property ImageData defaultIcon: null
    property ImageData hoveredIcon: defaultIcon
    property ImageData pressedIcon: defaultIcon
    property ImageData disabledIcon: defaultIcon
    readonly property ImageData iconData: !control ? defaultIcon
        : control.pressedState && pressedIcon ? pressedIcon
        : control.hoveredState && hoveredIcon ? hoveredIcon
        : control.disabledState && disabledIcon ? disabledIcon
        : defaultIcon

    source: iconData ? iconData.source : ""
    opacity: iconData ? iconData.opacity : 1.0
    fillMode: Image.Pad
    horizontalAlignment: Image.AlignHCenter
    verticalAlignment: Image.AlignVCenter
}
