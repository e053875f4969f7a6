import QtQuick
import ZkQuick 1.0

// Text field (ZkQuickTextField) with a look per state (disabled, focused, hovered, default):
// selects the word on a double click and all on a triple click, gives up the focus on Return,
// and can select everything when it gains the focus.
ZkQuickTextField {
    id: control

    property real radius: 3
    property real topLeftRadius: NaN
    property real topRightRadius: NaN
    property real bottomRightRadius: NaN
    property real bottomLeftRadius: NaN
    property color defaultBackgroundColor: "#E4E4E4"
    property color hoveredBackgroundColor: defaultBackgroundColor
    property color focusedBackgroundColor: "white"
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
    property bool edited: false
    property bool selectAllOnActiveFocus: false
    property bool flat: false

    readonly property string stateName: !enabled ? "disabled" : activeFocus ? "focused" : hovered ? "hovered" : "default"

    implicitWidth: 150
    implicitHeight: 25
    verticalAlignment: TextInput.AlignVCenter
    leftPadding: 4
    selectionColor: Qt.rgba(0xF7 / 255, 0xB9 / 255, 0x43 / 255, 0.4)
    selectedTextColor: defaultTextColor
    selectByMouse: true
    hoverEnabled: true
    color: control[stateName + "TextColor"]

    onActiveFocusChanged: {
        if (!activeFocus)
            return
        edited = false
        if (selectAllOnActiveFocus)
            selectAll()
    }
    onTextEdited: edited = true
    onAccepted: focus = false
    onDoubleClicked: (event) => { if (selectByMouse && event.button === Qt.LeftButton) selectWord() }
    onTripleClicked: (event) => { if (selectByMouse && event.button === Qt.LeftButton) selectAll() }

    Text {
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
        visible: !control.length && !control.preeditText && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
    }

    background: ZkRectangle {
        visible: !control.flat || control.hovered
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
