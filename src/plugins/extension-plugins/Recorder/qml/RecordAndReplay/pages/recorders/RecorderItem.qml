import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import RecordAndReplay 1.0

// One recorder instance in the recorders list: its state and what it does, its on/off switch and,
// while it is off, its deletion. A click elsewhere on the row selects it.
Rectangle {
    id: row
    property var instance: null
    signal selected()
    signal deletionRequested()

    objectName: "recorderRow_" + (instance ? instance.name : "")
    height: Math.max(56, rowContent.implicitHeight + 16)
    radius: 4
    color: "#34363c"

    MouseArea {
        anchors.fill: parent
        onClicked: row.selected()
    }
    RowLayout {
        id: rowContent
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8
        Rectangle {
            width: 12; height: 12; radius: 6
            color: row.instance && row.instance.isOn ? "#4caf50" : "#757575"
        }
        Column {
            Layout.fillWidth: true
            Label { text: row.instance ? row.instance.name : ""; color: "white"; font.bold: true }
            Label {
                color: "#bdbdbd"
                font.pixelSize: 11
                objectName: "recorderState"
                // The state first ("On" / "Off", as the dot), then what it does, then the
                // number of records the editor knows of it.
                readonly property int recordCount: row.instance ? row.instance.records.count : 0
                readonly property string doing: !row.instance ? ""
                    : row.instance.isRecording
                      ? "REC " + RecorderUtils.prettyPrintTime(row.instance.recordingProgressInSeconds, RecorderTimeFormat.HH_MM_SS_WITH_SPACES)
                        + (row.instance.isRecordingPaused ? " " + qsTr("paused") : "")
                    : row.instance.isReplaying ? qsTr("Currently replaying") : ""
                readonly property string counted: recordCount === 1 ? qsTr("1 record") : qsTr("%1 records").arg(recordCount)
                text: !row.instance ? ""
                    : (row.instance.isOn ? qsTr("On") : qsTr("Off")) + (doing !== "" ? " \u00b7 " + doing : "")
                      + " \u00b7 " + counted
            }
        }
        Button {
            objectName: "onOffButton"
            // What a click does, not the state (the dot and the line beside it).
            text: row.instance && row.instance.isOn ? qsTr("SWITCH OFF") : qsTr("SWITCH ON")
            // Offered only on the network: off it no recorder can be seen or started.
            enabled: NetworkConfiguration.isConnected && row.instance && (row.instance.isOn || row.instance.isRunnable)
            onClicked: row.instance.isOn ? row.instance.disconnectAgent() : row.instance.connectAgent()
        }
        Button {
            objectName: "deleteRecorderButton"
            text: qsTr("DELETE")
            visible: row.instance && !row.instance.isOn
            onClicked: row.deletionRequested()
        }
    }
}
