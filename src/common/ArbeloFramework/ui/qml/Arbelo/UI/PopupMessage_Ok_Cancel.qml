import QtQuick
import Arbelo.UI.Sketch 1.0 as S

// A message popup with two buttons: `okButtonText` emits accepted(); a second button (`cancelButtonText`) only closes it.
S.PopupMessage {
    id: root

    property string okButtonText: qsTr("OK")
    property string cancelButtonText: qsTr("Cancel")

    signal accepted()

    closePolicy: S.PopupMessage.CloseOnEscape

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        S.ButtonTextGrey {
            objectName: "cancelButton"
            text: root.cancelButtonText
            onClicked: {
                root.close();
                
            }
        }
        S.ButtonTextOrange {
            objectName: "okButton"
            text: root.okButtonText
            onClicked: {
                root.close();
                root.accepted();
            }
        }
    }
}
