// The feedback background of a toggle button: one design symbol per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchToggleButton control: null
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
    readonly property string _shown: !control ? "default"
        : control.checkedDisabledState ? (checkedDisabledInstance.contentItem !== null ? "checkedDisabled" : disabledInstance.contentItem !== null ? "disabled" : checkedDefaultInstance.contentItem !== null ? "checkedDefault" : "default")
        : control.checkedPressedState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : control.checkedHoveredState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : control.checkedDefaultState && checkedDefaultInstance.contentItem !== null ? "checkedDefault"
        : control.disabledState && disabledInstance.contentItem !== null ? "disabled"
        : "default"

    implicitWidth: Math.max(defaultInstance.implicitContentWidth, disabledInstance.implicitContentWidth, checkedDefaultInstance.implicitContentWidth, checkedDisabledInstance.implicitContentWidth)
    implicitHeight: Math.max(defaultInstance.implicitContentHeight, disabledInstance.implicitContentHeight, checkedDefaultInstance.implicitContentHeight, checkedDisabledInstance.implicitContentHeight)
    visible: control !== null && (!control.flat || control.down || control.hovered || !control.enabled)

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
}
