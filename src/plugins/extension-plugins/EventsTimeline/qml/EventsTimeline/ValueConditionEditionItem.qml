import QtQuick
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// Editor of a value condition: an agent, one of its outputs, an operator and the value compared.
EventInspector.EditionItem {
    id: editor

    property var agent: item ? item.instance : null
    property var output: item ? item.output : null
    property int valueOperator: item ? item.valueOperator : Operator.EQUAL

    valid: agent !== null && output !== null && value.valid
    function validate() {
        EventsTimeline.updateValueCondition(event, item, agent, output, valueOperator, value.typedValue())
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
                editor.output = null
                value.text = ""
            }
        }
    }
    EventInspector.ChoiceBox {
        objectName: "outputChoice"
        width: editor.fieldWidth
        textRole: "name"
        options: editor.iosOf(editor.agent, true)
        chosen: editor.output
        placeholder: "Select an output"
        onPicked: (output) => {
            if (output !== editor.output) {
                editor.output = output
                value.text = ""
            }
        }
    }
    EventInspector.ChoiceBox {
        objectName: "operatorChoice"
        width: editor.fieldWidth
        readonly property var keys: {
            const all = []
            for (let i = 0; i < EventsTimeline.allConditionOperators.count; ++i)
                all.push(EventsTimeline.allConditionOperators.getKey(i))
            return all
        }
        options: keys
        chosen: Operator.enumToKey(editor.valueOperator)
        onPicked: (key) => editor.valueOperator = Operator.enumFromKey(key)
    }
    Text {
        visible: editor.output !== null
        text: editor.output ? IOValueType.enumToString(editor.output.valueType) : ""
        color: "#9a9aa3"; font.pixelSize: 11
    }
    EventInspector.ValueField {
        id: value
        width: editor.fieldWidth
        valueType: editor.output ? editor.output.valueType : IOValueType.UNKNOWN
        text: editor.item && editor.item.value !== undefined && editor.item.value !== null ? String(editor.item.value) : ""
    }
}
