import QtQuick
import QtQuick.Controls as Controls
import Arbelo.SystemView

// A round icon button: a glyph in the overlay icon colour of its palette on a disc of that
// palette's window colour, lit while hovered; made wider than high, a pill around a short word;
// its toolTipText shows while the pointer rests on it. Its palette is the dark one, for the
// palettes and tools drawn dark in both themes; the buttons lying on the workspace take the
// theme's, so that they read on its background in both themes.
Rectangle {
    id: root
    property string text: ""
    property string toolTipText: ""
    property bool checked: false
    property QtObject themePalette: SystemViewTheme.darkPalette
    // The glyph's family and weight (an icon font's glyph takes its font); its size follows the
    // button's.
    property font font: Qt.font({ bold: true })
    signal clicked()

    // (Lit: the border grey on a dark palette; on a light one, its icon colour faintly over white.)
    readonly property color _litColor: themePalette.isDark ? themePalette.toolHoveredBorderColor
        : Qt.tint(themePalette.windowColor, Qt.rgba(themePalette.overlayIconColor.r, themePalette.overlayIconColor.g,
                                                    themePalette.overlayIconColor.b, 0.22))

    implicitWidth: 24
    implicitHeight: 24
    radius: Math.min(width, height) / 2
    color: mouse.containsMouse || root.checked ? root._litColor : themePalette.windowColor
    border.width: 1
    border.color: themePalette.toolDefaultBorderColor
    opacity: enabled ? 1 : 0.4

    Text {
        objectName: "glyph"
        anchors.centerIn: parent
        text: root.text
        color: root.themePalette.overlayIconColor
        font.family: root.font.family
        font.bold: root.font.bold
        font.pixelSize: root.width > root.height ? Math.round(root.height * 0.5) : Math.round(root.height * 0.6)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    // What the button does, while the pointer rests on it.
    Controls.ToolTip.visible: root.toolTipText.length > 0 && mouse.containsMouse
    Controls.ToolTip.delay: 300
    Controls.ToolTip.text: root.toolTipText
}
