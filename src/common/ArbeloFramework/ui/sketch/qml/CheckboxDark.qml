// Design symbol CheckboxDark: a check box.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchCheckBox {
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
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData
    property alias indicatorItem: indicatorItem
    property alias override_defaultIndicator: indicatorItem.override_defaultIndicator
    property alias override_hoveredIndicator: indicatorItem.override_hoveredIndicator
    property alias override_pressedIndicator: indicatorItem.override_pressedIndicator
    property alias override_disabledIndicator: indicatorItem.override_disabledIndicator
    property alias override_checkedDefaultIndicator: indicatorItem.override_checkedDefaultIndicator
    property alias override_checkedHoveredIndicator: indicatorItem.override_checkedHoveredIndicator
    property alias override_checkedPressedIndicator: indicatorItem.override_checkedPressedIndicator
    property alias override_checkedDisabledIndicator: indicatorItem.override_checkedDisabledIndicator

    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0
    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0
    topPadding: textItem.textData ? textItem.textData.topPadding : 0
    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font

    background: Item {
        id: backgroundItem
        objectName: "backgroundItem"
        implicitWidth: 67
        implicitHeight: 28
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState || root.checkedHoveredState || root.partiallyCheckedHoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
                borderWidth: 0
                opacity: 0.25
                radius: 3
            }
        }
        SketchControlMaterialPart {
            id: pressFeedbackItem
            objectName: "pressFeedbackItem"
            anchors.fill: parent
            visible: root.pressedState || root.checkedPressedState || root.partiallyCheckedPressedState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
                borderWidth: 0
                opacity: 0.5
                radius: 3
            }
        }
    }

    contentItem: SketchCheckBoxText {
        id: textItem
        objectName: "textItem"
        control: root
        text: root.text
        font: root.font
        defaultText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
            font.family: "Asap"
            font.pixelSize: 14
            font.weight: Font.Medium
            font.styleName: "Medium"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 30
            topPadding: 6
            rightPadding: 10
            bottomPadding: 6
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        hoveredText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey2
            font.family: "Asap"
            font.pixelSize: 14
            font.weight: Font.Medium
            font.styleName: "Medium"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 30
            topPadding: 6
            rightPadding: 10
            bottomPadding: 6
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        pressedText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "Asap"
            font.pixelSize: 14
            font.weight: Font.Medium
            font.styleName: "Medium"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 30
            topPadding: 6
            rightPadding: 10
            bottomPadding: 6
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        checkedDefaultText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "Asap"
            font.pixelSize: 14
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 30
            topPadding: 6
            rightPadding: 10
            bottomPadding: 6
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        checkedHoveredText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey2
            font.family: "Asap"
            font.pixelSize: 14
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 30
            topPadding: 6
            rightPadding: 10
            bottomPadding: 6
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        checkedPressedText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey4
            font.family: "Asap"
            font.pixelSize: 14
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 30
            topPadding: 6
            rightPadding: 10
            bottomPadding: 6
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        disabledText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
            font.family: "Asap"
            font.pixelSize: 14
            font.weight: Font.Medium
            font.styleName: "Medium"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 30
            topPadding: 6
            rightPadding: 10
            bottomPadding: 6
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
            opacity: 0.4
        }
        checkedDisabledText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "Asap"
            font.pixelSize: 14
            font.weight: Font.Bold
            font.styleName: "Bold"
            font.italic: false
            text: qsTr("Text")
            leftPadding: 30
            topPadding: 6
            rightPadding: 10
            bottomPadding: 6
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
            opacity: 0.4
        }
    }

    indicator: SketchCheckBoxVectorIndicator {
        id: indicatorItem
        objectName: "indicatorItem"
        control: root
        x: 6
        y: 6
        width: 16
        height: 16
        override_defaultIndicator: UIElementsCheckboxIconEmpty {
        }
        override_hoveredIndicator: UIElementsCheckboxIconEmptyHover {
        }
        override_pressedIndicator: UIElementsCheckboxIconEmptyPressed {
        }
        override_checkedDefaultIndicator: UIElementsCheckboxIconChecked {
        }
        override_checkedHoveredIndicator: UIElementsCheckboxIconCheckedHover {
        }
        override_checkedPressedIndicator: UIElementsCheckboxIconCheckedPressed {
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
            borderPosition: SketchBorderPosition.Center
            radius: 3
        }
    }
}
