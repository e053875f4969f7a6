// Design symbol TabButtonPalette: a tab of the palette, underlined when checked.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchTabButton {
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
    property alias defaultBackground: backgroundItem.defaultBackground
    property alias hoveredBackground: backgroundItem.hoveredBackground
    property alias pressedBackground: backgroundItem.pressedBackground
    property alias disabledBackground: backgroundItem.disabledBackground
    property alias checkedDefaultBackground: backgroundItem.checkedDefaultBackground
    property alias checkedHoveredBackground: backgroundItem.checkedHoveredBackground
    property alias checkedPressedBackground: backgroundItem.checkedPressedBackground
    property alias checkedDisabledBackground: backgroundItem.checkedDisabledBackground
    property alias focusFeedback: focusFeedbackItem.partData
    readonly property real backgroundRadius: backgroundItem.partData ? backgroundItem.partData.radius : 0
    readonly property real backgroundTopLeftRadius: backgroundItem.partData ? backgroundItem.partData.topLeftRadius : 0
    readonly property real backgroundTopRightRadius: backgroundItem.partData ? backgroundItem.partData.topRightRadius : 0
    readonly property real backgroundBottomRightRadius: backgroundItem.partData ? backgroundItem.partData.bottomRightRadius : 0
    readonly property real backgroundBottomLeftRadius: backgroundItem.partData ? backgroundItem.partData.bottomLeftRadius : 0

    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0
    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0
    topPadding: textItem.textData ? textItem.textData.topPadding : 0
    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font

    background: SketchTabButtonMaterialBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 9
        implicitHeight: 18
        checkedDefaultBackground: RectangleData {
            fillColor: "#FFFFFF"
            borderWidth: 0
            topPadding: 16
        }
    }

    contentItem: SketchTabButtonText {
        id: textItem
        objectName: "textItem"
        control: root
        text: root.text
        font: root.font
        defaultText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
            font.family: "Asap"
            font.pixelSize: 12
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("a")
            leftPadding: 1
            bottomPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
        }
        hoveredText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey2InspectorBkg
            font.family: "Asap"
            font.pixelSize: 12
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("a")
            leftPadding: 1
            bottomPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
        }
        pressedText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "Asap"
            font.pixelSize: 12
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("a")
            leftPadding: 1
            bottomPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
        }
        checkedDefaultText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "Asap"
            font.pixelSize: 12
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("a")
            leftPadding: 1
            bottomPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
        }
        checkedHoveredText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey2
            font.family: "Asap"
            font.pixelSize: 12
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("a")
            leftPadding: 1
            bottomPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
        }
        checkedPressedText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey4
            font.family: "Asap"
            font.pixelSize: 12
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("a")
            leftPadding: 1
            bottomPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
        }
        disabledText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
            font.family: "Asap"
            font.pixelSize: 12
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("a")
            leftPadding: 1
            bottomPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            opacity: 0.4
        }
        checkedDisabledText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "Asap"
            font.pixelSize: 12
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            font.capitalization: Font.AllUppercase
            text: qsTr("a")
            leftPadding: 1
            bottomPadding: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.AutoHeight
            opacity: 0.4
        }
    }

    SketchControlMaterialPart {
        id: focusFeedbackItem
        objectName: "focusFeedbackItem"
        anchors.fill: parent
        anchors.bottomMargin: 4
        z: 2
        visible: root.visualFocus
        partData: RectangleData {
            fillColor: "transparent"
            borderColor: ArbeloUISketchTheme.ombColorOrangeOmb
            borderWidth: 1
            borderPosition: SketchBorderPosition.Center
            radius: 2
        }
    }
}
