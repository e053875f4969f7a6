// Design symbol PopupInformativeMessage: a modal message popup.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0
import QtQuick.Templates as T

SketchPopup {
    id: root

    default property alias footerData: footer.data
    property alias footer: footer
    property alias defaultBackground: backgroundItem.partData
    property alias modalOverlay: modalOverlayData
    property alias message: message
    property alias text: message.text
    property alias information: information
    property alias informativeText: information.text

    modal: true
    padding: 0
    implicitWidth: Math.max(400, message.implicitWidth + 96, information.implicitWidth + 96)
    implicitHeight: message.y + message.height + 16 + Math.max(information.implicitHeight, 57) + 58

    RectangleData {
        id: modalOverlayData
        fillColor: ArbeloUISketchTheme.ombGreyGrey9
        borderWidth: 0
        opacity: 0.4
    }
    // The window's overlay ignores opacity: the overlay's colour carries it.
    T.Overlay.modal: Rectangle {
        color: SketchUtils.multiplyAlpha(modalOverlayData.fillColor, modalOverlayData.opacity)
    }

    background: SketchControlImagePart {
        id: backgroundItem
        objectName: "backgroundItem"
        partData: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__2B2E1950-A6D9-532D-2C90-85FC0756D17E.png"
            leftInset: -6
            topInset: -4
            rightInset: -6
            bottomInset: -8
        }
    }

    contentItem: Item {
        id: content
        objectName: "content"
        SketchText {
            id: message
            objectName: "message"
            x: 48
            y: 48
            width: parent.width - 96
            height: Math.max(implicitHeight, 21)
            textStyle: ArbeloUISketchTheme.messagePopup
            textBehaviour: SketchTextBehaviour.AutoHeight
            text: qsTr("Message…")
        }
        SketchText {
            id: information
            objectName: "information"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: message.bottom
            anchors.bottom: parent.bottom
            anchors.leftMargin: 48
            anchors.rightMargin: 48
            anchors.topMargin: 16
            anchors.bottomMargin: 58
            textStyle: ArbeloUISketchTheme.messagePopup
            font: Qt.font({ family: "Asap", pixelSize: 15, weight: Font.Bold, styleName: "Bold" })
            textBehaviour: SketchTextBehaviour.FixedSize
            text: qsTr("Information/explication")
        }
        Rectangle {
            id: footer
            objectName: "footer"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottomMargin: 16
            height: 26
            color: "transparent"
        }
    }
}
