// Design symbol ButtonExtension: a push button.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchButton {
    id: root

    property alias defaultBackground: backgroundItem.defaultBackground
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData
    property alias iconItem: iconItem
    property alias defaultIcon: iconItem.defaultIcon
    property alias disabledIcon: iconItem.disabledIcon

    padding: 0

    background: SketchButtonMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 38
        implicitHeight: 38
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey7
            borderWidth: 0
            topLeftRadius: 0
            topRightRadius: 0
            bottomRightRadius: 0
            bottomLeftRadius: 3
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatch1C1D26
                borderWidth: 0
                opacity: 0.25
                topLeftRadius: 0
                topRightRadius: 0
                bottomRightRadius: 0
                bottomLeftRadius: 3
            }
        }
        SketchControlMaterialPart {
            id: pressFeedbackItem
            objectName: "pressFeedbackItem"
            anchors.fill: parent
            visible: root.pressedState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatch1C1D26
                borderWidth: 0
                opacity: 0.5
                topLeftRadius: 0
                topRightRadius: 0
                bottomRightRadius: 0
                bottomLeftRadius: 3
            }
        }
    }

    contentItem: SketchButtonIcon {
        id: iconItem
        objectName: "iconItem"
        control: root
        defaultIcon: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultIcon__77DC5EC1-D118-E1BD-B5E4-56EF1680924D.png"
        }
        disabledIcon: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/disabledIcon__FC4098E8-4E8B-78C6-683A-C90A45437C7F.png"
        }
    }

    SketchControlMaterialPart {
        id: focusFeedbackItem
        objectName: "focusFeedbackItem"
        anchors.fill: parent
        z: 2
        visible: root.visualFocus
        partData: RectangleData {
            fillColor: "transparent"
            borderColor: ArbeloUISketchTheme.ombColorOrangeOmb
            borderWidth: 1
            borderPosition: SketchBorderPosition.Center
            topLeftRadius: 0
            topRightRadius: 0
            bottomRightRadius: 0
            bottomLeftRadius: 3
        }
    }
}
