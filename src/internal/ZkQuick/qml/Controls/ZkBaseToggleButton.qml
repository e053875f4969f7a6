import QtQuick
import QtQuick.Templates as T
import ZkQuick 1.0

// Checkable button drawn with a ZkRectangle: the look is chosen by checked or unchecked first,
// then by disabled, pressed, hovered or default.
T.Button {
    id: control

    property int cursorShape: Qt.ArrowCursor

    property real radius: 3
    property real topLeftRadius: NaN
    property real topRightRadius: NaN
    property real bottomRightRadius: NaN
    property real bottomLeftRadius: NaN

    property color uncheckedDefaultBackgroundColor: "#E4E4E4"
    property color uncheckedHoveredBackgroundColor: uncheckedDefaultBackgroundColor
    property color uncheckedPressedBackgroundColor: uncheckedDefaultBackgroundColor
    property color uncheckedDisabledBackgroundColor: uncheckedDefaultBackgroundColor
    property color uncheckedDefaultBorderColor: uncheckedDefaultBackgroundColor
    property color uncheckedHoveredBorderColor: uncheckedDefaultBorderColor
    property color uncheckedPressedBorderColor: uncheckedDefaultBorderColor
    property color uncheckedDisabledBorderColor: uncheckedDefaultBorderColor
    property real uncheckedDefaultBorderWidth: 0
    property real uncheckedHoveredBorderWidth: uncheckedDefaultBorderWidth
    property real uncheckedPressedBorderWidth: uncheckedDefaultBorderWidth
    property real uncheckedDisabledBorderWidth: uncheckedDefaultBorderWidth

    property color checkedDefaultBackgroundColor: uncheckedDefaultBackgroundColor
    property color checkedHoveredBackgroundColor: checkedDefaultBackgroundColor
    property color checkedPressedBackgroundColor: checkedDefaultBackgroundColor
    property color checkedDisabledBackgroundColor: checkedDefaultBackgroundColor
    property color checkedDefaultBorderColor: checkedDefaultBackgroundColor
    property color checkedHoveredBorderColor: checkedHoveredBackgroundColor
    property color checkedPressedBorderColor: checkedPressedBackgroundColor
    property color checkedDisabledBorderColor: checkedDisabledBackgroundColor
    property real checkedDefaultBorderWidth: 0
    property real checkedHoveredBorderWidth: checkedDefaultBorderWidth
    property real checkedPressedBorderWidth: checkedDefaultBorderWidth
    property real checkedDisabledBorderWidth: checkedDefaultBorderWidth

    readonly property string stateName: (checked ? "checked" : "unchecked")
                                        + (!enabled ? "Disabled" : down ? "Pressed" : hovered ? "Hovered" : "Default")
    readonly property color backgroundColor: control[stateName + "BackgroundColor"]
    readonly property color borderColor: control[stateName + "BorderColor"]
    readonly property real borderWidth: control[stateName + "BorderWidth"]

    ZkCursor.cursorShape: cursorShape
    checkable: true
    checked: false
    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)

    background: ZkRectangle {
        visible: !control.flat || control.down || control.hovered || control.highlighted
        color: control.backgroundColor
        border.color: control.borderColor
        border.width: control.borderWidth
        radius: control.radius
        topLeftRadius: isNaN(control.topLeftRadius) ? control.radius : control.topLeftRadius
        topRightRadius: isNaN(control.topRightRadius) ? control.radius : control.topRightRadius
        bottomRightRadius: isNaN(control.bottomRightRadius) ? control.radius : control.bottomRightRadius
        bottomLeftRadius: isNaN(control.bottomLeftRadius) ? control.radius : control.bottomLeftRadius
    }
}
