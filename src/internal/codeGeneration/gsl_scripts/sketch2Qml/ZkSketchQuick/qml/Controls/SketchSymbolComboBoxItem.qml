import QtQuick 2.15
import ZkSketchQuick 1.0

// A combo box row showing one design symbol per state and selection.
BaseSketchComboBoxItem {
    id: control

    property alias override_defaultBackground: defaultInstance.contentItem
    property alias defaultBackground_leftPadding: defaultInstance.leftPadding
    property alias defaultBackground_rightPadding: defaultInstance.rightPadding
    property alias defaultBackground_topPadding: defaultInstance.topPadding
    property alias defaultBackground_bottomPadding: defaultInstance.bottomPadding
    property alias override_activeBackground: activeInstance.contentItem
    property alias activeBackground_leftPadding: activeInstance.leftPadding
    property alias activeBackground_rightPadding: activeInstance.rightPadding
    property alias activeBackground_topPadding: activeInstance.topPadding
    property alias activeBackground_bottomPadding: activeInstance.bottomPadding
    property alias override_pressedBackground: pressedInstance.contentItem
    property alias pressedBackground_leftPadding: pressedInstance.leftPadding
    property alias pressedBackground_rightPadding: pressedInstance.rightPadding
    property alias pressedBackground_topPadding: pressedInstance.topPadding
    property alias pressedBackground_bottomPadding: pressedInstance.bottomPadding
    property alias override_selectedDefaultBackground: selectedDefaultInstance.contentItem
    property alias selectedDefaultBackground_leftPadding: selectedDefaultInstance.leftPadding
    property alias selectedDefaultBackground_rightPadding: selectedDefaultInstance.rightPadding
    property alias selectedDefaultBackground_topPadding: selectedDefaultInstance.topPadding
    property alias selectedDefaultBackground_bottomPadding: selectedDefaultInstance.bottomPadding
    property alias override_selectedActiveBackground: selectedActiveInstance.contentItem
    property alias selectedActiveBackground_leftPadding: selectedActiveInstance.leftPadding
    property alias selectedActiveBackground_rightPadding: selectedActiveInstance.rightPadding
    property alias selectedActiveBackground_topPadding: selectedActiveInstance.topPadding
    property alias selectedActiveBackground_bottomPadding: selectedActiveInstance.bottomPadding
    property alias override_selectedPressedBackground: selectedPressedInstance.contentItem
    property alias selectedPressedBackground_leftPadding: selectedPressedInstance.leftPadding
    property alias selectedPressedBackground_rightPadding: selectedPressedInstance.rightPadding
    property alias selectedPressedBackground_topPadding: selectedPressedInstance.topPadding
    property alias selectedPressedBackground_bottomPadding: selectedPressedInstance.bottomPadding

    background: Item {
        implicitWidth: 100
        implicitHeight: 40

        SketchSymbolInstance {
            id: defaultInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: (defaultInstance.contentItem !== null) && !activeInstance.visible && !pressedInstance.visible && !selectedDefaultInstance.visible && !selectedActiveInstance.visible && !selectedPressedInstance.visible
        }
        SketchSymbolInstance {
            id: activeInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.activeState && (activeInstance.contentItem !== null) && !selectedActiveInstance.visible
        }
        SketchSymbolInstance {
            id: pressedInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.pressedState && (pressedInstance.contentItem !== null) && !selectedPressedInstance.visible
        }
        SketchSymbolInstance {
            id: selectedDefaultInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.selected && control.defaultState && (selectedDefaultInstance.contentItem !== null)
        }
        SketchSymbolInstance {
            id: selectedActiveInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.selected && control.activeState && (selectedActiveInstance.contentItem !== null)
        }
        SketchSymbolInstance {
            id: selectedPressedInstance
            anchors.fill: parent
            hoverEnabled: false
            visible: control.selected && control.pressedState && (selectedPressedInstance.contentItem !== null)
        }
    }
}
