import QtQuick
import QtQuick.Controls

// Starts the recording of a recorder that is on, or stops the one under way. A recorder without
// a store records nothing: the button is not shown.
Button {
    property var instance: null
    objectName: "recordingButton"
    visible: instance && !instance.offlineMode
    enabled: instance && instance.isOn
    text: instance && instance.isRecording ? qsTr("STOP RECORDING") : qsTr("START RECORDING")
    onClicked: instance.isRecording ? instance.stopRecording() : instance.startRecording()
}
