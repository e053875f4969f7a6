// Design symbol ButtonTextOrange: a push button.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchButton {
    id: root

    property alias textItem: textItem
    property alias defaultText: textItem.defaultText
    property alias hoveredText: textItem.hoveredText
    property alias pressedText: textItem.pressedText
    property alias disabledText: textItem.disabledText
    property alias wrapMode: textItem.wrapMode
    property alias elide: textItem.elide
    property alias maximumLineCount: textItem.maximumLineCount
    property alias horizontalAlignment: textItem.horizontalAlignment
    property alias verticalAlignment: textItem.verticalAlignment
    property alias defaultBackground: backgroundItem.defaultBackground
    property alias disabledBackground: backgroundItem.disabledBackground
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData

    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0
    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0
    topPadding: textItem.textData ? textItem.textData.topPadding : 0
    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font

    background: SketchButtonMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 40
        implicitHeight: 26
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombColorOrangeOmb
            borderWidth: 0
            radius: 3
        }
        disabledBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombColorOrangeOmb
            borderWidth: 0
            opacity: 0.5
            radius: 3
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
                radius: 3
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
                radius: 3
            }
        }
    }

    contentItem: SketchButtonText {
        id: textItem
        objectName: "textItem"
        control: root
        text: root.text
        font: root.font
        defaultText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "Asap"
            font.pixelSize: 16
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 4
            rightPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
            lineHeightMode: Text.FixedHeight
            lineHeight: 7.2
        }
        disabledText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "Asap"
            font.pixelSize: 16
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 4
            rightPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
            lineHeightMode: Text.FixedHeight
            lineHeight: 7.2
            opacity: 0.5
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
            borderWidth: 0.8
            borderPosition: SketchBorderPosition.Inside
            radius: 4
        }
    }
}
