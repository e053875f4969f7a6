import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0

// A round tool button (radius = width / 2) on a shadowed round background, showing an icon-font
// glyph (`text` in `font`).
T.Button {
    id: root
    antialiasing: UISettings.antialiasing

    property color defaultColor: ArbeloTheme.grey7
    property color hoveredColor: ArbeloTheme.grey8
    property color pressedColor: ArbeloTheme.grey10
    property color checkedColor: ArbeloTheme.orange2
    property color textColor: ArbeloTheme.grey3

    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    font: OmbtoolsFont.font

    background: ShadowedCircle {
        radius: root.width / 2
        color: root.down ? root.pressedColor : root.checked ? root.checkedColor : root.hovered ? root.hoveredColor : root.defaultColor
        shadowBlur: 6
        shadowColor: Qt.rgba(0, 0, 0, 0.4)
    }
    contentItem: Text {
        text: root.text
        font: root.font
        color: root.checked ? ArbeloTheme.white : root.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
