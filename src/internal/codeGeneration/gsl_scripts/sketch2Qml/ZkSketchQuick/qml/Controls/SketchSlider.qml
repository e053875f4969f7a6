// A slider publishing its interaction state; background and handle come from the generated
// component.
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

T.Slider {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitHandleWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitHandleHeight + topPadding + bottomPadding)
    hoverEnabled: true

    readonly property bool defaultState: enabled && !pressed && !hovered && !visualFocus
    readonly property bool pressedState: enabled && pressed
    readonly property bool focusedState: enabled && !pressed && visualFocus
    readonly property bool hoveredState: enabled && !pressed && !visualFocus && hovered
    readonly property bool disabledState: !enabled
}
