import QtQuick
import Arbelo.SystemView

// The base look of a group tool instance: a frame around its content (the group's children, which
// it holds itself over what the look draws), bordered as a tool is.
BaseGroupToolInstanceViewRootItem {
    id: root
    property alias fillColor: body.color

    Rectangle {
        id: body
        anchors.fill: parent
        radius: 5
        color: SystemViewTheme.palette.toolGhostFillColor
        border.width: root.selected ? 2 : 1
        border.color: root.selected ? SystemViewTheme.palette.toolSelectedBorderColor
                    : root.hovered ? SystemViewTheme.palette.toolHoveredBorderColor
                    : SystemViewTheme.palette.toolDefaultBorderColor
    }
    GroupContentLoader {
        view: root
        z: 1
    }
}
