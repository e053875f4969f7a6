import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as Kit
import EventsTimelineModule 1.0

// The page editing one event: its name, its effects, its triggering and its conditions. Every
// change goes through the model (one undo step each); the page keeps only what is being typed.
// It also holds what the editors of effects and conditions are built of (`EditionItem`,
// `ChoiceBox`, `OnOffSwitch`, `ValueField`, used as `EventInspector.ChoiceBox` and so on).
Rectangle {
    id: inspector

    property var event: null
    property bool running: false
    signal back()

    color: "#26272b"

    function commitName() {
        if (inspector.event && nameField.text !== inspector.event.name)
            EventsTimeline.renameEvent(inspector.event, nameField.text)
    }

    Rectangle {
        id: titleBar
        width: parent.width; height: 40
        color: "#1f2025"
        ContextMenuChoicePopup.SmallIconButton {
            objectName: "inspectorBackButton"
            x: 8; anchors.verticalCenter: parent.verticalCenter
            text: "\u2039"
            onClicked: {
                inspector.commitName()
                effectsSection.closeEditors()
                conditionsSection.closeEditors()
                inspector.back()
            }
        }
        Kit.DarkTextField {
            id: nameField
            objectName: "eventNameField"
            x: 40; width: parent.width - 52; height: 26
            anchors.verticalCenter: parent.verticalCenter
            enabled: !inspector.running
            placeholderText: "Event name"
            text: inspector.event ? inspector.event.name : ""
            onActiveFocusChanged: if (!activeFocus) inspector.commitName()
            onAccepted: inspector.commitName()
        }
    }

    Flickable {
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }
        contentHeight: sections.height
        clip: true
        ScrollBar.vertical: ScrollBar { width: 6 }
        Column {
            id: sections
            width: parent.width
            spacing: 8
            EffectExpander {
                id: effectsSection
                width: parent.width
                event: inspector.event
                running: inspector.running
            }
            TriggeringExpander {
                width: parent.width
                event: inspector.event
                running: inspector.running
            }
            ConditionsExpander {
                id: conditionsSection
                width: parent.width
                event: inspector.event
                running: inspector.running
            }
        }
    }

    // The root of each editor of an effect or a condition, opened in place by its section: the
    // event and the edited item, whether the content can be validated, and the lists they choose
    // from.
    component EditionItem: Column {
        id: edition

        property var event: null
        property var item: null
        property bool valid: false
        // Sends the edit to the model (one undo step); the row then leaves edit mode.
        function validate() {}

        // The objects of a list model, as an array (re-evaluated when its count changes).
        function listOf(model) {
            const objects = []
            if (!model)
                return objects
            for (let i = 0; i < model.count; ++i)
                objects.push(model.get(i))
            return objects
        }
        // The inputs (or outputs) of an agent instance: those of its class, then those its running
        // agent declares beside them (an agent may name its IOs at launch).
        function iosOf(agent, outputs) {
            if (!agent)
                return []
            return outputs ? listOf(agent.outputs).concat(listOf(agent.agentOutputs))
                           : listOf(agent.inputs).concat(listOf(agent.agentInputs))
        }
        // The agent instances of the current view, without `excluded`.
        function agents(excluded) {
            const model = EventsTimeline.agentInstances
            return model.count >= 0 ? listOf(model).filter((agent) => agent !== excluded) : []
        }

        spacing: 6
        leftPadding: 20; rightPadding: 12; topPadding: 4; bottomPadding: 8
        readonly property real fieldWidth: width - leftPadding - rightPadding
    }

    // A choice among objects (shown by `textRole`) or strings, with a placeholder while nothing is
    // chosen. The choice follows `chosen`; a person's pick is announced by `picked`.
    component ChoiceBox: ComboBox {
        id: box

        property var options: []
        property var chosen: null
        property string placeholder: ""
        signal picked(var value)

        implicitHeight: 26
        model: options
        currentIndex: options.indexOf(chosen)
        displayText: currentIndex < 0 ? placeholder : currentText
        delegate: ItemDelegate {
            readonly property string label: box.textRole ? modelData[box.textRole] : modelData
            objectName: "option_" + label
            width: box.width
            height: 26
            text: label
            highlighted: box.highlightedIndex === index
        }
        onActivated: (index) => box.picked(box.options[index])
    }

    // A label followed by an "ON"/"OFF" switch.
    component OnOffSwitch: Row {
        id: onOff

        property string label: ""
        property bool isOn: true
        signal toggled()

        spacing: 8
        Text { text: onOff.label; color: "white"; anchors.verticalCenter: parent.verticalCenter }
        Rectangle {
            objectName: "onOffSwitch"
            width: 36; height: 18; radius: 9
            color: onOff.isOn ? "#f27c21" : "#3b3c45"
            Rectangle {
                x: onOff.isOn ? parent.width - width - 2 : 2; y: 2
                width: 14; height: 14; radius: 7
                color: "white"
                Behavior on x { NumberAnimation { duration: 100 } }
            }
            TapHandler { onTapped: onOff.toggled() }
        }
        Text {
            objectName: "onOffLabel"
            text: onOff.isOn ? "ON" : "OFF"
            color: onOff.isOn ? "#f27c21" : "#9a9aa3"; font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // The value of an input, an output or an argument, by its value type: a field for integers,
    // doubles and strings, a text area for data (hexadecimal digits, on as many lines as wanted), a
    // true/false choice for booleans, nothing for impulsions. Typing keeps only what the type allows.
    component ValueField: Item {
        id: valueField

        property int valueType: IOValueType.UNKNOWN
        property string text: ""
        readonly property bool isBool: valueType === IOValueType.BOOL
        readonly property bool isData: valueType === IOValueType.DATA
        readonly property bool hasValue: valueType !== IOValueType.IMPULSION && valueType !== IOValueType.UNKNOWN
        // Line breaks alone are no data.
        readonly property bool empty: (isData ? text.replace(/\n/g, "") : text) === ""
        // A number is whole ("-" or "." alone, or a sign after digits, are none).
        readonly property bool wellFormed: valueType === IOValueType.INTEGER ? /^-?\d+$/.test(text)
                                         : valueType === IOValueType.DOUBLE ? /^-?(\d+\.?\d*|\.\d+)$/.test(text)
                                         : true
        readonly property bool valid: !hasValue || (!empty && wellFormed)
        signal edited()

        // The value to send: numbers for numeric types, a boolean, else the text.
        function typedValue() {
            switch (valueType) {
            case IOValueType.INTEGER: return parseInt(text)
            case IOValueType.DOUBLE: return parseFloat(text)
            case IOValueType.BOOL: return text === "true"
            case IOValueType.IMPULSION: return ""
            default: return text
            }
        }
        function filtered(typed) {
            switch (valueType) {
            case IOValueType.INTEGER: return typed.replace(/[^0-9-]/g, "")
            case IOValueType.DOUBLE: return typed.replace(/,/g, ".").replace(/[^0-9.\-]/g, "")
            case IOValueType.DATA: return typed.replace(/[^0-9a-fA-F\n]/g, "")
            default: return typed
            }
        }

        visible: hasValue
        onTextChanged: {
            if (field.text !== text)
                field.text = text
            if (dataArea.text !== text)
                dataArea.text = text
        }
        implicitHeight: !hasValue ? 0 : isBool ? 26 : isData ? dataScroll.height + 16 : 42

        Kit.DarkTextField {
            id: field
            objectName: "valueField"
            visible: !valueField.isBool && !valueField.isData
            width: parent.width; height: 26
            Component.onCompleted: text = valueField.text
            onTextEdited: {
                const clean = valueField.filtered(text)
                if (clean !== text)
                    text = clean
                valueField.text = clean
                valueField.edited()
            }
            onEditingFinished: valueField.edited()
        }
        // Return starts a new line; the area grows with its lines up to five, then scrolls.
        ScrollView {
            id: dataScroll
            visible: valueField.isData
            width: parent.width
            height: Math.max(26, Math.min(dataArea.contentHeight + dataArea.topPadding + dataArea.bottomPadding, 96))
            TextArea {
                id: dataArea
                objectName: "dataField"
                wrapMode: TextEdit.WrapAnywhere
                color: "white"; font.pixelSize: 13
                selectByMouse: true
                topPadding: 4; bottomPadding: 4; leftPadding: 6
                background: Rectangle { color: dataArea.activeFocus ? "#3b3c44" : "#2c2d33" }
                Component.onCompleted: text = valueField.text
                onTextChanged: {
                    if (text === valueField.text)
                        return
                    const clean = valueField.filtered(text)
                    if (clean !== text) {
                        const at = Math.max(0, cursorPosition - (text.length - clean.length))
                        text = clean
                        cursorPosition = at
                        return
                    }
                    valueField.text = clean
                    valueField.edited()
                }
                onEditingFinished: valueField.edited()
            }
        }
        Text {
            objectName: "valueError"
            visible: !valueField.isBool && (valueField.empty || !valueField.wellFormed)
            y: valueField.isData ? dataScroll.height + 2 : 28
            text: valueField.empty ? "Cannot be empty"
                : valueField.valueType === IOValueType.INTEGER ? Kit.ArbeloMessages.integerErrorMessage
                : Kit.ArbeloMessages.doubleErrorMessage
            color: "#e0564b"; font.pixelSize: 11
        }
        ChoiceBox {
            objectName: "boolChoice"
            visible: valueField.isBool
            width: parent.width
            options: ["true", "false"]
            chosen: valueField.text
            placeholder: "Select a value"
            onPicked: (value) => { valueField.text = value; valueField.edited() }
        }
    }
}
