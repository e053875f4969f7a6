// Design symbol ToggleButtonGroupMedium: a toggle button.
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
    property alias defaultBackground: backgroundItem.defaultBackground
    property alias checkedDefaultBackground: backgroundItem.checkedDefaultBackground
    property alias backgroundItem: backgroundItem
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData

    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0
    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0
    topPadding: textItem.textData ? textItem.textData.topPadding : 0
    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font

    background: SketchToggleButtonMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 60
        implicitHeight: 30
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey2InspectorBkg
            borderWidth: 0
            radius: 15
        }
        checkedDefaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombColorWhite
            borderWidth: 0
            radius: 15
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState || root.checkedHoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
                borderWidth: 0
                opacity: 0.25
                radius: 15
            }
        }
        SketchControlMaterialPart {
            id: pressFeedbackItem
            objectName: "pressFeedbackItem"
            anchors.fill: parent
            visible: root.pressedState || root.checkedPressedState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
                borderWidth: 0
                opacity: 0.5
                radius: 15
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
            color: ArbeloUISketchTheme.ombGreyGrey6Disconnected
            font.family: "Asap"
            font.pixelSize: 18
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 2
            topPadding: 7
            rightPadding: 2
            bottomPadding: 7
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
        }
        hoveredText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey7
            font.family: "Asap"
            font.pixelSize: 18
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 2
            topPadding: 7
            rightPadding: 2
            bottomPadding: 7
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
        }
        pressedText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey10
            font.family: "Asap"
            font.pixelSize: 18
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 2
            topPadding: 7
            rightPadding: 2
            bottomPadding: 7
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
        }
        checkedDefaultText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
            font.family: "Asap"
            font.pixelSize: 18
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 2
            topPadding: 7
            rightPadding: 2
            bottomPadding: 7
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
        }
        checkedHoveredText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey7
            font.family: "Asap"
            font.pixelSize: 18
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 2
            topPadding: 7
            rightPadding: 2
            bottomPadding: 7
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
        }
        checkedPressedText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey6
            font.family: "Asap"
            font.pixelSize: 18
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 2
            topPadding: 7
            rightPadding: 2
            bottomPadding: 7
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
        }
        disabledText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey6Disconnected
            font.family: "Asap"
            font.pixelSize: 18
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 2
            topPadding: 7
            rightPadding: 2
            bottomPadding: 7
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
            opacity: 0.4
        }
        checkedDisabledText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
            font.family: "Asap"
            font.pixelSize: 18
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 2
            topPadding: 7
            rightPadding: 2
            bottomPadding: 7
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
            opacity: 0.4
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
            radius: 15
        }
    }
}
