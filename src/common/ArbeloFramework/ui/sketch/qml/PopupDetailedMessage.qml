// Design symbol PopupDetailedMessage: a modal message popup.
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
    property alias details: details
    property string detailedText: ""

    modal: true
    padding: 0
    implicitWidth: Math.max(400, message.implicitWidth + 96)
    implicitHeight: message.y + message.height + 37
                    + Math.min(400, Math.max(136, details.textArea.implicitHeight)) + 58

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
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__6E2B4725-6CC7-895D-F0B0-CA4BA6B1DBC8.png"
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
        }
        TextareaPopupJet {
            id: details
            objectName: "details"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: message.bottom
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 37
            anchors.bottomMargin: 58
            readOnly: true
            text: ""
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

    // The details area renders correctly inside a popup only when it is reset and refilled.
    function _resetDetails() {
        var area = details.textArea;
        area.cursorPosition = 0;
        area.deselect();
        area.text = "";
        area.text = root.detailedText;
        area.update();
    }
    onDetailedTextChanged: _resetDetails()
    onOpened: _resetDetails()
}
