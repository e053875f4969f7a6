// Design symbol ButtonSystemviewIcon: a push button.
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

    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0
    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0
    topPadding: textItem.textData ? textItem.textData.topPadding : 0
    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font
    activeFocusOnTab: false
    implicitHeight: 20

    background: Item {
        id: backgroundItem
        objectName: "backgroundItem"
    }

    contentItem: SketchButtonText {
        id: textItem
        objectName: "textItem"
        control: root
        text: root.text
        font: root.font
        defaultText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "vorezidur-ariza"
            font.pixelSize: 18
            font.weight: Font.Normal
            font.italic: false
            text: "\uE809"
            leftPadding: 3
            topPadding: 1
            rightPadding: 3
            bottomPadding: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        hoveredText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey4
            font.family: "vorezidur-ariza"
            font.pixelSize: 18
            font.weight: Font.Normal
            font.italic: false
            text: "\uE809"
            leftPadding: 3
            topPadding: 1
            rightPadding: 3
            bottomPadding: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        pressedText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey6
            font.family: "vorezidur-ariza"
            font.pixelSize: 18
            font.weight: Font.Normal
            font.italic: false
            text: "\uE809"
            leftPadding: 3
            topPadding: 1
            rightPadding: 3
            bottomPadding: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        disabledText: TextData {
            color: ArbeloUISketchTheme.ombColorWhite
            font.family: "vorezidur-ariza"
            font.pixelSize: 18
            font.weight: Font.Normal
            font.italic: false
            text: "\uE809"
            leftPadding: 3
            topPadding: 1
            rightPadding: 3
            bottomPadding: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            textBehaviour: SketchTextBehaviour.FixedSize
            opacity: 0.4
        }
    }

}
