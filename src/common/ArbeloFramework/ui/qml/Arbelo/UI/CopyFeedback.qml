import QtQuick
import RuvideviArbelo.UI 1.0

// A "COPIED" label: start() shows it, and it fades out after 700 ms.
Text {
    id: root
    antialiasing: UISettings.antialiasing

    function start() {
        fade.stop();
        opacity = 1;
        visible = true;
        hideTimer.restart();
    }

    visible: false
    text: qsTr("COPIED")
    font.family: "Asap"
    font.pixelSize: 12
    font.weight: Font.Bold
    color: ArbeloTheme.orange2

    Timer {
        id: hideTimer
        interval: 700
        onTriggered: fade.start()
    }
    NumberAnimation {
        id: fade
        target: root
        property: "opacity"
        to: 0
        duration: 200
        onFinished: root.visible = false
    }
}
