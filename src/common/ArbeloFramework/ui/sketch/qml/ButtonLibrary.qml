// Design symbol ButtonLibrary: a push button.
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
    property alias defaultBackground: backgroundItem.override_defaultBackground
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData

    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0
    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0
    topPadding: textItem.textData ? textItem.textData.topPadding : 0
    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font

    background: SketchButtonSymbolFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 104
        implicitHeight: 38
        override_defaultBackground: UIElementsBackgroundLibraryButton {
            implicitWidth: 104
            implicitHeight: 38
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
                bottomRightRadius: 3
                bottomLeftRadius: 0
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
                bottomRightRadius: 3
                bottomLeftRadius: 0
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
            color: "#FFFFFF"
            font.family: "Asap Condensed"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.styleName: "SemiBold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("Library")
            leftPadding: 37
            topPadding: 10
            rightPadding: 15
            bottomPadding: 10
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        disabledText: TextData {
            color: "#FFFFFF"
            font.family: "Asap Condensed"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.styleName: "SemiBold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("Library")
            leftPadding: 37
            topPadding: 10
            rightPadding: 15
            bottomPadding: 10
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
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
            fillColor: "transparent"
            borderColor: ArbeloUISketchTheme.ombColorOrangeOmb
            borderWidth: 1
            borderPosition: SketchBorderPosition.Center
            topLeftRadius: 0
            topRightRadius: 0
            bottomRightRadius: 3
            bottomLeftRadius: 0
        }
    }
}
