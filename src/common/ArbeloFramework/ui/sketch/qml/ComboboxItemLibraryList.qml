// Design symbol ComboboxItemLibraryList: a row of a combo box's list.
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
        color: ArbeloUISketchTheme.ombGreyGrey2InspectorBkg
        font.family: "Asap Condensed"
        font.pixelSize: 18
        font.weight: Font.Normal
        font.italic: false
        text: qsTr("Text")
        leftPadding: 14
        topPadding: 6
        rightPadding: 6
        bottomPadding: 6
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    selectedDefaultText: TextData {
        color: ArbeloUISketchTheme.ombColorWhite
        font.family: "Asap Condensed"
        font.pixelSize: 18
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 14
        topPadding: 6
        rightPadding: 6
        bottomPadding: 6
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    text: textData ? textData.text : ""

    background: Item {
        id: backgroundItem
        objectName: "backgroundItem"
        implicitWidth: 60
        implicitHeight: 28
        SketchControlMaterialPart {
            id: activeFeedbackItem
            objectName: "activeFeedbackItem"
            anchors.fill: parent
            visible: root.activeState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
                borderWidth: 0
                opacity: 0.25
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
            }
        }
    }
}
