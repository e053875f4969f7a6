// The feedback background of a combo box row: a design symbol, selected or not.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property BaseSketchComboBoxItem control: null
    property alias override_defaultBackground: defaultInstance.contentItem
    property alias defaultBackground_leftPadding: defaultInstance.leftPadding
    property alias defaultBackground_rightPadding: defaultInstance.rightPadding
    property alias defaultBackground_topPadding: defaultInstance.topPadding
    property alias defaultBackground_bottomPadding: defaultInstance.bottomPadding
    property alias override_selectedDefaultBackground: selectedDefaultInstance.contentItem
    property alias selectedDefaultBackground_leftPadding: selectedDefaultInstance.leftPadding
    property alias selectedDefaultBackground_rightPadding: selectedDefaultInstance.rightPadding
    property alias selectedDefaultBackground_topPadding: selectedDefaultInstance.topPadding
    property alias selectedDefaultBackground_bottomPadding: selectedDefaultInstance.bottomPadding
    readonly property string _shown: !control ? "default"
        : control.selected && selectedDefaultInstance.contentItem !== null ? "selectedDefault"
        : "default"

    implicitWidth: Math.max(defaultInstance.implicitWidth, selectedDefaultInstance.implicitWidth)
    implicitHeight: Math.max(defaultInstance.implicitHeight, selectedDefaultInstance.implicitHeight)
    visible: control !== null

    SketchSymbolInstance {
        id: defaultInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "default" && defaultInstance.contentItem !== null
    }

    SketchSymbolInstance {
        id: selectedDefaultInstance
        anchors.fill: parent
        hoverEnabled: false
        visible: part._shown === "selectedDefault"
    }
}
