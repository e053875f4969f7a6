import QtQuick
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// Editor of a value effect: an agent, one of its inputs and the value written into it.
EventInspector.EditionItem {
    id: editor

    property var agent: item ? item.instance : null
    property var input: item ? item.io : null

    valid: agent !== null && input !== null && value.valid
    function validate() {
        EventsTimeline.updateIOPEffect(event, item, agent, input, value.typedValue())
    }

    EventInspector.ChoiceBox {
        objectName: "agentChoice"
        width: editor.fieldWidth
        textRole: "name"
        options: editor.agents(null)
        chosen: editor.agent
        placeholder: "Select an agent"
        onPicked: (agent) => {
            if (agent !== editor.agent) {
                editor.agent = agent
                editor.input = null
                value.text = ""
            }
        }
    }
    EventInspector.ChoiceBox {
        objectName: "inputChoice"
        width: editor.fieldWidth
        textRole: "name"
        options: editor.iosOf(editor.agent, false)
        chosen: editor.input
        placeholder: "Select an input"
        onPicked: (input) => {
            if (input !== editor.input) {
                editor.input = input
                value.text = ""
            }
        }
    }
    Text {
        objectName: "valueTypeLabel"
        visible: editor.input !== null
        text: editor.input ? IOValueType.enumToString(editor.input.valueType) : ""
        color: "#9a9aa3"; font.pixelSize: 11
    }
    EventInspector.ValueField {
        id: value
        width: editor.fieldWidth
        valueType: editor.input ? editor.input.valueType : IOValueType.UNKNOWN
        text: editor.item && editor.item.value !== undefined && editor.item.value !== null ? String(editor.item.value) : ""
    }
}
