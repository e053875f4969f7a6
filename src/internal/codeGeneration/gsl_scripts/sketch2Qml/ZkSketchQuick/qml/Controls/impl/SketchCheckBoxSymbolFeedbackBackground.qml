// The feedback background of a check box: one design symbol per state.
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
    property alias override_partiallyCheckedDisabledBackground: partiallyCheckedDisabledInstance.contentItem
    property alias partiallyCheckedDisabledBackground_leftPadding: partiallyCheckedDisabledInstance.leftPadding
    property alias partiallyCheckedDisabledBackground_rightPadding: partiallyCheckedDisabledInstance.rightPadding
    property alias partiallyCheckedDisabledBackground_topPadding: partiallyCheckedDisabledInstance.topPadding
    property alias partiallyCheckedDisabledBackground_bottomPadding: partiallyCheckedDisabledInstance.bottomPadding
    readonly property string _shown: !control ? "default"
        : control.checkedDisabledState ? (checkedDisabledInstance.contentItem !== null ? "checkedDisabled" : disabledInstance.contentItem !== null ? "disabled" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedPressedState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : control.checkedHoveredState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : control.checkedDefaultState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : control.partiallyCheckedDisabledState ? (partiallyCheckedDisabledInstance.contentItem !== null ? "partiallyCheckedDisabled" : disabledInstance.contentItem !== null ? "disabled" : partiallyCheckedDefaultInstance.contentItem !== null ? "partiallyCheckedDefault" : "default")
        : control.partiallyCheckedPressedState && partiallyCheckedDefaultInstance.contentItem !== null ? "partiallyCheckedDefault"
        : control.partiallyCheckedHoveredState && partiallyCheckedDefaultInstance.contentItem !== null ? "partiallyCheckedDefault"
        : control.partiallyCheckedDefaultState && partiallyCheckedDefaultInstance.contentItem !== null ? "partiallyCheckedDefault"
        : control.disabledState && disabledInstance.contentItem !== null ? "disabled"
        : "default"

    implicitWidth: Math.max(defaultInstance.implicitWidth, disabledInstance.implicitWidth, checkedDefaultInstance.implicitWidth, checkedDisabledInstance.implicitWidth, partiallyCheckedDefaultInstance.implicitWidth, partiallyCheckedDisabledInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, disabledInstance.implicitHeight, checkedDefaultInstance.implicitHeight, checkedDisabledInstance.implicitHeight, partiallyCheckedDefaultInstance.implicitHeight, partiallyCheckedDisabledInstance.implicitHeight)
    visible: control !== null

    SketchSymbolInstance {
        id: defaultInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "default" && defaultInstance.contentItem !== null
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
        id: partiallyCheckedDisabledInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "partiallyCheckedDisabled"
    }
}
