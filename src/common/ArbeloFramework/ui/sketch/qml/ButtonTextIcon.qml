// Design symbol ButtonTextIcon: a push button.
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

    background: SketchButtonMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 48
        implicitHeight: 24
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
            borderWidth: 0
            opacity: 0.25
            radius: 3
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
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
                fillColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
                borderWidth: 0
                opacity: 0.5
                radius: 3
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
            x: 2
            y: 4
            width: 16
            height: 16
            defaultText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey4
                font.family: "vorezidur-ariza"
                font.pixelSize: 16
                font.weight: Font.Normal
                font.italic: false
                text: "\uE806"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignTop
                textBehaviour: SketchTextBehaviour.FixedSize
            }
            hoveredText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey6
                font.family: "vorezidur-ariza"
                font.pixelSize: 16
                font.weight: Font.Normal
                font.italic: false
                text: "\uE806"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignTop
                textBehaviour: SketchTextBehaviour.FixedSize
            }
            pressedText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey6
                font.family: "vorezidur-ariza"
                font.pixelSize: 16
                font.weight: Font.Normal
                font.italic: false
                text: "\uE806"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignTop
                textBehaviour: SketchTextBehaviour.FixedSize
            }
            disabledText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey4
                font.family: "vorezidur-ariza"
                font.pixelSize: 16
                font.weight: Font.Normal
                font.italic: false
                text: "\uE806"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignTop
                textBehaviour: SketchTextBehaviour.FixedSize
                opacity: 0.4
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
                color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
                font.family: "Asap"
                font.pixelSize: 11
                font.weight: Font.Bold
                font.styleName: "Bold"
                font.italic: false
                text: qsTr("Text")
                leftPadding: 20
                topPadding: 4
                rightPadding: 6
                bottomPadding: 4
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.FixedSize
                lineHeightMode: Text.FixedHeight
                lineHeight: 7.2
            }
            hoveredText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey6
                font.family: "Asap"
                font.pixelSize: 11
                font.weight: Font.Bold
                font.styleName: "Bold"
                font.italic: false
                text: qsTr("Text")
                leftPadding: 20
                topPadding: 4
                rightPadding: 6
                bottomPadding: 4
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.FixedSize
                lineHeightMode: Text.FixedHeight
                lineHeight: 7.2
            }
            pressedText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey6
                font.family: "Asap"
                font.pixelSize: 11
                font.weight: Font.Bold
                font.styleName: "Bold"
                font.italic: false
                text: qsTr("Text")
                leftPadding: 20
                topPadding: 4
                rightPadding: 6
                bottomPadding: 4
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.FixedSize
                lineHeightMode: Text.FixedHeight
                lineHeight: 7.2
            }
            disabledText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
                font.family: "Asap"
                font.pixelSize: 11
                font.weight: Font.Bold
                font.styleName: "Bold"
                font.italic: false
                text: qsTr("Text")
                leftPadding: 20
                topPadding: 4
                rightPadding: 6
                bottomPadding: 4
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.FixedSize
                lineHeightMode: Text.FixedHeight
                lineHeight: 7.2
                opacity: 0.4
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
            fillColor: "transparent"
            borderColor: ArbeloUISketchTheme.ombColorOrangeOmb
            borderWidth: 1
            borderPosition: SketchBorderPosition.Center
            radius: 3
        }
    }
}
