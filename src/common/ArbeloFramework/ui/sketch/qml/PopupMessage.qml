// Design symbol PopupMessage: a modal message popup.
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

    modal: true
    padding: 0
    implicitWidth: Math.max(400, message.implicitWidth + 96)
    implicitHeight: 48 + Math.max(message.implicitHeight, 94) + 58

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
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__42852960-07CE-E048-724A-40D1C87A560D.png"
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
            anchors.fill: parent
            anchors.leftMargin: 48
            anchors.topMargin: 48
            anchors.rightMargin: 48
            anchors.bottomMargin: 58
            textStyle: ArbeloUISketchTheme.messagePopup
            textBehaviour: SketchTextBehaviour.FixedSize
            text: qsTr("Message…")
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
