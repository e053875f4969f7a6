// The background of a check box: one design symbol per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchCheckBox control: null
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
    property alias override_pressedBackground: pressedInstance.contentItem
    property alias pressedBackground_leftPadding: pressedInstance.leftPadding
    property alias pressedBackground_rightPadding: pressedInstance.rightPadding
    property alias pressedBackground_topPadding: pressedInstance.topPadding
    property alias pressedBackground_bottomPadding: pressedInstance.bottomPadding
    property alias override_disabledBackground: disabledInstance.contentItem
    property alias disabledBackground_leftPadding: disabledInstance.leftPadding
    property alias disabledBackground_rightPadding: disabledInstance.rightPadding
    property alias disabledBackground_topPadding: disabledInstance.topPadding
    property alias disabledBackground_bottomPadding: disabledInstance.bottomPadding
    property alias override_checkedDefaultBackground: checkedDefaultInstance.contentItem
    property alias checkedDefaultBackground_leftPadding: checkedDefaultInstance.leftPadding
    property alias checkedDefaultBackground_rightPadding: checkedDefaultInstance.rightPadding
    property alias checkedDefaultBackground_topPadding: checkedDefaultInstance.topPadding
    property alias checkedDefaultBackground_bottomPadding: checkedDefaultInstance.bottomPadding
    property alias override_checkedHoveredBackground: checkedHoveredInstance.contentItem
    property alias checkedHoveredBackground_leftPadding: checkedHoveredInstance.leftPadding
    property alias checkedHoveredBackground_rightPadding: checkedHoveredInstance.rightPadding
    property alias checkedHoveredBackground_topPadding: checkedHoveredInstance.topPadding
    property alias checkedHoveredBackground_bottomPadding: checkedHoveredInstance.bottomPadding
    property alias override_checkedPressedBackground: checkedPressedInstance.contentItem
    property alias checkedPressedBackground_leftPadding: checkedPressedInstance.leftPadding
    property alias checkedPressedBackground_rightPadding: checkedPressedInstance.rightPadding
    property alias checkedPressedBackground_topPadding: checkedPressedInstance.topPadding
    property alias checkedPressedBackground_bottomPadding: checkedPressedInstance.bottomPadding
    property alias override_checkedDisabledBackground: checkedDisabledInstance.contentItem
    property alias checkedDisabledBackground_leftPadding: checkedDisabledInstance.leftPadding
    property alias checkedDisabledBackground_rightPadding: checkedDisabledInstance.rightPadding
    property alias checkedDisabledBackground_topPadding: checkedDisabledInstance.topPadding
    property alias checkedDisabledBackground_bottomPadding: checkedDisabledInstance.bottomPadding
    property alias override_partiallyCheckedDefaultBackground: partiallyCheckedDefaultInstance.contentItem
    property alias partiallyCheckedDefaultBackground_leftPadding: partiallyCheckedDefaultInstance.leftPadding
    property alias partiallyCheckedDefaultBackground_rightPadding: partiallyCheckedDefaultInstance.rightPadding
    property alias partiallyCheckedDefaultBackground_topPadding: partiallyCheckedDefaultInstance.topPadding
    property alias partiallyCheckedDefaultBackground_bottomPadding: partiallyCheckedDefaultInstance.bottomPadding
    property alias override_partiallyCheckedHoveredBackground: partiallyCheckedHoveredInstance.contentItem
    property alias partiallyCheckedHoveredBackground_leftPadding: partiallyCheckedHoveredInstance.leftPadding
    property alias partiallyCheckedHoveredBackground_rightPadding: partiallyCheckedHoveredInstance.rightPadding
    property alias partiallyCheckedHoveredBackground_topPadding: partiallyCheckedHoveredInstance.topPadding
    property alias partiallyCheckedHoveredBackground_bottomPadding: partiallyCheckedHoveredInstance.bottomPadding
    property alias override_partiallyCheckedPressedBackground: partiallyCheckedPressedInstance.contentItem
    property alias partiallyCheckedPressedBackground_leftPadding: partiallyCheckedPressedInstance.leftPadding
    property alias partiallyCheckedPressedBackground_rightPadding: partiallyCheckedPressedInstance.rightPadding
    property alias partiallyCheckedPressedBackground_topPadding: partiallyCheckedPressedInstance.topPadding
    property alias partiallyCheckedPressedBackground_bottomPadding: partiallyCheckedPressedInstance.bottomPadding
    property alias override_partiallyCheckedDisabledBackground: partiallyCheckedDisabledInstance.contentItem
    property alias partiallyCheckedDisabledBackground_leftPadding: partiallyCheckedDisabledInstance.leftPadding
    property alias partiallyCheckedDisabledBackground_rightPadding: partiallyCheckedDisabledInstance.rightPadding
    property alias partiallyCheckedDisabledBackground_topPadding: partiallyCheckedDisabledInstance.topPadding
    property alias partiallyCheckedDisabledBackground_bottomPadding: partiallyCheckedDisabledInstance.bottomPadding
    readonly property string _shown: !control ? "default"
        : control.checkedPressedState ? (checkedPressedInstance.contentItem !== null ? "checkedPressed" : pressedInstance.contentItem !== null ? "pressed" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedHoveredState ? (checkedHoveredInstance.contentItem !== null ? "checkedHovered" : hoveredInstance.contentItem !== null ? "hovered" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedDisabledState ? (checkedDisabledInstance.contentItem !== null ? "checkedDisabled" : disabledInstance.contentItem !== null ? "disabled" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedDefaultState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : control.partiallyCheckedPressedState ? (partiallyCheckedPressedInstance.contentItem !== null ? "partiallyCheckedPressed" : pressedInstance.contentItem !== null ? "pressed" : partiallyCheckedDefaultInstance.contentItem !== null ? "partiallyCheckedDefault" : "default")
        : control.partiallyCheckedHoveredState ? (partiallyCheckedHoveredInstance.contentItem !== null ? "partiallyCheckedHovered" : hoveredInstance.contentItem !== null ? "hovered" : partiallyCheckedDefaultInstance.contentItem !== null ? "partiallyCheckedDefault" : "default")
        : control.partiallyCheckedDisabledState ? (partiallyCheckedDisabledInstance.contentItem !== null ? "partiallyCheckedDisabled" : disabledInstance.contentItem !== null ? "disabled" : partiallyCheckedDefaultInstance.contentItem !== null ? "partiallyCheckedDefault" : "default")
        : control.partiallyCheckedDefaultState && partiallyCheckedDefaultInstance.contentItem !== null ? "partiallyCheckedDefault"
        : control.pressedState && pressedInstance.contentItem !== null ? "pressed"
        : control.hoveredState && hoveredInstance.contentItem !== null ? "hovered"
        : control.disabledState && disabledInstance.contentItem !== null ? "disabled"
        : "default"

    implicitWidth: Math.max(defaultInstance.implicitWidth, hoveredInstance.implicitWidth, pressedInstance.implicitWidth, disabledInstance.implicitWidth, checkedDefaultInstance.implicitWidth, checkedHoveredInstance.implicitWidth, checkedPressedInstance.implicitWidth, checkedDisabledInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, hoveredInstance.implicitHeight, pressedInstance.implicitHeight, disabledInstance.implicitHeight, checkedDefaultInstance.implicitHeight, checkedHoveredInstance.implicitHeight, checkedPressedInstance.implicitHeight, checkedDisabledInstance.implicitHeight)
    visible: control !== null

    SketchSymbolInstance {
        id: defaultInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "default" && defaultInstance.contentItem !== null
    }

    SketchSymbolInstance {
        id: hoveredInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "hovered"
    }

    SketchSymbolInstance {
        id: pressedInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "pressed"
    }

    SketchSymbolInstance {
        id: disabledInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "disabled"
    }

    SketchSymbolInstance {
        id: checkedDefaultInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "checkedDefault"
    }

    SketchSymbolInstance {
        id: checkedHoveredInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "checkedHovered"
    }

    SketchSymbolInstance {
        id: checkedPressedInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "checkedPressed"
    }

    SketchSymbolInstance {
        id: checkedDisabledInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "checkedDisabled"
    }

    SketchSymbolInstance {
        id: partiallyCheckedDefaultInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "partiallyCheckedDefault"
    }

    SketchSymbolInstance {
        id: partiallyCheckedHoveredInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "partiallyCheckedHovered"
    }

    SketchSymbolInstance {
        id: partiallyCheckedPressedInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "partiallyCheckedPressed"
    }

    SketchSymbolInstance {
        id: partiallyCheckedDisabledInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "partiallyCheckedDisabled"
    }
}
