// The icon of a push button: one centred design symbol per state.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchButton control: null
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
    readonly property string _shown: !control ? "default"
        : control.pressedState && pressedInstance.contentItem !== null ? "pressed"
        : control.hoveredState && hoveredInstance.contentItem !== null ? "hovered"
        : control.disabledState && disabledInstance.contentItem !== null ? "disabled"
        : "default"

    implicitWidth: Math.max(defaultInstance.implicitWidth, hoveredInstance.implicitWidth, pressedInstance.implicitWidth, disabledInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, hoveredInstance.implicitHeight, pressedInstance.implicitHeight, disabledInstance.implicitHeight)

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
}
