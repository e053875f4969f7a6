import QtQuick
import QtQuick.Templates as T
import ZkQuick 1.0

// Push button drawn with a ZkRectangle. Each look attribute has one property per state
// (disabled, pressed, focused, hovered, default; the first that holds wins), each following
// another by default, so only what differs needs setting.
T.Button {
    id: control

    property int cursorShape: Qt.ArrowCursor
    property bool activeFocusOnPress: true
    // Marker used to get past the system's restriction of tab focus.
    property bool editable: activeFocusOnTab

    property real radius: 3
    property real topLeftRadius: NaN
    property real topRightRadius: NaN
    property real bottomRightRadius: NaN
    property real bottomLeftRadius: NaN

    property color defaultBackgroundColor: "#d8d8d8"
    property color hoveredBackgroundColor: "#9f9f9f"
    property color pressedBackgroundColor: "#212431"
    property color focusedBackgroundColor: defaultBackgroundColor
    property color disabledBackgroundColor: defaultBackgroundColor

    property color defaultBorderColor: defaultBackgroundColor
    property color hoveredBorderColor: hoveredBackgroundColor
    property color pressedBorderColor: pressedBackgroundColor
    property color focusedBorderColor: "black"
    property color disabledBorderColor: disabledBackgroundColor

    property real defaultBorderWidth: 0
    property real hoveredBorderWidth: defaultBorderWidth
    property real pressedBorderWidth: defaultBorderWidth
    property real focusedBorderWidth: 1
    property real disabledBorderWidth: defaultBorderWidth

    // The state words of the state in force.
    readonly property string stateName: !enabled ? "disabled" : down ? "pressed" : visualFocus ? "focused" : hovered ? "hovered" : "default"
    readonly property color backgroundColor: control[stateName + "BackgroundColor"]
    readonly property color borderColor: control[stateName + "BorderColor"]
    readonly property real borderWidth: control[stateName + "BorderWidth"]

    ZkCursor.cursorShape: cursorShape
    hoverEnabled: true
    activeFocusOnTab: false
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)

    onPressed: if (activeFocusOnPress) forceActiveFocus()

    background: ZkRectangle {
        visible: !control.flat || control.down || control.hovered || control.highlighted || control.checked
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
