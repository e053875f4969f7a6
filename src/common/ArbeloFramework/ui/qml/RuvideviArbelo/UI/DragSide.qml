import QtQuick
import RuvideviArbelo.UI 1.0

// A side resize handle (horizontal or vertical): the resize cursor and a drag that reports each
// move in scene coordinates (deltaDrag); a double click emits doubleTapped.
MouseArea {
    id: root
    antialiasing: UISettings.antialiasing

    property bool isHorizontal: true
    property bool dragEnabled: true
    property bool doubleTapEnabled: true
    property bool isLockedByMinimumValue: false
    property bool isLockedByMaximumValue: false
    property int disabledCursorShape: Qt.ArrowCursor
    readonly property bool dragging: pressed && dragEnabled
    property point _lastScenePosition

    signal deltaDrag(real sceneDx, real sceneDy)
    signal doubleTapped()

    hoverEnabled: true
    acceptedButtons: Qt.LeftButton
    cursorShape: !enabled || !dragEnabled ? disabledCursorShape : isHorizontal ? Qt.SizeHorCursor : Qt.SizeVerCursor

    onPressed: (mouse) => { _lastScenePosition = mapToItem(null, mouse.x, mouse.y) }
    onPositionChanged: (mouse) => {
        if (!pressed || !dragEnabled)
            return;
        const scenePosition = mapToItem(null, mouse.x, mouse.y);
        const dx = scenePosition.x - _lastScenePosition.x;
        const dy = scenePosition.y - _lastScenePosition.y;
        _lastScenePosition = scenePosition;
        if (dx !== 0 || dy !== 0)
            deltaDrag(dx, dy);
    }
    onDoubleClicked: {
        if (doubleTapEnabled)
            doubleTapped();
    }
}
