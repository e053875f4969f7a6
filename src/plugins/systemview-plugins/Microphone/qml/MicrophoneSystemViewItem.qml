import QtQuick
import Arbelo.SystemView
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.UI.Sketch.impl 1.0 as I

// Push to talk: hold the button (or Space) to record; released, the recording goes to "voice". A
// link let go anywhere on it starts at "voice".
ToolInstanceViewItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    readonly property bool hasDevice: controller ? controller.hasInputDevice : false
    implicitWidth: 80
    implicitHeight: 80
    // The tool's body only while it is hovered (not dragged) or selected: else the view shows through.
    backgroundVisible: (hovered && !dragged) || selected

    // Where a link dragged over the tool ends (the connection point of its "voice" output),
    // and whether the link over it is one the tool takes.
    destination: linkDrop.destination
    readonly property alias containsValidDrag: linkDrop.containsValidDrag
    DropArea {
        id: linkDrop
        objectName: "linkDropArea"
        anchors.fill: parent
        keys: ["IO", "TRIGGER"]
        // Whether the tool takes the link over it.
        // The connection point the link over the tool ends on.
        readonly property Item destination: voicePoint
        readonly property bool containsValidDrag: containsDrag || (!!voicePoint && voicePoint.containsValidDrag === true)
        function canCreateLink(source) {
            return !!source && !!root.instance && !!voicePoint && !!voicePoint.io
                   && SystemViewManager.canCreateLink(source.instance, source.io, root.instance, voicePoint.io)
        }
        onEntered: (drag) => { drag.accepted = canCreateLink(drag.source ? drag.source.owner : null) }
    }
    // The connection point of "voice", where the tool paints its port.
    IOConnectionPoint { id: voicePoint; instance: root.instance; io: root.controller ? root.controller.outputVoice : null; zoom: root.zoom
                        forceContainsValidDragFeedback: linkDrop.containsDrag }
    // Selected, the microphone takes the focus: Space (claimed before any shortcut) is its button.
    onSelectedChanged: if (selected) forceActiveFocus()
    Keys.onShortcutOverride: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }
    Keys.onPressed: (event) => { if (event.key === Qt.Key_Space && !event.isAutoRepeat && root.controller) { if (talk.enabled) root.controller.startRecord(); event.accepted = true } }
    Keys.onReleased: (event) => { if (event.key === Qt.Key_Space && !event.isAutoRepeat && root.controller) { root.controller.stopTimer(); event.accepted = true } }

    // The bar to the "voice" output, in the colour of its value type.
    Rectangle {
        objectName: "outputBar"
        x: parent.width / 2 + 24; y: parent.height / 2 - 2; width: parent.width / 2 - 24; height: 4
        color: SystemViewTheme.ioColor(IOValueType.DATA, SystemViewTheme.palette)
    }
    I.BigRoundButtonToolItem {
        id: talk
        objectName: "talkButton"
        anchors.centerIn: parent
        width: 50; height: 50
        enabled: root.controller ? root.controller.isEnabled && root.hasDevice : false
        pressedColor: root.controller && root.controller.isWarning ? blinkColour.color : S.ArbeloUISketchTheme.grey10
        contentItem: Item {
            Text {
                objectName: "talkGlyph"
                anchors.horizontalCenter: parent.horizontalCenter
                y: root.recording ? 4 : (parent.height - height) / 2
                text: root.hasDevice ? OmbtoolsFont.iconPushToTalk : OmbtoolsFont.iconNoMic
                color: "white"; opacity: talk.enabled ? 1 : 0.4
                font.family: OmbtoolsFont.family; font.pixelSize: root.recording ? 20 : 36
                Behavior on font.pixelSize { NumberAnimation { duration: 100 } }
            }
            AnimSpectro {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 4 + 20 + 3
                visible: root.recording
            }
        }
        onPressed: if (root.controller) root.controller.startRecord()
        onReleased: if (root.controller) root.controller.stopTimer()
        onCanceled: if (root.controller) root.controller.stopTimerAndCancel()
    }
    // The warning: the pressed button blinks between two greys, faster and faster over 10 s.
    readonly property bool recording: controller ? controller.isRecording : false
    property real warningStart: 0
    Item {
        id: blinkColour
        property color color: S.ArbeloUISketchTheme.grey9
        property bool on: false
        Behavior on color { ColorAnimation { id: blinkAnimation; duration: 1000 } }
    }
    Timer {
        id: blink
        repeat: true
        running: root.controller ? root.controller.isWarning : false
        interval: blinkAnimation.duration
        onRunningChanged: { if (running) root.warningStart = Date.now(); blinkColour.on = false; blinkColour.color = S.ArbeloUISketchTheme.grey9 }
        onTriggered: {
            var elapsed = Math.min(10000, Date.now() - root.warningStart)
            blinkAnimation.duration = 1000 - 800 * elapsed / 10000
            blinkColour.on = !blinkColour.on
            blinkColour.color = blinkColour.on ? S.ArbeloUISketchTheme.grey10 : S.ArbeloUISketchTheme.grey9
        }
    }
    ToolTip.visible: root.controller ? root.controller.lastError.length > 0 : false
    ToolTip.text: root.controller ? root.controller.lastError : ""
}
