import QtQuick
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// The "CONDITIONS" section of the inspector: the effects section's rows and editors, for the
// event's conditions in their order (not reordered); "+" creates a value or agent condition.
EffectExpander {
    id: conditions

    objectName: "conditions"
    title: "CONDITIONS"
    unknownLabel: "Unknown condition"
    model: event ? event.conditions : null
    reorderable: false
    editorFor: function(item) {
        if (!item)
            return ""
        return item.type === ConditionType.VALUE ? "ValueConditionEditionItem.qml" : "AgentConditionEditionItem.qml"
    }
    choices: ["Value", "Agent"]
    create: function(index) {
        if (index === 0) EventsTimeline.createEmptyValueCondition(conditions.event)
        else EventsTimeline.createEmptyAgentCondition(conditions.event)
    }
    remove: function(item) { EventsTimeline.deleteCondition(conditions.event, item) }
    move: function(from, to) {}
}
