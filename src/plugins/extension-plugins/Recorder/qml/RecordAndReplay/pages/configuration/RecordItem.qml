import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RecordAndReplay 1.0
import "../widgets"

// What every record row shows, a record of the recorder's store or a record file: a frame lighter
// while the record is loaded, what its kind says of it (`details`), the replay of the loaded record
// (position by slider and typed time, speed, the agents it replays) and the kind's buttons
// (`buttons`, shown while `buttonsShown`).
Rectangle {
    id: root
    property var record: null
    property var instance: null
    readonly property bool loaded: record ? record.isLoaded : false
    readonly property bool replaying: record ? record.isReplaying : false
    default property alias details: detailsColumn.data
    property alias buttons: buttonsFlow.data
    property bool buttonsShown: true

    implicitHeight: column.implicitHeight + 12
    color: loaded ? "#3d4f63" : "#34363c"

    // The replay time beside the slider: it shows the replay position, and a time typed into it
    // (hours:minutes:seconds.milliseconds, minutes:seconds or seconds) within the record is where
    // the replay is asked to move. Anything else is refused: the field turns red and shows the
    // position again once it loses the focus.
    component ReplayTimeField: TextField {
        id: timeField
        property var record: null
        readonly property real replayPosition: record ? record.replayProgressInSecond : 0
        readonly property real duration: record ? Math.max(record.durationInSeconds, 0) : 0
        readonly property bool refused: errorHandler.refused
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
        function shown() { return RecorderUtils.prettyPrintTime(timeField.replayPosition, RecorderTimeFormat.HH_MM_SS_ZZZ) }

        DarkOrLightTextFieldErrorHandler {
            id: errorHandler
            textField: timeField
            onLeft: timeField.text = timeField.shown()
        }

        implicitWidth: 110
        color: errorHandler.textColor
        selectByMouse: true
        background: Rectangle {
            color: errorHandler.backgroundColor
            border.color: errorHandler.borderColor
            radius: 2
        }
        text: shown()
        onReplayPositionChanged: if (!activeFocus) text = shown()
        onAccepted: {
            const seconds = secondsOf(text)
            if (seconds < 0 || seconds > timeField.duration) {
                errorHandler.refuse()
                return
            }
            errorHandler.clear()
            timeField.moveRequested(seconds)
            timeField.focus = false
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 6

        ColumnLayout {
            id: detailsColumn
            Layout.fillWidth: true
        }

        // The replay, shown only while the record is loaded.
        ColumnLayout {
            objectName: "recordReplay"
            Layout.fillWidth: true
            visible: root.record !== null && root.loaded
            RowLayout {
                Layout.fillWidth: true
                RecordSlider {
                    objectName: "recordSlider"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 40
                    record: root.record
                    onMoveRequested: (seconds) => root.instance.moveCurrentRecordTime(seconds)
                }
                ReplayTimeField {
                    objectName: "replayTimeField"
                    record: root.record
                    onMoveRequested: (seconds) => root.instance.moveCurrentRecordTime(seconds)
                }
            }
            RowLayout {
                Layout.fillWidth: true
                ComboBox {
                    model: root.record ? root.record.speeds : null
                    textRole: "label"
                    currentIndex: root.record && root.record.speed ? root.record.speeds.indexOf(root.record.speed) : -1
                    onActivated: (index) => root.instance.updateRecordSpeed(root.record, root.record.speeds.get(index))
                }
                Label { Layout.fillWidth: true; elide: Text.ElideRight; color: "#e0e0e0"; text: root.record ? root.record.agentsFilterRecap : "" }
            }
            AgentsFilterItem {
                Layout.fillWidth: true
                record: root.record
                instance: root.instance
            }
        }

        // The buttons go on to a second line where the window is too narrow.
        Flow {
            id: buttonsFlow
            Layout.fillWidth: true
            visible: root.buttonsShown
            spacing: 4
        }
    }
}
