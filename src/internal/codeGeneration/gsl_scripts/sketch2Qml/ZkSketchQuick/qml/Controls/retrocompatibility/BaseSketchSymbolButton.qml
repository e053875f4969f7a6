// Base of the legacy symbol buttons: one design symbol per state, the default one in any state
// without its own; flat while there is no default symbol, and then shown only while hovered or
// pressed.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchButton {
    id: control

    property alias override_defaultBackground: defaultInstance.contentItem
    property alias override_hoveredBackground: hoveredInstance.contentItem
    property alias override_pressedBackground: pressedInstance.contentItem
    property alias override_disabledBackground: disabledInstance.contentItem

    flat: defaultInstance.contentItem === null
    background: Item {
        implicitWidth: 100
        implicitHeight: 40
        visible: !control.flat || control.down || control.hovered

        SketchSymbolInstance {
            id: defaultInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.defaultState || !((control.hoveredState && hoveredInstance.contentItem !== null) || (control.pressedState && pressedInstance.contentItem !== null) || (control.disabledState && disabledInstance.contentItem !== null))
        }

        SketchSymbolInstance {
            id: hoveredInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.hoveredState && hoveredInstance.contentItem !== null
        }

        SketchSymbolInstance {
            id: pressedInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.pressedState && pressedInstance.contentItem !== null
        }

        SketchSymbolInstance {
            id: disabledInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.disabledState && disabledInstance.contentItem !== null
        }
    }
}
