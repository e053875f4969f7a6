// Design symbol UIElementsError: the error tooltip of a field.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0
import QtQuick.Templates as T

T.ToolTip {
    id: root

    property alias defaultBackground: backgroundItem.partData
    property alias defaultText: textItem.textData
    property alias textItem: textItem
    property alias wrapMode: textItem.wrapMode
    property alias elide: textItem.elide
    property alias maximumLineCount: textItem.maximumLineCount
    property alias horizontalAlignment: textItem.horizontalAlignment
    property alias verticalAlignment: textItem.verticalAlignment

    // Opened and closed by its field only.
    closePolicy: T.Popup.NoAutoClose
    margins: 6
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: textItem.textData ? textItem.textData.leftPadding : 0
    rightPadding: textItem.textData ? textItem.textData.rightPadding : 0
    topPadding: textItem.textData ? textItem.textData.topPadding : 0
    bottomPadding: textItem.textData ? textItem.textData.bottomPadding : 0
    text: textItem.textData ? textItem.textData.text : ""
    font: textItem.textData ? textItem.textData.font : Qt.application.font

    background: SketchControlImagePart {
        id: backgroundItem
        objectName: "backgroundItem"
        partData: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__1DC20FC8-AFCF-EB87-EAE3-C7F7ADD14710.png"
            leftInset: -4
            topInset: -4
            rightInset: -4
            bottomInset: -4
        }
    }

    contentItem: SketchControlTextPart {
        id: textItem
        objectName: "textItem"
        text: root.text
        font: root.font
        textData: TextData {
            textStyle: ArbeloUISketchTheme.textfieldInfoError
            text: qsTr("Error message")
            leftPadding: 23
            topPadding: 6
            rightPadding: 4
            bottomPadding: 2
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            textBehaviour: SketchTextBehaviour.FixedSize
        }
    }
}
