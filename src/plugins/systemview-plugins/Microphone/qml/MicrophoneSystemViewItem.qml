import QtQuick
import QtQuick.Controls

// Push to talk: hold the button (or Space) to record; released, the recording goes to "voice".
Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property bool allowsHorizontalResizing: false
    readonly property bool allowsVerticalResizing: false
    readonly property bool hasDevice: controller ? controller.hasInputDevice : false
    implicitWidth: 80
    implicitHeight: 80
    focus: true

    Keys.onPressed: (event) => { if (event.key === Qt.Key_Space && !event.isAutoRepeat && root.controller) { root.controller.startRecord(); event.accepted = true } }
    Keys.onReleased: (event) => { if (event.key === Qt.Key_Space && !event.isAutoRepeat && root.controller) { root.controller.stopTimer(); event.accepted = true } }

    Rectangle { x: parent.width / 2; y: parent.height / 2 - 2; width: parent.width / 2; height: 4; color: "#F78C6C" }
    Button {
        id: talk
        objectName: "talkButton"
        anchors.centerIn: parent
        width: 50; height: 50
        enabled: root.controller ? root.controller.isEnabled && root.hasDevice : false
        background: Rectangle {
            radius: 25
            color: root.controller && root.controller.isWarning ? (blink.on ? "#6E7178" : "#4E5156") : "#4E5156"
        }
        contentItem: Text {
            objectName: "talkGlyph"
            text: root.hasDevice ? "\ue80b" : "\ue817"
            color: "white"; opacity: talk.enabled ? 1 : 0.4
            font.family: "ombtools-icons"; font.pixelSize: root.controller && root.controller.isRecording ? 20 : 36
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        }
        onPressed: if (root.controller) root.controller.startRecord()
        onReleased: if (root.controller) root.controller.stopTimer()
        onCanceled: if (root.controller) root.controller.stopTimerAndCancel()
    }
    Timer { id: blink; property bool on: false; interval: 500; repeat: true; running: root.controller ? root.controller.isWarning : false; onTriggered: on = !on }
    ToolTip.visible: root.controller ? root.controller.lastError.length > 0 : false
    ToolTip.text: root.controller ? root.controller.lastError : ""
}
