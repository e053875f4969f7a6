// A legacy symbol button with a centred icon symbol per state, the default one in any state
// without its own.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchSymbolButton {
    id: control

    property alias override_defaultIcon: defaultIconInstance.contentItem
    property alias override_hoveredIcon: hoveredIconInstance.contentItem
    property alias override_pressedIcon: pressedIconInstance.contentItem
    property alias override_disabledIcon: disabledIconInstance.contentItem

    contentItem: Item {
        implicitWidth: Math.max(defaultIconInstance.width, hoveredIconInstance.width, pressedIconInstance.width, disabledIconInstance.width)
        implicitHeight: Math.max(defaultIconInstance.height, hoveredIconInstance.height, pressedIconInstance.height, disabledIconInstance.height)

        SketchSymbolInstance {
            id: defaultIconInstance
            anchors.centerIn: parent
            hoverEnabled: false
            visible: control.defaultState || !((control.hoveredState && hoveredIconInstance.contentItem !== null) || (control.pressedState && pressedIconInstance.contentItem !== null) || (control.disabledState && disabledIconInstance.contentItem !== null))
        }

        SketchSymbolInstance {
            id: hoveredIconInstance
            anchors.centerIn: parent
            hoverEnabled: false
            visible: control.hoveredState && hoveredIconInstance.contentItem !== null
        }

        SketchSymbolInstance {
            id: pressedIconInstance
            anchors.centerIn: parent
            hoverEnabled: false
            visible: control.pressedState && pressedIconInstance.contentItem !== null
        }

        SketchSymbolInstance {
            id: disabledIconInstance
            anchors.centerIn: parent
            hoverEnabled: false
            visible: control.disabledState && disabledIconInstance.contentItem !== null
        }
    }
}
