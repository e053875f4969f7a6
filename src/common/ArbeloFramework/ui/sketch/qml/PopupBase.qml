// Design symbol PopupBase: a modal message popup.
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

    modal: true
    padding: 0
    implicitWidth: 400
    implicitHeight: 200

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
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__77886C6F-F2E5-6305-296D-FF3C38058ACA.png"
            leftInset: -6
            topInset: -4
            rightInset: -6
            bottomInset: -8
        }
    }

    contentItem: Item {
        id: content
        objectName: "content"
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
            color: ArbeloUISketchTheme.bGhelp
        }
    }
}
