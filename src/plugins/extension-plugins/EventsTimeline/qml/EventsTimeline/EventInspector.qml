import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as Kit
import EventsTimelineModule 1.0

// The page editing one event: its name, its effects, its triggering and its conditions. Every
// change goes through the model (one undo step each); the page keeps only what is being typed.
Rectangle {
    id: inspector

    property var event: null
    property bool running: false
    signal back()

    color: "#26272b"

    function commitName() {
        if (inspector.event && nameField.text !== inspector.event.name)
            EventsTimeline.renameEvent(inspector.event, nameField.text)
    }

    Rectangle {
        id: titleBar
        width: parent.width; height: 40
        color: "#1f2025"
        SmallIconButton {
            objectName: "inspectorBackButton"
            x: 8; anchors.verticalCenter: parent.verticalCenter
            text: "\u2039"
            onClicked: {
                inspector.commitName()
                effectsSection.closeEditors()
                conditionsSection.closeEditors()
                inspector.back()
            }
        }
        Kit.DarkTextField {
            id: nameField
            objectName: "eventNameField"
            x: 40; width: parent.width - 52; height: 26
            anchors.verticalCenter: parent.verticalCenter
            enabled: !inspector.running
            placeholderText: "Event name"
            text: inspector.event ? inspector.event.name : ""
            onActiveFocusChanged: if (!activeFocus) inspector.commitName()
            onAccepted: inspector.commitName()
        }
    }

    Flickable {
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }
        contentHeight: sections.height
        clip: true
        ScrollBar.vertical: ScrollBar { width: 6 }
        Column {
            id: sections
            width: parent.width
            spacing: 8
            ItemsExpander {
                id: effectsSection
                objectName: "effects"
                width: parent.width
                title: "EFFECTS"
                unknownLabel: "Unknown effect"
                model: inspector.event ? inspector.event.effects : null
                event: inspector.event
                running: inspector.running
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
                onMoveRequested: (from, to) => EventsTimeline.moveEffectInList(inspector.event, from + 1, to + 1)
                // Agent on/off effects are not offered here (a document's own still show and edit).
                choices: ["Value", "Service", "Mapping"]
                onChoiceMade: (index) => {
                    if (index === 0) EventsTimeline.createEmptyIOPEffect(inspector.event)
                    else if (index === 1) EventsTimeline.createEmptyServiceEffect(inspector.event)
                    else if (index === 2) EventsTimeline.createEmptyMappingEffect(inspector.event)
                }
                onDeleteRequested: (item) => EventsTimeline.deleteEffect(inspector.event, item)
            }
            TriggeringExpander {
                width: parent.width
                event: inspector.event
                running: inspector.running
            }
            ItemsExpander {
                id: conditionsSection
                objectName: "conditions"
                width: parent.width
                title: "CONDITIONS"
                unknownLabel: "Unknown condition"
                model: inspector.event ? inspector.event.conditions : null
                event: inspector.event
                running: inspector.running
                editorFor: function(item) {
                    if (!item)
                        return ""
                    return item.type === ConditionType.VALUE ? "ValueConditionEditionItem.qml" : "AgentConditionEditionItem.qml"
                }
                choices: ["Value", "Agent"]
                onChoiceMade: (index) => {
                    if (index === 0) EventsTimeline.createEmptyValueCondition(inspector.event)
                    else EventsTimeline.createEmptyAgentCondition(inspector.event)
                }
                onDeleteRequested: (item) => EventsTimeline.deleteCondition(inspector.event, item)
            }
        }
    }
}
