import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView

// The timer: play/pause and stop buttons, the duration (editable when idle) or the countdown,
// the repeat caption and, expanded, the rows of its "stop", "duration" and "repeat" inputs with
// the repeat chooser; each IO's connection point where the tool paints its port. Its body takes the
// theme's tool colours.
ToolInstanceViewItem {
    id: root
    cornerRadius: 6
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    readonly property bool started: controller ? controller.isStarted : false
    readonly property bool running: started && controller && !controller.isPaused
    implicitWidth: 250
    implicitHeight: 125

    HoverHandler { id: hover }
    // The "start" bar, from the left edge to the buttons.
    Rectangle { objectName: "startBar"; x: 0; y: 21; width: 14; height: 4; color: SystemViewTheme.ioColor(IOValueType.IMPULSION, SystemViewTheme.palette) }
    Row {
        id: buttons
        x: 14; y: 11; height: 24; spacing: 4
        S.ButtonTool {
            objectName: "playButton"
            width: 32; height: 24
            anchors.verticalCenter: parent.verticalCenter
            text: root.running ? OmbarbeloFont.iconPause : OmbarbeloFont.iconPlay
            onClicked: {
                if (!root.controller) return
                if (root.running) root.controller.pauseTime()
                else if (root.started) root.controller.continueTime()
                else root.controller.startTime()
            }
        }
        S.ButtonTool {
            objectName: "stopButton"
            visible: root.started
            width: 20; height: 20
            anchors.verticalCenter: parent.verticalCenter
            text: OmbarbeloFont.iconStop
            onClicked: if (root.controller) root.controller.stopTime()
        }
    }
    TextField {
        id: duration
        objectName: "durationField"
        visible: !root.started
        x: buttons.x + buttons.width + 6; y: 11; width: root.width - 10 - x; height: 24
        topPadding: 0; bottomPadding: 0; rightPadding: 4
        selectByMouse: false
        color: ArbeloTheme.white; horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
        font.family: "JetBrains Mono"; font.bold: true; font.pixelSize: 18
        validator: ArbeloValidators.timeOrPlainSeconds
        background: Rectangle { radius: 3; color: duration.activeFocus ? ArbeloTheme.listOver : S.ArbeloUISketchTheme.grey7bis }
        Binding on text { when: !duration.activeFocus; value: root.controller ? root.controller.timerFinalValueHMS : ""; restoreMode: Binding.RestoreNone }
        onEditingFinished: if (root.controller && text.length > 0 && acceptableInput) root.controller.updateDuration(text)
    }
    Rectangle {
        visible: root.started
        x: buttons.x + buttons.width + 6; y: 11; width: root.width - 10 - x; height: 24; radius: 3
        color: S.ArbeloUISketchTheme.grey7bis
        Text {
            objectName: "countdown"
            anchors.fill: parent; anchors.rightMargin: 4
            text: root.controller ? root.controller.countdownHMS : ""
            color: ArbeloTheme.white; font.family: "JetBrains Mono"; font.bold: true; font.pixelSize: 18
            horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
        }
    }
    Text {
        objectName: "repeatCaption"
        x: 14; y: 36; width: root.width - 24; height: 20
        horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
        color: S.ArbeloUISketchTheme.grey5
        font.family: "Asap"; font.weight: Font.Medium; font.pixelSize: 12
        text: !root.controller || root.controller.repeatValue === 0 ? ""
              : root.controller.repeatValue === -1 ? qsTr("infinite mode")
              : qsTr("%1/%2 repeats").arg(root.controller.repeaterCurrentValue).arg(root.controller.repeatValue)
    }
    // Expanded: the rows of the collapsible inputs, named 4 right of their connection points (centred
    // at 39, 61 and 83, 1 inside the left edge), the repeat chooser 4 after "repeat". Collapsed: one dot stands
    // for them while any of them is linked.
    Repeater {
        model: root.controller && root.controller.isExpanded
               ? [root.controller.stopInput, root.controller.duration, root.controller.repeater] : []
        delegate: ToolIOText {
            required property var modelData
            required property int index
            objectName: "ioRow_" + (modelData ? modelData.name : "")
            x: 16; y: 39 + 22 * index - height / 2; height: 22
            width: index === 2 ? 40 : root.width - 26
            verticalAlignment: Text.AlignVCenter
            font.family: "Asap Condensed"; font.pixelSize: 16
            text: modelData ? modelData.name : ""
        }
    }
    // The IOs' connection points, 1 inside the edge they sit on: "start" on the left of the header
    // row, "output" on the right, then "stop", "duration" and "repeat" on the left (one place for
    // them while collapsed, where they are hidden: the dot below stands for them).
    readonly property bool expanded: controller ? controller.isExpanded : false
    IOConnectionPoint {
        instance: root.instance; io: root.controller ? root.controller.startInput : null; zoom: root.zoom
        x: position.x + 1 - width / 2
    }
    IOConnectionPoint {
        instance: root.instance; io: root.controller ? root.controller.output : null; zoom: root.zoom
        x: position.x - 1 - width / 2
    }
    Repeater {
        model: root.controller ? [root.controller.stopInput, root.controller.duration, root.controller.repeater] : []
        delegate: IOConnectionPoint {
            required property var modelData
            instance: root.instance; io: modelData; zoom: root.zoom
            x: position.x + 1 - width / 2
            visible: root.expanded
        }
    }
    FakeIOConnectionPoint {
        objectName: "collapsedInputs"
        visible: root.controller ? !root.controller.isExpanded && root.controller.collapsibleInputsHaveLinks : false
        x: -width / 2 + 1; y: 39 - height / 2
    }
    // The number of repeats: shows the controller's value ("infinite" for none), and follows it
    // (undo, the "repeat" input, a loaded document). A chosen entry, or a typed number confirmed
    // with Enter or by leaving the field, is applied (a focus gained from the keyboard opens the
    // list); a cancelled or unacceptable edit shows the
    // current value again.
    S.ComboboxSmallDark {
        id: repeatChooser
        objectName: "repeatChooser"
        readonly property string valueText: !root.controller ? "0"
                                            : root.controller.repeatValue === -1 ? "infinite" : String(root.controller.repeatValue)
        // What the user typed since the value was last shown (the box itself forgets a typed text
        // that is no entry when the focus leaves it).
        property string typed: ""
        visible: root.controller ? root.controller.isExpanded && (root.hovered || hover.hovered || root.selected
                                                          || textfield.activeFocus || popup.visible) : false
        x: 60; y: 83 - height / 2; width: 100; height: 24
        editable: true
        popupScale: root.zoom
        model: ["0", "1", "5", "10", "infinite"]
        validator: RegularExpressionValidator { regularExpression: /^(infinite|\d{1,10})?$/ }
        function showValue() {
            typed = ""
            currentIndex = find(valueText)
            editText = valueText
        }
        function apply(text) {
            if (root.controller && /^(infinite|\d{1,10})$/.test(text))
                root.controller.updateRepeatValue(text)
            showValue()
        }
        onValueTextChanged: showValue()
        Component.onCompleted: showValue()
        onActivated: (index) => {
            apply(index >= 0 && textAt(index) !== "" ? textAt(index) : typed !== "" ? typed : editText)
            if (index >= 0 && !popup.visible)
                root.forceActiveFocus()
        }
        onAccepted: apply(editText)
        onUserCancel: showValue()
        Connections {
            target: repeatChooser.textfield
            function onTextEdited() { repeatChooser.typed = repeatChooser.textfield.text }
            // (the focus is the field's; a press on the box toggles the list itself)
            function onActiveFocusChanged() {
                const field = repeatChooser.textfield
                if (field.activeFocus && field.focusReason !== Qt.MouseFocusReason && !repeatChooser.popup.visible)
                    repeatChooser.popup.open()
                else if (field.activeFocus || repeatChooser.popup.visible)
                    return // (the focus went into the list)
                else if (field.isCanceled)
                    repeatChooser.showValue()
                else
                    repeatChooser.apply(repeatChooser.typed !== "" ? repeatChooser.typed : repeatChooser.editText)
            }
        }
    }
    // Expands or collapses the tool's inputs; shown while the tool is hovered or selected.
    SystemViewButtonIconDark {
        objectName: "expandButton"
        visible: root.hovered || hover.hovered || root.selected
        width: 60; height: 16
        anchors.horizontalCenter: parent.horizontalCenter; anchors.verticalCenter: parent.bottom
        text: OmbarbeloFont.iconArrowDown
        font: OmbarbeloFont.font
        rotation: root.controller && root.controller.isExpanded ? 180 : 0
        onClicked: if (root.controller) root.controller.expandOrCollapse(!root.controller.isExpanded)
    }
}
