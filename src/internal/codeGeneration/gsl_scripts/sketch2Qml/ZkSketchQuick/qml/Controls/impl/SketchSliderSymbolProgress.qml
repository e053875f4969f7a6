// The filled part of a slider's track: a design symbol, enabled or disabled.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchSlider control: null
    property alias override_defaultProgress: defaultInstance.contentItem
    property alias defaultProgress_leftPadding: defaultInstance.leftPadding
    property alias defaultProgress_rightPadding: defaultInstance.rightPadding
    property alias defaultProgress_topPadding: defaultInstance.topPadding
    property alias defaultProgress_bottomPadding: defaultInstance.bottomPadding
    property alias override_disabledProgress: disabledInstance.contentItem
    property alias disabledProgress_leftPadding: disabledInstance.leftPadding
    property alias disabledProgress_rightPadding: disabledInstance.rightPadding
    property alias disabledProgress_topPadding: disabledInstance.topPadding
    property alias disabledProgress_bottomPadding: disabledInstance.bottomPadding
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
