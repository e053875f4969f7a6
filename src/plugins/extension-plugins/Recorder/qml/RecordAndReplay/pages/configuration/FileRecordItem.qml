import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RecordAndReplay 1.0

// The record file the recorder holds: its name and folder (the record of a file is named by the
// file's path), its length, and, while it is loaded, its replay with play or pause and stop.
RecordItem {
    id: fileRecord
    objectName: "fileRecord"
    readonly property string path: record ? record.name : ""
    readonly property int nameStart: path.search(/[^\/\\]*$/)
    buttonsShown: loaded

    // The name takes the room the length leaves. Anchored, not laid out: the card is hidden until a
    // file is loaded, and a row layout kept the width the length had while it was empty (none: its
    // text ran out of the window) until the tab was shown again.
    Item {
        Layout.fillWidth: true
        implicitHeight: Math.max(fileName.implicitHeight, fileLength.implicitHeight)
        Label {
            id: fileName
            objectName: "fileRecordName"
            anchors { left: parent.left; right: fileLength.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
            elide: Text.ElideMiddle
            color: "white"
            font.bold: true
            text: fileRecord.path.slice(fileRecord.nameStart)
        }
        Label {
            id: fileLength
            objectName: "recordDuration"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            color: "white"
            text: fileRecord.record ? RecorderUtils.prettyPrintTime(fileRecord.record.durationInSeconds, RecorderTimeFormat.HH_MM_SS_ZZZ) : ""
        }
    }
    Label {
        objectName: "fileRecordFolder"
        Layout.fillWidth: true
        Layout.preferredWidth: 40
        visible: text !== ""
        elide: Text.ElideMiddle
        color: "#bdbdbd"
        font.pixelSize: 11
        text: fileRecord.path.slice(0, Math.max(fileRecord.nameStart - 1, 0))
    }

    buttons: [
        Button { objectName: "filePlayButton"; text: fileRecord.replaying ? qsTr("PAUSE") : qsTr("PLAY")
                 onClicked: fileRecord.replaying ? fileRecord.instance.pauseRecord(fileRecord.record) : fileRecord.instance.playRecord(fileRecord.record) },
        Button { objectName: "fileStopButton"; text: qsTr("STOP"); onClicked: fileRecord.instance.stopRecord(fileRecord.record) }
    ]
}
