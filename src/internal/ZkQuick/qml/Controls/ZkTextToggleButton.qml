import QtQuick
import ZkQuick.Controls 1.0

// ZkBaseToggleButton showing a text per state ("off" unchecked, "on" checked by default).
ZkBaseToggleButton {
    id: control

    property string uncheckedDefaultText: "off"
    property string uncheckedHoveredText: uncheckedDefaultText
    property string uncheckedPressedText: uncheckedDefaultText
    property string uncheckedDisabledText: uncheckedDefaultText
    property string checkedDefaultText: "on"
    property string checkedHoveredText: checkedDefaultText
    property string checkedPressedText: checkedDefaultText
    property string checkedDisabledText: checkedDefaultText

    property color uncheckedDefaultTextColor: "black"
    property color uncheckedHoveredTextColor: uncheckedDefaultTextColor
    property color uncheckedPressedTextColor: uncheckedDefaultTextColor
    property color uncheckedDisabledTextColor: uncheckedDefaultTextColor
    property color checkedDefaultTextColor: uncheckedDefaultTextColor
    property color checkedHoveredTextColor: checkedDefaultTextColor
    property color checkedPressedTextColor: checkedDefaultTextColor
    property color checkedDisabledTextColor: checkedDefaultTextColor

    property int uncheckedDefaultTextHorizontalAlignment: Text.AlignHCenter
    property int uncheckedHoveredTextHorizontalAlignment: uncheckedDefaultTextHorizontalAlignment
    property int uncheckedPressedTextHorizontalAlignment: uncheckedDefaultTextHorizontalAlignment
    property int uncheckedDisabledTextHorizontalAlignment: uncheckedDefaultTextHorizontalAlignment
    property int checkedDefaultTextHorizontalAlignment: uncheckedDefaultTextHorizontalAlignment
    property int checkedHoveredTextHorizontalAlignment: checkedDefaultTextHorizontalAlignment
    property int checkedPressedTextHorizontalAlignment: checkedDefaultTextHorizontalAlignment
    property int checkedDisabledTextHorizontalAlignment: checkedDefaultTextHorizontalAlignment

    property int uncheckedDefaultTextVerticalAlignment: Text.AlignVCenter
    property int uncheckedHoveredTextVerticalAlignment: uncheckedDefaultTextVerticalAlignment
    property int uncheckedPressedTextVerticalAlignment: uncheckedDefaultTextVerticalAlignment
    property int uncheckedDisabledTextVerticalAlignment: uncheckedDefaultTextVerticalAlignment
    property int checkedDefaultTextVerticalAlignment: uncheckedDefaultTextVerticalAlignment
    property int checkedHoveredTextVerticalAlignment: checkedDefaultTextVerticalAlignment
    property int checkedPressedTextVerticalAlignment: checkedDefaultTextVerticalAlignment
    property int checkedDisabledTextVerticalAlignment: checkedDefaultTextVerticalAlignment

    readonly property color textColor: control[stateName + "TextColor"]
    readonly property int textHorizontalAlignment: control[stateName + "TextHorizontalAlignment"]
    readonly property int textVerticalAlignment: control[stateName + "TextVerticalAlignment"]
    property int elide: Text.ElideRight
    property int wrapMode: Text.NoWrap

    text: control[stateName + "Text"]

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.textColor
        elide: control.elide
        wrapMode: control.wrapMode
        horizontalAlignment: control.textHorizontalAlignment
        verticalAlignment: control.textVerticalAlignment
    }
}
