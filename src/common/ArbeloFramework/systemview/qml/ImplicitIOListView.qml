import QtQuick
import Arbelo.SystemView

// The implicit IOs of a group instance (inputs on its left border, outputs on its right), each a
// connection point where the instance places it.
Item {
    id: root
    property var instance: null
    property bool active: true
    readonly property bool hasImplicitIOs: root.active && root.instance !== null && root.instance.implicitInputs !== undefined
    Repeater {
        model: root.hasImplicitIOs ? root.instance.implicitInputs : null
        delegate: ImplicitIOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }
    Repeater {
        model: root.hasImplicitIOs ? root.instance.implicitOutputs : null
        delegate: ImplicitIOConnectionPoint { required property var model; required property int index; instance: root.instance; io: model.QtObject; row: index }
    }
}
