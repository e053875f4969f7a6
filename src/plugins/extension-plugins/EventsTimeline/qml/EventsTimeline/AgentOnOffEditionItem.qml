import QtQuick
import EventsTimelineModule 1.0

// Editor of an agent on/off effect: an agent, started or stopped.
EventInspector.EditionItem {
    id: editor

    property var agent: item ? item.instance : null
    property bool turnOn: item ? item.on : true

    valid: agent !== null
    function validate() {
        EventsTimeline.updateAgentOnOffEffect(event, item, agent, turnOn)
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
        label: "Turn to :"
        isOn: editor.turnOn
        onToggled: editor.turnOn = !editor.turnOn
    }
}
