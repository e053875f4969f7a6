import QtQuick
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

    // The whole name of a cut label under the pointer.
    IOLabelTooltip {
        enabled: root.labelsShown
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
