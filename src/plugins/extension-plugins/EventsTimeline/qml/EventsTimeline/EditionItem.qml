import QtQuick
import QtQuick.Controls
import EventsTimelineModule 1.0

// What the editors of effects and conditions share: the event and the edited item, whether the
// content can be validated, and the lists they choose from.
Column {
    id: edition

    property var event: null
    property var item: null
    property bool valid: false
    // Sends the edit to the model (one undo step); the row then leaves edit mode.
    function validate() {}

    // The objects of a list model, as an array (re-evaluated when its count changes).
    function listOf(model) {
        const objects = []
        if (!model)
            return objects
        for (let i = 0; i < model.count; ++i)
            objects.push(model.get(i))
        return objects
    }
    // The inputs (or outputs) of an agent instance: those of its class, then those its running
    // agent declares beside them (an agent may name its IOs at launch).
    function iosOf(agent, outputs) {
        if (!agent)
            return []
        return outputs ? listOf(agent.outputs).concat(listOf(agent.agentOutputs))
                       : listOf(agent.inputs).concat(listOf(agent.agentInputs))
    }
    // The agent instances of the current view, without `excluded`.
    function agents(excluded) {
        const model = EventsTimeline.agentInstances
        return model.count >= 0 ? listOf(model).filter((agent) => agent !== excluded) : []
    }

    spacing: 6
    leftPadding: 20; rightPadding: 12; topPadding: 4; bottomPadding: 8
    readonly property real fieldWidth: width - leftPadding - rightPadding
}
