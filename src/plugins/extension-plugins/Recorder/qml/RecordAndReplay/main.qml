import QtQuick
import QtQuick.Controls
import RecordAndReplay 1.0

// The "Record & Replay" window: the recorders of the current view and their instances.
Item {
    id: root
    property var arbeloModule: null
    implicitWidth: 420
    implicitHeight: 726

    ListView {
        id: recorders
        objectName: "recordersList"
        anchors.fill: parent
        anchors.margins: 8
        model: root.arbeloModule ? root.arbeloModule.sortedRecorders : null
        delegate: Column {
            width: recorders.width
            Label { text: model.qtObject.classInstance ? model.qtObject.classInstance.name : "" ; font.bold: true }
            Repeater {
                model: model.qtObject.sortedInstances
                delegate: Row {
                    spacing: 8
                    Label { text: model.qtObject.name + (model.qtObject.isOn ? " (on)" : " (off)") }
                    Label { text: model.qtObject.isRecording ? "REC " + RecorderUtils.prettyPrintTime(model.qtObject.recordingProgressInSeconds, RecorderTimeFormat.HH_MM_SS_WITH_SPACES) : "" }
                }
            }
        }
    }
}
