// Design symbol TogglePopupColorDark: a toggle button.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchToggleButton {
    id: root

    property alias textItem: textItem
    property alias defaultText: textItem.defaultText
    property alias hoveredText: textItem.hoveredText
    property alias pressedText: textItem.pressedText
    property alias disabledText: textItem.disabledText
    property alias checkedDefaultText: textItem.checkedDefaultText
    property alias checkedHoveredText: textItem.checkedHoveredText
    property alias checkedPressedText: textItem.checkedPressedText
    property alias checkedDisabledText: textItem.checkedDisabledText
    property alias wrapMode: textItem.wrapMode
    property alias elide: textItem.elide
    property alias maximumLineCount: textItem.maximumLineCount
    property alias horizontalAlignment: textItem.horizontalAlignment
    property alias verticalAlignment: textItem.verticalAlignment
    property alias defaultBackground: backgroundItem.override_defaultBackground
    property alias disabledBackground: backgroundItem.override_disabledBackground
    property alias checkedDefaultBackground: backgroundItem.override_checkedDefaultBackground
    property alias backgroundItem: backgroundItem
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData
    property alias color: color

    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0
    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0
    topPadding: textItem.textData ? textItem.textData.topPadding : 0
    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font

    background: SketchToggleButtonSymbolFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 40
        implicitHeight: 20
        override_defaultBackground: UIElementsBackgroundTogglePopupDarkDefaultBackground {
            implicitWidth: 40
            implicitHeight: 20
        }
        override_disabledBackground: UIElementsBackgroundTogglePopupDarkDisabledBackground {
            implicitWidth: 40
            implicitHeight: 20
        }
        override_checkedDefaultBackground: UIElementsBackgroundTogglePopupDarkCheckedDefaultBackground {
            implicitWidth: 40
            implicitHeight: 20
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState || root.checkedHoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatch1C1D26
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
                fillColor: ArbeloUISketchTheme.missingSwatch1C1D26
                borderWidth: 0
                opacity: 0.5
                radius: 3
            }
        }
    }

    contentItem: SketchToggleButtonText {
        id: textItem
        objectName: "textItem"
        control: root
        text: root.text
        font: root.font
        defaultText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
            font.family: "vorezidur-ariza"
            font.pixelSize: 14
            font.weight: Font.Normal
            font.italic: false
            text: "\uE831"
            leftPadding: 5
            topPadding: 3
            rightPadding: 21
            bottomPadding: 3
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        checkedDefaultText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "vorezidur-ariza"
            font.pixelSize: 14
            font.weight: Font.Normal
            font.italic: false
            text: "\uE831"
            leftPadding: 5
            topPadding: 3
            rightPadding: 21
            bottomPadding: 3
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        disabledText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
            font.family: "vorezidur-ariza"
            font.pixelSize: 14
            font.weight: Font.Normal
            font.italic: false
            text: "\uE831"
            leftPadding: 5
            topPadding: 3
            rightPadding: 21
            bottomPadding: 3
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
            opacity: 0.4
        }
        checkedDisabledText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "vorezidur-ariza"
            font.pixelSize: 14
            font.weight: Font.Normal
            font.italic: false
            text: "\uE831"
            leftPadding: 5
            topPadding: 3
            rightPadding: 21
            bottomPadding: 3
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
            opacity: 0.4
        }
    }

    SketchRectangle {
        id: color
        objectName: "color"
        x: 4
        y: 16
        width: 16
        height: 2
        z: 1
        fillColor: "#FFFFFF"
        borderWidth: 0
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
            radius: 3
        }
    }
}
