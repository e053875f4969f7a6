// The indicator of a check box: an unscaled, centred image of the look of its state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Image {
    id: part

    property SketchCheckBox control: null
    property ImageData defaultIndicator: null
    property ImageData hoveredIndicator: defaultIndicator
    property ImageData pressedIndicator: defaultIndicator
    property ImageData disabledIndicator: defaultIndicator
    property ImageData checkedDefaultIndicator: defaultIndicator
    property ImageData checkedHoveredIndicator: checkedDefaultIndicator
    property ImageData checkedPressedIndicator: checkedDefaultIndicator
    property ImageData checkedDisabledIndicator: checkedDefaultIndicator
    property ImageData partiallyCheckedDefaultIndicator: defaultIndicator
    property ImageData partiallyCheckedHoveredIndicator: partiallyCheckedDefaultIndicator
    property ImageData partiallyCheckedPressedIndicator: partiallyCheckedDefaultIndicator
    property ImageData partiallyCheckedDisabledIndicator: partiallyCheckedDefaultIndicator
    readonly property ImageData indicatorData: !control ? defaultIndicator
        : control.checkedPressedState ? (checkedPressedIndicator || checkedDefaultIndicator || defaultIndicator)
        : control.checkedHoveredState ? (checkedHoveredIndicator || checkedDefaultIndicator || defaultIndicator)
        : control.checkedDisabledState ? (checkedDisabledIndicator || checkedDefaultIndicator || defaultIndicator)
        : control.checkedDefaultState && checkedDefaultIndicator ? checkedDefaultIndicator
        : control.partiallyCheckedPressedState ? (partiallyCheckedPressedIndicator || partiallyCheckedDefaultIndicator || defaultIndicator)
        : control.partiallyCheckedHoveredState ? (partiallyCheckedHoveredIndicator || partiallyCheckedDefaultIndicator || defaultIndicator)
        : control.partiallyCheckedDisabledState ? (partiallyCheckedDisabledIndicator || partiallyCheckedDefaultIndicator || defaultIndicator)
        : control.partiallyCheckedDefaultState && partiallyCheckedDefaultIndicator ? partiallyCheckedDefaultIndicator
        : control.pressedState && pressedIndicator ? pressedIndicator
        : control.hoveredState && hoveredIndicator ? hoveredIndicator
        : control.disabledState && disabledIndicator ? disabledIndicator
        : defaultIndicator

    source: indicatorData ? indicatorData.source : ""
    opacity: indicatorData ? indicatorData.opacity : 1.0
    fillMode: Image.Pad
    horizontalAlignment: Image.AlignHCenter
    verticalAlignment: Image.AlignVCenter
}
