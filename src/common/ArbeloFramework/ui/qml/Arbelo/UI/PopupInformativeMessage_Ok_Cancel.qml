import QtQuick
import Arbelo.UI.Sketch 1.0 as S

// A message popup with two buttons: `okButtonText` emits accepted(); a second button (`cancelButtonText`) emits rejected(); both close it.
S.PopupInformativeMessage {
    id: root

    property string okButtonText: qsTr("OK")
    property string cancelButtonText: qsTr("Cancel")

    signal accepted()
    signal rejected()

    closePolicy: S.PopupInformativeMessage.CloseOnEscape

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        S.ButtonTextGrey {
            objectName: "cancelButton"
            text: root.cancelButtonText
            onClicked: {
                root.close();
                root.rejected();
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
