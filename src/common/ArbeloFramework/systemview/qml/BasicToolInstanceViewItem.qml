import QtQuick
import Arbelo.SystemView

// The base look of a tool instance: a rounded fill with a border that lights up while hovered and
// takes the selection colour while selected. A tool's own view derives from it; a tool drawn on the
// view's background shows that look only while `backgroundVisible` (hovered or selected, say).
BaseToolInstanceViewRootItem {
    id: root
    property alias fillColor: body.color
    property real cornerRadius: 5
    property alias backgroundVisible: body.visible

    Rectangle {
        id: body
        objectName: "toolBackground"
        anchors.fill: parent
        radius: root.cornerRadius
        color: Qt.tint(SystemViewTheme.palette.windowColor, SystemViewTheme.palette.toolDefaultFillColor) // (opaque)
        border.width: root.selected ? 2 : 1
        border.color: root.selected ? SystemViewTheme.palette.toolSelectedBorderColor
                    : root.hovered ? SystemViewTheme.palette.toolHoveredBorderColor
                    : SystemViewTheme.palette.toolDefaultBorderColor
    }
}
