// The indicator of a radio button: one centred design symbol per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchRadioButton control: null
    property alias override_defaultIndicator: defaultInstance.contentItem
    property alias defaultIndicator_leftPadding: defaultInstance.leftPadding
    property alias defaultIndicator_rightPadding: defaultInstance.rightPadding
    property alias defaultIndicator_topPadding: defaultInstance.topPadding
    property alias defaultIndicator_bottomPadding: defaultInstance.bottomPadding
    property alias override_hoveredIndicator: hoveredInstance.contentItem
    property alias hoveredIndicator_leftPadding: hoveredInstance.leftPadding
    property alias hoveredIndicator_rightPadding: hoveredInstance.rightPadding
    property alias hoveredIndicator_topPadding: hoveredInstance.topPadding
    property alias hoveredIndicator_bottomPadding: hoveredInstance.bottomPadding
    property alias override_pressedIndicator: pressedInstance.contentItem
    property alias pressedIndicator_leftPadding: pressedInstance.leftPadding
    property alias pressedIndicator_rightPadding: pressedInstance.rightPadding
    property alias pressedIndicator_topPadding: pressedInstance.topPadding
    property alias pressedIndicator_bottomPadding: pressedInstance.bottomPadding
    property alias override_disabledIndicator: disabledInstance.contentItem
    property alias disabledIndicator_leftPadding: disabledInstance.leftPadding
    property alias disabledIndicator_rightPadding: disabledInstance.rightPadding
    property alias disabledIndicator_topPadding: disabledInstance.topPadding
    property alias disabledIndicator_bottomPadding: disabledInstance.bottomPadding
    property alias override_checkedDefaultIndicator: checkedDefaultInstance.contentItem
    property alias checkedDefaultIndicator_leftPadding: checkedDefaultInstance.leftPadding
    property alias checkedDefaultIndicator_rightPadding: checkedDefaultInstance.rightPadding
    property alias checkedDefaultIndicator_topPadding: checkedDefaultInstance.topPadding
    property alias checkedDefaultIndicator_bottomPadding: checkedDefaultInstance.bottomPadding
    property alias override_checkedHoveredIndicator: checkedHoveredInstance.contentItem
    property alias checkedHoveredIndicator_leftPadding: checkedHoveredInstance.leftPadding
    property alias checkedHoveredIndicator_rightPadding: checkedHoveredInstance.rightPadding
    property alias checkedHoveredIndicator_topPadding: checkedHoveredInstance.topPadding
    property alias checkedHoveredIndicator_bottomPadding: checkedHoveredInstance.bottomPadding
    property alias override_checkedPressedIndicator: checkedPressedInstance.contentItem
    property alias checkedPressedIndicator_leftPadding: checkedPressedInstance.leftPadding
    property alias checkedPressedIndicator_rightPadding: checkedPressedInstance.rightPadding
    property alias checkedPressedIndicator_topPadding: checkedPressedInstance.topPadding
    property alias checkedPressedIndicator_bottomPadding: checkedPressedInstance.bottomPadding
    property alias override_checkedDisabledIndicator: checkedDisabledInstance.contentItem
    property alias checkedDisabledIndicator_leftPadding: checkedDisabledInstance.leftPadding
    property alias checkedDisabledIndicator_rightPadding: checkedDisabledInstance.rightPadding
    property alias checkedDisabledIndicator_topPadding: checkedDisabledInstance.topPadding
    property alias checkedDisabledIndicator_bottomPadding: checkedDisabledInstance.bottomPadding
    readonly property string _shown: !control ? "default"
        : control.checkedPressedState ? (checkedPressedInstance.contentItem !== null ? "checkedPressed" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedHoveredState ? (checkedHoveredInstance.contentItem !== null ? "checkedHovered" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedDisabledState ? (checkedDisabledInstance.contentItem !== null ? "checkedDisabled" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedDefaultState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : control.pressedState && pressedInstance.contentItem !== null ? "pressed"
        : control.hoveredState && hoveredInstance.contentItem !== null ? "hovered"
        : control.disabledState && disabledInstance.contentItem !== null ? "disabled"
        : "default"

    implicitWidth: Math.max(defaultInstance.implicitWidth, hoveredInstance.implicitWidth, pressedInstance.implicitWidth, disabledInstance.implicitWidth, checkedDefaultInstance.implicitWidth, checkedHoveredInstance.implicitWidth, checkedPressedInstance.implicitWidth, checkedDisabledInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, hoveredInstance.implicitHeight, pressedInstance.implicitHeight, disabledInstance.implicitHeight, checkedDefaultInstance.implicitHeight, checkedHoveredInstance.implicitHeight, checkedPressedInstance.implicitHeight, checkedDisabledInstance.implicitHeight)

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
