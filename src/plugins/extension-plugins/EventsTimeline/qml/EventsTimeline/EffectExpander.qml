import QtQuick
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// The "EFFECTS" section of the inspector: the event's effects in their order, reordered by their
// handle, each opening its kind's editor in place; "+" creates a value, service or mapping effect.
// (Agent on/off effects are not offered; a document's own still show and edit.)
ItemsExpander {
    id: effects

    objectName: "effects"
    title: "EFFECTS"
    unknownLabel: "Unknown effect"
    model: event ? event.effects : null
    reorderable: true
    editorFor: function(item) {
        if (!item)
            return ""
        switch (item.type) {
        case EffectType.IOP: return "IOPEffectEditionItem.qml"
        case EffectType.MAPPING: return "MappingEffectEditionItem.qml"
        case EffectType.SERVICE: return "ServiceEffectEditionItem.qml"
        case EffectType.AGENTONOFF: return "AgentOnOffEditionItem.qml"
        }
        return ""
    }
    // Orders count from 1.
    onMoveRequested: (from, to) => EventsTimeline.moveEffectInList(effects.event, from + 1, to + 1)
    choices: ["Value", "Service", "Mapping"]
    onChoiceMade: (index) => {
        if (index === 0) EventsTimeline.createEmptyIOPEffect(effects.event)
        else if (index === 1) EventsTimeline.createEmptyServiceEffect(effects.event)
        else if (index === 2) EventsTimeline.createEmptyMappingEffect(effects.event)
    }
    onDeleteRequested: (item) => EventsTimeline.deleteEffect(effects.event, item)
}
