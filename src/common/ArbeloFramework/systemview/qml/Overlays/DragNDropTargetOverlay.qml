import QtQuick
import Arbelo.SystemView

// The highlight of the group that would receive a drop, around its target item.
Rectangle {
    property bool active: false
    color: "transparent"
    radius: 5
    border.width: 3
    border.color: SystemViewTheme.palette.selectionColor
    opacity: 0.6
    visible: active
}
