import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RecordAndReplay 1.0
import "../../popups"

// The RECORDS tab: the recording controls and the import, the recording's clock, then the records
// of the recorder, latest first.
ColumnLayout {
    id: tab
    property var instance: null
    spacing: 6
    // A positioner: it follows the buttons shown even when they change while the tab is hidden.
    Row {
        spacing: 6
        Layout.preferredHeight: importButton.implicitHeight
        RecordingButton { instance: tab.instance }
        Button {
            objectName: "pauseRecordingButton"
            visible: tab.instance && tab.instance.isRecording
            text: tab.instance && tab.instance.isRecordingPaused ? qsTr("RESUME") : qsTr("PAUSE")
            onClicked: tab.instance.isRecordingPaused ? tab.instance.resumeRecording() : tab.instance.pauseRecording()
        }
        ImportButton { id: importButton; instance: tab.instance }
    }
    // Always in the layout (an empty line while not recording).
    Label {
        objectName: "recordingState"
        color: "#ff5252"
        text: !tab.instance || !tab.instance.isRecording ? ""
            : "REC " + RecorderUtils.prettyPrintTime(tab.instance.recordingProgressInSeconds, RecorderTimeFormat.HH_MM_SS_WITH_SPACES)
              + (tab.instance.isRecordingPaused ? " " + qsTr("paused") : "")
    }
    ListView {
        id: records
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 4
        model: SortFilterRecords { sourceModel: tab.instance ? tab.instance.records : null }
        delegate: CassandraRecordItem {
            required property var model
            record: model.qtObject
            instance: tab.instance
            width: records.width
            height: implicitHeight
        }
    }

    // A record's DELETE asks its instance for the confirmation, which is given here.
    ConfirmRecordDeletion {
        id: confirmRecordDeletion
        objectName: "confirmRecordDeletion"
    }
    Connections {
        target: tab.instance
        ignoreUnknownSignals: true
        function onConfirmRecordDeletion(record) { confirmRecordDeletion.ask(tab.instance, record) }
    }
}
