import QtQuick
import QtQuick.Controls.Basic as Basic

// The Basic style's text field drawn with a nine-patch image and a text colour per state
// (disabled, focused, hovered, default).
Basic.TextField {
    id: control

    property url defaultBackgroundSource: ""
    property url hoveredBackgroundSource: defaultBackgroundSource
    property url focusedBackgroundSource: defaultBackgroundSource
    property url disabledBackgroundSource: defaultBackgroundSource
    property int backgroundBorderLeft: 0
    property int backgroundBorderRight: 0
    property int backgroundBorderTop: 0
    property int backgroundBorderBottom: 0
    property color defaultTextColor: "black"
    property color hoveredTextColor: defaultTextColor
    property color focusedTextColor: defaultTextColor
    property color disabledTextColor: defaultTextColor

    readonly property string stateName: !enabled ? "disabled" : activeFocus ? "focused" : hovered ? "hovered" : "default"
    readonly property url backgroundSource: control[stateName + "BackgroundSource"]

    hoverEnabled: true
    selectByMouse: true
    color: control[stateName + "TextColor"]

    background: BorderImage {
        source: control.backgroundSource
        border.left: control.backgroundBorderLeft
        border.right: control.backgroundBorderRight
        border.top: control.backgroundBorderTop
        border.bottom: control.backgroundBorderBottom
    }
}
