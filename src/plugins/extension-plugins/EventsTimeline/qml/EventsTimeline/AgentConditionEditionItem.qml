import QtQuick
import EventsTimelineModule 1.0

// Editor of an agent condition: an agent that must be started or stopped.
EventInspector.EditionItem {
    id: editor

    property var agent: item ? item.instance : null
    property bool turnOn: item ? item.shallBeStarted : true

    valid: agent !== null
    function validate() {
        EventsTimeline.updateAgentCondition(event, item, agent, turnOn)
    }

    EventInspector.ChoiceBox {
        objectName: "agentChoice"
        width: editor.fieldWidth
        textRole: "name"
        options: editor.agents(null)
        chosen: editor.agent
        placeholder: "Select an agent"
        onPicked: (agent) => editor.agent = agent
    }
    EventInspector.OnOffSwitch {
        label: "Must be :"
        isOn: editor.turnOn
        onToggled: editor.turnOn = !editor.turnOn
    }
}
