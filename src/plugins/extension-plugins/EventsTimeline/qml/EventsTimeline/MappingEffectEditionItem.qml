import QtQuick
import QtQuick.Controls
import Arbelo.SystemView 1.0
import EventsTimelineModule 1.0

// Editor of a mapping effect: an output of one agent mapped to an input of another, turned on
// or off. Each agent list leaves out the agent chosen on the other side.
EventInspector.EditionItem {
    id: editor

    property var otherAgent: item ? item.otherInstance : null
    property var output: item ? item.otherOutput : null
    property var agent: item ? item.instance : null
    property var input: item ? item.input : null
    property bool turnOn: item ? item.on : true

    valid: agent !== null && input !== null && otherAgent !== null && output !== null
           && SystemViewManager.canCreateLink(agent, input, otherAgent, output)
    function validate() {
        EventsTimeline.updateMappingEffect(event, item, agent, input, otherAgent, output, turnOn)
    }

    Text { text: "Mapping from"; color: "white" }
    EventInspector.ChoiceBox {
        objectName: "fromAgentChoice"
        width: editor.fieldWidth
        textRole: "name"
        options: editor.agents(editor.agent)
        chosen: editor.otherAgent
        placeholder: "Select an agent"
        onPicked: (agent) => { if (agent !== editor.otherAgent) { editor.otherAgent = agent; editor.output = null } }
    }
    EventInspector.ChoiceBox {
        objectName: "outputChoice"
        width: editor.fieldWidth
        textRole: "name"
        options: editor.iosOf(editor.otherAgent, true)
        chosen: editor.output
        placeholder: "Select an output"
        onPicked: (output) => editor.output = output
    }
    Text { text: "Mapping to"; color: "white" }
    EventInspector.ChoiceBox {
        objectName: "toAgentChoice"
        width: editor.fieldWidth
        textRole: "name"
        options: editor.agents(editor.otherAgent)
        chosen: editor.agent
        placeholder: "Select an agent"
        onPicked: (agent) => { if (agent !== editor.agent) { editor.agent = agent; editor.input = null } }
    }
    EventInspector.ChoiceBox {
        objectName: "inputChoice"
        width: editor.fieldWidth
        textRole: "name"
        options: editor.iosOf(editor.agent, false)
        chosen: editor.input
        placeholder: "Select an input"
        onPicked: (input) => editor.input = input
    }
    EventInspector.OnOffSwitch {
        label: "Turn to :"
        isOn: editor.turnOn
        onToggled: editor.turnOn = !editor.turnOn
    }
}
