import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0

// A crashed run left its marker: recover its system (with its unsaved changes) or not.
Dialog {
    id: root
    objectName: "crashRecoveryPopup"
    width: 440
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    contentItem: Label {
        objectName: "crashRecoveryText"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("\u{1F4A3} Previous run crashed \u{1F4A3}\n\nWould you like to try to recover the system you were working on ?")
    }
    footer: DialogButtonBox {
        Button {
            objectName: "crashRecoveryNo"
            text: qsTr("NO")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "crashRecoveryYes"
            text: qsTr("YES")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
    onAccepted: Arbelo.crashReportAccepted()
    onRejected: Arbelo.crashReportRejected()
}
