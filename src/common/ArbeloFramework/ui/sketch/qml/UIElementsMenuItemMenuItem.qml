// Design symbol UIElementsMenuItemMenuItem: a menu item.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchMenuItem {
    id: root

    property alias activeFeedback: activeFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData

    // Inside a menu the item shows its action's text.
    text: action ? action.text : (_textData ? _textData.text : "")
    implicitWidth: Math.max(68, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 28

    defaultText: TextData {
        color: ArbeloUISketchTheme.ombGreyGrey7Dark1Bkg
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Medium
        font.styleName: "Medium"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 8
        rightPadding: 32
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    disabledText: TextData {
        color: ArbeloUISketchTheme.ombGreyGrey7Dark1Bkg
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Medium
        font.styleName: "Medium"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 8
        rightPadding: 32
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
        opacity: 0.4
    }

    background: Item {
        id: backgroundItem
        objectName: "backgroundItem"
        implicitWidth: 68
        implicitHeight: 28
        SketchControlMaterialPart {
            id: activeFeedbackItem
            objectName: "activeFeedbackItem"
            anchors.fill: parent
            visible: root.activeState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatchC7C7C8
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
                fillColor: ArbeloUISketchTheme.missingSwatchC7C7C8
                borderWidth: 0
                opacity: 0.5
                radius: 3
            }
        }
    }
}
