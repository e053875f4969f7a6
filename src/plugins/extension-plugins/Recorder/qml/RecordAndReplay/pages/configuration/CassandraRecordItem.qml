import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RecordAndReplay 1.0

// A record of the recorder's store in the records list: its name, renamed on the recorder where
// it is confirmed (an empty name or one another record holds brings the former name back), its
// length, its replay while loaded, and its buttons: load, play or pause and stop while loaded,
// download and delete (asked first). A record deleted with its recorder leaves its row empty until
// the row goes.
RecordItem {
    id: recordRow
    objectName: "recordRow"

    RowLayout {
        Layout.fillWidth: true
        TextField {
            id: recordName
            objectName: "recordName_" + (recordRow.record ? recordRow.record.name : "")
            // (it takes the room the duration leaves, however narrow the window)
            Layout.fillWidth: true
            Layout.preferredWidth: 40
            color: "white"
            background: Rectangle {
                color: recordName.activeFocus ? "#202125" : "transparent"
                border.color: recordName.activeFocus ? "#6a6c74" : "transparent"
                radius: 2
            }
            text: recordRow.record ? recordRow.record.name : ""
            onEditingFinished: {
                const name = text.trim()
                if (recordRow.record && recordRow.instance && name !== "" && name !== recordRow.record.name
                        && !recordRow.instance.isRecordNameAlreadyUsed(name))
                    recordRow.instance.updateRecordName(recordRow.record, name)
                text = Qt.binding(() => recordRow.record ? recordRow.record.name : "")
            }
        }
        Label {
            objectName: "recordDuration"
            color: "white"
            text: recordRow.record ? RecorderUtils.prettyPrintTime(recordRow.record.durationInSeconds, RecorderTimeFormat.HH_MM_SS_ZZZ) : ""
        }
    }

    buttons: [
        Button { objectName: "loadRecordButton"; text: qsTr("LOAD"); visible: !recordRow.loaded; onClicked: recordRow.instance.loadRecord(recordRow.record) },
        Button { objectName: "playRecordButton"; text: recordRow.replaying ? qsTr("PAUSE") : qsTr("PLAY"); visible: recordRow.loaded
                 onClicked: recordRow.replaying ? recordRow.instance.pauseRecord(recordRow.record) : recordRow.instance.playRecord(recordRow.record) },
        Button { objectName: "stopRecordButton"; text: qsTr("STOP"); visible: recordRow.loaded; onClicked: recordRow.instance.stopRecord(recordRow.record) },
        Button { objectName: "downloadRecordButton"; text: qsTr("DOWNLOAD"); onClicked: recordRow.instance.downloadRecord(recordRow.record) },
        // The confirmation is the instance's: the records tab asks it.
        Button { objectName: "deleteRecordButton"; text: qsTr("DELETE"); onClicked: recordRow.instance.confirmRecordDeletion(recordRow.record) }
    ]
}
