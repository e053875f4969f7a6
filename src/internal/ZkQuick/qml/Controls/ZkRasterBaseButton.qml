import QtQuick
import QtQuick.Templates as T
import ZkQuick 1.0

// Push button drawn with a nine-patch image per state (disabled, pressed, hovered, default).
T.Button {
    id: control

    property int cursorShape: Qt.ArrowCursor
    property bool activeFocusOnPress: true
    property bool editable: activeFocusOnTab

    property url defaultBackgroundSource: ""
    property url pressedBackgroundSource: defaultBackgroundSource
    property url hoveredBackgroundSource: defaultBackgroundSource
    property url disabledBackgroundSource: defaultBackgroundSource
    property int backgroundBorderLeft: 0
    property int backgroundBorderRight: 0
    property int backgroundBorderTop: 0
    property int backgroundBorderBottom: 0

    readonly property string stateName: !enabled ? "disabled" : down ? "pressed" : hovered ? "hovered" : "default"
    readonly property url backgroundSource: control[stateName + "BackgroundSource"]

    ZkCursor.cursorShape: cursorShape
    hoverEnabled: true
    activeFocusOnTab: false
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)

    onPressed: if (activeFocusOnPress) forceActiveFocus()

    background: BorderImage {
        visible: !control.flat || control.down || control.hovered || control.highlighted
        source: control.backgroundSource
        border.left: control.backgroundBorderLeft
        border.right: control.backgroundBorderRight
        border.top: control.backgroundBorderTop
        border.bottom: control.backgroundBorderBottom
    }
}
