// Design symbol ButtonCreateLine: a push button.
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
    property alias defaultBackground: backgroundItem.defaultBackground
    property alias hoveredBackground: backgroundItem.hoveredBackground
    property alias pressedBackground: backgroundItem.pressedBackground

    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0
    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0
    topPadding: textItem.textData ? textItem.textData.topPadding : 0
    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font
    activeFocusOnTab: false
    flat: !backgroundItem.defaultBackground || backgroundItem.defaultBackground.source == ""

    background: SketchButtonImageBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        defaultBackground: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__64A5364B-6A75-4FC2-2C1F-5E9129C5D063.png"
            leftPadding: 3
            topPadding: 3
            rightPadding: 3
            bottomPadding: 3
        }
        hoveredBackground: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/hoveredBackground__33FF0CD6-5851-8BCE-EEF7-C47E5F4C2B7B.png"
            leftPadding: 1
            topPadding: 1
            rightPadding: -4
            bottomPadding: 1
        }
        pressedBackground: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/pressedBackground__DA34BF86-1093-3B22-C2EF-C6CA80E4133D.png"
            leftPadding: 1
            topPadding: 1
            rightPadding: -4
            bottomPadding: 1
        }
    }

    contentItem: SketchButtonText {
        id: textItem
        objectName: "textItem"
        control: root
        text: root.text
        font: root.font
        defaultText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey0LightPopupBackgroundI1
            font.family: "vorezidur-ariza"
            font.pixelSize: 12
            font.weight: Font.Normal
            font.italic: false
            text: "\uE806"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        hoveredText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey0LightPopupBackgroundI1
            font.family: "vorezidur-ariza"
            font.pixelSize: 16
            font.weight: Font.Normal
            font.italic: false
            text: "\uE806"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        pressedText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey0LightPopupBackgroundI1
            font.family: "vorezidur-ariza"
            font.pixelSize: 16
            font.weight: Font.Normal
            font.italic: false
            text: "\uE806"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
        }
        disabledText: TextData {
            color: ArbeloUISketchTheme.ombGreyGrey0LightPopupBackgroundI1
            font.family: "vorezidur-ariza"
            font.pixelSize: 12
            font.weight: Font.Normal
            font.italic: false
            text: "\uE806"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
            opacity: 0.4
        }
    }

}
