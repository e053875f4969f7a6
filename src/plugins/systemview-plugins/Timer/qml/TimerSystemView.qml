import QtQuick
import QtQuick.Controls
import Arbelo.SystemView

// The timer: play/pause and stop buttons, the duration (editable when idle) or the countdown,
// the repeat caption and, expanded, the repeat chooser.
BaseToolInstanceViewRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    readonly property bool started: controller ? controller.isStarted : false
    readonly property bool running: started && controller && !controller.isPaused
    implicitWidth: 250
    implicitHeight: 125

    Rectangle { anchors.fill: parent; radius: 6; color: "#33363C" }
    Row {
        x: 14; y: 11; spacing: 4
        Button {
            objectName: "playButton"
            width: 32; height: 24
            text: root.running ? "❚❚" : "▶"
            onClicked: {
                if (!root.controller) return
                if (root.running) root.controller.pauseTime()
                else if (root.started) root.controller.continueTime()
                else root.controller.startTime()
            }
        }
        Button {
            objectName: "stopButton"
            visible: root.started
            width: 20; height: 20
            text: "■"
            onClicked: if (root.controller) root.controller.stopTime()
        }
    }
    TextField {
        id: duration
        objectName: "durationField"
        visible: !root.started
        x: 52; y: 11; width: root.width - 62; height: 24
        color: "white"; horizontalAlignment: Text.AlignRight
        font.family: "JetBrains Mono"; font.bold: true; font.pixelSize: 18
        background: Rectangle { radius: 3; color: duration.activeFocus ? "#44474E" : "#2D3037" }
        Binding on text { when: !duration.activeFocus; value: root.controller ? root.controller.timerFinalValueHMS : "" }
        onEditingFinished: if (root.controller && text.length > 0) root.controller.updateDuration(text)
    }
    Rectangle {
        visible: root.started
        x: 76; y: 11; width: root.width - 86; height: 24; radius: 3; color: "#2D3037"
        Text {
            objectName: "countdown"
            anchors.fill: parent; anchors.rightMargin: 4
            text: root.controller ? root.controller.countdownHMS : ""
            color: "white"; font.family: "JetBrains Mono"; font.bold: true; font.pixelSize: 18
            horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
        }
    }
    Text {
        x: 52; y: 36; width: root.width - 62; height: 20
        horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
        color: "#787D86"; font.family: "Asap"; font.pixelSize: 12
        text: !root.controller || root.controller.repeatValue === 0 ? ""
              : root.controller.repeatValue === -1 ? qsTr("infinite mode")
              : qsTr("%1/%2 repeats").arg(root.controller.repeaterCurrentValue).arg(root.controller.repeatValue)
    }
    ComboBox {
        objectName: "repeatChooser"
        visible: root.controller ? root.controller.isExpanded : false
        x: 60; y: 76; width: 100; height: 24
        editable: true
        model: ["0", "1", "5", "10", "infinite"]
        validator: RegularExpressionValidator { regularExpression: /^(infinite|\d{1,10})?$/ }
        onActivated: if (root.controller) root.controller.updateRepeatValue(currentText)
        onAccepted: if (root.controller) root.controller.updateRepeatValue(editText)
    }
}
