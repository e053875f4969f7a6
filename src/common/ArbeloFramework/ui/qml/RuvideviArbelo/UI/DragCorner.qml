import QtQuick
import RuvideviArbelo.UI 1.0

// A corner resize handle: a diagonal resize cursor and a drag that reports each move in scene
// coordinates (deltaDrag); a double click emits doubleTapped.
MouseArea {
    id: root
    antialiasing: UISettings.antialiasing

    property bool isTopLeftOrBottomRight: true
    property bool dragEnabled: true
    property bool doubleTapEnabled: true
    property bool isLockedByMinimumWidth: false
    property bool isLockedByMaximumWidth: false
    property bool isLockedByMinimumHeight: false
    property bool isLockedByMaximumHeight: false
    property int disabledCursorShape: Qt.ArrowCursor
    readonly property bool dragging: pressed && dragEnabled
    property point _lastScenePosition

    signal deltaDrag(real sceneDx, real sceneDy)
    signal doubleTapped()

    hoverEnabled: true
    acceptedButtons: Qt.LeftButton
    cursorShape: !enabled || !dragEnabled ? disabledCursorShape
               : isTopLeftOrBottomRight ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor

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
