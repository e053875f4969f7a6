import QtQuick
import QtQuick.Templates as T
import ZkQuick 1.0

// Radio button drawn like ZkRasterCheckBox, with the unchecked and checked states only.
T.RadioButton {
    id: control

    property int cursorShape: Qt.ArrowCursor
    // Set it for SVG images, or they are drawn at their view box size and look blurred.
    property size indicatorPreferredSourceSize: Qt.size(0, 0)

    property url uncheckedDefaultIndicatorSource: ""
    property url uncheckedPressedIndicatorSource: uncheckedDefaultIndicatorSource
    property url uncheckedHoveredIndicatorSource: uncheckedDefaultIndicatorSource
    property url uncheckedDisabledIndicatorSource: uncheckedDefaultIndicatorSource
    property url checkedDefaultIndicatorSource: uncheckedDefaultIndicatorSource
    property url checkedPressedIndicatorSource: checkedDefaultIndicatorSource
    property url checkedHoveredIndicatorSource: checkedDefaultIndicatorSource
    property url checkedDisabledIndicatorSource: checkedDefaultIndicatorSource
    property string uncheckedDefaultText: "CheckBox"
    property string uncheckedDisabledText: uncheckedDefaultText
    property color uncheckedDefaultTextColor: "black"
    property color uncheckedDisabledTextColor: uncheckedDefaultTextColor
    property int uncheckedDefaultTextHorizontalAlignment: Text.AlignHCenter
    property int uncheckedDisabledTextHorizontalAlignment: uncheckedDefaultTextHorizontalAlignment
    property int uncheckedDefaultTextVerticalAlignment: Text.AlignVCenter
    property int uncheckedDisabledTextVerticalAlignment: uncheckedDefaultTextVerticalAlignment
    property string checkedDefaultText: uncheckedDefaultText
    property string checkedDisabledText: checkedDefaultText
    property color checkedDefaultTextColor: uncheckedDefaultTextColor
    property color checkedDisabledTextColor: checkedDefaultTextColor
    property int checkedDefaultTextHorizontalAlignment: uncheckedDefaultTextHorizontalAlignment
    property int checkedDisabledTextHorizontalAlignment: checkedDefaultTextHorizontalAlignment
    property int checkedDefaultTextVerticalAlignment: uncheckedDefaultTextVerticalAlignment
    property int checkedDisabledTextVerticalAlignment: checkedDefaultTextVerticalAlignment

    readonly property string checkName: checked ? "checked" : "unchecked"
    readonly property string indicatorStateName: checkName + (!enabled ? "Disabled" : down ? "Pressed" : hovered ? "Hovered" : "Default")
    readonly property string textStateName: checkName + (!enabled ? "Disabled" : "Default")
    readonly property url indicatorSource: control[indicatorStateName + "IndicatorSource"]
    readonly property color textColor: control[textStateName + "TextColor"]
    readonly property int textHorizontalAlignment: control[textStateName + "TextHorizontalAlignment"]
    readonly property int textVerticalAlignment: control[textStateName + "TextVerticalAlignment"]

    ZkCursor.cursorShape: cursorShape
    hoverEnabled: true
    text: control[textStateName + "Text"]
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    indicator: Image {
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        source: control.indicatorSource
        sourceSize: control.indicatorPreferredSourceSize
    }

    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: control.textColor
        horizontalAlignment: control.textHorizontalAlignment
        verticalAlignment: control.textVerticalAlignment
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
    }
}
