import QtQuick
import QtQuick.Controls

// The replay position of a loaded record: it follows the replay, and where it is released is the
// time the replay is asked to move to.
Slider {
    id: root
    property var record: null
    signal moveRequested(real seconds)

    from: 0
    to: record ? Math.max(record.durationInSeconds, 0) : 0
    Binding on value {
        when: !root.pressed
        value: root.record ? root.record.replayProgressInSecond : 0
        restoreMode: Binding.RestoreNone
    }
    onPressedChanged: if (!pressed && record) moveRequested(value)
}
