import QtQuick
import Arbelo.SystemView
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.UI.Sketch.impl 1.0 as I

// Plays what reaches "audio"; the button pauses and resumes, the ring shows the progress. A link
// let go anywhere on it ends on "audio".
ToolInstanceViewItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    implicitWidth: 85
    implicitHeight: 80
    // The tool's body only while it is hovered (not dragged) or selected: else the view shows through.
    backgroundVisible: (hovered && !dragged) || selected

    // Where a link dragged over the tool ends (the connection point of its "audio" input),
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
        readonly property Item destination: audioPoint
        readonly property bool containsValidDrag: containsDrag || (!!audioPoint && audioPoint.containsValidDrag === true)
        function canCreateLink(source) {
            return !!source && !!root.instance && !!audioPoint && !!audioPoint.io
                   && SystemViewManager.canCreateLink(source.instance, source.io, root.instance, audioPoint.io)
        }
        onEntered: (drag) => { drag.accepted = canCreateLink(drag.source ? drag.source.owner : null) }
    }
    // The connection point of "audio", where the tool paints its port.
    IOConnectionPoint { id: audioPoint; instance: root.instance; io: root.controller ? root.controller.audio : null; zoom: root.zoom
                        forceContainsValidDragFeedback: linkDrop.containsDrag }

    function toggle() {
        if (!controller || !controller.hasAudio) return
        if (controller.isPlaying) controller.pausePlaying(); else controller.resumePlaying()
    }
    // Selected, the speaker takes the focus: Space (claimed before any shortcut) plays and pauses.
    onSelectedChanged: if (selected) forceActiveFocus()
    Keys.onShortcutOverride: (event) => { if (event.key === Qt.Key_Space) event.accepted = true }
    Keys.onSpacePressed: toggle()
    readonly property bool reading: controller ? controller.currentPosition > 0 && controller.currentPosition < 1 : false
    // The bar from the "audio" input, in the colour of its value type.
    Rectangle {
        objectName: "inputBar"
        x: 0; y: parent.height / 2 - 2; width: parent.width / 2 - 24; height: 4
        color: SystemViewTheme.ioColor(IOValueType.DATA, SystemViewTheme.palette)
    }
    // The progress: a white ring 3 outside the button, from the top, clockwise.
    Canvas {
        id: ring
        objectName: "progressRing"
        anchors.centerIn: parent
        width: 56; height: 56
        visible: root.controller ? root.controller.hasAudio : false
        readonly property real sweep: root.controller ? (root.controller.currentPosition * 360) % 360 : 0
        onSweepChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (sweep <= 0)
                return
            ctx.fillStyle = "white"
            ctx.beginPath()
            var start = -Math.PI / 2, end = start + sweep * Math.PI / 180
            ctx.arc(28, 28, 28, start, end, false)
            ctx.arc(28, 28, 25, end, start, true)
            ctx.closePath()
            ctx.fill()
        }
    }
    I.BigRoundButtonToolItem {
        id: play
        objectName: "playButton"
        anchors.centerIn: parent
        width: 50; height: 50
        enabled: root.controller ? root.controller.hasAudio : false
        contentItem: Item {
            Text {
                id: listenGlyph
                objectName: "listenGlyph"
                anchors.horizontalCenter: parent.horizontalCenter
                y: root.reading ? 5 : 7
                text: OmbtoolsFont.iconListen; color: "white"; opacity: play.enabled ? 1 : 0.4
                font.family: OmbtoolsFont.family; font.pixelSize: root.reading ? 24 : 36
                Behavior on font.pixelSize { NumberAnimation { duration: 100 } }
                Behavior on y { NumberAnimation { duration: 100 } }
            }
            Text {
                objectName: "stateGlyph"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom; anchors.bottomMargin: 4
                // Once the listen glyph has shrunk (its 100 ms animation finished).
                visible: root.reading && listenGlyph.font.pixelSize === 24
                text: root.controller && root.controller.isPlaying ? OmbarbeloFont.iconPause : OmbarbeloFont.iconPlay
                color: "white"; font.family: OmbarbeloFont.family; font.pixelSize: 22
            }
        }
        // A click selects the tool first.
        onClicked: {
            if (!root.selected)
                root.selectInstance()
            root.toggle()
        }
    }
    Text {
        objectName: "noOutput"
        anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom
        visible: root.controller ? !root.controller.hasOutputDevice : false
        // (on the view's background: light on the dark theme, dark on the light one)
        text: qsTr("No audio output"); color: SystemViewTheme.isDark ? S.ArbeloUISketchTheme.ombGreyGrey4 : SystemViewTheme.grey6
        font.family: "Asap"; font.pixelSize: 9
    }
}
