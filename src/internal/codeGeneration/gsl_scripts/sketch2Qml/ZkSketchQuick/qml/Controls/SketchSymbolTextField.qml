import QtQuick 2.15
import ZkSketchQuick 1.0

// A text field showing one design symbol per state.
BaseSketchTextField {
    id: control

    property alias override_defaultBackground: defaultInstance.contentItem
    property alias defaultBackground_leftPadding: defaultInstance.leftPadding
    property alias defaultBackground_rightPadding: defaultInstance.rightPadding
    property alias defaultBackground_topPadding: defaultInstance.topPadding
    property alias defaultBackground_bottomPadding: defaultInstance.bottomPadding
    property alias override_hoveredBackground: hoveredInstance.contentItem
    property alias hoveredBackground_leftPadding: hoveredInstance.leftPadding
    property alias hoveredBackground_rightPadding: hoveredInstance.rightPadding
    property alias hoveredBackground_topPadding: hoveredInstance.topPadding
    property alias hoveredBackground_bottomPadding: hoveredInstance.bottomPadding
    property alias override_focusedBackground: focusedInstance.contentItem
    property alias focusedBackground_leftPadding: focusedInstance.leftPadding
    property alias focusedBackground_rightPadding: focusedInstance.rightPadding
    property alias focusedBackground_topPadding: focusedInstance.topPadding
    property alias focusedBackground_bottomPadding: focusedInstance.bottomPadding
    property alias override_errorBackground: errorInstance.contentItem
    property alias errorBackground_leftPadding: errorInstance.leftPadding
    property alias errorBackground_rightPadding: errorInstance.rightPadding
    property alias errorBackground_topPadding: errorInstance.topPadding
    property alias errorBackground_bottomPadding: errorInstance.bottomPadding
    property alias override_disabledBackground: disabledInstance.contentItem
    property alias disabledBackground_leftPadding: disabledInstance.leftPadding
    property alias disabledBackground_rightPadding: disabledInstance.rightPadding
    property alias disabledBackground_topPadding: disabledInstance.topPadding
    property alias disabledBackground_bottomPadding: disabledInstance.bottomPadding

    background: Item {
        implicitWidth: 100
        implicitHeight: 40

        SketchSymbolInstance {
            id: defaultInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: defaultInstance.contentItem !== null && (control.defaultState || !(errorInstance.visible || hoveredInstance.visible || focusedInstance.visible || disabledInstance.visible))
        }
        SketchSymbolInstance {
            id: hoveredInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.hoveredState && hoveredInstance.contentItem !== null && !errorInstance.visible
        }
        SketchSymbolInstance {
            id: focusedInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.focusedState && focusedInstance.contentItem !== null && !errorInstance.visible
        }
        SketchSymbolInstance {
            id: errorInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.errorState && errorInstance.contentItem !== null
        }
        SketchSymbolInstance {
            id: disabledInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.disabledState && disabledInstance.contentItem !== null
        }
    }
}
