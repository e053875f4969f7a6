import QtQuick
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// Editor of a service effect: an agent, one of its services and a value for each argument of the
// service, kept in the effect's edition copy of its arguments until validated.
EditionItem {
    id: editor

    property var agent: item ? item.instance : null
    property var service: item ? item.systemViewService : null
    readonly property var services: agent ? listOf(agent.services) : []
    readonly property var argumentItems: item && argumentsCount >= 0 ? listOf(item.editionArguments) : []
    readonly property int argumentsCount: item ? item.editionArguments.count : 0
    // Bumped whenever an argument's value changes, so that validity is evaluated again.
    property int valuesRevision: 0

    valid: {
        if (!agent || !service || valuesRevision < 0)
            return false
        for (const argument of argumentItems) {
            const type = argument.argument ? argument.argument.valueType : IOValueType.UNKNOWN
            if (type !== IOValueType.IMPULSION && (argument.value === undefined || argument.value === null
                                                   || argument.value === ""))
                return false
        }
        return true
    }
    function validate() {
        EventsTimeline.updateServiceEffect(event, item, agent, service, argumentItems.map((argument) => argument.value))
    }

    onItemChanged: if (item) item.copyArgumentsForEdition()

    ChoiceBox {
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
    ChoiceBox {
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
        model: editor.service ? editor.argumentItems : []
        delegate: Column {
            required property var modelData
            required property int index
            objectName: "argument_" + index
            width: editor.fieldWidth
            spacing: 2
            Text {
                text: qsTr("%1 (%2)").arg(modelData.argument ? modelData.argument.name : "")
                      .arg(modelData.argument ? IOValueType.enumToString(modelData.argument.valueType) : "")
                color: "#c8c8d0"
            }
            ValueField {
                width: parent.width
                valueType: modelData.argument ? modelData.argument.valueType : IOValueType.UNKNOWN
                text: modelData.value !== undefined && modelData.value !== null ? String(modelData.value) : ""
                onEdited: {
                    modelData.value = text === "" ? undefined : typedValue()
                    editor.valuesRevision++
                }
            }
        }
    }
}
