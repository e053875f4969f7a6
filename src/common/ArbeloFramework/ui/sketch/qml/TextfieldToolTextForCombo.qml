// Design symbol TextfieldToolTextForCombo: a text field.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

BaseSketchTextField {
    id: root

    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias focusedBackground: backgroundItem.override_focusedBackground

    implicitWidth: 200
    implicitHeight: 24

    defaultText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextLightFilled
        color: ArbeloUISketchTheme.ombColorWhite
        text: qsTr("Text")
        leftPadding: 4
        rightPadding: 24
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    disabledText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextLightFilled
        color: ArbeloUISketchTheme.ombColorWhite
        text: qsTr("Text")
        leftPadding: 4
        rightPadding: 24
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
        opacity: 0.4
    }
    placeholder: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkPlaceholder
        text: qsTr("Placeholder")
        leftPadding: 4
        rightPadding: 24
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }

    background: SketchTextFieldSymbolFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 200
        implicitHeight: 24
        override_focusedBackground: UIElementsBackgroundDefaultBackgroundDark {
            implicitWidth: 200
            implicitHeight: 24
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
    }
}
