import QtQuick
import Arbelo.UI.Sketch 1.0 as S

// A message popup with one button (`okButtonText`): it emits accepted() and closes.
S.PopupMessage {
    id: root

    property string okButtonText: qsTr("OK")

    signal accepted()

    closePolicy: S.PopupMessage.CloseOnEscape

    S.ButtonTextOrange {
        id: okButton
        objectName: "okButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.okButtonText
        onClicked: {
            root.close();
            root.accepted();
        }
    }
}
