import QtQuick
import ZkQuick
import Arbelo.SystemView

// The IO column of a tool instance: the connection points of its controller's inputs and outputs
// over the ports the tool's painted look draws, and with showLabels the IOs' names beside them (ToolIOLabel, laid out
// as the default tool look paints them: rows of 22 centred on each edge, the trigger first, half
// the width when the other side has a port on the same row). A collapsed tool shows no names.
Item {
    id: root
    property var instance: null
    property bool active: true
    property bool showLabels: false
    readonly property var controller: root.active && root.instance !== null && root.instance.toolUuid !== undefined
                                      ? root.instance.controller : null
    readonly property bool labelsShown: root.showLabels && root.controller !== null && root.controller.isExpanded === true
    readonly property int inputTrigger: root.controller && root.controller.triggerIn ? 1 : 0
    readonly property int outputTrigger: root.controller && root.controller.triggerOut ? 1 : 0
    readonly property int inputCount: root.inputTrigger + inputs.count
    readonly property int outputCount: root.outputTrigger + outputs.count

    component Label: ToolIOLabel {
        id: label
        property int rowOnSide: 0
        property int otherSideCount: 0
        readonly property Item point: parent
        readonly property real rowWidth: root.instance ? (label.rowOnSide < label.otherSideCount ? root.instance.width / 2
                                                                                               : root.instance.width) : 0
        objectName: "ioLabel_" + (label.io ? label.io.name : "") + (label.isInput ? "_in" : "_out")
        io: label.point ? label.point.io : null
        visible: root.labelsShown
        width: Math.max(0, label.rowWidth - 16)
        height: 22
        x: label.point ? (label.isInput ? label.point.width / 2 + 14 : label.point.width / 2 - label.rowWidth + 2) : 0
        y: label.point ? label.point.height / 2 - 11 : 0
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
    Repeater {
        id: inputs
        model: root.controller ? root.controller.inputs : null
        delegate: IOConnectionPoint {
            required property var model
            required property int index
            instance: root.instance; io: model.QtObject; row: index; pointVisible: false
            Label { rowOnSide: root.inputTrigger + parent.row; otherSideCount: root.outputCount }
        }
    }
    Repeater {
        id: outputs
        model: root.controller ? root.controller.outputs : null
        delegate: IOConnectionPoint {
            required property var model
            required property int index
            instance: root.instance; io: model.QtObject; row: index; pointVisible: false
            Label { rowOnSide: root.outputTrigger + parent.row; otherSideCount: root.inputCount }
        }
    }
}
