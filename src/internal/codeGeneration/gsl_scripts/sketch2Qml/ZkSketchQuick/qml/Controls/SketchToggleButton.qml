// A checkable button publishing its interaction state, checked or not.
import QtQuick 2.15

BaseSketchAbstractButton {
    checkable: true
    readonly property bool defaultState: !checked && enabled && !down && !hovered
    readonly property bool hoveredState: !checked && enabled && !down && hovered
    readonly property bool pressedState: !checked && enabled && down
    readonly property bool disabledState: !checked && !enabled
    readonly property bool checkedDefaultState: checked && enabled && !down && !hovered
    readonly property bool checkedHoveredState: checked && enabled && !down && hovered
    readonly property bool checkedPressedState: checked && enabled && down
    readonly property bool checkedDisabledState: checked && !enabled
}
