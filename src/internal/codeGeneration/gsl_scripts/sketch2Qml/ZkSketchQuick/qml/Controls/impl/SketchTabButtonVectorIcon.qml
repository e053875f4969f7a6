// The icon of a tab button: one centred design symbol per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchTabButton control: null
    property alias override_defaultIcon: defaultInstance.contentItem
    property alias defaultIcon_leftPadding: defaultInstance.leftPadding
    property alias defaultIcon_rightPadding: defaultInstance.rightPadding
    property alias defaultIcon_topPadding: defaultInstance.topPadding
    property alias defaultIcon_bottomPadding: defaultInstance.bottomPadding
    property alias override_hoveredIcon: hoveredInstance.contentItem
    property alias hoveredIcon_leftPadding: hoveredInstance.leftPadding
    property alias hoveredIcon_rightPadding: hoveredInstance.rightPadding
    property alias hoveredIcon_topPadding: hoveredInstance.topPadding
    property alias hoveredIcon_bottomPadding: hoveredInstance.bottomPadding
    property alias override_pressedIcon: pressedInstance.contentItem
    property alias pressedIcon_leftPadding: pressedInstance.leftPadding
    property alias pressedIcon_rightPadding: pressedInstance.rightPadding
    property alias pressedIcon_topPadding: pressedInstance.topPadding
    property alias pressedIcon_bottomPadding: pressedInstance.bottomPadding
    property alias override_disabledIcon: disabledInstance.contentItem
    property alias disabledIcon_leftPadding: disabledInstance.leftPadding
    property alias disabledIcon_rightPadding: disabledInstance.rightPadding
    property alias disabledIcon_topPadding: disabledInstance.topPadding
    property alias disabledIcon_bottomPadding: disabledInstance.bottomPadding
    property alias override_checkedDefaultIcon: checkedDefaultInstance.contentItem
    property alias checkedDefaultIcon_leftPadding: checkedDefaultInstance.leftPadding
    property alias checkedDefaultIcon_rightPadding: checkedDefaultInstance.rightPadding
    property alias checkedDefaultIcon_topPadding: checkedDefaultInstance.topPadding
    property alias checkedDefaultIcon_bottomPadding: checkedDefaultInstance.bottomPadding
    property alias override_checkedHoveredIcon: checkedHoveredInstance.contentItem
    property alias checkedHoveredIcon_leftPadding: checkedHoveredInstance.leftPadding
    property alias checkedHoveredIcon_rightPadding: checkedHoveredInstance.rightPadding
    property alias checkedHoveredIcon_topPadding: checkedHoveredInstance.topPadding
    property alias checkedHoveredIcon_bottomPadding: checkedHoveredInstance.bottomPadding
    property alias override_checkedPressedIcon: checkedPressedInstance.contentItem
    property alias checkedPressedIcon_leftPadding: checkedPressedInstance.leftPadding
    property alias checkedPressedIcon_rightPadding: checkedPressedInstance.rightPadding
    property alias checkedPressedIcon_topPadding: checkedPressedInstance.topPadding
    property alias checkedPressedIcon_bottomPadding: checkedPressedInstance.bottomPadding
    property alias override_checkedDisabledIcon: checkedDisabledInstance.contentItem
    property alias checkedDisabledIcon_leftPadding: checkedDisabledInstance.leftPadding
    property alias checkedDisabledIcon_rightPadding: checkedDisabledInstance.rightPadding
    property alias checkedDisabledIcon_topPadding: checkedDisabledInstance.topPadding
    property alias checkedDisabledIcon_bottomPadding: checkedDisabledInstance.bottomPadding
    readonly property string _shown: !control ? "default"
        : control.checkedPressedState ? (checkedPressedInstance.contentItem !== null ? "checkedPressed" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedHoveredState ? (checkedHoveredInstance.contentItem !== null ? "checkedHovered" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedDisabledState ? (checkedDisabledInstance.contentItem !== null ? "checkedDisabled" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedDefaultState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : control.pressedState && pressedInstance.contentItem !== null ? "pressed"
        : control.hoveredState && hoveredInstance.contentItem !== null ? "hovered"
        : control.disabledState && disabledInstance.contentItem !== null ? "disabled"
        : "default"

    implicitWidth: Math.max(defaultInstance.width, hoveredInstance.width, pressedInstance.width, disabledInstance.width, checkedDefaultInstance.width, checkedHoveredInstance.width, checkedPressedInstance.width, checkedDisabledInstance.width)
    implicitHeight: Math.max(defaultInstance.height, hoveredInstance.height, pressedInstance.height, disabledInstance.height, checkedDefaultInstance.height, checkedHoveredInstance.height, checkedPressedInstance.height, checkedDisabledInstance.height)

    SketchSymbolInstance {
        id: defaultInstance
        anchors.centerIn: parent
        hoverEnabled: false
        visible: part._shown === "default" && defaultInstance.contentItem !== null
    }

    SketchSymbolInstance {
        id: hoveredInstance
        anchors.centerIn: parent
        hoverEnabled: false
        visible: part._shown === "hovered"
    }

    SketchSymbolInstance {
        id: pressedInstance
        anchors.centerIn: parent
        hoverEnabled: false
        visible: part._shown === "pressed"
    }

    SketchSymbolInstance {
        id: disabledInstance
        anchors.centerIn: parent
        hoverEnabled: false
        visible: part._shown === "disabled"
    }

    SketchSymbolInstance {
        id: checkedDefaultInstance
        anchors.centerIn: parent
        hoverEnabled: false
        visible: part._shown === "checkedDefault"
    }

    SketchSymbolInstance {
        id: checkedHoveredInstance
        anchors.centerIn: parent
        hoverEnabled: false
        visible: part._shown === "checkedHovered"
    }

    SketchSymbolInstance {
        id: checkedPressedInstance
        anchors.centerIn: parent
        hoverEnabled: false
        visible: part._shown === "checkedPressed"
    }

    SketchSymbolInstance {
        id: checkedDisabledInstance
        anchors.centerIn: parent
        hoverEnabled: false
        visible: part._shown === "checkedDisabled"
    }
}
