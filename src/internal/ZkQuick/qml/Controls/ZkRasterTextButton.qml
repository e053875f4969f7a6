import QtQuick
import ZkQuick.Controls 1.0

// ZkRasterBaseButton showing a text per state.
ZkRasterBaseButton {
    id: control

    property string defaultText: "button"
    property string pressedText: defaultText
    property string hoveredText: defaultText
    property string disabledText: defaultText
    property color defaultTextColor: "black"
    property color pressedTextColor: defaultTextColor
    property color hoveredTextColor: defaultTextColor
    property color disabledTextColor: defaultTextColor
    property int defaultTextHorizontalAlignment: Text.AlignHCenter
    property int pressedTextHorizontalAlignment: defaultTextHorizontalAlignment
    property int hoveredTextHorizontalAlignment: defaultTextHorizontalAlignment
    property int disabledTextHorizontalAlignment: defaultTextHorizontalAlignment
    property int defaultTextVerticalAlignment: Text.AlignVCenter
    property int pressedTextVerticalAlignment: defaultTextVerticalAlignment
    property int hoveredTextVerticalAlignment: defaultTextVerticalAlignment
    property int disabledTextVerticalAlignment: defaultTextVerticalAlignment
    property int elide: Text.ElideRight
    property int wrapMode: Text.NoWrap

    readonly property color textColor: control[stateName + "TextColor"]
    readonly property int textHorizontalAlignment: control[stateName + "TextHorizontalAlignment"]
    readonly property int textVerticalAlignment: control[stateName + "TextVerticalAlignment"]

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
