import QtQuick
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// The "CONDITIONS" section of the inspector: the event's conditions in their order, each opening
// its kind's editor in place; "+" creates a value or agent condition.
ItemsExpander {
    id: conditions

    objectName: "conditions"
    title: "CONDITIONS"
    unknownLabel: "Unknown condition"
    model: event ? event.conditions : null
    editorFor: function(item) {
        if (!item)
            return ""
        return item.type === ConditionType.VALUE ? "ValueConditionEditionItem.qml" : "AgentConditionEditionItem.qml"
    }
    choices: ["Value", "Agent"]
    onChoiceMade: (index) => {
        if (index === 0) EventsTimeline.createEmptyValueCondition(conditions.event)
        else EventsTimeline.createEmptyAgentCondition(conditions.event)
    }
    onDeleteRequested: (item) => EventsTimeline.deleteCondition(conditions.event, item)
}
