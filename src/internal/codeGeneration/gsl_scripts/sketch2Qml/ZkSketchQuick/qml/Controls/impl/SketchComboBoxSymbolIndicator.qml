// The indicator of a combo box: a design symbol, enabled or disabled.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property SketchComboBox control: null
    property alias override_defaultIndicator: defaultInstance.contentItem
    property alias defaultIndicator_leftPadding: defaultInstance.leftPadding
    property alias defaultIndicator_rightPadding: defaultInstance.rightPadding
    property alias defaultIndicator_topPadding: defaultInstance.topPadding
    property alias defaultIndicator_bottomPadding: defaultInstance.bottomPadding
    property alias override_disabledIndicator: disabledInstance.contentItem
    property alias disabledIndicator_leftPadding: disabledInstance.leftPadding
    property alias disabledIndicator_rightPadding: disabledInstance.rightPadding
    property alias disabledIndicator_topPadding: disabledInstance.topPadding
    property alias disabledIndicator_bottomPadding: disabledInstance.bottomPadding
    readonly property string _shown: !control ? "default"
        : control.disabledState && disabledInstance.contentItem !== null ? "disabled"
        : "default"

    implicitWidth: Math.max(defaultInstance.implicitContentWidth, disabledInstance.implicitContentWidth)
    implicitHeight: Math.max(defaultInstance.implicitContentHeight, disabledInstance.implicitContentHeight)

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
