// A push button publishing its interaction state.
import QtQuick 2.15

BaseSketchAbstractButton {
    readonly property bool defaultState: enabled && !down && !hovered
    readonly property bool hoveredState: enabled && !down && hovered
    readonly property bool pressedState: enabled && down
    readonly property bool disabledState: !enabled
}
