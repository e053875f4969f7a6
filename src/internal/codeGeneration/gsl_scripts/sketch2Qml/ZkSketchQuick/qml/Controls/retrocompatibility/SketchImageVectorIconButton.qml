// A legacy image button with a centred icon symbol per state, the default one in any state
// without its own.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchImageButton {
    id: control

    property alias override_defaultIcon: defaultIconInstance.contentItem
    property alias override_hoveredIcon: hoveredIconInstance.contentItem
    property alias override_pressedIcon: pressedIconInstance.contentItem
    property alias override_disabledIcon: disabledIconInstance.contentItem
    property alias defaultIcon_leftPadding: defaultIconInstance.leftPadding
    property alias defaultIcon_rightPadding: defaultIconInstance.rightPadding
    property alias defaultIcon_topPadding: defaultIconInstance.topPadding
    property alias defaultIcon_bottomPadding: defaultIconInstance.bottomPadding
    property alias hoveredIcon_leftPadding: hoveredIconInstance.leftPadding
    property alias hoveredIcon_rightPadding: hoveredIconInstance.rightPadding
    property alias hoveredIcon_topPadding: hoveredIconInstance.topPadding
    property alias hoveredIcon_bottomPadding: hoveredIconInstance.bottomPadding
    property alias pressedIcon_leftPadding: pressedIconInstance.leftPadding
    property alias pressedIcon_rightPadding: pressedIconInstance.rightPadding
    property alias pressedIcon_topPadding: pressedIconInstance.topPadding
    property alias pressedIcon_bottomPadding: pressedIconInstance.bottomPadding
    property alias disabledIcon_leftPadding: disabledIconInstance.leftPadding
    property alias disabledIcon_rightPadding: disabledIconInstance.rightPadding
    property alias disabledIcon_topPadding: disabledIconInstance.topPadding
    property alias disabledIcon_bottomPadding: disabledIconInstance.bottomPadding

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
