// A check box publishing its interaction state for each check state (twelve flags).
import QtQuick 2.15
import ZkSketchQuick 1.0

SketchQuickCheckBox {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    readonly property bool defaultState: checkState === Qt.Unchecked && enabled && !down && !hovered
    readonly property bool hoveredState: checkState === Qt.Unchecked && enabled && !down && hovered
    readonly property bool pressedState: checkState === Qt.Unchecked && enabled && down
    readonly property bool disabledState: checkState === Qt.Unchecked && !enabled
    readonly property bool checkedDefaultState: checkState === Qt.Checked && enabled && !down && !hovered
    readonly property bool checkedHoveredState: checkState === Qt.Checked && enabled && !down && hovered
    readonly property bool checkedPressedState: checkState === Qt.Checked && enabled && down
    readonly property bool checkedDisabledState: checkState === Qt.Checked && !enabled
    readonly property bool partiallyCheckedDefaultState: checkState === Qt.PartiallyChecked && enabled && !down && !hovered
    readonly property bool partiallyCheckedHoveredState: checkState === Qt.PartiallyChecked && enabled && !down && hovered
    readonly property bool partiallyCheckedPressedState: checkState === Qt.PartiallyChecked && enabled && down
    readonly property bool partiallyCheckedDisabledState: checkState === Qt.PartiallyChecked && !enabled
    background: null
    indicator: null
    contentItem: null
}
