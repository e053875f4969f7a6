import QtQuick
import ZkQuick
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
    // The whole name of a cut label under the pointer, in a tooltip: one for all the labels of the
    // column (a view shows many labels, few of them cut); from one label to another, the tooltip
    // goes and comes back.
    HoverHandler {
        id: labelTooltip
        enabled: root.labelsShown
        property Item label: null
        onPointChanged: {
            var label = null
            for (var i = 0; hovered && !label && i < root.children.length; ++i) {
                var point = root.children[i]
                for (var j = 0; !label && j < point.children.length; ++j) {
                    var l = point.children[j]
                    if (l.truncated === true && l.visible && l.objectName.indexOf("ioLabel_") === 0
                            && l.contains(l.mapFromItem(root, labelTooltip.point.position.x, labelTooltip.point.position.y)))
                        label = l
                }
            }
            if (label !== labelTooltip.label) {
                labelTooltip.label = null
                labelTooltip.label = label
            }
        }
        onHoveredChanged: if (!hovered) labelTooltip.label = null
        // Laid over the label, it shows the label's name while the label is cut.
        property Item tip: Item {
            parent: labelTooltip.label
            anchors.fill: parent
            ZkSharedTooltip.text: labelTooltip.label ? labelTooltip.label.name : ""
            ZkSharedTooltip.visible: labelTooltip.enabled && labelTooltip.label !== null && labelTooltip.label.visible
                                     && labelTooltip.label.truncated
        }
    }
    ImplicitIOListView {
        anchors.fill: parent
        instance: root.instance
        active: root.isClassInstance
    }
}
