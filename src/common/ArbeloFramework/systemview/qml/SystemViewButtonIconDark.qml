import QtQuick
import Arbelo.SystemView

// A round icon button of the overlays: a glyph in the theme's overlay icon colour on a dark disc,
// lit while hovered; made wider than high, a pill around a short word.
Rectangle {
    id: root
    property string text: ""
    property string toolTipText: ""
    property bool checked: false
    signal clicked()

    implicitWidth: 24
    implicitHeight: 24
    radius: Math.min(width, height) / 2
    color: mouse.containsMouse || root.checked ? SystemViewTheme.palette.toolDefaultBorderColor
                                               : SystemViewTheme.palette.darkGrey
    border.width: 1
    border.color: SystemViewTheme.palette.toolDefaultBorderColor
    opacity: enabled ? 1 : 0.4

    Text {
        anchors.centerIn: parent
        text: root.text
        color: SystemViewTheme.palette.overlayIconColor
        font.pixelSize: root.width > root.height ? Math.round(root.height * 0.5) : Math.round(root.height * 0.6)
        font.bold: true
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
