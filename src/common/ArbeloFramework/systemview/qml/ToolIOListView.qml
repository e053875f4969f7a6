import QtQuick
import Arbelo.SystemView

// The IO column of a tool instance: the connection points of its controller's inputs and outputs
// where the tool paints them.
Item {
    id: root
    property var instance: null
    property bool active: true
    readonly property var controller: root.active && root.instance !== null && root.instance.toolUuid !== undefined
                                      ? root.instance.controller : null
    Repeater {
        model: root.controller ? root.controller.inputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }
    Repeater {
        model: root.controller ? root.controller.outputs : null
        delegate: IOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }
}
