// Base of the legacy symbol toggle buttons: one design symbol per state, checked states falling
// back to the unchecked symbol of the same state, then to the checked default one.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchToggleButton {
    id: control

    property alias override_defaultBackground: defaultInstance.contentItem
    property alias override_hoveredBackground: hoveredInstance.contentItem
    property alias override_pressedBackground: pressedInstance.contentItem
    property alias override_disabledBackground: disabledInstance.contentItem
    property alias override_checkedDefaultBackground: checkedDefaultInstance.contentItem
    property alias override_checkedHoveredBackground: checkedHoveredInstance.contentItem
    property alias override_checkedPressedBackground: checkedPressedInstance.contentItem
    property alias override_checkedDisabledBackground: checkedDisabledInstance.contentItem
    property alias defaultBackground_leftPadding: defaultInstance.leftPadding
    property alias defaultBackground_rightPadding: defaultInstance.rightPadding
    property alias defaultBackground_topPadding: defaultInstance.topPadding
    property alias defaultBackground_bottomPadding: defaultInstance.bottomPadding
    property alias hoveredBackground_leftPadding: hoveredInstance.leftPadding
    property alias hoveredBackground_rightPadding: hoveredInstance.rightPadding
    property alias hoveredBackground_topPadding: hoveredInstance.topPadding
    property alias hoveredBackground_bottomPadding: hoveredInstance.bottomPadding
    property alias pressedBackground_leftPadding: pressedInstance.leftPadding
    property alias pressedBackground_rightPadding: pressedInstance.rightPadding
    property alias pressedBackground_topPadding: pressedInstance.topPadding
    property alias pressedBackground_bottomPadding: pressedInstance.bottomPadding
    property alias disabledBackground_leftPadding: disabledInstance.leftPadding
    property alias disabledBackground_rightPadding: disabledInstance.rightPadding
    property alias disabledBackground_topPadding: disabledInstance.topPadding
    property alias disabledBackground_bottomPadding: disabledInstance.bottomPadding
    property alias checkedDefaultBackground_leftPadding: checkedDefaultInstance.leftPadding
    property alias checkedDefaultBackground_rightPadding: checkedDefaultInstance.rightPadding
    property alias checkedDefaultBackground_topPadding: checkedDefaultInstance.topPadding
    property alias checkedDefaultBackground_bottomPadding: checkedDefaultInstance.bottomPadding
    property alias checkedHoveredBackground_leftPadding: checkedHoveredInstance.leftPadding
    property alias checkedHoveredBackground_rightPadding: checkedHoveredInstance.rightPadding
    property alias checkedHoveredBackground_topPadding: checkedHoveredInstance.topPadding
    property alias checkedHoveredBackground_bottomPadding: checkedHoveredInstance.bottomPadding
    property alias checkedPressedBackground_leftPadding: checkedPressedInstance.leftPadding
    property alias checkedPressedBackground_rightPadding: checkedPressedInstance.rightPadding
    property alias checkedPressedBackground_topPadding: checkedPressedInstance.topPadding
    property alias checkedPressedBackground_bottomPadding: checkedPressedInstance.bottomPadding
    property alias checkedDisabledBackground_leftPadding: checkedDisabledInstance.leftPadding
    property alias checkedDisabledBackground_rightPadding: checkedDisabledInstance.rightPadding
    property alias checkedDisabledBackground_topPadding: checkedDisabledInstance.topPadding
    property alias checkedDisabledBackground_bottomPadding: checkedDisabledInstance.bottomPadding
    readonly property string _shown: checkedPressedState ? (checkedPressedInstance.contentItem !== null ? "checkedPressed" : pressedInstance.contentItem !== null ? "pressed" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : checkedHoveredState ? (checkedHoveredInstance.contentItem !== null ? "checkedHovered" : hoveredInstance.contentItem !== null ? "hovered" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : checkedDisabledState ? (checkedDisabledInstance.contentItem !== null ? "checkedDisabled" : disabledInstance.contentItem !== null ? "disabled" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : checkedDefaultState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : pressedState && pressedInstance.contentItem !== null ? "pressed"
        : hoveredState && hoveredInstance.contentItem !== null ? "hovered"
        : disabledState && disabledInstance.contentItem !== null ? "disabled"
        : "default"

    background: Item {
        implicitWidth: 100
        implicitHeight: 40
        visible: !control.flat || control.down || control.hovered

        SketchSymbolInstance {
            id: defaultInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control._shown === "default" && defaultInstance.contentItem !== null
        }

        SketchSymbolInstance {
            id: hoveredInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control._shown === "hovered"
        }

        SketchSymbolInstance {
            id: pressedInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control._shown === "pressed"
        }

        SketchSymbolInstance {
            id: disabledInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control._shown === "disabled"
        }

        SketchSymbolInstance {
            id: checkedDefaultInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control._shown === "checkedDefault"
        }

        SketchSymbolInstance {
            id: checkedHoveredInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control._shown === "checkedHovered"
        }

        SketchSymbolInstance {
            id: checkedPressedInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control._shown === "checkedPressed"
        }

        SketchSymbolInstance {
            id: checkedDisabledInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control._shown === "checkedDisabled"
        }
    }
}
