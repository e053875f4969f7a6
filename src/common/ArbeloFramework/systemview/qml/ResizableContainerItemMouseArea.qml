import QtQuick
import Arbelo.SystemView

// The mouse area of a resizable container: a press selects the instance (Control: switches it in
// the selection), a drag moves it with the other selected instances of its group as one undo step
// (measured in contentLayer's coordinates), a double click opens its palette.
MouseArea {
    id: root
    property var instance: null
    // The group content layer the instance lies in.
    property Item contentLayer: parent
    // Whether the instance is being moved by this area.
    property bool moving: false
    property point _last

    onPressed: function (mouse) {
        if (!root.instance)
            return
        var multiple = (mouse.modifiers & Qt.ControlModifier) !== 0
        if (multiple)
            SystemViewManager.switchInstanceSelection(root.instance, true)
        else if (!root.instance.selected)
            SystemViewManager.selectInstance(root.instance, false)
        _last = mapToItem(root.contentLayer, mouse.x, mouse.y)
        moving = false
    }
    onPositionChanged: function (mouse) {
        if (!root.instance)
            return
        var p = mapToItem(root.contentLayer, mouse.x, mouse.y)
        if (!moving) {
            if (Math.abs(p.x - _last.x) + Math.abs(p.y - _last.y) < 2)
                return
            moving = true
            SystemViewManager.startMoving(root.instance)
        }
        SystemViewManager.moveBy(p.x - _last.x, p.y - _last.y)
        _last = p
    }
    onReleased: {
        if (moving)
            SystemViewManager.endMoving()
        moving = false
    }
    onCanceled: {
        if (moving)
            SystemViewManager.endMoving()
        moving = false
    }
    onDoubleClicked: if (root.instance) SystemViewManager.openPalette(root.instance)
}
