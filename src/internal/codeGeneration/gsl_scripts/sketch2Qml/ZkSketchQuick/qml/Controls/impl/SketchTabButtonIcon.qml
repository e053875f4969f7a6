// The icon of a tab button: an unscaled, centred image of the look of its state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Image {
    id: part

    property SketchTabButton control: null
    property ImageData defaultIcon: null
    property ImageData hoveredIcon: defaultIcon
    property ImageData pressedIcon: defaultIcon
    property ImageData disabledIcon: defaultIcon
    property ImageData checkedDefaultIcon: defaultIcon
    property ImageData checkedHoveredIcon: checkedDefaultIcon
    property ImageData checkedPressedIcon: checkedDefaultIcon
    property ImageData checkedDisabledIcon: checkedDefaultIcon
    readonly property ImageData iconData: !control ? defaultIcon
        : control.checkedPressedState ? (checkedPressedIcon || checkedDefaultIcon || defaultIcon)
        : control.checkedHoveredState ? (checkedHoveredIcon || checkedDefaultIcon || defaultIcon)
        : control.checkedDisabledState ? (checkedDisabledIcon || checkedDefaultIcon || defaultIcon)
        : control.checkedDefaultState && checkedDefaultIcon ? checkedDefaultIcon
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
