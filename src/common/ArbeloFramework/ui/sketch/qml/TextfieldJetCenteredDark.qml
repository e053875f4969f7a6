// Design symbol TextfieldJetCenteredDark: a text field.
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

    implicitWidth: 100
    implicitHeight: 20

    defaultText: TextData {
        textStyle: ArbeloUISketchTheme.countDefaultRight
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("text")
        leftPadding: 5
        rightPadding: 5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    disabledText: TextData {
        color: ArbeloUISketchTheme.ombGreyGrey7
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("text")
        leftPadding: 5
        rightPadding: 5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    focusedText: TextData {
        color: ArbeloUISketchTheme.ombGreyGrey7
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("text")
        leftPadding: 5
        rightPadding: 5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }

    background: SketchTextFieldMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 100
        implicitHeight: 20
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey9
            borderColor: "#99373940"
            borderWidth: 1
            borderPosition: SketchBorderPosition.Center
            radius: 2.1
        }
        disabledBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
            borderColor: "#99373940"
            borderWidth: 1
            borderPosition: SketchBorderPosition.Center
            radius: 2.1
        }
        focusedBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
            borderColor: "#99373940"
            borderWidth: 1
            borderPosition: SketchBorderPosition.Center
            radius: 2.1
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatchC7C7C8
                borderWidth: 0
                opacity: 0.25
                radius: 2.1
            }
        }
    }
}
