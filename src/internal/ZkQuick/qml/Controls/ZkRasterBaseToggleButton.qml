import QtQuick
import QtQuick.Templates as T
import ZkQuick 1.0

// Checkable button drawn with a nine-patch image per state: checked or unchecked first, then
// disabled, pressed, hovered or default.
T.Button {
    id: control

    property int cursorShape: Qt.ArrowCursor

    property url uncheckedDefaultBackgroundSource: ""
    property url uncheckedHoveredBackgroundSource: uncheckedDefaultBackgroundSource
    property url uncheckedPressedBackgroundSource: uncheckedDefaultBackgroundSource
    property url uncheckedDisabledBackgroundSource: uncheckedDefaultBackgroundSource
    property url checkedDefaultBackgroundSource: uncheckedDefaultBackgroundSource
    property url checkedHoveredBackgroundSource: checkedDefaultBackgroundSource
    property url checkedPressedBackgroundSource: checkedDefaultBackgroundSource
    property url checkedDisabledBackgroundSource: checkedDefaultBackgroundSource
    property int backgroundBorderLeft: 0
    property int backgroundBorderRight: 0
    property int backgroundBorderTop: 0
    property int backgroundBorderBottom: 0

    readonly property string stateName: (checked ? "checked" : "unchecked")
                                        + (!enabled ? "Disabled" : down ? "Pressed" : hovered ? "Hovered" : "Default")
    readonly property url backgroundSource: control[stateName + "BackgroundSource"]

    ZkCursor.cursorShape: cursorShape
    checkable: true
    checked: false
    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)

    background: BorderImage {
        visible: !control.flat || control.down || control.hovered || control.highlighted
        source: control.backgroundSource
        border.left: control.backgroundBorderLeft
        border.right: control.backgroundBorderRight
        border.top: control.backgroundBorderTop
        border.bottom: control.backgroundBorderBottom
    }
}
