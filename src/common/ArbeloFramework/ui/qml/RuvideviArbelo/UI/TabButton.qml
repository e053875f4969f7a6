import QtQuick
import QtQuick.Templates as T
import ZkQuick 1.0
import RuvideviArbelo.UI 1.0

// A tab with four corner radii and a background colour for default, hovered and pressed (checked).
T.TabButton {
    id: root

    property real radius: 0
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomRightRadius: 0
    property real bottomLeftRadius: 0
    property color defaultBackgroundColor: ArbeloTheme.grey7
    property color hoveredBackgroundColor: ArbeloTheme.grey8
    property color pressedBackgroundColor: ArbeloTheme.grey10
    property color checkedBackgroundColor: ArbeloTheme.grey9
    property color defaultTextColor: ArbeloTheme.grey3
    property color checkedTextColor: ArbeloTheme.white

    hoverEnabled: true
    font: ArbeloTheme.smallHeaderFont
    padding: 6
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)

    background: ZkRectangle {
        implicitHeight: 28
        topLeftRadius: root.topLeftRadius
        topRightRadius: root.topRightRadius
        bottomRightRadius: root.bottomRightRadius
        bottomLeftRadius: root.bottomLeftRadius
        color: root.down ? root.pressedBackgroundColor : root.checked ? root.checkedBackgroundColor
             : root.hovered ? root.hoveredBackgroundColor : root.defaultBackgroundColor
        antialiasing: UISettings.antialiasing
    }
    contentItem: Text {
        text: root.text
        font: root.font
        color: root.checked ? root.checkedTextColor : root.defaultTextColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
