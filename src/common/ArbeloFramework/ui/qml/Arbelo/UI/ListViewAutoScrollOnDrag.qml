import QtQuick
import ZkQuick 1.0
import RuvideviArbelo.UI 1.0

// A list that scrolls while an outside drag hovers within `autoscrollEdgeSize` of its top or
// bottom. The caller reports the drag with dragEnter(), dragPositionChanged(item, x, y) (in the
// item's coordinates) and dragExit(item); scrolling stops 50 ms after the drag leaves.
ZkListView {
    id: root
    antialiasing: UISettings.antialiasing

    property real autoscrollEdgeSize: 15
    property real autoscrollStep: 6
    property int _direction: 0

    function dragEnter() {
        stopTimer.stop();
    }
    function dragPositionChanged(item, x, y) {
        const local = item ? root.mapFromItem(item, x, y) : Qt.point(x, y);
        if (local.y < autoscrollEdgeSize)
            _direction = -1;
        else if (local.y > height - autoscrollEdgeSize)
            _direction = 1;
        else
            _direction = 0;
        stopTimer.stop();
    }
    function dragExit(item) {
        stopTimer.restart();
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Timer {
        objectName: "scrollTimer"
        interval: 16
        repeat: true
        running: root._direction !== 0
        onTriggered: {
            const maxY = Math.max(root.originY, root.contentHeight + root.originY - root.height);
            root.contentY = Math.max(root.originY, Math.min(maxY, root.contentY + root._direction * root.autoscrollStep));
        }
    }
    Timer {
        id: stopTimer
        interval: 50
        onTriggered: root._direction = 0
    }
}
