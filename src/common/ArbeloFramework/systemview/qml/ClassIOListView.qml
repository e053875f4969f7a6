import QtQuick
import Arbelo.SystemView

// The IO columns of a class instance: the connection points of its class IOs and agent IOs where
// the instance paints them (outputs that can be muted show the mute cross), and those of its implicit
// IOs. The names are painted with the instance's look; showLabels adds them as items (ClassIOLabel)
// for looks that do not paint them.
Item {
    id: root
    property var instance: null
    property bool active: true
    property bool showLabels: false
    readonly property bool isClassInstance: root.active && root.instance !== null && root.instance.inputs !== undefined
                                            && root.instance.agentInputs !== undefined

    Repeater {
        model: root.isClassInstance ? root.instance.inputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }
    Repeater {
        model: root.isClassInstance ? root.instance.agentInputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: 1000 + index }
    }
    Repeater {
        model: root.isClassInstance ? root.instance.outputs : null
        delegate: MutableIOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }
    Repeater {
        model: root.isClassInstance ? root.instance.agentOutputs : null
        delegate: MutableIOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: 1000 + index }
    }
    ImplicitIOListView {
        anchors.fill: parent
        instance: root.instance
        active: root.isClassInstance
    }
    // Labels as items, beside each connection point.
    Repeater {
        model: root.isClassInstance && root.showLabels ? root.instance.inputs : null
        delegate: Item {
            required property var model
            IOText { x: 14; y: SystemViewManager.ioPosition(root.instance, model.QtObject).y - height / 2; text: model.QtObject.name }
        }
    }
    Repeater {
        model: root.isClassInstance && root.showLabels ? root.instance.outputs : null
        delegate: Item {
            required property var model
            IOText {
                x: root.width - 14 - width
                y: SystemViewManager.ioPosition(root.instance, model.QtObject).y - height / 2
                text: model.QtObject.name
                horizontalAlignment: Text.AlignRight
            }
        }
    }
}
