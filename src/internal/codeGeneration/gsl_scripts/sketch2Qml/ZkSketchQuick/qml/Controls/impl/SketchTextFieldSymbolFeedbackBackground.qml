// The feedback background of a text field: one design symbol per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property BaseSketchTextField control: null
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
    property alias override_focusedBackground: focusedInstance.contentItem
    property alias focusedBackground_leftPadding: focusedInstance.leftPadding
    property alias focusedBackground_rightPadding: focusedInstance.rightPadding
    property alias focusedBackground_topPadding: focusedInstance.topPadding
    property alias focusedBackground_bottomPadding: focusedInstance.bottomPadding
    readonly property string _shown: !control ? "default"
        : control.disabledState && disabledInstance.contentItem !== null ? "disabled"
        : control.focusedState && focusedInstance.contentItem !== null ? "focused"
        : "default"

    implicitWidth: Math.max(defaultInstance.implicitWidth, disabledInstance.implicitWidth, focusedInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, disabledInstance.implicitHeight, focusedInstance.implicitHeight)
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
        id: focusedInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "focused"
    }
}
