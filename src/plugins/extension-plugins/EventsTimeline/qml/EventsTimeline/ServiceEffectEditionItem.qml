import QtQuick
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// Editor of a service effect: an agent, one of its services and a value for each argument of the
// service, kept in the effect's edition copy of its arguments until validated.
EventInspector.EditionItem {
    id: editor

    property var agent: item ? item.instance : null
    property var service: item ? item.systemViewService : null
    readonly property var services: agent ? listOf(agent.services) : []
    readonly property var argumentItems: item && argumentsCount >= 0 ? listOf(item.editionArguments) : []
    readonly property int argumentsCount: item ? item.editionArguments.count : 0

    // Complete once every argument's field holds a value of its type ("-" or "." alone is no
    // number, as in the other editors).
    valid: {
        if (!agent || !service || argumentRows.count !== argumentItems.length)
            return false
        for (let i = 0; i < argumentRows.count; ++i) {
            const row = argumentRows.itemAt(i)
            if (!row || !row.valid)
                return false
        }
        return true
    }
    function validate() {
        EventsTimeline.updateServiceEffect(event, item, agent, service, argumentItems.map((argument) => argument.value))
    }

    onItemChanged: if (item) item.copyArgumentsForEdition()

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
                editor.service = null
                editor.item.populateEditionArguments(null)
            }
        }
    }
    EventInspector.ChoiceBox {
        objectName: "serviceChoice"
        visible: editor.agent !== null && editor.services.length > 0
        width: editor.fieldWidth
        textRole: "name"
        options: editor.services
        chosen: editor.service
        placeholder: "Select a service"
        onPicked: (service) => {
            if (service !== editor.service) {
                editor.service = service
                editor.item.populateEditionArguments(service)
            }
        }
    }
    Text {
        objectName: "noServiceLabel"
        visible: editor.agent !== null && editor.services.length === 0
        text: "This agent has no service"
        color: "#9a9aa3"; font.italic: true
    }
    Text {
        objectName: "argumentsHeader"
        visible: editor.service !== null
        text: qsTr("Arguments (%1)").arg(editor.argumentItems.length)
        color: "white"; font.bold: true
    }
    Repeater {
        id: argumentRows
        model: editor.service ? editor.argumentItems : []
        delegate: Column {
            required property var modelData
            required property int index
            readonly property bool valid: field.valid
            objectName: "argument_" + index
            width: editor.fieldWidth
            spacing: 2
            Text {
                text: qsTr("%1 (%2)").arg(modelData.argument ? modelData.argument.name : "")
                      .arg(modelData.argument ? IOValueType.enumToString(modelData.argument.valueType) : "")
                color: "#c8c8d0"
            }
            EventInspector.ValueField {
                id: field
                width: parent.width
                valueType: modelData.argument ? modelData.argument.valueType : IOValueType.UNKNOWN
                text: modelData.value !== undefined && modelData.value !== null ? String(modelData.value) : ""
                onEdited: modelData.value = valid ? typedValue() : undefined
            }
        }
    }
}
