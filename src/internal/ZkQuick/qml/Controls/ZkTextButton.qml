import QtQuick
import ZkQuick.Controls 1.0

// ZkBaseButton showing its text, with a text colour per state.
ZkBaseButton {
    id: control

    property color defaultTextColor
    property color hoveredTextColor: defaultTextColor
    property color pressedTextColor: "#ffffff"
    property color focusedTextColor: defaultTextColor
    property color disabledTextColor: defaultTextColor
    readonly property color textColor: control[stateName + "TextColor"]

    property int elide: Text.ElideRight
    property int wrapMode: Text.NoWrap
    property int textHorizontalAlignment: Text.AlignHCenter
    property int textVerticalAlignment: Text.AlignVCenter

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
