// A radio button publishing its interaction state, checked or not.
import QtQuick 2.15
import ZkSketchQuick 1.0

SketchQuickRadioButton {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    readonly property bool defaultState: !checked && enabled && !down && !hovered
    readonly property bool hoveredState: !checked && enabled && !down && hovered
    readonly property bool pressedState: !checked && enabled && down
    readonly property bool disabledState: !checked && !enabled
    readonly property bool checkedDefaultState: checked && enabled && !down && !hovered
    readonly property bool checkedHoveredState: checked && enabled && !down && hovered
    readonly property bool checkedPressedState: checked && enabled && down
    readonly property bool checkedDisabledState: checked && !enabled
    background: null
    indicator: null
    contentItem: null
}
