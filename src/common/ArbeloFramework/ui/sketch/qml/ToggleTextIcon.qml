// Design symbol ToggleTextIcon: a toggle button.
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
    property alias backgroundItem: backgroundItem
    property alias focusFeedback: focusFeedbackItem.partData
    property alias iconItem: iconItem
    property alias override_defaultIcon: iconItem.override_defaultIcon
    property alias override_hoveredIcon: iconItem.override_hoveredIcon
    property alias override_pressedIcon: iconItem.override_pressedIcon
    property alias override_disabledIcon: iconItem.override_disabledIcon
    property alias override_checkedDefaultIcon: iconItem.override_checkedDefaultIcon
    property alias override_checkedHoveredIcon: iconItem.override_checkedHoveredIcon
    property alias override_checkedPressedIcon: iconItem.override_checkedPressedIcon
    property alias override_checkedDisabledIcon: iconItem.override_checkedDisabledIcon

    padding: 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font
    implicitHeight: 16

    background: Item {
        id: backgroundItem
        objectName: "backgroundItem"
    }

    contentItem: Item {
        id: content
        objectName: "content"
        implicitWidth: textItem.implicitWidth + textItem.anchors.leftMargin + textItem.anchors.rightMargin
        implicitHeight: textItem.implicitHeight + textItem.anchors.topMargin + textItem.anchors.bottomMargin
        SketchToggleButtonVectorIcon {
            id: iconItem
            objectName: "iconItem"
            control: root
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 16
            override_defaultIcon: UIElementsToggleOff {
            }
            override_disabledIcon: UIElementsToggleOffDisabled {
            }
            override_checkedDefaultIcon: UIElementsToggleOn {
            }
            override_checkedDisabledIcon: UIElementsToggleOnDisabled {
            }
        }
        SketchToggleButtonText {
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
                font.pixelSize: 14
                font.weight: Font.Normal
                font.styleName: "Italic"
                font.italic: true
                text: qsTr("text")
                rightPadding: 33
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.AutoHeight
            }
            hoveredText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey6
                font.family: "Asap"
                font.pixelSize: 14
                font.weight: Font.Normal
                font.styleName: "Italic"
                font.italic: true
                text: qsTr("text")
                rightPadding: 33
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.AutoHeight
            }
            pressedText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey9
                font.family: "Asap"
                font.pixelSize: 14
                font.weight: Font.Normal
                font.styleName: "Italic"
                font.italic: true
                text: qsTr("text")
                rightPadding: 33
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.AutoHeight
            }
            checkedDefaultText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey9
                font.family: "Asap"
                font.pixelSize: 14
                font.weight: Font.Bold
                font.styleName: "Bold"
                font.italic: false
                text: qsTr("text")
                rightPadding: 33
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.AutoHeight
            }
            checkedHoveredText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey6
                font.family: "Asap"
                font.pixelSize: 14
                font.weight: Font.Bold
                font.styleName: "Bold"
                font.italic: false
                text: qsTr("text")
                rightPadding: 33
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.AutoHeight
            }
            checkedPressedText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey4
                font.family: "Asap"
                font.pixelSize: 14
                font.weight: Font.Bold
                font.styleName: "Bold"
                font.italic: false
                text: qsTr("text")
                rightPadding: 33
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.AutoHeight
            }
            checkedDisabledText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey9
                font.family: "Asap"
                font.pixelSize: 14
                font.weight: Font.Bold
                font.styleName: "Bold"
                font.italic: false
                text: qsTr("text")
                rightPadding: 33
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.AutoHeight
            }
            disabledText: TextData {
                color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
                font.family: "Asap"
                font.pixelSize: 14
                font.weight: Font.Normal
                font.styleName: "Italic"
                font.italic: true
                text: qsTr("text")
                rightPadding: 33
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                textBehaviour: SketchTextBehaviour.AutoHeight
                opacity: 0.4
            }
        }
    }

    SketchControlMaterialPart {
        id: focusFeedbackItem
        objectName: "focusFeedbackItem"
        anchors.right: parent.right
        anchors.rightMargin: -1
        y: 0
        width: 30
        height: 16
        z: 2
        visible: root.visualFocus
        partData: RectangleData {
            fillColor: ArbeloUISketchTheme.missingSwatchC7C7C8
            borderWidth: 0
            opacity: 0.5
            radius: 8.4
        }
    }
}
