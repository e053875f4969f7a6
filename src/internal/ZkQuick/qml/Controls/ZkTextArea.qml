import QtQuick
import ZkQuick 1.0

// Text area (ZkQuickTextArea) with a look per state (disabled, focused, hovered, default), a
// length limit (maximumLength, -1 for none; 0 disables it), and word and whole-text selection
// on double and triple clicks.
ZkQuickTextArea {
    id: control

    property real radius: 3
    property real topLeftRadius: NaN
    property real topRightRadius: NaN
    property real bottomRightRadius: NaN
    property real bottomLeftRadius: NaN
    property color defaultBackgroundColor: "#E4E4E4"
    property color hoveredBackgroundColor: defaultBackgroundColor
    property color focusedBackgroundColor: "#FFFFFF"
    property color disabledBackgroundColor: defaultBackgroundColor
    property color defaultBorderColor: defaultBackgroundColor
    property color hoveredBorderColor: hoveredBackgroundColor
    property color focusedBorderColor: focusedBackgroundColor
    property color disabledBorderColor: disabledBackgroundColor
    property real defaultBorderWidth: 0
    property real hoveredBorderWidth: defaultBorderWidth
    property real focusedBorderWidth: defaultBorderWidth
    property real disabledBorderWidth: defaultBorderWidth
    property color defaultTextColor
    property color hoveredTextColor: defaultTextColor
    property color focusedTextColor: defaultTextColor
    property color disabledTextColor: defaultTextColor
    property font placeholderTextFont: font
    property int maximumLength: -1

    readonly property string stateName: !enabled ? "disabled" : activeFocus ? "focused" : hovered ? "hovered" : "default"

    padding: 6
    wrapMode: TextEdit.Wrap
    selectionColor: Qt.rgba(0xF7 / 255, 0xB9 / 255, 0x43 / 255, 0.4)
    selectedTextColor: defaultTextColor
    selectByMouse: true
    hoverEnabled: true
    enabled: maximumLength !== 0
    color: control[stateName + "TextColor"]
    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding, implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding, implicitBackgroundHeight + topInset + bottomInset,
                             placeholder.implicitHeight + topPadding + bottomPadding)

    onTextChanged: {
        if (maximumLength >= 0 && length > maximumLength)
            remove(maximumLength, length)
    }
    onDoubleClicked: (event) => { if (selectByMouse && event.button === Qt.LeftButton) selectWord() }
    onTripleClicked: (event) => { if (selectByMouse && event.button === Qt.LeftButton) selectAll() }

    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        font: control.placeholderTextFont
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        horizontalAlignment: control.horizontalAlignment
        elide: Text.ElideRight
        wrapMode: control.wrapMode
        visible: !control.length && !control.preeditText && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
    }

    background: ZkRectangle {
        visible: true
        color: control[control.stateName + "BackgroundColor"]
        border.color: control[control.stateName + "BorderColor"]
        border.width: control[control.stateName + "BorderWidth"]
        radius: control.radius
        topLeftRadius: isNaN(control.topLeftRadius) ? control.radius : control.topLeftRadius
        topRightRadius: isNaN(control.topRightRadius) ? control.radius : control.topRightRadius
        bottomRightRadius: isNaN(control.bottomRightRadius) ? control.radius : control.bottomRightRadius
        bottomLeftRadius: isNaN(control.bottomLeftRadius) ? control.radius : control.bottomLeftRadius
    }
}
