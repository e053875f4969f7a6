import QtQuick
import Arbelo.SystemView

// The mouse area of a resizable container: a press leaves the selection alone; a tap (a press
// released where it was) switches the instance's selection (switchInstanceSelection), with Control
// held adding or removing it; a drag moves it under the pointer, with the other selected instances
// when it is one of them, as one undo step (the frame's moves: SystemViewManager's drag of the
// instance), and leaves the selection as it was; a double click opens its palette.
MouseArea {
    id: root
    property var instance: null
    // The instance's frame, which moves it.
    property Item frame: null
    // Whether the instance is being moved by this area.
    property bool moving: false
    // Where the press was (window coordinates).
    property point _pressedAt
    property bool _multiple: false

    // A press released where it was, after its selection change.
    signal tapped()

    onPressed: function (mouse) {
        if (!root.instance)
            return
        _multiple = (mouse.modifiers & Qt.ControlModifier) !== 0
        _pressedAt = mapToItem(null, mouse.x, mouse.y)
        moving = false
    }
    onPositionChanged: function (mouse) {
        if (!root.instance)
            return
        var p = mapToItem(null, mouse.x, mouse.y)
        if (!moving) {
            if (Math.abs(p.x - _pressedAt.x) + Math.abs(p.y - _pressedAt.y) < 2)
                return
            moving = true
            if (root.frame)
                root.frame.startMoving(_pressedAt)
        }
        if (root.frame)
            root.frame.moveTo(p)
    }
    onReleased: {
        if (moving && root.frame)
            root.frame.endMoving()
        else if (root.instance)
            SystemViewManager.switchInstanceSelection(root.instance, _multiple)
        const tap = !moving
        moving = false
        if (tap)
            root.tapped()
    }
    onCanceled: {
        if (moving && root.frame)
            root.frame.endMoving()
        moving = false
    }
    onDoubleClicked: if (root.instance && root.instance.canOpenPalette) SystemViewManager.openPalette(root.instance)
}
