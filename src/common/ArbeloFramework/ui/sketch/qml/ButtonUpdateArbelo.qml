// Design symbol ButtonUpdateArbelo: a push button.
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
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData
    property alias iconItem: iconItem
    property alias defaultIcon: iconItem.defaultText
    property alias hoveredIcon: iconItem.hoveredText
    property alias pressedIcon: iconItem.pressedText
    property alias disabledIcon: iconItem.disabledText

    padding: 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font

    background: SketchButtonImageFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        defaultBackground: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__3D50FE6B-70D8-E939-D72E-92ACA0C2699C.png"
            leftInset: -2
            topInset: -1
            rightInset: -2
            bottomInset: -3
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 30
            visible: root.hoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatch1C1D26
                borderWidth: 0
                opacity: 0.25
                radius: 15
            }
        }
        SketchControlMaterialPart {
            id: pressFeedbackItem
            objectName: "pressFeedbackItem"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 30
            visible: root.pressedState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
                borderWidth: 0
                opacity: 0.5
                radius: 15
            }
        }
    }

    contentItem: Item {
        id: content
        objectName: "content"
        implicitWidth: textItem.implicitWidth + textItem.anchors.leftMargin + textItem.anchors.rightMargin
        implicitHeight: textItem.implicitHeight + textItem.anchors.topMargin + textItem.anchors.bottomMargin
        SketchButtonText {
            id: iconItem
            objectName: "iconItem"
            control: root
            x: 113.5
            y: 3.5
            width: 22
            height: 22
            defaultText: TextData {
                color: "#F39200"
                font.family: "vorezidur-ariza"
                font.pixelSize: 22
                font.weight: Font.Normal
                font.italic: false
                text: "\uE824"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.FixedSize
            }
        }
        SketchButtonText {
            id: textItem
            objectName: "textItem"
            control: root
            anchors.fill: parent
            anchors.leftMargin: textData ? textData.leftPadding : 0
            anchors.rightMargin: textData ? textData.rightPadding : 0
            anchors.topMargin: textData ? textData.topPadding : 0
            anchors.bottomMargin: textData ? textData.bottomPadding : 0
            text: root.text
            font: root.font
            defaultText: TextData {
                color: ArbeloUISketchTheme.ombColorWhite
                font.family: "Asap"
                font.pixelSize: 12
                font.weight: Font.Medium
                font.styleName: "Medium"
                font.italic: false
                text: qsTr("Update available")
                leftPadding: 14
                topPadding: 8
                rightPadding: 35
                bottomPadding: 8
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.FixedSize
            }
            disabledText: TextData {
                color: ArbeloUISketchTheme.ombColorWhite
                font.family: "Asap"
                font.pixelSize: 12
                font.weight: Font.Medium
                font.styleName: "Medium"
                font.italic: false
                text: qsTr("Update available")
                leftPadding: 14
                topPadding: 8
                rightPadding: 35
                bottomPadding: 8
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.FixedSize
                opacity: 0.4
            }
        }
    }

    SketchControlMaterialPart {
        id: focusFeedbackItem
        objectName: "focusFeedbackItem"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 30
        z: 2
        visible: root.visualFocus
        partData: RectangleData {
            fillColor: "transparent"
            borderColor: ArbeloUISketchTheme.ombColorOrangeOmb
            borderWidth: 0.8
            borderPosition: SketchBorderPosition.Outside
            radius: 17
        }
    }
}
