// Design symbol ToggleColorPicker2: a toggle button.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchToggleButton {
    id: root

    property alias defaultBackground: backgroundItem.defaultBackground
    property alias checkedDefaultBackground: backgroundItem.checkedDefaultBackground
    property alias backgroundItem: backgroundItem
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData


    background: SketchToggleButtonMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 16
        implicitHeight: 16
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
            borderWidth: 0
            radius: 3
        }
        checkedDefaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
            borderColor: "#FFFFFF"
            borderWidth: 3
            borderPosition: SketchBorderPosition.Center
            radius: 3
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState || root.checkedHoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatchC7C7C8
                borderWidth: 0
                opacity: 0.25
                radius: 3
            }
        }
        SketchControlMaterialPart {
            id: pressFeedbackItem
            objectName: "pressFeedbackItem"
            anchors.fill: parent
            visible: root.pressedState || root.checkedPressedState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatchC7C7C8
                borderWidth: 0
                opacity: 0.5
                radius: 3
            }
        }
    }

    SketchControlMaterialPart {
        id: focusFeedbackItem
        objectName: "focusFeedbackItem"
        anchors.fill: parent
        z: 2
        visible: root.visualFocus
        partData: RectangleData {
            fillColor: ArbeloUISketchTheme.missingSwatchC7C7C8
            borderWidth: 0
            opacity: 0.5
            radius: 3
        }
    }
}
