import QtQuick
import Arbelo.SystemView
import QtQuick.Controls

// Plays what reaches "audio"; the button pauses and resumes, the ring shows the progress.
BaseToolInstanceViewRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    implicitWidth: 85
    implicitHeight: 80

    function toggle() {
        if (!controller || !controller.hasAudio) return
        if (controller.isPlaying) controller.pausePlaying(); else controller.resumePlaying()
    }
    Keys.onSpacePressed: toggle()
    Rectangle { x: 0; y: parent.height / 2 - 2; width: parent.width / 2; height: 4; color: "#F78C6C" }
    Button {
        id: play
        objectName: "playButton"
        anchors.centerIn: parent
        width: 50; height: 50
        enabled: root.controller ? root.controller.hasAudio : false
        background: Rectangle { radius: 25; color: "#4E5156"; border.width: 3; border.color: root.controller && root.controller.currentPosition > 0 && root.controller.currentPosition < 1 ? "white" : "transparent" }
        contentItem: Text {
            text: "\ue803"; color: "white"; opacity: play.enabled ? 1 : 0.4
            font.family: "ombtools-icons"; font.pixelSize: 36
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        }
        onClicked: root.toggle()
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom
        visible: root.controller ? !root.controller.hasOutputDevice : false
        text: qsTr("No audio output"); color: "#9F9F9F"; font.pixelSize: 9
    }
}
