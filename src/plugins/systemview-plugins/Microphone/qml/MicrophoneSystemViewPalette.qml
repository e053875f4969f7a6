import QtQuick
import QtQuick.Controls

// The audio source of the microphone.
Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    implicitWidth: 230
    implicitHeight: 96

    Text { x: 8; y: 44; text: qsTr("Audio source"); color: "#9F9F9F"; font.family: "Asap"; font.pixelSize: 14 }
    ComboBox {
        x: 8; y: 64; width: root.width - 16
        model: root.controller && root.controller.mediaDevices ? root.controller.mediaDevices.audioInputs : []
        textRole: "description"
        displayText: count > 0 ? (currentIndex >= 0 ? currentText : qsTr("Select an input device")) : qsTr("No input device available")
        onActivated: (index) => root.controller.setInputDevice(model[index].id)
    }
}
