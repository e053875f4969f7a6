import QtQuick
import QtQuick.Controls
import RecordAndReplay 1.0

// The replay time beside the slider: it shows the replay position, and a time typed into it
// (hours:minutes:seconds.milliseconds, minutes:seconds or seconds) within the record is where the
// replay is asked to move. Anything else is refused: the field turns red and shows the position
// again once it loses the focus.
TextField {
    id: root
    property var record: null
    readonly property real replayPosition: record ? record.replayProgressInSecond : 0
    readonly property real duration: record ? Math.max(record.durationInSeconds, 0) : 0
    property bool refused: false
    signal moveRequested(real seconds)

    // Seconds of a typed time, or -1 when it is not one.
    function secondsOf(typed) {
        const parts = typed.trim().split(":");
        if (parts.length < 1 || parts.length > 3)
            return -1;
        let seconds = 0;
        for (let i = 0; i < parts.length; ++i) {
            const part = parts[i].trim();
            const last = i === parts.length - 1;
            if (!(last ? /^\d+(\.\d+)?$/ : /^\d+$/).test(part))
                return -1;
            seconds = seconds * 60 + Number(part);
        }
        return seconds;
    }
    function shown() { return RecorderUtils.prettyPrintTime(root.replayPosition, RecorderTimeFormat.HH_MM_SS_ZZZ) }

    implicitWidth: 110
    color: refused ? "#ff5252" : "#e0e0e0"
    selectByMouse: true
    background: Rectangle {
        color: root.activeFocus ? "#202125" : "transparent"
        border.color: root.refused ? "#ff5252" : root.activeFocus ? "#6a6c74" : "#4a4c54"
        radius: 2
    }
    text: shown()
    onReplayPositionChanged: if (!activeFocus) text = shown()
    onTextEdited: refused = false
    onActiveFocusChanged: if (!activeFocus) { refused = false; text = shown() }
    onAccepted: {
        const seconds = secondsOf(text)
        if (seconds < 0 || seconds > root.duration) {
            refused = true
            return
        }
        refused = false
        root.moveRequested(seconds)
        root.focus = false
    }
}
