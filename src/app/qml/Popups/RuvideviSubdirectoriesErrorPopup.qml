import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0

// A user folder could not be made: told once the content starts; neither Escape nor a click
// beside it closes it, OK does, or Return (the editor goes on).
Dialog {
    id: root
    objectName: "subdirectoriesErrorPopup"
    width: 500
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    standardButtons: Dialog.Ok
    contentItem: Label {
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("Cannot complete initialization in\n%1\n\n Please get writing rights for this directory\nand restart the application.").arg(Arbelo.subdirectoriesPath)
    }
}
