import QtQuick
import Arbelo.SystemView

// The IO columns of a class instance: its class inputs and agent inputs on the left edge, its class
// outputs and agent outputs on the right edge, each a connection point over the port the instance's
// look paints (outputs that can be muted show the mute cross) with its name beside it (a ClassIOLabel, laid out as the exports paint it:
// half the width when the other side has an IO on the same row), and the implicit IOs of the
// instance. Each column can be left out (its points and its labels); showLabels false keeps the
// points only, for looks that write the names themselves.
Item {
    id: root
    property var instance: null
    property bool active: true
    property bool showLabels: true
    property bool showClassInputs: true
    property bool showAgentInputs: true
    property bool showClassOutputs: true
    property bool showAgentOutputs: true
    readonly property bool isClassInstance: root.active && root.instance !== null && root.instance.inputs !== undefined
                                            && root.instance.agentInputs !== undefined
    // What each side shows, for the labels' widths.
    readonly property int shownClassInputs: root.isClassInstance && root.showClassInputs ? classInputs.count : 0
    readonly property int shownInputs: root.shownClassInputs + (root.isClassInstance && root.showAgentInputs ? agentInputs.count : 0)
    readonly property int shownClassOutputs: root.isClassInstance && root.showClassOutputs ? classOutputs.count : 0
    readonly property int shownOutputs: root.shownClassOutputs + (root.isClassInstance && root.showAgentOutputs ? agentOutputs.count : 0)
    // The labels are drawn while the instance is big enough on screen for its header.
    readonly property bool labelsShown: root.isClassInstance && root.showLabels

    Repeater {
        id: classInputs
        model: root.isClassInstance && root.showClassInputs ? root.instance.inputs : null
        delegate: IOConnectionPoint {
            required property var model
            required property int index
            instance: root.instance; io: model.QtObject; row: index; pointVisible: false
            ClassIOLabel { active: root.labelsShown; rowOnSide: parent.row; otherSideCount: root.shownOutputs }
        }
    }
    Repeater {
        id: agentInputs
        model: root.isClassInstance && root.showAgentInputs ? root.instance.agentInputs : null
        delegate: IOConnectionPoint {
            required property var model
            required property int index
            instance: root.instance; io: model.QtObject; row: 1000 + index; pointVisible: false
            ClassIOLabel { active: root.labelsShown; rowOnSide: root.shownClassInputs + index; otherSideCount: root.shownOutputs }
        }
    }
    Repeater {
        id: classOutputs
        model: root.isClassInstance && root.showClassOutputs ? root.instance.outputs : null
        delegate: MutableIOConnectionPoint {
            required property var model
            required property int index
            instance: root.instance; io: model.QtObject; row: index; pointVisible: false
            ClassIOLabel { active: root.labelsShown; rowOnSide: parent.row; otherSideCount: root.shownInputs }
        }
    }
    Repeater {
        id: agentOutputs
        model: root.isClassInstance && root.showAgentOutputs ? root.instance.agentOutputs : null
        delegate: MutableIOConnectionPoint {
            required property var model
            required property int index
            instance: root.instance; io: model.QtObject; row: 1000 + index; pointVisible: false
            ClassIOLabel { active: root.labelsShown; rowOnSide: root.shownClassOutputs + index; otherSideCount: root.shownInputs }
        }
    }
    // The whole name of a cut label under the pointer.
    IOLabelTooltip {
        enabled: root.labelsShown
    }
    ImplicitIOListView {
        anchors.fill: parent
        instance: root.instance
        active: root.isClassInstance
    }
}
