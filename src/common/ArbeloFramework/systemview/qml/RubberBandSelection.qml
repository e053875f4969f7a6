import QtQuick
import Arbelo.SystemView

// The rubber-band rectangle of a selection drag (in its parent's coordinates).
Rectangle {
    id: root
    property point start
    property point end
    signal startSelection(point start)
    signal updateSelection(rect area)
    signal endSelection(rect area)

    readonly property rect area: Qt.rect(Math.min(start.x, end.x), Math.min(start.y, end.y),
                                         Math.abs(end.x - start.x), Math.abs(end.y - start.y))
    x: area.x
    y: area.y
    width: area.width
    height: area.height
    color: Qt.rgba(SystemViewTheme.palette.selectionColor.r, SystemViewTheme.palette.selectionColor.g,
                   SystemViewTheme.palette.selectionColor.b, 0.2)
    border.width: 1
    border.color: SystemViewTheme.palette.selectionColor
    visible: false
}
