// Design symbol ComboboxItemListTool: a row of a combo box's list.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

BaseSketchComboBoxItem {
    id: root

    property alias activeFeedback: activeFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData

    defaultText: TextData {
        color: ArbeloUISketchTheme.ombColorWhite
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Medium
        font.styleName: "Medium"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 8
        rightPadding: 8
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    text: textData ? textData.text : ""

    background: Item {
        id: backgroundItem
        objectName: "backgroundItem"
        implicitWidth: 44
        implicitHeight: 24
        SketchControlMaterialPart {
            id: activeFeedbackItem
            objectName: "activeFeedbackItem"
            anchors.fill: parent
            visible: root.activeState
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
}
