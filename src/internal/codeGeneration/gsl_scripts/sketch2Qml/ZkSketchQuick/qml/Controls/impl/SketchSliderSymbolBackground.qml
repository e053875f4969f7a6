// The track of a slider: a design symbol, enabled or disabled.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchSlider control: null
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
    readonly property string _shown: !control ? "default"
        : control.disabledState && disabledInstance.contentItem !== null ? "disabled"
        : "default"

    implicitWidth: Math.max(defaultInstance.implicitWidth, disabledInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, disabledInstance.implicitHeight)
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
}
